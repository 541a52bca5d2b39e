// Board entity records, material records and outline points: extents, shape
// classes, cut-out lists, and their stored forms.
#include "kalvix/prediction/board/component_definition.h"
#include "kalvix/prediction/board/entity.h"
#include "kalvix/prediction/board/entity_properties.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/testing/archive_bytes.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace board_records_test {

using archive_bytes::ArchiveBytes;
using archive_bytes::Bytes;

Bytes StoreObject(const CObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&object);
        ar.Close();
    }
    const ULONGLONG length = file.GetLength();
    Bytes bytes(static_cast<std::size_t>(length));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(length));
    return bytes;
}

template <class T> std::unique_ptr<T> LoadObject(const Bytes& bytes)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return std::unique_ptr<T>(static_cast<T*>(ar.ReadObject(T::GetThisClass())));
}

// Whether reading the bytes raises an archive exception.
template <class T> bool LoadFails(const Bytes& bytes)
{
    try
    {
        LoadObject<T>(bytes);
    }
    catch (CArchiveException* e)
    {
        e->Delete();
        return true;
    }
    return false;
}

TEST(BoardRecords, ExtentsAndShapeClasses)
{
    CEntity entity;
    double minX = 1;
    double minY = 1;
    double maxX = 1;
    double maxY = 1;
    entity.GetExtent(minX, minY, maxX, maxY);
    EXPECT_EQ(minX + minY + maxX + maxY, 0);
    EXPECT_EQ(entity.GetExtentX(), 0);
    EXPECT_EQ(entity.GetMinX(), 1000000);
    EXPECT_EQ(entity.GetMaxX(), -1000000);
    int shapeClass = 5;
    entity.UpdateShapeClass();
    EXPECT_FALSE(entity.GetShapeClass(shapeClass));

    entity.AddPoint(CMillimetersSize(10, 20), 0);
    entity.AddPoint(CMillimetersSize(30, 5), 0);
    EXPECT_EQ(entity.GetExtentX(), 20);
    EXPECT_EQ(entity.GetExtentY(), 15);

    struct Case
    {
        std::vector<double> angles;
        int shapeClass;
    };
    for (const Case& c : {Case{{0, 0, 0}, 3}, Case{{90}, 2}, Case{{270}, 1}, Case{{90, 270, 45}, 1}})
    {
        CEntity shape;
        for (double angle : c.angles)
            shape.AddPoint(CMillimetersSize(0, 0), angle);
        shape.UpdateShapeClass();
        shape.GetShapeClass(shapeClass);
        EXPECT_EQ(shapeClass, c.shapeClass);
    }
}

TEST(BoardRecords, CutoutLabelsFillNumberedLists)
{
    struct Case
    {
        std::vector<int> labels;
        int count;
        std::vector<int> points;  // per list
    };
    const Case cases[] = {
        {{1, 1, 2}, 2, {2, 1}},
        {{1, 2, 1}, 2, {2, 1}},
        // A skipped label is closed up onto the next list.
        {{1, 3, 3}, 2, {1, 2}},
        // List 0 of sections without loop numbers is counted (and stored).
        {{-1, -1}, 1, {2}},
        {{0, -2, 21}, 0, {0}},
    };
    for (const Case& c : cases)
    {
        CEntity entity;
        for (int label : c.labels)
            entity.AddCutoutPoint(CMillimetersSize(1, 2), 0, label);
        EXPECT_EQ(entity.GetCutoutCount(), c.count);
        for (std::size_t list = 0; list < c.points.size(); ++list)
            EXPECT_EQ(entity.GetCutoutPointCount(static_cast<int>(list)), c.points[list]);
    }
    CEntity full;
    for (int label = 1; label <= 21; ++label)
        full.AddCutoutPoint(CMillimetersSize(label, 0), 0, label);
    EXPECT_EQ(full.GetCutoutCount(), 20);
    EXPECT_EQ(full.GetCutoutPointCount(19), 1);
    EXPECT_EQ(full.GetMaxX(), 20);
    EXPECT_EQ(full.GetCutoutPointCount(20), 0);
    double x = 0;
    double y = 0;
    double angle = 0;
    EXPECT_TRUE(full.GetCutoutPoint(0, x, y, angle, -1));
    EXPECT_FALSE(full.GetCutoutPoint(1, x, y, angle, 0));
    EXPECT_FALSE(full.GetCutoutPoint(0, x, y, angle, 20));
}

