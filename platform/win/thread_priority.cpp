/*
 * Maps priority levels to nice values and back for the calling thread; the way back rounds, as
 * many nice values share one level.
 */
#include "platform/win/thread_priority.h"

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// On Linux setpriority and getpriority accept a thread id with PRIO_PROCESS, and the change then
// applies to that thread alone.
id_t CurrentThreadId()
{
    return static_cast<id_t>(syscall(SYS_gettid));
}

}  // namespace

int NiceValueOfThreadPriority(int priority)
{
    if (priority <= THREAD_PRIORITY_IDLE)
        return 19;
    if (priority >= THREAD_PRIORITY_TIME_CRITICAL)
        return -20;
    if (priority < THREAD_PRIORITY_LOWEST)
        priority = THREAD_PRIORITY_LOWEST;
    if (priority > THREAD_PRIORITY_HIGHEST)
        priority = THREAD_PRIORITY_HIGHEST;
    return -5 * priority;
}

BOOL SetCurrentThreadPriority(int priority)
{
    return setpriority(PRIO_PROCESS, CurrentThreadId(), NiceValueOfThreadPriority(priority)) == 0 ? TRUE : FALSE;
}

int GetCurrentThreadPriority()
{
    // -1 is also a valid nice value, so only errno, cleared beforehand, tells a failure from it.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, CurrentThreadId());
    if (nice == -1 && errno != 0)
        return THREAD_PRIORITY_NORMAL;
    if (nice >= 15)
        return THREAD_PRIORITY_IDLE;
    if (nice <= -15)
        return THREAD_PRIORITY_TIME_CRITICAL;
    // The nearest level of -2 .. 2.
    const int level = nice >= 0 ? -(nice + 2) / 5 : (-nice + 2) / 5;
    // Nice 13 gives -15 / 5 = -3, which is held at -2.
    return level < THREAD_PRIORITY_LOWEST ? THREAD_PRIORITY_LOWEST
                                          : level > THREAD_PRIORITY_HIGHEST ? THREAD_PRIORITY_HIGHEST : level;
}
