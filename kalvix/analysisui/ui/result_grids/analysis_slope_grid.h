// The result grid of the slope analysis: per temperature probe the steepest
// rise and fall with the times they were reached and the mean slope, over
// the whole run or repeated for every zone or zone range.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CSlopeAnalysisParameters;
class CSlopeResult;

class CAnalysisSlopeGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33759;
    static constexpr int kValues = 5;

    CAnalysisSlopeGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                       CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    void FillRunRows(CGXGrid* grid, int probeCount);
    void FillRunColumns(CGXGrid* grid, int probeCount);
    void FillZoneRows(CGXGrid* grid, int probeCount, int zoneCount);
    void FillZoneColumns(CGXGrid* grid, int probeCount, int zoneCount);
    void WriteRunValuesInRows(CGXGrid* grid, int probeCount, int skipSeparators);
    void WriteRunValuesInColumns(CGXGrid* grid, int probeCount, int skipSeparators);
    const CSlopeResult* GetSlopeResult(int position, int probeOrder, int zone);

private:
    bool Prepare();
    bool IsValueShown(int value) const;
    CString Heading(int value, bool probesInRows) const;
    CString GroupTitle(int group);
    // The five cells of a result from (line, first) along the values.
    void WriteResult(bool probesInRows, int line, int first, const CSlopeResult& result);
    void WriteRunValues(bool probesInRows, bool skipSeparators);
    void Finish(CGXGrid* grid);

    CSlopeAnalysisParameters* m_pSlopeParameters = nullptr;
    int m_nProbeOrder = 1;
    int m_nCalculationType = 1;
};
