// The advanced telemetry settings: the module's group of frequencies
// stepped through or typed, the interleave range, the red wanted text and
// the question whether the receiver should follow the logger's channel.
#include "kalvix/comms/ui/advanced_telemetry_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/options/global_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace advanced_telemetry_dlg_test {
namespace {

// Gives each test its texts, units and options, and a handler that records every message box,
// refusals as well as the follow question, and returns the current answer.
class AdvancedTelemetryFixture : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }

    CScopedStringTable texts{{{33154, "MHz"}, {5463, "Receivers on %1 MHz"}, {914, "No receiver channel"},
                              {5465, "Follow?"}, {39877, "from %1 to %2"}}};
    kalvix::testing::ScopedStringLoader loader;
    std::vector<std::string> questions;
    // No unless a test sets it. The handler reads it when a box opens, so a test can change it
    // between dialogs.
    int answer = IDNO;
    kalvix::ui::CScopedMessageBoxHandler box{[this](const kalvix::ui::SMessageBoxRequest& request) {
        questions.push_back(request.text);
        return answer;
    }};
    CUnitsFormatter units;
    CGlobalOptions options;
};

TEST_F(AdvancedTelemetryFixture, TheGroupIsSteppedAndTypedAndOkSetsTheChannel)
{
    CRax21 module;
    // Channel 17 is index 7 of its group of ten. The expected frequencies lie 0.075 MHz apart from
    // 434.065 at index 0, so index 7 is 434.065 + 0.525 = 434.590.
    module.m_nChannel = 17;
    module.m_nSecondChannel = 17;
    module.m_nInterleaveCount = 2;
    CAdvancedTelemetryDlg dialog(nullptr, &module, &units, &options);
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.GetDlgItemText(CAdvancedTelemetryDlg::kFrequencyEdit), CString("434.590"));
    EXPECT_EQ(dialog.GetDlgItemText(CAdvancedTelemetryDlg::kInterleaveEdit), CString("2"));
    EXPECT_EQ(dialog.GetDlgItemText(CAdvancedTelemetryDlg::kWantedText), CString("Receivers on 434.590 MHz"));
    // Index 7 goes to 8 and to 9, and the third step already meets the end, so 434.740 is index 9.
    // The further step below leaves it there too.
    for (int i = 0; i < 3; ++i)
        dialog.Step(1);
    EXPECT_EQ(dialog.GetDlgItemText(CAdvancedTelemetryDlg::kFrequencyEdit), CString("434.740"));
    dialog.Step(1);
    EXPECT_EQ(dialog.GetIndex(), 9) << "no step past the last";

    // Leaving the box turns the typed text into an index: 434.29 is 434.065 + 3 * 0.075, so index
    // 3, which OK writes as channel 13. The missing last zero does not matter.
    dialog.SetDlgItemText(CAdvancedTelemetryDlg::kFrequencyEdit, CString("434.29"));
    dialog.OnFrequencyEditLeft();
    EXPECT_EQ(dialog.GetIndex(), 3);
    dialog.SetDlgItemText(CAdvancedTelemetryDlg::kInterleaveEdit, CString("3"));
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(module.m_nChannel, 13);
    EXPECT_EQ(module.m_nInterleaveCount, 3);
    // The question comes because the new channel 13 differs from the second channel, 17.
    EXPECT_EQ(questions, std::vector<std::string>{"Follow?"}) << "the receivers are on 17";
    EXPECT_EQ(module.m_nMode, 0) << "answered No";
}

// A frequency the group does not have is refused on OK, typed straight
// in or left: nothing is written, and leaving the box shows the one chosen.
TEST_F(AdvancedTelemetryFixture, AFrequencyOutsideTheGroupIsRefusedAndNothingWritten)
{
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left first" : "straight to OK");
        questions.clear();
        CRax21 module;
        // Both channels are 17, so the follow question has no cause to come up and a recorded box
        // is about the frequency.
        module.m_nChannel = 17;
        module.m_nSecondChannel = 17;
        CAdvancedTelemetryDlg dialog(nullptr, &module, &units, &options);
        dialog.EnsureInitialised();
        // The text starts like a number but is not one as a whole; it has to be refused, not read
        // as 434.5.
        dialog.SetDlgItemText(CAdvancedTelemetryDlg::kFrequencyEdit, CString("434.5x"));
        if (leave) {
            // Leaving restores the text of index 7, so the OK after it finds a valid frequency and
            // succeeds with the channel unchanged.
            dialog.OnFrequencyEditLeft();
            EXPECT_EQ(dialog.GetIndex(), 7) << "the one chosen stays";
            EXPECT_EQ(dialog.GetDlgItemText(CAdvancedTelemetryDlg::kFrequencyEdit), CString("434.590"));
            dialog.OnOK();
            EXPECT_EQ(dialog.GetEndCode(), IDOK);
            EXPECT_EQ(module.m_nChannel, 17);
            continue;
        }
        // Here the bad text is still in the box when OK runs. The dialog does not end with IDOK,
        // and its message names the range of the group, from index 0 to index 9.
        dialog.OnOK();
        EXPECT_NE(dialog.GetEndCode(), IDOK);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].find("from 434.065 to 434.740"), std::string::npos) << questions[0];
        EXPECT_EQ(module.m_nChannel, 17);
    }
}

