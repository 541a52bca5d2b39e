// The tolerance curve of a bake chart: its trace points are times above the
// bake chart's temperature levels, and the band lies before and after the
// ideal in time. It carries the cure windows of the bake chart it was made from.
#pragma once

#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/curves/tolerance_curve.h"

#include <vector>

class CBakeChartAnalysisResults;

class CBakeChartToleranceCurve : public CToleranceCurve
{
    DECLARE_SERIAL(CBakeChartToleranceCurve)
public:
    static constexpr int kSchema = 2;

    // One level of a bake chart: the time the probe spent above the level
    // (0 ms or less: never reached) and the level's temperature.
    struct LevelPoint
    {
        CMilliseconds time;
        double temperature = 0.0;
    };

    CBakeChartToleranceCurve();
    // Built from a run's bake chart (see BuildFromBakeChart); the build
    // status tells whether it succeeded.
    CBakeChartToleranceCurve(const CVekfile* run, int probe, int bandCount, const CMilliseconds& innerUpperShift,
                             const CMilliseconds& innerLowerShift, const CMilliseconds& outerUpperShift,
                             const CMilliseconds& outerLowerShift, int ownTimes);
    CBakeChartToleranceCurve(const CBakeChartToleranceCurve& other);
    CBakeChartToleranceCurve& operator=(const CBakeChartToleranceCurve& other);
    ~CBakeChartToleranceCurve() override = default;

    void Serialize(CArchive& ar) override;
    CIdealCurve* Clone() const override;

    // The five traces from a probe's bake-chart levels (lowest level first):
    // outer traces shifted with a band count above 0, inner ones above 1.
    // 0 without levels.
    int BuildFromLevels(const std::vector<LevelPoint>& levels, int bandCount, const CMilliseconds& innerUpperShift,
                        const CMilliseconds& innerLowerShift, const CMilliseconds& outerUpperShift,
                        const CMilliseconds& outerLowerShift, const std::vector<CCureWindow>& windows);
    // The curve of one probe row of the run's bake chart (the last results
    // set whose first analysis is a bake chart), in the first window, with
    // the cure windows of the recipe's bake chart parameters. ownTimes
    // chooses the probe's own times above the levels; otherwise the mean
    // times across the runs shown together. 0, without traces, when the
    // run has no bake chart results, its recipe no bake chart parameters or
    // the probe no valid result.
    int BuildFromBakeChart(const CVekfile* run, int probe, int bandCount, const CMilliseconds& innerUpperShift,
                           const CMilliseconds& innerLowerShift, const CMilliseconds& outerUpperShift,
                           const CMilliseconds& outerLowerShift, int ownTimes);
    // The bake chart results of the run: those of the last results set whose
    // first analysis is a bake chart; null without.
    static const CBakeChartAnalysisResults* FindBakeChartResults(const CVekfile* run);
    // The four limit traces again from the ideal, shifted in time.
    void RebuildTimeShiftedBand(const CMilliseconds& innerUpperShift, const CMilliseconds& innerLowerShift,
                                const CMilliseconds& outerUpperShift, const CMilliseconds& outerLowerShift);

    std::vector<CCureWindow> m_aCureWindows;
};

// The band choices of the bake-chart tolerance wizard, kept beside the curve.
class CCureToleranceAdditionalParameters : public CObject
{
    DECLARE_SERIAL(CCureToleranceAdditionalParameters)
public:
    CCureToleranceAdditionalParameters() = default;
    void Serialize(CArchive& ar) override;

    int m_nBandChoice = 0;
    int m_nBandCount = 0;
    CMilliseconds m_tInnerUpperShift = CMilliseconds(60000);
    CMilliseconds m_tInnerLowerShift = CMilliseconds(60000);
    CMilliseconds m_tOuterUpperShift = CMilliseconds(120000);
    CMilliseconds m_tOuterLowerShift = CMilliseconds(120000);
};

// The band choices in a tolerance-curve file ("CureTolAdditionalInfo"
// beside the curve): read, or written into the file that exists.
int LoadCureToleranceAdditionalParameters(CCureToleranceAdditionalParameters* parameters, CString path,
                                          int messages);
int SaveCureToleranceAdditionalParameters(CCureToleranceAdditionalParameters* parameters, CString path);

// Hands the bake-chart analysis parameters the operations they need on the
// tolerance curves they hold (make, copy, compare by file name and cure
// windows). Called with the registration of the stored classes.
void RegisterBakeChartToleranceCurveOps();
