// Text a user types with accents, the en dash, the degree sign and quotes
// goes the whole way as typed: Edit > Run Notes, the stored run file, the
// notes dialog opened again, the printed report (Print to PDF) and the
// raw-measurement exports, which scripts read with pandas and the csv module.
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/command_windows_fixture.h"
#include "kalvix/dialogs/ui/runfile/vekfile_notes_dlg.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "kalvix/reports/ui/printview/print_to_pdf_dlg.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdlib>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace typed_text_round_trip_test {

using namespace app_ui_fixture;

// The literal is split after \xB0 because a hex escape takes in each hex digit that follows, and
// the C of the degree unit is one.
const char* const kTypedUtf8 = "Caf\xC3\xA9 Z\xC3\xBCrich, K\xC3\xB6ln \xE2\x80\x93 5 \xC2\xB0" "C; \"quoted\"";
// The same text in Windows-1252, one byte for each character: the accented e is E9 here and C3 A9
// above, the en dash 96 here and E2 80 93 above.
const char* const kStored1252 = "Caf\xE9 Z\xFCrich, K\xF6ln \x96 5 \xB0" "C; \"quoted\"";

// Runs a shell command and returns what it wrote to its standard output, read to the end before
// pclose waits for it. `status` receives the wait status, to be read with WEXITSTATUS; if the pipe
// cannot be opened it keeps its old value and the text is empty.
std::string Output(const std::string& command, int& status)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        status = pclose(pipe);
    }
    return text;
}

std::string FileText(const std::string& path)
{
    // Binary mode keeps the CR LF pairs that the test searches for. A file that cannot be opened
    // gives an empty text, which the test catches before it looks further.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture opens a written run of three probes and answers each window a command brings up:
// modal dialogs go to `answer`, which a test sets anew before the command, and message boxes are
// kept in `messages` and agreed to.
class TypedTextRoundTrip : public CommandWindowsFixture
{
protected:
    TypedTextRoundTrip()
    {
        // The printed report is looked for in this folder, so the reports directory has to be set
        // before anything is printed.
        options.SetReportsDir(folder.Path("").c_str());
        SetVekfileSaveOptions(&options);
        path = WriteRunFile(folder.Path("line 3.vek"), 3, 40);
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_EQ(doc.OpenVekfile(path.c_str()), 1);
    }

    // The dialogs the commands open, answered the way a user would.
    ~TypedTextRoundTrip() override { SetVekfileSaveOptions(nullptr); }

    std::function<int(QDialog&)> answer;
    // With no answer set, a dialog is rejected, so an unexpected one cannot hold up the test. The
    // handler is declared after `answer`, and so is gone before the function it calls.
    kalvix::ui::CScopedModalLoopHandler dialogs{[this](QDialog& shown) {
        return answer ? answer(shown) : static_cast<int>(QDialog::Rejected);
    }};
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& r) {
        messages.emplace_back(r.text);
        // The low four bits of the type name the buttons, the higher ones the icon and the default
        // button: MB_YESNO (4) with MB_ICONQUESTION (0x20) is 0x24, and 0x24 & 0xF is 4 again, so
        // the answer is Yes.
        return (r.type & 0xF) == MB_YESNO || (r.type & 0xF) == MB_YESNOCANCEL ? IDYES : IDOK;
    }};
    std::string path;
};

