// The SPC limits column: the rows of one or two sets, the values in the
// user's units and back, the defaults and the order check.
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/spc/ui/spc_limits_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <memory>

namespace spc_limits_grid_test {

struct SLimitsGridFixture
{
    CUnitsFormatter units;
    std::unique_ptr<CSPCLimitsGrid> grid;
    SLimitsGridFixture(int kind, bool twoSets, const std::vector<double>& initial, int temperatureUnit = 0,
                       int lengthUnit = 0, int timeUnit = 0, bool signedTime = false)
    {
        kalvix::ui::test::App();
        units.SetTemperatureUnit(temperatureUnit);
        units.SetLengthUnit(lengthUnit);
        units.SetTimeUnit(timeUnit);
        grid = std::make_unique<CSPCLimitsGrid>();
        grid->Initialize();
        grid->m_pUnits = &units;
        grid->m_nValueKind = kind;
        grid->m_bTwoSets = twoSets ? 1 : 0;
        grid->m_bSignedTime = signedTime ? 1 : 0;
        if (twoSets) {
            grid->SetInitialValueCountTwoSets(static_cast<int>(initial.size()));
            for (size_t i = 0; i < initial.size(); ++i)
                grid->SetInitialValueTwoSets(static_cast<int>(i), initial[i]);
        } else {
            grid->SetInitialValueCount(static_cast<int>(initial.size()));
            for (size_t i = 0; i < initial.size(); ++i)
                grid->SetInitialValue(static_cast<int>(i), initial[i]);
        }
        grid->SetUpGrid(false);
    }
    double Shown(int row) const { return QString::fromUtf8(grid->GetCellText(row, 1).GetString()).toDouble(); }
    void Type(int row, const char* text) { grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), 1), CString(text)); }
};

