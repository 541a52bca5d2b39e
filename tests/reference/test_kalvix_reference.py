"""The reference against figures worked out by hand."""

import math
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kalvix_reference as ref  # noqa: E402


class MaximumMinimum(unittest.TestCase):
    def test_extremes_keep_the_earliest_time_and_the_sample_deviation(self):
        times = [0, 1, 2, 3, 4, 5, 6, 7]
        values = [2, 4, 4, 4, 5, 5, 7, 9]
        r = ref.max_min(times, values)
        self.assertEqual((r["maximum"], r["time_of_maximum"]), (9, 7))
        self.assertEqual((r["minimum"], r["time_of_minimum"]), (2, 0))
        self.assertAlmostEqual(r["mean"], 5.0)
        self.assertAlmostEqual(r["standard_deviation"], math.sqrt(32 / 7))
        self.assertEqual(r["delta_t"], 7)
        tied = ref.max_min([0, 10, 20], [50, 80, 80])
        self.assertEqual(tied["time_of_maximum"], 10)

    def test_a_window_takes_its_ends_and_a_lost_reading_is_left_out(self):
        times = [0, 10, 20, 30, 40]
        values = [100, None, 300, 200, 400]
        r = ref.max_min(times, values, window=(10, 30))
        self.assertEqual((r["maximum"], r["minimum"]), (300, 200))
        # A zoom's ends go to the nearest readings: 14 s to 10 s, 26 s to 30 s.
        self.assertEqual(ref.max_min(times, values, window=(14, 26))["maximum"], 300)
        self.assertEqual(ref.max_min(times, values, window=(16, 34))["minimum"], 200)
        self.assertIsNone(ref.max_min(times, values, window=(9, 11))["maximum"])
        self.assertIsNone(ref.max_min([0], [5])["standard_deviation"])


class TimeAt(unittest.TestCase):
    def test_each_sample_that_meets_the_level_adds_one_interval(self):
        times = list(range(0, 60, 10))
        values = [100, 150, 180, 180, 170, 190]
        above = ref.time_at(times, values, 180, above=True)
        self.assertEqual(above, dict(total=30, first=20, last=50))
        below = ref.time_at(times, values, 180, above=False)
        self.assertEqual(below, dict(total=30, first=0, last=40))
        self.assertEqual(ref.time_at(times, values, 500)["first"], None)

    def test_an_empty_field_by_what_it_is(self):
        # Readings every 10 s, the one at 20 s empty, a level of 150.
        times = [0, 10, 20, 30, 40]
        values = [100, 190, None, 190, 120]
        cases = [
            # A lost reading adds no time.
            (dict(), dict(total=20, first=10, last=30)),
            # Repeating the last valid reading, it counts with the 190 before
            # it: 10 s more and its time is the last time (30 s is later).
            (dict(repeat_last=True), dict(total=30, first=10, last=30)),
            # No sample there: the reading at 10 s stands until 30 s.
            (dict(empty="absent"), dict(total=30, first=10, last=30)),
            (dict(empty="absent", repeat_last=True), dict(total=30, first=10, last=30)),
        ]
        for options, expected in cases:
            with self.subTest(**options):
                self.assertEqual(ref.time_at(times, values, 150, **options), expected)
        # A lost reading last in the window: its time becomes the last time;
        # one after a reading below the level, or before any reading, adds
        # nothing.
        self.assertEqual(ref.time_at(times, [None, 190, None, 120, None], 150, repeat_last=True),
                         dict(total=20, first=10, last=20))
        self.assertEqual(ref.time_at(times, [None, 120, None, 190, 190], 150, repeat_last=True),
                         dict(total=20, first=30, last=40))
        # A recording whose interval changes from 10 s to 5 s at 20 s: every
        # reading adds its own interval (10, 5 and 5 s), a repeated lost one
        # too (10 and 5 s more).
        times2, values2 = [0, 10, 20, 25, 30], [200, None, 200, None, 200]
        self.assertEqual(ref.time_at(times2, values2, 150)["total"], 20)
        self.assertEqual(ref.time_at(times2, values2, 150, repeat_last=True)["total"], 35)
        # The last reading keeps the interval before it: 30 s and 30 s.
        self.assertEqual(ref.time_at(times, [100, 190, None, None, 190], 150, empty="absent")["total"], 60)


    def test_the_run_whose_interval_changes(self):
        # runs/two_intervals.csv: readings every 10 s to 590 s, every 5 s to
        # 1195 s (#1 holding 125 °C, #3 126 °C with its reading at 900 s
        # missing), every 20 s to 1480 s (up to 155 °C and down), every 10 s
        # after. Each reading adds the time to the next.
        times, probes = ref.read_readings(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                       "runs", "two_intervals.csv"))
        probes = {name.split(" ")[0]: values for name, values in probes.items()}
        above = lambda p, level: ref.time_at(times, probes[p], level, empty="absent")["total"]
        # 1300 to 1400 s: six readings of 20 s.
        self.assertEqual([above(p, 150) for p in ("#1", "#2", "#3")], [120, 120, 120])
        # #1: the hold (120 readings of 5 s), 125 °C at 1200 s and ten
        # readings up to 1400 s, and two on the way down (20 s each).
        self.assertEqual(above("#1", 125), 600 + 20 + 200 + 40)
        # #3: the hold, its reading at 895 s standing 10 s, from 127 °C at
        # 1220 s to 1400 s and two on the way down.
        self.assertEqual(above("#3", 125), 600 + 200 + 40)

class PeakDifference(unittest.TestCase):
    def test_the_greatest_spread_at_one_time_with_its_probes(self):
        times = [0, 1, 2]
        probes = {"#1": [100, 150, 120], "#2": [104, 110, 121], "#3": [100, 150, 119]}
        d, t, lo, lo_probe, hi, hi_probe = ref.peak_difference(times, probes)
        self.assertEqual((d, t, lo, lo_probe, hi, hi_probe), (40, 1, 110, "#2", 150, "#1"))
        # Equal spreads: the earliest; equal readings: the first probe.
        flat = ref.peak_difference([0, 1], {"#1": [100, 100], "#2": [104, 104], "#3": [100, 100]})
        self.assertEqual(flat, (4, 0, 100, "#1", 104, "#2"))
        self.assertIsNone(ref.peak_difference([0, 1], {"#1": [1, 2], "#2": [None, None]}))

    def test_across_runs_over_the_time_they_share(self):
        base = ([0, 1, 2, 3], {"#1": [10, 20, 30, 40]})
        cooler = ([0, 1, 2], {"#1": [5, 15, 20]})
        d, t, lo, lo_run, hi, hi_run = ref.peak_difference_across_runs([base, cooler], "#1")
        self.assertEqual((d, t, lo, lo_run, hi, hi_run), (10, 2, 20, 2, 30, 1))


