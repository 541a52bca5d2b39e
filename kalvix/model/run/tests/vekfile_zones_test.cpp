// Zone windows, conveyor positions and zone times of a run, probe time
// origins and probe values at a moment or in a zone.
#include "kalvix/model/tests/vekfile_fixture.h"

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/recipes/process_optimisation.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace vekfile_zones_test {

namespace {

using vekfile_test::MakeProbe;

CMillimeters Mm(double v)
{
    return CMillimeters(v, kLengthMillimeters);
}

CMilliseconds Ms(long long v)
{
    return CMilliseconds(v);
}

// The value range is left at 0 to 0, as these tests compare times.
CZoom Window(long long start, long long end)
{
    return CZoom(Ms(start), Ms(end), 0.0, 0.0);
}

using Spans = std::vector<std::pair<long long, long long>>;

// Reduces windows to plain start and end pairs in milliseconds, so whole lists can be compared in
// one check. The value range is dropped and needs checks of its own.
Spans SpansOf(const std::vector<CZoom>& zooms)
{
    Spans out;
    for (const CZoom& z : zooms)
        out.emplace_back(z.GetStartTime().GetMilliseconds(), z.GetEndTime().GetMilliseconds());
    return out;
}

// A run over an oven of entry zone, inner zones of the given lengths laid end
// to end (a negative length marks a timed zone of that many seconds and no
// length) and exit zone, with a product and a recipe at one line speed.
struct ZonedRun
{
    CVekfile run;
    // The fixture never deletes the oven, product or recipe. The constructor hands them to the
    // process file and that to the run; the pointers stay here so that tests can adjust the
    // objects afterwards.
    COven* oven = new COven;
    CProduct* product = new CProduct;
    CRecipe* recipe;

    // Builds the oven with index 0 as entry zone, 1 to n as inner zones and n + 1 as exit zone.
    // For {1000, -60, 1000} the inner zones start at 0, 1000 and 1000 mm and the exit zone at 2000
    // mm, because a timed zone holds the product for 60 s without taking up any line. An empty
    // list leaves just the entry and exit zones.
    explicit ZonedRun(std::initializer_list<double> lengths, int ovenType = 0, double speed = 1.0,
                      CRecipe* ownRecipe = nullptr)
        : recipe(ownRecipe ? ownRecipe : new CRecipe)
    {
        // The zones must exist before the loop fetches them; the 2 extra ones are the entry and
        // exit zones.
        oven->CreateZones(static_cast<int>(lengths.size()) + 2);
        oven->SetOvenTypeCode(ovenType);
        double at = 0.0;
        int i = 1;
        for (double l : lengths) {
            CZone* zone = oven->GetZone(i++);
            zone->SetStartPosition(Mm(at));
            if (l < 0) {
                zone->SetTimedZone(1);
                zone->SetLength(Mm(0));
                // The list gives seconds as a negative number, so -60 becomes 60000 ms. The
                // running position is left as it is.
                zone->SetDuration(Ms(static_cast<long long>(-l * 1000)));
            } else {
                zone->SetLength(Mm(l));
                at += l;
            }
        }
        // After the loop i is one past the last inner zone, which makes this the exit zone, placed
        // where the inner zones end.
        oven->GetZone(i)->SetStartPosition(Mm(at));
        recipe->GetLineSpeed().SetFirstSpeed(speed);
        auto* file = new CProcessFile;
        file->SetOven(oven, 1);
        file->SetProduct(product);
        file->SetRecipe(recipe, 1);
        run.SetProcessFile(file);
    }

    // Stretches of line: (start position, speed) pairs.
    void SetLine(std::initializer_list<std::pair<double, double>> stretches)
    {
        // The line speed is edited in place through the reference. Positions and speeds are
        // parallel lists, so both are cleared and then filled in step; a leftover from the
        // constructor's first speed would shift the pairs against each other.
        CLineSpeed& line = recipe->GetLineSpeed();
        line.m_nMode = CLineSpeed::modeMulti;
        line.m_speeds.clear();
        line.m_positions.clear();
        for (const auto& [position, speed] : stretches) {
            line.m_positions.push_back(Mm(position));
            line.m_speeds.push_back(speed);
        }
    }

    // A temperature probe sampled every `interval` ms: 20 + 10 i + number.
    CProbeResult* AddProbe(int number, long long interval = 1000, int samples = 11, int measurementType = 0)
    {
        // With the defaults the samples lie at 0 to 10000 ms, and probe 1 reads 21, 31, 41 and so
        // on. The returned pointer stays usable for changes after the run has taken the probe.
        // Passing another measurement type makes a probe that type 0 queries have to ignore.
        CProbeResult* probe = MakeProbe(number, measurementType, 2, samples, interval);
        run.AddProbeResult(probe);
        return probe;
    }
};

// ---------------------------------------------------------------------------
// Distance to time

TEST(VekfileZones, DistanceToTimeWalksTheLineSpeedStretches)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> line;   // empty: one open stretch at 1 mm/ms from 0
        double distance;
        bool ok;
        long long expected;
    };
    // Each stretch runs from its position to the next one at its own speed in mm/ms. For 1500 mm
    // over {0, 2.0}, {1000, 1.0} that is 1000 / 2 + 500 / 1 = 1000 ms. The merge case gives the
    // same, since the 5.0 covers no distance. For truncation, 100 / 3 = 33.3 becomes 33.
    const std::vector<Case> cases = {
        {"one open stretch", {}, 500.0, true, 500},
        {"faster first stretch", {{0, 2.0}, {1000, 1.0}}, 1500.0, true, 1000},
        {"inside the first stretch", {{0, 2.0}, {1000, 1.0}}, 500.0, true, 250},
        {"entries at one position merge; the last of them drives", {{0, 2.0}, {1000, 5.0}, {1000, 1.0}}, 1500.0,
         true, 1000},
        {"truncated to whole milliseconds", {{0, 3.0}, {1000, 3.0}}, 100.0, true, 33},
        {"0 found inside a stretch", {{0, 2.0}, {1000, 1.0}}, 0.0, true, 0},
        {"0 on the open stretch is not found", {}, 0.0, false, 0},
        {"a stopped stretch is never left", {{0, 2.0}, {1000, 0.0}}, 1500.0, false, 0},
        {"a stopped stretch ahead of the distance does not matter", {{0, 2.0}, {1000, 0.0}}, 500.0, true, 250},
        {"a reversed line never gets there", {{0, -1.0}, {1000, 1.0}}, 500.0, false, 0},
        {"a stopped open line", {{0, 0.0}}, 500.0, false, 0},
    };
    for (const Case& c : cases) {
        ZonedRun z({1000, 1000});
        // An empty list keeps the single speed of 1.0 from the constructor. The others are loaded
        // by hand as SetLine does it, because SetLine takes an initializer list and the case holds
        // a vector.
        if (!c.line.empty()) {
            CLineSpeed& line = z.recipe->GetLineSpeed();
            line.m_nMode = CLineSpeed::modeMulti;
            line.m_speeds.clear();
            line.m_positions.clear();
            for (const auto& [position, speed] : c.line) {
                line.m_positions.push_back(Mm(position));
                line.m_speeds.push_back(speed);
            }
        }
        CMilliseconds t(-1);
        EXPECT_EQ(z.run.DistanceToTime(Mm(c.distance), t, {}), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(t.GetMilliseconds(), c.expected) << c.name;
        }
    }
    // A run without a process file has no recipe to take a line speed from, and the conversion
    // reports failure.
    CVekfile bare;
    CMilliseconds t;
    EXPECT_FALSE(bare.DistanceToTime(Mm(10), t)) << "no recipe";
}

