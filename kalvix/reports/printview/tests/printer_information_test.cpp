// The printer description: calculated colours and the text the printer
// settings dialog shows.
#include "kalvix/reports/printview/pdf_file_name.h"
#include "kalvix/reports/printview/printer_information.h"

#include <gtest/gtest.h>

namespace {

TEST(PrinterInformation, CalculatedColours)
{
    // The count is 2 to the power of bits times planes: 8 * 3 = 24 bits give 16777216.
    EXPECT_EQ(CPrinterInformation::CalculateColours(1, 1), 2);
    EXPECT_EQ(CPrinterInformation::CalculateColours(1, 2), 4);
    EXPECT_EQ(CPrinterInformation::CalculateColours(8, 3), 16777216);
}

TEST(PrinterInformation, Text)
{
    CPrinterInformation info;
    info.name = "Office laser";
    info.bitsPerPixel = 1;
    info.planes = 1;
    info.numColours = 2;
    info.UpdateCalculatedColours();
    info.colourSetting = 1;
    const std::string text = info.Format();
    // Searching backwards from position 0 can match only there, so this checks how the text
    // begins. The width reads 0 because the test leaves it unset.
    EXPECT_EQ(text.rfind("Office laser\r\n\r\nPhysical Width in mm = 0\r\n", 0), 0u);
    EXPECT_NE(text.find("Num Colors = 2  (Black and White)\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nCalculated Num Colours = 2  (Black and White)\r\n"), std::string::npos);
    EXPECT_NE(text.find("Number of other pens found = 0\r\n\r\nColor Printer setting = Monochrome\r\n"),
              std::string::npos);
    info.bitsPerPixel = 8;
    info.planes = 3;
    // Must follow the new depth, which the calculated count is taken from; numColours is left at
    // 2.
    info.UpdateCalculatedColours();
    info.colourSetting = 7;
    const std::string colour = info.Format();
    EXPECT_NE(colour.find("Calculated Num Colours = 16777216  (Color)"), std::string::npos);
    EXPECT_EQ(colour.find("Color Printer setting"), std::string::npos) << "no line for an unknown setting";
}

TEST(PdfFileName, TimedNameAndChecks)
{
    // Years count from 1900 and months from 0, so 124 and 0 make 2024-01, with single digits
    // padded.
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 0;
    t.tm_mday = 31;
    t.tm_hour = 17;
    t.tm_min = 5;
    t.tm_sec = 9;
    EXPECT_EQ(ResolvePdfPath("", "/home/u/Reports", t), "/home/u/Reports/PDF 2024-01-31 17-05-09.pdf");
    EXPECT_EQ(ResolvePdfPath("", "/home/u/Reports/", t), "/home/u/Reports/PDF 2024-01-31 17-05-09.pdf");
    // A path already given is used as it is, without the folder or the time.
    EXPECT_EQ(ResolvePdfPath("/tmp/a.pdf", "/x", t), "/tmp/a.pdf");
    // Both kinds of slash are refused on every platform, as are blank names.
    for (const char* bad : {"", "   ", "../x", "a/b", "a\\b", "x?.pdf", "a:b", ".."})
        EXPECT_FALSE(IsPlainPdfFileName(bad)) << bad;
    EXPECT_TRUE(IsPlainPdfFileName("Run 12 (oven A).pdf"));
    EXPECT_EQ(PdfFolderOf("/tmp/x/a.pdf"), "/tmp/x");
    EXPECT_EQ(PdfFolderOf("a.pdf"), "");
}

} // namespace
