// The live-measurements window: its cell layout by probe count, which probes
// get a cell, the latest reading of each, and which runs' data it takes.
#include "kalvix/logger/ui/live_measurements_dlg.h"

#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/logger/ui/live_measurement_windows.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <QCoreApplication>

#include <QPushButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace live_measurements_dlg_test {

// probes probes of 5 readings; probe p reads 20 + 10 p + sample.
std::unique_ptr<CVekfile> LiveRun(int probes)
{
    return MakeSampleRun(probes, 5, [](int p, int i) { return 20.0 + 10.0 * p + i; }, false);
}

TEST(LiveMeasurementsDlg, CellLayoutFollowsTheProbeCount)
{
    const struct
    {
        int probes, columns, rows;
    } cases[] = {{0, 4, 2},   {1, 1, 1},   {5, 5, 1},   {6, 3, 2},   {8, 4, 2},   {10, 5, 2},
                 {12, 4, 3},  {15, 5, 3},  {16, 4, 4},  {17, 5, 4},  {20, 5, 4},  {21, 5, 5}};
    for (const auto& c : cases) {
        int columns = 0, rows = 0;
        CLiveMeasurementsDlg::GetCellLayout(c.probes, columns, rows);
        EXPECT_EQ(columns, c.columns) << c.probes;
        EXPECT_EQ(rows, c.rows) << c.probes;
    }
}

// Difference channels and probes without samples get no cell and do not
// count for the layout; every other probe shows its last reading.
TEST(LiveMeasurementsDlg, EachDisplayableProbeShowsItsLatestReading)
{
    kalvix::ui::test::App();
    std::unique_ptr<CVekfile> run = LiveRun(8);
    run->GetProbeResult(1)->SetProbeType(7);
    run->GetProbeResult(2)->ClearData();
    run->GetProbeResult(3)->SetMeasurementType(4);
    CLiveMeasurementsDlg dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(CLiveMeasurementsDlg::CountDisplayableProbes(run.get()), 5);

    dialog.Rebuild(run.get(), FALSE);
    EXPECT_EQ(dialog.GetShownRun(), run.get());
    EXPECT_EQ(dialog.GetColumnCount(), 5);
    EXPECT_EQ(dialog.GetRowCount(), 1);
    ASSERT_EQ(dialog.GetCellCount(), 5);
    EXPECT_EQ(dialog.GetCellText(0), QStringLiteral("1\n24.0"));
    EXPECT_EQ(dialog.GetCellText(1), QStringLiteral("5\n64.0"));
    EXPECT_EQ(dialog.GetCellText(5), QString());

    // With the units formatter each reading carries its unit.
    CScopedStringTable texts({{33171, "C"}});
    CUnitsFormatter formatter;
    dialog.SetUnitsFormatter(&formatter);
    dialog.Rebuild(run.get(), FALSE);
    EXPECT_TRUE(dialog.GetCellText(0).startsWith(QStringLiteral("1\n24"))) << dialog.GetCellText(0).toStdString();
    EXPECT_TRUE(dialog.GetCellText(0).endsWith(QStringLiteral(" C"))) << dialog.GetCellText(0).toStdString();

    // A run without displayable probes is not taken as the one shown.
    std::unique_ptr<CVekfile> empty = LiveRun(0);
    dialog.Rebuild(empty.get(), FALSE);
    EXPECT_FALSE(dialog.ShowsRun());
    EXPECT_EQ(dialog.GetCellCount(), 0);
    EXPECT_EQ(dialog.GetColumnCount(), 4);
}

// Data of the shown run refills the cells; data of another run changes
// nothing; a shown run hidden in the graph empties the window; an empty
// window takes the first run with probes.
// A humidity cell is shown in the user's humidity unit through the
// temperature of its bulb (the probe before it) and the reference; a current
// or voltage probe with custom units shows its value on their scale and
// their name (cut to 8 characters), one without in its own unit.
double PairedHumidity(double temperature, double humidity, int, int, double reference)
{
    return humidity * 2.0 + temperature + (reference < 1e300 ? reference : 0.0);
}

