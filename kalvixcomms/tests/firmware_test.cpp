// The firmware and calibration-table transfers and the tools on them,
// against the in-process logger simulator under a test clock.
#include "kalvixcomms/firmware_tools.h"
#include "kalvixcomms/tests/support/details_text.h"
#include "kalvixcomms/tests/support/manager_fixture.h"
#include "kalvixcomms/tests/support/recording_host.h"
#include "kalvixcomms/tests/support/table_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace firmware_test {

using kalvixcomms::CCommsManager;
using kalvixcomms::SLoggerDetails;

// One piece of a program, with the address it is loaded at. Type 1 is the ELF standard's loadable
// segment, the kind a loader copies to memory.
struct SSegment {
    std::uint32_t address;
    std::string bytes;
    std::uint32_t type = 1;
};

// Writes the value low byte first, as a little-endian ELF file needs whatever the machine running
// the test. The four bytes must already exist in the image, since nothing is appended.
void Put32(std::string& image, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The two-byte counterpart: 40 at offset 18 becomes the bytes 0x28 and 0x00.
void Put16(std::string& image, size_t at, std::uint16_t value)
{
    image[at] = static_cast<char>(value);
    image[at + 1] = static_cast<char>(value >> 8);
}

// A 32-bit ARM executable with one program header per segment.
std::string Elf(const std::vector<SSegment>& segments)
{
    // The 52-byte file header and 32 bytes for each program header are reserved first, all zero,
    // and the segments' bytes are appended behind. An image with one segment of one byte therefore
    // has 85 bytes.
    std::string image(52 + 32 * segments.size(), '\0');
    image[0] = 0x7F;
    image[1] = 'E';
    image[2] = 'L';
    image[3] = 'F';
    // Bytes 4 and 5 declare a 32-bit, little-endian file.
    image[4] = 1;
    image[5] = 1;
    // Type 2 is an executable and machine 40 is ARM. Tests spoil the machine field at offset 18 to
    // get a file for another processor.
    Put16(image, 16, 2);
    Put16(image, 18, 40);
    // The program headers start right behind the file header. Offsets 42 and 44 then give the size
    // of one header and their number.
    Put32(image, 28, 52);
    Put16(image, 42, 32);
    Put16(image, 44, static_cast<std::uint16_t>(segments.size()));
    for (size_t i = 0; i < segments.size(); ++i) {
        const size_t header = 52 + 32 * i;
        Put32(image, header, segments[i].type);
        // The segment's file offset is the image's present size, so this must be written before
        // the bytes are appended below.
        Put32(image, header + 4, static_cast<std::uint32_t>(image.size()));
        // Offset 12 is the physical address. The virtual one at offset 8 stays zero, so a reader
        // has to use the physical address to find these segments in their place.
        Put32(image, header + 12, segments[i].address);
        Put32(image, header + 16, static_cast<std::uint32_t>(segments[i].bytes.size()));
        image += segments[i].bytes;
    }
    return image;
}

class Firmware : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        ASSERT_TRUE(ConnectLogger());
        char pattern[] = "/tmp/kalvixcomms_firmware_XXXXXX";
        // mkdtemp replaces the X characters in the array itself, so the folder's name can be
        // copied only after it succeeded.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The manager looks for firmware and tables in this folder, so what a test writes there is
        // all that the tools can find.
        manager.SetProgramFolder(folder.c_str());
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        ManagerFixture::TearDown();
    }
    void WriteFile(const std::string& name, const std::string& bytes)
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when a tool opens it.
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }
    // Passes the raw image to the manager. The image has to outlive the call, as only its pointer
    // and size are handed over. Type and version decide where program memory starts when the
    // logger does not say.
    BOOL Program(const std::string& image, int type, double version = 1.0,
                 const kalvixcomms::ProgressCallback& progress = nullptr)
    {
        return manager.ProgramFirmware(reinterpret_cast<const std::uint8_t*>(image.data()), image.size(), progress,
                                       type, version);
    }
    // A logger that refuses the question where its program memory starts
    // ("INFO" "MEM").
    void CannotSayWhereItsProgramStarts() { Logger().Service().InfoLines()["MEM"] = ""; }
    std::string folder;
};

TEST_F(Firmware, SegmentsArePagedWithTheRestOfEachPageErasedAndThoseBeyondTheImageLeftOut)
{
    CannotSayWhereItsProgramStarts();
    const std::string span(600, 'A');
    // The first segment starts at offset 500 of the program memory and ends at 1100, touching
    // pages 0, 1 and 2. The second lies 1024 pages of 512 bytes up, beyond the image, and the
    // third below its start.
    const std::string image = Elf({{0xC8000000U + 500, span}, {0xC8000000U + 0x80000, "late"}, {0x100, "low"}});
    ASSERT_TRUE(Program(image, 16));
    const std::map<int, std::string>& pages = Logger().Service().ProgramBlocks();
    // Three pages and no more: neither the segment beyond the image nor the one below it produced
    // a page.
    ASSERT_EQ(pages.size(), 3U);
    // The 600 bytes are split 12 + 512 + 76. Whatever the program does not cover in its first and
    // last page is filled with 0xFF, the erased state, not with zeros.
    EXPECT_EQ(pages.at(0).substr(0, 500), std::string(500, '\xFF'));
    EXPECT_EQ(pages.at(0).substr(500), std::string(12, 'A'));
    EXPECT_EQ(pages.at(1).substr(0, 512), std::string(512, 'A'));
    EXPECT_EQ(pages.at(2).substr(0, 76), std::string(76, 'A'));
    EXPECT_EQ(pages.at(2).substr(76), std::string(436, '\xFF'));
    EXPECT_TRUE(Logger().Service().Programmed());
}

