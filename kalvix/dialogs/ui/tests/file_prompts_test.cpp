// Where the program's open and save dialogs start: the folder given, else
// the folder the options set for a set-up file's kind, else the program
// folder, else (when the options say so) the folder remembered
// for the kind of document; the settings are the application's unless the
// caller brings its own.
#include "kalvix/dialogs/ui/file_prompts.h"

#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/dialogs/ui/prediction_file_prompt.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/testing/test_case_folder.h"

#include "kalvix/foundation/string_table.h"
#include "platform/ui/message_box.h"

#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/tests/test_app.h"

#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace file_prompts_test {

namespace {

using kalvix::ui::CScopedFileChooserHandler;
using kalvix::ui::SFileChooserRequest;

class FilePrompts : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }

    // Opens a run file from the folder given in path; the chooser picks
    // chosen. The folder the dialog started in, or "(not asked)".
    CString OpenRunFile(CString& path, const char* chosen, CGlobalOptions* own = nullptr)
    {
        CString started = "(not asked)";
        CScopedFileChooserHandler chooser([&](const SFileChooserRequest& request, std::vector<CString>& paths, int&) {
            started = request.initialFolder;
            paths.push_back(chosen);
            return true;
        });
        SFilePromptRequest request;
        request.path = &path;
        request.folderKind = kFolderRunFiles;
        request.options = own;
        PromptFileName(request);
        return started;
    }

    CGlobalOptions options;
    CFakeAppServices app;
};

TEST_F(FilePrompts, StartFolderFollowsTheRequestTheProgramFolderAndTheRememberedOne)
{
    app.options = &options;
    app.programFolder = "/opt/kalvix/";
    CString path;
    // No folder given: the user's own (the documents folder), never the
    // program folder.
    EXPECT_EQ(OpenRunFile(path, "/data/runs/a.vek"), UserFilesFallbackFolder(&options));
    EXPECT_NE(UserFilesFallbackFolder(&options), CString("/opt/kalvix"));
    EXPECT_EQ(path, CString("/data/runs/a.vek"));
    // A folder of the program's (its samples): the folder last used.
    path = "/opt/kalvix/Samples";
    EXPECT_EQ(OpenRunFile(path, "/data/runs/b.vek"), CString("/data/runs"));
    options.SetLastVekfileDir("/opt/kalvix/Samples");
    path = "/opt/kalvix/Samples";
    EXPECT_EQ(OpenRunFile(path, "/data/runs/b.vek"), UserFilesFallbackFolder(&options))
        << "a last folder in the program folder is no proposal";

    path = "/home/me/runs";
    EXPECT_EQ(OpenRunFile(path, "/data/runs/b.vek"), CString("/home/me/runs"));

    // Remembering the last folder: the folder of the last choice wins.
    options.SetRememberLastDirectory(1);
    path.Empty();
    EXPECT_EQ(OpenRunFile(path, "/data/other/c.vek"), CString("/data/runs"));
    EXPECT_EQ(path, CString("/data/other/c.vek"));
}

