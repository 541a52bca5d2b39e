#include "kalvix/options/program_options.h"

namespace {

// Set and read on the user-interface thread only, like the options object.
CGlobalOptions* g_programOptions = nullptr;

}  // namespace

CGlobalOptions* GetProgramOptions()
{
    return g_programOptions;
}

CGlobalOptions* SetProgramOptions(CGlobalOptions* options)
{
    CGlobalOptions* previous = g_programOptions;
    g_programOptions = options;
    return previous;
}
