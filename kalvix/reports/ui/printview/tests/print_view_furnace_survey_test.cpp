// A furnace survey report of a survey run: the report keeps its type while
// a probe takes part in the survey, and prints one table per set point.

#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/run/survey_report_title.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_tables.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_title_block.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_report_blocks.h"
#include "kalvix/reports/ui/printview/grids/survey_range_report_grid.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/reports/ui/printview/report_probe_labels.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <cstring>
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/controls/ui/grids/range_report_grid.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/logger/logger_information.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/survey/tests/survey_plateau_trace.h"

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace print_view_furnace_survey_test {

using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

// Gives the run a recipe with set points at 600 and 800 degrees and a
// furnace survey results set sized for its probes; the set's results.
CFurnaceSurveyAnalysisResults* AddFurnaceSurvey(CVekfile& run, CFurnaceSurveyAnalysis& survey)
{
    // Type 1 makes this a survey run. The report test further down sets 0 on the same run and then
    // expects the graph report instead.
    run.SetRunType(1);
    // The process file has to be there first, because the recipe is set through it and the
    // parameters are later added through the recipe. A run that already has either of them keeps
    // it.
    if (run.GetProcessFile() == nullptr)
        run.SetProcessFile(new CProcessFile);
    if (run.GetRecipe() == nullptr)
        run.GetProcessFile()->SetRecipe(new COvenRecipe, 0);
    auto* parameters = new CFurnaceSurveyAnalysisParameters;
    // The two set points here and the 2 passed to SetSize below belong together: results are kept
    // per probe and set point, so a third temperature would need a larger size.
    for (double temperature : {600.0, 800.0}) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(temperature, kUnitCelsius));
        parameters->AddSetPoint(point);
    }
    run.GetRecipe()->AddAnalysisParameters(parameters);
    CResultsSet set;
    set.SetKind(0);
    set.SetCategory(2);
    set.SetName("Survey");
    set.AddAnalysis(&survey);
    run.AddResultsSet(set);
    // The analysis is read back from the last results set of the run, the one just added, and not
    // taken from the survey argument. The results are therefore created on the object that a later
    // lookup through the run finds.
    CAnalysis* analysis = run.GetResultsSet(run.GetResultsSetCount() - 1)->GetAnalysis(0);
    if (analysis == nullptr)
        return nullptr;
    // CreateResults comes before GetResults, as the cast below needs an object to look at. The
    // cast gives null when the results are of another class, and that null goes back to the
    // caller, so the tests check the returned pointer before they go on.
    analysis->CreateResults();
    auto* results = dynamic_cast<CFurnaceSurveyAnalysisResults*>(analysis->GetResults());
    if (results != nullptr)
        results->SetSize(run.GetProbeCount(), 2);
    // The pointer is borrowed from the analysis in the run. It is for filling in result values and
    // must not be deleted by the caller.
    return results;
}

// A furnace survey report of the fixture's run: a survey of two set points
// (AddFurnaceSurvey) in a furnace installation.
struct SurveyReportFixture : PrintFixture
{
    // Kept as a member so that it exists for the whole test body: the run's results set is given
    // its address in StartSurveyReport.
    CFurnaceSurveyAnalysis survey;

    // False when the run could not take the survey.
    bool StartSurveyReport()
    {
        // The display options go in before AddFurnaceSurvey passes the survey to a results set.
        // Report type 6 is the value the tests expect back from the view when a survey report is
        // really planned; asking for it is not enough, the run has to qualify too.
        survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
        job.installation.furnaceFamily = true;
        options.GetPrintOptions().SetReportType(6);
        return AddFurnaceSurvey(*run, survey) != nullptr;
    }
};

// A run of the probes' plateau readings with a furnace survey at the set
// points (the trace's tolerance either side), calculated as the program
// does; the run's results set holds the survey, which the caller keeps.
std::unique_ptr<CVekfile> CalculatedSurveyRun(int probes, const std::function<double(int, int)>& reading,
                                              const std::vector<double>& setPoints, CFurnaceSurveyAnalysis& survey)
{
    namespace trace = survey_plateau_trace;
    // The run is built from the reading function alone, which gets a probe index and a sample
    // index, both counted from 0. A test can thus rearrange or reshape the traces by passing
    // another function.
    std::unique_ptr<CVekfile> run = MakeSampleRun(probes, trace::kSamples, reading, true, trace::kIntervalMs);
    run->SetRunType(1);
    run->GetProcessFile()->SetProduct(new CProduct);
    auto* parameters = new CFurnaceSurveyAnalysisParameters;
    for (const double t : setPoints) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
        // Tolerances are differences from the set point, so the lower one is negative. A set point
        // of 400 with a tolerance of t gives a band from 400 - t to 400 + t.
        point.SetLowerTolerance(CDegreesC(-trace::kTolerance, kUnitCelsius));
        point.SetUpperTolerance(CDegreesC(trace::kTolerance, kUnitCelsius));
        parameters->AddSetPoint(point);
    }
    run->GetRecipe()->AddAnalysisParameters(parameters);
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    CResultsSet set;
    set.SetCategory(2);
    set.AddAnalysis(&survey);
    run->AddResultsSet(set);
    // The set points were given no times above, so their windows are worked out from the readings
    // first. Only then are the results reset and calculated, since the calculation needs the
    // windows. The results set must already be in the run at this point, or there would be nothing
    // to fill.
    run->CalculateSetPointTimes(true, false);
    run->ResetResultsSets(false, false, 99);
    run->CalculateRun(true, false, 99);
    return run;
}

// Plans the same job twice, before and after the run gets its survey, to show that the asked
// report type is only granted when the run can fill it. The second plan is then checked in memory
// and once more as text of the PDF.
TEST_F(PrintFixture, FurnaceSurveyReportPrintsATablePerSetPoint)
{
    CFurnaceSurveyAnalysis survey;
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    job.installation.furnaceFamily = true;
    options.GetPrintOptions().SetReportType(6);
    {
        // The block ends the first view before the run is changed below, so no view is left that
        // was planned on the earlier state.
        SPlannedJob planned(job);
        EXPECT_NE(planned.view.GetReportType(), 6) << "a run without survey parameters has no survey report";
    }
    CFurnaceSurveyAnalysisResults* results = AddFurnaceSurvey(*run, survey);
    ASSERT_TRUE(HasSurveyProbes(run.get()));
    ASSERT_NE(results, nullptr);

    SPlannedJob planned(job);
    EXPECT_EQ(planned.view.GetReportType(), 6);
    // One grid for each set point: AddFurnaceSurvey makes two, at 600 and 800 degrees. The row
    // count is fixed, whatever results the table has.
    ASSERT_EQ(planned.view.GetResultGridCount(), 2);
    EXPECT_EQ(planned.view.GetResultGrid(0)->GetRowCount(), kSurveyTableRows);

    // Written to PDF, both set points' tables are on paper.
    const std::string path = PathIn("survey.pdf");
    // PrintToPdf returns the number of pages written, so at least 1 means a file to read. When it
    // fails, the first message the fixture collected is shown as the reason.
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    EXPECT_NE(text.find("Set point 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Set point 2"), std::string::npos);
}

// A furnace installation prints the survey report only for a survey run
// whose process has set points; any other run gets the graph report.
TEST_F(PrintFixture, OnlyASurveyRunWithSetPointsGetsTheFurnaceSurveyReport)
{
    CFurnaceSurveyAnalysis survey;
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    job.installation.furnaceFamily = true;
    ASSERT_NE(AddFurnaceSurvey(*run, survey), nullptr);
    // The lookup gives the parameters held by the run's own recipe. Clearing their set points
    // below therefore changes what the next planned job sees.
    auto* parameters =
        dynamic_cast<CFurnaceSurveyAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(18, 0));
    ASSERT_NE(parameters, nullptr);
    // A copy by value, because ClearSetPoints empties the run's own object. Each case first puts
    // this copy back, so the cases do not depend on their order.
    const CFurnaceSurveyAnalysisParameters kept = *parameters;
    struct SCase
    {
        const char* name;
        int runType;
        bool setPoints;
        int printed;
    };
    const SCase cases[] = {
        {"a survey run with set points", 1, true, REPORT_FURNACE_SURVEY},
        {"not a survey run", 0, true, REPORT_GRAPH},
        {"a survey run without set points", 1, false, REPORT_GRAPH},
    };
    // Three cases by two asked types make six plans. The printed type depends on the run alone: a
    // survey run with set points prints the survey report even when the standard report was asked
    // for, and the other two print the graph report even when the survey report was asked for.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        run->SetRunType(c.runType);
        *parameters = kept;
        if (!c.setPoints)
            parameters->ClearSetPoints();
        for (const int asked : {REPORT_STANDARD, REPORT_FURNACE_SURVEY}) {
            options.GetPrintOptions().SetReportType(asked);
            // The job is planned when this object is built, so the run type, the set points and
            // the asked report type must be set before this line.
            SPlannedJob planned(job);
            EXPECT_EQ(planned.view.GetReportType(), c.printed) << "asked for " << asked;
        }
    }
}

// The printed tables of a survey calculated as the program does: the
// overall spread, the recovery time and the overall Ppk carry their values
// (the marks print the value at their far end, never the 0.0 at the
// coldest probe), and the class row says what was reached even without a
// class specification. Nine probes do not fit one band of the page: a mark
// prints its value in every band it crosses: the overall Ppk, which runs
// from the first probe to the last, and here the spread, whose coldest and
// hottest probe fall in different bands, stand in both bands.
TEST_F(PrintFixture, TheSurveyTablesPrintTheSpreadTheRecoveryTimeAndTheOverallPpk)
{
    namespace trace = survey_plateau_trace;
    CFurnaceSurveyAnalysis survey;
    // Probe 2 takes the trace of the -3 probe (probe 7), which takes the
    // +1 trace: the coldest probe stands in the first band, the hottest
    // (probe 6, +3) in the second.
    run = CalculatedSurveyRun(
        trace::kProbes,
        [](int probe, int sample) {
            // Indices count from 0 while the comment above counts from 1: index 1 reads trace 6,
            // index 6 reads trace 1, and the other probes read their own. The swap keeps the nine
            // traces the same as a whole, so the spread is unchanged and only the columns of its
            // ends move.
            const int source = probe == 1 ? 6 : probe == 6 ? 1 : probe;
            return trace::Reading(source, sample);
        },
        {trace::kSetPoints.begin(), trace::kSetPoints.end()}, survey);
    // The assignment above replaced the fixture's run, and with it the object the job pointed to.
    // The job's plain pointer has to be set again before anything is planned.
    job.run = run.get();
    job.installation.furnaceFamily = true;
    options.GetPrintOptions().SetReportType(6);

    const std::string path = PathIn("survey.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null");
    // Collects the text from each occurrence of the label to the end of its line. The search goes
    // on from the line end, so a label that occurs twice in a line counts once. On a last line
    // without a newline the end is npos; substr then takes the rest and the next find stops the
    // loop.
    auto lines = [&text](const std::string& label) {
        std::vector<std::string> found;
        std::size_t at = 0;
        while ((at = text.find(label, at)) != std::string::npos) {
            const std::size_t end = text.find('\n', at);
            found.push_back(text.substr(at, end - at));
            at = end;
        }
        return found;
    };
    // The lines with a value after the label (and its unit):
    auto valued = [&lines](const std::string& label) {
        // The search for a digit starts behind the closing bracket of the unit, or behind the
        // label if there is no bracket. "Max. spread" without a unit is searched from position 11.
        // Digits within the label or the unit thus do not count as a value.
        std::vector<std::string> found;
        for (const std::string& line : lines(label))
            if (line.find_first_of("0123456789",
                                   line.find(')') == std::string::npos ? label.size() : line.find(')')) !=
                std::string::npos)
                found.push_back(line);
        return found;
    };
    // Three set points make three tables, and nine probes split each into two bands, so a row
    // label is printed 3 x 2 = 6 times. The label is there in a band even if no value stands
    // beside it, which is why the values are counted apart.
    ASSERT_EQ(lines("Overall Ppk").size(), 6u) << "three tables of two bands\n" << text;
    const std::vector<std::string> spreads = valued("Max. spread");
    ASSERT_EQ(spreads.size(), 6u) << "the spread in both bands of each table\n" << text;
    // 403.0 - 397.0, 603.0 - 597.0 and 803.0 - 797.0 on the plateaus, band
    // after band.
    const char* expected[] = {"6.0", "6.0", "6.0"};
    for (std::size_t j = 0; j < spreads.size(); ++j) {
        EXPECT_NE(spreads[j].find(expected[j / 2]), std::string::npos) << spreads[j];
        // The blank before 0.0 matters: without it a reading such as 600.0 in the same line would
        // match as well.
        EXPECT_EQ(spreads[j].find(" 0.0"), std::string::npos) << spreads[j];
    }
    EXPECT_EQ(valued("Overall Ppk").size(), 6u) << "the capability of the first to the last probe in both bands\n"
                                                << text;
    // A lower bound only: the recovery time needs to be printed once per table, while the spread
    // and the overall Ppk above must stand in both bands.
    EXPECT_GE(valued("Recovery time").size(), 3u) << text;
    for (const std::string& line : lines("Furnace class"))
        EXPECT_NE(line.find(units.GetInvalidValueText()), std::string::npos) << line;
}

// A set point's table wider than the page goes on in a band of its
// remaining probes; the probes are shared evenly over the bands, so no band
// is left with a remnant of one or two probes under a squeezed heading.
TEST_F(PrintFixture, ASurveyTableWiderThanThePageIsCutIntoEvenBands)
{
    namespace trace = survey_plateau_trace;
    for (const int probes : {9, 16}) {
        SCOPED_TRACE(probes);
        CFurnaceSurveyAnalysis survey;
        // A single set point gives a single result grid, so the slices of grid 0 below are the
        // whole report's tables.
        run = CalculatedSurveyRun(probes, trace::Reading, {400.0}, survey);
        job.run = run.get();
        job.installation.furnaceFamily = true;
        options.GetPrintOptions().SetReportType(6);

        SPlannedJob planned(job, true, true);
        ASSERT_EQ(planned.view.GetReportType(), 6);
        // Starts at page 2 because building the planned job has already drawn page 1. The other
        // page loops in these tests do the same.
        for (int page = 2; page <= planned.view.GetPageCount(); ++page)
            planned.Print(page);
        std::vector<int> bands;
        // Column 0 holds the row labels and is no probe, hence the max with 1. For nine probes a
        // band from column 0 to 5 counts 5 - 1 + 1 = 5 probes, and one from 6 to 9 counts 9 - 6 +
        // 1 = 4; together 9, and the two differ by 1.
        for (const SAnalysisResultsInfo& slice : planned.view.GetPagination().GetSlices())
            if (slice.grid == 0)
                bands.push_back(slice.endColumn - std::max(slice.startColumn, 1) + 1);
        // Must hold before minmax_element is used below, since its iterators are dereferenced and
        // an empty list has no element to point to.
        ASSERT_FALSE(bands.empty());
        int total = 0;
        for (const int columns : bands)
            total += columns;
        EXPECT_EQ(total, probes) << "every probe once";
        // Even sharing means that the widest and the narrowest band differ by one probe at most. A
        // plan that filled the first band and left the rest over, say 8 and 1, would add up to
        // nine and still fail here.
        const auto [fewest, most] = std::minmax_element(bands.begin(), bands.end());
        EXPECT_LE(*most - *fewest, 1) << bands.size() << " bands, " << *fewest << " to " << *most << " probes";
        if (probes == 16) {
            EXPECT_GT(bands.size(), 1u) << "16 probes do not fit one band of a portrait page";
        }
    }
}

