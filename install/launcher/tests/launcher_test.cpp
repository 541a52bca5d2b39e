// The language launcher: its buttons from Setup.ini, the exit codes of a
// choice, the test-mode gesture and the display check.
#include "install/launcher/launcher.h"

#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace launcher_test {

// The fixture gives each test its own temporary folder with a Setup.ini, so the launcher reads
// nothing from an installation, and it answers and records message boxes instead of showing them.
class Launcher : public ::testing::Test
{
protected:
    // The application object is obtained first, because Qt allows no widget without one.
    void SetUp() override
    {
        kalvix::ui::test::App();
        // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/kalvix_launcher_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The closing slash belongs to the folder, as in the string main passes; WriteSetup
        // appends the file name straight to it.
        folder = std::string(pattern) + "/";
        WriteSetup("[buttons]\nEN=2\nDE=1\nFR=2\nHU=2\n");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void WriteSetup(const std::string& text) { std::ofstream(folder + "Setup.ini") << text; }
    // Starts the launcher on a made-up display. The provider captures by value because the
    // launcher keeps running after Start has returned. Use it only for displays that must be
    // accepted, since it expects InitInstance to succeed.
    std::unique_ptr<CLauncherApp> Start(QSize screen = QSize(1024, 768), int colours = 24)
    {
        auto app = std::make_unique<CLauncherApp>(QString::fromStdString(folder), [=] {
            return CLauncherApp::SDisplay{screen, colours};
        });
        EXPECT_TRUE(app->InitInstance());
        return app;
    }
    // Finds a button by its object name, which is its key in Setup.ini; null when there is no such
    // button.
    CSXButton* Button(CLauncherApp& app, const char* code)
    {
        for (CSXButton* button : app.Frame()->View()->Buttons())
            if (button->objectName() == QLatin1String(code))
                return button;
        return nullptr;
    }

    std::string folder;
    std::vector<std::string> boxes;
    std::vector<std::string> captions;
    std::vector<UINT> types;
    // Declared after the vectors it fills, so it is built after them and destroyed before them.
    kalvix::ui::CScopedMessageBoxHandler handler{[this](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        captions.emplace_back(request.caption);
        types.push_back(request.type);
        return IDOK;
    }};
};

TEST_F(Launcher, TheButtonsOfSetupIniFillTheCellsInLanguageOrder)
{
    // This replaces the file from SetUp and covers the three values: 2 gives an enabled button, 1
    // a disabled one, 0 none at all.
    WriteSetup("[buttons]\nEN=2\nDE=1\nFR=0\n");
    auto app = Start();
    const std::vector<CSXButton*>& buttons = app->Frame()->View()->Buttons();
    ASSERT_EQ(buttons.size(), 2U);
    EXPECT_EQ(buttons[0]->objectName(), QStringLiteral("EN"));
    EXPECT_TRUE(buttons[0]->isEnabled());
    EXPECT_EQ(buttons[0]->geometry().topLeft(), QPoint(26, 70 + 15));
    EXPECT_EQ(buttons[1]->objectName(), QStringLiteral("DE"));
    EXPECT_FALSE(buttons[1]->isEnabled());
    EXPECT_EQ(buttons[1]->geometry().topLeft(), QPoint(262 + 26, 70 + 15));
    // QRect's bottom right is inclusive, so the button is 234 - 26 + 1 = 209 wide and 139 - 15 + 1
    // = 125 high.
    EXPECT_EQ(buttons[1]->geometry().bottomRight(), QPoint(262 + 234, 70 + 139));
}

TEST_F(Launcher, ExitCodesOfAChoice)
{
    {
        auto app = Start();
        // Closing the window without a choice gives 0.
        app->Frame()->close();
        EXPECT_EQ(app->ExitInstance(), 0);
    }
    {
        auto app = Start();
        QTest::mouseClick(Button(*app, "FR"), Qt::LeftButton);
        EXPECT_EQ(app->ExitInstance(), 101);
        EXPECT_FALSE(app->Frame()->isVisible());
    }
    {
        // Ctrl and a double click in the header's left part: test mode.
        auto app = Start();
        CChildView* view = app->Frame()->View();
        // Two near misses come first: the right place without Ctrl, then Ctrl too far to the
        // right.
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 30));
        EXPECT_FALSE(view->IsTestMode());
        QTest::mouseDClick(view, Qt::LeftButton, Qt::ControlModifier, QPoint(300, 30));
        EXPECT_FALSE(view->IsTestMode());
        QTest::mouseDClick(view, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 30));
        EXPECT_TRUE(view->IsTestMode());
        EXPECT_EQ(app->Frame()->windowTitle(), QStringLiteral("Test Mode Enabled"));
        QTest::mouseClick(Button(*app, "FR"), Qt::LeftButton);
        // Test mode adds 128 to the language's code: 101 + 128 = 229.
        EXPECT_EQ(app->ExitInstance(), 229);
    }
    // HU has the code 0, so its plain result equals that of a closed window; in test mode it is 0
    // + 128.
    for (const bool testMode : {false, true}) {
        auto app = Start();
        if (testMode)
            QTest::mouseDClick(app->Frame()->View(), Qt::LeftButton, Qt::ControlModifier, QPoint(50, 10));
        QTest::mouseClick(Button(*app, "HU"), Qt::LeftButton);
        EXPECT_EQ(app->ExitInstance(), testMode ? 128 : 0);
    }
}

