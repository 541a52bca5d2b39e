// The firmware update and the calibration-table transfer: ELF images sent
// as 512-byte pages, table files in 512-byte blocks, with progress reports
// and a cancel flag read between blocks.
#include "kalvixcomms/comms_manager.h"

#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/vek21/vek21_packet.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvixcomms/wire_fields.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kalvixcomms {

namespace {

// Checks firmware images and calibration tables before sending them to the logger, then follows
// each transfer to its end. A firmware image passes a structural ELF check and a placement check
// against the logger's program memory, and then goes out through a protocol object that borrows
// the manager's transport. After that the link is closed, the logger is given time to program
// itself, and the link is opened again; one logger type also has its reported versions compared
// with the file name. Tables are matched against their own header and sent block by block over the
// manager's own exchange. Both transfers stop on m_cancel, and m_firmwareFault carries a placement
// refusal from the programming step to the caller that shows it.
constexpr int kElfHeaderSize = 52;
constexpr int kProgramHeaderSize = 32;
constexpr int kLoadSegment = 1;
// Goes in the offset field of the closing block. It fits five digits and lies above the offsets of
// a table within kCalibrationRecordLimit, so it cannot be mistaken for a data block.
constexpr int kTableEnd = 99999;
constexpr int kCalibrationHeaderSize = 20;
constexpr size_t kCalibrationRecordLimit = 65536;
// The first attempt has no pause before it, so eleven attempts mean at most ten pauses.
constexpr int kReconnectAttempts = 11;
constexpr int kVersionChecks = 8;

// Fails only when the file cannot be opened. An empty file gives true and no bytes, and the size
// tests in ElfImageFault and CalibrationTableFault then refuse it.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// A table file's number: "CalTable", up to three digits, then ".bin". The
// plain "CalTable.bin" is table 0.
bool TableNumberOf(const std::string& name, int* number)
{
    const std::string prefix = "CalTable";
    const std::string suffix = ".bin";
    // The length test must come first: with a name shorter than the 12 characters of prefix and
    // suffix, the subtraction in the suffix compare could wrap. The match is case-sensitive.
    if (name.size() < prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Three digits is also the width of the table field in a CALI block. Leading zeros are
    // accepted, so "CalTable012.bin" is table 12.
    if (digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    *number = std::atoi(digits.c_str());
    return true;
}

// The protocol's progress reports handed on to a tool's callback, and the
// manager's cancel flag asked before each page.
class CProgressRelay : public IVek21Progress
{
public:
    CProgressRelay(const ProgressCallback& progress, const int& cancel) : m_progress(progress), m_cancel(cancel) {}
    void Report(int code, double value, std::int64_t, std::int64_t) override
    {
        if (!m_progress)
            return;
        // Code 6 opens a stage: it restarts the clock and passes the value as the total in the
        // last field. Other codes pass the value as the progress so far in the first field.
        // SendCalibrationTable reports in the same shape, so a callback can treat both transfers
        // alike.
        if (code == 6) {
            m_start = GetTickCount64();
            m_progress(6, SProgressInfo{0, &m_start, 1, 0, static_cast<int>(value)});
        } else {
            m_progress(code, SProgressInfo{static_cast<int>(value), &m_start, 0, 0, 0});
        }
    }
    bool IsStopRequested() const override { return m_cancel != 0; }

private:
    // Held by reference: the callback and the flag must outlive the relay, and a cancel set during
    // the transfer is seen at the next query. Reports also point at m_start, so a callback must
    // not keep that pointer after the relay is gone.
    const ProgressCallback& m_progress;
    const int& m_cancel;
    unsigned long long m_start = 0;
};

}  // namespace

// The text promises that nothing was written, so use it only for faults found before the first
// page is sent.
std::string CCommsManager::FirmwareRefusal(const std::string& path, const std::string& fault)
{
    return std::filesystem::path(path).filename().string() + " cannot be programmed into the logger: " + fault +
           ". Nothing was written to the logger.";
}

// Reads the number after the first "_v" in the lower-cased name, or gives 0.0 if there is none.
// For "logger_V7.05.elf" atof sees "7.05.elf", stops at the second dot and returns 7.05.
double CCommsManager::VersionFromFileName(const CString& name)
{
    // Only the file's own name counts: a folder such as "/home/tech/my_vault"
    // must not lend it a version.
    std::string lower = name.GetString();
    const size_t slash = lower.find_last_of('/');
    if (slash != std::string::npos)
        lower.erase(0, slash + 1);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const size_t at = lower.find("_v");
    return lower.empty() || at == std::string::npos ? 0.0 : std::atof(lower.c_str() + at + 2);
}

// Rounds by printing without decimals and parsing the text back. UpdateFirmware needs it because
// (7.05 - 7) * 100 comes out just under 5, and a plain cast to int would make that 4.
double CCommsManager::RoundToWhole(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", 0, value);
    return std::atof(text);
}

// Returns the first fault found, or an empty text for an acceptable image. The size test comes
// first because the reads that follow use fixed offsets within the 52-byte header.
std::string CCommsManager::ElfImageFault(const std::uint8_t* image, size_t size)
{
    char text[160];
    if (image == nullptr || size < kElfHeaderSize) {
        std::snprintf(text, sizeof text, "it holds %zu bytes, fewer than the header of a firmware file", size);
        return text;
    }
    if (image[0] != 0x7F || image[1] != 'E' || image[2] != 'L' || image[3] != 'F')
        return "it is not an ELF file";
    if (image[4] != 1 || image[5] != 1)
        return "it is not a 32-bit little-endian ELF file";
    if (ReadLe16(image + 16) != 2)
        return "it is not an executable";
    if (ReadLe16(image + 18) != 40)
        return "it is not built for the logger's ARM processor";
    // Held in 64 bits so that sums of 32-bit file values cannot wrap and slip past the bounds
    // checks below.
    const std::uint64_t headers = ReadLe32(image + 28);
    const std::uint64_t entrySize = ReadLe16(image + 42);
    const std::uint64_t count = ReadLe16(image + 44);
    if (headers == 0 || count == 0)
        return "it has no program headers";
    // Entries may be larger than 32 bytes, since the loop steps by entrySize, but not smaller, or
    // the field reads could run past the last one. With headers at 52 and two entries of 32 bytes,
    // the file must hold at least 116 bytes.
    if (entrySize < kProgramHeaderSize || headers + entrySize * count > size)
        return "its program headers lie outside the file (it is cut short or damaged)";
    std::uint64_t loadable = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* header = image + headers + i * entrySize;
        if (ReadLe32(header) != kLoadSegment)
            continue;
        const std::uint64_t offset = ReadLe32(header + 4);
        const std::uint64_t fileSize = ReadLe32(header + 16);
        // An offset of 0xFFFFFF00 with a size of 0x200 adds up to 0x100000100 here and is refused;
        // in 32 bits it would wrap to 0x100 and could pass.
        if (offset + fileSize > size)
            return "a part of its program lies outside the file (it is cut short or damaged)";
        loadable += fileSize;
    }
    // Load segments with no bytes in the file, such as zero-filled data, add nothing, so an image
    // made up of those alone is refused.
    return loadable == 0 ? "it holds no program to load" : "";
}

bool CCommsManager::IsAcceptableElf(const std::uint8_t* image, size_t size)
{
    return ElfImageFault(image, size).empty();
}

// Repeats the structural check because the loop below reads the program headers without bounds
// tests of its own. One non-empty load segment starting inside the memory range is enough; the
// others may lie elsewhere.
std::string CCommsManager::FirmwarePlacementFault(const std::uint8_t* image, size_t size, std::uint32_t memoryStart)
{
    if (!IsAcceptableElf(image, size))
        return ElfImageFault(image, size);
    const std::uint64_t end = static_cast<std::uint64_t>(memoryStart) + kPageSize * kPageCount;
    const std::uint64_t headers = ReadLe32(image + 28);
    const std::uint64_t entrySize = ReadLe16(image + 42);
    for (std::uint64_t i = 0, count = ReadLe16(image + 44); i < count; ++i) {
        const std::uint8_t* header = image + headers + i * entrySize;
        // Offset 12 is the segment's physical (load) address; the virtual address at offset 8
        // plays no part.
        const std::uint64_t address = ReadLe32(header + 12);
        if (ReadLe32(header) == kLoadSegment && ReadLe32(header + 16) > 0 && address >= memoryStart && address < end)
            return "";
    }
    char text[200];
    std::snprintf(text, sizeof text,
                  "none of its program lies in this logger's program memory (0x%08X to 0x%08llX): it is firmware "
                  "for another type of logger",
                  static_cast<unsigned>(memoryStart), static_cast<unsigned long long>(end - 1));
    return text;
}

std::uint32_t CCommsManager::ProgramMemoryStart(int loggerType, double firmwareVersion)
{
    // Where the logger says its program memory starts; a logger that cannot
    // say has it where its type (and, for some, its firmware) puts it.
    CVek21Protocol protocol(nullptr, 0);
    protocol.ReplaceTransport(m_transport.get());
    SINFOCmdValues information;
    const bool told = protocol.QueryInfo("MEM", &information) != 0;
    // m_transport still owns the link, so the borrowed pointer is dropped here, ahead of both
    // returns.
    protocol.SetTransport(nullptr, 0);
    if (told)
        return static_cast<std::uint32_t>(information.m_programAddress);
    const bool newer = loggerType == 16 || loggerType == 17 || loggerType == 20 || loggerType == 22;
    // The two tests joined by || form the whole condition. Types 23 to 26 start at 0 whatever
    // their firmware; types 16, 17, 20 and 22 do so from 6.0 on. Type 20 with 5.99 gets
    // 0xC8000000, and so does type 21 with any version.
    return (loggerType >= 23 && loggerType <= 26) || (newer && firmwareVersion >= 6.0) ? 0 : 0xC8000000U;
}

BOOL CCommsManager::ProgramFirmware(const std::uint8_t* image, size_t size, const ProgressCallback& progress,
                                    int loggerType, double firmwareVersion)
{
    // Cleared first so that, after a FALSE, a non-empty text means a placement refusal. An
    // unacceptable image, a missing link, a cancel or a failed transfer leaves it empty.
    m_firmwareFault.clear();
    if (image == nullptr || !IsAcceptableElf(image, size) || !IsConnected())
        return FALSE;
    // Nothing is erased for an image none of whose program the logger
    // would take: that is firmware for another type of logger.
    m_firmwareFault = FirmwarePlacementFault(image, size, ProgramMemoryStart(loggerType, firmwareVersion));
    if (!m_firmwareFault.empty())
        return FALSE;
    // Drops any cancel request made before this point; one set from here on stops the transfer.
    m_cancel = 0;
    // The 21-series protocol pages the image and sends it (each page tried
    // three times, the lowest address asked of the logger), over this
    // manager's open link, lent for the transfer and taken back after it.
    CProgressRelay relay(progress, m_cancel);
    CVek21Protocol protocol(nullptr, 0);
    protocol.ReplaceTransport(m_transport.get());
    const int programmed = protocol.ProgramFirmware(image, size, &relay, loggerType, firmwareVersion);
    protocol.SetTransport(nullptr, 0);
    // A cancel makes the result FALSE even when the protocol reports success.
    return programmed != 0 && !m_cancel ? TRUE : FALSE;
}

// Returns FALSE before touching the link when the path, connection or details are missing. The
// caller's cancel pointer governs the waits and the steps after programming, while the page
// transfer itself watches m_cancel.
BOOL CCommsManager::UpdateFirmware(const CString& elfPath, const std::function<void(const CString&)>& status,
                                   const SLoggerDetails* details, const ProgressCallback& progress, const int* cancel)
{
    const auto show = [&status](const char* text) {
        if (status)
            status(text);
    };
    const auto cancelled = [cancel]() { return cancel != nullptr && *cancel != 0; };
    if (std::strlen(elfPath.GetString()) == 0 || !IsConnected() || details == nullptr)
        return FALSE;
    // Read before programming because the link is closed afterwards; the version check at the end
    // takes its board value from this copy.
    std::uint8_t table[kConfigTableSize];
    if (!GetVek21ConfigTable(table))
        return FALSE;
    std::vector<std::uint8_t> image;
    BOOL programmed = FALSE;
    if (!ReadWholeFile(elfPath.GetString(), &image)) {
        ShowMessage("The specified Elf file could not be found.", 0x10);
    } else if (IsAcceptableElf(image.data(), image.size())) {
        programmed = ProgramFirmware(image.data(), image.size(), progress, details->type,
                                     details->firmwareMajor + details->firmwareMinor / 100.0);
        if (!m_firmwareFault.empty())
            ShowMessage(FirmwareRefusal(elfPath.GetString(), m_firmwareFault).c_str(), 0x10);
    } else {
        ShowMessage(FirmwareRefusal(elfPath.GetString(), ElfImageFault(image.data(), image.size())).c_str(), 0x10);
    }
    // Closed whether or not programming succeeded, so after a failure the caller is left
    // disconnected.
    Disconnect();
    if (!programmed)
        return FALSE;
    show("Waiting for the logger to self-program.");
    PumpMessages();
    Wait(details->type == 23 ? 20000 : 12000, cancel);
    // The image has already been sent, so a cancel during this wait returns TRUE with the link
    // still closed. A cancel seen later, after the reconnect, gives FALSE.
    if (cancelled())
        return programmed;
    show("Connecting to Logger...");
    BOOL connected = FALSE;
    for (int attempt = 0; attempt < kReconnectAttempts && !connected; ++attempt) {
        if (attempt > 0)
            Wait(m_connectPauseMs, cancel);
        connected = Connect("", TRUE);
    }
    // For types other than 23, a successful reconnect is all the confirmation asked for.
    BOOL result = programmed;
    if (connected && details->type == 23) {
        show("Verifying the logger's firmware version.");
        const double version = VersionFromFileName(elfPath);
        const int major = static_cast<int>(version);
        const int minor = static_cast<int>(RoundToWhole((version - major) * 100));
        const std::uint32_t boards = ReadLe32(table + 180);
        bool passed = false;
        // Up to eight checks with a wait before all but the first. A failed read of the details
        // uses up a check but does not end the loop.
        for (int check = 0; check < kVersionChecks && !passed && !cancelled(); ++check) {
            if (check > 0)
                Wait(10000, cancel);
            SLoggerDetails now;
            if (!GetLoggerDetails(&now))
                continue;
            const bool firmware = now.firmwareMajor == major && now.firmwareMinor == minor;
            const auto same = [&](int component) {
                return now.componentVersions[component][0] == major && now.componentVersions[component][1] == minor;
            };
            // Besides the main firmware, a board value of 10 needs component 1 to match and 20
            // needs components 1 and 2. Any other value never passes.
            passed = firmware && ((boards == 10 && same(1)) || (boards == 20 && same(1) && same(2)));
        }
        result = passed ? TRUE : FALSE;
    }
    if (!connected) {
        ShowMessage("Failed to connect to the logger after it has been programmed.", 0x10);
        result = FALSE;
    }
    if (cancelled())
        result = FALSE;
    show("");
    return result;
}

// -------------------------------------------------------- calibration tables

std::vector<std::pair<std::string, int>> CCommsManager::FindCalibrationTables(const std::string& folder)
{
    std::vector<std::pair<std::string, int>> tables;
    std::error_code error;
    // With the error_code overload, a folder that cannot be opened yields an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
        int number = 0;
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && TableNumberOf(name, &number))
            tables.emplace_back(entry.path().string(), number);
    }
    // Sorts by path text, not by number: "CalTable10.bin" comes before "CalTable2.bin".
    std::sort(tables.begin(), tables.end());
    return tables;
}

