// The wave-solder settings page over the result-grid tests' run (five
// ordinary temperature probes, one of probe type 7 and a humidity probe):
// the two layouts by recipe type, the entries it refuses, the pallet's
// probes, the probe buttons without a pallet, the rules between the result
// columns, the alarm list and a locked process file.
#include "kalvix/analysisui/ui/settings/analysis_property_page_wave_solder.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/wave_solder_alarm_grid.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <vector>

namespace wave_solder_page_test {

using settings_sheet_fixture::Bytes;
using Page = CAnalysisPropertyPageWaveSolder;
using Options = CWaveSolderAnalysisDisplayOptions;

class WaveSolderPageTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    // A wave-solder analysis in a recipe of the type, with extra ordinary
    // temperature probes added to the run.
    void ShowWave(int recipeType, int extraProbes = 0, std::vector<int> overlays = {})
    {
        auto* analysis = new CWaveSolderAnalysis;
        analysis->SetDisplayOptions(new Options);
        result_grid_fixture::SRunShape shape;
        shape.overlays = std::move(overlays);
        Show(analysis, new CWaveSolderAnalysisParameters, shape, [&](CVekfile& r) {
            r.GetRecipe()->SetRecipeType(recipeType);
            for (int n = 0; n < extraProbes; ++n)
                r.AddProbeResult(result_grid_fixture::MakeTrace(8 + n, 240));
        });
    }
    CWaveSolderAnalysisParameters* Recipe() const
    {
        return dynamic_cast<CWaveSolderAnalysisParameters*>(RecipeParameters(CWaveSolderAnalysisParameters::kTypeCode));
    }
    Options* DisplayOptions() const
    {
        return dynamic_cast<Options*>(page->GetResultsSet()->GetAnalysis(0)->GetDisplayOptions());
    }
    static void Type(CPropertyPage& p, int id, const char* text) { p.GetDlgItemAs<QLineEdit>(id)->setText(text); }
    static bool Checked(CPropertyPage& p, int id) { return p.GetDlgItemAs<QAbstractButton>(id)->isChecked(); }
    static void Click(CPropertyPage& p, int id) { p.GetDlgItemAs<QAbstractButton>(id)->click(); }
};

TEST_F(WaveSolderPageTest, TheRecipeTypeChoosesTheLayout)
{
    struct Row
    {
        int recipeType;
        UINT templateId;
        bool pallet;
    };
    for (const Row& row : {Row{11, IDD_WAVE_SOLDER_NO_PALLET_PAGE, false}, Row{7, IDD_WAVE_SOLDER_PAGE, true},
                           Row{3, IDD_WAVE_SOLDER_PAGE, true}}) {
        SCOPED_TRACE(row.recipeType);
        ShowWave(row.recipeType);
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        EXPECT_EQ(sheet->GetHelpTopic(), row.templateId);
        EXPECT_EQ(RunPage<Page>([&](Page& p) {
            EXPECT_EQ(p.GetTemplateId(), row.templateId);
            EXPECT_EQ(p.HasPallet(), row.pallet);
            EXPECT_EQ(p.GetDlgItem(Page::IDC_PROBE_DISTANCE) != nullptr, row.pallet);
            EXPECT_EQ(p.GetDlgItem(Page::IDC_CONTACT_LEVEL) != nullptr, !row.pallet);
            EXPECT_EQ(p.GetDlgItem(Page::IDC_SHOW_WAVE_DELTA_T) != nullptr, !row.pallet);
            EXPECT_EQ(p.GetProbeBank() != nullptr, !row.pallet);
        }, true), IDOK);
    }
}

// A recipe without wave-solder parameters leaves nothing of the recipe to
// edit, but the result columns are the analysis's own: they show as stored
// and OK keeps them (an unfilled page used to clear every column).
TEST_F(WaveSolderPageTest, WithoutRecipeParametersTheColumnsShowAndStay)
{
    auto* analysis = new CWaveSolderAnalysis;
    auto* options = new Options;
    options->SetSwitch(Options::kShowLineSpeed, 0);
    analysis->SetDisplayOptions(options);
    Show(analysis, new CMaximumMinimumAnalysisParameters, {},
         [](CVekfile& r) { r.GetRecipe()->SetRecipeType(kWaveSolderPalletLayout); });
    ASSERT_EQ(Recipe(), nullptr);
    EXPECT_EQ(RunPage<Page>([](Page& p) {
        EXPECT_TRUE(Checked(p, Page::IDC_SHOW_PEAK));
        EXPECT_FALSE(Checked(p, Page::IDC_SHOW_LINE_SPEED));
        EXPECT_FALSE(p.GetDlgItem(Page::IDC_SLOPE_TIME)->isEnabled());
        Click(p, Page::IDC_SHOW_RISE_TIME);
    }, true), IDOK);
    EXPECT_EQ(DisplayOptions()->GetSwitch(Options::kShowPeakTemp), 1);
    EXPECT_EQ(DisplayOptions()->GetSwitch(Options::kShowLineSpeed), 0);
    EXPECT_EQ(DisplayOptions()->GetSwitch(Options::kShowRiseTime), 0);
}

