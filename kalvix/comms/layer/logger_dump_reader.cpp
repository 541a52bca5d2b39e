/*
 * Reads a logger's files and memory areas through the communications manager into a fresh dump
 * tree. Read drives it: ReadFiles runs first for types with a run directory, then ReadMemoryArea
 * for the areas the type has. The steps share one progress scale, as SetWindow gives a step its
 * slice of the whole and Report maps the step's own percentage into that slice. Status texts,
 * progress and the pause go out through optional callbacks.
 */
#include "kalvix/comms/layer/logger_dump_reader.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/vek21/vek21_service_records.h"
#include "kalvix/logger/logger_types.h"

#include <cstdlib>
#include <cstring>

namespace {

bool HasMainMemory(int type) { return type >= 23 && type <= 26; }
bool HasFlash(int type) { return type == 10 || (type >= 15 && type <= 20) || type == 22 || type == 25; }
// The union of the two sets above: Read looks here first, so a type added to either of them must
// be added here too.
bool HasMemoryAreas(int type) { return type == 10 || (type >= 15 && type <= 20) || (type >= 22 && type <= 26); }

// "/Logger", or "/Run" and a number that is not negative.
bool IsDumpedDirectory(const std::string& entry)
{
    if (entry == "/Logger")
        return true;
    if (entry.size() < 5 || entry.compare(0, 4, "/Run") != 0)
        return false;
    return std::strtol(entry.c_str() + 4, nullptr, 10) >= 0 && entry[4] != '-';
}

// Passes the manager's memory progress on to the reader, which it does not own and which must
// outlive it.
class CMemoryProgress : public IVek21Progress
{
public:
    explicit CMemoryProgress(CLoggerDumpReader* reader) : m_pReader(reader) {}
    void Report(int code, double value, std::int64_t first, std::int64_t second) override
    {
        m_pReader->ReportMemory(code, value, first, second);
    }

private:
    CLoggerDumpReader* m_pReader;
};

} // namespace

CLoggerDumpReader::CLoggerDumpReader(CCommsManager* manager, int loggerType, int firmwareMajor, int firmwareMinor)
    : m_pManager(manager), m_loggerType(loggerType), m_firmwareMajor(firmwareMajor), m_firmwareMinor(firmwareMinor)
{
}

void CLoggerDumpReader::Report(double percent)
{
    // With the window 20 to 100, a step at 50 percent reports 60.
    if (m_progress)
        m_progress(m_windowStart + (m_windowEnd - m_windowStart) * percent / 100.0);
}

void CLoggerDumpReader::ReportMemory(int code, double value, long long first, long long second)
{
    // Code 3 selects a status text, where a non-zero first wins over second; code 1 carries a
    // percentage.
    if (code == 3 && m_status) {
        if (first != 0)
            m_status(kMemoryScanString);
        else if (second != 0)
            m_status(kMemoryReadString);
    }
    if (code == 1)
        Report(value);
}

