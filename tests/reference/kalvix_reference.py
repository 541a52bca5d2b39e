"""An independent reference of the figures Kalvix shows for a run.

Written from the definitions of the analyses, not from the program's code:
it reads a run's readings (one time column in seconds and one column of
readings a probe, as the test writes them or the raw export gives them) and
gives every figure of the analyses it knows, in degrees Celsius and seconds.
A caller converts to the session's unit: a temperature by T * 9/5 + 32, a
temperature difference (a spread, an offset, an area above a base) by the
scale 9/5 alone.

Stated choices, the same as the program's:
- a reading is a sample; no reading is made up between two samples;
- a window (the whole run or a zoom) holds the samples from the one
  nearest its start to the one nearest its end, both included;
- maximum and minimum are the first sample to reach the extreme;
- the standard deviation is the sample one (divisor n - 1);
- time at, above or below a level is summed sample by sample: every sample
  that meets the level adds its sample interval; a value on an above-level
  meets it, a value on a below-level does not;
- an empty field is either a lost reading, a sample holding no value, as a
  logger records a reading it missed (empty="lost"), or no sample at all, as
  a file imported that is not a live recording gives it (empty="absent"):
  the reading before it then stands until the next one (its interval is the
  time to the next reading);
- a lost reading adds no time at, above or below a level, unless the time-at
  analysis repeats the last valid reading (the "Repeat the last valid
  temperature" option: repeat_last=True), when it counts with the reading
  before it; the bake chart never counts one;
- the peak difference is the greatest spread between the probes at one
  time, stepping through the window at the sample interval; of equal spreads
  (within 1e-9, the rounding of the arithmetic) the earliest counts, of
  equal readings the first probe;
- the area under a curve is the trapezoid rule over the samples above the
  run's own lowest reading (of every probe of that run over the whole run)
  or above a fixed base, in degree seconds; each reading pairs with the one
  before it over the time between them; a lost reading is passed over like
  a reading below a fixed base: the next reading pairs with the last one
  over one interval;
- a sample's interval is the time to the next sample (the last one's the
  time from the one before it): a recording whose interval changes takes up
  where the last reading on the old interval ends;
- F0 is the lethal rate 10 ** ((T - Tref) / z) summed over the samples times
  each sample's own interval, the first and the last sample of the window
  counting half, in minutes; decimal reductions are the trapezoid integral
  of the rate divided by D, each reading paired with the one before it over
  the time between them, a change of interval carried over;
- the cook value (C0) is the same sum with the cook value's lethality set,
  Tref 100 °C and z 33 °C unless its settings name others, in minutes; its
  ratio to an F0 is the cook value divided by that F0, both as whole
  milliseconds, 0 when the F0 is less than a millisecond, none when either
  has no value;
- a limit is broken only by a value strictly beyond it;
- in SPC a thermocouple's readings from its first failed one (at or above
  the top of the logger's range) on are left out; run offsets are whole
  hours; a forecast outside the limits is out of specification even when it
  equals the target (an unset target is 0).
"""

import csv
import math

UNSET = None


def read_readings(path):
    """The readings of a CSV file: (times in s, {probe name: [values]}).

    The first column is the time in seconds (or mm:ss / hh:mm:ss), every
    other column a probe; lines starting with '#' are left out; an empty
    field is a lost reading (None)."""
    with open(path, newline="", encoding="utf-8") as f:
        rows = [r for r in csv.reader(f) if r and not r[0].startswith("#")]
    header, body = rows[0], rows[1:]
    times = [parse_time(r[0]) for r in body]
    probes = {}
    for c, name in enumerate(header[1:], start=1):
        probes[name.strip()] = [float(r[c]) if c < len(r) and r[c].strip() else None for r in body]
    return times, probes


def parse_time(text):
    parts = text.strip().split(":")
    seconds = 0.0
    for p in parts:
        seconds = seconds * 60 + float(p)
    return seconds


def in_window(times, window):
    """The samples a window holds: its ends go to the nearest readings (a
    zoom dragged between two readings covers the readings nearest its
    ends), and every reading from the one to the other counts."""
    if window is None:
        return list(range(len(times)))
    if not times:
        return []
    start, end = window
    t0 = times[0]
    dt = sample_interval(times)
    if dt <= 0:
        return [i for i, t in enumerate(times) if start <= t <= end]
    first = t0 + math.floor((start - t0) / dt + 0.5) * dt
    last = t0 + math.floor((end - t0) / dt + 0.5) * dt
    return [i for i, t in enumerate(times) if first - 1e-9 <= t <= last + 1e-9]


def to_f(celsius):
    return None if celsius is None else celsius * 9.0 / 5.0 + 32.0


def to_f_difference(celsius):
    return None if celsius is None else celsius * 9.0 / 5.0


def max_min(times, values, window=None):
    """Maximum and minimum with the time each was first reached, mean,
    sample standard deviation and delta T (maximum - minimum)."""
    index = [i for i in in_window(times, window) if values[i] is not None]
    if not index:
        return dict(maximum=None, minimum=None, time_of_maximum=None, time_of_minimum=None,
                    mean=None, standard_deviation=None, delta_t=None)
    best_max = best_min = index[0]
    for i in index[1:]:
        if values[i] > values[best_max]:
            best_max = i
        if values[i] < values[best_min]:
            best_min = i
    xs = [values[i] for i in index]
    n = len(xs)
    mean = sum(xs) / n
    sd = math.sqrt(sum((x - mean) ** 2 for x in xs) / (n - 1)) if n >= 2 else None
    return dict(maximum=values[best_max], minimum=values[best_min], time_of_maximum=times[best_max],
                time_of_minimum=times[best_min], mean=mean if n >= 2 else None, standard_deviation=sd,
                delta_t=values[best_max] - values[best_min])


def sample_intervals(times):
    """Each sample's interval (s): the time to the next sample, the last
    one's the time from the one before it (a reading stands until the next
    one; a recording that changes its interval takes up where the last
    reading on the old one ends)."""
    n = len(times)
    if n < 2:
        return [sample_interval(times)] * n
    return [times[i + 1] - times[i] for i in range(n - 1)] + [times[-1] - times[-2]]


def reading_intervals(times, values, interval=None, empty="lost"):
    """Each sample's interval (s), None for a lost reading. With
    empty="absent" an empty field is no sample: a reading's interval is the
    time to the probe's next reading (the last one's the time from the one
    before it)."""
    if empty != "absent":
        own = sample_intervals(times) if interval is None else [interval] * len(times)
        return [dt if v is not None else None for dt, v in zip(own, values)]
    present = [i for i, v in enumerate(values) if v is not None]
    if interval is None:
        interval = sample_interval(times)
    out = [None] * len(values)
    for k, i in enumerate(present):
        if k + 1 < len(present):
            out[i] = times[present[k + 1]] - times[i]
        elif k > 0:
            out[i] = times[i] - times[present[k - 1]]
        else:
            out[i] = interval
    return out


