// The 21-series transfers against the in-process simulator: the memory dump
// with its sector scan, calibration blocks, EEPROM bytes, the file system,
// TI and configuration tables, firmware images and calibration uploads.
#include "kalvix/comms/tests/support/vek21_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace vek21_transfers_test {



std::string Pattern(size_t count, int seed)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) & 0xFF);
    return bytes;
}

struct ElfSegment {
    std::uint32_t type;
    std::uint32_t address;
    std::string bytes;
};

// A little ELF32 image: header, program header table at 52, then the
// segments' bytes.
std::string ElfImage(const std::vector<ElfSegment>& segments)
{
    std::string image = "\x7F" "ELF" + std::string(24, '\0');
    image += Vek21Le32(52);                       // program header table offset
    image += std::string(10, '\0');
    image += Vek21Le16(32);                       // entry size
    image += Vek21Le16(static_cast<std::uint16_t>(segments.size()));
    image += std::string(6, '\0');
    std::uint32_t offset = static_cast<std::uint32_t>(52 + 32 * segments.size());
    std::string data;
    for (const ElfSegment& segment : segments) {
        image += Vek21Le32(segment.type) + Vek21Le32(offset) + Vek21Le32(segment.address) + Vek21Le32(segment.address) +
                 Vek21Le32(static_cast<std::uint32_t>(segment.bytes.size())) + std::string(12, '\0');
        offset += static_cast<std::uint32_t>(segment.bytes.size());
        data += segment.bytes;
    }
    return image + data;
}

struct RecordedProgress : IVek21Progress {
    void Report(int code, double value, std::int64_t first, std::int64_t second) override
    {
        reports.push_back({code, value, first, second});
    }
    struct Entry {
        int code;
        double value;
        std::int64_t first;
        std::int64_t second;
    };
    std::vector<Entry> reports;
};

class Vek21Transfers : public Vek21Session
{
protected:
    int Program(const std::string& image, int type = 23, double version = 1.0, IVek21Progress* progress = nullptr)
    {
        return protocol->ProgramFirmware(reinterpret_cast<const unsigned char*>(image.data()), image.size(), progress,
                                         type, version);
    }
};

// ---- memory dump

TEST_F(Vek21Transfers, AType25DumpScansOnlyTheSectorsAfterTheFirst17)
{
    std::string memory = Pattern(36864, 3);
    Service().Memory() = memory;
    std::vector<unsigned char> dump;
    unsigned size = 36864;
    RecordedProgress progress;
    ASSERT_EQ(protocol->ReadVek21Memory(&dump, &size, 0, 25, &progress), 1);
    EXPECT_EQ(size, 36864u);
    EXPECT_EQ(std::string(dump.begin(), dump.end()), memory);
    const std::vector<std::string> reads = Sent("DUMP");
    ASSERT_EQ(reads.size(), 1u + 72u);
    EXPECT_EQ(reads[0], "0000880000008");  // sector 17, 8 bytes
    EXPECT_EQ(reads[1], "0000000000512");
    ASSERT_FALSE(progress.reports.empty());
    EXPECT_EQ(progress.reports.front().code, 3);
    EXPECT_EQ(progress.reports.front().first, 1);

    // An erased sector is filled without being read.
    std::memset(memory.data() + 17 * 2048, 0xFF, 2048);
    Service().Memory() = memory;
    const size_t before = Sent("DUMP").size();
    size = 36864;
    ASSERT_EQ(protocol->ReadVek21Memory(&dump, &size, 0, 25, nullptr), 1);
    EXPECT_EQ(std::string(dump.begin(), dump.end()), memory);
    EXPECT_EQ(Sent("DUMP").size(), before + 1 + 68);
}

TEST_F(Vek21Transfers, AScanThatFailsAtSector100LimitsTheDumpAndReadsSector99)
{
    // Sector 0 and 99 hold data, the rest is erased; nothing past sector 99.
    std::string memory(100 * 65536, '\xFF');
    memory.replace(0, 65536, Pattern(65536, 1));
    memory.replace(99 * 65536, 65536, std::string(65536, '\xFF'));
    memory[99 * 65536 + 70000 % 65536] = 5;
    Service().Memory() = memory;
    std::vector<unsigned char> dump;
    unsigned size = 0;
    ASSERT_EQ(protocol->ReadVek21Memory(&dump, &size, 0, 16, nullptr), 1);
    EXPECT_EQ(size, 6553600u);
    ASSERT_EQ(dump.size(), 6553600u);
    EXPECT_TRUE(std::string(dump.begin(), dump.end()) == memory);
    // 100 probes and the refused one, then sectors 0 and 99 in 512-byte reads.
    EXPECT_EQ(Sent("DUMP").size(), 101u + 128u + 128u);
}

