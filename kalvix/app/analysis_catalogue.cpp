/*
 * Keeps the prototype results sets that a product family offers and turns them into the results
 * sets of a run. Build or BuildOperatorMode comes first and fills the catalogue;
 * AddDefaultAnalyses then empties a run, copies each prototype that suits the run and the enabled
 * features, and lets a builder chosen by category complete the copy. The builders read the run's
 * recipe and, for predicted profiles, the catalogue's prediction. The family and options stored by
 * the last build steer these later steps as well. Display options live in a list of their own,
 * apart from the sets that show through them.
 */
#include "kalvix/app/analysis_catalogue.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/reports/print_options.h"

#include <limits>

namespace {

constexpr unsigned kAll = CAnalysis::kAllFlags;

// Kind and category decide how a set is later found and filled. FindSet knows a kind 1 set by kind
// and category alone and a kind 0 set also by the type of its first analysis, while
// AddDefaultAnalyses picks the builder by category.
std::unique_ptr<CResultsSet> NewSet(int nameId, int kind, int category)
{
    auto set = std::make_unique<CResultsSet>();
    set->SetNameId(nameId);
    set->SetKind(kind);
    set->SetCategory(category);
    return set;
}

// Completes an analysis and adds it enabled. A name or description of 0 means "leave the
// analysis's own", and null display options leave those of the analysis in place.
void AddTo(CResultsSet& set, CAnalysis&& analysis, int nameId, unsigned flags, int descriptionId = 0,
           CAnalysisDisplayOptions* display = nullptr)
{
    if (display != nullptr) {
        // The catalogue keeps these options in its own list, and analyses of several runs may show
        // through one object, so the analysis must not count as its owner.
        analysis.SetOwnsDisplayOptions(0);
        analysis.SetDisplayOptions(display);
    }
    if (nameId != 0)
        analysis.SetNameId(nameId);
    if (descriptionId != 0)
        analysis.SetDescriptionId(descriptionId);
    analysis.SetFlags(flags);
    analysis.SetEnabled(1);
    set.AddAnalysis(&analysis);
}

// Whether a prediction holds targets to judge its run by. A file opens every
// prediction as a recipe search; one made for a recipe's profile was never
// given targets, and its zeros would raise an alarm on every probe.
bool HasTargets(const CPredictor& prediction)
{
    // One positive bound is enough: a maximum peak of 250 with the other three at zero counts as
    // targets, four zeros do not.
    return prediction.GetMaximumPeakTemperature().GetCelsius() > 0.0
           || prediction.GetMinimumPeakTemperature().GetCelsius() > 0.0
           || prediction.GetMaximumTimeAboveLiquidus().GetMilliseconds() > 0
           || prediction.GetMinimumTimeAboveLiquidus().GetMilliseconds() > 0;
}

// An enabled alarm for every probe.
template <class Alarm, class Value>
void AddLimitAlarm(CAnalysisParameters* parameters, int kind, const Value& value)
{
    // The kind says which bound the value is. The callers here pass 1 for a maximum peak, slope or
    // time, 256 for a minimum peak, 2 for a minimum time, and 16 and 32 for the longest and the
    // shortest soak. The last argument is the enabled state, 0 in AddDisabledAlarm.
    parameters->AddAlarmParameters(new Alarm(kind, value, 1));
}

// A disabled alarm: it names no probe.
template <class Alarm, class Value>
void AddDisabledAlarm(CAnalysisParameters* parameters, int kind, const Value& value)
{
    auto* alarm = new Alarm(kind, value, 0);
    // The probe list can be null, so it is emptied only where the alarm has one.
    if (CAlarmProbes* probes = alarm->GetProbes())
        probes->RemoveAll();
    parameters->AddAlarmParameters(alarm);
}

bool Offers(int family, std::initializer_list<int> families)
{
    for (int f : families)
        if (f == family)
            return true;
    return false;
}

} // namespace

// Records a newly made options object and returns the same pointer in its own class, so that the
// caller can go on setting switches of that class. Neither build method clears the list, so a
// pointer handed out stays good when the sets are rebuilt. Pass each object once.
template <class T>
T* CAnalysisCatalogue::KeepDisplayOptions(T* options)
{
    m_displayOptions.emplace_back(options);
    return options;
}

// Adds a set of kind 0 and category 0 with a single analysis. Such sets differ only in the type of
// that analysis, so of two sets with the same type FindSet would reach just the first.
void CAnalysisCatalogue::AddPlainSet(int setName, CAnalysis&& analysis, int analysisName, unsigned flags,
                                     int subTitle, CAnalysisDisplayOptions* shown)
{
    auto set = NewSet(setName, 0, 0);
    AddTo(*set, std::move(analysis), analysisName, flags, subTitle, shown);
    m_sets.push_back(std::move(set));
}

CAnalysisCatalogue::CAnalysisCatalogue() = default;
CAnalysisCatalogue::~CAnalysisCatalogue() = default;

