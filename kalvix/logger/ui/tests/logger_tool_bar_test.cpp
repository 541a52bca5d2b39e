// The logger tool bar: its buttons and height by the loggers of the run,
// what a left and a right click show, the drop-down menu's values and
// greyed commands, and the option a hidden bar switches off.
#include "kalvix/logger/ui/logger_tool_bar.h"

#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QToolBar>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace logger_tool_bar_test {

namespace {

class LoggerToolBarTest : public ::testing::Test
{
protected:
    LoggerToolBarTest() { services.options = &options; }

    static CVekfile* Logger(CVekfile* run, const char* name)
    {
        run->m_bMultiLogger = 1;
        run->SetLoggerName(name);
        return run;
    }
    static std::unique_ptr<CVekfile> Run(int probes = 2)
    {
        return MakeSampleRun(probes, 5, [](int p, int i) { return 20.0 + p + i; }, false);
    }
    // A base run of logger A, an overlay that is no logger of the set, then
    // loggers B and C: the set's buttons are 0 (A), 1 (B) and 2 (C).
    void MakeThreeLoggers()
    {
        run = Run();
        Logger(run.get(), "A");
        run->AddOverlay(Run().release());
        run->AddOverlay(Logger(Run().release(), "B"));
        run->AddOverlay(Logger(Run().release(), "C"));
        bar.SetRun(run.get());
        bar.RebuildButtons();
    }
    std::vector<bool> Shown() const
    {
        return {run->IsBaseRunShown(), run->IsOverlayVisible(bar.GetItemRunIndex(1)) != 0,
                run->IsOverlayVisible(bar.GetItemRunIndex(2)) != 0};
    }
    std::vector<bool> Latched() const
    {
        std::vector<bool> latched;
        for (int i = 0; i < bar.GetItemCount(); ++i)
            latched.push_back(bar.GetItemButton(i)->GetState() == CEnhancedButton::StateLatched);
        return latched;
    }

    struct SToolBarApp
    {
        SToolBarApp() { kalvix::ui::test::App(); }
    } app;
    CGlobalOptions options;
    CFakeAppServices services;
    std::unique_ptr<CVekfile> run;
    CLoggerToolBar bar;
    int changes = 0;
};

}  // namespace

TEST_F(LoggerToolBarTest, ASingleLoggerRunGivesTheDisabledPlaceholder)
{
    run = Run();
    bar.SetRun(run.get());
    bar.RebuildButtons();
    EXPECT_EQ(bar.GetItemCount(), 0);
    EXPECT_TRUE(bar.HasPlaceholder());
    EXPECT_EQ(bar.GetBarHeight(), 16);
    EXPECT_EQ(bar.height(), 16);
    EXPECT_EQ(bar.width(), 178);
}

TEST_F(LoggerToolBarTest, ThreeLoggersGiveThreeButtonsAndHeight117)
{
    MakeThreeLoggers();
    ASSERT_EQ(bar.GetItemCount(), 3);
    EXPECT_FALSE(bar.HasPlaceholder());
    EXPECT_EQ(bar.GetBarHeight(), 117);
    EXPECT_EQ(bar.GetItemRunIndex(0), -1);
    EXPECT_EQ(run->GetOverlay(bar.GetItemRunIndex(1))->GetLoggerName(), CString("B"));
    EXPECT_EQ(run->GetOverlay(bar.GetItemRunIndex(2))->GetLoggerName(), CString("C"));
    EXPECT_EQ(bar.GetItemButton(1)->GetCaption(), CString("B"));
    EXPECT_EQ(bar.GetItemButton(0)->width(), 170);
    EXPECT_EQ(bar.GetItemButton(0)->height(), 36);
    // The menu commands carry the overlay index + 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar.GetItemButton(i)->m_nBadgeNumber, bar.GetItemRunIndex(i) + 2);
    EXPECT_EQ(bar.GetItemButton(0)->m_nDropDownMenuId, static_cast<UINT>(CLoggerToolBar::IDR_LOGGER_MENU));
    // Without separate logger tabs the data collection cannot be stopped.
    const auto& disabled = bar.GetItemButton(0)->GetDisabledMenuCommands();
    EXPECT_NE(std::find(disabled.begin(), disabled.end(), ID_ENHBUTTON_STOP_DATA_COLLECTION), disabled.end());
    EXPECT_EQ(std::find(disabled.begin(), disabled.end(), ID_ENHBUTTON_DISCARD_DATA), disabled.end());
}

