// The prediction test bench: the sheet's operations on the sample oven and
// board, its results and recipes pages, and a predictor lent by the
// document, which outlives the sheet.
#include "grid/grid.h"
#include "grid/marker_cell.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/oven/sample_oven.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/nodes/logical_node.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/tests/oven_fixture.h"
#include "kalvix/prediction/ui/pred_test_adjustment_page.h"
#include "kalvix/prediction/ui/pred_test_characterisation_page.h"
#include "kalvix/prediction/ui/pred_test_inputs_page.h"
#include "kalvix/prediction/ui/pred_test_masses_page.h"
#include "kalvix/prediction/ui/pred_test_nodes_page.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/ui/pred_test_recipes_page.h"
#include "kalvix/prediction/ui/pred_test_results_page.h"
#include "kalvix/prediction/ui/pred_test_sheet.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/wait_for_events.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace pred_test_sheet_test {

// Collects the text of the message boxes the sheet and its pages raise, and hands out the sample
// oven, board and recipes the tests work on. A test creates it before any sheet or page, so the
// application exists before the first widget and the message handler outlives them all. The sheet
// loads the oven and predicts first; the pages then read the results from the sheet. Texts pile up
// in one list, so a test that checks several messages empties the list between steps.
struct BenchFixture
{
    BenchFixture() { kalvix::ui::test::App(); }
    std::vector<std::string> said;
    // The handler writes into the list declared just above it. Members are destroyed in reverse
    // order, so the handler goes before the list does. The lambda holds this fixture's address, so
    // a fixture must stay where it was created. Answering IDOK at once keeps a box from waiting
    // for a user.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        said.emplace_back(request.text);
        return IDOK;
    }};

    // The sample board with its node model and three probes placed.
    static CNodedPcb* SampleBoard()
    {
        return oven_fixture::ImportSampleBoard(KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn", 3);
    }
    // The program's sample oven (and the curve beside it), copied for this
    // test: an open compound file is held exclusively, and test programs
    // running at the same time open the program's samples too.
    static std::string SampleOven()
    {
        // One folder serves the whole test program: the first call creates and fills it, later
        // calls return the same path, and the folder is removed when the program ends.
        static QTemporaryDir copies;
        const QString oven = copies.filePath("Sample Reflow Oven.ovn");
        // QFile::copy does not overwrite an existing file, so the copying is done on the first
        // call alone.
        if (!QFile::exists(oven)) {
            const QString samples = QFileInfo(KALVIX_SAMPLE_OVEN_FILE).absolutePath();
            QFile::copy(KALVIX_SAMPLE_OVEN_FILE, oven);
            // The curve must lie in the same folder as the oven under this very name: the
            // adjustment test builds its path from the oven's folder.
            QFile::copy(samples + "/Sample Reflow Curve.tol", copies.filePath("Sample Reflow Curve.tol"));
        }
        return oven.toStdString();
    }
    // An ideal profile and the sample recipe found once per score.
    static void SetFoundRecipes(CReflowPredictor& predictor, const std::vector<double>& scores)
    {
        // The curve has three points 10 seconds apart (10000 ms) and one band. Its three traces
        // carry the same temperatures, so the third point is 240 whichever trace is read; the
        // recipes test looks for that value in the third row of its trace grid.
        auto* curve = new CToleranceCurve;
        curve->SetInterval(CMilliseconds(10000));
        curve->SetPointCount(3);
        curve->SetBandCount(1);
        for (int level : {1, 0, 1})
            curve->AddBandTrace(level, level == 0 ? 0 : 1, {25.0, 150.0, 240.0});
        predictor.SetIdealProfile(curve);
        // This is the predictor's own list, edited in place, so the recipes appear as found
        // without a search having been run.
        std::vector<CRecipe*>* list = predictor.GetRecipeList();
        // The list holds plain pointers, and clearing it would free none of the recipes. They are
        // deleted first, and the list is emptied at once so that no dangling pointer stays in it.
        for (CRecipe* old : *list)
            delete old;
        list->clear();
        for (double score : scores) {
            CRecipe* recipe = sample_oven::CreateSampleRecipe();
            // The recipes differ by their score alone and go in unsorted, so the order of the
            // scores passed in is the order of the list: {0, 20, 80} gives three entries in that
            // order.
            recipe->SetPredictionRating(score);
            list->push_back(recipe);
        }
    }
    // The sample oven loaded and the sample recipe predicted for the board.
    static void Predict(CPSheetPredTest& sheet)
    {
        // The oven comes first, because the prediction is made for the oven the sheet holds. Board
        // and recipe are new objects passed on as plain pointers and not deleted here.
        sheet.LoadCharacterizedOven(SampleOven().c_str());
        sheet.PredictRecipe(SampleBoard(), sample_oven::CreateSampleRecipe());
    }
};

