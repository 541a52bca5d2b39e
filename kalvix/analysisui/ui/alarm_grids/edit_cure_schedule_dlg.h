// CEditCureScheduleDlg: the modal cure schedule editor the cure schedule
// grid opens on a row: the three cure points (temperature and time) and the
// two temperature limits of one schedule, edited in place. IDOK means the
// schedule holds the edited values.
#pragma once

#include "platform/ui/dialog.h"

class CCureSchedule;
class CUnitsFormatter;
class CVekfile;

class CEditCureScheduleDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 24098 };
    // The edits, in the order of the exchange.
    enum EControl { kTemperature1 = 1001, kTime1, kTemperature2, kTime2, kTemperature3, kTime3, kLowerLimit,
                    kUpperLimit };

    explicit CEditCureScheduleDlg(QWidget* parent = nullptr);
    ~CEditCureScheduleDlg() override;

    BOOL OnInitDialog() override;

    CCureSchedule* m_pSchedule = nullptr;
    CUnitsFormatter* m_pUnitsFormatter = nullptr;
    CVekfile* m_pVekfile = nullptr;
    COLORREF m_clrGraph = 0xFFFFFF;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
