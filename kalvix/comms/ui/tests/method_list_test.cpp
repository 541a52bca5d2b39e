// The stored reset methods of a folder: listing, numbering of new methods,
// renaming and deleting, and what a commit leaves on disk.
#include "kalvix/comms/ui/method_list.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/reset_method.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/model/documents/document_files.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace method_list_test {

namespace {

namespace fs = std::filesystem;

// Runs the method list against a real folder and checks both the entries shown and the files left
// behind. Store writes method files with a numeric mark, Load fills a list from the folder, and
// Files and MarkOf read back what is on disk. The mark tells whose parameters a file holds after a
// rename or delete. Edits are made on the list first and reach the folder with CommitChanges, so a
// test can alter the folder in between. The order of loaded entries is not assumed: tests sort
// them, search them or ask for the selected name.
class MethodListTest : public ::testing::Test
{
protected:
    MethodListTest()
        : texts({{548, "Method"}, {550, ".mth"}, {553, "Current settings"}, {555, "Not saved: %1"},
                 {586, "No method: %1"}})
    {
        kalvix::ui::test::App();
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests of one process share the path, so whatever is there is removed first.
        folder = fs::temp_directory_path() / ("kalvix-methods-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        SetDocumentMessageHandler([this](const CString& text, unsigned) { messages.push_back(text.GetString()); });
    }
    ~MethodListTest() override
    {
        // The handler captures this fixture, so it must be gone before the fixture is.
        SetDocumentMessageHandler(nullptr);
        std::error_code ec;
        // The error_code overload does not throw on a file system error, which matters in a
        // destructor.
        fs::remove_all(folder, ec);
    }

    // A method file whose parameters carry the manual-reset value as a mark.
    void Store(const std::string& name, unsigned mark)
    {
        CResetParameters parameters;
        parameters.SetManualReset(mark);
        // A failed ASSERT here only leaves Store; the test that called it carries on, already
        // marked as failed.
        ASSERT_EQ(SaveResetParameters(&parameters, (folder / name).string().c_str()), 1);
    }

    unsigned MarkOf(const std::string& name)
    {
        CResetParameters parameters;
        // No test stores 999, so if loading fails and leaves the parameters alone, the result
        // cannot pass for a stored mark.
        parameters.SetManualReset(999);
        LoadResetParameters(&parameters, (folder / name).string().c_str());
        return parameters.GetManualReset();
    }

    std::set<std::string> Files() const
    {
        // A set gives a fixed order, which directory iteration does not. Subfolders are listed as
        // well as files.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    static std::vector<std::string> Entries(const CMethodList& list)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < list.count(); ++i)
            entries.push_back(list.item(i)->text().toStdString());
        return entries;
    }

    void Load(CMethodList& list)
    {
        // The folder must be set before Load reads it. The path is passed without a closing
        // separator, which SetFolder adds.
        list.SetFolder(folder.string().c_str());
        list.Load();
    }

    CScopedStringTable texts;
    fs::path folder;
    std::vector<std::string> messages;
};

}  // namespace

TEST_F(MethodListTest, ListsTheReadableMethodsAndHandsOnTheSelection)
{
    Store("A.mth", 1);
    Store("B.mth", 2);
    // Each temporary stream closes at the end of its statement, so both files are complete on disk
    // before the list loads.
    std::ofstream(folder / "Broken.mth") << "not a method";
    std::ofstream(folder / "Other.txt") << "x";
    CMethodList list;
    Load(list);
    std::vector<std::string> entries = Entries(list);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(messages.size(), 1u);  // the unreadable file is reported

    CResetParameters out;
    // Loading selects nothing: until a row is chosen there is nothing to copy and the selected
    // name is empty.
    EXPECT_FALSE(list.CopySelectedTo(out));
    EXPECT_EQ(list.GetSelectedName(), CString());
    list.setCurrentRow(0);
    ASSERT_TRUE(list.CopySelectedTo(out));
    // Either method may be in row 0, so the expected mark follows the name: 1 for A, 2 for B.
    EXPECT_EQ(out.GetManualReset(), list.GetSelectedName() == CString("A") ? 1u : 2u);
}

TEST_F(MethodListTest, FoldersGetTheirSeparator)
{
    CMethodList list;
    list.SetFolder("C:");
    // A path that ends in a colon stays as it is; other paths get a closing slash. CMethod keeps
    // the same rule.
    EXPECT_EQ(list.GetFolder(), CString("C:"));
    list.SetFolder("/data/methods");
    EXPECT_EQ(list.GetFolder(), CString("/data/methods/"));
    CMethod method;
    method.SetFolder("ab");
    EXPECT_EQ(method.GetFolder(), CString("ab/"));
}

TEST_F(MethodListTest, NewMethodsAreNumberedPastTheListAndPastNamesInUse)
{
    for (const char* name : {"A.mth", "B.mth", "C.mth"})
        Store(name, 0);
    struct Case
    {
        bool currentSettings;
        const char* expected;
    };
    // The number depends on the entries in the list. Three methods give "Method 5"; the same three
    // with the current settings on top make four entries and give "Method 4".
    for (const Case& c : {Case{false, "Method 5"}, Case{true, "Method 4"}}) {
        CMethodList list;
        Load(list);
        if (c.currentSettings)
            list.SetCurrentSettings(CResetParameters());
        list.AddMethod(CResetParameters());
        EXPECT_EQ(list.GetSelectedName(), CString(c.expected));
        // The new method goes to the end of the list and becomes the selection, so it can be
        // renamed at once.
        EXPECT_EQ(list.currentRow(), list.count() - 1);
        EXPECT_EQ(Entries(list).front(), c.currentSettings ? "Current settings" : Entries(list).front());
    }
    // A number already taken by a method (or a file of the folder) is passed
    // over: the commit must not write over it.
    Store("Method 5.mth", 55);
    CMethodList list;
    Load(list);
    list.AddMethod(CResetParameters());
    EXPECT_EQ(list.GetSelectedName(), CString("Method 6"));
    list.CommitChanges();
    // The mark 55 would be lost if the new method had been written to this file.
    EXPECT_EQ(MarkOf("Method 5.mth"), 55u);
    EXPECT_TRUE(Files().count("Method 6.mth"));
}

TEST_F(MethodListTest, RenameWritesTheNewFileAndRemovesTheOld)
{
    Store("A.mth", 7);
    CMethodList list;
    Load(list);
    list.setCurrentRow(0);
    ASSERT_TRUE(list.RenameSelected("B"));
    EXPECT_EQ(Entries(list), std::vector<std::string>{"B"});
    list.CommitChanges();
    EXPECT_EQ(Files(), std::set<std::string>{"B.mth"});
    // The mark 7 shows that the renamed file carries the old method's parameters, not fresh ones.
    EXPECT_EQ(MarkOf("B.mth"), 7u);
}

TEST_F(MethodListTest, ARenameThatCannotBeSavedKeepsTheOldFile)
{
    Store("A.mth", 7);
    CMethodList list;
    Load(list);
    list.setCurrentRow(0);
    ASSERT_TRUE(list.RenameSelected("B"));
    // Meanwhile something that is no method file takes the new name.
    fs::create_directories(folder / "B.mth");
    // A folder named B.mth makes the save fail. The old file may therefore go only after the new
    // one is written, or the method would be lost.
    list.CommitChanges();
    EXPECT_FALSE(messages.empty());
    EXPECT_TRUE(Files().count("A.mth"));
    EXPECT_EQ(MarkOf("A.mth"), 7u);
}

TEST_F(MethodListTest, NamesThatAreNoFileTitleOrAreHeldByAnotherMethodAreRefused)
{
    Store("A.mth", 1);
    Store("B.mth", 2);
    CMethodList list;
    Load(list);
    list.setCurrentRow(0);
    const CString selected = list.GetSelectedName();
    // Takes the name of the method that is not selected, in lower case: names that differ only in
    // case count as the same.
    const CString other = selected == CString("A") ? CString("b") : CString("a");
    for (const CString& name : {other, CString("../x"), CString("sub/x"), CString(""), CString("a:b"), CString("  ")})
        EXPECT_FALSE(list.RenameSelected(name)) << name.GetString();
    EXPECT_EQ(list.GetSelectedName(), selected);
    // Refused names must leave no pending change, so this commit has nothing to rename or remove.
    list.CommitChanges();
    EXPECT_EQ(Files(), (std::set<std::string>{"A.mth", "B.mth"}));
    EXPECT_EQ(MarkOf("A.mth"), 1u);
    EXPECT_EQ(MarkOf("B.mth"), 2u);
    // The method's own name in another case is its own.
    EXPECT_TRUE(list.RenameSelected(selected == CString("A") ? CString("a") : CString("b")));
}

TEST_F(MethodListTest, DeleteThenCommitRemovesTheFileUnlessAnotherMethodNowHasItsName)
{
    Store("A.mth", 1);
    Store("B.mth", 2);
    {
        CMethodList list;
        Load(list);
        list.setCurrentRow(list.count() - 1);
        ASSERT_EQ(list.DeleteSelected(), 1);
        EXPECT_EQ(list.count(), 1);
        EXPECT_EQ(list.currentRow(), 0);  // the new last entry
        list.CommitChanges();
        EXPECT_EQ(Files().size(), 1u);
    }
    // Which of the two files is left depends on the list's order, so its name is read from the
    // folder. Dropping the 4 characters of ".mth" turns "A.mth" into "A".
    const std::string kept = *Files().begin();
    const std::string keptTitle = kept.substr(0, kept.size() - 4);
    Store("C.mth", 3);
    {
        // Delete the kept method, then give C its name: the file stays, now
        // holding C.
        CMethodList list;
        Load(list);
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->text().toStdString() == keptTitle)
                list.setCurrentRow(i);
        ASSERT_EQ(list.DeleteSelected(), 1);
        list.setCurrentRow(0);
        ASSERT_EQ(list.GetSelectedName(), CString("C"));
        // The name is free again because its holder was deleted from the list, although its file
        // is still on disk.
        ASSERT_TRUE(list.RenameSelected(keptTitle.c_str()));
        // This commit has a deletion and a save for the same file name. The removal must not take
        // away the file that now holds C, and C.mth itself must go.
        list.CommitChanges();
    }
    EXPECT_EQ(Files(), std::set<std::string>{kept});
    EXPECT_EQ(MarkOf(kept), 3u);
}

TEST_F(MethodListTest, TheCurrentSettingsEntryIsFirstAndNeverRenamed)
{
    Store("A.mth", 1);
    CMethodList list;
    Load(list);
    CResetParameters current;
    current.SetManualReset(42);
    // Set after loading, the entry still goes in front of the methods already listed.
    list.SetCurrentSettings(current);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"Current settings", "A"}));
    list.setCurrentRow(0);
    EXPECT_FALSE(list.RenameSelected("X"));
    CResetParameters out;
    ASSERT_TRUE(list.CopySelectedTo(out));
    EXPECT_EQ(out.GetManualReset(), 42u);
    // The result is 1 here too, yet the entry stays in the list, so the return value does not tell
    // that something was removed.
    EXPECT_EQ(list.DeleteSelected(), 1);
    EXPECT_EQ(Entries(list).front(), "Current settings");
    list.CommitChanges();
    // The current settings exist only in the list: a commit writes no file for them.
    EXPECT_EQ(Files(), std::set<std::string>{"A.mth"});
}

}  // namespace method_list_test
