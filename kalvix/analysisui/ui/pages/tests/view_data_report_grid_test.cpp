// The printable view-data table over the fixture run: its rows (every N-th
// step, or only times with samples), the time column's size with many zones,
// hidden columns of switched-off probes, and a page drawn on a picture and
// into a PDF page.
#include "kalvix/analysisui/ui/pages/view_data_report_grid.h"

#include "kalvix/analysisui/ui/pages/view_data_grid.h"

#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "platform/afx/datetime.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace view_data_report_grid_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

class ViewDataReportGridTest : public CResultGridTest
{
protected:
    ViewDataReportGridTest() : image(1200, 900, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        dc = std::make_unique<CDC>(&image);
        font.CreatePointFont(90, "DejaVu Sans");
        bold.CreateFont(-12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    }
    void BuildRun(const SRunShape& shape, const std::function<void(CVekfile&)>& adjust = {})
    {
        auto* analysis = new CMaximumMinimumAnalysis;
        analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
        Build(shape, analysis, new CMaximumMinimumAnalysisParameters, adjust);
    }
    // The grid over the run; `before` sets what the printer sets before
    // the rows are laid out.
    std::unique_ptr<CViewDataReportGrid> Report(CDC* on, int everyN, bool onlyWithSamples = false, int overlaysShown = 0,
                                                const std::function<void(CViewDataReportGrid&)>& before = {})
    {
        auto report = std::make_unique<CViewDataReportGrid>(on);
        report->SetNormalFont(&font);
        report->SetBoldFont(&bold);
        report->SetFormatter(&units);
        report->SetViewDataParameters(&viewData);
        report->SetProbeColours(&probeColours);
        report->SetTitle("Oven run");
        if (before)
            before(*report);
        report->AttachRun(run.get(), overlaysShown);
        report->SetOnlyRowsWithSamples(onlyWithSamples);
        report->SetupRows(everyN);
        return report;
    }
    // The first page, from the first row and column, drawn on its device.
    static void DrawFirstPage(CViewDataReportGrid& report, CDC& on, int width, int height)
    {
        report.SetPageArea(0, 0, width, height);
        report.SetFirstRow(0);
        report.SetFirstColumn(0);
        report.FitPage(0);
        report.Draw();
        on.Flush();
    }

    QImage image;
    std::unique_ptr<CDC> dc;
    CFont font;
    CFont bold;
};

TEST_F(ViewDataReportGridTest, EveryThirdStepGivesAThirdOfTheRows)
{
    BuildRun({300, 4});
    auto report = Report(dc.get(), 3);
    EXPECT_EQ(report->GetDataRowCount(), 100);
    EXPECT_EQ(report->GetRowStep().GetMilliseconds(), 3000);
    CMilliseconds time;
    ASSERT_TRUE(report->GetDataRowTime(99, time));
    EXPECT_EQ(time.GetMilliseconds(), 297000);
    EXPECT_EQ(report->GetRowCount(), CViewDataReportGrid::kHeaderRows + 100);
    EXPECT_EQ(Report(dc.get(), 1)->GetDataRowCount(), 300);
}

TEST_F(ViewDataReportGridTest, OnlyRowsWithSamplesLeaveTheOthersOut)
{
    // Probe 1 every second but switched off; the others every two seconds.
    BuildRun({300, 4}, [](CVekfile& each) {
        for (int p = 1; p < each.GetProbeCount(); ++p) {
            std::vector<double> values(150, 100.0);
            each.GetProbeResult(p)->SetData(values.data(), 150, CMilliseconds(2000), 0);
        }
        each.GetProbeResult(0)->SetEnabled(0);
    });
    EXPECT_EQ(Report(dc.get(), 1)->GetDataRowCount(), 300);
    auto report = Report(dc.get(), 5, true);
    EXPECT_EQ(report->GetDataRowCount(), 150);
    CMilliseconds time;
    ASSERT_TRUE(report->GetDataRowTime(1, time));
    EXPECT_EQ(time.GetMilliseconds(), 2000);
}

// Probes sampled every 2 s and every 3 s: the rows meet both, so no reading
// is left out of the print (with only rows with samples: the times of either).
TEST_F(ViewDataReportGridTest, ProbesOfDifferentIntervalsAllGetTheirRows)
{
    BuildRun({30, 3}, [](CVekfile& each) {
        std::vector<double> values(30, 100.0);
        for (int p = 0; p < each.GetProbeCount(); ++p)
            each.GetProbeResult(p)->SetData(values.data(), p == 1 ? 20 : 30, CMilliseconds(p == 1 ? 3000 : 2000), 0);
    });
    auto every = Report(dc.get(), 1);
    EXPECT_EQ(every->GetRowStep().GetMilliseconds(), 1000);
    EXPECT_EQ(every->GetDataRowCount(), 59);
    auto sampled = Report(dc.get(), 1, true);
    // 30 times of the first, 20 of the second, 10 of them shared.
    ASSERT_EQ(sampled->GetDataRowCount(), 40);
    CMilliseconds time;
    ASSERT_TRUE(sampled->GetDataRowTime(2, time));
    EXPECT_EQ(time.GetMilliseconds(), 3000);
}

// A probe whose second event records every 500 ms from 10 s (the others
// every second): the printed rows meet the faster event's samples too, up
// to its last one.
TEST_F(ViewDataReportGridTest, AnEventAtItsOwnIntervalGetsItsRows)
{
    BuildRun({30, 3}, [](CVekfile& each) {
        std::vector<double> values(20, 100.0);
        CProbeResult* events = each.GetProbeResult(0);
        events->SetData(values.data(), 20, CMilliseconds(1000), 0);
        events->AddSampleInterval(CSampleInterval(CMilliseconds(500), 10, CMilliseconds(10000)));
    });
    auto sampled = Report(dc.get(), 1, true);
    EXPECT_EQ(sampled->GetRowStep().GetMilliseconds(), 500);
    CMilliseconds time;
    // 0 to 10 s every second, then 10.5 to 14.5 s every half second.
    ASSERT_TRUE(sampled->GetDataRowTime(11, time));
    EXPECT_EQ(time.GetMilliseconds(), 10500);
    auto every = Report(dc.get(), 1);
    EXPECT_EQ(every->GetDataRowCount(), 29000 / 500 + 1);
}

// Listed with its overlays, the table widens to a visible overlay that runs
// longer and meets its sample times; a hidden overlay changes nothing.
TEST_F(ViewDataReportGridTest, AShownOverlayWidensTheRows)
{
    struct SCase
    {
        const char* name;
        bool visible;
        long long step;
        int rows;
    };
    for (const SCase& c : {SCase{"visible", true, 1000, 118}, SCase{"hidden", false, 2000, 30}}) {
        SCOPED_TRACE(c.name);
        // The run every 2 s to 58 s; the overlay every 3 s to 117 s.
        BuildRun({30, 2}, [](CVekfile& each) {
            std::vector<double> values(30, 100.0);
            for (int p = 0; p < each.GetProbeCount(); ++p)
                each.GetProbeResult(p)->SetData(values.data(), 30, CMilliseconds(2000), 0);
        });
        auto overlay = std::make_unique<CVekfile>();
        auto* probe = new CProbeResult(1);
        std::vector<double> values(40, 120.0);
        probe->SetData(values.data(), 40, CMilliseconds(3000), 0);
        overlay->AddProbeResult(probe);
        run->AddOverlay(overlay.release());
        run->SetOverlayVisible(0, c.visible ? 1 : 0);
        auto report = Report(dc.get(), 1, false, 1);
        EXPECT_EQ(report->GetRowStep().GetMilliseconds(), c.step);
        EXPECT_EQ(report->GetDataRowCount(), c.rows);
        CMilliseconds last;
        ASSERT_TRUE(report->GetDataRowTime(c.rows - 1, last));
        EXPECT_EQ(last.GetMilliseconds(), c.visible ? 117000 : 58000);
    }
}

TEST_F(ViewDataReportGridTest, TheFirstRowKeepsNoSizingTextWhereAProbeHasNoReading)
{
    // Probe 2 holds no readings: its column is sized, its cells stay empty.
    BuildRun({30, 3}, [](CVekfile& each) { each.GetProbeResult(1)->SetData(nullptr, 0, CMilliseconds(1000), 0); });
    auto report = Report(dc.get(), 1);
    const int first = CViewDataReportGrid::kHeaderRows;
    EXPECT_EQ(report->GetCell(first, 3)->text, CString(""));
    EXPECT_FALSE(report->GetCell(first, 2)->text.IsEmpty()) << "probe 1 has its reading";
    EXPECT_GE(report->GetColumnWidth(3), report->GetColumnWidth(2)) << "the column keeps its sized width";
}

TEST_F(ViewDataReportGridTest, ManyZonesWidenTheTimeColumnAndSwitchedOffProbesAreHidden)
{
    BuildRun({240, 12});
    auto report = Report(dc.get(), 1);
    const CString many = report->GetTimeColumnSizingText();
    EXPECT_EQ(many.Right(5), CString("  88 "));
    BuildRun({240, 4});
    auto fewer = Report(dc.get(), 1);
    EXPECT_EQ(fewer->GetTimeColumnSizingText().Right(4), CString("  8 "));
    EXPECT_LT(fewer->GetColumnWidth(0), report->GetColumnWidth(0));
    // Probe 5 is switched off in the fixture: its column is hidden.
    EXPECT_FALSE(fewer->IsColumnVisible(2 + 4));
    EXPECT_TRUE(fewer->IsColumnVisible(2));
    EXPECT_EQ(fewer->GetCell(1, 2)->text, CString("#1 (") + CString(units.GetQuantityUnitText(0).c_str()) + ")");
}

// Each printed reading is the screen's: a humidity through its bulb and
// reference temperatures, a probe of a custom unit in that unit and headed
// by its name.
TEST_F(ViewDataReportGridTest, EachReadingPrintsAsViewDataShowsIt)
{
    CAxisCustomUnits pressure;
    pressure.SensorType = 6;
    pressure.Use = 1;
    pressure.Name = "Pressure";
    pressure.Unit = "kPa";
    pressure.Min = 0.0;
    pressure.Max = 100.0;
    BuildRun({60, 4}, [&pressure](CVekfile& each) {
        each.GetProbeResult(2)->SetMeasurementType(3);  // a humidity after its bulb
        each.GetProbeResult(1)->SetMeasurementType(6);
        each.SetAxisCustomUnits({&pressure});
        // A reading the logger marked at the row printed: a broken connection.
        result_grid_fixture::MarkReading(each.GetProbeResult(5), 10, kUnsetBrokenConnection);
    });
    run->m_nReferenceProbe = run->GetProbeResult(3)->GetProbeNumber();
    CViewDataGrid screen;
    screen.SetUnitsFormatter(&units);
    screen.AttachRun(run.get(), 0, 1);
    auto report = Report(dc.get(), 1);
    const int dataRow = 10;
    CMilliseconds time;
    ASSERT_TRUE(report->GetDataRowTime(dataRow, time));
    std::int64_t screenRow = -1;
    for (std::int64_t r = 0; r < screen.GetRowCount() && screenRow < 0; ++r) {
        CMilliseconds at;
        if (screen.GetRowTime(r, at) && at.GetMilliseconds() == time.GetMilliseconds())
            screenRow = r;
    }
    ASSERT_GE(screenRow, 0);
    for (const int probe : {0, 1, 2, 5}) {
        SCOPED_TRACE(probe);
        const CString printed = report->GetCell(CViewDataReportGrid::kHeaderRows + dataRow, probe + 2)->text;
        EXPECT_FALSE(printed.IsEmpty());
        EXPECT_EQ(printed, screen.GetCellText(screenRow, probe + 2));
    }
    EXPECT_NE(report->GetCell(1, 3)->text.Find("Pressure"), -1) << report->GetCell(1, 3)->text.GetString();
}

// The printed position column follows the screen's: a kiln counts the cars
// pushed in (one more each car length, nothing without a car length) under
// the pushes header; other ovens print the distance under a header that
// carries the length unit once.
TEST_F(ViewDataReportGridTest, ThePositionColumnCountsAKilnsCarsAndOtherwiseTheDistance)
{
    CScopedStringTable texts({{33633, "Pushes"}, {33650, "Distance (%1)"}});
    const struct {
        bool kiln;
        double car;
        const char* counts[4];
    } cases[] = {{true, 250.0, {"1", "1", "2", "3"}}, {true, 0.0, {"", "", "", ""}}, {false, 0.0, {}}};
    const int seconds[] = {0, 24, 25, 60};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kiln << " " << c.car);
        BuildRun({120, 4}, [&c](CVekfile& each) {
            CProcessFile* file = each.GetProcessFile();
            if (file == nullptr)
                return;
            // A conveyor: the fixture's timed oven has no positions.
            file->GetOven()->SetOvenTypeCode(0);
            if (!c.kiln)
                return;
            file->GetOven()->SetOvenTypeCode(CKilnRecipe::kKilnOvenType);
            auto* kiln = new CKilnRecipe;
            kiln->CopyFrom(*file->GetRecipe());
            kiln->SetCarLength(CMillimeters(c.car, kLengthMillimeters));
            kiln->GetLineSpeed().Initialise(CLineSpeed::modeSingle, 1);
            kiln->GetLineSpeed().SetSpeed(0, 0.01);  // 10 mm a second
            file->SetRecipe(kiln, 1);
        });
        if (c.kiln)
            recipe = nullptr;
        auto report = Report(dc.get(), 1);
        EXPECT_EQ(report->GetCell(1, 1)->text,
                  c.kiln ? CString("Pushes") : CString("Distance (") + CString(units.GetLengthUnitText().c_str()) + ")");
        for (int i = 0; i < 4; ++i) {
            const int row = CViewDataReportGrid::kHeaderRows + seconds[i];
            CMilliseconds time;
            ASSERT_TRUE(report->GetDataRowTime(seconds[i], time));
            ASSERT_EQ(time.GetMilliseconds(), seconds[i] * 1000LL);
            double position = 0.0;
            ASSERT_TRUE(run->GetPositionAtTime(time, nullptr, position));
            EXPECT_EQ(report->GetCell(row, 1)->text,
                      c.kiln ? CString(c.counts[i]) : CString(units.FormatLength(position).c_str()))
                << seconds[i];
        }
    }
}

