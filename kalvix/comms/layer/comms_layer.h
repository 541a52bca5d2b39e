#pragma once
// CCommsLayer: between the logger object and the protocol supervisor. It
// decides how a connection is made (normal, reuse, radio listening, offline
// type), turns each request of the logger object into one operation of the
// protocol the supervisor holds, and reports every failure as a composed
// error code (facility 0x712) through its communications monitor. Its
// monitors turn what the protocols report into the logger object's events.

#include "kalvix/comms/layer/comms_monitors.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/error_code.h"
#include "kalvix/comms/layer/logger_events.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <memory>
#include <string>
#include <vector>

class CLogger;
class CLoggerCapabilities;
class CLoggerDataPacket;
class CLoggerStatistics;
class CProbeProfile;
class CRadioReceiver;
class CResetParameters;
class CSampleProfile;
class CVolatile;

// The layer's error codes.
enum ECommsLayerError {
    kLayerProcessData = 100,
    kLayerStartDownload = 101,
    kLayerEndDownload = 102,
    kLayerReset = 103,
    kLayerFinishReset = 104,
    kLayerReadCapabilities = 105,
    kLayerReadResetParameters = 106,
    kLayerReadVolatile = 107,
    kLayerDownloadProgress = 108,
    kLayerWriteResetParameters = 109,
    kLayerSetModes = 110,
    kLayerNoEvent = 111,
    kLayerEventUnusable = 112,
    // A run read whole whose readings do not span the time the logger
    // recorded it for (their times cannot be made consistent).
    kLayerRunTimesDisagree = 113,
};

// The logger type a fresh offline layer works with (a type no protocol
// speaks).
constexpr int kOfflineDefaultLoggerType = 27;

class CCommsLayer : public CObject
{
public:
    explicit CCommsLayer(CLogger* owner);
    ~CCommsLayer() override;
    CCommsLayer(const CCommsLayer&) = delete;
    CCommsLayer& operator=(const CCommsLayer&) = delete;

    // ---- connection
    int Connect(int connectMode, int receiverFlag, const char* deviceName);
    int Disconnect();
    int IsConnected() const;
    int Abort();
    // The protocol's transports usable again after an abort (their reads
    // and writes were stopped); 0 without a connected one.
    int Rearm();
    void SetCancel(int value);
    int IsAborting() const;
    void SetTransportType(int type);
    int GetTransportType() const { return m_transportType; }
    void SetDeviceName(const CString& name);
    void SetPortSettings(int port, int baud, int autobauding, int binary, int stopBits, int byteSize,
                         int flowControl);
    void SetLookForVek21First(int flag);
    void SetSupervisorOption(int flag);
    void SetPortList(const std::vector<CString>& ports) { m_portList = ports; }
    int SetReadOption(int option)
    {
        m_readOption = option;
        return 1;
    }
    int IsOffline() const { return m_bOffline; }
    int GetOfflineLoggerType() const { return m_offlineLoggerType; }
    int SetOfflineLoggerType(int enable, int loggerType);
    int SetPacketTimeout(int ms);
    int SetModes(int connectMode, int operatingMode);
    int SetTelemetryTemperature(const CDegreesC* temperature);
    // Gives the protocol a way to this layer's raw-data forwarder, which
    // passes the protocol's receive requests on as the logger's.
    void SetRawDataForwarder(LoggerEventHandler<SLoggerRawDataEvent> forwarder);
    // The protocol's receive request to the forwarder, with the layer's
    // logger as the asker; 1.
    int ForwardRawData(const SProtocolDataRequest& request);
    void SetTelemetryOutput(int flag, int mask)
    {
        m_telemetryOutputFlag = flag;
        m_telemetryOutputMask = mask;
    }
    // The trace bits the protocols get: the mask while the output is on.
    int GetTelemetryTraceBits() const { return m_telemetryOutputFlag ? m_telemetryOutputMask : 0; }

    // ---- download options (previous value, 0 without a protocol)
    int SetDownloadInternalTemperature(int value);
    int SetDownloadBatteryVoltage(int value);
    int SetDownloadBatteryPercent(int value);
    int SetSkipBadBlocks(int value);
    int SetLogPreTriggerData(int value);