// Refills the catalogue for one family. The order of the blocks is the order in which
// AddDefaultAnalyses gives the sets to a run, so moving a block moves its results too. A family
// outside the six named below ends with an empty catalogue.
void CAnalysisCatalogue::Build(int family, const SCatalogueOptions& options)
{
    m_options = options;
    m_sets.clear();
    // Display options of an earlier build stay: runs' analyses may still
    // show through them.
    CGlobalOptions* settings = options.settings;
    // A new display-options object of the class, filled from its section of
    // the settings when there are settings.
    auto display = [this, settings](auto* made, auto load) {
        // Values that the caller sets on the object beforehand act as defaults: they stay without
        // settings and wherever the load writes nothing. A value that must win over the settings
        // has to be set after this call.
        KeepDisplayOptions(made);
        if (settings != nullptr)
            load(*settings, made);
        return made;
    };
    m_productFamily = family;
    const bool all = Offers(family, {kProductOven, kProductReflow, kProductKiln, kProductFurnace, kProductFood,
                                     kProductSolar});
    auto plain = [this](int setName, CAnalysis&& analysis, int analysisName, unsigned flags, int subTitle,
                        CAnalysisDisplayOptions* shown) {
        AddPlainSet(setName, std::move(analysis), analysisName, flags, subTitle, shown);
    };
    if (family == kProductSolar) {
        CSolarAnalysis solar;
        // One class serves both solar sets and the type keeps them apart. Type 28 gets no name and
        // no flags here, because BuildSolarResultsSet sets both from the run's recipe; type 27 is
        // complete as it stands.
        solar.SetType(28);
        // The profile's result tab carries a dark red dot.
        auto* profileDisplay = new CSolarAnalysisDisplayOptions;
        profileDisplay->SetTabColour(0, 128);
        plain(1704, std::move(solar), 0, 0, 0, display(profileDisplay, [](CGlobalOptions& o, auto* d) {
                  o.LoadSolarDisplayOptions(d, CGlobalOptions::kSolarProfile);
              }));
        CSolarAnalysis uniformity;
        uniformity.SetType(27);
        plain(1714, std::move(uniformity), 1714, 3, 0,
              display(new CSolarAnalysisDisplayOptions, [](CGlobalOptions& o, auto* d) {
                  o.LoadSolarDisplayOptions(d, CGlobalOptions::kSolarUniformity);
              }));
    }
    if (family == kProductReflow) {
        plain(1411, CReflowMarquonAnalysis(), 1413, 7, 0, display(new CReflowMarquonAnalysisDisplayOptions,
                                                                    [](CGlobalOptions& o, auto* d) { o.LoadReflowMarquonDisplayOptions(d); }));
        // The set starts without analyses, since their windows and levels depend on the recipe of
        // the run; BuildReflowResultsSet adds them to the copy. The limits set below has the same
        // name and kind, so only the category, 1 or 7, tells the two apart.
        auto reflowSet = NewSet(1051, 1, 1);
        // Ten profile zones unless the settings say otherwise; every run's
        // reflow set shows through these.
        auto* reflowOptions = new CReflowAnalysisDisplayOptions;
        reflowOptions->SetProfileZoneCount(10);
        reflowSet->SetDisplayOptions(display(reflowOptions,
                                             [](CGlobalOptions& o, auto* d) { o.LoadReflowDisplayOptions(d, 10); }),
                                     0);
        m_sets.push_back(std::move(reflowSet));
        auto limitsSet = NewSet(1051, 1, 7);
        limitsSet->SetDisplayOptions(display(new CEasyRecipePredictionReflowAnalysisDisplayOptions,
                                             [](CGlobalOptions& o, auto* d) { o.LoadEasyRecipePredictionDisplayOptions(d); }),
                                     0);
        m_sets.push_back(std::move(limitsSet));
        // Category 4 confines this set to runs of type 2 in AddDefaultAnalyses.
        auto wave = NewSet(171, 0, 4);
        AddTo(*wave, CWaveSolderAnalysis(), 171, kAll, 171,
              display(new CWaveSolderAnalysisDisplayOptions,
                      [](CGlobalOptions& o, auto* d) { o.LoadWaveSolderDisplayOptions(d); }));
        m_sets.push_back(std::move(wave));
    }
    if (family == kProductOven) {
        // The bake chart's colours, patterns and switches, and whether it
        // shows the mean curve (its flags), come from the options file.
        int bakeChartFlags = 3;
        // The load writes bakeChartFlags through the captured reference, so it has to finish
        // before the flags are read for the set. Inside the argument list of the next call the
        // order of evaluation would be open, and the flags could still be the 3 from above.
        // Without settings they stay 3.
        CAnalysisDisplayOptions* bakeChartDisplay =
            display(new CBakeChartAnalysisDisplayOptions,
                    [&bakeChartFlags](CGlobalOptions& o, auto* d) { o.LoadBakeChartDisplayOptions(d, &bakeChartFlags); });
        plain(605, CBakeChartAnalysis(), 605, static_cast<unsigned>(bakeChartFlags), 0, bakeChartDisplay);
        plain(2610, CVantrelValueAnalysis(), 2611, options.repeatLastValidTemp ? 1u : 0u, 0,
              display(new CVantrelValueAnalysisDisplayOptions,
                      [](CGlobalOptions& o, auto* d) { o.LoadVantrelValueDisplayOptions(d); }));
    }
    if (family == kProductFood) {
        auto f0 = NewSet(options.showPuForFo ? 565 : 2637, 0, 0);
        // The cook value's display options are loaded with the first set's.
        auto* cookDisplay = KeepDisplayOptions(new CF0AnalysisDisplayOptions);
        AddTo(*f0, CF0Analysis(), options.showPuForFo ? 567 : 2638, kAll, 0,
              display(new CF0AnalysisDisplayOptions,
                      [cookDisplay](CGlobalOptions& o, auto* d) { o.LoadF0DisplayOptions(d, cookDisplay); }));
        CF0Analysis cook;
        // The cook value is a second object of the same class, told apart by type 24. With the
        // option off it still joins the set, only with flags 0, so the number of analyses in the
        // set does not change.
        cook.SetType(24);
        AddTo(*f0, std::move(cook), 2758, options.showF0CookValue ? 1u : 0u, 0, cookDisplay);
        m_sets.push_back(std::move(f0));
    }
    if (family == kProductKiln) {
        plain(322, CQIAnalysis(), 331, kAll, 0,
              display(new CQIAnalysisDisplayOptions, [](CGlobalOptions& o, auto* d) { o.LoadQIDisplayOptions(d); }));
        plain(324, CHWIAnalysis(), 333, kAll, 0,
              display(new CHWIAnalysisDisplayOptions, [](CGlobalOptions& o, auto* d) { o.LoadHWIDisplayOptions(d); }));
    }
    if (Offers(family, {kProductFood, kProductKiln, kProductOven})) {
        // Wet and dry bulb: every flag, which opens the probe choice.
        CHumidityAnalysis humidity;
        // Bit 4 is cleared only when both options are off. With the wet and dry bulb off but the
        // last valid temperature repeated, the humidity analysis still gets every flag.
        humidity.SetWetAndDryBulb(options.wetAndDryBulb ? 1 : 0);
        plain(2640, std::move(humidity), 2639,
              options.wetAndDryBulb || options.repeatLastValidTemp ? kAll : (kAll & ~4u), 0,
              display(new CHumidityAnalysisDisplayOptions,
                      [](CGlobalOptions& o, auto* d) { o.LoadHumidityDisplayOptions(d); }));
    }
    if (family == kProductFood) {
        // Like the reflow set, this one holds only display options here. Category 3 sends its copy
        // to BuildChillResultsSet, which adds the analysis from the recipe.
        auto chill = NewSet(148, 1, 3);
        chill->SetDisplayOptions(display(new CChillAnalysisDisplayOptions,
                                         [](CGlobalOptions& o, auto* d) { o.LoadChillDisplayOptions(d); }),
                                 0);
        m_sets.push_back(std::move(chill));
    }
    if (family == kProductFurnace) {
        // Category 6 leads to BuildZavResultsSet, which adds the two analyses of this set for each
        // run.
        auto zav = NewSet(745, 1, 6);
        auto* zavOptions = new CAnalysisDisplayOptions;
        zavOptions->SetSortBy(1);
        zavOptions->SetGridOrientation(1);
        zavOptions->SetOrientationSwitchable(1);
        zavOptions->SetTabColourCount(1);
        zavOptions->SetTabColour(0, 0xFF00FF);
        zav->SetDisplayOptions(display(zavOptions,
                                       [](CGlobalOptions& o, auto* d) { o.LoadZAVFurnaceSurveyDisplayOptions(d); }),
                               0);
        m_sets.push_back(std::move(zav));
    }
    if (all) {
        // The two masks differ by one bit: 95 is 31 plus 64. The reflow family gets that bit in
        // every case, the furnace family only with the export option.
        const bool wide = family == kProductReflow || (family == kProductFurnace && options.brenholdExport);
        plain(499, CMaximumMinimumAnalysis(), 400, wide ? 95u : 31u, 0,
              display(new CMaximumMinimumAnalysisDisplayOptions,
                      [](CGlobalOptions& o, auto* d) { o.LoadMaxMinDisplayOptions(d); }));
        // 35 is 3 plus 32. The bit 32 goes with repeating the last valid temperature wherever this
        // file sets flags for a time-at-measurement analysis according to that option.
        plain(500, CTimeAtMeasurementAnalysis(), 401, options.repeatLastValidTemp ? 35u : 3u, 0,
              display(new CTimeAtMeasurementAnalysisDisplayOptions,
                      [](CGlobalOptions& o, auto* d) { o.LoadTimeAtDisplayOptions(d); }));
    }
    if (family == kProductOven)
        plain(1641, CRampUpAnalysis(), 1641, kAll, 0, display(new CRampUpAnalysisDisplayOptions,
                                                               [](CGlobalOptions& o, auto* d) { o.LoadRampUpDisplayOptions(d); }));
    if (all) {
        // 15 is the common part, 111 adds 32 and 64, and 127 adds 16 as well. The bit 16 marks the
        // reflow family in the other rise/fall flags too: 20 against 4, 26 against 10, 21 against
        // 5 and 17 against 1.
        const unsigned riseFall = family == kProductReflow                                     ? 127u
                                  : (family == kProductSolar || family == kProductFurnace) ? 111u
                                                                                             : 15u;
        plain(501, CRiseFallAnalysis(), 402, riseFall, 0,
              display(new CRiseFallAnalysisDisplayOptions,
                      [](CGlobalOptions& o, auto* d) { o.LoadRiseFallDisplayOptions(d); }));
        plain(502, CSlopeAnalysis(), 403, 7, 0,
              display(new CSlopeAnalysisDisplayOptions, [](CGlobalOptions& o, auto* d) { o.LoadSlopeDisplayOptions(d); }));
        auto* peak = display(new CPeakDifferenceAnalysisDisplayOptions,
                             [](CGlobalOptions& o, auto* d) { o.LoadPeakDifferenceDisplayOptions(d); });
        // Set after the settings are loaded, so a stored value cannot make this grid's orientation
        // switchable again.
        peak->SetOrientationSwitchable(0);
        plain(503, CPeakDifferenceAnalysis(), 404, kAll, 0, peak);
    }
    if (family == kProductFurnace) {
        auto survey = NewSet(1202, 0, 2);
        AddTo(*survey, CFurnaceSurveyAnalysis(), 1203, 127, 0,
              display(new CFurnaceSurveyAnalysisDisplayOptions,
                      [](CGlobalOptions& o, auto* d) { o.LoadFurnaceSurveyDisplayOptions(d); }));
        m_sets.push_back(std::move(survey));
    }
    if (family == kProductOven)
        plain(1642, CTemperatureDifferenceAnalysis(), 1642, kAll, 0,
              display(new CTemperatureDifferenceAnalysisDisplayOptions,
                      [](CGlobalOptions& o, auto* d) { o.LoadTemperatureDifferenceDisplayOptions(d); }));
    if (all)
        plain(945, CAreaUnderCurveAnalysis(), 947, kAll, 0,
              display(new CAreaUnderCurveAnalysisDisplayOptions,
                      [](CGlobalOptions& o, auto* d) { o.LoadAreaUnderCurveDisplayOptions(d); }));
}

