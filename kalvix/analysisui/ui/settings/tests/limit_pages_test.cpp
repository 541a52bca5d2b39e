// The peak-difference and rise/fall settings pages over the result-grid
// tests' run: probe buttons and the zone choice, ranges and their alarm
// choice, and what OK, Cancel and a locked process file leave in the
// recipe; the maximum/minimum page's alarm grid in its custom list.
#include "kalvix/analysisui/ui/settings/analysis_property_page_maximum_minimum.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_peak_difference.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_rise_fall.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/range_grid.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/food_recipe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace limit_pages_test {

using settings_sheet_fixture::Bytes;
using result_grid_fixture::SRunShape;
using PeakPage = CAnalysisPropertyPagePeakDifference;
using RisePage = CAnalysisPropertyPageRiseFall;

// The Show functions put fresh parameters into a new run's recipe, and Peak and RiseFall return
// the object held there. A test can therefore prepare the recipe through them before the page
// opens and check it after the page has closed.
class LimitPagesTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    // Zone type 1 is the whole run and 0 is each zone. The tests start from the value opposite to
    // the one they expect, so that a page that stores nothing is noticed.
    void ShowPeak(const SRunShape& shape = {}, int zoneType = 1)
    {
        auto* analysis = new CPeakDifferenceAnalysis;
        analysis->SetDisplayOptions(new CPeakDifferenceAnalysisDisplayOptions);
        auto* parameters = new CPeakDifferenceAnalysisParameters;
        parameters->GetZoneCalculation().SetCalculationType(zoneType);
        Show(analysis, parameters, shape);
    }
    CPeakDifferenceAnalysisParameters* Peak() const
    {
        return dynamic_cast<CPeakDifferenceAnalysisParameters*>(RecipeParameters(6));
    }
    // Range i runs from 50 + i to 150 + i, so each one can be told apart; of 200 ranges the last
    // is 249 to 349.
    void ShowRiseFall(int ranges)
    {
        auto* analysis = new CRiseFallAnalysis;
        analysis->SetDisplayOptions(new CRiseFallAnalysisDisplayOptions);
        auto* parameters = new CRiseFallAnalysisParameters;
        // Whatever ranges a new object brings are dropped, so that the recipe has exactly the
        // number asked for, 0 included.
        parameters->ClearRanges();
        for (int i = 0; i < ranges; ++i) {
            CRiseFallRange range;
            range.SetLow(50.0 + i);
            range.SetHigh(150.0 + i);
            parameters->AddRange(range);
        }
        Show(analysis, parameters);
    }
    CRiseFallAnalysisParameters* RiseFall() const
    {
        // Kind 4 is the rise/fall parameters here, 6 the peak difference and 2 the
        // maximum/minimum. The cast gives null when the number and the class do not match.
        return dynamic_cast<CRiseFallAnalysisParameters*>(RecipeParameters(4));
    }
    static int ButtonState(PeakPage& p, int i) { return p.GetProbeBank()->GetButton(i)->GetState(); }
};

// --- peak difference

