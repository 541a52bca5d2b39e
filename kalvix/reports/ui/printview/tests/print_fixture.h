// A run to print: the sample oven run with a maximum/minimum results set,
// its chart (one red trace a probe), the English texts, print options and
// a scratch folder; and readers of the PDF files written (poppler-utils).
#pragma once

#include "kalvix/testing/command_output.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/registry/stored_classes.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/reports/ui/printview/print_view.h"
#include "platform/chart/graph.h"
#include "platform/chart/series.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace print_fixture {

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline CStringTable::Texts EnglishTexts()
{
    CStringTable::Texts texts;
    CStringTable::ParseTsv(ReadWholeFile(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv"), texts);
    return texts;
}

// The output of a command line (the programs of poppler-utils).
using kalvix::testing::CommandOutput;

// The height of the first word of a PDF that reads so, on its first page
// or (allPages) on any: the size of the font it was printed in; 0 when
// there is none.
inline double PrintedWordHeight(const std::string& path, const std::string& word, bool allPages = false)
{
    const std::string boxes =
        CommandOutput(std::string("pdftotext -bbox ") + (allPages ? "" : "-f 1 -l 1 ") + "'" + path + "' - 2>/dev/null");
    const std::size_t at = boxes.find(">" + word + "</word>");
    if (at == std::string::npos)
        return 0.0;
    const std::size_t start = boxes.rfind("<word", at);
    auto value = [&](const char* key) {
        const std::size_t k = boxes.find(key, start);
        return k < at ? std::stod(boxes.substr(k + std::string(key).size())) : 0.0;
    };
    return value("yMax=\"") - value("yMin=\"");
}

inline int PdfPageCount(const std::string& path)
{
    const std::string info = CommandOutput("pdfinfo '" + path + "' 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Plans a job on a landscape A4 page at 600 dpi without writing anything.
struct SPlannedJob
{
    // Not to PDF: as a preview on the job's printer. An A4 page at 600 dpi,
    // landscape unless asked (a PDF of a portrait report is portrait).
    explicit SPlannedJob(const SPrintJob& job, bool pdf = true, bool portrait = false)
        : image((portrait ? 4961 : 7016) / 8, (portrait ? 7016 : 4961) / 8, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        CPrintManager::SetUpView(view, job);
        view.PreparePrinting();
        SPrintPage page;
        page.width = portrait ? 4961 : 7016;
        page.height = portrait ? 7016 : 4961;
        page.pdf = pdf;
        page.preview = !pdf;
        view.BeginPrinting(page);
        QPainter painter(&image);
        painter.scale(0.125, 0.125);
        CDC dc(&painter);
        view.PrintPage(dc, 1);
    }
    // Draws page n (after page 1) onto the image.
    void Print(int page)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(0.125, 0.125);
        CDC dc(&painter);
        view.PrintPage(dc, page);
        // The grids laid out on page 1's device draw on this page's: the
        // first device is gone.
        for (CReportGrid* grid : {view.GetAlarmsGrid(), view.GetAuditTrailGrid(), view.GetOvenSettingsGrid()})
            if (grid != nullptr) {
                EXPECT_EQ(grid->GetDC(), &dc);
            }
        for (int i = 0; i < view.GetResultGridCount(); ++i)
            EXPECT_EQ(view.GetResultGrid(i)->GetDC(), &dc) << "result grid " << i;
        for (CReportGrid* grid : {view.GetSurveyDetailsGrid(), view.GetSurveySetPointGrid()})
            if (grid != nullptr) {
                EXPECT_EQ(grid->GetDC(), &dc);
            }
        for (int i = 0; i < view.GetSurveyFactorTableCount(); ++i)
            EXPECT_EQ(view.GetSurveyFactorTable(i)->GetDC(), &dc) << "correction factor table " << i;
        for (int i = 0; i < view.GetSurveyOffsetTableCount(); ++i) {
            EXPECT_EQ(view.GetSurveyOffsetTable(i)->GetDC(), &dc) << "offsets table " << i;
            if (CReportGrid* details = view.GetSurveyOffsetDetails(i)) {
                EXPECT_EQ(details->GetDC(), &dc) << "offsets details " << i;
            }
        }
    }
    CPrintView view;
    QImage image;
};

class PrintFixture : public ::testing::Test
{
protected:
    PrintFixture() : texts(EnglishTexts())
    {
        RegisterStoredClasses();
        folder = std::filesystem::temp_directory_path() /
                 ("kalvix_print_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        maxMin.SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
        run = MakeSampleRun(
            6, 600, [](int p, int i) { return SampleOvenReading(p, i, 600); }, true);
        run->SetStartDateTime(COleDateTime(2026, 1, 12, 9, 30, 0));
        CResultsSet set;
        set.SetName("Maximum and minimum");
        maxMin.SetFlags(0x83);  // maximum, minimum, delta T
        set.AddAnalysis(&maxMin);
        run->AddResultsSet(set);
        run->GetResultsSet(0)->SetVekfile(run.get());
        run->CalculateRun(true, false, 99);
        chart.resize(800, 500);
        const long series = chart.AddSeries(nullptr, "probe", 0);
        CTSeries line = chart.GetSeries(series);
        line.SetColor(RGB(255, 0, 0));
        for (int i = 0; i < 600; i += 5)
            line.AddXY(i, SampleOvenReading(0, i, 600));
        options.GetPrintOptions().MarginLeft = CMillimeters(10.0, kLengthMillimeters);
        options.GetPrintOptions().MarginRight = CMillimeters(10.0, kLengthMillimeters);
        options.GetPrintOptions().MarginTop = CMillimeters(10.0, kLengthMillimeters);
        options.GetPrintOptions().MarginBottom = CMillimeters(10.0, kLengthMillimeters);
        options.SetReportsDir(CString(folder.string().c_str()));
        job.options = &options.GetPrintOptions();
        job.globalOptions = &options;
        job.units = &units;
        job.run = run.get();
        job.graph = &chart;
        job.documentFileName = "/runs/Sample Oven Run.vek";
    }
    ~PrintFixture() override { std::filesystem::remove_all(folder); }

    std::string PathIn(const std::string& name) const { return (folder / name).string(); }

    // Writes the job as the PDF of that name and answers its first page's
    // text (empty when nothing was written).
    std::string FirstPageText(const std::string& name)
    {
        const std::string path = PathIn(name);
        if (CPrintManager::PrintToPdf(job, path) < 1)
            return std::string();
        return CommandOutput("pdftotext -f 1 -l 1 '" + path + "' - 2>/dev/null");
    }
    static void ExpectTexts(const std::string& text, const std::vector<std::string>& present,
                            const std::vector<std::string>& absent = {})
    {
        for (const std::string& expected : present)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        for (const std::string& unexpected : absent)
            EXPECT_EQ(text.find(unexpected), std::string::npos) << unexpected << "\n" << text;
    }

    // A 200 x 100 mm product of the run's process file with probes 1 to n
    // at (30 + 60 (i - 1), 50) mm.
    CProduct* GiveTheRunAProduct(int probes)
    {
        auto* product = new CProduct;
        product->SetLength(CMillimeters(200.0, kLengthMillimeters));
        product->SetWidth(CMillimeters(100.0, kLengthMillimeters));
        for (int i = 0; i < probes; ++i) {
            CProbeMapEntry entry;
            entry.SetX(CMillimeters(30.0 + 60.0 * i, kLengthMillimeters));
            entry.SetY(CMillimeters(50.0, kLengthMillimeters));
            entry.SetProbeNumber(i + 1);
            product->AddProbeMapEntry(entry);
        }
        run->GetProcessFile()->SetProduct(product);
        return product;
    }

    struct SApplicationFirst
    {
        SApplicationFirst() { kalvix::ui::test::App(); }
    } application;
    CScopedStringTable texts;
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& r) {
        messages.emplace_back(r.text);
        return IDOK;
    }};
    std::filesystem::path folder;
    CMaximumMinimumAnalysis maxMin;   // owns the display options the run's copy shares
    std::unique_ptr<CVekfile> run;
    CGraph chart;
    CGlobalOptions options;
    CUnitsFormatter units;
    SPrintJob job;
};

} // namespace print_fixture
