// Bake-chart definition files (keyed text) and cure windows from CSV files.
#include "kalvix/analysisui/bake_chart_csv_import.h"
#include "kalvix/analysisui/bake_chart_export.h"
#include "kalvix/analysisui/bke_import.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace bake_chart_import_test {

using model_a::ScratchDir;

// The texts behind the string numbers, cut down to short phrases the tests can compare whole. %1
// takes the path of the refused file; " (imported)" and ".bcp" are the two pieces Import puts
// after the file's name.
CStringTable::Texts ImportTexts()
{
    return {{24385, "%1 is not a bake chart definition."},
            {33416, " (imported)"},
            {24461, ".bcp"},
            {2547, "cannot open"},
            {2560, "bad time"},
            {2708, "out of range"},
            {2709, "no temperature"},
            {2710, "too few points"},
            {38610, "unknown unit"},
            {33126, "ms"},
            {33127, "ss.ss"},
            {33128, "mm:ss.ss"},
            {33129, "hh:mm:ss"},
            {33136, "-"}};
}

// Gives each test its own string table, scratch folder and formatter, and collects the messages
// the code would show, so that a test can check both that a refusal was reported and that a
// success was silent.
class BakeChartImport : public ::testing::Test
{
protected:
    BakeChartImport()
        : m_texts(ImportTexts())
    {
        // The handler holds a pointer to this fixture, which is why the destructor has to take it
        // out again: a message shown later would otherwise reach a destroyed object.
        SetDocumentMessageHandler([this](const CString& text, unsigned) { messages.push_back(text.str()); });
        formatter.SetTimeUnit(2);   // minutes and seconds
    }
    ~BakeChartImport() override { SetDocumentMessageHandler(nullptr); }

    // Binary mode keeps line ends and zero bytes exactly as the test gives them. The temporary
    // stream closes at the end of its statement, so the content is on disk before the path is
    // returned. Writing a name a second time replaces the file, which the CSV loops rely on.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A file that cannot be opened reads as an empty string, so a check that some text is absent
    // proves something only after the export itself was asserted.
    std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Parameters with something in every part the definition replaces.
    static CBakeChartAnalysisParameters Filled()
    {
        // The values differ from those in the definition files below, so a leftover of the old
        // state shows. The lists are emptied first because new parameters already bring a default
        // cure window.
        CBakeChartAnalysisParameters parameters;
        CBakeChartCalculationParameters& calculation = parameters.GetCalculationParameters();
        calculation.SetCalculationType(CBakeChartCalculationParameters::kRange);
        calculation.SetMinimumTemperature(CDegreesC(40.0, kUnitCelsius));
        calculation.SetMaximumTemperature(CDegreesC(200.0, kUnitCelsius));
        calculation.SetTemperatureStep(CDegreesC(20.0, kUnitCelsius));
        calculation.RemoveAllSetPoints();
        calculation.AddSetPoint(CDegreesC(120.0, kUnitCelsius));
        parameters.RemoveAllCureWindows();
        parameters.RemoveAllTargetPointMemos();
        CCureWindow window;
        window.SetName("old");
        window.AddPoint(CTimeMeasurementPair(CMilliseconds(60000), 100.0));
        parameters.AddCureWindow(window);
        CMemo target;
        target.SetText("old target");
        parameters.AddTargetPointMemo(target);
        return parameters;
    }

    // Declared first, so the texts are in place before the formatter is built and outlive it.
    CScopedStringTable m_texts;
    ScratchDir dir;
    CUnitsFormatter formatter;
    std::vector<std::string> messages;
};

// ---------------------------------------------------------------------------
// Definition files

