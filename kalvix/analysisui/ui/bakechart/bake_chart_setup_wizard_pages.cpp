/*
 * Builds the pages of the bake chart wizard and two pages that work for any CWizard with a recipe.
 * The wizard's own pages share its one parameters object: the cure window chart is given it for
 * editing, the level and target pages exchange values with it in DoDataExchange, and the save page
 * writes it to a file. The two select pages instead overwrite the recipe's bake chart, with
 * defaults or with a chosen file. Controls and charts are made once, while the grids are filled on
 * entering their page, so they follow what earlier pages changed.
 */
#include "kalvix/analysisui/ui/bakechart/bake_chart_setup_wizard_pages.h"

#include "kalvix/analysisui/bke_import.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_setup_wizard.h"
#include "kalvix/analysisui/ui/bakechart/bc_target_points_grid.h"
#include "kalvix/analysisui/ui/bakechart/bc_temp_grid.h"
#include "kalvix/analysisui/ui/texts/probe_choice_lists.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace bake_chart_setup_pages_local {
constexpr UINT kTextBakeSetupInstructions = 609;
constexpr UINT kTextBakeSetupCureWindow = 613;
constexpr UINT kTextBakeSetupTemperatures = 615;
constexpr UINT kTextBakeSetupTargets = 617;
constexpr UINT kTextBakeSetupSave = 619;
constexpr UINT kTextBakeSetupBlankName = 621;
constexpr UINT kTextBakeSetupReplace = 623;
constexpr UINT kTextBakeSetupSelectDefault = 625;
constexpr UINT kTextBakeSetupSelect = 627;
constexpr UINT kTextBakeSetupNoFiles = 629;
constexpr UINT kTextBakeSetupNoneChosen = 24394;
constexpr UINT kTextBakeSetupInvalidName = 1182;
constexpr UINT kTextBakeSetupFilter = 600;
constexpr UINT kTextBakeSetupExtension = 601;
constexpr UINT kTextBakeSetupKind = 603;
constexpr UINT kTextBakeSetupFileExtension = 24461;
constexpr UINT kTextBakeSetupGridFace = 33939;
constexpr int kBakeSetupTemperatureRows = 4;
constexpr int kBakeSetupTargetRows = 6;

// Null without the application services, so callers must test the result before they read from it.
CGlobalOptions* BakeSetupOptions()
{
    IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetGlobalOptions() : nullptr;
}

// The chart of the wizard's pages over the placeholder (hidden).
std::unique_ptr<CBakeChartGraph> MakeBakeSetupGraph(QWidget* place, const std::string& name, unsigned id,
                                                    const CUnitsFormatter* units, const CProbeColors* colours,
                                                    COLORREF wall)
{
    auto graph = std::make_unique<CBakeChartGraph>();
    graph->Units = units;
    // The placeholder only lends its parent and its geometry, so the caller's layout must have
    // been applied before this call, or the chart gets the wrong size.
    place->hide();
    // A chart that cannot be created gives null, and the pages then go on without one.
    if (!graph->Create(place->parentWidget(), place->geometry(), id, name))
        return nullptr;
    graph->ProbeColours = colours;
    graph->WallColour = wall;
    SetEditorChartBackground(graph->GetChart());
    return graph;
}

// The extension of bake chart files (".bcp" without a text for it).
CString BakeSetupFileExtension()
{
    const CString extension = LoadWizardString(kTextBakeSetupFileExtension);
    return extension.IsEmpty() ? CString(".bcp") : extension;
}

QPushButton* BakeSetupButton(CDialog* page, int id, const char* text)
{
    // The page is the button's Qt parent and deletes it; the pointer returned is for connecting
    // and laying out only.
    auto* button = new QPushButton(QString::fromLatin1(text), page);
    page->AddControl(button, id);
    return button;
}
} // namespace bake_chart_setup_pages_local

using namespace bake_chart_setup_pages_local;