// The printed position column is there where the screen shows one: a
// conveyor with a line speed prints it; a run without a line speed (a
// retort's batch) or on a timed oven prints none, no distance heading over
// empty cells.
TEST_F(ViewDataReportGridTest, ThePositionColumnIsPrintedOnlyForARunWithPositions)
{
    const struct {
        int ovenType;
        double speed;
        bool printed;
    } cases[] = {{0, 0.01, true}, {0, 0.0, false}, {1, 0.01, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ovenType << " " << c.speed);
        BuildRun({120, 4}, [&c](CVekfile& each) {
            if (CProcessFile* file = each.GetProcessFile()) {
                file->GetOven()->SetOvenTypeCode(c.ovenType);
                file->GetRecipe()->GetLineSpeed().SetSpeed(0, c.speed);
            }
        });
        auto report = Report(dc.get(), 1);
        EXPECT_EQ(report->IsColumnVisible(1), c.printed);
    }
}

// The rows where a zone starts carry its heated-zone number in a black
// badge at the right of their time cell (the end of the last zone a blank
// badge); switched off, no badge is drawn.
TEST_F(ViewDataReportGridTest, ZoneStartsCarryTheirNumberInABadge)
{
    BuildRun({120, 4});
    std::vector<CZoom> windows;
    ASSERT_TRUE(run->GetZoneWindows(windows, 0));
    ASSERT_EQ(windows.size(), 4u);
    auto blackIn = [this](const CRect& r) {
        int black = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                black += qGray(image.pixel(x, y)) < 40 ? 1 : 0;
        return black;
    };
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        image.fill(Qt::white);
        auto report = Report(dc.get(), 1, false, 0, [shown](CViewDataReportGrid& r) { r.SetShowZoneNumbers(shown); });
        for (std::size_t z = 0; z < windows.size(); ++z) {
            const int dataRow = static_cast<int>(windows[z].GetStartTime().GetMilliseconds() / 1000);
            EXPECT_EQ(report->GetZoneBadgeNumber(dataRow), shown ? static_cast<int>(z) + 1 : -1) << z;
            EXPECT_EQ(report->GetZoneBadgeNumber(dataRow + 1), -1) << "only the zone's first row";
        }
        const int endRow = static_cast<int>(windows.back().GetEndTime().GetMilliseconds() / 1000);
        EXPECT_EQ(report->GetZoneBadgeNumber(endRow), shown ? 0 : -1) << "a blank badge ends the last zone";
        DrawFirstPage(*report, *dc, 1200, 900);
        const int row = CViewDataReportGrid::kHeaderRows +
                        static_cast<int>(windows[1].GetStartTime().GetMilliseconds() / 1000);
        ASSERT_LE(row, report->GetLastRow()) << "the second zone starts on the page";
        CRect cell;
        report->GetCellRect(&cell, row, 0, 0);
        const CRect right(cell.right - cell.Height(), cell.top + 2, cell.right - 2, cell.bottom - 2);
        if (shown)
            EXPECT_GT(blackIn(right), right.Width() * right.Height() / 3) << "a black badge";
        else
            EXPECT_LT(blackIn(right), right.Width() * right.Height() / 3);
        CRect plain;
        report->GetCellRect(&plain, row + 1, 0, 0);
        const CRect plainRight(plain.right - plain.Height(), plain.top + 2, plain.right - 2, plain.bottom - 2);
        EXPECT_LT(blackIn(plainRight), plainRight.Width() * plainRight.Height() / 3) << "no badge on other rows";
    }
}

