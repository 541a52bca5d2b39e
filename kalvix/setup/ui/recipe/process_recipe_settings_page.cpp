/*
 * Edits a recipe's name, speeds, zone temperatures and oven start, either within a process set-up
 * or alone with its own load, save and password buttons. The constructor builds the controls,
 * OnInitDialog captions them and hides what the installation has no use for, and OnSetActive fits
 * the recipe to the oven and refills the page on each activation. Most fields reach the recipe in
 * DoDataExchange when saving, while a temperature dragged in the chart is stored at once.
 * m_bEditable gates both ways, and the baseline recipe given to the sheet serves to find unsaved
 * changes.
 */
#include "kalvix/setup/ui/recipe/process_recipe_settings_page.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "platform/ui/qt_convert.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/line_speeds_dlg.h"
#include "kalvix/setup/ui/line_speeds_grid.h"
#include "kalvix/setup/ui/oven_setup_grid.h"
#include "kalvix/setup/ui/process_axis_zoom_dlg.h"
#include "kalvix/setup/ui/recipe/kiln_push_grid.h"
#include "kalvix/setup/ui/recipe/oven_start_controls.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/recipe/recipe_zone_pages.h"
#include "kalvix/setup/ui/sheet_page_heading.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace process_recipe_settings_page {

constexpr int kRecipeNameLength = 60;
constexpr int kRecipeCommentsLength = 500;
constexpr int kRecipeTimedType = 8;
constexpr double kRecipeMinutesPerMs = 1.0 / 60000.0;
constexpr int kRecipeFamilyLength = 60;
// Upper end of the percentage field, whose lower end is 0.
constexpr int kLargestReflowValue = 100;
// Both length limits are in millimetres whatever unit the user sees, because DoDataExchange checks
// the length after it has been converted back.
constexpr double kShortestReflowMm = 50.0;
constexpr double kLongestReflowMm = 2000.0;
constexpr UINT IDS_PROCESS_TIME_LABEL = 259;
constexpr UINT IDS_CAR_MINUTES_LABEL = 524;
constexpr UINT IDS_SPEED_LABEL = 383;
constexpr UINT IDS_REFLOW_LENGTH_LABEL = 384;
constexpr UINT IDS_PER_ZONE = 528;
constexpr UINT IDS_PER_CAR_RANGE = 526;
constexpr UINT IDS_CUSTOM_ZOOM = 41510;
constexpr UINT IDS_ZOOM_BUTTON = 41511;
constexpr UINT IDS_RECIPE_FILTER = 371;
constexpr UINT IDS_RECIPE_EXTENSION = 369;
constexpr UINT IDS_FAMILY_LABEL = 42987;
constexpr UINT IDS_LOAD = 42988;
constexpr UINT IDS_SAVE_AS = 42989;
constexpr UINT IDS_SAVE = 42990;
constexpr UINT IDS_PASSWORD = 42991;
constexpr UINT IDS_RECIPE_LOCK = 42992;
constexpr UINT IDS_LINE_SPEEDS = 42993;
constexpr UINT IDS_DETAILS_HEADING = 2119;
constexpr UINT IDS_ZONES_HEADING = 2125;
constexpr UINT IDS_START_HEADING = 2122;
constexpr UINT IDS_START_CAPTION = 2128;
constexpr UINT IDS_TWO_TEMPERATURES = 2131;
constexpr UINT IDS_ONE_TEMPERATURE = 2854;
constexpr UINT IDS_NAME_LABEL = 42821;
constexpr UINT IDS_COMMENTS_LABEL = 42822;
constexpr int kRecipePasswordPrompt = 2;
// This oven type is exempt from the lock that AreSpeedsLocked puts on timed ovens.
constexpr int kSpeedsUnlockedTimedOven = 2;
constexpr int kKilnOvenType = 4;

// With byIndustry the id is first exchanged for the installation's own wording, and otherwise it
// is loaded as it stands.
CString PageText(UINT id, bool byIndustry = false)
{
    const int shown = byIndustry ? GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)
                                 : static_cast<int>(id);
    return CString(LoadStringText(static_cast<std::uint32_t>(shown)).c_str());
}

// The unit is put in by plain replacement and not by printf formatting, so other percent signs in
// the text stay as they are. A text such as "Speed (%s)" with the unit "cm/min" becomes "Speed
// (cm/min)".
CString PageTextWithUnit(UINT id, const std::string& unit)
{
    CString text = PageText(id);
    text.Replace("%s", unit.c_str());
    return text;
}

} // namespace process_recipe_settings_page

// The page's tab caption.
constexpr UINT kRecipeSettingsPageCaption = 38624;

