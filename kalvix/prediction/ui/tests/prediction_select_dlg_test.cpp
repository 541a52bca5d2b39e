/*
 * Drives the prediction pane through its public handlers, its grids and synthetic mouse events,
 * then checks what it shows, what it stores in the predictor and what it tells its parent view. A
 * test fills a CReflowPredictor with made-up recipes, sets the search mode and then calls Show,
 * which hands the predictor to the pane. The fixtures catch the pane's window messages and message
 * boxes in vectors, and the tests clear these between steps so that a check sees one step only.
 * Grid rows count from 1 below the heading row, while Show, GetRecipe and the selection message
 * count candidates from 0, so row 3 is recipe 2.
 */
#include "grid/grid.h"
#include "grid/marker_cell.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/options/global_options.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/ui/prediction_select_dlg.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <QApplication>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace prediction_select_dlg_test {

using Told = std::vector<std::pair<WPARAM, LPARAM>>;

// Six oven zones: entry, four inner zones (rows 1..4 of the settings grid)
// and exit; the set-points rise by 10 degrees a zone from the base.
CRecipe* MakeCandidate(double base, double score, int user, double speed = 0.02)
{
    // The tests hand the returned recipe to AddRecipe and never delete it themselves.
    auto* recipe = new CRecipe;
    COvenSettings& settings = recipe->GetOvenSettings();
    for (int zone = 0; zone < 6; ++zone) {
        // Both values of a zone start out equal. With base 150 the zones hold 150, 160, 170, 180,
        // 190 and 200, so settings row 1 shows 160 and the exit zone, which the grid leaves out,
        // holds 200.
        const CDegreesC t(base + 10.0 * zone, kUnitCelsius);
        settings.AddZone(t, t);
    }
    // When SetFirstSpeed returns false the speed is added instead, so that the tests can read it
    // back with GetSpeed(0) either way.
    if (!recipe->GetLineSpeed().SetFirstSpeed(speed))
        recipe->GetLineSpeed().AddSpeed(speed);
    // The rating is the score out of which the stars are worked out; the user flag decides whether
    // a candidate of a search can be edited and deleted.
    recipe->SetPredictionRating(score);
    recipe->SetUserRecipe(user);
    return recipe;
}

// A base class rather than a member: bases are constructed before members, so the application
// exists before PaneFixture creates its first QWidget, which Qt requires.
struct PaneApp
{
    PaneApp() { kalvix::ui::test::App(); }
};

// The member order matters. The view, the recording vectors, the strings and the predictor are
// constructed before the pane and destroyed after it, because the pane is built on the view and
// the tests point it at the predictor. The handlers capture this, so a fixture has to stay where
// it was constructed.
struct PaneFixture : PaneApp
{
    QWidget view;
    // One pair for each selection message: the candidate's index from 0, then 1 if the list or a
    // recipe changed and 0 for a mere choice.
    Told told;
    std::vector<std::string> messages;
    // Returned for every message box, questions and plain notices alike; a test changes it before
    // the step that asks.
    int answer = IDYES;
    // Short texts stand in for the pane's strings so that a test can tell by the text which box
    // came up. The %1, %2 and %3 of the range message take the lower limit, the upper limit and
    // the unit.
    CScopedStringTable texts{{{1057, "keep one"}, {1058, "copies only"}, {1056, "delete?"}, {149, "Untitled"},
                              {33130, "Please enter a line speed between %1 and %2 %3."}, {921, "Recipe"}}};
    CReflowPredictor predictor;
    CPredictionSelectDlg pane{&view};
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return answer;
    }};

    // The listener is in place before the pane is created, so a message sent during creation would
    // be recorded as well.
    PaneFixture()
    {
        kalvix::ui::OnWindowMessage(&view, RegisterWindowMessage(CPredictionSelectDlg::kMsgRecipeSelected),
                                    [this](CWindowMessageEvent& event) {
                                        told.emplace_back(event.m_wParam, event.m_lParam);
                                        return LRESULT(1);
                                    });
        pane.Create(&view);
    }
    // Passes no run; the index counts from 0, whereas GetSelectedRow and SelectRow count from 1.
    void Show(int index = 0) { pane.SetPrediction(&predictor, nullptr, TRUE, index); }
    // Row 0 holds the headings, and column 0 the candidate's number.
    CString Cell(int row, int col) const
    {
        return pane.GetCandidateGrid()->GetCellCStringValue(static_cast<DWORD>(row), static_cast<DWORD>(col));
    }
    CGXGrid* Settings() const { return pane.GetSettingsGrid(); }
    QLineEdit* SpeedEdit() { return pane.GetDlgItemAs<QLineEdit>(CPredictionSelectDlg::IDC_LINE_SPEED); }
};