bool CLoggerDumpReader::ReadFiles()
{
    if (m_status)
        m_status(kListingString);
    std::vector<std::string> root;
    if (!m_pManager->ReadLoggerDirectory("/", &root))
        return false;
    CLoggerDumpFolder& top = m_dump->GetRoot();
    // Listing everything before reading gives the total that the percentages below are measured
    // against.
    int total = 0;
    for (std::string entry : root) {
        if (Cancelled())
            return false;
        // The root's entries name the folders from the root.
        if (entry.empty() || entry[0] != '/')
            entry = "/" + entry;
        if (!IsDumpedDirectory(entry))
            continue;
        std::vector<std::string> listing;
        if (!m_pManager->ReadLoggerDirectory(entry, &listing))
            return false;
        if (listing.empty())
            continue;
        CLoggerDumpFolder* folder = top.AddFolder(CString(entry.c_str()));
        for (const std::string& name : listing)
            folder->AddFile(CString(name.c_str()));
        total += static_cast<int>(listing.size());
    }
    int done = 0;
    for (const auto& folder : top.GetFolders()) {
        for (const auto& file : folder->GetFiles()) {
            if (Cancelled())
                return false;
            std::string name = static_cast<const char*>(file->GetName());
            // The path ends at the entry's first comma, so "a.bin,120" is read as "a.bin"; the
            // tree keeps the whole entry as the file's name. Without a comma the name is used
            // unchanged.
            name = name.substr(0, name.find(','));
            const std::string path = std::string(static_cast<const char*>(folder->GetName())) + "/" + name;
            std::vector<unsigned char> data;
            if (!m_pManager->ReadLoggerFile(path, &data))
                return false;
            // Only text files keep the closing zero the read adds.
            size_t keep = data.size();
            if (path.find(".txt") == std::string::npos && keep > 0)
                --keep;
            file->m_bytes.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(keep));
            ++done;
            Report(total > 0 ? done * 100.0 / total : 100.0);
            if (m_pause)
                m_pause();
        }
    }
    return true;
}

bool CLoggerDumpReader::ReadMemoryArea(int area, const std::string& topic, const CString& fileName, bool upperHalf)
{
    unsigned size = 0;
    unsigned address = 0;
    // These values by type and firmware are the fallback; what the logger itself reports below
    // replaces them.
    GetMemoryDumpRegion(size, address, m_loggerType, m_firmwareMajor, m_firmwareMinor, area);
    SINFOCmdValues info;
    if (m_pManager->ReadMemoryInfo(topic, &info)) {
        if (upperHalf) {
            // For a program memory of 0x80000 bytes at 0x1000, this reads 0x40000 bytes from
            // 0x41000.
            size = static_cast<unsigned>(info.m_programMemorySize) / 2;
            address = static_cast<unsigned>(info.m_programAddress) + static_cast<unsigned>(info.m_programMemorySize) / 2;
        } else {
            size = static_cast<unsigned>(info.m_flashSize);
            address = static_cast<unsigned>(info.m_flashAddress);
        }
    }
    // An area of size zero counts as success and leaves no file in the dump.
    if (size == 0)
        return true;
    CMemoryProgress progress(this);
    std::vector<unsigned char> data;
    unsigned covered = size;
    const int result = m_pManager->ReadVek21Memory(&data, &covered, address, m_loggerType, &progress);
    if (result && !data.empty())
        m_dump->GetRoot().AddFile(fileName)->m_bytes = std::move(data);
    return result != 0;
}

bool CLoggerDumpReader::Read()
{
    // Made before anything can fail, because ReadFiles and ReadMemoryArea add to it without
    // checking. What was read before a failure or cancel stays in it.
    m_dump = std::make_unique<CLoggerDump>("Logger");
    if (m_pManager == nullptr)
        return false;
    const bool main = HasMainMemory(m_loggerType);
    const bool flash = HasFlash(m_loggerType);
    SetWindow(0, 100);
    bool result = true;
    if (HasRunDirectory(m_loggerType)) {
        SetWindow(0, 10);
        result = ReadFiles();
        SetWindow(10, 100);
    } else {
        // Type 25 has both areas, so main memory stops at 20 and leaves the rest to the flash.
        SetWindow(2, main && flash ? 20 : 100);
    }
    Report(0);
    if (result && HasMemoryAreas(m_loggerType)) {
        if (main && !Cancelled())
            result = ReadMemoryArea(kDumpProcessorMemory, "MEM", "MainProcessorUpperHalf", true);
        if (flash && !Cancelled()) {
            if (main)
                SetWindow(20, 100);
            Report(0);
            result = ReadMemoryArea(kDumpExternalFlash, "FLASH", "ExternalFlash", false);
        }
    }
    Report(100);
    // Clears the status after failed reads as well.
    if (m_status)
        m_status(0);
    return result;
}
