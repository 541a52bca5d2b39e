// The pictures of the process model laid out by hand (tests/data): a probe
// picture and a mimic picture, each read from a compound file with its BMP
// image (and the probe picture's entries) beside the record.
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace picture_reference_test {

namespace {

// The trailing slash matters, because file names are appended to this string directly.
const std::string kDataDir = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/process/tests/data/";

// The picture of picture_bmp_2x1.hex: two pixels and the row's padding.
void ExpectTwoPixelPicture(HDIB dib)
{
    // A fatal assertion in this helper returns from the helper alone, so the calling test goes on
    // with its later checks. Here it keeps a null picture away from the size calls below.
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(DibWidth(dib), 2);
    EXPECT_EQ(DibHeight(dib), 1);
    EXPECT_EQ(DibBitCount(dib), 24);
    const archive_bytes::Bytes pixels = model_a::PixelsOf(dib);
    // Two 24-bit pixels take 2 * 3 = 6 bytes, and a DIB row is padded to a multiple of four, so
    // the row fills 8. The two padding bytes are left out of the comparison, which is why at least
    // six bytes are asked for and just the first six compared.
    ASSERT_GE(pixels.size(), 6u);
    EXPECT_EQ(archive_bytes::Bytes(pixels.begin(), pixels.begin() + 6),
              (archive_bytes::Bytes{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}));
}

}  // namespace

TEST(PictureReferenceFile, ProbePictureReadsItsImageAndEntriesBesideTheRecord)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("probe_bitmap.cfb");
    // Each pair maps a path inside the compound file to the hex file with its bytes. Probe0 and
    // Probe1 are filled from the same hex file, so the loop below can expect equal values from
    // both entries.
    archive_bytes::WriteReferenceStorage(path, {{"Record/ClassData", kDataDir + "probe_bitmap_schema1.hex"},
                                                {"Record/ProductImage/BMPImage", kDataDir + "picture_bmp_2x1.hex"},
                                                {"Record/Probes/Probe0/ClassData", kDataDir + "probe_map_entry_schema3.hex"},
                                                {"Record/Probes/Probe1/ClassData", kDataDir + "probe_map_entry_schema3.hex"}});
    CProbeBitmap picture;
    ASSERT_TRUE(model_a::LoadChild(path, picture));
    EXPECT_EQ(picture.GetText(), CString("Top view"));
    ExpectTwoPixelPicture(picture.GetPicture());
    // The count is asserted fatally because the loop dereferences GetEntry(0) and GetEntry(1).
    ASSERT_EQ(picture.GetEntryCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(picture.GetEntry(i)->GetProbeNumber(), 6);
        EXPECT_EQ(picture.GetEntry(i)->GetLabel(), CString("top"));
    }
}

TEST(PictureReferenceFile, MimicPictureReadsThePictureFileRecordThenItsOwn)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("mimic_file.cfb");
    archive_bytes::WriteReferenceStorage(path, {{"Record/ClassData", kDataDir + "mimic_file_schema1.hex"},
                                                {"Record/MimicImage/BMPImage", kDataDir + "picture_bmp_2x1.hex"}});
    CMimicFile mimic;
    ASSERT_TRUE(model_a::LoadChild(path, mimic));
    EXPECT_EQ(mimic.GetPath(), CString("C:\\Mimics\\fan.png"));
    EXPECT_EQ(mimic.GetCornerColour(), 0xFF00FFu);
    ExpectTwoPixelPicture(mimic.GetBitmap());
    // An entry is a pair: GetKey gives its key and GetEntryText the text stored under it, so entry
    // 1 is Title = Fan.
    ASSERT_EQ(mimic.GetEntryCount(), 2);
    EXPECT_EQ(mimic.GetEntryText(0), CString("Kalvix"));
    EXPECT_EQ(mimic.GetKey(0), CString("Author"));
    EXPECT_EQ(mimic.GetEntryText(1), CString("Fan"));
    EXPECT_EQ(mimic.GetKey(1), CString("Title"));
    EXPECT_EQ(mimic.GetName(), CString("Fan"));
    EXPECT_EQ(mimic.GetSource(), CString("Library"));
}

}  // namespace picture_reference_test