TEST(BoardRecords, PlacementKeysAndCopies)
{
    CComponentPlacement placement;
    placement.SetName("SOIC8");
    placement.SetPartNumber("LM358");
    CString key;
    placement.BuildLibraryKey(TRUE);
    placement.GetLibraryKey(key);
    EXPECT_EQ(key.str(), "SOIC8.LM358");
    placement.BuildLibraryKey(FALSE);
    placement.GetLibraryKey(key);
    EXPECT_EQ(key.str(), "SOIC8");
    placement.SetPartNumber("");
    placement.BuildLibraryKey(TRUE);
    placement.GetLibraryKey(key);
    EXPECT_EQ(key.str(), "SOIC8");

    placement.AddPoint(CMillimetersSize(5, 6), 90);
    placement.AddCutoutPoint(CMillimetersSize(1, 1), 0, 1);
    CComponentPlacement copy(placement);
    placement.AddPoint(CMillimetersSize(7, 8), 0);
    EXPECT_EQ(copy.GetPointCount(), 1);
    EXPECT_EQ(copy.GetCutoutPointCount(0), 1);
    double share = 0;
    EXPECT_FALSE(copy.GetComponentShare(share));
}

TEST(BoardRecords, EntitiesStoreAndReloadWithTheirOwnClass)
{
    CBoardOutline outline;
    outline.SetOwner("MCAD");
    outline.SetThickness(CMillimeters(1.6, kLengthMillimeters));
    outline.AddPoint(CMillimetersSize(0, 0), 0);
    outline.AddPoint(CMillimetersSize(100, 80), 90);
    outline.AddCutoutPoint(CMillimetersSize(10, 10), 0, 1);
    outline.AddCutoutPoint(CMillimetersSize(20, 10), 0, 2);
    outline.UpdateShapeClass();
    const auto outlineBack = LoadObject<CBoardOutline>(StoreObject(outline));
    CMillimeters thickness;
    ASSERT_TRUE(outlineBack->GetThickness(thickness));
    EXPECT_DOUBLE_EQ(thickness.GetMillimeters(), 1.6);
    EXPECT_EQ(outlineBack->GetPointCount(), 2);
    EXPECT_EQ(outlineBack->GetCutoutCount(), 2);
    EXPECT_EQ(outlineBack->GetCutoutPointCount(1), 1);
    EXPECT_EQ(outlineBack->GetMaxY(), 80);
    // The reloaded lists go on taking labels where they were.
    outlineBack->AddCutoutPoint(CMillimetersSize(30, 10), 0, 2);
    EXPECT_EQ(outlineBack->GetCutoutPointCount(1), 2);

    CRouteKeepout keepout;
    keepout.SetLayers(4);
    keepout.AddPoint(CMillimetersSize(1, 1), 0);
    keepout.AddCutoutPoint(CMillimetersSize(2, 2), 0, -1);
    const auto keepoutBack = LoadObject<CRouteOutline>(StoreObject(keepout));
    EXPECT_TRUE(keepoutBack->IsKindOf(RUNTIME_CLASS(CRouteKeepout)));
    int layers = 0;
    keepoutBack->GetLayers(layers);
    EXPECT_EQ(layers, 4);
    EXPECT_EQ(keepoutBack->GetCutoutPointCount(0), 1);

    CComponentDefinition definition;
    definition.SetName("SOT23");
    definition.SetCapacitance(1e-6);
    definition.SetOtherProperty("5V");
    definition.SetNodeCover(42);
    const auto definitionBack = LoadObject<CComponentDefinition>(StoreObject(definition));
    double value = 0;
    EXPECT_TRUE(definitionBack->GetCapacitance(value));
    EXPECT_DOUBLE_EQ(value, 1e-6);
    EXPECT_FALSE(definitionBack->GetThetaJC(value));
    CString other;
    definitionBack->GetOtherProperty(other);
    EXPECT_EQ(other.str(), "5V");
    EXPECT_TRUE(definitionBack->GetNodeCover(value));
}

