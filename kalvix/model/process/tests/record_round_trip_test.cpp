// Every process-model record of this family stored, read back and stored
// again gives the same storage tree, stream for stream and byte for byte.
#include "kalvix/logger/probe_calibration.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/product.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace record_round_trip_test {

using namespace model_a;

namespace {

CMillimeters Mm(double v)
{
    return CMillimeters(v, kLengthMillimeters);
}

// Builds one probe map entry whose parts are filled and returns it by value. The number is the
// only input, so two entries in the same record differ by probe number alone, and a load that
// swaps or repeats them changes the bytes of the second store.
CProbeMapEntry CalibratedEntry(int number)
{
    CProbeMapEntry entry;
    entry.SetProbeNumber(number);
    entry.SetLabel(CString("TC"));
    entry.SetX(Mm(12.25));
    entry.SetZ(Mm(1.0));
    auto* calibration = new CProbeCalibration;
    // The second value lies 0.2 above the first here and 0.3 below it in the next pair, so a
    // swapped pair or a lost sign shows up.
    calibration->AddOffsetPair(100.0, 100.2);
    calibration->AddOffsetPair(200.0, 199.7);
    // The three coefficients differ from each other, so reading them back in the wrong order
    // cannot go unnoticed.
    calibration->SetCoefficients(0.5, 1.0, -2.0, true);
    entry.SetCalibration(calibration);
    return entry;
}

// One record type under test, with its type hidden behind CObject so that a single loop can run
// them all. Both factories return a new object that the caller owns.
struct RecordCase {
    const char* name;
    std::function<CObject*()> make;      // a record with every part filled
    std::function<CObject*()> blank;     // an empty record to read into
    // Takes the original and the loaded record. Both must come from the same case, because the
    // functions stored here downcast without a check.
    std::function<bool(const CObject&, const CObject&)> equal;
};

// Wraps a member comparison such as IsEqual for use through CObject references. The static_cast is
// unchecked, so T must be the class that the case's make and blank create.
template <class T>
std::function<bool(const CObject&, const CObject&)> EqualBy(bool (T::*isEqual)(const T&) const)
{
    return [isEqual](const CObject& a, const CObject& b) {
        return (static_cast<const T&>(a).*isEqual)(static_cast<const T&>(b));
    };
}

// Does the same for classes compared with operator==. Nothing in the argument list names T, so the
// caller has to spell it out.
template <class T>
std::function<bool(const CObject&, const CObject&)> EqualByOperator()
{
    return [](const CObject& a, const CObject& b) { return static_cast<const T&>(a) == static_cast<const T&>(b); };
}

// The table holds only factories. No record exists until the test calls make or blank, so each
// pass gets new objects.
std::vector<RecordCase> Cases()
{
    return {
        {"memo",
         [] {
             // The two times and the two temperatures differ, so a mix-up between the pairs
             // changes the stored bytes.
             auto* memo = new CMemo(CString("Reflow peak"), CMilliseconds(61000), 241.5, CMilliseconds(65000), 245.0, 0);
             memo->SetSymbol(MakePicture(5, 5, 9));
             memo->m_nSymbolIndex = 2;
             return memo;
         },
         [] { return new CMemo; }, EqualByOperator<CMemo>()},
        {"oven start",
         [] {
             auto* start = new COvenStart;
             start->SetStartMode(5);
             start->SetStartType(2);
             start->SetDistance(Mm(410.5));
             // The fraction .75 is 18:00, so the time of day has to survive along with the day.
             start->SetClockTime(COleDateTime(45000.75));
             return start;
         },
         [] { return new COvenStart; }, EqualBy<COvenStart>(&COvenStart::IsEqual)},
        {"zone",
         [] {
             auto* zone = new CZone;
             zone->SetName(CString("Peak"));
             zone->SetLength(Mm(450.0));
             zone->SetTimedZone(1);
             zone->SetSecondTemperature(CDegreesC(250.0, kUnitCelsius));
             return zone;
         },
         [] { return new CZone; }, EqualBy<CZone>(&CZone::IsEqual)},
        {"mimic",
         [] {
             auto* mimic = new CMimic;
             mimic->SetTime(CMilliseconds(90000));
             mimic->SetPlacement(3);
             mimic->SetName(CString("Air knife"));
             mimic->m_picture.SetBitmap(MakePicture(6, 4, 77));
             mimic->m_picture.SetText(9, "comment");
             return mimic;
         },
         [] { return new CMimic; }, EqualByOperator<CMimic>()},
        {"oven",
         [] {
             auto* oven = new COven;
             oven->SetOvenTypeCode(2);
             oven->CreateZones(6);
             // Zones count from 0, so index 4 is the fifth of the six made above; CreateZones has
             // to run first.
             oven->SetZoneHeated(4, 0);
             oven->RecalculateZonePositions();
             // The length is read after the zone positions are recalculated, then handed back
             // through the setter.
             oven->SetLength(oven->GetLength());
             CMimic door;
             door.SetTime(CMilliseconds(1000));
             oven->AddMimic(door);
             // The same mimic goes in a second time, to cover a list whose entries are equal.
             oven->AddMimic(door);
             oven->SetPassword(CString("p"));
             return oven;
         },
         [] { return new COven; }, EqualBy<COven>(&COven::IsEqual)},
        {"probe map entry", [] { return new CProbeMapEntry(CalibratedEntry(3)); },
         [] { return new CProbeMapEntry; }, EqualBy<CProbeMapEntry>(&CProbeMapEntry::IsEqual)},
        {"probe picture",
         [] {
             auto* picture = new CProbeBitmap;
             picture->SetText(CString("side"));
             picture->SetPicture(MakePicture(7, 3, 5));
             picture->AddEntry(CalibratedEntry(1));
             picture->AddEntry(CalibratedEntry(2));
             return picture;
         },
         [] { return new CProbeBitmap; }, EqualBy<CProbeBitmap>(&CProbeBitmap::IsEqual)},
        {"product",
         [] {
             auto* product = new CProduct;
             product->SetProductName(CString("PCB"));
             product->SetImage(MakePicture(9, 9, 1));
             product->AddProbeMapEntry(CalibratedEntry(1));
             product->AddProbeMapEntry(CalibratedEntry(2));
             auto* picture = new CProbeBitmap;
             picture->AddEntry(CalibratedEntry(2));
             product->AddProbeBitmap(picture);
             // An empty picture covers the case of a child record with nothing set.
             product->AddStandardProbeBitmap(new CProbeBitmap);
             product->SetPassword(CString("x"));
             return product;
         },
         [] { return new CProduct; }, EqualBy<CProduct>(&CProduct::IsEqual)},
    };
}

}  // namespace

// Two checks complement each other. The comparison in memory can notice a field that the store
// leaves out, which two equal files would hide; the byte comparison notices whatever the load
// changes and the comparison function ignores.
TEST(RecordRoundTrip, StoreLoadStoreGivesTheSameBytes)
{
    for (const RecordCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new directory for each record lets the names "first" and "second" be used again
        // without meeting files of the record before.
        ScratchDir dir;
        std::unique_ptr<CObject> original(c.make());
        ASSERT_TRUE(StoreChild(dir.File("first"), *original));
        std::unique_ptr<CObject> loaded(c.blank());
        ASSERT_TRUE(LoadChild(dir.File("first"), *loaded));
        EXPECT_TRUE(c.equal(*original, *loaded));
        ASSERT_TRUE(StoreChild(dir.File("second"), *loaded));
        const auto first = DumpFile(dir.File("first"));
        EXPECT_EQ(first, DumpFile(dir.File("second")));
        // Two empty dumps would also be equal, so this makes sure that a record was really
        // written. The calls above pass no storage name, so "Record" is the default one.
        EXPECT_TRUE(first.count("Record\\ClassData"));
    }
}

}  // namespace record_round_trip_test
