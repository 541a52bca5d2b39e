#pragma once
// CCommsWizard: the base of the wizards that talk to a logger while they
// run and record a live run from its events (the operator-mode and
// baseline-survey wizards). Made, it has the communications manager make and
// configure a fresh logger object; StartLiveRun makes the live run and
// registers the ten handlers that fill it; destroyed, it removes them and
// lets the logger go. Cancel with a live run, or with a downloaded run that
// was not saved, asks first (string 343).

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/wizard/ui/wizard.h"

#include <memory>

class CCommsManager;
class CVekfile;
class ICommsLink;
struct SCommsManagerEvent;

inline constexpr int kCommsWizardHandlerCount = 10;

class CCommsWizard : public CWizard
{
    Q_OBJECT

public:
    // manager: null for the application's.
    CCommsWizard(UINT templateId, QWidget* parent, CCommsManager* manager, int pageCount);
    ~CCommsWizard() override;

    // A new live run with a copy of the document's current process file,
    // handed to the live display; the handlers registered where missing.
    // 0 without the application's objects.
    int StartLiveRun();
    // A probe-fault alarm on the run (a run-check alarm, text code 3, shown
    // in the alert window) when a probe has readings that are not set or a
    // temperature probe read above 2000; once. Without a run, on the live run.
    void AddProbeFaultAlarm(CVekfile* run = nullptr);
    // The reference run's probes; without all, those not excluded.
    int CountReferenceProbes(int all) const;

    // Hooks of the wizards built on this one.
    virtual void MarkRun(int /*flag*/) {}
    virtual void UpdateRunControls() {}
    virtual int IsConfigured() { return 1; }

    // The run a download page of the wizard reads (owned); replacing it
    // deletes the one held.
    CVekfile* GetDownloadedRun() const { return m_pDownloadedRun.get(); }
    void SetDownloadedRun(std::unique_ptr<CVekfile> run);
    // Hands the run over to the caller; the wizard holds none afterwards.
    std::unique_ptr<CVekfile> TakeDownloadedRun();
    // A new downloaded run (not saved yet), with the handlers that fill it
    // from the logger's download events registered where missing; null
    // without a communications manager.
    CVekfile* StartDownloadRun();
    // The longest recording the logger's set-up allows.
    CMilliseconds GetRecordingDuration() const { return m_recordingDuration; }
    void SetRecordingDuration(const CMilliseconds& duration) { m_recordingDuration = duration; }

    CVekfile* GetLiveRun() const { return m_pLiveRun.get(); }
    CVekfile* GetSecondRun() const { return m_pSecondRun.get(); }
    CVekfile* GetReferenceRun() const { return m_pReferenceRun.get(); }
    void SetReferenceRun(CVekfile* run);
    CCommsManager* GetCommsManager() const { return m_pManager; }
    int GetHandlerId(int index) const
    {
        return index >= 0 && index < kCommsWizardHandlerCount ? m_handlerIds[index] : -1;
    }
    void SetNoConfirmation(int on) { m_bNoConfirmation = on; }

    CString m_strTitle;
    CMilliseconds m_startTime;
    int m_bUseSecondRun = 0;
    int m_nIndex = -1;
    CMilliseconds m_secondTime;
    int m_nCounter = 0;
    int m_settings[4] = {1, 14, 0, 6};
    int m_further[3] = {0, 0, 0};
    int m_nLastSetting = 1;

    // What the operator wizards' pages share: the wizard's kind (14
    // operator mode, 12 baseline-survey operator, 10 reflow baseline survey,
    // 9 reflow operator), the operator, the logger type the programming page
    // found (-1 before), whether the downloaded run was saved and whether
    // the operator asked for another run; the results chart's full-zoom
    // selector, the logger-attribute flag lent to the battery page and the
    // download page.
    int m_nWizardKind = 0;
    CString m_strOperatorName;
    int m_nLoggerType = -1;
    int m_bRunSaved = 0;
    int m_bRunAgain = 0;
    int m_nFullZoom = 1;
    int m_bLoggerAttributes = 1;
    int m_bNoProcessFile = 0;
    CWizardDlgBase* m_pDownloadPage = nullptr;
    // What the survey wizards' logger pages share: the probes the user asked
    // for, those programmed and the sample interval programmed; whether the
    // survey is an existing run (held as the second run).
    int m_nProbesToUse = 6;
    int m_nProbesUsed = 0;
    CMilliseconds m_sampleInterval;
    int m_bExistingRun = 0;

    // Cancel (the button, Escape) goes through OnCancel.
    void OnCommand(UINT id) override;

protected:
    void OnCancel() override;

private:
    int OnLiveRunEvent(int handler, const SCommsManagerEvent& event);

    CCommsManager* m_pManager;
    std::unique_ptr<CVekfile> m_pLiveRun;
    std::unique_ptr<CVekfile> m_pSecondRun;
    std::unique_ptr<CVekfile> m_pReferenceRun;
    std::unique_ptr<CVekfile> m_pDownloadedRun;
    CMilliseconds m_recordingDuration;
    int m_handlerIds[kCommsWizardHandlerCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int m_downloadHandlerIds[5] = {-1, -1, -1, -1, -1};
    int m_bNoConfirmation = 0;
};

// The application's communications manager as the logger wizards' link;
// null when the application has none.
ICommsLink* GetApplicationCommsLink();