TEST(PredictionTestSheet, CharacterisingWithoutRunsKeepsTheOvenLoadedBefore)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    sheet.LoadCharacterizedOven(BenchFixture::SampleOven().c_str());
    // Kept to compare addresses later: an oven replaced by an equal one would still be noticed.
    CCharacterizedOven* loaded = sheet.GetCharacterizedOven();
    ASSERT_NE(loaded, nullptr);
    // The oven's own artefact runs come with it, as copies.
    ASSERT_GT(sheet.GetRunCount(), 0);
    EXPECT_EQ(sheet.GetRunCount(), loaded->GetArtefactRunCount());
    // Different addresses show that the sheet has its own copies, so deleting the sheet's runs
    // below leaves the oven's artefact runs alone.
    EXPECT_NE(sheet.GetRun(0), loaded->GetArtefactRun(0));
    // The index one past the last run gives null; callers can rely on that instead of checking the
    // count first.
    EXPECT_EQ(sheet.GetRun(sheet.GetRunCount()), nullptr);

    // With its runs gone the sheet has nothing to characterise from. The call returns 0 after a
    // single message, and the oven loaded before stays in place.
    sheet.DeleteRuns();
    EXPECT_EQ(sheet.Characterise(), 0);
    EXPECT_EQ(f.said, std::vector<std::string>{"No Vekfiles Setup"});
    EXPECT_EQ(sheet.GetCharacterizedOven(), loaded);

    f.said.clear();
    // A file that cannot be opened is reported with one message. The list was emptied just before,
    // because the comparison is with the whole list and not with its last entry.
    sheet.LoadCharacterizedOven("/no/such/oven.ovn");
    EXPECT_EQ(f.said, std::vector<std::string>{"Could not load characterised oven."});
}

TEST(PredictionTestSheet, ALineSpeedOverrideOfZeroTakesTheFirstArtefactRunsSpeed)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    double speed = -1.0;
    // Without an oven there is no artefact run to take a speed from, so the call reports failure
    // by its return value and shows no message.
    EXPECT_FALSE(sheet.GetLineSpeed(&speed)) << "no oven yet";
    BenchFixture::Predict(sheet);
    ASSERT_NE(sheet.GetPredictedRun(), nullptr);
    ASSERT_NE(sheet.GetEffectiveAirTrace(), nullptr);
    double artefactSpeed = 0.0;
    // The expected speed is read from the oven's own first artefact run and not from the sheet's
    // copy, so the sheet's answer is checked against its source.
    ASSERT_TRUE(sheet.GetCharacterizedOven()->GetArtefactRun(0)->GetLineSpeed(artefactSpeed, 0));
    ASSERT_TRUE(sheet.GetLineSpeed(&speed));
    EXPECT_DOUBLE_EQ(speed, artefactSpeed);
    // Nothing has set the override up to here, so the speed above came from the artefact run. A
    // value other than zero wins over the run: 0.02 is returned as it stands.
    sheet.m_lineSpeedOverride = 0.02;
    ASSERT_TRUE(sheet.GetLineSpeed(&speed));
    EXPECT_DOUBLE_EQ(speed, 0.02);
    EXPECT_TRUE(f.said.empty());
}

TEST(PredictionTestSheet, MassesNeedARunOfANodedBoardAndAProfilePredictedBefore)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    sheet.PredictMasses();   // no run: nothing
    EXPECT_TRUE(f.said.empty());
    auto* run = new CVekfile;
    run->AddProbeResult(new CProbeResult(1));
    // The process file has to be in place before a product can be set, as the product is reached
    // through it. A plain CProduct is not a CNodedPcb, and that is what the first refusal is
    // about.
    run->SetProcessFile(new CProcessFile);
    run->GetProcessFile()->SetProduct(new CProduct);
    sheet.SetMassTestRun(run);
    sheet.PredictMasses();
    EXPECT_EQ(f.said, std::vector<std::string>{"This Vekfile does not contain a noded PCB"});

    f.said.clear();
    // The same run now carries a noded board, so the first check passes and the next one is
    // reached: no profile has been predicted yet, and the predictor has no product to fit. The two
    // messages show the order of the checks, run before predictor.
    run->GetProcessFile()->SetProduct(BenchFixture::SampleBoard());
    sheet.PredictMasses();
    EXPECT_EQ(f.said, std::vector<std::string>{"Perform a profile prediction to load the product."});
}

// After a profile prediction the board's node masses are fitted to the mass
// test run, which the sheet keeps (the predictor fits a copy of it).
TEST(PredictionTestSheet, MassesFitTheBoardOfTheLastPredictionToTheRun)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    BenchFixture::Predict(sheet);
    ASSERT_NE(sheet.GetPredictedRun(), nullptr);
    // The board whose masses change is the one the predictor holds, so the test takes it from
    // there. The predictor returns it as a general product, hence the cast.
    auto* board = dynamic_cast<CNodedPcb*>(sheet.GetPredictor()->GetProduct());
    ASSERT_NE(board, nullptr);
    // The "measured" run: the prediction itself, in degrees C, on the board.
    CVekfile* measured = CVekfile::CreateIndependentCopy(*sheet.GetPredictedRun());
    // The predicted run is in kelvin while a measured one is in degrees C. The conversion works on
    // the copy, so the sheet's predicted run keeps its kelvin values.
    measured->ConvertProbeDataKelvinToCelsius();
    // A second import of the sample board, separate from the predictor's. The node examined below
    // belongs to the predictor's board, so a change there cannot come from writing to the run's
    // board.
    measured->GetProcessFile()->SetProduct(BenchFixture::SampleBoard());
    sheet.SetMassTestRun(measured);
    int row = 0;
    int column = 0;
    // The node under the first probe is chosen because the run has readings for it.
    ASSERT_TRUE(board->GetProbeNode(0, row, column));
    CLogicalNode* node = board->GetNode(row, column);
    ASSERT_NE(node, nullptr);
    // A known starting mass. If the fit left this node alone, 0.5 would be read back below; any
    // other value shows that the fit wrote to it.
    node->SetArealMass(0.5);
    sheet.PredictMasses();
    EXPECT_TRUE(f.said.empty());
    double fitted = 0.0;
    ASSERT_TRUE(node->GetArealMass(fitted));
    EXPECT_NE(fitted, 0.5) << "the node's mass was fitted";
    EXPECT_NE(sheet.GetPredictor()->GetMeasuredRun(), measured) << "the predictor fits its own copy";
    EXPECT_EQ(sheet.GetMassTestRun(), measured);
}