TEST_F(Vek21Transfers, DumpRepliesAreCheckedBeforeTheirBytesAreCopied)
{
    std::vector<unsigned char> dump{1};
    unsigned size = 1024;
    // More bytes than the 512 asked for.
    Logger().SetAnswer("DUMP", "00000000" + std::string("00600") + std::string(600, 'x'));
    EXPECT_EQ(protocol->ReadVek21Memory(&dump, &size, 0, 23, nullptr), 0);
    EXPECT_TRUE(dump.empty());
    // Fewer bytes than the reply claims.
    Logger().SetAnswer("DUMP", "00000000" + std::string("00100") + std::string(50, 'x'));
    EXPECT_EQ(protocol->ReadVek21Memory(&dump, &size, 0, 23, nullptr), 0);
    // An answer for another address, or a count that is no number, is no
    // empty memory: the dump fails instead of ending early as a success.
    for (const std::string& answer : {"00001000" + std::string("00000"), "00000000" + std::string(";BIPW")}) {
        SCOPED_TRACE(answer);
        Logger().SetAnswer("DUMP", answer);
        EXPECT_EQ(protocol->ReadVek21Memory(&dump, &size, 0, 23, nullptr), 0);
    }
    // An empty memory is no failure.
    Logger().SetAnswer("DUMP", "00000000" + std::string("00000"));
    ASSERT_EQ(protocol->ReadVek21Memory(&dump, &size, 0, 23, nullptr), 1);
    EXPECT_TRUE(dump.empty());
    EXPECT_EQ(size, 0u);
}

TEST_F(Vek21Transfers, AMemoryThatStopsAnsweringMidwayFailsTheDump)
{
    Service().Memory() = Pattern(600, 0);
    std::vector<unsigned char> dump;
    unsigned size = 1024;
    EXPECT_EQ(protocol->ReadVek21Memory(&dump, &size, 0, 23, nullptr), 0);
    EXPECT_TRUE(dump.empty());
    EXPECT_EQ(Sent("DUMP"), (std::vector<std::string>{"0000000000512", "0000020000512", "0000025800424"}));
}

// ---- calibration blocks

TEST_F(Vek21Transfers, ACalibrationBlockToTheEndStopsAtErasedData)
{
    std::string block = Pattern(65512, 9) + std::string(24, '\xFF');
    Service().CalibrationAreas()[4] = block;
    std::vector<unsigned char> buffer(65536, 0xAA);
    int count = -1;
    ASSERT_EQ(protocol->ReadCalibrationBlock(buffer.data(), 0, 4, 65000, &count), 1);
    EXPECT_EQ(count, 512);
    EXPECT_EQ(Sent("CALI", 'R'), (std::vector<std::string>{"00465000512", "00465512024"}));
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 512), block.substr(65000, 512));
    EXPECT_EQ(buffer[512], 0);

    // A block the logger does not have reads as nothing, with success.
    ASSERT_EQ(protocol->ReadCalibrationBlock(buffer.data(), 100, 5, 0, &count), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(protocol->ReadCalibrationBlock(buffer.data(), 100, 1000, 0, &count), 0);
    EXPECT_EQ(protocol->ReadCalibrationBlock(nullptr, 100, 4, 0, &count), 0);
}

// ---- EEPROM bytes

