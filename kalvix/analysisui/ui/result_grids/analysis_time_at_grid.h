// The result grid of the time-at-level analysis: per temperature probe and
// level the time spent above (or below) the level and the time it was
// reached, over the whole run or repeated for every zone or zone range.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CTimeAtMeasurementAnalysisParameters;
class CTimeAtMeasurementResult;

class CAnalysisTimeAtGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33760;

    CAnalysisTimeAtGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                        CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    void FillRunRows(CGXGrid* grid, int probeCount);
    void FillRunColumns(CGXGrid* grid, int probeCount);
    void FillZoneRows(CGXGrid* grid, int probeCount, int ovenZoneCount);
    void FillZoneColumns(CGXGrid* grid, int probeCount, int ovenZoneCount);
    void FillEmptyRows(CGXGrid* grid, int probeCount);
    // Widens a column to the text of one of its cells where it is narrower.
    static void FitColumnToCell(CGXGrid* grid, int row, int col);
    void FillEmptyColumns(CGXGrid* grid, int probeCount);
    void WriteRunValues(bool probesInRows, bool separatorsPresent);
    void WriteEmptyValues(bool probesInRows, bool separatorsPresent);
    const CTimeAtMeasurementResult* GetTimeAtResult(int probePosition, int probeOrder, int level, int zone);

private:
    bool Prepare();
    bool IsAnythingShown() const;
    int ShowFirst(int level) const;
    int ShowSecond(int level) const;
    CString LevelHeading(int level, int which, bool probesInRows) const;
    CString ZoneTitle(int zone);
    // Whether a level's lines show in a zone group (k the group).
    bool LevelInZone(int level, int k, bool heated, int unheatedBefore) const;
    void WritePair(bool probesInRows, int line, int first, int level, const CTimeAtMeasurementResult& result);
    void Finish(bool probesInRows, int firstLine);

    CTimeAtMeasurementAnalysisParameters* m_pTimeAtParameters = nullptr;
    int m_nProbeOrder = 1;
    int m_nCalculationType = 1;
};