// Labels and most buttons are made without text here, and OnInitDialog and OnSetActive caption
// them. AddControl gives each control the id by which GetDlgItem finds it, so a control must be
// added before it is looked up or connected by id further down.
CPPageProcessRecipeSettingsDlg::CPPageProcessRecipeSettingsDlg(CPSheetProcess* sheet)
    : CPropertyPage(IDD, kRecipeSettingsPageCaption), m_pSheet(sheet)
{
    using namespace process_recipe_settings_page;
    auto* layout = new QGridLayout(this);
    auto* name = new QLineEdit;
    // The same constant is checked again by DDV_MaxChars in DoDataExchange, so the two limits
    // cannot drift apart.
    name->setMaxLength(kRecipeNameLength);
    auto addHeading = [this, layout](int row, int labelId, int lineId) {
        AddSheetPageHeading(this, layout, row, labelId, lineId);
    };
    addHeading(0, IDC_DETAILS_HEADING, IDC_DETAILS_LINE);
    layout->addWidget(AddControl(new QLabel, IDC_NAME_LABEL), 1, 0);
    layout->addWidget(AddControl(name, IDC_NAME), 1, 1, 1, 3);
    layout->addWidget(AddControl(new QLabel, IDC_FAMILY_LABEL), 2, 0);
    auto* family = new QLineEdit;
    family->setMaxLength(kRecipeFamilyLength);
    layout->addWidget(AddControl(family, IDC_FAMILY), 2, 1, 1, 3);
    auto* comments = new QLineEdit;
    comments->setMaxLength(kRecipeCommentsLength);
    layout->addWidget(AddControl(new QLabel, IDC_COMMENTS_LABEL), 3, 0);
    layout->addWidget(AddControl(comments, IDC_COMMENTS), 3, 1, 1, 3);
    layout->addWidget(AddControl(new QLabel, IDC_SPEED_UNIT), 4, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_SPEED), 4, 1);
    layout->addWidget(AddControl(new QCheckBox, IDC_VARYING_SPEEDS), 4, 2);
    layout->addWidget(AddControl(new QPushButton, IDC_LINE_SPEEDS), 4, 3);
    // The zone speeds and the push schedule share one row, and OnVaryingSpeedToggle shows at most
    // one of the two.
    m_zoneSpeeds = new CLinespeedsGrid;
    auto* speedGrids = new QHBoxLayout;
    speedGrids->addWidget(AddControl(m_zoneSpeeds, IDC_ZONE_SPEEDS), 1);
    m_pushGrid = new CKilnPushGrid;
    speedGrids->addWidget(AddControl(m_pushGrid, IDC_PUSH_GRID), 1);
    for (int id : {IDC_ADD_PUSH_ROW, IDC_DELETE_PUSH_ROW})
        speedGrids->addWidget(AddControl(new QPushButton(id == IDC_ADD_PUSH_ROW ? QStringLiteral("+") : QStringLiteral("-")), id));
    layout->addLayout(speedGrids, 5, 0, 1, 4);
    layout->addWidget(AddControl(new QLabel, IDC_REFLOW_VALUE_LABEL), 6, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_REFLOW_VALUE), 6, 1);
    layout->addWidget(AddControl(new QLabel, IDC_REFLOW_LENGTH_LABEL), 6, 2);
    layout->addWidget(AddControl(new QLineEdit, IDC_REFLOW_LENGTH), 6, 3);
    addHeading(7, IDC_ZONES_HEADING, IDC_ZONES_LINE);
    m_grid = new COvenSetupGrid;
    m_grid->setMinimumSize(360, 140);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 8, 0, 1, 4);
    layout->addWidget(AddControl(new QLabel, IDC_ZONES_CAPTION), 9, 0, 1, 4);
    // Only an empty place at first: CreateZoneEditor puts the chart into it when the page is first
    // activated with a recipe and an oven.
    auto* chart = new QWidget;
    chart->setMinimumSize(360, 140);
    layout->addWidget(AddControl(chart, IDC_CHART), 10, 0, 1, 4);
    // How a recorded run finds the product's entry into the oven.
    auto* startMode = new QComboBox;
    auto* startKind = new QComboBox;
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(AddControl(startMode, IDC_START_MODE));
    startRow->addWidget(AddControl(new QLabel, COvenStartControls::IDC_VALUE_CAPTION));
    startRow->addWidget(AddControl(startKind, IDC_START_KIND));
    startRow->addWidget(AddControl(new QLabel, COvenStartControls::IDC_VALUE_NOTE));
    startRow->addWidget(AddControl(new QLineEdit, IDC_START_VALUE));
    startRow->addWidget(AddControl(new QLabel, COvenStartControls::IDC_VALUE_UNIT));
    startRow->addStretch(1);
    addHeading(15, IDC_START_HEADING, IDC_START_LINE);
    layout->addLayout(startRow, 16, 0, 1, 4);
    // Made after the start row's controls were added, as it works on the two combo boxes and on
    // the caption, note and unit labels of that row.
    m_start = std::make_unique<COvenStartControls>(this, startMode, startKind, IsReflowLine());
    m_start->SetTriggerShownAsNone(true);
    // The check reads m_bEditable each time it is called, so a later change of the page's state
    // needs no further notice to the start controls.
    m_start->SetEditableCheck([this] { return m_bEditable; });
    // Qt emits activated only for a choice made by the user, so selecting an entry from code does
    // not mark the sheet as modified.
    connect(startMode, qOverload<int>(&QComboBox::activated), this, [this](int) {
        m_start->OnModeChanged();
        if (m_pSheet)
            m_pSheet->SetModified(1);
    });
    connect(startKind, qOverload<int>(&QComboBox::activated), this, [this](int) {
        m_start->OnKindChanged();
        if (m_pSheet)
            m_pSheet->SetModified(1);
    });
    connect(GetDlgItemAs<QLineEdit>(IDC_START_VALUE), &QLineEdit::textEdited, this, [this] {
        if (m_pSheet)
            m_pSheet->SetModified(1);
    });
    // Grid rows 11 to 14 are filled after rows 15 and 16. The row numbers decide the places on the
    // page, not the order of these calls.
    layout->addWidget(AddControl(new QCheckBox, IDC_CUSTOM_ZOOM), 11, 0, 1, 2);
    layout->addWidget(AddControl(new QPushButton, IDC_ZOOM), 11, 2);
    layout->addWidget(AddControl(new QLabel, IDC_NOT_EDITABLE), 12, 0, 1, 4);
    int column = 0;
    for (int id : {IDC_LOAD, IDC_SAVE_AS, IDC_SAVE, IDC_PASSWORD})
        layout->addWidget(AddControl(new QPushButton, id), 13, column++);
    layout->addWidget(AddControl(new QLabel, IDC_LOCK), 14, 0, 1, 4);
    // textEdited stays silent when code sets the text, so UpdateData(FALSE) can fill these fields
    // without marking the sheet as modified.
    for (int id : {IDC_NAME, IDC_FAMILY, IDC_COMMENTS, IDC_SPEED, IDC_REFLOW_VALUE, IDC_REFLOW_LENGTH})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textEdited, this, [this] {
            if (m_pSheet)
                m_pSheet->SetModified(1);
        });
    // A typed temperature may lie beyond the chart's present range, so the axis is fitted again
    // before the change is reported.
    m_grid->SetTemperatureChangedHandler([this] {
        UpdateZoneEditorAxis();
        if (m_pSheet)
            m_pSheet->SetModified(1);
    });
    // Pairs each button with its handler. A new button needs a row here, and its id must already
    // have been given to AddControl.
    const struct
    {
        int id;
        void (CPPageProcessRecipeSettingsDlg::*handler)();
    } buttons[] = {
        {IDC_LINE_SPEEDS, &CPPageProcessRecipeSettingsDlg::OnLineSpeeds},
        {IDC_ADD_PUSH_ROW, &CPPageProcessRecipeSettingsDlg::OnAddPushRow},
        {IDC_DELETE_PUSH_ROW, &CPPageProcessRecipeSettingsDlg::OnDeletePushRow},
        {IDC_ZOOM, &CPPageProcessRecipeSettingsDlg::OnAxisZoom},
        {IDC_LOAD, &CPPageProcessRecipeSettingsDlg::OnLoadRecipe},
        {IDC_SAVE_AS, &CPPageProcessRecipeSettingsDlg::OnSaveRecipeAs},
        {IDC_SAVE, &CPPageProcessRecipeSettingsDlg::OnSaveRecipe},
        {IDC_PASSWORD, &CPPageProcessRecipeSettingsDlg::OnRecipePassword},
    };
    for (const auto& button : buttons)
        connect(GetDlgItemAs<QPushButton>(button.id), &QPushButton::clicked, this, button.handler);
    // clicked is not emitted by setChecked, so the tick set in OnSetActive does not come through
    // here. There SetEditable brings the dependent controls into line instead.
    connect(GetDlgItemAs<QCheckBox>(IDC_VARYING_SPEEDS), &QCheckBox::clicked, this, [this] {
        OnVaryingSpeedToggle();
        if (m_pSheet)
            m_pSheet->SetModified(1);
    });
    connect(GetDlgItemAs<QCheckBox>(IDC_CUSTOM_ZOOM), &QCheckBox::clicked, this, [this] {
        OnAxisZoomToggle();
        if (m_pSheet)
            m_pSheet->SetModified(1);
    });
    connect(m_pushGrid, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE*, LRESULT*) {
        if (m_pSheet)
            m_pSheet->SetModified(1);
    });
    // Made once and kept by the page, since OnRecipePassword uses the same dialogs each time.
    m_passwords = PasswordDialogs(kRecipePasswordPrompt, this);
}

// The editor is still attached to the chart as a plugin and is destroyed with the page's members
// after this body, so it is detached while both still exist.
CPPageProcessRecipeSettingsDlg::~CPPageProcessRecipeSettingsDlg()
{
    if (m_chart && m_editor)
        m_chart->DetachPlugin(m_editor.get());
}

// The recipe is looked up through the process file on each call and no pointer to it is kept. The
// result is null without a sheet or file, which callers have to test.
CRecipe* CPPageProcessRecipeSettingsDlg::Recipe() const
{
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    return file ? file->GetRecipe() : nullptr;
}

// Without application services or options the answer is false, and the page then takes the layout
// of the other product families.
bool CPPageProcessRecipeSettingsDlg::IsReflowLine() const
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    return options != nullptr && options->GetProductFamily() == kFamilyReflow;
}

