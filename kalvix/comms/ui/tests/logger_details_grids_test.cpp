// The set-up dialog's view of a connected logger: how the live readings grid
// is laid out for its channel count, where each reading lands, the battery
// and temperature rows, and the per-run results table read from the bytes
// the logger keeps.
#include "grid/grid.h"
#include "grid/marker_cell.h"
#include "kalvix/comms/ui/logger_details_grids.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/color_picker_combo.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <set>

namespace logger_details_grids_test {
namespace {

class DetailsGridFixture : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }

    // The grid and battery code finds its words by these numbers; %1 marks where a unit or a
    // battery type goes in, so Reading (%1) becomes the heading with the temperature unit.
    CScopedStringTable texts{{{433, "P"},
                              {1065, "Internal"},
                              {399, "Channel"},
                              {38600, "Reading (%1)"},
                              {693, "%"},
                              {697, "Low"},
                              {699, "Flat"},
                              {718, "Not fitted"},
                              {1991, "Charge it"},
                              {2454, "Charging"},
                              {38602, "type %1"}}};
    kalvix::testing::ScopedStringLoader loader;
};

// Up to 6 channels take one label and value pair of columns, more take two pairs, and one row for
// the internal temperature follows. Seven channels split 4 and 3, which gives 4 rows plus 1; 25
// channels get the same grid as 20, with 10 rows plus 1.
TEST_F(DetailsGridFixture, ChannelCountDecidesColumnsRowsAndTheShadedSpareCells)
{
    const struct {
        int channels;
        int columns;
        int dataRows;
        bool spareShaded;  // the odd channel count leaves a spare cell in the second pair
    } cases[] = {
        {1, 2, 2, false}, {6, 2, 7, false}, {7, 4, 5, true}, {8, 4, 5, false}, {20, 4, 11, false}, {25, 4, 11, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        CGXGrid grid;
        grid.Initialize();
        BuildReadingsGrid(&grid, c.channels, false, nullptr, nullptr);
        // The column count leaves out column 0, which holds the first pair's labels, so one is
        // added to compare with the real number of columns. The row count leaves out heading row 0
        // in the same way, so it is also the index of the last row.
        EXPECT_EQ(static_cast<int>(grid.GetColCount()) + 1, c.columns);
        EXPECT_EQ(static_cast<int>(grid.GetRowCount()), c.dataRows);
        const ROWCOL last = grid.GetRowCount();
        EXPECT_EQ(grid.GetValueRowCol(last, 0), CString("Internal"));
        // With two pairs, the internal row has no use for the second one: its columns 2 and 3 are
        // joined into one shaded cell.
        if (c.columns == 4) {
            CGXRange covered;
            ASSERT_TRUE(grid.GetCoveredCellsRowCol(last, 3, covered));
            EXPECT_EQ(covered.left, 2u);
            EXPECT_EQ(grid.LookupStyleRowCol(last, 2).GetInterior().GetColor(), kReadingsSpareCellColour);
            // The row above the internal one is where an odd count runs out. For 7 channels that
            // is row 4, where P4 has no partner and columns 2 and 3 are joined; for 8 channels P8
            // stands there.
            const ROWCOL spareRow = last - 1;
            CGXRange spare;
            EXPECT_EQ(grid.GetCoveredCellsRowCol(spareRow, 3, spare) != FALSE, c.spareShaded);
        }
    }
}

TEST_F(DetailsGridFixture, ReadingsFillTheirChannelsCellsAndTheLastValueTheInternalRow)
{
    CGXGrid grid;
    grid.Initialize();
    BuildReadingsGrid(&grid, 7, false, nullptr, nullptr);
    EXPECT_EQ(grid.GetValueRowCol(1, 0), CString("P1"));
    EXPECT_EQ(grid.GetValueRowCol(4, 0), CString("P4"));
    EXPECT_EQ(grid.GetValueRowCol(1, 2), CString("P5"));
    // The literal is split after the degree sign because a hex escape takes in every hex digit
    // that follows, and C is one.
    EXPECT_EQ(grid.GetValueRowCol(0, 1), CString("Reading (\xB0""C)"));
    CPacketData record;
    // Eight values for seven channels: 100 to 106 belong to the channels and 107, the extra one at
    // the end, to the internal row.
    for (int i = 0; i < 8; ++i)
        record.AddReading(100.0 + i);
    ShowReadings(&grid, 7, record, false, nullptr, nullptr);
    EXPECT_EQ(grid.GetValueRowCol(4, 1), CString("103.0 \xB0""C")) << "channel 4 ends the first pair";
    EXPECT_EQ(grid.GetValueRowCol(1, 3), CString("104.0 \xB0""C")) << "channel 5 starts the second";
    EXPECT_EQ(grid.GetValueRowCol(3, 3), CString("106.0 \xB0""C"));
    EXPECT_EQ(grid.GetValueRowCol(5, 1), CString("107.0 \xB0""C")) << "the last value is the internal temperature";

    // More values than the grid has channels: 20 cells at most, and the
    // last value still goes to the internal row.
    CGXGrid wide;
    wide.Initialize();
    BuildReadingsGrid(&wide, 20, false, nullptr, nullptr);
    CPacketData many;
    for (int i = 0; i < 25; ++i)
        many.AddReading(i);
    ShowReadings(&wide, 20, many, false, nullptr, nullptr);
    // Twenty channels make two pairs of ten rows, so the twentieth value, 19, ends the second pair
    // at row 10, and value 24, the last of the record, lands in row 11 below them.
    EXPECT_EQ(wide.GetValueRowCol(10, 3), CString("19.0 \xB0""C"));
    EXPECT_EQ(wide.GetValueRowCol(11, 1), CString("24.0 \xB0""C"));
}

TEST_F(DetailsGridFixture, A21SeriesChannelNamesItsQuantityAndTraceColourAndAHumidityPairOnlyItsUnits)
{
    // This table adds the formats and colour names that the longer labels are put together from,
    // so a label can be checked down to its last word.
    CScopedStringTable labels{{{433, "P"}, {309, "(%1)"}, {301, "Internal (%1)"}, {299, "Value"}, {33201, "Black"},
                               {33202, "Dark Red"}, {33203, "Green"}, {33204, "Olive"}, {33205, "Navy"},
                               {33206, "Purple"}, {33207, "Teal"}, {33208, "Grey"}, {33209, "Silver"},
                               {33210, "Red"}, {33211, "Lime"}, {33212, "Yellow"}, {33213, "Blue"},
                               {33214, "Magenta"}, {33215, "Cyan"}, {33216, "White"}, {33217, "Pale Grey"},
                               {33219, "Light Grey"}}};
    CProbeProfile profile;
    // Two channels of type 0 are followed by two of type 3. The type 3 channels form a pair whose
    // first member is shown in the temperature unit and whose second is shown in the humidity
    // unit.
    for (const int type : {0, 0, 3, 3}) {
        CProbe probe;
        probe.SetMeasurementType(type);
        profile.AddProbe(probe);
    }
    CProbeColors colours;
    CUnitsFormatter units;
    CGXGrid grid;
    grid.Initialize();
    BuildReadingsGrid(&grid, 4, true, &profile, &units, &colours);
    const std::string temperature = "(" + units.GetTemperatureUnitText() + ")";
    for (const int channel : {0, 1}) {
        SCOPED_TRACE(channel);
        const ROWCOL row = static_cast<ROWCOL>(channel + 1);
        const char* const names[] = {"Red", "Green"};
        // A full label is the channel name, the unit in brackets, two spaces and the colour name;
        // the first channel ends in Red and the second in Green.
        EXPECT_EQ(std::string(grid.GetValueRowCol(row, 0).GetString()),
                  "P" + std::to_string(channel + 1) + " " + temperature + "  " + names[channel]);
        EXPECT_EQ(grid.LookupStyleRowCol(row, 0).GetControl(), GX_IDS_CTRL_MARKER) << "a marker beside the text";
        // The marker has the colour the graph draws the probe's trace in.
        EXPECT_EQ(grid.GetMarkerColor(row, 0), colours.GetProbeColour(channel, -1));
    }
    EXPECT_EQ(std::string(grid.GetValueRowCol(3, 0).GetString()), "P3 " + temperature);
    EXPECT_EQ(std::string(grid.GetValueRowCol(4, 0).GetString()), "P4 (" + units.GetHumidityUnitText() + ")");
    EXPECT_NE(grid.LookupStyleRowCol(3, 0).GetControl(), GX_IDS_CTRL_MARKER);

    // Eight temperature channels name eight trace colours, none twice
    // (the fifth and the seventh are magenta and purple).
    CProbeProfile eight;
    for (int p = 0; p < 8; ++p)
        eight.AddProbe(CProbe());
    CGXGrid named;
    named.Initialize();
    BuildReadingsGrid(&named, 8, true, &eight, &units, &colours);
    std::set<std::string> colourNames;
    for (int channel = 0; channel < 8; ++channel) {
        int row = 0, column = 0;
        // GetReadingCell gives the cell of the value, and the label stands one column to its left.
        GetReadingCell(8, channel, &row, &column);
        const std::string label =
            named.GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column - 1)).GetString();
        // The colour name is what follows the last double space. Collecting the names in a set
        // makes a repeated name show up as a size below 8.
        colourNames.insert(label.substr(label.rfind("  ") + 2));
    }
    EXPECT_EQ(colourNames.size(), 8U);
    EXPECT_EQ(colourNames.count("Magenta"), 1U);
    EXPECT_EQ(colourNames.count("Purple"), 1U);

    // The names of the trace colours: the nearest named colour.
    EXPECT_EQ(CColorPickerCB::GetNearestColourName(0x0000F0), CString("Red"));
    // A COLORREF keeps red in its lowest byte and blue in its third, so 0xF00000 is a blue and
    // 0x0000F0 above is a red.
    EXPECT_EQ(CColorPickerCB::GetNearestColourName(0xF00000), CString("Blue"));
    EXPECT_EQ(CColorPickerCB::GetNearestColourName(0x7F807F), CString("Grey"));
    // The palette's pale cyan is a cyan, not the light grey that lies
    // nearer by distance alone; a light grey stays one.
    EXPECT_EQ(CColorPickerCB::GetNearestColourName(colours.GetPaletteColour(13)), CString("Cyan"));
    EXPECT_EQ(CColorPickerCB::GetNearestColourName(0xD2D2D2), CString("Light Grey"));
}

