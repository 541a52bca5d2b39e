// The survey report's reference: the window of the reference profile, the
// grid at the bottom of page 1 for a run compared with a profile and the
// boxed list for a run compared with another run.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/grids/print_grid.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/reports/printview/report_types.h"
#include "platform/chart/axis.h"
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"
#include "platform/chart/series.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

namespace print_view_survey_reference_test {

using print_fixture::CommandOutput;
using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

// Shared setup of the survey tests: report type, items and survey family are set in the
// constructor, and each printing test then chooses the run type before it plans. Run type 6 is a
// run compared with a profile, 7 a run compared with another run.
struct SurveyReferenceFixture : PrintFixture
{
    SurveyReferenceFixture()
    {
        options.GetPrintOptions().JobReportType = REPORT_SURVEY;
        options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_NOTES;
        job.installation.surveyFamily = true;
    }
    // A reference profile started at 2 s with 100 readings a second apart
    // from 5 s on; with a second segment its first segment ends after 50
    // readings.
    void AddReferenceProfile(bool secondSegment)
    {
        auto* curve = new CToleranceCurve;
        auto* probe = new CProbeResult(1);
        probe->SetMeasurementType(0);
        // No readings are passed yet, only the spacing of 1000 ms. The first segment is then moved
        // to 5000 ms and the readings are appended to the raw measurements, 100.0 up to 199.0.
        probe->SetData(nullptr, 0, CMilliseconds(1000), 0);
        probe->GetSampleIntervalSegment(0)->SetStartTime(CMilliseconds(5000));
        for (int i = 0; i < 100; ++i)
            probe->GetRawMeasurements()->AddValue(100.0 + i);
        // The second segment takes over at reading 50, at 55000 ms, with readings 2000 ms apart.
        // Readings 0 to 49 stay in the first one, the last of them at 5000 + 49 * 1000 = 54000 ms.
        if (secondSegment)
            probe->AddSampleInterval(CSampleInterval(CMilliseconds(2000), 50, CMilliseconds(55000)));
        // The readings and segments were changed directly on the probe's data, so anything the
        // probe worked out earlier has to be dropped before the curve is used.
        probe->InvalidateCache();
        curve->SetStartTimes(CMilliseconds(2000));
        // The probe goes to the curve and the curve to the recipe; nothing in the fixture deletes
        // either of them.
        curve->AddProbeResult(probe);
        run->GetRecipe()->AddToleranceCurve(curve);
    }
};

// Calls GetReferenceWindow on a bare view that has only a run and a units formatter; no report is
// planned or printed for it.
TEST_F(SurveyReferenceFixture, ReferenceWindowIsTheProfilesFirstSegment)
{
    struct SCase
    {
        const char* name;
        bool profile;
        bool secondSegment;
        long long start;
        long long end;
    };
    // Times count from the profile's start at 2000 ms. The first reading at 5000 ms gives 3000.
    // One segment ends with reading 99 at 104000 ms, which gives 102000; with a second segment the
    // first ends at 54000 ms, which gives 52000.
    const SCase cases[] = {
        {"no tolerance curve", false, false, 0, 0},
        {"one segment", true, false, 3000, 102000},
        {"two segments", true, true, 3000, 52000},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one recipe, so the curve of the case before is removed; otherwise the
        // window could come from the wrong profile.
        run->GetRecipe()->RemoveAllToleranceCurves();
        if (c.profile)
            AddReferenceProfile(c.secondSegment);
        CPrintView view;
        view.SetRun(run.get());
        view.SetUnitsFormatter(&units);
        // Starting from -1 shows that the method writes both values itself, also when there is no
        // curve and the answer is 0 and 0.
        CMilliseconds start(-1);
        CMilliseconds end(-1);
        view.GetReferenceWindow(start, end);
        EXPECT_EQ(start.GetMilliseconds(), c.start);
        EXPECT_EQ(end.GetMilliseconds(), c.end);
    }
}

// The recipe gets no tolerance curve here, so the grid has to appear because of the run type
// alone.
TEST_F(SurveyReferenceFixture, ProfileRunGetsTheGridAtTheBottomOfPageOne)
{
    run->SetRunType(6);
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), REPORT_SURVEY);
    const CPrintGrid* grid = planned.view.GetSurveyReferenceGrid();
    ASSERT_NE(grid, nullptr) << "printed without a tolerance curve too";
    EXPECT_EQ(grid->GetCell(0, 0)->text, CPrintView::LoadReportText(2723));
    // Find returning 0 means that the cell begins with the label; a value may follow it in the
    // same cell.
    EXPECT_EQ(grid->GetCell(1, 0)->text.Find(CPrintView::LoadReportText(1423)), 0);
    EXPECT_EQ(grid->GetCell(2, 0)->text.Find(CPrintView::LoadReportText(1425)), 0);
    const CRect rect = planned.view.GetSurveyReferenceRect();
    // The grid is anchored to the bottom left corner of the content area, so its height decides
    // how much room is left for the graph and the results above it.
    EXPECT_EQ(rect.bottom, planned.view.GetContentRect().bottom);
    EXPECT_EQ(rect.left, planned.view.GetContentRect().left);
    EXPECT_LE(planned.view.GetGraphRect().bottom, rect.top) << "the graph and its axis end above the reference";
    for (int i = 0; i < planned.view.GetResultGridCount(); ++i) {
        CRect table;
        planned.view.GetResultGrid(i)->GetTableRect(&table);
        // A negative first band means that page 1 holds no results. The grids' positions then
        // belong to another page and can't be compared with a rectangle on page 1.
        if (!table.IsRectEmpty() && planned.view.GetPagination().GetResultsPageRange(1).first >= 0) {
            EXPECT_LE(table.bottom, rect.top) << "page 1's grids end above the reference";
        }
    }

    const std::string path = PathIn("survey.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = CommandOutput("pdftotext -f 1 -l 1 '" + path + "' - 2>/dev/null");
    for (UINT id : {2723u, 1423u, 1425u})
        EXPECT_NE(text.find(LoadStringText(id)), std::string::npos) << id;
}

