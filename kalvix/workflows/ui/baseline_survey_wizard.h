#pragma once
// CBaseLineSurveyWizard: the baseline survey of a brazing furnace. Either a
// new run is recorded with a logger (the furnace described, correction
// factors chosen, the logger programmed with a fixed set-up, run through
// the furnace and downloaded) or an existing run file is taken; the
// peak-temperature and time-at-brazing limits are derived from that run,
// adjusted on two graph pages and the run is saved into a folder of its
// own. Once the save page has been reached the run is the opener's, also
// when the user cancels there (it is then named "Untitled").

#include "kalvix/comms/ui/comms_wizard.h"

#include <functional>
#include <memory>

class CGlobalOptions;
class CMeasurementCorrection;
class COven;
class CProcessFile;

inline constexpr UINT IDD_BASELINE_SURVEY_WIZARD = 309;
inline constexpr int kBaselineSurveyProcessKind = 13;
inline constexpr int kBaselineSurveyRunType = 4;

// The page numbers of the wizard.
enum EBaselineSurveyPage {
    kBaselinePageFirst = 1,
    kBaselinePageProcess = 2,
    kBaselinePageCorrection = 3,
    kBaselinePageConnect = 4,
    kBaselinePageIdentify = 5,
    kBaselinePageBattery = 6,
    kBaselinePageProgram = 7,
    kBaselinePageInformReset = 8,
    kBaselinePageInformDownload = 9,
    kBaselinePageDownload = 10,
    kBaselinePagePeak = 11,
    kBaselinePageTime = 12,
    kBaselinePageSave = 13,
};

class CBaseLineSurveyWizard : public CCommsWizard
{
    Q_OBJECT

public:
    // options null: the application's.
    CBaseLineSurveyWizard(QWidget* parent, CCommsManager* manager, CGlobalOptions* options = nullptr);
    ~CBaseLineSurveyWizard() override;

    int CreatePages() override;
    int DefineSequence() override;

    // The run the survey works on: the file's copy or the downloaded run.
    CVekfile* GetCurrentRun() const;
    CVekfile* GetBaselineRun() const { return m_pBaselineRun.get(); }
    // Hands the current run to the opener; the wizard holds none after.
    std::unique_ptr<CVekfile> TakeCurrentRun();
    CProcessFile* GetProcessFile() const { return m_pProcessFile.get(); }
    CGlobalOptions* GetOptions() const { return m_pOptions; }

    // A deep copy of the correction (null: none applied).
    void SetMeasurementCorrection(const CMeasurementCorrection* correction);
    const CMeasurementCorrection* GetMeasurementCorrection() const { return m_pCorrection.get(); }
    // The held copy goes to the run, which corrects its readings; the
    // wizard holds none afterwards.
    void ApplyMeasurementCorrection(CVekfile* run);
    // The run made ready for the opener: a baseline survey run, named
    // "Untitled" when cancelled; then the opener's own completion. A survey
    // of another process kind completes its run its own way.
    virtual void CompleteRun(bool cancelled);
    // What the opener adds when the run is completed (its default process
    // settings and probe map, the correction file's use for a recorded run).
    void SetRunCompletion(std::function<void(CVekfile* run, bool recorded, bool cancelled)> completion)
    {
        m_completion = std::move(completion);
    }

    // 0 recorded with the logger, 1 taken from a file.
    int m_bUseBaselineFile = 0;
    int m_nProcessKind = kBaselineSurveyProcessKind;
    // The save page was entered going forward (and not left back).
    int m_bSavePageReached = 0;

protected:
    void OnCancel() override;

private:
    CGlobalOptions* m_pOptions;
    std::unique_ptr<CProcessFile> m_pProcessFile;
    std::unique_ptr<CMeasurementCorrection> m_pCorrection;
    std::unique_ptr<CVekfile> m_pBaselineRun;
    std::function<void(CVekfile*, bool, bool)> m_completion;
};

// A process file for a baseline survey: a furnace recipe and an oven of
// just its entry and exit zones (outside the oven, length 0).
CProcessFile* NewBaselineProcessFile();
// The entry and exit zones of such an oven (both outside it), appended.
void AddBaselineDefaultZones(COven& oven);
