// The quality index, ramp-up, rising temperature and temperature
// difference pages of the process sheet's calculations page: their fields
// and grids reach the recipe's sets when the page is left, refused values
// keep the set as it was.
#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/analysisui/ui/alarm_grids/nominal_cure_temp_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/ramp_rate_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/rising_temp_alarm_grid.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/recipe/process_analysis_alarm_pages.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/setup/ui/recipe/tests/calculations_page_test_support.h"

#include <QLineEdit>
#include <QListWidget>

#include <memory>

namespace process_analysis_alarm_pages_test {

namespace {

// Puts quality index, ramp-up and temperature difference sets into the recipe of a three-zone
// oven, where the tests find them as types 9, 26 and 25. A test opens a page, types into it and
// calls UpdateData(TRUE) on the calculations page, which stores the shown page. It then reads the
// recipe's sets directly, so what it checks is what was stored and not what the fields show.
class AlarmPagesTest : public CCalculationsPageTest
{
protected:
    // Open picks an entry by comparing its text with a title, so the titles the tests pass must be
    // among these texts.
    AlarmPagesTest()
        : CCalculationsPageTest({{331, "Quality Index"}, {1641, "Ramp Up"}, {33647, "Rising temperature"},
                          {24147, "Temperature difference"}, {33832, "Quartz inversion at %1 %2"}})
    {
        UseFamily(kFamilyKiln);
        std::unique_ptr<COven> oven = HeatedZoneOven(3);
        auto recipe = std::make_unique<CRecipe>();
        recipe->AddAnalysisParameters(new CQIAnalysisParameters);
        recipe->AddAnalysisParameters(new CRampUpAnalysisParameters);
        recipe->AddAnalysisParameters(new CTemperatureDifferenceAnalysisParameters);
        // The oven and the recipe are handed over here, so both local pointers are empty
        // afterwards and the tests reach the recipe through the file.
        UseRecipe(std::move(oven), std::move(recipe));
    }
    // Hides the base class's Set and looks at instance 0 only. The result is null when the recipe
    // has no set of the type or the set is of another class.
    template <typename TParameters>
    TParameters* Set(int type) const
    {
        return dynamic_cast<TParameters*>(file.GetRecipe()->FindAnalysisParameters(type, 0));
    }
    // The id must name a line edit, as the cast's result is used unchecked. setText also changes a
    // disabled edit, which the locked file test relies on.
    static void Type(CDialog& on, int id, const char* text)
    {
        qobject_cast<QLineEdit*>(on.GetDlgItem(id))->setText(QString::fromLatin1(text));
    }
    // Reads the number at the start of the text and ignores whatever follows it. A text without a
    // number gives 0, so an empty field can't pass for one of the values expected here.
    static double Number(CDialog& on, int id) { return std::atof(on.GetDlgItemText(id).GetString()); }

};

TEST_F(AlarmPagesTest, TypingTheUpperOffsetMakesTheQualityIndexBandSymmetric)
{
    // Unit 0 shows degrees Celsius, so the typed 5 and 3 can be compared unconverted with the
    // stored values.
    formatter.SetTemperatureUnit(0);
    using Page = CPPageProcessAnalysisQIDlg;
    auto* qi = Open<Page>("Quality Index");
    ASSERT_NE(qi, nullptr);
    // Typing the upper offset also fills the lower one. The band lies around 573: 573 - 5 = 568
    // and 573 + 5 = 578.
    Type(*qi, Page::IDC_UPPER, "5");
    EXPECT_DOUBLE_EQ(Number(*qi, Page::IDC_LOWER), 5.0);
    EXPECT_DOUBLE_EQ(Number(*qi, Page::IDC_BAND_LOW), 568.0);
    EXPECT_DOUBLE_EQ(Number(*qi, Page::IDC_BAND_HIGH), 578.0);
    // The copying goes one way only: a lower offset of 3 moves the low end to 573 - 3 = 570 and
    // leaves the upper offset and the high end alone.
    Type(*qi, Page::IDC_LOWER, "3");
    EXPECT_DOUBLE_EQ(Number(*qi, Page::IDC_UPPER), 5.0);
    EXPECT_DOUBLE_EQ(Number(*qi, Page::IDC_BAND_LOW), 570.0);
    EXPECT_DOUBLE_EQ(Number(*qi, Page::IDC_BAND_HIGH), 578.0);
    // Saving goes through the calculations page, as leaving it would, and not through the quality
    // index page itself. The set receives the offsets 3 and 5, not the ends of the band.
    ASSERT_TRUE(page->UpdateData(TRUE));
    auto* stored = Set<CQIAnalysisParameters>(9);
    EXPECT_DOUBLE_EQ(stored->GetLowTemperature().GetCelsius(), 3.0);
    EXPECT_DOUBLE_EQ(stored->GetHighTemperature().GetCelsius(), 5.0);
}

TEST_F(AlarmPagesTest, QualityIndexOffsetsBeyondOneHundredDegreesCelsiusAreRefused)
{
    // The Celsius value counts only for accepted cases; a refused one is compared with the 10
    // degrees set before the page opens.
    struct SOffsetCase
    {
        int unit;
        const char* text;
        bool accepted;
        double celsius;
    };
    // An offset is a difference, so Fahrenheit converts by 5/9 without taking off 32: 180 becomes
    // exactly 100 and is accepted, 181 becomes about 100.6 and is refused. Each unit is thus tried
    // at the limit and one step past it.
    for (const SOffsetCase& c : {SOffsetCase{0, "100", true, 100.0}, SOffsetCase{0, "101", false, 0.0},
                                 SOffsetCase{1, "180", true, 100.0}, SOffsetCase{1, "181", false, 0.0}}) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.text);
        formatter.SetTemperatureUnit(c.unit);
        // An accepted case leaves 100 in the set, so each pass starts again from 10. Otherwise a
        // refused case would be compared with what the pass before it stored.
        Set<CQIAnalysisParameters>(9)->SetHighTemperature(CDegreesC(10.0, kUnitCelsius));
        // The unit has to be set before this, because the new page fills its fields in the unit in
        // force when it is shown.
        auto* qi = Open<CPPageProcessAnalysisQIDlg>("Quality Index");
        ASSERT_NE(qi, nullptr);
        Type(*qi, CPPageProcessAnalysisQIDlg::IDC_UPPER, c.text);
        EXPECT_EQ(page->UpdateData(TRUE) != FALSE, c.accepted);
        EXPECT_NEAR(Set<CQIAnalysisParameters>(9)->GetHighTemperature().GetCelsius(), c.accepted ? c.celsius : 10.0,
                    1e-9);
    }
}