TEST_F(Firmware, TheImageStartsWhereTheLoggerSaysItsProgramMemoryStartsElseByTypeAndFirmware)
{
    struct SCase {
        int type;
        double version;
        std::string memory;  // the logger's answer to "INFO" "MEM"; empty: none
        std::uint32_t lowest;
    };
    // Types 20 and 25 change their start at firmware 6.0, which the rows at 5.99 and 6.0 enclose;
    // type 18 does not, even at 7.0. In the last two rows the logger names a start address, and it
    // overrides the one its type would give.
    const SCase cases[] = {
        {16, 1.0, "", 0xC8000000U},
        {23, 1.0, "", 0},
        {24, 1.0, "", 0},
        {26, 2.0, "", 0},
        {20, 6.0, "", 0},
        {25, 6.01, "", 0},
        {20, 5.99, "", 0xC8000000U},
        {18, 7.0, "", 0xC8000000U},
        {16, 1.0, "MEM Prog: 524288 at 0x00008000, RAM: 65536 at 0x20000000\n", 0x8000},
        {23, 1.0, "MEM Prog: 524288 at 0x00010000, RAM: 65536 at 0x20000000\n", 0x10000},
    };
    // Where the start is 0, the address one below it wraps round to 0xFFFFFFFF. The second segment
    // is left without bytes in those cases, so that it tests nothing there.
    for (const SCase& c : cases) {
        ASSERT_TRUE(ConnectLogger());
        // Connecting creates a new simulator, so its answer has to be set after ConnectLogger and
        // before the programming.
        Logger().Service().InfoLines()["MEM"] = c.memory;
        // One byte in page 2 of the program memory, one below it.
        ASSERT_TRUE(Program(Elf({{c.lowest + 2 * 512 + 7, "x"}, {c.lowest - 1, c.lowest > 0 ? "y" : ""}}), c.type,
                            c.version))
            << c.type << " " << c.version;
        const std::map<int, std::string>& pages = Logger().Service().ProgramBlocks();
        ASSERT_EQ(pages.size(), 1U) << c.type << " " << c.version;
        // The byte lies 2 * 512 + 7 = 1031 above the start, which is page 2, byte 7. A wrong start
        // address would move it to another page or out of the image.
        EXPECT_EQ(pages.begin()->first, 2) << c.type << " " << c.version;
        EXPECT_EQ(pages.begin()->second[7], 'x');
        // The logger is asked first, before anything is erased.
        const auto& log = Logger().CommandLog();
        const auto info = std::find(log.begin(), log.end(), "INFO");
        EXPECT_NE(info, log.end());
        // The search runs from the start of the log up to the INFO entry, and reaching that entry
        // means that no PROG command came before it.
        EXPECT_TRUE(std::find_if(log.begin(), info, [](const std::string& entry) {
                        return entry.rfind("PROG", 0) == 0;
                    }) == info);
    }
}

TEST_F(Firmware, EachPageIsTriedThreeTimesAndOnlyAnAcknowledgedProgrammingCommandIsSuccess)
{
    struct SCase {
        int pageRefusals;
        bool programRefused;
        bool programmed;
    };
    // With two refusals the third and last try succeeds; with three the page is given up. In the
    // last case the pages go through and the final command is refused, which must count as a
    // failure too.
    for (const SCase& c : {SCase{2, false, true}, SCase{3, false, false}, SCase{0, true, false}}) {
        ASSERT_TRUE(ConnectLogger());
        CannotSayWhereItsProgramStarts();
        Logger().Service().SetProgramBlockFailures(c.pageRefusals);
        Logger().Service().SetProgramCommandRefused(c.programRefused);
        EXPECT_EQ(Program(Elf({{0xC8000000U, std::string(2000, 'B')}}), 16) != 0, c.programmed)
            << c.pageRefusals << " " << c.programRefused;
        EXPECT_EQ(Logger().Service().Programmed(), c.programmed);
        int programCommands = 0;
        // Several kinds of PROG command are received. The one whose data is "P" tells the logger
        // to program itself, and the others are not counted here.
        for (const loggersim::ReceivedCommand& command : Received("PROG"))
            programCommands += command.data == "P" ? 1 : 0;
        // A page refused three times: the logger is never told to program.
        EXPECT_EQ(programCommands, c.pageRefusals >= 3 ? 0 : 1) << c.pageRefusals;
        if (c.pageRefusals > 0 && c.pageRefusals < 3) {
            // 2000 bytes need four pages of 512. The repeated page is stored once, so its two
            // refusals leave no trace in the number.
            EXPECT_EQ(Logger().Service().ProgramBlocks().size(), 4U);
        }
    }
}

TEST_F(Firmware, ACancelBetweenPagesStopsBeforeTheProgrammingCommand)
{
    std::vector<int> positions;
    int high = 0;
    const kalvixcomms::ProgressCallback progress = [&](int stage, const kalvixcomms::SProgressInfo& info) {
        // Stage 6 announces the range, here the four pages, and the other reports carry the
        // position within it.
        if (stage == 6)
            high = info.rangeHigh;
        else
            positions.push_back(info.position);
        EXPECT_NE(info.start, nullptr);
        // The flag is set from inside the report for page 2, and the manager looks at it before
        // going on to page 3.
        if (info.position == 2)
            manager.SetCancel(1);
        // The callback keeps returning 1, so the stop comes from the cancel flag and not from this
        // value.
        return 1;
    };
    CannotSayWhereItsProgramStarts();
    EXPECT_FALSE(Program(Elf({{0xC8000000U, std::string(2000, 'B')}}), 16, 1.0, progress));
    EXPECT_EQ(high, 4);
    EXPECT_EQ(positions, (std::vector<int>{1, 2}));
    // The two pages already sent remain with the logger, but without the programming command it
    // does not start on them.
    EXPECT_EQ(Logger().Service().ProgramBlocks().size(), 2U);
    EXPECT_FALSE(Logger().Service().Programmed());
}

