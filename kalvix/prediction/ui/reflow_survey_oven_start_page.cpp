/*
 * Shows a measured survey run as a graph and lets the user set the moment it entered the oven,
 * typed as a time, distance or temperature, dragged with a cursor or detected from the data. The
 * cursor and the detection both go through ShowCursorTime, which updates the shared start members
 * and rewrites the entry. DoDataExchange moves the entry to or from the member that belongs to the
 * chosen kind. On Next, IsPageComplete turns that value into a run time and stores it in the
 * recipe and the run. Forward activation prepares the run before the base class shows it.
 */
#include "kalvix/prediction/ui/reflow_survey_oven_start_page.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_line_tools.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/oven_start_detection.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/ui/reflow_baseline_survey_wizard.h"
#include "kalvix/wizard/ui/wizard_formatter.h"
#include "kalvix/workflows/reflow_survey_envelope.h"
#include "kalvix/workflows/reflow_survey_rules.h"
#include "platform/afx/datetime.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace reflow_survey_oven_start_page {
namespace {

constexpr UINT kSurveyOvenStartTitle = 650;
constexpr UINT kSurveyOvenStartHelp = 3244;
// The graph page template the page is built on; the wizard adds it as 3298.
constexpr UINT kSurveyGraphTemplate = 3244;
// Indexed by the start kind itself in OnActivatePage, so the order must follow the values of the
// kinds, and a further kind needs a text here.
constexpr UINT kSurveyStartKindTexts[] = {856, 858, 860};
constexpr UINT kSurveyDetectText = 41901;
constexpr int kSurveyControlsHeight = 30;
// The recipe's oven start: by time or distance (mode 5, type 1 or 0), by
// temperature (mode 2, type 3).
constexpr int kSurveyStartModeConveyor = 5;
constexpr int kSurveyStartModeTemperature = 2;
constexpr int kSurveyStartTypeTime = 1;
constexpr int kSurveyStartTypeDistance = 0;
constexpr int kSurveyStartTypeTemperature = 3;

IAppServices* SurveyStartServices()
{
    return GetAppServices();
}

long long SurveyClockToRunTime(const CVekfile& run, long long clock)
{
    // Only the hour, minute and second of the run's start enter the conversion.
    const COleDateTime& start = run.GetStartDateTime();
    return SurveyClockTimeToRunTime(start.GetHour(), start.GetMinute(), start.GetSecond(), clock);
}

const CUnitsFormatter& SurveyStartFormatter()
{
    IAppServices* app = SurveyStartServices();
    // Works without application services too, by passing null on to GetWizardFormatter, so callers
    // can use the reference directly.
    return GetWizardFormatter(app != nullptr ? app->GetUnitsFormatter() : nullptr);
}

QString SurveyStartText(UINT id)
{
    return LoadWizardText(static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)));
}

// The oven entry's detection thresholds of the installation.
void SurveyDetectionParameters(double& outer, double& inner, int& count, int& divisor)
{
    IAppServices* app = SurveyStartServices();
    const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    // All four results come back through the reference parameters. Without options the product
    // family passed is 0.
    GetOvenStartDetectionParameters(app != nullptr ? app->GetDebugOptions() : nullptr,
                                    options != nullptr ? options->GetProductFamily() : 0, outer, inner, count, divisor);
}

} // namespace
} // namespace reflow_survey_oven_start_page

CReflowMarquonBaseLineSurveySetOvenStart::CReflowMarquonBaseLineSurveySetOvenStart(
    CReflowMarquonBaseLineSurveyWizard* wizard, int* fullZoomSelector)
    : COperatorWizardGraphResultsDlg(reflow_survey_oven_start_page::kSurveyGraphTemplate, wizard, fullZoomSelector, nullptr),
      m_pOwner(wizard)
{
    using namespace reflow_survey_oven_start_page;
    m_namePrefix = "ReflowMarquonSetOvenStart";
    // Turns off the base class's extras. The graph serves here for picking a point on the run, not
    // for editing or judging its curves.
    m_bCreateColouredLine = 0;
    m_bCreateOvenZones = 0;
    m_bCreateToleranceCurve = 0;
    m_bCurveEditable = 0;
    m_pKind = new QComboBox(this);
    AddControl(m_pKind, IDC_SURVEY_START_KIND);
    m_pValue = new QLineEdit(this);
    AddControl(m_pValue, IDC_SURVEY_START_VALUE);
    m_pUnit = new QLabel(this);
    AddControl(m_pUnit, IDC_SURVEY_START_UNIT);
    m_pDetect = new QPushButton(LoadWizardText(kSurveyDetectText), this);
    AddControl(m_pDetect, IDC_SURVEY_START_DETECT);
    // activated fires for a choice made by the user, not for setCurrentIndex. Code that changes
    // the kind must therefore update the unit and the entry itself, as OnActivatePage and
    // ShowCursorTime do.
    connect(m_pKind, qOverload<int>(&QComboBox::activated), this, [this] { OnStartKindChanged(); });
    connect(m_pDetect, &QPushButton::clicked, this, [this] { OnDetectOvenStart(); });
}