TEST_F(FilePrompts, CurveAndBakeChartDialogsWithoutAFolderStartWhereTheirFilesAreSaved)
{
    app.options = &options;
    app.programFolder = "/opt/kalvix/";
    options.SetVekfileDir("/data/runs");
    const struct {
        const char* name;
        std::function<void(CString*)> prompt;
    } cases[] = {
        {"tolerance curve", [](CString* path) { PromptToleranceCurveFile(path, 0, CMilliseconds(), nullptr, nullptr); }},
        {"bake chart", [](CString* path) { PromptBakeChartFile(path, 1, nullptr, 0, CMilliseconds(), nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CString started = "(not asked)";
        CScopedFileChooserHandler chooser([&](const SFileChooserRequest& request, std::vector<CString>&, int&) {
            started = request.initialFolder;
            return false;
        });
        CString path;
        c.prompt(&path);
        EXPECT_EQ(started, CString("/data/runs"));
    }
}

// Set-up > Open Product (Oven, Recipe, Process File) started in the program
// folder while the set-up wizards save into the folders the options set.
TEST_F(FilePrompts, SetUpFilesWithoutAFolderStartInTheirKindsSetFolder)
{
    app.options = &options;
    app.programFolder = "/opt/kalvix/";
    options.SetRecipeDir("/data/recipes");
    options.SetOvenDir("/data/ovens/");
    options.SetProductDir("/data/products");
    const struct {
        EFileFolderKind kind;
        CString expected;
    } cases[] = {
        {kFolderRecipes, "/data/recipes"},
        {kFolderOvens, "/data/ovens"},
        {kFolderProducts, "/data/products"},
        {kFolderProcessFiles, UserFilesFallbackFolder(&options)},  // no process folder set: the user's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        CString started = "(not asked)";
        CScopedFileChooserHandler chooser([&](const SFileChooserRequest& request, std::vector<CString>&, int&) {
            started = request.initialFolder;
            return false;
        });
        CString path;
        SFilePromptRequest request;
        request.path = &path;
        request.folderKind = c.kind;
        PromptFileName(request);
        EXPECT_EQ(started, c.expected);
    }
}

// Save Prediction As opened in the program folder: a new prediction starts
// in the run-file folder with the default name, a saved one where it lies.
TEST_F(FilePrompts, SavePredictionAsStartsWherePredictionsAreKept)
{
    app.options = &options;
    app.programFolder = "/opt/kalvix";
    kalvix::testing::TestCaseFolder runs("runs");
    kalvix::testing::TestCaseFolder elsewhere("elsewhere");
    options.SetVekfileDir(runs.Folder().c_str());
    CScopedStringTable texts{{{1073, "Prediction"}, {1075, "pdn"}}};
    InstallPredictionFilePrompts();
    const struct {
        std::string entryPath;
        std::string folder, name;
    } cases[] = {
        {"", runs.Folder(), "Prediction"},
        {elsewhere.Path("line 2.pdn"), elsewhere.Folder(), "line 2.pdn"},
        {"/gone/line 3.pdn", runs.Folder(), "line 3.pdn"},  // its folder no longer exists
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entryPath);
        SFileChooserRequest asked;
        CScopedFileChooserHandler chooser([&](const SFileChooserRequest& request, std::vector<CString>& paths, int&) {
            asked = request;
            paths.push_back(JoinLocalPath(request.initialFolder, "saved"));
            return true;
        });
        CReflowPredictor prediction;
        CString error, written;
        ASSERT_TRUE(SavePredictionFile(&prediction, c.entryPath.c_str(), &error, true, &written)) << error.GetString();
        EXPECT_FALSE(asked.open);
        EXPECT_EQ(asked.initialFolder, CString(c.folder.c_str()));
        EXPECT_EQ(GetFileNameFromPath(asked.fileName), CString(c.name.c_str()));
        EXPECT_EQ(written, JoinLocalPath(c.folder.c_str(), "saved.pdn"));
        EXPECT_TRUE(IsPredictionFile(written));
    }
    // Cancelled: nothing is written.
    CScopedFileChooserHandler cancel([](const SFileChooserRequest&, std::vector<CString>&, int&) { return false; });
    CReflowPredictor prediction;
    CString error, written;
    EXPECT_FALSE(SavePredictionFile(&prediction, "", &error, true, &written));
    EXPECT_TRUE(written.IsEmpty());
    RemovePredictionFilePrompts();
}

// Saving a trend analysis: one never saved, saved only under the untitled
// name, or saved again with save-as asks for a name, starting in the folder
// of its first run (the run-file folder when it has none); a saved one is
// written where it lies. A chosen name without extension gets the trend's.
TEST_F(FilePrompts, TrendAnalysesAskForANameInTheirFirstRunsFolder)
{
    app.options = &options;
    kalvix::testing::TestCaseFolder runs("runs");
    kalvix::testing::TestCaseFolder lineRuns("line runs");
    kalvix::testing::TestCaseFolder saved("saved");
    options.SetVekfileDir(runs.Folder().c_str());
    CScopedStringTable texts{{{149, "Untitled"}, {764, ".tra"}, {1151, ".tra"}}};
    const std::string own = saved.Path("own.tra");
    const struct {
        std::string path;
        bool withRun;
        int forcePrompt;
        std::string askedIn;  // empty: no dialog
        std::string written;
    } cases[] = {
        {"", true, 0, lineRuns.Folder(), lineRuns.Path("chosen.tra")},
        {"Untitled", true, 0, lineRuns.Folder(), lineRuns.Path("chosen.tra")},
        {"own.tra", true, 0, lineRuns.Folder(), lineRuns.Path("chosen.tra")},  // a name without a folder
        {own, true, 0, "", own},
        {own, true, 1, lineRuns.Folder(), lineRuns.Path("chosen.tra")},
        {"", false, 0, runs.Folder(), runs.Path("chosen.tra")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.forcePrompt));
        std::vector<CString> askedIn;
        CScopedFileChooserHandler chooser([&](const SFileChooserRequest& request, std::vector<CString>& paths, int&) {
            askedIn.push_back(request.initialFolder);
            EXPECT_FALSE(request.open);
            paths.push_back(JoinLocalPath(request.initialFolder, "chosen"));
            return true;
        });
        CSimpleTrendAnalysis trend;
        if (c.withRun)
            trend.AddFile(lineRuns.Path("first.vek").c_str());
        trend.SetPathName(c.path.c_str());
        ASSERT_EQ(SaveTrendAnalysis(&trend, c.forcePrompt, 1), 1);
        if (c.askedIn.empty())
            EXPECT_TRUE(askedIn.empty());
        else
            EXPECT_EQ(askedIn, (std::vector<CString>{CString(c.askedIn.c_str())}));
        EXPECT_EQ(trend.GetPathName(), CString(c.written.c_str()));
        EXPECT_TRUE(std::filesystem::exists(c.written));
        std::filesystem::remove(c.written);
    }
    // Cancelled: nothing is written and the trend keeps its name.
    CScopedFileChooserHandler cancel([](const SFileChooserRequest&, std::vector<CString>&, int&) { return false; });
    CSimpleTrendAnalysis trend;
    EXPECT_EQ(SaveTrendAnalysis(&trend, 1, 1), 0);
    EXPECT_TRUE(trend.GetPathName().IsEmpty());
    EXPECT_EQ(SaveTrendAnalysis(nullptr, 0, 1), 0);
}

// Templates were saved in the home folder while the reports folder did not
// exist, and then looked for in that missing folder (the dialog fell back to
// the program folder): saving and opening share one folder.
TEST_F(FilePrompts, ReportTemplatesAreLookedForWhereTheyAreSaved)
{
    const std::filesystem::path made = std::filesystem::temp_directory_path() / ("reports_" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    const CString home(QDir::homePath().toUtf8().constData());
    const struct {
        std::string reports;
        CString expected;
    } cases[] = {
        {made.string(), CString(made.string().c_str())},
        {(made / "never made").string(), home},
        {"", home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reports);
        options.SetReportsDir(CString(c.reports.c_str()));
        EXPECT_EQ(ReportsFolderInUse(&options), c.expected);
    }
    EXPECT_EQ(ReportsFolderInUse(nullptr), home);
    std::filesystem::remove_all(made);
}

TEST_F(FilePrompts, WithoutOptionsNothingIsAsked)
{
    CString path;
    EXPECT_EQ(OpenRunFile(path, "/data/runs/a.vek"), CString("(not asked)"));
    EXPECT_TRUE(path.IsEmpty());

    // The caller's own options stand in for the application's.
    app.programFolder = "/opt/kalvix";
    EXPECT_EQ(OpenRunFile(path, "/data/runs/a.vek", &options), UserFilesFallbackFolder(&options));
    EXPECT_EQ(path, CString("/data/runs/a.vek"));
}


TEST_F(FilePrompts, TheRequestShapesTheDialogAndItsRememberedFolder)
{
    app.options = &options;
    CScopedStringTable texts{{{1, "Runs (*.vek)|*.vek|All (*.*)|*.*||"}, {2, ".vek"}, {3, "Runs only|"}}};
    std::vector<SFileChooserRequest> asked;
    std::vector<CString> answers;
    CScopedFileChooserHandler chooser([&](const SFileChooserRequest& request, std::vector<CString>& paths, int&) {
        asked.push_back(request);
        paths.push_back(answers.front());
        return true;
    });
    // The remembered folder wins and the proposed name keeps its file part;
    // a trailing separator is dropped.
    options.SetRememberLastDirectory(1);
    SetLastFolderForKind(&options, "/data/remembered/", kFolderRunFiles);
    CString path = "/start";
    answers = {"/data/remembered/b.vek"};
    SFilePromptRequest save;
    save.filterId = 1;
    save.defaultExtensionId = 2;
    save.path = &path;
    save.open = 0;
    save.fileName = "/elsewhere/a.vek";
    save.folderKind = kFolderRunFiles;
    ASSERT_EQ(PromptFileName(save), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].initialFolder, CString("/data/remembered"));
    EXPECT_EQ(asked[0].fileName, CString("/data/remembered/a.vek"));
    EXPECT_EQ(asked[0].defaultExtension, CString("vek"));

    // A fixed-folder dialog whose filter has one "|" offers the default
    // extension alone; folder kind 18 remembers nothing.
    asked.clear();
    path = "/fixed";
    answers = {"/fixed/c.vek"};
    SFilePromptRequest fixed;
    fixed.filterId = 3;
    fixed.defaultExtensionId = 2;
    fixed.path = &path;
    fixed.fixedFolder = 1;
    fixed.folderKind = kFolderNone;
    ASSERT_EQ(PromptFileName(fixed), 1);
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].filters.size(), 1u);
    EXPECT_EQ(asked[0].filters[0].second, CString("*.vek"));
    EXPECT_EQ(path, CString("/fixed/c.vek"));
    EXPECT_TRUE(GetLastFolderForKind(&options, kFolderNone).IsEmpty());
    // A fixed kind remembers nothing either.
    options.SetFixVekfileDir(1);
    EXPECT_TRUE(GetLastFolderForKind(&options, kFolderRunFiles).IsEmpty());
}

