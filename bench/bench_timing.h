// What the benchmark programs share: the median, 95th percentile and
// maximum of repeated runs of some work (after one warm-up run), and the
// one line each measurement prints:
//   bench=<name> <key>=<value>... median_ms=<m> p95_ms=<p> max_ms=<x> limit_ms=<l> result=<pass|fail>
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Timing
{
    double median, p95, max;
};

inline Timing Measure(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    work();   // warm-up
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    const size_t p95 = std::min(ms.size() - 1, static_cast<size_t>(std::ceil(ms.size() * 0.95)) - 1);
    return {ms[ms.size() / 2], ms[p95], ms.back()};
}

// A limit in milliseconds is a count of plain passes over a 40-probe x
// 200,000-sample run's readings in memory (8,000,000 doubles summed), which
// took 3.7 ms on the machine the limits were set on: scripts/bench.sh times
// that pass on the benchmarks' core first (run_core_bench's one_pass) and
// hands it on in KALVIX_BENCH_ONE_PASS_MS, and each limit grows or shrinks
// with it, so that a slower machine moves both sides of a figure. Run alone,
// without that figure, a program keeps the limits as they were set.
inline double PassScale()
{
    constexpr double kReferenceOnePassMs = 3.7;
    const char* measured = std::getenv("KALVIX_BENCH_ONE_PASS_MS");
    const double ms = measured ? std::atof(measured) : 0.0;
    return ms > 0.0 ? ms / kReferenceOnePassMs : 1.0;
}

// A limit in milliseconds on this machine (see PassScale).
inline double PassLimit(double referenceMs)
{
    return referenceMs * PassScale();
}

// A least rate (so much a second) on this machine.
inline double PassRate(double referenceRate)
{
    return referenceRate / PassScale();
}

// A limit set for work shared by five threads or more (the analyses of a
// run, the traces of a view filled on the worker pool): with fewer threads
// the same work is shared by those there are, so the limit grows as five
// over their count (one thread: five times the limit).
inline double SharedByThreads(double limit, int threads)
{
    return limit * std::max(1.0, 5.0 / std::max(threads, 1));
}

// True when the median is within the limit (milliseconds on the machine the
// limits were set on, scaled by PassLimit).
inline bool Report(const char* name, const std::string& keys, const Timing& t, double referenceLimit)
{
    const double limit = PassLimit(referenceLimit);
    const bool pass = t.median <= limit;
    std::printf("bench=%s %s median_ms=%.2f p95_ms=%.2f max_ms=%.2f limit_ms=%.1f result=%s\n", name, keys.c_str(),
                t.median, t.p95, t.max, limit, pass ? "pass" : "fail");
    std::fflush(stdout);
    return pass;
}

} // namespace bench
