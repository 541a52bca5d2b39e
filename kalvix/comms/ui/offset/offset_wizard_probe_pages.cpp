/*
 * Builds the wizard pages that put probes into groups by thermocouple type and then let the user
 * enter or check each group's offsets, plus the type wheel these pages share. Two objects of the
 * wizard carry the data: the current grouping lists the groups, while the current correction is
 * addressed by probe number minus one. Leaving the first page forward empties the grouping and,
 * for a single type, fills it with one group of all probes; otherwise the group page appends one
 * group per forward visit. The readings page finds its group in the grouping and loads and saves
 * the readings through the correction. Pages steer the wizard by the number GetNextChoice returns
 * and by flags set on the wizard.
 */
#include "kalvix/comms/ui/offset/offset_wizard_probe_pages.h"
#include "kalvix/comms/ui/probe_type_picture.h"

#include "grid/grid.h"
#include "kalvix/comms/ui/offset/logger_measurement_offset_wizard.h"
#include "kalvix/comms/ui/offset/offset_readings_table.h"
#include "kalvix/comms/ui/offset/offset_wizard_pages.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/image_button.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/options/global_options.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace offset_wizard_probe_pages {

// The id under which CreateProbeTypeChooser registers the wheel's bank and ProbeTypeWheel finds it
// again, so a page can hold one such wheel.
constexpr int kProbeTypeChooserId = 1660;
constexpr UINT kSingleOrMultipleTitle = 2473;
constexpr UINT kProbeTypeTitle = 2477;
constexpr UINT kProbeTypeHeading = 2807;
constexpr UINT kProbeTypeHeaderText = 2488;
constexpr UINT kGroupProbesHeader = 2808;
// Names a resource list whose items are read as numbers through ResourceItem, unlike the ids
// around it that are loaded as text.
constexpr UINT kGroupColumnWidths = 2598;
constexpr UINT kProbeColumnHeader = 154;
constexpr UINT kNoProbeTicked = 888;
constexpr UINT kProbesNotConsecutive = 2809;
constexpr UINT kTypeInUse = 2810;
constexpr UINT kOffsetsTitle = 41204;
constexpr UINT kCertificateOffsetsTitle = 1693;
constexpr UINT kOffsetsHeading = 2422;
constexpr UINT kCertificateNumber = 1695;
constexpr UINT kOffsetsNoLoggerName = 41205;

// Null while there are no application services; the caller then keeps its default number of
// decimals.
const CUnitsFormatter* ProbePageUnits()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

// Callers name the resource first and the item second, whereas GetResourceListWidth takes the item
// first, so the two change places here.
int ResourceItem(UINT id, int item, int fallback)
{
    return GetResourceListWidth(item, id, fallback);
}

// The table's columns for a group of probes: each probe's own group.
// A probe's header in the probe's colour of the options.
void ColourProbeHeader(CGXGrid* grid, ROWCOL col, unsigned probe)
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    // Probe numbers start at 1 while the colours are counted from 0; probe 0 would ask for colour
    // -1, so it keeps the default header colour.
    if (options == nullptr || probe == 0)
        return;
    const COLORREF colour = options->GetProbeColors()->GetProbeColourOnWhite(static_cast<int>(probe) - 1, -1);
    grid->SetStyleRange(CGXRange(0, col), CGXStyle().SetTextColor(colour));
}

// Pairs each probe's index in the correction with the number shown to the user. A group of probes
// 4, 5 and 6 gives groups 3, 4, 5 and numbers 4, 5, 6, in the group's own order.
SOffsetTableColumns OffsetColumnsOf(const CMeasurementCorrectionProbes& group)
{
    SOffsetTableColumns columns;
    for (int i = 0; i < group.GetProbeCount(); ++i) {
        columns.groups.push_back(static_cast<int>(group.GetProbe(i)) - 1);
        columns.numbers.push_back(group.GetProbe(i));
    }
    return columns;
}

}  // namespace offset_wizard_probe_pages

// The picture of a type: the language pack's bitmap, else a tile in the
// thermocouple's colour with its name.
static QImage OffsetProbeTypePicture(int index)
{
    // The offset list runs K, B, N, R, S, T, E, J: thermocouple codes 2 to 9.
    return ProbeTypePicture(GetOffsetProbeTypeBitmapId(index), index + 2,
                            kalvix::ui::ToQString(GetOffsetProbeTypeName(index)), QSize(32, 32));
}

