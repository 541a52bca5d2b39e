/*
 * Runs the tool window that sets the base level, time window, alarms and band colours of an area
 * under curve analysis. Clicks and typing write straight into the run's recipe or the display
 * options and broadcast a change message, so the effect shows while the window is open. Alarm
 * edits go to a working copy of the parameters, and band colours stay in their grid, until
 * StoreOnOK writes them. RestoreOnCancel undoes the live changes from values saved in
 * OnInitDialog. m_bReady silences the handlers while the code itself fills the controls, and one
 * colour picker at most is tracked through m_pPicker.
 */
#include "kalvix/analysisui/ui/area_under_curve_analysis_options_dlg.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/area_under_curve_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/bc_colors_grid.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/analysis/results/area_under_curve_analysis_results.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace area_under_curve_analysis_options_dlg {

using AreaDlg = CAreaUnderCurveAnalysisOptionsDlg;
// RegisterWindowMessage gives the same id for the same text, so this spelling must match that of
// the windows that listen.
constexpr const char* kAreaOptionsChanged = "Analysis View: Area Under Curve Options Changed";
constexpr const char* kShowAreaOptions = "Analysis View: Show Area Options dlg";
constexpr int kAreaAlarmRows = 2;
// The number of rows in view, not of bands; the band count comes from the display options.
constexpr int kAreaBandRows = 4;
// In degrees Celsius. A smaller difference from the recipe's level is not treated as a change.
constexpr double kAreaThresholdTolerance = 1e-9;

} // namespace area_under_curve_analysis_options_dlg

using namespace area_under_curve_analysis_options_dlg;

// Makes the controls without values; OnInitDialog fills them. The three inserts at 0, 1 and 2 put
// the threshold, its note and the time window at the top of the base class's content, and the
// colour section is appended at the end.
CAreaUnderCurveAnalysisOptionsDlg::CAreaUnderCurveAnalysisOptionsDlg(QWidget* parent, CVekfile* run,
                                                                     CAnalysis* analysis)
    : CAnalysisToolWindow(IDD, parent, run, analysis)
{
    auto* threshold = new QHBoxLayout;
    QCheckBox* thresholdOn = kalvix::settings::MakeCheckBox(this, IDC_THRESHOLD_ON, "Above");
    threshold->addWidget(thresholdOn);
    threshold->addWidget(AddControl(new QLineEdit, IDC_THRESHOLD));
    threshold->addWidget(AddControl(new QLabel, IDC_TEMPERATURE_UNIT));
    m_pContent->insertLayout(0, threshold);
    m_pContent->insertWidget(1, AddControl(new QLabel, IDC_BASE_LEVEL_NOTE));
    QCheckBox* timeWindow = kalvix::settings::MakeCheckBox(this, IDC_TIME_WINDOW_ON, "Only within the time window");
    m_pContent->insertWidget(2, timeWindow);
    m_pColourSection = new QWidget;
    auto* colours = new QVBoxLayout(m_pColourSection);
    colours->setContentsMargins(0, 0, 0, 0);
    colours->addWidget(AddControl(new QLabel(QStringLiteral("Area bands")), IDC_COLOUR_LABEL));
    colours->addWidget(AddControl(new QLabel, IDC_COLOUR_NOTE));
    QCheckBox* bands = kalvix::settings::MakeCheckBox(this, IDC_COLOUR_BANDS, "Shade the areas");
    colours->addWidget(bands);
    // Holds the place for the colour grid, which is not made until OnInitDialog. That method finds
    // this widget by its object name, so the two strings must stay equal.
    auto* place = new QWidget;
    place->setObjectName(QStringLiteral("areaColourPlace"));
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    colours->addWidget(place);
    m_pContent->addWidget(m_pColourSection);
    // Qt sends clicked for the user's clicks but not for setChecked. OnInitDialog can therefore
    // set the boxes without running these handlers, and calls them itself afterwards.
    connect(thresholdOn, &QCheckBox::clicked, this, [this] { OnThresholdClicked(); });
    connect(timeWindow, &QCheckBox::clicked, this, [this] { OnTimeWindowClicked(); });
    connect(bands, &QCheckBox::clicked, this, [this] { OnColourBandsClicked(); });
    // Unlike clicked, textChanged also comes when code sets the text. OnThresholdEdited relies on
    // m_bReady to tell the two apart.
    connect(GetDlgItemAs<QLineEdit>(IDC_THRESHOLD), &QLineEdit::textChanged, this, [this] { OnThresholdEdited(); });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kSelectColorDlgSelectedMessage), [this](CWindowMessageEvent&) {
        OnColourSelected();
        return LRESULT(0);
    });
    // Each change is recalculated by the views the window tells (this window
    // among them): the note reads the new results once they all have.
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kAreaOptionsChanged), [this](CWindowMessageEvent&) {
        // A delay of 0 runs the note's update from the event loop, after the present message has
        // been dealt with. With this window as context the call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { ShowBaseLevelNote(); });
        return LRESULT(0);
    });
}