bool CPPageProcessRecipeSettingsDlg::IsRecipeAlone() const
{
    return m_pSheet != nullptr && m_pSheet->GetEditMode() == CPSheetProcess::kModeRecipe;
}

// No oven counts as no inside zones, which AreSpeedsLocked in turn treats as locked.
int CPPageProcessRecipeSettingsDlg::InsideZoneCount() const
{
    const CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    const COven* oven = file ? file->GetOven() : nullptr;
    return oven != nullptr ? oven->GetZoneCount(0, 1) : 0;
}

// Tells whether the oven rules out conveyor speeds, apart from any password lock, which is
// m_bEditable's matter. Speeds are locked without an oven, without inside zones and in a timed
// oven. The exempt type is tested first and so stays unlocked whatever IsTimedOvenType says of it.
bool CPPageProcessRecipeSettingsDlg::AreSpeedsLocked() const
{
    const CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    const COven* oven = file ? file->GetOven() : nullptr;
    if (oven == nullptr || InsideZoneCount() == 0)
        return true;
    const int type = oven->GetOvenTypeCode();
    return type != process_recipe_settings_page::kSpeedsUnlockedTimedOven && IsTimedOvenType(type);
}

// Does the work that does not depend on the recipe: texts, fonts, grids and the controls the
// installation never shows. What depends on the recipe is left to OnSetActive, which runs again on
// later activations.
BOOL CPPageProcessRecipeSettingsDlg::OnInitDialog()
{
    using namespace process_recipe_settings_page;
    CPropertyPage::OnInitDialog();
    const IAppServices* app = GetAppServices();
    // May stay null, so the code below and the later handlers test it before they call it.
    m_formatter = app ? app->GetUnitsFormatter() : nullptr;
    m_grid->Initialize();
    m_grid->SetUnitsFormatter(m_formatter);
    m_grid->SetNamesEditable(false);
    m_grid->SetFlaggedZonesLocked(true);
    // The reflow line marks its heated zones, but not on a recipe alone
    // (its oven is only a stand-in).
    m_grid->SetHeatedZoneMarkers(IsReflowLine() && !IsRecipeAlone());
    const bool twoTemperatures = COvenSetupGrid::ZonesHaveTwoTemperatures(app ? app->GetGlobalOptions() : nullptr);
    m_grid->SetSingleTemperature(!twoTemperatures);
    // How the zones' temperatures are set, in the installation's wording.
    SetDlgItemString(this, IDC_ZONES_CAPTION,
                     process_recipe_settings_page::PageText(twoTemperatures ? process_recipe_settings_page::IDS_TWO_TEMPERATURES
                                                                            : process_recipe_settings_page::IDS_ONE_TEMPERATURE,
                                                            true));
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    m_grid->Setup();
    m_grid->EnableAllNotifications(TRUE);
    SetDlgItemString(this, IDC_NOT_EDITABLE, CString(LoadStringText(IDS_NOT_EDITABLE).c_str()));
    SetDlgItemString(this, IDC_DETAILS_HEADING, PageText(IDS_DETAILS_HEADING, true));
    SetDlgItemString(this, IDC_ZONES_HEADING, PageText(IDS_ZONES_HEADING, true));
    SetDlgItemString(this, IDC_START_HEADING, PageText(IDS_START_HEADING, true));
    SetDlgItemString(this, COvenStartControls::IDC_VALUE_CAPTION, PageText(IDS_START_CAPTION, true));
    SetDlgItemString(this, IDC_NAME_LABEL, PageText(IDS_NAME_LABEL));
    SetDlgItemString(this, IDC_COMMENTS_LABEL, PageText(IDS_COMMENTS_LABEL));
    // A buddy lets a label's mnemonic key move the focus to the field beside it.
    for (auto [label, field] : {std::pair{IDC_NAME_LABEL, IDC_NAME}, std::pair{IDC_COMMENTS_LABEL, IDC_COMMENTS},
                                std::pair{IDC_FAMILY_LABEL, IDC_FAMILY}})
        GetDlgItemAs<QLabel>(label)->setBuddy(GetDlgItem(field));
    SetDlgItemString(this, IDC_FAMILY_LABEL, PageText(IDS_FAMILY_LABEL));
    SetDlgItemString(this, IDC_LINE_SPEEDS, PageText(IDS_LINE_SPEEDS));
    SetDlgItemString(this, IDC_CUSTOM_ZOOM, PageText(IDS_CUSTOM_ZOOM));
    SetDlgItemString(this, IDC_ZOOM, PageText(IDS_ZOOM_BUTTON));
    SetDlgItemString(this, IDC_LOAD, PageText(IDS_LOAD));
    SetDlgItemString(this, IDC_SAVE_AS, PageText(IDS_SAVE_AS));
    SetDlgItemString(this, IDC_SAVE, PageText(IDS_SAVE));
    SetDlgItemString(this, IDC_PASSWORD, PageText(IDS_PASSWORD));
    SetDlgItemString(this, IDC_LOCK, PageText(IDS_RECIPE_LOCK));
    // The reflow value is a percentage, which DoDataExchange holds between 0 and 100.
    SetDlgItemString(this, IDC_REFLOW_VALUE_LABEL, CString("%"));
    m_start->FillModes();
    m_zoneSpeeds->SetUnitsFormatter(m_formatter);
    const bool reflow = IsReflowLine();
    if (reflow) {
        // The reflow line sets its zone speeds in the line speeds dialog.
        m_zoneSpeeds->hide();
        // The caption names the user's length unit, so without a formatter it stays blank.
        if (m_formatter)
            SetDlgItemString(this, IDC_REFLOW_LENGTH_LABEL,
                             PageTextWithUnit(IDS_REFLOW_LENGTH_LABEL, m_formatter->GetLengthUnitText()));
    } else {
        // The controls are hidden and not removed, because SetEditable and DoDataExchange still
        // address some of them by id on every line.
        for (int id : {IDC_REFLOW_LENGTH_LABEL, IDC_REFLOW_LENGTH, IDC_REFLOW_VALUE_LABEL, IDC_REFLOW_VALUE, IDC_FAMILY,
                       IDC_FAMILY_LABEL, IDC_LINE_SPEEDS})
            GetDlgItem(id)->hide();
        m_zoneSpeeds->Initialize();
        ApplyOptionsGridFont(m_zoneSpeeds, IDS_GRID_FACE_NAME, TRUE);
    }
    // Only the kiln line pushes its cars by a schedule.
    const IAppServices* services = GetAppServices();
    const CGlobalOptions* installation = services ? services->GetGlobalOptions() : nullptr;
    // On other lines the push grid is never set up and stays hidden. IsPushScheduleShown asks for
    // the same product family, and code that fills, shows or reads the grid goes by that test
    // first.
    if (installation != nullptr && installation->GetProductFamily() == kFamilyKiln)
        m_pushGrid->Setup();
    m_pushGrid->hide();
    for (int id : {IDC_ADD_PUSH_ROW, IDC_DELETE_PUSH_ROW})
        GetDlgItem(id)->hide();
    // Only a recipe edited by itself is loaded, saved and locked here.
    const bool alone = IsRecipeAlone();
    // The "save as" button is left out on purpose of this list: it stays available within a
    // process set-up, where a recipe can be written to a file of its own.
    for (int id : {IDC_LOAD, IDC_SAVE, IDC_PASSWORD, IDC_LOCK})
        GetDlgItem(id)->setVisible(alone);
    if (alone && m_pSheet)
        m_pSheet->PresentStandalone();
    return TRUE;
}

