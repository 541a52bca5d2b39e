// The humidity settings page over the result-grid tests' run: the value and
// time alarms of its two recipe objects in one grid, the temperature probe
// paired with the humidity probe, the result columns, and what OK, Cancel
// and a locked process file leave.
#include "kalvix/analysisui/ui/settings/analysis_property_page_humidity.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/humidity_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace humidity_page_test {

using settings_sheet_fixture::Bytes;
using HumidityPage = CAnalysisPropertyPageHumidityMaxMin;
// One number ties the three recipe objects together: the humidity parameters, the value alarms and
// the time levels are all stored under it, and the lookups below ask for it again.
constexpr int kInstance = HumidityPage::kHumidityInstance;

// Each test builds its run with ShowHumidity, lets the page work on it, then reads the recipe back
// through Values and Times. Those two look the object up at the time of the call, so they need a
// run that has already been shown.
class HumidityPageTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    // Levels may be 0. The tune function sees the analysis before it is shown, so what it sets is
    // already there when the page is built.
    void ShowHumidity(int levels, const std::function<void(CHumidityAnalysis&)>& tune = {})
    {
        auto* analysis = new CHumidityAnalysis;
        // The default is an empty std::function, and calling an empty one throws
        // std::bad_function_call.
        if (tune)
            tune(*analysis);
        analysis->SetDisplayOptions(new CHumidityAnalysisDisplayOptions);
        auto* humidity = new CHumidityAnalysisParameters;
        humidity->SetInstance(kInstance);
        // The humidity parameters go in as the shown analysis's own; the objects for value alarms
        // and for levels with time alarms are added to the recipe by this callback.
        Show(analysis, humidity, {}, [&](CVekfile&) {
            auto* values = new CMaximumMinimumAnalysisParameters;
            values->SetInstance(kInstance);
            // Emptied first so that the list holds exactly the two alarms added here, whatever a
            // new object starts with; the tests count them.
            values->DeleteAlarmParameters();
            values->AddAlarmParameters(new CAlarmParametersDouble(1, 80.0));
            values->AddAlarmParameters(new CAlarmParametersDouble(2, 20.0));
            auto* times = new CTimeAtMeasurementAnalysisParameters;
            times->SetInstance(kInstance);
            times->DeleteAlarmParameters();
            // Level i lies at 50.0 + i * 0.1, so even 200 levels stay distinct, from 50.0 up to
            // 69.9.
            for (int i = 0; i < levels; ++i)
                times->AddLevel(50.0 + i * 0.1, 1, -1);
            // Time limits of 60000, 120000 and 180000 ms, that is one, two and three minutes. They
            // do not depend on the levels: with no level there are still three.
            for (int i = 0; i < 3; ++i)
                times->AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(60000 * (i + 1))));
            recipe->AddAnalysisParameters(values);
            recipe->AddAnalysisParameters(times);
        });
    }
    CMaximumMinimumAnalysisParameters* Values() const
    {
        // The cast gives null if the object under kind 2 is of another class. The tests use the
        // result unchecked, so a wrong kind number here ends in a crash and not in a failed
        // expectation.
        return dynamic_cast<CMaximumMinimumAnalysisParameters*>(RecipeParameters(2, kInstance));
    }
    CTimeAtMeasurementAnalysisParameters* Times() const
    {
        return dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(RecipeParameters(3, kInstance));
    }
    // IsKindOf also accepts derived classes. Compared with the full count, the result shows that
    // no alarm of the other kind has slipped in: 2 of 2 in the value object, 3 of 3 in the time
    // object.
    static int CountOfKind(const CAnalysisParameters* parameters, const CRuntimeClass* kind)
    {
        int count = 0;
        for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i)
            count += parameters->GetAlarmParameters(i)->IsKindOf(kind) ? 1 : 0;
        return count;
    }
};

