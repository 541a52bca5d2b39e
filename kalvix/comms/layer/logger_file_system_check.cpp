/*
 * Drives a logger's flash command line to check or erase its file system, writing each step to a
 * text report as it goes. Both operations follow one course: connect, confirm the 21-series
 * protocol, enter command line mode, send text commands, leave the mode, disconnect and sum up.
 * The check has two phases, since listings come from the command line while file contents are read
 * through the protocol afterwards. Local flags carry what the first phase learned into the second
 * and into the verdict. The return value tells whether such a logger was reached; the outcome
 * itself goes out through the pointer argument.
 */
#include "kalvix/comms/layer/logger_file_system_check.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/radio_module_config.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_volatile.h"
#include "platform/afx/datetime.h"
#include "platform/win/clock.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kNoDeviceInfo = "no NAND flash device info available";
constexpr const char* kDeviceInfo = "NAND flash device information";
constexpr const char* kNoMountedDevice = "Can't get device from mount point";
constexpr const char* kDirectoryFailed = "flashDir: failed to open ";

bool Contains(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

// Keeps only the write flag and the path, with no file held open: every piece of text is appended
// by a call of its own. With the flag off each method does nothing to the file, so callers report
// unconditionally.
class CReport
{
public:
    CReport(int write, const CString& path) : m_bWrite(write != 0), m_path(path) {}
    void Add(const CString& text) const
    {
        if (m_bWrite)
            AppendTextToFile(m_path, text, 0);
    }
    void Add(const std::string& text) const { Add(CString(text.c_str())); }
    void Lines(const std::vector<std::string>& lines) const
    {
        for (const std::string& line : lines)
            Add(line + "\r\n");
    }
    void Header(const char* what) const
    {
        Add(COleDateTime::GetCurrentTime().Format("\r\n----------------%d/%m/%y %H:%M:%S----------------\r\n") +
            what);
        Add(CString("Connecting to logger...\r\n"));
    }

private:
    bool m_bWrite;
    CString m_path;
};

// The 21-series protocol of a logger that answers; logs the failure.
CVek21Protocol* Reach(CLogger* logger, const CReport& report)
{
    // ReadStatus doubles as the connection test and fills the capabilities that name the logger's
    // type further down. A null logger is turned away before it is used.
    CLoggerCapabilities capabilities;
    CVolatile state;
    if (logger == nullptr || !logger->ReadStatus(&capabilities, &state, 0, 0, CString())) {
        report.Add(CString("Failed to connect to logger.\r\n"));
        return nullptr;
    }
    // A logger with another protocol gives null without a line in the report; both callers then
    // return 0.
    if (logger->GetProtocolType() != kProtocolVek21)
        return nullptr;
    auto* protocol = dynamic_cast<CVek21Protocol*>(logger->GetProtocol());
    if (protocol == nullptr)
        return nullptr;
    const int type = capabilities.GetAttributes()->GetLoggerType();
    report.Add("Logger is " + GetLoggerTypeName(type) + ".\r\n");
    return protocol;
}

// Needed before the root listing is matched by its line endings: "Logger\r" would not pass a test
// on the last six characters.
std::string WithoutLineEnds(const std::string& line)
{
    std::string text;
    for (char c : line)
        if (c != '\r' && c != '\n')
            text += c;
    return text;
}

// The folder a listing line ends in.
std::string TrailingName(const std::string& line)
{
    // Trailing blanks and slashes go first, or the search below would stop at them and give an
    // empty name. "drw /Run03/ " is cut to "drw /Run03" and yields "Run03"; a line without
    // separators is returned whole.
    std::string text = line;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '/'))
        text.pop_back();
    const size_t start = text.find_last_of(" \t/");
    return start == std::string::npos ? text : text.substr(start + 1);
}

