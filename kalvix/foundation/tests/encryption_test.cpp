/*
 * Pins how passwords are stored and checked. New passwords become salted crypt hashes, older
 * byte-shifted values still verify and can be upgraded to a hash, and an empty password stays an
 * empty string. The legacy shift is one setting shared by the whole process, so the case that
 * changes it puts the default back before it ends.
 */
#include "kalvix/foundation/encryption.h"

#include <gtest/gtest.h>

#include <crypt.h>

namespace encryption_test {

TEST(PasswordStore, HashIsSaltedAndChecksOnlyTheRightPassword)
{
    const std::string a = CEncryption::MakeStoredPassword("s3cret pass");
    const std::string b = CEncryption::MakeStoredPassword("s3cret pass");
    EXPECT_NE(a, b) << "each stored form has its own salt";
    // Both texts must verify although they differ, so two stored values cannot be compared to
    // learn whether their passwords match.
    for (const std::string& stored : {a, b}) {
        EXPECT_EQ(stored.find("s3cret"), std::string::npos);
        EXPECT_EQ(stored[0], '$');
        EXPECT_TRUE(CEncryption::IsPasswordHash(stored));
        EXPECT_FALSE(CEncryption::IsLegacyStoredPassword(stored));
        EXPECT_TRUE(CEncryption::CheckPassword("s3cret pass", stored));
        for (const char* wrong : {"", "s3cret", "s3cret pass ", "S3cret pass", "$y$"})
            EXPECT_FALSE(CEncryption::CheckPassword(wrong, stored)) << wrong;
        // Only printable characters: the value fits an INI line.
        for (char c : stored)
            EXPECT_TRUE(c > ' ' && c < 0x7F) << stored;
    }
}

TEST(PasswordStore, EmptyPasswordMeansNone)
{
    // An empty stored value accepts only an empty password. It is not treated as legacy, and
    // upgrading leaves it empty, so "no password" never turns into a hash of nothing.
    EXPECT_EQ(CEncryption::MakeStoredPassword(""), "");
    EXPECT_TRUE(CEncryption::CheckPassword("", ""));
    EXPECT_FALSE(CEncryption::CheckPassword("x", ""));
    EXPECT_FALSE(CEncryption::IsLegacyStoredPassword(""));
    EXPECT_EQ(CEncryption::UpgradeStoredPassword(""), "");
}

TEST(PasswordStore, LegacyShiftedValueIsCheckedAndUpgraded)
{
    // "abc" shifted up by 10, as older options files hold it.
    const std::string legacy = "klm";
    EXPECT_EQ(CEncryption::Encrypt("abc"), legacy);
    EXPECT_TRUE(CEncryption::IsLegacyStoredPassword(legacy));
    EXPECT_FALSE(CEncryption::IsPasswordHash(legacy));
    EXPECT_TRUE(CEncryption::CheckPassword("abc", legacy));
    // Knowing the stored text is not enough: it is the unshifted word that has to match.
    EXPECT_FALSE(CEncryption::CheckPassword("klm", legacy));

    // The shift has to be undone before hashing. If "klm" itself were hashed, the two checks below
    // would swap their results and the user's own password would stop working.
    const std::string upgraded = CEncryption::UpgradeStoredPassword(legacy);
    EXPECT_TRUE(CEncryption::IsPasswordHash(upgraded));
    EXPECT_TRUE(CEncryption::CheckPassword("abc", upgraded));
    EXPECT_FALSE(CEncryption::CheckPassword("klm", upgraded));
    // A hash is left as it is.
    EXPECT_EQ(CEncryption::UpgradeStoredPassword(upgraded), upgraded);

    // A legacy value that happens to start with '$' is still legacy.
    const std::string dollar = CEncryption::Encrypt(std::string(1, '$' - 10) + "6$x");
    // '$' is 36, so byte 26 shifts up to it, while '6' and '$' become '@' and '.'. The stored
    // value thus opens with "$@.", and looking at the first character alone would take it for a
    // hash.
    EXPECT_TRUE(CEncryption::IsLegacyStoredPassword(dollar)) << dollar;
    EXPECT_TRUE(CEncryption::CheckPassword(std::string(1, '$' - 10) + "6$x", dollar));
}

TEST(PasswordStore, LegacyShiftWrapsEveryByteAndKeepsLength)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    const std::string shifted = CEncryption::Encrypt(all);
    ASSERT_EQ(shifted.size(), 256u);
    // 255 + 10 = 265, less 256 is 9; downwards, 0 - 10 gives 246, or 0xF6. The casts matter where
    // char is signed, as 0xF6 would otherwise compare as -10.
    EXPECT_EQ(static_cast<unsigned char>(shifted[0xFF]), 9);   // 0xFF + 10 wraps round
    EXPECT_EQ(static_cast<unsigned char>(shifted[0x00]), 10);
    EXPECT_EQ(static_cast<unsigned char>(CEncryption::Decrypt(std::string(1, '\0'))[0]), 0xF6);
    EXPECT_EQ(CEncryption::Decrypt(shifted), all);
    EXPECT_EQ(CEncryption::Encrypt(""), "");
    EXPECT_EQ(CEncryption::Decrypt(""), "");

    CEncryption::SetLegacyShift(3);
    EXPECT_EQ(CEncryption::Encrypt("abc"), "def");
    // Without this a later case in the same process would still shift by 3 and "abc" would no
    // longer give "klm".
    CEncryption::SetLegacyShift(CEncryption::kDefaultLegacyShift);
}

TEST(PasswordStore, PasswordWithNulByteIsNeverAccepted)
{
    const std::string stored = CEncryption::MakeStoredPassword("ab");
    // crypt reads a C string and would stop at the NUL, seeing just "ab", which is the stored
    // password. The explicit length 5 keeps the bytes after the NUL in the std::string.
    EXPECT_FALSE(CEncryption::CheckPassword(std::string("ab\0cd", 5), stored));
    EXPECT_THROW(CEncryption::MakeStoredPassword(std::string("ab\0cd", 5)), std::runtime_error);
}

TEST(PasswordStore, ChecksSha512HashesToo)
{
    // A value written where yescrypt was not available.
    const char* stored = crypt("letmein", "$6$abcdefgh12345678$");
    ASSERT_NE(stored, nullptr);
    // Copied at once, because crypt returns a pointer to storage that a later crypt call may
    // overwrite.
    const std::string value = stored;
    EXPECT_TRUE(CEncryption::IsPasswordHash(value));
    EXPECT_TRUE(CEncryption::CheckPassword("letmein", value));
    EXPECT_FALSE(CEncryption::CheckPassword("letmeout", value));
}

}  // namespace encryption_test
