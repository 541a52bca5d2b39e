// Printing, export and e-mail: the print set-up, PDF files, the report
// windows, the results and customer exports, and sending files by e-mail.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/foundation/mail_message.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace {

constexpr UINT kMailFailedMessage = 61842;
constexpr int kPdfWrite = 5351;
constexpr int kPdfWriteAlso = 5352;
constexpr int kPdfWriteAndMail = 5353;

// Starts a program with its arguments, no shell between.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(program), list);
}

} // namespace

void CKalvixDoc::RegisterReportCommands()
{
    if (!m_startProgram)
        m_startProgram = StartDetached;
    for (UINT id : {ID_PRINT_RUN, ID_FILE_PRINT, ID_PRINT_FROM_TOOLBAR, ID_FILE_PRINT_DIRECT})
        OnCommand(id, [this] { PrintCurrentEntry(SPrintRequest::Printer); });
    OnCommand(ID_PRINT_PREVIEW, [this] { PrintCurrentEntry(SPrintRequest::Preview); });
    OnCommand(ID_PRINT_SETUP_SHEET, [this] {
        CloseEditTools();
        SPrintSetupRequest request{GetVekfile()};
        if (request.run == nullptr && !IsCurrentTrendAnalysis())
            return;
        const bool modified = IsEntryModified(m_nCurrent);
        const int result = CCommandRunners::Run(request).value_or(IDCANCEL);
        // The sheet edits the run's texts in place; Cancel leaves even its
        // modified mark as it was.
        if (result != IDOK && request.run != nullptr)
            UpdateEntryTitle(modified ? TRUE : FALSE, m_nCurrent);
        if (request.printNow)
            CCommandRouter::Instance().Execute(ID_PRINT_RUN);
    });
    OnCommand(ID_PRINT_TO_PDF, [this] { PrintCurrentEntryToPdf(); });
    OnCommand(ID_FILE_PRINT_SETUP, [] {
        SPrinterSetupRequest request;
        CCommandRunners::Run(request);
    });
    for (UINT id : {ID_RESULTS_EXPORT, ID_EDIT_COPY})
        OnCommand(id, [this] {
            SResultsExportRequest request{GetVekfile(), GetCurrentTrendAnalysis()};
            if (request.run == nullptr && request.trend == nullptr)
                return;
            // The export reads the results and the pages as the views show
            // them: after an edit, the edited run's.
            CompleteResultsOf(request.run);
            CCommandRunners::Run(request);
            if (request.wroteSomething)
                UpdateAllViews(kHintAnalysesChanged);
        });
    OnCommand(ID_PRINT_CALIBRATION_CERTIFICATE, [this] {
        SCalibrationCertificateRequest request{GetVekfile()};
        if (CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK && request.createPdf) {
            // The run's own certificates need the run; the certificates read
            // from a logger print without one.
            SPrintRequest print{SPrintRequest::Pdf, request.pdfPath};
            FillPrintSubject(print);
            CCommandRunners::Run(print);
        }
    });
    auto reportWindow = [this](SReportWindowRequest::EKind kind) {
        if (IsReportWizardOpen())
            return;
        SReportWindowRequest request{kind};
        CCommandRunners::Run(request);
        if (request.wizard)
            SetReportWizard(std::move(request.wizard));
    };
    OnCommand(ID_NEW_REPORT_TEMPLATE, [reportWindow] { reportWindow(SReportWindowRequest::NewTemplate); });
    OnCommand(ID_EDIT_REPORT_TEMPLATE, [reportWindow] { reportWindow(SReportWindowRequest::TemplateFile); });
    OnCommand(ID_FURNACE_SURVEY_REPORT, [reportWindow] { reportWindow(SReportWindowRequest::FurnaceSurveyReport); });
    OnCommand(ID_CUSTOMER_CSV_EXPORT, [this] {
        SCustomerCsvExportRequest request{GetVekfile()};
        CompleteResultsOf(request.run);
        if (request.run != nullptr)
            CCommandRunners::Run(request);
    });
    OnCommand(ID_SEND_CURRENT_FILE, [this] { SendCurrentFile(); });
}