// The survey report's page header: the run's file as it is named now (a
// run saved under a name shows that name) and the print stamp, then the
// survey date and time, the furnace and the operator from the details; the
// logger is no header cell (it stood there struck through by a rule). The
// survey's date and time are when it began, the run's start, not its length
// nor its end.
TEST_F(SurveyReportFixture, TheSurveyHeaderNamesTheRunsFileAndTheSurveysDetails)
{
    // Stops the test if the run did not take the survey; the header would then be that of another
    // report.
    ASSERT_TRUE(StartSurveyReport());
    // Makes the run a survey run before its details are written to, as the lines below go through
    // the pointer that the run returns.
    run->SetFurnaceSurveyRun(true, false);
    // A time with seconds that differ from 0, so the header can be told apart from one that drops
    // them. The run's length or end would not read 07:45:30.
    run->SetStartDateTime(COleDateTime(2026, 3, 1, 7, 45, 30));
    run->SetLoggerName("Logger #123456");
    run->SetOperatorName("Ann");
    run->SetFilename(CString(PathIn("Furnace 4 January.vek").c_str()));
    // A furnace name longer than a quarter of the line prints whole.
    const std::string furnace = "Furnace 4, vacuum hardening bay 2 north";
    *run->GetFurnaceSurveyDetails()->GetItemTextField(1) = furnace.c_str();

    const std::string path = PathIn("header.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    // Reads page 1 only, with the layout kept, so that the cells of a header row stay together on
    // one line of text.
    const std::string text =
        print_fixture::CommandOutput("pdftotext -layout -f 1 -l 1 '" + path + "' - 2>/dev/null");
    // Takes the first two lines with something on them. A line counts as blank when the first
    // character that is not a space lies at or after its end. The end is capped at the text size,
    // so a last line without a newline moves the position past the text and ends the loop.
    std::vector<std::string> header;
    for (std::size_t at = 0; header.size() < 2 && at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (text.find_first_not_of(' ', at) < end)
            header.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(header.size(), 2u) << text;
    EXPECT_NE(header[0].find("File: Furnace 4 January.vek"), std::string::npos) << header[0];
    EXPECT_NE(header[0].find("Printed:"), std::string::npos) << header[0];
    // The date is compared through the same formatter the report uses, with midnight as the time,
    // so only the day counts. The labels come from the string table, which keeps the check free of
    // the wording.
    for (const std::string& wanted : {LoadStringText(2413) + ": " + units.FormatDate(COleDateTime(2026, 3, 1, 0, 0, 0)),
                                      LoadStringText(2414) + ": 07:45:30", furnace, LoadStringText(736) + ": Ann"})
        EXPECT_NE(header[1].find(wanted), std::string::npos) << wanted << " in " << header[1];
    for (const std::string& line : header)
        EXPECT_EQ(line.find("123456"), std::string::npos) << line;
}

// Checks the title block in two steps: its height as worked out from the run, which is 0 when
// there is nothing to show, and its place and typeface as found in the PDF.
TEST_F(PrintFixture, TheSurveyTitleHeadsTheFirstPageAboveTheTables)
{
    CFurnaceSurveyAnalysis survey;
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    job.installation.furnaceFamily = true;
    options.GetPrintOptions().SetReportType(6);
    // Set before the title is given to the run and before the block is measured, so both see a
    // survey run.
    run->SetFurnaceSurveyRun(true, false);
    ASSERT_NE(AddFurnaceSurvey(*run, survey), nullptr);
    EXPECT_EQ(SurveyTitleBlockHeight(SurveyTitleBlockOf(*run), 1000), 0) << "no title, no logo: no block";
    SetSurveyReportTitle(*run, "Furnace 4 uniformity survey");
    // Once there is a title the block takes up room. The same width as in the line before is
    // passed, so the title alone accounts for the change from 0 to 105.
    EXPECT_EQ(SurveyTitleBlockHeight(SurveyTitleBlockOf(*run), 1000), 105);

    const std::string path = PathIn("survey_title.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext -l 1 '" + path + "' - 2>/dev/null");
    const std::size_t title = text.find("Furnace 4 uniformity survey");
    ASSERT_NE(title, std::string::npos) << text;
    const std::size_t table = text.find("Set point 1");
    // Only page 1 was read, and the first table may well start on a later page. The order is
    // compared only when both are in the text; the title itself was already required above.
    if (table != std::string::npos) {
        EXPECT_LT(title, table) << "the title comes first";
    }

    // The title is in the report's face: a PDF's own face, not the printer's.
    options.GetPrintOptions().ReportFontName = "Nimbus Sans";
    // Two clearly different faces are set, one for the printer and one for PDF files, so the font
    // list of the file tells which one was used.
    options.GetPrintOptions().PDFReportFontName = "DejaVu Serif";
    const std::string faced = PathIn("survey_title_face.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, faced), 1);
    const std::string fonts = print_fixture::CommandOutput("pdffonts -l 1 '" + faced + "' 2>/dev/null");
    // The bold cut of the PDF face must be on page 1. Neither the printer's face nor DejaVuSans
    // may be, so a heading or a label that ignored the setting would show up here. "DejaVuSans"
    // does not match "DejaVuSerif", as the names part after "DejaVuS".
    EXPECT_NE(fonts.find("DejaVuSerif-Bold"), std::string::npos) << fonts;
    for (const char* other : {"Nimbus", "DejaVuSans"})
        EXPECT_EQ(fonts.find(other), std::string::npos) << other << "\n" << fonts;
}

// Plans and prints the same survey without and with the sign-off block. The first case also
// supplies the number of date lines to compare the second against, so the two depend on their
// order.
TEST_F(SurveyReportFixture, TheSignOffBlockFollowsTheSurveyDetailsOnlyWhenAskedFor)
{
    ASSERT_TRUE(StartSurveyReport());
    run->SetFurnaceSurveyRun(true, false);
    *run->GetFurnaceSurveyDetails()->GetItemTextField(15) = "Jo Surveyor";
    *run->GetFurnaceSurveyDetails()->GetItemTextField(16) = "Al Approver";
    // Counts the occurrences of a text, going on one character after the last hit. An empty text
    // would match at every position, so a real label has to be passed.
    auto count = [](const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    // Filled by the case without the block, which therefore has to stand first in the list. It
    // starts at -1 to mark that nothing has been counted yet.
    int datesWithout = -1;
    const struct
    {
        unsigned items;
        bool signOff;
    } cases[] = {{0u, false}, {ITEM_SURVEY_PASS_FAIL, true}};
    for (const auto& c : cases) {
        options.GetPrintOptions().ItemsToInclude = c.items;
        {
            SPlannedJob planned(job);
            // A page of 0 says that no block was planned; pages count from 1.
            EXPECT_EQ(planned.view.GetSurveySignOffPage() > 0, c.signOff) << c.items;
            if (c.signOff) {
                EXPECT_LE(planned.view.GetSurveySignOffRect().bottom, planned.view.GetContentRect().bottom);
                const std::vector<SGridSlicePageInfo>& details = planned.view.GetSurveyDetailsPages();
                ASSERT_FALSE(details.empty());
                // The list has an entry for each page from the first on, so its size is the number
                // of the last page that holds details. The same reading of the size is used for
                // the set point summary and the audit trail.
                const int detailsPage = static_cast<int>(details.size());
                EXPECT_GE(planned.view.GetSurveySignOffPage(), detailsPage);
                // Rectangles can only be compared when both lie on the same page. On a later page
                // the block may start at the top, above where the details ended on theirs.
                if (planned.view.GetSurveySignOffPage() == detailsPage) {
                    EXPECT_GE(planned.view.GetSurveySignOffRect().top, details.back().rect.bottom);
                }
                // The notes may share the page with the block or come later, but not before it.
                EXPECT_LE(planned.view.GetSurveySignOffPage(), planned.view.GetSurveyNotesPage())
                    << "the notes follow it";
            }
        }
        const std::string path = PathIn(c.signOff ? "signoff.pdf" : "nosignoff.pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
        const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
        EXPECT_EQ(text.find("Testing company signature") != std::string::npos, c.signOff) << text;
        if (!c.signOff)
            datesWithout = count(text, "Date:");
        if (c.signOff) {
            // Text is read page by page, so a smaller position means printed earlier. Most order
            // checks on paper in these tests rest on this.
            EXPECT_LT(text.find("Testing company signature"), text.find("Set point 1")) << "above the result tables";
            for (const char* label : {"Survey result", "See notes", "Customer signature"})
                EXPECT_NE(text.find(label), std::string::npos) << label;
            // Who signs, each beside the line to sign on and a date line.
            const std::size_t surveyor = text.find(LoadStringText(581) + ": Jo Surveyor");
            // The label and the name are searched as one text, so the name of the approver beside
            // the label of the surveyor would not be found.
            const std::size_t approver = text.find(LoadStringText(583) + ": Al Approver");
            EXPECT_NE(surveyor, std::string::npos) << text;
            EXPECT_NE(approver, std::string::npos) << text;
            EXPECT_LT(text.find("Testing company signature"), surveyor);
            EXPECT_LT(surveyor, approver);
            // The rest of the report may have date labels too, so the count is taken as a
            // difference: the two signatures add exactly two to what the report without the block
            // has.
            EXPECT_EQ(count(text, "Date:"), datesWithout + 2) << "a date line for each signature";
        }
    }
}

// Adds pictures and a product to the survey report, so that the tests can plan the blocks that
// stand between the notes and the result tables. The survey and the product are built by
// SetUpSurvey, which each test calls before it plans a job.
struct FurnaceSurveyPicturesFixture : PrintFixture
{
    CFurnaceSurveyAnalysis survey;
    // Points to the product handed to the run's process file by SetUpSurvey, and is null before
    // that. The fixture only reads through it and does not delete it.
    CProduct* product = nullptr;

    // A survey run with two set points, its product with probe positions
    // and the given pictures of its own and of its probes.
    void SetUpSurvey(int runPictures, int probePictures)
    {
        survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
        job.installation.furnaceFamily = true;
        job.installation.probePicturePages = true;
        options.GetPrintOptions().SetReportType(6);
        // This item asks for the product block. The probe pictures follow that block, so a test
        // that clears the item loses both.
        options.GetPrintOptions().ItemsToInclude = ITEM_PROBE_MAP;
        // Comes before the product is set below, because it makes the process file when the run
        // has none, and SetProduct is called through that file.
        AddFurnaceSurvey(*run, survey);

        QImage picture(60, 30, QImage::Format_RGB32);
        picture.fill(Qt::green);
        product = new CProduct;
        product->SetLength(CMillimeters(200.0, kLengthMillimeters));
        product->SetWidth(CMillimeters(100.0, kLengthMillimeters));
        product->SetImage(DibFromImage(picture));
        // The three probes lie at 20, 60 and 100 mm along the 200 mm length and at 50 mm of the
        // 100 mm width, so they are inside the product and apart from each other. Their numbers
        // count from 1.
        for (int i = 0; i < 3; ++i) {
            CProbeMapEntry entry;
            entry.SetX(CMillimeters(20.0 + 40.0 * i, kLengthMillimeters));
            entry.SetY(CMillimeters(50.0, kLengthMillimeters));
            entry.SetProbeNumber(i + 1);
            product->AddProbeMapEntry(entry);
        }
        // The remainder lets any number of pictures share the three positions: the fourth picture
        // takes entry 0 again, that of probe 1. The entries must already be in the product, as
        // they are dereferenced here.
        for (int i = 0; i < probePictures; ++i) {
            auto* cell = new CProbeBitmap;
            cell->SetPicture(DibFromImage(picture));
            cell->AddEntry(*product->GetProbeMapEntry(i % 3));
            product->AddProbeBitmap(cell);
        }
        // The product is handed over when it is complete, with its picture, positions and probe
        // pictures.
        run->GetProcessFile()->SetProduct(product);
        for (int i = 0; i < runPictures; ++i)
            run->AddReportImage(DibFromImage(picture));
    }
};

TEST_F(FurnaceSurveyPicturesFixture, ThePicturesAndTheProductComeBeforeTheResultTables)
{
    // Seven pictures of the run and three of its probes: enough to make the first block run over
    // more than one page, while each kind can still be counted.
    SetUpSurvey(7, 3);
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), 6);
    const CPrintView::SSurveyPicturePlan& plan = planned.view.GetSurveyPicturePlan();
    // Below the notes, four rows at most three a page, then the product
    // block and the probe pictures below it.
    const int notesPage = planned.view.GetSurveyNotesPage();
    ASSERT_GT(notesPage, 0);
    // A block starts on the page of the one before it or on the next one, never further on, so no
    // page is left empty in between. The same pair of checks is used for the probe pictures after
    // the product block.
    EXPECT_GE(plan.pictures.firstPage, notesPage);
    EXPECT_LE(plan.pictures.firstPage, notesPage + 1);
    EXPECT_GT(plan.pictures.lastPage, plan.pictures.firstPage) << "seven pictures do not fit one page";
    EXPECT_GE(plan.productPage, plan.pictures.lastPage);
    EXPECT_GE(plan.cells.firstPage, plan.productPage) << "the probe pictures below the product block";
    EXPECT_LE(plan.cells.firstPage, plan.productPage + 1);
    // The probe pictures are the last of the blocks, so their last page is where the result tables
    // may start at the earliest.
    const int lastBlockPage = plan.cells.lastPage;
    ASSERT_GE(lastBlockPage, 2);
    EXPECT_EQ(planned.view.GetProbeMapRect().Height(), plan.pictures.rowHeight);

    // Every picture drawn once, the probe pictures with their captions.
    int pictures = static_cast<int>(planned.view.GetSurveyPictureCells().size());
    // The view keeps the cells of the page drawn last. Page 1 was drawn when the job was built, so
    // its cells are taken before the loop prints over them.
    int cells = static_cast<int>(planned.view.GetProbePictureCells().size());
    // Adds up what each page drew. A picture repeated on a second page or lost at a page break
    // would make the sums differ from 7 and 3.
    for (int page = 2; page <= planned.view.GetPageCount(); ++page) {
        planned.Print(page);
        pictures += static_cast<int>(planned.view.GetSurveyPictureCells().size());
        cells += static_cast<int>(planned.view.GetProbePictureCells().size());
        // From the last page of the blocks on, no picture may be left to draw, also on the pages
        // that hold only tables.
        if (page >= lastBlockPage) {
            EXPECT_TRUE(planned.view.AreSurveyPicturesDone()) << "page " << page;
        }
    }
    EXPECT_EQ(pictures, 7);
    EXPECT_EQ(cells, 3);

    const std::string path = PathIn("survey_pictures.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), lastBlockPage) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const char* expected : {"Pictures", "Product", "Probe 1", "Probe 3", "Set point 1", "Set point 2"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The tables start no earlier than the page where the blocks end.
    const std::size_t table = text.find("Set point 1");
    ASSERT_NE(table, std::string::npos);
    // A form feed stands at the end of each page in the text. If the blocks end on page 4, at
    // least three feeds have to come before the first table, which puts it on page 4 or later.
    EXPECT_GE(std::count(text.begin(), text.begin() + static_cast<long>(table), '\f'), lastBlockPage - 1);
}

// The survey's product block lists the enabled probes beside the picture,
// each with its label and a swatch of its trace's colour.
TEST_F(FurnaceSurveyPicturesFixture, TheProductBlockListsTheProbesInTheirColours)
{
    // No pictures at all: the product block has to be planned without them.
    SetUpSurvey(0, 0);
    run->GetProbeResult(0)->SetLabel("Front left");
    // Switching off the probe in the middle leaves a gap in the list. The row number and the probe
    // index then differ, which the colour checks below make use of.
    run->GetProbeResult(1)->SetEnabled(0);
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), 6);
    const int page = planned.view.GetSurveyPicturePlan().productPage;
    ASSERT_GT(page, 0);
    // The list is filled when the page with the block is drawn. Page 1 has been drawn already, so
    // only a later page needs printing.
    if (page > 1)
        planned.Print(page);
    const auto& list = planned.view.GetSurveyProductList();
    ASSERT_EQ(static_cast<int>(list.size()), run->GetProbeCount() - 1) << "the disabled probe is left out";
    EXPECT_EQ(list[0].first, CString("#1 Front left"));
    EXPECT_EQ(list[1].first, CString("#3"));
    const CProbeColors* colours = options.GetProbeColors();
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(list[0].second, colours->GetProbeColour(0, 0));
    // The second row belongs to the third probe, so its colour is that of index 2. Taking the
    // colour by row would give index 1, that of the disabled probe.
    EXPECT_EQ(list[1].second, colours->GetProbeColour(2, 0));

    const std::string path = PathIn("survey_product.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), page);
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const std::string& expected : {LoadStringText(990), std::string("#1 Front left"), std::string("#3")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Guards the end of the report when there are probe pictures but no block for them to follow: the
// plan must count the pictures as done, or printing would wait for rows that no page holds.
TEST_F(FurnaceSurveyPicturesFixture, WithoutTheProductBlockNoProbePictureRowsAndTheReportEnds)
{
    SetUpSurvey(0, 4);
    // Overwrites the item that SetUpSurvey asked for, so it has to stand after that call and
    // before the plan.
    options.GetPrintOptions().ItemsToInclude = 0;
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), 6);
    const CPrintView::SSurveyPicturePlan& plan = planned.view.GetSurveyPicturePlan();
    // A product page of 0 means that the block is not planned, and its rectangle is empty with it.
    EXPECT_EQ(plan.productPage, 0);
    EXPECT_EQ(plan.cells.count, 0) << "no rows without the block they follow";
    EXPECT_TRUE(planned.view.GetProbeMapRect().IsRectEmpty());
    EXPECT_TRUE(planned.view.AreSurveyPicturesDone());
    EXPECT_GE(CPrintManager::PrintToPdf(job, PathIn("survey_no_block.pdf")), 1);
}

// The portrait survey report prints its tables at the base text height, not
// the smaller text of the other portrait reports, and its captions half as
// large again.
TEST_F(SurveyReportFixture, TheSurveyTablesUseThePlainFontAndTheCaptionsTheTitleFont)
{
    ASSERT_TRUE(StartSurveyReport());
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), 6);
    CPrintView& view = planned.view;
    ASSERT_NE(view.GetTitleFont(), nullptr);
    ASSERT_NE(view.GetPlainFont(), nullptr);
    // Heights are compared instead of font pointers, as two fonts of the same height may well be
    // separate objects.
    const int plain = view.GetFontHeight(view.GetPlainFont());
    EXPECT_EQ(plain, view.GetFontHeight(view.GetNormalFont()));
    EXPECT_GT(plain, view.GetFontHeight(view.GetTextFont())) << "portrait text is smaller";
    // The allowance of 1 covers the rounding to whole units: with a plain height of 100 the title
    // font may be 146 to 148 high.
    EXPECT_NEAR(view.GetFontHeight(view.GetTitleFont()), plain * 1.47, 1.0);
    ASSERT_NE(view.GetSurveySetPointGrid(), nullptr);
    // Here the pointers are compared: the summary grid must use the very font of the view, not
    // just one as large.
    EXPECT_EQ(view.GetSurveySetPointGrid()->GetNormalFont(), view.GetPlainFont());

    // On paper: the first caption's words stand half as high again as the
    // details' labels.
    const std::string path = PathIn("survey_fonts.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string boxes = print_fixture::CommandOutput("pdftotext -bbox -f 1 -l 1 '" + path + "' - 2>/dev/null");
    // Tells a reader tool that gives nothing from a wrong font. FAIL leaves the test, so the
    // heights below are not measured on an empty text.
    if (boxes.empty())
        FAIL() << "pdftotext read no text (scripts/deps.sh installs poppler-utils)";
    // One word stands for each font: "Details" from the caption and "location" from a label below
    // it. Both must be found before the division, which would otherwise have no sound divisor.
    const double caption = print_fixture::PrintedWordHeight(path, "Details");
    const double label = print_fixture::PrintedWordHeight(path, "location");
    ASSERT_GT(caption, 0.0) << boxes;
    ASSERT_GT(label, 0.0) << boxes;
    EXPECT_NEAR(caption / label, 1.47, 0.1);
}

// Fills the details far beyond what the report takes, then follows the rows over the pages and
// looks for the last one on paper.
TEST_F(SurveyReportFixture, SurveyDetailsRunOverPagesAndStopAtTheirLimit)
{
    ASSERT_TRUE(StartSurveyReport());
    CFurnaceSurveyDetails* details = options.GetPrintOptions().GetFurnaceSurveyDetails();
    ASSERT_NE(details, nullptr);
    const int fixed = details->GetItemCount();
    for (int i = fixed; i < 230; ++i)
        details->AddUserItem(CString(("Line " + std::to_string(i + 1)).c_str()), CString("value"));
    ASSERT_EQ(details->GetItemCount(), 230);

    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), 6);
    CReportGrid* grid = planned.view.GetSurveyDetailsGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 221) << "220 details below the empty row 0";
    // The slices follow one another without a gap or a repeat, from row 1
    // on page 1 to the last row on a later page.
    const std::vector<SGridSlicePageInfo>& slices = planned.view.GetSurveyDetailsPages();
    ASSERT_GE(slices.size(), 2u);
    // Holds the row that has to come next. It starts at 1 because row 0 is empty; the first slice
    // may include that row, so its start is only required not to lie beyond 1.
    int next = 1;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        ASSERT_GE(slices[i].startRow, 0) << "page " << i + 1;
        EXPECT_LE(slices[i].startRow, next) << "page " << i + 1;
        EXPECT_GE(slices[i].endRow, next - 1);
        EXPECT_LE(slices[i].rect.bottom, planned.view.GetContentRect().bottom);
        // The end of one slice sets the start of the next. The loop ends at 221 only when the last
        // slice ends with row 220, the 220th detail.
        next = slices[i].endRow + 1;
    }
    EXPECT_EQ(next, 221);
    EXPECT_GE(planned.view.GetSurveyNotesPage(), static_cast<int>(slices.size())) << "the notes follow the details";

    const std::string path = PathIn("survey_details.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), static_cast<int>(slices.size()))
        << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    EXPECT_NE(text.find("Line 220"), std::string::npos) << text;
    EXPECT_EQ(text.find("Line 221"), std::string::npos) << "not past the 220th";
    // The captions and lines are looked up by position: the caption before an early line, and the
    // last line before the first result table.
    EXPECT_LT(text.find("Furnace Survey Details"), text.find("Line 30")) << "the caption heads the details";
    EXPECT_LT(text.find("Line 220"), text.find("Set point 1")) << "the result tables come after them";
}

