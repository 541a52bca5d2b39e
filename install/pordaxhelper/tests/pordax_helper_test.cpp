// The USB set-up helper in a temporary root: its command line, the rules it
// writes for the INF's hardware IDs, the stand-in udevadm it calls, and
// what it refuses.
#include "install/pordaxhelper/pordax_helper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace pordax_helper_test {

namespace fs = std::filesystem;

// Each test gets its own temporary root and a helper setting that points at it, so nothing outside
// that folder is written. PlugIn builds a fake sysfs device, Run executes one command line and
// keeps the console texts in out and err, and Rules or Read look at the files left behind. Between
// two Run calls only the files under root and the members here survive, as they would between two
// starts of the program.
class PordaxHelper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/kalvix_pordax_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root + "/pkg/V3");
        // The V3 package is the one set up here; the absence of a V2 folder is what lets a later
        // test see install 2 fail.
        fs::copy_file(KALVIX_INF_V3, root + "/pkg/V3/VtlUSBV3.inf");
        // The script appends its arguments to udevadm.log, one line for each call, so a test can
        // check both the calls and their order.
        std::ofstream(root + "/udevadm") << "#!/bin/sh\necho \"$@\" >> \"" << root << "/udevadm.log\"\n";
        // The helper has to execute the script, and a file made by ofstream has no execute
        // permission.
        fs::permissions(root + "/udevadm", fs::perms::owner_all);
        system.root = root;
        system.packageFolder = root + "/pkg";
        system.udevadm = root + "/udevadm";
    }
    void TearDown() override { fs::remove_all(root); }
    // A new helper is built for each call, so no option such as -q and no message carries over
    // from the call before. The effective user comes from system and is 0 unless a test changes
    // it, whoever runs the tests.
    int Run(const std::vector<std::string>& arguments)
    {
        CPordaxHelper helper(system);
        const int result = helper.Run(arguments);
        out = helper.Output();
        err = helper.Errors();
        return result;
    }
    // A file that doesn't exist reads as an empty text. A search that expects npos therefore also
    // passes when there is no file at all.
    std::string Read(const std::string& path) const
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string Rules() const { return Read(root + "/" + CPordaxHelper::kRulesFile); }
    // The folder is named after the product id, so "ff02" becomes 1-ff02 and two devices of one
    // test need different product ids. Ids are written in lower case with a line end, as sysfs
    // shows them. Without a name there is no product file, which is how a device without a product
    // text looks.
    void PlugIn(const char* vendor, const char* product, const char* name = nullptr)
    {
        const std::string device = root + "/sys/bus/usb/devices/1-" + product;
        fs::create_directories(device);
        std::ofstream(device + "/idVendor") << vendor << "\n";
        std::ofstream(device + "/idProduct") << product << "\n";
        if (name != nullptr)
            std::ofstream(device + "/product") << name << "\n";
    }

    std::string root;
    CPordaxHelper::SSystem system;
    std::string out;
    std::string err;
};

TEST_F(PordaxHelper, AWrongCommandLinePrintsTheUsage)
{
    // Each command line is paired with the whole error text expected for it. The cases cover a
    // missing command, a second command, unknown words, missing or invalid arguments, and options
    // without what they need.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "ERROR: Missing command.\n"},
        {{"-x"}, "ERROR: Unrecognized option '-x'.\n"},
        {{"reboot", "install"}, "ERROR: Command 'install' found after command 'reboot'.\n"},
        {{"frobnicate"}, "ERROR: Unknown command 'frobnicate'.\n"},
        {{"update", "USB\\VID_FFF0&PID_FF01"}, "ERROR: Missing argument <inf-file> for command 'update'.\n"},
        {{"install", "x"}, "ERROR: Invalid argument <version> for command 'install'.\n"},
        {{"-q"}, "ERROR: Invalid arguments. Missing command.\n"},
        {{"-l"}, "ERROR: Option 'l' without log file name.\n"},
    };
    for (const auto& [arguments, message] : cases) {
        EXPECT_EQ(Run(arguments), CPordaxHelper::kBadCommandLine) << message;
        EXPECT_EQ(err, message);
        // rfind with position 0 tests for a prefix: the usage has to open the output, whatever
        // follows it.
        EXPECT_EQ(out.rfind("\nDIT Installation Program V1.01.0\n\nPordaxHelper command <args> [options]", 0), 0U);
    }
    // Asking for help gives the same exit code as a wrong command line, but no error text.
    EXPECT_EQ(Run({"-h"}), CPordaxHelper::kBadCommandLine);
    EXPECT_TRUE(err.empty());
}

