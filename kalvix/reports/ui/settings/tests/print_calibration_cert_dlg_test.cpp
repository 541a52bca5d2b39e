// The certificate print dialog: which source it offers, what a logger read
// leaves in the print settings (nothing after a failed read), the PDF
// target and Cancel.

#include "kalvix/reports/ui/settings/print_calibration_cert_dlg.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace print_calibration_cert_dlg_test {

namespace {

// Each test gets a fresh fixture, so the temporary folder, the print settings and the recorded
// messages start anew. The tests call the dialog's handlers directly, without a modal loop, and
// read the result straight afterwards through GetEndCode, which is 0 as long as the dialog has not
// ended.
class CertificateDialog : public ::testing::Test
{
protected:
    CertificateDialog()
    {
        kalvix::ui::test::App();
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string and not a literal. The folder it makes becomes the reports folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "kalvix-cert-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        options.SetReportsDir(folder.c_str());
        // The cancel test relies on this 6: it is the value JobReportType has to return to.
        settings.ReportType = 6;
    }
    ~CertificateDialog() override
    {
        // The overload with an error code reports a failure instead of throwing, and an exception
        // leaving a destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // No test deletes what this returns: the pointer is handed on to a run, to the print settings
    // or to the list a logger read fills.
    static CCalCertInfo* Certificate(unsigned short reference)
    {
        auto* c = new CCalCertInfo;
        c->m_nReferenceNumber = reference;
        return c;
    }

    QRadioButton* Radio(CPrintCalibrationCertDlg& d, int id) { return d.GetDlgItemAs<QRadioButton>(id); }

    // The dialog takes its texts from this table by number, and the tests compare captions and
    // messages with these same words, so a text changed here has to change in the expectations
    // too.
    CScopedStringTable strings{{{1654, "The run holds no certificates."}, {1647, ".pdf"},
                                {1696, "Certificates"}, {1690, "Replace %s?"},
                                {1697, "Choose the folder"}, {140, "Connect the logger."},
                                {1962, "Bring the logger within range."}, {42842, "From the interfaces"},
                                {42843, "From the logger"}, {42844, "Connect the logger by cable."}}};
    std::string folder;
    CGlobalOptions options;
    CPrintOptions settings;
    std::vector<std::string> messages;
    // Read at the moment a box is raised, so a test can change the reply between two dialogs, as
    // the PDF test does with IDNO.
    int answer = IDYES;
    // Message boxes are answered here instead of being shown. The handler uses messages and answer
    // through this, so it is declared after them: members are destroyed in reverse order, and the
    // handler goes first.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return answer;
    }};
};

} // namespace

TEST_F(CertificateDialog, TheSourcesOnOffer)
{
    struct Case
    {
        const char* name;
        bool run;
        bool runCertificates;
        bool runChecked;
        bool runEnabled;
        const char* warning;
    };
    // The first two cases give the same radio buttons, the logger chosen and the run disabled. The
    // warning is what tells a run without certificates from no run at all.
    for (const Case& c : {Case{"no run", false, false, false, false, ""},
                          Case{"run without certificates", true, false, false, false, "The run holds no certificates."},
                          Case{"run with certificates", true, true, true, true, ""}})
    {
        CVekfile run;
        if (c.runCertificates)
            run.AddCalCertInfo(Certificate(1));
        // The empty last argument stands where other tests pass the function that reads the
        // logger. OK is not pressed here, so no read is started.
        CPrintCalibrationCertDlg dialog(nullptr, &settings, &options, c.run ? &run : nullptr, {});
        dialog.OnInitDialog();
        EXPECT_EQ(Radio(dialog, CPrintCalibrationCertDlg::kRunRadio)->isChecked(), c.runChecked) << c.name;
        EXPECT_EQ(Radio(dialog, CPrintCalibrationCertDlg::kRunRadio)->isEnabled(), c.runEnabled) << c.name;
        // The negation checks that exactly one of the two sources is chosen in every case.
        EXPECT_EQ(Radio(dialog, CPrintCalibrationCertDlg::kLoggerRadio)->isChecked(), !c.runChecked) << c.name;
        EXPECT_EQ(dialog.GetDlgItemAs<QLabel>(CPrintCalibrationCertDlg::kWarningText)->text().toStdString(),
                  c.warning)
            << c.name;
        // The PDF fields follow the box.
        EXPECT_FALSE(dialog.GetDlgItem(CPrintCalibrationCertDlg::kNameEdit)->isEnabled());
        // No event loop runs between this line and the next check, so the name field has to be
        // enabled while setChecked is still running.
        dialog.GetDlgItemAs<QCheckBox>(CPrintCalibrationCertDlg::kPdfCheck)->setChecked(true);
        EXPECT_TRUE(dialog.GetDlgItem(CPrintCalibrationCertDlg::kNameEdit)->isEnabled());
    }
}

