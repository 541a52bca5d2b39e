// The help installed with the program: every dialog id of the context-help
// table finds its topic in the alias file and a page (and place) of its own
// in the help folder; every link of the pages leads somewhere; the guide's
// pages are in the contents; and F1 in the windows a user most often asks
// about opens that window's page in the help window, which finds text in it.
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/furnace_survey_page.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_f0.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/help_utility.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "kalvix/app/ui/tests/reopen/what_the_run_shows.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/ui/live/real_time_tool_dlg.h"
#include "kalvix/comms/ui/live/real_time_tool_rax21_dlg.h"
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/comms/ui/reset/reset_screens.h"
#include "kalvix/comms/ui/reset/logger_setup_pages.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_brisko_pages.h"
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include "platform/ui/command.h"
#include "platform/ui/html_help.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/property_sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace help_pages_test {

using namespace app_startup_fixture;
namespace fs = std::filesystem;

namespace {

const fs::path& HelpFolder()
{
    static const fs::path folder = fs::path(KALVIX_PROGRAM_DIR) / "Help";
    return folder;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words a reader sees in a piece of a page: its tags taken out.
std::string VisibleText(const std::string& html)
{
    std::string text = std::regex_replace(html, std::regex("<[^>]*>"), " ");
    text = std::regex_replace(text, std::regex("\\s+"), " ");
    return text;
}

// The part of a page a place names: from its heading to the next one of
// that level (the whole body without a place); empty when the page has no
// such place.
std::string Section(const std::string& html, const std::string& anchor)
{
    if (anchor.empty()) {
        const size_t body = html.find("<body>");
        return body == std::string::npos ? std::string() : html.substr(body);
    }
    const size_t start = html.find("id=\"" + anchor + "\"");
    if (start == std::string::npos)
        return std::string();
    const size_t next = html.find("<h2", start);
    const size_t end = html.find("<hr>", start);
    return html.substr(start, std::min(next, end) - start);
}

void SplitTopic(const std::string& topic, std::string& page, std::string& anchor)
{
    const size_t hash = topic.find('#');
    page = topic.substr(0, hash);
    anchor = hash == std::string::npos ? std::string() : topic.substr(hash + 1);
}

QTextBrowser* HelpBrowser()
{
    QWidget* window = kalvix::ui::GetHelpWindow();
    return window != nullptr ? window->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser")) : nullptr;
}

// The page and place the help window shows ("options.html#general"); empty
// while it is hidden.
std::string ShownTopic()
{
    QWidget* window = kalvix::ui::GetHelpWindow();
    QTextBrowser* browser = HelpBrowser();
    if (window == nullptr || !window->isVisible() || browser == nullptr)
        return std::string();
    const QUrl source = browser->source();
    std::string shown = source.fileName().toStdString();
    if (source.hasFragment())
        shown += "#" + source.fragment().toStdString();
    return shown;
}

void HideHelp()
{
    if (QWidget* window = kalvix::ui::GetHelpWindow())
        window->hide();
}

// F1 as a user presses it in the window: to the control that has the focus
// (the window itself when none has); the topic the help window then shows.
std::string PressF1(QWidget* window)
{
    HideHelp();
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target->window() != window->window())
        target = window;
    QTest::keyClick(target, Qt::Key_F1);
    QApplication::processEvents();
    return ShownTopic();
}

} // namespace

