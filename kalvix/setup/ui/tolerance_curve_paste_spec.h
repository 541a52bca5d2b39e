// A reflow tolerance curve stated as a pasted specification: the chart of
// its upper and lower bound, whose corner points are dragged, over a grid
// with one column per segment (start and end temperature, duration and
// slope of the upper bound in rows 1 to 4, of the lower bound in rows 6 to
// 9), a separator after each segment, and each bound's time above liquidus
// and peak in the last two columns. Typing into a cell changes the curve;
// dragging a point fills the grid again.
#pragma once

#include "grid/grid.h"
#include "kalvix/setup/ui/tolerance_curve_wizard_pages.h"

class CToleranceCurve;
class CUnitsFormatter;

class CToleranceCurveWizardPasteSpecGrid : public CGXGrid
{
    Q_OBJECT

public:
    enum { kUpperFirstRow = 1, kLowerFirstRow = 6, kLastRow = 9 };
    // What a typed cell changed (OnCellEdited).
    enum EChange { kChangedNothing = 0, kChangedTemperature = 1, kChangedDuration = 2, kChangedSlope = 3 };

    explicit CToleranceCurveWizardPasteSpecGrid(QWidget* parent = nullptr);

    void SetCurve(CToleranceCurve* curve) { m_pCurve = curve; }
    CToleranceCurve* GetCurve() const { return m_pCurve; }
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_pFormatter = formatter; }
    void SetLiquidusTemperature(double celsius) { m_liquidus = celsius; }
    // The larger segment count of the two bounds.
    int GetSegmentCount() const;

    // The rows, headers, cell kinds and values of the curve; nothing
    // without a curve, a formatter or a segment.
    void RebuildLayout();
    // Writes every value again (rebuild: the layout first).
    void RefreshSegments(int rebuild);
    // A cell the user typed into: the curve takes the value (a temperature
    // kept on its side of the other bound, a duration of at least 1 s, a
    // slope giving the segment its duration) and the grid shows it. Only
    // segment columns act.
    int OnCellEdited(int row, int column);
    // A dragged point: the cells of the two segments that share it and the
    // header of its segment in blue; cleared (black again) when the drag
    // ends.
    void HighlightPoint(int bound, int point);
    void ClearHighlight();

    static int TraceOfRow(int row);
    static bool IsTemperatureRow(int row) { return row == 1 || row == 2 || row == 6 || row == 7; }
    static bool IsDurationRow(int row) { return row == 3 || row == 8; }
    static bool IsSlopeRow(int row) { return row == 4 || row == 9; }
    static bool IsStartRow(int row) { return row == 1 || row == 6; }

signals:
    // The curve changed through a typed cell.
    void curveEdited(int row, int column, int change);

private:
    void FillBound(int firstRow, int trace);
    // The four cells of a segment: number edits within the product limits
    // (temperatures, durations in seconds) and slopes within 2 degrees C per
    // millisecond either way.
    void MakeSegmentCells(ROWCOL firstRow, ROWCOL column);
    CString FormatSlopeCell(double slopePerMs) const;

    CToleranceCurve* m_pCurve = nullptr;
    const CUnitsFormatter* m_pFormatter = nullptr;
    double m_liquidus = 0.0;
    int m_bFilling = 0;
    int m_nHighlightFirstColumn = -1;
    int m_nHighlightLastColumn = -1;
    int m_nHighlightFirstRow = -1;
};

class CToleranceCurveWizardDefineFromPasteSpec : public CToleranceCurveWizardEdit
{
    Q_OBJECT

public:
    enum { IDD = 5232, IDC_SPEC_GRID = 4892 };

    // editPageId: the help of the reflow edit page.
    CToleranceCurveWizardDefineFromPasteSpec(CToleranceCurveWizard* wizard, UINT editPageId);

    int HideFinish() override { return 1; }
    int IsPageComplete(BOOL) override { return 1; }
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnCurveChanged() override;
    void OnPointMoved(const SToleranceCurvePointMovedEvent& event) override;
    CToleranceCurveWizardPasteSpecGrid* GetSpecificationGrid() const { return m_pSpecGrid; }

private:
    void ConfigureCurveElement();
    void OnGridEdited();

    CToleranceCurveWizardPasteSpecGrid* m_pSpecGrid = nullptr;
};
