// The wizards' numbered message line: the arguments each message takes and
// their order, the logger's number and colour, and nothing at all without
// options; the offset list's pictures and the probe colour from the options.
#include "kalvix/wizard/ui/logger_step_message.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/displays/numbered_static_text.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>
#include <gtest/gtest.h>

namespace logger_step_message_test {

const CStringTable::Texts kStepTexts = {
    {1963, "Put %s on %s (%s)"},
    {1970, "Logger %d of %s: %s"},
    {1971, "Reading %d: %s"},
    {1972, "Reading %d"},
    {1973, "Connect %s"},
    {1974, "Ready 100%% %s"},
    {1975, "Too many: %s %s %d"},
};

TEST(LoggerStepMessage, ArgumentsByWhatIsGiven)
{
    CGlobalOptions options(kFamilyOven);
    const CScopedProgramOptions useOptions(&options);
    const CScopedStringTable texts(kStepTexts);
    struct Case {
        UINT id;
        int argument;
        const char *text1, *text2, *text3;
        const char* expected;
    };
    const Case cases[] = {
        {1963, 0, "A", "B", "C", "Put B on C (A)"},       // 1963 takes text 1 last
        {1970, 7, "A", "B", "C", "Logger A of B: C"},     // three texts win over the argument
        {1971, 7, "oven", nullptr, nullptr, "Reading 7: oven"},
        {1972, 7, nullptr, nullptr, nullptr, "Reading 7"},
        {1973, 0, "the logger", "unused", nullptr, "Connect the logger"},
        {1974, 0, nullptr, nullptr, nullptr, "Ready 100%% %s"},  // no arguments: the text as it stands
        {1975, 0, "a", nullptr, nullptr, "Too many: a  "},  // conversions without an argument stay empty
        {1971, 0, "9", nullptr, nullptr, "Reading 9: "},   // a text where a number is asked goes in as text
    };
    for (const Case& c : cases) {
        CString message, number;
        COLORREF colour = 1;
        ASSERT_TRUE(FormatLoggerStepMessage(3, c.id, c.argument, c.text1, c.text2, c.text3, message, number, colour))
            << c.id;
        EXPECT_EQ(message, CString(c.expected)) << c.id;
        EXPECT_EQ(number, CString("3"));
        EXPECT_EQ(colour, options.GetLoggerColors()->GetLoggerColour(2));
    }
}

TEST(LoggerStepMessage, ShownInTheNumberedControl)
{
    kalvix::ui::test::App();
    CNumberedStaticText control;
    control.SetItemCount(3);

    {
        // Without options nothing is composed and the control keeps its state.
        const CScopedProgramOptions noOptions(nullptr);
        CString message, number;
        COLORREF colour = 5;
        EXPECT_FALSE(FormatLoggerStepMessage(1, 1963, 0, "A", "B", "C", message, number, colour));
        EXPECT_EQ(colour, 5u);
        SLoggerStepMessage step;
        step.control = &control;
        step.messageId = 1973;
        ShowLoggerStepMessage(step);
        EXPECT_EQ(control.GetItemCount(), 3);
        EXPECT_EQ(control.GetText(), CString());
    }

    CGlobalOptions options(kFamilyOven);
    const CScopedProgramOptions useOptions(&options);
    const CScopedStringTable texts(kStepTexts);
    SLoggerStepMessage step;
    step.control = &control;
    step.loggerNumber = 2;
    step.messageId = 1963;
    step.background = RGB(10, 20, 30);
    step.text1 = "first";
    step.text2 = "second";
    step.text3 = "third";
    ShowLoggerStepMessage(step);
    EXPECT_EQ(control.GetItemCount(), 1);
    EXPECT_EQ(control.GetText(), CString("Put second on third (first)"));
    EXPECT_EQ(control.GetItemText(1), CString("2"));
    const COLORREF loggerColour = options.GetLoggerColors()->GetLoggerColour(1);
    EXPECT_EQ(control.GetItemColour(1), loggerColour);
    EXPECT_EQ(control.GetBackgroundColour(), RGB(10, 20, 30));

    control.resize(300, 24);
    const QImage shot = control.grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(10, 20, 30));
    EXPECT_EQ(shot.pixelColor(4 + 3, 12),
              QColor(GetRValue(loggerColour), GetGValue(loggerColour), GetBValue(loggerColour)));
}

TEST(LoggerStepMessage, ProbeColoursComeFromTheProgramOptions)
{
    EXPECT_EQ(GetProbeColourByIndex(2), 0u);
    CGlobalOptions options(kFamilyOven);
    const CScopedProgramOptions useOptions(&options);
    EXPECT_EQ(GetProbeColourByIndex(2), options.GetProbeColors()->GetProbeColour(2, -1));
}

}  // namespace logger_step_message_test