TEST_F(Vek21Transfers, EepromAccessesRetryOnlyWhileTheLoggerIsBusy)
{
    unsigned char value = 0;
    Service().SetEepromBusy(8);
    const ULONGLONG start = clock.TickCount64();
    EXPECT_EQ(protocol->ReadRax21EEPROMSingleByte(0x10, &value, 255), 0);
    EXPECT_EQ(value, 255);
    EXPECT_EQ(Sent("RAEE").size(), 8u);
    EXPECT_GE(clock.TickCount64() - start, 800u);

    Service().SetEepromBusy(2);
    ASSERT_EQ(protocol->ReadRax21EEPROMSingleByte(0x10, &value, 255), 1);
    EXPECT_EQ(value, 0x10 ^ 0x5A);

    // A receiver's bank travels with bit 7 set.
    ASSERT_EQ(protocol->WriteRax21EEPROMSingleByte(0x5B, 0x7D, 3), 1);
    EXPECT_EQ(Sent("RXEE", 'W').back(), std::string("\x83\x5B\x7D"));
    ASSERT_EQ(protocol->ReadRax21EEPROMByteVerified(0x5B, &value, 3, 10), 1);
    EXPECT_EQ(value, 0x7D);

    // A write echoed with another value fails at once.
    Logger().SetAnswer("RAEE", "\x10\x99");
    const size_t before = Sent("RAEE").size();
    EXPECT_EQ(protocol->WriteRax21EEPROMSingleByte(0x10, 0x42, 255), 0);
    EXPECT_EQ(Sent("RAEE").size(), before + 1);
}

TEST_F(Vek21Transfers, EepromBlocksStayInsideThe256Addresses)
{
    const unsigned char bytes[4] = {1, 2, 3, 4};
    ASSERT_EQ(protocol->WriteRax21EEPROMBlock(250, bytes, 4, 255, 0), 1);
    unsigned char read[4] = {};
    ASSERT_EQ(protocol->ReadRax21EEPROMBlock(250, read, 4, 255, 0), 1);
    EXPECT_EQ(std::memcmp(read, bytes, 4), 0);
    const size_t before = Logger().Commands().size();
    EXPECT_EQ(protocol->ReadRax21EEPROMBlock(254, read, 4, 255, 0), 0);
    EXPECT_EQ(protocol->WriteRax21EEPROMBlock(254, bytes, 4, 255, 0), 0);
    EXPECT_EQ(Logger().Commands().size(), before);
}

TEST_F(Vek21Transfers, TheWholeEepromIsReadAsSixteenBitEntriesWithUnreadableBytesMarked)
{
    ASSERT_EQ(protocol->WriteRax21EEPROMSingleByte(7, 0x42, 255), 1);
    // Address 0 stays busy through both verified tries: 2 x 2 reads of 8 attempts.
    Service().SetEepromBusy(32);
    std::vector<unsigned short> table;
    const ULONGLONG start = clock.TickCount64();
    ASSERT_EQ(protocol->ReadRax21SecureBlock(&table, nullptr, 10), 256);
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(table[0], 0x7FFF);
    EXPECT_EQ(table[1], 1 ^ 0x5A);
    EXPECT_EQ(table[7], 0x42);
    EXPECT_EQ(table[255], 255 ^ 0x5A);
    // The delay after every address and three delays before the second try.
    EXPECT_GE(clock.TickCount64() - start, 256u * 10 + 3 * 10);

    // A receiver's EEPROM is read through its bank.
    CRadioReceiver receiver;
    receiver.m_byIndex = 2;
    const size_t before = Sent("RXEE", 'R').size();
    ASSERT_EQ(protocol->ReadRax21SecureBlock(&table, &receiver, 0), 256);
    const std::vector<std::string> reads = Sent("RXEE", 'R');
    ASSERT_EQ(reads.size() - before, 2u * 256);
    EXPECT_EQ(reads.back(), std::string("\x82\xFF"));
    EXPECT_EQ(protocol->ReadRax21SecureBlock(nullptr, nullptr, 0), 0);
}

// ---- radio settings and clock

