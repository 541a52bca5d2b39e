/*
 * Checks the graph options in memory and through an ini file. The plain tests cover defaults,
 * accessors and tick counts; the fixture's tests write a file with Put, Load it and compare
 * fields, or Save and look at the stored keys with Value. Load corrects a bad value and still
 * returns 1, so the tests compare the corrected field. What Save writes has to Load back equal, so
 * a change to a key or a number format must be made on both sides.
 */
#include "kalvix/graph/graph_options.h"

#include "kalvix/foundation/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace graph_options_test {

namespace {

// An options file in a scratch folder that is removed afterwards.
class GraphOptionsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name in the folder name keep tests that run at the same time
        // apart.
        m_dir = std::filesystem::temp_directory_path() /
                ("kalvix-graph-" + std::to_string(getpid()) + "-" + info->name());
        // A process id can come round again, so a folder left by an earlier run is removed before
        // the new one is made.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_path = (m_dir / "Vantrel.ini").string();
        m_ini.SetPath(m_path);
    }
    void TearDown() override
    {
        std::error_code ec;
        // The overload with an error code reports a failed removal through ec instead of throwing
        // out of the teardown.
        std::filesystem::remove_all(m_dir, ec);
    }
    // Replaces the whole file, so keys from an earlier Put are gone. The temporary stream is
    // closed at the end of the statement, which puts the text on disk before the next Load.
    void Put(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    std::string Text() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // A key that is not in the file gives an empty string; the save test uses this to show that a
    // key was not written.
    std::string Value(const std::string& section, const std::string& key) const
    {
        std::string v;
        m_ini.ReadString(section, key, v);
        return v;
    }

    std::filesystem::path m_dir;
    std::string m_path;
    // Gets m_path in SetUp, so that Load and Save work on the same file as Put.
    CIniFile m_ini;
};

} // namespace

TEST(GraphOptions, DefaultsAndToleranceAccessors)
{
    CGraphOptions g;
    EXPECT_EQ(g.GraphBgColour, 0xD0D0D0u);
    EXPECT_EQ(g.TelemetryViewPeriod.GetMilliseconds(), 180000);
    EXPECT_DOUBLE_EQ(g.TelemetryYAxisRange.GetCelsius(), 100.0);
    EXPECT_EQ(g.XAxisMajorTickInterval.GetMilliseconds(), 60000);
    EXPECT_EQ(g.XAxisMinorTickInterval.GetMilliseconds(), 10000);
    EXPECT_EQ(g.Rotation3D, 345);
    EXPECT_EQ(g.Elevation3D, 350);
    EXPECT_EQ(g.NumberOfStepValuesIn3DGraph, 150);
    EXPECT_DOUBLE_EQ(g.PaletteTopValue3D, 256.0);
    EXPECT_EQ(g.RightAxisSensorType, 3);
    ASSERT_EQ(g.ToleranceCurves.size(), 4u);
    EXPECT_EQ(g.GetToleranceOuterColour(3), 0xFFFF00);

    ASSERT_EQ(g.AxisCustomUnitsList.size(), 2u);
    // Types 5 and 6 are the two entries a new object starts with. Type 4 has none, so its lookup
    // gives null, and callers have to check for that.
    const CAxisCustomUnits* t5 = g.FindAxisCustomUnits(5);
    const CAxisCustomUnits* t6 = g.FindAxisCustomUnits(6);
    ASSERT_TRUE(t5 && t6);
    EXPECT_DOUBLE_EQ(t5->Max, 100.0);
    EXPECT_DOUBLE_EQ(t5->LimitMax, 11000.0);
    EXPECT_DOUBLE_EQ(t6->Max, 1000.0);
    EXPECT_DOUBLE_EQ(t6->LimitMax, 24000.0);
    EXPECT_EQ(g.FindAxisCustomUnits(4), nullptr);

    // Curve 4 does not exist: reading gives 0, writing changes nothing.
    g.SetToleranceInnerColour(4, 0x123456);
    // Valid curves run from 0 to 3, and -1 tests the lower end.
    g.SetToleranceInnerColour(-1, 0x123456);
    EXPECT_EQ(g.GetToleranceInnerColour(4), 0);
    // Comparing all curves with a default one also catches a write that landed in a neighbouring
    // curve.
    for (const _ToleranceCurveOptions& c : g.ToleranceCurves)
        EXPECT_EQ(c, _ToleranceCurveOptions());
    // A setter changes only its own field.
    g.SetToleranceOuterBoundaryShaded(2, 0);
    EXPECT_EQ(g.GetToleranceOuterBoundaryShaded(2), 0);
    EXPECT_EQ(g.GetToleranceInnerBoundaryShaded(2), 1);
    EXPECT_EQ(g.GetToleranceOuterBoundaryShaded(1), 1);

    g.GridVisible = 0;
    // The list is emptied first, so the two entries counted below must have been put back by the
    // reset.
    g.AxisCustomUnitsList.clear();
    g.ToleranceCurvesVisible = 0;
    EXPECT_EQ(g.ResetToDefaults(), 1);
    EXPECT_EQ(g.GridVisible, 1);
    EXPECT_EQ(g.ToleranceCurvesVisible, 1);
    EXPECT_EQ(g.AxisCustomUnitsList.size(), 2u);
}

