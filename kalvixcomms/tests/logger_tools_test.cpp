// The setting, erase, gain-reset, battery and file-system tools against the
// in-process logger simulator.
#include "kalvix/comms/layer/logger_file_system_check.h"
#include "kalvixcomms/config_check.h"
#include "kalvixcomms/filesystem_tools.h"
#include "kalvixcomms/setting_tools.h"
#include "kalvixcomms/tests/support/details_text.h"
#include "kalvixcomms/tests/support/manager_fixture.h"
#include "kalvixcomms/tests/support/recording_host.h"
#include "kalvixcomms/wire_fields.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace logger_tools_test {

using namespace kalvixcomms;

// A test sets the details, the table and the setUp hook first and then calls a tool. The tool
// opens its own connection, and the commands received are then read back from the simulator.
// Fields may be changed between two tool calls in one test, because the next connection picks up
// their new values.
class LoggerTools : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/kalvixcomms_tools_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        manager.SetReportFile((folder + "/OutputFile.txt").c_str());
        // Filled to full size before any test runs, since SetTableWord writes into this storage
        // without growing it. Words a test does not set are zero.
        table.assign(CCommsManager::kConfigTableSize, '\0');
        // The lambda captures this and reads details, table and setUp when it runs, not here. That
        // is what lets a test change the logger type between two calls. The test's own setUp comes
        // last, so it can replace what was configured before it.
        prepare = [this](CSimulatedTransport& t) {
            t.Logger().SetAnswer("LDET", details.Text());
            t.Logger().Service().SetConfigTable(table);
            // Most tests leave setUp empty, and calling an empty std::function would throw.
            if (setUp)
                setUp(t.Logger());
        };
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        ManagerFixture::TearDown();
    }
    // The offset counts bytes, not words, and is not checked: offset + 4 must stay within the
    // written data. The bytes are read as little-endian.
    std::uint32_t TableWord(const std::string& written, int offset)
    {
        return ReadLe32(reinterpret_cast<const std::uint8_t*>(written.data()) + offset);
    }
    // Changes only the fixture's copy; a simulator sees it once prepare hands over the table. The
    // offset is in bytes and must leave room for four.
    void SetTableWord(int offset, std::uint32_t value)
    {
        WriteLe32(reinterpret_cast<std::uint8_t*>(table.data()) + offset, value);
    }
    // Tools may read a record before they write it, so commands are filtered by access 'W' to keep
    // reads out of the counts. Order of arrival is kept, so [0] is the first write.
    std::vector<loggersim::ReceivedCommand> Writes(const std::string& name)
    {
        std::vector<loggersim::ReceivedCommand> found;
        for (const loggersim::ReceivedCommand& command : Received(name))
            if (command.access == 'W')
                found.push_back(command);
        return found;
    }

    SDetailsText details;
    std::string table;
    // Extra per-test simulator setup, run at the end of prepare; it may stay empty.
    std::function<void(loggersim::LoggerSimulator&)> setUp;
    CRecordingHost host;
    std::string folder;
};

TEST_F(LoggerTools, TheTemperatureLimitGoesIntoTheDetailsOfOlderLoggersAndTheTableOfNewerOnes)
{
    details.type = 15;
    ASSERT_TRUE(SetMaxInternalTemperature(manager, host, 110.0));
    ASSERT_EQ(Writes("LDET").size(), 1U);
    // Five digits in tenths of a degree with 200 degrees added: (110 + 200) * 10 = 3100, padded to
    // "03100".
    EXPECT_EQ(Writes("LDET")[0].data.substr(41, 5), "03100");
    EXPECT_EQ(host.statuses.back(), "Done");

    details.type = 23;
    ASSERT_TRUE(SetMaxInternalTemperature(manager, host, 110.0));
    ASSERT_EQ(Writes("CONF").size(), 1U);
    // The table holds sixteenths of a degree instead: 110 * 16 = 1760.
    EXPECT_EQ(TableWord(Writes("CONF")[0].data, 184), 1760U);
}

