/*
 * Compares GetLoginUserName with the account entry of the effective user, and skips where the
 * system has no such entry.
 */
#include "platform/win/user_name.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace user_name_test {

TEST(LoginUserName, IsTheAccountOfTheProcess)
{
    const passwd* entry = getpwuid(geteuid());
    if (!entry)
        GTEST_SKIP() << "no account entry for this user";
    EXPECT_EQ(kalvix::win::GetLoginUserName(), entry->pw_name);
}

}  // namespace user_name_test
