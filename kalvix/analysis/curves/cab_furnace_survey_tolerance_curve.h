// The tolerance curve of a controlled-atmosphere brazing furnace survey: the
// upper limits follow the hottest probe plus an offset, the lower limits the
// coldest probe minus an offset, and the band exists only between a start
// temperature on the way up and an end temperature on the way down. It has
// no ideal of its own.
#pragma once

#include "kalvix/model/curves/tolerance_curve.h"

class CCABFurnaceSurveyToleranceCurve : public CToleranceCurve
{
    DECLARE_SERIAL(CCABFurnaceSurveyToleranceCurve)
public:
    static constexpr int kSchema = 1;

    CCABFurnaceSurveyToleranceCurve();
    CCABFurnaceSurveyToleranceCurve(const CCABFurnaceSurveyToleranceCurve& other);
    CCABFurnaceSurveyToleranceCurve(int pointCount, const CMilliseconds& interval);
    CCABFurnaceSurveyToleranceCurve& operator=(const CCABFurnaceSurveyToleranceCurve& other);
    ~CCABFurnaceSurveyToleranceCurve() override = default;

    void Serialize(CArchive& ar) override;
    // The oven kind's shape.
    int BuildBandFromTemplate(const CMilliseconds& duration, const CDegreesC& startTemp, const CDegreesC& peakTemp,
                              const CDegreesC& innerUpper, const CDegreesC& innerLower, const CDegreesC& outerUpper,
                              const CDegreesC& outerLower) override;

    // Builds the band from the hottest and coldest enabled probe of the
    // survey run (of any measurement type) at each of point-count points
    // over the run's full zoom, or over its probes' time range while that
    // spans no time. Status 0 and no band without such probes or with fewer
    // than two points.
    void BuildFromSurveyRun(CVekfile* run, int pointCount, const CDegreesC& innerUpper,
                            const CDegreesC& innerLower, const CDegreesC& outerUpper, const CDegreesC& outerLower,
                            CProcessFile* processFile);

    double m_tempBandStart = 80.0;
    double m_tempBandEnd = 300.0;
    double m_tempMarkerLine = 120.0;
};