TEST_F(TypedTextRoundTrip, RunNotesComeBackAsTypedInTheFileTheReportAndTheExports)
{
    const QString typed = QString::fromUtf8(kTypedUtf8);
    answer = [&typed](QDialog& shown) {
        auto* notes = qobject_cast<CVekfileNotesDlg*>(&shown);
        if (notes == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // The handler stands in for the modal loop, so it shows the dialog and processes events
        // itself, and returns the result that OnOK left.
        notes->show();
        QApplication::processEvents();
        notes->GetNotesEdit()->setPlainText(typed);
        notes->GetOperatorEdit()->setText(typed);
        notes->GetCompanyEdit()->setText(typed);
        notes->OnOK();
        return notes->result();
    };
    Run(ID_RUN_NOTES);
    // The text is already Windows-1252 in memory, before any file is written: the conversion
    // belongs to the dialog, not to saving.
    ASSERT_EQ(doc.GetVekfile()->GetNotes(), CString(kStored1252));

    // Saved and read back: the stored file holds the Windows-1252 text.
    Run(ID_FILE_SAVE);
    // Loaded into a run of its own, past the open document, so the comparison sees the file's
    // content and not the notes still in memory.
    CVekfile reread(0);
    CString error;
    ASSERT_TRUE(::LoadVekfile(&reread, path.c_str(), error, 0)) << error.GetString();
    EXPECT_EQ(reread.GetNotes(), CString(kStored1252));
    EXPECT_EQ(reread.GetOperatorName(), CString(kStored1252));

    // The notes dialog opened again shows what was typed.
    QString shownAgain;
    answer = [&shownAgain](QDialog& shown) {
        auto* notes = qobject_cast<CVekfileNotesDlg*>(&shown);
        if (notes == nullptr)
            return static_cast<int>(QDialog::Rejected);
        notes->show();
        QApplication::processEvents();
        // Read before OnCancel closes the dialog; cancelling keeps this second visit from changing
        // the run.
        shownAgain = notes->GetNotesEdit()->toPlainText();
        notes->OnCancel();
        return notes->result();
    };
    Run(ID_RUN_NOTES);
    EXPECT_EQ(shownAgain, typed);

    // The printed report names the operator as typed.
    answer = [](QDialog& shown) {
        auto* pdf = qobject_cast<CPrintToPdfDlg*>(&shown);
        if (pdf == nullptr)
            return static_cast<int>(QDialog::Rejected);
        pdf->GetNameEdit()->setText("notes report");
        pdf->OnOK();
        return pdf->result();
    };
    Run(ID_PRINT_TO_PDF);
    int status = 0;
    // The file name holds a space, hence the quotes for the shell.
    const std::string report = Output("pdftotext '" + folder.Path("notes report.pdf") + "' - 2>/dev/null", status);
    // A shell returns 127 when it cannot find the command; without pdftotext the report's text
    // goes unchecked.
    if (WEXITSTATUS(status) != 127) {
        EXPECT_NE(report.find("Caf\xC3\xA9 Z\xC3\xBCrich, K\xC3\xB6ln"), std::string::npos) << report;
        // The accented e is C3 A9 in UTF-8. Taken for single-byte text and encoded again it
        // becomes C3 83 C2 A9, so C3 83 after "Caf" gives the mistake away.
        EXPECT_EQ(report.find("Caf\xC3\x83"), std::string::npos) << "no text read twice as UTF-8";
    }

    // The raw measurements as CSV with the full header, and compact: UTF-8
    // files that pandas and the csv module read alike, the values those of
    // the run.
    const CVekfile* run = doc.GetVekfile();
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "full header");
        // Each layout has its own file name, so the second pass cannot read what the first one
        // wrote.
        const std::string base = folder.Path(compact ? "compact" : "full");
        CGlobalDebugOptions debug;
        CResultsExportDlg exportDialog(SResultsExportContext{.run = doc.GetVekfile()}, &options, &debug, &units);
        exportDialog.show();
        QApplication::processEvents();
        exportDialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_RAW)->setChecked(true);
        exportDialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_CSV)->setChecked(true);
        exportDialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RAW_HEADER)->setChecked(true);
        exportDialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RAW_COMPACT)->setChecked(compact);
        exportDialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_TO_FILE)->setChecked(true);
        exportDialog.UpdateControls();
        // Without the run's own folder the export goes to exactly `base` plus .csv, where it is
        // read below.
        exportDialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RUN_FOLDER)->setChecked(false);
        exportDialog.UpdateFileControls();
        exportDialog.GetDlgItemAs<QLineEdit>(CResultsExportDlg::IDC_FILE_NAME)->setText(QString::fromStdString(base));
        exportDialog.OnOK();
        const std::string file = base + ".csv";
        const std::string text = FileText(file);
        // When nothing was written, the last message box usually tells why, so its text goes into
        // the failure.
        ASSERT_FALSE(text.empty()) << (messages.empty() ? "" : messages.back());
        // The header's value one quoted cell, its commas and quotes held.
        std::string quoted = "\"";
        // CSV doubles a quote inside a quoted cell: the typed "quoted" becomes ""quoted"", and the
        // closing quote of the cell follows. The comma after the city needs no change there.
        for (const char* c = kTypedUtf8; *c != '\0'; ++c)
            quoted += *c == '"' ? std::string("\"\"") : std::string(1, *c);
        quoted += "\"\r\n";
        // The note is looked for in the full header only; the operator's line is expected in both
        // layouts.
        if (!compact) {
            EXPECT_NE(text.find("#note #1," + quoted), std::string::npos) << "UTF-8 in the file";
        }
        EXPECT_NE(text.find("#operator," + quoted), std::string::npos) << text.substr(0, 400);
        EXPECT_EQ(text.find("\r\n,\r\n"), std::string::npos) << "no line that is neither header nor data";

        // Errors of the script are joined to its output, so a failed run shows them through
        // `read`.
        const std::string read = Output(std::string(KALVIX_SYSTEM_PYTHON) + " " KALVIX_SOURCE_DIR
                                        "/kalvix/reports/tests/read_export_pandas.py '" + file + "' 2>&1", status);
        if (WEXITSTATUS(status) == 2)
            continue;   // no pandas on this machine
        ASSERT_EQ(WEXITSTATUS(status), 0) << read;
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(read);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> cells;
            std::istringstream fields(line);
            for (std::string cell; std::getline(fields, cell, '\t');)
                cells.push_back(cell);
            rows.push_back(cells);
        }
        // One row more than there are samples, for the headings; row r therefore holds sample r -
        // 1.
        ASSERT_EQ(rows.size(), static_cast<size_t>(run->GetProbeResult(0)->GetSampleCount()) + 1) << read;
        // Probe 1 stands in column 1 of the full layout and in column 0 of the compact one.
        const size_t first = compact ? 0 : 1;   // the full layout numbers its rows
        for (int p = 0; p < 3; ++p)
            EXPECT_NE(rows[0][first + static_cast<size_t>(p)].find("#" + std::to_string(p + 1)), std::string::npos)
                << "the column is named by its probe: " << rows[0][first + static_cast<size_t>(p)];
        for (size_t r = 1; r < rows.size(); ++r)
            for (int p = 0; p < 3; ++p) {
                // The full layout writes each reading as it is (the digits
                // that give it back); the compact one as the screen shows it.
                const double reading = run->GetProbeResult(p)->GetValue(static_cast<unsigned>(r - 1));
                char expected[32];
                std::snprintf(expected, sizeof expected, "%.1f", reading);
                std::string cell = rows[r][first + static_cast<size_t>(p)];
                // Drops the padding on the left; a cell of blanks alone becomes empty, since erase
                // then runs to the end.
                cell.erase(0, cell.find_first_not_of(' '));
                if (compact) {
                    ASSERT_EQ(cell, expected) << "row " << r << ", probe " << p + 1;
                } else {
                    // Equality without a tolerance: a reading of 21.37 may stand as 21.4 in the
                    // compact file, but here the digits must give back the very same double.
                    ASSERT_EQ(std::strtod(cell.c_str(), nullptr), reading) << cell << ", row " << r << ", probe " << p + 1;
                }
            }
    }
}

}  // namespace typed_text_round_trip_test