// The program's details record is kept detached between set-ups: printed
// from the menu the report still shows the run's own texts (the logger, the
// operator, the survey's start) and user items, as the set-up pages did,
// and the program's record is left as it was.
TEST_F(SurveyReportFixture, ADetachedDetailsRecordPrintsThePrintedRunsTexts)
{
    // Two records are in play: the one in the print options and the one of the run. The test puts
    // a different user item in each and checks which one is printed and that both are unchanged
    // afterwards.
    ASSERT_TRUE(StartSurveyReport());
    run->SetFurnaceSurveyRun(true, false);
    run->SetLoggerName("Logger 7");
    run->SetOperatorName("Ann");
    CFurnaceSurveyDetails* details = options.GetPrintOptions().GetFurnaceSurveyDetails();
    ASSERT_NE(details, nullptr);
    run->GetFurnaceSurveyDetails()->AddItem("Batch", "B-7");
    details->AddUserItem("Shift", "Night");  // of an earlier set-up
    // A copy of the items as they are before printing, so the size can be compared once the report
    // is done with the record.
    const std::vector<CFurnaceSurveyDetails::SItemStruct> kept = details->Items();
    // Confirms the starting point: the options' record belongs to no run, and nothing is typed for
    // the thermocouple type in the run's own record.
    ASSERT_EQ(details->GetRun(), nullptr);
    ASSERT_TRUE(run->GetFurnaceSurveyDetails()->GetItemText(5).IsEmpty());

    SPlannedJob planned(job);
    CReportGrid* grid = planned.view.GetSurveyDetailsGrid();
    ASSERT_NE(grid, nullptr);
    // Looks a value up by its label, from row 1 on as row 0 is empty. An absent label gives a text
    // of its own, which cannot be mistaken for an empty value.
    const auto valueOf = [grid](UINT label) {
        const std::string wanted = LoadStringText(label);
        for (int r = 1; r < grid->GetRowCount(); ++r)
            if (std::string(grid->GetCell(r, 0)->text) == wanted)
                return std::string(grid->GetCell(r, 1)->text);
        return std::string("(no row)");
    };
    struct Row
    {
        UINT label;
        std::string value;
    };
    // The logger's row is labelled as what it shows.
    EXPECT_EQ(LoadStringText(42125), "Logger");
    for (const Row& row : {Row{42125, "Logger 7"}, Row{736, "Ann"},
                           Row{2413, units.FormatDate(run->GetStartDateTime())}})
        EXPECT_EQ(valueOf(row.label), row.value) << LoadStringText(row.label);
    // User items come last in the grid. The last row is the one of the run, so "Shift" from the
    // options' record did not take its place.
    EXPECT_EQ(std::string(grid->GetCell(grid->GetRowCount() - 1, 0)->text), "Batch") << "the run's user items";
    EXPECT_EQ(std::string(grid->GetCell(grid->GetRowCount() - 1, 1)->text), "B-7");
    // After printing, the record has neither a run nor a formatter, so no pointer to the printed
    // job stays in it.
    EXPECT_EQ(details->GetRun(), nullptr);
    EXPECT_EQ(details->GetFormatter(), nullptr);
    ASSERT_EQ(details->Items().size(), kept.size());
    EXPECT_EQ(std::string(details->Items().back().label), "Shift") << "the program's record is not changed";
    EXPECT_NE(valueOf(2393), " ") << "the sensor types are read from the probes";
    EXPECT_TRUE(run->GetFurnaceSurveyDetails()->GetItemText(5).IsEmpty()) << "the run is left as it was";
}

// The survey details' thermocouple type: what was typed in the survey's
// details; a run without survey details takes the type its logger is
// registered with in the options (the type of the logger's correction file);
// else the types the probes were recorded with.
TEST_F(SurveyReportFixture, TheThermocoupleTypeIsTypedElseTheLoggersRegisteredTypeElseTheProbes)
{
    // The four cases show the order of precedence. With survey details, a typed "Type S" wins over
    // a calibration for R, then the calibration's R counts, then the recorded type, although N is
    // registered for the logger. The registered N is used only for the run without survey details.
    ASSERT_TRUE(StartSurveyReport());
    run->SetLoggerName("Logger #123456");
    CLoggerInformation registered;
    // Registered by the bare number, while the run names its logger "Logger #123456". The N
    // expected in the last case shows that the two are matched all the same.
    registered.SetLoggerName("123456");
    registered.SetProbeType("N");
    options.GetLoggerInformation().Add(registered);
    // The recorded type is read from the run and must differ from N. Otherwise the second and the
    // last case could not tell the probes' type from the registered one.
    const std::string recorded = GetProbeTypeName(run->GetProbeResult(0)->GetProbeType());
    ASSERT_NE(recorded, "N");

    struct SCase {
        const char* name;
        bool details;
        const char* typed;
        const char* calibrated;   // the applied calibration's type, "" none
        std::string printed;
    } const cases[] = {
        {"typed in the details", true, "Type S", "R", "Type S"},
        {"details with nothing typed", true, "", "", recorded},
        {"nothing typed, a calibration applied", true, "", "R", "R"},
        {"no survey details", false, "", "", "N"},
    };
    // The cases share one run, so each sets or clears both the calibration and the details. What
    // an earlier case left would otherwise decide the printed type.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.calibrated != 0) {
            auto* calibration = new CMeasurementCorrection;
            // Two sets, for probes 1 and 2, with the same type, so the calibration as a whole has
            // one type to print.
            for (int set = 0; set < 2; ++set) {
                CMeasurementCorrectionProbes probes;
                probes.m_strProbeType = c.calibrated;
                probes.AddProbe(static_cast<unsigned>(set + 1));
                calibration->AddCorrectionProbes(&probes);
            }
            run->SetMeasurementCorrection(calibration, false);
        } else {
            run->SetMeasurementCorrection(nullptr, false);
        }
        if (c.details) {
            run->SetFurnaceSurveyRun(true, false);
            *run->GetFurnaceSurveyDetails()->GetItemTextField(5) = c.typed;
        } else {
            // Takes the details away altogether. That is a different state from details with an
            // empty type field, as the second and the fourth case show.
            run->SetFurnaceSurveyDetails(nullptr);
        }
        SPlannedJob planned(job);
        CReportGrid* grid = planned.view.GetSurveyDetailsGrid();
        ASSERT_NE(grid, nullptr);
        std::string value = "(no row)";
        // Reads the value beside the label from the grid. If the label is not there, the preset
        // text stays and the comparison fails with a clear message.
        for (int r = 1; r < grid->GetRowCount(); ++r)
            if (std::string(grid->GetCell(r, 0)->text) == LoadStringText(2393))
                value = grid->GetCell(r, 1)->text;
        EXPECT_EQ(value, c.printed);
    }
}

// Plans the notes, the product block and the graph in three combinations, then prints once and
// compares the pages in the text with those of a plan made from the same options.
TEST_F(FurnaceSurveyPicturesFixture, NotesAndGraphComeInTheReportsOrder)
{
    SetUpSurvey(0, 0);
    run->SetSurveyNotes("Door seal replaced before the survey.");
    const struct
    {
        bool picture;
        unsigned items;
    } cases[] = {{false, 0u}, {true, ITEM_SURVEY_GRAPH}, {false, ITEM_SURVEY_GRAPH | ITEM_PROBE_MAP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.picture << " items " << c.items);
        if (c.picture) {
            QImage notesPicture(40, 40, QImage::Format_RGB32);
            notesPicture.fill(Qt::blue);
            // Nothing takes the picture off the run again, so it is also there in the third case
            // and in the printout. Only the second case checks the room it gets.
            run->SetNotesImage(DibFromImage(notesPicture));
        }
        options.GetPrintOptions().ItemsToInclude = c.items;
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReportType(), 6);
        const CRect notes = planned.view.GetNotesRect();
        const int pageHeight = planned.view.GetPageRect().Height();
        ASSERT_GT(planned.view.GetSurveyNotesPage(), 0);
        EXPECT_LE(notes.bottom, planned.view.GetContentRect().bottom);
        if (c.picture) {
            // The short note alone would need a line or two. A fifth of the page can only come
            // from room kept for the picture.
            EXPECT_GE(notes.Height(), pageHeight / 5) << "room for the notes picture";
        }
        const bool graph = (c.items & ITEM_SURVEY_GRAPH) != 0;
        EXPECT_EQ(planned.view.GetSurveyGraphPage() > 0, graph);
        // Without a graph there is no rectangle to check, so the case ends with the page number
        // being 0.
        if (!graph)
            continue;
        const CRect graphRect = planned.view.GetGraphRect();
        // Multiplied before dividing, as these are whole numbers: a page 7016 high asks for 385880
        // / 100 = 3858. Dividing 55 by 100 first would give 0 and the check would pass for any
        // height.
        EXPECT_GE(graphRect.Height(), pageHeight * 55 / 100) << "about two thirds of the page";
        EXPECT_LE(graphRect.bottom, planned.view.GetContentRect().bottom);
        const int productPage = planned.view.GetSurveyPicturePlan().productPage;
        // The graph comes after both blocks. Without a product block its page is 0, so the larger
        // of the two is the page of the notes.
        EXPECT_GE(planned.view.GetSurveyGraphPage(), std::max(productPage, planned.view.GetSurveyNotesPage()));
        if (planned.view.GetSurveyGraphPage() == productPage) {
            EXPECT_GE(graphRect.top, planned.view.GetProbeMapRect().bottom);
        }
    }

    // On paper: the notes below their caption, the tables after them.
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_GRAPH;
    const std::string path = PathIn("survey_notes.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    // The caption, the note and the first table are compared by position. The first two must be
    // found first: npos is the largest value and would make the order checks meaningless.
    const std::size_t caption = text.find("Notes and Pictures");
    const std::size_t notesText = text.find("Door seal replaced");
    ASSERT_NE(caption, std::string::npos) << text;
    ASSERT_NE(notesText, std::string::npos) << text;
    EXPECT_LT(caption, notesText);
    EXPECT_LT(notesText, text.find("Set point 1"));

    // Tables that start a page after the graph open with their caption
    // band; tables following the graph on its page have none.
    SPlannedJob planned(job);
    // The page comes from a plan and the text from the PDF. Both use the options set above, so
    // their page numbers may be compared.
    const int graphPage = planned.view.GetSurveyGraphPage();
    ASSERT_GT(graphPage, 0);
    const std::size_t table = text.find("Set point 1");
    const auto pageOf = [&text](std::size_t at) {
        // Turns a position into a page number, counted from 1: with no form feed before it the
        // text is on page 1, with two before it on page 3.
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\f'));
    };
    const std::size_t band = text.find(LoadStringText(2423));
    // Where the tables start depends on the room below the graph, so both outcomes are allowed.
    // Only tables on a later page need the caption band, on their own page and above them.
    if (pageOf(table) > graphPage) {
        ASSERT_NE(band, std::string::npos);
        EXPECT_EQ(pageOf(band), pageOf(table));
        EXPECT_LT(band, table);
    }
    if (band != std::string::npos) {
        EXPECT_GT(pageOf(band), graphPage) << "never on the graph's page";
    }
    // The graph under its caption band.
    const std::string graphCaption = "\n" + LoadStringText(1202) + "\n";
    // The caption is searched with a newline on both sides, so the same words within a longer line
    // do not count.
    const std::size_t captionAt = text.find(graphCaption);
    ASSERT_NE(captionAt, std::string::npos) << text;
    // One is added to step over the leading newline, so the page is that of the caption itself.
    // The second search starts from the same place and must find nothing more.
    EXPECT_EQ(pageOf(captionAt + 1), graphPage);
    EXPECT_EQ(text.find(graphCaption, captionAt + 1), std::string::npos) << "once";
}

