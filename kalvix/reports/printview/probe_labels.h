// Labels that tell probe traces apart on a printer without colour: the time
// in a window where the traces are spread out most, and a column of "#n"
// labels there in the order of the probes' values.
#pragma once

#include <string>
#include <vector>

// The plotted values of the probes that have a reading at one time.
struct SLabelTimeSample
{
    long long time = 0;
    std::vector<double> values;
};

// The time whose values, those between half and twice their median, have
// the largest sample standard deviation; 0 when no time has two such values.
long long FindProbeLabelTime(const std::vector<SLabelTimeSample>& samples);

struct SProbeLabelCandidate
{
    int probeNumber = 0;
    double value = 0;
    long long sampleTime = 0;
    std::string text{};  // empty: "#n"
};

struct SProbeLabel
{
    std::string text;
    int probeNumber = 0;
    long long pointTime = 0;   // where the pointer meets the trace
    double pointValue = 0;
    long long textTime = 0;    // where the label stands
    double textValue = 0;
};

// At most 12 labels, the first probes in the order given, highest value
// first, stepped down the window; a label that would stand after the end of
// the zoom goes to the left of its trace.
std::vector<SProbeLabel> PlaceProbeLabels(std::vector<SProbeLabelCandidate> candidates, long long windowStart,
                                          long long windowEnd, double windowBottom, double windowTop,
                                          long long zoomEnd);
