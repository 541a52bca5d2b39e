/*
 * Shows the process file's bake chart in a child page and lets the user add or manage memos from
 * its right-click menu. OnInitDialog creates the graph and gives it the parameters object the page
 * was constructed with, so edits on the chart go straight into that object and the page itself
 * only redraws. A right click passes from OnGraphRightClick through the menu to OnCommand, and the
 * stored click point tells the memo commands where it happened. If the graph could not be created,
 * m_pGraph stays null and the methods that need it do nothing.
 */
#include "kalvix/analysisui/ui/bakechart/process_cure_window_page.h"

#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/bakechart/add_bake_chart_memo_dlg.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_memo_management_dlg.h"
#include "kalvix/analysisui/ui/pages/bake_chart_graph_page.h"
#include "kalvix/analysisui/ui/texts/probe_choice_lists.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"

#include <QMenu>

namespace process_cure_window_page {
constexpr const char* kProcessCureWindowGraphName = "PageProcessCureWindowPoints";

// Null when there are no application services, so callers test the result before reading colours
// or fonts from it.
CGlobalOptions* CureWindowPageOptions()
{
    const IAppServices* app = GetAppServices();
    return app ? app->GetGlobalOptions() : nullptr;
}
} // namespace process_cure_window_page

CPPageProcessCureWindowDlg::CPPageProcessCureWindowDlg(QWidget* parent, CBakeChartAnalysisParameters* parameters)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters)
{
    setMinimumSize(360, 220);
}

CPPageProcessCureWindowDlg::~CPPageProcessCureWindowDlg()
{
    // The window goes while the page still exists; the graph object follows when the unique_ptr
    // member is destroyed.
    if (m_pGraph)
        m_pGraph->DestroyWindow();
}

BOOL CPPageProcessCureWindowDlg::OnInitDialog()
{
    using namespace process_cure_window_page;
    CDialog::OnInitDialog();
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = CureWindowPageOptions();
    // An existing graph also ends the call here, so a repeated initialisation does not replace it.
    if (app == nullptr || app->GetUnitsFormatter() == nullptr || options == nullptr || m_pGraph)
        return FALSE;
    m_pGraph = std::make_unique<CBakeChartGraph>();
    m_pGraph->SetUnitsFormatter(app->GetUnitsFormatter());
    // After a failed Create the graph is dropped, because the rest of the page takes a non-null
    // m_pGraph for a working chart.
    if (!m_pGraph->Create(this, rect(), IDC_GRAPH_PLACE, kProcessCureWindowGraphName)) {
        m_pGraph.reset();
        return FALSE;
    }
    SetEditorChartBackground(m_pGraph->GetChart());
    SetUpCureWindowGraph(*m_pGraph, m_bEditable);
    m_pGraph->ProbeColours = options->GetProbeColors();
    m_pGraph->WallColour = options->GetGraphOptions().GraphBgColour;
    // Read once, here: the owner must set m_pDisplayOptions before the page is initialised. The
    // cast gives null for options of another kind.
    m_pGraph->DisplayOptions = dynamic_cast<CBakeChartAnalysisDisplayOptions*>(m_pDisplayOptions);
    m_pGraph->SetRightClickHandler([this](int event, const QPoint& point) { return OnGraphRightClick(event, point); });
    m_pGraph->GetChart()->raise();
    // Has to precede UpdateData(FALSE), whose exchange refreshes the graph from these parameters.
    m_pGraph->Parameters = m_pParameters;
    UpdateData(FALSE);
    return FALSE;
}

void CPPageProcessCureWindowDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    if (m_pGraph) {
        m_pGraph->CureWindowsEditable = editable;
        m_pGraph->MemosEditable = editable;
    }
}

void CPPageProcessCureWindowDlg::OnShowPage()
{
    if (m_pGraph && m_pParameters != nullptr) {
        // Copies the page's flag to the graph again, then redraws to pick up changes made while
        // another child page was shown.
        SetEditable(m_bEditable);
        UpdateData(FALSE);
    }
}

void CPPageProcessCureWindowDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The chart edits the parameters itself: there is nothing to save.
    if (!pDX->m_bSaveAndValidate && m_pGraph && m_pParameters != nullptr)
        m_pGraph->Refresh();
}

void CPPageProcessCureWindowDlg::resizeEvent(QResizeEvent* event)
{
    CPPageProcessAnalysisDlg::resizeEvent(event);
    // A resize can arrive before OnInitDialog has made the graph.
    if (m_pGraph && m_pGraph->GetChart() != nullptr)
        m_pGraph->GetChart()->setGeometry(rect());
}

void CPPageProcessCureWindowDlg::SetClickPoint(const QPoint& point)
{
    m_nClickX = point.x();
    m_nClickY = point.y();
}

std::unique_ptr<QMenu> CPPageProcessCureWindowDlg::BuildContextMenu()
{
    if (!m_pGraph || m_pParameters == nullptr || !m_bEditable)
        return nullptr;
    return BuildCureWindowMemoMenu(this, [this](UINT command) { OnCommand(command); });
}

int CPPageProcessCureWindowDlg::OnGraphRightClick(int event, const QPoint& point)
{
    if (event != 2)
        return 0;
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    if (!menu)
        return 0;
    // Stored before the menu runs, because the chosen command leads to AddMemo or ManageMemos,
    // which read this point.
    SetClickPoint(point);
    RunBakeChartMenu(*menu, m_pGraph->GetChart(), point);
    return 0;
}

void CPPageProcessCureWindowDlg::OnCommand(UINT command)
{
    if (command == ID_BAKE_CHART_ADD_MEMO)
        AddMemo();
    else if (command == ID_BAKE_CHART_MEMOS)
        ManageMemos();
}

void CPPageProcessCureWindowDlg::AddMemo()
{
    CGlobalOptions* options = process_cure_window_page::CureWindowPageOptions();
    if (!m_pGraph || m_pParameters == nullptr || options == nullptr)
        return;
    CAddBakeChartMemoDlg dialog(this, nullptr, false, options->GetProbeColors());
    if (dialog.DoModal() != IDOK)
        return;
    CMemo memo(dialog.GetMemo());
    // The memo gets its position before it is stored; when the click gives none, the parameters
    // stay as they were.
    if (!PlaceBakeChartMemoAtClick(memo, *m_pGraph, QPoint(m_nClickX, m_nClickY)))
        return;
    m_pParameters->AddTargetNoteMemo(memo);
    UpdateData(FALSE);
}

void CPPageProcessCureWindowDlg::ManageMemos()
{
    CGlobalOptions* options = process_cure_window_page::CureWindowPageOptions();
    if (!m_pGraph || m_pParameters == nullptr || options == nullptr)
        return;
    CBakeChartMemoManagementDlg dialog(this, m_pParameters, false);
    dialog.m_bEditable = TRUE;
    SetUpBakeChartMemoList(dialog, *m_pGraph, QPoint(m_nClickX, m_nClickY), nullptr);
    dialog.m_pPalette = options->GetProbeColors();
    if (options->GetGridFontFlag()) {
        dialog.m_bLargeFont = TRUE;
        dialog.m_nFontHeight = options->GetGridFontHeight();
    }
    if (dialog.DoModal() == IDOK)
        UpdateData(FALSE);
}