// Every dialog of the table, in every product family's naming: its topic
// name is mapped, its page is there and is not the start page, and the place
// the topic names holds a text of its own.
TEST(HelpPages, EveryDialogOfTheTableHasATopicOfItsOwn)
{
    const std::string helpFile = (HelpFolder() / "KalvixEN.chm").string();
    std::set<std::string> checked;
    for (const int family : {kProductOven, kProductReflow}) {
        CHelpUtility help(CString(helpFile.c_str()), family);
        ASSERT_TRUE(help.LoadAliases()) << "no alias file in " << HelpFolder();
        for (UINT id = 1; id < 65536; ++id) {
            const CString name = help.GetTopicName(id);
            if (name.IsEmpty() || !checked.insert(name.str()).second)
                continue;
            CString topic;
            if (!help.LookupAlias(name, topic)) {
                ADD_FAILURE() << name.str() << " (dialog " << id << ") has no topic in the alias file";
                continue;
            }
            std::string page;
            std::string anchor;
            SplitTopic(topic.str(), page, anchor);
            EXPECT_NE(page, "index.html") << name.str() << " opens the start page";
            const fs::path file = HelpFolder() / page;
            ASSERT_TRUE(fs::is_regular_file(file)) << name.str() << ": " << file << " is not there";
            const std::string html = ReadAll(file);
            const std::string section = Section(html, anchor);
            EXPECT_FALSE(section.empty()) << name.str() << ": " << page << " has no place \"" << anchor << "\"";
            // A heading alone is not a topic.
            EXPECT_GT(VisibleText(section).size(), 120u) << name.str() << ": " << topic.str() << " says next to nothing";
        }
    }
    EXPECT_TRUE(checked.count("HIDD_LOGGER_LEDS_Korb3")) << "the reflow family's name of the logger's lights";
    EXPECT_TRUE(checked.count("HIDD_WIZ_TEMP_UNIFORMITY_SURVEY_STABILIZATION"));
}

// Every link of every page leads to a page of the help (and to a place that
// page has); the contents list every page of the user's guide.
TEST(HelpPages, EveryLinkLeadsToAPageAndPlaceOfTheHelp)
{
    const std::regex link("href=\"([^\"]+)\"");
    std::vector<fs::path> pages;
    for (const auto& entry : fs::recursive_directory_iterator(HelpFolder()))
        if (entry.path().extension() == ".html" || entry.path().extension() == ".htm")
            pages.push_back(entry.path());
    ASSERT_FALSE(pages.empty());
    for (const fs::path& page : pages) {
        const std::string html = ReadAll(page);
        EXPECT_NE(html.find("<title>"), std::string::npos) << page << " has no title";
        for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it) {
            const std::string href = (*it)[1];
            if (href.rfind("http", 0) == 0 || href.rfind("mailto:", 0) == 0)
                continue;
            std::string target;
            std::string anchor;
            SplitTopic(href, target, anchor);
            const fs::path file = target.empty() ? page : (page.parent_path() / target).lexically_normal();
            ASSERT_TRUE(fs::is_regular_file(file)) << page << " links to " << href << ", which is not there";
            if (!anchor.empty()) {
                EXPECT_NE(ReadAll(file).find("id=\"" + anchor + "\""), std::string::npos)
                    << page << " links to " << href << ", a place its page does not have";
            }
        }
    }
    const std::string contents = ReadAll(HelpFolder() / "contents.html");
    for (const char* guide : {"getting_started", "logger", "live", "runs", "analysis", "print_export", "furnace_survey",
                              "f0", "bake_chart", "spc", "prediction", "comms", "limits"})
        EXPECT_NE(contents.find(std::string("href=\"guide/") + guide + ".html\""), std::string::npos)
            << "the contents do not list the guide's " << guide << " page";
    EXPECT_NE(contents.find("href=\"helpindex.html\""), std::string::npos);
}

// A topic named by its path with a Windows separator opens its page; none
// leaves the help folder.
TEST(HelpPages, TopicsByPathOpenTheirPages)
{
    const std::string helpFile = (HelpFolder() / "KalvixEN.chm").string();
    const std::string comms = (HelpFolder() / "Troubleshooting" / "Logger_Comms_Problems.htm").string();
    EXPECT_EQ(kalvix::ui::HelpTopicPage(helpFile, "Troubleshooting\\Logger_Comms_Problems.htm"), comms);
    EXPECT_EQ(kalvix::ui::HelpTopicPage(helpFile, "Troubleshooting/Logger_Comms_Problems.htm"), comms);
    EXPECT_EQ(kalvix::ui::HelpTopicPage(helpFile, "..\\Help\\index.html"), "");
}