TEST_F(WaveSolderPageTest, EntriesOutsideTheirRangesAreRefused)
{
    struct Row
    {
        int id;
        const char* text;
        bool accepted;
        const char* message;   // the start of the message shown, when one is
    };
    // The tests' formatter shows times in milliseconds and lengths in mm.
    for (const Row& row : {Row{Page::IDC_SLOPE_TIME, "49", false, nullptr}, Row{Page::IDC_SLOPE_TIME, "50", true, nullptr},
                           Row{Page::IDC_SLOPE_TIME, "604800000", true, nullptr},
                           Row{Page::IDC_SLOPE_TIME, "604800001", false, nullptr},
                           Row{Page::IDC_WINDOW_HIGH, "120", false, "The upper temperature"},
                           Row{Page::IDC_WINDOW_HIGH, "121", true, nullptr},
                           Row{Page::IDC_PROBE_DISTANCE, "99.9", false, nullptr},
                           Row{Page::IDC_PROBE_DISTANCE, "1999.6", true, nullptr}}) {
        SCOPED_TRACE(row.text);
        ShowWave(7);
        const Bytes before = RecipeBytes();
        settings_sheet_fixture::SMessageCounter messages;
        const INT_PTR result = RunPage<Page>([&](Page& p) {
            // The recipe's window is 120 to 183 degC.
            EXPECT_TRUE(Checked(p, Page::IDC_WINDOW));
            Type(p, row.id, row.text);
        }, true);
        EXPECT_EQ(result, row.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(messages.count > 0, !row.accepted) << messages.last.GetString();
        if (row.message != nullptr) {
            EXPECT_EQ(messages.last.Find(row.message), 0) << messages.last.GetString();
        }
        if (!row.accepted) {
            EXPECT_EQ(RecipeBytes(), before);
            continue;
        }
        if (row.id == Page::IDC_SLOPE_TIME) {
            EXPECT_EQ(Recipe()->m_slope.GetSlopePeriod().GetMilliseconds(), std::atoll(row.text));
        }
        if (row.id == Page::IDC_WINDOW_HIGH) {
            EXPECT_DOUBLE_EQ(Recipe()->m_rise.GetRange(0)->GetHigh(), 121.0);
        }
        if (row.id == Page::IDC_PROBE_DISTANCE) {
            EXPECT_EQ(run->m_nSpeedProbeDistance, 1999);
        }
    }
}

TEST_F(WaveSolderPageTest, PalletOrientationFollowsTheNumberOfTemperatureProbes)
{
    struct Row
    {
        int extraProbes;          // five ordinary probes to begin with
        int storedLayout;         // the run's orientation before
        bool firstEnabled;        // orientation 0 offered
        bool secondChecked;
        int layoutAfter;
        int speedProbe1After;
    };
    for (const Row& row : {Row{1, 0, true, false, 0, 5}, Row{2, 0, false, true, 1, 5}, Row{0, 0, true, false, 0, -1}}) {
        SCOPED_TRACE(row.extraProbes);
        ShowWave(7, row.extraProbes);
        run->m_nWaveProbeLayout = row.storedLayout;
        run->m_nSpeedProbe1 = -1;
        const int n = 5 + row.extraProbes;
        EXPECT_EQ(RunPage<Page>([&](Page& p) {
            EXPECT_EQ(p.GetDlgItem(Page::IDC_ORIENTATION_0)->isEnabled(), row.firstEnabled);
            EXPECT_EQ(Checked(p, Page::IDC_ORIENTATION_1), row.secondChecked);
            const CString text = kalvix::ui::GetControlText(p.GetDlgItem(Page::IDC_PALLET_PROBES));
            if (n == 5) {
                // Orientation 0 places nothing on five probes: probe 1 throughout.
                EXPECT_EQ(text.Find("7"), -1) << text.GetString();
                EXPECT_EQ(text.Find("4"), -1) << text.GetString();
            }
        }, true), IDOK);
        EXPECT_EQ(run->m_nWaveProbeLayout, row.layoutAfter);
        EXPECT_EQ(run->m_nSpeedProbe1, row.layoutAfter == 1 ? n - 2 : row.speedProbe1After);
    }
}

TEST_F(WaveSolderPageTest, WithoutAPalletProbeButtonsChooseTheProbes)
{
    struct Row
    {
        int extraProbes;
        int buttons;
        bool listShown;
        std::vector<int> overlays;
    };
    // Seven probes of the run itself, then 30; an overlaid run's probes get
    // no buttons (the choice is of the run's own probes).
    for (const Row& row : {Row{0, 7, false, {}}, Row{23, Page::kMaxProbeButtons, true, {}}, Row{0, 7, false, {8}}}) {
        SCOPED_TRACE(row.extraProbes);
        SCOPED_TRACE(row.overlays.size());
        ShowWave(11, row.extraProbes, row.overlays);
        EXPECT_EQ(RunPage<Page>([&](Page& p) {
            CProbeButtonBank* bank = p.GetProbeBank();
            ASSERT_NE(bank, nullptr);
            EXPECT_EQ(bank->GetButtonCount(), row.buttons);
            EXPECT_EQ(p.GetDlgItem(Page::IDC_PROBE_LIST)->isVisibleTo(&p), row.listShown);
            // The probe of type 7 takes no part.
            EXPECT_EQ(bank->GetButton(2)->GetState(), CEnhancedButton::StateDisabled);
            bank->GetButton(1)->SetState(CEnhancedButton::StateLatched);
        }, true), IDOK);
        EXPECT_EQ(Recipe()->IsProbeIncluded(0), 1);
        EXPECT_EQ(Recipe()->IsProbeIncluded(1), 0);
    }
}

TEST_F(WaveSolderPageTest, OneContactColumnStaysShown)
{
    struct Row
    {
        int recipeType;
        std::initializer_list<int> cleared;   // unchecked first
        int last;                             // then this one
        bool stays;
    };
    for (const Row& row : {Row{7, {Page::IDC_SHOW_CONTACT_LENGTH, Page::IDC_SHOW_PARALLELISM}, Page::IDC_SHOW_CONTACT_TIME, true},
                           Row{11, {Page::IDC_SHOW_WAVE_DELTA_T}, Page::IDC_SHOW_CONTACT_TIME, true},
                           Row{11, {Page::IDC_SHOW_CONTACT_TIME}, Page::IDC_SHOW_CONTACT_LENGTH, false}}) {
        SCOPED_TRACE(row.recipeType);
        ShowWave(row.recipeType);
        EXPECT_EQ(RunPage<Page>([&](Page& p) {
            for (int id : row.cleared)
                Click(p, id);
            Click(p, row.last);
            EXPECT_EQ(Checked(p, row.last), row.stays);
            // The total contact time needs both waves and the contact time.
            Click(p, Page::IDC_SHOW_CHIP_WAVE);
            EXPECT_FALSE(p.GetDlgItem(Page::IDC_SHOW_TOTAL_CONTACT)->isEnabled());
            // Without the pre-heat its figures go.
            Click(p, Page::IDC_SHOW_PRE_HEAT);
            EXPECT_FALSE(p.GetDlgItem(Page::IDC_SHOW_MAX_SLOPE)->isEnabled());
            Click(p, Page::IDC_CHECK_ALL);
            EXPECT_TRUE(p.GetDlgItem(Page::IDC_SHOW_MAX_SLOPE)->isEnabled());
            EXPECT_TRUE(p.GetDlgItem(Page::IDC_SHOW_TOTAL_CONTACT)->isEnabled());
            Click(p, Page::IDC_SHOW_LINE_SPEED);
        }, true), IDOK);
        EXPECT_EQ(DisplayOptions()->GetSwitch(Options::kShowLineSpeed), 0);
        EXPECT_EQ(DisplayOptions()->GetSwitch(Options::kShowChipWave), 1);
    }
}

TEST_F(WaveSolderPageTest, LeavingTheFreeListRestoresTheAlarmSet)
{
    ShowWave(7);
    CWaveSolderAnalysisParameters defaults;
    defaults.ResetAlarmParameters(nullptr, Recipe()->m_nOvenTypeCode, run->GetProbeCount());
    CWaveSolderAnalysisParameters gathered;
    defaults.GatherAlarmParameters(&gathered);
    // The recipe keeps one alarm less than its set.
    CWaveSolderAnalysisParameters flat;
    Recipe()->GatherAlarmParameters(&flat);
    ASSERT_GT(flat.GetAlarmParametersCount(), 1);
    flat.DeleteAlarmParametersAt(0);
    Recipe()->DistributeAlarmParameters(&flat);
    const int kept = flat.GetAlarmParametersCount();
    EXPECT_EQ(RunPage<Page>([&](Page& p) {
        EXPECT_FALSE(p.GetDlgItem(IDC_LIMIT_ADD_ALARM)->isVisibleTo(&p));
        p.OnAdvancedAlarms();
        EXPECT_TRUE(p.GetDlgItem(IDC_LIMIT_ADD_ALARM)->isVisibleTo(&p));
        EXPECT_EQ(p.GetWorkingCopy()->GetAlarmParametersCount(), kept);
        p.OnAdvancedAlarms();
        EXPECT_EQ(p.GetWorkingCopy()->GetAlarmParametersCount(), gathered.GetAlarmParametersCount());
    }, true), IDOK);
    CWaveSolderAnalysisParameters stored;
    Recipe()->GatherAlarmParameters(&stored);
    EXPECT_EQ(stored.GetAlarmParametersCount(), gathered.GetAlarmParametersCount());
    EXPECT_EQ(Recipe()->m_nAlarmEditorSwitch, 0);
}

TEST_F(WaveSolderPageTest, CancelAndALockedProcessFileLeaveTheRecipeAndTheRun)
{
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        ShowWave(7);
        if (locked)
            Lock();
        const Bytes before = RecipeBytes();
        const int distance = run->m_nSpeedProbeDistance;
        EXPECT_EQ(RunPage<Page>([&](Page& p) {
            EXPECT_EQ(p.GetDlgItem(Page::IDC_SLOPE_TIME)->isEnabled(), !locked);
            EXPECT_EQ(p.GetDlgItem(IDC_LIMIT_READ_ONLY)->isVisibleTo(&p), locked);
            Type(p, Page::IDC_SLOPE_TIME, "20000");
            Type(p, Page::IDC_PROBE_DISTANCE, "500");
            Click(p, Page::IDC_SHOW_LINE_SPEED);
        }, locked), locked ? IDOK : IDCANCEL);
        EXPECT_EQ(RecipeBytes(), before);
        EXPECT_EQ(run->m_nSpeedProbeDistance, distance);
        // The display options are the user's either way.
        EXPECT_EQ(DisplayOptions()->GetSwitch(Options::kShowLineSpeed), locked ? 0 : 1);
    }
}

} // namespace wave_solder_page_test

