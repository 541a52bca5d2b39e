// Multi-logger runs: each logger's probes numbered after the previous
// logger's, and logger texts compared without leading zeros or the number
// word.
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/tests/vekfile_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vekfile_multi_logger_test {

using namespace vekfile_test;

namespace {

std::vector<int> Numbers(const CVekfile& run)
{
    std::vector<int> numbers;
    for (int i = 0; i < run.GetProbeCount(); ++i)
        numbers.push_back(run.GetProbeResult(i)->GetProbeNumber());
    return numbers;
}

CVekfile* Member(std::initializer_list<int> numbers, int channels)
{
    CVekfile* run = MakeRunWithProbes(numbers);
    run->m_bMultiLogger = 1;
    run->m_nOrdinaryChannels = channels;
    return run;
}

}  // namespace

TEST(MultiLoggerRun, ProbesNumberedFromOne)
{
    std::unique_ptr<CVekfile> run(MakeRunWithProbes({4, 7, 9}));
    EXPECT_EQ(run->NumberProbesFromOne(), 3);
    EXPECT_EQ(Numbers(*run), (std::vector<int>{1, 2, 3}));
    CVekfile empty(0);
    EXPECT_EQ(empty.NumberProbesFromOne(), 0);
}

TEST(MultiLoggerRun, EachLoggerFollowsThePreviousOne)
{
    std::unique_ptr<CVekfile> base(MakeRunWithProbes({3, 4, 5}));
    base->m_bMultiLogger = 1;
    base->m_nOrdinaryChannels = 3;
    CVekfile* second = Member({1, 2}, 2);
    CVekfile* other = MakeRunWithProbes({1, 2});   // not a member: left alone
    CVekfile* third = Member({1, 2, 3, 4}, 4);
    base->AddOverlay(second);
    base->AddOverlay(other);
    base->AddOverlay(third);
    CVekfile::OffsetAllProbeNumbers(base.get(), false);
    EXPECT_EQ(Numbers(*base), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(base->m_bOffsetProbeNumbers, 1);
    EXPECT_EQ(Numbers(*second), (std::vector<int>{4, 5}));
    EXPECT_EQ(Numbers(*third), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(Numbers(*other), (std::vector<int>{1, 2}));

    // Again: nothing moves.
    CVekfile::OffsetAllProbeNumbers(base.get(), false);
    EXPECT_EQ(Numbers(*third), (std::vector<int>{6, 7, 8, 9}));
}

TEST(MultiLoggerRun, LoggerTextsComparedWithoutZerosOrTheNumberWord)
{
    const std::string word = LoadStringText(33065);
    struct Case {
        std::string text;
        std::string normalised;
    };
    const Case cases[] = {
        {"00123", "123"},
        {word + "123", "123"},
        {"0" + word + "45", "45"},
        {"", ""},
        {"000", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseLoggerText(CString(c.text.c_str())), c.normalised) << c.text;
}

}  // namespace vekfile_multi_logger_test
