// The application's side of the Bluetooth server: set up and connected at
// start-up from the options' server settings, asked to shut down at exit.
#include "kalvix/app/ui/kalvix_app.h"

#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/system_path.h"

#include <vector>

namespace kalvix_app_bluetooth {

using namespace kalvix::afx;

// The server's folder: the options' folder where it exists here, else the
// program folder, where the server program is installed beside the program
// (the stored default is the folder of a Windows installation).
std::string ServerFolder(const CString& configured, const std::string& programFolder)
{
    if (!configured.IsEmpty()) {
        const std::string folder = ToSystemPath(static_cast<const char*>(configured));
        if (IsFolderPath(folder.c_str()))
            return folder;
    }
    return programFolder;
}

// The server program's file name in the folder: the name given, or the file
// whose name differs from it only in case (names written on Windows, where
// case does not count).
std::string ServerProgram(const std::string& folder, const CString& configured)
{
    const std::string name = static_cast<const char*>(configured);
    if (name.empty() || IsFilePath((folder + "/" + name).c_str()))
        return name;
    std::vector<SFolderEntry> entries;
    if (ListFolder(folder.c_str(), entries))
        for (const SFolderEntry& entry : entries)
            if (!entry.folder && entry.name.CompareNoCase(configured) == 0)
                return static_cast<const char*>(entry.name);
    return name;
}

}  // namespace kalvix_app_bluetooth

void CKalvixApp::ConnectBluetoothServer()
{
    using namespace kalvix_app_bluetooth;
    if (!m_options)
        return;
    if (!m_bluetooth) {
        m_bluetooth = std::make_unique<CBluetoothManager>();
        CBluetoothManager::SetApplicationManager(m_bluetooth.get());
        // The communications manager hears of devices that go away.
        if (m_commsManager)
            m_commsManager->ListenToApplicationBluetooth();
    }
    const std::string folder = ServerFolder(m_options->GetBluetoothManagerPath(), m_programFolder);
    m_bluetooth->SetServerFolder(folder);
    m_bluetooth->SetServerExe(ServerProgram(folder, m_options->GetBluetoothManagerExe()));
    m_bluetooth->SetServerAddressText(static_cast<const char*>(m_options->GetBluetoothManagerAddress()));
    m_bluetooth->SetServerPort(m_options->GetBluetoothManagerPort());
    // Connected (the server started when none answered): its device list,
    // once.
    if (m_bluetooth->IsAvailable(true) == 1) {
        std::vector<std::string> devices;
        m_bluetooth->GetDeviceList(devices);
    }
}

void CKalvixApp::DisconnectBluetoothServer(bool shutDownServer)
{
    if (!m_bluetooth)
        return;
    if (shutDownServer && m_bluetooth->EnsureConnected())
        m_bluetooth->ShutdownServer();
    m_bluetooth->Shutdown();
}