TEST_F(AdvancedTelemetryFixture, AnInterleaveCountOutOfRangeKeepsTheDialogOpen)
{
    // The upper limit comes from the options. The 5 typed below is one above it, so OK is refused
    // and the module keeps its count of 1.
    options.SetMaxNumberOfInterleaves(4);
    CRax21 module;
    module.m_nChannel = 5;
    CAdvancedTelemetryDlg dialog(nullptr, &module, &units, &options);
    dialog.EnsureInitialised();
    dialog.SetDlgItemText(CAdvancedTelemetryDlg::kInterleaveEdit, CString("5"));
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), 0);
    EXPECT_EQ(module.m_nInterleaveCount, 1);
    // A single box also shows that the refusal is not followed by the question about the channel.
    EXPECT_EQ(questions.size(), 1u) << "the range message";
}

TEST_F(AdvancedTelemetryFixture, TheFollowFlagComesFromTheAnswerOrIsCleared)
{
    // Each case answers Yes, so a flag of 0 comes from the question not being asked and not from a
    // No. With the module on channel 5, a wanted channel of 4 asks, and Yes gives 2; a wanted 5, a
    // wanted 255 or a mode that is already 2 asks nothing and ends at 0.
    const struct {
        unsigned char mode;
        unsigned char wanted;
        int answer;
        bool asked;
        unsigned char flag;
    } cases[] = {
        {1, 4, IDYES, true, 2},    // another channel of the group, Yes
        {1, 5, IDYES, false, 0},   // the same channel: nothing asked, cleared
        {2, 4, IDYES, false, 0},   // asked once already: not again
        {1, 255, IDYES, false, 0}, // the receivers' channel unknown
    };
    for (const auto& c : cases) {
        // Emptied for each case, since the handler appends and the check below looks at whether
        // anything was asked.
        questions.clear();
        answer = c.answer;
        CRax21 module;
        module.m_nChannel = 5;
        module.m_nSecondChannel = c.wanted;
        module.m_nMode = c.mode;
        CAdvancedTelemetryDlg dialog(nullptr, &module, &units, &options);
        dialog.EnsureInitialised();
        // Channels 4 and 5 share the group 0 to 9, and 255 names no channel, so none of the cases
        // is red.
        EXPECT_FALSE(dialog.IsWantedTextRed()) << "one group";
        dialog.OnOK();
        EXPECT_EQ(!questions.empty(), c.asked) << int(c.mode) << "/" << int(c.wanted);
        EXPECT_EQ(module.m_nMode, c.flag) << int(c.mode) << "/" << int(c.wanted);
    }
}

TEST_F(AdvancedTelemetryFixture, TheWantedTextIsRedOnlyForAnotherGroupWithAnotherPlan)
{
    // The first and last cases expect the same text, so the colour depends on the module's own
    // channel as well: 5 against 23 goes from the first group of ten to the third, while 23
    // against 23 stays in one. A wanted 255 gives the text for no channel, and no red.
    const struct {
        unsigned char current, wanted;
        bool red;
        const char* text;
    } cases[] = {
        {5, 23, true, "Receivers on 429.425 MHz"},
        {5, 255, false, "No receiver channel"},
        {23, 23, false, "Receivers on 429.425 MHz"},
    };
    for (const auto& c : cases) {
        CRax21 module;
        module.m_nChannel = c.current;
        module.m_nSecondChannel = c.wanted;
        CAdvancedTelemetryDlg dialog(nullptr, &module, &units, &options);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.IsWantedTextRed(), c.red) << int(c.current) << "/" << int(c.wanted);
        EXPECT_EQ(dialog.GetDlgItemText(CAdvancedTelemetryDlg::kWantedText), CString(c.text));
    }
}

} // namespace
} // namespace advanced_telemetry_dlg_test
