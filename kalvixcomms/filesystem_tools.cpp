// The file-system check and repair.
#include "kalvixcomms/filesystem_tools.h"

#include "kalvix/comms/layer/logger_file_system_check.h"
#include "kalvixcomms/comms_manager.h"
#include "kalvixcomms/service_utilities.h"
#include "kalvixcomms/tool_host.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace kalvixcomms {

namespace {


// Checks a logger's file system by sending it text commands and reading files back, and repairs it
// by erasing its flash. Both tools go through ReachSupportedLogger, which connects, identifies the
// logger and runs the tool's work as a callback; results come back through captured variables. A
// CReport lives for the whole run, showing progress and logging commands with their answers to the
// report file. The check looks at flash, directory and folder listings in command-line mode,
// leaves that mode, and only then reads the files themselves.
bool Contains(const std::string& line, const char* text)
{
    return line.find(text) != std::string::npos;
}

// Removes each CR and LF, wherever it stands. ReadDirectoryAnswer looks at the last five
// characters of a line, which line ends would otherwise push out of place.
std::string WithoutLineEnds(std::string line)
{
    line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }), line.end());
    return line;
}

// The running report: the output window and the report file.
class CReport
{
public:
    // Keeps references to the manager and the host, so both must outlive the report; the
    // destructor still uses them. The start time is taken here and later names the kept report.
    CReport(CCommsManager& manager, IToolHost& host, const CString& title)
        : m_manager(manager), m_file(manager.GetReportFile()), m_host(host), m_when(std::time(nullptr))
    {
        m_text = FormatTimeStampBanner() + title;
        CCommsManager::AppendToFile(m_file, m_text, TRUE);
        m_host.ShowOutput(m_text);
    }
    // A run that reached a logger is kept under its serial number and the
    // time, whichever way the tool ends: the next run starts the report
    // file again.
    ~CReport()
    {
        // Negative means no logger's details were read, so there is no serial number to keep the
        // report under.
        if (m_serialNumber < 0)
            return;
        m_text += m_manager.KeepReport(m_serialNumber, m_when);
        m_host.ShowOutput(m_text);
    }
    // The destructor keeps the report, so a copy would keep it a second time.
    CReport(const CReport&) = delete;
    CReport& operator=(const CReport&) = delete;
    void SetLogger(int serialNumber) { m_serialNumber = serialNumber; }
    void Add(const CString& message)
    {
        // The window is given the whole text so far each time, while the file gets only the new
        // part.
        m_text += message;
        m_host.ShowOutput(m_text);
        CCommsManager::AppendToFile(m_file, message, FALSE);
    }
    // Command texts and answer lines go to the file only.
    void FileOnly(const std::string& text) { CCommsManager::AppendToFile(m_file, text.c_str(), FALSE); }
    // A command line: the text to the file, then its answer lines.
    bool Command(CCommsManager& manager, const char* text, int lines, int timeoutMs,
                 std::vector<std::string>* answer)
    {
        FileOnly(text);
        // The answer lines are logged even when the command failed, so the file shows what the
        // logger did say. The answer pointer is dereferenced and must not be null.
        const bool ok = manager.CLICommand(text, lines, timeoutMs, answer) != 0;
        for (const std::string& line : *answer)
            FileOnly(line);
        return ok;
    }

private:
    CCommsManager& m_manager;
    CString m_file;
    IToolHost& m_host;
    CString m_text;
    std::time_t m_when;
    int m_serialNumber = -1;
};

// The connection loop of both tools; work runs for a supported logger.
bool ReachSupportedLogger(CCommsManager& manager, IToolHost& host, CReport& report, const std::function<void()>& work)
{
    // Failing to connect, failing to read the details and finding an unsupported type all lead to
    // the same retry question. The loop ends with true after work has run once, or with false when
    // the user gives up. Disconnecting is left to the caller in both cases.
    for (;;) {
        manager.SelectTransport(-1, 0, TRUE);
        if (!manager.Connect("", TRUE)) {
            report.Add("ERROR: Failed to connect to the logger.\r\n");
        } else {
            SLoggerDetails details;
            if (!manager.GetLoggerDetails(&details)) {
                report.Add("ERROR: Failed to read the logger details.\r\n");
            } else {
                // Set before the type is tested, so the report of an unsupported logger is kept
                // too.
                report.SetLogger(details.serialNumber);
                CString line;
                line.Format("Logger is %s.\r\n", CCommsManager::LoggerTypeName(details.type).GetString());
                report.Add(line);
                if (details.type == 23 || details.type == 24 || details.type == 26) {
                    work();
                    return true;
                }
                report.Add("This operation is not supported by this logger.\r\n");
            }
        }
        if (host.Ask(strings::kRetryConnect, kBoxYesNo | kBoxIconQuestion) != kAnswerYes)
            return false;
    }
}

}  // namespace