TEST(VekfileZones, DistanceToTimeAddsTimedZonesAndRoundTripsWithPosition)
{
    {
        // Given windows: one starting at 300 ms that holds the product 60 s.
        ZonedRun z({1000});
        // The probe's interval is part of the result: 500 ms of travel + 60000 ms in the window +
        // one sample interval of 1000 ms = 61500. At 200 mm the product has not yet reached the
        // window's start at 300 ms, so nothing is added.
        z.AddProbe(1, 1000);
        CMilliseconds t;
        ASSERT_TRUE(z.run.DistanceToTime(Mm(500), t, {Window(300, 60300)}));
        EXPECT_EQ(t.GetMilliseconds(), 61500);
        ASSERT_TRUE(z.run.DistanceToTime(Mm(200), t, {Window(300, 60300)}));
        EXPECT_EQ(t.GetMilliseconds(), 200) << "a window after the time adds nothing";
    }
    {
        // Without probes there is no interval to add, only the duration.
        ZonedRun z({1000});
        CMilliseconds t;
        ASSERT_TRUE(z.run.DistanceToTime(Mm(500), t, {Window(300, 60300)}));
        EXPECT_EQ(t.GetMilliseconds(), 60500);
    }
    {
        // The oven's own timed zone: 1 m at 1 mm/ms, 60 s standing, 1 m more.
        ZonedRun z({1000, -60, 1000});
        // Eighty samples reach 79000 ms, past the 61500 ms looked up below.
        z.AddProbe(1, 1000, 80);
        std::vector<CZoom> timed;
        ASSERT_TRUE(z.run.GetTimedZoneZooms(timed, 0, false));
        // The zone really lasts from 1000 to 61000 ms, and the trimmed window ends one interval
        // earlier. That is why the conversion adds an interval back: 1500 + 59000 + 1000 = 61500
        // ms. Changing one side without the other would break the round trip.
        EXPECT_EQ(SpansOf(timed), (Spans{{1000, 60000}})) << "trimmed by one sample interval";
        CMilliseconds t;
        ASSERT_TRUE(z.run.DistanceToTime(Mm(1500), t));
        EXPECT_EQ(t.GetMilliseconds(), 61500);
        double position = 0.0;
        ASSERT_TRUE(z.run.GetPositionAtTimeInZones(t, position, false, true));
        EXPECT_DOUBLE_EQ(position, 1500.0) << "position and time convert back and forth";
    }
}

TEST(VekfileZones, DistanceBeforeTheEntryNeedsTheLeadingProbesAlignment)
{
    struct Case {
        const char* name;
        bool product;
        int alignMode;
        long long offset;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"within the leading probe's offset", true, 1, 100, true},
        {"beyond it", true, 1, 10, false},
        {"alignment off gives no offset", true, 0, 100, false},
        {"no product", false, 1, 100, false},
    };
    for (const Case& c : cases) {
        ZonedRun z({1000});
        // The line starts at 100 mm, so 50 mm lies 50 mm ahead of it, which is -50 ms at 1 mm/ms.
        // This is accepted when the leading probe's offset covers the 50 ms: 100 does, 10 does
        // not.
        z.SetLine({{100, 1.0}});
        CProbeResult* front = z.AddProbe(1);
        CProbeResult* back = z.AddProbe(2);
        front->SetAlignmentOffset(Ms(c.offset));
        // The trailing probe's 1 ms would fail every case, so the accepted one shows that the
        // offset comes from the probe with the largest X.
        back->SetAlignmentOffset(Ms(1));
        z.product->SetProbeAlignmentMode(c.alignMode);
        CProbeMapEntry entry;
        entry.SetProbeNumber(2);
        entry.SetX(Mm(5));
        z.product->AddProbeMapEntry(entry);
        entry.SetProbeNumber(1);
        entry.SetX(Mm(40));   // furthest ahead: the leading probe
        z.product->AddProbeMapEntry(entry);
        // The product is taken away last, since the lines above still write to it.
        if (!c.product) {
            z.run.GetProcessFile()->SetProduct(nullptr);
        }
        CMilliseconds t;
        EXPECT_EQ(z.run.DistanceToTime(Mm(50), t, {}), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(t.GetMilliseconds(), -50) << c.name;
        }
    }
}