TEST_F(LoggerTools, MemoryAlreadyAtItsMaximumIsReportedAndNotWritten)
{
    details.type = 18;
    // The word at offset 192 already equals the maximum that will be asked for, so the tool has
    // nothing to change, yet it still returns true.
    SetTableWord(192, 384000);
    ASSERT_TRUE(SetMaxMemory(manager, host, true));
    EXPECT_TRUE(Writes("CONF").empty());
    EXPECT_EQ(host.statuses.back(), "Old Max Memory = 384000. New Max memory set to 384000");

    details.type = 15;
    ASSERT_TRUE(SetMaxMemory(manager, host, true));
    ASSERT_EQ(Writes("LDET").size(), 1U);
    // The three digits count units of 1024 bytes: 127 * 1024 = 130048. The old value of 5120 in
    // the status is likewise 5 units.
    EXPECT_EQ(Writes("LDET")[0].data.substr(16, 3), "127");  // 130048 bytes
    EXPECT_EQ(host.statuses.back(), "Old Max Memory = 5120. New Max memory set to 130048");

    details.type = 18;
    // With false as the last argument, the new size follows the word at offset 180: 4 * 64000 =
    // 256000. The maximum of 384000 is 6 * 64000. The stored 384000 now differs from the target,
    // so a write is expected.
    SetTableWord(180, 4);
    ASSERT_TRUE(SetMaxMemory(manager, host, false));
    ASSERT_EQ(Writes("CONF").size(), 1U);
    EXPECT_EQ(TableWord(Writes("CONF")[0].data, 192), 256000U);
}

// The factory set turns whatever 21-series logger it is written to into
// unit 21537 of type 18: its details and its table with the fixed values,
// the table's unnamed bytes and the rest of its last word kept.
TEST_F(LoggerTools, TheFactorySetRewritesTheDetailsAndTheTableOfAnyTwentyOneSeriesLogger)
{
    details.type = 24;
    SetTableWord(40, 77);      // within the gains: overwritten
    // The last word is only partly replaced: 0xAB00F6 must come back as 0xAB0001, with the upper
    // 0xAB kept. A tool that wrote the whole word would lose it.
    SetTableWord(240, 0xAB00F6U);
    host.answer = kAnswerYes;
    CheckLoggerConfiguration(manager, host, true);
    ASSERT_EQ(Writes("LDET").size(), 1U);
    // Type, serial number, options, one board of six channels, option
    // byte 16 and 85 degrees.
    EXPECT_EQ(Writes("LDET")[0].data, "000180215372977100000212712712706000000100" "2850");
    ASSERT_EQ(Writes("CONF").size(), 1U);
    const std::string written = Writes("CONF")[0].data;
    // Pairs of byte offset and expected word. Negative values are cast to their two's complement
    // form, because TableWord returns unsigned words.
    const std::pair<int, std::uint32_t> expected[] = {
        {0, static_cast<std::uint32_t>(-3)}, {4, 2},      {8, 16415603}, {12, 244},   {20, 18},     {24, 21537},
        {28, 10615},  {40, 2},  {84, static_cast<std::uint32_t>(-2400)}, {176, 8320}, {180, 6},     {184, 1360},
        {192, 384000}, {196, 202003}, {208, 950}, {236, 720}, {240, 0xAB0001U},
    };
    for (const auto& [offset, value] : expected)
        EXPECT_EQ(TableWord(written, offset), value) << "offset " << offset;
    EXPECT_NE(host.output.find("\r\nThe Logger's Configuration was set to defaults.\r\n"), std::string::npos);

    // The older loggers get their own set, in the details only.
    details.type = 15;
    CheckLoggerConfiguration(manager, host, true);
    ASSERT_EQ(Writes("LDET").size(), 1U);
    // The last five digits are "03101", which is (110.1 + 200) * 10.
    EXPECT_EQ(Writes("LDET")[0].data, "000150029492FFF100000212712712710000000300" "3101");
    EXPECT_TRUE(Received("CONF").empty());

    // A logger of no family: nothing read, nothing written, and the
    // defaults are said to have failed.
    details.type = 11;
    CheckLoggerConfiguration(manager, host, true);
    EXPECT_TRUE(Writes("LDET").empty());
    EXPECT_TRUE(Received("CONF").empty());
    EXPECT_NE(host.output.find("\r\nFailed to set the Logger's Configuration to defaults.\r\n"), std::string::npos);
}

