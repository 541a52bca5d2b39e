// The display settings of the analysis kinds in the options file: one
// section per kind, every value an integer ("%d") unless noted.

#include "kalvix/options/global_options.h"

#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/ini_file.h"

#include "platform/win/private_profile.h"

#include <initializer_list>

namespace {

// Negative markers that share a field with the switch numbers and send a key to its own setter
// instead of SetSwitch.
constexpr int kSort = -1;
constexpr int kOrientation = -2;

// Ties one key of the file to the option it stands for. The same entry serves reading and writing,
// so the two directions cannot disagree about a name.
struct Key
{
    const char* name;
    int which; // kSort, kOrientation or a switch of the kind
};

// A key that is absent or cannot be read leaves its option alone. The defaults are therefore
// whatever the caller's object holds before the load.
void ReadKeys(const CIniFile& ini, const char* section, CAnalysisDisplayOptions& o, std::initializer_list<Key> keys)
{
    for (const Key& k : keys)
    {
        int v;
        if (!ini.ReadInt(section, k.name, v))
            continue;
        if (k.which == kSort)
            o.SetSortBy(v);
        else if (k.which == kOrientation)
            o.SetGridOrientation(v);
        else
            o.SetSwitch(k.which, v);
    }
}

// The counterpart of ReadKeys. It writes an entry for every key of the list, also for options that
// still have their default.
void WriteKeys(CIniFile& ini, const char* section, const CAnalysisDisplayOptions& o, std::initializer_list<Key> keys)
{
    for (const Key& k : keys)
    {
        const int v = k.which == kSort ? o.GetSortBy() : k.which == kOrientation ? o.GetGridOrientation() : o.GetSwitch(k.which);
        ini.WriteInt(section, k.name, v);
    }
}

// Names an entry of a list that counts from 1, such as "TimeReached#1".
std::string Hash(const char* name, int i)
{
    return std::string(name) + "#" + CIniFile::FormatInt(i);
}

// Names an entry of a list that counts from 0, with no separator, such as "BakeChartColor0".
std::string Num(const char* name, int i)
{
    return std::string(name) + CIniFile::FormatInt(i);
}

// Per-threshold lists of the time-at and humidity kinds.
void ReadThresholds(const CIniFile& ini, const char* section, const char* countKey, const char* firstKey,
                    const char* secondKey, CThresholdDisplayOptions& o)
{
    // A missing count and a count of zero or less both end here with the lists untouched.
    int n = 0;
    if (!ini.ReadInt(section, countKey, n) || n <= 0)
        return;
    // Entries are numbered from 1 in the file and are appended to what the two lists already hold.
    for (int i = 1; i <= n; ++i)
    {
        int v;
        if (ini.ReadInt(section, Hash(firstKey, i), v))
            o.m_showTimeAt.push_back(v);
        if (ini.ReadInt(section, Hash(secondKey, i), v))
            o.m_showTimeReached.push_back(v);
    }
}

// The count is written also when it is 0, so thresholds removed since the
// last save are not read back.
void WriteThresholds(CIniFile& ini, const char* section, const char* countKey, const char* firstKey,
                     const char* secondKey, const CThresholdDisplayOptions& o)
{
    // The first list alone sets the count. With two time-at values and one time-reached value the
    // count is 2, and the second time-reached key gets 0, so both keys exist for each number
    // written.
    const int n = static_cast<int>(o.m_showTimeAt.size());
    ini.WriteInt(section, countKey, n);
    for (int i = 1; i <= n; ++i)
    {
        ini.WriteInt(section, Hash(firstKey, i), o.m_showTimeAt[i - 1]);
        const int reached = i <= static_cast<int>(o.m_showTimeReached.size()) ? o.m_showTimeReached[i - 1] : 0;
        ini.WriteInt(section, Hash(secondKey, i), reached);
    }
}

// One entry of a colour list: a palette index, or in files before version 2
// a colour number of the older format.
int ReadPaletteEntry(const CIniFile& ini, const char* section, const std::string& key, int version, int def,
                     const CProbeColors& palette)
{
    // The default is returned as it is, without mapping, so it must already be a palette index
    // even when the file is an older one.
    int v;
    if (!ini.ReadInt(section, key, v))
        return def;
    if (version >= 2)
        return v;
    return palette.MapLegacyColour(v);
}

// Writes a section's keys as one replacement of the file (unless a save of
// the whole options file is already building it).
class Batch
{
public:
    // The update is owned only if none was running and this one could be started. The test of
    // IsUpdating comes first so that BeginUpdate is not called inside a running update.
    explicit Batch(CIniFile& ini) : m_ini(ini), m_own(!ini.IsUpdating() && ini.BeginUpdate()) {}
    // Committing in the destructor covers each return path of a save function. A batch that does
    // not own the update leaves the commit to the code that started it.
    ~Batch()
    {
        if (m_own)
            m_ini.CommitUpdate();
    }
    // A copy would carry the ownership flag along and commit the same update twice.
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    CIniFile& m_ini;
    bool m_own;
};

} // namespace

// The common first step of the load functions. It tells whether the options file can be read, and
// a false result makes them return 0 before any key is looked up.
bool CGlobalOptions::BeginDisplayLoad(CAnalysisDisplayOptions* options)
{
    // Done ahead of the file checks, because this value comes from the options in memory; it is
    // set even when the load then fails. A caller without such an options object passes null.
    if (options)
        options->SetShowDotsOnTabs(m_ShowDotsOnTabs);
    const CIniFile* ini = GetIniFile();
    if (!ini)
        return false;
    using kalvix::win::ProfileOpenResult;
    const ProfileOpenResult r = kalvix::win::ProbeProfileFile(ini->GetPath());
    // A sharing violation means that the file exists and is held open elsewhere at this moment, so
    // the load goes on. Any other failure to open it ends the load.
    return r == ProfileOpenResult::ok || r == ProfileOpenResult::sharingViolation;
}

// ---------------------------------------------------------------------------
// Kinds with plain switch lists

#define KALVIX_SIMPLE_DISPLAY(Name, Type, Section, ...) \
    int CGlobalOptions::Load##Name##DisplayOptions(Type* options) \
    { \
        if (!options || !BeginDisplayLoad(options)) \
            return 0; \
        ReadKeys(*GetIniFile(), Section, *options, {__VA_ARGS__}); \
        return 1; \
    } \
    int CGlobalOptions::Save##Name##DisplayOptions(const Type* options) \
    { \
        if (!options || !GetIniFile()) \
            return 0; \
        Batch batch(*GetIniFile()); \
        WriteKeys(*GetIniFile(), Section, *options, {__VA_ARGS__}); \
        return 1; \
    }