// A language's help brings its own alias file, read first; the English
// help's gives every topic the pack leaves out, and is the help of a
// language that has none of its own.
TEST(HelpPages, TheAliasFileOfTheHelpFilesLanguageComesFirstThenTheEnglishOne)
{
    ScratchFolder folder;
    std::ofstream(folder.Path("KalvixDE.ali")) << "HIDD_ABOUTBOX=de/about.html\r\nHIDD_HELP_START=de/index.html\r\n";
    std::ofstream(folder.Path("KalvixEN.ali")) << "HIDD_ABOUTBOX=about.html\nHIDD_LOGGER_LEDS=leds.html\n"
                                               << "HIDD_HELP_START=index.html\n";
    struct Case
    {
        const char* helpFile;
        const char* name;
        const char* topic;
    };
    const Case cases[] = {
        {"KalvixDE.chm", "HIDD_ABOUTBOX", "de/about.html"},
        {"KalvixDE.chm", "HIDD_HELP_START", "de/index.html"},
        {"KalvixDE.chm", "HIDD_LOGGER_LEDS", "leds.html"},   // not translated
        {"KalvixEN.chm", "HIDD_ABOUTBOX", "about.html"},
        {"KalvixFR.chm", "HIDD_ABOUTBOX", "about.html"},      // no French help
    };
    for (const Case& c : cases) {
        CHelpUtility help(CString(folder.Path(c.helpFile).c_str()), kProductOven);
        ASSERT_TRUE(help.LoadAliases()) << c.helpFile;
        CString topic;
        ASSERT_TRUE(help.LookupAlias(c.name, topic)) << c.helpFile << " " << c.name;
        EXPECT_EQ(topic.str(), c.topic) << c.helpFile << " " << c.name;
    }
    // A folder with another language's alias file only: that one is read.
    fs::create_directories(folder.Path("other"));
    std::ofstream(folder.Path("other/KalvixDE.ali")) << "HIDD_ABOUTBOX=de/about.html\n";
    CHelpUtility help(CString(folder.Path("other/KalvixFR.chm").c_str()), kProductOven);
    EXPECT_TRUE(help.LoadAliases());
    CString topic;
    EXPECT_TRUE(help.LookupAlias("HIDD_ABOUTBOX", topic));
    EXPECT_EQ(topic.str(), "de/about.html");
}

class HelpKeyTest : public StartupTest
{
protected:
    // The program started on the installed help (a sample run open when one
    // is given).
    void Start(const char* sample = nullptr)
    {
        std::vector<CString> arguments;
        if (sample != nullptr) {
            const std::string path = folder.Path(sample);
            fs::copy_file(fs::path(KALVIX_PROGRAM_DIR) / "Samples" / sample, path, fs::copy_options::overwrite_existing);
            arguments.emplace_back(path.c_str());
        }
        app = std::make_unique<FakeApp>(folder.Folder());
        ASSERT_TRUE(app->InitInstance(arguments));
        app->GetGlobalOptions()->SetHelpDir(HelpFolder().string().c_str());
        app->CreateHelpUtility();
        frame = app->GetMainFrame();
        frame->resize(1000, 700);
        frame->show();
        QApplication::processEvents();
        if (sample != nullptr)
            reopen_rule::WaitForResults(app->GetDocument());
        HideHelp();
    }
    void TearDown() override
    {
        HideHelp();
        if (app)
            app->ExitInstance();
    }

    std::unique_ptr<FakeApp> app;
    CMainFrame* frame = nullptr;
};

