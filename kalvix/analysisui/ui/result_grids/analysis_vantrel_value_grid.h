// The result grid of the Vantrel value (cure) analysis: per temperature
// probe and cure schedule the times above the schedule's low, middle and
// high temperatures (as the display options ask) and the value itself,
// over the whole run (or a zone range) or per zone.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

#include <vector>

class CVantrelValueAnalysisParameters;
class CVantrelValueResult;

class CAnalysisVantrelValueGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33951;
    // The largest value shown; above it the invalid text.
    static constexpr double kLargestValue = 9999.0;

    CAnalysisVantrelValueGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                              CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    const CVantrelValueResult* GetResultForProbe(int position, int probeOrder, int schedule, int zone);
    // The text of a value: negative ones count as 0, values above 9999 are
    // not shown.
    CString FormatValue(double value) const;

private:
    struct SGroup
    {
        int schedule;
        int zone;
        int first;   // the first value line
    };
    bool Prepare();
    void Build(bool probesInRows, int zones, int zoneIndex);
    void WriteValues(bool probesInRows, bool refreshing);
    std::vector<int> ShownTimes() const;

    CVantrelValueAnalysisParameters* m_pParameters = nullptr;
    int m_nProbeOrder = 1;
    std::vector<SGroup> m_groups;
};
