/*
 * Builds the solar variant of a recipe, in which the recipe type picks the result mask and the
 * starting temperatures, and comparison and most of the storage are left to CRecipe.
 * CreateDefaultAnalyses sets up the analyses, among them the slope (5) and solar (28) parameters
 * that ApplyTypeDefaults and SyncSolarTimes look up at index 0. Both do nothing until the two sets
 * exist, so the analyses have to be there first. The solar parameters hold slope settings of their
 * own, which SyncSolarTimes refills from the recipe's slope parameters.
 */
#include "kalvix/model/recipes/solar_recipe.h"

#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "platform/afx/archive.h"

namespace solar_recipe {
// The periods of contact firing's slopes, in ms.
constexpr long long kContactFiringSlopePeriodMs = 1000;

// A default temperature in °C: as it is for Celsius users, for Fahrenheit
// users the round Fahrenheit value below it.
double DefaultTemperature(double celsius, double fahrenheit, int inCelsius)
{
    // For example, 1470 °F gives 1438 * 5 / 9 = 798.9 °C, where a Celsius user gets 800. The
    // result is in °C either way, so callers pass it on with kUnitCelsius.
    return inCelsius ? celsius : (fahrenheit - 32.0) * 5.0 / 9.0;
}
} // namespace solar_recipe

IMPLEMENT_SERIAL(CSolarRecipe, CRecipe, CSolarRecipe::kSchema | VERSIONABLE_SCHEMA)

CSolarRecipe::CSolarRecipe()
{
    m_ovenStart.SetStartMode(COvenStart::modeNone);
}

bool CSolarRecipe::IsEqual(const CRecipe& other) const
{
    if (this == &other)
        return true;
    // The class adds no data members, so once the kind matches, the base comparison covers
    // everything.
    return dynamic_cast<const CSolarRecipe*>(&other) && CRecipe::IsEqual(other);
}

int CSolarRecipe::GetSolarResultMask(int recipeType)
{
    switch (recipeType) {
    case 12:
        return 28;
    case 13:
        return 380;
    case 14:
    case 15:
        return 296;
    case 16:
        return 444;
    default:
        return 0;
    }
}

void CSolarRecipe::Serialize(CArchive& ar)
{
    // The base part comes first in both directions and this class's record follows it; the record
    // carries no fields, but loading must still read it to leave the archive at the right place.
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CSolarRecipe));
        return;
    }
    UINT schema = 0;
    ReadKindClass(ar, RUNTIME_CLASS(CSolarRecipe), schema);
}

int CSolarRecipe::CreateDefaultAnalyses()
{
    return BuildDefaultAnalyses({{28, 0, true}, {2, 0, false}, {3, 0, true}, {4, 0, true}, {5, 0, true},
                                 {6, 0, false}, {12, 0, true}});
}

int CSolarRecipe::HasDefaultAnalyses() const
{
    // These are the type codes built by CreateDefaultAnalyses, so a change to one list needs the
    // same change in the other.
    return HasAnalyses({{28}, {2}, {3}, {4}, {5}, {6}, {12}}, 0);
}

void CSolarRecipe::ApplyTypeDefaults(int celsius)
{
    using solar_recipe::DefaultTemperature;
    auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(FindAnalysisParameters(CSlopeAnalysisParameters::kTypeCode, 0));
    auto* solar = dynamic_cast<CSolarAnalysisParameters*>(FindAnalysisParameters(CSolarAnalysisParameters::kTypeCode, 0));
    if (slope == nullptr || solar == nullptr)
        return;
    CTimeAtMeasurementAnalysisParameters& timeAt = solar->GetTimeAtParameters();
    timeAt.ClearLevels();
    // Leaves exactly one level however often this runs, and gives the SetLevel(0, ...) calls below
    // an entry to change. Types without a case keep 0.0.
    timeAt.AddLevel(0.0, 1, -1);
    const int type = GetRecipeType();
    switch (type) {
    // 160 °C is exactly 320 °F, round in both units, so it needs no conversion.
    case 12: timeAt.SetLevel(0, 160.0); break;
    case 13: {
        timeAt.SetLevel(0, DefaultTemperature(800.0, 1470.0, celsius));
        solar->LowTemperature = CDegreesC(DefaultTemperature(300.0, 570.0, celsius), kUnitCelsius);
        solar->HighTemperature = CDegreesC(DefaultTemperature(800.0, 1470.0, celsius), kUnitCelsius);
        const CMilliseconds period(solar_recipe::kContactFiringSlopePeriodMs);
        // The recipe's own slope set and the one nested in the solar parameters get the same
        // periods, so they agree without a call to SyncSolarTimes.
        for (CSlopeAnalysisParameters* periods : {slope, &solar->GetSlopeParameters()}) {
            periods->SetSlopePeriod(period);
            periods->SetNegativeSlopePeriod(period);
        }
        break;
    }
    case 16:
        timeAt.SetLevel(0, DefaultTemperature(400.0, 750.0, celsius));
        solar->LowTemperature = CDegreesC(DefaultTemperature(400.0, 750.0, celsius), kUnitCelsius);
        solar->HighTemperature = CDegreesC(DefaultTemperature(300.0, 570.0, celsius), kUnitCelsius);
        break;
    default: break;
    }
    // The batch processes are measured over the whole run.
    if (IsSolarBatchRecipeType(type)) {
        solar->StartTime = CMilliseconds(0);
        solar->EndTime = CMilliseconds(0);
    }
}

void CSolarRecipe::SyncSolarTimes()
{
    const auto* slope = dynamic_cast<const CSlopeAnalysisParameters*>(
        FindAnalysisParameters(CSlopeAnalysisParameters::kTypeCode, 0));
    auto* solar = dynamic_cast<CSolarAnalysisParameters*>(FindAnalysisParameters(CSolarAnalysisParameters::kTypeCode, 0));
    if (slope == nullptr || solar == nullptr)
        return;
    auto positive = [](const CMilliseconds& time) {
        // The fallback reaches only the nested copy: a recipe period of 0 stays 0 in the recipe's
        // slope parameters.
        return time.GetMilliseconds() > 0 ? time : CMilliseconds(CSlopeAnalysisParameters::kDefaultPeriodMs);
    };
    CSlopeAnalysisParameters& nested = solar->GetSlopeParameters();
    nested.SetSlopePeriod(positive(slope->GetSlopePeriod()));
    nested.SetNegativeSlopePeriod(positive(slope->GetNegativeSlopePeriod()));
    nested.SetSeparateNegativePeriod(slope->GetSeparateNegativePeriod());
}
