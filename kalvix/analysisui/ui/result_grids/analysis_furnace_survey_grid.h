// The result grid of a furnace survey: for one set point, one column per
// temperature probe and thirteen result rows (furnace class, minimum,
// maximum, mean, spread, maximum spread, deviations, recovery time, Ppk,
// overall Ppk and the two corrections), the set point's verdict with the
// rules it broke, optionally followed by the table of
// the probes' temperatures at regular times through the set point's window.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

#include <cstdint>

class CFurnaceSurveyAnalysisParameters;
class CFurnaceSurveyAnalysisResults;
class CFurnaceSurveyAnalysisDisplayOptions;
class CFurnaceSurveyResult;
class CMeasurementCorrection;

class CAnalysisFurnaceSurveyGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33902;
    static constexpr int kResultRows = 14;
    // The row of the set point's verdict, below the thirteen result rows.
    static constexpr int kVerdictRow = 14;
    // The most rows the results table adds; a longer table ends with a row
    // saying it was cut.
    static constexpr int kMaxTableRows = 100000;

    CAnalysisFurnaceSurveyGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                               CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void SetSetPointIndex(int index) { m_nSetPoint = index; }
    int GetSetPointIndex() const { return m_nSetPoint; }
    void FillGrid() override;
    void BuildSurvey(CGXGrid* grid);
    const CFurnaceSurveyResult* GetSurveyResult(int position, int& runIndex, int& probeIndex,
                                                const CFurnaceSurveyAnalysisResults*& results);
    bool FindProbeColumn(int probeNumber, int runIndex, int& column) const;
    const CMeasurementCorrection* GetRunCorrection(const CVekfile* run, int runIndex, int kind) const;
    void HighlightExtremeProbes(CGXGrid* grid, const CFurnaceSurveyAnalysisResults& results,
                                const CFurnaceSurveyAnalysisDisplayOptions& options);
    void AddResultsTable(CGXGrid* grid, const CUnitsFormatter* formatter);

    // The number of steps of a table over a window of the length at the
    // interval (64-bit: a long window over a tiny interval has billions).
    static std::int64_t CountTableSteps(std::int64_t windowLength, std::int64_t interval);
    // The first row of the results table (after the spacer and header).
    static constexpr int kFirstTableRow = kResultRows + 3;

protected:
    // A width of its own gives the classes and the verdict the columns it
    // can show.
    void resizeEvent(QResizeEvent* event) override;

private:
    // The classes' and the verdict's cells across the probes' columns the
    // grid shows (all of them when they fit), each row grown to the lines of
    // its wrapped text.
    void FitTextAcrossProbes(CGXGrid* grid);
    bool IsShown(int option) const;
    bool TakesPart(const CProbeResult* probe, int runIndex, int probeIndex) const;
    // The runs whose probes the grid shows: the run, and its shown
    // multi-logger overlays when it belongs to a multi-logger set.
    std::vector<SProbePlace> SurveyPlaces() const;

    CFurnaceSurveyAnalysisParameters* m_pSurveyParameters = nullptr;
    int m_nSetPoint = 0;
    int m_nProbeCount = 0;
    int m_nTemperatureProbeCount = 0;
    int m_nFirstProbeNumber = 0;
    int m_nFirstProbeRun = -1;
    int m_nLastProbeNumber = 0;
    int m_nLastProbeRun = -1;
    // The probe columns the classes and the verdict span, 0 before the grid
    // is built.
    int m_nSpannedColumns = 0;
};
