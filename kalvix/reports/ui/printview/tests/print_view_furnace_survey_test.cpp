// A furnace survey report of a survey run: the report keeps its type while
// a probe takes part in the survey, and prints one table per set point.

#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/reports/ui/printview/furnace_survey_tables.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

namespace print_view_furnace_survey_test {

using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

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
    if (run->GetProcessFile() == nullptr)
        run->SetProcessFile(new CProcessFile);
    if (run->GetRecipe() == nullptr)
        run->GetProcessFile()->SetRecipe(new COvenRecipe, 0);
    auto* parameters = new CFurnaceSurveyAnalysisParameters;
    for (double temperature : {600.0, 800.0})
    {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(temperature, kUnitCelsius));
        parameters->AddSetPoint(point);
    }
    run->GetRecipe()->AddAnalysisParameters(parameters);
    ASSERT_TRUE(HasSurveyProbes(run.get()));
    CResultsSet set;
    set.SetKind(0);
    set.SetCategory(2);
    set.SetName("Survey");
    set.AddAnalysis(&survey);
    run->AddResultsSet(set);
    CAnalysis* analysis = run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysis(0);
    ASSERT_NE(analysis, nullptr);
    analysis->CreateResults();
    auto* results = dynamic_cast<CFurnaceSurveyAnalysisResults*>(analysis->GetResults());
    ASSERT_NE(results, nullptr);
    results->SetSize(run->GetProbeCount(), 2);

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

} // namespace print_view_furnace_survey_test