// A run compared with a profile, with the oven's settings from files: the
// settings grid keeps the bottom right corner beside the reference grid, or
// stands on the reference grid when it reaches over it; the graph ends above
// both; settings that would cover page 1's results send them to page 2.
TEST_F(SurveyReferenceFixture, ProcessSettingsShareTheFirstPageWithTheReference)
{
    // The same oven and run serve both cases: few zones leave room for the results on page 1, many
    // zones take that room away. The assertions follow whichever layout the plan chose, and the
    // expected choice is checked at the end.
    run->SetRunType(6);
    COven* oven = run->GetOven();
    ASSERT_NE(oven, nullptr);
    oven->SetFilePath("/ovens/Line 3.ovn");
    run->GetRecipe()->SetFilePath("/recipes/Lead free.rcp");
    // Page 1's results: the thermocouples' usage.
    options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_NOTES | ITEM_SURVEY_OPERATOR;
    // Usage kept per set, with one hour (3600000 ms) on each probe, is what gives the report a
    // \"Total usage\" table to place.
    CMeasurementCorrection correction;
    correction.m_nUsagePerGroup = 1;
    for (int j = 0; j < run->GetProbeCount(); ++j) {
        CMeasurementCorrectionProbes set;
        set.AddProbe(static_cast<unsigned>(run->GetProbeResult(j)->GetProbeNumber()));
        set.m_strGroupText.Format("TC-%d", 40 + j);
        set.m_usageTime = CMilliseconds(3600000);
        correction.AddCorrectionProbes(&set);
    }
    // The run is given a heap copy, so the local correction can go out of scope without touching
    // the one in use.
    run->SetMeasurementCorrection(new CMeasurementCorrection(correction), false);
    struct SCase
    {
        const char* name;
        int heatedZones;
    };
    for (const SCase& c : {SCase{"four zones", 4}, SCase{"twenty zones", 20}}) {
        SCOPED_TRACE(c.name);
        // Zones are inserted behind the first one until the oven has two more than the heated
        // count: 6 in the first case, 22 in the second. The second case builds on the oven the
        // first one left, so the cases must run from few zones to many.
        while (oven->GetZoneCount() < c.heatedZones + 2) {
            CZone zone;
            zone.SetHeated(1);
            zone.SetDuration(CMilliseconds(20000));
            oven->InsertZone(1, zone);
        }
        options.GetPrintOptions().SetReportType(REPORT_SURVEY);
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReportType(), REPORT_SURVEY);
        // ITEM_OVEN_SETTINGS is not among the items set above. The survey brings it in by itself
        // for this run.
        ASSERT_NE(planned.view.GetItemsToInclude() & ITEM_OVEN_SETTINGS, 0u);
        const CRect reference = planned.view.GetSurveyReferenceRect();
        const CRect settings = planned.view.GetOvenSettingsPrinted();
        const CRect graph = planned.view.GetGraphRect();
        ASSERT_FALSE(reference.IsRectEmpty());
        ASSERT_FALSE(settings.IsRectEmpty()) << "the settings are printed";
        CRect overlap;
        // IntersectRect reports only a real overlap. Rectangles that share an edge count as apart,
        // which the settings need when they stand directly on the reference.
        EXPECT_FALSE(overlap.IntersectRect(&settings, &reference)) << "the settings keep off the reference";
        EXPECT_LE(graph.bottom, settings.top);
        // The left edge tells which placement to expect. Settings that begin left of the
        // reference's right edge would cover it at the bottom of the page, so they are raised onto
        // its top; otherwise both share the bottom line.
        if (settings.left < reference.right) {
            EXPECT_EQ(settings.bottom, reference.top) << "standing on the reference";
        } else {
            EXPECT_EQ(settings.bottom, planned.view.GetContentRect().bottom) << "in the bottom right corner";
        }
        const CResultsPagination& pages = planned.view.GetPagination();
        const bool resultsOnPageOne = pages.GetResultsPageRange(1).first >= 0;
        for (const SAnalysisResultsInfo& slice : pages.GetSlices()) {
            // Only bands up to the last one of page 1 are compared. Later slices have rectangles
            // on their own page, where the settings and the reference of page 1 don't stand.
            if (!resultsOnPageOne || slice.band > pages.GetResultsPageRange(1).second)
                continue;
            EXPECT_FALSE(overlap.IntersectRect(&settings, &slice.rect)) << "the settings keep off the results";
            EXPECT_LE(graph.bottom, slice.rect.top) << "the graph ends above the results";
            EXPECT_LE(slice.rect.bottom, reference.top);
        }
        if (!resultsOnPageOne) {
            EXPECT_GE(pages.GetResultsPageRange(2).first, 0) << "the results begin on page 2";
        }
        // Pins the outcome, since the checks above accept either layout: 4 heated zones keep the
        // results on page 1, 20 push them to page 2.
        EXPECT_EQ(resultsOnPageOne, c.heatedZones == 4);

        const std::string path = PathIn("survey_settings.pdf");
        // The results alone decide the length: without them on page 1 the report grows by exactly
        // one page.
        ASSERT_EQ(CPrintManager::PrintToPdf(job, path), resultsOnPageOne ? 1 : 2);
        const std::string first = CommandOutput("pdftotext -f 1 -l 1 '" + path + "' - 2>/dev/null");
        EXPECT_NE(first.find("Zone"), std::string::npos) << "the settings on page 1";
        EXPECT_EQ(first.find("Total usage") != std::string::npos, resultsOnPageOne);
    }
}