// Offers only the sets ticked in choices. Their display options are made on the spot with the
// switches set below and are not loaded from the settings, so the operator's layout does not
// follow what was stored for the full view.
void CAnalysisCatalogue::BuildOperatorMode(int family, const SCatalogueOptions& options,
                                           const std::vector<CResultsSetOption>& choices, bool withStandardSets)
{
    m_options = options;
    m_productFamily = family;
    // Cleared before the family is tested, so a family without an operator mode ends with an empty
    // catalogue and not with the sets of the build before.
    m_sets.clear();
    if (!Offers(family, {kProductOven, kProductFood, kProductReflow}))
        return;
    const bool oven = family == kProductOven;
    auto chosen = [&choices](int kind, int category, int type) {
        return IsResultsSetOptionOn(&choices, kind, category, type) != 0;
    };
    // A set of one analysis with display options of its own class.
    auto plain = [this](int setName, CAnalysis&& analysis, int analysisName, unsigned flags,
                        CAnalysisDisplayOptions* shown) {
        AddPlainSet(setName, std::move(analysis), analysisName, flags, 0, KeepDisplayOptions(shown));
    };
    if (family == kProductReflow && chosen(0, 0, 17))
        plain(1411, CReflowMarquonAnalysis(), 1413, 7, new CReflowMarquonAnalysisDisplayOptions);
    if (oven && chosen(0, 0, 7)) {
        auto* value = new CVantrelValueAnalysisDisplayOptions;
        value->SetTimeAboveLowShown(1);
        value->SetTimeAboveMidShown(1);
        value->SetTimeAboveHighShown(1);
        plain(2610, CVantrelValueAnalysis(), 2611, 0, value);
    }
    if (family == kProductFood && chosen(0, 0, 10)) {
        auto f0 = NewSet(options.showPuForFo ? 565 : 2637, 0, 0);
        auto* f0Display = KeepDisplayOptions(new CF0AnalysisDisplayOptions);
        f0Display->SetDecimalReductionShown(1);
        // The set name, the analysis name and this switch all follow one option. They have to
        // change together, or the captions and the shown values would no longer agree.
        f0Display->SetSwitch(CF0AnalysisDisplayOptions::kShowPu, options.showPuForFo ? 1 : 0);
        AddTo(*f0, CF0Analysis(), options.showPuForFo ? 567 : 2638, 3, 0, f0Display);
        auto* cookDisplay = KeepDisplayOptions(new CF0AnalysisDisplayOptions);
        cookDisplay->SetExtraSwitch(options.showF0CookValue ? 1 : 0);
        cookDisplay->SetC0ToF0RatioShown(1);
        CF0Analysis cook;
        cook.SetType(24);
        AddTo(*f0, std::move(cook), 2758, options.showF0CookValue ? 1u : 0u, 0, cookDisplay);
        m_sets.push_back(std::move(f0));
    }
    if (family != kProductReflow && chosen(0, 0, 19)) {
        auto* humidity = new CHumidityAnalysisDisplayOptions;
        humidity->SetShowMaximum(1);
        humidity->SetShowMinimum(1);
        humidity->SetShowMean(1);
        plain(2640, CHumidityAnalysis(), 2639, kAll, humidity);
    }
    if (family == kProductFood && chosen(1, 3, 99)) {
        auto chill = NewSet(148, 1, 3);
        chill->SetDisplayOptions(KeepDisplayOptions(new CChillAnalysisDisplayOptions), 0);
        m_sets.push_back(std::move(chill));
    }
    // Only the reflow family can stop here. The oven and food families go on to the standard sets
    // whatever withStandardSets says.
    if (family == kProductReflow && !withStandardSets)
        return;
    if (chosen(0, 0, 2)) {
        auto* maxMin = new CMaximumMinimumAnalysisDisplayOptions;
        maxMin->SetShowMaximum(1);
        maxMin->SetShowTimeMaximumReached(1);
        // For the oven family the minimum side is left out twice: by these two switches and by the
        // flags, which drop from 3 to 1. Keep both in step, since the switches govern what is
        // shown and the flags belong to the analysis.
        maxMin->SetShowMinimum(oven ? 0 : 1);
        maxMin->SetShowTimeMinimumReached(oven ? 0 : 1);
        maxMin->SetShowDeviation(0);
        maxMin->SetShowStandardDeviation(0);
        maxMin->SetShowMean(0);
        maxMin->SetShowDeltaT(0);
        plain(499, CMaximumMinimumAnalysis(), 400, oven ? 1u : 3u, maxMin);
    }
    if (chosen(0, 0, 3))
        plain(500, CTimeAtMeasurementAnalysis(), 401, 3, new CTimeAtMeasurementAnalysisDisplayOptions);
    if (chosen(0, 0, 4))
        plain(501, CRiseFallAnalysis(), 402, family == kProductReflow ? 20u : 4u, new CRiseFallAnalysisDisplayOptions);
    if (chosen(0, 0, 5)) {
        auto* slope = new CSlopeAnalysisDisplayOptions;
        slope->SetShowPositiveSlope(1);
        slope->SetShowTimeReachedPositive(1);
        // The same pairing as for the minimum above: the oven family has the negative slope
        // switched off in the display and gets flags 1 where the food and reflow families get 3.
        slope->SetShowNegativeSlope(oven ? 0 : 1);
        slope->SetShowTimeReachedNegative(oven ? 0 : 1);
        slope->SetShowMeanSlope(0);
        plain(502, CSlopeAnalysis(), 403, oven ? 1u : 3u, slope);
    }
    if (chosen(0, 0, 6))
        plain(503, CPeakDifferenceAnalysis(), 404, kAll, new CPeakDifferenceAnalysisDisplayOptions);
}