// A placement as an older writer laid it out: schema 2 without node cover.
TEST(BoardRecords, PlacementOfSchemaTwoReadsWithoutNodeCover)
{
    ArchiveBytes bytes;
    bytes.Class("CComponentPlacement", 2);                      // object tag
    bytes.Class("CEntity", 2).Str("").Str("SOT23");             // owner, name
    bytes.I32(0).I32(2).I32(1).I32(0).F64(1.1);                 // kind, shape, not-right, has270, height
    bytes.I32(1).I32(1).I32(0).I32(2);                          // side, flag, units, class
    bytes.F64(5).F64(6).F64(5).F64(6);                          // extent
    bytes.I32(1).Class("CBoardPointSpecification", 2);          // one point
    bytes.ClassRef(4).F64(90).F64(5).F64(6);                    // its own class record, angle, x, y
    bytes.I32(0);                                               // no cut-outs
    bytes.ClassRef(1).I32(1).Str("BC847").Str("Q1").Str("SOT23.BC847").F64(50);
    const auto placement = LoadObject<CComponentPlacement>(bytes.bytes);
    double value = 0;
    EXPECT_FALSE(placement->GetNodeCover(value));
    EXPECT_TRUE(placement->GetComponentShare(value));
    EXPECT_DOUBLE_EQ(value, 50);
    double x = 0;
    double y = 0;
    double angle = 0;
    ASSERT_TRUE(placement->GetPoint(0, x, y, angle));
    EXPECT_DOUBLE_EQ(angle, 90);
    EXPECT_DOUBLE_EQ(y, 6);
}

TEST(BoardRecords, DamagedCountsAreRefused)
{
    const auto entity = [](int points, int cutouts) {
        ArchiveBytes bytes;
        bytes.Class("CPlaceKeepout", 2).Class("CEntity", 2).Str("").Str("");
        bytes.I32(0).I32(0).I32(0).I32(0).F64(0).I32(0).I32(1).I32(0).I32(2);
        bytes.F64(0).F64(0).F64(0).F64(0);
        bytes.I32(points).I32(cutouts);
        return bytes.bytes;
    };
    EXPECT_FALSE(LoadFails<CPlaceKeepout>(entity(0, 0)));
    EXPECT_TRUE(LoadFails<CPlaceKeepout>(entity(100000000, 0)));
    EXPECT_TRUE(LoadFails<CPlaceKeepout>(entity(0, 21)));
    EXPECT_TRUE(LoadFails<CPlaceKeepout>(entity(0, -1)));
    // A negative point count reads no points, as stored lists always did.
    EXPECT_FALSE(LoadFails<CPlaceKeepout>(entity(-5, 0)));
}

TEST(BoardRecords, PointReferencesAreNotSharedBetweenOwners)
{
    // Two lists naming one stored point object: the second is damage.
    ArchiveBytes bytes;
    bytes.Class("CPlaceKeepout", 2).Class("CEntity", 2).Str("").Str("");
    bytes.I32(0).I32(0).I32(0).I32(0).F64(0).I32(0).I32(1).I32(0).I32(2);
    bytes.F64(0).F64(0).F64(0).F64(0);
    bytes.I32(2).Class("CBoardPointSpecification", 2).ClassRef(4).F64(0).F64(1).F64(2);
    bytes.U16(5);  // a reference to the point read before
    bytes.I32(0);
    EXPECT_TRUE(LoadFails<CPlaceKeepout>(bytes.bytes));
}