TEST(PredictionTestSheet, ResultsShowSixProbesAtMostWithTheirMaximaFromZero)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    CPPagePredTestResults page(&sheet);
    page.Fill();   // nothing predicted: the grid keeps its first rows
    // A page that has not been filled has 100 rows, and filling it without a predicted run must
    // leave that number as it is.
    EXPECT_EQ(page.GetGrid()->GetRowCount(), 100);
    BenchFixture::Predict(sheet);
    CVekfile* run = sheet.GetPredictedRun();
    ASSERT_NE(run, nullptr);
    // Probes far below zero fill the run beyond six.
    while (run->GetProbeCount() < 8)
        run->AddProbeResult(new CProbeResult(*run->GetProbeResult(0), -1000.0));
    // A copy of the first probe with -1000 as its offset, so that its readings all lie below zero.
    auto* cold = new CProbeResult(*run->GetProbeResult(0), -1000.0);
    // Index 5 is the sixth probe, the last one shown. Removing and inserting at the same index
    // keeps the count, and makes the sixth probe a cold one even if the prediction already had
    // more than five probes of its own.
    run->RemoveProbeResult(5);
    run->InsertProbeResult(5, cold);
    page.Fill();
    CGXGrid* grid = page.GetGrid();
    EXPECT_EQ(grid->GetRowCount(), run->GetProbeResult(0)->GetSampleCount());
    // The run now has at least eight probes, yet the grid stops at ten columns: columns 5 to 10
    // hold probes 1 to 6, and further probes get none.
    EXPECT_EQ(grid->GetColCount(), 10);
    // The search for the maximum starts from zero, so a probe that never rises above it is headed
    // 0.0 and not with its highest negative reading.
    EXPECT_EQ(std::string(grid->GetCellCStringValue(0, 10)), "Probe 6\r\n(0.0)");
    const std::string first(grid->GetCellCStringValue(0, 5));
    // A search from the end limited to position 0 is a test for a prefix. The maximum itself
    // depends on the prediction, so only the start of the heading is fixed, and the next check
    // rules out a maximum of zero.
    EXPECT_EQ(first.rfind("Probe 1\r\n(", 0), 0u) << first;
    EXPECT_NE(first, "Probe 1\r\n(0.0)");
    // The zones: the first row found in a zone is marked, the next shows it.
    bool marked = false;
    bool indexed = false;
    for (int row = 1; row <= grid->GetRowCount(); ++row) {
        const std::string zone(grid->GetCellCStringValue(row, 2));
        // Column 2 holds one of three things: the mark 250, the word Out, or the zone itself. Both
        // the mark and a real zone have to turn up somewhere in the run; their exact rows are left
        // open.
        marked = marked || zone == "250";
        indexed = indexed || (zone != "250" && zone != "Out" && !zone.empty());
    }
    EXPECT_TRUE(marked);
    EXPECT_TRUE(indexed);
}

TEST(PredictionTestSheet, RecipesShowTheirStarsByScore)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    CPPagePredTestRecipes page(&sheet);
    page.Fill();   // no predictor: nothing
    // With no predictor there is no found recipe to select, and the handler returns without a
    // message.
    page.OnPredictSelected();
    EXPECT_TRUE(f.said.empty());
    BenchFixture::Predict(sheet);
    CReflowPredictor* predictor = sheet.GetPredictor();
    ASSERT_NE(predictor, nullptr);
    // Three found recipes scored 0, 20 and 80.
    const struct
    {
        // The number of stars does not grow in step with the score: 20 gives two stars, while 80,
        // four times as much, gives five.
        double score;
        const char* stars;
    } cases[] = {{0.0, "0"}, {20.0, "2"}, {80.0, "5"}};
    std::vector<double> scores;
    for (const auto& c : cases)
        scores.push_back(c.score);
    BenchFixture::SetFoundRecipes(*predictor, scores);
    page.Fill();
    CGXGrid* grid = page.GetRecipeGrid();
    ASSERT_EQ(grid->GetRowCount(), 3);
    // Grid rows count from 1 because row 0 is the heading, while the cases count from 0, hence the
    // row - 1. The number of stars is not the cell's text but an attribute of its style, so it is
    // read through the style.
    for (DWORD row = 1; row <= 3; ++row)
        EXPECT_EQ(std::string(grid->LookupStyleRowCol(row, 2).GetUserAttribute(GX_UA_MARKER_COUNT)),
                  cases[row - 1].stars)
            << row;
    EXPECT_EQ(page.GetTraceGrid()->GetRowCount(), 3);
    // Row 3 is the third point of the curve made in SetFoundRecipes, 240.0, shown with three
    // decimals.
    EXPECT_EQ(std::string(page.GetTraceGrid()->GetCellCStringValue(3, 2)), "240.000");
}