// An index out of range gives null, so the -1 of FindCategory or FindSet may be passed straight
// on.
CResultsSet* CAnalysisCatalogue::GetSet(int index) const
{
    return index >= 0 && index < GetCount() ? m_sets[static_cast<size_t>(index)].get() : nullptr;
}

// Returns the first set of the category, or -1. Many sets share category 0, so the answer singles
// out a set only for the other categories.
int CAnalysisCatalogue::FindCategory(int category) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_sets[static_cast<size_t>(i)]->GetCategory() == category)
            return i;
    return -1;
}

// Gives the display options of the first analysis with this type and instance, or null. Sets that
// get their analyses per run, such as the reflow, chill and limits sets, have none in the
// catalogue; their options hang on the set itself and are not found here.
CAnalysisDisplayOptions* CAnalysisCatalogue::FindDisplayOptions(short type, int instance) const
{
    for (const auto& set : m_sets)
        for (int a = 0; a < set->GetAnalysisCount(); ++a) {
            const CAnalysis* analysis = set->GetAnalysis(a);
            if (analysis != nullptr && analysis->GetType() == type && analysis->GetInstance() == instance)
                return analysis->GetDisplayOptions();
        }
    return nullptr;
}

// Returns true only when this call switched the range on: a first call gives true, a second one
// false. A catalogue without a furnace survey gives false as well. The method can be const because
// it changes the display object and not the catalogue, so the change shows wherever that object is
// used.
bool CAnalysisCatalogue::ShowSurveySetPointWindows() const
{
    auto* display = dynamic_cast<CFurnaceSurveyAnalysisDisplayOptions*>(FindDisplayOptions(18, 0));
    if (display == nullptr || display->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kShowGraphRange) != 0)
        return false;
    display->SetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kShowGraphRange, 1);
    return true;
}

// Brings the shown columns in line with the recipe's number of levels and ranges. A family without
// one of these analyses gets null from the lookup, and that step is skipped. A negative
// humidityLevels leaves the humidity columns alone, whereas 0 is a real count and is passed on.
// Humidity is looked up as instance 3, the other two as instance 0.
void CAnalysisCatalogue::MatchColumnCounts(const CProcessFile* file, int levels, int humidityLevels, int ranges) const
{
    if (auto* timeAt = dynamic_cast<CTimeAtMeasurementAnalysisDisplayOptions*>(FindDisplayOptions(3, 0)))
        timeAt->SyncLevelCount(file, levels, 0);
    if (humidityLevels >= 0)
        if (auto* humidity = dynamic_cast<CHumidityAnalysisDisplayOptions*>(FindDisplayOptions(19, 3)))
            humidity->MatchRecipeThresholdCount(file, humidityLevels, 3);
    if (auto* riseFall = dynamic_cast<CRiseFallAnalysisDisplayOptions*>(FindDisplayOptions(4, 0)))
        riseFall->MatchRecipeRangeCount(file, ranges, 0);
}

int CAnalysisCatalogue::FindSet(int kind, int category, unsigned type) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const CResultsSet& set = *m_sets[static_cast<size_t>(i)];
        if (set.GetKind() != kind || set.GetCategory() != category)
            continue;
        // A kind 1 set has no fixed first analysis in the catalogue, so the type passed in is
        // ignored for it.
        if (kind == 1)
            return i;
        // Only the low 16 bits of the type count: 0x1001C is compared as 0x1C, which is 28. A set
        // of a kind other than 0 or 1 never matches.
        if (kind == 0 && static_cast<unsigned>(set.GetAnalysisType(0)) == (type & 0xFFFFu))
            return i;
    }
    return -1;
}

// Fills the chill set with one rise/fall analysis. Only a missing run or set makes it fail; with
// another kind of recipe, or without chilling parameters, the analysis is still added, just
// without parameters of its own.
int CAnalysisCatalogue::BuildChillResultsSet(CVekfile* run, CResultsSet* set) const
{
    if (run == nullptr || set == nullptr)
        return 0;
    CRiseFallAnalysis chill;
    // The analysis works on its own copy of the food recipe's chilling
    // parameters: without it the run's general rise/fall settings would be
    // used, and a new recipe's chilling could not reach it.
    if (const auto* food = dynamic_cast<const CFoodRecipe*>(run->GetRecipe()))
        if (const CAnalysisParameters* chilling = food->GetRiseFallParameters())
            chill.SetParameters(chilling->Clone());
    // The name id 0 leaves the analysis's own name, while the description 148 repeats the name id
    // of the set.
    AddTo(*set, std::move(chill), 0, m_productFamily == kProductReflow ? 26u : 10u, 148);
    return 1;
}

// Adds a peak analysis and a time-at-level analysis. Another kind of recipe is no failure: both
// analyses are then added without a recipe's parameters, and the result is still 1.
int CAnalysisCatalogue::BuildZavResultsSet(CVekfile* run, CResultsSet* set) const
{
    if (run == nullptr || set == nullptr)
        return 0;
    // Both work on copies of the furnace recipe's own peak and time-at-level
    // settings: without them the zone averages page has nothing to show.
    const auto* furnace = dynamic_cast<const CFurnaceRecipe*>(run->GetRecipe());
    // Both analyses are completed by hand here, because AddTo would enable them and this set needs
    // them switched off.
    CMaximumMinimumAnalysis maxMin;
    if (furnace != nullptr && furnace->GetMaximumMinimumParameters() != nullptr)
        maxMin.SetParameters(furnace->GetMaximumMinimumParameters()->Clone());
    maxMin.SetNameId(400);
    maxMin.SetFlags(1);
    maxMin.SetEnabled(0);
    set->AddAnalysis(&maxMin);
    CTimeAtMeasurementAnalysis timeAt;
    if (furnace != nullptr && furnace->GetTimeAtLevelParameters() != nullptr)
        timeAt.SetParameters(furnace->GetTimeAtLevelParameters()->Clone());
    timeAt.SetNameId(401);
    timeAt.SetFlags(1);
    timeAt.SetEnabled(0);
    set->AddAnalysis(&timeAt);
    return 1;
}