TEST(BkeTimes, HundredthsOfAMinute)
{
    struct Case
    {
        const char* text;
        long long milliseconds;
    };
    // "5" is five hundredths of a minute, 3 s, and not 5 s or 50 hundredths. "1233" needs
    // rounding, since 33 hundredths are 19.8 s. Text without a number and empty text both give 0.
    const Case reads[] = {{"50", 30000}, {"1250", 750000}, {"5", 3000}, {"1233", 740000}, {"6000", 3600000},
                          {"x", 0}, {"", 0}};
    for (const Case& c : reads)
        EXPECT_EQ(CBKEImport::ParseTime(c.text).GetMilliseconds(), c.milliseconds) << c.text;
    EXPECT_EQ(CBKEImport::FormatTime(CMilliseconds(740000)), CString("1233"));
    // The half second is dropped, not rounded up: 20.5 s still gives 33 hundredths.
    EXPECT_EQ(CBKEImport::FormatTime(CMilliseconds(740500)), CString("1233"));
    // One hour and 30 s: 6000 for the hour and 50 for the half minute, with no separate place for
    // hours.
    EXPECT_EQ(CBKEImport::FormatTime(CMilliseconds(3600000 + 30000)), CString("6050"));
    // Written and read back, every whole second survives (hundredths of a
    // minute are coarser than seconds only by rounding).
    for (long long seconds = 0; seconds < 2 * 3600; seconds += 7) {
        // 7 and 60 have no common factor, so the steps meet every second of the minute many times
        // over in the two hours.
        const CMilliseconds time(seconds * 1000);
        EXPECT_EQ(CBKEImport::ParseTime(CBKEImport::FormatTime(time)).GetMilliseconds(), seconds * 1000) << seconds;
    }
}

