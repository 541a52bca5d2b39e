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

} // namespace

TEST(MemoryPolicy, LargeBlocksLieOnHugePagesBeforeAndAfterGivingMemoryBack)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers keep their own heap";
#endif
    if (!HugePagesOffered())
        GTEST_SKIP() << "the system offers no transparent huge pages";
    ASSERT_EQ(KeepFreedMemory(), 1);
    constexpr std::size_t kBlock = 16u << 20;
    auto* first = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(first, nullptr);
    std::memset(first, 1, kBlock);
    EXPECT_NE(MappingFlags(first + kBlock / 2).find(" hg "), std::string::npos) << MappingFlags(first);
    std::free(first);

    GiveBackFreedMemory();
    auto* second = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(second, nullptr);
    std::memset(second, 2, kBlock);
    EXPECT_NE(MappingFlags(second + kBlock / 2).find(" hg "), std::string::npos) << MappingFlags(second);
    EXPECT_EQ(second[kBlock - 1], 2);
    std::free(second);
}

} // namespace memory_policy_test
