#pragma once
// The operator mode's oven-start window: the start only as a time on the
// run, fed by the cursor of the operator's graph. OK moves the run's time
// origin itself; the owner is told when the window closes.

#include "kalvix/foundation/milliseconds.h"
#include "platform/ui/dialog.h"

#include <functional>

class CUnitsFormatter;
class CVekfile;
class QLineEdit;

class CAdjustOvenStartSimpleDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 3167, IDC_TIME = 1675, IDC_UNIT = 2712, IDC_TEXT = 2162 };
    // Told (1, 1) after OK and (1, 0) after Cancel.
    using CloseCallback = std::function<void(int, int)>;

    CAdjustOvenStartSimpleDlg(QWidget* parent, CVekfile* run, const CUnitsFormatter* formatter,
                              CloseCallback onClose);
    ~CAdjustOvenStartSimpleDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The cursor moved (time relative to the run's origin).
    void SetStartTime(const CMilliseconds& time);
    const CMilliseconds& GetStartTime() const { return m_startTime; }
    QLineEdit* GetTimeEdit() const { return m_time; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool TimeOfDayMode() const;

    CVekfile* m_run;
    const CUnitsFormatter* m_formatter;
    CloseCallback m_onClose;
    CMilliseconds m_startTime;
    long long m_typedTimeOfDay = 0;
    QLineEdit* m_time = nullptr;
};
