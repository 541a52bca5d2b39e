// The logger type families: every predicate checked over every code from -1
// to 30 against the codes that belong to it.
#include "kalvix/logger/logger_types.h"

#include <gtest/gtest.h>
#include <set>

namespace logger_types_test {

// Checks the integer predicates that sort logger codes into families, using one table row per
// predicate. The two helpers build the expected sets as ranges with gaps, and the test loop calls
// each predicate through its function pointer for the codes -1 to 30. A last call with 1000 tells
// families that end from those that go on upwards. A new predicate needs just a new row.
struct LoggerFamily {
    const char* name;
    bool (*test)(int);
    std::set<int> members;  // codes from -1 to 30 that belong
    bool openAbove;         // every code above 30 belongs too
};

// Both ends are included. A first code above the last gives an empty set.
std::set<int> LoggerCodesFromTo(int first, int last)
{
    std::set<int> codes;
    for (int code = first; code <= last; ++code)
        codes.insert(code);
    return codes;
}

// The set is taken by value, so the shared full range can be passed repeatedly without losing
// codes. Removing a code that is not there does nothing.
std::set<int> LoggerCodesExcept(std::set<int> codes, std::initializer_list<int> removed)
{
    for (int code : removed)
        codes.erase(code);
    return codes;
}

TEST(LoggerTypes, EveryFamilyHoldsExactlyItsCodes)
{
    // Holds -1 too, so a family defined by exclusion must accept that code: "not old CM" holds -1,
    // 10, 13 and 15 to 30.
    const std::set<int> all = LoggerCodesFromTo(-1, 30);
    const LoggerFamily families[] = {
        {"Vek21", IsVek21LoggerType, LoggerCodesExcept(LoggerCodesFromTo(10, 26), {11, 12, 13, 14}), false},
        {"Vek21 new series", IsVek21NewSeriesType, LoggerCodesExcept(LoggerCodesFromTo(16, 26), {21}), false},
        {"Vek21 except 21", IsVek21TypeExcept21, LoggerCodesExcept(LoggerCodesFromTo(10, 26), {11, 12, 13, 14, 21}),
         false},
        {"TV", IsTVLoggerType, {23, 26}, false},
        {"multi-trigger", IsMultiTriggerLoggerType, {15, 16, 23, 26}, false},
        {"run directory", HasRunDirectory, {23, 24, 26}, false},
        {"Bluetooth", IsBluetoothLoggerType, {23, 24, 25, 26}, false},
        {"telemetry", IsTelemetryLoggerType, {10, 15, 16, 22, 23, 25, 26}, false},
        {"transducers", HasTransducerInterfaces, {19, 23, 24, 26}, false},
        {"VT5", IsVT5LoggerType, {25}, false},
        {"half degree", IsHalfDegreeResolutionType, LoggerCodesExcept(LoggerCodesFromTo(0, 12), {10}), false},
        {"above 22", IsLoggerTypeAbove22, LoggerCodesFromTo(23, 30), true},
        {"10, 19, 23-26", IsLoggerType10Or19Or23To26, {10, 19, 23, 24, 25, 26}, false},
        {"19, 24", IsLoggerType19Or24, {19, 24}, false},
        {"7, 23-26", IsLoggerType7Or23To26, {7, 23, 24, 25, 26}, false},
        {"7, 16-26 except 21", IsLoggerType7Or16To26Except21,
         [] {
             // The helpers can only remove codes, so the lone 7 is inserted by hand.
             auto codes = LoggerCodesExcept(LoggerCodesFromTo(16, 26), {21});
             codes.insert(7);
             return codes;
         }(),
         false},
        {"10, 15, 21, 23-26", IsLoggerType10Or15Or21Or23To26, {10, 15, 21, 23, 24, 25, 26}, false},
        {"not old CM", IsNotOldCmLoggerType,
         LoggerCodesExcept(all, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 14}), true},
        {"not 23, 25, 26", IsNotLoggerType23Or25Or26, LoggerCodesExcept(all, {23, 25, 26}), true},
        {"23, 25, 26", IsLoggerType23Or25Or26, {23, 25, 26}, false},
    };
    for (const LoggerFamily& family : families) {
        // Walks the full range, not just the members, so a code wrongly accepted fails as well as
        // one wrongly refused.
        for (int code : all)
            EXPECT_EQ(family.test(code), family.members.count(code) == 1) << family.name << " code " << code;
        EXPECT_EQ(family.test(1000), family.openAbove) << family.name << " code 1000";
    }
}

}  // namespace logger_types_test
