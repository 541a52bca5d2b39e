// Ideal and tolerance curves: stored forms, copies, trace layout, band
// building and the judgement of probes and runs.
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/testing/model_a_fixture.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace tolerance_curve_test {

namespace {

using model_a::ArchiveBytes;
using model_a::Bytes;

CDegreesC C(double v)
{
    return CDegreesC(v, kUnitCelsius);
}

// Makes a trace of one segment, with sample i at start + i * interval. The caller owns the result:
// it is either kept in a unique_ptr or handed to a curve or run that takes it over.
CProbeResult* Trace(const std::vector<double>& values, long long interval, long long start = 0, int number = 0)
{
    auto* trace = new CProbeResult(number);
    trace->AppendSegment(values.data(), CMilliseconds(interval), CMilliseconds(start),
                         static_cast<int>(values.size()));
    return trace;
}

// Runs the body against a storing archive over a memory file and returns what was written. The
// tests use it to get the bytes of one class level alone or of a whole object.
Bytes Store(const std::function<void(CArchive&)>& body)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        body(ar);
        // The archive buffers its output. Without closing it first, the length read below would
        // miss the bytes still in the buffer.
        ar.Close();
    }
    Bytes bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Runs the body against a loading archive over the given bytes. Nothing is caught here, so an
// archive error that the object's own Serialize lets through ends the test as a failure.
void Load(const Bytes& bytes, const std::function<void(CArchive&)>& body)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    body(ar);
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A band of constant 100 °C from 0 to 10 s every second, inner band ±5 °C,
// outer band ±10 °C.
std::unique_ptr<CToleranceCurve> FlatBand(int bandCount = 2)
{
    // The source trace is freed on return while the curve lives on, so the constructor has to
    // build traces of its own from it. The offsets go in as inner upper, inner lower, outer upper,
    // outer lower.
    std::unique_ptr<CProbeResult> ideal(Trace(std::vector<double>(11, 100.0), 1000));
    auto curve = std::make_unique<CToleranceCurve>(ideal.get(), 11, C(5), C(5), C(10), C(10), nullptr);
    // With a band count of 1 the probes are judged by the outer limits alone; with 2 the inner
    // limits count too.
    curve->SetBandCount(bandCount);
    return curve;
}

}  // namespace

TEST(IdealCurve, StoredFormIsTheRunRecordThenTagCountAndInterval)
{
    CIdealCurve curve;
    curve.SetPointCount(250);
    curve.SetInterval(CMilliseconds(1234));
    // The qualified call bypasses the override and writes the base part alone. What the full
    // record has beyond these bytes is the curve's own part.
    const Bytes run = Store([&](CArchive& ar) { curve.CVekfile::Serialize(ar); });
    const Bytes full = Store([&](CArchive& ar) { curve.Serialize(ar); });
    EXPECT_EQ(full, Concat(run, ArchiveBytes().Class("CIdealCurve", 1).I32(250).I64(1234).bytes));

    CIdealCurve back;
    Load(full, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetPointCount(), 250);
    EXPECT_EQ(back.GetInterval(), CMilliseconds(1234));
}

TEST(IdealCurve, PointCountLearnedFromTheFirstTraceAndProcessFileNotOwned)
{
    CIdealCurve empty;
    EXPECT_EQ(empty.GetPointCount(), 0);
    EXPECT_EQ(empty.m_bProcessFileBorrowed, 1);

    CIdealCurve curve;
    // The curve takes over the trace. Its 250 samples become the point count, since none was set
    // before.
    curve.AddProbeResult(Trace(std::vector<double>(250, 20.0), 100));
    EXPECT_EQ(curve.GetPointCount(), 250);
    curve.RemoveAllProbes();
    EXPECT_EQ(curve.GetPointCount(), 250);   // kept once learned
    // The class derives from CVekfile in C++, but its runtime class chain does not say so. Code
    // that sorts objects by IsKindOf(CVekfile) will not see ideal curves.
    EXPECT_FALSE(curve.IsKindOf(RUNTIME_CLASS(CVekfile)));
}

TEST(ToleranceCurve, StoredFormOfTheCurrentSchema)
{
    CToleranceCurve curve;
    curve.SetValid(1);
    curve.SetPointCount(84);
    curve.SetInterval(CMilliseconds(10));
    curve.SetBandCount(1);
    curve.SetCurveKind(2);
    const Bytes run = Store([&](CArchive& ar) { curve.CVekfile::Serialize(ar); });
    const Bytes full = Store([&](CArchive& ar) { curve.Serialize(ar); });
    // The tail after the run record is the build status, point count, interval as 64 bits, band
    // count and curve kind. The closing 0 belongs to a curve without advanced band information.
    EXPECT_EQ(full,
              Concat(run, ArchiveBytes().Class("CToleranceCurve", 4).I32(1).I32(84).I64(10).I32(1).I32(2).I32(0).bytes));
}

// Each older schema ends earlier in the same field order. Schema 1 has no band count and gets 2,
// schemas 1 and 2 have no curve kind and get 0, and none of the three holds advanced band
// information.
TEST(ToleranceCurve, OlderSchemasFillTheFieldsTheyLack)
{
    CToleranceCurve source;
    const Bytes run = Store([&](CArchive& ar) { source.CVekfile::Serialize(ar); });
    struct Case {
        int schema;
        int expectedBands;
        int expectedKind;
    };
    for (const Case& c : {Case{1, 2, 0}, Case{2, 1, 0}, Case{3, 1, 2}}) {
        SCOPED_TRACE(c.schema);
        ArchiveBytes tail;
        // Status 1, 7 points and 500 ms are common to all schemas. The band count follows from
        // schema 2 on and the kind from schema 3 on.
        tail.Class("CToleranceCurve", c.schema).I32(1).I32(7).I64(500);
        if (c.schema >= 2)
            tail.I32(1);
        if (c.schema >= 3)
            tail.I32(2);
        CToleranceCurve curve;
        // The band count starts at a value no case expects, and an information object is put in
        // place. The results below can then come only from the load, which has to set the default
        // and drop the old object.
        curve.SetBandCount(0);
        curve.SetAdvancedBandInfo(new CToleranceCurveAdvancedBandInformation);
        Load(Concat(run, tail.bytes), [&](CArchive& ar) { curve.Serialize(ar); });
        EXPECT_EQ(curve.GetBuildStatus(), 1);
        EXPECT_EQ(curve.GetPointCount(), 7);
        EXPECT_EQ(curve.GetInterval(), CMilliseconds(500));
        EXPECT_EQ(curve.GetBandCount(), c.expectedBands);
        EXPECT_EQ(curve.GetCurveKind(), c.expectedKind);
        EXPECT_EQ(curve.GetAdvancedBandInfo(), nullptr);
    }
}