using MaxMin = CMaximumMinimumAnalysisDisplayOptions;
// The macro turns this one key list into both a load and a save function. A switch added to the
// list is thereby read and written at once. The load returns 0 for null options or an unreadable
// file, the save for null options or when there is no options file object.
KALVIX_SIMPLE_DISPLAY(MaxMin, MaxMin, "MAXMIN_ANALYSIS_DISPLAY",
                      {"ShowMaximumMeasurement", MaxMin::kShowMaximumMeasurement},
                      {"ShowTimeReachedMaximum", MaxMin::kShowTimeReachedMaximum},
                      {"ShowMinimumMeasurement", MaxMin::kShowMinimumMeasurement},
                      {"ShowTimeReachedMinimum", MaxMin::kShowTimeReachedMinimum},
                      {"ShowDeviation", MaxMin::kShowDeviation},
                      {"ShowStandardDeviation", MaxMin::kShowStandardDeviation},
                      {"ShowMeanMeasurement", MaxMin::kShowMeanMeasurement}, {"ShowDeltaT", MaxMin::kShowDeltaT},
                      {"MaxMinSortBy", kSort}, {"MaxMinGridOrientation", kOrientation})

using Slope = CSlopeAnalysisDisplayOptions;
// The key strings are the file format and must be kept letter for letter. Under a changed spelling
// ReadKeys finds nothing in existing files, and the option silently keeps the caller's default.
KALVIX_SIMPLE_DISPLAY(Slope, Slope, "SLOPE_ANALYSIS_DISPLAY", {"ShowPositiveSlope", Slope::kShowPositiveSlope},
                      {"ShowTimeReachedPostive", Slope::kShowTimeReachedPositive},
                      {"ShowNegativeSlope", Slope::kShowNegativeSlope},
                      {"ShowTimeReachedNegative", Slope::kShowTimeReachedNegative},
                      {"ShowMeanSlope", Slope::kShowMeanSlope}, {"SlopeSortBy", kSort},
                      {"SlopeGridOrientation", kOrientation})

KALVIX_SIMPLE_DISPLAY(PeakDifference, CPeakDifferenceAnalysisDisplayOptions, "PEAK_DIFF_ANALYSIS_DISPLAY",
                      {"PeakDiffSortBy", kSort}, {"PeakDiffGridOrientation", kOrientation})

using Easy = CEasyRecipePredictionReflowAnalysisDisplayOptions;
// Key names follow no common pattern across the kinds: the orientation key here has no "Grid" in
// it. They cannot be built from the section name and have to be listed in full.
KALVIX_SIMPLE_DISPLAY(EasyRecipePrediction, Easy, "EASY_RECIPE_PREDICTION_SECTION",
                      {"EasyRecipePredictionShowOverallProfileSlopes", Easy::kShowOverallProfileSlopes},
                      {"EasyRecipePredictionShowRamp", Easy::kShowRamp},
                      {"EasyRecipePredictionShowSoak", Easy::kShowSoak},
                      {"EasyRecipePredictionShowSpike", Easy::kShowSpike},
                      {"EasyRecipePredictionShowTimeAbove", Easy::kShowTimeAbove},
                      {"EasyRecipePredictionSortBy", kSort}, {"EasyRecipePredictionOrientation", kOrientation})

using Value = CVantrelValueAnalysisDisplayOptions;
// Keys are looked up by name, so the sort key may stand first here and last in other lists; the
// order affects only the sequence of writes.
KALVIX_SIMPLE_DISPLAY(VantrelValue, Value, "VANTREL_VALUE_ANALYSIS_DISPLAY", {"VantrelValueSortBy", kSort},
                      {"VantrelValueTimeAboveLow", Value::kTimeAboveLow},
                      {"VantrelValueTimeAboveMid", Value::kTimeAboveMid},
                      {"VantrelValueTimeAboveHigh", Value::kTimeAboveHigh},
                      {"VantrelValueGridOrientation", kOrientation})

KALVIX_SIMPLE_DISPLAY(Chill, CChillAnalysisDisplayOptions, "RISEFALL_CHILL_ANALYSIS_DISPLAY",
                      {"RiseFallChillSortBy", kSort}, {"RiseFallChillDisplayGridOrientation", kOrientation})

using Wave = CWaveSolderAnalysisDisplayOptions;
// An older file that lacks some of these keys still loads. The switches it does not mention keep
// the caller's values, and the next save writes the complete set.
KALVIX_SIMPLE_DISPLAY(WaveSolder, Wave, "WAVE_SOLDER_ANALYSIS_DISPLAY", {"WaveSolderSortBy", kSort},
                      {"WaveSolderDisplayGridOrientation", kOrientation},
                      {"WaveSolderShowPreHeat", Wave::kShowPreHeat}, {"WaveSolderShowMaxSlope", Wave::kShowMaxSlope},
                      {"WaveSolderShowMeanSlope", Wave::kShowMeanSlope},
                      {"WaveSolderShowPeakTemp", Wave::kShowPeakTemp}, {"WaveSolderShowDeltaT", Wave::kShowDeltaT},
                      {"WaveSolderShowRiseTime", Wave::kShowRiseTime}, {"WaveSolderShowPCBPeak", Wave::kShowPCBPeak},
                      {"WaveSolderShowMainWave", Wave::kShowMainWave},
                      {"WaveSolderShowChipWave", Wave::kShowChipWave},
                      {"WaveSolderShowContactTime", Wave::kShowContactTime},
                      {"WaveSolderShowContactLength", Wave::kShowContactLength},
                      {"WaveSolderShowParallelism", Wave::kShowParallelism},
                      {"WaveSolderShowTotalContactTime", Wave::kShowTotalContactTime},
                      {"WaveSolderShowLineSpeed", Wave::kShowLineSpeed},
                      {"WaveSolderShowWaveDeltaT", Wave::kShowWaveDeltaT})

using QI = CQIAnalysisDisplayOptions;
// The switch constants come from the kind's own class, as SetSwitch takes the numbering of the
// object it is called on. Constants of another kind would compile, being plain integers, and set
// the wrong switch.
KALVIX_SIMPLE_DISPLAY(QI, QI, "QI_ANALYSIS_DISPLAY", {"QISortBy", kSort}, {"QIDisplayGridOrientation", kOrientation},
                      {"QIShowHeatingSlope", QI::kShowHeatingSlope}, {"QIShowCoolingSlope", QI::kShowCoolingSlope},
                      {"QIShowHeatingIndex", QI::kShowHeatingIndex}, {"QIShowCoolingIndex", QI::kShowCoolingIndex})