// The windows a user most often asks about, each as the program opens it,
// with F1 pressed in it: the help window shows that window's own place.
TEST_F(HelpKeyTest, F1OpensTheOptionsSheetsPage)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    std::string shown;
    kalvix::ui::CScopedModalLoopHandler loop([&shown](QDialog& dialog) {
        shown = PressF1(&dialog);
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_TRUE(CCommandRouter::Instance().Execute(ID_GLOBAL_OPTIONS));
    EXPECT_EQ(shown, "options.html#general") << "Tools > Options..., its first page";
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(HelpKeyTest, F1OpensTheResetScreensPage)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    CFakeCommsHost host;
    CCommsManager manager(0, &host);
    // The screen of a Vantrel 21 logger.
    manager.GetLogger()->GetCapabilities()->GetAttributes()->SetLoggerType(16);
    std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(frame, manager.GetCommsLink());
    ASSERT_NE(screen, nullptr);
    screen->EnsureInitialised();
    EXPECT_EQ(PressF1(screen.get()), "logger_reset.html#reset-screen");
    // The Help button opens the same place.
    HideHelp();
    auto* button = screen->GetDlgItemAs<QPushButton>(IDC_RESET_HELP);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(ShownTopic(), "logger_reset.html#reset-screen");
    screen->hide();
}

TEST_F(HelpKeyTest, F1OpensTheSurveyWizardsStabilisationPage)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    CVekfile run;
    CTempUniformitySurveyWizardDlg wizard(frame, &run);
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    // A survey of a run recorded before: the pages up to the stabilisation.
    auto* start = dynamic_cast<CWizardDlgBase*>(wizard.GetPage(kTusPageStart - 1));
    ASSERT_NE(start, nullptr);
    start->EnsureInitialised();
    start->CheckDlgButton(IDC_USE_EXISTING_RUN, 1);
    start->CheckDlgButton(IDC_MEASURE_FURNACE_NOW, 0);
    for (int step = 0; step < 4 && wizard.GetPageNumber(wizard.GetTargetPage()) != kTusPageStabilisation; ++step) {
        wizard.OnNext();
        QApplication::processEvents();
    }
    ASSERT_EQ(wizard.GetPageNumber(wizard.GetTargetPage()), kTusPageStabilisation) << messages.size();
    EXPECT_EQ(PressF1(&wizard), "survey.html#stabilisation");
    wizard.hide();
}

TEST_F(HelpKeyTest, F1OpensTheF0SettingsPage)
{
    SetFamily(kProductFood);
    ASSERT_NO_FATAL_FAILURE(Start("Sample Retort Run.vek"));
    CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
    ASSERT_NE(analyses, nullptr);
    CAnalysisViewPage* f0 = nullptr;
    for (int i = 0; i < analyses->GetPageCount() && f0 == nullptr; ++i) {
        const CResultsSet* set = analyses->GetPage(i)->GetResultsSet();
        const CAnalysis* first = set != nullptr ? set->GetAnalysis(0) : nullptr;
        if (first != nullptr && first->GetType() == 10)
            f0 = analyses->GetPage(i);
    }
    ASSERT_NE(f0, nullptr) << "the retort sample has no F0 results";
    std::string shown;
    bool found = false;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto* sheet = qobject_cast<CAnalysisPropertySheet*>(&dialog);
        if (sheet == nullptr)
            return static_cast<int>(QDialog::Rejected);
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (dynamic_cast<CAnalysisPropertyPageF0*>(sheet->GetPage(i)) != nullptr) {
                sheet->SetActivePage(i);
                found = true;
            }
        shown = PressF1(sheet);
        sheet->PressButton(PSBTN_CANCEL);
        return static_cast<int>(QDialog::Rejected);
    });
    f0->EditAnalysisSettings();
    QApplication::processEvents();
    EXPECT_TRUE(found) << "the settings have no F0 page";
    EXPECT_EQ(shown, "food.html#f0-settings");
}

