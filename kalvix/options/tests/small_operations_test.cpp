/*
 * Checks small load, save and lookup steps of the options code against exact expected results.
 * Tests that need a file write it into a scratch folder, bind it by path and compare either the
 * loaded values or single keys read back through CIniFile. The question handler, the logger
 * chooser and the industry customizer are set through static or free functions, so they are not
 * tied to the options object under test and are cleared again by the test that set them.
 */
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/options/bluetooth_loggers.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/industry_resources.h"
#include "kalvix/foundation/ini_file.h"

#include "test_folder.h"
#include "kalvix/graph/graph_options.h"

namespace small_operations_test {

TEST(SpcLimits, SixKeysPerItemWithTheItemsPrefix)
{
    TestFolder folder;
    const std::string path = folder.Path("Vantrel.ini");
    CGlobalOptions options(kFamilyReflow);
    // No limit in this test is -1, so a variable that still holds -1 was not written by the load.
    int oneSet = -1;
    double v[5] = {-1, -1, -1, -1, -1};
    EXPECT_EQ(options.LoadSPCLimits(33439, oneSet, v[0], v[1], v[2], v[3], v[4]), 0); // no file bound

    options.SetIniFile(path);
    // The first limit, 250, ends up under OuterUpper and the last, 210, comes back in v[4], so the
    // load hands the limits out in the order in which they were saved.
    options.SaveSPCLimits(33439, 1, 250, 240, 230, 220, 210);
    // Both saves go to the same section. The sets do not overwrite each other because item 33439
    // puts SPCMaxTemp in front of its key names, while this one writes plain names such as
    // OuterLower.
    options.SaveSPCLimits(33453, 0, 1, 2, 3, 4, 5); // not in the table: bare keys
    std::string text;
    CIniFile ini(path);
    // Read as text and not as a number, which also pins the stored format: 250 is written with ten
    // decimals.
    ini.ReadString("SPCLimits", "SPCMaxTempOuterUpper", text);
    EXPECT_EQ(text, "250.0000000000");
    ini.ReadString("SPCLimits", "OuterLower", text);
    EXPECT_EQ(text, "5.0000000000");
    EXPECT_EQ(CGlobalOptions::GetSPCLimitsKeyPrefix(24169), "SPCSolarFallingMeanSlope");
    EXPECT_EQ(CGlobalOptions::GetSPCLimitsKeyPrefix(1), "");

    EXPECT_EQ(options.LoadSPCLimits(33439, oneSet, v[0], v[1], v[2], v[3], v[4]), 1);
    EXPECT_EQ(oneSet, 1);
    EXPECT_DOUBLE_EQ(v[4], 210);

    // A partial set: what was read before the gap is handed out.
    TestFolder::Put(path, "[SPCLimits]\nSPCMaxTempOneSetOfLimits=1\nSPCMaxTempOuterUpper=99\n");
    oneSet = -1;
    v[0] = v[1] = -1;
    // A result of 0 does not mean that the outputs are untouched. The flag and the first limit
    // were found, so they become 1 and 99, and v[1] keeps its -1 because its key is missing. A
    // caller that needs its old values after a failure has to keep a copy.
    EXPECT_EQ(options.LoadSPCLimits(33439, oneSet, v[0], v[1], v[2], v[3], v[4]), 0);
    EXPECT_EQ(oneSet, 1);
    EXPECT_DOUBLE_EQ(v[0], 99);
    EXPECT_DOUBLE_EQ(v[1], -1);
}

// The steps build on each other: each call compares its first argument with the setting that
// earlier calls left in the same options object, so their order matters.
TEST(NoiseRejection, AsksOnlyWhenAKnownSettingChanges)
{
    // The question is put together from these two texts. Settings 60 and 50 each get " Hz" and
    // fill %1 and %2, which gives "From 60 Hz to 50 Hz?".
    CScopedStringTable texts({{33177, " Hz"}, {1829, "From %1 to %2?"}});
    std::vector<std::string> asked;
    CGlobalOptions::SetQuestionHandler([&asked](const CString& q) {
        asked.push_back(q.str());
        // The 7 differs from the 6 returned when nothing is asked, so the result alone shows
        // whether the handler's answer was passed on.
        return 7;
    });
    CGlobalOptions options(kFamilyOven);

    EXPECT_EQ(options.CheckNoiseRejection(1, 9), 6); // no choice on this logger
    EXPECT_EQ(options.GetLastLoggersNoiseRejectionType(), 2);

    EXPECT_EQ(options.CheckNoiseRejection(1, 20), 6); // first time: stored, no question
    EXPECT_EQ(options.GetVek21NoiseRejection60Hz(), 1);
    EXPECT_EQ(options.GetLastLoggersNoiseRejectionType(), 1);
    EXPECT_EQ(options.CheckNoiseRejection(1, 20), 6); // unchanged
    EXPECT_TRUE(asked.empty());

    EXPECT_EQ(options.CheckNoiseRejection(0, 20), 7);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "From 60 Hz to 50 Hz?");
    EXPECT_EQ(options.GetVek21NoiseRejection60Hz(), 1); // the caller acts on the answer