TEST_F(Firmware, AnImageWhoseHeadersOrSegmentsLieOutsideTheFileIsRefused)
{
    std::string truncated = Elf({{0xC8000000U, std::string(100, 'C')}});
    // The header still promises 100 bytes and the file ends ten short, so the segment reaches past
    // the end.
    truncated.resize(truncated.size() - 10);
    std::string headers = Elf({{0xC8000000U, "x"}});
    Put16(headers, 44, 40);  // forty headers in a file that holds one
    std::string notArm = Elf({{0xC8000000U, "x"}});
    // Machine 3 is the Intel 80386 in the ELF standard; everything else in the image is valid.
    Put16(notArm, 18, 3);
    // The literal is split because E is a hexadecimal digit: written together, the escape would
    // swallow it. The result is a file with the right first four bytes and nothing behind them.
    for (const std::string& image : {truncated, headers, notArm, std::string("\x7F" "ELF")}) {
        // The check and the programming itself must agree, so each image is given to both.
        EXPECT_FALSE(CCommsManager::IsAcceptableElf(reinterpret_cast<const std::uint8_t*>(image.data()),
                                                    image.size()));
        EXPECT_FALSE(Program(image, 16));
    }
    // No PROG command at all was received, so the refusal comes before anything is erased.
    EXPECT_TRUE(Received("PROG").empty());
}

TEST_F(Firmware, TheUpdateWaitsByTypeAndTriesElevenConnectionsHalfASecondApart)
{
    struct SCase {
        int type;
        ULONGLONG wait;
    };
    for (const SCase& c : {SCase{23, 20000}, SCase{16, 12000}}) {
        ASSERT_TRUE(ConnectLogger());
        CannotSayWhereItsProgramStarts();
        WriteFile("Main_V1.38.elf", Elf({{c.type == 23 ? 0U : 0xC8000000U, "code"}}));
        int connects = 0;
        // Set after the first connection, so just the reconnects after the programming are counted
        // and meet a silent logger.
        prepare = [&connects](CSimulatedTransport& t) {
            ++connects;
            t.Logger().SetPersona("silent");
        };
        SLoggerDetails details;
        details.type = c.type;
        const ULONGLONG start = clock.TickCount64();
        std::vector<std::string> statuses;
        EXPECT_FALSE(manager.UpdateFirmware((folder + "/Main_V1.38.elf").c_str(),
                                            [&statuses](const CString& text) { statuses.emplace_back(text); },
                                            &details, nullptr, nullptr));
        // Eleven attempts have ten pauses of 500 ms between them, the 10 * 500 in the bounds
        // below.
        EXPECT_EQ(connects, 11);
        const ULONGLONG spent = clock.TickCount64() - start;
        EXPECT_GE(spent, c.wait + 10 * 500) << c.type;
        // Up to 2000 ms are allowed for each silent attempt. For type 23 the time must lie from
        // 25000 to below 47000 ms, for type 16 from 17000 to below 39000.
        EXPECT_LT(spent, c.wait + 10 * 500 + 11 * 2000) << c.type;
        EXPECT_EQ(statuses.front(), "Waiting for the logger to self-program.");
        EXPECT_EQ(messages.back(), "Failed to connect to the logger after it has been programmed.");
        // The callback refers to a counter of this loop pass and must be gone before the next pass
        // connects.
        prepare = nullptr;
    }
}

TEST_F(Firmware, AKorbThreeIsCheckedForTheNewVersionAfterItsReconnect)
{
    struct SCase {
        int analogMinor;
        bool passes;
    };
    // The file is version 2.05 and the logger reports 2.05 in both cases. Only the analog
    // processor differs, with 2.05 in one case and 2.04 in the other, so the main version alone
    // does not decide.
    for (const SCase& c : {SCase{5, true}, SCase{4, false}}) {
        ASSERT_TRUE(ConnectLogger());
        std::string table(CCommsManager::kConfigTableSize, '\0');
        table[180] = 10;  // one analog processor to check
        Logger().Service().SetConfigTable(table);
        WriteFile("Korb3_V2.05.elf", Elf({{0, "code"}}));
        // This answer is given by the logger that comes back after the programming; the one
        // connected above is not affected.
        prepare = [&c](CSimulatedTransport& t) {
            SDetailsText text;
            text.type = 23;
            text.firmwareMajor = 2;
            text.firmwareMinor = 5;
            std::string answer = text.Text();
            // Component 1 ("01.02" at 26) becomes the analog processor's version.
            answer.replace(26, 5, "02.0" + std::to_string(c.analogMinor));
            t.Logger().SetAnswer("LDET", answer);
        };
        SLoggerDetails details;
        details.type = 23;
        const ULONGLONG start = clock.TickCount64();
        EXPECT_EQ(manager.UpdateFirmware((folder + "/Korb3_V2.05.elf").c_str(), nullptr, &details, nullptr,
                                         nullptr) != 0,
                  c.passes);
        // Both wait 20 s for the logger. A version that does not match is checked again after
        // further pauses of 10 s, seven of them, so the failure takes at least 90 s.
        EXPECT_GE(clock.TickCount64() - start, c.passes ? 20000U : 20000U + 7 * 10000U);
        prepare = nullptr;
    }
}

