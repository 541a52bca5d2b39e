/*
 * Builds a dialog with one toggle button per probe and turns the button states into a list of ones
 * and zeros on OK. The constructor makes the fixed controls, and OnInitDialog makes the button
 * bank, because the caller sets the public options in between. Each probe's type, flags and
 * position decide whether its button can be toggled, and the caller's selection decides how it
 * starts. LayOut then sizes the dialog around the finished bank. Cancel leaves the caller's
 * selection untouched.
 */
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/probe.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/qt_convert.h"

#include <QFrame>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kProbeListBankId = 20000;
constexpr int kProbeListFirstButtonId = 20001;
constexpr int kProbeListSeparatorId = 33928;
constexpr int kProbeListExtraLineId = 33929;
constexpr int kProbeListExtraGroupId = 33930;

constexpr int kProbeListSpecialSensorType = 7;

// The probe of a global index over the run, with its overlays when asked.
CProbeResult* ProbeListProbeAt(const CVekfile* run, int index, BOOL includeOverlays)
{
    // Overlays count only when the caller asks for them and the run has several loggers.
    const bool multiLogger = includeOverlays && run->IsMultiLoggerRun();
    return run->GetProbeResultGlobal(index, {.runOrder = true, .multiLogger = multiLogger});
}

} // namespace

// The extra row takes the remainder of the division: 30 probes give 30 / 12 + 1 = 3 rows of 12. At
// 96 there are 9 rows of 12, and at 97 the wider shape gives 97 / 24 + 1 = 5 rows of 24.
void GetProbeButtonLayout(int count, int& rows, int& perRow)
{
    perRow = count > 96 ? 24 : 12;
    rows = count / perRow + 1;
}

COLORREF GetProbeButtonColour(int globalIndex, const CVekfile* run, const CProbeColors* colours,
                              BOOL includeOverlays)
{
    if (!colours)
        return 0;
    if (run) {
        const bool multiLogger = includeOverlays && run->IsMultiLoggerRun();
        int probe = -1, runIndex = -1;
        // Both lookups must succeed: the first gives the probe's number, the second the run it
        // belongs to. Probe numbers start at 1 and the palette at 0, hence the - 1.
        if (const CProbeResult* result = ProbeListProbeAt(run, globalIndex, includeOverlays);
            result && run->LocateProbe(probe, runIndex, globalIndex, true, false, false, multiLogger))
            return colours->GetProbeColour(result->GetProbeNumber() - 1, runIndex);
    }
    return colours->GetProbeColour(globalIndex, -1);
}

// The run, product, colours and selection are kept as plain pointers, so they must outlive the
// dialog. The controls belong to the dialog as their Qt parent and are registered by id, which is
// how OnInitDialog and LayOut find them again.
CProbeListDlg::CProbeListDlg(QWidget* parent, int rows, int buttonsPerRow, int probeCount, CProbeColors* colours,
                             CVekfile* run, CProduct* product, std::vector<int>* selection, int editable,
                             CHelpUtility* helpUtility, int minimumSelected, int latchMode)
    : CDialog(IDD, parent),
      m_pProbeColours(colours),
      m_pVekfile(run),
      m_pProduct(product),
      m_pSelection(selection),
      m_nProbeCount(probeCount),
      m_nRows(rows),
      m_nButtonsPerRow(buttonsPerRow),
      m_bEditable(editable),
      m_pHelpUtility(helpUtility),
      m_nMinimumSelected(minimumSelected),
      m_nLatchMode(latchMode)
{
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    AddControl(separator, kProbeListSeparatorId);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    AddControl(line, kProbeListExtraLineId);
    AddControl(new QFrame(this), kProbeListExtraGroupId);
    auto* ok = new QPushButton(kalvix::ui::ToQString(CString("OK")), this);
    AddControl(ok, IDOK);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = new QPushButton(kalvix::ui::ToQString(CString("Cancel")), this);
    AddControl(cancel, IDCANCEL);
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    auto* help = new QPushButton(kalvix::ui::ToQString(CString("Help")), this);
    AddControl(help, ID_HELP);
    QObject::connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
}