// Predicting a found recipe takes the first run's recipe as its base: one
// without line speeds gets a single speed, the predictor's.
TEST(PredictionTestSheet, PredictingARecipeWithoutLineSpeedsGivesItTheSingleSpeedOfThePredictor)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    CPPagePredTestRecipes page(&sheet);
    BenchFixture::Predict(sheet);
    CReflowPredictor* predictor = sheet.GetPredictor();
    ASSERT_NE(predictor, nullptr);
    BenchFixture::SetFoundRecipes(*predictor, {50.0});
    page.Fill();
    // The handler predicts the recipe of the grid's current row, so a cell of row 1 has to be
    // current before it is called.
    ASSERT_TRUE(page.GetRecipeGrid()->SetCurrentCell(1, 1));

    // The first artefact run's recipe, its line speeds taken away.
    ASSERT_GT(sheet.GetRunCount(), 0);
    CRecipe* base = sheet.GetRun(0)->GetRecipe();
    ASSERT_NE(base, nullptr);
    // Multi-speed mode with no speeds at all is the case in question: there is no first speed to
    // copy from the base recipe.
    base->GetLineSpeed().Initialise(CLineSpeed::modeMulti, 0);
    // Read before the prediction, so the expected value cannot be affected by what the prediction
    // does to the predictor.
    const double speed = predictor->GetLineSpeed();
    ASSERT_GT(speed, 0.0);

    page.OnPredictSelected();
    // The text after the check is evaluated only when the check fails, that is, when the list has
    // at least one entry, so front() is never called on an empty list.
    EXPECT_TRUE(f.said.empty()) << f.said.front();
    ASSERT_EQ(predictor->GetRecipeCount(), 1);
    const CLineSpeed& predicted = predictor->GetRecipe(0)->GetLineSpeed();
    EXPECT_EQ(predicted.GetSpeedCount(), 1);
    EXPECT_FALSE(predicted.IsMultiSpeed());
    EXPECT_DOUBLE_EQ(predicted.GetSpeed(0), speed);
    // The base recipe still has no speeds, so the single speed was given to a copy. Writing it
    // into the run's recipe would change what later predictions start from.
    EXPECT_EQ(base->GetLineSpeed().GetSpeedCount(), 0) << "the run's own recipe stays as it was";
}

TEST(PredictionTestSheet, AProbeNamedTwiceLeavesTheProbesAsTheyAre)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    auto* run = new CVekfile;
    for (int i = 0; i < 4; ++i) {
        auto* probe = new CProbeResult(i + 1);
        // Numbers follow position here: index 0 has number 1, index 3 has number 4.
        probe->SetProbeNumber(i + 1);
        run->AddProbeResult(probe);
    }
    sheet.AddRun(run);
    auto numbers = [run] {
        std::vector<int> out;
        for (int i = 0; i < run->GetProbeCount(); ++i)
            out.push_back(run->GetProbeResult(i)->GetProbeNumber());
        return out;
    };
    // The numbers alone cannot tell an untouched run from a reordered one, because a reorder
    // numbers the probes afresh from 1. The address of the second probe can.
    const CProbeResult* second = run->GetProbeResult(1);
    // The arguments are positions counted from 0. Position 1 is named twice, which would put one
    // probe in two places and lose another, so the whole request is dropped.
    sheet.ReorderProbes(1, 1, 2);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(run->GetProbeResult(1), second);
    // Probes 2, 1 and 3 become probes 1, 2 and 3; probe 4 stays.
    sheet.ReorderProbes(1, 0, 2);
    // Positions 1, 0 and 2 were asked for, so the first two probes changed places, and the
    // renumbering makes the list read 1, 2, 3, 4 again.
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(run->GetProbeCount(), 4);
}

TEST(PredictionTestSheet, TheDocumentsPredictorOutlivesTheSheet)
{
    BenchFixture f;
    // Created outside the block that holds the sheet, so it is still there to be examined once the
    // sheet has been destroyed.
    auto predictor = std::make_unique<CReflowPredictor>();
    {
        // A predictor passed in is used as it is; the other tests pass null and find one in the
        // sheet after predicting.
        CPSheetPredTest sheet("Prediction Test", predictor.get(), nullptr, 0);
        BenchFixture::Predict(sheet);
        EXPECT_EQ(sheet.GetPredictor(), predictor.get());
        EXPECT_NE(sheet.GetPredictedRun(), nullptr);
        // The predictor borrows the sheet's oven.
        EXPECT_EQ(predictor->OwnsOven(), 0);
    }
    // Still the caller's, with what it predicted.
    EXPECT_EQ(predictor->GetRecipeCount(), 1);
    // Only the recipes and the product are examined here. The oven was borrowed from the sheet, so
    // it must not be used through the predictor any more.
    EXPECT_NE(predictor->GetProduct(), nullptr);
}

