#pragma once
// The base of the report wizards: it owns the copy of the print settings its
// pages edit, previews and prints with that copy, and tells its owner when
// it has ended (Finish that really ended it, Cancel or the close box). The
// wizard is modeless: Open shows it and returns.

#include "kalvix/wizard/ui/wizard.h"

#include <functional>
#include <memory>
#include <vector>

class CPrintOptions;
class CResultsSet;
class CVekfile;

// What a report wizard learns of the installation and the document.
struct SReportWizardInstallation
{
    int family = 0;                 // product family of the installation
    bool showPuForFo = false;       // F0 is named PU
    bool thermocoupleTotalInOffsets = false;
    // The user's customisation entry of a feature label: -1 not listed, 0
    // hidden, 1 shown. Null: every feature shown and listed.
    std::function<int(int labelId)> featureEntry;
    // Whether the customisation shows an analysis (kind, category, type);
    // null: shown.
    std::function<bool(int kind, int category, unsigned type)> analysisShown;
    CString reportsDir;
    CString productDir;
    // The document's results sets, in order, and its current run (null: none).
    std::vector<const CResultsSet*> resultsSets;
    const CVekfile* run = nullptr;

    bool IsFeatureShown(int labelId) const { return !featureEntry || featureEntry(labelId) != 0; }
    // -1 when the feature is not listed.
    int FeatureEntry(int labelId) const { return featureEntry ? featureEntry(labelId) : 1; }
    bool IsAnalysisShown(int kind, int category, unsigned type) const
    {
        return !analysisShown || analysisShown(kind, category, type);
    }
};

// What a report wizard asks of the program.
struct SReportWizardActions
{
    // A preview and a print of the current run with the wizard's settings;
    // the preview answers its window (null when there is nothing to show),
    // and the wizard comes back when that window goes.
    std::function<QObject*(CPrintOptions& settings)> preview;
    std::function<void(CPrintOptions& settings)> print;
    // A file to open (open 1) or write, from folder with name proposed:
    // empty when cancelled.
    std::function<CString(UINT filterId, UINT extensionId, int open, const CString& folder, const CString& name)>
        promptFile;
    // Told once when the wizard has ended; the owner deletes the wizard
    // later (never from inside this call).
    std::function<void(int result)> ended;
};

class CReportWizard : public CWizard
{
    Q_OBJECT
public:
    // The settings are copied (null: the wizard starts without a copy and
    // its pages make one).
    CReportWizard(UINT templateId, QWidget* parent, const CPrintOptions* settings,
                  SReportWizardInstallation installation, SReportWizardActions actions);
    ~CReportWizard() override;

    // Shows the wizard and returns; the end reaches the actions' ended.
    // With the modeless flag off the rest of the program waits for the
    // wizard (but for its preview).
    void Open();

    // The preview link of the pages: hides the wizard while the preview is
    // made; with a modal-like wizard the main window is enabled meanwhile.
    virtual void Preview();
    virtual void Print();

    CPrintOptions* GetPrintOptions() const { return m_settings.get(); }
    // Replaces the work copy (owned).
    void SetPrintOptions(std::unique_ptr<CPrintOptions> settings);
    const SReportWizardInstallation& GetInstallation() const { return m_installation; }
    const SReportWizardActions& GetActions() const { return m_actions; }
    bool HasEnded() const { return m_ended; }
    int GetResult() const { return m_result; }

    int m_bRefreshViews = 0;
    int m_bModeless = 1;

protected:
    // Runs once when the wizard has ended, before the owner is told.
    virtual void OnEnded(int /*result*/) {}
    // The header band shows the heading of the page shown.
    void ShowPage(CWizardDlgBase* page) override;

private:
    void TellEnded();

    std::unique_ptr<CPrintOptions> m_settings;
    SReportWizardInstallation m_installation;
    SReportWizardActions m_actions;
    bool m_ended = false;
    int m_result = 0;
};