// Walks from an empty list to one with scores on both sides of the star limits. The empty part
// comes first because the same fixture is filled afterwards.
TEST(PredictionSelectPane, CandidateRowsShowNumbersStarsAndUserCopies)
{
    PaneFixture f;
    // Without candidates only the header row, and the buttons do nothing.
    f.Show();
    EXPECT_EQ(f.pane.GetListCount(), 0);
    f.pane.OnKeepCopy();
    f.pane.OnDelete();
    EXPECT_EQ(f.predictor.GetRecipeCount(), 0);

    struct Case
    {
        double score;
        int user;
        const char* number;
        const char* stars;
    };
    // A positive score earns one star more than its whole twenties: 19.9 gives 0 + 1 = 1, 20 gives
    // 1 + 1 = 2, 79 gives 3 + 1 = 4 and 80 gives 4 + 1 = 5. Zero and negative scores give none.
    // The asterisk marks a user recipe, which still takes its number from its place in the list.
    const std::vector<Case> cases = {{0, 0, "1", "0"},  {19.9, 0, "2", "1"}, {20, 0, "3", "2"},
                                     {79, 1, "*4", "4"}, {80, 0, "5", "5"},   {-3, 0, "6", "0"}};
    for (const Case& c : cases)
        f.predictor.AddRecipe(MakeCandidate(150, c.score, c.user), FALSE);
    f.Show(9);   // past the end: the first is chosen
    ASSERT_EQ(f.pane.GetListCount(), static_cast<int>(cases.size()));
    EXPECT_EQ(f.pane.GetSelectedRow(), 1);
    EXPECT_TRUE(f.told.empty()) << "filling the pane tells nothing";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ(std::string(f.Cell(row, 0)), cases[i].number) << row;
        // The number of stars is not cell text but a style attribute of the score cell, so it is
        // read from the style of column 1.
        const CString stars = f.pane.GetCandidateGrid()->LookupStyleRowCol(static_cast<DWORD>(row), 1).GetUserAttribute(
            GX_UA_MARKER_COUNT);
        EXPECT_EQ(std::string(stars), cases[i].stars) << row;
    }
    // Recipe search: two columns under the recipe and score headings, and
    // a header click does not sort.
    EXPECT_EQ(f.pane.GetCandidateGrid()->GetColCount(), 1u);
    EXPECT_EQ(std::string(f.Cell(0, 0)), "Recipe");
    // The pointer is kept, not a value, so the check after the header click proves that the same
    // object is still in front.
    CRecipe* first = f.predictor.GetRecipe(0);
    f.pane.OnHeaderClicked(1);
    EXPECT_EQ(f.predictor.GetRecipe(0), first);
}

// The score column draws its stars from the grid's bitmap for marker
// cells: a pane without that bitmap shows the column empty.
TEST(PredictionSelectPane, TheScoreColumnDrawsAStarPerTwentyPoints)
{
    PaneFixture f;
    // The first row is chosen (drawn highlighted): the second and third
    // are compared.
    for (const double score : {50.0, 0.0, 80.0})
        f.predictor.AddRecipe(MakeCandidate(150, score, 0), FALSE);
    f.Show();
    CGXGrid* grid = f.pane.GetCandidateGrid();
    // Checked before drawing, so that a lost bitmap is reported as such and not as a pixel count
    // of zero.
    ASSERT_NE(grid->GetBitmapForBitmapCells(0), nullptr);
    ASSERT_FALSE(grid->GetBitmapForBitmapCells(0)->Image().isNull());
    // A fixed size gives the heading and the three rows a known area to be drawn in, whatever
    // layout the pane had chosen.
    grid->resize(220, 120);
    grid->show();
    // Lets pending resize and paint events run before the picture is taken.
    QApplication::processEvents();
    // The grid's cells as drawn.
    const QImage drawn = grid->grab().toImage();
    // Column 1 begins where column 0 ends, so its pixels lie between these two sums.
    const int left = grid->GetColWidth(0);
    const int right = left + grid->GetColWidth(1);
    // Counts the strongly coloured pixels in the score cell of a row. The cell's top is the sum of
    // the heights of the rows above it, and one pixel is left out on each side to keep the cell's
    // border out of the count. The bounds are also held to the picture, since pixelColor needs
    // coordinates inside it.
    auto coloured = [&](int row) {
        int top = 0;
        for (int r = 0; r < row; ++r)
            top += grid->GetRowHeight(r);
        const int bottom = std::min(drawn.height(), top + grid->GetRowHeight(row));
        int count = 0;
        for (int y = top + 1; y < bottom - 1; ++y)
            for (int x = left + 1; x < std::min(drawn.width(), right - 1); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                // Black, white and grey have a saturation of 0, so text, background and grid lines
                // in such shades do not count; the threshold of 80 also leaves out faint tints.
                count += c.saturation() > 80 ? 1 : 0;
            }
        return count;
    };
    EXPECT_EQ(coloured(2), 0) << "no score, no star";
    EXPECT_GT(coloured(3), 0) << "five stars for 80";
}

// Follows the two halves of the selection message: the index comes from the chosen row, and the
// change flag is set by the first choice after the list changed.
TEST(PredictionSelectPane, ChoosingKeepingAndDeletingTellTheViewIndexAndChange)
{
    PaneFixture f;
    for (int i = 0; i < 3; ++i)
        f.predictor.AddRecipe(MakeCandidate(150 + i, 50, 0), FALSE);
    f.Show();
    f.pane.SelectRow(3);
    EXPECT_EQ(f.told, (Told{{2, 0}}));

    // A copy of the last row is appended as "*4", chosen and editable; the
    // next choice reports the changed list once.
    f.pane.OnKeepCopy();
    ASSERT_EQ(f.predictor.GetRecipeCount(), 4);
    EXPECT_EQ(std::string(f.Cell(4, 0)), "*4");
    EXPECT_EQ(f.pane.GetSelectedRow(), 4);
    EXPECT_TRUE(f.predictor.GetRecipe(3)->IsUserRecipe());
    // The copy has to be an object of its own; were it the same pointer, editing the copy would
    // change the found recipe too.
    EXPECT_NE(f.predictor.GetRecipe(3), f.predictor.GetRecipe(2));
    EXPECT_FALSE(f.SpeedEdit()->isReadOnly());
    // Drops what was told so far, so that only the two choices below count. The first reports {0,
    // 1} because of the new copy and the second {3, 0}, as the change has been reported by then.
    f.told.clear();
    f.pane.SelectRow(1);
    f.pane.SelectRow(4);
    EXPECT_EQ(f.told, (Told{{0, 1}, {3, 0}}));

    // Only user copies are deleted, and the last candidate never.
    f.told.clear();
    f.pane.SelectRow(2);
    // Cleared after the choice and before the command, so the single message expected below comes
    // from OnDelete alone. That it is the refusal also shows that the question whether to delete
    // was not asked.
    f.messages.clear();
    f.pane.OnDelete();
    EXPECT_EQ(f.predictor.GetRecipeCount(), 4);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0], "copies only");
}

