// What the benchmark programs share: the median, 95th percentile and
// maximum of repeated runs of some work (after one warm-up run), and the
// one line each measurement prints:
//   bench=<name> <key>=<value>... median_ms=<m> p95_ms=<p> max_ms=<x> limit_ms=<l> result=<pass|fail>
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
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

// True when the median is within the limit.
inline bool Report(const char* name, const std::string& keys, const Timing& t, double limit)
{
    const bool pass = t.median <= limit;
    std::printf("bench=%s %s median_ms=%.2f p95_ms=%.2f max_ms=%.2f limit_ms=%.1f result=%s\n", name, keys.c_str(),
                t.median, t.p95, t.max, limit, pass ? "pass" : "fail");
    std::fflush(stdout);
    return pass;
}

} // namespace bench
