// A large run recalculated off the window's thread: the views keep the
// previous results until the new ones are complete, a newer edit wins over an
// older calculation, and closing the run or the document during a
// calculation neither crashes nor writes anything.
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/result.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace background_calculation_test {

using namespace app_ui_fixture;

constexpr int kProbes = 4;
constexpr int kSamples = 6000;

// Every value the run's analyses report for every probe, in order: two
// calculations with the same settings give the same list.
std::vector<double> Results(const CVekfile& run)
{
    std::vector<double> values;
    AppendAnalysisValues(run, kProbes, values);
    return values;
}

// A view that takes down what the current run's results are at every hint.
class ResultsView : public IDocumentView
{
public:
    explicit ResultsView(std::unique_ptr<CKalvixDoc>& doc) : m_doc(doc) {}
    void OnUpdate(int, const CHintFlag*) override
    {
        if (const CVekfile* run = m_doc != nullptr ? m_doc->GetVekfile() : nullptr)
            seen.push_back(Results(*run));
    }
    std::vector<std::vector<double>> seen;

private:
    std::unique_ptr<CKalvixDoc>& m_doc;
};

class BackgroundCalculationTest : public ::testing::Test
{
protected:
    BackgroundCalculationTest()
        : m_boxes([this](const kalvix::ui::SMessageBoxRequest&) {
              ++questions;
              return IDNO;
          })
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        doc = std::make_unique<CKalvixDoc>();
        doc->SetFrame(&frame);
        doc->SetOptions(&options);
        features.BuildDefaults();
        doc->SetCustomizeableFeatures(&features);
        doc->SetSaveSettingsOnClose(false);
        doc->SetProductFamily(kProductOven);
        doc->BuildAnalysisCatalogue();
        doc->AddView(&view);
        // Small enough for a fast test, large enough to go off the thread.
        doc->SetBackgroundCalculationThreshold(kProbes * kSamples);

        std::unique_ptr<CVekfile> owned = MakeRun(kProbes, kSamples);
        run = owned.get();
        EXPECT_TRUE(doc->AssignProcessFile(nullptr, run, false, "", false, false, false));
        EXPECT_EQ(doc->AddDefaultAnalyses(run), 1);
        path = folder.Path("large.vek");
        run->SetFilename(path.c_str());
        doc->AppendEntry(path.c_str(), owned.release());
        frame.AddRunTab("large", "", TRUE, FALSE, -1);
        doc->SetCurrentEntry(doc->GetEntryCount() - 1);
        doc->RecalculateVekfile(run, {.renewZooms = true, .calculateResults = true});
        EXPECT_FALSE(doc->IsCalculatingResults());
        view.seen.clear();
    }
    ~BackgroundCalculationTest() override
    {
        if (doc != nullptr) {
            doc->RemoveView(&view);
            doc->SetFrame(nullptr);
        }
    }

    // The analyses' window: the first or the second half of the run.
    CZoom Half(bool second) const
    {
        CZoom zoom = run->GetFullZoom();
        const long long start = zoom.GetStartTime().GetMilliseconds();
        const long long middle = start + (zoom.GetEndTime().GetMilliseconds() - start) / 2;
        if (second)
            zoom.SetStartTime(CMilliseconds(middle));
        else
            zoom.SetEndTime(CMilliseconds(middle));
        return zoom;
    }
    // What a calculation on the window's thread gives with the window.
    std::vector<double> Expected(const CZoom& window) const
    {
        std::unique_ptr<CVekfile> copy(CVekfile::CreateIndependentCopy(*run));
        copy->SetAnalysesZoom(&window);
        copy->ResetResultsSets(false, false, 99);
        copy->CalculateRun(true, false, 99);
        return Results(*copy);
    }
    // An edit of the analyses' window, as a settings page makes it.
    void EditWindow(const CZoom& window)
    {
        run->SetAnalysesZoom(&window);
        doc->OnVekfilePropertiesChanged(run, FALSE);
    }

    ScratchFolder folder;
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    int questions = 0;
    CGlobalOptions options{kProductOven};
    CCustomizeableFeatures features{kProductOven};
    FakeFrame frame;
    CVekfile* run = nullptr;
    std::string path;
    std::unique_ptr<CKalvixDoc> doc;
    ResultsView view{doc};
};

