// The characterised oven: its stored form, the sample axis and meta zones,
// the sensor's heat balance, and the limits a recipe must keep.
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/sample_oven.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/prediction/tests/oven_fixture.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/testing/model_a_fixture.h"

#include "platform/win/program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>

namespace characterized_oven_test
{
using namespace oven_fixture;

// The speed is a power of two in mm/ms, so it is held exactly in binary and adds no rounding of
// its own to the sample positions worked out from it.
constexpr double kSpeed = 1.0 / 64.0;  // 7.8125 mm a sample at 500 ms

// An oven with one artefact run of the given sample count at 500 ms.
std::unique_ptr<CCharacterizedOven> OvenWithRun(double entry, const std::vector<double>& inner, int samples,
                                                const std::vector<int>& unheated = {})
{
    // The zones are set before MakeRun because that call is handed this oven. The recipe gets one
    // temperature per inner zone, whether or not the zone is listed as unheated.
    auto oven = std::make_unique<CCharacterizedOven>();
    SetZones(*oven, entry, inner, unheated);
    std::vector<double> temps(inner.size(), 200.0);
    // Three flat traces stand for three probes. The tests built on this oven rely on the sample
    // count and the 500 ms interval; none of them checks these readings.
    std::vector<std::vector<double>> traces(3, std::vector<double>(static_cast<std::size_t>(samples), 25.0));
    auto run = MakeRun(*oven, MakeRecipe(temps, kSpeed), traces, 500);
    // The local run is destroyed when this function returns, yet tests go on reading
    // GetArtefactRun(0), so the oven has to hold a run of its own after this call.
    oven->AddArtefactRun(*run);
    return oven;
}

// Fills an oven with one of each stored kind, then loads it back in full and by header alone, and
// finally damages a stored count in the raw stream. The later steps reuse the same filled oven, so
// a change to its description or profile count also affects the byte search further down.
TEST(CharacterizedOven, StoresAndReloadsEveryStoredMember)
{
    model_a::ScratchDir dir;
    auto oven = OvenWithRun(100, {400, 500}, 200);
    oven->CreateSensor();
    oven->GetSensor()->SetDimensions(20, 2);
    ASSERT_TRUE(oven->BuildMetaZones());
    // Each series gets its own thousand and rises by 0.5 a sample, so series s ends at s * 1000 +
    // 99.5. Ranges of different series cannot overlap, and a swapped or shifted series shows up.
    // The halves are exact in binary, which allows the plain equality check after loading.
    std::vector<double> values(200);
    for (int s = 0; s < CCharacterizedOven::seriesCount; ++s)
    {
        for (int i = 0; i < 200; ++i)
            values[static_cast<std::size_t>(i)] = s * 1000 + i * 0.5;
        ASSERT_TRUE(oven->SetCoefficientValues(s, values.data(), 200));
    }
    // One 50-sample profile is added twice, giving the stored count of two that the damage step
    // looks for.
    auto profile = MakeRun(*oven, MakeRecipe({210, 230}, kSpeed), {std::vector<double>(50, 30.0)}, 500);
    oven->AddTestProfile(*profile, FALSE);
    oven->AddTestProfile(*profile, FALSE);
    oven->SetDescription("reflow line 2");
    // A trimmed working run: the recorded one is what is stored.
    oven->GetArtefactRun(0)->GetProbeResult(0)->Crop(10, 100);
    ASSERT_TRUE(model_a::StoreChild(dir.File("oven"), *oven));

    CCharacterizedOven back;
    ASSERT_TRUE(model_a::LoadChild(dir.File("oven"), back));
    EXPECT_EQ(back.GetArtefactRunCount(), 1);
    // Cropping touched the working run only, so after loading both the working and the recorded
    // run have the full 200 samples.
    EXPECT_EQ(back.GetArtefactRun(0)->GetProbeResult(0)->GetSampleCount(), 200);
    EXPECT_EQ(back.GetRecordedArtefactRun(0)->GetProbeResult(0)->GetSampleCount(), 200);
    ASSERT_TRUE(back.GetSensor());
    EXPECT_TRUE(back.GetSensor()->IsEqual(*oven->GetSensor()));
    ASSERT_EQ(back.GetMetaZoneCount(), 1);
    EXPECT_TRUE(back.GetMetaZonePointer(0)->IsSameMetaZone(*oven->GetMetaZonePointer(0)));
    for (int s = 0; s < CCharacterizedOven::seriesCount; ++s)
    {
        ASSERT_TRUE(back.GetCoefficientSeries(s)) << s;
        EXPECT_EQ(back.GetCoefficientSeries(s)->GetValue(199), s * 1000 + 99.5) << s;
    }
    EXPECT_EQ(back.GetTestProfileCount(), 2);
    EXPECT_EQ(back.GetDescription(), CString("reflow line 2"));
    // Two inner zones plus the entry and the exit zone make four.
    EXPECT_EQ(back.GetZoneCount(), 4);

    // A header-only load still has to give the zones, while runs and sensor stay absent. The flag
    // must be set before loading.
    CCharacterizedOven header;
    header.SetLoadHeaderOnly(1);
    ASSERT_TRUE(model_a::LoadChild(dir.File("oven"), header));
    EXPECT_EQ(header.GetZoneCount(), 4);
    EXPECT_EQ(header.GetArtefactRunCount(), 0);
    EXPECT_FALSE(header.GetSensor());

    // Test-profile counts the file cannot hold are refused as damage: one
    // more than the children stored, and one no stream could.
    for (const int count : {3, 0x7FFFFFFF})
    {
        // The oven is stored afresh in each pass, because the previous pass overwrote the count in
        // this file.
        ASSERT_TRUE(model_a::StoreChild(dir.File("damaged"), *oven));
        {
            // The inner block closes the storage before LoadChild opens the same file. The record
            // is declared after the root it lives in and is therefore destroyed first.
            CStructuredStorage root(dir.File("damaged").c_str(), CStructuredStorage::modeReadWrite);
            CStructuredStorage record("Record", &root);
            auto bytes = model_a::ReadStream(record, "ClassData");
            // The text is 13 characters long, and 0x0d is that length as the byte stored in front
            // of it. The hex escape ends at 'r', which is no hex digit; a description starting
            // with a to f would be swallowed by the escape.
            const std::string text = "\x0dreflow line 2";
            auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
            ASSERT_NE(at, bytes.end());
            // The match begins at the length byte, and the four-byte profile count lies directly
            // before it. The check above has to come first, since a failed search leaves no
            // position to step back from.
            const auto offset = static_cast<std::size_t>(at - bytes.begin()) - 4;
            ASSERT_EQ(bytes[offset], 2);  // the stored count of two test profiles
            // The count is written low byte first: 3 becomes 03 00 00 00 and 0x7FFFFFFF becomes FF
            // FF FF 7F.
            for (int b = 0; b < 4; ++b)
                bytes[offset + static_cast<std::size_t>(b)] = static_cast<unsigned char>(count >> (8 * b));
            ASSERT_TRUE(model_a::WriteStream(record, "ClassData", bytes));
        }
        CCharacterizedOven damaged;
        EXPECT_FALSE(model_a::LoadChild(dir.File("damaged"), damaged)) << count;
    }

    // Clone is expected to give a plain COven, not a characterised one: the zones carry over, and
    // the runtime class shows that the rest has no place in it.
    std::unique_ptr<COven> clone(oven->Clone());
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(COven));
    EXPECT_EQ(clone->GetZoneCount(), 4);
}