TEST_F(AlarmPagesTest, EachRampUpGridShowsItsOwnAlarmsAndSavingWritesBothBack)
{
    using Page = CPPageProcessAnalysisRampUpDlg;
    auto* ramp = Set<CRampUpAnalysisParameters>(26);
    // Gives the set one period and one rate alarm, so that each grid has a single alarm of its own
    // kind to show.
    ramp->AddTimePeriod(CMilliseconds(60000));
    ramp->AddAlarmParameters(new CAlarmParametersDouble(CRampUpAnalysisParameters::alarmRampRate, 2.0, 1, 0, 0));
    auto* shown = Open<Page>("Ramp Up");
    ASSERT_NE(shown, nullptr);
    // Each grid works on a parameters object that holds just its kind of alarm. A count of 1 in
    // both shows that neither grid lists the other's alarm.
    EXPECT_EQ(shown->GetCureGrid()->m_pAnalysisParameters->GetAlarmParametersCount(), 1);
    EXPECT_EQ(shown->GetCureGrid()->m_pAnalysisParameters->GetAlarmParameters(0)->GetAlarmType(),
              CRampUpAnalysisParameters::alarmNominalCureTime);
    EXPECT_EQ(shown->GetRateGrid()->m_pAnalysisParameters->GetAlarmParametersCount(), 1);
    EXPECT_EQ(shown->GetRateGrid()->m_pAnalysisParameters->GetAlarmParameters(0)->GetAlarmType(),
              CRampUpAnalysisParameters::alarmRampRate);
    EXPECT_TRUE(shown->GetDlgItem(Page::IDC_DELETE_PERIOD)->isEnabled());
    // Adding a period brings a rate alarm with it, so after saving there are 1 + 1 = 2 periods and
    // 2 rate alarms, while the single cure time alarm stays as it was.
    shown->OnAddPeriod();
    Type(*shown, Page::IDC_START, "60");
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(ramp->GetRampStartTemperature().GetCelsius(), 60.0);
    EXPECT_EQ(ramp->GetTimePeriodCount(), 2);
    int rates = 0;
    int cures = 0;
    // Counts by type and not by position, so the order in which saving puts the two kinds back
    // into the set doesn't matter. Each comparison adds 0 or 1.
    for (int i = 0; i < ramp->GetAlarmParametersCount(); ++i) {
        const int type = ramp->GetAlarmParameters(i)->GetAlarmType();
        rates += type == CRampUpAnalysisParameters::alarmRampRate;
        cures += type == CRampUpAnalysisParameters::alarmNominalCureTime;
    }
    EXPECT_EQ(rates, 2);
    EXPECT_EQ(cures, 1);
}

