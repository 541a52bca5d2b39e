#pragma once
// CCommsManager: the program's one owner of the logger object. Every
// download, reset, telemetry run and diagnostic reaches the logger through
// it: it makes the logger object afresh (CreateLogger), hands it the port
// settings, transport and device chosen from the options, forwards every
// event the logger raises to the handlers registered for its bit of the
// event mask, classifies the logger's status codes (CCommsInterpreter), and
// keeps radio telemetry over Bluetooth alive after a disconnect with a poll
// timer. It also passes the 21-series service operations (file system,
// calibration memory, tables, memory) through to the protocol.
//
// Handlers are kept in slots whose index is the registration id; a removed
// slot is reused by the next registration, so the other ids stay valid.
// Events raised on another thread (raw telemetry on the protocol's
// telemetry thread) are dispatched over the slots under the manager's lock;
// a handler removed while such a dispatch runs is kept alive until the
// dispatch has done with it. The Bluetooth disconnect notice arrives on the
// Bluetooth manager's thread and is handed to the user-interface thread.

#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_manager_host.h"
#include "kalvix/comms/layer/downloaded_runs.h"
#include "platform/afx/afxstring.h"

#include <memory>
#include <mutex>
#include <string>
#include <functional>
#include <vector>

class CCommsInterpreter;
class CLogger;
class CRadioReceiver;
class ICommsLink;
class IVek21Progress;
struct SINFOCmdValues;

class CCommsManager
{
public:
    // hook: the application's manager, which listens to the Bluetooth
    // server's disconnect notices when Bluetooth is enabled. host: null for
    // the registered host (GetCommsManagerHost).
    explicit CCommsManager(int hook = 0, ICommsManagerHost* host = nullptr);
    // The application's manager listens to the application's Bluetooth
    // manager once there is one (when it is made after this manager); once
    // only.
    void ListenToApplicationBluetooth();
    virtual ~CCommsManager();
    CCommsManager(const CCommsManager&) = delete;
    CCommsManager& operator=(const CCommsManager&) = delete;

    CLogger* GetLogger() const { return m_logger.get(); }
    // Where the manager takes its settings and the user's answers from; a
    // second manager beside this one is made on the same.
    ICommsManagerHost* GetHost() const { return m_host; }
    CCommsInterpreter* GetInterpreter() const { return m_interpreter.get(); }
    // The manager as the logger wizards' link (ICommsLink).
    ICommsLink* GetCommsLink();

    // ---- the logger object
    // A new logger object with the manager's relays installed and the
    // priority copied; the interpreter is cleared.
    virtual void CreateLogger();
    // The port settings from the options (serial port 1 at 9600 without).
    virtual int ConfigurePort();
    // The same logger object on the port as the options now give it: its
    // link is closed, the port settings are taken again and the record of
    // status codes is cleared, while the object keeps what it holds (reset
    // parameters, capabilities, device names), so whoever holds it goes on
    // holding a live object.
    void ReopenLogger();
    virtual int IsPortPresent();
    virtual void SetTransportType(int code);
    virtual void SetDeviceName(const CString& name);
    // Stops the poll timer, reports the reason as a logger status code to
    // the handlers and cancels the exchange in progress.
    virtual void CloseLogger(int reason);
    // The port name IsPortPresent opens.
    CString GetPortName() const;

    void SetCommsPriority(int priority) { m_commsPriority = priority; }
    int GetCommsPriority() const { return m_commsPriority; }
    int GetTransportType() const;
    // The transport for the next connection (0 USB, 1 Bluetooth, 2 serial),
    // also handed to the logger object with its device name. Mode 1 is a
    // radio receiver's connection, which is never Bluetooth.
    int ChooseTransport(int mode, int preferSerialToReceiver);
    void DisconnectLogger();
    int IsLoggerConnected() const;
    void SetCancelFlag(int flag);
    // The run slots of a 23, 24 or 26 logger that hold a run, in order up
    // to the first empty slot (at most slots 0 to 9); unanswered tells that
    // a slot's read went unanswered (the list stops there).
    int GetStoredRuns(int loggerType, std::vector<unsigned>* slots, bool* unanswered = nullptr);
    // The runs this program downloaded from each logger since it last reset
    // it.
    CDownloadedRuns& GetDownloadedRuns() { return m_downloadedRuns; }
    // The numbers of the runs the logger holds, as its attributes (last
    // read) count them, or its run slots for the types that keep runs in
    // slots (asked of the logger, which must be connected).
    std::vector<int> ListRunsHeld();
    // Of those, the runs that were not downloaded: the ones this program
    // left on the logger, or, of a logger it downloaded nothing from, what
    // the logger itself reports (a 21-series logger's hot-data flag, a CM
    // logger's readings held).
    int CountRunsNotDownloaded();
    int IsFirstTriggerSet() const;