KALVIX_SIMPLE_DISPLAY(HWI, CHWIAnalysisDisplayOptions, "HWI_ANALYSIS_DISPLAY", {"HWISortBy", kSort},
                      {"HWIDisplayGridOrientation", kOrientation})

using Trend = CTrendAnalysisDisplayOptions;
// This kind has no sort key, so its sort order is neither loaded nor saved.
KALVIX_SIMPLE_DISPLAY(Trend, Trend, "TREND_ANALYSIS_DISPLAY", {"TrendGridOrientation", kOrientation},
                      {"ShowTrendMax", Trend::kShowMax}, {"ShowTrendMin", Trend::kShowMin},
                      {"ShowTrendMean", Trend::kShowMean}, {"ShowTrendSD", Trend::kShowSD},
                      {"ShowTrendPp", Trend::kShowPp}, {"ShowTrendPpk", Trend::kShowPpk},
                      {"ShowTrendCp", Trend::kShowCp}, {"ShowTrendCpk", Trend::kShowCpk},
                      {"ShowTrendOverall", Trend::kShowOverall}, {"ShowTrendWithinSpec", Trend::kShowWithinSpec})

KALVIX_SIMPLE_DISPLAY(ZAVFurnaceSurvey, CAnalysisDisplayOptions, "ZAV_FURNACE_SURVEY_ANALYSIS_DISPLAY",
                      {"ZAVFurnaceSurveySortBy", kSort}, {"ZAVFurnaceSurveyGridOrientation", kOrientation})

using Marquon = CReflowMarquonAnalysisDisplayOptions;
// The list ends the uses of the macro, which is undefined right below. The kinds after it need
// steps between their keys or a rule after reading, and so have written-out functions.
KALVIX_SIMPLE_DISPLAY(ReflowMarquon, Marquon, "REFLOW_MARQUON_ANALYSIS_DISPLAY", {"ReflowMarquonSortBy", kSort},
                      {"ReflowMarquonGridOrientation", kOrientation},
                      {"ReflowMarquonShowProbesPicture", Marquon::kShowProbesPicture})

#undef KALVIX_SIMPLE_DISPLAY

namespace {
using Ramp = CRampUpAnalysisDisplayOptions;
// Shared by the load and the save below, which must name the same section to find each other's
// values.
const char kRampUpDisplaySection[] = "RAMP_UP_ANALYSIS_DISPLAY";
}  // namespace

// The ramp-up grid shows at least its ramp rate.
int CGlobalOptions::LoadRampUpDisplayOptions(Ramp* options)
{
    if (!options || !BeginDisplayLoad(options))
        return 0;
    ReadKeys(*GetIniFile(), kRampUpDisplaySection, *options,
             {{"RampUpSortBy", kSort}, {"RampUpGridOrientation", kOrientation},
              {"ShowRampRate", Ramp::kShowRampRate}, {"ShowNominalCure", Ramp::kShowNominalCure}});
    // Runs after the keys are read, so it also catches a file that holds 0 for both switches: 0
    // and 0 become 1 and 0. The correction stays in the caller's object and reaches the file with
    // the next save.
    if (!options->GetSwitch(Ramp::kShowRampRate) && !options->GetSwitch(Ramp::kShowNominalCure))
        options->SetSwitch(Ramp::kShowRampRate, 1);
    return 1;
}

// Stores the switches as they are, including both off; the rule that one must be shown is applied
// on loading.
int CGlobalOptions::SaveRampUpDisplayOptions(const Ramp* options)
{
    if (!options || !GetIniFile())
        return 0;
    Batch batch(*GetIniFile());
    WriteKeys(*GetIniFile(), kRampUpDisplaySection, *options,
              {{"RampUpSortBy", kSort}, {"RampUpGridOrientation", kOrientation},
               {"ShowRampRate", Ramp::kShowRampRate}, {"ShowNominalCure", Ramp::kShowNominalCure}});
    return 1;
}

// ---------------------------------------------------------------------------
// Kinds with rules of their own

namespace {
// Each section name below is used by both the load and the save of its kind. Changing one would
// leave the settings in existing files behind under the old name.
const char kTimeAtDisplaySection[] = "TIMEAT_ANALYSIS_DISPLAY";
const char kHumidity[] = "HUMIDITY_ANALYSIS_DISPLAY";
const char kRiseFall[] = "RISEFALL_ANALYSIS_DISPLAY";
const char kReflow[] = "REFLOW_ANALYSIS_DISPLAY";
const char kFurnaceDisplaySection[] = "FURNACE_SURVEY_ANALYSIS_DISPLAY";
const char kBakeChartSection[] = "BAKE_CHART_ANALYSIS_DISPLAY";
const char kF0[] = "F0_ANALYSIS_DISPLAY";
const char kArea[] = "AREA_UNDER_CURVE_ANALYSIS_DISPLAY";
const char kViewData[] = "VIEW_DATA_ANALYSIS_DISPLAY";

// Indexed by the switch numbers of CRangeDisplayOptions, so the order must follow those constants.
// If a switch is added without a key here, its place holds a null pointer, which Hash would hand
// to std::string.
const char* const kRangeKeys[CRangeDisplayOptions::kSwitches] = {
    "ShowRiseTime", "ShowRisingSlope", "ShowMaxPositiveSlope", "ShowFallTime", "ShowFallingSlope",
    "ShowMaxNegativeSlope", "ShowTimeBetween",
};
// Indexed by the zone switch number in the same way, but completed by Num with a zone counted from
// 0, as in "ProfileZoneShowAverageSlope0".
const char* const kZoneKeys[CReflowAnalysisDisplayOptions::kZoneSwitches] = {
    "ProfileZoneShowAverageSlope", "ProfileZoneShowMaximumSlope", "ProfileZoneShowExitTemperature",
};
} // namespace

// Combines the plain keys with the list of thresholds. The options object serves both readers, as
// it is a set of display options and a set of threshold options at once.
int CGlobalOptions::LoadTimeAtDisplayOptions(CTimeAtMeasurementAnalysisDisplayOptions* options)
{
    if (!options || !BeginDisplayLoad(options))
        return 0;
    const CIniFile& ini = *GetIniFile();
    ReadKeys(ini, kTimeAtDisplaySection, *options, {{"TimeAtSortBy", kSort}});
    // The keys for the first threshold are "TimeAboveBelow#1" and "TimeReached#1"; the count key
    // has to be present for any of them to be read.
    ReadThresholds(ini, kTimeAtDisplaySection, "NumberOfThresholds", "TimeAboveBelow", "TimeReached", *options);
    ReadKeys(ini, kTimeAtDisplaySection, *options, {{"TimeAtGridOrientation", kOrientation}});
    return 1;
}