    // ---- reading and programming
    int ReadCapabilities(CLoggerCapabilities* capabilities);
    int ReadDefaultCapabilities(CLoggerCapabilities* capabilities);
    int ReadAttributes(CLoggerCapabilities* capabilities);
    int ReadResetParameters(CResetParameters* parameters, int readMode, int run);
    int ReadDefaultResetParameters(CResetParameters* parameters, int kind);
    int WriteResetParameters(CResetParameters* parameters, int singleRun, int mainsRejection, int preTrigger);
    int CheckLogger();
    int DoReset(const CString& runLabel, int reserved);
    int StartLogger(int mode, int manualResetFlag);
    int StartDownload(CLoggerCapabilities* capabilities, int run);
    int DoFastDownload();
    int ReceiveData(int* status);
    int ReadData(CLoggerDataPacket* packet, int* status, short* sequence);
    int ProcessData(CLoggerDataPacket* packet, short sequence);
    int EndDownload();
    int AddInternalChannels(CSampleProfile* sampleProfile, CProbeProfile* probeProfile);
    void ReportFastDownloadPacket(CLoggerDataPacket* packet);
    int ReadCurrentData();
    int ReadStatus(CLoggerCapabilities* capabilities, CVolatile* state, int withDetails);
    int GetVolatile(int kind, CVolatile* state);
    int GetStatistics(CLoggerStatistics* statistics);
    int GetDownloadProgress(int* percent, int earlier);
    int GetNumberOfTIs(int* count);
    int PingLogger();
    int StopTelemetry();
    int RunTest(int test);
    int EraseLogger();
    int ExecuteScript(const CString& text);
    int GetRunInformation(int a, int b, int c, int d, int e);

    // ==== radio receivers and the Rax21 module: each needs a protocol and
    // ==== answers what the protocol's operation answers (comms_layer_radio.cpp)
    int GetReceivers(std::vector<CRadioReceiver>* receivers, int full, int raw, int delayMs);
    int GetReceiverConfiguration(CRadioReceiver* receiver, int number, int full, int raw, int delayMs);
    int GetReceiverSignalStrengths(std::vector<CRadioReceiver>* receivers);
    int GetAverageSignalStrength(int* average, std::vector<CRadioReceiver>* receivers);
    int SetReceiverConfiguration(int channel, int setting, int number, std::vector<CRadioReceiver>* receivers);
    int GetRax21Status(int* channel, BYTE* status);
    int GetRax21Interval(int* interval, int* mode);
    CObject* SetRax21Channel(int channel, int setting);
    CObject* SetRax21Interval(int interval, int mode);
    int GetRax21ROWFrequency(double* frequency, double* step, CRadioReceiver* receiver, int raw, int delayMs);
    int GetRax21MaxChannels(int* value, CRadioReceiver* receiver, int delayMs);
    int GetRax21NarrowBandBitMask(int* value, CRadioReceiver* receiver, int delayMs);
    int ReadRax21EEPROM(std::vector<unsigned short>* table, CRadioReceiver* receiver, int delayMs);
    // ==== end of the radio pass-throughs

    // ---- errors and parts
    // ---- the Bluetooth devices in use (a telemetry session connects these)
    void SetBluetoothDeviceNames(const std::vector<std::string>& names) { m_bluetoothDeviceNames = names; }
    const std::vector<std::string>& GetBluetoothDeviceNames() const { return m_bluetoothDeviceNames; }

    CLogger* GetLogger() const { return m_pOwner; }
    LONG GetLastErrorCode() const { return m_lastError.GetCode(); }
    void SetError(int code) { m_lastError.SetCode(code); }
    // The code to the logger's error event.
    void ReportError(long code);
    CProtocolSupervisor* GetSupervisor() { return m_pSupervisor.get(); }
    CProtocol* GetProtocol() const { return m_pSupervisor ? m_pSupervisor->GetProtocol() : nullptr; }
    CDataMonitor* GetDataMonitor() { return m_pDataMonitor.get(); }
    CChannelMonitor* GetChannelMonitor() { return m_pChannelMonitor.get(); }
    CLoggerStatusMonitor* GetStatusMonitor() { return m_pStatusMonitor.get(); }
    CCommunicationsMonitor* GetCommunicationsMonitor() { return m_pCommsMonitor.get(); }

private:
    // Stores and reports a failure code; returns 0.
    int Fail(int code);
    void CopyTelemetryOutput(CProtocol* protocol) const;

    std::unique_ptr<CProtocolSupervisor> m_pSupervisor;
    CLogger* m_pOwner;
    std::unique_ptr<CDataMonitor> m_pDataMonitor;
    std::unique_ptr<CChannelMonitor> m_pChannelMonitor;
    int m_readOption = 0;
    int m_port = 1;
    int m_transportType = 2;
    CString m_deviceName;
    std::vector<CString> m_portList;
    CErrorCode m_lastError;
    int m_bTemperaturePending = 0;
    CDegreesC m_pendingTemperature;
    int m_bOffline = 0;
    int m_offlineLoggerType = kOfflineDefaultLoggerType;
    LoggerEventHandler<SLoggerRawDataEvent> m_pRawDataCallback;
    std::unique_ptr<CLoggerStatusMonitor> m_pStatusMonitor;
    std::unique_ptr<CCommunicationsMonitor> m_pCommsMonitor;
    int m_telemetryOutputFlag = 0;
    int m_telemetryOutputMask = 0;
    std::vector<std::string> m_bluetoothDeviceNames;
};