TEST_F(LoggerTools, BluetoothOnClearsTheOffBitAndOnlyTwoTypesCarryBluetooth)
{
    details.type = 23;
    SetTableWord(196, 0xC0000000U | 5);
    ASSERT_TRUE(SwitchBluetooth(manager, host, true));
    ASSERT_EQ(Writes("CONF").size(), 1U);
    // Bit 31 means off, so enabling clears it: 0xC0000005 becomes 0x40000005. Bit 30 and the low
    // bits belong to other settings and must survive.
    EXPECT_EQ(TableWord(Writes("CONF")[0].data, 196), 0x40000000U | 5);
    EXPECT_EQ(host.statuses.back(), "Bluetooth has been enabled.");

    details.type = 24;
    EXPECT_FALSE(SwitchBluetooth(manager, host, false));
    EXPECT_EQ(host.statuses.back(), "This logger does not support Bluetooth.");
    EXPECT_TRUE(Writes("CONF").empty());
    // An unsupported type is a final answer, so no retry is offered. The empty() test comes first
    // because back() on an empty vector is undefined.
    EXPECT_TRUE(host.boxes.empty() || host.boxes.back() != strings::kRetryConnect);
}

TEST_F(LoggerTools, TheRadioTransmitterSwitchesBitNineteenOfTypeTwentyThree)
{
    details.type = 23;
    ASSERT_TRUE(SwitchRadioTransmitter(manager, host, false));
    // The table word starts at zero, and disabling sets bit 19, so the bit has the inverted sense
    // of the Bluetooth switch: set means off.
    EXPECT_EQ(TableWord(Writes("CONF")[0].data, 196), 1U << 19);
    EXPECT_EQ(host.statuses.back(), "The Rax21 has been disabled. Please power cycle the logger.");
}

TEST(Battery, ValuesAfterTheHeaderLineInVolts)
{
    bool header = false;
    // Readings are in microvolts: 3601200 / 1000000 gives 3.6012. The line ahead of the header
    // looks like a reading but must be skipped.
    EXPECT_EQ(FormatBatteryReadings({"ADC 9: BEFORE     = 1000000", "Last ADC readings:",
                                     "ADC 0: VBAT_LEVEL = 3601200", "ADC 1: VCHARGE_IN = 0"},
                                    &header),
              "\r\nVBAT_LEVEL  = 3.6012V\r\nVCHARGE_IN  = 0.0000V");
    EXPECT_TRUE(header);
    // The header is accepted without its colon too. Of the seven readings that follow, six are
    // formatted; each contributes one '=', which is what the count relies on.
    std::vector<std::string> seven = {"Last ADC readings"};
    for (int i = 0; i < 7; ++i)
        seven.push_back("ADC " + std::to_string(i) + ": CHANNEL_" + std::to_string(i) + "  = 1000000");
    const std::string six = FormatBatteryReadings(seven, &header);
    EXPECT_EQ(std::count(six.begin(), six.end(), '='), 6);
    // The flag is true from the call before, so this also shows that it is reset when no header is
    // found.
    EXPECT_EQ(FormatBatteryReadings({"no header"}, &header), "");
    EXPECT_FALSE(header);
}

TEST_F(LoggerTools, TheBatteryIsReadThroughTheCommandLine)
{
    setUp = [](loggersim::LoggerSimulator& logger) {
        logger.SetCommandLineAnswer("pwr -a", {"Last ADC readings", "ADC 0: VBAT_LEVEL = 3601200"});
    };
    // Unlike the setting tools, the battery reader is given a manager that is already connected.
    // The answer has to be registered before this call, since prepare hands it to the simulator.
    ASSERT_TRUE(ConnectLogger());
    bool ended = false;
    EXPECT_EQ(ReadBatteryVoltage(manager, nullptr, &ended), "\r\nVBAT_LEVEL  = 3.6012V");
    EXPECT_FALSE(ended);
}

TEST_F(LoggerTools, TheEraseToolsAskFirstAndEraseOnlyTheFileSystemsOfTheirTypes)
{
    details.type = 23;
    host.answer = kAnswerNo;
    EXPECT_FALSE(EraseFileSystem(manager, host));
    // Refusing the first question must end the tool before it connects.
    EXPECT_EQ(transport, nullptr);  // nothing was opened

    host.answers = {kAnswerYes};
    EXPECT_TRUE(EraseFileSystem(manager, host));
    EXPECT_EQ(Count("CLI:testFlash -e"), 1);
    EXPECT_EQ(Count("CLI:yes"), 1);
    EXPECT_EQ(host.statuses.back(), "The logger's file system has been erased.");

    details.type = 16;
    // The first answer agrees to the erase, the second declines the retry offered once the type
    // proves unsupported.
    host.answers = {kAnswerYes, kAnswerNo};
    EXPECT_FALSE(EraseFileSystem(manager, host));
    // The count is zero although the earlier run sent this command, because the log belongs to the
    // latest connection.
    EXPECT_EQ(Count("CLI:testFlash -e"), 0);
    EXPECT_EQ(host.boxes.back(), strings::kRetryConnect);

    host.answers = {kAnswerYes};
    EXPECT_TRUE(EraseDebugLog(manager, host));
    EXPECT_EQ(Count("CLI:DBLog -c"), 1);
    EXPECT_EQ(host.statuses.back(), "The logger's debug log has been erased.");
}

