// A max/min alarm grid in a dialog over the sample run's recipe, driven as
// its owner drives it: an alarm added to the custom list, typed in
// Fahrenheit, bound to a zone and given probes in the probe list dialog;
// the run saved and reopened shows the same alarm, and the grid without a
// window gives the alarm list a report prints.
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/ui/dialog.h"

#include <QTemporaryDir>

namespace alarm_host_dialog_test {

using kalvix::alarm_grids::test::AlarmGridFixture;
using kalvix::alarm_grids::test::Text;

constexpr UINT kGridId = 1500;
constexpr short kMaxMinType = CMaximumMinimumAnalysisParameters::kTypeCode;

// The owner: it makes the grid over its client area and forwards the
// grid's notifications to it, as a settings page does.
class CAlarmHostDlg : public CDialog
{
public:
    // Creates the grid as a child of the dialog and connects its two notifications. The grid only
    // reports clicks, and it is these handlers that open the probe dialog or update the row, so
    // without them a click would change no alarm.
    explicit CAlarmHostDlg(CMaxMinAlarmGrid& grid) : m_grid(grid)
    {
        resize(760, 240);
        m_grid.Create(0, CRect(0, 0, 740, 220), this, kGridId);
        QObject::connect(&m_grid, &CGXGrid::mouseNotification, this,
                         [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
                             // The message is tested as well as the column, so that other mouse
                             // notifications over the probe cells don't open the dialog.
                             if (msg == GXN_LBUTTONCLICKED && static_cast<int>(mouse->nCol) == m_grid.m_nProbeCol)
                                 m_grid.EditAlarmProbes(mouse->nRow, m_grid.m_nCheckCol, m_grid.m_nProbeCol);
                         });
        QObject::connect(&m_grid, &CGXGrid::buttonNotification, this,
                         [this](UINT, WPARAM, GX_BUTTON* button, LRESULT*) {
                             // Checking or unchecking a row has to grey or free its probe buttons,
                             // which OnAlarmCheckChanged does for the row reported.
                             if (static_cast<int>(button->nCol) == m_grid.m_nCheckCol)
                                 m_grid.OnAlarmCheckChanged(button->nRow, m_grid.m_nCheckCol, m_grid.m_nProbeCol);
                         });
    }

private:
    // Only a reference, so the grid has to outlive the dialog. The tests declare the grid first
    // for that reason.
    CMaxMinAlarmGrid& m_grid;
};

class AlarmHostDialogTest : public AlarmGridFixture
{
protected:
    // Replaces the run with one whose recipe surely has max/min parameters and no alarms in them,
    // so the first alarm added is alarm 0.
    AlarmHostDialogTest()
    {
        m_run = MakeSampleRun(6, 60, [](int probe, int sample) { return 20.0 + 3.0 * sample - probe; }, true);
        CRecipe* recipe = m_run->GetRecipe();
        // Without this the lookup could give null, and the calls below use its result unchecked.
        if (!recipe->FindAnalysisParameters(kMaxMinType, 0))
            recipe->AddAnalysisParameters(new CMaximumMinimumAnalysisParameters);
        Parameters(m_run.get())->DeleteAlarmParameters();
        Parameters(m_run.get())->GetZoneCalculation().SetCalculationType(0);
    }
    // Looks the parameters up in the run's recipe on each call, so the same helper serves the
    // original run and the reopened one. The result is null if the recipe has no such analysis.
    static CAnalysisParameters* Parameters(CVekfile* run)
    {
        return run->GetRecipe()->FindAnalysisParameters(kMaxMinType, 0);
    }
    // The grid set up as a max/min page sets it up, zones offered.
    void SetUp(CMaxMinAlarmGrid& grid, CVekfile* run)
    {
        grid.Initialize();
        grid.m_pUnitsFormatter = &formatter;
        grid.m_pProbeColours = &colours;
        grid.m_pHelpUtility = HelpUtility();
        grid.m_pAnalysisParameters = Parameters(run);
        grid.SetVekfile(run);
        grid.m_bCustomAlarms = 1;
        grid.m_bOption1 = 1;
        grid.m_nZoneCount = 4;
        // The zone count has to be set before this, because the choice list is built from it. Four
        // zones and the entry for all zones make the 5 choices. FillGrid comes last, since it
        // makes the rows from everything set above.
        grid.SetZoneChoiceList(grid.BuildZoneChoiceList(), 5);
        grid.FillGrid();
    }
    // Calls the grid's own click handler at the middle of the cell. The click thus takes the full
    // way through the grid's notification and the host to EditAlarmProbes, and from there to the
    // dialog handler.
    void Click(CGXGrid& grid, int row, int col)
    {
        grid.OnLButtonClickedRowCol(row, col, 0, grid.CalcRectFromRowCol(row, col).CenterPoint());
    }
};

TEST_F(AlarmHostDialogTest, AnAlarmTypedInFahrenheitSurvivesSavingTheRun)
{
    Fahrenheit();
    {
        // Grid and host live only in this block. What is checked after it can therefore come only
        // from the run's parameters, not from cells still open.
        CMaxMinAlarmGrid grid;
        CAlarmHostDlg host(grid);
        SetUp(grid, m_run.get());
        EXPECT_TRUE(grid.IsPlaceholderShown());
        grid.AddAlarm();
        grid.SetValueRange(CGXRange(1, grid.m_nCheckCol), "1");
        // Setting the cell is followed by the call the host would make on a real click, so that
        // the row's probe buttons are freed.
        grid.OnAlarmCheckChanged(1, grid.m_nCheckCol, grid.m_nProbeCol);
        // Typed in Fahrenheit and stored in Celsius: (482 - 32) / 1.8 = 250.
        grid.SetCellValue(1, grid.m_nValueCol, 482.0);
        // Choice 0 is the entry for all zones, so choice 2 is the second zone, stored as zone 1.
        grid.SetControlChoice(1, grid.m_nZoneCol, 2);

        int offered = 0;
        dialogHandler = [&offered](QDialog& dialog) {
            auto& probes = dynamic_cast<CProbeListDlg&>(dialog);
            probes.EnsureInitialised();
            offered = probes.GetButtonBank()->GetButtonCount();
            // Latching takes a probe out of the choice. With six buttons, latching 3 to 5 leaves
            // probes 0 to 2.
            for (int i = 3; i < offered; ++i)
                probes.GetButtonBank()->GetButton(i)->SetState(CEnhancedButton::StateLatched);
            probes.OnOK();
            // Hands on the end code set by OnOK, as the modal loop would, so that the grid sees
            // the dialog as confirmed.
            return probes.GetEndCode();
        };
        Click(grid, 1, grid.m_nProbeCol);
        EXPECT_EQ(offered, 6);
        // The choice made in the dialog has to show in the row's buttons before anything is
        // stored, since StoreGrid reads the probes from there.
        EXPECT_TRUE(grid.GetButtonBankProbeOn(1, grid.m_nProbeCol, 2));
        EXPECT_FALSE(grid.GetButtonBankProbeOn(1, grid.m_nProbeCol, 3));
        grid.StoreGrid();
    }
    const CAlarmParameters* stored = Parameters(m_run.get())->GetAlarmParameters(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored->GetDoubleValue(), 250.0, 1e-9);

    QTemporaryDir folder;
    const std::string path = folder.filePath("alarm run.vek").toStdString();
    ASSERT_TRUE(WriteSampleRun(m_run.get(), path.c_str()));
    CVekfile reopened(0);
    CString error;
    // A result of 1 means the run was loaded. The error text is printed only if it was not, and
    // the test stops there because the rest needs the recipe.
    ASSERT_EQ(LoadVekfile(&reopened, CString(path.c_str()), error, 0), 1) << error.GetString();
    ASSERT_NE(reopened.GetRecipe(), nullptr);
    CAnalysisParameters* parameters = Parameters(&reopened);
    ASSERT_NE(parameters, nullptr);
    ASSERT_EQ(parameters->GetAlarmParametersCount(), 1);
    const CAlarmParameters* alarm = parameters->GetAlarmParameters(0);
    EXPECT_EQ(alarm->GetAlarmType(), 1);
    EXPECT_EQ(alarm->GetEnabled(), 1);
    EXPECT_NEAR(alarm->GetDoubleValue(), 250.0, 1e-9);
    EXPECT_EQ(alarm->GetZone(), 1);
    EXPECT_EQ(alarm->GetProbes()->GetProbes(), (std::vector<int>{0, 1, 2}));

    CMaxMinAlarmGrid shown;
    CAlarmHostDlg host(shown);
    // The unit is still Fahrenheit, so the 250 read from the file has to show as 250 * 1.8 + 32 =
    // 482 again.
    SetUp(shown, &reopened);
    int error2 = 0;
    EXPECT_DOUBLE_EQ(shown.GetCellDoubleValue(1, shown.m_nValueCol, error2), 482.0);
    EXPECT_EQ(shown.GetControlChoice(1, shown.m_nZoneCol), 2);
    // Type choices count from 0, so the stored type 1 is choice 0.
    EXPECT_EQ(shown.GetControlChoice(1, shown.m_nTypeCol), 0);
    for (int probe = 0; probe < 6; ++probe)
        EXPECT_EQ(shown.GetButtonBankProbeOn(1, shown.m_nProbeCol, probe) != FALSE, probe < 3) << probe;

    // The alarm list of a report, from a grid that has no window.
    formatter.SetTemperatureUnit(0);
    // This grid is never created, initialised or filled. The text methods get by with the
    // parameters, the formatter and the run, so those have to be set, and the alarm is handed to
    // them directly.
    CMaxMinAlarmGrid printing;
    printing.m_bCustomAlarms = 1;
    printing.m_pAnalysisParameters = parameters;
    printing.m_pUnitsFormatter = &formatter;
    printing.SetVekfile(&reopened);
    const std::string hash = Text(33658);
    EXPECT_EQ(std::string(printing.GetAlarmKindText(1).GetString()), Text(33714));
    EXPECT_EQ(std::string(printing.GetAlarmText(alarm, 1).GetString()),
              std::string(AlarmGridFormat1(33666, formatter.GetTemperatureUnitText().c_str()).GetString()));
    // The unit was set back to Celsius, so the stored 250 is printed without conversion.
    EXPECT_EQ(std::string(printing.GetValueText(alarm, 1).GetString()), formatter.FormatTemperature(250.0));
    EXPECT_EQ(std::string(printing.FormatProbeRangeText(alarm, 1).GetString()), hash + "1 - " + hash + "3");
    // Stored zone 1 prints as number 2, because zones are stored from 0 and shown from 1.
    EXPECT_EQ(printing.GetZoneText(alarm), CString("#2"));
}

} // namespace alarm_host_dialog_test
