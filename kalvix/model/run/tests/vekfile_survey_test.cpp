/*
 * Checks the survey searches of a run (final stability and soak, overshoot, band entry, centre
 * time, gaps) and some window helpers against small made-up runs whose answers can be worked out
 * by hand. The tests fill a SurveyRun with probes, given as a number, a sample list and a sample
 * interval in milliseconds, and then call the method under test on its run. Sample i lies at i
 * times the interval unless a test moves the start, so expected times follow from sample counts.
 * Probes are added by number but addressed by an index from 0.
 */
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/survey/tests/survey_run_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vekfile_survey_test {

using namespace survey_run;

namespace {

// 10 s samples: from `from` up through the band to `to` in `steps` equal
// steps, then held at `to` for `hold` samples.
std::vector<double> Ramp(double from, double to, int steps, int hold)
{
    std::vector<double> values;
    // The end is inclusive, so the ramp has steps + 1 values: Ramp(70, 120, 5, 10) gives 70, 80
    // and so on to 120, then ten more 120s, 16 in all. Multiplying before dividing keeps the
    // arithmetic in double, where i / steps would be an integer division. steps must not be 0,
    // since 0.0 / 0 would put a NaN in the list.
    for (int i = 0; i <= steps; ++i)
        values.push_back(from + (to - from) * i / steps);
    values.insert(values.end(), static_cast<size_t>(hold), to);
    return values;
}

}  // namespace

TEST(VekfileSurveyChecks, FinalSoakAndStabilityFailForAProbeEndingAboveTheBand)
{
    SurveyRun s;
    s.Add(1, Steps({{20, 100.0}}), 10000);
    // Set point 100 with limits 5 and -5 makes a band of 95 to 105. The single closing sample of
    // 120 fails both checks although 19 samples lie inside.
    s.Add(2, Steps({{19, 100.0}, {1, 120.0}}), 10000);   // ends above the band
    CMilliseconds latest(0);
    EXPECT_FALSE(s.run->CheckFinalStability(100, 5, -5, latest, 0, 2, 10, CMilliseconds(60000), false,
                                            CMilliseconds(0), false, false));
    int checked = 0;
    EXPECT_FALSE(s.run->CheckFinalSoak(100, 5, -5, CMilliseconds(60000), 0, checked, false, CMilliseconds(0), false));

    SurveyRun inside;
    inside.Add(1, Steps({{20, 100.0}}), 10000);
    inside.Add(2, Steps({{20, 101.0}}), 10000);
    EXPECT_TRUE(inside.run->CheckFinalStability(100, 5, -5, latest, 0, 2, 10, CMilliseconds(60000), false,
                                                CMilliseconds(0), false, false));
    // Twenty samples 10 s apart start at 0, so the last one lies at 19 * 10000 = 190000 ms.
    EXPECT_EQ(latest.GetMilliseconds(), 190000);
    EXPECT_TRUE(inside.run->CheckFinalSoak(100, 5, -5, CMilliseconds(60000), 0, checked, false, CMilliseconds(0),
                                           false));
    EXPECT_EQ(checked, 2);

    SurveyRun humidity;   // no probe of the type: nothing was checked
    // The probe has measurement type 3 while the check asks for type 0. An empty selection counts
    // as a failure, not as a pass.
    humidity.Add(1, Steps({{20, 50.0}}), 10000, 3);
    EXPECT_FALSE(humidity.run->CheckFinalSoak(100, 5, -5, CMilliseconds(60000), 0, checked, false, CMilliseconds(0),
                                              false));
}

TEST(VekfileSurveyChecks, OvershootSearches)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        bool backward;
        bool overshoot;
    };
    // The limit passed below is 60 s. The slow rise climbs 1 per 10 s sample and needs 100 s from
    // 95 to 105, so it is no overshoot although it ends at 120 like the fast one.
    const Case cases[] = {
        // 90 -> 120 in 10 s steps of 10: through the band 95..105 in 30 s.
        {"fast rise backwards", Ramp(70, 120, 5, 10), true, true},
        {"slow rise backwards", Ramp(80, 120, 40, 10), true, false},
        {"rise into the band and stay, forwards", Ramp(50, 100, 5, 20), false, false},
        {"rise through the band, forwards", Ramp(70, 120, 5, 10), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurveyRun s;
        s.Add(1, c.values, 10000);
        // Both outputs start at -1, so the expected 0 and 1 can come only from the search. probe
        // receives an index: the probe numbered 1 is reported as 0.
        int probe = -1;
        int allPassed = -1;
        EXPECT_EQ(s.run->FindSetPointOvershoot(100, 5, CMilliseconds(60000), 0, probe, &allPassed, c.backward,
                                               nullptr, false, CMilliseconds(0), false),
                  c.overshoot);
        if (c.overshoot)
            EXPECT_EQ(probe, 0);
        else
            EXPECT_EQ(allPassed, 1);
    }
}

