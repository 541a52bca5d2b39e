/*
 * Runs three wizard pages that each set a chart above a grid. The two limit pages take a copy of
 * the recipe's limits when entered going forward, derive them if all are zero, redraw their limit
 * lines on limitChanged, and write the copy back in a validating exchange. The third page keeps
 * three temperatures in step with a brazing tolerance curve as they are typed. Typed temperatures
 * pass through ReadBaselineLevel, so members and curve hold Celsius in either display unit.
 * Setting a field's text fires its change handler, so filling the controls can also recompute
 * values.
 */
#include "kalvix/workflows/ui/baseline_survey_graph_pages.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_limits.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/workflows/baseline_limits.h"
#include "kalvix/analysis/curves/cab_furnace_survey_tolerance_curve.h"
#include "kalvix/workflows/ui/baseline_limits_grid.h"
#include "kalvix/workflows/ui/baseline_results_grid.h"
#include "kalvix/workflows/ui/baseline_survey_wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace baseline_survey_graph_pages {
namespace {

// String table ids. The two titles and the range message are loaded through BaselineGraphText with
// an English fallback; the fit text goes through LoadWizardText.
constexpr UINT kBaselinePeakTitle = 857;
constexpr UINT kBaselineTimeTitle = 859;
constexpr UINT kBaselineTemperatureRange = 33113;
constexpr UINT kBaselineFitText = 41994;
constexpr int kBaselineGridHeight = 150;
// The graph pages are large enough for a readable chart above the grid.
constexpr int kBaselineGraphPageWidth = 620;
constexpr int kBaselineGraphPageHeight = 460;

// Sets the minimum as well as the current size, so a page may grow but not shrink below 620 by
// 460. LayOutGraphAndGrid later works from the page's actual size.
void SizeBaselineGraphPage(QWidget* page)
{
    page->setMinimumSize(kBaselineGraphPageWidth, kBaselineGraphPageHeight);
    page->resize(kBaselineGraphPageWidth, kBaselineGraphPageHeight);
}

// A limit still being typed when the user moves on is taken as it stands,
// without the reordering a finished cell gets. Moving on by Next or Back
// (an exchange) checks it against its cell's range first: a value refused
// keeps the page.
void CommitEditedLimit(CBaseLineSurveyLimitsGrid* grid, CDataExchange* pDX = nullptr)
{
    if (grid == nullptr)
        return;
    // Puts the notification mask back when the function is left, also when a refused value ends
    // the exchange by an exception.
    struct SQuietStyles
    {
        CBaseLineSurveyLimitsGrid* grid;
        // The mask as it was before style changes were muted.
        DWORD notifications;
        ~SQuietStyles() { grid->SetNotifications(notifications); }
    } quiet{grid, grid->GetNotifications()};
    // Must follow the guard above: muting first would make the guard save, and later restore, the
    // muted state.
    grid->EnableNotification(GXNB_STYLECHANGED, FALSE);
    // OnLevelChanged passes no exchange, as there is no page change to hold back there; the cell
    // is then transferred without the range check.
    if (pDX != nullptr)
        DDV_Grid(pDX, grid);
    else
        grid->TransferCurrentCell();
}

// Null when there are no application services. The handlers and exchanges that read or show a
// temperature stop on null.
const CUnitsFormatter* BaselineGraphUnits()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

// An empty result from the string table selects the fallback, so a title or message is not blank
// for lack of a table entry.
CString BaselineGraphText(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

// Both bounds are in Celsius. Without a formatter or product limits they are -273 and 2000, so the
// outputs are set on either path.
void BaselineProductRange(const CUnitsFormatter* units, double& lowest, double& highest)
{
    const CProductLimits* limits = units != nullptr ? units->GetProductLimits() : nullptr;
    lowest = limits != nullptr ? limits->GetMinimumTemperature() : -273.0;
    highest = limits != nullptr ? limits->GetMaximumTemperature() : 2000.0;
}

// The temperature-range message with the product limits (Celsius).
void ShowBaselineRangeMessage(const CUnitsFormatter* units, double lowest, double highest)
{
    // units is used here without a test: both exchanges that call this return on a null formatter
    // before they get this far.
    CString text = BaselineGraphText(kBaselineTemperatureRange, "Please enter a temperature between %1 and %2 %3.");
    text.Replace("%1", units->FormatTemperature(lowest).c_str());
    text.Replace("%2", units->FormatTemperature(highest).c_str());
    text.Replace("%3", units->GetTemperatureUnitText().c_str());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

CFurnaceRecipe* BaselineRecipe(CVekfile* run)
{
    // Null for no run, no recipe, or a recipe of another kind, so one test by the caller covers
    // the three cases.
    return run != nullptr ? dynamic_cast<CFurnaceRecipe*>(run->GetRecipe()) : nullptr;
}

// Four zeros mean that no limits have been set yet, which makes the peak page derive them. One
// value away from zero is enough to count as set: 0, 0, 0 and 5 are kept as they are.
bool AllZeroTemperatures(const CTemperatureLimits& l)
{
    for (double v : {l.GetUpperFail(), l.GetUpperWarning(), l.GetLowerWarning(), l.GetLowerFail()})
        if (std::fabs(v) >= 1e-9)
            return false;
    return true;
}

bool AllZeroTimes(const CTimeLimits& l)
{
    // Whole milliseconds, so an exact comparison does where the temperatures need a tolerance.
    return l.GetUpperFail().GetMilliseconds() == 0 && l.GetUpperWarning().GetMilliseconds() == 0 &&
           l.GetLowerWarning().GetMilliseconds() == 0 && l.GetLowerFail().GetMilliseconds() == 0;
}

// The chart above, the grid along the bottom of the page.
void LayOutGraphAndGrid(QWidget* page, QWidget* chart, QWidget* grid, int top = 0)
{
    // A page 460 high with top 0 puts the grid at 310 and gives the chart 306, leaving a gap of 4.
    // With top 30 the chart gets 276. On a page too short for both, say 140 with top 30, the grid
    // starts at 30 rather than at -10, and the chart's height is held at 0 instead of going
    // negative.
    const int gridTop = std::max(top, page->height() - kBaselineGridHeight);
    if (chart != nullptr)
        chart->setGeometry(0, top, page->width(), std::max(0, gridTop - top - 4));
    if (grid != nullptr)
        grid->setGeometry(0, gridTop, page->width(), kBaselineGridHeight);
}

} // namespace
} // namespace baseline_survey_graph_pages

// On false celsius is left untouched, so callers keep their previous level. With limits -273 and
// 2000 in Celsius, "600" gives 600 while "2500" and blank text give false.
bool ReadBaselineLevel(const CUnitsFormatter* units, const QString& text, double lowest, double highest,
                       double& celsius)
{
    if (units == nullptr || text.trimmed().isEmpty())
        return false;
    double value = 0.0;
    // Text that is no number is read as 0 and still has to pass the range test below.
    if (!units->ParseDouble(text.trimmed().toStdString(), value))
        value = 0.0;
    const bool fahrenheit = units->GetTemperatureUnit() != 0;
    // The limits are brought to the user's unit, rather than the typed value to Celsius, so the
    // test is made on the number as it was typed.
    if (fahrenheit) {
        lowest = CelsiusToFahrenheit(lowest, 1);
        highest = CelsiusToFahrenheit(highest, 1);
    }
    // Both bounds are themselves accepted.
    if (value < lowest || value > highest)
        return false;
    celsius = fahrenheit ? FahrenheitToCelsius(value, 1) : value;
    return true;
}

// Averages the first and the last times separately and takes the midpoint. Two probes that reach
// the level at 60000 and 80000 ms and are last at it at 180000 and 200000 ms give means of 70000
// and 190000, so the centre is 130000.
bool BaselineBandCentre(const CVekfile* run, double level, long long& centre)
{
    if (run == nullptr)
        return false;
    long long first = 0;
    long long last = 0;
    long long count = 0;
    for (int i = 0; i < run->GetProbeCount(); ++i) {
        // Type 0 is a temperature probe. Disabled probes and those without samples are left out of
        // the sums and of the count.
        const CProbeResult* probe = run->GetProbeResult(i);
        if (probe == nullptr || probe->GetMeasurementType() != 0 || !probe->IsEnabled() || probe->GetSampleCount() <= 0)
            continue;
        // Times are taken relative to the probe's own start, so probes that began at different
        // moments can be averaged.
        const long long start = probe->GetStartTime().GetMilliseconds();
        const int samples = probe->GetSampleCount();
        double value = 0.0;
        CMilliseconds time;
        CMilliseconds interval;
        // Index of the first sample at or above the level; -1 means not found yet and also keeps
        // the forward search going.
        int reached = -1;
        // GetSample has to come first in the condition, because it fills the value tested after
        // it. Samples that fail or hold no valid value are passed over, and a reading equal to the
        // level counts as reaching it.
        for (int s = 0; s < samples && reached < 0; ++s)
            if (probe->GetSample(s, value, time, interval) && IsValidValue(value) && value >= level)
                reached = s;
        // A probe that stays below the level adds nothing and is not counted, so it cannot pull
        // the means towards zero.
        if (reached < 0)
            continue;
        // Replaces whatever time the search left behind with the time of the sample found.
        probe->CalculateSampleTime(reached, time);
        first += time.GetMilliseconds() - start;
        ++count;
        // Searches back from the end for the last sample at the level. The sample found going
        // forward qualifies too, so this finds one at the latest there, and both sums cover the
        // same probes. Dips below the level in between have no effect.
        for (int s = samples - 1; s >= 0; --s)
            if (probe->GetSample(s, value, time, interval) && IsValidValue(value) && value >= level) {
                probe->CalculateSampleTime(s, time);
                last += time.GetMilliseconds() - start;
                break;
            }
    }
    // Leaves before the divisions when no probe reached the level; centre is then not written.
    if (count == 0)
        return false;
    const long long m1 = first / count;
    const long long m2 = last / count;
    centre = m1 + (m2 - m1) / 2;
    // centre has been written by now even when the result is false, as when the probes are at the
    // level at their first sample only, at time 0. Callers must go by the return value.
    return centre > 0;
}

// --- peak temperatures ----------------------------------------------------------

CBaseLineSurveyWizardSetupPeakTemp::CBaseLineSurveyWizardSetupPeakTemp(CBaseLineSurveyWizard* wizard, int* wholeRun)
    : COperatorWizardGraphResultsDlg(IDD, wizard, wholeRun, nullptr), m_pOwner(wizard)
{
    m_namePrefix = "BaseLineSurveyWizardSetupPeakTemp";
    m_bCreateToleranceCurve = 0;
    m_bCurveEditable = 0;
    m_bCreateColouredLine = 0;
    baseline_survey_graph_pages::SizeBaselineGraphPage(this);
    // The grid is given the address of the page's own copy, so edits land in m_limits and not in
    // the recipe. The time limits are null because this grid shows temperatures.
    m_pGrid = new CBaseLineSurveyLimitsGrid(this, 1, &m_limits, nullptr);
    m_pGrid->SetUnitsFormatter(baseline_survey_graph_pages::BaselineGraphUnits());
    AddControl(m_pGrid, IDC_GRAPH_RESULTS_GRID);
    connect(m_pGrid, &CBaseLineSurveyLimitsGrid::limitChanged, this, [this](int row, int) { OnLimitChanged(row); });
}

CBaseLineSurveyWizardSetupPeakTemp::~CBaseLineSurveyWizardSetupPeakTemp()
{
    // The page owns the plugin, so it takes it off a chart that still has it before deleting it;
    // otherwise the chart would keep a dangling pointer.
    if (GetChart() != nullptr && m_pLimitsPlugin != nullptr && m_pLimitsPlugin->IsAttached())
        GetChart()->DetachPlugin(m_pLimitsPlugin);
    delete m_pLimitsPlugin;
}

BOOL CBaseLineSurveyWizardSetupPeakTemp::OnInitDialog()
{
    COperatorWizardGraphResultsDlg::OnInitDialog();
    // Needs a created chart, hence the base call first. The null test keeps a second
    // initialisation from attaching another plugin.
    if (GetChart() != nullptr && GetChart()->IsCreated() && m_pLimitsPlugin == nullptr) {
        m_pLimitsPlugin = new CGTempLimits;
        m_pLimitsPlugin->SetName(m_namePrefix + "TempLimits");
        // The limit lines are stored in Celsius and converted in place through this callback. It
        // captures the page, which is sound because the page's destructor deletes the plugin.
        m_pLimitsPlugin->SetValueCallback([this](const SValueConversion& c) {
            if (c.value != nullptr)
                *c.value = ToDisplay(*c.value);
            return 1;
        });
        GetChart()->AttachPlugin(m_pLimitsPlugin);
    }
    m_pGrid->InitialiseGrid();
    m_pGrid->FillValues(true);
    return TRUE;
}

CString CBaseLineSurveyWizardSetupPeakTemp::GetPageTitle()
{
    return baseline_survey_graph_pages::BaselineGraphText(baseline_survey_graph_pages::kBaselinePeakTitle,
                                                          "Peak Temperature Limits");
}

void CBaseLineSurveyWizardSetupPeakTemp::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace baseline_survey_graph_pages;
    // Coming back from a later page skips this block, so the limits edited here and the zoom stay
    // as they were left.
    if (activate && forward && m_pOwner != nullptr) {
        CVekfile* run = m_pOwner->GetCurrentRun();
        if (run == nullptr)
            return;
        SetRun(run);
        // Copies the contents of the wizard's process file into the run's own object; the two
        // remain separate afterwards. Skipped when a baseline file is in use.
        if (!m_pOwner->m_bUseBaselineFile && m_pOwner->GetProcessFile() != nullptr && run->GetProcessFile() != nullptr)
            *run->GetProcessFile() = *m_pOwner->GetProcessFile();
        // Corrected first: the chart's range and the limits derived below
        // come from the readings the graph shows and later runs are judged by.
        m_pOwner->ApplyMeasurementCorrection(run);
        run->UpdateFullZoom();
        CFurnaceRecipe* recipe = BaselineRecipe(run);
        if (recipe != nullptr && recipe->GetTemperatureLimits() != nullptr) {
            if (AllZeroTemperatures(*recipe->GetTemperatureLimits())) {
                const CUnitsFormatter* units = BaselineGraphUnits();
                // The derived limits are picked up from the recipe just below, so the page's copy
                // must be taken after this call.
                ComputeBaselinePeakLimits(run, units != nullptr && units->GetTemperatureUnit() != 0);
            }
            m_limits = *recipe->GetTemperatureLimits();
        } else {
            // Clears the limits of a run shown earlier when this one has no furnace recipe or no
            // temperature limits.
            m_limits = CTemperatureLimits();
        }
        // Depends on UpdateFullZoom above: the user zoom is set to the full extent of the
        // corrected readings.
        run->SetUserZoom(run->GetFullZoom());
        run->SetZoomMode(0);
    }
    COperatorWizardGraphResultsDlg::OnActivatePage(activate, forward);
    if (activate)
        LayOutGraphAndGrid(this, GetChart(), m_pGrid);
}