TEST_F(Vek21Transfers, ReceiversAreConfiguredOneByOneAndTheClockIsSentYearFirst)
{
    std::vector<CRadioReceiver> receivers(2);
    receivers[0].m_byIndex = 1;
    receivers[1].m_byIndex = 2;
    Logger().SetAnswer("RXCF", "1234");
    ASSERT_EQ(protocol->SetReceiverConfiguration(12, 7, 0, &receivers), 1);
    EXPECT_EQ(Sent("RXCF"), (std::vector<std::string>{"\x01\x0C\x07", "\x02\x0C\x07"}));
    EXPECT_EQ(receivers[1].GetBand(), 12);
    EXPECT_EQ(protocol->SetReceiverConfiguration(40, 7, 1, nullptr), 0);
    EXPECT_EQ(Sent("RXCF").size(), 2u);

    Logger().SetAnswer("RACH", "3xx");
    EXPECT_EQ(protocol->SetRax21Channel(13, 9), 1);
    EXPECT_EQ(Sent("RACH").back(), std::string("\x03\x09"));
    EXPECT_EQ(protocol->SetRax21Interval(5, 2), 1);
    EXPECT_EQ(Sent("RAIL").back(), "052");

    std::tm when{};
    when.tm_year = 2021 - 1900;
    when.tm_mon = 5;
    when.tm_mday = 29;
    when.tm_hour = 14;
    when.tm_min = 5;
    when.tm_sec = 9;
    when.tm_isdst = -1;
    EXPECT_EQ(CVek21Protocol::FormatClockPayload(std::mktime(&when)), "20210629140509");
    ASSERT_EQ(protocol->WriteRealTimeClock(), 1);
    EXPECT_EQ(Sent("CLOC", 'W').back().size(), 14u);
}

// ---- file system

TEST_F(Vek21Transfers, AFileIsWrittenAfterCreateAndReadBackInChunks)
{
    const std::string file = Pattern(1024, 5);
    ASSERT_EQ(protocol->WriteFile("/runs/a.bin", reinterpret_cast<const unsigned char*>(file.data()), 513), 1);
    const std::string path = std::string("/runs/a.bin") + '\0';
    EXPECT_EQ(Sent("FILE"), (std::vector<std::string>{"C00" + path, "O08" + path, "C00" + path, "O02" + path,
                                                      "00000000512" + file.substr(0, 512),
                                                      "00000512001" + file.substr(512, 1), "C00" + path}));
    EXPECT_EQ(Service().Files()["/runs/a.bin"], file.substr(0, 513));

    Service().Files()["/runs/b.bin"] = file;
    std::vector<unsigned char> data;
    ASSERT_EQ(protocol->ReadFile("/runs/b.bin", &data), 1);
    ASSERT_EQ(data.size(), 1025u);
    EXPECT_EQ(std::string(data.begin(), data.end() - 1), file);
    EXPECT_EQ(data.back(), 0);
    EXPECT_EQ(Sent("FILE", 'R'), (std::vector<std::string>{"00000000512", "00000512512"}));

    Service().Files()["/empty"] = "";
    ASSERT_EQ(protocol->ReadFile("/empty", &data), 1);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(protocol->ReadFile("/missing", &data), 0);
}

TEST_F(Vek21Transfers, AFileWhoseReadsBreakOffIsNotHandedOnAsRead)
{
    // The logger names a 1024-byte file but delivers only its first bytes:
    // a copy with the rest left as zeros must not pass for the file.
    const struct {
        long deliverable;
        int result;
    } cases[] = {{0, 0}, {512, 0}, {700, 0}, {1023, 0}, {1024, 1}};
    const std::string file = Pattern(1024, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deliverable);
        Service().Files()["/runs/c.bin"] = file;
        Service().BrokenReads()["/runs/c.bin"] = c.deliverable;
        std::vector<unsigned char> data{7};
        EXPECT_EQ(protocol->ReadFile("/runs/c.bin", &data), c.result);
        if (c.result)
            EXPECT_EQ(std::string(data.begin(), data.end() - 1), file);
        else
            EXPECT_TRUE(data.empty());
        EXPECT_EQ(Sent("FILE").back(), "C00/runs/c.bin" + std::string(1, '\0')) << "the file is closed again";
    }
    // A file the logger names but will not open is not read either.
    Service().BrokenReads()["/runs/c.bin"] = -1;
    std::vector<unsigned char> data{7};
    EXPECT_EQ(protocol->ReadFile("/runs/c.bin", &data), 0);
    EXPECT_TRUE(data.empty());
}

TEST_F(Vek21Transfers, AFileSizeTheReplyDoesNotHoldOrThatIsTooLargeIsNotRead)
{
    std::vector<unsigned char> data{7};
    Logger().SetAnswer("FILE", std::string(30, ' '));  // ends before byte 32
    ASSERT_EQ(protocol->ReadFile("/x", &data), 1);
    EXPECT_TRUE(data.empty());
    Logger().SetAnswer("FILE", std::string(28, ' ') + Vek21Le32(32u * 1024 * 1024 + 1));
    EXPECT_EQ(protocol->ReadFile("/x", &data), 0);
    EXPECT_TRUE(Sent("FILE", 'R').empty());
}

