// Report templates of schemas 1 to 5 laid out by hand (tests/data) and
// read through the real reader field by field.
#include "kalvix/reports/print_options.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace print_options_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

// The parameter is a schema number. It picks the data file to read and also decides, field by
// field, whether a value from that file or a default is expected.
class PrintOptionsReferenceFile : public ::testing::TestWithParam<int>
{
};

TEST_P(PrintOptionsReferenceFile, ReadsEveryFieldAndKeepsWhatItsSchemaLacks)
{
    const int s = GetParam();
    CPrintOptions options;
    // A failed read ends the test here, since the field checks below would only repeat the same
    // failure. For schema 3 the path ends in "print_options_schema3.hex".
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) + "/kalvix/reports/tests/data/print_options_schema" +
                                          std::to_string(s) + ".hex"),
                              options),
              RecordRead::Whole);
    // The expected values for fields a schema lacks come from a second default object, so a
    // changed default needs no edit here.
    const CPrintOptions fresh;
    // The four margins all differ, so two margins read in the wrong order are noticed.
    EXPECT_DOUBLE_EQ(options.MarginLeft.GetMillimeters(), 12.0);
    EXPECT_DOUBLE_EQ(options.MarginTop.GetMillimeters(), 15.0);
    EXPECT_DOUBLE_EQ(options.MarginRight.GetMillimeters(), 10.0);
    EXPECT_DOUBLE_EQ(options.MarginBottom.GetMillimeters(), 20.0);
    EXPECT_EQ(options.ReportTitle, "Oven report");
    EXPECT_EQ(options.SPCReportTitle, "SPC report");
    EXPECT_EQ(options.ReportType, 3);
    EXPECT_EQ(options.SPCReportType, 12);
    EXPECT_EQ(options.ItemsToInclude, 0x1234u);
    EXPECT_EQ(options.SPCItemsToInclude, 0x0F00u);
    EXPECT_EQ(options.SortBy, 2);
    EXPECT_EQ(options.ViewDataEveryN, 5);
    EXPECT_DOUBLE_EQ(options.ReportFontScaler, 1.25);
    EXPECT_EQ(options.ReportFontName, "Arial");
    EXPECT_EQ(options.UseBlackForColours, 0);
    EXPECT_EQ(options.PrinterType, 1);
    EXPECT_EQ(options.BlackGraphGridLines, 1);
    EXPECT_EQ(options.PrintProbeMemos, 0);
    EXPECT_EQ(options.CompanyLogo, "C:\\logo.bmp");
    EXPECT_EQ(options.JobReportType, 3);
    EXPECT_EQ(options.ShowProcessNotesInPrintOut, 0);
    EXPECT_EQ(options.ShowOvenNotesInPrintOut, 1);
    EXPECT_EQ(options.ShowRecipeNotesInPrintOut, 0);
    EXPECT_EQ(options.ShowProductNotesInPrintOut, 1);
    // The size must hold before element 0 is touched, because indexing an empty vector is
    // undefined.
    ASSERT_EQ(options.ResultsSetOptions.size(), 1u);
    EXPECT_EQ(options.ResultsSetOptions[0].m_kind, 2);
    EXPECT_EQ(options.ResultsSetOptions[0].m_category, 1);
    EXPECT_EQ(options.ResultsSetOptions[0].m_analysisType, 12);
    EXPECT_EQ(options.ResultsSetOptions[0].m_on, 1);
    EXPECT_DOUBLE_EQ(options.PDFFontScaler, 0.9);
    EXPECT_EQ(options.PDFReportFontName, "Courier");
    EXPECT_EQ(options.JobPDFFilePath, "C:\\out.pdf");
    // The values run 1, 2, 3, 4 over neighbouring fields, so any swap in the reading order fails.
    EXPECT_EQ(options.JobPDFPageSize, 1);
    EXPECT_EQ(options.PDFPageSize, 2);
    EXPECT_EQ(options.JobPDFAction, 3);
    EXPECT_EQ(options.PDFAction, 4);
    EXPECT_EQ(options.ShowFullPathInPrintout, 1);
    EXPECT_EQ(options.ReportTemplateFilePath, "C:\\t.tpl");
    EXPECT_EQ(options.ReportTemplateComments, "notes");
    EXPECT_TRUE(options.ReportTemplatePass.empty());
    // From here each field has the first schema that stores it. Schema 3 therefore expects
    // "Footer", "SPC footer" and 1 for the blank lines, while the page number and the
    // download-time switch must equal those of the default object.
    EXPECT_EQ(options.UserFooter, s >= 2 ? std::string("Footer") : fresh.UserFooter);
    EXPECT_EQ(options.SPCUserFooter, s >= 2 ? std::string("SPC footer") : fresh.SPCUserFooter);
    EXPECT_EQ(options.ViewDataHideBlankLines, s >= 3 ? 1 : fresh.ViewDataHideBlankLines);
    EXPECT_EQ(options.FirstPageNumber, s >= 4 ? 7 : fresh.FirstPageNumber);
    EXPECT_EQ(options.ExcludeDownloadTimeFromPrintout, s >= 5 ? 1 : fresh.ExcludeDownloadTimeFromPrintout);
}

// A further schema needs its number in this list and a data file of the matching name.
INSTANTIATE_TEST_SUITE_P(HandLaid, PrintOptionsReferenceFile, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // number is joined on directly, as in "Schema3".
                             return "Schema" + std::to_string(info.param);
                         });

}  // namespace print_options_reference_test