def time_at(times, values, level, above=True, window=None, interval=None, empty="lost", repeat_last=False):
    """Total time (s) the probe met the level, the first and the last time.
    A lost reading counts only with repeat_last, with the last reading
    before it in the window: its interval is added and its time becomes the
    last time (never the first)."""
    intervals = reading_intervals(times, values, interval, empty)
    own = sample_intervals(times) if interval is None else [interval] * len(times)
    total, first, last = 0.0, None, None
    last_value = None
    for i in in_window(times, window):
        v = values[i]
        if v is None:
            if empty == "absent" or not repeat_last or last_value is None:
                continue
            if (last_value >= level if above else last_value < level):
                total += own[i]
                last = times[i]
            continue
        last_value = v
        met = v >= level if above else v < level
        if met:
            total += intervals[i]
            if first is None:
                first = times[i]
            last = times[i]
    return dict(total=total, first=first, last=last)


def sample_interval(times):
    steps = [b - a for a, b in zip(times, times[1:]) if b > a]
    return min(steps) if steps else 0.0


def peak_difference(times, probes, window=None):
    """The greatest spread between the probes at one time: (difference,
    time, minimum value, minimum probe, maximum value, maximum probe), or
    None when fewer than two probes have readings at any time."""
    names = list(probes)
    best = None
    for i in in_window(times, window):
        got = [(n, probes[n][i]) for n in names if probes[n][i] is not None]
        if len(got) < 2:
            continue
        lo = hi = got[0]
        for n, v in got[1:]:
            if v < lo[1]:
                lo = (n, v)
            if v > hi[1]:
                hi = (n, v)
        d = hi[1] - lo[1]
        # Spreads equal but for the rounding of the arithmetic are equal.
        if best is None or d > best[0] + 1e-9:
            best = (d, times[i], lo[1], lo[0], hi[1], hi[0])
    return best


def value_at(times, values, u):
    """A run's reading at time u: the sample at u, else the straight line
    between the readings on either side; None outside its readings."""
    import bisect
    i = bisect.bisect_left(times, u - 1e-9)
    if i < len(times) and abs(times[i] - u) <= 1e-9:
        return values[i]
    if i == 0 or i >= len(times):
        return None
    a, b = values[i - 1], values[i]
    if a is None or b is None:
        return None
    ta, tb = times[i - 1], times[i]
    return a + (b - a) * (u - ta) / (tb - ta)


def peak_difference_across_runs(runs, probe, window=None):
    """A probe compared with the same probe in the other runs (overlays),
    over the time all the runs share, stepping at the smallest sample
    interval of the runs: a run without a reading at a step gives the
    straight line between its readings on either side. `runs` is a list of
    (times, probes), the run itself first; the positions are 1-based among
    the runs that hold the probe. (difference, time, minimum value, its run,
    maximum value, its run) or None."""
    holding = [(t, p[probe]) for t, p in runs if probe in p and t]
    if len(holding) < 2:
        return None
    start = max(t[0] for t, _ in holding)
    end = min(t[-1] for t, _ in holding)
    if window is not None:
        start, end = max(start, window[0]), min(end, window[1])
    step = min(sample_interval(t) for t, _ in holding)
    best = None
    k = 0
    while True:
        u = start + k * step
        if u > end + 1e-9:
            break
        k += 1
        got = []
        for position, (t, v) in enumerate(holding, start=1):
            x = value_at(t, v, u)
            if x is not None:
                got.append((position, x))
        if len(got) < 2:
            continue
        lo = hi = got[0]
        for g in got[1:]:
            if g[1] < lo[1]:
                lo = g
            if g[1] > hi[1]:
                hi = g
        d = hi[1] - lo[1]
        if best is None or d > best[0] + 1e-9:
            best = (d, u, lo[1], lo[0], hi[1], hi[0])
    return best


def regression_slope(times, values):
    """The least-squares slope of the readings against time (per second);
    None with fewer than two readings."""
    pts = [(t, v) for t, v in zip(times, values) if v is not None]
    m = len(pts)
    if m < 2:
        return None
    st = sum(t for t, _ in pts)
    sv = sum(v for _, v in pts)
    stt = sum(t * t for t, _ in pts)
    stv = sum(t * v for t, v in pts)
    d = m * stt - st * st
    if abs(d) < 1e-9:
        return None
    return (m * stv - st * sv) / d


# A slope of no more than this (degrees a second) is level.
FLAT = 1e-9


def _sliding_slopes(times, values, window_s, index, empty, inside=False):
    """(centre, slope) of every window used. Readings on one interval: the
    window holds the window divided by the interval, cut to whole readings,
    and one more, centred on each reading, and a window that does not fit
    inside the run is not used. Readings on several intervals (the interval
    changed, or an imported file missed a reading): the window holds the
    readings within half the window of its centre, at the run's ends too.
    A window may take readings up to half a window past the part of the run
    worked out over (a zoom), or, inside (as a reflow or solar installation
    sets its slopes), none past its last reading."""
    samples = [i for i in range(len(times)) if empty != "absent" or values[i] is not None]
    steps = {round(times[b] - times[a], 6) for a, b in zip(samples, samples[1:])}
    first, last = index[0], index[-1]
    if len(steps) <= 1:
        dt = sample_interval(times)
        n = int(window_s / dt + 1e-9) + 1
        half = n // 2
        end = len(times) - 1
        last_allowed = min(last if inside else last + half, end)
        for c in range(first, last + 1):
            if c > end - half:
                break
            lo = c - half
            if lo < 0 or c + half > last_allowed:
                continue
            slope = regression_slope(times[lo:lo + n], values[lo:lo + n])
            if slope is not None:
                yield c, slope
        return
    half_s = window_s / 2.0
    # The last reading a window may take: half a window past the part of the
    # run worked out over.
    reach = times[last] + (0.0 if inside else half_s) + 1e-9
    for c in samples:
        if c < first or c > last:
            continue
        held = [i for i in samples if abs(times[i] - times[c]) <= half_s + 1e-9]
        if times[held[-1]] > reach:
            continue
        slope = regression_slope([times[i] for i in held], [values[i] for i in held])
        if slope is not None:
            yield c, slope