bool LoadBakeChartOrDefinition(CBakeChartAnalysisParameters& parameters, const CString& path)
{
    // A bake chart file is tried first and a definition for CBKEImport second; one success is
    // enough. Callers pass an object they can throw away, so that nothing depends on what a failed
    // reading leaves in it.
    if (LoadBakeChartAnalysisParameters(&parameters, path, 0, 0))
        return true;
    IAppServices* app = GetAppServices();
    const CBKEImport import(app != nullptr ? app->GetUnitsFormatter() : nullptr);
    return import.Import(&parameters, path) != FALSE;
}

BOOL IsLoadableBakeChartFile(const CString& path)
{
    // The test is a full load into an object that is then dropped. OnBrowse uses it as the
    // prompt's validator, so a file chosen there is read again by OnFileSelected.
    CBakeChartAnalysisParameters probe;
    return LoadBakeChartOrDefinition(probe, path) ? TRUE : FALSE;
}

// --- common ---------------------------------------------------------------------------

CBakeChartSetupWizardInstructionsDlg::CBakeChartSetupWizardInstructionsDlg(CBakeChartSetupWizardDlg* wizard)
    : CTitledWizardPage(IDD, wizard, kTextBakeSetupInstructions)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("This wizard makes a bake chart file: draw the cure window, choose the\n"
                                                "iso-cure temperatures and the target points, then name the file."),
                                 this));
    layout->addStretch();
}

// --- cure window ------------------------------------------------------------------------

CBakeChartSetupWizardCureWindowDlg::CBakeChartSetupWizardCureWindowDlg(CBakeChartSetupWizardDlg* wizard)
    : CTitledWizardPage(IDD, wizard, kTextBakeSetupCureWindow), m_pSetupWizard(wizard)
{
}

CBakeChartSetupWizardCureWindowDlg::~CBakeChartSetupWizardCureWindowDlg() = default;

BOOL CBakeChartSetupWizardCureWindowDlg::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    QWidget* place = MakeWizardPagePlace(this, 460, 260);
    AddControl(place, IDC_PLACE);
    layout->addWidget(place, 1);
    QPushButton* defaults = BakeSetupButton(this, IDC_DEFAULTS, "Defaults");
    layout->addWidget(defaults);
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
    CWizardDlgBase::OnInitDialog();
    CGlobalOptions* options = BakeSetupOptions();
    const CUnitsFormatter* units = m_pSetupWizard->GetUnits();
    // Without options, units or probe colours the page stays usable but has no chart. The test of
    // m_graph keeps a second call from making another one.
    if (options == nullptr || units == nullptr || options->GetProbeColors() == nullptr || m_graph)
        return TRUE;
    // Applies the layout now, because the chart is created at the placeholder's geometry and the
    // page may not have been laid out yet.
    layout->activate();
    m_graph = MakeBakeSetupGraph(place, "BakeChartWizardCureWindowPoints", IDC_GRAPH, units, options->GetProbeColors(),
                                 options->GetGraphOptions().GraphBgColour);
    if (!m_graph)
        return TRUE;
    m_graph->TitleVisible = 0;
    m_graph->LegendVisible = 0;
    m_graph->ZoomEnabled = 1;
    m_graph->CureWindowsEditable = 1;
    m_graph->MemosEditable = 1;
    m_graph->SetLeftMouseScrolling(0);
    m_graph->DisplayOptions = m_pSetupWizard->m_pDisplayOptions;
    // The chart points at the wizard's parameters and keeps no set of its own for this page, so
    // what the chart and the other pages work on is one object.
    m_graph->Parameters = m_pSetupWizard->GetParameters();
    m_graph->Refresh();
    return TRUE;
}

void CBakeChartSetupWizardCureWindowDlg::OnDefaults()
{
    // Refills the existing object instead of replacing it, so the pointer held by the chart stays
    // valid and a refresh is enough. The object is shared with the later pages, not private to
    // this one.
    m_pSetupWizard->ResetParameters();
    if (m_graph)
        m_graph->Refresh();
}