class Slopes(unittest.TestCase):
    def test_the_steepest_rise_and_fall_over_a_window_centred_on_each_reading(self):
        times = list(range(0, 10))
        values = [0, 0, 1, 3, 6, 6, 6, 4, 1, 1]
        # A window of 2 s holds three readings, c - 1 .. c + 1.
        r = ref.slopes(times, values, 2.0)
        self.assertEqual((r["rise"], r["rise_time"]), (2.5, 3))
        self.assertEqual((r["fall"], r["fall_time"]), (-2.5, 7))
        self.assertAlmostEqual(r["mean"], ref.regression_slope(times, values))
        self.assertAlmostEqual(ref.regression_slope([0, 1, 2], [1, 3, 5]), 2.0)
        self.assertIsNone(ref.regression_slope([0], [1]))

    def test_over_several_intervals_a_window_holds_the_readings_within_half_of_it(self):
        # Every 10 s, then every 5 s from 20 s on; a window of 10 s: centred
        # on 0 s or 10 s it holds one reading (no slope), on 20 s the
        # readings at 20 and 25 s, on 35 s (the end) those at 30 and 35 s.
        times = [0, 10, 20, 25, 30, 35]
        values = [0, 10, 20, 30, 40, 45]
        r = ref.slopes(times, values, 10.0)
        self.assertEqual((r["rise"], r["rise_time"]), (2.0, 20))
        self.assertEqual(r["rise_times"], [20, 25])
        self.assertIsNone(r["fall"])

    def test_in_a_zoom_a_window_stays_inside_only_when_told(self):
        # Level until 6 s, then rising 2 a second; a zoom of 0 to 6 s and
        # windows of 2 s (three readings). Centred on 6 s a window takes the
        # reading at 7 s: a rise of 1 a second at the zoom's end. Kept inside
        # the zoom (a reflow installation's slopes) the last window is
        # centred on 5 s and the zoom holds no rise.
        times = list(range(0, 10))
        values = [20, 20, 20, 20, 20, 20, 20, 22, 24, 26]
        r = ref.slopes(times, values, 2.0, zoom=(0, 6))
        self.assertEqual((r["rise"], r["rise_time"]), (1.0, 6))
        self.assertIsNone(ref.slopes(times, values, 2.0, zoom=(0, 6), inside=True)["rise"])
        # Over several intervals the same: the window about 6 s reaches 7 s.
        uneven = [0, 2, 4, 5, 6, 7, 8]
        rising = [20, 20, 20, 20, 20, 22, 24]
        self.assertEqual(ref.slopes(uneven, rising, 2.0, zoom=(0, 6))["rise_time"], 6)
        self.assertIsNone(ref.slopes(uneven, rising, 2.0, zoom=(0, 6), inside=True)["rise"])
        # The whole run: no window ever reaches past the last reading.
        self.assertEqual(ref.slopes(times, values, 2.0)["rise"], ref.slopes(times, values, 2.0, inside=True)["rise"])


class TemperatureDifference(unittest.TestCase):
    def test_a_less_b_reading_by_reading_and_the_largest_with_its_sign(self):
        times = [0, 10, 20, 30, 40]
        a = [20, 50, 80, None, 100]
        b = [20, 40, 95, 90, 115]
        trace, largest, when = ref.temperature_difference(times, a, b)
        self.assertEqual(trace, [(0, 0), (10, 10), (20, -15), (30, None), (40, -15)])
        # -15 at 20 s and at 40 s: the earlier; a larger size below nought wins.
        self.assertEqual((largest, when), (-15, 20))
        # Outside a zoom no difference is worked out.
        trace, largest, when = ref.temperature_difference(times, a, b, window=(5, 12))
        self.assertEqual([d for _, d in trace], [None, 10, None, None, None])
        self.assertEqual((largest, when), (10, 10))
        self.assertEqual(ref.temperature_difference([0], [5], [5])[1:], (0.0, None))


class RiseFall(unittest.TestCase):
    # A range of 100 to 150 over readings 10 s apart.
    times = [0, 10, 20, 30, 40, 50, 60, 70]

    def test_through_the_range_and_back(self):
        # Within at 20 s (120), above at 40 s (160); within again at 60 s
        # (130), below at 70 s (90).
        r = ref.rise_fall(self.times, [50, 90, 120, 140, 160, 170, 130, 90], 100, 150)
        self.assertEqual((r["rise"], r["fall"], r["rise_plus_fall"]), (20, 10, 30))
        self.assertAlmostEqual(r["rise_rate"], (160 - 120) / 20)
        self.assertAlmostEqual(r["fall_rate"], -(130 - 90) / 10)
        self.assertFalse(r["rise_partial"] or r["fall_partial"])

    def test_a_peak_inside_the_range_gives_a_partial_rise_and_fall(self):
        # Never above 150: the rise ends and the fall starts at the peak (140
        # at 40 s, the first of the two).
        r = ref.rise_fall(self.times, [50, 90, 120, 130, 140, 140, 110, 90], 100, 150)
        self.assertEqual((r["rise"], r["rise_partial"]), (20, True))
        self.assertAlmostEqual(r["rise_rate"], (140 - 120) / 20)
        self.assertEqual((r["fall"], r["fall_partial"]), (30, True))
        self.assertAlmostEqual(r["fall_rate"], -(140 - 90) / 30)

    def test_the_edges_of_the_range(self):
        cases = [
            # (readings, rise, fall): a reading on the high edge from within
            # is above, from above it is within again.
            ([90, 120, 150, 150, 120, 90, 90, 90], 10, 20),
            # The first reading on the low edge, then above: a rise from it.
            ([100, 120, 160, 160, 160, 160, 160, 160], 20, None),
            # Starting above the range: no rise, a full fall.
            ([170, 160, 140, 90, 90, 90, 90, 90], None, 10),
            # Flat within the range: nothing changes, nothing is found.
            ([120] * 8, None, None),
        ]
        for values, rise, fall in cases:
            r = ref.rise_fall(self.times, values, 100, 150)
            self.assertEqual((r["rise"], r["fall"]), (rise, fall), values)

    def test_a_zoom_holds_its_readings_only(self):
        values = [50, 90, 120, 140, 160, 170, 130, 90]
        r = ref.rise_fall(self.times, values, 100, 150, window=(30, 70))
        # From 30 s the first reading is already within: no reading of the
        # zoom came in from below, so there is no rise; the fall is whole.
        self.assertIsNone(r["rise"])
        self.assertEqual(r["fall"], 10)


