// The analysis catalogue of the document: one prototype results set per
// analysis kind the installation offers, and the default analyses every run
// receives from it.
#pragma once

#include <memory>
#include <vector>

class CAnalysis;
class CAnalysisDisplayOptions;
class CCustomizeableFeatures;
class CGlobalOptions;
class CPredictor;
class CProcessFile;
class CRecipe;
class CResultsSet;
struct CResultsSetOption;
class CVekfile;

struct SCatalogueOptions
{
    bool showPuForFo = false;
    bool showF0CookValue = false;
    bool repeatLastValidTemp = false;
    bool brenholdExport = false;
    // The runs calculate a mean probe ("CalculateMeanProbe").
    bool calculateMeanProbe = false;
    // The humidity analysis works from wet and dry bulb probe pairs, their
    // choice open to the user ("ShowWetAndDryBulb").
    bool wetAndDryBulb = false;
    // The reflow sets' time above liquidus counts down to this temperature
    // once met ("CalculateLiquidusTo"; 0 for none).
    double calculateLiquidusTo = 0.0;
    // The settings the analyses' display options are loaded from; without
    // them the display options keep their class defaults.
    CGlobalOptions* settings = nullptr;
};

class CAnalysisCatalogue
{
public:
    CAnalysisCatalogue();
    ~CAnalysisCatalogue();
    CAnalysisCatalogue(const CAnalysisCatalogue&) = delete;
    CAnalysisCatalogue& operator=(const CAnalysisCatalogue&) = delete;

    // The catalogue of a product family, in its fixed order. Building again
    // keeps the display options of the earlier build alive (copies of its
    // analyses share them).
    void Build(int productFamily, const SCatalogueOptions& options);
    // The smaller catalogue of operator mode (oven, food and reflow
    // installations): only the entries the operator's choices show (an entry
    // they do not list counts as shown), the analyses enabled and their
    // display options not loaded. The standard sets (maximum/minimum to peak
    // difference) are left out of a reflow installation unless
    // withStandardSets.
    void BuildOperatorMode(int productFamily, const SCatalogueOptions& options,
                           const std::vector<CResultsSetOption>& choices, bool withStandardSets);
    // The run calculates a mean probe when the options the catalogue was
    // built with say so ("CalculateMeanProbe"), else none.
    void SetRunMeanProbe(CVekfile& run) const;
    int GetCount() const { return static_cast<int>(m_sets.size()); }
    CResultsSet* GetSet(int index) const;
    // First set of the category; -1 when none.
    int FindCategory(int category) const;
    // Kind 0 matches kind, category and the first analysis' type; kind 1
    // kind and category alone; other kinds nothing.
    int FindSet(int kind, int category, unsigned type) const;
    // The display options of the first analysis of the type and instance
    // (shared by every run's copy); null when none.
    CAnalysisDisplayOptions* FindDisplayOptions(short type, int instance) const;
    // Switches on the furnace survey's windows of the set points in the
    // graph; true when they were off.
    bool ShowSurveySetPointWindows() const;
    // The time-at-level, humidity and rise/fall display options take one
    // column per level or range of the process file, given the counts the
    // run had before (a humidity count below 0 leaves that one alone).
    void MatchColumnCounts(const CProcessFile* file, int levels, int humidityLevels, int ranges) const;

    // Replaces the run's results sets by the catalogue sets that suit it and
    // the customisation shows, then does the same for every overlay. A set
    // whose builder cannot fill it is left out. 0 when the run is null, there
    // is no customisation, the run has no oven, or an overlay fails.
    int AddDefaultAnalyses(CVekfile* run, CCustomizeableFeatures* features, bool isPredictionRun) const;

    // The builders of the combined sets that are built per run; 1 when filled.
    int BuildChillResultsSet(CVekfile* run, CResultsSet* set) const;
    int BuildZavResultsSet(CVekfile* run, CResultsSet* set) const;
    int BuildSolarResultsSet(CVekfile* run, CResultsSet* set) const;
    // The reflow set (categories 1 and 5) from the run's reflow recipe: the
    // leading zones, peak, time above, profile slope, rise and fall, the
    // trailing zones. 0 without oven, reflow recipe or display options, or
    // when a profile zone has no time window. On the run of the current
    // recipe-search prediction the peak and time above are enabled and
    // judged by the prediction's targets, and the profile slope carries
    // its slope targets.
    int BuildReflowResultsSet(CVekfile* run, CResultsSet* set) const;
    // The option to repeat the last valid temperature in time-above
    // calculations changed after the catalogue was built: the sets built per
    // run from now on (the reflow set's time above, the prediction limits') follow
    // it, as the catalogue's own sets do.
    void SetRepeatLastValidTemp(bool repeat) { m_options.repeatLastValidTemp = repeat; }
    // The slope windows of a recipe (10000 ms each unless its slope set
    // gives them), written back into that set with the calculation mode of
    // the product family and the reflow temperature.
    void ApplySlopeTimeRule(CRecipe* recipe, double reflowTemperature, long long& first, long long& second) const;
    // The prediction-limits set (category 7) of the prediction's run, from
    // the prediction's process limits: the switched-on slope, ramp, soak and
    // spike checks, the peak, the time above liquidus and, when on, the
    // second time above. 0 without prediction, process limits, recipe or
    // the set's own display options.
    int BuildPredictionLimitsResultsSet(CVekfile* run, CResultsSet* set) const;
    // The document's prediction (not owned; null when it has none) and
    // whether its entry is the current one. Only the current prediction of
    // a recipe search (kind 0) gives the reflow set its targets as alarms.
    void SetPrediction(const CPredictor* prediction, bool current = false)
    {
        m_prediction = prediction;
        m_predictionCurrent = prediction != nullptr && current;
    }

private:
    // 1 in reflow and solar installations, else 0.
    int SlopeCalculationMode() const;
    // Appends a set of one analysis (kind 0, category 0) showing through the
    // display options given.
    void AddPlainSet(int setName, CAnalysis&& analysis, int analysisName, unsigned flags, int subTitle,
                     CAnalysisDisplayOptions* shown);

    int m_productFamily = 0;
    SCatalogueOptions m_options;
    const CPredictor* m_prediction = nullptr;
    bool m_predictionCurrent = false;
    // Keeps a display-options object for the life of the catalogue; the
    // catalogue's analyses and every copy of them share it.
    template <class T>
    T* KeepDisplayOptions(T* options);

    std::vector<std::unique_ptr<CResultsSet>> m_sets;
    std::vector<std::unique_ptr<CAnalysisDisplayOptions>> m_displayOptions;
};