CProbeListDlg::~CProbeListDlg() = default;

BOOL CProbeListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A second call must not build another bank with a second set of buttons.
    if (m_pButtonBank)
        return TRUE;
    m_pButtonBank = new CButtonBank(this);
    AddControl(m_pButtonBank, kProbeListBankId);
    m_pButtonBank->setGeometry(0, 0, 35, 35);
    m_pButtonBank->SetButtonsPerRow(m_nButtonsPerRow);
    m_pButtonBank->SetRowCount(m_nRows);

    const CString prefix(LoadStringText(33658).c_str());
    const CString sensorCaption(LoadStringText(33995).c_str());
    for (int b = 0; b < m_nProbeCount; ++b) {
        int number = b + 1;
        BOOL selectable = TRUE;
        BOOL enabled = TRUE;
        BOOL special = FALSE;
        int markerType = 0;
        if (m_pVekfile) {
            const CProbeResult* probe = ProbeListProbeAt(m_pVekfile, b, m_bIncludeOverlays);
            if (!probe)
                continue;
            number = probe->GetProbeNumber();
            const int measurement = probe->GetMeasurementType();
            markerType = measurement;
            // A probe that is missing or filtered out gets no button at all, whereas the checks
            // below only lock the button.
            if (m_bTypeFilter && measurement != m_nFilterType)
                continue;
            if (probe->GetProbeType() == kProbeListSpecialSensorType) {
                selectable = FALSE;
                special = TRUE;
            } else {
                selectable = measurement == m_nSelectableMeasurementType;
            }
            // One shared bit is enough to block the probe: with mask 6, flags of 2 already do.
            if (m_bResultFlagFilter && (probe->GetProbeFlags() & m_nResultFlagMask) != 0)
                selectable = FALSE;
            enabled = m_bUseProbeEnabledState ? probe->IsEnabled() != 0 : TRUE;
            if (m_nFirstProbesRule != kNoRule) {
                const bool multiLogger = m_bIncludeOverlays && m_pVekfile->IsMultiLoggerRun();
                int local = -1, runIndex = -1;
                // The rule is about a probe's place within its own run, so the global index is
                // first turned into a local one. A probe that cannot be located keeps -1 and
                // counts as not among the first three.
                m_pVekfile->LocateProbe(local, runIndex, b, true, false, false, multiLogger);
                const bool first = local >= 0 && local < 3;
                if (m_nFirstProbesRule == kNotFirstThree ? first : !first)
                    enabled = FALSE;
            }
        } else if (m_pProduct) {
            const CProbeMapEntry* entry = m_pProduct->GetProbeMapEntry(b);
            // Without a map entry the button keeps the number b + 1.
            if (entry)
                number = entry->GetProbeNumber();
            if (m_nFirstProbesRule != kNoRule && (m_nFirstProbesRule == kNotFirstThree ? b < 3 : b >= 3))
                enabled = FALSE;
        }

        auto* button = new CProbeButton(m_pButtonBank);
        button->resize(30, 30);
        button->SaveClientRect();
        button->SetUserData(new int(kProbeListFirstButtonId + b));
        button->SetPushOnPushOff(1);
        CString caption;
        caption.Format("%s%d", prefix.GetString(), number);
        button->SetCaption(special ? sensorCaption : caption);
        button->SetMarkerType(markerType);
        // With only a product, the colour follows the mapped probe number and not the button's
        // place: a first button mapped to probe 5 takes palette entry 4.
        if (m_pVekfile || !m_pProduct)
            button->SetTextColour(GetProbeButtonColour(b, m_pVekfile, m_pProbeColours, m_bIncludeOverlays));
        else if (m_pProbeColours)
            button->SetTextColour(m_pProbeColours->GetProbeColour(number - 1, -1));
        m_pButtonBank->AddButton(button);
        // The bank's own position of the new button, which falls behind b once a probe has been
        // skipped.
        const int index = m_pButtonBank->GetButtonCount() - 1;

        // An unselectable probe is disabled whatever the selection says. A probe that is not
        // enabled is latched, meaning not selected, and locked in that state. For the others an
        // entry of exactly 1 leaves the button up; other values and entries past the end of the
        // array latch it, so an empty array starts with none selected.
        if (!m_pSelection) {
            if (!selectable)
                button->SetState(CEnhancedButton::StateDisabled);
        } else if (!selectable) {
            button->SetState(CEnhancedButton::StateDisabled);
        } else if (!enabled) {
            button->SetState(CEnhancedButton::StateLatched);
            m_pButtonBank->EnableButton(index, FALSE);
        } else {
            const bool on = b < static_cast<int>(m_pSelection->size()) && (*m_pSelection)[b] == 1;
            button->SetState(on ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
        }
        if (!m_bEditable)
            m_pButtonBank->EnableButton(index, FALSE);
    }
    // Selected buttons are the ones not latched, so a minimum selection becomes a limit on latched
    // ones: 12 buttons with a minimum of 2 allow 10. A minimum above the button count gives 0, and
    // a negative minimum sets no limit.
    if (m_nMinimumSelected >= 0)
        m_pButtonBank->SetLatchLimit(std::max(0, m_pButtonBank->GetButtonCount() - m_nMinimumSelected));
    m_pButtonBank->SetSingleLatch(m_nLatchMode);

    if (!m_bShowExtraGroup) {
        GetDlgItem(kProbeListExtraGroupId)->hide();
        GetDlgItem(kProbeListExtraLineId)->hide();
    }
    if (!m_strCaption.IsEmpty())
        setWindowTitle(kalvix::ui::ToQString(m_strCaption));
    LayOut();
    return TRUE;
}

