// The slope, peak difference and time-at-temperature pages of the process sheet's calculations
// page over a recipe of an oven with five heated zones: the zone
// calculation typed or chosen, the slope intervals and the alarm layouts
// reach the recipe's sets; refused text and a locked file store nothing.
#include "grid/grid.h"
#include "kalvix/analysisui/ui/alarm_grids/peak_difference_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/slope_alarm_grid.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/recipe/process_analysis_zone_pages.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/setup/ui/recipe/tests/calculations_page_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <utility>
#include <vector>

namespace process_analysis_zone_pages_test {

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// Collects the stored ranges in their order for comparison with a literal list. Both ends count
// and start from zero: zones 1 to 3 and 5 come out as {0, 2} and {4, 4}. With no ranges stored the
// result is empty.
Ranges StoredRanges(const CZoneCalculation& zones)
{
    Ranges stored;
    for (int i = 0; i < zones.GetRangeCount(); ++i) {
        int first = 0;
        int last = 0;
        zones.GetRange(first, last, i);
        stored.emplace_back(first, last);
    }
    return stored;
}

class ZonePagesTest : public CCalculationsPageTest
{
protected:
    // The first three strings are the titles by which the tests open a page, and the last two are
    // the captions of the button that switches the alarm layout. Building here gives each test
    // five heated zones, and a test that needs another oven calls Build again.
    ZonePagesTest()
        : CCalculationsPageTest({{424, "Time at temperature"}, {426, "Slopes"}, {427, "Peak difference"}, {24452, ","}, {33538, "Simple Alarms <<"},
                          {33539, "Advanced Alarms >>"}})
    {
        Build(5);
    }

