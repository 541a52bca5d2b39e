// The texts of trended values: spreads formatted as differences, the F0
// value's range, captions of their own with the zone-range part, and the
// kinds of value by type and flags, the unit after a heading, and the
// analysis value of the trend grid with its invalid text.
#include "kalvix/analysisui/ui/trend_value_texts.h"

#include "kalvix/analysisui/ui/analysis_value_text.h"
#include "kalvix/foundation/maths/unset.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/spc/trend_analysis.h"

#include <gtest/gtest.h>

#include <limits>

namespace trend_value_texts_test {

TEST(TrendValueTexts, ASpreadOfTemperaturesIsADifference)
{
    CUnitsFormatter fahrenheit;
    fahrenheit.SetTemperatureUnit(1);
    const CString spread = FormatTrendValue(2, 0x1, 1.0, &fahrenheit, true);
    EXPECT_EQ(spread, CString(fahrenheit.FormatTemperatureDifference(1.0, false, false, true, 2).c_str()));
    EXPECT_NE(spread, CString(fahrenheit.FormatTemperature(1.0, false, false, true, 2).c_str()));
    // The plain value is a temperature.
    EXPECT_EQ(FormatTrendValue(2, 0x1, 1.0, &fahrenheit, false), CString(fahrenheit.FormatTemperature(1.0).c_str()));
    EXPECT_TRUE(FormatTrendValue(2, 0x1, 1.0, nullptr, false).IsEmpty());
}

TEST(TrendValueTexts, AnF0ValueOutsideItsRangeIsInvalid)
{
    CUnitsFormatter units;
    const CString invalid(units.GetInvalidValueText().c_str());
    EXPECT_EQ(FormatTrendValue(10, 0x1, -60000.0, &units, false), invalid);
    EXPECT_EQ(FormatTrendValue(10, 0x1, 1000000.01 * 60000.0, &units, false), invalid);
    EXPECT_EQ(FormatTrendValue(10, 0x1, 3.456 * 60000.0, &units, false), CString("3.46"));
    EXPECT_EQ(FormatTrendNumber(9e15, &units, 2), invalid);
    EXPECT_EQ(FormatTrendNumber(12.345, &units, 1), CString("12.3"));
}

TEST(TrendValueTexts, KindsFollowTypeAndFlags)
{
    struct Row
    {
        int type;
        unsigned flags;
        int temperature, difference, time, rate;
    };
    const Row rows[] = {
        {2, 0x1, 1, 0, 0, 0}, {2, 0x40, 0, 1, 0, 0}, {3, 0, 0, 0, 1, 0},    {4, 0x8, 0, 0, 1, 0},
        {4, 0x20, 0, 0, 0, 1}, {5, 0, 0, 0, 0, 1},    {6, 0, 0, 1, 0, 0},    {23, 0x10, 1, 0, 0, 0},
        {23, 0x400, 0, 0, 0, 1}, {28, 0x10, 0, 1, 0, 0}, {7, 0x1, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsTrendTemperatureValue(row.type, row.flags), row.temperature) << row.type << " " << row.flags;
        EXPECT_EQ(IsTrendTemperatureDifferenceValue(row.type, row.flags), row.difference) << row.type;
        EXPECT_EQ(IsTrendTimeValue(row.type, row.flags), row.time) << row.type;
        EXPECT_EQ(IsTrendRateValue(row.type, row.flags), row.rate) << row.type;
    }
}

TEST(TrendValueTexts, AnOwnCaptionKeepsTheZoneRange)
{
    result_grid_fixture::LoadEnglishTexts();
    CUnitsFormatter units;
    CTrendAnalysis trend;
    trend.AddParameterSet();
    CTrendAnalysisParameters* parameters = trend.GetParameters(0);
    CMaximumMinimumAnalysis analysis;
    CMaximumMinimumAnalysisParameters settings;
    CZoneCalculation zones;
    zones.SetCalculationType(2);
    zones.ClearRanges();
    zones.AddRange(1, 2);
    settings.GetZoneCalculation() = zones;
    parameters->SetAnalysis(&analysis);
    parameters->SetAnalysisParameters(&settings);
    parameters->SetValueFlags(0x1);
    EXPECT_EQ(BuildTrendValueCaption(&trend, &units, false, 0, false),
              kalvix::ui::LoadKitString(33439) + CString(" (Zone #2-#3)"));
    parameters->m_bOwnCaption = 1;
    parameters->m_nCaptionId = 33647;
    EXPECT_EQ(BuildTrendValueCaption(&trend, &units, false, 0, false), CString("View Data (Zone #2-#3)"));
    EXPECT_TRUE(BuildTrendValueCaption(&trend, nullptr, false, 0, false).IsEmpty());
    parameters->SetAnalysis(nullptr);
}

TEST(TrendValueTexts, TheUnitOfATrendedValueByTypeAndFlags)
{
    result_grid_fixture::LoadEnglishTexts();
    CUnitsFormatter units;
    CTrendAnalysis trend;
    trend.AddParameterSet();
    CTrendAnalysisParameters* parameters = trend.GetParameters(0);
    CMaximumMinimumAnalysis maximum;
    CTimeAtMeasurementAnalysis timeAt;
    CSlopeAnalysis slope;
    CF0Analysis f0;
    CAreaUnderCurveAnalysis area;
    CWaveSolderAnalysis wave;
    CVantrelValueAnalysis value;
    const CString temperature(units.GetTemperatureUnitText().c_str());
    const struct { CAnalysis* analysis; unsigned flags; CString unit; } cases[] = {
        {&maximum, 0x1, temperature},
        {&maximum, 0x40, temperature},   // the spread: a difference, same unit
        {&timeAt, 0x1, CString(units.GetTimeUnitText().c_str())},
        {&slope, 0x1, CString(units.GetSlopeDisplayUnitText().c_str())},
        {&f0, 0x1, CString("minutes")},
        {&area, 0x1, CString(units.GetTemperatureTimeUnitText().c_str())},
        {&wave, 0x100, CString(units.GetLengthUnitText().c_str())},
        {&wave, 0x80, CString(units.GetSpeedUnitText().c_str())},
        {&value, 0x1, CString()},   // a product value has no unit
    };
    for (const auto& c : cases) {
        parameters->SetAnalysis(c.analysis);
        parameters->SetValueFlags(c.flags);
        const CString expected = c.unit.IsEmpty() ? CString() : CString("\n(") + c.unit + ")";
        EXPECT_EQ(GetTrendUnitText(&trend, units, true, true, 0), expected) << c.analysis->GetType() << " " << c.flags;
        if (!c.unit.IsEmpty())
            EXPECT_EQ(BuildTrendUnitSuffix(&trend, &units, false, false, 0), CString(" ") + c.unit);
    }
    EXPECT_TRUE(BuildTrendUnitSuffix(nullptr, &units, true, true, 0).IsEmpty());
    parameters->SetAnalysis(nullptr);
}

TEST(TrendValueTexts, AnAnalysisValueByItsKindAndTheInvalidTextWhenNotSet)
{
    CUnitsFormatter units;
    const CString invalid(units.GetInvalidValueText().c_str());
    EXPECT_EQ(FormatAnalysisValue(2, 0x1, 150.0, units), CString(units.FormatTemperature(150.0).c_str()));
    EXPECT_EQ(FormatAnalysisValue(2, 0x1, 1.5, units, true),
              CString(units.FormatTemperatureDifference(1.5, false, false, true, 2).c_str()));
    EXPECT_EQ(FormatAnalysisValue(3, 0x1, 65000.0, units), CString(units.FormatTime(65000).c_str()));
    EXPECT_EQ(FormatAnalysisValue(12, 0x1, 420.0, units), CString(units.FormatTemperatureTime(420.0).c_str()));
    for (const double notSet : {kUnsetValue, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(FormatAnalysisValue(2, 0x1, notSet, units), invalid);
}

} // namespace trend_value_texts_test
