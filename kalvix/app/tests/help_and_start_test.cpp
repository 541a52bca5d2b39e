/*
 * Checks small helpers used around help and program start: finding and showing a help topic,
 * reading the command line, limiting the communication priority, widening a zoom range and listing
 * the languages to choose from. Help goes from a dialog id to a topic name, from there through the
 * alias file to a page, and then to a viewer, which the test replaces so that it can record the
 * calls. The other helpers are plain functions, checked by comparing results with expected values.
 */
#include "kalvix/app/language_codes.h"
#include "kalvix/app/help_utility.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/startup_checks.h"
#include "kalvix/app/tool_zoom.h"
#include "kalvix/app/tests/app_test_folder.h"

namespace help_and_start_test {

TEST(HelpUtility, AliasesTopicsAndTheViewer)
{
    AppTestFolder folder;
    // Each line is split at its first equals sign, so "a=b=c" maps a to "b=c", and a line without
    // one is skipped. The last line ends in a carriage return, which must not become part of the
    // page name.
    AppTestFolder::Put(folder.Path("KalvixEN.ali"), "HIDD_ABOUTBOX=about.html\nno equals sign\na=b=c\n"
                                                    "HIDD_ABOUTBOX=later.html\r\n");
    AppTestFolder::Put(folder.Path("KalvixZZ.ali"), "HIDD_ABOUTBOX=second.html\n");
    AppTestFolder::Put(folder.Path("Other.ali"), "x=y\n");
    std::vector<std::pair<std::string, std::string>> shown;
    // SetViewer hands back the viewer it replaces. The new one writes to shown by reference, so
    // the old one has to be put back before this test's locals go away.
    CHelpUtility::Viewer previous = CHelpUtility::SetViewer([&](const CString& file, const CString& topic) {
        shown.emplace_back(static_cast<const char*>(file), static_cast<const char*>(topic));
    });
    CHelpUtility help(CString(folder.Path("KalvixEN.chm").c_str()), kProductOven);
    ASSERT_TRUE(help.LoadAliases());
    CString topic;
    ASSERT_TRUE(help.LookupAlias("a", topic));
    EXPECT_EQ(topic, CString("b=c"));
    // A later line replaces an earlier one; only the first file is read.
    EXPECT_TRUE(help.ShowDialogHelp(100));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, "later.html");
    EXPECT_FALSE(help.LookupAlias("x", topic));
    // Without a topic the contents open.
    EXPECT_FALSE(help.ShowDialogHelp(4242));
    EXPECT_EQ(shown.back().second, "");
    EXPECT_EQ(help.GetTopicName(3393), CString("HIDD_LOGGER_LEDS"));
    // The same id can lead to another topic in another family; here reflow has its own page for
    // it.
    EXPECT_EQ(CHelpUtility("x.chm", kProductReflow).GetTopicName(3393), CString("HIDD_LOGGER_LEDS_Korb3"));
    EXPECT_EQ(help.GetTopicName(57666), CString("HIDD_HELP_INDEX"));
    // An id without a row gives an empty name.
    EXPECT_EQ(help.GetTopicName(1), CString(""));
    // Rows of every part of the program, looked up by exact id.
    EXPECT_EQ(help.GetTopicName(101), CString("HIDD_WIZ_OPERATOR_BATTERY_STAGE"));
    EXPECT_EQ(help.GetTopicName(107), CString("HIDD_WIZ_BASELINE_SURVEY_DOWNLOAD_FROM_LOGGER"));
    EXPECT_EQ(help.GetTopicName(3077), CString("HIDD_PROCESS_IDEAL_CURVE"));
    EXPECT_EQ(help.GetTopicName(24142), CString("HIDD_DIALOG_PROPERTY_PAGE_LAMINATION"));
    CHelpUtility none(CString(folder.Path("sub/none.chm").c_str()), kProductOven);
    // There is no alias file to find here, and that is reported by the result.
    EXPECT_FALSE(none.LoadAliases());
    CHelpUtility::SetViewer(previous);

    EXPECT_EQ(GetThermocoupleCorrectionHelpId(kProductOven, true, false), 201u);
    EXPECT_EQ(GetThermocoupleCorrectionHelpId(kProductSolar, false, false), 5401u);
    // With the first flag off, the second flag and the family pick the page: the furnace has 1414
    // with it and 2458 without it, where the oven has 3311 with it.
    EXPECT_EQ(GetThermocoupleCorrectionHelpId(kProductOven, false, true), 3311u);
    EXPECT_EQ(GetThermocoupleCorrectionHelpId(kProductFurnace, false, true), 1414u);
    EXPECT_EQ(GetThermocoupleCorrectionHelpId(kProductFurnace, false, false), 2458u);
    EXPECT_EQ(GetLoggerCorrectionFileHelpId(kProductOven), 3312u);
    EXPECT_EQ(GetLoggerCorrectionFileHelpId(kProductFood), 3231u);
}

