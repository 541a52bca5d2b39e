/*
 * Checks CProduct, its probe map and its picture lists, mostly by sending them through structured
 * storage files in a scratch directory. For the present layout, FullProduct is written with
 * StoreChild and read back with LoadChild. For older layouts and bad values, ProductHead starts a
 * hand-made record, the test appends the later fields, and LoadFromBytes puts the bytes where
 * LoadChild looks for them. Where a test opens a storage itself, it does so in an inner block, so
 * that the file is released before it is opened again. The remaining tests work in memory only.
 */
#include "kalvix/model/process/product.h"

#include "kalvix/foundation/product_limits.h"
#include "kalvix/logger/probe_calibration.h"
#include "kalvix/storage/ptstg_storage.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

namespace product_test {

using namespace model_a;

namespace {

CMillimeters Mm(double v)
{
    return CMillimeters(v, kLengthMillimeters);
}

// Only the number and the position are set; the interval mask, label and calibration stay as a new
// entry has them.
CProbeMapEntry Entry(int number, double x, double y = 0.0, double z = 0.0)
{
    CProbeMapEntry entry;
    entry.SetProbeNumber(number);
    entry.SetX(Mm(x));
    entry.SetY(Mm(y));
    entry.SetZ(Mm(z));
    return entry;
}

// The fields of a product record up to the spare value (schema 5 or more),
// with n probe-map entries announced.
ArchiveBytes ProductHead(int schema, int n = 0)
{
    ArchiveBytes b;
    // The order of these calls is the layout of the record, so none may be moved. The three
    // doubles are length, width and thickness, n follows them, and the last three fields are
    // password, file path and spare value. Only the count n goes in here: the entries themselves
    // live in the Probes sub-storage.
    b.Class("CProduct", schema).Str("Board").Str("Family").Str("Notes").I32(0).I32(1);
    b.F64(120.0).F64(80.0).F64(1.6).I32(n).I32(1).I32(2).I32(0).Str("").Str("C:\\p.prd").I32(9);
    return b;
}

// Wraps the record in the smallest file LoadChild can read: a Product storage with one ClassData
// stream. False comes back from a failed write or close as well as from the load.
bool LoadFromBytes(const std::string& file, const Bytes& record, CProduct& product)
{
    {
        // The block ends the life of both storages, child before root, before LoadChild opens the
        // same file.
        CStructuredStorage root(file.c_str(), CStructuredStorage::modeCreate);
        CStructuredStorage child("Product", &root);
        if (!WriteStream(child, "ClassData", record))
            return false;
        if (!root.Close())
            return false;
    }
    return LoadChild(file, product, "Product");
}

// Many values are chosen to differ from a new product's, such as length 250 against 100 and layout
// kind 4 against 3, so that a field lost between store and load shows up.
CProduct FullProduct()
{
    CProduct product;
    product.SetProductName(CString("Board A"));
    product.SetFamily(CString("Fam"));
    product.SetComments(CString("c"));
    product.SetProductType(2);
    product.SetImage(MakePicture(6, 5, 20));
    product.SetLength(Mm(250.0));
    product.m_bLayered = 1;
    product.m_nLayoutKind = 4;
    product.m_strNote = CString("note");
    product.m_nOption14 = 3;
    product.SetVectorA({1.0, 2.0, 3.0});
    for (int i = 0; i < 3; ++i)
        product.AddProbeMapEntry(Entry(i + 1, 10.0 * i, 5.0, 1.0));
    // Only the middle entry gets a calibration, so a stored product covers both cases, with and
    // without one.
    auto* calibration = new CProbeCalibration;
    calibration->AddOffsetPair(150.0, 150.4);
    product.GetProbeMapEntry(1)->SetCalibration(calibration);
    auto* picture = new CProbeBitmap;
    picture->SetText(CString("top"));
    picture->SetPicture(MakePicture(4, 4, 50));
    picture->AddEntry(Entry(2, 3.0, 4.0));
    product.AddProbeBitmap(picture);
    auto* standard = new CProbeBitmap;
    standard->SetText(CString("std"));
    product.AddStandardProbeBitmap(standard);
    return product;
}

}  // namespace

// These defaults also decide how old files read: a record before schema 6 leaves the later fields
// untouched, so the layout kind 3 here is the same 3 that the schema 5 load expects below.
TEST(Product, NewProductDefaults)
{
    CProduct product;
    EXPECT_DOUBLE_EQ(product.GetLength().GetMillimeters(), 100.0);
    EXPECT_DOUBLE_EQ(product.GetWidth().GetMillimeters(), 100.0);
    EXPECT_DOUBLE_EQ(product.GetThickness().GetMillimeters(), 100.0);
    EXPECT_EQ(product.m_nLayerCount, 2);
    EXPECT_EQ(product.m_nLayoutKind, 3);
    EXPECT_EQ(product.m_nGridLayerCount, 3);
    EXPECT_EQ(product.m_nGridSize, 2);
    EXPECT_EQ(product.GetVectorB(), (CProduct::Vector3{0.0, 1.0, 0.0}));
    EXPECT_EQ(product.m_bProbeMapOption, 1);
    EXPECT_EQ(product.m_nOption13, 1);
}

TEST(Product, RoundTripKeepsEverythingAndStoresTheSameBytesAgain)
{
    ScratchDir dir;
    CProduct product = FullProduct();
    ASSERT_TRUE(StoreChild(dir.File("a.prd"), product, "Product"));
    CProduct loaded;
    ASSERT_TRUE(LoadChild(dir.File("a.prd"), loaded, "Product"));
    EXPECT_TRUE(loaded.IsEqual(product));
    // IsEqual passes over pictures, so their pixels have to be compared separately.
    EXPECT_EQ(PixelsOf(loaded.GetImage()), PixelsOf(product.GetImage()));
    ASSERT_NE(loaded.GetProbeBitmap(0), nullptr);
    EXPECT_EQ(PixelsOf(loaded.GetProbeBitmap(0)->GetPicture()), PixelsOf(product.GetProbeBitmap(0)->GetPicture()));
    ASSERT_NE(loaded.GetProbeMapEntry(1)->GetCalibration(), nullptr);
    EXPECT_EQ(loaded.GetProbeMapEntry(0)->GetCalibration(), nullptr);

    // Storing the loaded product again and comparing both file trees also catches differences that
    // IsEqual does not look at.
    ASSERT_TRUE(StoreChild(dir.File("b.prd"), loaded, "Product"));
    EXPECT_EQ(DumpFile(dir.File("a.prd")), DumpFile(dir.File("b.prd")));
}

TEST(Product, OlderSchemasAndStoredValuesOutOfRange)
{
    ScratchDir dir;
    // The record ends after the spare value, so everything later comes from the constructor.
    CProduct schema5;
    ASSERT_TRUE(LoadFromBytes(dir.File("5.prd"), ProductHead(5).bytes, schema5));
    EXPECT_EQ(schema5.m_nLayoutKind, 3);
    EXPECT_EQ(schema5.GetSpare(), 9);
    EXPECT_EQ(schema5.GetFilePath(), CString("C:\\p.prd"));
    EXPECT_DOUBLE_EQ(schema5.GetWidth().GetMillimeters(), 80.0);

    CProduct schema6;
    // Set to 7 before the load to prove that the loader itself writes the old default: the count
    // must come back as 2. The one extra integer in the record is the picture flag, 0 for no
    // image.
    schema6.m_nLayerCount = 7;
    ASSERT_TRUE(LoadFromBytes(dir.File("6.prd"), ProductHead(6).I32(0).bytes, schema6));
    EXPECT_EQ(schema6.m_nLayoutKind, 0);
    EXPECT_EQ(schema6.m_nLayerCount, 2);
    EXPECT_EQ(schema6.GetImage(), nullptr);

    // Schema 9: type 3, layer count 1, layout kind 7, grid layers 0, grid size 0.
    ArchiveBytes nine = ProductHead(9);
    // In order: picture flag 0, type 3, layered 1, layer count 1, layout kind 7, vector A, layout
    // option 1, vector B, grid layers 0, grid size 0. The type and the kind fall back to 0 and the
    // layer count becomes 2. The two grid values become 1, not the 3 and 2 of a new product.
    nine.I32(0).I32(3).I32(1).I32(1).I32(7).F64(1).F64(2).F64(3).I32(1).F64(4).F64(5).F64(6).I32(0).I32(0);
    CProduct clamped;
    ASSERT_TRUE(LoadFromBytes(dir.File("9.prd"), nine.bytes, clamped));
    EXPECT_EQ(clamped.GetProductType(), 0);
    EXPECT_EQ(clamped.m_nLayerCount, 2);
    EXPECT_EQ(clamped.m_nLayoutKind, 0);
    EXPECT_EQ(clamped.m_nGridLayerCount, 1);
    EXPECT_EQ(clamped.m_nGridSize, 1);
    EXPECT_EQ(clamped.GetVectorB(), (CProduct::Vector3{4.0, 5.0, 6.0}));

    // Negative type codes are refused the same way.
    ArchiveBytes negative = ProductHead(7);
    // Picture flag 0, type -2, layered 0, layer count 3, layout kind -1. Schema 7 ends here, as
    // the vectors come later.
    negative.I32(0).I32(-2).I32(0).I32(3).I32(-1);
    CProduct low;
    ASSERT_TRUE(LoadFromBytes(dir.File("7.prd"), negative.bytes, low));
    EXPECT_EQ(low.GetProductType(), 0);
    EXPECT_EQ(low.m_nLayoutKind, 0);
}

TEST(Product, CountsThatCannotBeRightFailTheLoad)
{
    ScratchDir dir;
    // Two negative counts and the largest 32-bit one. The head only announces them and no entry is
    // written, so the load has to fail on the number itself.
    for (int count : {-1, -100000, 0x7FFFFFFF}) {
        CProduct product;
        EXPECT_FALSE(LoadFromBytes(dir.File("n.prd"), ProductHead(5, count).bytes, product)) << count;
    }
}

TEST(Product, PartialLoadMaskSkipsSubStoragesAndStaysAligned)
{
    ScratchDir dir;
    CProduct product = FullProduct();
    ASSERT_TRUE(StoreChild(dir.File("m.prd"), product, "Product"));
    CProduct partial;
    // Has to be set before the load. With mask 0 the probe map, the image and both picture lists
    // stay empty although the file holds them. Their counts and flags are still part of the
    // ClassData record and must be read past, or the note and the options behind them would come
    // out wrong.
    partial.SetLoadMask(0);
    ASSERT_TRUE(LoadChild(dir.File("m.prd"), partial, "Product"));
    EXPECT_EQ(partial.GetProbeMapEntryCount(), 0);
    EXPECT_EQ(partial.GetImage(), nullptr);
    EXPECT_EQ(partial.m_probeBitmaps.size(), 0u);
    EXPECT_EQ(partial.m_standardProbeBitmaps.size(), 0u);
    // The fields after each skipped list still read right.
    EXPECT_EQ(partial.m_strNote, CString("note"));
    EXPECT_EQ(partial.m_nLayoutKind, 4);
    EXPECT_EQ(partial.m_nOption14, 3);
    EXPECT_EQ(partial.GetVectorA(), product.GetVectorA());
}

TEST(Product, MissingProbeMembersStartFromDefaults)
{
    ScratchDir dir;
    CProduct product;
    product.AddProbeMapEntry(Entry(7, 11.0, 12.0));
    product.AddProbeMapEntry(Entry(8, 21.0, 22.0));
    product.AddProbeMapEntry(Entry(0, 31.0));
    ASSERT_TRUE(StoreChild(dir.File("p.prd"), product, "Product"));
    // Take the middle member out of the file.
    {
        CStructuredStorage root(dir.File("p.prd").c_str(), CStructuredStorage::modeReadWrite);
        CStructuredStorage probes("Product\\Probes", &root);
        ASSERT_TRUE(probes.GetHandle());
        // Members are named by their position from 0, so Probe1 is the entry with number 8 and X
        // 21.
        probes.GetHandle()->DestroyElement("Probe1");
    }
    CProduct loaded;
    ASSERT_TRUE(LoadChild(dir.File("p.prd"), loaded, "Product"));
    // The count comes from the product record, not from the members found, so it remains 3 with
    // only two of them left.
    ASSERT_EQ(loaded.GetProbeMapEntryCount(), 3);
    EXPECT_EQ(loaded.GetProbeMapEntry(0)->GetProbeNumber(), 7);
    // Not the values of the entry before it: a default entry numbered 2.
    EXPECT_DOUBLE_EQ(loaded.GetProbeMapEntry(1)->GetX().GetMillimeters(), 0.0);
    EXPECT_EQ(loaded.GetProbeMapEntry(1)->GetProbeNumber(), 2);
    // A stored probe number 0 becomes the position + 1.
    EXPECT_EQ(loaded.GetProbeMapEntry(2)->GetProbeNumber(), 3);
}

TEST(Product, PasswordsAreHashedAndTheUnlockedFlagIsNotStored)
{
    ScratchDir dir;
    // An older file holds the password as typed.
    ArchiveBytes old;
    old.Class("CProduct", 5).Str("B").Str("").Str("").I32(0).I32(0).F64(1).F64(1).F64(1).I32(0).I32(0).I32(0).I32(0);
    // The password sits between the three integers and the file path, here as plain text.
    old.Str("secret").Str("").I32(0);
    CProduct product;
    ASSERT_TRUE(LoadFromBytes(dir.File("pw.prd"), old.bytes, product));
    EXPECT_TRUE(product.IsPasswordProtected());
    // A password read as plain text is accepted as it stands; upper and lower case and a trailing
    // space all count.
    EXPECT_EQ(product.CheckPassword(CString("secret")), 1);
    EXPECT_EQ(product.CheckPassword(CString("SECRET")), 0);
    EXPECT_EQ(product.CheckPassword(CString("secret ")), 0);

    // Set before the store so that the 0 read after reloading proves the flag was left out of the
    // file.
    product.SetUnlocked(1);
    ASSERT_TRUE(StoreChild(dir.File("pw2.prd"), product, "Product"));
    const CString stored = product.GetPassword();
    EXPECT_NE(stored, CString("secret"));
    EXPECT_EQ(stored.Left(1), CString("$"));
    // The stream is searched as raw bytes too, because GetPassword shows only what the object
    // holds, not what reached the file. A missing stream makes at() throw.
    const Bytes record = DumpFile(dir.File("pw2.prd")).at("Product\\ClassData");
    const std::string text(record.begin(), record.end());
    EXPECT_EQ(text.find("secret"), std::string::npos);

    CProduct reloaded;
    ASSERT_TRUE(LoadChild(dir.File("pw2.prd"), reloaded, "Product"));
    EXPECT_EQ(reloaded.IsUnlocked(), 0);
    EXPECT_EQ(reloaded.CheckPassword(CString("secret")), 1);
    EXPECT_EQ(reloaded.CheckPassword(CString("Secret")), 0);

    CProduct fresh;
    fresh.SetPassword(CString("abc"));
    EXPECT_NE(fresh.GetPassword(), CString("abc"));
    EXPECT_EQ(fresh.CheckPassword(CString("abc")), 1);
    // Setting an empty password takes the protection away.
    fresh.SetPassword(CString());
    EXPECT_FALSE(fresh.IsPasswordProtected());
}

TEST(Product, LayerCountsKeepZBelowThem)
{
    CProduct product;
    product.AddProbeMapEntry(Entry(1, 0, 0, 5.0));
    product.AddProbeMapEntry(Entry(2, 0, 0, 2.0));
    // Z counts layers from 0, so the highest one allowed is the layer count - 1. With 3 layers,
    // 5.0 is lowered to 2.0 and 2.0 stays; with 2 grid layers, 2.0 then drops to 1.0.
    product.SetLayerCount(3);
    EXPECT_DOUBLE_EQ(product.GetProbeMapEntry(0)->GetZ().GetMillimeters(), 2.0);
    EXPECT_DOUBLE_EQ(product.GetProbeMapEntry(1)->GetZ().GetMillimeters(), 2.0);
    product.SetGridLayerCount(2);
    EXPECT_DOUBLE_EQ(product.GetProbeMapEntry(0)->GetZ().GetMillimeters(), 1.0);
}

TEST(Product, ProbeCountRenumbering)
{
    CProduct keep;
    for (int i = 0; i < 4; ++i)
        keep.AddProbeMapEntry(Entry(10 + i, 1.0 + i));
    // Copied before the first call, so both modes start from the same four entries, numbered 10 to
    // 13.
    CProduct all(keep);
    // With 0 as second argument the existing entries keep their number and position, and only the
    // added ones are numbered by position + 1: index 4 gets 5, index 5 gets 6.
    keep.SetProbeCount(6, 0);
    ASSERT_EQ(keep.GetProbeMapEntryCount(), 6);
    EXPECT_EQ(keep.GetProbeMapEntry(3)->GetProbeNumber(), 13);
    EXPECT_DOUBLE_EQ(keep.GetProbeMapEntry(3)->GetX().GetMillimeters(), 4.0);
    EXPECT_EQ(keep.GetProbeMapEntry(4)->GetProbeNumber(), 5);
    EXPECT_EQ(keep.GetProbeMapEntry(5)->GetProbeNumber(), 6);

    // With 1 all six entries are numbered from 1 and lose their X, the four old ones included.
    all.SetProbeCount(6, 1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(all.GetProbeMapEntry(i)->GetProbeNumber(), i + 1);
        EXPECT_DOUBLE_EQ(all.GetProbeMapEntry(i)->GetX().GetMillimeters(), 0.0);
    }
}

TEST(Product, XPositionsBackupAndEnabledProbes)
{
    CProduct product;
    for (double x : {-20.0, 10.0, 30.0})
        product.AddProbeMapEntry(Entry(1, x));
    // A negative smallest X moves the whole map: -20 is the smallest, so 20 is added to each
    // entry, giving 0, 30 and 50. The distances between the probes are kept.
    product.NormaliseXPositions();
    EXPECT_DOUBLE_EQ(product.GetProbeMapEntry(0)->GetX().GetMillimeters(), 0.0);
    EXPECT_DOUBLE_EQ(product.GetProbeMapEntry(1)->GetX().GetMillimeters(), 30.0);
    EXPECT_DOUBLE_EQ(product.GetProbeMapEntry(2)->GetX().GetMillimeters(), 50.0);

    CProduct positive;
    positive.AddProbeMapEntry(Entry(1, 5.0));
    positive.AddProbeMapEntry(Entry(2, 10.0));
    // With no negative X nothing moves, so the smallest stays at 5 instead of going to 0.
    positive.NormaliseXPositions();
    EXPECT_DOUBLE_EQ(positive.GetProbeMapEntry(0)->GetX().GetMillimeters(), 5.0);
    EXPECT_EQ(positive.GetIndexOfLargestX(), 1);
    // An empty map answers 0 as well, so this result does not prove that there is an entry to
    // fetch.
    EXPECT_EQ(CProduct().GetIndexOfSmallestX(), 0);

    // A backup of another length is not put back.
    CProduct backup;
    for (int i = 0; i < 3; ++i)
        backup.AddProbeMapEntry(Entry(i + 1, 1.0));
    // Saved with three entries; the fourth, added next, makes the restore do nothing, so the 77.0
    // set in between survives.
    backup.SaveProbeMapBackup();
    backup.AddProbeMapEntry(Entry(4, 9.0));
    backup.GetProbeMapEntry(0)->SetX(Mm(77.0));
    backup.RestoreProbeMapBackup();
    EXPECT_DOUBLE_EQ(backup.GetProbeMapEntry(0)->GetX().GetMillimeters(), 77.0);

    // Enabled positions count entries whose mask bit 0 is set.
    CProduct mask;
    for (int i = 0; i < 4; ++i)
        mask.AddProbeMapEntry(Entry(i + 1, 0));
    // Leaves the entries 0, 2 and 3 enabled. Entry 2 is then at enabled position 1, and
    // GetEntryOfEnabledPosition leads back from 1 to 2. Both calls answer -1 where there is no
    // match: for the disabled entry 1, and for position 5, past the end.
    mask.GetProbeMapEntry(1)->SetIntervalMaskBit(0, 0);
    EXPECT_EQ(mask.GetEnabledProbePosition(1), -1);
    EXPECT_EQ(mask.GetEnabledProbePosition(2), 1);
    EXPECT_EQ(mask.GetEntryOfEnabledPosition(1), 2);
    EXPECT_EQ(mask.GetEntryOfEnabledPosition(5), -1);
    mask.RemoveDisabledProbeMapEntries();
    EXPECT_EQ(mask.GetProbeMapEntryCount(), 3);
}

TEST(Product, EqualityIgnoresPicturesButNotThePredictedFlag)
{
    CProduct a = FullProduct();
    CProduct b(a);
    EXPECT_TRUE(a.IsEqual(b));
    b.SetImage(MakePicture(2, 2, 1));
    b.GetProbeBitmap(0)->SetPicture(nullptr);
    EXPECT_TRUE(a.IsEqual(b));
    b.SetPredicted(1);
    EXPECT_FALSE(a.IsEqual(b));

    CProduct gap(a);
    gap.m_probeBitmaps.push_back(nullptr);
    // A plain copy of gap, so the null slot at the end of both lists is all that can make the
    // comparison fail.
    CProduct gap2(gap);
    EXPECT_FALSE(gap.IsEqual(gap2));   // an empty slot never matches
}

TEST(ProbeMap, OlderEntriesAndCalibrationFlag)
{
    ScratchDir dir;
    // Builds one member record: the channel part first, then the map entry, each with its own
    // schema number. Entry schema 1 holds the position as 32-bit integers, later ones as doubles,
    // and the probe number exists only from schema 3.
    const auto probeRecord = [](int probeSchema, int entrySchema, int flag, int number) {
        ArchiveBytes b;
        b.Class("CProbe", probeSchema).I32(0).I32(3).I32(0).I32(5).Str("T1");
        b.Class("CProbeMapEntry", entrySchema);
        if (entrySchema == 1)
            b.I32(11).I32(12).I32(13);
        else
            b.F64(11.5).F64(12.5).F64(13.5);
        b.I32(flag);
        if (entrySchema >= 3)
            b.I32(number);
        return b.bytes;
    };
    {
        CStructuredStorage root(dir.File("e.stg").c_str(), CStructuredStorage::modeCreate);
        CStructuredStorage probes("Probes", &root);
        // One case per position: 0 clears a calibration, 1 has no stored number, 2 has the oldest
        // layout of both parts, 3 stores number 9, and 4 stores a 0 that becomes 5.
        const Bytes records[] = {probeRecord(2, 3, 0, 0), probeRecord(2, 2, 0, 0), probeRecord(1, 1, 0, 0),
                                 probeRecord(2, 3, 0, 9), probeRecord(2, 3, 0, 0)};
        for (int i = 0; i < 5; ++i) {
            CString name;
            name.Format("Probe%d", i);
            CStructuredStorage member(name, &probes);
            ASSERT_TRUE(WriteStream(member, "ClassData", records[i]));
        }
        ASSERT_TRUE(root.Close());
    }
    std::vector<CProbeMapEntry> entries(5);
    // The stored flag is 0, so loading has to remove a calibration that the entry already had.
    entries[0].SetCalibration(new CProbeCalibration);
    {
        CStructuredStorage root(dir.File("e.stg").c_str(), CStructuredStorage::modeRead);
        LoadProbeMapEntries(5, &root, entries);
    }
    EXPECT_EQ(entries[0].GetCalibration(), nullptr);
    EXPECT_EQ(entries[1].GetProbeNumber(), 2);     // schema 2: 0, then position + 1
    EXPECT_DOUBLE_EQ(entries[1].GetX().GetMillimeters(), 11.5);
    EXPECT_DOUBLE_EQ(entries[2].GetZ().GetMillimeters(), 13.0);   // schema 1 integers
    EXPECT_EQ(entries[2].GetIntervalMask(), 0xFFFFu);             // older channel record
    EXPECT_EQ(entries[3].GetProbeNumber(), 9);
    EXPECT_EQ(entries[4].GetProbeNumber(), 5);
    EXPECT_EQ(entries[4].GetProbeType(), 3);
    EXPECT_EQ(entries[4].GetLabel(), CString("T1"));
}

TEST(ProbeMap, PictureListWithAnEmptySlot)
{
    ScratchDir dir;
    CProbeBitmapList list = {new CProbeBitmap, nullptr, new CProbeBitmap};
    list[0]->SetText(CString("zero"));
    list[2]->SetText(CString("two"));
    list[2]->AddEntry(Entry(4, 1.0, 2.0));
    {
        CStructuredStorage root(dir.File("l.stg").c_str(), CStructuredStorage::modeCreate);
        // The empty slot writes no storage, and the later picture keeps its index in the name: the
        // third is ProbeBitmap2, not ProbeBitmap1.
        ASSERT_TRUE(StoreProbeBitmaps(3, &root, list, "Pictures"));
        ASSERT_TRUE(root.Close());
    }
    const auto tree = DumpFile(dir.File("l.stg"));
    EXPECT_TRUE(tree.count("Pictures\\ProbeBitmap0\\ClassData"));
    EXPECT_FALSE(tree.count("Pictures\\ProbeBitmap1\\"));
    EXPECT_TRUE(tree.count("Pictures\\ProbeBitmap2\\ClassData"));

    // Sized before the load, with one null slot per picture. The load fills all three, so the slot
    // that was null when stored comes back as a picture without text.
    CProbeBitmapList loaded(3, nullptr);
    {
        CStructuredStorage root(dir.File("l.stg").c_str(), CStructuredStorage::modeRead);
        LoadProbeBitmaps(3, &root, loaded, "Pictures");
    }
    ASSERT_NE(loaded[1], nullptr);
    EXPECT_EQ(loaded[1]->GetText(), CString());
    EXPECT_TRUE(loaded[2]->IsEqual(*list[2]));
    EXPECT_TRUE(loaded[0]->IsEqual(*list[0]));
    // The lists hold plain pointers to separate objects, so each list needs its own call.
    DeleteProbeBitmaps(list);
    DeleteProbeBitmaps(loaded);
}

TEST(ProductLimits, FixedPlausibilityRanges)
{
    const CProductLimits limits;
    EXPECT_DOUBLE_EQ(limits.GetMinimumTemperature(), -273.0);
    EXPECT_DOUBLE_EQ(limits.GetMaximumTemperature(), 2000.0);
    EXPECT_EQ(limits.GetMinimumTime(), 0);
    EXPECT_EQ(limits.GetMaximumTime(), 604800000);
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the constant must have just
    // these digits; 1.6666667e-5 would already fail.
    EXPECT_DOUBLE_EQ(limits.GetMinimumLineSpeed(), 1.666667e-5);
    EXPECT_DOUBLE_EQ(limits.GetMaximumLineSpeed(), 0.166);
    EXPECT_DOUBLE_EQ(limits.GetMaximumSlope(), 2.0);
    EXPECT_DOUBLE_EQ(limits.GetMinimumSlope(), -2.0);
}

}  // namespace product_test