TEST(PredictionTestInputs, RefreshFillsTheZonesAndTakesTheProbeOrderOnlyWhenChanged)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    CPPagePredTestInputs page(&sheet);
    page.EnsureBuilt();
    sheet.LoadCharacterizedOven(BenchFixture::SampleOven().c_str());
    ASSERT_GT(sheet.GetRunCount(), 0);
    CVekfile* first = sheet.GetRun(0);
    ASSERT_GE(first->GetProbeCount(), 3);
    // One reading serves to recognise a probe after a reorder. The two must differ, or a swap
    // could not be seen; the check below makes sure of it.
    const double probe1 = first->GetProbeResult(0)->GetValue(10);
    const double probe2 = first->GetProbeResult(1)->GetValue(10);
    ASSERT_NE(probe1, probe2);
    page.Refresh();
    EXPECT_TRUE(f.said.empty());
    const int zones = first->GetOven()->GetZoneCount(1, 1);
    EXPECT_EQ(page.GetZoneGrid()->GetRowCount(), zones);
    EXPECT_FALSE(page.GetZoneGrid()->GetCellCStringValue(1, CPPagePredTestInputs::kColRecipe1).IsEmpty());
    EXPECT_EQ(std::string(page.GetInputsGrid()->GetCellCStringValue(2, 2)), "23");
    EXPECT_DOUBLE_EQ(first->GetProbeResult(0)->GetValue(10), probe1) << "order 123 changes nothing";

    // The digits name probes counted from 1, in their new order: 213 puts probe 2 first and probe
    // 1 second, and leaves probe 3 where it is.
    page.Edit(CPPagePredTestInputs::IDC_PROBE_ORDER)->setText("213");
    page.Refresh();
    EXPECT_DOUBLE_EQ(first->GetProbeResult(0)->GetValue(10), probe2);
    EXPECT_DOUBLE_EQ(first->GetProbeResult(1)->GetValue(10), probe1);
    // Numbers are given by the new position, so the probe now in front has number 1 although it
    // was number 2 before.
    EXPECT_EQ(first->GetProbeResult(0)->GetProbeNumber(), 1);

    // A run whose recipe lacks the oven's zones ends the refresh before the
    // inputs are filled.
    page.Edit(CPPagePredTestInputs::IDC_PROBE_ORDER)->setText("123");
    // This cell read 23 after the first refresh. Emptied, it shows whether the next refresh got as
    // far as filling the inputs.
    page.GetInputsGrid()->SetCellValue(2, 2, "");
    // One zone in the recipe no longer matches the oven's zones. The order was set back to 123
    // beforehand, so nothing but this mismatch is new to the refresh.
    first->GetRecipe()->GetOvenSettings().SetZoneCount(1);
    page.Refresh();
    EXPECT_EQ(f.said, std::vector<std::string>{"Error in Recipes"});
    EXPECT_TRUE(page.GetInputsGrid()->GetCellCStringValue(2, 2).IsEmpty());
}

// Characterising from the inputs page gives every zone the type and the
// set-point range typed on its row; the ranges stay with the oven's file.
TEST(PredictionTestInputs, CharacterisingGivesEachZoneItsOwnSetPointRange)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    CPPagePredTestInputs page(&sheet);
    page.EnsureBuilt();
    sheet.LoadCharacterizedOven(BenchFixture::SampleOven().c_str());
    ASSERT_GT(sheet.GetRunCount(), 0);
    page.Refresh();
    CGXGrid* zones = page.GetZoneGrid();
    const int count = static_cast<int>(zones->GetRowCount());
    ASSERT_GE(count, 4);

    struct Row {
        int zone;
        bool heated;
        const char* minimum;
        const char* maximum;
        double lowest;
        double highest;
    };
    // Zones count from 0, so count - 2 is the last but one. The rows cover a plain range, an
    // unheated zone, a limit with a fraction and the widest range; texts are what is typed,
    // numbers what the oven should then hold.
    const Row rows[] = {
        {1, true, "150", "250", 150, 250},
        {2, false, "0", "0", 0, 0},
        {3, true, "175.5", "320", 175.5, 320},
        {count - 2, true, "20", "400", 20, 400},
    };
    for (const Row& row : rows) {
        // Grid row 1 belongs to zone 0, so zone 3 is typed on row 4.
        const DWORD r = static_cast<DWORD>(row.zone + 1);
        // The first entry of the type list is a heated zone, the second an unheated one.
        zones->SetDropDownCurSel(r, CPPagePredTestInputs::kColType, row.heated ? 0 : 1);
        zones->SetCellValue(r, CPPagePredTestInputs::kColMin, row.minimum);
        zones->SetCellValue(r, CPPagePredTestInputs::kColMax, row.maximum);
    }
    page.GetDlgItemAs<QPushButton>(2728)->click();
    EXPECT_TRUE(f.said.empty()) << (f.said.empty() ? "" : f.said.front());
    CCharacterizedOven* oven = sheet.GetCharacterizedOven();
    ASSERT_NE(oven, nullptr);
    // The oven's own range, which its recipe check uses, spans the heated
    // zones' ranges.
    EXPECT_DOUBLE_EQ(oven->GetMinimumSetTemperature().GetCelsius(), 20);
    // The range runs from 20 to 400, the limits of the last row typed. Zone 2 has 0 to 0 but is
    // unheated; had it counted, the minimum would be 0.
    EXPECT_DOUBLE_EQ(oven->GetMaximumSetTemperature().GetCelsius(), 400);

    QTemporaryDir dir;
    const CString path = kalvix::ui::ToCString(dir.filePath("ranges.ovn"));
    ASSERT_TRUE(SaveOven(oven, path));
    CCharacterizedOven reread;
    ASSERT_TRUE(LoadOven(&reread, path, 0, 0));

    // The oven in memory and the one read back go through the same checks, so a range lost in
    // saving or loading shows up under its own trace label.
    for (const COven* o : {static_cast<const COven*>(oven), static_cast<const COven*>(&reread)}) {
        SCOPED_TRACE(o == oven ? "characterised" : "read back");
        for (const Row& row : rows) {
            SCOPED_TRACE(row.zone);
            const CZone* zone = o->GetZone(row.zone);
            ASSERT_NE(zone, nullptr);
            EXPECT_EQ(zone->IsHeated(), row.heated ? 1 : 0);
            EXPECT_DOUBLE_EQ(zone->GetMinimumTemperature().GetCelsius(), row.lowest);
            EXPECT_DOUBLE_EQ(zone->GetMaximumTemperature().GetCelsius(), row.highest);
        }
    }
}

