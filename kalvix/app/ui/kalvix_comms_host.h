#pragma once
// CKalvixCommsHost: what the application gives its communications manager:
// the communications options, the document's real-time state, timers and
// tasks of the user-interface thread, the USB devices and the serial ports.

#include "kalvix/comms/layer/comms_manager_host.h"

class CKalvixApp;

class CKalvixCommsHost : public ICommsManagerHost
{
public:
    explicit CKalvixCommsHost(CKalvixApp* app) : m_app(app) {}

    bool GetSettings(SCommsManagerSettings& settings) const override;
    bool IsRealTimeModeActive() const override;
    bool HasMainWindow() const override;
    std::unique_ptr<ICommsPollTimer> CreatePollTimer(std::function<void()> tick) override;
    void PostToUiThread(std::function<void()> task) override;
    bool IsUsbLoggerAttached() const override;
    bool IsUsbOtherDeviceAttached() const override;
    CString GetPortPrefix() const override;
    bool CanOpenPort(const CString& name) const override;

private:
    CKalvixApp* m_app;
};
