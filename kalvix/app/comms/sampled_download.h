#pragma once
// A sampled download: a quick preview of one run stored in a 21-series
// logger. Loggers with a file system (types 23, 24 and 26) give the run's
// thumbnail file; the others are read at most a given number of points per
// probe, spread over the run.

class CLogger;
class CVekfile;

inline constexpr int kSampledPoints = 20;

struct SSampledDownloadSettings {
    int maximumPoints = kSampledPoints;
    // "LogPreTriggerData": a type-25 run of pre-trigger readings only is
    // not empty.
    int logPreTriggerData = 0;
    int celsius = 1;
};

// 1 when the run was read (a slot without a run reads as an empty run);
// cancel, when given, stops the points read so far.
int SampledDownloadRun(CLogger* logger, int loggerRun, CVekfile* run, const int* cancel,
                       const SSampledDownloadSettings& settings);