// Rewrites a current record as schema 1 and then schema 2 by patching its bytes. Schema 1 has
// neither of the two series set here, schema 2 has the compensation series but no panel
// emissivities, and both must still load.
TEST(CharacterizedOven, OlderSchemasLeaveTheirSeriesAbsent)
{
    model_a::ScratchDir dir;
    auto oven = OvenWithRun(0, {400}, 50);
    std::vector<double> values(50, 1.0);
    oven->SetCoefficientValues(CCharacterizedOven::seriesCompensation, values.data(), 50);
    oven->SetCoefficientValues(CCharacterizedOven::seriesPanelEmissivity, values.data(), 50);
    ASSERT_TRUE(model_a::StoreChild(dir.File("oven"), *oven));
    // The record's schema word follows its class name in the stream.
    for (int schema : {1, 2})
    {
        {
            CStructuredStorage root(dir.File("oven").c_str(), CStructuredStorage::modeReadWrite);
            CStructuredStorage record("Record", &root);
            auto bytes = model_a::ReadStream(record, "ClassData");
            const std::string name = "CCharacterizedOven";
            auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
            ASSERT_NE(at, bytes.end());
            const auto offset = static_cast<std::size_t>(at - bytes.begin());
            // The schema and the name length are two-byte words, so the low byte of the schema
            // sits four bytes before the name. Patching that one byte is enough for 1 and 2.
            bytes[offset - 4] = static_cast<unsigned char>(schema);  // schema word before the name length
            // Drop what the older schema does not have: the trailing flags.
            bytes.resize(bytes.size() - (schema == 1 ? 8 : 4));
            // The shortened stream must match the schema just written: schema 1 loses the last
            // eight bytes, schema 2 the last four.
            ASSERT_TRUE(model_a::WriteStream(record, "ClassData", bytes));
        }
        CCharacterizedOven back;
        ASSERT_TRUE(model_a::LoadChild(dir.File("oven"), back)) << schema;
        EXPECT_EQ(back.GetCompensationCoefficients() != nullptr, schema == 2) << schema;
        EXPECT_FALSE(back.HasPanelEmissivities()) << schema;
        // Restores the current record, so that the next pass cuts a full stream and not one
        // already shortened.
        ASSERT_TRUE(model_a::StoreChild(dir.File("oven"), *oven));
    }
}