// Copying and assigning must give the same result: the status, all five traces and an information
// object of their own.
TEST(ToleranceCurve, AssignmentKeepsTheBuildStatusAsCopyingDoes)
{
    CToleranceCurve built;
    ASSERT_EQ(built.BuildBandFromTemplate(CMilliseconds(600000), C(25), C(200), C(5), C(5), C(10), C(10)), 1);
    auto* info = new CToleranceCurveAdvancedBandInformation;
    info->m_innerLower = {1.5, 2.5};
    built.SetAdvancedBandInfo(info);

    CToleranceCurve copied(built);
    CToleranceCurve assigned;
    assigned = built;
    for (const CToleranceCurve* curve : {&copied, &assigned}) {
        EXPECT_EQ(curve->GetBuildStatus(), 1);
        EXPECT_EQ(curve->GetProbeCount(), 5);
        ASSERT_NE(curve->GetAdvancedBandInfo(), nullptr);
        // The object must be a different one with equal content. If both curves held the same
        // pointer, changing or destroying one curve would reach into the other.
        EXPECT_NE(curve->GetAdvancedBandInfo(), info);
        EXPECT_EQ(*curve->GetAdvancedBandInfo(), *info);
        EXPECT_DOUBLE_EQ(curve->GetIdealTrace()->GetValue(1), 200.0);
    }
    // Self-assignment must not clear the traces before copying them, or the curve would end up
    // empty.
    assigned = assigned;
    EXPECT_EQ(assigned.GetBuildStatus(), 1);
    EXPECT_EQ(assigned.GetProbeCount(), 5);
}

TEST(ToleranceCurve, ProbeCountHoldsDisabledTracesAndPositionsOutsideAreNull)
{
    CToleranceCurve curve;
    curve.BuildBandFromTemplate(CMilliseconds(600000), C(25), C(200), C(5), C(5), C(10), C(10));
    // Disabled traces keep their place and are still counted, so positions 0 to 4 stay valid for a
    // loop up to the probe count. One step outside on either end gives null, not an error.
    curve.GetTrace(1)->SetEnabled(0);
    curve.GetTrace(3)->SetEnabled(0);
    EXPECT_EQ(curve.GetProbeCount(), 5);
    EXPECT_EQ(curve.GetTrace(-1), nullptr);
    EXPECT_EQ(curve.GetTrace(5), nullptr);
}

TEST(ToleranceCurve, SettingATraceRemovesTheOldOneAndAppendsTheNew)
{
    CToleranceCurve curve;
    curve.BuildBandFromTemplate(CMilliseconds(600000), C(25), C(200), C(5), C(5), C(10), C(10));
    CProbeResult* innerLower = curve.GetInnerLowerTrace();
    CProbeResult* outerLower = curve.GetOuterLowerTrace();
    // Made with number 0; setting it as the ideal gives it number 3. After this call a position no
    // longer tells what a trace is: the ideal lies at position 4 but keeps the ideal's number.
    CProbeResult* ideal = Trace({1, 2, 3, 4, 5, 6, 7}, 100);
    curve.SetIdealTrace(ideal);

    ASSERT_EQ(curve.GetProbeCount(), 5);
    EXPECT_EQ(curve.GetTrace(2), innerLower);   // the traces after the old ideal move down
    EXPECT_EQ(curve.GetTrace(3), outerLower);
    EXPECT_EQ(curve.GetTrace(4), ideal);        // the new one comes last
    EXPECT_EQ(ideal->GetProbeNumber(), 3);
    // The point count follows the new ideal's 7 samples, although the limit traces still have the
    // 3 points of the triangle template.
    EXPECT_EQ(curve.GetPointCount(), 7);
}

TEST(ToleranceCurve, TemplatesOfTheKinds)
{
    // Oven: 84 points; the ideal starts at 9.638554 % and peaks at 52.581522 % of D.
    COvenToleranceCurve oven;
    ASSERT_EQ(oven.BuildBandFromTemplate(CMilliseconds(1000000), C(25), C(245), C(0), C(0), C(0), C(0)), 1);
    EXPECT_EQ(oven.GetPointCount(), 84);
    EXPECT_EQ(oven.GetBuildStatus(), 1);
    // The interval stays at 10 ms although 84 points span 1000 s. It is not the distance between
    // template points, so their times have to be read from the samples.
    EXPECT_EQ(oven.GetInterval(), CMilliseconds(10));
    const CProbeResult* ideal = oven.GetIdealTrace();
    ASSERT_NE(ideal, nullptr);
    ASSERT_EQ(ideal->GetSampleCount(), 84);
    double value = 0;
    CMilliseconds time;
    CMilliseconds interval;
    ASSERT_TRUE(ideal->GetSample(0, value, time, interval));
    // 25 + 0.09638554 * 220 = 46.2048188: the template's percentage is taken of the span from
    // start to peak.
    EXPECT_NEAR(value, 46.2048188, 1e-6);
    EXPECT_EQ(time, CMilliseconds(0));
    ASSERT_TRUE(ideal->GetSample(42, value, time, interval));
    EXPECT_NEAR(value, 245.0, 1e-9);
    EXPECT_EQ(time, CMilliseconds(525815));

    // Plain curve: the triangle; negative offsets count as 0.
    CToleranceCurve plain;
    plain.BuildBandFromTemplate(CMilliseconds(600000), C(20), C(220), C(-5), C(-5), C(10), C(10));
    // The triangle starts at 20, peaks at 220 after half the duration and returns to 20. The inner
    // offsets of -5 count as 0, so the inner upper limit lies on the ideal, while the outer lower
    // limit is 10 below it.
    const long long times[3] = {0, 300000, 600000};
    const double values[3] = {20, 220, 20};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(plain.GetIdealTrace()->GetSample(i, value, time, interval));
        EXPECT_EQ(time, CMilliseconds(times[i]));
        EXPECT_DOUBLE_EQ(value, values[i]);
        EXPECT_DOUBLE_EQ(plain.GetInnerUpperTrace()->GetValue(static_cast<unsigned>(i)), values[i]);
        EXPECT_DOUBLE_EQ(plain.GetOuterLowerTrace()->GetValue(static_cast<unsigned>(i)), values[i] - 10);
    }

    // Food ignores start and peak; furnace and reflow clone as plain curves.
    CMultiToleranceCurve food;
    // A start of 500 and a peak of 900 would show at once if they were used. The ideal still runs
    // from 9.5 to 81.5.
    food.BuildBandFromTemplate(CMilliseconds(1000000), C(500), C(900), C(0), C(0), C(0), C(0));
    EXPECT_DOUBLE_EQ(food.GetIdealTrace()->GetValue(0), 9.5);
    EXPECT_DOUBLE_EQ(food.GetIdealTrace()->GetValue(99), 81.5);
    CFurnaceToleranceCurve furnace;
    // The clone has lost its kind: its runtime class is the plain curve, so it must not be cast
    // back to the furnace class.
    std::unique_ptr<CIdealCurve> clone(furnace.Clone());
    EXPECT_STREQ(clone->GetRuntimeClass()->m_lpszClassName, "CToleranceCurve");
}