// The limit depends on logger type and battery type together: battery 9 gives 55 in type 23 but
// not in type 25. A pair without a limit of its own gets the third argument back, here 85.
TEST_F(DetailsGridFixture, TheBatteryFittedDecidesTheMaximumInternalTemperature)
{
    const struct {
        int loggerType, batteryType;
        double expected;
    } cases[] = {
        {24, 12, 70}, {23, 9, 55}, {26, 15, 110}, {24, 11, 85}, {16, 12, 85}, {25, 9, 85},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetMaximumInternalTemperature(c.loggerType, c.batteryType, 85.0), c.expected)
            << c.loggerType << "/" << c.batteryType;
}

TEST_F(DetailsGridFixture, BatteryTextShowsStatesLevelsAndCharging)
{
    // Levels of -3 and -2 are states rather than amounts, and 0 asks for a charge. Above 0 the
    // wording varies by logger: type 24 shows a percent sign, type 23 the bare number, and type 16
    // nothing at all. Charging is added after whatever text there is.
    const struct {
        bool vek21;
        int loggerType, batteryType, level;
        bool charging;
        const char* expected;
    } cases[] = {
        {false, 5, 3, -3, false, "Not fitted"},
        {false, 5, 3, -2, false, "Low"},
        {true, 16, 0, 0, false, "Charge it"},
        {true, 16, 0, 55, false, ""},
        {true, 24, 12, 80, false, "80% (type 12)"},
        {true, 23, 15, 60, false, "60 (type 15)"},
        {true, 25, 10, 40, true, "40% (type 10) Charging"},
        {true, 25, 0, 0, true, "Charge it Charging"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetBatteryText(c.vek21, c.loggerType, c.batteryType, c.level, c.charging), CString(c.expected))
            << c.expected;
}

// Writes the value lowest byte first, the order the parsers read. The cast to unsigned comes
// before the shift so that a negative value gives its two's complement bytes: -1 becomes four
// bytes of 255. The caller must leave room for four bytes at the offset, since nothing checks it.
void PutInt32(std::vector<std::uint8_t>& bytes, size_t at, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

TEST_F(DetailsGridFixture, StoredResultsStopAtTheEndOfTheRunRecordAndAtANegativeValue)
{
    std::vector<std::uint8_t> header(512, 0);
    // The channel count is a single byte, so 255 is the largest a header can claim.
    header[176] = 255;
    // Thresholds are stored in sixteenths of a degree, 12 bytes apart. Here 150 * 16 + 7 is 2407,
    // and the 7 left over is dropped to give 150.
    PutInt32(header, 68, 150 * 16 + 7);
    // This is -323, or -20.1875 degrees. Division gives -20, where rounding down, as an arithmetic
    // shift does, would give -21.
    PutInt32(header, 80, -(20 * 16 + 3));
    PutInt32(header, 92, 217 * 16);
    SStoredResultsHeader parsed;
    ASSERT_TRUE(ParseStoredResultsHeader(header, &parsed));
    EXPECT_EQ(parsed.channels, 255);
    EXPECT_EQ(parsed.thresholds[0], 150);
    EXPECT_EQ(parsed.thresholds[1], -20) << "truncated toward zero";
    EXPECT_EQ(parsed.thresholds[2], 217);
    // A header of 100 bytes ends before the channel count at byte 176, so parsing must report
    // failure rather than read past the end.
    EXPECT_FALSE(ParseStoredResultsHeader(std::vector<std::uint8_t>(100), &parsed));

    // 255 channels promise far more than a 2048-byte record holds.
    std::vector<std::uint8_t> record(2048, 0);
    // A run record starts with 16 bytes of its own, whose first value holds the alarm bits, and
    // then has 28 bytes for each channel. 255 channels would need 16 + 255 * 28 = 7156 bytes; 2048
    // bytes hold 72 whole entries.
    PutInt32(record, 0, 0x5);
    PutInt32(record, 16, 42);
    // The maximum keeps its fraction, unlike the thresholds: 3201 sixteenths are 200.0625 degrees.
    PutInt32(record, 20, 200 * 16 + 1);
    // The time above a threshold is counted in steps of 50 ms, so 1200 steps are 60000 ms.
    PutInt32(record, 24, 1200);
    std::vector<SStoredResultEntry> entries;
    EXPECT_TRUE(ParseStoredResultsRun(record, 2, parsed.channels, &entries));
    ASSERT_EQ(entries.size(), (2048u - 16u) / 28u);
    EXPECT_EQ(entries[0].run, 2);
    EXPECT_EQ(entries[0].channel, 1);
    EXPECT_EQ(entries[0].value, 42);
    EXPECT_DOUBLE_EQ(entries[0].maximumTemperature, 200.0625);
    EXPECT_EQ(entries[0].timeAboveMs[0], 60000);
    EXPECT_EQ(entries[0].alarms, 5u);

    // This is the value field of the fourth entry, at byte 100. The three entries before it are
    // kept even though the parser returns false.
    PutInt32(record, 16 + 3 * 28, -1);
    // The list still holds the 72 entries of the first parse; it is emptied so that the count
    // below comes from the second parse alone.
    entries.clear();
    EXPECT_FALSE(ParseStoredResultsRun(record, 1, parsed.channels, &entries)) << "a negative value ends the table";
    EXPECT_EQ(entries.size(), 3u);
}

} // namespace
} // namespace logger_details_grids_test
