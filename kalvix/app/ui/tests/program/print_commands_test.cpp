// From the main window's print commands to the report engine, the way a
// user goes: Print to PDF asks for the file and writes it; Print Preview
// shows the run's pages in the main window's place.
#include "kalvix/controls/ui/buttons/hyper_link.h"
#include <QUrl>
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/command_runner_registrations.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/command_windows_fixture.h"
#include "kalvix/dialogs/ui/runfile/vekfile_extract_dlg.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/ui/settings/print_calibration_cert_dlg.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/ui/printview/kalvix_preview_view.h"
#include "kalvix/reports/ui/printview/print_to_pdf_dlg.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/print_view.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/reports/ui/settings/report_wizard.h"
#include "platform/ui/command.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <optional>

namespace print_commands_test {

using namespace app_ui_fixture;

class PrintCommandsTest : public CommandWindowsFixture
{
protected:
    PrintCommandsTest()
    {
        options.SetReportsDir(folder.Path("").c_str());
        AddRunEntry(MakeRun(3, 200), "oven run.vek", "run");
    }

    // A calibration certificate of the run (serial 4321) and the comms
    // manager the certificate commands ask; the print the certificate dialog
    // posts reaches the document as the main window's command.
    void GiveTheRunACertificate()
    {
        commsManager.emplace(0, &commsHost);
        services.commsManager = &*commsManager;
        auto* certificate = new CCalCertInfo;
        certificate->m_nSerialNumber = 4321;
        doc.GetVekfile()->AddCalCertInfo(certificate);
        CCommandRouter::Instance().SetTarget(CCommandRouter::Document, &doc);
    }

    CFakeCommsHost commsHost;
    std::optional<CCommsManager> commsManager;
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& r) {
        messages.emplace_back(r.text);
        return IDOK;
    }};
};

TEST_F(PrintCommandsTest, PrintToPdfAsksForTheFileAndWritesIt)
{
    std::string proposed;
    kalvix::ui::CScopedModalLoopHandler dialogs([&proposed](QDialog& shown) {
        auto* dialog = qobject_cast<CPrintToPdfDlg*>(&shown);
        if (dialog == nullptr)
            return static_cast<int>(QDialog::Rejected);
        proposed = dialog->GetNameEdit()->text().toStdString();
        dialog->GetNameEdit()->setText("Oven report");
        dialog->OnOK();
        return dialog->result();
    });
    doc.OnCmdMsg(ID_PRINT_TO_PDF, nullptr);
    EXPECT_EQ(proposed, "oven run") << "the run's name is proposed";
    const std::string written = folder.Path("Oven report.pdf");
    ASSERT_TRUE(std::filesystem::exists(written)) << (messages.empty() ? "" : messages.front());
    std::ifstream in(written, std::ios::binary);
    char head[5] = {};
    in.read(head, 4);
    EXPECT_STREQ(head, "%PDF");
}

TEST_F(PrintCommandsTest, AReportsFolderThatWasNeverMadeProposesTheRunsFolder)
{
    // A fresh installation has no reports folder yet: the dialog starts in
    // the printed run's folder, where OK can write.
    options.SetReportsDir(folder.Path("never made").c_str());
    std::string proposedFolder;
    kalvix::ui::CScopedModalLoopHandler dialogs([&proposedFolder](QDialog& shown) {
        auto* dialog = qobject_cast<CPrintToPdfDlg*>(&shown);
        if (dialog == nullptr)
            return static_cast<int>(QDialog::Rejected);
        proposedFolder = dialog->GetFolderEdit()->text().toStdString();
        dialog->OnOK();
        return dialog->result();
    });
    doc.OnCmdMsg(ID_PRINT_TO_PDF, nullptr);
    while (!proposedFolder.empty() && proposedFolder.back() == '/')
        proposedFolder.pop_back();
    std::string expected = folder.Path("");
    while (!expected.empty() && expected.back() == '/')
        expected.pop_back();
    EXPECT_EQ(proposedFolder, expected);
    EXPECT_TRUE(std::filesystem::exists(folder.Path("oven run.pdf"))) << (messages.empty() ? "" : messages.front());
    std::string kept = static_cast<const char*>(options.GetReportsDir());
    while (!kept.empty() && kept.back() == '/')
        kept.pop_back();
    EXPECT_EQ(kept, expected) << "the next PDF starts where this one went";
}