CReflowMarquonBaseLineSurveySetOvenStart::~CReflowMarquonBaseLineSurveySetOvenStart()
{
    // The cursor is a bare pointer and its callback captures this page, so it has to be detached
    // and deleted before the page goes.
    RemoveOvenStartCursor();
}

CString CReflowMarquonBaseLineSurveySetOvenStart::GetPageTitle()
{
    using namespace reflow_survey_oven_start_page;
    return LoadWizardString(reflow_survey_oven_start_page::kSurveyOvenStartTitle);
}

int CReflowMarquonBaseLineSurveySetOvenStart::OnHelp()
{
    using namespace reflow_survey_oven_start_page;
    IAppServices* app = GetAppServices();
    return app != nullptr && app->ShowDialogHelp(reflow_survey_oven_start_page::kSurveyOvenStartHelp) ? 1 : 0;
}

int CReflowMarquonBaseLineSurveySetOvenStart::GetStartKind() const
{
    using namespace reflow_survey_oven_start_page;
    const int index = m_pKind->currentIndex();
    // The kind is read from the item's data, because the distance entry may be missing from the
    // box. An empty box has index -1 and counts as time.
    return index < 0 ? kStartByTime : m_pKind->itemData(index).toInt();
}

// Places the controls along the bottom edge and gives the chart what is left. It runs at each
// activation and again depends on the widget's current size, so the positions are not kept
// anywhere else.
void CReflowMarquonBaseLineSurveySetOvenStart::LayOutControls()
{
    using namespace reflow_survey_oven_start_page;
    const int top = std::max(0, height() - kSurveyControlsHeight + 4);
    // Each control at least as wide as its text in the program's font; on a
    // page too narrow for one row the button goes on a row of its own above.
    const int kind = std::max(110, m_pKind->sizeHint().width());
    const int unit = std::max(40, m_pUnit->sizeHint().width());
    const int button = m_pDetect->sizeHint().width();
    // The x position after the unit label. With the minimum widths of 110 and 40, the value spans
    // 120 to 200, the unit 204 to 244, and the button starts at 250.
    const int detect = kind + unit + 100;
    const bool oneRow = detect + button + 4 <= width();
    // At a height of 300 the row lies at 274. If the button fits, the chart is 268 high; if not,
    // the button moves up to 248 and the chart shrinks to 242.
    const int buttonTop = oneRow ? top : std::max(0, top - 26);
    if (GetChart() != nullptr)
        GetChart()->setGeometry(0, 0, width(), std::max(0, buttonTop - 6));
    m_pKind->setGeometry(4, top, kind, 22);
    m_pValue->setGeometry(kind + 10, top, 80, 22);
    m_pUnit->setGeometry(kind + 94, top, unit, 22);
    // In one row the button stretches to the right margin: at a width of 400 it is 400 - 250 - 4 =
    // 146 wide. On its own row it keeps its natural width and is right-aligned.
    if (oneRow)
        m_pDetect->setGeometry(detect, top, width() - detect - 4, 22);
    else
        m_pDetect->setGeometry(std::max(4, width() - button - 4), buttonTop, button, 22);
}