// The oven holds at most three artefact runs: one from the helper and two added here, after which
// the fourth is refused and the count stays at three.
TEST(CharacterizedOven, RefusesAFourthRunAndResetRestoresTheRecordedRuns)
{
    auto oven = OvenWithRun(0, {400}, 50);
    auto run = MakeRun(*oven, MakeRecipe({200}, kSpeed), {std::vector<double>(30, 1.0)}, 500);
    EXPECT_TRUE(oven->AddArtefactRun(*run));
    EXPECT_TRUE(oven->AddArtefactRun(*run));
    EXPECT_FALSE(oven->AddArtefactRun(*run));
    EXPECT_EQ(oven->GetArtefactRunCount(), 3);
    // Cuts the working run to a few samples, so that the 50 samples found after the reset can only
    // have come from the recorded run.
    oven->GetArtefactRun(0)->GetProbeResult(0)->Crop(5, 9);
    oven->AddTestProfile(*run, FALSE);
    // Reset with FALSE keeps the runs, undoes their trimming and drops the test profiles; with
    // TRUE the runs go too.
    oven->Reset(FALSE);
    EXPECT_EQ(oven->GetArtefactRun(0)->GetProbeResult(0)->GetSampleCount(), 50);
    EXPECT_EQ(oven->GetTestProfileCount(), 0);
    oven->Reset(TRUE);
    EXPECT_EQ(oven->GetArtefactRunCount(), 0);
}

TEST(CharacterizedOven, MetaZonesSpanTheMiddlesOfAdjacentZones)
{
    auto four = OvenWithRun(100, {400, 500, 600, 700}, 400);
    ASSERT_TRUE(four->BuildMetaZones());
    ASSERT_EQ(four->GetMetaZoneCount(), 3);
    // The first and last meta zones take in the whole outer zone: 400 + 500/2 = 650, 500/2 + 600/2
    // = 550 and 600/2 + 700 = 1000. Together they cover the 2200 mm of inner zones.
    const double lengths[] = {650, 550, 1000};
    int previousLast = -1;
    for (int k = 0; k < 3; ++k)
    {
        const CMetaZone* zone = four->GetMetaZonePointer(k);
        EXPECT_DOUBLE_EQ(zone->GetLength().GetMillimeters(), lengths[k]);
        // The 100 mm entry is 100 / 7.8125 = 12.8 samples, cut to 12, so the first meta zone
        // starts at sample 12. Each later one starts right after its predecessor, without gap or
        // overlap.
        EXPECT_EQ(zone->GetFirstSampleIndex(), k == 0 ? 12 : previousLast + 1) << k;
        previousLast = zone->GetLastSampleIndex();
    }
    // The last meta zone runs on to the final sample of the 400-sample run, although the zones
    // themselves end much earlier.
    EXPECT_EQ(previousLast, 399);
    EXPECT_EQ(four->GetEntrySampleCount(0), 12);
    // 2200 / 7.8125 = 281.6, cut to 281, plus one gives 282 samples. The 12 entry samples are not
    // part of this count.
    EXPECT_EQ(four->GetOvenSampleCount(), static_cast<int>(2200 / kSpeed / 500) + 1);
    int first = 0;
    int last = 0;
    ASSERT_TRUE(four->GetZoneSampleRange(2, &first, &last));
    // Zone 2 lies from 400 to 900 mm: 51.2 is cut to 51, and 51 + 1 + 12 = 64 is its first sample;
    // 115.2 is cut to 115, and 115 + 12 = 127 is its last.
    EXPECT_EQ(first, static_cast<int>(400 / kSpeed / 500) + 1 + 12);
    EXPECT_EQ(last, static_cast<int>(900 / kSpeed / 500) + 12);
    int k = -1;
    // Sample 64 is already in zone 2 but still before its middle, so it belongs to meta zone 0.
    EXPECT_TRUE(four->FindMetaZone(first, &k, TRUE, 0));
    EXPECT_EQ(k, 0);
    EXPECT_FALSE(four->FindMetaZone(-1, &k, TRUE, 0));

    // With a single inner zone there is no pair of middles to span, so one meta zone takes
    // everything from the end of the entry to the end of the run.
    auto one = OvenWithRun(100, {400}, 100);
    ASSERT_TRUE(one->BuildMetaZones());
    ASSERT_EQ(one->GetMetaZoneCount(), 1);
    EXPECT_EQ(one->GetMetaZonePointer(0)->GetFirstSampleIndex(), 12);
    EXPECT_EQ(one->GetMetaZonePointer(0)->GetLastSampleIndex(), 99);

    auto two = OvenWithRun(0, {400, 500}, 150);
    ASSERT_TRUE(two->BuildMetaZones());
    ASSERT_EQ(two->GetMetaZoneCount(), 1);
    // The length is still 400 + 500/2, as for a first meta zone, while the sample range of this
    // sole meta zone reaches the end of the run.
    EXPECT_DOUBLE_EQ(two->GetMetaZonePointer(0)->GetLength().GetMillimeters(), 650);
    EXPECT_EQ(two->GetMetaZonePointer(0)->GetLastSampleIndex(), 149);

    // An oven without zones or runs must fail cleanly: no meta zones, and an entry count of 0.
    CCharacterizedOven empty;
    EXPECT_FALSE(empty.BuildMetaZones());
    EXPECT_EQ(empty.GetEntrySampleCount(0), 0);
}

