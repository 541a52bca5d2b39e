/*
 * Checks how the lite options and their oven and reflow variants travel to and from an options
 * file, both directly through Load and Save and as part of CGlobalOptions. A test either writes
 * raw text and loads it, or fills an object, saves it and loads a second object, so that nothing
 * left in memory can hide a value that was not stored. Numbered keys start at #1 while the getters
 * start at 0, so LiteProbeName#2 is GetProbeName(1). What a missing key does depends on the
 * setting: some become zero, others keep what the object already holds.
 */
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/options/lite_options.h"

#include "test_folder.h"

namespace lite_options_test {

namespace {

class LiteOptionsTest : public ::testing::Test
{
protected:
    // Drops the return code, so an absent key shows up as a mismatch with the expected text rather
    // than as an error of its own.
    std::string Value(const char* section, const char* key)
    {
        std::string v;
        m_ini.ReadString(section, key, v);
        return v;
    }
    TestFolder m_folder;
    std::string m_path = m_folder.Path("Vantrel.ini");
    // Declared after m_path, which it is built from. It is constructed before a test writes the
    // file, so the tests rely on CIniFile reading the file at each call and not in its
    // constructor.
    CIniFile m_ini{m_path};
};

} // namespace

// A count of zero or an absent count does not empty the list: the six probe names of a new object
// are still there, and Load reports success.
TEST_F(LiteOptionsTest, MissingOrZeroCountsKeepWhatIsThere)
{
    TestFolder::Put(m_path, "[LiteTimeAtSection]\nLiteTimeAtNumberOfThresholds=0\n");
    CLiteOptions lite;
    EXPECT_EQ(lite.Load(&m_ini), 1);
    EXPECT_EQ(lite.GetLevels().GetLevelCount(), 0);
    EXPECT_EQ(lite.GetProbeNameCount(), 6);
    EXPECT_EQ(lite.GetProbeName(5), "");
    EXPECT_EQ(lite.Load(nullptr), 0);
}

// The count alone decides how many levels are made. Only level 1 has keys here, yet level 2 is
// created as well, at 0 degrees, above, and with zone -1.
TEST_F(LiteOptionsTest, MissingLevelKeysGiveZeroDegreesAbove)
{
    TestFolder::Put(m_path, "[LiteTimeAtSection]\nLiteTimeAtNumberOfThresholds=2\nLiteTimeAtThreshold#1=150.5\n"
                            "LiteTimeAtAbove#1=0\n[LiteProbeNames]\nLiteNumberOfProbeNames=2\nLiteProbeName#2=Top\n");
    CLiteOptions lite;
    ASSERT_EQ(lite.Load(&m_ini), 1);
    const auto& levels = lite.GetLevels();
    ASSERT_EQ(levels.GetLevelCount(), 2);
    EXPECT_DOUBLE_EQ(levels.GetLevel(0), 150.5);
    EXPECT_EQ(levels.IsLevelAbove(0), 0);
    EXPECT_DOUBLE_EQ(levels.GetLevel(1), 0.0);
    EXPECT_EQ(levels.IsLevelAbove(1), 1);
    EXPECT_EQ(levels.GetLevelZone(1), -1);
    EXPECT_EQ(lite.GetProbeNameCount(), 2);
    EXPECT_EQ(lite.GetProbeName(1), "Top");
}

// Three levels against two schedules: with equal numbers, a count written to the wrong key would
// go unnoticed.
TEST_F(LiteOptionsTest, OvenVariantKeepsLevelsAndSchedulesApart)
{
    COvenLiteOptions oven;
    oven.GetLevels().AddLevel(100, 1, -1);
    oven.GetLevels().AddLevel(120, 0, -1);
    oven.GetLevels().AddLevel(140, 1, -1);
    CCureSchedule a(1), b(1);
    // 12 * 60 * 1000 is 720000 ms. The file holds seconds with one decimal, hence 720.0 below.
    b.SetTime3(CMilliseconds(12 * 60 * 1000));
    // One decimal is kept on saving, so 205.26 is stored as 205.3, and that is what the loaded
    // copy returns.
    b.SetTemperature1(CDegreesC(205.26, kUnitCelsius));
    oven.GetValueParameters().AddCureSchedule(a);
    oven.GetValueParameters().AddCureSchedule(b);
    ASSERT_EQ(oven.Save(&m_ini), 1);
    EXPECT_EQ(Value("LiteTimeAtSection", "LiteTimeAtNumberOfThresholds"), "3");
    EXPECT_EQ(Value("LiteTimeAtSection", "LiteDVNumberOfCureSchedules"), "2");
    // Schedule #2 is b, the second one added.
    EXPECT_EQ(Value("LiteTimeAtSection", "LiteDVLowTime#2"), "720.0");

    COvenLiteOptions loaded;
    ASSERT_EQ(loaded.Load(&m_ini), 1);
    EXPECT_EQ(loaded.GetLevels().GetLevelCount(), 3);
    EXPECT_DOUBLE_EQ(loaded.GetLevels().GetLevel(2), 140);
    ASSERT_EQ(loaded.GetValueParameters().GetCureScheduleCount(), 2);
    EXPECT_EQ(loaded.GetValueParameters().GetCureSchedule(1)->GetTime3().GetMilliseconds(), 720000);
    EXPECT_DOUBLE_EQ(loaded.GetValueParameters().GetCureSchedule(1)->GetTemperature1().GetCelsius(), 205.3);
}

// LiteDVNumberOfCureSchedules is absent from this text, so the schedule count is taken from
// LiteTimeAtNumberOfThresholds, which is 1. Without that fallback the schedule stored by such a
// file would be lost.
TEST_F(LiteOptionsTest, AnOlderFileCountsSchedulesWithTheLevelKey)
{
    TestFolder::Put(m_path, "[LiteTimeAtSection]\nLiteTimeAtNumberOfThresholds=1\nLiteTimeAtThreshold#1=90\n"
                            "LiteDVLowTemp#1=150\nLiteDVLowTime#1=60.5\n");
    COvenLiteOptions oven;
    ASSERT_EQ(oven.Load(&m_ini), 1);
    ASSERT_EQ(oven.GetValueParameters().GetCureScheduleCount(), 1);
    const CCureSchedule* s = oven.GetValueParameters().GetCureSchedule(0);
    // The LiteDVLowTemp and LiteDVLowTime keys feed the schedule's third temperature and time, not
    // the first. The time is in seconds: 60.5 becomes 60500 ms.
    EXPECT_DOUBLE_EQ(s->GetTemperature3().GetCelsius(), 150);
    EXPECT_EQ(s->GetTime3().GetMilliseconds(), 60500);
    EXPECT_DOUBLE_EQ(s->GetTemperature1().GetCelsius(), 210); // missing keys keep the schedule's defaults
}

TEST_F(LiteOptionsTest, ProbeNameOperationsCheckTheIndex)
{
    CLiteOptions lite;
    // A new object has six names, so 5 is the last valid index and 6 is refused.
    EXPECT_EQ(lite.SetProbeName(6, "x"), 0);
    EXPECT_EQ(lite.SetProbeName(0, "a"), 1);
    EXPECT_EQ(lite.RemoveProbeName(-1), 0);
    EXPECT_EQ(lite.RemoveProbeName(1), 1);
    EXPECT_EQ(lite.GetProbeNameCount(), 5);
    CLiteOptions copy;
    lite.GetLevels().AddLevel(10, 1, -1);
    // Copies the levels and the probe names alike, into an object that already has its own
    // defaults.
    lite.CopyTo(&copy);
    EXPECT_EQ(copy.GetLevels().GetLevelCount(), 1);
    EXPECT_EQ(copy.GetProbeName(0), "a");
}

TEST_F(LiteOptionsTest, TheLiteFamilyKeepsItsSettingsInTheOptionsFile)
{
    TestFolder::Put(m_path, "");
    CGlobalOptions options(kFamilyLite);
    options.SetIniFile(m_path);
    ASSERT_NE(options.GetLiteOptions(), nullptr);
    options.GetLiteOptions()->SetProbeName(0, "Left");
    ASSERT_EQ(options.Save(), 1);
    CGlobalOptions again(kFamilyLite);
    again.SetIniFile(m_path);
    ASSERT_EQ(again.Load(), 1);
    EXPECT_EQ(again.GetLiteOptions()->GetProbeName(0), "Left");
    // The oven family has no lite options here, so code that works for several families must check
    // for null.
    EXPECT_EQ(CGlobalOptions(kFamilyOven).GetLiteOptions(), nullptr);
}

TEST_F(LiteOptionsTest, ReflowVariantDefaultsWithoutItsSection)
{
    TestFolder::Put(m_path, "[LiteProbeNames]\nLiteNumberOfProbeNames=1\nLiteProbeName#1=Board\n");
    CDuvozuZidiOptions reflow;
    // These two are set to something other than the defaults first, so that the reset has
    // something to undo.
    reflow.SetLimitTemperature2(CDegreesC(150, kUnitCelsius));
    reflow.SetTime(CMilliseconds(4000));
    ASSERT_EQ(reflow.ResetToDefaults(), 1);
    ASSERT_EQ(reflow.Load(&m_ini), 1);
    EXPECT_DOUBLE_EQ(reflow.GetLimitTemperature2().GetCelsius(), 0.0);
    EXPECT_DOUBLE_EQ(reflow.GetLimitTemperature3().GetCelsius(), 0.0);
    EXPECT_DOUBLE_EQ(reflow.GetReflowTemperature().GetCelsius(), 0.0);
    // The slope time falls back to 10000 ms, unlike the three temperatures, which become 0.
    EXPECT_EQ(reflow.GetTime().GetMilliseconds(), 10000);
    EXPECT_EQ(reflow.GetProbeName(0), "Board"); // the base's settings still load
    EXPECT_EQ(reflow.Load(nullptr), 0);
    EXPECT_EQ(reflow.Save(nullptr), 0);
}

// Unlike the oven schedule's times, the slope time is stored in milliseconds. Its fraction is cut
// off, not rounded: 2500.9 loads as 2500, where rounding would give 2501. The absent liquidus key
// leaves the 183 set beforehand, and saving then writes it out.
TEST_F(LiteOptionsTest, ReflowVariantTruncatesTheSlopeTimeAndKeepsAbsentKeys)
{
    TestFolder::Put(m_path, "[DuvozuZidiSection]\nDuvozuZidiSlopeTime=2500.9\nDuvozuZidiToTime=217.5\n");
    CDuvozuZidiOptions reflow;
    reflow.SetReflowTemperature(CDegreesC(183, kUnitCelsius));
    ASSERT_EQ(reflow.Load(&m_ini), 1);
    EXPECT_EQ(reflow.GetTime().GetMilliseconds(), 2500);
    // DuvozuZidiToTime holds a temperature in spite of its name: it loads into the third limit
    // temperature.
    EXPECT_DOUBLE_EQ(reflow.GetLimitTemperature3().GetCelsius(), 217.5);
    EXPECT_DOUBLE_EQ(reflow.GetReflowTemperature().GetCelsius(), 183.0);
    ASSERT_EQ(reflow.Save(&m_ini), 1);
    EXPECT_EQ(Value("DuvozuZidiSection", "DuvozuZidiSlopeTime"), "2500.0");
    EXPECT_EQ(Value("DuvozuZidiSection", "DuvozuZidiLiquidusTemp"), "183.0");
}

TEST_F(LiteOptionsTest, ReflowLiteFamilyStoresCelsiusWhateverTheDisplay)
{
    TestFolder::Put(m_path, "");
    CGlobalOptions options(kFamilyReflowLite);
    options.SetIniFile(m_path);
    options.SetTemperatureUnit(1); // Fahrenheit display
    // GetLiteOptions gives a pointer to the base type. The cast also proves that this family
    // creates the reflow variant.
    auto* reflow = dynamic_cast<CDuvozuZidiOptions*>(options.GetLiteOptions());
    ASSERT_NE(reflow, nullptr);
    // (302 - 32) * 5 / 9 = 150. Both the unit of the value and the display unit are Fahrenheit
    // here, yet the file must hold 150.0.
    reflow->SetLimitTemperature2(CDegreesC(302, kUnitFahrenheit)); // 150 °C
    reflow->SetReflowTemperature(CDegreesC(217, kUnitCelsius));
    ASSERT_EQ(options.Save(), 1);
    CIniFile written(m_path);
    std::string from, liquidus;
    written.ReadString("DuvozuZidiSection", "DuvozuZidiFromTemp", from);
    written.ReadString("DuvozuZidiSection", "DuvozuZidiLiquidusTemp", liquidus);
    EXPECT_EQ(from, "150.0");
    EXPECT_EQ(liquidus, "217.0");

    CGlobalOptions again(kFamilyReflowLite);
    again.SetIniFile(m_path);
    ASSERT_EQ(again.Load(), 1);
    auto* loaded = dynamic_cast<CDuvozuZidiOptions*>(again.GetLiteOptions());
    ASSERT_NE(loaded, nullptr);
    EXPECT_DOUBLE_EQ(loaded->GetLimitTemperature2().GetCelsius(), 150.0);
    EXPECT_EQ(loaded->GetTime().GetMilliseconds(), 10000);
}

}  // namespace lite_options_test
