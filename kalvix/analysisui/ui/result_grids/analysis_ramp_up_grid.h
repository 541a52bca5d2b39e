// The result grid of the ramp-up analysis: per temperature probe the ramp
// rate in each time period of the parameters and the nominal cure time.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CRampUpAnalysisParameters;
class CRampUpResult;
class CTimeAtMeasurementResult;

class CAnalysisRampUpGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33768;

    CAnalysisRampUpGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                        CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    const CRampUpResult* FindRampRateResult(int position, int period, int index, int probeOrder);
    const CTimeAtMeasurementResult* FindNominalCureResult(int position, int index, int probeOrder);
    // The heading of period k (from 1): its number, start and end.
    CString PeriodHeading(int period, bool probesInRows) const;

private:
    bool Prepare();
    void Fill(bool probesInRows);
    void WriteValues(bool probesInRows, bool refreshing);

    CRampUpAnalysisParameters* m_pParameters = nullptr;
    int m_nProbeOrder = 1;
    bool m_bRates = true;
    bool m_bNominal = true;
};