int CBaseLineSurveyWizardSetupPeakTemp::RefreshResultsGrid(int mode)
{
    // A non-zero mode asks the grid to lay itself out again; zero refreshes the values alone.
    m_pGrid->FillValues(mode != 0);
    return 1;
}

void CBaseLineSurveyWizardSetupPeakTemp::ShowTemperatureLimits()
{
    const CUnitsFormatter* units = baseline_survey_graph_pages::BaselineGraphUnits();
    if (m_pLimitsPlugin == nullptr || units == nullptr)
        return;
    // The labels are formatted here in the user's unit, while the line values below stay in
    // Celsius for the plugin's callback to convert.
    const auto label = [units](double v) { return units->FormatTemperature(v) + " " + units->GetTemperatureUnitText(); };
    m_pLimitsPlugin->m_upperOuter = m_limits.GetUpperFail();
    m_pLimitsPlugin->m_upperInner = m_limits.GetUpperWarning();
    m_pLimitsPlugin->m_lowerInner = m_limits.GetLowerWarning();
    m_pLimitsPlugin->m_lowerOuter = m_limits.GetLowerFail();
    m_pLimitsPlugin->m_upperOuterText = label(m_limits.GetUpperFail());
    m_pLimitsPlugin->m_upperInnerText = label(m_limits.GetUpperWarning());
    m_pLimitsPlugin->m_lowerInnerText = label(m_limits.GetLowerWarning());
    m_pLimitsPlugin->m_lowerOuterText = label(m_limits.GetLowerFail());
    m_pLimitsPlugin->SetVisible(TRUE);
}