// The zone grid grows with each zone added up to nine zones, then scrolls;
// every column stays in view.
TEST(PredictionTestInputs, TheZoneGridShowsNineZonesAtMostAndEveryColumn)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    CPPagePredTestInputs page(&sheet);
    page.EnsureBuilt();
    page.resize(900, 700);
    // Which rows are visible depends on the laid-out size, so the page has to be shown at a fixed
    // size before visible rows can be asked for.
    page.show();
    CGXGrid* zones = page.GetZoneGrid();
    auto* add = page.GetDlgItemAs<QPushButton>(2734);
    ASSERT_NE(add, nullptr);
    struct Step {
        int zones;
        DWORD lastShown;
    };
    // Up to nine zones the last row shown is the last zone; with 10 or 14 zones it stays at 9 and
    // the rest is reached by scrolling.
    const Step steps[] = {{1, 1}, {5, 5}, {9, 9}, {10, 9}, {14, 9}};
    int before = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.zones);
        while (zones->GetRowCount() < step.zones)
            add->click();
        // Catches a click that adds more than one zone, which would end the loop beyond the number
        // wanted.
        ASSERT_EQ(zones->GetRowCount(), step.zones);
        const auto shown = [zones, &step] {
            DWORD first = 0;
            DWORD last = 0;
            zones->GetVisibleRows(first, last);
            return first == 1 && last == step.lastShown;
        };
        // The layout settles while events are processed, so the condition is polled. Columns and
        // height are read only after this.
        EXPECT_TRUE(kalvix::ui::test::ProcessEventsUntil(shown));
        DWORD first = 0;
        DWORD last = 0;
        zones->GetVisibleCols(first, last);
        EXPECT_EQ(first, 1u);
        EXPECT_EQ(last, 9u);
        // No room below the last zone shown.
        if (step.zones <= 9)
            EXPECT_GT(zones->height(), before);
        else
            EXPECT_EQ(zones->height(), before);
        // The next step compares with this height: nine zones must be taller than five, while ten
        // must be exactly as tall as nine.
        before = zones->height();
    }
}

// An artefact run counts by its readings alone: what was made of them and
// its own set-up go, and it takes the set-up of its artefact recipe.
TEST(PredictionTestInputs, LoadedArtefactRunsKeepOnlyTheirReadings)
{
    BenchFixture f;
    QTemporaryDir folder;
    CGlobalOptions options;
    CFakeAppServices services;
    services.options = &options;
    CPSheetPredTest source("Prediction Test", nullptr, nullptr, 0);
    source.LoadCharacterizedOven(BenchFixture::SampleOven().c_str());
    ASSERT_GT(source.GetRunCount(), 0);
    // Works on a copy, so the notes, memo and alarm added below do not reach the source sheet's
    // run. They are there to be missing after loading.
    CVekfile recorded(*source.GetRun(0));
    const int probes = recorded.GetProbeCount();
    recorded.SetNotes(CString("first shift"));
    recorded.AddMemo(CMemo());
    CAlarm alarm;
    alarm.SetWarning(1);
    recorded.AddAlarm(alarm);
    const CString runPath = kalvix::ui::ToCString(folder.filePath("artefact.vek"));
    recorded.SetFilename(runPath);
    SetVekfileSaveOptions(&options);
    const int saved = SaveVekfile(&recorded, 0, 0, 0, nullptr);
    // The save options are kept as a pointer to this test's local object. The pointer is taken
    // back before the result is checked, because a failed ASSERT leaves the function at once and
    // would otherwise leave it dangling.
    SetVekfileSaveOptions(nullptr);
    ASSERT_EQ(saved, 1);
    // Saving does not take the recipe over, so the test has to free it.
    std::unique_ptr<CRecipe> recipe(sample_oven::CreateSampleRecipe());
    const CString recipePath = kalvix::ui::ToCString(folder.filePath("line.rcx"));
    ASSERT_TRUE(SaveRecipe(recipe.get(), recipePath));

    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    CPPagePredTestInputs page(&sheet);
    page.EnsureBuilt();
    page.Edit(CPPagePredTestInputs::IDC_OVEN_PATH)->setText(QString::fromStdString(BenchFixture::SampleOven()));
    page.Edit(CPPagePredTestInputs::IDC_RECIPE_PATH)->setText(kalvix::ui::ToQString(recipePath));
    page.Edit(CPPagePredTestInputs::IDC_RUN1_PATH)->setText(kalvix::ui::ToQString(runPath));
    // The runs count from 0 here: 1 and 2 are switched off, and the run whose path was just set is
    // the one left to load.
    page.RunUsed(1)->setChecked(false);
    page.RunUsed(2)->setChecked(false);
    page.OnLoadRuns();
    // The count can be wrong without a message having been shown, so the list is checked before
    // its first entry is used.
    ASSERT_EQ(sheet.GetRunCount(), 1) << (f.said.empty() ? "" : f.said.front());
    const CVekfile* run = sheet.GetRun(0);
    EXPECT_EQ(run->GetProbeCount(), probes);
    EXPECT_EQ(run->GetNotes(), CString());
    EXPECT_EQ(run->GetMemoCount(), 0);
    EXPECT_EQ(run->GetAlarmCount(), 0);
    ASSERT_NE(run->GetProcessFile(), nullptr) << "the artefact recipe's set-up";
    EXPECT_NE(run->GetOven(), nullptr);
}