// A reading test only: the bytes are dropped when the function returns. An empty file holds just
// the closing zero, size 1, and so counts as a failure, like a refused read.
bool ReadsWhole(CVek21Protocol* protocol, const std::string& path, const CReport& report)
{
    report.Add("Reading the file " + path + "\r\n");
    std::vector<unsigned char> data;
    // The data ends with a closing zero byte.
    if (!protocol->ReadFile(path, &data) || data.size() <= 1) {
        report.Add("FAILED to read the file " + path + "\r\n");
        return false;
    }
    return true;
}

} // namespace

std::array<bool, 5> ReadLoggerFolderListing(const std::vector<std::string>& lines)
{
    std::array<bool, 5> present{};
    for (const std::string& line : lines)
        for (size_t i = 0; i < kLoggerFolderFiles.size(); ++i)
            if (Contains(line, kLoggerFolderFiles[i])) {
                present[i] = true;
                // One line may mark one name only, and the order of the names matters: "RunStates"
                // also contains "State", so without this break a listing with RunStates alone
                // would report State as present too.
                break;
            }
    return present;
}

// Adds a separator only where the folder lacks one: "data" and "data/" both give
// "data/CheckFileSystem.txt". An empty folder gives the bare file name, relative to the current
// directory.
CString FileSystemReportPath(const CString& vekfileFolder)
{
    CString path = vekfileFolder;
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/')
        path += "/";
    return path + "CheckFileSystem.txt";
}

void StartFileSystemReportOfToday(const CString& path)
{
    std::error_code ec;
    const std::filesystem::path file(path.GetString());
    const auto written = std::filesystem::last_write_time(file, ec);
    // Usually there is no report yet, and then there is nothing to empty.
    if (ec)
        return;
    // The file clock may count from another epoch than the system clock, so the file's age is
    // carried over instead: a file written two hours before the file clock's present becomes the
    // system clock's present less two hours.
    const auto writtenSystem = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t writtenTime = std::chrono::system_clock::to_time_t(writtenSystem);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    std::tm local{};
    localtime_r(&writtenTime, &local);
    // Both times are cut to local midnight so that days are compared, not hours: a report written
    // at 23:59 is a day old at 00:01. A write date later than today leaves the file as it is.
    const COleDateTime writtenDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0);
    const COleDateTime today(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
    if (writtenDay < today)
        AppendTextToFile(path, CString(), 1);
}