// Works in two stages. Going forward, the run is prepared first: process file, defaults,
// alignment, zoom and the list of kinds. Then, after the base class has activated in either
// direction, the entry and the cursor are set up from the run and its recipe.
void CReflowMarquonBaseLineSurveySetOvenStart::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace reflow_survey_oven_start_page;
    if (activate && forward && m_pOwner != nullptr) {
        CVekfile* run = m_pOwner->GetSurveyRun();
        if (run == nullptr)
            return;
        // Has to come before the base class's activation below, which works with the run set here.
        SetRun(run);
        // A new measurement runs through the oven and recipe chosen for it.
        if (!m_pOwner->m_bUseBaselineFile && m_pOwner->GetSurveyProcessFile() != nullptr) {
            // A run without a process file gets one of its own, marked as owned, so that there is
            // an object to assign the chosen file to.
            if (run->GetProcessFile() == nullptr) {
                run->SetProcessFile(new CProcessFile);
                run->SetProcessFileOwned(true);
            }
            *run->GetProcessFile() = *m_pOwner->GetSurveyProcessFile();
        }
        IAppServices* app = SurveyStartServices();
        if (app != nullptr)
            app->SetUpProcessFileDefaults(run);
        // Probes that went through the oven one after another are laid
        // over each other before the start is chosen.
        const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
        // Done before UpdateFullZoom, so that the zoom is taken from the aligned curves.
        if (options != nullptr && options->GetAlignProbesUsingMinimumDifference() != 0)
            run->AutoAlignProbesByShape();
        m_bTimeOfDay = options != nullptr ? options->GetUseTimeOfDayFormat() : 0;
        // Read after the process file has been assigned. It decides whether a start by distance is
        // offered, whether the zones are shown and whether they move with the cursor.
        m_bZones = ProcessFileHasOvenAndRecipeFiles(run->GetProcessFile());
        run->UpdateFullZoom();
        if (run->HasFullZoom()) {
            run->SetUserZoom(run->GetFullZoom());
            run->SetZoomMode(0);
        }
        // Each forward visit rebuilds the list. Without clearing, a second visit would add the
        // same kinds again.
        m_pKind->clear();
        for (int kind = kStartByTime; kind <= kStartByDistance; ++kind)
            if (kind != kStartByDistance || m_bZones)
                m_pKind->addItem(SurveyStartText(kSurveyStartKindTexts[kind]), kind);
        // Without the oven's length a start by distance is a start by time.
        if (CRecipe* recipe = run->GetRecipe(); recipe != nullptr && !m_bZones) {
            COvenStart& start = recipe->GetOvenStart();
            if (start.GetStartMode() == kSurveyStartModeConveyor && start.GetStartType() == kSurveyStartTypeDistance)
                start.SetStartType(kSurveyStartTypeTime);
        }
        m_pKind->setCurrentIndex(0);
        m_bShowZones = m_bZones ? 1 : 0;
    }
    // Called after the preparation, and for leaving the page as well as entering it.
    COperatorWizardGraphResultsDlg::OnActivatePage(activate, forward);
    if (!activate) {
        // Leaving takes the cursor away, which also gives the zones back their normal visibility.
        RemoveOvenStartCursor();
        return;
    }
    CVekfile* run = GetRun();
    if (run == nullptr)
        return;
    LayOutControls();
    // Time and distance start from zero at each activation. From the recipe come only the mode,
    // the type and the temperature.
    m_startTime = 0;
    m_startDistance = 0.0;
    m_startTemperature = 0.0;
    if (const CRecipe* recipe = run->GetRecipe()) {
        const COvenStart& start = recipe->GetOvenStart();
        m_nStartMode = start.GetStartMode();
        m_nStartType = start.GetStartType();
        m_startTemperature = start.GetTemperature().GetCelsius();
    }
    // Mode 5 with type 0 selects distance if the zones are known, but time if they are not. Mode 2
    // selects temperature, and any other combination falls back to time.
    int kind = kStartByTime;
    if (m_nStartMode == kSurveyStartModeTemperature)
        kind = kStartByTemperature;
    else if (m_nStartMode == kSurveyStartModeConveyor && m_nStartType == kSurveyStartTypeDistance && m_bZones)
        kind = kStartByDistance;
    // findData gives -1 for a kind that is not in the box, and std::max turns that into the first
    // entry.
    m_pKind->setCurrentIndex(std::max(0, m_pKind->findData(kind)));
    // Called by hand because setting the index does not emit activated. It fills in the unit and
    // the value.
    OnStartKindChanged();
    m_pValue->setFocus();
    if (m_pCursor == nullptr)
        AddOvenStartCursor();
}

