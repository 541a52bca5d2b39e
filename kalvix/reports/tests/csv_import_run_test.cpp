// Importing '#'-header text files as runs and as tolerance lines.
#include "kalvix/reports/import/csv_import.h"

#include "kalvix/reports/tests/export_fixture.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sys/time.h>

namespace csv_import_run_test {

using namespace export_fixture;

// Writes small text files with '#' headers, imports them through CCSVImport and checks the runs,
// tolerance lines or messages that come out. Most tests go through Import, which returns the run
// and the error text together in this struct; a refused file shows as a null run with a message.
// Tests that need the file's write time, the tolerance layout, single header fields or time stamps
// drive the importer directly. Expected messages are looked up by number, so each test loads the
// English texts first.
struct SImported
{
    std::unique_ptr<CVekfile> run;
    CString error;
};

// The importer and its scratch directory are local to the call. The caller gets a run it owns and
// its own message text, and can check both after the importer is gone.
SImported Import(const std::string& text, const CUnitsFormatter& formatter, int realTime = 0)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("profile.txt");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // importer opens it. Binary mode keeps the \r\n line ends as given.
    std::ofstream(path, std::ios::binary) << text;
    CCSVImport import(CString(path.c_str()));
    import.SetUnitsFormatter(&formatter);
    import.SetRealTimeRecording(realTime);
    SImported result;
    result.run = import.ImportRun();
    result.error = import.GetErrorText();
    return result;
}

// A null probe gives an empty list, so a missing probe shows up as a failed comparison instead of
// a crash.
std::vector<double> Values(const CProbeResult* probe)
{
    std::vector<double> values;
    for (int i = 0; probe && i < probe->GetSampleCount(); ++i)
        values.push_back(probe->GetValue(static_cast<unsigned>(i)));
    return values;
}

// Separators are given as character codes: 59 is ';' and 46 is '.'. The tests' formatter uses ','
// as its list separator, so the semicolon columns below are split by what this header says.
const char* const kHead = "#interval = 00:00:10\r\n#list separator = 59\r\n#decimal separator = 46\r\n"
                          "#time length format = hh:mm:ss\r\n#temperature unit = C\r\n";

TEST(TextImport, FilesToRunsOrMessages)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    struct Case
    {
        const char* name;
        std::string text;
        unsigned error;   // 0: a run
    };
    const std::string head = kHead;
    // Each failing case spoils one thing, so that its message can be told apart. A zero interval
    // gives the same message as a missing one, and a time that does not advance (00:00:10 twice)
    // the same as a time that cannot be read.
    const Case cases[] = {
        {"plain", head + "1;2\r\n3;4\r\n", 0},
        {"no header", "1;2\r\n", 2548},
        {"no interval", "#temperature unit = C\r\n1;2\r\n", 2550},
        {"zero interval", "#interval = 00:00:00\r\n1;2\r\n", 2550},
        {"bad start time", head + "#vekfile start date = 02/01/24\r\n#vekfile start time = noon\r\n1\r\n", 2551},
        {"bad start date", head + "#vekfile start date = someday\r\n#vekfile start time = 10:00:00\r\n1\r\n", 2553},
        {"bad start offset", head + "#start time = soon\r\n1\r\n", 2557},
        {"no data", head + "\r\n", 2559},
        {"bad time", head + "#time column = 1\r\nlater;1\r\n", 2560},
        {"two values at one time", head + "#time column = 1\r\n00:00:10;1\r\n00:00:10;2\r\n", 2560},
    };
    for (const Case& c : cases) {
        SImported imported = Import(c.text, *formatter);
        if (c.error == 0) {
            EXPECT_NE(imported.run, nullptr) << c.name << ": " << imported.error.str();
        } else {
            EXPECT_EQ(imported.run, nullptr) << c.name;
            EXPECT_EQ(imported.error.str(), LoadStringText(c.error)) << c.name;
        }
    }
}