// Puts each line into at most one class, in the order of the tests, so an error text is never
// counted as a folder. Error lines set problem; a missing Logger folder only leaves loggerFolder
// false, and the caller judges it.
SDirectoryFindings ReadDirectoryAnswer(const std::vector<std::string>& lines)
{
    SDirectoryFindings found;
    for (const std::string& raw : lines) {
        const std::string line = WithoutLineEnds(raw);
        if (Contains(line, "no NAND flash device info available")) {
            found.errors.emplace_back("ERROR: No NAND flash device info available.\r\n");
            found.problem = true;
        } else if (Contains(line, "flashDir: failed to open ")) {
            found.errors.emplace_back("ERROR: Failed to read the directory structure.\r\n");
            found.problem = true;
        } else if (line.compare(0, 6, "Logger") == 0) {
            found.loggerFolder = true;
        } else if (line.size() >= 5 && line.substr(line.size() - 5).find("Run") != std::string::npos) {
            ++found.runFolders;
        }
    }
    return found;
}

std::string RunFolderPath(int index)
{
    char path[32];
    // The logger names its run folders with two digits: the eleventh is
    // Run10, as the "dir" answer lists it.
    std::snprintf(path, sizeof path, "/Run%02d/", index);
    return path;
}

// Returns kNone when no supported logger was reached, kFail for a flash or file problem or when
// command-line mode could not be entered, and kPass otherwise. The report is declared first and so
// is destroyed last, after the link is closed.
EVerdict CheckFileSystem(CCommsManager& manager, IToolHost& host)
{
    CReport report(manager, host, "Checking the logger's file system.\r\n");
    report.Add("Connecting to Logger...\r\n");
    bool modeEntered = false;
    bool flash = false;
    bool problem = false;
    const bool reached = ReachSupportedLogger(manager, host, report, [&]() {
        SDirectoryFindings directory;
        std::array<bool, 5> files{};
        report.Add("Putting the logger into CLI mode.\r\n");
        modeEntered = manager.LoggerCLIMode(TRUE) != 0;
        // A lambda called on the spot: each return inside it skips the remaining commands but
        // still arrives at the step that leaves command-line mode.
        [&]() {
            if (!modeEntered)
                return;
            std::vector<std::string> lines;
            report.Add("Reading flash information.\r\n");
            if (!report.Command(manager, "flashInfo -i \r", 9, 10000, &lines)) {
                report.Add("ERROR: Failed to read flash information.\r\n");
                return;
            }
            for (const std::string& line : lines) {
                if (Contains(line, "no NAND flash device info available")) {
                    report.Add("ERROR: No NAND flash device info available.\r\n");
                    flash = false;
                } else if (Contains(line, "NAND flash device information")) {
                    flash = true;
                }
            }
            // Also covers an answer that has neither of the two texts: flash starts false and only
            // the information line sets it.
            if (!flash) {
                report.Add("ERROR: No NAND flash device info available.\r\n");
                return;
            }
            report.Add("Reading flash status information.\r\n");
            if (!report.Command(manager, "flashInfo -s \r", 36, 10000, &lines)) {
                report.Add("ERROR: Failed to read flash status information.\r\n");
                return;
            }
            // Reported only; the check goes on to the directory and the verdict is not touched.
            if (std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return Contains(line, "Can't get device from mount point"); }))
                report.Add("ERROR: Failed to read flash status information.\r\n");
            report.Add("Reading the directory structure.\r\n");
            if (!report.Command(manager, "dir \r", 14, 10000, &lines)) {
                report.Add("ERROR: Failed to read the directory structure.\r\n");
                problem = true;
                return;
            }
            directory = ReadDirectoryAnswer(lines);
            for (const std::string& error : directory.errors)
                report.Add(error.c_str());
            problem = directory.problem;
            if (!directory.loggerFolder) {
                report.Add("ERROR: Logger folder not present.\r\n");
                problem = true;
            }
            if (directory.runFolders > 0) {
                CString line;
                line.Format("%d Run folder(s) present.\r\n", directory.runFolders);
                report.Add(line);
            }
            // With an unreadable directory or no Logger folder there is nothing further to list.
            if (problem)
                return;
            report.Add("Checking the contents of the Logger Directory.\r\n");
            if (!report.Command(manager, "dir /Logger \r", 20, 10000, &lines)) {
                report.Add("ERROR: Failed to read the contents of the Logger directory.\r\n");
                problem = true;
                return;
            }
            files = ReadLoggerFolderListing(lines);
            // Some missing files are only a warning. It becomes a problem when none of the five is
            // there.
            if (std::find(files.begin(), files.end(), false) != files.end()) {
                report.Add("WARNING: Not all files are present in the Logger directory.\r\n");
                for (size_t i = 0; i < files.size(); ++i)
                    if (!files[i]) {
                        CString line;
                        line.Format("WARNING: The file '%s' is not in the Logger directory.\r\n", kLoggerFolderFiles[i]);
                        report.Add(line);
                    }
                if (std::find(files.begin(), files.end(), true) == files.end()) {
                    report.Add("ERROR: No files found in the Logger directory.\r\n");
                    problem = true;
                }
            }
        }();
        report.Add("Exiting CLI mode.\r\n");
        manager.LoggerCLIMode(FALSE);
        // The files are read after command-line mode has ended, with a short pause in between.
        Sleep(200);
        // The files are only worth reading when the flash was found and the listings showed no
        // problem.
        if (!flash || problem)
            return;
        const auto readFile = [&](const std::string& path) {
            CString line;
            line.Format("Reading the file %s\r\n", path.c_str());
            report.Add(line);
            std::vector<char> data;
            // An empty file counts as a failed read. The first failure sets problem, which also
            // ends the loops below.
            if (manager.ReadFile(path.c_str(), &data) && !data.empty())
                return true;
            line.Format("FAILED to read the file %s\r\n", path.c_str());
            report.Add(line);
            problem = true;
            return false;
        };
        if (directory.loggerFolder) {
            report.Add("Checking files in the Logger folder\r\n");
            // The order table holds indexes into both the name list and the presence flags. Files
            // already reported as missing are skipped, so they do not become read errors.
            for (const int index : kLoggerFolderReadOrder)
                if (files[static_cast<size_t>(index)] &&
                    !readFile(std::string("/Logger/") + kLoggerFolderFiles[static_cast<size_t>(index)]))
                    break;
        }
        if (!problem && directory.runFolders > 0) {
            report.Add("Checking the contents of the Run Directories.\r\n");
            // The number of folders found serves as the range of names: three folders are read as
            // /Run00/, /Run01/ and /Run02/. The inner break leaves one folder only; the test of
            // problem stops the outer loop.
            for (int k = 0; k < directory.runFolders && !problem; ++k)
                for (const char* name : kRunFolderFiles)
                    if (!readFile(RunFolderPath(k) + name))
                        break;
        }
    });
    Sleep(1000);
    manager.Disconnect();
    if (!reached) {
        report.Add("\r\nFailed to connect to the logger.\r\n");
        return EVerdict::kNone;
    }
    report.Add("\r\nFinished Checking the logger's file system.\r\n");
    bool failed = false;
    // Missing flash is tested first, because it also stops the later steps and calls for service,
    // not for a file-system repair.
    if (modeEntered && !flash) {
        report.Add("\r\nThere is a problem with the flash hardware.\r\nPlease return the logger to service for repair.\r\n");
        failed = true;
    } else if (modeEntered && problem) {
        report.Add("\r\nThe logger has no file system. Click 'Repair File System' to fix this.\r\n");
        failed = true;
    }
    // Without the command line nothing was checked: no pass.
    return failed || !modeEntered ? EVerdict::kFail : EVerdict::kPass;
}

