#include "kalvix/analysisui/ui/bakechart/cure_window_points_dlg.h"

#include "kalvix/analysisui/bake_chart_csv_import.h"
#include "kalvix/analysisui/ui/bakechart/bc_temp_grid.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace cure_window_points_local {

constexpr UINT kTextCureImportFailed = 2561;
constexpr UINT kTextCureFilter = 2720;
constexpr UINT kTextCureExtension = 2563;
constexpr UINT kTextCureKind = 2589;

// The cure window of a bake chart CSV file, or none with the reader's
// complaint shown.
std::unique_ptr<CCureWindow> ReadCureWindowFile(const CString& path, const CUnitsFormatter* units)
{
    CBakeChartCSVImport import(path);
    import.SetUnitsFormatter(units);
    std::unique_ptr<CCureWindow> window(import.ReadCureWindow());
    if (!window) {
        const CString reason = import.GetErrorText();
        AfxMessageBox(FormatInserts(CString(LoadStringText(kTextCureImportFailed).c_str()), &reason, 1),
                      MB_OK | MB_ICONEXCLAMATION);
    }
    return window;
}

} // namespace cure_window_points_local

CCureWindowPointsDlg::CCureWindowPointsDlg(QWidget* parent) : CDialog(kTemplateId, parent) {}

CCureWindowPointsDlg::CCureWindowPointsDlg(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {}

bool CCureWindowPointsDlg::GetOwnerLook(const CProbeColors*& colours, COLORREF& wall)
{
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    if (m_pUnitsFormatter == nullptr && app != nullptr)
        m_pUnitsFormatter = app->GetUnitsFormatter();
    if (m_pUnitsFormatter == nullptr || options == nullptr)
        return false;
    colours = options->GetProbeColors();
    wall = options->GetGraphOptions().GraphBgColour;
    return true;
}

void CCureWindowPointsDlg::ApplyGridFont(QWidget* grid)
{
    ApplyOptionsGridFont(grid, 33939, FALSE);
}

void CCureWindowPointsDlg::TakeCureWindow(const CBakeChartAnalysisParameters& parameters)
{
    const CCureWindow* window = parameters.GetCureWindow(0);
    if (!m_working || window == nullptr)
        return;
    m_working->SetCureWindow(0, *window);
    if (m_grid)
        m_grid->FillGrid();
    ApplyDeleteRule();
    RefreshGraph();
}

CCureWindowPointsDlg::~CCureWindowPointsDlg() = default;

BOOL CCureWindowPointsDlg::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* gridPlace = new QWidget(this);
    gridPlace->setMinimumSize(220, 260);
    body->addWidget(gridPlace);
    auto* graphPlace = new QWidget(this);
    graphPlace->setMinimumSize(360, 260);
    body->addWidget(graphPlace, 1);
    layout->addLayout(body);
    auto* buttons = new QHBoxLayout;
    const struct { int id; const char* text; } kCureButtons[] = {
        {IDC_ADD_POINT, "Add"}, {IDC_INSERT_POINT, "Insert"}, {IDC_DELETE_POINT, "Delete"},
        {IDC_MOVE_UP, "Up"}, {IDC_MOVE_DOWN, "Down"}, {IDC_IMPORT, "Import..."}};
    for (const auto& b : kCureButtons)
        buttons->addWidget(AddControl(new QPushButton(QString::fromLatin1(b.text)), b.id));
    layout->addLayout(buttons);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(box, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    layout->addWidget(box);
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_POINT), &QPushButton::clicked, this, [this] { OnAddPoint(); });
    connect(GetDlgItemAs<QPushButton>(IDC_INSERT_POINT), &QPushButton::clicked, this, [this] { OnInsertPoint(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_POINT), &QPushButton::clicked, this, [this] { OnDeletePoint(); });
    connect(GetDlgItemAs<QPushButton>(IDC_MOVE_UP), &QPushButton::clicked, this, [this] { OnMovePoint(true); });
    connect(GetDlgItemAs<QPushButton>(IDC_MOVE_DOWN), &QPushButton::clicked, this, [this] { OnMovePoint(false); });
    connect(GetDlgItemAs<QPushButton>(IDC_IMPORT), &QPushButton::clicked, this, [this] { OnImport(); });
    CDialog::OnInitDialog();

    const CProbeColors* colours = nullptr;
    COLORREF wall = 0xD0D0D0;
    if (!GetOwnerLook(colours, wall))
        return TRUE;

    m_working = std::make_unique<CBakeChartAnalysisParameters>();
    m_working->RemoveAllCureWindows();
    const CCureWindow* source = m_pSource != nullptr ? m_pSource->GetCureWindow(0) : nullptr;
    m_working->AddCureWindow(source != nullptr ? *source : CCureWindow());

    m_grid = std::make_unique<CBCTempGrid>();
    m_grid->setParent(gridPlace);
    m_grid->Initialize();
    ApplyGridFont(m_grid.get());
    m_grid->resize(220, 260);
    m_grid->m_pUnitsFormatter = m_pUnitsFormatter;
    m_grid->m_pCureWindowSource = m_working.get();
    m_grid->m_nRowLimit = 0;
    m_grid->m_bEnabled = m_bEditable;
    m_grid->m_bCureWindowMode = TRUE;
    m_grid->m_bLiveUpdate = TRUE;
    m_grid->m_fitRect = CRect(0, 0, 220, 255);
    m_grid->FillGrid();
    if (m_grid->GetRowCount() > 0)
        m_grid->SetCurrentCell(m_grid->GetRowCount(), 1);
    // A value typed into a point goes into the window, and the graph shows
    // it at once (the grid's own fills and row changes tell nothing).
    connect(m_grid.get(), &CGXGrid::styleChangeNotification, this,
            [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
                if (change != nullptr && change->nRow != 0)
                    OnPointChanged(static_cast<int>(change->nRow));
            });

    m_graph = std::make_unique<CBakeChartGraph>();
    m_graph->Units = m_pUnitsFormatter;
    m_graph->Create(graphPlace, QRect(0, 0, 360, 260), IDC_GRAPH, "CureWindowPoints");
    m_graph->TitleVisible = m_graph->LegendVisible = m_graph->ZoomEnabled = 0;
    m_graph->SetLeftMouseScrolling(0);
    m_graph->CureWindowsEditable = m_graph->MemosEditable = 0;
    m_graph->SetPreviewMode(1);
    m_graph->ProbeColours = colours;
    m_graph->WallColour = wall;
    m_graph->DisplayOptions = m_pDisplayOptions;
    m_graph->Parameters = m_working.get();
    m_graph->Refresh();
    m_graph->UpdateLines(0);

    for (int id : {int{IDC_ADD_POINT}, int{IDC_INSERT_POINT}, int{IDC_DELETE_POINT}, int{IDC_MOVE_UP},
                   int{IDC_MOVE_DOWN}, int{IDC_IMPORT}})
        EnableDlgItem(id, m_bEditable);
    ApplyDeleteRule();
    return TRUE;
}

