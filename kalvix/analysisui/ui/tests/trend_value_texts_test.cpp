// The texts of trended values: spreads formatted as differences, the F0
// value's range, captions of their own with the zone-range part and the
// parameters' part, names and units by type and flags, the font height of
// analysis texts, and the probe choice lists.
#include "kalvix/analysisui/ui/texts/trend_value_texts.h"
#include "kalvix/foundation/units/time_with_unit.h"

#include "kalvix/analysisui/ui/analysis_value_text.h"
#include "kalvix/foundation/maths/unset.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/analysisui/ui/texts/probe_choice_lists.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/spc/trend_analysis.h"
#include "platform/chart/graph.h"
#include "platform/ui/qt_convert.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace trend_value_texts_test {

// A difference has to be scaled without the offset between the zero points of the two units. One
// degree Celsius is 33.8 degrees Fahrenheit as a reading but only 1.8 as a spread, so formatting a
// spread like a reading would show a plausible but wrong number. The last argument of
// FormatTrendValue chooses between the two.
TEST(TrendValueTexts, ASpreadOfTemperaturesIsADifference)
{
    // A unit whose zero point differs from the one the values are held in is needed here. If both
    // units were the same, the two formats could agree and the inequality below would prove
    // nothing.
    CUnitsFormatter fahrenheit;
    fahrenheit.SetTemperatureUnit(1);
    const CString spread = FormatTrendValue(2, 0x1, 1.0, &fahrenheit, true);
    EXPECT_EQ(spread, CString(fahrenheit.FormatTemperatureDifference(1.0, false, false, true, 2).c_str()));
    EXPECT_NE(spread, CString(fahrenheit.FormatTemperature(1.0, false, false, true, 2).c_str()));
    // The plain value is a temperature.
    EXPECT_EQ(FormatTrendValue(2, 0x1, 1.0, &fahrenheit, false), CString(fahrenheit.FormatTemperature(1.0).c_str()));
    // The formatter may be null; the result is then an empty text, not the invalid-value text.
    EXPECT_TRUE(FormatTrendValue(2, 0x1, 1.0, nullptr, false).IsEmpty());
}

// Type 10 values come in as milliseconds and are shown in minutes with two decimals: 3.456 * 60000
// = 207360 reads "3.46". A value of minus one minute and one just above a million minutes both
// give the formatter's invalid text.
TEST(TrendValueTexts, AnF0ValueOutsideItsRangeIsInvalid)
{
    CUnitsFormatter units;
    const CString invalid(units.GetInvalidValueText().c_str());
    EXPECT_EQ(FormatTrendValue(10, 0x1, -60000.0, &units, false), invalid);
    EXPECT_EQ(FormatTrendValue(10, 0x1, 1000000.01 * 60000.0, &units, false), invalid);
    EXPECT_EQ(FormatTrendValue(10, 0x1, 3.456 * 60000.0, &units, false), CString("3.46"));
    // FormatTrendNumber knows no type, yet it has a limit of its own: 9e15 is already too large
    // for it. Its last argument is the number of decimals, so 12.345 with 1 gives "12.3".
    EXPECT_EQ(FormatTrendNumber(9e15, &units, 2), invalid);
    EXPECT_EQ(FormatTrendNumber(12.345, &units, 1), CString("12.3"));
}