TEST(FirmwareNames, VersionsFromFileNamesAndRounding)
{
    // Upper-case and lower-case V both introduce a version, and a name without one gives 0.0.
    EXPECT_DOUBLE_EQ(CCommsManager::VersionFromFileName("Korb3_V2.05.elf"), 2.05);
    EXPECT_DOUBLE_EQ(CCommsManager::VersionFromFileName("main_v1.38.elf"), 1.38);
    EXPECT_DOUBLE_EQ(CCommsManager::VersionFromFileName("main.elf"), 0.0);
    // A folder's name lends the file no version.
    EXPECT_DOUBLE_EQ(CCommsManager::VersionFromFileName("/home/tech/fw_v9/main_v1.38.elf"), 1.38);
    EXPECT_DOUBLE_EQ(CCommsManager::VersionFromFileName("/home/tech/fw_v9/main.elf"), 0.0);
    const double version = CCommsManager::VersionFromFileName("x_V2.05");
    EXPECT_EQ(static_cast<int>(version), 2);
    // 2.05 has no exact binary form, and (2.05 - 2) * 100 comes out slightly below 5. Cutting it
    // off would give minor version 4, so it has to be rounded.
    EXPECT_DOUBLE_EQ(CCommsManager::RoundToWhole((version - 2) * 100), 5.0);
}

TEST_F(Firmware, TablesGoInBlocksOf512AndOnlyCalTableFilesAreTables)
{
    struct SCase {
        const char* file;
        const char* number;
        size_t size;
        std::vector<size_t> blocks;
    };
    for (const SCase& c : {SCase{"CalTable023.bin", "023", 1024, {512, 512}},
                           SCase{"CalTable023.bin", "023", 1000, {512, 488}},
                           // The plain name the program asks for is table 0.
                           SCase{"CalTable.bin", "000", 100, {100}}}) {
        // The folder is emptied for each case, so the table of the previous one cannot be found
        // again.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        WriteFile("Notes.bin", "not a table");
        WriteFile("CalTable0234.bin", "too many digits");
        WriteFile(c.file, ThermocoupleTable(std::atoi(c.number), c.size));
        // The three uploads share one connection and the log keeps growing, so each case looks at
        // the commands from this position on.
        const size_t before = Received("CALI").size();
        // The tool takes the folder's table, the others are no tables.
        const auto tables = CCommsManager::FindCalibrationTables(folder);
        ASSERT_EQ(tables.size(), 1U) << c.file;
        EXPECT_EQ(tables[0].first, folder + "/" + c.file);
        EXPECT_EQ(tables[0].second, std::atoi(c.number));
        int error = 0;
        ASSERT_TRUE(manager.UploadCalibrationTableFile(tables[0].first, tables[0].second, nullptr, &error)) << c.file;
        const std::vector<loggersim::ReceivedCommand> writes = Received("CALI");
        // One command for each block and one more that closes the table.
        ASSERT_EQ(writes.size() - before, c.blocks.size() + 1);
        size_t offset = 0;
        for (size_t i = 0; i < c.blocks.size(); ++i) {
            const std::string& data = writes[before + i].data;
            const std::string count = std::to_string(c.blocks[i]);
            // Each block starts with eleven digits: three for the table, five for the offset and
            // three for the length. The second block of the 1000-byte table starts with 023, 00512
            // and 488.
            EXPECT_EQ(data.substr(0, 11), c.number + std::string(5 - std::to_string(offset).size(), '0') +
                                              std::to_string(offset) + std::string(3 - count.size(), '0') + count);
            EXPECT_EQ(data.size(), 11 + c.blocks[i]);
            offset += c.blocks[i];
        }
        // The closing command has 99999 in place of an offset and a length of 000, yet carries one
        // byte behind the eleven digits.
        EXPECT_EQ(writes.back().data.substr(0, 11), std::string(c.number) + "99999000");
        EXPECT_EQ(writes.back().data.size(), 12U);
        EXPECT_TRUE(Logger().Service().CalibrationAreas()[std::atoi(c.number)].substr(0, c.size) ==
                    ThermocoupleTable(std::atoi(c.number), c.size))
            << c.file;
    }
    std::filesystem::remove(folder + "/CalTable.bin");
    // Notes.bin and CalTable0234.bin are still in the folder, and neither counts as a table: the
    // name must be CalTable with at most three digits.
    EXPECT_TRUE(CCommsManager::FindCalibrationTables(folder).empty());
}

// ------------------------------------------------------------------ tools

TEST(ProgressText, EstimatesTheRemainingTimeAndKeepsItForFiveReports)
{
    // The estimate object carries the last shown time and its age from one call to the next, so
    // one object has to serve the whole run.
    kalvixcomms::SProgressEstimate estimate;
    // Half the work in 20 seconds leaves another 20.
    EXPECT_STREQ(kalvixcomms::FormatProgressText(50, 100, 20, false, ".", &estimate).GetString(),
                 "50.0 % (Time remaining: 20 secs)");
    // Calculated anew, 60 of 100 in 40 seconds would give about 27 seconds, but the shown time is
    // held for five reports so that it does not jump about. The 7 skips the percentage, as in
    // "60.0 % ".
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(kalvixcomms::FormatProgressText(60 + i, 100, 40, false, ".", &estimate).GetString() + 7,
                     "(Time remaining: 20 secs)");
    // The sixth report calculates again: 40 seconds for 80 leave 10 for the other 20. The
    // separator applies to the percentage.
    EXPECT_STREQ(kalvixcomms::FormatProgressText(80, 100, 40, false, ",", &estimate).GetString(),
                 "80,0 % (Time remaining: 10 secs)");
}

