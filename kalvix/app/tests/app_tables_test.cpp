/*
 * Checks the application's fixed tables and start-up decisions against literal expected values:
 * product profiles, language codes, debug options, the settings file, drive types and the toolbar.
 * Many tests walk a local array of rows, so a new case is usually one more row. Profile and
 * debug-option tests write real ini files into an AppTestFolder, while most settings-file tests
 * run on maps held by FakeFiles. The trace-file test installs process-wide pointers to its own
 * locals and must clear them before it returns.
 */
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/language_codes.h"
#include "kalvix/app/main_toolbar_layout.h"
#include "kalvix/app/settings_file_choice.h"
#include "kalvix/app/tests/app_test_folder.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/options/global_debug_options.h"
#include "platform/win/drive_type.h"

#include <filesystem>
#include <map>
#include <set>

namespace app_tables_test {

// The limits are doubles compared with EXPECT_EQ, which is exact. The reflow rows hold 1.66667e-5
// and the others 1.666667e-5, so evening out that digit here or in the tested table makes the test
// fail.
TEST(InstallationProfile, FamiliesGiveMenusNamesIndustriesAndLimits)
{
    struct Row
    {
        int family, mode;
        unsigned menu, name;
        int industry;
        double minT, maxT, minSpeed, maxSpeed;
    };
    // Reflow appears twice because its menu depends on the mode: mode 0 gives 148 and mode 2 gives
    // 3254, while the name 2007 stays the same. The kiln row is the one with a lower top speed,
    // 0.166 instead of 16.67.
    const Row rows[] = {
        {kProductOven, 0, 3261, 1643, 0, -190, 1370, 1.666667e-5, 16.666666667},
        {kProductReflow, 0, 148, 2007, 1, -273, 2000, 1.66667e-5, 16.666666667},
        {kProductReflow, 2, 3254, 2007, 1, -273, 2000, 1.66667e-5, 16.666666667},
        {kProductKiln, 0, 3017, 320, 2, -273, 2000, 1.666667e-5, 0.166},
        {kProductFood, 0, 3011, 2636, 4, -273, 2000, 1.666667e-5, 16.666666667},
        {kProductAmbrel, 0, 3012, 2641, 0, -190, 1370, 1.666667e-5, 16.666666667},
        {kProductSolar, 0, 3263, 1703, 5, -273, 2000, 1.666667e-5, 16.666666667},
        {kProductFurnace, 3, 747, 1186, 3, -273, 2000, 1.666667e-5, 16.666666667},
    };
    for (const Row& row : rows) {
        const SInstallationProfile p = SInstallationProfile::ForFamily(row.family, row.mode);
        EXPECT_EQ(p.mainMenuId, row.menu) << row.family;
        EXPECT_EQ(p.productNameId, row.name) << row.family;
        EXPECT_EQ(p.startupMode, row.mode) << row.family;
        EXPECT_EQ(IndustryOfFamily(row.family), row.industry);
        const SProductLimits limits = ProductLimitsOfFamily(row.family);
        EXPECT_EQ(limits.minTemperatureC, row.minT) << row.family;
        EXPECT_EQ(limits.maxTemperatureC, row.maxT) << row.family;
        EXPECT_EQ(limits.minLineSpeed, row.minSpeed) << row.family;
        EXPECT_EQ(limits.maxLineSpeed, row.maxSpeed) << row.family;
        // The time limit is the same for each family listed: 604800000 ms is 7 * 24 * 3600 * 1000,
        // seven days.
        EXPECT_EQ(limits.maxTimeMs, 604800000LL);
    }
    for (int family : {kProductOven, kProductReflow, kProductKiln, kProductFurnace, kProductFood})
        EXPECT_TRUE(FamilyKeepsCustomisation(family));
    EXPECT_FALSE(FamilyKeepsCustomisation(kProductSolar));
    EXPECT_FALSE(FamilyKeepsCustomisation(kProductAmbrel));
    // A mode the family does not offer falls back to the standard start.
    EXPECT_EQ(SInstallationProfile::ForFamily(kProductOven, 2).startupMode, 0);
}

TEST(InstallationProfile, FileRoundTripAndDamage)
{
    AppTestFolder folder;
    const std::string path = folder.Path(kInstallationProfileFile);
    // Mode 2 is written on purpose. Reflow in mode 0 has menu 148, so the 3254 expected after
    // reading shows that the mode's effect survived the file and not just the family.
    EXPECT_TRUE(SInstallationProfile::ForFamily(kProductReflow, 2).Write(path));
    const SInstallationProfile read = SInstallationProfile::Read(path);
    EXPECT_EQ(read.productFamily, kProductReflow);
    EXPECT_EQ(read.mainMenuId, 3254u);
    EXPECT_EQ(read.specialTestMode, 0);
    // A test installation says so in its own section.
    AppTestFolder::Put(path, "[INSTALLATION]\nProductFamily=" + std::to_string(kProductReflow)
                                 + "\n[Misc]\nSpecialTestMode=1\n");
    EXPECT_EQ(SInstallationProfile::Read(path).specialTestMode, 1);
    std::string error;
    // 42 is not an accepted family. Read still returns a usable profile, the oven one, and reports
    // the rejected number through the optional error pointer.
    AppTestFolder::Put(path, "[INSTALLATION]\nProductFamily=42\n");
    EXPECT_EQ(SInstallationProfile::Read(path, &error).productFamily, kProductOven);
    EXPECT_NE(error.find("42"), std::string::npos);
    // Cleared so that the text checked below must come from the missing file; the message about 42
    // would otherwise satisfy the last check.
    error.clear();
    EXPECT_EQ(SInstallationProfile::Read(folder.Path("missing.ini"), &error).productFamily, kProductOven);
    EXPECT_FALSE(error.empty());
}

// Which start-up menu the installation's "StartupMenu" shows: kilns and
// ovens have their own, every other family and the explicit choice the
// multi-logger one; the survey start-ups keep their own screens, and a value
// the program does not know keeps the general start-up screen.
TEST(InstallationProfile, TheStartupMenuFollowsTheFamilyAndTheStartupMode)
{
    struct Row
    {
        int family, mode, setting;
        int menu;
    };
    // The rows also fix the precedence. The furnace row asks for the multi-logger menu explicitly
    // and still gets none, because a survey start-up mode outranks the setting. The setting 7
    // stands for an unknown value and ends like the general choice.
    const Row rows[] = {
        {kProductKiln, 0, kStartupMenuFamily, kVariantMenuKiln},
        {kProductOven, 0, kStartupMenuFamily, kVariantMenuOven},
        {kProductFood, 0, kStartupMenuFamily, kVariantMenuMultiLogger},
        {kProductReflow, 0, kStartupMenuFamily, kVariantMenuMultiLogger},
        {kProductOven, 0, kStartupMenuMultiLogger, kVariantMenuMultiLogger},
        {kProductKiln, 0, kStartupMenuGeneral, kVariantMenuNone},
        {kProductKiln, 0, 7, kVariantMenuNone},
        {kProductReflow, kStartupReflowSurvey, kStartupMenuFamily, kVariantMenuNone},
        {kProductFurnace, kStartupZavSurvey, kStartupMenuMultiLogger, kVariantMenuNone},
    };
    AppTestFolder folder;
    const std::string path = folder.Path(kInstallationProfileFile);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.family) + "/" + std::to_string(row.mode) + "/" + std::to_string(row.setting));
        AppTestFolder::Put(path, "[INSTALLATION]\nProductFamily=" + std::to_string(row.family) + "\nStartupMode="
                                     + std::to_string(row.mode) + "\nStartupMenu=" + std::to_string(row.setting)
                                     + "\n");
        const SInstallationProfile read = SInstallationProfile::Read(path);
        EXPECT_EQ(read.GetVariantStartupMenu(), row.menu);
        // Written back, the file keeps the choice.
        ASSERT_TRUE(read.Write(path));
        // Compared with what the first Read returned, not with row.setting. For the row with 7
        // this asks that writing and rereading agree, without saying how an unknown value is held
        // in memory.
        EXPECT_EQ(SInstallationProfile::Read(path).startupMenu, read.startupMenu);
    }
}