// Values show in the user's unit and come back in the kept one; a layout
// with too few values shows the kind's defaults.
TEST(SpcLimitsGrid, ValuesShowInTheUsersUnitsAndComeBack)
{
    struct SUnitCase
    {
        int kind, unit;
        bool twoSets;
        std::vector<double> kept, shown;
        int lengthUnit = 0, timeUnit = 0;
    } cases[] = {
        {0, 1, false, {100, 90, 80}, {212, 194, 176}},
        {1, 1, false, {10, 5, 0}, {18, 9, 0}},
        {0, 0, false, {200, 150}, {120, 100, 80}},   // two values: the defaults
        {9, 0, false, {15000, 10000, 7500}, {15000, 10000, 7500}},
        {7, 0, true, {200, 150, 100, 75, 50}, {200, 150, 100, 75, 50}},
        // Millimetres per millisecond as millimetres a minute; lengths in
        // centimetres; degree milliseconds as degree seconds, Fahrenheit
        // as a difference.
        {5, 0, false, {0.008, 0.004, 0.002}, {480, 240, 120}},
        {6, 0, false, {1800, 1500, 1300}, {180, 150, 130}, 1},
        {10, 1, false, {15000, 10000, 7500}, {27, 18, 13.5}, 0, 1},
    };
    for (const SUnitCase& c : cases) {
        SLimitsGridFixture f(c.kind, c.twoSets, c.kept, c.unit, c.lengthUnit, c.timeUnit);
        ASSERT_EQ(f.grid->GetRowCount(), c.twoSets ? 5 : 3);
        for (size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_NEAR(f.Shown(static_cast<int>(i) + 1), c.shown[i], 1e-6) << "kind " << c.kind << " row " << i + 1;
        f.grid->ReadValues();
        ASSERT_TRUE(f.grid->ValidateValues()) << c.kind;
        if (c.kind == 9) {
            EXPECT_DOUBLE_EQ(f.grid->GetTarget(), 10000 * 60000.0) << "minutes come back as milliseconds";
        } else if (c.kept.size() == c.shown.size()) {
            for (size_t i = 0; i < c.kept.size(); ++i)
                EXPECT_NEAR(f.grid->GetValue(static_cast<int>(i)), c.kept[i], 1e-6) << c.kind;
        }
    }
}

// The cells take what the kind allows as the user types it: temperatures
// within the product limits, plain numbers to their bound, times from 0, or
// from minus the longest time with signed times.
TEST(SpcLimitsGrid, TypedLimitsOutsideTheKindsRangeAreRefused)
{
    // The minus sign of times and the grid's range message.
    CScopedStringTable texts({{33136, "-"}, {50302, "Enter a value from %1 to %2."},
                              {50308, "Enter a time from %1 to %2 (%3)."}});
    CUnitsFormatter units;
    const std::string negativeTime = "-" + units.FormatTime(600000);
    struct STypedCase
    {
        int kind;
        bool signedTime;
        std::string typed;
        bool accepted;
        double kept;
    } cases[] = {
        {0, false, "2500", false, 0}, {0, false, "95", true, 95},     {7, false, "10001", false, 0},
        {7, false, "9000", true, 9000}, {2, false, negativeTime, false, 0}, {2, true, negativeTime, true, -600000},
    };
    for (const STypedCase& c : cases) {
        SLimitsGridFixture f(c.kind, false, {}, 0, 0, 0, c.signedTime);
        std::vector<std::string> told;
        kalvix::ui::CScopedMessageBoxHandler handler([&told](const kalvix::ui::SMessageBoxRequest& shown) {
            told.emplace_back(shown.text);
            return IDOK;
        });
        const double before = f.Shown(3);
        f.grid->SetCurrentCell(3, 1);
        for (char ch : c.typed)
            f.grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
        EXPECT_EQ(f.grid->SetCurrentCell(1, 1) != FALSE, c.accepted) << c.kind << " " << c.typed;
        EXPECT_EQ(told.empty(), c.accepted) << c.kind << " " << c.typed;
        if (!c.accepted) {
            f.grid->TransferCurrentCell(FALSE);
            EXPECT_EQ(f.Shown(3), before) << "a refused entry leaves the limit";
            continue;
        }
        f.grid->ReadValues();
        EXPECT_DOUBLE_EQ(f.grid->GetValue(2), c.kept) << c.kind << " " << c.typed;
    }
}

// Lengths show as the program writes a length, in each length unit with
// its own decimals, and come back as the millimetres of what is shown.
TEST(SpcLimitsGrid, LengthsShowAsFormattedLengths)
{
    struct SLengthCase
    {
        int lengthUnit;
        std::vector<std::string> shown;
        double millimetresPerUnit;
    } cases[] = {
        {0, {"1800", "1500", "1300"}, 1},      {1, {"180.0", "150.0", "130.0"}, 10},
        {2, {"1.80", "1.50", "1.30"}, 1000},   {3, {"70.87", "59.06", "51.18"}, 25.4},
        {4, {"5.91", "4.92", "4.27"}, 304.8},
    };
    for (const SLengthCase& c : cases) {
        SLimitsGridFixture f(6, false, {1800, 1500, 1300}, 0, c.lengthUnit);
        f.grid->ReadValues();
        ASSERT_TRUE(f.grid->ValidateValues()) << c.lengthUnit;
        for (int row = 1; row <= 3; ++row) {
            const std::string& text = c.shown[static_cast<size_t>(row - 1)];
            EXPECT_EQ(std::string(f.grid->GetCellText(static_cast<ROWCOL>(row), 1).GetString()), text)
                << "unit " << c.lengthUnit << " row " << row;
            EXPECT_NEAR(f.grid->GetValue(row - 1), std::stod(text) * c.millimetresPerUnit, 1e-6) << c.lengthUnit;
        }
    }
}

TEST(SpcLimitsGrid, TimesAreRoundedToWholeSecondsWhenAsked)
{
    SLimitsGridFixture f(2, false, {61499, 60000, 999});
    f.grid->SetUpGrid(true);
    f.grid->ReadValues();
    EXPECT_DOUBLE_EQ(f.grid->GetValue(0), 61000);
    EXPECT_DOUBLE_EQ(f.grid->GetValue(1), 60000);
    EXPECT_DOUBLE_EQ(f.grid->GetValue(2), 999) << "a time under a second stays";
}

// The roles of the rows: the target is the middle value; one set's inner
// and outer limits are the same.
TEST(SpcLimitsGrid, TheRolesOfTheRowsFollowTheLayout)
{
    SLimitsGridFixture one(0, false, {120, 100, 80});
    one.grid->ReadValues();
    EXPECT_EQ(one.grid->GetTarget(), 100);
    EXPECT_EQ(one.grid->GetInnerUpper(), one.grid->GetOuterUpper());
    EXPECT_EQ(one.grid->GetInnerLower(), 80);
    EXPECT_EQ(one.grid->GetOuterLower(), 80);
    EXPECT_EQ(one.grid->GetValue(3), 0) << "outside the values";
    SLimitsGridFixture two(0, true, {140, 120, 100, 80, 60});
    two.grid->ReadValues();
    EXPECT_EQ(two.grid->GetTarget(), 100);
    EXPECT_EQ(two.grid->GetInnerUpper(), 120);
    EXPECT_EQ(two.grid->GetOuterLower(), 60);
}

// The limit names show whole beside their values, in either layout and for
// the ZAV grid's rows; the window takes its rows and columns, also when the
// layout changes.
TEST(SpcLimitsGrid, TheLimitNamesFitTheirColumn)
{
    auto fits = [](CGXGrid& grid) {
        int width = 0, height = 0;
        for (ROWCOL col = 0; col <= static_cast<ROWCOL>(grid.GetColCount()); ++col)
            width += grid.GetColWidth(col);
        for (ROWCOL row = 0; row <= static_cast<ROWCOL>(grid.GetRowCount()); ++row)
            height += grid.GetRowHeight(row);
        return grid.width() >= width && grid.height() >= height;
    };
    for (const bool twoSets : {false, true}) {
        SLimitsGridFixture shown(2, twoSets, {});
        for (int row = 1; row <= static_cast<int>(shown.grid->GetRowCount()); ++row)
            EXPECT_GE(shown.grid->GetColWidth(0), CalcGridCellTextWidth(shown.grid.get(), row, 0, FALSE) + 30)
                << "row " << row << " of " << (twoSets ? "two sets" : "one set");
        EXPECT_TRUE(fits(*shown.grid)) << (twoSets ? "two sets" : "one set");
        shown.grid->m_bTwoSets = twoSets ? 0 : 1;
        shown.grid->SetUpGrid(false);
        EXPECT_TRUE(fits(*shown.grid)) << "changed from " << (twoSets ? "two sets" : "one set");
    }
    CUnitsFormatter units;
    CSPCLimitsGridZAV zav;
    zav.m_pUnits = &units;
    zav.SetUpGrid(false);
    for (int row = 1; row <= 5; ++row)
        EXPECT_GE(zav.GetColWidth(0), CalcGridCellTextWidth(&zav, row, 0, FALSE) + 30) << row;
    EXPECT_TRUE(fits(zav));
}

// Limits rising from top to bottom are refused with the message of the
// pair; equal ones pass; falling slopes compare by magnitude and are kept
// negative however typed.
TEST(SpcLimitsGrid, LimitsOutOfOrderAreRefusedByTheirPair)
{
    struct SOrderCase
    {
        int kind;
        bool twoSets;
        std::vector<const char*> typed;
        UINT message;   // 0: in order
    } cases[] = {
        {0, false, {"100", "100", "100"}, 0},
        {0, false, {"90", "100", "80"}, 777},
        {0, false, {"120", "100", "110"}, 779},
        {0, true, {"140", "120", "100", "110", "60"}, 773},
        {0, true, {"140", "120", "100", "80", "90"}, 775},
        {4, false, {"-0.01", "-0.005", "-0.003"}, 0},
        {4, false, {"0.01", "0.005", "0.003"}, 0},
        {4, false, {"-0.003", "-0.005", "-0.01"}, 777},
    };
    for (const SOrderCase& c : cases) {
        SLimitsGridFixture f(c.kind, c.twoSets, {});
        for (size_t i = 0; i < c.typed.size(); ++i)
            f.Type(static_cast<int>(i) + 1, c.typed[i]);
        std::vector<std::string> told;
        kalvix::ui::CScopedMessageBoxHandler handler([&told](const kalvix::ui::SMessageBoxRequest& shown) {
            told.emplace_back(shown.text);
            return IDOK;
        });
        f.grid->ReadValues();
        EXPECT_EQ(f.grid->ValidateValues(), c.message == 0) << c.typed[0] << " " << c.typed[1];
        if (c.message != 0) {
            CString expected;
            expected.LoadString(c.message);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0], std::string(expected.GetString()));
        } else {
            EXPECT_TRUE(told.empty());
        }
        if (c.kind == 4) {
            EXPECT_LT(f.grid->GetOuterUpper(), 0) << "a falling slope is kept negative";
        }
    }
}

