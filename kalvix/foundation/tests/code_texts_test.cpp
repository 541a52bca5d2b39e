/*
 * Checks the functions that turn codes, arguments, names and raw bytes into display text, by
 * comparing their results with exact strings. A CScopedStringTable installs the texts by id for
 * the scope it stands in, so a test sets one up before its first lookup. The version source is set
 * and taken back by hand. The run file name test also works on a real folder under the temp
 * directory, because the names it expects depend on the files found there.
 */
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/file_version_info.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace code_texts_test {

namespace {

// Each id's text is "#id", so a test sees which id a function chose.
CStringTable::Texts IdTexts(std::initializer_list<std::uint32_t> ids)
{
    CStringTable::Texts texts;
    for (std::uint32_t id : ids)
        texts[id] = "#" + std::to_string(id);
    return texts;
}

} // namespace

TEST(CodeTexts, TablesWithAndWithoutDefaults)
{
    CScopedStringTable texts(IdTexts({211, 212, 193, 2699, 225, 720, 725, 158, 2879, 2409, 2401, 33164, 1681,
                                      858, 24147, 1771, 1774, 1981, 1982, 1983, 1710, 1712}));
    struct Case { std::string got; const char* want; };
    // Several codes share one text: 14 and 111 both give #193, 15 and 112 both give #2699. The
    // functions differ for codes they do not list: comms error 99 gets the text of 0 and logger
    // type -1 gets #720, while measurement type 1 and location 3 give an empty string.
    const Case cases[] = {
        {GetCommsErrorText(0), "#211"}, {GetCommsErrorText(1), "#212"}, {GetCommsErrorText(14), "#193"},
        {GetCommsErrorText(111), "#193"}, {GetCommsErrorText(15), "#2699"}, {GetCommsErrorText(112), "#2699"},
        {GetCommsErrorText(100), "#225"}, {GetCommsErrorText(99), "#211"},
        {GetLoggerTypeName(13), "#720"}, {GetLoggerTypeName(27), "#720"}, {GetLoggerTypeName(0), "#725"},
        {GetLoggerTypeName(14), "#158"}, {GetLoggerTypeName(26), "#2879"}, {GetLoggerTypeName(-1), "#720"},
        {GetProbeTypeName(0), "#2401"}, {GetProbeTypeName(17), "#33164"}, {GetProbeTypeName(8), "#2409"},
        {GetCalibrationSensorTypeName(2), "#2401"}, {GetCalibrationSensorTypeName(17), "#1681"},
        {GetCalibrationSensorTypeName(1), "#2409"},
        {GetMeasurementTypeName(0), "#858"}, {GetMeasurementTypeName(7), "#24147"}, {GetMeasurementTypeName(1), ""},
        {GetTelemetryLocationText(20), "#1774"}, {GetTelemetryLocationText(3), ""},
        {GetLoggerConditionText(8), "#1983"}, {GetLoggerConditionText(11), "#1981"},
        {GetLoggerConditionText(15), "#1982"}, {GetLoggerConditionText(7), ""},
        {GetSolarAnalysisName(12), "#1710"}, {GetSolarAnalysisName(15), "#1712"}, {GetSolarAnalysisName(11), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
    // 1713 is not among the texts installed above, so this id cannot come from a text lookup. For
    // a code without a name the id is 0.
    EXPECT_EQ(GetSolarAnalysisNameId(16), 1713);
    EXPECT_EQ(GetSolarAnalysisNameId(0), 0);
}

TEST(CodeTexts, ModesOptionsAndRunTexts)
{
    CScopedStringTable texts(IdTexts({244, 392, 405, 246, 407, 1709, 855, 565, 2637, 33516, 483, 1492, 1495,
                                      2526, 1498, 2074, 2075, 1371, 2674}));
    // The second argument changes the wording for the same mode: mode 0 gives #244, #392 or #405
    // for 2, 3 and 4. An unlisted mode such as 11 gives an empty string.
    EXPECT_EQ(GetStartupModeName(0, 3), "#392");
    EXPECT_EQ(GetStartupModeName(0, 4), "#405");
    EXPECT_EQ(GetStartupModeName(0, 2), "#244");
    EXPECT_EQ(GetStartupModeName(1, 4), "#407");
    EXPECT_EQ(GetStartupModeName(1, 3), "#246");
    EXPECT_EQ(GetStartupModeName(10, 2), "#1709");
    EXPECT_EQ(GetStartupModeName(11, 2), "");

    EXPECT_EQ(GetResultsSetOptionText(0, 0, 2, false), "#855");
    EXPECT_EQ(GetResultsSetOptionText(0, 0, 10, true), "#565");
    EXPECT_EQ(GetResultsSetOptionText(0, 0, 10, false), "#2637");
    EXPECT_EQ(GetResultsSetOptionText(1, 3, 4, false), "#33516");
    // Same arguments as the first call, which gave #855, plus a final false that suppresses the
    // text. Leaving that argument out therefore cannot mean false.
    EXPECT_EQ(GetResultsSetOptionText(0, 0, 2, false, false), "");
    // With 0 and 1 in front, none of the types 0 to 29 has a text; the type is printed on a
    // failure because the loop hides it.
    for (int type = 0; type < 30; ++type)
        EXPECT_EQ(GetResultsSetOptionText(0, 1, type, false), "") << type;

    EXPECT_EQ(GetRunSourceText(1, 3, false), "#483");
    EXPECT_EQ(GetRunSourceText(1, 4, false), "#1492");
    EXPECT_EQ(GetRunSourceText(2, 0, false), "#1495");
    EXPECT_EQ(GetRunSourceText(0, 0, true), "#2526");
    // Source 9 still gets a text, whereas the end code 21 below gives an empty string.
    EXPECT_EQ(GetRunSourceText(9, 0, false), "#1498");
    EXPECT_EQ(GetRunEndText(2), "#2074");
    EXPECT_EQ(GetRunEndText(21), "");
    EXPECT_EQ(GetRunWarningText(0x1000, 1), "#2674");
    EXPECT_EQ(GetRunWarningText(0x1000, 2), "");
    // 0x0FFF sets the twelve bits below 0x1000, so the empty result shows that none of them brings
    // up the text that 0x1000 has.
    EXPECT_EQ(GetRunWarningText(0x0FFF, 1), "");
}

TEST(AuditTrail, PlaceholdersFilledOnceLongestFirst)
{
    // Twelve arguments are needed to reach two-digit placeholders. Were %1 filled before %10, the
    // result would hold "<1>0" instead of "<10>".
    std::vector<std::string> args;
    for (int i = 1; i <= 12; ++i)
        args.push_back("<" + std::to_string(i) + ">");
    EXPECT_EQ(ExpandAuditTrailText("%1 %2 %10 %11 %12 %1", args), "<1> <2> <10> <11> <12> <1>");
    EXPECT_EQ(ExpandAuditTrailText("%13 %9%", args), "<1>3 <9>%");   // %13 names no argument: %1 then "3"

    // User text holding a placeholder is inserted as it is, not filled again.
    EXPECT_EQ(ExpandAuditTrailText("Renamed to %1 by %2", {"run %2", "ann"}), "Renamed to run %2 by ann");
    // Placeholders without an argument stay.
    EXPECT_EQ(ExpandAuditTrailText("%1 and %3", {"a", "b"}), "a and %3");
    EXPECT_EQ(ExpandAuditTrailText("", {"a"}), "");
}

TEST(AuditTrail, ArgumentsByType)
{
    // The two texts join to form the unit behind the temperature, "degC".
    CScopedStringTable texts({{33115, "deg"}, {33171, "C"}});
    CUnitsFormatter formatter;
    // The type picks the member that is read: 1 takes text, 3 integer, 4 and 5 real, 8 dateTime.
    // Type 4 prints six decimals, while type 5 goes through the formatter and gains a unit.
    std::vector<SAuditTrailArgument> args(5);
    args[0].type = 1;
    args[0].text = "Peak above 250";
    args[1].type = 3;
    args[1].integer = -7;
    args[2].type = 4;
    args[2].real = 1.5;
    args[3].type = 5;
    args[3].real = 25;
    args[4].type = 8;
    // Dates count days from 30 December 1899, with the time as a fraction: 45356.5 is noon on 5
    // March 2024, of which only the date is printed.
    args[4].dateTime = 45356.5;
    EXPECT_EQ(ExpandAuditTrailText("%1|%2|%3|%4|%5", args, &formatter),
              "Peak above 250|-7|1.500000|25.0degC|05/03/24");
    // Types 5 and 8 need the formatter; without one they become empty and only the bar of the
    // template is left.
    EXPECT_EQ(ExpandAuditTrailText("%4|%5", args, nullptr), "|");
    SAuditTrailArgument unknown;
    unknown.type = 42;
    EXPECT_EQ(FormatAuditTrailArgument(unknown, &formatter), "");
}

TEST(LoggerNames, PrefixSuffixAndZeros)
{
    {
        // Text 134 is the pattern for the whole name, so whatever stands around %s is what the
        // strip function has to remove.
        CScopedStringTable texts({{134, "Logger #%s"}});
        std::string name = FormatLoggerName("00123");
        EXPECT_EQ(name, "Logger #00123");
        EXPECT_TRUE(IsLoggerNameFormatted(name));
        EXPECT_FALSE(IsLoggerNameFormatted("00123"));
        StripLoggerNamePrefix(name);
        EXPECT_EQ(name, "00123");
        // The prefix must go first, since the zeros lead the string only once "Logger #" is gone.
        StripLeadingZeros(name);
        EXPECT_EQ(name, "123");
        std::string plain = "77";
        // A name that lacks the prefix comes back unchanged.
        StripLoggerNamePrefix(plain);
        EXPECT_EQ(plain, "77");
    }
    {
        // A pattern may also put its wording after the number; then the end of the name is
        // stripped. The block limits this table to its own scope.
        CScopedStringTable texts({{134, "%s (logger)"}});
        std::string name = FormatLoggerName("42");
        StripLoggerNamePrefix(name);
        EXPECT_EQ(name, "42");
    }
    std::string zeros = "000";
    StripLeadingZeros(zeros);
    // A number made only of zeros ends up empty; no last zero is kept.
    EXPECT_EQ(zeros, "");
}

TEST(LoggerNames, ShortenText)
{
    CScopedStringTable texts({{24459, "..."}});
    struct Case { const char* text; int cut; const char* want; };
    // The cut includes the mark: 10 less the 3 dots leaves "A long ", whose trailing blank is
    // dropped, giving 9 characters. A cut of 3 has room for the dots alone, and a text exactly as
    // long as the cut stays whole.
    const Case cases[] = {
        {"A long graph title", 10, "A long..."}, {"A long graph title", 3, "..."},
        {"Short", 5, "Short"}, {"Short", 9, "Short"}, {"", 0, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ShortenText(text, c.cut);
        EXPECT_EQ(text, c.want) << c.text << " at " << c.cut;
    }
}

TEST(CodeTexts, CorrectionFilesPredictionTitleAndVersionLine)
{
    // The empty path in the middle must not leave a second comma, and both slash directions have
    // to end the folder part.
    const std::vector<std::string> paths = {"C:\\Cal\\probe1.cor", "", "/data/probe2.cor"};
    EXPECT_EQ(GetCorrectionFileNames(&paths), "probe1.cor, probe2.cor");
    EXPECT_EQ(GetCorrectionFileNames(nullptr), "");

    CScopedStringTable texts({{467, "Prediction"}, {1547, ":"}, {149, "Untitled"}, {121, "Version "}});
    SPredictionTitleInfo info;
    EXPECT_EQ(GetPredictionTitle(&info), "");
    // Mode 3 without a predicted run is only "Untitled"; the run and limits names come in once
    // hasPredictedRun is set, without folder and extension.
    info.mode = 3;
    EXPECT_EQ(GetPredictionTitle(&info), "Untitled");
    info.hasPredictedRun = true;
    info.runFileName = "C:\\Runs\\Board A.vek";
    info.limitsName = "C:\\Limits\\Tight.lim";
    EXPECT_EQ(GetPredictionTitle(&info), "Prediction: Board A, Process Limits: Tight");

    // The keys carry the translation pair in hex, 0x0409 and 0x04B0 as 040904b0. Of "9,1,0,5" the
    // line shows the first two numbers, the second padded to two digits: 9.01.
    CFileVersionInfo::SetSource([](const std::string&, CFileVersionInfo::Block& block) {
        block.translations = {{0x0409, 0x04B0}};
        block.values["\\StringFileInfo\\040904b0\\FileVersion\\"] = "9,1,0,5";
        block.values["\\StringFileInfo\\040904b0\\LegalCopyright\\"] = "(c) 2026";
        return true;
    });
    CUnitsFormatter formatter;
    CFileVersionInfo version("Kalvix", &formatter);
    EXPECT_EQ(GetProductVersionLine("Kalvix Pro", version), "Kalvix Pro Version 9.01 (c) 2026");
    // The source is shared by the whole process, so it has to be reset or later tests would read
    // these values.
    CFileVersionInfo::SetSource(nullptr);
}

TEST(RunFileNames, DefaultNamesAreSafeAndUnique)
{
    CScopedStringTable texts({{149, "Untitled"}, {1038, "Oven run %1"}});
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kalvix_runnames_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    SDefaultRunFileNameInput in;
    // A day has 1440 minutes, so this adds seven minutes to noon.
    in.startDateTime = 45356.5 + 7.0 / 1440;   // 2024-03-05 12:07
    in.runFileFolder = dir.string();
    in.extension = ".vek";
    // Starts as neither 0 nor 1, so a call that fails to set it is noticed.
    int isDefault = -1;

    EXPECT_EQ(MakeDefaultRunFileName(&in, "", &isDefault), "Untitled");
    EXPECT_EQ(isDefault, 1);
    // The product family switches from "Untitled" to pattern 1038, with date and time in place of
    // %1. Neither of these two results has a folder in front.
    in.productFamily = 2;
    EXPECT_EQ(MakeDefaultRunFileName(&in, "", &isDefault), "Oven run 2024-03-05 12-07");
    EXPECT_EQ(isDefault, 0);

    const std::string first = MakeDefaultRunFileName(&in, "Line 3", &isDefault);
    EXPECT_EQ(first, (dir / "Line 3 2024-03-05 12-07").string());
    // The returned name has no extension, so it is added here to create the file that the next
    // call must avoid.
    std::ofstream(first + ".vek") << "x";
    // A second run in the same minute does not take the first one's file.
    EXPECT_EQ(MakeDefaultRunFileName(&in, "Line 3", &isDefault), (dir / "Line 3 2024-03-05 12-07 (2)").string());

    // Names never leave the folder.
    EXPECT_EQ(MakeDefaultRunFileName(&in, "../../etc/passwd", &isDefault),
              (dir / "____etc_passwd 2024-03-05 12-07").string());

    // From here on the name passed in is not used: basis 0 takes the process file's name, basis 1
    // the product name.
    in.automaticFileName = true;
    in.processFilePath = "C:\\Processes\\Reflow..\\..\\Lead free.prc";
    in.defaultFilenameBasedOn = 0;
    EXPECT_EQ(MakeDefaultRunFileName(&in, "ignored", &isDefault), (dir / "Lead free 2024-03-05 12-07").string());
    in.defaultFilenameBasedOn = 1;
    in.productName = "Board/7";
    // The product name also becomes a subfolder, which the call creates itself. The slash in
    // "Board/7" turns into an underscore, so only one level is made.
    in.createFolderForAutoName = true;
    EXPECT_EQ(MakeDefaultRunFileName(&in, "", &isDefault), (dir / "Board_7" / "Board_7 2024-03-05 12-07").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Board_7"));
    in.productName = "";
    in.createFolderForAutoName = false;
    EXPECT_EQ(MakeDefaultRunFileName(&in, "", &isDefault), (dir / "Untitled 2024-03-05 12-07").string());

    EXPECT_EQ(MakeDefaultRunFileName(nullptr, "x", &isDefault), "");
    // Two dots become one underscore, as in "../../etc/passwd" above, where two pairs of dots and
    // two slashes give four. Outer blanks and dots can leave nothing at all.
    EXPECT_EQ(MakeValidFileName(".."), "_");
    EXPECT_EQ(MakeValidFileName(" . "), "");
    std::filesystem::remove_all(dir);
}

TEST(RawBytes, TextAndHexDump)
{
    // A lone line feed gains a carriage return, an existing pair stays one pair, a zero inside
    // becomes '?', and the zero at the end is dropped.
    char data[] = {'a', '\n', 'b', '\r', '\n', '\0', 'c', '\0'};
    EXPECT_EQ(BytesToText(data, sizeof data), "a\r\nb\r\n?c");
    // The replacement is made in the caller's own buffer, so the input must be writable.
    EXPECT_EQ(data[5], '?');
    // A line feed in the very first position gets no carriage return.
    char lead[] = {'\n', 'x', '\0'};
    EXPECT_EQ(BytesToText(lead, sizeof lead), "\nx");
    EXPECT_EQ(BytesToText(data, 0), "");
    EXPECT_EQ(BytesToText(nullptr, 5), "");

    unsigned char bytes[18];
    for (int i = 0; i < 17; ++i)
        bytes[i] = static_cast<unsigned char>('A' + i);
    bytes[0] = 0;
    bytes[17] = 0;
    // The last byte counted in the length is not dumped: 18 bytes show 17, which puts one, 'Q'
    // (0x51), on the second line.
    const std::string dump = FormatHexDump(bytes, 18, true);
    std::string line1 = "00000000  ";
    for (int i = 0; i < 16; ++i) {
        char b[8];
        std::snprintf(b, sizeof b, "%02X  ", bytes[i]);
        line1 += b;
    }
    line1 += "  .BCDEFGHIJKLMNOP\r\n";
    // Fifteen blank cells of four characters stand for the missing bytes, so the text column lines
    // up with the line above.
    const std::string line2 = "00000010  51  " + std::string(15 * 4, ' ') + "  Q";
    EXPECT_EQ(dump, line1 + line2);
    // Here too the final byte, 0x43, is left out. Without the text column the line is not padded.
    EXPECT_EQ(FormatHexDump(bytes, 3, false), "00000000  00  42  ");
    EXPECT_EQ(FormatHexDump(bytes, 0, true), "");
    EXPECT_EQ(FormatHexDump(nullptr, 4, true), "");

    const std::vector<std::string> list = {"Alpha", "beta"};
    EXPECT_TRUE(IsStringInArray("beta", &list));
    EXPECT_FALSE(IsStringInArray("Beta", &list));
    EXPECT_FALSE(IsStringInArray("beta", nullptr));
}

}  // namespace code_texts_test