class Reflow(unittest.TestCase):
    times = [0, 10, 20, 30, 40, 50, 60]

    def test_the_rise_from_a_level_to_the_peak(self):
        # Over 50 at 20 s (80), the peak 200 at 50 s: 30 s, at 4 a second.
        values = [20, 40, 80, 120, 160, 200, 150]
        self.assertEqual(ref.rise_to_peak(self.times, values, 50), 30)
        self.assertAlmostEqual(ref.rise_fall(self.times, values, 50, math.inf)["rise_rate"], 120 / 30)
        # A zoom that starts above the level: the climb from the zoom's first
        # reading (the dip it started from) up to the peak.
        self.assertEqual(ref.rise_to_peak(self.times, values, 50, window=(30, 60)), 20)
        # A dip before the last climb: the climb starts at its lowest reading
        # (the valley of 90 at 30 s after 130), within the range.
        dipping = [60, 130, 100, 90, 150, 200, 150]
        self.assertEqual(ref.rise_to_peak(self.times, dipping, 50, window=(10, 60)), 20)
        self.assertIsNone(ref.rise_fall(self.times, dipping, 50, math.inf, window=(10, 60))["rise"])

    def test_a_rise_from_the_dip_is_no_whole_passage(self):
        # A range of 100 to 150. Whole: in at 30 s (120), out at 50 s (200).
        # A zoom from 40 s starts inside the range (140): the rise runs from
        # that first reading (the dip the climb started at) to 50 s, and is
        # not a passage through the range whole; from 10 s, over the range's
        # foot, it is whole again. Without the reflow rules no rise at all.
        values = [20, 60, 90, 120, 140, 200, 150]
        cases = [
            (None, 20, False),
            ((40, 60), 10, True),
            ((10, 60), 20, False),
        ]
        for window, rise, from_dip in cases:
            r = ref.rise_fall(self.times, values, 100, 150, window, peaks_and_valleys=True)
            self.assertEqual((r["rise"], r["rise_from_dip"], r["rise_partial"]), (rise, from_dip, False), window)
        self.assertIsNone(ref.rise_fall(self.times, values, 100, 150, (40, 60))["rise"])

    def test_slopes_to_the_peak(self):
        values = [20, 40, 80, 120, 160, 200, 150]
        to_peak, from_level = ref.slopes_to_peak(self.times, values, 120)
        self.assertAlmostEqual(to_peak, ref.regression_slope(self.times[:6], values[:6]))
        self.assertAlmostEqual(from_level, 4.0)  # 120, 160, 200 over 20 s
        # The level is looked for over the whole probe, not the zoom.
        self.assertAlmostEqual(ref.slopes_to_peak(self.times, values, 120, window=(0, 20))[1], 4.0)
        self.assertIsNone(ref.slopes_to_peak(self.times, values, 250)[1])

    def test_the_steepest_rise_after_a_level(self):
        times = list(range(0, 10))
        values = [0, 5, 10, 11, 12, 15, 18, 18, 18, 18]
        # Windows of 2 s (three readings): 5 at 1 s, 3 at 5 s (after 12 is
        # reached at 4 s).
        r = ref.slopes(times, values, 2.0, level=12)
        self.assertEqual(r["rise"], 5)
        self.assertEqual(r["rise_after_level"], 3)


class AreaUnderCurve(unittest.TestCase):
    def test_trapezoids_above_the_base(self):
        self.assertEqual(ref.area_under_curve([0, 1], [10, 20], base=0), 15)
        # At the run's minimum a flat trace has no area.
        self.assertEqual(ref.area_under_curve([0, 1, 2], [5, 5, 5], base=5), 0)
        # A fixed base: the reading below it is left out and the next one
        # pairs with the last over one interval.
        self.assertEqual(ref.area_under_curve([0, 1, 2], [30, 10, 30], base=20, fixed_base=True), 10)
        # A lost reading is passed over: the next reading pairs with the
        # last one over one interval, 10 + 10.
        self.assertEqual(ref.area_under_curve([0, 1, 2, 3], [10, 10, None, 10], base=0), 20)
        # No sample there: the readings either side pair over the 2 s
        # between them, 10 + 2 x 10 = 30.
        self.assertEqual(ref.area_under_curve([0, 1, 2, 3], [10, 10, None, 10], base=0, empty="absent"), 30)
        # A fixed base of 15 leaves out the 10 at 1 s: the 30 at 0 s pairs
        # with the 25 at 3 s over the time from the reading just before it
        # (1 s), 2 s x (15 + 10) / 2.
        self.assertEqual(ref.area_under_curve([0, 1, 2, 3], [30, 10, None, 25], base=15, fixed_base=True,
                                              empty="absent"), 25)

    def test_each_run_is_measured_above_its_own_lowest_reading(self):
        warm = {"#1": [30, 40, 50], "#2": [27, 35, 45]}
        cool = {"#1": [25, 35, 45], "#2": [22, 30, 40]}
        self.assertEqual(ref.run_minimum(warm), 27)
        self.assertEqual(ref.run_minimum(cool), 22)
        self.assertEqual(ref.area_under_curve([0, 1, 2], warm["#1"], ref.run_minimum(warm)),
                         ref.area_under_curve([0, 1, 2], cool["#1"], ref.run_minimum(cool)))


class F0(unittest.TestCase):
    def test_a_hold_at_the_reference_gives_the_time_between_its_first_and_last_sample(self):
        times = list(range(0, 601, 60))
        r = ref.f0(times, [121.1] * len(times), d_minutes=0.21)
        self.assertAlmostEqual(r["f_minutes"], 10.0)
        self.assertAlmostEqual(r["decimal_reductions"], 10.0 / 0.21)

    def test_a_rate_past_its_range_leaves_the_figure_empty(self):
        # 245 °C against 121.1 °C with z 10: a rate above 1e12, and F over a
        # million minutes within the hour.
        r = ref.f0(list(range(0, 3600, 60)), [245.0] * 60, d_minutes=0.21)
        self.assertEqual(r, dict(f_minutes=None, decimal_reductions=None))

    def test_two_intervals_each_reading_weighed_by_its_own_and_the_trapezoid_goes_on(self):
        # Readings every 10 s, then every 5 s from 20 s on, at the reference:
        # F 10 x 0.5 + 10 + 5 + 5 + 5 x 0.5 = 27.5 s (each reading its own
        # interval, the time to the next); the trapezoid spans the 30 s.
        r = ref.f0([0, 10, 20, 25, 30], [121.1] * 5, d_minutes=0.5)
        self.assertAlmostEqual(r["f_minutes"] * 60, 27.5)
        self.assertAlmostEqual(r["decimal_reductions"], 1.0)

    def test_a_lost_reading_is_rated_at_the_last_an_absent_one_is_no_reading(self):
        values = [121.1, None, 121.1, 121.1]
        lost = ref.f0([0, 10, 20, 30], values, d_minutes=0.5)
        self.assertAlmostEqual(lost["f_minutes"] * 60, 30.0)
        self.assertAlmostEqual(lost["decimal_reductions"], 1.0)
        # The reading at 0 s stands for 20 s: 20 x 0.5 + 10 + 10 x 0.5.
        absent = ref.f0([0, 10, 20, 30], values, d_minutes=0.5, empty="absent")
        self.assertAlmostEqual(absent["f_minutes"] * 60, 25.0)
        self.assertAlmostEqual(absent["decimal_reductions"], 1.0)

    def test_ten_degrees_above_is_ten_times_the_rate(self):
        times = [0, 60, 120]
        r = ref.f0(times, [131.1] * 3)
        self.assertAlmostEqual(r["f_minutes"], 20.0)