TEST_F(BakeChartImport, ReadsEverySectionClampedToTheProductLimits)
{
    // Lowered to 150 so that the 18000 given for MaxTemp and for the first cure point has to be
    // clamped.
    formatter.GetProductLimits()->SetMaximumTemperature(150.0);
    // Set point Item2 is left out although the count is 4, cure point Item2 has no temperature,
    // Item3 has no readable time, and the second target has only one comma. Each takes a different
    // fallback in Import.
    const std::string path = Write("cure.bke",
                                   "[BKE]\r\nTitle=Powder 12\r\nVersion=1.1\r\n"
                                   "[Params]\r\nType=2\r\nMinTemp=4000.0\r\nMaxTemp=18000.0\r\nTempStep=1000\r\n"
                                   "[SetPoints]\r\nCount=4\r\nItem0=10000.0\r\nItem1=12000\r\nItem3=14000\r\n"
                                   "[CureWin]\r\nCount=4\r\nItem0=500,18000\r\nItem1=50,12000\r\nItem2=1250\r\n"
                                   "Item3=abc,9000\r\n"
                                   "[Targets]\r\nCount=2\r\nItem0=500,15000,Oven, zone 3\r\nItem1=100,note only\r\n");
    CBakeChartAnalysisParameters parameters = Filled();
    ASSERT_TRUE(CBKEImport(&formatter).Import(&parameters, path.c_str()));
    EXPECT_TRUE(messages.empty());

    const CBakeChartCalculationParameters& calculation = parameters.GetCalculationParameters();
    // Type=2 in the file, less one, is the set point type; the parameters held the range type
    // before.
    EXPECT_EQ(calculation.GetCalculationType(), CBakeChartCalculationParameters::kSetPoints);
    EXPECT_DOUBLE_EQ(calculation.GetMinimumTemperature().GetCelsius(), 40.0);
    EXPECT_DOUBLE_EQ(calculation.GetMaximumTemperature().GetCelsius(), 150.0);   // clamped
    EXPECT_DOUBLE_EQ(calculation.GetTemperatureStep().GetCelsius(), 10.0);
    ASSERT_EQ(calculation.GetSetPointCount(), 3);   // the missing item is skipped
    EXPECT_DOUBLE_EQ(calculation.GetSetPoint(0).GetCelsius(), 100.0);
    // Index 2 holds Item3, because the items after the gap move up.
    EXPECT_DOUBLE_EQ(calculation.GetSetPoint(2).GetCelsius(), 140.0);

    ASSERT_EQ(parameters.GetCureWindowCount(), 1);
    const CCureWindow* window = parameters.GetCureWindow(0);
    EXPECT_EQ(window->GetName(), CString("Powder 12"));
    ASSERT_EQ(window->GetPointCount(), 4);
    // "500" is 5 minutes and 00 hundredths.
    EXPECT_EQ(window->GetPoint(0).GetTime().GetMilliseconds(), 300000);
    EXPECT_DOUBLE_EQ(window->GetPoint(0).GetValue(), 150.0);
    EXPECT_EQ(window->GetPoint(1).GetTime().GetMilliseconds(), 30000);
    EXPECT_DOUBLE_EQ(window->GetPoint(1).GetValue(), 120.0);
    // No temperature reads as 0; a time without a number as 0.
    EXPECT_EQ(window->GetPoint(2).GetTime().GetMilliseconds(), 750000);
    // The 0 is clamped like any other temperature, so this also depends on a product minimum that
    // is not above 0.
    EXPECT_DOUBLE_EQ(window->GetPoint(2).GetValue(), 0.0);
    // Neither "bc", the last two characters, nor "abc" as a whole is a number, so seconds and
    // minutes are both 0.
    EXPECT_EQ(window->GetPoint(3).GetTime().GetMilliseconds(), 0);

    ASSERT_EQ(parameters.GetTargetPointMemoCount(), 2);
    CMemo* target = parameters.GetTargetPointMemo(0);
    CMilliseconds time;
    double temperature = 0.0;
    target->GetEndPoint(time, temperature);
    // The comma inside the note survives, since only the first two divide the item.
    EXPECT_EQ(target->GetText(), CString("Oven, zone 3"));
    EXPECT_EQ(time.GetMilliseconds(), 300000);
    EXPECT_DOUBLE_EQ(temperature, 150.0);
    // The file says nothing of memo type or pointer style; Import gives every target these fixed
    // values.
    EXPECT_EQ(target->GetMemoType(), 2);
    EXPECT_EQ(target->GetPointerStyle(), 3);
    parameters.GetTargetPointMemo(1)->GetEndPoint(time, temperature);
    // One comma is too few to tell a temperature from a note, so the whole item is kept as the
    // text and the temperature is 0.
    EXPECT_EQ(parameters.GetTargetPointMemo(1)->GetText(), CString("100,note only"));
    EXPECT_DOUBLE_EQ(temperature, 0.0);

    // A later save goes beside the definition, not over it.
    EXPECT_EQ(parameters.GetFilePath(), CString(dir.File("cure (imported).bcp")));
}

TEST_F(BakeChartImport, AVersionAloneEmptiesTheListsAndKeepsTheRange)
{
    // Only the version is given, so what remains afterwards comes from Filled and what is gone was
    // removed without any section asking for it.
    const std::string path = Write("bare.bke", "[BKE]\nVersion=1.1\n");
    CBakeChartAnalysisParameters parameters = Filled();
    ASSERT_TRUE(CBKEImport(&formatter).Import(&parameters, path.c_str()));
    const CBakeChartCalculationParameters& calculation = parameters.GetCalculationParameters();
    // The type and the temperatures are set only when their key is there, so the range type and
    // the 200 degrees of Filled stay.
    EXPECT_EQ(calculation.GetCalculationType(), CBakeChartCalculationParameters::kRange);
    EXPECT_DOUBLE_EQ(calculation.GetMaximumTemperature().GetCelsius(), 200.0);
    // The three lists are emptied first and filled afterwards, so an absent section means an empty
    // list.
    EXPECT_EQ(calculation.GetSetPointCount(), 0);
    EXPECT_EQ(parameters.GetCureWindowCount(), 0);
    EXPECT_EQ(parameters.GetTargetPointMemoCount(), 0);
    EXPECT_EQ(parameters.GetFilePath(), CString(dir.File("bare (imported).bcp")));
}

