#include "kalvix/analysisui/ui/pages/edit_probe_labels_dlg.h"

#include "grid/grid.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"

#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace edit_probe_labels_dlg {

constexpr UINT IDS_PROBE_HEADER = 33605;
constexpr UINT IDS_LABEL_HEADER = 33816;
constexpr UINT IDS_PROBE_FORMAT = 33886;
constexpr UINT IDS_SPECIAL_SENSOR = 33995;
constexpr UINT IDS_OVERLAY_NAME = 33653;
constexpr UINT IDS_MERGED_SUFFIX = 33846;
constexpr UINT IDS_DERIVED_WORD = 24084;
constexpr UINT IDS_SURVEY_OVERLAY_NAME = 33480;
// The layout list whose second entry is the label column's width.
constexpr UINT IDS_LABELS_LAYOUT = 33814;
constexpr int kDerivedMeasurementType = 4;
constexpr int kNameColumnExtra = 20;
// A probe button's face: five pixels either side of its name and its frame;
// a logger's badge beside the name.
constexpr int kButtonMargins = 14;
constexpr int kBadgeWidth = 20;
constexpr int kLabelColumnWidth = 160;
// A border and a vertical scroll bar.
constexpr DWORD kLabelsGridStyle = 0x00800000 | 0x00200000;

CString LabelsText(UINT id)
{
    return kalvix::ui::LoadKitString(id);
}

CString WithNumber(UINT format, int number)
{
    CString text = LabelsText(format);
    CString digits;
    digits.Format("%d", number);
    if (text.Find("%1") >= 0)
        text.Replace("%1", digits);
    else if (text.Find("%d") >= 0)
        text.Replace("%d", digits);
    else
        text = CString("#") + digits;
    return text;
}

} // namespace edit_probe_labels_dlg

using namespace edit_probe_labels_dlg;

CEditProbeLabelsDlg::CEditProbeLabelsDlg(QWidget* parent, CVekfile* run)
    : CDialog(IDD, parent), m_run(run), m_parent(parent)
{
    setWindowTitle(QStringLiteral("Probe Labels"));
    if (run != nullptr && run->IsRealTime()) {
        m_timer = std::make_unique<CTimer>();
        m_timer->CreateTimerWindow(this);
        m_timer->SetCallback([this](const STimerTick&) {
            OnAutoCloseTimer();
            return 1;
        });
        m_timer->SetInterval(kAutoCloseMs);
        m_timer->Start();
    }
}

CEditProbeLabelsDlg::~CEditProbeLabelsDlg()
{
    if (m_timer)
        m_timer->DestroyWindow();
}

CAnalysisView* CEditProbeLabelsDlg::View() const
{
    const auto* page = qobject_cast<const CAnalysisViewPage*>(m_parent);
    return page != nullptr ? page->GetAnalysisView() : nullptr;
}

int CEditProbeLabelsDlg::GetRowProbe(int row) const
{
    return row >= 1 && row <= GetProbeRowCount() ? m_rowProbes[static_cast<size_t>(row - 1)] : -1;
}

BOOL CEditProbeLabelsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_grid) {
        m_grid = std::make_unique<CGXGrid>();
        m_grid->Create(kLabelsGridStyle, CRect(10, 10, 300, 300), this, kGridId);
        m_grid->Initialize();
    }
    if (findChild<QPushButton*>(QStringLiteral("IDOK")) == nullptr) {
        auto* ok = new QPushButton(tr("OK"), this);
        ok->setObjectName(QStringLiteral("IDOK"));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
        auto* cancel = new QPushButton(tr("Cancel"), this);
        cancel->setObjectName(QStringLiteral("IDCANCEL"));
        connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    }
    m_grid->SetColCount(1);
    m_grid->SetRowCount(0);
    // The analysis view's grid font, when the user chose one.
    ApplyPageGridFont(m_grid.get(), View());
    FillGrid();
    LayOut();
    return FALSE;
}

