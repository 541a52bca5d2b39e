// Kalvix main program. Until the application shell exists it reports its
// version and the program folder it works from.

#include "platform/win/program_folder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::printf("Kalvix %s\n", KALVIX_VERSION_TEXT);
    std::printf("Program folder: %s\n", kalvix::win::ProgramFolderPath().c_str());
    return 0;
}