// Uses the same threshold key names as the load; they are passed in as text in both places and
// have to be changed together.
int CGlobalOptions::SaveTimeAtDisplayOptions(const CTimeAtMeasurementAnalysisDisplayOptions* options)
{
    if (!options || !GetIniFile())
        return 0;
    // Opened before the first write and closed on return, so that the count and the threshold
    // entries it describes reach the file together.
    Batch batch(*GetIniFile());
    CIniFile& ini = *GetIniFile();
    WriteKeys(ini, kTimeAtDisplaySection, *options, {{"TimeAtSortBy", kSort}});
    WriteThresholds(ini, kTimeAtDisplaySection, "NumberOfThresholds", "TimeAboveBelow", "TimeReached", *options);
    WriteKeys(ini, kTimeAtDisplaySection, *options, {{"TimeAtGridOrientation", kOrientation}});
    return 1;
}

// Works like the time-at kind with measurement switches added. The threshold keys have longer
// names of their own but the same numbering from 1.
int CGlobalOptions::LoadHumidityDisplayOptions(CHumidityAnalysisDisplayOptions* options)
{
    using H = CHumidityAnalysisDisplayOptions;
    if (!options || !BeginDisplayLoad(options))
        return 0;
    const CIniFile& ini = *GetIniFile();
    ReadKeys(ini, kHumidity, *options,
             {{"HumidityShowMaximumMeasurement", H::kShowMaximumMeasurement},
              {"HumidityShowMinimumMeasurement", H::kShowMinimumMeasurement},
              {"HumidityShowMeanMeasurement", H::kShowMeanMeasurement},
              {"HumidityMaxMinSortBy", kSort}});
    // Arguments go in the order count key, time-at key, time-reached key. All three are plain
    // strings, so the compiler would not notice a swap.
    ReadThresholds(ini, kHumidity, "HumidityTimeAtNumberOfThresholds", "HumidityTimeAtShowTimeAt",
                   "HumidityTimeAtShowTimeReached", *options);
    ReadKeys(ini, kHumidity, *options, {{"HumidityDisplayGridOrientation", kOrientation}});
    return 1;
}

// The key names repeat those of the load. A switch added to one list must be added to the other,
// since no shared table joins them here.
int CGlobalOptions::SaveHumidityDisplayOptions(const CHumidityAnalysisDisplayOptions* options)
{
    using H = CHumidityAnalysisDisplayOptions;
    if (!options || !GetIniFile())
        return 0;
    Batch batch(*GetIniFile());
    CIniFile& ini = *GetIniFile();
    WriteKeys(ini, kHumidity, *options,
              {{"HumidityShowMaximumMeasurement", H::kShowMaximumMeasurement},
               {"HumidityShowMinimumMeasurement", H::kShowMinimumMeasurement},
               {"HumidityShowMeanMeasurement", H::kShowMeanMeasurement},
               {"HumidityMaxMinSortBy", kSort}});
    WriteThresholds(ini, kHumidity, "HumidityTimeAtNumberOfThresholds", "HumidityTimeAtShowTimeAt",
                    "HumidityTimeAtShowTimeReached", *options);
    WriteKeys(ini, kHumidity, *options, {{"HumidityDisplayGridOrientation", kOrientation}});
    return 1;
}

// Resolves each range switch in layers: shown by default, then the unsuffixed key, then the
// numbered key of the range. The later layer wins where the file holds it.
int CGlobalOptions::LoadRiseFallDisplayOptions(CRiseFallAnalysisDisplayOptions* options)
{
    if (!options || !BeginDisplayLoad(options))
        return 0;
    const CIniFile& ini = *GetIniFile();
    // The unsuffixed keys of older files preset every range; a key the file
    // does not hold leaves the value shown, so that a range added in a
    // settings file that never held these keys shows its results.
    int preset[5] = {1, 1, 1, 1, 1};
    // Maps the five presets to their switch numbers. The two steepest-slope switches are absent,
    // as they are given a value separately in presetRange.
    const int presetSlots[5] = {CRangeDisplayOptions::kShowRiseTime, CRangeDisplayOptions::kShowRisingSlope,
                                CRangeDisplayOptions::kShowFallTime, CRangeDisplayOptions::kShowFallingSlope,
                                CRangeDisplayOptions::kShowTimeBetween};
    bool olderFile = false;
    // ReadInt stands left of the || so that it runs for all five keys. The other way round, the
    // first key found would stop the rest from being read.
    for (int i = 0; i < 5; ++i)
        olderFile = ini.ReadInt(kRiseFall, kRangeKeys[presetSlots[i]], preset[i]) || olderFile;
    // Gives a range its starting values: the five presets, and one common value for both
    // steepest-slope switches.
    auto presetRange = [&](CRangeDisplayOptions& r, int maxSlopes) {
        for (int i = 0; i < 5; ++i)
            r.m_show[presetSlots[i]] = preset[i];
        r.m_show[CRangeDisplayOptions::kShowMaxPositiveSlope] = maxSlopes;
        r.m_show[CRangeDisplayOptions::kShowMaxNegativeSlope] = maxSlopes;
    };
    int n = 0;
    // Without a count the list is replaced by five fresh ranges. A count of 0 is different: it is
    // a stored answer and leaves the caller's ranges as they are.
    if (!ini.ReadInt(kRiseFall, "RiseFallNumberOfRanges", n))
    {
        // An older file's ranges had no steepest slopes; a file without
        // any of these keys shows every value.
        options->m_ranges.assign(5, CRangeDisplayOptions());
        for (CRangeDisplayOptions& r : options->m_ranges)
            presetRange(r, olderFile ? 0 : 1);
    }
    else if (n > 0)
    {
        // The list only grows. With seven ranges in the object and a count of 5, the last two keep
        // what the caller set.
        if (static_cast<int>(options->m_ranges.size()) < n)
            options->m_ranges.resize(n);
        for (int t = 1; t <= n; ++t)
        {
            CRangeDisplayOptions& r = options->m_ranges[t - 1];
            // The presets must come before the numbered keys, which then override them one by one.
            // With "ShowRiseTime" 0 and "ShowRiseTime#1" 1 in the file and a count of 2, range 1
            // shows the rise time and range 2 does not.
            presetRange(r, 1);
            for (int s = 0; s < CRangeDisplayOptions::kSwitches; ++s)
                ini.ReadInt(kRiseFall, Hash(kRangeKeys[s], t), r.m_show[s]);
        }
    }
    ReadKeys(ini, kRiseFall, *options, {{"RiseFallSortBy", kSort}, {"RiseFallGridOrientation", kOrientation}});
    return 1;
}