// Refills the whole page from the recipe, and is also called directly by OnLoadRecipe after the
// recipe's content was replaced. The order matters: fit the recipe, settle the editable state,
// build the chart editor and grid, set the tick, fill the fields, and only then enable or hide
// controls.
BOOL CPPageProcessRecipeSettingsDlg::OnSetActive()
{
    const BOOL active = CPropertyPage::OnSetActive();
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    CRecipe* recipe = Recipe();
    if (file == nullptr || recipe == nullptr || file->GetOven() == nullptr)
        return active;
    // Fitting comes before anything is filled, because the grid, the chart and the speeds below
    // all go by the zones of the recipe and oven.
    if (!recipe->IsCompatibleWithOven(file->GetOven(), 1))
        recipe->AdaptToOven(*file->GetOven());
    bool editable = !file->IsPasswordProtected() || file->IsUnlocked();

    // The recipe's own password locks the page only when the recipe is edited alone. In a process
    // set-up the file's password and the sheet's read-only state decide, so a locked recipe inside
    // an unlocked, writable set-up can still be edited here.
    if (m_pSheet->GetEditMode() == CPSheetProcess::kModeRecipe && recipe->IsPasswordProtected() &&
        !recipe->IsUnlocked())
        editable = false;
    if (!IsRecipeAlone() && m_pSheet->IsReadOnly()) {
        EnableDlgItem(this, IDC_PASSWORD, FALSE);
        editable = false;
    }
    // Needed before CreateZoneEditor, which hands this state to the new editor. SetEditable sets
    // it again at the end.
    m_bEditable = editable;
    CreateZoneEditor();
    FillZoneGrid();
    {
        using namespace process_recipe_settings_page;
        const int type = recipe->GetRecipeType();
        if (m_formatter) {
            // One edit field serves three quantities: a process time, a push time or a conveyor
            // speed. The caption chosen here must match the branch DoDataExchange takes for the
            // same recipe type.
            if (type == kRecipeTimedType)
                SetDlgItemString(this, IDC_SPEED_UNIT,
                                 PageTextWithUnit(IDS_PROCESS_TIME_LABEL, TimeUnitLabel(*m_formatter)));
            else if (type == kKilnRecipeType)
                SetDlgItemString(this, IDC_SPEED_UNIT,
                                 PageTextWithUnit(IDS_CAR_MINUTES_LABEL, m_formatter->GetTimeUnitName(true, 1, false)));
            else
                SetDlgItemString(this, IDC_SPEED_UNIT,
                                 PageTextWithUnit(IDS_SPEED_LABEL, m_formatter->GetSpeedUnitText()));
        }
        // A kiln recipe's varying speeds are its push times per range of cars.
        SetDlgItemString(this, IDC_VARYING_SPEEDS, PageText(type == kKilnRecipeType ? IDS_PER_CAR_RANGE : IDS_PER_ZONE));
        // A speed per zone: only where the oven has zones inside it.
        const CLineSpeed& speeds = recipe->GetLineSpeed();
        // Mode 1 stands for varying speeds. The tick has to be right before SetEditable runs,
        // since OnVaryingSpeedToggle reads it to choose between the single field and the grids.
        GetDlgItemAs<QCheckBox>(IDC_VARYING_SPEEDS)
            ->setChecked(speeds.GetMode() == 1 && recipe->GetOvenSettings().GetZoneCount() > 0);
        // The zone speeds grid serves conveyor recipes outside the reflow line. A timed recipe has
        // no speeds, and a kiln recipe uses the push schedule instead.
        if (!IsReflowLine() && type != kRecipeTimedType && type != kKilnRecipeType)
            m_zoneSpeeds->Fill(file->GetOven(), &speeds, 3, false);
        if (type == kKilnRecipeType && IsPushScheduleShown())
            m_pushGrid->Fill(dynamic_cast<const CKilnRecipe*>(recipe), InsideZoneCount());
    }
    // The start controls need the recipe before UpdateData below, which reaches their
    // ShowStartValue through DoDataExchange.
    m_start->SetRecipe(recipe);
    m_start->Show();
    UpdateData(FALSE);
    // Comes after UpdateData because it reads both check boxes, and the custom zoom tick has only
    // just been set by DoDataExchange.
    SetEditable(editable);
    // A recipe edited by itself closes through the save question: the sheet
    // keeps the recipe as it was first shown (fitted to its oven) to compare.
    if (IsRecipeAlone() && !m_bBaselineTaken) {
        // The flag keeps a later activation from taking a new baseline, which would make unsaved
        // changes look saved. OnLoadRecipe and the save handlers renew the baseline themselves.
        m_bBaselineTaken = true;
        TakeRecipeBaseline();
    }
    if (IsRecipeAlone())
        m_pSheet->SetFileTitle(CString(LoadStringText(CPSheetProcess::IDS_CAPTION_RECIPE).c_str()),
                               recipe->GetFilePath());
    ShowRecipeLock();
    return active;
}

// Gives the sheet a copy of the recipe as it is now and clears the modified mark, so that later
// changes are measured from this point. It must run after the recipe has its final content.
void CPPageProcessRecipeSettingsDlg::TakeRecipeBaseline()
{
    CRecipe* recipe = Recipe();
    if (m_pSheet == nullptr || recipe == nullptr)
        return;
    // The document's factory decides the class of the copy, and a plain CRecipe is used when there
    // is no factory or it yields nothing.
    const auto& create = m_pSheet->GetDocument().createDefaultRecipe;
    CRecipe* baseline = create ? create() : nullptr;
    if (baseline == nullptr)
        baseline = new CRecipe;
    baseline->CopyFrom(*recipe, 1);
    // The copy is handed over as a raw pointer, and this page neither keeps nor deletes it.
    m_pSheet->SetBaselineRecipe(baseline);
    m_pSheet->SetModified(0);
}

// The lock notice appears only for a recipe edited alone that has a password: red while it is
// locked, black once it has been unlocked. A recipe without a password shows no notice.
void CPPageProcessRecipeSettingsDlg::ShowRecipeLock()
{
    const CRecipe* recipe = Recipe();
    QWidget* lock = GetDlgItem(IDC_LOCK);
    const bool shown = IsRecipeAlone() && recipe != nullptr && recipe->IsPasswordProtected();
    lock->setVisible(shown);
    if (shown)
        lock->setStyleSheet(recipe->IsUnlocked() ? QStringLiteral("color: black") : QStringLiteral("color: red"));
}

// Replaces the editor on each activation, because it is made for the current file and editable
// state, while the chart itself is made once and kept. The caller must have made sure of the
// sheet, which is used here without a test.
void CPPageProcessRecipeSettingsDlg::CreateZoneEditor()
{
    CProcessFile* file = m_pSheet->GetProcessFile();
    // The old editor leaves the chart before reset destroys it. Otherwise the chart would be left
    // with a plugin that no longer exists.
    if (m_chart && m_editor)
        m_chart->DetachPlugin(m_editor.get());
    m_editor.reset();
    if (m_chart == nullptr)
        m_chart = MakeZoneTemperatureChart(GetDlgItem(IDC_CHART));
    // The callback runs when a limit is moved in the chart. A nonzero upper means the zone's
    // second temperature and zero the first.
    m_editor = MakeZoneTemperatureEditor(m_chart, file, m_formatter, "ZoneLimitsOvenEditor", m_bEditable,
                                         [this](const SZoneLimitMovedEvent& e) {
                                             ApplyDraggedZoneTemperature(e.zoneIndex, e.upper != 0, e.limit);
                                         });
    if (!m_editor)
        return;
    UpdateZoneEditorAxis();
}