// Every probe passes the overshoot search only when each surveyed probe was
// examined: a probe without enough samples keeps the answer at 0, an empty
// place in the probe list does not.
TEST(VekfileSurveyChecks, OvershootAllPassedCountsOnlyExaminedProbes)
{
    struct Case {
        const char* name;
        int secondSamples;   // -1: an empty place in the list
        int allPassed;
    };
    const Case cases[] = {
        {"second probe examined", 30, 1},
        {"second probe too short", 3, 0},
        {"second place empty", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurveyRun s;
        s.Add(1, Ramp(50, 100, 5, 20), 10000);
        // The empty-place case still needs a probe here, of 10 samples, so that the list has a
        // second place to clear afterwards.
        s.Add(2, std::vector<double>(static_cast<size_t>(c.secondSamples > 0 ? c.secondSamples : 10), 100.0), 10000);
        if (c.secondSamples < 0) {
            // The pointer is fetched before its place is cleared, because the test deletes the
            // probe itself once the run no longer holds it.
            CProbeResult* held = s.run->GetProbeResult(1);
            ASSERT_TRUE(s.run->SetProbeResultAt(1, nullptr));
            delete held;
        }
        int probe = -1;
        int allPassed = -1;
        EXPECT_FALSE(s.run->FindSetPointOvershoot(100, 5, CMilliseconds(60000), 0, probe, &allPassed, false, nullptr,
                                                  false, CMilliseconds(0), false));
        EXPECT_EQ(allPassed, c.allPassed);
    }
}

TEST(VekfileSurveyChecks, BandEntryTimeIsTheLatestReturnIntoTheBand)
{
    SurveyRun s;
    s.Add(1, Steps({{5, 50.0}, {10, 100.0}}), 10000);   // inside from 50 s
    s.Add(2, Steps({{8, 50.0}, {7, 100.0}}), 10000);    // inside from 80 s
    CMilliseconds time;
    EXPECT_TRUE(s.run->FindBandEntryTime(105, 95, time, 0, false, CMilliseconds(0), false));
    EXPECT_EQ(time.GetMilliseconds(), 80000);
    // The third probe leaves the band on its last sample and never returns, so there is no entry
    // time for the run as a whole.
    s.Add(3, Steps({{14, 100.0}, {1, 110.0}}), 10000);
    EXPECT_FALSE(s.run->FindBandEntryTime(105, 95, time, 0, false, CMilliseconds(0), false));
}

TEST(VekfileSurveyChecks, CentreTimeLeavesOutProbesBelowTheLevel)
{
    SurveyRun s;
    // Samples 2 to 5 read 200, that is 20 s to 50 s, and the centre is (20 + 50) / 2 = 35 s. The
    // second probe stays under 150 and must not pull that value.
    s.Add(1, Steps({{2, 20.0}, {4, 200.0}, {4, 20.0}}), 10000);   // above from 20 s to 50 s
    s.Add(2, Steps({{10, 20.0}}), 10000);
    EXPECT_EQ(CVekfile::GetCentreTimeAboveLevel(s.run.get(), CDegreesC(150.0, kUnitCelsius)).GetMilliseconds(),
              35000);
    EXPECT_EQ(CVekfile::GetCentreTimeAboveLevel(nullptr, CDegreesC()).GetMilliseconds(), 0);
}

TEST(VekfileSurveyChecks, ProbesWithGapsAreListedOnce)
{
    SurveyRun s;
    std::vector<double> gappy(100, 20.0);
    gappy[10] = kUnsetNoReading;
    gappy[20] = kUnsetNoReading;
    s.Add(7, gappy, 1000);
    s.Add(8, std::vector<double>(100, 20.0), 1000);
    CString text;
    EXPECT_TRUE(s.run->GetProbesWithGapsText(false, false, text));
    // These are plain substring searches, so the probe numbers must be digits that appear nowhere
    // else in the text.
    EXPECT_NE(text.Find("7"), -1);
    EXPECT_EQ(text.Find("8"), -1);
    CString none;
    SurveyRun clean;
    clean.Add(1, std::vector<double>(10, 20.0), 1000);
    EXPECT_FALSE(clean.run->GetProbesWithGapsText(true, false, none));
}

TEST(VekfileSurveyRuns, ZoomShiftAndShownBaseRun)
{
    SurveyRun s;
    s.Add(1, Steps({{5, 20.0}}), 1000);
    // The shift is taken from the first sample interval segment: 3000 ms moves the window from
    // 100..200 to 3100..3200.
    s.run->GetProbeResult(0)->GetSampleIntervalSegment(0)->SetStartTime(CMilliseconds(3000));
    CZoom zoom(CMilliseconds(100), CMilliseconds(200), 0.0, 1.0);
    s.run->ShiftZoomByProbeStart(zoom, 0);
    EXPECT_EQ(zoom.GetStartTime().GetMilliseconds(), 3100);
    EXPECT_EQ(zoom.GetEndTime().GetMilliseconds(), 3200);
    CZoom other(CMilliseconds(100), CMilliseconds(200), 0.0, 1.0);
    s.run->ShiftZoomByProbeStart(other, 3);   // no humidity probe: unchanged
    EXPECT_EQ(other.GetStartTime().GetMilliseconds(), 100);
    EXPECT_TRUE(s.run->IsBaseRunShown());
    s.run->m_bShowBaseRun = 0;
    EXPECT_FALSE(s.run->IsBaseRunShown());
}

TEST(VekfileSurveyRuns, MinMaxInAWindowTakesOnlySetSamplesInside)
{
    SurveyRun s;
    s.Add(1, {10, 50, kUnsetNoReading, 30, 90}, 1000);
    const CProbeResult* probe = s.run->GetProbeResult(0);
    double highest = 0.0;
    double lowest = 0.0;
    // Both window ends count: 50 lies at 1000 ms and 30 at 3000 ms. The unset sample at 2000 ms is
    // skipped, and 10 and 90 lie outside.
    EXPECT_EQ(probe->GetMinMaxInWindow(CZoom(CMilliseconds(1000), CMilliseconds(3000), 0, 0), highest, lowest, 0), 1);
    EXPECT_DOUBLE_EQ(highest, 50.0);
    EXPECT_DOUBLE_EQ(lowest, 30.0);
    probe->GetMinMaxInWindow(CZoom(CMilliseconds(9000), CMilliseconds(9500), 0, 0), highest, lowest, 0);
    // With no sample in the window the results cross over, highest below lowest, which lets a
    // caller recognise the empty case.
    EXPECT_EQ(highest, -kLargestDouble);
    EXPECT_EQ(lowest, kLargestDouble);
}

}  // namespace vekfile_survey_test
