// The edit page of the profile-adjusted temperature wizard: the profile on
// the chart (only its ideal trace is dragged; the other four follow it
// when the page is left), the point grid under it, the selected segment,
// the split, add and delete commands, the profile's duration (typing one
// rescales every point) and its notes.
#pragma once

#include "kalvix/setup/ui/reflow_tolerance_curve_edit.h"

class CProfileAdjustedTemperatureEditGrid;
class CProfileAdjustedTemperatureWizard;

class CProfileAdjustedTemperatureWizardEdit : public CReflowToleranceCurveWizardEdit
{
    Q_OBJECT

public:
    enum { IDD_PAT = 880, IDC_DURATION = 5432, IDC_DURATION_UNIT = 5434, IDC_NOTES = 5435, IDC_SPLIT = 5543,
           IDC_ADD = 5544, IDC_DELETE = 5545, IDC_PAT_GRID = 2901, IDC_PRINT = 5098, IDC_PREVIEW = 5099,
           IDC_COPY_FIXED_UNITS = 5100 };

    explicit CProfileAdjustedTemperatureWizardEdit(CProfileAdjustedTemperatureWizard* wizard);

    int HideHelp() override { return 1; }
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnCurveChanged() override;
    void OnPointMoved(const SToleranceCurvePointMovedEvent& event) override;

    // The segment from point i to i + 1 (clamped to the last one); the
    // delete button is enabled only past the first point with more than
    // two points.
    void SelectSegment(int segment);
    // A click on the chart at a time picks the segment holding it (before
    // the first point the first, after the last the last).
    void OnChartClickedAt(double timeMs);
    int GetSelectedSegment() const { return m_nSelectedSegment; }
    void OnSplitSegment();
    void OnAddPoint();
    void OnDeletePoint();
    // A typed cell of the grid: time, interval or temperature of point
    // column - 1.
    void OnGridCellTyped(int row, int column);
    // The duration typed: every point rescaled to it.
    void OnDurationEdited();
    CProfileAdjustedTemperatureEditGrid* GetPatGrid() const { return m_pPatGrid; }
    // The chart series that marks the selected segment ("ShapeSeries"); -1
    // without a chart.
    long GetHighlightSeriesIndex() const;
    // Prints the chart and the curve (output of SProfileCurvePrintJob); the
    // segment selection is cleared meanwhile and restored afterwards. The
    // pages printed.
    int PrintCurve(int output, const CString& pdfPath = CString());
    // The traces as text in degrees C, time format 4 and 6 decimals,
    // whatever the user's units; the units stay the user's.
    void OnCopyInFixedUnits();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The curve shown again; newRange fits the axes to it.
    void ReloadCurve(bool newRange);

    CProfileAdjustedTemperatureWizard* m_pPatWizard;
    CProfileAdjustedTemperatureEditGrid* m_pPatGrid = nullptr;
    int m_nSelectedSegment = -1;
    int m_bPageShown = 0;
};