TEST_F(LoggerToolBarTest, TheOnlyShownLoggerStaysShown)
{
    MakeThreeLoggers();
    bar.SetChangeCallback([this](int code, CLoggerToolBar* from) {
        EXPECT_EQ(code, 1);
        EXPECT_EQ(from, &bar);
        return ++changes;
    });
    bar.ClickItem(1);
    bar.ClickItem(2);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(changes, 2);
    bar.ClickItem(0);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Latched(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(changes, 2);
    bar.ClickItem(2);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
}

TEST_F(LoggerToolBarTest, HidingIsRefusedWhenTheOtherShownRunsHaveNoEnabledProbe)
{
    MakeThreeLoggers();
    bar.ClickItem(1);  // B hidden: A and C shown
    // Every run that would stay shown (C and the plain overlay) has all
    // its probes switched off.
    for (int i = 0; i < run->GetOverlayCount(); ++i) {
        CVekfile* other = run->GetOverlay(i);
        if (other->GetLoggerName() != CString("B"))
            for (int p = 0; p < other->GetProbeCount(true, false, true); ++p)
                other->SetProbeEnabled(p, 0);
    }
    bar.ClickItem(0);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Latched(), (std::vector<bool>{false, true, false}));
}

TEST_F(LoggerToolBarTest, ARightClickShowsTheLoggerAloneThenAllAgain)
{
    MakeThreeLoggers();
    struct Case
    {
        int item;
        std::vector<bool> shown;
    };
    // The overlay without a button sits between A and B: every latch must
    // still follow its own logger.
    const Case cases[] = {
        {2, {false, false, true}}, {2, {true, true, true}}, {1, {false, true, false}},
        {1, {true, true, true}},   {0, {true, false, false}}, {0, {true, true, true}},
    };
    for (const Case& c : cases) {
        bar.OnRightClick(bar.GetItemButton(c.item));
        EXPECT_EQ(Shown(), c.shown) << c.item;
        EXPECT_EQ(Latched(), (std::vector<bool>{!c.shown[0], !c.shown[1], !c.shown[2]})) << c.item;
    }
    // The overlay that is no logger of the set is left alone.
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (!run->GetOverlay(i)->IsMultiLoggerRun()) {
            EXPECT_NE(run->IsOverlayVisible(i), 0);
        }
}

TEST_F(LoggerToolBarTest, HidingTheBarSwitchesTheOptionOffOnlyForAMultiLoggerRun)
{
    options.SetShowLoggerToolBar(1);
    run = Run();
    bar.SetRun(run.get());
    bar.DelayShow(false);
    EXPECT_EQ(options.GetShowLoggerToolBar(), 1);
    MakeThreeLoggers();
    bar.DelayShow(false);
    EXPECT_EQ(options.GetShowLoggerToolBar(), 0);
}

}  // namespace logger_tool_bar_test

