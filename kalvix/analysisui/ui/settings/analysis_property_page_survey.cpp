/*
 * Edits a furnace survey's set points, window location and probe selection together with the
 * display options of its results and graph. Recipe values live in a working copy: OnInitDialog
 * makes it, DoDataExchange moves it to and from the controls, and loading or saving a parameters
 * file works on it too. OnOK writes the copy back only if the process file is editable, but stores
 * the display options in either case. Grid rows, m_setPoints and m_setPointOrigins run in
 * parallel, except while the placeholder row is up; bank button i likewise stands for m_probes[i].
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_survey.h"

#include <algorithm>

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "grid/grid.h"
#include "kalvix/analysisui/ui/settings/calculations_grid.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_audit.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace analysis_property_page_survey {

using Page = CAnalysisPropertyPageSurveyDisplayOptions;
using SurveyDisplayOptions = CFurnaceSurveyAnalysisDisplayOptions;

constexpr UINT IDS_CALCULATIONS_HEADING = 24204;
constexpr UINT IDS_SET_POINT_HEADING = 33919;
constexpr UINT IDS_TOLERANCE_HEADING = 33921;

// The calculations the result grid may show, in the order of their rows.
constexpr const char* kSurveyCalculations[Page::kCalculationCount] = {
    "Furnace class", "Minimum", "Maximum", "Mean", "Spread", "Maximum spread", "Deviation from the set point",
    "Maximum deviation from the set point", "Recovery time", "Ppk", "Overall Ppk", "Thermocouple correction",
    "Logger correction",
};

// The set-point cells' limits in degrees Celsius; the Fahrenheit display
// steps in round Fahrenheit figures.
constexpr COLORREF kSurveyPlaceholderColour = 14803425;
// The set-point time may lie between 5 seconds and 5 hours, the results interval below between 50
// milliseconds and 10 hours. DoDataExchange checks both in milliseconds, whatever unit the fields
// show.
constexpr long long kShortestSetPointTimeMs = 5000;
constexpr long long kLongestSetPointTimeMs = 18000000;
constexpr long long kShortestResultsIntervalMs = 50;
constexpr long long kLongestResultsIntervalMs = 36000000;
// The third location flag may be set on its own.
constexpr int kThirdLocationAllowed = 0x10;
// Caps the number of probes handed to the probe list dialog; the selection vector passed along
// still covers them all.
constexpr int kSurveyProbeListLimit = 408;
constexpr int kSurveyProbeButtonSize = 25;
constexpr UINT IDS_SURVEY_PROBE_PREFIX = 33658;
// A probe whose result flags carry this bit takes no part in a survey.
constexpr int kSurveyExcludedProbe = 0x01;

} // namespace analysis_property_page_survey

using namespace analysis_property_page_survey;

// Only lays out the controls. The two grids and the probe buttons depend on the run, the recipe
// and the sheet, so plain placeholder widgets hold their places until OnInitDialog. The place
// names given here must match those passed to CreateGridInPlace later.
CAnalysisPropertyPageSurveyDisplayOptions::CAnalysisPropertyPageSurveyDisplayOptions(CAnalysis* analysis)
    : CPropertyPage(IDD_SURVEY_PAGE), m_pAnalysis(analysis)
{
    SetCaption("Furnace survey");
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    auto* setPoints = new QGroupBox(QStringLiteral("Set points"));
    auto* setPointLayout = new QGridLayout(setPoints);
    setPointLayout->addWidget(kalvix::settings::MakeGridPlace("setPointPlace", 140), 0, 0, 1, 3);
    auto* add = new QPushButton(QStringLiteral("Add"));
    auto* remove = new QPushButton(QStringLiteral("Delete"));
    setPointLayout->addWidget(AddControl(add, IDC_ADD_SET_POINT), 1, 0);
    setPointLayout->addWidget(AddControl(remove, IDC_DELETE_SET_POINT), 1, 1);
    connect(add, &QPushButton::clicked, this, [this] { OnAddSetPoint(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteSetPoint(); });
    auto* files = new QHBoxLayout;
    auto* load = new QPushButton(QStringLiteral("Load..."));
    auto* save = new QPushButton(QStringLiteral("Save as..."));
    files->addWidget(AddControl(load, IDC_LOAD_PARAMETERS));
    files->addWidget(AddControl(save, IDC_SAVE_PARAMETERS));
    connect(load, &QPushButton::clicked, this, [this] { OnLoadParameters(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSaveParameters(); });
    setPointLayout->addLayout(files, 1, 2);
    setPointLayout->addWidget(new QLabel(QStringLiteral("Set-point time")), 2, 0);
    setPointLayout->addWidget(AddControl(new QLineEdit, IDC_SET_POINT_TIME), 2, 1);
    setPointLayout->addWidget(AddControl(new QLabel, IDC_TIME_UNIT), 2, 2);
    QCheckBox* location = kalvix::settings::MakeCheckBox(this, IDC_AUTO_LOCATION, "Locate the set-point windows automatically");
    connect(location, &QCheckBox::clicked, this, [this] { OnAutoLocation(); });
    setPointLayout->addWidget(location, 3, 0, 1, 3);
    setPointLayout->addWidget(new QLabel(QStringLiteral("Within")), 4, 0);
    setPointLayout->addWidget(AddControl(new QLineEdit, IDC_LOCATION_BAND), 4, 1);
    setPointLayout->addWidget(AddControl(new QLabel, IDC_TEMPERATURE_UNIT), 4, 2);
    setPointLayout->addWidget(kalvix::settings::MakeCheckBox(this, IDC_SECOND_LOCATION, "Check the overshoot"), 5, 0, 1, 3);
    setPointLayout->addWidget(kalvix::settings::MakeCheckBox(this, IDC_THIRD_LOCATION, "Show the approach start"), 6, 0, 1, 3);
    left->addWidget(setPoints, 1);
    auto* probes = new QHBoxLayout;
    // Reserves the height of one button row. MakeProbeButtons swaps this widget for the button
    // bank and brings up the list button beside it only when the row cannot hold all probes.
    auto* probePlace = new QWidget;
    probePlace->setMinimumHeight(kSurveyProbeButtonSize);
    probes->addWidget(AddControl(probePlace, IDC_PROBE_PLACE), 1);
    auto* probeList = new QPushButton(QStringLiteral("Probes..."));
    probes->addWidget(AddControl(probeList, IDC_PROBE_LIST));
    probeList->hide();
    connect(probeList, &QPushButton::clicked, this, [this] { OnProbeList(); });
    left->addLayout(probes);
    auto* note = new QLabel(QStringLiteral("The process file is locked by a password: its settings cannot be changed."));
    left->addWidget(AddControl(note, IDC_READ_ONLY));
    note->hide();
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(kalvix::settings::MakeGridPlace("surveyCalculationsPlace", 260), 1);
    auto* all = new QPushButton(QStringLiteral("Show all"));
    right->addWidget(AddControl(all, IDC_CHECK_ALL));
    // The calculations grid is made in OnInitDialog, and not at all if the formatter or the
    // display options are missing, hence the test.
    connect(all, &QPushButton::clicked, this, [this] {
        if (m_pCalculations)
            m_pCalculations->CheckAll();
    });
    auto* results = new QGroupBox(QStringLiteral("Results and graph"));
    auto* resultLayout = new QGridLayout(results);
    resultLayout->addWidget(kalvix::settings::MakeCheckBox(this, IDC_SHOW_RESULTS, "Show the results"), 0, 0, 1, 3);
    QCheckBox* restrict = kalvix::settings::MakeCheckBox(this, IDC_RESTRICT_RESULTS, "Show results every");
    // Follows the box at once, so that the interval can be typed only while it applies.
    // DoDataExchange uses the same box to decide whether the field is read.
    connect(restrict, &QCheckBox::clicked, this,
            [this] { kalvix::settings::EnableItem(this, IDC_RESULTS_INTERVAL, kalvix::settings::IsItemChecked(this, IDC_RESTRICT_RESULTS)); });
    resultLayout->addWidget(restrict, 1, 0);
    resultLayout->addWidget(AddControl(new QLineEdit, IDC_RESULTS_INTERVAL), 1, 1);
    resultLayout->addWidget(AddControl(new QLabel, IDC_INTERVAL_UNIT), 1, 2);
    resultLayout->addWidget(kalvix::settings::MakeCheckBox(this, IDC_HIDE_BLANK_ROWS, "Hide blank rows"), 2, 0, 1, 3);
    resultLayout->addWidget(kalvix::settings::MakeCheckBox(this, IDC_SHOW_GRAPH_RANGE, "Show the survey range on the graph"), 3, 0, 1, 3);
    resultLayout->addWidget(kalvix::settings::MakeCheckBox(this, IDC_SHOW_HORIZONTAL_LIMITS, "Show the tolerance limits"), 4, 0, 1, 3);
    m_pGraphRangeButton = new CColorButton;
    m_pCurrentRangeButton = new CColorButton;
    resultLayout->addWidget(new QLabel(QStringLiteral("Survey range colour")), 5, 0);
    resultLayout->addWidget(AddControl(m_pGraphRangeButton, IDC_GRAPH_RANGE_COLOUR), 5, 1);
    resultLayout->addWidget(new QLabel(QStringLiteral("Current set point colour")), 6, 0);
    resultLayout->addWidget(AddControl(m_pCurrentRangeButton, IDC_CURRENT_RANGE_COLOUR), 6, 1);
    for (CColorButton* button : {m_pGraphRangeButton, m_pCurrentRangeButton}) {
        button->setMinimumSize(40, 20);
        // Both colour buttons share one popup, which exists only if the sheet supplied a palette.
        // Without it a click does nothing.
        connect(button, &CColorButton::Clicked, this, [this](CColorButton* clicked) {
            if (m_pColourPopup)
                m_pColourPopup->OnButtonClicked(clicked);
        });
    }
    right->addWidget(results);
    layout->addLayout(right);
}

CAnalysisPropertyPageSurveyDisplayOptions::~CAnalysisPropertyPageSurveyDisplayOptions() = default;

// Pass absolute as true for a temperature and false for a difference such as a tolerance, which
// must not get the 32 degree offset. In Fahrenheit a set point of 100 degrees Celsius shows as
// 212, a tolerance of 5 as 9.
double CAnalysisPropertyPageSurveyDisplayOptions::ToDisplay(double celsius, bool absolute) const
{
    return m_bFahrenheit ? CelsiusToFahrenheit(celsius, absolute ? 1 : 0) : celsius;
}

// Reverses ToDisplay and needs the same absolute argument for the same value: a tolerance shown as
// 9 Fahrenheit degrees goes back to 5 Celsius degrees, whereas 9 read as a temperature would come
// out below zero.
double CAnalysisPropertyPageSurveyDisplayOptions::ToCelsius(double shown, bool absolute) const
{
    return m_bFahrenheit ? FahrenheitToCelsius(shown, absolute ? 1 : 0) : shown;
}

// Collects the formatter, the run, the options and the recipe's parameters first, as each later
// step depends on some of them. Without recipe parameters there is no working copy and no
// set-point grid, and the survey controls are disabled while the display options can still be
// used.
BOOL CAnalysisPropertyPageSurveyDisplayOptions::OnInitDialog()
{
    m_pSheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    const CAnalysisView* view = m_pSheet != nullptr ? m_pSheet->GetAnalysisView() : nullptr;
    m_pFormatter = view != nullptr ? view->GetUnitsFormatter() : nullptr;
    m_pRun = m_pAnalysis != nullptr ? m_pAnalysis->GetVekfile() : nullptr;
    m_pDisplayOptions = m_pAnalysis != nullptr
                            ? dynamic_cast<CFurnaceSurveyAnalysisDisplayOptions*>(m_pAnalysis->GetDisplayOptions())
                            : nullptr;
    const CProcessFile* file = m_pRun != nullptr ? m_pRun->GetProcessFile() : nullptr;
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    m_pRecipeParameters = recipe != nullptr ? dynamic_cast<CFurnaceSurveyAnalysisParameters*>(
                                                  recipe->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
                                            : nullptr;
    // A page that is not in an analysis property sheet counts as editable.
    m_bEditable = m_pSheet == nullptr || m_pSheet->IsProcessFileEditable() ? 1 : 0;
    if (m_pRecipeParameters != nullptr) {
        // The copy constructor takes the set points and the probe selection
        // as well as the common fields.
        m_pWorkingCopy = std::make_unique<CFurnaceSurveyAnalysisParameters>(*m_pRecipeParameters);
        m_setPointTimeMs = m_pWorkingCopy->GetMinimumSurveyTime().GetMilliseconds();
        m_locationBand = m_pWorkingCopy->GetApproachBand();
    }
    CPropertyPage::OnInitDialog();
    if (m_pFormatter == nullptr || m_pDisplayOptions == nullptr)
        return TRUE;

    // The formatter's unit 1 is Fahrenheit.
    m_bFahrenheit = m_pFormatter->GetTemperatureUnit() == 1;
    const CString timeUnit = TimeUnitLabel(*m_pFormatter).c_str();
    kalvix::ui::SetControlText(GetDlgItem(IDC_TIME_UNIT), timeUnit);
    kalvix::ui::SetControlText(GetDlgItem(IDC_INTERVAL_UNIT), timeUnit);
    kalvix::ui::SetControlText(GetDlgItem(IDC_TEMPERATURE_UNIT), m_pFormatter->GetTemperatureUnitText().c_str());

    if (m_pWorkingCopy) {
        kalvix::settings::SetItemChecked(this, IDC_AUTO_LOCATION, m_pWorkingCopy->m_nApproachBandMode != 0);
        kalvix::settings::SetItemChecked(this, IDC_SECOND_LOCATION, m_pWorkingCopy->m_nOvershootCheck != 0);
        kalvix::settings::SetItemChecked(this, IDC_THIRD_LOCATION, m_pWorkingCopy->m_nShowApproachStart != 0);
        // Has to follow the three boxes above: it reads the automatic box and may override the
        // state just given to the third one.
        OnAutoLocation();
        m_pSetPointGrid = std::make_unique<CGXGrid>();
        // The grid takes the place the constructor reserved under the same name. It is made only
        // with a working copy, so later methods test the grid pointer before they use it.
        kalvix::settings::CreateGridInPlace(this, m_pSetPointGrid.get(), "setPointPlace", IDC_SET_POINT_GRID, view);
        CGXGrid* grid = m_pSetPointGrid.get();
        connect(grid, &CGXGrid::dataChangeNotification, this,
                [this](UINT, WPARAM, GX_DATACHANGE* change, LRESULT*) {
                    if (change != nullptr)
                        OnSetPointCellChanged(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
                });
    }

    m_pCalculations = std::make_unique<CCalculationsGrid>();
    kalvix::settings::CreateGridInPlace(this, m_pCalculations.get(), "surveyCalculationsPlace", IDC_CALCULATIONS, view);
    std::vector<CString> texts;
    std::vector<int> states;
    for (int i = 0; i < kCalculationCount; ++i) {
        texts.emplace_back(kSurveyCalculations[i]);
        // Relies on the display switches running consecutively from kShowFurnaceClass in the order
        // of kSurveyCalculations. Row 3 of the grid, for instance, stands for switch
        // kShowFurnaceClass + 2. OnOK uses the same arithmetic, so reordering one list without the
        // other would store a choice under the wrong calculation.
        states.push_back(m_pDisplayOptions->GetSwitch(SurveyDisplayOptions::kShowFurnaceClass + i));
    }
    const CString calculations = kalvix::ui::LoadKitString(IDS_CALCULATIONS_HEADING);
    m_pCalculations->FillCalculations(calculations.IsEmpty() ? CString("Calculations") : calculations, texts, states);
    m_pCalculations->KeepOneCheckedOnClicks();

    kalvix::settings::SetItemChecked(this, IDC_SHOW_RESULTS, m_pDisplayOptions->GetSwitch(SurveyDisplayOptions::kShowResults) != 0);
    kalvix::settings::SetItemChecked(this, IDC_RESTRICT_RESULTS,
                                     m_pDisplayOptions->GetSwitch(SurveyDisplayOptions::kRestrictResultsDisplay) != 0);
    kalvix::settings::SetItemChecked(this, IDC_HIDE_BLANK_ROWS,
                                     m_pDisplayOptions->GetSwitch(SurveyDisplayOptions::kResultsHideBlankRows) != 0);
    kalvix::settings::SetItemChecked(this, IDC_SHOW_GRAPH_RANGE,
                                     m_pDisplayOptions->GetSwitch(SurveyDisplayOptions::kShowGraphRange) != 0);
    kalvix::settings::SetItemChecked(this, IDC_SHOW_HORIZONTAL_LIMITS,
                                     m_pDisplayOptions->GetSwitch(SurveyDisplayOptions::kShowHorizontalLimits) != 0);
    // The option is held as a double while the time exchange works on whole milliseconds, so it is
    // rounded to the nearest one.
    m_resultsIntervalMs = static_cast<std::int64_t>(std::llround(m_pDisplayOptions->m_resultsSampleIntervalMs));
    kalvix::settings::EnableItem(this, IDC_RESULTS_INTERVAL, kalvix::settings::IsItemChecked(this, IDC_RESTRICT_RESULTS));
    // The two colours are kept among the integer switches and are cast to a colour here and back
    // to int in OnOK.
    m_pGraphRangeButton->m_colour = static_cast<COLORREF>(m_pDisplayOptions->GetSwitch(SurveyDisplayOptions::kGraphRangeColour));
    m_pCurrentRangeButton->m_colour =
        static_cast<COLORREF>(m_pDisplayOptions->GetSwitch(SurveyDisplayOptions::kCurrentRangeColour));
    const CProbeColors* palette = m_pSheet != nullptr ? m_pSheet->GetProbeColours() : nullptr;
    if (palette != nullptr)
        m_pColourPopup = std::make_unique<CColorPopup>(this, palette);
    for (CColorButton* button : {m_pGraphRangeButton, m_pCurrentRangeButton})
        button->Redraw();
    if (m_pWorkingCopy && m_pRun != nullptr)
        MakeProbeButtons();

    // A locked process file: the survey's parameters are shown, not edited.
    for (int id : {int(IDC_ADD_SET_POINT), int(IDC_DELETE_SET_POINT), int(IDC_SET_POINT_TIME), int(IDC_AUTO_LOCATION),
                   int(IDC_LOCATION_BAND), int(IDC_SECOND_LOCATION), int(IDC_THIRD_LOCATION),
                   int(IDC_LOAD_PARAMETERS), int(IDC_SAVE_PARAMETERS)})
        if (!m_bEditable || !m_pWorkingCopy)
            kalvix::settings::EnableItem(this, id, false);
    // Disables the grid as a whole, which spares FillSetPointRow any regard for the lock.
    if (m_pSetPointGrid && !m_bEditable)
        m_pSetPointGrid->setEnabled(false);
    kalvix::settings::ShowItem(this, IDC_READ_ONLY, !m_bEditable);
    // Comes last because the exchange fills the set-point grid and the states of the probe
    // buttons, so both must exist and m_bFahrenheit must be settled. When it switches the delete
    // and save buttons it goes by m_bEditable, so a locked file's buttons stay disabled.
    UpdateData(FALSE);
    return TRUE;
}

// Keeps the dependent controls in line with the automatic box. While it is checked, the band and
// the overshoot check can be edited and the approach start is forced on and greyed. While it is
// not, the first two are disabled, and the approach start stays the user's choice only if the
// copy's report flags contain kThirdLocationAllowed; otherwise it is cleared.
void CAnalysisPropertyPageSurveyDisplayOptions::OnAutoLocation()
{
    if (kalvix::settings::IsItemChecked(this, IDC_AUTO_LOCATION)) {
        kalvix::settings::EnableItem(this, IDC_LOCATION_BAND, m_bEditable);
        kalvix::settings::EnableItem(this, IDC_SECOND_LOCATION, m_bEditable);
        kalvix::settings::SetItemChecked(this, IDC_THIRD_LOCATION, true);
        kalvix::settings::EnableItem(this, IDC_THIRD_LOCATION, false);
        return;
    }
    kalvix::settings::EnableItem(this, IDC_LOCATION_BAND, false);
    kalvix::settings::EnableItem(this, IDC_SECOND_LOCATION, false);
    const bool alone = m_pWorkingCopy && (m_pWorkingCopy->m_nReportFlags & kThirdLocationAllowed) != 0;
    kalvix::settings::EnableItem(this, IDC_THIRD_LOCATION, alone && m_bEditable);
    if (!alone)
        kalvix::settings::SetItemChecked(this, IDC_THIRD_LOCATION, false);
}

// Shows one set point in the display unit. Rows count from 1 because row 0 holds the headings, so
// m_setPoints[0] belongs in row 1. The row must already exist when this is called.
void CAnalysisPropertyPageSurveyDisplayOptions::FillSetPointRow(int row, const CFurnaceSurveyAnalysisSetPoint& setPoint)
{
    const WORD decimals = m_pFormatter != nullptr ? static_cast<WORD>(m_pFormatter->GetTemperatureDecimals()) : 1;
    const int celsiusDisplay = m_bFahrenheit ? 0 : 1;
    // The limit functions are asked for the unit on display, so the range is in the same unit as
    // the number in the cell. The last argument separates temperatures from differences, as it
    // does in ToDisplay.
    const double lowest = GetSetPointDisplayValue(GetMinimumSetPoint(celsiusDisplay), celsiusDisplay, true);
    const double highest = GetSetPointDisplayValue(GetMaximumSetPoint(celsiusDisplay), celsiusDisplay, true);
    const double widest = GetSetPointDisplayValue(GetMaximumTolerance(celsiusDisplay), celsiusDisplay, false);
    const double narrowest = GetSetPointDisplayValue(GetMinimumTolerance(celsiusDisplay), celsiusDisplay, false);
    const auto r = static_cast<DWORD>(row);
    // Number cells that refuse what lies outside their column's range; the
    // lower tolerance may be typed without its sign, it is stored below the
    // set point all the same.
    for (DWORD column = 1; column <= 3; ++column)
        m_pSetPointGrid->MakeCellANumberEdit(r, column, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES,
                                             GX_NUMBER_DOUBLE);
    m_pSetPointGrid->SetNumberEditRange(r, 1, lowest, highest);
    m_pSetPointGrid->SetNumberEditRange(r, 2, narrowest, widest);
    m_pSetPointGrid->SetNumberEditRange(r, 3, -widest, widest);
    m_pSetPointGrid->SetCellValue(r, 1, ToDisplay(setPoint.GetSetPointTemperature().GetCelsius(), true), decimals,
                                  lowest, highest);
    // Tolerances are shown by size, with the sign set by the column: stored values of 5 and -3
    // appear as 5 and -3, and a lower tolerance stored as 3 would also appear as -3. Column 3 is
    // written after column 2, so if that write sets off the mirroring in OnSetPointCellChanged,
    // the set point's own lower tolerance still wins.
    m_pSetPointGrid->SetCellValue(r, 2, ToDisplay(std::fabs(setPoint.GetUpperTolerance().GetCelsius()), false),
                                  decimals, 0.0, widest);
    m_pSetPointGrid->SetCellValue(r, 3, -ToDisplay(std::fabs(setPoint.GetLowerTolerance().GetCelsius()), false),
                                  decimals, -widest, 0.0);
}

// Fills an empty grid with one grey, disabled row. The grid then reports a row count of 1 although
// m_setPoints is empty, so code that counts rows or reads cells must look at m_bPlaceholder first.
// Deleting and saving make no sense without a set point and are switched off.
void CAnalysisPropertyPageSurveyDisplayOptions::ShowPlaceholder()
{
    m_pSetPointGrid->SetRowCount(1);
    m_pSetPointGrid->SetCellValue(1, 1, "No set points");
    m_pSetPointGrid->SetCellValue(1, 2, "");
    m_pSetPointGrid->SetCellValue(1, 3, "");
    m_pSetPointGrid->SetCellsBackgroundColor(1, 0, 1, 3, kSurveyPlaceholderColour);
    m_pSetPointGrid->EnableCells(1, 1, 1, 3, FALSE);
    m_bPlaceholder = true;
    kalvix::settings::EnableItem(this, IDC_DELETE_SET_POINT, false);
    kalvix::settings::EnableItem(this, IDC_SAVE_PARAMETERS, false);
}

void CAnalysisPropertyPageSurveyDisplayOptions::RemovePlaceholder()
{
    if (!m_bPlaceholder)
        return;
    // Colour and disabled state are cleared while the row still exists, so that the first set
    // point added starts with a plain, editable row.
    m_pSetPointGrid->ClearCellsAll(1, 0, 1, 3);
    m_pSetPointGrid->SetRowCount(0);
    m_bPlaceholder = false;
    kalvix::settings::EnableItem(this, IDC_DELETE_SET_POINT, m_bEditable);
    kalvix::settings::EnableItem(this, IDC_SAVE_PARAMETERS, m_bEditable);
}

// Filling rebuilds rows, set points and origins from the working copy; reading back replaces the
// copy's whole list with what the grid shows. The caller must make sure that the grid, the copy
// and the formatter exist.
void CAnalysisPropertyPageSurveyDisplayOptions::ExchangeSetPoints(CDataExchange* pDX)
{
    CGXGrid* grid = m_pSetPointGrid.get();
    if (!pDX->m_bSaveAndValidate) {
        m_setPoints.clear();
        m_setPointOrigins.clear();
        grid->SetRowCount(0);
        grid->SetColCount(3);
        grid->EnableHeaders(FALSE, TRUE);
        const CString unit = m_pFormatter->GetTemperatureUnitText().c_str();
        // The pack's headings with the unit, the program's own without them.
        const auto heading = [&unit](UINT id, const char* fallback) {
            // AfxFormatString1 puts the unit into the resource text. If no text comes back, the
            // heading is put together from the fallback, such as "Tolerance" followed by the unit
            // in brackets.
            CString text;
            AfxFormatString1(text, id, unit);
            return text.IsEmpty() ? CString(fallback) + " (" + unit + ")" : text;
        };
        grid->SetCellValue(0, 1, heading(IDS_SET_POINT_HEADING, "Set point").GetString());
        grid->SetCellValue(0, 2, heading(IDS_TOLERANCE_HEADING, "Tolerance").GetString());
        m_bPlaceholder = false;
        if (m_pWorkingCopy->GetSetPointCount() == 0) {
            ShowPlaceholder();
        } else {
            grid->SetRowCount(static_cast<ROWCOL>(m_pWorkingCopy->GetSetPointCount()));
            for (int i = 0; i < m_pWorkingCopy->GetSetPointCount(); ++i) {
                m_setPoints.push_back(*m_pWorkingCopy->GetSetPoint(i));
                // The origin is the set point's index in the copy at the time the grid is filled.
                // It travels with the row through additions and deletions, so OnOK can tell which
                // indices are gone.
                m_setPointOrigins.push_back(i);
                FillSetPointRow(i + 1, m_setPoints.back());
            }
            kalvix::settings::EnableItem(this, IDC_DELETE_SET_POINT, m_bEditable);
            kalvix::settings::EnableItem(this, IDC_SAVE_PARAMETERS, m_bEditable);
        }
        grid->EnableCells(0, 0, 0, 3, FALSE);
        return;
    }
    // A set point or a tolerance still being typed counts as typed, once
    // its cell's range check takes it (before anything is cleared: a value
    // refused keeps the page and the set points as they were).
    if (!m_bPlaceholder)
        DDV_Grid(pDX, grid);
    // With the placeholder up the list stays empty, which is how deleting the last set point
    // reaches the copy.
    m_pWorkingCopy->ClearSetPoints();
    if (m_bPlaceholder)
        return;
    const int rows = static_cast<int>(grid->GetRowCount());
    for (int row = 1; row <= rows && row <= static_cast<int>(m_setPoints.size()); ++row) {
        int error = 0;
        const double shown = grid->GetCellDoubleValue(row, 1, error);
        const double upper = std::fabs(grid->GetCellDoubleValue(row, 2, error));
        const double lower = std::fabs(grid->GetCellDoubleValue(row, 3, error));
        // Starts from the stored set point and overwrites only the three values the grid shows, so
        // its other fields survive the round trip. The lower tolerance is negated after its sign
        // is dropped: typing 5 or -5 both stores -5.
        CFurnaceSurveyAnalysisSetPoint setPoint = m_setPoints[static_cast<size_t>(row - 1)];
        setPoint.SetSetPointTemperature(CDegreesC(ToCelsius(shown, true), kUnitCelsius));
        setPoint.SetUpperTolerance(CDegreesC(ToCelsius(upper, false), kUnitCelsius));
        setPoint.SetLowerTolerance(CDegreesC(-ToCelsius(lower, false), kUnitCelsius));
        m_pWorkingCopy->AddSetPoint(setPoint);
    }
}

// Checks come before changes on the way back: the times, the band and the grid cells are validated
// before ExchangeSetPoints clears the copy's list, the first change made to the copy. A refused
// value therefore leaves the whole copy as it was. Checks added later belong ahead of that call.
void CAnalysisPropertyPageSurveyDisplayOptions::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || m_pDisplayOptions == nullptr)
        return;
    CExchangeFormatterScope scope(m_pFormatter);
    // On the way back the interval is read only if the restriction is checked, so whatever stands
    // in the disabled field cannot hold up the page.
    if (!pDX->m_bSaveAndValidate || kalvix::settings::IsItemChecked(this, IDC_RESTRICT_RESULTS)) {
        CUnitsExchange::DDX_Time(pDX, IDC_RESULTS_INTERVAL, m_resultsIntervalMs);
        CUnitsExchange::DDV_Time(pDX, m_resultsIntervalMs, CMilliseconds(kShortestResultsIntervalMs),
                                 CMilliseconds(kLongestResultsIntervalMs));
    }
    // Also covers an exchange that runs before OnInitDialog has made the grid.
    if (!m_pWorkingCopy || !m_pSetPointGrid)
        return;
    if (!pDX->m_bSaveAndValidate || m_bEditable) {
        CUnitsExchange::DDX_Time(pDX, IDC_SET_POINT_TIME, m_setPointTimeMs);
        CUnitsExchange::DDV_Time(pDX, m_setPointTimeMs, CMilliseconds(kShortestSetPointTimeMs),
                                 CMilliseconds(kLongestSetPointTimeMs));
    }
    if (!pDX->m_bSaveAndValidate) {
        // The band is a distance from the set point, so it is exchanged as a difference, without
        // the Fahrenheit offset. The same false argument goes with the check further down.
        CUnitsExchange::DDX_Temperature(pDX, IDC_LOCATION_BAND, m_locationBand, false);
        ExchangeSetPoints(pDX);
        SyncProbeSelection(false);
        return;
    }
    if (!m_bEditable)
        return;
    if (kalvix::settings::IsItemChecked(this, IDC_AUTO_LOCATION)) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_LOCATION_BAND, m_locationBand, false);
        const CProductLimits* limits = m_pFormatter->GetProductLimits();
        if (limits != nullptr)
            CUnitsExchange::DDV_Temperature(pDX, m_locationBand.GetCelsius(), CDegreesC(0.0, kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius), false);
    }
    ExchangeSetPoints(pDX);
    m_pWorkingCopy->SetMinimumSurveyTime(CMilliseconds(m_setPointTimeMs));
    m_pWorkingCopy->m_nApproachBandMode = kalvix::settings::IsItemChecked(this, IDC_AUTO_LOCATION) ? 1 : 0;
    // With automatic location off, the band and the overshoot check are not taken over, so the
    // copy keeps its earlier values for when the mode is switched on again.
    if (m_pWorkingCopy->m_nApproachBandMode != 0) {
        m_pWorkingCopy->SetApproachBand(m_locationBand);
        m_pWorkingCopy->m_nOvershootCheck = kalvix::settings::IsItemChecked(this, IDC_SECOND_LOCATION) ? 1 : 0;
    }
    m_pWorkingCopy->m_nShowApproachStart = kalvix::settings::IsItemChecked(this, IDC_THIRD_LOCATION) ? 1 : 0;
    SyncProbeSelection(true);
}

// A new upper tolerance is mirrored to the lower one: typing 4 in column 2 puts -4 in column 3. An
// unequal lower tolerance is therefore typed after the upper one. Changes to the other columns are
// ignored, which also keeps the write to column 3 from triggering another round.
void CAnalysisPropertyPageSurveyDisplayOptions::OnSetPointCellChanged(int row, int column)
{
    if (!m_pSetPointGrid || m_bPlaceholder || row < 1 || column != 2)
        return;
    int error = 0;
    const double upper = std::fabs(m_pSetPointGrid->GetCellDoubleValue(static_cast<DWORD>(row), 2, error));
    if (error != 0)
        return;
    const WORD decimals = m_pFormatter != nullptr ? static_cast<WORD>(m_pFormatter->GetTemperatureDecimals()) : 1;
    const int celsiusDisplay = m_bFahrenheit ? 0 : 1;
    const double widest = GetSetPointDisplayValue(GetMaximumTolerance(celsiusDisplay), celsiusDisplay, false);
    m_pSetPointGrid->SetCellValue(static_cast<DWORD>(row), 3, -upper, decimals, -widest, 0.0);
}

// Appends a row that continues from the last one. Its values are read from the grid, because what
// the user has typed there is not in m_setPoints. The first set point of all starts at 0 in the
// display unit with the default tolerance on both sides.
void CAnalysisPropertyPageSurveyDisplayOptions::OnAddSetPoint()
{
    if (!m_pSetPointGrid || !m_bEditable)
        return;
    RemovePlaceholder();
    const int rows = static_cast<int>(m_pSetPointGrid->GetRowCount());
    CFurnaceSurveyAnalysisSetPoint added;
    // The step and the tolerance in round figures of the display unit.
    double shown = 0.0;
    // A new set point is held to the band of the one before it, as typed;
    // the first one to the default band.
    const int celsiusDisplay = m_bFahrenheit ? 0 : 1;
    double upper = GetSetPointDisplayValue(GetDefaultTolerance(celsiusDisplay), celsiusDisplay, false);
    double lower = upper;
    if (rows > 0) {
        const auto last = static_cast<DWORD>(rows);
        int error = 0;
        shown = m_pSetPointGrid->GetCellDoubleValue(last, 1, error) +
                GetSetPointDisplayValue(GetDefaultSetPointStep(celsiusDisplay), celsiusDisplay, false);
        // Each side has its own error value, so an unreadable cell falls back to the default
        // tolerance without affecting the other. A last row of 4 and -2 gives the new row 4 and
        // -2.
        int upperError = 0, lowerError = 0;
        const double lastUpper = std::fabs(m_pSetPointGrid->GetCellDoubleValue(last, 2, upperError));
        const double lastLower = std::fabs(m_pSetPointGrid->GetCellDoubleValue(last, 3, lowerError));
        if (!upperError)
            upper = lastUpper;
        if (!lowerError)
            lower = lastLower;
    }
    added.SetSetPointTemperature(CDegreesC(ToCelsius(shown, true), kUnitCelsius));
    added.SetUpperTolerance(CDegreesC(ToCelsius(upper, false), kUnitCelsius));
    added.SetLowerTolerance(CDegreesC(-ToCelsius(lower, false), kUnitCelsius));
    m_pSetPointGrid->SetRowCount(static_cast<ROWCOL>(rows + 1));
    m_setPoints.push_back(added);
    // The -1 marks a set point that has no counterpart in the list the grid was filled from.
    m_setPointOrigins.push_back(-1);
    FillSetPointRow(rows + 1, added);
    m_pSetPointGrid->SetCurrentCell(static_cast<ROWCOL>(rows + 1), 1);
}

// Removes the current row from the grid and from both parallel vectors. The working copy still
// holds the set point until the next exchange reads the grid back.
void CAnalysisPropertyPageSurveyDisplayOptions::OnDeleteSetPoint()
{
    if (!m_pSetPointGrid || m_bPlaceholder || !m_bEditable)
        return;
    ROWCOL row = 0;
    ROWCOL column = 0;
    const int rows = static_cast<int>(m_pSetPointGrid->GetRowCount());
    if (rows == 0 || !m_pSetPointGrid->GetCurrentCell(row, column) || row < 1 || static_cast<int>(row) > rows)
        return;
    m_pSetPointGrid->DeleteRows(row, row);
    if (row - 1 < m_setPoints.size())
        m_setPoints.erase(m_setPoints.begin() + static_cast<std::ptrdiff_t>(row - 1));
    if (row - 1 < m_setPointOrigins.size())
        m_setPointOrigins.erase(m_setPointOrigins.begin() + static_cast<std::ptrdiff_t>(row - 1));
    if (m_pSetPointGrid->GetRowCount() == 0) {
        ShowPlaceholder();
        return;
    }
    // The cursor stays on the same row number, or moves to the new last row. Deleting row 2 of 3
    // leaves it on row 2, the former third; deleting row 3 of 3 moves it to row 2.
    m_pSetPointGrid->SetCurrentCell(std::min<ROWCOL>(row, m_pSetPointGrid->GetRowCount()), 1);
}

// The working copy needs no undoing: the recipe is written in OnOK and nowhere else on this page.
void CAnalysisPropertyPageSurveyDisplayOptions::OnCancel()
{
    if (m_pColourPopup)
        m_pColourPopup->Close();
    CPropertyPage::OnCancel();
}

// Takes the working copy and m_resultsIntervalMs as the last exchange left them, since it calls no
// UpdateData itself; check boxes and colours are read directly from the controls. The edit trail
// and the alarm clean-up compare old settings with new, so both must run before the copy
// overwrites the recipe's parameters.
void CAnalysisPropertyPageSurveyDisplayOptions::OnOK()
{
    if (m_pColourPopup)
        m_pColourPopup->Close();
    if (m_pDisplayOptions == nullptr || m_pRun == nullptr)
        return;
    // A process file locked by a password keeps its recipe; the display
    // options are still the user's.
    if (m_bEditable && m_pWorkingCopy && m_pRecipeParameters != nullptr) {
        // A surveyed run's trail tells the set points deleted and what else
        // changed, from what to what.
        if (m_pRun->IsFurnaceSurveyRun() && m_pRecipeParameters->GetSetPointCount() > 0)
            RecordSurveySettingsEdited(*m_pRun, *m_pRecipeParameters, *m_pWorkingCopy, m_setPointOrigins, m_pFormatter);
        // The events and alarms of the set points deleted go with them.
        const bool followed = static_cast<int>(m_setPointOrigins.size()) == m_pWorkingCopy->GetSetPointCount();
        // An index of the old list that no longer occurs among the origins was deleted. With three
        // set points, the second deleted and one added, the origins are 0, 2, -1, so only index 1
        // loses its alarms. Going from the highest index down keeps the remaining ones valid
        // should a removal renumber those above it. If origins and copy differ in number, nothing
        // is removed.
        for (int i = m_pRecipeParameters->GetSetPointCount() - 1; followed && i >= 0; --i)
            if (std::find(m_setPointOrigins.begin(), m_setPointOrigins.end(), i) == m_setPointOrigins.end())
                m_pRun->RemoveItemAlarms(CFurnaceSurveyAnalysisParameters::kTypeCode, i, true);
        *m_pRecipeParameters = *m_pWorkingCopy;
        // From here on the recipe's parameters already hold the new settings. A run that has set
        // points is marked as a survey run if it was not one before; with an empty list the mark
        // is not touched.
        if (m_pRecipeParameters->GetSetPointCount() > 0) {
            if (!m_pRun->IsFurnaceSurveyRun())
                m_pRun->SetFurnaceSurveyRun(true, false);
            if (m_pRecipeParameters->m_nApproachBandMode != 0 || m_pRecipeParameters->m_nShowApproachStart != 0)
                m_pRecipeParameters->CalculateApproachStarts(m_pRun);
            const int count = m_pRecipeParameters->GetSetPointCount();
            const int selected = m_pRecipeParameters->GetSelectedSetPoint();
            // A selection that still fits is kept. If index 3 was selected and two set points
            // remain, index 1, the last, is selected.
            if (selected < 0 || selected >= count)
                m_pRecipeParameters->SetSelectedSetPoint(count - 1);
        }
    }
    if (m_pCalculations)
        for (int i = 0; i < kCalculationCount; ++i)
            m_pDisplayOptions->SetSwitch(SurveyDisplayOptions::kShowFurnaceClass + i, m_pCalculations->IsRowChecked(i + 1) ? 1 : 0);
    m_pDisplayOptions->SetSwitch(SurveyDisplayOptions::kShowResults, kalvix::settings::IsItemChecked(this, IDC_SHOW_RESULTS) ? 1 : 0);
    const bool restrict = kalvix::settings::IsItemChecked(this, IDC_RESTRICT_RESULTS);
    m_pDisplayOptions->SetSwitch(SurveyDisplayOptions::kRestrictResultsDisplay, restrict ? 1 : 0);
    if (restrict) {
        // The interval is a whole number of the temperature probes' common
        // sample interval, at least one.
        std::int64_t interval = m_resultsIntervalMs;
        CMilliseconds common;
        if (m_pRun->GetCommonSampleInterval(common, 0) && common.GetMilliseconds() > 0) {
            const std::int64_t step = common.GetMilliseconds();
            // Rounds to the nearest multiple. With a common interval of 500 ms, 1200 becomes 1000
            // and 1250 becomes 1500; 100 would round to 0 and is raised to 500. If the run has no
            // common interval, the typed value is stored unchanged.
            interval = std::max<std::int64_t>(step, ((interval + step / 2) / step) * step);
        }
        m_pDisplayOptions->m_resultsSampleIntervalMs = static_cast<double>(interval);
    }
    m_pDisplayOptions->SetSwitch(SurveyDisplayOptions::kResultsHideBlankRows,
                                 kalvix::settings::IsItemChecked(this, IDC_HIDE_BLANK_ROWS) ? 1 : 0);
    m_pDisplayOptions->SetSwitch(SurveyDisplayOptions::kShowGraphRange,
                                 kalvix::settings::IsItemChecked(this, IDC_SHOW_GRAPH_RANGE) ? 1 : 0);
    m_pDisplayOptions->SetSwitch(SurveyDisplayOptions::kShowHorizontalLimits,
                                 kalvix::settings::IsItemChecked(this, IDC_SHOW_HORIZONTAL_LIMITS) ? 1 : 0);
    m_pDisplayOptions->SetSwitch(SurveyDisplayOptions::kGraphRangeColour, static_cast<int>(m_pGraphRangeButton->m_colour));
    m_pDisplayOptions->SetSwitch(SurveyDisplayOptions::kCurrentRangeColour,
                                 static_cast<int>(m_pCurrentRangeButton->m_colour));
}

// Switching to another page hides this one, and an open colour popup must not be left behind.
void CAnalysisPropertyPageSurveyDisplayOptions::hideEvent(QHideEvent* e)
{
    if (m_pColourPopup)
        m_pColourPopup->Close();
    CPropertyPage::hideEvent(e);
}

// A click on the bare page counts as a click beside the popup and closes it.
void CAnalysisPropertyPageSurveyDisplayOptions::mousePressEvent(QMouseEvent* e)
{
    if (m_pColourPopup)
        m_pColourPopup->Close();
    CPropertyPage::mousePressEvent(e);
}

// Returns null for an id that belongs to neither colour button.
CColorButton* CAnalysisPropertyPageSurveyDisplayOptions::GetColourButton(int id) const
{
    if (id == IDC_GRAPH_RANGE_COLOUR)
        return m_pGraphRangeButton;
    return id == IDC_CURRENT_RANGE_COLOUR ? m_pCurrentRangeButton : nullptr;
}

// A probe whose run or result cannot be found counts as flagged too, so its button is disabled and
// its stored selection left alone. Run 0 is the page's own run, and run n is overlay n - 1.
bool CAnalysisPropertyPageSurveyDisplayOptions::IsResultFlagged(const SSurveyProbe& probe) const
{
    const CVekfile* run = probe.run == 0 ? m_pRun : m_pRun->GetOverlay(probe.run - 1);
    const CProbeResult* result = run != nullptr ? run->GetProbeResult(probe.probe, false, true) : nullptr;
    return result == nullptr || (result->GetProbeFlags() & kSurveyExcludedProbe) != 0;
}

void CAnalysisPropertyPageSurveyDisplayOptions::MakeProbeButtons()
{
    // The run itself, then, in a multi-logger run set, every overlay shown
    // that belongs to it.
    m_probes.clear();
    // Counts the probes of each run found, including overlays that do not belong to the survey and
    // probes of other measurement types, so a button's id depends on the probe's place among them
    // all. After a run of 6 probes and an overlay of 4 that does not belong, the next overlay's
    // first probe has global number 10.
    int global = 0;
    const int overlays = m_pRun->GetOverlayCount(true, false);
    for (int runIndex = 0; runIndex <= overlays; ++runIndex) {
        const CVekfile* run = runIndex == 0 ? m_pRun : m_pRun->GetOverlay(runIndex - 1);
        if (run == nullptr)
            continue;
        const bool belongs = runIndex == 0 || (m_pRun->IsMultiLoggerRun() && run->IsMultiLoggerRun()
                                               && m_pRun->IsOverlayVisible(runIndex - 1) != 0);
        const int count = run->GetProbeCount(false, false, true);
        for (int p = 0; p < count; ++p, ++global) {
            const CProbeResult* probe = run->GetProbeResult(p, false, true);
            // Only probes of measurement type 0 are offered. The entry keeps the run and the index
            // within it, which is how the parameters address a selection.
            if (belongs && probe != nullptr && probe->GetMeasurementType() == 0)
                m_probes.push_back({runIndex, p, global});
        }
    }
    QWidget* place = GetDlgItem(IDC_PROBE_PLACE);
    m_pBank = new CProbeButtonBank(place != nullptr ? place->parentWidget() : this);
    AddControl(m_pBank, IDC_PROBE_BANK);
    // Buttons are made for the first probes up to one row. Those beyond it are reachable through
    // the probe list, whose button the last line of this method shows when needed.
    const int shown = std::min<int>(static_cast<int>(m_probes.size()), kProbeButtonRow);
    m_pBank->SetRowCount(1);
    // An empty probe list still gives a row width of 1, so the bank is never asked to arrange zero
    // buttons per row.
    m_pBank->SetButtonsPerRow(std::max(shown, 1));
    const CProbeColors* colours = m_pSheet != nullptr ? m_pSheet->GetProbeColours() : nullptr;
    for (int i = 0; i < shown; ++i) {
        const SSurveyProbe& probe = m_probes[static_cast<size_t>(i)];
        const CVekfile* run = probe.run == 0 ? m_pRun : m_pRun->GetOverlay(probe.run - 1);
        const CProbeResult* result = run->GetProbeResult(probe.probe, false, true);
        const int number = result->GetProbeNumber();
        CString caption;
        caption.Format("%s%d", static_cast<const char*>(kalvix::ui::LoadKitString(IDS_SURVEY_PROBE_PREFIX)), number);
        auto* button = new CProbeButton;
        button->SetPushOnPushOff(1);
        button->resize(kSurveyProbeButtonSize, kSurveyProbeButtonSize);
        button->SaveClientRect();
        button->SetCaption(caption);
        // Probe numbers start at 1 and the palette index at 0.
        button->SetTextColour(colours != nullptr ? colours->GetProbeColour(number - 1, probe.run) : 0);
        button->SetMarkerType(result->GetMeasurementType());
        m_pBank->AddButton(button);
        AddControl(button, IDC_FIRST_PROBE_BUTTON + probe.global);
    }
    m_pBank->ArrangeButtons();
    if (place != nullptr) {
        if (QLayout* layout = place->parentWidget() != nullptr ? place->parentWidget()->layout() : nullptr)
            delete layout->replaceWidget(place, m_pBank);   // the placeholder's item is ours
        m_pBank->setMinimumSize(m_pBank->GetWidth(), m_pBank->GetHeight());
        place->hide();
    }
    m_pBank->show();
    kalvix::settings::ShowItem(this, IDC_PROBE_LIST, shown < static_cast<int>(m_probes.size()));
}

// Carries the selection between buttons and working copy, in the direction given by toCopy. A
// button that is up means the probe is selected, a latched one that it is left out; both branches
// must keep to this.
void CAnalysisPropertyPageSurveyDisplayOptions::SyncProbeSelection(bool toCopy)
{
    if (!m_pWorkingCopy || m_pBank == nullptr || m_pRun == nullptr)
        return;
    if (toCopy) {
        // Every run of the set keeps a list as long as its probes; what the
        // buttons do not show keeps its earlier state.
        const int runs = m_pRun->GetRunCount(false);
        // The list is fitted only when it has fewer entries than the run set, so entries for
        // further runs are not cut off here.
        if (m_pWorkingCopy->GetProbeSelectionRunCount() < runs)
            m_pWorkingCopy->FitProbeSelection(runs);
        for (int r = 0; r < runs; ++r) {
            const CVekfile* run = r == 0 ? m_pRun : m_pRun->GetOverlay(r - 1);
            if (run != nullptr)
                m_pWorkingCopy->FitRunProbeSelection(r, run->GetProbeCount(false, false, true));
        }
        // The loop ends with the buttons, not with m_probes, which may be longer. Excluded probes
        // are passed over because their buttons are disabled and say nothing about the stored
        // choice.
        for (int i = 0; i < m_pBank->GetButtonCount(); ++i) {
            const SSurveyProbe& probe = m_probes[static_cast<size_t>(i)];
            if (!IsResultFlagged(probe))
                m_pWorkingCopy->SetProbeSelected(probe.run, probe.probe,
                                                 kalvix::settings::IsProbeButtonUp(m_pBank, i) ? 1 : 0);
        }
        return;
    }
    for (int i = 0; i < m_pBank->GetButtonCount(); ++i) {
        const SSurveyProbe& probe = m_probes[static_cast<size_t>(i)];
        CEnhancedButton* button = m_pBank->GetButton(i);
        if (IsResultFlagged(probe)) {
            button->SetState(CEnhancedButton::StateDisabled);
            button->setEnabled(false);
            continue;
        }
        button->SetState(m_pWorkingCopy->IsProbeSelected(probe.run, probe.probe) != 0 ? CEnhancedButton::StateNormal
                                                                                      : CEnhancedButton::StateLatched);
        button->setEnabled(m_bEditable != 0);
    }
    m_pBank->ArrangeButtons();
}

// Offers the complete probe list, including probes without a button. The buttons are written to
// the copy first, so the dialog opens with what they show, and they are set again from the copy
// after a change.
void CAnalysisPropertyPageSurveyDisplayOptions::OnProbeList()
{
    if (!m_pWorkingCopy || m_pRun == nullptr || m_pSheet == nullptr)
        return;
    SyncProbeSelection(true);
    const int count = static_cast<int>(m_probes.size());
    // Entry i belongs to m_probes[i], across all runs of the set. The dialog works on this vector,
    // not on the copy, so leaving it without OK, or opening it for a locked file, changes nothing.
    std::vector<int> selection(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        selection[static_cast<size_t>(i)] =
            m_pWorkingCopy->IsProbeSelected(m_probes[static_cast<size_t>(i)].run, m_probes[static_cast<size_t>(i)].probe);
    int rows = 0;
    int perRow = 0;
    GetProbeButtonLayout(count, rows, perRow);
    CProbeListDlg dialog(nullptr, rows, perRow, std::min(count, kSurveyProbeListLimit),
                         const_cast<CProbeColors*>(m_pSheet->GetProbeColours()), m_pRun, nullptr, &selection,
                         m_bEditable, m_pSheet->GetHelpUtility(), 1, 0);
    dialog.m_bTypeFilter = 1;
    dialog.m_nFilterType = 0;
    dialog.m_bUseProbeEnabledState = 0;
    dialog.m_bResultFlagFilter = 1;
    dialog.m_nResultFlagMask = kSurveyExcludedProbe;
    dialog.m_bIncludeOverlays = 0;
    if (dialog.DoModal() != IDOK || !m_bEditable)
        return;
    for (int i = 0; i < count && i < static_cast<int>(selection.size()); ++i)
        m_pWorkingCopy->SetProbeSelected(m_probes[static_cast<size_t>(i)].run, m_probes[static_cast<size_t>(i)].probe,
                                         selection[static_cast<size_t>(i)] != 0 ? 1 : 0);
    SyncProbeSelection(false);
}

// Loads a parameters file into the working copy, so the recipe still changes only with OK. The
// page is read back first, and a refused entry stops the load before the request goes out. Returns
// 1 when the handler reports success, otherwise 0; what was typed until then is already in the
// copy.
int CAnalysisPropertyPageSurveyDisplayOptions::OnLoadParameters()
{
    const CAnalysisView* view = m_pSheet != nullptr ? m_pSheet->GetAnalysisView() : nullptr;
    if (!m_pWorkingCopy || view == nullptr || !m_bEditable || !UpdateData(TRUE))
        return 0;
    CString path;
    SAnalysisParametersFileRequest request;
    request.open = 1;
    request.parameters = m_pWorkingCopy.get();
    request.fileName = &path;
    if (!view->PageHandlers().Ask(kAnalysisParametersFileCode, &request))
        return 0;
    RefillFromCopy();
    return 1;
}

// Repeats the copy-to-page part of OnInitDialog after the copy was replaced. The members must be
// refreshed before UpdateData(FALSE), since the exchange shows m_setPointTimeMs and m_locationBand
// and not the copy's values; without that the page would go on showing the old ones.
void CAnalysisPropertyPageSurveyDisplayOptions::RefillFromCopy()
{
    m_setPointTimeMs = m_pWorkingCopy->GetMinimumSurveyTime().GetMilliseconds();
    m_locationBand = m_pWorkingCopy->GetApproachBand();
    kalvix::settings::SetItemChecked(this, IDC_AUTO_LOCATION, m_pWorkingCopy->m_nApproachBandMode != 0);
    kalvix::settings::SetItemChecked(this, IDC_SECOND_LOCATION, m_pWorkingCopy->m_nOvershootCheck != 0);
    kalvix::settings::SetItemChecked(this, IDC_THIRD_LOCATION, m_pWorkingCopy->m_nShowApproachStart != 0);
    OnAutoLocation();
    UpdateData(FALSE);
    const bool any = m_pWorkingCopy->GetSetPointCount() > 0;
    kalvix::settings::EnableItem(this, IDC_DELETE_SET_POINT, any && m_bEditable);
    kalvix::settings::EnableItem(this, IDC_SAVE_PARAMETERS, any && m_bEditable);
}

// Saves what is on the page, not what is in the recipe: the exchange first brings the typed values
// into the copy, and a refused entry means that no request is sent. A request with open set to 0
// asks for saving, with 1 for loading.
int CAnalysisPropertyPageSurveyDisplayOptions::OnSaveParameters()
{
    const CAnalysisView* view = m_pSheet != nullptr ? m_pSheet->GetAnalysisView() : nullptr;
    if (!m_pWorkingCopy || view == nullptr || !UpdateData(TRUE))
        return 0;
    CString path;
    SAnalysisParametersFileRequest request;
    request.open = 0;
    request.parameters = m_pWorkingCopy.get();
    request.fileName = &path;
    return view->PageHandlers().Ask(kAnalysisParametersFileCode, &request) != 0 ? 1 : 0;
}