TEST(CharacterizedOven, ZoneLookups)
{
    // Zones 1 and 5 heated, 2..4 unheated; zone 3 lies as far from both.
    auto oven = OvenWithRun(0, {100, 100, 100, 100, 100}, 100, {2, 3, 4});
    int out = -1;
    // Zones 1 and 5 are both two steps from zone 3, and the tie goes to the later one. A heated
    // zone is its own nearest, and a zone number outside the oven is refused.
    EXPECT_TRUE(oven->FindNearestHeatedZone(3, &out));
    EXPECT_EQ(out, 5);
    EXPECT_TRUE(oven->FindNearestHeatedZone(2, &out));
    EXPECT_EQ(out, 1);
    EXPECT_TRUE(oven->FindNearestHeatedZone(1, &out));
    EXPECT_EQ(out, 1);
    EXPECT_FALSE(oven->FindNearestHeatedZone(9, &out));

    std::unique_ptr<CRecipe> recipe(MakeRecipe({150, 160, 170, 180, 190}, kSpeed));
    CDegreesC t;
    // The recipe holds 160 for zone 2, but the oven marks the zone as unheated, so the call
    // succeeds and gives 0. Success therefore does not mean that the zone has a heater.
    EXPECT_TRUE(oven->GetZoneFirstSetTemperature(recipe.get(), 2, &t));
    EXPECT_EQ(t.GetCelsius(), 0);  // unheated
    EXPECT_TRUE(oven->GetZoneFirstSetTemperature(recipe.get(), 5, &t));
    EXPECT_EQ(t.GetCelsius(), 190);
    EXPECT_FALSE(oven->GetZoneFirstSetTemperature(nullptr, 5, &t));
    EXPECT_TRUE(oven->GetHeatedZoneTemperatureForward(recipe.get(), 2, &t));
    EXPECT_EQ(t.GetCelsius(), 190);
    EXPECT_TRUE(oven->GetHeatedZoneTemperatureBackward(recipe.get(), 4, &t));
    EXPECT_EQ(t.GetCelsius(), 150);
    CDegreesC s1;
    CDegreesC s2;
    ASSERT_TRUE(oven->BuildMetaZones());
    // Meta zone 1 (zones 2 and 3): zone 2 is unheated but zone 5 follows.
    EXPECT_TRUE(oven->GetMetaZoneSetTemperatures(recipe.get(), 1, &s1, &s2));
    // The first value is zone 2's own recipe entry, 160, even though the zone is unheated; the
    // second comes from zone 5, the next heated zone after zone 3.
    EXPECT_EQ(s1.GetCelsius(), 160);
    EXPECT_EQ(s2.GetCelsius(), 190);
    // Five inner zones give meta zones 0 to 3, so index 5 is out of range.
    EXPECT_FALSE(oven->GetMetaZoneSetTemperatures(recipe.get(), 5, &s1, &s2));
    // The variant takes the heated zone that follows instead: zone 5.
    EXPECT_TRUE(oven->GetMetaZoneSetTemperaturesFrom(recipe.get(), 1, &s1, &s2));
    EXPECT_EQ(s1.GetCelsius(), 190);
    EXPECT_TRUE(oven->GetMetaZoneSetTemperaturesFrom(recipe.get(), 0, &s1, &s2));
    EXPECT_EQ(s1.GetCelsius(), 150);
    EXPECT_FALSE(oven->GetMetaZoneSetTemperaturesFrom(recipe.get(), 5, &s1, &s2));
    // The dump has one letter per inner zone, A for heated and P for unheated; the entry and exit
    // zones are not counted.
    EXPECT_EQ(oven->DumpActiveZones(), CString("Active Zones: Num = 5, APPPA\n"));

    // The set temperatures before, at and after a zone, out to both ends of
    // the oven: neighbours past an end, the entry zone and unheated zones
    // read 0 degC.
    struct TripleCase
    {
        int zone;
        BOOL ok;
        double before, at, after;
    };
    const TripleCase triples[] = {
        {0, TRUE, 0, 0, 150},    // the entry zone has nothing before it
        {1, TRUE, 0, 150, 0},    // zone 2 is unheated
        {5, TRUE, 0, 190, 0},    // the exit zone carries no heater
        {6, TRUE, 190, 0, 0},    // the exit zone itself, nothing after it
        {7, FALSE, 0, 0, 0},     // past the recipe's zones
        {-1, FALSE, 0, 0, 0},
    };
    for (const TripleCase& c : triples)
    {
        SCOPED_TRACE(c.zone);
        // The outputs start at 99 so that an expected 0 proves they were written. This holds for
        // the refused zones as well, where they must be cleared although the call returns FALSE.
        CDegreesC before(99, 1);
        CDegreesC at(99, 1);
        CDegreesC after(99, 1);
        EXPECT_EQ(oven->GetZoneSetTemperatureTriple(recipe.get(), c.zone, &before, &at, &after), c.ok);
        EXPECT_EQ(before.GetCelsius(), c.before);
        EXPECT_EQ(at.GetCelsius(), c.at);
        EXPECT_EQ(after.GetCelsius(), c.after);
    }
    EXPECT_FALSE(oven->IsMetaZoneNextToUnheated(-1));
}