TEST(LanguageCodes, TagsLettersAndSystemNames)
{
    // Lower case is accepted on input and upper case is produced on output. The program's own text
    // for German is GE, so the common abbreviation DE yields no language.
    EXPECT_EQ(LanguageCodeFromText("ge"), kLanguageGerman);
    EXPECT_EQ(LanguageCodeFromText("DE"), kLanguageNone);
    EXPECT_EQ(LanguageCodeToText(kLanguageGerman), CString("GE"));
    EXPECT_EQ(LanguageCodeToText(99), CString(""));
    EXPECT_EQ(LanguageTagOfCode(kLanguageGerman), CString("KalvixDE"));
    EXPECT_EQ(LanguageCodeFromTag("KalvixDE"), kLanguageGerman);
    EXPECT_EQ(LanguageCodeFromTag("KalvixXX"), kLanguageNone);
    // System abbreviations are a separate set from the two-letter texts. An abbreviation that is
    // not mapped falls back to English rather than to kLanguageNone, and DEU is such a case
    // although German has a code of its own.
    EXPECT_EQ(LanguageCodeFromSystemAbbreviation("jpn"), kLanguageJapanese);
    EXPECT_EQ(LanguageCodeFromSystemAbbreviation("ZHM"), 14);
    EXPECT_EQ(LanguageCodeFromSystemAbbreviation("DEU"), kLanguageEnglish);
    // The round trip over 0 to 14 also proves that the fifteen texts differ: if two codes shared a
    // text, one of them would come back as the other.
    for (int code = 0; code <= 14; ++code)
        EXPECT_EQ(LanguageCodeFromText(LanguageCodeToText(code)), code);
    // The second argument is the language that needs no suffix. A code equal to it gives the plain
    // name, and so does a code without a text, such as 99.
    EXPECT_EQ(LanguagePackName(kLanguageGerman, kLanguageEnglish), CString("Langpack_GE"));
    EXPECT_EQ(LanguagePackName(kLanguageEnglish, kLanguageEnglish), CString("Langpack"));
    EXPECT_EQ(LanguagePackName(99, kLanguageEnglish), CString("Langpack"));
}