// Fills the grid from the process file, both on activation and after a drag in the chart. The
// locking of cells is repeated after each filling.
void CPPageProcessRecipeSettingsDlg::FillZoneGrid()
{
    m_grid->SetProcessFile(m_pSheet->GetProcessFile());
    m_grid->Fill();
    // A placeholder stands in the grid instead of zones, so there are no zone cells to lock.
    if (m_grid->HasPlaceholder())
        return;
    // Only the temperatures are typed here; the zone's number and name are
    // the oven's.
    const ROWCOL rows = m_grid->GetRowCount();
    // The range runs over rows 1 to rows and columns 0 to 1. With eight zones that is rows 1 to 8,
    // leaving the header row and the temperature columns alone.
    if (rows > 0)
        m_grid->SetStyleRange(CGXRange(1, 0, rows, 1), CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE));
}

// Applies one state to the fields, the chart, the grid and the zoom button, then picks the speed
// controls by recipe type. It changes no recipe data, so OnRecipePassword can call it without
// refilling the page.
void CPPageProcessRecipeSettingsDlg::SetEditable(bool editable)
{
    m_bEditable = editable;
    const BOOL enable = editable ? TRUE : FALSE;
    for (int id : {IDC_NAME, IDC_FAMILY, IDC_COMMENTS, IDC_SPEED, IDC_REFLOW_VALUE, IDC_REFLOW_LENGTH,
                   IDC_VARYING_SPEEDS, IDC_START_MODE, IDC_START_KIND, IDC_START_VALUE})
        EnableDlgItem(this, id, enable);
    if (m_editor) {
        m_editor->SetEditable(enable);
        m_editor->SetLimitsEditable(editable ? 1 : 0);
    }
    EnableDlgItem(this, IDC_CHART, enable);
    // The editable state has no say in this button, so a locked recipe can still be saved under
    // another name. Only the sheet's own ban turns it off.
    if (m_pSheet && m_pSheet->IsNoSaveAs())
        EnableDlgItem(this, IDC_SAVE_AS, FALSE);
    m_grid->SetTemperaturesEditable(editable);
    EnableDlgItem(this, IDC_CUSTOM_ZOOM, enable);
    // The zoom button depends on both the tick and m_bEditable, so it is brought into line after
    // the state has changed.
    OnAxisZoomToggle();
    const CRecipe* recipe = Recipe();
    // This case and the next skip OnVaryingSpeedToggle, so the time field keeps the state set by
    // the loop above. Going through the toggle would close it in a timed oven, where
    // AreSpeedsLocked gives true.
    if (recipe != nullptr && recipe->GetRecipeType() == process_recipe_settings_page::kRecipeTimedType) {
        // A process time: no conveyor speeds at all.
        for (int id : {IDC_VARYING_SPEEDS, IDC_LINE_SPEEDS})
            GetDlgItem(id)->hide();
        m_zoneSpeeds->hide();
    } else if (recipe != nullptr && recipe->GetRecipeType() == kKilnRecipeType && !IsPushScheduleShown()) {
        // One push time for every car.
        for (int id : {IDC_VARYING_SPEEDS, IDC_LINE_SPEEDS})
            GetDlgItem(id)->hide();
        m_zoneSpeeds->hide();
    } else {
        // Shown again explicitly, since an earlier recipe type may have hidden the check box on
        // this same page.
        GetDlgItem(IDC_VARYING_SPEEDS)->show();
        GetDlgItem(IDC_LINE_SPEEDS)->setVisible(IsReflowLine());
        OnVaryingSpeedToggle();
    }
    GetDlgItem(IDC_NOT_EDITABLE)->setVisible(!editable);
    ShowRecipeLock();
}

// Switches between one speed for the whole oven and varying speeds, going by the tick. It changes
// only the controls, and the recipe follows when DoDataExchange saves.
void CPPageProcessRecipeSettingsDlg::OnVaryingSpeedToggle()
{
    const bool locked = AreSpeedsLocked();
    const bool ticked = GetDlgItemAs<QCheckBox>(IDC_VARYING_SPEEDS)->isChecked();
    const bool reflow = IsReflowLine();
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    const bool push = IsPushScheduleShown();
    if (ticked) {
        EnableDlgItem(this, IDC_SPEED, FALSE);
        // On the reflow line neither grid appears, because its zone speeds are set in the line
        // speeds dialog.
        m_zoneSpeeds->setVisible(!reflow && !push);
        m_pushGrid->setVisible(push);
        if (push && m_pushGrid->GetRowCount() > 0)
            m_pushGrid->EnableAllCells(m_bEditable && !locked ? TRUE : FALSE);
        else if (!reflow)
            m_zoneSpeeds->SetEditable(m_bEditable && !locked, file ? file->GetOven() : nullptr);
        // The button is on even when the page may not be edited, as OnLineSpeeds then opens the
        // dialog with its editable flag at 0.
        EnableDlgItem(this, IDC_LINE_SPEEDS, TRUE);
    } else {
        EnableDlgItem(this, IDC_SPEED, m_bEditable && !locked ? TRUE : FALSE);
        m_zoneSpeeds->hide();
        m_pushGrid->hide();
        EnableDlgItem(this, IDC_LINE_SPEEDS, FALSE);
    }
    // Runs after both branches so that an oven without usable speeds overrules whatever they
    // enabled, the check box included.
    if (locked)
        for (int id : {IDC_VARYING_SPEEDS, IDC_SPEED, IDC_LINE_SPEEDS})
            EnableDlgItem(this, id, FALSE);
    UpdatePushRowButtons();
}

// All conditions must hold together, and a missing sheet, oven or options gives false. The cast at
// the end makes sure that the object really is a CKilnRecipe, because the type code alone does not
// prove its class. The tick is not part of the answer.
bool CPPageProcessRecipeSettingsDlg::IsPushScheduleShown() const
{
    // A kiln recipe of the kiln line in a tunnel kiln.
    const CRecipe* recipe = Recipe();
    const CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    return recipe != nullptr && recipe->GetRecipeType() == kKilnRecipeType && file != nullptr &&
           file->GetOven() != nullptr && file->GetOven()->GetOvenTypeCode() == process_recipe_settings_page::kKilnOvenType && options != nullptr &&
           options->GetProductFamily() == kFamilyKiln && dynamic_cast<const CKilnRecipe*>(recipe) != nullptr;
}

// The row buttons are visible only while the schedule itself is, which also needs the tick. The
// grid is asked about its segments only after shown has been found true, so a grid that was never
// set up is not questioned.
void CPPageProcessRecipeSettingsDlg::UpdatePushRowButtons()
{
    const bool shown = IsPushScheduleShown() && GetDlgItemAs<QCheckBox>(IDC_VARYING_SPEEDS)->isChecked();
    for (int id : {IDC_ADD_PUSH_ROW, IDC_DELETE_PUSH_ROW})
        GetDlgItem(id)->setVisible(shown);
    EnableDlgItem(this, IDC_ADD_PUSH_ROW, shown && m_bEditable && m_pushGrid->CanAddSegment() ? TRUE : FALSE);
    EnableDlgItem(this, IDC_DELETE_PUSH_ROW, shown && m_bEditable && m_pushGrid->CanDeleteSegment() ? TRUE : FALSE);
}