class Tools : public Firmware
{
protected:
    // Sets what the next logger reports about itself. The tools make their own connection, so this
    // has to be called before the tool and does not change a logger already connected.
    void SetDetails(int type, int firmwareMinor, int firmwareMajor = 1)
    {
        SDetailsText text;
        text.type = type;
        text.firmwareMajor = firmwareMajor;
        text.firmwareMinor = firmwareMinor;
        // The text is captured by copy, because the local object is gone by the time a connection
        // uses it.
        prepare = [text](CSimulatedTransport& t) { t.Logger().SetAnswer("LDET", text.Text()); };
    }
    CRecordingHost host;
};

TEST_F(Tools, TheTableNeedsFirmwareOnePointThirtyEightOnAKorbThree)
{
    WriteFile("CalTable023.bin", ThermocoupleTable(23, 100));
    host.answer = kalvixcomms::kAnswerYes;
    // Version 1.37, one step below the limit; 1.38 further down is the first that passes.
    SetDetails(23, 37);
    EXPECT_EQ(kalvixcomms::WriteThermocoupleTable(manager, host, false), 0);
    EXPECT_EQ(host.boxes.back(),
              "The logger's firmware version needs to be 1.38 or above for this operation to proceed.");
    EXPECT_TRUE(Received("CALI").empty());

    SetDetails(23, 38);
    EXPECT_EQ(kalvixcomms::WriteThermocoupleTable(manager, host, false), 1);
    // The 100-byte table goes in one block, and the second command closes it.
    EXPECT_EQ(Received("CALI").size(), 2U);
    EXPECT_NE(host.output.find("was written successfully"), std::string::npos);
    EXPECT_TRUE(std::find(Logger().CommandLog().begin(), Logger().CommandLog().end(), "CLI:killtask 3") !=
                Logger().CommandLog().end());
}

TEST_F(Tools, FlashModeCountsOnlyOnAKorbThreeAndUnsupportedTypesSendNothing)
{
    SetDetails(25, 40);
    EXPECT_EQ(kalvixcomms::WriteThermocoupleTable(manager, host, true), 0);
    // The result is 0 for a type 25, although the two flash commands were sent: the return value
    // counts flash mode as done on a Korb3 only.
    EXPECT_EQ(Logger().Service().FlashCommands().size(), 2U);

    WriteFile("CalTable023.bin", ThermocoupleTable(23, 100));
    SetDetails(26, 40);
    EXPECT_EQ(kalvixcomms::WriteThermocoupleTable(manager, host, false), 0);
    EXPECT_NE(host.output.find("\r\nThis logger does not support this operation."), std::string::npos);
    EXPECT_TRUE(Received("CALI").empty());
}

TEST_F(Tools, ARefusedTableBlockReportsItsErrorCode)
{
    WriteFile("CalTable023.bin", ThermocoupleTable(23, 100));
    host.answer = kalvixcomms::kAnswerYes;
    SetDetails(16, 40);
    transport = nullptr;
    prepare = [](CSimulatedTransport& t) {
        SDetailsText text;
        t.Logger().SetAnswer("LDET", text.Text());
        // The refusal code given here has to travel through the upload's error argument to the
        // last line of the report.
        t.Logger().SetRefusal("CALI", 3);
    };
    EXPECT_EQ(kalvixcomms::WriteThermocoupleTable(manager, host, false), 0);
    const std::string ending = "\r\nFailed to write the logger's Thermocouple Type table.\r\n\r\nError code 3 returned\r\n";
    // Without this guard a short report would make the unsigned subtraction below wrap round.
    ASSERT_GE(host.output.size(), ending.size());
    EXPECT_EQ(host.output.substr(host.output.size() - ending.size()), ending);
}

TEST_F(Tools, TheFirmwareToolOffersEveryFileAndFlashesOnlyAfterConfirmation)
{
    WriteFile("Main_V1.40.elf", Elf({{0, "a"}}));
    WriteFile("Main_V1.41.elf", Elf({{0, "b"}}));
    // The choice is an index from zero, so 1 takes the second file, version 1.41.
    host.choice = 1;
    host.answer = kalvixcomms::kAnswerNo;
    EXPECT_FALSE(kalvixcomms::UpdateLoggerFirmware(manager, host, ".", nullptr));
    EXPECT_EQ(host.offered, (std::vector<std::string>{"Main_V1.40.elf", "Main_V1.41.elf"}));
    // The question names the file, version, size and folder. The 85 bytes are the headers' 52 + 32
    // and one byte of program.
    EXPECT_EQ(host.boxes.back(), "Program the logger with the firmware Main_V1.41.elf (version 1.41, 85 bytes) from " +
                                     folder + "?");
    EXPECT_TRUE(Received("PROG").empty());
    EXPECT_TRUE(host.fileChoices.empty()) << "the program folder held firmware";
}