TEST(LanguageCodes, FontSettingsByLanguageAndSystem)
{
    struct Row
    {
        // The flag and height are compared just where changes is true, so the values in the row
        // for code 99 are fillers. The degree column is checked for each row.
        int code, system;
        bool changes;
        int flag, height;
        bool degree;
    };
    // The order of the pair matters: code 2 on system 0 sets the flag, code 0 on system 2 does
    // not. Heights are negative, and by the Windows font convention the magnitude is the character
    // height, so -12 is taller than -11.
    const Row rows[] = {
        {7, 2, true, 1, -12, true},    // Japanese pack: taller grid font
        {2, 7, true, 1, -11, false},   // English on a Japanese system: no degree symbol
        {2, 0, true, 1, -11, true},    {2, 5, true, 0, -11, true},   {0, 2, true, 0, -11, true},
        {8, 2, true, 1, -11, true},    {99, 2, false, 0, -11, true},
    };
    for (const Row& row : rows) {
        const SLanguageFontSettings s = LanguageFontSettings(row.code, row.system);
        EXPECT_EQ(s.changesGrid, row.changes) << row.code << "/" << row.system;
        if (row.changes) {
            EXPECT_EQ(s.gridFontFlag, row.flag) << row.code << "/" << row.system;
            EXPECT_EQ(s.gridFontHeight, row.height) << row.code << "/" << row.system;
        }
        EXPECT_EQ(s.degreeSymbolAllowed, row.degree) << row.code << "/" << row.system;
    }
    // (2, 7, 128) is the accepted case. Each refusal below changes exactly one of its arguments,
    // first the system, then the last argument, then the language, so all three conditions are
    // shown to be needed.
    EXPECT_TRUE(IsLatinLanguageOverAsianLibrary(2, 7, 128));
    EXPECT_FALSE(IsLatinLanguageOverAsianLibrary(2, 2, 128));
    EXPECT_FALSE(IsLatinLanguageOverAsianLibrary(2, 7, 1));
    EXPECT_FALSE(IsLatinLanguageOverAsianLibrary(8, 7, 128));
}

