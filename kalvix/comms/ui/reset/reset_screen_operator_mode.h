// CResetScreenOperatorMode: the technician sets up, ahead of time, what the
// operator mode will program into a logger of the last-used type: which
// probes record, the sample interval inside the type's range and how the
// run starts. It talks to no logger: it edits the reset parameters the
// caller hands over (a copy the caller keeps only after IDOK).
#pragma once

#include "kalvix/logger/sample_interval_rules.h"
#include "platform/ui/dialog.h"

class CDigitalLedStatic;
class CProbeButtonBank;
class CResetParameters;

inline constexpr UINT IDD_RESET_SCREEN_OPERATOR = 3164;
inline constexpr UINT IDD_RESET_SCREEN_OPERATOR_CM = 3165;
inline constexpr UINT IDD_RESET_SCREEN_OPERATOR_XL = 3166;
inline constexpr int IDC_OPERATOR_START_EXTERNAL = 1689;
inline constexpr int IDC_OPERATOR_SIXTEEN_CHANNELS = 1792;

class CResetScreenOperatorMode : public CDialog
{
    Q_OBJECT

public:
    // dibUsed: the caller's DIB flag, written on OK for a type-7 logger
    // (may be null).
    CResetScreenOperatorMode(QWidget* parent, UINT templateId, CResetParameters* parameters, int loggerType,
                             int* dibUsed);
    ~CResetScreenOperatorMode() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnIntervalKillFocus();
    void OnIntervalChange();
    void OnIntervalSpin(int delta);
    void OnStartButtonClicked();
    void OnProbeButtonNotify();
    // The 4, 6 and 8 channel radios and the DIB set-up of a type-7 logger.
    void OnChannelRadio(int id);
    void OnDibSetup();

    // Radio 1689: a type-8 logger with the external trigger option.
    static bool IsExternalTriggerAvailable(int loggerType);
    long long GetSampleInterval() const { return m_sampleInterval; }
    long long GetShownDuration() const { return m_shownDuration; }
    SSampleIntervalRange GetIntervalRange() const;
    CProbeButtonBank* GetProbeButtons() const { return m_pBank; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void BuildControls();
    void RebuildProbeButtons(int count);
    void LoadProbes();
    void LoadStart();
    void ApplyTypeLayout();
    void ShowSampleInterval();
    void ApplyLimitsAndShowDuration();
    int CountSelected(bool twoCellsCountTwice) const;
    bool IsTwoCellSelected() const;
    void ShowControl(int id, bool show);
    bool IsChecked(int id) const;
    void CheckOnly(int id);
    void SetChannelCount(int count);

    CResetParameters* m_pParameters;
    int m_nLoggerType;
    int* m_pDibUsed;
    int m_nPrecision = 1;
    long long m_sampleInterval = 2000;
    long long m_shownDuration = 0;
    double m_riseLevel = 40;
    double m_fallLevel = 0;
    long long m_orbix2Least = 0;
    int m_nProbes = 0;
    int m_bWritingInterval = 0;
    CProbeButtonBank* m_pBank = nullptr;
    CDigitalLedStatic* m_pDuration = nullptr;
};