// A new segment can use up the room for more or make deleting possible, so the buttons are updated
// at once. The focus then goes to the grid for typing.
void CPPageProcessRecipeSettingsDlg::OnAddPushRow()
{
    if (!m_bEditable)
        return;
    m_pushGrid->AddSegment();
    UpdatePushRowButtons();
    m_pushGrid->setFocus();
    if (m_pSheet)
        m_pSheet->SetModified(1);
}

// Removing a segment may leave none that can be deleted, or make room for another, hence the
// update of both buttons.
void CPPageProcessRecipeSettingsDlg::OnDeletePushRow()
{
    if (!m_bEditable)
        return;
    m_pushGrid->DeleteSegment();
    UpdatePushRowButtons();
    if (m_pSheet)
        m_pSheet->SetModified(1);
}

// The dialog works on the process file itself and not on this page's fields. On the reflow line
// DoDataExchange later carries the zone speeds over as they stand in the recipe.
void CPPageProcessRecipeSettingsDlg::OnLineSpeeds()
{
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    if (file == nullptr)
        return;
    CLinespeedsDlg dialog(this, file, m_bEditable ? 1 : 0);
    // Closing the dialog with OK in its read-only form changes nothing, so that does not count as
    // a modification.
    if (dialog.DoModal() == IDOK && m_bEditable)
        m_pSheet->SetModified(1);
}

// Shared by the check box and SetEditable, so the button is on only when the box is ticked and the
// page can be edited.
void CPPageProcessRecipeSettingsDlg::OnAxisZoomToggle()
{
    EnableDlgItem(this, IDC_ZOOM, GetDlgItemAs<QCheckBox>(IDC_CUSTOM_ZOOM)->isChecked() && m_bEditable ? TRUE : FALSE);
}

void CPPageProcessRecipeSettingsDlg::OnAxisZoom()
{
    CRecipe* recipe = Recipe();
    if (recipe == nullptr)
        return;
    CProcessAxisZoomDlg dialog(this, recipe);
    // The sheet needs no test here: Recipe() gives null without one, and the method would have
    // returned.
    if (dialog.DoModal() == IDOK)
        m_pSheet->SetModified(1);
}

// path goes in as the folder to start from and comes back as the chosen file. The result is true
// only if the prompt was confirmed and the path is not empty, so callers can use the path without
// a further test.
bool CPPageProcessRecipeSettingsDlg::PromptForPath(CString& path, int open, const CString& proposed)
{
    using namespace process_recipe_settings_page;
    SFilePromptRequest request;
    request.filterId = IDS_RECIPE_FILTER;
    request.defaultExtensionId = IDS_RECIPE_EXTENSION;
    request.path = &path;
    request.open = open;
    // The question about replacing a file makes sense only for saving. Opening gets the expected
    // class and root names instead.
    request.overwritePrompt = open ? 0 : 1;
    request.fileName = proposed;
    if (open) {
        request.className = "CRecipe";
        request.rootPath = "Recipe";
    }
    request.kindNameId = CPSheetProcess::IDS_CAPTION_RECIPE;
    request.folderKind = kFolderRecipes;
    request.parent = this;
    return PromptFileName(request) != 0 && !path.IsEmpty();
}

// Reads the file into a temporary recipe and copies it into the process file's existing one only
// after it was read. The order then is oven, defaults, page and baseline, each step building on
// the one before.
void CPPageProcessRecipeSettingsDlg::OnLoadRecipe()
{
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    CRecipe* recipe = Recipe();
    if (file == nullptr || recipe == nullptr)
        return;
    // What the recipe holds now is saved first, when the user wants it.
    if (IsRecipeAlone() && (!UpdateData(TRUE) || !m_pSheet->QuerySaveChanges()))
        return;
    CString path;
    // The prompt starts in the recipe folder when options are present, and otherwise gets an empty
    // path.
    if (const CGlobalOptions* options = m_pSheet->GetOptions())
        path = options->GetRecipeDir();
    if (!PromptForPath(path, 1, CString()))
        return;
    SProcessSheetDocument& document = m_pSheet->GetDocument();
    // The temporary recipe is owned here and goes away on every return, whether the file could be
    // read or not.
    std::unique_ptr<CRecipe> loaded(document.createDefaultRecipe ? document.createDefaultRecipe() : nullptr);
    // Without a factory the class follows the current recipe: a CReflowRecipe for a reflow recipe,
    // a plain CRecipe for any other.
    if (!loaded)
        loaded.reset(dynamic_cast<CReflowRecipe*>(recipe) != nullptr ? new CReflowRecipe : new CRecipe);
    // A file that does not read leaves the recipe as it was.
    if (!LoadRecipe(loaded.get(), path, 1, 1))
        return;
    // A file that brings no analyses gets the default set, so the recipe does not end up without
    // any.
    if (loaded->GetAnalysisParametersCount() == 0)
        loaded->CreateDefaultAnalyses();
    // The content is copied into the recipe object already in use and the object is not exchanged,
    // so pointers to it stay valid.
    recipe->CopyFrom(*loaded, 1);
    // OnSaveRecipe writes to this path without asking, so from here on it saves to the file just
    // loaded.
    recipe->SetFilePath(path);
    // The oven is made anew to the loaded recipe's zones, so that the
    // recipe keeps every zone's temperatures.
    if (COven* oven = file->GetOven()) {
        const COvenSettings& zones = recipe->GetOvenSettings();
        // The oven follows the recipe and not the other way round: a recipe with ten zones loaded
        // over an oven of seven gives an oven made with ten. A recipe without zones has no count
        // to offer, so it is fitted to the present oven instead.
        if (zones.GetZoneCount() > 0) {
            oven->CreateZones(zones.GetZoneCount());
            oven->ApplyOvenSettings(zones, recipe->GetRecipeType());
        } else {
            recipe->AdaptToOven(*oven);
        }
    }
    if (document.setUpDefaults)
        document.setUpDefaults(file);
    // Called directly to refill every control and to work out the editable state again, since the
    // loaded recipe may bring a password of its own.
    OnSetActive();
    // Taken after OnSetActive, which may still fit the recipe to the oven. A baseline taken
    // earlier could show that fitting as an unsaved change.
    TakeRecipeBaseline();
}

// The fields are stored in the recipe first, and a failed check stops the saving before any file
// is asked for.
void CPPageProcessRecipeSettingsDlg::OnSaveRecipeAs()
{
    CRecipe* recipe = Recipe();
    if (recipe == nullptr || !UpdateData(TRUE))
        return;
    CString proposed = recipe->GetFilePath();
    // A recipe without a file proposes its own name, and one with a file proposes the file's name
    // without folder and last extension. completeBaseName cuts at the last dot only, so
    // "line.2.abc" gives "line.2".
    if (proposed.IsEmpty()) {
        proposed = recipe->GetName();
    } else {
        const QFileInfo info(kalvix::ui::ToQString(proposed));
        proposed = kalvix::ui::ToCString(info.completeBaseName());
    }
    CString path;
    if (const CGlobalOptions* options = m_pSheet->GetOptions())
        path = options->GetRecipeDir();
    if (!PromptForPath(path, 0, proposed))
        return;
    recipe->SetFilePath(path);
    if (!SaveRecipe(recipe, path))
        return;
    TakeRecipeBaseline();
    // Only a recipe edited alone puts its path in the sheet's title. Within a process set-up the
    // title is left as it is.
    if (IsRecipeAlone())
        m_pSheet->SetFileTitle(CString(LoadStringText(CPSheetProcess::IDS_CAPTION_RECIPE).c_str()), path);
}