// Writes the numbered keys alone. An unsuffixed key from an older file is left there, and the
// numbered keys take precedence over it when the file is loaded again.
int CGlobalOptions::SaveRiseFallDisplayOptions(const CRiseFallAnalysisDisplayOptions* options)
{
    if (!options || !GetIniFile())
        return 0;
    Batch batch(*GetIniFile());
    CIniFile& ini = *GetIniFile();
    // Written for an empty list too. Without the key the next load would take the file for an
    // older one and create five ranges.
    ini.WriteInt(kRiseFall, "RiseFallNumberOfRanges", static_cast<int>(options->m_ranges.size()));
    // Ranges sit at index 0 and up in memory but are numbered from 1 in the file, so index 0 is
    // saved under "ShowRiseTime#1" and its siblings.
    for (size_t t = 0; t < options->m_ranges.size(); ++t)
        for (int s = 0; s < CRangeDisplayOptions::kSwitches; ++s)
            ini.WriteInt(kRiseFall, Hash(kRangeKeys[s], static_cast<int>(t) + 1), options->m_ranges[t].m_show[s]);
    WriteKeys(ini, kRiseFall, *options, {{"RiseFallSortBy", kSort}, {"RiseFallGridOrientation", kOrientation}});
    return 1;
}

namespace {
using Reflow = CReflowAnalysisDisplayOptions;
// Shared by load and save. As the list is itself a variable at namespace scope, the array behind
// it lasts as long as the variable; a list returned from a function would point to an array that
// is gone.
const std::initializer_list<Key> kReflowKeys = {
    {"ReflowShowMaxPositiveSlope", Reflow::kShowMaxPositiveSlope},
    {"ReflowShowMaxPositiveSlopeTime", Reflow::kShowMaxPositiveSlopeTime},
    {"ReflowShowRiseTime", Reflow::kShowRiseTime},
    {"ReflowShowRiseTimeToPeak", Reflow::kShowRiseTimeToPeak},
    {"ReflowShowMeanSlopeToPeak", Reflow::kShowMeanSlopeToPeak},
    {"ReflowShowMeanSlopeThresholdToPeak", Reflow::kShowMeanSlopeThresholdToPeak},
    {"ReflowShowPositiveSlopeAboveThreshold", Reflow::kShowPositiveSlopeAboveThreshold},
    {"ReflowShowTimeAboveLiquidus", Reflow::kShowTimeAboveLiquidus},
    {"ReflowShowPeakDifference", Reflow::kShowPeakDifference},
    {"ReflowShowTimeAbovePeakMinusOffset", Reflow::kShowTimeAbovePeakMinusOffset},
    {"ReflowShowDeltaT", Reflow::kShowDeltaT},
    {"ReflowShowMaxNegativeSlope", Reflow::kShowMaxNegativeSlope},
    {"ReflowSortBy", kSort},
    {"ReflowGridOrientation", kOrientation},
};
} // namespace

// Reads the switches of the profile zones and then the plain keys. If the file has no zone count,
// the zone switches are skipped and keep the caller's values.
int CGlobalOptions::LoadReflowDisplayOptions(CReflowAnalysisDisplayOptions* options, int defaultZones)
{
    if (!options || !BeginDisplayLoad(options))
        return 0;
    const CIniFile& ini = *GetIniFile();
    int stored = 0;
    if (ini.ReadInt(kReflow, "ReflowNumberOfProfileZones", stored))
    {
        // The object must have room for the stored zones before their switches are set. A smaller
        // stored count does not shrink it.
        if (stored > defaultZones)
            options->SetProfileZoneCount(stored);
        // The larger of the two counts. With 5 default zones, a stored count of 3 still looks for
        // zones 0 to 4, and a stored 7 looks for zones 0 to 6; keys that are not there change
        // nothing.
        const int zones = stored > defaultZones ? stored : defaultZones;
        for (int z = 0; z < zones; ++z)
            for (int s = 0; s < CReflowAnalysisDisplayOptions::kZoneSwitches; ++s)
            {
                int v;
                if (ini.ReadInt(kReflow, Num(kZoneKeys[s], z), v))
                    options->SetProfileZoneSwitch(z, s, v);
            }
    }
    ReadKeys(ini, kReflow, *options, kReflowKeys);
    return 1;
}

// Stores the zone count of the object itself, so zones beyond the defaults are found again by the
// next load.
int CGlobalOptions::SaveReflowDisplayOptions(const CReflowAnalysisDisplayOptions* options)
{
    if (!options || !GetIniFile())
        return 0;
    Batch batch(*GetIniFile());
    CIniFile& ini = *GetIniFile();
    ini.WriteInt(kReflow, "ReflowNumberOfProfileZones", options->GetProfileZoneCount());
    // Zones are numbered from 0 here, unlike the thresholds and ranges, so the names are built
    // with Num and not with Hash.
    for (int z = 0; z < options->GetProfileZoneCount(); ++z)
        for (int s = 0; s < CReflowAnalysisDisplayOptions::kZoneSwitches; ++s)
            ini.WriteInt(kReflow, Num(kZoneKeys[s], z), options->GetProfileZoneSwitch(z, s));
    WriteKeys(ini, kReflow, *options, kReflowKeys);
    return 1;
}

