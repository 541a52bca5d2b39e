// The result grid of the humidity results set: per humidity probe of the run
// and its shown overlays the maximum, mean and minimum humidity and, for
// each threshold, the time at the threshold and when it was reached, each
// item as the humidity display options ask; over the whole run, a zone range
// or each zone.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CHumidityAnalysisDisplayOptions;
class CMaximumMinimumAnalysisParameters;
class CMaximumMinimumResult;
class CTimeAtMeasurementAnalysisParameters;
class CTimeAtMeasurementResult;

class CAnalysisHumidityResultsSetGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33771;
    static constexpr int kHumidityAnalysisType = 19;
    static constexpr int kHumidityInstance = 3;
    static constexpr int kHumidityMeasurement = 3;
    // The humidity unit shown as a temperature (a dew point).
    static constexpr int kDewPointUnit = 4;

    CAnalysisHumidityResultsSetGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                    CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    int GetOrientation() override;

    const CMaximumMinimumResult* GetMaxMinResultForProbe(int position, int probeOrder, int zone);
    const CTimeAtMeasurementResult* GetTimeAtResultForProbe(int position, int probeOrder, int threshold, int zone);

private:
    // An item of the layout: maximum, mean, minimum, the separator before
    // the thresholds, a threshold's time at or its time reached.
    enum EItem { kMaximum, kMean, kMinimum, kSeparator, kTimeAt, kReached };
    struct SItem
    {
        EItem kind;
        int threshold = -1;
    };
    struct SBlocks
    {
        int zones = 1;       // blocks of items
        bool titled = false; // a zone title over (before) each block
        int firstZone = 0;   // the zone of the title of a zone range
    };
    bool Prepare();
    CHumidityAnalysisDisplayOptions* GetHumidityOptions() const;
    const CAnalysis* HumidityAnalysis(int runIndex) const;
    std::vector<SItem> ListItems() const;
    CString ThresholdText(int threshold) const;
    CString ItemHeader(const SItem& item, bool probesInRows) const;
    void Fill(bool probesInRows, const SBlocks& blocks);
    void WriteValues(bool probesInRows, bool refreshing);
    // The line (row or column) of an item of a block, across the probes.
    int ItemLine(int zone, int item, bool probesInRows) const;

    const CMaximumMinimumAnalysisParameters* m_pMaxMinParameters = nullptr;
    const CTimeAtMeasurementAnalysisParameters* m_pTimeAtParameters = nullptr;
    CAnalysisParameters* m_pHumidityParameters = nullptr;
    std::vector<SItem> m_items;
    SBlocks m_blocks;
    int m_nFirstProbeLine = 1;
    int m_nProbeOrder = 1;
};