def slopes(times, values, window_s, zoom=None, level=None, empty="lost", inside=False):
    """The steepest rise and fall over a sliding window of window_s seconds
    (see _sliding_slopes; inside: no window reaches past the zoom's last
    reading), each with the time of its centre, and the mean
    slope (the regression over every reading of the run or zoom).
    With a level, also the steepest rise of a window centred at or after the
    first reading at or above the level, over the whole probe
    (rise_after_level). Slopes per
    second."""
    index = in_window(times, zoom)
    out = dict(rise=None, rise_time=None, fall=None, fall_time=None, mean=None, rise_times=[], fall_times=[],
               rise_after_level=None)
    if not index:
        return out
    every = []
    for c, slope in _sliding_slopes(times, values, window_s, index, empty, inside):
        every.append((times[c], slope))
        # A level stretch is neither a rise nor a fall (its slope, worked out
        # from readings converted to °F, is 0 but for rounding).
        if slope > FLAT and (out["rise"] is None or slope > out["rise"]):
            out["rise"], out["rise_time"] = slope, times[c]
        if slope < -FLAT and (out["fall"] is None or slope < out["fall"]):
            out["fall"], out["fall_time"] = slope, times[c]
    out["mean"] = regression_slope([times[i] for i in index], [values[i] for i in index])
    # The level is first reached anywhere in the probe, in a zoom too.
    reached = next((t for t, v in zip(times, values) if v is not None and v >= level - 1e-9), None) \
        if level is not None else None
    rising = [x for t, x in every if reached is not None and t >= reached and x > FLAT]
    out["rise_after_level"] = max(rising) if rising else None
    # A ramp gives many windows of the same slope to the last digits: the
    # times of all of them, of which the program may name any.
    for key in ("rise", "fall"):
        if out[key] is not None:
            tie = 1e-6 * max(abs(out[key]), 1e-9)
            out[key + "_times"] = [t for t, x in every if abs(x - out[key]) <= tie]
    return out


def temperature_difference(times, a, b, window=None):
    """Probe A less probe B of one run at each of its readings: a list of
    (time, difference) with None outside the window or where either reading
    is lost, and the difference of largest size (with its sign) with its
    time, the earlier of equal sizes (sizes within 1e-9 are equal); (0, None)
    when every difference is 0 or there is none."""
    inside = set(in_window(times, window))
    trace = []
    largest, when = 0.0, None
    for i, t in enumerate(times):
        d = None
        if i in inside and a[i] is not None and b[i] is not None:
            d = a[i] - b[i]
            if abs(d) > abs(largest) + 1e-9:
                largest, when = d, t
        trace.append((t, d))
    return trace, largest, when


ABOVE, WITHIN, BELOW = 0, 1, 2


def rise_fall(times, values, low, high, window=None, peaks_and_valleys=False):
    """How a probe rises through a range low..high and falls back through it.

    Each reading of the window is classed above, within or below the range;
    a point is kept where the class changes (and at the first reading). The
    first reading is below when under low, within when up to high, else
    above. From below a reading stays below while under low and is above
    from high on; from within it is below at low or under and above at high
    or over; from above it is below at low or under and within at high or
    under. A rise is the first within-then-above after a below (from the
    point it came within to the point it went above); else, partly, the
    last below-to-within before the highest reading, up to the highest
    reading; else a within-to-above whose first point lies on low, or a
    single within point on low up to the highest reading. A fall is the
    first within-then-below after an above; else, partly, from the highest
    reading to the first within-to-below after it. Either counts only when
    its temperature changed (and time did not run back). Rates per second,
    times in seconds. A lost reading is left out (it makes no point).
    With peaks_and_valleys (the reflow analysis's rise and fall), a rise no
    rule above finds may start from the dip before the last climb: the
    reading a climb started from (the first reading of a climb from the
    start, else the lowest reading of the last valley before a new highest
    reading); it ends where the probe next went above the range, else, partly,
    at the highest reading; a dip outside the range gives none.
    Returns rise, rise_rate, fall, fall_rate, rise_plus_fall (None when not
    found), rise_partial, fall_partial and rise_from_dip (the rise was
    measured from the dip: the probe did not pass through the range whole)."""
    points = []
    highest = None
    previous = None
    dip, valley = None, None
    for i in in_window(times, window):
        v = values[i]
        if v is None:
            continue
        if highest is not None and v > highest[1]:
            if valley is not None:
                if dip is None or dip[2] > valley[2]:
                    dip = valley
            elif dip is None:
                dip = (None, highest[0], highest[1])
            valley = None
        elif highest is not None and v < highest[1]:
            if valley is None or v < valley[2]:
                valley = (None, times[i], v)
        if previous is None:
            state = BELOW if v < low else WITHIN if v <= high else ABOVE
        elif previous == BELOW:
            state = BELOW if v < low else ABOVE if v >= high else WITHIN
        elif previous == WITHIN:
            state = BELOW if v <= low else ABOVE if v >= high else WITHIN
        else:
            state = BELOW if v <= low else ABOVE if v > high else WITHIN
        if state != previous:
            points.append((state, times[i], v))
        previous = state
        if highest is None or v > highest[1]:
            highest = (times[i], v)
    # A change over no time (a rise ending on the reading it began at) has
    # no change either, so no rate divides by nought.
    out = dict(rise=None, rise_rate=None, fall=None, fall_rate=None, rise_plus_fall=None,
               rise_partial=False, fall_partial=False, rise_from_dip=False)
    if not points:
        return out

    def states(k, pattern):
        return k + len(pattern) <= len(points) and all(points[k + j][0] == s for j, s in enumerate(pattern))

    def on_low(point):
        return abs(point[2] - low) <= 1e-9

    peak = (None, highest[0], highest[1])

    def from_dip(start):
        """The rise from the dip: to the first within-to-above after it (or
        the last), else up to the highest reading."""
        if not low - 1e-9 <= start[2] <= high + 1e-9:
            return None, False
        for pattern, to_peak in (((WITHIN, ABOVE), False), ((WITHIN, BELOW), True)):
            pairs = [k for k in range(len(points) - 1) if states(k, pattern)]
            if pairs:
                after = [k for k in pairs if points[k + 1][1] > start[1]]
                k = after[0] if after else pairs[-1]
                return (start, peak if to_peak else points[k + 1]), to_peak
        if len(points) == 1 and points[0][0] == WITHIN:
            return (start, peak), True
        return None, False

    rise, partial, from_the_dip = None, False, False
    full = next((k for k in range(len(points)) if states(k, (BELOW, WITHIN, ABOVE))), None)
    if full is not None:
        rise = (points[full + 1], points[full + 2])
    else:
        entries = []
        for k in range(len(points) - 1):
            if states(k, (BELOW, WITHIN)):
                if points[k + 1][1] > highest[0]:
                    break
                entries.append(k)
        if entries:
            rise, partial = (points[entries[-1] + 1], peak), True
        else:
            start = next((k for k in range(len(points) - 1) if states(k, (WITHIN, ABOVE)) and on_low(points[k])), None)
            if start is not None:
                rise = (points[start], points[start + 1])
            elif len(points) == 1 and points[0][0] == WITHIN and on_low(points[0]):
                rise, partial = (points[0], peak), True
            elif peaks_and_valleys and dip is not None:
                rise, partial = from_dip(dip)
                from_the_dip = rise is not None
    fall, fall_partial = None, False
    full = next((k for k in range(len(points)) if states(k, (ABOVE, WITHIN, BELOW))), None)
    if full is not None:
        fall = (points[full + 1], points[full + 2])
    else:
        leave = next((k for k in range(len(points) - 1)
                      if states(k, (WITHIN, BELOW)) and points[k + 1][1] > highest[0]), None)
        if leave is not None:
            fall, fall_partial = (peak, points[leave + 1]), True
    if rise is not None:
        duration, change = rise[1][1] - rise[0][1], rise[1][2] - rise[0][2]
        if duration >= 0 and change > 0:
            out["rise"], out["rise_rate"], out["rise_partial"] = duration, change / duration, partial
            out["rise_from_dip"] = from_the_dip
    if fall is not None:
        duration, change = fall[1][1] - fall[0][1], fall[0][2] - fall[1][2]
        if duration >= 0 and change > 0:
            out["fall"], out["fall_rate"], out["fall_partial"] = duration, -change / duration, fall_partial
    if out["rise"] is not None and out["fall"] is not None:
        out["rise_plus_fall"] = out["rise"] + out["fall"]
    return out