// A run whose probes 0 and 1 follow the given series (probe 2 = probe 1).
std::unique_ptr<CVekfile> BalanceRun(const CCharacterizedOven& oven, const std::vector<double>& air,
                                     const std::vector<double>& body)
{
    return MakeRun(oven, MakeRecipe({200}, kSpeed), {air, body, body}, 500);
}

TEST(CharacterizedOven, ConvectionCoefficientsAreLimitedByMode)
{
    auto oven = OvenWithRun(0, {400}, 20);
    oven->CreateSensor();
    const double perArea = oven->GetSensor()->GetHeatCapacityPerArea();
    // Air 10 K above a body rising at s K/s: h = perArea s / 10.
    auto coefficient = [&](double h, int mode, double previous, int j) {
        std::vector<double> air(20);
        std::vector<double> body(20);
        // Solves the balance for the slope in K/s; samples are 0.5 s apart, hence the factor 0.5
        // in the ramp below.
        const double slope = h * 10 / perArea;
        for (int i = 0; i < 20; ++i)
        {
            body[static_cast<std::size_t>(i)] = 50 + slope * i * 0.5;
            air[static_cast<std::size_t>(i)] = body[static_cast<std::size_t>(i)] + 10;
        }
        oven->SetConvectionLimitMode(mode);
        const auto run = BalanceRun(*oven, air, body);
        return oven->CalculateConvectionCoefficient(j, 5, 9, run.get(), previous);
    };
    // Mode 1 caps the 250 at a fixed 200, mode 3 at the oven's own maximum of 120, and mode 0 lets
    // it through. Modes 1 and 3 also raise negative results to 0. Capped results are compared more
    // tightly than computed ones, which carry rounding from the ramp.
    EXPECT_NEAR(coefficient(250, 1, 0, 7), 200, 1e-9);
    oven->SetMaxConvectionCoefficient(120);
    EXPECT_NEAR(coefficient(250, 3, 0, 7), 120, 1e-9);
    EXPECT_NEAR(coefficient(250, 0, 0, 7), 250, 1e-6);
    EXPECT_NEAR(coefficient(-30, 1, 0, 7), 0, 1e-12);
    EXPECT_NEAR(coefficient(-30, 3, 0, 7), 0, 1e-12);
    EXPECT_NEAR(coefficient(60, 1, 0, 7), 60, 1e-6);

    // Equal air and body means: 100 at sample 0, the previous value elsewhere.
    const std::vector<double> flat(20, 80.0);
    // With equal means there is no temperature difference to divide by, so a fallback value is
    // needed instead of a quotient.
    const auto same = BalanceRun(*oven, flat, flat);
    EXPECT_EQ(oven->CalculateConvectionCoefficient(0, 0, 4, same.get(), 33), 100);
    EXPECT_EQ(oven->CalculateConvectionCoefficient(6, 4, 8, same.get(), 33), 33);
}

