/*
 * These tests check how the display options of the analyses are loaded from and saved to the
 * settings file. They write an ini text, load it through CGlobalOptions into an options object and
 * check the fields, or save an object and read the raw keys back. The cases centre on what a plain
 * round trip would miss: absent keys, lists that shrink, files in an older form and rules that
 * belong to one kind of analysis.
 */
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/ini_file.h"

#include "test_folder.h"

namespace display_settings_test {

namespace {

// Gives a test its own folder, settings path and options object. The file itself does not exist
// until the test calls Put.
class DisplaySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_options.SetIniFile(m_path); }
    void Put(const std::string& text) { TestFolder::Put(m_path, text); }
    // Opens the file anew, so it sees what was written to disk. A missing key gives an empty
    // string, the same as an empty value.
    std::string Value(const char* section, const std::string& key)
    {
        std::string v;
        CIniFile(m_path).ReadString(section, key, v);
        return v;
    }

    TestFolder m_folder;
    // Built from m_folder, which must therefore stay declared before it.
    std::string m_path = m_folder.Path("Vantrel.ini");
    CGlobalOptions m_options{kFamilyOven};
};

} // namespace

TEST_F(DisplaySettingsTest, NothingIsReadWithoutASettingsFile)
{
    // Set to 0 so that the value found in maxMin can be told from an untouched one. The load
    // returns 0 for want of a file, yet this general setting must have arrived.
    m_options.SetShowDotsOnTabs(0);
    CMaximumMinimumAnalysisDisplayOptions maxMin;
    EXPECT_EQ(m_options.LoadMaxMinDisplayOptions(&maxMin), 0);
    EXPECT_EQ(maxMin.GetShowDotsOnTabs(), 0); // copied before anything else
    EXPECT_EQ(maxMin.GetSwitch(CMaximumMinimumAnalysisDisplayOptions::kShowDeltaT), 1);
    EXPECT_EQ(m_options.LoadMaxMinDisplayOptions(nullptr), 0);
}

TEST_F(DisplaySettingsTest, SwitchesSortAndOrientationRoundTrip)
{
    // An empty file is enough for loading and saving to work, unlike the absent one in the test
    // above.
    Put("");
    using M = CMaximumMinimumAnalysisDisplayOptions;
    M saved;
    // One switch is turned off and kShowMeanMeasurement is left alone, so the checks below also
    // show that the switches do not share a key.
    saved.SetSwitch(M::kShowDeviation, 0);
    saved.SetSortBy(3);
    saved.SetGridOrientation(0);
    ASSERT_EQ(m_options.SaveMaxMinDisplayOptions(&saved), 1);
    EXPECT_EQ(Value("MAXMIN_ANALYSIS_DISPLAY", "ShowDeviation"), "0");
    EXPECT_EQ(Value("MAXMIN_ANALYSIS_DISPLAY", "MaxMinSortBy"), "3");
    M loaded;
    ASSERT_EQ(m_options.LoadMaxMinDisplayOptions(&loaded), 1);
    EXPECT_EQ(loaded.GetSwitch(M::kShowDeviation), 0);
    EXPECT_EQ(loaded.GetSwitch(M::kShowMeanMeasurement), 1);
    EXPECT_EQ(loaded.GetSortBy(), 3);
    EXPECT_EQ(loaded.GetGridOrientation(), 0);
}

TEST_F(DisplaySettingsTest, ThresholdLists)
{
    // The count says three but only the second threshold has a key. The list gets one entry, 0,
    // rather than three: a number without a key adds nothing.
    Put("[TIMEAT_ANALYSIS_DISPLAY]\nNumberOfThresholds=3\nTimeAboveBelow#2=0\n");
    CTimeAtMeasurementAnalysisDisplayOptions loaded;
    ASSERT_EQ(m_options.LoadTimeAtDisplayOptions(&loaded), 1);
    EXPECT_EQ(loaded.m_showTimeAt, (std::vector<int>{0}));
    EXPECT_TRUE(loaded.m_showTimeReached.empty());

    // Thresholds removed since the last save do not come back.
    Put("[TIMEAT_ANALYSIS_DISPLAY]\nNumberOfThresholds=2\nTimeAboveBelow#1=1\nTimeReached#1=1\n"
        "TimeAboveBelow#2=1\nTimeReached#2=1\n[HUMIDITY_ANALYSIS_DISPLAY]\nHumidityTimeAtNumberOfThresholds=1\n"
        "HumidityTimeAtShowTimeAt#1=1\n");
    // Saving empty lists over a file that holds entries must leave nothing a later load would pick
    // up.
    CTimeAtMeasurementAnalysisDisplayOptions none;
    ASSERT_EQ(m_options.SaveTimeAtDisplayOptions(&none), 1);
    CHumidityAnalysisDisplayOptions noHumidity;
    ASSERT_EQ(m_options.SaveHumidityDisplayOptions(&noHumidity), 1);
    CTimeAtMeasurementAnalysisDisplayOptions reread;
    ASSERT_EQ(m_options.LoadTimeAtDisplayOptions(&reread), 1);
    EXPECT_TRUE(reread.m_showTimeAt.empty());
    CHumidityAnalysisDisplayOptions rereadHumidity;
    ASSERT_EQ(m_options.LoadHumidityDisplayOptions(&rereadHumidity), 1);
    EXPECT_TRUE(rereadHumidity.m_showTimeAt.empty());

    // A shorter second list is written as 0.
    CTimeAtMeasurementAnalysisDisplayOptions two;
    // The lists have two entries and one. The longer sets the count, 2, and the missing second
    // TimeReached is filled in as 0.
    two.m_showTimeAt = {1, 0};
    two.m_showTimeReached = {1};
    ASSERT_EQ(m_options.SaveTimeAtDisplayOptions(&two), 1);
    EXPECT_EQ(Value("TIMEAT_ANALYSIS_DISPLAY", "NumberOfThresholds"), "2");
    EXPECT_EQ(Value("TIMEAT_ANALYSIS_DISPLAY", "TimeReached#2"), "0");
}