// The furnace survey tab of the main window, its grid holding the focus: F1
// opens the survey results' topic, not the start page the main window's F1
// opens elsewhere.
TEST_F(HelpKeyTest, F1OnTheFurnaceSurveyTabOpensTheSurveyResultsTopic)
{
    SetFamily(kProductFurnace);
    ASSERT_NO_FATAL_FAILURE(Start("Sample Furnace Survey.vek"));
    CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
    ASSERT_NE(analyses, nullptr);
    CAnalysisFurnaceSurveyPage* survey = nullptr;
    for (int i = 0; i < analyses->GetPageCount() && survey == nullptr; ++i)
        if ((survey = qobject_cast<CAnalysisFurnaceSurveyPage*>(analyses->GetPage(i))) != nullptr)
            analyses->ShowPage(i, 0);
    ASSERT_NE(survey, nullptr) << "the furnace sample has no survey tab";
    QApplication::processEvents();
    CGXGridWnd* grid = survey->findChild<CGXGridWnd*>();
    ASSERT_NE(grid, nullptr);
    HideHelp();
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    grid->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClick(grid, Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_EQ(ShownTopic(), "survey.html#survey-analysis");
}

TEST_F(HelpKeyTest, F1OpensTheRealTimeToolsPage)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // Tool windows over the main window, as a live session shows them: F1
    // is theirs, not the main window's (which opens the start page).
    CRealTimeToolDlg tool(app->GetUnitsFormatter(), frame);
    tool.setWindowFlag(Qt::Tool);
    tool.EnsureInitialised();
    EXPECT_EQ(PressF1(&tool), "realtime.html#real-time-tool");
    tool.hide();
    CRealTimeToolRax21Dlg radio(app->GetUnitsFormatter(), nullptr, frame);
    radio.setWindowFlag(Qt::Tool);
    radio.EnsureInitialised();
    EXPECT_EQ(PressF1(&radio), "realtime.html#real-time-tool");
    radio.hide();
}

// The pages that set a logger up before its probes and start (the logging
// mode, and the pass/fail checks of a logger that grades its run) ask for
// the help by ids of their own: each finds the place that is about it.
TEST_F(HelpKeyTest, TheLoggerSetUpPagesHaveTopicsOfTheirOwn)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    CHelpUtility* help = app->GetHelpUtility();
    ASSERT_NE(help, nullptr);
    struct Case
    {
        const char* what;
        std::function<CWizardDlgBase*()> make;
        const char* topic;
    };
    const Case cases[] = {
        {"logging mode", [] { return new CProfileWizardSelectLoggingMode(nullptr, 0); },
         "topics/logger_reset.html#logging-mode"},
        {"pass/fail set-up", [] { return new CWizardBriskoSetupDlg(nullptr, nullptr); }, "topics/analysis.html#pass-fail"},
        {"pass/fail file", [] { return new CWizardSelectBriskoFile(nullptr); },
         "topics/operator.html#operator-pass-fail"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CWizardDlgBase> page(c.make());
        EXPECT_TRUE(page->HasHelpTopic()) << c.what << ": Help greyed";
        CString topic;
        EXPECT_TRUE(help->LookupAlias(help->GetTopicName(page->m_nHelpId), topic)) << c.what;
        EXPECT_EQ(topic.str(), c.topic) << c.what;
    }
    // The set-up page's own template id leads to the same place.
    CString topic;
    EXPECT_TRUE(help->LookupAlias(help->GetTopicName(IDD_WIZARD_BRISKO_SETUP), topic));
    EXPECT_EQ(topic.str(), "topics/analysis.html#pass-fail");
}