TEST(CharacterizedOven, RadiantTemperatureAndEmissivityEdges)
{
    auto oven = OvenWithRun(0, {400}, 20);
    oven->CreateSensor();
    // A body falling at 1000 K/s: no positive fourth power, the air mean.
    std::vector<double> air(20, 120.0);
    std::vector<double> body(20);
    for (int i = 0; i < 20; ++i)
        body[static_cast<std::size_t>(i)] = 5000 - 500.0 * i;
    const auto run = BalanceRun(*oven, air, body);
    EXPECT_EQ(oven->CalculateRadiantTemperature(5, 9, run.get(), 40), 120);

    struct Case
    {
        double in;
        double out;
    };
    // Negative values above -1 lose their sign, values from -1 downwards become 0, and values over
    // 1 become 1. The case of exactly -1 pins down which side the boundary belongs to.
    for (const Case& c : {Case{-0.3, 0.3}, Case{-1.5, 0}, Case{1.2, 1}, Case{0.4, 0.4}, Case{-1, 0}})
        EXPECT_DOUBLE_EQ(CCharacterizedOven::ClampEmissivity(c.in), c.out) << c.in;

    // Equal air and body: emissivity 1.
    const std::vector<double> flat(20, 80.0);
    const auto same = BalanceRun(*oven, flat, flat);
    const std::vector<double> h(20, 40.0);
    EXPECT_EQ(oven->CalculatePanelEmissivity(5, 9, h.data(), same.get()), 1);

    // Invalid samples count in the divisor of a window mean.
    std::vector<double> values(10, 100.0);
    values[3] = 8999999999999999.0;
    const auto series = Series(values, 500);
    // Samples 0 to 4 hold four readings of 100 and one invalid one: 400 / 5 = 80, not 100.
    EXPECT_DOUBLE_EQ(CCharacterizedOven::WindowMean(series.get(), 0, 5), 80);
    // A window without a usable mean yields DBL_MAX, so callers have to test for it before
    // calculating further.
    EXPECT_EQ(CCharacterizedOven::WindowMean(series.get(), 6, 5), DBL_MAX);
}

TEST(CharacterizedOven, RecipeLimits)
{
    auto oven = OvenWithRun(0, {100, 100, 100, 100}, 20);
    for (int z = 1; z <= 4; ++z)
    {
        // The zone's first temperature serves as its upper limit and the second as its lower one,
        // both inclusive: 150 and 250 pass, 149 and 251 fail with code 3. With the margin asked
        // for, the upper limit drops by 20, so 230 passes and 231 fails.
        oven->GetZone(z)->SetFirstTemperature(CDegreesC(250, 1));
        oven->GetZone(z)->SetSecondTemperature(CDegreesC(150, 1));
    }
    struct Case
    {
        double set;
        BOOL margin;
        int code;
    };
    for (const Case& c : {Case{150, FALSE, 0}, Case{250, FALSE, 0}, Case{149, FALSE, 3}, Case{251, FALSE, 3},
                          Case{230, TRUE, 0}, Case{231, TRUE, 3}})
    {
        std::unique_ptr<CRecipe> recipe(MakeRecipe({200, c.set, 200, 200}, 0.01));
        EXPECT_EQ(oven->ValidateRecipe(recipe.get(), c.margin), c.code == 0) << c.set;
        EXPECT_EQ(oven->GetErrorDetail(), c.code) << c.set;
    }
    // Five recipe zones against four in the oven give code 1. The fast recipe below has valid
    // temperatures, so its code 4 comes from the line speed alone.
    std::unique_ptr<CRecipe> five(MakeRecipe({200, 200, 200, 200, 200}, 0.01));
    EXPECT_FALSE(oven->ValidateRecipe(five.get(), FALSE));
    EXPECT_EQ(oven->GetErrorDetail(), 1);
    std::unique_ptr<CRecipe> fast(MakeRecipe({200, 200, 200, 200}, 0.2));
    EXPECT_FALSE(oven->ValidateRecipe(fast.get(), FALSE));
    EXPECT_EQ(oven->GetErrorDetail(), 4);
    EXPECT_FALSE(oven->ValidateRecipe(nullptr, FALSE));

    // ApplyLimits changes the recipe in place where ValidateRecipe only reports. It clamps to 40
    // and 500 here, not to the 150 and 250 set on the zones, and brings the speed down to 0.010833
    // mm/ms, about 65 cm/min.
    std::unique_ptr<CRecipe> cold(MakeRecipe({30, 200, 600, 200}, 0.2));
    oven->ApplyLimits(cold.get(), TRUE);
    CDegreesC a;
    CDegreesC b;
    cold->GetOvenSettings().GetZoneTemperatures(1, a, b);
    EXPECT_EQ(a.GetCelsius(), 40);
    cold->GetOvenSettings().GetZoneTemperatures(3, a, b);
    EXPECT_EQ(a.GetCelsius(), 500);
    EXPECT_DOUBLE_EQ(cold->GetLineSpeed().GetSpeed(0), 0.010833);

    std::unique_ptr<CRecipe> made(oven->CreateDefaultRecipe());
    // The first three zones climb in equal steps of 70 up to 240, and the last one returns to 100.
    const double expected[] = {100, 170, 240, 100};
    for (int z = 1; z <= 4; ++z)
    {
        made->GetOvenSettings().GetZoneTemperatures(z, a, b);
        EXPECT_DOUBLE_EQ(a.GetCelsius(), expected[z - 1]) << z;
    }

    std::unique_ptr<CRecipe> base(MakeRecipe({200, 200, 200, 200}, 0.01));
    const std::vector<std::unique_ptr<CRecipe>> three = oven->CreateCharacterisationRecipes(base.get());
    ASSERT_EQ(three.size(), 3u);
    // The first recipe repeats the base, the second adds 20 to zones 1 and 3, and the third adds
    // 20 to every zone.
    const double sets[3][4] = {{200, 200, 200, 200}, {220, 200, 220, 200}, {220, 220, 220, 220}};
    for (int r = 0; r < 3; ++r)
    {
        for (int z = 1; z <= 4; ++z)
        {
            three[static_cast<std::size_t>(r)]->GetOvenSettings().GetZoneTemperatures(z, a, b);
            EXPECT_EQ(a.GetCelsius(), sets[r][z - 1]) << r << " " << z;
        }
    }

    std::unique_ptr<CProduct> artefact(oven->CreateArtefactProduct());
    EXPECT_EQ(artefact->GetProbeMapEntryCount(), 6);
    EXPECT_DOUBLE_EQ(artefact->GetProbeMapEntry(3)->GetX().GetMillimeters(), 101.5);
    EXPECT_DOUBLE_EQ(artefact->GetLength().GetMillimeters(), 174);
}