// Goes through the grid's own entry points rather than the pane's SelectRow and OnHeaderClicked,
// and so covers the connection between the two.
TEST(PredictionSelectPane, TheUsersClicksAndArrowKeysInTheGridChooseAndSort)
{
    PaneFixture f;
    // Mode 3 adds the speed column, number 2, whose heading is clicked at the end. It has to be
    // set before Show.
    f.predictor.SetSearchMode(3);
    f.predictor.AddRecipe(MakeCandidate(150, 10, 0, 0.03), FALSE);
    f.predictor.AddRecipe(MakeCandidate(175, 90, 0, 0.01), FALSE);
    f.predictor.AddRecipe(MakeCandidate(200, 50, 0, 0.02), FALSE);
    f.Show();
    CGXGrid* grid = f.pane.GetCandidateGrid();
    // The current cell moved by the user (an arrow key) chooses the row and
    // shows its set-points.
    grid->SetCurrentCell(3, 0);
    EXPECT_EQ(f.told, (Told{{2, 0}}));
    // Row 3 is the recipe with base 200, and settings row 1 is its zone 1: 200 + 10 = 210.
    EXPECT_EQ(std::string(f.Settings()->GetCellCStringValue(1, 1)), "210");
    // A click on a data row chooses it; a click on the speed header sorts.
    grid->OnLButtonClickedRowCol(2, 0, 0, CPoint(0, 0));
    EXPECT_EQ(f.told.back(), (std::pair<WPARAM, LPARAM>{1, 0}));
    f.told.clear();
    grid->OnLButtonClickedRowCol(0, 2, 0, CPoint(0, 0));
    // The first speed, 0.03, is above the last, 0.02, so the click sorts ascending and 0.01 comes
    // to the front.
    EXPECT_DOUBLE_EQ(f.predictor.GetRecipe(0)->GetLineSpeed().GetSpeed(0), 0.01);
    EXPECT_TRUE(f.told.empty()) << "sorting chooses nothing";
}

TEST(PredictionSelectPane, DeletingTheFirstOrSecondRowChoosesTheFirstCandidate)
{
    for (const int row : {1, 2}) {
        // A fresh fixture for each row, because the deletion changes the list and the messages
        // pile up.
        PaneFixture f;
        // All three are user recipes, as the pane refuses to delete others before it even asks.
        for (int i = 0; i < 3; ++i)
            f.predictor.AddRecipe(MakeCandidate(150 + i, 50, 1), FALSE);
        // The recipe expected in front afterwards: deleting row 1 moves recipe 1 up, deleting row
        // 2 leaves recipe 0 there.
        CRecipe* survivor = f.predictor.GetRecipe(row == 1 ? 1 : 0);
        f.Show(row - 1);
        f.answer = IDNO;
        f.pane.OnDelete();
        EXPECT_EQ(f.predictor.GetRecipeCount(), 3) << "No keeps the candidate";
        f.answer = IDYES;
        f.pane.OnDelete();
        ASSERT_EQ(f.predictor.GetRecipeCount(), 2) << row;
        EXPECT_EQ(f.pane.GetSelectedRow(), 1) << row;
        EXPECT_EQ(f.predictor.GetRecipe(0), survivor) << row;
        // One message in all: the declined deletion told nothing, and the carried out one reports
        // index 0 with the change flag set.
        EXPECT_EQ(f.told, (Told{{0, 1}})) << row;
    }
    // A lone user recipe may not be deleted although the answer would be yes; the notice takes the
    // place of the question.
    PaneFixture last;
    last.predictor.AddRecipe(MakeCandidate(150, 50, 1), FALSE);
    last.Show();
    last.pane.OnDelete();
    EXPECT_EQ(last.predictor.GetRecipeCount(), 1);
    ASSERT_EQ(last.messages.size(), 1u);
    EXPECT_EQ(last.messages[0], "keep one");
}