// A German installation: the help window shows the German pack's page of a
// window, beside the pack's contents, and its start page for Help Topics;
// a window the pack has no page for gets the English page, beside the
// English contents. Back in English, the English pages.
TEST_F(HelpKeyTest, AGermanInstallationShowsThePacksPagesAndTheEnglishOnesItLeavesOut)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const fs::path help = fs::path(folder.Path("Help"));
    const auto page = [&help](const std::string& path, const std::string& title) {
        fs::create_directories((help / path).parent_path());
        std::ofstream(help / path) << "<html><head><title>" << title << "</title></head><body>" << title
                                   << "</body></html>";
    };
    page("index.html", "Kalvix help");
    page("contents.html", "Contents");
    page("about.html", "About Kalvix");
    page("leds.html", "The logger's lights");
    page("de/index.html", "Kalvix-Hilfe");
    page("de/contents.html", "Inhalt");
    page("de/about.html", "Über Kalvix");
    std::ofstream(help / "KalvixEN.ali") << "HIDD_ABOUTBOX=about.html\nHIDD_LOGGER_LEDS_Korb3=leds.html\n"
                                             << "HIDD_LOGGER_LEDS=leds.html\nHIDD_HELP_START=index.html\n";
    std::ofstream(help / "KalvixDE.ali") << "HIDD_ABOUTBOX=de/about.html\nHIDD_HELP_START=de/index.html\n";
    app->GetGlobalOptions()->SetHelpDir(help.string().c_str());
    app->SetLanguage(5);
    ASSERT_EQ(app->GetHelpFileName(), CString("KalvixDE.chm"));

    // The page the help window shows and the contents beside it, by their
    // paths in the help folder.
    const auto shown = [&help] {
        QWidget* window = kalvix::ui::GetHelpWindow();
        auto* contents = window != nullptr ? window->findChild<QTextBrowser*>(QStringLiteral("HelpContents")) : nullptr;
        if (window == nullptr || !window->isVisible() || contents == nullptr)
            return std::string("(no help window)");
        const auto inHelp = [&help](const QUrl& url) {
            return fs::path(url.toLocalFile().toStdString()).lexically_relative(help).generic_string();
        };
        return inHelp(HelpBrowser()->source()) + " beside " + inHelp(contents->source());
    };
    IAppServices* services = GetAppServices();
    ASSERT_NE(services, nullptr);
    struct Case
    {
        UINT dialog;
        const char* expected;
    };
    const Case german[] = {{100, "de/about.html beside de/contents.html"},
                           {3393, "leds.html beside contents.html"}};
    for (const Case& c : german) {
        HideHelp();
        services->ShowDialogHelp(c.dialog);
        QApplication::processEvents();
        EXPECT_EQ(shown(), c.expected) << "dialog " << c.dialog;
    }
    HideHelp();
    EXPECT_TRUE(CCommandRouter::Instance().Execute(ID_HELP_FINDER));
    QApplication::processEvents();
    EXPECT_EQ(shown(), "de/index.html beside de/contents.html") << "Help > Help Topics";

    app->SetLanguage(2);
    HideHelp();
    services->ShowDialogHelp(100);
    QApplication::processEvents();
    EXPECT_EQ(shown(), "about.html beside contents.html") << "in English again";
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The wizards of each family as their commands open them: on the page they
// open at (most with no help of their own), Help and F1 show that page's
// topic; on each page Next leads to, the Help button is enabled where the
// help has the page's topic, greyed where it has none, and shows a page.
struct SWizardHelpCase
{
    const char* what;
    int family;
    std::function<void()> open;
};

void PrintTo(const SWizardHelpCase& c, std::ostream* out)
{
    *out << c.what;
}

class WizardHelpTest : public HelpKeyTest, public ::testing::WithParamInterface<SWizardHelpCase>
{
protected:
    // The page and place the help file names for a dialog id
    // ("download_plus.html#introduction"); empty without a topic.
    std::string TopicOf(UINT dialogId) const
    {
        CHelpUtility* help = app->GetHelpUtility();
        CString topic;
        if (help == nullptr || !help->LookupAlias(help->GetTopicName(dialogId), topic))
            return std::string();
        std::string page;
        std::string anchor;
        SplitTopic(topic.str(), page, anchor);
        page = fs::path(page).filename().string();
        return anchor.empty() ? page : page + "#" + anchor;
    }
};

