// The reading side of '#'-header text files: header keys, data fields and
// value texts.
#include "kalvix/reports/import/csv_import.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace csv_import_test {

// Writes small texts to a scratch file and checks how the import classes take them apart: header
// lines by key, data rows by field, and single texts as values or times. A CCSVDataLine draws its
// rows from a CCSVTextFile opened before it, and the separators are set ahead of the read they
// apply to. The path is the same data.csv for each call, so a second call on one directory
// replaces the earlier text. Binary mode keeps the line ends as the tests spell them.
std::string WriteCsv(const model_a::ScratchDir& dir, const std::string& text)
{
    const std::string path = dir.File("data.csv");
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(CsvHeader, KeysKindsAndTheLastOccurrence)
{
    struct Case
    {
        const char* line;
        int kind;
        int index;
    };
    // The index is the probe number, or -1 where the line carries none. Numbers count from 1, so
    // "#0" is no key at all, while "#note #7" takes its number from the second '#'. Further words
    // after a known key, as in "#LoggerCorrection anything", do not spoil it.
    const Case cases[] = {
        {"#interval  = 0:00:10", kCsvKeyInterval, -1},
        {"#12 = Probe twelve", kCsvKeyProbeLabel, 12},
        {"#0 = no probe", kCsvKeyUnrecognised, -1},
        {"#note #7 = late", kCsvKeyNote, 7},
        {"#LoggerCorrection anything = 1", kCsvKeyLoggerCorrection, -1},
        {"#Temperature Unit = C", kCsvKeyUnrecognised, -1},   // keys are case-sensitive
        {"#title without equals", kCsvKeyUnrecognised, -1},
        {"plain = 1", kCsvKeyUnrecognised, -1},
    };
    for (const Case& c : cases) {
        CCSVLine line(nullptr);
        line.SetText(c.line);
        EXPECT_EQ(line.GetKeyKind(), c.kind) << c.line;
        EXPECT_EQ(line.GetKeyIndex(), c.index) << c.line;
    }

    model_a::ScratchDir dir;
    // The leading empty line and the indent before the second '#' must not end the header. Both
    // titles are found, and the later one wins with its surrounding spaces removed.
    CCSVImport import(WriteCsv(dir, "\n#title = first;;;;\n  #title =  second  \n#interval = 1\n1;2\n").c_str());
    ASSERT_TRUE(import.ReadHeader());
    CString value;
    ASSERT_TRUE(import.FindKeyValue(kCsvKeyTitle, value));
    EXPECT_EQ(value, CString("second"));
    EXPECT_FALSE(import.FindKeyValue(kCsvKeyOperator, value));
    EXPECT_EQ(value, CString("second")) << "a missing key leaves the output alone";

    CCSVLine padded(nullptr);
    padded.SetText("#title = first;;;;");
    padded.TrimTrailingSeparators(';');
    EXPECT_EQ(padded.GetText(), CString("#title = first"));
    // A text of nothing but separators keeps its first character, so it does not become empty.
    padded.SetText(";;;");
    padded.TrimTrailingSeparators(';');
    EXPECT_EQ(padded.GetText(), CString(";"));
}

TEST(CsvHeader, FilesWithoutAHeaderOrThatCannotBeOpened)
{
    CScopedStringTable texts({{2547, "cannot open"}, {2548, "no header"}});
    model_a::ScratchDir dir;
    CCSVImport missing(dir.File("none.csv").c_str());
    EXPECT_FALSE(missing.ReadHeader());
    EXPECT_EQ(missing.GetErrorText(), CString("cannot open"));
    // Empty lines are passed over, but the first line with content decides. Here that is "1,2", so
    // the title after it is not taken as a header.
    CCSVImport plain(WriteCsv(dir, "\n\n1,2\n#title = late\n").c_str());
    EXPECT_FALSE(plain.ReadHeader());
    EXPECT_EQ(plain.GetErrorText(), CString("no header"));
}

TEST(CsvData, FieldsAndTheSingleSeparatorMode)
{
    model_a::ScratchDir dir;
    CCSVTextFile file;
    // "1;;3" gives three fields with an empty one in the middle, while " 4 ; 5 ;" gives two, as a
    // separator at the end of the row opens no further field.
    ASSERT_TRUE(file.Open(WriteCsv(dir, "1;;3\r\n 4 ; 5 ;\r\n\r\n0:00:10,25,3,26,1\n12,25\n").c_str()));
    CCSVDataLine line(&file);
    line.SetListSeparator(';');
    ASSERT_TRUE(line.Read());
    EXPECT_EQ(line.GetFieldCount(), 3);
    EXPECT_EQ(line.GetField(1), CString(""));
    ASSERT_TRUE(line.Read());
    ASSERT_EQ(line.GetFieldCount(), 2);
    EXPECT_EQ(line.GetField(1), CString("5"));
    // An index past the last field gives an empty text.
    EXPECT_EQ(line.GetField(7), CString(""));

    // The same character separates fields and decimals: one decimal digit.
    line.SetListSeparator(',');
    line.SetDecimalSeparator(',');
    // The position lies before the empty line, which Read skips. Seeking back to it lets the same
    // row be read under different settings.
    const std::size_t start = file.GetPosition();
    ASSERT_TRUE(line.Read());
    EXPECT_FALSE(line.DetectMissingListSeparator());
    // This reader expects ';', which the row does not contain, and so the detection succeeds where
    // it failed for the reader set to ','.
    CCSVDataLine single(&file);
    single.SetListSeparator(';');
    single.SetDecimalSeparator(',');
    file.Seek(start);
    ASSERT_TRUE(single.Read());
    ASSERT_TRUE(single.DetectMissingListSeparator());
    // The row is read again, so that the fields checked below are those split in the detected
    // mode.
    file.Seek(start);
    ASSERT_TRUE(single.Read());
    // In "0:00:10,25,3,26,1" the single digits 3 and 1 join the numbers before them, which leaves
    // three fields out of five pieces.
    ASSERT_EQ(single.GetFieldCount(), 3);
    EXPECT_EQ(single.GetField(0), CString("0:00:10"));
    EXPECT_EQ(single.GetField(1), CString("25,3"));
    EXPECT_EQ(single.GetField(2), CString("26,1"));
    ASSERT_TRUE(single.Read());
    // The 25 has two digits and so is not taken as the decimals of 12: the comma separates two
    // fields here.
    ASSERT_EQ(single.GetFieldCount(), 2);
    EXPECT_EQ(single.GetField(0), CString("12"));
    EXPECT_EQ(single.GetField(1), CString("25"));
    EXPECT_FALSE(single.Read());
}

// A line of many fields (an export's row of 40 readings) splits as the
// fields stand, wherever in the line a separator falls, each field trimmed,
// an empty one kept.
TEST(CsvData, LongLinesSplitAtEverySeparator)
{
    std::vector<std::string> fields;
    std::string text;
    for (int k = 0; k < 40; ++k) {
        // The digits after the point run from none to 16, which moves the separators to ever
        // different places in the line. Every seventh field is empty.
        std::string field = k % 7 == 3 ? std::string() : std::to_string(k * 37 % 1000) + "." + std::string(k % 17, '5');
        // The padding goes into the line but not into the expected field. Fields 31 and 38 consist
        // of a lone space and a lone tab, and must come out empty.
        text += (k % 5 == 1 ? " " : "") + field + (k % 9 == 2 ? "\t" : "") + (k < 39 ? "," : "");
        fields.push_back(field);
    }
    model_a::ScratchDir dir;
    CCSVTextFile file;
    ASSERT_TRUE(file.Open(WriteCsv(dir, text + "\r\n" + text.substr(0, 21) + "\r\n").c_str()));
    CCSVDataLine line(&file);
    ASSERT_TRUE(line.Read());
    ASSERT_EQ(line.GetFieldCount(), 40);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(std::string(line.GetFieldView(k)), fields[static_cast<std::size_t>(k)]) << k;
    // A line cut in the middle of its 16 bytes: the last field is what is
    // left of it.
    ASSERT_TRUE(line.Read());
    // The cut holds the fields "0.", "37.5", "74.55", an empty one and "148.", so four commas make
    // five fields and the last ends at its point.
    const std::string cut = text.substr(0, 21);
    const std::size_t lastComma = cut.rfind(',');
    EXPECT_EQ(line.GetFieldCount(), static_cast<int>(std::count(cut.begin(), cut.end(), ',')) + 1);
    EXPECT_EQ(std::string(line.GetFieldView(line.GetFieldCount() - 1)), cut.substr(lastComma + 1));
    EXPECT_FALSE(line.Read());
}

TEST(CsvValues, MarkersNumbersAndTimes)
{
    CScopedStringTable texts({{33101, "Open circuit"}, {33136, "-"}, {33128, "mm:ss.ss"}});
    CCSVImport import;
    // Marker texts come back as very large numbers in place of a reading, and IsPlainValue tells
    // them from real values.
    EXPECT_EQ(import.ParseValue("*OC", '.', 1), 8999999999999999.0);
    EXPECT_EQ(import.ParseValue("Open circuit", '.', 1), kUnsetNoReading) << "a marker text must start with '*'";
    EXPECT_EQ(import.ParseValue("*whatever", '.', 1), 8999999999999994.0);
    EXPECT_FALSE(CCSVImport::IsPlainValue(import.ParseValue("*HI", '.', 1)));
    EXPECT_EQ(import.ParseValue("abc", '.', 1), kUnsetNoReading) << "a text without a number is no reading";
    EXPECT_DOUBLE_EQ(import.ParseValue(" +12.5abc", '.', 1), 12.5);
    EXPECT_DOUBLE_EQ(import.ParseValue("12,5", ',', 1), 12.5);
    // With 0 as the last argument the text is read as Fahrenheit: (212 - 32) * 5 / 9 = 100. With 1
    // the number stays as it is.
    EXPECT_DOUBLE_EQ(import.ParseValue("212", '.', 0), 100.0);
    // Plain decimals read to the same double as the C library's reading,
    // those with more digits, exponents or trailing text included.
    for (const char* text : {"0.1", "2.675", "-0.0", "5.", ".5", "-.5", "007.10", "999999999999999",
                             "0.000000000000001", "123456789012345.6", "1.0000000000000002", "1e3", "1.2.3",
                             "12.5abc", "-", "1234567890123456", "1234567890123.45", " +1234567890123.45",
                             "-1234567890.12345", "123456789012.3456", "123.45678901234567", "-0.30000000000000004",
                             "22.000000000000004"}) {
        const double expected = std::strtod(text, nullptr);
        const double read = import.ParseValue(text, '.', 1);
        // strtod gives 0 for a lone "-", so this text needs its own expectation. The others are
        // compared byte by byte, because == would accept 0.0 for -0.0.
        if (std::string_view(text) == "-")
            EXPECT_EQ(read, kUnsetNoReading);
        else
            EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text << " read as " << read;
    }

    CMilliseconds time;
    EXPECT_FALSE(import.ParseTime("1:30", time, "mm:ss.ss", 2)) << "no formatter, no time";
    CUnitsFormatter formatter;
    import.SetUnitsFormatter(&formatter);
    ASSERT_TRUE(import.ParseTime("1:30", time, "mm:ss.ss", 2));
    EXPECT_EQ(time.GetMilliseconds(), 90000);
    // The sign holds for the whole time, minutes and seconds together: -(60 + 30) s, not -60 + 30.
    ASSERT_TRUE(import.ParseTime("-1:30", time, "mm:ss.ss", 2));
    EXPECT_EQ(time.GetMilliseconds(), -90000);
    EXPECT_FALSE(import.ParseTime("soon", time, "mm:ss.ss", 2));
}

}  // namespace csv_import_test
