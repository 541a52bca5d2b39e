/*
 * Checks the user list and the ini file behind it: loading, password checks, editing accounts,
 * saving and the ways these can fail. Each test gets its own folder and text table from the
 * fixture and starts from an empty manager. Files are written with passwords in the older
 * encrypted form, so a load followed by a save also shows them turning into hashes, and a second
 * manager then proves that the saved file can be used.
 */
#include "kalvix/options/users_manager.h"

#include "kalvix/foundation/encryption.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ini_file.h"

#include "test_folder.h"

#include <sys/stat.h>

namespace users_manager_test {

namespace {

class UsersManagerTest : public ::testing::Test
{
protected:
    std::string Legacy(const std::string& clear) { return CEncryption::Encrypt(clear); }
    std::vector<CString> Operators(const CUsersManager& users)
    {
        std::vector<CString> names;
        users.GetOperatorNames(names);
        return names;
    }

    // The account name "Technician" that the tests expect is supplied by this text; the files hold
    // only a password for that account.
    CScopedStringTable m_texts{{{736, "Technician"}}};
    TestFolder m_folder;
    // Members are initialised in the order of their declaration, so this one has to stay below
    // m_folder.
    std::string m_path = m_folder.Path("Users.ini");
};

} // namespace

TEST_F(UsersManagerTest, OperatorsAreLoadedFrontFirstAndSavedInListOrder)
{
    // B has an empty password, and Note is a key that the user list has no use for; both must come
    // through a save.
    TestFolder::Put(m_path, "[TECHNICIAN]\nPassword=" + Legacy("tech") +
                                "\nNote=kept\n[OPERATOR]\nNoOfOperators=3\nUser1=A\nUserPassword1=" + Legacy("a") +
                                "\nUser2=B\nUserPassword2=\nUser3=C\nUserPassword3=" + Legacy("c") + "\n");
    CUsersManager users;
    users.SetFilePath(m_path.c_str());
    ASSERT_EQ(users.LoadIfFileSet(), 1);
    EXPECT_EQ(users.GetUserCount(), 4);
    // Each operator read is put at the front: A, then B A, then C B A. The technician comes after
    // them, at index 3 of 4.
    EXPECT_EQ(Operators(users), (std::vector<CString>{"C", "B", "A"}));
    EXPECT_EQ(users.GetUserAt(3)->GetName(), "Technician");
    EXPECT_EQ(users.CheckPassword("Technician", "tech"), 1);
    EXPECT_EQ(users.CheckPassword("A", "a"), 1);
    // Passwords are compared with regard to case.
    EXPECT_EQ(users.CheckPassword("A", "A"), 0);
    EXPECT_EQ(users.CheckPassword("B", ""), 1);
    EXPECT_FALSE(users.FindUser("B")->HasPassword());

    // Saving numbers the operators from the front of the list, so C, read as User3, is written as
    // User1.
    ASSERT_EQ(users.Save(), 1);
    CIniFile file(m_path);
    std::string v;
    struct Case { const char* key; const char* value; };
    const Case cases[] = {{"NoOfOperators", "3"}, {"User1", "C"}, {"User2", "B"}, {"User3", "A"}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(file.ReadString("OPERATOR", c.key, v), 1) << c.key;
        EXPECT_EQ(v, c.value);
    }
    EXPECT_EQ(file.ReadString("OPERATOR", "UserPassword2", v), 0); // empty stays empty
    // Number 3 now belongs to A. The password was read in the older form and is written back as a
    // hash.
    ASSERT_EQ(file.ReadString("OPERATOR", "UserPassword3", v), 1);
    EXPECT_TRUE(CEncryption::IsPasswordHash(v));
    ASSERT_EQ(file.ReadString("TECHNICIAN", "Password", v), 1);
    EXPECT_TRUE(CEncryption::IsPasswordHash(v));
    ASSERT_EQ(file.ReadString("TECHNICIAN", "Note", v), 1);

    // Reloaded: the order flips back, the passwords still match.
    CUsersManager again;
    again.SetFilePath(m_path.c_str());
    ASSERT_EQ(again.Load(), 1);
    // Loading reverses the order once more, so two rounds of load and save restore the original
    // one.
    EXPECT_EQ(Operators(again), (std::vector<CString>{"A", "B", "C"}));
    EXPECT_EQ(again.CheckPassword("C", "c"), 1);
    EXPECT_EQ(again.CheckPassword("Technician", "tech"), 1);
}

TEST_F(UsersManagerTest, LoadFailures)
{
    // The users column includes the technician, who is present after each of these loads, so 2
    // means that one operator was kept. With User2 missing, reading stops: A stays, C is not
    // reached and the result is 0.
    struct Case { const char* text; int result; int users; };
    const Case cases[] = {
        {"", 0, 1},                                                         // no file content: technician only
        {"[OPERATOR]\nNoOfOperators=0\n", 0, 1},
        {"[OPERATOR]\nNoOfOperators=3\nUser1=A\nUser3=C\n", 0, 2},          // second name missing
        {"[OPERATOR]\nNoOfOperators=-1\n", 1, 1},
        {"[OPERATOR]\nNoOfOperators=2\nUser1=Technician\nUser2=A\n", 1, 2}, // the technician's name is taken
        {"[OPERATOR]\nNoOfOperators=2\nUser1=A\nUser2=A\n", 1, 2},          // duplicates dropped
    };
    for (const Case& c : cases)
    {
        TestFolder::Put(m_path, c.text);
        CUsersManager users;
        users.SetFilePath(m_path.c_str());
        EXPECT_EQ(users.Load(), c.result) << c.text;
        EXPECT_EQ(users.GetUserCount(), c.users) << c.text;
        EXPECT_EQ(users.CountUsersOfRole(CUser::kTechnician), 1) << c.text;
    }
    CUsersManager unset;
    // Without a path there is nothing to load, which is reported as 0.
    EXPECT_EQ(unset.LoadIfFileSet(), 0);
}

TEST_F(UsersManagerTest, AccountsAreEditedByExactName)
{
    CUsersManager users;
    EXPECT_EQ(users.RemoveAllOperators(), 0);
    EXPECT_EQ(users.AddUser("Technician", "t", CUser::kTechnician), 1);
    EXPECT_EQ(users.AddUser("Op", "x", CUser::kOperator), 1);
    // A name that is taken and an empty name are both refused with 0, but "op" below is a
    // different name from "Op".
    EXPECT_EQ(users.AddUser("Op", "y", CUser::kOperator), 0);
    EXPECT_EQ(users.AddUser("", "y", CUser::kOperator), 0);
    EXPECT_EQ(users.AddUser("op", "y", CUser::kOperator), 1);
    EXPECT_EQ(users.RemoveUser("OP"), 0);
    // Removes both "Op" and "op" and leaves the technician. The same call on the empty list above
    // gave 0.
    EXPECT_EQ(users.RemoveAllOperators(), 1);
    EXPECT_EQ(users.GetUserCount(), 1);
    EXPECT_EQ(users.CountUsersOfRole(CUser::kTechnician), 1);
    EXPECT_EQ(users.FindUser("Op"), nullptr);
}

TEST_F(UsersManagerTest, AFailedSaveLeavesTheOperatorsInTheFile)
{
    const std::string original = "[OPERATOR]\nNoOfOperators=1\nUser1=A\n";
    TestFolder::Put(m_path, original);
    CUsersManager users;
    users.SetFilePath(m_path.c_str());
    ASSERT_EQ(users.Load(), 1);
    // The list now differs from the file, so a save that wrote anything would show in the
    // comparison below.
    users.RemoveAllOperators();
    chmod(m_path.c_str(), 0444);
    EXPECT_EQ(users.Save(), 0);
    EXPECT_EQ(TestFolder::Read(m_path), original);
}

TEST_F(UsersManagerTest, LegacyShiftHelpersWorkInPlace)
{
    CString text = "ab";
    EXPECT_EQ(EncodeUserPassword(text), 1);
    // The helper gives the same text as CEncryption::Encrypt, so either can write the older form.
    EXPECT_EQ(text, CString(Legacy("ab")));
    EXPECT_EQ(DecodeUserPassword(text), 1);
    EXPECT_EQ(text, "ab");
    CString empty;
    // Empty text is not encoded, and the result is 0.
    EXPECT_EQ(EncodeUserPassword(empty), 0);
}

}  // namespace users_manager_test
