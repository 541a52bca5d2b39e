/*
 * Turns one command line into a command and carries it out, mainly by writing, trimming or
 * deleting a udev rules file that opens the loggers to the seat user. Run calls RunCommand, which
 * parses, checks for root and dispatches, and then Run appends the messages to the log file.
 * ReadInf has to come before ListDevices, CountDevices and WriteRules, because they work on the
 * hardware IDs it leaves in m_hardwareIds. Messages are gathered in strings, and the caller prints
 * them.
 */
#include "install/pordaxhelper/pordax_helper.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawnp, so that udevadm runs with this process's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// kNone means that no command word has been read yet; Parse relies on it to refuse a second one.
enum class ECommand { kNone, kDelInf, kDelDevNode, kDelDrv, kPreInst, kUpdate, kReboot, kRegister, kUnregister,
                      kEnumerate, kInstall, kUninstall };

struct SCommandWord {
    const char* word;
    ECommand command;
};

// The words must stay in lower case, because Parse lowers the argument before it compares.
const SCommandWord kCommands[] = {
    {"delinf", ECommand::kDelInf},     {"deldevnode", ECommand::kDelDevNode}, {"deldrv", ECommand::kDelDrv},
    {"preinst", ECommand::kPreInst},   {"update", ECommand::kUpdate},         {"reboot", ECommand::kReboot},
    {"register", ECommand::kRegister}, {"unregister", ECommand::kUnregister}, {"enumerate", ECommand::kEnumerate},
    {"install", ECommand::kInstall},   {"uninstall", ECommand::kUninstall},
};

// The driver packages: the INF of each version is the one file they need.
const std::pair<int, const char*> kInfFiles[] = {{2, "V2/VtlUSBV2.inf"}, {3, "V3/VtlUSBV3.inf"}};

// The cast to unsigned char is needed: std::tolower is undefined for the negative values a plain
// char can have.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text)
{
    // Blank text ends here, so the search from the end below is sure to find a character. For " ab
    // " first is 1, the last is 2, and the length is 2 - 1 + 1 = 2.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A missing or empty file gives 0, as strtoul finds no digits; "fff0" gives 65520.
unsigned ReadHexFile(const fs::path& path)
{
    std::ifstream in(path);
    std::string text;
    in >> text;
    return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 16));
}

}  // namespace

struct CPordaxHelper::SCommandLine {
    ECommand command = ECommand::kNone;
    std::string word;
    bool checks = true;
    bool help = false;
    // Used when install or uninstall comes without a version.
    int version = 3;
    // The command's required arguments in the order typed: for update the hardware ID is in front
    // and the INF at the back.
    std::vector<std::string> values;
};

std::string CPordaxHelper::Usage()
{
    return "\nDIT Installation Program V1.01.0\n\n"
           "PordaxHelper command <args> [options]\n\n"
           "Commands:\n"
           "  delinf <hardware ID>[;<hardware ID>...]   remove the loggers' access rules\n"
           "  deldevnode <hardware ID>[;...]            nothing to do on this system\n"
           "  deldrv <service name>                     nothing to do on this system\n"
           "  preinst <inf-file>                        give access to the INF's loggers\n"
           "  update <hardware ID> <inf-file>           give access to the INF's loggers\n"
           "  reboot                                    nothing to do on this system\n"
           "  register <CoClassInstaller> <ClassGuid>   nothing to do on this system\n"
           "  unregister <CoClassInstaller> <ClassGuid> nothing to do on this system\n"
           "  enumerate <inf-file>                      count the INF's loggers present and configured\n"
           "  install [version]                         install the loggers of driver version (default 3)\n"
           "  uninstall [version]                       remove them again\n\n"
           "Options:\n"
           "  -h, -?   this text\n"
           "  -o       only OEM INF files (delinf)\n"
           "  -p       only present devices (deldevnode)\n"
           "  -r       reboot when required (never required here)\n"
           "  -d       skip the initial checks, for second and later runs in a batch\n"
           "  -q       no messages\n"
           "  -l<Logfile>  messages are appended; a file larger than 500000 bytes is renamed\n"
           "           to <Logfile>.bak and a new one is started\n\n"
           "Examples:\n"
           "  PordaxHelper install\n"
           "  PordaxHelper uninstall 3 -q\n"
           "  PordaxHelper enumerate V3/VtlUSBV3.inf\n"
           "  PordaxHelper delinf \"USB\\VID_FFF0&PID_FF01\" -o\n";
}