// ---------------------------------------------------------------------------
// Index steps, zone lookups

TEST(VekfileZones, IndexPositionCountsStepsAfterTimedZones)
{
    struct Case {
        const char* name;
        std::vector<CZoom> windows;
        long long time;
        bool endMode;
        bool addInterval;
        bool ok;
        double step;
        bool onStep;
    };
    // A step number is the remaining time divided by the index time of 10 s, plus 1. With the
    // window 5000..15000, taking off its duration and one interval leaves 30000 - 11000 = 19000
    // ms, or 2.9; its duration alone leaves 20000 ms, or 3.0. In end mode the count starts at the
    // window's end plus the interval, so 30000 - 16000 = 14000 ms gives 2.4.
    const std::vector<Case> cases = {
        {"on a step", {}, 30000, false, false, true, 4.0, true},
        {"between steps", {}, 35000, false, false, true, 4.5, false},
        {"first step", {}, 0, false, false, true, 1.0, true},
        {"timed durations with the interval", {Window(5000, 15000)}, 30000, false, true, true, 2.9, false},
        {"timed durations alone", {Window(5000, 15000)}, 30000, false, false, true, 3.0, true},
        {"end of the window", {Window(5000, 15000)}, 30000, true, true, true, 2.4, false},
        {"a window after the time counts nothing", {Window(40000, 50000)}, 30000, false, true, true, 4.0, true},
        {"inside a window in end mode", {Window(0, 5000)}, 3000, true, false, false, 0.0, false},
    };
    for (const Case& c : cases) {
        ZonedRun z({1000}, 2);
        z.recipe->SetIndexTime(Ms(10000));
        z.AddProbe(1, 1000);
        double step = -1.0;
        // onStep starts as the opposite of the expected value and step at -1, so a call that left
        // them alone would be noticed. The failing case expects 0.0 and false, which means that a
        // refusal inside a window still writes both outputs.
        bool onStep = !c.onStep;
        EXPECT_EQ(z.run.GetIndexPosition(Ms(c.time), step, onStep, c.endMode, c.addInterval, c.windows), c.ok)
            << c.name;
        EXPECT_DOUBLE_EQ(step, c.step) << c.name;
        EXPECT_EQ(onStep, c.onStep) << c.name;
    }

    double step = 0.0;
    bool onStep = false;
    ZonedRun conveyor({1000}, 0);
    EXPECT_FALSE(conveyor.run.GetIndexPosition(Ms(30000), step, onStep)) << "only indexing ovens";
    // The index time is the divisor, so 0 has to be refused even for an indexing oven.
    ZonedRun noTime({1000}, 2);
    noTime.recipe->SetIndexTime(Ms(0));
    EXPECT_FALSE(noTime.run.GetIndexPosition(Ms(30000), step, onStep)) << "no index time";
}

TEST(VekfileZones, ZoneAtTimeBoundariesAndInsideTimedZones)
{
    const std::vector<CZoom> windows = {Window(0, 1000), Window(1000, 2000), Window(2000, 3000)};
    struct Case {
        long long time;
        int zone;       // -1: none
        int boundary;   // 0: none
    };
    // A shared edge belongs to the earlier zone: 1000 ms gives index 0, not 1. The boundary search
    // instead numbers from 1 and names the window that starts there, so the same 1000 ms gives 2.
    // The end of the last window is reported as -99.
    const std::vector<Case> cases = {
        {0, 0, 1}, {500, 0, 0}, {1000, 0, 2}, {2000, 1, 3}, {3000, 2, -99}, {3001, -1, 0}, {-1, -1, 0},
    };
    for (const Case& c : cases) {
        int index = -7, number = -7;
        EXPECT_EQ(CVekfile::FindZoneAtTime(Ms(c.time), windows, index), c.zone >= 0) << c.time;
        if (c.zone >= 0) {
            EXPECT_EQ(index, c.zone) << c.time;
        }
        EXPECT_EQ(CVekfile::FindZoneBoundary(Ms(c.time), windows, number), c.boundary != 0) << c.time;
        if (c.boundary != 0) {
            EXPECT_EQ(number, c.boundary) << c.time;
        }
    }
    int number = 0;
    // 900 ends the first window, but no window starts there because of the gap up to 1000, so it
    // is no boundary.
    EXPECT_FALSE(CVekfile::FindZoneBoundary(Ms(900), {Window(0, 900), Window(1000, 2000)}, number))
        << "only the last window's end is a boundary";

    // Inside a timed zone; with overlays shown a window reaches one sample further.
    ZonedRun z({1000});
    z.AddProbe(1, 1000);
    const std::vector<CZoom> timed = {Window(1000, 2000)};
    bool atStart = false;
    EXPECT_TRUE(z.run.IsInZone(Ms(1000), timed, atStart));
    EXPECT_TRUE(atStart);
    EXPECT_TRUE(z.run.IsInZone(Ms(2000), timed, atStart));
    EXPECT_FALSE(atStart);
    EXPECT_FALSE(z.run.IsInZone(Ms(2500), timed, atStart));
    // Adding an overlay changes the rule for the window end. Without one, 2000 is the last time
    // inside; with one, the end moves by the 1000 ms interval and becomes exclusive, so 2999 is
    // inside and 3000 is not.
    ASSERT_GE(z.run.AddOverlay(vekfile_test::MakeRunWithProbes({1})), 0);
    EXPECT_TRUE(z.run.IsInZone(Ms(2999), timed, atStart));
    EXPECT_FALSE(z.run.IsInZone(Ms(3000), timed, atStart));
}

