// The defined profile of a profile-adjusted temperature curve: a symmetric
// bell from about 25 degrees C up to the peak and back, over a duration, in
// equal segments.
#pragma once

#include <vector>

// The point values (segments + 1 of them, degrees C): the rising half
// follows a normal density with mean duration / 2 and standard deviation
// duration / 6 scaled so that its middle is the peak, and the falling half
// mirrors it (an even point count repeats the peak). Empty for fewer than
// one segment.
std::vector<double> MakeBellProfileValues(int segments, double durationMs, double peakCelsius);
// The spacing of the points in whole milliseconds, halves rounded up; 0 for
// fewer than one segment.
long long BellProfileSpacing(int segments, double durationMs);
