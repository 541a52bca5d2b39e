// The service program's application object.
#include "kalvixcomms/ui/kalvix_comms_app.h"

#include "kalvix/comms/transport/serial_port.h"
#include "kalvixcomms/ui/kalvix_comms_dlg.h"
#include "platform/ui/message_box.h"

#include <QLocale>

#include <algorithm>
#include <cstdio>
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

std::string UsageText()
{
    std::string text = "Usage: KalvixComms [--tool=<id>] [--port=<serial device>] [Auto1|Auto2]\n"
                       "  Without a tool it closes a Bluetooth server the main program no longer uses\n"
                       "  (exit code 1 when no server runs afterwards, else 0).\n"
                       "  --tool=<id>      opens a service tool:\n";
    for (const int id : CKalvixCommsDlg::ToolTemplateIds()) {
        if (id == CKalvixCommsApp::kCloseServerTemplate)
            continue;
        const std::string caption = id == 102   ? "Set Rax21 Transmitter or Receiver Location"
                                    : id == 136 ? "Reset and Download (traced step by step)"
                                                : CKalvixCommsDlg::TemplateCaption(id).toStdString();
        // Two templates' captions do not say all they hold.
        char line[128];
        std::snprintf(line, sizeof line, "                     %4d  %s\n", id, caption.c_str());
        text += line;
    }
    text += "  --help           this text; --version the program's version (neither needs a display)\n"
            "  --port=<device>  the serial port the tools use (for example /dev/ttyUSB0), instead of\n"
            "                   looking for a logger on USB\n"
            "  Auto1, Auto2     with --tool=3413: writes the thermocouple table without a click\n"
            "                   (Auto1 sends the flash commands only)\n";
    return text;
}

SCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    SCommandLine line;
    bool plainSeen = false;
    const auto fail = [&line](const std::string& text) {
        if (line.error.empty())
            line.error = text;
    };
    for (const std::string& word : arguments) {
        if (word.rfind("--tool=", 0) == 0) {
            char* end = nullptr;
            const long id = std::strtol(word.c_str() + 7, &end, 10);
            const std::vector<int> tools = CKalvixCommsDlg::ToolTemplateIds();
            if (end != word.c_str() + 7 && *end == '\0' && std::find(tools.begin(), tools.end(), id) != tools.end())
                line.templateId = static_cast<int>(id);
            else
                fail("\"" + word.substr(7) + "\" is not one of the tools.");
        } else if (word.rfind("--port=", 0) == 0) {
            line.serialDevice = word.substr(7);
            if (line.serialDevice.empty())
                fail("--port= names no serial device.");
        } else if (word == "--help" || word == "-h") {
            line.help = true;
        } else if (word.rfind("--", 0) == 0) {
            // Single-dash and slash flags are the class library's and left
            // alone; a long option the program does not know is a mistake.
            fail("\"" + word + "\" is not an option of this program.");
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
    if (!line.error.empty() || line.help) {
        if (!line.error.empty())
            std::fprintf(stderr, "KalvixComms: %s\n", line.error.c_str());
        std::fputs(UsageText().c_str(), stderr);
        m_exitCode = line.error.empty() ? 0 : 2;
        return false;
    }
    // The serial tools use port -1: the device named on the command line,
    // with no look for a USB logger first.
    if (!line.serialDevice.empty()) {
        SetSerialDevicePath(-1, line.serialDevice);
        m_manager->SetNamedSerialPort(true);
    }
    const QString separator = QLocale::system().decimalPoint();
    m_decimalSeparator = separator.isEmpty() ? CString(".") : CString(separator.left(1).toStdString().c_str());
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    m_programFolder = folder.c_str();
    m_templateId = line.templateId;
    // Message boxes carry the program's name.
    kalvix::ui::SetApplicationCaption("KalvixComms");
    CKalvixCommsDlg dialog(m_templateId, line.autoFlag, line.autoMode, this);
    dialog.DoModal();
    if (m_templateId == kCloseServerTemplate && !m_outcome.empty())
        std::fprintf(stderr, "KalvixComms: %s\nA service tool opens with --tool=<id>; KalvixComms --help lists them.\n",
                     m_outcome.c_str());
    return false;
}

}  // namespace kalvixcomms