CAreaUnderCurveAnalysisOptionsDlg::~CAreaUnderCurveAnalysisOptionsDlg()
{
    ClosePicker();
}

// Looks the parameters up anew on each call, as instance 0 of their type. The result is null when
// the run, its process file, the recipe or the parameters are missing, so each caller has to test
// it.
CAreaUnderCurveAnalysisParameters* CAreaUnderCurveAnalysisOptionsDlg::GetRecipeParameters() const
{
    const CProcessFile* file = GetRun() != nullptr ? GetRun()->GetProcessFile() : nullptr;
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    return recipe != nullptr ? dynamic_cast<CAreaUnderCurveAnalysisParameters*>(
                                   recipe->FindAnalysisParameters(CAreaUnderCurveAnalysisParameters::kTypeCode, 0))
                             : nullptr;
}

CAreaUnderCurveAnalysisDisplayOptions* CAreaUnderCurveAnalysisOptionsDlg::Options() const
{
    return GetAnalysis() != nullptr ? dynamic_cast<CAreaUnderCurveAnalysisDisplayOptions*>(GetAnalysis()->GetDisplayOptions())
                                    : nullptr;
}

// Without a formatter, recipe parameters or display options the method stops before the working
// copy is made. StoreOnOK then finds no copy and writes nothing.
BOOL CAreaUnderCurveAnalysisOptionsDlg::OnInitDialog()
{
    CAnalysisToolWindow::OnInitDialog();
    CAreaUnderCurveAnalysisParameters* recipe = GetRecipeParameters();
    CAreaUnderCurveAnalysisDisplayOptions* options = Options();
    if (GetUnitsFormatter() == nullptr || recipe == nullptr || options == nullptr)
        return TRUE;
    // The copy serves twice: it collects the edits for OK, and until then it keeps the opening
    // base temperature, which RestoreOnCancel needs because typing changes the recipe at once.
    m_pWorkingCopy = std::make_unique<CAreaUnderCurveAnalysisParameters>();
    m_pWorkingCopy->CopyFrom(recipe);
    m_thresholdC = m_pWorkingCopy->BaseTemperature;
    // The opening switches are kept apart, as the click handlers overwrite them in the recipe and
    // the options while the window is open.
    m_bOpeningThreshold = recipe->UseBaseTemperature;
    m_bOpeningTimeWindow = recipe->UseTimeLimits;
    m_bOpeningColourBands = options->GetShadeArea();
    kalvix::ui::SetControlText(GetDlgItem(IDC_TEMPERATURE_UNIT), GetUnitsFormatter()->GetTemperatureUnitText().c_str());
    kalvix::settings::SetItemChecked(this, IDC_THRESHOLD_ON, recipe->UseBaseTemperature != 0);
    kalvix::settings::SetItemChecked(this, IDC_TIME_WINDOW_ON, recipe->UseTimeLimits != 0);
    kalvix::settings::SetItemChecked(this, IDC_COLOUR_BANDS, options->GetShadeArea() != 0);

    m_pColourGrid = std::make_unique<CBCColorsGrid>();
    auto* place = findChild<QWidget*>(QStringLiteral("areaColourPlace"));
    // The grid is a Qt child of the place and is also owned by m_pColourGrid. Members are
    // destroyed before the QWidget base deletes its children, so the grid leaves its parent first
    // and is deleted only once.
    m_pColourGrid->Create(0, CRect(0, 0, 300, 80), place, IDC_COLOUR_GRID);
    place->layout()->addWidget(m_pColourGrid.get());
    m_pColourGrid->Initialize();
    if (GetUseGridFont())
        ApplyGridFont(m_pColourGrid.get(), GetGridFontHeight());
    m_pColourGrid->m_bExtendedPatterns = 0;
    m_pColourGrid->m_pPalette = GetProbeColours();
    m_pColourGrid->m_nVisibleRows = kAreaBandRows;
    m_pColourGrid->SetBandCount(options->GetColourCount());
    for (int i = 0; i < options->GetColourCount(); ++i) {
        m_pColourGrid->SetColourIndex(i, options->GetColour(i));
        m_pColourGrid->SetPatternIndex(i, options->GetPattern(i));
    }
    const bool editable = IsProcessFileEditable();
    m_pColourGrid->m_bEditable = editable ? 1 : 0;
    m_pColourGrid->BuildGrid();
    m_pColourGrid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    connect(m_pColourGrid.get(), &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        if (msg == GXN_LBUTTONCLICKED && mouse != nullptr)
            OnColourCellClicked(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol));
    });
    // The alarm grid passes to the base class, while the working copy is only lent and has to
    // outlive its use there. If this fails the window opens without the opening broadcast.
    if (!SetUpCommon(std::make_unique<CAreaUnderCurveAlarmGrid>(), m_pWorkingCopy.get(), kAreaAlarmRows,
                     options->GetContractedMode()))
        return TRUE;
    for (int id : {int(IDC_THRESHOLD_ON), int(IDC_TIME_WINDOW_ON), int(IDC_COLOUR_BANDS)})
        kalvix::settings::EnableItem(this, id, m_bEditable);
    // The three handlers are run to enable or disable the fields that depend on each box. With
    // m_bReady at 0 they stay silent, and a single broadcast follows instead of three.
    m_bReady = 0;
    OnThresholdClicked();
    OnTimeWindowClicked();
    OnColourBandsClicked();
    m_bReady = 1;
    GetDlgItem(IDC_THRESHOLD_ON)->setFocus();
    Broadcast(kAreaOptionsChanged, 0, 0);
    ShowBaseLevelNote();
    return TRUE;
}

