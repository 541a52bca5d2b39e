#pragma once
// CCommsManagerLink: the communications manager as the logger wizards'
// link (ICommsLink), so that the test-profile and wave-solder wizards run on
// the application's manager. A link handler is registered with the manager
// under the manager's bit of the same logger event and receives the event
// as the link's handlers do (the link's bit, and the payload).

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/layer/logger_link_adapter.h"

#include <memory>

class CCommsManager;

class CCommsManagerLink : public ICommsLink
{
public:
    explicit CCommsManagerLink(CCommsManager* manager) : m_pManager(manager) {}

    ILoggerLink* GetLogger() override;
    CLogger* GetLoggerObject() override;
    CCommsManager* GetCommsManager() override { return m_pManager; }
    int RegisterEventHandler(EventHandler handler, int eventMask) override;
    int RegisterPayloadHandler(PayloadHandler handler, int eventMask) override;
    void UnregisterEventHandler(int index) override;
    int GetTransportType() const override;
    void CreateLogger() override;
    void ConfigurePort() override;
    void ReopenLogger() override;
    int ChooseTransport(int flag, int option) override;
    // Through a receiver link of their own, and the logger's module
    // against the wanted settings.
    bool ReadRadioReceiverSettings(CRax21& module) override;
    bool ReadLoggerRax21Settings(CRax21& module, ILoggerLink* logger, bool reportErrors,
                                 int initialInterleaves) override;

    // The manager's mask of the link's event bits, and the link's bit of a
    // manager event.
    static int ManagerMaskOfLinkMask(int linkMask);
    static int LinkBitOfManagerBit(int managerBit);

private:
    CCommsManager* m_pManager;
    std::unique_ptr<CLoggerLinkAdapter> m_pAdapter;
};
