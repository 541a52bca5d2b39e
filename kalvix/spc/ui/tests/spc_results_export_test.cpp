// The SPC values table: its header, one line per run, the invalid-value text
// for a missing value, no column for a probe switched off, and the US
// locale's separators only for the export.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/ui/spc_results_export.h"
#include "kalvix/spc/ui/tests/english_texts.h"
#include "kalvix/storage/file_list.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/kit_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace spc_results_export_test {

namespace fs = std::filesystem;

// A gtest ASSERT can only be used in a function returning void, and on failure it leaves this
// helper, not the test that called it. The test is marked failed but runs on, so the text
// comparisons after it may fail as well.
void LoadEnglishTexts()
{
    ASSERT_TRUE(spc_ui_test::LoadEnglishTexts());
}

// Builds a local time in 2026: tm_year counts from 1900 and tm_mon from 0, so 126 and 2 mean March
// 2026. Stamp(1, 10) is 1 March at 10:00.
long long Stamp(int day, int hour)
{
    struct tm parts {};
    parts.tm_year = 126;
    parts.tm_mon = 2;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    // A negative value lets mktime work out whether summer time applies, so the hour stays as
    // given in whatever time zone the test runs.
    parts.tm_isdst = -1;
    return static_cast<long long>(mktime(&parts));
}

// A maximum-temperature trend of three probes over two runs; the second
// probe is switched off, the third has no value in the second run.
struct STrendFixture
{
    CSimpleTrendAnalysis trend;
    STrendFixture()
    {
        trend.AddAnalysis(2, 0x1, nullptr, 0, 300, true, nullptr);
        CFileList files;
        // The runs are /runs/r0.vek on 1 March and /runs/r1.vek on 2 March, both at 10:00. They
        // exist only as list entries; no such file is created.
        for (int run = 0; run < 2; ++run) {
            CFileStatus status;
            std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "/runs/r%d.vek", run);
            status.m_ctime = CTime(Stamp(1 + run, 10));
            files.Add(status, 1);
        }
        trend.SetFileList(files, false);
        trend.SetItemCount(3);
        // Each result takes one value per run in the order of the file list, so 201.25 belongs to
        // r0 and 203.5 to r1. The number of values has to match the two files added above.
        trend.GetResult(0, 0)->SetValues({201.25, 203.5});
        trend.GetResult(0, 1)->SetValues({190, 191});
        // DBL_MAX marks the missing value. The export has to turn it into the formatter's
        // invalid-value text and not print it as a number.
        trend.GetResult(0, 2)->SetValues({180.75, DBL_MAX});
        // Probes count from 0 here but from 1 in the table, so this drops the column "#2" while
        // "#1" and "#3" keep their numbers.
        trend.EnableProbe(1, false);
    }
};

// Runs a real export to a temporary file and returns its bytes. The process id in the name keeps
// test programs running side by side apart. A failed export is only an EXPECT, so the caller then
// gets an empty string.
std::string Exported(const CTrendAnalysis& trend, CUnitsFormatter& units, const CGlobalOptions& options, bool csv)
{
    const fs::path base = fs::temp_directory_path() / ("kalvix-spc-export-" + std::to_string(getpid()));
    {
        // The inner block destroys the exporter before the file is read back, so nothing is left
        // pending in it when the content is compared.
        CSPCResultsExport exporter(nullptr, &units, csv);
        exporter.SetTrendAnalysis(&trend, &options);
        exporter.m_bFile = 1;
        exporter.SetFileName(base.string());
        EXPECT_TRUE(exporter.Export());
    }
    // The name was set without an extension; the exporter adds the one of its format.
    const fs::path file = base.string() + (csv ? ".csv" : ".txt");
    // Binary mode keeps the carriage returns, which the expected lines include.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(file);
    return text.str();
}