TEST(LiveMeasurementsDlg, HumidityAndCustomUnitsReadAsTheUserChose)
{
    kalvix::ui::test::App();
    std::unique_ptr<CVekfile> run = LiveRun(4);
    run->GetProbeResult(1)->SetMeasurementType(3);
    run->GetProbeResult(2)->SetMeasurementType(5);
    run->GetProbeResult(3)->SetMeasurementType(6);
    CAxisCustomUnits pressure;
    pressure.SensorType = 5;
    pressure.Use = 1;
    pressure.Name = "Pressure gauge";
    pressure.Min = 0.0;
    pressure.Max = 1000.0;
    run->SetAxisCustomUnits({&pressure});
    const CUnitsFormatter::HumidityConverter saved = CUnitsFormatter::GetHumidityConverter();
    CUnitsFormatter::SetHumidityConverter(PairedHumidity);
    CUnitsFormatter formatter;
    CLiveMeasurementsDlg dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetUnitsFormatter(&formatter);
    dialog.Rebuild(run.get(), FALSE);
    CUnitsFormatter::SetHumidityConverter(saved);
    ASSERT_EQ(dialog.GetCellCount(), 4);
    // The last readings: probe p reads 24 + 10 p.
    const QString humidity = dialog.GetCellText(1);
    EXPECT_TRUE(humidity.contains(QString::fromStdString(formatter.FormatDouble(34.0 * 2.0 + 24.0, kNumPrecision, 1))))
        << humidity.toStdString();
    const CAxisCustomUnits* stored = run->FindAxisCustomUnits(5);
    ASSERT_NE(stored, nullptr);
    const QString custom = dialog.GetCellText(2);
    EXPECT_TRUE(custom.contains(kalvix::ui::ToQString(FormatCustomUnitValue(&formatter, 44.0, *stored)))) << custom.toStdString();
    EXPECT_TRUE(custom.endsWith(QStringLiteral("Pressure"))) << custom.toStdString();
    const QString current = dialog.GetCellText(3);
    EXPECT_TRUE(current.contains(QString::fromStdString(formatter.FormatCurrent(54.0)))) << current.toStdString();
}

TEST(LiveMeasurementsDlg, UpdatesFollowTheShownRunOnly)
{
    kalvix::ui::test::App();
    std::unique_ptr<CVekfile> first = LiveRun(2);
    std::unique_ptr<CVekfile> second = LiveRun(3);
    CLiveMeasurementsDlg dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.Update(nullptr, TRUE);
    EXPECT_FALSE(dialog.ShowsRun());
    dialog.Update(first.get(), TRUE);
    EXPECT_EQ(dialog.GetShownRun(), first.get());
    EXPECT_EQ(dialog.GetCellCount(), 2);

    dialog.Update(second.get(), TRUE);
    EXPECT_EQ(dialog.GetShownRun(), first.get());
    EXPECT_EQ(dialog.GetCellCount(), 2);

    const double readings[] = {20.0, 21.0, 22.0, 23.0, 24.0, 99.5};
    first->GetProbeResult(0)->SetData(readings, 6, CMilliseconds(1000LL), 0);
    dialog.Update(first.get(), TRUE);
    EXPECT_EQ(dialog.GetCellText(0), QStringLiteral("1\n99.5"));

    first->m_bShowBaseRun = 0;
    dialog.Update(first.get(), TRUE);
    EXPECT_FALSE(dialog.ShowsRun());
    EXPECT_EQ(dialog.GetCellCount(), 0);

    // An overlay is shown or hidden through its base run.
    CVekfile* overlay = LiveRun(4).release();
    second->AddOverlay(overlay);
    ASSERT_EQ(overlay->GetBaseRun(), second.get());
    dialog.Update(overlay, TRUE);
    EXPECT_EQ(dialog.GetShownRun(), overlay);
    EXPECT_EQ(dialog.GetCellCount(), 4);
    // Hiding the shown overlay moves to the first logger run still shown.
    second->SetOverlayVisible(0, 0);
    dialog.Update(overlay, TRUE);
    EXPECT_EQ(dialog.GetShownRun(), second.get());
    EXPECT_EQ(dialog.GetCellCount(), 3);

    dialog.Rebuild(second.get(), FALSE);
    dialog.Reset();
    EXPECT_FALSE(dialog.ShowsRun());
    EXPECT_EQ(dialog.GetCellCount(), 0);
}