TEST(GlobalDebugOptions, ReadsOverridesAndWritesOnlyItsKeys)
{
    AppTestFolder folder;
    const std::string ini = folder.Path("Vantrel.ini");
    CGlobalDebugOptions none;
    // Without an ini file set, Load reports failure and the defaults stay in force.
    EXPECT_FALSE(none.Load());
    int value = 0;
    // The getter's result tells whether an override exists, but the output is written either way:
    // value goes from 0 to the default 200 while the call returns false.
    EXPECT_FALSE(none.GetMaxConvectionCoefficient(value));
    EXPECT_EQ(value, 200);

    struct Row
    {
        const char* text;
        std::function<void(const CGlobalDebugOptions&)> check;
    };
    // Each row is one line of the DEBUG section. Zero means no override for the two numeric keys,
    // giving 200 and -1. The row X=1 stands for an absent key, which leaves MoveInvalidTargetPeak
    // on, and a non-zero value such as 5 counts as on. For the mask, 131105 is 0x20021 and 0x21 is
    // expected, so bit 17 is dropped.
    const std::vector<Row> rows = {
        {"OverrideMaxConvectionCoefficient=0", [](const CGlobalDebugOptions& o) {
             int v = 0;
             EXPECT_FALSE(o.GetMaxConvectionCoefficient(v));
             EXPECT_EQ(v, 200);
         }},
        {"RecipeSearchIterations=0", [](const CGlobalDebugOptions& o) {
             int v = 0;
             EXPECT_FALSE(o.GetRecipeSearchIterations(v));
             EXPECT_EQ(v, -1);
         }},
        {"RecipeSearchIterations=12,3", [](const CGlobalDebugOptions& o) {
             // Reading stops at the comma, so the text 12,3 yields 12 and still counts as an
             // override.
             int v = 0;
             EXPECT_TRUE(o.GetRecipeSearchIterations(v));
             EXPECT_EQ(v, 12);
         }},
        {"X=1", [](const CGlobalDebugOptions& o) { EXPECT_TRUE(o.GetMoveInvalidTargetPeak()); }},
        {"MoveInvalidTargetPeak=5", [](const CGlobalDebugOptions& o) { EXPECT_TRUE(o.GetMoveInvalidTargetPeak()); }},
        {"MoveInvalidTargetPeak=0", [](const CGlobalDebugOptions& o) { EXPECT_FALSE(o.GetMoveInvalidTargetPeak()); }},
        {"FileDebugOutput=1,trace.txt", [](const CGlobalDebugOptions& o) {
             EXPECT_TRUE(o.GetFileDebugOutput());
             EXPECT_EQ(o.GetDebugOutputFile(), CString("trace.txt"));
         }},
        {"FileDebugOutput=0,trace.txt", [](const CGlobalDebugOptions& o) { EXPECT_FALSE(o.GetFileDebugOutput()); }},
        {"RTDebugMask=131105", [](const CGlobalDebugOptions& o) { EXPECT_EQ(o.GetRTDebugMask(), 0x21); }},
    };
    for (const Row& row : rows) {
        AppTestFolder::Put(ini, std::string("[DEBUG]\n") + row.text + "\n");
        // A fresh object per row keeps one row's values out of the next. SetIniFile has to come
        // before Load, and Load succeeds even when the section holds no known key, as with X=1.
        CGlobalDebugOptions options;
        options.SetIniFile(ini);
        EXPECT_TRUE(options.Load());
        row.check(options);
    }

    // The override off: the four oven-start keys keep what the file holds.
    AppTestFolder::Put(ini, "[DEBUG]\nOvenStartDivisor=9\n");
    CGlobalDebugOptions options;
    options.SetIniFile(ini);
    options.Load();
    options.SetOvenStartDivisor(4);
    options.Save();
    CIniFile file(ini);
    int divisor = 0;
    // The setter put 4 into the object, but Save wrote nothing for this key while the override was
    // off, so the file's 9 is still there.
    file.ReadInt("DEBUG", "OvenStartDivisor", divisor);
    EXPECT_EQ(divisor, 9);
    // Turning the override on is enough: the 4 set earlier was kept in memory and the next Save
    // writes it.
    options.SetAutoOvenStartOverride(TRUE);
    options.Save();
    // The same CIniFile object was created before the second Save, so this read must fetch the
    // current file content and not something remembered from the first read.
    file.ReadInt("DEBUG", "OvenStartDivisor", divisor);
    EXPECT_EQ(divisor, 4);
    // No gradient was set, yet with the override on Save writes it too, as its default. It is read
    // as text, so the two decimals of 0.10 are part of the expectation.
    std::string gradient;
    file.ReadString("DEBUG", "OvenStartOuterGradient", gradient);
    EXPECT_EQ(gradient, "0.10");
}

