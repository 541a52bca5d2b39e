// The customer's CSV export as the command runs it: a file at the export's
// name is replaced only when the user says so (No saves the record under
// another name, Cancel writes nothing); an old export that cannot be removed
// is reported and writing goes on, and a path that cannot be written asks
// again until the user gives up, leaving what stood there.
#include "kalvix/dialogs/ui/export/customer_export_command.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace customer_export_command_test {
using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets or clears the immutable attribute of a file: not even root may then
// remove or rewrite it. False when the file system does not keep it.
bool SetImmutable(const fs::path& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// A run with a product and the three analysis kinds the record needs, and
// the program's services around the command; the export goes to a folder of
// its own, and every message the user would see is kept.
class CustomerExportCommand : public ::testing::Test
{
protected:
    CustomerExportCommand()
        : m_strings({{1756, "The file %s could not be deleted."}, {2033, "Cannot write %s. Try again?"},
                     {61796, "%1 already exists. Replace it?"}})
    {
        kalvix::ui::test::App();
        m_folder = fs::path(testing::TempDir()) / "customer_export_command";
        RemoveFolder();
        fs::create_directories(m_folder);
        m_options.SetBrenholdExportDir(CString(m_folder.string()));
        m_app.options = &m_options;
        m_app.unitsFormatter = &m_units;

        m_run = MakeSampleRun(2, 20, [](int, int i) { return 20.0 + i; }, true);
        m_run->SetFilename("/runs/run 7.vek");
        m_run->GetProcessFile()->SetProduct(new CProduct);
        m_run->GetRecipe()->AddAnalysisParameters(new CMaximumMinimumAnalysisParameters);
        m_run->GetRecipe()->AddAnalysisParameters(new CTimeAtMeasurementAnalysisParameters);
        m_run->GetRecipe()->AddAnalysisParameters(new CRiseFallAnalysisParameters);
    }
    void SetUp() override
    {
        SetDocumentMessageHandler([this](const CString& text, unsigned) { m_told.push_back(text.str()); });
        m_boxes = std::make_unique<CScopedMessageBoxHandler>([this](const SMessageBoxRequest& r) {
            m_asked.push_back(r.text);
            return m_answers.empty() ? IDNO : m_answers[std::min(m_asked.size(), m_answers.size()) - 1];
        });
    }
    void TearDown() override
    {
        SetDocumentMessageHandler(nullptr);
        m_boxes.reset();
        RemoveFolder();
    }
    // Also after a case that stopped while its file was immutable.
    void RemoveFolder()
    {
        std::error_code error;
        if (fs::is_regular_file(ExportPath(), error))
            SetImmutable(ExportPath(), false);
        fs::remove_all(m_folder, error);
    }

    fs::path ExportPath() const { return m_folder / "run 7.csv"; }

    CScopedStringTable m_strings;
    kalvix::testing::ScopedStringLoader m_loader;   // the program's CString texts
    fs::path m_folder;
    CGlobalOptions m_options;
    CUnitsFormatter m_units;
    CFakeAppServices m_app;
    std::unique_ptr<CVekfile> m_run;
    std::unique_ptr<CScopedMessageBoxHandler> m_boxes;
    std::vector<int> m_answers;          // the user's answer to the n-th box
    std::vector<std::string> m_told;     // document messages (1756)
    std::vector<std::string> m_asked;    // message boxes (2033)
};

std::string Replace(const fs::path& path)
{
    return path.string() + " already exists. Replace it?";
}
std::string Written(const fs::path& path)
{
    return "The customer export was written to " + path.string() + ".";
}

// A file at the export's name (the logger's text file the run was imported
// from) stays whole unless the user says Yes; No offers the save dialog
// with the name proposed and writes the record where the user chose (a
// name there that is taken is asked about again), Cancel writes nothing.
// The record read back has its three header lines, its data line and a
// line end after each.
TEST_F(CustomerExportCommand, AFileAtTheExportsNameIsReplacedOnlyWithTheUsersWord)
{
    const std::string logger = "Time;#1;#2\r\n0;20.0;21.0\r\n10;20.5;21.5\r\n";
    const fs::path other = m_folder / "run 7 customer.csv";
    struct Case
    {
        const char* what;
        std::vector<int> answers;
        std::vector<CString> chosen;   // the save dialog's answers
        fs::path written;             // empty: nothing written
        std::vector<std::string> asked;
    };
    const std::vector<Case> cases = {
        {"Cancel", {IDCANCEL}, {}, {}, {Replace(ExportPath())}},
        {"Yes", {IDYES, IDOK}, {}, ExportPath(), {Replace(ExportPath()), Written(ExportPath())}},
        {"No, another name", {IDNO, IDOK}, {CString(other.string())}, other,
         {Replace(ExportPath()), Written(other)}},
        {"No, the same name again, then Cancel", {IDNO, IDCANCEL}, {CString(ExportPath().string())}, {},
         {Replace(ExportPath()), Replace(ExportPath())}},
        {"No, then the save dialog cancelled", {IDNO}, {}, {}, {Replace(ExportPath())}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream old(ExportPath(), std::ios::binary);
            old << logger;
        }
        fs::remove(other);
        m_options.SetBrenholdExportIncludeHeaders(1);
        m_asked.clear();
        m_answers = c.answers;
        std::size_t dialogs = 0;
        std::vector<CString> proposed;
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
                EXPECT_FALSE(request.open);
                proposed.push_back(request.fileName);
                if (dialogs >= c.chosen.size())
                    return false;
                paths.push_back(c.chosen[dialogs++]);
                return true;
            });
        EXPECT_EQ(RunCustomerCsvExport(m_run.get()), 1);
        EXPECT_EQ(m_asked, c.asked);
        for (const CString& name : proposed)
            EXPECT_EQ(name.str(), ExportPath().string()) << "the save dialog proposes the export's name";
        if (c.written != ExportPath()) {
            EXPECT_EQ(ReadFile(ExportPath()), logger) << "the file that was there is whole";
        }
        if (!c.written.empty()) {
            const std::string record = ReadFile(c.written);
            ASSERT_GE(record.size(), 2u);
            EXPECT_EQ(record.substr(record.size() - 2), "\r\n") << "the data line ends";
            std::size_t lines = 0;
            for (std::size_t at = 0; (at = record.find("\r\n", at)) != std::string::npos; at += 2)
                ++lines;
            EXPECT_EQ(lines, 4u) << "three header lines and the data line";
            EXPECT_NE(record.find("Record ID,Measurement date,"), std::string::npos);
        }
        if (c.written.empty() || c.written == ExportPath()) {
            EXPECT_FALSE(fs::exists(other));
        }
    }
}

