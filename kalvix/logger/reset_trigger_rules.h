// The start and stop rules of a logger's reset that need no window: which
// start a logger type takes from a stored plan, the range of trigger
// levels, and whether a stop condition would already hold as the run
// starts.
#pragma once

#include <vector>

class COleDateTime;

// The start condition (trigger type code, 0 to 7) a logger type keeps from
// a stored plan; externalTrigger: the external input is offered.
int CorrectStartTriggerType(int loggerType, int triggerType, bool externalTrigger);

// The trigger levels a reset accepts, in degrees C.
struct STriggerLevelRange
{
    double least = -150;
    double most = 1750;
};
STriggerLevelRange GetTriggerLevelRange(int loggerType, bool stopCondition);

// The single start and stop conditions of a plan: their trigger type and
// value (a level in degrees C, a date and time as its OLE date value).
struct SResetCondition
{
    int type = 4;
    double value = 0;
    bool hasValue = false;  // the value was read
};
// True when the stop condition holds as soon as the run starts: a rise
// stop at or below the start's rise level, a fall stop at or above the
// start's fall level, a stop time not later than the start time (within
// half a second).
bool IsStopMetAtStart(const SResetCondition& start, const SResetCondition& stop);
// The same for a run of several events, each given by its start condition
// (a delay after the event before as type 6 in ms): a stop time not later
// than the first event's start time, or reached by it and the delays of
// every later event; a rise or fall stop that an event's start level
// already meets; a stop after a run time that the later events' delays
// add up to.
bool IsStopMetAtStartOfEvents(const std::vector<SResetCondition>& events, const SResetCondition& stop);

// True when a run may be programmed to start at `when` as seen at `now`:
// a date and time that converted and lies half a second or more ahead.
bool IsStartAheadOf(const COleDateTime& when, const COleDateTime& now);