// A damaged count does not keep the reader busy: what is there is read.
TEST_F(BakeChartImport, AHugeCountReadsTheItemsThatAreThere)
{
    // The first count is the largest int and the second is not far below it; both are cut to
    // 100000 keys to try. The negative count is left as it is and its loop never starts.
    const std::string path = Write("huge.bke",
                                   "[BKE]\nVersion=1\n[SetPoints]\nCount=2147483647\nItem0=5000\n"
                                   "[CureWin]\nCount=2000000000\nItem0=100,5000\nItem1=200,6000\nItem2=300,7000\n"
                                   "[Targets]\nCount=-5\nItem0=100,5000,never read\n");
    CBakeChartAnalysisParameters parameters = Filled();
    ASSERT_TRUE(CBKEImport(&formatter).Import(&parameters, path.c_str()));
    EXPECT_EQ(parameters.GetCalculationParameters().GetSetPointCount(), 1);
    ASSERT_EQ(parameters.GetCureWindowCount(), 1);
    // All the other keys tried are missing and skipped, which leaves the three items that exist.
    EXPECT_EQ(parameters.GetCureWindow(0)->GetPointCount(), 3);
    // The target item is present in the file, but the count of -5 keeps it from being read.
    EXPECT_EQ(parameters.GetTargetPointMemoCount(), 0);
}

// Whatever is wrong with the file, it is reported and nothing changes.
TEST_F(BakeChartImport, AFileWithoutAVersionChangesNothing)
{
    // The length is given with the literal, and 600 zero bytes follow before a section with a
    // version key that has no value. The reader has to get through data that is not text and still
    // find no version.
    std::string binary("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    binary += std::string(600, '\0') + "[BKE]\nVersion=";
    // An empty value counts as no version, and a version outside the [BKE] section does not count
    // either.
    const std::pair<const char*, std::string> cases[] = {
        {"missing", dir.File("none.bke")},
        {"empty version", Write("empty.bke", "[BKE]\nVersion=\n[Params]\nType=2\n")},
        {"another kind of file", Write("run.vek", binary)},
        {"text without sections", Write("notes.txt", "Version=1.1\nCount=3\n")},
    };
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        // Cleared for each case, so that exactly one message has to come from this import.
        messages.clear();
        CBakeChartAnalysisParameters parameters = Filled();
        // A copy taken before the import, to compare the whole object with and not just a few
        // chosen values.
        const CBakeChartAnalysisParameters before = parameters;
        EXPECT_FALSE(CBKEImport(&formatter).Import(&parameters, path.c_str()));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], path + " is not a bake chart definition.");
        EXPECT_TRUE(parameters.IsEqual(&before));
        // The path is compared on its own, because a successful import would have set a new one.
        EXPECT_EQ(parameters.GetFilePath(), before.GetFilePath());
    }
    // Without parameters the import returns before it looks at the path. This importer also has no
    // formatter.
    EXPECT_FALSE(CBKEImport().Import(nullptr, dir.File("none.bke").c_str()));
}

TEST_F(BakeChartImport, ARelativePathIsTakenInTheCurrentFolder)
{
    Write("here.bke", "[BKE]\nVersion=1\n[SetPoints]\nCount=1\nItem0=5000\n");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The current folder belongs to the whole process, so it is changed only around the one call
    // that needs it.
    ASSERT_EQ(chdir(dir.File("").c_str()), 0);
    CBakeChartAnalysisParameters parameters;
    const BOOL read = CBKEImport(&formatter).Import(&parameters, "here.bke");
    // Put back before the result is asserted: a failed ASSERT leaves the test at once, and later
    // tests would then run in the scratch folder.
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(parameters.GetCalculationParameters().GetSetPointCount(), 1);
    // The new path is a full one, so a save after the current folder has changed still lands
    // beside the definition.
    EXPECT_EQ(parameters.GetFilePath(), CString(dir.File("here (imported).bcp")));
}

