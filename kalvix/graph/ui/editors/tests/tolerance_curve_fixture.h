// Tolerance curves for the editor and preview tests: five traces sampled at
// one interval, the initial profile given and the band limits at constant
// offsets from it.
#pragma once

#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"

#include <array>
#include <memory>
#include <vector>

namespace tolerance_curve_fixture {

// Offsets of traces 0..4 from the initial profile (trace 2 has 0).
inline std::unique_ptr<CToleranceCurve> MakeCurve(const std::vector<double>& initial, long long intervalMs,
                                                  std::array<double, 5> offsets = {30, 15, 0, -20, -40})
{
    auto curve = std::make_unique<CToleranceCurve>();
    for (int band = 0; band < 5; ++band) {
        std::vector<double> values;
        for (double v : initial)
            values.push_back(v + offsets[static_cast<size_t>(band)]);
        auto* trace = new CProbeResult(band + 1);
        trace->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(intervalMs), 0);
        curve->AddProbeResult(trace);
    }
    curve->SetBandCount(2);
    return curve;
}

// 25 -> 210 -> 72 degrees over 8 minutes, one point a minute.
inline std::unique_ptr<CToleranceCurve> MakeSampleCurve()
{
    return MakeCurve({25, 70, 115, 160, 210, 180, 140, 105, 72}, 60000);
}

} // namespace tolerance_curve_fixture
