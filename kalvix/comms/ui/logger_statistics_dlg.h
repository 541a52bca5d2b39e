#pragma once
// The statistics table a logger keeps about itself, as stored with a
// downloaded run: per period the temperature reached, the nine counters and
// the two durations, and the third column's temperature and duration.

#include "platform/ui/dialog.h"

class CGXGrid;
class CLoggerStatistics;
class CUnitsFormatter;

class CLoggerStatisticsDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 5353, IDC_GRID = 5354 };
    // Rows: temperature, counters 1 to 9, first and second duration.
    static constexpr int kRows = 12;

    CLoggerStatisticsDlg(const CLoggerStatistics& statistics, const CUnitsFormatter* units,
                         QWidget* parent = nullptr);

    CGXGrid* GetGrid() const { return m_grid; }
    BOOL OnInitDialog() override;

private:
    const CLoggerStatistics& m_statistics;
    const CUnitsFormatter* m_units;
    CGXGrid* m_grid = nullptr;
};