TEST_F(PordaxHelper, InstallWritesOneRuleForEachHardwareIdAndReloadsUdev)
{
    EXPECT_EQ(Run({"install", "-d"}), 0) << err;
    const std::string rules = Rules();
    std::istringstream inf(Read(root + "/pkg/V3/VtlUSBV3.inf"));
    int ids = 0;
    bool inModels = false;
    // Reads the expected ids from the INF itself instead of repeating them here. A line starting
    // with a bracket switches the section, and lines with a comma in the models section count as
    // devices.
    for (std::string line; std::getline(inf, line);) {
        if (line.rfind("[", 0) == 0)
            inModels = line == "[_Models.ntamd64]";
        else if (inModels && line.find(',') != std::string::npos) {
            unsigned vendor = 0, product = 0;
            // The hardware ID is the last field, after a comma and one blank, hence the step of 2.
            ASSERT_TRUE(CPordaxHelper::ParseHardwareId(line.substr(line.rfind(',') + 2), &vendor, &product)) << line;
            EXPECT_NE(rules.find(CPordaxHelper::RuleLine(vendor, product)), std::string::npos) << line;
            ++ids;
        }
    }
    // Guards the small parser above: had it matched no line, the checks inside the loop would have
    // passed without testing anything.
    EXPECT_EQ(ids, 10);
    // The USB-serial cables of the serial interface: their ports are the
    // seat user's too, without the dialout group.
    const auto cables = CPordaxHelper::SerialCables();
    // With an empty list the loop over the cables would check nothing.
    ASSERT_FALSE(cables.empty());
    EXPECT_NE(std::find(cables.begin(), cables.end(), std::make_pair(0x0403U, 0x6001U)), cables.end());
    for (const auto& [vendor, product] : cables)
        EXPECT_NE(rules.find(CPordaxHelper::SerialCableRuleLine(vendor, product)), std::string::npos) << vendor;
    EXPECT_NE(rules.find("SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", MODE=\"0660\", "
                         "TAG+=\"uaccess\"\n"),
              std::string::npos);
    // One line for each logger and each cable, and one more line at the top. With 10 loggers and
    // one cable that makes 12.
    EXPECT_EQ(std::count(rules.begin(), rules.end(), '\n'), ids + static_cast<long>(cables.size()) + 1);
    EXPECT_NE(rules.find("MODE=\"0660\", TAG+=\"uaccess\""), std::string::npos);
    // The order matters: udev has to read the new rules before the trigger makes it apply them to
    // devices already plugged in. Both subsystems are named because loggers are matched as usb and
    // cables as tty.
    EXPECT_EQ(Read(root + "/udevadm.log"),
              "control --reload-rules\ntrigger --subsystem-match=usb --subsystem-match=tty\n");
    // No file with the .new ending may be left beside the finished rules.
    EXPECT_FALSE(fs::exists(root + "/" + CPordaxHelper::kRulesFile + ".new"));
    // The packaged rules are the same lines.
    EXPECT_EQ(Read(KALVIX_PACKAGED_RULES).substr(Read(KALVIX_PACKAGED_RULES).find('\n')),
              rules.substr(rules.find('\n')));
}

TEST_F(PordaxHelper, WithoutRootNothingIsWrittenWhateverTheOptions)
{
    // Any user id other than 0 stands for a user without administrator rights.
    system.effectiveUser = 1000;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"install"}, {"install", "-d"}, {"uninstall"}, {"delinf", "USB\\VID_FFF0&PID_FF01"},
          {"preinst", "V3/VtlUSBV3.inf"}}) {
        // The delinf case has no rules file to work on and still reports the missing rights, so
        // that check has to come before the lookup of installed rules.
        EXPECT_EQ(Run(arguments), CPordaxHelper::kNotAdministrator) << arguments.front();
        EXPECT_EQ(err, "ERROR: Administrator privileges required. Please log on as administrator.\n");
    }
    EXPECT_FALSE(fs::exists(root + "/etc"));
    EXPECT_FALSE(fs::exists(root + "/udevadm.log"));
}

