// The application's services to the windows below it, read from the
// application object; CKalvixApp installs one for its lifetime.
#pragma once

#include "kalvix/foundation/ui/app_services.h"

class CKalvixApp;

// Apart from the reference to the application it has no state, so a service that must remember
// something needs a place in the application or document. The override marks make the compiler
// reject a signature that drifts from IAppServices.
class CKalvixAppServices : public IAppServices
{
public:
    // Only binds the reference and calls nothing on app, so it can run while the application
    // object is still being built.
    explicit CKalvixAppServices(CKalvixApp& app) : m_app(app) {}

    BOOL ShowDialogHelp(UINT dialogId) override;
    BOOL HasDialogHelp(UINT dialogId) const override;
    BOOL ShowHelpTopic(const CString& topic) override;
    BOOL ShowCorrectionFactorHelp(UINT dialogId, bool loggerFile) override;
    CGlobalOptions* GetGlobalOptions() const override;
    CGlobalDebugOptions* GetDebugOptions() const override;
    CUnitsFormatter* GetUnitsFormatter() const override;
    CString GetProgramFolder() const override;
    CString GetDataFolder() const override;
    CCommsManager* GetCommsManager() const override;
    const CProcessFile* GetCurrentProcessFile() const override;
    // The document owns the run and deletes it when its entry closes, so the pointer must not be
    // kept across a call that may close entries.
    const CVekfile* GetCurrentVekfile() const override;
    CString GetCurrentVekfilePath() const override;
    bool IsDocumentInRealTimeMode() const override;
    void SetUpProcessFileDefaults(CVekfile* run) override;
    int OpenProcessFileWithDefaults(CProcessFile* file, const CString& path) override;
    void RefreshMeasurementCorrections(CVekfile* run) override;
    void MatchProbeMapToRun(CProduct* product, CVekfile* run) override;
    void SyncProductProbeMap(CProduct* product, CVekfile* run) override;
    int ReadLoggerPassFailParameters(CCommsManager* manager, COvenPassFailParameters* parameters) override;
    int WriteLoggerPassFailParameters(CCommsManager* manager, COvenPassFailParameters* parameters) override;
    BOOL SetStatusPaneText(int pane, const CString& text) override;
    BOOL SetStatusMessageTip(const CString& tip) override;
    void KeepRunEditForUndo(const CVekfile* run, std::function<void()> restore) override;
    bool IsFeatureShown(int feature) const override;
    int LoadOrSaveAnalysisParameters(int open, CAnalysisParameters* parameters, CString* fileName) override;

private:
    // A reference, so the methods need no null check, but the application object must outlive this
    // one.
    CKalvixApp& m_app;
};
