/*
 * Turns udev events for USB devices and ttys into WM_DEVICECHANGE messages to one target object.
 * Start builds context, monitor and notifier in a local state and stores it only once every step
 * has succeeded. After that the Qt event loop drives the notifier, whose handler takes one device
 * per activation, maps its action and sends the message.
 */
#include "platform/ui/device_monitor.h"

#include "platform/ui/registered_message.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <libudev.h>

#include <cstring>

struct CDeviceChangeMonitor::SState
{
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;

    ~SState()
    {
        // The notifier watches the monitor's descriptor and its handler holds the raw monitor
        // pointer, so it must go first.
        notifier.reset();
        if (monitor)
            udev_monitor_unref(monitor);
        if (context)
            udev_unref(context);
    }
};

CDeviceChangeMonitor::CDeviceChangeMonitor(QObject* target) : m_target(target)
{
}

CDeviceChangeMonitor::~CDeviceChangeMonitor() = default;

WPARAM CDeviceChangeMonitor::EventOfAction(const char* action)
{
    if (action != nullptr && std::strcmp(action, "add") == 0)
        return DBT_DEVICEARRIVAL;
    if (action != nullptr && std::strcmp(action, "remove") == 0)
        return DBT_DEVICEREMOVECOMPLETE;
    // Null and actions such as "change" end here.
    return DBT_DEVNODES_CHANGED;
}

bool CDeviceChangeMonitor::Start()
{
    Stop();
    // An early return below releases whatever was already created and leaves IsRunning false.
    auto state = std::make_unique<SState>();
    state->context = udev_new();
    if (state->context == nullptr)
        return false;
    state->monitor = udev_monitor_new_from_netlink(state->context, "udev");
    if (state->monitor == nullptr)
        return false;
    udev_monitor_filter_add_match_subsystem_devtype(state->monitor, "usb", "usb_device");
    udev_monitor_filter_add_match_subsystem_devtype(state->monitor, "tty", nullptr);
    if (udev_monitor_enable_receiving(state->monitor) < 0)
        return false;
    const int fd = udev_monitor_get_fd(state->monitor);
    if (fd < 0)
        return false;
    state->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    udev_monitor* monitor = state->monitor;
    // Turns null if the target is destroyed first; the event is then read and dropped.
    QPointer<QObject> target(m_target);
    QObject::connect(state->notifier.get(), &QSocketNotifier::activated, [monitor, target] {
        udev_device* device = udev_monitor_receive_device(monitor);
        if (device == nullptr)
            return;
        const WPARAM event = EventOfAction(udev_device_get_action(device));
        // The action string belongs to the device, so it is mapped before this release.
        udev_device_unref(device);
        if (target)
            SendMessage(target, WM_DEVICECHANGE, event, 0);
    });
    m_state = std::move(state);
    return true;
}

void CDeviceChangeMonitor::Stop()
{
    m_state.reset();
}

bool CDeviceChangeMonitor::IsRunning() const
{
    return m_state != nullptr;
}
