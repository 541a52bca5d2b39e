// A report template laid out by hand (tests/data) whose furnace survey details
// sit beside it in their child storage, read from a compound file through the
// real reader. The child is "PrintOptionsFurnaceSurveyDetail": a compound file
// entry name holds at most 31 characters, one fewer than the full
// "PrintOptionsFurnaceSurveyDetails".
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace print_options_details_reference_test {

namespace {

const std::string kDataDir = std::string(KALVIX_SOURCE_DIR) + "/kalvix/reports/tests/data/";

void ExpectItem(const CFurnaceSurveyDetails& details, int index, const char* label, const char* value, BOOL editable,
                int id)
{
    SCOPED_TRACE(index);
    CString l, v;
    BOOL labelEditable = 0, valueEditable = 0;
    int itemId = -1;
    ASSERT_TRUE(details.GetItem(index, l, v, labelEditable, valueEditable, itemId));
    EXPECT_EQ(l, CString(label));
    EXPECT_EQ(v, CString(value));
    EXPECT_EQ(labelEditable, editable);
    EXPECT_EQ(valueEditable, editable);
    EXPECT_EQ(itemId, id);
}

}  // namespace

TEST(PrintOptionsDetailsReferenceFile, ReadsTheSurveyDetailsFromTheirChildStorage)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("template.tpl");
    archive_bytes::WriteReferenceStorage(
        path, {{"Record/ClassData", kDataDir + "print_options_schema5_with_details.hex"},
               {"Record/PrintOptionsFurnaceSurveyDetail/ClassData", kDataDir + "furnace_survey_details_schema2.hex"}});
    CPrintOptions options;
    ASSERT_TRUE(model_a::LoadChild(path, options));
    EXPECT_EQ(options.ReportTitle, "Oven report");
    EXPECT_EQ(options.ExcludeDownloadTimeFromPrintout, 1);
    const CFurnaceSurveyDetails& details = *options.GetFurnaceSurveyDetails();
    ASSERT_EQ(details.GetItemCount(), 2);
    ExpectItem(details, 0, "Customer", "Acme", 1, 0);
    ExpectItem(details, 1, "Furnace", "F7", 0, 5);
}

}  // namespace print_options_details_reference_test
