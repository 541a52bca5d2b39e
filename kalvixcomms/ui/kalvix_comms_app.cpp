// The service program's application object.
#include "kalvixcomms/ui/kalvix_comms_app.h"

#include "kalvix/comms/transport/serial_port.h"
#include "kalvixcomms/ui/kalvix_comms_dlg.h"

#include <QLocale>

#include <cstdlib>
#include <filesystem>

namespace kalvixcomms {

namespace {

CKalvixCommsApp* g_app = nullptr;

bool IsFlag(const std::string& word)
{
    return !word.empty() && (word[0] == '-' || word[0] == '/');
}

}  // namespace

SCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    SCommandLine line;
    bool plainSeen = false;
    for (const std::string& word : arguments) {
        if (word.rfind("--tool=", 0) == 0) {
            char* end = nullptr;
            const long id = std::strtol(word.c_str() + 7, &end, 10);
            if (end != word.c_str() + 7 && *end == '\0' && id > 0)
                line.templateId = static_cast<int>(id);
        } else if (word.rfind("--port=", 0) == 0) {
            line.serialDevice = word.substr(7);
        } else if (!IsFlag(word) && !plainSeen) {
            plainSeen = true;
            if (word == "Auto1" || word == "Auto2") {
                line.autoFlag = 1;
                line.autoMode = word.back() == '1' ? 1 : 2;
            }
        }
    }
    return line;
}

CKalvixCommsApp::CKalvixCommsApp() : m_manager(std::make_unique<CCommsManager>())
{
    g_app = this;
}

CKalvixCommsApp::~CKalvixCommsApp()
{
    if (g_app == this)
        g_app = nullptr;
}

CKalvixCommsApp* CKalvixCommsApp::Current()
{
    return g_app;
}

bool CKalvixCommsApp::InitInstance(const std::vector<std::string>& arguments)
{
    const SCommandLine line = ParseCommandLine(arguments);
    // The serial tools use port -1: the device named on the command line.
    if (!line.serialDevice.empty())
        SetSerialDevicePath(-1, line.serialDevice);
    const QString separator = QLocale::system().decimalPoint();
    m_decimalSeparator = separator.isEmpty() ? CString(".") : CString(separator.left(1).toStdString().c_str());
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    m_programFolder = folder.c_str();
    m_templateId = line.templateId;
    CKalvixCommsDlg dialog(m_templateId, line.autoFlag, line.autoMode, this);
    dialog.DoModal();
    return false;
}

}  // namespace kalvixcomms
