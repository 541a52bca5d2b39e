// The export format sample page: its key lines in the user's regional
// settings and its data lines from the view's own sample generator.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/foundation/units/locale_formatter.h"
#include "kalvix/reports/printview/report_types.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <algorithm>

namespace print_view_export_sample_test {

using print_fixture::CommandOutput;
using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

// The page is planned without a run and read back as text lines. There are 47 of them: indices 0
// to 28 hold the header pairs, 29 and 30 are blank, and 31 to 46 hold the data. The fixed indices
// below depend on this split, so a header line more or less shifts them.
TEST_F(PrintFixture, ExportFormatSampleInTheUsersSeparators)
{
    CLocaleSettings locale;
    locale.decimalSeparator = ',';
    locale.listSeparator = ';';
    CUnitsFormatter european(locale);
    job.units = &european;
    job.run = nullptr;
    job.options->JobReportType = REPORT_EXPORT_SETTINGS;
    SPlannedJob planned(job);
    const std::vector<std::string>& lines = planned.view.GetExportSampleLines();
    ASSERT_EQ(lines.size(), 29u + 2u + 16u);
    // The header lines as the export writes them: key, separator, value.
    EXPECT_EQ(lines[0].rfind("#interval;", 0), 0u);
    // The two separators are written as character codes, 59 for ';' and 44 for ',', so these lines
    // prove that both settings reached the header.
    EXPECT_EQ(lines[10], "#list separator;59");
    EXPECT_EQ(lines[11], "#decimal separator;44");
    EXPECT_EQ(lines[28], "#probe number #4;6");
    EXPECT_TRUE(lines[29].empty() && lines[30].empty());
    const std::string& data = lines[31];
    EXPECT_EQ(std::count(data.begin(), data.end(), ';'), 4) << data << ": the time and four values between them";
    EXPECT_NE(data.back(), ';') << data;
    EXPECT_TRUE(planned.view.IsReportComplete());
}

TEST_F(PrintFixture, ExportFormatSampleValuesFollowTheSeed)
{
    job.run = nullptr;
    job.options->JobReportType = REPORT_EXPORT_SETTINGS;
    // Builds a new view per call and returns only the data lines, from index 31 on. Since no view
    // is shared, whatever carries over between two calls sits in the generator behind the static
    // SeedSampleValues. A seed of 0 leaves that generator where it is, which the unseeded
    // comparison below needs.
    auto dataOf = [this](std::uint32_t seed) {
        CPrintView view;
        CPrintManager::SetUpView(view, job);
        if (seed > 0)
            CPrintView::SeedSampleValues(seed);
        view.PreparePrinting();
        SPrintPage page;
        page.width = 4961;
        page.height = 7016;
        page.pdf = true;
        view.BeginPrinting(page);
        QImage image(620, 877, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.scale(0.125, 0.125);
        CDC dc(&painter);
        view.PrintPage(dc, 1);
        return std::vector<std::string>(view.GetExportSampleLines().begin() + 31, view.GetExportSampleLines().end());
    };
    EXPECT_EQ(dataOf(7), dataOf(7));
    EXPECT_NE(dataOf(7), dataOf(8));
    // Unseeded, the next printout goes on where the last one stopped.
    const std::vector<std::string> first = dataOf(0);
    EXPECT_NE(dataOf(0), first) << "each printout shows new values";

    const std::string path = PathIn("export_format.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), 1);
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    // The fixture's own units are back here, so the pairs are joined by a comma instead of the
    // semicolon of the first test.
    for (const char* expected : {"Export Format", "#number of channels,6", "#probe number #2,3"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

} // namespace print_view_export_sample_test
