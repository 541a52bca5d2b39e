// Application services for window tests: settings and a program folder the
// test gives, and a record of the help topics asked for. Installed for the
// fake's lifetime.
#pragma once

#include "kalvix/foundation/ui/app_services.h"

#include <algorithm>
#include <functional>
#include <vector>

class CFakeAppServices : public IAppServices
{
public:
    CFakeAppServices() : m_previous(SetAppServices(this)) {}
    ~CFakeAppServices() override { SetAppServices(m_previous); }
    CFakeAppServices(const CFakeAppServices&) = delete;
    CFakeAppServices& operator=(const CFakeAppServices&) = delete;

    BOOL ShowDialogHelp(UINT dialogId) override
    {
        helpTopics.push_back(dialogId);
        return helpFound;
    }
    BOOL HasDialogHelp(UINT dialogId) const override
    {
        return std::find(dialogsWithoutHelp.begin(), dialogsWithoutHelp.end(), dialogId) == dialogsWithoutHelp.end();
    }
    BOOL ShowHelpTopic(const CString& topic) override
    {
        helpPaths.push_back(topic);
        return helpFound;
    }
    CGlobalOptions* GetGlobalOptions() const override { return options; }
    CGlobalDebugOptions* GetDebugOptions() const override { return debugOptions; }
    CUnitsFormatter* GetUnitsFormatter() const override { return unitsFormatter; }
    CString GetProgramFolder() const override { return programFolder; }
    CString GetDataFolder() const override { return dataFolder.IsEmpty() ? programFolder : dataFolder; }
    CCommsManager* GetCommsManager() const override { return commsManager; }
    const CProcessFile* GetCurrentProcessFile() const override { return processFile; }
    const CVekfile* GetCurrentVekfile() const override { return currentRun; }
    CString GetCurrentVekfilePath() const override { return currentRunPath; }
    bool IsDocumentInRealTimeMode() const override { return realTimeMode; }
    bool IsFeatureShown(int feature) const override
    {
        return std::find(hiddenFeatures.begin(), hiddenFeatures.end(), feature) == hiddenFeatures.end();
    }
    int LoadOrSaveAnalysisParameters(int open, CAnalysisParameters* parameters, CString* fileName) override
    {
        return analysisParametersFile ? analysisParametersFile(open, parameters, fileName) : 0;
    }
    void MatchProbeMapToRun(CProduct* product, CVekfile* run) override
    {
        if (matchProbeMapToRun)
            matchProbeMapToRun(product, run);
    }
    void SyncProductProbeMap(CProduct* product, CVekfile* run) override
    {
        if (syncProductProbeMap)
            syncProductProbeMap(product, run);
    }
    int OpenProcessFileWithDefaults(CProcessFile* file, const CString& path) override
    {
        return openProcessFileWithDefaults ? openProcessFileWithDefaults(file, path) : -1;
    }

    CGlobalOptions* options = nullptr;
    CGlobalDebugOptions* debugOptions = nullptr;
    CUnitsFormatter* unitsFormatter = nullptr;
    CString programFolder;
    CString dataFolder;   // empty: the program folder
    CCommsManager* commsManager = nullptr;
    const CProcessFile* processFile = nullptr;
    const CVekfile* currentRun = nullptr;
    CString currentRunPath;
    bool realTimeMode = false;   // the document is in a live session
    std::vector<int> hiddenFeatures;   // features the user's customisation hides
    // The file service of analysis-parameter sets (empty: nothing done).
    std::function<int(int open, CAnalysisParameters* parameters, CString* fileName)> analysisParametersFile;
    // The document's fitting of a product's probe map to a run (empty:
    // nothing done).
    std::function<void(CProduct* product, CVekfile* run)> matchProbeMapToRun;
    std::function<void(CProduct* product, CVekfile* run)> syncProductProbeMap;
    // The document's opening of a process file with its defaults (empty: no
    // document, -1).
    std::function<int(CProcessFile* file, const CString& path)> openProcessFileWithDefaults;
    BOOL helpFound = TRUE;
    std::vector<UINT> helpTopics;   // the dialog ids whose help was asked for
    std::vector<UINT> dialogsWithoutHelp; // the dialog ids the help has no topic for
    std::vector<CString> helpPaths; // the topics asked for by their paths

private:
    IAppServices* m_previous;
};