TEST(ToleranceCurve, ResampleGridAndItsRefusals)
{
    // Two samples 1001 ms apart. Eleven points make ten steps of 100.1 ms, cut to 100; two points
    // make one step of 1001 ms. One point would mean dividing by zero steps and is refused, as is
    // none.
    std::unique_ptr<CProbeResult> source(Trace({10.0, 20.0}, 1001));
    CToleranceCurve curve;
    CMilliseconds start;
    CMilliseconds interval;
    struct Case {
        int points;
        bool built;
        long long interval;
    };
    for (const Case& c : {Case{11, true, 100}, Case{2, true, 1001}, Case{1, false, -1}, Case{0, false, -1}}) {
        SCOPED_TRACE(c.points);
        // Reset for each case, because a refusal must leave the caller's interval untouched and
        // the -1 is how that shows.
        interval = CMilliseconds(-1);
        EXPECT_EQ(curve.ComputeResampleGrid(source.get(), c.points, start, interval), c.built);
        EXPECT_EQ(interval, CMilliseconds(c.interval));
    }
    // A single point gives no grid: every builder refuses and sets no trace.
    CToleranceCurve one(source.get(), 1, C(5), C(5), C(10), C(10), nullptr);
    // A constructor cannot return a failure, so build status 0 is the sign to look for. The same
    // holds for the constructors from two sources and from given limit traces.
    EXPECT_EQ(one.GetBuildStatus(), 0);
    EXPECT_EQ(one.GetProbeCount(), 0);
    CToleranceCurve sources(source.get(), source.get(), 1, C(5), C(5), C(10), C(10), nullptr);
    EXPECT_EQ(sources.GetBuildStatus(), 0);
    CToleranceCurve traces(source.get(), 1, source.get(), source.get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(traces.GetBuildStatus(), 0);
}

TEST(ToleranceCurve, BandsFromOffsetsAndSourcesKeepAboveAbsoluteZero)
{
    std::unique_ptr<CProbeResult> ideal(Trace({-250.0, -250.0, -250.0}, 1000));
    // The limits are held at -273 one by one. The inner lower limit would be -250 - 50 = -300 and
    // stops at -273, while the outer lower limit, -250 - 20 = -270, is left as it is.
    CToleranceCurve curve(ideal.get(), 3, C(5), C(50), C(10), C(20), nullptr);
    ASSERT_EQ(curve.GetBuildStatus(), 1);
    EXPECT_EQ(curve.GetInterval(), CMilliseconds(1000));
    EXPECT_DOUBLE_EQ(curve.GetOuterUpperTrace()->GetValue(1), -240.0);
    EXPECT_DOUBLE_EQ(curve.GetInnerUpperTrace()->GetValue(1), -245.0);
    EXPECT_DOUBLE_EQ(curve.GetIdealTrace()->GetValue(1), -250.0);
    EXPECT_DOUBLE_EQ(curve.GetInnerLowerTrace()->GetValue(1), -273.0);
    EXPECT_DOUBLE_EQ(curve.GetOuterLowerTrace()->GetValue(1), -270.0);

    // Two sources: the band and the sources themselves at positions 5 and 6.
    std::unique_ptr<CProbeResult> upper(Trace({100.0, 110.0, 120.0}, 1000));
    std::unique_ptr<CProbeResult> lower(Trace({-260.0, 90.0, 100.0}, 1000));
    // The upper limits are drawn from the first source and the lower ones from the second: 120 +
    // 10 = 130 for the outer upper, -260 - 5 = -265 for the inner lower, and -260 - 20 = -280,
    // held at -273, for the outer lower.
    CToleranceCurve band(upper.get(), lower.get(), 3, C(5), C(5), C(10), C(20), nullptr);
    ASSERT_EQ(band.GetBuildStatus(), 1);
    // Five band traces plus the two sources. A curve built this way has more than five traces, so
    // code must not take the last one for a limit. Numbers run one ahead of positions.
    ASSERT_EQ(band.GetProbeCount(), 7);
    EXPECT_DOUBLE_EQ(band.GetOuterUpperTrace()->GetValue(2), 130.0);
    EXPECT_DOUBLE_EQ(band.GetInnerLowerTrace()->GetValue(0), -265.0);
    EXPECT_DOUBLE_EQ(band.GetOuterLowerTrace()->GetValue(0), -273.0);
    EXPECT_EQ(band.GetTrace(5)->GetProbeNumber(), 6);
    EXPECT_DOUBLE_EQ(band.GetTrace(6)->GetValue(1), 90.0);
}

// The grades are not in order of quality: 1 is inside the inner band, 2 is inside the outer band
// only and 0 is a failure. With one band, 107 gets grade 1 because the inner limit of 105 is not
// looked at.
TEST(ToleranceCurve, CheckProbeGrades)
{
    struct Case {
        const char* name;
        int bandCount;
        double excursion;   // value of sample 4; the others are 100 °C
        int grade;
        long long firstFailure;
    };
    const Case cases[] = {
        {"inside the inner band", 2, 103.0, 1, -1},
        {"outer band only", 2, 107.0, 2, -1},
        {"outside", 2, 115.0, 0, 4000},
        {"below, outside", 2, 85.0, 0, 4000},
        {"on the inner limit", 2, 105.0, 1, -1},
        {"one band, inside the outer", 1, 107.0, 1, -1},
        {"one band, outside", 1, 111.0, 0, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = FlatBand(c.bandCount);
        std::vector<double> values(11, 100.0);
        values[4] = c.excursion;
        std::unique_ptr<CProbeResult> probe(Trace(values, 1000));
        // The times start at -1, which no sample has. A probe that passes leaves the first failure
        // time at -1; one that fails at sample 4 gives 4000 ms.
        CMilliseconds first(-1);
        CMilliseconds last(-1);
        EXPECT_EQ(curve->CheckProbe(probe.get(), 0, nullptr, 0, &first, &last), c.grade);
        EXPECT_EQ(first, CMilliseconds(c.firstFailure));
        // Both passing grades count as in band, so the short form cannot tell the inner band from
        // the outer.
        EXPECT_EQ(curve->IsProbeInBand(probe.get(), 0), c.grade > 0);
    }
    auto curve = FlatBand();
    EXPECT_EQ(curve->CheckProbe(nullptr, 0), 0);
    // Wait for start: a probe that never reaches the inner upper start value.
    std::unique_ptr<CProbeResult> cold(Trace(std::vector<double>(11, 100.0), 1000));
    // Every reading is inside the band and would get grade 1 without the wait. With it, judging
    // starts once the probe reaches the inner upper start value of 105; at a constant 100 it never
    // does, and the grade is 0.
    EXPECT_EQ(curve->CheckProbe(cold.get(), 0, nullptr, 1), 0);
    // The limit itself is still inside: 100 + 10 = 110 passes and 110.5 does not. A null lower
    // trace is accepted, and the reading is then held against the upper one.
    EXPECT_EQ(curve->IsInBand(110.0, CMilliseconds(2000), curve->GetOuterUpperTrace(), nullptr), 1);
    EXPECT_EQ(curve->IsInBand(110.0, CMilliseconds(2000), curve->GetOuterUpperTrace(),
                              curve->GetOuterLowerTrace()), 1);
    EXPECT_EQ(curve->IsInBand(110.5, CMilliseconds(2000), curve->GetOuterUpperTrace(),
                              curve->GetOuterLowerTrace()), 0);
}

// Timeline states run the other way from the probe grades: 2 is inside the inner band, 1 is inside
// the outer band only, 0 is outside. Times and states are parallel lists with one entry where the
// state changes, not one per sample.
TEST(ToleranceCurve, BandStateTimelineOfARun)
{
    auto curve = FlatBand();
    std::vector<double> values(14, 100.0);
    values[3] = 107.0;   // outer band only at 3 s
    CVekfile run;
    run.AddProbeResult(Trace(values, 1000, 0, 1));
    std::vector<CMilliseconds> times;
    std::vector<unsigned> states;
    curve->GetBandStateTimeline(&run, &times, &states);
    // The state falls to 1 at 3 s and returns to 2 at 4 s. The run lasts until 13 s, but the
    // band's last point is at 10 s, and the list closes one step later at 11 s.
    const std::vector<CMilliseconds> expectedTimes = {CMilliseconds(0), CMilliseconds(3000), CMilliseconds(4000),
                                                      CMilliseconds(11000)};
    EXPECT_EQ(times, expectedTimes);
    EXPECT_EQ(states, (std::vector<unsigned>{2, 1, 2, 2}));

    // No lists or no run: nothing happens.
    curve->GetBandStateTimeline(nullptr, &times, &states);
    // The lists still held the four entries of the call before, so a missing run empties them and
    // no stale timeline is left behind.
    EXPECT_TRUE(times.empty());
    EXPECT_TRUE(states.empty());
}

// Traces of one segment are read a stretch at a time and their limits in
// place; traces of a segment per sample sample by sample. Both must judge
// the same readings at the same times alike, with and without a reading
// missing and with a limit that has no reading at one time (looked up
// around it).
TEST(ToleranceCurve, JudgedAlikeReadInPlaceOrSampleBySample)
{
    // The ideal climbs by 2 per second from 100 to 180, so a reading held against the limit of a
    // neighbouring sample would be judged by limits that are 2 off.
    const int points = 41;
    std::vector<double> ramp;
    for (int i = 0; i < points; ++i)
        ramp.push_back(100.0 + 2.0 * i);
    std::unique_ptr<CProbeResult> ideal(Trace(ramp, 1000));
    CToleranceCurve curve(ideal.get(), points, C(5), C(5), C(10), C(10), nullptr);
    ASSERT_EQ(curve.GetBuildStatus(), 1);
    // A copy with its own traces: the hole made in its limit below does not reach the first curve,
    // which the other cases still use.
    CToleranceCurve gapped(curve);
    // The inner upper limit without a reading at 12 s: 126 + 5 by the line
    // between its neighbours.
    gapped.GetInnerUpperTrace()->GetRawMeasurements()->SetValue(12, kSampleNoReading);
    // The reading was changed in the raw measurements, behind the trace's back. Without this call
    // the trace could go on answering from values cached before the change.
    gapped.GetInnerUpperTrace()->InvalidateCache();

    auto oneSegment = [](const std::vector<double>& values) { return std::unique_ptr<CProbeResult>(Trace(values, 1000)); };
    // The start times are exactly those of the one-segment trace. The intervals alternate between
    // 1000 and 1001 ms, which keeps neighbouring segments unlike while every sample stays at its
    // time.
    auto segmentPerSample = [](const std::vector<double>& values) {
        auto trace = std::make_unique<CProbeResult>(0);
        for (std::size_t i = 0; i < values.size(); ++i)
            trace->AppendSegment(&values[i], CMilliseconds(1000 + static_cast<long long>(i % 2)),
                                 CMilliseconds(static_cast<long long>(i) * 1000), 1);
        return trace;
    };
    // In the gapped cases the missing limit at 12 s lies between 127 at 11 s and 131 at 13 s, so
    // it is 129. With the ideal at 124, an offset of 4.5 gives 128.5, inside, and 5.5 gives 129.5,
    // which is in the outer band only.
    struct Case {
        const char* name;
        const CToleranceCurve* curve;
        std::vector<std::pair<int, double>> offsets;   // sample, offset from the ideal
        int grade;
        long long firstFailure;
    } cases[] = {
        {"inside", &curve, {{3, 4.0}}, 1, -1},
        {"outer band only", &curve, {{7, 7.0}}, 2, -1},
        {"outside", &curve, {{7, 7.0}, {20, -11.0}, {30, 12.0}}, 0, 20000},
        {"a missing reading", &curve, {{20, 1e15}}, 1, -1},
        {"inside where a limit has no reading", &gapped, {{12, 4.5}}, 1, -1},
        {"above where a limit has no reading", &gapped, {{12, 5.5}}, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values(ramp);
        // 1e15 is a marker, not an offset: it puts the no-reading value in the sample. A missing
        // reading is passed over and does not count as a failure.
        for (const auto& [sample, offset] : c.offsets)
            values[static_cast<std::size_t>(sample)] = offset == 1e15 ? kSampleNoReading : ramp[sample] + offset;
        auto whole = oneSegment(values);
        auto pieces = segmentPerSample(values);
        // These two counts guard the comparison. If both traces had the same segment layout they
        // would be read the same way, and equal results would prove nothing.
        ASSERT_EQ(whole->GetSampleIntervalCount(), 1);
        ASSERT_EQ(pieces->GetSampleIntervalCount(), points);
        for (const CProbeResult* probe : {whole.get(), pieces.get()}) {
            CMilliseconds first(-1);
            CMilliseconds last(-1);
            // In the outside case, sample 7 is only out of the inner band and does not count as a
            // failure. Sample 20, at 11 below the ideal, is the first beyond an outer limit, hence
            // 20000 ms.
            EXPECT_EQ(c.curve->CheckProbe(probe, 0, nullptr, 0, &first, &last), c.grade);
            EXPECT_EQ(first, CMilliseconds(c.firstFailure));
        }

        // The timeline over a run of both (a second probe of each kind
        // inside the band).
        std::vector<CMilliseconds> expectedTimes;
        std::vector<unsigned> expectedStates;
        // The one-segment run has to come first: its timeline is what the second run is compared
        // with.
        for (int kind = 0; kind < 2; ++kind) {
            CVekfile run;
            auto probe = kind == 0 ? oneSegment(values) : segmentPerSample(values);
            auto inside = kind == 0 ? oneSegment(ramp) : segmentPerSample(ramp);
            // The two probes get different numbers before the run takes them over; both were made
            // with number 0.
            probe->SetProbeNumber(1);
            inside->SetProbeNumber(2);
            run.AddProbeResult(probe.release());
            run.AddProbeResult(inside.release());
            std::vector<CMilliseconds> times;
            std::vector<unsigned> states;
            c.curve->GetBandStateTimeline(&run, &times, &states);
            if (kind == 0) {
                expectedTimes = times;
                expectedStates = states;
                ASSERT_FALSE(states.empty());
                // The worst state on the timeline must agree with the probe's grade, though the
                // scales differ: grade 1 is state 2, grade 2 is state 1 and grade 0 is state 0.
                // The list is checked for being empty first, since min_element would then give
                // nothing to read.
                EXPECT_EQ(*std::min_element(states.begin(), states.end()), c.grade == 1 ? 2u : c.grade == 2 ? 1u : 0u);
            } else {
                EXPECT_EQ(times, expectedTimes);
                EXPECT_EQ(states, expectedStates);
            }
        }
    }
}

TEST(ToleranceCurveDocument, RoundTripGivesIdenticalBytes)
{
    model_a::ScratchDir dir;
    const std::string first = dir.File("first.tol");
    const std::string second = dir.File("second.tol");
    COvenToleranceCurve curve;
    curve.BuildBandFromTemplate(CMilliseconds(1000000), C(25), C(245), C(5), C(5), C(10), C(10));
    auto* info = new CToleranceCurveAdvancedBandInformation;
    info->m_outerUpper = {3.0};
    curve.SetAdvancedBandInfo(info);
    curve.SetFilename(first.c_str());   // loading names the curve after its file
    // The run's own load fills its sample statistics: start from a loaded curve.
    ASSERT_EQ(SaveToleranceCurve(&curve, first.c_str()), 1);
    // The first save only serves to get a loaded curve. That curve is saved over the same file,
    // and the comparison starts from this second state.
    COvenToleranceCurve loaded;
    ASSERT_EQ(LoadToleranceCurve(&loaded, first.c_str(), 0), 1);
    ASSERT_EQ(SaveToleranceCurve(&loaded, first.c_str()), 1);

    COvenToleranceCurve back;
    ASSERT_EQ(LoadToleranceCurve(&back, first.c_str(), 0), 1);
    EXPECT_EQ(back.GetPointCount(), 84);
    EXPECT_EQ(back.GetBuildStatus(), 1);
    ASSERT_NE(back.GetAdvancedBandInfo(), nullptr);
    EXPECT_EQ(back.GetAdvancedBandInfo()->m_outerUpper, std::vector<double>{3.0});
    ASSERT_EQ(SaveToleranceCurve(&back, second.c_str()), 1);
    const auto before = model_a::DumpFile(first);
    const auto after = model_a::DumpFile(second);
    // Equal counts together with every name of the first file found in the second mean that both
    // hold the same set of names. The name is asserted before at(), which throws on a missing one.
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [name, bytes] : before) {
        SCOPED_TRACE(name);
        ASSERT_EQ(after.count(name), 1u);
        const Bytes& other = after.at(name);
        EXPECT_EQ(bytes.size(), other.size());
        // The loop stops at the end of the shorter stream; a difference in length has already been
        // reported above. One message per stream is enough, so it breaks off at the first
        // differing byte.
        for (std::size_t i = 0; i < bytes.size() && i < other.size(); ++i)
            if (bytes[i] != other[i]) {
                std::string a, b;
                for (std::size_t k = i > 24 ? i - 24 : 0; k < i + 16 && k < bytes.size(); ++k) {
                    a += std::to_string(bytes[k]) + " ";
                    b += std::to_string(other[k]) + " ";
                }
                ADD_FAILURE() << "first difference at byte " << i << "\n" << a << "\n" << b;
                break;
            }
    }

    // A plain curve file read into a kind goes through the common part.
    CToleranceCurve plain;
    plain.BuildBandFromTemplate(CMilliseconds(600000), C(20), C(220), C(5), C(5), C(10), C(10));
    ASSERT_EQ(SaveToleranceCurve(&plain, first.c_str()), 1);
    // The file holds a plain curve, without a kiln record. Loading it still succeeds and brings
    // the five traces, and the curve takes the name of the file it was read from.
    CKilnToleranceCurve kiln;
    ASSERT_EQ(LoadToleranceCurve(&kiln, first.c_str(), 0), 1);
    EXPECT_EQ(kiln.GetProbeCount(), 5);
    EXPECT_EQ(kiln.GetFilename(), CString(first.c_str()));
}

TEST(ToleranceCurveKinds, ParametersObjectsThroughCopiesAndStoredRecords)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("kind.rec");

    // Stored without a parameters object, an oven curve loads without one;
    // a copy always has one.
    COvenToleranceCurve oven;
    ASSERT_TRUE(model_a::StoreChild(path, oven));
    COvenToleranceCurve back;
    back.SetValueParameters(nullptr);
    ASSERT_TRUE(model_a::LoadChild(path, back));
    EXPECT_EQ(back.GetValueParameters(), nullptr);
    // Copy construction and assignment differ here. Copying a curve without parameters gives the
    // copy an object of its own, while assigning leaves the pointer null, so it has to be checked
    // after an assignment.
    COvenToleranceCurve copy(back);
    EXPECT_NE(copy.GetValueParameters(), nullptr);
    COvenToleranceCurve assigned;
    assigned = back;
    EXPECT_EQ(assigned.GetValueParameters(), nullptr);

    // A kiln curve keeps its QI parameters through the stored record.
    CKilnToleranceCurve kiln;
    ASSERT_NE(kiln.GetQIParameters(), nullptr);
    ASSERT_TRUE(model_a::StoreChild(path, kiln));
    CKilnToleranceCurve kilnBack;
    // Cleared before loading, because the constructor makes a parameters object. What is there
    // afterwards must come from the record.
    kilnBack.SetQIParameters(nullptr);
    ASSERT_TRUE(model_a::LoadChild(path, kilnBack));
    EXPECT_NE(kilnBack.GetQIParameters(), nullptr);

    // Schema 1 of a kind: the tag alone, no parameters even though the
    // constructor made them.
    CToleranceCurve plain;
    // A kind's record is the plain curve's record followed by the kind's own class tag, so an old
    // food record can be put together from a plain curve and a schema 1 tag.
    const Bytes base = Store([&](CArchive& ar) { plain.Serialize(ar); });
    CMultiToleranceCurve food;
    ASSERT_NE(food.GetF0Parameters(), nullptr);
    Load(Concat(base, ArchiveBytes().Class("CMultiToleranceCurve", 1).bytes),
         [&](CArchive& ar) { food.Serialize(ar); });
    // The object from the constructor has to go. If it stayed, default parameters would look like
    // ones stored with the curve.
    EXPECT_EQ(food.GetF0Parameters(), nullptr);

    // Kinds clone as their own kind; furnace and reflow as plain curves.
    std::unique_ptr<CIdealCurve> kilnClone(kiln.Clone());
    EXPECT_STREQ(kilnClone->GetRuntimeClass()->m_lpszClassName, "CKilnToleranceCurve");
    CReflowToleranceCurve reflow;
    std::unique_ptr<CIdealCurve> reflowClone(reflow.Clone());
    EXPECT_STREQ(reflowClone->GetRuntimeClass()->m_lpszClassName, "CToleranceCurve");
}

TEST(ToleranceCurveDocument, IdealCurveFileBecomesABandOfItsIdealAndOtherFilesAreRefused)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("ideal.crv");
    {
        CIdealCurve ideal;
        ideal.AddProbeResult(Trace({10.0, 50.0, 90.0}, 1000, 0, 1));
        ideal.SetPointCount(3);
        CVekStore store(path.c_str());
        ASSERT_NE(store.Create(), 0);
        ASSERT_NE(store.GetRootStorage()->CreatePath("IdealCurves"), 0);
        // The loader looks for the ideal curve at this place. The second file below holds an
        // object of the same class under another name and is refused, so the place in the file
        // decides, not the class.
        ASSERT_NE(store.WriteObject(&ideal, nullptr, "IdealCurves\\IdealCurve0"), 0);
        ASSERT_NE(store.Close(), 0);
    }
    CToleranceCurve curve;
    ASSERT_EQ(LoadToleranceCurve(&curve, path.c_str(), 0), 1);
    EXPECT_EQ(curve.GetBuildStatus(), 1);
    ASSERT_EQ(curve.GetProbeCount(), 5);
    // All five traces carry the ideal's own values, 90 at sample 2, so the band has no width until
    // limits are given to it. The numbers 1 to 5 follow the positions.
    for (int position = 0; position < 5; ++position) {
        SCOPED_TRACE(position);
        ASSERT_NE(curve.GetTrace(position), nullptr);
        EXPECT_EQ(curve.GetTrace(position)->GetSampleCount(), 3);
        EXPECT_DOUBLE_EQ(curve.GetTrace(position)->GetValue(2), 90.0);
        EXPECT_EQ(curve.GetTrace(position)->GetProbeNumber(), position + 1);
    }
    EXPECT_EQ(curve.GetProcessFile(), nullptr);

    // A file of another kind is refused and leaves the curve as it was.
    const std::string other = dir.File("other.crv");
    {
        CVekStore store(other.c_str());
        CIdealCurve ideal;
        ASSERT_NE(store.Create(), 0);
        ASSERT_NE(store.WriteObject(&ideal, nullptr, "Something"), 0);
        ASSERT_NE(store.Close(), 0);
    }
    // The refusal has to come before the curve is cleared: it still has the five traces of the
    // earlier load.
    EXPECT_EQ(LoadToleranceCurve(&curve, other.c_str(), 0), 0);
    EXPECT_EQ(curve.GetProbeCount(), 5);
    EXPECT_EQ(LoadToleranceCurve(nullptr, path.c_str(), 0), 0);
}

