/*
 * Maps selection ids to analysis types, result items and value kinds, and maps a trend's current
 * item back to its id. The forward way reads one constant table through FindSpcSelection; the way
 * back uses a separate rule table in GetTrendSelectionId, because a result item can carry several
 * bits at once. A selection therefore stands in up to three tables, the catalogue, the rules and
 * the value kinds, which have to agree. Lookups that find nothing give a null, 0, -1 or 99 and
 * never an error.
 */
#include "kalvix/spc/spc_selections.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/spc/trend_analysis.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace spc_selections {
// The columns are id, limits prefix, analysis type, result item and the wave-solder mark. The
// result item is a bit set, so 33 for 24193 is bit 32 plus bit 1, and 5 for 33465 is bit 4 plus
// bit 1.
constexpr SSpcSelection kSelections[] = {
    {24104, "SPCReflowMarquonMaxDeviation", 17, 1, false},
    {24105, "SPCReflowMarquonIndex", 17, 2, false},
    {24132, "SPCPreHeatMeanSlope", 23, 1024, true},
    {24166, "SPCUniformityDeltaT", 27, 1, false},
    {24167, "SPCSolarDeltaTAtPeak", 28, 16, false},
    {24168, "SPCSolarRisingMeanSlope", 28, 64, false},
    {24169, "SPCSolarFallingMeanSlope", 28, 128, false},
    {24193, "SPCRiseFallMaximumPositiveSlope", 4, 33, false},
    {24194, "SPCRiseFallMaximumNegativeSlope", 4, 66, false},
    {24215, "SPCMaxPositiveSlopeAboveTemp", 5, 32, false},
    {33439, "SPCMaxTemp", 2, 1, false},
    {33440, "SPCMinTemp", 2, 2, false},
    {33441, "SPCDeltaT", 2, 64, false},
    {33442, "SPCTimeAboveTemp", 3, 1, false},
    {33443, "SPCTimeBelowTemp", 3, 2, false},
    {33444, "SPCRiseTimeBetween", 4, 4, false},
    {33445, "SPCFallTimeBetween", 4, 8, false},
    {33446, "SPCMaxPositiveSlope", 5, 1, false},
    {33447, "SPCMaxNegativeSlope", 5, 2, false},
    {33448, "SPCPeakDifference", 6, 0, false},
    {33449, "SPCVantrelValue", 7, 0, false},
    {33450, "SPCPreHeatMaxSlope", 23, 1, true},
    {33451, "SPCF0", 10, 1, false},
    {33452, "SPCLineSpeed", 23, 128, true},
    {33455, "SPCPcbPeakTemp", 23, 16, true},
    {33456, "SPCMainWaveContactTime", 23, 32, true},
    {33457, "SPCMainWaveContactLength", 23, 256, true},
    {33458, "SPCMainWaveParallelism", 23, 64, true},
    {33459, "SPCHeatingQISlope", 9, 1, false},
    {33460, "SPCCoolingQISlope", 9, 2, false},
    {33461, "SPCHeatWorkIndex", 8, 0, false},
    {33462, "SPCPreHeatPeakTemp", 23, 2, true},
    {33463, "SPCPreHeatDeltaT", 23, 4, true},
    {33464, "SPCPreHeatRiseTime", 23, 8, true},
    {33465, "SPCTimeAboveLiquidus", 3, 5, false},
    {33481, "SPCAreaUnderCurve", 12, 0, false},
    {33591, "SPCMeanSlopeToPeak", 5, 8, false},
    {33592, "SPCMeanSlopeLiquidusToPeak", 5, 16, false},
    {41418, "SPCSurveyMaxSpread", 18, 1, false},
    {41419, "SPCSurveyOverallPpk", 18, 2, false},
    {41420, "SPCSurveyFurnaceClass", 18, 4, false},
};

// The first rule whose bit the result item has gives the id (bit 0: any).
struct SRule
{
    // A mask tested against the result item; a rule with 0 here matches without a test, so rules
    // after it in the same list would not be reached.
    unsigned bit;
    int id;
};
struct SRules
{
    int type;
    std::initializer_list<SRule> rules;
};
} // namespace spc_selections

const SSpcSelection* FindSpcSelection(int selectionId)
{
    using namespace spc_selections;
    for (const SSpcSelection& selection : kSelections)
        if (selection.id == selectionId)
            return &selection;
    return nullptr;
}


int GetSelectionAnalysisType(int selectionId)
{
    // The catalogue is searched with the low 16 bits only, so marks a caller keeps above them do
    // not spoil the lookup: 0x10000 | 33465 gives 0x10000 | 3.
    const SSpcSelection* selection = FindSpcSelection(selectionId & 0xFFFF);
    return (selectionId & ~0xFFFF) | (selection != nullptr ? selection->analysisType : 0);
}

// The other lookups here pass the id on whole, and so does this one: an id with marks in its high
// bits finds no entry and gives 0.
int GetSelectionResultItem(int selectionId, bool repeatLastValidTemperature)
{
    const SSpcSelection* selection = FindSpcSelection(selectionId);
    if (selection == nullptr)
        return 0;
    // Adding 32 works as setting a bit, since the items of these three are 1, 2 and 5 and none has
    // that bit: 33442 gives 33. The way back still finds the id, because the rules of type 3 test
    // only bits 4, 1 and 2.
    if (repeatLastValidTemperature && (selectionId == 33442 || selectionId == 33443 || selectionId == 33465))
        return selection->resultItem + 32;
    if (repeatLastValidTemperature && selectionId == 33449)
        return 1;
    return selection->resultItem;
}

