#include "kalvix/analysis/pass_fail_parameters.h"

IMPLEMENT_DYNAMIC(CPassFailParameters, CObject)
