/*
 * Checks the rules behind a wizard that characterises an oven, from page order and run alignment
 * to zone settings and names. The tests hand literal values to free functions and share no state.
 * The page order comes as a list of steps, which a helper turns into a map.
 */
#include "kalvix/workflows/char_oven_rules.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Keyed by page, the map also lets a test show by a count of 0 that a page is absent.
std::map<int, std::vector<int>> Successors(const std::vector<SCharWizardStep>& steps)
{
    std::map<int, std::vector<int>> map;
    for (const SCharWizardStep& step : steps)
        map[step.page] = step.next;
    return map;
}

}  // namespace

TEST(CharWizardSequence, StartPageAndPagesFollowTheRunsHeld)
{
    // Three runs: only the fit and the save.
    const auto three = CharWizardSequence(3, 1, 0);
    ASSERT_EQ(three.size(), 2U);
    EXPECT_EQ(three[0].page, kCharPageAlign);
    EXPECT_EQ(three[0].next, std::vector<int>{kCharPageSave});
    EXPECT_EQ(three[1].page, kCharPageSave);
    EXPECT_TRUE(three[1].next.empty());

    // A continued characterisation starts on the another-run question.
    const auto continued = CharWizardSequence(1, 1, 0);
    EXPECT_EQ(continued.front().page, kCharPageAnotherRun);
    EXPECT_EQ(Successors(continued).count(kCharPageNewOrContinue), 0U);

    const auto fresh = CharWizardSequence(0, 0, 0);
    EXPECT_EQ(fresh.front().page, kCharPageNewOrContinue);
    const auto next = Successors(fresh);
    // std::map::at throws for a page that is not in the sequence, so a missing step fails the test
    // instead of passing as an empty list.
    EXPECT_EQ(next.at(kCharPageConnect), std::vector<int>{kCharPageResetLogger});
    EXPECT_EQ(next.at(kCharPageBattery), (std::vector<int>{kCharPageProgram, kCharPageCheckSensors}));
    // No list leads to the profile-zones page.
    for (const auto& [page, successors] : next)
        for (int n : successors)
            EXPECT_NE(n, kCharPageProfileZones) << page;
    for (const SCharWizardStep& step : fresh) {
        if (step.page == kCharPageSelectRecipe || step.page == kCharPagePromptOvenSetup) {
            EXPECT_NE(step.backPage, 0) << step.page;
        }
    }
}

TEST(CharWizardSequence, SkippingLoggerProgrammingGoesFromConnectToDownloadNotice)
{
    const auto next = Successors(CharWizardSequence(0, 0, 1));
    EXPECT_EQ(next.at(kCharPageConnect), std::vector<int>{kCharPageInformDownload});
    for (int page = kCharPageResetLogger; page <= kCharPageInformReset; ++page)
        EXPECT_EQ(next.count(page), 0U) << page;
}

TEST(CharWizardChoices, GraphResultsDownloadAndAnotherRun)
{
    // A valid run gives 2 once the total reaches three: a count of 2 with the run not yet added
    // makes 3. A count of 1 with the run already added stays at 1 and gives 0.
    struct Case {
        int valid, count, added, choice;
    };
    // count is the oven's run count; a run not yet added counts as one more.
    for (const Case& c : {Case{1, 0, 0, 0}, Case{1, 1, 1, 0}, Case{1, 2, 0, 2}, Case{1, 3, 1, 2},
                          Case{0, 1, 0, 1}, Case{0, 2, 0, 1}})
        EXPECT_EQ(CharGraphResultsChoice(c.valid, c.count, c.added), c.choice) << c.valid << c.count << c.added;
    EXPECT_EQ(CharDownloadChoice(1, 0), 0);
    EXPECT_EQ(CharDownloadChoice(0, 0), 1);
    EXPECT_EQ(CharDownloadChoice(0, 2), 2);
    EXPECT_EQ(CharAnotherRunChoice(1, 0), 0);
    EXPECT_EQ(CharAnotherRunChoice(0, 1), 2);
    EXPECT_EQ(CharAnotherRunChoice(0, 0), 1);
}

TEST(CharAlignment, SpinStepsRoundToWholeIntervals)
{
    struct Case {
        long long offset;
        int up, shift;
        long long expected;
    };
    // The offset is first brought to a multiple of 500 and then moved: 1200 becomes 1000 and steps
    // to 1500 or 500, and 1250 also becomes 1000. With shift a step is twenty intervals, 10000.
    for (const Case& c : {Case{1200, 1, 0, 1500}, Case{1200, 0, 0, 500}, Case{1000, 1, 0, 1500},
                          Case{0, 1, 1, 10000}, Case{250, 1, 0, 500}, Case{-1200, 0, 0, -1500},
                          Case{1250, 0, 0, 500}})
        EXPECT_EQ(StepAlignmentOffset(c.offset, 500, c.up, c.shift), c.expected) << c.offset << " " << c.up;
    // The third value less the second is added to the first, here 4000 + 500, and a negative
    // result is held at 0, as with 400 - 1000.
    EXPECT_EQ(AlignedRunStart(4000, 1000, 1500), 4500);
    EXPECT_EQ(AlignedRunStart(400, 1000, 0), 0);
    EXPECT_EQ(AlignedRunStart(4000, 1000, 1000), 4000);
}