TEST_F(FilePrompts, ToleranceCurvesAreCheckedExceptInKilnInstallations)
{
    // Any file that is no tolerance curve.
    const std::string other = (std::filesystem::temp_directory_path() / "file_prompts_not_a_curve.tol").string();
    std::ofstream(other) << "no store";
    int messages = 0;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest&) {
        ++messages;
        return IDOK;
    });
    CScopedFileChooserHandler chooser([&](const SFileChooserRequest&, std::vector<CString>& paths, int&) {
        paths.push_back(other.c_str());
        return true;
    });
    struct Case
    {
        int family;
        int accepted;
    };
    for (const Case& c : std::vector<Case>{{kFamilyOven, 0}, {kFamilyKiln, 1}}) {
        CGlobalOptions own(c.family);
        app.options = &own;
        messages = 0;
        CString path;
        EXPECT_EQ(PromptToleranceCurveFile(&path, 0, CMilliseconds(), nullptr, nullptr), c.accepted) << c.family;
        EXPECT_EQ(messages > 0, c.accepted == 0) << c.family;
        EXPECT_EQ(path, c.accepted ? CString(other.c_str()) : CString()) << c.family;
    }
    app.options = nullptr;
    std::filesystem::remove(other);
}

} // namespace

} // namespace file_prompts_test