// The degree sign is a literal of its own in the expected header, because a C straight after \xB0
// would be read as one more hex digit.
TEST(SpcResultsExport, TheTableHasAHeaderAndALinePerRunWithTheShownProbesOnly)
{
    LoadEnglishTexts();
    kalvix::testing::ScopedStringLoader strings;
    STrendFixture f;
    CUnitsFormatter units;
    // The comma makes the US setting matter: without the switch to a point, 203.5 would be written
    // with the same character that separates the fields.
    units.SetDecimalSeparator(',');
    CGlobalOptions options{0};
    options.SetUseUSLocaleForExport(1);
    const std::string text = Exported(f.trend, units, options, true);
    std::istringstream lines(text);
    std::string header, first, second;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    // The heading, two blanks, the unit in brackets, then the probes shown
    // (quoted: a '#' would begin a comment for a script's reader); every
    // field but a line's last followed by the separator, the file in UTF-8.
    EXPECT_EQ(header, "Probe data  (\xC2\xB0" "C),\"#1\",\"#3\"\r");
    // The date's text is not fixed here, only that it is not empty. It is cut off at the first
    // comma and put back into the expected line.
    const std::string date = first.substr(0, first.find(','));
    EXPECT_FALSE(date.empty());
    // One decimal is shown. Both values lie exactly halfway and go to the even digit: 201.25
    // becomes 201.2 and 180.75 becomes 180.8.
    EXPECT_EQ(first, date + ",201.2,180.8\r");
    EXPECT_EQ(second.substr(second.find(',')), ",203.5," + units.GetInvalidValueText() + "\r");
    // The formatter has its comma back after the export.
    EXPECT_EQ(units.GetDecimalSeparator(), ',');
}

// Two ways of having nothing to export: a trend without any analysis, and one with an analysis and
// an item but no file list. Both must make Export return false.
TEST(SpcResultsExport, NothingIsWrittenWithoutResultsOrFiles)
{
    CUnitsFormatter units;
    CGlobalOptions options{0};
    CSimpleTrendAnalysis empty;
    CSPCResultsExport exporter(nullptr, &units, true);
    exporter.SetTrendAnalysis(&empty, &options);
    EXPECT_FALSE(exporter.Export());
    STrendFixture f;
    CSimpleTrendAnalysis noFiles;
    noFiles.AddAnalysis(2, 0x1, nullptr, 0, 300, true, nullptr);
    noFiles.SetItemCount(1);
    CSPCResultsExport second(nullptr, &units, true);
    second.SetTrendAnalysis(&noFiles, &options);
    EXPECT_FALSE(second.Export());
}

} // namespace spc_results_export_test

#include "kalvix/spc/ui/spc_results_export_dlg.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <QLineEdit>

#include <iterator>
#include <vector>

namespace spc_results_export_test {

TEST(SpcResultsExportDialog, ChoicesEnableTheirControlsAndAMissingFolderKeepsItOpen)
{
    kalvix::ui::test::App();
    STrendFixture f;
    CUnitsFormatter units;
    CGlobalOptions options{0};
    int graphs = 0;
    CSPCResultsExportDlg::SOutlets outlets;
    // Counts the calls for the graph, so the test needs no real graph to copy.
    outlets.copyGraph = [&] { ++graphs; };
    CSPCResultsExportDlg dialog(nullptr, &f.trend, &units, &options, outlets);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_SPC_EXPORT_VALUES));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_SPC_EXPORT_CSV));
    EXPECT_FALSE(dialog.GetDlgItem(IDC_SPC_EXPORT_PICTURE)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(IDC_SPC_EXPORT_FILE_NAME)->isEnabled());
    dialog.CheckDlgButton(IDC_SPC_EXPORT_TO_FILE, 1);
    // Setting a check box from code is followed by UpdateControls by hand, which brings the
    // enabled state of the other controls in line.
    dialog.UpdateControls();
    EXPECT_TRUE(dialog.GetDlgItem(IDC_SPC_EXPORT_FILE_NAME)->isEnabled());

    // A folder that is not there: told, and the dialog stays.
    int told = 0;
    // The comma expression counts the message and then answers OK. The handler stays for the rest
    // of the test, so told covers both OnOK calls.
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest&) { return ++told, IDOK; });
    dynamic_cast<QLineEdit*>(dialog.GetDlgItem(IDC_SPC_EXPORT_FILE_NAME))->setText("/no/such/folder/values.csv");
    dialog.OnOK();
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(dialog.m_bWroteSomething);

    dialog.CheckDlgButton(IDC_SPC_EXPORT_VALUES, 0);
    dialog.CheckDlgButton(IDC_SPC_EXPORT_GRAPH, 1);
    dialog.UpdateControls();
    // The file box is still checked and the bad folder still entered, but with the graph chosen
    // neither counts: the next OnOK copies the graph and told stays at 1.
    EXPECT_FALSE(dialog.GetDlgItem(IDC_SPC_EXPORT_TO_FILE)->isEnabled());
    dialog.OnOK();
    EXPECT_EQ(graphs, 1);
    EXPECT_EQ(told, 1);
}

