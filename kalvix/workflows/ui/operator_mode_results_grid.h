#pragma once
// COperatorModeWizardResultsGrid: the one grid in which an operator reads
// the results of a run: a row per probe under two header rows, one column
// group per result set the operator-mode settings switch on, the user's
// customisation shows and the run holds, each but the last followed by a
// separator column. Values are in the user's units; alarms are bold in the
// alarm colour.

#include "kalvix/analysisui/ui/results_grids/results_grid.h"
#include "kalvix/workflows/operator_results_layout.h"

#include <functional>

class CAnalysisResults;
class CGlobalOptions;
class CRecipe;
class CRiseFallAnalysisParameters;
class CUnitsFormatter;
class CVekfile;

class COperatorModeWizardResultsGrid : public CResultsGrid
{
    Q_OBJECT

public:
    explicit COperatorModeWizardResultsGrid(QWidget* parent = nullptr);

    void SetFormatter(const CUnitsFormatter* formatter) { m_pFormatter = formatter; }

    void InitGrid();
    void InitialiseGrid() override { InitGrid(); }
    // Every cell again, the columns with them; the marks come with the
    // values.
    void FillResults() override { FillResults(true); }
    void MarkResults() override {}
    // The column groups and the two header rows; nothing without the
    // settings, the formatter or a run with a recipe.
    virtual void SetupColumns();
    // Refills every cell (the columns first when asked).
    virtual void FillResults(bool rebuildColumns);
    const SOperatorResultsLayout& GetLayout() const { return m_layout; }
    // An F0 time in minutes (2 decimals); beyond 0 ... 1,000,000 minutes the
    // invalid text with the limit in its tooltip. 1 when the time was shown.
    int SetF0TimeCell(int row, int column, double minutes, bool alarm);
    static constexpr int kHeaderRows = 2;
    // A click on a probe's button: the left button switches the probe on or
    // off (the last probe on stays on, its button back up), the right one
    // shows only that probe, or every probe again when it is already the
    // only one shown. 1 when a probe changed.
    int OnProbeButtonClick(ROWCOL row, ROWCOL column, bool right);
    // Hears every change a probe click made (the page redraws the run).
    void SetProbesChangedHandler(std::function<void()> handler) { m_probesChanged = std::move(handler); }
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;

protected:
    const CUnitsFormatter* GetFormatter() const { return m_pFormatter; }
    // Column 0: each probe's name, grey for a probe switched off.
    void FillProbeColumn();
    // Header heights, every cell read-only, no selection or sizing.
    void FormatGrid();

private:
    // The results of the run's set of one analysis type, its analysis of
    // that instance or else its first (none when it has no such set).
    CAnalysisResults* GroupResults(int type, int instance = 0) const;
    // A probe's row in the results of its measurement type: how many probes
    // of that type come before it.
    int TypeIndex(int probe) const;
    // The header rows of the groups whose columns follow the recipe: a cure
    // schedule's name over its columns, the levels' temperatures.
    void SetupGroupHeaders(const SOperatorResultsGroup& group, const CRecipe& recipe);
    void FillMaximumMinimum(const SOperatorResultsGroup& group);
    // Per cure schedule the times above its temperatures and the value.
    void FillValue(const SOperatorResultsGroup& group);
    // Per level the time counted at it and when it was reached.
    void FillTimeAtMeasurement(const SOperatorResultsGroup& group);
    // The maximum, mean and minimum of each humidity probe.
    void FillHumidity(const SOperatorResultsGroup& group);
    // Per range of the recipe the time of the rise through it.
    void FillRiseFall(const SOperatorResultsGroup& group);
    // The steepest rise and its time (and the steepest fall and its time).
    void FillSlope(const SOperatorResultsGroup& group);
    // The food family's chilling: per range of the recipe the time of the
    // fall through it.
    const CRiseFallAnalysisParameters* CombinedRiseFallParameters() const;
    void SetupCombinedRiseFallHeaders(const SOperatorResultsGroup& group);
    void FillCombinedRiseFall(const SOperatorResultsGroup& group);
    // Per lethality set the F time in minutes and the decimal reductions.
    // With the cook value its time and its ratio to each set's F time.
    void FillF0(const SOperatorResultsGroup& group);
    // The recipe's lethality sets the group shows.
    int F0SetCount(const SOperatorResultsGroup& group) const;
    // The largest difference from the survey, its time and the mean
    // difference, in the colour of the probe's grade.
    void FillReflowSurvey(const SOperatorResultsGroup& group);
    // A cell by a grade: 0 alarm, 1 warning, 2 valid.
    void SetStateCell(int row, int column, const CString& text, int state);
    // One value for the run, its three cells covering every probe row.
    void FillPeakDifference(const SOperatorResultsGroup& group);
    void FillInvalid(const SOperatorResultsGroup& group);
    // The invalid text in every cell of the group in the row.
    void SetInvalidRow(int row, const SOperatorResultsGroup& group);
    void SetCell(int row, int column, const CString& text, bool alarm);

    const CUnitsFormatter* m_pFormatter = nullptr;
    SOperatorResultsLayout m_layout;
    int m_nVariant = 0;
    std::function<void()> m_probesChanged;
};
