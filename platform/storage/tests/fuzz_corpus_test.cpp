// Replays the fuzz target's kept inputs: each must be refused cleanly or
// walked whole, and what is read must survive being written again.
#include "platform/storage/fuzz/compound_walk.h"
#include "storage_test_util.h"

#include <gtest/gtest.h>

namespace fuzz_corpus_test {

TEST(CompoundFuzzCorpus, EveryKeptInputIsHandled)
{
    const std::filesystem::path corpus = std::filesystem::path(KALVIX_SOURCE_DIR) / "platform/storage/fuzz/corpus";
    int files = 0, accepted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        const auto bytes = ReadBytes(entry.path().string());
        ++files;
        if (compound_walk::Run(bytes.data(), bytes.size()))
            ++accepted;
    }
    EXPECT_GT(files, 0);
    // The hand-made and the written sample at least are sound files.
    EXPECT_GE(accepted, 2);
}

TEST(CompoundFuzzCorpus, DuplicateNamesInOneStorageAreRefused)
{
    const auto bytes = ReadBytes(std::string(KALVIX_SOURCE_DIR) + "/platform/storage/fuzz/corpus/duplicate-names.cfb");
    CCompoundStorage* root = nullptr;
    EXPECT_EQ(CCompoundStorage::OpenMemory(bytes.data(), bytes.size(), &root), STG_E_DOCFILECORRUPT);
}

}  // namespace fuzz_corpus_test
