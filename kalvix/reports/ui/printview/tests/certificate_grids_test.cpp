// The tables of a calibration certificate page: numbers and serials, the
// two identity layouts, the equipment list and its closing marker entry,
// and the readings per board with their notes.

#include "kalvix/reports/ui/printview/grids/certificate_grids.h"

#include "kalvix/controls/ui/grids/print_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/datetime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace certificate_grids_test {

namespace {

std::string CellText(const CPrintGrid& grid, int row, int column)
{
    const SPrintGridCellInfo* cell = grid.GetCell(row, column);
    return cell ? std::string(cell->text) : std::string("<none>");
}

// Only name and date vary between entries; a date of 0.0 stands for no date.
SCalCertInfoEquipmentDetails Equipment(const char* name, double date)
{
    SCalCertInfoEquipmentDetails e;
    e.name = name;
    e.text2 = "SN-1";
    e.text3 = "C-77";
    e.date = date;
    return e;
}

// The common starting point, which each test changes as it needs. Reference "KC" with number 42 is
// expected to print as "KC0042", and the short serial number 123 as "000123".
CCalCertInfo Certificate()
{
    CCalCertInfo c;
    c.m_strReference = "KC";
    c.m_nReferenceNumber = 42;
    c.m_strCertificate = "REF-9";
    c.m_nShortSerialNumber = 123;
    // The member is a float. A date at midnight is a whole day count, here 45418, which a float
    // holds exactly, so the expected date doesn't shift by rounding.
    c.m_fDate = static_cast<float>(static_cast<double>(COleDateTime(2024, 5, 6, 0, 0, 0)));
    c.m_nLoggerType = 19;
    c.m_fValue = 23.0f;
    // The reference flag is set, which keeps the reference note out of the readings grid until a
    // test clears it.
    c.m_nWord = 1;
    return c;
}

// A board setting of the sensor type and channels, its set points and their
// tolerances.
CCalibrationRunBoardSettings Board(int type, int channels, std::initializer_list<double> points,
                                   std::initializer_list<double> tolerances)
{
    CCalibrationRunBoardSettings board;
    board.m_nProbeType = type;
    board.m_nProbeCount = channels;
    for (const double point : points)
        board.AddSetPoint(point);
    // Tolerances belong to set points by position, so both lists have to be in the same order.
    for (const double tolerance : tolerances)
        board.AddSetPointDifference(tolerance);
    return board;
}

// The texts the expectations below are built from, such as "%d of %d" giving "2 of 3". Each test
// holds the result in a local variable, so the table lives until the test ends.
CScopedStringTable CertificateTexts()
{
    return CScopedStringTable({{1547, ":"}, {1656, "Number"}, {1664, "%d of %d"}, {1658, "%d %B %Y"},
                               {1665, "Equipment"}, {1673, "Readings"}, {1674, "Set point (%s)"},
                               {1675, "Tolerance (%s)"}, {1676, "%s%s"}, {1677, "Readings (%s)"},
                               {1678, "Reading %d (%s)"}, {1679, "Type 17 note"}, {1680, "Reference note"},
                               {2401, "Type K"}, {42513, "+/-"}, {33938, "Run"}, {42522, "%1 pass"},
                               {42523, "%1 fail"}, {42524, "none given"}});
}

CStringTable::Texts EnglishTexts()
{
    // Read as binary so the parser sees the bytes of the file without line-end translation.
    std::ifstream in(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    CStringTable::Texts texts;
    CStringTable::ParseTsv(content.str(), texts);
    return texts;
}

} // namespace

TEST(CertificateGrids, IdentityNumbersSerialsAndLayouts)
{
    // Has to exist before the grids are built, as their captions come from it.
    auto strings = CertificateTexts();
    CUnitsFormatter units;
    CCalCertInfo c = Certificate();
    const SCertificateFonts fonts;
    EXPECT_EQ(BuildCertificateIdentityGrid(nullptr, nullptr, nullptr, units, fonts, 1, 1, false), nullptr);

    // The first layout: three rows, with the page count in the fourth column of the last one.
    auto old = BuildCertificateIdentityGrid(nullptr, &c, nullptr, units, fonts, 2, 3, false);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetRowCount(), 3);
    EXPECT_EQ(CellText(*old, 0, 1), "KC0042");
    EXPECT_EQ(CellText(*old, 2, 1), "000123");
    EXPECT_EQ(CellText(*old, 2, 3), "2 of 3");
    EXPECT_EQ(CellText(*old, 0, 3), units.FormatDate(COleDateTime(2024, 5, 6, 0, 0, 0)));
    // The short number stays at 123, so this shows which of the two is preferred when both are
    // set.
    c.m_nSerialNumber = 654321;
    old = BuildCertificateIdentityGrid(nullptr, &c, nullptr, units, fonts, 1, 1, false);
    EXPECT_EQ(CellText(*old, 2, 1), "654321") << "the later, full serial number wins";

