/*
 * Checks the in-memory side of a trend: parameter sets with their results, probe flags, the
 * selected item, the file list, the folder search and copying. The tests build their trends by
 * hand and calculate nothing, so they need no run files; the search test alone writes to disk, in
 * a temporary folder it removes again. They pin down what lookups outside the range give, which
 * callers rely on in place of errors.
 */
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/trend_analysis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace trend_analysis_test {

// Index rules of the parameter sets: with one set any index answers with it, and from two sets on
// the index has to be in range.
TEST(TrendAnalysis, ASingleSetAnswersForEveryIndexAndLookupsOutsideGiveNothing)
{
    CTrendAnalysis analysis;
    // The item count is set before there is a set, and sets added later still get two results
    // each, as the lookups of set 1 below show.
    analysis.SetItemCount(2);
    EXPECT_EQ(analysis.GetParameters(0), nullptr);
    analysis.AddParameterSet();
    CTrendAnalysisParameters* only = analysis.GetParameters(0);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(analysis.GetParameters(5), only);
    // Even a negative index gives the single set.
    EXPECT_EQ(analysis.GetParameters(-1), only);
    analysis.AddParameterSet();
    EXPECT_NE(analysis.GetParameters(1), only);
    EXPECT_EQ(analysis.GetParameters(2), nullptr);
    EXPECT_NE(analysis.GetResult(1, 1), nullptr);
    // Two items mean result indices 0 and 1, so 2 is already outside.
    EXPECT_EQ(analysis.GetResult(1, 2), nullptr);
    EXPECT_EQ(analysis.GetResult(2, 0), nullptr);
    // A trend without runs answers 0 for an offset, which looks the same as the offset of a first
    // run.
    EXPECT_EQ(analysis.GetRunOffset(0), 0u);
}

TEST(TrendAnalysis, LimitsAndResultFlags)
{
    CTrendAnalysisParameters parameters;
    // One row and four columns; the limit calls take the column first and then the row.
    parameters.SetLimitDimensions(1, 4);
    parameters.SetLimit(3, 0, 250);
    EXPECT_EQ(parameters.GetLimit(3, 0), 250);
    EXPECT_EQ(parameters.GetLimit(4, 0), 0) << "outside";
    EXPECT_EQ(parameters.GetLimit(0, 1), 0) << "outside";

    CTrendAnalysisResult result;
    struct Case { int flags; int hasValues; int shown; };
    // Shown needs both bits: flag 2 alone gives 0 for IsShown, as there are no values to show, and
    // flag 3 gives 1.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 0, 0}, Case{3, 1, 1}}) {
        result.SetFlags(c.flags);
        EXPECT_EQ(result.HasValues(), c.hasValues) << c.flags;
        EXPECT_EQ(result.IsShown(), c.shown) << c.flags;
    }
}

// A probe is switched on or off for the whole trend, so the change must be seen in both sets.
TEST(TrendAnalysis, IncludingAProbeReachesEverySetAndTheCountsFollow)
{
    CTrendAnalysis trend;
    trend.AddParameterSet();
    trend.AddParameterSet();
    trend.SetItemCount(3);
    EXPECT_EQ(trend.GetProbeCount(), 3);
    // Probe 0 present and included, probe 1 present only, probe 2 absent.
    for (int set = 0; set < 2; ++set) {
        trend.GetResult(set, 0)->SetFlags(CTrendAnalysisResult::kHasValues | CTrendAnalysisResult::kShown);
        trend.GetResult(set, 1)->SetFlags(CTrendAnalysisResult::kHasValues);
        trend.GetResult(set, 2)->SetFlags(0);
    }
    EXPECT_EQ(trend.GetPresentProbeCount(false), 2);
    EXPECT_EQ(trend.GetPresentProbeCount(true), 1);
    // The two changes swap the states of probes 0 and 1, which tests switching on and switching
    // off together.
    trend.SetProbeIncluded(1, true);
    trend.SetProbeIncluded(0, false);
    for (int set = 0; set < 2; ++set) {
        EXPECT_FALSE(trend.GetResult(set, 0)->IsIncluded());
        // Excluding a probe clears only its shown state; it still counts as present and can be
        // included again.
        EXPECT_TRUE(trend.GetResult(set, 0)->HasValues());
        EXPECT_TRUE(trend.GetResult(set, 1)->IsIncluded());
    }
    // Including an absent probe does not make it present.
    trend.SetProbeIncluded(2, true);
    EXPECT_FALSE(trend.GetResult(0, 2)->IsIncluded());
    EXPECT_NE(trend.GetOverallResult(1), nullptr);
    // There is one overall result for each set, so with two sets index 2 is outside.
    EXPECT_EQ(trend.GetOverallResult(2), nullptr);
    // A result that was never calculated must not claim statistics or indices.
    const CTrendAnalysisResult fresh;
    EXPECT_FALSE(fresh.HasStatistics());
    EXPECT_FALSE(fresh.HasIndices());
}