class CookValue(unittest.TestCase):
    def test_a_hold_at_100_degrees_is_its_own_time_and_33_degrees_above_ten_times_it(self):
        times = list(range(0, 601, 60))
        self.assertAlmostEqual(ref.cook_value(times, [100.0] * len(times)), 10.0)
        self.assertAlmostEqual(ref.cook_value(times, [133.0] * len(times)), 100.0)
        # 16.5 °C below: a rate of 10 ** -0.5.
        self.assertAlmostEqual(ref.cook_value(times, [83.5] * len(times)), 10.0 / math.sqrt(10.0))

    def test_its_ratio_to_f0(self):
        # A hold at 121.1 °C: F0 10 min, the cook value 10 x 10 ** (21.1 / 33)
        # = 43.59 min, so C0 / F0 = 4.359.
        times = list(range(0, 601, 60))
        values = [121.1] * len(times)
        c0 = ref.cook_value(times, values)
        self.assertAlmostEqual(c0, 43.5907, places=4)
        self.assertAlmostEqual(ref.cook_ratio(c0, ref.f0(times, values)["f_minutes"]), 4.35907, places=5)
        # A hold at 100 °C: F0 600,000 ms x 10 ** -2.11 = 4,657.5 ms, cut to
        # 4,657 ms, against the cook value's 600,000 ms: 128.8383 (128.8250
        # without the cut).
        low = [100.0] * len(times)
        self.assertAlmostEqual(ref.cook_ratio(ref.cook_value(times, low), ref.f0(times, low)["f_minutes"]),
                               600000 / 4657, places=6)
        self.assertAlmostEqual(600000 / 4657, 128.8383, places=4)

    def test_the_ratio_of_whole_milliseconds_and_none_without_a_figure(self):
        # 1 ms against 3 ms: the fractions of a millisecond are cut.
        self.assertAlmostEqual(ref.cook_ratio(1.9 / 60000, 3.99 / 60000), 1 / 3)
        # An F0 under a millisecond is 0 ms: the ratio is 0.
        self.assertEqual(ref.cook_ratio(10.0, 0.5 / 60000), 0.0)
        self.assertEqual(ref.cook_ratio(10.0, 0.0), 0.0)
        self.assertIsNone(ref.cook_ratio(None, 1.0))
        self.assertIsNone(ref.cook_ratio(1.0, None))

    def test_a_window_and_a_lost_reading_as_f0(self):
        # Readings every 60 s from 0 to 600 s at 100 °C, one lost at 300 s
        # (rated at the last before it); the window 120 to 480 s: 6 min.
        times = list(range(0, 601, 60))
        values = [100.0] * len(times)
        values[5] = None
        self.assertAlmostEqual(ref.cook_value(times, values, window=(120, 480)), 6.0)


    def test_a_minimum_or_maximum_judges_the_figure_shown(self):
        # A hold at 100 °C for 600 s: 10 min; readings 60 s apart at 100 °C
        # then one at 98 °C a minute on: 10 + 0.5 + 0.5 x 10 ** (-2 / 33)
        # = 10.9349 min, shown 10.93.
        times = list(range(0, 601, 60))
        c0 = ref.cook_value(times, [100.0] * len(times))
        longer = ref.cook_value(times + [660], [100.0] * len(times) + [98.0])
        self.assertAlmostEqual(longer, 10.5 + 0.5 * 10 ** (-2 / 33), places=6)
        for cook, minimum, maximum, fails in [(c0, 10.0, None, False), (c0, 10.01, None, True),
                                              (c0, None, 10.0, False), (c0, None, 9.99, True),
                                              (longer, 10.93, None, False), (longer, 10.94, None, True),
                                              (longer, None, 10.93, False), (longer, None, 10.92, True),
                                              # 9.996 is shown 10.00, 10.004 also.
                                              (9.996, 10.0, None, False), (10.004, None, 10.0, False),
                                              (None, 1.0, 2.0, False)]:
            with self.subTest(cook=cook, minimum=minimum, maximum=maximum):
                self.assertEqual(ref.cook_value_fails(cook, minimum, maximum), fails)


class Limits(unittest.TestCase):
    def test_only_a_value_beyond_the_limit_breaks_it(self):
        self.assertFalse(ref.broken(200.0, 200.0))
        self.assertTrue(ref.broken(200.1, 200.0))
        self.assertTrue(ref.broken(10.0, 20.0, above=False))
        self.assertFalse(ref.broken(None, 20.0))


class Capability(unittest.TestCase):
    def test_cp_and_cpk_by_hand(self):
        # Two subgroups of two: ranges 2 and 2, sigma within = 2 / 1.128.
        r = ref.capability([[9, 11], [9, 11]], upper=16, lower=4)
        sigma = 2 / 1.128
        self.assertAlmostEqual(r["cp"], 12 / (6 * sigma))
        self.assertAlmostEqual(r["cpk"], 6 / sigma / 3)
        overall = math.sqrt(4 / 3)
        self.assertAlmostEqual(r["pp"], 12 / (6 * overall))