bool CBaseLineSurveyWizardSetupPeakTemp::GetTemperatureLimitsExtent(double& lowest, double& highest) const
{
    // All-zero limits report no extent, so unset limits do not stretch the axis down to 0. The
    // outputs are then untouched.
    if (m_pLimitsPlugin == nullptr || baseline_survey_graph_pages::AllZeroTemperatures(m_limits))
        return false;
    // Takes the extremes of all four values, so the result holds whatever order they are in.
    // Limits of 580, 590, 610 and 620 give 580 to 620.
    lowest = std::min({m_limits.GetLowerFail(), m_limits.GetLowerWarning(), m_limits.GetUpperWarning(),
                       m_limits.GetUpperFail()});
    highest = std::max({m_limits.GetLowerFail(), m_limits.GetLowerWarning(), m_limits.GetUpperWarning(),
                        m_limits.GetUpperFail()});
    return true;
}

void CBaseLineSurveyWizardSetupPeakTemp::OnLimitChanged(int /*row*/)
{
    // The grid has ordered and stored the limits; the lines follow them.
    if (GetChart() == nullptr || !GetChart()->IsCreated())
        return;
    // Automatic repainting is off while lines, range and plugins change, so the chart is drawn
    // once at the end and not in between. It has to be switched on again below.
    GetChart()->SetChartAutoRepaint(FALSE);
    ShowTemperatureLimits();
    // A limit moved past the range shown widens it; a range the user
    // zoomed to stays.
    ApplyGraphRange(1, 1, IsFullRange() ? 0 : 1);
    GetChart()->RefreshAllPlugins();
    GetChart()->SetChartAutoRepaint(TRUE);
    GetChart()->Repaint();
}