// Every sample at one time: no usable interval. The run is judged once, at
// that time, as if its step reached past any run: a state that was not
// inside is followed by state 2 one such step later.
TEST(ToleranceCurve, TimelineOfARunWithoutAUsableIntervalIsJudgedOnce)
{
    // The band is 100 with limits at 105 and 110, so 100 gives state 2 and 107 gives state 1.
    auto curve = FlatBand();
    // The step used here is 2147483647 ms, the largest 32-bit signed value. State 2 at time 0
    // needs no second entry; state 1 is closed by state 2 at that far time.
    struct Case {
        double value;
        std::vector<CMilliseconds> times;
        std::vector<unsigned> states;
    } const cases[] = {
        {100.0, {CMilliseconds(0)}, {2}},
        {107.0, {CMilliseconds(0), CMilliseconds(2147483647)}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CVekfile run;
        run.AddProbeResult(Trace({c.value, c.value, c.value}, 0, 0, 1));
        // Both lists start with a stale entry that fits neither case, so the call has to clear
        // them and not append.
        std::vector<CMilliseconds> times = {CMilliseconds(5)};
        std::vector<unsigned> states = {7};
        curve->GetBandStateTimeline(&run, &times, &states);
        EXPECT_EQ(times, c.times);
        EXPECT_EQ(states, c.states);
    }
}

TEST(ToleranceCurveKinds, DamagedParametersRecordLoadsWithoutParameters)
{
    // The record cut inside the parameters object: the format error is
    // dropped and the curve keeps its band fields.
    COvenToleranceCurve oven;
    oven.SetBandCount(1);
    // The curve takes over this object. It is stored last in the record, after the common curve
    // part, so cutting the end damages the parameters and nothing before them.
    oven.m_pValueParameters = new CVantrelValueAnalysisParameters;
    const Bytes stored = Store([&](CArchive& ar) { oven.Serialize(ar); });
    const Bytes cut(stored.begin(), stored.end() - 6);
    COvenToleranceCurve back;
    // The archive error must be caught inside the curve's own Serialize, since Load would let it
    // through.
    Load(cut, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetValueParameters(), nullptr);
    EXPECT_EQ(back.GetBandCount(), 1);

    COvenToleranceCurve whole;
    // The same bytes uncut bring the parameters back, so the null above comes from the cut and not
    // from the way the record was stored.
    Load(stored, [&](CArchive& ar) { whole.Serialize(ar); });
    EXPECT_NE(whole.GetValueParameters(), nullptr);
}


// ----- laying a curve along an oven's zones -----

// Inner zones of 1000 mm with the heated flags given, an entrance of the
// given length and an exit of none; zone 1 starts at 0.
COven FitOven(std::initializer_list<int> heated, double entrance = 0.0)
{
    COven oven;
    // Two more zones than flags: zone 0 is the entrance and the last one the exit. The flags
    // therefore go to zones 1 and up, and the outer two keep the heating state they were created
    // with.
    oven.CreateZones(static_cast<int>(heated.size()) + 2);
    int i = 1;
    for (int flag : heated)
        oven.SetZoneHeated(i++, flag);
    oven.GetZone(0)->SetLength(CMillimeters(entrance, kLengthMillimeters));
    return oven;
}

// One trace through (time in s, value) points, a segment per point.
std::unique_ptr<CIdealCurve> PointCurve(const std::vector<std::pair<double, double>>& points)
{
    auto curve = std::make_unique<CIdealCurve>();
    std::vector<double> values;
    for (const auto& p : points)
        values.push_back(p.second);
    auto* trace = new CProbeResult(1);
    // One sample per segment lets every point have a time of its own. The 1000 ms passed here is a
    // placeholder, replaced once the start times are set.
    trace->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(1000), 1);
    for (size_t i = 0; i < points.size(); ++i)
        trace->GetSampleIntervalSegment(static_cast<int>(i))
            ->SetStartTime(CMilliseconds(static_cast<long long>(points[i].first * 1000)));
    // Must follow the start times: it draws each segment's interval from them. Without it the
    // segments would keep 1000 ms and would not reach the next point.
    trace->RecomputeTimedIntervals();
    curve->AddProbeResult(trace);
    curve->SetPointCount(static_cast<int>(points.size()));
    return curve;
}

