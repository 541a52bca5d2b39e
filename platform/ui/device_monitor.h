// Device arrivals and removals (USB and serial devices) as WM_DEVICECHANGE
// messages to a window, from the kernel's device events through libudev.
#pragma once

#include "platform/afx/types.h"

#include <memory>

class QObject;

inline constexpr UINT WM_DEVICECHANGE = 0x0219;
inline constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
inline constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
inline constexpr WPARAM DBT_DEVNODES_CHANGED = 0x0007;

class CDeviceChangeMonitor
{
public:
    explicit CDeviceChangeMonitor(QObject* target);
    ~CDeviceChangeMonitor();
    CDeviceChangeMonitor(const CDeviceChangeMonitor&) = delete;
    CDeviceChangeMonitor& operator=(const CDeviceChangeMonitor&) = delete;

    // false when the device events cannot be received (no udev, no netlink
    // socket in a container): the program then runs without them.
    bool Start();
    void Stop();
    bool IsRunning() const;
    // The message's wParam for a udev action ("add", "remove", others).
    static WPARAM EventOfAction(const char* action);

private:
    struct SState;
    QObject* m_target;
    std::unique_ptr<SState> m_state;
};
