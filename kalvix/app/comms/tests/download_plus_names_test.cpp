/*
 * Checks the file names built for downloaded runs: folder, prefix, date and time, an optional
 * letter and the extension. The fixture fills one naming rule with a fixed clock and a set of
 * taken paths in place of the disk, so each expected name can be written out in full. The tests
 * then change the rule or the set and compare the results.
 */
#include "kalvix/app/comms/download_plus_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace download_plus_names_test {
namespace {

// A tm counts years from 1900 and months from 0. The -1 leaves it to mktime to find out whether
// daylight saving applies, so the hour comes out as given.
std::time_t LocalTime(int year, int month, int day, int hour, int minute)
{
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_isdst = -1;
    return std::mktime(&when);
}

class DownloadPlusNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rule.mode = 2;
        rule.prefix = "Line1";
        rule.runFolder = "/runs";
        rule.defaultPrefix = "Run";
        rule.extension = ".vek";
        rule.now = LocalTime(2024, 3, 3, 14, 5);
        // The set is looked up at the time of the call, so a test can fill taken after SetUp.
        rule.exists = [this](const CString& path) { return taken.count(static_cast<const char*>(path)) != 0; };
    }
    std::string Name(const CString& processFile, int suffix, int position)
    {
        return static_cast<const char*>(MakeDownloadPlusFileName(rule, processFile, suffix, position, nullptr));
    }
    SDownloadPlusNameRule rule;
    std::set<std::string> taken;
};

// With suffix 1 the position picks the letter, 0 for a and 1 for b; with suffix 0 a free name gets
// none.
TEST_F(DownloadPlusNames, TwoRunsOfOneCommandGetALetterEach)
{
    EXPECT_EQ(Name("", 1, 0), "/runs/Line1 2024-03-03 14-05a.vek");
    EXPECT_EQ(Name("", 1, 1), "/runs/Line1 2024-03-03 14-05b.vek");
    EXPECT_EQ(Name("", 0, 0), "/runs/Line1 2024-03-03 14-05.vek");
}

TEST_F(DownloadPlusNames, ATakenNameGetsTheNextFreeLetter)
{
    taken = {"/runs/Line1 2024-03-03 14-05.vek", "/runs/Line1 2024-03-03 14-05a.vek"};
    EXPECT_EQ(Name("", 0, 0), "/runs/Line1 2024-03-03 14-05b.vek");
    // With suffix 1 the a is already part of the name, so the search for a free one adds a second
    // letter behind it.
    taken = {"/runs/Line1 2024-03-03 14-05a.vek"};
    EXPECT_EQ(Name("", 1, 0), "/runs/Line1 2024-03-03 14-05aa.vek");
}

TEST_F(DownloadPlusNames, ThePrefixFollowsTheMode)
{
    CString folder;
    rule.runFolder = "/runs/";
    // Mode 0 takes the prefix from the process file's name without folder and extension. With no
    // process file it falls back to the default prefix, not to Line1. The folder's own trailing
    // slash is not doubled.
    rule.mode = 0;
    EXPECT_EQ(std::string(MakeDownloadPlusFileName(rule, "/p/Reflow oven A.pro", 0, 0, &folder)),
              "/runs/Reflow oven A 2024-03-03 14-05.vek");
    EXPECT_EQ(std::string(folder), "/runs/");
    EXPECT_EQ(Name("", 0, 0), "/runs/Run 2024-03-03 14-05.vek");
    // Longer prefixes are cut to 40 characters.
    EXPECT_EQ(std::string(DownloadPlusPrefixOfProcessFile(CString(std::string(50, 'x').c_str()))).size(), 40u);
    rule.mode = 1;
    rule.prefix = "";
    EXPECT_EQ(Name("/p/ignored.pro", 0, 0), "/runs/Run 2024-03-03 14-05.vek");
}

TEST_F(DownloadPlusNames, TheExampleUsesATwoDigitYear)
{
    EXPECT_EQ(std::string(DownloadPlusExampleName("Line1", "Run", rule.now)), "Line1 24-03-03 14-05");
    EXPECT_EQ(std::string(DownloadPlusExampleName("", "Run", rule.now)), "Run 24-03-03 14-05");
}

} // namespace
} // namespace download_plus_names_test