TEST(PredictionSelectPane, SettingsGridShowsEditsAndStoresSetPoints)
{
    PaneFixture f;
    f.predictor.AddRecipe(MakeCandidate(150, 50, 0), FALSE);
    f.predictor.AddRecipe(MakeCandidate(200, 50, 1, 0.02), FALSE);
    // Zone 2 (row 2) is not heated: its row stays, hidden, and the visible
    // numbering skips it.
    auto* oven = new CCharacterizedOven;
    // The zones match those of MakeCandidate in number and order. Leaving zone 2 unheated puts a
    // gap among the inner rows, so grid row and visible number differ from there on: row 3 reads
    // "2".
    for (int zone = 0; zone < 6; ++zone) {
        CZone z;
        z.SetName(CString("Zone ") + CString(std::to_string(zone).c_str()));
        z.SetHeated(zone == 2 ? 0 : 1);
        oven->AddZone(z);
    }
    // The oven has to be in the predictor before Show, since the hidden row and the numbering
    // follow from it.
    ASSERT_TRUE(f.predictor.SetOven(oven));
    f.Show();
    CGXGrid* grid = f.Settings();
    // Six zones less entry and exit; the unheated zone is counted too, as its row is hidden and
    // not removed.
    ASSERT_EQ(grid->GetRowCount(), 4u);
    EXPECT_TRUE(grid->IsRowHidden(2));
    EXPECT_EQ(std::string(grid->GetCellCStringValue(1, 0)), "1");
    EXPECT_EQ(std::string(grid->GetCellCStringValue(3, 0)), "2");
    EXPECT_EQ(std::string(grid->GetCellCStringValue(3, 1)), "180");   // zone 3 of the first candidate

    // A found recipe is read-only, set-points and line speed alike.
    EXPECT_FALSE(grid->IsCellEnabled(1, 1));
    EXPECT_TRUE(f.SpeedEdit()->isReadOnly());
    // Applying a read-only recipe stores nothing, so the view is not told.
    f.pane.OnApply();
    EXPECT_TRUE(f.told.empty());

    // The user's copy: one set-point per zone goes into both heaters, the
    // hidden row included.
    f.pane.SelectRow(2);
    f.told.clear();
    EXPECT_TRUE(grid->IsCellEnabled(1, 1));
    // Looks the count up anew at each call, since an edit in the settings grid changes it.
    auto stars = [&f] {
        return std::string(f.pane.GetCandidateGrid()->LookupStyleRowCol(2, 1).GetUserAttribute(GX_UA_MARKER_COUNT));
    };
    // The score of 50 gives 2 + 1 = 3 stars.
    EXPECT_EQ(stars(), "3");
    grid->SetCellValue(1, 1, "222");
    EXPECT_EQ(stars(), "0") << "an edited set-point drops the score";
    // Row 2 cannot be seen, but it keeps its place: row numbers in the grid are zone numbers, and
    // the value must reach zone 2 and not the next visible one.
    grid->SetCellValue(2, 1, "233");
    f.SpeedEdit()->setText("0.03");
    f.pane.OnApply();
    // Points at the predictor's own recipe, not at a snapshot, so the later checks see what each
    // OnApply stored.
    const CRecipe* copy = f.predictor.GetRecipe(1);
    CDegreesC first;
    CDegreesC second;
    ASSERT_TRUE(copy->GetOvenSettings().GetZoneTemperatures(1, first, second));
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 222);
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 222);
    ASSERT_TRUE(copy->GetOvenSettings().GetZoneTemperatures(2, first, second));
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 233);
    // Zone 5 keeps its 200 + 50 = 250, as applying writes only the zones that have a row.
    ASSERT_TRUE(copy->GetOvenSettings().GetZoneTemperatures(5, first, second));
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 250) << "the exit zone is not in the grid";
    EXPECT_DOUBLE_EQ(copy->GetLineSpeed().GetSpeed(0), 0.03);
    EXPECT_EQ(f.told, (Told{{1, 1}}));

    // A line speed out of range shows the range message and stores nothing.
    f.told.clear();
    // Typed along with a bad speed. It must not be stored either: a refused speed stops the whole
    // apply, and zone 1 stays at 222.
    grid->SetCellValue(1, 1, "199");
    // One value above the upper limit, one below the lower and one that is no number; here all
    // three bring up the same range message.
    for (const char* typed : {"5", "0.0001", "fast"}) {
        f.messages.clear();
        f.SpeedEdit()->setText(typed);
        f.pane.OnApply();
        ASSERT_EQ(f.messages.size(), 1u) << typed;
        // There is no units formatter in this test, so the limits appear as plain numbers and the
        // unit is empty, which leaves the blank before the full stop.
        EXPECT_EQ(f.messages[0], "Please enter a line speed between 0.0016 and 0.1660 .");
    }
    ASSERT_TRUE(copy->GetOvenSettings().GetZoneTemperatures(1, first, second));
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 222);
    EXPECT_DOUBLE_EQ(copy->GetLineSpeed().GetSpeed(0), 0.03);
    EXPECT_TRUE(f.told.empty());
}