TEST(CharZoneSettings, StoredSettingsAreRepairedToTheAllowedRange)
{
    struct Case {
        double stored;
        int highest, fahrenheit;
        double display, written;
        int repaired;
    };
    // The allowed range is 20 to 600 °C. A value outside it becomes 20 for a lowest setting and
    // 600 for a highest, so 650 can turn into either. The display value follows the user's unit
    // while the written one stays in Celsius: 68 and 20.
    for (const Case& c : {Case{0, 0, 0, 20, 20, 1}, Case{0, 0, 1, 68, 20, 1}, Case{650, 0, 0, 20, 20, 1},
                          Case{0, 1, 0, 600, 600, 1}, Case{650, 1, 0, 600, 600, 1}, Case{150, 0, 0, 150, 150, 0},
                          Case{100, 1, 1, 212, 100, 0}, Case{10, 0, 0, 20, 20, 1}}) {
        double display = -1;
        double written = -1;
        EXPECT_EQ(RepairZoneSetting(c.stored, c.highest, c.fahrenheit, &display, &written), c.repaired) << c.stored;
        EXPECT_DOUBLE_EQ(display, c.display) << c.stored;
        EXPECT_DOUBLE_EQ(written, c.written) << c.stored;
    }
}

TEST(CharZoneSettings, PairsTypedOutOfOrderAreMadeOneDegreeApart)
{
    struct Case {
        int column;
        double lo, hi, low, high, newLow, newHigh;
    };
    // The typed value, low in column 3 and high in column 4, stays and the other moves one degree
    // beyond it. At a bound the typed one gives way: a high of 20 would need a low of 19, below
    // the bound, so the pair becomes 20 and 21.
    for (const Case& c : {Case{4, 20, 600, 150, 20, 20, 21}, Case{3, 68, 1112, 1112, 500, 1111, 1112},
                          Case{3, 20, 600, 300, 200, 300, 301}, Case{4, 20, 600, 300, 200, 199, 200},
                          Case{3, 20, 600, 100, 200, 100, 200}}) {
        double low = c.low;
        double high = c.high;
        OrderZoneSettings(c.column, c.lo, c.hi, &low, &high);
        EXPECT_DOUBLE_EQ(low, c.newLow) << c.column << " " << c.low;
        EXPECT_DOUBLE_EQ(high, c.newHigh) << c.column << " " << c.low;
    }
}

TEST(CharOvenName, ProposalAndTypedNames)
{
    EXPECT_EQ(ProposeCharOvenName("Line 3", "characterised"), CString("Line 3(characterised)"));
    EXPECT_EQ(ProposeCharOvenName("", "characterised"), CString("characterised"));
    struct Case {
        const char* typed;
        const char* name;
        int blank, bad;
    };
    // The last extension is cut off; a.b.c still has a dot after that and is bad. A blank name
    // sets its own flag and keeps its spaces.
    for (const Case& c : {Case{"oven.rev2", "oven", 0, 0}, Case{"oven", "oven", 0, 0}, Case{"   ", "   ", 1, 0},
                          Case{"", "", 1, 0}, Case{"a:b", "a:b", 0, 1}, Case{"a.b.c", "a.b", 0, 1}}) {
        int blank = -1;
        int bad = -1;
        EXPECT_EQ(CleanCharOvenName(c.typed, &blank, &bad), CString(c.name)) << c.typed;
        EXPECT_EQ(blank, c.blank) << c.typed;
        EXPECT_EQ(bad, c.bad) << c.typed;
    }
}

TEST(CharSensorReadings, ChannelsBelowTheCountMinusOneAreTaken)
{
    const int channels[3] = {0, 1, 2};
    const double three[3] = {200, 201, 202};
    double out[3] = {9, 9, 9};
    // With three readings channel 2 is not below 3 - 1, so its output is set to 0 and does not
    // keep the 9; with four it is below 3 and gets 202.
    TakeArtefactSensorReadings(three, 3, channels, out);
    EXPECT_DOUBLE_EQ(out[0], 200);
    EXPECT_DOUBLE_EQ(out[1], 201);
    EXPECT_DOUBLE_EQ(out[2], 0);
    const double four[4] = {200, 201, 202, 203};
    TakeArtefactSensorReadings(four, 4, channels, out);
    EXPECT_DOUBLE_EQ(out[2], 202);
}
