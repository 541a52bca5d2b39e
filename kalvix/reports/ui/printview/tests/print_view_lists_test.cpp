// The list reports handed a list by their caller: the runs chosen for an
// SPC (status pictures by band kind and state, symbols in monochrome, up to
// three columns a page) and the loggers of a survey measured by several
// loggers (their probe ranges and corrections, the survey's correction
// first when there is one), and the offsets of a thermocouple correction.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/reports/printview/report_types.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/reports/multiple_logger_print_data.h"
#include "kalvix/reports/ui/printview/grids/file_list_report_grids.h"
#include "kalvix/spc/file_object.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <cstring>
#include <map>

namespace print_view_lists_test {

using print_fixture::CommandOutput;
using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

struct PrintListsFixture : PrintFixture
{
    PrintListsFixture() { job.run = nullptr; }
    ~PrintListsFixture() override
    {
        for (SFileObject* file : files)
            delete file;
    }
    void AddFile(const std::string& name, int kind, int state)
    {
        auto* file = new SFileObject;
        file->m_strPath = CString(("/runs/" + name + ".vek").c_str());
        file->m_strDisplayText = CString(name.c_str());
        file->m_date = COleDateTime(2026, 3, 2, 8, 15, 0);
        file->m_nToleranceBandKind = kind;
        file->m_nAlarmState = state;
        files.push_back(file);
    }
    void PrintFileList()
    {
        options.GetPrintOptions().JobReportType = REPORT_SPC_FILE_LIST;
        options.GetPrintOptions().SetSPCFileList(&files);
    }
    CMultipleLoggerData* AddLogger(CMultipleLoggerPrintData& data, const std::string& serial,
                                   std::vector<unsigned> ranges)
    {
        auto* logger = new CMultipleLoggerData;
        logger->m_strSerial = CString(serial.c_str());
        logger->m_probeRanges = std::move(ranges);
        data.AddLogger(logger);
        return logger;
    }
    CString Cell(CReportGrid* grid, int row, int column) const { return grid->GetCell(row, column)->text; }

