// SPC limits remembered in the options file (section "SPCLimits").

#include "kalvix/options/global_options.h"

#include "kalvix/foundation/ini_file.h"

namespace {

const char kSpcLimits[] = "SPCLimits";

// Ties the id of an analysis item to the stem of its keys. The stems are part of the file format:
// changing one cuts users off from the limits they saved under it.
struct Prefix { int id; const char* prefix; };
const Prefix kPrefixes[] = {
    {33439, "SPCMaxTemp"}, {33440, "SPCMinTemp"}, {33441, "SPCDeltaT"}, {33465, "SPCTimeAboveLiquidus"},
    {33442, "SPCTimeAboveTemp"}, {33443, "SPCTimeBelowTemp"}, {33444, "SPCRiseTimeBetween"},
    {33445, "SPCFallTimeBetween"}, {24193, "SPCRiseFallMaximumPositiveSlope"},
    {24194, "SPCRiseFallMaximumNegativeSlope"}, {33446, "SPCMaxPositiveSlope"}, {33447, "SPCMaxNegativeSlope"},
    {33591, "SPCMeanSlopeToPeak"}, {33592, "SPCMeanSlopeLiquidusToPeak"}, {24215, "SPCMaxPositiveSlopeAboveTemp"},
    {33448, "SPCPeakDifference"}, {33449, "SPCVantrelValue"}, {33450, "SPCPreHeatMaxSlope"},
    {24132, "SPCPreHeatMeanSlope"}, {33456, "SPCMainWaveContactTime"}, {33457, "SPCMainWaveContactLength"},
    {33458, "SPCMainWaveParallelism"}, {33452, "SPCLineSpeed"}, {33459, "SPCHeatingQISlope"},
    {33460, "SPCCoolingQISlope"}, {33461, "SPCHeatWorkIndex"}, {33451, "SPCF0"}, {33481, "SPCAreaUnderCurve"},
    {24104, "SPCReflowMarquonMaxDeviation"}, {24105, "SPCReflowMarquonIndex"}, {24166, "SPCUniformityDeltaT"},
    {24167, "SPCSolarDeltaTAtPeak"}, {24168, "SPCSolarRisingMeanSlope"}, {24169, "SPCSolarFallingMeanSlope"},
    {33462, "SPCPreHeatPeakTemp"}, {33463, "SPCPreHeatDeltaT"}, {33464, "SPCPreHeatRiseTime"},
    {33455, "SPCPcbPeakTemp"}, {41418, "SPCSurveyMaxSpread"}, {41419, "SPCSurveyOverallPpk"},
    {41420, "SPCSurveyFurnaceClass"},
};

} // namespace

// Linear search, where the first entry with the id wins. An id that is not in the table gives an
// empty string.
CString CGlobalOptions::GetSPCLimitsKeyPrefix(int itemId)
{
    for (const Prefix& p : kPrefixes)
        if (p.id == itemId)
            return p.prefix;
    return CString();
}

// Returns 1 when the flag and the five limits were read, otherwise 0. Reading stops at the first
// missing key, so after a 0 some of the arguments may already hold values from the file; callers
// should use them only after a 1.
int CGlobalOptions::LoadSPCLimits(int itemId, int& oneSet, double& outerUpper, double& innerUpper, double& target,
                                  double& innerLower, double& outerLower) const
{
    const CIniFile* ini = GetIniFile();
    if (!ini)
        return 0;
    const std::string prefix = GetSPCLimitsKeyPrefix(itemId).str();
    if (!ini->ReadInt(kSpcLimits, prefix + "OneSetOfLimits", oneSet))
        return 0;
    // The two arrays are matched by index, so their order must change together.
    double* const values[] = {&outerUpper, &innerUpper, &target, &innerLower, &outerLower};
    const char* const keys[] = {"OuterUpper", "InnerUpper", "Target", "InnerLower", "OuterLower"};
    for (int i = 0; i < 5; ++i)
        if (!ini->ReadDouble(kSpcLimits, prefix + keys[i], *values[i]))
            return 0;
    return 1;
}

// Writes the same six keys that LoadSPCLimits requires. For item 33441 they run from
// "SPCDeltaTOneSetOfLimits" to "SPCDeltaTOuterLower". A suffix renamed here must be renamed in
// LoadSPCLimits too, or the load returns 0 for limits just saved. Without an ini file nothing
// happens, and the caller is not told.
void CGlobalOptions::SaveSPCLimits(int itemId, int oneSet, double outerUpper, double innerUpper, double target,
                                   double innerLower, double outerLower)
{
    CIniFile* ini = GetIniFile();
    if (!ini)
        return;
    const std::string prefix = GetSPCLimitsKeyPrefix(itemId).str();
    ini->WriteInt(kSpcLimits, prefix + "OneSetOfLimits", oneSet);
    ini->WriteDouble(kSpcLimits, prefix + "OuterUpper", outerUpper, 10);
    ini->WriteDouble(kSpcLimits, prefix + "InnerUpper", innerUpper, 10);
    ini->WriteDouble(kSpcLimits, prefix + "Target", target, 10);
    ini->WriteDouble(kSpcLimits, prefix + "InnerLower", innerLower, 10);
    ini->WriteDouble(kSpcLimits, prefix + "OuterLower", outerLower, 10);
}
