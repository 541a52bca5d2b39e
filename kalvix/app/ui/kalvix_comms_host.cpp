/*
 * Connects the communications layer to the application's options and document, to Qt's timers and
 * event loop, and to the serial and USB devices. Options and real-time state are read afresh at
 * each call, and a null m_app gives false for both. Timers and posted tasks rely on a running Qt
 * event loop.
 */
#include "kalvix/app/ui/kalvix_comms_host.h"

#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/afxstring.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QTimer>

#include <cctype>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr UINT kPortPrefixString = 679;

// Holds its QTimer by value, so destroying the object ends the ticks and releases the callback.
// Ticks arrive through the event loop of the thread that created it.
class CQtPollTimer : public ICommsPollTimer
{
public:
    explicit CQtPollTimer(std::function<void()> tick)
    {
        m_timer.setSingleShot(false);
        QObject::connect(&m_timer, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
    }
    // Starting a running timer restarts it with the new interval.
    void Start(int intervalMs) override { m_timer.start(intervalMs); }
    void Stop() override { m_timer.stop(); }
    bool IsRunning() const override { return m_timer.isActive(); }
    int GetInterval() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

} // namespace

// On false the settings are left untouched. On true they are a snapshot, so a later change of the
// options is seen only by calling again.
bool CKalvixCommsHost::GetSettings(SCommsManagerSettings& settings) const
{
    CGlobalOptions* options = m_app != nullptr ? m_app->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return false;
    settings.port = options->GetPort();
    settings.baud = options->GetBaud();
    settings.autobauding = options->GetAutobauding();
    settings.binary = options->GetBinary();
    settings.lookForVek21First = options->GetLookForVek21LoggerFirst();
    settings.connectionMethod = options->GetConnectionMethod();
    settings.enableBluetooth = options->GetEnableBluetooth();
    settings.bluetoothAddress = options->GetBluetoothAddress();
    settings.alwaysOverrideWithUsb = options->GetAlwaysOverrideCommsSelectionWithUSB();
    settings.attemptBluetoothRecovery = options->GetAttemptBluetoothTelemetryRecoveryAfterDisconnect();
    settings.bluetoothRecoveryIntervalMs = options->GetBluetoothRecoveryTimerInterval();
    return true;
}

bool CKalvixCommsHost::IsRealTimeModeActive() const
{
    CKalvixDoc* document = m_app != nullptr ? m_app->GetDocument() : nullptr;
    return document != nullptr && document->IsRealTimeModeActive();
}

// Judged by the Qt application object, the same one PostToUiThread needs as its receiver.
bool CKalvixCommsHost::HasMainWindow() const { return QCoreApplication::instance() != nullptr; }

std::unique_ptr<ICommsPollTimer> CKalvixCommsHost::CreatePollTimer(std::function<void()> tick)
{
    return std::make_unique<CQtPollTimer>(std::move(tick));
}

void CKalvixCommsHost::PostToUiThread(std::function<void()> task)
{
    // Queued even when the caller is already on the user-interface thread, so the task runs after
    // this returns. Without an application object it is dropped.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(task), Qt::QueuedConnection);
}

bool CKalvixCommsHost::IsUsbLoggerAttached() const { return IsLoggerAttached(); }

bool CKalvixCommsHost::IsUsbOtherDeviceAttached() const { return IsOtherDeviceAttached(); }

CString CKalvixCommsHost::GetPortPrefix() const
{
    CString prefix;
    // An absent or empty string falls back to "COM", so the prefix is never empty.
    if (!prefix.LoadString(kPortPrefixString) || prefix.IsEmpty())
        prefix = "COM";
    return prefix;
}

bool CKalvixCommsHost::CanOpenPort(const CString& name) const
{
    const std::string text = static_cast<const char*>(name);
    size_t digits = text.size();
    // Steps back over the trailing digits: "COM12" has size 5, digits stops at 3, and port 12 is
    // tried. A name without a number at its end is refused.
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1])))
        --digits;
    if (digits == text.size())
        return false;
    const std::string path = SerialDevicePath(std::stoi(text.substr(digits)));
    if (path.empty())
        return false;
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port
    // from becoming the process's controlling terminal.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Closed at once, since this is only a trial: true means the port could be opened at that
    // moment and reserves nothing.
    close(fd);
    return true;
}
