// The calibration certificate report: one page per certificate of the
// print options (else of the run), written to PDF and read back.

#include "kalvix/controls/ui/grids/print_grid.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/logger/cal_cert_info.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

namespace print_view_certificates_test {

using print_fixture::CommandOutput;
using print_fixture::PdfPageCount;
using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

namespace {

CCalCertInfo* NumberedCertificate(unsigned short number, int serial)
{
    auto* c = new CCalCertInfo;
    c->m_strReference = "KC";
    c->m_nReferenceNumber = number;
    c->m_strCertificate = "REF";
    c->m_nSerialNumber = serial;
    c->m_nLoggerType = 19;
    c->m_fValue = 22.5f;
    c->m_nWord = 1;
    return c;
}

} // namespace

TEST_F(PrintFixture, CertificatesPrintOnePageEachToPdf)
{
    CPrintOptions& print = options.GetPrintOptions();
    print.JobReportType = 17;
    for (unsigned short n : {1, 2, 3})
        print.AddCalibrationCertificate(NumberedCertificate(n, 100 + n));
    const std::string path = PathIn("certificates.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), 3) << (messages.empty() ? "" : messages.front());
    EXPECT_EQ(PdfPageCount(path), 3);
    for (int page = 1; page <= 3; ++page)
    {
        const std::string text = CommandOutput("pdftotext -f " + std::to_string(page) + " -l " +
                                               std::to_string(page) + " '" + path + "' - 2>/dev/null");
        EXPECT_NE(text.find("KC000" + std::to_string(page)), std::string::npos) << page << ": " << text;
        EXPECT_NE(text.find("00010" + std::to_string(page)), std::string::npos) << page;
        EXPECT_NE(text.find(std::to_string(page) + " of 3"), std::string::npos) << page;
    }
    // After the job the print options drop the certificates.
    EXPECT_EQ(print.GetCalibrationCertificateCount(), 0);
    EXPECT_EQ(print.JobReportType, print.ReportType);
}

// A certificate speaks of its reference once: with a traceable reference
// its notes say the readings are traceable to national standards; without
// one only that they were taken without a traceable reference.
TEST_F(PrintFixture, ACertificateSaysOnceWhetherItsReferenceWasTraceable)
{
    CPrintOptions& print = options.GetPrintOptions();
    for (int traceable : {1, 0}) {
        SCOPED_TRACE(traceable);
        print.JobReportType = 17;
        CCalCertInfo* certificate = NumberedCertificate(1, 101);
        certificate->m_nWord = traceable;
        CCalibrationRunBoardSettings board;
        board.m_nProbeType = 2;
        board.m_nProbeCount = 1;
        board.SetSetPointCount(1);
        board.SetSetPoint(0, 100.0);
        board.SetSetPointDifferenceCount(1);
        board.SetSetPointDifference(0, 1.5);
        certificate->m_boards.push_back(board);
        print.AddCalibrationCertificate(certificate);
        const std::string path = PathIn("certificate" + std::to_string(traceable) + ".pdf");
        ASSERT_EQ(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
        // The text's words with single blanks between them, whatever the
        // lines.
        std::string text;
        for (char c : CommandOutput("pdftotext '" + path + "' - 2>/dev/null")) {
            const bool blank = c == '\n' || c == ' ';
            if (!blank || (!text.empty() && text.back() != ' '))
                text += blank ? ' ' : c;
        }
        EXPECT_EQ(text.find("traceable to national standards") != std::string::npos, traceable != 0) << text;
        EXPECT_EQ(text.find("without a traceable reference") != std::string::npos, traceable == 0) << text;
        EXPECT_NE(text.find("1.5"), std::string::npos) << "the record's tolerance\n" << text;
    }
}

// The plan counts one page per certificate before any is drawn: the
// preview and the print dialog's page range know them from page 1 on.
TEST_F(PrintFixture, CertificatePagesArePlannedOnePerCertificate)
{
    CPrintOptions& print = options.GetPrintOptions();
    print.JobReportType = 17;
    for (unsigned short n : {1, 2, 3})
        print.AddCalibrationCertificate(NumberedCertificate(n, 100 + n));
    SPlannedJob planned(job, false, true);
    EXPECT_EQ(planned.view.GetPageCount(), 3);
}

TEST_F(PrintFixture, AFourthCertificatePageDrawsNothing)
{
    CPrintOptions& print = options.GetPrintOptions();
    print.JobReportType = 17;
    for (unsigned short n : {1, 2, 3})
        print.AddCalibrationCertificate(NumberedCertificate(n, n));
    SPlannedJob planned(job);
    EXPECT_EQ(planned.view.GetCertificateCount(), 3);
    EXPECT_FALSE(planned.view.IsReportComplete());
    ASSERT_GT(planned.view.GetLastCertificateBottom(), 0);
    planned.Print(3);
    EXPECT_TRUE(planned.view.IsReportComplete());
    const int bottom = planned.view.GetLastCertificateBottom();
    planned.Print(4);
    EXPECT_EQ(planned.view.GetLastCertificateBottom(), bottom) << "nothing drawn";
    EXPECT_FALSE(planned.view.ContinuePrinting(4));
}

TEST_F(PrintFixture, WithoutCertificatesInTheOptionsTheRunsArePrinted)
{
    CPrintOptions& print = options.GetPrintOptions();
    print.JobReportType = 17;
    run->AddCalCertInfo(NumberedCertificate(7, 7));
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetCertificateCount(), 1);
    EXPECT_TRUE(planned.view.IsReportComplete());
    ASSERT_NE(planned.view.GetCertificateGrid(0, 0), nullptr);
    EXPECT_EQ(std::string(planned.view.GetCertificateGrid(0, 0)->GetCell(0, 1)->text), "KC0007");
}

// A certificate written to PDF is set in the PDF's report face, as every
// other report is; the printer's face is for paper.
TEST_F(PrintFixture, ACertificatePdfIsSetInThePdfFace)
{
    CPrintOptions& print = options.GetPrintOptions();
    print.JobReportType = 17;
    print.ReportFontName = "DejaVu Sans Mono";
    print.PDFReportFontName = "DejaVu Serif";
    print.AddCalibrationCertificate(NumberedCertificate(1, 101));
    const std::string path = PathIn("certificate face.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), 1);
    const std::string fonts = CommandOutput("pdffonts '" + path + "' 2>/dev/null");
    EXPECT_NE(fonts.find("DejaVuSerif"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
}

// The maker's logo heads each certificate when the language pack has its
// picture; without one the headings keep their place below it.
TEST_F(PrintFixture, TheCertificateCarriesTheLogoWhenThereIsOne)
{
    CPrintOptions& print = options.GetPrintOptions();
    print.JobReportType = 17;
    run->AddCalCertInfo(NumberedCertificate(7, 7));
    {
        SPlannedJob planned(job);
        EXPECT_FALSE(planned.view.WasCertificateLogoDrawn()) << "no picture for the logo";
    }
    kalvix::ui::CScopedBitmapSource logo([](UINT id, QImage& image) {
        if (id != 3458)
            return false;
        image = QImage(60, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return true;
    });
    SPlannedJob planned(job);
    EXPECT_TRUE(planned.view.WasCertificateLogoDrawn());
    int blue = 0;
    const int bottom = (planned.view.GetPageRect().top + planned.view.GetPageRect().Height() * 8 / 100) / 8;
    for (int y = 0; y < planned.image.height(); ++y)
        for (int x = 0; x < planned.image.width(); ++x)
            if (planned.image.pixelColor(x, y) == QColor(Qt::blue)) {
                ++blue;
                EXPECT_LE(y, bottom) << "in the logo's band";
            }
    EXPECT_GT(blue, 20);
}

} // namespace print_view_certificates_test
