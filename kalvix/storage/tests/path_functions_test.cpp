/*
 * Pins down the path helpers with tables of inputs and expected texts: splitting, separators,
 * conversion between stored drive-letter paths and local ones, unique names, lookup in folders and
 * shortening for display. S turns results into std::string so that they can be compared and
 * printed. Drive folders and the ellipsis text are settings outside the functions, so a test has
 * to set them before the calls and the drive folder has to be taken back afterwards.
 */
#include "kalvix/storage/path_functions.h"

#include "kalvix/foundation/string_table.h"
#include "storage_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace path_functions_test {

namespace {

std::string S(const CString& s)
{
    return std::string(static_cast<const char*>(s));
}

void Touch(const std::string& path)
{
    std::ofstream(path) << "x";
}

std::string CurrentDirectory()
{
    return std::filesystem::current_path().string();
}

} // namespace

TEST(PathFunctions, SplitsPathsLikeTheRunTimeSplit)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* dir;
        const char* ext;
        const char* withoutExt;
    };
    // In each case directory plus name gives back the path, and so does the path without extension
    // plus the extension. The directory ends after the last slash, backslash or colon, and only a
    // dot behind that point starts an extension: the dot in the folder data.pro is ignored, and
    // run.tar.vek loses just .vek.
    const std::vector<Case> cases = {
        {"C:\\a.b\\file", "file", "C:\\a.b\\", "", "C:\\a.b\\file"},
        {"C:\\data.pro\\run.pro", "run.pro", "C:\\data.pro\\", ".pro", "C:\\data.pro\\run"},
        {"C:\\Runs\\", "", "C:\\Runs\\", "", "C:\\Runs\\"},
        {"run.tar.vek", "run.tar.vek", "", ".vek", "run.tar"},
        {"C:file.txt", "file.txt", "C:", ".txt", "C:file"},
        {"/home/user/runs/oven 1.ovn", "oven 1.ovn", "/home/user/runs/", ".ovn", "/home/user/runs/oven 1"},
        {"dir/sub\\mixed.x", "mixed.x", "dir/sub\\", ".x", "dir/sub\\mixed"},
        {"file.", "file.", "", ".", "file"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(S(GetFileNameFromPath(c.path)), c.name);
        EXPECT_EQ(S(GetDirectoryFromPath(c.path)), c.dir);
        EXPECT_EQ(S(GetFileExtension(c.path)), c.ext);
        EXPECT_EQ(S(RemoveFileExtension(c.path)), c.withoutExt);
    }
    EXPECT_FALSE(GetExeFileName().IsEmpty());
}

TEST(PathFunctions, SeparatorsAndTitles)
{
    CString path = "\\x\\";
    // The flag picks the end: 1 trims the trailing backslash and leaves the leading one, 0 does
    // the reverse.
    TrimBackslash(path, 1);
    EXPECT_EQ(S(path), "\\x");
    path = "\\x\\";
    TrimBackslash(path, 0);
    EXPECT_EQ(S(path), "x\\");
    path = "";
    TrimBackslash(path, 1);
    EXPECT_EQ(S(path), "");

    struct AppendCase
    {
        const char* in;
        const char* out;
    };
    // The separator follows the style of the path, and one that is already there is not doubled;
    // the call returns 1 in both situations.
    for (const AppendCase& c : std::vector<AppendCase>{{"C:\\Runs", "C:\\Runs\\"},
                                                       {"C:\\Runs\\", "C:\\Runs\\"},
                                                       {"/home/runs", "/home/runs/"},
                                                       {"/home/runs/", "/home/runs/"},
                                                       {"", ""}}) {
        CString folder = c.in;
        EXPECT_EQ(AppendBackslash(folder), 1);
        EXPECT_EQ(S(folder), c.out);
    }

    for (const char* good : {"run 1", "", "Oven_A-2"})
        EXPECT_TRUE(IsValidFileTitle(good)) << good;
    for (const char* bad : {"run.1", "a/b", "what?", "a\\b", "a:b", "a*", "a|b", "\"q\"", "<x>"})
        EXPECT_FALSE(IsValidFileTitle(bad)) << bad;
}