// Creates at most one cursor and puts it at time 0. It needs both a chart and a run, and returns
// without effect if either is missing.
void CReflowMarquonBaseLineSurveySetOvenStart::AddOvenStartCursor()
{
    using namespace reflow_survey_oven_start_page;
    CSimpleGraphView* chart = GetChart();
    if (chart == nullptr || GetRun() == nullptr || m_pCursor != nullptr)
        return;
    m_startTime = 0;
    // Repainting is held back until the cursor is attached and filled, so the chart is drawn once
    // in its finished state. Each such FALSE needs the matching TRUE below.
    chart->SetChartAutoRepaint(FALSE);
    // The fixed zones are hidden while the cursor is there, since it can draw the zone entries
    // itself. RemoveOvenStartCursor shows them again.
    if (CGZones* zones = chart->GetZones())
        zones->SetVisible(FALSE);
    m_pCursor = new CGLineTools();
    m_pCursor->SetName(m_namePrefix + "OvenStartCursor");
    // The cursor stores the formatter's address, so the formatter has to outlive the cursor.
    m_pCursor->m_formatter = &reflow_survey_oven_start_page::SurveyStartFormatter();
    // Reports the dragged position to the page. An event without a position changes nothing.
    m_pCursor->SetMovedCallback([this](const SLineToolMovedEvent& e) {
        if (e.position != nullptr)
            ShowCursorTime(e.position->GetMilliseconds());
        return 1;
    });
    chart->AttachPlugin(m_pCursor);
    // With the oven and recipe from files the zones' entries move with the
    // cursor, where the zones would lie for that start.
    IAppServices* app = SurveyStartServices();
    const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    CGraphView::FillOvenStartLineTool(*m_pCursor, *GetRun(), static_cast<double>(m_startTime), m_bZones, false,
                                      options != nullptr ? options->GetProductFamily() : kFamilyReflow);
    chart->SetChartAutoRepaint(TRUE);
    chart->ChartRepaint();
}

void CReflowMarquonBaseLineSurveySetOvenStart::RemoveOvenStartCursor()
{
    using namespace reflow_survey_oven_start_page;
    // Allows repeated calls, for instance on leaving the page and again from the destructor.
    if (m_pCursor == nullptr)
        return;
    if (CSimpleGraphView* chart = GetChart(); chart != nullptr) {
        // Detached before it is deleted, as the chart would otherwise keep a pointer to a
        // destroyed plugin.
        chart->DetachPlugin(m_pCursor);
        if (CGZones* zones = chart->GetZones())
            zones->SetVisible(m_bShowZones ? TRUE : FALSE);
    }
    delete m_pCursor;
    // Reset so that the next activation creates a new cursor and later calls see that there is
    // none.
    m_pCursor = nullptr;
}

// Common end of dragging and detection. The time is counted from the run's first start time, and
// the distance is derived from it, so both kinds of entry show the same point.
void CReflowMarquonBaseLineSurveySetOvenStart::ShowCursorTime(long long time)
{
    using namespace reflow_survey_oven_start_page;
    const CUnitsFormatter& formatter = reflow_survey_oven_start_page::SurveyStartFormatter();
    CVekfile* run = GetRun();
    if (run == nullptr)
        return;
    m_startTime = time;
    m_startDistance = run->DurationToDistance(CMilliseconds(time));
    // A cursor gives a time: a temperature entry becomes the time entry.
    if (GetStartKind() == kStartByTemperature)
        m_pKind->setCurrentIndex(std::max(0, m_pKind->findData(static_cast<int>(kStartByTime))));
    // The unit is set here because the change of kind above does not run OnStartKindChanged.
    m_pUnit->setText(kalvix::ui::ToQString(GetStartKind() == kStartByDistance ? formatter.GetLengthUnitText()
                                                                              : TimeAxisUnitLabel(formatter, true)));
    m_pValue->clear();
    UpdateData(FALSE);
}

