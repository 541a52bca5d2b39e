#include "kalvix/model/run/results_set_keeper.h"

namespace {

// Constant-initialised, so a keeper installed from another file's static
// initialiser is never overwritten.
const CResultsSetKeeper* g_keeper = nullptr;

}  // namespace

void SetResultsSetKeeper(const CResultsSetKeeper* keeper)
{
    g_keeper = keeper;
}

const CResultsSetKeeper* GetResultsSetKeeper()
{
    return g_keeper;
}