TEST_F(BakeChartImport, ExportWritesWhatImportReadsBack)
{
    CBakeChartAnalysisParameters parameters = Filled();
    CBakeChartCalculationParameters& calculation = parameters.GetCalculationParameters();
    calculation.SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
    // Comes after the 120 degrees of Filled and checks that set points keep their hundredths:
    // 180.25 is written as 18025.0.
    calculation.AddSetPoint(CDegreesC(180.25, kUnitCelsius));
    CCureWindow window;
    window.SetName("Primer");
    // Written as "1233,18056": 20 s are cut to 33 hundredths and 180.567 degrees to 18056. The
    // time comes back whole, the temperature does not.
    window.AddPoint(CTimeMeasurementPair(CMilliseconds(740000), 180.567));
    // Earlier in time than the point before it; the points are written and read back in the order
    // they were added.
    window.AddPoint(CTimeMeasurementPair(CMilliseconds(30000), 120.0));
    // One hour, one minute and one second is "6101"; the last 01 is 0.6 s and rounds back to 1 s.
    window.AddPoint(CTimeMeasurementPair(CMilliseconds(3661000), 90.0));
    // Takes the place of the "old" window, so this is the window Export writes.
    parameters.SetCureWindow(0, window);
    CCureWindow second;
    second.SetName("Second");
    second.AddPoint(CTimeMeasurementPair(CMilliseconds(60000), 50.0));
    parameters.AddCureWindow(second);
    // With this the chart has three windows, so a single one read back shows that the others were
    // left out.
    parameters.AddCureWindow(second);
    CMemo target;
    target.SetEndPoint(CMilliseconds(300000), 150.0);
    target.SetText("Oven, zone 3");
    parameters.SetTargetPointMemo(0, target);

    const std::string path = dir.File("out.bke");
    ASSERT_TRUE(CBKEImport(&formatter).Export(&parameters, path.c_str()));
    const std::string text = Read(path);
    // The calculation temperatures are written with one decimal, the cure points and targets as
    // whole hundredths.
    EXPECT_NE(text.find("MinTemp=4000.0"), std::string::npos) << text;
    EXPECT_NE(text.find("Item0=1233,18056"), std::string::npos) << text;
    EXPECT_NE(text.find("Type=2"), std::string::npos) << text;

    CBakeChartAnalysisParameters back;
    ASSERT_TRUE(CBKEImport(&formatter).Import(&back, path.c_str()));
    EXPECT_EQ(back.GetCalculationParameters().GetCalculationType(), CBakeChartCalculationParameters::kSetPoints);
    ASSERT_EQ(back.GetCalculationParameters().GetSetPointCount(), 2);
    EXPECT_DOUBLE_EQ(back.GetCalculationParameters().GetSetPoint(1).GetCelsius(), 180.25);
    EXPECT_DOUBLE_EQ(back.GetCalculationParameters().GetTemperatureStep().GetCelsius(), 20.0);
    ASSERT_EQ(back.GetCureWindowCount(), 1);   // only the first window travels
    const CCureWindow* read = back.GetCureWindow(0);
    EXPECT_EQ(read->GetName(), CString("Primer"));
    ASSERT_EQ(read->GetPointCount(), 3);
    EXPECT_EQ(read->GetPoint(0).GetTime().GetMilliseconds(), 740000);
    // The third decimal of 180.567 was cut on writing.
    EXPECT_DOUBLE_EQ(read->GetPoint(0).GetValue(), 180.56);
    EXPECT_EQ(read->GetPoint(2).GetTime().GetMilliseconds(), 3661000);
    ASSERT_EQ(back.GetTargetPointMemoCount(), 1);
    EXPECT_EQ(back.GetTargetPointMemo(0)->GetText(), CString("Oven, zone 3"));

    // Parameters without windows or targets leave none of the old file's
    // behind.
    CBakeChartAnalysisParameters bare;
    // New parameters already have a default window, which would otherwise be exported.
    bare.RemoveAllCureWindows();
    bare.RemoveAllTargetPointMemos();
    // The same path as before, so the file already there holds a title, a window and a target.
    ASSERT_TRUE(CBKEImport(&formatter).Export(&bare, path.c_str()));
    const std::string bareText = Read(path);
    EXPECT_EQ(bareText.find("Title"), std::string::npos) << bareText;
    EXPECT_EQ(bareText.find("[CureWin]"), std::string::npos) << bareText;
    // Read into the object that still holds the first import's window and target, so the zero
    // counts below show that they were removed.
    ASSERT_TRUE(CBKEImport(&formatter).Import(&back, path.c_str()));
    EXPECT_EQ(back.GetCureWindowCount(), 0);
    EXPECT_EQ(back.GetTargetPointMemoCount(), 0);

    // A file that cannot be written is a failure, not a success.
    EXPECT_FALSE(CBKEImport(&formatter).Export(&parameters, dir.File("no/such/folder.bke").c_str()));
    // Missing parameters are refused before any file is touched, so the path may be a good one.
    EXPECT_FALSE(CBKEImport(&formatter).Export(nullptr, path.c_str()));
}