// start and end are written only when true is returned.
bool CAreaUnderCurveAnalysisOptionsDlg::GetRecipeWindow(std::int64_t& start, std::int64_t& end) const
{
    const CAreaUnderCurveAnalysisParameters* recipe = GetRecipeParameters();
    if (recipe == nullptr)
        return false;
    start = recipe->StartTime.GetMilliseconds();
    end = recipe->EndTime.GetMilliseconds();
    return true;
}

// Writes both ends into the live recipe and sends no message itself. Without recipe parameters the
// call has no effect.
void CAreaUnderCurveAnalysisOptionsDlg::SetRecipeWindow(std::int64_t start, std::int64_t end)
{
    if (CAreaUnderCurveAnalysisParameters* recipe = GetRecipeParameters()) {
        recipe->StartTime = CMilliseconds(start);
        recipe->EndTime = CMilliseconds(end);
    }
}

const char* CAreaUnderCurveAnalysisOptionsDlg::ChangeMessageName() const
{
    return kAreaOptionsChanged;
}

const char* CAreaUnderCurveAnalysisOptionsDlg::ShowMessageName() const
{
    return kShowAreaOptions;
}

std::vector<QWidget*> CAreaUnderCurveAnalysisOptionsDlg::ExtraSections() const
{
    return {m_pColourSection};
}