TEST(BoardRecords, MaterialRecordsAndHeatCapacityPoints)
{
    CEntityProperties record;
    double value = 0;
    EXPECT_FALSE(record.GetDensity(value));
    EXPECT_DOUBLE_EQ(record.GetSpecificHeatAt(CDegreesC(20, kUnitCelsius)), 0);
    record.AddSpecificHeat(CSpecificHeatCapacity(810, 20));
    record.AddSpecificHeat(CSpecificHeatCapacity(850, 40));
    const double expected[][2] = {{10, 810}, {20, 850}, {30, 850}, {100, 850}};
    for (const auto& e : expected)
        EXPECT_DOUBLE_EQ(record.GetSpecificHeatAt(CDegreesC(e[0], kUnitCelsius)), e[1]) << e[0];

    record.SetMaterialId(3);
    record.SetDensity(1885);
    const auto back = LoadObject<CEntityProperties>(StoreObject(record));
    EXPECT_EQ(back->GetSpecificHeatCount(), 0);
    EXPECT_TRUE(back->GetDensity(value));
    EXPECT_DOUBLE_EQ(value, 1885);
    EXPECT_FALSE(back->GetEmissivity(value));

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << CSpecificHeatCapacity(765, 20.5);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CSpecificHeatCapacity point;
    ar >> point;
    EXPECT_DOUBLE_EQ(point.GetValue(), 765);
    EXPECT_DOUBLE_EQ(point.GetTemperature().GetCelsius(), 20.5);
}

