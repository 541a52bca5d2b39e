#include "kalvix/foundation/time_measurement_pair.h"

IMPLEMENT_DYNAMIC(CTimeMeasurementPair, CObject)