TEST(LiveMeasurementsDlg, CloseOnlyHides)
{
    kalvix::ui::test::App();
    CLiveMeasurementsDlg dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(dialog.Create());
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    auto* close = qobject_cast<QPushButton*>(dialog.GetDlgItem(CLiveMeasurementsDlg::IDC_LIVE_CLOSE));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_NE(dialog.GetDlgItem(CLiveMeasurementsDlg::IDC_LIVE_PROBE_CELLS), nullptr);
}

// A dialog made with options, a run finder over the given runs and a main
// view that counts the "Options Changed" notices it is posted.
struct SLiveDialogFixture
{
    explicit SLiveDialogFixture(std::vector<CVekfile*> open)
    {
        kalvix::ui::test::App();
        dialog.SetOptions(&options);
        dialog.SetRunFinder([open](const CVekfile* wanted) -> CVekfile* {
            for (CVekfile* run : open)
                if (run == wanted)
                    return run;
            return nullptr;
        });
        dialog.SetMainView(&view);
        kalvix::ui::OnWindowMessage(&view, RegisterWindowMessage("Analysis View: Options Changed"),
                                    [this](CWindowMessageEvent& event) {
                                        if (event.m_wParam == 2 && event.m_lParam == 1)
                                            ++notices;
                                        return LRESULT(1);
                                    });
        EXPECT_TRUE(dialog.Create());
    }
    void Click(const char* message, int cell)
    {
        SendMessage(&dialog, RegisterWindowMessage(message), 0, cell);
        QCoreApplication::sendPostedEvents();
    }
    std::vector<int> Enabled(const CVekfile& run) const
    {
        std::vector<int> on;
        for (int i = 0; i < run.GetProbeCount(); ++i)
            on.push_back(run.GetProbeResult(i)->IsEnabled() != 0 ? 1 : 0);
        return on;
    }

    CGlobalOptions options;
    QObject view;
    int notices = 0;
    CLiveMeasurementsDlg dialog;
};