// The counterpart of the case where tables share the graph's page: when they do not fit below it,
// the graph is stretched down to the end of the content and no blank strip stays.
TEST_F(FurnaceSurveyPicturesFixture, ASurveyGraphWhoseTablesStartOnTheNextPageFillsItsPage)
{
    SetUpSurvey(0, 0);
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_GRAPH;
    SPlannedJob planned(job);
    const int graphPage = planned.view.GetSurveyGraphPage();
    ASSERT_GT(graphPage, 0);
    const CResultsPagination& pagination = planned.view.GetPagination();
    int firstGridPage = 0;
    // Finds the first page with a part of the result tables. A first value below 0 says that the
    // page has none, and the condition in the loop head stops at the first hit. If no page had
    // any, the value would stay 0 and the check below would fail.
    for (int p = 1; p <= pagination.GetPlannedPageCount() && firstGridPage == 0; ++p)
        if (pagination.GetResultsPageRange(p).first >= 0)
            firstGridPage = p;
    // The tables find no room below the graph on its page.
    ASSERT_GT(firstGridPage, graphPage);
    EXPECT_EQ(planned.view.GetGraphRect().bottom, planned.view.GetContentRect().bottom);

    // On paper the graph is still printed once, on its page.
    const std::string path = PathIn("survey_graph_page.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    const std::string graphCaption = "\n" + LoadStringText(1202) + "\n";
    const std::size_t captionAt = text.find(graphCaption);
    ASSERT_NE(captionAt, std::string::npos) << text;
    // Adds one page to the form feeds before the caption, as pages count from 1.
    EXPECT_EQ(1 + std::count(text.begin(), text.begin() + static_cast<long>(captionAt + 1), '\f'), graphPage);
}

// Gives the run three sets of corrections, one of them for a probe it does not have, and follows
// the rows of the remaining two tables from page to page.
TEST_F(SurveyReportFixture, SurveyOffsetsFollowTheTablesOneTableAProbeSetOfTheRun)
{
    ASSERT_TRUE(StartSurveyReport());
    ASSERT_GE(run->GetProbeCount(), 2);
    const int firstProbe = run->GetProbeNumber(0);
    const int secondProbe = run->GetProbeNumber(1);
    auto* correction = new CMeasurementCorrection;
    const struct
    {
        int probe;
        int points;
    } sets[] = {{firstProbe, 3}, {9999, 4}, {secondProbe, 90}};
    // Readings rise by 10 from 100 in each set. The 90 points of the last one reach 990 and are
    // too many for a page, while the 3 points of the first fit easily.
    for (const auto& set : sets) {
        CMeasurementCorrectionProbes probes;
        probes.AddProbe(static_cast<unsigned>(set.probe));
        for (int k = 0; k < set.points; ++k)
            probes.AddSetPoint(CMeasurementCorrectionSetPoint(100.0 + 10.0 * k, 99.5 + 10.0 * k, 99.75 + 10.0 * k));
        correction->AddCorrectionProbes(&probes);
    }
    run->SetMeasurementCorrection(correction, false);
    {
        // Planned without the item first. The corrections are in the run already, so the count of
        // 0 is due to the options alone.
        options.GetPrintOptions().ItemsToInclude = 0;
        SPlannedJob planned(job);
        EXPECT_EQ(planned.view.GetSurveyOffsetTableCount(), 0) << "only when the report asks for them";
    }
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_CORRECTIONS;
    // Planned on the portrait page the PDF has.
    SPlannedJob planned(job, true, true);
    ASSERT_EQ(planned.view.GetSurveyOffsetTableCount(), 2) << "the set of a probe the run lacks is left out";
    // A table has two rows above its set points: 3 points give 5 rows and 90 give 92. Table 1 is
    // the third set, since the one for probe 9999 takes no place in the numbering.
    EXPECT_EQ(planned.view.GetSurveyOffsetTable(0)->GetRowCount(), 5);
    EXPECT_EQ(planned.view.GetSurveyOffsetTable(1)->GetRowCount(), 92);

    // Every row once, in order; a table starts a page of its own unless it
    // ends where it starts or more than five of its rows fit; no slice past
    // the page's content.
    const std::vector<CPrintView::SSurveyOffsetSlice>& slices = planned.view.GetSurveyOffsetSlices();
    ASSERT_GE(slices.size(), 3u);
    int table = 0;
    int next = 0;
    int page = 0;
    for (const CPrintView::SSurveyOffsetSlice& slice : slices) {
        // On a change of table the one before must be complete, that is, the next row expected
        // equals its row count. Then the count starts again at row 0 of the new table.
        if (slice.table != table) {
            EXPECT_EQ(next, planned.view.GetSurveyOffsetTable(table)->GetRowCount());
            table = slice.table;
            next = 0;
        }
        EXPECT_EQ(slice.startRow, next);
        EXPECT_FALSE(slice.cut);
        EXPECT_EQ(slice.head, slice.startRow == 0) << "the details head a table's first slice only";
        EXPECT_GE(slice.page, page);
        EXPECT_LE(slice.rect.bottom, planned.view.GetContentRect().bottom);
        const int rows = planned.view.GetSurveyOffsetTable(table)->GetRowCount();
        // Applies only to a first slice that does not hold the whole table. It must reach beyond
        // row 5; with less room the table would have to start on the next page.
        if (slice.startRow == 0 && slice.endRow < rows - 1) {
            EXPECT_GT(slice.endRow, 5) << "a short first slice moves the table on";
        }
        next = slice.endRow + 1;
        page = slice.page;
    }
    // The loop checks a table's end only when another one follows, so the last table and its last
    // row are checked here.
    EXPECT_EQ(table, 1);
    EXPECT_EQ(next, 92);
    EXPECT_GT(slices.back().page, slices.front().page) << "the long table continues on later pages";
    // With these options nothing is printed after the offsets, so the last slice is on the last
    // page.
    EXPECT_EQ(planned.view.GetPageCount(), slices.back().page);

    const std::string path = PathIn("survey_offsets.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), slices.back().page) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    const std::size_t caption = text.find("Calibration O"); // the PDF joins "ff"
    ASSERT_NE(caption, std::string::npos) << text;
    EXPECT_LT(text.find("Set point 2"), caption) << "after the result tables";
    // The last of the 90 points has k = 89: 100 + 10 x 89 = 990. It is searched from the caption
    // on, so a figure in an earlier table does not count.
    const std::string lastReference = units.FormatTemperature(100.0 + 10.0 * 89, false, false, true, 2);
    EXPECT_NE(text.find(lastReference, caption), std::string::npos) << "the last set point is printed";
}

// The label and value texts of a details list, a pair a row.
std::vector<std::pair<std::string, std::string>> DetailRows(CReportGrid* grid)
{
    // A grid that was not made gives an empty list. ValueOf then answers with its text for an
    // absent row, so a test fails with a message instead of reading through null.
    std::vector<std::pair<std::string, std::string>> rows;
    if (grid == nullptr)
        return rows;
    for (int row = 0; row < grid->GetRowCount(); ++row)
        rows.emplace_back(grid->GetCell(row, 0)->text.GetString(), grid->GetCell(row, 1)->text.GetString());
    return rows;
}

std::string ValueOf(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& label)
{
    // Takes the first row with the label. An absent label gives a text that names it, which keeps
    // it apart from a row whose value is empty.
    for (const auto& [l, v] : rows)
        if (l == label)
            return v;
    return "<no row " + label + ">";
}

// Checks the block of details above each offset table: what it lists, how it changes with the
// options, and that the plan leaves room for it. A last part prints it and compares the order on
// paper.
TEST_F(PrintFixture, SurveyOffsetTablesAreHeadedByTheirSetsDetailsAndTheLoggersBadge)
{
    CFurnaceSurveyAnalysis survey;
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    job.installation.furnaceFamily = true;
    options.GetPrintOptions().SetReportType(6);
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_CORRECTIONS;
    ASSERT_NE(AddFurnaceSurvey(*run, survey), nullptr);
    ASSERT_GE(run->GetProbeCount(), 5);
    std::vector<unsigned> runProbes;
    for (int i = 0; i < 5; ++i)
        runProbes.push_back(static_cast<unsigned>(run->GetProbeNumber(i)));
    // Marks the run as one of several loggers before it is planned, since the badge of a table
    // depends on it.
    run->m_bMultiLogger = 1;

    auto* correction = new CMeasurementCorrection;
    CMeasurementCorrectionProbes spool;
    // Indices 0, 1, 2 and 4 are probes 1, 2, 3 and 5. Leaving out probe 4 shows that neighbours
    // are joined to a range and the rest is listed apart, as in "1-3, 5".
    for (int i : {0, 1, 2, 4})
        spool.AddProbe(runProbes[static_cast<std::size_t>(i)]);
    spool.AddProbe(9999);  // not in the run: not listed
    spool.m_strLoggerName = "LOG-7";
    spool.m_strGroupText = "Spool A";
    spool.m_strLoggerText = "CAL0042";
    spool.m_strComment = "Checked against the bath";
    spool.m_secondDate = COleDateTime(2026, 1, 5, 0, 0, 0);
    // Offsets 2.36 and 2.35: their mean lies a hair under 2.355.
    spool.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, 97.64, 97.65));
    correction->AddCorrectionProbes(&spool);
    // A set with no date and only one probe, the one the first set leaves out. It gets a table of
    // its own, which makes two.
    CMeasurementCorrectionProbes undated;
    undated.AddProbe(runProbes[3]);
    undated.m_strProbeIdentifier = "4";
    undated.AddSetPoint(CMeasurementCorrectionSetPoint(200.0, 199.0, 199.5));
    correction->AddCorrectionProbes(&undated);
    correction->m_usageTime = CMilliseconds(3, 0, 0, 0);
    correction->m_nUseCount = 4;
    correction->m_firstUseDate = COleDateTime(2025, 11, 3, 8, 0, 0);
    run->SetMeasurementCorrection(correction, false);

    const CString selected = "1-3, 5";
    const struct
    {
        const char* name;
        int roundE29;
        int totals;
        const char* mean;
    } cases[] = {
        {"as measured, without the usage total", 0, 0, "2.35"},
        {"rounded half to even, with the usage total", 1, 1, "2.36"},
    };
    // The offsets are 100 - 97.64 = 2.36 and 100 - 97.65 = 2.35, with a mean of about 2.355. Plain
    // rounding of the stored value gives 2.35. Half to even treats it as a tie and picks the even
    // last digit, 2.36.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.SetRoundAccordingToASTME29(c.roundE29);
        options.SetStoreThermocoupleTotalInOffsets(c.totals);
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetSurveyOffsetTableCount(), 2);
        EXPECT_EQ(std::string(planned.view.GetSurveyOffsetTable(0)->GetCell(2, 5)->text.GetString()), c.mean);
        EXPECT_EQ(planned.view.GetSurveyOffsetBadge(0), 1) << "the run of a survey of several loggers";
        const auto rows = DetailRows(planned.view.GetSurveyOffsetDetails(0));
        EXPECT_EQ(ValueOf(rows, "Name:"), "LOG-7");
        EXPECT_EQ(ValueOf(rows, "Description:"), "Spool A");
        EXPECT_EQ(ValueOf(rows, "Calibration reference:"), "CAL0042");
        EXPECT_EQ(ValueOf(rows, "Date:"), units.FormatDate(COleDateTime(2026, 1, 5, 0, 0, 0)));
        EXPECT_EQ(ValueOf(rows, "Probes:"), selected.GetString()) << "the run's probes the set corrects";
        const std::string total = "Total usage (" + TimeUnitLabel(units) + "):";
        // The usage option adds two rows, the first use and the total, to the five others. The
        // total ends with the use count in brackets, here 4.
        if (c.totals) {
            ASSERT_EQ(rows.size(), 7u);
            EXPECT_EQ(ValueOf(rows, "First used:"), units.FormatDate(COleDateTime(2025, 11, 3, 8, 0, 0)));
            EXPECT_EQ(ValueOf(rows, total), units.FormatTime(CMilliseconds(3, 0, 0, 0)) + " [4]");
        } else {
            EXPECT_EQ(rows.size(), 5u);
        }
        // The empty answer also proves that the row is there: for an absent row ValueOf would
        // return its own text.
        EXPECT_EQ(ValueOf(DetailRows(planned.view.GetSurveyOffsetDetails(1)), "Date:"), "") << "no date: empty";

        // The details stand between the band and the table, below the strip.
        const auto& slices = planned.view.GetSurveyOffsetSlices();
        ASSERT_EQ(slices.size(), 2u);
        for (const CPrintView::SSurveyOffsetSlice& slice : slices) {
            ASSERT_TRUE(slice.head);
            CReportGrid* details = planned.view.GetSurveyOffsetDetails(slice.table);
            // The space between the top of the head and the table has to hold the height of all
            // rows of the details, or they would be drawn over the table.
            EXPECT_GE(slice.rect.top - slice.headTop, details->GetRowsHeight(0, details->GetRowCount() - 1));
        }
        // When both tables share a page, the head of the second starts below the end of the first.
        // On separate pages the positions say nothing about each other.
        if (slices[1].page == slices[0].page) {
            EXPECT_GE(slices[1].headTop, slices[0].rect.bottom);
        }
    }

    // Without a second logger the run's tables carry no badge.
    run->m_bMultiLogger = 0;
    {
        SPlannedJob planned(job);
        EXPECT_EQ(planned.view.GetSurveyOffsetBadge(0), 0);
    }

    // A caption longer than a page is cut: its table still follows on the
    // same page and the plan ends.
    {
        // Changes the comment in the run's own correction, so the old text is kept and put back at
        // the end of the block. The printout below looks for it.
        CMeasurementCorrectionProbes* first = run->GetCorrection(0)->GetCorrectionProbes(0);
        const CString kept = first->m_strComment;
        std::string words;
        // 3000 times eight characters make a caption of 24000 characters, more than a page can
        // hold.
        for (int i = 0; i < 3000; ++i)
            words += "checked ";
        first->m_strComment = CString(words.c_str());
        SPlannedJob planned(job);
        const auto& slices = planned.view.GetSurveyOffsetSlices();
        ASSERT_EQ(slices.size(), 2u);
        EXPECT_FALSE(slices[0].cut);
        // The second table may take one more page, but the long caption may not spread over pages
        // of its own.
        EXPECT_LE(planned.view.GetPageCount(), slices[0].page + 1);
        EXPECT_LE(slices[0].rect.bottom, planned.view.GetContentRect().bottom);
        first->m_strComment = kept;
    }

    // On paper: the interpolation note over the caption, the strip's
    // headings, the details and the set's caption above its table.
    options.SetShowTUSLinearInterpolationText(1);
    const std::string path = PathIn("survey_offset_details.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null");
    const std::size_t note = text.find("corrected by linear interpolation");
    const std::size_t caption = text.find("Calibration O");
    // Searched from the caption on, because the word also stands in the caption of the survey
    // details further up. The reference temperature is searched from the logger's name for the
    // same reason.
    const std::size_t heading = text.find("Details", caption);
    const std::size_t name = text.find("LOG-7");
    const std::size_t comment = text.find("Checked against the bath");
    const std::size_t reference = text.find(units.FormatTemperature(100.0, false, false, true, 2), name);
    // All six must be found before their order is compared, since npos would count as the last
    // position.
    for (std::size_t at : {note, caption, heading, name, comment, reference})
        ASSERT_NE(at, std::string::npos) << text;
    EXPECT_LT(note, caption);
    EXPECT_LT(caption, heading);
    EXPECT_LT(heading, name);
    EXPECT_LT(comment, reference);
    EXPECT_LT(name, reference);
}