void CBaseLineSurveyWizardSetupPeakTemp::DoDataExchange(CDataExchange* pDX)
{
    COperatorWizardGraphResultsDlg::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The order matters: the text of the open cell must reach the grid before StoreValues moves
    // the grid's values into m_limits, and that copy must be complete before it goes to the
    // recipe.
    baseline_survey_graph_pages::CommitEditedLimit(m_pGrid, pDX);
    m_pGrid->StoreValues();
    CFurnaceRecipe* recipe = baseline_survey_graph_pages::BaselineRecipe(GetRun());
    if (recipe != nullptr && recipe->GetTemperatureLimits() != nullptr)
        *recipe->GetTemperatureLimits() = m_limits;
}

// --- time at the brazing level ----------------------------------------------------

CBaseLineSurveyWizardSetupTimeAtBrazing::CBaseLineSurveyWizardSetupTimeAtBrazing(CBaseLineSurveyWizard* wizard,
                                                                                 int* wholeRun)
    : COperatorWizardGraphResultsDlg(IDD, wizard, wholeRun, nullptr), m_pOwner(wizard),
      m_brazingLevel(kDefaultBrazingLevel)
{
    m_namePrefix = "BaseLineSurveyWizardSetupTimeAtBrazing";
    m_bCreateToleranceCurve = 0;
    m_bCurveEditable = 0;
    m_bShowLevelLines = 1;
    baseline_survey_graph_pages::SizeBaselineGraphPage(this);
    // The same grid class in time mode: it edits this page's time limits and gets no temperature
    // limits.
    m_pGrid = new CBaseLineSurveyLimitsGrid(this, 0, nullptr, &m_limits);
    m_pGrid->SetUnitsFormatter(baseline_survey_graph_pages::BaselineGraphUnits());
    AddControl(m_pGrid, IDC_GRAPH_RESULTS_GRID);
    connect(m_pGrid, &CBaseLineSurveyLimitsGrid::limitChanged, this, [this](int row, int) { OnLimitChanged(row); });
    m_pLevel = new QLineEdit(this);
    AddControl(m_pLevel, IDC_BRAZING_LEVEL);
    m_pUnit = new QLabel(this);
    AddControl(m_pUnit, IDC_BRAZING_UNIT);
    // textChanged is raised by setText as well as by typing. The exchange relies on this to
    // recompute the limits when it shows another level.
    connect(m_pLevel, &QLineEdit::textChanged, this, [this] { OnLevelChanged(); });
}