namespace {

void AppendFormatted(std::string& to, const char* format, va_list arguments)
{
    // A single message is cut at 2047 characters, the rest of the buffer being the closing zero.
    char text[2048];
    std::vsnprintf(text, sizeof text, format, arguments);
    to += text;
}

}  // namespace

// The log file gets every message; "-q" silences the console, but for
// the command line's own errors.
void CPordaxHelper::Print(const char* format, ...)
{
    std::string text;
    va_list arguments;
    va_start(arguments, format);
    AppendFormatted(text, format, arguments);
    va_end(arguments);
    m_log += text;
    if (!m_quiet)
        m_out += text;
}

void CPordaxHelper::Error(const char* format, ...)
{
    std::string text;
    va_list arguments;
    va_start(arguments, format);
    AppendFormatted(text, format, arguments);
    va_end(arguments);
    m_log += text;
    // A "-q" may already have been read when a later word turns out wrong; m_parsing lets that
    // error through to the console all the same.
    if (!m_quiet || m_parsing)
        m_err += text;
}

// Reads options and one command in any order. False means that the usage text is due, after an
// error or a request for help. "-q" and "-l" take effect in the members at once, so they hold even
// if a later argument is refused.
bool CPordaxHelper::Parse(const std::vector<std::string>& arguments, SCommandLine& line)
{
    if (arguments.empty()) {
        Error("ERROR: Missing command.\n");
        return false;
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument yields the closing zero here, so it goes on as a command word and is
        // refused as unknown.
        if (argument[0] == '-' || argument[0] == '/') {
            if (argument.size() < 2) {
                Error("ERROR: Missing value for option '%s'.\n", argument.c_str());
                return false;
            }
            // Only the letter after the sign is looked at: "-quiet" does the same as "-q".
            switch (argument[1]) {
            case '?': case 'h': case 'H': line.help = true; break;
            case 'o': case 'p': case 'r': break;
            case 'd': line.checks = false; break;
            case 'q': m_quiet = true; break;
            case 'l':
                if (argument.size() < 3) {
                    Error("ERROR: Option 'l' without log file name.\n");
                    return false;
                }
                // The name follows the letter without a space, "-lrun.log" giving "run.log", and
                // is cut after 259 characters.
                m_logFile = argument.substr(2, 259);
                break;
            default:
                Error("ERROR: Unrecognized option '%s'.\n", argument.c_str());
                return false;
            }
            continue;
        }
        if (line.command != ECommand::kNone) {
            Error("ERROR: Command '%s' found after command '%s'.\n", argument.c_str(), line.word.c_str());
            return false;
        }
        const std::string word = Lower(argument);
        const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                        [&](const SCommandWord& c) { return word == c.word; });
        if (found == std::end(kCommands)) {
            Error("ERROR: Unknown command '%s'.\n", argument.c_str());
            return false;
        }
        line.command = found->command;
        // The spelling as typed is kept for the message about a second command.
        line.word = argument;
        // The command's own arguments follow it directly.
        std::vector<const char*> needed;
        switch (line.command) {
        case ECommand::kDelInf: case ECommand::kDelDevNode: needed = {"<hardware ID>"}; break;
        case ECommand::kDelDrv: needed = {"<service name>"}; break;
        case ECommand::kPreInst: case ECommand::kEnumerate: needed = {"<inf-file>"}; break;
        case ECommand::kUpdate: needed = {"<hardware ID>", "<inf-file>"}; break;
        case ECommand::kRegister: case ECommand::kUnregister: needed = {"<CoClassInstaller>", "<ClassGuid>"}; break;
        default: break;
        }
        // Each value is consumed here by moving i on, otherwise the outer loop would take it for a
        // second command. A word starting with '-' or '/' counts as an option, so an INF path has
        // to be given relative to the package folder.
        for (const char* name : needed) {
            if (i + 1 >= arguments.size() || arguments[i + 1][0] == '-' || arguments[i + 1][0] == '/') {
                Error("ERROR: Missing argument %s for command '%s'.\n", name, argument.c_str());
                return false;
            }
            line.values.push_back(arguments[++i]);
        }
        // The version is optional: the next word is taken for it unless it starts with '-'.
        if ((line.command == ECommand::kInstall || line.command == ECommand::kUninstall) && i + 1 < arguments.size() &&
            arguments[i + 1][0] != '-') {
            const std::string& version = arguments[++i];
            if (version[0] < '1' || version[0] > '9') {
                Error("ERROR: Invalid argument <version> for command '%s'.\n", argument.c_str());
                return false;
            }
            // "2" becomes 2. Any digit from 1 to 9 passes here; RunCommand refuses the versions
            // kInfFiles does not list.
            line.version = version[0] - '0';
        }
    }
    // No error is added for a help request, but RunCommand returns kBadCommandLine for it as for a
    // wrong line.
    if (line.help)
        return false;
    if (line.command == ECommand::kNone) {
        Error("ERROR: Invalid arguments. Missing command.\n");
        return false;
    }
    return true;
}