TEST_F(LoggerTools, AnAbortedGainResetIsCancelled)
{
    int abort = 0;
    int calibrations = 0;
    setUp = [&](loggersim::LoggerSimulator&) {};
    // The init-capture copies the old prepare before the assignment replaces it. Calling prepare
    // by name inside the lambda would call itself without end.
    prepare = [&, previous = prepare](CSimulatedTransport& t) {
        previous(t);
        static_cast<CHookedTransport&>(t).beforeSend = [&](const std::string& bytes) {
            // The abort is raised just before the first CALI command goes out, so that command is
            // still sent and the tool has to notice the flag before a second one.
            if (bytes.find("CALI") != std::string::npos && ++calibrations == 1)
                abort = 1;
        };
    };
    EXPECT_FALSE(ResetGainsAndOffsets(manager, host, &abort));
    EXPECT_EQ(host.statuses.back(), "Operation Cancelled");
    EXPECT_EQ(calibrations, 1);
    EXPECT_EQ(host.lastPosition, 3);

    abort = 0;
    // Starting at 5, the next increment gives 6, so the == 1 test no longer matches and the hook
    // lets the second run finish.
    calibrations = 5;
    EXPECT_TRUE(ResetGainsAndOffsets(manager, host, &abort));
    EXPECT_EQ(host.statuses.back(), "The logger's Gains and Offsets have been reset.");
}

// ------------------------------------------------------------ file system

TEST(FileSystemAnswers, RunFoldersTheLoggerFolderAndItsFiles)
{
    // "Run" without digits is not a run folder, while leading blanks and line ends are tolerated,
    // so Run00 and Run05 make two.
    const SDirectoryFindings found = ReadDirectoryAnswer({"LoggerX\r\n", "Run00\r\n", "Run\r\n", "  Run05", "other"});
    EXPECT_TRUE(found.loggerFolder);
    EXPECT_EQ(found.runFolders, 2);
    EXPECT_FALSE(found.problem);
    EXPECT_EQ(RunFolderPath(3), "/Run03/");
    EXPECT_EQ(RunFolderPath(10), "/Run10/");
    // Text after the name is ignored, and only the RunStates flag is set even though that name
    // contains "State".
    EXPECT_EQ(ReadLoggerFolderListing({"RunStates  12"}), (std::array<bool, 5>{false, true, false, false, false}));
}

TEST_F(LoggerTools, AWholeFileSystemPassesAndOneWithoutFilesFails)
{
    details.type = 23;
    setUp = [](loggersim::LoggerSimulator& logger) {
        // Directory answers and file contents are configured separately, so a name can be listed
        // without being readable; the failing case below depends on that.
        logger.SetCommandLineAnswer("flashInfo -i", {"NAND flash device information"});
        logger.SetCommandLineAnswer("flashInfo -s", {"ok"});
        logger.SetCommandLineAnswer("dir /Logger", {"Events", "RunStates", "Stats", "Config", "State"});
        logger.SetCommandLineAnswer("dir ", {"Logger", "Run00"});
        for (const char* name : {"Events", "RunStates", "Stats", "Config", "State"})
            logger.Service().Files()[std::string("/Logger/") + name] = "data";
        for (const char* name : {"Events", "LogProbes", "PhyProbes", "Thumbnail.csv"})
            logger.Service().Files()[std::string("/Run00/") + name] = "data";
    };
    EXPECT_EQ(CheckFileSystem(manager, host), EVerdict::kPass) << host.output;
    EXPECT_NE(host.output.find("1 Run folder(s) present.\r\n"), std::string::npos);
    EXPECT_NE(host.output.find("Reading the file /Run00/Thumbnail.csv\r\n"), std::string::npos);

    // The new hook holds a copy of the old one, avoiding endless recursion. It runs the copy
    // first, so the shorter listing and the removed file override the complete setup.
    setUp = [setUp = setUp](loggersim::LoggerSimulator& logger) {
        setUp(logger);
        logger.SetCommandLineAnswer("dir /Logger", {"RunStates"});
        logger.Service().Files().erase("/Logger/RunStates");
    };
    EXPECT_EQ(CheckFileSystem(manager, host), EVerdict::kFail);
    EXPECT_NE(host.output.find("WARNING: Not all files are present in the Logger directory.\r\n"
                               "WARNING: The file 'Events' is not in the Logger directory.\r\n"),
              std::string::npos);
    // RunStates is still listed, so the folder counts as incomplete, not empty. Reading that file
    // then fails because its contents were erased.
    EXPECT_EQ(host.output.find("ERROR: No files found"), std::string::npos);
    EXPECT_NE(host.output.find("FAILED to read the file /Logger/RunStates\r\n"), std::string::npos);

    // Each check starts the report file again with its banner; the command
    // texts and answer lines go to the file only.
    const std::string file = ReadOutputFileText(manager.GetReportFile()).GetString();
    EXPECT_EQ(file.rfind("\r\n----------------", 0), 0U) << file;
    const size_t title = file.find("-\r\nChecking the logger's file system.");
    EXPECT_NE(title, std::string::npos);
    // The first and last match coincide, so the title occurs once although two checks have run:
    // the second check did not append to the first one's report.
    EXPECT_EQ(title, file.rfind("-\r\nChecking the logger's file system."));
    EXPECT_NE(file.find("Reading the directory structure.\r\ndir \r"), std::string::npos) << file;
    EXPECT_EQ(host.output.find("dir \r"), std::string::npos);
}

