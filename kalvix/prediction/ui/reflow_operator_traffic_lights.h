#pragma once
// The reflow operator wizard's verdict page: the downloaded run prepared
// against its baseline survey and judged, shown as two lamps (red, green)
// or, for a survey curve of two bands, three (red, amber, green).

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CVekfile;
struct SReflowTrafficLights;

inline constexpr UINT IDD_REFLOW_OPERATOR_TRAFFIC_LIGHTS = 3290;
inline constexpr int IDC_REFLOW_TWO_GREEN = 4965;
inline constexpr int IDC_REFLOW_TWO_RED = 4967;
inline constexpr int IDC_REFLOW_THREE_GREEN = 4925;
inline constexpr int IDC_REFLOW_THREE_RED = 4926;
inline constexpr int IDC_REFLOW_THREE_AMBER = 4927;
inline constexpr int IDC_REFLOW_FAIL_TEXT = 4921;
inline constexpr int IDC_REFLOW_PASS_TEXT = 4923;
inline constexpr int IDC_REFLOW_WARNING_TEXT = 4922;
// Said when nothing of the run could be judged against its survey.
inline constexpr int IDC_REFLOW_NOT_JUDGED_TEXT = 4930;

// What the page needs of its wizard.
class IReflowOperatorRunSource
{
public:
    virtual ~IReflowOperatorRunSource() = default;
    virtual CVekfile* GetDownloadedRun() const = 0;
    // Judges the downloaded run against the baseline survey.
    virtual void PrepareDownloadedRun() = 0;
    // Started from the main window: this page ends the wizard.
    virtual bool IsStartedFromDocument() const = 0;
    virtual void SetRunComplete() = 0;
};

class CReflowMarquonOperatorModeWizardTrafficLights : public CWizardDlgBase
{
    Q_OBJECT

public:
    CReflowMarquonOperatorModeWizardTrafficLights(CWizard* wizard, IReflowOperatorRunSource* source);

    CString GetPageTitle() override;
    int HideFinish() override;
    int OnHelp() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    // Set from "PromptForCorrectionFactorsWhenDownloading": the run is
    // prepared again on every forward visit.
    int m_bCorrectionPrompt = 0;
    int IsPrepared() const { return m_bPrepared; }

private:
    void ShowLights(int verdict, bool threeLights);
    void ShowLamps(const SReflowTrafficLights& lights, bool threeLights);

    IReflowOperatorRunSource* m_pSource;
    int m_bPrepared = 0;
};