TEST_F(AlarmPagesTest, RampUpTemperaturesOutsideTheProductLimitsAreRefused)
{
    auto* ramp = Set<CRampUpAnalysisParameters>(26);
    // Taking the maximum from the formatter's own limits keeps the typed value 10 above it,
    // whatever the limits are.
    const double highest = formatter.GetProductLimits()->GetMaximumTemperature();
    auto* shown = Open<CPPageProcessAnalysisRampUpDlg>("Ramp Up");
    ASSERT_NE(shown, nullptr);
    shown->SetDlgItemText(CPPageProcessAnalysisRampUpDlg::IDC_CURE,
                          CString(formatter.FormatTemperature(highest + 10.0).c_str()));
    EXPECT_FALSE(page->UpdateData(TRUE));
    // The fixture sets no cure temperature, so 100 is the value the set started with.
    EXPECT_DOUBLE_EQ(ramp->GetNominalCureTemperature().GetCelsius(), 100.0);
    EXPECT_FALSE(messages.empty());
}

TEST_F(AlarmPagesTest, RisingTemperatureAlarmsAreAddedAndDeletedOnlyWhileThereAreSome)
{
    UseFamily(kFamilyOven);
    // The set joins a recipe that is already in the file. Open builds a new calculations page
    // afterwards, so the set still gets its entry in the list.
    file.GetRecipe()->AddAnalysisParameters(new CRisingTempAnalysisParameters);
    auto* shown = Open<CPPageProcessAnalysisRisingTempDlg>("Rising temperature");
    ASSERT_NE(shown, nullptr);
    // This control is enabled only once the list has an alarm, and the set starts without one. The
    // null result on the following line shows that the page has no control 33962 at all.
    EXPECT_FALSE(shown->GetDlgItem(33965)->isEnabled());
    EXPECT_EQ(shown->GetDlgItem(33962), nullptr);
    shown->OnAddAlarm();
    EXPECT_TRUE(shown->GetDlgItem(33965)->isEnabled());
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(Set<CRisingTempAnalysisParameters>(29)->GetAlarmParametersCount(), 1);
}

