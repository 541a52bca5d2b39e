// Run files left as ".bad" get their names back when their folder is
// listed: by their own name, or (a temporary file) by the last component
// of the name the run was stored under, never outside the folder.
#include "kalvix/dialogs/bad_run_files.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/legacy/v4_vek_index.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

namespace bad_run_files_test {

namespace fs = std::filesystem;

class BadRunFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { SetV4IndexEnabled(1); }
    void TearDown() override { SetV4IndexEnabled(0); }

    // A current-format run file under the name, the run stored as storedName.
    void Run(const char* name, const char* storedName)
    {
        CVekfile run(0);
        run.SetFilename(storedName);
        ASSERT_TRUE(SaveStoredObject(&run, dir.File(name).c_str(), ".bad", "Vekfiles\\Vekfile0"));
    }
    void Text(const char* name)
    {
        std::ofstream(dir.File(name)) << "not a document store";
    }
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.File("")))
            names.insert(entry.path().filename().string());
        return names;
    }

    model_a::ScratchDir dir;
    CScopedStringTable texts{{{761, ".vek"}}};
};

TEST_F(BadRunFilesTest, CurrentRunsGetTheirNamesBackAndOtherFilesStay)
{
    Run("RUN1.bad", "/elsewhere/Whatever.vek");
    Run("RUN2.bad", "");
    Run("~A12.bad", "C:\\Runs\\Line 3.vek");
    Run("~B7.bad", "../../etc/passwd");
    Text("old.bad");
    Text("RUN2.vek");
    EXPECT_TRUE(IsCurrentFormatStore(dir.File("RUN1.bad").c_str()));
    EXPECT_FALSE(IsCurrentFormatStore(dir.File("old.bad").c_str()));

    EXPECT_EQ(RecoverBadRunFiles(dir.File("").c_str()), 4);
    const std::set<std::string> names = Names();
    // RUN1 by its own name; RUN2's name is taken, so it is made unique;
    // the temporary file by the stored run's last name component only; a
    // stored name that climbs folders gives only its last component.
    EXPECT_TRUE(names.count("RUN1.vek"));
    EXPECT_TRUE(names.count("Line 3.vek"));
    EXPECT_TRUE(names.count("passwd.vek"));
    EXPECT_TRUE(names.count("old.bad"));
    EXPECT_TRUE(names.count("RUN2.vek"));
    EXPECT_EQ(names.size(), 6u);
    for (const std::string& name : names)
        EXPECT_EQ(name.find(".bad"), name == "old.bad" ? 3u : std::string::npos) << name;
}

TEST_F(BadRunFilesTest, WithTheIndexSwitchOffNothingIsRenamed)
{
    SetV4IndexEnabled(0);
    Run("RUN1.bad", "");
    EXPECT_EQ(RecoverBadRunFiles(dir.File("").c_str()), 0);
    EXPECT_FALSE(RecoverBadRunFile(dir.File("").c_str(), "RUN1.bad"));
    EXPECT_TRUE(fs::exists(dir.File("RUN1.bad")));
}

TEST_F(BadRunFilesTest, ARenameThatFailsLeavesTheFileAndSaysSo)
{
    // A file gone before its rename is reported, never thrown.
    EXPECT_FALSE(RecoverBadRunFile(dir.File("").c_str(), "gone.bad"));
    Run("RUN1.bad", "");
    fs::permissions(dir.File(""), fs::perms::owner_read | fs::perms::owner_exec);
    if (fs::exists(dir.File("probe")) || ::access(dir.File("").c_str(), W_OK) == 0) {
        fs::permissions(dir.File(""), fs::perms::owner_all);
        GTEST_SKIP() << "the folder stays writable (running as root)";
    }
    EXPECT_FALSE(RecoverBadRunFile(dir.File("").c_str(), "RUN1.bad"));
    fs::permissions(dir.File(""), fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(dir.File("RUN1.bad")));
}

TEST_F(BadRunFilesTest, SeveralSelectedNamesAreQuotedEachFollowedByABlank)
{
    EXPECT_EQ(GetSelectionDisplayText(dir.File("").c_str(), {"a.vek"}), CString("a.vek"));
    EXPECT_EQ(GetSelectionDisplayText(dir.File("").c_str(), {"a.vek", "b.vek"}), CString("\"a.vek\" \"b.vek\" "));
    EXPECT_TRUE(GetSelectionDisplayText(dir.File("").c_str(), {}).IsEmpty());
}

} // namespace bad_run_files_test

#include "kalvix/dialogs/document_store_helpers.h"

namespace bad_run_files_test {

TEST_F(BadRunFilesTest, AFileIsDeletedOnlyWhenItIsThere)
{
    Text("old.txt");
    EXPECT_TRUE(DeleteFileIfPresent(dir.File("old.txt").c_str()));
    EXPECT_FALSE(fs::exists(dir.File("old.txt")));
    int told = 0;
    SetDocumentMessageHandler([&](const CString&, unsigned) { ++told; });
    EXPECT_TRUE(DeleteFileIfPresent(dir.File("missing.txt").c_str()));
    // A folder is no file to delete.
    EXPECT_TRUE(DeleteFileIfPresent(dir.File("").c_str()));
    EXPECT_TRUE(fs::exists(dir.File("")));
    SetDocumentMessageHandler({});
    EXPECT_EQ(told, 0);
}

} // namespace bad_run_files_test
