/*
 * Edits the solar analysis settings in one of two forms: a start and end time, or a level and a
 * temperature band as the recipe type requires, each with an alarm grid. OnShowPage derives the
 * flags, copies the parameters into members, decides which groups are visible and then starts the
 * loading exchange. On saving, DoDataExchange reads the fields back into those members and checks
 * them, and StoreParameters writes them to the parameters as the last step. With a run, times are
 * shown without the run's probe shift and get it back when stored.
 */
#include "kalvix/setup/ui/recipe/process_analysis_solar_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/solar_alarm_grid.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <string>
#include <utility>

namespace process_analysis_solar_page {

// String table id of the message shown when the end lies before the start.
constexpr UINT kSolarPageEndBeforeStart = 40400;
constexpr int kSolarPageVisibleAlarmRows = 8;
// The controls of each group are shown and hidden together. This group is also moved as a block,
// with its size given as a literal 5 in OnShowPage, so a change here must be made there too.
constexpr int kSolarPageTimeGroup[] = {CPPageProcessAnalysisSolarDlg::IDC_START_LABEL,
                                       CPPageProcessAnalysisSolarDlg::IDC_START,
                                       CPPageProcessAnalysisSolarDlg::IDC_END_LABEL,
                                       CPPageProcessAnalysisSolarDlg::IDC_END,
                                       CPPageProcessAnalysisSolarDlg::IDC_TIME_UNIT};
constexpr int kSolarPageLevelGroup[] = {CPPageProcessAnalysisSolarDlg::IDC_LEVEL_LABEL,
                                        CPPageProcessAnalysisSolarDlg::IDC_LEVEL,
                                        CPPageProcessAnalysisSolarDlg::IDC_LEVEL_UNIT};
constexpr int kSolarPageBandGroup[] = {CPPageProcessAnalysisSolarDlg::IDC_BAND_LABEL,
                                       CPPageProcessAnalysisSolarDlg::IDC_BAND_FIRST,
                                       CPPageProcessAnalysisSolarDlg::IDC_BAND_TO,
                                       CPPageProcessAnalysisSolarDlg::IDC_BAND_SECOND,
                                       CPPageProcessAnalysisSolarDlg::IDC_BAND_UNIT};

// An id without a control is skipped.
void ShowSolarPageItem(CDialog* page, int id, bool shown)
{
    if (QWidget* item = page->GetDlgItem(id))
        item->setVisible(shown);
}

// Gives null when there are no application services, so each caller tests the result.
const CUnitsFormatter* SolarPageFormatter()
{
    const IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetUnitsFormatter() : nullptr;
}

} // namespace process_analysis_solar_page

CPPageProcessAnalysisSolarDlg::CPPageProcessAnalysisSolarDlg(QWidget* parent, CSolarAnalysisParameters* parameters,
                                                             CVekfile* run, CProduct* product, int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pProduct(product),
      m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    auto label = [this](const char* text, int id) { return AddControl(new QLabel(QString::fromLatin1(text)), id); };
    layout->addWidget(label("Start:", IDC_START_LABEL), 0, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_START), 0, 1);
    layout->addWidget(label("End:", IDC_END_LABEL), 0, 2);
    layout->addWidget(AddControl(new QLineEdit, IDC_END), 0, 3);
    layout->addWidget(AddControl(new QLabel, IDC_TIME_UNIT), 0, 4);
    layout->addWidget(label("Level:", IDC_LEVEL_LABEL), 1, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_LEVEL), 1, 1);
    layout->addWidget(AddControl(new QLabel, IDC_LEVEL_UNIT), 1, 2);
    layout->addWidget(label("Band:", IDC_BAND_LABEL), 2, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_BAND_FIRST), 2, 1);
    layout->addWidget(label("to", IDC_BAND_TO), 2, 2);
    layout->addWidget(AddControl(new QLineEdit, IDC_BAND_SECOND), 2, 3);
    layout->addWidget(AddControl(new QLabel, IDC_BAND_UNIT), 2, 4);
    m_grid = new CSolarAlarmGrid;
    m_grid->setMinimumSize(360, 120);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 3, 0, 1, 5);
    // The stretch goes to the empty row below the grid, so spare height gathers there and does not
    // spread the fields apart.
    layout->setRowStretch(4, 1);
}

