// PordaxHelper: the installer's USB set-up helper (see pordax_helper.h).
#include "install/pordaxhelper/pordax_helper.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    CPordaxHelper::SSystem system;
    system.effectiveUser = static_cast<unsigned>(geteuid());
    CPordaxHelper helper(system);
    const int result = helper.Run(std::vector<std::string>(argv + 1, argv + argc));
    std::fputs(helper.Output().c_str(), stdout);
    std::fputs(helper.Errors().c_str(), stderr);
    // An exit status holds only its low byte: a larger result is also
    // printed for the scripts that need it.
    if (result < 0 || result > 255)
        std::fprintf(stderr, "PordaxHelper: exit code %d\n", result);
    return result;
}
