#pragma once
// What a sampled download reads of a run: the thumbnail file a file-system
// logger keeps beside each run ("/RunNN/Thumbnail.csv": the probe count on
// its first line, then one sample per line in sixteenths of a degree), and
// the spacing of the points read from a logger without one.

#include <string>
#include <vector>

inline constexpr int kThumbnailMaxProbes = 64;
inline constexpr int kThumbnailMissingValue = -4800;
inline constexpr int kThumbnailNotSetValue = 0x7FFFFFF;

struct SRunThumbnail {
    int probeCount = 0;
    // One entry per sample line that held a value: up to probeCount
    // readings, probe 1 first.
    std::vector<std::vector<double>> samples;
};

// The reading of one thumbnail value.
double ThumbnailReading(int value);
// Reads the thumbnail's text; false for a probe count above 64 (a damaged
// file), with nothing read.
bool ParseRunThumbnail(const std::string& text, SRunThumbnail& thumbnail);

struct SSampledPoints {
    int points = 0;      // per probe
    long long stepMs = 0;
};
// samples: the run's sample count; channels: its enabled channels;
// intervalMs: its sample interval; maximum: the most points to read.
SSampledPoints SampledPointSpacing(long long samples, int channels, long long intervalMs, int maximum);