// An unreadable file returns FALSE without a message, while a refused one shows its fault. Neither
// case writes to error.
BOOL CCommsManager::UploadCalibrationTableFile(const std::string& path, int tableNumber,
                                               const ProgressCallback& progress, int* error)
{
    std::vector<std::uint8_t> data;
    if (!ReadWholeFile(path, &data))
        return FALSE;
    if (const std::string fault = CalibrationTableFault(data.data(), data.size(), tableNumber); !fault.empty()) {
        ShowMessage(CalibrationTableRefusal(path, fault).c_str(), 0x10);
        return FALSE;
    }
    return SendCalibrationTable(data.data(), static_cast<unsigned>(data.size()), tableNumber, progress, error);
}

std::string CCommsManager::CalibrationTableFault(const std::uint8_t* data, size_t size, int tableNumber)
{
    // A table is a record of the logger's calibration memory: a 20-byte
    // header (its table number, version, date, its length header included,
    // and -1 where the record is empty), then the table, 64 KB at most.
    char text[200];
    if (data == nullptr || size < kCalibrationHeaderSize) {
        std::snprintf(text, sizeof text, "it holds %zu bytes, fewer than a table's %d-byte header", size,
                      kCalibrationHeaderSize);
        return text;
    }
    if (size > kCalibrationRecordLimit) {
        std::snprintf(text, sizeof text, "it holds %zu bytes, more than a table can (%zu)", size,
                      kCalibrationRecordLimit);
        return text;
    }
    const std::int32_t tag = static_cast<std::int32_t>(ReadLe32(data));
    const std::uint32_t length = ReadLe32(data + 12);
    const std::int32_t empty = static_cast<std::int32_t>(ReadLe32(data + 16));
    // Tested before the empty mark, so a record filled with 0xFF bytes is reported as being for
    // table -1, not as empty.
    if (tag != tableNumber) {
        std::snprintf(text, sizeof text, "its header is for table %d, and its name for table %d", static_cast<int>(tag),
                      tableNumber);
        return text;
    }
    if (empty == -1)
        return "its header marks the table empty";
    // The length counts the header: 1000 bytes of table need a length of 1020 and a file of
    // exactly 1020 bytes. Both a cut-off file and one with extra bytes at the end are refused.
    if (length != size) {
        std::snprintf(text, sizeof text, "its header gives a length of %u bytes, and the file holds %zu",
                      static_cast<unsigned>(length), size);
        return text;
    }
    return "";
}