TEST(PredictionTestInputs, AnIdealProfileEndingInVekIsReadAsARun)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    CPPagePredTestInputs page(&sheet);
    page.EnsureBuilt();
    QLineEdit* path = page.Edit(CPPagePredTestInputs::IDC_IDEAL_PATH);
    EXPECT_EQ(page.BuildIdealProfile(), nullptr);
    EXPECT_EQ(f.said, std::vector<std::string>{"Please specify an ideal profile to use for the prediction."});
    // A curve file that does not load is passed over without a word; a run
    // that does not load says why.
    f.said.clear();
    path->setText("/no/such/profile.tol");
    EXPECT_EQ(page.BuildIdealProfile(), nullptr);
    EXPECT_TRUE(f.said.empty());
    // The ending is compared without regard to case: both spellings lead to the run loader, which
    // reports the failure with one message, whereas the .tol path above gave none.
    for (const char* name : {"/no/such/profile.vek", "/no/such/profile.VeK"}) {
        f.said.clear();
        path->setText(name);
        EXPECT_EQ(page.BuildIdealProfile(), nullptr);
        EXPECT_EQ(f.said.size(), 1u) << name;
    }
}

// The oven and curve dialogs of the bench speak of the installation's kind
// of oven: kilns in a kiln installation.
TEST(PredictionTestInputs, TheOvenAndCurveDialogsUseTheInstallationsWording)
{
    BenchFixture f;
    CGlobalOptions options;
    CFakeAppServices services;
    services.options = &options;
    constexpr int kKilns = 7;
    // The customizer is shared by the whole program and must exist before resources and
    // substitutions are registered with it.
    CreateIndustryCustomizer(kKilns);
    for (int id : {361, 362})
        RegisterIndustryResource(id, kIndustryResourceText);
    // In a kiln installation a request for text 361 is answered with text 47361. The table below
    // defines only the substitutes, so a kiln pattern in a dialog proves that the substitution was
    // made.
    AddIndustrySubstitution(361, 47361, kKilns, kIndustryResourceText);
    AddIndustrySubstitution(362, 47362, kKilns, kIndustryResourceText);
    RegisterIndustryResource(935, kIndustryResourceText);
    AddIndustrySubstitution(935, 47935, kKilns, kIndustryResourceText);
    const CScopedStringTable texts(
        {{47361, "Kilns (*.kln)|*.kln||"}, {47362, ".kln"}, {47935, "Kiln curves (*.ktc)|*.ktc||"}});
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    CPPagePredTestInputs inputs(&sheet);
    CPPagePredTestRecipeAdjustment adjustment(&sheet);
    const struct {
        CPropertyPage* page;
        int button;
        const char* pattern;
    } prompts[] = {{&inputs, 2730, "*.kln"}, {&inputs, 2917, "*.kln"}, {&adjustment, 2972, "*.ktc"}};
    for (const auto& prompt : prompts) {
        SCOPED_TRACE(prompt.button);
        prompt.page->EnsureBuilt();
        std::vector<CString> patterns;
        // Takes the place of the file dialog and records the patterns it is offered; the second
        // part of a filter is its pattern.
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>&, int&) {
                for (const auto& filter : request.filters)
                    patterns.push_back(filter.second);
                // Reports the dialog as cancelled, so the button's handler stops without a path to
                // load or save.
                return false;
            });
        prompt.page->GetDlgItemAs<QPushButton>(prompt.button)->click();
        EXPECT_EQ(patterns, std::vector<CString>{CString(prompt.pattern)});
    }
    // Ends the kiln wording for the tests that follow. A failed ASSERT earlier in this test would
    // return before this call, so the checks above have to stay EXPECTs.
    DeleteIndustryCustomizer();
}

TEST(PredictionTestSheet, TheCharacterisationIsListedOncePerOven)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    CPPagePredTestCharacterization page(&sheet);
    page.Fill();   // no oven: the grid keeps its first rows
    EXPECT_EQ(page.GetGrid()->GetRowCount(), 100);
    BenchFixture::Predict(sheet);
    // The earlier call without an oven must not count as a filling, or this one would leave the
    // grid empty.
    page.Fill();
    const int steps = sheet.GetCharacterizedOven()->GetCoefficientSampleCount();
    ASSERT_GT(steps, 0);
    CGXGrid* grid = page.GetGrid();
    ASSERT_EQ(grid->GetRowCount(), steps);
    EXPECT_EQ(std::string(grid->GetCellCStringValue(1, 0)), "0.000");
    EXPECT_FALSE(grid->GetCellCStringValue(1, 4).IsEmpty()) << "the first run's air sensor";
    EXPECT_FALSE(grid->GetCellCStringValue(1, 20).IsEmpty()) << "the effective air of the recipe predicted";
    // Shown again for the same oven: left as it is.
    grid->SetCellValue(1, 0, "kept");
    // Filling again would write 0.000 over the mark, so the mark staying shows that the page
    // remembers the oven it has listed.
    page.Fill();
    EXPECT_EQ(std::string(grid->GetCellCStringValue(1, 0)), "kept");
}