// The mode goes into the display options at once. It is not among the values RestoreOnCancel puts
// back, so it outlasts a cancel.
void CAreaUnderCurveAnalysisOptionsDlg::OnCompactChanged(bool compact)
{
    ClosePicker();
    if (CAreaUnderCurveAnalysisDisplayOptions* options = Options())
        options->SetContractedMode(compact ? 1 : 0);
}

// Does nothing until the window is set up. Loading fills all fields, but saving reads the
// threshold and the times only when their box is ticked, so text left in a disabled field can't
// stop OK.
void CAreaUnderCurveAnalysisOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!m_bSetUp)
        return;
    CExchangeFormatterScope scope(GetUnitsFormatter());
    // Filling the threshold field triggers OnThresholdEdited, which would write to the recipe and
    // broadcast. The earlier value is restored, not a plain 1, so an exchange during set-up does
    // not end the silence too soon.
    const int ready = m_bReady;
    m_bReady = 0;
    if (!pDX->m_bSaveAndValidate || kalvix::settings::IsItemChecked(this, IDC_THRESHOLD_ON)) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_THRESHOLD, m_thresholdC);
        kalvix::settings::ValidateProductTemperature(pDX, GetUnitsFormatter(), m_thresholdC);
    }
    if (!pDX->m_bSaveAndValidate || kalvix::settings::IsItemChecked(this, IDC_TIME_WINDOW_ON))
        ExchangeTimes(pDX);
    m_bReady = ready;
    if (pDX->m_bSaveAndValidate) {
        // The grids are validated only on saving, after the fields.
        DDV_Grid(pDX, m_pAlarmGrid.get());
        DDV_Grid(pDX, m_pColourGrid.get());
    }
}

// Changes the live recipe only if the window is editable, then enables the threshold field to
// match. The last Broadcast argument is 1 in the handlers that change recipe values and 0 for
// shading and the opening message.
void CAreaUnderCurveAnalysisOptionsDlg::OnThresholdClicked()
{
    const bool on = kalvix::settings::IsItemChecked(this, IDC_THRESHOLD_ON);
    if (CAreaUnderCurveAnalysisParameters* recipe = GetRecipeParameters(); recipe != nullptr && m_bEditable)
        recipe->UseBaseTemperature = on ? 1 : 0;
    if (m_bReady)
        Broadcast(kAreaOptionsChanged, 0, 1);
    kalvix::settings::EnableItem(this, IDC_THRESHOLD, on && m_bEditable);
}

// Works like OnThresholdClicked, but for the time limits, and enables both time fields together.
void CAreaUnderCurveAnalysisOptionsDlg::OnTimeWindowClicked()
{
    const bool on = kalvix::settings::IsItemChecked(this, IDC_TIME_WINDOW_ON);
    if (CAreaUnderCurveAnalysisParameters* recipe = GetRecipeParameters(); recipe != nullptr && m_bEditable)
        recipe->UseTimeLimits = on ? 1 : 0;
    if (m_bReady)
        Broadcast(kAreaOptionsChanged, 0, 1);
    kalvix::settings::EnableItem(this, IDC_TOOL_START, on && m_bEditable);
    kalvix::settings::EnableItem(this, IDC_TOOL_END, on && m_bEditable);
}

// The picker is closed first, because its grid may be disabled by this click. Shading belongs to
// the display options and not the recipe, so it is stored even when the window is not editable.
void CAreaUnderCurveAnalysisOptionsDlg::OnColourBandsClicked()
{
    ClosePicker();
    const bool on = kalvix::settings::IsItemChecked(this, IDC_COLOUR_BANDS);
    if (m_pColourGrid)
        m_pColourGrid->setEnabled(on && m_bEditable);
    if (CAreaUnderCurveAnalysisDisplayOptions* options = Options())
        options->SetShadeArea(on ? 1 : 0);
    if (m_bReady)
        Broadcast(kAreaOptionsChanged, 0, 0);
}

