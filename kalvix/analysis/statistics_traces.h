// The statistics of a run's probes over time: at each time step the lowest,
// the highest and the midrange ((highest + lowest) / 2) of the values the
// selected probes hold there, as three new probe traces.
//
// Probes taken: the run's own enabled probes whose measurement type has its
// bit set in the type mask (bit 1 << type) and, when a selection is given,
// whose entry in it is not 0 (one flag per probe index; an index beyond the
// selection is not taken). Overlays never take part.
//
// Time steps lie on the run's time axis: a probe's sample times are moved
// onto it by the probe's adjusted start time (start time plus, when the run
// aligns its probes, the alignment offset).
// - With a point count of 2 or more the steps are that many points over the
//   zoom, `step` = zoom duration / (count - 1) in whole milliseconds, point j
//   at zoom start + j * step (the last point may fall short of the zoom end
//   by the dropped fractions). Without a zoom the selected probes' combined
//   time range stands in for it. A step shorter than 1 ms gives none.
// - With a point count of 0 or less the steps are the probes' common sample
//   grid: every greatest common divisor of the selected probes' segment
//   intervals from the earliest sample of those probes, limited to the zoom
//   when one is given, else up to the latest sample.
// - A point count of 1 gives none.
// A probe holds a value at a step when a valid sample lies exactly there or
// the step lies between two consecutive valid samples (linear
// interpolation); a sample that is not set is never bridged.
//
// With keep-gaps every step is kept and a step where no probe holds a value
// is not set (kUnsetValue) in all three traces, which then have one segment at the
// step interval. Without it such steps are left out: each stretch of steps
// with values becomes a segment of its own, and none is returned when no step
// has a value.
//
// The traces hold their sample times on the run's axis (start time and
// alignment offset 0), are marked calculated and take the measurement type of
// the first probe taken. None (an empty list) when the run has no such probe
// or the steps cannot be formed.
#pragma once

#include <memory>
#include <vector>

class CProbeResult;
class CVekfile;
class CZoom;

enum EStatisticsTrace {
    statisticsMinimum = 0,
    statisticsMidrange = 1,
    statisticsMaximum = 2,
};

// Every measurement type.
constexpr unsigned kStatisticsAllTypes = 0xFFFFu;

std::vector<std::unique_ptr<CProbeResult>> GetStatisticsTraces(const CVekfile* run,
                                                               const std::vector<int>* selection,
                                                               unsigned measurementTypeMask, int pointCount,
                                                               const CZoom* zoom, bool keepGaps);