TEST(GlobalDebugOptions, TraceFileFailureSwitchesItOff)
{
    AppTestFolder folder;
    const std::string ini = folder.Path("Vantrel.ini");
    AppTestFolder::Put(ini, "[DEBUG]\nFileDebugOutput=1," + folder.Path("trace.txt") + "\n");
    CGlobalDebugOptions options;
    options.SetIniFile(ini);
    options.Load();
    std::vector<CString> messages;
    // The handler captures messages by reference and the next call hands over a pointer to a
    // local. Both registrations outlast this function unless they are reset, which the last two
    // lines do.
    SetDebugOutputFailureHandler([&](const CString& text) { messages.push_back(text); });
    SetDebugOutputOptions(&options);
    WriteDebugOutputToFile("first");
    WriteDebugOutputToFile("second");
    // Each call appends one line ended by CR LF. The file is read while the options are still
    // installed, so the text has to be on disk when the call returns.
    EXPECT_EQ(AppTestFolder::Read(folder.Path("trace.txt")), "first\r\nsecond\r\n");
    // The folders no/such do not exist and the writer is expected not to create them, which makes
    // opening the trace file fail.
    AppTestFolder::Put(ini, "[DEBUG]\nFileDebugOutput=1," + folder.Path("no/such/trace.txt") + "\n");
    CGlobalDebugOptions broken;
    broken.SetIniFile(ini);
    broken.Load();
    SetDebugOutputOptions(&broken);
    WriteDebugOutputToFile("lost");
    WriteDebugOutputToFile("lost again");
    // Two failed writes give one message: the first reports and switches the option off in the
    // installed object, and the second then finds output disabled and does nothing. This is why
    // broken itself has changed below.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CString("Debug output to file could not be performed, so will be disabled."));
    EXPECT_FALSE(broken.GetFileDebugOutput());
    SetDebugOutputOptions(nullptr);
    SetDebugOutputFailureHandler(nullptr);
}

// A file system in memory for the choice of the options file.
struct FakeFiles
{
    // The letter steers ChooseSettingsFile in the tests below: H takes the local path, N the
    // network path, and U is refused.
    char drive = 'H';
    std::map<std::string, std::string> files;
    // Holds paths, not file states. A rename does not move the entry, so the old path stays
    // read-only and the renamed file counts as writable.
    std::set<std::string> readOnly;
    bool renameFails = false;
    std::vector<std::string> prepared;
    bool installed = false;
    // The functions capture this and look at the fields when called. Changes made to the object
    // later therefore take effect, and the object must outlive the returned struct and stay at its
    // address.
    SSettingsFileSystem System()
    {
        SSettingsFileSystem fs;
        fs.driveType = [this](const std::string&) { return drive; };
        fs.userName = [] { return std::string("jdoe"); };
        fs.exists = [this](const std::string& p) { return files.count(p) != 0; };
        fs.isReadWrite = [this](const std::string& p) { return readOnly.count(p) == 0; };
        fs.rename = [this](const std::string& from, const std::string& to) {
            // The count check also keeps the map unchanged on failure, because operator[] would
            // create an empty entry for a missing source.
            if (renameFails || files.count(from) == 0)
                return false;
            // An existing target is replaced without complaint. Both references stay valid even if
            // the target is newly inserted, since std::map insertion does not move other elements.
            files[to] = files[from];
            files.erase(from);
            return true;
        };
        fs.copy = [this](const std::string& from, const std::string& to) {
            if (files.count(from) == 0)
                return false;
            files[to] = files[from];
            return true;
        };
        // Just records the path; the file's content is left alone, so these tests show when the
        // preparation is asked for and not what it does.
        fs.preparePerUserFile = [this](const std::string& p) { prepared.push_back(p); };
        fs.isInstalledFolder = [this](const std::string&) { return installed; };
        fs.userConfigFolder = [] { return std::string("/home/jdoe/.config/kalvix"); };
        return fs;
    }
};