// In the program the speed is typed in the user's unit and held to the
// product limits the user set, in the list's field and in the single
// recipe's grid alike.
TEST(PredictionSelectPane, TypedLineSpeedsAreReadInTheUsersUnitWithinTheProductLimits)
{
    PaneFixture f;
    for (const auto& [id, text] : std::vector<std::pair<UINT, const char*>>{
             {33131, "A speed in %s"}, {33117, "mm"}, {33132, "/"}, {33124, "min"}})
        CStringTable::Instance().Set(id, text);
    // Declared before the services that point to it, and so destroyed after them.
    CUnitsFormatter units;   // millimetres per minute
    // Limits are stored in metres per second: 0.005 * 1000 * 60 = 300 mm/min and 0.05 * 1000 * 60
    // = 3000 mm/min, the numbers that the message shows.
    units.GetProductLimits()->SetMinimumLineSpeed(0.005);
    units.GetProductLimits()->SetMaximumLineSpeed(0.05);
    CFakeAppServices services;
    services.unitsFormatter = &units;
    // In mm/min, 1200 is 0.02 m/s and 900 is 0.015. The values 6000 and 200 lie above and below
    // the limits of 3000 and 300. With a formatter at hand, text that is no number gets a message
    // of its own instead of the range. A refused entry leaves the starting speed of 0.02.
    const struct {
        int searchMode;
        const char* typed;
        const char* message;   // null: stored
        double stored;
    } cases[] = {{0, "1200", nullptr, 0.02},
                 {0, "6000", "Please enter a line speed between 300.0 and 3000.0 mm/min.", 0.02},
                 {0, "fast", "A speed in mm/min", 0.02},
                 {1, "900", nullptr, 0.015},
                 {1, "200", "Please enter a line speed between 300.0 and 3000.0 mm/min.", 0.02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in mode " + std::to_string(c.searchMode));
        CReflowPredictor predictor;
        predictor.SetSearchMode(c.searchMode);
        predictor.AddRecipe(MakeCandidate(150, 50, 1, 0.02), FALSE);
        f.pane.SetPrediction(&predictor, nullptr, TRUE, 0);
        // Mode 0 has the speed in a field of its own; mode 1 has it in column 4 of the settings
        // grid's last row.
        if (c.searchMode == 0) {
            EXPECT_EQ(f.SpeedEdit()->text(), QStringLiteral("1200.0")) << "the candidate's speed in mm/min";
            f.SpeedEdit()->setText(c.typed);
        } else {
            CGXGrid* grid = f.Settings();
            EXPECT_EQ(std::string(grid->GetCellCStringValue(grid->GetRowCount(), 4)), "1200.0");
            grid->SetCellValue(grid->GetRowCount(), 4, c.typed);
        }
        f.messages.clear();
        f.told.clear();
        f.pane.OnApply();
        EXPECT_EQ(f.messages, c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        // Compared with a tolerance, because the value went through the conversion from mm/min.
        EXPECT_NEAR(predictor.GetRecipe(0)->GetLineSpeed().GetSpeed(0), c.stored, 1e-12);
        // Typing the speed the recipe already has, 1200, still counts as stored and is told.
        EXPECT_EQ(f.told.size(), c.message != nullptr ? 0u : 1u) << "the view hears of a stored change only";
        // The predictor ends with this pass of the loop while the pane lives on, so the pane has
        // to let go of it first.
        f.pane.SetPrediction(nullptr, nullptr, TRUE, 0);
    }
}

TEST(PredictionSelectPane, UnderProcessLimitsHeaderClicksSortAndReverseAndMeansAreColoured)
{
    PaneFixture f;
    f.predictor.SetSearchMode(3);
    // Means of the set-points 175, 200 and 225 at 0.03, 0.01 and 0.02.
    f.predictor.AddRecipe(MakeCandidate(150, 10, 0, 0.03), FALSE);
    f.predictor.AddRecipe(MakeCandidate(175, 90, 0, 0.01), FALSE);
    f.predictor.AddRecipe(MakeCandidate(200, 50, 0, 0.02), FALSE);
    f.Show();
    CGXGrid* grid = f.pane.GetCandidateGrid();
    ASSERT_EQ(grid->GetColCount(), 3u);
    // From blue for the lowest mean to red for the highest. The mean of 200 is halfway between 175
    // and 225: half of 255 is 127.5, which gives 127 of red and leaves 128 of blue.
    const COLORREF expected[] = {RGB(0, 0, 255), RGB(127, 0, 128), RGB(255, 0, 0)};
    for (DWORD row = 1; row <= 3; ++row)
        EXPECT_EQ(grid->GetMarkerColor(row, 3), expected[row - 1]) << row;
    // The three speeds differ, so their order identifies the order of the recipes.
    auto speeds = [&f] {
        std::vector<double> out;
        for (int i = 0; i < f.predictor.GetRecipeCount(); ++i)
            out.push_back(f.predictor.GetRecipe(i)->GetLineSpeed().GetSpeed(0));
        return out;
    };
    // The clicks build on one another, because the direction for speed and mean depends on the
    // order left by the click before. After the second click the means stand at 175, 225, 200; 175
    // is below 200, so the third puts 225 first, and the fourth finds 225 above 175 and turns that
    // round.
    const struct
    {
        int column;
        std::vector<double> order;
    } clicks[] = {
        {2, {0.01, 0.02, 0.03}},   // first 0.03 above last 0.02: ascending
        {2, {0.03, 0.02, 0.01}},   // and again: reversed
        {3, {0.02, 0.01, 0.03}},   // mean of the first below the last's: highest first
        {3, {0.03, 0.01, 0.02}},
        {1, {0.01, 0.02, 0.03}},   // best score first
        {0, {0.01, 0.02, 0.03}},   // the number column does not sort
    };
    for (const auto& click : clicks) {
        f.pane.OnHeaderClicked(click.column);
        EXPECT_EQ(speeds(), click.order) << click.column;
    }
    EXPECT_TRUE(f.told.empty()) << "sorting chooses nothing";
}

// The candidate grid's columns take their widths from the language's list
// (items 0 and 1, and 9 and 10 for the speed and mean of an optimisation),
// with a default for an item the list lacks; the settings grid starts right
// of the candidate grid however wide it is.
TEST(PredictionSelectPane, CandidateColumnsAreAsWideAsTheLanguageLists)
{
    PaneFixture f;
    f.predictor.AddRecipe(MakeCandidate(150, 10, 0, 0.03), FALSE);
    struct Case
    {
        const char* list;
        int searchMode;
        std::vector<int> widths;
    } cases[] = {
        {"31,62,1,1,1,1,1,1,1,73,84", 3, {31, 62, 73, 84}},
        {"31,62,1,1,1,1,1,1,1,73,84", 0, {31, 62}},
        {"31,62", 3, {31, 62, 70, 70}},
        {"", 0, {40, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " mode " + std::to_string(c.searchMode));
        // Lives for one pass of the loop, so each case reads its own list; it must exist before
        // Show, which sets the widths.
        CScopedStringTable widths{{{1053, c.list}}};
        f.predictor.SetSearchMode(c.searchMode);
        f.Show();
        CGXGrid* grid = f.pane.GetCandidateGrid();
        // GetColCount leaves out column 0, the number column, while the expected widths include
        // it.
        ASSERT_EQ(grid->GetColCount() + 1, c.widths.size());
        int total = 0;
        for (int col = 0; col <= grid->GetColCount(); ++col) {
            EXPECT_EQ(grid->GetColWidth(col), c.widths[col]) << col;
            total += c.widths[col];
        }
        // The grid has to hold all its columns side by side, without cutting off the last.
        EXPECT_GE(grid->width(), total);
        EXPECT_GT(f.Settings()->x(), grid->x() + total);
    }

    // The settings grid: the candidate alone takes items 2 and 3, beside its
    // reference items 4 to 7 (one set-point a zone: the second columns hidden).
    struct SettingsCase
    {
        int searchMode;
        std::vector<int> widths;   // of the shown columns
    } settingsCases[] = {
        {0, {33, 44}},
        {3, {33, 44}},
        {1, {35, 56, 77, 88}},
    };
    // Every item used for a settings column has a width of its own, so a wrong item shows up in
    // the result. Counting from 0, items 2 and 3 are 33 and 44, and items 4 to 7 are 35, 56, 77
    // and 88.
    CScopedStringTable widths{{{1053, "31,62,33,44,35,56,77,88,90,73,84"}}};
    for (const SettingsCase& c : settingsCases) {
        SCOPED_TRACE(c.searchMode);
        f.predictor.SetSearchMode(c.searchMode);
        f.Show();
        CGXGrid* settings = f.Settings();
        // Only visible columns are gathered. In mode 1 that leaves four of the six, as the second
        // column of the reference and of the recipe is hidden.
        std::vector<int> shown;
        for (int col = 0; col <= settings->GetColCount(); ++col)
            if (!settings->IsColHidden(col))
                shown.push_back(settings->GetColWidth(col));
        EXPECT_EQ(shown, c.widths);
    }
}

// The buttons are pictures, another one under the mouse, and a click runs
// their command.
TEST(PredictionSelectPane, TheButtonsArePicturesThatRunTheirCommandOnAClick)
{
    PaneFixture f;
    for (int i = 0; i < 2; ++i)
        f.predictor.AddRecipe(MakeCandidate(150 + i, 50, 0), FALSE);
    f.Show();
    for (const int id : {CPredictionSelectDlg::IDC_KEEP_COPY, CPredictionSelectDlg::IDC_APPLY,
                         CPredictionSelectDlg::IDC_DELETE, CPredictionSelectDlg::IDC_SAVE,
                         CPredictionSelectDlg::IDC_PROBES}) {
        SCOPED_TRACE(id);
        auto* button = f.pane.GetDlgItemAs<CEnhancedButton>(id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetBitmapMode(), 1);
        ASSERT_NE(button->GetBitmap(), nullptr);
        ASSERT_NE(button->GetHoverBitmap(), nullptr);
    }
    auto* keep = f.pane.GetDlgItemAs<CEnhancedButton>(CPredictionSelectDlg::IDC_KEEP_COPY);
    // A known size puts the point (13, 13) inside the button, whatever the layout gave it.
    keep->resize(26, 26);
    const QPoint middle(13, 13);
    kalvix::controls::test::Mouse(keep, QEvent::MouseMove, middle, Qt::NoButton);
    EXPECT_EQ(keep->GetHover(), 1);
    // The copy is made from the chosen row, so a row is chosen before the click. The third recipe
    // can come only from the button's command, as OnKeepCopy is not called here.
    f.pane.SelectRow(2);
    kalvix::controls::test::Click(keep, middle);
    ASSERT_EQ(f.predictor.GetRecipeCount(), 3);
    EXPECT_TRUE(f.predictor.GetRecipe(2)->IsUserRecipe());
}

// In mode 1 the list and its commands disappear, and both set-points and speed are edited in one
// grid. Columns 2 and 3 belong to the reference, 4 and 5 to the recipe.
TEST(PredictionSelectPane, ASingleRecipeIsEditedBesideItsReferenceWithTheSpeedInTheGrid)
{
    PaneFixture f;
    f.predictor.SetSearchMode(1);
    f.predictor.AddRecipe(MakeCandidate(150, 50, 0, 0.02), FALSE);
    f.Show();
    EXPECT_TRUE(f.pane.GetCandidateGrid()->isHidden());
    EXPECT_TRUE(f.pane.GetDlgItem(CPredictionSelectDlg::IDC_KEEP_COPY)->isHidden());
    EXPECT_TRUE(f.pane.GetDlgItem(CPredictionSelectDlg::IDC_DELETE)->isHidden());
    EXPECT_TRUE(f.SpeedEdit()->isHidden());
    CGXGrid* grid = f.Settings();
    ASSERT_EQ(grid->GetColCount(), 5u);
    ASSERT_EQ(grid->GetRowCount(), 6u);   // four zones, the separator, the line speed
    EXPECT_FALSE(grid->IsCellEnabled(1, 2)) << "the reference is read-only";
    EXPECT_TRUE(grid->IsCellEnabled(1, 4)) << "even a found recipe is editable alone";
    EXPECT_TRUE(grid->IsCellEnabled(6, 4));
    EXPECT_FALSE(grid->IsCellEnabled(5, 4)) << "the separator";
    // Row 1 goes into both values of zone 1, and row 6, the last, into the line speed; one OnApply
    // stores the two and tells the view once.
    grid->SetCellValue(1, 4, "230");
    grid->SetCellValue(6, 4, "0.025");
    f.pane.OnApply();
    const CRecipe* recipe = f.predictor.GetRecipe(0);
    CDegreesC first;
    CDegreesC second;
    ASSERT_TRUE(recipe->GetOvenSettings().GetZoneTemperatures(1, first, second));
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 230);
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 230);
    EXPECT_DOUBLE_EQ(recipe->GetLineSpeed().GetSpeed(0), 0.025);
    EXPECT_EQ(f.told, (Told{{0, 1}}));
}

// The recipe's headings and the line-speed caption are whole: each stands over
// columns at least as wide as its text (they read "ference (" and "peed c").
TEST(PredictionSelectPane, TheSingleRecipesHeadingsAndSpeedCaptionFitTheirColumns)
{
    PaneFixture f;
    // Each %s takes a unit. The speed unit is put together from three strings, "mm", "/" and
    // "min", and the caption from "Line speed" and "(%s)".
    CScopedStringTable headings{{{336, "Reference (%s)"}, {338, "Prediction (%s)"}, {527, "Line speed"},
                                 {538, "(%s)"}, {33117, "mm"}, {33132, "/"}, {33124, "min"}}};
    CUnitsFormatter units;   // millimetres per minute
    CFakeAppServices services;
    services.unitsFormatter = &units;
    f.predictor.SetSearchMode(1);
    f.predictor.AddRecipe(MakeCandidate(150, 50, 0, 0.02), FALSE);
    f.Show();
    CGXGrid* grid = f.Settings();
    ASSERT_EQ(grid->GetColCount(), 5u);
    // Measured in the grid's own font, so that the text widths compare with its column widths.
    const QFontMetrics metrics(grid->font());
    // A heading stretches over two columns, the second of which may be hidden; a hidden column
    // adds nothing to the room the text has.
    const auto widthOf = [grid](ROWCOL first, ROWCOL last) {
        int sum = 0;
        for (ROWCOL col = first; col <= last; ++col)
            sum += grid->IsColHidden(col) ? 0 : grid->GetColWidth(col);
        return sum;
    };
    for (const ROWCOL col : {ROWCOL(2), ROWCOL(4)}) {
        const QString heading = kalvix::ui::ToQString(grid->GetCellCStringValue(0, col));
        SCOPED_TRACE(heading.toStdString());
        ASSERT_FALSE(heading.isEmpty());
        EXPECT_GE(widthOf(col, col + 1), metrics.horizontalAdvance(heading));
    }
    const ROWCOL speedRow = grid->GetRowCount();
    const QString caption = kalvix::ui::ToQString(grid->GetCellCStringValue(speedRow, 0));
    EXPECT_EQ(caption, QStringLiteral("Line speed (mm/min)"));
    // The caption stands in column 0 and runs on into column 1, so the two widths count together.
    EXPECT_GE(widthOf(0, 1), metrics.horizontalAdvance(caption)) << caption.toStdString();
}

TEST(PredictionSelectPane, SavingWritesTheChosenRecipeWithTheTypedSettings)
{
    PaneFixture f;
    QTemporaryDir folder;
    CGlobalOptions options;
    options.SetRecipeDir(kalvix::ui::ToCString(folder.path()));
    CFakeAppServices services;
    services.options = &options;
    const QString target = folder.filePath("kept.rcx");
    // The chooser captures this and answerOk by reference, so the test can switch from cancelling
    // to accepting without a new handler.
    int asked = 0;
    bool answerOk = true;
    // Takes the place of the file dialog: returning false means cancelled, returning true with a
    // path in the vector means that this file was picked.
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
            ++asked;
            // The request must be for saving, not for opening.
            EXPECT_FALSE(request.open);
            if (!answerOk)
                return false;
            paths.push_back(kalvix::ui::ToCString(target));
            return true;
        });
    f.predictor.AddRecipe(MakeCandidate(150, 50, 0), FALSE);
    f.Show();
    f.pane.OnKeepCopy();
    ASSERT_EQ(f.pane.GetSelectedRow(), 2);
    // Typed without OnApply, so it exists only in the grid: zone 3 of the stored copy still holds
    // 150 + 30 = 180.
    f.Settings()->SetCellValue(3, 1, "245");

    // Cancelled: nothing is written.
    answerOk = false;
    f.pane.OnSave();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(target));

    // The copy is saved with the typed (not yet applied) set-point; the
    // candidate itself is left as it was.
    answerOk = true;
    f.pane.OnSave();
    ASSERT_TRUE(QFile::exists(target));
    // Read back from disk into a separate recipe, so the checks see the file's content and not the
    // pane's.
    CRecipe reopened;
    ASSERT_TRUE(LoadRecipe(&reopened, kalvix::ui::ToCString(target), 0, 0));
    CDegreesC first;
    CDegreesC second;
    ASSERT_TRUE(reopened.GetOvenSettings().GetZoneTemperatures(3, first, second));
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 245);
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 245);
    ASSERT_TRUE(f.predictor.GetRecipe(1)->GetOvenSettings().GetZoneTemperatures(3, first, second));
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 180);
}

