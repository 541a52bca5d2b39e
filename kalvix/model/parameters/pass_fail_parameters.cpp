/*
 * Gives the abstract base its runtime class information, without dynamic creation.
 */
#include "kalvix/model/parameters/pass_fail_parameters.h"

IMPLEMENT_DYNAMIC(CPassFailParameters, CObject)