// A logger that holds more than ten runs is whole too: the check reads the
// folders the "dir" answer lists (Run10, Run11), not folders it never made.
TEST_F(LoggerTools, ALoggerWithMoreThanTenRunsPassesTheCheck)
{
    details.type = 26;
    setUp = [](loggersim::LoggerSimulator& logger) {
        logger.SetCommandLineAnswer("flashInfo -i", {"NAND flash device information"});
        logger.SetCommandLineAnswer("flashInfo -s", {"ok"});
        logger.SetCommandLineAnswer("dir /Logger", {"Events", "RunStates", "Stats", "Config", "State"});
        std::vector<std::string> root{"Logger"};
        for (int run = 0; run < 12; ++run) {
            // Two-digit names such as "Run11" take six bytes with the terminator. The local name
            // hides the fixture's folder member inside this loop.
            char folder[8];
            std::snprintf(folder, sizeof folder, "Run%02d", run);
            root.emplace_back(folder);
            for (const char* name : {"Events", "LogProbes", "PhyProbes", "Thumbnail.csv"})
                logger.Service().Files()["/" + std::string(folder) + "/" + name] = "data";
        }
        logger.SetCommandLineAnswer("dir ", root);
        for (const char* name : {"Events", "RunStates", "Stats", "Config", "State"})
            logger.Service().Files()[std::string("/Logger/") + name] = "data";
    };
    EXPECT_EQ(CheckFileSystem(manager, host), EVerdict::kPass) << host.output;
    EXPECT_NE(host.output.find("12 Run folder(s) present.\r\n"), std::string::npos);
    EXPECT_NE(host.output.find("Reading the file /Run11/Thumbnail.csv\r\n"), std::string::npos);
    EXPECT_EQ(host.output.find("FAILED"), std::string::npos) << host.output;
    EXPECT_EQ(host.output.find("Repair File System"), std::string::npos);
}