// Adds no analysis: the one of type 28 came along with the copy of the prototype and only receives
// its flags and name. The builder needs the process file, its oven and its recipe, and returns 0
// without any of them.
int CAnalysisCatalogue::BuildSolarResultsSet(CVekfile* run, CResultsSet* set) const
{
    if (run == nullptr || set == nullptr || run->GetProcessFile() == nullptr
        || run->GetProcessFile()->GetOven() == nullptr || run->GetProcessFile()->GetRecipe() == nullptr)
        return 0;
    CRecipe* recipe = run->GetProcessFile()->GetRecipe();
    // The solar analysis measures its slopes over the recipe's slope windows.
    if (auto* solar = dynamic_cast<CSolarRecipe*>(recipe))
        solar->SyncSolarTimes();
    // What the analysis calculates, and the name it and its set go by,
    // follow the kind of installation the recipe describes.
    const int type = recipe->GetRecipeType();
    const unsigned flags = static_cast<unsigned>(CSolarRecipe::GetSolarResultMask(type));
    // The analysis and its set get the same name: recipe types 14 and 15 both give 1712. A type
    // outside 12 to 16 leaves the name at 0 and the set is still kept.
    int name = 0;
    switch (type) {
    case 12: name = 1710; break;
    case 13: name = 1711; break;
    case 14:
    case 15: name = 1712; break;
    case 16: name = 1713; break;
    default: break;
    }
    if (CAnalysis* analysis = set->FindAnalysis(28, 0)) {
        analysis->SetFlags(flags);
        analysis->SetNameId(name);
    }
    set->SetNameId(name);
    return 1;
}

// The mean probe is switched by the pointer alone: an address turns it on, null turns it off. The
// object is static so that the address stays valid after the return, and every run shares it, so
// it must not be altered for one run.
void CAnalysisCatalogue::SetRunMeanProbe(CVekfile& run) const
{
    // The switch's selection is never read: the mean takes every probe.
    static CVirtualProbeCalculationParameters meanProbeSwitch;
    run.SetMeanProbeParameters(m_options.calculateMeanProbe ? &meanProbeSwitch : nullptr);
}

// Replaces the results sets of a run and of its overlays. The checks at the top come before
// anything is deleted, so a refused call returns 0 with the old sets still in place. A set that
// its builder cannot fill is left out without failing the call, but an overlay that is refused
// ends the loop with 0, after the sets of the run itself have been replaced.
int CAnalysisCatalogue::AddDefaultAnalyses(CVekfile* run, CCustomizeableFeatures* features, bool isPredictionRun) const
{
    if (run == nullptr || features == nullptr)
        return 0;
    const CProcessFile* process = run->GetProcessFile();
    const COven* oven = process != nullptr ? process->GetOven() : nullptr;
    if (oven == nullptr)
        return 0;
    // An overlay is judged by the run type of its base run, so the run-type rules below decide
    // alike for both. The process file and the oven are still the overlay's own.
    const CVekfile* base = run->IsOverlay() ? run->GetBaseRun() : run;
    if (base == nullptr)
        return 0;
    const int runType = base->GetRunType();
    const int ovenType = oven->GetOvenTypeCode();
    const bool bakeChartShown = features->IsAnalysisShown(0, 0, 11) != 0;
    run->DeleteResultsSets();
    SetRunMeanProbe(*run);

    for (const std::unique_ptr<CResultsSet>& prototype : m_sets) {
        const int kind = prototype->GetKind();
        const int category = prototype->GetCategory();
        const int type = prototype->GetAnalysisType(0);
        bool use = true;
        // BuildReflowResultsSet fills these two categories. For run type 8 the prediction flag
        // decides: a prediction run gets the limits set of category 7 in their place, any other
        // run gets these, so the two never meet in one run.
        if (category == 1 || category == 5) {
            switch (runType) {
            case 0: case 3: case 4: case 5: case 6: case 7: case 9: case 10: use = true; break;
            case 8: use = !isPredictionRun; break;
            default: use = false; break;
            }
        }
        if (category == 7)
            use = use && runType == 8 && isPredictionRun;
        if (category == 4)
            use = use && runType == 2;
        if (type == 11) {
            // The bit is changed in the prototype itself, before the copy is made further down,
            // and the other flags are kept: 3 becomes 2 with the chart hidden and 3 again once it
            // is shown.
            CAnalysis* bake = prototype->GetAnalysis(0);
            bake->SetFlags(bakeChartShown ? (bake->GetFlags() | 1u) : (bake->GetFlags() & ~1u));
        } else if (type == 17) {
            use = runType == 6 || runType == 7;
        } else if (type == 27) {
            use = ovenType == 8 || ovenType == 9;
        } else if (type == 28) {
            use = use && ovenType != 0;
        }
        // For run type 11 these two tests outrank the rules above: an oven run keeps only the set
        // whose first analysis is of type 7, a food run only the one of type 10. Other families
        // are not narrowed.
        if (runType == 11 && m_productFamily == kProductOven && type != 7)
            use = false;
        if (runType == 11 && m_productFamily == kProductFood && type != 10)
            use = false;
        if (!use || !features->IsAnalysisShown(kind, category, static_cast<unsigned>(type)))
            continue;

        // The set is filled first and added only when its builder could fill
        // it: a set that cannot calculate has no place in the run.
        CResultsSet set(*prototype);
        // Stays 1 for the sets that need no builder, so they are added as copied.
        int built = 1;
        switch (category) {
        case 1:
        case 5:
            built = BuildReflowResultsSet(run, &set);
            break;
        case 7:
            built = BuildPredictionLimitsResultsSet(run, &set);
            break;
        case 3: built = BuildChillResultsSet(run, &set); break;
        case 6: built = BuildZavResultsSet(run, &set); break;
        default:
            // The solar set shares category 0 with the plain sets, so it has to be picked by its
            // type.
            if (category == 0 && type == 28)
                built = BuildSolarResultsSet(run, &set);
            break;
        }
        if (!built)
            continue;
        run->AddResultsSet(set);
        // The link back to the run goes to the set the run now holds, fetched as its last one, and
        // not to the local object, which ends with this turn of the loop.
        if (CResultsSet* added = run->GetResultsSet(run->GetResultsSetCount() - 1))
            added->SetVekfile(run);
    }
    // Overlays are handled as ordinary runs: with a base run of type 8 they get the reflow set and
    // not the limits set, even where the main run is a prediction.
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (!AddDefaultAnalyses(run->GetOverlay(i), features, false))
            return 0;
    return 1;
}