def rise_to_peak(times, values, level, window=None):
    """The reflow rise from a level to the peak: a range from the level with
    no top, so that the rise runs from the reading that came over the level
    (the last before the highest reading), or from the dip the last climb
    started from, up to the highest reading."""
    return rise_fall(times, values, level, math.inf, window, peaks_and_valleys=True)["rise"]


def slopes_to_peak(times, values, level, window=None):
    """The regression slope (per second) from the window's first reading to
    its highest (the first to reach it), and from the probe's first reading
    at or above the level to its highest reading from there on (a zoom does
    not move these). Where the highest is the probe's last reading, either is the
    slope over the whole window. None where the level is not reached or
    there are fewer than two readings."""
    index = [i for i in in_window(times, window) if values[i] is not None]
    if not index:
        return None, None
    overall = regression_slope([times[i] for i in index], [values[i] for i in index])
    last = max(i for i, v in enumerate(values) if v is not None)

    def to_highest(first, part):
        top = part[0]
        for i in part:
            if values[i] > values[top]:
                top = i
        if top == last:
            return overall
        chosen = [i for i in range(first, top + 1) if values[i] is not None]
        return regression_slope([times[i] for i in chosen], [values[i] for i in chosen])

    # The level is looked for over the whole probe, as the highest after it.
    reached = next((i for i, v in enumerate(values) if v is not None and v >= level - 1e-9), None)
    to_peak = to_highest(index[0], index)
    from_level = None
    if reached is not None:
        from_level = to_highest(reached, [i for i in range(reached, last + 1) if values[i] is not None])
    return to_peak, from_level


def run_minimum(probes):
    values = [v for vs in probes.values() for v in vs if v is not None]
    return min(values) if values else None


def area_under_curve(times, values, base, window=None, fixed_base=False, band=None, empty="lost"):
    """The trapezoid area (degree seconds) of the readings above the base.
    With a fixed base, readings below it are left out (the next reading above
    it pairs with the last one over one interval, the time from the reading
    just before it); with the run's lowest reading as the base every reading
    counts. Over a zoom only the readings within the zoom's band of values
    count (both ends included) and the base is the higher of the band's low
    end and the run's lowest reading. A lost reading is passed over: the
    next reading pairs with the last one over one interval; with
    empty="absent" an empty field is no reading, and the readings either
    side of it pair over the time between them."""
    interval = sample_interval(times)
    area, previous = 0.0, None
    before = None   # the time of the reading just before, accepted or not
    for i in in_window(times, window):
        v = values[i]
        if v is None:
            continue
        dt = times[i] - before if empty == "absent" and before is not None else interval
        before = times[i]
        if fixed_base and v < base:
            continue
        if band is not None and not (band[0] - 1e-9 <= v <= band[1] + 1e-9):
            continue
        above = v - base
        if previous is not None:
            area += dt * (previous + above) / 2
        previous = above
    return area


def f0(times, values, t_ref=121.1, z=10.0, d_minutes=None, window=None, empty="lost"):
    """F (minutes at Tref) and, with D, the number of decimal reductions.
    F sums the lethal rate of every sample of the window times the sample's
    own interval, the first and the last sample at half weight. A lost
    reading is rated at the last valid temperature before it; with
    empty="absent" an empty field is no sample. The decimal reductions are
    the trapezoid integral of the rate, each sample paired with the one
    before it over the time between them (the earlier sample's interval:
    readings as a file gives them hold no gap), divided by D; the trapezoid to the first rated sample starts from a rate
    of 0 unless that sample opens the window. A lethal rate of 1e20 or more,
    an F beyond a million minutes or more than a million decimal reductions
    has no value (the figure is empty)."""
    index = [i for i in in_window(times, window) if empty != "absent" or values[i] is not None]
    if not index:
        return dict(f_minutes=None, decimal_reductions=None)
    intervals = reading_intervals(times, [0.0] * len(times), empty="lost") if empty != "absent" else \
        reading_intervals(times, values, empty="absent")
    f_seconds, trapezoid, last_rate, held = 0.0, 0.0, 0.0, None
    reductions = 0.0 if d_minutes else None
    overflow = False
    for k, i in enumerate(index):
        if values[i] is not None:
            held = values[i]
        if held is None or overflow:
            continue
        rate = 10 ** ((held - t_ref) / z)
        if rate >= 1e20:
            overflow = True
            continue
        if d_minutes:
            previous_rate, last_rate = last_rate, rate
            if k > 0:
                trapezoid += (times[i] - times[index[k - 1]]) * (previous_rate + rate) / 2
                reductions = max(reductions, (trapezoid / 60.0) / d_minutes)
                if reductions > 1e6:
                    overflow = True
                    continue
        weight = rate / 2 if k in (0, len(index) - 1) else rate
        f_seconds += intervals[i] * weight
        if f_seconds * 1000.0 > 6e10:
            overflow = True
    if overflow:
        return dict(f_minutes=None, decimal_reductions=None)
    return dict(f_minutes=f_seconds / 60.0, decimal_reductions=reductions)


COOK_T_REF = 100.0
COOK_Z = 33.0


def cook_value(times, values, t_ref=COOK_T_REF, z=COOK_Z, window=None, empty="lost"):
    """The cook value in minutes: F summed with the cook value's reference
    temperature and z (no decimal reductions), None past its range."""
    return f0(times, values, t_ref, z, None, window, empty=empty)["f_minutes"]