// The erase is sent with its confirmation and the power-down, each line
// into the report file; a logger that does not confirm is tried three
// times at most, each failure asking whether to retry.
TEST_F(LoggerTools, TheRepairErasesConfirmsAndPowersDownAndRetriesAFailedErase)
{
    details.type = 24;
    EXPECT_TRUE(RepairFileSystem(manager, host));
    std::vector<std::string> lines;
    // Keeps the command-line traffic and drops the other logged commands, so the whole sequence
    // can be compared in order, with the confirmation straight after the erase and "bye" last.
    for (const std::string& entry : Logger().CommandLog())
        if (entry.rfind("CLI", 0) == 0)
            lines.push_back(entry);
    EXPECT_EQ(lines, (std::vector<std::string>{"CLI", "CLI:testFlash -e", "CLI:yes", "CLI:killtask 3 ", "CLI:bye"}));
    // The report ends with where the run is kept: under the logger's
    // serial number and the time, beside the report file.
    const std::string ending = "Exiting CLI mode.\r\n\r\nFinished Fixing the logger's file system.\r\n"
                               "This report is kept as OutputFile_123456_";
    const size_t kept = host.output.find(ending);
    ASSERT_NE(kept, std::string::npos) << host.output;
    // OutputFile_123456_YYYY-MM-DD_HHMMSS.txt
    const std::string name = host.output.substr(kept + ending.size() - 18, 39);
    EXPECT_EQ(host.output.substr(kept + ending.size() - 18), name + ".\r\n");
    EXPECT_EQ(name.substr(35), ".txt");
    const std::string folderOfReport = std::filesystem::path(manager.GetReportFile().GetString()).parent_path().string();
    // The kept file must match the live report exactly, including the closing lines that name it.
    EXPECT_EQ(ReadOutputFileText((folderOfReport + "/" + name).c_str()), ReadOutputFileText(manager.GetReportFile()));
    EXPECT_NE(host.output.find("-----\r\nFixing the logger's file system.\r\nConnecting to Logger...\r\nLogger is Amb3.\r\n"
                               "Putting the logger into CLI mode.\r\n\r\nErasing the logger's file system. Please Wait.\r\n"),
              std::string::npos)
        << host.output;
    const std::string file = ReadOutputFileText(manager.GetReportFile()).GetString();
    EXPECT_NE(file.find("Sending Confirmation.\r\nyes\r"), std::string::npos) << file;

    // The confirmation fails, not the erase command itself, so a retry has to start again from the
    // erase: three attempts send it three times. Even the third Yes does not buy a fourth attempt.
    setUp = [](loggersim::LoggerSimulator& logger) { logger.SetCommandLineFailure("yes"); };
    host.boxes.clear();
    host.answers = {kAnswerYes, kAnswerYes, kAnswerYes};
    EXPECT_FALSE(RepairFileSystem(manager, host));
    EXPECT_EQ(Count("CLI:testFlash -e"), 3);
    EXPECT_EQ(host.boxes, std::vector<std::string>(3, "Failed to erase the logger's file system. Do you want to retry?"));
    EXPECT_NE(host.output.find("Finished Fixing"), std::string::npos);
}

// A report in a folder whose name has accents ("Café Köln", held by the
// program in Windows-1252) is written, kept and read back under the folder
// as the system spells it in UTF-8; no second folder of other bytes appears.
TEST_F(LoggerTools, AReportInAnAccentedFolderIsWrittenAndKeptThere)
{
    // The same two letters are spelled in both encodings: é is C3 A9 in UTF-8 and E9 in
    // Windows-1252, ö is C3 B6 and F6. The folder is created with the first spelling and handed to
    // the manager with the second.
    const std::filesystem::path accented = std::filesystem::path(folder) / "Caf\xC3\xA9 K\xC3\xB6ln";
    std::filesystem::create_directory(accented);
    const CString report((folder + "/Caf\xE9 K\xF6ln/OutputFile.txt").c_str());
    manager.SetReportFile(report);
    CCommsManager::AppendToFile(report, "Logger is Amb3.\r\n", TRUE);
    // The time is midnight UTC on 1 January 2026. The check below stops at the serial number, so
    // the machine's time zone does not matter.
    const CString kept = manager.KeepReport(123456, std::time_t(1767225600));
    ASSERT_FALSE(kept.IsEmpty()) << "the report was not kept";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(accented))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order. After sorting, "OutputFile.txt" comes first
    // because '.' sorts before '_'.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "OutputFile.txt");
    EXPECT_EQ(names[1].rfind("OutputFile_123456_", 0), 0u) << names[1];
    // The temporary folder must hold one entry; a folder created from the raw Windows-1252 bytes
    // would show up as a second.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_EQ(std::string(ReadOutputFileText(report).GetString()).rfind("Logger is Amb3.\r\n", 0), 0u);
}

TEST_F(LoggerTools, AnUnsupportedLoggerIsReportedAndOfferedForRetry)
{
    details.type = 25;
    host.answer = kAnswerNo;
    // The verdict is kNone, not kFail: no check was made, so nothing is said about the file
    // system. The standing No answer declines the retry and lets the call return.
    EXPECT_EQ(CheckFileSystem(manager, host), EVerdict::kNone);
    EXPECT_NE(host.output.find("Logger is VT5.\r\nThis operation is not supported by this logger.\r\n"),
              std::string::npos);
    EXPECT_EQ(host.boxes.back(), strings::kRetryConnect);
}

}  // namespace logger_tools_test
