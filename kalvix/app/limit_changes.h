// What another set-up changes of the limits a run is judged against: the
// alarm limits its recipe switches on that the new recipe drops or sets at
// another value, in words a user reads before the set-up is attached.
#pragma once

#include <string>
#include <vector>

class CRecipe;
class CUnitsFormatter;
class CVekfile;

// One line a limit dropped or moved, "Maximum/Minimum: the limit at 200.0 is
// removed" or "... is 210.0 now" (the analyses named as the run names them);
// empty when the new recipe keeps every limit.
std::vector<std::string> DescribeLimitChanges(const CVekfile& run, const CRecipe* before, const CRecipe* after,
                                              const CUnitsFormatter& units);