// The time cells read as the graph's time axis: elapsed, or the time of day
// of the run's start when the user reads times so.
TEST_F(ViewDataReportGridTest, TimeCellsFollowTheTimeOfDaySetting)
{
    BuildRun({60, 4});
    run->SetStartDateTime(COleDateTime(2026, 3, 4, 8, 30, 0));
    for (const bool timeOfDay : {false, true}) {
        SCOPED_TRACE(timeOfDay);
        units.SetTimeOfDayFormat(timeOfDay);
        auto report = Report(dc.get(), 1);
        const int row = CViewDataReportGrid::kHeaderRows + 30;
        const std::string expected =
            timeOfDay ? units.FormatRunTime(run->GetStartDateTime(), run->GetFirstStartTime().GetMilliseconds(),
                                            run->GetRunDuration().GetMilliseconds(), 30000, false, 0)
                      : units.FormatTime(30000);
        EXPECT_EQ(report->GetCell(row, 0)->text, CString(expected.c_str()));
    }
    EXPECT_NE(units.FormatRunTime(run->GetStartDateTime(), 0, 60000, 30000, false, 0), units.FormatTime(30000))
        << "the fixture tells the two apart";
    units.SetTimeOfDayFormat(false);
}

// While the conveyor stands in a stopped zone its position is printed at
// the stop's first row only.
TEST_F(ViewDataReportGridTest, StoppedZonesPrintTheirPositionOnce)
{
    BuildRun({120, 4}, [](CVekfile& each) {
        // A conveyor of 10 mm a second that stops in the second zone.
        each.GetProcessFile()->GetRecipe()->GetLineSpeed().Initialise(CLineSpeed::modeSingle, 1);
        each.GetProcessFile()->GetRecipe()->GetLineSpeed().SetSpeed(0, 0.01);
        each.GetProcessFile()->GetOven()->GetZone(2)->SetTimedZone(1);
    });
    std::vector<CZoom> timed;
    ASSERT_TRUE(run->GetTimedZoneZooms(timed, 0, false));
    ASSERT_EQ(timed.size(), 1u);
    auto report = Report(dc.get(), 1);
    const int first = static_cast<int>(timed[0].GetStartTime().GetMilliseconds() / 1000);
    EXPECT_FALSE(report->GetCell(CViewDataReportGrid::kHeaderRows + first, 1)->text.IsEmpty()) << "the stop's start";
    EXPECT_TRUE(report->GetCell(CViewDataReportGrid::kHeaderRows + first + 1, 1)->text.IsEmpty()) << "inside the stop";
    EXPECT_FALSE(report->GetCell(CViewDataReportGrid::kHeaderRows + first - 1, 1)->text.IsEmpty()) << "before it";
    const int after = static_cast<int>(timed[0].GetEndTime().GetMilliseconds() / 1000) + 2;
    EXPECT_FALSE(report->GetCell(CViewDataReportGrid::kHeaderRows + after, 1)->text.IsEmpty()) << "after it";
}