// The dialog's Help button shows its own topic.
TEST(SpcResultsExportDialog, HelpShowsTheDialogsTopic)
{
    kalvix::ui::test::App();
    CFakeAppServices services;
    STrendFixture f;
    CUnitsFormatter units;
    CGlobalOptions options{0};
    CSPCResultsExportDlg dialog(nullptr, &f.trend, &units, &options, {});
    dialog.OnInitDialog();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QPushButton* help = buttons->button(QDialogButtonBox::Help);
    ASSERT_NE(help, nullptr);
    help->click();
    // Comparing the whole list also proves that one click asks for help exactly once.
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{IDD_SPC_RESULTS_EXPORT}));
}

// A new export file starts in the run folder, or in the remembered one while
// folders are remembered; a file there already is replaced only on Yes.
TEST(SpcResultsExportDialog, TheFileStartsInTheRunFolderAndAnOldFileIsReplacedOnlyOnYes)
{
    kalvix::ui::test::App();
    LoadEnglishTexts();
    kalvix::testing::ScopedStringLoader strings;
    STrendFixture f;
    CUnitsFormatter units;
    CGlobalOptions options{0};
    const fs::path dir = fs::temp_directory_path() / ("kalvix-spc-export-dlg-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "runs");
    fs::create_directories(dir / "last");
    options.SetVekfileDir((dir / "runs").string().c_str());
    options.SetLastVekfileDir((dir / "last").string().c_str());
    auto field = [](CSPCResultsExportDlg& dialog) {
        return dynamic_cast<QLineEdit*>(dialog.GetDlgItem(IDC_SPC_EXPORT_FILE_NAME));
    };
    // With remembering off (0) the name starts in runs, with it on (1) in last. The suggested
    // name, Export, has no extension yet.
    for (const auto& [remember, folder] : {std::pair{0, dir / "runs"}, std::pair{1, dir / "last"}}) {
        options.SetRememberLastDirectory(remember);
        CSPCResultsExportDlg dialog(nullptr, &f.trend, &units, &options, {});
        dialog.OnInitDialog();
        EXPECT_EQ(field(dialog)->text().toStdString(), (folder / "Export").string()) << remember;
        EXPECT_FALSE(dialog.GetDlgItem(IDC_SPC_EXPORT_BROWSE)->isEnabled());
        dialog.CheckDlgButton(IDC_SPC_EXPORT_TO_FILE, 1);
        dialog.UpdateControls();
        EXPECT_TRUE(dialog.GetDlgItem(IDC_SPC_EXPORT_BROWSE)->isEnabled());
    }

    const fs::path old = dir / "runs" / "values.csv";
    // The unnamed stream closes at the end of the statement, so the old content is on disk before
    // any dialog looks for it.
    std::ofstream(old) << "old";
    auto content = [&old] {
        std::ifstream in(old, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // No has to come first: it leaves "old" in place, so the second round still finds a file to
    // ask about before Yes replaces it.
    for (int answer : {IDNO, IDYES}) {
        CSPCResultsExportDlg dialog(nullptr, &f.trend, &units, &options, {});
        dialog.OnInitDialog();
        dialog.CheckDlgButton(IDC_SPC_EXPORT_TO_FILE, 1);
        dialog.UpdateControls();
        // Typed with an extension, written with the format's.
        field(dialog)->setText(QString::fromStdString((dir / "runs" / "values.txt").string()));
        std::vector<std::string> asked;
        kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& shown) {
            asked.emplace_back(shown.text);
            return answer;
        });
        dialog.OnOK();
        // The name typed was values.txt, yet the question comes up because values.csv exists: the
        // check uses the name with the format's extension.
        ASSERT_EQ(asked.size(), 1u) << answer;
        EXPECT_EQ(asked[0], "A file of this name exists already. Do you want to replace it?");
        EXPECT_EQ(dialog.m_bWroteSomething, answer == IDYES);
        EXPECT_EQ(content() == "old", answer == IDNO);
    }
    // The typed name itself must never have been written, in either round.
    EXPECT_FALSE(fs::exists(dir / "runs" / "values.txt"));
    fs::remove_all(dir);
}

} // namespace spc_results_export_test