// --- temperatures -----------------------------------------------------------------------

CBakeChartSetupWizardTemperaturePointsDlg::CBakeChartSetupWizardTemperaturePointsDlg(CBakeChartSetupWizardDlg* wizard)
    : CTitledWizardPage(IDD, wizard, kTextBakeSetupTemperatures), m_pSetupWizard(wizard)
{
}

CBakeChartSetupWizardTemperaturePointsDlg::~CBakeChartSetupWizardTemperaturePointsDlg() = default;

BOOL CBakeChartSetupWizardTemperaturePointsDlg::OnInitDialog()
{
    const CUnitsFormatter* units = m_pSetupWizard->GetUnits();
    const QString unit = units != nullptr ? kalvix::ui::ToQString(std::string_view(units->GetTemperatureUnitText())) : QString();
    auto* layout = new QGridLayout(this);
    m_range = new QRadioButton(QStringLiteral("Levels from a range"), this);
    m_list = new QRadioButton(QStringLiteral("A list of levels"), this);
    layout->addWidget(AddControl(m_range, IDC_RANGE), 0, 0, 1, 3);
    // The order here is the order on the page. The three edits take layout rows 1 to 3, which
    // leaves row at 4 for the list button, 5 for the grid's place and 6 for Add and Delete.
    const struct { int id; const char* label; } edits[] = {
        {IDC_MINIMUM, "Lowest level"}, {IDC_MAXIMUM, "Highest level"}, {IDC_STEP, "Step"}};
    int row = 1;
    for (const auto& e : edits) {
        layout->addWidget(new QLabel(QString::fromLatin1(e.label), this), row, 0);
        layout->addWidget(AddControl(new QLineEdit(this), e.id), row, 1);
        layout->addWidget(new QLabel(unit, this), row, 2);
        ++row;
    }
    layout->addWidget(AddControl(m_list, IDC_LIST), row++, 0, 1, 3);
    QWidget* place = MakeWizardPagePlace(this, 220, 120);
    layout->addWidget(place, row++, 0, 1, 3);
    QPushButton* add = BakeSetupButton(this, IDC_ADD, "Add");
    QPushButton* remove = BakeSetupButton(this, IDC_DELETE, "Delete");
    layout->addWidget(add, row, 0);
    layout->addWidget(remove, row, 1);
    connect(m_range, &QRadioButton::clicked, this, [this] { UpdateRangeControls(); });
    connect(m_list, &QRadioButton::clicked, this, [this] { UpdateRangeControls(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    // The grid is made only after this call; until then m_grid is null, and the page's other
    // methods have to allow for that.
    CWizardDlgBase::OnInitDialog();
    m_grid = std::make_unique<CBCTempGrid>();
    // The grid has a Qt parent but belongs to m_grid. As a member it is deleted before the page's
    // base class deletes its child widgets, and a deleted child takes itself off its parent's
    // list, so it is not deleted twice.
    m_grid->setParent(place);
    m_grid->Initialize();
    m_grid->show();   // made after its page: a child added to a shown window stays hidden until shown
    m_grid->resize(220, 120);
    ApplyOptionsGridFont(m_grid.get(), kTextBakeSetupGridFace, FALSE);
    m_grid->m_pUnitsFormatter = units;
    m_grid->m_nRowLimit = kBakeSetupTemperatureRows;
    m_grid->m_bEnabled = TRUE;
    m_grid->m_pCureWindowSource = nullptr;
    m_range->setChecked(true);
    return TRUE;
}

bool CBakeChartSetupWizardTemperaturePointsDlg::IsListMode() const
{
    // Answers false until OnInitDialog has made the buttons, so it can be asked early.
    return m_list != nullptr && m_list->isChecked();
}

int CBakeChartSetupWizardTemperaturePointsDlg::OnEnterPage(BOOL forward)
{
    // The radio button is set from the stored type before UpdateData, because DoDataExchange
    // passes IsListMode() on; the other way round the values would be exchanged under the old
    // choice. A type other than kRange shows as a list.
    CBakeChartCalculationParameters& calculation = m_pSetupWizard->GetParameters()->GetCalculationParameters();
    (calculation.GetCalculationType() != CBakeChartCalculationParameters::kRange ? m_list : m_range)->setChecked(true);
    if (m_grid) {
        m_grid->m_pTemperatureList = &calculation;
        m_grid->m_nRowLimit = 0;
        // The same 220 by 120 that OnInitDialog resized the grid to; change the two together. It
        // has to be set before FillGrid.
        m_grid->m_fitRect = CRect(0, 0, 220, 120);
        m_grid->FillGrid();
    }
    UpdateData(FALSE);
    // Called by hand because setChecked does not emit clicked, the signal that otherwise brings
    // the controls up to date.
    UpdateRangeControls();
    return CTitledWizardPage::OnEnterPage(forward);
}

void CBakeChartSetupWizardTemperaturePointsDlg::UpdateRangeControls()
{
    const bool list = IsListMode();
    for (int id : {int{IDC_MINIMUM}, int{IDC_MAXIMUM}, int{IDC_STEP}})
        EnableDlgItem(id, !list);
    if (m_grid)
        m_grid->setEnabled(list);
    EnableDlgItem(IDC_ADD, list);
    UpdateDeleteButton();
    // In list mode the first cell becomes current; in range mode the lowest level is selected, so
    // that typing replaces it.
    if (list) {
        if (m_grid && m_grid->GetRowCount() > 0)
            m_grid->SetCurrentCell(1, 1);
    } else if (auto* minimum = GetDlgItemAs<QLineEdit>(IDC_MINIMUM)) {
        minimum->selectAll();
        minimum->setFocus();
    }
}

void CBakeChartSetupWizardTemperaturePointsDlg::UpdateDeleteButton()
{
    // Needs list mode and real rows. A row count of 1 leaves the button off, the same limit
    // OnDelete tests, so the page does not ask the grid to delete below it.
    EnableDlgItem(IDC_DELETE, IsListMode() && m_grid && !m_grid->IsPlaceholderShown() && m_grid->GetRowCount() > 1);
}

void CBakeChartSetupWizardTemperaturePointsDlg::OnAdd()
{
    if (m_grid)
        m_grid->AddPoint();
    UpdateDeleteButton();
}

void CBakeChartSetupWizardTemperaturePointsDlg::OnDelete()
{
    if (m_grid && m_grid->GetRowCount() > 1)
        m_grid->DeletePoint();
    UpdateDeleteButton();
}

void CBakeChartSetupWizardTemperaturePointsDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // The grid's cells are checked when saving only, and before the exchange below, so that they
    // have been validated by the time the levels are stored.
    if (pDX->m_bSaveAndValidate && m_grid)
        DDV_Grid(pDX, m_grid.get());
    // One call serves both directions and both modes: IsListMode() says whether the edits or the
    // grid are in use. The grid pointer is null while the page is still being set up.
    ExchangeBakeChartLevels(pDX, {IDC_MINIMUM, IDC_MAXIMUM, IDC_STEP},
                            m_pSetupWizard->GetParameters()->GetCalculationParameters(), m_grid.get(), IsListMode(),
                            true, true);
}

// --- target points ----------------------------------------------------------------------

CBakeChartSetupWizardTargetPointsDlg::CBakeChartSetupWizardTargetPointsDlg(CBakeChartSetupWizardDlg* wizard)
    : CTitledWizardPage(IDD, wizard, kTextBakeSetupTargets), m_pSetupWizard(wizard)
{
}

CBakeChartSetupWizardTargetPointsDlg::~CBakeChartSetupWizardTargetPointsDlg() = default;

BOOL CBakeChartSetupWizardTargetPointsDlg::OnInitDialog()
{
    auto* layout = new QGridLayout(this);
    QWidget* place = MakeWizardPagePlace(this, 420, 200);
    layout->addWidget(place, 0, 0, 1, 2);
    QPushButton* add = BakeSetupButton(this, IDC_ADD, "Add");
    QPushButton* remove = BakeSetupButton(this, IDC_DELETE, "Delete");
    layout->addWidget(add, 1, 0);
    layout->addWidget(remove, 1, 1);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    CWizardDlgBase::OnInitDialog();
    m_grid = std::make_unique<CBCTargetPointsGrid>();
    // Owned by m_grid in spite of its Qt parent, as on the temperatures page.
    m_grid->setParent(place);
    m_grid->Initialize();
    m_grid->show();   // made after its page: a child added to a shown window stays hidden until shown
    m_grid->resize(420, 200);
    ApplyOptionsGridFont(m_grid.get(), kTextBakeSetupGridFace, FALSE);
    m_grid->m_pUnitsFormatter = m_pSetupWizard->GetUnits();
    // Only the pointer is set here. The rows are filled from the parameters on entering the page
    // forwards and go back to them through StoreTargets.
    m_grid->m_pParameters = m_pSetupWizard->GetParameters();
    m_grid->m_bEnabled = TRUE;
    m_grid->m_nRowLimit = kBakeSetupTargetRows;
    return TRUE;
}

int CBakeChartSetupWizardTargetPointsDlg::OnEnterPage(BOOL forward)
{
    // Back from the save page keeps the rows as they are.
    if (forward && m_grid) {
        // Limit and rectangle must be set before FillGrid; the rectangle repeats the size given in
        // OnInitDialog.
        m_grid->m_nRowLimit = 0;
        m_grid->m_fitRect = CRect(0, 0, 420, 200);
        m_grid->FillGrid();
        m_grid->setFocus();
        // A placeholder stands for no target, so it is not made the current cell.
        if (m_grid->GetRowCount() > 0 && !m_grid->IsPlaceholderShown())
            m_grid->SetCurrentCell(1, 1);
    }
    UpdateDeleteButton();
    return CTitledWizardPage::OnEnterPage(forward);
}

void CBakeChartSetupWizardTargetPointsDlg::UpdateDeleteButton()
{
    // Unlike on the temperatures page there is no lower limit on the rows: the last target can be
    // deleted too.
    EnableDlgItem(IDC_DELETE, m_grid && !m_grid->IsPlaceholderShown());
}

void CBakeChartSetupWizardTargetPointsDlg::OnAdd()
{
    if (m_grid)
        m_grid->AddTarget();
    UpdateDeleteButton();
}

void CBakeChartSetupWizardTargetPointsDlg::OnDelete()
{
    if (m_grid)
        m_grid->DeleteTarget();
    UpdateDeleteButton();
}

void CBakeChartSetupWizardTargetPointsDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // Loading has nothing to do here, since OnEnterPage fills the rows.
    if (!pDX->m_bSaveAndValidate || !m_grid)
        return;
    // Checked before StoreTargets, so that the cells are validated before they reach the wizard's
    // parameters.
    DDV_Grid(pDX, m_grid.get());
    m_grid->StoreTargets();
}

// --- save -------------------------------------------------------------------------------

CBakeChartSetupWizardSaveDlg::CBakeChartSetupWizardSaveDlg(CBakeChartSetupWizardDlg* wizard)
    : CSetupSavePage(IDD, wizard,
                     {.folderId = IDC_FOLDER, .listId = IDC_FILE_LIST, .titleId = IDC_TITLE, .commentsLength = 0,
                      .blankTitleMessage = kTextBakeSetupBlankName, .invalidTitleMessage = kTextBakeSetupInvalidName},
                     new CFileListBox, CString(), BakeSetupOptions() != nullptr ? BakeSetupOptions()->GetBakeChartDir() : CString(), 0),
      m_pSetupWizard(wizard)
{
    // Without options, or without a folder set in them, there is no folder to show and SetFolder
    // is not called.
    if (!m_strFolder.IsEmpty())
        SetFolder(m_strFolder);
}

CBakeChartSetupWizardSaveDlg::~CBakeChartSetupWizardSaveDlg() = default;

CString CBakeChartSetupWizardSaveDlg::GetPageTitle()
{
    return LoadWizardString(kTextBakeSetupSave);
}

int CBakeChartSetupWizardSaveDlg::OnHelp()
{
    return ShowWizardPageHelp(IDD);
}

bool CBakeChartSetupWizardSaveDlg::HasDocument() const
{
    // The document is the wizard's parameters; the page holds none of its own.
    return m_pSetupWizard != nullptr && m_pSetupWizard->GetParameters() != nullptr;
}

CString CBakeChartSetupWizardSaveDlg::FileExtension() const
{
    return BakeSetupFileExtension();
}

CSetupSavePage::SSaveListedFolder CBakeChartSetupWizardSaveDlg::ListedFolder(const CGlobalOptions& options) const
{
    // The pattern is built from the extension the page saves with: ".bcp" gives "*.bcp". The
    // select page builds its pattern the same way, so a file saved here is listed there.
    return {.fixed = options.GetFixBakeChartDir(), .folder = options.GetBakeChartDir(),
            .pattern = "*" + FileExtension(), .searchSubFolders = options.GetSearchSubBakeChartDir() ? 1 : 0};
}

CSetupSavePage::SSavePrompt CBakeChartSetupWizardSaveDlg::Prompt(const IAppServices* /*app*/) const
{
    return {.filterId = kTextBakeSetupFilter, .extensionId = kTextBakeSetupExtension, .kindNameId = kTextBakeSetupKind,
            .folderKind = kFolderBakeCharts, .startFolder = m_strFolder};
}

bool CBakeChartSetupWizardSaveDlg::MayReplace(const CString& /*path*/)
{
    // Only Yes lets the file be replaced. The question is the same for each path.
    return ShowMessageBox(kTextBakeSetupReplace, MB_YESNO | MB_ICONQUESTION, FALSE, 0, 0, this) == IDYES;
}

int CBakeChartSetupWizardSaveDlg::WriteDocument(const CString& path, const CString& /*fileName*/)
{
    CBakeChartAnalysisParameters* parameters = m_pSetupWizard->GetParameters();
    // Set before saving, so that the parameters already name their file when they are written. It
    // stays set if saving fails; the caller learns of that from the returned result.
    parameters->SetFilePath(path);
    return SaveBakeChartAnalysisParameters(parameters, path);
}

// --- the pages other wizards borrow -------------------------------------------------------

namespace bake_chart_setup_pages_local {
CBakeChartAnalysisParameters* RecipeBakeChart(CRecipe* recipe)
{
    // Instance 0 of type 11, the bake chart type. Null without a recipe, without such parameters,
    // or when they are of another class. The pointer leads into the recipe, so a CopyFrom on it
    // changes the recipe itself.
    return recipe != nullptr ? dynamic_cast<CBakeChartAnalysisParameters*>(recipe->FindAnalysisParameters(11, 0))
                             : nullptr;
}
} // namespace bake_chart_setup_pages_local

CBakeChartSetupWizardSelectDefaultDlg::CBakeChartSetupWizardSelectDefaultDlg(CWizard* wizard, CRecipe* recipe)
    : CTitledWizardPage(IDD, wizard, kTextBakeSetupSelectDefault), m_pRecipe(recipe)
{
    auto* layout = new QVBoxLayout(this);
    auto* keep = new QCheckBox(QStringLiteral("Keep the default bake chart"), this);
    layout->addWidget(AddControl(keep, IDC_KEEP_DEFAULT));
    layout->addStretch();
    // Ticked from the start, so a user who just moves on gets the default bake chart.
    keep->setChecked(true);
}

int CBakeChartSetupWizardSelectDefaultDlg::GetNextChoice()
{
    // The box decides two things: ticked, this answers 1 and DoDataExchange resets the recipe's
    // bake chart; unticked, it answers 0 and the recipe is left as it is.
    return IsDlgButtonChecked(IDC_KEEP_DEFAULT) ? 1 : 0;
}

void CBakeChartSetupWizardSelectDefaultDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || !IsDlgButtonChecked(IDC_KEEP_DEFAULT))
        return;
    if (CBakeChartAnalysisParameters* target = RecipeBakeChart(m_pRecipe)) {
        // Keeping the default means overwriting: what the recipe's bake chart held before is
        // replaced by newly constructed parameters. No temperature unit is taken into account
        // here, unlike in the wizard's ResetParameters.
        const CBakeChartAnalysisParameters defaults;
        target->CopyFrom(&defaults);
    }
}