// An alarm limit still being typed when the calculations page is left (the
// cell not left) reaches the set once its cell's range takes it: a ramp rate
// within two degrees a second either way, a rising temperature within the
// product's temperatures. One out of range is told with its cell's message,
// stays typed and fails the page; the set keeps its alarm as it was.
TEST_F(AlarmPagesTest, AnAlarmLimitStillBeingTypedIsStoredWithinItsCellsRange)
{
    CStringTable::Instance().Set(50302, "Please enter a number between %1 and %2.");   // the fixture's table gives it back
    struct Case
    {
        const char* what;
        bool rising;   // else the ramp-up page's rate
        double typed;   // degrees Celsius, a second for a rate
        bool refused;
    };
    // The rate cases come first and run with the fixture's kiln family; the rising cases switch to
    // the oven family, which then stays in force.
    const Case cases[] = {
        {"ramp rate", false, 1.5, false},
        {"ramp rate beyond its range", false, 5.0, true},
        {"rising temperature", true, 150.0, false},
        {"rising temperature beyond the product's", true, 99999.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGXGrid* grid = nullptr;
        ROWCOL column = 3;
        std::string typed;
        const CAlarmParameters* alarm = nullptr;
        if (c.rising) {
            UseFamily(kFamilyOven);
            file.GetRecipe()->AddAnalysisParameters(new CRisingTempAnalysisParameters);
            auto* shown = Open<CPPageProcessAnalysisRisingTempDlg>("Rising temperature");
            ASSERT_NE(shown, nullptr);
            shown->OnAddAlarm();
            grid = shown->GetGrid();
            // Typed without decimals, which loses nothing for the accepted case: 150 degrees
            // Celsius is 302 Fahrenheit, a whole number in both units.
            typed = QString::number(formatter.ConvertTemperatureForDisplay(c.typed), 'f', 0).toStdString();
        } else {
            auto* ramp = Set<CRampUpAnalysisParameters>(26);
            // The rate cases share one recipe. Clearing the alarms first means that the 1.5 stored
            // by the accepted case can't be found in place of the fresh alarm of 1.0.
            ramp->DeleteAlarmParameters();
            ramp->AddTimePeriod(CMilliseconds(60000));
            ramp->AddAlarmParameters(new CAlarmParametersDouble(CRampUpAnalysisParameters::alarmRampRate, 1.0, 1, 0, 0));
            auto* shown = Open<CPPageProcessAnalysisRampUpDlg>("Ramp Up");
            ASSERT_NE(shown, nullptr);
            grid = shown->GetRateGrid();
            // The rate is converted to the display unit before it is typed, so the case means the
            // same rate whichever unit the formatter uses.
            typed = QString::number(formatter.ConvertSlopeForDisplay(c.typed, false, 0, false, 0), 'f', 2).toStdString();
        }
        // Leaves the text in the open cell of the first alarm's row, so the save that follows must
        // take it from the cell's editor itself.
        grid_typing::TypeIntoCell(*grid, 1, column, typed);
        // Drops anything told while the page was opened or typed into, so that the counts below
        // cover the save alone.
        messages.clear();
        EXPECT_EQ(page->UpdateData(TRUE) == FALSE, c.refused) << typed;
        if (c.rising) {
            auto* set = Set<CRisingTempAnalysisParameters>(29);
            // Without a set or an alarm the pointer stays null, and the assertion below reports
            // that instead of the test crashing.
            alarm = set != nullptr && set->GetAlarmParametersCount() > 0 ? set->GetAlarmParameters(0) : nullptr;
        } else {
            auto* ramp = Set<CRampUpAnalysisParameters>(26);
            // The ramp-up set also holds cure time alarms, so the rate alarm is looked up by type
            // and not by index.
            for (int i = 0; i < ramp->GetAlarmParametersCount(); ++i)
                if (ramp->GetAlarmParameters(i)->GetAlarmType() == CRampUpAnalysisParameters::alarmRampRate)
                    alarm = ramp->GetAlarmParameters(i);
        }
        // A refusal has to give exactly one message and leave the typed text in the cell's editor,
        // where the user can correct it.
        if (c.refused) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find("between"), std::string::npos) << messages[0];
            CString kept;
            grid->GetCurrentCellControl()->GetCurrentText(kept);
            EXPECT_EQ(std::string(kept.GetString()), typed);
            // Only the rate cases put an alarm with a known limit, 1.0, into the set beforehand,
            // so only they can show that the old limit was kept.
            if (!c.rising) {
                ASSERT_NE(alarm, nullptr);
                EXPECT_DOUBLE_EQ(alarm->GetDoubleValue(), 1.0);
            }
        } else {
            EXPECT_TRUE(messages.empty());
            ASSERT_NE(alarm, nullptr);
            // The value went to the display unit and back, so it is compared with a small
            // tolerance.
            EXPECT_NEAR(alarm->GetDoubleValue(), c.typed, 1e-6);
        }
    }
}

