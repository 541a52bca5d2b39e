// What a run's windows need of the analyses: the peak the probes reach and
// when they arrive near it and leave it again (the plateau), and when they
// first and last stand above a level (the reflow window). The analyses sit
// above the run, so the analysis side installs these measures at start-up;
// without them a run finds no plateau and no window.
#pragma once

#include <vector>

class CVekfile;

// When one probe first and last met a level (milliseconds on the run's
// clock; kUnsetTime when it never did).
struct SLevelTimes {
    long long first;
    long long last;
};

class CPlateauMeasures
{
public:
    virtual ~CPlateauMeasures() = default;
    // The mean of the valid maxima of the enabled temperature probes of the
    // runs (the logger's built-in sensor left out); 0 when there is none.
    virtual double MeanMaximum(const std::vector<CVekfile*>& runs) const = 0;
    // Over the same runs and the rise/fall range from low to high: the mean
    // of the valid times the probes finish rising into the range (start) and
    // of those they begin falling out of it (end); each 0 unless their sum
    // is positive.
    virtual void MeanRiseAndFallTimes(const std::vector<CVekfile*>& runs, double low, double high, double& start,
                                      double& end) const = 0;
    // The time-at-level analysis over the whole run with the one level,
    // counted above it: for each enabled temperature probe of the run, in
    // index order, its first and last times above. False when the analysis
    // cannot be calculated.
    virtual bool TimesAboveLevel(CVekfile* run, double celsius, std::vector<SLevelTimes>& times) const = 0;
};

// The measures are not owned; null removes them.
void SetPlateauMeasures(const CPlateauMeasures* measures);
const CPlateauMeasures* GetPlateauMeasures();