    // ---- event handlers
    int RegisterEventHandler(int mask, CommsEventCallback handler);
    // The manager owns the callback from here on.
    int RegisterEventHandler(int mask, CMemberPtrBase* handler);
    int RemoveEventHandler(int index);
    // Enables (clears the suspended bit of) or suspends every slot whose
    // mask holds all bits of mask.
    void EnableEventHandlers(int mask, int enable);
    void RemoveAllEventHandlers();
    // The bytes of each telemetry frame the reader takes, with the frame's
    // first and last index in them (-1: none), handed to the handler on the
    // user-interface thread while delivery is on; each packet the logger
    // frames goes to the handlers of the raw telemetry event meanwhile.
    using RawTelemetryHandler = std::function<void(const std::vector<unsigned char>& bytes, int start, int end)>;
    void SetRawTelemetryHandler(RawTelemetryHandler handler) { m_rawTelemetryHandler = std::move(handler); }
    void EnableRawTelemetry(int on);
    bool IsRawTelemetryEnabled() const { return m_rawTelemetryOn; }
    void EnableTestTelemetryEvents();
    int HasCommsFailure() const;
    int GetHandlerSlotCount() const;
    int GetHandlerMask(int index) const;
    // Dispatches an event to the slots that take its bit (the relays do
    // this for the logger's events); the last handler's answer.
    int Dispatch(SCommsManagerEvent& event);

    // ---- 21-series pass-throughs: 0 unless the logger's protocol is open
    // ---- and is the 21-series protocol
    int ReadCalibrationHeader(unsigned char header[20], int record, int offset);
    int ReadCalibrationBlock(unsigned char* buffer, int length, int index, int offset, int* result);
    int WriteCalibrationBlock(const unsigned char* data, int length, int index, int offset, int flag);
    int GetVek21TITable(int ti, unsigned char* buffer, int length, int area);
    int SetVek21TITable(int ti, const unsigned char* table, int length, int area);
    int GetVek21ConfigTable(unsigned char* table);
    int ReadVek21Memory(std::vector<unsigned char>* buffer, unsigned* size, unsigned start, int loggerType,
                        IVek21Progress* progress);
    int ReadMemoryInfo(const std::string& topic, SINFOCmdValues* values);
    int ReadLoggerDirectory(const std::string& path, std::vector<std::string>* entries);
    int MakeLoggerDirectory(const std::string& path);
    int RemoveLoggerDirectory(const std::string& path);
    int OpenLoggerFile(const std::string& path, int mode);
    int CloseLoggerFile(const std::string& path);
    int DeleteLoggerFile(const std::string& path);
    int ReadLoggerFile(const std::string& path, std::vector<unsigned char>* data);
    int WriteLoggerFile(const std::string& path, const unsigned char* data, unsigned length);

    // ---- Bluetooth telemetry recovery (user-interface thread)
    int OnBluetoothDisconnect(const CString& name, const CString& address);
    void OnPollTimer();
    ICommsPollTimer* GetPollTimer() const { return m_pollTimer.get(); }
    // A live session whose device went and came back: the 21-series
    // telemetry's transports are made again (device index and name as the
    // protocol takes them). 0 when the logger speaks no such telemetry.
    int RestoreTelemetry(int deviceIndex, const char* deviceName);

private:
    void InstallRelays();
    int RelayStatusCode(SCommsManagerEvent& event);
    class CVek21Protocol* GetVek21Protocol() const;
    ICommsManagerHost* Host() const { return m_host; }

    ICommsManagerHost* m_host;
    int m_hook;
    class CBluetoothManager* m_bluetoothListened = nullptr;
    std::unique_ptr<CLogger> m_logger;
    std::unique_ptr<CCommsInterpreter> m_interpreter;
    mutable std::mutex m_handlersLock;
    std::vector<CCommsEventHandler> m_handlers;
    int m_commsPriority = 0;
    std::unique_ptr<ICommsPollTimer> m_pollTimer;
    std::unique_ptr<ICommsLink> m_link;
    // Alive while the manager is: a notice queued to the user-interface
    // thread checks it before it runs.
    std::shared_ptr<CCommsManager*> m_self;
    RawTelemetryHandler m_rawTelemetryHandler;
    bool m_rawTelemetryOn = false;
    CDownloadedRuns m_downloadedRuns;
};

// ---- functions of the communications pages and the document
// The radio-receiver pass-throughs (20 ms between radio exchanges); 0 for
// a null logger.
int LoggerGetRadioReceivers(CLogger* logger, std::vector<CRadioReceiver>* receivers, int full, int region);
int LoggerGetReceiverConfiguration(CLogger* logger, CRadioReceiver* receiver, int id, int full, int region);
// Sampling modes that send readings live: 1 (radio) and 3 (Bluetooth).
int IsTelemetryType1Or3(int type);
// The product id of a USB device path: the four hexadecimal digits 13
// characters after "vid_"; 0 without "vid_".
int UsbProductIdOfPath(const std::string& path);
// An attached USB device of the program's classes is the radio receiver
// (product id 0x000A), or one with another product id.
int IsUsbReceiverPresent();
int IsOtherUsbDevicePresent();
