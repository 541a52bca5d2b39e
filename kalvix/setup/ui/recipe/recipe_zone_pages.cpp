/*
 * Edits a recipe's zones on two wizard pages, each with a grid and a chart. One page has the set
 * temperatures of the oven's zones, the other the profile zones of a reflow recipe, which are
 * named spans of oven zones. Edits go into the recipe as they are made, typed or dragged, and the
 * views are then brought up to date from it; saving a page's data only checks and may refuse.
 * Temperature drags from both charts pass through one function that limits the value and converts
 * it to Celsius. Each page owns its chart editor and must detach it from the chart before
 * destroying it.
 */
#include "kalvix/setup/ui/recipe/recipe_zone_pages.h"

#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/views/graph_border.h"
#include "kalvix/graph/ui/editors/g_reflow_oven_editor.h"
#include "platform/chart/graph.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/oven_setup_grid.h"
#include "kalvix/setup/ui/recipe/process_recipe_settings_page.h"
#include "kalvix/wizard/ui/recipe_checking_wizard.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/data_exchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace recipe_zone_pages {
constexpr UINT IDS_ZONE_TEMPERATURES_TITLE = 652;
constexpr UINT IDS_ZONE_TEMPERATURES_INTRO = 2185;
constexpr UINT IDS_PROFILE_ZONES_TITLE = 872;
constexpr UINT IDS_ZONE_HEADER = 354;
constexpr UINT IDS_NAME_HEADER = 355;
constexpr UINT IDS_FIRST_ZONE_HEADER = 386;
constexpr UINT IDS_LAST_ZONE_HEADER = 388;
constexpr UINT IDS_DIVIDER_TEXT = 390;
constexpr UINT IDS_DIVIDER_LABEL = 392;
constexpr UINT IDS_PROFILE_WIDTHS = 391;
constexpr UINT IDS_PROFILE_ADD = 41268;
constexpr UINT IDS_PROFILE_INSERT_AFTER = 41269;
constexpr UINT IDS_PROFILE_INSERT_BEFORE = 41270;
constexpr UINT IDS_PROFILE_DELETE = 41271;
constexpr COLORREF kProfileDividerColour = 0xE1E1E1;
constexpr int kProfileNameColumn = 1;
constexpr int kProfileFirstColumn = 2;
constexpr int kProfileLastColumn = 3;

const CGlobalOptions* ZonePagesOptions()
{
    const IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetGlobalOptions() : nullptr;
}

CUnitsFormatter* ZonePagesUnits()
{
    const IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetUnitsFormatter() : nullptr;
}
} // namespace recipe_zone_pages

// Takes a temperature in the user's display unit and stores it in Celsius. The value is first
// limited to the product's range, if the formatter has one. With a Fahrenheit display and a
// maximum of 300 °C, a drag to 600 becomes 572 and is stored as 300 °C. An unknown zone or a timed
// zone gives false and leaves the recipe alone; callers redraw only on true.
bool StoreDraggedZoneTemperature(CRecipe& recipe, const COven& oven, const CUnitsFormatter& formatter, int zoneIndex,
                                 bool second, double displayValue)
{
    const CZone* zone = oven.GetZone(zoneIndex);
    if (zone == nullptr || zone->IsTimedZone())
        return false;
    double value = displayValue;
    if (const CProductLimits* limits = formatter.GetProductLimits())
        value = std::clamp(value, formatter.ConvertTemperatureForDisplay(limits->GetMinimumTemperature()),
                           formatter.ConvertTemperatureForDisplay(limits->GetMaximumTemperature()));
    COvenSettings& settings = recipe.GetOvenSettings();
    CDegreesC first;
    CDegreesC other;
    // Both temperatures of the zone are read first, because they are written back as a pair and
    // the one not dragged has to stay unchanged.
    settings.GetZoneTemperatures(zoneIndex, first, other);
    const CDegreesC dragged(formatter.ConvertTemperatureFromDisplay(value), kUnitCelsius);
    // A drag moves only the mark dragged; typing a first temperature is
    // what copies it into the second.
    return settings.SetZoneTemperatures(zoneIndex, second ? first : dragged, second ? dragged : other);
}

// The chart is a child of place, which deletes it, so callers keep only a plain pointer. It takes
// the size that place has at the time of the call, so the call belongs where the page is shown,
// not in its constructor.
CGraph* MakeZoneTemperatureChart(QWidget* place)
{
    auto* chart = new CGraph(place);
    chart->setGeometry(place->rect());
    ApplyGraphFonts(chart);
    SetGraphCustomBackground(chart);
    chart->SetZoomEnabled(FALSE);
    chart->SetScrollEnabled(FALSE);
    chart->show();
    return chart;
}