TEST_F(Vek21Transfers, DirectoriesAreMadeListedAndRemoved)
{
    ASSERT_EQ(protocol->CreateDirectory("/runs"), 1);
    Service().Files()["/runs/one"] = "1";
    Service().Files()["/top"] = "t";
    std::vector<std::string> entries;
    ASSERT_EQ(protocol->ReadDirectory("/", &entries), 1);
    EXPECT_EQ(entries, (std::vector<std::string>{"/runs", "top"})) << "a folder after a slash";
    ASSERT_EQ(protocol->ReadDirectory("/runs", &entries), 1);
    EXPECT_EQ(entries, std::vector<std::string>{"one"});
    ASSERT_EQ(protocol->DeleteFile("/runs/one"), 1);
    ASSERT_EQ(protocol->RemoveDirectory("/runs"), 1);
    EXPECT_EQ(protocol->RemoveDirectory("/runs"), 0);
    EXPECT_EQ(protocol->ReadDirectory("/runs", &entries), 0);
    EXPECT_TRUE(entries.empty());

    Logger().SetAnswer("DIRE", "a\nb\nc");
    ASSERT_EQ(protocol->ReadDirectory("/", &entries), 1);
    EXPECT_EQ(entries, (std::vector<std::string>{"a", "b"}));
}

// ---- tables and records

TEST_F(Vek21Transfers, ATITableGoesOutInChunksAtItsAreaAndReadsBack)
{
    std::string table = std::string(12, 'h') + Vek21Le32(1200) + Vek21Le32(0) + Pattern(1180, 2);
    ASSERT_EQ(protocol->SetVek21TITable(1, reinterpret_cast<const unsigned char*>(table.data()), 1200, 2), 1);
    EXPECT_EQ(Sent("TRIF", 'A'), std::vector<std::string>{"0201"});
    std::vector<std::string> fields;
    for (const std::string& data : Sent("TRIF", 'W'))
        fields.push_back(data.substr(0, 13));
    EXPECT_EQ(fields, (std::vector<std::string>{"0002000000512", "0002020000512", "0002040000176"}));
    std::vector<unsigned char> read(1200);
    ASSERT_EQ(protocol->GetVek21TITable(1, read.data(), 1200, 2), 1);
    EXPECT_EQ(std::string(read.begin(), read.end()), table);

    // Area 0 takes no table whose second word is above 1.
    std::string refused = Vek21Le32(0) + Vek21Le32(2) + std::string(100, '\0');
    const size_t before = Logger().Commands().size();
    EXPECT_EQ(protocol->SetVek21TITable(1, reinterpret_cast<const unsigned char*>(refused.data()), 108, 0), 0);
    EXPECT_EQ(Logger().Commands().size(), before);

    Logger().SetRefusal("TRIF", 2);
    EXPECT_EQ(protocol->SetVek21TITable(1, reinterpret_cast<const unsigned char*>(table.data()), 1200, 2), 0);
    EXPECT_EQ(Sent("TRIF", 'W').size(), 3u);
}

TEST_F(Vek21Transfers, ConfigurationDetailsModeAndTIQueryTravelInTheirLayouts)
{
    std::string config = Vek21Le32(5) + Vek21Le32(3) + Pattern(236, 4);
    EXPECT_EQ(protocol->SetVek21ConfigTable(reinterpret_cast<const unsigned char*>(config.data())), 0);
    EXPECT_TRUE(Sent("CONF").empty());
    config.replace(4, 4, Vek21Le32(2));
    ASSERT_EQ(protocol->SetVek21ConfigTable(reinterpret_cast<const unsigned char*>(config.data())), 1);
    unsigned char read[244] = {};
    ASSERT_EQ(protocol->GetVek21ConfigTable(read), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read), 244), config);

    SVek21LoggerDetails details;
    details.m_loggerType = 16;
    details.m_serialNumber = 123456;
    details.m_capabilities = 0x1ABC;
    details.m_moduleCount = 2;
    details.m_minimumSamplePeriod = 5;
    details.m_modules[0] = {7, 8};
    details.m_modules[1] = {12, 4};
    details.m_peripheral = 0x2F;
    details.m_maximumWorkingTemperature = 3000;
    ASSERT_EQ(protocol->SetLoggerDetails(details), 1);
    EXPECT_EQ(Service().LastDetailsWritten(), "00016" "123456" "1ABC" "2" "005" "007012000000" "08040000" "2F" "03000");

    const unsigned char mode[3] = {'M', 'E', '1'};
    ASSERT_EQ(protocol->SetLoggerMode(mode), 1);
    EXPECT_EQ(Service().Mode(), "ME1");
    EXPECT_EQ(protocol->SetLoggerMode(nullptr), 0);

    unsigned char ti[212];
    ASSERT_EQ(protocol->QueryTI(1, ti), 1);
    EXPECT_EQ(Sent("TRIF", 'A').back(), "0101");
    EXPECT_EQ(ti[0], 'B');
    EXPECT_EQ(ti[211], 'A' + (211 + 1) % 26);
}