// Saves to the known path without a prompt and does nothing for a recipe that has no path yet. If
// the writing fails the baseline stays, so the changes still count as unsaved.
void CPPageProcessRecipeSettingsDlg::OnSaveRecipe()
{
    CRecipe* recipe = Recipe();
    if (recipe == nullptr || !UpdateData(TRUE) || recipe->GetFilePath().IsEmpty())
        return;
    if (SaveRecipe(recipe, recipe->GetFilePath()))
        TakeRecipeBaseline();
}

void CPPageProcessRecipeSettingsDlg::OnRecipePassword()
{
    CRecipe* recipe = Recipe();
    // The fields are stored before the password is asked for. If the recipe ends up locked,
    // DoDataExchange refuses to save the page, and anything typed but not yet stored would be
    // lost.
    if (recipe == nullptr || !UpdateData(TRUE))
        return;
    // Password and lock state are compared with their values from before the dialog, so that a
    // cancelled or fruitless prompt does not mark the sheet as modified.
    const CString before = recipe->GetPassword();
    const int unlockedBefore = recipe->IsUnlocked();
    AskObjectPassword(*recipe, m_passwords);
    if (recipe->GetPassword() != before || recipe->IsUnlocked() != unlockedBefore)
        m_pSheet->SetModified(1);
    // Opens or locks the fields at once and without refilling them. A recipe without a password is
    // always open.
    SetEditable(!recipe->IsPasswordProtected() || recipe->IsUnlocked());
}

// Works out the chart's range in degrees Celsius from the zones' temperatures, with some margin.
// It starts from 0 to 100, so cool or missing zones never give a narrower chart. Zones between 25
// and 250 give 0 to 262.5.
void CPPageProcessRecipeSettingsDlg::ZoneAxisRange(const CRecipe& recipe, double& lowest, double& highest)
{
    lowest = 0;
    highest = 100;
    const COvenSettings& settings = recipe.GetOvenSettings();
    for (int zone = 0; zone < settings.GetZoneCount(); ++zone) {
        CDegreesC first;
        CDegreesC second;
        // A zone whose temperatures cannot be had is passed over and does not count as zero.
        if (!settings.GetZoneTemperatures(zone, first, second))
            continue;
        lowest = std::min({lowest, first.GetCelsius(), second.GetCelsius()});
        highest = std::max({highest, first.GetCelsius(), second.GetCelsius()});
    }
    // The lower margin applies only below zero, so a chart without negative temperatures starts
    // exactly at 0. A lowest value of -20 becomes -24.
    if (lowest < 0)
        lowest -= std::fabs(lowest) * 0.2;
    // Five percent is always added on top, so even the starting value of 100 gives 105.
    highest += std::fabs(highest) * 0.05;
}

// Fits the chart's left axis to the recipe's temperatures. Without a chart or without zones the
// axis stays as it was.
void CPPageProcessRecipeSettingsDlg::UpdateZoneEditorAxis()
{
    const CRecipe* recipe = Recipe();
    if (recipe == nullptr || m_chart == nullptr || recipe->GetOvenSettings().GetZoneCount() == 0)
        return;
    double lowest = 0;
    double highest = 0;
    ZoneAxisRange(*recipe, lowest, highest);
    // The range is converted after the margins were added in Celsius. In a Fahrenheit display 0 to
    // 262.5 becomes 32 to 504.5.
    if (m_formatter) {
        lowest = m_formatter->ConvertTemperatureForDisplay(lowest);
        highest = m_formatter->ConvertTemperatureForDisplay(highest);
    }
    m_chart->RefreshAllPlugins();
    m_chart->GetAxis(atLeft).SetMinMax(lowest, highest);
}

// Takes a temperature dragged in the chart, still in the user's display unit, and stores it in the
// recipe straight away. The formatter is therefore required here and passed on for the storing.
void CPPageProcessRecipeSettingsDlg::ApplyDraggedZoneTemperature(int zoneIndex, bool second, double displayValue)
{
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    CRecipe* recipe = Recipe();
    if (file == nullptr || recipe == nullptr || file->GetOven() == nullptr || m_formatter == nullptr || !m_bEditable)
        return;
    if (!StoreDraggedZoneTemperature(*recipe, *file->GetOven(), *m_formatter, zoneIndex, second, displayValue))
        return;
    // The grid and axis are refreshed but the editor is not made anew. This runs inside the
    // editor's own callback, and CreateZoneEditor would destroy the editor while it is still
    // calling.
    FillZoneGrid();
    UpdateZoneEditorAxis();
    m_pSheet->SetModified(1);
}

