// The pages of the profile-adjusted temperature wizard around its edit
// page: how the profile is made (from a run or a defined bell) and the file
// the curve is saved as.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/setup/ui/tolerance_curve_wizard_pages.h"

class CProfileAdjustedTemperatureWizard;

class CProfileAdjustedTemperatureWizardSelectCreationMethod : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 5227, IDC_FROM_RUN = 5425, IDC_DEFINED = 5426, IDC_DURATION = 5427, IDC_DURATION_UNIT = 5428,
           IDC_PEAK = 5429, IDC_PEAK_UNIT = 5430, IDC_SEGMENTS = 5431 };
    static constexpr __int64 kShortestDuration = 20000;
    static constexpr __int64 kLongestDuration = 864000000;
    static constexpr double kHighestPeak = 2000.0;

    explicit CProfileAdjustedTemperatureWizardSelectCreationMethod(CProfileAdjustedTemperatureWizard* wizard);

    // 1 (the edit page) for a defined profile, 0 (the run) otherwise.
    int GetNextChoice() override;
    int HideFinish() override { return 1; }
    int HideHelp() override { return 1; }
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnMethodRadio();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnableDefinedEdits();

    CProfileAdjustedTemperatureWizard* m_pPatWizard;
    CMilliseconds m_duration;
    int m_bShown = 0;
};

// The curve's file: the profile-adjusted temperature extension, no record
// of how the curve was made.
class CProfileAdjustedTemperatureWizardSave : public CToleranceCurveWizardSave
{
    Q_OBJECT

public:
    static constexpr UINT kPatFilter = 1738;
    static constexpr UINT kPatExtension = 1740;
    static constexpr UINT kPatEmptyName = 1739;
    static constexpr UINT kPatOverwrite = 1741;
    static constexpr UINT kPatBrowseName = 1737;

    explicit CProfileAdjustedTemperatureWizardSave(CProfileAdjustedTemperatureWizard* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 0; }
    int HideHelp() override { return 1; }
    int IsPageComplete(BOOL isCurrent) override;

protected:
    BOOL OnInitDialog() override;
};