// ---------------------------------------------------------------------------
// The reflow set

void CAnalysisCatalogue::ApplySlopeTimeRule(CRecipe* recipe, double reflowTemperature, long long& first,
                                            long long& second) const
{
    // The callers get 10000 ms for both periods when the recipe has no slope parameters; in that
    // case nothing is written to the recipe either.
    first = 10000;
    second = 10000;
    auto* slope = recipe != nullptr ? dynamic_cast<CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(5, 0))
                                    : nullptr;
    if (slope == nullptr)
        return;
    if (slope->GetSlopePeriod().GetMilliseconds() > 0)
        first = slope->GetSlopePeriod().GetMilliseconds();
    // A missing negative period takes over the positive one. Periods of 4000 and 0 give 4000 and
    // 4000, 0 and 6000 give 10000 and 6000, and two zeros give 10000 twice.
    second = slope->GetNegativeSlopePeriod().GetMilliseconds() > 0 ? slope->GetNegativeSlopePeriod().GetMilliseconds()
                                                                   : first;
    // The resolved periods are written back into the recipe, so its own slope parameters and the
    // analyses built from first and second use the same windows. A second call finds positive
    // periods and returns the same pair.
    slope->SetSlopePeriod(CMilliseconds(first));
    slope->SetCalculationSwitch(SlopeCalculationMode());
    slope->SetNegativeSlopePeriod(CMilliseconds(second));
    // The slope from the reflow temperature to the peak starts where the
    // trace first reaches this level; the slope level (the second level)
    // stays the user's.
    slope->SetThresholdTemperature(reflowTemperature);
}

int CAnalysisCatalogue::SlopeCalculationMode() const
{
    // The whole "or" is the condition: reflow and solar give 1, every other family 0. Each place
    // here that sets a calculation switch takes it from this method, so the recipe and the sets
    // cannot differ.
    return m_productFamily == kProductReflow || m_productFamily == kProductSolar ? 1 : 0;
}

// Fills the set in a fixed order: a pair of analyses for each leading zone, then peak, time above,
// profile slope and rise/fall, then a pair for each remaining zone. Three zones with one leading
// make 2 + 4 + 4 = 10 analyses. A return of 0 leaves the set as it came, though the slope periods
// may already have been written back to the recipe.
int CAnalysisCatalogue::BuildReflowResultsSet(CVekfile* run, CResultsSet* set) const
{
    CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    const COven* oven = file != nullptr ? file->GetOven() : nullptr;
    auto* recipe = file != nullptr ? dynamic_cast<CReflowRecipe*>(file->GetRecipe()) : nullptr;
    if (set == nullptr || oven == nullptr || recipe == nullptr || set->GetDisplayOptions(-1) == nullptr)
        return 0;
    const double reflow = recipe->GetReflowTemperature().GetCelsius();
    long long first = 0, second = 0;
    ApplySlopeTimeRule(recipe, reflow, first, second);
    const auto* recipeSlope = dynamic_cast<const CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(5, 0));
    // The level is the user's own from the recipe; only a recipe without slope parameters falls
    // back to the reflow temperature.
    const double slopeLevel = recipeSlope != nullptr ? recipeSlope->GetReferenceTemperature() : reflow;
    // Only the current prediction of a recipe search lends its targets.
    const bool predicted =
        m_prediction != nullptr && m_predictionCurrent && m_prediction->GetKind() == 0 && HasTargets(*m_prediction);

    // Every profile zone needs its time window.
    struct SZoneWindow
    {
        CZoom window;
        bool leading;
    };
    // All windows are collected before the first analysis is added, so a late zone without a
    // window cannot leave a half-filled set behind.
    std::vector<SZoneWindow> zones;
    for (int i = 0; i < recipe->GetProfileZoneCount(); ++i) {
        CMilliseconds start, end;
        if (!recipe->GetProfileZoneTimeWindow(oven, i, start, end))
            return 0;
        zones.push_back({CZoom(start, end, 0.0, 0.0), false});
    }
    size_t lead = 0;
    // Only the unbroken row of flagged zones at the front counts as leading: the flags 1, 1, 0, 1
    // give a lead of 2, and the fourth zone goes with the remaining ones after the profile
    // analyses.
    while (lead < zones.size() && recipe->GetProfileZone(static_cast<int>(lead))->GetZoneFlag() != 0)
        zones[lead++].leading = true;
    // Adds the pair for one zone, an entry/exit analysis and a slope analysis over the same
    // window, both switched off. The slope flags tell the two groups of zones apart: 5 is 4 plus 1
    // for leading zones, 6 is 4 plus 2 for the others.
    auto addZone = [set](const CZoom& window, unsigned slopeFlags) {
        CEntryExitAnalysis entryExit;
        entryExit.SetFlags(2);
        entryExit.SetWindow(&window);
        entryExit.SetEnabled(0);
        set->AddAnalysis(&entryExit);
        CSlopeAnalysis slope;
        slope.SetFlags(slopeFlags);
        slope.SetWindow(&window);
        slope.SetEnabled(0);
        set->AddAnalysis(&slope);
    };
    for (size_t i = 0; i < lead; ++i)
        addZone(zones[i].window, 5);

    // Category 5 reaches this builder too, but only category 1 can get the offset level and the
    // fuller slope flags below.
    const bool combined = set->GetCategory() == 1;
    CMaximumMinimumAnalysis peak;
    peak.SetFlags(65);
    // The recipe's choice of spread: across the probes' maxima, or across
    // the probes when the first of them reaches the reflow temperature.
    auto* peakParameters = new CMaximumMinimumAnalysisParameters;
    peakParameters->m_nSpreadMode = recipe->m_bLimitTemperature1Used;
    peakParameters->m_dThreshold = reflow;
    peak.SetParameters(peakParameters);
    // The recipe's own peak parameters get the same spread mode and threshold, so results taken
    // from the recipe and from this set rest on one definition of the spread.
    if (auto* own = dynamic_cast<CMaximumMinimumAnalysisParameters*>(recipe->FindAnalysisParameters(2, 0))) {
        own->m_nSpreadMode = recipe->m_bLimitTemperature1Used;
        own->m_dThreshold = reflow;
    }
    // The predicted profile of a recipe search is judged by its targets: the
    // highest peak (kind 1), the aimed-for peak and the lowest (kind 256).
    if (predicted) {
        // Alarms the new parameters may already hold are dropped first, so the run is judged by
        // the two limits of the prediction alone.
        peakParameters->DeleteAlarmParameters();
        AddLimitAlarm<CAlarmParametersDouble>(peakParameters, 1, m_prediction->GetMaximumPeakTemperature().GetCelsius());
        peakParameters->m_dSecondReference = m_prediction->GetTargetPeakTemperature().GetCelsius();
        AddLimitAlarm<CAlarmParametersDouble>(peakParameters, 256,
                                              m_prediction->GetMinimumPeakTemperature().GetCelsius());
        peak.SetDescriptionId(1331);
    }
    // The analysis is added with or without targets, so the make-up of the set does not depend on
    // the prediction; only the enabled state and the sub-title do.
    peak.SetEnabled(predicted ? 1 : 0);
    set->AddAnalysis(&peak);

    const auto* display = dynamic_cast<const CReflowAnalysisDisplayOptions*>(set->GetDisplayOptions(-1));
    const bool minusOffset =
        combined && display != nullptr && display->GetSwitch(CReflowAnalysisDisplayOptions::kShowTimeAbovePeakMinusOffset);
    CTimeAtMeasurementAnalysis above;
    // The bits add up: 1 in every case, 16 with the offset level, 32 when the last valid
    // temperature is repeated, so both options together give 49.
    above.SetFlags((minusOffset ? 17u : 1u) | (m_options.repeatLastValidTemp ? 32u : 0u));
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    levels->ClearAlarmParameters();
    levels->ClearLevels();
    levels->AddLevel(reflow, 1, -1);
    // This second level belongs to the bit 16 set above, and both hang on minusOffset. It is added
    // after the reflow temperature, which must stay the first level.
    if (minusOffset)
        levels->AddLevel(0.0, 1, -1);
    // For a double, min() is the smallest positive normal number and not the most negative one.
    // The test therefore asks for a value above zero, and 0 or a negative setting adds no
    // hysteresis level.
    if (m_options.calculateLiquidusTo > std::numeric_limits<double>::min())
        levels->AddHysteresisLevel(m_options.calculateLiquidusTo);
    // The longest (kind 1) and shortest (kind 2) time above of the targets;
    // the predicted time above is the reference.
    if (predicted) {
        AddLimitAlarm<CAlarmParametersTime>(levels, 2, m_prediction->GetMinimumTimeAboveLiquidus());
        AddLimitAlarm<CAlarmParametersTime>(levels, 1, m_prediction->GetMaximumTimeAboveLiquidus());
        levels->SetReferenceTime(m_prediction->GetTargetTimeAboveLiquidus());
        above.SetDescriptionId(1331);
    }
    above.SetParameters(levels);
    above.SetEnabled(predicted ? 1 : 0);
    set->AddAnalysis(&above);

    CSlopeAnalysis profileSlope;
    // The result grid and the reports find the analysis by this name.
    profileSlope.SetName("REFLOW_SLOPE_ANALYSIS");
    // 59 is 3 plus 8, 16 and 32, the extra bits of the combined set.
    profileSlope.SetFlags(combined ? 59u : 3u);
    if (predicted) {
        // Slope targets ride along switched off: the user may turn them on.
        auto* slope = new CSlopeAnalysisParameters;
        // The new parameters replace the recipe's for this analysis, so periods, calculation
        // switch and both temperatures are repeated here. Leaving one out could measure the
        // predicted slope in another way than the recipe does.
        slope->DeleteAlarmParameters();
        slope->SetSlopePeriod(CMilliseconds(first));
        slope->SetNegativeSlopePeriod(CMilliseconds(second));
        slope->SetCalculationSwitch(SlopeCalculationMode());
        slope->SetThresholdTemperature(reflow);
        slope->SetReferenceTemperature(slopeLevel);
        AddDisabledAlarm<CAlarmParametersDouble>(slope, 1, m_prediction->GetHighestRegionTemperature());
        AddDisabledAlarm<CAlarmParametersDouble>(slope, 2, m_prediction->GetLowestRegionTemperature());
        profileSlope.SetParameters(slope);
    }
    profileSlope.SetEnabled(0);
    set->AddAnalysis(&profileSlope);

    CRiseFallAnalysis riseFall;
    riseFall.SetFlags(m_productFamily == kProductReflow ? 20u : 4u);
    auto* ranges = new CRiseFallAnalysisParameters;
    ranges->ClearAlarmParameters();
    ranges->ClearRanges();
    // Limits 2, 3 and 4 of 150, 200 and 217 give the ranges 150 to 200 and 217 to 5000. The recipe
    // supplies no upper end for the second range. It is written 5000.0 because both pairs must
    // have the same type for the braced list to compile.
    for (const auto& [low, high] : {std::make_pair(recipe->GetLimitTemperature2().GetCelsius(),
                                                   recipe->GetLimitTemperature3().GetCelsius()),
                                    std::make_pair(recipe->GetLimitTemperature4().GetCelsius(), 5000.0)}) {
        CRiseFallRange range;
        range.SetName("Test");
        range.SetLow(low);
        range.SetHigh(high);
        ranges->AddRange(range);
    }
    riseFall.SetParameters(ranges);
    riseFall.SetEnabled(0);
    set->AddAnalysis(&riseFall);

    // Takes up where the leading zones ended; when every zone is leading, nothing is added here.
    for (size_t i = lead; i < zones.size(); ++i)
        addZone(zones[i].window, 6);
    return 1;
}