// Builds the editor that suits the oven's type code, or code 0 without an oven, and attaches it to
// the chart. The caller owns the result and must detach it before destroying it. The formatter is
// captured by pointer and has to outlive the editor. The result can be null, and without a chart
// the editor comes back with nothing set up.
std::unique_ptr<CGOvenEditor> MakeZoneTemperatureEditor(CGraph* chart, CProcessFile* file,
                                                        const CUnitsFormatter* formatter, const char* name,
                                                        bool editable,
                                                        std::function<void(const SZoneLimitMovedEvent&)> moved)
{
    const COven* oven = file != nullptr ? file->GetOven() : nullptr;
    std::unique_ptr<CGOvenEditor> editor = CreateOvenEditor(oven != nullptr ? oven->GetOvenTypeCode() : 0);
    if (!editor || chart == nullptr)
        return editor;
    editor->SetName(name);
    editor->SetUnitsFormatter(formatter);
    editor->SetLimitMovedHandler(std::move(moved));
    // The set temperatures are drawn on the axis of the user's unit, and the
    // oven's positions labelled as lengths (or times) in the user's units.
    if (formatter != nullptr && formatter->GetTemperatureUnit() != 0)
        editor->SetTemperatureConverter([formatter](const SValueConversion& conversion) {
            // The converter works in place and answers 1 when it changed the value, 0 when there
            // was none to change. It is installed only for unit codes other than 0; otherwise the
            // temperatures are drawn as they are stored.
            if (conversion.value == nullptr)
                return 0;
            *conversion.value = formatter->ConvertTemperatureForDisplay(*conversion.value);
            return 1;
        });
    editor->SetTopAxisLabelHandler(OvenAxisLabelsInUnits(formatter, oven != nullptr && !oven->HasZoneLengths()));
    // Mode 1 goes with zone lengths and is also used when there is no oven; an oven without
    // lengths gets mode 0.
    editor->SetXAxisMode(oven == nullptr || oven->HasZoneLengths() ? 1 : 0,
                         formatter != nullptr ? formatter->GetLengthUnit() : 0);
    editor->SetProcessFile(file);
    chart->AttachPlugin(editor.get());
    editor->SetShowAxes(oven != nullptr && oven->GetZoneCount(0, 1) > 0 ? 1 : 0);
    editor->SetShowLimits(1);
    editor->SetShowUpperLimits(1);
    editor->SetShowLowerLimits(1);
    editor->SetLimitsEditable(editable ? 1 : 0);
    // Zone boundaries stay fixed even when editable is true: only temperatures can be moved on
    // this chart.
    editor->SetBoundariesEditable(0);
    editor->SetEditable(editable ? TRUE : FALSE);
    return editor;
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardZoneTemperaturesDlg

CRecipeSetupWizardZoneTemperaturesDlg::CRecipeSetupWizardZoneTemperaturesDlg(CWizard* wizard, CRecipe* recipe,
                                                                             CProcessFile* processFile, int mode)
    : CWizardDlgBase(IDD, wizard), m_pRecipe(recipe), m_pProcessFile(processFile), m_nMode(mode),
      m_grid(new COvenSetupGrid)
{
    m_nHelpId = IDD;
    // Inside the board set-up and characterisation wizards the owner checks
    // the recipe before the page is left.
    if (auto* checker = dynamic_cast<IRecipeCheckingWizard*>(wizard); checker != nullptr && (mode == 1 || mode == 2))
        m_checkRecipe = [checker](CRecipe& recipe) { return checker->CheckRecipe(recipe); };
    auto* layout = new QGridLayout(this);
    auto* intro = new QLabel;
    intro->setWordWrap(true);
    layout->addWidget(AddControl(intro, IDC_INTRO), 0, 0);
    m_grid->setMinimumSize(360, 160);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 1, 0);
    auto* place = new QWidget;
    place->setMinimumSize(360, 160);
    layout->addWidget(AddControl(place, IDC_CHART_PLACE), 2, 0);
    layout->addWidget(AddControl(new QLabel, IDC_NOTE), 3, 0);
    layout->setRowStretch(1, 1);
    layout->setRowStretch(2, 1);
}