// Left clicks switch one probe but never hide the last one shown; a right
// click shows the probe alone, a second one shows every probe again; a
// click beside the cells or without a run to reach changes nothing.
TEST(LiveMeasurementsDlg, ProbeClicksSwitchWhatTheGraphShows)
{
    std::unique_ptr<CVekfile> run = LiveRun(3);
    SLiveDialogFixture live({run.get()});
    live.dialog.Rebuild(run.get(), FALSE);

    live.Click(kLiveProbeLeftClicked, 1);
    EXPECT_EQ(live.Enabled(*run), (std::vector<int>{1, 0, 1}));
    live.Click(kLiveProbeLeftClicked, 0);
    EXPECT_EQ(live.Enabled(*run), (std::vector<int>{0, 0, 1}));
    live.Click(kLiveProbeLeftClicked, 2);  // the only one shown: stays
    EXPECT_EQ(live.Enabled(*run), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(live.notices, 2);

    live.Click(kLiveProbeLeftClicked, 0);
    live.Click(kLiveProbeLeftClicked, 1);
    live.Click(kLiveProbeRightClicked, 1);
    EXPECT_EQ(live.Enabled(*run), (std::vector<int>{0, 1, 0}));
    live.Click(kLiveProbeRightClicked, 1);
    EXPECT_EQ(live.Enabled(*run), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(live.notices, 6);

    live.Click(kLiveProbeLeftClicked, 7);  // no probe in that cell
    EXPECT_EQ(live.notices, 6);
    live.dialog.SetRunFinder(nullptr);
    live.Click(kLiveProbeLeftClicked, 0);
    EXPECT_EQ(live.Enabled(*run), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(live.notices, 6);
}

// Showing every probe again from a probe shown alone lines the loggers'
// runs up again as the base run's recipe aligns them.
TEST(LiveMeasurementsDlg, ShowingAllAgainRealignsTheLoggers)
{
    auto reading = [](int p, int i) { return 20.0 + 10.0 * p + i; };
    std::unique_ptr<CVekfile> base = MakeSampleRun(2, 5, reading, true);
    base->m_bMultiLogger = 1;
    base->GetProcessFile()->SetProduct(new CProduct);
    base->AddOverlay(MakeSampleRun(2, 5, reading, true).release());
    CVekfile* second = base->GetOverlay(0);
    second->m_bMultiLogger = 1;
    base->SyncOverlays();
    ASSERT_NE(base->GetProduct(), nullptr);
    ASSERT_NE(second->GetOverlayParameters(), nullptr);
    base->GetProduct()->SetProbeAlignmentMode(1);
    second->GetOverlayParameters()->SetProbeAlignmentMode(0);
    SLiveDialogFixture live({base.get(), second});
    live.dialog.Rebuild(base.get(), FALSE);

    live.Click(kLiveProbeRightClicked, 0);
    EXPECT_EQ(second->GetOverlayParameters()->GetProbeAlignmentMode(), 0) << "shown alone: untouched";
    live.Click(kLiveProbeRightClicked, 0);
    EXPECT_EQ(second->GetOverlayParameters()->GetProbeAlignmentMode(), 1);
    EXPECT_EQ(live.Enabled(*second), (std::vector<int>{1, 1}));
}

// A run of three loggers gets a tab each, in the graph's visibility; a
// tab shows its logger's run, a hidden logger's tab does nothing; a single
// logger gets no tabs.
TEST(LiveMeasurementsDlg, LoggerTabsFollowTheRunSet)
{
    std::unique_ptr<CVekfile> base = LiveRun(2);
    CVekfile* second = LiveRun(3).release();
    CVekfile* third = LiveRun(4).release();
    base->AddOverlay(second);
    base->AddOverlay(third);
    base->m_bMultiLogger = 1;
    base->SetOverlayVisible(1, 0);
    SLiveDialogFixture live({base.get(), second, third});

    live.dialog.Rebuild(second, FALSE);
    CMultipleLoggerWnd* tabs = live.dialog.GetLoggerTabs();
    ASSERT_EQ(tabs->GetLoggerCount(), 3);
    EXPECT_EQ(tabs->m_nSelected, 1);
    EXPECT_EQ(tabs->GetLogger(0)->number, 1);
    EXPECT_EQ(tabs->GetLogger(2)->number, 3);
    EXPECT_EQ(tabs->GetLogger(2)->enabled, 0);

    live.Click(kLoggerWindowSelectionChanged, 2);
    EXPECT_EQ(live.dialog.GetShownRun(), second);
    live.Click(kLoggerWindowSelectionChanged, 0);
    EXPECT_EQ(live.dialog.GetShownRun(), base.get());
    EXPECT_EQ(live.dialog.GetCellCount(), 2);
    EXPECT_EQ(tabs->m_nSelected, 0);

    // The loggers heard in one live session form a set of their own.
    std::unique_ptr<CVekfile> session = LiveRun(2);
    CVekfile* joined = LiveRun(2).release();
    session->SetLiveGroupMember(1);
    joined->SetLiveGroupMember(1);
    session->AddOverlay(joined);
    live.dialog.FillLoggerList(session.get());
    EXPECT_EQ(tabs->GetLoggerCount(), 2);

    std::unique_ptr<CVekfile> single = LiveRun(2);
    live.dialog.Rebuild(single.get(), FALSE);
    EXPECT_EQ(tabs->GetLoggerCount(), 0);
    live.dialog.Reset();
    EXPECT_EQ(tabs->GetLoggerCount(), 0);
    EXPECT_EQ(live.dialog.GetCellWindow()->m_nColumns, 4);
}

// A run about to close: the window empties when it shows that run, or a
// logger's run of its set (the set's runs go with it); another run closing
// leaves it as it was.
TEST(LiveMeasurementsDlg, ARunClosingTakesWhatTheWindowShowsOfIt)
{
    struct Case
    {
        const char* name;
        int shown;     // 0 the set's first logger, 1 its second, 2 the run beside
        int closing;   // the same
        bool emptied;
    };
    const Case cases[] = {{"the run shown", 2, 2, true},
                          {"the set of the logger shown", 1, 0, true},
                          {"the set shown, its first logger", 0, 0, true},
                          {"another run", 0, 2, false},
                          {"the set, the run beside shown", 2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CVekfile> base = LiveRun(2);
        CVekfile* second = LiveRun(3).release();
        base->AddOverlay(second);
        base->m_bMultiLogger = 1;
        std::unique_ptr<CVekfile> beside = LiveRun(4);
        const CVekfile* runs[] = {base.get(), second, beside.get()};
        SLiveDialogFixture live({base.get(), second, beside.get()});
        live.dialog.Rebuild(runs[c.shown], FALSE);
        ASSERT_TRUE(live.dialog.ShowsRun());
        live.dialog.ForgetRun(runs[c.closing]);
        EXPECT_EQ(live.dialog.ShowsRun(), !c.emptied);
        EXPECT_EQ(live.dialog.GetShownRun(), c.emptied ? nullptr : runs[c.shown]);
        EXPECT_EQ(live.dialog.GetLoggerTabs()->GetLoggerCount(), c.emptied || c.shown == 2 ? 0 : 2);
    }
}

// The window is laid out so that the grid's cells have the cached size;
// its place is kept in the options with the cell size, and a saved left or
// top below 1 centres it instead.
TEST(LiveMeasurementsDlg, LayoutAndSavedPlacement)
{
    std::unique_ptr<CVekfile> run = LiveRun(6);
    {
        SLiveDialogFixture live({run.get()});
        live.dialog.Rebuild(run.get(), FALSE);
        CLiveMeasurementsWnd* grid = live.dialog.GetCellWindow();
        EXPECT_EQ(grid->m_nCellWidth, CLiveMeasurementsDlg::kDefaultCellWidth);
        EXPECT_EQ((grid->width() - CLiveMeasurementsWnd::kGap * 2) / 3, CLiveMeasurementsDlg::kDefaultCellWidth);
        EXPECT_EQ((grid->height() - CLiveMeasurementsWnd::kGap) / 2, CLiveMeasurementsDlg::kDefaultCellHeight);
        QWidget* close = live.dialog.GetDlgItem(CLiveMeasurementsDlg::IDC_LIVE_CLOSE);
        EXPECT_LE(close->geometry().right(), live.dialog.width());
        EXPECT_GT(close->y(), grid->geometry().bottom());
        EXPECT_LT(live.dialog.GetLoggerTabs()->geometry().right(),
                  live.dialog.GetDlgItem(CLiveMeasurementsDlg::IDC_LIVE_INTERNAL_CAPTION)->x());
    }
    const struct
    {
        int left, top;
        bool centred;
    } places[] = {{0, 300, true}, {300, 0, true}, {120, 90, false}};
    for (const auto& place : places) {
        SLiveDialogFixture live({run.get()});
        live.options.SetLiveMeasurementsWindowLeft(place.left);
        live.options.SetLiveMeasurementsWindowTop(place.top);
        live.dialog.show();
        if (!place.centred) {
            EXPECT_EQ(live.dialog.pos(), QPoint(place.left, place.top));
        }
        live.dialog.hide();
        live.dialog.move(40, 50);
        live.dialog.SavePlacement();
        EXPECT_EQ(live.options.GetLiveMeasurementsWindowLeft(), 40);
        EXPECT_EQ(live.options.GetLiveMeasurementsWindowRight(), 40 + CLiveMeasurementsDlg::kDefaultCellWidth);
        EXPECT_EQ(live.options.GetLiveMeasurementsWindowBottom(), 50 + CLiveMeasurementsDlg::kDefaultCellHeight);
    }
    // A saved cell size comes back as the cells' size.
    CGlobalOptions options;
    options.SetLiveMeasurementsWindowLeft(40);
    options.SetLiveMeasurementsWindowRight(140);
    options.SetLiveMeasurementsWindowTop(50);
    options.SetLiveMeasurementsWindowBottom(110);
    CLiveMeasurementsDlg dialog;
    dialog.SetOptions(&options);
    ASSERT_TRUE(dialog.Create());
    dialog.Rebuild(run.get(), FALSE);
    EXPECT_EQ(dialog.GetCellWindow()->m_nCellWidth, 100);
    EXPECT_EQ(dialog.GetCellWindow()->m_nCellHeight, 60);
}

// Only a status of the shown run's logger shows its internal temperature,
// red once it passes the logger's limit.
TEST(LiveMeasurementsDlg, InternalTemperatureOfTheShownLogger)
{
    kalvix::ui::test::App();
    // The degree sign in the program's 8-bit code page.
    CScopedStringTable texts({{33115, "\xB0"}, {33171, "C"}});
    std::unique_ptr<CVekfile> run = LiveRun(2);
    run->SetLoggerNumber(7);
    SLiveDialogFixture live({run.get()});
    CUnitsFormatter formatter;
    live.dialog.SetUnitsFormatter(&formatter);
    live.dialog.Rebuild(run.get(), FALSE);
    CInternalTempWnd* internal = live.dialog.GetInternalTemperatureWindow();

    CTelemetryStatus other;
    other.SetTransmitter(8);
    other.SetInternalTemperature(CDegreesC(30.0, 0));
    live.dialog.UpdateInternalTemperature(other);
    EXPECT_TRUE(internal->m_strText.IsEmpty());

    CTelemetryStatus status;
    status.SetTransmitter(7);
    status.SetTemperatureLimit(CDegreesC(85.0, 0));
    status.SetInternalTemperature(CDegreesC(30.0, 0));
    live.dialog.UpdateInternalTemperature(status);
    EXPECT_FALSE(internal->m_strText.IsEmpty());
    EXPECT_EQ(internal->m_bWithinLimit, 1);
    // The unit beside it is the formatter's 8-bit text read as such.
    const auto* unit = live.dialog.GetDlgItemAs<QLabel>(CLiveMeasurementsDlg::IDC_LIVE_UNIT);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), QString::fromUtf8("\u00B0C"));
    status.SetInternalTemperature(CDegreesC(90.0, 0));
    live.dialog.UpdateInternalTemperature(status);
    EXPECT_EQ(internal->m_bWithinLimit, 0);

    live.dialog.Rebuild(run.get(), FALSE);
    EXPECT_TRUE(internal->m_strText.IsEmpty());
}

TEST(LiveMeasurementsDlg, SensorPictureByMeasurementAndProbeType)
{
    const struct
    {
        int measurement, probe, bitmap;
    } cases[] = {{5, 0, 8}, {6, 3, 9}, {3, 1, 0}, {0, 1, 1}, {0, 2, 5}, {0, 3, 2}, {0, 4, 4},
                 {0, 5, 3}, {0, 6, 6}, {0, 9, 7}, {0, 8, 0}, {0, 18, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CLiveMeasurementsDlg::GetBitmapIndex(c.measurement, c.probe), c.bitmap)
            << c.measurement << "/" << c.probe;
}

}  // namespace live_measurements_dlg_test