CString CEditProbeLabelsDlg::GetProbeName(int globalIndex) const
{
    int local = 0, runIndex = -1;
    if (m_run == nullptr || !m_run->LocateProbe(local, runIndex, globalIndex, true))
        return CString();
    const CVekfile* owner = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
    const CProbeResult* probe = owner != nullptr ? owner->GetProbeResult(local) : nullptr;
    if (probe == nullptr)
        return CString();
    // A run merged from others names its own probes with the merged suffix;
    // a compare-with-last run's last visible overlay, and every overlay of an
    // editable run, are shown plain.
    const bool merged = m_run->GetSourceType() == 1 && (m_run->GetRunType() == 3 || m_run->GetRunType() == 11);
    int visibleOverlays = 0;
    for (int k = 0; k < m_run->GetOverlayCount(); ++k)
        visibleOverlays += m_run->IsOverlayVisible(k) ? 1 : 0;
    const bool plainOverlay = merged && runIndex >= 0 && (m_run->GetRunType() == 11 || runIndex == visibleOverlays - 1);
    const CString numbered = WithNumber(IDS_PROBE_FORMAT, probe->GetProbeNumber());
    CString plain = numbered;
    if (probe->GetMeasurementType() == kDerivedMeasurementType) {
        // A derived probe names the probe it is derived from.
        const auto* derived = dynamic_cast<const CDerivedProbeResult*>(probe);
        const int source = derived != nullptr ? derived->GetSourceChannel(0, 0) : -1;
        if (source >= 0) {
            CString word = LabelsText(IDS_DERIVED_WORD);
            if (word.IsEmpty())
                word = "(1d)";
            CString from;
            from.Format(" %s #%d", word.GetString(), owner->GetProbeNumber(source));
            plain += from;
        }
    } else if (probe->GetProbeType() == 7) {
        plain = LabelsText(IDS_SPECIAL_SENSOR);
    }
    const bool loggerProbe = owner->IsMultiLoggerRun();
    if (runIndex < 0 || loggerProbe)
        return merged ? numbered + " " + LabelsText(IDS_MERGED_SUFFIX) : plain;
    if (plainOverlay)
        return probe->GetProbeType() == 7 ? LabelsText(IDS_SPECIAL_SENSOR) : numbered;
    if (owner->GetRunType() == 4)
        return plain + " " + LabelsText(IDS_SURVEY_OVERLAY_NAME);
    // Overlays beside the loggers of a set count among themselves.
    CString overlay = LabelsText(IDS_OVERLAY_NAME);
    CString number;
    number.Format("%d", m_run->GetOverlayRunNumber(runIndex));
    if (overlay.Find("%1") >= 0)
        overlay.Replace("%1", number);
    else if (overlay.Find("%s") >= 0)
        overlay.Replace("%s", number);
    else
        overlay = CString("(") + number + ")";
    return plain + " " + overlay;
}

COLORREF CEditProbeLabelsDlg::GetProbeTextColour(int globalIndex) const
{
    const CAnalysisView* view = View();
    if (view == nullptr || view->GetProbeColours() == nullptr || m_run == nullptr)
        return 0;
    int local = 0, runIndex = -1;
    if (!m_run->LocateProbe(local, runIndex, globalIndex, true))
        return 0;
    const CVekfile* owner = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
    const CProbeResult* probe = owner != nullptr ? owner->GetProbeResult(local) : nullptr;
    return probe != nullptr ? view->GetProbeColours()->GetProbeColour(probe->GetProbeNumber() - 1, runIndex) : 0;
}

