// The alarm grid base: placeholder row, deleting, probe cells and the probe
// list dialog, the probe and zone texts.
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"

#include <QDialog>

#include <algorithm>

namespace alarm_grid_base_test {

using kalvix::alarm_grids::test::AlarmGridFixture;
using kalvix::alarm_grids::test::Text;

// The least alarm grid: check box, temperature and probes per row.
class CTestAlarmGrid : public CAlarmGrid
{
public:
    // Rebuilds the whole grid from the parameters, one row for each alarm, or the placeholder if
    // there are none. The grid needs its parameters and probe count beforehand, so Prepare has to
    // run first.
    void FillGrid() override
    {
        // AddAlarmRow appends, so without clearing the rows a second fill would show each alarm
        // twice.
        SetRowCount(0);
        SetColCount(3);
        // A row shows at most ten probe buttons: a run of 14 probes gets 10 and a run of 6 gets 6.
        m_nBankSize = std::min(m_nProbeCount, 10);
        SetProbeButtonColours();
        // Has to be reset on each fill. A flag left over from an earlier empty list would make
        // StoreGrid return early and lose the edits.
        m_bPlaceholderShown = 0;
        for (int i = 0; i < m_pAnalysisParameters->GetAlarmParametersCount(); ++i)
            AddAlarmRow(1, "limit", 2, kValueTemperature, 3, i);
        if (!m_pAnalysisParameters->HasAlarms())
            AddPlaceholderRow();
    }
    void StoreGrid() override
    {
        // The placeholder takes up a grid row with no alarm behind it, so the loop below would
        // otherwise ask for alarm 0 of an empty list.
        if (m_bPlaceholderShown)
            return;
        for (int i = 0; i < GetRowCount(); ++i)
            StoreAlarmRow(1, 2, kValueTemperature, 3, i);
    }
    void AddAlarm() override
    {
        // The placeholder goes first, so that the new alarm lands in row 1 and StoreGrid works
        // again.
        if (m_bPlaceholderShown)
            RemovePlaceholderRow();
        // The alarm has to be in the parameters before its row is made, because the row is given
        // the alarm's index, which is the new count minus 1.
        m_pAnalysisParameters->AddAlarmParameters(new CAlarmParametersDouble(1, 100.0));
        AddAlarmRow(1, "limit", 2, kValueTemperature, 3, m_pAnalysisParameters->GetAlarmParametersCount() - 1);
    }
};

class AlarmGridBaseTest : public AlarmGridFixture
{
protected:
    // Appends enabled alarms with limits 100, 101 and so on, so that a limit tells which alarm it
    // belongs to. The run, if given, sets the probe count the fill works with.
    void Fill(int alarms, CVekfile* run = nullptr)
    {
        for (int i = 0; i < alarms; ++i)
            parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 100.0 + i, 1));
        Prepare(grid, &parameters, run);
        grid.FillGrid();
    }
    // Gives the alarm's own probe list, not a copy. A test that changes it changes the parameters
    // directly, and the buttons show that only after another FillGrid.
    CAlarmProbes* Probes(int index) { return parameters.GetAlarmParameters(index)->GetProbes(); }

    // Declared before the grid, which keeps a plain pointer to it, so the grid is destroyed first.
    CAnalysisParameters parameters;
    CTestAlarmGrid grid;
};

TEST_F(AlarmGridBaseTest, AnEmptyListShowsThePlaceholderUntilAnAlarmIsAdded)
{
    Fill(0, Run());
    EXPECT_TRUE(grid.IsPlaceholderShown());
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 0).GetString()), Text(33541));
    // Storing while the placeholder shows must not turn that row into an alarm.
    grid.StoreGrid();
    EXPECT_EQ(parameters.GetAlarmParametersCount(), 0);

    grid.AddAlarm();
    EXPECT_FALSE(grid.IsPlaceholderShown());
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetValueRowCol(1, 0), CString(""));

    // Deleting the only alarm has to bring the placeholder back, so the grid never ends up with no
    // rows.
    grid.SetCurrentCell(1, 2);
    grid.DeleteCurrentAlarm(TRUE);
    EXPECT_TRUE(grid.IsPlaceholderShown());
    EXPECT_EQ(parameters.GetAlarmParametersCount(), 0);
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 0).GetString()), Text(33541));
    // While the placeholder shows, delete is refused.
    grid.DeleteCurrentAlarm(TRUE);
    EXPECT_EQ(grid.GetRowCount(), 1);
}

