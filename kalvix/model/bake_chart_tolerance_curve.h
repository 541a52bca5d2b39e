// The tolerance curve of a bake chart: its trace points are times above the
// bake chart's temperature levels, and the band lies before and after the
// ideal in time. It carries the cure windows of the bake chart it was made from.
#pragma once

#include "kalvix/analysis/cure_window.h"
#include "kalvix/model/tolerance_curve.h"

#include <vector>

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

// Hands the bake-chart analysis parameters the operations they need on the
// tolerance curves they hold (make, copy, compare by file name and cure
// windows). Called with the registration of the stored classes.
void RegisterBakeChartToleranceCurveOps();