TEST(TextImport, HeaderKeysAndValues)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    // List separator 9 is the tab, which is why the data lines use tabs. The title key appears
    // twice on purpose, and the third probe has a unit of its own beside the file's Fahrenheit.
    SImported imported = Import(
        "#title = first\r\n#title = Second run\r\n#interval = 00:00:10\r\n#list separator = 9\r\n"
        "#temperature unit = F\r\n#number of enabled probes = 3\r\n#1 = Top\r\n#probe unit #3 = %RH\r\n"
        "#operator = Ann\r\n#note #1 = one \r\n#note #2 = two\r\n"
        "212\t*OC\t104.2\r\n32\t*XY\t-3\r\n",
        *formatter);
    ASSERT_NE(imported.run, nullptr) << imported.error.str();
    CVekfile& run = *imported.run;
    EXPECT_NE(run.GetFilename().str().find("Second run"), std::string::npos) << "the last key wins";
    EXPECT_EQ(run.GetOperatorName(), CString("Ann"));
    // The numbered note parts are joined in order with nothing between them, and the blank after
    // "one" is dropped.
    EXPECT_EQ(run.GetNotes(), CString("onetwo"));
    ASSERT_EQ(run.GetProbeCount(true), 3);
    EXPECT_EQ(run.GetProbeResult(0)->GetLabel(), CString("Top"));
    EXPECT_EQ(Values(run.GetProbeResult(0)), (std::vector<double>{100.0, 0.0})) << "212 °F and 32 °F";
    // The starred texts become two distinct large values and not gaps. They must come through
    // without the Fahrenheit conversion, which would change them; both lie below 2^53, so a double
    // holds them exactly and the comparison can be exact.
    EXPECT_EQ(Values(run.GetProbeResult(1)), (std::vector<double>{8999999999999999.0, 8999999999999994.0}));
    EXPECT_EQ(run.GetProbeResult(2)->GetMeasurementType(), 3);
    // 104.2 is cut to 100 and -3 to 0. The probe's own unit goes before the file's: read as
    // Fahrenheit, 104.2 would give about 40.1.
    EXPECT_EQ(Values(run.GetProbeResult(2)), (std::vector<double>{100.0, 0.0})) << "%RH limited to 0..100";
}

// The run's start: the file's date and time, its date alone at midnight, and
// for a file that gives no date the time it was last written (it was dated
// 1 January 1970 and exported so).
TEST(TextImport, TheRunStartsWhenTheFileSaysElseWhenItWasWritten)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    const COleDateTime written(2026, 3, 12, 14, 25, 30);
    // The date as the user's settings write it (an export of the program).
    const std::string date = "#vekfile start date = " + formatter->FormatDate(COleDateTime(2024, 2, 25, 0, 0, 0)) + "\r\n";
    // The shared header has no date, so the keys of each case alone decide where the start comes
    // from.
    const struct
    {
        const char* name;
        std::string keys;
        COleDateTime start;
    } cases[] = {
        {"date and time", date + "#vekfile start time = 10:20:30\r\n", COleDateTime(2024, 2, 25, 10, 20, 30)},
        {"date alone", date, COleDateTime(2024, 2, 25, 0, 0, 0)},
        {"no date", "", written},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model_a::ScratchDir dir;
        const std::string path = dir.File("retort.txt");
        // The stream must be closed before the file time is set below, since a later write would
        // move the time again.
        std::ofstream(path, std::ios::binary) << kHead << c.keys << "121.5;120.8\r\n121.6;120.9\r\n";
        // The file's modification time, as the local time the run shows.
        std::tm local{};
        // The C library counts years from 1900 and months from 0, so month 2 is March.
        local.tm_year = 2026 - 1900;
        local.tm_mon = 2;
        local.tm_mday = 12;
        local.tm_hour = 14;
        local.tm_min = 25;
        local.tm_sec = 30;
        // With -1, mktime works out by itself whether daylight saving time applies on that date,
        // so the test does not depend on the machine's time zone.
        local.tm_isdst = -1;
        // The first entry is the access time, the second the modification time, both in whole
        // seconds.
        const timeval times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
        ASSERT_EQ(::utimes(path.c_str(), times), 0);
        CCSVImport import(CString(path.c_str()));
        import.SetUnitsFormatter(formatter.get());
        std::unique_ptr<CVekfile> run = import.ImportRun();
        ASSERT_NE(run, nullptr) << import.GetErrorText().str();
        EXPECT_EQ(run->GetStartDateTime(), c.start) << run->GetStartDateTime().Format("%Y-%m-%d %H:%M:%S").str();
    }
}