CKalvixPreviewView* ShownPreview()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CKalvixPreviewView*>(top); found != nullptr && found->isVisible())
            return found;
    return nullptr;
}

TEST_F(PrintCommandsTest, PrintPreviewShowsTheRun)
{
    frame.window.show();
    doc.OnCmdMsg(ID_PRINT_PREVIEW, nullptr);
    CKalvixPreviewView* preview = ShownPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(frame.window.isVisible());
    EXPECT_GE(preview->GetPageCount(), 1);
    preview->close();
    EXPECT_TRUE(frame.window.isVisible());
}

// The program closes runs of its own accord (a live logger that sent
// nothing, a download given up) while the preview is up: a run closed under
// its preview takes the preview along, before a page could read the run,
// and gives the main window back; another run closing leaves it be.
TEST_F(PrintCommandsTest, ARunClosedUnderItsPreviewTakesThePreviewAlong)
{
    AddRunEntry(MakeRun(2, 100), "second run.vek", "second");
    frame.window.show();
    doc.OnCmdMsg(ID_PRINT_PREVIEW, nullptr);
    QPointer<CKalvixPreviewView> preview = ShownPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(doc.GetCurrentIndex(), 1);

    ASSERT_EQ(doc.CloseEntry(0, TRUE, FALSE), 1);
    EXPECT_EQ(ShownPreview(), preview.data()) << "a preview of another run closed";

    ASSERT_EQ(doc.CloseEntry(0, TRUE, FALSE), 1);
    EXPECT_EQ(ShownPreview(), nullptr) << "the preview outlived its run";
    EXPECT_TRUE(frame.window.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());
}

// The preview takes the main window's place and hands it back: under its
// title, maximised when the main window was; a preview the user resized
// leaves the main window at that size, one maximised leaves it maximised.
TEST_F(PrintCommandsTest, ThePreviewAndTheMainWindowSwapPlaces)
{
    struct Case
    {
        const char* what;
        bool mainMaximised;
        bool previewMaximisedAtEnd;
    };
    const Case cases[] = {
        {"normal, resized in the preview", false, false},
        {"maximised, kept so", true, true},
        {"normal, maximised in the preview", false, true},
        {"maximised, restored in the preview", true, false},
    };
    frame.window.setWindowTitle(QStringLiteral("Kalvix - oven run"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.window.setWindowState(Qt::WindowNoState);
        frame.window.setGeometry(40, 50, 700, 500);
        if (c.mainMaximised)
            frame.window.showMaximized();
        else
            frame.window.show();
        QApplication::processEvents();
        doc.OnCmdMsg(ID_PRINT_PREVIEW, nullptr);
        CKalvixPreviewView* preview = ShownPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle().toStdString(), "Kalvix - oven run");
        EXPECT_EQ(preview->isMaximized(), c.mainMaximised);
        if (!c.mainMaximised) {
            EXPECT_EQ(preview->geometry(), QRect(40, 50, 700, 500));
        }
        const QRect resized(60, 70, 640, 420);
        if (c.previewMaximisedAtEnd) {
            preview->showMaximized();
        } else {
            preview->showNormal();
            preview->setGeometry(resized);
        }
        QApplication::processEvents();
        preview->close();
        QApplication::processEvents();
        EXPECT_TRUE(frame.window.isVisible());
        EXPECT_EQ(frame.window.isMaximized(), c.previewMaximisedAtEnd);
        if (!c.previewMaximisedAtEnd) {
            EXPECT_EQ(frame.window.geometry(), resized);
        }
    }
}

TEST_F(PrintCommandsTest, CancelledPrintDialogPrintsNothing)
{
    int dialogsShown = 0;
    kalvix::ui::CScopedModalLoopHandler cancel([&dialogsShown](QDialog&) {
        ++dialogsShown;
        return static_cast<int>(QDialog::Rejected);
    });
    options.GetPrintOptions().JobReportType = 1;
    doc.OnCmdMsg(ID_FILE_PRINT, nullptr);
    EXPECT_EQ(dialogsShown, 1) << "the print dialog";
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(options.GetPrintOptions().JobReportType, options.GetPrintOptions().ReportType);
}