void CKalvixDoc::PrintCurrentEntry(int output)
{
    CloseEditTools();
    // A one-off report of what a window handed to the print settings prints
    // without an open run.
    if (GetCurrentObject() == nullptr &&
        (m_options == nullptr || !IsPrintOptionsPayloadReport(m_options->GetPrintOptions().JobReportType)))
        return;
    SPrintRequest request;
    request.output = static_cast<SPrintRequest::EOutput>(output);
    request.settings = ReportWizardPrintSettings();
    ShowProfileGraphForSetPointGraphs(request.settings);
    FillPrintSubject(request);
    CCommandRunners::Run(request);
}

void CKalvixDoc::ShowProfileGraphForSetPointGraphs(const CPrintOptions* settings)
{
    // A furnace survey report draws a graph per set point on the run's
    // profile chart, zoomed to each set point's window; the 3-D surface
    // shown instead would leave every one of them showing the whole run.
    constexpr int kSurfaceGraphMode = 1;
    const CPrintOptions* print =
        settings != nullptr ? settings : m_options != nullptr ? &m_options->GetPrintOptions() : nullptr;
    const CVekfile* run = GetVekfile();
    if (print == nullptr || run == nullptr || m_frame == nullptr || !m_frame->HasGraphView() ||
        m_frame->GetGraphMode() != kSurfaceGraphMode || m_productFamily != kProductFurnace)
        return;
    const bool surveyReport = print->JobReportType == REPORT_FURNACE_SURVEY || run->IsFurnaceSurveyRun();
    if (surveyReport && (print->ItemsToInclude & ITEM_SURVEY_MEASUREMENT_GRAPHS) != 0)
        SetGraphType(0);
}

void CKalvixDoc::FillPrintSubject(SPrintRequest& request)
{
    request.run = GetVekfile();
    CompleteResultsOf(request.run);
    request.trend = request.run == nullptr ? GetCurrentTrendAnalysis() : nullptr;
    request.predictor = IsCurrentPrediction() ? FindPredictor() : nullptr;
    request.predictorState = m_predictorState;
    request.features = m_features;
    const CFileManager* entry = GetEntry(m_nCurrent);
    request.entryPath = entry != nullptr ? entry->GetPath() : CString();
}

void CKalvixDoc::PrintCurrentEntryToPdf()
{
    CloseEditTools();
    CFileManager* entry = GetEntry(m_nCurrent);
    if (entry == nullptr)
        return;
    const CVekfile* run = GetVekfile();
    SPrintToPdfRequest request;
    request.entryName = GetFileNameFromPath(entry->GetPath());
    request.entryFolder = GetDirectoryFromPath(entry->GetPath());
    request.isRun = run != nullptr;
    request.runKind = run != nullptr ? run->GetRunType() : 12;
    const int result = CCommandRunners::Run(request).value_or(IDCANCEL);
    if (result != kPdfWrite && result != kPdfWriteAlso && result != kPdfWriteAndMail)
        return;
    const CString path = request.folder + request.fileName;
    SPrintRequest print{SPrintRequest::Pdf, path, ReportWizardPrintSettings()};
    ShowProfileGraphForSetPointGraphs(print.settings);
    FillPrintSubject(print);
    CCommandRunners::Run(print);
    // Only a PDF that was written is sent.
    if (result == kPdfWriteAndMail && kalvix::afx::IsFilePath(path))
        SendFileByEmail(path, GetFileNameFromPath(path), CString(), CString(), CString());
}

