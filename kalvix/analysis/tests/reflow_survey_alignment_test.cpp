// The search for the best place of a reflow survey's baseline, with a
// document stand-in that grades the survey by where the baseline lies.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/reflow_survey_alignment.h"
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace reflow_survey_alignment_test {

using namespace results_run;

// Grades the survey's cells (one status each) from the baseline's start.
class FakeSurveyDocument : public IReflowSurveyDocument
{
public:
    std::function<std::vector<int>(long long start)> grade;
    std::vector<long long> visited;   // baseline starts the survey was calculated at
    int fullRecalculations = 0;
    std::vector<int> hints;

    void RecalculateVekfile(CVekfile* run, bool, bool, int, bool restrictToType, int analysisType, bool, bool,
                            bool) override
    {
        if (!restrictToType || analysisType == 99) {
            ++fullRecalculations;
            return;
        }
        const long long start = run->GetOverlay(0)->GetFirstStartTime().GetMilliseconds();
        visited.push_back(start);
        Grade(run, start);
    }
    void UpdateAllViews(int hint) override { hints.push_back(hint); }

    void Grade(CVekfile* run, long long start)
    {
        CResultsSet* set = run->FindResultsSet(0, 0, CReflowMarquonAnalysis::kType);
        auto* results = dynamic_cast<CReflowMarquonAnalysisResults*>(
            set->FindAnalysis(CReflowMarquonAnalysis::kType, 0)->GetResults());
        const std::vector<int> statuses = grade(start);
        results->ResetTable(1, static_cast<int>(statuses.size()));
        for (std::size_t i = 0; i < statuses.size(); ++i)
            results->GetEntry(0, static_cast<int>(i))->SetToleranceStatus(statuses[i]);
    }
};

// A survey run (type 7) over a baseline overlay (type 6), both sampled every
// step, the baseline starting at 10 s, graded once as the document would.
struct SurveyRun {
    TestRun test;
    CVekfile* baseline = new CVekfile(0);
    FakeSurveyDocument document;

    explicit SurveyRun(long long step, std::function<std::vector<int>(long long)> grade)
    {
        test->SetRunType(7);
        test.Add(Trace(1, std::vector<double>(30, 100.0), step));
        baseline->AddProbeResult(Trace(1, std::vector<double>(30, 100.0), step));
        baseline->SetRunType(6);
        test->AddOverlay(baseline);
        baseline->SetOvenStartOffset(CMilliseconds(10000), false, false, false);
        CResultsSet set;
        CReflowMarquonAnalysis survey;
        set.AddAnalysis(&survey);
        test->AddResultsSet(set);
        test->GetResultsSet(0)->SetVekfile(test.get());
        document.grade = std::move(grade);
        document.Grade(test.get(), 10000);
    }
    void Search(bool updateViews = true, bool recalculateAll = true)
    {
        CalculateAdjustedReflowMarquonAlignment(test.get(), &document, false, false, updateViews, recalculateAll);
    }
    long long Start() const { return baseline->GetFirstStartTime().GetMilliseconds(); }
};

TEST(ReflowSurveyAlignment, VisitsTwentyPositionsAroundTheStartAndKeepsItWhenNoneIsBetter)
{
    SurveyRun survey(2000, [](long long) { return std::vector<int>{0, 2}; });
    survey.Search();
    std::vector<long long> expected;
    for (int k = 1; k <= 10; ++k) {
        expected.push_back(10000 + 2000LL * k);
        expected.push_back(10000 - 2000LL * k);
    }
    EXPECT_EQ(survey.document.visited, expected);   // B + 2 s, B - 2 s, ... B - 20 s
    EXPECT_EQ(survey.Start(), 10000);
    EXPECT_EQ(survey.document.fullRecalculations, 1);
    EXPECT_EQ(survey.document.hints.size(), 42u);   // hints 1 then 0, after every trial and at the end
    EXPECT_EQ(survey.document.hints[0], 1);
    EXPECT_EQ(survey.document.hints[1], 0);
}

TEST(ReflowSurveyAlignment, TheStepIsTheIntervalInEffectAtTimeZero)
{
    // The logger samples every 2 s from time zero and every 0.5 s after a
    // minute: the search steps by 2 s.
    SurveyRun survey(2000, [](long long) { return std::vector<int>{0, 2}; });
    const std::vector<double> fast(20, 100.0);
    survey.test->GetProbeResult(0)->AppendSegment(fast.data(), CMilliseconds(500), CMilliseconds(60000),
                                                  static_cast<int>(fast.size()));
    survey.Search(false, false);
    ASSERT_EQ(survey.document.visited.size(), 20u);
    EXPECT_EQ(survey.document.visited[0], 12000);
    EXPECT_EQ(survey.document.visited[19], -10000);
    EXPECT_EQ(survey.Start(), 10000);
}

TEST(ReflowSurveyAlignment, StopsAtTheFirstPositionThatPasses)
{
    SurveyRun survey(2000, [](long long start) {
        return start == 14000 ? std::vector<int>{2, 2} : std::vector<int>{1, 2};
    });
    survey.Search(false, false);
    EXPECT_EQ(survey.document.visited, (std::vector<long long>{12000, 8000, 14000}));
    EXPECT_EQ(survey.Start(), 14000);
    EXPECT_TRUE(survey.document.hints.empty());
    EXPECT_EQ(survey.document.fullRecalculations, 0);
}

TEST(ReflowSurveyAlignment, ABetterStatusThenFewerCellsInItWin)
{
    // Status 0 everywhere: the fewest red cells win, the earlier of equals
    // stays; a warning anywhere beats every red position.
    const std::map<long long, std::vector<int>> grades = {
        {10000, {0, 0, 0}}, {11000, {0, 0, 2}}, {9000, {0, 2, 2}}, {12000, {0, 2, 2}}, {8000, {1, 1, 2}},
        {13000, {1, 2, 2}},
    };
    SurveyRun survey(1000, [&grades](long long start) {
        const auto it = grades.find(start);
        return it == grades.end() ? std::vector<int>{0, 0, 0, 0} : it->second;
    });
    survey.Search();
    EXPECT_EQ(survey.Start(), 13000);

    SurveyRun reds(1000, [&grades](long long start) {
        const auto it = grades.find(start);
        return it == grades.end() || it->second[0] != 0 ? std::vector<int>{0, 0, 0, 0} : it->second;
    });
    reds.Search();
    EXPECT_EQ(reds.Start(), 9000);   // one red cell, found before 12000
}

TEST(ReflowSurveyAlignment, APlaceWithNoCellInTheBestStatusNeverWins)
{
    // A second survey analysis of the set keeps one red cell, so the set
    // stays at status 0 even where the first analysis has no red cell.
    SurveyRun survey(1000, [](long long start) {
        if (start == 11000)
            return std::vector<int>{2, 2};
        return start == 12000 ? std::vector<int>{0, 2} : std::vector<int>{0, 0};
    });
    CReflowMarquonAnalysis second;
    second.SetInstance(1);
    CResultsSet* set = survey.test->GetResultsSet(0);
    set->AddAnalysis(&second);
    set->SetVekfile(survey.test.get());
    auto* stuck = dynamic_cast<CReflowMarquonAnalysisResults*>(set->FindAnalysis(CReflowMarquonAnalysis::kType, 1)
                                                                  ->GetResults());
    stuck->ResetTable(1, 1);
    stuck->GetEntry(0, 0)->SetToleranceStatus(0);
    survey.document.Grade(survey.test.get(), 10000);
    survey.Search();
    EXPECT_EQ(survey.document.visited.size(), 20u);
    EXPECT_EQ(survey.Start(), 12000);   // one red cell beats two; none (11 s) does not count
}

TEST(ReflowSurveyAlignment, LeavesRunsAloneThatNeedNoSearch)
{
    SurveyRun passed(1000, [](long long) { return std::vector<int>{2, 2}; });
    passed.Search();
    EXPECT_TRUE(passed.document.visited.empty());
    EXPECT_EQ(passed.Start(), 10000);

    SurveyRun baselineRun(1000, [](long long) { return std::vector<int>{0}; });
    baselineRun.test->SetRunType(6);
    baselineRun.Search();
    EXPECT_TRUE(baselineRun.document.visited.empty());

    // A step of 0 tries the same place twenty times and ends there.
    SurveyRun still(1000, [](long long) { return std::vector<int>{0}; });
    still.test->GetProbeResult(0)->RemoveAllSegments();
    still.baseline->GetProbeResult(0)->RemoveAllSegments();
    still.Search();
    EXPECT_EQ(still.document.visited, std::vector<long long>(20, 10000));
    EXPECT_EQ(still.Start(), 10000);
}

}  // namespace reflow_survey_alignment_test
