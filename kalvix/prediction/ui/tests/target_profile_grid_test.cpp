// The target-profile parameter grid: its blocks and where the reflow block
// stands, the codes of edits reported to the owner and the colours of
// slopes against their limits.
#include "kalvix/prediction/ui/profile_edit_parameters_grid.h"

#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/tests/scoped_regional_settings.h"
#include "kalvix/model/curves/target_profile_construction.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/foundation/string_table.h"
#include "platform/gridkit/gx_style.h"
#include "platform/ui/message_box.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace target_profile_grid_test {

namespace {

// Turns short lists of temperature ramps into a profile, lays the grid out over it and checks what
// the grid shows or sends back. Grid and tests share one profile object, so a test can alter a
// region directly and see the grid follow on its next fill. Edits travel the other way, out
// through the change callback with a region, a row code and a value.
struct SGridRegion
{
    double from;
    double to;
    long long time;
    // Degrees C per millisecond; 0 asks Build for the straight-line slope between the two
    // temperatures.
    double slope;
};

// The application exists before the grid does (the base makes it).
class TargetProfileGridTest : public kalvix::wizard::test::CWizardFixture
{
protected:

    // The reflow region (liquidus 217) and the slope regions given.
    void Build(const std::vector<SGridRegion>& regions)
    {
        // The pointer is used unchecked, so a test that empties the profile has to add a reflow
        // region before it calls Build.
        profile.GetReflowRegion()->m_liquidus = CDegreesC(217.0, kUnitCelsius);
        // Slope regions go in behind the reflow region and get the indexes from 1. A ramp from 25
        // to 150 over 60000 ms with slope 0 becomes 125 / 60000, about 0.00208; a time of 0 is
        // divided as 1.
        for (const SGridRegion& r : regions)
            profile.AddRegion(CTargetProfileConstruction::CreateSlopeRegion(
                "r", CMilliseconds(r.time), CDegreesC(r.from, kUnitCelsius), CDegreesC(r.to, kUnitCelsius),
                r.slope != 0.0 ? r.slope : (r.to - r.from) / static_cast<double>(r.time ? r.time : 1)));
        grid.Initialize();
        grid.SetUnitsFormatter(&formatter);
        grid.SetProfile(&profile);
        grid.BuildLayout();
    }
    bool Hidden(int first, int last) const
    {
        for (int column = first; column <= last; ++column)
            if (!grid.IsColHidden(static_cast<ROWCOL>(column)))
                return false;
        return true;
    }
    COLORREF Colour(int row, int column) const
    {
        return grid.LookupStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)).GetInterior().GetColor();
    }

    // The grid is given the addresses of the two members before it; declared last, it is destroyed
    // first.
    CTargetProfileEditParameters profile;
    CUnitsFormatter formatter;
    CProfileEditParametersGrid grid;
};

} // namespace

TEST_F(TargetProfileGridTest, WithoutRegionsTheGridHasOneColumn)
{
    profile.RemoveAllRegions();
    grid.SetUnitsFormatter(&formatter);
    grid.SetProfile(&profile);
    grid.BuildLayout();
    EXPECT_EQ(grid.GetColCount(), 1u);
    EXPECT_EQ(grid.GetRowCount(), 7u);
}

TEST_F(TargetProfileGridTest, ReflowBlockStandsAfterTheRegionRisingThroughTheLiquidus)
{
    Build({{25, 150, 60000, 0}, {150, 240, 90000, 0}, {240, 60, 60000, 0}});
    // One leading column and four blocks of four: 1 + 4 * 4 = 17. The reflow block stands third,
    // at 10, because 217 lies between the 150 and 240 of region 2.
    EXPECT_EQ(grid.GetColCount(), 17u);
    EXPECT_EQ(grid.GetLiquidusRegion(), 2);
    EXPECT_EQ(grid.GetBlockColumn(1), 2);
    EXPECT_EQ(grid.GetBlockColumn(2), 6);
    EXPECT_EQ(grid.GetBlockColumn(0), 10);
    EXPECT_EQ(grid.GetBlockColumn(3), 14);
    int region = -1;
    bool reflow = false, value = false;
    // Column 12 is the third of the block that starts at 10 and holds a value; 15 is the second of
    // region 3's block, and 18 lies past the last column, so nothing is found there.
    ASSERT_TRUE(grid.FindRegionAtColumn(12, region, reflow, value));
    EXPECT_EQ(region, 0);
    EXPECT_TRUE(reflow);
    EXPECT_TRUE(value);
    ASSERT_TRUE(grid.FindRegionAtColumn(15, region, reflow, value));
    EXPECT_EQ(region, 3);
    EXPECT_FALSE(reflow);
    EXPECT_FALSE(value);
    EXPECT_FALSE(grid.FindRegionAtColumn(18, region, reflow, value));
    EXPECT_FALSE(Hidden(10, 13));
    EXPECT_TRUE(Hidden(17, 17));

    // The rise moves into the first region: the layout follows on the next fill.
    static_cast<CSlopeRegion*>(profile.GetRegion(1))->m_endTemperature = CDegreesC(230.0, kUnitCelsius);
    // Each region keeps its own start and end, so both sides of the joint move to 230. The first
    // ramp now runs from 25 to 230 and takes in 217.
    static_cast<CSlopeRegion*>(profile.GetRegion(2))->m_startTemperature = CDegreesC(230.0, kUnitCelsius);
    grid.FillValues();
    EXPECT_EQ(grid.GetLiquidusRegion(), 1);
    EXPECT_EQ(grid.GetBlockColumn(0), 6);
}