CBaseLineSurveyWizardSetupTimeAtBrazing::~CBaseLineSurveyWizardSetupTimeAtBrazing()
{
    if (GetChart() != nullptr && m_pLimitsPlugin != nullptr && m_pLimitsPlugin->IsAttached())
        GetChart()->DetachPlugin(m_pLimitsPlugin);
    delete m_pLimitsPlugin;
}

BOOL CBaseLineSurveyWizardSetupTimeAtBrazing::OnInitDialog()
{
    COperatorWizardGraphResultsDlg::OnInitDialog();
    if (GetChart() != nullptr && GetChart()->IsCreated() && m_pLimitsPlugin == nullptr) {
        m_pLimitsPlugin = new CGTimeLimits;
        m_pLimitsPlugin->SetName(m_namePrefix + "TimeLimits");
        GetChart()->AttachPlugin(m_pLimitsPlugin);
    }
    if (const CUnitsFormatter* units = baseline_survey_graph_pages::BaselineGraphUnits())
        m_pUnit->setText(kalvix::ui::ToQString(CString(units->GetTemperatureUnitText())));
    m_pGrid->InitialiseGrid();
    m_pGrid->FillValues(true);
    return TRUE;
}

CString CBaseLineSurveyWizardSetupTimeAtBrazing::GetPageTitle()
{
    return baseline_survey_graph_pages::BaselineGraphText(baseline_survey_graph_pages::kBaselineTimeTitle,
                                                          "Time at Brazing Temperature");
}

void CBaseLineSurveyWizardSetupTimeAtBrazing::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace baseline_survey_graph_pages;
    if (activate && forward && m_pOwner != nullptr) {
        CVekfile* run = m_pOwner->GetCurrentRun();
        CFurnaceRecipe* recipe = BaselineRecipe(run);
        if (run == nullptr || run->GetRecipe() == nullptr)
            return;
        SetRun(run);
        const auto* levels = recipe != nullptr ? dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
                                                     recipe->GetTimeAtLevelParameters())
                                               : nullptr;
        // The recipe's first level replaces the default. Without one, the page keeps the level it
        // already has.
        if (levels != nullptr && levels->GetLevelCount() > 0)
            m_brazingLevel = levels->GetLevel(0);
        if (recipe != nullptr && recipe->GetTimeLimits() != nullptr) {
            if (AllZeroTimes(*recipe->GetTimeLimits())) {
                // Unlike the peak limits, the result is delivered into the page's copy and then
                // put into the recipe, so later code finds limits that are no longer all zero.
                ComputeBaselineTimeLimits(run, m_brazingLevel, &m_limits);
                *recipe->GetTimeLimits() = m_limits;
            } else {
                m_limits = *recipe->GetTimeLimits();
            }
        }
        // Showing the level: a text that changes recomputes the limits.
        UpdateData(FALSE);
        // Called here as well because the change handler does not run when the level text was
        // already the one shown, and the run may be a new one.
        PlaceBandCentre();
    }
    COperatorWizardGraphResultsDlg::OnActivatePage(activate, forward);
    if (activate) {
        // The level with its unit after it, the chart and grid below.
        m_pLevel->move(0, 0);
        // The label must take its text's size first, since its height is used to centre it. With
        // an edit 24 high and a label 16 high the label sits at 4, and the chart starts at 30.
        m_pUnit->adjustSize();
        m_pUnit->move(m_pLevel->width() + 6, (m_pLevel->height() - m_pUnit->height()) / 2);
        LayOutGraphAndGrid(this, GetChart(), m_pGrid, m_pLevel->height() + 6);
    }
}