TEST(GraphOptions, MinorTickCounts)
{
    struct Case
    {
        int fixed;
        double major, minor;
        int count;
    };
    // The count is the number of whole minor steps in a major one, less one: 10 / 3 gives 3 steps
    // and 2 ticks, 60000 / 10000 gives 5 ticks. 10 / 0.1 would give 99 and is held at 50; a minor
    // interval above the major gives 0, not -1. Without fixed intervals, or with a minor interval
    // of 0, the count is 3.
    const Case cases[] = {
        {1, 10.0, 3.0, 2}, {1, 10.0, 0.1, 50}, {1, 10.0, 20.0, 0},
        {0, 10.0, 3.0, 3}, {1, 10.0, 0.0, 3},  {1, 60000.0, 10000.0, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGraphOptions::MinorTickCount(c.fixed, c.major, c.minor), c.count)
            << c.fixed << " " << c.major << "/" << c.minor;
}

TEST_F(GraphOptionsFile, WithoutAFileNothingIsReadOrWritten)
{
    CGraphOptions g;
    // The default is 1, so a field that still reads 0 proves that neither the calls without a file
    // nor the empty value below brought the default back.
    g.GridVisible = 0;
    EXPECT_EQ(g.Load(nullptr), 0);
    EXPECT_EQ(g.Save(nullptr), 0);
    EXPECT_EQ(g.GridVisible, 0);

    // An empty value counts as missing and keeps the field.
    Put("[GRAPH]\nGridVisible=\nMemosVisible=abc\n");
    ASSERT_EQ(g.Load(&m_ini), 1);
    EXPECT_EQ(g.GridVisible, 0);
    EXPECT_EQ(g.MemosVisible, 0); // text without a number reads as 0
}

TEST_F(GraphOptionsFile, LoadCorrectsValuesOutOfRange)
{
    struct Case
    {
        const char* text;
        // A plain function pointer is enough, since the lambdas capture nothing. The casts to int
        // let fields of different types share this one signature.
        int (*get)(const CGraphOptions&);
        int expected;
    };
    // Numbers outside their range go to the nearest limit: 0 steps to 1, 5000 to 1500, line style
    // 7 to 4. Probe slots 60 and -1 both fall back to 0. The colour 13684945 is 0xD0D0D1 and comes
    // back as 0xD0D0D0, and a time of 1500.7 loses its fraction. The last case sets a key in GRAPH
    // and reads the flag that Load passes on to ProbeColors.
    const Case cases[] = {
        {"[GRAPH]\nNumberOfStepValuesIn3DGraph=0\n", [](const CGraphOptions& g) { return g.NumberOfStepValuesIn3DGraph; }, 1},
        {"[GRAPH]\nNumberOfStepValuesIn3DGraph=5000\n", [](const CGraphOptions& g) { return g.NumberOfStepValuesIn3DGraph; }, 1500},
        {"[GRAPH]\n", [](const CGraphOptions& g) { return g.NumberOfStepValuesIn3DGraph; }, 150},
        {"[GRAPH]\nGraphBgColour=13684945\n", [](const CGraphOptions& g) { return static_cast<int>(g.GraphBgColour); }, 0xD0D0D0},
        {"[GRAPH]\nToleranceInnerColour2=16777214\n", [](const CGraphOptions& g) { return g.GetToleranceInnerColour(2); }, 0xFFFFFF},
        {"[GRAPH]\nXAxisMajorTickInterval=1500.7\n", [](const CGraphOptions& g) { return static_cast<int>(g.XAxisMajorTickInterval.GetMilliseconds()); }, 1500},
        {"[COLORS]\nProbeColorsVersion=2\nProbeColor0=60\n", [](const CGraphOptions& g) { return g.ProbeColors.GetProbeSlot(0); }, 0},
        {"[COLORS]\nProbeColorsVersion=2\nProbeColor0=-1\n", [](const CGraphOptions& g) { return g.ProbeColors.GetProbeSlot(0); }, 0},
        {"[COLORS]\nProbeLineThickness3=0\n", [](const CGraphOptions& g) { return g.ProbeColors.m_displayProperties.GetLineThickness(3); }, 1},
        {"[COLORS]\nProbeLineStyle3=7\n", [](const CGraphOptions& g) { return g.ProbeColors.m_displayProperties.GetLineStyle(3); }, 4},
        {"[GRAPH]\nDrawColoredBorderForOverlayTraces=1\n", [](const CGraphOptions& g) { return g.ProbeColors.m_colouredOverlayBorders; }, 1},
    };
    for (const Case& c : cases)
    {
        Put(c.text);
        CGraphOptions g;
        // With the key missing the result must be 150 and not 77. This field goes back to its
        // default on Load, unlike GridVisible, which keeps its value when its key is empty.
        g.NumberOfStepValuesIn3DGraph = 77; // reset before the read
        ASSERT_EQ(g.Load(&m_ini), 1);
        EXPECT_EQ(c.get(g), c.expected) << c.text;
    }
}

TEST_F(GraphOptionsFile, OldColourNumbersAreConvertedAndSavedAsVersionTwo)
{
    Put("[COLORS]\nProbeColor0=2\n");
    CGraphOptions g;
    ASSERT_EQ(g.Load(&m_ini), 1);
    // Without ProbeColorsVersion the stored 2 counts in the old numbering, where it means the
    // colour 0xFF0000. The expected slot is looked up in the palette, so the test does not depend
    // on the order of the palette.
    const int expected = g.ProbeColors.FindNearestPaletteIndex(0xFF0000);
    EXPECT_EQ(g.ProbeColors.GetProbeSlot(0), expected);
    ASSERT_EQ(g.Save(&m_ini), 1);
    EXPECT_EQ(Value("COLORS", "ProbeColorsVersion"), "2");
    EXPECT_EQ(Value("COLORS", "ProbeColor0"), std::to_string(expected));
    // The saved version 2 has to stop a second conversion: the slot number must come back as it
    // is, not be taken for an old colour number.
    CGraphOptions again;
    ASSERT_EQ(again.Load(&m_ini), 1);
    EXPECT_EQ(again.ProbeColors.GetProbeSlot(0), expected);
}

TEST_F(GraphOptionsFile, CustomUnitsEntriesAreCheckedAndCompleted)
{
    // The first entry leaves out its limits, the second has an empty name, and the third brings
    // limits of its own.
    Put("[AxisCustomUnitsSection]\nNumberOfAxisCustomUnits=3\n"
        "AxisCustomUnitsSensorType0=4\nAxisCustomUnitsUse0=1\nAxisCustomUnitsName0=Pressure\n"
        "AxisCustomUnitsUnit0=bar\nAxisCustomUnitsMin0=-1.5\nAxisCustomUnitsMax0=2\n"
        "AxisCustomUnitsSensorType1=7\nAxisCustomUnitsUse1=1\nAxisCustomUnitsName1=\n"
        "AxisCustomUnitsUnit1=x\nAxisCustomUnitsMin1=0\nAxisCustomUnitsMax1=1\n"
        "AxisCustomUnitsSensorType2=3\nAxisCustomUnitsUse2=0\nAxisCustomUnitsName2=Flow\n"
        "AxisCustomUnitsUnit2=l/min\nAxisCustomUnitsMin2=0\nAxisCustomUnitsMax2=50\n"
        "AxisCustomUnitsLimitMin2=5\nAxisCustomUnitsLimitMax2=95\n");
    CGraphOptions g;
    ASSERT_EQ(g.Load(&m_ini), 1);
    // The unnamed entry is dropped; types 5 and 6 are added behind.
    ASSERT_EQ(g.AxisCustomUnitsList.size(), 4u);
    // This reference points into the list, so it is used only before the next Load, which may
    // rebuild the list.
    const CAxisCustomUnits& p = g.AxisCustomUnitsList[0];
    EXPECT_EQ(p.SensorType, 4);
    EXPECT_EQ(p.Name, "Pressure");
    EXPECT_EQ(p.Unit, "bar");
    EXPECT_DOUBLE_EQ(p.Min, -1.5);
    EXPECT_DOUBLE_EQ(p.LimitMin, -10.0); // the type's own limits
    EXPECT_DOUBLE_EQ(p.LimitMax, 10.0);
    // The third entry of the file moves up to index 1, because the unnamed one before it was
    // dropped. The order is otherwise kept.
    EXPECT_EQ(g.AxisCustomUnitsList[1].SensorType, 3);
    EXPECT_DOUBLE_EQ(g.AxisCustomUnitsList[1].LimitMin, 5.0);
    EXPECT_DOUBLE_EQ(g.AxisCustomUnitsList[1].LimitMax, 95.0);
    EXPECT_EQ(g.AxisCustomUnitsList[2].SensorType, 5);
    EXPECT_EQ(g.AxisCustomUnitsList[3].SensorType, 6);

    // Without a count above 0 the list keeps what it has.
    Put("[AxisCustomUnitsSection]\nNumberOfAxisCustomUnits=0\n");
    ASSERT_EQ(g.Load(&m_ini), 1);
    EXPECT_EQ(g.AxisCustomUnitsList.size(), 4u);
}

TEST_F(GraphOptionsFile, SaveThenLoadRestoresEveryStoredField)
{
    // Keys of other owners in the same sections survive.
    Put("[GRAPH]\nHandAdded=7\n[COLORS]\nBackgroundColor=5\n");
    // Values away from the defaults are what make a forgotten field show: Rotation3D is set to 10
    // here and starts as 345. A new stored option needs a line here and a comparison below.
    CGraphOptions g;
    g.ShowWaveSolderCarrierProbes = 0;
    g.SetProbeColourIndex(5, 17);
    g.ProbeColors.m_displayProperties.SetLineThickness(5, 3);
    g.ProbeColors.m_displayProperties.SetLineStyle(5, 2);
    g.ProbeColors.m_displayProperties.SetSymbol(5, 6);
    g.ProbeColors.SetOverlayOutlineSlot(9, 12);
    g.GridVisible = 0;
    g.OvenZonesVisible = 0;
    g.ZoneLimitsVisible = 0;
    g.NumericalZoneLimitsVisible = 1;
    g.ZoneLabelsVertical = 1;
    g.OvenBarVisible = 0;
    g.MimicBarVisible = 0;
    g.MimicBarHalfHeight = 0;
    g.ProfileZonesVisible = 1;
    g.LiquidusLineVisible = 1;
    g.ThresholdLinesVisible = 1;
    g.QIBandVisible = 0;
    g.ReflowZoneVisible = 1;
    g.ToleranceCurvesVisible = 0;
    g.SetToleranceInitialProfileVisible(0, 0);
    g.SetToleranceInnerBoundaryVisible(1, 0);
    g.SetToleranceOuterBoundaryVisible(2, 0);
    g.SetToleranceInnerBoundaryShaded(3, 0);
    g.SetToleranceOuterBoundaryShaded(0, 0);
    // Load corrects colours that are slightly off, as the test of values out of range shows, so
    // the colours here are taken from the palette itself and can come back unchanged.
    g.SetToleranceInnerColour(1, static_cast<int>(g.ProbeColors.GetPaletteColour(7)));
    g.SetToleranceOuterColour(3, static_cast<int>(g.ProbeColors.GetPaletteColour(30)));
    g.ReverseProbeZOrder3D = 1;
    // A format with one decimal would turn this into 300.0, so the comparison below checks the
    // number format too.
    g.PaletteTopValue3D = 300.04;
    g.PaletteBottomValue3D = -20.5;
    g.GraphBgColour = g.ProbeColors.GetPaletteColour(11);
    g.TelemetryViewPeriod = CMilliseconds(600000);
    g.TelemetryYAxisRange = CDegreesC(250.0, kUnitCelsius);
    g.TelemetryCenterInYAxis = 1;
    g.ThermoTopAxisVisible = 0;
    g.UseOvenSettingsForFullZoom = 0;
    g.MemosVisible = 0;
    g.RightAxisSensorType = 6;
    g.SpecifyYAxisTickInterval = 1;
    g.YAxisMajorTickInterval = 25.0;
    g.YAxisMinorTickInterval = 0.25;
    g.SpecifyXAxisTickInterval = 1;
    g.XAxisMajorTickInterval = CMilliseconds(120000);
    g.XAxisMinorTickInterval = CMilliseconds(1500);
    g.Rotation3D = 10;
    g.Elevation3D = 20;
    g.UseOpenGLIn3DGraph = 1;
    g.NumberOfStepValuesIn3DGraph = 1500;
    // The entry is looked up again for each field instead of keeping the pointer, since the
    // push_back further down may move the entries. There is no null check because a new object has
    // types 5 and 6.
    g.FindAxisCustomUnits(5)->Use = 1;
    // The comma in the name and the percent sign in the unit check that such characters pass
    // through the file unchanged.
    g.FindAxisCustomUnits(5)->Name = "Humidity, relative";
    g.FindAxisCustomUnits(5)->Unit = "%";
    g.FindAxisCustomUnits(5)->Min = 0.05;
    g.FindAxisCustomUnits(6)->Name = "Oxygen"; // an unnamed entry is not read back
    g.FindAxisCustomUnits(6)->Unit = "ppm";
    // Type 7 is not among the default entries, so this one can come back only from the file, along
    // with its own limits.
    CAxisCustomUnits extra;
    extra.SensorType = 7;
    extra.Use = 1;
    extra.Name = "Power";
    extra.Unit = "kW";
    extra.Min = -1.0;
    extra.Max = 1.0;
    extra.LimitMin = -500.0;
    extra.LimitMax = 500.0;
    g.AxisCustomUnitsList.push_back(extra);
    g.ShowProbeKey = 0;
    g.DrawColoredBorderForOverlayTraces = 1;
    g.CurrentDataPageComboIndex = 4;
    g.ExcludeDisabledProbesFromZoomCalculation = 1;

    // Save has to change keys within the file that is there; writing the file anew from the
    // options alone would lose the two keys put in above.
    ASSERT_EQ(g.Save(&m_ini), 1);
    EXPECT_EQ(Value("GRAPH", "HandAdded"), "7");
    EXPECT_EQ(Value("COLORS", "BackgroundColor"), "5");
    // An empty result means that the key was not written.
    EXPECT_EQ(Value("GRAPH", "ToleranceCurvesVisible"), "");
    EXPECT_EQ(Value("GRAPH", "XAxisMinorTickInterval"), "1500");
    EXPECT_EQ(Value("AxisCustomUnitsSection", "AxisCustomUnitsMin0"), "0.05"); // every decimal kept
    EXPECT_EQ(Value("COLORS", "OverlayOutlineColor9"), "12");

    // A new object starts from the defaults, so nothing can seem restored just because g still
    // held it.
    CGraphOptions back;
    ASSERT_EQ(back.Load(&m_ini), 1);
    // Doubles come back as they were; the master tolerance switch is not stored.
    g.ToleranceCurvesVisible = 1;
    // Load sets this flag from DrawColoredBorderForOverlayTraces, which was saved as 1, so g is
    // brought in line before the comparison.
    g.ProbeColors.m_colouredOverlayBorders = 1;

    EXPECT_EQ(back.ShowWaveSolderCarrierProbes, g.ShowWaveSolderCarrierProbes);
    // All slots are compared, not just slot 5, so that a value stored under the wrong slot number
    // shows as well.
    for (int p = 0; p < CProbeColors::kProbeSlots; ++p)
    {
        EXPECT_EQ(back.ProbeColors.GetProbeSlot(p), g.ProbeColors.GetProbeSlot(p)) << p;
        EXPECT_EQ(back.ProbeColors.m_displayProperties.GetLineThickness(p), g.ProbeColors.m_displayProperties.GetLineThickness(p)) << p;
        EXPECT_EQ(back.ProbeColors.m_displayProperties.GetLineStyle(p), g.ProbeColors.m_displayProperties.GetLineStyle(p)) << p;
        EXPECT_EQ(back.ProbeColors.m_displayProperties.GetSymbol(p), g.ProbeColors.m_displayProperties.GetSymbol(p)) << p;
    }
    for (int k = 0; k < CProbeColors::kOverlayOutlineSlots; ++k)
        EXPECT_EQ(back.ProbeColors.GetOverlayOutlineSlot(k), g.ProbeColors.GetOverlayOutlineSlot(k)) << k;
    EXPECT_EQ(back.ProbeColors.m_colouredOverlayBorders, 1);
    EXPECT_EQ(back.GridVisible, g.GridVisible);
    EXPECT_EQ(back.OvenZonesVisible, g.OvenZonesVisible);
    EXPECT_EQ(back.ZoneLimitsVisible, g.ZoneLimitsVisible);
    EXPECT_EQ(back.NumericalZoneLimitsVisible, g.NumericalZoneLimitsVisible);
    EXPECT_EQ(back.ZoneLabelsVertical, g.ZoneLabelsVertical);
    EXPECT_EQ(back.OvenBarVisible, g.OvenBarVisible);
    EXPECT_EQ(back.MimicBarVisible, g.MimicBarVisible);
    EXPECT_EQ(back.MimicBarHalfHeight, g.MimicBarHalfHeight);
    EXPECT_EQ(back.ProfileZonesVisible, g.ProfileZonesVisible);
    EXPECT_EQ(back.LiquidusLineVisible, g.LiquidusLineVisible);
    EXPECT_EQ(back.ThresholdLinesVisible, g.ThresholdLinesVisible);
    EXPECT_EQ(back.QIBandVisible, g.QIBandVisible);
    EXPECT_EQ(back.ReflowZoneVisible, g.ReflowZoneVisible);
    EXPECT_EQ(back.ToleranceCurvesVisible, 1);
    // Compares whole curves, which covers the colours and the visible and shaded flags set one by
    // one above.
    EXPECT_EQ(back.ToleranceCurves, g.ToleranceCurves);
    EXPECT_EQ(back.ReverseProbeZOrder3D, g.ReverseProbeZOrder3D);
    EXPECT_DOUBLE_EQ(back.PaletteTopValue3D, g.PaletteTopValue3D);
    EXPECT_DOUBLE_EQ(back.PaletteBottomValue3D, g.PaletteBottomValue3D);
    EXPECT_EQ(back.GraphBgColour, g.GraphBgColour);
    EXPECT_EQ(back.TelemetryViewPeriod.GetMilliseconds(), 600000);
    EXPECT_DOUBLE_EQ(back.TelemetryYAxisRange.GetCelsius(), 250.0);
    EXPECT_EQ(back.TelemetryCenterInYAxis, g.TelemetryCenterInYAxis);
    EXPECT_EQ(back.ThermoTopAxisVisible, g.ThermoTopAxisVisible);
    EXPECT_EQ(back.UseOvenSettingsForFullZoom, g.UseOvenSettingsForFullZoom);
    EXPECT_EQ(back.MemosVisible, g.MemosVisible);
    EXPECT_EQ(back.RightAxisSensorType, g.RightAxisSensorType);
    EXPECT_EQ(back.SpecifyYAxisTickInterval, g.SpecifyYAxisTickInterval);
    EXPECT_DOUBLE_EQ(back.YAxisMajorTickInterval, g.YAxisMajorTickInterval);
    EXPECT_DOUBLE_EQ(back.YAxisMinorTickInterval, g.YAxisMinorTickInterval);
    EXPECT_EQ(back.SpecifyXAxisTickInterval, g.SpecifyXAxisTickInterval);
    EXPECT_EQ(back.XAxisMajorTickInterval.GetMilliseconds(), 120000);
    EXPECT_EQ(back.XAxisMinorTickInterval.GetMilliseconds(), 1500);
    EXPECT_EQ(back.Rotation3D, g.Rotation3D);
    EXPECT_EQ(back.Elevation3D, g.Elevation3D);
    EXPECT_EQ(back.UseOpenGLIn3DGraph, g.UseOpenGLIn3DGraph);
    EXPECT_EQ(back.NumberOfStepValuesIn3DGraph, g.NumberOfStepValuesIn3DGraph);
    // This has to be an ASSERT: the loop below indexes both lists by the size of g's, and a
    // shorter list in back would be read past its end.
    ASSERT_EQ(back.AxisCustomUnitsList.size(), g.AxisCustomUnitsList.size());
    for (size_t i = 0; i < g.AxisCustomUnitsList.size(); ++i)
    {
        const CAxisCustomUnits& a = back.AxisCustomUnitsList[i];
        const CAxisCustomUnits& b = g.AxisCustomUnitsList[i];
        EXPECT_EQ(a.SensorType, b.SensorType) << i;
        EXPECT_EQ(a.Use, b.Use) << i;
        EXPECT_EQ(a.Name, b.Name) << i;
        EXPECT_EQ(a.Unit, b.Unit) << i;
        EXPECT_DOUBLE_EQ(a.Min, b.Min) << i;
        EXPECT_DOUBLE_EQ(a.Max, b.Max) << i;
        EXPECT_DOUBLE_EQ(a.LimitMin, b.LimitMin) << i;
        EXPECT_DOUBLE_EQ(a.LimitMax, b.LimitMax) << i;
    }
    EXPECT_EQ(back.ShowProbeKey, g.ShowProbeKey);
    EXPECT_EQ(back.DrawColoredBorderForOverlayTraces, g.DrawColoredBorderForOverlayTraces);
    EXPECT_EQ(back.CurrentDataPageComboIndex, g.CurrentDataPageComboIndex);
    EXPECT_EQ(back.ExcludeDisabledProbesFromZoomCalculation, g.ExcludeDisabledProbesFromZoomCalculation);
}

// Numbers are saved so that they read back equal: a 2 degree Fahrenheit
// interval stays 10/9 degree Celsius and custom-unit values keep their
// decimals, however often the options are saved; older one-decimal files
// still read.
TEST_F(GraphOptionsFile, SavedNumbersReadBackEqual)
{
    CGraphOptions g;
    // 10/9 has no finite decimal form, so it reads back equal only if enough digits are written;
    // 17 significant digits are enough for a double.
    g.YAxisMajorTickInterval = 10.0 / 9.0;
    g.YAxisMinorTickInterval = 5.0 / 9.0;
    g.TelemetryYAxisRange = CDegreesC(100.0 / 3.0, kUnitCelsius);
    CAxisCustomUnits pressure;
    pressure.SensorType = 4;
    pressure.Use = 1;
    pressure.Name = "Pressure";
    pressure.Unit = "bar";
    pressure.Min = -1.2345;
    pressure.Max = 2.0625;
    pressure.LimitMin = -0.125;
    pressure.LimitMax = 7.75;
    // The list now holds this entry alone. Load adds types 5 and 6 behind it, so it is still at
    // index 0 when it is read below.
    g.AxisCustomUnitsList = {pressure};
    CGraphOptions back;
    // Each round saves what the round before has loaded, so a small rounding loss would add up
    // instead of staying hidden.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(g.Save(&m_ini), 1);
        ASSERT_EQ(back.Load(&m_ini), 1);
        g = back;
    }
    // EXPECT_EQ asks for the very same double; EXPECT_DOUBLE_EQ would let a difference in the last
    // digits pass.
    EXPECT_EQ(back.YAxisMajorTickInterval, 10.0 / 9.0);
    EXPECT_EQ(back.YAxisMinorTickInterval, 5.0 / 9.0);
    EXPECT_EQ(back.TelemetryYAxisRange.GetCelsius(), 100.0 / 3.0);
    ASSERT_FALSE(back.AxisCustomUnitsList.empty());
    const CAxisCustomUnits& read = back.AxisCustomUnitsList[0];
    EXPECT_EQ(read.Min, -1.2345);
    EXPECT_EQ(read.Max, 2.0625);
    EXPECT_EQ(read.LimitMin, -0.125);
    EXPECT_EQ(read.LimitMax, 7.75);

    Put("[GRAPH]\nYAxisMajorTickInterval=1.1\n");
    ASSERT_EQ(back.Load(&m_ini), 1);
    EXPECT_DOUBLE_EQ(back.YAxisMajorTickInterval, 1.1);
}

