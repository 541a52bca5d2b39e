// The process's memory policy: after it, large blocks come from the heap's
// stretch advised for transparent huge pages, and giving freed memory back
// keeps that stretch.
#include "kalvix/foundation/memory_policy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace memory_policy_test {

namespace {

bool HugePagesOffered()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(setting, text);
    return !text.empty() && text.find("[never]") == std::string::npos;
}

// The flags of the mapping that holds the address ("" when none does).
std::string MappingFlags(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        unsigned long long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx ", &from, &to) == 2 && line.find(' ') > line.find('-'))
            inside = at >= from && at < to;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line + " ";
    }
    return "";
}

// The policy as the program applies it, first thing at start: large blocks
// then lie on huge pages, and still after freed memory is given back. False,
// with the mappings' flags said, when one does not.
bool LargeBlocksLieOnHugePages()
{
    if (KeepFreedMemory() != 1) {
        std::fprintf(stderr, "the policy was refused\n");
        return false;
    }
    constexpr std::size_t kBlock = 16u << 20;
    bool onHugePages = true;
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            GiveBackFreedMemory();
        auto* block = static_cast<char*>(std::malloc(kBlock));
        if (block == nullptr)
            return false;
        std::memset(block, round + 1, kBlock);
        const std::string flags = MappingFlags(block + kBlock / 2);
        if (flags.find(" hg ") == std::string::npos) {
            std::fprintf(stderr, "block %d: %s\n", round + 1, flags.c_str());
            onHugePages = false;
        }
        onHugePages = onHugePages && block[kBlock - 1] == round + 1;
        std::free(block);
    }
    return onHugePages;
}

} // namespace

TEST(MemoryPolicy, LargeBlocksLieOnHugePagesBeforeAndAfterGivingMemoryBack)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers keep their own heap";
#endif
    if (!HugePagesOffered())
        GTEST_SKIP() << "the system offers no transparent huge pages";
    // In a fresh process of this program, as at the program's start: the
    // heap the earlier tests left (large blocks freed in it) is not the one
    // the policy meets.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(LargeBlocksLieOnHugePages() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

} // namespace memory_policy_test