// ---------------------------------------------------------------------------
// Zone windows

TEST(VekfileZones, ZoneWindowsAreTrimmedAndSnappedToTheSampleGrid)
{
    // 1 mm/ms: the zones span 0-1000, 1000-3400 and 3400-5000 ms.
    ZonedRun z({1000, 2400, 1600});
    std::vector<CZoom> zooms;
    ASSERT_TRUE(z.run.BuildZoneZooms(zooms, false, 0));
    EXPECT_EQ(SpansOf(zooms), (Spans{{0, 1000}, {1000, 3400}, {3400, 5000}}))
        << "without probes of the type the windows stay as the process file gives them";

    z.AddProbe(1, 1000);
    // If this probe counted, its 250 ms interval would make a finer grid and a smaller trim than
    // the 1000 ms expected below.
    z.AddProbe(2, 250, 11, 4);   // another measurement type does not count
    ASSERT_TRUE(z.run.BuildZoneZooms(zooms, true, 0));
    EXPECT_EQ(SpansOf(zooms), (Spans{{0, 1000}, {1000, 3400}, {3400, 5000}})) << "ends kept";
    ASSERT_TRUE(z.run.GetZoneWindows(zooms, 0));
    // Each window but the last gives up one interval at its end, and the edges then fall on the
    // 1000 ms grid. Zone 1 shrinks from 0..1000 to 0..0, zone 2 from 1000..3400 to 1000..2000.
    // Zone 3 starts at 3000 instead of 3400 and keeps its end at 5000.
    const Spans trimmed = {{0, 0}, {1000, 2000}, {3000, 5000}};
    EXPECT_EQ(SpansOf(zooms), trimmed);

    // One zone at a time gives the same windows; the entry zone has none of
    // its own.
    for (int zone = 1; zone <= 3; ++zone) {
        CZoom one;
        ASSERT_TRUE(z.run.GetZoneWindow(zone, one, 0)) << zone;
        EXPECT_EQ(SpansOf({one}), (Spans{trimmed[static_cast<std::size_t>(zone - 1)]})) << zone;
    }
    CZoom none = Window(7, 8);
    EXPECT_FALSE(z.run.GetZoneWindow(0, none, 0));
    EXPECT_EQ(SpansOf({none}), (Spans{{7, 8}})) << "untouched when there is no window";
    CZoom untrimmed;
    // Without the trim the end is just rounded, 3400 to 3000, one interval later than the 2000 of
    // the trimmed window.
    ASSERT_TRUE(z.run.BuildZoneZoom(2, untrimmed, false, false, 0));
    EXPECT_EQ(SpansOf({untrimmed}), (Spans{{1000, 3000}}));

    // Fitting the value range to the probes inside the window.
    CZoom fitted;
    ASSERT_TRUE(z.run.BuildZoneZoom(2, fitted, true, false, 0));
    // Inside 1000..3000 ms probe 1 reads 31, 41 and 51, so a fitted range has to have some height.
    EXPECT_GT(fitted.GetHighValue(), fitted.GetLowValue());

    CVekfile bare;
    // On failure the list form empties what the caller passed in, here the three windows from
    // above, whereas the single-zone form leaves its output as it was.
    EXPECT_FALSE(bare.BuildZoneZooms(zooms, false, 0));
    EXPECT_TRUE(zooms.empty());
    EXPECT_FALSE(bare.GetZoneWindow(1, fitted, 0));
}

TEST(VekfileZones, TimedZoneWindowsFollowTheInsideZonesInOrder)
{
    ZonedRun z({1000, -5, 1000, -3});
    // Both lists start with a stale entry to show that the call replaces their contents and does
    // not append.
    std::vector<CZoom> all = {Window(1, 2)}, timed = {Window(1, 2)};
    ASSERT_TRUE(z.run.GetInsideAndTimedZoneZooms(all, timed, 0, true));
    // Times accumulate over both kinds of zone: 1000 ms of travel, 5 s standing up to 6000, 1000
    // ms of travel up to 7000, 3 s standing up to 10000. The timed list repeats the matching
    // windows in the same order.
    EXPECT_EQ(SpansOf(all), (Spans{{0, 1000}, {1000, 6000}, {6000, 7000}, {7000, 10000}}));
    EXPECT_EQ(SpansOf(timed), (Spans{{1000, 6000}, {7000, 10000}}));

    ZonedRun untimed({1000, 1000});
    ASSERT_TRUE(untimed.run.GetInsideAndTimedZoneZooms(all, timed, 0, true));
    EXPECT_EQ(all.size(), 2u);
    EXPECT_TRUE(timed.empty());

    CVekfile bare;
    // A run without an oven succeeds with two empty lists, unlike BuildZoneZooms, which fails.
    // Callers cannot take success to mean that there are windows.
    ASSERT_TRUE(bare.GetInsideAndTimedZoneZooms(all, timed, 0, true)) << "no oven: nothing to leave out";
    EXPECT_TRUE(all.empty());
    EXPECT_TRUE(timed.empty());
}