TEST(PathFunctions, StoredAndLocalPathsMeetInOnePlace)
{
    // With no folder set for a drive, its letter is dropped and the rest starts at the root. In
    // the other direction Z: stands for the local root.
    EXPECT_EQ(S(ToLocalPath("C:\\Runs\\oven 1.vek")), "/Runs/oven 1.vek");
    EXPECT_EQ(S(ToLocalPath("Z:\\home\\user\\a.vek")), "/home/user/a.vek");
    EXPECT_EQ(S(ToLocalPath("Runs\\a.vek")), "Runs/a.vek");
    EXPECT_EQ(S(ToLocalPath("/already/local")), "/already/local");
    EXPECT_EQ(S(ToLocalPath("")), "");
    EXPECT_EQ(S(ToStoredPath("/home/user/a.vek")), "Z:\\home\\user\\a.vek");
    EXPECT_EQ(S(ToStoredPath("Runs/a.vek")), "Runs\\a.vek");
    EXPECT_EQ(S(ToStoredPath("C:\\Runs\\a.vek")), "C:\\Runs\\a.vek");

    SetDriveFolder('c', "/srv/kalvix/c");
    EXPECT_EQ(S(ToLocalPath("c:\\Runs\\a.vek")), "/srv/kalvix/c/Runs/a.vek");
    EXPECT_EQ(S(ToStoredPath("/srv/kalvix/c/Runs/a.vek")), "C:\\Runs\\a.vek");
    // The folder has to match as a whole part: cx merely begins like /srv/kalvix/c and must not be
    // taken for drive C.
    EXPECT_EQ(S(ToStoredPath("/srv/kalvix/cx/a.vek")), "Z:\\srv\\kalvix\\cx\\a.vek");
    // Every local path comes back unchanged after a round trip.
    for (const char* local : {"/srv/kalvix/c/Runs/a.vek", "/tmp/x y/z.vek", "/"})
        EXPECT_EQ(S(ToLocalPath(ToStoredPath(local))), local);
    // The mapping stays in force until it is taken back, and later conversions of C: paths would
    // still go to that folder.
    SetDriveFolder('C', nullptr);
    EXPECT_EQ(S(ToLocalPath("C:\\Runs\\a.vek")), "/Runs/a.vek");

    EXPECT_EQ(S(JoinLocalPath("/a/", "b")), "/a/b");
    // Exactly one slash joins the parts, and a leading slash in the second does not replace the
    // first, as it would with operator/ of std::filesystem.
    EXPECT_EQ(S(JoinLocalPath("/a", "/b")), "/a/b");
    EXPECT_EQ(S(JoinLocalPath("", "b")), "b");
}

TEST(PathFunctions, UniqueNamesSkipFilesAndFolders)
{
    StorageDir dir;
    EXPECT_EQ(S(MakeUniqueFileName(dir.Path().c_str(), "Run.vek")), "Run.vek");
    Touch(dir.File("Run.vek"));
    // The number goes in front of the extension and counts up from 1 until neither a file nor a
    // folder has the name.
    EXPECT_EQ(S(MakeUniqueFileName(dir.Path().c_str(), "Run.vek")), "Run 1.vek");
    Touch(dir.File("Run 1.vek"));
    EXPECT_EQ(S(MakeUniqueFileName((dir.Path() + "/").c_str(), "Run.vek")), "Run 2.vek");
    std::filesystem::create_directory(dir.File("Run 2.vek"));
    EXPECT_EQ(S(MakeUniqueFileName(dir.Path().c_str(), "Run.vek")), "Run 3.vek");
    Touch(dir.File("Oven"));
    EXPECT_EQ(S(MakeUniqueFileName(dir.Path().c_str(), "Oven")), "Oven 1");
}

TEST(PathFunctions, FileExistsInFolderLeavesTheCurrentDirectoryAlone)
{
    StorageDir dir;
    std::filesystem::create_directories(dir.File("sub/deeper"));
    Touch(dir.File("top.vek"));
    Touch(dir.File("sub/deeper/low.VEK"));
    const std::string before = CurrentDirectory();

    struct Case
    {
        std::string path;
        BOOL recurse;
        std::string folder;
        bool expected;
    };
    const std::vector<Case> cases = {
        {dir.File("top.vek"), FALSE, "", true},
        {dir.File("*.vek"), FALSE, "", true},
        {"top.vek", FALSE, dir.Path(), true},
        {"low.vek", FALSE, dir.Path(), false},
        {"low.vek", TRUE, dir.Path(), true},       // names compare without regard to case
        {"sub\\deeper\\low.vek", FALSE, dir.Path(), true}, // relative to the folder
        {"nothing.vek", TRUE, dir.Path(), false},
        {dir.File("sub"), FALSE, "", false},       // folders are not files
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " in " + c.folder);
        EXPECT_EQ(FileExistsInFolder(c.path.c_str(), c.recurse, c.folder.c_str()), c.expected);
        // Checked after each case because the current directory is shared by the whole process,
        // and a lookup relative to a folder must not leave it switched.
        EXPECT_EQ(CurrentDirectory(), before);
    }
}