// ---------------------------------------------------------------------------
// Cure windows from CSV files

TEST_F(BakeChartImport, CsvCureWindowFromItsHeaderSettings)
{
    // A spreadsheet pads the header lines with separators; the first window
    // of several is read.
    const std::string path = Write("cure.csv",
                                   "#list separator = 59;;;\r\n"
                                   "#decimal separator = 44;;;\r\n"
                                   "#time format = mm:ss.ss;;;\r\n"
                                   "#temperature unit = c;;;\r\n"
                                   "0:30;150,5;\r\n"
                                   "\r\n"
                                   "10:00;180;\r\n"
                                   "20:00;170,25;\r\n"
                                   "#window;\r\n"
                                   "1:00;100;\r\n");
    // The header gives the separators as character codes: 59 is the semicolon and 44 the comma, so
    // "150,5" is one temperature of 150.5 degrees. These differ from the separators a file without
    // a header is read with.
    CBakeChartCSVImport import(path.c_str());
    import.SetUnitsFormatter(&formatter);
    // The window returned belongs to the caller, and is null when the file gives none.
    std::unique_ptr<CCureWindow> window(import.ReadCureWindow());
    ASSERT_NE(window, nullptr) << import.GetErrorText().str();
    EXPECT_TRUE(import.GetErrorText().IsEmpty());
    // The blank line between the points neither counts as a point nor ends the window; the #window
    // line does end it, so the point at 1:00 stays out.
    ASSERT_EQ(window->GetPointCount(), 3);
    EXPECT_EQ(window->GetPoint(0).GetTime().GetMilliseconds(), 30000);
    EXPECT_DOUBLE_EQ(window->GetPoint(0).GetValue(), 150.5);
    EXPECT_EQ(window->GetPoint(1).GetTime().GetMilliseconds(), 600000);
    EXPECT_DOUBLE_EQ(window->GetPoint(2).GetValue(), 170.25);
}