// Reads the two ids from a text such as USB\VID_FFF0&PID_FF01, in either case: vendor 65520,
// product 65281. On false the outputs are left untouched.
bool CPordaxHelper::ParseHardwareId(const std::string& id, unsigned* vendor, unsigned* product)
{
    const std::string lower = Lower(id);
    const size_t v = lower.find("vid_");
    const size_t p = lower.find("pid_");
    // Each mark needs four characters after it. In the example "pid_" is at 13 and the text is 21
    // long, so 13 + 8 just fits; without this test the loop below could read past the end.
    if (lower.rfind("usb\\", 0) != 0 || v == std::string::npos || p == std::string::npos || v + 8 > lower.size() ||
        p + 8 > lower.size())
        return false;
    // With all eight digits checked, std::stoul below can neither throw nor stop early.
    for (const size_t at : {v + 4, p + 4})
        for (size_t k = at; k < at + 4; ++k)
            if (!std::isxdigit(static_cast<unsigned char>(lower[k])))
                return false;
    *vendor = static_cast<unsigned>(std::stoul(lower.substr(v + 4, 4), nullptr, 16));
    *product = static_cast<unsigned>(std::stoul(lower.substr(p + 4, 4), nullptr, 16));
    return true;
}

namespace {

// A rules line giving the seat user the devices of one subsystem ("usb",
// "tty") that carry a pair of USB ids.
std::string AccessRuleLine(const char* subsystem, unsigned vendor, unsigned product)
{
    char line[160];
    // udev compares attributes as text, and sysfs writes the ids as four lower-case hex digits,
    // hence %04x: 0x12a has to appear as 012a. ATTRS also searches the parent devices, which a tty
    // needs because the ids belong to the USB device above it.
    std::snprintf(line, sizeof line,
                  "SUBSYSTEM==\"%s\", ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\", MODE=\"0660\", "
                  "TAG+=\"uaccess\"\n",
                  subsystem, vendor, product);
    return line;
}

}  // namespace

// The exact text matters beyond udev: ListDevices searches the rules file for this line and
// RemoveRulesOf compares whole lines with it. After a change of format, lines already written are
// no longer recognised.
std::string CPordaxHelper::RuleLine(unsigned vendor, unsigned product)
{
    return AccessRuleLine("usb", vendor, product);
}

// Starts with the tty subsystem, by which RemoveRulesOf tells a cable's line from a logger's.
std::string CPordaxHelper::SerialCableRuleLine(unsigned vendor, unsigned product)
{
    return AccessRuleLine("tty", vendor, product);
}

// Splits the list set at build time, such as "1234:abcd,1234:abce", into pairs of hex ids; without
// that setting there are no cables.
std::vector<std::pair<unsigned, unsigned>> CPordaxHelper::SerialCables()
{
#ifdef KALVIX_USB_SERIAL_CABLES
    const std::string list = KALVIX_USB_SERIAL_CABLES;
#else
    const std::string list;
#endif
    std::vector<std::pair<unsigned, unsigned>> cables;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        const size_t colon = item.find(':');
        if (colon == std::string::npos)
            continue;
        char* end = nullptr;
        const unsigned long vendor = std::strtoul(item.c_str(), &end, 16);
        const unsigned long product = std::strtoul(item.c_str() + colon + 1, nullptr, 16);
        // The vendor's digits must reach right up to the colon: "12x4:abcd" stops at the x and is
        // dropped. The limits keep both ids within 16 bits.
        if (end == item.c_str() + colon && vendor <= 0xFFFF && product <= 0xFFFF)
            cables.emplace_back(static_cast<unsigned>(vendor), static_cast<unsigned>(product));
    }
    return cables;
}