TEST(SpcLimitsGrid, NothingIsBuiltOrReadWithoutAFormatter)
{
    kalvix::ui::test::App();
    CSPCLimitsGrid grid;
    grid.SetUpGrid(false);
    EXPECT_EQ(grid.GetRowCount(), 0);
    grid.ReadValues();
    EXPECT_FALSE(grid.ValidateValues());
    EXPECT_EQ(grid.GetValueUpperBound(), kUnsetValue);
}

// The ZAV grid: temperatures in the user's unit and times side by side,
// the level of the times in the time column's header; each column must fall
// from top to bottom, and the message names the column and the pair.
TEST(SpcLimitsGridZav, BothColumnsComeBackAndAreCheckedInTurn)
{
    kalvix::ui::test::App();
    CUnitsFormatter units;
    units.SetTemperatureUnit(1);
    CSPCLimitsGridZAV grid;
    grid.Initialize();
    grid.m_pUnits = &units;
    grid.m_referenceTemperature = 100;
    const double temperatures[5] = {610, 605, 600, 595, 590};
    const double times[5] = {420000, 360000, 240000, 120000, 60000};
    for (int i = 0; i < 5; ++i) {
        grid.SetInitialTemperature(i, temperatures[i]);
        grid.SetInitialTime(i, times[i]);
    }
    grid.SetUpGrid(false);
    ASSERT_EQ(grid.GetRowCount(), 5);
    ASSERT_EQ(grid.GetColCount(), 2);
    // The time column's header names the level in the user's unit.
    CString timeHeader;
    timeHeader.LoadString(33479);
    const QString level = QString::fromStdString(units.FormatTemperature(100) + units.GetTemperatureUnitText());
    EXPECT_TRUE(level.startsWith(QStringLiteral("212"))) << level.toStdString();
    EXPECT_EQ(QString::fromUtf8(grid.GetCellText(0, 2).GetString()),
              QString::fromUtf8(timeHeader.GetString()).replace(QStringLiteral("%s"), level));
    EXPECT_NEAR(QString::fromUtf8(grid.GetCellText(1, 1).GetString()).toDouble(), 1130, 1e-6);
    grid.ReadValues();
    EXPECT_EQ(grid.FindDisorder(), (std::pair<int, int>{-1, -1}));
    EXPECT_NEAR(grid.GetOuterUpper(false), 610, 1e-6);
    EXPECT_NEAR(grid.GetTarget(false), 600, 1e-6);
    EXPECT_DOUBLE_EQ(grid.GetTarget(true), 240000);
    EXPECT_DOUBLE_EQ(grid.GetOuterLower(true), 60000);
    EXPECT_EQ(grid.GetTime(5), 0) << "outside the rows";

    std::vector<std::string> told;
    kalvix::ui::CScopedMessageBoxHandler handler([&told](const kalvix::ui::SMessageBoxRequest& shown) {
        told.emplace_back(shown.text);
        return IDOK;
    });
    auto expectedText = [](UINT column, UINT pair) {
        CString first, second;
        first.LoadString(column);
        second.LoadString(pair);
        return std::string((first + second).GetString());
    };
    // A temperature rising into the second row fails first, even with the
    // times also out of order.
    grid.SetValueRange(CGXRange(2, 1), CString("1200"));
    grid.SetValueRange(CGXRange(5, 2), CString(units.FormatTime(130000).c_str()));
    grid.ReadValues();
    EXPECT_FALSE(grid.ValidateValues());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], expectedText(1334, 767));
    ROWCOL row = 0, column = 0;
    grid.GetCurrentCell(row, column);
    EXPECT_EQ(row, 2u);
    EXPECT_EQ(column, 1u);
    // Then the time column's last pair.
    grid.SetValueRange(CGXRange(2, 1), CString("1121"));
    grid.ReadValues();
    EXPECT_FALSE(grid.ValidateValues());
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], expectedText(1336, 775));
    grid.GetCurrentCell(row, column);
    EXPECT_EQ(row, 5u);
    EXPECT_EQ(column, 2u);
    // A cell that is no number leaves nothing read and no message.
    grid.SetValueRange(CGXRange(3, 1), CString("warm"));
    grid.ReadValues();
    EXPECT_FALSE(grid.ValidateValues());
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(grid.FindDisorder().first, -2);
}

} // namespace spc_limits_grid_test