namespace {

// The eight pictures of the type wheel; the wheel only borrows them, so
// they live as long as its bank.
class CProbeTypePictures : public QObject
{
public:
    // Made a child of the bank, so Qt deletes the pictures together with it.
    explicit CProbeTypePictures(QObject* parent) : QObject(parent) {}
    // Held by pointer so that a bitmap's address stays the same when the vector grows; the wheel
    // is given these raw addresses.
    std::vector<std::unique_ptr<CBitmap>> pictures;
};

// Null when the page has no chooser, which callers that look the wheel up must check.
CImageButton* ProbeTypeWheel(const CWizardDlgBase* page)
{
    const auto* bank = page->GetDlgItemAs<CImageButtonBank>(offset_wizard_probe_pages::kProbeTypeChooserId);
    return bank != nullptr ? bank->GetButton(0) : nullptr;
}

// The wheel's value is the index into the list of offset types, because CreateProbeTypeChooser
// adds each picture with its loop index as value.
void ShowProbeTypeTip(CImageButton* wheel)
{
    wheel->setToolTip(kalvix::ui::ToQString(GetOffsetProbeTypeName(static_cast<int>(wheel->GetValue()))));
}

}  // namespace

// Call it from a page's constructor and put the returned bank into the layout; the page's control
// id is already assigned here. GetChosenProbeType and ChooseProbeType work on the page only after
// this call.
CImageButtonBank* CreateProbeTypeChooser(CWizardDlgBase* page)
{
    // One wheel of the eight types: a left click shows the next type, a
    // right click the previous one.
    auto* bank = new CImageButtonBank(page);
    auto* pictures = new CProbeTypePictures(bank);
    // The pictures can come from bitmaps of different sizes, so the largest width and height set
    // the size of the button. With pictures of 32 by 32 the button becomes 34 by 34.
    int width = 0, height = 0;
    for (int i = 0; i < kOffsetProbeTypeCount; ++i) {
        pictures->pictures.push_back(std::make_unique<CBitmap>());
        pictures->pictures.back()->CreateFromImage(OffsetProbeTypePicture(i));
        width = std::max(width, pictures->pictures.back()->Width());
        height = std::max(height, pictures->pictures.back()->Height());
    }
    // Room for the picture and the pixel it moves by while pressed.
    bank->m_nButtonWidth = width + 2;
    bank->m_nButtonHeight = height + 2;
    bank->CreateButtons(1);
    CImageButton* wheel = bank->GetButton(0);
    for (int i = 0; i < kOffsetProbeTypeCount; ++i)
        wheel->AddImage(pictures->pictures[static_cast<size_t>(i)].get(), static_cast<DWORD>(i));
    // Choosing a picture by code does not go through the click message below, so the tip is set by
    // hand here, as in ChooseProbeType.
    wheel->SetIndex(0);
    ShowProbeTypeTip(wheel);
    // The message goes to the page and carries the clicked button in its lParam. The comparison
    // keeps clicks in another bank on the same page from touching this wheel's tip.
    kalvix::ui::OnWindowMessage(page, RegisterWindowMessage(kImageButtonBankClickedMessage),
                                [wheel](CWindowMessageEvent& e) {
                                    if (reinterpret_cast<CImageButton*>(e.m_lParam) == wheel)
                                        ShowProbeTypeTip(wheel);
                                    return LRESULT(0);
                                });
    bank->setFixedSize(bank->m_nButtonWidth, bank->m_nButtonHeight);
    page->AddControl(bank, offset_wizard_probe_pages::kProbeTypeChooserId);
    return bank;
}

// Falls back to K, the first type of the list, when the page has no wheel.
CString GetChosenProbeType(const CWizardDlgBase* page)
{
    const CImageButton* wheel = ProbeTypeWheel(page);
    return wheel != nullptr ? GetOffsetProbeTypeName(static_cast<int>(wheel->GetValue())) : CString("K");
}

// Sets the wheel without a click and does nothing on a page without one. The name is turned into
// its list index and then into the picture that carries this index as value.
void ChooseProbeType(CWizardDlgBase* page, const CString& type)
{
    if (CImageButton* wheel = ProbeTypeWheel(page)) {
        const int index = FindOffsetProbeType(type);
        // A name that is not in the list, such as an empty one, selects entry 0.
        wheel->SetIndex(wheel->FindValue(static_cast<DWORD>(index < 0 ? 0 : index)));
        ShowProbeTypeTip(wheel);
    }
}

// ---- one type or several

CLoggerMeasurementOffsetWizardSingleOrMultipleTypes::CLoggerMeasurementOffsetWizardSingleOrMultipleTypes(
    CLoggerMeasurementOffsetWizard* wizard)
    : CWizardDlgBase(IDD, wizard)
{
    m_nHelpId = IDD;
    auto* layout = new QVBoxLayout(this);
    auto* single = new QRadioButton(QStringLiteral("All probes are of one type:"), this);
    auto* multiple = new QRadioButton(QStringLiteral("The probes are of several types"), this);
    AddControl(single, IDC_SINGLE);
    AddControl(multiple, IDC_MULTIPLE);
    layout->addWidget(single);
    layout->addWidget(CreateProbeTypeChooser(this));
    layout->addWidget(multiple);
    layout->addStretch(1);
    // Both buttons need the handler, since a click is reported by the button that was pressed:
    // pressing either one sets the wheel's state from whether the single type is now checked.
    for (QRadioButton* radio : {single, multiple})
        connect(radio, &QRadioButton::clicked, this, [this] {
            GetDlgItem(IDC_TYPE)->setEnabled(IsDlgButtonChecked(IDC_SINGLE) == 1);
        });
}