// Edit Report Template asks for the file under its kind ("Open Print
// Options"), listing the template files.
TEST_F(PrintCommandsTest, EditReportTemplateAsksForATemplateFileByItsKind)
{
    CScopedStringTable strings({{2590, "Open %1"},
                                {1792, "Print Options"},
                                {1782, "*.ksp"},
                                {1783, "Report templates and survey print options (*.ksp)|*.ksp||"}});
    std::vector<std::string> titles;
    kalvix::ui::CScopedModalLoopHandler dialogs([&titles](QDialog& shown) {
        titles.push_back(shown.windowTitle().toStdString());
        return static_cast<int>(QDialog::Rejected);
    });
    doc.OnCmdMsg(ID_EDIT_REPORT_TEMPLATE, nullptr);
    EXPECT_EQ(titles, (std::vector<std::string>{"Open Print Options"}));
}

// Edit Report Template on a template under a password: a wrong password
// keeps the prompt, the right one opens the template's wizard on an unlocked
// copy of it.
TEST_F(PrintCommandsTest, ALockedTemplateOpensItsWizardOnceThePasswordIsRight)
{
    const std::string path = folder.Path("locked.ksp");
    CPrintOptions locked;
    locked.ReportTitle = "Line 2";
    locked.SetReportTemplatePassword("pw1", "pw1");
    ASSERT_NE(SaveStoredObject(&locked, path.c_str(), ".ksp", "PrintOptions"), 0);
    std::vector<int> answers;
    kalvix::ui::CScopedModalLoopHandler dialogs([&answers](QDialog& shown) {
        auto* prompt = qobject_cast<CProcessFilePasswordDlg*>(&shown);
        if (prompt == nullptr)
            return static_cast<int>(QDialog::Rejected);
        for (const char* typed : {"pw2", "pw1"}) {
            prompt->findChild<QLineEdit*>()->setText(typed);
            prompt->OnOK();
            answers.push_back(prompt->GetEndCode());
        }
        return prompt->GetEndCode();
    });
    SReportWindowRequest request{SReportWindowRequest::TemplateFile};
    request.templatePath = path.c_str();
    EXPECT_EQ(CCommandRunners::Run(request).value_or(0), IDOK);
    EXPECT_EQ(answers, (std::vector<int>{0, IDOK})) << "the wrong password keeps the prompt";
    ASSERT_NE(request.wizard, nullptr);
    const CReportWizard* wizard = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CReportWizard*>(top); found != nullptr && found->isVisible())
            wizard = found;
    ASSERT_NE(wizard, nullptr);
    ASSERT_NE(wizard->GetPrintOptions(), nullptr);
    EXPECT_EQ(wizard->GetPrintOptions()->ReportTitle, "Line 2");
    EXPECT_EQ(wizard->GetPrintOptions()->ReportTemplateUnlocked, 1);
    EXPECT_EQ(wizard->GetPrintOptions()->ReportTemplateFilePath, path);
}

// File > Calibration Certificate with the PDF box: the certificates the
// dialog chose (read from a logger, or the open run's own) are written to the
// file it named.
TEST_F(PrintCommandsTest, CalibrationCertificatesGoToTheChosenPdf)
{
    auto certificate = [] {
        auto* made = new CCalCertInfo;
        made->m_nSerialNumber = 4321;
        return made;
    };
    for (const bool fromLogger : {true, false})
    {
        const std::string written = folder.Path(fromLogger ? "logger.pdf" : "run.pdf");
        CCommandRunners::Register<SCalibrationCertificateRequest>([&](SCalibrationCertificateRequest& request) {
            options.GetPrintOptions().ClearCalibrationCertificates();
            if (fromLogger)
                options.GetPrintOptions().AddCalibrationCertificate(certificate());
            else
                request.run->AddCalCertInfo(certificate());
            options.GetPrintOptions().JobReportType = 17;
            request.createPdf = true;
            request.pdfPath = written.c_str();
            return IDOK;
        });
        messages.clear();
        doc.OnCmdMsg(ID_PRINT_CALIBRATION_CERTIFICATE, nullptr);
        EXPECT_TRUE(std::filesystem::exists(written))
            << (fromLogger ? "logger" : "run") << (messages.empty() ? "" : ": " + messages.front());
    }
}