TEST_F(CertificateDialog, LoggerCertificatesGoIntoThePrintSettings)
{
    CPrintCalibrationCertDlg dialog(nullptr, &settings, &options, nullptr,
                                    [](std::vector<CCalCertInfo*>& list) {
                                        // The numbers 1, 2, 3 differ so that the check on index 2,
                                        // expecting 3, proves the order is kept as well as the
                                        // count.
                                        for (unsigned short r : {1, 2, 3})
                                            list.push_back(Certificate(r));
                                        return true;
                                    });
    dialog.OnInitDialog();
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    // OK sets 17 for the run's certificates too, as the failed-read test shows, so the job type
    // does not tell the two sources apart.
    EXPECT_EQ(settings.JobReportType, 17);
    // An assertion that stops the test, because the next line dereferences the third entry.
    ASSERT_EQ(settings.GetCalibrationCertificateCount(), 3);
    EXPECT_EQ(settings.GetCalibrationCertificate(2)->m_nReferenceNumber, 3);
    EXPECT_EQ(dialog.GetPdfResult(), 0) << "without the PDF box the print goes to the printer";
}

TEST_F(CertificateDialog, AReadThatFailsPartWayLeavesNoCertificates)
{
    // With one old certificate in place, a count of 0 afterwards proves that the failed read
    // cleared the list. Without it, 0 could just mean that nothing was added.
    settings.AddCalibrationCertificate(Certificate(9));  // from an earlier read
    CVekfile run;
    run.AddCalCertInfo(Certificate(1));
    // The reader has put two certificates in the list before it returns false. The return value
    // decides, not the list: 1 old and 2 new entries still have to end as 0 in the settings.
    CPrintCalibrationCertDlg dialog(nullptr, &settings, &options, &run, [](std::vector<CCalCertInfo*>& list) {
        list.push_back(Certificate(1));
        list.push_back(Certificate(2));
        return false;  // the third could not be read
    });
    dialog.OnInitDialog();
    // A run with certificates makes the run the initial choice, so the logger has to be picked
    // explicitly for the reader to be called.
    Radio(dialog, CPrintCalibrationCertDlg::kLoggerRadio)->setChecked(true);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), 0) << "the dialog stays open";
    // The busy state has to end on the failing path as well, since the same dialog takes a second
    // OK below.
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_EQ(settings.GetCalibrationCertificateCount(), 0);

    // Printing the run's certificates now prints the run's, not a stale list.
    Radio(dialog, CPrintCalibrationCertDlg::kRunRadio)->setChecked(true);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    // The run holds one certificate, yet the count stays 0: choosing the run leaves the list in
    // the settings empty instead of copying the run's certificates into it.
    EXPECT_EQ(settings.GetCalibrationCertificateCount(), 0);
    EXPECT_EQ(settings.JobReportType, 17);
}