TEST(PredictionSelectPane, ClearedPredictorEmptiesThePane)
{
    PaneFixture f;
    f.predictor.AddRecipe(MakeCandidate(150, 50, 0), FALSE);
    f.Show();
    ASSERT_EQ(f.pane.GetListCount(), 1);
    f.pane.ClearContent();
    EXPECT_EQ(f.pane.GetListCount(), 0);
    EXPECT_FALSE(f.pane.HasPredictionContent());
}

TEST(PredictionSelectPane, RecipesFromFilesAreNamedByTheirFileUnderTheGrid)
{
    PaneFixture f;
    CRecipe* fromFile = MakeCandidate(150, 60, 0);
    // A folder with a blank and a name with two dots: only the last extension may go, which leaves
    // "Lead free.v2".
    fromFile->SetFilePath("/recipes/line 3/Lead free.v2.rcx");
    f.predictor.AddRecipe(fromFile, FALSE);
    CRecipe* other = MakeCandidate(160, 40, 0);
    other->SetFilePath("/recipes/Tin lead.rcx");
    f.predictor.AddRecipe(other, FALSE);
    // Recipes the search made carry no file: no file-name lines.
    f.Show();
    EXPECT_FALSE(f.pane.AreFileNamesShown());
    QWidget* caption = f.pane.GetDlgItemAs<QWidget>(CPredictionSelectDlg::IDC_FILE_NAME_CAPTION);
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isHidden());

    // Carrying a path is not enough to show the lines; the predictor has to ask for them, and the
    // pane takes that up at the next Show.
    f.predictor.SetShowFileNames(1);
    f.Show();
    ASSERT_TRUE(f.pane.AreFileNamesShown());
    EXPECT_FALSE(caption->isHidden());
    // The name without its folder and its extension only.
    EXPECT_EQ(f.pane.GetShownFileName(), QString("Lead free.v2"));
    f.pane.SelectRow(2);
    EXPECT_EQ(f.pane.GetShownFileName(), QString("Tin lead"));
    // The lines sit under the candidate grid, inside the pane.
    f.view.resize(800, 400);
    f.view.show();
    f.pane.show();
    f.pane.resize(500, 400);
    // The positions below hold only after the layout has run on the new sizes.
    QCoreApplication::processEvents();
    QWidget* name = f.pane.GetDlgItemAs<QWidget>(CPredictionSelectDlg::IDC_FILE_NAME);
    // From top to bottom: candidate grid, caption, file name, and all of it within the pane's
    // height.
    EXPECT_GE(caption->geometry().top(), f.pane.GetCandidateGrid()->geometry().bottom());
    EXPECT_GT(name->geometry().top(), caption->geometry().bottom());
    EXPECT_LE(name->geometry().bottom(), f.pane.height());
}

