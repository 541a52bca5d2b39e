#pragma once
// PordaxHelper: the installer's USB set-up helper. On this system the
// loggers need no driver: "installing" one gives the logged-in user access
// to the loggers named by the driver package's INF through a udev rules
// file, and "removing" it takes the rules away. Command words, options,
// messages and exit codes are those installation scripts know; the
// commands that have nothing to do here say so and succeed.

#include <string>
#include <utility>
#include <vector>

class CPordaxHelper
{
public:
    static constexpr int kBadCommandLine = 87;
    static constexpr int kNotAdministrator = 5;
    static constexpr int kDriversInUse = 2404;
    static constexpr int kNoSuchDevice = static_cast<int>(0xE000020B);
    static constexpr int kNoDriver = static_cast<int>(0xE0000203);
    static constexpr const char* kRulesFile = "etc/udev/rules.d/60-kalvix-loggers.rules";

    // What the helper reaches of the system; tests point it elsewhere.
    struct SSystem {
        std::string root = "/";            // where etc/udev and sys/bus/usb lie
        std::string packageFolder = ".";   // holds V2/ and V3/
        unsigned effectiveUser = 0;
        std::string udevadm = "udevadm";   // looked up on PATH
    };

    explicit CPordaxHelper(SSystem system) : m_system(std::move(system)) {}

    // Runs one command line (without the program name); the exit code.
    int Run(const std::vector<std::string>& arguments);

    const std::string& Output() const { return m_out; }
    const std::string& Errors() const { return m_err; }

    // The USB ids of an INF hardware ID ("USB\VID_xxxx&PID_yyyy"); false
    // when it is not one.
    static bool ParseHardwareId(const std::string& id, unsigned* vendor, unsigned* product);
    // One rules line for a hardware ID.
    static std::string RuleLine(unsigned vendor, unsigned product);
    // The serial ports of a USB-serial cable (the loggers' serial
    // interface): one rules line, for the tty the cable makes.
    static std::string SerialCableRuleLine(unsigned vendor, unsigned product);
    // The cables the build names ("vendor:product,..." in hexadecimal).
    static std::vector<std::pair<unsigned, unsigned>> SerialCables();
    static std::string Usage();

private:
    struct SCommandLine;
    int RunCommand(const std::vector<std::string>& arguments);
    bool Parse(const std::vector<std::string>& arguments, SCommandLine& line);
    bool ReadInf(const std::string& path);
    int CheckRoot();
    int WriteRules();
    int RemoveRules();
    int RemoveRulesOf(const std::string& hardwareId);
    int ReloadUdev();
    // Present loggers of the INF's ids, and how many of them the installed
    // rules cover.
    void CountDevices(int* present, int* configured);
    // The present loggers of the INF's ids: hardware ID, bus name with the
    // product's own name, and whether the installed rules cover it.
    struct SDeviceNode {
        std::string hardwareId;
        std::string name;
        bool configured = false;
    };
    std::vector<SDeviceNode> ListDevices();
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));

    SSystem m_system;
    bool m_quiet = false;
    bool m_parsing = false;
    std::string m_logFile;
    std::string m_out;
    std::string m_err;
    std::string m_log;
    std::string m_serviceName;
    std::vector<std::string> m_hardwareIds;
};
