// A read-only list of one set of process limits: a row per limit in force,
// its label in the row headers and its value with the unit beside it.
#pragma once

#include "grid/grid.h"

class CRecipePredictionProcessLimits;
class CUnitsFormatter;

class CProcessLimitsGrid : public CGXGrid
{
public:
    static constexpr UINT IDS_COLUMN_WIDTHS = 1587;
    // The window is sized to show at most this many rows.
    static constexpr DWORD kMaxShownRows = 13;

    // The formatter is not owned; the owner creates the window.
    explicit CProcessLimitsGrid(CUnitsFormatter* formatter, QWidget* parent = nullptr);

    // Rebuilds every row; nothing without limits or formatter.
    void ShowLimits(const CRecipePredictionProcessLimits* limits);
    // Separator rows: a thin raised bar over both columns.
    bool IsSeparatorRow(DWORD row) const;

private:
    CUnitsFormatter* m_formatter;
};