// The tool says "updated successfully" only of an update the logger took:
// a Korb3 that comes back with another version than the file's fails the
// update, and the Bluetooth set-up that still follows does not make it a
// success.
TEST_F(Tools, AnUpdateTheLoggerDidNotTakeIsNotReportedAsASuccess)
{
    std::string table(CCommsManager::kConfigTableSize, '\0');
    table[180] = 10;  // one analog processor to check
    WriteFile("Korb3_V2.05.elf", Elf({{0, "code"}}));
    struct SCase {
        int firmwareMinor;  // what the logger reports after its reconnect
        bool result;
        std::string status;
        bool failureSaid;
    };
    // The file is 2.05. A logger that returns with 2.04 must give a false result, the failure
    // status and one message box; with 2.05 it gives none.
    for (const SCase& c : {SCase{4, false, "Failed to update the logger's firmware.", true},
                           SCase{5, true, "Logger updated successfully.", false}}) {
        prepare = [&c, &table](CSimulatedTransport& t) {
            t.Logger().Service().SetConfigTable(table);
            SDetailsText text;
            text.type = 23;
            text.firmwareMajor = 2;
            text.firmwareMinor = c.firmwareMinor;
            std::string answer = text.Text();
            // The component version at offset 26 follows the main version, so the analog processor
            // check agrees with it in both cases.
            answer.replace(26, 5, "02.0" + std::to_string(c.firmwareMinor));
            t.Logger().SetAnswer("LDET", answer);
        };
        // A new host for each case, so that the statuses and boxes of the failed update are not
        // found again in the successful one.
        host = CRecordingHost();
        host.answer = kalvixcomms::kAnswerYes;
        EXPECT_EQ(kalvixcomms::UpdateLoggerFirmware(manager, host, ".", nullptr), c.result) << c.firmwareMinor;
        ASSERT_FALSE(host.statuses.empty());
        EXPECT_EQ(host.statuses.back(), c.status) << c.firmwareMinor;
        EXPECT_EQ(std::count(host.boxes.begin(), host.boxes.end(), "Failed to update the logger's firmware."),
                  c.failureSaid ? 1 : 0);
        // The check is announced in both cases, so the failed result comes from the verification
        // and not from an update that ended earlier.
        EXPECT_NE(std::find(host.progressTexts.begin(), host.progressTexts.end(),
                            "Verifying the logger's firmware version."),
                  host.progressTexts.end());
        // The module's security is set either way, on the reconnected link.
        const auto& log = Logger().CommandLog();
        EXPECT_NE(std::find(log.begin(), log.end(), "CLI:bt -p 1"), log.end());
    }
}

TEST_F(Tools, WithoutFirmwareInTheProgramFolderTheTechnicianChoosesAFileWhereItLies)
{
    char pattern[] = "/tmp/kalvixcomms_elsewhere_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string elsewhere = pattern;
    const std::string image = Elf({{0, "c"}});
    std::ofstream(elsewhere + "/Korb3_V2.10.elf", std::ios::binary) << image;

    // No file chosen: the tool says so and reaches no logger.
    const size_t before = Received("LDET").size();
    // The host has no chosen file yet, which stands for a cancelled chooser.
    EXPECT_FALSE(kalvixcomms::UpdateLoggerFirmware(manager, host, ".", nullptr));
    ASSERT_EQ(host.fileChoices.size(), 1U);
    // The chooser opens in the program folder, the place already searched in vain.
    EXPECT_EQ(host.fileChoices[0].folder, folder);
    EXPECT_NE(host.fileChoices[0].filter.find("*.elf"), std::string::npos);
    EXPECT_EQ(host.boxes.back(), "No Elf file found.");
    // The number of LDET commands has not grown, so no logger was asked for its details.
    EXPECT_EQ(Received("LDET").size(), before);

    // A file chosen elsewhere is named with its version, size and folder
    // before anything is sent.
    host.chosenFile = elsewhere + "/Korb3_V2.10.elf";
    host.answer = kalvixcomms::kAnswerNo;
    EXPECT_FALSE(kalvixcomms::UpdateLoggerFirmware(manager, host, ".", nullptr));
    // The version in the question is taken from the file's name and written with two decimals, so
    // 2.10 does not shrink to 2.1.
    EXPECT_EQ(host.boxes.back(), "Program the logger with the firmware Korb3_V2.10.elf (version 2.10, " +
                                     std::to_string(image.size()) + " bytes) from " + elsewhere + "?");
    EXPECT_TRUE(Received("PROG").empty());
    std::filesystem::remove_all(elsewhere);
}

