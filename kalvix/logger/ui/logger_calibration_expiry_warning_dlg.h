#pragma once
// The start-up warning about loggers whose calibration has expired or
// expires within the list's warning days: one read-only row per logger with
// its expiry date and the days left, expired rows in red.

#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/ui/dialog.h"

class CGXGrid;
class CLoggerInformationArray;
class CUnitsFormatter;

class CLoggerCalibrationExpiryWarningDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 2460, IDC_GRID = 1894 };

    explicit CLoggerCalibrationExpiryWarningDlg(QWidget* parent = nullptr, const CUnitsFormatter* units = nullptr);

    // The list shown (not owned).
    void SetLoggerList(const CLoggerInformationArray* loggers) { m_loggers = loggers; }
    // The time the days are counted from; the current time unless set.
    void SetNow(const COleDateTime& now)
    {
        m_now = now;
        m_hasNow = true;
    }

    CGXGrid* GetGrid() const { return m_grid; }
    BOOL OnInitDialog() override;

private:
    const CLoggerInformationArray* m_loggers = nullptr;
    const CUnitsFormatter* m_units;
    COleDateTime m_now;
    bool m_hasNow = false;
    CGXGrid* m_grid = nullptr;
};
