// The F0 grid: the value limits of its cells, the layout of the sets, C0
// and the ratios, and an empty grid without a C0 analysis.
#include "kalvix/analysisui/ui/result_grids/analysis_f0_grid.h"

#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "platform/gridkit/gx_style.h"

#include <gtest/gtest.h>

namespace analysis_f0_grid_test {

using result_grid_fixture::CResultGridTest;

class F0GridTest : public CResultGridTest
{
protected:
    // f0Limit and c0Limit switch on the minimum of each analysis.
    void BuildF0(bool withC0, int orientation = 1, unsigned c0Flags = CF0Analysis::kDefaultFlags, int decimal = 1,
                 bool f0Limit = false, bool c0Limit = false)
    {
        auto* analysis = new CF0Analysis;
        auto* options = new CF0AnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        options->SetDecimalReductionShown(decimal);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CF0AnalysisParameters;
        parameters->SetDefaultLethalityParameters(1, 10);
        SwitchOnMinimum(*parameters, f0Limit);
        Build({}, analysis, parameters, [&](CVekfile& each) {
            if (!withC0)
                return;
            auto* c0Parameters = new CF0AnalysisParameters;
            c0Parameters->SetDefaultLethalityParameters(1, 24);
            c0Parameters->SetType(24);
            c0Parameters->ClearAlarmParameters();
            SwitchOnMinimum(*c0Parameters, c0Limit);
            recipe->AddAnalysisParameters(c0Parameters);
            CF0Analysis c0;
            c0.SetType(24);
            c0.SetFlags(c0Flags);
            each.GetResultsSet(0)->AddAnalysis(&c0);
        });
    }
    CAnalysisF0Grid* F0() const { return dynamic_cast<CAnalysisF0Grid*>(Grid()); }
    static void SwitchOnMinimum(CF0AnalysisParameters& parameters, bool on)
    {
        for (int i = 0; i < parameters.GetAlarmParametersCount(); ++i) {
            CAlarmParameters* alarm = parameters.GetAlarmParameters(i);
            alarm->SetActive(on && alarm->GetAlarmType() == CF0AnalysisParameters::alarmValueBelow ? 1 : 0);
        }
    }
};

TEST_F(F0GridTest, ValuesBeyondTheLimitsShowTheInvalidText)
{
    BuildF0(true);
    ASSERT_NE(F0(), nullptr);
    ASSERT_GT(Grid()->GetColCount(), 0);
    const CString invalid(units.GetInvalidValueText().c_str());
    struct Case {
        double minutes;
        const char* text;   // null: the invalid text
        bool inRange;
        bool tooltip;
    };
    const Case cases[] = {
        {1000000.0, "1000000.00", true, false},
        {1000000.01, nullptr, false, true},
        {0.0, "0.00", true, false},
        {-1.0, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        CF0Result result;
        result.SetValid(1);
        result.SetFTime(CMilliseconds(static_cast<long long>(c.minutes * 60000.0 + (c.minutes < 0 ? -0.5 : 0.5))));
        result.SetDecimalReductions(2.0);
        Grid()->SetCellTooltip(3, 1, TRUE, "");
        EXPECT_EQ(F0()->WriteLethalityCell(Grid(), 3, 1, &result), c.inRange);
        EXPECT_EQ(Text(Grid(), 3, 1), c.text != nullptr ? CString(c.text) : invalid);
        const CString tip = Grid()->LookupStyleRowCol(3, 1).GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT);
        EXPECT_EQ(!tip.IsEmpty(), c.tooltip);
        // The decimal reductions of a value out of range are not shown.
        F0()->WriteDecimalReductionCell(Grid(), 3, 2, &result, c.inRange);
        EXPECT_EQ(Text(Grid(), 3, 2) == invalid, !c.inRange);
    }
}

TEST_F(F0GridTest, SetsC0AndRatiosInRowsAndAcross)
{
    BuildF0(true);
    // One set (value and decimal reductions), a spacer, C0 and one ratio.
    EXPECT_EQ(Grid()->GetColCount(), 5);
    EXPECT_EQ(Grid()->GetRowCount(), 8);
    BuildF0(true, 0);
    EXPECT_EQ(Grid()->GetColCount(), 6);
    EXPECT_EQ(Grid()->GetRowCount(), 6);   // set title, F0, decimals, C0 title, C0, ratio
}

// The cook value switched off in the options (its analysis calculates
// nothing): no C0 or ratio column stands empty beside the F0 values.
TEST_F(F0GridTest, ACookValueSwitchedOffHasNoColumns)
{
    BuildF0(true, 1, 0u);
    EXPECT_EQ(Grid()->GetColCount(), 2) << "the set's value and decimal reductions";
    BuildF0(true, 0, 0u);
    EXPECT_EQ(Grid()->GetRowCount(), 3) << "the set's title, value and decimal reductions";
}

TEST_F(F0GridTest, WithoutAC0AnalysisTheGridStaysEmpty)
{
    BuildF0(false);
    ASSERT_NE(F0(), nullptr);
    EXPECT_EQ(Grid()->GetColCount(), 0);
}

// Each set is described by its reference temperature, its z value and, with
// the decimal reductions shown, its D value: in rows under the set's title
// (the reference alone over one column), across the probes in the title; the
// cook value with z over a block of three columns or across. The over-limit
// tooltip groups the limit's digits.
TEST_F(F0GridTest, SetsAreDescribedByTheirTemperaturesAndDecimalReductionTime)
{
    CScopedStringTable texts({{33521, "(ref %s)"}, {33923, "(ref %s, z %s)"}, {33522, "(ref %s, z %s, D %s)"},
                              {33719, "Above"}});
    struct Case {
        int orientation;
        int decimal;
        int row, col;          // the set's description
        const char* expected;  // the description's form
        int c0Row, c0Col;      // the cook value's title
        const char* c0Expected;
    };
    const Case cases[] = {
        {1, 1, 1, 1, "(ref R, z Z, D T)", 0, 4, "(ref R, z Z)"},
        {1, 0, 1, 1, "(ref R)", 0, 3, "(ref R, z Z)"},
        {0, 1, 1, 0, "(ref R, z Z, D T)", 4, 0, "(ref R, z Z)"},
        {0, 0, 1, 0, "(ref R, z Z)", 3, 0, "(ref R, z Z)"},
    };
    auto form = [](CString text) {
        // The numbers replaced by letters: what stays is the text's form.
        const int open = text.Find("(");
        if (open < 0)
            return CString();
        text = text.Mid(open);
        const char* letters[] = {"R", "Z", "T"};
        CString out = "(";
        int part = 0;
        for (const CString& piece : {CString("ref "), CString(", z "), CString(", D ")}) {
            const int at = text.Find(piece.GetString());
            if (at < 0)
                break;
            out += (part > 0 ? piece : CString("ref ")) + letters[part];
            ++part;
        }
        return out + ")";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.orientation << c.decimal);
        BuildF0(true, c.orientation, CF0Analysis::kDefaultFlags, c.decimal);
        ASSERT_NE(F0(), nullptr);
        ASSERT_GT(Grid()->GetRowCount(), 0);
        const CString description = Text(Grid(), c.row, c.col);
        EXPECT_EQ(form(description), CString(c.expected)) << description.GetString();
        if (c.decimal) {
            EXPECT_NE(description.Find(units.GetTimeUnitText(false, true, 2).c_str()), -1) << description.GetString();
        }
        const CString c0 = Text(Grid(), c.c0Row, c.c0Col);
        EXPECT_EQ(form(c0), CString(c.c0Expected)) << c0.GetString();
    }
    CF0Result over;
    over.SetValid(1);
    over.SetFTime(CMilliseconds(2000000LL * 60000LL));
    F0()->WriteLethalityCell(Grid(), 3, 1, &over);
    EXPECT_EQ(Grid()->LookupStyleRowCol(3, 1).GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT), CString("Above 1,000,000"));
}