// RepairFileSystem erases without asking, so the caller must get a yes here first.
bool ConfirmFileSystemRepair(IToolHost& host)
{
    return host.Ask("Fixing the logger will erase the flash, which will erase all files and data. Do you want to continue?",
                    kBoxYesNo | kBoxIconWarning) == kAnswerYes;
}

// Gives true only when the logger's answer to the "yes" command arrived, so false covers an
// unreachable logger as well as a failed erase. All attempts use the connection made at the start.
bool RepairFileSystem(CCommsManager& manager, IToolHost& host)
{
    CReport report(manager, host, "Fixing the logger's file system.\r\n");
    report.Add("Connecting to Logger...\r\n");
    bool erased = false;
    const bool reached = ReachSupportedLogger(manager, host, report, [&]() {
        for (int attempt = 0; attempt < 3 && !erased; ++attempt) {
            report.Add("Putting the logger into CLI mode.\r\n");
            bool entered = false;
            // An earlier attempt may have lost the link, so it is tested before each switch of
            // mode.
            if (manager.IsConnected())
                entered = manager.LoggerCLIMode(TRUE) != 0;
            if (entered) {
                std::vector<std::string> lines;
                report.Add("\r\nErasing the logger's file system. Please Wait.\r\n");
                // This command only brings up the logger's question, and its result is not used.
                // The erase is judged by the confirmation that follows, so the two must stay in
                // this order.
                report.Command(manager, "testFlash -e\r", 2, 15000, &lines);
                report.Add("\r\nSending Confirmation.\r\n");
                erased = report.Command(manager, "yes\r", 4, 15000, &lines);
                // Gives the logger two seconds after the confirmation before the power-down
                // command.
                Sleep(2000);
                report.Add("\r\nPowering down the logger.\r\n");
                report.Command(manager, "killtask 3 \r", 2, 15000, &lines);
            }
            report.Add("Exiting CLI mode.\r\n");
            if (manager.IsConnected())
                manager.LoggerCLIMode(FALSE);
            if (!erased) {
                Sleep(200);
                if (host.Ask("Failed to erase the logger's file system. Do you want to retry?",
                             kBoxYesNo | kBoxIconQuestion) != kAnswerYes)
                    break;
            }
        }
    });
    Sleep(1000);
    manager.Disconnect();
    // The closing text tells only whether a logger was reached; the return value tells whether it
    // was erased.
    report.Add(reached ? "\r\nFinished Fixing the logger's file system.\r\n" : "\r\nFailed to connect to the logger.\r\n");
    return erased;
}

}  // namespace kalvixcomms