CRecipeSetupWizardZoneTemperaturesDlg::~CRecipeSetupWizardZoneTemperaturesDlg()
{
    // m_editor is destroyed with the members, before Qt deletes the chart among the page's child
    // widgets. Without this step the chart would outlive its plugin while it is still attached.
    if (m_chart != nullptr && m_editor)
        m_chart->DetachPlugin(m_editor.get());
}

CString CRecipeSetupWizardZoneTemperaturesDlg::GetPageTitle()
{
    return oven_setup_wizard_pages::IndustryText(recipe_zone_pages::IDS_ZONE_TEMPERATURES_TITLE);
}

int CRecipeSetupWizardZoneTemperaturesDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// The answer comes from a callback, if one has been set; without it the choice is 0.
int CRecipeSetupWizardZoneTemperaturesDlg::GetNextChoice()
{
    return m_nextChoice ? m_nextChoice() : 0;
}

bool CRecipeSetupWizardZoneTemperaturesDlg::ShowsTwoTemperatures() const
{
    return COvenSetupGrid::ZonesHaveTwoTemperatures(recipe_zone_pages::ZonePagesOptions());
}

BOOL CRecipeSetupWizardZoneTemperaturesDlg::OnInitDialog()
{
    using namespace recipe_zone_pages;
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_INTRO, oven_setup_wizard_pages::IndustryText(IDS_ZONE_TEMPERATURES_INTRO));
    const CUnitsFormatter* formatter = ZonePagesUnits();
    m_grid->SetUnitsFormatter(formatter);
    m_grid->SetProcessFile(m_pProcessFile);
    m_grid->SetRecipe(m_pRecipe);
    m_grid->SetNamesEditable(false);
    if (const CGlobalOptions* options = ZonePagesOptions())
        m_grid->SetHeatedZoneMarkers(options->GetProductFamily() == kFamilyReflow);
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    // One set temperature per zone: the second column alone.
    m_grid->SetSingleTemperature(!ShowsTwoTemperatures());
    m_grid->Setup();
    // The chart follows every typed temperature.
    m_grid->SetTemperatureChangedHandler([this] { UpdateAxis(); });
    return FALSE;
}

void CRecipeSetupWizardZoneTemperaturesDlg::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    GetDlgItem(IDC_NOTE)->setVisible(false);
    if (!show || m_pRecipe == nullptr)
        return;
    const COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
    // The recipe needs one entry for each oven zone before the grid and the chart read it. A
    // recipe with 8 zones used with an oven of 10 is set to 10 here. The test runs each time the
    // page is shown, so an oven changed in the meantime is followed.
    if (oven != nullptr && m_pRecipe->GetOvenSettings().GetZoneCount() != oven->GetZoneCount())
        m_pRecipe->GetOvenSettings().SetZoneCount(oven->GetZoneCount());
    // The editor comes first because this call also makes the chart, and UpdateAxis does nothing
    // without one.
    CreateEditor();
    m_grid->Fill();
    UpdateAxis();
    m_grid->setFocus();
}

// Makes a new editor on each showing, since its class depends on the oven type, which may have
// changed; the chart is made once and reused. The old editor is detached before reset destroys it,
// or the chart would be left with a dangling pointer.
void CRecipeSetupWizardZoneTemperaturesDlg::CreateEditor()
{
    const CUnitsFormatter* formatter = recipe_zone_pages::ZonePagesUnits();
    if (m_chart != nullptr && m_editor)
        m_chart->DetachPlugin(m_editor.get());
    m_editor.reset();
    if (m_chart == nullptr)
        m_chart = MakeZoneTemperatureChart(GetDlgItem(IDC_CHART_PLACE));
    m_editor = MakeZoneTemperatureEditor(m_chart, m_pProcessFile, formatter, "RecipeWizardZoneLimitsOvenEditor", true,
                                         [this](const SZoneLimitMovedEvent& e) {
                                             OnTemperatureDragged(e.zoneIndex, e.upper != 0, e.limit);
                                         });
}

void CRecipeSetupWizardZoneTemperaturesDlg::UpdateAxis()
{
    if (m_chart == nullptr)
        return;
    double lowest = 0.0;
    double highest = 0.0;
    GetAxisRange(lowest, highest);
    m_chart->RefreshAllPlugins();
    m_chart->GetAxis(atLeft).SetMinMax(lowest, highest);
}