CBakeChartSetupWizardSelectBakeChartDlg::CBakeChartSetupWizardSelectBakeChartDlg(CWizard* wizard, CRecipe* recipe)
    : CTitledWizardPage(IDD, wizard, kTextBakeSetupSelect), m_pRecipe(recipe)
{
}

CBakeChartSetupWizardSelectBakeChartDlg::~CBakeChartSetupWizardSelectBakeChartDlg() = default;

BOOL CBakeChartSetupWizardSelectBakeChartDlg::OnInitDialog()
{
    auto* layout = new QGridLayout(this);
    m_list = new CFileListBox(this);
    layout->addWidget(AddControl(m_list, IDC_FILE_LIST), 0, 0, 2, 1);
    auto* message = new QLabel(this);
    // The label also holds the chart's place, so this is the least room the chart is given.
    message->setMinimumSize(260, 180);
    layout->addWidget(AddControl(message, IDC_MESSAGE), 0, 1);
    layout->addWidget(AddControl(new QLabel(this), IDC_PATH), 1, 1);
    QPushButton* browse = BakeSetupButton(this, IDC_BROWSE, "Browse...");
    layout->addWidget(browse, 2, 0);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // Choosing a row loads its file at once. When no file is selected the path is empty, and the
    // earlier choice stays.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int) {
        const CString path = m_list->GetSelectedFileName();
        if (!path.IsEmpty())
            OnFileSelected(path);
    });
    CWizardDlgBase::OnInitDialog();
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = BakeSetupOptions();
    const CUnitsFormatter* units = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    // Leaves before the list is filled, so without these the page shows neither files nor a chart.
    if (options == nullptr || units == nullptr || options->GetProbeColors() == nullptr)
        return TRUE;
    layout->activate();
    // The message label is the placeholder and gets hidden here; from now on OnFileSelected shows
    // either the chart or the message.
    m_graph = MakeBakeSetupGraph(message, "BakeChartWizardSelectBakeChart", 9999, units, options->GetProbeColors(),
                                 options->GetGraphOptions().GraphBgColour);
    if (m_graph) {
        m_graph->TitleVisible = 1;
        m_graph->LegendVisible = 0;
        m_graph->ZoomEnabled = 0;
        m_graph->SetLeftMouseScrolling(0);
        m_graph->CureWindowsEditable = 0;
        m_graph->MemosEditable = 0;
        m_graph->SetPreviewMode(1);
        m_graph->DisplayOptions = CurrentRunBakeChartDisplayOptions();
    }
    // A fixed bake chart folder leaves the user only the files listed from it.
    browse->setVisible(!options->GetFixBakeChartDir());
    // The files the save page lists.
    const CString pattern = "*" + BakeSetupFileExtension();
    // Filled last, with the signal connected and the chart made, so a row that becomes current
    // while filling is loaded and drawn straight away.
    m_list->Fill(options->GetBakeChartDir().GetString(), pattern.GetString(), options->GetSearchSubBakeChartDir() ? 1 : 0,
                 true);
    // With no files the message takes the chart's place. A file brought in by Browse turns this
    // round again through OnFileSelected.
    if (m_list->count() == 0) {
        message->setText(LoadWizardString(kTextBakeSetupNoFiles).GetString());
        message->show();
        if (m_graph && m_graph->GetChart())
            m_graph->GetChart()->hide();
    }
    m_list->setFocus();
    return TRUE;
}