TEST_F(Tools, WithoutATableInTheProgramFolderTheTechnicianChoosesOneAndTheReportSaysWhatGoes)
{
    char pattern[] = "/tmp/kalvixcomms_tables_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string elsewhere = pattern;
    std::ofstream(elsewhere + "/CalTable017.bin", std::ios::binary) << ThermocoupleTable(17, 600);
    // The same valid bytes under another name: the file is turned away for its name alone, as that
    // is where the table's number comes from.
    std::ofstream(elsewhere + "/thermocouples.bin", std::ios::binary) << ThermocoupleTable(17, 600);
    SetDetails(23, 38);
    host.answer = kalvixcomms::kAnswerYes;

    struct SCase {
        std::string chosen;  // empty: the chooser cancelled
        int result;
        std::string said;
    };
    const SCase cases[] = {
        {"", 0, "\r\nNo thermocouple type table was chosen: nothing was sent.\r\n"},
        {elsewhere + "/thermocouples.bin", 0,
         "\r\nthermocouples.bin is not a thermocouple type table: a table's file is named CalTable and its number, "
         "such as CalTable023.bin. Nothing was sent.\r\n"},
        {elsewhere + "/CalTable017.bin", 1,
         "\r\nTable 17 from " + elsewhere + "/CalTable017.bin (600 bytes).\r\nSending table 17 to the Korb3, serial "
         "number 123456, in 2 blocks..."},
    };
    for (const SCase& c : cases) {
        // Cleared for each case, so that exactly one opening of the chooser can be asserted.
        host.fileChoices.clear();
        host.chosenFile = c.chosen;
        const size_t before = Received("CALI").size();
        EXPECT_EQ(kalvixcomms::WriteThermocoupleTable(manager, host, false), c.result) << c.chosen;
        ASSERT_EQ(host.fileChoices.size(), 1U);
        EXPECT_NE(host.fileChoices[0].title.find("no thermocouple type table"), std::string::npos);
        EXPECT_NE(host.output.find(c.said), std::string::npos) << host.output;
        // 600 bytes make a block of 512 and one of 88, and with the closing command that is three.
        // The two refused cases send none.
        EXPECT_EQ(Received("CALI").size() - before, c.result ? 3U : 0U) << c.chosen;
    }
    // The chosen table went in as table 17.
    EXPECT_TRUE(Logger().Service().CalibrationAreas()[17].substr(0, 600) == ThermocoupleTable(17, 600));
    std::filesystem::remove_all(elsewhere);
}

TEST_F(Tools, TheBluetoothSetUpSendsItsFourLinesAndLeavesTheCommandLine)
{
    EXPECT_TRUE(kalvixcomms::ConfigureBluetoothSecurity(manager, host));
    const std::vector<std::string> expected = {"CLI", "CLI:bt -p 1", "CLI:bt -c \"config DefaultSecurity = 4\"",
                                               "CLI:bt -c \"config DefaultAuth = 5\"", "CLI:bt -p 0", "CLI:bye"};
    std::vector<std::string> lines;
    for (const std::string& entry : Logger().CommandLog())
        if (entry.rfind("CLI", 0) == 0)
            lines.push_back(entry);
    // The whole list is compared, so the order counts: the module is powered up before it is
    // configured, powered off afterwards, and the command line is left last.
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(host.boxes.empty());

    // A module that refuses to power up is tried three times, each failure
    // said, and the command line is left every time.
    prepare = [](CSimulatedTransport& t) { t.Logger().SetCommandLineFailure("bt -p 1"); };
    // Reconnecting brings the refusal into effect and starts the command counts at zero.
    ASSERT_TRUE(ConnectLogger());
    EXPECT_FALSE(kalvixcomms::ConfigureBluetoothSecurity(manager, host));
    EXPECT_EQ(Count("CLI:bt -p 1"), 3);
    EXPECT_EQ(Count("CLI:bye"), 3);
    // While the module has no power its settings are not sent, so each of the three tries goes
    // straight from the failed power-up to the exit.
    EXPECT_EQ(Count("CLI:bt -c \"config DefaultSecurity = 4\""), 0);
    EXPECT_EQ(host.boxes, std::vector<std::string>(3, "Failed to configure the Bluetooth module."));
}

// A file that is no thermocouple type table for the number its name gives
// is refused before any logger is reached, saying what is wrong with it.
TEST_F(Tools, ATableFileThatIsNoTableIsRefusedSayingWhy)
{
    std::string emptyMarked = ThermocoupleTable(1, 600);
    // Four bytes of 0xFF at offset 16 are how a table's header marks it as empty.
    emptyMarked.replace(16, 4, std::string(4, '\xFF'));
    std::string longer = ThermocoupleTable(1, 600);
    // The length at offset 12 is stored low byte first: 0x58 and 0x03 make 0x0358, which is 856,
    // while the file has 600 bytes.
    longer[12] = static_cast<char>(0x58);  // the header says 856 bytes
    longer[13] = static_cast<char>(0x03);
    const struct {
        std::string bytes;
        std::string fault;
    } cases[] = {
        {loggersim::PatternBytes(1024), "its header is for table "},
        {"CalTable1", "it holds 9 bytes, fewer than a table's 20-byte header"},
        {std::string(70000, '\0'), "it holds 70000 bytes, more than a table can (65536)"},
        {ThermocoupleTable(23, 600), "its header is for table 23, and its name for table 1"},
        {emptyMarked, "its header marks the table empty"},
        {longer, "its header gives a length of 856 bytes, and the file holds 600"},
    };
    SetDetails(16, 40);
    host.answer = kalvixcomms::kAnswerYes;
    for (const auto& c : cases) {
        // The name stays the same for each case, so the table number expected is 1 throughout and
        // just the contents are at fault.
        WriteFile("CalTable1.bin", c.bytes);
        host.boxes.clear();
        const size_t details = Received("LDET").size();
        EXPECT_EQ(kalvixcomms::WriteThermocoupleTable(manager, host, false), 0) << c.fault;
        ASSERT_EQ(host.boxes.size(), 1U) << c.fault;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the given text.
        EXPECT_EQ(host.boxes[0].rfind("CalTable1.bin is not a thermocouple type table the logger can take: " + c.fault, 0),
                  0U)
            << host.boxes[0];
        EXPECT_NE(host.boxes[0].find("Nothing was written to the logger."), std::string::npos);
        EXPECT_NE(host.output.find(host.boxes[0]), std::string::npos) << "the report says it too";
        // An unchanged number of LDET commands shows that the file is judged before the connection
        // is made.
        EXPECT_EQ(Received("LDET").size(), details) << "no logger was reached";
    }
    EXPECT_TRUE(Received("CALI").empty());
    // The manager's own upload refuses it as well.
    int error = 0;
    // The check also sits in the upload itself, so a caller that does not go through the tool
    // cannot send such a file either.
    EXPECT_FALSE(manager.UploadCalibrationTableFile(folder + "/CalTable1.bin", 1, nullptr, &error));
    EXPECT_TRUE(Received("CALI").empty());
}