// The artefact product takes the oven's artefact picture from the program's
// bitmap resources, and goes without one when the resource is missing.
TEST(CharacterizedOven, ArtefactProductTakesThePictureResourceWhenThereIsOne)
{
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kalvix_artefact_picture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Langpack" / "bitmaps");
    // A 2 x 1 picture of 24 bits: file header, information header, one row
    // of two pixels padded to four bytes.
    const unsigned char bmp[] = {
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 255, 255, 0, 0, 0, 0};
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before an oven looks for it.
    std::ofstream(folder / "Langpack" / "bitmaps" / "77.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp), sizeof bmp);
    kalvix::win::SetProgramFolderPathForTesting(folder.string());

    struct Case {
        int id;
        bool picture;
    } cases[] = {{77, true}, {78, false}, {0, false}};
    // Id 77 matches the file written above. With 78 and 0 a product must still be returned, just
    // without an image.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CCharacterizedOven oven;
        oven.SetArtefactPictureId(c.id);
        std::unique_ptr<CProduct> artefact(oven.CreateArtefactProduct());
        ASSERT_EQ(artefact->GetImage() != nullptr, c.picture);
        if (c.picture) {
            EXPECT_EQ(DibWidth(artefact->GetImage()), 2);
        }
    }
    kalvix::win::SetProgramFolderPathForTesting(std::string());
    std::filesystem::remove_all(folder);
}