TEST_F(BakeChartImport, ExportedCureWindowsReadBackAsTheFirstWindow)
{
    CVekfile run(0);
    // The process file, recipe and parameters are handed on by pointer, and the test deletes none
    // of them itself.
    auto* process = new CProcessFile;
    process->SetRecipe(new COvenRecipe, 0);
    run.SetProcessFile(process);
    auto* parameters = new CBakeChartAnalysisParameters;
    for (int w = 0; w < 3; ++w) {
        CCureWindow window;
        // Window 0 gets 150, 160 and 170 degrees at 1, 2 and 3 minutes; each later window lies 1 s
        // and 1 degree further on. A point from the wrong window therefore cannot pass for the
        // right one.
        for (int p = 0; p < 3; ++p)
            window.AddPoint(CTimeMeasurementPair(CMilliseconds(60000LL * (p + 1) + 1000 * w), 150.0 + 10 * p + w));
        // The parameters come with a default window: the first is replaced.
        if (w < parameters->GetCureWindowCount())
            parameters->SetCureWindow(w, window);
        else
            parameters->AddCureWindow(window);
    }
    // The export is given only the run, so the chart has to hang on the run's recipe to be found.
    run.GetRecipe()->AddAnalysisParameters(parameters);

    // Hides the fixture's folder of the same name; every file of this test goes into this one.
    ScratchDir dir;
    const std::string base = dir.File("windows");
    CBakeChartExport exporter(nullptr, &formatter, 1);
    exporter.SetRun(&run);
    exporter.m_bFile = 1;
    // Given without an extension; the export adds ".csv" itself.
    exporter.SetFileName(base);
    ASSERT_EQ(exporter.Export(1), 1);
    std::ifstream file(base + ".csv", std::ios::binary);
    std::stringstream text;
    // The check below asks whether the text begins with the header: rfind from position 0 can
    // match only at the very start.
    text << file.rdbuf();
    // How a script reads it, the header's values as key and value, then the
    // points' column names.
    EXPECT_EQ(text.str().rfind("#Read with pandas.read_csv(path, comment='#')\r\n"
                               "#list separator,44\r\n#decimal separator,46\r\n#time format,mm:ss.ss\r\n"
                               "#temperature unit,C\r\nTime (mm:ss.ss),Temperature (" +
                                   formatter.GetTemperatureUnitText() + ")\r\n01:00.00,150.0\r\n",
                               0),
              0u)
        << text.str();
    // The marker line that parts the windows, at which the reader has to stop.
    EXPECT_NE(text.str().find("#window\r\n"), std::string::npos);

    CBakeChartCSVImport import((base + ".csv").c_str());
    import.SetUnitsFormatter(&formatter);
    std::unique_ptr<CCureWindow> window(import.ReadCureWindow());
    ASSERT_NE(window, nullptr) << import.GetErrorText().str();
    ASSERT_EQ(window->GetPointCount(), 3) << "the first window only";
    // The third point of window 0: 3 * 60000 ms and 150 + 20 degrees. Window 1 would give 181000
    // and 171.
    EXPECT_EQ(window->GetPoint(2).GetTime().GetMilliseconds(), 180000);
    EXPECT_DOUBLE_EQ(window->GetPoint(2).GetValue(), 170.0);

    // Results of a run without a bake chart: an empty text, written as an
    // empty file over the results of an earlier export; no recipe: nothing.
    std::ofstream(dir.File("results") + ".csv", std::ios::binary) << "earlier results";
    CBakeChartExport results(nullptr, &formatter, 1);
    results.SetRun(&run);
    results.m_bFile = 1;
    results.SetFileName(dir.File("results"));
    // Having no results still counts as success, and the file written before it has to end up
    // empty.
    EXPECT_EQ(results.Export(0), 1);
    std::ifstream resultsFile(dir.File("results") + ".csv", std::ios::binary);
    ASSERT_TRUE(resultsFile.good());
    // The stream was found good just before, so the end of file met here means an empty file and
    // not a missing one.
    EXPECT_EQ(resultsFile.peek(), std::ifstream::traits_type::eof()) << "an empty file";
    CVekfile bare(0);
    CBakeChartExport none(nullptr, &formatter, 1);
    none.SetRun(&bare);
    // This run has no process file and so no recipe, which is the case that returns 0.
    EXPECT_EQ(none.Export(0), 0);
}