TEST(TextImport, SegmentsTimesAndTheClosingSeparatorLine)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    // Values every 10 s, then every 5 s from the fifth value on.
    SImported segments = Import(std::string(kHead) +
                                    "#time column = 1\r\n00:00:00;1\r\n00:00:10;2\r\n00:00:20;3\r\n00:00:30;4\r\n"
                                    "00:00:35;5\r\n00:00:40;6\r\n",
                                *formatter);
    ASSERT_NE(segments.run, nullptr) << segments.error.str();
    const CProbeResult* probe = segments.run->GetProbeResult(0);
    ASSERT_EQ(probe->GetSampleIntervalCount(), 2);
    EXPECT_EQ(probe->GetSampleIntervalSegment(0)->GetInterval().GetMilliseconds(), 10000);
    EXPECT_EQ(probe->GetSampleIntervalSegment(1)->GetInterval().GetMilliseconds(), 5000);
    // The second segment starts at the last value of the 10 s steps: index 3 at 30 s is the point
    // from which the first 5 s step is measured, so the value at 35 s already belongs to it.
    EXPECT_EQ(probe->GetSampleIntervalSegment(1)->GetFirstSampleIndex(), 3u);
    EXPECT_EQ(probe->GetSampleIntervalSegment(1)->GetStartTime().GetMilliseconds(), 30000);

    // Minutes and seconds across the hour.
    SImported wrap = Import("#interval = 00:05.00\r\n#list separator = 59\r\n#time length format = mm:ss.ss\r\n"
                            "#time column = 1\r\n59:50.00;1\r\n59:55.00;2\r\n00:00.00;3\r\n00:05.00;4\r\n",
                            *formatter);
    ASSERT_NE(wrap.run, nullptr) << wrap.error.str();
    // The format has no hours, so the step from 59:55 to 00:00 has to count as 5 s forward into
    // the next hour. Read as a jump back, it would break the series or refuse the file.
    ASSERT_EQ(wrap.run->GetProbeResult(0)->GetSampleIntervalCount(), 1) << "one continuous series";
    EXPECT_EQ(wrap.run->GetProbeResult(0)->GetSegmentInterval(0).GetMilliseconds(), 5000);

    // The separator-only line that closes a written header is no time step.
    SImported closed = Import(std::string(kHead) + ";\r\n1\r\n2\r\n", *formatter);
    ASSERT_NE(closed.run, nullptr);
    CMilliseconds offset;
    // Counting the ";" line as a row would shift the values by one 10 s interval, and its two
    // empty fields could pass for two columns.
    EXPECT_EQ(closed.run->GetProbeResult(0)->GetAlignmentOffset().GetMilliseconds(), 0);
    EXPECT_EQ(closed.run->GetProbeCount(true), 1);

    // One column of values with two decimals stays one column.
    SImported oneColumn = Import(std::string(kHead) + "25.34\r\n25.36\r\n", *formatter);
    ASSERT_NE(oneColumn.run, nullptr);
    EXPECT_EQ(oneColumn.run->GetProbeCount(true), 1);
    EXPECT_EQ(Values(oneColumn.run->GetProbeResult(0)), (std::vector<double>{25.34, 25.36}));

    // A text without a number is no reading.
    SImported junk = Import(std::string(kHead) + "1;x\r\n2;3\r\n", *formatter);
    ASSERT_NE(junk.run, nullptr);
    // The "x" leaves no sample at all: neither a zero nor a gap value stands before 3.0.
    EXPECT_EQ(Values(junk.run->GetProbeResult(1)), (std::vector<double>{3.0}));
}

TEST(TextImport, RealTimeSegmentMasks)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    const std::string head = std::string(kHead) + "#number of enabled probes = 3\r\n";
    // Mask 5 is binary 101, so bits 0 and 2 name the probe columns that receive the two values of
    // each line, and column 1 stays empty.
    SImported masked = Import(head +
                                  "#RTSampleInterval#1 = 10000\r\n#RTSampleIntervalStartTime#1 = 0\r\n"
                                  "#RTSampleIntervalDatapointIndex#1 = 0\r\n#RTSampleIntervalProbeMask#1 = 5\r\n"
                                  "1;2\r\n3;4\r\n",
                              *formatter, 1);
    ASSERT_NE(masked.run, nullptr) << masked.error.str();
    EXPECT_EQ(Values(masked.run->GetProbeResult(0)), (std::vector<double>{1.0, 3.0}));
    EXPECT_EQ(Values(masked.run->GetProbeResult(1)), (std::vector<double>{2.0, 4.0}))
        << "the second value column went to probe column 2 (the empty column 1 was removed)";
    // Removing the empty column moves the probe to index 1, but its number, counted from 1, still
    // tells that it was the third.
    EXPECT_EQ(masked.run->GetProbeResult(1)->GetProbeNumber(), 3);

    // Seventy columns are more than a 64-bit mask has bits for. Each cell holds its own column
    // index, so a shifted or lost column shows in the value.
    std::string wide = std::string(kHead) + "#number of enabled probes = 70\r\n";
    std::string row;
    for (int c = 0; c < 70; ++c)
        row += std::to_string(c) + ";";
    const std::string segment = "#RTSampleInterval#1 = 10000\r\n#RTSampleIntervalStartTime#1 = 0\r\n"
                                "#RTSampleIntervalDatapointIndex#1 = 0\r\n";
    SImported unmasked = Import(wide + segment + row + "\r\n", *formatter, 1);
    ASSERT_NE(unmasked.run, nullptr) << unmasked.error.str();
    ASSERT_EQ(unmasked.run->GetProbeCount(true), 70) << "columns from 64 on keep their samples";
    EXPECT_EQ(Values(unmasked.run->GetProbeResult(69)), (std::vector<double>{69.0}));
    // The same file is refused once a mask line is added: no run, and message 2549.
    SImported refused = Import(wide + segment + "#RTSampleIntervalProbeMask#1 = 5\r\n" + row + "\r\n", *formatter, 1);
    EXPECT_EQ(refused.run, nullptr);
    EXPECT_EQ(refused.error.str(), LoadStringText(2549));
}

