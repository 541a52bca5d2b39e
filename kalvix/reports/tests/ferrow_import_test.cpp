// The infrared thermometer import.
#include "kalvix/reports/import/ferrow_import.h"

#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/reports/import/csv_import.h"
#include "kalvix/reports/tests/export_fixture.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

namespace ferrow_import_test {

using namespace export_fixture;

// Feeds small thermometer exports, written out as text in the tests, through CFerrowImport and
// checks the run that results: sample values, start time, intervals, channel count and oven start.
// ImportText puts the text in a scratch file, imports it under a chosen date picture and hands
// back the run with the messages raised on the way. A refused text gives a null run, so the tests
// assert on the run before they read from it. The message handler and the process file assigner
// are static, so both are set back to null after use.
struct SResult
{
    std::unique_ptr<CVekfile> run;
    std::vector<std::string> messages;
};

// The default date picture puts the day first, to match the 15/03/2024 in the test headers. The
// messages are kept so that a failed assertion can say why a text was refused.
SResult ImportText(const std::string& text, const char* datePicture = "dd/MM/yyyy")
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("ir export.txt");
    // Binary mode keeps the \r\n pairs and the single \xB0 byte as written. The unnamed stream
    // closes at the end of the statement, so the file is complete before the import opens it.
    std::ofstream(path, std::ios::binary) << text;
    CLocaleSettings locale;
    locale.shortDatePicture = datePicture;
    CUnitsFormatter formatter(locale);
    SResult result;
    // The handler refers to the local result, so it has to be removed before this function
    // returns.
    CLocaleFormatter::SetMessageHandler(
        [&](const std::string& message, unsigned, unsigned) { result.messages.push_back(message); });
    CFerrowImport import(&formatter);
    result.run = import.Import(CString(path.c_str()));
    CLocaleFormatter::SetMessageHandler(nullptr);
    return result;
}

// A null probe gives an empty list, so a missing column fails a comparison instead of being
// dereferenced.
std::vector<double> Values(const CProbeResult* probe)
{
    std::vector<double> values;
    for (int i = 0; probe && i < probe->GetSampleCount(); ++i)
        values.push_back(probe->GetValue(static_cast<unsigned>(i)));
    return values;
}

// A tab-separated export: the object temperature in °C at 1, the ambient at
// 2, the object temperature in °F at 3.
const std::string kHead = "Logging software 2.1\r\nSensor \tIR-7\r\n15/03/2024\tTobj 1\tTamb\tTobj 2\r\n"
                          "Time\tC\tC\t\xB0" "F\r\n";

TEST(InfraredImport, ColumnsStampsAndIntervals)
{
    LoadEnglishTexts();
    SResult result = ImportText(kHead +
                                "12:00:00\t-5,2\t19\t68\r\n"
                                "12:00:01\t21,0\t19\t69,8\r\n"
                                "12:00:01\t99\t99\t99\r\n"        // the same stamp again: ignored
                                "12:00:02,5\t22,0\t19\t71,6\r\n"  // 1.1 s after: still 1 s
                                "12:00:03\t23,0\t19\t73,4\r\n"    // 0.9 s after
                                "12:00:04\t24,0\t19\t75,2\r\n");
    ASSERT_NE(result.run, nullptr) << (result.messages.empty() ? std::string() : result.messages[0]);
    ASSERT_EQ(result.run->GetProbeCount(true), 2);
    EXPECT_EQ(result.run->GetStartDateTime(), COleDateTime(2024, 3, 15, 12, 0, 0));
    const CProbeResult* celsius = result.run->GetProbeResult(0);
    EXPECT_EQ(Values(celsius), (std::vector<double>{-5.2, 21.0, 22.0, 23.0, 24.0}))
        << "the decimal comma of -5,2 is learned between digits";
    ASSERT_EQ(celsius->GetSampleIntervalCount(), 1);
    EXPECT_EQ(celsius->GetSegmentInterval(0).GetMilliseconds(), 1000);
    const std::vector<double> fahrenheit = Values(result.run->GetProbeResult(1));
    ASSERT_EQ(fahrenheit.size(), 5u);
    // (68 - 32) * 5 / 9 = 20 and (75.2 - 32) * 5 / 9 = 24; the conversion can round, hence the
    // small margin.
    EXPECT_NEAR(fahrenheit[0], 20.0, 1e-9) << "the °F column is converted";
    EXPECT_NEAR(fahrenheit[4], 24.0, 1e-9);
}

