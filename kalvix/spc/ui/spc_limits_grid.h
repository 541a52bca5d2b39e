// The limits of an SPC in one column: upper limit, target and lower limit,
// or outer upper, inner upper, target, inner lower and outer lower. The
// cells show the user's units of the kind of value followed; the values go
// in and come back in the kept units.
#pragma once

#include "grid/grid.h"

#include <utility>
#include <vector>

class CUnitsFormatter;

class CSPCLimitsGrid : public CGXGrid
{
    Q_OBJECT

public:
    explicit CSPCLimitsGrid(QWidget* parent = nullptr);

    // Sizing to 0 makes the next build take the kind's defaults.
    void SetInitialValueCount(int count) { m_initialOneSet.assign(static_cast<size_t>(std::max(0, count)), 0.0); }
    void SetInitialValue(int index, double value);
    void SetInitialValueCountTwoSets(int count) { m_initialTwoSets.assign(static_cast<size_t>(std::max(0, count)), 0.0); }
    void SetInitialValueTwoSets(int index, double value);
    // Rebuilds the rows; round shows temperatures whole and times above a
    // second in whole seconds. Nothing without a formatter.
    void SetUpGrid(bool round);
    void ReadValues();
    // Whether the values read fall from top to bottom (equal passes;
    // falling slopes by magnitude); tells the user which pair does not.
    bool ValidateValues();
    // The pair ValidateValues refuses, quietly: -1 in order, -2 without
    // the values of the layout.
    int FindValueDisorder() const;
    double GetValue(int index) const;
    double GetOuterUpper() const { return GetValue(0); }
    double GetInnerUpper() const { return GetValue(m_bTwoSets ? 1 : 0); }
    double GetTarget() const { return GetValue(static_cast<int>(m_results.size()) / 2); }
    double GetInnerLower() const { return GetValue(m_bTwoSets ? 3 : 2); }
    double GetOuterLower() const { return GetValue(m_bTwoSets ? 4 : 2); }
    double GetUpper() const { return GetOuterUpper(); }
    double GetLower() const { return GetOuterLower(); }
    double GetValueUpperBound() const;
    // " (unit)" of the kind; nothing for plain numbers.
    CString GetUnitSuffix(int valueKind) const;
    // The defaults of a kind, top to bottom.
    static std::vector<double> DefaultValues(int valueKind, bool twoSets);

    const CUnitsFormatter* m_pUnits = nullptr;
    int m_nValueKind = 0;
    int m_bTwoSets = 0;
    int m_bSignedTime = 0;

private:
    int RowCount() const { return m_bTwoSets ? 5 : 3; }
    // A kept value as the cell shows it and back, the cell's decimals and
    // the range it takes, in the shown unit (times in milliseconds).
    double ToCellValue(double value, bool round) const;
    double FromCellValue(double shown) const;
    int CellDecimals() const;
    void CellRange(double& lowest, double& highest) const;
    void FillCell(int row, double value, bool round);
    bool ReadCell(int row, double& value);

    std::vector<double> m_initialOneSet = std::vector<double>(3, 0.0);
    std::vector<double> m_initialTwoSets = std::vector<double>(5, 0.0);
    std::vector<double> m_results;
};

// The ZAV limits: five rows, outer upper to outer lower, of temperatures
// (kept in degrees Celsius) and of times above the reference temperature
// (kept in milliseconds).
class CSPCLimitsGridZAV : public CGXGrid
{
    Q_OBJECT

public:
    explicit CSPCLimitsGridZAV(QWidget* parent = nullptr);

    void SetInitialTemperatureCount(int count) { m_initialTemperatures.assign(static_cast<size_t>(std::max(0, count)), 0.0); }
    void SetInitialTemperature(int index, double value);
    void SetInitialTimeCount(int count) { m_initialTimes.assign(static_cast<size_t>(std::max(0, count)), 0.0); }
    void SetInitialTime(int index, double value);
    // Rebuilds the cells; round shows temperatures whole and times above a
    // second in whole seconds. Nothing without a formatter.
    void SetUpGrid(bool round);
    void ReadValues();
    // Whether both columns fall from top to bottom (equal passes); tells the
    // user the column and pair that does not and moves to its lower row.
    bool ValidateValues();
    // The first column (0 temperatures, 1 times) and pair out of order:
    // {column, pair}; {-1, -1} when in order, {-2, -2} without five values.
    std::pair<int, int> FindDisorder() const;
    double GetTemperature(int index) const;
    double GetTime(int index) const;
    double GetOuterUpper(bool timeColumn) const { return Row(timeColumn, 0); }
    double GetInnerUpper(bool timeColumn) const { return Row(timeColumn, 1); }
    double GetTarget(bool timeColumn) const { return Row(timeColumn, 2); }
    double GetInnerLower(bool timeColumn) const { return Row(timeColumn, 3); }
    double GetOuterLower(bool timeColumn) const { return Row(timeColumn, 4); }

    const CUnitsFormatter* m_pUnits = nullptr;
    double m_referenceTemperature = 0.0;

private:
    double Row(bool timeColumn, int index) const { return timeColumn ? GetTime(index) : GetTemperature(index); }

    std::vector<double> m_initialTemperatures = std::vector<double>(5, 0.0);
    std::vector<double> m_initialTimes = std::vector<double>(5, 0.0);
    std::vector<double> m_resultTemperatures;
    std::vector<double> m_resultTimes;
};