CPPageProcessAnalysisSolarDlg::~CPPageProcessAnalysisSolarDlg() = default;

// A clock time needs a run to refer to. A true result therefore also guarantees that m_pRun is
// set, which the exchange relies on when it formats the times.
bool CPPageProcessAnalysisSolarDlg::ShowsTimeOfDay() const
{
    const CUnitsFormatter* formatter = process_analysis_solar_page::SolarPageFormatter();
    return m_pRun != nullptr && formatter != nullptr && formatter->IsTimeOfDayFormat();
}

BOOL CPPageProcessAnalysisSolarDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CUnitsFormatter* formatter = process_analysis_solar_page::SolarPageFormatter();
    // The recipe must have been assigned by now. Without it, the parameters or a formatter, the
    // grid stays uninitialized and the unit labels empty.
    if (formatter == nullptr || m_pRecipe == nullptr || m_pParameters == nullptr)
        return FALSE;
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    // The fixed list: the check boxes in column 1, the probes in column 3.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid, [] { return kalvix::settings::SAlarmGridColumns{1, 0, 3}; }, [] { return false; });
    SetDlgItemText(IDC_TIME_UNIT, CString(TimeUnitLabel(*formatter).c_str()));
    const CString temperatureUnit(formatter->GetTemperatureUnitText().c_str());
    SetDlgItemText(IDC_LEVEL_UNIT, temperatureUnit);
    SetDlgItemText(IDC_BAND_UNIT, temperatureUnit);
    return FALSE;
}

void CPPageProcessAnalysisSolarDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    m_grid->m_bEditable = editable ? 1 : 0;
    // Cells can be disabled only once the grid has rows.
    if (!editable && m_grid->GetRowCount() > 0)
        m_grid->EnableAllCells(FALSE);
    for (int id : {IDC_START, IDC_END, IDC_LEVEL, IDC_BAND_FIRST, IDC_BAND_SECOND})
        EnableDlgItem(id, editable);
}

void CPPageProcessAnalysisSolarDlg::OnShowPage()
{
    using namespace process_analysis_solar_page;
    if (m_pParameters == nullptr || m_pRecipe == nullptr)
        return;
    // The alarms the flags select, gathered afresh at every show.
    m_solarFlags = m_bTimeWindow ? 1u : static_cast<unsigned>(CSolarRecipe::GetSolarResultMask(m_pRecipe->GetRecipeType()));
    // The page owns the gathered set and the grid gets a plain pointer to it, so the set is kept
    // in a member that lives on after this call.
    m_alarmSet = m_grid->BuildAlarmList(m_solarFlags, m_pParameters, FALSE);
    // Remembered for StoreParameters, which must not take alarms from a grid that was never
    // configured.
    m_bGridReady = m_alarmSet != nullptr && ConfigureAlarmGrid(m_grid, m_alarmSet.get(), m_pRun, m_pProduct, m_nProbeCount);
    if (m_bGridReady) {
        m_grid->m_nMaxVisibleRows = kSolarPageVisibleAlarmRows;
        m_grid->FillGrid();
    }

    m_start = m_pParameters->StartTime;
    m_end = m_pParameters->EndTime;
    if (m_pRun != nullptr) {
        // The window is stored moved by the run's earliest probe start
        // (StoreParameters): it is shown as typed, so that every OK does
        // not move it on again.
        CZoom earliest(CMilliseconds(0), CMilliseconds(0), 0.0, 0.0);
        // Shifting a window of zeros leaves the bare shift. With a shift of 2000 ms, a stored
        // start of 12000 is shown as 10000, and StoreParameters makes it 12000 again.
        m_pRun->ShiftZoomByProbeStart(earliest, 0);
        m_start -= earliest.GetStartTime();
        m_end -= earliest.GetStartTime();
    }
    const CTimeAtMeasurementAnalysisParameters& timeAt = m_pParameters->TimeAtParameters;
    // Without a stored level the field starts at 0 °C. That substitute is not written back,
    // because StoreParameters also tests the level count.
    m_level = CDegreesC(timeAt.GetLevelCount() > 0 ? timeAt.GetLevel(0) : 0.0, kUnitCelsius);
    m_bandFirst = m_pParameters->LowTemperature;
    m_bandSecond = m_pParameters->HighTemperature;

    // The time-window page puts its times where the other groups would be.
    if (m_bTimeWindow && !m_bTimeMoved) {
        // The distance between the start and level rows is the amount to move: with the fields at
        // y 10 and y 40, the whole time group goes down by 30.
        const QWidget* start = GetDlgItem(IDC_START);
        const QWidget* level = GetDlgItem(IDC_LEVEL);
        if (start != nullptr && level != nullptr)
            MoveDlgItemsVertically(this, kSolarPageTimeGroup, 5, level->y() - start->y());
        // Keeps later shows from moving the group again.
        m_bTimeMoved = true;
    }
    for (int id : kSolarPageTimeGroup)
        ShowSolarPageItem(this, id, m_bTimeWindow);
    // Only the low eight bits decide the groups. A value of 4 shows the level, 64 or 128 the band,
    // 68 both, and 260 only the level, since its low byte is 4. The time-window page shows
    // neither.
    const unsigned low = m_solarFlags & 0xFFu;
    m_bLevelUsed = !m_bTimeWindow && (low & kLevelBit) != 0;
    m_bBandUsed = !m_bTimeWindow && low >= kBandFlagsFrom;
    for (int id : kSolarPageLevelGroup)
        ShowSolarPageItem(this, id, m_bLevelUsed);
    for (int id : kSolarPageBandGroup)
        ShowSolarPageItem(this, id, m_bBandUsed);
    // Comes last, because the loading exchange uses the members and the group flags set above.
    UpdateData(FALSE);
}

void CPPageProcessAnalysisSolarDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace process_analysis_solar_page;
    CDialog::DoDataExchange(pDX);
    const CUnitsFormatter* formatter = SolarPageFormatter();
    if (formatter == nullptr || m_pParameters == nullptr)
        return;
    // Without product limits, temperatures may range from -273 to 2000 °C.
    const CProductLimits* limits = formatter->GetProductLimits();
    const CDegreesC lowest(limits != nullptr ? limits->GetMinimumTemperature() : -273.0, kUnitCelsius);
    const CDegreesC highest(limits != nullptr ? limits->GetMaximumTemperature() : 2000.0, kUnitCelsius);
    if (!pDX->m_bSaveAndValidate) {
        if (m_bTimeWindow) {
            // The same loop serves both fields, as clock times if the formatter asks for them and
            // a run exists, otherwise as plain times.
            const std::pair<int, CMilliseconds> shownTimes[] = {{IDC_START, m_start}, {IDC_END, m_end}};
            for (const auto& [id, time] : shownTimes) {
                const std::string text =
                    ShowsTimeOfDay()
                        ? formatter->FormatRunTime(m_pRun->GetStartDateTime(), m_pRun->GetFirstStartTime().GetMilliseconds(),
                                                   0, time.GetMilliseconds(), false, 0)
                        : formatter->FormatTime(time.GetMilliseconds());
                SetDlgItemText(id, CString(text.c_str()));
            }
        }
        if (m_bLevelUsed)
            CUnitsExchange::DDX_Temperature(pDX, IDC_LEVEL, m_level);
        if (m_bBandUsed) {
            CUnitsExchange::DDX_Temperature(pDX, IDC_BAND_FIRST, m_bandFirst);
            CUnitsExchange::DDX_Temperature(pDX, IDC_BAND_SECOND, m_bandSecond);
        }
        return;
    }
    // A page that cannot be edited stores nothing.
    if (!m_bEditable)
        return;
    // Reached only on an editable page, so a read-only page skips validation as well as storing.
    DDV_Grid(pDX, m_grid);
    if (m_bTimeWindow) {
        // The pointers let the loop write straight into the members. The parameters stay untouched
        // until StoreParameters.
        const std::pair<int, CMilliseconds*> typedTimes[] = {{IDC_START, &m_start}, {IDC_END, &m_end}};
        for (const auto& [id, time] : typedTimes) {
            if (ShowsTimeOfDay()) {
                // In this mode m_start and m_end hold a time of day in milliseconds until
                // StoreParameters converts copies of them to run time.
                std::int64_t typed = 0;
                CUnitsExchange::DDX_TimeEntryClock(pDX, id, typed, 0, true, true);
                time->SetMilliseconds(typed);
            } else {
                CUnitsExchange::DDX_Time(pDX, id, *time);
            }
        }
        // Equal times pass; only an end earlier than the start is refused.
        if (m_end < m_start) {
            AfxMessageBox(LoadStringText(kSolarPageEndBeforeStart).c_str(), MB_OK | MB_ICONEXCLAMATION);
            // Names the start field as the one to return to when the exchange fails.
            pDX->PrepareEditCtrl(IDC_START);
            pDX->Fail();
        }
    }
    if (m_bLevelUsed) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_LEVEL, m_level);
        CUnitsExchange::DDV_Temperature(pDX, m_level.GetCelsius(), lowest, highest);
    }
    if (m_bBandUsed) {
        // The first temperature has to be read before the second, as it is one of the second's
        // bounds. With a first value of 100 and the default limits, an ascending band accepts 100
        // to 2000 and a descending one -273 to 100.
        CUnitsExchange::DDX_Temperature(pDX, IDC_BAND_FIRST, m_bandFirst);
        CUnitsExchange::DDV_Temperature(pDX, m_bandFirst.GetCelsius(), lowest, highest);
        CUnitsExchange::DDX_Temperature(pDX, IDC_BAND_SECOND, m_bandSecond);
        // Types 13 ask the band upwards, 16 downwards from its first temperature.
        if ((m_solarFlags & kBandAscendingBit) != 0)
            CUnitsExchange::DDV_Temperature(pDX, m_bandSecond.GetCelsius(), m_bandFirst, highest);
        else
            CUnitsExchange::DDV_Temperature(pDX, m_bandSecond.GetCelsius(), lowest, m_bandFirst);
    }
    // Placed after all the checks, so the parameters receive only a complete set of accepted
    // values.
    StoreParameters();
}

