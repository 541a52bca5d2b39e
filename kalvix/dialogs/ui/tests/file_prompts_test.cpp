// Where the program's open and save dialogs start: the folder given, else
// the program folder, else (when the options say so) the folder remembered
// for the kind of document; the settings are the application's unless the
// caller brings its own.
#include "kalvix/dialogs/ui/file_prompts.h"

#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(OpenRunFile(path, "/data/runs/a.vek"), CString("/opt/kalvix"));
    EXPECT_EQ(path, CString("/data/runs/a.vek"));

    path = "/home/me/runs";
    EXPECT_EQ(OpenRunFile(path, "/data/runs/b.vek"), CString("/home/me/runs"));

    // Remembering the last folder: the folder of the last choice wins.
    options.SetRememberLastDirectory(1);
    path.Empty();
    EXPECT_EQ(OpenRunFile(path, "/data/other/c.vek"), CString("/data/runs"));
    EXPECT_EQ(path, CString("/data/other/c.vek"));
}

TEST_F(FilePrompts, WithoutOptionsNothingIsAsked)
{
    CString path;
    EXPECT_EQ(OpenRunFile(path, "/data/runs/a.vek"), CString("(not asked)"));
    EXPECT_TRUE(path.IsEmpty());

    // The caller's own options stand in for the application's.
    app.programFolder = "/opt/kalvix";
    EXPECT_EQ(OpenRunFile(path, "/data/runs/a.vek", &options), CString("/opt/kalvix"));
    EXPECT_EQ(path, CString("/data/runs/a.vek"));
}

} // namespace

} // namespace file_prompts_test