// Switches the unit text and shows the stored value of the new kind. A number typed but not yet
// taken over by UpdateData(TRUE) is replaced, because the entry is rewritten from its member.
void CReflowMarquonBaseLineSurveySetOvenStart::OnStartKindChanged()
{
    using namespace reflow_survey_oven_start_page;
    const CUnitsFormatter& formatter = reflow_survey_oven_start_page::SurveyStartFormatter();
    if (GetRun() == nullptr)
        return;
    switch (GetStartKind()) {
    case kStartByTemperature:
        m_pUnit->setText(kalvix::ui::ToQString(std::string_view(formatter.GetTemperatureUnitText())));
        break;
    case kStartByDistance:
        m_pUnit->setText(kalvix::ui::ToQString(formatter.GetLengthUnitText()));
        break;
    default:
        m_pUnit->setText(kalvix::ui::ToQString(TimeAxisUnitLabel(formatter, true)));
        break;
    }
    m_pValue->clear();
    UpdateData(FALSE);
}

void CReflowMarquonBaseLineSurveySetOvenStart::OnDetectOvenStart()
{
    using namespace reflow_survey_oven_start_page;
    CVekfile* run = GetRun();
    if (run == nullptr)
        return;
    // Starting values for the reference parameters, handed to SurveyDetectionParameters before the
    // detection runs.
    double outer = 0.1, inner = 0.05;
    int count = 3, divisor = 3;
    reflow_survey_oven_start_page::SurveyDetectionParameters(outer, inner, count, divisor);
    CMilliseconds found(0);
    // If no oven entry is found, the entry and the cursor stay where they were.
    if (!DetectOvenStart(*run, found, outer, inner, count, divisor, 0, false))
        return;
    // The detected time includes the first start time, while the entry and cursor count from it.
    // Found at 65000 ms with a first start of 5000 ms, the cursor goes to 60000 ms.
    const long long time = found.GetMilliseconds() - run->GetFirstStartTime().GetMilliseconds();
    ShowCursorTime(time);
    if (CSimpleGraphView* chart = GetChart(); chart != nullptr && m_pCursor != nullptr) {
        chart->SetChartAutoRepaint(FALSE);
        m_pCursor->MoveAllTo(static_cast<double>(time));
        chart->SetChartAutoRepaint(TRUE);
        chart->ChartRepaint();
    }
}

