/*
 * These tests cover loading and saving of the program's options file: defaults, value formats,
 * limits on read values, folders, passwords, devices and locked or read-only files. Most of them
 * write an ini text, let Make bind a new CGlobalOptions to it, call Load or Save and then look at
 * the getters or the raw keys. Reading back through a second object or a new CIniFile shows what
 * reached the disk rather than what the first object remembers. The program folder, the clock and
 * one environment variable are replaced for the whole process, so the fixture and scoped objects
 * have to put them back.
 */
#include "kalvix/options/global_options.h"

#include "kalvix/foundation/encryption.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/options/users_manager.h"

#include "platform/win/clock.h"
#include "platform/win/private_profile.h"
#include "platform/win/program_folder.h"

#include "kalvix/testing/scoped_environment.h"
#include "test_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace global_options_test {

namespace {

// A test gets its own folder and a path for the options file, which does not exist until something
// writes it. Several tests depend on that absence.
class GlobalOptionsTest : public ::testing::Test
{
protected:
    // A build's program folder: the default folders lie in it.
    void SetUp() override
    {
        // The folder has to exist before the marker file can be created in it. The marker is what
        // makes the folder count as a build's; the test of an installed program uses a folder
        // without one.
        std::filesystem::create_directories(m_folder.Path("program"));
        std::ofstream(m_folder.Path("program/") + kalvix::win::kBuildMarkerFile) << "build\n";
        kalvix::win::SetProgramFolderPathForTesting(m_folder.Path("program"));
    }
    // The program folder is set for the whole process. Left in place, it would point later tests
    // at a folder that belongs to this one.
    void TearDown() override { kalvix::win::SetProgramFolderPathForTesting(""); }

    // Binds the file but does not load it, so a test can change the file or take a lock first. An
    // empty name stands for m_path.
    std::unique_ptr<CGlobalOptions> Make(int family = kFamilyOven, const std::string& file = "")
    {
        auto options = std::make_unique<CGlobalOptions>(family);
        options->SetIniFile(file.empty() ? m_path : file);
        return options;
    }
    // A missing key and an empty one both give an empty string; use Has where the difference
    // matters.
    std::string Value(const char* section, const char* key, const std::string& file = "") const
    {
        std::string v;
        CIniFile(file.empty() ? m_path : file).ReadString(section, key, v);
        return v;
    }
    // Tells a key that is present from one that is absent by the return value, whatever its text
    // is.
    bool Has(const char* section, const char* key) const
    {
        std::string v;
        return CIniFile(m_path).ReadString(section, key, v) == 1;
    }

    // Must stay above m_path, whose initialiser calls it.
    TestFolder m_folder;
    std::string m_path = m_folder.Path("Vantrel.ini");
};

// A clock whose sleep runs an action: the other program lets go of the file
// while we wait.
class ActingClock : public kalvix::win::FakeClock
{
public:
    // May be left empty; the clock then just counts the sleeps.
    std::function<void()> onSleep;
    void Sleep(DWORD ms) override
    {
        // The base class records the call first, so SleepCalls and TotalSlept include this sleep
        // when the action runs.
        FakeClock::Sleep(ms);
        if (onSleep)
            onSleep();
    }
};

} // namespace

// No file is bound and Load is not called, so these are the constructor's own values. The folders
// are still empty at this point; Load fills them in, as the test without a file shows.
TEST_F(GlobalOptionsTest, ConstructionDefaults)
{
    CGlobalOptions options(kFamilyKiln);
    EXPECT_EQ(options.GetSizeUnit(), 1);
    EXPECT_EQ(options.GetBaud(), 9600);
    EXPECT_EQ(options.GetBluetoothManagerPort(), 42000);
    EXPECT_EQ(options.GetBluetoothManagerPath(), "C:\\Vantrel\\VtlBTServer");
    EXPECT_EQ(options.GetLastLoggerType(), 25);
    EXPECT_DOUBLE_EQ(options.GetSplitterBarPosition(), 0.6);
    EXPECT_DOUBLE_EQ(options.GetOverrideLinespeed(), 0.01);
    EXPECT_EQ(options.GetSaveDataEvery(), 3600000);
    EXPECT_EQ(options.GetUseNewTelemetrySystem(), 1);
    // The old system is reported as the opposite of the new one.
    EXPECT_EQ(options.GetUseOldTelemetrySystem(), 0);
    EXPECT_EQ(options.GetVekfileDir(), "");
    EXPECT_TRUE(options.GetRecentFilePaths().empty());
    EXPECT_EQ(options.GetValidResultColor(), 0xFFFFFFu);
    EXPECT_EQ(options.GetGridLineColor(), RGB(213, 219, 226));
}