class Trend(unittest.TestCase):
    def test_a_probes_series_over_the_runs(self):
        # 10, 12, 11, 13 within 0 to 20: mean 11.5, deviation sqrt(5/3);
        # moving ranges 2, 1, 2, so sigma within 5/3 / 1.128.
        r = ref.trend_statistics([10, 12, 11, 13], upper=20, lower=0)
        self.assertEqual((r["maximum"], r["minimum"], r["mean"]), (13, 10, 11.5))
        self.assertAlmostEqual(r["standard_deviation"], 1.29099, places=5)
        self.assertAlmostEqual(r["cp"], 2.2560, places=4)
        self.assertAlmostEqual(r["cpk"], 1.9176, places=4)
        self.assertAlmostEqual(r["pp"], 2.5820, places=4)
        self.assertAlmostEqual(r["ppk"], 2.1947, places=4)
        # A run without a value is skipped: the moving range spans it.
        gap = ref.trend_statistics([10, None, 12, 11, 13], upper=20, lower=0)
        self.assertAlmostEqual(gap["cp"], r["cp"])

    def test_no_index_without_limits_or_spread(self):
        cases = [
            ([10, 12, 11, 13], 20, 20),   # no limits typed
            ([10, 12, 11, 13], 0, -5),    # an upper limit of 0
            ([7, 7, 7], 20, 0),           # every run the same
        ]
        for series, upper, lower in cases:
            r = ref.trend_statistics(series, upper, lower)
            self.assertEqual((r["cp"], r["cpk"], r["pp"], r["ppk"]), (None,) * 4, (series, upper, lower))
        single = ref.trend_statistics([42], 50, 30)
        self.assertEqual((single["mean"], single["standard_deviation"], single["cp"]), (42, None, None))

    def test_a_failed_thermocouple_is_left_out_from_its_first_failed_reading(self):
        self.assertEqual(ref.before_failure([20, 150, 6327.9, 180, 9999]), [20, 150, None, None, None])
        self.assertEqual(ref.before_failure([20, None, 30]), [20, None, 30])

    def test_the_specification_state(self):
        cases = [
            ([200, 210, 220], None, 2),        # every value within, ends included
            ([200, 196.9, 220], None, 0),      # one below the lower limit
            ([None, 205, 237.1], None, 0),     # one above the upper limit
            ([201, 205, 236], (202, 230), 1),  # within, beyond the warning limits
            ([250, 205], (202, 230), 0),       # out of limits beats a warning
            ([None, None], None, 2),
        ]
        for series, warning, state in cases:
            got = ref.specification_state(series, 200, 237, *(warning or (None, None)))
            self.assertEqual(got, state, (series, warning))

    def test_the_forecast_at_twice_the_last_offset(self):
        # Runs a day apart: offsets 0, 24, 48, 72, 96 hours, horizon 192.
        offsets = ref.run_offsets([0, 24, 48, 72, 96.0001])
        self.assertEqual(offsets, [0, 24, 48, 72, 96])
        self.assertEqual(ref.forecast_horizon(offsets), 192)
        self.assertEqual(ref.forecast_horizon([0, 2000]), 3440)
        # 216, 218.4, 145.8, 219.7, 222.1: mean 204.4 at 48 h, slope 1.35 a
        # day, so 212.5 at 192 h, within 197 to 237 although 145.8 is not.
        series = [216, 218.4, 145.8, 219.7, 222.1]
        self.assertEqual(ref.forecast_state(offsets, series, 237, 197, 217), 2)
        self.assertEqual(ref.forecast_state(offsets, series, 237, 213, 217), 0)
        # Within the limits 0 to 10 but beyond the warning limits 2 to 8.
        cases = [(9, 1), (11, 0), (5, 2)]
        for y, state in cases:
            self.assertEqual(ref.forecast_state([0, 1], [y, y], 10, 0, 5, 8, 2), state, y)
        self.assertEqual(ref.forecast_state([0, 1], [9, 9], 10, 0, 9, 8, 2), 2)
        self.assertIsNone(ref.forecast_state([0, 0], [1, 2], 10, 0, 5))

    def test_the_proposed_limits(self):
        # Maxima 200, 210, 220: target 210, the spread fixed at 10.
        self.assertEqual(ref.proposed_limits([200, 210, 220], fixed_spread=10), (230, 220, 210, 200, 190))
        # 217.17 rounds to 217.
        self.assertEqual(ref.proposed_limits([178.4, 216, 257.1], fixed_spread=10)[2], 217)
        # Times of 60 and 62 s: 10 % of the mean; a mean of 5 s takes the
        # minimum spread of 1 s, and no time limit goes below 0.
        self.assertEqual(ref.proposed_limits([60000, 62000]), (73200, 67100, 61000, 54900, 48800))
        self.assertEqual(ref.proposed_limits([5000], minimum_spread=1000)[1], 6000)
        self.assertEqual(ref.proposed_limits([1000], minimum_spread=1000, never_negative=True)[4], 0)
        # A peak difference of 4.4 is rounded to 4 before the spread.
        self.assertEqual(ref.proposed_limits([4.4])[2], 4)
        self.assertIsNone(ref.proposed_limits([None, None]))