// The cast holds because the constructor accepts no other kind of wizard. The pages' methods still
// test the result for null before they use it.
CLoggerMeasurementOffsetWizard* CLoggerMeasurementOffsetWizardSingleOrMultipleTypes::Wizard() const
{
    return static_cast<CLoggerMeasurementOffsetWizard*>(GetWizard());
}

// Starts with the single type chosen. The wheel is enabled explicitly because the radio handler
// runs on a user's click, not when the button is checked by code.
BOOL CLoggerMeasurementOffsetWizardSingleOrMultipleTypes::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    CheckDlgButton(IDC_SINGLE, 1);
    GetDlgItem(IDC_TYPE)->setEnabled(true);
    return TRUE;
}

CString CLoggerMeasurementOffsetWizardSingleOrMultipleTypes::GetPageTitle()
{
    return LoadWizardString(offset_wizard_probe_pages::kSingleOrMultipleTitle);
}

int CLoggerMeasurementOffsetWizardSingleOrMultipleTypes::OnHelp()
{
    return ShowOffsetWizardHelp(IDD);
}

// Returns 0 when the probes are of several types and 1 when they share one; OnActivatePage tests
// the same pair of buttons to build the matching grouping.
int CLoggerMeasurementOffsetWizardSingleOrMultipleTypes::GetNextChoice()
{
    return IsDlgButtonChecked(IDC_MULTIPLE) == 1 ? 0 : 1;
}

// Works only when the page is left forward, so entering it or going back keeps the grouping. Each
// forward step starts the grouping afresh, which discards groups defined on an earlier pass.
void CLoggerMeasurementOffsetWizardSingleOrMultipleTypes::OnActivatePage(BOOL activate, BOOL forward)
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    if (activate || !forward || wizard == nullptr)
        return;
    // Must be cleared along with the groups: while it is set, LoadGroups disables Back on the
    // first group.
    wizard->m_bGroupsListed = 0;
    CMeasurementCorrection* grouping = wizard->GetCurrentGrouping();
    if (grouping != nullptr)
        grouping->RemoveAll();
    if (IsDlgButtonChecked(IDC_SINGLE) == 1) {
        wizard->m_bSingleType = 1;
        if (grouping != nullptr) {
            CMeasurementCorrectionProbes all;
            // With 8 probes the one group holds probes 1 to 8. In the other branch the grouping
            // stays empty and the group page adds to it on entry.
            for (int p = 1; p <= wizard->m_nProbeCount; ++p)
                all.AddProbe(static_cast<unsigned>(p));
            all.m_strProbeType = GetChosenProbeType(this);
            grouping->AddCorrectionProbes(&all);
        }
    } else {
        wizard->m_bSingleType = 0;
    }
}

// ---- one more group

CLoggerMeasurementOffsetWizardSelectProbeType::CLoggerMeasurementOffsetWizardSelectProbeType(
    CLoggerMeasurementOffsetWizard* wizard)
    : CWizardDlgBase(IDD, wizard)
{
    m_nHelpId = IDD;
    auto* layout = new QVBoxLayout(this);
    m_probes = new CGXGrid(this);
    AddControl(m_probes, IDC_PROBES);
    layout->addWidget(m_probes);
    layout->addWidget(CreateProbeTypeChooser(this));
    m_groups = new CGXGrid(this);
    AddControl(m_groups, IDC_GROUPS);
    layout->addWidget(m_groups, 1);
    // Takes the place of the list of groups while the first group is being defined; LoadGroups
    // shows one or the other.
    auto* none = new QLabel(QStringLiteral("No probe group has been defined yet."), this);
    AddControl(none, IDC_NO_GROUPS);
    layout->addWidget(none);
}

CLoggerMeasurementOffsetWizard* CLoggerMeasurementOffsetWizardSelectProbeType::Wizard() const
{
    return static_cast<CLoggerMeasurementOffsetWizard*>(GetWizard());
}