// Adds a run with five probes, two candidates in mode 3 and a second listener for the message
// about changed options. Process limits are left to each test, since whether they are set is part
// of what is tested.
struct LimitsPaneFixture : PaneFixture
{
    CVekfile run;
    std::vector<std::pair<WPARAM, LPARAM>> optionsChanged;
    LimitsPaneFixture()
    {
        for (int i = 0; i < 5; ++i)
            run.AddProbeResult(new CProbeResult(1));
        kalvix::ui::OnWindowMessage(&view, RegisterWindowMessage(CPredictionSelectDlg::kMsgOptionsChanged),
                                    [this](CWindowMessageEvent& event) {
                                        optionsChanged.emplace_back(event.m_wParam, event.m_lParam);
                                        return LRESULT(1);
                                    });
        predictor.SetSearchMode(3);
        predictor.AddRecipe(MakeCandidate(150, 60, 0), FALSE);
        predictor.AddRecipe(MakeCandidate(170, 30, 0), FALSE);
    }
    // Hides the inherited Show; this one also passes the run, from which the probes are offered,
    // and chooses the first candidate.
    void Show() { pane.SetPrediction(&predictor, &run, TRUE, 0); }
};

TEST(PredictionSelectPane, ProbesButtonOnlyUnderProcessLimitsThatOfferTheProbeChoice)
{
    LimitsPaneFixture f;
    f.Show();
    EXPECT_FALSE(f.pane.IsProbesButtonShown()) << "no process limits";
    // New limits offer the probe choice without further setting, as the button appears before
    // m_probeSelection is touched.
    f.predictor.SetProcessLimits(new CRecipePredictionProcessLimits);
    f.Show();
    EXPECT_TRUE(f.pane.IsProbesButtonShown());
    f.predictor.GetProcessLimits()->m_probeSelection = 0;
    f.Show();
    EXPECT_FALSE(f.pane.IsProbesButtonShown());
    // Switched on again so that the search mode alone can be the reason why the button is gone in
    // the last step.
    f.predictor.GetProcessLimits()->m_probeSelection = 1;
    f.predictor.SetSearchMode(0);
    f.Show();
    EXPECT_FALSE(f.pane.IsProbesButtonShown()) << "a recipe search has no limits to judge by";
}

