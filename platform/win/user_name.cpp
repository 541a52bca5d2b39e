#include "platform/win/user_name.h"

#include "platform/afx/system_path.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace kalvix::win {

namespace {

// The system's name (UTF-8) in the program's text; a name Windows-1252
// cannot hold stays as the system has it rather than lose characters.
std::string ProgramText(const char* name)
{
    CString held;
    return kalvix::afx::FromSystemPath(name, held) ? held.str() : std::string(name);
}

}  // namespace

std::string GetLoginUserName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        found->pw_name[0] != '\0')
        return ProgramText(found->pw_name);
    for (const char* variable : {"LOGNAME", "USER"}) {
        const char* value = std::getenv(variable);
        if (value && value[0] != '\0')
            return ProgramText(value);
    }
    return std::string();
}

}  // namespace kalvix::win