TEST_F(LimitPagesTest, PeakDifferenceButtonsFollowTheProbesAndOkStoresTheSelection)
{
    ShowPeak();
    EXPECT_EQ(RunPage<PeakPage>([&](PeakPage& p) {
                  // Six temperature probes (the third of probe type 7, the
                  // fifth switched off) and a humidity probe.
                  ASSERT_EQ(p.GetProbeBank()->GetButtonCount(), 7);
                  EXPECT_TRUE(p.GetDlgItem(PeakPage::IDC_PROBE_LIST)->isHidden());
                  EXPECT_EQ(ButtonState(p, 0), CEnhancedButton::StateNormal);
                  EXPECT_EQ(ButtonState(p, 2), CEnhancedButton::StateDisabled);
                  EXPECT_EQ(ButtonState(p, 4), CEnhancedButton::StateLatched);
                  EXPECT_FALSE(p.GetProbeBank()->GetButton(4)->isEnabled());
                  EXPECT_EQ(ButtonState(p, 6), CEnhancedButton::StateDisabled);
                  // The humidity probe's button has the dotted corner.
                  EXPECT_EQ(p.GetProbeBank()->GetButton(6)->GetMarkerType(), 3);
                  EXPECT_EQ(p.GetProbeBank()->GetButton(0)->GetMarkerType(), 0);
                  // Without overlays the sort radios are disabled.
                  EXPECT_FALSE(p.GetDlgItem(PeakPage::IDC_SORT_BY_RUN)->isEnabled());
                  // A latched button means the probe is left out, so this takes probe 1 out of the
                  // selection.
                  p.GetProbeBank()->GetButton(1)->SetState(CEnhancedButton::StateLatched);
                  // The run was shown with zone type 1, so this click is a real change, and it
                  // also switches the whole-run option off.
                  p.GetDlgItemAs<QRadioButton>(PeakPage::IDC_EACH_ZONE)->click();
                  EXPECT_FALSE(p.GetDlgItem(PeakPage::IDC_WHOLE_RUN_OPTION)->isEnabled());
              }, true),
              IDOK);
    // By button: 0, 3 and 5 stay normal and are included. 1 was latched above, 2 is disabled for
    // its probe type, 4 is latched for the probe switched off and 6 is the disabled humidity
    // probe, so these four are stored as 0.
    const std::vector<int> expected = {1, 0, 0, 1, 0, 1, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Peak()->IsProbeIncluded(i), expected[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(Peak()->GetZoneCalculation().GetCalculationType(), 0);
}

TEST_F(LimitPagesTest, PeakDifferenceLockedOrCancelledLeavesTheRecipeAndOkMarksTheSheetModified)
{
    struct Row
    {
        bool locked;
        bool ok;
    };
    // A locked file ended with OK, an open one cancelled, and an open one ended with OK. Only the
    // last may change the recipe.
    for (const Row& row : {Row{true, true}, Row{false, false}, Row{false, true}}) {
        // Zone type and sort order both start at 0 and the sheet moves both to 1, so the stored
        // values tell which of the two was written.
        ShowPeak({}, 0);
        if (row.locked)
            Lock();
        Analysis()->GetDisplayOptions()->SetSortBy(0);
        // Taken after the lock and the sort order are set, so that only the sheet can make a
        // difference.
        const Bytes before = RecipeBytes();
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        Run(*sheet, [&](CAnalysisPropertySheet& s) {
            PeakPage* p = FindPage<PeakPage>(s);
            EXPECT_EQ(p->IsEditable(), !row.locked);
            EXPECT_EQ(p->GetDlgItem(IDC_LIMIT_READ_ONLY)->isHidden(), !row.locked);
            EXPECT_EQ(p->GetProbeBank()->GetButton(0)->isEnabled(), !row.locked);
            p->GetDlgItemAs<QRadioButton>(PeakPage::IDC_WHOLE_RUN)->click();
            // SetState works from code on a disabled button as well. In the locked row the page
            // therefore holds a changed button when OK comes, and the recipe must still stay as it
            // was.
            p->GetProbeBank()->GetButton(0)->SetState(CEnhancedButton::StateLatched);
            p->GetDlgItemAs<QRadioButton>(PeakPage::IDC_SORT_BY_RUN)->setChecked(true);
        }, row.ok);
        // Expected in all three rows, the cancelled one included, so the flag does not tell
        // whether anything was stored.
        EXPECT_TRUE(sheet->IsModified());
        // The zone type goes from 0 to 1 only in the row with OK and an open file, and the
        // recipe's bytes differ only there.
        const bool changes = row.ok && !row.locked;
        EXPECT_EQ(RecipeBytes() != before, changes) << row.locked << row.ok;
        EXPECT_EQ(Peak()->GetZoneCalculation().GetCalculationType(), changes ? 1 : 0);
        // The sort order is a display option: stored on OK, locked or not.
        EXPECT_EQ(Analysis()->GetDisplayOptions()->GetSortBy(), row.ok ? 1 : 0);
    }
}

TEST_F(LimitPagesTest, PeakDifferenceWithoutHeatedZonesOffersOnlyTheWholeRun)
{
    SRunShape shape;
    // Without heated zones there is nothing to split the run by, so the recipe's zone type 0
    // cannot be offered.
    shape.heatedZones = 0;
    ShowPeak(shape, 0);
    EXPECT_EQ(RunPage<PeakPage>([](PeakPage& p) {
                  // The recipe says 0, each zone, yet the page opens on the whole run, because
                  // that is the only choice left.
                  EXPECT_TRUE(p.GetDlgItemAs<QRadioButton>(PeakPage::IDC_WHOLE_RUN)->isChecked());
                  EXPECT_FALSE(p.GetDlgItem(PeakPage::IDC_EACH_ZONE)->isEnabled());
                  EXPECT_FALSE(p.GetDlgItem(PeakPage::IDC_ZONE_RANGES)->isEnabled());
                  EXPECT_TRUE(p.GetDlgItem(PeakPage::IDC_WHOLE_RUN_OPTION)->isEnabled());
                  p.GetDlgItemAs<QCheckBox>(PeakPage::IDC_WHOLE_RUN_OPTION)->setChecked(true);
              }, true),
              IDOK);
    // No radio button was clicked: OK alone turns the stored 0 into 1, since it writes what the
    // page shows.
    EXPECT_EQ(Peak()->GetZoneCalculation().GetCalculationType(), 1);
    EXPECT_EQ(Peak()->GetZoneCalculation().GetLiveRunOption(), 1);
}

TEST_F(LimitPagesTest, PeakDifferenceManyProbesShowTwoRowsOfButtonsAndTheProbeList)
{
    SRunShape shape;
    // One overlay of 24 probes next to the run's own seven makes 31, more than the bank has
    // buttons for.
    shape.overlays = {24};
    ShowPeak(shape);
    // The flags are set in the recipe after the run is shown and before the page opens, because
    // the page takes its selection from there. All 31 start as included, then probe 28 is taken
    // out as the one to follow.
    Peak()->SetProbeFlagCount(31, 1);
    Peak()->SetProbeIncluded(28, 0);
    EXPECT_EQ(RunPage<PeakPage>([](PeakPage& p) {
                  EXPECT_EQ(p.GetProbeBank()->GetButtonCount(), PeakPage::kMaxProbeButtons);
                  EXPECT_EQ(p.GetProbeBank()->GetRowCount(), 2);
                  EXPECT_FALSE(p.GetDlgItem(PeakPage::IDC_PROBE_LIST)->isHidden());
              }, true),
              IDOK);
    // The probes past the buttons keep their selection.
    EXPECT_EQ(Peak()->IsProbeIncluded(28), 0);
    // The neighbour still included shows that the 0 at probe 28 was kept, and that the probes
    // without a button were not all cleared.
    EXPECT_EQ(Peak()->IsProbeIncluded(29), 1);
}

// --- rise/fall

TEST_F(LimitPagesTest, RiseFallRangesChooseTheSimpleAlarmRangeAndOkStoresThem)
{
    ShowRiseFall(1);
    const Bytes before = RecipeBytes();
    // The new range exists only in the page's copy. Cancel drops the copy, so the recipe's bytes
    // stay equal.
    EXPECT_EQ(RunPage<RisePage>([](RisePage& p) { p.OnAddRange(); }, false), IDCANCEL);
    EXPECT_EQ(RecipeBytes(), before);

    EXPECT_EQ(RunPage<RisePage>([](RisePage& p) {
                  auto* list = p.GetDlgItemAs<QComboBox>(RisePage::IDC_ALARM_RANGE);
                  // One range again: the one added before the cancelled end has not come back.
                  ASSERT_EQ(list->count(), 1);
                  // The range list follows the ranges at once, from one entry to two, without
                  // leaving the page.
                  p.OnAddRange();
                  ASSERT_EQ(list->count(), 2);
                  list->setCurrentIndex(1);
                  // The advanced list takes its range per alarm.
                  p.OnAdvancedAlarms();
                  EXPECT_EQ(list->count(), 0);
                  EXPECT_FALSE(list->isEnabled());
                  p.OnAdvancedAlarms();
                  EXPECT_EQ(list->count(), 2);
                  // Chosen again because the list was emptied in between; the test does not count
                  // on the earlier choice coming back.
                  list->setCurrentIndex(1);
              }, true),
              IDOK);
    ASSERT_EQ(RiseFall()->GetRangeCount(), 2);
    // The index counts from 0, so 1 is the range added on the page. The advanced list was switched
    // on and off again, which leaves its flag at 0.
    EXPECT_EQ(RiseFall()->GetAlarmRange(), 1);
    EXPECT_EQ(RiseFall()->GetPerRangeAlarms(), 0);
}

TEST_F(LimitPagesTest, RiseFallButtonsFollowTheRangeCountAndTheLock)
{
    struct Row
    {
        int ranges;
        bool locked;
        bool addEnabled, deleteEnabled, listEnabled;
    };
    // With no range only adding is possible; at 200 the limit is reached and only adding is off; a
    // locked file has all three off although it has ranges.
    for (const Row& row : {Row{0, false, true, false, false}, Row{200, false, false, true, true},
                           Row{2, true, false, false, false}}) {
        ShowRiseFall(row.ranges);
        if (row.locked)
            Lock();
        const Bytes before = RecipeBytes();
        // The page ends with OK in every row, so the locked one also shows that OK does not write
        // to a locked recipe.
        RunPage<RisePage>([&](RisePage& p) {
            EXPECT_EQ(p.GetDlgItem(RisePage::IDC_ADD_RANGE)->isEnabled(), row.addEnabled) << row.ranges;
            EXPECT_EQ(p.GetDlgItem(RisePage::IDC_DELETE_RANGE)->isEnabled(), row.deleteEnabled) << row.ranges;
            EXPECT_EQ(p.GetDlgItem(RisePage::IDC_ALARM_RANGE)->isEnabled(), row.listEnabled) << row.ranges;
            if (row.ranges == 200) {
                // Deleting one of the 200 ranges leaves 199, which is under the limit, so the add
                // button must come back at once. The current cell marks the range to delete.
                p.GetRangeGrid()->SetCurrentCell(1, 1);
                p.OnDeleteRange();
                EXPECT_TRUE(p.GetDlgItem(RisePage::IDC_ADD_RANGE)->isEnabled());
            }
        }, true);
        if (row.locked) {
            EXPECT_EQ(RecipeBytes(), before);
        }
    }
}

// Typed into the page's range grid, an upper temperature below the lower
// one moves the lower under it; a right click on a range's display flag
// leaves that flag alone checked; OK stores both.
TEST_F(LimitPagesTest, RiseFallRangeEditsAreKeptInOrderAndAFlagIsShownAlone)
{
    ShowRiseFall(1);
    EXPECT_EQ(RunPage<RisePage>([](RisePage& p) {
                  CRangeGrid* ranges = p.GetRangeGrid();
                  ASSERT_NE(ranges, nullptr);
                  // Column 2 is the low end and column 3 the high one. The range was 50 to 150;
                  // with 10 as its new high the low of 50 would lie above it and is moved to 9,
                  // one under the high.
                  ranges->SetValueRange(CGXRange(1, 3), "10");
                  int error = 0;
                  EXPECT_DOUBLE_EQ(ranges->GetCellDoubleValue(1, 2, error), 9.0);
                  EXPECT_DOUBLE_EQ(ranges->GetCellDoubleValue(1, 3, error), 10.0);
                  // Column 5 is one of the flag columns 4 to 10 that the loop below goes through.
                  ranges->OnRButtonClickedRowCol(1, 5, 0, CPoint());
                  // Hidden flag columns are passed over: the test makes no claim about flags the
                  // user cannot see.
                  for (ROWCOL col = 4; col <= 10; ++col)
                      if (!ranges->IsColHidden(col)) {
                          EXPECT_EQ(ranges->IsChecked(1, col) != 0, col == 5) << col;
                      }
              }, true),
              IDOK);
    ASSERT_EQ(RiseFall()->GetRangeCount(), 1);
    // The low end was never typed. Its stored 9 shows that the page keeps the value the grid
    // adjusted, not just the one entered.
    EXPECT_DOUBLE_EQ(RiseFall()->GetRange(0)->GetLow(), 9.0);
    EXPECT_DOUBLE_EQ(RiseFall()->GetRange(0)->GetHigh(), 10.0);
}

TEST_F(LimitPagesTest, RiseFallLeavingTheAdvancedListDropsItsAlarms)
{
    ShowRiseFall(2);
    // Set in the recipe before the page opens, so that the page starts in the advanced list and
    // the single switch below leaves it.
    RiseFall()->SetPerRangeAlarms(1);
    EXPECT_EQ(RunPage<RisePage>([](RisePage& p) {
                  p.OnAddAlarm();
                  p.OnAddAlarm();
                  p.OnAdvancedAlarms();
              }, true),
              IDOK);
    EXPECT_EQ(RiseFall()->GetPerRangeAlarms(), 0);
    // The expected number comes from a new object that is reset, not from a literal, so it follows
    // the defaults if they change. The two alarms added in the advanced list must not be counted
    // in.
    CRiseFallAnalysisParameters defaults;
    defaults.ResetAlarmParameters(0);
    EXPECT_EQ(RiseFall()->GetAlarmParametersCount(), defaults.GetAlarmParametersCount());
}

// --- maximum/minimum

TEST_F(LimitPagesTest, MaximumMinimumCustomListKeepsTheAlarmGridItsRoom)
{
    // The page lays its alarm grid out (no row limit): switching to the
    // custom list and adding alarms refills the grid, which must keep the
    // room the page gives it rather than shrink to its scroll bar.
    auto* analysis = new CMaximumMinimumAnalysis;
    analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
    Show(analysis, new CMaximumMinimumAnalysisParameters);
    using MaxMinPage = CAnalysisPropertyPageMaximumMinimum;
    // Both start at -1, so a callback that stops before counting fails the sum below: -1 is not -1
    // + 2.
    int switched = -1, alarms = -1;
    EXPECT_EQ(RunPage<MaxMinPage>([&switched, &alarms](MaxMinPage& p) {
                  ASSERT_NE(p.GetGrid(), nullptr);
                  // Layout work waits in Qt's event queue. The size is read only after the queue
                  // has run, here and after each step, or it could be one from before the layout.
                  QApplication::processEvents();
                  const QSize before = p.GetGrid()->size();
                  // A grid that is already collapsed would pass the comparison with itself, so the
                  // size to start from has to be a real one.
                  ASSERT_GT(before.height(), 60);
                  ASSERT_GT(before.width(), 200);
                  // The first pass switches to the custom list and notes its row count; the other
                  // two add one alarm each, hence the two extra rows expected at the end.
                  for (int step = 0; step < 3; ++step) {
                      if (step == 0) {
                          p.OnAdvancedAlarms();   // the custom list starts from the fixed one
                          switched = p.GetGrid()->GetRowCount();
                      } else {
                          p.OnAddAlarm();
                      }
                      QApplication::processEvents();
                      EXPECT_EQ(p.GetGrid()->size(), before) << "step " << step;
                  }
                  alarms = p.GetGrid()->GetRowCount();
              }, true),
              IDOK);
    EXPECT_EQ(alarms, switched + 2);
    const auto* stored = dynamic_cast<CMaximumMinimumAnalysisParameters*>(RecipeParameters(2));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_bAlarmsPerZone, 1);
    // Each row of the grid is one stored alarm, the two added ones included.
    EXPECT_EQ(stored->GetAlarmParametersCount(), alarms);
}

// A value still being typed when OK is pressed (the cell not left) is
// stored with the others once its cell's range takes it: the max/min page's
// alarm limit and the rise/fall page's range (both within the product's
// temperatures). One out of range is told with the cell's message, stays
// typed in its cell and keeps the sheet open; nothing is stored.
TEST_F(LimitPagesTest, OkStoresTheAlarmLimitBeingTyped)
{
    // The message text is supplied here for the length of the test; the search for the word
    // "between" further down depends on it.
    CScopedStringTable texts{{{50302, "Please enter a number between %1 and %2."}}};
    struct Case
    {
        const char* what;
        bool riseFall;   // else max/min
        const char* typed;
        bool refused;
    };
    // Each page gets one value its cell takes and one far outside. The 60 for the low end stays
    // under that range's high end of 150, so it is stored without the other end being moved.
    const Case cases[] = {
        {"max/min alarm limit", false, "123", false},
        {"max/min alarm limit out of range", false, "99999", true},
        {"rise/fall range's low end", true, "60", false},
        {"rise/fall range's low end out of range", true, "-99999", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.riseFall) {
            ShowRiseFall(1);
        } else {
            auto* analysis = new CMaximumMinimumAnalysis;
            analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
            Show(analysis, new CMaximumMinimumAnalysisParameters);
        }
        // Read for each case after its run is shown, as the recipe is a new one each time.
        const Bytes before = RecipeBytes();
        settings_sheet_fixture::SMessageCounter messages;
        bool okRefused = false;
        int told = 0;   // the messages OK gave
        CString kept;
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        const INT_PTR ended = Run(*sheet, [&](CAnalysisPropertySheet& s) {
            CGXGrid* grid = nullptr;
            // Only one of the two pages is in the sheet. If it is not found the grid stays null,
            // and the assertion below stops the callback before anything is typed.
            if (c.riseFall) {
                if (auto* p = FindPage<RisePage>(s))
                    grid = p->GetRangeGrid();
            } else if (auto* p = FindPage<CAnalysisPropertyPageMaximumMinimum>(s)) {
                grid = p->GetGrid();
            }
            ASSERT_NE(grid, nullptr);
            // The range grid is asked for the column of its low end; in the alarm grid the limit
            // is column 2.
            const ROWCOL column = c.riseFall ? static_cast<ROWCOL>(dynamic_cast<CRangeGrid*>(grid)->LowerCol()) : 2;
            grid_typing::TypeIntoCell(*grid, 1, column, c.typed);   // the first alarm's limit, the first range's low
            // OK is pressed from inside the callback, with the cell still being edited, so that
            // the sheet can be examined before it is gone. An end code of 0 means it has stayed
            // open.
            s.PressButton(PSBTN_OK);
            okRefused = s.GetEndCode() == 0;
            // Counted right after OK, so that messages given while the sheet closes are not mixed
            // in.
            told = messages.count;
            // The text is read from the cell's control, since a refused value has not reached the
            // grid. There may be no current control, in which case the text stays empty.
            if (CGXControl* control = grid->GetCurrentCellControl())
                control->GetCurrentText(kept);
        }, true);
        EXPECT_EQ(okRefused, c.refused);
        EXPECT_EQ(ended, c.refused ? IDCANCEL : IDOK);   // a refused sheet is cancelled
        if (!c.refused) {
            EXPECT_EQ(told, 0);
        }
        if (c.refused) {
            EXPECT_EQ(told, 1);
            EXPECT_NE(std::string(messages.last.GetString()).find("between"), std::string::npos) << messages.last;
            EXPECT_EQ(std::string(kept.GetString()), c.typed) << "the typed text stays in its cell";
            // A refusal stops the whole OK: no part of the recipe may have been written before the
            // value was turned down.
            EXPECT_EQ(RecipeBytes(), before);
        } else if (c.riseFall) {
            ASSERT_EQ(RiseFall()->GetRangeCount(), 1);
            EXPECT_DOUBLE_EQ(RiseFall()->GetRange(0)->GetLow(), 60.0);
        } else {
            const auto* stored = dynamic_cast<CMaximumMinimumAnalysisParameters*>(RecipeParameters(2));
            ASSERT_NE(stored, nullptr);
            // Checked before the first alarm is fetched, so that an empty list ends in a failed
            // assertion and not in a call on nothing.
            ASSERT_GT(stored->GetAlarmParametersCount(), 0);
            const auto* first = dynamic_cast<const CAlarmParametersDouble*>(stored->GetAlarmParameters(0));
            ASSERT_NE(first, nullptr);
            EXPECT_DOUBLE_EQ(first->GetLimit(), 123.0);
        }
    }
}

// --- rise/fall chill

TEST_F(LimitPagesTest, ChillPageEditsTheAnalysisOwnRangesAndKeepsTheFoodRecipeInStep)
{
    // The sheet is tried with no range, where most controls are off, and with one. In both cases
    // OK has to leave the food recipe and the analysis with equal parameters.
    for (int ranges : {0, 1}) {
        // The run is put together by hand and not through Show, because the recipe has to be a
        // food recipe and the ranges belong to the analysis in its results set.
        MakeRun({});
        // A food run: its recipe keeps the chill parameters.
        auto* food = new CFoodRecipe;
        run->GetProcessFile()->SetRecipe(food, 1);
        prototypeSet = std::make_unique<CResultsSet>();
        prototypeSet->SetCategory(3);
        prototypeSet->SetName("Chill");
        prototypeSet->SetDisplayOptions(new CChillAnalysisDisplayOptions, 1);
        // This analysis is a local that fills the prototype set. What the sheet edits and the test
        // checks at the end is the analysis in the page's own set.
        CRiseFallAnalysis riseFall;
        auto* own = new CRiseFallAnalysisParameters;
        own->ClearRanges();
        for (int i = 0; i < ranges; ++i) {
            CRiseFallRange range;
            range.SetLow(5.0);
            range.SetHigh(60.0);
            own->AddRange(range);
        }
        // The advanced list is on but empty, so that one switch on the page leads back to the
        // simple list and the alarms found afterwards must come from that switch.
        own->SetPerRangeAlarms(1);
        own->DeleteAlarmParameters();
        riseFall.SetParameters(own);
        prototypeSet->AddAnalysis(&riseFall);
        // The prototype set must be complete by now, with its analysis added, as it is what gets
        // shown; the page is available only afterwards.
        ShowWithSet();
        page = view.GetPage(0);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->GetResultsSet(), nullptr);
        for (int i = 0; i < 3; ++i)
            page->SetSheetPageShown(i, 1);
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        EXPECT_EQ(sheet->GetHelpTopic(), 24093u);
        EXPECT_EQ(Run(*sheet, [&](CAnalysisPropertySheet& s) {
                      auto* chill = FindPage<CAnalysisPropertyPageRiseFallChill>(s);
                      ASSERT_NE(chill, nullptr);
                      if (ranges == 0) {
                          for (int id : {int(RisePage::IDC_ALARM_RANGE), int(RisePage::IDC_DELETE_RANGE),
                                         IDC_LIMIT_ADD_ALARM, IDC_LIMIT_DELETE_ALARM})
                              EXPECT_FALSE(chill->GetDlgItem(id)->isEnabled()) << id;
                          // Nothing is edited without a range, but the sheet still ends with OK,
                          // so the comparison with the food recipe also covers an unchanged page.
                          return;
                      }
                      // No limit on the ranges here.
                      EXPECT_TRUE(chill->GetDlgItem(RisePage::IDC_ADD_RANGE)->isEnabled());
                      // The advanced flag was set above, so this leaves the advanced list, and the
                      // empty alarm list is filled with the 12 alarms of the simple one.
                      chill->OnAdvancedAlarms();
                      EXPECT_EQ(chill->GetWorkingCopy()->GetAlarmParametersCount(), 12);
                  }, true),
                  IDOK);
        // Read from the analysis in the page's set and not from the recipe, as the chill page
        // edits the analysis's own parameters; 4 is again the rise/fall kind.
        const auto* stored =
            dynamic_cast<const CRiseFallAnalysisParameters*>(page->GetResultsSet()->FindAnalysis(4, 0)->GetParameters());
        ASSERT_NE(stored, nullptr);
        // The alarm list was switched only in the pass with one range, so only there is its result
        // known.
        if (ranges == 1) {
            EXPECT_EQ(stored->GetPerRangeAlarms(), 0);
            EXPECT_EQ(stored->GetAlarmParametersCount(), 12);
        }
        // The food recipe's chill parameters equal the analysis's.
        EXPECT_FALSE(food->GetRiseFallParameters()->IsDifferent(stored)) << ranges;
    }
}

} // namespace limit_pages_test