void CRecipeSetupWizardZoneTemperaturesDlg::OnTemperatureDragged(int zoneIndex, bool second, double displayValue)
{
    const COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
    const CUnitsFormatter* formatter = recipe_zone_pages::ZonePagesUnits();
    // A drag that cannot be stored ends here with the grid and axis unchanged. After a stored one
    // the grid is filled again, since its cells still show the old number, and the axis range is
    // worked out again from the new temperatures.
    if (m_pRecipe == nullptr || oven == nullptr || formatter == nullptr ||
        !StoreDraggedZoneTemperature(*m_pRecipe, *oven, *formatter, zoneIndex, second, displayValue))
        return;
    m_grid->Fill();
    UpdateAxis();
}

void CRecipeSetupWizardZoneTemperaturesDlg::GetAxisRange(double& lowest, double& highest) const
{
    lowest = 0.0;
    highest = 100.0;
    if (m_pRecipe == nullptr)
        return;
    CPPageProcessRecipeSettingsDlg::ZoneAxisRange(*m_pRecipe, lowest, highest);
    const CGlobalOptions* options = recipe_zone_pages::ZonePagesOptions();
    // The range from the recipe is in Celsius while the chart is drawn in the user's unit, so both
    // ends are converted for unit 1: 0 to 300 becomes 32 to 572.
    if (options != nullptr && options->GetTemperatureUnit() == 1) {
        lowest = lowest * 9.0 / 5.0 + 32.0;
        highest = highest * 9.0 / 5.0 + 32.0;
    }
}

// Copies no temperatures itself, as they reach the recipe through the grid and the chart; it only
// decides whether the page may be left. The grid's own check runs before the owner's check of the
// whole recipe.
void CRecipeSetupWizardZoneTemperaturesDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || m_pRecipe == nullptr)
        return;
    DDV_Grid(pDX, m_grid);
    // m_checkRecipe is empty unless the wizard offers the check, so it is tested before the call.
    // A refusal names the grid as the control to correct; what was entered stays in the recipe.
    if ((m_nMode == 1 || m_nMode == 2) && m_checkRecipe && !m_checkRecipe(*m_pRecipe)) {
        pDX->PrepareCtrl(IDC_GRID);
        pDX->Fail();
    }
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardProfileZonesDlg

CRecipeSetupWizardProfileZonesDlg::CRecipeSetupWizardProfileZonesDlg(CWizard* wizard, COven* oven, CRecipe* recipe,
                                                                     CProcessFile* processFile)
    : CWizardDlgBase(IDD, wizard), m_pOven(oven), m_pRecipe(recipe), m_pProcessFile(processFile),
      m_grid(new CGXGrid)
{
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    m_grid->setMinimumSize(360, 160);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 0, 0, 4, 1);
    layout->addWidget(AddControl(new QPushButton, IDC_INSERT_BEFORE), 0, 1);
    layout->addWidget(AddControl(new QPushButton, IDC_INSERT_AFTER), 1, 1);
    layout->addWidget(AddControl(new QPushButton, IDC_ADD), 2, 1);
    layout->addWidget(AddControl(new QPushButton, IDC_DELETE), 3, 1);
    auto* place = new QWidget;
    place->setMinimumSize(360, 160);
    layout->addWidget(AddControl(place, IDC_CHART_PLACE), 4, 0, 1, 2);
    layout->addWidget(AddControl(new QLabel, IDC_NOTE), 5, 0, 1, 2);
    connect(GetDlgItemAs<QPushButton>(IDC_ADD), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(GetDlgItemAs<QPushButton>(IDC_INSERT_AFTER), &QPushButton::clicked, this, [this] { OnInsertAfter(); });
    connect(GetDlgItemAs<QPushButton>(IDC_INSERT_BEFORE), &QPushButton::clicked, this, [this] { OnInsertBefore(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE), &QPushButton::clicked, this, [this] { OnDelete(); });
    // Two filters keep the handler to the user's own edits: row 0 holds the headers, and
    // m_bFilling is true while the code itself writes cells. Without the second, FillGrid would
    // lead to OnCellStored, which fills the grid again.
    connect(m_grid, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
        if (change != nullptr && change->nRow > 0 && !m_bFilling)
            OnCellStored(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
}

CRecipeSetupWizardProfileZonesDlg::~CRecipeSetupWizardProfileZonesDlg()
{
    if (m_chart != nullptr && m_profileZoneEditor)
        m_chart->DetachPlugin(m_profileZoneEditor.get());
}

void CRecipeSetupWizardProfileZonesDlg::ShowChart()
{
    if (m_chart == nullptr)
        m_chart = MakeZoneTemperatureChart(GetDlgItem(IDC_CHART_PLACE));
    // The old editor has to leave the chart before the new one is assigned below, because that
    // assignment destroys it.
    if (m_profileZoneEditor)
        m_chart->DetachPlugin(m_profileZoneEditor.get());
    // The oven along its length with its zone numbers and no axis labels,
    // the profile zones as named spans above it.
    const CUnitsFormatter* units = recipe_zone_pages::ZonePagesUnits();
    m_profileZoneEditor = std::make_unique<CGReflowOvenEditor>();
    m_profileZoneEditor->SetName("RecipeWizardLogicalOvenEditor");
    m_profileZoneEditor->SetUnitsFormatter(units);
    m_profileZoneEditor->SetXAxisMode(1, units != nullptr ? units->GetLengthUnit() : 0);
    m_profileZoneEditor->SetShowAxisLabels(0);
    m_profileZoneEditor->SetShowZoneNumbers(1);
    // Zone labels plain, not boxed in the middle of the chart.
    m_profileZoneEditor->SetPhysicalView(0);
    // A set temperature dragged on the chart goes to the recipe, as on the
    // zone temperatures page.
    m_profileZoneEditor->SetLimitMovedHandler(
        [this](const SZoneLimitMovedEvent& e) { OnTemperatureDragged(e.zoneIndex, e.upper != 0, e.limit); });
    m_chart->AttachPlugin(m_profileZoneEditor.get());
    // The chart is editable whatever the state of the recipe; the lock is applied in
    // OnTemperatureDragged, which stores nothing while the recipe is locked.
    m_profileZoneEditor->SetEditable(TRUE);
    m_profileZoneEditor->SetProcessFile(m_pProcessFile);
    RedrawChart();
}

void CRecipeSetupWizardProfileZonesDlg::OnTemperatureDragged(int zoneIndex, bool second, double displayValue)
{
    const COven* oven = m_pProcessFile != nullptr && m_pProcessFile->GetOven() != nullptr ? m_pProcessFile->GetOven()
                                                                                           : m_pOven;
    const CUnitsFormatter* formatter = recipe_zone_pages::ZonePagesUnits();
    if (m_pRecipe == nullptr || oven == nullptr || formatter == nullptr || IsLocked() ||
        !StoreDraggedZoneTemperature(*m_pRecipe, *oven, *formatter, zoneIndex, second, displayValue))
        return;
    RedrawChart();
}

void CRecipeSetupWizardProfileZonesDlg::RedrawChart()
{
    // On the first showing FillGrid gets here before ShowChart has made the chart, so having no
    // chart is a normal case.
    if (m_chart == nullptr)
        return;
    m_chart->RefreshAllPlugins();
}

CString CRecipeSetupWizardProfileZonesDlg::GetPageTitle()
{
    return LoadWizardString(recipe_zone_pages::IDS_PROFILE_ZONES_TITLE);
}

int CRecipeSetupWizardProfileZonesDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// Null for no recipe and for a recipe of another type; the grid then shows only the divider and
// the buttons are disabled.
CReflowRecipe* CRecipeSetupWizardProfileZonesDlg::Reflow() const
{
    return dynamic_cast<CReflowRecipe*>(m_pRecipe);
}

// A missing recipe counts as not locked, so callers also have to test the recipe or Reflow().
bool CRecipeSetupWizardProfileZonesDlg::IsLocked() const
{
    return m_pRecipe != nullptr && m_pRecipe->IsPasswordProtected() && !m_pRecipe->IsUnlocked();
}

BOOL CRecipeSetupWizardProfileZonesDlg::OnInitDialog()
{
    using namespace recipe_zone_pages;
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_ADD, LoadWizardString(IDS_PROFILE_ADD));
    SetDlgItemText(IDC_INSERT_AFTER, LoadWizardString(IDS_PROFILE_INSERT_AFTER));
    SetDlgItemText(IDC_INSERT_BEFORE, LoadWizardString(IDS_PROFILE_INSERT_BEFORE));
    SetDlgItemText(IDC_DELETE, LoadWizardString(IDS_PROFILE_DELETE));
    m_grid->Initialize();
    // Typed names and zones reach the recipe as they are stored.
    m_grid->EnableNotification(GXNB_STYLECHANGED, TRUE);
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    m_bFilling = true;
    m_grid->SetColCount(3);
    const std::pair<int, UINT> headers[] = {{0, IDS_ZONE_HEADER},
                                            {kProfileNameColumn, IDS_NAME_HEADER},
                                            {kProfileFirstColumn, IDS_FIRST_ZONE_HEADER},
                                            {kProfileLastColumn, IDS_LAST_ZONE_HEADER}};
    for (const auto& header : headers) {
        m_grid->SetValueRange(CGXRange(0, static_cast<ROWCOL>(header.first)), LoadWizardString(header.second));
        int width = GetResourceListWidth(header.first, IDS_PROFILE_WIDTHS, header.first == 0 ? 40 : 90);
        m_grid->SetColWidth(static_cast<ROWCOL>(header.first), static_cast<ROWCOL>(header.first), width);
    }
    m_bFilling = false;
    return FALSE;
}

void CRecipeSetupWizardProfileZonesDlg::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (!show)
        return;
    // Counted anew on each showing, because the oven may have changed, and before FillGrid, which
    // uses it as the highest zone number that can be typed. Without an oven it stays 0 and
    // UpdateButtons turns editing off.
    m_nInnerZones = 0;
    for (int i = 0; m_pOven != nullptr && i < m_pOven->GetZoneCount(); ++i)
        if (const CZone* zone = m_pOven->GetZone(i); zone != nullptr && zone->IsInsideOven())
            ++m_nInnerZones;
    FillGrid();
    ShowChart();
    GetDlgItem(IDC_NOTE)->setVisible(IsLocked());
    UpdateButtons();
}

// Turns a grid row into an index in the recipe's list, or -1 for the header and the divider. With
// the divider in row 3, rows 1 and 2 give 0 and 1, and row 4 gives 2. It depends on m_nDividerRow
// from the latest FillGrid and does not check the end of the list.
int CRecipeSetupWizardProfileZonesDlg::ListIndexOfRow(int row) const
{
    if (row <= 0 || row == m_nDividerRow)
        return -1;
    return row < m_nDividerRow ? row - 1 : row - 2;
}

// Rebuilds the whole grid from the recipe, one row for each profile zone plus the divider, and
// sets m_nDividerRow, by which the other methods turn rows into list indexes. Any change to the
// list must be followed by this call before rows are used again.
void CRecipeSetupWizardProfileZonesDlg::FillGrid()
{
    using namespace recipe_zone_pages;
    const CReflowRecipe* reflow = Reflow();
    m_bFilling = true;
    m_grid->SetRowCount(0);
    const int count = reflow != nullptr ? reflow->GetProfileZoneCount() : 0;
    m_grid->SetRowCount(static_cast<ROWCOL>(count + 1));
    // The divider goes before the first zone outside the profile.
    m_nDividerRow = count + 1;
    // Zones with flag 1 are expected ahead of those with flag 0, an order the add and insert
    // methods keep, so finding the first 0 is enough. Flags 1, 1, 0 put the divider in row 3 and
    // the last zone in row 4. With no 0 the divider is the last row.
    for (int i = 0; i < count; ++i)
        if (reflow->GetProfileZone(i)->GetZoneFlag() == 0) {
            m_nDividerRow = i + 1;
            break;
        }
    // At least 1, so that the typing range is never empty: with no inner zone it is 1 to 1, not 1
    // to 0.
    const long inner = std::max(m_nInnerZones, 1);
    for (int i = 0; i < count; ++i) {
        const CProfileZone* zone = reflow->GetProfileZone(i);
        // The reverse of ListIndexOfRow: zones below the divider move down one row. With the
        // divider in row 3, index 1 goes to row 2 and index 2 to row 4.
        const DWORD row = static_cast<DWORD>(i + 1 < m_nDividerRow ? i + 1 : i + 2);
        m_grid->SetCellValue(row, 0, i + 1);
        m_grid->SetValueRange(CGXRange(row, kProfileNameColumn), zone->GetName());
        for (int col : {kProfileFirstColumn, kProfileLastColumn}) {
            m_grid->MakeCellANumberEdit(row, static_cast<DWORD>(col), GX_NUMBER_RANGE_CHECK, GX_NUMBER_LONG);
            m_grid->SetCellValue(row, static_cast<DWORD>(col),
                                 static_cast<long>(col == kProfileFirstColumn ? zone->GetFirstZone()
                                                                              : zone->GetLastZone()),
                                 1L, inner);
        }
    }
    const ROWCOL divider = static_cast<ROWCOL>(m_nDividerRow);
    m_grid->SetValueRange(CGXRange(divider, 0), LoadWizardString(IDS_DIVIDER_LABEL));
    m_grid->SetCoveredCellsRowCol(divider, kProfileNameColumn, divider, kProfileLastColumn);
    m_grid->SetValueRange(CGXRange(divider, kProfileNameColumn), LoadWizardString(IDS_DIVIDER_TEXT));
    m_grid->SetStyleRange(CGXRange(divider, kProfileNameColumn, divider, kProfileLastColumn),
                          CGXStyle().SetInterior(kProfileDividerColour).SetEnabled(FALSE));
    m_bFilling = false;
    RedrawChart();
}

void CRecipeSetupWizardProfileZonesDlg::UpdateButtons()
{
    const CReflowRecipe* reflow = Reflow();
    const bool editable = reflow != nullptr && !IsLocked() && m_nInnerZones > 0;
    for (int id : {static_cast<int>(IDC_ADD), static_cast<int>(IDC_INSERT_AFTER),
                   static_cast<int>(IDC_INSERT_BEFORE)})
        EnableDlgItem(id, editable ? TRUE : FALSE);
    // editable has to be tested first, as it is false for a null reflow.
    EnableDlgItem(IDC_DELETE, editable && reflow->GetProfileZoneCount() > 0 ? TRUE : FALSE);
    m_grid->setEnabled(editable);
}

// With no current cell, or with the header, the divider stands in, so an insert works next to it
// and a delete does nothing.
int CRecipeSetupWizardProfileZonesDlg::CurrentRow() const
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    return m_grid->GetCurrentCell(row, col) && row >= 1 ? static_cast<int>(row) : m_nDividerRow;
}