// The program gives the imported run its set-up (as the document does); the
// run then counts a channel a probe column and its oven starts where the
// file's start time puts it, the recipe starting there by value.
TEST(TextImport, TheOvenStartsAtTheFilesStartTimeAndEveryColumnIsAChannel)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    // The set-up has to stay alive over the imports below, because the recipe checked at the end
    // comes from it.
    SScopedImportSetUp setUp;
    const struct
    {
        const char* name;
        const char* startTime;
        // A start time of 20 s means the first sample came 20 s after the start, so on the run's
        // own time axis the oven starts at -20000 ms.
        long long ovenStart;
    } cases[] = {
        {"no start time", "", 0},
        {"started 20 s in", "#start time = 00:00:20\r\n", -20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SImported imported = Import(std::string(kHead) + c.startTime + "1;2;3\r\n4;5;6\r\n", *formatter);
        ASSERT_NE(imported.run, nullptr) << imported.error.str();
        EXPECT_EQ(imported.run->m_nOrdinaryChannels, 3);
        ASSERT_NE(imported.run->GetRecipe(), nullptr);
        const COvenStart& start = imported.run->GetRecipe()->GetOvenStart();
        EXPECT_EQ(start.GetStartMode(), COvenStart::modeValue);
        EXPECT_EQ(start.GetStartType(), COvenStart::typeTime);
        EXPECT_EQ(start.GetTime().GetMilliseconds(), c.ovenStart);
    }
}

TEST(ToleranceImport, OneThreeAndFiveColumns)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    model_a::ScratchDir dir;
    // Every call writes the same file name again, and opening the stream empties the old content.
    // The layout and the message are handed back through the reference parameters.
    auto importLines = [&](const std::string& text, int& layout, CString& error) {
        const std::string path = dir.File("tolerance.txt");
        std::ofstream(path, std::ios::binary) << text;
        CCSVImport import(CString(path.c_str()));
        import.SetUnitsFormatter(formatter.get());
        int celsius = 0;
        auto run = import.ImportToleranceLines(layout, celsius);
        error = import.GetErrorText();
        return run;
    };
    // Starting at -1, a value no check below expects, shows that the importer really sets the
    // layout.
    int layout = -1;
    CString error;
    auto three = importLines(std::string(kHead) + "250;240;230\r\n251;241;231\r\n", layout, error);
    ASSERT_NE(three, nullptr) << error.str();
    EXPECT_EQ(layout, 1);
    // Three columns still fill five lines: the outer columns go to the first and last line, and
    // the middle one is repeated on the three between them.
    const double expected[] = {250, 240, 240, 240, 230};
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(three->GetProbeResult(p)->GetValue(0), expected[p]) << p;
    auto one = importLines(std::string(kHead) + "200\r\n210\r\n", layout, error);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(layout, 0);
    // With a single column all the way to the fifth line the same values are expected, so checking
    // the last line shows that the column was spread.
    EXPECT_EQ(Values(one->GetProbeResult(4)), (std::vector<double>{200, 210}));
    EXPECT_EQ(importLines(std::string(kHead) + "1;2\r\n", layout, error), nullptr);
    EXPECT_EQ(error.str(), LoadStringText(1370));
    // A run import stores "*OC" as a special value, but a tolerance line needs a real number, so
    // here the whole file is refused.
    EXPECT_EQ(importLines(std::string(kHead) + "1;*OC;3\r\n", layout, error), nullptr);
    EXPECT_EQ(error.str(), LoadStringText(1368));
    auto timed = importLines(std::string(kHead) +
                                 "#time column = 1\r\n00:00:00;1\r\n00:00:10;2\r\n00:00:20;3\r\n00:00:30;4\r\n"
                                 "00:00:25;5\r\n",
                             layout, error);
    ASSERT_NE(timed, nullptr);
    // The line at 25 s follows the one at 30 s. The four values before it are kept and the import
    // still succeeds.
    EXPECT_EQ(timed->GetProbeResult(0)->GetSampleCount(), 4) << "a time that runs backwards ends the lines";
}