// The selected index starts at 0 and is moved only when it lies inside the list both before and
// after the change.
TEST(TrendAnalysis, TheSelectionMovesOnlyFromASelectionInsideTheList)
{
    CTrendAnalysis analysis;
    analysis.SetItemCount(1);
    analysis.SetSelectedParameters(3);   // no sets: the selection is outside, so 0
    EXPECT_EQ(analysis.GetSelectedParameters(), 0);
    analysis.AddParameterSet();
    analysis.AddParameterSet();
    analysis.AddParameterSet();
    EXPECT_EQ(analysis.GetParametersCount(), 3);
    analysis.SetSelectedParameters(2);
    EXPECT_EQ(analysis.GetSelectedParameters(), 2);
    analysis.SetSelectedParameters(1);
    EXPECT_EQ(analysis.GetSelectedParameters(), 1);
}

// Table test of the mask matcher.
TEST(SimpleTrendAnalysis, MasksMatchWildcardsWithoutCase)
{
    struct Row
    {
        const char* name;
        const char* mask;
        bool fits;
    };
    // An empty mask fits any name, and ? stands for exactly one character, so run12.vek fails
    // run?.vek. The pair abcabd and abcabc with *ab*d needs a matcher that tries a later place for
    // the star when the first one leads nowhere.
    const Row rows[] = {
        {"run1.vek", "*.vek", true},   {"RUN1.VEK", "*.vek", true},   {"run1.vek.bak", "*.vek", false},
        {"run1.vek", "run?.vek", true}, {"run12.vek", "run?.vek", false}, {"a.vek", "", true},
        {"abcabd", "*ab*d", true},      {"abcabc", "*ab*d", false},     {"", "*", true},
        {"line 2 run.vek", "line*run*", true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TrendFileNameFitsMask(row.name, row.mask), row.fits) << row.name << " / " << row.mask;
}

// The list refuses an empty path and one it already holds, and it does not let its last file go.
TEST(SimpleTrendAnalysis, TheFileListKeepsOneOfEachAndAtLeastOne)
{
    CSimpleTrendAnalysis trend;
    EXPECT_TRUE(trend.AddFile("/a/r1.vek"));
    EXPECT_FALSE(trend.AddFile("/a/r1.vek"));
    EXPECT_FALSE(trend.AddFile(""));
    // One file is left, so the query and the removal both refuse.
    EXPECT_FALSE(trend.CanRemoveFile());
    EXPECT_FALSE(trend.RemoveFile(0));
    EXPECT_TRUE(trend.AddFile("/a/r2.vek"));
    // With two files the valid indices are 0 and 1; a refused removal must leave the list as it
    // was.
    EXPECT_FALSE(trend.RemoveFile(2));
    EXPECT_FALSE(trend.RemoveFile(-1));
    EXPECT_TRUE(trend.RemoveFile(0));
    EXPECT_EQ(trend.GetFileCount(), 1);
    EXPECT_EQ(trend.GetFileName(0), CString("/a/r2.vek"));
    // Past the end the name is empty, so callers can ask without checking the count.
    EXPECT_TRUE(trend.GetFileName(1).IsEmpty());
}

// The search returns paths that fit the mask and are not yet in the list, sorted by name.
TEST(SimpleTrendAnalysis, TheSearchFindsNewFittingFilesInNameOrder)
{
    // The process id keeps test processes that run at the same time out of each other's folders.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kalvix-trend-search-" + std::to_string(getpid()));
    // Cleared first, because a run that was broken off may have left files under the same process
    // id.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sub");
    // Written out of name order, with one file of another extension and one in a sub-folder, so
    // that sorting, mask and depth are each put to the test.
    for (const char* name : {"b.vek", "a.vek", "c.txt", "sub/d.vek"})
        std::ofstream(dir / name) << "x";
    std::filesystem::create_directories(dir / "folder.vek");   // a folder never fits
    const std::string a = (dir / "a.vek").string();

    CSimpleTrendAnalysis trend;
    EXPECT_TRUE(trend.RunFileSearch().empty());   // no search set
    trend.AddFile(a.c_str());
    // The mask is in capitals while the files are in small letters; the third argument leaves the
    // sub-folders out.
    trend.SetFileSearch(dir.string().c_str(), "*.VEK", false, true);
    EXPECT_FALSE(trend.IsSearchDone());
    std::vector<CString> found = trend.RunFileSearch();
    ASSERT_EQ(found.size(), 1u);   // a.vek is listed already
    EXPECT_EQ(found[0], CString((dir / "b.vek").string().c_str()));
    EXPECT_TRUE(trend.IsSearchDone());

    // The same folder again, now with sub-folders. Neither find was added to the trend, so b.vek
    // turns up a second time.
    trend.SetFileSearch(dir.string().c_str(), "*.vek", true, true);
    found = trend.RunFileSearch();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], CString((dir / "b.vek").string().c_str()));
    EXPECT_EQ(found[1], CString((dir / "sub" / "d.vek").string().c_str()));

    // A folder that does not exist gives an empty result and no exception.
    trend.SetFileSearch((dir / "missing").string().c_str(), "*", true, true);
    EXPECT_TRUE(trend.RunFileSearch().empty());
    std::filesystem::remove_all(dir);
}