TEST_F(AlarmPagesTest, TemperatureDifferenceProbesWithoutARunStoreTheirIndexAndTheBaseRun)
{
    auto* difference = Set<CTemperatureDifferenceAnalysisParameters>(25);
    // A probe other than the first shows that the combo box opens on the stored probe and not
    // simply on its first entry.
    difference->SetProbeB(2);
    auto* shown = Open<CPPageProcessAnalysisTempDiffDlg>("Temperature difference");
    ASSERT_NE(shown, nullptr);
    CProbeColourComboBox* second = shown->GetProbeCombo(1);
    ASSERT_GT(second->count(), 3);
    EXPECT_EQ(second->currentData().toInt(), 2);
    // The probe's index is kept as the entry's data, so the entry is looked up by data; its row
    // need not equal the index.
    second->setCurrentIndex(second->findData(3));
    ASSERT_TRUE(page->UpdateData(TRUE));
    // Probe A was not touched and stays 0. The run of probe B is stored as -1, which here means
    // the base run.
    EXPECT_EQ(difference->GetProbeA(), 0);
    EXPECT_EQ(difference->GetProbeB(), 3);
    EXPECT_EQ(difference->GetRunB(), -1);
}

TEST_F(AlarmPagesTest, ALockedFileShowsThePagesButStoresNothing)
{
    file.SetPassword("secret");
    auto* qi = Open<CPPageProcessAnalysisQIDlg>("Quality Index");
    ASSERT_NE(qi, nullptr);
    EXPECT_FALSE(qi->GetDlgItem(CPPageProcessAnalysisQIDlg::IDC_UPPER)->isEnabled());
    // The edit is disabled but its text still changes, so only the saving side can keep the 50 out
    // of the set.
    Type(*qi, CPPageProcessAnalysisQIDlg::IDC_UPPER, "50");
    // Saving reports success although it stores nothing, so a locked file doesn't keep the user
    // from leaving the page.
    EXPECT_TRUE(page->UpdateData(TRUE));
    auto* ramp = Open<CPPageProcessAnalysisRampUpDlg>("Ramp Up");
    ASSERT_NE(ramp, nullptr);
    EXPECT_FALSE(ramp->GetDlgItem(CPPageProcessAnalysisRampUpDlg::IDC_ADD_PERIOD)->isEnabled());
    // Calls the handler directly, past the disabled button, to show that no period reaches the set
    // this way either.
    ramp->OnAddPeriod();
    Type(*ramp, CPPageProcessAnalysisRampUpDlg::IDC_START, "70");
    EXPECT_TRUE(page->UpdateData(TRUE));
    // 10 and 50 degrees and no periods are what the fixture's sets start with; 50, 70 and an added
    // period would show that something was stored.
    EXPECT_DOUBLE_EQ(Set<CQIAnalysisParameters>(9)->GetHighTemperature().GetCelsius(), 10.0);
    EXPECT_DOUBLE_EQ(Set<CRampUpAnalysisParameters>(26)->GetRampStartTemperature().GetCelsius(), 50.0);
    EXPECT_EQ(Set<CRampUpAnalysisParameters>(26)->GetTimePeriodCount(), 0);
}

} // namespace

} // namespace process_analysis_alarm_pages_test