def cook_ratio(cook, f_minutes):
    """The cook value against an F0 of the same readings: the ratio of the two
    as times in whole milliseconds (each cut, not rounded), 0 when the F0 is
    less than a millisecond; None when either has no value."""
    if cook is None or f_minutes is None:
        return None
    f_ms = math.floor(f_minutes * 60000.0)
    return 0.0 if f_ms == 0 else math.floor(cook * 60000.0) / f_ms


def cook_value_fails(cook, minimum=None, maximum=None):
    """Whether a cook value (minutes) breaks its minimum or maximum: judged at
    the two decimals it is shown with, a figure equal to a limit passing; a
    cook value left empty breaks neither."""
    if cook is None:
        return False
    shown = round(cook, 2)
    return broken(shown, minimum, above=False) or broken(shown, maximum)


def broken(value, limit, above=True):
    """A limit is broken by a value strictly beyond it (1e-9 counts as on it)."""
    if value is None or limit is None:
        return False
    if abs(value - limit) <= 1e-9:
        return False
    return value > limit if above else value < limit


# Statistical process control over subgroups (one subgroup a run).
D2 = {1: 1.128, 2: 1.128, 3: 1.693, 4: 2.059, 5: 2.326, 6: 2.534, 7: 2.704, 8: 2.847, 9: 2.970, 10: 3.078}


def capability(subgroups, upper, lower):
    """Cp, Cpk (sigma from the mean subgroup range) and Pp, Ppk (sigma of
    every value about the grand mean)."""
    rows = [[v for v in row if v is not None] for row in subgroups]
    rows = [r for r in rows if r]
    n = max(len(r) for r in rows)
    means = [sum(r) / len(r) for r in rows]
    mean = sum(means) / len(means)
    ranges = [max(r) - min(r) for r in rows]
    sigma_within = (sum(ranges) / len(ranges)) / D2[n]
    values = [v for r in rows for v in r]
    grand = sum(values) / len(values)
    sigma_overall = math.sqrt(sum((v - grand) ** 2 for v in values) / (len(values) - 1))

    def cp(s):
        return (upper - lower) / (6 * s)

    def cpk(s):
        return min((upper - mean) / s, (mean - lower) / s) / 3

    return dict(cp=cp(sigma_within), cpk=cpk(sigma_within), pp=cp(sigma_overall), ppk=cpk(sigma_overall))


# The top of a logger's measuring range (its largest raw code, 0xFEFF tenths
# of a degree above -200 °C): a reading at or above it is the over-range
# value of a failed thermocouple, never a temperature.
FAILED_READING = 6327.9


def before_failure(values):
    """A probe's readings with every one from its first failed reading on
    left out (None): a thermocouple that failed is not trusted again in the
    run, even where a later reading looks sound."""
    out = list(values)
    for i, v in enumerate(out):
        if v is not None and v >= FAILED_READING:
            return out[:i] + [None] * (len(out) - i)
    return out


def moving_range_sigma(series, span=2):
    """Sigma within a series (one value a run, in run order): the mean range
    of every window of `span` consecutive valid values, divided by d2 of the
    span; None without a complete window."""
    xs = [v for v in series if v is not None]
    ranges = [max(xs[k:k + span]) - min(xs[k:k + span]) for k in range(len(xs) - span + 1)]
    if not ranges or span > 25:
        return None
    return (sum(ranges) / len(ranges)) / D2[span]


def trend_statistics(series, upper, lower):
    """The figures of one probe's series over the runs: maximum, minimum,
    mean and sample standard deviation of the valid values; Cp and Cpk with
    the moving-range sigma (span 2), Pp and Ppk with the standard deviation.
    An index has no value (None) without limits (upper equal to lower, or an
    upper of 0) or with a sigma of 0; a later index of a failed one has none
    either (they are worked out in the order Cp, Cpk, Pp, Ppk)."""
    xs = [v for v in series if v is not None]
    out = dict(maximum=None, minimum=None, mean=None, standard_deviation=None, cp=None, cpk=None, pp=None, ppk=None)
    if not xs:
        return out
    mean = sum(xs) / len(xs)
    out.update(maximum=max(xs), minimum=min(xs), mean=mean)
    sd = None
    if len(xs) >= 2:
        variance = sum((x - mean) ** 2 for x in xs) / (len(xs) - 1)
        sd = 0.0 if abs(variance) < 1e-8 else math.sqrt(variance)
        out["standard_deviation"] = sd
    if abs(upper - lower) <= 1e-9 or abs(upper) <= 1e-9:
        return out
    within = moving_range_sigma(series)
    for key, sigma in (("cp", within), ("cpk", within), ("pp", sd), ("ppk", sd)):
        if sigma is None or abs(sigma) <= 1e-9:
            break
        if key in ("cp", "pp"):
            out[key] = (upper - lower) / (6 * sigma)
        else:
            out[key] = min(upper - mean, mean - lower) / (3 * sigma)
    return out


def round_half_away(x):
    return math.copysign(math.floor(abs(x) + 0.5), x)


def proposed_limits(values, fixed_spread=None, share=0.1, rounded=True, minimum_spread=None,
                    never_negative=False):
    """The SPC limits proposed from the sample run's values (one a probe):
    the mean of the valid values, rounded to a whole number unless the
    figure keeps its decimals, is the target; the spread S is a share of the
    mean (10 %, its magnitude) or a fixed one (10 for the maximum and the
    minimum temperature), at least the figure's minimum spread; the inner
    limits are the target plus and minus S, the outer ones plus and minus
    2 S; a figure that cannot be negative has no limit below 0. (outer upper,
    inner upper, target, inner lower, outer lower), or None when no value
    counts or they sum to 0."""
    xs = [v for v in values if v is not None]
    if not xs or sum(xs) == 0:
        return None
    mean = sum(xs) / len(xs)
    if rounded:
        mean = round_half_away(mean)
    spread = fixed_spread if fixed_spread is not None else abs(mean * share)
    if minimum_spread is not None and minimum_spread > spread:
        spread = minimum_spread
    limits = (mean + 2 * spread, mean + spread, mean, mean - spread, mean - 2 * spread)
    if never_negative:
        limits = tuple(max(0.0, x) for x in limits)
    return limits


def specification_state(series, lower, upper, lower_warning=None, upper_warning=None):
    """A probe's series judged against its limits: 0 (out of specification)
    when a valid value lies strictly outside [lower, upper], else 1 (a
    warning) when one lies strictly outside the warning limits, else 2
    (within specification, also for a series without values)."""
    state = 2
    for v in series:
        if v is None:
            continue
        if v < lower or v > upper:
            return 0
        if lower_warning is not None and (v < lower_warning or v > upper_warning):
            state = 1
    return state