// The settings get values unlike those of a new trend, so that a member left out of the copy
// shows.
TEST(SimpleTrendAnalysis, ACopyTakesTheFilesAndSettings)
{
    CSimpleTrendAnalysis trend;
    trend.SetName("Line 1");
    trend.SetTrendType(2);
    trend.SetExtrapolate(1);
    trend.SetPendingPath("/a/new.vek");
    trend.SetFilePath("/a/line.spc");
    trend.SetModifiedFlag(1);
    trend.AddFile("/a/r1.vek");
    trend.SetFileSearch("/a", "*.vek", true, true);
    trend.SetFixedFileList(true);
    CSimpleTrendAnalysis copy;
    // The target has a file of its own, to prove that copying replaces the list and does not add
    // to it.
    copy.AddFile("/b/other.vek");
    copy.CopyFrom(trend);
    EXPECT_EQ(copy.GetName(), CString("Line 1"));
    EXPECT_EQ(copy.GetTrendType(), 2);
    EXPECT_EQ(copy.GetExtrapolate(), 1);
    EXPECT_EQ(copy.GetPendingPath(), CString("/a/new.vek"));
    EXPECT_EQ(copy.GetFilePath(), CString("/a/line.spc"));
    EXPECT_EQ(copy.GetModifiedFlag(), 1);
    ASSERT_EQ(copy.GetFileCount(), 1);
    EXPECT_EQ(copy.GetFileName(0), CString("/a/r1.vek"));
    EXPECT_TRUE(copy.HasFileSearch());
    EXPECT_TRUE(copy.IsAutomaticSearch());
    EXPECT_TRUE(copy.HasFixedFileList());
    // The copy goes its own way.
    copy.AddFile("/a/r2.vek");
    // Adding to the copy leaves the source with one file, so the two do not share a list.
    EXPECT_EQ(trend.GetFileCount(), 1);
}

} // namespace trend_analysis_test
