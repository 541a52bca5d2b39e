#pragma once
// The list of a run's alerts and run-check alarms in time order, for the run
// and every logger of a multi-logger run: number, a picture telling alerts
// from alarms, the logger (multi-logger runs only), date and time, operator
// and description. The run's alarms-and-alerts dialog creates and fills it.

#include "grid/grid.h"
#include "kalvix/model/run/records/alarm.h"

#include <vector>

class CLoggerColors;
class CUnitsFormatter;
class CVekfile;

// One row: a copy of the alarm, the number of its run (1 the base run,
// overlay index + 2 an overlay), where that run stands among those
// collected, and whether it is a run-check alarm (else an alert).
struct SRunAlarmAlertItem
{
    CAlarm alarm;
    int runNumber = -1;
    int runPosition = -1;
    bool isAlarm = false;
};

class CRunAlarmAlertsGrid : public CGXGrid
{
    Q_OBJECT
public:
    static constexpr int kMaxVisibleRows = 12;

    explicit CRunAlarmAlertsGrid(CVekfile* run, QWidget* parent = nullptr);

    void SetLoggerColors(const CLoggerColors* colours) { m_pColours = colours; }
    void SetUnitsFormatter(const CUnitsFormatter* units) { m_pUnits = units; }
    // Nothing without the run, the colours and the formatter.
    virtual void FillGrid();

    // The run's alerts and run-check alarms (and those of its shown
    // multi-logger overlays) in time order; equal within half a second, a
    // later item goes after the earlier ones.
    static std::vector<SRunAlarmAlertItem> CollectItems(const CVekfile& run);
    // Inserts an item by its time.
    static void InsertByTime(std::vector<SRunAlarmAlertItem>& items, const SRunAlarmAlertItem& item);

private:
    void FitColumns(int descriptionWidth, int bitmapHeight);

    CVekfile* m_pRun;
    const CLoggerColors* m_pColours = nullptr;
    const CUnitsFormatter* m_pUnits = nullptr;
};