// The program gives the imported run its set-up (as the document does);
// the import then starts the oven at the run's time 0, by value.
TEST(InfraredImport, TheOvenStartsAtTimeZeroAndEveryObjectColumnIsAChannel)
{
    LoadEnglishTexts();
    // The set-up begins with temperature mode and 45 s, which differ from the mode, type and time
    // expected below, so the checks fail if the import leaves this oven start as it is.
    CCSVImport::SetProcessFileAssigner([](CVekfile& run, const CString&) {
        auto* file = new CProcessFile;
        auto* recipe = new COvenRecipe;
        COvenStart start;
        start.SetStartMode(COvenStart::modeTemperature);
        start.SetStartType(COvenStart::typeTemperature);
        start.SetTime(CMilliseconds(45000));
        recipe->SetOvenStart(start);
        file->SetRecipe(recipe, 0);
        run.SetProcessFile(file);
    });
    SResult result = ImportText(kHead + "12:00:00\t20\t19\t68\r\n12:00:01\t21\t19\t69,8\r\n");
    // Reset ahead of the assertions: a failed ASSERT leaves the test at once and would keep the
    // assigner in force for later tests.
    CCSVImport::SetProcessFileAssigner(nullptr);
    ASSERT_NE(result.run, nullptr);
    EXPECT_EQ(result.run->m_nOrdinaryChannels, 2);
    ASSERT_NE(result.run->GetRecipe(), nullptr);
    const COvenStart& start = result.run->GetRecipe()->GetOvenStart();
    EXPECT_EQ(start.GetStartMode(), COvenStart::modeValue);
    EXPECT_EQ(start.GetStartType(), COvenStart::typeTime);
    EXPECT_EQ(start.GetTime().GetMilliseconds(), 0);
    EXPECT_EQ(result.run->GetFirstStartTime().GetMilliseconds(), 0);
}

TEST(InfraredImport, ANewIntervalMorningHoursWideFilesAndBadDates)
{
    LoadEnglishTexts();
    SResult longer = ImportText(kHead + "00:00:00\t1\t0\t32\r\n00:00:01\t2\t0\t32\r\n00:00:02\t3\t0\t32\r\n"
                                        "00:00:04\t4\t0\t32\r\n00:00:06\t5\t0\t32\r\n00:00:08\t6\t0\t32\r\n"
                                        "00:00:10\t7\t0\t32\r\n");
    ASSERT_NE(longer.run, nullptr);
    const CProbeResult* probe = longer.run->GetProbeResult(0);
    ASSERT_EQ(probe->GetSampleIntervalCount(), 1) << "resampled at the common interval";
    EXPECT_EQ(probe->GetSegmentInterval(0).GetMilliseconds(), 1000);
    // At 1 s per sample the index is the time in seconds, so the seven rows fill 11 samples and
    // index 10 holds the last row's 7.
    const std::vector<double> values = Values(probe);
    ASSERT_EQ(values.size(), 11u) << "0 to 10 s";
    EXPECT_EQ(values[4], 4.0) << "the 2 s steps started a segment of their own: the fourth value is at 4 s";
    EXPECT_EQ(values[10], 7.0);

    // Half past midnight: the hour 12 has to become 0, or the run would start at noon.
    SResult morning = ImportText(kHead + "12:30:00 AM\t1\t0\t32\r\n12:30:01 AM\t2\t0\t32\r\n");
    ASSERT_NE(morning.run, nullptr);
    EXPECT_EQ(morning.run->GetStartDateTime(), COleDateTime(2024, 3, 15, 0, 30, 0));

    std::string wideHead = "Sensor ;X\r\n15/03/2024";
    std::string names = "Time";
    std::string row = "10:00:00";
    // Each cell holds its own column number, so a value tells which column it was read from. Just
    // columns 1 and 33 are object temperatures. The second row repeats the stamp of the first.
    for (int c = 1; c <= 33; ++c) {
        wideHead += c == 1 || c == 33 ? ";Tobj" : ";Tamb";
        names += ";C";
        row += ";" + std::to_string(c);
    }
    SResult wide = ImportText(wideHead + "\r\n" + names + "\r\n" + row + "\r\n" + row + "\r\n");
    ASSERT_NE(wide.run, nullptr);
    ASSERT_EQ(wide.run->GetProbeCount(true), 2) << "column 33 is a column of its own";
    EXPECT_EQ(Values(wide.run->GetProbeResult(1)).front(), 33.0);

    SResult shortYears = ImportText(kHead + "12:00:00\t20\t19\t68\r\n", "dd/MM/yy");
    ASSERT_NE(shortYears.run, nullptr) << "four-digit years in a two-digit-year locale";
    EXPECT_EQ(shortYears.run->GetStartDateTime(), COleDateTime(2024, 3, 15, 12, 0, 0));
    SResult bad = ImportText("Sensor \tX\r\n99/99/2024\tTobj\r\nTime\tC\r\n10:00:00\t1\r\n");
    EXPECT_EQ(bad.run, nullptr);
    // One message, quoting the line with its tab but without its line ending.
    ASSERT_EQ(bad.messages.size(), 1u);
    EXPECT_EQ(bad.messages[0], "Invalid Date in the line '99/99/2024\tTobj'.\r\n"
                               "Change your Regional Settings to match the date format.");
    EXPECT_EQ(ImportText("no sensor line\r\n").run, nullptr);
}

}  // namespace ferrow_import_test