BOOL CLoggerMeasurementOffsetWizardSelectProbeType::OnInitDialog()
{
    using namespace offset_wizard_probe_pages;
    CWizardDlgBase::OnInitDialog();
    m_probes->Initialize();
    // A single row of check boxes under the probe headers. The column count is provisional, as
    // LoadGroups sets it to the number of free probes.
    m_probes->SetRowCount(1);
    m_probes->SetColCount(10);
    m_groups->Initialize();
    m_groups->SetRowCount(1);
    m_groups->SetColCount(2);
    // The widths come from the resource list, with 100 as the fallback for either column.
    for (int i = 0; i < 2; ++i)
        m_groups->SetColWidth(static_cast<ROWCOL>(i + 1), static_cast<ROWCOL>(i + 1),
                              ResourceItem(kGroupColumnWidths, i, 100));
    m_groups->SetRowHeight(0, 0, 30);
    m_groups->SetValueRange(CGXRange(0, 1), LoadWizardString(kProbeTypeHeaderText));
    m_groups->SetValueRange(CGXRange(0, 2), LoadWizardString(kGroupProbesHeader));
    return TRUE;
}

CString CLoggerMeasurementOffsetWizardSelectProbeType::GetPageTitle()
{
    return LoadWizardString(offset_wizard_probe_pages::kProbeTypeTitle);
}

int CLoggerMeasurementOffsetWizardSelectProbeType::OnHelp()
{
    return ShowOffsetWizardHelp(IDD);
}

// Keeps the rule that the group being defined is the last one in the grouping. Entering forward
// appends a group and leaving backward removes it, so after going back from the third group the
// second is last again and is shown with its probes ticked. Entering backward must therefore
// append nothing.
void CLoggerMeasurementOffsetWizardSelectProbeType::OnActivatePage(BOOL activate, BOOL forward)
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* grouping = wizard != nullptr ? wizard->GetCurrentGrouping() : nullptr;
    if (grouping == nullptr)
        return;
    if (activate) {
        if (forward) {
            CMeasurementCorrectionProbes next;
            const int count = grouping->GetCorrectionProbesCount();
            // The new group starts with the type of the one before it. IsPageComplete refuses a
            // type that an earlier group has, so from the second group on the user has to turn the
            // wheel.
            if (count > 0)
                next.m_strProbeType = grouping->GetCorrectionProbes(count - 1)->m_strProbeType;
            grouping->AddCorrectionProbes(&next);
        }
        LoadGroups();
    } else if (!forward && grouping->GetCorrectionProbesCount() > 0) {
        grouping->RemoveCorrectionProbes(grouping->GetCorrectionProbesCount() - 1);
    }
}

// Rebuilds the page from the grouping. Of n groups, the one at n - 1 is being defined and those
// from 0 to n - 2 are the earlier ones, listed read-only.
void CLoggerMeasurementOffsetWizardSelectProbeType::LoadGroups()
{
    using namespace offset_wizard_probe_pages;
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* grouping = wizard->GetCurrentGrouping();
    const int n = grouping->GetCorrectionProbesCount();
    if (n == 0)
        return;
    const CMeasurementCorrectionProbes* last = grouping->GetCorrectionProbes(n - 1);
    // The last group is open for change again, so the flag is withdrawn until IsPageComplete sees
    // the remaining probes used up.
    wizard->m_bAllProbesAssigned = 0;
    ChooseProbeType(this, last->m_strProbeType);
    CString heading;
    heading.Format(LoadWizardString(kProbeTypeHeading).GetString(), n);
    SetHeaderText(heading, TRUE);

    // Collects the probes that no earlier group holds; the last group's own probes count as free
    // so they can be changed. With 8 probes and 1 to 3 taken, m_free is 4 to 8 and column 1 stands
    // for probe 4. IsPageComplete relies on this match of column i + 1 with m_free[i].
    m_free.clear();
    for (int p = 1; p <= wizard->m_nProbeCount; ++p) {
        bool taken = false;
        for (int g = 0; g < n - 1 && !taken; ++g)
            taken = grouping->GetCorrectionProbes(g)->ContainsProbe(static_cast<unsigned>(p));
        if (!taken)
            m_free.push_back(static_cast<unsigned>(p));
    }
    // With no probe left there is nothing to tick and the table is hidden; IsPageComplete then
    // refuses the page for want of a ticked probe.
    m_probes->setVisible(!m_free.empty());
    if (!m_free.empty()) {
        m_probes->SetColCount(static_cast<ROWCOL>(m_free.size()));
        for (size_t i = 0; i < m_free.size(); ++i) {
            const ROWCOL col = static_cast<ROWCOL>(i + 1);
            CString header;
            header.Format(LoadWizardString(kProbeColumnHeader).GetString(), static_cast<long>(m_free[i]));
            m_probes->SetColWidth(col, col, 30);
            m_probes->SetValueRange(CGXRange(0, col), header);
            offset_wizard_probe_pages::ColourProbeHeader(m_probes, col, m_free[i]);
            // Shows the ticks saved on an earlier visit. A single remaining probe is ticked in
            // advance, as no other choice is possible.
            const bool ticked = last->ContainsProbe(m_free[i]) || m_free.size() == 1;
            m_probes->SetStyleRange(CGXRange(1, col),
                                    CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D).SetValue(ticked ? "1" : "0"));
        }
        m_probes->SetRowHeight(1, 1, 25);
        m_probes->EnableRowSizing(FALSE);
        m_probes->EnableColSizing(FALSE);
        m_probes->setFocus();
    }
    // Back is enabled first and taken away again further down in one case: on the first group,
    // once earlier groups have been listed. That flag lasts until the page for one or several
    // types is left forward.
    wizard->EnableBack(TRUE);
    const bool earlier = n - 1 >= 1;
    m_groups->setVisible(earlier);
    GetDlgItem(IDC_NO_GROUPS)->setVisible(!earlier);
    if (earlier) {
        m_groups->SetRowCount(static_cast<ROWCOL>(n - 1));
        for (int g = 0; g < n - 1; ++g) {
            const ROWCOL row = static_cast<ROWCOL>(g + 1);
            m_groups->SetValueRange(CGXRange(row, 1), grouping->GetCorrectionProbes(g)->m_strProbeType);
            m_groups->SetValueRange(CGXRange(row, 2),
                                    CVekfile::GetCorrectionProbeListText(grouping, 0, nullptr, false, true, g, -1, -1));
        }
        m_groups->SetReadOnly(TRUE);
        wizard->m_bGroupsListed = 1;
    } else if (wizard->m_bGroupsListed) {
        wizard->EnableBack(FALSE);
    }
}