// With the threshold ticked the text is fixed. Otherwise the level comes from the analysis's
// results, so it is right only after they have been recalculated, which is why the change message
// calls this with a delay.
void CAreaUnderCurveAnalysisOptionsDlg::ShowBaseLevelNote()
{
    auto* note = qobject_cast<QLabel*>(GetDlgItem(IDC_BASE_LEVEL_NOTE));
    if (note == nullptr)
        return;
    if (kalvix::settings::IsItemChecked(this, IDC_THRESHOLD_ON)) {
        note->setText(QStringLiteral("The areas lie above this level."));
        return;
    }
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    const auto* results = GetAnalysis() != nullptr
                              ? dynamic_cast<const CAreaUnderCurveAnalysisResults*>(GetAnalysis()->GetResults())
                              : nullptr;
    // The level of the whole-run column is shown. An unset level, missing results or no formatter
    // leave the sentence without a number.
    const double base = results != nullptr ? results->GetBaseLevel(CAreaUnderCurveAnalysisResults::columnWhole)
                                           : kUnsetValue;
    QString text = QStringLiteral("Off: the areas lie above the lowest reading");
    if (formatter != nullptr && !IsUnsetValue(base))
        text += QStringLiteral(", ") +
                kalvix::ui::ToQString(formatter->FormatTemperature(base) + " " + formatter->GetTemperatureUnitText());
    note->setText(text + QStringLiteral("."));
}

// Runs on each change of the text, so a level typed as 150 may pass through 1 and 15, and each one
// that lies within the limits is written and broadcast.
void CAreaUnderCurveAnalysisOptionsDlg::OnThresholdEdited()
{
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    CAreaUnderCurveAnalysisParameters* recipe = GetRecipeParameters();
    if (!m_bReady || !m_bEditable || formatter == nullptr || recipe == nullptr)
        return;
    double shown = 0.0;
    // Text that can't be read as a number, such as an empty field, counts as 0 in the unit shown.
    if (!formatter->ParseDouble(kalvix::ui::GetControlText(GetDlgItem(IDC_THRESHOLD)).GetString(), shown))
        shown = 0.0;
    // The recipe and the product limits hold Celsius, so a Fahrenheit entry is converted before it
    // is compared or stored.
    const double celsius = formatter->GetTemperatureUnit() == 1 ? FahrenheitToCelsius(shown, 1) : shown;
    const CProductLimits* limits = formatter->GetProductLimits();
    // A level outside the limits is passed over without a message, as it may be half typed. The
    // check that can refuse it is in DoDataExchange.
    if (limits != nullptr && (celsius < limits->GetMinimumTemperature() || celsius > limits->GetMaximumTemperature()))
        return;
    // Stops a needless recalculation when the text changes but the value does not, as from 150 to
    // 150.0.
    if (std::fabs(celsius - recipe->BaseTemperature) < kAreaThresholdTolerance)
        return;
    recipe->BaseTemperature = celsius;
    Broadcast(kAreaOptionsChanged, 0, 1);
}

void CAreaUnderCurveAnalysisOptionsDlg::OnAlarmGridClicked()
{
    ClosePicker();
}

void CAreaUnderCurveAnalysisOptionsDlg::OnOK()
{
    // The picker goes even when a value is refused and the window stays.
    ClosePicker();
    CAnalysisToolWindow::OnOK();
}