namespace {
using Furnace = CFurnaceSurveyAnalysisDisplayOptions;
// The keys are split into two lists because a value that is not an integer is handled between
// them, by calls of its own in the load and the save.
const std::initializer_list<Key> kFurnaceKeysBefore = {
    {"FurnaceSurveyShowFurnaceClass", Furnace::kShowFurnaceClass},
    {"FurnaceSurveyShowMinimum", Furnace::kShowMinimum},
    {"FurnaceSurveyShowMaximum", Furnace::kShowMaximum},
    {"FurnaceSurveyShowMean", Furnace::kShowMean},
    {"FurnaceSurveyShowSpread", Furnace::kShowSpread},
    {"FurnaceSurveyShowMaxSpread", Furnace::kShowMaxSpread},
    {"FurnaceSurveyShowDeviationFromSet", Furnace::kShowDeviationFromSet},
    {"FurnaceSurveyShowMaxDeviationFromSet", Furnace::kShowMaxDeviationFromSet},
    {"FurnaceSurveyShowRecoveryTime", Furnace::kShowRecoveryTime},
    {"FurnaceSurveyShowPpk", Furnace::kShowPpk},
    {"FurnaceSurveyShowOverallPpk", Furnace::kShowOverallPpk},
    {"FurnaceSurveyShowThermocoupleCorrection", Furnace::kShowThermocoupleCorrection},
    {"FurnaceSurveyShowLoggerCorrection", Furnace::kShowLoggerCorrection},
    {"FurnaceSurveyShowResults", Furnace::kShowResults},
    {"FurnaceSurveyRestrictResultsDisplay", Furnace::kRestrictResultsDisplay},
};
// Not all of these are on/off switches. The two colours go through SetSwitch as well, so their
// numbers must pass through unchanged and not be reduced to 0 or 1.
const std::initializer_list<Key> kFurnaceKeysAfter = {
    {"FurnaceSurveyResultsHideBlankRows", Furnace::kResultsHideBlankRows},
    {"FurnaceSurveyShowGraphRange", Furnace::kShowGraphRange},
    {"FurnaceSurveyShowHorizontalLimits", Furnace::kShowHorizontalLimits},
    {"FurnaceSurveyGraphRangeColour", Furnace::kGraphRangeColour},
    {"FurnaceSurveyCurrentRangeColour", Furnace::kCurrentRangeColour},
    {"FurnaceSurveySortBy", kSort},
};
} // namespace

int CGlobalOptions::LoadFurnaceSurveyDisplayOptions(CFurnaceSurveyAnalysisDisplayOptions* options)
{
    if (!options || !BeginDisplayLoad(options))
        return 0;
    const CIniFile& ini = *GetIniFile();
    ReadKeys(ini, kFurnaceDisplaySection, *options, kFurnaceKeysBefore);
    // A fractional value, which the integer-only key lists cannot carry. It is read straight into
    // the field.
    ini.ReadDouble(kFurnaceDisplaySection, "FurnaceSurveyResultsSampleInterval", options->m_resultsSampleIntervalMs);
    ReadKeys(ini, kFurnaceDisplaySection, *options, kFurnaceKeysAfter);
    return 1;
}

// Keeps the order of the load: first list, sample interval, second list. A key moved from one list
// to the other still loads correctly, as the lookup goes by name.
int CGlobalOptions::SaveFurnaceSurveyDisplayOptions(const CFurnaceSurveyAnalysisDisplayOptions* options)
{
    if (!options || !GetIniFile())
        return 0;
    Batch batch(*GetIniFile());
    CIniFile& ini = *GetIniFile();
    WriteKeys(ini, kFurnaceDisplaySection, *options, kFurnaceKeysBefore);
    ini.WriteDouble(kFurnaceDisplaySection, "FurnaceSurveyResultsSampleInterval", options->m_resultsSampleIntervalMs,
                    1);
    WriteKeys(ini, kFurnaceDisplaySection, *options, kFurnaceKeysAfter);
    return 1;
}

// Has two levels. Without an item mask it reads the sort order and the orientation and stops; with
// one it also reads colours, patterns and line settings, and may change the mask.
int CGlobalOptions::LoadBakeChartDisplayOptions(CBakeChartAnalysisDisplayOptions* options, int* itemMask)
{
    using B = CBakeChartAnalysisDisplayOptions;
    if (!options || !BeginDisplayLoad(options))
        return 0;
    const CIniFile& ini = *GetIniFile();
    ReadKeys(ini, kBakeChartSection, *options, {{"BakeChartSortBy", kSort}, {"BakeChartGridOrientation", kOrientation}});
    if (!itemMask)
        return 1;
    // A file without the version key counts as version 1, so its colour numbers are mapped to the
    // palette by ReadPaletteEntry.
    int version = 1;
    ini.ReadInt(kBakeChartSection, "BakeChartColorsVersion", version);
    int mean;
    // The stored flag becomes mask 3 when set and 1 when not. If the key is missing the mask stays
    // as the caller passed it.
    if (ini.ReadInt(kBakeChartSection, "BakeChartDisplayMean", mean))
        *itemMask = mean ? 3 : 1;
    const CProbeColors& palette = m_graphOptions.GetProbeColors();
    // These are palette indices, which is what ReadPaletteEntry needs, since it returns a default
    // without mapping it.
    const int colourDefaults[5] = {20, 21, 9, 28, 38};
    const int overlappedDefaults[4] = {19, 17, 24, 23};
    // Sizes the lists before they are indexed below and drops earlier contents. The zeros also
    // serve as the default for a pattern whose key is missing.
    options->m_colours.assign(5, 0);
    options->m_patterns.assign(5, 0);
    options->m_overlappedColours.assign(4, 0);
    options->m_overlappedPatterns.assign(4, 0);
    // Colour and pattern with the same number belong together, and both lists are filled in one
    // pass. Only the colour depends on the file version; the pattern is taken as stored.
    for (int i = 0; i < 5; ++i)
    {
        options->m_colours[i] = ReadPaletteEntry(ini, kBakeChartSection, Num("BakeChartColor", i), version, colourDefaults[i], palette);
        ini.ReadInt(kBakeChartSection, Num("BakeChartPattern", i), options->m_patterns[i]);
    }
    // The overlapped set is one entry shorter than the main one and has its own key names and
    // defaults.
    for (int i = 0; i < 4; ++i)
    {
        options->m_overlappedColours[i] =
            ReadPaletteEntry(ini, kBakeChartSection, Num("BakeChartOverlappedColor", i), version, overlappedDefaults[i], palette);
        ini.ReadInt(kBakeChartSection, Num("BakeChartOverlappedPattern", i), options->m_overlappedPatterns[i]);
    }
    ReadKeys(ini, kBakeChartSection, *options,
             {{"BakeChartLinesJoined", B::kLinesJoined}, {"BakeChartDisplayMeanOnly", B::kDisplayMeanOnly},
              {"BakeChartDisplayOverlaps", B::kDisplayOverlaps}, {"BakeChartLineThickness", B::kLineThickness}});
    return 1;
}

