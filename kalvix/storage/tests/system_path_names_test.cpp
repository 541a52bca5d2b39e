// Files whose names go beyond ASCII, through every call the program makes on a
// path: the program holds the names in Windows-1252, the system in UTF-8.
#include "kalvix/storage/file_list.h"
#include "kalvix/storage/tests/storage_fixture.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/file.h"
#include "platform/afx/system_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace system_path_names_test {
namespace {

namespace fs = std::filesystem;
using namespace kalvix::afx;

struct NameCase
{
    const char* label;
    const char* folder;   // as the system names it (UTF-8); "" for none
    const char* name;
    bool usable;          // whether the program can hold the path
};

const NameCase kCases[] = {
    {"accents", "\xC3\x9Cn\xC3\xAF" "code dir", "Caf\xC3\xA9 Run.vek", true},
    {"Cyrillic folder", "\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5", "run.vek", false},
    {"CJK name", "", "\xE6\xB8\xA9\xE5\xBA\xA6.vek", false},
    {"euro sign", "", "\xE2\x82\xAC 5.vek", true},
    {"trailing dot", "", "Run.", true},
    {"line break", "", "Line\nbreak.vek", true},
};

// What the folder holds, as the system names it.
std::vector<std::string> SystemNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool Listed(const std::vector<SFolderEntry>& entries, const CString& name)
{
    return std::any_of(entries.begin(), entries.end(), [&](const SFolderEntry& e) { return e.name == name; });
}

}  // namespace

TEST(SystemPathNames, EachNameWorksEverywhereOrIsRefusedWithoutASecondFile)
{
    for (const NameCase& c : kCases) {
        SCOPED_TRACE(c.label);
        StorageDir dir;
        const fs::path systemFolder = *c.folder ? fs::path(dir.Path()) / c.folder : fs::path(dir.Path());
        const std::string systemPath = (systemFolder / c.name).string();
        CString root, folder, path;
        ASSERT_TRUE(FromSystemPath(dir.Path(), root));
        const bool held = FromSystemPath(systemFolder.string(), folder) && FromSystemPath(systemPath, path);
        ASSERT_EQ(held, c.usable);

        if (!c.usable) {
            // The user is told which file, and why; no other file appears.
            EXPECT_NE(UnusableNameMessage(systemPath).Find("cannot be used"), -1);
            EXPECT_TRUE(path.IsEmpty());
            fs::create_directories(systemFolder);
            std::ofstream(systemPath) << "made elsewhere";
            std::vector<SFolderEntry> entries;
            std::vector<std::string> unusable;
            ASSERT_TRUE(ListFolder(root, entries, &unusable));
            EXPECT_TRUE(entries.empty());
            EXPECT_EQ(unusable, std::vector<std::string>{*c.folder ? c.folder : c.name});
            CFileSearch search;
            EXPECT_FALSE(search.Search(root, "*.*", 1, 1, 0));
            EXPECT_EQ(SystemNames(systemFolder), std::vector<std::string>{c.name});
            continue;
        }

        // Create and save: a document of the store, under the name the system shows.
        if (*c.folder) {
            ASSERT_EQ(MakeFolder(folder), 0);
        }
        {
            CVekStore store(path);
            ASSERT_EQ(store.Create(), 1);
            ASSERT_EQ(store.Close(), 1);
        }
        EXPECT_EQ(SystemNames(systemFolder), std::vector<std::string>{c.name});

        // List: the folder listing and the file search give the name back.
        std::vector<SFolderEntry> entries;
        ASSERT_TRUE(ListFolder(folder, entries));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, CString(path.Mid(folder.GetLength() + 1)));
        CFileSearch search;
        ASSERT_TRUE(search.Search(root, "*", 1, 1, 0));
        ASSERT_EQ(search.GetCount(), 1);
        EXPECT_STREQ(search.GetAt(0)->m_szFullName, path.GetString());

        // Reopen.
        EXPECT_TRUE(IsFilePath(path));
        {
            CVekStore store;
            store.SetPath(path);
            EXPECT_NE(store.Open(0), 0);
        }
        CFileStatus status;
        ASSERT_TRUE(CFile::GetStatus(path, status));
        EXPECT_STREQ(status.m_szFullName, path.GetString());

        // Rename, then delete.
        const CString renamed = folder + "/Renamed " + path.Mid(folder.GetLength() + 1);
        CFile::Rename(path, renamed);
        EXPECT_EQ(SystemNames(systemFolder), std::vector<std::string>{std::string("Renamed ") + c.name});
        ASSERT_TRUE(ListFolder(folder, entries));
        EXPECT_TRUE(Listed(entries, renamed.Mid(folder.GetLength() + 1)));
        CFile::Remove(renamed);
        EXPECT_TRUE(SystemNames(systemFolder).empty());
    }
}

TEST(SystemPathNames, ConversionsKeepEveryWindowsCharacterAndRefuseTheRest)
{
    // Every byte the code page defines comes back from the system's form.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    CString back;
    ASSERT_TRUE(FromSystemPath(ToSystemPath(all), back));
    EXPECT_EQ(back.str(), all);
    EXPECT_EQ(ToFsPath("Caf\xE9").native(), "Caf\xC3\xA9");

    // Bytes that are not UTF-8, overlong forms and halves of surrogate pairs
    // are refused like characters outside the code page.
    for (const char* bad : {"Caf\xE9", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF0\x9F\x98\x80"}) {
        CString path("left over");
        EXPECT_FALSE(FromSystemPath(bad, path)) << bad;
        EXPECT_TRUE(path.IsEmpty());
    }
}

}  // namespace system_path_names_test