TEST(CharacterizedOven, ProgramsTheLoggerForAnArtefactRun)
{
    CCharacterizedOven oven;
    oven.SetSampleInterval(250);
    CResetParameters parameters;
    parameters.GetProbeProfile()->BuildDefaultProbes(6, 6);
    // The mask is cleared first so that the bits found afterwards come from PrepareResetParameters
    // itself.
    parameters.GetProbeProfile()->SetEnabledMask(0);
    ASSERT_TRUE(oven.PrepareResetParameters(&parameters, TRUE, TRUE));
    // 7 has the lowest three bits set, enabling three of the six probes. The second call gives 63,
    // which is all six.
    EXPECT_EQ(parameters.GetProbeProfile()->GetEnabledMask(), 7u);
    const CSampleProfile* samples = parameters.GetSampleProfile();
    EXPECT_EQ(samples->GetCount(), 6);
    EXPECT_EQ(samples->m_nGroupSetting, 1);
    EXPECT_EQ(samples->GetProbeSampleIntervals(5)->GetInterval(0)->GetInterval().GetMilliseconds(), 250);
    const CTriggerDefinitions* triggers = parameters.GetTriggerProfile()->GetTriggerDefinitions(0);
    ASSERT_TRUE(triggers);
    ASSERT_EQ(triggers->GetCount(), 1);
    EXPECT_EQ(triggers->GetTriggerQuantity(0)->GetTriggerType(), 4);
    // The trigger lies about a minute ahead. The clock is read again after the call, so the bounds
    // of 55 and 61 seconds leave room for elapsed time and rounding.
    const double ahead = (triggers->GetTriggerQuantity(0)->GetTriggerTime() - COleDateTime::GetCurrentTime()).GetTotalSeconds();
    EXPECT_GT(ahead, 55);
    EXPECT_LT(ahead, 61);

    // The same parameters object is reused, so the second call must replace what the first one
    // set: the sample profile count goes from 6 back to 1.
    ASSERT_TRUE(oven.PrepareResetParameters(&parameters, FALSE, FALSE));
    EXPECT_EQ(parameters.GetProbeProfile()->GetEnabledMask(), 63u);
    EXPECT_EQ(parameters.GetSampleProfile()->GetCount(), 1);
    EXPECT_FALSE(oven.PrepareResetParameters(nullptr, FALSE, FALSE));
}

TEST(CharacterizedOven, SensorReadingsAgreeWithinThreeDegreesOfTheFirst)
{
    CCharacterizedOven oven;
    struct Case {
        double a, b, c;
        BOOL agree;
    };
    // Exactly 3 degrees still agrees, 3.1 does not. The second and third readings are compared
    // with the first, not with each other: 203 and 197 pass although 6 apart. An unset first
    // reading leaves nothing to compare with, and an unset later one is skipped.
    for (const Case& k : {Case{200.0, 203.0, 197.0, TRUE}, Case{200.0, 203.1, 200.0, FALSE},
                          Case{kUnsetNoReading, 20.0, 500.0, TRUE}, Case{200.0, kUnsetNoReading, 199.0, TRUE},
                          Case{200.0, 200.0, kUnsetNoReading, TRUE}, Case{200.0, 200.0, 196.9, FALSE}})
        EXPECT_EQ(oven.AreTemperaturesConsistent(k.a, k.b, k.c), k.agree) << k.a << " " << k.b << " " << k.c;
}

TEST(CharacterizedOven, ANewArtefactRunCarriesTheOvenTheArtefactAndTheRunRecipe)
{
    std::unique_ptr<CCharacterizedOven> oven(sample_oven::CreateSampleOvenDescription());
    std::unique_ptr<CRecipe> recipe(sample_oven::CreateSampleRecipe());
    std::unique_ptr<CVekfile> run(oven->CreateArtefactRun(recipe.get()));
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->GetProcessFile(), nullptr);
    ASSERT_NE(run->GetRecipe(), nullptr);
    // The run needs a recipe of its own, because the caller's one is owned by a separate pointer
    // in this test.
    EXPECT_NE(run->GetRecipe(), recipe.get()) << "a copy of the run recipe";
    EXPECT_EQ(run->GetRecipe()->GetOvenSettings().GetZoneCount(), recipe->GetOvenSettings().GetZoneCount());
    ASSERT_NE(run->GetProcessFile()->GetOven(), nullptr);
    EXPECT_EQ(run->GetProcessFile()->GetOven()->GetZoneCount(), oven->GetZoneCount());
    EXPECT_NE(run->GetProcessFile()->GetProduct(), nullptr);
    // The new run describes the set-up but holds no measurements yet, so it has no probes.
    EXPECT_EQ(run->GetProbeCount(true), 0);
    // A null recipe is accepted and gives a run without one.
    std::unique_ptr<CVekfile> bare(oven->CreateArtefactRun(nullptr));
    EXPECT_EQ(bare->GetRecipe(), nullptr);

    // The first sensor trace of a held run; none beyond the runs.
    EXPECT_EQ(oven->GetRunSensorTrace(0), nullptr);
    std::unique_ptr<CVekfile> recorded(sample_oven::CreateSampleArtefactRun(*oven));
    ASSERT_TRUE(oven->AddArtefactRun(*recorded));
    ASSERT_NE(oven->GetRunSensorTrace(0), nullptr);
    EXPECT_EQ(oven->GetRunSensorTrace(0)->GetProbeNumber(), 1);
    EXPECT_EQ(oven->GetRunSensorTrace(1), nullptr);
}

}  // namespace characterized_oven_test
