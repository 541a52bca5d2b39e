#pragma once
// CProtocolSupervisor: finds out which protocol the logger on a connection
// speaks (the CM wake-up, the 21-series query), creates that protocol, hands
// it the probed transport and owns it. It also listens passively on a serial
// port for telemetry to learn which protocol a transmitting logger uses.

#include "kalvix/comms/transport/port_information.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/foundation/error_code.h"
#include "platform/afx/afxstring.h"

#include <memory>
#include <string>
#include <vector>

class CCommsLayer;
class CVek21Protocol;

// Supervisor error codes.
enum ESupervisorError {
    kSupervisorCancelled = 2,
    kSupervisorOpenFailed = 6,
};

class CProtocolSupervisor
{
public:
    static constexpr int kProbeTimeoutMs = 150;
    static constexpr int kProbeReads = 10;
    static constexpr int kListenBufferSize = 200;
    static constexpr int kListenReadMs = 2000;

    explicit CProtocolSupervisor(CCommsLayer* layer);
    ~CProtocolSupervisor();
    CProtocolSupervisor(const CProtocolSupervisor&) = delete;
    CProtocolSupervisor& operator=(const CProtocolSupervisor&) = delete;

    int Connect(int port, int mode, const char* deviceName);
    int ConnectProtocol(int port, int mode, const char* deviceName);
    // Creates the protocol of a code (1 CM, 2 21-series) and gives it the
    // transport (ownership passes); captured telemetry bytes go to a
    // 21-series protocol.
    int CreateProtocol(int code, const unsigned char* bytes, int count, CLowLevelComms* transport);
    int ReleaseProtocol();
    int HasProtocol() const { return m_pProtocol != nullptr; }
    int GetProtocolType() const;
    CProtocol* GetProtocol() const { return m_pProtocol.get(); }
    // The captured bytes (the first *count of them) go into bytes.
    int ListenForTelemetry(int* code, std::vector<unsigned char>* bytes, int* count);
    int DetectTelemetryProtocol(int* code);
    int ProbeLogger(int* code, CLowLevelComms* transport, const char* deviceName);
    int ProbeLoggerDefault(int* code, CLowLevelComms* transport);
    int ProbeUsbOrBluetooth(int mode, int* code, CLowLevelComms* transport, const char* deviceName);
    // The CM wake-up probe on a connected serial transport.
    int ProbeCmLogger(CLowLevelComms* transport);
    int SetPortSettings(int port, int baud, int autobauding, int binary, int stopBits, int byteSize,
                        int flowControl);
    const CPortInformation& GetPortSettings() const { return m_portSettings; }
    int ArePortSettingsPending() const { return m_bPortSettingsPending; }
    void SetTransportType(int type) { m_transportType = type; }
    int GetTransportType() const { return m_transportType; }
    void SetDefaultDeviceName(const CString& name) { m_defaultDeviceName = name; }
    CString GetDefaultDeviceName() const { return m_defaultDeviceName; }
    void SetPrefer21Series(int flag) { m_bPrefer21Series = flag; }
    void SetKeepStateOnStop(int flag) { m_bKeepStateOnStop = flag; }
    // A stand-alone 21-series object merged into the next 21-series protocol
    // after a successful connect (ownership passes).
    void SetPendingVek21Object(CVek21Protocol* protocol);
    void SetAbortFlag(int flag);
    int GetAbortFlag() const { return m_bAbort; }
    void Cancel();
    int PumpMessages();
    // Hands a code to the communications layer's monitor; nothing without a
    // layer.
    void ReportError(LONG code);
    void SetErrorCode(LONG code);
    LONG GetErrorCode() const { return m_errorCode.GetCode(); }
    // Why the last serial port could not be opened when this user may not
    // use it, with how to join the port's group; empty otherwise (the port
    // opened, or failed for another reason).
    const std::string& GetPortAccessAdvice() const { return m_portAccessAdvice; }
    CCommsLayer* GetCommsLayer() const { return m_pCommsLayer; }
    // Offline work with a chosen logger type: the next Connect creates the
    // protocol of that type without any traffic (types 2 to 9, 11, 12 and 14
    // CM, 10 and 15 to 26 21-series, any other none).
    void SetOfflineType(int enable, int loggerType);
    static int ProtocolOfLoggerType(int loggerType);

private:
    // Reports the transport's own code (when it has one), then error 6; a
    // serial port refused to this user leaves its advice.
    void ReportOpenFailure(CLowLevelComms* transport, bool serialPort);
    int QueryVek21(CLowLevelComms* transport);

    CCommsLayer* m_pCommsLayer = nullptr;
    CPortInformation m_portSettings;
    int m_bPortSettingsPending = 0;
    int m_bAbort = 0;
    CErrorCode m_errorCode;
    int m_transportType = kTransportSerial;
    CString m_defaultDeviceName;
    int m_bKeepStateOnStop = 0;
    std::unique_ptr<CVek21Protocol> m_pPendingVek21;
    int m_bPrefer21Series = 0;
    int m_bOffline = 0;
    int m_offlineLoggerType = 0;
    std::string m_portAccessAdvice;
    std::unique_ptr<CProtocol> m_pProtocol;
    CLowLevelComms* m_pListeningTransport = nullptr;
};
