// Limit, settings, class, region and run-extra records stored in a compound
// file, read back and stored again give the same tree, byte for byte.
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/testing/model_b_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace settings_round_trip_test {

namespace {

// There is no comparison function here, so a case is judged by its stored bytes alone.
struct RecordCase {
    const char* name;
    std::function<CObject*()> make;
    std::function<CObject*()> blank;
};

// Each make sets some fields to values that stand out and may leave others as constructed, so
// defaults have to survive the trip as well.
std::vector<RecordCase> Cases()
{
    return {
        {"temperature limits",
         [] {
             auto* l = new CTemperatureLimits;
             l->SetUpperFail(300.5);
             l->SetLowerFail(-40.25);
             l->SetNominal(21.0);
             return l;
         },
         [] { return new CTemperatureLimits; }},
        {"time limits",
         [] {
             auto* l = new CTimeLimits;
             l->SetUpperWarning(CMilliseconds(90000));
             // A negative time checks that the sign is kept.
             l->SetLowerWarning(CMilliseconds(-5));
             return l;
         },
         [] { return new CTimeLimits; }},
        {"line speed",
         [] {
             auto* s = new CLineSpeed;
             // The counts come before the values, because the call below fills index 1, which has
             // to exist among both the three speeds and the two positions. The other slots keep
             // what they were given when the counts were set.
             s->SetSpeedCount(3);
             s->SetPositionCount(2);
             s->SetSpeedAndPosition(1, 0.0125, CMillimeters(880.0, kLengthMillimeters));
             return s;
         },
         [] { return new CLineSpeed; }},
        {"oven settings",
         [] {
             // Three zones have indices 0 to 2. Zone 1 gets temperatures, zone 2 the heated flag,
             // and zone 0 stays as constructed. The blank record is made without a count, so the
             // number of zones must come from the file.
             auto* s = new COvenSettings(3);
             s->SetZoneSettings(1, CDegreesC(180, kUnitCelsius), CDegreesC(190, kUnitCelsius), 1);
             s->SetZoneHeated(2, 1);
             return s;
         },
         [] { return new COvenSettings; }},
        {"zone calculation",
         [] {
             auto* z = new CZoneCalculation;
             z->SetCalculationType(2);
             z->AddRange(3, 5);
             return z;
         },
         [] { return new CZoneCalculation; }},
        {"furnace classes",
         [] {
             auto* f = new CFurnaceClassSpecification;
             f->AddClass(-3, 3);
             // The second class is not symmetric about zero, so swapped or negated bounds would
             // change the bytes.
             f->AddClass(-5.5, 6);
             f->m_strName = "Class";
             f->m_strFilePath = "C:\\Specs\\class.fcs";
             return f;
         },
         [] { return new CFurnaceClassSpecification; }},
        {"target profile",
         [] {
             auto* p = new CTargetProfileEditParameters;
             auto* slope = new CSlopeRegion;
             slope->m_startTemperature = CDegreesC(25, kUnitCelsius);
             slope->m_endTemperature = CDegreesC(150, kUnitCelsius);
             slope->m_nSlopeKind = 1;
             // The list mixes a slope region with a plain CRegion below, so the load has to create
             // each element as its own class for the second store to match.
             p->InsertRegion(slope, 0);
             p->AddRegion(new CRegion);
             p->m_strText2 = "text";
             return p;
         },
         [] { return new CTargetProfileEditParameters; }},
        {"audit extra",
         [] { return CAuditTrailExtra::MakeDateTime(9, COleDateTime(45001.5)); },
         [] { return new CAuditTrailExtra; }},
        {"byte data",
         [] {
             auto* b = new CByteDataArray;
             // The bytes include zero, which would end a C string, and 0x80 and 0xFF, which are
             // negative as signed characters. The count passed below must match this array.
             const unsigned char raw[] = {0, 1, 2, 0xFF, 0x80};
             b->SetFromBuffer(raw, 5);
             return b;
         },
         [] { return new CByteDataArray; }},
        {"version info",
         [] {
             auto* v = new CVersionInfo;
             v->RecordSave(7.5);
             return v;
         },
         [] { return new CVersionInfo; }},
    };
}

// Stores a filled record, loads it into a blank one, stores that again and compares the two files.
TEST(SettingsRecords, RoundTripThroughCompoundFileIsByteExact)
{
    // One directory serves all the cases, so the file names carry the case name, as in "line
    // speed-1.cfb" and "line speed-2.cfb". Case names must therefore stay unique and be valid in a
    // file name.
    model_a::ScratchDir dir;
    for (const RecordCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The try sits inside the loop, so a record that throws is reported and the next one still
        // runs. A failed ASSERT, in contrast, returns from the whole test.
        try {
        std::unique_ptr<CObject> record(c.make());
        const std::string first = dir.File(std::string(c.name) + "-1.cfb");
        ASSERT_TRUE(model_a::StoreChild(first, *record)) << c.name;
        std::unique_ptr<CObject> loaded(c.blank());
        ASSERT_TRUE(model_a::LoadChild(first, *loaded)) << c.name;
        const std::string second = dir.File(std::string(c.name) + "-2.cfb");
        ASSERT_TRUE(model_a::StoreChild(second, *loaded)) << c.name;
        const auto a = model_a::DumpFile(first);
        EXPECT_EQ(a, model_a::DumpFile(second)) << c.name;
        } catch (CException* e) {
            // MFC throws exceptions by pointer, and the handler has to release them through
            // Delete, which knows whether the object lives on the heap.
            e->Delete();
            ADD_FAILURE() << "exception";
        }
    }
}

}  // namespace

}  // namespace settings_round_trip_test
