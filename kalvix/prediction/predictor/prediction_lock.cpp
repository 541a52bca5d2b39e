/*
 * Hands each caller the same mutex, constructed on first use.
 */
#include "kalvix/prediction/predictor/prediction_lock.h"

std::mutex& GetPredictionLock()
{
    static std::mutex lock;
    return lock;
}