class FurnaceSurvey(unittest.TestCase):
    def test_a_probes_window_of_a_set_point(self):
        times = [0, 10, 20, 30, 40, 50]
        values = [380, 398, 401, 403, 399, 420]
        # 12 s to 45 s holds the readings at 20, 30 and 40 s.
        w = ref.survey_window(times, values, 12, 45, 400, -6, 6)
        self.assertEqual((w["minimum"], w["maximum"], w["spread"]), (399, 403, 4))
        self.assertAlmostEqual(w["mean"], 401)
        self.assertEqual((w["maximum_deviation"], w["minimum_deviation"]), (3, -1))
        # Deviation 2; the mean 401 is 5 from the upper limit 406.
        self.assertAlmostEqual(w["ppk"], 5 / 6)
        self.assertIsNone(ref.survey_window(times, values, 12, 25, 400, -6, 6))
        flat = ref.survey_window(times, [400] * 6, 0, 50, 400, -6, 6)
        self.assertEqual((flat["spread"], flat["ppk"]), (0, None))
        # A failed thermocouple: the window keeps the readings before it.
        failed = ref.survey_window(times, [400, 401, 6327.9, 402, 400, 400], 0, 50, 400, -6, 6)
        self.assertEqual(failed["maximum"], 401)

    def test_a_window_passes_within_the_tolerance_band(self):
        cases = [
            ([394, 406], True),          # on both ends of 400 +- 6
            ([393.9, 400], False),       # the minimum below the band
            ([400, 406.00005], True),    # beyond by less than 1e-4
            ([400, 406.001], False),     # the maximum above it
        ]
        for values, passes in cases:
            w = ref.survey_window([0, 10], values, 0, 10, 400, -6, 6)
            self.assertEqual(ref.survey_window_passes(w, 400, -6, 6), passes, values)
        self.assertIsNone(ref.survey_window_passes(None, 400, -6, 6))

    def test_every_probe_of_a_set_point(self):
        a = ref.survey_window([0, 10], [398, 402], 0, 10, 400, -6, 6)
        b = ref.survey_window([0, 10, 20, 30], [404, 404, 404, 404], 0, 30, 400, -6, 6)
        r = ref.survey_set_point([a, None, b], 400, -6, 6)
        self.assertEqual(r["uniformity"], 6)
        # Mean of the means (400 + 404) / 2 = 402, 4 from 406; the readings
        # 398, 402, 404 x 4: mean 402.333, sample deviation 2.338.
        pooled = [398, 402, 404, 404, 404, 404]
        m = sum(pooled) / 6
        sd = math.sqrt(sum((x - m) ** 2 for x in pooled) / 5)
        self.assertAlmostEqual(r["ppk"], 4 / (3 * sd))
        self.assertIsNone(ref.survey_set_point([None], 400, -6, 6))

    def test_arrival_and_recovery_time(self):
        times = list(range(0, 60, 10))
        probes = {"#1": [20, 395, 400, 400, 400, 400],
                  "#2": [20, 300, 393.9, 394, 400, 400],
                  "#3": [20, 100, 200, 300, 350, 380]}
        r = ref.survey_arrivals(times, probes, 400, -6)
        self.assertEqual(r["arrivals"], {"#1": 10, "#2": 30, "#3": None})
        self.assertEqual(r["recovery"], 20)
        self.assertIsNone(ref.survey_arrivals(times, {"#1": probes["#1"]}, 400, -6)["recovery"])

    def test_the_window_starts_the_hold_after_the_furnace_stabilised(self):
        # 10 s readings; the band is 394 to 406 °C, a hold of 30 s.
        times = list(range(0, 200, 10))
        steady = [20, 200, 395, 399, 400, 400, 400, 400, 400, 400] + [400] * 10
        late = [20, 100, 300, 390, 395, 396, 397, 410, 400, 400] + [400] * 10
        # #2 arrives at 40 s, but leaves the band at 70 s: stable from 80 s.
        start = ref.survey_window_start(times, {"#1": steady, "#2": late}, 400, -6, 6, 30)
        self.assertEqual(start, 110)
        # After the previous set point's window, from its end on.
        self.assertEqual(ref.survey_window_start(times, {"#1": steady}, 400, -6, 6, 30, previous_end=100), 130)
        # Falling to a set point: it arrives below the upper limit.
        falling = [600, 500, 405, 400, 400, 400, 400] + [400] * 13
        self.assertEqual(ref.survey_window_start(times, {"#1": falling}, 400, -6, 6, 30, rising=False), 50)
        # Never stable: the hold after the arrival.
        wobbly = [20, 395, 405] * 6 + [395, 405]
        self.assertEqual(ref.survey_window_start(times, {"#1": wobbly}, 400, -6, 6, 30), 40)

    def test_an_overshoot_on_the_approach(self):
        times = list(range(0, 100, 10))
        probes = {"#1": [20, 300, 350, 380, 410, 400, 400, 400, 400, 400],
                  "#2": [20, 346, 346, 390, 400, 400, 400, 407, 400, 400]}
        # Back from the window (70 s), the reading after the last one at or
        # below the foot (345 °C) is #1's at 20 s and #2's at 10 s: the
        # approach starts at the earlier.
        self.assertEqual(ref.survey_approach_start(times, probes, 400, 70, 55), 10)
        self.assertEqual(ref.survey_approach_start(times, probes, 400, 70, 55, previous_end=45), 50)
        self.assertEqual(ref.survey_overshoot(times, probes, 10, 70, 406), "#1")
        # A reading on the window's start is the window's, not the approach's.
        self.assertIsNone(ref.survey_overshoot(times, {"#2": probes["#2"]}, 20, 70, 406))
        self.assertIsNone(ref.survey_overshoot(times, probes, 20, 40, 406))