TEST_F(PordaxHelper, VersionsWithoutAnInfAndTheCommandsWithNothingToDo)
{
    // Version 4 is refused as a command line error, while version 2 is a known version whose INF
    // isn't in the package folder; the two give different exit codes.
    EXPECT_EQ(Run({"install", "4"}), CPordaxHelper::kBadCommandLine);
    EXPECT_FALSE(fs::exists(root + "/etc"));
    EXPECT_EQ(Run({"install", "2"}), 1);
    EXPECT_NE(err.find("Essential file V2/VtlUSBV2.inf not found"), std::string::npos);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"reboot"}, {"deldrv", "VtlUSBV3"}, {"deldevnode", "USB\\VID_FFF0&PID_FF01"},
          {"register", "x.dll", "{6F5488C6-869D-490c-AD4A-DF0013F69014}"}, {"unregister", "x.dll", "{G}"}}) {
        EXPECT_EQ(Run(arguments), 0) << arguments.front();
        EXPECT_NE(out.find("Nothing to do"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(root + "/etc"));
}

TEST_F(PordaxHelper, TheLogFileGetsTheMessagesAndStartsAgainPastItsLimit)
{
    const std::string log = root + "/helper.log";
    // One file of 500001 characters is past the limit, so the first run has to move it to .bak and
    // begin a new log.
    std::ofstream(log) << std::string(500001, 'x');
    EXPECT_EQ(Run({"reboot", "-l" + log}), 0);
    EXPECT_EQ(fs::file_size(log + ".bak"), 500001U);
    EXPECT_NE(Read(log).find("Nothing to do"), std::string::npos);
    // The log is short now, so this run must leave the .bak file alone. Its unchanged size shows
    // that it wasn't replaced by the short log.
    EXPECT_EQ(Run({"reboot", "-l" + log}), 0);
    EXPECT_EQ(fs::file_size(log + ".bak"), 500001U);
}

TEST_F(PordaxHelper, DelinfPassesOverAnUnknownIdAmongSeveral)
{
    ASSERT_EQ(Run({"install"}), 0);
    // Ids are separated by semicolons. The unknown one is passed over and the known one is still
    // removed, so the call succeeds; alone, the unknown id gives kNoSuchDevice.
    EXPECT_EQ(Run({"delinf", "USB\\VID_1234&PID_0001;USB\\VID_FFF0&PID_FF01"}), 0) << err;
    EXPECT_EQ(Rules().find(CPordaxHelper::RuleLine(0xFFF0, 0xFF01)), std::string::npos);
    EXPECT_NE(Rules().find(CPordaxHelper::RuleLine(0xFFF0, 0xFF02)), std::string::npos);
    EXPECT_EQ(Run({"delinf", "USB\\VID_1234&PID_0001"}), CPordaxHelper::kNoSuchDevice);
    // The cables' rules go with the last logger's.
    for (int product = 0xFF02; product <= 0xFF0A; ++product) {
        // An id such as USB\VID_FFF0&PID_FF02 takes 21 characters and its NUL, which fits in 32.
        char id[32];
        std::snprintf(id, sizeof id, "USB\\VID_FFF0&PID_%04X", product);
        EXPECT_EQ(Run({"delinf", id}), 0) << id;
    }
    EXPECT_FALSE(fs::exists(root + "/" + CPordaxHelper::kRulesFile));
}

TEST_F(PordaxHelper, UninstallWithALoggerPluggedInChangesNothing)
{
    ASSERT_EQ(Run({"install"}), 0);
    const std::string before = Rules();
    PlugIn("fff0", "ff02");
    // A device the INF doesn't name, to show that it is neither counted nor able to block the
    // uninstall.
    PlugIn("1d6b", "0002");
    // The exit code holds the present loggers in its upper half and the configured ones in its
    // lower half: one of each gives 65537.
    EXPECT_EQ(Run({"enumerate", "V3/VtlUSBV3.inf"}), 1 * 65536 + 1);
    EXPECT_EQ(Run({"uninstall"}), CPordaxHelper::kDriversInUse);
    EXPECT_EQ(err, "ERROR: Drivers are loaded so cannot unintsall.\n");
    EXPECT_EQ(Rules(), before);
    // Taking the sys folder away unplugs everything, and the same command then succeeds.
    fs::remove_all(root + "/sys");
    EXPECT_EQ(Run({"uninstall"}), 0);
    EXPECT_FALSE(fs::exists(root + "/" + CPordaxHelper::kRulesFile));
}

TEST_F(PordaxHelper, EnumerateListsEachPresentLoggerAndWhetherItsRulesAreInstalled)
{
    PlugIn("fff0", "ff02", "Vek21 logger");
    PlugIn("fff0", "ff0a");
    PlugIn("1d6b", "0002", "hub");  // not a logger
    // Two loggers present and none configured: 131072. After the install below, the same two give
    // 131074.
    EXPECT_EQ(Run({"enumerate", "V3/VtlUSBV3.inf"}), 2 * 65536);
    // The name column is the bus name, followed by the product text where the device has one;
    // 1-ff0a shows the form without it.
    EXPECT_NE(out.find("DITDI_EnumerateDevNodesByHardwareIDs found 2 matching DevNodes\n"
                       "0, USB\\VID_FFF0&PID_FF02, 1-ff02 Vek21 logger, Present, Not configured\n"
                       "1, USB\\VID_FFF0&PID_FF0A, 1-ff0a, Present, Not configured\n"
                       "Enumerated 2 DevNodes\n"),
              std::string::npos)
        << out;
    ASSERT_EQ(Run({"install"}), 0) << err;
    EXPECT_EQ(Run({"enumerate", "V3/VtlUSBV3.inf"}), 2 * 65536 + 2);
    EXPECT_NE(out.find("0, USB\\VID_FFF0&PID_FF02, 1-ff02 Vek21 logger, Present, Configured\n"), std::string::npos)
        << out;
}

TEST_F(PordaxHelper, UpdateGivesRulesOnlyForALoggerTheInfNames)
{
    struct SCase {
        std::vector<std::string> arguments;
        int result;
        const char* error;
    };
    const SCase cases[] = {
        {{"update", "USB\\VID_FFF0&PID_FF01", "V3/Missing.inf"}, 2,
         "ERROR: DITDI_UpdateDrivers failed with error 0x00000002.\nSupposed reason:\n"
         "\tThe file 'V3/Missing.inf' could not be found.\n"},
        {{"preinst", "V3/Missing.inf"}, 2, "ERROR: DITDI_PreInstall failed with error 0x00000002.\n"},
        {{"update", "USB\\VID_1234&PID_0001", "V3/VtlUSBV3.inf"}, CPordaxHelper::kNoDriver,
         "ERROR: DITDI_UpdateDrivers failed with error 0xE0000203.\nSupposed reason:\n"
         "\tThe INF file doesn't provide an appropriate driver\n\tfor the specified device(s).\n"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Run(c.arguments), c.result) << c.error;
        // Only the start is compared, so a case may give just the first line of a longer message.
        EXPECT_EQ(err.rfind(c.error, 0), 0U) << err;
        EXPECT_FALSE(fs::exists(root + "/" + CPordaxHelper::kRulesFile)) << c.error;
    }
    // Hardware IDs are matched without regard to case: the lower-case id here yields the rule for
    // FFF0 and FF03.
    EXPECT_EQ(Run({"update", "usb\\vid_fff0&pid_ff03", "V3/VtlUSBV3.inf"}), 0) << err;
    EXPECT_NE(Rules().find(CPordaxHelper::RuleLine(0xFFF0, 0xFF03)), std::string::npos);
}

TEST_F(PordaxHelper, QuietKeepsTheConsoleSilentButTheLogAndTheCommandLineErrors)
{
    const std::string log = root + "/helper.log";
    // A command that fails while running, with a valid command line: -q silences both console
    // texts, but the exit code and the log still tell of the failure.
    EXPECT_EQ(Run({"update", "USB\\VID_1234&PID_0001", "V3/VtlUSBV3.inf", "-q", "-l" + log}),
              CPordaxHelper::kNoDriver);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    EXPECT_NE(Read(log).find("ERROR: DITDI_UpdateDrivers failed with error 0xE0000203."), std::string::npos);
    EXPECT_NE(Read(log).find("Hardware ID = USB\\VID_FFF0&PID_FF01"), std::string::npos);
    // A wrong command line is reported in spite of -q, with both the error and the usage.
    EXPECT_EQ(Run({"-q", "frobnicate"}), CPordaxHelper::kBadCommandLine);
    EXPECT_EQ(err, "ERROR: Unknown command 'frobnicate'.\n");
    EXPECT_NE(out.find("PordaxHelper command <args> [options]"), std::string::npos);
}

}  // namespace pordax_helper_test
