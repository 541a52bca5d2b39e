#pragma once
// The millisecond tick count the device list ages its devices by: the
// system's monotonic clock, moved forward by tests that need a device to
// have gone unseen for a minute.

#include <QtGlobal>

class BluetoothClock
{
public:
    // Milliseconds of the monotonic clock plus the test offset.
    static quint64 now();
    // Moves the clock forward (tests only; 0 resets).
    static void setOffset(qint64 ms);
};