// Takes the names from the strings section and the hardware IDs from the models section of an INF
// in the package folder. The IDs of an earlier INF are dropped; false means that the file could
// not be opened, and then they are kept.
bool CPordaxHelper::ReadInf(const std::string& path)
{
    std::ifstream in(fs::path(m_system.packageFolder) / path);
    if (!in) {
        Error("ERROR: InitInstance: ProcessLocalInfFile(%s) failed with error 0x%08X.\n", path.c_str(), 2u);
        return false;
    }
    std::string section;
    std::string driverName;
    m_hardwareIds.clear();
    for (std::string line; std::getline(in, line);) {
        // Without a ';' find gives npos and substr keeps the whole line. Trim also takes off the
        // carriage return of a Windows line end.
        line = Trim(line.substr(0, line.find(';')));
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            // Section names are compared in lower case, while the keys below must match exactly.
            section = Lower(line.substr(1, line.size() - 2));
            continue;
        }
        const size_t equals = line.find('=');
        if (section == "strings" && equals != std::string::npos) {
            const std::string key = Trim(line.substr(0, equals));
            std::string value = Trim(line.substr(equals + 1));
            // The length test keeps a lone quotation mark from counting as both the opening and
            // the closing one.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (key == "S_DriverName")
                driverName = value;
            else if (key == "S_ServiceName")
                m_serviceName = value;
        } else if (section == "_models.ntamd64" && line.find(',') != std::string::npos) {
            // The ID is what follows the last comma: "%Name%=Install, USB\VID_FFF0&PID_FF01" gives
            // the USB part.
            m_hardwareIds.push_back(Trim(line.substr(line.rfind(',') + 1)));
        }
    }
    Print("DriverName = %s\n", driverName.c_str());
    Print("ServiceName = %s\n", m_serviceName.c_str());
    for (const std::string& id : m_hardwareIds)
        Print("Hardware ID = %s\n", id.c_str());
    return true;
}

// Returns 0 when the user may go on, so that RunCommand can pass any other value straight out as
// its result.
int CPordaxHelper::CheckRoot()
{
    if (m_system.effectiveUser != 0) {
        Error("ERROR: Administrator privileges required. Please log on as administrator.\n");
        return kNotAdministrator;
    }
    return 0;
}

// Lists the connected devices whose ids the last INF names, and marks as configured those whose
// rule line is in the rules file.
std::vector<CPordaxHelper::SDeviceNode> CPordaxHelper::ListDevices()
{
    // IDs that cannot be parsed are left out, and an ID named twice counts once.
    std::set<std::pair<unsigned, unsigned>> wanted;
    for (const std::string& id : m_hardwareIds) {
        unsigned vendor = 0, product = 0;
        if (ParseHardwareId(id, &vendor, &product))
            wanted.insert({vendor, product});
    }
    // Stays empty when there is no rules file, so that each device then counts as not configured.
    std::string rules;
    {
        std::ifstream in(fs::path(m_system.root) / kRulesFile);
        std::stringstream text;
        text << in.rdbuf();
        rules = text.str();
    }
    std::vector<SDeviceNode> nodes;
    std::error_code error;
    // With the error code a missing devices folder gives an empty loop instead of an exception.
    for (const fs::directory_entry& device : fs::directory_iterator(fs::path(m_system.root) / "sys/bus/usb/devices", error)) {
        const unsigned vendor = ReadHexFile(device.path() / "idVendor");
        const unsigned product = ReadHexFile(device.path() / "idProduct");
        // The bus folder also holds entries without id files, such as interfaces; they read as 0:0
        // and drop out here unless an INF names just those ids.
        if (wanted.count({vendor, product}) == 0)
            continue;
        char id[32];
        std::snprintf(id, sizeof id, "USB\\VID_%04X&PID_%04X", vendor, product);
        std::string name = device.path().filename().string();
        std::ifstream productName(device.path() / "product");
        std::string text;
        // The product text is optional: a device at 1-2 is listed as "1-2", or as "1-2 Logger" if
        // it calls itself Logger.
        if (std::getline(productName, text) && !Trim(text).empty())
            name += " " + Trim(text);
        nodes.push_back({id, name, rules.find(RuleLine(vendor, product)) != std::string::npos});
    }
    // In the order of the bus, as a listing of the devices would show them.
    std::sort(nodes.begin(), nodes.end(), [](const SDeviceNode& a, const SDeviceNode& b) { return a.name < b.name; });
    return nodes;
}