// The current cell keeps its row number, where the following alarm now stands, and its column.
// Deleting row 1 stays on row 1, now with limit 101. Deleting row 3 of 3 has no following row, so
// the cell falls back to row 2.
TEST_F(AlarmGridBaseTest, DeletingMovesTheCurrentCellToTheNextRow)
{
    struct Case
    {
        int deleted;
        ROWCOL expectedRow;
        double firstLeft;
    };
    for (const Case& c : {Case{3, 2, 100.0}, Case{1, 1, 101.0}}) {
        CAnalysisParameters fresh;
        CTestAlarmGrid three;
        for (int i = 0; i < 3; ++i)
            fresh.AddAlarmParameters(new CAlarmParametersDouble(1, 100.0 + i, 1));
        Prepare(three, &fresh);
        three.FillGrid();
        three.SetCurrentCell(c.deleted, 2);
        three.DeleteCurrentAlarm(TRUE);
        ROWCOL row = 0, col = 0;
        ASSERT_TRUE(three.GetCurrentCell(row, col));
        EXPECT_EQ(row, c.expectedRow) << c.deleted;
        EXPECT_EQ(col, 2u);
        ASSERT_EQ(fresh.GetAlarmParametersCount(), 2);
        EXPECT_DOUBLE_EQ(fresh.GetAlarmParameters(0)->GetDoubleValue(), c.firstLeft);
        EXPECT_EQ(three.GetValueRowCol(2, 0), CString("2"));   // renumbered
    }
}

// All probes and no probes are different states: the first is a marker of its own, the second a
// list with a count of 0. A new alarm starts with the marker, and storing untouched buttons must
// keep it.
TEST_F(AlarmGridBaseTest, ButtonsStoreEveryProbeAsAllAndNoneAsAnEmptyList)
{
    Fill(1, Run(6));
    EXPECT_TRUE(Probes(0)->IsAllProbes());
    grid.StoreGrid();
    EXPECT_TRUE(Probes(0)->IsAllProbes());

    for (int i = 0; i < 6; ++i)
        grid.SetButtonBankProbeOn(1, 3, i, FALSE);
    grid.StoreGrid();
    EXPECT_EQ(Probes(0)->GetCount(), 0);

    // Buttons and stored probes both count from 0, so buttons 1 and 4 are stored as 1 and 4.
    grid.SetButtonBankProbeOn(1, 3, 1, TRUE);
    grid.SetButtonBankProbeOn(1, 3, 4, TRUE);
    grid.StoreGrid();
    EXPECT_EQ(Probes(0)->GetProbes(), (std::vector<int>{1, 4}));

    // With every button on again, the row is stored as the marker and not as the list 0 to 5.
    for (int i = 0; i < 6; ++i)
        grid.SetButtonBankProbeOn(1, 3, i, TRUE);
    grid.StoreGrid();
    EXPECT_TRUE(Probes(0)->IsAllProbes());
}

// Buttons stand for probes 0 to 9 only, so storing has to merge them with the list already there.
// Probes 2 and 5 come from the buttons, while probe 12 has none and must be carried over from the
// old list.
TEST_F(AlarmGridBaseTest, ProbesBeyondTheShownButtonsAreKept)
{
    Fill(1, Run(14));   // ten buttons shown
    // The new alarm is set to all probes, so that has to be cleared before single probes are
    // picked.
    Probes(0)->RemoveAll();
    Probes(0)->AddProbe(2);
    Probes(0)->AddProbe(12);
    grid.FillGrid();
    EXPECT_TRUE(grid.GetButtonBankProbeOn(1, 3, 2));
    EXPECT_FALSE(grid.GetButtonBankProbeOn(1, 3, 3));
    EXPECT_EQ(grid.GetButtonBankMode(1, 3), 2);   // partial selection beyond the buttons
    grid.SetButtonBankProbeOn(1, 3, 5, TRUE);
    grid.StoreGrid();
    EXPECT_EQ(Probes(0)->GetProbes(), (std::vector<int>{2, 5, 12}));
}