    // The same change from 60 to 50 Hz that was asked about above now gives 6, because this switch
    // turns the question off.
    options.SetCheckLoggers60HzNoiseRejectionWhenResetting(0);
    EXPECT_EQ(options.CheckNoiseRejection(0, 20), 6);
    // The handler is static and refers to the local vector, so it must be removed before the test
    // ends.
    CGlobalOptions::SetQuestionHandler(nullptr);
}

TEST(IndustryResources, VariantsByIndustry)
{
    // A row whose expected value equals its id has no variant for that industry. Picture 1585
    // becomes 4625 for industry 3 but stays 1585 for 1 and 5, and for industry 2 three different
    // texts all lead to 539.
    struct Case { int industry; int id; int kind; int expected; };
    const Case cases[] = {
        {1, 345, kIndustryResourceText, 345},
        {1, 1585, kIndustryResourcePicture, 1585},
        {3, 676, kIndustryResourceText, 676},
        {3, 1585, kIndustryResourcePicture, 4625},
        {5, 1585, kIndustryResourcePicture, 1585},
        {5, 345, kIndustryResourceText, 2261},
        {2, 2585, kIndustryResourceText, 539},
        {2, 654, kIndustryResourceText, 539},
        {2, 33868, kIndustryResourceText, 539},
        {0, 676, kIndustryResourceText, 676},
        {4, 676, kIndustryResourceText, 1152},
    };
    for (const Case& c : cases)
    {
        // The order matters: registering does nothing without a customizer, so one is created
        // first, and it is deleted after the lookup so that the next row starts without one.
        CreateIndustryCustomizer(c.industry);
        RegisterIndustryResources();
        EXPECT_EQ(GetIndustryResourceId(c.id, c.kind), c.expected) << c.industry << " " << c.id;
        DeleteIndustryCustomizer();
    }
    RegisterIndustryResources(); // no customizer: nothing happens
    // Industry 2 turned this id into 539 above; here it comes back unchanged.
    EXPECT_EQ(GetIndustryResourceId(2585, kIndustryResourceText), 2585);
}

TEST(ResultsExportSelection, OnFlagsAreTheFirstListItem)
{
    TestFolder folder;
    const std::string path = folder.Path("Vantrel.ini");
    TestFolder::Put(path, "[AnalysisResultsExportSection]\nResultsSetOptionOn0=0,7\nResultsSetOptionOn2=1\n");
    CGlobalOptions options(kFamilyOven);
    options.SetIniFile(path);
    auto& selection = options.GetResultsExportOptions();
    // The number at the end of a key is the index of the entry, so three entries are needed to
    // reach ResultsSetOptionOn2.
    selection.resize(3);
    // 5 is in neither key of the file, so an entry that still holds it was skipped by the load.
    for (auto& entry : selection)
        entry.m_on = 5;
    options.LoadResultsExportOptions();
    EXPECT_EQ(selection[0].m_on, 0);
    EXPECT_EQ(selection[1].m_on, 5); // no key: unchanged
    EXPECT_EQ(selection[2].m_on, 1);

    selection[0].m_on = 1;
    options.SaveResultsExportOptions();
    std::string v;
    CIniFile(path).ReadString("AnalysisResultsExportSection", "ResultsSetOptionOn0", v);
    EXPECT_EQ(v, "1,7"); // only the first item is replaced
}