TEST_F(BackgroundCalculationTest, TheNewestEditWinsAndNoViewSeesTwoSettingsMixed)
{
    const std::vector<double> before = Results(*run);
    const CZoom first = Half(false), second = Half(true);
    const std::vector<double> afterFirst = Expected(first), afterSecond = Expected(second);
    ASSERT_NE(before, afterFirst);
    ASSERT_NE(afterFirst, afterSecond);
    const int recalculations = doc->GetRecalculationCount();

    EditWindow(first);
    EXPECT_TRUE(doc->IsCalculatingResults(run));
    EXPECT_TRUE(frame.updating);
    EXPECT_EQ(Results(*run), before);   // the previous results, whole
    EditWindow(second);
    EXPECT_TRUE(doc->IsCalculatingResults(run));
    EXPECT_EQ(Results(*run), before);

    // Only the newest calculation is swapped in.
    EXPECT_EQ(doc->FinishResultsCalculations(), 1);
    EXPECT_FALSE(doc->IsCalculatingResults());
    EXPECT_FALSE(frame.updating);
    EXPECT_EQ(Results(*run), afterSecond);
    EXPECT_EQ(doc->GetRecalculationCount(), recalculations + 1);
    ASSERT_FALSE(view.seen.empty());
    for (const std::vector<double>& seen : view.seen)
        EXPECT_TRUE(seen == before || seen == afterSecond) << "a view saw results of neither setting whole";
    EXPECT_EQ(view.seen.back(), afterSecond);

    // The window's timer swaps the results in as well.
    view.seen.clear();
    EditWindow(first);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (doc->IsCalculatingResults() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(doc->IsCalculatingResults());
    EXPECT_EQ(Results(*run), afterFirst);
    for (const std::vector<double>& seen : view.seen)
        EXPECT_TRUE(seen == afterSecond || seen == afterFirst);
}

TEST_F(BackgroundCalculationTest, AnEditToolsRecalculationKeepsThePreviousResultsShown)
{
    // The tools' recalculation builds the analyses' windows again.
    const CZoom first = Half(false);
    run->SetAnalysesZoom(&first);
    doc->RecalculateVekfile(run, {.calculateResults = true});
    const std::vector<double> before = Results(*run);
    view.seen.clear();

    doc->RecalculateAndRedraw(run, TRUE, TRUE, TRUE, 0);
    ASSERT_TRUE(doc->IsCalculatingResults(run));
    EXPECT_EQ(Results(*run), before);   // not emptied while the copy calculates
    EXPECT_EQ(doc->FinishResultsCalculations(), 1);
    const std::vector<double> after = Results(*run);
    ASSERT_NE(after, before);

    // The same as on the window's thread.
    doc->SetBackgroundCalculationThreshold(0);
    doc->RecalculateAndRedraw(run, TRUE, TRUE, TRUE, 0);
    EXPECT_FALSE(doc->IsCalculatingResults());
    EXPECT_EQ(Results(*run), after);
    for (const std::vector<double>& seen : view.seen)
        EXPECT_TRUE(seen == before || seen == after);
}

// A point edited with Edit Run Points and the run at once exported or
// printed: each command works with the results of the edited readings, not
// the old ones still shown while the copy calculates.
TEST_F(BackgroundCalculationTest, ACommandRightAfterAnEditWorksWithTheEditedResults)
{
    constexpr int kPdfWrite = 5351;   // the PDF dialog's answer to write the file
    struct SCase
    {
        const char* what;
        UINT command;
    };
    const SCase cases[] = {{"results export", ID_RESULTS_EXPORT}, {"copy", ID_EDIT_COPY},
                           {"print", ID_PRINT_RUN},               {"print preview", ID_PRINT_PREVIEW},
                           {"print to PDF", ID_PRINT_TO_PDF},     {"customer CSV export", ID_CUSTOMER_CSV_EXPORT}};
    std::vector<double> given;
    auto take = [&](const CVekfile* at) {
        given = at != nullptr ? Results(*at) : std::vector<double>();
        return IDOK;
    };
    CScopedCommandRunner<SResultsExportRequest> exporter([&](SResultsExportRequest& r) { return take(r.run); });
    CScopedCommandRunner<SCustomerCsvExportRequest> customer([&](SCustomerCsvExportRequest& r) { return take(r.run); });
    CScopedCommandRunner<SPrintRequest> printer([&](SPrintRequest& r) { return take(r.run); });
    CScopedCommandRunner<SPrintToPdfRequest> pdf([&](SPrintToPdfRequest& r) {
        r.folder = folder.Path("").c_str();
        r.fileName = "large.pdf";
        return kPdfWrite;
    });
    double value = 300.0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CScopedCommandRunner<SEditRunPointsRequest> points([&](SEditRunPointsRequest& r) {
            r.run->GetProbeResult(0)->GetMeasurements()->SetValue(0, value);
            r.changedReadings = true;
            return IDOK;
        });
        const std::vector<double> before = Results(*run);
        doc->OnCmdMsg(ID_EDIT_RUN_POINTS, nullptr);
        ASSERT_TRUE(doc->IsCalculatingResults(run)) << "the edit is calculated off the window's thread";
        const std::vector<double> edited = Expected(run->GetFullZoom());
        ASSERT_NE(edited, before);
        given.clear();
        doc->OnCmdMsg(c.command, nullptr);
        EXPECT_EQ(given, edited) << "the command saw the results from before the edit";
        EXPECT_EQ(Results(*run), edited);
        EXPECT_FALSE(doc->IsCalculatingResults(run));
        value += 25.0;
    }
}