// The page's working copy is a time-at-measurement object that takes in the value alarms as well,
// 2 + 3 = 5, with the value alarms in front. OK has to split that list by alarm class again, or
// one recipe object would end up with the other's alarms.
TEST_F(HumidityPageTest, ValueAndTimeAlarmsShowAsOneListAndGoBackToTheirOwnObjects)
{
    ShowHumidity(2);
    EXPECT_EQ(RunPage<HumidityPage>([](HumidityPage& p) {
                  const CTimeAtMeasurementAnalysisParameters* copy = p.GetWorkingCopy();
                  // A failed ASSERT returns from the lambda only, so the page still ends and the
                  // checks on the recipe below still run.
                  ASSERT_EQ(copy->GetAlarmParametersCount(), 5);
                  EXPECT_TRUE(copy->GetAlarmParameters(0)->IsKindOf(RUNTIME_CLASS(CAlarmParametersDouble)));
                  EXPECT_TRUE(copy->GetAlarmParameters(1)->IsKindOf(RUNTIME_CLASS(CAlarmParametersDouble)));
                  EXPECT_TRUE(copy->GetAlarmParameters(2)->IsKindOf(RUNTIME_CLASS(CAlarmParametersTime)));
                  EXPECT_EQ(p.GetAlarmGrid()->GetRowCount(), 5u);
                  EXPECT_EQ(p.GetDlgItemAs<QComboBox>(HumidityPage::IDC_LEVEL_LIST)->count(), 2);
              }, true),
              IDOK);
    EXPECT_EQ(Values()->GetAlarmParametersCount(), 2);
    EXPECT_EQ(CountOfKind(Values(), RUNTIME_CLASS(CAlarmParametersDouble)), 2);
    EXPECT_EQ(Times()->GetAlarmParametersCount(), 3);
    EXPECT_EQ(CountOfKind(Times(), RUNTIME_CLASS(CAlarmParametersTime)), 3);
    EXPECT_EQ(Times()->GetLevelCount(), 2);
}

// The paired probe belongs to the run: OK writes it also where the process
// file is locked, whose recipe stays as it was.
TEST_F(HumidityPageTest, ThePairedProbeIsWrittenOnOkOnlyAndALockedFileKeepsItsRecipe)
{
    // The last field is the probe number expected in the run once the sheet has ended; 0 means no
    // paired probe.
    struct Row
    {
        bool locked;
        bool ok;
        int stored;
    };
    // Each row shows a run of its own. The last one relies on that: it expects 0 after two rows
    // that stored 2.
    for (const Row& row : {Row{false, false, 0}, Row{false, true, 2}, Row{true, true, 2}, Row{true, false, 0}}) {
        ShowHumidity(1);
        if (row.locked)
            Lock();
        // Taken after the lock, so that a difference found later can only come from the sheet.
        const Bytes before = RecipeBytes();
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        Run(*sheet, [&](CAnalysisPropertySheet& s) {
            HumidityPage* p = FindPage<HumidityPage>(s);
            auto* pair = p->GetDlgItemAs<QCheckBox>(HumidityPage::IDC_PAIR_PROBE);
            auto* paired = p->GetDlgItemAs<QComboBox>(HumidityPage::IDC_PAIRED_PROBE);
            // The check box is usable with a locked file too, since the pairing is not part of the
            // recipe; the list next to it opens only once the box is checked.
            EXPECT_TRUE(pair->isEnabled());
            EXPECT_FALSE(paired->isEnabled());
            // A click sends the clicked signal as a user's would, which setChecked does not.
            pair->click();
            EXPECT_TRUE(paired->isEnabled());
            // The temperature probes without the one of probe type 7.
            ASSERT_EQ(paired->count(), 5);
            // The item data is the probe number, not the index: index 1 carries probe 2, the value
            // the OK rows expect in the run.
            paired->setCurrentIndex(1);
            EXPECT_EQ(paired->currentData().toInt(), 2);
            EXPECT_EQ(p->GetDlgItem(IDC_LIMIT_READ_ONLY)->isHidden(), !row.locked);
            // A page switch exchanges the page's data; nothing is written yet.
            s.SetActivePage(0);
            EXPECT_EQ(run->GetHumidityCompanionProbe(), 0);
            s.SetActivePage(p);
        }, row.ok);
        EXPECT_EQ(run->GetHumidityCompanionProbe(), row.stored) << row.locked << row.ok;
        // An unlocked file ended with OK may change its recipe, so that row makes no claim about
        // the bytes.
        if (row.locked || !row.ok) {
            EXPECT_EQ(RecipeBytes(), before);
        }
    }
}

