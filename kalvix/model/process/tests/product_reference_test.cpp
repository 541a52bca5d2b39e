// Product records of every schema that changed the layout, laid out by hand
// (tests/data) and read through the real reader with the defaults and value
// rules of each schema.
#include "kalvix/model/process/product.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace product_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

namespace {

// Ends in a slash, so a bare file name can be appended to it.
const std::string kDataDir = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/process/tests/data/";

}  // namespace

// Holds no state of its own; the int parameter is the schema number, which picks both the data
// file and the expected values.
class ProductReferenceFile : public ::testing::TestWithParam<int>
{
};

TEST_P(ProductReferenceFile, ReadsEveryFieldAndTheDefaultsOfItsSchema)
{
    const int s = GetParam();
    char name[32];
    // The number is padded to two digits, so schema 5 opens product_schema05.hex and schema 15
    // product_schema15.hex. A new data file has to follow that pattern.
    std::snprintf(name, sizeof name, "product_schema%02d.hex", s);
    CProduct product;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(kDataDir + name), product), RecordRead::Whole);
    // Stands for the fields a schema does not hold: comparing with a new product follows the
    // constructor's defaults without repeating them here.
    const CProduct fresh;
    EXPECT_EQ(product.GetProductName(), CString("Board X"));
    EXPECT_EQ(product.GetFamily(), CString("SMT"));
    EXPECT_EQ(product.GetComments(), CString("top"));
    EXPECT_EQ(product.GetPictureType(), 2);
    EXPECT_DOUBLE_EQ(product.GetLength().GetMillimeters(), 200.0);
    EXPECT_DOUBLE_EQ(product.GetWidth().GetMillimeters(), 150.0);
    EXPECT_DOUBLE_EQ(product.GetThickness().GetMillimeters(), s == 1 ? 2.0 : 1.6);
    EXPECT_EQ(product.GetProbeMapEntryCount(), 0);
    EXPECT_EQ(product.GetProbeAlignmentMode(), 1);
    EXPECT_EQ(product.GetProbeAlignmentParameter(), 3);
    EXPECT_EQ(product.IsReadOnlyAccepted(), 1);
    EXPECT_EQ(product.IsPasswordProtected(), s >= 3);
    if (s >= 3) {
        EXPECT_TRUE(product.CheckPassword(CString("prpw")));
    }
    EXPECT_EQ(product.GetFilePath(), s >= 4 ? CString("C:\\Products\\p.prd") : fresh.GetFilePath());
    EXPECT_EQ(product.GetSpare(), s >= 5 ? 5 : fresh.GetSpare());
    EXPECT_EQ(product.GetImage(), nullptr);

    // Schemas 1 to 5 stop before the picture flag: the rest keeps a new
    // product's values. From schema 6 the old defaults apply first.
    const bool old = s <= 5;
    EXPECT_EQ(product.GetProductType(), s >= 7 ? 2 : old ? fresh.GetProductType() : 0);
    EXPECT_EQ(product.m_bLayered, s >= 7 ? 1 : old ? fresh.m_bLayered : 0);
    EXPECT_EQ(product.GetLayerCount(), 2);   // a stored 1 reads as 2
    // Three outcomes: schema 5 keeps the new product's 3, schema 6 gets the old default 0, and
    // schema 7 reads the stored 4.
    EXPECT_EQ(product.m_nLayoutKind, s >= 7 ? 4 : old ? fresh.m_nLayoutKind : 0);
    // The outer parentheses are needed: the preprocessor does not group by braces, so the commas
    // in Vector3{...} would otherwise split the macro's arguments.
    EXPECT_EQ(product.GetVectorA(), (s >= 8 ? CProduct::Vector3{1.0, 2.0, 3.0} : fresh.GetVectorA()));
    EXPECT_EQ(product.m_bLayoutOption, s >= 8 ? 1 : old ? fresh.m_bLayoutOption : 0);
    EXPECT_EQ(product.GetVectorB(), (s >= 9 ? CProduct::Vector3{4.0, 5.0, 6.0} : fresh.GetVectorB()));
    EXPECT_EQ(product.GetGridLayerCount(), s >= 9 ? 1 : old ? fresh.GetGridLayerCount() : 3);   // a stored 0 reads as 1
    EXPECT_EQ(product.m_nGridSize, s >= 9 ? 3 : old ? fresh.m_nGridSize : 2);
    // From here on there is no separate old default; a schema too low for the field leaves the new
    // product's value, schema 6 included.
    EXPECT_EQ(product.m_strNote, s >= 10 ? CString("note") : fresh.m_strNote);
    EXPECT_EQ(product.m_bProbeMapOption, s >= 11 ? 1 : fresh.m_bProbeMapOption);
    EXPECT_EQ(product.m_nOption13, s >= 13 ? 9 : fresh.m_nOption13);
    EXPECT_EQ(product.m_nOption14, s >= 14 ? 8 : fresh.m_nOption14);
}

// 5, 6 and 7 stand on both sides of the change in defaults. A limit between two listed numbers
// shows at the next one: a field new in schema 8 is absent at 7 and present at 9.
INSTANTIATE_TEST_SUITE_P(HandLaid, ProductReferenceFile, ::testing::Values(1, 5, 6, 7, 9, 15),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest accepts only letters, digits and underscores in this
                             // suffix, and it must be unique within the suite.
                             return "Schema" + std::to_string(info.param);
                         });

}  // namespace product_reference_test