bool CRecipeSetupWizardProfileZonesDlg::RefuseMoreRows()
{
    // The row count includes the divider, so at kMostRows rows there are kMostRows - 1 zones and
    // one more still fits.
    if (static_cast<int>(m_grid->GetRowCount()) <= kMostRows)
        return false;
    ShowMessageBox(IDS_TOO_MANY_ZONES, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
    return true;
}

void CRecipeSetupWizardProfileZonesDlg::OnAdd()
{
    CReflowRecipe* reflow = Reflow();
    if (reflow == nullptr || IsLocked() || RefuseMoreRows())
        return;
    // A new zone has no name, covers oven zone 1 alone and, with flag 0, goes below the divider.
    // Adding two and leaving both as they are makes equal spans, which DoDataExchange refuses.
    const CProfileZone zone(CString(), 1, 1, 0);
    reflow->AddProfileZone(&zone);
    FillGrid();
    m_grid->SetCurrentCell(m_grid->GetRowCount(), recipe_zone_pages::kProfileNameColumn);
    UpdateButtons();
}

void CRecipeSetupWizardProfileZonesDlg::OnInsertAfter()
{
    CReflowRecipe* reflow = Reflow();
    if (reflow == nullptr || IsLocked() || RefuseMoreRows())
        return;
    const int row = CurrentRow();
    int index = ListIndexOfRow(row);
    // On the divider the new zone goes right below it, that is after the last zone above. For a
    // divider in row 3 this is index 1; for a divider in row 1 it is -1, and the zone goes to the
    // front of the list.
    if (row == m_nDividerRow)
        index = m_nDividerRow - 2;
    // The flag follows the side on which the new row lands: 1 above the divider, 0 below it. On
    // the divider itself this method gives 0 and OnInsertBefore gives 1.
    const CProfileZone zone(CString(), 1, 1, row < m_nDividerRow ? 1 : 0);
    if (reflow->GetProfileZoneCount() == 0)
        reflow->AddProfileZone(&zone);
    else if (index < 0)
        reflow->InsertProfileZoneAt(0, &zone);
    else
        reflow->InsertProfileZoneAfter(index, &zone);
    FillGrid();
    m_grid->SetCurrentCell(static_cast<ROWCOL>(std::min(row + 1, static_cast<int>(m_grid->GetRowCount()))),
                           recipe_zone_pages::kProfileNameColumn);
    UpdateButtons();
}

void CRecipeSetupWizardProfileZonesDlg::OnInsertBefore()
{
    CReflowRecipe* reflow = Reflow();
    if (reflow == nullptr || IsLocked() || RefuseMoreRows())
        return;
    const int row = CurrentRow();
    // On the divider the zone becomes the last one above it. With the divider in row 3 it goes in
    // after index 1 with flag 1, takes row 3, and the divider moves to row 4.
    const CProfileZone zone(CString(), 1, 1, row <= m_nDividerRow ? 1 : 0);
    const int index = ListIndexOfRow(row);
    if (row == m_nDividerRow) {
        // After the last zone of the profile.
        if (m_nDividerRow - 2 >= 0)
            reflow->InsertProfileZoneAfter(m_nDividerRow - 2, &zone);
        else if (reflow->GetProfileZoneCount() > 0)
            reflow->InsertProfileZoneAt(0, &zone);
        else
            reflow->AddProfileZone(&zone);
    } else if (index >= 0) {
        reflow->InsertProfileZoneAt(index, &zone);
    }
    FillGrid();
    // The new zone has taken over the row that was current, so the same row number now selects it.
    m_grid->SetCurrentCell(static_cast<ROWCOL>(row), recipe_zone_pages::kProfileNameColumn);
    UpdateButtons();
}

void CRecipeSetupWizardProfileZonesDlg::OnDelete()
{
    CReflowRecipe* reflow = Reflow();
    if (reflow == nullptr || IsLocked())
        return;
    const int row = CurrentRow();
    const int index = ListIndexOfRow(row);
    if (index < 0)
        return;
    reflow->RemoveProfileZone(index);
    FillGrid();
    // The cursor stays in its row where it can, but not past the end and not on the divider. With
    // two zones above the divider and one below, deleting row 2 brings the divider to row 2 and
    // the cursor goes to row 1. When no zone is left the divider is the only row, and the cursor
    // stays there.
    int current = std::min(row, static_cast<int>(m_grid->GetRowCount()));
    if (current == m_nDividerRow && current > 1)
        --current;
    m_grid->SetCurrentCell(static_cast<ROWCOL>(current), recipe_zone_pages::kProfileNameColumn);
    UpdateButtons();
}

void CRecipeSetupWizardProfileZonesDlg::OnCellStored(int row, int column)
{
    using namespace recipe_zone_pages;
    CReflowRecipe* reflow = Reflow();
    const int index = ListIndexOfRow(row);
    if (reflow == nullptr || index < 0 || index >= reflow->GetProfileZoneCount())
        return;
    CProfileZone zone(*reflow->GetProfileZone(index));
    const DWORD cellRow = static_cast<DWORD>(row);
    int error = 0;
    if (column == kProfileNameColumn) {
        zone.SetName(m_grid->GetCellCStringValue(cellRow, kProfileNameColumn));
    } else if (column == kProfileFirstColumn) {
        zone.SetFirstZone(static_cast<int>(m_grid->GetCellDoubleValue(cellRow, kProfileFirstColumn, error)));
        // A span must not run backwards, so the other end follows the typed one: zones 2 to 4 with
        // 6 typed as the first become 6 to 6, and with 1 typed as the last they become 1 to 1.
        zone.SetLastZone(std::max(zone.GetLastZone(), zone.GetFirstZone()));
    } else if (column == kProfileLastColumn) {
        zone.SetLastZone(static_cast<int>(m_grid->GetCellDoubleValue(cellRow, kProfileLastColumn, error)));
        zone.SetFirstZone(std::min(zone.GetFirstZone(), zone.GetLastZone()));
    } else {
        return;
    }
    reflow->SetProfileZone(index, &zone);
    // The whole grid is filled again because the other end of the span may have been moved too.
    FillGrid();
}

void CRecipeSetupWizardProfileZonesDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    const CReflowRecipe* reflow = Reflow();
    if (!pDX->m_bSaveAndValidate || reflow == nullptr)
        return;
    DDV_Grid(pDX, m_grid);
    // Two zones over the same oven zones are one zone.
    for (int i = 0; i < reflow->GetProfileZoneCount(); ++i)
        for (int j = i + 1; j < reflow->GetProfileZoneCount(); ++j) {
            const CProfileZone* a = reflow->GetProfileZone(i);
            const CProfileZone* b = reflow->GetProfileZone(j);
            // Only the same first and last zone make a duplicate, whatever the names and the side
            // of the divider: 1 to 3 twice is refused, while 1 to 3 beside 2 to 4 passes. The
            // first pair found ends the search.
            if (a->GetFirstZone() == b->GetFirstZone() && a->GetLastZone() == b->GetLastZone()) {
                ShowMessageBox(IDS_DUPLICATE_ZONES, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
                pDX->PrepareCtrl(IDC_GRID);
                pDX->Fail();
                return;
            }
        }
}