def run_offsets(dates_hours):
    """Each run's offset from the earliest, in whole hours (the runs' start
    times in hours, in run order)."""
    start = dates_hours[0]
    return [int(d - start + (1 / 7200 if d >= start else -1 / 7200)) for d in dates_hours]


def forecast_horizon(offsets):
    """Where the trend is forecast: twice the last run's offset, or a day
    (1440 of its units) past it once that is 1441 or more."""
    last = offsets[-1]
    return 2 * last if last < 1441 else last + 1440


def forecast_state(offsets, series, upper, lower, target, upper_warning=None, lower_warning=None):
    """The specification state of a probe's forecast: the least-squares line
    of its valid values over the run offsets, at the forecast horizon. Out of
    the limits (either order) 0; else on the target or within the warning
    limits (the limits themselves without warning limits, ends included) 2;
    else 1. None when no line can be fitted (fewer than two values, or all
    at one offset). A forecast outside the limits is out of specification
    even when it equals the target (an unset target is 0)."""
    pts = [(x, v) for x, v in zip(offsets, series) if v is not None]
    slope = regression_slope([x for x, _ in pts], [v for _, v in pts])
    if slope is None:
        return None
    mx = sum(x for x, _ in pts) / len(pts)
    my = sum(v for _, v in pts) / len(pts)
    y = my + slope * (forecast_horizon(offsets) - mx)
    if upper_warning is None:
        upper_warning, lower_warning = upper, lower
    if y < min(lower, upper) or y > max(lower, upper):
        return 0
    if abs(y - target) <= 1e-9:
        return 2
    if min(lower_warning, upper_warning) <= y <= max(lower_warning, upper_warning):
        return 2
    return 1


def survey_window(times, values, start, end, set_point, lower_tolerance, upper_tolerance):
    """One probe over one set point's window of a furnace survey: the window
    runs from the first reading at or after its start to the last at or
    before its end (a window of fewer than two readings gives nothing,
    None); a failed thermocouple's readings are left out from its first
    failed one on. Minimum, maximum, mean, spread (maximum - minimum), the
    deviations of the maximum and the minimum from the set point, and Cpk
    (ppk): the mean's distance to the nearer tolerance limit over three
    sample standard deviations of the window's readings (None for a spread
    of 0 or fewer than two readings)."""
    values = before_failure(values)
    index = [i for i, t in enumerate(times) if start - 1e-9 <= t <= end + 1e-9]
    if len(index) < 2:
        return None
    xs = [values[i] for i in index if values[i] is not None]
    if not xs:
        return None
    mean = sum(xs) / len(xs)
    lo, hi = min(xs), max(xs)
    out = dict(minimum=lo, maximum=hi, mean=mean, spread=hi - lo, maximum_deviation=hi - set_point,
               minimum_deviation=lo - set_point, ppk=None, readings=xs)
    if len(xs) >= 2:
        sd = math.sqrt(sum((x - mean) ** 2 for x in xs) / (len(xs) - 1))
        if sd > 1e-9:
            upper, lower = set_point + upper_tolerance, set_point + lower_tolerance
            out["ppk"] = min(upper - mean, mean - lower) / (3 * sd)
    return out


def survey_set_point(windows, set_point, lower_tolerance, upper_tolerance):
    """Every probe's window of one set point together (the results of
    survey_window, None for a probe without one): the uniformity (highest
    maximum - lowest minimum) and the Cpk over the readings of every probe,
    measured from the mean of the probes' means."""
    got = [w for w in windows if w is not None]
    if not got:
        return None
    uniformity = max(w["maximum"] for w in got) - min(w["minimum"] for w in got)
    pooled = [x for w in got for x in w["readings"]]
    mean = sum(w["mean"] for w in got) / len(got)
    ppk = None
    if len(pooled) >= 2:
        grand = sum(pooled) / len(pooled)
        sd = math.sqrt(sum((x - grand) ** 2 for x in pooled) / (len(pooled) - 1))
        if sd > 1e-9:
            upper, lower = set_point + upper_tolerance, set_point + lower_tolerance
            ppk = min(upper - mean, mean - lower) / (3 * sd)
    return dict(uniformity=uniformity, ppk=ppk)


def survey_window_passes(window, set_point, lower_tolerance, upper_tolerance):
    """A probe's window of a set point passes when its minimum, maximum and
    mean lie within the tolerance band (a ten-thousandth of a degree beyond
    it still counts as on it), so its deviations are within the tolerances.
    A probe without figures in the window has nothing to fail (None)."""
    if window is None:
        return None
    lower, upper = set_point + lower_tolerance - 1e-4, set_point + upper_tolerance + 1e-4
    return all(lower <= window[k] <= upper for k in ("minimum", "maximum", "mean"))


def furnace_class(classes, low, high):
    """The class a set point earns under one class specification: classes is
    its list of (lower deviation <= 0, upper deviation >= 0), class 1 first;
    low and high are the lowest minimum and the highest maximum of the probes
    less the set point. The first class whose band holds both (a deviation
    on its edge inside) is the answer, numbered from 1; 0 when none does.
    The list is read in its order, so the tightest class has to come first."""
    for number, (lower, upper) in enumerate(classes, start=1):
        if lower <= low and high <= upper:
            return number
    return 0


def survey_classes(specifications, windows, set_point, lower_tolerance=None, upper_tolerance=None,
                   include_tolerance=False):
    """The class under each specification of one set point, from every probe's
    window (survey_window's results). With include_tolerance the tolerance
    band is classed too and the set point takes the worse (larger) class,
    0 when the band fits none."""
    got = [w for w in windows if w is not None]
    if not got:
        return [0 for _ in specifications]
    low = min(w["minimum"] for w in got) - set_point
    high = max(w["maximum"] for w in got) - set_point
    out = []
    for classes in specifications:
        earned = furnace_class(classes, low, high)
        if earned > 0 and include_tolerance:
            band = furnace_class(classes, lower_tolerance, upper_tolerance)
            earned = 0 if band == 0 else max(earned, band)
        out.append(earned)
    return out


def survey_class(set_point_classes):
    """The survey's class under each specification, from the classes each
    set point earned (survey_classes of each): the widest (largest) of
    them, 0 when a set point earned none or there are no set points."""
    if not set_point_classes:
        return []
    return [max(earned) if all(earned) else 0 for earned in zip(*set_point_classes)]


