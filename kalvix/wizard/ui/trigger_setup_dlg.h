// The dialog in which the user defines one combined start trigger of a
// logger reset: a time part (a date and time, or a delay) and a temperature
// part (rising above or falling below a value). The caller copies the four
// values in, runs the dialog and copies them back on IDOK.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/datetime.h"
#include "platform/ui/dialog.h"

inline constexpr UINT IDD_SETUP_COMBINED_TRIGGER = 5271;
inline constexpr int IDC_TRIGGER_DATE_RADIO = 1411;
inline constexpr int IDC_TRIGGER_DATE = 1417;
inline constexpr int IDC_TRIGGER_TIME_LABEL = 2969;
inline constexpr int IDC_TRIGGER_TIME = 1429;
inline constexpr int IDC_TRIGGER_DELAY_RADIO = 1416;
inline constexpr int IDC_TRIGGER_DELAY = 1426;
inline constexpr int IDC_TRIGGER_RISE_RADIO = 1413;
inline constexpr int IDC_TRIGGER_RISE = 1421;
inline constexpr int IDC_TRIGGER_FALL_RADIO = 1415;
inline constexpr int IDC_TRIGGER_FALL = 1425;
inline constexpr UINT IDS_TRIGGER_TIME_PAST = 1089;

// Time kinds and temperature kinds of the record.
inline constexpr int kTriggerAtDateTime = 3;
inline constexpr int kTriggerAfterDelay = 6;
inline constexpr int kTriggerRiseAbove = 1;
inline constexpr int kTriggerFallBelow = 2;
// The longest delay: 1000 hours.
inline constexpr long long kTriggerMaxDelayMs = 3600000000LL;

struct StructCombinedTriggerEventInformation
{
    int timeKind = kTriggerAtDateTime;
    // Kind 3: the date-time (days since 30 December 1899); kind 6: the delay
    // in milliseconds.
    double timeValue = 0.0;
    int temperatureKind = kTriggerRiseAbove;
    double temperatureValue = 40.0;   // degrees Celsius
};

class CSetupCombinedTriggerDlg : public CDialog
{
    Q_OBJECT

public:
    explicit CSetupCombinedTriggerDlg(QWidget* parent = nullptr);

    void OnOK() override;

    StructCombinedTriggerEventInformation m_info;
    // Whether the date-and-time choice is offered (the caller's mode).
    int m_bDateAllowed = 1;

    COleDateTime GetChosenDateTime() const { return m_chosenDateTime; }
    CMilliseconds GetDelay() const { return m_delay; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnTimeChoice();
    void OnTemperatureChoice();

    COleDateTime m_chosenDate;
    COleDateTime m_chosenDateTime;
    CDegreesC m_riseTemperature;
    CDegreesC m_fallTemperature;
    CMilliseconds m_delay;
};