// Checks the ticks and the type, and writes them to the last group only when nothing is refused,
// so a refusal leaves the grouping as it was. A missing or empty grouping passes as complete.
int CLoggerMeasurementOffsetWizardSelectProbeType::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace offset_wizard_probe_pages;
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* grouping = wizard != nullptr ? wizard->GetCurrentGrouping() : nullptr;
    if (grouping == nullptr || grouping->GetCorrectionProbesCount() == 0)
        return 1;
    std::vector<unsigned> ticked;
    bool consecutive = true;
    bool runEnded = false;
    for (size_t i = 0; i < m_free.size(); ++i) {
        const bool tick = m_probes->IsChecked(1, static_cast<ROWCOL>(i + 1)) != FALSE;
        // An unticked column ends the run only if a probe was ticked before it; leading gaps do no
        // harm. With probes 1 to 4 free and 1, 2 and 4 ticked, column 3 ends the run and probe 4
        // then breaks the rule.
        if (!tick) {
            runEnded = !ticked.empty();
            continue;
        }
        // The number is compared too, because neighbouring columns need not be neighbouring
        // probes. If 3 and 4 belong to an earlier group, 2 and 5 stand side by side, yet ticking
        // both is refused.
        if (!ticked.empty() && (runEnded || m_free[i] != ticked.back() + 1))
            consecutive = false;
        ticked.push_back(m_free[i]);
    }
    if (ticked.empty()) {
        AfxMessageBox(LoadWizardString(kNoProbeTicked), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (!consecutive) {
        AfxMessageBox(LoadWizardString(kProbesNotConsecutive), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const CString type = GetChosenProbeType(this);
    const int n = grouping->GetCorrectionProbesCount();
    // Stops before the last group, which may already hold this very type from an earlier visit.
    for (int g = 0; g < n - 1; ++g)
        if (grouping->GetCorrectionProbes(g)->m_strProbeType == type) {
            AfxMessageBox(LoadWizardString(kTypeInUse), MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    CMeasurementCorrectionProbes* last = grouping->GetCorrectionProbes(n - 1);
    // Emptied first so that probes unticked since the last visit do not stay in the group.
    last->RemoveAllProbes();
    for (unsigned p : ticked)
        last->AddProbe(p);
    last->m_strProbeType = type;
    // Each free probe went into this group, so none is left for another. GetNextChoice of the
    // readings page reads the flag to decide whether a further group follows.
    if (ticked.size() == m_free.size())
        wizard->m_bAllProbesAssigned = 1;
    return 1;
}

// ---- the readings table

CLoggerMeasurementOffsetWizardSelectOffsets::CLoggerMeasurementOffsetWizardSelectOffsets(
    CLoggerMeasurementOffsetWizard* wizard, UINT templateId)
    : CWizardDlgBase(templateId, wizard)
{
    m_nHelpId = templateId;
    m_bNoPicture = 1;
    auto* layout = new QVBoxLayout(this);
    // The template id selects the variant: this one also gets the logger's identity fields, which
    // DoDataExchange fills and reads by these ids.
    if (templateId == IDD_LOGGER) {
        auto* identity = new QFormLayout;
        for (const auto& [id, label] : std::vector<std::pair<int, const char*>>{
                 {IDC_LOGGER_NAME, "Logger serial number:"},
                 {IDC_LOGGER_TEXT, "Certificate:"},
                 {IDC_SECOND_DATE, "Calibrated on:"},
                 {IDC_EXPIRY, "Calibration expires:"}}) {
            auto* edit = new QLineEdit(this);
            AddControl(edit, id);
            identity->addRow(QString::fromLatin1(label), edit);
        }
        layout->addLayout(identity);
    }
    auto* row = new QHBoxLayout;
    m_table = new CGXGrid(this);
    AddControl(m_table, IDC_TABLE);
    row->addWidget(m_table, 1);
    auto* buttons = new QVBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add set point"), this);
    auto* remove = new QPushButton(QStringLiteral("Delete set point"), this);
    AddControl(add, IDC_ADD_ROW);
    AddControl(remove, IDC_DELETE_ROW);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    auto* typeRow = new QHBoxLayout;
    auto* note = new QLabel(QStringLiteral("Probe type:"), this);
    AddControl(note, IDC_TYPE_NOTE);
    typeRow->addWidget(note);
    typeRow->addWidget(CreateProbeTypeChooser(this));
    typeRow->addStretch(1);
    layout->addLayout(typeRow);
    connect(add, &QPushButton::clicked, this, [this] { OnAddRow(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteRow(); });
}

CLoggerMeasurementOffsetWizard* CLoggerMeasurementOffsetWizardSelectOffsets::Wizard() const
{
    return static_cast<CLoggerMeasurementOffsetWizard*>(GetWizard());
}

BOOL CLoggerMeasurementOffsetWizardSelectOffsets::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    // Without a formatter m_nDecimals keeps the value it already has.
    if (const CUnitsFormatter* units = offset_wizard_probe_pages::ProbePageUnits())
        m_nDecimals = units->GetTemperatureDecimals();
    m_table->Initialize();
    m_table->SetRowCount(1);
    m_table->SetColCount(2);
    // Locked until FillTable knows the group and decides whether its type may be changed.
    GetDlgItem(IDC_TYPE)->setEnabled(false);
    UpdateDeleteButton();
    return TRUE;
}

CString CLoggerMeasurementOffsetWizardSelectOffsets::GetPageTitle()
{
    using namespace offset_wizard_probe_pages;
    return LoadWizardString(IsLoggerVariant() ? kCertificateOffsetsTitle : kOffsetsTitle);
}

// Uses the stored template id instead of a fixed one, so each variant opens its own topic.
int CLoggerMeasurementOffsetWizardSelectOffsets::OnHelp()
{
    return ShowOffsetWizardHelp(m_nHelpId);
}

// The group whose readings are shown, or null when the grouping is missing or empty. FillTable and
// SaveTable both ask here, so the wizard's choice of group must not change between the two.
CMeasurementCorrectionProbes* CLoggerMeasurementOffsetWizardSelectOffsets::GetCurrentGroup() const
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* grouping = wizard != nullptr ? wizard->GetCurrentGrouping() : nullptr;
    if (grouping == nullptr || grouping->GetCorrectionProbesCount() == 0)
        return nullptr;
    // The chosen group counts while editing, and also when the readings were not typed in and
    // there are at least two groups. Otherwise the last group is taken, which for readings typed
    // in by hand is the one just defined on the group page.
    const bool chosen = wizard->m_bEditing || (wizard->m_nSource != CLoggerMeasurementOffsetWizard::kSourceByHand &&
                                                grouping->GetCorrectionProbesCount() >= 2);
    return grouping->GetCorrectionProbes(chosen ? wizard->m_nChosenGroup
                                                : grouping->GetCorrectionProbesCount() - 1);
}

// The correction's entry for the group's first probe, which speaks for the whole group: for probes
// 4 to 6 this is entry 3. Its status and identity fields drive the rest of the page. Null when the
// group has no probes.
CMeasurementCorrectionProbes* CLoggerMeasurementOffsetWizardSelectOffsets::GetTemplateGroup() const
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCurrentCorrection() : nullptr;
    const CMeasurementCorrectionProbes* group = GetCurrentGroup();
    if (correction == nullptr || group == nullptr || group->GetProbeCount() == 0)
        return nullptr;
    return correction->GetCorrectionProbes(static_cast<int>(group->GetProbe(0)) - 1);
}

int CLoggerMeasurementOffsetWizardSelectOffsets::OnPrepareLayout(BOOL /*forward*/)
{
    FillTable();
    return 0;
}

// Loads the page from the wizard's data and overwrites what the table held. It leaves the page
// alone when the correction, the group or its pattern entry is missing.
void CLoggerMeasurementOffsetWizardSelectOffsets::FillTable()
{
    using namespace offset_wizard_probe_pages;
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCurrentCorrection() : nullptr;
    const CMeasurementCorrectionProbes* group = GetCurrentGroup();
    const CMeasurementCorrectionProbes* pattern = GetTemplateGroup();
    if (correction == nullptr || group == nullptr || pattern == nullptr)
        return;
    // Needed even when the wheel ends up hidden, because SaveTable writes the wheel's type back to
    // the group and its probes.
    ChooseProbeType(this, group->m_strProbeType);
    // While editing, the type shows and can be changed if there is just one group. Otherwise it
    // shows for a single type and can be changed only if the readings are typed in. With several
    // types the wheel stays hidden.
    bool shown = false;
    bool enabled = false;
    if (wizard->m_bEditing) {
        shown = enabled = wizard->m_nGroupCount == 1;
    } else if (wizard->m_bSingleType) {
        shown = true;
        enabled = wizard->m_nSource == CLoggerMeasurementOffsetWizard::kSourceByHand;
    }
    GetDlgItem(IDC_TYPE)->setVisible(shown);
    GetDlgItem(IDC_TYPE_NOTE)->setVisible(shown);
    GetDlgItem(IDC_TYPE)->setEnabled(enabled);

    const SOffsetTableColumns columns = offset_wizard_probe_pages::OffsetColumnsOf(*group);
    FillOffsetReadingsTable(m_table, *correction, *pattern, columns, m_nDecimals);
    // The probes start in column 2, so the group's first probe, at index 0, colours the header of
    // column 2.
    for (size_t i = 0; i < columns.numbers.size(); ++i)
        offset_wizard_probe_pages::ColourProbeHeader(m_table, static_cast<ROWCOL>(i + 2), columns.numbers[i]);
    UpdateDeleteButton();
}

void CLoggerMeasurementOffsetWizardSelectOffsets::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    using namespace offset_wizard_probe_pages;
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    if (!activate || wizard == nullptr)
        return;
    if (IsLoggerVariant()) {
        // Certificates are counted from 0, so Back is available on the first one and disabled on
        // those after it. While editing, the state of Back is left as it is.
        if (!wizard->m_bEditing)
            wizard->EnableBack(wizard->m_nCurrentCertificate == 0);
        const CMeasurementCorrectionProbes* pattern = GetTemplateGroup();
        const int status = pattern != nullptr ? pattern->m_nStatus : 0;
        CString heading = LoadWizardString(kOffsetsHeading);
        // Status 1 or 2 marks readings taken from a certificate: their number joins the heading
        // and set points can be neither added nor deleted. Status 0 marks an identity the user
        // types in.
        const bool fromCertificate = status == 1 || status == 2;
        if (fromCertificate) {
            CString format = LoadWizardString(kCertificateNumber);
            if (format.IsEmpty())
                format = "TI %d";
            CString number;
            // Shown counted from 1: with the fallback format the first certificate reads "TI 1".
            number.Format(format.GetString(), wizard->m_nCurrentCertificate + 1);
            heading += " - " + number;
        }
        SetHeaderText(heading, TRUE);
        GetDlgItem(IDC_ADD_ROW)->setVisible(!fromCertificate);
        GetDlgItem(IDC_DELETE_ROW)->setVisible(!fromCertificate);
        // Runs DoDataExchange in the loading direction, which copies the pattern's identity into
        // the fields.
        UpdateData(FALSE);
        // The expiry date is left out on purpose: it stays open to change for a certificate as
        // well, and DoDataExchange saves it for any status.
        for (int id : {IDC_LOGGER_NAME, IDC_SECOND_DATE, IDC_LOGGER_TEXT})
            GetDlgItem(id)->setEnabled(status == 0);
        // A disabled field cannot take the focus, so the expiry date gets it whenever the name is
        // locked.
        GetDlgItem(status == 0 ? IDC_LOGGER_NAME : IDC_EXPIRY)->setFocus();
    }
    UpdateDeleteButton();
}

// The order of the tests matters: editing comes before the variant, and the variant before the
// source of the readings. Asking for the choice also marks the wizard as returning from the
// offsets.
int CLoggerMeasurementOffsetWizardSelectOffsets::GetNextChoice()
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    if (wizard == nullptr)
        return 0;
    wizard->m_bReturningFromOffsets = 1;
    if (wizard->m_bEditing)
        return wizard->GetGroupCount(0) >= 2 ? 1 : 0;
    if (IsLoggerVariant())
        return 0;
    // Typed-in readings give 1 while probes of several types remain without a group. With 8 probes
    // and only 1 to 3 grouped the answer is 1; once the last group takes the rest it is 0.
    if (wizard->m_nSource == CLoggerMeasurementOffsetWizard::kSourceByHand)
        return !wizard->m_bSingleType && !wizard->m_bAllProbesAssigned ? 1 : 0;
    return wizard->GetGroupCount(0) >= 2 ? 2 : 0;
}

// Keeps at least one set point in the table. Each change of the row count must be followed by this
// call.
void CLoggerMeasurementOffsetWizardSelectOffsets::UpdateDeleteButton()
{
    GetDlgItem(IDC_DELETE_ROW)->setEnabled(m_table->GetRowCount() > 1);
}

void CLoggerMeasurementOffsetWizardSelectOffsets::OnAddRow()
{
    AddOffsetReadingsRow(m_table, m_nDecimals);
    UpdateDeleteButton();
}

void CLoggerMeasurementOffsetWizardSelectOffsets::OnDeleteRow()
{
    DeleteOffsetReadingsRow(m_table);
    UpdateDeleteButton();
}

// Having nothing to save counts as success. Readings that cannot be saved are reported through the
// exchange, not through the return value.
bool CLoggerMeasurementOffsetWizardSelectOffsets::SaveTable(CDataExchange* pDX)
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCurrentCorrection() : nullptr;
    CMeasurementCorrectionProbes* group = GetCurrentGroup();
    if (correction == nullptr || group == nullptr || group->GetProbeCount() == 0 || GetTemplateGroup() == nullptr)
        return true;
    if (!SaveOffsetReadingsTable(m_table, *correction, offset_wizard_probe_pages::OffsetColumnsOf(*group), static_cast<int>(group->GetProbe(0)) - 1))
        pDX->Fail();
    const CString type = GetChosenProbeType(this);
    // The type is kept in two places, which must agree: a group of probes 4 to 6 updates the
    // correction's entries 3, 4 and 5, and then the group itself, from which FillTable sets the
    // wheel.
    for (int i = 0; i < group->GetProbeCount(); ++i)
        if (CMeasurementCorrectionProbes* own = correction->GetCorrectionProbes(static_cast<int>(group->GetProbe(i)) - 1))
            own->m_strProbeType = type;
    group->m_strProbeType = type;
    return true;
}