def bake_chart_levels(minimum, maximum, step, set_points=None, windows_top=None, reach=None, windows_foot=None):
    """The bake chart's levels in degrees Celsius: the set points in their
    own order (unsorted) when given, otherwise from the minimum up by the
    step (each level the previous plus the step; a step of 0 counts as 1°)
    while not above the maximum, the maximum included when reached. A step
    below 0 gives the minimum alone.

    A range that stops below the top of the cure windows (windows_top) goes
    on in its steps across them, as far as the run's highest reading
    (reach: of the run itself, over the whole run), so that a curve can be
    judged against the windows it reaches; only a run that reached the
    windows' foot (windows_foot, their lowest temperature) goes on upwards,
    since above what it reached every time would be 0. A range that starts
    above the foot goes down in its steps to the first level at or below
    it."""
    if set_points is not None:
        return list(set_points)
    if step == 0:
        step = 1.0
    if step < 0:
        return [minimum]
    levels, t = [], minimum
    while t <= maximum + 1e-9:
        levels.append(t)
        t += step
    if windows_foot is not None and levels and step > 0:
        below = []
        t = levels[0] - step
        while t + step > windows_foot + 1e-9:
            below.append(t)
            t -= step
        levels = below[::-1] + levels
    reached = reach is not None and (windows_foot is None or reach >= windows_foot)
    if windows_top is not None and reached and levels and levels[-1] < windows_top:
        while levels[-1] + step <= min(windows_top, reach) + 1e-9:
            levels.append(levels[-1] + step)
    return levels


def bake_chart(times, probes, levels, window=None, empty="lost"):
    """The bake chart of a run: for every probe the time above each level
    (cumulative: every reading at or above the level adds one sample
    interval wherever it falls, so a dip does not restart it), in seconds,
    and the mean curve across the probes: at each level the mean of the
    times of the probes that reached it (a probe with no time above a level
    does not count there as 0 s; a level no probe reached has no mean, None),
    in whole milliseconds truncated, with each probe's deviation from it. A
    probe without readings has no curve (None) and takes no part; one whose
    readings all lie outside the window has a curve of no time at any
    level. A lost reading adds no time (the bake chart never repeats the
    last valid reading); an absent one (empty="absent") leaves the reading
    before it standing until the next."""
    interval = sample_interval(times)
    curves = {}
    for name, values in probes.items():
        if not any(v is not None for v in values):
            curves[name] = None
            continue
        curves[name] = [time_at(times, values, level, True, window, interval, empty)["total"] for level in levels]
    mean, deviations = [], {name: [] for name, c in curves.items() if c is not None}
    for i in range(len(levels)):
        counted = [round(c[i] * 1000) for c in curves.values() if c is not None and c[i] > 0]
        if not counted:
            mean.append(None)
            continue
        m = sum(counted) // len(counted)
        mean.append(m / 1000.0)
        for name in deviations:
            deviations[name].append(round(curves[name][i] * 1000) / 1000.0 - m / 1000.0)
    return dict(curves=curves, mean=mean, deviations=deviations)


def bake_curve(levels, times_above):
    """The points a probe's bake chart curve runs through, (time above in
    seconds, level in °C) for every level it spent time above, lowest level
    first."""
    return sorted(((t, level) for level, t in zip(levels, times_above) if t is not None and t > 0),
                  key=lambda p: p[1])


def _inside(point, polygon):
    """Within the polygon (even-odd rule); a point on an edge counts."""
    x, y = point
    n = len(polygon)
    inside = False
    for i in range(n):
        (x1, y1), (x2, y2) = polygon[i], polygon[(i + 1) % n]
        if _on_segment(point, (x1, y1), (x2, y2)):
            return True
        if (y1 > y) != (y2 > y):
            xc = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if xc > x:
                inside = not inside
    return inside


def _cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def _on_segment(p, a, b, eps=1e-9):
    if abs(_cross(a, b, p)) > eps * max(1.0, abs(b[0] - a[0]) + abs(b[1] - a[1])):
        return False
    return min(a[0], b[0]) - eps <= p[0] <= max(a[0], b[0]) + eps and \
        min(a[1], b[1]) - eps <= p[1] <= max(a[1], b[1]) + eps


def _segments_meet(a, b, c, d):
    d1, d2, d3, d4 = _cross(c, d, a), _cross(c, d, b), _cross(a, b, c), _cross(a, b, d)
    if ((d1 > 0) != (d2 > 0)) and ((d3 > 0) != (d4 > 0)) and d1 and d2 and d3 and d4:
        return True
    return any(_on_segment(p, s, e) for p, s, e in ((a, c, d), (b, c, d), (c, a, b), (d, a, b)))


def runs_through(curve, window):
    """Whether a bake chart curve (its points, from bake_curve) runs through
    a cure window (its vertices (seconds, °C), the polygon's edges in their
    order, the last joining the first): a point of the curve lies in the
    window or on its edge, or a stretch of the curve between two of its
    points crosses an edge. A curve without points (a probe above no level)
    runs through no window; a window of fewer than three vertices judges
    nothing (None)."""
    if len(window) < 3:
        return None
    if not curve:
        return False
    if any(_inside(p, window) for p in curve):
        return True
    edges = [(window[i], window[(i + 1) % len(window)]) for i in range(len(window))]
    return any(_segments_meet(a, b, c, d) for a, b in zip(curve, curve[1:]) for c, d in edges)


def cure_window_verdict(curve, windows):
    """A curve is cured when it runs through any of the cure windows; None
    when no window judges it."""
    verdicts = [runs_through(curve, w) for w in windows]
    judged = [v for v in verdicts if v is not None]
    return any(judged) if judged else None


def never_bending_back(times_above):
    """A curve drawn from times at levels that need not fall as the level
    rises (a mean over fewer curves at the higher levels): walking down from
    the highest level, a time shorter than the one above it is raised to it."""
    out = list(times_above)
    above = None
    for i in range(len(out) - 1, -1, -1):
        if out[i] is None or out[i] <= 0:
            continue
        if above is not None and out[i] < above:
            out[i] = above
        above = out[i]
    return out


def survey_arrivals(times, probes, set_point, lower_tolerance):
    """When each probe first reached a set point's lower limit (set point +
    lower tolerance: the first reading at or above it, over the whole run),
    None for a probe that never did; and the recovery time, from the first
    probe's arrival to the last's (None unless two probes arrived)."""
    limit = set_point + lower_tolerance
    arrivals = {name: time_at(times, values, limit)["first"] for name, values in probes.items()}
    reached = [t for t in arrivals.values() if t is not None]
    recovery = max(reached) - min(reached) if len(reached) >= 2 else None
    return dict(arrivals=arrivals, recovery=recovery)