TEST(PredictionSelectPane, ProbeListChangesTheProbesTheLimitsJudgeAndTellsTheView)
{
    LimitsPaneFixture f;
    auto* limits = new CRecipePredictionProcessLimits;
    // The limits name two probes of the run's five: the others are judged.
    limits->m_selectedItems = {0, 1};
    f.predictor.SetProcessLimits(limits);
    f.Show();
    // Filled by the handler whenever the list opens, with 1 for a probe that is judged and 0 for
    // one that is left out.
    std::vector<int> offered;
    bool choose = true;
    // Called in place of the modal loop, so the test acts as the user. The cast to a reference
    // throws if some other dialog comes up.
    kalvix::ui::CScopedModalLoopHandler lists([&](QDialog& dialog) {
        auto& list = dynamic_cast<CProbeListDlg&>(dialog);
        list.EnsureInitialised();
        CButtonBank* buttons = list.GetButtonBank();
        offered.clear();
        // A latched button stands for a probe left out. The limits hold entries for two probes
        // only, 0 and 1; the other three count as 1, which gives 0, 1, 1, 1, 1.
        for (int i = 0; i < buttons->GetButtonCount(); ++i)
            offered.push_back(buttons->GetButton(i)->IsLatched() ? 0 : 1);
        if (!choose) {
            list.OnCancel();
            return list.GetEndCode();
        }
        // The user takes probe 2 away and adds probe 1.
        buttons->GetButton(0)->SetState(CEnhancedButton::StateNormal);
        buttons->GetButton(1)->SetState(CEnhancedButton::StateLatched);
        list.OnOK();
        return list.GetEndCode();
    });
    f.pane.OnProbes();
    EXPECT_EQ(offered, (std::vector<int>{0, 1, 1, 1, 1}));
    // Written back with an entry for each of the five probes, even though the limits began with
    // two.
    EXPECT_EQ(limits->m_selectedItems, (std::vector<int>{1, 0, 1, 1, 1}));
    EXPECT_EQ(f.optionsChanged.size(), 1u);
    EXPECT_TRUE(f.told.empty()) << "no recipe was chosen";

    // Cancelled: the limits and the view are left as they were.
    choose = false;
    f.pane.OnProbes();
    EXPECT_EQ(offered, (std::vector<int>{1, 0, 1, 1, 1}));
    EXPECT_EQ(limits->m_selectedItems, (std::vector<int>{1, 0, 1, 1, 1}));
    EXPECT_EQ(f.optionsChanged.size(), 1u);

    // Without a run there is nothing to choose from.
    f.pane.SetPrediction(&f.predictor, nullptr, TRUE, 0);
    // Emptied first, so that it stays empty only if the list was not opened at all.
    offered.clear();
    f.pane.OnProbes();
    EXPECT_TRUE(offered.empty());
}

TEST(PredictionSelectPane, ShiftDoubleClickInTheCornerWritesTheRecipeReportUnderProcessLimits)
{
    LimitsPaneFixture f;
    QTemporaryDir folder;
    // The report goes into the current directory, so the test moves to a temporary folder and
    // returns to this path at the end.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    f.Show();
    // sendEvent delivers the event at once, so files and messages can be checked right after the
    // call.
    auto doubleClick = [&f](QPoint at, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&f.pane, &event);
    };
    doubleClick(QPoint(10, 10), Qt::NoModifier);
    // Each of the first two attempts lacks one condition: the first has no Shift key, the second
    // lies at x = 45, outside the corner.
    doubleClick(QPoint(45, 10), Qt::ShiftModifier);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(f.messages.empty());
    doubleClick(QPoint(10, 10), Qt::ShiftModifier);
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].startsWith("Duva Duvivad ")) << written[0].toStdString();
    ASSERT_EQ(f.messages.size(), 1u);
    // The message box names the file that was written.
    EXPECT_EQ(QString::fromStdString(f.messages[0]), written[0]);
    QFile report(folder.filePath(written[0]));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // The two candidates that the fixture added.
    EXPECT_TRUE(report.readAll().startsWith("Number of recipes = 2"));
    // The working directory belongs to the whole process, so tests that run later depend on its
    // being put back.
    QDir::setCurrent(before);
}

} // namespace prediction_select_dlg_test