// On a live run the run's check hears of the changed alarms; when the wet and
// dry bulb probes changed it builds its humidity checks afresh instead, from
// the recipe that already holds the new probes.
TEST_F(HumidityPageTest, OtherBulbProbesRebuildTheLiveHumidityChecks)
{
    // The probe chosen instead of the first dry bulb's: the next one listed.
    constexpr int kOther = -2;
    // One record for each live alarm check request, kept in the order the requests arrive.
    struct Told
    {
        int checkType;
        bool rebuild;
        // The recipe's first bulb probe at the moment of the request. It shows whether the new
        // probe was written before the check was told.
        int firstBulb;
    };
    struct Row
    {
        bool live;
        bool changeProbe;
        std::vector<Told> told;
    };
    // On a live run check types 12 and 13 are told, in that order, with a changed probe or
    // without. A run that is not live tells nobody, even though its probe changed.
    const Row rows[] = {
        {true, true, {{12, true, kOther}, {13, true, kOther}}},
        {true, false, {{12, false, 1}, {13, false, 1}}},
        {false, true, {}},
    };
    for (const Row& row : rows) {
        ShowHumidity(1, [](CHumidityAnalysis& analysis) {
            analysis.SetWetAndDryBulb(1);
            // Converting -1 to unsigned sets every bit, so no flag of the analysis is left off.
            analysis.SetFlags(static_cast<unsigned>(-1));
        });
        // This pointer is kept past OK and read again in the handler and afterwards. The test
        // therefore counts on the page writing into this object and not putting a new one in its
        // place.
        auto* humidity = dynamic_cast<CHumidityAnalysisParameters*>(RecipeParameters(19, kInstance));
        ASSERT_NE(humidity, nullptr);
        // A known start: the first bulb on probe 1 and the other three on -1, so that the list
        // opens with 1 as its current data.
        humidity->SetBulbProbe(0, 1);
        for (int i = 1; i < 4; ++i)
            humidity->SetBulbProbe(i, -1);
        run->SetRealTime(row.live ? 1 : 0, false);
        std::vector<Told> told;
        int chosen = 1;
        // The handler refers to locals of this loop pass, so it is set anew for each row.
        view.PageHandlers().liveAlarmChecks = [&](int, SLiveAlarmChecksRequest* request) {
            EXPECT_EQ(request->run, run.get());
            // A request for a rebuild is recognised by the run it carries in rebuildRun; otherwise
            // the check only hears of changed alarms.
            told.push_back({request->checkType, request->rebuildRun == run.get(), humidity->GetBulbProbe(0)});
            return 1;
        };
        EXPECT_EQ(RunPage<HumidityPage>([&](HumidityPage& p) {
                      auto* dry = p.GetDlgItemAs<QComboBox>(HumidityPage::IDC_DRY_BULB_1);
                      ASSERT_TRUE(dry->isEnabled());
                      EXPECT_EQ(dry->currentData().toInt(), 1);
                      if (row.changeProbe) {
                          dry->setCurrentIndex(dry->currentIndex() + 1);
                          chosen = dry->currentData().toInt();
                          ASSERT_NE(chosen, 1);
                      }
                  }, true),
                  IDOK);
        EXPECT_EQ(humidity->GetBulbProbe(0), chosen);
        std::vector<Told> expected = row.told;
        for (Told& each : expected)
            if (each.firstBulb == kOther)
                each.firstBulb = chosen;
        EXPECT_EQ(told.size(), expected.size()) << row.live << row.changeProbe;
        // Only the common part is compared, so that a wrong number of requests, reported just
        // above, does not index past the end of the shorter list.
        for (size_t i = 0; i < std::min(told.size(), expected.size()); ++i) {
            EXPECT_EQ(told[i].checkType, expected[i].checkType) << row.live << row.changeProbe;
            EXPECT_EQ(told[i].rebuild, expected[i].rebuild) << row.live << row.changeProbe;
            EXPECT_EQ(told[i].firstBulb, expected[i].firstBulb) << row.live << row.changeProbe;
        }
    }
}