namespace logger_tool_bar_test {

// With separate logger tabs only a logger whose collection was stopped has
// its stop command greyed; every click first runs the document's hook.
TEST_F(LoggerToolBarTest, AStoppedLoggersStopCommandIsGreyedAndClicksCloseTheEditTools)
{
    run = Run();
    Logger(run.get(), "A");
    run->AddOverlay(Logger(Run().release(), "B"));
    run->SetSeparateLoggerTabs(1, true);
    run->GetOverlay(0)->SetLoggerNumber(12);
    int closed = 0;
    bar.SetBeforeClick([&] { ++closed; });
    bar.SetCollectionStoppedQuery([](const CVekfile* logger) { return logger->GetLoggerNumber() == 12; });
    bar.SetRun(run.get());
    bar.RebuildButtons();
    ASSERT_EQ(bar.GetItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto& disabled = bar.GetItemButton(i)->GetDisabledMenuCommands();
        const bool stopGreyed =
            std::find(disabled.begin(), disabled.end(), ID_ENHBUTTON_STOP_DATA_COLLECTION) != disabled.end();
        EXPECT_EQ(stopGreyed, i == 1) << i;
    }
    bar.ClickItem(1);
    bar.OnRightClick(bar.GetItemButton(0));
    EXPECT_EQ(closed, 2);
}

// While a live session hears several loggers, they are the bar's loggers
// before they become one recorded set: a logger nothing named goes by its
// number (still once the run is saved and opened again), stopping is
// offered while it is live and not stopped, and discarding while the set
// holds more than one logger.
TEST_F(LoggerToolBarTest, ALiveSessionsLoggersHaveButtonsBeforeTheyBecomeARecordedSet)
{
    CScopedStringTable texts{{{134, "Logger #%s"}}};
    run = Run();
    run->SetLoggerName("Oven logger");
    run->SetLoggerNumber(11);
    run->SetLiveGroupMember(1);
    run->SetRealTime(1, false);
    run->AddOverlay(Run().release());   // a run laid over for comparison
    for (const WORD id : {WORD{22}, WORD{33}}) {
        CVekfile* member = Run().release();
        member->SetLoggerNumber(id);
        member->SetLiveGroupMember(1);
        member->SetRealTime(1, false);
        run->AddOverlay(member);
    }
    bar.SetCollectionStoppedQuery([](const CVekfile* logger) { return logger->GetLoggerNumber() == 33; });
    bar.SetRun(run.get());
    bar.RebuildButtons();
    const auto greyed = [this](int item, UINT command) {
        const auto& disabled = bar.GetItemButton(item)->GetDisabledMenuCommands();
        return std::find(disabled.begin(), disabled.end(), command) != disabled.end();
    };
    ASSERT_EQ(bar.GetItemCount(), 3);
    EXPECT_EQ(bar.GetBarHeight(), 117);
    const struct
    {
        const char* caption;
        int value;
        bool stopGreyed;
    } expected[] = {{"Oven logger", 1, false}, {"Logger #22", 3, false}, {"Logger #33", 4, true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::string(bar.GetItemButton(i)->GetCaption().GetString()), expected[i].caption);
        EXPECT_EQ(bar.GetItemButton(i)->m_nBadgeNumber, expected[i].value);
        EXPECT_EQ(greyed(i, ID_ENHBUTTON_STOP_DATA_COLLECTION), expected[i].stopGreyed);
        EXPECT_FALSE(greyed(i, ID_ENHBUTTON_DISCARD_DATA));
    }
    // Shown alone and all again, the comparison run left as it was.
    run->SetOverlayVisible(0, 0);
    bar.OnRightClick(bar.GetItemButton(1));
    EXPECT_EQ(Latched(), (std::vector<bool>{true, false, true}));
    bar.OnRightClick(bar.GetItemButton(1));
    EXPECT_EQ(Latched(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(run->IsOverlayVisible(0), 0);

    // Once the session is over nothing collects: stopping is greyed
    // (loggers not on tabs of their own); one logger left cannot go.
    run->SetRealTime(0, true);
    run->RemoveLoggerRun(2);
    run->RemoveLoggerRun(1);
    bar.RebuildButtons();
    ASSERT_EQ(bar.GetItemCount(), 1);
    EXPECT_TRUE(greyed(0, ID_ENHBUTTON_STOP_DATA_COLLECTION));
    EXPECT_TRUE(greyed(0, ID_ENHBUTTON_DISCARD_DATA));

    // Saved and opened again, the session's run is a recorded set: its
    // loggers that nothing named still go by their numbers.
    std::unique_ptr<CVekfile> reopened = Run();
    reopened->SetLoggerNumber(22);
    reopened->m_bMultiLogger = 1;
    CVekfile* second = Run().release();
    second->SetLoggerNumber(33);
    second->m_bMultiLogger = 1;
    reopened->AddOverlay(second);
    bar.SetRun(reopened.get());
    run = std::move(reopened);
    bar.RebuildButtons();
    ASSERT_EQ(bar.GetItemCount(), 2);
    EXPECT_EQ(std::string(bar.GetItemButton(0)->GetCaption().GetString()), "Logger #22");
    EXPECT_EQ(std::string(bar.GetItemButton(1)->GetCaption().GetString()), "Logger #33");
}

// Every logger of a set goes by one rule: its label (the serial number its
// text holds between two dashes, after the numbering word, or else its whole
// text); one that nothing named goes by its number in the same wording as
// a logger named by its serial number.
TEST_F(LoggerToolBarTest, EveryLoggerIsCaptionedByItsLabel)
{
    CScopedStringTable texts{{{134, "Logger #%s"}, {33065, "S/N "}}};
    const struct
    {
        const char* text;
        WORD number;
        const char* caption;
    } cases[] = {
        {"Logger #123456", 1, "Logger #123456"},  // named by the reset from its serial number
        {"", 5678, "Logger #5678"},               // heard by the receiver, never named
        {"MV-4321-07", 2, "S/N 4321"},            // a text with the serial between dashes
        {"Oven logger", 3, "Oven logger"},
    };
    run = Run();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CVekfile* logger = i == 0 ? run.get() : Run().release();
        logger->SetLoggerName(cases[i].text);
        logger->SetLoggerNumber(cases[i].number);
        logger->SetLiveGroupMember(1);
        logger->SetRealTime(1, false);
        if (i > 0)
            run->AddOverlay(logger);
    }
    bar.SetRun(run.get());
    bar.RebuildButtons();
    ASSERT_EQ(bar.GetItemCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < bar.GetItemCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::string(bar.GetItemButton(i)->GetTooltipText().GetString()), cases[i].caption);
    }
}

// Floating, the buttons start 3 pixels in, docked 9; a change of state
// makes them again.
TEST_F(LoggerToolBarTest, TheButtonsSitFurtherInOnADockedBar)
{
    QMainWindow window;
    auto* holder = new QToolBar(&window);
    window.addToolBar(holder);
    auto* docked = new CLoggerToolBar(holder);
    holder->addWidget(docked);
    MakeThreeLoggers();
    docked->SetRun(run.get());
    docked->RebuildButtons();
    ASSERT_FALSE(holder->isFloating());
    ASSERT_EQ(docked->GetItemCount(), 3);
    EXPECT_EQ(docked->GetItemButton(0)->parentWidget()->x(), CLoggerToolBar::kDockedLeft);
    EXPECT_EQ(bar.GetItemButton(0)->parentWidget()->x(), CLoggerToolBar::kFloatingLeft) << "a bar on its own floats";
    CEnhancedButton* before = docked->GetItemButton(0);
    docked->OnUpdateCmdUI();
    EXPECT_EQ(docked->GetItemButton(0), before) << "no change: the buttons stay";
}

}  // namespace logger_tool_bar_test