TEST_F(TargetProfileGridTest, ReflowBlockIsHiddenWithoutALiquidusWindow)
{
    struct SWindowCase
    {
        const char* name;
        std::vector<SGridRegion> regions;
    };
    // The first case does rise through 217 but has too few regions. In the second the ramp from
    // 100 to 300 crosses it in 0 ms; its slope is given outright, as the derived one would be 200
    // / 1.
    const SWindowCase cases[] = {
        {"fewer than three regions", {{25, 240, 90000, 0}}},
        {"a window of no length", {{25, 100, 60000, 0}, {100, 300, 0, 0.001}, {300, 50, 0, -0.001}}},
    };
    for (const SWindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The reflow region goes with the rest and must be put back, or Build would have none to
        // set the liquidus on.
        profile.RemoveAllRegions();
        profile.AddRegion(new CReflowRegion);
        Build(c.regions);
        const int columns = static_cast<int>(grid.GetColCount());
        EXPECT_EQ(grid.GetLiquidusRegion(), -1);
        // Five columns, one more than a block, so the last column of the block before is taken in
        // as well. Column 2 must still show, or a wholly hidden grid would pass.
        EXPECT_TRUE(Hidden(columns - 4, columns));
        EXPECT_FALSE(grid.IsColHidden(2));
    }
}

TEST_F(TargetProfileGridTest, EditsAreReportedWithTheirRowCodes)
{
    Build({{25, 150, 60000, 0}, {150, 240, 90000, 0}, {240, 60, 60000, 0}});
    struct SReport
    {
        int region;
        unsigned row;
        double value;
    };
    std::vector<SReport> reports;
    // Set after Build, so that filling the grid cannot add to the reports counted below.
    grid.SetChangeCallback([&reports](CProfileEditParametersGrid*, int region, unsigned row, double value,
                                      const CString&) { reports.push_back({region, row, value}); });
    grid.EnableNotification(GXNB_STYLECHANGED, TRUE);
    // Row 2 holds two temperatures of region 1: the end, in column 4, is reported with the top bit
    // of the row code set, the start, in column 2, with the plain row number.
    grid.SetValueRange(CGXRange(2, 4), "200");
    grid.SetValueRange(CGXRange(2, 2), "30");
    grid.SetValueRange(CGXRange(5, 4), "75");
    grid.SetValueRange(CGXRange(6, 12), "40");
    // Outside its range or past the blocks: not reported.
    grid.SetValueRange(CGXRange(2, 2), "900");
    grid.SetValueRange(CGXRange(2, 17), "30");
    grid.SetValueRange(CGXRange(3, 2), "30");
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].region, 1);
    EXPECT_EQ(reports[0].row, 0x80000002u);
    EXPECT_DOUBLE_EQ(reports[0].value, 200.0);
    EXPECT_EQ(reports[1].row, 2u);
    EXPECT_DOUBLE_EQ(reports[1].value, 30.0);
    EXPECT_EQ(reports[2].row, 5u);
    EXPECT_DOUBLE_EQ(reports[2].value, 75000.0);
    EXPECT_EQ(reports[3].region, 0);
    EXPECT_EQ(reports[3].row, 6u);
    EXPECT_DOUBLE_EQ(reports[3].value, 40000.0);
}

TEST_F(TargetProfileGridTest, SlopesAgainstOrBeyondTheirLimitAreRed)
{
    // On a straight line the first ramp would need 125 / 60000, about 0.00208, and its slope of
    // 0.002 stays below that. The second needs 90 / 18000 = 0.005, just what it is given. The
    // third falls by 180 in 60000 ms, which is -0.003.
    Build({{25, 150, 60000, 0.002}, {150, 240, 18000, 0.005}, {240, 60, 60000, 0}});
    // A slope typed against the rise keeps a limit of the other sign.
    static_cast<CSlopeRegion*>(profile.GetRegion(3))->m_slope.m_dSlope = 0.003;
    grid.FillValues();
    struct SColourCase
    {
        int column;
        COLORREF colour;
    };
    const SColourCase cases[] = {{4, CProfileEditParametersGrid::kNormalColour},
                                 {8, CProfileEditParametersGrid::kErrorColour},
                                 {16, CProfileEditParametersGrid::kErrorColour}};
    for (const SColourCase& c : cases) {
        EXPECT_EQ(Colour(3, c.column), c.colour) << c.column;
        EXPECT_EQ(Colour(4, c.column), c.colour) << c.column;
    }
}

