// The SPC commands: new trend analyses from the SPC wizard, editing them on
// a copy, opening and saving their files, adding the run the live side left
// pending, and opening the run behind a point of the trend graph.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/dialogs/bad_run_files.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/spc_selections.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/system_path.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <unistd.h>

namespace kalvix_doc_spc {
constexpr UINT kTrendFailedMessage = 2713;
constexpr UINT kRunMissingMessage = 284;
constexpr UINT kSpcAnalysisName = 2705;
constexpr UINT kUntitledName = 149;
// OpenFilesOfKind compares against this value: files of this kind go to OpenTrendAnalysis, files
// of another kind to OpenVekfile.
constexpr int kTrendFileKind = 11;
// The run the test graph shows, in the program folder.
constexpr const char* kTestGraphExampleRun = "Samples/Sample Oven Run.vek";

CString TextOf(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The run is named as the user knows it: a legacy run by the name its
// folder's index lists it under.
void TellRunMissing(const CString& path)
{
    // AfxFormatString1 loads the string with this id and puts the title in place of its %1.
    CString text;
    AfxFormatString1(text, kRunMissingMessage, GetIndexedFileTitle(path));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Why a trend could not be calculated: the runs that hold no furnace survey
// when its measures were chosen; that the runs, every one read, give no
// value of the result (a class no survey reached); else that each run must
// still be read.
void TellTrendFailed(const CTrendAnalysis& trend)
{
    constexpr UINT kNoSurveyMessage = 58741;
    constexpr UINT kNoValueMessage = 58742;
    // An empty list here means missing surveys are not the cause, so the branch chooses between
    // the "no value" text and the general one. Otherwise the runs without a survey are named
    // below.
    if (trend.GetRunsWithoutSurvey().empty()) {
        CString text;
        // The "no value" text is used only when it is known to be true: no run failed to read,
        // there are at least two runs, and a result is selected. With three runs of which one
        // failed, text stays empty and the general message is shown instead.
        if (trend.GetFailedRunCount() == 0 && trend.GetRunCount() >= 2 && GetTrendSelectionId(&trend) > 0) {
            // The selection id doubles as the string table id of the result's name. The test for a
            // positive id above also makes the cast to unsigned harmless.
            const CString result(LoadStringText(static_cast<std::uint32_t>(GetTrendSelectionId(&trend))).c_str());
            AfxFormatString1(text, kNoValueMessage, result);
            // The built-in sentence stands in when the string resource yields no text, so the user
            // still learns the reason.
            if (text.IsEmpty())
                text = "The trend could not be calculated: no run gives a value of " + result + ".";
        }
        if (text.IsEmpty())
            AfxMessageBox(kTrendFailedMessage, MB_OK | MB_ICONEXCLAMATION);
        else
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString names;
    // The separator is added only once names holds something, so A.vek and B.vek give "A.vek,
    // B.vek" and a single run gives no comma.
    for (const CString& path : trend.GetRunsWithoutSurvey())
        names += (names.IsEmpty() ? CString() : CString(", ")) + GetFileNameFromPath(path);
    CString text;
    AfxFormatString1(text, kNoSurveyMessage, names);
    if (text.IsEmpty())
        text = "The trend could not be calculated: it needs two surveyed runs. Without a furnace survey: " + names + ".";
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

bool IsReadable(const CString& path)
{
    // access returns 0 when reading is permitted. The path test comes first, so AccessPath is
    // asked only about paths that pass it.
    return kalvix::afx::IsFilePath(path) && kalvix::afx::AccessPath(path, R_OK) == 0;
}

// Brings the run forward when it is open, else opens it; says so when it
// cannot be read.
void ShowOrOpenRun(CKalvixDoc& doc, const CString& path)
{
    int open = -1;
    // An open run is only made current, not opened a second time; open holds its entry index once
    // the search succeeds.
    if (doc.FindOpenFile(path, &open)) {
        doc.SetCurrentEntry(open);
        return;
    }
    if (!kalvix::afx::IsFilePath(path) || !doc.OpenVekfile(path))
        TellRunMissing(path);
}
} // namespace kalvix_doc_spc

void CKalvixDoc::RegisterSpcCommands()
{
    OnCommand(ID_NEW_SPC_ANALYSIS, [this] { NewSpcAnalysis(); });
    OnCommand(ID_OPEN_TREND_ANALYSIS, [this] { OpenFilesOfKind(kalvix_doc_spc::kTrendFileKind); });
    OnCommand(ID_SAVE_TREND_ANALYSIS_AS, [this] { SaveTrendAnalysis(TRUE); });
    // Three ids share one handler. The id is captured by value because the handler runs long after
    // the loop variable is gone, and SpcWizardMode needs it to choose the wizard's mode.
    for (UINT id : {ID_EDIT_TREND_ANALYSIS, ID_EDIT_TREND_ANALYSIS_DATA, ID_EDIT_TREND_ANALYSIS_PAGE})
        OnCommand(id, [this, id] { EditTrendAnalysis(id); });
    OnCommand(ID_SPC_WIZARD, [this] {
        SSpcWizardRequest request{nullptr, 9};
        // The wizard gets no analysis here; this callback lets it show a run in this document,
        // with the same missing-run message as elsewhere.
        request.openRun = [this](const CString& path) { kalvix_doc_spc::ShowOrOpenRun(*this, path); };
        CCommandRunners::Run(request);
    });
    OnCommand(ID_ADD_PENDING_TREND_FILE, [this] { AddPendingTrendFile(); });
    OnCommand(ID_TEST_GRAPH, [] {
        IAppServices* services = GetAppServices();
        if (services == nullptr)
            return;
        CString folder = services->GetProgramFolder();
        // The example's path is relative, so the folder needs a closing slash: "/opt/app" becomes
        // "/opt/app/", while "/opt/app/" stays as it is. An empty folder gets none, since that
        // would point to the file system root.
        if (!folder.IsEmpty() && folder.Right(1) != "/")
            folder += "/";
        STestGraphRequest request{folder + kalvix_doc_spc::kTestGraphExampleRun};
        CCommandRunners::Run(request);
    });
    // The test correction twice: the second replaces the first.
    OnCommand(ID_TEST_MEASUREMENT_CORRECTION, [this] {
        if (GetVekfile() == nullptr)
            return;
        for (int pass = 0; pass < 2; ++pass) {
            STestMeasurementCorrectionRequest request{GetVekfile()};
            CCommandRunners::Run(request);
        }
        UpdateAllViews(kHintRedraw);
    });
    OnCommand(ID_OPEN_TREND_POINT_RUN, [this] { OpenTrendPointRun(); });
}

// Picks the wizard mode from the edit command and the type of the analysis. The data command gives
// 4 for type 1, 7 for type 2 and 1 for other types; the page command gives 5 whatever the type. A
// command not listed gives 0.
int CKalvixDoc::SpcWizardMode(UINT command, int trendType)
{
    if (command == ID_EDIT_TREND_ANALYSIS)
        return trendType == 2 ? 8 : 2;
    if (command == ID_EDIT_TREND_ANALYSIS_DATA)
        return trendType == 1 ? 4 : trendType == 2 ? 7 : 1;
    if (command == ID_EDIT_TREND_ANALYSIS_PAGE)
        return 5;
    return 0;
}

// Returns 0 for a null analysis, which callers treat as a failed calculation. When
// m_trendFiles.calculate is set it replaces the analysis's own Compute and receives the same
// option.
int CKalvixDoc::ComputeTrendAnalysis(CSimpleTrendAnalysis* trend, BOOL first)
{
    (void)first;
    if (trend == nullptr)
        return 0;
    const int option = IsDeveloperOptionSet() ? 1 : 0;
    return m_trendFiles.calculate ? m_trendFiles.calculate(trend, option) : trend->Compute(option);
}

// Does nothing while the document has no display options. The analysis is handed a plain pointer,
// and m_trendDisplay keeps ownership.
void CKalvixDoc::ApplyDisplayOptionsToTrend(CSimpleTrendAnalysis* trend)
{
    if (trend != nullptr && m_trendDisplay)
        trend->SetDisplayOptions(m_trendDisplay.get());
}

// The unique_ptr holds the new analysis until AppendEntry, so a cancelled wizard or a failed
// calculation frees it and adds no entry or tab.
void CKalvixDoc::NewSpcAnalysis()
{
    using namespace kalvix_doc_spc;
    CloseEditTools();
    auto trend = std::make_unique<CSimpleTrendAnalysis>();
    const CKalvixApp* app = CKalvixApp::GetApp();
    const SInstallationProfile profile = app != nullptr ? app->GetProfile() : SInstallationProfile();
    SSpcWizardRequest request{trend.get(), profile.NewSpcWizardMode(), profile.IsZavInstallation()};
    // A request that comes back without a result counts as Cancel.
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;
    {
        CWaitCursorScope wait;
        if (!ComputeTrendAnalysis(trend.get(), TRUE)) {
            TellTrendFailed(*trend);
            return;
        }
    }
    // Sent while the previous entry is still the current one, before the new analysis is appended.
    UpdateAllViews(kHintPredictionLeft);
    ApplyDisplayOptionsToTrend(trend.get());
    const CString name = TextOf(kSpcAnalysisName) + " - " + TextOf(kUntitledName);
    trend->SetName(name);
    // After release the local pointer is null, so the display options and the name have to be set
    // before this line.
    AppendEntry(CString(), trend.release());
    m_nCurrent = GetEntryCount() - 1;
    if (m_frame != nullptr) {
        // Tabs and entries are addressed by the same index, so the tab's index becomes the current
        // entry. A negative result keeps the last entry, the one just appended.
        const int tab = m_frame->AddRunTab(name, CString(), TRUE, TRUE, -1);
        if (tab >= 0)
            m_nCurrent = tab;
    }
    UpdateEntryTitle(TRUE, m_nCurrent);
    // Its first results: the graph view starts its zooms afresh.
    CHintFlag flag{kHintFlagNewResults};
    UpdateAllViews(kHintRedraw, &flag);
}

// The wizard works on a copy, so Cancel or a failed calculation leaves the current analysis as it
// was. Only a calculated copy takes its place in the entry.
void CKalvixDoc::EditTrendAnalysis(UINT command)
{
    using namespace kalvix_doc_spc;
    CloseEditTools();
    CSimpleTrendAnalysis* old = GetCurrentTrendAnalysis();
    if (m_frame == nullptr || old == nullptr)
        return;
    auto copy = std::make_unique<CSimpleTrendAnalysis>();
    copy->CopyFrom(*old);
    const CKalvixApp* app = CKalvixApp::GetApp();
    // The mode follows the type of the analysis being edited: ID_EDIT_TREND_ANALYSIS opens mode 8
    // for type 2 and mode 2 for other types.
    SSpcWizardRequest request{copy.get(), SpcWizardMode(command, old->GetTrendType()),
                              app != nullptr && app->GetProfile().IsZavInstallation()};
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;
    CWaitCursorScope wait;
    if (!ComputeTrendAnalysis(copy.get(), TRUE)) {
        TellTrendFailed(*copy);
        return;
    }
    copy->SetModifiedFlag(0);
    ApplyDisplayOptionsToTrend(copy.get());
    CFileManager& entry = m_files[static_cast<size_t>(m_nCurrent)];
    // From here the entry holds the copy, and old is reachable only through the local pointer,
    // which must be deleted below.
    entry.SetObject(copy.release());
    UpdateEntryTitle(TRUE, m_nCurrent);
    // The graph view forgets the zooms it kept for the analysis replaced and
    // starts from the edited one's own.
    CHintFlag flag{kHintFlagNewResults};
    UpdateAllViews(kHintRedraw, &flag);
    // Deleted last: views may still refer to the old analysis until the update above has moved
    // them to the new one.
    delete old;
}

// Returns 1 once the analysis is saved, and 0 when the current entry is no trend analysis or
// SaveTrendEntry reports no save.
int CKalvixDoc::SaveTrendAnalysis(BOOL saveAs)
{
    CloseEditTools();
    if (GetCurrentTrendAnalysis() == nullptr || !SaveTrendEntry(-1, saveAs))
        return 0;
    // Read after saving, since a save under another name can change the entry's path. The tab
    // shows the bare name, without folder and extension.
    const CString path = m_files[static_cast<size_t>(m_nCurrent)].GetPath();
    SetRunTabText(m_nCurrent, RemoveFileExtension(GetFileNameFromPath(path)), CString());
    UpdateAllViews(kHintRedraw);
    return 1;
}

void CKalvixDoc::AddPendingTrendFile()
{
    using namespace kalvix_doc_spc;
    CloseEditTools();
    CSimpleTrendAnalysis* trend = GetCurrentTrendAnalysis();
    if (trend == nullptr || trend->GetPendingPath().IsEmpty())
        return;
    // A copy of the path is kept for the steps below; the analysis's own pending path is cleared
    // only at the very end. The early returns leave it set, so the command can be tried again.
    const CString pending = trend->GetPendingPath();
    if (!kalvix::afx::IsFilePath(pending)) {
        TellRunMissing(pending);
        return;
    }
    // A listed run that can no longer be read keeps the pending run waiting.
    for (int i = 0; i < trend->GetFileCount(); ++i)
        if (!IsReadable(trend->GetFileName(i)))
            return;
    trend->AddFile(pending);
    // The extrapolation option is set before the calculation so that the new results follow it.
    if (m_options != nullptr)
        trend->SetExtrapolate(m_options->GetExtrapolateSPCResults());
    ComputeTrendAnalysis(trend, TRUE);
    trend->SetModifiedFlag(0);
    UpdateAllViews(kHintAnalysesChanged);
    trend->SetPendingPath(CString());
}

void CKalvixDoc::OpenTrendPointRun()
{
    using namespace kalvix_doc_spc;
    CSimpleTrendAnalysis* trend = GetCurrentTrendAnalysis();
    if (trend == nullptr || m_frame == nullptr || !m_frame->HasGraphView())
        return;
    // The graph view's selection is an index into the analysis's file list. An empty path ends the
    // command without a message.
    const CString path = trend->GetFileName(m_frame->GetSelectedTrendFile());
    if (!path.IsEmpty())
        ShowOrOpenRun(*this, path);
}

void CKalvixDoc::OpenFilesOfKind(int kind)
{
    CloseEditTools();
    const std::vector<CString> paths = ChooseRunFiles(kind);
    if (paths.empty())
        return;
    CWaitCursorScope wait;
    // The paths are taken from last to first, so the first one chosen is handled last: A, B, C are
    // handled as C, B, A. A file already open is made current instead of being loaded again.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        int index = -1;
        if (FindOpenFile(*it, &index))
            SetCurrentEntry(index);
        else if (kind == kalvix_doc_spc::kTrendFileKind)
            OpenTrendAnalysis(*it);
        else
            OpenVekfile(*it);
    }
}