TEST_F(CertificateDialog, PdfTargetAndCancel)
{
    CVekfile run;
    run.AddCalCertInfo(Certificate(1));
    {
        CPrintCalibrationCertDlg dialog(nullptr, &settings, &options, &run, {});
        dialog.OnInitDialog();
        dialog.GetDlgItemAs<QCheckBox>(CPrintCalibrationCertDlg::kPdfCheck)->setChecked(true);
        // Typed without an extension, the name has to come out as certs.pdf in the path checked
        // below.
        dialog.GetDlgItemAs<QLineEdit>(CPrintCalibrationCertDlg::kNameEdit)->setText("certs");
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        EXPECT_EQ(dialog.GetPdfResult(), 1);
        EXPECT_EQ(settings.JobPDFAction, 1) << "written, then opened";
        EXPECT_NE(settings.JobPDFFilePath.find("certs.pdf"), std::string::npos);
    }
    {
        // An existing file is replaced only when the user says so.
        std::ofstream(folder + "/certs.pdf") << "old";
        answer = IDNO;
        CPrintCalibrationCertDlg dialog(nullptr, &settings, &options, &run, {});
        dialog.OnInitDialog();
        dialog.GetDlgItemAs<QCheckBox>(CPrintCalibrationCertDlg::kPdfCheck)->setChecked(true);
        // This time the extension is typed. The question about replacing can only come up if it is
        // not added twice, because certs.pdf.pdf does not exist in the folder.
        dialog.GetDlgItemAs<QLineEdit>(CPrintCalibrationCertDlg::kNameEdit)->setText("certs.pdf");
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), 0);
        // Stops the test when no box was raised, because back() on an empty vector is undefined.
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.back().find("Replace"), std::string::npos);
    }
    {
        // A blank name or a missing folder keeps the dialog open.
        CPrintCalibrationCertDlg dialog(nullptr, &settings, &options, &run, {});
        dialog.OnInitDialog();
        dialog.GetDlgItemAs<QCheckBox>(CPrintCalibrationCertDlg::kPdfCheck)->setChecked(true);
        // Two blanks and the extension count as a blank name, so the extension alone does not make
        // a name valid.
        dialog.GetDlgItemAs<QLineEdit>(CPrintCalibrationCertDlg::kNameEdit)->setText("  .pdf");
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), 0);
        // A valid name from here on, which leaves the missing folder as the reason for the next
        // refusal.
        dialog.GetDlgItemAs<QLineEdit>(CPrintCalibrationCertDlg::kNameEdit)->setText("x");
        // A folder chosen that is gone by OK is reported, nothing written.
        const std::string gone = folder + "/gone";
        // The folder exists while it is being chosen and is removed before OK, so the check under
        // test is the one OK makes, not one made while browsing.
        std::filesystem::create_directory(gone);
        const FolderChooser previous =
            SetFolderChooser([&gone](QWidget*, const CString&, const CString&) { return CString(gone.c_str()); });
        dialog.OnBrowseFolder();
        SetFolderChooser(previous);
        std::filesystem::remove(gone);
        // Drops what earlier steps recorded, so that the count of one below covers this OK alone.
        messages.clear();
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages.back().find(gone), std::string::npos) << messages.back();
        // Cancel puts the job report type back.
        settings.JobReportType = 17;
        // JobReportType goes from 17 to 6, the ReportType the fixture set, so Cancel undoes the
        // job type even after refused attempts at OK.
        dialog.OnCancel();
        EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
        EXPECT_EQ(settings.JobReportType, 6);
    }
}