TEST(SettingsFileChoice, LocalNetworkAndFailures)
{
    FakeFiles local;
    // The map is empty, so a local start succeeds and names its two files although neither exists
    // yet.
    SSettingsFileChoice choice = ChooseSettingsFile("/opt/k", local.System());
    EXPECT_TRUE(choice.ok);
    EXPECT_EQ(choice.path, "/opt/k/Vantrel.ini");
    EXPECT_EQ(choice.usersFile, "/opt/k/Users.ini");

    FakeFiles unknown;
    unknown.drive = 'U';
    choice = ChooseSettingsFile("/opt/k", unknown.System());
    EXPECT_FALSE(choice.ok);
    EXPECT_EQ(choice.errorId, 2592u);

    FakeFiles network;
    network.drive = 'N';
    network.files["/net/k/NetVantrel.ini"] = "template";
    // The user name jdoe becomes JDOE.ini, in upper case, inside a Users folder below the program,
    // next to Users.ini. With no such file yet, NetVantrel.ini is copied there, and prepared shows
    // exactly one preparation, for the new file.
    choice = ChooseSettingsFile("/net/k", network.System());
    EXPECT_TRUE(choice.ok);
    EXPECT_EQ(choice.path, "/net/k/Users/JDOE.ini");
    EXPECT_EQ(choice.usersFile, "/net/k/Users/Users.ini");
    EXPECT_EQ(network.files["/net/k/Users/JDOE.ini"], "template");
    EXPECT_EQ(network.prepared, std::vector<std::string>{"/net/k/Users/JDOE.ini"});

    // A usable file of the user's stays as it is.
    network.files["/net/k/Users/JDOE.ini"] = "mine";
    choice = ChooseSettingsFile("/net/k", network.System());
    EXPECT_FALSE(choice.copiedTemplate);
    EXPECT_EQ(network.files["/net/k/Users/JDOE.ini"], "mine");

    // One that cannot be written is set aside before the template is copied.
    network.readOnly.insert("/net/k/Users/JDOE.ini");
    choice = ChooseSettingsFile("/net/k", network.System());
    EXPECT_TRUE(choice.ok);
    // The old content moved to the path reported in setAside. The user's path now holds the
    // template, since the fake copy does not look at readOnly.
    EXPECT_EQ(network.files[choice.setAside], "mine");
    EXPECT_EQ(network.files["/net/k/Users/JDOE.ini"], "template");

    // When it cannot be set aside, nothing is overwritten and start-up stops.
    network.files["/net/k/Users/JDOE.ini"] = "mine";
    // The path is still in readOnly from the step before, so the restored file again has to be set
    // aside, and this time the rename fails.
    network.renameFails = true;
    choice = ChooseSettingsFile("/net/k", network.System());
    EXPECT_FALSE(choice.ok);
    EXPECT_EQ(choice.errorId, 2593u);
    EXPECT_EQ(network.files["/net/k/Users/JDOE.ini"], "mine");

    FakeFiles noTemplate;
    noTemplate.drive = 'N';
    // A missing template gives the same error id, 2593, as a file that cannot be set aside; 2592
    // is the one for an unknown drive.
    choice = ChooseSettingsFile("/net/k", noTemplate.System());
    EXPECT_EQ(choice.errorId, 2593u);
}

// On a network installation the program's own file system copies the
// template for a new user and moves the template's drive folders and its
// newest recent file under the installation; a user's file already there is
// left as it is.
TEST(SettingsFileChoice, ANewNetworkUsersFileGetsTheInstallationsFolders)
{
    AppTestFolder folder;
    const std::string program = folder.Path("Kalvix");
    // Just the program folder is made here. The Users folder expected in choice.path has to come
    // into being during the call.
    std::filesystem::create_directories(program);
    AppTestFolder::Put(program + "/" + kNetworkTemplateFile,
                       "[DIRECTORIES]\r\n"
                       "VekfileDir=C:\\Kalvix\\Vekfiles\r\n"
                       "OvenDir=\\\\server\\share\\Ovens\r\n"
                       "[MRU]\r\n"
                       "1=C:\\Kalvix\\Vekfiles\\run.vek\r\n");
    SSettingsFileSystem fs = SSettingsFileSystem::Real();
    // Two functions of the real file system are replaced: the test folder must count as a network
    // drive, and the user name must be known to predict JDOE.ini. Copying and preparing stay real.
    fs.driveType = [](const std::string&) { return 'N'; };
    fs.userName = [] { return std::string("jdoe"); };
    const SSettingsFileChoice choice = ChooseSettingsFile(program, fs);
    ASSERT_TRUE(choice.ok) << choice.errorId;
    EXPECT_TRUE(choice.copiedTemplate);
    EXPECT_EQ(choice.path, program + "/Users/JDOE.ini");
    std::string value;
    // Paths with a drive letter are moved under the installation: C:\Kalvix\Vekfiles becomes the
    // program folder plus /Vekfiles, with forward slashes, and the recent file keeps
    // Vekfiles/run.vek. The share path starts with two backslashes instead of a letter and is left
    // as it is.
    CIniFile(choice.path).ReadString("DIRECTORIES", "VekfileDir", value);
    EXPECT_EQ(value, program + "/Vekfiles");
    CIniFile(choice.path).ReadString("DIRECTORIES", "OvenDir", value);
    EXPECT_EQ(value, "\\\\server\\share\\Ovens");
    CIniFile(choice.path).ReadString("MRU", "1", value);
    EXPECT_EQ(value, program + "/Vekfiles/run.vek");
    std::string kept;
    CIniFile(program + "/" + kNetworkTemplateFile).ReadString("DIRECTORIES", "VekfileDir", kept);
    EXPECT_EQ(kept, "C:\\Kalvix\\Vekfiles") << "the template stays as it was";

    // Later starts keep what the user's file holds.
    CIniFile(choice.path).WriteString("DIRECTORIES", "VekfileDir", "C:\\Mine");
    // C:\Mine also starts with a drive letter, so a second preparation would be expected to move
    // it. Its survival shows that folders are adjusted when the template is copied and not at each
    // start.
    const SSettingsFileChoice again = ChooseSettingsFile(program, fs);
    EXPECT_FALSE(again.copiedTemplate);
    CIniFile(choice.path).ReadString("DIRECTORIES", "VekfileDir", value);
    EXPECT_EQ(value, "C:\\Mine");
}

