// The small window shown while the bake chart's iso-cure schedule is being
// reshaped on the chart itself: OK keeps the reshaped schedule (with its
// iso-cure lines) in the bake chart parameters, Cancel goes back to the one
// before. Either way the owner hears that the window closed.
#pragma once

#include "platform/ui/dialog.h"

#include <functional>

class CBakeChartGraph;
class CCureSchedule;

class CCureScheduleModelessDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 24127 };

    explicit CCureScheduleModelessDlg(QWidget* parent = nullptr);
    ~CCureScheduleModelessDlg() override;

    void OnOK() override;
    void OnCancel() override;
    // Shows the window modeless, its right edge 10 pixels inside the main
    // window's and its bottom 30 pixels above the main window's bottom.
    void ShowBeside(QWidget* mainWindow);

    CBakeChartGraph* m_pGraph = nullptr;
    CCureSchedule* m_pTarget = nullptr;
    // The owner's report: IDOK or IDCANCEL.
    std::function<void(int)> m_onClosed;

private:
    void Finish(int result);
};
