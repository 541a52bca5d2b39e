#include "kalvix/model/run/records/plateau_measures.h"

namespace {

// Constant-initialised, so measures installed from another file's static
// initialiser are never overwritten.
const CPlateauMeasures* g_measures = nullptr;

}  // namespace

void SetPlateauMeasures(const CPlateauMeasures* measures)
{
    g_measures = measures;
}

const CPlateauMeasures* GetPlateauMeasures()
{
    return g_measures;
}