TEST(SettingsFileChoice, AnInstalledProgramKeepsTheUsersSettingsInTheConfigFolder)
{
    FakeFiles installed;
    installed.installed = true;
    installed.files["/usr/lib/kalvix/Vantrel.ini"] = "shipped";
    // The drive is still H, so being an installed folder is what sends the settings to the config
    // folder. Here the shipped Vantrel.ini serves as the template, not NetVantrel.ini.
    SSettingsFileChoice choice = ChooseSettingsFile("/usr/lib/kalvix", installed.System());
    EXPECT_TRUE(choice.ok);
    EXPECT_EQ(choice.path, "/home/jdoe/.config/kalvix/Vantrel.ini");
    EXPECT_EQ(choice.usersFile, "/home/jdoe/.config/kalvix/Users.ini");
    EXPECT_TRUE(choice.copiedTemplate);
    EXPECT_EQ(installed.files[choice.path], "shipped");
    // Later starts keep the user's file.
    installed.files[choice.path] = "mine";
    choice = ChooseSettingsFile("/usr/lib/kalvix", installed.System());
    EXPECT_FALSE(choice.copiedTemplate);
    EXPECT_EQ(installed.files[choice.path], "mine");

    FakeFiles nothingShipped;
    nothingShipped.installed = true;
    // Unlike a plain local start, which accepts a missing Vantrel.ini, an installed program needs
    // the shipped file to copy and fails with 2593 without it.
    EXPECT_EQ(ChooseSettingsFile("/usr/lib/kalvix", nothingShipped.System()).errorId, 2593u);
}

TEST(DriveType, FileSystemsAndFailure)
{
    EXPECT_EQ(kalvix::win::DriveTypeOfFileSystem(0x6969), 'N');
    // This literal is above INT_MAX and therefore unsigned; the cast makes the conversion to long
    // explicit. With a 64-bit long the value stays positive.
    EXPECT_EQ(kalvix::win::DriveTypeOfFileSystem(static_cast<long>(0xFF534D42)), 'N');
    EXPECT_EQ(kalvix::win::DriveTypeOfFileSystem(0x01021994), 'R');
    EXPECT_EQ(kalvix::win::DriveTypeOfFileSystem(0xEF53), 'H');
    // A folder that cannot be examined gives U, the letter that ChooseSettingsFile turns into
    // error 2592.
    EXPECT_EQ(kalvix::win::VtlGetDriveType("/no/such/folder"), 'U');
    // Just rules out failure, because the kind of file system at the root differs between
    // machines.
    EXPECT_NE(kalvix::win::VtlGetDriveType("/"), 'U');
}