// A table is written only once the technician agreed, told which table
// goes to which logger; the unattended start does not ask.
TEST_F(Tools, TheTableIsWrittenOnlyAfterTheTechnicianAgreed)
{
    WriteFile("CalTable017.bin", ThermocoupleTable(17, 600));
    SetDetails(16, 40);
    // Declining must leave the logger untouched and return 0, with a report that tells it apart
    // from a failed write.
    host.answer = kalvixcomms::kAnswerNo;
    EXPECT_EQ(kalvixcomms::WriteThermocoupleTable(manager, host, false), 0);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0], "Write table 17 from " + folder + "/CalTable017.bin (600 bytes) to the Zel18, serial "
                             "number 123456?\r\nIt replaces the thermocouple type table the logger holds.");
    EXPECT_TRUE(Received("CALI").empty());
    EXPECT_NE(host.output.find("The table was not written: the logger keeps its own."), std::string::npos);
    EXPECT_EQ(host.output.find("Failed to write"), std::string::npos) << "declined, not failed";

    host.answer = kalvixcomms::kAnswerYes;
    EXPECT_EQ(kalvixcomms::WriteThermocoupleTable(manager, host, false), 1);
    // 600 bytes: two blocks and the closing command.
    EXPECT_EQ(Received("CALI").size(), 3U);

    host.boxes.clear();
    host.answer = kalvixcomms::kAnswerNo;
    // The last argument switches the question off. The host would still answer no, so a result of
    // 1 without any box proves that it was not asked.
    EXPECT_EQ(kalvixcomms::WriteThermocoupleTable(manager, host, false, false), 1);
    EXPECT_TRUE(host.boxes.empty());
}

// A file that is no firmware is refused before it is offered, saying why;
// firmware none of whose program lies in this logger's program memory (for
// another type of logger) is refused before anything is erased.
TEST_F(Tools, FirmwareThatIsNoneOrForAnotherLoggerIsRefusedBeforeAnythingIsWritten)
{
    std::string notArm = Elf({{0, "code"}});
    Put16(notArm, 18, 3);
    // The headers are valid but the segment has no bytes, so there would be nothing to program.
    std::string empty = Elf({{0, ""}});
    std::string cut = Elf({{0, std::string(100, 'C')}});
    // The loss of ten bytes leaves the headers whole and makes the segment end beyond the file.
    cut.resize(cut.size() - 10);
    const struct {
        std::string bytes;
        std::string fault;
    } cases[] = {
        {"not firmware at\n", "it holds 16 bytes, fewer than the header of a firmware file"},
        {std::string(64, 'x'), "it is not an ELF file"},
        {notArm, "it is not built for the logger's ARM processor"},
        {empty, "it holds no program to load"},
        {cut, "a part of its program lies outside the file (it is cut short or damaged)"},
    };
    host.answer = kalvixcomms::kAnswerYes;
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        WriteFile("junk.elf", c.bytes);
        host.boxes.clear();
        const size_t details = Received("LDET").size();
        EXPECT_FALSE(kalvixcomms::UpdateLoggerFirmware(manager, host, ".", nullptr)) << c.fault;
        // The refusal is the only box, so the question whether to program the logger was not
        // reached.
        EXPECT_EQ(host.boxes, std::vector<std::string>{"junk.elf cannot be programmed into the logger: " + c.fault +
                                                       ". Nothing was written to the logger."});
        EXPECT_EQ(Received("LDET").size(), details) << "no logger was reached";
    }
    EXPECT_TRUE(Received("PROG").empty());

    // Firmware of the older loggers (at 0xC8000000) for a Korb3, whose
    // program memory starts at 0: refused with the logger reached, before
    // the erase.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    // The name suits a Korb3 and the file is valid in itself. Just the load address shows that it
    // is for another type, and that can be judged only once the logger's type is known.
    WriteFile("Korb3_V2.05.elf", Elf({{0xC8000000U, "code"}}));
    prepare = [](CSimulatedTransport& t) {
        SDetailsText text;
        text.type = 23;
        t.Logger().SetAnswer("LDET", text.Text());
        t.Logger().Service().InfoLines()["MEM"] = "";
    };
    host.boxes.clear();
    messages.clear();
    EXPECT_FALSE(kalvixcomms::UpdateLoggerFirmware(manager, host, ".", nullptr));
    // The range named is 0x80000 bytes from the start address, or 1024 pages of 512. The file's
    // segment at 0xC8000000 lies wholly outside it.
    const std::string refusal = "Korb3_V2.05.elf cannot be programmed into the logger: none of its program lies in "
                                "this logger's program memory (0x00000000 to 0x0007FFFF): it is firmware for another "
                                "type of logger. Nothing was written to the logger.";
    // This refusal is looked for among the manager's messages, while those made before a
    // connection came through the host's boxes.
    EXPECT_NE(std::find(messages.begin(), messages.end(), refusal), messages.end());
    // The logger was reached this time, so this is what shows that the refusal came before the
    // erase.
    EXPECT_TRUE(Received("PROG").empty());
    EXPECT_FALSE(Logger().Service().Programmed());
}

}  // namespace firmware_test