int CGlobalOptions::SaveBakeChartDisplayOptions(const CBakeChartAnalysisDisplayOptions* options, const int* itemMask)
{
    using B = CBakeChartAnalysisDisplayOptions;
    if (!options || !GetIniFile())
        return 0;
    Batch batch(*GetIniFile());
    CIniFile& ini = *GetIniFile();
    ini.WriteInt(kBakeChartSection, "BakeChartColorsVersion", 2);
    WriteKeys(ini, kBakeChartSection, *options, {{"BakeChartSortBy", kSort}, {"BakeChartGridOrientation", kOrientation}});
    // Both low bits must be set to store 1. Mask 3 gives 1, while masks 1 and 2 give 0, which the
    // load turns back into 1.
    ini.WriteInt(kBakeChartSection, "BakeChartDisplayMean", (itemMask && (*itemMask & 3) == 3) ? 1 : 0);
    if (!itemMask)
        return 1;
    // Covers a pattern list shorter than its colour list: the missing patterns are written as -1,
    // not read past the end of the list.
    auto at = [](const std::vector<int>& list, size_t i) { return i < list.size() ? list[i] : -1; };
    for (size_t i = 0; i < options->m_colours.size(); ++i)
        ini.WriteInt(kBakeChartSection, Num("BakeChartColor", static_cast<int>(i)), options->m_colours[i]);
    // Runs over the number of colours, not of patterns, so each stored colour gets a pattern key.
    for (size_t i = 0; i < options->m_colours.size(); ++i)
        ini.WriteInt(kBakeChartSection, Num("BakeChartPattern", static_cast<int>(i)), at(options->m_patterns, i));
    for (size_t i = 0; i < options->m_overlappedColours.size(); ++i)
        ini.WriteInt(kBakeChartSection, Num("BakeChartOverlappedColor", static_cast<int>(i)), options->m_overlappedColours[i]);
    for (size_t i = 0; i < options->m_overlappedColours.size(); ++i)
        ini.WriteInt(kBakeChartSection, Num("BakeChartOverlappedPattern", static_cast<int>(i)), at(options->m_overlappedPatterns, i));
    WriteKeys(ini, kBakeChartSection, *options,
              {{"BakeChartLinesJoined", B::kLinesJoined}, {"BakeChartDisplayMeanOnly", B::kDisplayMeanOnly},
               {"BakeChartDisplayOverlaps", B::kDisplayOverlaps}, {"BakeChartLineThickness", B::kLineThickness}});
    return 1;
}

// Fills up to two objects from one section. The second is optional and receives a single switch,
// the ratio, which is not set on the first.
int CGlobalOptions::LoadF0DisplayOptions(CF0AnalysisDisplayOptions* options, CF0AnalysisDisplayOptions* cookValue)
{
    using F = CF0AnalysisDisplayOptions;
    if (!options || !BeginDisplayLoad(options))
        return 0;
    const CIniFile& ini = *GetIniFile();
    ReadKeys(ini, kF0, *options,
             {{"F0SortBy", kSort}, {"F0DisplayDecimalReduction", F::kDisplayDecimalReduction},
              {"F0DisplayTemperatureValue", F::kDisplayTemperatureValue}, {"F0DisplayF0OnGraph", F::kDisplayF0OnGraph}});
    // This switch is taken from the general options in memory and not from the section, so the
    // value the caller had is replaced on every successful load.
    options->SetSwitch(F::kShowPu, m_ShowPuForFo);
    ReadKeys(ini, kF0, *options, {{"F0DisplayGridOrientation", kOrientation}});
    if (cookValue)
        ReadKeys(ini, kF0, *cookValue, {{"F0DisplayC0ToF0Ratio", F::kShowC0ToF0Ratio}});
    return 1;
}

// Does not write the kShowPu switch, which the load takes from the general options; a change made
// to it in this object is not kept by this function.
int CGlobalOptions::SaveF0DisplayOptions(const CF0AnalysisDisplayOptions* options, const CF0AnalysisDisplayOptions* cookValue)
{
    using F = CF0AnalysisDisplayOptions;
    if (!options || !GetIniFile())
        return 0;
    Batch batch(*GetIniFile());
    CIniFile& ini = *GetIniFile();
    WriteKeys(ini, kF0, *options,
              {{"F0SortBy", kSort}, {"F0DisplayDecimalReduction", F::kDisplayDecimalReduction},
               {"F0DisplayTemperatureValue", F::kDisplayTemperatureValue}, {"F0DisplayF0OnGraph", F::kDisplayF0OnGraph},
               {"F0DisplayGridOrientation", kOrientation}});
    // With no second object the ratio key stays in the file as it was.
    if (cookValue)
        WriteKeys(ini, kF0, *cookValue, {{"F0DisplayC0ToF0Ratio", F::kShowC0ToF0Ratio}});
    return 1;
}

namespace {
using Solar = CSolarAnalysisDisplayOptions;
// Used for the profile kind alone; the other solar kinds store the contracted mode in place of
// these switches.
const std::initializer_list<Key> kSolarShowKeys = {
    {"SolarShowTimeAbove", Solar::kShowTimeAbove},
    {"SolarShowPeakTemp", Solar::kShowPeakTemp},
    {"SolarShowDeltaT", Solar::kShowDeltaT},
    {"SolarShowMaxPositiveSlope", Solar::kShowMaxPositiveSlope},
    {"SolarShowMaxPositiveSlopeTime", Solar::kShowMaxPositiveSlopeTime},
    {"SolarShowSlopeBetweenTemps", Solar::kShowSlopeBetweenTemps},
    {"SolarShowMaxNegativeSlope", Solar::kShowMaxNegativeSlope},
};
// Only uniformity has a section to itself. Any other kind shares the general one, so a sort order
// saved for one of them is also the one the others load.
const char* SolarSection(int kind)
{
    return kind == CGlobalOptions::kSolarUniformity ? "SOLAR_UNIFORMITY_ANALYSIS_DISPLAY" : "SOLAR_ANALYSIS_DISPLAY";
}
} // namespace

// Reads the sort order for all kinds and then branches, because the kinds differ in which further
// keys apply to them.
int CGlobalOptions::LoadSolarDisplayOptions(CSolarAnalysisDisplayOptions* options, int solarKind)
{
    if (!options || !BeginDisplayLoad(options))
        return 0;
    const CIniFile& ini = *GetIniFile();
    const char* section = SolarSection(solarKind);
    ReadKeys(ini, section, *options, {{"SolarSortBy", kSort}});
    if (solarKind == kSolarUniformity)
    {
        // The orientation is fixed for this kind: it is set here whatever the caller had, and the
        // file is not asked for it.
        options->SetGridOrientation(1);
        ReadKeys(ini, section, *options, {{"SolarContractedModeKey", Solar::kContractedMode}});
    }
    else if (solarKind == kSolarProfile)
    {
        ReadKeys(ini, section, *options, {{"SolarGridOrientation", kOrientation}});
        ReadKeys(ini, section, *options, kSolarShowKeys);
    }
    else
    {
        // The remaining kinds take both the orientation and the contracted mode from the file.
        ReadKeys(ini, section, *options,
                 {{"SolarGridOrientation", kOrientation}, {"SolarContractedModeKey", Solar::kContractedMode}});
    }
    return 1;
}

