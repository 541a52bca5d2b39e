// Small questions the run checks share (for the sources of the checks only).
#pragma once

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"

#include <string>

// The logger name of the run (empty for none).
inline std::string NameOf(const CVekfile* run)
{
    return run != nullptr ? std::string(static_cast<const char*>(run->GetLoggerName())) : std::string();
}

// The rule's limit as a number: its value for the number kind, else 0.
inline double NumberLimit(const CAlarmParameters* alarm)
{
    return alarm->GetKind() == CAlarmParameters::kindDouble ? alarm->GetDoubleValue() : 0.0;
}

// The run's process file carries a recipe.
inline bool HasRecipe(const CVekfile* run)
{
    return run != nullptr && run->GetProcessFile() != nullptr && run->GetProcessFile()->GetRecipe() != nullptr;
}