    // Puts a fresh oven and a recipe with three sets in place, which the tests look up as type 5
    // (slopes), 6 (peak difference) and 3 (time at temperature), each with instance 0. Pointers to
    // sets taken before a further call should not be used after it.
    void Build(int heatedZones)
    {
        std::unique_ptr<COven> oven = HeatedZoneOven(heatedZones);
        auto recipe = std::make_unique<CRecipe>();
        recipe->AddAnalysisParameters(new CSlopeAnalysisParameters);
        recipe->AddAnalysisParameters(new CPeakDifferenceAnalysisParameters);
        recipe->AddAnalysisParameters(new CTimeAtMeasurementAnalysisParameters);
        UseRecipe(std::move(oven), std::move(recipe));
    }
    // Searches the file's current recipe on each call, so it follows a rebuilt recipe. The cast
    // gives null if the set found is of another class.
    CSlopeAnalysisParameters* Slopes() const
    {
        return dynamic_cast<CSlopeAnalysisParameters*>(file.GetRecipe()->FindAnalysisParameters(5, 0));
    }
    CPeakDifferenceAnalysisParameters* Peak() const
    {
        return dynamic_cast<CPeakDifferenceAnalysisParameters*>(file.GetRecipe()->FindAnalysisParameters(6, 0));
    }
    // The calculations page with the entry of the title selected.
    static void Type(CDialog& on, int id, const char* text)
    {
        // Sets the text whether or not the field is enabled, so a test that depends on the field
        // being open has to check that itself.
        qobject_cast<QLineEdit*>(on.GetDlgItem(id))->setText(QString::fromLatin1(text));
    }
    // Goes through the button's own click and thus runs the page's handlers as a user would. A
    // disabled button ignores it, so the control must be enabled at that moment.
    static void Click(CDialog& on, int id) { qobject_cast<QAbstractButton*>(on.GetDlgItem(id))->click(); }

};

TEST_F(ZonePagesTest, TypedZoneRangesAreStoredFromZeroOnEveryPage)
{
    struct SRangeCase
    {
        bool zoneAlarms;
        const char* text;
        bool accepted;
        // Zero-based and inclusive, as the set keeps them; not looked at when the text is refused.
        Ranges ranges;
    };
    // With five zones, "1-3,5" becomes {0, 2} and {4, 4}, "7" names a zone the oven lacks and
    // "4-2" runs backwards. Empty text is accepted and leaves the set without ranges.
    const SRangeCase cases[] = {
        {true, "1-3,5", true, {{0, 2}, {4, 4}}},
        {true, "7", false, {}},
        {true, "4-2", false, {}},
        {true, "", true, {}},
        // Without alarms by zone only the first range counts.
        {false, "1-3,5", true, {{0, 2}}},
    };
    // The number is the type under which the recipe finds the set that belongs to the page of that
    // title.
    const std::pair<const char*, int> pages[] = {{"Slopes", 5}, {"Peak difference", 6}, {"Time at temperature", 3}};
    for (auto [title, type] : pages)
        for (const SRangeCase& c : cases) {
            SCOPED_TRACE(testing::Message() << title << " '" << c.text << "'");
            // Set before the page opens and in each round, as the last case turns it off and the
            // next page's first case needs it on.
            options->SetEnableAlarmsByZone(c.zoneAlarms ? 1 : 0);
            CAnalysisParameters* set = file.GetRecipe()->FindAnalysisParameters(type, 0);
            ASSERT_NE(set, nullptr);
            set->GetZoneCalculation().SetCalculationType(1);
            set->GetZoneCalculation().ClearRanges();
            // Type 1 with the single range {1, 1} is a state that no accepted case ends in. A
            // refusal must leave exactly this, and an accepted text must replace all of it.
            set->GetZoneCalculation().AddRange(1, 1);
            // Opened through the common base class, so one loop serves the three kinds of page.
            auto* shown = Open<CPPageProcessAnalysisDlg>(title);
            ASSERT_NE(shown, nullptr);
            // The range field takes part only with this choice, so the click comes before the
            // typing.
            Click(*shown, CProcessZoneBlock::IDC_ZONE_RANGES);
            EXPECT_TRUE(shown->GetDlgItem(CProcessZoneBlock::IDC_ZONE_RANGE_EDIT)->isEnabled());
            Type(*shown, CProcessZoneBlock::IDC_ZONE_RANGE_EDIT, c.text);
            EXPECT_EQ(page->UpdateData(TRUE) != FALSE, c.accepted);
            const CZoneCalculation& zones = set->GetZoneCalculation();
            if (!c.accepted) {
                // Nothing of the refused exchange reached the set.
                EXPECT_EQ(zones.GetCalculationType(), 1);
                EXPECT_EQ(StoredRanges(zones), (Ranges{{1, 1}}));
                continue;
            }
            // The stored type is 2 for typed ranges; the other tests here show 0 for each zone and
            // 1 for the whole oven.
            EXPECT_EQ(zones.GetCalculationType(), 2);
            EXPECT_EQ(StoredRanges(zones), c.ranges);
        }
}

TEST_F(ZonePagesTest, StoredRangesAreShownAgainAndTheChosenTypeIsKept)
{
    Slopes()->GetZoneCalculation().SetCalculationType(2);
    Slopes()->GetZoneCalculation().ClearRanges();
    Slopes()->GetZoneCalculation().AddRange(0, 2);
    // This range follows directly on {0, 2}, yet the two are shown apart as "1-3,4": one is added
    // to both ends, and a range of a single zone is written as one number.
    Slopes()->GetZoneCalculation().AddRange(3, 3);
    auto* slopes = Open<CPPageProcessAnalysisSlopesDlg>("Slopes");
    ASSERT_NE(slopes, nullptr);
    EXPECT_TRUE(slopes->IsDlgButtonChecked(CProcessZoneBlock::IDC_ZONE_RANGES));
    EXPECT_EQ(slopes->GetDlgItemText(CProcessZoneBlock::IDC_ZONE_RANGE_EDIT), CString("1-3,4"));
    Click(*slopes, CProcessZoneBlock::IDC_EACH_ZONE);
    EXPECT_FALSE(slopes->GetDlgItem(CProcessZoneBlock::IDC_ZONE_RANGE_EDIT)->isEnabled());
    ASSERT_TRUE(page->UpdateData(TRUE));
    // The click on each zone replaces the stored type 2 by 0, although the range field still had
    // text in it when it was disabled.
    EXPECT_EQ(Slopes()->GetZoneCalculation().GetCalculationType(), 0);
}

TEST_F(ZonePagesTest, WithoutHeatedZonesOrWithTheOvenZonesHiddenOnlyTheWholeOvenIsOfferedAndStored)
{
    struct SWholeOvenCase
    {
        const char* name;
        int heatedZones;
        bool zonesFeatureHidden;
        bool wholeOvenOnly;
    };
    const SWholeOvenCase cases[] = {
        {"no heated zone", 0, false, true},
        {"oven zones hidden by the customisation", 5, true, true},
        {"heated zones shown", 5, false, false},
    };
    for (const SWholeOvenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own oven and fresh sets, so nothing stored in the round before
        // can decide the result.
        Build(c.heatedZones);
        // The list is assigned in every round, also when empty; otherwise the hidden feature of
        // the second case would still hold in the third.
        app.hiddenFeatures = c.zonesFeatureHidden ? std::vector<int>{368} : std::vector<int>{};
        // The set asks for each zone on purpose. Where only the whole oven is offered, the page
        // has to turn this 0 into 1, and with the zones shown it has to keep the 0.
        Peak()->GetZoneCalculation().SetCalculationType(0);
        auto* peak = Open<CPPageProcessAnalysisPeakDiffDlg>("Peak difference");
        ASSERT_NE(peak, nullptr);
        EXPECT_EQ(peak->IsDlgButtonChecked(CProcessZoneBlock::IDC_WHOLE_OVEN) != 0, c.wholeOvenOnly);
        EXPECT_EQ(peak->GetDlgItem(CProcessZoneBlock::IDC_EACH_ZONE)->isEnabled(), !c.wholeOvenOnly);
        EXPECT_EQ(peak->GetDlgItem(CProcessZoneBlock::IDC_ZONE_RANGES)->isEnabled(), !c.wholeOvenOnly);
        // The user touches nothing between opening and storing, so the type checked next comes
        // from what the page chose on opening.
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(Peak()->GetZoneCalculation().GetCalculationType(), c.wholeOvenOnly ? 1 : 0);
    }
}

TEST_F(ZonePagesTest, ThePeakDifferenceOptionGoesWithTheWholeOvenAndIsStored)
{
    auto* peak = Open<CPPageProcessAnalysisPeakDiffDlg>("Peak difference");
    ASSERT_NE(peak, nullptr);
    QWidget* option = peak->GetDlgItem(CProcessZoneBlock::IDC_ZONE_OPTION);
    EXPECT_TRUE(option->isEnabled());
    // Ticked while the whole oven is chosen, because the option is disabled under the other choice
    // and a click on it would then do nothing.
    Click(*peak, CProcessZoneBlock::IDC_ZONE_OPTION);
    Click(*peak, CProcessZoneBlock::IDC_EACH_ZONE);
    EXPECT_FALSE(option->isEnabled());
    // Coming back to the whole oven must find the tick still there: the option is not clicked
    // again, yet 1 is expected in the set.
    Click(*peak, CProcessZoneBlock::IDC_WHOLE_OVEN);
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(Peak()->GetZoneCalculation().GetLiveRunOption(), 1);
    EXPECT_EQ(Peak()->GetZoneCalculation().GetCalculationType(), 1);
}

TEST_F(ZonePagesTest, SlopeIntervalsOutsideFiftyMillisecondsToSevenDaysAreRefused)
{
    struct SIntervalCase
    {
        long long milliseconds;
        bool accepted;
    };
    // Both limits are themselves accepted. Seven days are 7 * 24 * 3600 * 1000 = 604800000 ms, and
    // the last case is one second longer.
    for (const SIntervalCase& c : {SIntervalCase{49, false}, SIntervalCase{50, true}, SIntervalCase{604800000, true},
                                   SIntervalCase{604801000, false}}) {
        SCOPED_TRACE(c.milliseconds);
        // A start value that none of the cases types, so a refused interval shows as 1000 still
        // being stored.
        Slopes()->SetSlopePeriod(CMilliseconds(1000));
        auto* slopes = Open<CPPageProcessAnalysisSlopesDlg>("Slopes");
        ASSERT_NE(slopes, nullptr);
        // A fresh set keeps no separate second interval, so the page hides that field.
        EXPECT_FALSE(slopes->GetDlgItem(CPPageProcessAnalysisSlopesDlg::IDC_SECOND_INTERVAL)->isVisibleTo(slopes));
        slopes->SetDlgItemText(CPPageProcessAnalysisSlopesDlg::IDC_FIRST_INTERVAL,
                               CString(formatter.FormatTime(c.milliseconds).c_str()));
        EXPECT_EQ(page->UpdateData(TRUE) != FALSE, c.accepted);
        EXPECT_EQ(Slopes()->GetSlopePeriod().GetMilliseconds(), c.accepted ? c.milliseconds : 1000);
    }
}

TEST_F(ZonePagesTest, TheSecondIntervalIsEditedOnlyWhenTheSetKeepsOne)
{
    // Both values go in before the page opens, as the page decides from the set whether the second
    // field is shown. The 2000 differs from the 30000 typed later, so the change can be seen.
    Slopes()->SetSeparateNegativePeriod(1);
    Slopes()->SetNegativeSlopePeriod(CMilliseconds(2000));
    auto* slopes = Open<CPPageProcessAnalysisSlopesDlg>("Slopes");
    ASSERT_NE(slopes, nullptr);
    EXPECT_TRUE(slopes->GetDlgItem(CPPageProcessAnalysisSlopesDlg::IDC_SECOND_INTERVAL)->isVisibleTo(slopes));
    slopes->SetDlgItemText(CPPageProcessAnalysisSlopesDlg::IDC_SECOND_INTERVAL,
                           CString(formatter.FormatTime(30000).c_str()));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(Slopes()->GetNegativeSlopePeriod().GetMilliseconds(), 30000);
    // Storing the interval must not switch off the setting that gives the set its second interval.
    EXPECT_EQ(Slopes()->GetSeparateNegativePeriod(), 1);
}

TEST_F(ZonePagesTest, LeavingTheConditionalLayoutBringsBackTheDefaultAlarms)
{
    // Read before anything is changed, so the end of the test can compare with the set's own
    // number of alarms instead of a fixed figure.
    const int defaults = Peak()->GetAlarmParametersCount();
    auto* peak = Open<CPPageProcessAnalysisPeakDiffDlg>("Peak difference");
    ASSERT_NE(peak, nullptr);
    QWidget* add = peak->GetDlgItem(33964);
    EXPECT_FALSE(add->isVisibleTo(peak));
    EXPECT_EQ(peak->GetDlgItemText(33962), CString("Advanced Alarms >>"));
    // The same call serves both ways: here it opens the conditional layout, and further down a
    // second call leaves it. The button's caption names the layout that it would switch to.
    peak->OnConditionalAlarms();
    EXPECT_TRUE(add->isVisibleTo(peak));
    EXPECT_EQ(peak->GetDlgItemText(33962), CString("Simple Alarms <<"));
    peak->OnAddAlarm();
    peak->OnAddAlarm();
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(Peak()->m_bAlarmsPerZone, 1);
    // Asks for more alarms than the defaults rather than an exact count, so the test does not
    // depend on how many rows the layout begins with.
    EXPECT_GT(Peak()->GetAlarmParametersCount(), defaults);
    peak->OnConditionalAlarms();
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(Peak()->m_bAlarmsPerZone, 0);
    // The two added alarms are gone and the number is back where it began, so leaving the layout
    // discards them instead of adding the defaults to them.
    EXPECT_EQ(Peak()->GetAlarmParametersCount(), defaults);
}

TEST_F(ZonePagesTest, ALockedFileShowsThePagesButStoresNothing)
{
    // The password is set before a page opens, because the page finds out on opening whether it
    // may be edited.
    file.SetPassword("secret");
    Slopes()->SetSlopePeriod(CMilliseconds(1000));
    for (const char* title : {"Slopes", "Peak difference"}) {
        SCOPED_TRACE(title);
        auto* shown = Open<CPPageProcessAnalysisDlg>(title);
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->IsEditable());
        EXPECT_FALSE(shown->GetDlgItem(CProcessZoneBlock::IDC_ZONE_RANGES)->isEnabled());
        EXPECT_FALSE(shown->GetDlgItem(33962)->isEnabled());
        // Sets the choice directly, since a click would do nothing on disabled buttons. The page
        // thus holds a choice that differs from the set, and the exchange has to ignore it.
        shown->CheckRadioButton(CProcessZoneBlock::IDC_WHOLE_OVEN, CProcessZoneBlock::IDC_ZONE_RANGES,
                                CProcessZoneBlock::IDC_EACH_ZONE);
        // Only the slopes page has an interval field, and of the two titles only its own begins
        // with this letter.
        if (title[0] == 'S')
            shown->SetDlgItemText(CPPageProcessAnalysisSlopesDlg::IDC_FIRST_INTERVAL,
                                  CString(formatter.FormatTime(5000).c_str()));
        // A locked page does not fail the exchange; it reports success and leaves the sets alone,
        // as the checks after the loop show.
        EXPECT_TRUE(page->UpdateData(TRUE));
    }
    EXPECT_EQ(Slopes()->GetSlopePeriod().GetMilliseconds(), 1000);
    EXPECT_EQ(Slopes()->GetZoneCalculation().GetCalculationType(), 1);
    EXPECT_EQ(Peak()->GetZoneCalculation().GetCalculationType(), 1);
}

} // namespace

} // namespace process_analysis_zone_pages_test