TEST(GraphOptionsColours, OlderFilesHoldColourNumbersAndValuesAreClamped)
{
    TestFolder folder;
    const std::string path = folder.Path("Vantrel.ini");
    // There is no ProbeColorsVersion key here, so the probe colours are read as old numbers and
    // translated. Most other values lie outside their range on purpose.
    TestFolder::Put(path, "[COLORS]\nProbeColor0=3\nProbeColor1=40\nProbeLineThickness0=9\nProbeLineStyle0=-2\n"
                          "ProbeSymbol0=12\nOverlayOutlineColor0=99\n[GRAPH]\nDrawColoredBorderForOverlayTraces=1\n");
    CIniFile ini(path);
    CGraphOptions graph;
    ASSERT_EQ(graph.Load(&ini), 1);
    const CProbeColors& c = graph.GetProbeColors();
    EXPECT_EQ(c.GetProbeSlot(0), 41); // old colour number 3 (black)
    EXPECT_EQ(c.GetProbeSlot(1), 0);  // old numbers above 17 give 0
    // Thickness, style and symbol move to the nearest end of their range: 9 becomes 5, -2 becomes
    // 0 and 12 becomes 7.
    EXPECT_EQ(c.m_displayProperties.GetLineThickness(0), 5);
    EXPECT_EQ(c.m_displayProperties.GetLineStyle(0), 0);
    EXPECT_EQ(c.m_displayProperties.GetSymbol(0), 7);
    // An outline colour out of range falls back to 0 and not to the nearest end.
    EXPECT_EQ(c.GetOverlayOutlineSlot(0), 0);
    EXPECT_EQ(c.m_colouredOverlayBorders, 1);

    // With version 2 the numbers are slots already. 40 is kept, though the same number gave 0 in
    // the older file, and 48 is out of range and gives 0.
    TestFolder::Put(path, "[COLORS]\nProbeColorsVersion=2\nProbeColor0=40\nProbeColor1=48\n");
    ASSERT_EQ(graph.Load(&ini), 1);
    EXPECT_EQ(graph.GetProbeColors().GetProbeSlot(0), 40);
    EXPECT_EQ(graph.GetProbeColors().GetProbeSlot(1), 0);
    EXPECT_EQ(graph.Load(nullptr), 0);
}

TEST(BluetoothLoggerChoice, TheKnownLoggerIsTakenOrChosen)
{
    CGlobalOptions options(kFamilyOven);
    std::string address = "before";
    int serial = 9;
    // Bluetooth not in use: nothing changes.
    options.SetEnableBluetooth(0);
    // The result is 1 both with Bluetooth off and without options, and the outputs keep their
    // marks "before" and 9.
    EXPECT_EQ(SelectBluetoothLogger(&address, &serial, nullptr, &options), 1);
    EXPECT_EQ(SelectBluetoothLogger(&address, &serial, nullptr, nullptr), 1);
    EXPECT_EQ(address, "before");
    EXPECT_EQ(serial, 9);

    options.SetEnableBluetooth(1);
    options.SetConnectionMethod(1);
    // Still 1, but the outputs are now cleared, so a caller has to look at the address to learn
    // that there is no logger.
    EXPECT_EQ(SelectBluetoothLogger(&address, &serial, nullptr, &options), 1);  // none known
    EXPECT_EQ(address, "");
    EXPECT_EQ(serial, 0);

    SBluetoothDevice first;
    first.m_type = 25;
    first.m_serialNumber = 12;
    first.m_address = "AA";
    options.GetBluetoothDevices() = {first};
    int shown = 0;
    // The chooser stays set after the call and refers to the local counter, so it must be replaced
    // before the test ends. It picks the last device, which tells its answer apart from simply
    // taking the first.
    SetBluetoothLoggerChooser([&](const std::vector<SBluetoothDevice>& devices, void*, std::string* chosen, int* s) {
        ++shown;
        EXPECT_EQ(devices.back().m_inRange, 1);
        *chosen = devices.back().m_address;
        *s = devices.back().m_serialNumber;
        return 1;
    });
    EXPECT_EQ(SelectBluetoothLogger(&address, &serial, nullptr, &options), 1);
    EXPECT_EQ(shown, 0);  // one known logger needs no choice
    EXPECT_EQ(address, "AA");
    EXPECT_EQ(serial, 12);

    // A copy keeps the type, so the two devices differ only in serial number and address.
    SBluetoothDevice second = first;
    second.m_serialNumber = 13;
    second.m_address = "BB";
    options.GetBluetoothDevices().push_back(second);
    EXPECT_EQ(SelectBluetoothLogger(&address, &serial, nullptr, &options), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(address, "BB");
    EXPECT_EQ(serial, 13);

    // A cancelled choice, or nobody to ask, gives no logger.
    SetBluetoothLoggerChooser([](const std::vector<SBluetoothDevice>&, void*, std::string*, int*) { return 2; });
    // The 2 is the chooser's own result. The address still held "BB" from the call before and is
    // emptied.
    EXPECT_EQ(SelectBluetoothLogger(&address, &serial, nullptr, &options), 2);
    EXPECT_EQ(address, "");
    SetBluetoothLoggerChooser(nullptr);
    EXPECT_EQ(SelectBluetoothLogger(&address, &serial, nullptr, &options), 2);
}

}  // namespace small_operations_test