TEST(StartupChecks, CommandLineVerbsAndPriority)
{
    struct Row
    {
        std::vector<CString> arguments;
        const char* file;
        const char* verb;
        std::vector<CString> files = {};  // every file, when more than the first
    };
    // Whichever comes first, verb or file, decides. After a verb the files are ignored, and after
    // a file a verb is dropped while further files are still collected. Arguments with a leading
    // dash are skipped, but a path starting with a slash is a file. Verbs must match in upper and
    // lower case, or they are taken for file names.
    const std::vector<Row> rows = {
        {{}, "", ""},
        {{"KALVIX-Reset"}, "", "KALVIX-Reset"},
        {{"KALVIX-Download"}, "", "KALVIX-Download"},
        {{"kalvix-reset"}, "kalvix-reset", ""},   // a file, not the verb
        {{"-style", "run.vek"}, "run.vek", ""},
        {{"/data/Oven A.vek", "KALVIX-Reset"}, "/data/Oven A.vek", ""},
        // A file manager names several files: each is opened, in order.
        {{"a.vek", "b.vek", "-style", "c.vek"}, "a.vek", "", {"a.vek", "b.vek", "c.vek"}},
        {{"a.vek", "KALVIX-Download", "b.vek"}, "a.vek", "", {"a.vek", "b.vek"}},
        {{"KALVIX-Reset", "a.vek"}, "", "KALVIX-Reset"},
    };
    for (const Row& row : rows) {
        const SCommandLine line = ParseCommandLine(row.arguments);
        EXPECT_EQ(line.fileName, CString(row.file));
        EXPECT_EQ(line.verb, CString(row.verb));
        EXPECT_EQ(line.openFile, *row.file != 0);
        // The expected list is the row's own if it has one, otherwise its single file, or nothing
        // when no file is expected.
        const std::vector<CString> files =
            !row.files.empty() ? row.files : *row.file != 0 ? std::vector<CString>{row.file} : std::vector<CString>{};
        EXPECT_EQ(line.fileNames, files);
    }
    // A value outside the range falls back to 0 and not to the nearest end: 5 gives 0, not 2.
    EXPECT_EQ(CommsPriorityFromOption(5), 0);
    EXPECT_EQ(CommsPriorityFromOption(-3), 0);
    EXPECT_EQ(CommsPriorityFromOption(-2), -2);
    EXPECT_EQ(CommsPriorityFromOption(2), 2);
}

TEST(ToolZoom, RoomAroundTheExtents)
{
    struct Row
    {
        double low, high, fittedLow, fittedHigh;
    };
    // 1.5 degrees: 3 % and one more degree each side; 100 degrees: 3 each side.
    const Row rows[] = {{20.0, 21.5, 18.955, 22.545}, {100.0, 200.0, 97.0, 203.0}, {5.0, 5.0, 4.0, 6.0}};
    for (const Row& row : rows) {
        // For 20 to 21.5 the margin is 0.045 + 1 = 1.045 on each side. An empty span, 5 to 5,
        // still gets one degree each way, so the zoom never has zero height.
        const SToolZoom zoom = FitZoomForTool(SToolZoom{10000, 70000, row.low, row.high});
        EXPECT_NEAR(zoom.low, row.fittedLow, 1e-9) << row.low;
        EXPECT_NEAR(zoom.high, row.fittedHigh, 1e-9) << row.high;
        // Only the start gets room in time, 2000 ms earlier; the end stays where it was.
        EXPECT_EQ(zoom.startMs, 8000);
        EXPECT_EQ(zoom.endMs, 70000);
    }
}

}  // namespace help_and_start_test

namespace help_and_start_test {

// The installed library's language first; "en" in lower case is English;
// unknown letters and the installed language again are left out.
TEST(LanguageChoices, InstalledFirstThenThePacks)
{
    // Both bare codes and Langpack_ file names are understood. Five packs add just two languages,
    // in the order they were given, and "EN" adds nothing after "en".
    EXPECT_EQ(LanguageChoices(5, {"Langpack_en.dll", "ge", "Langpack_xx.dll", "fr", "EN"}),
              (std::vector<int>{5, 2, 4}));
    // Without packs the installed language is still offered.
    EXPECT_EQ(LanguageChoices(2, {}), std::vector<int>{2});
}

} // namespace help_and_start_test
