#pragma once
// Thread priorities with the platform's levels, for the calling thread. On
// Linux a level becomes the thread's nice value; raising a thread above
// normal needs the privilege to lower nice values, and without it the call
// fails and the thread keeps its priority.

#include "platform/afx/types.h"

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15

// The nice value of a level: idle 19, lowest 10, below normal 5, normal 0,
// above normal -5, highest -10, time critical -20; levels in between take
// the nearest level towards normal.
int NiceValueOfThreadPriority(int priority);
// FALSE when the system refused the change.
BOOL SetCurrentThreadPriority(int priority);
// The level of the calling thread's nice value (the nearest level for a nice
// value no level gives).
int GetCurrentThreadPriority();