void CCureWindowPointsDlg::ApplyDeleteRule()
{
    // A cure window keeps at least three points here.
    EnableDlgItem(IDC_DELETE_POINT, m_bEditable && m_grid && !m_grid->IsPlaceholderShown() && m_grid->GetRowCount() > 3);
}

void CCureWindowPointsDlg::RefreshGraph()
{
    if (m_graph)
        m_graph->Refresh();
}

void CCureWindowPointsDlg::OnAddPoint()
{
    if (!m_grid)
        return;
    m_grid->AddPoint();
    ApplyDeleteRule();
    RefreshGraph();
}

void CCureWindowPointsDlg::OnInsertPoint()
{
    if (m_grid && m_grid->InsertPoint()) {
        ApplyDeleteRule();
        RefreshGraph();
    }
}

void CCureWindowPointsDlg::OnDeletePoint()
{
    if (m_grid && m_grid->GetRowCount() > 3 && m_grid->DeletePoint()) {
        ApplyDeleteRule();
        RefreshGraph();
    }
}

void CCureWindowPointsDlg::OnMovePoint(bool up)
{
    if (m_grid && (up ? m_grid->MovePointUp() : m_grid->MovePointDown()))
        RefreshGraph();
}

void CCureWindowPointsDlg::OnPointChanged(int row)
{
    if (!m_grid || row < 1)
        return;
    m_grid->OnPointChanged(row);
    RefreshGraph();
}

void CCureWindowPointsDlg::OnImport()
{
    using namespace cure_window_points_local;
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    if (!m_working || options == nullptr)
        return;
    CString path = options->GetBakeChartDir();
    SFilePromptRequest request;
    request.filterId = kTextCureFilter;
    request.defaultExtensionId = kTextCureExtension;
    request.kindNameId = kTextCureKind;
    request.path = &path;
    request.open = 1;
    request.preview = 0;
    request.fixedFolder = options->GetFixBakeChartDir();
    request.searchSubFolders = options->GetSearchSubBakeChartDir();
    request.validator = [this](const CString& chosen) { return ReadCureWindowFile(chosen, m_pUnitsFormatter) != nullptr; };
    request.parent = this;
    request.options = options;
    if (!PromptFileName(request))
        return;
    std::unique_ptr<CCureWindow> window = ReadCureWindowFile(path, m_pUnitsFormatter);
    if (!window)
        return;
    CBakeChartAnalysisParameters read;
    read.RemoveAllCureWindows();
    read.AddCureWindow(*window);
    TakeCureWindow(read);
}

void CCureWindowPointsDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_grid) {
        // A point still being typed counts as typed, once its cell's range
        // takes it (one out of range is told and keeps the dialog open).
        if (!m_grid->ValidateCurrentCell())
            return;
        m_grid->TransferCurrentCell();
        m_grid->StorePoints();
    }
    CCureWindow* target = m_pSource != nullptr ? m_pSource->GetCureWindow(0) : nullptr;
    const CCureWindow* edited = m_working ? m_working->GetCureWindow(0) : nullptr;
    if (m_bEditable && target != nullptr && edited != nullptr)
        *target = *edited;
    EndDialog(IDOK);
}