// Gathers everything in the working copy and then copies that over the recipe as a whole. A value
// left out of the copy would therefore put its opening state back into the recipe.
void CAreaUnderCurveAnalysisOptionsDlg::StoreOnOK()
{
    CAreaUnderCurveAnalysisParameters* recipe = GetRecipeParameters();
    if (!m_pWorkingCopy || recipe == nullptr)
        return;
    // Must come before CopyFrom, as it brings the alarm edits into the copy.
    m_pAlarmGrid->StoreGrid();
    m_pWorkingCopy->UseBaseTemperature = kalvix::settings::IsItemChecked(this, IDC_THRESHOLD_ON) ? 1 : 0;
    // With the box off the copy keeps its opening temperature, which then replaces any level typed
    // in the meantime.
    if (m_pWorkingCopy->UseBaseTemperature)
        m_pWorkingCopy->BaseTemperature = m_thresholdC;
    m_pWorkingCopy->UseTimeLimits = kalvix::settings::IsItemChecked(this, IDC_TIME_WINDOW_ON) ? 1 : 0;
    if (m_pWorkingCopy->UseTimeLimits) {
        m_pWorkingCopy->StartTime = CMilliseconds(m_startMs);
        m_pWorkingCopy->EndTime = CMilliseconds(m_endMs);
    } else {
        // The times the recipe has (the graph's range may have moved them).
        m_pWorkingCopy->StartTime = recipe->StartTime;
        m_pWorkingCopy->EndTime = recipe->EndTime;
    }
    recipe->CopyFrom(m_pWorkingCopy.get());
    if (CAreaUnderCurveAnalysisDisplayOptions* options = Options()) {
        options->SetShadeArea(kalvix::settings::IsItemChecked(this, IDC_COLOUR_BANDS) ? 1 : 0);
        // Bands count from 0 but grid rows from 1, row 0 being the heading: band 0 is read from
        // row 1.
        for (int i = 0; i < m_pColourGrid->GetBandCount(); ++i) {
            options->SetColour(i, m_pColourGrid->GetRowColourIndex(i + 1));
            options->SetPattern(i, m_pColourGrid->GetRowPatternIndex(i + 1));
        }
    }
}

// Undoes what the handlers wrote live. The base temperature can come from the working copy, since
// only StoreOnOK changes it there. Band colours and patterns need no undoing, as they reach the
// options only on OK.
void CAreaUnderCurveAnalysisOptionsDlg::RestoreOnCancel()
{
    ClosePicker();
    if (CAreaUnderCurveAnalysisParameters* recipe = GetRecipeParameters(); recipe != nullptr && m_pWorkingCopy) {
        recipe->UseBaseTemperature = m_bOpeningThreshold;
        recipe->BaseTemperature = m_pWorkingCopy->BaseTemperature;
        recipe->UseTimeLimits = m_bOpeningTimeWindow;
    }
    if (CAreaUnderCurveAnalysisDisplayOptions* options = Options())
        options->SetShadeArea(m_bOpeningColourBands);
}

// A second click on the cell whose picker is open just closes it; a click on another row's colour
// cell moves the picker there. Only column 1 below the heading opens one, and only when the window
// is editable.
void CAreaUnderCurveAnalysisOptionsDlg::OnColourCellClicked(int row, int column)
{
    if (m_pPicker != nullptr) {
        // Has to be worked out before ClosePicker, which sets m_nPickerRow to 0.
        const bool same = row == m_nPickerRow && column == 1;
        ClosePicker();
        if (same)
            return;
    }
    if (row < 1 || column != 1 || !m_pColourGrid || !m_bEditable)
        return;
    m_pPicker = m_pColourGrid->OpenColourPicker(row, column, this);
    m_nPickerRow = m_pPicker != nullptr ? row : 0;
}

void CAreaUnderCurveAnalysisOptionsDlg::OnColourSelected()
{
    if (m_pPicker == nullptr || GetProbeColours() == nullptr)
        return;
    // The picker's index is turned into a colour through the palette. Both the index and the row
    // are read before ClosePicker releases the one and clears the other.
    m_pColourGrid->SetColorCellColor(static_cast<DWORD>(m_nPickerRow), 1,
                                     GetProbeColours()->GetPaletteColour(m_pPicker->m_nSelectedIndex));
    ClosePicker();
}

// Callers need not check whether a picker is open; the destructor and the click handlers call this
// either way.
void CAreaUnderCurveAnalysisOptionsDlg::ClosePicker()
{
    m_nPickerRow = 0;
    ReleaseSelectColorDlg(m_pPicker);
}

// A press on the window's own surface dismisses the picker before the base class handles the
// click.
void CAreaUnderCurveAnalysisOptionsDlg::mousePressEvent(QMouseEvent* e)
{
    ClosePicker();
    CAnalysisToolWindow::mousePressEvent(e);
}