    std::vector<SFileObject*> files;
};

using print_fixture::PrintedWordHeight;

TEST_F(PrintListsFixture, FileListStatusPicturesAndSymbols)
{
    struct SCase
    {
        int kind;
        int state;
        int image;
    };
    const SCase cases[] = {{2, 2, 0}, {2, 1, 1}, {2, 0, 2}, {1, 2, 4}, {1, 1, 3}, {0, 0, 3}};
    for (const SCase& c : cases)
        AddFile("Run " + std::to_string(c.kind) + std::to_string(c.state), c.kind, c.state);
    PrintFileList();
    // The list's pictures; the one that fails to load keeps its place.
    kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        if (id != 154 && id != 155 && id != 157 && id != 160)
            return false;
        image = QImage(12, 12, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return true;
    });
    SPlannedJob planned(job);
    CReportGrid* grid = planned.view.GetListReportGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetBitmapCount(), 5);
    EXPECT_EQ(grid->GetRowCount(), 7);
    EXPECT_FALSE(grid->IsColumnVisible(0));
    EXPECT_EQ(Cell(grid, 0, 3), CString("Status"));
    EXPECT_EQ(Cell(grid, 1, 1), CString("Run 22 "));
    EXPECT_EQ(Cell(grid, 1, 2),
              CString((units.FormatDate(files[0]->m_date) + " " + units.FormatClockTime(files[0]->m_date, false) + " ")
                          .c_str()));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(SpcFileListImage(cases[i].kind, cases[i].state), cases[i].image) << i;
        const SCellInfo* cell = grid->GetCell(static_cast<int>(i) + 1, 3);
        EXPECT_EQ(cell->backColour, COLORREF{0xDDEBF1});
        EXPECT_EQ(cell->kind, REPORT_CELL_BITMAP);
        EXPECT_EQ(cell->bitmapIndex, cases[i].image) << i;
    }

    // In monochrome the state as a light symbol, no picture, no fill.
    options.GetPrintOptions().PrinterType = 1;   // a black and white printer
    SPlannedJob mono(job, false);
    grid = mono.view.GetListReportGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetBitmapCount(), 0);
    EXPECT_EQ(grid->GetCell(1, 3)->kind, REPORT_CELL_THREE_LIGHTS);
    EXPECT_EQ(grid->GetCell(1, 3)->indicatorState, 2);
    EXPECT_EQ(grid->GetCell(4, 3)->kind, REPORT_CELL_TWO_LIGHTS) << "a band of kind 1";
    EXPECT_NE(grid->GetCell(4, 3)->backColour, COLORREF{0xDDEBF1});

    const std::string path = PathIn("files.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), 1);
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const char* expected : {"Name", "Start", "Status", "Run 22", "Run 00"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(PrintListsFixture, LongFileListTakesAtMostThreeColumnsAPage)
{
    for (int i = 0; i < 500; ++i)
        AddFile("Run " + std::to_string(1000 + i), 2, 2);
    PrintFileList();
    SPlannedJob planned(job);
    const std::vector<SAlarmsPageInfo>& pages = planned.view.GetListColumnPages();
    ASSERT_FALSE(pages.empty());
    std::map<int, int> columns;
    int last = 0;
    for (const SAlarmsPageInfo& info : pages) {
        if (info.startRow < 0)
            continue;
        ++columns[info.page];
        EXPECT_EQ(info.startRow, last == 0 ? 0 : last + 1);
        last = info.endRow;
    }
    EXPECT_EQ(last, 500) << "every run listed";
    EXPECT_EQ(columns[1], 3) << "the first page starts with the list, three columns";
    for (const auto& [page, count] : columns)
        EXPECT_LE(count, 3) << "page " << page;
    EXPECT_EQ(planned.view.GetPageCount(), static_cast<int>(columns.size()));
    // The report prints on portrait pages: its own plan there.
    const std::string path = PathIn("files_long.pdf");
    const int printed = CPrintManager::PrintToPdf(job, path);
    EXPECT_GT(printed, 1);
    EXPECT_EQ(print_fixture::PdfPageCount(path), printed);
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const char* expected : {"Run 1000", "Run 1250", "Run 1499"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(PrintListsFixture, SurveyLoggersWithAndWithoutTheSurveyCorrection)
{
    auto* data = new CMultipleLoggerPrintData;
    CMultipleLoggerData* first = AddLogger(*data, "A1234", {1, 4, 7, 12});
    auto* offsets = new CMeasurementCorrection;
    offsets->SetFilePath("/corrections/logger A1234.lmo");
    first->SetMeasurementOffsets(offsets);
    data->AddLogger(nullptr);   // an empty entry takes no rows
    AddLogger(*data, "B77", {13, 20, 21});   // the odd last number is left out
    options.GetPrintOptions().SetReportType(REPORT_GRAPH);   // the user's own
    options.GetPrintOptions().JobReportType = REPORT_CORRECTION_DETAILS;
    options.GetPrintOptions().SetMultipleLoggerPrintData(data);
    SPlannedJob planned(job);
    CReportGrid* grid = planned.view.GetListReportGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 11) << "two logger blocks, no survey correction";
    EXPECT_FALSE(grid->IsRowVisible(0));
    EXPECT_EQ(Cell(grid, 1, 1), CString("Logger 1")) << "the first block starts at row 1";
    EXPECT_EQ(Cell(grid, 3, 2), CString("A1234"));
    EXPECT_EQ(Cell(grid, 4, 2), CString("#1 - #4, #7 - #12"));
    EXPECT_EQ(Cell(grid, 5, 2), CString("logger A1234.lmo"));
    EXPECT_EQ(Cell(grid, 6, 1), CString("Logger 2"));
    EXPECT_EQ(Cell(grid, 9, 2), CString("#13 - #20"));
    EXPECT_EQ(Cell(grid, 10, 2), CString("None"));

    const std::string path = PathIn("loggers.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), 1);
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const char* expected : {"Logger 1", "Logger 2", "#1 - #4, #7 - #12", "B77", "Logger measurement o", "None"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // Headings in the section title font, lines in the section text font.
    EXPECT_EQ(grid->GetNormalFont(), planned.view.GetPlainFont());
    ASSERT_GT(PrintedWordHeight(path, "B77"), 0.0);
    EXPECT_NEAR(PrintedWordHeight(path, "Logger") / PrintedWordHeight(path, "B77"), 1.47, 0.08);
    // One print only: the loggers go and the next job is the user's kind.
    EXPECT_EQ(options.GetPrintOptions().GetMultipleLoggerPrintData(), nullptr);
    EXPECT_EQ(options.GetPrintOptions().JobReportType, REPORT_GRAPH);
    EXPECT_EQ(options.GetPrintOptions().ReportType, REPORT_GRAPH);

    // The survey's own correction comes first, its file and probe set.
    auto* survey = new CMeasurementCorrection;
    survey->SetFilePath("/corrections/furnace 3.cor");
    CMeasurementCorrectionProbes probes;
    probes.m_strGroupText = "Rack probes";
    probes.m_strProbeType = "Type K";
    survey->AddCorrectionProbes(&probes);
    auto* withSurvey = new CMultipleLoggerPrintData;
    withSurvey->SetProbeCalibration(survey);
    AddLogger(*withSurvey, "C9", {1, 8});
    options.GetPrintOptions().JobReportType = REPORT_CORRECTION_DETAILS;
    options.GetPrintOptions().SetMultipleLoggerPrintData(withSurvey);
    SPlannedJob corrected(job);
    grid = corrected.view.GetListReportGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 10);
    EXPECT_EQ(Cell(grid, 1, 1), CString("Correction file"));
    EXPECT_EQ(Cell(grid, 2, 2), CString("Rack probes"));
    EXPECT_EQ(Cell(grid, 3, 2), CString("furnace 3.cor"));
    EXPECT_EQ(Cell(grid, 4, 2), CString("Type K"));
    EXPECT_EQ(Cell(grid, 5, 1), CString("Logger 1"));
    EXPECT_EQ(Cell(grid, 8, 2), CString("#1 - #8"));
}

// The reports of one correction file: the calibration offsets report
// prints a table of every probe set of the file under its details, with the
// mean offset, and the correction factors report the readings and
// corrections of its groups of sets; each under its caption band, with no
// run open.
TEST_F(PrintListsFixture, TheReportsOfACorrectionFilePrintEveryProbeSetUnderItsDetails)
{
    struct Case {
        const char* name;
        int reportType;
        const char* reading;
        const char* caption;
    };
    for (const Case& c : {Case{"calibration offsets", REPORT_CO, "98.50", "Calibration"},
                          Case{"correction factors", REPORT_LMO, "98.5", "Factors"}}) {
        SCOPED_TRACE(c.name);
        auto* correction = new CMeasurementCorrection;
        correction->SetFilePath("/corrections/line 3.tcf");
        CMeasurementCorrectionProbes spool;
        for (unsigned p : {1u, 2u, 3u})
            spool.AddProbe(p);
        spool.m_strProbeIdentifier = "S12";
        spool.m_strComment = "Spool twelve";
        spool.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, 98.5, 99.0));
        spool.AddSetPoint(CMeasurementCorrectionSetPoint(200.0, 197.25, 197.5));
        correction->AddCorrectionProbes(&spool);
        CMeasurementCorrectionProbes single;
        single.AddProbe(40);  // a probe no run has: a file's report lists it all the same
        single.m_strProbeIdentifier = "S13";
        single.AddSetPoint(CMeasurementCorrectionSetPoint(150.0, 151.0, 151.0));
        correction->AddCorrectionProbes(&single);
        options.GetPrintOptions().SetMeasurementCorrection(correction);
        options.GetPrintOptions().SetReportType(c.reportType);
        job.run = nullptr;
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReportType(), c.reportType);
        EXPECT_EQ(planned.view.GetListReportGrid(), nullptr) << "no flat list";
        if (c.reportType == REPORT_CO) {
            ASSERT_EQ(planned.view.GetSurveyOffsetTableCount(), 2) << "a table a probe set";
            EXPECT_EQ(planned.view.GetSurveyFactorTableCount(), 0);
            ASSERT_NE(planned.view.GetSurveyOffsetDetails(0), nullptr);
        } else {
            EXPECT_GE(planned.view.GetSurveyFactorTableCount(), 2) << "readings and corrections";
            EXPECT_EQ(planned.view.GetSurveyOffsetTableCount(), 0);
        }

        const std::string path = PathIn(std::string(c.name) + ".pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
        const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
        for (const std::string& expected : {std::string("Details"), std::string("Spool twelve"), std::string(c.reading)})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        if (c.reportType == REPORT_CO) {
            EXPECT_NE(text.find("S13"), std::string::npos);
        }
        // The caption band in the section title font, above the details
        // heading in the title font.
        ASSERT_GT(PrintedWordHeight(path, "Details"), 0.0);
        EXPECT_NEAR(PrintedWordHeight(path, c.caption) / PrintedWordHeight(path, "Details"), 1.47, 0.08);
    }
}


// A correction file printed while a run is open (the offset wizard's print
// goes through the document, which always hands over its run) belongs to
// no run: its probe set lists its own probes, not only those the run has.
TEST_F(PrintListsFixture, ACorrectionFilePrintedWithARunOpenListsItsOwnProbes)
{
    for (const int reportType : {REPORT_CO, REPORT_LMO}) {
        SCOPED_TRACE(reportType);
        auto* correction = new CMeasurementCorrection;
        correction->SetFilePath("/corrections/line 4.tcf");
        CMeasurementCorrectionProbes spool;
        spool.AddProbe(4);
        spool.AddProbe(40);  // the open run has probes 1 to 6
        spool.m_strProbeIdentifier = "S14";
        spool.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, 98.5, 99.0));
        correction->AddCorrectionProbes(&spool);
        options.GetPrintOptions().SetMeasurementCorrection(correction);
        options.GetPrintOptions().SetReportType(reportType);
        job.run = run.get();
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReportType(), reportType);
        CReportGrid* details = reportType == REPORT_CO ? planned.view.GetSurveyOffsetDetails(0)
                                                       : planned.view.GetSurveyFactorDetails(0);
        ASSERT_NE(details, nullptr);
        CString probes;
        for (int row = 0; row < details->GetRowCount(); ++row)
            if (Cell(details, row, 0).Find("Probe") == 0)
                probes = Cell(details, row, 1);
        EXPECT_NE(probes.Find("4"), -1) << static_cast<const char*>(probes);
        EXPECT_NE(probes.Find("40"), -1) << "the set's own probe the run lacks: " << static_cast<const char*>(probes);
    }
}

} // namespace print_view_lists_test