// Configured devices are counted among the present ones, so configured is at most present.
void CPordaxHelper::CountDevices(int* present, int* configured)
{
    const std::vector<SDeviceNode> nodes = ListDevices();
    *present = static_cast<int>(nodes.size());
    *configured = static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [](const SDeviceNode& node) {
        return node.configured;
    }));
}

// Builds the whole file anew from the IDs of the last INF and the cables, so rules from an earlier
// INF do not survive. Returns 0, or 1 when the file could not be put in place.
int CPordaxHelper::WriteRules()
{
    std::string text = "# Kalvix loggers and the USB-serial cables of their serial interface: usable by the user logged in at "
                       "the seat. Written by PordaxHelper.\n";
    for (const std::string& id : m_hardwareIds) {
        unsigned vendor = 0, product = 0;
        if (ParseHardwareId(id, &vendor, &product))
            text += RuleLine(vendor, product);
    }
    for (const auto& [vendor, product] : SerialCables())
        text += SerialCableRuleLine(vendor, product);
    const fs::path rules = fs::path(m_system.root) / kRulesFile;
    std::error_code error;
    // A failure here is not examined, because it shows up when the file below cannot be opened.
    fs::create_directories(rules.parent_path(), error);
    // Written beside the old file and renamed over it: udev never reads
    // half a file.
    const fs::path temporary = rules.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // A failed open and a failed write both show here. The block then closes the file before
        // it is renamed.
        if (!out.flush()) {
            Error("ERROR: Failed to write %s.\n", rules.c_str());
            return 1;
        }
    }
    // Readable by all and writable by root, whatever the umask made of the new file.
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read, error);
    fs::rename(temporary, rules, error);
    if (error) {
        // Leaves no half-finished ".new" file behind in the rules folder.
        fs::remove(temporary, error);
        Error("ERROR: Failed to write %s.\n", rules.c_str());
        return 1;
    }
    return ReloadUdev();
}

int CPordaxHelper::RemoveRules()
{
    std::error_code error;
    // A file that is already gone is no error to remove, so a repeated uninstall ends well too.
    fs::remove(fs::path(m_system.root) / kRulesFile, error);
    return ReloadUdev();
}

// Takes one hardware ID's line out of the rules file. udev is not told here: RunCommand does that
// once, after the last ID. An ID that cannot be read, a missing file and a line not found all give
// kNoSuchDevice.
int CPordaxHelper::RemoveRulesOf(const std::string& id)
{
    unsigned vendor = 0, product = 0;
    const fs::path rules = fs::path(m_system.root) / kRulesFile;
    std::ifstream in(rules);
    if (!ParseHardwareId(id, &vendor, &product) || !in) {
        Error("ERROR: DITDI_DeleteInfFiles failed with error 0x%08X.\n", static_cast<unsigned>(kNoSuchDevice));
        return kNoSuchDevice;
    }
    const std::string removed = RuleLine(vendor, product);
    std::string kept;
    bool found = false;
    // Becomes true when a usb line of another logger is kept; while it is false, only the heading
    // and cable lines are left.
    bool anyRule = false;
    for (std::string text; std::getline(in, text);) {
        // getline drops the line end, but RuleLine has one, so it is put back for the comparison
        // and for the kept text.
        text += "\n";
        if (text == removed) {
            found = true;
            continue;
        }
        // The cables' lines serve the loggers: they go with the last one.
        anyRule = anyRule || text.rfind("SUBSYSTEM==\"usb\"", 0) == 0;
        kept += text;
    }
    in.close();
    if (!found) {
        Error("ERROR: DITDI_DeleteInfFiles failed with error 0x%08X.\n", static_cast<unsigned>(kNoSuchDevice));
        return kNoSuchDevice;
    }
    std::error_code error;
    // With one logger's line in the file, removing it leaves nothing worth keeping, and the whole
    // file goes along with its cable lines.
    if (!anyRule) {
        fs::remove(rules, error);
        return 0;
    }
    // Replaced by a rename, as in WriteRules, so udev sees either the old file or the new one.
    const fs::path temporary = rules.string() + ".new";
    std::ofstream(temporary, std::ios::binary | std::ios::trunc) << kept;
    fs::rename(temporary, rules, error);
    return error ? 1 : 0;
}

