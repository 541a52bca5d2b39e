// The logger tool bar of the main window: for a run recorded by several
// loggers together, one on/off button per logger of the set (the run itself
// and each overlay that belongs to the set). Switching a logger shows or
// hides its run and tells the owner through its callback (code 1, the bar),
// which the bar owns.
#pragma once

#include "kalvix/controls/ui/toggle_button_row.h"

class CVekfile;

class CLoggerToolBar : public CToggleButtonRow
{
    Q_OBJECT
public:
    enum { IDD = 3187 };

    explicit CLoggerToolBar(QWidget* parent = nullptr);

    void SetRun(CVekfile* run) { m_run = run; }
    CVekfile* GetRun() const { return m_run; }
    // The buttons made again from the run's loggers.
    void Refresh();
    // The run index of a button's logger: -1 the run itself, else the
    // overlay index.
    int GetItemRunIndex(int item) const;

private:
    CVekfile* m_run = nullptr;
    std::vector<int> m_runIndexes;
};