void CPPageProcessAnalysisSolarDlg::StoreParameters()
{
    // The alarms go into the page's parameters, not into the set gathered for the grid.
    if (m_bGridReady)
        m_grid->StoreAlarms(m_pParameters);
    if (m_bTimeWindow) {
        // Works on copies, so the members keep the times as typed and the shift does not add up in
        // them.
        CMilliseconds start = m_start;
        CMilliseconds end = m_end;
        if (m_pRun != nullptr) {
            // Clock times must become run times first, because the probe shift below applies to
            // run time.
            if (ShowsTimeOfDay()) {
                m_pRun->TimeOfDayToRunTime(start);
                m_pRun->TimeOfDayToRunTime(end);
            }
            // Reverses the subtraction made in OnShowPage: with a shift of 2000 ms, a typed 5000
            // is stored as 7000. Without a run the times are stored as typed.
            CZoom window(start, end, 0.0, 0.0);
            m_pRun->ShiftZoomByProbeStart(window, 0);
            start = window.GetStartTime();
            end = window.GetEndTime();
        }
        m_pParameters->StartTime = start;
        m_pParameters->EndTime = end;
    }
    // Changes an existing level but does not create one.
    if (m_bLevelUsed && m_pParameters->TimeAtParameters.GetLevelCount() > 0)
        m_pParameters->TimeAtParameters.SetLevel(0, m_level.GetCelsius());
    if (m_bBandUsed) {
        // The fields follow the order of entry, not of size: a descending band typed as 300 to 100
        // stores 300 in LowTemperature and 100 in HighTemperature. OnShowPage reads them back in
        // the same order, so sorting them here would swap the two fields.
        m_pParameters->LowTemperature = m_bandFirst;
        m_pParameters->HighTemperature = m_bandSecond;
    }
}