TEST_F(AlarmGridBaseTest, UncheckingARowGreysItsButtonsAndKeepsItsProbes)
{
    Fill(1, Run(6));
    grid.SetButtonBankProbeOn(1, 3, 0, FALSE);
    grid.SetValueRange(CGXRange(1, 1), "0");
    // The handler is called by hand after the cell is set. It also stores the buttons, since probe
    // 0 is gone from the parameters below although StoreGrid is never called.
    grid.OnAlarmCheckChanged(1, 1, 3);
    DWORD bits = 0;
    grid.GetProbeButtonBankProperties(1, 3, bits);
    EXPECT_NE(bits & GX_BANK_DISABLED, 0u);
    EXPECT_EQ(Probes(0)->GetProbes(), (std::vector<int>{1, 2, 3, 4, 5}));

    grid.SetValueRange(CGXRange(1, 1), "1");
    grid.OnAlarmCheckChanged(1, 1, 3);
    grid.GetProbeButtonBankProperties(1, 3, bits);
    EXPECT_EQ(bits & GX_BANK_DISABLED, 0u);
    EXPECT_FALSE(grid.GetButtonBankProbeOn(1, 3, 0));
    EXPECT_TRUE(grid.GetButtonBankProbeOn(1, 3, 1));
}

// Probes are stored from 0 but shown from 1, so 0, 1, 2 and 4 read as 1 to 3 and 5.
TEST_F(AlarmGridBaseTest, TheProbeTextJoinsRunsOfNumbersAndIsCut)
{
    CVekfile* run = Run(40);
    Fill(1, run);
    const std::string hash = Text(33658);
    const std::vector<int> picked{0, 1, 2, 4};
    Probes(0)->RemoveAll();
    for (int p : picked)
        Probes(0)->AddProbe(p);
    EXPECT_EQ(std::string(grid.FormatProbeRangeText(parameters.GetAlarmParameters(0), 1).GetString()),
              hash + "1 - " + hash + "3, " + hash + "5");

    // Every second probe leaves nothing to join, so the text lists 20 single numbers. Their digits
    // and separators alone take 35 + 38 = 73 characters, well over the limit of 50. The ending is
    // added after the cut, so the result is longer than 50 by the length of that ending.
    Probes(0)->RemoveAll();
    for (int p = 0; p < 40; p += 2)
        Probes(0)->AddProbe(p);
    const std::string cut = grid.FormatProbeRangeText(parameters.GetAlarmParameters(0), 1).GetString();
    EXPECT_EQ(cut.size(), 50 + Text(33760).size());
    EXPECT_EQ(cut.substr(50), Text(33760));

    Probes(0)->RemoveAll();
    EXPECT_EQ(std::string(grid.FormatProbeRangeText(parameters.GetAlarmParameters(0), 1).GetString()), Text(33543));
    // A probe switched off in the run is left out of the text.
    Probes(0)->AddProbe(-1);
    // Index 1 is the second probe. With the count lowered to 3, all probes would read as one run
    // from 1 to 3, and the disabled probe splits it into two single numbers.
    run->GetProbeResult(1)->SetEnabled(0);
    grid.m_nProbeCount = 3;
    EXPECT_EQ(std::string(grid.FormatProbeRangeText(parameters.GetAlarmParameters(0), 1).GetString()),
              hash + "1, " + hash + "3");
}