// Set point 1: probes 1, 2, 3 and 5 share the lowest reading, 590, and
// probe 4 reads the highest, 612, in alarm; set point 2 overshoots.
void FillSurveyExtremes(CVekfile& run, CFurnaceSurveyAnalysisResults& results)
{
    // The count and the lookups below are called with the same last argument, so an index from one
    // fits the other.
    const int probes = run.GetProbeCount(false, false, true);
    for (int i = 0; i < probes; ++i)
        for (int p = 0; p < 2; ++p) {
            CFurnaceSurveyResult* result = results.GetSurveyResult(i, p);
            result->SetValid(1);
            result->SetProbeNumber(run.GetProbeResult(i, false, true)->GetProbeNumber());
            // Sets the two set points apart by their index p: 590 to 605 for the first and 795 to
            // 806 for the second.
            result->SetMinimum(p == 0 ? 590.0 : 795.0);
            result->SetMaximum(p == 0 ? 605.0 : 806.0);
        }
    // Index 3 is probe 4. Its 612 lies above the 605 of the others, so the highest reading has no
    // tie, and the alarm flag goes to this probe alone.
    results.GetSurveyResult(3, 0)->SetMaximum(612.0);
    results.GetSurveyResult(3, 0)->AddAlarmFlags(2);
    for (int p = 0; p < 2; ++p) {
        CFurnaceSurveyOverallResult* overall = results.GetOverallResult(p);
        overall->SetValid(1);
        // A probe is named by its number and the logger it belongs to: -1 is the run itself, and 0
        // upwards are its overlays, as the test with two loggers uses them.
        overall->m_lowestMinimumProbe = {run.GetProbeResult(0, false, true)->GetProbeNumber(), -1};
        overall->m_highestMaximumProbe = {run.GetProbeResult(3, false, true)->GetProbeNumber(), -1};
    }
    // The ties list holds the lowest probe itself as well, so the summary can print the whole
    // group as "(1-3, 5)" from this list.
    for (int i : {0, 1, 2, 4})
        results.GetOverallResult(0)->m_lowestMinimumTies.push_back({run.GetProbeResult(i, false, true)->GetProbeNumber(), -1});
    // Only the second set point gets the flag. The first has to show its overshoot by its maximum.
    results.GetOverallResult(1)->m_bOvershoot = 1;
}

std::string CellText(CReportGrid* grid, int row, int column)
{
    return grid->GetCell(row, column)->text.GetString();
}

// Fills the results by hand, so that the printed cells can be foretold, then checks the summary's
// cells, its visible columns and its place between the details and the sign-off block.
TEST_F(PrintFixture, TheSetPointSummaryFollowsTheSurveyDetails)
{
    CFurnaceSurveyAnalysis survey;
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    job.installation.furnaceFamily = true;
    options.GetPrintOptions().SetReportType(6);
    CFurnaceSurveyAnalysisResults* results = AddFurnaceSurvey(*run, survey);
    ASSERT_NE(results, nullptr);
    ASSERT_GE(run->GetProbeCount(false, false, true), 5);
    // The expected texts below name probes by number, so the numbering 1 to 5 is made sure of
    // first.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(run->GetProbeResult(i, false, true)->GetProbeNumber(), i + 1) << "the sample run numbers its probes";
    FillSurveyExtremes(*run, *results);

    const struct
    {
        const char* name;
        unsigned items;
        bool verdict;
    } cases[] = {
        {"plain", 0u, false},
        {"with the sign-off", ITEM_SURVEY_PASS_FAIL, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.GetPrintOptions().ItemsToInclude = c.items;
        SPlannedJob planned(job);
        CReportGrid* grid = planned.view.GetSurveySetPointGrid();
        ASSERT_NE(grid, nullptr);
        // The set points, then what they were judged against: the minimum
        // survey time and the stabilisation rule.
        ASSERT_EQ(grid->GetRowCount(), 5);
        // rfind with position 0 looks only at the beginning, so this asks whether the text starts
        // with the words. The same form is used for titles and verdicts elsewhere.
        EXPECT_EQ(CellText(grid, 3, 0).rfind("Judged against: ", 0), 0u) << CellText(grid, 3, 0);
        // The first letter is left out so that the words match with a capital or without. The same
        // goes for the next line.
        EXPECT_NE(CellText(grid, 3, 0).find("inimum survey time"), std::string::npos) << CellText(grid, 3, 0);
        EXPECT_NE(CellText(grid, 4, 0).find("tabilised by"), std::string::npos) << CellText(grid, 4, 0);
        EXPECT_EQ(CellText(grid, 1, kSummarySetPoint), units.FormatDegreesC(600.0));
        EXPECT_EQ(CellText(grid, 1, kSummaryLowest), "(1-3, 5) " + units.FormatDegreesC(590.0));
        EXPECT_EQ(CellText(grid, 1, kSummaryHighest), "(4) " + units.FormatDegreesC(612.0)) << "no ties: its own number";
        EXPECT_TRUE(grid->GetCell(1, kSummaryHighest)->styleFlags & REPORT_STYLE_HIGHLIGHT_A) << "in alarm";
        EXPECT_FALSE(grid->GetCell(1, kSummaryLowest)->styleFlags & REPORT_STYLE_HIGHLIGHT_A);
        // 612.0 °C is above the first set point's upper limit: an overshoot
        // beside it, whatever the approach check found.
        EXPECT_EQ(CellText(grid, 1, kSummaryOvershoot), "Overshoot");
        // The second set point has its maximum of 806 and the overshoot flag set by
        // FillSurveyExtremes.
        EXPECT_EQ(CellText(grid, 2, kSummaryOvershoot), "Overshoot");
        EXPECT_TRUE(grid->IsColumnVisible(kSummaryOvershoot)) << "the survey checks overshoots";
        EXPECT_FALSE(grid->IsColumnVisible(kSummaryOverall)) << "only with the overall maximum";
        EXPECT_TRUE(grid->IsColumnVisible(kSummaryVerdict)) << "the verdict is always there";
        EXPECT_EQ(CellText(grid, 1, kSummaryVerdict), "Fail");

        // Whole, below the details, and before the sign-off block.
        const auto& slices = planned.view.GetSurveySetPointPages();
        ASSERT_FALSE(slices.empty());
        const SGridSlicePageInfo& slice = slices.back();
        // Rows 0 to 4 are the five rows of the grid, so the summary was not divided between pages.
        EXPECT_EQ(slice.startRow, 0);
        EXPECT_EQ(slice.endRow, 4);
        const auto& details = planned.view.GetSurveyDetailsPages();
        ASSERT_FALSE(details.empty());
        // Both lists have an entry for each page, so equal sizes mean that both end on the same
        // page. Only then are their positions comparable.
        if (slices.size() == details.size()) {
            EXPECT_GT(slice.rect.top, details.back().rect.bottom);
        }
        EXPECT_GE(slices.size(), details.size());
        if (c.verdict && planned.view.GetSurveySignOffPage() == static_cast<int>(slices.size())) {
            EXPECT_GE(planned.view.GetSurveySignOffRect().top, slice.rect.bottom);
        }
    }

    // With overshoots neither checked nor raised the column goes.
    CFurnaceSurveyAnalysisParameters* parameters =
        dynamic_cast<CFurnaceSurveyAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(18, 0));
    ASSERT_NE(parameters, nullptr);
    parameters->m_nOvershootCheck = 0;
    {
        SPlannedJob planned(job);
        ASSERT_NE(planned.view.GetSurveySetPointGrid(), nullptr);
        EXPECT_FALSE(planned.view.GetSurveySetPointGrid()->IsColumnVisible(kSummaryOvershoot));
    }

    // On paper, under its caption, between the details and the tables.
    const std::string path = PathIn("survey_set_points.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    const std::size_t caption = text.find("Set Point Summary");
    ASSERT_NE(caption, std::string::npos) << text;
    EXPECT_LT(text.find("Furnace Survey Details"), caption);
    // Searched from the caption on, so the probe list has to come from the summary.
    EXPECT_NE(text.find("(1-3, 5)", caption), std::string::npos);
    EXPECT_LT(caption, text.find("Set point 1"));
}

// Takes the summary beyond one page and follows its rows, as the details and offset tests do for
// their tables.
TEST_F(SurveyReportFixture, ALongSetPointSummaryGoesOnOverPagesEveryRowOnce)
{
    ASSERT_TRUE(StartSurveyReport());
    CFurnaceSurveyAnalysisParameters* parameters =
        dynamic_cast<CFurnaceSurveyAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(18, 0));
    ASSERT_NE(parameters, nullptr);
    // 118 more make 120 set points with the two from AddFurnaceSurvey. The heading row and the two
    // rows on what they were judged against bring the grid to 123 rows.
    for (int k = 0; k < 118; ++k) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(100.0 + 5.0 * k, kUnitCelsius));
        parameters->AddSetPoint(point);
    }
    SPlannedJob planned(job);
    CReportGrid* grid = planned.view.GetSurveySetPointGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetRowCount(), 123) << "120 set points and what they were judged against";
    const auto& slices = planned.view.GetSurveySetPointPages();
    int next = 0;
    int placed = 0;
    for (const SGridSlicePageInfo& slice : slices) {
        // A start below 0 is a page that holds no row of the summary, such as one filled by the
        // details before it. It is passed over and does not break the sequence.
        if (slice.startRow < 0)
            continue;
        EXPECT_EQ(slice.startRow, next);
        EXPECT_FALSE(slice.cut);
        EXPECT_LE(slice.rect.bottom, planned.view.GetContentRect().bottom);
        next = slice.endRow + 1;
        ++placed;
    }
    EXPECT_EQ(next, 123);
    EXPECT_GT(placed, 1) << "too long for one page";
    EXPECT_GE(planned.view.GetPageCount(), static_cast<int>(slices.size()));
    // Draws the pages of the summary after the first one, so that the slices are not only planned
    // but used. It stops at the last page that has an entry.
    for (int page = 2; page <= static_cast<int>(slices.size()); ++page)
        planned.Print(page);
}

// Prints both closing parts together, so that their order and the page count can be checked: the
// offsets first, then the audit trail as the last thing in the report.
TEST_F(SurveyReportFixture, TheSurveysAuditTrailClosesTheReportAfterTheOffsets)
{
    ASSERT_TRUE(StartSurveyReport());
    auto* correction = new CMeasurementCorrection;
    CMeasurementCorrectionProbes set;
    set.AddProbe(static_cast<unsigned>(run->GetProbeNumber(0)));
    for (int k = 0; k < 40; ++k)
        set.AddSetPoint(CMeasurementCorrectionSetPoint(100.0 + 10.0 * k, 99.5 + 10.0 * k, 99.75 + 10.0 * k));
    correction->AddCorrectionProbes(&set);
    run->SetMeasurementCorrection(correction, false);
    // Two entries at the same time by the same user, so only their texts tell them apart. The
    // second one is looked for on paper.
    for (const char* what : {"Survey opened", "Probe 3 renamed to Rear shelf"}) {
        // The object made by MakeText is owned by the unique_ptr and freed at the end of the turn.
        // The list gets a copy of it, and the entry is given the address of that list.
        std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeText(CString(what)));
        const std::vector<CAuditTrailExtra> extras = {*extra};
        run->AddAuditTrailEntry(1, "ANNA", COleDateTime(2026, 1, 12, 10, 0, 0), &extras);
    }
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_CORRECTIONS;
    {
        SPlannedJob planned(job, true, true);
        EXPECT_EQ(planned.view.GetAuditTrailGrid(), nullptr) << "only when the report asks for it";
    }
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_CORRECTIONS | ITEM_AUDIT_TRAIL;
    SPlannedJob planned(job, true, true);
    ASSERT_NE(planned.view.GetAuditTrailGrid(), nullptr);
    const auto& offsets = planned.view.GetSurveyOffsetSlices();
    ASSERT_FALSE(offsets.empty());
    const auto& audit = planned.view.GetAuditTrailPages();
    ASSERT_FALSE(audit.empty());
    // The size of the list is the last page with a part of the trail, as its entries count the
    // pages from 1.
    const int auditPage = static_cast<int>(audit.size());
    const SGridSlicePageInfo& slice = audit.back();
    ASSERT_GE(slice.startRow, 0);
    // Rows can be hidden, so the end is compared with the last visible row and not with the row
    // count.
    EXPECT_EQ(slice.endRow, planned.view.GetAuditTrailGrid()->GetLastVisibleRow()) << "the whole trail";
    EXPECT_GE(auditPage, offsets.back().page);
    if (auditPage == offsets.back().page) {
        EXPECT_GT(slice.rect.top, offsets.back().rect.bottom);
    }
    EXPECT_EQ(planned.view.GetPageCount(), auditPage);

    const std::string path = PathIn("survey_audit.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), auditPage) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    const std::size_t caption = text.find("Audit Trail");
    ASSERT_NE(caption, std::string::npos) << text;
    EXPECT_LT(text.find("Calibration O"), caption);
    EXPECT_NE(text.find("Rear shelf", caption), std::string::npos);
    // Its caption in the survey's caption font, as the result tables'.
    const double resultsCaption = print_fixture::PrintedWordHeight(path, "Results", true);
    ASSERT_GT(resultsCaption, 0.0);
    // Compared with the caption of the result tables instead of a fixed height, so the check holds
    // when the caption font changes for both.
    EXPECT_NEAR(print_fixture::PrintedWordHeight(path, "Trail", true), resultsCaption, 0.05);
}

// A survey report of two set points: a plateau at 200 degrees held from
// 300 to 380 s with the given band, and a window over nearly the whole run.
struct SurveyMeasurementsFixture : PrintFixture
{
    // The two pointers after this one lead into the parameters of the run's recipe. They are null
    // until SetUpSurvey has run, and are not deleted here.
    CFurnaceSurveyAnalysis survey;
    CFurnaceSurveyAnalysisParameters* parameters = nullptr;
    CFurnaceSurveyAnalysisSetPoint* plateau = nullptr;

    // A failed ASSERT leaves only this function and not the test that called it. The tests
    // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, without which they would go on with null
    // pointers.
    void SetUpSurvey(double lowerTolerance, double upperTolerance)
    {
        survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
        job.installation.furnaceFamily = true;
        options.GetPrintOptions().SetReportType(6);
        ASSERT_NE(AddFurnaceSurvey(*run, survey), nullptr);
        parameters = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(18, 0));
        ASSERT_NE(parameters, nullptr);
        // Moves the two set points of AddFurnaceSurvey, and does not add any. The first becomes
        // the plateau at 200 degrees, the second keeps its 800 degrees and gets a window from 20
        // to 590 s.
        plateau = parameters->GetSetPoint(0);
        plateau->SetSetPointTemperature(CDegreesC(200.0, kUnitCelsius));
        plateau->SetLowerTolerance(CDegreesC(lowerTolerance, kUnitCelsius));
        plateau->SetUpperTolerance(CDegreesC(upperTolerance, kUnitCelsius));
        plateau->SetStartTime(CMilliseconds(300000));
        plateau->SetEndTime(CMilliseconds(380000));
        parameters->GetSetPoint(1)->SetStartTime(CMilliseconds(20000));
        parameters->GetSetPoint(1)->SetEndTime(CMilliseconds(590000));
    }
};

// Whether each reading cell's highlight is as the set point's band says:
// outside it, or before the window above it only; none for a probe that
// does not take part. The row times come from the first column's text.
void ExpectHighlightsFollowTheBand(const CSurveyRangeReportGrid& grid, CVekfile& run,
                                   const CFurnaceSurveyAnalysisSetPoint& point, int excludedProbe)
{
    // Tolerances are added with their sign: a set point of 200 with -4 and +4 gives limits of 196
    // and 204.
    const double lower = point.GetSetPointTemperature().GetCelsius() + point.GetLowerTolerance().GetCelsius();
    const double upper = point.GetSetPointTemperature().GetCelsius() + point.GetUpperTolerance().GetCelsius();
    int highlighted = 0;
    int plain = 0;
    for (int r = 0; r < grid.GetSurveyRowCount(); ++r) {
        const CMilliseconds time = grid.GetSurveyRowTime(r);
        // A row belongs to the approach when the table has such rows at all and its time lies
        // before the window. The row at the very start of the window is already part of it.
        const bool approach = grid.HasApproachRows() && time.GetMilliseconds() < grid.GetWindowStart().GetMilliseconds();
        const int row = CSurveyRangeReportGrid::kSurveyHeaderRows + r;
        EXPECT_EQ(const_cast<CSurveyRangeReportGrid&>(grid).GetCell(row, 0)->kind == REPORT_CELL_TEXT_DOT, approach);
        for (int p = 0; p < run.GetProbeCount(); ++p) {
            double value = 0.0;
            int sample = 0, isSample = 0;
            ASSERT_TRUE(run.GetProbeValueAtTime(p, time, value, sample, isSample, false, true));
            // With limits of 196 and 204, a reading of 193 is marked within the window but not in
            // the approach, where the probe is still heating up; 205 is marked in both. The 1e-4
            // keeps a reading right on a limit from being marked through rounding.
            const bool outside = approach ? value > upper + 1e-4 : (value < lower - 1e-4 || value > upper + 1e-4);
            const bool expected = outside && p != excludedProbe;
            // Probe columns start at 2, after the time and one more column, hence p + 2. GetCell
            // needs an object that is not const, which is the reason for the cast; the grid is
            // only read.
            const bool shown =
                (const_cast<CSurveyRangeReportGrid&>(grid).GetCell(row, p + 2)->styleFlags & REPORT_STYLE_HIGHLIGHT_A) != 0;
            EXPECT_EQ(shown, expected) << "probe " << p << " at " << time.GetMilliseconds() << " ms, " << value;
            (shown ? highlighted : plain) += 1;
        }
    }
    // Both kinds must occur. If no cell or all cells were marked, the loop could agree with the
    // grid without having tested the band.
    EXPECT_GT(highlighted, 0);
    EXPECT_GT(plain, 0);
}