// File > Calibration Certificate through its own dialog, the run's
// certificates chosen: without the PDF box the print goes to the printer
// (its dialog follows); with it the file is written, nothing is printed,
// and the file is opened whatever the user's own PDF action.
TEST_F(PrintCommandsTest, TheCertificateDialogPrintsOrWritesThePdfItNames)
{
    GiveTheRunACertificate();
    std::vector<QUrl> opened;
    const CHyperLink::UrlOpener previous = CHyperLink::SetUrlOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    options.GetPrintOptions().PDFAction = 0;
    options.GetPrintOptions().JobPDFAction = 0;
    for (const bool pdf : {false, true}) {
        SCOPED_TRACE(pdf ? "PDF" : "printer");
        opened.clear();
        std::vector<std::string> shown;
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
            auto* certificates = qobject_cast<CPrintCalibrationCertDlg*>(&dialog);
            shown.emplace_back(certificates != nullptr ? "certificates" : "printer");
            if (certificates == nullptr) {
                EXPECT_EQ(options.GetPrintOptions().JobReportType, 17) << "the certificates are printed";
                return static_cast<int>(QDialog::Rejected);
            }
            EXPECT_TRUE(certificates->GetDlgItemAs<QRadioButton>(CPrintCalibrationCertDlg::kRunRadio)->isChecked());
            certificates->GetDlgItemAs<QCheckBox>(CPrintCalibrationCertDlg::kPdfCheck)->setChecked(pdf);
            // The folder proposed is the reports folder the settings name.
            certificates->GetDlgItemAs<QLineEdit>(CPrintCalibrationCertDlg::kNameEdit)->setText("certificates.pdf");
            certificates->OnOK();
            return certificates->result();
        });
        messages.clear();
        doc.OnCmdMsg(ID_PRINT_CALIBRATION_CERTIFICATE, nullptr);
        const std::vector<std::string> expected =
            pdf ? std::vector<std::string>{"certificates"} : std::vector<std::string>{"certificates", "printer"};
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(std::filesystem::exists(folder.Path("certificates.pdf")), pdf)
            << (messages.empty() ? "" : messages.front());
        ASSERT_EQ(opened.size(), pdf ? 1u : 0u);
        if (pdf) {
            EXPECT_EQ(opened[0].toLocalFile().toStdString(), folder.Path("certificates.pdf"));
        }
        EXPECT_EQ(options.GetPrintOptions().JobPDFAction, 0) << "the next PDF follows the user's action";
    }
    CHyperLink::SetUrlOpener(previous);
    CCommandRouter::Instance().SetTarget(CCommandRouter::Document, nullptr);
    services.commsManager = nullptr;
}

// The certificate dialog's plain box prints the title and the tables only:
// no logo, maker's line, reference-tables heading, statement or notes.
TEST_F(PrintCommandsTest, APlainCertificateHoldsTheTitleAndTablesOnly)
{
    CScopedStringTable texts({{1683, "Calibration Record"}, {1684, "Reference Tables"}, {1685, "Remarks Heading"}});
    GiveTheRunACertificate();
    // Taken with a traceable reference: the full certificate has its notes.
    doc.GetVekfile()->GetCalCertInfo(0)->m_nWord = 1;
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "full");
        const std::string name = plain ? "plain.pdf" : "full.pdf";
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
            auto* certificates = qobject_cast<CPrintCalibrationCertDlg*>(&dialog);
            if (certificates == nullptr)
                return static_cast<int>(QDialog::Rejected);
            certificates->GetDlgItemAs<QCheckBox>(CPrintCalibrationCertDlg::kPlainCheck)->setChecked(plain);
            certificates->GetDlgItemAs<QCheckBox>(CPrintCalibrationCertDlg::kPdfCheck)->setChecked(true);
            certificates->GetDlgItemAs<QLineEdit>(CPrintCalibrationCertDlg::kNameEdit)->setText(name.c_str());
            certificates->OnOK();
            return certificates->result();
        });
        doc.OnCmdMsg(ID_PRINT_CALIBRATION_CERTIFICATE, nullptr);
        const std::string path = folder.Path(name);
        ASSERT_TRUE(std::filesystem::exists(path));
        const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
        EXPECT_NE(text.find(LoadStringText(1683)), std::string::npos) << text;
        for (const UINT heading : {1684u, 1685u})
            EXPECT_EQ(text.find(LoadStringText(heading)) == std::string::npos, plain) << heading;
        EXPECT_EQ(options.GetPrintOptions().JobPlainCertificates, 0) << "a one-off of the print";
    }
    CCommandRouter::Instance().SetTarget(CCommandRouter::Document, nullptr);
    services.commsManager = nullptr;
}