bool CBakeChartSetupWizardSelectBakeChartDlg::OnFileSelected(const CString& path)
{
    // Read into a local object first, so a file that cannot be read does not disturb m_chosen.
    CBakeChartAnalysisParameters loaded;
    const bool read = LoadBakeChartOrDefinition(loaded, path);
    if (read) {
        // Made once and refilled afterwards, so the chart's pointer to it stays valid from one
        // choice to the next.
        if (!m_chosen)
            m_chosen = std::make_unique<CBakeChartAnalysisParameters>();
        m_chosen->CopyFrom(&loaded);
        // A path that came with the loaded parameters wins; the chosen path is used only when they
        // have none.
        m_chosen->SetFilePath(loaded.GetFilePath().IsEmpty() ? path : loaded.GetFilePath());
    }
    if (QWidget* message = GetDlgItem(IDC_MESSAGE))
        message->setVisible(!read);
    // The path shortened to fit, the whole of it as the tip.
    if (auto* label = GetDlgItemAs<QLabel>(IDC_PATH)) {
        label->setText(kalvix::ui::ToQString(read ? FitPathToWindow(path, label) : CString()));
        label->setToolTip(kalvix::ui::ToQString(read ? path : CString()));
    }
    if (m_graph) {
        // After a failed read the chart gets no parameters, is not refreshed and is hidden, while
        // the message above is shown.
        m_graph->Parameters = read ? m_chosen.get() : nullptr;
        if (read)
            m_graph->Refresh();
        if (QWidget* chart = m_graph->GetChart())
            chart->setVisible(read);
    }
    return read;
}