int CBaseLineSurveyWizardSetupTimeAtBrazing::RefreshResultsGrid(int mode)
{
    m_pGrid->FillValues(mode != 0);
    return 1;
}

void CBaseLineSurveyWizardSetupTimeAtBrazing::ShowLevelLines()
{
    if (GetColouredLine() == nullptr)
        return;
    ShowLevelLine(m_brazingLevel, 0);
    GetColouredLine()->SetVisible(TRUE);
}

void CBaseLineSurveyWizardSetupTimeAtBrazing::ShowTimeLimits()
{
    if (m_pLimitsPlugin == nullptr)
        return;
    // The fail limits are the outer edges and the warning limits the inner ones. They are
    // durations; where the bands sit on the time axis comes from m_centre, set by PlaceBandCentre.
    m_pLimitsPlugin->m_outerMaximum = m_limits.GetUpperFail();
    m_pLimitsPlugin->m_innerMaximum = m_limits.GetUpperWarning();
    m_pLimitsPlugin->m_innerMinimum = m_limits.GetLowerWarning();
    m_pLimitsPlugin->m_outerMinimum = m_limits.GetLowerFail();
    m_pLimitsPlugin->SetVisible(TRUE);
}

void CBaseLineSurveyWizardSetupTimeAtBrazing::PlaceBandCentre()
{
    long long centre = 0;
    // Without a usable centre the plugin keeps the one it had.
    if (m_pLimitsPlugin != nullptr && BaselineBandCentre(GetRun(), m_brazingLevel, centre))
        m_pLimitsPlugin->m_centre = CMilliseconds(centre);
}

void CBaseLineSurveyWizardSetupTimeAtBrazing::OnLimitChanged(int /*row*/)
{
    if (GetChart() == nullptr || !GetChart()->IsCreated())
        return;
    GetChart()->SetChartAutoRepaint(FALSE);
    // The band centre is not recomputed: it depends on the run and the level, not on the limits.
    ShowTimeLimits();
    ApplyGraphRange(1, 1, IsFullRange() ? 0 : 1);
    GetChart()->RefreshAllPlugins();
    GetChart()->SetChartAutoRepaint(TRUE);
    GetChart()->Repaint();
}

void CBaseLineSurveyWizardSetupTimeAtBrazing::OnLevelChanged()
{
    using namespace baseline_survey_graph_pages;
    const CUnitsFormatter* units = BaselineGraphUnits();
    double lowest = 0.0;
    double highest = 0.0;
    BaselineProductRange(units, lowest, highest);
    double celsius = 0.0;
    // Runs on each change of the text, so typing 600 under limits of -273 and 2000 takes 6, then
    // 60, then 600. Blank or out-of-range text leaves level, limits and chart as they were.
    if (!ReadBaselineLevel(units, m_pLevel->text(), lowest, highest, celsius))
        return;
    m_brazingLevel = celsius;
    if (GetRun() != nullptr) {
        // A new level replaces the limits, including those the user has edited in the grid.
        ComputeBaselineTimeLimits(GetRun(), m_brazingLevel, &m_limits);
        PlaceBandCentre();
        // The open cell is transferred before the refill, so the refill comes last and the new
        // limits replace what was being typed.
        CommitEditedLimit(m_pGrid);
        m_pGrid->FillValues(false);
    }
    // Done without a run too, so the level line still follows the text.
    if (GetChart() != nullptr && GetChart()->IsCreated()) {
        GetChart()->SetChartAutoRepaint(FALSE);
        ShowLevelLines();
        ShowTimeLimits();
        ApplyGraphRange(1, 1, IsFullRange() ? 0 : 1);
        GetChart()->RefreshAllPlugins();
        GetChart()->SetChartAutoRepaint(TRUE);
        GetChart()->Repaint();
    }
}