// The printed audit trail shows who made each change only where the options
// show that column (as the audit trail dialog does).
TEST_F(PrintCommandsTest, ThePrintedAuditTrailNamesTheUserOnlyWhereTheOptionsShowTheColumn)
{
    std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeText("Oven changed"));
    const std::vector<CAuditTrailExtra> extras = {*extra};
    doc.GetVekfile()->AddAuditTrailEntry(1, "ANNAKARENINA", COleDateTime(2026, 1, 12, 10, 0, 0), &extras);
    options.GetPrintOptions().SetReportType(REPORT_AUDIT_TRAIL);
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "user column shown" : "user column hidden");
        options.SetShowOperatorColumnInAuditTrail(shown ? 1 : 0);
        const std::string name = shown ? "audit with user" : "audit without user";
        kalvix::ui::CScopedModalLoopHandler dialogs([&name](QDialog& dialog) {
            auto* pdf = qobject_cast<CPrintToPdfDlg*>(&dialog);
            if (pdf == nullptr)
                return static_cast<int>(QDialog::Rejected);
            pdf->GetNameEdit()->setText(name.c_str());
            pdf->OnOK();
            return pdf->result();
        });
        doc.OnCmdMsg(ID_PRINT_TO_PDF, nullptr);
        const std::string path = folder.Path(name + ".pdf");
        ASSERT_TRUE(std::filesystem::exists(path)) << (messages.empty() ? "" : messages.front());
        const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
        EXPECT_NE(text.find("Oven changed"), std::string::npos) << text;
        EXPECT_EQ(text.find("ANNAKARENINA") != std::string::npos, shown) << text;
    }
}

// Edit > Extract Zoomed Part asks for the new run's name in the run-file
// folder and opens the part it wrote.
TEST_F(PrintCommandsTest, ExtractZoomedPartAsksForTheNameAndOpensThePart)
{
    options.SetVekfileDir(folder.Path("").c_str());
    SetVekfileSaveOptions(&options);
    CVekfile* run = doc.GetVekfile();
    ASSERT_NE(run, nullptr);
    const CZoom full = run->GetFullZoom();
    const long long start = full.GetStartTime().GetMilliseconds();
    const long long duration = full.GetDuration().GetMilliseconds();
    run->SetUserZoom(CZoom(CMilliseconds(start + duration / 4), CMilliseconds(start + duration / 2),
                           full.GetLowValue(), full.GetHighValue()));
    run->SetZoomMode(3);
    bool asked = false;
    kalvix::ui::CScopedModalLoopHandler dialogs([&asked](QDialog& shown) {
        auto* dialog = qobject_cast<CVekfileExtractDlg*>(&shown);
        if (dialog == nullptr)
            return static_cast<int>(QDialog::Rejected);
        asked = true;
        dialog->GetNameEdit()->setText("first quarter");
        dialog->OnOK();
        return dialog->result();
    });
    doc.OnCmdMsg(ID_EXTRACT_RUN, nullptr);
    EXPECT_TRUE(asked);
    ASSERT_TRUE(std::filesystem::exists(folder.Path("first quarter.vek"))) << (messages.empty() ? "" : messages.front());
    ASSERT_EQ(doc.GetEntryCount(), 2);
    const CVekfile* part = doc.GetEntryRun(1);
    ASSERT_NE(part, nullptr);
    EXPECT_NEAR(static_cast<double>(part->GetFullZoom().GetDuration().GetMilliseconds()),
                static_cast<double>(duration / 4), duration / 50.0);
    SetVekfileSaveOptions(nullptr);
}