TEST(PathFunctions, CompactingPathsAndTexts)
{
    CScopedStringTable table({{IDS_PATH_ELLIPSIS, "..."}});
    CString path = "C:\\Folder\\Sub\\Deeper\\file.txt";
    ASSERT_EQ(path.GetLength(), 29);
    CompactPath(path, 20);
    EXPECT_EQ(S(path), "C:\\Folder\\...ile.txt"); // drive and first folder, ellipsis, the last 7
    EXPECT_EQ(path.GetLength(), 20);

    path = "C:\\Folder\\averyveryverylongname.txt";
    CompactPath(path, 20);
    // The name alone has 25 characters, more than the limit of 20. It is kept whole, so the result
    // has 29 characters and exceeds the limit.
    EXPECT_EQ(S(path), "...\\averyveryverylongname.txt");

    path = "/home/user/runs/deeper/file.vek";
    CompactPath(path, 22);
    EXPECT_EQ(S(path), "/home/...eper/file.vek");

    path = "C:\\short.vek";
    CompactPath(path, 20);
    EXPECT_EQ(S(path), "C:\\short.vek");

    // Two runs of one name in different folders never read alike in a list;
    // a path shown alone keeps its short form.
    const std::vector<CString> shown = CompactPathsApart(
        {"/home/user/build/program/Samples/Sample Oven Run.vek", "/home/user/copy/program/Samples/Sample Oven Run.vek",
         "/home/user/runs/a.vek", "/home/user/runs/a.vek"},
        30);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_NE(S(shown[0]), S(shown[1]));
    EXPECT_NE(S(shown[0]).find("build"), std::string::npos) << S(shown[0]);
    EXPECT_NE(S(shown[1]).find("copy"), std::string::npos) << S(shown[1]);
    EXPECT_EQ(S(shown[2]), "/home/user/runs/a.vek");
    EXPECT_EQ(S(shown[2]), S(shown[3]));

    CString text = "abcdefghijkl";
    CompactText(text, 10);
    // 2 + 3 + 4 = 9 characters: the end gets more room than the start, and the limit of 10 is not
    // quite used up.
    EXPECT_EQ(S(text), "ab...ijkl");
    text = "abc";
    CompactText(text, 10);
    EXPECT_EQ(S(text), "abc");
}

TEST(PathFunctions, ThermocoupleLettersAndEvenRounding)
{
    const std::vector<std::pair<int, const char*>> letters = {
        {2, "K"}, {3, "B"}, {4, "N"}, {5, "R"}, {6, "S"}, {7, "T"}, {8, "E"}, {9, "J"},
        {10, "K"}, {17, "H"}, {100, "V"}, {101, "I"}, {1, ""}, {11, ""}, {0, ""}, {-2, ""}};
    for (const auto& [code, letter] : letters)
        EXPECT_EQ(S(GetThermocoupleTypeLetter(code)), letter) << code;

    // The fraction is cut off first, then an odd number goes up by one: 4.9 becomes 4 and stays,
    // 3.7 becomes 3 and then 4, -3.2 becomes -3 and then -2.
    const std::vector<std::pair<double, double>> rounding = {
        {3.7, 4}, {4.9, 4}, {-3.2, -2}, {0.0, 0}, {1.0, 2}, {-1.5, 0}, {-4.0, -4}, {2.0, 2}};
    for (const auto& [value, expected] : rounding)
        EXPECT_DOUBLE_EQ(RoundUpToEven(value), expected) << value;
}

namespace {

struct FitProbe
{
    int maxLength;
    int calls = 0;
};

// The context must point to a FitProbe. Counting the calls lets the test check how the search
// proceeds, not just its result.
bool FitsWithin(const CString& text, void* context)
{
    auto* probe = static_cast<FitProbe*>(context);
    ++probe->calls;
    return text.GetLength() <= probe->maxLength;
}

} // namespace

TEST(PathFunctions, FittingAPathSearchesTheLongestCompactForm)
{
    CScopedStringTable table({{IDS_PATH_ELLIPSIS, "..."}});
    const CString path = "C:\\Folder\\Sub\\Deeper\\file.txt";
    FitProbe probe{15};
    const CString fitted = FitPathByTest(path, &FitsWithin, &probe);
    // 10 + 3 + 1 = 14 characters, one below the limit of 15: the search ends with 14 fitting and
    // 18 too long and does not try the lengths between.
    EXPECT_EQ(S(fitted), "C:\\Folder\\...t"); // tried 14 (fits), 21, 18
    EXPECT_EQ(probe.calls, 4);                 // the whole path, then three rounds

    FitProbe roomy{100};
    EXPECT_EQ(S(FitPathByTest(path, &FitsWithin, &roomy)), S(path));
    // The whole path is tested first, so one that fits costs a single call.
    EXPECT_EQ(roomy.calls, 1);

    // A short path that never fits ends after one round, unchanged.
    FitProbe tight{0};
    EXPECT_EQ(S(FitPathByTest("abc", &FitsWithin, &tight)), "abc");
    EXPECT_EQ(tight.calls, 2);
    EXPECT_EQ(S(FitPathByTest("", &FitsWithin, &tight)), "");
}

}  // namespace path_functions_test