// Values typed into the cells: each cell refuses what lies outside its
// range (in the display unit) with a message, and only what it takes
// reaches the owner.
TEST_F(TargetProfileGridTest, CellsTakeOnlyNumbersInTheirRanges)
{
    CScopedStringTable texts({{50302, "Enter a value from %1 to %2."}, {50305, "Not a number."}});
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler handler([&boxes](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    kalvix::ui::CScopedBeepHandler quiet([](UINT) {});
    struct STyped
    {
        const char* name;
        int unit;   // 0 Celsius, 1 Fahrenheit
        int row;
        int column;
        const char* text;
        bool taken;
        unsigned rowCode;
        double value;
        bool german = false;   // typed under German regional settings
    };
    // Expected values are in degrees C, milliseconds and degrees per millisecond: 392 F is (392 -
    // 32) / 1.8 = 200 C, 464 F is 240 C, and a slope of 2.5 per second is 0.0025. 753 F is about
    // 400.6 C and is refused, as 401 C is.
    const STyped cases[] = {
        {"start temperature", 0, 2, 2, "30", true, 2u, 30.0},
        {"start temperature too hot", 0, 2, 2, "401", false, 0u, 0.0},
        {"end temperature in F", 1, 2, 4, "392", true, 0x80000002u, 200.0},
        {"end temperature too hot in F", 1, 2, 4, "753", false, 0u, 0.0},
        {"below absolute zero", 0, 2, 4, "-274", false, 0u, 0.0},
        {"slope", 0, 4, 4, "2.5", true, 4u, 0.0025},
        {"slope with a decimal comma", 0, 4, 4, "2,5", true, 4u, 0.0025, true},
        {"slope too steep", 0, 4, 4, "5.5", false, 0u, 0.0},
        {"time", 0, 5, 4, "75", true, 5u, 75000.0},
        {"time too short", 0, 5, 4, "1", false, 0u, 0.0},
        {"time above liquidus", 0, 6, 12, "40", true, 6u, 40000.0},
        {"time above liquidus too long", 0, 6, 12, "601", false, 0u, 0.0},
        {"peak in F", 1, 3, 12, "464", true, 3u, 240.0},
    };
    CScopedRegionalSettings regional(formatter);
    for (const STyped& c : cases) {
        SCOPED_TRACE(c.name);
        profile.RemoveAllRegions();
        profile.AddRegion(new CReflowRegion);
        formatter.SetTemperatureUnit(c.unit);
        regional.Use(c.german);
        Build({{25, 150, 60000, 0}, {150, 240, 90000, 0}, {240, 60, 60000, 0}});
        // The cells show and take the decimal separator of the settings.
        grid.SetInternational(&formatter);
        grid.resize(1200, 300);
        std::vector<std::pair<unsigned, double>> reports;
        grid.SetChangeCallback([&reports](CProfileEditParametersGrid*, int, unsigned row, double value,
                                          const CString&) { reports.emplace_back(row, value); });
        grid.EnableNotification(GXNB_STYLECHANGED, TRUE);
        boxes.clear();
        ASSERT_TRUE(grid.SetCurrentCell(static_cast<ROWCOL>(c.row), static_cast<ROWCOL>(c.column)));
        for (char ch : std::string(c.text))
            grid.ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
        // Leaving the cell is what checks the text: the move succeeds for a value that is taken
        // and fails for one that is refused.
        const bool left = grid.SetCurrentCell(1, 2) != FALSE;
        EXPECT_EQ(left, c.taken);
        if (!c.taken) {
            EXPECT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(reports.empty());
            // The move failed, so the refused cell is still the current one and has to be given up
            // before the next case.
            grid.TransferCurrentCell(FALSE);
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, c.rowCode);
        EXPECT_NEAR(reports[0].second, c.value, 1e-9);
    }
    formatter.SetTemperatureUnit(0);
}

// The grid is laid out in the options' grid font when they ask for one.
TEST_F(TargetProfileGridTest, TheLayoutTakesTheOptionsGridFont)
{
    // Builds a second grid on the fixture's profile and returns the font size of one cell. The
    // page is its Qt parent and deletes it on return.
    const auto laidOut = [this](bool askForFont) {
        QWidget page;
        auto* placed = new CProfileEditParametersGrid(&page);
        placed->Initialize();
        placed->SetUnitsFormatter(&formatter);
        placed->SetProfile(&profile);
        // The height is the same in both runs, so only the flag can make the difference.
        SetGridFontSettingsSource([askForFont](int& flag, int& height) {
            flag = askForFont ? 1 : 0;
            height = -23;
            return true;
        });
        placed->BuildLayout();
        // Taken back before the size is read, so the size must have been fixed by BuildLayout.
        SetGridFontSettingsSource({});
        return placed->LookupStyleRowCol(3, 2).GetFont().GetSize();
    };
    Build({{25, 150, 60000, 0}, {150, 240, 90000, 0}, {240, 60, 60000, 0}});
    // At 96 pixels to the inch, 23 * 72 / 96 = 17.25 points, kept as 17.
    EXPECT_EQ(laidOut(true), 17) << "23 pixels in points";
    EXPECT_NE(laidOut(false), 17);
}

} // namespace target_profile_grid_test