// The report a preview of the current run resolves to, in the main
// window's place (0 pages: no preview).
int PreviewedReportType(QWidget& window, CKalvixDoc& doc)
{
    window.show();
    doc.OnCmdMsg(ID_PRINT_PREVIEW, nullptr);
    int type = -1;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<CKalvixPreviewView*>(top); preview != nullptr && preview->isVisible()) {
            type = preview->GetView().GetReportType();
            preview->close();
        }
    return type;
}

// While a report window is open, the main window's print commands print
// with the settings that window edits (its report, its title), as its own
// Preview and Print buttons do; once it is closed, with the program's again.
TEST_F(PrintCommandsTest, WithAReportWindowOpenThePrintCommandsPrintItsSettings)
{
    options.GetPrintOptions().SetReportType(REPORT_STANDARD);
    doc.OnCmdMsg(ID_NEW_REPORT_TEMPLATE, nullptr);
    ASSERT_TRUE(doc.IsReportWizardOpen());
    CReportWizard* wizard = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CReportWizard*>(top); found != nullptr && found->isVisible())
            wizard = found;
    ASSERT_NE(wizard, nullptr);
    ASSERT_NE(wizard->GetPrintOptions(), nullptr);
    wizard->GetPrintOptions()->SetReportType(REPORT_GRAPH);
    EXPECT_EQ(PreviewedReportType(frame.window, doc), REPORT_GRAPH);
    EXPECT_EQ(options.GetPrintOptions().ReportType, REPORT_STANDARD) << "the program's settings are not touched";

    wizard->GetPrintOptions()->ReportTitle = "Line 4 oven";
    options.GetPrintOptions().ReportTitle = "Program title";
    kalvix::ui::CScopedModalLoopHandler dialogs([](QDialog& shown) {
        auto* dialog = qobject_cast<CPrintToPdfDlg*>(&shown);
        if (dialog == nullptr)
            return static_cast<int>(QDialog::Rejected);
        dialog->GetNameEdit()->setText("with the window");
        dialog->OnOK();
        return dialog->result();
    });
    doc.OnCmdMsg(ID_PRINT_TO_PDF, nullptr);
    const std::string text = PdfText(folder.Path("with the window.pdf"));
    EXPECT_NE(text.find("Line 4 oven"), std::string::npos) << text;
    EXPECT_EQ(text.find("Program title"), std::string::npos);

    doc.CloseReportWizard();
    EXPECT_EQ(PreviewedReportType(frame.window, doc), REPORT_STANDARD);
}

// Each family prints the reports its runs ask for: the reflow family's
// survey runs the reflow survey report it is set to, and its operator's
// runs that report whatever the user saved; the operator surveys of the
// other families the baseline survey report. The saved report type stays.
struct SFamilyCase
{
    int family;
    int runType;
    int saved;
    int expected;
};
class FamilyReportsTest : public CommandWindowsFixture, public ::testing::WithParamInterface<SFamilyCase>
{
protected:
    FamilyReportsTest() : CommandWindowsFixture(GetParam().family)
    {
        options.GetPrintOptions().SetReportType(GetParam().saved);
        AddRunEntry(MakeRun(3, 200), "survey.vek", "run")->SetRunType(GetParam().runType);
    }
};

