// The chooser of axis label steps: for the first label of an axis it picks a
// round step from a fixed table, so that the labels neither crowd nor thin
// out, and every further label is the previous one plus that step. It also
// widens a zoom that would be narrower than an axis's smallest step. Time
// axes (ms) use tables of round time steps, length axes (mm) choose the step
// in the display length unit, other axes a 1-2-5 table.
#pragma once

#include "platform/afx/object.h"
#include "platform/chart/chart_values.h"

#include <string>

class CGraph;
class CTAxis;

// The labeller's record of one axis: settings first, then the results.
struct SAxisLabellerRecord
{
    int timeAxis = 0;
    int lengthAxis = 0;
    int horizontal = 0;
    int lengthUnit = 0;
    int labelKind = 0;        // time axes: 4 table M, 5 table H, else table C
    std::string format;       // a sample label; its width is the label size on horizontal axes
    int axisCode = 0;
    int customIndex = 0;
    double smallestStep = 0;
    int fewestLabels = 3;
    int mostLabels = 10;
    double axisMinimum = 0;   // results
    double axisMaximum = 0;
    int stepIndex = 0;
    double step = 0;
    int labelCount = 0;
    int stepSwitch = 0;       // nonzero: ignore the preferred step, use the wide gaps
    double preferredStep = 0;
};

class CAxisLabeller : public CObject
{
public:
    CAxisLabeller();

    virtual BOOL GetNextLabel(CGraph* chart, SAxisLabellerRecord& record, long labelIndex, double& value,
                              BOOL& moreLabels);
    virtual BOOL GetNextLabelOfGraph(CGraph* graph, SAxisLabellerRecord& record, long labelIndex, double& value,
                                     BOOL& moreLabels);
    virtual BOOL WidenZoom(CGraph* chart, SAxisLabellerRecord& record, CTRect& zoom);
    virtual BOOL WidenZoomOfGraph(CGraph* graph, SAxisLabellerRecord& record, CTRect& zoom);

    int GetValueTableChoice() const { return m_valueTable; }
    void SetValueTableChoice(int choice) { m_valueTable = choice; }
    int m_verticalGap = 0;
    int m_verticalWideGap = 10;
    int m_horizontalGap = 7;
    int m_horizontalWideGap = 10;

    // The steps of the table chosen for the record (for tests and owners).
    void SelectTable(SAxisLabellerRecord& record);
    int GetTableSize() const { return m_tableSize; }
    double GetTableEntry(int index) const;
    // How many labels fit along the axis.
    int GetLabelCapacity(const SAxisLabellerRecord& record, BOOL wide) const;
    void ChooseStep(SAxisLabellerRecord& record) const;
    void ChooseStep(SAxisLabellerRecord& record, double minimum, double maximum) const;

private:
    void DetectOrientation(SAxisLabellerRecord& record) const;
    CTAxis GetAxis(int code, int customIndex) const;
    bool SearchStep(SAxisLabellerRecord& record, double range, int n) const;
    int NearestStepAtOrAbove(double target) const;

    CGraph* m_chart = nullptr;
    const double* m_table = nullptr;
    int m_tableSize = 0;
    int m_valueTable = 0;
};