// The count of custom units comes from the file: a damaged one reads at
// most 64 entries.
TEST_F(GraphOptionsFile, ADamagedCustomUnitsCountReadsAtMost64Entries)
{
    // This count still fits into a 32-bit int, so it is the limit on entries that is tested here
    // and not a failed conversion.
    std::string text = "[AxisCustomUnitsSection]\nNumberOfAxisCustomUnits=2000000000\n";
    // 70 entries are more than the 64 allowed, so reading has to stop at the limit and not because
    // the keys run out.
    for (int n = 0; n < 70; ++n) {
        const std::string i = std::to_string(n);
        // Each entry gets a name, because unnamed ones are dropped and would lower the count.
        text += "AxisCustomUnitsSensorType" + i + "=4\nAxisCustomUnitsUse" + i + "=0\nAxisCustomUnitsName" + i +
                "=U" + i + "\nAxisCustomUnitsUnit" + i + "=u\nAxisCustomUnitsMin" + i + "=0\nAxisCustomUnitsMax" + i +
                "=1\n";
    }
    Put(text);
    CGraphOptions g;
    ASSERT_EQ(g.Load(&m_ini), 1);
    int read = 0;
    // Only names that begin with U are counted, as the list also gets entries for types 5 and 6
    // that do not come from the file.
    for (const CAxisCustomUnits& u : g.AxisCustomUnitsList)
        read += u.Name.Left(1) == "U" ? 1 : 0;
    EXPECT_EQ(read, 64);
}

}  // namespace graph_options_test
