#pragma once
// CBaseLineSurveyResultsGrid: one row per temperature probe of a run with
// its peak temperature and its time at or above the survey's level, each
// graded by the run recipe's limits (fail bold on red, warning on yellow,
// pass on green); a probe without a time is shown as passing.

#include <QTableWidget>

class CUnitsFormatter;
class CVekfile;

class CBaseLineSurveyResultsGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit CBaseLineSurveyResultsGrid(QWidget* parent = nullptr);

    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    void SetRun(CVekfile* run) { m_run = run; }
    // The level (Celsius) the times are taken at.
    void SetLevel(double celsius) { m_level = celsius; }
    double GetLevel() const { return m_level; }
    // Headers and one read-only row per temperature probe.
    void BuildLayout();
    // The probes' results (relayout: BuildLayout first).
    void FillValues(bool relayout);
    // 0 fail, 1 warning, 2 pass of the cell (row 0-based, column 0 peak,
    // 1 time); -1 without a cell.
    int GetGrade(int row, int column) const;

private:
    void SetGrade(int row, int column, int grade);

    const CUnitsFormatter* m_formatter = nullptr;
    CVekfile* m_run = nullptr;
    double m_level = 0.0;
};
