// Combining run files: the output name's checks, when the correction
// warnings show, and two runs merged, appended or averaged into a run that
// is saved and read back.
#include "kalvix/dialogs/import/run_file_merge.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace run_file_merge_test {
namespace {

TEST(RunFileMerge, OutputNames)
{
    // Supplies string 761, the extension the expected names end in; it has to be in place before
    // the loop makes its first call.
    CScopedStringTable strings({{761, ".vek"}});
    struct Case
    {
        const char* typed;
        unsigned message;
        const char* file;
    };
    for (const Case& c : {Case{"line 3", 0, "line 3.vek"}, Case{"line 3.vek", 0, "line 3.vek"},
                          Case{"   ", 2533, ""}, Case{"", 2533, ""}, Case{"a.b.c", 1182, ""},
                          Case{"a:b", 1182, ""}}) {
        CString file;
        EXPECT_EQ(CheckMergedFileName(CString(c.typed), file), c.message) << c.typed;
        EXPECT_EQ(file.str(), c.file) << c.typed;
    }
}

TEST(RunFileMerge, CorrectionWarningsOnlyWhenMergingMixedRuns)
{
    // A single true among three already counts as mixed; the uniform lists further down are the
    // counterpart.
    const std::vector<bool> mixed{true, false, false};
    EXPECT_TRUE(ShowsCorrectionWarnings(ERunCombination::merge, mixed));
    EXPECT_FALSE(ShowsCorrectionWarnings(ERunCombination::append, mixed));
    EXPECT_FALSE(ShowsCorrectionWarnings(ERunCombination::average, mixed));
    EXPECT_FALSE(ShowsCorrectionWarnings(ERunCombination::merge, {true, true}));
    EXPECT_FALSE(ShowsCorrectionWarnings(ERunCombination::merge, {false, false}));
}

TEST(RunFileMerge, TwoRunsCombinedIntoAFileThatOpens)
{
    // The second run lies 10 above the first at every point: for p 1 and i 5 the values are 26 and
    // 36.
    auto first = MakeSampleRun(2, 60, [](int p, int i) { return 20.0 + i + p; }, false);
    auto second = MakeSampleRun(2, 60, [](int p, int i) { return 30.0 + i + p; }, false);
    first->SetStartDateTime(COleDateTime(2026, 1, 5, 9, 0, 0));
    second->SetStartDateTime(COleDateTime(2026, 1, 5, 9, 0, 0));
    const std::vector<CVekfile*> runs{first.get(), second.get()};
    for (ERunCombination mode : {ERunCombination::merge, ERunCombination::append, ERunCombination::average}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Starts at 99 so that the check for 0 passes only if the call itself has set it.
        unsigned message = 99;
        std::unique_ptr<CVekfile> result = CombineRunFiles(runs, mode, 0, true, message);
        ASSERT_TRUE(result);
        EXPECT_EQ(message, 0u);
        // Merging sets the probes side by side, 2 + 2 = 4, while the other two modes keep the 2
        // that each run has.
        EXPECT_EQ(result->GetProbeCount(true), mode == ERunCombination::merge ? 4 : 2);
        const std::filesystem::path path =
            std::filesystem::path(testing::TempDir()) / ("combined" + std::to_string(static_cast<int>(mode)) + ".vek");
        // Clears a file left by an earlier test run, so the one reopened below was written in this
        // pass.
        std::filesystem::remove(path);
        PrepareCombinedRun(*result, CString(path.string()));
        ASSERT_TRUE(WriteSampleRun(result.get(), path.string().c_str()));
        CVekfile reopened(0);
        CString error;
        ASSERT_EQ(LoadVekfile(&reopened, CString(path.string()), error, 1), 1) << error.str();
        EXPECT_EQ(reopened.GetProbeCount(true), result->GetProbeCount(true));
    }
    // Nothing to combine: the message of each kind.
    unsigned message = 0;
    // The two modes report different numbers, so the second check cannot pass on the value left by
    // the first.
    EXPECT_FALSE(CombineRunFiles({}, ERunCombination::append, 0, true, message));
    EXPECT_EQ(message, 2539u);
    EXPECT_FALSE(CombineRunFiles({}, ERunCombination::average, 0, true, message));
    EXPECT_EQ(message, 2538u);
}

}  // namespace
}  // namespace run_file_merge_test