// Moves data both ways: m_bSaveAndValidate is false for filling the page and true for storing it.
// Name, family, comments and the reflow values are read into locals and stored at the very end,
// after the checks. Speeds, times and the start settings are stored on the way.
void CPPageProcessRecipeSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace process_recipe_settings_page;
    CPropertyPage::DoDataExchange(pDX);
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    CRecipe* recipe = Recipe();
    if (file == nullptr || recipe == nullptr || file->GetOven() == nullptr || m_formatter == nullptr)
        return;
    // A locked page stores nothing, so an entry that was only displayed cannot change the recipe.
    if (pDX->m_bSaveAndValidate && !m_bEditable)
        return;
    const bool reflowLine = IsReflowLine();
    auto* reflow = dynamic_cast<CReflowRecipe*>(recipe);
    CString name = recipe->GetName();
    CString family = recipe->GetFamily();
    CString comments = recipe->GetComments();
    DDX_Text(pDX, IDC_NAME, name);
    DDV_MaxChars(pDX, name, kRecipeNameLength);
    // The family field is hidden outside the reflow line, so there it is neither read nor stored.
    if (reflowLine) {
        DDX_Text(pDX, IDC_FAMILY, family);
        DDV_MaxChars(pDX, family, kRecipeFamilyLength);
    }
    DDX_Text(pDX, IDC_COMMENTS, comments);
    DDV_MaxChars(pDX, comments, kRecipeCommentsLength);
    int reflowValue = reflow ? reflow->GetReflowValue() : 0;
    double reflowLength = reflow ? reflow->GetReflowLength().GetMillimeters() : 0.0;
    // Both tests are needed, as a reflow line can hold a recipe of another class and the fields
    // exist only for a CReflowRecipe.
    if (reflowLine && reflow != nullptr) {
        DDX_Text(pDX, IDC_REFLOW_VALUE, reflowValue);
        DDV_MinMaxInt(pDX, reflowValue, 0, kLargestReflowValue);
        // An untouched length keeps the stored value: its text is rounded.
        if (!pDX->m_bSaveAndValidate || GetDlgItemAs<QLineEdit>(IDC_REFLOW_LENGTH)->text() != m_shownLength) {
            CUnitsExchange::DDX_Length(pDX, IDC_REFLOW_LENGTH, reflowLength);
            CUnitsExchange::DDV_Length(pDX, reflowLength, CMillimeters(kShortestReflowMm, kLengthMillimeters),
                                       CMillimeters(kLongestReflowMm, kLengthMillimeters));
        }
    }
    const int type = recipe->GetRecipeType();
    auto* kiln = dynamic_cast<CKilnRecipe*>(recipe);
    CLineSpeed& speeds = recipe->GetLineSpeed();
    // An untouched field keeps the stored value: its text is rounded.
    const bool speedTyped = !pDX->m_bSaveAndValidate || GetDlgItemAs<QLineEdit>(IDC_SPEED)->text() != m_shownSpeed;
    // A disabled field shows a value that is not in force, so it is not taken over when saving.
    const bool speedEnabled = GetDlgItem(IDC_SPEED)->isEnabled();
    const bool varying = GetDlgItemAs<QCheckBox>(IDC_VARYING_SPEEDS)->isChecked();
    if (type == kRecipeTimedType) {
        std::int64_t time = recipe->GetIndexTime().GetMilliseconds();
        CUnitsExchange::DDX_Time(pDX, IDC_SPEED, time);
        if (pDX->m_bSaveAndValidate) {
            // The range is checked even for an untouched time, so a stored one outside it is
            // reported. The recipe is written only if the text was changed, which keeps the exact
            // stored value.
            CUnitsExchange::DDV_Time(pDX, time, CMilliseconds(kShortestBatchTimeMs), CMilliseconds(kLongestBatchTimeMs));
            if (speedTyped)
                recipe->SetIndexTime(CMilliseconds(time));
        }
    } else if (type == kKilnRecipeType && kiln != nullptr) {
        // The stored push time is shown as it is; one outside its range is
        // asked for again before the page is left, never replaced unseen.
        double minutes = 0;
        int car = 1;
        // Fills both variables for segment 0. The car number is needed again when the push time is
        // stored below.
        kiln->GetPushIntervalAndCar(0, minutes, car);
        CUnitsExchange::DDX_Double(pDX, IDC_SPEED, minutes, 2);
        if (pDX->m_bSaveAndValidate && varying && IsPushScheduleShown() && InsideZoneCount() > 0) {
            // A push time per range of cars, from the schedule (a car or a
            // time still being typed once its cell's range takes it).
            DDV_Grid(pDX, m_pushGrid);
            // The cells are read into the segments first, because the loop and StoreRanges work on
            // the segments and not on the cell texts.
            m_pushGrid->ReadSegmentCells();
            // Every segment is checked before any is stored. With the MFC way of a failed check
            // ending the exchange, one bad time leaves the recipe's ranges as they were.
            for (const SKilnCarSegment& segment : m_pushGrid->GetSegments())
                CUnitsExchange::DDV_Double(pDX, segment.minutes, kMinimumPushTimeMs * kRecipeMinutesPerMs,
                                           kMaximumPushTimeMs * kRecipeMinutesPerMs, true, 2);
            m_pushGrid->StoreRanges(*kiln);
        } else if (pDX->m_bSaveAndValidate && speedEnabled) {
            CUnitsExchange::DDV_Double(pDX, minutes, kMinimumPushTimeMs * kRecipeMinutesPerMs,
                                       kMaximumPushTimeMs * kRecipeMinutesPerMs, true, 2);
            // Mode 1 with the tick gone means the user has just gone back from a schedule to one
            // push time. This is stored even if the text was not touched.
            if (speeds.GetMode() == 1) {
                // One push time again: the ranges keep their cars.
                m_pushGrid->StoreSingle(*kiln, minutes);
            } else if (speedTyped) {
                // A car number below 1 is raised to 1 before it is stored with the time.
                kiln->SetPushInterval(0, minutes, std::max(1, car));
            }
        }
    } else if (!pDX->m_bSaveAndValidate) {
        // Entry 0 holds the single speed, which is shown whether or not the zones have speeds of
        // their own.
        double speed = speeds.GetSpeed(0);
        CUnitsExchange::DDX_LineSpeed(pDX, IDC_SPEED, speed);
    } else {
        const int zoneSettings = recipe->GetOvenSettings().GetZoneCount();
        // Two of the recipe's zone settings do not count as inside, so ten settings give eight
        // inside zones and two give none. A recipe without zone settings counts as having one,
        // which leaves room for a single speed.
        const int inside = zoneSettings > 0 ? std::max(zoneSettings - 2, 0) : 1;
        if (varying && inside > 0) {
            // A speed per zone: the grid's outside the reflow line; the
            // reflow line's zones keep what the line speeds dialog set.
            CLineSpeed kept = speeds;
            // The list is set up anew with mode 1 and one entry per inside zone. The old speeds
            // were copied beforehand, since the second branch below takes them from that copy.
            speeds.Initialise(1, inside);
            if (!reflowLine && m_zoneSpeeds->GetZoneRowCount() > 0) {
                DDV_Grid(pDX, m_zoneSpeeds);
                m_zoneSpeeds->StoreSpeeds(speeds, inside, 0);
            } else {
                for (int i = 0; i < inside; ++i)
                    speeds.SetSpeed(i, kept.GetSpeed(i));
            }
        } else if (speedEnabled) {
            double speed = speeds.GetSpeed(0);
            // An untouched speed skips both conversion and range check, so the exact stored value
            // is written back further down.
            if (speedTyped) {
                CUnitsExchange::DDX_LineSpeed(pDX, IDC_SPEED, speed);
                // Without product limits two fixed bounds apply, in the same unit as the stored
                // speed.
                const CProductLimits* limits = m_formatter->GetProductLimits();
                CUnitsExchange::DDV_LineSpeed(pDX, speed, limits ? limits->GetMinimumLineSpeed() : 0.0000166667,
                                              limits ? limits->GetMaximumLineSpeed() : 0.166);
            }
            // One speed: the list still holds an entry per inside zone.
            const int count = std::max(inside, 1);
            CLineSpeed kept = speeds;
            // Mode 0 puts the single speed in force, but the further entries are kept so that the
            // speeds per zone are still there when the box is ticked again. With eight inside
            // zones, entries 1 to 7 are copied back and entry 0 takes the single speed.
            speeds.Initialise(0, count);
            for (int i = 1; i < count; ++i)
                speeds.SetSpeed(i, kept.GetSpeed(i));
            if (!reflowLine && m_zoneSpeeds->GetZoneRowCount() > 0) {
                DDV_Grid(pDX, m_zoneSpeeds);
                m_zoneSpeeds->StoreSpeeds(speeds, count, 1);
            }
            // Written last, so the single speed stands whatever was stored from the grid before.
            speeds.SetSpeed(0, speed);
        }
    }
    if (!pDX->m_bSaveAndValidate) {
        m_start->ShowStartValue();
        GetDlgItemAs<QCheckBox>(IDC_CUSTOM_ZOOM)->setChecked(recipe->m_bFixedValueRange != 0);
        // The texts are remembered just as they were formatted, after the fields were filled.
        // Saving compares with them to tell a typed value from a rounded display.
        m_shownSpeed = GetDlgItemAs<QLineEdit>(IDC_SPEED)->text();
        m_shownLength = GetDlgItemAs<QLineEdit>(IDC_REFLOW_LENGTH)->text();
        return;
    }
    // The start settings and the grid's check come before the setters below, so an entry refused
    // there leaves the name, comments and reflow values unchanged.
    m_start->Store(pDX);
    DDV_Grid(pDX, m_grid);
    recipe->SetName(name);
    if (reflowLine)
        recipe->SetFamily(family);
    recipe->SetComments(comments);
    if (reflowLine && reflow != nullptr) {
        reflow->SetReflowValue(reflowValue);
        reflow->SetReflowLength(CMillimeters(reflowLength, kLengthMillimeters));
    }
    // The custom zoom tick reaches the recipe only here, as clicking the box merely turns the zoom
    // button on or off.
    recipe->m_bFixedValueRange = GetDlgItemAs<QCheckBox>(IDC_CUSTOM_ZOOM)->isChecked() ? 1 : 0;
}

// The sheet decides whether the page may be cancelled, and without a sheet nothing stands in the
// way.
BOOL CPPageProcessRecipeSettingsDlg::OnQueryCancel()
{
    return m_pSheet ? m_pSheet->QueryCancelFrom(this) : TRUE;
}
