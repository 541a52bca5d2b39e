#pragma once
// CBaseLineSurveyResultsGrid: one row per temperature probe of a run with
// its peak temperature and its time at or above the survey's level, each
// graded by the run recipe's limits (fail bold on the alarm colour, warning
// on the warning colour, pass on the valid colour); a probe without a time
// is shown as passing.

#include "kalvix/analysisui/ui/results_grids/results_grid.h"

#include <vector>

class CProbeColors;
class CUnitsFormatter;

class CBaseLineSurveyResultsGrid : public CResultsGrid
{
    Q_OBJECT

public:
    explicit CBaseLineSurveyResultsGrid(QWidget* parent = nullptr);

    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    // The level (Celsius) the times are taken at.
    void SetLevel(double celsius) { m_level = celsius; }
    double GetLevel() const { return m_level; }
    // The probe colours of the labels (the options' when the grid starts).
    void SetProbeColours(const CProbeColors* colours) { m_colours = colours; }
    // The grid kit's set-up, the options' probe colours, 4 rows and 2 columns.
    void InitialiseGrid() override;
    // Headers and one read-only row per temperature probe.
    void BuildLayout();
    // The probes' results (relayout: BuildLayout first).
    void FillValues(bool relayout);
    // 0 fail, 1 warning, 2 pass of a cell (row from 1, column 1 peak, 2
    // time); -1 without a graded cell.
    int GetGrade(int row, int column) const;

    void FillResults() override { FillValues(false); }
    void MarkResults() override {}

private:
    void SetGrade(ROWCOL row, ROWCOL column, int grade);

    const CUnitsFormatter* m_formatter = nullptr;
    const CProbeColors* m_colours = nullptr;
    double m_level = 0.0;
    // Per data row: the peak's and the time's grade.
    std::vector<int> m_grades;
};