// Makes one distinction where the load makes two: the profile kind stores its switches and all
// others the contracted mode.
int CGlobalOptions::SaveSolarDisplayOptions(const CSolarAnalysisDisplayOptions* options, int solarKind)
{
    if (!options || !GetIniFile())
        return 0;
    Batch batch(*GetIniFile());
    CIniFile& ini = *GetIniFile();
    const char* section = SolarSection(solarKind);
    WriteKeys(ini, section, *options, {{"SolarSortBy", kSort}, {"SolarGridOrientation", kOrientation}});
    if (solarKind == kSolarProfile)
        WriteKeys(ini, section, *options, kSolarShowKeys);
    else
        WriteKeys(ini, section, *options, {{"SolarContractedModeKey", Solar::kContractedMode}});
    return 1;
}

// This kind has no keys to read. The call still passes on the dots-on-tabs setting through
// BeginDisplayLoad and reports whether the options file could be read.
int CGlobalOptions::LoadTemperatureDifferenceDisplayOptions(CTemperatureDifferenceAnalysisDisplayOptions* options)
{
    if (!options)
        return 0;
    return BeginDisplayLoad(options) ? 1 : 0;
}

// Follows the bake chart in its handling of versions and colours, but reads everything
// unconditionally, as there is no item mask.
int CGlobalOptions::LoadAreaUnderCurveDisplayOptions(CAreaUnderCurveAnalysisDisplayOptions* options)
{
    using A = CAreaUnderCurveAnalysisDisplayOptions;
    if (!options || !BeginDisplayLoad(options))
        return 0;
    const CIniFile& ini = *GetIniFile();
    ReadKeys(ini, kArea, *options,
             {{"AreaUnderCurveSortBy", kSort}, {"AreaUnderCurveDisplayGridOrientation", kOrientation}});
    int version = 1;
    ini.ReadInt(kArea, "AreaUnderCurveColorsVersion", version);
    const CProbeColors& palette = m_graphOptions.GetProbeColors();
    // Unlike the bake chart defaults these are colours and not palette indices. COLORREF keeps
    // blue in the higher byte, so 0xFFFF00 is cyan and 0x00FFFF is yellow.
    const COLORREF defaults[4] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x808080};
    options->m_colours.assign(4, 0);
    options->m_patterns.assign(4, 0);
    for (int i = 0; i < 4; ++i)
    {
        // The default colour is turned into a palette index before the call, since
        // ReadPaletteEntry would return it unmapped.
        options->m_colours[i] = ReadPaletteEntry(ini, kArea, Num("AreaUnderCurveColor", i), version,
                                                 palette.FindNearestPaletteIndex(defaults[i]), palette);
        ini.ReadInt(kArea, Num("AreaUnderCurvePattern", i), options->m_patterns[i]);
    }
    ReadKeys(ini, kArea, *options,
             {{"AreaUnderCurveContractedModeKey", A::kContractedMode}, {"AreaUnderCurveShadeAreaKey", A::kShadeArea}});
    return 1;
}

int CGlobalOptions::SaveAreaUnderCurveDisplayOptions(const CAreaUnderCurveAnalysisDisplayOptions* options)
{
    using A = CAreaUnderCurveAnalysisDisplayOptions;
    if (!options || !GetIniFile())
        return 0;
    Batch batch(*GetIniFile());
    CIniFile& ini = *GetIniFile();
    WriteKeys(ini, kArea, *options,
              {{"AreaUnderCurveSortBy", kSort}, {"AreaUnderCurveDisplayGridOrientation", kOrientation}});
    // The colours held in the options are palette indices, whatever version they were loaded from.
    // Version 2 keeps the next load from mapping them a second time.
    ini.WriteInt(kArea, "AreaUnderCurveColorsVersion", 2);
    for (size_t i = 0; i < options->m_colours.size(); ++i)
    {
        ini.WriteInt(kArea, Num("AreaUnderCurveColor", static_cast<int>(i)), options->m_colours[i]);
        // A missing pattern is stored as 0, the value the load itself starts from, and not as -1
        // as for the bake chart.
        ini.WriteInt(kArea, Num("AreaUnderCurvePattern", static_cast<int>(i)),
                     i < options->m_patterns.size() ? options->m_patterns[i] : 0);
    }
    WriteKeys(ini, kArea, *options,
              {{"AreaUnderCurveContractedModeKey", A::kContractedMode}, {"AreaUnderCurveShadeAreaKey", A::kShadeArea}});
    return 1;
}

// The parameters are not a display options object, so null goes to BeginDisplayLoad, which then
// only checks the file.
int CGlobalOptions::LoadViewDataDisplayOptions(CViewDataAnalysisParameters* parameters)
{
    if (!parameters || !BeginDisplayLoad(nullptr))
        return 0;
    const CIniFile& ini = *GetIniFile();
    // Reads go straight into the fields with no key list, and a key that is missing leaves its
    // field unchanged.
    ini.ReadInt(kViewData, "ViewDataShowDistance", parameters->m_showDistance);
    ini.ReadInt(kViewData, "ViewDataShowAlarms", parameters->m_showAlarms);
    ini.ReadInt(kViewData, "ViewDataShowZones", parameters->m_showZones);
    ini.ReadInt(kViewData, "ViewDataShowEnabledProbesOnly", parameters->m_showEnabledProbesOnly);
    return 1;
}

// Writes the same four keys by hand. A field added here needs a matching read in the load, as no
// shared list connects the two.
int CGlobalOptions::SaveViewDataDisplayOptions(const CViewDataAnalysisParameters* parameters)
{
    if (!parameters || !GetIniFile())
        return 0;
    Batch batch(*GetIniFile());
    CIniFile& ini = *GetIniFile();
    ini.WriteInt(kViewData, "ViewDataShowDistance", parameters->m_showDistance);
    ini.WriteInt(kViewData, "ViewDataShowAlarms", parameters->m_showAlarms);
    ini.WriteInt(kViewData, "ViewDataShowZones", parameters->m_showZones);
    ini.WriteInt(kViewData, "ViewDataShowEnabledProbesOnly", parameters->m_showEnabledProbesOnly);
    return 1;
}