// Saves the table before the identity fields. When loading, the table is not touched, since
// FillTable has that task. The variant without identity fields is done after the table.
void CLoggerMeasurementOffsetWizardSelectOffsets::DoDataExchange(CDataExchange* pDX)
{
    using namespace offset_wizard_probe_pages;
    CWizardDlgBase::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate && !SaveTable(pDX))
        return;
    if (!IsLoggerVariant())
        return;
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCurrentCorrection() : nullptr;
    CMeasurementCorrectionProbes* pattern = GetTemplateGroup();
    if (correction == nullptr || pattern == nullptr)
        return;
    // Works on copies, so the correction's identity stays unchanged until the fields have been
    // read and checked.
    CString name = pattern->m_strLoggerName;
    CString text = pattern->m_strLoggerText;
    COleDateTime second = pattern->m_secondDate;
    COleDateTime expiry = pattern->m_expiryDate;
    if (!pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, IDC_LOGGER_NAME, name);
        DDX_Text(pDX, IDC_LOGGER_TEXT, text);
        ExchangeOptionalDate(pDX, IDC_SECOND_DATE, second);
        ExchangeOptionalDate(pDX, IDC_EXPIRY, expiry);
        return;
    }
    // For status 0 the four fields are read back. Otherwise the name, text and calibration date
    // are locked and just the expiry date is taken from the page.
    const bool typedIn = pattern->m_nStatus == 0;
    if (typedIn) {
        DDX_Text(pDX, IDC_LOGGER_NAME, name);
        if (name.IsEmpty()) {
            AfxMessageBox(LoadWizardString(kOffsetsNoLoggerName), MB_OK | MB_ICONEXCLAMATION);
            // Has to come before Fail, as it names the field to which the failed exchange belongs.
            pDX->PrepareCtrl(IDC_LOGGER_NAME);
            pDX->Fail();
        }
        DDX_Text(pDX, IDC_LOGGER_TEXT, text);
        ExchangeOptionalDate(pDX, IDC_SECOND_DATE, second);
    }
    ExchangeOptionalDate(pDX, IDC_EXPIRY, expiry);
    // The identity describes the logger and not one group, so it goes to each entry of the
    // correction, including probes that are not in the table shown.
    for (int i = 0; i < correction->GetCorrectionProbesCount(); ++i) {
        CMeasurementCorrectionProbes* group = correction->GetCorrectionProbes(i);
        group->m_expiryDate = expiry;
        if (typedIn) {
            group->m_strLoggerName = name;
            group->m_strLoggerText = text;
            group->m_secondDate = second;
        }
    }
}