// Makes udev read the rules again and then apply them to devices already plugged in. The order
// counts: a trigger before the reload would still use the old rules. A udevadm that cannot be
// started only gives a warning, as the file is already in place.
int CPordaxHelper::ReloadUdev()
{
    const std::vector<std::vector<std::string>> calls = {{m_system.udevadm, "control", "--reload-rules"},
                                                         {m_system.udevadm, "trigger", "--subsystem-match=usb",
                                                          "--subsystem-match=tty"}};
    // Each call is copied because posix_spawnp wants writable strings. The pointers in argv point
    // into this copy, which lives until the child has ended.
    for (std::vector<std::string> call : calls) {
        std::vector<char*> argv;
        for (std::string& word : call)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            Error("WARNING: %s could not be started; the rules apply after the next restart.\n", argv[0]);
            return 0;
        }
        // A wait interrupted by a signal is taken up again. Waiting also makes sure the reload has
        // ended before the trigger starts.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return 0;
}

// The log is written after the command, so it also holds the errors of a command line that was
// refused after its "-l".
int CPordaxHelper::Run(const std::vector<std::string>& arguments)
{
    const int result = RunCommand(arguments);
    if (!m_logFile.empty()) {
        // The log grows to 500000 bytes, then starts again beside a copy.
        std::error_code error;
        // The size is tested before appending: a file of exactly 500000 bytes still grows by this
        // run's messages, one of 500001 is renamed first.
        if (fs::exists(m_logFile, error) && fs::file_size(m_logFile, error) > 500000)
            fs::rename(m_logFile, m_logFile + ".bak", error);
        std::ofstream(m_logFile, std::ios::app) << m_log;
    }
    return result;
}

