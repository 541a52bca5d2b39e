/*
 * Serves calls made through IAppServices by passing them to the application object, its document,
 * its main frame or that frame's view. Each call looks its target up again through m_app and keeps
 * nothing, so an answer holds for the document and current entry of that moment. A missing target
 * is an expected state, not an error, and is answered with a neutral value such as null, FALSE or
 * an empty string. Two answers differ: OpenProcessFileWithDefaults returns -1 without a document,
 * and IsFeatureShown returns true without feature settings.
 */
#include "kalvix/app/ui/kalvix_app_services.h"

#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/app/comms/logger_calibration_records.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/help_utility.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/qt_convert.h"

#include <QStatusBar>

BOOL CKalvixAppServices::ShowDialogHelp(UINT dialogId)
{
    CHelpUtility* help = m_app.GetHelpUtility();
    return help ? help->ShowDialogHelp(dialogId) : FALSE;
}

BOOL CKalvixAppServices::HasDialogHelp(UINT dialogId) const
{
    const CHelpUtility* help = m_app.GetHelpUtility();
    return help != nullptr && help->HasDialogTopic(dialogId);
}

// TRUE says only that a help utility took the request; whether the topic was found is not
// reported.
BOOL CKalvixAppServices::ShowHelpTopic(const CString& topic)
{
    CHelpUtility* help = m_app.GetHelpUtility();
    if (help == nullptr)
        return FALSE;
    help->ShowTopic(topic);
    return TRUE;
}

// The caller's dialogId is used only when there are no feature settings to give a product family.
// Otherwise the topic comes from the family, and for thermocouple corrections also from the two
// active-state flags; the logger file topic depends on the family alone.
BOOL CKalvixAppServices::ShowCorrectionFactorHelp(UINT dialogId, bool loggerFile)
{
    const CCustomizeableFeatures* features = m_app.GetCustomizeableFeatures();
    if (features == nullptr)
        return ShowDialogHelp(dialogId);
    const int family = features->GetProductFamily();
    return ShowDialogHelp(loggerFile ? GetLoggerCorrectionFileHelpId(family)
                                     : GetThermocoupleCorrectionHelpId(family, m_app.IsZavSurveyActive(),
                                                                       m_app.IsVeradazActive()));
}

CGlobalOptions* CKalvixAppServices::GetGlobalOptions() const
{
    return m_app.GetGlobalOptions();
}

CGlobalDebugOptions* CKalvixAppServices::GetDebugOptions() const
{
    return m_app.GetDebugOptions();
}

CUnitsFormatter* CKalvixAppServices::GetUnitsFormatter() const
{
    return m_app.GetUnitsFormatter();
}

CString CKalvixAppServices::GetProgramFolder() const
{
    return m_app.GetProgramFolder();
}

CString CKalvixAppServices::GetDataFolder() const
{
    return CString(m_app.DataFolder().c_str());
}

CCommsManager* CKalvixAppServices::GetCommsManager() const
{
    return m_app.GetCommsManager();
}

const CProcessFile* CKalvixAppServices::GetCurrentProcessFile() const
{
    // The run is the current entry's. With the prediction current that is its predicted run, and
    // with a trend analysis current there is none, so the result is null.
    CKalvixDoc* document = m_app.GetDocument();
    const CVekfile* run = document != nullptr ? document->GetVekfile() : nullptr;
    return run != nullptr ? run->GetProcessFile() : nullptr;
}

const CVekfile* CKalvixAppServices::GetCurrentVekfile() const
{
    CKalvixDoc* document = m_app.GetDocument();
    return document != nullptr ? document->GetVekfile() : nullptr;
}

void CKalvixAppServices::KeepRunEditForUndo(const CVekfile* run, std::function<void()> restore)
{
    // Without a document the restore function is dropped uncalled, and the edit cannot be undone
    // through it.
    if (CKalvixDoc* document = m_app.GetDocument())
        document->KeepRunEditForUndo(run, std::move(restore));
}

bool CKalvixAppServices::IsDocumentInRealTimeMode() const
{
    CKalvixDoc* document = m_app.GetDocument();
    return document != nullptr && document->IsRealTimeModeActive();
}