std::string CCommsManager::CalibrationTableRefusal(const std::string& path, const std::string& fault)
{
    return std::filesystem::path(path).filename().string() + " is not a thermocouple type table the logger can take: " +
           fault + ". Nothing was written to the logger.";
}

// Takes a bare name or a full path, and leaves number untouched when the name does not match.
bool CCommsManager::CalibrationTableNumber(const std::string& fileName, int* number)
{
    const size_t slash = fileName.find_last_of('/');
    return number != nullptr && TableNumberOf(slash == std::string::npos ? fileName : fileName.substr(slash + 1), number);
}

// Writes the logger's clock first and sends no block if that fails. A 1020-byte table goes out as
// 512 bytes at offset 0, 508 bytes at offset 512 and then a closing block.
BOOL CCommsManager::SendCalibrationTable(const std::uint8_t* data, unsigned size, int tableNumber,
                                         const ProgressCallback& progress, int* error)
{
    if (data == nullptr || size == 0 || !WriteRealTimeClock())
        return FALSE;
    // Progress reports carry a pointer to this local, so a callback must not keep it after the
    // call.
    const unsigned long long start = GetTickCount64();
    if (progress)
        progress(6, SProgressInfo{0, &start, 1, 0, static_cast<int>(size / kFileBlock)});
    m_doubleTimeoutOnce = 1;
    unsigned offset = 0;
    int blocks = 0;
    // The flag is not cleared here as it is in ProgramFirmware, so one already set ends the loop
    // before the first block.
    while (!m_cancel && offset < size) {
        const unsigned count = std::min<unsigned>(size - offset, kFileBlock);
        // Table number, offset and byte count come ahead of the data, in fields of 3, 5 and 3
        // digits.
        std::string block = DecimalField(tableNumber, 3) + DecimalField(offset, 5) + DecimalField(count, 3);
        block.append(reinterpret_cast<const char*>(data + offset), count);
        CVek21Response answer;
        int exchangeError = 0;
        // The next offset is sent only after an 'A' answer. An exchange error is reported as it
        // stands; otherwise the code is read from the first three digits of the answer, or is 0 if
        // the answer has no data.
        if (!Exchange("CALI", 'W', block, answer, TRUE, &exchangeError) || answer.GetStatus() != 'A') {
            if (error != nullptr)
                *error = exchangeError != 0 || answer.GetData() == nullptr
                             ? exchangeError
                             : static_cast<int>(Vek21ParseDecimal(answer.GetData(), 3));
            return FALSE;
        }
        offset += count;
        if (progress)
            progress(3, SProgressInfo{++blocks, &start, 0, 0, 0});
    }
    // Leaves before the closing block, so the logger gets no end mark for a cancelled table.
    if (m_cancel)
        return FALSE;
    // Ends the transfer: the end mark in place of an offset, a count of zero and a single zero
    // byte. If this block fails the result is FALSE, but error is not filled in.
    std::string closing = DecimalField(tableNumber, 3) + DecimalField(kTableEnd, 5) + "000";
    closing.push_back('\0');
    CVek21Response answer;
    return Exchange("CALI", 'W', closing, answer, TRUE) && answer.GetStatus() == 'A' ? TRUE : FALSE;
}

}  // namespace kalvixcomms