namespace wave_solder_page_test {

// Without a pallet a contact level replaces the recipe's time-at levels by
// that one level, whose alarms are not kept per level.
TEST_F(WaveSolderPageTest, TheContactLevelBecomesTheOnlyTimeAtLevel)
{
    ShowWave(11);
    Recipe()->m_level.AddLevel(150.0, 1, -1);
    Recipe()->m_level.SetAlarmsPerLevel(1);
    EXPECT_EQ(RunPage<Page>([&](Page& p) {
        if (!Checked(p, Page::IDC_CONTACT_LEVEL_ON))
            Click(p, Page::IDC_CONTACT_LEVEL_ON);
        Type(p, Page::IDC_CONTACT_LEVEL, "200");
    }, true), IDOK);
    ASSERT_EQ(Recipe()->m_level.GetLevelCount(), 1);
    EXPECT_DOUBLE_EQ(Recipe()->m_level.GetLevel(0), 200.0);
    EXPECT_EQ(Recipe()->m_level.GetAlarmsPerLevel(), 0);
    EXPECT_EQ(Recipe()->m_nLevelSwitch, 1);
}

// The view's options may keep alarms out of the settings: the section goes
// on both layouts, and stays gone after switching lists.
TEST_F(WaveSolderPageTest, TheAlarmSectionFollowsTheViewOption)
{
    for (const int recipeType : {7, 11})
        for (const int shown : {1, 0}) {
            SCOPED_TRACE(::testing::Message() << "recipe " << recipeType << ", alarms shown " << shown);
            ShowWave(recipeType);
            view.GetViewOptions()->m_bAlarmsShown = shown;
            EXPECT_EQ(RunPage<Page>([&](Page& p) {
                QWidget* frame = p.GetDlgItem(IDC_LIMIT_ALARM_FRAME);
                ASSERT_NE(frame, nullptr);
                EXPECT_EQ(frame->isVisibleTo(&p), shown != 0);
                p.OnAdvancedAlarms();
                EXPECT_EQ(frame->isVisibleTo(&p), shown != 0);
            }, false), IDCANCEL);
        }
}

} // namespace wave_solder_page_test