// One edit field serves all three kinds, so the chosen kind decides how its text is read and which
// member it fills. The kind must be set before UpdateData is called in either direction.
void CReflowMarquonBaseLineSurveySetOvenStart::DoDataExchange(CDataExchange* pDX)
{
    using namespace reflow_survey_oven_start_page;
    COperatorWizardGraphResultsDlg::DoDataExchange(pDX);
    CVekfile* run = GetRun();
    if (run == nullptr)
        return;
    const CProductLimits* limits = reflow_survey_oven_start_page::SurveyStartFormatter().GetProductLimits();
    switch (GetStartKind()) {
    case kStartByTemperature:
        CUnitsExchange::DDX_Temperature(pDX, IDC_SURVEY_START_VALUE, m_startTemperature);
        // The range is checked only when reading the field and only if the formatter supplies
        // product limits.
        if (pDX->m_bSaveAndValidate && limits != nullptr)
            CUnitsExchange::DDV_Temperature(pDX, m_startTemperature,
                                            CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
        break;
    case kStartByDistance:
        CUnitsExchange::DDX_Length(pDX, IDC_SURVEY_START_VALUE, m_startDistance);
        break;
    default: {
        // In the time-of-day format the entry is a clock time, taken as it
        // stands until the page completes.
        if (m_bTimeOfDay && !pDX->m_bSaveAndValidate) {
            m_pValue->setText(kalvix::ui::ToQString(FormatStartTime(m_startTime)));
            break;
        }
        // std::int64_t and long long can be distinct types on some platforms, and a reference
        // cannot bind across them. The value therefore goes through a local and back.
        std::int64_t time = m_startTime;
        // Reached in the clock format only while saving, as the display case has already left the
        // switch.
        if (m_bTimeOfDay)
            CUnitsExchange::DDX_Time(pDX, IDC_SURVEY_START_VALUE, time, false, 0, false, 0, true, true);
        else
            CUnitsExchange::DDX_Time(pDX, IDC_SURVEY_START_VALUE, time);
        m_startTime = time;
        break;
    }
    }
}

// Reads the entry, converts it to a run time, stores mode, type and value in the recipe and then
// applies the start to the run. Without an owner or a run there is nothing to set and the page
// counts as complete.
int CReflowMarquonBaseLineSurveySetOvenStart::IsPageComplete(BOOL)
{
    using namespace reflow_survey_oven_start_page;
    CVekfile* run = GetRun();
    if (m_pOwner == nullptr || run == nullptr)
        return 1;
    // An entry that cannot be read or is out of range keeps the user on the page, with the recipe
    // and the run unchanged.
    if (!UpdateData(TRUE))
        return 0;
    const long long first = run->GetFirstStartTime().GetMilliseconds();
    const int kind = GetStartKind();
    long long start = 0;
    if (kind == kStartByTemperature) {
        // A start by temperature has no time yet, so start stays 0. The run is given the level
        // itself further down.
        m_nStartMode = kSurveyStartModeTemperature;
        m_nStartType = kSurveyStartTypeTemperature;
    } else if (kind == kStartByDistance) {
        // The distance becomes a duration, counted from the first start time: a duration of 30000
        // ms with a first start of 5000 ms gives 35000 ms.
        start = first + run->DistanceToDuration(m_startDistance).GetMilliseconds();
        m_nStartMode = kSurveyStartModeConveyor;
        m_nStartType = kSurveyStartTypeDistance;
    } else {
        // A clock entry is converted against the run's starting clock time, and a plain entry is
        // an offset: 60000 ms after a first start of 5000 ms gives 65000 ms.
        start = m_bTimeOfDay ? SurveyClockToRunTime(*run, m_startTime) : first + m_startTime;
        m_nStartMode = kSurveyStartModeConveyor;
        m_nStartType = kSurveyStartTypeTime;
    }
    // From here on the member holds the run time and no longer the entry. StoreOvenStart reads it
    // together with the mode and type, so all three must be set before that call.
    m_startTime = start;
    StoreOvenStart();
    CRecipe* recipe = run->GetRecipe();
    if (kind == kStartByTemperature) {
        run->SetOvenStartAtLevel(m_startTemperature, true, true, false, false);
    } else {
        CMilliseconds aligned(0);
        // Brings a time outside the measured data back into it; the clamped value is what the run,
        // the member and the recipe receive.
        run->ClampTimeToData(aligned, CMilliseconds(start));
        m_startTime = aligned.GetMilliseconds();
        run->SetOvenStartOffset(aligned, true, false, false);
        if (recipe != nullptr) {
            // Overwrites what StoreOvenStart wrote from the unclamped time. Time and distance are
            // both set, whichever was entered, so the recipe agrees with the run.
            recipe->GetOvenStart().SetTime(aligned);
            recipe->GetOvenStart().SetDistance(CMillimeters(run->DurationToDistance(aligned), 0));
        }
    }
    // Recalculated last, once the new oven start is in place.
    run->UpdateFullZoom();
    return 1;
}

std::string CReflowMarquonBaseLineSurveySetOvenStart::FormatStartTime(long long time) const
{
    // Gives an empty text without a run, since the clock time depends on the run's start and
    // duration.
    const CVekfile* run = GetRun();
    if (run == nullptr)
        return std::string();
    return reflow_survey_oven_start_page::SurveyStartFormatter().FormatRunTime(
        run->GetStartDateTime(), run->GetFirstStartTime().GetMilliseconds(), run->GetRunDuration().GetMilliseconds(),
        time, false, 0);
}

// Writes the mode and type, then only the one quantity that the type calls for. A distance is
// worked out from m_startTime, so the caller must have converted the entry to a time first.
void CReflowMarquonBaseLineSurveySetOvenStart::StoreOvenStart()
{
    using namespace reflow_survey_oven_start_page;
    CVekfile* run = GetRun();
    CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    if (recipe == nullptr)
        return;
    COvenStart& start = recipe->GetOvenStart();
    start.SetStartMode(m_nStartMode);
    start.SetStartType(m_nStartType);
    if (m_nStartType == reflow_survey_oven_start_page::kSurveyStartTypeTime)
        start.SetTime(CMilliseconds(m_startTime));
    else if (m_nStartType == reflow_survey_oven_start_page::kSurveyStartTypeTemperature)
        start.SetTemperature(CDegreesC(m_startTemperature, kUnitCelsius));
    else if (m_nStartType == reflow_survey_oven_start_page::kSurveyStartTypeDistance)
        start.SetDistance(CMillimeters(run->DurationToDistance(CMilliseconds(m_startTime)), 0));
}