TEST_F(SurveyMeasurementsFixture, SurveyMeasurementsListEachSetPointsReadingsWithTheOutOfBandOnesMarked)
{
    // The plateau: probe 1 about 205, probe 2 about 199, probe 3 about 193.
    ASSERT_NO_FATAL_FAILURE(SetUpSurvey(-4.0, 4.0));
    // Lies 50 s before the window. Whether these 50 rows are listed depends on the two approach
    // settings tried below.
    plateau->SetApproachStart(CMilliseconds(250000));
    CFurnaceSurveyAnalysisSetPoint* high = parameters->GetSetPoint(1);
    // Unlike the plateau's limits these two differ in size, so the title has to print them as a
    // pair and not with one plus-minus figure.
    high->SetLowerTolerance(CDegreesC(-5.0, kUnitCelsius));
    high->SetUpperTolerance(CDegreesC(10.0, kUnitCelsius));

    {
        options.GetPrintOptions().ItemsToInclude = 0;
        SPlannedJob planned(job);
        EXPECT_EQ(planned.view.GetSurveyRangeGridCount(), 0) << "only when the report asks for them";
    }
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_MEASUREMENTS;
    const int excluded = 3;
    // Sets the lowest flag bit and keeps the others. The probe stays a column in the table, but
    // its cells must stay without a highlight, which the helper checks by its index.
    run->GetProbeResult(excluded)->SetProbeFlags(run->GetProbeResult(excluded)->GetProbeFlags() | 1);
    // The approach printed when the survey asks for either approach
    // setting: its band, or the approach start shown without it.
    const struct
    {
        const char* name;
        int band, show, approach;
    } cases[] = {{"the window only", 0, 0, 0}, {"from the approach start", 0, 1, 1}, {"from the approach band", 1, 0, 1}};
    // Either approach setting alone makes the table begin at the approach start; with both off it
    // begins at the window.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int approach = c.approach;
        parameters->m_nApproachBandMode = c.band;
        parameters->m_nShowApproachStart = c.show;
        SPlannedJob planned(job, true, true);
        ASSERT_EQ(planned.view.GetSurveyRangeGridCount(), 2);
        CSurveyRangeReportGrid& grid = *planned.view.GetSurveyRangeGrid(0);
        // Both ends are listed: from 300 to 380 s there are 80 + 1 = 81 rows, and from 250 to 380
        // s 130 + 1 = 131.
        ASSERT_EQ(grid.GetSurveyRowCount(), approach ? 131 : 81) << "a row a second over the window";
        EXPECT_EQ(grid.GetSurveyRowTime(0).GetMilliseconds(), approach ? 250000 : 300000);
        ExpectHighlightsFollowTheBand(grid, *run, *plateau, excluded);
        EXPECT_EQ(grid.IsRowVisible(CSurveyRangeReportGrid::kStatusRow) != 0, approach != 0)
            << "the status row with approaches, when asked for or when the set point failed";
        const std::string title = grid.GetCell(0, 0)->text.GetString();
        EXPECT_EQ(title.rfind("Set point 1:", 0), 0u) << title;
        // Equal limits are printed once with the plus-minus sign, given here by its single-byte
        // code. The second table, with -5 and +10, prints both figures with a slash between them.
        EXPECT_NE(title.find(std::string("Tolerance ") + "\xB1" + units.FormatTemperatureDifference(4.0)),
                  std::string::npos)
            << title;
        const std::string second = planned.view.GetSurveyRangeGrid(1)->GetCell(0, 0)->text.GetString();
        EXPECT_NE(second.find(units.FormatTemperatureDifference(-5.0, false, true) + "/" +
                              units.FormatTemperatureDifference(10.0, false, true)),
                  std::string::npos)
            << second;
    }

    // The long window runs down the pages, every row once, the headings
    // again on each page; the section follows the result tables.
    SPlannedJob planned(job, true, true);
    // Planned with the settings of the last case, so the first table has its approach rows. The
    // grids come one after the other, and each must be complete before the next begins.
    const auto& slices = planned.view.GetSurveyMeasureSlices();
    int next = 0;
    int grid = 0;
    for (const CPrintView::SSurveyMeasureSlice& slice : slices) {
        if (slice.grid != grid) {
            EXPECT_EQ(next, planned.view.GetSurveyRangeGrid(grid)->GetRowCount());
            grid = slice.grid;
            next = 0;
        }
        EXPECT_EQ(slice.startRow, next);
        EXPECT_FALSE(slice.cut);
        EXPECT_EQ(slice.startColumn, 0) << "six probes fit across";
        EXPECT_LE(slice.rect.bottom, planned.view.GetContentRect().bottom);
        next = slice.endRow + 1;
    }
    EXPECT_EQ(grid, 1);
    EXPECT_EQ(next, planned.view.GetSurveyRangeGrid(1)->GetRowCount());
    // The narrow long table goes on beside itself before it takes the next
    // page: from the same top, right of the slice before.
    int besides = 0;
    // Looks at neighbouring slices only: same page, same grid and not the first rows. Such a slice
    // stands to the right of the one before, at the same height, within the content.
    for (std::size_t i = 1; i < slices.size(); ++i) {
        const auto& before = slices[i - 1];
        const auto& slice = slices[i];
        if (slice.page != before.page || slice.grid != before.grid || slice.startRow == 0)
            continue;
        ++besides;
        EXPECT_EQ(slice.rect.top, before.rect.top);
        EXPECT_GT(slice.rect.left, before.rect.right);
        EXPECT_LE(slice.rect.right, planned.view.GetContentRect().right);
    }
    // At least one such slice must have been seen, or the checks in the loop would not have run.
    EXPECT_GT(besides, 0);
    EXPECT_GT(slices.back().page, slices.front().page);
    EXPECT_EQ(planned.view.GetPageCount(), slices.back().page);
    for (int page = 2; page <= planned.view.GetPageCount(); ++page)
        planned.Print(page);

    const std::string path = PathIn("survey_measurements.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), slices.back().page) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    const std::size_t caption = text.find("Survey Measurements");
    ASSERT_NE(caption, std::string::npos) << text;
    EXPECT_LT(text.find("Set point 2"), caption) << "after the result tables";
    EXPECT_NE(text.find(units.FormatTime(589000), caption), std::string::npos) << "the last row is printed";
    // Its caption stands as high as the result tables' caption: the
    // survey's caption font.
    const double results = print_fixture::PrintedWordHeight(path, "Results", true);
    // The height of the reference caption has to be above 0, so that two words that were not found
    // cannot pass as equally high.
    ASSERT_GT(results, 0.0);
    EXPECT_NEAR(print_fixture::PrintedWordHeight(path, "Measurements", true), results, 0.05);
}

// With a graph per set point each table's first slice sits below the run's
// graph at the set point's window; the screen's view is zoomed for the
// drawing only and keeps the user's zoom.
// The survey tables' times read as the user reads run times (the time of
// day here), and each probe is headed in its colour on paper.
TEST_F(SurveyMeasurementsFixture, SurveyTablesGiveRunTimesAsTheUserReadsThemAndProbesInTheirColours)
{
    // Checks two things in the first table's cells: the time text of its first row and the text
    // colours of its headings.
    ASSERT_NO_FATAL_FAILURE(SetUpSurvey(-4.0, 4.0));
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_MEASUREMENTS;
    units.SetTimeOfDayFormat(true);
    SPlannedJob planned(job, true, true);
    ASSERT_GE(planned.view.GetSurveyRangeGridCount(), 1);
    CSurveyRangeReportGrid& grid = *planned.view.GetSurveyRangeGrid(0);
    ASSERT_GT(grid.GetSurveyRowCount(), 0);
    const std::int64_t time = grid.GetSurveyRowTime(0).GetMilliseconds();
    // Worked out from the run's start, first start time and duration with the same formatter as
    // the report, for the time of the table's first row.
    const std::string expected = units.FormatRunTime(run->GetStartDateTime(), run->GetFirstStartTime().GetMilliseconds(),
                                                     run->GetRunDuration().GetMilliseconds(), time, false, 0);
    // Makes sure that the time of day and the plain run time read differently. If they did not,
    // the next check could not tell which one was printed.
    EXPECT_NE(expected, units.FormatTime(time));
    EXPECT_EQ(std::string(grid.GetCell(CSurveyRangeReportGrid::kSurveyHeaderRows, 0)->text.GetString()), expected);
    for (int p = 0; p < run->GetProbeCount(); ++p) {
        SCOPED_TRACE(p);
        // Colours go by probe number less 1 and not by the column, so the colour stays with the
        // probe when columns are left out.
        const COLORREF colour =
            GetProbeTextColour(options.GetProbeColors(), run->GetProbeResult(p)->GetProbeNumber() - 1, -1);
        EXPECT_EQ(grid.GetCell(CSurveyRangeReportGrid::kHeadingRow, p + 2)->textColour, colour);
    }
    // Two headings must differ from each other, as one and the same colour for all would not tell
    // the probes apart.
    EXPECT_NE(grid.GetCell(CSurveyRangeReportGrid::kHeadingRow, 2)->textColour,
              grid.GetCell(CSurveyRangeReportGrid::kHeadingRow, 3)->textColour);
}

// A logger whose interval changed during the run: a set point held after
// the change is listed at the interval its readings have there, every row
// on a reading.
TEST_F(SurveyMeasurementsFixture, ASetPointAfterTheIntervalChangedIsListedAtItsOwnInterval)
{
    // Every probe goes on every 5 s from 600 s.
    const std::vector<double> later(60, 201.0);
    // Appends 60 readings of 201 degrees to each probe, from 600 s to 895 s. It is done before the
    // survey is set up, so the set points are laid over the run as it finally is.
    for (int p = 0; p < run->GetProbeCount(); ++p)
        run->GetProbeResult(p)->AppendSegment(later.data(), CMilliseconds(5000), CMilliseconds(600000),
                                              static_cast<int>(later.size()));
    ASSERT_NO_FATAL_FAILURE(SetUpSurvey(-4.0, 4.0));
    CFurnaceSurveyAnalysisSetPoint* afterChange = parameters->GetSetPoint(1);
    // Neither 702 nor 798 s is a multiple of 5, so no reading falls on the ends of the window. The
    // first one inside is at 705 s and the last at 795 s: 90 / 5 + 1 = 19 rows.
    afterChange->SetStartTime(CMilliseconds(702000));
    afterChange->SetEndTime(CMilliseconds(798000));
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_MEASUREMENTS;
    SPlannedJob planned(job, true, true);
    ASSERT_EQ(planned.view.GetSurveyRangeGridCount(), 2);
    CSurveyRangeReportGrid& grid = *planned.view.GetSurveyRangeGrid(1);
    ASSERT_EQ(grid.GetSurveyRowCount(), 19) << "705 s to 795 s, a row every 5 s";
    EXPECT_EQ(grid.GetSurveyRowTime(0).GetMilliseconds(), 705000);
    EXPECT_EQ(grid.GetSurveyRowTime(18).GetMilliseconds(), 795000);
    // The first probe must have a value in each row, which holds only if the rows fall on times
    // with a reading.
    for (int r = 0; r < grid.GetSurveyRowCount(); ++r)
        EXPECT_FALSE(grid.GetCell(CSurveyRangeReportGrid::kSurveyHeaderRows + r, 2)->text.IsEmpty()) << r;
    // The set point before the change keeps its row a second.
    EXPECT_EQ(planned.view.GetSurveyRangeGrid(0)->GetSurveyRowCount(), 81);
}

// Plans the report without and with the graphs and compares where the tables start. Then it prints
// the pages and checks that the graph on the screen and the run still have the zoom chosen by the
// user.
TEST_F(SurveyMeasurementsFixture, EachSurveyTableIsHeadedByItsSetPointsGraphAndTheScreensZoomStays)
{
    ASSERT_NO_FATAL_FAILURE(SetUpSurvey(-4.0, 6.0));

    // The screen's graph of the run, zoomed by the user.
    run->UpdateFullZoom(0, 0, true, true);
    // Gives the run a user zoom to start from, before the view is created on it. The user's own
    // choice is applied further down and is the one that has to survive the printing.
    run->SetUserZoom(run->GetFullZoom());
    SGraphViewContext context;
    context.globalOptions = &options;
    context.unitsFormatter = &units;
    context.run = [this] { return run.get(); };
    CGraphView screen;
    screen.SetContext(context);
    ASSERT_TRUE(screen.Create("Graph"));
    screen.resize(900, 600);
    screen.OnUpdate(kHintRedraw, DWORD(0));
    const CZoom user(CMilliseconds(60000), CMilliseconds(240000), 50.0, 150.0);
    // Zoom kind 3 with the user's range. The kind and the range are both compared after printing.
    screen.ApplyZoom(3, &user, -1);
    ASSERT_NE(screen.GetProfileChart(), nullptr);
    // The job gets the chart, the context and the view from the screen, so the report draws with
    // the very objects the user is looking at.
    job.graph = screen.GetProfileChart();
    job.graphContext = &screen.GetContext();
    job.graphView = &screen;

    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_MEASUREMENTS;
    std::vector<CPrintView::SSurveyMeasureSlice> plain;
    {
        SPlannedJob planned(job, true, true);
        EXPECT_EQ(planned.view.GetSurveySetPointGraphHeight(), 0) << "only when asked for";
        // Copied out of the view, which ends with this block. The slices serve as the layout
        // without graphs to compare with.
        plain = planned.view.GetSurveyMeasureSlices();
    }
    ASSERT_FALSE(plain.empty());
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_MEASUREMENTS | ITEM_SURVEY_MEASUREMENT_GRAPHS;
    options.GetPrintOptions().TUSSetPointGraphHeightPercent = 30;
    SPlannedJob planned(job, true, true);
    const int height = planned.view.GetSurveySetPointGraphHeight();
    // 30 percent of the page height, multiplied before dividing as these are whole numbers.
    EXPECT_EQ(height, planned.view.GetPageRect().Height() * 30 / 100);
    const auto& slices = planned.view.GetSurveyMeasureSlices();
    ASSERT_EQ(planned.view.GetSurveyRangeGridCount(), 2);
    // A continued table starts its page where it does without graphs.
    int continuedTop = -1;
    // Keeps the top of a slice that goes on with a table on a new page. The graph belongs to a
    // table's first slice only, so continued slices must start at this same height in the second
    // plan.
    for (std::size_t i = 1; i < plain.size(); ++i)
        if (plain[i].page != plain[i - 1].page && plain[i].startRow > 0)
            continuedTop = plain[i].rect.top;
    ASSERT_GE(continuedTop, 0) << "the long window runs over pages";
    int graphs = 0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const CPrintView::SSurveyMeasureSlice& slice = slices[i];
        if (slice.startRow == 0 && slice.startColumn == 0) {
            ++graphs;
            // Finds the first slice of the same table in the plan without graphs. It is there for
            // each table, as both plans print the same grids.
            const auto same = std::find_if(plain.begin(), plain.end(), [&](const auto& p) {
                return p.grid == slice.grid && p.startRow == 0 && p.startColumn == 0;
            });
            ASSERT_NE(same, plain.end());
            // The first table as without graphs, lower by the graph; a later
            // one under the lowest slice before it on its page and its graph.
            int above = -1;
            // Finds the lowest end of the slices placed earlier on this page. It stays -1 when the
            // table is the first on its page, and then no distance is checked.
            for (std::size_t k = 0; k < i; ++k)
                if (slices[k].page == slice.page)
                    above = std::max(above, static_cast<int>(slices[k].rect.bottom));
            // Only the first table has the same blocks above it in both plans, so only its shift
            // is exactly the height of the graph. Later tables have moved with it and just need
            // room for a graph above them.
            if (slice.grid == 0 && same->page == slice.page) {
                EXPECT_EQ(slice.rect.top, same->rect.top + height) << "table " << slice.grid;
            } else if (above >= 0) {
                EXPECT_GE(slice.rect.top, above + height) << "table " << slice.grid;
            }
        } else if (i > 0 && slices[i - 1].page != slice.page) {
            EXPECT_EQ(slice.rect.top, continuedTop) << "no graph over a continued slice";
        }
        EXPECT_LE(slice.rect.bottom, planned.view.GetContentRect().bottom);
    }
    EXPECT_EQ(graphs, 2) << "one graph a table, over its first slice only";

    // The plateau's window and a fifth of it either side; twice its band.
    CZoom window;
    ASSERT_TRUE(planned.view.GetSurveySetPointGraphZoom(0, window));
    // The window from 300 to 380 s is 80 s long, and a fifth of it is 16 s: 300 - 16 = 284 and 380
    // + 16 = 396.
    EXPECT_EQ(window.GetStartTime().GetMilliseconds(), 284000);
    EXPECT_EQ(window.GetEndTime().GetMilliseconds(), 396000);
    // Each tolerance is doubled on its own side of the set point: 200 - 2 x 4 = 192 and 200 + 2 x
    // 6 = 212. With unequal tolerances the range is therefore not centred on 200.
    EXPECT_DOUBLE_EQ(window.GetLowValue(), 192.0);
    EXPECT_DOUBLE_EQ(window.GetHighValue(), 212.0);

    // Every page printed: the graph is drawn above the first table and the
    // user's zoom is the screen's and the run's again.
    int inked = 0;
    // Includes page 1, which is drawn a second time here so that the image shows the page under
    // test.
    for (int page = 1; page <= planned.view.GetPageCount(); ++page) {
        planned.Print(page);
        const auto firstOnPage = std::find_if(slices.begin(), slices.end(), [&](const auto& s) {
            return s.page == page && s.startRow == 0 && s.startColumn == 0;
        });
        if (firstOnPage == slices.end())
            continue;
        // Below the title strip, inside the graph box: the chart's ink.
        const CRect& r = firstOnPage->rect;
        int ink = 0;
        // The image is an eighth of the page in size, hence the divisions by 8. The strip looked
        // at lies between a half and a quarter of the graph's height above the table, so it is
        // inside the graph and clear of the table. Pixels that are not white count as ink.
        for (int y = (r.top - height / 2) / 8; y < (r.top - height / 4) / 8; ++y)
            for (int x = r.left / 8; x < r.right / 8; ++x)
                ink += planned.image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        EXPECT_GT(ink, 50) << "page " << page;
        ++inked;
    }
    EXPECT_EQ(inked, 2);
    // The set points' small graphs carry no caption of their own.
    const std::string path = PathIn("set_point_graphs.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1);
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    EXPECT_EQ(text.find("\n" + LoadStringText(1202) + "\n"), std::string::npos) << text;
    // The graphs were drawn with the zoom of the set points. Afterwards the mode and range must be
    // the user's again, both in the run and in the entry of the screen's view.
    EXPECT_EQ(run->GetZoomMode(), 3);
    EXPECT_EQ(run->GetUserZoom(), user);
    ASSERT_NE(screen.GetCurrentZoomEntry(), nullptr);
    EXPECT_EQ(screen.GetCurrentZoomEntry()->current.kind, 3);
    EXPECT_EQ(screen.GetCurrentZoomEntry()->current.zoom, user);
}