TEST(VekfileZones, SnappingToTheSmallestIntervalOfTheType)
{
    ZonedRun z({1000});
    CZoom zoom = Window(1499, 2500);
    z.run.SnapZoomToSampleInterval(&zoom, 0);
    EXPECT_EQ(SpansOf({zoom}), (Spans{{1499, 2500}})) << "no probes: unchanged";
    // A null window is accepted and ignored.
    z.run.SnapZoomToSampleInterval(nullptr, 0);

    z.AddProbe(1, 1000);
    CProbeResult* fine = z.AddProbe(2, 200);
    // With its 200 ms grid the start would round to 1400 and the end to 2600, so the expected 1000
    // and 3000 show that the probe is passed over.
    fine->SetEnabled(0);   // disabled probes do not set the grid
    z.AddProbe(3, 300, 11, 4);
    z.run.RoundZoomToSampleGrid(&zoom, 0);
    EXPECT_EQ(SpansOf({zoom}), (Spans{{1000, 3000}})) << "halves round up";
    zoom = Window(-1500, 1499);
    z.run.RoundZoomToSampleGrid(&zoom, 0);
    EXPECT_EQ(SpansOf({zoom}), (Spans{{-2000, 1000}})) << "away from zero below it";
    // Type 4 uses its own 300 ms grid: 1000 / 300 = 3.33 rounds to 3, giving 900, and 1100 / 300 =
    // 3.67 rounds to 4, giving 1200.
    zoom = Window(1000, 1100);
    z.run.RoundZoomToSampleGrid(&zoom, 4);
    EXPECT_EQ(SpansOf({zoom}), (Spans{{900, 1200}}));
}

TEST(VekfileZones, SnappingTimesToAProbesSamplesOrTheSmallestStep)
{
    ZonedRun z({1000});
    // Every 500 ms from 0, then every 300 ms from 3000 ms (sample 6 on).
    CProbeResult* probe = z.AddProbe(1, 500, 12);
    probe->AddSampleInterval(CSampleInterval(Ms(300), 6, Ms(3000)));
    z.AddProbe(2, 400, 12, 4);
    struct Case {
        long long time;
        bool up, down;
        // onProbe follows the probe's real sample times, including the change of interval at 3000
        // ms. onStep uses multiples of 300 ms counted from 0, whichever segment the time falls in.
        long long onProbe, onStep;   // probe 1's segments; the smallest step of type 0 (300)
    };
    // With neither flag the nearest sample is taken and a half goes up: 1250 lies midway between
    // 1000 and 1500 and becomes 1500. With both flags up wins, so 1250 becomes 1500 on the 300 ms
    // step as well. A time already on a sample stays there, as 1500 shows.
    const std::vector<Case> cases = {
        {1250, false, false, 1500, 1200},
        {1250, false, true, 1000, 1200},
        {1250, true, true, 1500, 1500},
        {1100, true, false, 1500, 1200},
        {1400, false, true, 1000, 1200},
        {3100, false, false, 3000, 3000},
        {3200, true, false, 3300, 3300},
        {1500, true, true, 1500, 1500},
    };
    for (const Case& c : cases) {
        CMilliseconds onProbe = Ms(c.time), onStep = Ms(c.time);
        // The last argument differs between the two calls: here it is a probe index, in the next
        // one a measurement type.
        z.run.SnapTimeToProbeSample(onProbe, c.up, c.down, 0);
        z.run.SnapTimeToSampleStep(onStep, c.up, c.down, 0);
        EXPECT_EQ(onProbe.GetMilliseconds(), c.onProbe) << c.time << c.up << c.down;
        EXPECT_EQ(onStep.GetMilliseconds(), c.onStep) << c.time << c.up << c.down;
    }
    CMilliseconds t = Ms(1250);
    z.run.SnapTimeToProbeSample(t, false, false, 5);
    z.run.SnapTimeToSampleStep(t, false, false, 6);
    EXPECT_EQ(t.GetMilliseconds(), 1250) << "no such probe, no probe of the type";
    // The type 4 probe has a 400 ms interval, and 1250 / 400 = 3.1 rounds to 3, which gives 1200.
    z.run.SnapTimeToSampleStep(t, false, false, 4);
    EXPECT_EQ(t.GetMilliseconds(), 1200);
}

TEST(VekfileZones, StoredWindowsByKindAndZoomMode)
{
    CVekfile run;
    run.SetFullZoom(Window(0, 100));
    run.m_zoomThird = Window(10, 90);
    run.SetUserZoom(Window(20, 80));
    struct Case {
        bool given;
        int mode;
        int zoomMode;
        // Compared by address: the run must hand out its own stored window and not a copy.
        const CZoom* expected;
    };
    // When a mode is given it decides alone, and the zoom mode set beside it has no say; an
    // unknown mode such as 7 gives null. When none is given, a user zoom that spans some time is
    // taken.
    const std::vector<Case> cases = {
        {true, 0, 3, &run.GetFullZoom()}, {true, 1, 3, &run.m_zoomThird},  {true, 2, 0, &run.GetUserZoom()},
        {true, 3, 0, &run.GetUserZoom()}, {true, 7, 0, nullptr},           {false, 0, 0, &run.GetUserZoom()},
    };
    for (const Case& c : cases) {
        run.SetZoomMode(c.zoomMode);
        EXPECT_EQ(run.GetZoomForMode(c.given, c.mode), c.expected) << c.given << " " << c.mode;
    }
    EXPECT_EQ(run.GetStoredWindow(1), &run.m_zoomThird);

    // A user zoom that spans no time leaves the choice to the zoom mode.
    run.SetUserZoom(Window(0, 0));
    run.SetZoomMode(1);
    EXPECT_EQ(run.GetZoomForMode(false, 0), &run.m_zoomThird);
    // An unknown zoom mode falls back to the user zoom even though it is empty, so this path does
    // not return null.
    run.SetZoomMode(7);
    EXPECT_EQ(run.GetZoomForMode(false, 0), &run.GetUserZoom());
}

// ---------------------------------------------------------------------------
// Probe time origins and values at a time