int CheckLoggerFileSystem(CLogger* logger, int writeReport, const CString& reportPath, int* verdict)
{
    // Preset for the early return below, so the verdict means something only when the function
    // returns 1.
    if (verdict != nullptr)
        *verdict = kFileSystemHasErrors;
    const CReport report(writeReport, reportPath);
    report.Header("Checking the logger's file system.\r\n");
    CVek21Protocol* protocol = Reach(logger, report);
    if (protocol == nullptr)
        return 0;
    report.Add(CString("Putting the logger into CLI mode.\r\n"));
    const bool commandLine = protocol->LoggerCLIMode(1) != 0;
    // nand and statusRead tell how far the flash answered. error and stopEarly agree until the
    // command line is left; after that a failed file read sets error alone.
    bool nand = false;
    bool error = false;
    bool loggerFolder = false;
    bool stopEarly = false;
    bool statusRead = false;
    std::vector<std::string> runFolders;
    std::array<bool, 5> present{};
    std::vector<std::string> lines;
    // All commands share the one lines vector, so whatever is needed later, such as the run
    // folders and the present flags, is taken out of it before the next command is sent.
    const auto send = [&](const char* command, int maximumLines) {
        report.Add(std::string(command));
        return protocol->CLICommand(command, maximumLines, 10000, &lines) != 0;
    };
    // Runs once; the loop exists so that a break from any step lands on the shared ending, which
    // leaves the command line and disconnects.
    do {
        if (!commandLine)
            break;
        report.Add(CString("Reading flash information.\r\n"));
        if (!send("flashInfo -i \r", 9)) {
            report.Add(CString("ERROR: Failed to read flash information.\r\n"));
            break;
        }
        for (const std::string& line : lines) {
            report.Add(line + "\r\n");
            if (Contains(line, kNoDeviceInfo)) {
                report.Add(CString("ERROR: No NAND flash device info available.\r\n"));
                nand = false;
            } else if (Contains(line, kDeviceInfo)) {
                nand = true;
            }
        }
        if (!nand) {
            report.Add(CString("ERROR: No NAND flash device info available.\r\n"));
            break;
        }
        report.Add(CString("Reading flash status information.\r\n"));
        if (!send("flashInfo -s \r", 36)) {
            report.Add(CString("ERROR: Failed to read flash status information.\r\n"));
            break;
        }
        // Set before the answer is examined: a status that reports a missing mount is still an
        // answer and leads to the verdict "has errors", not "not checked".
        statusRead = true;
        report.Lines(lines);
        for (const std::string& line : lines)
            error = error || Contains(line, kNoMountedDevice);
        if (error) {
            report.Add(CString("ERROR: Failed to read flash status information.\r\n"));
            stopEarly = true;
            break;
        }
        report.Add(CString("Reading the directory structure.\r\n"));
        if (!send("dir \r", 14)) {
            report.Add(CString("ERROR: Failed to read the directory structure.\r\n"));
            error = stopEarly = true;
            break;
        }
        for (const std::string& answer : lines) {
            report.Add(answer + "\r\n");
            const std::string line = WithoutLineEnds(answer);
            // An error line does not end the loop, so the report still receives the whole listing.
            // The length tests in the later branches must stay in front: on a shorter line size()
            // - 6 would wrap around and compare would throw.
            if (Contains(line, kNoDeviceInfo)) {
                report.Add(CString("ERROR: No NAND flash device info available.\r\n"));
                error = true;
            } else if (Contains(line, kDirectoryFailed)) {
                report.Add(CString("ERROR: Failed to read the directory structure.\r\n"));
                error = true;
            } else if (line.size() >= 6 && line.compare(line.size() - 6, 6, "Logger") == 0) {
                loggerFolder = true;
            } else if (line.size() >= 5 && line.find("Run", line.size() - 5) != std::string::npos) {
                // The folder the listing names (a gap in the numbers is no
                // fault of the file system).
                runFolders.push_back(TrailingName(line));
            }
        }
        stopEarly = error;
        if (!loggerFolder) {
            report.Add(CString("ERROR: Logger folder not present.\r\n"));
            error = stopEarly = true;
        }
        // Run folders are optional; a logger without them can still pass.
        if (!runFolders.empty()) {
            char text[64];
            std::snprintf(text, sizeof text, "%d Run folder(s) present.\r\n", static_cast<int>(runFolders.size()));
            report.Add(CString(text));
        }
        if (stopEarly)
            break;
        report.Add(CString("Checking the contents of the Logger Directory.\r\n"));
        if (!send("dir /Logger \r", 20)) {
            report.Add(CString("ERROR: Failed to read the contents of the Logger directory.\r\n"));
            error = stopEarly = true;
            break;
        }
        report.Lines(lines);
        present = ReadLoggerFolderListing(lines);
        int missing = 0;
        for (bool found : present)
            missing += found ? 0 : 1;
        // Some missing files are only a warning, and the reading phase skips them: with two of
        // five absent the verdict can still be sound. All five missing is an error.
        if (missing > 0) {
            report.Add(CString("WARNING: Not all files are present in the Logger directory.\r\n"));
            for (size_t i = 0; i < present.size(); ++i)
                if (!present[i])
                    report.Add(std::string("WARNING: The file '") + kLoggerFolderFiles[i] +
                               "' is not in the Logger directory.\r\n");
        }
        if (missing == static_cast<int>(present.size())) {
            report.Add(CString("ERROR: No files found in the Logger directory.\r\n"));
            error = stopEarly = true;
        }
    } while (false);
    // Reached on every path, even when entering the mode failed.
    report.Add(CString("Exiting CLI mode.\r\n"));
    protocol->LoggerCLIMode(0);
    Sleep(200);
    if (nand && statusRead && !stopEarly) {
        if (loggerFolder) {
            report.Add(CString("Checking files in the Logger folder\r\n"));
            // The first file that cannot be read ends the pass, and the run folders are then left
            // out as well.
            for (int i : kLoggerFolderReadOrder)
                if (present[static_cast<size_t>(i)] &&
                    !ReadsWhole(protocol, std::string("/Logger/") + kLoggerFolderFiles[static_cast<size_t>(i)], report)) {
                    error = true;
                    break;
                }
        }
        if (!error && !runFolders.empty()) {
            report.Add(CString("Checking the contents of the Run Directories.\r\n"));
            for (const std::string& folder : runFolders) {
                // Unlike the Logger folder, where absent files are passed over, every run folder
                // must yield all four files. The break leaves only this inner loop, hence the
                // second test of error after it.
                for (const char* file : kRunFolderFiles)
                    if (!ReadsWhole(protocol, "/" + folder + "/" + file, report)) {
                        error = true;
                        break;
                    }
                if (error)
                    break;
            }
        }
    }
    Sleep(1000);
    logger->Disconnect();
    report.Add(CString("\r\nFinished Checking the logger's file system.\r\n"));
    // The order of these tests matters. A refused command line also leaves nand false, so it must
    // be caught first or it would be reported as a flash hardware problem.
    int result = kFileSystemSound;
    if (!commandLine || (nand && !statusRead)) {
        // Nothing of the file system was seen: no verdict on it.
        report.Add(CString("File System not checked: the logger did not answer on its command line.\r\n"));
        result = kFileSystemNotChecked;
    } else if (!nand) {
        report.Add(CString("\r\nThere is a problem with the flash hardware.\r\nPlease return the logger to service for "
                           "repair.\r\n"));
        report.Add(CString("File System has Errors.\r\n"));
        result = kFileSystemHasErrors;
    } else if (error) {
        report.Add(CString("\r\nThe logger has no file system. Click 'Fix' to fix this.\r\n"));
        report.Add(CString("File System has Errors.\r\n"));
        result = kFileSystemHasErrors;
    } else {
        report.Add(CString("File System OK\r\n"));
    }
    if (verdict != nullptr)
        *verdict = result;
    return 1;
}