// With the overall maximum the survey is worked out again for the report
// with the set points' second windows: the summary prints the highest
// reading inside each; the survey's own settings stay as they were.
// The printed verdict of a failed set point names the rules it broke: the
// plateau's 80 s window against the half hour the survey asks for, every
// reading inside a ±40 band, fails for its length alone and prints no
// maximum; at ±4 with the survey-time check off, the probes out of the band
// (with the hottest reading) and the 205 °C probe above 204 °C before the
// window fail it.
TEST_F(SurveyMeasurementsFixture, AFailedSetPointsVerdictNamesTheRuleItBroke)
{
    // Set up with the wide band. Each case then sets its own tolerance and check, and works the
    // survey out again on the same run.
    ASSERT_NO_FATAL_FAILURE(SetUpSurvey(-40.0, 40.0));
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_MEASUREMENTS;
    const struct
    {
        const char* name;
        double tolerance;
        int durationCheck;
        bool shortWindow;
        bool outOfTolerance;
    } cases[] = {{"inside the band, a short window", 40.0, 1, true, false},
                 {"out of the band, no survey-time check", 4.0, 0, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plateau->SetLowerTolerance(CDegreesC(-c.tolerance, kUnitCelsius));
        plateau->SetUpperTolerance(CDegreesC(c.tolerance, kUnitCelsius));
        // The duration check decides whether the 80 s window may fail the set point by its length.
        // It is switched off in the second case, so that only the band can be the cause.
        parameters->SetCheckEnabled(CFurnaceSurveyAnalysisResults::checkDuration, c.durationCheck);
        // Alarms and results of the case before are cleared first, then the run is calculated with
        // the new limits. Without this order a verdict could carry over from one case to the next.
        run->RemoveAlarms(true, false);
        run->ResetResultsSets(false, false, 99);
        run->CalculateRun(true, false, 99);
        SPlannedJob planned(job, true, true);
        ASSERT_GE(planned.view.GetSurveyRangeGridCount(), 1);
        CSurveyRangeReportGrid& grid = *planned.view.GetSurveyRangeGrid(0);
        // Both cases must fail, for different reasons. The status row is shown for a failed set
        // point even though no approach rows were asked for.
        ASSERT_TRUE(grid.IsSetPointFailed());
        ASSERT_NE(grid.IsRowVisible(CSurveyRangeReportGrid::kStatusRow), 0) << "a failed set point shows its verdict";
        const std::string status = grid.GetCell(CSurveyRangeReportGrid::kStatusRow, 0)->text.GetString();
        EXPECT_EQ(status.rfind("Set point failed: ", 0), 0u) << status;
        // Each rule is checked both ways: it must be named when it was broken and must not be
        // named when it was not. The maximum and the overshoot go together with the tolerance, so
        // they share its flag.
        EXPECT_EQ(status.find("shorter than the minimum survey time") != std::string::npos, c.shortWindow) << status;
        EXPECT_EQ(status.find("a probe out of tolerance") != std::string::npos, c.outOfTolerance) << status;
        EXPECT_EQ(status.find("Maximum") != std::string::npos, c.outOfTolerance) << status;
        EXPECT_EQ(status.find("overshoot before the set point") != std::string::npos, c.outOfTolerance) << status;
    }
}


// The printed verdict of a window shorter than the survey time gives both
// times with their unit, in the user's time format, as the survey's window
// field shows them: 80 s against the half hour; the set point's heading
// gives its window the same way, and no time is followed by the bare
// picture of the seconds format.
TEST_F(SurveyMeasurementsFixture, AShortWindowsPrintedVerdictGivesBothTimesWithTheirUnit)
{
    // The band of 40 either side holds the readings, so the short window is the only cause of
    // failure and its text is the one to find.
    ASSERT_NO_FATAL_FAILURE(SetUpSurvey(-40.0, 40.0));
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_MEASUREMENTS;
    const struct
    {
        int format;
        const char* verdict;
        const char* window;
    } cases[] = {
        {1, "window 80.00 s shorter than the minimum survey time 1800.00 s", "window 80.00 s"},
        {3, "window 00:01:20 (hh:mm:ss) shorter than the minimum survey time 00:30:00 (hh:mm:ss)",
         "window 00:01:20 (hh:mm:ss)"},
        {4, "window 1.33 min shorter than the minimum survey time 30.00 min", "window 1.33 min"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // The unit is set before the survey is calculated and printed. The same 80 s and 1800 s
        // then read as 80.00 s and 1800.00 s, as 00:01:20 and 00:30:00, or as 1.33 min (80 / 60)
        // and 30.00 min.
        units.SetTimeUnit(c.format);
        run->RemoveAlarms(true, false);
        run->ResetResultsSets(false, false, 99);
        run->CalculateRun(true, false, 99);
        const std::string path = PathIn("short_window.pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1);
        std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
        // The words as read, whatever lines the cell wrapped them onto.
        std::string words;
        // The stream takes a copy of the text before the loop uses the same variable for the
        // single words. Joining them with one blank removes the line breaks and form feeds, so a
        // wrapped verdict can be found as one sentence.
        for (std::istringstream in(text); in >> text;)
            words += (words.empty() ? "" : " ") + text;
        EXPECT_NE(words.find(std::string("Set point failed: ") + c.verdict), std::string::npos) << words;
        const std::size_t heading = words.find("Set point 1: ");
        ASSERT_NE(heading, std::string::npos) << words;
        EXPECT_NE(words.find(c.window, heading), std::string::npos) << words.substr(heading, 120);
        // Matches a digit, a blank and then "ss.ss", with or without an opening bracket. The unit
        // "s" alone and the "(hh:mm:ss)" of the second format do not match.
        static const std::regex barePicture(R"([0-9] \(?ss\.ss)");
        EXPECT_FALSE(std::regex_search(words, barePicture)) << words;
    }
}
// Compares the printed maximum with one worked out here from the readings, and checks that the
// extra calculation for the report leaves no trace in the survey of the run.
TEST_F(SurveyMeasurementsFixture, TheOverallMaximumIsTheHighestReadingInTheSecondWindow)
{
    ASSERT_NO_FATAL_FAILURE(SetUpSurvey(-4.0, 4.0));
    // The second window covers the 50 s before the plateau's own window, from 250 to 300 s, so its
    // maximum comes from readings outside the main window.
    plateau->SetSecondStartTime(CMilliseconds(250000));
    plateau->SetSecondEndTime(CMilliseconds(300000));
    // Starts below any possible reading, so the first one replaces it. The loops take the probes
    // one by one and each second with both ends included, 51 readings a probe.
    double highest = -1e300;
    for (int p = 0; p < run->GetProbeCount(); ++p)
        for (int t = 250000; t <= 300000; t += 1000) {
            double value = 0.0;
            int sample = 0, isSample = 0;
            ASSERT_TRUE(run->GetProbeValueAtTime(p, CMilliseconds(t), value, sample, isSample, false, true));
            highest = std::max(highest, value);
        }
    // The flags are noted before the report is planned. The second window must be off in them, or
    // the comparison after each plan could not show that the report's own setting was kept apart.
    const unsigned flags = FindSurveyAnalysis(run.get())->GetFlags();
    ASSERT_EQ(flags & CFurnaceSurveyAnalysisResults::kSecondaryWindow, 0u);
    const struct
    {
        int overallMaximum;
        std::string overall;
    } cases[] = {{0, units.GetInvalidValueText()}, {1, units.FormatDegreesC(highest)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overallMaximum);
        options.SetTUSOverallMaximum(c.overallMaximum);
        SPlannedJob planned(job);
        CReportGrid* grid = planned.view.GetSurveySetPointGrid();
        ASSERT_NE(grid, nullptr);
        // Without the option the column is hidden and its cell has the text for an invalid value;
        // with it the column is shown with the maximum in degrees.
        EXPECT_EQ(grid->IsColumnVisible(kSummaryOverall) != 0, c.overallMaximum != 0);
        EXPECT_EQ(CellText(grid, 1, kSummaryOverall), c.overall);
        EXPECT_EQ(FindSurveyAnalysis(run.get())->GetFlags(), flags);
    }
}

// Changes only the number of enabled probes to find the limit: with four columns the title is the
// long one, with three it is the short one.
TEST_F(PrintFixture, ASurveyTableOfFewColumnsTakesTheShortTitle)
{
    CFurnaceSurveyAnalysis survey;
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    job.installation.furnaceFamily = true;
    options.GetPrintOptions().SetReportType(6);
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_MEASUREMENTS;
    ASSERT_NE(AddFurnaceSurvey(*run, survey), nullptr);
    auto* parameters =
        dynamic_cast<CFurnaceSurveyAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(18, 0));
    // A window of 10 s keeps the table short, as only its title is read here.
    parameters->GetSetPoint(0)->SetStartTime(CMilliseconds(300000));
    parameters->GetSetPoint(0)->SetEndTime(CMilliseconds(310000));
    const struct
    {
        int enabled;
        bool shortTitle;
    } cases[] = {{4, false}, {3, true}};
    for (const auto& c : cases) {
        // Enables the first three or four probes and switches off the rest, so each case sets the
        // state of all probes anew.
        for (int p = 0; p < run->GetProbeCount(); ++p)
            run->GetProbeResult(p)->SetEnabled(p < c.enabled ? 1 : 0);
        SPlannedJob planned(job);
        ASSERT_GE(planned.view.GetSurveyRangeGridCount(), 1);
        const std::string title = planned.view.GetSurveyRangeGrid(0)->GetCell(0, 0)->text.GetString();
        // The short title is told by its beginning, with a capital P and a bracket, while the long
        // one begins with "Set point 1:".
        EXPECT_EQ(title.rfind("Set Point 1 (", 0) == 0, c.shortTitle) << c.enabled << ": " << title;
    }
}

CMeasurementCorrectionProbes FactorSet(unsigned probe, const char* description, int source, int points)
{
    // Builds a set whose offset depends on the probe, so that a column can be told by its figures:
    // the reading lies 0.5 + 0.25 x probe below the reference. Probe 2 reads 99.0 at 100, a
    // correction of +1. The second reading is marked as not set, and 0 points give a set without
    // any.
    CMeasurementCorrectionProbes set;
    set.AddProbe(probe);
    set.m_strGroupText = description;
    set.m_nSourceIndex = source;
    for (int l = 0; l < points; ++l)
        set.AddSetPoint(CMeasurementCorrectionSetPoint(100.0 * (l + 1), 100.0 * (l + 1) - 0.5 - 0.25 * probe,
                                                       CMeasurementCorrectionSetPoint::kNotSet));
    return set;
}

// Covers the grouping and the contents of the tables with a small correction first, then the
// division into bands with one of seventy columns.
TEST_F(PrintFixture, CorrectionFactorsPrintAReadingAndACorrectionTableAGroup)
{
    CFurnaceSurveyAnalysis survey;
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    job.installation.furnaceFamily = true;
    options.GetPrintOptions().SetReportType(6);
    options.GetPrintOptions().ItemsToInclude = ITEM_SURVEY_CORRECTIONS;
    ASSERT_NE(AddFurnaceSurvey(*run, survey), nullptr);
    auto* correction = new CMeasurementCorrection;
    // Groups: a description's first letter starts one, an empty
    // description joins the one before, another source file starts one.
    for (const CMeasurementCorrectionProbes& set :
         {FactorSet(1, "Alpha spool", -1, 3), FactorSet(2, "", -1, 3), FactorSet(3, " beta", -1, 3),
          FactorSet(4, "Bravo", -1, 3), FactorSet(5, "Bravo", 0, 3), FactorSet(6, "Charlie", 0, 0)})
        correction->AddCorrectionProbes(&set);
    run->SetLoggerMeasurementCorrection(correction, false);
    {
        SPlannedJob planned(job, true, true);
        // Probes 1 and 2 form the first group, as the empty description joins. " beta" and "Bravo"
        // share a letter when the blank and the case are ignored, so 3 and 4 are the second. Probe
        // 5 has another source and is the third. Probe 6 has no set points. Two tables a group
        // make six.
        ASSERT_EQ(planned.view.GetSurveyFactorTableCount(), 6) << "three groups; one without set points is left out";
        const struct
        {
            int table;
            std::vector<std::string> probes;
        } expected[] = {{0, {"1", "2"}}, {2, {"3", "4"}}, {4, {"5"}}};
        // Even numbers are the tables of readings and the odd ones after them the corrections of
        // the same group, so table + 1 leads from one to the other.
        for (const auto& e : expected) {
            CReportGrid* readings = planned.view.GetSurveyFactorTable(e.table);
            CReportGrid* offsets = planned.view.GetSurveyFactorTable(e.table + 1);
            ASSERT_EQ(readings->GetColumnCount(), static_cast<int>(e.probes.size()) + 1);
            ASSERT_EQ(readings->GetRowCount(), 5);
            for (std::size_t k = 0; k < e.probes.size(); ++k) {
                const int column = static_cast<int>(k) + 1;
                EXPECT_EQ(CellText(readings, 1, column), e.probes[k]);
                const unsigned probe = static_cast<unsigned>(std::stoi(e.probes[k]));
                // The probe number in its colour, as everywhere else.
                ASSERT_NE(GetProbeTextColour(options.GetProbeColors(), static_cast<int>(probe) - 1, -1), 0u);
                for (CReportGrid* table : {readings, offsets})
                    EXPECT_EQ(table->GetCell(1, column)->textColour,
                              GetProbeTextColour(options.GetProbeColors(), static_cast<int>(probe) - 1, -1))
                        << "probe " << probe;
                // Row 3 is the second set point, 200, below two heading rows. For probe 2 the
                // reading is 200 - 0.5 - 0.5 = 199 and the correction is +1.
                EXPECT_EQ(CellText(readings, 3, column), units.FormatTemperature(200.0 - 0.5 - 0.25 * probe));
                EXPECT_EQ(CellText(offsets, 3, column), units.FormatTemperatureDifference(0.5 + 0.25 * probe));
            }
            EXPECT_EQ(CellText(readings, 4, 0), units.FormatTemperature(300.0));
            for (int c = 0; c < readings->GetColumnCount(); ++c)
                EXPECT_EQ(readings->GetColumnWidth(c), offsets->GetColumnWidth(c)) << "table " << e.table << " column " << c;
        }
        EXPECT_EQ(ValueOf(DetailRows(planned.view.GetSurveyFactorDetails(0)), "Probe:"), "1-2");

        // In print order, each reading table headed by its group's details
        // above its first slice.
        int table = 0;
        int nextRow = 0;
        // The row expected next goes back to 0 when a slice reaches the last row of its table. A
        // slice with another grid may only come at that moment, and must be the next number.
        for (const CPrintView::SSurveyFactorSlice& slice : planned.view.GetSurveyFactorSlices()) {
            if (slice.startRow == 0 && slice.grid != table) {
                EXPECT_EQ(nextRow, 0) << "table " << table << " ended";
                EXPECT_EQ(slice.grid, table + 1);
                table = slice.grid;
            }
            EXPECT_EQ(slice.startRow, nextRow);
            // Only the first slice of a readings table, one with an even number, has the details
            // above it. The table of corrections belongs to the same group and has none.
            EXPECT_EQ(slice.head, slice.grid % 2 == 0 && slice.startRow == 0);
            EXPECT_FALSE(slice.cut);
            nextRow = slice.endRow >= planned.view.GetSurveyFactorTable(slice.grid)->GetRowCount() - 1 ? 0
                                                                                                   : slice.endRow + 1;
        }
        EXPECT_EQ(table, 5);
        EXPECT_EQ(nextRow, 0);
    }

    // A group wider than the page: bands of its columns, each down all its
    // rows, every column once.
    auto* wide = new CMeasurementCorrection;
    // Seventy sets with empty descriptions and one source all join, so there is a single group
    // with two tables. The probe numbers repeat from 1 to 6, but each set still has its own
    // column.
    for (int k = 0; k < 70; ++k) {
        const CMeasurementCorrectionProbes set = FactorSet(static_cast<unsigned>(k % 6 + 1), "", -1, 4);
        wide->AddCorrectionProbes(&set);
    }
    run->SetLoggerMeasurementCorrection(wide, false);
    SPlannedJob planned(job, true, true);
    ASSERT_EQ(planned.view.GetSurveyFactorTableCount(), 2);
    int bands = 0;
    for (int table : {0, 1}) {
        // Column 0 holds the set points and is no correction column, so counting starts at 1. For
        // the first band, whose start may be 0, the max below gives the same.
        int nextColumn = 1;
        int nextRow = 0;
        int bandStart = 0;
        for (const CPrintView::SSurveyFactorSlice& slice : planned.view.GetSurveyFactorSlices()) {
            if (slice.grid != table)
                continue;
            // A band goes down its rows, over pages when it must, before
            // the next band starts.
            EXPECT_EQ(slice.startRow, nextRow);
            if (slice.startRow == 0) {
                EXPECT_EQ(std::max(1, slice.startColumn), nextColumn);
                bandStart = slice.startColumn;
                ++bands;
            } else {
                EXPECT_EQ(slice.startColumn, bandStart);
            }
            EXPECT_LE(slice.rect.right, planned.view.GetContentRect().right);
            EXPECT_LE(slice.rect.bottom, planned.view.GetContentRect().bottom);
            // Four set points and two heading rows make six rows, so row 5 is the last. Reaching
            // it ends the band: the next slice starts at row 0 with the column after this band.
            nextRow = slice.endRow >= 5 ? 0 : slice.endRow + 1;
            if (slice.endRow >= 5)
                nextColumn = slice.endColumn + 1;
        }
        EXPECT_EQ(nextRow, 0);
        // Seventy columns from 1 to 70 leave 71 as the next one. Any other value means that
        // columns were skipped, printed twice or not reached.
        EXPECT_EQ(nextColumn, 71);
    }
    // The bands of both tables are counted together, so one band for each would make 2; more shows
    // that a table was really divided.
    EXPECT_GT(bands, 2) << "too wide for one band";
    for (int page = 2; page <= planned.view.GetPageCount(); ++page)
        planned.Print(page);

    const std::string path = PathIn("survey_factors.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), planned.view.GetPageCount()) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    const std::size_t caption = text.find("Probe Correction Factors");
    ASSERT_NE(caption, std::string::npos) << text;
    EXPECT_LT(text.find("Set point 2"), caption) << "after the result tables";
}

// A survey of two loggers prints the probes of both, run after run: the
// second logger's columns carry its badge and its own results, the overall
// result's extremes are found in the logger that holds them, and a probe of
// the second logger left out of the survey hides only its own column.
TEST_F(PrintFixture, TheSurveyTablesOfTwoLoggersPrintEveryLoggersProbes)
{
    // Builds a survey run with a second logger as its overlay, fills the results of both by hand
    // with different readings, and checks which column gets which.
    CFurnaceSurveyAnalysis survey;
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    job.installation.furnaceFamily = true;
    options.GetPrintOptions().SetReportType(6);
    CFurnaceSurveyAnalysisResults* results = AddFurnaceSurvey(*run, survey);
    ASSERT_NE(results, nullptr);
    // The second logger's run takes the survey of the set and its own
    // results of it.
    std::unique_ptr<CVekfile> memberRun =
        MakeSampleRun(6, 600, [](int p, int i) { return SampleOvenReading(p, i, 600) - 20.0; }, true);
    // Both runs are marked as parts of a survey with several loggers before they are joined.
    memberRun->m_bMultiLogger = 1;
    run->m_bMultiLogger = 1;
    // Ownership goes to the run with release, so the pointer must not be used through memberRun
    // afterwards. The 0 returned is the index of the overlay, used below to get the run back.
    ASSERT_EQ(run->AddOverlay(memberRun.release(), false), 0);
    CVekfile* member = run->GetOverlay(0);
    auto* memberAnalysis = const_cast<CAnalysis*>(FindSurveyAnalysis(member));
    ASSERT_NE(memberAnalysis, nullptr);
    // Results are made only if joining the runs did not already bring some. They are then given
    // the same size as those of the first logger.
    if (memberAnalysis->GetResults() == nullptr)
        memberAnalysis->CreateResults();
    auto* memberResults = dynamic_cast<CFurnaceSurveyAnalysisResults*>(memberAnalysis->GetResults());
    ASSERT_NE(memberResults, nullptr);
    const int probes = run->GetProbeCount();
    ASSERT_EQ(member->GetProbeCount(), probes);
    memberResults->SetSize(probes, 2);
    // Gives the probes rising minimums, so each column can be told by its value: 590, 591, 592 for
    // the first logger and 570, 571, 572 for the second. Only set point 0 is filled, the one whose
    // grid is read.
    auto fill = [](CFurnaceSurveyAnalysisResults& r, int count, double lowest) {
        for (int i = 0; i < count; ++i) {
            CFurnaceSurveyResult* result = r.GetSurveyResult(i, 0);
            result->SetValid(1);
            result->SetMinimum(lowest + i);
            result->SetMaximum(lowest + 20.0 + i);
            result->SetAverage(lowest + 10.0);
            result->SetCpk(1.5);
        }
    };
    fill(*results, probes, 590.0);
    fill(*memberResults, probes, 570.0);
    // The coldest probe is the second logger's second probe, which has the
    // same number as the first logger's second probe.
    CFurnaceSurveyOverallResult* overall = results->GetOverallResult(0);
    overall->SetValid(1);
    // Overlay 0 makes this the probe of the second logger. The number alone would also fit the
    // first logger's probe, and the wrong column would turn bold.
    overall->m_lowestMinimumProbe = {member->GetProbeNumber(1), 0};
    overall->m_highestMaximumProbe = {run->GetProbeNumber(probes - 1), -1};
    auto* parameters = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(18, 0));
    ASSERT_NE(parameters, nullptr);
    // The second logger's third probe is left out; the first logger's stays.
    parameters->CreateProbeSelection(2);
    // Both loggers start with a reset selection. Then probe index 2 of logger 1 is switched off,
    // while the same index of logger 0 stays as it is.
    parameters->ResetProbeSelection(0, probes);
    parameters->ResetProbeSelection(1, probes);
    parameters->SetProbeSelected(1, 2, 0);
    ASSERT_TRUE(HasSurveyProbes(run.get()));

    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), 6);
    ASSERT_GE(planned.view.GetResultGridCount(), 1);
    CReportGrid* grid = planned.view.GetResultGrid(0);
    // Column 0 holds the row labels. The first logger has columns 1 to probes, and the second goes
    // on from probes + 1, so its third probe is in column probes + 3.
    ASSERT_EQ(grid->GetColumnCount(), 2 * probes + 1) << "a column per probe of both loggers";
    const std::string first = std::string(grid->GetCell(kSurveyRowProbes, 1)->text.GetString());
    EXPECT_EQ(first.rfind("#" + std::to_string(run->GetProbeNumber(0)), 0), 0u) << first;
    const struct
    {
        int column;
        int badge;
        double minimum;
        bool coldest;
        bool visible;
    } columns[] = {
        {1, 1, 590.0, false, true},
        {2, 1, 591.0, false, true},
        {3, 1, 592.0, false, true},
        {probes + 1, 2, 570.0, false, true},
        {probes + 2, 2, 571.0, true, true},
        {probes + 3, 2, 572.0, false, false},
    };
    for (const auto& c : columns) {
        SCOPED_TRACE("column " + std::to_string(c.column));
        const SCellInfo* heading = grid->GetCell(kSurveyRowProbes, c.column);
        EXPECT_EQ(heading->kind, REPORT_CELL_NUMBER_BOX);
        EXPECT_EQ(heading->number, c.badge);
        // The third probe is hidden for the second logger only; column 3, the same index of the
        // first logger, stays visible.
        EXPECT_EQ(grid->IsColumnVisible(c.column), c.visible ? 1 : 0);
        if (!c.visible)
            continue;
        const SCellInfo* minimum = grid->GetCell(kSurveyRowMinimum, c.column);
        EXPECT_EQ(std::string(minimum->text.GetString()), units.FormatTemperature(c.minimum));
        // 570 of the second logger is in fact the lower value, but the bold mark follows the probe
        // named in the overall result, and that is the one with 571.
        EXPECT_EQ((minimum->styleFlags & REPORT_STYLE_BOLD) != 0, c.coldest) << "the coldest probe is the bold one";
    }

    // On paper the second logger's readings are there.
    const std::string path = PathIn("survey.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    EXPECT_NE(text.find(units.FormatTemperature(571.0)), std::string::npos) << text;

    // The readings table's status row gives the hottest probe's maximum,
    // also when that probe is the second logger's.
    memberResults->GetSurveyResult(4, 0)->SetMaximum(650.0);
    // The hottest probe is named the same way, by number and overlay, and its maximum is raised to
    // 650, a value no other probe has. The status row must look it up in the second logger's
    // results.
    overall->m_highestMaximumProbe = {member->GetProbeNumber(4), 0};
    parameters->m_nReportFlags |= CFurnaceSurveyAnalysisParameters::kReportApproachRow;
    options.GetPrintOptions().ItemsToInclude |= ITEM_SURVEY_MEASUREMENTS;
    // The results, the report flags and the items were changed after the first plan, so the job is
    // planned anew.
    SPlannedJob measured(job);
    ASSERT_GE(measured.view.GetSurveyRangeGridCount(), 1);
    CSurveyRangeReportGrid& readings = *measured.view.GetSurveyRangeGrid(0);
    ASSERT_TRUE(readings.IsRowVisible(CSurveyRangeReportGrid::kStatusRow));
    const std::string status = readings.GetCell(CSurveyRangeReportGrid::kStatusRow, 0)->text.GetString();
    EXPECT_NE(status.find(units.FormatDegreesC(650.0)), std::string::npos) << status;
}

// Under a comma-decimal desktop the survey tables write the capability of
// each probe, the overall capability and the logger's correction with the
// user's separator, like the temperatures beside them.
TEST_F(SurveyReportFixture, TheSurveyTablesWriteTheirFiguresWithTheUsersDecimalSeparator)
{
    // The settings are loaded into the fixture's units, so the expected texts made from them below
    // follow the same separators as the report.
    CLocaleSettings locale;
    locale.decimalSeparator = ',';
    locale.thousandsSeparator = '.';
    units.LoadLocaleSettings(locale);
    // Switches on the row of the logger's correction, which is why the survey is set up here with
    // display options of its own, in place of those from StartSurveyReport.
    auto* display = new CFurnaceSurveyAnalysisDisplayOptions;
    display->SetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kShowLoggerCorrection, 1);
    survey.SetDisplayOptions(display);
    job.installation.furnaceFamily = true;
    options.GetPrintOptions().SetReportType(6);
    // Probe 2 reads 1 degree low from 100 to 900: +1 at the 600 set point.
    ASSERT_EQ(run->GetProbeNumber(1), 2);
    auto* correction = new CMeasurementCorrection;
    // For probe 2 the set lies 0.5 + 0.25 x 2 = 1 degree below the reference at each point from
    // 100 to 900, so the correction at 600 is +1. The check above makes sure that column 2 is that
    // probe.
    const CMeasurementCorrectionProbes set = FactorSet(2, "", -1, 9);
    correction->AddCorrectionProbes(&set);
    // Done before the correction is given to the run, so the coefficients are there when the table
    // asks for a value between the points.
    correction->CalculateCoefficients();
    run->SetMeasurementCorrection(correction, false);
    CFurnaceSurveyAnalysisResults* results = AddFurnaceSurvey(*run, survey);
    ASSERT_NE(results, nullptr);
    const int probes = run->GetProbeCount();
    // Fills the first set point with fixed figures. The capability of 1.5 for each probe and 1.25
    // overall differ, so the two rows cannot be taken for each other.
    for (int i = 0; i < probes; ++i) {
        CFurnaceSurveyResult* result = results->GetSurveyResult(i, 0);
        result->SetValid(1);
        result->SetProbeNumber(run->GetProbeNumber(i));
        result->SetMinimum(595.0 + i);
        result->SetMaximum(602.0 + i);
        result->SetAverage(599.0);
        result->SetCpk(1.5);
    }
    CFurnaceSurveyOverallResult* overall = results->GetOverallResult(0);
    overall->SetValid(1);
    overall->m_lowestMinimumProbe = {run->GetProbeNumber(0), -1};
    overall->m_highestMaximumProbe = {run->GetProbeNumber(probes - 1), -1};
    overall->m_dCpk = 1.25;

    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), 6);
    ASSERT_GE(planned.view.GetResultGridCount(), 1);
    auto* grid = dynamic_cast<CRangeReportGrid*>(planned.view.GetResultGrid(0));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(std::string(grid->GetCell(kSurveyRowCapability, 1)->text.GetString()), "1,50");
    EXPECT_EQ(std::string(grid->GetCell(kSurveyRowMinimum, 1)->text.GetString()), units.FormatTemperature(595.0));
    ASSERT_TRUE(grid->IsRowVisible(kSurveyRowLoggerCorrection));
    const std::string corrected = grid->GetCell(kSurveyRowLoggerCorrection, 2)->text.GetString();
    // The text is compared by its beginning only, up to the first decimal, so the number of
    // decimals is left open. No full stop may occur in it, neither as decimal nor as thousands
    // separator.
    EXPECT_EQ(corrected.rfind("+1,0", 0), 0u) << corrected;
    EXPECT_EQ(corrected.find('.'), std::string::npos) << corrected;
    // The overall capability runs from the first probe to the last.
    std::string overallText;
    // The overall capability is no cell text but a mark across the columns. Its value is the label
    // at the far end, so it is looked up among the ranges by its row. If no range has that row,
    // the text stays empty and the comparison fails.
    for (int i = 0; i < grid->GetRangeCount(); ++i)
        if (grid->GetRange(i)->baseRow == kSurveyRowOverallCapability)
            overallText = grid->GetRange(i)->secondLabel.GetString();
    EXPECT_EQ(overallText, "1,25");
}

} // namespace print_view_furnace_survey_test