TEST_P(FamilyReportsTest, ThePreviewPrintsTheFamilysReport)
{
    EXPECT_EQ(PreviewedReportType(frame.window, doc), GetParam().expected);
    EXPECT_EQ(options.GetPrintOptions().ReportType, GetParam().saved);
    EXPECT_EQ(options.GetPrintOptions().JobReportType, GetParam().saved) << "the next print starts from the saved type";
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyReportsTest,
                         ::testing::Values(SFamilyCase{kProductReflow, 7, REPORT_SURVEY, REPORT_SURVEY},
                                           SFamilyCase{kProductReflow, 7, REPORT_STANDARD, REPORT_SURVEY},
                                           SFamilyCase{kProductReflow, 7, REPORT_GRAPH, REPORT_SURVEY},
                                           SFamilyCase{kProductReflow, 6, REPORT_SURVEY, REPORT_SURVEY},
                                           SFamilyCase{kProductReflow, 6, REPORT_STANDARD, REPORT_STANDARD},
                                           SFamilyCase{kProductReflow, 0, REPORT_SURVEY, REPORT_STANDARD},
                                           SFamilyCase{kProductOven, 4, REPORT_STANDARD, REPORT_BASELINE_SURVEY},
                                           SFamilyCase{kProductFood, 5, REPORT_STANDARD, REPORT_BASELINE_SURVEY},
                                           SFamilyCase{kProductOven, 7, REPORT_STANDARD, REPORT_STANDARD}));

// An analysis the user's customisation hides prints no report of its own:
// the F0 report of a run with F0 results falls back to the standard report.
class FoodPrintTest : public CommandWindowsFixture
{
protected:
    FoodPrintTest() : CommandWindowsFixture(kProductFood)
    {
        CVekfile* run = AddRunEntry(MakeRun(3, 200), "f0 run.vek", "run");
        CResultsSet set;
        set.SetName("Lethality");
        set.AddAnalysis(&f0);
        run->AddResultsSet(set);
        features.BuildDefaults();
        doc.SetCustomizeableFeatures(&features);
        options.GetPrintOptions().SetReportType(REPORT_F0);
    }
    ~FoodPrintTest() override { doc.SetCustomizeableFeatures(nullptr); }
    CF0Analysis f0;
    CCustomizeableFeatures features{kProductFood};
};

TEST_F(FoodPrintTest, AnAnalysisHiddenInTheCustomisationPrintsNoReportOfItsOwn)
{
    EXPECT_EQ(PreviewedReportType(frame.window, doc), REPORT_F0);
    features.SetAnalysisShown(0, 0, 10, 0);
    ASSERT_EQ(features.IsAnalysisShown(0, 0, 10), 0);
    EXPECT_EQ(PreviewedReportType(frame.window, doc), REPORT_STANDARD);
}

// A furnace survey report draws a graph per set point, each zoomed to its
// set point, on the run's profile graph: a print started while the graph
// view shows the 3-D surface switches it to the profile graph first (as
// the graph-mode command does), and only then.
class FurnaceSurveyPrintTest : public CommandWindowsFixture
{
protected:
    FurnaceSurveyPrintTest() : CommandWindowsFixture(kProductFurnace) { doc.SetProductFamily(kProductFurnace); }
};

TEST_F(FurnaceSurveyPrintTest, AGraphPerSetPointIsDrawnOnTheProfileGraph)
{
    struct Case
    {
        const char* what;
        int runType;
        unsigned items;
        int graphMode;
        int expectedMode;
    };
    const Case cases[] = {
        {"survey run, a graph per set point", 1, ITEM_SURVEY_MEASUREMENT_GRAPHS, 1, 0},
        {"survey run, no set-point graphs", 1, 0, 1, 1},
        {"ordinary run", 0, ITEM_SURVEY_MEASUREMENT_GRAPHS, 1, 1},
        {"the graph view shows the table", 1, ITEM_SURVEY_MEASUREMENT_GRAPHS, 6, 6},
    };
    kalvix::ui::CScopedModalLoopHandler cancel([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (doc.GetEntryCount() > 0)
            doc.CloseEntry(-1, TRUE, FALSE);
        AddRunEntry(MakeRun(3, 200), "survey.vek", "run")->SetRunType(c.runType);
        options.GetPrintOptions().SetReportType(REPORT_STANDARD);
        options.GetPrintOptions().ItemsToInclude = c.items | ITEM_RUN_DETAILS;
        frame.graphMode = c.graphMode;
        view.Clear();
        doc.OnCmdMsg(ID_FILE_PRINT, nullptr);   // the print dialog cancelled
        EXPECT_EQ(frame.graphMode, c.expectedMode);
        EXPECT_EQ(view.Count(kHintGraphModeChanged), c.expectedMode != c.graphMode ? 1 : 0);
    }
}

} // namespace print_commands_test