// ---- firmware

TEST_F(Vek21Transfers, A1000ByteSegmentFillsBlocks0And1WithTheRestErased)
{
    const std::string segment = Pattern(1000, 11);
    RecordedProgress progress;
    ASSERT_EQ(Program(ElfImage({{1, 0, segment}, {4, 0x1000, Pattern(512, 1)}}), 23, 1.0, &progress), 1);
    const auto& blocks = Service().ProgramBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks.at(0), segment.substr(0, 512));
    EXPECT_EQ(blocks.at(1), segment.substr(512) + std::string(24, '\xFF'));
    EXPECT_TRUE(Service().Programmed());
    EXPECT_EQ(Log(), (std::vector<std::string>{"CLOC:W", "INFO:R", "PROG:A", "PROG:W", "PROG:W", "PROG:A"}));
    EXPECT_EQ(Sent("INFO").front(), std::string("MEM\0\0", 5));
    ASSERT_EQ(progress.reports.size(), 3u);
    EXPECT_EQ(progress.reports[0].code, 6);
    EXPECT_EQ(progress.reports[0].value, 2.0);
    EXPECT_EQ(progress.reports[2].value, 2.0);
}

TEST_F(Vek21Transfers, SegmentsBelowTheProgramAddressAreSkippedAndOnesPastItsEndCut)
{
    Service().InfoLines()["MEM"] = "MEM Prog: 2000000 at 0x8000, RAM: 65536 at 0x20000000\n";
    const std::string image = ElfImage({{1, 0x100, Pattern(64, 1)},
                                        {1, 0x8000 + 0x80000 - 100, Pattern(1000, 2)},
                                        {1, 0x8000 + 600, Pattern(10, 3)}});
    ASSERT_EQ(Program(image), 1);
    const auto& blocks = Service().ProgramBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks.at(1).substr(88, 10), Pattern(10, 3));
    EXPECT_EQ(blocks.at(1023), std::string(412, '\xFF') + Pattern(100, 2));
}

TEST_F(Vek21Transfers, ImagesWhoseTablesOrSegmentsLeaveTheFileAreRefusedBeforeAnythingIsSent)
{
    std::string badTable = ElfImage({{1, 0, Pattern(100, 1)}});
    badTable.replace(28, 4, Vek21Le32(static_cast<std::uint32_t>(badTable.size()) - 10));
    std::string badSegment = ElfImage({{1, 0, Pattern(100, 1)}});
    badSegment.resize(badSegment.size() - 1);
    std::string hugeCount = ElfImage({{1, 0, Pattern(100, 1)}});
    hugeCount.replace(44, 2, Vek21Le16(0xFFFF));
    for (const std::string& image : {badTable, badSegment, hugeCount, std::string(40, '\0')}) {
        EXPECT_EQ(Program(image), 0);
    }
    EXPECT_TRUE(Logger().Commands().empty());
}

// A caller that asks to stop between blocks: the blocks sent so far stay
// sent, the rest and the program command are not.
TEST_F(Vek21Transfers, AStopAskedBetweenBlocksEndsTheUploadWithoutTheProgramCommand)
{
    struct SStopAfterTwo : RecordedProgress {
        bool IsStopRequested() const override
        {
            return std::count_if(reports.begin(), reports.end(), [](const Entry& e) { return e.code == 3; }) >= 2;
        }
    } progress;
    EXPECT_EQ(Program(ElfImage({{1, 0, Pattern(2000, 1)}}), 23, 1.0, &progress), 0);
    EXPECT_EQ(Sent("PROG", 'W').size(), 2u);
    EXPECT_FALSE(Service().Programmed());
    EXPECT_EQ(Sent("PROG", 'A'), std::vector<std::string>{"E"});
}