// Gives a sample's time in ms from the curve's first trace. It uses EXPECT because ASSERT does not
// compile in a function that returns a value; a missing sample is reported and the test goes on.
long long TimeOf(CIdealCurve& curve, int sample)
{
    CMilliseconds t;
    EXPECT_TRUE(curve.GetProbeResult(0)->GetSampleTime(sample, t));
    return t.GetMilliseconds();
}

// Having nothing to fit is a success: the call returns 1 and moves no point. Only the missing oven
// gives 0.
TEST(IdealCurveOvenFit, NothingToDoLeavesTheCurveAlone)
{
    const std::vector<std::pair<double, double>> five = {{0, 25}, {40, 150}, {125, 200}, {160, 180}, {200, 60}};
    struct Case
    {
        const char* what;
        COven oven;
        std::vector<std::pair<double, double>> points;
    };
    std::vector<std::pair<double, double>> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back({i * 10.0, 20.0 + i});
    // Zones are counted without entrance and exit: nine points exceed twice the four inner zones
    // but not twice all six. The ovens have a 300 mm entrance and all three options are on, so
    // these conditions hold back even the entrance point.
    const Case cases[] = {
        {"two points", FitOven({1, 1, 1, 0}, 300), {{0, 25}, {200, 60}}},
        {"one inner zone", FitOven({1}, 300), five},
        {"more points than twice the zones", FitOven({1, 1, 1, 0}, 300), nine},
    };
    for (const Case& c : cases) {
        auto curve = PointCurve(c.points);
        EXPECT_EQ(curve->FitToOven(&c.oven, 1, 1, 1), 1) << c.what;
        ASSERT_EQ(curve->GetProbeResult(0)->GetSampleCount(), static_cast<int>(c.points.size())) << c.what;
        for (size_t i = 0; i < c.points.size(); ++i)
            EXPECT_EQ(TimeOf(*curve, static_cast<int>(i)), static_cast<long long>(c.points[i].first * 1000)) << c.what;
    }
    auto curve = PointCurve(five);
    EXPECT_EQ(curve->FitToOven(nullptr, 1, 1, 1), 0);
}

