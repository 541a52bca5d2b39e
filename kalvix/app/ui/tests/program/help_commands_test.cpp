// The Help menu as a user meets it: the help topics and Getting Started open
// their pages in the program's help window, F1 on the main window opens the
// contents, and a help page or a manual that is not installed is said.
#include "kalvix/app/ui/tests/app_startup_fixture.h"

#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/command.h"
#include "platform/ui/html_help.h"

#include <QTest>
#include <QTextBrowser>

#include <filesystem>
#include <fstream>

namespace help_commands_test {

using namespace app_ui_fixture;
using namespace app_startup_fixture;

namespace {

QString ShownPage()
{
    QWidget* window = kalvix::ui::GetHelpWindow();
    if (window == nullptr || !window->isVisible())
        return QString();
    const auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
    return browser != nullptr ? browser->source().fileName() : QString();
}

void HideHelp()
{
    if (QWidget* window = kalvix::ui::GetHelpWindow())
        window->hide();
}

} // namespace

class HelpCommandsTest : public StartupTest
{
protected:
    void WriteHelp(bool withContents)
    {
        std::filesystem::create_directories(folder.Path("Help"));
        std::ofstream(folder.Path("Help/KalvixEN.ali")) << "HIDD_LOGGER_LEDS=leds.html\nHIDD_ABOUTBOX=about.html\n";
        std::ofstream(folder.Path("Help/leds.html")) << "<html><head><title>The logger's lights</title></head></html>";
        if (withContents)
            std::ofstream(folder.Path("Help/index.html")) << "<html><head><title>Kalvix help</title></head></html>";
    }
    void Start(FakeApp& app)
    {
        ASSERT_TRUE(app.InitInstance({}));
        app.GetGlobalOptions()->SetHelpDir(folder.Path("Help").c_str());
        app.CreateHelpUtility();
        HideHelp();
    }
};

TEST_F(HelpCommandsTest, TheHelpMenuOpensItsPagesInTheHelpWindow)
{
    WriteHelp(true);
    FakeApp app(folder.Folder());
    Start(app);
    struct Case
    {
        UINT command;
        const char* page;
    };
    // Help Topics and the help key open the contents; Getting Started the
    // page its topic maps to.
    const Case cases[] = {{ID_HELP_FINDER, "index.html"}, {ID_HELP, "index.html"}, {ID_HELP_TOPIC, "leds.html"}};
    for (const Case& c : cases) {
        HideHelp();
        EXPECT_TRUE(CCommandRouter::Instance().Execute(c.command)) << c.command;
        EXPECT_EQ(ShownPage(), QString::fromLatin1(c.page)) << c.command;
    }
    EXPECT_TRUE(messages.empty());

    // F1 on the main window, as a user presses it.
    HideHelp();
    CMainFrame* frame = app.GetMainFrame();
    frame->show();
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    CCommandRouter::Instance().UpdateActions();
    QTest::keyClick(frame, Qt::Key_F1);
    EXPECT_EQ(ShownPage(), QStringLiteral("index.html"));
    HideHelp();
    app.ExitInstance();
}

// The keys a desktop user reaches for: Ctrl+Tab and Ctrl+Shift+Tab step
// through the runs' tabs, Ctrl+W and Ctrl+F4 close the current run.
TEST_F(HelpCommandsTest, TabAndCloseKeysActOnTheRuns)
{
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    CKalvixDoc* doc = app.GetDocument();
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_EQ(doc->OpenVekfile(WriteRunFile(folder.Path("a.vek")).c_str()), 1);
    ASSERT_EQ(doc->OpenVekfile(WriteRunFile(folder.Path("b.vek")).c_str()), 1);
    ASSERT_EQ(doc->OpenVekfile(WriteRunFile(folder.Path("c.vek")).c_str()), 1);
    ASSERT_EQ(doc->GetCurrentIndex(), 2);
    frame->show();
    QApplication::setActiveWindow(frame);
    // The commands' states, as the program brings them up to date when idle.
    CCommandRouter::Instance().UpdateActions();
    QTest::keyClick(frame, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(doc->GetCurrentIndex(), 0);
    QTest::keyClick(frame, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(doc->GetCurrentIndex(), 2);
    QTest::keyClick(frame, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(frame, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(doc->GetCurrentIndex(), 1);
    CCommandRouter::Instance().UpdateActions();
    QTest::keyClick(frame, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(doc->GetEntryCount(), 2);
    EXPECT_NE(doc->GetEntry(0)->GetPath().str().find("a.vek"), std::string::npos);
    EXPECT_NE(doc->GetEntry(1)->GetPath().str().find("c.vek"), std::string::npos);
    CCommandRouter::Instance().UpdateActions();
    QTest::keyClick(frame, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(doc->GetEntryCount(), 1);
    app.ExitInstance();
}

TEST_F(HelpCommandsTest, MissingHelpAndManualsAreSaid)
{
    WriteHelp(false);
    FakeApp app(folder.Folder());
    Start(app);
    EXPECT_TRUE(CCommandRouter::Instance().Execute(ID_HELP_FINDER));
    EXPECT_EQ(ShownPage(), QString());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("index.html could not be found"), std::string::npos) << messages[0];

    // No Quick Reference Guide beside the program.
    messages.clear();
    EXPECT_TRUE(CCommandRouter::Instance().Execute(ID_OPEN_QUICK_REFERENCE));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Quick Reference Guide is not installed"), std::string::npos) << messages[0];
    app.ExitInstance();
}

// A topic never names a page outside the help folder.
TEST(HelpTopicPage, StaysInTheHelpFolder)
{
    kalvix::testing::TestCaseFolder folder("kalvix-help");
    std::ofstream(folder.Path("index.html")) << "x";
    std::ofstream(folder.Path("a.html")) << "x";
    const std::string help = folder.Path("KalvixEN.chm");
    EXPECT_EQ(kalvix::ui::HelpTopicPage(help, ""), folder.Path("index.html"));
    EXPECT_EQ(kalvix::ui::HelpTopicPage(help, "a.html#part"), folder.Path("a.html"));
    EXPECT_EQ(kalvix::ui::HelpTopicPage(help, "KalvixEN.chm::/a.html"), folder.Path("a.html"));
    EXPECT_EQ(kalvix::ui::HelpTopicPage(help, "../a.html"), "");
    EXPECT_EQ(kalvix::ui::HelpTopicPage(help, "b.html"), "");
}

} // namespace help_commands_test
