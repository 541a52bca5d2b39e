// The pages' view of a logger and of the communications manager, over the
// program's logger object (CLogger) and its communications layer.
//
// CLoggerCommsLink stands where the communications manager stands: it holds
// the one logger object (its own, or one it is lent), fills the logger's
// event hooks and forwards every event to the handlers registered for its
// bit of the event mask. A handler is released by its index; once released,
// or once the link is gone, no event reaches it.
#pragma once

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/layer/logger_link_adapter.h"

#include <memory>
#include <vector>

class CLoggerCommsLink : public ICommsLink
{
public:
    // Without a logger until CreateLogger.
    CLoggerCommsLink();
    // Lent a logger object (not owned); its hooks are filled now and
    // emptied when the link goes.
    explicit CLoggerCommsLink(CLogger* logger);
    ~CLoggerCommsLink() override;
    CLoggerCommsLink(const CLoggerCommsLink&) = delete;
    CLoggerCommsLink& operator=(const CLoggerCommsLink&) = delete;

    ILoggerLink* GetLogger() override { return m_pAdapter.get(); }
    CLogger* GetLoggerObject() override { return m_pLogger; }
    int RegisterEventHandler(EventHandler handler, int eventMask) override;
    int RegisterPayloadHandler(PayloadHandler handler, int eventMask) override;
    void UnregisterEventHandler(int index) override;
    int GetTransportType() const override;
    // Frees the logger object the link owns and makes a new one (a lent
    // one is let go, not freed).
    void CreateLogger() override;
    // Serial port 1 at 9600 baud, 8 data bits.
    void ConfigurePort() override;
    // The logger object's link closed, the port settings taken again.
    void ReopenLogger() override;
    // Hands the chosen transport to the logger object and returns it.
    int ChooseTransport(int flag, int option) override;

    // The transport ChooseTransport hands on (the communications options'
    // choice; 2 serial by default).
    int m_nPreferredTransport = 2;

    // How many handlers are registered now.
    int GetHandlerCount() const;
    // Forwards one event of the logger object (its payload) to the handlers
    // of its bit; the last handler's answer, 0 when none took it.
    int Dispatch(int maskBit, const SCommsEventPayload& payload);

private:
    struct SSlot;
    void AttachHooks();
    void DetachHooks();

    std::unique_ptr<CLogger> m_pOwnedLogger;
    CLogger* m_pLogger = nullptr;
    std::unique_ptr<CLoggerLinkAdapter> m_pAdapter;
    std::vector<std::unique_ptr<SSlot>> m_slots;
};

// A logger attached over USB, opened for one operation with a logger object
// of its own (the demonstration-mode dialog).
class CUsbLoggerSession : public IUsbLoggerSession
{
public:
    CUsbLoggerSession();
    ~CUsbLoggerSession() override;

    bool ReadCapabilities(int& loggerType) override;
    bool SetDemoMode(bool on) override;
    void Disconnect() override;

    CLogger& Logger() { return *m_pLogger; }

    // A session when a logger is attached over USB, else null.
    static std::unique_ptr<IUsbLoggerSession> Open();

private:
    std::unique_ptr<CLogger> m_pLogger;
};