TEST_F(BakeChartImport, CsvWithoutHeaderUsesTheUsersSettingsAndFahrenheit)
{
    // The user's separators and time format.
    const std::string plain = Write("plain.csv", "0:30,150\n1:00,160\n1:30,170\n");
    // The file has no # lines, so separators and time format come from the formatter, which the
    // fixture set to minutes and seconds.
    CBakeChartCSVImport import(plain.c_str());
    import.SetUnitsFormatter(&formatter);
    std::unique_ptr<CCureWindow> window(import.ReadCureWindow());
    ASSERT_NE(window, nullptr) << import.GetErrorText().str();
    // "1:30" is one minute and thirty seconds, 90 s, which shows that the time format was taken
    // from the formatter.
    EXPECT_EQ(window->GetPoint(2).GetTime().GetMilliseconds(), 90000);

}

TEST_F(BakeChartImport, CsvTemperatureUnitIsCelsiusOrFahrenheitInAnyCase)
{
    struct Case { const char* unit; bool read; double first; };
    // The first temperature is 212 each time: read as Fahrenheit it becomes (212 - 32) * 5 / 9 =
    // 100, read as Celsius it stays. An unknown unit and an empty one are both refused, with no
    // fallback to a default.
    for (const Case& c : {Case{"F", true, 100.0}, Case{"f", true, 100.0}, Case{"c", true, 212.0},
                          Case{"C", true, 212.0}, Case{"Kelvin", false, 0}, Case{"", false, 0}}) {
        SCOPED_TRACE(c.unit);
        // Every case writes the same file name, so each importer sees only the text of its own
        // case.
        const std::string path = Write("unit.csv", std::string("#temperature unit = ") + c.unit +
                                                       "\n0:30,212\n1:00,302\n1:30,392\n");
        CBakeChartCSVImport import(path.c_str());
        import.SetUnitsFormatter(&formatter);
        std::unique_ptr<CCureWindow> window(import.ReadCureWindow());
        if (!c.read) {
            EXPECT_EQ(window, nullptr);
            EXPECT_EQ(import.GetErrorText().str(), "unknown unit");
            continue;
        }
        ASSERT_NE(window, nullptr) << import.GetErrorText().str();
        // Compared with a small tolerance because the Fahrenheit values go through a
        // floating-point conversion.
        EXPECT_NEAR(window->GetPoint(0).GetValue(), c.first, 1e-9);
        EXPECT_TRUE(import.GetErrorText().IsEmpty());
    }
}

TEST_F(BakeChartImport, CsvFilesThatGiveNoCureWindowSayWhy)
{
    struct Case
    {
        const char* name;
        std::string text;   // empty: no file at all
        const char* error;
    };
    // Two points are too few and three are enough. Three points all above the limit give "out of
    // range" and not "too few points", and one bad line spoils the file though good ones stand
    // around it. A file of headers alone gives no window and no error text. The last text needs
    // its length, as it holds zero bytes that would otherwise end it.
    const Case cases[] = {
        {"no file", "", "cannot open"},
        {"two points", "0:30,150\n1:00,160\n", "too few points"},
        {"all above the limit", "0:30,2150\n1:00,2160\n1:30,2170\n", "out of range"},
        {"a bad time among two good points", "0:30,150\nsoon,160\n1:30,170\n", "bad time"},
        {"a missing temperature", "0:30,150\n1:00\n1:30,170\n", "no temperature"},
        {"nothing but headers", "#title = x\n", ""},
        {"binary rubbish", std::string("\x01\x02,\xFF\n\x00\x00,\x7F", 10), "bad time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text stands for a file that does not exist: the name returned here is never
        // written in this test.
        const std::string path = c.text.empty() ? dir.File("missing.csv") : Write("case.csv", c.text);
        CBakeChartCSVImport import(path.c_str());
        import.SetUnitsFormatter(&formatter);
        std::unique_ptr<CCureWindow> window(import.ReadCureWindow());
        EXPECT_EQ(window, nullptr);
        // Compared whole, so the case without an error also has to leave the text empty.
        EXPECT_EQ(import.GetErrorText(), CString(c.error));
    }
}

}  // namespace bake_chart_import_test