namespace logger_tool_bar_test {

// Each logger's button carries its logger type's picture, the placeholder
// the bar's own.
TEST_F(LoggerToolBarTest, TheButtonsShowTheirLoggerTypesPictures)
{
    std::vector<unsigned> asked;
    constexpr UINT kDropDownArrow = 24245;  // every drop-down button's own
    const auto recordAsked = [&asked](UINT id, QImage& image) {
        if (id != kDropDownArrow)
            asked.push_back(id);
        image = QImage(16, 16, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return true;
    };
    kalvix::ui::CScopedBitmapSource pictures(recordAsked);
    run = Run();
    bar.SetRun(run.get());
    bar.RebuildButtons();
    EXPECT_EQ(asked, std::vector<unsigned>{3187});
    MakeThreeLoggers();
    run->SetLoggerType(16);
    run->GetOverlay(bar.GetItemRunIndex(1))->SetLoggerType(22);
    run->GetOverlay(bar.GetItemRunIndex(2))->SetLoggerType(5);
    asked.clear();
    // Pictures are looked up once while their source stands: a fresh one
    // shows what the rebuilt buttons ask for.
    kalvix::ui::CScopedBitmapSource again(recordAsked);
    bar.RebuildButtons();
    EXPECT_EQ(asked, (std::vector<unsigned>{3317, 3319, 3318}));
    EXPECT_NE(bar.GetItemButton(0)->GetBitmap(), nullptr);
    EXPECT_EQ(GetLoggerBitmapId(26), 4641u);
    EXPECT_EQ(GetLoggerBitmapId(10), 3316u);
}

}  // namespace logger_tool_bar_test

namespace logger_tool_bar_test {

// A logger's button, whatever the logger's colour (the first is white, the
// second a pale yellow), shows its name black on white in the label box
// beside the logger's picture (drawn when the language pack has none), its
// number in a badge of its colour; a name longer than the box is cut with
// an ellipsis, the whole name left in the tip.
TEST_F(LoggerToolBarTest, EachLoggersNameIsReadableInItsButton)
{
    const std::string longName = "Line 3 reflow oven, top side, second shift";
    run = Run();
    Logger(run.get(), "Logger #1234");
    run->AddOverlay(Logger(Run().release(), longName.c_str()));
    bar.SetRun(run.get());
    bar.RebuildButtons();
    ASSERT_EQ(bar.GetItemCount(), 2);
    const CLoggerColors* colours = options.GetLoggerColors();
    ASSERT_NE(colours, nullptr);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        CEnhancedButton* button = bar.GetItemButton(i);
        EXPECT_EQ(button->m_bBadgeStyle, 1);
        EXPECT_EQ(button->m_clrBadge, colours->GetLoggerColour(i));
        ASSERT_NE(button->GetBitmap(), nullptr);
        const QImage face = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(face.width(), CLoggerToolBar::kButtonWidth);
        // Right of the picture and left of the drop-down part: white with
        // dark letters on it.
        const int pictureRight = 22 + 5 + button->GetBitmap()->Width();
        int white = 0;
        int dark = 0;
        for (int x = pictureRight + 1; x < CLoggerToolBar::kButtonWidth - 21; ++x)
            for (int y = 8; y < face.height() - 8; ++y) {
                const QColor c = face.pixelColor(x, y);
                white += c == Qt::white ? 1 : 0;
                dark += c.lightness() < 100 ? 1 : 0;
            }
        EXPECT_GT(white, 100);
        EXPECT_GT(dark, 20);
    }
    EXPECT_EQ(bar.GetItemButton(0)->GetCaption(), CString("Logger #1234"));
    const std::string cut = bar.GetItemButton(1)->GetCaption().GetString();
    EXPECT_LT(cut.size(), longName.size());
    EXPECT_EQ(cut.compare(0, 4, longName, 0, 4), 0) << cut;
    EXPECT_EQ(std::string(bar.GetItemButton(1)->GetTooltipText().GetString()), longName);
    EXPECT_EQ(bar.GetItemButton(1)->toolTip().toStdString(), longName);
}

}  // namespace logger_tool_bar_test