TEST_F(Launcher, TheDisplayMustHoldTheWindow)
{
    // A display of exactly the window's size is accepted and the window maximized; a larger one
    // leaves it at its own size.
    auto exact = Start(QSize(800, 600));
    EXPECT_TRUE(exact->Frame()->isMaximized());
    auto larger = Start(QSize(1280, 1024));
    EXPECT_FALSE(larger->Frame()->isMaximized());
    EXPECT_TRUE(boxes.empty());
    // Each pair breaks one condition only: a width one pixel short, or too few colours on a large
    // enough screen.
    for (const auto& [displaySize, displayColours] : {std::pair{QSize(799, 600), 24}, std::pair{QSize(1024, 768), 4}}) {
        // Plain copies, because a C++17 lambda cannot capture structured bindings.
        const QSize screen = displaySize;
        const int colours = displayColours;
        boxes.clear();
        captions.clear();
        types.clear();
        // Built directly, since Start would report the refusal expected here as a failure.
        CLauncherApp small(QString::fromStdString(folder), [=] { return CLauncherApp::SDisplay{screen, colours}; });
        EXPECT_FALSE(small.InitInstance());
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_NE(boxes[0].find(colours < 8 ? "256 screen colours" : "800x600"), std::string::npos);
        // The refusal says what kind of problem it is, as an error.
        EXPECT_EQ(captions[0], "System Configuration Problem");
        // The mask leaves just the icon bits, so the button bits of the type do not matter.
        EXPECT_EQ(types[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        // main calls ExitInstance after a refusal too, so it has to work without a started window.
        EXPECT_EQ(small.ExitInstance(), 0);
    }
}

TEST(LauncherHeader, TheHeaderTextShrinksByTwoUntilItFits)
{
    kalvix::ui::test::App();
    const QString text = QStringLiteral("Vantrel Zentrio Software");
    const int wide = CChildView::HeaderFontHeight(780, text);
    const int narrow = CChildView::HeaderFontHeight(300, text);
    EXPECT_LE(wide, 56);
    EXPECT_LT(narrow, wide);
    // Steps of two from an even height keep each result even.
    EXPECT_EQ(narrow % 2, 0);
    // Nothing fits into 5 pixels, so this shows that the shrinking stops at a lower limit.
    EXPECT_GE(CChildView::HeaderFontHeight(5, text), 8);
}

}  // namespace launcher_test