TEST_F(SurveyReferenceFixture, RunComparedWithARunListsTheReferenceRun)
{
    run->SetRunType(7);
    // The reference is a complete run of its own with a file name, a logger name and a start time,
    // so that the list has recognisable values to print.
    auto reference = MakeSampleRun(
        2, 100, [](int, int i) { return 20.0 + i; }, false);
    reference->SetFilename("/runs/Reference.vek");
    reference->SetLoggerName("SN 4411");
    reference->SetStartDateTime(COleDateTime(2026, 1, 10, 8, 0, 0));
    // The overlay is handed over with release(), so the unique_ptr no longer owns it. A negative
    // result would mean that it was not added.
    ASSERT_GE(run->AddOverlay(reference.release()), 0);
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), REPORT_SURVEY);
    EXPECT_EQ(planned.view.GetSurveyReferenceGrid(), nullptr);
    // The labels are compared as string ids and in order. The last two, 1423 and 1425, are also
    // the labels of rows 1 and 2 in the grid of a run compared with a profile.
    EXPECT_EQ(planned.view.GetSurveyReferenceLabels(), (std::vector<UINT>{406, 1026, 1028, 1423, 1425}));
    EXPECT_LE(planned.view.GetNotesRect().bottom, planned.view.GetContentRect().bottom)
        << "the notes end above the box";

    const std::string path = PathIn("survey_run.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = CommandOutput("pdftotext -f 1 -l 1 '" + path + "' - 2>/dev/null");
    for (const char* expected : {"Reference.vek", "SN 4411"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// Page 1 beside the graph: the run details, the notes and, in the lowest
// part of their column, the product with its probes; a survey whose display
// hides the probes' picture gives the notes the whole column.
TEST_F(SurveyReferenceFixture, PageOneCarriesTheRunDetailsNotesAndProduct)
{
    // Checks the column beside the graph from top to bottom: each block must begin exactly where
    // the one above it ends, so a gap fails as well as an overlap.
    GiveTheRunAProduct(3);
    run->SetNotes("Line 3 after the belt change");
    CReflowMarquonAnalysis survey;
    // The pointer is kept because each case switches the picture through it after the set has been
    // added to the run. The switch works only as long as the run's analysis uses this same options
    // object.
    auto* display = new CReflowMarquonAnalysisDisplayOptions;
    survey.SetDisplayOptions(display);
    CResultsSet set;
    set.SetName("Survey");
    set.AddAnalysis(&survey);
    run->AddResultsSet(set);
    struct SCase
    {
        const char* name;
        int runType;
        int showPicture;
    };
    for (const SCase& c : {SCase{"compared with a profile", 6, 1}, SCase{"compared with a run", 7, 1},
                           SCase{"picture hidden", 6, 0}}) {
        SCOPED_TRACE(c.name);
        run->SetRunType(c.runType);
        options.GetPrintOptions().SetReportType(REPORT_SURVEY);
        display->SetShowProbesPicture(c.showPicture);
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReportType(), REPORT_SURVEY);
        const CRect details = planned.view.GetRunDetailsRect();
        const CRect notes = planned.view.GetNotesRect();
        const CRect productBlock = planned.view.GetProbeMapRect();
        ASSERT_FALSE(details.IsRectEmpty());
        EXPECT_EQ(details.left, planned.view.GetGraphRect().right) << "beside the graph";
        EXPECT_EQ(notes.top, details.bottom);
        EXPECT_FALSE(planned.view.GetNotesLayout().mainRect.IsRectEmpty()) << "the run's notes are printed";
        if (c.showPicture != 0) {
            ASSERT_FALSE(productBlock.IsRectEmpty());
            EXPECT_EQ(productBlock.top, notes.bottom);
            EXPECT_EQ(productBlock.left, notes.left);
            // The survey board's own picture, not the product's probe map.
            EXPECT_TRUE(planned.view.GetProbeMapDrawing().centres.empty());
            int boardPixels = 0;
            // The view's rectangles are eight times as fine as the image's pixels, so a block 1600
            // units wide covers 200 pixels.
            const QRect block(productBlock.left / 8, productBlock.top / 8, productBlock.Width() / 8,
                              productBlock.Height() / 8);
            // QRect's bottom and right are the last pixels inside, hence the <= in both loops. A
            // pixel counts as board when its green exceeds both red and blue by more than 40,
            // which leaves out white, grey and black. The c in the inner loop is that pixel's
            // colour and hides the case's c.
            for (int y = block.top(); y <= block.bottom(); ++y)
                for (int x = block.left(); x <= block.right(); ++x)
                    if (const QColor c = planned.image.pixelColor(x, y); c.green() > c.red() + 40 && c.green() > c.blue() + 40)
                        ++boardPixels;
            // A tenth of the block is enough, because the picture need not fill it and probes or
            // labels may cover part of the board.
            EXPECT_GT(boardPixels, block.width() * block.height() / 10) << "the green board fills the block";
        } else {
            // With the picture hidden no product block may be planned, although the run still has
            // its product.
            EXPECT_TRUE(productBlock.IsRectEmpty());
        }

        ExpectTexts(FirstPageText("survey_page1.pdf"), {LoadStringText(1806), "Line 3 after the belt change"});
    }
}

// A run details block with more rows than its first height grows to them:
// the notes start below its last row, not across it.
TEST_F(SurveyReferenceFixture, ALongRunDetailsBlockPushesTheNotesDown)
{
    run->SetNotes("Line 3");
    // Both run types are tried because their references differ: a boxed list for 7, a grid for 6.
    // The details have to grow in either layout.
    for (const int runType : {7, 6}) {
        SCOPED_TRACE(runType);
        run->SetRunType(runType);
        // The overlays stay on the run, so the first pass adds them and the second finds ten
        // already there. The names count from the current number plus one.
        while (run->GetOverlayCount() < 10) {
            auto overlay = MakeSampleRun(2, 100, [](int, int i) { return 20.0 + i; }, false);
            overlay->SetFilename(("/runs/Overlay " + std::to_string(run->GetOverlayCount() + 1) + ".vek").c_str());
            ASSERT_GE(run->AddOverlay(overlay.release()), 0);
        }
        options.GetPrintOptions().SetReportType(REPORT_SURVEY);
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReportType(), REPORT_SURVEY);
        const CRect details = planned.view.GetRunDetailsRect();
        const CRect notes = planned.view.GetNotesRect();
        // The bound is 19 percent of the page height, multiplied before dividing so that the
        // integer division loses nothing noticeable: a page 10000 high gives 1900.
        EXPECT_GT(details.Height(), planned.view.GetPageRect().Height() * 19 / 100) << "ten overlay rows more";
        EXPECT_LE(details.bottom, planned.view.GetContentRect().bottom);
        EXPECT_EQ(notes.top, details.bottom);
        EXPECT_FALSE(planned.view.GetNotesLayout().mainRect.IsRectEmpty()) << "the notes still print";
    }
}

// Notes the value axis' steps each time the chart draws its axes.
class CValueAxisRecorder : public CGraphPlugin
{
public:
    // Reads the scale while the chart is about to draw, which is the only moment the print's own
    // steps are in force; after the print the axis has its former values back. Each draw
    // overwrites the last, so the fields hold the final draw.
    int DoOnBeforeDrawAxes(CGraph* chart) override
    {
        CTAxis axis = chart->GetAxis(atLeft);
        span = chart->GetAxisScalesMax(atLeft) - chart->GetAxisScalesMin(atLeft);
        increment = axis.GetIncrement();
        minor = axis.GetMinorTickCount();
        ++draws;
        return 0;
    }
    int draws = 0;
    double span = 0.0;
    double increment = 0.0;
    long minor = 0;
};

// A compared survey run: the screen's second chart prints in the bottom
// fifth of the graph with the run's chart above it, its value axis in
// tenths of its range split five times; the axis is its own again after the
// print.
TEST_F(SurveyReferenceFixture, ACompareRunsSecondChartPrintsUnderTheRunsChart)
{
    run->SetRunType(7);
    CGraph second;
    second.resize(800, 120);
    CTSeries line = second.GetSeries(second.AddSeries(nullptr, "difference", 0));
    // Blue sets this line apart from the red of the run's chart, which lets the pixel counts below
    // tell the two charts from each other.
    line.SetColor(RGB(0, 0, 255));
    // A saw tooth of 120 points: x runs from 0 to 595 in steps of 5, and y climbs from 5.0 to 9.5
    // before it falls back every 50.
    for (int i = 0; i < 600; i += 5)
        line.AddXY(i, 5.0 + (i % 50) / 10.0);
    CTAxis axis = second.GetAxis(atLeft);
    // Two minor ticks differ from the five the print uses, so the check at the end can notice an
    // axis that was not put back.
    axis.SetMinorTickCount(2);
    const double increment = axis.GetIncrement();
    const long minor = axis.GetMinorTickCount();
    CValueAxisRecorder recorder;
    // The recorder must be attached before SPlannedJob is constructed, because that is when page
    // 1, and with it the second chart, is drawn.
    ASSERT_TRUE(second.AttachPlugin(&recorder));
    job.secondGraph = &second;
    SPlannedJob planned(job);
    // The recorder is destroyed before the chart at the end of the test, so it is detached first.
    // What it recorded stays readable.
    second.DetachPlugin(&recorder);
    ASSERT_GT(recorder.draws, 0) << "the second chart was printed";
    ASSERT_GT(recorder.span, 0.0);
    EXPECT_DOUBLE_EQ(recorder.increment, recorder.span / 10.0) << "ten steps over the range";
    EXPECT_EQ(recorder.minor, 5);
    ASSERT_EQ(planned.view.GetReportType(), REPORT_SURVEY);
    const CRect g = planned.view.GetGraphRect();
    // The pixel row where the lowest fifth begins. A graph from 0 to 4000 is split at 3200, which
    // is row 400 of the image.
    const int split = static_cast<int>(g.bottom - g.Height() / 5) / 8;
    int red[2] = {0, 0};
    int blue[2] = {0, 0};
    // Counts strongly red and strongly blue pixels above (index 0) and below (index 1) the split.
    // The other two channels must stay under 90, so white paper and pale, blended line edges are
    // left out.
    for (int y = static_cast<int>(g.top) / 8; y < static_cast<int>(g.bottom) / 8 && y < planned.image.height(); ++y)
        for (int x = static_cast<int>(g.left) / 8; x < static_cast<int>(g.right) / 8 && x < planned.image.width(); ++x) {
            const QColor c = planned.image.pixelColor(x, y);
            const int below = y >= split ? 1 : 0;
            red[below] += c.red() > 200 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
            blue[below] += c.blue() > 200 && c.red() < 90 && c.green() < 90 ? 1 : 0;
        }
    EXPECT_GT(red[0], 20) << "the run's chart above";
    // Not a single pixel of the other chart's colour may cross the split, in either direction; 20
    // pixels on the proper side show that a line was really drawn.
    EXPECT_EQ(red[1], 0);
    EXPECT_GT(blue[1], 20) << "the second chart below";
    EXPECT_EQ(blue[0], 0);
    // axis still refers to the second chart's live axis, so these reads see whatever the print
    // left behind.
    EXPECT_EQ(axis.GetIncrement(), increment);
    EXPECT_EQ(axis.GetMinorTickCount(), minor);
}

// "Total usage" on the survey report: a table of each probe's thermocouple
// with its time in use, the runs counted and the date last used, from a
// correction that keeps its usage per set; nothing without such usage.
TEST_F(SurveyReferenceFixture, TotalUsageListsEachThermocouplesTimeInUse)
{
    // Each case plans the report anew with its own correction, and the usage table is looked for
    // among the view's result grids. The contents are checked only where a table is expected.
    GiveTheRunAProduct(3);
    struct SCase
    {
        const char* name;
        int runType;
        bool sectionOn;
        int usagePerSet;
        long long firstSetMs;
        bool table;
    };
    // Three hours are 3 * 3600000 ms. In the last case the first set still has its count of 12 and
    // its date, so a usage time of 0 is enough on its own to suppress the table.
    const SCase cases[] = {
        {"furnace survey", 6, true, 1, 3 * 3600000LL, true},
        {"reflow survey", 7, true, 1, 3 * 3600000LL, true},
        {"section off", 7, false, 1, 3 * 3600000LL, false},
        {"usage kept per file", 7, true, 0, 3 * 3600000LL, false},
        {"no set used yet", 7, true, 1, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        run->SetRunType(c.runType);
        options.GetPrintOptions().SetReportType(REPORT_SURVEY);
        options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_NOTES | (c.sectionOn ? ITEM_SURVEY_OPERATOR : 0u);
        CMeasurementCorrection correction;
        correction.m_nUsagePerGroup = c.usagePerSet;
        for (int j = 0; j < run->GetProbeCount(); ++j) {
            CMeasurementCorrectionProbes set;
            set.AddProbe(static_cast<unsigned>(run->GetProbeResult(j)->GetProbeNumber()));
            set.m_strGroupText.Format("TC-%d", 40 + j);
            // Only the first probe's set was ever used. The others keep zero time, zero count and
            // no date, which gives the table a used row and an unused row to compare.
            set.m_usageTime = CMilliseconds(j == 0 ? c.firstSetMs : 0);
            set.m_nUseCount = j == 0 ? 12 : 0;
            if (j == 0)
                set.m_lastUseDate = COleDateTime(2026, 3, 14, 9, 30, 0);
            correction.AddCorrectionProbes(&set);
        }
        run->SetMeasurementCorrection(new CMeasurementCorrection(correction), false);
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReportType(), REPORT_SURVEY);
        CReportGrid* usage = nullptr;
        for (int i = 0; i < planned.view.GetResultGridCount(); ++i) {
            CReportGrid* grid = planned.view.GetResultGrid(i);
            // The table has no index of its own, so it is recognised by its four columns and by a
            // third heading that begins with \"Total usage\".
            if (grid->GetColumnCount() == 4 && grid->GetCell(0, 2)->text.Find("Total usage") == 0)
                usage = grid;
        }
        if (!c.table) {
            EXPECT_EQ(usage, nullptr);
            continue;
        }
        ASSERT_NE(usage, nullptr);
        // Two heading rows come before the probes, so the first probe is row 2 and the second row
        // 3. Only probes of type 0 are counted for the rest.
        ASSERT_EQ(usage->GetRowCount(), 2 + run->CountProbesOfType(0, false, true));
        EXPECT_EQ(usage->GetCell(2, 0)->text, "#1") << "the label alone, no description";
        EXPECT_EQ(usage->GetCell(2, 1)->text, "TC-40");
        // The use count follows the time in square brackets within the same cell, here 12 for the
        // first set.
        EXPECT_NE(usage->GetCell(2, 2)->text.Find(" [12]"), -1) << usage->GetCell(2, 2)->text.GetString();
        EXPECT_FALSE(usage->GetCell(2, 3)->text.IsEmpty()) << "the date last used";
        EXPECT_EQ(usage->GetCell(3, 1)->text, "TC-41");
        EXPECT_EQ(usage->GetCell(3, 2)->text.Find("["), -1) << "no count for a set never counted";
        EXPECT_TRUE(usage->GetCell(3, 3)->text.IsEmpty()) << "never used: no date";

        const std::string path = PathIn("usage.pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
        // The text is taken from the whole PDF, without a page range, because the table may stand
        // on any page.
        ExpectTexts(CommandOutput("pdftotext '" + path + "' - 2>/dev/null"), {"Total usage", "Last used", "TC-40", "[12]"});
    }
}

} // namespace print_view_survey_reference_test