TEST(VekfileZones, ProbeTimeOriginsFollowTheAlignmentMode)
{
    ZonedRun z({1000});
    CProbeResult* probe = z.AddProbe(1);
    probe->SetStartTime(Ms(5000));
    probe->SetAlignmentOffset(Ms(200));
    CProbeResult* other = z.AddProbe(2, 1000, 11, 4);
    // This probe has the largest offset but another type, so it must stay out of the type 0
    // maximum below.
    other->SetAlignmentOffset(Ms(900));
    struct Case {
        int mode;
        long long withStart, offsetOnly, shortAligned, shortPlain;
    };
    // The start of 5000 and the offset of 200 are added up according to the mode and the flags.
    // Mode 0 ignores the offset everywhere. In mode 1 the full call gives 5200 with the start and
    // 200 without it. The short call includes the start in both modes, and its third argument, on
    // by default, adds the offset.
    for (const Case& c : {Case{0, 5000, 0, 5000, 5000}, Case{1, 5200, 200, 5200, 5000}}) {
        z.product->SetProbeAlignmentMode(c.mode);
        CMilliseconds t;
        ASSERT_TRUE(z.run.GetProbeTimeOffset(0, t, false, false, false, true));
        EXPECT_EQ(t.GetMilliseconds(), c.withStart) << c.mode;
        ASSERT_TRUE(z.run.GetProbeTimeOffset(0, t, false, false, false, false));
        EXPECT_EQ(t.GetMilliseconds(), c.offsetOnly) << c.mode;
        ASSERT_TRUE(z.run.GetProbeTimeOffset(0, t));
        EXPECT_EQ(t.GetMilliseconds(), c.shortAligned) << c.mode;
        ASSERT_TRUE(z.run.GetProbeTimeOffset(0, t, false));
        EXPECT_EQ(t.GetMilliseconds(), c.shortPlain) << c.mode;
    }
    CMilliseconds t;
    EXPECT_FALSE(z.run.GetProbeTimeOffset(2, t));
    EXPECT_FALSE(z.run.GetProbeTimeOffset(-1, t, false, false, false, true));

    // By global index: the overlay's probe answers with its own start time.
    CVekfile* overlay = vekfile_test::MakeRunWithProbes({1});
    overlay->GetProbeResult(0)->SetStartTime(Ms(7000));
    ASSERT_GE(z.run.AddOverlay(overlay), 0);
    // Global indexes count the run's own two probes first, so 2 is the overlay's first probe and 3
    // is past the end.
    ASSERT_TRUE(z.run.GetProbeTimeOffset(2, t, true, true, false, true));
    EXPECT_EQ(t.GetMilliseconds(), 7000);
    EXPECT_FALSE(z.run.GetProbeTimeOffset(3, t, true, true, false, true));

    // The largest alignment offset of a type.
    CMilliseconds largest(-1);
    z.product->SetProbeAlignmentMode(0);
    // Alignment switched off still succeeds, with 0; failure is kept for a missing product or a
    // type without probes.
    ASSERT_TRUE(z.run.GetLargestAlignmentOffset(0, false, largest));
    EXPECT_EQ(largest.GetMilliseconds(), 0) << "alignment off";
    z.product->SetProbeAlignmentMode(1);
    z.AddProbe(3)->SetAlignmentOffset(Ms(600));
    ASSERT_TRUE(z.run.GetLargestAlignmentOffset(0, false, largest));
    EXPECT_EQ(largest.GetMilliseconds(), 600) << "the type-4 probe's 900 does not count";
    // Index 2 is the run's own probe 3 added just above. With it disabled, the search limited to
    // enabled probes falls back to probe 1's 200.
    z.run.GetProbeResult(2)->SetEnabled(0);
    ASSERT_TRUE(z.run.GetLargestAlignmentOffset(0, true, largest));
    EXPECT_EQ(largest.GetMilliseconds(), 200);
    EXPECT_FALSE(z.run.GetLargestAlignmentOffset(5, false, largest)) << "no probe of the type";
    CVekfile bare;
    EXPECT_FALSE(bare.GetLargestAlignmentOffset(0, false, largest)) << "no product";
}

TEST(VekfileZones, ProbeValuesAtATime)
{
    ZonedRun z({1000});
    // Samples at 0 to 4000 ms on the run's axis; the probe's own time starts
    // at 1000 ms.
    CProbeResult* probe = z.AddProbe(1, 1000, 5);   // 21 31 41 51 61
    probe->SetStartTime(Ms(1000));
    struct Case {
        const char* name;
        long long time;
        bool aligned;
        bool ok;
        double value;
        int sample;
    };
    // On the run's axis the time is used as it is, so 2000 ms is sample 2. On the probe's own axis
    // its start of 1000 ms is added first, making 3000 ms and sample 3. The same shift takes 3500
    // to 4500, past the last sample at 4000 ms.
    const std::vector<Case> cases = {
        {"on the run's axis", 2000, false, true, 41.0, 2},
        {"on the probe's own axis", 2000, true, true, 51.0, 3},
        {"own axis start", 0, true, true, 31.0, 1},
        {"past the data", 5000, false, false, 0.0, 0},
        {"past the data on the own axis", 3500, true, false, 0.0, 0},
    };
    for (const Case& c : cases) {
        double value = 0.0;
        int sample = -1, isSample = -1;
        EXPECT_EQ(z.run.GetProbeValueAtTime(0, Ms(c.time), value, sample, isSample, false, c.aligned), c.ok)
            << c.name;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.name;
            EXPECT_EQ(sample, c.sample) << c.name;
            EXPECT_EQ(isSample, 1) << c.name;
        }
    }
    double value = 0.0;
    int sample = 0, isSample = 0;
    EXPECT_FALSE(z.run.GetProbeValueAtTime(1, Ms(0), value, sample, isSample));
    // This lookup goes by probe number, so 1 finds the probe at index 0, while the call above
    // fails for index 1. When there is no such probe the value is set to the largest double.
    ASSERT_TRUE(z.run.GetProbeValueAtTimeByNumber(1, Ms(3000), value));
    EXPECT_DOUBLE_EQ(value, 51.0);
    EXPECT_FALSE(z.run.GetProbeValueAtTimeByNumber(9, Ms(3000), value));
    EXPECT_EQ(value, std::numeric_limits<double>::max());

    // One value per probe: masked, disabled and missing ones are not set.
    z.AddProbe(2, 1000, 5);
    z.AddProbe(3, 1000, 5)->SetEnabled(0);
    z.AddProbe(4, 1000, 2);   // ends at 1000 ms
    std::vector<double> values;
    ASSERT_TRUE(z.run.GetProbeValuesAtTime(Ms(2000), values));
    // Probe 3 is disabled and probe 4 ends before 2000 ms. Both keep their places as unset, so a
    // position in the list still matches the probe index.
    EXPECT_EQ(values, (std::vector<double>{41.0, 42.0, kUnsetValue, kUnsetValue}));
    const std::vector<int> mask = {0, 1, 1, 1};
    // A list that already has a length is filled up to that length, here the first two probes.
    // Probe 1 is masked out and probe 2 reads 42.
    values.assign(2, 0.0);
    ASSERT_TRUE(z.run.GetProbeValuesAtTime(Ms(2000), values, false, 0, &mask));
    EXPECT_EQ(values, (std::vector<double>{kUnsetValue, 42.0})) << "the list keeps its length";
    // Both places in the list are masked out, so no value is set and the call reports failure.
    const std::vector<int> none = {0, 0, 1, 1};
    EXPECT_FALSE(z.run.GetProbeValuesAtTime(Ms(2000), values, false, 0, &none));
}