// ---------------------------------------------------------------------------
// The prediction-limits set

namespace {

// Makes parameters with a single range and no alarms, ready for AddLimitAnalysis. The soak passes
// a target rate of 0.0 and gets time alarms from its caller instead.
CRiseFallAnalysisParameters* LimitRange(double low, double high, double targetRate)
{
    auto* ranges = new CRiseFallAnalysisParameters;
    ranges->DeleteAlarmParameters();
    ranges->ClearRanges();
    CRiseFallRange range;
    range.SetName("Test");
    range.SetLow(low);
    range.SetHigh(high);
    range.SetTargetRate(targetRate);
    ranges->AddRange(range);
    return ranges;
}

// Makes parameters with one level and an alarm for each end of the allowed time. The shortest time
// comes first; both arguments have the same type, so swapping them would compile and turn the
// limits round.
CTimeAtMeasurementAnalysisParameters* LimitLevel(double level, const CMilliseconds& shortest,
                                                 const CMilliseconds& longest)
{
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    levels->DeleteAlarmParameters();
    levels->ClearLevels();
    levels->AddLevel(level, 1, -1);
    AddLimitAlarm<CAlarmParametersTime>(levels, 2, shortest);
    AddLimitAlarm<CAlarmParametersTime>(levels, 1, longest);
    return levels;
}

// Sub-title 1331 ("predicted"), the given flags and enabled state.
void AddLimitAnalysis(CResultsSet* set, CAnalysis&& analysis, unsigned flags, int enabled,
                      CAnalysisParameters* parameters)
{
    analysis.SetFlags(flags);
    analysis.SetDescriptionId(1331);
    analysis.SetParameters(parameters);
    analysis.SetEnabled(enabled);
    set->AddAnalysis(&analysis);
}

} // namespace