    CVekfile run;
    run.SetFilename("/runs/oven 4.kvk");
    // In the other layout the run takes row 2, by file name without its folder, and the page count
    // moves down to row 3, column 1.
    auto withRun = BuildCertificateIdentityGrid(nullptr, &c, &run, units, fonts, 1, 2, true);
    ASSERT_EQ(withRun->GetRowCount(), 4);
    EXPECT_EQ(CellText(*withRun, 2, 0), "Run:");
    EXPECT_EQ(CellText(*withRun, 2, 1), "oven 4.kvk");
    EXPECT_EQ(CellText(*withRun, 3, 1), "1 of 2");
    // Without a run that row is left out, not printed empty, so three rows remain.
    auto noRun = BuildCertificateIdentityGrid(nullptr, &c, nullptr, units, fonts, 1, 2, true);
    EXPECT_EQ(noRun->GetRowCount(), 3);
}

TEST(CertificateGrids, EquipmentDropsTheMarkerEntryAndSwitchesTheLayout)
{
    auto strings = CertificateTexts();
    CUnitsFormatter units;
    CCalCertInfo c = Certificate();
    c.m_equipment = {Equipment("Calibrator", static_cast<double>(COleDateTime(2025, 1, 15, 0, 0, 0))),
                     Equipment("Meter", 0.0)};
    EXPECT_FALSE(IsNewCertificateLayout(&c));
    // Two entries make four rows, so two rows stand above the entries and the first entry is row
    // 2.
    auto grid = BuildCertificateEquipmentGrid(nullptr, &c, units, {});
    ASSERT_EQ(grid->GetRowCount(), 4);
    // The date follows text 1658, "%d %B %Y", and not the units formatter that the identity grid
    // is compared with.
    EXPECT_EQ(CellText(*grid, 2, 3), "15 January 2025");
    EXPECT_EQ(CellText(*grid, 3, 3), " ") << "no date prints empty";

    // The entry is appended last. It flips the layout answer, yet the row count stays at 4.
    c.m_equipment.push_back(Equipment("*** new layout", 0.0));
    EXPECT_TRUE(IsNewCertificateLayout(&c));
    grid = BuildCertificateEquipmentGrid(nullptr, &c, units, {});
    EXPECT_EQ(grid->GetRowCount(), 4) << "the marker entry is not printed";
    // A single entry is never taken for the marker.
    c.m_equipment = {Equipment("*** only", 0.0)};
    EXPECT_FALSE(IsNewCertificateLayout(&c));
    // Two rows above and one entry: the lone entry is printed like any other, though its name
    // starts with asterisks.
    EXPECT_EQ(BuildCertificateEquipmentGrid(nullptr, &c, units, {})->GetRowCount(), 3);
    EXPECT_FALSE(IsNewCertificateLayout(nullptr));
}

TEST(CertificateGrids, ReadingsPerBoardWithNotes)
{
    auto strings = CertificateTexts();
    CUnitsFormatter units;
    CCalCertInfo c = Certificate();
    // The only one of the three boards that yields a block: set points 100 and 200 with tolerances
    // 1.0 and 1.5.
    const CCalibrationRunBoardSettings k = Board(2, 2, {100.0, 200.0}, {1.0, 1.5});
    CCalibrationRunBoardSettings internal;  // type 17: a note, no block
    internal.m_nProbeType = 17;
    internal.m_nProbeCount = 1;
    internal.AddSetPoint(25.0);
    CCalibrationRunBoardSettings empty;  // no readings: no rows
    empty.m_nProbeType = 3;
    empty.AddSetPoint(50.0);
    c.m_boards = {k, internal, empty};
    // Each result is one reading row, its values in set point order.
    CCalCertRunResults first, second;
    first.AddReading(100.2);
    first.AddReading(199.9);
    second.AddReading(99.8);  // the second value is missing
    c.m_results = {first, second};

    auto grid = BuildCertificateReadingsGrid(nullptr, &c, units, {});
    // Title, 3 headings, 2 readings, separator, the type-17 note.
    ASSERT_EQ(grid->GetRowCount(), 1 + 3 + 2 + 1 + 1);
    EXPECT_EQ(grid->GetColumnCount(), 2 + 2);
    EXPECT_EQ(CellText(*grid, 0, 0), "Readings");
    // Set points start in column 1, so 200 stands in column 2. Row 1 has the set points, row 2
    // their tolerances, and the readings begin at row 4.
    EXPECT_EQ(CellText(*grid, 1, 2), units.FormatTemperature(200.0));
    EXPECT_EQ(CellText(*grid, 2, 2), "+/-" + units.FormatTemperatureDifference(1.5));
    EXPECT_EQ(CellText(*grid, 4, 0), "Reading 1 (Type K)");
    // 199.9 is 0.1 from 200, within 1.5; in the next row 99.8 is 0.2 from 100, within 1.0.
    EXPECT_EQ(CellText(*grid, 4, 2), units.FormatTemperature(199.9) + " pass");
    EXPECT_EQ(CellText(*grid, 5, 0), "Reading 2 (Type K)");
    EXPECT_EQ(CellText(*grid, 5, 1), units.FormatTemperature(99.8) + " pass");
    EXPECT_EQ(CellText(*grid, 5, 2), "") << "a value the reading lacks stays empty";
    EXPECT_EQ(CellText(*grid, 6, 0), " ");
    EXPECT_EQ(CellText(*grid, 7, 0), "Type 17 note");

    // Without the reference flag the second note follows; without notes the
    // last separator goes.
    c.m_nWord = 0;
    grid = BuildCertificateReadingsGrid(nullptr, &c, units, {});
    ASSERT_EQ(grid->GetRowCount(), 9);
    EXPECT_EQ(CellText(*grid, 8, 0), "Reference note");
    c.m_nWord = 1;
    c.m_boards = {k};
    grid = BuildCertificateReadingsGrid(nullptr, &c, units, {});
    // Title, three headings and two readings; a separator left at the end would make it seven.
    EXPECT_EQ(grid->GetRowCount(), 1 + 3 + 2);
}