class BakeChart(unittest.TestCase):
    # The chart's default window: 5 to 45 minutes, under-cure line from
    # 180 °C at 5 min to 160 °C at 25 min, over-cure line at 220 °C.
    WINDOW = [(300, 180), (1500, 160), (2700, 160), (2700, 200), (1500, 220), (300, 220)]

    def test_a_lost_reading_adds_no_time_an_absent_one_leaves_the_last_standing(self):
        # Readings every 10 s at 190 but the one at 20 s empty; levels 150
        # and 200.
        times = [0, 10, 20, 30, 40]
        probes = {"#1": [190, 190, None, 190, 190], "#2": [190] * 5}
        lost = ref.bake_chart(times, probes, [150, 200])
        self.assertEqual(lost["curves"], {"#1": [40, 0], "#2": [50, 0]})
        self.assertEqual(lost["mean"], [45, None])
        absent = ref.bake_chart(times, probes, [150, 200], empty="absent")
        self.assertEqual(absent["curves"]["#1"], [50, 0])
        # The mean is of the levels some probe reached.
        self.assertEqual(absent["deviations"]["#1"], [0])

    def test_levels_of_a_range_of_set_points_and_across_the_windows(self):
        self.assertEqual(len(ref.bake_chart_levels(40, 140, 5)), 21)
        self.assertEqual(ref.bake_chart_levels(40, 42, 5), [40])
        self.assertEqual(ref.bake_chart_levels(40, 43, 0), [40, 41, 42, 43])
        self.assertEqual(ref.bake_chart_levels(0, 0, 0, set_points=[100, 40]), [100, 40])
        # Stopping short of the window, the range goes on in its steps as far
        # as the run reached (206.5 °C), not beyond the window's top.
        self.assertEqual(ref.bake_chart_levels(40, 140, 5, windows_top=220, reach=206.5)[-3:], [195, 200, 205])
        self.assertEqual(ref.bake_chart_levels(40, 140, 5, windows_top=220, reach=300)[-1], 220)
        self.assertEqual(ref.bake_chart_levels(40, 140, 5, windows_top=120, reach=300)[-1], 140)
        # A run that never reached the windows' foot (160 °C) keeps the range:
        # above what it reached every time would be 0.
        self.assertEqual(ref.bake_chart_levels(40, 140, 5, windows_top=220, reach=155, windows_foot=160)[-1], 140)
        self.assertEqual(ref.bake_chart_levels(40, 140, 5, windows_top=220, reach=206.5, windows_foot=160)[-1], 205)
        # A range starting above the foot goes down in its steps to it.
        self.assertEqual(ref.bake_chart_levels(200, 220, 5, windows_top=250, reach=260, windows_foot=182),
                         [180, 185, 190, 195, 200, 205, 210, 215, 220, 225, 230, 235, 240, 245, 250])

    def test_time_above_is_cumulative_and_the_mean_is_over_the_probes_that_reached_it(self):
        # 10 s readings: #1 holds 190 °C for 60 s, dips, and holds 30 s more;
        # #2 never reaches 185 °C.
        times = list(range(0, 120, 10))
        probes = {"#1": [20, 190, 190, 190, 190, 190, 190, 150, 190, 190, 190, 20],
                  "#2": [20, 180, 180, 180, 180, 20, 20, 20, 20, 20, 20, 20],
                  "#3": [None] * 12}
        chart = ref.bake_chart(times, probes, [175, 185])
        self.assertEqual(chart["curves"]["#1"], [90, 90])
        self.assertEqual(chart["curves"]["#2"], [40, 0])
        self.assertIsNone(chart["curves"]["#3"])
        # Readings outside the zoom only: a curve of no time.
        self.assertEqual(ref.bake_chart(times, {"#1": [20] * 6 + [None] * 6}, [175], window=(70, 110))["curves"],
                         {"#1": [0]})
        self.assertEqual(chart["mean"], [65, 90])
        self.assertEqual(chart["deviations"]["#1"][0], 25)
        # A zoom counts its readings only.
        self.assertEqual(ref.bake_chart(times, probes, [175], window=(0, 30))["curves"]["#1"], [30])
        # Means are in whole milliseconds, truncated.
        odd = ref.bake_chart([0, 1.0005], {"#1": [200, 10], "#2": [200, 200]}, [100])
        self.assertEqual(odd["mean"], [1.5])

    def test_a_curve_runs_through_the_window_by_a_point_or_a_stretch(self):
        # A point inside: 20 min above 185 °C.
        self.assertTrue(ref.runs_through([(600, 175), (1200, 185)], self.WINDOW))
        # On the under-cure line itself.
        self.assertTrue(ref.runs_through([(900, 170)], self.WINDOW))
        # Every point outside, the stretch between two of them crossing.
        self.assertTrue(ref.runs_through([(3000, 170), (200, 200)], self.WINDOW))
        # Too short at every level, and beyond the window's longest time.
        self.assertFalse(ref.runs_through([(600, 170), (400, 175), (250, 180)], self.WINDOW))
        self.assertFalse(ref.runs_through([(3000, 170), (2900, 190)], self.WINDOW))
        # A probe above no level misses the window.
        self.assertFalse(ref.runs_through([], self.WINDOW))
        self.assertIsNone(ref.runs_through([(600, 170)], [(0, 0), (10, 10)]))
        self.assertTrue(ref.cure_window_verdict([(900, 150), (100, 230)], [[(0, 0), (1, 1)], self.WINDOW]))
        self.assertIsNone(ref.cure_window_verdict([(900, 150)], []))

    def test_the_run_made_to_have_known_answers(self):
        # runs/hold_with_a_dip.csv, 10 s readings: #1 holds 190 °C for 550 s,
        # dips to 150 °C for 60 s and holds 990 s more; #2 holds 200 s only;
        # #3 is #1 with the reading at 400 s lost.
        times, probes = ref.read_readings(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                       "runs", "hold_with_a_dip.csv"))
        probes = {name.split(" ")[0]: values for name, values in probes.items()}
        levels = ref.bake_chart_levels(40, 140, 5, windows_top=220, reach=190)
        self.assertEqual((levels[0], levels[-1], len(levels)), (40, 190, 31))
        chart = ref.bake_chart(times, probes, levels)
        at_185 = levels.index(185)
        self.assertEqual([chart["curves"][p][at_185] for p in ("#1", "#2", "#3")], [1540, 200, 1530])
        self.assertEqual(chart["mean"][at_185], 1090)
        verdicts = [ref.cure_window_verdict(ref.bake_curve(levels, chart["curves"][p]), [self.WINDOW])
                    for p in ("#1", "#2", "#3")]
        self.assertEqual(verdicts, [True, False, True])

    def test_the_curve_of_a_mean_never_bends_back(self):
        self.assertEqual(ref.never_bending_back([400, 360, 370, None, 0]), [400, 370, 370, None, 0])
        self.assertEqual(ref.bake_curve([160, 170, 180], [500, 0, 300]), [(500, 160), (300, 180)])


class Readings(unittest.TestCase):
    def test_the_file_the_test_writes_reads_back(self):
        with tempfile.NamedTemporaryFile("w", suffix=".csv", delete=False, encoding="utf-8") as f:
            f.write("# a comment\nTime,#1 (°C),#2 (°C)\n00:00,20.5,21\n00:10,,22\n")
        try:
            times, probes = ref.read_readings(f.name)
        finally:
            os.unlink(f.name)
        self.assertEqual(times, [0, 10])
        self.assertEqual(probes, {"#1 (°C)": [20.5, None], "#2 (°C)": [21.0, 22.0]})

    def test_fahrenheit(self):
        self.assertAlmostEqual(ref.to_f(300), 572)
        self.assertAlmostEqual(ref.to_f_difference(10), 18)


class TrimmedBySampleNumber(unittest.TestCase):
    """The points editor removes samples by number, probe by probe."""

    def test_each_probe_keeps_its_own_first_samples(self):
        from matrix_check import trimmed_by_sample_number
        times = [0, 10, 20, 30, 40]
        probes = {"#1": [1.0, 2.0, 3.0, 4.0, 5.0], "#2": [1.0, 2.0, None, 4.0, 5.0]}
        cases = [
            # (the empty field, lost on #1, what stays)
            ("absent", (), [0, 10, 20, 30], {"#1": [1.0, 2.0, 3.0, None], "#2": [1.0, 2.0, None, 4.0]}),
            ("lost", (), [0, 10, 20], {"#1": [1.0, 2.0, 3.0], "#2": [1.0, 2.0, None]}),
            # A reading of #1 marked lost is still a sample; #2's empty field is none.
            ("absent", (1,), [0, 10, 20, 30], {"#1": [1.0, None, 3.0, None], "#2": [1.0, 2.0, None, 4.0]}),
        ]
        for empty, lost, kept_times, kept in cases:
            with self.subTest(empty=empty, lost=lost):
                marked = dict(probes, **{"#1": [None if i in lost else v for i, v in enumerate(probes["#1"])]})
                self.assertEqual(trimmed_by_sample_number(times, marked, 3, lost, empty == "absent"),
                                 (kept_times, kept))
        # More samples kept than a probe holds: it keeps them all.
        self.assertEqual(trimmed_by_sample_number(times, probes, 9, (), True), (times, probes))