// Fills the set from the process limits of the prediction. Peak and time above the liquidus are
// added whenever the builder succeeds; slope, ramp, soak, spike and time above the threshold each
// depend on their own check. Without prediction, set, recipe, limits or the matching class of
// display options it returns 0 before adding an analysis.
int CAnalysisCatalogue::BuildPredictionLimitsResultsSet(CVekfile* run, CResultsSet* set) const
{
    CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    if (m_prediction == nullptr || set == nullptr || recipe == nullptr)
        return 0;
    // The slope windows are written back with the reflow temperature (the
    // slope set's own first level where the recipe is not a reflow recipe).
    double reference = 0.0;
    // For a recipe that is not a reflow recipe, the value read here is the one ApplySlopeTimeRule
    // writes back, so the threshold stays unchanged. Without slope parameters the 0.0 is never
    // written, since the rule then returns early.
    if (const auto* reflow = dynamic_cast<const CReflowRecipe*>(recipe))
        reference = reflow->GetReflowTemperature().GetCelsius();
    else if (const auto* slope = dynamic_cast<const CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(5, 0)))
        reference = slope->GetThresholdTemperature();
    long long first = 0, second = 0;
    ApplySlopeTimeRule(recipe, reference, first, second);
    const CRecipePredictionProcessLimits* limits = m_prediction->GetProcessLimits();
    auto* display = dynamic_cast<CEasyRecipePredictionReflowAnalysisDisplayOptions*>(set->GetDisplayOptions(-1));
    if (limits == nullptr || display == nullptr)
        return 0;
    using Shown = CEasyRecipePredictionReflowAnalysisDisplayOptions;
    // These five make the shown state follow the checks on each build, so whatever was switched on
    // or off in this display object before is overwritten.
    display->SetSwitch(Shown::kShowOverallProfileSlopes, limits->m_checkSlope);
    display->SetSwitch(Shown::kShowRamp, limits->m_checkRamp);
    display->SetSwitch(Shown::kShowSoak, limits->m_checkSoak);
    display->SetSwitch(Shown::kShowSpike, limits->m_checkSpike);
    display->SetSwitch(Shown::kShowTimeAbove, limits->m_checkTimeAboveThreshold);
    // What the set holds: the grids and reports count the rise/fall
    // analyses by these, and show a target only where the limits use one.
    display->SetSwitch(Shown::kOverallProfileSlopesAvailable, limits->m_checkSlope ? 1 : 0);
    display->SetSwitch(Shown::kRampAvailable, limits->m_checkRamp ? 1 : 0);
    display->SetSwitch(Shown::kSoakAvailable, limits->m_checkSoak ? 1 : 0);
    display->SetSwitch(Shown::kSpikeAvailable, limits->m_checkSpike ? 1 : 0);
    display->SetSwitch(Shown::kTimeAboveAvailable, limits->m_checkTimeAboveThreshold ? 1 : 0);
    display->SetSwitch(Shown::kShowSlopeTarget, limits->m_useTargetRisingSlope ? 1 : 0);
    display->SetSwitch(Shown::kShowPeakTarget, limits->m_useTargetPeakTemperature ? 1 : 0);
    display->SetSwitch(Shown::kShowTimeAboveTarget, limits->m_useTargetTimeAboveLiquidus ? 1 : 0);
    const bool reflowFamily = m_productFamily == kProductReflow;

    if (limits->m_checkSlope) {
        auto* slope = new CSlopeAnalysisParameters;
        slope->DeleteAlarmParameters();
        // These are the periods that ApplySlopeTimeRule resolved, so 10000 ms serves where the
        // recipe names none.
        slope->SetSlopePeriod(CMilliseconds(first));
        slope->SetNegativeSlopePeriod(CMilliseconds(second));
        slope->SetCalculationSwitch(SlopeCalculationMode());
        AddLimitAlarm<CAlarmParametersDouble>(slope, 1, limits->m_maximumRisingSlope);
        AddLimitAlarm<CAlarmParametersDouble>(slope, 2, limits->m_fallingSlopeLimit);
        slope->SetTargetSlope(limits->m_targetRisingSlope);
        AddLimitAnalysis(set, CSlopeAnalysis(), 3, 1, slope);
    }
    // Ramp, soak and spike are all rise/fall analyses, so their position tells them apart. With
    // the ramp unchecked and the soak checked, the first rise/fall analysis is the soak. Keep this
    // order and the "available" switches above in step.
    if (limits->m_checkRamp)
        AddLimitAnalysis(set, CRiseFallAnalysis(), reflowFamily ? 17 : 1, 0,
                         LimitRange(limits->m_rampStartTemperature.GetCelsius(),
                                    limits->m_rampEndTemperature.GetCelsius(), limits->m_targetRampRate));
    // Of the three ranges only the soak has alarms, and only it is added enabled; ramp and spike
    // carry a target rate and stay switched off. Its flags are 5, or 21 with the reflow family's
    // bit 16.
    if (limits->m_checkSoak) {
        CRiseFallAnalysisParameters* soak = LimitRange(limits->m_soakStartTemperature.GetCelsius(),
                                                       limits->m_soakEndTemperature.GetCelsius(), 0.0);
        AddLimitAlarm<CAlarmParametersTime>(soak, 16, limits->m_maximumSoakTime);
        AddLimitAlarm<CAlarmParametersTime>(soak, 32, limits->m_minimumSoakTime);
        AddLimitAnalysis(set, CRiseFallAnalysis(), reflowFamily ? 21 : 5, 1, soak);
    }
    // The limits give the spike a start but no end, so its range runs up to 5000, as the second
    // range of the reflow set does.
    if (limits->m_checkSpike)
        AddLimitAnalysis(set, CRiseFallAnalysis(), reflowFamily ? 17 : 1, 0,
                         LimitRange(limits->m_spikeStartTemperature.GetCelsius(), 5000.0, limits->m_targetSpikeRate));

    auto* peak = new CMaximumMinimumAnalysisParameters;
    peak->DeleteAlarmParameters();
    AddLimitAlarm<CAlarmParametersDouble>(peak, 256, limits->m_minimumPeakTemperature.GetCelsius());
    AddLimitAlarm<CAlarmParametersDouble>(peak, 1, limits->m_maximumPeakTemperature.GetCelsius());
    peak->SetTargetPeak(limits->m_targetPeakTemperature.GetCelsius());
    AddLimitAnalysis(set, CMaximumMinimumAnalysis(), 1, 1, peak);

    // Both time-above analyses use these flags: 1, or 33 with the bit 32 for repeating the last
    // valid temperature.
    const unsigned aboveFlags = m_options.repeatLastValidTemp ? 33u : 1u;
    CTimeAtMeasurementAnalysisParameters* above = LimitLevel(
        limits->m_liquidusTemperature.GetCelsius(), limits->m_minimumTimeAboveLiquidus, limits->m_maximumTimeAboveLiquidus);
    // Only the liquidus level gets a target time; the threshold level below is judged by its two
    // alarms alone.
    above->SetTargetTime(limits->m_targetTimeAboveLiquidus);
    AddLimitAnalysis(set, CTimeAtMeasurementAnalysis(), aboveFlags, 1, above);
    // Has the same class, flags and sub-title as the liquidus analysis before it, so it must stay
    // second: the order tells the two apart.
    if (limits->m_checkTimeAboveThreshold)
        AddLimitAnalysis(set, CTimeAtMeasurementAnalysis(), aboveFlags, 1,
                         LimitLevel(limits->m_thresholdTemperature.GetCelsius(), limits->m_minimumTimeAboveThreshold,
                                    limits->m_maximumTimeAboveThreshold));
    return 1;
}