void CKalvixDoc::SendCurrentFile()
{
    CloseEditTools();
    CFileManager* entry = GetEntry(m_nCurrent);
    CVekfile* run = GetVekfile();
    const bool prediction = IsCurrentPrediction();
    const bool trend = IsCurrentTrendAnalysis();
    if (entry == nullptr || (run == nullptr && !trend && !prediction))
        return;
    if (entry->IsModified()) {
        CString question = prediction ? CString(LoadStringText(288).c_str()) : CString(LoadStringText(277).c_str());
        if (!prediction) {
            CString name = GetFileNameFromPath(entry->GetPath());
            question.Replace("%s", name.IsEmpty() ? static_cast<const char*>(CString(LoadStringText(149).c_str())) : static_cast<const char*>(name));
        }
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        int saved = 0;
        if (prediction)
            saved = SavePrediction(FALSE);
        else if (trend)
            saved = SaveTrendEntry(m_nCurrent, FALSE);
        else
            saved = SaveCurrentVekfile(FALSE, 12);
        if (!saved || IsEntryModified(m_nCurrent))
            return;
        UpdateAllViews(kHintRedraw);
    }
    CString path = entry->GetPath();
    if (path.IsEmpty())
        return;
    // A run opened from a bare file name is found through the recent files.
    if (path.FindOneOf("/\\") < 0) {
        path = FindRecentFilePath(path);
        if (path.IsEmpty())
            return;
    }
    CString message;
    if (run != nullptr && !prediction && !(run->GetRunType() >= 4 && run->GetRunType() <= 7))
        message = CString(LoadStringText(1391).c_str()) + CString(LoadStringText(5668).c_str());
    SendFileByEmail(path, GetFileNameFromPath(path), message, CString(), CString());
}

CString CKalvixDoc::FindRecentFilePath(const CString& fileName) const
{
    if (m_options == nullptr)
        return CString();
    // The run name the file was listed under first, then the file name of
    // each listed path.
    const CString listed = m_options->FindRecentFilePathByName(fileName);
    if (listed.FindOneOf("/\\") >= 0)
        return listed;
    const std::vector<CString>& paths = m_options->GetRecentFilePaths();
    for (const CString& recent : paths)
        if (recent.FindOneOf("/\\") >= 0 && GetFileNameFromPath(recent).CompareNoCase(fileName) == 0)
            return recent;
    return CString();
}

void CKalvixDoc::SendFileByEmail(const CString& path, const CString& fileName, const CString& message,
                                 const CString& address, const CString& subject)
{
    if (m_options != nullptr && m_options->GetUse64BitEmailProgram()) {
        // The installation's mail sender, when it is there; it takes one
        // parameter string and the program does not wait for it.
        IAppServices* services = GetAppServices();
        const CString folder = services != nullptr ? services->GetProgramFolder() : CString();
        const CString sender = folder + (folder.IsEmpty() || folder.Right(1) == "/" ? "" : "/") + "postrel/Postrel";
        if (!kalvix::afx::IsFilePath(sender))
            return;
        const CString parameters = MailSenderParameters(path, fileName, message, address, subject);
        // The sender's boxes are titled with this program's name, the one
        // the user started.
        const CString caption = CString("--caption=") + kalvix::ui::GetApplicationCaption();
        m_startProgram(kalvix::afx::ToSystemPath(static_cast<const char*>(sender)),
                       {kalvix::afx::ToSystemPath(static_cast<const char*>(caption)),
                        kalvix::afx::ToSystemPath(static_cast<const char*>(parameters))});
        return;
    }
    const SMailMessage mail = SMailMessage::Make(path, fileName, message, address, subject);
    if (!m_startProgram("xdg-email", mail.XdgEmailArguments()))
        AfxMessageBox(kMailFailedMessage, MB_OK | MB_ICONEXCLAMATION);
}

void CKalvixDoc::SetReportWizard(std::unique_ptr<IReportWizardWindow> wizard)
{
    m_pReportWizard = std::move(wizard);
}

void CKalvixDoc::CloseReportWizard()
{
    if (!m_pReportWizard)
        return;
    // The wizard goes whatever happens below.
    const std::unique_ptr<IReportWizardWindow> wizard = std::move(m_pReportWizard);
    if (wizard->IsFurnaceSurveyReport() && wizard->WasFinished()) {
        if (m_refreshProbeWindow) {
            m_refreshProbeWindow(0);
            m_refreshProbeWindow(1);
        }
        UpdateEntryTitle(TRUE, m_nCurrent);
        UpdateAllViews(kHintRedraw);
    }
}
