// Clock times typed for the oven start, and starts moved into the run.
#include "kalvix/dialogs/profile/oven_start_time.h"

#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/datetime.h"

#include <gtest/gtest.h>

#include <vector>

namespace oven_start_time_test {
namespace {

constexpr long long kHour = 3600000;

// Each expected value is the typed time less the 10:00:00 start, so times before ten must come out
// negative and not wrap to the next day.
TEST(OvenStartTime, ClockTimesBecomeTimesOnTheRun)
{
    // The run started at 10:00:00 on 3 March.
    const COleDateTime start(2026, 3, 3, 10, 0, 0);
    struct Case
    {
        const char* name;
        long long typed;
        long long expected;
    };
    // The 500 ms and 250 ms parts check that fractions of a second survive the calculation in
    // whole seconds, before the start as well as after it.
    const std::vector<Case> cases = {
        {"later the same day", 10 * kHour + 90500, 90500},
        {"the start itself", 10 * kHour, 0},
        {"earlier than the start", 9 * kHour + 30 * 60000 + 250, -30 * 60000 + 250},
        {"midnight", 0, -10 * kHour},
        {"a second before midnight", 24 * kHour - 1000, 14 * kHour - 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OvenStartFromClockTime(start, c.typed).GetMilliseconds(), c.expected);
    }
}

TEST(OvenStartTime, StartsOutsideTheRunAreMovedIntoItOntoItsSampleGrid)
{
    // 60 samples a second apart: data from 0 to 59 s.
    auto run = MakeSampleRun(2, 60, [](int, int i) { return 20.0 + i; }, true);
    struct Case
    {
        long long requested, expected;
    };
    // The outer two requests test the limits of the data. 12400 and 12600 lie on either side of a
    // half step, so a snap that only rounded down would fail on the second of them.
    for (const Case& c : std::vector<Case>{{-5000, 0}, {12400, 12000}, {12600, 13000}, {120000, 59000}}) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(SnapOvenStartIntoRun(*run, CMilliseconds(c.requested)).GetMilliseconds(), c.expected);
    }
    // With no probes there is no range or grid to fit to, so even a negative time must come back
    // as it was.
    CVekfile empty(0);
    EXPECT_EQ(SnapOvenStartIntoRun(empty, CMilliseconds(-5000)).GetMilliseconds(), -5000);
}

} // namespace
} // namespace oven_start_time_test