// The options write the header lines unless a customer's system wants the
// bare record.
TEST_F(CustomerExportCommand, TheHeaderLinesAreWrittenUnlessTheOptionsSayOtherwise)
{
    EXPECT_EQ(CGlobalOptions().GetBrenholdExportIncludeHeaders(), 1);
    for (int headers : {1, 0}) {
        SCOPED_TRACE(headers);
        fs::remove(ExportPath());
        m_options.SetBrenholdExportIncludeHeaders(headers);
        EXPECT_EQ(RunCustomerCsvExport(m_run.get()), 1);
        const std::string record = ReadFile(ExportPath());
        EXPECT_EQ(record.rfind(headers ? ",," : "0,", 0), 0u) << record;
        EXPECT_EQ(record.find("Record ID") != std::string::npos, headers == 1);
        EXPECT_EQ(record.substr(record.size() - 2), "\r\n");
    }
}

// Where the record goes: the folder chosen for it in the options; without
// one of its own (the runs' folder, which the options give it by default)
// the run's own folder; where the run has none, the runs' folder. Never the
// program's folder, and the user is told the file.
TEST_F(CustomerExportCommand, TheRecordGoesToTheUsersFolderAndTheUserIsTold)
{
    const fs::path chosen = m_folder / "chosen", runs = m_folder / "runs", kept = m_folder / "kept";
    for (const fs::path& f : {chosen, runs, kept})
        fs::create_directories(f);
    struct Case
    {
        const char* what;
        fs::path exportFolder;   // the options' folder for the record
        std::string runFile;
        fs::path expected;
    };
    const Case cases[] = {
        {"a folder chosen for it", chosen, (kept / "run 7.vek").string(), chosen},
        {"the run's own folder", runs, (kept / "run 7.vek").string(), kept},
        {"a run without a folder", runs, "run 7.vek", runs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_options.SetVekfileDir(CString(runs.string()));
        m_options.SetBrenholdExportDir(CString(c.exportFolder.string()));
        m_run->SetFilename(CString(c.runFile));
        m_asked.clear();
        EXPECT_EQ(RunCustomerCsvExport(m_run.get()), 1);
        const fs::path written = c.expected / "run 7.csv";
        EXPECT_TRUE(fs::is_regular_file(written)) << written;
        EXPECT_EQ(m_asked, std::vector<std::string>{"The customer export was written to " + written.string() + "."});
        fs::remove(written);
    }
}

// An old export that not even root may remove: once the user agreed to
// replace it, the user is told which file stays, the export still tries to
// write, and asks whether to try again.
TEST_F(CustomerExportCommand, AnOldExportThatCannotBeRemovedIsReported)
{
    {
        std::ofstream old(ExportPath());
        old << "old record";
    }
    if (!SetImmutable(ExportPath(), true))
        GTEST_SKIP() << "this file system keeps no immutable files";
    m_answers = {IDYES, IDYES, IDNO};
    const int result = RunCustomerCsvExport(m_run.get());
    SetImmutable(ExportPath(), false);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_EQ(m_told[0], "The file " + ExportPath().string() + " could not be deleted.");
    ASSERT_EQ(m_asked.size(), 3u) << "Yes replaces, Yes tries again, No gives up";
    EXPECT_EQ(m_asked[0], Replace(ExportPath()));
    EXPECT_EQ(m_asked[1], "Cannot write " + ExportPath().string() + ". Try again?");
    EXPECT_EQ(m_asked[2], m_asked[1]);
    EXPECT_EQ(ReadFile(ExportPath()), "old record");
}

// A folder standing at the export file's path (empty or not) is no old
// export: nothing is deleted and nothing said about deleting; the record
// cannot be written there, which the user is asked about until giving up.
TEST_F(CustomerExportCommand, AFolderAtTheExportPathStaysAndTheUserIsAsked)
{
    struct Case
    {
        const char* what;
        bool withContents;
        int giveUp;   // the answer that ends the asking
    };
    const std::vector<Case> cases = {{"empty folder", false, IDCANCEL}, {"folder with a file", true, IDNO}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(ExportPath());
        if (c.withContents) {
            std::ofstream inside(ExportPath() / "kept.txt");
            inside << "kept";
        }
        m_told.clear();
        m_asked.clear();
        m_answers = {IDYES, c.giveUp};
        EXPECT_EQ(RunCustomerCsvExport(m_run.get()), 1);
        EXPECT_TRUE(m_told.empty());
        EXPECT_EQ(m_asked.size(), 2u);
        EXPECT_TRUE(fs::is_directory(ExportPath()));
        if (c.withContents) {
            EXPECT_EQ(ReadFile(ExportPath() / "kept.txt"), "kept");
        }
        fs::remove_all(ExportPath());
    }
}

}  // namespace
}  // namespace customer_export_command_test