// What the header says about reading the lines: the list separator by its
// character code, the temperature unit by "C" alone in either case, the
// user's settings where the header is silent.
TEST(TextImport, HeaderSeparatorsAndTemperatureUnit)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    // The unit flag is 1 just for the single letter; "Celsius" written out gives 0. The last case
    // has no keys, so the separator and the unit come from the formatter, whose unit 0 stands for
    // Celsius.
    const struct
    {
        const char* keys;
        char list;
        int celsius;
    } cases[] = {
        {"#list separator = 9\r\n#temperature unit = c\r\n", '\t', 1},
        {"#list separator = 59\r\n#temperature unit = Celsius\r\n", ';', 0},
        {"#temperature unit = F\r\n", ',', 0},
        {"", ',', formatter->GetTemperatureUnit() == 0 ? 1 : 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        model_a::ScratchDir dir;
        const std::string path = dir.File("head.txt");
        std::ofstream(path, std::ios::binary) << "#interval = 00:00:10\r\n#time length format = hh:mm:ss\r\n"
                                              << c.keys << "#title = Oven;;;;\r\n1\r\n";
        CCSVImport import(CString(path.c_str()));
        import.SetUnitsFormatter(formatter.get());
        // The header has to be read first: evaluating it and looking up a key both work on what
        // the importer has already taken from the file.
        ASSERT_TRUE(import.ReadHeader());
        SCSVHeader header;
        ASSERT_TRUE(import.EvaluateHeader(CCSVImport::kRunHeader, header)) << import.GetErrorText().str();
        EXPECT_EQ(header.listSeparator, c.list);
        EXPECT_EQ(header.celsius, c.celsius);
        EXPECT_EQ(header.interval.GetMilliseconds(), 10000);
        CString title;
        ASSERT_TRUE(import.FindKeyValue(kCsvKeyTitle, title));
        // The four semicolons are dropped from the title only when ';' is the list separator. With
        // a tab or comma they are part of the text.
        EXPECT_EQ(title, CString(c.list == ';' ? "Oven" : "Oven;;;;")) << "only the file's own separator pads";
    }
}

// Time-of-day stamps as the time since the run's start: a stamp without a
// date takes the start's date; a day later counts 24 hours on.
TEST(TextImport, TimeOfDayStampsSinceTheStart)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    // No path is needed, because the stamp is worked out from the run, the pattern and the
    // formatter alone.
    CCSVImport import;
    import.SetUnitsFormatter(formatter.get());
    CVekfile run;
    run.SetStartDateTime(COleDateTime(2024, 2, 25, 10, 20, 30));
    // The pattern and the stamps come from the same formatter, so the test holds for whatever
    // short date format is set.
    const CString datePattern(formatter->GetShortDateFormat().c_str());
    const std::string today = formatter->FormatDate(COleDateTime(2024, 2, 25, 0, 0, 0));
    const std::string tomorrow = formatter->FormatDate(COleDateTime(2024, 2, 26, 0, 0, 0));
    // All differences are taken from 10:20:30. The next day at 10:20:35 gives 86,400,000 + 5,000
    // ms, and 10:20:00 on the start's date stays negative instead of moving on to the next day.
    const struct
    {
        std::string stamp;
        long long since;
    } cases[] = {
        {today + " 10:20:35", 5000},
        {"10:20:45", 15000},
        {tomorrow + " 10:20:35", 86405000},
        {today + " 10:20:00", -30000},
    };
    for (const auto& c : cases) {
        CMilliseconds time;
        ASSERT_TRUE(import.ParseTimeOfDayStamp(run, CString(c.stamp.c_str()), time, datePattern)) << c.stamp;
        EXPECT_EQ(time.GetMilliseconds(), c.since) << c.stamp;
    }
    // The stamp below has a readable date and an unreadable time, so the preset 777 would show a
    // result written after only half of it was parsed.
    CMilliseconds kept(777);
    EXPECT_FALSE(import.ParseTimeOfDayStamp(run, CString((today + " later").c_str()), kept, datePattern));
    EXPECT_EQ(kept.GetMilliseconds(), 777) << "a stamp that does not read leaves the output alone";
}

}  // namespace csv_import_run_test