TEST(VekfileZones, ProbeValuesWhereTheProductIsInAZone)
{
    struct Case {
        const char* name;
        int ovenType;
        int zone;
        long long probeStart;
        bool ok;
        double entry, exit, middle;
    };
    // Probe 1 reads 21 + 10 every half second; zones of 1 m and 2 m at
    // 1 mm/ms, or for the timed oven 1 s and 2 s long.
    const std::vector<Case> cases = {
        {"zone at the entry: no line speed needed there", 0, 1, 0, true, 21.0, 41.0, 31.0},
        {"second zone", 0, 2, 0, true, 41.0, 81.0, 61.0},
        {"the probe's start moves the lookup", 0, 2, 1000, true, 61.0, 101.0, 81.0},
        {"timed oven", 1, 2, 0, true, 121.0, 161.0, 141.0},
        {"no such zone", 0, 9, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ZonedRun z({1000, 2000}, c.ovenType);
        if (c.ovenType == 1) {
            // The timed oven is looked up by the zones' own start times and durations, not by line
            // speed: zone 2 covers 5000..7000 ms, so it reads 121 and 161. The gap after zone 1
            // shows that the start is not derived from the zone before.
            z.oven->GetZone(1)->SetStartTime(Ms(0));
            z.oven->GetZone(1)->SetDuration(Ms(1000));
            z.oven->GetZone(2)->SetStartTime(Ms(5000));
            z.oven->GetZone(2)->SetDuration(Ms(2000));
        }
        z.AddProbe(1, 500, 21)->SetStartTime(Ms(c.probeStart));
        double entry = 0.0, exit = 0.0, middle = 0.0;
        EXPECT_EQ(z.run.GetProbeValuesAtZone(0, c.zone, entry, exit), c.ok) << c.name;
        EXPECT_EQ(z.run.GetProbeValueAtZoneMiddle(0, c.zone, middle), c.ok) << c.name;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(entry, c.entry) << c.name;
            EXPECT_DOUBLE_EQ(exit, c.exit) << c.name;
            EXPECT_DOUBLE_EQ(middle, c.middle) << c.name;
        } else {
            // A failed lookup overwrites both outputs with the largest double, so the zeros they
            // start with do not survive as readings.
            EXPECT_EQ(entry, std::numeric_limits<double>::max()) << c.name;
            EXPECT_EQ(exit, std::numeric_limits<double>::max()) << c.name;
        }
    }
    ZonedRun z({1000, 2000});
    double entry = 0.0, exit = 0.0;
    EXPECT_FALSE(z.run.GetProbeValuesAtZone(0, 1, entry, exit)) << "no probe";
    z.AddProbe(1, 500, 21);
    // Zone 2 starts at 1000 mm, exactly where the speed drops to 0, so its end at 3000 mm is never
    // reached and has no time.
    z.SetLine({{0, 1.0}, {1000, 0.0}});
    EXPECT_FALSE(z.run.GetProbeValuesAtZone(0, 2, entry, exit)) << "the line stops before the zone's end";
}

// ---------------------------------------------------------------------------
// Kiln positions

TEST(VekfileZones, KilnPositionInUnitsAndZones)
{
    struct Case {
        const char* name;
        long long time;
        bool perZone;
        bool subtractOne;
        bool ok;
        double position;
    };
    // A 10 m kiln of 10 units in 2 zones each, the car moving 1 mm/ms.
    const std::vector<Case> cases = {
        {"in units", 2500, false, false, true, 3.5},
        {"in zones of a unit", 2500, true, false, true, 6.0},
        {"at the far end", 10000, false, false, true, 11.0},
        {"at the far end, one off", 10000, false, true, true, 10.0},
        {"past the end", 12000, false, false, false, 0.0},
        {"past the end in zones", 10500, true, false, false, 0.0},
    };
    for (const Case& c : cases) {
        ZonedRun z({10000}, 4, 1.0, new CKilnRecipe);
        z.oven->SetScale(10.0);
        z.oven->SetCount(2);
        double position = 0.0;
        EXPECT_EQ(z.run.GetKilnPositionAtTime(Ms(c.time), c.perZone, position, c.subtractOne), c.ok) << c.name;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(position, c.position) << c.name;
        }
    }
    double position = 0.0;
    // The same oven with a plain CRecipe is refused, so the recipe type matters and not just the
    // oven type.
    ZonedRun plain({10000}, 4);
    plain.oven->SetScale(10.0);
    plain.oven->SetCount(2);
    EXPECT_FALSE(plain.run.GetKilnPositionAtTime(Ms(2500), false, position, false)) << "not a kiln recipe";
    ZonedRun flat({10000}, 4, 1.0, new CKilnRecipe);
    flat.oven->SetScale(0.0);
    flat.oven->SetCount(2);
    EXPECT_FALSE(flat.run.GetKilnPositionAtTime(Ms(2500), false, position, false)) << "no scale to divide by";
}