void CKalvixAppServices::SetUpProcessFileDefaults(CVekfile* run)
{
    // This calls the three-argument overload directly. The document's one-argument overload first
    // creates a missing process file, oven and recipe, and passes false as the last argument, so
    // the two are not interchangeable.
    if (CKalvixDoc* document = m_app.GetDocument(); document != nullptr && run != nullptr)
        document->SetUpProcessFileDefaults(run, nullptr, true);
}

// Three answers: 1 opened, 0 not opened, -1 no document. As -1 is also non-zero, a plain truth
// test would take a missing document for success.
int CKalvixAppServices::OpenProcessFileWithDefaults(CProcessFile* file, const CString& path)
{
    CKalvixDoc* document = m_app.GetDocument();
    if (document == nullptr)
        return -1;
    return document->OpenProcessFile(file, path, true, false, false) ? 1 : 0;
}

void CKalvixAppServices::RefreshMeasurementCorrections(CVekfile* run)
{
    const CUnitsFormatter* units = GetUnitsFormatter();
    if (m_app.GetDocument() == nullptr || run == nullptr || units == nullptr)
        return;
    // The argument is the rounding for the display unit, 1 for Celsius: temperature unit 0 gives
    // 1, and another unit gives 0. Results are not recalculated and views not redrawn here, unlike
    // in CKalvixDoc::ApplyCorrectionSetting.
    run->ApplyMeasurementCorrections(units->GetTemperatureUnit() == 0 ? 1 : 0);
}

void CKalvixAppServices::MatchProbeMapToRun(CProduct* product, CVekfile* run)
{
    if (CKalvixDoc* document = m_app.GetDocument())
        document->MatchProbeMapToRun(product, run);
}

void CKalvixAppServices::SyncProductProbeMap(CProduct* product, CVekfile* run)
{
    if (CKalvixDoc* document = m_app.GetDocument())
        document->SyncProductProbeMap(product, run);
}

CString CKalvixAppServices::GetCurrentVekfilePath() const
{
    CKalvixDoc* document = m_app.GetDocument();
    // The path is the entry's, not the run's own file name. A trend analysis has a path too, but
    // holds no run and so gives an empty string.
    return document != nullptr && document->GetVekfile() != nullptr ? document->GetCurrentPath() : CString();
}

int CKalvixAppServices::ReadLoggerPassFailParameters(CCommsManager* manager, COvenPassFailParameters* parameters)
{
    // The leading :: reaches the free function; without it the name would find this two-argument
    // member and the call would not compile.
    return ::ReadLoggerPassFailParameters(manager, parameters, m_app.GetGlobalOptions());
}

int CKalvixAppServices::WriteLoggerPassFailParameters(CCommsManager* manager, COvenPassFailParameters* parameters)
{
    return ::WriteLoggerPassFailParameters(manager, parameters, 1, m_app.GetGlobalOptions());
}

BOOL CKalvixAppServices::SetStatusPaneText(int pane, const CString& text)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (frame == nullptr)
        return FALSE;
    return frame->SetStatusPaneText(pane, kalvix::ui::ToQString(text)) ? TRUE : FALSE;
}

BOOL CKalvixAppServices::SetStatusMessageTip(const CString& tip)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (frame == nullptr)
        return FALSE;
    frame->statusBar()->setToolTip(kalvix::ui::ToQString(tip));
    return TRUE;
}

bool CKalvixAppServices::IsFeatureShown(int feature) const
{
    CCustomizeableFeatures* features = m_app.GetCustomizeableFeatures();
    // Missing feature settings count as shown, so windows hide nothing until the settings say so.
    return features == nullptr || features->IsFeatureShown(feature) != 0;
}

int CKalvixAppServices::LoadOrSaveAnalysisParameters(int open, CAnalysisParameters* parameters, CString* fileName)
{
    // The main view asks for the file and reads or writes it, as it does for
    // the analysis settings.
    const CMainFrame* frame = m_app.GetMainFrame();
    CKalvixView* view = frame != nullptr ? frame->GetKalvixView() : nullptr;
    // The result 0 stands for a missing view or missing parameters as well as for a view that
    // reports no success.
    if (view == nullptr || parameters == nullptr)
        return 0;
    // The request lives on the stack and only carries the caller's pointers, so it is valid just
    // until the view returns.
    SAnalysisParametersFileRequest request;
    request.open = open;
    request.parameters = parameters;
    request.fileName = fileName;
    return view->OnAnalysisParametersFile(kAnalysisParametersFileCode, &request) ? 1 : 0;
}
