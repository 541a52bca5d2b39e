// Combining run files: two runs merged, appended or averaged into a run
// that is saved and read back, and the message when nothing came of it.
// (The merge wizard's tests hold the output name's checks and the warnings.)
#include "kalvix/dialogs/runfile/run_file_combination.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace run_file_combination_test {
namespace {

TEST(RunFileCombination, TwoRunsCombinedIntoAFileThatOpens)
{
    auto first = MakeSampleRun(2, 60, [](int p, int i) { return 20.0 + i + p; }, false);
    auto second = MakeSampleRun(2, 60, [](int p, int i) { return 30.0 + i + p; }, false);
    first->SetStartDateTime(COleDateTime(2026, 1, 5, 9, 0, 0));
    second->SetStartDateTime(COleDateTime(2026, 1, 5, 9, 0, 0));
    const std::vector<CVekfile*> runs{first.get(), second.get()};
    for (int mode : {kRunFilesMerged, kRunFilesAppended, kRunFilesAveraged}) {
        SCOPED_TRACE(mode);
        unsigned message = 99;
        std::unique_ptr<CVekfile> result = CombineRunFiles(runs, mode, 0, true, message);
        ASSERT_TRUE(result);
        EXPECT_EQ(message, 0u);
        EXPECT_EQ(result->GetProbeCount(true), mode == kRunFilesMerged ? 4 : 2);
        const std::filesystem::path path =
            std::filesystem::path(testing::TempDir()) / ("combined" + std::to_string(mode) + ".vek");
        std::filesystem::remove(path);
        result->SetFilename(CString(path.string()));
        ASSERT_TRUE(WriteSampleRun(result.get(), path.string().c_str()));
        CVekfile reopened(0);
        CString error;
        ASSERT_EQ(LoadVekfile(&reopened, CString(path.string()), error, 1), 1) << error.str();
        EXPECT_EQ(reopened.GetProbeCount(true), result->GetProbeCount(true));
    }
    // Nothing to combine: the message of each kind.
    unsigned message = 0;
    EXPECT_FALSE(CombineRunFiles({}, kRunFilesAppended, 0, true, message));
    EXPECT_EQ(message, 2539u);
    EXPECT_FALSE(CombineRunFiles({}, kRunFilesAveraged, 0, true, message));
    EXPECT_EQ(message, 2538u);
}

}  // namespace
}  // namespace run_file_combination_test