TEST_F(BackgroundCalculationTest, ARecalculationOnTheWindowsThreadDropsTheOlderOne)
{
    const CZoom first = Half(false), second = Half(true);
    const std::vector<double> afterSecond = Expected(second);
    EditWindow(first);
    ASSERT_TRUE(doc->IsCalculatingResults(run));
    run->SetAnalysesZoom(&second);
    doc->RecalculateVekfile(run, {.calculateResults = true});
    EXPECT_FALSE(doc->IsCalculatingResults(run));
    EXPECT_EQ(Results(*run), afterSecond);
    EXPECT_EQ(doc->FinishResultsCalculations(), 0);
    EXPECT_EQ(Results(*run), afterSecond);
}

TEST_F(BackgroundCalculationTest, ClosingTheRunDuringACalculationDropsItAndWritesNothing)
{
    EditWindow(Half(false));
    ASSERT_TRUE(doc->IsCalculatingResults(run));
    ASSERT_EQ(doc->CloseEntry(0, FALSE, FALSE), 1);
    EXPECT_EQ(questions, 1);   // the changed run: not saved
    EXPECT_EQ(doc->GetEntryCount(), 0);
    EXPECT_FALSE(doc->IsCalculatingResults());
    EXPECT_EQ(doc->FinishResultsCalculations(), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(BackgroundCalculationTest, ClosingTheDocumentDuringACalculationWaitsForIt)
{
    EditWindow(Half(false));
    EditWindow(Half(true));
    ASSERT_TRUE(doc->IsCalculatingResults(run));
    doc->RemoveView(&view);
    doc->SetFrame(nullptr);
    doc.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Vantrel.ini")));
}

// The copy calculated off the window's thread takes no second array of the
// readings: its probes share the run's until either side changes them, and a
// change on one side leaves the other's as they were.
TEST_F(BackgroundCalculationTest, TheCopySharesTheReadingsUntilOneSideChangesThem)
{
    std::unique_ptr<CVekfile> copy(CVekfile::CreateIndependentCopy(*run));
    ASSERT_EQ(copy->GetProbeCount(), run->GetProbeCount());
    for (int k = 0; k < run->GetProbeCount(); ++k) {
        const CMeasurements* mine = run->GetProbeResult(k)->GetMeasurements();
        const CMeasurements* theirs = copy->GetProbeResult(k)->GetMeasurements();
        EXPECT_TRUE(mine->IsShared());
        EXPECT_EQ(static_cast<const CMeasurements*>(theirs)->GetValuePointer(0),
                  static_cast<const CMeasurements*>(mine)->GetValuePointer(0));
    }
    const double before = run->GetProbeResult(0)->GetValue(10);
    copy->ResetResultsSets(false, false, 99);
    copy->CalculateRun(true, false, 99);
    EXPECT_EQ(Results(*copy), Results(*run));
    // An edit of the run's readings while the copy is held.
    run->GetProbeResult(0)->SetSampleValue(10, before + 50.0, 1);
    EXPECT_EQ(run->GetProbeResult(0)->GetValue(10), before + 50.0);
    EXPECT_EQ(copy->GetProbeResult(0)->GetValue(10), before);
    EXPECT_FALSE(run->GetProbeResult(0)->GetMeasurements()->IsShared());
    const CMeasurements* other = run->GetProbeResult(1)->GetMeasurements();
    const double* held = static_cast<const CMeasurements*>(other)->GetValuePointer(0);
    EXPECT_EQ(static_cast<const CMeasurements*>(copy->GetProbeResult(1)->GetMeasurements())->GetValuePointer(0), held);
    // The copy going leaves the run's readings where they were.
    copy.reset();
    EXPECT_EQ(static_cast<const CMeasurements*>(other)->GetValuePointer(0), held);
}

}  // namespace background_calculation_test