// The buttons have to be arranged first, because the bank's width and height set the size and
// place of everything below it.
void CProbeListDlg::LayOut()
{
    m_pButtonBank->ArrangeButtons();
    const int top = m_bShowExtraGroup ? GetDlgItem(kProbeListExtraGroupId)->geometry().top() + 22 : 12;
    m_pButtonBank->move(8, top);
    const int bankBottom = top + m_pButtonBank->GetHeight();
    QWidget* ok = GetDlgItem(IDOK);
    QWidget* cancel = GetDlgItem(IDCANCEL);
    QWidget* help = GetDlgItem(ID_HELP);
    int width = m_pButtonBank->GetWidth() + 16;
    if (m_bShowExtraGroup)
        width = std::max(width, GetDlgItem(kProbeListExtraLineId)->geometry().right() + 8);
    else
        width = std::max(width, 2 * ok->width() + help->width() + cancel->width() + 26);
    GetDlgItem(kProbeListSeparatorId)->setGeometry(8, bankBottom + 10, width - 16, 2);
    if (m_bShowExtraGroup) {
        QWidget* line = GetDlgItem(kProbeListExtraLineId);
        line->setGeometry(line->x(), line->y(), width - 8 - line->x(), line->height());
    }
    int x = width - 8;
    // Placed from the right edge inwards, so they read OK, Cancel, Help from left to right. With
    // width 300 and buttons 75 wide, Help lands at 217, Cancel at 137 and OK at 57.
    for (QWidget* button : {help, cancel, ok}) {
        x -= button->width();
        button->move(x, bankBottom + 20);
        x -= 5;
    }
    resize(width, bankBottom + 20 + cancel->height() + 28);
}

void CProbeListDlg::OnOK()
{
    // A read-only dialog, or one without a selection array, closes with OK but writes nothing.
    if (m_bEditable && m_pSelection && m_pButtonBank) {
        m_pSelection->clear();
        for (int i = 0; i < m_pButtonBank->GetButtonCount(); ++i) {
            const CEnhancedButton* button = m_pButtonBank->GetButton(i);
            // Only a button that is up gives 1; latched and disabled ones both give 0.
            m_pSelection->push_back(button->GetState() == CEnhancedButton::StateNormal ? 1 : 0);
        }
    }
    EndDialog(IDOK);
}

void CProbeListDlg::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CProbeListDlg::OnHelp()
{
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(m_nHelpId);
}
