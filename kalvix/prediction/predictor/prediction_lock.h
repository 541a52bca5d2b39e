#pragma once
// The one process-wide lock of the prediction: the user-interface thread and
// a search on its worker thread take it to set and read the stop request and
// to copy the result scores.

#include <mutex>

std::mutex& GetPredictionLock();
