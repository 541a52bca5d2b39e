// The furnace-survey grid and its results table: the thirteen result rows,
// the rows of the corrections, the verdict, and the table's rows, limits, approach marks,
// blank rows, pass colours, excluded probes and its bound on the row count.
#include "kalvix/analysisui/ui/result_grids/analysis_furnace_survey_grid.h"

#include "grid/cell_routines.h"
#include "grid/marker_cell.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"

#include <gtest/gtest.h>

#include <optional>

namespace analysis_furnace_survey_grid_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

constexpr int kTable = CAnalysisFurnaceSurveyGrid::kFirstTableRow;

class FurnaceSurveyGridTest : public CResultGridTest
{
protected:
    struct SSurvey {
        long long start = 10000;
        long long end = 20000;
        long long approach = CFurnaceSurveyAnalysisSetPoint::kApproachNotCalculated;
        int approachMode = 0;
        int hideBlank = 0;
        int restrict = 0;
        double interval = 1000.0;
        // The survey's checks (CFurnaceSurveyAnalysisResults::Check bits);
        // the parameters' own when not given.
        std::optional<unsigned> checks{};
        // Flat readings of the base run's temperature probes 1, 2, 4 and 6
        // (3 of type 7 and 5 switched off keep their traces).
        std::vector<double> readings{235.0, 239.00009, 239.0002, 230.0};
        // Flat readings of the probes of a second logger of a multi-logger
        // set (none: the run is one logger's).
        std::vector<double> secondLogger{};
        // Base-run probes (by index) excluded from the survey.
        std::vector<int> excluded{};
    };
    void BuildSurvey(const SSurvey& survey)
    {
        auto* analysis = new CFurnaceSurveyAnalysis;
        auto* options = new CFurnaceSurveyAnalysisDisplayOptions;
        options->SetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kResultsHideBlankRows, survey.hideBlank);
        options->SetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kRestrictResultsDisplay, survey.restrict);
        options->m_resultsSampleIntervalMs = survey.interval;
        analysis->SetDisplayOptions(options);
        auto* parameters = new CFurnaceSurveyAnalysisParameters;
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(235.0, kUnitCelsius));
        point.SetLowerTolerance(CDegreesC(-4.0, kUnitCelsius));
        point.SetUpperTolerance(CDegreesC(4.0, kUnitCelsius));
        point.SetStartTime(CMilliseconds(survey.start));
        point.SetEndTime(CMilliseconds(survey.end));
        point.SetApproachStart(CMilliseconds(survey.approach));
        parameters->AddSetPoint(point);
        parameters->m_nApproachBandMode = survey.approachMode;
        for (unsigned bit = 1; survey.checks && bit <= CFurnaceSurveyAnalysisResults::checkDuration; bit <<= 1)
            parameters->SetCheckEnabled(static_cast<int>(bit), (*survey.checks & bit) != 0 ? 1 : 0);
        parameters->m_nShowApproachStart = 0;
        SRunShape shape;
        if (!survey.secondLogger.empty())
            shape.overlays = {static_cast<int>(survey.secondLogger.size())};
        // A survey's results set, as the program files it: the loggers of a
        // multi-logger set find one another's by it.
        MakeRun(shape);
        recipe->AddAnalysisParameters(parameters);
        prototypeSet = std::make_unique<CResultsSet>();
        prototypeSet->SetCategory(2);
        prototypeSet->AddAnalysis(analysis);
        prototype.reset(analysis);
        ShowWithSet([&](CVekfile& each) {
            const int probes[4] = {0, 1, 3, 5};
            for (int i = 0; i < 4; ++i) {
                std::vector<double> values(240, survey.readings[static_cast<size_t>(i)]);
                each.GetProbeResult(probes[i])->SetData(values.data(), 240, CMilliseconds(1000), 0);
            }
            for (const int probe : survey.excluded)
                each.GetProbeResult(probe)->SetProbeFlags(1);
            if (survey.secondLogger.empty())
                return;
            each.m_bMultiLogger = 1;
            CVekfile* second = each.GetOverlay(0);
            second->m_bMultiLogger = 1;
            for (size_t i = 0; i < survey.secondLogger.size(); ++i) {
                std::vector<double> values(240, survey.secondLogger[i]);
                second->GetProbeResult(static_cast<int>(i))->SetData(values.data(), 240, CMilliseconds(1000), 0);
            }
        });
    }
    CAnalysisFurnaceSurveyGrid* Survey() const { return dynamic_cast<CAnalysisFurnaceSurveyGrid*>(Grid()); }
    int TableRows() const { return Grid()->GetRowCount() - kTable + 1; }
    bool Failed(int row, int col) const
    {
        COLORREF colour = 0;
        return Grid()->GetCellBackgroundColor(static_cast<DWORD>(row), static_cast<DWORD>(col), colour) &&
               colour == view.GetViewOptions()->GetFailColour() &&
               Grid()->LookupStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)).GetFont().GetBold();
    }
};

