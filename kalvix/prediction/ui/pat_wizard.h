// The profile-adjusted temperature wizard: a single temperature profile,
// kept as a tolerance curve whose five traces are alike, taken from the
// mean of a run's temperature probes (or its only one) or defined as a bell
// from a duration, a peak and a number of segments; edited on a chart and
// in a grid and saved as a file. Pages for a new curve: 1 method, 2 run,
// 3 the run's results, 4 edit, 5 save; for a curve being edited: 1 edit,
// 2 save.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"

class CToleranceCurve;
class CVekfile;

class CProfileAdjustedTemperatureWizard : public CToleranceCurveWizard
{
    Q_OBJECT

public:
    static constexpr int kDefaultSegments = 10;
    static constexpr int kFewestSegments = 3;
    static constexpr int kMostSegments = 50;
    static constexpr double kDefaultPeak = 800.0;
    static constexpr __int64 kDefaultProfileDuration = 3600000;

    // The wizard owns the curve passed in (none: a new curve).
    CProfileAdjustedTemperatureWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent = nullptr);

    int CreatePages() override;
    int DefineSequence() override;
    // From the run (its mean probe or its only usable one) or the bell; 1
    // when a valid curve was made.
    int BuildToleranceCurve() override;

    int GetSegmentCount() const { return m_nSegments; }
    void SetSegmentCount(int segments) { m_nSegments = segments; }
    const CDegreesC& GetPeakTemperature() const { return m_peak; }
    void SetPeakTemperature(const CDegreesC& peak) { m_peak = peak; }

private:
    int m_nSegments = kDefaultSegments;
    CDegreesC m_peak;
};

// The wizard on a copy of the curve (null: a new one) with the run as the
// source of a profile (null: none); its result.
int RunProfileAdjustedTemperatureWizard(const CToleranceCurve* curve, CVekfile* run, QWidget* parent);
