#pragma once
// CBaseLineSurveyLimitsGrid: the five limits of a baseline survey in a
// table, either the peak temperatures (upper fail at the top, falling) or
// the times at the brazing level (lower fail at the top, rising). The
// target row is grey and never typed into; a target of 0 shows the middle
// of the warnings. While the user types, the other limits are pushed so
// that the four stay strictly in order.

#include "kalvix/analysisui/ui/results_grids/results_grid.h"

#include <QString>

class CTemperatureLimits;
class CTimeLimits;
class CUnitsFormatter;

class CBaseLineSurveyLimitsGrid : public CResultsGrid
{
    Q_OBJECT

public:
    // temperatureMode 1 edits temperatures, 0 times; the record is not owned.
    CBaseLineSurveyLimitsGrid(QWidget* parent, int temperatureMode, CTemperatureLimits* temperatures,
                              CTimeLimits* times);

    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    // The grid kit's set-up, headers on, 5 rows; row 0 twice as high.
    void InitialiseGrid() override;
    // Rows, labels, cell kinds and widths; nothing without a formatter.
    void BuildLayout();
    // Shows the record (relayout: BuildLayout first).
    void FillValues(bool relayout);
    // Reads the five cells back into the record.
    void StoreValues();
    // A limit typed in row 1..5 of the value column: the others pushed into
    // order, then stored. Another column stores nothing.
    void OnLimitChanged(int row, int column);
    int IsTemperatureMode() const { return m_temperatureMode; }
    // The column the limits stand in: 1 for temperatures, 2 for times.
    ROWCOL ValueColumn() const { return m_temperatureMode ? 1 : 2; }
    // The text of row 1..5's value cell.
    QString CellText(int row) const;

    void FillResults() override { FillValues(false); }
    void MarkResults() override {}
    void StoreEdits() override { StoreValues(); }

signals:
    // A typed limit was put in order and stored (row, column).
    void limitChanged(int row, int column);

private:
    void WriteRows(const double rows[5]);
    void WriteTimeRows(const long long rows[5]);
    bool ReadRows(double rows[5]) const;
    bool ReadTimeRows(long long rows[5]) const;

    int m_temperatureMode;
    CTemperatureLimits* m_temperatures;
    CTimeLimits* m_times;
    const CUnitsFormatter* m_formatter = nullptr;
    int m_filling = 0;
};