// ---------------------------------------------------------------------------
// Setters and the process-optimisation record

TEST(VekfileZones, LineSpeedZoneCalculationsAndProcessOptimisation)
{
    ZonedRun z({1000, 2000, 3000});
    z.SetLine({{0, 1.0}, {1000, 2.0}});
    // Index 1 changes the second stretch. With two stretches 2 and -1 are out of range and
    // ignored, and neither adds an entry.
    z.run.SetLineSpeed(0.5, 1);
    z.run.SetLineSpeed(9.0, 2);
    z.run.SetLineSpeed(9.0, -1);
    EXPECT_EQ(z.recipe->GetLineSpeed().m_speeds, (std::vector<double>{1.0, 0.5}));
    CVekfile bare;
    // Without a recipe the call has to return without doing anything.
    bare.SetLineSpeed(1.0, 0);

    // The recipe is given the parameters, while this pointer is kept to read the result after the
    // reset.
    auto* parameters = new CMaximumMinimumAnalysisParameters(0);
    CZoneCalculation ranges;
    ranges.SetCalculationType(CZoneCalculation::typeRanges);
    ranges.AddRange(1, 2);
    ranges.AddRange(2, 3);
    parameters->GetZoneCalculation() = ranges;
    z.recipe->AddAnalysisParameters(parameters);
    // The reset puts back a default calculation, which covers the whole run and no longer holds
    // the two ranges.
    z.run.ResetZoneCalculations();
    EXPECT_EQ(parameters->GetZoneCalculation(), CZoneCalculation());
    EXPECT_EQ(parameters->GetZoneCalculation().GetCalculationType(), CZoneCalculation::typeWholeRun);

    for (int i = 1; i <= 3; ++i)
        z.oven->GetZone(i)->SetDuration(Ms(i * 1000));
    CProcessOptimisation& record = z.recipe->GetProcessOptimisation();
    record.m_nSpeedChange = 40;
    // A marker entry shows whether the list is rebuilt. Without oven settings the speed change is
    // cleared to 0, but this list is left alone.
    record.m_times = {Ms(1)};
    z.run.FillProcessOptimisation();
    EXPECT_EQ(record.m_times, (std::vector<CMilliseconds>{Ms(1)})) << "no oven settings: arrays kept";
    EXPECT_EQ(record.m_nSpeedChange, 0);

    z.recipe->SetOvenSettings(COvenSettings(5));
    z.run.SetStartTimes(Ms(2000));
    z.run.SetFullZoom(Window(0, 60000));
    // With oven settings present the lists are rebuilt for the three inner zones: the old entry
    // makes way for their durations, and the zone changes are zeros. The line speed is taken from
    // the first stretch, 1.0, not from the 0.5 set on the second.
    z.run.FillProcessOptimisation();
    EXPECT_EQ(record.m_firstTime.GetMilliseconds(), 2000);
    EXPECT_DOUBLE_EQ(record.m_dLineSpeed, 1.0);
    EXPECT_EQ(record.m_processTime.GetMilliseconds(), 60000);
    EXPECT_EQ(record.m_zoneChanges, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(record.m_times, (std::vector<CMilliseconds>{Ms(1000), Ms(2000), Ms(3000)}));
}


// A temperature offset moves readings only: a sample without a reading keeps
// its marker, in the whole run and within one zone's window.
TEST(VekfileZones, ATemperatureOffsetLeavesSamplesWithoutAReadingAlone)
{
    // The value lies below 2 to the power 53, so a double could hold it less 5 exactly. An offset
    // applied by mistake would therefore show in the exact comparison.
    const double noReading = 8999999999999990.0;
    // Sets the marker before applying the offset, then reads back all six samples, so that changes
    // outside the zone would show up too.
    auto offsetRun = [&](ZonedRun& z, int zone) {
        CProbeResult* probe = z.AddProbe(1, 1000, 6);   // 21, 31, ... at 0, 1000, ... ms
        probe->SetSampleValue(2, noReading, 0);
        z.run.AddTemperatureOffset(-5.0, zone);
        std::vector<double> values;
        for (unsigned i = 0; i < 6; ++i)
            values.push_back(probe->GetValue(i));
        return values;
    };

    ZonedRun whole({});   // no inner zones: every reading moves
    EXPECT_EQ(offsetRun(whole, 0), (std::vector<double>{16, 26, noReading, 46, 56, 66}));

    // 1 mm/ms: zone 1 spans 1000 to 3400 ms, snapped outward to the samples
    // at 1000, 2000 and 3000 ms.
    ZonedRun zoned({1000, 2400, 1600});
    // The zone argument counts inner zones from 0, so 1 is the second one. 31 becomes 26 and 51
    // becomes 46, the marker between them stays, and the samples at 0, 4000 and 5000 ms keep their
    // values.
    EXPECT_EQ(offsetRun(zoned, 1), (std::vector<double>{21, 26, noReading, 46, 61, 71}));
}

} // namespace

}  // namespace vekfile_zones_test