bool IsWaveSolderRunSelection(int selectionId)
{
    const SSpcSelection* selection = FindSpcSelection(selectionId);
    return selection != nullptr && selection->waveSolderRunsOnly;
}

// The chain from trend to item to analysis may break at any link, and each step passes the null
// on, so 99 covers a missing trend, item or analysis alike.
int GetTrendAnalysisType(const CTrendAnalysis* trend)
{
    const CTrendAnalysisParameters* item = trend != nullptr ? trend->GetParameters(trend->GetSelectedParameters()) : nullptr;
    const CAnalysis* analysis = item != nullptr ? item->GetAnalysis() : nullptr;
    return analysis != nullptr ? analysis->GetType() : 99;
}

int GetTrendSelectionId(const CTrendAnalysis* trend)
{
    using namespace spc_selections;
    const CTrendAnalysisParameters* item = trend != nullptr ? trend->GetParameters(trend->GetSelectedParameters()) : nullptr;
    const CAnalysis* analysis = item != nullptr ? item->GetAnalysis() : nullptr;
    if (analysis == nullptr)
        return -1;
    // Unsigned, so that the mask tests below work on plain bits.
    const unsigned r = static_cast<unsigned>(item->GetResultItem());
    // Within a type the order decides, as the first matching bit wins. Type 3 tests 4 before 1, so
    // item 5 gives 33465 and not 33442; type 23 tests 1024 first and 1 last, so item 1025 gives
    // 24132 and not 33450.
    static const SRules kRules[] = {
        {2, {{1, 33439}, {2, 33440}, {64, 33441}}},
        {3, {{4, 33465}, {1, 33442}, {2, 33443}}},
        {4, {{32, 24193}, {64, 24194}, {4, 33444}, {8, 33445}}},
        {5, {{1, 33446}, {2, 33447}, {8, 33591}, {16, 33592}, {32, 24215}}},
        {6, {{0, 33448}}},
        {7, {{0, 33449}}},
        {8, {{0, 33461}}},
        {9, {{1, 33459}, {2, 33460}}},
        {12, {{0, 33481}}},
        {17, {{1, 24104}, {2, 24105}}},
        {18, {{1, 41418}, {2, 41419}, {4, 41420}}},
        {23, {{1024, 24132}, {2, 33462}, {4, 33463}, {8, 33464}, {16, 33455}, {32, 33456}, {256, 33457}, {64, 33458},
              {128, 33452}, {1, 33450}}},
        {27, {{1, 24166}}},
        {28, {{16, 24167}, {64, 24168}, {128, 24169}}},
    };
    const int type = analysis->GetType();
    // Type 10 is compared as a whole and not by bits: item 3 contains bit 1 and still gives 0.
    if (type == 10)
        return r == 1 ? 33451 : 0;
    for (const SRules& rules : kRules)
        if (rules.type == type)
            for (const SRule& rule : rules.rules)
                if (rule.bit == 0 || (r & rule.bit) != 0)
                    return rule.id;
    // Reached both for a type without rules and for a type whose rules all miss; -1 is kept for a
    // trend that has no analysis to ask.
    return 0;
}

int GetSelectionValueKind(int selectionId)
{
    struct SSpcValueKindIds
    {
        int kind;
        std::initializer_list<int> ids;
    };
    // Temperatures such as 33439 are not listed and fall through to 0, so a new selection left out
    // here is treated as a temperature.
    static const SSpcValueKindIds kinds[] = {
        {1, {24104, 24105, 24166, 24167, 33441, 33448, 33463, 41418}},
        {2, {33442, 33443, 33444, 33445, 33456, 33458, 33464, 33465}},
        {3, {24132, 24168, 24193, 24215, 33446, 33450, 33459, 33591, 33592}},
        {4, {24169, 24194, 33447, 33460}},
        {5, {33452}},
        {6, {33457}},
        {7, {33449, 41420}},
        {8, {33461}},
        {9, {33451}},
        {10, {33481}},
        {11, {41419}},
    };
    for (const SSpcValueKindIds& entry : kinds)
        for (int id : entry.ids)
            if (id == selectionId)
                return entry.kind;
    return 0;
}

std::string GetSelectionValueKindUnit(const CUnitsFormatter& units, int valueKind)
{
    // Kinds 0 and 1 go to the default, so a temperature difference carries the same unit text as a
    // temperature, and so does a kind outside the list.
    switch (valueKind) {
    case 2: return TimeUnitLabel(units);
    case 3:
    case 4: return units.GetSlopeDisplayUnitText();
    case 5: return units.GetSpeedUnitText();
    case 6: return units.GetLengthUnitText();
    case 7:
    case 8:
    case 11: return std::string();
    case 9: return units.GetTimeUnitName(true, 2, true);
    case 10: return units.GetTemperatureTimeUnitText();
    default: return units.GetTemperatureUnitText();
    }
}
