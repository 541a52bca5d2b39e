/*
 * Pins the string search and padding helpers, and how CErrorCode packs a facility and a code into
 * one 32-bit value. The helpers are checked by tables of independent rows. The error code test is
 * one sequence on one object, where a step depends on the facility and code set before it.
 */
#include "kalvix/foundation/error_code.h"
#include "kalvix/foundation/string_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace string_helpers_test {

namespace {

TEST(StringHelpers, FindTextFromCharIndex)
{
    // A start at or past the end finds nothing, and a negative one searches from the beginning.
    // The result counts from the start of the text, not from the start index: "abc" from 1 is
    // found at 3.
    struct {
        const char* text;
        const char* find;
        int start;
        int expected;
    } const cases[] = {
        {"abcabc", "c", 3, 5}, {"abcabc", "c", 0, 2}, {"abcabc", "x", 0, -1},
        {"", "a", 0, -1},      {"abcabc", "abc", 1, 3}, {"abcabc", "c", 6, -1},
        {"abcabc", "c", 99, -1}, {"abcabc", "a", -4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindTextFromCharIndex(CString(c.text), c.find, c.start), c.expected)
            << c.text << " / " << c.find << " from " << c.start;
    EXPECT_EQ(FindTextFromCharIndex(CString("abc"), nullptr, 0), -1);
}

TEST(StringHelpers, MakeCharStringAndPadString)
{
    EXPECT_EQ(MakeCharString('-', 3), "---");
    EXPECT_EQ(MakeCharString('-', 0), "");
    EXPECT_EQ(MakeCharString('-', -2), "");

    // Mode 0 pads in front, 2 behind, and 1 on both sides with the odd space behind: width 5
    // leaves three spaces for "ab", one before and two after. Text wider than the field is not
    // cut.
    struct {
        const char* text;
        int width;
        int mode;
        const char* expected;
    } const cases[] = {
        {"ab", 5, 0, "   ab"}, {"ab", 5, 2, "ab   "}, {"ab", 5, 1, " ab  "},
        {"ab", 6, 1, "  ab  "}, {"ab", 2, 0, "ab"},     {"abcd", 2, 1, "abcd"},
        {"", 1, 1, " "},
    };
    for (const auto& c : cases) {
        CString s(c.text);
        PadString(s, c.width, c.mode);
        EXPECT_EQ(s, c.expected) << c.text << " " << c.width << " " << c.mode;
    }
}

TEST(ErrorCode, ComposesWithFacility)
{
    CErrorCode code;
    EXPECT_EQ(code.GetCode(), 0);
    EXPECT_EQ(code.GetFacility(), 0u);
    code.SetFacility(kFacilityStructuredStorage);
    code.SetCode(5);
    // The error bit 0x80000000, the facility 0x701 shifted left by 16 and the code 5 together.
    EXPECT_EQ(static_cast<DWORD>(code.GetCode()), 0x87010005u);
    code.SetCode(-2);  // already composed elsewhere: kept as given
    EXPECT_EQ(code.GetCode(), -2);
    code.SetCode(static_cast<LONG>(0x87420003u));
    EXPECT_EQ(static_cast<DWORD>(code.GetCode()), 0x87420003u);
    code.Clear();
    EXPECT_EQ(code.GetCode(), 0);
    // Clear resets the code but keeps the facility, so codes set later are composed with it again.
    EXPECT_EQ(code.GetFacility(), 0x701u);
    // Zero means no error and stays 0; it gets neither error bit nor facility.
    code.SetCode(0);
    EXPECT_EQ(code.GetCode(), 0);

    CErrorCode copy;
    code.SetCode(0x12);
    copy = code;
    EXPECT_EQ(copy.GetFacility(), 0x701u);
    EXPECT_EQ(static_cast<DWORD>(copy.GetCode()), 0x87010012u);

    // The facility is masked to 15 bits; bit 31 always marks the error.
    CErrorCode wide;
    wide.SetFacility(0x8751);
    wide.SetCode(1);
    EXPECT_EQ(static_cast<DWORD>(wide.GetCode()), 0x87510001u);
}

} // namespace

}  // namespace string_helpers_test
