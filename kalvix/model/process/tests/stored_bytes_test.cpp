// Oven and product files laid out byte by byte as the Windows program writes
// them open here and are written back with the same bytes in every stream.
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

namespace stored_bytes_test {

using namespace model_a;

namespace {

using Tree = std::map<std::string, Bytes>;

// Creates a compound file from a map of paths. A key that ends in a backslash is a storage, any
// other key a stream. The map is sorted and a prefix sorts before longer keys, so "Oven\" comes
// before "Oven\ClassData" and a storage listed in the tree exists before its streams are written.
// The function returns void because the ASSERT macros need that.
void WriteTree(const std::string& file, const Tree& tree)
{
    CStructuredStorage root(file.c_str(), CStructuredStorage::modeCreate);
    for (const auto& [path, bytes] : tree) {
        if (!path.empty() && path.back() == '\\') {
            // Drops the closing backslash, so "Oven\Zones\" creates the path "Oven\Zones".
            ASSERT_TRUE(root.CreatePath(path.substr(0, path.size() - 1).c_str()));
            continue;
        }
        // Splits at the last backslash: "Oven\Zones\Zone0" gives the parent "Oven\Zones" and the
        // stream "Zone0". A stream key without a backslash has no parent storage and fails the
        // check below.
        const std::size_t slash = path.rfind('\\');
        ASSERT_NE(slash, std::string::npos);
        // The parent lives for one pass of the loop, so it is gone before the root is closed.
        CStructuredStorage parent(path.substr(0, slash).c_str(), &root);
        ASSERT_TRUE(WriteStream(parent, path.substr(slash + 1).c_str(), bytes));
    }
    ASSERT_TRUE(root.Close());
}

// Bytes of one zone stream. The order of the calls is the order in the file, so none may be moved.
// The two temperatures and the second flag after them are the same for every zone; the rest comes
// from the arguments.
Bytes Zone(const char* name, double length, double start, int heated, int inside, long long duration,
           long long startTime)
{
    return ArchiveBytes()
        .Class("CZone", 6)
        .Str(name)
        .F64(length)
        .F64(start)
        .I32(heated)
        .F64(185.0)
        .F64(190.5)
        .I32(inside)
        .I32(0)
        .I64(duration)
        .I64(startTime)
        .bytes;
}

}  // namespace

// Starts from bytes written by hand, so a store and a load that are wrong in the same way cannot
// cancel out, as they could in a plain round trip.
TEST(StoredBytes, OvenFileComesBackByteForByte)
{
    ScratchDir dir;
    Tree tree;
    // A storage has no bytes of its own but still needs a key, both for WriteTree to create it and
    // for the dump at the end to compare equal.
    tree["Oven\\"] = {};
    // The length 1500.0 agrees with the zones below: 0 + 1000 + 500 + 0.
    tree["Oven\\ClassData"] = ArchiveBytes()
                                  .Class("COven", 9)
                                  .Str("Maker")
                                  .Str("Line 7")
                                  .Str("two zones")
                                  .F64(1500.0)
                                  .I32(4)
                                  .I32(1)
                                  .I32(1)
                                  .Str("")
                                  .Str("C:\\Ovens\\Line 7.ovn")
                                  .I32(0)
                                  .I32(3)
                                  .F64(1.0)
                                  .I32(1)
                                  .I32(0)
                                  .bytes;
    tree["Oven\\Zones\\"] = {};
    // The four zones fit together. Each start is the previous start plus the previous length: 0,
    // 0, 1000, 1500. Start times add up the durations of the inner zones only: Zone 2 starts at
    // 60000 and Exit at 60000 + 30000 = 90000, while the 60000 of Entry is not counted. Keep these
    // sums intact when changing a value.
    tree["Oven\\Zones\\Zone0"] = Zone("Entry", 0.0, 0.0, 1, 0, 60000, 0);
    tree["Oven\\Zones\\Zone1"] = Zone("Zone 1", 1000.0, 0.0, 1, 1, 60000, 0);
    tree["Oven\\Zones\\Zone2"] = Zone("Zone 2", 500.0, 1000.0, 0, 1, 30000, 60000);
    tree["Oven\\Zones\\Zone3"] = Zone("Exit", 0.0, 1500.0, 1, 0, 60000, 90000);
    tree["Oven\\Mimics\\"] = {};
    tree["Oven\\Mimics\\Mimic0\\"] = {};
    // The position and the time agree with Zone 1, which takes 60000 ms for 1000 mm: 600 mm are
    // reached after 36000 ms.
    tree["Oven\\Mimics\\Mimic0\\ClassData"] =
        ArchiveBytes().Class("CMimic", 3).F64(600.0).I64(36000).I32(0).I32(1).bytes;
    tree["Oven\\Mimics\\Mimic0\\MimicFile\\"] = {};
    // One stream holds two class records in a row, CPngFile first and then CMimicFile, and the
    // name "Fan" appears in both.
    tree["Oven\\Mimics\\Mimic0\\MimicFile\\ClassData"] = ArchiveBytes()
                                                              .Class("CPngFile", 1)
                                                              .Str("C:\\Mimics\\Fan.png")
                                                              .I32(0x0000FFFF)
                                                              .I32(0)
                                                              .I32(2)
                                                              .Str("Fan")
                                                              .Str("Title")
                                                              .Str("library")
                                                              .Str("Author")
                                                              .Class("CMimicFile", 1)
                                                              .Str("Fan")
                                                              .Str("library")
                                                              .bytes;
    WriteTree(dir.File("windows.ovn"), tree);

    COven oven;
    // The third argument names the top storage, which has to match the first part of the keys in
    // the tree.
    ASSERT_TRUE(LoadChild(dir.File("windows.ovn"), oven, "Oven"));
    // This count is an ASSERT because the checks below use a zone by index.
    ASSERT_EQ(oven.GetZoneCount(), 4);
    EXPECT_EQ(oven.GetOvenTypeCode(), 3);
    EXPECT_EQ(oven.IsZoneHeated(2), 0);
    EXPECT_EQ(oven.GetMimic(0)->GetName(), CString("Fan"));
    ASSERT_TRUE(StoreChild(dir.File("again.ovn"), oven, "Oven"));
    // The new file is compared with the tree written by hand, so a stream or storage that is
    // added, missing or renamed fails as well as a changed byte.
    EXPECT_EQ(DumpFile(dir.File("again.ovn")), tree);
}

// Follows the same path as the oven test, with probes as the child records.
TEST(StoredBytes, ProductFileComesBackByteForByte)
{
    ScratchDir dir;
    Tree tree;
    tree["Product\\"] = {};
    tree["Product\\ClassData"] = ArchiveBytes()
                                     .Class("CProduct", 15)
                                     .Str("Board 12")
                                     .Str("Boards")
                                     .Str("")
                                     .I32(0)
                                     .I32(2)
                                     .F64(160.0)
                                     .F64(100.0)
                                     .F64(1.6)
                                     .I32(2)
                                     .I32(1)
                                     .I32(1)
                                     .I32(0)
                                     .Str("")
                                     .Str("C:\\Products\\Board 12.prd")
                                     .I32(0)
                                     .I32(0)
                                     .I32(1)
                                     .I32(1)
                                     .I32(3)
                                     .I32(4)
                                     .F64(0.5)
                                     .F64(0.0)
                                     .F64(0.0)
                                     .I32(1)
                                     .F64(0.0)
                                     .F64(1.0)
                                     .F64(0.0)
                                     .I32(4)
                                     .I32(5)
                                     .Str("survey note")
                                     .I32(0)
                                     .I32(0)
                                     .I32(1)
                                     .I32(0)
                                     .I32(0)
                                     .bytes;
    // Bytes of one probe map entry: the CProbe record first, then the CProbeMapEntry record in the
    // same stream. Only the position x and the probe number vary, and the number is the last value
    // written.
    const auto entry = [](int number, double x) {
        return ArchiveBytes()
            .Class("CProbe", 2)
            .I32(0)
            .I32(1)
            .I32(0)
            .I32(0xFFFF)
            .Str("TC")
            .Class("CProbeMapEntry", 3)
            .F64(x)
            .F64(20.0)
            .F64(1.0)
            .I32(0)
            .I32(number)
            .bytes;
    };
    tree["Product\\Probes\\"] = {};
    // Each probe has a storage of its own with a ClassData stream inside, whereas an oven zone is
    // a stream directly under Zones.
    tree["Product\\Probes\\Probe0\\"] = {};
    // Storage names count from 0 and the probe numbers here from 1, so Probe0 holds probe 1.
    tree["Product\\Probes\\Probe0\\ClassData"] = entry(1, 10.0);
    tree["Product\\Probes\\Probe1\\"] = {};
    tree["Product\\Probes\\Probe1\\ClassData"] = entry(2, 150.0);
    WriteTree(dir.File("windows.prd"), tree);

    CProduct product;
    ASSERT_TRUE(LoadChild(dir.File("windows.prd"), product, "Product"));
    EXPECT_EQ(product.GetProductType(), 1);
    EXPECT_EQ(product.m_nLayoutKind, 4);
    EXPECT_EQ(product.GetProbeMapEntryCount(), 2);
    EXPECT_EQ(product.m_strNote, CString("survey note"));
    ASSERT_TRUE(StoreChild(dir.File("again.prd"), product, "Product"));
    // The tree has no storage besides Probes under the product, so the store must not add an empty
    // one for child records that this product lacks.
    EXPECT_EQ(DumpFile(dir.File("again.prd")), tree);
}

}  // namespace stored_bytes_test