def survey_window_start(times, probes, set_point, lower_tolerance, upper_tolerance, hold,
                        previous_end=None, rising=True):
    """Where a set point's survey window starts when the furnace stabilises
    by time: the set point is reached when the last probe comes into its
    band (from the previous set point's window end on, or from the run's
    start: the first reading above the lower limit when the furnace rises
    to it, below the upper limit when it falls); from there the furnace is
    stable at the first reading from which every probe stays within the
    band for the hold time (its readings spreading no more than the band is
    wide), and the window starts the hold time after it, on the sample grid.
    Without such a reading the window starts the hold time after the
    arrival."""
    lower, upper = set_point + lower_tolerance, set_point + upper_tolerance
    step = sample_interval(times)
    start = times[0] if previous_end is None else previous_end
    for values in probes.values():
        for t, v in zip(times, values):
            if t < start - 1e-9 or v is None:
                continue
            if (v > lower) if rising else (v < upper):
                start = max(start, t)
                break
    index = {round(t / step): i for i, t in enumerate(times)}

    def holds(values, d):
        seen = []
        k = 0
        while d + k * step <= d + hold + 1e-9:
            i = index.get(round((d + k * step) / step))
            k += 1
            if i is None or values[i] is None:
                continue
            v = values[i]
            if not lower - 5e-5 <= v <= upper + 5e-5:
                return False
            seen.append(v)
            if max(seen) - min(seen) > upper - lower + 1e-9:
                return False
        return True

    d, end = start, times[-1]
    accepted = None
    while d + hold < end:
        if all(holds(values, d) for values in probes.values()):
            accepted = d
            break
        d += step
    begin = (accepted if accepted is not None else start) + hold
    return times[0] + round((begin - times[0]) / step) * step


def survey_approach_start(times, probes, set_point, window_start, band, previous_end=None):
    """Where the approach to a set point starts: walking back from the
    window's start, where the earliest probe last came up through the
    approach band's foot (set point - band): the reading after its last one
    at or below the foot, or that reading when it is on the foot. Never
    before the previous set point's window end (from there when no probe
    crossed it), and on the sample grid, rounded up."""
    foot = set_point - band
    start, crossed = window_start, False
    for values in probes.values():
        at = [i for i, t in enumerate(times) if t <= window_start + 1e-9]
        for i in reversed(at):
            if previous_end is not None and times[i] < previous_end - 1e-9:
                break
            v = values[i]
            if v is None or v > foot:
                continue
            t = times[i] if v == foot or i + 1 >= len(times) else times[i + 1]
            if t < start:
                start = t
            crossed = True
            break
    if previous_end is not None:
        if not crossed:
            start = previous_end
        start = max(start, previous_end)
    step = sample_interval(times)
    return times[0] + math.ceil((start - times[0]) / step - 1e-9) * step


def survey_overshoot(times, probes, approach_start, window_start, upper_limit):
    """The first probe (in order) with a reading strictly above the set
    point's upper limit from the approach's start up to, not including,
    the window's start; None when none overshot."""
    for name, values in probes.items():
        for t, v in zip(times, values):
            if approach_start - 1e-9 <= t < window_start - 1e-9 and v is not None and v > upper_limit:
                return name
    return None


# Humidity. A humidity probe reads relative humidity in percent at the air
# temperature its own temperature probe (the probe before it) reads; the
# user shows it in one of five units. Temperatures in degrees Celsius,
# vapour pressures in hPa. An undefined quantity (the dew point of a dry
# atmosphere) is None.

HUMIDITY_UNITS = ("relative", "absolute", "volume_percent", "ppmv", "dew_point")


def saturation_vapour_pressure(t):
    """Sonntag (1990): over water above 0 °C, over ice at and below it."""
    tk = t + 273.15
    if t > 0:
        ln = (2.433502 * math.log(tk) + 21.2409642 - 6096.9385 / tk - 2.711193 * tk / 100.0
              + 1.673952 * tk * tk / 100000.0)
    else:
        ln = (29.32707 - 6024.5282 / tk + 1.0613868 * tk / 100.0 - 1.3198825 * tk * tk / 100000.0
              - 0.49382577 * math.log(tk))
    return math.exp(ln) / 100.0


def dew_point_from_vapour_pressure(e, over_water=True):
    """The Magnus form inverted with Sonntag's constants; None for e <= 0."""
    if e <= 0:
        return None
    a = math.log(e / 6.112)
    return a * 243.12 / (17.62 - a) if over_water else a * 272.62 / (22.46 - a)


def vapour_pressure(t, rh):
    return saturation_vapour_pressure(t) * rh / 100.0


def dew_point(t, rh):
    """Dew point (over water above 0 °C, frost point at and below); None when
    the air is dry (below 1e-7 %RH)."""
    if rh < 1e-7:
        return None
    return dew_point_from_vapour_pressure(vapour_pressure(t, rh), t > 0)


def absolute_humidity(t, rh):
    """g/m³: e / (Rv T), Rv = 461.51 J/(kg K)."""
    return vapour_pressure(t, rh) * 100.0 / ((t + 273.15) * 461.51) * 1000.0


def volume_percent(t, rh):
    """Water vapour by volume at the standard pressure 1013.25 hPa: the mixing
    ratio w = 0.62197 e / (p - e) as w / (w + 0.62197) in percent."""
    e = vapour_pressure(t, rh)
    w = e * 0.62197 / (1013.25 - e)
    return w * 100.0 / (w + 0.62197)


def ppmv(t, rh):
    return volume_percent(t, rh) * 10000.0


def correct_relative_humidity(t, reference, rh):
    """A humidity between 30 and 100 %RH rises 0.15 points a degree the
    reference probe is warmer than the humidity probe's air."""
    return (reference - t) * 0.15 + rh if 30.0 <= rh <= 100.0 else rh


def convert_humidity(t, rh, unit, celsius=True, reference=None):
    """A relative humidity read at t in the unit (0 to 4, or its name in
    HUMIDITY_UNITS); with a reference probe the humidity is first corrected
    and taken at the reference's temperature. A dew point is in °F unless
    celsius."""
    if isinstance(unit, str):
        unit = HUMIDITY_UNITS.index(unit)
    if reference is not None:
        rh = correct_relative_humidity(t, reference, rh)
        t = reference
    if unit == 1:
        return absolute_humidity(t, rh)
    if unit == 2:
        return volume_percent(t, rh)
    if unit == 3:
        return ppmv(t, rh)
    if unit == 4:
        d = dew_point(t, rh)
        return d if celsius or d is None else to_f(d)
    return rh


def humidity_series(temperatures, humidities, unit, references=None):
    """A humidity probe's readings in the unit, sample by sample, each at the
    air temperature read at the same time (a dew point in °C); a reading
    without its temperature (or a lost one) is None."""
    out = []
    for k, (t, rh) in enumerate(zip(temperatures, humidities)):
        r = references[k] if references is not None and k < len(references) else None
        out.append(None if t is None or rh is None else convert_humidity(t, rh, unit, True, r))
    return out