// The numbers are left, top, right and bottom. Kiln has both windows placed, oven just the probe
// window, and reflow and solar leave both at zero.
TEST_F(GlobalOptionsTest, WindowRectanglesDependOnTheProductFamily)
{
    struct Case { int family; int probe[4]; int contour[4]; };
    const Case cases[] = {
        {kFamilyKiln, {4, 82, 440, 386}, {500, 82, 1000, 440}},
        {kFamilyReflow, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {kFamilyOven, {4, 82, 440, 386}, {0, 0, 0, 0}},
        {kFamilySolar, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        CGlobalOptions o(c.family);
        EXPECT_EQ(o.GetProbeWindowLeft(), c.probe[0]) << c.family;
        EXPECT_EQ(o.GetProbeWindowTop(), c.probe[1]) << c.family;
        EXPECT_EQ(o.GetProbeWindowRight(), c.probe[2]) << c.family;
        EXPECT_EQ(o.GetProbeWindowBottom(), c.probe[3]) << c.family;
        EXPECT_EQ(o.GetContourPlotWindowLeft(), c.contour[0]) << c.family;
        EXPECT_EQ(o.GetContourPlotWindowBottom(), c.contour[3]) << c.family;
    }
}

// The options file and a user's own file, in folders with accents, keep
// folders with accents: the program's text is Windows-1252, the files UTF-8.
TEST_F(GlobalOptionsTest, FoldersBeyondAsciiReadBackTheSame)
{
    // The folders are created under their UTF-8 names, while the paths handed to the options below
    // spell the same letters in Windows-1252: byte E9 there is the pair C3 A9 on disk. Opening the
    // file works only if the path is converted.
    std::filesystem::create_directories(m_folder.Dir() / "R\xC3\xA9glages" / "Zo\xC3\xAB");
    const std::string settings = m_folder.Path("R\xE9glages/Vantrel.ini");
    const std::string userFile = m_folder.Path("R\xE9glages/Zo\xEB/Vantrel.ini");
    // The literal is split because 'f' and 'e' are hex digits and would otherwise be taken into
    // the \xD6 escape. The same goes for the 'c' in the next string.
    const CString runs("/home/j\xFCrgen/\xD6" "fen");
    const CString process("/data/T\xE9l\xE9" "chargements/Fours \x80");
    // The recent list keeps files that are there.
    const CString recent(m_folder.Path("R\xE9glages/Caf\xE9 Run.vek"));
    // Created on disk because the load drops recent files that cannot be found, and the check on
    // the first recent path would then fail.
    TestFolder::Put((m_folder.Dir() / "R\xC3\xA9glages" / "Caf\xC3\xA9 Run.vek").string(), "run");
    for (const std::string& file : {settings, userFile}) {
        SCOPED_TRACE(file);
        auto a = Make(kFamilyOven, file);
        a->SetVekfileDir(runs);
        a->SetProcessDir(process);
        a->AddRecentFile(recent, "Caf\xE9 Run");
        ASSERT_EQ(a->Save(), 1);

        auto b = Make(kFamilyOven, file);
        ASSERT_EQ(b->Load(), 1);
        EXPECT_EQ(b->GetVekfileDir(), runs);
        EXPECT_EQ(b->GetProcessDir(), process);
        EXPECT_EQ(b->GetRecentFilePath(0), recent);
    }
    // On disk the folders are UTF-8, as every other program reads them.
    const std::string text = TestFolder::Read((m_folder.Dir() / "R\xC3\xA9glages" / "Vantrel.ini").string());
    // Looks at raw bytes: the UTF-8 form must be there and the single-byte form must not. Reading
    // back through the options alone would not notice a file written in the program's own
    // encoding.
    EXPECT_NE(text.find("/home/j\xC3\xBCrgen/\xC3\x96" "fen"), std::string::npos);
    EXPECT_EQ(text.find("j\xFCrgen"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(m_folder.Dir() / "R\xC3\xA9glages" / "Zo\xC3\xAB" / "Vantrel.ini"));
}

// Sets values that differ from the defaults, saves them, loads them into a second object and
// compares. The furnace family is used because set points are read and written for it alone.
TEST_F(GlobalOptionsTest, SaveThenLoadRestoresEveryValue)
{
    TestFolder::Put(m_path, "");
    auto a = Make(kFamilyFurnace);
    a->SetSizeUnit(3);
    a->SetBaud(19200);
    a->SetBluetoothManagerPort(42001);
    a->SetAlarmBeep(0);
    a->SetVekfileDir("/data/runs");
    a->SetOvenDir("/data/ovens");
    a->SetBrenholdExportDir("/data/export");
    a->SetReportsDir("/data/reports");
    // Stored with four decimals, so 0.3125 comes back exactly. A value with more decimals would
    // not.
    a->SetSplitterBarPosition(0.3125);
    a->SetMaxLoggerTemp(52.5);
    a->SetSaveDataEvery(120000);
    a->SetOverrideLinespeed(0.025);
    a->SetBluetoothAddress("00:11:22:33:44:55");
    a->SetDefaultSite("Plant 2");
    a->SetArchiveFilenamePrefix("Line3_");
    a->SetVantrel2000Access(1);
    // The pair 1, 1 is stored as one number, 2, and has to be split again on loading.
    a->SetAmbrelAccess(1, 1);
    a->SetProbeLabel(0, "Front");
    a->SetProbeLabel(1, "Back");
    // The count comes first, since SetInternalTempCheck refuses an index beyond it.
    a->SetInternalTempCheckCount(2);
    a->SetInternalTempCheck(0, 45.0, 1);
    a->SetInternalTempCheck(1, 52.5, 0);
    a->SetPassword("secret");
    a->SetAutoGenerateFilename(1);
    a->SetCalculateWhenAdjustingOverlayAlignment(0);
    a->GetBluetoothDevices().push_back({20, 1234, "AA:BB", 0, 46000.5});
    a->SetFurnaceSurveyingRememberSetPoints(1);
    CFurnaceSurveyAnalysisSetPoint sp;
    sp.SetSetPointTemperature(CDegreesC(800, kUnitCelsius));
    sp.SetUpperTolerance(CDegreesC(5, kUnitCelsius));
    sp.SetLowerTolerance(CDegreesC(-5, kUnitCelsius));
    sp.SetAdvancedStabilizeByTempTime(CMilliseconds(300000));
    a->GetFurnaceSurveyParameters().AddSetPoint(sp);
    a->GetLoggerInformation().SetDaysBeforeExpiryWarning(14);
    ASSERT_EQ(a->Save(), 1);

    auto b = Make(kFamilyFurnace);
    ASSERT_EQ(b->Load(), 1);
    EXPECT_EQ(b->GetSizeUnit(), 3);
    EXPECT_EQ(b->GetBaud(), 19200);
    EXPECT_EQ(b->GetBluetoothManagerPort(), 42001);
    EXPECT_EQ(b->GetAlarmBeep(), 0);
    EXPECT_EQ(b->GetVekfileDir(), "/data/runs");
    // Not set above: loading a folder also sets the last used one.
    EXPECT_EQ(b->GetLastVekfileDir(), "/data/runs");
    EXPECT_EQ(b->GetBrenholdExportDir(), "/data/export");
    EXPECT_EQ(b->GetReportsDir(), "/data/reports");
    EXPECT_EQ(b->GetOvenDir(), "/data/ovens");
    EXPECT_DOUBLE_EQ(b->GetSplitterBarPosition(), 0.3125);
    EXPECT_DOUBLE_EQ(b->GetMaxLoggerTemp(), 52.5);
    EXPECT_EQ(b->GetSaveDataEvery(), 120000);
    // Compared with a tolerance because the file holds the value times 100, and scaling there and
    // back may cost the last bit.
    EXPECT_NEAR(b->GetOverrideLinespeed(), 0.025, 1e-12);
    EXPECT_EQ(b->GetBluetoothAddress(), "00:11:22:33:44:55");
    EXPECT_EQ(b->GetDefaultSite(), "Plant 2");
    EXPECT_EQ(b->GetArchiveFilenamePrefix(), "Line3_");
    EXPECT_EQ(b->GetVantrel2000Access(), 1);
    EXPECT_EQ(b->GetAmbrelAccess2(), 1);
    EXPECT_EQ(b->GetProbeLabel(1), "Back");
    double t;
    int f;
    ASSERT_EQ(b->GetInternalTempCheck(1, t, f), 1);
    EXPECT_DOUBLE_EQ(t, 52.5);
    EXPECT_EQ(f, 0);
    EXPECT_TRUE(b->CheckPassword("secret"));
    EXPECT_FALSE(b->CheckPassword("Secret"));
    EXPECT_EQ(b->GetAutoGenerateFilename(), 1);
    EXPECT_EQ(b->GetCalculateWhenAdjustingOverlayAlignment(), 0);
    ASSERT_EQ(b->GetBluetoothDevices().size(), 1u);
    EXPECT_EQ(b->GetBluetoothDevices()[0].m_address, "AA:BB");
    EXPECT_DOUBLE_EQ(b->GetBluetoothDevices()[0].m_lastTimeInRange, 46000.5);
    ASSERT_EQ(b->GetFurnaceSurveyParameters().GetSetPointCount(), 1);
    // Compares the whole set point, so the fields that have no check of their own here are covered
    // as well.
    EXPECT_EQ(*b->GetFurnaceSurveyParameters().GetSetPoint(0), sp);
    EXPECT_EQ(b->GetLoggerInformation().GetDaysBeforeExpiryWarning(), 14);

    // Every key: what the second object writes is what the first wrote.
    const std::string second = m_folder.Path("Second.ini");
    // Saves the loaded object to a second file and compares the texts. A key that Save writes and
    // Load does not read shows up as a difference, even if no getter above was checked for it.
    TestFolder::Put(second, "");
    b->SetIniFile(second);
    ASSERT_EQ(b->Save(), 1);
    std::string first = TestFolder::Read(m_path);
    std::string again = TestFolder::Read(second);
    // Salted hashes differ from save to save; compare the rest.
    auto dropHash = [](std::string text) {
        size_t at = text.find("PasswordString=");
        size_t end = text.find('\n', at);
        return text.erase(at, end - at);
    };
    EXPECT_TRUE(dropHash(first) == dropHash(again)) << "the second save differs from the first";
}

// Fixes the text of values whose stored form is not obvious, because existing files depend on it.
TEST_F(GlobalOptionsTest, FileEncodingsOfSpecialValues)
{
    TestFolder::Put(m_path, "");
    auto o = Make(kFamilyOven);
    o->SetOverrideLinespeed(0.025);
    o->SetInternalTempCheckCount(2);
    o->SetInternalTempCheck(0, 45.0, 1);
    o->SetInternalTempCheck(1, 52.5, 0);
    ASSERT_EQ(o->Save(), 1);
    struct Case { const char* section; const char* key; const char* value; };
    // The line speed is written times 100, so 0.025 becomes "2.500000". The save interval has one
    // decimal and the splitter position four. A temperature check is the limit, a comma and its
    // flag, and the limit has decimals only when it needs them: 45 but 52.5.
    const Case cases[] = {
        {"RECIPE WIZARD SECTION", "OverrideLinespeed", "2.500000"},
        {"GENERAL", "SaveDataEvery", "3600000.0"},
        {"SplitterBar", "SplitterBarPosition", "0.6000"},
        {"ALARMS", "CheckInternalTemp0", "45,1"},
        {"ALARMS", "CheckInternalTemp1", "52.5,0"},
        {"COLORS", "AlarmResultColor", "255"},
        {"UNITS", "Size", "1"},
        {"COMMUNICATIONS", "BluetoothManagerPort", "42000"},
        {"GENERAL", "AutoGenerateFilename", "0"},
        {"GENERAL", "CalculateWhenAdjustingOverlayAlignment", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.section, c.key), c.value) << c.key;
    EXPECT_FALSE(Has("COMMUNICATIONS", "CommsPriority")); // read only
    EXPECT_FALSE(Has("FURNACE_SURVEYING", "StabilizeByTempTemp")); // furnace family only
}

// One table for the rules Load applies to what it finds: limits, values it ignores, defaults that
// depend on the family and lists that end at a gap.
TEST_F(GlobalOptionsTest, LoadRules)
{
    struct Case
    {
        int family;
        const char* file;
        // Returns double so that numbers, switches and colours fit one table. Where two values
        // matter they are packed into one number, as in access times 10 plus the second access.
        std::function<double(CGlobalOptions&)> get;
        double expected;
        const char* what;
    };
    // Values outside a range are moved to its nearest end: a width of 50 gives 200, a height of
    // 900 gives 500. The trigger is different: 2000 is ignored and the given flag stays 0, while
    // -150 is taken, so the packed result is -150 + 1000 = 850. Access 3 means first without
    // second (10) and access 2 means both (11). Colour 16711423 is 0xFEFEFF and moves to white. In
    // "256,1,2" the first part wraps to 0, and a triplet with two parts leaves the default.
    const Case cases[] = {
        {kFamilyOven, "[GENERAL]\nProductImageWidth=50\n", [](CGlobalOptions& o) { return o.GetProductImageWidth(); }, 200, "width below range"},
        {kFamilyOven, "[GENERAL]\nProductImageHeight=900\n", [](CGlobalOptions& o) { return o.GetProductImageHeight(); }, 500, "height above range"},
        {kFamilyOven, "[GENERAL]\nAnalysisViewWaveSolderGraphHeight=10\n", [](CGlobalOptions& o) { return o.GetAnalysisViewWaveSolderGraphHeight(); }, 50, "graph height"},
        {kFamilyOven, "[GENERAL]\nReflowMarquonTemperatureTrigger=2000\n", [](CGlobalOptions& o) { return o.GetReflowMarquonTemperatureTrigger() + 10 * o.GetReflowMarquonTemperatureTriggerGiven(); }, 0, "trigger ignored"},
        {kFamilyOven, "[GENERAL]\nReflowMarquonTemperatureTrigger=-150\n", [](CGlobalOptions& o) { return o.GetReflowMarquonTemperatureTrigger() + 1000 * o.GetReflowMarquonTemperatureTriggerGiven(); }, 850, "trigger accepted"},
        {kFamilyOven, "[LOGGER]\nOrbix2MinSampleInterval=99.9\n", [](CGlobalOptions& o) { return double(o.GetOrbix2MinSampleInterval()); }, 0, "interval below 100"},
        {kFamilyOven, "[LOGGER]\nOrbix2MinSampleInterval=100\n", [](CGlobalOptions& o) { return double(o.GetOrbix2MinSampleInterval()); }, 100, "interval 100"},
        {kFamilyOven, "[COLORS]\nValidResultColor=16711423\n", [](CGlobalOptions& o) { return double(o.GetValidResultColor()); }, 0xFFFFFF, "colour snaps to white"},
        {kFamilyOven, "[COLORS]\nAlarmResultColor=0\n", [](CGlobalOptions& o) { return double(o.GetAlarmResultColor()); }, 0x000050, "black snaps to the darkest red"},
        {kFamilyOven, "[RECIPE WIZARD SECTION]\nOverrideLinespeed=1.000000\n", [](CGlobalOptions& o) { return o.GetOverrideLinespeed(); }, 0.01, "line speed"},
        {kFamilyOven, "[GENERAL]\nShowScannerImportWindow=1\n", [](CGlobalOptions& o) { return o.GetShowScannerImportWindow(); }, 0, "scanner window"},
        {kFamilyKiln, "[UNITS]\nHumidity=1\n", [](CGlobalOptions& o) { return o.GetHumidityUnit(); }, 0, "kiln humidity"},
        {kFamilyFood, "[UNITS]\nHumidity=1\n", [](CGlobalOptions& o) { return o.GetHumidityUnit(); }, 1, "food humidity"},
        {kFamilyReflow, "[GENERAL]\n", [](CGlobalOptions& o) { return o.GetNumberOfMultipleLoggerProbesTUS(); }, 6, "reflow TUS probes"},
        {kFamilyOven, "[GENERAL]\n", [](CGlobalOptions& o) { return o.GetNumberOfMultipleLoggerProbesTUS(); }, 10, "oven TUS probes"},
        {kFamilyOven, "[LOGGER]\nAmbrel Access=3\n", [](CGlobalOptions& o) { return o.GetAmbrelAccess() * 10 + o.GetAmbrelAccess2(); }, 10, "access 3"},
        {kFamilyOven, "[LOGGER]\nAmbrel Access=2\n", [](CGlobalOptions& o) { return o.GetAmbrelAccess() * 10 + o.GetAmbrelAccess2(); }, 11, "access 2"},
        {kFamilyOven, "[UNITS]\nSize=3abc\n", [](CGlobalOptions& o) { return o.GetSizeUnit(); }, 3, "leading number"},
        {kFamilyOven, "[UNITS]\nSize=\n", [](CGlobalOptions& o) { return o.GetSizeUnit(); }, 1, "empty keeps default"},
        {kFamilyOven, "[ALARMS]\nCheckInternalTemp0=45,1\nCheckInternalTemp1=60\n", [](CGlobalOptions& o) { return o.GetInternalTempCheckCount(); }, 1, "check without flag ends the list"},
        {kFamilyOven, "[ALARMS]\nCheckInternalTemp1=45,1\n", [](CGlobalOptions& o) { return o.GetInternalTempCheckCount(); }, 0, "check list starts at 0"},
        {kFamilyOven, "[LOGGER]\nProbeLabel2=x\n", [](CGlobalOptions& o) { return double(o.GetProbeLabels().size()); }, 0, "labels start at 1"},
        {kFamilyOven, "[GENERAL]\nUseNewTelemetrySystem=0\n", [](CGlobalOptions& o) { return o.GetUseOldTelemetrySystem(); }, 1, "old telemetry"},
        {kFamilyOven, "[COMMUNICATIONS]\nVek21MinTelemetryIntervalOverride=2\n", [](CGlobalOptions& o) { return o.GetVek21MinTelemetryIntervalOverride(); }, 0, "override only for 1"},
        {kFamilyOven, "[GENERAL]\nGridShadedColor=256,1,2\n", [](CGlobalOptions& o) { return double(o.GetGridShadedColor()); }, RGB(0, 1, 2), "triplet modulo 256"},
        {kFamilyOven, "[GENERAL]\nGridShadedColor=1,2\n", [](CGlobalOptions& o) { return double(o.GetGridShadedColor()); }, RGB(240, 240, 240), "short triplet"},
        {kFamilyOven, "[GENERAL]\nMaintainApplicationPosition=0\nApplicationPositionLeft=7\n", [](CGlobalOptions& o) { return o.GetApplicationPositionLeft(); }, 0, "position not kept"},
        {kFamilyOven, "[GENERAL]\nMaintainApplicationPosition=1\nApplicationPositionLeft=7\n", [](CGlobalOptions& o) { return o.GetApplicationPositionLeft(); }, 7, "position kept"},
    };
    for (const Case& c : cases)
    {
        // Each row gets its own file text and a new object, so nothing is carried over from the
        // row before.
        TestFolder::Put(m_path, c.file);
        auto o = Make(c.family);
        EXPECT_EQ(o->Load(), 1) << c.what;
        // The description is printed on failure, since the packed numbers say little by
        // themselves.
        EXPECT_NEAR(c.get(*o), c.expected, 1e-9) << c.what;
    }
}

// A file that exists but names no folders is not treated like a missing file: the run and export
// folders stay empty, and just the reports folder falls back to one under the program folder.
TEST_F(GlobalOptionsTest, FoldersOfAFileWithoutThem)
{
    TestFolder::Put(m_path, "[DIRECTORIES]\nVekfileDir=\n");
    auto o = Make();
    ASSERT_EQ(o->Load(), 1);
    EXPECT_EQ(o->GetVekfileDir(), "");
    EXPECT_EQ(o->GetBrenholdExportDir(), "");
    EXPECT_EQ(o->GetReportsDir(), m_folder.Path("program") + "/Reports");
}

// A program folder copied elsewhere goes on using its own folders: they are
// stored relative to it, and absolute ones an older file names under the
// folder's old place are found again in the new one. Folders elsewhere stay.
TEST_F(GlobalOptionsTest, AProgramFolderCopiedElsewhereUsesItsOwnFolders)
{
    // Replaces the folder SetUp chose. The subfolders are created because an absolute path that is
    // gone is matched against folders that exist here.
    const std::string program = m_folder.Path("copied/program");
    kalvix::win::SetProgramFolderPathForTesting(program);
    for (const char* sub : {"Samples", "Mimics", "Reports"})
        std::filesystem::create_directories(program + "/" + sub);
    const std::string outside = m_folder.Path("runs elsewhere");
    std::filesystem::create_directories(outside);
    // The entries go through different rules. "Samples" and "Reports" are joined to the program
    // folder and "." is that folder itself. The oven path is gone, and after two longer tails
    // fail, its last part "Samples" matches. The mimic path matches the same way despite its
    // trailing slash. Products has no counterpart, the recipe folder exists elsewhere, and the
    // Windows path is left alone.
    TestFolder::Put(m_path, "[DIRECTORIES]\n"
                            "VekfileDir=Samples\n"
                            "OvenDir=/gone/build/program/Samples\n"
                            "MimicDir=/gone/program/Mimics/\n"
                            "ProductDir=/gone/Products\n"
                            "RecipeDir=" + outside + "\n"
                            "ToleranceDir=C:\\Kalvix\\Samples\n"
                            "ReportsDir=Reports\n"
                            "HelpDir=.\n");
    auto o = Make();
    ASSERT_EQ(o->Load(), 1);
    EXPECT_EQ(o->GetVekfileDir(), program + "/Samples");
    EXPECT_EQ(o->GetLastVekfileDir(), program + "/Samples");
    EXPECT_EQ(o->GetOvenDir(), program + "/Samples") << "found again under the new program folder";
    EXPECT_EQ(o->GetMimicDir(), program + "/Mimics");
    EXPECT_EQ(o->GetProductDir(), "/gone/Products") << "nothing of that name here: kept as it was";
    EXPECT_EQ(o->GetRecipeDir(), outside);
    EXPECT_EQ(o->GetToleranceDir(), "C:\\Kalvix\\Samples");
    EXPECT_EQ(o->GetReportsDir(), program + "/Reports");
    EXPECT_EQ(o->GetHelpDir(), program);

    // Saving turns the folders found again into relative values, so the old absolute places of
    // OvenDir and MimicDir disappear from the file. ProductDir keeps its text because it was not
    // found.
    ASSERT_EQ(o->Save(), 1);
    EXPECT_EQ(Value("DIRECTORIES", "VekfileDir"), "Samples");
    EXPECT_EQ(Value("DIRECTORIES", "OvenDir"), "Samples");
    EXPECT_EQ(Value("DIRECTORIES", "MimicDir"), "Mimics");
    EXPECT_EQ(Value("DIRECTORIES", "ProductDir"), "/gone/Products");
    EXPECT_EQ(Value("DIRECTORIES", "RecipeDir"), outside);
    EXPECT_EQ(Value("DIRECTORIES", "ReportsDir"), "Reports");
    EXPECT_EQ(Value("DIRECTORIES", "HelpDir"), ".");

    // Moved once more, the file's relative folders follow.
    const std::string moved = m_folder.Path("moved/program");
    std::filesystem::create_directories(moved + "/Samples");
    // Load uses the program folder set at that moment, so it has to be changed before the next
    // Load. The settings file is still the one saved above.
    kalvix::win::SetProgramFolderPathForTesting(moved);
    auto again = Make();
    ASSERT_EQ(again->Load(), 1);
    EXPECT_EQ(again->GetVekfileDir(), moved + "/Samples");
    EXPECT_EQ(again->GetOvenDir(), moved + "/Samples");
}

// With no file at all, Load fills in the defaults, creates the folders, writes a complete file and
// still returns 1.
TEST_F(GlobalOptionsTest, NoFileGivesDefaultsWithFoldersUnderTheProgramFolder)
{
    std::filesystem::create_directories(m_folder.Path("program"));
    auto o = Make(kFamilyOven);
    EXPECT_EQ(o->Load(), 1);
    // The flag stands for a file that could not be read, not for one that was never there. It
    // matters because Save refuses to write while it is set.
    EXPECT_FALSE(o->LoadedFromDefaults());
    const std::string program = m_folder.Path("program");
    EXPECT_EQ(o->GetVekfileDir(), program + "/Vekfiles");
    EXPECT_EQ(o->GetLastOvenDir(), program + "/Ovens");
    // The export folder has no default of its own here and follows the run folder.
    EXPECT_EQ(o->GetBrenholdExportDir(), program + "/Vekfiles");
    EXPECT_EQ(o->GetDisplayWarningMessage(), 1); // reset value
    EXPECT_EQ(o->GetHighlightAlarmTabs(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(program + "/Vekfiles"));
    EXPECT_TRUE(std::filesystem::is_directory(program + "/BakeChart"));
    // A complete file was written, the folders of the program folder named
    // relative to it.
    EXPECT_EQ(Value("DIRECTORIES", "VekfileDir"), "Vekfiles");
    EXPECT_EQ(Value("COMMUNICATIONS", "Baud"), "9600");
    EXPECT_EQ(Value("ALARMS", "DisplayWarningMessage"), "1");
}

// An installed program (a program folder without the build's marker) keeps
// its folders in the user's data folder: the defaults lie there, and the
// folders its settings name in the program folder (or relative to it) move
// there, each with the files of its kind that folder held; a folder of the
// user's elsewhere stays, and the program folder is only read.
TEST_F(GlobalOptionsTest, AnInstalledProgramsFoldersLieInTheUsersDataFolder)
{
    namespace fs = std::filesystem;
    // No marker file is written here, which makes this an installed program.
    const std::string program = m_folder.Path("installed");
    const std::string data = m_folder.Path("xdg") + "/kalvix";
    fs::create_directories(program + "/Samples");
    fs::create_directories(program + "/Mimics");
    // One or two files for the kinds with expected files in Samples, plus Notes.txt, which belongs
    // to none of them and must not be copied.
    for (const char* f : {"Run.vek", "Oven.ovn", "Recipe.rcx", "Curve.tol", "Board.emn", "Board.emp", "Notes.txt"})
        TestFolder::Put(program + "/Samples/" + f, f);
    TestFolder::Put(program + "/Mimics/Fan.mim", "fan");
    // Sorted because a directory iterator gives no fixed order, and the two listings are compared
    // as a whole.
    const auto listing = [](const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Taken before the options run and compared at the end. It holds paths, so it shows files
    // added to, removed from or renamed in the program folder.
    const std::vector<std::string> shipped = listing(program);
    kalvix::win::SetProgramFolderPathForTesting(program);
    // Points the user's data folder into the test folder until the end of the test. It must be in
    // place before the first Load, which creates folders there.
    const kalvix::testing::CScopedEnvironment xdg("XDG_DATA_HOME", m_folder.Path("xdg"));

    // No settings yet: the defaults lie in the data folder.
    {
        // Uses a separate file, so that the defaults written by this Load do not land in m_path.
        auto o = Make(kFamilyOven, m_folder.Path("defaults.ini"));
        EXPECT_EQ(o->Load(), 1);
        EXPECT_EQ(o->GetVekfileDir(), data + "/Runs");
        EXPECT_EQ(o->GetLastOvenDir(), data + "/Ovens");
        EXPECT_EQ(o->GetReportsDir(), data + "/Reports");
        EXPECT_TRUE(fs::is_directory(data + "/BakeCharts"));
    }

    // Names the program folder in several ways: absolute, relative, with a trailing slash, and as
    // the bare program folder for IdealDir. The process folder lies elsewhere. BakeChartDir is not
    // named, yet it is expected in the data folder too.
    TestFolder::Put(m_path, "[DIRECTORIES]\nVekfileDir=" + program + "/Samples\nOvenDir=" + program +
                                "/Samples\nRecipeDir=Samples\nToleranceDir=" + program + "/Samples/\nProductDir=" +
                                program + "/Samples\nMimicDir=" + program + "/Mimics\nProcessDir=/home/jdoe/Process\n"
                                "IdealDir=" + program + "\nReportsDir=" + program + "/Reports\n");
    auto o = Make();
    ASSERT_EQ(o->Load(), 1);
    // Load by itself does not move anything; this call does, and returns true because something
    // changed.
    EXPECT_TRUE(o->MoveFoldersOutOfProgramFolder(program, data));
    // Samples served five kinds at once, so its files have to be split up by kind. The folders are
    // read here, after the move.
    const struct {
        CString folder;
        std::string expected;
        std::vector<std::string> files;
    } kinds[] = {
        {o->GetVekfileDir(), data + "/Runs", {"Run.vek"}},
        {o->GetOvenDir(), data + "/Ovens", {"Oven.ovn"}},
        {o->GetRecipeDir(), data + "/Recipes", {"Recipe.rcx"}},
        {o->GetToleranceDir(), data + "/Tolerance", {"Curve.tol"}},
        {o->GetProductDir(), data + "/Products", {"Board.emn", "Board.emp"}},
        {o->GetMimicDir(), data + "/Mimics", {"Fan.mim"}},
        {o->GetIdealDir(), data + "/Ideal", {}},
        {o->GetReportsDir(), data + "/Reports", {}},
        {o->GetBakeChartDir(), data + "/BakeCharts", {}},
    };
    for (const auto& k : kinds) {
        EXPECT_EQ(k.folder.str(), k.expected);
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(k.expected))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        // Compares the full list, so a stray Notes.txt or a file of another kind fails the test
        // just as a missing one does.
        EXPECT_EQ(files, k.files) << k.expected;
    }
    // The last used folder and the export folder have to follow, or dialogs would still open in
    // the program folder.
    EXPECT_EQ(o->GetLastOvenDir().str(), data + "/Ovens");
    EXPECT_EQ(o->GetBrenholdExportDir().str(), data + "/Runs");
    EXPECT_EQ(o->GetProcessDir(), "/home/jdoe/Process");
    // Done once: the next start finds nothing to move.
    EXPECT_FALSE(o->MoveFoldersOutOfProgramFolder(program, data));
    EXPECT_EQ(listing(program), shipped);
}

TEST_F(GlobalOptionsTest, ALockedFileIsTriedOnceMoreAfterFiveSeconds)
{
    TestFolder::Put(m_path, "[UNITS]\nSize=4\n");
    // Held through a pointer so that the clock's action can release it in the middle of Load.
    auto lock = std::make_unique<kalvix::win::CProfileFileLock>(m_path);
    ASSERT_TRUE(lock->IsLocked());
    ActingClock clock;
    // Captures the lock by reference. The lock is declared before the clock and so outlives it.
    clock.onSleep = [&lock] { lock.reset(); };
    // Declared after the clock, so the real clock is back before the fake one is destroyed.
    // Without it the test would really wait five seconds.
    kalvix::win::ScopedTestClock scoped(&clock);

    auto o = Make();
    EXPECT_EQ(o->Load(), 1);
    // One sleep of 5000 ms and then success. Size 4 shows that the file was read on the second try
    // and the defaults were not used.
    EXPECT_EQ(clock.SleepCalls(), 1u);
    EXPECT_EQ(clock.TotalSlept(), 5000u);
    EXPECT_EQ(o->GetSizeUnit(), 4);
}

// The counterpart of the test above: nobody releases the lock during the wait, so Load gives up
// after one sleep, returns 0 and leaves the object with defaults.
TEST_F(GlobalOptionsTest, AFileStillLockedIsNeitherReadNorOverwritten)
{
    const std::string original = "[UNITS]\nSize=4\n[MINE]\nKeep=1\n";
    TestFolder::Put(m_path, original);
    auto lock = std::make_unique<kalvix::win::CProfileFileLock>(m_path);
    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock scoped(&clock);

    auto o = Make();
    EXPECT_EQ(o->Load(), 0);
    // Records that the values did not come from the file. The refused Save further down rests on
    // this flag.
    EXPECT_TRUE(o->LoadedFromDefaults());
    EXPECT_EQ(clock.SleepCalls(), 1u);
    EXPECT_EQ(o->GetSizeUnit(), 1);
    EXPECT_EQ(TestFolder::Read(m_path), original);

    // Nor by a later save of the defaults it holds (the exit's, an options
    // dialog's), once the other program has let go of the file; a reset
    // asked for writes them.
    lock.reset();
    // The file could be written by now. Save must still return 0, because writing would replace
    // the user's settings with defaults plus this one change.
    o->SetSizeUnit(3);
    EXPECT_EQ(o->Save(), 0);
    EXPECT_EQ(TestFolder::Read(m_path), original);
    // An explicit reset may overwrite the file. It also clears the flag, so later saves work
    // again, and it drops the 3 set above: the file gets size 1.
    EXPECT_EQ(o->RestoreDefaults(), 1);
    EXPECT_FALSE(o->LoadedFromDefaults());
    EXPECT_EQ(Value("UNITS", "Size"), "1");
}

// The file is loaded while it can still be written, so the failure belongs to Save alone. Save has
// to report it with 0 and leave the old text complete.
TEST_F(GlobalOptionsTest, AReadOnlyFileMakesSaveFailAndStaysAsItWas)
{
    TestFolder::Put(m_path, "[UNITS]\nSize=4\n");
    auto o = Make();
    ASSERT_EQ(o->Load(), 1);
    chmod(m_path.c_str(), 0444);
    o->SetSizeUnit(2);
    EXPECT_EQ(o->Save(), 0);
    EXPECT_EQ(TestFolder::Read(m_path), "[UNITS]\nSize=4\n");
}

// Other programs and users keep their own keys in this file, so Save must change single keys and
// not rewrite whole sections.
TEST_F(GlobalOptionsTest, SaveRewritesOnlyTheKeysTheOptionsOwn)
{
    // Mixes keys the options own with hand-added ones inside the same sections, and with a section
    // the options do not write.
    TestFolder::Put(m_path,
                    "[LOGGER]\n"
                    "Nivo12RadioTelemetry=1\n"
                    "AllowSmartVekInTelemetry=1\n"
                    "DownloadBatteryPercent=1\n"
                    "HandAdded=yes\n"
                    "DownloadColdJunction=2\n"
                    "ProbeLabel1=a\n"
                    "ProbeLabel2=b\n"
                    "[ALARMS]\n"
                    "HandAdded=yes\n"
                    "CheckInternalTemp0=45,1\n"
                    "CheckInternalTemp1=50,1\n"
                    "[GENERAL]\n"
                    "HandAdded=yes\n"
                    "ListenBeforeTransmit=0\n"
                    "[Toolbar State-Summary]\n"
                    "Bars=2\n");
    auto o = Make();
    ASSERT_EQ(o->Load(), 1);
    EXPECT_EQ(o->GetDownloadColdJunction(), 2);
    // Shrinks the list from two checks to one. Save has to delete the second key, or the next Load
    // would read it back.
    o->SetInternalTempCheckCount(1);
    // Replaces the first label and keeps the second, which Load put in memory; both are therefore
    // written.
    o->SetProbeLabel(0, "only");
    ASSERT_EQ(o->Save(), 1);

    EXPECT_EQ(Value("LOGGER", "Nivo12RadioTelemetry"), "1");
    EXPECT_EQ(Value("LOGGER", "AllowSmartVekInTelemetry"), "1");
    EXPECT_EQ(Value("LOGGER", "DownloadBatteryPercent"), "1");
    EXPECT_EQ(Value("LOGGER", "HandAdded"), "yes");
    EXPECT_EQ(Value("ALARMS", "HandAdded"), "yes");
    EXPECT_EQ(Value("GENERAL", "HandAdded"), "yes");
    EXPECT_EQ(Value("GENERAL", "ListenBeforeTransmit"), "0");
    EXPECT_EQ(Value("Toolbar State-Summary", "Bars"), "2");
    // Owned keys: written only while set, and removed list entries go.
    EXPECT_FALSE(Has("LOGGER", "DownloadColdJunction"));
    EXPECT_FALSE(Has("LOGGER", "Vantrel 2000 Access"));
    EXPECT_EQ(Value("ALARMS", "CheckInternalTemp0"), "45,1");
    EXPECT_FALSE(Has("ALARMS", "CheckInternalTemp1"));
    EXPECT_EQ(Value("LOGGER", "ProbeLabel1"), "only");
    EXPECT_EQ(Value("LOGGER", "ProbeLabel2"), "b"); // still in memory: two labels

    // Confirms through Load that the removed check stays away.
    auto again = Make();
    ASSERT_EQ(again->Load(), 1);
    EXPECT_EQ(again->GetInternalTempCheckCount(), 1);
}

TEST_F(GlobalOptionsTest, RemovedProbeLabelsDoNotComeBack)
{
    TestFolder::Put(m_path, "[LOGGER]\nProbeLabel1=a\nProbeLabel2=b\nProbeLabel3=c\n");
    auto o = Make();
    ASSERT_EQ(o->Load(), 1);
    ASSERT_EQ(o->GetProbeLabels().size(), 3u);
    // Does not load the file, so it knows of one label while the file has three. Save must remove
    // the keys beyond its own list, not just those it once read.
    CGlobalOptions fresh(kFamilyOven);
    fresh.SetIniFile(m_path);
    fresh.SetProbeLabel(0, "x");
    ASSERT_EQ(fresh.Save(), 1);
    auto reloaded = Make();
    ASSERT_EQ(reloaded->Load(), 1);
    EXPECT_EQ(reloaded->GetProbeLabels(), (std::vector<CString>{"x"}));
}

// Access 3 is accepted on reading but is written as 1, which means the same: first access on,
// second off. An access that is switched off loses its key instead of being written as 0.
TEST_F(GlobalOptionsTest, AccessValuesAreSavedInTheirOwnForm)
{
    TestFolder::Put(m_path, "[LOGGER]\nAmbrel Access=3\nVantrel 2000 Access=1\n");
    auto o = Make();
    ASSERT_EQ(o->Load(), 1);
    o->SetVantrel2000Access(0);
    ASSERT_EQ(o->Save(), 1);
    EXPECT_EQ(Value("LOGGER", "Ambrel Access"), "1");
    EXPECT_FALSE(Has("LOGGER", "Vantrel 2000 Access"));
}

TEST_F(GlobalOptionsTest, FurnaceSetPointsSurviveASaveOnlyInTheFurnaceFamily)
{
    // The second set point has no tolerance key and neither has a stabilisation time, so the
    // checks below see the defaults of a single set point. Keys are numbered from 1 and set points
    // from 0.
    const std::string file =
        "[FURNACE_SURVEYING]\n"
        "FurnaceSurveyingRememberSetPoints=1\n"
        "FurnaceSurveyingNumberOfSetPoints=2\n"
        "FurnaceSurveyingSetPoint1=800\n"
        "FurnaceSurveyingPositiveTolerance1=5\n"
        "FurnaceSurveyingSetPoint2=900\n"
        "StabilizeByTempTemp=5.26\n"
        "CheckSurveyTimeAgainstAMS2750Min=0\n";
    TestFolder::Put(m_path, file);
    auto o = Make(kFamilyFurnace);
    ASSERT_EQ(o->Load(), 1);
    CFurnaceSurveyAnalysisParameters& p = o->GetFurnaceSurveyParameters();
    ASSERT_EQ(p.GetSetPointCount(), 2);
    EXPECT_DOUBLE_EQ(p.GetSetPoint(1)->GetSetPointTemperature().GetCelsius(), 900);
    EXPECT_DOUBLE_EQ(p.GetSetPoint(1)->GetUpperTolerance().GetCelsius(), 0); // missing key: the default
    // Ten minutes, the default, as the file gives no time.
    EXPECT_EQ(p.GetSetPoint(1)->GetStabilisationTime().GetMilliseconds(), 600000);
    EXPECT_FALSE(p.IsCheckEnabled(CFurnaceSurveyAnalysisParameters::kCheckSurveyTime));
    ASSERT_EQ(o->Save(), 1);
    EXPECT_EQ(Value("FURNACE_SURVEYING", "FurnaceSurveyingRememberSetPoints"), "1");
    // Stored with one decimal, so 5.26 is rounded to 5.3 and the exact value is lost after the
    // first save.
    EXPECT_EQ(Value("FURNACE_SURVEYING", "StabilizeByTempTemp"), "5.3");

    auto reloaded = Make(kFamilyFurnace);
    ASSERT_EQ(reloaded->Load(), 1);
    EXPECT_EQ(reloaded->GetFurnaceSurveyParameters().GetSetPointCount(), 2);
    EXPECT_DOUBLE_EQ(reloaded->GetFurnaceSurveyParameters().GetStabilizeByTempTemp().GetCelsius(), 5.3);

    // Another family neither reads nor rewrites the section.
    TestFolder::Put(m_path, file);
    // The file was put back first because the furnace save had rounded it. That the text still
    // reads 5.26 after the oven's save proves the section was not touched.
    auto oven = Make(kFamilyOven);
    ASSERT_EQ(oven->Load(), 1);
    EXPECT_EQ(oven->GetFurnaceSurveyParameters().GetSetPointCount(), 0);
    ASSERT_EQ(oven->Save(), 1);
    EXPECT_EQ(Value("FURNACE_SURVEYING", "StabilizeByTempTemp"), "5.26");
}

// The getter has a side effect: it returns the count and sets it to 0 for the next save. Saving
// before the call keeps the 4, and saving after it writes 0. Do not call it just to look at the
// value.
TEST_F(GlobalOptionsTest, TheInterleaveCountIsHandedOutOnce)
{
    TestFolder::Put(m_path, "[COMMUNICATIONS]\nInitialDefaultTelemetryInterleaves=4\n");
    auto o = Make();
    ASSERT_EQ(o->Load(), 1);
    ASSERT_EQ(o->Save(), 1);
    EXPECT_EQ(Value("COMMUNICATIONS", "InitialDefaultTelemetryInterleaves"), "4");
    EXPECT_EQ(o->GetInitialTelemetryInterleaves(), 4);
    ASSERT_EQ(o->Save(), 1);
    EXPECT_EQ(Value("COMMUNICATIONS", "InitialDefaultTelemetryInterleaves"), "0");
}

TEST_F(GlobalOptionsTest, LegacyPasswordsAreCheckedAndRewrittenAsHashes)
{
    // One password in the older encrypted form and one empty entry. The empty one must count as no
    // password.
    TestFolder::Put(m_path, "[PASSWORD]\nPasswordString=" + CEncryption::Encrypt("pw") + "\nPasswordStringRT=\n");
    auto o = Make();
    ASSERT_EQ(o->Load(), 1);
    EXPECT_TRUE(o->CheckPassword("pw"));
    EXPECT_FALSE(o->CheckPassword("PW"));
    EXPECT_FALSE(o->HasPasswordRT());
    // An ordinary save upgrades the stored form; the user does not have to enter the password
    // again. The encrypted text must be gone from the whole file, not just from this key.
    ASSERT_EQ(o->Save(), 1);
    const std::string stored = Value("PASSWORD", "PasswordString");
    EXPECT_TRUE(CEncryption::IsPasswordHash(stored)) << stored;
    EXPECT_EQ(TestFolder::Read(m_path).find(CEncryption::Encrypt("pw")), std::string::npos);
    // The empty entry is removed rather than written back empty.
    EXPECT_FALSE(Has("PASSWORD", "PasswordStringRT"));
}

// The installation's master password: read in any stored form, written back
// only as a hash; without one no entry (not even an empty one) passes.
TEST_F(GlobalOptionsTest, MasterPasswordIsKeptAsAHashAndOpensNothingWhenEmpty)
{
    // There is no file yet, so there is no master password. The empty entry is the case to watch:
    // compared with an empty stored value it would match.
    auto none = Make();
    ASSERT_EQ(none->Load(), 1);
    EXPECT_FALSE(none->HasMasterPassword());
    EXPECT_FALSE(none->CheckMasterPassword(""));
    EXPECT_FALSE(none->CheckMasterPassword("anything"));
    ASSERT_EQ(none->Save(), 1);
    EXPECT_FALSE(Has("PASSWORD", "MasterPassword"));

    // Begins from the encrypted form; the check is case-sensitive, like that of the other
    // passwords.
    TestFolder::Put(m_path, "[PASSWORD]\nMasterPassword=" + CEncryption::Encrypt("Key9") + "\n");
    auto o = Make();
    ASSERT_EQ(o->Load(), 1);
    EXPECT_TRUE(o->CheckMasterPassword("Key9"));
    EXPECT_FALSE(o->CheckMasterPassword("key9"));
    ASSERT_EQ(o->Save(), 1);
    const std::string stored = Value("PASSWORD", "MasterPassword");
    EXPECT_TRUE(CEncryption::IsPasswordHash(stored)) << stored;
    EXPECT_EQ(TestFolder::Read(m_path).find(CEncryption::Encrypt("Key9")), std::string::npos);
    // Checks the same entry against the saved hash, since the object above had read the encrypted
    // form.
    auto reread = Make();
    ASSERT_EQ(reread->Load(), 1);
    EXPECT_TRUE(reread->CheckMasterPassword("Key9"));
}

TEST_F(GlobalOptionsTest, BluetoothDevicesNeedTypeSerialAndAddress)
{
    // The second device lacks a serial number and the fourth a type. They are skipped and reading
    // goes on to the next, unlike the temperature checks, whose list ends at the first gap.
    TestFolder::Put(m_path,
                    "[BluetoothDevicesSection]\nNumberOfBluetoothDevices=4\n"
                    "[BluetoothDevice_1]\nBluetoothDeviceType=20\nBluetoothDeviceSerialNumber=1\nBluetoothDeviceAddress=A\n"
                    "[BluetoothDevice_2]\nBluetoothDeviceType=20\nBluetoothDeviceAddress=B\n"
                    "[BluetoothDevice_3]\nBluetoothDeviceType=21\nBluetoothDeviceSerialNumber=3\nBluetoothDeviceAddress=C\n"
                    "[BluetoothDevice_4]\nBluetoothDeviceSerialNumber=4\nBluetoothDeviceAddress=D\n");
    auto o = Make();
    ASSERT_EQ(o->Load(), 1);
    auto& devices = o->GetBluetoothDevices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].m_address, "A");
    EXPECT_EQ(devices[1].m_address, "C");

    // Differs from the third device's "C" in case alone. Addresses are compared exactly, so just
    // the new entry is marked.
    devices.push_back({20, 9, "c", 0, 0});
    EXPECT_EQ(CGlobalOptions::MarkBluetoothDeviceInRange(devices, "c"), 1);
    EXPECT_EQ(devices[1].m_inRange, 0);
    EXPECT_EQ(devices[2].m_inRange, 1);
    // Marking also sets the time the device was last in range, which was 0 before.
    EXPECT_GT(devices[2].m_lastTimeInRange, 40000.0);
    EXPECT_EQ(CGlobalOptions::MarkBluetoothDeviceInRange(devices, "x"), 0);
}

TEST_F(GlobalOptionsTest, SmallAccessors)
{
    CGlobalOptions o(kFamilyOven);
    // A priority of 3 is refused and leaves 0; -2 is accepted and then counts as given.
    o.SetStoredCommsPriority(3);
    EXPECT_EQ(o.GetCommsPriority(), 0);
    EXPECT_EQ(o.GetStoredCommsPriority(), 0);
    o.SetStoredCommsPriority(-2);
    EXPECT_EQ(o.GetCommsPriority(), -2);
    EXPECT_TRUE(o.HasCommsPriority());

    o.SetInternalTempCheckCount(2);
    // A negative count is ignored and does not empty the list.
    o.SetInternalTempCheckCount(-1);
    EXPECT_EQ(o.GetInternalTempCheckCount(), 2);
    // Filled with 7 so that the checks can show a failed call leaves its arguments alone. Index 2
    // is the first one beyond a count of two.
    double t = 7;
    int f = 7;
    EXPECT_EQ(o.GetInternalTempCheck(2, t, f), 0);
    EXPECT_EQ(t, 7);
    EXPECT_EQ(o.SetInternalTempCheck(2, 1, 1), 0);
    EXPECT_EQ(o.GetInternalTempCheckAt(2), nullptr);

    o.SetUseNewTelemetrySystem(0);
    EXPECT_EQ(o.GetUseOldTelemetrySystem(), 1);
    // Values other than 0 count as on, so the old system is off for 5 as well.
    o.SetUseNewTelemetrySystem(5);
    EXPECT_EQ(o.GetUseOldTelemetrySystem(), 0);

    // Zero is not a usable number of probes, and the getter answers 6.
    o.SetDefaultNumberOfProbes(0);
    EXPECT_EQ(o.GetDefaultNumberOfProbes(), 6);
    // Setting index 3 in an empty list makes it four long, with empty labels before it. Reading
    // past the end gives an empty label and no error.
    o.SetProbeLabel(3, "four");
    EXPECT_EQ(o.GetProbeLabels().size(), 4u);
    EXPECT_EQ(o.GetProbeLabel(0), "");
    EXPECT_EQ(o.GetProbeLabel(9), "");
}

TEST_F(GlobalOptionsTest, ClearToolbarStateRemovesTheSavedLayout)
{
    // Three bars are saved, so sections Bar0 to Bar2 and the summary go. Bar2 is missing, which
    // must not matter, and Bar3 lies beyond the count and stays.
    TestFolder::Put(m_path, "[Toolbar State-Summary]\nBars=3\n[Toolbar State-Bar0]\na=1\n[Toolbar State-Bar1]\na=1\n"
                            "[Toolbar State-Bar3]\na=1\n[UNITS]\nSize=2\n");
    auto o = Make();
    // Works on the file directly; no Load is needed first.
    o->ClearToolbarState();
    EXPECT_EQ(TestFolder::Read(m_path), "[Toolbar State-Bar3]\na=1\n[UNITS]\nSize=2\n");
}

TEST_F(GlobalOptionsTest, TheOptionsSaveAlsoWritesTheUsers)
{
    TestFolder::Put(m_path, "");
    // Declared before the options, which are handed its address, so that it is still alive when
    // they are destroyed.
    CUsersManager users;
    users.SetFilePath(m_folder.Path("Users.ini").c_str());
    users.AddUser("Anna", "a", CUser::kOperator);
    auto o = Make();
    o->SetUsersManager(&users);
    // Nothing here saves the users on their own, so the name can only have reached Users.ini
    // through this call.
    ASSERT_EQ(o->Save(), 1);
    EXPECT_EQ(Value("OPERATOR", "User1", m_folder.Path("Users.ini")), "Anna");
}

// Graph and print settings are held in objects of their own, but Load and Save of the options have
// to carry them along in sections GRAPH and PRINTING.
TEST_F(GlobalOptionsTest, GraphAndPrintSettingsTravelWithTheOptionsFile)
{
    TestFolder::Put(m_path, "");
    auto a = Make(kFamilyFurnace);
    EXPECT_EQ(a->GetPrintOptions().ItemsToInclude, 0x105C1FFu); // the family's report items
    a->GetGraphOptions().GridVisible = 0;
    // Taken from the probe palette, so the test stores a colour the program itself offers.
    const int colour = static_cast<int>(a->GetProbeColors()->GetPaletteColour(5));
    a->GetGraphOptions().SetToleranceInnerColour(2, colour);
    a->GetGraphOptions().FindAxisCustomUnits(6)->Name = "Oxygen";
    a->GetGraphOptions().FindAxisCustomUnits(6)->Unit = "ppm";
    a->GetPrintOptions().ReportTitle = "Survey";
    a->GetPrintOptions().TUSSetPointGraphHeightPercent = 40;
    ASSERT_EQ(a->Save(), 1);
    EXPECT_EQ(Value("GRAPH", "GridVisible"), "0");
    EXPECT_EQ(Value("PRINTING", "ReportTitle"), "Survey");

    auto b = Make(kFamilyFurnace);
    ASSERT_EQ(b->Load(), 1);
    EXPECT_EQ(b->GetGraphOptions().GridVisible, 0);
    EXPECT_EQ(b->GetGraphOptions().GetToleranceInnerColour(2), colour);
    // Stops the test here if the entry was not loaded, as the next line uses the pointer.
    ASSERT_NE(b->GetGraphOptions().FindAxisCustomUnits(6), nullptr);
    EXPECT_EQ(b->GetGraphOptions().FindAxisCustomUnits(6)->Name, "Oxygen");
    EXPECT_EQ(b->GetPrintOptions().ReportTitle, "Survey");
    EXPECT_EQ(b->GetPrintOptions().TUSSetPointGraphHeightPercent, 40);
    // The family's default items must survive the round trip unchanged, although nothing in this
    // test sets them.
    EXPECT_EQ(b->GetPrintOptions().ItemsToInclude, 0x105C1FFu);
}

}  // namespace global_options_test