void CEditProbeLabelsDlg::FillGrid()
{
    m_rowProbes.clear();
    if (!m_grid || m_run == nullptr || View() == nullptr)
        return;
    const int count = m_run->GetProbeCount(false, true);
    for (int i = 0; i < count; ++i) {
        int local = 0, runIndex = -1;
        if (!m_run->LocateProbe(local, runIndex, i, true))
            continue;
        const CVekfile* owner = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
        if (owner != nullptr && owner->GetProbeResult(local) != nullptr)
            m_rowProbes.push_back(i);
    }
    m_grid->SetRowCount(static_cast<ROWCOL>(m_rowProbes.size()));
    // The number boxes of a set's loggers take each run's logger colour.
    const bool multiLogger = m_run->IsMultiLoggerRun();
    if (multiLogger && View()->GetLoggerColours() != nullptr) {
        m_grid->AddProbeButtonNumberBkColor(View()->GetLoggerColours()->GetLoggerColour(0));
        for (int k = 0; k < m_run->GetOverlayCount(); ++k)
            if (m_run->IsOverlayVisible(k))
                m_grid->AddProbeButtonNumberBkColor(View()->GetLoggerColours()->GetLoggerColour(k + 1));
    }
    m_grid->SetValueRange(CGXRange(0, 0), LabelsText(IDS_PROBE_HEADER));
    m_grid->SetValueRange(CGXRange(0, 1), LabelsText(IDS_LABEL_HEADER));
    for (size_t r = 0; r < m_rowProbes.size(); ++r) {
        const int global = m_rowProbes[r];
        int local = 0, runIndex = -1;
        m_run->LocateProbe(local, runIndex, global, true);
        const CVekfile* owner = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
        const auto row = static_cast<ROWCOL>(r + 1);
        // The probe's button in its colour (locked: a click changes nothing),
        // its name also as the tip.
        const CString name = GetProbeName(global);
        m_grid->MakeCellAProbeButton(row, 0, name.GetString(), global, GX_PROBE_LOCKED, GetProbeTextColour(global));
        m_grid->SetCellTooltip(row, 0, TRUE, name.GetString());
        m_grid->SetValueRange(CGXRange(row, 1), owner->GetProbeResult(local)->GetLabel());
        // A logger of a set shows its number in the set in its colour.
        if (multiLogger && owner->IsMultiLoggerRun())
            m_grid->SetProbeButtonLoggerNumber(row, 0, runIndex + 2);
    }
    // The label column's width from the layout list (the program's own when
    // the language pack has none: a width of 0 would hide the labels).
    int labelWidth = GetResourceListWidth(1, IDS_LABELS_LAYOUT, kLabelColumnWidth);
    m_grid->SetColWidth(1, 1, labelWidth);
    // Runs merged from others show their labels read-only.
    m_bReadOnly = m_run->GetSourceType() == 1;
    m_grid->SetReadOnly(m_bReadOnly ? TRUE : FALSE);
    m_grid->ResizeToFit(static_cast<DWORD>(std::min<size_t>(m_rowProbes.size(), kRowsShown)), 1);
    // The probes' column holds each button's face whole: its name within
    // the button's margins, beside a logger's badge where there is one.
    const int faces = CalcGridColumnTextWidth(m_grid.get(), 0) + kButtonMargins + (multiLogger ? kBadgeWidth : 0);
    m_grid->SetColWidth(0, 0, std::max(m_grid->GetColWidth(0) + kNameColumnExtra, faces));
}

void CEditProbeLabelsDlg::LayOut()
{
    if (!m_grid)
        return;
    const QRect grid = m_grid->geometry();
    const int scrollBar = GetProbeRowCount() > kRowsShown ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int buttonHeight = 25;
    const int buttonWidth = 80;
    const int width = grid.right() + 20 + scrollBar;
    const int height = grid.bottom() + buttonHeight + 24;
    m_nWidth = width;
    resize(width, height);
    int x = width - 20 - buttonWidth;
    for (const char* name : {"IDCANCEL", "IDOK"}) {
        if (auto* button = findChild<QPushButton*>(QString::fromLatin1(name))) {
            button->setGeometry(x, height - 12 - buttonHeight, buttonWidth, buttonHeight);
            x -= buttonWidth + 5;
        }
    }
}

void CEditProbeLabelsDlg::OnOK()
{
    if (m_grid && m_run != nullptr && !m_bReadOnly) {
        // A label still being typed counts as typed.
        m_grid->TransferCurrentCell();
        CProduct* product = m_run->GetProduct();
        for (size_t r = 0; r < m_rowProbes.size(); ++r) {
            const int global = m_rowProbes[r];
            int local = 0, runIndex = -1;
            if (!m_run->LocateProbe(local, runIndex, global, true))
                continue;
            CVekfile* owner = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
            CProbeResult* probe = owner != nullptr ? owner->GetProbeResult(local) : nullptr;
            if (probe == nullptr)
                continue;
            const CString label = m_grid->GetCellCStringValue(static_cast<DWORD>(r + 1), 1);
            probe->SetLabel(label);
            // Only the base run's probes stand for the product's probe map: an
            // overlay's probe of the same global index is another probe.
            if (runIndex < 0 && product != nullptr)
                if (CProbeMapEntry* entry = product->GetProbeMapEntry(local))
                    entry->SetLabel(label);
        }
    }
    CDialog::OnOK();
}

void CEditProbeLabelsDlg::OnAutoCloseTimer()
{
    if (m_timer)
        m_timer->Stop();
    EndDialog(IDCANCEL);
}