TEST(IdealCurveOvenFit, EntranceZoneAddsAFirstPointAndDelaysTheRest)
{
    // 4000 mm of inner zones in 200 s: 0.02 mm/ms, so 300 mm take 15 s.
    const COven oven = FitOven({1, 1, 1, 0}, 300);
    auto curve = PointCurve({{0, 25}, {40, 150}, {125, 200}, {160, 180}, {200, 60}});
    // All three options are off, so the entrance point does not depend on them. It repeats the old
    // first value of 25 at time 0, and every old point comes 15 s later: 40 s becomes 55 s, 200 s
    // becomes 215 s.
    ASSERT_EQ(curve->FitToOven(&oven, 0, 0, 0), 1);
    const CProbeResult* trace = curve->GetProbeResult(0);
    ASSERT_EQ(trace->GetSampleCount(), 6);
    EXPECT_EQ(TimeOf(*curve, 0), 0);
    EXPECT_DOUBLE_EQ(trace->GetValue(0), 25.0);
    const long long expected[] = {15000, 55000, 140000, 175000, 215000};
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(TimeOf(*curve, i), expected[i - 1]) << i;
    EXPECT_EQ(curve->GetPointCount(), 5);  // counted before the entrance point
}

TEST(IdealCurveOvenFit, PeakMovesToTheEndOfTheLastHeatedZone)
{
    // Zone 3 (2000-3000 mm, up to 150 s) is the last heated one, zone 4 is
    // unheated after it.
    const double v3 = 200.0 + (180.0 - 200.0) * (10.0 / 35.0);
    struct Case
    {
        const char* what;
        std::vector<std::pair<double, double>> points;
        long long times[5];
        double values[5];
    };
    // In the first case the samples after the peak are first moved to 185 s and 225 s. Put back to
    // 160 s, the first lies 10/35 along the line from 200 to 180, about 194.29; the last, back at
    // 200 s, lies 40/65 along the line from there to 60, about 111.65.
    const Case cases[] = {
        // The peak at 125 s (2500 mm) goes to 150 s; the samples after it
        // move 25 s later, then back with their values re-drawn on the line
        // from the sample before.
        {"peak inside the zone",
         {{0, 25}, {40, 150}, {125, 200}, {160, 180}, {200, 60}},
         {0, 40000, 150000, 160000, 200000},
         {25, 150, 200, v3, v3 + (60.0 - v3) * (40.0 / 65.0)}},
        // The peak at 170 s (3400 mm) comes back 20 s to 150 s, the sample
        // before it by the same 20 s; the last sample stays. Values stay.
        {"peak in the unheated zone after it",
         {{0, 25}, {40, 150}, {125, 180}, {170, 200}, {200, 60}},
         {0, 40000, 105000, 150000, 200000},
         {25, 150, 180, 200, 60}},
        // Coming back 40 s, the sample before the peak stops 100 ms after
        // the one before it.
        {"sample before the peak held back",
         {{0, 25}, {12, 150}, {25, 180}, {190, 200}, {200, 60}},
         {0, 12000, 12100, 150000, 200000},
         {25, 150, 180, 200, 60}},
    };
    // No entrance length, so no first point is added and the sample numbers stay the same before
    // and after the fit.
    const COven oven = FitOven({1, 1, 1, 0});
    for (const Case& c : cases) {
        auto curve = PointCurve(c.points);
        // The second option alone moves the peak.
        ASSERT_EQ(curve->FitToOven(&oven, 0, 1, 0), 1) << c.what;
        const CProbeResult* trace = curve->GetProbeResult(0);
        ASSERT_EQ(trace->GetSampleCount(), 5) << c.what;
        for (int i = 0; i < 5; ++i) {
            // In the held-back case the peak moves from 190 s to 150 s. Moving the sample before
            // it by the same 40 s would put it at -15 s, ahead of the sample at 12 s, so it stops
            // at 12.1 s and the times keep rising.
            EXPECT_EQ(TimeOf(*curve, i), c.times[i]) << c.what << " sample " << i;
            EXPECT_NEAR(trace->GetValue(i), c.values[i], 1e-9) << c.what << " sample " << i;
        }
    }
}

