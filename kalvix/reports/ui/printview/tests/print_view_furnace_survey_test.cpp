// A furnace survey report of a survey run: the report keeps its type while
// a probe takes part in the survey, and prints one table per set point.

#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/run/survey_report_title.h"
#include "kalvix/reports/ui/printview/furnace_survey_tables.h"
#include "kalvix/reports/ui/printview/furnace_survey_title_block.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <algorithm>

namespace print_view_furnace_survey_test {

using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

// Gives the run a recipe with set points at 600 and 800 degrees and a
// furnace survey results set sized for its probes; the set's results.
CFurnaceSurveyAnalysisResults* AddFurnaceSurvey(CVekfile& run, CFurnaceSurveyAnalysis& survey)
{
    if (run.GetProcessFile() == nullptr)
        run.SetProcessFile(new CProcessFile);
    if (run.GetRecipe() == nullptr)
        run.GetProcessFile()->SetRecipe(new COvenRecipe, 0);
    auto* parameters = new CFurnaceSurveyAnalysisParameters;
    for (double temperature : {600.0, 800.0}) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(temperature, kUnitCelsius));
        parameters->AddSetPoint(point);
    }
    run.GetRecipe()->AddAnalysisParameters(parameters);
    CResultsSet set;
    set.SetKind(0);
    set.SetCategory(2);
    set.SetName("Survey");
    set.AddAnalysis(&survey);
    run.AddResultsSet(set);
    CAnalysis* analysis = run.GetResultsSet(run.GetResultsSetCount() - 1)->GetAnalysis(0);
    if (analysis == nullptr)
        return nullptr;
    analysis->CreateResults();
    auto* results = dynamic_cast<CFurnaceSurveyAnalysisResults*>(analysis->GetResults());
    if (results != nullptr)
        results->SetSize(run.GetProbeCount(), 2);
    return results;
}