// Each reading is judged against its set point's tolerance, the bound
// itself within it; a set point whose tolerance the certificate leaves at 0
// says it gives none, and its readings get no verdict.
TEST(CertificateGrids, EachReadingPassesOrFailsAgainstItsSetPointsTolerance)
{
    auto strings = CertificateTexts();
    CUnitsFormatter units;
    CCalCertInfo c = Certificate();
    // The third set point has tolerance 0, the case without a verdict.
    c.m_boards = {Board(2, 1, {100.0, 200.0, 300.0}, {0.5, 0.5, 0.0})};
    const struct
    {
        double reading[3];
        const char* verdict[3];
    } cases[] = {
        {{100.5, 199.4, 312.0}, {" pass", " fail", ""}},
        {{99.4, 200.0, 300.0}, {" fail", " pass", ""}},
    };
    for (const auto& t : cases) {
        CCalCertRunResults reading;
        for (const double value : t.reading)
            reading.AddReading(value);
        // Replaces the previous case's reading, so the values are in row 4 each time.
        c.m_results = {reading};
        auto grid = BuildCertificateReadingsGrid(nullptr, &c, units, {});
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(CellText(*grid, 2, 1), "+/-" + units.FormatTemperatureDifference(0.5));
        EXPECT_EQ(CellText(*grid, 2, 3), "none given");
        // Column 0 holds the row's caption, so value n stands in column n + 1. The expected value
        // is narrowed to float before formatting, and the column is printed on failure to show
        // which value was wrong.
        for (int column = 1; column <= 3; ++column)
            EXPECT_EQ(CellText(*grid, 4, column),
                      units.FormatTemperature(static_cast<float>(t.reading[column - 1])) + t.verdict[column - 1])
                << column;
    }
}

// With the shipped English texts a tolerance reads "±", never the degree
// sign the units share a text with elsewhere.
TEST(CertificateGrids, TolerancesCarryThePlusMinusSignInTheEnglishTexts)
{
    // The real texts are loaded here because the small table of the other tests spells the sign
    // "+/-" and could not show a wrong character.
    CScopedStringTable strings(EnglishTexts());
    CUnitsFormatter units;
    CCalCertInfo c = Certificate();
    auto standards = BuildCertificateStandardsGrid(nullptr, &c, units, {});
    ASSERT_NE(standards, nullptr);
    const std::string unit = units.GetTemperatureUnitText();
    // The sign is expected as the single byte 0xB1. The literal is split after it because a hex
    // escape takes every hex digit that follows, and "\xB12" would swallow the 2. The 23 is the
    // certificate's m_fValue.
    EXPECT_EQ(CellText(*standards, 1, 1), units.FormatTemperature(23.0) + " " + unit + " (\xB1" "2 " + unit + ")");

    CCalibrationRunBoardSettings k;
    k.m_nProbeType = 3;
    k.m_nProbeCount = 1;
    k.AddSetPoint(100.0);
    k.AddSetPointDifference(1.5);
    c.m_boards = {k};
    CCalCertRunResults reading;
    reading.AddReading(100.2);
    c.m_results = {reading};
    auto readings = BuildCertificateReadingsGrid(nullptr, &c, units, {});
    ASSERT_NE(readings, nullptr);
    // Checks the second place where the sign is printed, the tolerance row of the readings.
    EXPECT_EQ(CellText(*readings, 2, 1), "\xB1" + units.FormatTemperatureDifference(1.5));
}

} // namespace certificate_grids_test
