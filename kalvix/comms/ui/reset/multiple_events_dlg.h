// CMultipleEventsDlg: the table in which the user edits the trigger events
// of a run in several stages: each event's sample interval, how it starts
// (at once, on a probe rising above or falling below a level, after a
// delay) and its level or delay. It edits a copy; OK checks every row and
// only then writes the events back, so Cancel or a refused value leaves
// the caller's events as they were. The probes and logging mode of each
// event are kept as they come.
//
// Loggers that record two events open it with the parent alone: a row per
// event (at most two) with its temperature and its time; OK writes those
// back (the first event's kind 1, the second's 2) and leaves any further
// event untouched.
#pragma once

#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/logger/reset_trigger_rules.h"

#include <vector>

class QTableWidget;

inline constexpr UINT IDD_MULTIPLE_EVENTS = 5459;
inline constexpr int IDC_EVENTS_TABLE = 5460;
inline constexpr int IDC_EVENTS_ADD = 5461;
inline constexpr int IDC_EVENTS_REMOVE = 5462;

class CMultipleEventsDlg : public CDialog
{
    Q_OBJECT

public:
    // Table columns.
    enum { kColumnInterval = 0, kColumnStart = 1, kColumnValue = 2 };

    // events: edited in place on OK; intervals (ms) must lie within
    // [leastInterval, mostInterval], levels within `levels`.
    CMultipleEventsDlg(QWidget* parent, std::vector<StructEventInformation>* events, long long leastInterval,
                       long long mostInterval, int maxEvents = 8, STriggerLevelRange levels = {});

    // The two-event layout: the caller sets the list and the time range.
    explicit CMultipleEventsDlg(QWidget* parent);
    void SetEventList(std::vector<StructEventInformation>* events) { m_pEvents = events; }
    void SetShortestTime(long long ms) { m_leastInterval = ms; }
    void SetLongestTime(long long ms) { m_mostInterval = ms; }
    bool IsTwoEventLayout() const { return m_bTwoEvents; }
    enum { kTwoEventsNumber = 0, kTwoEventsName = 1, kTwoEventsTemperature = 2, kTwoEventsTime = 3 };
    // The temperatures the two-event layout accepts, in the user's unit.
    static void GetTemperatureRange(double& least, double& most);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // A row after the last (a rise above 100 degrees C at 3 s, the last
    // event's probes and mode); false at the most events.
    bool AddEvent();
    // The selected row (the last when none is) goes; false with one left.
    bool RemoveEvent();
    QTableWidget* GetTable() const { return m_pTable; }
    // The start condition codes the start column offers, in its order.
    static const std::vector<unsigned>& StartTypes();

private:
    void InitializeGrid();
    bool ReadTwoEvents(std::vector<StructEventInformation>& out);
    void FillRow(int row, const StructEventInformation& event);
    void UpdateButtons();
    // The rows read into `out`; false, after its message and with the cell
    // selected, at the first value refused.
    bool ReadRows(std::vector<StructEventInformation>& out);
    void Refuse(int row, int column, const CString& message);

    std::vector<StructEventInformation>* m_pEvents;
    std::vector<StructEventInformation> m_rows;
    long long m_leastInterval;
    long long m_mostInterval;
    int m_nMaxEvents;
    STriggerLevelRange m_levels;
    QTableWidget* m_pTable = nullptr;
    bool m_bTwoEvents = false;
};
