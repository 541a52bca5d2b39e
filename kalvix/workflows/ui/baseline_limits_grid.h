#pragma once
// CBaseLineSurveyLimitsGrid: the five limits of a baseline survey in a
// table, either the peak temperatures (upper fail at the top, falling) or
// the times at the brazing level (lower fail at the top, rising). The
// target row is grey and never typed into; a target of 0 shows the middle
// of the warnings. While the user types, the other limits are pushed so
// that the four stay strictly in order.

#include <QTableWidget>

class CTemperatureLimits;
class CTimeLimits;
class CUnitsFormatter;

class CBaseLineSurveyLimitsGrid : public QTableWidget
{
    Q_OBJECT

public:
    // temperatureMode 1 edits temperatures, 0 times; the record is not owned.
    CBaseLineSurveyLimitsGrid(QWidget* parent, int temperatureMode, CTemperatureLimits* temperatures,
                              CTimeLimits* times);

    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    // Rows, labels and the header; nothing without a formatter.
    void BuildLayout();
    // Shows the record (relayout: BuildLayout first).
    void FillValues(bool relayout);
    // Reads the five cells back into the record.
    void StoreValues();
    // A limit typed in row 1..5: the others pushed into order, then stored.
    void OnLimitChanged(int row);
    // Read-only with enable 0; the target never takes typing.
    void EnableAllCells(bool enable);
    int IsTemperatureMode() const { return m_temperatureMode; }
    // The text of row 1..5.
    QString CellText(int row) const;

private:
    void OnItemChanged(QTableWidgetItem* item);
    void WriteRows(const double rows[5]);
    void WriteTimeRows(const long long rows[5]);
    bool ReadRows(double rows[5]) const;
    bool ReadTimeRows(long long rows[5]) const;

    int m_temperatureMode;
    CTemperatureLimits* m_temperatures;
    CTimeLimits* m_times;
    const CUnitsFormatter* m_formatter = nullptr;
    bool m_filling = false;
    bool m_enabled = true;
};