// Each value is judged by its own analysis's limits: a cook value that meets
// its minimum is shown passed though F0 has no limit, and one no limit
// judges is not shown passed because F0 has one.
TEST_F(F0GridTest, TheCookValueIsJudgedByItsOwnLimits)
{
    view.GetViewOptions()->SetPassColour(RGB(0, 200, 0));
    struct Case {
        bool f0Limit, c0Limit;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << "F0 limit " << c.f0Limit << ", cook value limit " << c.c0Limit);
        BuildF0(true, 1, CF0Analysis::kDefaultFlags, 1, c.f0Limit, c.c0Limit);
        ASSERT_NE(F0(), nullptr);
        ASSERT_GE(Grid()->GetColCount(), 4);
        CF0Result met;
        met.SetValid(1);
        met.SetFTime(CMilliseconds(90LL * 60000LL));
        met.SetDecimalReductions(3.0);
        F0()->WriteLethalityCell(Grid(), 3, 1, &met);
        F0()->WriteDecimalReductionCell(Grid(), 3, 2, &met, true);
        F0()->WriteLethalityCell(Grid(), 3, 4, &met, true);
        const auto passed = [&](ROWCOL col) {
            return Grid()->LookupStyleRowCol(3, col).GetInterior().GetColor() == RGB(0, 200, 0);
        };
        EXPECT_EQ(passed(1), c.f0Limit) << "F0";
        EXPECT_EQ(passed(2), c.f0Limit) << "decimal reductions";
        EXPECT_EQ(passed(4), c.c0Limit) << "cook value";
        // A value beyond its limit is failed whatever the other's.
        CF0Result failed(met);
        failed.AddAlarmFlags(CF0AnalysisParameters::alarmValueBelow);
        F0()->WriteLethalityCell(Grid(), 3, 4, &failed, true);
        EXPECT_EQ(Grid()->LookupStyleRowCol(3, 4).GetInterior().GetColor(), view.GetViewOptions()->GetFailColour());
    }
}

// With the probes across, a set's title runs over the probes' columns and
// shows whole: "#1. Pasteurisation (63.00, z 5.50, D 00:12.60)" was cut
// after its "D".
TEST_F(F0GridTest, ASetsTitleAcrossTheProbesShowsWhole)
{
    for (const char* name : {"Pasteurisation", "Pasteurisation of the soup cans on line 4"}) {
        SCOPED_TRACE(name);
        BuildF0(true, 0);
        ASSERT_NE(F0(), nullptr);
        auto* parameters = dynamic_cast<CF0AnalysisParameters*>(recipe->FindAnalysisParameters(10, 0));
        ASSERT_NE(parameters, nullptr);
        parameters->SetLethalityName(0, name);
        Grid()->FillGrid();
        ASSERT_GT(Grid()->GetRowCount(), 1);
        const CString title = Text(Grid(), 1, 0);
        ASSERT_EQ(title.Find(name), 4) << title.GetString();
        ASSERT_NE(title.Find(", D "), -1) << title.GetString();
        int span = 0;
        for (int c = 0; c <= Grid()->GetColCount(); ++c)
            span += Grid()->CGXGridCore::GetColWidth(c);
        EXPECT_LE(CalcGridCellTextWidth(Grid(), 1, 0, TRUE), span) << title.GetString();
    }
}

} // namespace analysis_f0_grid_test