namespace file_prompts_test {

namespace {

TEST_F(FilePrompts, AFixedProductFolderKeepsThePictureChoiceInsideIt)
{
    app.options = &options;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kalvix_picture_prompt";
    std::filesystem::create_directories(folder);
    const CString inside = (folder / "board.bmp").string().c_str();
    std::ofstream(inside.GetString()) << "BM";
    CString start = folder.string().c_str();
    struct Case {
        int fixed;
        const char* chosen;
        bool taken;
    };
    for (const Case& c : {Case{1, inside.GetString(), true}, Case{1, "/elsewhere/board.bmp", false},
                          Case{0, "/elsewhere/board.bmp", true}}) {
        options.SetFixProductDir(c.fixed);
        std::vector<CString> patterns;
        CScopedFileChooserHandler chooser([&](const SFileChooserRequest& request, std::vector<CString>& paths, int&) {
            for (const auto& filter : request.filters)
                patterns.push_back(filter.second);
            paths.push_back(c.chosen);
            return true;
        });
        const CString chosen = PromptPictureFile(start);
        EXPECT_EQ(chosen.IsEmpty(), !c.taken) << c.chosen << " fixed " << c.fixed;
        if (c.fixed) {
            EXPECT_NE(std::find(patterns.begin(), patterns.end(), CString("*.bmp")), patterns.end());
        }
    }
    // Not fixed: the program's open dialog with the pictures' filter and
    // title; the folder the user ended in is remembered with the products'.
    options.SetFixProductDir(0);
    CScopedStringTable texts{{{515, "Pictures|*.png;*.bmp|All files|*.*||"}, {2587, "Picture"}, {2590, "Open %1"}}};
    SFileChooserRequest asked;
    CScopedFileChooserHandler chooser([&](const SFileChooserRequest& request, std::vector<CString>& paths, int&) {
        asked = request;
        paths.push_back("/elsewhere/board.bmp");
        return true;
    });
    EXPECT_EQ(PromptPictureFile(start), CString("/elsewhere/board.bmp"));
    ASSERT_FALSE(asked.filters.empty());
    EXPECT_EQ(asked.filters[0].second, CString("*.png;*.bmp"));
    EXPECT_EQ(asked.title, CString("Open Picture"));
    EXPECT_EQ(GetLastFolderForKind(&options, kFolderProducts), CString("/elsewhere/"));
    std::filesystem::remove_all(folder);
}

} // namespace

} // namespace file_prompts_test