TEST_P(WizardHelpTest, HelpAndF1ShowTheTopicOfThePageShown)
{
    SetFamily(GetParam().family);
    ASSERT_NO_FATAL_FAILURE(Start());
    bool opened = false;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto* wizard = qobject_cast<CWizard*>(&dialog);
        if (wizard == nullptr || opened)
            return static_cast<int>(QDialog::Rejected);
        opened = true;
        wizard->show();
        QApplication::processEvents();
        CWizardDlgBase* first = wizard->GetTargetPage();
        EXPECT_NE(first, nullptr);
        if (first == nullptr)
            return static_cast<int>(QDialog::Rejected);
        const std::string expected = TopicOf(first->m_nHelpId);
        EXPECT_FALSE(expected.empty()) << "page " << first->m_nHelpId << " has no topic";
        QAbstractButton* help = wizard->GetButton(CWizard::HelpButton);
        EXPECT_TRUE(help->isVisible() && help->isEnabled()) << "page " << first->m_nHelpId;
        HideHelp();
        help->click();
        QApplication::processEvents();
        EXPECT_EQ(ShownTopic(), expected) << "Help on page " << first->m_nHelpId;
        EXPECT_EQ(PressF1(wizard), expected) << "F1 on page " << first->m_nHelpId;
        // On through the pages Next leads to without an answer: each page's
        // Help is enabled where the help has its topic, and shows it.
        for (int step = 0; step < 12; ++step) {
            QAbstractButton* next = wizard->GetButton(CWizard::NextButton);
            if (!next->isVisible() || !next->isEnabled())
                break;
            CWizardDlgBase* before = wizard->GetShownPage();
            next->click();
            QApplication::processEvents();
            CWizardDlgBase* page = wizard->GetShownPage();
            if (page == nullptr || page == before || !wizard->isVisible())
                break;
            const std::string topic = TopicOf(page->m_nHelpId);
            if (!help->isVisible())
                continue;
            EXPECT_EQ(help->isEnabled(), !topic.empty()) << "page " << page->m_nHelpId << " (" << topic << ")";
            if (!topic.empty()) {
                HideHelp();
                help->click();
                QApplication::processEvents();
                EXPECT_FALSE(ShownTopic().empty()) << "Help on page " << page->m_nHelpId << " showed nothing";
            }
        }
        HideHelp();
        wizard->hide();
        return static_cast<int>(QDialog::Rejected);
    });
    GetParam().open();
    QApplication::processEvents();
    EXPECT_TRUE(opened) << GetParam().what << " did not open";
}