// The logger source's block: the thermocouple-interface block and the second
// step only for a type-19 logger (the dialog closing up over them), the
// first step by transport, the second never over Bluetooth.
TEST_F(CertificateDialog, TheLoggerStepsFollowTheLoggerTypeAndTransport)
{
    struct Case
    {
        const char* name;
        int loggerType;
        int transport;
        bool interfaces;
        const char* loggerRadio;
        const char* firstStep;
        bool secondStep;
    };
    // Both maps are keyed by whether the interface block is shown: true is filled by type 19 on a
    // cable, false by type 16 on a cable.
    std::map<bool, int> radioTop;
    std::map<bool, int> height;
    for (const Case& c : {Case{"type 19 on a cable", 19, 2, true, "From the interfaces", "Connect the logger by cable.", true},
                          Case{"type 19 over Bluetooth", 19, 1, true, "From the interfaces",
                               "Bring the logger within range.", false},
                          Case{"type 16 on a cable", 16, 0, false, "From the logger", "Connect the logger.", false},
                          Case{"type 23 over Bluetooth", 23, 1, false, "From the logger",
                               "Bring the logger within range.", false}})
    {
        // Set before the dialog is built, since the captions and the blocks shown are checked
        // right after OnInitDialog.
        options.SetLastLoggerType(c.loggerType);
        int transportAsked = 0;
        CPrintCalibrationCertDlg dialog(nullptr, &settings, &options, nullptr, {}, [&] {
            // Counts the calls, so the test fails both when the transport is not asked for and
            // when it is asked for twice.
            ++transportAsked;
            return c.transport;
        });
        dialog.OnInitDialog();
        EXPECT_EQ(transportAsked, 1) << c.name;
        // The dialog is not shown here, so isVisible would be false for every control. isVisibleTo
        // tells whether the control would appear if the dialog were shown.
        auto shown = [&dialog](int id) { return dialog.GetDlgItem(id)->isVisibleTo(&dialog); };
        EXPECT_EQ(shown(CPrintCalibrationCertDlg::kInterfacesHeading), c.interfaces) << c.name;
        EXPECT_EQ(shown(CPrintCalibrationCertDlg::kInterfacesText), c.interfaces) << c.name;
        EXPECT_EQ(Radio(dialog, CPrintCalibrationCertDlg::kLoggerRadio)->text().toStdString(), c.loggerRadio) << c.name;
        EXPECT_TRUE(shown(CPrintCalibrationCertDlg::kFirstStepBullet)) << c.name;
        EXPECT_EQ(dialog.GetDlgItemAs<QLabel>(CPrintCalibrationCertDlg::kFirstStep)->text().toStdString(), c.firstStep)
            << c.name;
        EXPECT_EQ(shown(CPrintCalibrationCertDlg::kSecondStepBullet), c.secondStep) << c.name;
        EXPECT_EQ(shown(CPrintCalibrationCertDlg::kSecondStep), c.secondStep) << c.name;
        // The Bluetooth cases would overwrite the cable measurements under the same keys. Type 19
        // over Bluetooth also lacks the second step, so its height would not be that of the full
        // layout.
        if (c.transport == 1)
            continue;
        // Applies the pending layout at once; without it the positions and the height could still
        // be those from before the controls were hidden.
        dialog.layout()->activate();
        radioTop[c.interfaces] = dialog.GetDlgItem(CPrintCalibrationCertDlg::kRunRadio)->y();
        height[c.interfaces] = dialog.height();
    }
    // Without the block the controls below it move up and the dialog is
    // shorter, by at least the block's text.
    EXPECT_GT(radioTop[true] - radioTop[false], 2 * QFontMetrics(QApplication::font()).height());
    // The limit is two text lines in the current font, not a pixel count, so it holds for other
    // fonts. The difference also takes in the second step, which type 16 lacks.
    EXPECT_GT(height[true] - height[false], 2 * QFontMetrics(QApplication::font()).height());
}

// The proposed PDF folder: the reports folder when it exists, else the home
// folder (a fresh installation's reports folder was never made, and OK would
// refuse it), ending in this system's separator; OK takes what it proposes.
TEST_F(CertificateDialog, TheProposedPdfFolderIsOneThatExists)
{
    struct Case
    {
        const char* name;
        std::string reports;
        std::string shown;
    };
    const std::string home = QDir::homePath().toStdString();
    for (const Case& c : {Case{"the reports folder", folder, folder + "/"},
                          Case{"a reports folder never made", folder + "/Reports", home + "/"}})
    {
        // Set anew for each case because OK writes the folder it used back into the options, as
        // the browse test shows.
        options.SetReportsDir(c.reports.c_str());
        CVekfile run;
        run.AddCalCertInfo(Certificate(1));
        CPrintCalibrationCertDlg dialog(nullptr, &settings, &options, &run, {});
        dialog.OnInitDialog();
        // The reports folder was set without a closing separator, so the expected text also proves
        // that the dialog adds one.
        EXPECT_EQ(std::string(dialog.GetFolder()), c.shown) << c.name;
        QWidget* folderText = dialog.GetDlgItem(CPrintCalibrationCertDlg::kFolderText);
        ASSERT_NE(dialog.GetToolTip(), nullptr) << c.name;
        EXPECT_EQ(std::string(dialog.GetToolTip()->GetToolText(folderText)), c.shown)
            << c.name << ": the whole path as the tooltip";
        EXPECT_TRUE(folderText->toolTip().isEmpty()) << c.name << ": one tooltip, the dialog's";
        dialog.GetDlgItemAs<QCheckBox>(CPrintCalibrationCertDlg::kPdfCheck)->setChecked(true);
        // The second case points into the real home folder, so the name is one that is unlikely to
        // exist there and raise the replace question.
        dialog.GetDlgItemAs<QLineEdit>(CPrintCalibrationCertDlg::kNameEdit)->setText("kalvix-cert-test-none");
        messages.clear();
        dialog.OnOK();
        // On failure the output carries the last box the dialog raised, which names the reason for
        // the refusal; messages was cleared just before so that it belongs to this OK.
        EXPECT_EQ(dialog.GetEndCode(), IDOK) << c.name << (messages.empty() ? "" : ": " + messages.back());
        EXPECT_EQ(settings.JobPDFFilePath, c.shown + "kalvix-cert-test-none.pdf") << c.name;
    }
}

