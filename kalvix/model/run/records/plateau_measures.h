// What a run's plateau window needs of the analyses: the peak the probes
// reach and when they arrive near it and leave it again. The analyses sit
// above the run, so the analysis side installs these measures at start-up;
// without them a run finds no plateau.
#pragma once

#include <vector>

class CVekfile;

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
};

// The measures are not owned; null removes them.
void SetPlateauMeasures(const CPlateauMeasures* measures);
const CPlateauMeasures* GetPlateauMeasures();