// Type alone does not settle the kind. Type 4 is a time with flag 0x8 but a rate with 0x20, and
// type 2 is a temperature with 0x1 but a difference with 0x40. Types 3, 5 and 6 are recognised
// here even with no flag set.
TEST(TrendValueTexts, KindsFollowTypeAndFlags)
{
    struct Row
    {
        int type;
        unsigned flags;
        // Expected answers of the four predicates, 1 for yes. No row has more than one of them
        // set, and the type 7 row has none, which stands for a plain number.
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

// The zone part is added after the caption has been chosen, so replacing the caption text must not
// lose it. The range is held zero-based and shown one-based: AddRange(1, 2) reads "Zone #2-#3".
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
    // Any range already in the object is dropped first, so that the caption can only name the one
    // added next.
    zones.ClearRanges();
    zones.AddRange(1, 2);
    settings.GetZoneCalculation() = zones;
    parameters->SetAnalysis(&analysis);
    parameters->SetAnalysisParameters(&settings);
    parameters->SetValueFlags(0x1);
    // The third argument is false, so the parameters' part is switched off; the zone part appears
    // regardless of it.
    EXPECT_EQ(BuildTrendValueCaption(&trend, &units, false, 0, false),
              kalvix::ui::LoadKitString(33439) + CString(" (Zone #2-#3)"));
    // The flag makes m_nCaptionId replace the text derived from type and flags. Only the leading
    // words change, from text 33439 to "View Data".
    parameters->m_bOwnCaption = 1;
    parameters->m_nCaptionId = 33647;
    EXPECT_EQ(BuildTrendValueCaption(&trend, &units, false, 0, false), CString("View Data (Zone #2-#3)"));
    EXPECT_TRUE(BuildTrendValueCaption(&trend, nullptr, false, 0, false).IsEmpty());
    // The analysis is declared after the trend and is therefore destroyed before it. Taking the
    // pointer back keeps the trend from holding a dead object during its own destruction.
    parameters->SetAnalysis(nullptr);
}


// A trend of one parameter set following one value of an analysis.
struct STrendedValue
{
    // Both pointers refer to objects of the caller and may be null, which the tests use for values
    // without parameters or without an analysis. The English texts are loaded here too, so
    // expected words can be compared as soon as an object of this type exists.
    explicit STrendedValue(CAnalysis* analysis, CAnalysisParameters* parameters, unsigned flags)
    {
        result_grid_fixture::LoadEnglishTexts();
        trend.AddParameterSet();
        trend.GetParameters(0)->SetAnalysis(analysis);
        trend.GetParameters(0)->SetAnalysisParameters(parameters);
        trend.GetParameters(0)->SetValueFlags(flags);
    }
    // The body runs before the trend member is destroyed, so the caller's analysis is already
    // detached by then. The analysis must outlive this object, which the tests ensure by declaring
    // it earlier.
    ~STrendedValue() { trend.GetParameters(0)->SetAnalysis(nullptr); }
    CTrendAnalysis trend;
};

TEST(TrendValueTexts, NamesAndUnitsFollowTypeAndFlags)
{
    result_grid_fixture::LoadEnglishTexts();
    CUnitsFormatter units;
    const CString temperatureUnit(units.GetTemperatureUnitText().c_str());
    const CString slopeUnit(units.GetSlopeDisplayUnitText().c_str());
    const CString timeUnit(TimeUnitLabel(units).c_str());
    CMaximumMinimumAnalysis maximum;
    CTimeAtMeasurementAnalysis level;
    CRiseFallAnalysis riseFall;
    CPeakDifferenceAnalysis peak;
    CVantrelValueAnalysis vantrel;
    CF0Analysis f0;
    CAreaUnderCurveAnalysis area;
    CWaveSolderAnalysis wave;
    struct Row
    {
        CAnalysis* analysis;
        unsigned flags;
        // Asks for the name "PU" in place of "F0". Only the quantity text changes; the two F0 rows
        // expect the same unit.
        bool pu;
        const char* quantity;
        CString unit;   // " (unit)"
    };
    // The wave rows show one analysis type giving three quantities by flag alone: 0x4 a
    // temperature difference, 0x100 a length and 0x80 a line speed. The Vantrel row expects an
    // empty suffix, so a value without a unit must not leave empty brackets behind.
    const Row rows[] = {
        {&maximum, 0x1, false, "Temperature", " (" + temperatureUnit + ")"},
        {&peak, 0x1, false, "Temperature", " (" + temperatureUnit + ")"},
        {&level, 0x1, false, "Time", " (" + timeUnit + ")"},
        {&riseFall, 0x20, false, "Rate", " (" + slopeUnit + ")"},
        {&vantrel, 0x1, false, "Vantrel Value", ""},
        {&f0, 0x1, false, "F0", " (" + CString(units.GetTimeUnitName(true, 2, false).c_str()) + ")"},
        {&f0, 0x1, true, "PU", " (" + CString(units.GetTimeUnitName(true, 2, false).c_str()) + ")"},
        {&area, 0x1, false, "Area Under Curve", " (" + CString(units.GetTemperatureTimeUnitText().c_str()) + ")"},
        {&wave, 0x4, false, "Temperature difference", " (" + temperatureUnit + ")"},
        {&wave, 0x100, false, "Length", " (" + CString(units.GetLengthUnitText().c_str()) + ")"},
        {&wave, 0x80, false, "Line Speed", " (" + CString(units.GetSpeedUnitText().c_str()) + ")"},
    };
    for (const Row& row : rows) {
        // A fresh trend for each row keeps flags from carrying over. The parameters are null
        // because name and unit are found from type and flags alone.
        STrendedValue value(row.analysis, nullptr, row.flags);
        const int type = row.analysis->GetType();
        EXPECT_EQ(GetTrendValueQuantityText(&value.trend, &units, 0.0, 0, row.pu), CString(row.quantity))
            << type << " " << row.flags;
        EXPECT_EQ(BuildTrendUnitSuffix(&value.trend, &units, false, true, 0), row.unit) << type << " " << row.flags;
    }
    // A new line and no brackets.
    STrendedValue temperature(&maximum, nullptr, 0x1);
    // The third argument puts the unit on a new line instead of after a space, and the fourth adds
    // the brackets.
    EXPECT_EQ(BuildTrendUnitSuffix(&temperature.trend, &units, true, false, 0), "\n" + temperatureUnit);
    EXPECT_TRUE(BuildTrendUnitSuffix(&temperature.trend, nullptr, true, false, 0).IsEmpty());
    // Without an analysis there is nothing to name.
    STrendedValue none(nullptr, nullptr, 0x1);
    EXPECT_TRUE(GetTrendValueQuantityText(&none.trend, &units, 0.0, 0, false).IsEmpty());
    EXPECT_TRUE(BuildTrendUnitSuffix(&none.trend, &units, false, true, 0).IsEmpty());
}

// The third argument of BuildTrendValueCaption turns the parameters' part on. How that part is
// worded, and whether it survives an own caption, depends on the type of analysis.
TEST(TrendValueTexts, CaptionsNameTheParametersTheyWereMeasuredWith)
{
    CUnitsFormatter units;
    // Builds the expected text from number and unit with the same formatter the caption receives,
    // so the checks do not depend on the default unit.
    auto temperature = [&units](double celsius) {
        return CString((units.FormatTemperature(celsius) + units.GetTemperatureUnitText()).c_str());
    };
    CTimeAtMeasurementAnalysis level;
    CTimeAtMeasurementAnalysisParameters levels;
    // Emptied first so that 183.0 is the only level the caption could name.
    levels.ClearLevels();
    levels.AddLevel(183.0, 1, -1);
    STrendedValue above(&level, &levels, 0x1);
    // Has to come after the STrendedValue above, whose constructor loads the English texts this
    // lookup reads.
    const CString base = kalvix::ui::LoadKitString(33442);
    EXPECT_EQ(BuildTrendValueCaption(&above.trend, &units, true, 0, false), base + " (" + temperature(183.0) + ")");
    EXPECT_EQ(BuildTrendValueCaption(&above.trend, &units, false, 0, false), base);
    // An own caption of a time-at-level value still names its level.
    above.trend.GetParameters(0)->m_bOwnCaption = 1;
    above.trend.GetParameters(0)->m_nCaptionId = 33647;
    EXPECT_EQ(BuildTrendValueCaption(&above.trend, &units, true, 0, false),
              "View Data (" + temperature(183.0) + ")");

    // A fall time names the range high end first, a rise time low end first.
    CRiseFallAnalysis riseFall;
    CRiseFallAnalysisParameters ranges;
    ranges.TruncateRanges(0);
    CRiseFallRange range;
    range.SetLow(50.0);
    range.SetHigh(150.0);
    ranges.AddRange(range);
    // Flag 0x8 selects the fall time and 0x4, further down, the rise time. Both use the same range
    // of 50 to 150, so only the flag can cause the swapped order.
    STrendedValue fall(&riseFall, &ranges, 0x8);
    EXPECT_EQ(BuildTrendValueCaption(&fall.trend, &units, true, 0, false),
              kalvix::ui::LoadKitString(33445) + " (" + temperature(150.0) + " - " + temperature(50.0) + ")");
    STrendedValue rise(&riseFall, &ranges, 0x4);
    EXPECT_EQ(BuildTrendValueCaption(&rise.trend, &units, true, 0, false),
              kalvix::ui::LoadKitString(33444) + " (" + temperature(50.0) + " - " + temperature(150.0) + ")");

    // F0 names its reference temperature and z value, PU when asked; an own
    // caption stands alone.
    CF0Analysis f0;
    CF0AnalysisParameters lethality;
    STrendedValue sterilisation(&f0, &lethality, 0x1);
    // The settings keep their default values, so the checks look only for the opening "F0 (" and
    // the ", z " separator and not for particular numbers.
    const CString withSettings = BuildTrendValueCaption(&sterilisation.trend, &units, true, 0, false);
    EXPECT_EQ(withSettings.Left(4), CString("F0 ("));
    EXPECT_NE(withSettings.Find(", z "), -1) << static_cast<const char*>(withSettings);
    EXPECT_EQ(BuildTrendValueCaption(&sterilisation.trend, &units, false, 0, true), CString("PU"));
    sterilisation.trend.GetParameters(0)->m_bOwnCaption = 1;
    sterilisation.trend.GetParameters(0)->m_nCaptionId = 33647;
    // Unlike the time-at-level value above, an own caption here drops the parameters' part even
    // though it is asked for.
    EXPECT_EQ(BuildTrendValueCaption(&sterilisation.trend, &units, true, 0, false), CString("View Data"));
}

// Type 12 goes through the temperature-time format. Type 7 is a plain number, shown whole as a
// value but with two decimals as a spread: 12.4 reads "12" and then "12.40", as a spread is often
// smaller than one.
TEST(TrendValueTexts, AreaUnderCurveValuesAreTemperatureTimes)
{
    CUnitsFormatter units;
    EXPECT_EQ(FormatTrendValue(12, 0x1, 1234.5, &units, false), CString(units.FormatTemperatureTime(1234.5).c_str()));
    EXPECT_EQ(FormatTrendValue(7, 0x1, 12.4, &units, false), CString("12"));
    EXPECT_EQ(FormatTrendValue(7, 0x1, 12.4, &units, true), CString("12.40"));
}

// The height is read from a text resource, so it can be anything a text can hold. Heights from 5
// to 22 are taken with both ends included; 4, 23, an empty text and a non-number all become 10.
TEST(AnalysisFontHeight, OutOfRangeHeightsBecomeTen)
{
    for (const auto& [text, height] : {std::pair{"4", 10}, {"23", 10}, {"5", 5}, {"22", 22}, {"", 10}, {"x", 10}}) {
        // The source keeps its own std::string copy of the row's text and answers for id 24140
        // only. Because the expected height changes with every row, the function must read the
        // text again on each call.
        kalvix::ui::SetTextSource([text = std::string(text)](UINT id, std::string& out) {
            if (id != 24140)
                return false;
            out = text;
            return true;
        });
        EXPECT_EQ(GetAnalysisFontHeight(), height) << text;
    }
    // The text source is shared by the whole program, so the string table is put back for the
    // tests that run afterwards.
    kalvix::ui::SetTextSource([](UINT id, std::string& out) { return CStringTable::Instance().Lookup(id, out); });
}


class ProbeChoiceListTest : public result_grid_fixture::CResultGridTest
{
protected:
    // The texts and item data of the combo's entries.
    std::vector<std::pair<std::string, int>> Entries() const
    {
        // Item data is compared along with the text because it identifies the probe, while the row
        // number shifts whenever a probe is left out.
        std::vector<std::pair<std::string, int>> entries;
        for (int i = 0; i < combo.count(); ++i)
            entries.emplace_back(combo.itemText(i).toStdString(), combo.itemData(i).toInt());
        return entries;
    }
    CProbeColourComboBox combo;
};

// The run's probes are numbered through into its overlay. Item data 6 is missing from the list
// because the humidity probe holds that index, so row 6 carries item data 7.
TEST_F(ProbeChoiceListTest, ListsTheTemperatureProbesOfTheRunAndItsOverlays)
{
    result_grid_fixture::SRunShape shape;
    shape.overlays = {2};
    MakeRun(shape);
    run->GetProbeResult(1)->SetLabel("Top");
    using Entry = std::pair<std::string, int>;
    // The humidity probe is left out, the reference probe reads "Ref.", the
    // overlay's probes carry the overlay number.
    FillProbeComboBox(&combo, &probeColours, &loggerColours, run.get(), 0, false, false, nullptr);
    EXPECT_EQ(Entries(), (std::vector<Entry>{{"#1", 0}, {"#2 Top", 1}, {"#3 Ref.", 2}, {"#4", 3}, {"#5", 4},
                                             {"#6", 5}, {"(Overlay 1) #1", 7}, {"(Overlay 1) #2", 8}}));
    ASSERT_NE(combo.GetRecord(1), nullptr);
    EXPECT_EQ(combo.GetRecord(1)->colour, probeColours.GetProbeColour(1, -1));
    // An ordinary overlay has no logger number; -1 stands for none.
    EXPECT_EQ(combo.GetRecord(6)->number, -1);
    // Enabled ones of the base run only: the switched-off probe 5 goes.
    FillProbeComboBox(&combo, &probeColours, &loggerColours, run.get(), 0, true, true, nullptr);
    EXPECT_EQ(Entries(), (std::vector<Entry>{{"#1", 0}, {"#2 Top", 1}, {"#3 Ref.", 2}, {"#4", 3}, {"#6", 5}}));
    // A merged run of type 3: its last overlay reads like the base run, whose
    // entries are marked.
    run->SetSourceType(1);
    // With source type 1 and run type 3 only the last overlay loses its prefix. This run has a
    // single overlay, which is therefore the last one.
    run->SetRunType(3);
    FillProbeComboBox(&combo, &probeColours, &loggerColours, run.get(), 0, false, false, nullptr);
    EXPECT_EQ(combo.itemText(0).toStdString(), "#1 (base)");
    EXPECT_EQ(combo.itemText(6).toStdString(), "#1");
    // Without the palettes nothing changes.
    FillProbeComboBox(&combo, nullptr, &loggerColours, run.get(), 0, false, false, nullptr);
    // The call returns before the combo is emptied, so the eight entries of the previous fill are
    // still there.
    EXPECT_EQ(combo.count(), 8);
}

// The count of 2 sets the number of entries, not the size of the map. The map's only entry renames
// the first one to "#7 Core", and the second falls back to its position. Item data stays the
// position, 0, and not the probe number 7.
TEST_F(ProbeChoiceListTest, WithoutARunListsTheProductsProbeMap)
{
    using Entry = std::pair<std::string, int>;
    FillProbeComboBox(&combo, &probeColours, &loggerColours, nullptr, 2, false, false, nullptr);
    EXPECT_EQ(Entries(), (std::vector<Entry>{{"#1", 0}, {"#2", 1}}));
    CProduct product;
    CProbeMapEntry entry;
    entry.SetProbeNumber(7);
    entry.SetLabel("Core");
    product.AddProbeMapEntry(entry);
    FillProbeComboBox(&combo, &probeColours, &loggerColours, nullptr, 2, false, false, &product);
    EXPECT_EQ(Entries(), (std::vector<Entry>{{"#7 Core", 0}, {"#2", 1}}));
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
    // One trend is reused for all cases by changing its analysis and flags, so the unit has to be
    // worked out from the current state at each call.
    const struct { CAnalysis* analysis; unsigned flags; CString unit; } cases[] = {
        {&maximum, 0x1, temperature},
        {&maximum, 0x40, temperature},   // the spread: a difference, same unit
        {&timeAt, 0x1, CString(TimeUnitLabel(units).c_str())},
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
        // The line break and the brackets belong to the unit: when there is none, the whole text
        // is empty.
        const CString expected = c.unit.IsEmpty() ? CString() : CString("\n(") + c.unit + ")";
        EXPECT_EQ(GetTrendUnitText(&trend, units, true, true, 0), expected) << c.analysis->GetType() << " " << c.flags;
        if (!c.unit.IsEmpty()) {
            // With both switches off, the suffix is the bare unit after one space.
            EXPECT_EQ(BuildTrendUnitSuffix(&trend, &units, false, false, 0), CString(" ") + c.unit);
        }
    }
    EXPECT_TRUE(BuildTrendUnitSuffix(nullptr, &units, true, true, 0).IsEmpty());
    parameters->SetAnalysis(nullptr);
}

// FormatAnalysisValue picks the format from type and flags, and its optional last argument asks
// for a difference. A value that is not set gives the invalid text before any formatting by kind
// can show.
TEST(TrendValueTexts, AnAnalysisValueByItsKindAndTheInvalidTextWhenNotSet)
{
    CUnitsFormatter units;
    const CString invalid(units.GetInvalidValueText().c_str());
    EXPECT_EQ(FormatAnalysisValue(2, 0x1, 150.0, units), CString(units.FormatTemperature(150.0).c_str()));
    EXPECT_EQ(FormatAnalysisValue(2, 0x1, 1.5, units, true),
              CString(units.FormatTemperatureDifference(1.5, false, false, true, 2).c_str()));
    EXPECT_EQ(FormatAnalysisValue(3, 0x1, 65000.0, units), CString(units.FormatTime(65000).c_str()));
    EXPECT_EQ(FormatAnalysisValue(12, 0x1, 420.0, units), CString(units.FormatTemperatureTime(420.0).c_str()));
    // NaN needs a case of its own because it compares unequal to everything, itself included, so a
    // plain comparison with a marker value cannot find it.
    for (const double notSet : {kUnsetValue, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(FormatAnalysisValue(2, 0x1, notSet, units), invalid);
}

} // namespace trend_value_texts_test