namespace process_analysis_zone_pages_test {

namespace {

TEST_F(ZonePagesTest, HelpShowsTheTopicOfTheAnalysisPageShown)
{
    ASSERT_NE(Open<CPPageProcessAnalysisDlg>("Slopes"), nullptr);
    // The sheet is initialised before the page is made active, since the help request goes to the
    // sheet and has to find its way through the active page to the analysis shown there.
    sheet.EnsureInitialised();
    ASSERT_TRUE(sheet.SetActivePage(page.get()));
    QListWidget* list = page->GetList();
    // Peak difference comes first because the slopes page is already shown; each round therefore
    // really changes the page.
    for (auto [title, topic] : {std::pair{"Peak difference", 275u}, std::pair{"Slopes", 273u}}) {
        SCOPED_TRACE(title);
        // The row is looked up by its title, so the test does not rely on the order of the list.
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() == QString::fromLatin1(title))
                list->setCurrentRow(row);
        // Emptied before each request, so the comparison also proves that exactly one topic was
        // asked for.
        app.helpTopics.clear();
        sheet.OnHelp();
        EXPECT_EQ(app.helpTopics, (std::vector<UINT>{topic}));
    }
}

} // namespace

} // namespace process_analysis_zone_pages_test

namespace process_analysis_zone_pages_test {

namespace {

TEST_F(ZonePagesTest, WhatThePagesStoreIsInTheProcessFileReadBackFromDisk)
{
    auto* slopes = Open<CPPageProcessAnalysisSlopesDlg>("Slopes");
    ASSERT_NE(slopes, nullptr);
    Click(*slopes, CProcessZoneBlock::IDC_ZONE_RANGES);
    // Zones 2 to 4 as typed, which have to come back from the file as the zero-based range {1, 3}.
    Type(*slopes, CProcessZoneBlock::IDC_ZONE_RANGE_EDIT, "2-4");
    slopes->SetDlgItemText(CPPageProcessAnalysisSlopesDlg::IDC_FIRST_INTERVAL,
                           CString(formatter.FormatTime(15000).c_str()));
    slopes->OnConditionalAlarms();
    slopes->OnAddAlarm();
    ASSERT_TRUE(page->UpdateData(TRUE));
    // Counted after the exchange, when the added alarm is already in the set; the file read back
    // must hold the same number.
    const int alarms = Slopes()->GetAlarmParametersCount();
    const CString path = Path("zones.pro");
    ASSERT_TRUE(SaveProcessFile(&file, path));
    // A separate object, so the values checked below can only come from the file on disk and not
    // from the one edited here.
    CProcessFile reread;
    ASSERT_TRUE(LoadProcessFile(&reread, path, 0, 0));
    const auto* stored =
        dynamic_cast<const CSlopeAnalysisParameters*>(reread.GetRecipe()->FindAnalysisParameters(5, 0));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetZoneCalculation().GetCalculationType(), 2);
    EXPECT_EQ(StoredRanges(stored->GetZoneCalculation()), (Ranges{{1, 3}}));
    EXPECT_EQ(stored->GetSlopePeriod().GetMilliseconds(), 15000);
    // This goes back to the conditional layout opened above, which the set keeps as alarms per
    // zone.
    EXPECT_EQ(stored->GetPerZoneAlarms(), 1);
    EXPECT_EQ(stored->GetAlarmParametersCount(), alarms);
}

} // namespace

} // namespace process_analysis_zone_pages_test