TEST_F(DisplaySettingsTest, RiseFallRanges)
{
    // The two int fields are the expected switches of the first range; ranges is the expected
    // length of the list.
    struct Case { const char* file; size_t ranges; int riseTime; int maxSlope; };
    // Without a count the list has five ranges. If the file holds the unnumbered keys, a value
    // they do not mention is off, as the maximum slope is in rows two and three. Once a count is
    // present, unnumbered keys no longer matter and switches without a numbered key are on, as in
    // row four. A count of 0 is a real value and gives an empty list, unlike a missing count.
    const Case cases[] = {
        // A file without the keys shows every value of a range added later.
        {"", 5, 1, 1},
        {"[RISEFALL_ANALYSIS_DISPLAY]\nShowRiseTime=1\nShowRisingSlope=1\nShowFallTime=1\nShowFallingSlope=1\nShowTimeBetween=1\n", 5, 1, 0},
        {"[RISEFALL_ANALYSIS_DISPLAY]\nShowRiseTime=0\nShowFallTime=1\n", 5, 0, 0},
        {"[RISEFALL_ANALYSIS_DISPLAY]\nRiseFallNumberOfRanges=2\nShowRiseTime=1\n", 2, 1, 1},
        {"[RISEFALL_ANALYSIS_DISPLAY]\nRiseFallNumberOfRanges=1\nShowRiseTime#1=0\nShowMaxPositiveSlope#1=0\n", 1, 0, 0},
        {"[RISEFALL_ANALYSIS_DISPLAY]\nRiseFallNumberOfRanges=0\n", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        Put(c.file);
        CRiseFallAnalysisDisplayOptions o;
        ASSERT_EQ(m_options.LoadRiseFallDisplayOptions(&o), 1);
        ASSERT_EQ(o.m_ranges.size(), c.ranges) << c.file;
        // The last case has no ranges, so there is no first element to look at.
        if (c.ranges)
        {
            EXPECT_EQ(o.m_ranges[0].m_show[CRangeDisplayOptions::kShowRiseTime], c.riseTime) << c.file;
            EXPECT_EQ(o.m_ranges[0].m_show[CRangeDisplayOptions::kShowMaxPositiveSlope], c.maxSlope) << c.file;
        }
    }
}

TEST_F(DisplaySettingsTest, ReflowZones)
{
    // Zones are numbered from 0, so zone 11 is the last of twelve. The file's count exceeds the 10
    // asked for and the list grows to 12; the switch without a key stays on.
    Put("[REFLOW_ANALYSIS_DISPLAY]\nReflowNumberOfProfileZones=12\nProfileZoneShowMaximumSlope11=0\n");
    CReflowAnalysisDisplayOptions wide;
    wide.SetProfileZoneCount(10);
    ASSERT_EQ(m_options.LoadReflowDisplayOptions(&wide, 10), 1);
    ASSERT_EQ(wide.GetProfileZoneCount(), 12);
    EXPECT_EQ(wide.GetProfileZoneSwitch(11, CReflowAnalysisDisplayOptions::kZoneMaximumSlope), 0);
    EXPECT_EQ(wide.GetProfileZoneSwitch(11, CReflowAnalysisDisplayOptions::kZoneAverageSlope), 1);

    // Here the file counts 8 zones, but the list keeps its 10, and the key of zone 9 is read
    // although it lies beyond the file's own count.
    Put("[REFLOW_ANALYSIS_DISPLAY]\nReflowNumberOfProfileZones=8\nProfileZoneShowAverageSlope9=0\n");
    CReflowAnalysisDisplayOptions narrow;
    narrow.SetProfileZoneCount(10);
    ASSERT_EQ(m_options.LoadReflowDisplayOptions(&narrow, 10), 1);
    ASSERT_EQ(narrow.GetProfileZoneCount(), 10);
    EXPECT_EQ(narrow.GetProfileZoneSwitch(9, CReflowAnalysisDisplayOptions::kZoneAverageSlope), 0);
}

TEST_F(DisplaySettingsTest, ColourListsOfOlderFilesAreConverted)
{
    // With no version key the colours count as old numbers and are converted. Two are given, and
    // the other three come from the defaults. The mask goes from 3 to 1 because the mean switch, 0
    // in the file, clears the bit worth 2.
    Put("[BAKE_CHART_ANALYSIS_DISPLAY]\nBakeChartColor0=3\nBakeChartColor1=18\nBakeChartDisplayMean=0\n");
    CBakeChartAnalysisDisplayOptions o;
    int mask = 3;
    ASSERT_EQ(m_options.LoadBakeChartDisplayOptions(&o, &mask), 1);
    EXPECT_EQ(o.m_colours, (std::vector<int>{41, 0, 9, 28, 38})); // old 3 (black) -> 41; 18 -> 0
    EXPECT_EQ(o.m_overlappedColours, (std::vector<int>{19, 17, 24, 23}));
    EXPECT_EQ(mask, 1);
    EXPECT_EQ(o.GetSortBy(), 1);

    // Saving stamps version 2. Without the stamp the next load would convert the 41 a second time.
    ASSERT_EQ(m_options.SaveBakeChartDisplayOptions(&o, &mask), 1);
    EXPECT_EQ(Value("BAKE_CHART_ANALYSIS_DISPLAY", "BakeChartColorsVersion"), "2");
    EXPECT_EQ(Value("BAKE_CHART_ANALYSIS_DISPLAY", "BakeChartColor0"), "41");
    CBakeChartAnalysisDisplayOptions again;
    ASSERT_EQ(m_options.LoadBakeChartDisplayOptions(&again, &mask), 1);
    EXPECT_EQ(again.m_colours[0], 41); // version 2: palette indices as they are

    CAreaUnderCurveAnalysisDisplayOptions area;
    area.SetColourCount(0); // no colour keys saved: the options file's defaults apply
    ASSERT_EQ(m_options.SaveAreaUnderCurveDisplayOptions(&area), 1);
    EXPECT_EQ(Value("AREA_UNDER_CURVE_ANALYSIS_DISPLAY", "AreaUnderCurveColorsVersion"), "2");
    ASSERT_EQ(m_options.LoadAreaUnderCurveDisplayOptions(&area), 1);
    EXPECT_EQ(area.m_colours, (std::vector<int>{0, 21, 19, 24}));
}

TEST_F(DisplaySettingsTest, KindSpecificRules)
{
    // The solar orientation is 0 in both the file and the object, and the load still has to make
    // it 1.
    Put("[SOLAR_UNIFORMITY_ANALYSIS_DISPLAY]\nSolarGridOrientation=0\n[F0_ANALYSIS_DISPLAY]\nF0DisplayC0ToF0Ratio=0\n");
    CSolarAnalysisDisplayOptions solar;
    solar.SetGridOrientation(0);
    ASSERT_EQ(m_options.LoadSolarDisplayOptions(&solar, CGlobalOptions::kSolarUniformity), 1);
    EXPECT_EQ(solar.GetGridOrientation(), 1);

    // This switch comes from the options object and must be set before the load, which passes it
    // to the first object. The ratio read from the file goes to the second one.
    m_options.SetShowPuForFo(1);
    CF0AnalysisDisplayOptions f0, cook;
    ASSERT_EQ(m_options.LoadF0DisplayOptions(&f0, &cook), 1);
    EXPECT_EQ(f0.GetSwitch(CF0AnalysisDisplayOptions::kShowPu), 1);
    EXPECT_EQ(cook.GetSwitch(CF0AnalysisDisplayOptions::kShowC0ToF0Ratio), 0);

    CFurnaceSurveyAnalysisDisplayOptions furnace;
    EXPECT_EQ(furnace.GetGridOrientation(), 0);
    ASSERT_EQ(m_options.SaveFurnaceSurveyDisplayOptions(&furnace), 1);
    // The interval is stored with one decimal and the colour as a plain decimal number; 15790320
    // is 0xF0F0F0.
    EXPECT_EQ(Value("FURNACE_SURVEY_ANALYSIS_DISPLAY", "FurnaceSurveyResultsSampleInterval"), "1000.0");
    EXPECT_EQ(Value("FURNACE_SURVEY_ANALYSIS_DISPLAY", "FurnaceSurveyGraphRangeColour"), "15790320");
    CFurnaceSurveyAnalysisDisplayOptions reread;
    ASSERT_EQ(m_options.LoadFurnaceSurveyDisplayOptions(&reread), 1);
    EXPECT_DOUBLE_EQ(reread.m_resultsSampleIntervalMs, 1000.0);
}

TEST_F(DisplaySettingsTest, TabColoursAndCopy)
{
    CVantrelValueAnalysisDisplayOptions value;
    EXPECT_EQ(value.GetTabColour(5), 0xFF0000u); // past the end: the first colour
    // The colour comes first and the index second. Setting index 1 makes the list grow to two
    // entries.
    value.SetTabColour(7, 1);
    EXPECT_EQ(value.GetTabColourCount(), 2);
    CAnalysisDisplayOptions copy;
    value.SetSortBy(4);
    value.CopyTo(&copy);
    EXPECT_EQ(copy.GetTabColourCount(), 2);
    EXPECT_EQ(copy.GetSortBy(), 4);
}

}  // namespace display_settings_test