TEST(IdealCurveOvenFit, UnheatedLeadStretchesTheFront)
{
    // Two unheated inner zones of four: 200 s more in front, the new first
    // point 0.1 below the old first value; the point count grows by one.
    const COven oven = FitOven({0, 0, 1, 1});
    auto curve = PointCurve({{0, 25}, {40, 150}, {125, 200}, {160, 180}, {200, 60}});
    // The third option adds the lead. The added time agrees with the curve's 200 s covering the
    // 2000 mm of heated zones, 0.01 mm/ms, at which the 2000 mm of unheated zones in front take
    // another 200 s.
    ASSERT_EQ(curve->FitToOven(&oven, 0, 0, 1), 1);
    const CProbeResult* trace = curve->GetProbeResult(0);
    ASSERT_EQ(trace->GetSampleCount(), 6);
    EXPECT_DOUBLE_EQ(trace->GetValue(0), 24.9);
    EXPECT_EQ(TimeOf(*curve, 0), 0);
    EXPECT_EQ(TimeOf(*curve, 1), 200000);
    EXPECT_EQ(TimeOf(*curve, 5), 400000);
    // Here the count includes the new point, unlike with the entrance point, where it stays one
    // behind the trace's samples.
    EXPECT_EQ(curve->GetPointCount(), 6);
}