TEST_F(Vek21Transfers, ABlockRefusedThreeTimesStopsTheUploadWithoutTheProgramCommand)
{
    Service().SetProgramBlockFailures(3);
    EXPECT_EQ(Program(ElfImage({{1, 0, Pattern(1000, 1)}})), 0);
    EXPECT_EQ(Sent("PROG", 'W').size(), 3u);
    EXPECT_FALSE(Service().Programmed());
    EXPECT_EQ(Sent("PROG", 'A'), std::vector<std::string>{"E"});

    Logger().SetRefusal("CLOC", 1);
    const size_t before = Logger().Commands().size();
    EXPECT_EQ(Program(ElfImage({{1, 0, Pattern(10, 1)}})), 0);
    EXPECT_EQ(Logger().Commands().size(), before + 1);
}

TEST_F(Vek21Transfers, TheInformationQueryCapsSizesAndReadsAddressesInHex)
{
    Service().InfoLines()["MEM"] = "MEM Prog: 2000000 at 0x8000, RAM: 65536 at 0x20000000\nMEM Prog: 1 at 0x1\n";
    SINFOCmdValues values;
    ASSERT_EQ(protocol->QueryInfo("MEM", &values), 1);
    EXPECT_EQ(values.m_programMemorySize, 0x100000);
    EXPECT_EQ(values.m_programAddress, 0x8000);
    EXPECT_EQ(values.m_ramSize, 65536);
    EXPECT_EQ(values.m_ramAddress, 0x20000000);
    ASSERT_EQ(protocol->QueryInfo("FLASH", &values), 1);
    EXPECT_EQ(values.m_flashSize, 8388608);
    EXPECT_EQ(values.m_flashAddress, 0x60000000);
    ASSERT_EQ(protocol->QueryInfo("BT", &values), 1);
    EXPECT_EQ(values.m_bluetoothModule, "BT Mod: RN42 v6.15");
    EXPECT_EQ(protocol->QueryInfo("CPU", &values), 0);
    Service().InfoLines()["MEM"] = "nothing here\nRAM: 1 at 0x2\n";
    EXPECT_EQ(protocol->QueryInfo("MEM", &values), 0);
}

// ---- calibration upload

TEST_F(Vek21Transfers, CalibrationGoesOutIn512ByteChunksAndEndsWithTheMarker)
{
    struct Case {
        unsigned size;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {512, {"00300000512", "00399999000"}},
        {513, {"00300000512", "00300512001", "00399999000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string data = Pattern(c.size, 6);
        const size_t before = Sent("CALI", 'W').size();
        RecordedProgress progress;
        ASSERT_EQ(protocol->WriteCalibration(reinterpret_cast<const unsigned char*>(data.data()), c.size, 3, &progress),
                  1);
        std::vector<std::string> fields;
        const std::vector<std::string> sent = Sent("CALI", 'W');
        for (size_t i = before; i < sent.size(); ++i)
            fields.push_back(sent[i].substr(0, 11));
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(Service().CalibrationAreas()[3], data);
        EXPECT_EQ(Service().EndedCalibrationTables().count(3), 1u);
        ASSERT_EQ(progress.reports.size(), c.fields.size());
        EXPECT_EQ(progress.reports[0].code, 6);
    }

    const std::string data = Pattern(10, 1);
    ASSERT_EQ(protocol->UploadCalibration(reinterpret_cast<const unsigned char*>(data.data()), 10, 9, 100, 0), 1);
    EXPECT_EQ(Sent("CALI", 'W').back().substr(0, 11), "00900100010");
    EXPECT_EQ(Service().EndedCalibrationTables().count(9), 0u);

    Logger().SetRefusal("CLOC", 1);
    const size_t before = Sent("CALI").size();
    EXPECT_EQ(protocol->WriteCalibration(reinterpret_cast<const unsigned char*>(data.data()), 10, 3, nullptr), 0);
    EXPECT_EQ(Sent("CALI").size(), before);
}

}  // namespace vek21_transfers_test