// The first two clicks switch the maximum and minimum columns off. The third would leave no
// column, so the mean's box stays checked and the message appears.
TEST_F(HumidityPageTest, TheLastResultColumnStaysWithTheMessage)
{
    ShowHumidity(1);
    settings_sheet_fixture::SMessageCounter messages;
    EXPECT_EQ(RunPage<HumidityPage>([](HumidityPage& p) {
                  for (int id : {int(HumidityPage::IDC_SHOW_MAXIMUM), int(HumidityPage::IDC_SHOW_MINIMUM),
                                 int(HumidityPage::IDC_SHOW_MEAN)})
                      p.GetDlgItemAs<QCheckBox>(id)->click();
                  EXPECT_TRUE(p.GetDlgItemAs<QCheckBox>(HumidityPage::IDC_SHOW_MEAN)->isChecked());
              }, true),
              IDOK);
    // Exactly one message for three clicks: the two permitted ones were silent.
    EXPECT_EQ(messages.count, 1);
    EXPECT_EQ(messages.last, kalvix::ui::LoadKitString(33598));
    auto* options = dynamic_cast<CHumidityAnalysisDisplayOptions*>(Analysis()->GetDisplayOptions());
    EXPECT_EQ(options->GetShowMaximum(), 0);
    EXPECT_EQ(options->GetShowMean(), 1);
}

TEST_F(HumidityPageTest, LevelLimitAndNoLevels)
{
    // The edges of the level count: none, where there is nothing to list or delete; one, where all
    // three controls are on; and 200, where no further level may be added.
    for (int levels : {0, 1, 200}) {
        ShowHumidity(levels);
        RunPage<HumidityPage>([&](HumidityPage& p) {
            EXPECT_EQ(p.GetDlgItem(HumidityPage::IDC_ADD_LEVEL)->isEnabled(), levels < 200) << levels;
            EXPECT_EQ(p.GetDlgItem(HumidityPage::IDC_LEVEL_LIST)->isEnabled(), levels > 0) << levels;
            EXPECT_EQ(p.GetDlgItem(HumidityPage::IDC_DELETE_LEVEL)->isEnabled(), levels > 0) << levels;
        }, false);
    }
}

// The only level may be deleted: the placeholder row then holds the level
// list, the delete buttons and the alarm buttons off, and OK leaves the
// recipe without levels.
TEST_F(HumidityPageTest, TheOnlyLevelCanBeDeleted)
{
    ShowHumidity(1);
    EXPECT_EQ(RunPage<HumidityPage>([](HumidityPage& p) {
                  auto* remove = p.GetDlgItemAs<QPushButton>(HumidityPage::IDC_DELETE_LEVEL);
                  ASSERT_TRUE(remove->isEnabled());
                  // Row 1 is the first level's row. The cell is made current before the click so
                  // that the deletion has a level to act on.
                  p.GetLevelGrid()->SetCurrentCell(1, 1);
                  remove->click();
                  EXPECT_TRUE(p.GetLevelGrid()->IsPlaceholderShown());
                  // The casts give the braced list a single element type, which the loop needs, as
                  // the page's own identifiers are mixed with plain int ones.
                  for (int id : {int(HumidityPage::IDC_LEVEL_LIST), int(HumidityPage::IDC_DELETE_LEVEL),
                                 IDC_LIMIT_ADD_ALARM, IDC_LIMIT_DELETE_ALARM})
                      EXPECT_FALSE(p.GetDlgItem(id)->isEnabled()) << id;
                  EXPECT_TRUE(p.GetDlgItem(HumidityPage::IDC_ADD_LEVEL)->isEnabled());
              }, true),
              IDOK);
    // The placeholder row is display only and must not come back as a stored level.
    EXPECT_EQ(Times()->GetLevelCount(), 0);
}

} // namespace humidity_page_test