void CBaseLineSurveyWizardSetupTimeAtBrazing::DoDataExchange(CDataExchange* pDX)
{
    using namespace baseline_survey_graph_pages;
    COperatorWizardGraphResultsDlg::DoDataExchange(pDX);
    const CUnitsFormatter* units = BaselineGraphUnits();
    if (units == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate) {
        const QString shown = kalvix::ui::ToQString(CString(units->FormatTemperature(m_brazingLevel)));
        // An equal text is left alone: the handler does not run, and limits edited by hand survive
        // a redisplay.
        if (m_pLevel->text() != shown)
            m_pLevel->setText(shown);   // recomputes the limits through the change handler
        return;
    }
    double lowest = 0.0;
    double highest = 0.0;
    BaselineProductRange(units, lowest, highest);
    double typed = 0.0;
    // The value read serves the check alone; OnLevelChanged has already taken the same text into
    // m_brazingLevel by the same test.
    if (!ReadBaselineLevel(units, m_pLevel->text(), lowest, highest, typed)) {
        ShowBaselineRangeMessage(units, lowest, highest);
        // Names the field before Fail, as in MFC, so that the refusal is tied to the control to
        // correct.
        pDX->PrepareEditCtrl(IDC_BRAZING_LEVEL);
        pDX->Fail();
    }
    CFurnaceRecipe* recipe = BaselineRecipe(GetRun());
    if (recipe == nullptr)
        return;
    if (auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(recipe->GetTimeAtLevelParameters())) {
        // Clearing first leaves a list of one level, which is the one read back as level 0 when
        // the page is next entered going forward.
        levels->ClearLevels();
        levels->AddLevel(m_brazingLevel, 1, -1);
    }
    CommitEditedLimit(m_pGrid, pDX);
    m_pGrid->StoreValues();
    if (recipe->GetTimeLimits() != nullptr)
        *recipe->GetTimeLimits() = m_limits;
}

// --- the brazing tolerance page ---------------------------------------------------

CBaseLineSurveyWizardToleranceDlg::CBaseLineSurveyWizardToleranceDlg(UINT templateId, CWizard* wizard, int* wholeRun)
    : COperatorWizardGraphResultsDlg(templateId, wizard, wholeRun, nullptr)
{
    m_namePrefix = "BaseLineSurveyWizardToleranceDlg";
    m_bShowLevelLines = 1;
    baseline_survey_graph_pages::SizeBaselineGraphPage(this);
    m_pGrid = new CBaseLineSurveyResultsGrid(this);
    m_pGrid->SetUnitsFormatter(baseline_survey_graph_pages::BaselineGraphUnits());
    // Set up in the constructor, while the two limit pages initialise their grids in OnInitDialog.
    m_pGrid->InitialiseGrid();
    AddControl(m_pGrid, IDC_GRAPH_RESULTS_GRID);
    // This order matches m_pFields, and both GetField and DoDataExchange depend on it.
    const int ids[3] = {IDC_BAND_START, IDC_BAND_END, IDC_LEVEL};
    for (int i = 0; i < 3; ++i) {
        m_pFields[i] = new QLineEdit(this);
        AddControl(m_pFields[i], ids[i]);
        // Copied for the handler to capture by value, since the array and the loop index are gone
        // by the time the signal is raised.
        const int id = ids[i];
        connect(m_pFields[i], &QLineEdit::textChanged, this, [this, id] { OnFieldChanged(id); });
    }
    m_pFit = new QPushButton(LoadWizardText(baseline_survey_graph_pages::kBaselineFitText), this);
    AddControl(m_pFit, IDC_FIT);
    connect(m_pFit, &QPushButton::clicked, this, [this] { OnFit(); });
}

CBaseLineSurveyWizardToleranceDlg::~CBaseLineSurveyWizardToleranceDlg() = default;

QLineEdit* CBaseLineSurveyWizardToleranceDlg::GetField(int id) const
{
    return id == IDC_BAND_START ? m_pFields[0] : id == IDC_BAND_END ? m_pFields[1] : id == IDC_LEVEL ? m_pFields[2] : nullptr;
}

CCABFurnaceSurveyToleranceCurve* CBaseLineSurveyWizardToleranceDlg::BrazingCurve() const
{
    // Null when there is no curve or it is of another kind. The fields then still drive the page's
    // own members, the level line and the grid.
    return dynamic_cast<CCABFurnaceSurveyToleranceCurve*>(GetToleranceCurve());
}

void CBaseLineSurveyWizardToleranceDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    COperatorWizardGraphResultsDlg::OnActivatePage(activate, forward);
    if (!activate)
        return;
    // Both stay 0 outside edit mode, so the chart starts at the top of the page. With fields 100
    // wide and 24 high the controls start at 0, 106, 212 and 318, and the chart at 30 if the
    // button is no higher.
    int top = 0;
    int left = 0;
    QWidget* row[4] = {m_pFields[0], m_pFields[1], m_pFields[2], m_pFit};
    for (QWidget* control : row) {
        control->setVisible(m_bEditMode != 0);
        if (m_bEditMode != 0) {
            control->move(left, 0);
            left += control->width() + 6;
            top = std::max(top, control->height() + 6);
        }
    }
    baseline_survey_graph_pages::LayOutGraphAndGrid(this, GetChart(), m_pGrid, top);
}

