// The 21-series protocol's transport list for telemetry from several USB
// devices or Bluetooth loggers, and the serial link's speed switch.

#include "kalvix/comms/bluetooth/bluetooth_device_list.h"
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/foundation/debug_trace.h"

#include <algorithm>

namespace {

constexpr int kVek21DefaultBaud = 9600;
constexpr int kVek21HighBaud = 38400;

}  // namespace

int CVek21Protocol::ConnectReceivers(int mode, const char* deviceName)
{
    CCommsLayer* layer = m_pSupervisor != nullptr ? m_pSupervisor->GetCommsLayer() : nullptr;
    if (layer == nullptr)
        return 0;
    auto dropEmptyPlaces = [this] { std::erase(m_transports, nullptr); };
    auto connectOrDrop = [this](size_t k, int connectMode, const char* name) {
        CLowLevelComms*& transport = m_transports[k];
        const CPortInformation& s = m_portSettings;
        transport->SetupCommunicationsPort(s.GetBaudRate(), s.GetAutobauding(), s.GetBinary(), s.GetStopBits(),
                                           s.GetByteSize(), s.GetFlowControl());
        const int result = transport->Connect(connectMode, 0, 0, name, &m_bCancel);
        if (!result) {
            DropTransport(transport);
            transport = nullptr;
        }
        return result;
    };
    auto makeTransport = [this](int type) {
        CLowLevelComms* made = CreateTransport(type);
        made->SetThreadPriority(m_transportThreadPriority);
        return made;
    };
    auto finish = [this](int result) {
        m_currentTransport = 0;
        if (m_pEventSink)
            InstallDataHook();
        return result;
    };

    if (m_transportType == kTransportUsb) {
        std::vector<std::string> paths;
        if (EnumerateDevicePaths(paths) > 0) {
            while (m_transports.size() < paths.size())
                m_transports.push_back(makeTransport(kTransportUsb));
            int result = 0;
            for (size_t k = 0; k < paths.size(); ++k)
                if (m_transports[k] != nullptr)
                    result = connectOrDrop(k, mode, paths[k].c_str());
            dropEmptyPlaces();
            if (m_transports.empty())
                m_transports.push_back(makeTransport(kTransportUsb));
            return finish(result);
        }
    }
    const bool named = deviceName != nullptr && *deviceName != '\0';
    if (m_transportType == kTransportBluetooth && !named) {
        std::vector<std::string> names;
        std::vector<std::string> entries;
        CBluetoothManager* manager = CBluetoothManager::ApplicationManager();
        if (manager != nullptr && manager->GetDeviceList(entries) > 0) {
            for (const std::string& entry : entries) {
                std::string first;
                if (ParseBluetoothDeviceEntry(entry, &first, nullptr, nullptr))
                    names.push_back(first);
            }
        }
        if (!names.empty()) {
            while (m_transports.size() < names.size())
                m_transports.push_back(makeTransport(kTransportBluetooth));
            const std::vector<std::string>& inUse = layer->GetBluetoothDeviceNames();
            for (size_t k = 0; k < names.size(); ++k) {
                if (m_transports[k] == nullptr)
                    continue;
                if (std::find(inUse.begin(), inUse.end(), names[k]) == inUse.end()) {
                    DropTransport(m_transports[k]);
                    m_transports[k] = nullptr;
                } else if (!m_bCancel) {
                    connectOrDrop(k, mode, names[k].c_str());
                }
            }
            dropEmptyPlaces();
            if (m_transports.empty()) {
                m_transports.push_back(makeTransport(kTransportBluetooth));
                return finish(0);
            }
            return finish(1);
        }
    }
    if (m_transportType == kTransportBluetooth && named) {
        if (m_transports.empty())
            m_transports.push_back(makeTransport(kTransportBluetooth));
        if (!m_bCancel) {
            if (connectOrDrop(0, mode, deviceName))
                return finish(1);
            // The named logger did not connect: an unconnected transport
            // keeps its place (the base connect would only try it again).
            m_transports[0] = makeTransport(kTransportBluetooth);
            return finish(0);
        }
    }
    return CProtocol::Connect(mode, 0, deviceName);
}

int CVek21Protocol::SendBaudCommand()
{
    unsigned char code = 0;
    switch (m_portSettings.GetBaudRate()) {
    case 9600: code = '0'; break;
    case 19200: code = '1'; break;
    case 38400: code = '2'; break;
    default: return 0;
    }
    CVek21Command command("BAUD", 'A', 1, &code);
    CVek21Response response;
    int error = 0;
    // The answer is not looked at: the local port switches in any case.
    ExchangeCommand(command, response, &error, 0);
    return 1;
}

void CVek21Protocol::SelectHighBaudRate()
{
    if (!m_portSettings.GetAutobauding())
        return;
    m_portSettings.SetBaudRate(kVek21HighBaud);
    SendBaudCommand();
    const CPortInformation& s = m_portSettings;
    CProtocol::SetupCommunicationsPort(s.GetBaudRate(), s.GetAutobauding(), s.GetBinary(), s.GetStopBits(),
                                       s.GetByteSize(), s.GetFlowControl());
}

void CVek21Protocol::RestoreDefaultBaudRate()
{
    if (!m_portSettings.GetAutobauding() || m_portSettings.GetBaudRate() == kVek21DefaultBaud)
        return;
    m_portSettings.SetBaudRate(kVek21DefaultBaud);
    SendBaudCommand();
    const CPortInformation& s = m_portSettings;
    CProtocol::SetupCommunicationsPort(s.GetBaudRate(), s.GetAutobauding(), s.GetBinary(), s.GetStopBits(),
                                       s.GetByteSize(), s.GetFlowControl());
}