// Browse: the chooser starts from the folder shown; the folder chosen is
// shown and taken by OK (into the PDF path and the reports folder); a
// cancelled choice keeps the folder. The button follows the PDF box.
TEST_F(CertificateDialog, BrowseChoosesThePdfFolder)
{
    const std::string chosenFolder = folder + "/certificates";
    std::filesystem::create_directory(chosenFolder);
    std::vector<std::string> starts;
    std::vector<std::string> titles;
    // The chooser reads this variable by reference at each call, so assigning to it changes the
    // next reply without installing another chooser.
    CString answerFolder = chosenFolder.c_str();
    const FolderChooser previous = SetFolderChooser([&](QWidget*, const CString& initial, const CString& title) {
        starts.emplace_back(initial);
        titles.emplace_back(title);
        return answerFolder;
    });
    CVekfile run;
    run.AddCalCertInfo(Certificate(1));
    CPrintCalibrationCertDlg dialog(nullptr, &settings, &options, &run, {});
    dialog.OnInitDialog();
    QWidget* browse = dialog.GetDlgItem(CPrintCalibrationCertDlg::kBrowseButton);
    ASSERT_NE(browse, nullptr);
    EXPECT_FALSE(browse->isEnabled()) << "no PDF: no folder to choose";
    dialog.GetDlgItemAs<QCheckBox>(CPrintCalibrationCertDlg::kPdfCheck)->setChecked(true);
    EXPECT_TRUE(browse->isEnabled());

    dialog.OnBrowseFolder();
    EXPECT_EQ(starts, (std::vector<std::string>{folder + "/"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"Choose the folder"}));
    EXPECT_EQ(std::string(dialog.GetFolder()), chosenFolder + "/") << "a separator added";
    EXPECT_EQ(std::string(dialog.GetToolTip()->GetToolText(dialog.GetDlgItem(CPrintCalibrationCertDlg::kFolderText))),
              chosenFolder + "/");

    answerFolder = CString();  // cancelled
    dialog.OnBrowseFolder();
    // Also proves that the chooser was opened a second time: otherwise the last start recorded
    // would still be the reports folder.
    EXPECT_EQ(starts.back(), chosenFolder + "/") << "the next choice starts where the last ended";
    EXPECT_EQ(std::string(dialog.GetFolder()), chosenFolder + "/") << "a cancelled choice keeps the folder";

    dialog.GetDlgItemAs<QLineEdit>(CPrintCalibrationCertDlg::kNameEdit)->setText("run certs");
    dialog.OnOK();
    // The chooser installed above refers to locals of this test, so the previous one is put back
    // before they go out of scope.
    SetFolderChooser(previous);
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(settings.JobPDFFilePath, chosenFolder + "/run certs.pdf");
    // OK stores the folder with its separator, in the form the dialog shows, and not as the
    // chooser returned it.
    EXPECT_EQ(std::string(options.GetReportsDir()), chosenFolder + "/") << "the next print starts there";
}

} // namespace print_calibration_cert_dlg_test