// Parses, checks for root and carries out the command. A break from the switch leads to the
// closing message; a return inside it skips that message.
int CPordaxHelper::RunCommand(const std::vector<std::string>& arguments)
{
    SCommandLine line;
    m_parsing = true;
    const bool parsed = Parse(arguments, line);
    m_parsing = false;
    if (!parsed) {
        // Added directly and not through Print, so the usage text appears despite "-q" and stays
        // out of the log.
        m_out += Usage();
        return kBadCommandLine;
    }
    // Whatever the options say, nothing is changed without root.
    const bool writes = line.command == ECommand::kInstall || line.command == ECommand::kUninstall ||
                        line.command == ECommand::kPreInst || line.command == ECommand::kUpdate ||
                        line.command == ECommand::kDelInf;
    // enumerate and the commands with nothing to do also run for an ordinary user.
    if (writes)
        if (const int refused = CheckRoot())
            return refused;

    int result = 0;
    switch (line.command) {
    case ECommand::kInstall:
    case ECommand::kUninstall: {
        const auto inf = std::find_if(std::begin(kInfFiles), std::end(kInfFiles),
                                      [&](const auto& entry) { return entry.first == line.version; });
        // Parse lets a version such as 4 through; it ends here, as no package belongs to it.
        if (inf == std::end(kInfFiles)) {
            Error("ERROR: InitInstance: ProcessLocalInfFile() failed with error 0x%08X.\n",
                  static_cast<unsigned>(kBadCommandLine));
            return kBadCommandLine;
        }
        // Tested before ReadInf, so a missing package gets its own messages and the result 1
        // instead of 2.
        if (!fs::exists(fs::path(m_system.packageFolder) / inf->second)) {
            Error("ERROR: CheckRequiredFiles: Essential file %s not found.\n", inf->second);
            Error("ERROR: InitInstance: CheckRequiredFiles failed with error 0x%08X.\n", 0xFFFFFFFFu);
            return 1;
        }
        if (!ReadInf(inf->second))
            return 2;
        int present = 0, configured = 0;
        // Relies on the IDs that ReadInf has just stored.
        CountDevices(&present, &configured);
        Print("Enumerated %d DevNodes, %d configured, %d present\n", present, configured, present);
        if (line.command == ECommand::kUninstall) {
            // A single matching device that is plugged in stops the uninstall, configured or not,
            // and the rules stay as they are.
            if (present > 0) {
                Error("ERROR: Drivers are loaded so cannot unintsall.\n");
                return kDriversInUse;
            }
            result = RemoveRules();
        } else {
            for (const std::string& id : m_hardwareIds)
                Print("Installing for hardware ID %s\n", id.c_str());
            result = WriteRules();
        }
        break;
    }
    case ECommand::kPreInst:
    case ECommand::kUpdate: {
        // The INF is the last value for both commands: the only one of preinst, the second of
        // update.
        const std::string& inf = line.values.back();
        const bool update = line.command == ECommand::kUpdate;
        if (!fs::exists(fs::path(m_system.packageFolder) / inf)) {
            Error(update ? "ERROR: DITDI_UpdateDrivers failed with error 0x%08X.\n"
                         : "ERROR: DITDI_PreInstall failed with error 0x%08X.\n", 2u);
            if (update)
                Error("Supposed reason:\n\tThe file '%s' could not be found.\n", inf.c_str());
            result = 2;
            break;
        }
        if (!ReadInf(inf))
            return 2;
        if (update) {
            // Only a logger the INF names can be given its rules.
            const std::string wanted = Lower(line.values.front());
            // The whole ID is compared without regard to case, so it has to be spelt as in the
            // INF, with nothing left out.
            if (std::none_of(m_hardwareIds.begin(), m_hardwareIds.end(),
                             [&](const std::string& id) { return Lower(id) == wanted; })) {
                Error("ERROR: DITDI_UpdateDrivers failed with error 0x%08X.\n", static_cast<unsigned>(kNoDriver));
                Error("Supposed reason:\n\tThe INF file doesn't provide an appropriate driver\n"
                      "\tfor the specified device(s).\n");
                result = kNoDriver;
                break;
            }
        }
        // For update too, the rules cover all IDs of the INF and not just the one asked for.
        result = WriteRules();
        break;
    }
    case ECommand::kDelInf: {
        // The rules of each hardware ID go; with several IDs, one the rules
        // do not hold is passed over.
        std::vector<std::string> ids;
        std::stringstream list(line.values.front());
        for (std::string id; std::getline(list, id, ';');)
            ids.push_back(id);
        for (const std::string& id : ids) {
            // With "A;B" and rules for B only, A gives kNoSuchDevice, which is set back to 0, and
            // B is then removed. A lone unknown ID keeps its error, and any other failure ends the
            // loop.
            result = RemoveRulesOf(id);
            if (result == kNoSuchDevice && ids.size() > 1)
                result = 0;
            else if (result != 0)
                break;
        }
        // One reload serves all the IDs removed above.
        if (result == 0)
            result = ReloadUdev();
        break;
    }
    case ECommand::kEnumerate: {
        if (!ReadInf(line.values.front()))
            return 2;
        const std::vector<SDeviceNode> nodes = ListDevices();
        Print("DITDI_EnumerateDevNodesByHardwareIDs found %d matching DevNodes\n", static_cast<int>(nodes.size()));
        int configured = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            Print("%d, %s, %s, %s, %s\n", static_cast<int>(i), nodes[i].hardwareId.c_str(), nodes[i].name.c_str(),
                  "Present", nodes[i].configured ? "Configured" : "Not configured");
            configured += nodes[i].configured ? 1 : 0;
        }
        Print("Enumerated %d DevNodes\n", static_cast<int>(nodes.size()));
        // Both counts travel in one number, the present devices above the low 16 bits: 3 present
        // and 2 configured give 3 * 65536 + 2 = 196610. An exit status keeps only the 2, which is
        // why main prints the full value as well.
        return static_cast<int>(nodes.size()) * 65536 + configured;
    }
    default:
        Print("Nothing to do: this system needs no driver for the loggers.\n");
        break;
    }
    if (result == 0)
        Print("PordaxHelper.exe finished successfully.\n\n");
    else
        Error("ERROR: PordaxHelper.exe failed. Error code 0x%08X is returned.\n\n", static_cast<unsigned>(result));
    // The closing message above still shows the result before this change. Results returned
    // earlier, such as those of enumerate, do not pass here.
    return result == 259 ? 260 : result;
}