TEST(PredictionTestSheet, ACurveThatDoesNotLoadLeavesTheAdjustmentGridsAsTheyWere)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    CPPagePredTestRecipeAdjustment page(&sheet);
    page.EnsureBuilt();
    std::string curve = BenchFixture::SampleOven();
    // Qt paths use forward slashes on every platform, so cutting at the last one gives the folder.
    curve = curve.substr(0, curve.rfind('/')) + "/Sample Reflow Curve.tol";
    page.GetPathEdit()->setText(QString::fromStdString(curve));
    page.OnLoadAndFit();
    EXPECT_EQ(f.said, std::vector<std::string>{"Characterize your oven!"});
    EXPECT_EQ(page.GetGrid(0)->GetRowCount(), 1);
    sheet.LoadCharacterizedOven(BenchFixture::SampleOven().c_str());
    page.OnLoadAndFit();
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(page.GetGrid(i)->GetRowCount(), 1) << i;
    // Copied as text from the second grid after a successful fit; the same cell must read the same
    // after the failed load.
    const CString fitted = page.GetGrid(1)->GetCellCStringValue(2, 1);
    page.GetPathEdit()->setText("/no/such/curve.tol");
    page.OnLoadAndFit();
    EXPECT_EQ(page.GetGrid(1)->GetCellCStringValue(2, 1), fitted);
}

TEST(PredictionTestSheet, ABoardWithoutComponentDataShowsArealMassWhateverIsAsked)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    CPPagePredTestNodes page(&sheet);
    page.Fill();   // no predictor: nothing
    EXPECT_EQ(page.GetGrid()->GetRowCount(), 1);
    BenchFixture::Predict(sheet);
    const auto* board = dynamic_cast<CNodedPcb*>(sheet.GetPredictor()->GetProduct());
    ASSERT_NE(board, nullptr);
    page.Fill();
    int rows = 0;
    int columns = 0;
    board->GetGridSize(rows, columns);
    EXPECT_EQ(page.GetGrid()->GetRowCount(), rows);
    EXPECT_EQ(page.GetGrid()->GetColCount(), columns);
    EXPECT_EQ(page.GetPropertyLabel(), QString("Total Mass"));
    // The probes' nodes are coloured in probe order.
    int row = 0;
    int column = 0;
    ASSERT_TRUE(board->GetProbeNode(0, row, column));
    COLORREF colour = 0;
    // Node positions count from 0 and grid cells from 1, with the headings in row and column 0.
    ASSERT_TRUE(page.GetGrid()->GetCellBackgroundColor(static_cast<DWORD>(row + 1), static_cast<DWORD>(column + 1), colour));
    // A COLORREF has red in its lowest byte, so 0x0000FF is red, the colour of the first probe.
    EXPECT_EQ(colour, COLORREF(0x0000FF));
    // "Special" marks nodes 0 or 1; every node has a class type code.
    page.ShowNodeProperty(CPPagePredTestNodes::kSpecial, "Special");
    EXPECT_EQ(page.GetPropertyLabel(), QString("Special"));
    page.ShowNodeProperty(CPPagePredTestNodes::kComponentType, "Comp Type");
    for (int y = 1; y <= rows; ++y)
        for (int x = 1; x <= columns; ++x) {
            const std::string text(page.GetGrid()->GetCellCStringValue(static_cast<DWORD>(y), static_cast<DWORD>(x)));
            // A board position can be without a node. Such cells are passed over, and the rule
            // holds only where there is a node.
            if (board->GetNode(y - 1, x - 1) != nullptr) {
                EXPECT_FALSE(text.empty()) << y << " " << x;
            }
        }
    page.ShowNodeProperty(CPPagePredTestNodes::kSpecial, "Special");
    for (int y = 1; y <= rows; ++y)
        for (int x = 1; x <= columns; ++x) {
            const std::string text(page.GetGrid()->GetCellCStringValue(static_cast<DWORD>(y), static_cast<DWORD>(x)));
            if (board->GetNode(y - 1, x - 1) != nullptr) {
                EXPECT_TRUE(text == "0.000" || text == "1.000") << text;
            }
        }
    // Without component data the page falls back to areal mass. The label must then name what is
    // shown and not the text passed in, which is why a label found nowhere else is passed.
    board->GetPcb()->SetHasComponentData(0);
    for (int property : {CPPagePredTestNodes::kTotalMass, CPPagePredTestNodes::kEmissivity}) {
        page.ShowNodeProperty(property, "asked");
        EXPECT_EQ(page.GetPropertyLabel(), QString("Areal Mass")) << property;
    }
}

TEST(PredictionTestSheet, TheMassesPageKeepsItsRunWhenTheNextDoesNotLoad)
{
    BenchFixture f;
    CPSheetPredTest sheet("Prediction Test", nullptr, nullptr, 0);
    CPPagePredTestMasses page(&sheet);
    page.EnsureBuilt();
    page.OnPredict();   // no predictor, no run: nothing
    page.OnLoadAndAlign();
    EXPECT_EQ(f.said, std::vector<std::string>{"Enter a filename."});
    // Handed to the sheet and not deleted here; its address is what the last check looks for.
    auto* earlier = new CVekfile;
    sheet.SetMassTestRun(earlier);
    f.said.clear();
    page.GetPathEdit()->setText("/no/such/run.vek");
    page.OnLoadAndAlign();
    EXPECT_EQ(f.said.size(), 1u);
    // The same address means that the sheet's run was neither replaced nor cleared: a new run must
    // load before it takes the old one's place.
    EXPECT_EQ(sheet.GetMassTestRun(), earlier);
}

} // namespace pred_test_sheet_test
