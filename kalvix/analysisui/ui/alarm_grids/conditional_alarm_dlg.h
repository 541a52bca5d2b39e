// CConditionalAlarmDlg: the two conditions of a conditional time-at alarm,
// each a temperature, a level (or none) and a time. The conditions are
// stored in ascending order of temperature, as the run check tries the
// higher one first.
#pragma once

#include "platform/ui/dialog.h"

#include <vector>

class CTimeAtConditionalParameters;
class CUnitsFormatter;

class CConditionalAlarmDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 24147 };
    enum EControl { kTemperature1 = 24062, kTemperatureUnit1, kLevel1, kTime1, kTimeUnit1, kTemperature2,
                    kTemperatureUnit2, kLevel2, kTime2, kTimeUnit2 };

    CConditionalAlarmDlg(QWidget* owner, CUnitsFormatter* formatter);
    ~CConditionalAlarmDlg() override;

    BOOL OnInitDialog() override;

    CUnitsFormatter* m_pUnitsFormatter;
    CTimeAtConditionalParameters* m_pConditions = nullptr;
    // The level temperatures as the owner's level grid shows them (display
    // units); may be none.
    const std::vector<double>* m_pLevels = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
