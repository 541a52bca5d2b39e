#pragma once
// The statistics table a logger keeps about itself, read from the connected
// logger or stored with a downloaded run: per period the temperature
// reached, the nine counters and the two durations, and the third column's
// temperature and duration, in a read-only grid that copies to the
// clipboard. Null statistics show an empty grid.

#include "platform/ui/dialog.h"

class CGXGrid;
class CLoggerStatistics;
class CUnitsFormatter;

class CLoggerStatisticsDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 3238, IDC_GRID = 5136, IDC_COPY = 2825 };
    // Rows: temperature, counters 1 to 9, first and second duration.
    static constexpr int kRows = 12;

    CLoggerStatisticsDlg(const CLoggerStatistics* statistics, const CUnitsFormatter* units,
                         QWidget* parent = nullptr);
    CLoggerStatisticsDlg(const CLoggerStatistics& statistics, const CUnitsFormatter* units,
                         QWidget* parent = nullptr)
        : CLoggerStatisticsDlg(&statistics, units, parent)
    {
    }

    CGXGrid* GetGrid() const { return m_grid; }
    BOOL OnInitDialog() override;
    // The whole table, headers included; nothing when the clipboard is not
    // available.
    void OnCopy();

private:
    const CLoggerStatistics* m_statistics;
    const CUnitsFormatter* m_units;
    CGXGrid* m_grid = nullptr;
};
