#pragma once
// The name of the user the program runs for, as the system's account
// database (or else the login environment) gives it; empty when it cannot
// be found. The whole name is returned whatever its length, in the
// program's text (Windows-1252) when that can hold it.
#include <string>

namespace kalvix::win {

std::string GetLoginUserName();

}  // namespace kalvix::win