void CBaseLineSurveyWizardToleranceDlg::ShowLevelLines()
{
    if (GetColouredLine() == nullptr)
        return;
    ShowLevelLine(m_level, 0);
    GetColouredLine()->SetVisible(TRUE);
}

int CBaseLineSurveyWizardToleranceDlg::RefreshResultsGrid(int mode)
{
    // Level and run are handed over before the fill, so the rows are made for the values now on
    // the page.
    m_pGrid->SetLevel(m_level);
    m_pGrid->SetRun(GetRun());
    m_pGrid->FillValues(mode != 0);
    return 1;
}

void CBaseLineSurveyWizardToleranceDlg::OnFieldChanged(int id)
{
    using namespace baseline_survey_graph_pages;
    const CUnitsFormatter* units = BaselineGraphUnits();
    QLineEdit* field = GetField(id);
    double lowest = 0.0;
    double highest = 0.0;
    BaselineProductRange(units, lowest, highest);
    double celsius = 0.0;
    // GetField gives null for an id that is none of the three, so below here an id that is not a
    // band end or start can be taken as the level.
    if (field == nullptr || !ReadBaselineLevel(units, field->text(), lowest, highest, celsius))
        return;
    double& member = id == IDC_BAND_START ? m_bandStart : id == IDC_BAND_END ? m_bandEnd : m_level;
    member = celsius;
    if (CCABFurnaceSurveyToleranceCurve* brazing = BrazingCurve()) {
        double& curveValue = id == IDC_BAND_START ? brazing->m_tempBandStart
                             : id == IDC_BAND_END ? brazing->m_tempBandEnd
                                                  : brazing->m_tempMarkerLine;
        // The curve is updated before the chart section, so the redraw below shows the new
        // temperature.
        curveValue = celsius;
    }
    if (GetChart() != nullptr && GetChart()->IsCreated()) {
        GetChart()->SetChartAutoRepaint(FALSE);
        // Moving the level touches one line and leaves the axes alone; a band edge changes the
        // curve itself.
        if (id == IDC_LEVEL) {
            ShowLevelLines();
        } else {
            ShowToleranceCurve();
            // The band may now reach past the range shown; a range the user
            // zoomed to stays.
            ApplyGraphRange(1, 1, IsFullRange() ? 0 : 1);
        }
        GetChart()->RefreshAllPlugins();
        GetChart()->SetChartAutoRepaint(TRUE);
        GetChart()->Repaint();
    }
    RefreshResultsGrid(0);
}

void CBaseLineSurveyWizardToleranceDlg::OnFit()
{
    if (GetChart() == nullptr || !GetChart()->IsCreated())
        return;
    // Both extents are refreshed before the range is applied, so the fit does not use the extent
    // of an earlier band or run.
    if (GetRun() != nullptr)
        GetRun()->UpdateFullZoom();
    if (CCABFurnaceSurveyToleranceCurve* brazing = BrazingCurve())
        brazing->UpdateFullZoom();
    ApplyGraphRange(1, 1, 0);
}

void CBaseLineSurveyWizardToleranceDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace baseline_survey_graph_pages;
    COperatorWizardGraphResultsDlg::DoDataExchange(pDX);
    const CUnitsFormatter* units = BaselineGraphUnits();
    // Outside edit mode the hidden fields are neither filled nor checked, and the curve keeps its
    // temperatures.
    if (units == nullptr || !m_bEditMode)
        return;
    double lowest = 0.0;
    double highest = 0.0;
    BaselineProductRange(units, lowest, highest);
    const int ids[3] = {IDC_BAND_START, IDC_BAND_END, IDC_LEVEL};
    // Copied before the loop because setText runs OnFieldChanged, which writes the member again
    // from the text shown.
    const double values[3] = {m_bandStart, m_bandEnd, m_level};
    for (int i = 0; i < 3; ++i) {
        if (!pDX->m_bSaveAndValidate) {
            m_pFields[i]->setText(kalvix::ui::ToQString(CString(units->FormatTemperature(values[i]))));
            continue;
        }
        double typed = 0.0;
        // Checked in the order start, end, level, and the message comes for the first one refused.
        // With limits -273 and 2000, entries of 580, 2500 and 600 stop at the band end.
        if (!ReadBaselineLevel(units, m_pFields[i]->text(), lowest, highest, typed)) {
            ShowBaselineRangeMessage(units, lowest, highest);
            pDX->PrepareEditCtrl(ids[i]);
            pDX->Fail();
        }
    }
    // Reached after the three fields have passed, when the exchange is a validating one. It brings
    // the curve into line with the members even if it was set after the fields were last changed.
    if (CCABFurnaceSurveyToleranceCurve* brazing = BrazingCurve(); pDX->m_bSaveAndValidate && brazing != nullptr) {
        brazing->m_tempBandStart = m_bandStart;
        brazing->m_tempBandEnd = m_bandEnd;
        brazing->m_tempMarkerLine = m_level;
    }
}