TEST(IdealCurveOvenFit, InteriorPointsLandOnZoneBoundaries)
{
    // Five zones of 1000 mm in 200 s: 0.025 mm/ms, a boundary every 40 s.
    const COven oven = FitOven({1, 1, 1, 1, 1});
    auto curve = PointCurve({{0, 25}, {30, 150}, {110, 200}, {150, 180}, {200, 60}});
    ASSERT_EQ(curve->FitToOven(&oven, 1, 0, 0), 1);
    ASSERT_EQ(curve->GetProbeResult(0)->GetSampleCount(), 5);
    EXPECT_EQ(TimeOf(*curve, 0), 0);
    EXPECT_EQ(TimeOf(*curve, 4), 200000);
    // The three inner points have the boundaries at 40, 80, 120 and 160 s to choose from. Which
    // ones they take is left open, but no two may share one, or a segment of no length would
    // result.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(TimeOf(*curve, i) % 40000, 0) << i;
        EXPECT_GT(TimeOf(*curve, i), TimeOf(*curve, i - 1)) << i;
    }
    // Each segment still reaches the next point.
    const CProbeResult* trace = curve->GetProbeResult(0);
    // Moving a start time is not enough; the interval before it has to change as well. The first
    // segment was 30 s long and must now be at least 40 s to reach the boundary where the next
    // point lies.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(trace->GetSampleIntervalSegment(i)->GetStartTime() + trace->GetSampleIntervalSegment(i)->GetInterval(),
                  trace->GetSampleIntervalSegment(i + 1)->GetStartTime()) << i;
}

}  // namespace tolerance_curve_test