// The bytes each record writes, field by field: a reload alone would not
// notice two fields written and read in the same wrong order, which files
// of other writers would then misread.
TEST(BoardRecords, EachRecordStoresItsFieldsInTheirStoredOrder)
{
    // A hole whose every entity field differs from its neighbours.
    CDrilledHole hole;
    hole.SetOwner("ECAD");
    hole.SetName("H1");
    hole.SetKind(1);
    hole.SetHeight(CMillimeters(1.5, kLengthMillimeters));
    hole.SetSide(2);
    hole.SetFlag(7);
    hole.SetUnits(3);
    hole.SetMaterialClass(4);
    hole.AddPoint(CMillimetersSize(10, 20), 45);
    hole.AddPoint(CMillimetersSize(30, 5), 0);
    hole.AddCutoutPoint(CMillimetersSize(12, 6), 0, 1);
    hole.AddCutoutPoint(CMillimetersSize(14, 7), 0, 2);
    hole.UpdateShapeClass();
    hole.SetPlating("PTH");
    hole.SetAssociatedPart("BOARD");
    hole.SetHoleType("PIN");
    hole.SetSpareText("X");
    ArchiveBytes holeBytes;
    holeBytes.Class("CDrilledHole", 2).Class("CEntity", 2).Str("ECAD").Str("H1");
    holeBytes.I32(1).I32(3).I32(2).I32(0).F64(1.5);            // kind, shape, not-right, has270, height
    holeBytes.I32(2).I32(7).I32(3).I32(4);                     // side, flag, units, material class
    holeBytes.F64(30).F64(20).F64(10).F64(5);                  // extent: maximum, then minimum
    holeBytes.I32(2).Class("CBoardPointSpecification", 2).ClassRef(4).F64(45).F64(10).F64(20);
    holeBytes.ClassRef(4).ClassRef(4).F64(0).F64(30).F64(5);
    holeBytes.I32(2);                                          // two cut-out lists of one point each
    holeBytes.I32(1).ClassRef(4).ClassRef(4).F64(0).F64(12).F64(6);
    holeBytes.I32(1).ClassRef(4).ClassRef(4).F64(0).F64(14).F64(7);
    holeBytes.ClassRef(1).Str("PTH").Str("BOARD").Str("PIN").Str("X");

    // The placement part of the current schema ends with the node cover.
    CComponentPlacement placement;
    placement.SetName("SOT23");
    placement.AddPoint(CMillimetersSize(5, 6), 90);
    placement.UpdateShapeClass();
    placement.SetPlacementStatus(1);
    placement.SetPartNumber("BC847");
    placement.SetRefDes("Q1");
    placement.BuildLibraryKey(TRUE);
    placement.SetComponentShare(50);
    placement.SetNodeCover(25);
    ArchiveBytes placementBytes;
    placementBytes.Class("CComponentPlacement", 3).Class("CEntity", 2).Str("").Str("SOT23");
    placementBytes.I32(0).I32(2).I32(0).I32(0).F64(0).I32(0).I32(1).I32(0).I32(2);
    placementBytes.F64(5).F64(6).F64(5).F64(6);
    placementBytes.I32(1).Class("CBoardPointSpecification", 2).ClassRef(4).F64(90).F64(5).F64(6);
    placementBytes.I32(0);
    placementBytes.ClassRef(1).I32(1).Str("BC847").Str("Q1").Str("SOT23.BC847").F64(50).F64(25);

    // A routing keep-out writes the outline's class record for its layers;
    // a point of a section without loop numbers (label -1) is kept as the
    // first counted cut-out list, so that it is stored with the board.
    CRouteKeepout keepout;
    keepout.SetLayers(5);
    keepout.AddCutoutPoint(CMillimetersSize(2, 3), 0, -1);
    ArchiveBytes keepoutBytes;
    keepoutBytes.Class("CRouteKeepout", 2).Class("CEntity", 2).Str("").Str("");
    keepoutBytes.I32(0).I32(0).I32(0).I32(0).F64(0).I32(0).I32(1).I32(0).I32(2);
    keepoutBytes.F64(2).F64(3).F64(2).F64(3);
    keepoutBytes.I32(0).I32(1).I32(1).Class("CBoardPointSpecification", 2).ClassRef(4).F64(0).F64(2).F64(3);
    keepoutBytes.Class("CRouteOutline", 2).I32(5);

    // A material record: its heat-capacity points are never written.
    CEntityProperties material;
    material.SetMaterialId(3);
    material.SetDensity(1885);
    material.SetConductivity(0.3);
    material.AddSpecificHeat(CSpecificHeatCapacity(810, 20));
    ArchiveBytes materialBytes;
    materialBytes.Class("CEntityProperties", 2).ClassRef(1).I32(3);
    materialBytes.F64(kUnsetInvalid).F64(1885).F64(0.3).I32(0);

    const struct
    {
        const char* record;
        const CObject* object;
        const Bytes& expected;
    } cases[] = {{"drilled hole", &hole, holeBytes.bytes},
                 {"placement", &placement, placementBytes.bytes},
                 {"routing keep-out", &keepout, keepoutBytes.bytes},
                 {"material", &material, materialBytes.bytes}};
    for (const auto& c : cases)
        EXPECT_EQ(StoreObject(*c.object), c.expected) << c.record;
}

TEST(BoardRecords, OutlinePointsStoreAngleThenCoordinates)
{
    CBoardPointSpecification point(CMillimetersSize(12.5, -3), 90);
    ArchiveBytes expected;
    expected.Class("CBoardPointSpecification", 2).ClassRef(1).F64(90).F64(12.5).F64(-3);
    EXPECT_EQ(StoreObject(point), expected.bytes);
    const auto back = LoadObject<CBoardPointSpecification>(expected.bytes);
    EXPECT_DOUBLE_EQ(back->GetX(), 12.5);
    EXPECT_DOUBLE_EQ(back->GetY(), -3);
    EXPECT_DOUBLE_EQ(back->GetAngle(), 90);
}

}  // namespace board_records_test