TEST_F(PrintFixture, FurnaceSurveyReportPrintsATablePerSetPoint)
{
    CFurnaceSurveyAnalysis survey;
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    job.installation.furnaceFamily = true;
    options.GetPrintOptions().SetReportType(6);
    {
        SPlannedJob planned(job);
        EXPECT_NE(planned.view.GetReportType(), 6) << "a run without survey parameters has no survey report";
    }
    CFurnaceSurveyAnalysisResults* results = AddFurnaceSurvey(*run, survey);
    ASSERT_TRUE(HasSurveyProbes(run.get()));
    ASSERT_NE(results, nullptr);

    SPlannedJob planned(job);
    EXPECT_EQ(planned.view.GetReportType(), 6);
    ASSERT_EQ(planned.view.GetResultGridCount(), 2);
    EXPECT_EQ(planned.view.GetResultGrid(0)->GetRowCount(), kSurveyTableRows);

    // Written to PDF, both set points' tables are on paper.
    const std::string path = PathIn("survey.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    EXPECT_NE(text.find("Set point 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Set point 2"), std::string::npos);
}

TEST_F(PrintFixture, TheSurveyTitleHeadsTheFirstPageAboveTheTables)
{
    CFurnaceSurveyAnalysis survey;
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    job.installation.furnaceFamily = true;
    options.GetPrintOptions().SetReportType(6);
    run->SetFurnaceSurveyRun(true, false);
    ASSERT_NE(AddFurnaceSurvey(*run, survey), nullptr);
    EXPECT_EQ(SurveyTitleBlockHeight(SurveyTitleBlockOf(*run), 1000), 0) << "no title, no logo: no block";
    SetSurveyReportTitle(*run, "Furnace 4 uniformity survey");
    EXPECT_EQ(SurveyTitleBlockHeight(SurveyTitleBlockOf(*run), 1000), 105);

    const std::string path = PathIn("survey_title.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext -l 1 '" + path + "' - 2>/dev/null");
    const std::size_t title = text.find("Furnace 4 uniformity survey");
    ASSERT_NE(title, std::string::npos) << text;
    const std::size_t table = text.find("Set point 1");
    if (table != std::string::npos)
        EXPECT_LT(title, table) << "the title comes first";
}

TEST_F(PrintFixture, TheSignOffBlockFollowsTheTablesOnlyWhenAskedFor)
{
    CFurnaceSurveyAnalysis survey;
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    job.installation.furnaceFamily = true;
    options.GetPrintOptions().SetReportType(6);
    ASSERT_NE(AddFurnaceSurvey(*run, survey), nullptr);
    const struct
    {
        unsigned items;
        bool signOff;
    } cases[] = {{0u, false}, {ITEM_SURVEY_PASS_FAIL, true}};
    for (const auto& c : cases) {
        options.GetPrintOptions().ItemsToInclude = c.items;
        {
            SPlannedJob planned(job);
            EXPECT_EQ(planned.view.GetSurveySignOffPage() > 0, c.signOff) << c.items;
            if (c.signOff) {
                EXPECT_LE(planned.view.GetSurveySignOffRect().bottom, planned.view.GetContentRect().bottom);
                EXPECT_EQ(planned.view.GetSurveySignOffPage(), planned.view.GetPageCount()) << "it comes last";
            }
        }
        const std::string path = PathIn(c.signOff ? "signoff.pdf" : "nosignoff.pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
        const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
        EXPECT_EQ(text.find("Surveyed by") != std::string::npos, c.signOff) << text;
        if (c.signOff) {
            EXPECT_LT(text.find("Set point 2"), text.find("Surveyed by")) << "below the tables";
        }
    }
}

struct FurnaceSurveyPicturesFixture : PrintFixture
{
    CFurnaceSurveyAnalysis survey;
    CProduct* product = nullptr;

    // A survey run with two set points, its product with probe positions
    // and the given pictures of its own and of its probes.
    void SetUpSurvey(int runPictures, int probePictures)
    {
        survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
        job.installation.furnaceFamily = true;
        job.installation.probePicturePages = true;
        options.GetPrintOptions().SetReportType(6);
        options.GetPrintOptions().ItemsToInclude = ITEM_PROBE_MAP;
        AddFurnaceSurvey(*run, survey);

        QImage picture(60, 30, QImage::Format_RGB32);
        picture.fill(Qt::green);
        product = new CProduct;
        product->SetLength(CMillimeters(200.0, kLengthMillimeters));
        product->SetWidth(CMillimeters(100.0, kLengthMillimeters));
        product->SetImage(DibFromImage(picture));
        for (int i = 0; i < 3; ++i) {
            CProbeMapEntry entry;
            entry.SetX(CMillimeters(20.0 + 40.0 * i, kLengthMillimeters));
            entry.SetY(CMillimeters(50.0, kLengthMillimeters));
            entry.SetProbeNumber(i + 1);
            product->AddProbeMapEntry(entry);
        }
        for (int i = 0; i < probePictures; ++i) {
            auto* cell = new CProbeBitmap;
            cell->SetPicture(DibFromImage(picture));
            cell->AddEntry(*product->GetProbeMapEntry(i % 3));
            product->AddProbeBitmap(cell);
        }
        run->GetProcessFile()->SetProduct(product);
        for (int i = 0; i < runPictures; ++i)
            run->AddReportImage(DibFromImage(picture));
    }
};

TEST_F(FurnaceSurveyPicturesFixture, ThePicturesAndTheProductComeBeforeTheResultTables)
{
    SetUpSurvey(7, 3);
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), 6);
    const CPrintView::SSurveyPicturePlan& plan = planned.view.GetSurveyPicturePlan();
    EXPECT_EQ(plan.pictures.firstPage, 1);
    EXPECT_EQ(plan.pictures.lastPage, 2) << "three rows on page 1, the seventh picture on page 2";
    EXPECT_EQ(plan.productPage, 2);
    EXPECT_EQ(plan.cells.firstPage, 2) << "the probe pictures below the product block";
    const int lastBlockPage = plan.cells.lastPage;
    ASSERT_GE(lastBlockPage, 2);
    EXPECT_EQ(planned.view.GetProbeMapRect().Height(), plan.pictures.rowHeight);

    // Every picture drawn once, the probe pictures with their captions.
    int pictures = static_cast<int>(planned.view.GetSurveyPictureCells().size());
    int cells = 0;
    for (int page = 2; page <= planned.view.GetPageCount(); ++page) {
        planned.Print(page);
        pictures += static_cast<int>(planned.view.GetSurveyPictureCells().size());
        cells += static_cast<int>(planned.view.GetProbePictureCells().size());
        if (page >= lastBlockPage)
            EXPECT_TRUE(planned.view.AreSurveyPicturesDone()) << "page " << page;
    }
    EXPECT_EQ(pictures, 7);
    EXPECT_EQ(cells, 3);

    const std::string path = PathIn("survey_pictures.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), lastBlockPage) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const char* expected : {"Pictures", "Product", "Probe 1", "Probe 3", "Set point 1", "Set point 2"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The tables start no earlier than the page where the blocks end.
    const std::size_t table = text.find("Set point 1");
    ASSERT_NE(table, std::string::npos);
    EXPECT_GE(std::count(text.begin(), text.begin() + static_cast<long>(table), '\f'), lastBlockPage - 1);
    EXPECT_EQ(std::count(text.begin(), text.begin() + static_cast<long>(text.find("Pictures")), '\f'), 0);
}

TEST_F(FurnaceSurveyPicturesFixture, WithoutTheProductBlockNoProbePictureRowsAndTheReportEnds)
{
    SetUpSurvey(0, 4);
    options.GetPrintOptions().ItemsToInclude = 0;
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), 6);
    const CPrintView::SSurveyPicturePlan& plan = planned.view.GetSurveyPicturePlan();
    EXPECT_EQ(plan.productPage, 0);
    EXPECT_EQ(plan.cells.count, 0) << "no rows without the block they follow";
    EXPECT_TRUE(planned.view.GetProbeMapRect().IsRectEmpty());
    EXPECT_TRUE(planned.view.AreSurveyPicturesDone());
    EXPECT_GE(CPrintManager::PrintToPdf(job, PathIn("survey_no_block.pdf")), 1);
}

} // namespace print_view_furnace_survey_test
