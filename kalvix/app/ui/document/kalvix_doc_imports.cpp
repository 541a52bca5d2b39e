// The import commands: a line-scan camera's scanner file, a text or CSV
// data file and measurements from the clipboard.
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/dialogs/ui/file_prompts.h"

#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/scanner_file.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/reports/import/csv_import.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/system_path.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

#include <fstream>

namespace {

constexpr UINT kScannerFileTooLarge = 5655;
constexpr UINT kTextImportFailed = 2561;

} // namespace

void CKalvixDoc::RegisterImportCommands()
{
    OnCommand(ID_IMPORT_SCANNER_FILE, [this] {
        CString path;
        SFilePromptRequest prompt;
        prompt.filterText = "Scanner files (*.txt)|*.txt|All Files (*.*)|*.*||";
        prompt.path = &path;
        prompt.folderKind = kFolderNone;
        prompt.parent = m_frame != nullptr ? m_frame->GetWindow() : nullptr;
        prompt.options = m_options;
        if (PromptFileName(prompt))
            ImportScannerFile(path);
    });
    OnCommand(ID_IMPORT_DATA_FILE, [this] {
        CloseEditTools();
        // The dialog's format description prints as a print job of its own
        // kind; the program's kind comes back afterwards.
        const int printKind = m_options != nullptr ? m_options->GetPrintOptions().ReportType : 0;
        SDataImportRequest request;
        const int result = CCommandRunners::Run(request).value_or(IDCANCEL);
        if (m_options != nullptr)
            m_options->GetPrintOptions().SetReportType(printKind);
        std::unique_ptr<CVekfile> run(request.run);
        if (result == IDOK && run)
            AdoptRun(run.release());
    });
    OnCommand(ID_IMPORT_MEASUREMENTS, [this] {
        CloseEditTools();
        CVekfile* current = GetVekfile();
        SClipboardImportRequest request{current};
        const int result = CCommandRunners::Run(request).value_or(IDCANCEL);
        std::unique_ptr<CVekfile> run(request.newRun);
        // The wizard either made a new run or merged the data into the
        // current one, which then shows its new probes.
        if (run)
            AdoptRun(run.release());
        else if (result == IDOK && current != nullptr && current == GetVekfile())
            OnRunReadingsChanged(current);
    });
}

int CKalvixDoc::ImportScannerFile(const CString& path)
{
    m_scannerData.Clear();
    std::ifstream in(kalvix::afx::ToFsPath(static_cast<const char*>(path)));
    if (!in)
        return 0;
    SScannerFile file = SScannerFile::Read(in);
    if (file.tooLarge) {
        CString text(LoadStringText(kScannerFileTooLarge).c_str());
        text.Replace("%1", GetFileNameFromPath(path));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (file.matrix.empty() || file.matrix.front().empty())
        return 0;
    m_scannerData.Assign(file.matrix);
    if (m_options != nullptr)
        m_options->SetShowScannerImportWindow(1);
    UpdateAllViews(kHintOptionsChanged);
    return 1;
}

int CKalvixDoc::ImportTextFile(const CString& path)
{
    CKalvixApp* app = CKalvixApp::GetApp();
    if (!app || !app->GetUnitsFormatter())
        return 0;
    CCSVImport import(path);
    import.SetUnitsFormatter(app->GetUnitsFormatter());
    std::unique_ptr<CVekfile> run = import.ImportRun();
    if (!run) {
        const std::string text = FormatMessageText(LoadStringText(kTextImportFailed), {import.GetErrorText().str()});
        AfxMessageBox(CString(text.c_str()), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    AdoptRun(run.release());
    return 1;
}

void CKalvixDoc::AdoptRun(CVekfile* run)
{
    const CString name = GetFileNameFromPath(run->GetFilename());
    // The set-up's oven start must not move the start the run came with.
    const CMilliseconds ovenStart = run->GetFirstStartTime();
    AppendEntry(run->GetFilename(), run);
    int tab = -1;
    if (m_frame != nullptr)
        tab = m_frame->AddRunTab(name, GetRunTabSuffix(run), TRUE, TRUE, -1);
    SetCurrentEntry(GetEntryCount() - 1);
    // A run made from pasted or imported data comes without a set-up: it
    // takes the default one, as an opened run without one does, so that its
    // analyses and data grid have a recipe to work from.
    if (run->GetProcessFile() == nullptr && AssignProcessFile(nullptr, run, false, CString(), false, false, false)) {
        run->SetOvenStartOffset(ovenStart, true);
        SetUpProcessFileDefaults(run);
        // The product takes the labels the imported probes carry.
        run->CopyProbeLabels(false);
    }
    // The limits the installation keeps for a new run, as a downloaded run
    // takes them.
    ApplyInstallationLimits(run);
    // A run that names its logger takes what is stored about that logger; a
    // name in the logger label's wording is only a caption and is not
    // looked up.
    const CString logger = run->GetLoggerName();
    if (!logger.IsEmpty() && !IsLoggerNameFormatted(logger.GetString()))
        ApplyLoggerOffsets(run);
    // A run of one logger of several shows that logger's number on its tab.
    if (m_frame != nullptr && tab >= 0 && run->GetLoggerNumber() > 0)
        m_frame->SetRunTabLoggerMark(tab, run->GetLoggerNumber());
    AddDefaultAnalyses(run);
    // The run is judged by the installation's run check, as a downloaded
    // one is.
    if (CRunCheck* check = GetRunCheckFor(run))
        check->CheckFinishedRun(run);
    RecalculateNewRun(run);
    UpdateEntryTitle(TRUE, GetEntryCount() - 1);
    // Its first results and zooms: the views drop what they kept for the run
    // while its tab was first shown, still empty, and take its own axes.
    CHintFlag flag{kHintFlagNewResults};
    UpdateAllViews(kHintRedraw, &flag);
}
