// Peaks (local maxima) and troughs (local minima) of a series sampled at equal
// steps, with the extent of each peak; ranked by height and, for peaks, with
// start and end sharpened from the first derivative. Also searches for the
// largest or smallest valid sample, statistics over a peak list and a few
// window tests. Codes are module 5 of the maths library unless stated.
#pragma once

#include "kalvix/foundation/maths/numeric_utils.h"

struct SPeak
{
    int start;      // where the rise to the peak begins (the fall, for a trough)
    int end;        // where the peak has ended
    int peak;       // index of the peak sample
    double value;   // the sample value at the peak index
};

// Finds peaks (findMaxima nonzero) or troughs. window is the width W of the
// trend test (at least 3); maxPeaks the most to return (-1: all); level the
// value peaks must lie above (troughs below), GetUnboundedValue() for none;
// minHeight the least height over the sample where the rise began;
// smoothWidth > 0 smooths a working copy first; minRise the least spread of a
// trend window; startMode picks the start refinement (0 also doubles the
// derivative window). *peaks is allocated with new[] for the caller, null
// when nothing was found.
MathResult FindPeaks(unsigned count, const double* values, int findMaxima, int window, SPeak** peaks,
                     int* peakCount, int maxPeaks, double level, double minHeight, int smoothWidth,
                     double minRise, int startMode);

// Fitted slope over values[start .. start + length - 1] is positive (negative)
// and the spread of the window exceeds minRise.
bool IsRisingWindow(const double* values, int start, int length, double minRise, double* spread);
bool IsFallingWindow(const double* values, int start, int length, double minRise, double* spread);
// First index of the largest (smallest) value in start..end; start when
// end < start. No validity test.
unsigned IndexOfMaximum(const double* values, unsigned start, unsigned end);
unsigned IndexOfMinimum(const double* values, unsigned start, unsigned end);
// The largest (findMaximum nonzero) or smallest valid sample.
MathResult FindExtremeValue(unsigned count, const double* values, int* index, double* value,
                            int findMaximum);
MathResult GetPeakStatistics(unsigned count, const SPeak* peaks, double* mean, double* largest);
// values[index..index+2] valid, positive at index, strictly rising, and the
// threshold below one of the two later values.
bool IsRisingTriple(int count, const double* values, int index, double threshold);
// The last k from start on with |values[k] - values[start]| <= tolerance,
// before end.
int FindPlateauEnd(int end, const double* values, int start, double tolerance);
// The index where the k-th qualifying rise of the series begins (-1 when
// there is none). Module 0 codes.
MathResult FindRiseOnset(int count, const double* values, int k, int* index, int thresholdMode,
                         int firstWindow);