TEST_F(FurnaceSurveyGridTest, ThirteenResultRowsTheCorrectionsHiddenWithoutCorrections)
{
    BuildSurvey({});
    ASSERT_NE(Survey(), nullptr);
    EXPECT_EQ(Grid()->GetColCount(), 6);   // the six temperature probes
    EXPECT_TRUE(Grid()->IsRowHidden(12));
    EXPECT_TRUE(Grid()->IsRowHidden(13));
    EXPECT_FALSE(Grid()->IsRowHidden(2));
    EXPECT_EQ(Text(Grid(), 0, 0), CString("Survey"));
    EXPECT_TRUE(Grid()->IsProbeButton(0, 1));
}

// The maximum-spread row gives the highest maximum less the lowest minimum
// of the probes in the survey, over every logger of a multi-logger set: a
// probe excluded from the survey does not enter it, a second logger's probe
// below the base run's lowest reading widens it.
TEST_F(FurnaceSurveyGridTest, TheMaximumSpreadTakesTheSurveysProbesOfEveryLogger)
{
    // Probe 3 (index 2) reads far below the others until it is excluded.
    const struct
    {
        const char* name;
        std::vector<double> secondLogger;
        double spread;
    } cases[] = {
        {"one logger", {}, 239.0002 - 230.0},
        {"a second logger reading lower", {227.0, 236.0}, 239.0002 - 227.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildSurvey({.secondLogger = c.secondLogger, .excluded = {2}});
        ASSERT_NE(Survey(), nullptr);
        ASSERT_FALSE(Grid()->IsRowHidden(6));
        std::string spread;
        units.FormatTemperatureDifferenceEx(spread, c.spread, true);
        EXPECT_EQ(Text(Grid(), 6, 1), CString(spread.c_str()));
    }
}

// Below the result rows the set point's verdict, in the printed report's
// words: passed, or failed with the rules it broke, in the fail style.
TEST_F(FurnaceSurveyGridTest, TheVerdictNamesTheRulesTheSetPointBroke)
{
    using Results = CFurnaceSurveyAnalysisResults;
    const struct
    {
        const char* name;
        unsigned checks;
        const char* verdict;
    } cases[] = {
        {"nothing checked", 0, "Set point passed"},
        // The window of 10 s is shorter than the half hour the survey asks,
        // both times with their unit.
        {"the survey time", Results::checkDuration, "Set point failed: window "},
        // Probes 4 (239.0002 °C) and 6 (230 °C) are outside 235 ±4 °C.
        {"the limits", Results::checkMinimum | Results::checkMaximum, "Set point failed: a probe out of tolerance"},
    };
    // Times in seconds, as the user's time format says.
    units.SetTimeUnit(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildSurvey({.checks = c.checks});
        ASSERT_NE(Survey(), nullptr);
        constexpr int row = CAnalysisFurnaceSurveyGrid::kVerdictRow;
        EXPECT_FALSE(Grid()->IsRowHidden(row));
        EXPECT_EQ(Text(Grid(), row, 0), CString("Result"));
        const std::string verdict = Text(Grid(), row, 1).GetString();
        EXPECT_EQ(verdict.rfind(c.verdict, 0), 0u) << verdict;
        if (c.checks == Results::checkDuration) {
            EXPECT_NE(verdict.find("window 10.00 s shorter than the minimum survey time 1800.00 s"),
                      std::string::npos)
                << verdict;
        }
        EXPECT_EQ(Failed(row, 1), c.checks != 0);
    }
    // Every rule broken at once: the verdict wraps, its row grown to hold
    // the whole text over the probes' columns.
    BuildSurvey({.checks = Results::checkDuration | Results::checkMinimum | Results::checkMaximum});
    ASSERT_NE(Survey(), nullptr);
    constexpr int row = CAnalysisFurnaceSurveyGrid::kVerdictRow;
    const std::string verdict = Text(Grid(), row, 1).GetString();
    EXPECT_NE(verdict.find("a probe out of tolerance"), std::string::npos) << verdict;
    EXPECT_TRUE(Grid()->LookupStyleRowCol(row, 1).GetWrapText());
    int room = 0;
    for (int c = 1; c <= Grid()->GetColCount(); ++c)
        room += Grid()->GetColWidth(c);
    const int lines = (CalcGridCellTextWidth(Grid(), row, 1, TRUE) + room - 1) / room;
    EXPECT_GT(lines, 1) << verdict;
    EXPECT_GE(Grid()->GetRowHeight(row), lines * Grid()->GetDefaultRowHeight()) << verdict;
}

// The result rows' fail style is a value outside the set point's tolerance,
// the printed tables' rule: the same cells whichever checks are on, and a
// value inside the tolerance never red because a check flagged it.
TEST_F(FurnaceSurveyGridTest, AResultCellFailsExactlyWhenOutsideTheTolerance)
{
    using Results = CFurnaceSurveyAnalysisResults;
    // Rows: 2 minimum, 3 maximum, 4 mean, 7 deviations, 8 the extreme
    // deviation (on the probes holding the highest maximum, #4, and the
    // lowest minimum, the reference sensor in column 3).
    const struct
    {
        int column;
        const char* reading;
        bool outside;
        // Deviations are compared at four decimals: +4.00009 is +4.0001.
        bool deviationOutside;
    } probes[] = {
        {1, "235 °C, on the set point", false, false},
        {2, "239.00009 °C, within 0.0001 of the upper limit", false, true},
        {4, "239.0002 °C, above the upper limit", true, true},
        {6, "230 °C, below the lower limit", true, true},
    };
    for (const unsigned checks : {0u, Results::checkMinimum | Results::checkMaximum | Results::checkAverage |
                                          Results::checkDeviation}) {
        BuildSurvey({.checks = checks});
        ASSERT_NE(Survey(), nullptr);
        for (const auto& probe : probes) {
            SCOPED_TRACE(std::string(probe.reading) + (checks ? ", every check on" : ", no check on"));
            for (int row : {2, 3, 4})
                EXPECT_EQ(Failed(row, probe.column), probe.outside) << "row " << row;
            EXPECT_EQ(Failed(7, probe.column), probe.deviationOutside);
            EXPECT_FALSE(Failed(5, probe.column)) << "the spread has no tolerance";
        }
        EXPECT_TRUE(Failed(8, 4)) << "+4.0002 beside a tolerance of 4";
        EXPECT_TRUE(Failed(8, 3)) << "the reference sensor's lowest minimum, far below";
    }
}

TEST_F(FurnaceSurveyGridTest, TheTableComparesEveryValueWithTheBand)
{
    BuildSurvey({});
    ASSERT_NE(Survey(), nullptr);
    EXPECT_EQ(TableRows(), 11);   // 10 s to 20 s every second
    EXPECT_EQ(Text(Grid(), kTable, 1), CString(units.FormatTemperature(235.0, true).c_str()));
    EXPECT_FALSE(Failed(kTable, 1));
    EXPECT_FALSE(Failed(kTable, 2));   // within 0.0001 above the upper limit passes
    EXPECT_TRUE(Failed(kTable, 4));    // 0.0002 above fails
    EXPECT_TRUE(Failed(kTable, 6));    // below the lower limit
    EXPECT_TRUE(Text(Grid(), kTable, 5).IsEmpty());   // a switched-off probe
    // A white pass colour leaves passing values without a style of their own.
    const CGXStyle* own = Grid()->GetStoredStyle(kTable, 1);
    EXPECT_TRUE(own == nullptr || !own->GetIncludeInterior());
    COLORREF colour = 0;
    view.GetViewOptions()->SetPassColour(RGB(0, 200, 0));
    Item()->RebuildGrid();
    ASSERT_TRUE(Grid()->GetCellBackgroundColor(kTable, 1, colour));
    EXPECT_EQ(colour, RGB(0, 200, 0));
    view.GetViewOptions()->SetPassColour(kResultGridWhite);
}

TEST_F(FurnaceSurveyGridTest, AZeroLengthWindowGivesTwoRows)
{
    BuildSurvey({.start = 10000, .end = 10000});
    EXPECT_EQ(TableRows(), 2);
    EXPECT_EQ(Text(Grid(), kTable + 1, 1), CString(units.FormatTemperature(235.0, true).c_str()));
}

TEST_F(FurnaceSurveyGridTest, ApproachRowsAreMarkedAndFailOnlyAboveTheUpperLimit)
{
    BuildSurvey({.approach = 5000, .approachMode = 1});
    EXPECT_EQ(TableRows(), 16);   // 5 s to 20 s
    for (int k = 0; k < 16; ++k) {
        const int row = kTable + k;
        const bool approachRow = k < 5;
        const CString parameters =
            Grid()->LookupStyleRowCol(static_cast<ROWCOL>(row), 0).GetUserAttribute(GX_UA_MARKER_PARAMETERS);
        CString mode;
        GetListItem(parameters, 3, mode);
        EXPECT_EQ(mode == "1", approachRow) << k;
        EXPECT_EQ(Failed(row, 6), !approachRow) << k;   // 230 °C is only below the band
        EXPECT_TRUE(Failed(row, 4)) << k;               // above the upper limit always fails
    }
}

TEST_F(FurnaceSurveyGridTest, ExcludedProbesNeverFail)
{
    BuildSurvey({});
    run->GetProbeResult(3)->SetProbeFlags(1);
    Item()->RebuildGrid();
    EXPECT_FALSE(Failed(kTable, 4));
    EXPECT_FALSE(Text(Grid(), kTable, 4).IsEmpty());
}

TEST_F(FurnaceSurveyGridTest, BlankRowsAreHiddenWhenAsked)
{
    // Steps of 0.5 s: every other one has no sample.
    BuildSurvey({.hideBlank = 1, .restrict = 1, .interval = 500.0});
    EXPECT_EQ(TableRows(), 11);
    BuildSurvey({.hideBlank = 0, .restrict = 1, .interval = 500.0});
    EXPECT_EQ(TableRows(), 21);
    EXPECT_TRUE(Text(Grid(), kTable + 1, 1).IsEmpty());
    // A restricted interval of 0: the spacer and header rows only.
    BuildSurvey({.restrict = 1, .interval = 0.0});
    EXPECT_EQ(Grid()->GetRowCount(), kTable - 1);
}

TEST_F(FurnaceSurveyGridTest, ALongWindowOverATinyIntervalIsCutWithARowSayingSo)
{
    // Two probes at 1000 and 1001 ms share 1 ms: a two-hour window has
    // 7,200,001 steps; the count is not wrapped and the table is bounded.
    EXPECT_EQ(CAnalysisFurnaceSurveyGrid::CountTableSteps(7200000, 1), 7200001);
    EXPECT_EQ(CAnalysisFurnaceSurveyGrid::CountTableSteps(5000000000000LL, 1), 5000000000001LL);
    EXPECT_EQ(CAnalysisFurnaceSurveyGrid::CountTableSteps(0, 1000), 2);
    EXPECT_EQ(CAnalysisFurnaceSurveyGrid::CountTableSteps(1000, 0), -1);
    BuildSurvey({.start = 0, .end = 200000, .restrict = 1, .interval = 1.0});
    EXPECT_EQ(TableRows(), CAnalysisFurnaceSurveyGrid::kMaxTableRows + 1);
    EXPECT_EQ(Text(Grid(), Grid()->GetRowCount(), 0), CString("The table stops after 100000 rows."));
}

} // namespace analysis_furnace_survey_grid_test