INSTANTIATE_TEST_SUITE_P(
    EachFamily, WizardHelpTest,
    ::testing::Values(
        SWizardHelpCase{"Download Plus", kProductOven,
                        [] {
                            SDownloadPlusWizardRequest request;
                            CCommandRunners::Run(request);
                        }},
        SWizardHelpCase{"prediction", kProductReflow,
                        [] { CCommandRouter::Instance().Execute(ID_PREDICTION_WIZARD); }},
        SWizardHelpCase{"SPC", kProductOven, [] { CCommandRouter::Instance().Execute(ID_NEW_SPC_ANALYSIS); }},
        SWizardHelpCase{"merge", kProductOven, [] { CCommandRouter::Instance().Execute(ID_MERGE_WIZARD); }},
        SWizardHelpCase{"bake chart set-up", kProductOven,
                        [] { CCommandRouter::Instance().Execute(ID_BAKE_CHART_SETUP_WIZARD); }},
        SWizardHelpCase{"reset", kProductOven, [] { CCommandRouter::Instance().Execute(ID_RESET_WIZARD); }},
        SWizardHelpCase{"oven set-up", kProductOven, [] { CCommandRouter::Instance().Execute(ID_OVEN_SETUP_WIZARD); }},
        SWizardHelpCase{"product set-up", kProductOven,
                        [] { CCommandRouter::Instance().Execute(ID_PRODUCT_SETUP_WIZARD); }},
        SWizardHelpCase{"process set-up", kProductOven,
                        [] { CCommandRouter::Instance().Execute(ID_PROCESS_SETUP_WIZARD); }},
        SWizardHelpCase{"recipe set-up", kProductOven,
                        [] { CCommandRouter::Instance().Execute(ID_RECIPE_SETUP_WIZARD); }},
        SWizardHelpCase{"tolerance curve", kProductOven,
                        [] { CCommandRouter::Instance().Execute(ID_TOLERANCE_CURVE_WIZARD); }},
        SWizardHelpCase{"cure value", kProductOven, [] { CCommandRouter::Instance().Execute(ID_CURE_VALUE_WIZARD); }},
        SWizardHelpCase{"board set-up", kProductReflow,
                        [] { CCommandRouter::Instance().Execute(ID_BOARD_SETUP_WIZARD); }},
        SWizardHelpCase{"characterisation", kProductReflow,
                        [] { CCommandRouter::Instance().Execute(ID_OVEN_CHARACTERISATION_WIZARD); }},
        SWizardHelpCase{"baseline survey", kProductReflow,
                        [] { CCommandRouter::Instance().Execute(ID_BASELINE_SURVEY_WIZARD); }},
        SWizardHelpCase{"wave solder", kProductOven, [] { CCommandRouter::Instance().Execute(ID_WAVE_SOLDER_WIZARD); }},
        SWizardHelpCase{"survey operator", kProductReflow,
                        [] { CCommandRouter::Instance().Execute(ID_SURVEY_OPERATOR_WIZARD); }}),

    [](const ::testing::TestParamInfo<SWizardHelpCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

// The help window: the Help menu's guide pages, the contents beside the
// page (a link of them opens in the page), and a word found in the page
// shown, and one that is not there said.
TEST_F(HelpKeyTest, TheHelpWindowShowsTheContentsBesideThePageAndFindsText)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // Help > Surveys and Help > Getting Started open the guide's pages.
    EXPECT_TRUE(CCommandRouter::Instance().Execute(ID_HELP_SURVEY_TOPIC));
    EXPECT_EQ(ShownTopic(), "furnace_survey.html") << "Help > Surveys";
    EXPECT_TRUE(CCommandRouter::Instance().Execute(ID_HELP_TOPIC));
    EXPECT_EQ(ShownTopic(), "getting_started.html") << "Help > Getting Started";
    QWidget* window = kalvix::ui::GetHelpWindow();
    ASSERT_NE(window, nullptr);
    auto* contents = window->findChild<QTextBrowser*>(QStringLiteral("HelpContents"));
    ASSERT_NE(contents, nullptr);
    EXPECT_TRUE(contents->isVisible());
    EXPECT_EQ(contents->source().fileName(), QStringLiteral("contents.html"));
    emit contents->anchorClicked(QUrl(QStringLiteral("guide/f0.html")));
    QApplication::processEvents();
    EXPECT_EQ(ShownTopic(), "f0.html");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("An F0 lethality study"));

    auto* find = window->findChild<QLineEdit*>(QStringLiteral("HelpFind"));
    auto* result = window->findChild<QLabel*>(QStringLiteral("HelpFindResult"));
    ASSERT_NE(find, nullptr);
    ASSERT_NE(result, nullptr);
    struct Case
    {
        const char* text;
        bool found;
    };
    const Case cases[] = {{"decimal reductions", true}, {"no such words here", false}};
    for (const Case& c : cases) {
        find->setText(QString::fromLatin1(c.text));
        QTest::keyClick(find, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(HelpBrowser()->textCursor().selectedText().toLower().toStdString(), c.found ? c.text : "") << c.text;
        EXPECT_EQ(result->text() == QStringLiteral("Not found"), !c.found) << c.text;
    }
    // Past the last place the search starts again from the top.
    find->setText(QStringLiteral("F0"));
    int wrapped = 0;
    for (int i = 0; i < 40 && wrapped == 0; ++i) {
        QTest::keyClick(find, Qt::Key_Return);
        if (result->text() == QStringLiteral("From the top"))
            ++wrapped;
    }
    EXPECT_EQ(wrapped, 1) << "the search never came round to the top";
}

} // namespace help_pages_test