TEST_F(AlarmGridBaseTest, TheProbeDialogOffersAtMost408Probes)
{
    parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 100.0, 1));
    Prepare(grid, &parameters);
    // Set by hand because no run is given. 500 is more than the dialog's 408 buttons, which leaves
    // 92 probes the user can't reach there.
    grid.m_nProbeCount = 500;
    grid.FillGrid();
    int offered = -1;
    // Stands in for the modal loop, so the dialog has to be initialised here before its buttons
    // can be used.
    dialogHandler = [&offered](QDialog& dialog) {
        auto& probes = dynamic_cast<CProbeListDlg&>(dialog);
        probes.EnsureInitialised();
        offered = probes.GetButtonBank()->GetButtonCount();
        // A latched button means the probe is not chosen, so latching button 0 removes probe 0 and
        // keeps the rest.
        probes.GetButtonBank()->GetButton(0)->SetState(CEnhancedButton::StateLatched);
        probes.OnOK();
        return IDOK;
    };
    grid.EditAlarmProbes(1, 1, 3);
    EXPECT_EQ(offered, 408);
    // Probes beyond the dialog's stay chosen: all but the first.
    const CAlarmProbes* probes = Probes(0);
    // 500 probes less the first leave 499, so index 0 holds probe 1 and index 498 holds probe 499.
    ASSERT_EQ(probes->GetCount(), 499);
    EXPECT_EQ(probes->GetProbe(0), 1);
    EXPECT_EQ(probes->GetProbe(498), 499);

    // Not editable: the choice is not taken.
    grid.m_bEditable = 0;
    dialogHandler = [](QDialog& dialog) {
        auto& probes = dynamic_cast<CProbeListDlg&>(dialog);
        probes.EnsureInitialised();
        probes.OnOK();
        return IDOK;
    };
    grid.EditAlarmProbes(1, 1, 3);
    EXPECT_EQ(Probes(0)->GetCount(), 499);
}

TEST_F(AlarmGridBaseTest, ZoneNumbersAndIdLookUps)
{
    // The text for all zones serves as an entry of the choice list and carries its line break.
    // FormatZoneNumber gives it without one, so the breaks are stripped before comparing.
    std::string all = Text(33542);
    std::erase(all, '\r');
    std::erase(all, '\n');
    EXPECT_EQ(std::string(CAlarmGrid::FormatZoneNumber(-1).GetString()), all);
    EXPECT_EQ(CAlarmGrid::FormatZoneNumber(0), CString("#1"));
    // The entry for all zones comes first, then one numbered line for each zone. With no zones the
    // list is a different single text.
    grid.m_nZoneCount = 2;
    EXPECT_EQ(std::string(grid.BuildZoneChoiceList().GetString()), Text(33542) + "1\r\n2\r\n");
    grid.m_nZoneCount = 0;
    EXPECT_EQ(std::string(grid.BuildZoneChoiceList().GetString()), Text(33543));

    grid.m_arrIds.Add(4);
    grid.m_arrIds.Add(8);
    EXPECT_EQ(grid.FindIdIndex(8), 1);
    // An unknown id gives 0, the same index as the first entry, so a caller can't tell a miss from
    // a hit on id 4.
    EXPECT_EQ(grid.FindIdIndex(16), 0);
    EXPECT_EQ(grid.GetIdAt(1), 8u);
    EXPECT_EQ(grid.GetIdAt(2), 0u);
}

// The second argument is itself the highest valid choice: 5 with a limit of 4 gives 4, and with a
// limit of 2 gives 2 rather than one step down. A limit of 0 leaves nothing to choose and gives
// -1.
TEST_F(AlarmGridBaseTest, ChoicesOfAShrunkListFallOntoItsLastEntry)
{
    EXPECT_EQ(ClampNumberedChoice(3, 5), 3);
    EXPECT_EQ(ClampNumberedChoice(5, 4), 4);
    EXPECT_EQ(ClampNumberedChoice(5, 2), 2);   // two at once: still on the list
    EXPECT_EQ(ClampNumberedChoice(0, 0), -1);
}

} // namespace alarm_grid_base_test