TEST(MainToolbar, AmbrelLineAndSeparators)
{
    // Reduces the entries to their row numbers, so that one comparison covers both the selection
    // and the order of the buttons.
    auto rows = [](const std::vector<SToolbarEntry>& entries) {
        std::vector<int> r;
        for (const SToolbarEntry& e : entries)
            r.push_back(e.row);
        return r;
    };
    SToolbarContext ambrel;
    ambrel.productFamily = kProductAmbrel;
    EXPECT_EQ(rows(BuildMainToolbarEntries(ambrel)), (std::vector<int>{1, 2, 4, 5, 9, 11, 12, 13, 14, 41, 42, 43}));

    SToolbarContext zav;
    zav.productFamily = kProductFurnace;
    zav.startupMode = kStartupZavSurvey;
    zav.zavSurveyActive = true;
    const std::vector<SToolbarEntry> zavEntries = BuildMainToolbarEntries(zav);
    EXPECT_EQ(zavEntries[0].command, 32956u);
    EXPECT_EQ(zavEntries[0].captionId, 758u);
    // These rows must be absent from the toolbar during an active survey, while row 24 must be
    // present; its position is left open.
    for (int left : {3, 12, 13, 17, 25, 30, 31})
        for (const SToolbarEntry& e : zavEntries)
            EXPECT_NE(e.row, left);
    EXPECT_NE(std::find_if(zavEntries.begin(), zavEntries.end(), [](const SToolbarEntry& e) { return e.row == 24; }),
              zavEntries.end());

    // No two separators side by side for any family, mode and flags.
    for (int family : {2, 3, 4, 5, 6, 7, 10})
        for (int mode : {0, 1, 2, 3})
            for (int flags = 0; flags < 32; ++flags) {
                // The loops give 7 * 4 * 32 = 896 contexts, including modes a family does not
                // offer. A masked bit turns into true whatever its weight. For example, flags 13
                // is 1 + 4 + 8, which sets the survey, the new telemetry and the pair below. Bit 8
                // drives two fields together, so they are not tried separately.
                SToolbarContext x;
                x.productFamily = family;
                x.startupMode = mode;
                x.zavSurveyActive = flags & 1;
                x.veradazActive = flags & 2;
                x.useNewTelemetrySystem = flags & 4;
                x.enableAlarmsByZone = x.brenholdExport = flags & 8;
                x.largeButtons = flags & 16;
                const std::vector<SToolbarEntry> entries = BuildMainToolbarEntries(x);
                // Starts at 1 because each entry is compared with the one before it; an empty or
                // single-entry list passes without a comparison.
                for (size_t i = 1; i < entries.size(); ++i)
                    EXPECT_FALSE(entries[i].kind == 1 && entries[i - 1].kind == 1)
                        << family << "/" << mode << "/" << flags << " at " << i;
            }
}

TEST(MainToolbar, SizesPlacesAndSplitter)
{
    struct Row
    {
        bool large, captions;
        int iw, ih, bw, bh;
    };
    // Without captions a button is 7 larger than its image: 16 gives 23 and 32 gives 39. Captions
    // change nothing for small buttons; for large ones the image height grows to 43 and the button
    // height to 65, while the widths stay.
    const Row rows[] = {{false, false, 16, 16, 23, 23}, {false, true, 16, 16, 23, 23},
                        {true, false, 32, 32, 39, 39},  {true, true, 32, 43, 39, 65}};
    for (const Row& row : rows) {
        const SToolbarSizes s = MainToolbarSizes(row.large, row.captions);
        EXPECT_EQ(s.imageWidth, row.iw);
        EXPECT_EQ(s.imageHeight, row.ih);
        EXPECT_EQ(s.buttonWidth, row.bw);
        EXPECT_EQ(s.buttonHeight, row.bh);
    }
    SWindowPlace place;
    // The four numbers are left, top, right and bottom. This 50 by 50 window is enlarged to the
    // minimum of 100 by 100 and moved from -10 to the screen's corner.
    ASSERT_TRUE(FitRememberedWindow(-10, -10, 40, 40, 1920, 1080, place));
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.width, 100);
    EXPECT_EQ(place.height, 100);
    // A window over the far edge is moved, not shrunk. It is 200 by 200, so left becomes 1920 -
    // 200 = 1720 and top 1080 - 200 = 880.
    ASSERT_TRUE(FitRememberedWindow(1800, 1000, 2000, 1200, 1920, 1080, place));
    EXPECT_EQ(place.left, 1720);
    EXPECT_EQ(place.top, 880);
    // An empty rectangle means there is nothing to restore, and the call says so by returning
    // false.
    EXPECT_FALSE(FitRememberedWindow(0, 0, 0, 0, 1920, 1080, place));
    // The first argument is the upper pane's share. At 0.5 the lower pane gets the plain half, 500
    // of 1000. At 0.9 it would get 100 but is held at 305, and at 0.0 it would get 1000 but is
    // held at 800.
    EXPECT_EQ(SplitterLowerPaneHeight(0.9, 1000), 305);
    EXPECT_EQ(SplitterLowerPaneHeight(0.0, 1000), 800);
    EXPECT_EQ(SplitterLowerPaneHeight(0.5, 1000), 500);
    // With a total of zero there is no ratio to form, so the default share 0.6 is returned;
    // otherwise it is upper height over total, 250 / 1000 = 0.25.
    EXPECT_DOUBLE_EQ(SplitterUpperShare(0, 0), 0.6);
    EXPECT_DOUBLE_EQ(SplitterUpperShare(250, 1000), 0.25);
}

}  // namespace app_tables_test