// A probe of a logger of a multi-logger set carries the logger's badge in
// its header, numbered and coloured as the screen numbers the loggers; a
// listing of several runs names each probe's run under its header.
TEST_F(ViewDataReportGridTest, ProbeHeadersNameTheirLoggerOrRun)
{
    CScopedStringTable texts({{33653, "(run %1)"}, {33846, "(base)"}});
    BuildRun({60, 4, {2}});
    struct Case
    {
        bool multiLogger;
        bool runLines;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << c.multiLogger << c.runLines);
        run->m_bMultiLogger = c.multiLogger ? 1 : 0;
        run->GetOverlay(0)->m_bMultiLogger = c.multiLogger ? 1 : 0;
        auto report = Report(dc.get(), 1, false, 1, [this, &c](CViewDataReportGrid& r) {
            r.SetLoggerColours(&loggerColours);
            r.SetRunLinesInHeaders(c.runLines);
        });
        // The overlay's first probe follows the base run's seven.
        const int baseColumn = 2, overlayColumn = 2 + 7;
        const SCellInfo* base = report->GetCell(1, baseColumn);
        const SCellInfo* logger = report->GetCell(1, overlayColumn);
        if (c.multiLogger) {
            EXPECT_EQ(base->kind, REPORT_CELL_NUMBER_BOX);
            EXPECT_EQ(base->number, 1);
            EXPECT_EQ(base->numberBoxColour, loggerColours.GetLoggerColour(0));
            EXPECT_EQ(logger->kind, REPORT_CELL_NUMBER_BOX);
            EXPECT_EQ(logger->number, 2);
            EXPECT_EQ(logger->numberBoxColour, loggerColours.GetLoggerColour(1));
        } else {
            EXPECT_EQ(logger->kind, REPORT_CELL_TEXT);
        }
        EXPECT_EQ(logger->text.Find("(run 1)") >= 0, c.runLines) << logger->text.GetString();
        EXPECT_EQ(base->text.Find("(run"), -1);
    }
}

TEST_F(ViewDataReportGridTest, APageDrawsOnAPictureAndIntoAPdf)
{
    BuildRun({240, 4});
    auto report = Report(dc.get(), 10);
    DrawFirstPage(*report, *dc, 1200, 900);
    int dark = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 100);

    QTemporaryDir folder;
    const QString path = folder.filePath("view-data.pdf");
    {
        QPdfWriter pdf(path);
        QPainter painter(&pdf);
        CDC pdfDc(&painter);
        auto page = Report(&pdfDc, 10);
        DrawFirstPage(*page, pdfDc, pdf.width(), pdf.height());
    }
    EXPECT_GT(QFileInfo(path).size(), 1000);
}

} // namespace view_data_report_grid_test