// Returns 1 once the logger is reached, whatever comes of the erase; confirmed stays 0 when the
// command line is refused.
int FixLoggerFileSystem(CLogger* logger, int writeReport, const CString& reportPath, int* confirmed)
{
    if (confirmed != nullptr)
        *confirmed = 0;
    const CReport report(writeReport, reportPath);
    report.Header("Fixing the logger's file system.\r\n");
    CVek21Protocol* protocol = Reach(logger, report);
    if (protocol == nullptr)
        return 0;
    report.Add(CString("Putting the logger into CLI mode.\r\n"));
    int done = 0;
    if (protocol->LoggerCLIMode(1)) {
        std::vector<std::string> lines;
        report.Add(CString("Erasing the logger's file system.\r\n"));
        report.Add(CString("testFlash -e\r"));
        done = protocol->CLICommand("testFlash -e\r", 2, 15000, &lines);
        report.Lines(lines);
        report.Add(CString("\r\nSending Confirmation.\r\n"));
        report.Add(CString("yes\r"));
        // The erase command waits for this answer, so no other command may come between them. done
        // takes the result of the confirmation.
        done = protocol->CLICommand("yes\r", 4, 15000, &lines);
        report.Lines(lines);
        Sleep(2000);
        report.Add(CString("\r\nPowering down the logger.\r\n"));
        report.Add(CString("killtask 3 \r"));
        // The power-down's answer is not collected and its result does not touch done.
        protocol->CLICommand("killtask 3 \r", 2, 15000, nullptr);
    }
    report.Add(CString("Exiting CLI mode.\r\n"));
    protocol->LoggerCLIMode(0);
    Sleep(1000);
    logger->Disconnect();
    report.Add(CString(done ? "\r\nFinished fixing the logger's file system.\r\n"
                            : "\r\nFailed to fix the logger's file system.\r\n"));
    if (confirmed != nullptr)
        *confirmed = done;
    return 1;
}