void CBakeChartSetupWizardSelectBakeChartDlg::OnBrowse()
{
    CGlobalOptions* options = BakeSetupOptions();
    // Holds the bake chart folder going in, and after a successful prompt the file the user chose.
    CString path = options != nullptr ? options->GetBakeChartDir() : CString();
    const FilePromptValidator loadable = [](const CString& chosen) { return IsLoadableBakeChartFile(chosen) != FALSE; };
    if (!PromptBakeChartFile(&path, 1, loadable, 0, CMilliseconds(), nullptr, this, options))
        return;
    // Added to the list only once it has loaded and is on show, so a file that fails here gets no
    // row.
    if (OnFileSelected(path) && m_list != nullptr)
        m_list->AddFile(path.GetString(), false);
}

void CBakeChartSetupWizardSelectBakeChartDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || m_pRecipe == nullptr)
        return;
    // The page cannot be saved without a choice: the user gets a message and the focus goes to
    // Browse.
    if (!m_chosen) {
        ShowMessageBox(static_cast<UINT>(GetIndustryResourceId(kTextBakeSetupNoneChosen, kIndustryResourceText)),
                       MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        if (QWidget* browse = GetDlgItem(IDC_BROWSE))
            browse->setFocus();
        // The copy below counts on Fail not coming back here, as m_chosen is still null.
        pDX->Fail();
    }
    // The recipe is changed only at this point; looking through the files touches m_chosen alone.
    if (CBakeChartAnalysisParameters* target = RecipeBakeChart(m_pRecipe))
        target->CopyFrom(m_chosen.get());
}