class Humidity(unittest.TestCase):
    def test_vapour_pressure_over_water_and_ice(self):
        # Sonntag: 23.39 hPa at 20 °C over water; 0 °C and below over ice.
        for t, e in ((20, 23.39), (0, 6.11), (-10, 2.60), (100, 1013.3)):
            self.assertAlmostEqual(ref.saturation_vapour_pressure(t), e, delta=0.01 if t < 100 else 1.0, msg=t)

    def test_each_unit_of_a_reading_at_20_degrees_and_50_percent(self):
        # e = 23.39 x 0.5 = 11.695 hPa; a = ln(11.695 / 6.112) = 0.6489;
        # 243.12 a / (17.62 - a) = 9.30 °C (48.73 °F); 11.695e2 /
        # (293.15 x 461.51) = 8.645 g/m3; 100 e / 1013.25 = 1.154 %.
        cases = [
            (0, True, 50.0, 1e-12),
            (1, True, 8.645, 0.005),
            (2, True, 1.154, 0.0005),
            (3, True, 11543, 5),
            (4, True, 9.30, 0.005),
            (4, False, 48.73, 0.01),
            ("dew_point", True, 9.30, 0.005),
        ]
        for unit, celsius, expected, delta in cases:
            with self.subTest(unit=unit, celsius=celsius):
                self.assertAlmostEqual(ref.convert_humidity(20.0, 50.0, unit, celsius), expected, delta=delta)

    def test_dry_air_has_no_dew_point_and_frost_forms_over_ice(self):
        self.assertIsNone(ref.dew_point(20.0, 0.0))
        self.assertIsNone(ref.convert_humidity(20.0, 0.0, 4, False))
        # At -10 °C and 50 %RH: e = 1.30 hPa, a = ln(1.30 / 6.112) = -1.548;
        # over ice 272.62 a / (22.46 - a) = -17.6 °C.
        self.assertAlmostEqual(ref.dew_point(-10.0, 50.0), -17.6, delta=0.1)

    def test_a_reference_probe_corrects_between_30_and_100_percent(self):
        self.assertAlmostEqual(ref.correct_relative_humidity(25, 27, 50), 50.3)
        self.assertEqual(ref.correct_relative_humidity(25, 27, 20), 20)
        # Corrected, the humidity is then taken at the reference's air.
        self.assertAlmostEqual(ref.convert_humidity(25, 50, 4, True, 27),
                               ref.dew_point(27, 50.3))

    def test_a_series_pairs_each_reading_with_its_air_and_skips_a_lost_one(self):
        series = ref.humidity_series([20.0, None, 20.0], [50.0, 60.0, None], 1)
        self.assertAlmostEqual(series[0], 8.645, delta=0.005)
        self.assertEqual(series[1:], [None, None])

    def test_the_run_made_to_have_known_answers(self):
        path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "runs", "humidity_beside_air.csv")
        times, probes = ref.read_readings(path)
        air, rh = probes["#1 (°C)"], probes["#2 (%RH)"]
        # The humidity climbs 2 points a reading to 80 %RH at 250 s (45 °C),
        # holds to 400 s, falls to 45 %RH by 500 s; the air climbs to 50 °C
        # at 300 s and falls from 450 s, 1.5 °C a reading, to 27.5 °C.
        r = ref.max_min(times, ref.humidity_series(air, rh, 0))
        self.assertEqual((r["maximum"], r["time_of_maximum"]), (80.0, 250))
        self.assertEqual((r["minimum"], r["time_of_minimum"]), (30.0, 0))
        # The dew point is highest where the air is warmest while still at
        # 80 %RH (300 s to 400 s, 50 °C): e = 123.4 x 0.8 = 98.7 hPa,
        # a = ln(98.7 / 6.112) = 2.782, 243.12 a / (17.62 - a) = 45.6 °C;
        # lowest at the start (20 °C, 30 %RH): 1.9 °C.
        d = ref.max_min(times, ref.humidity_series(air, rh, 4))
        self.assertEqual(d["time_of_maximum"], 300)
        self.assertAlmostEqual(d["maximum"], 45.6, delta=0.05)
        self.assertEqual(d["time_of_minimum"], 0)
        self.assertAlmostEqual(d["minimum"], 1.9, delta=0.05)


class FurnaceClass(unittest.TestCase):
    # Classes of a survey specification: class 1 within 3 degrees of the set
    # point, class 2 within 6, class 3 within 10 below and 8 above.
    CLASSES = [(-3.0, 3.0), (-6.0, 6.0), (-10.0, 8.0)]

    def test_the_first_class_whose_band_holds_both_deviations(self):
        cases = [
            (-2.0, 2.5, 1),
            (-3.0, 3.0, 1),    # on the edges: inside
            (-3.01, 1.0, 2),   # one probe a hundredth below class 1
            (-1.0, 6.5, 3),
            (-10.0, 8.0, 3),
            (-10.5, 0.0, 0),   # below every class
            (0.0, 8.2, 0),
        ]
        for low, high, expected in cases:
            with self.subTest(low=low, high=high):
                self.assertEqual(ref.furnace_class(self.CLASSES, low, high), expected)

    def test_the_list_is_read_in_its_order(self):
        # A loose class first wins over a tighter one after it.
        self.assertEqual(ref.furnace_class([(-6.0, 6.0), (-3.0, 3.0)], -1.0, 1.0), 1)
        self.assertEqual(ref.furnace_class([], -1.0, 1.0), 0)

    def test_one_probe_puts_the_set_point_in_a_worse_class(self):
        # At 400 °C: probes from 398.5 to 401.0 earn class 1; one probe
        # reaching 405 °C (+5) puts the set point in class 2, and under a
        # second specification of 4 degrees only, in none.
        def window(lo, hi):
            return dict(minimum=lo, maximum=hi)
        even = [window(398.5, 400.5), window(399.0, 401.0)]
        hot = even + [window(400.0, 405.0)]
        specifications = [self.CLASSES, [(-4.0, 4.0)]]
        self.assertEqual(ref.survey_classes(specifications, even, 400.0), [1, 1])
        self.assertEqual(ref.survey_classes(specifications, hot, 400.0), [2, 0])
        self.assertEqual(ref.survey_classes(specifications, [None], 400.0), [0, 0])

    def test_the_tolerance_band_classed_too_takes_the_worse(self):
        even = [dict(minimum=399.0, maximum=401.0)]
        # A band of -5 / +5 is class 2: the set point's class 1 becomes 2.
        self.assertEqual(ref.survey_classes([self.CLASSES], even, 400.0, -5.0, 5.0, include_tolerance=True), [2])
        # A band of -12 / +5 fits no class: 0.
        self.assertEqual(ref.survey_classes([self.CLASSES], even, 400.0, -12.0, 5.0, include_tolerance=True), [0])
        # A set point in no class stays 0 whatever the band.
        hot = [dict(minimum=399.0, maximum=420.0)]
        self.assertEqual(ref.survey_classes([self.CLASSES], hot, 400.0, -1.0, 1.0, include_tolerance=True), [0])

    def test_the_survey_takes_the_widest_class_of_its_set_points(self):
        # Three set points under two specifications: 1, 2 and 1 under the
        # first give the survey class 2; one set point in no class of the
        # second leaves the survey in none of it.
        self.assertEqual(ref.survey_class([[1, 1], [2, 0], [1, 3]]), [2, 0])
        self.assertEqual(ref.survey_class([[3]]), [3])
        self.assertEqual(ref.survey_class([]), [])


if __name__ == "__main__":
    unittest.main()
