#pragma once

#include "kalvix/foundation/c2d_array.h"
// CPredictor: the prediction engine object. It holds what one prediction
// needs (the noded product, the characterised oven, the target profile, the
// process limits, the recipe lists and the predicted runs) and the settings
// that steer the node simulation and the recipe searches.
//
// Predicted runs hold kelvin; callers convert them to degrees Celsius.
// Failures are BOOL results or absent objects, with LastError (facility
// 1872) for the entry points.

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/error_code.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/prediction/predictor/profile_simulation.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <memory>
#include <utility>
#include <vector>

class CCharacterizedOven;
class CArchive;
class CLogicalNode;
class CPredictionWindow;
class CNodedProduct;
class COven;
class COvenSettings;
class CPredictionTolerances;
class CProbeResult;
class CRecipe;
class CRecipePredictionProcessLimits;
class CTargetProfile;
class CToleranceCurve;
class CVekfile;

class CPredictor : public CObject
{
    DECLARE_SERIAL(CPredictor)
public:
    static constexpr DWORD kFacility = 1872;
    static constexpr double kNotSet = kUnsetGap;
    // Simulation flags.
    static constexpr int UsePanelEmissivity = 1;
    static constexpr int UseEffectiveHeaterTemperatures = 2;

    CPredictor();
    CPredictor(const CPredictor&) = delete;
    CPredictor& operator=(const CPredictor&) = delete;
    ~CPredictor() override;

    // Virtual operations of the engine (the reflow predictor overrides most).
    virtual BOOL IsValidProfile(const CProbeResult*) const { return TRUE; }
    virtual BOOL IsProductUsable(const CNodedProduct* product) const;
    virtual CRecipe* CloneRecipe(const CRecipe* recipe) const;
    virtual BOOL FitProductToMeasuredRun() { return FALSE; }
    virtual BOOL ResetProductFit() { return FALSE; }
    virtual BOOL HasFitProfile() const { return FALSE; }
    virtual void FineTune() {}
    virtual double GetToleranceWeight() const { return 100.0; }
    virtual CVekfile* CreatePredictionRun(const CRecipe* recipe, int probeCount, int sampleCount,
                                          CNodedProduct* givenProduct);

    // Node simulation (predictor_simulation.cpp).
    CVekfile* SimulateProfile(const CRecipe* recipe, int selection, int row, int column, CNodedProduct* givenProduct,
                              BOOL useGivenProductInRun, const CProbeResult* airSeries,
                              const CProbeResult* radiantSeries, BOOL useRecipeSpeed);
    double GetConvectionCoefficient(int step) const;
    // Board points simulated so far (every point of every simulation and
    // every probe of every easy prediction).
    long long GetSimulatedPointCount() const { return m_simulatedPoints; }
    // SimulateProfile by its record (profile_simulation.h).
    decltype(auto) SimulateProfile(const CRecipe* recipe, const SProfileSimulation& how)
    {
        return SimulateProfile(recipe, static_cast<int>(how.points), how.row, how.column, how.givenProduct,
                               how.useGivenProductInRun ? TRUE : FALSE, how.airSeries, how.radiantSeries,
                               how.useRecipeSpeed ? TRUE : FALSE);
    }
    BOOL IsReady(BOOL needProduct) const;
    double GetSpeedRatio(const CRecipe* recipe) const;
    void ScaleRunToRecipeSpeed(CVekfile* run, const CRecipe* recipe) const;
    BOOL GetRepresentativeProbes(int* lightest, int* average, int* heaviest);

    // Lists.
    void AddRecipe(CRecipe* recipe, BOOL notify);
    void AddRecipes(const std::vector<CRecipe*>& list);
    void AddScoredRecipe(CRecipe* recipe, double scoreOffset, BOOL notify);
    void AddCandidate(CRecipe* recipe) { m_candidateRecipes.push_back(recipe); }
    void InsertCandidate(int index, CRecipe* recipe);
    void AddToHistory(CRecipe* recipe);
    static void DeleteRecipeList(std::vector<CRecipe*>& list);
    static void AppendClones(std::vector<CRecipe*>& target, const std::vector<CRecipe*>& source);
    void DeleteTolerances();
    void DeletePredictionNodes();
    void DeletePredictedRuns();
    // The run becomes the predicted run (the one before is deleted).
    void AdoptPredictedRun(CVekfile* run);
    void RequestStop();
    void ClearStopRequest();
    int IsStopRequested() const;

    // What a search on the worker thread shares with the other threads: the
    // stop request and the result scores, both under the prediction lock.
    // While the search runs the worker alone touches the recipe lists and
    // hands their scores over at each of its messages; CopyRecipeScores then
    // copies those. StartPredictionThread begins the sharing before the
    // worker starts; the worker ends it once its search returned, and the
    // lists are read directly again.
    void BeginSharingScores();
    void EndSharingScores();

    // The search on the worker thread (prediction_worker.h) and its
    // messages: the four notifications are sent (the worker waits until the
    // window handled them); the completion is posted.
    virtual BOOL RunSearch();
    CPredictionWindow* GetNotifyWindow() const { return m_notifyWindow; }
    void SetNotifyWindow(CPredictionWindow* window) { m_notifyWindow = window; }
    virtual void NotifyMatchFound(int count);
    virtual void NotifyStatus(int step);
    virtual void NotifyComplete();
    virtual void NotifyError();

    // Entry points of the document (predictor_entry.cpp).
    // 0 on failure, else the result of scaling the run to the line speed;
    // PredictedRun holds the run (degrees Celsius).
    virtual int PredictStraight();
    virtual void SetSingleRecipe(CRecipe* recipe);
    void SetRunType(CVekfile* run) const;
    CRecipe* GetBaseRecipe() const { return m_baseRecipe; }
    const std::vector<double>& GetProbeFactors() const { return m_probeFactors; }
    void SetSynchronous(int value) { m_synchronous = value; }
    int GetSynchronous() const { return m_synchronous; }
    double GetPeakMatchTolerance() const { return m_peakMatchTolerance; }
    void SetPeakMatchTolerance(double value) { m_peakMatchTolerance = value; }
    int GetRecipeSearchIterations() const { return m_recipeSearchIterations; }
    void SetRecipeSearchIterations(int value) { m_recipeSearchIterations = value; }
    void SetMinimumPeakTemperature(const CDegreesC& t) { m_minimumPeakTemperature = t; }
    void SetMaximumPeakTemperature(const CDegreesC& t) { m_maximumPeakTemperature = t; }
    void SetTargetPeakTemperature(const CDegreesC& t) { m_targetPeakTemperature = t; }
    void SetMinimumTimeAboveLiquidus(const CMilliseconds& t) { m_minimumTimeAboveLiquidus = t; }
    void SetMaximumTimeAboveLiquidus(const CMilliseconds& t) { m_maximumTimeAboveLiquidus = t; }
    void SetTargetTimeAboveLiquidus(const CMilliseconds& t) { m_targetTimeAboveLiquidus = t; }
    const CDegreesC& GetMinimumPeakTemperature() const { return m_minimumPeakTemperature; }
    const CDegreesC& GetMaximumPeakTemperature() const { return m_maximumPeakTemperature; }
    CDegreesC& GetTargetPeakTemperature() { return m_targetPeakTemperature; }
    const CDegreesC& GetTargetPeakTemperature() const { return m_targetPeakTemperature; }
    const CMilliseconds& GetMinimumTimeAboveLiquidus() const { return m_minimumTimeAboveLiquidus; }
    const CMilliseconds& GetMaximumTimeAboveLiquidus() const { return m_maximumTimeAboveLiquidus; }
    CMilliseconds& GetTargetTimeAboveLiquidus() { return m_targetTimeAboveLiquidus; }
    const CMilliseconds& GetTargetTimeAboveLiquidus() const { return m_targetTimeAboveLiquidus; }
    double GetHighestRegionTemperature() const { return m_highestRegionTemperature; }
    void SetHighestRegionTemperature(double t) { m_highestRegionTemperature = t; }
    double GetLowestRegionTemperature() const { return m_lowestRegionTemperature; }
    void SetLowestRegionTemperature(double t) { m_lowestRegionTemperature = t; }

    // The zone-correction search and the scoring of given recipes
    // (predictor_zone_search.cpp).
    int RunZoneCorrectionSearch();
    // The start temperature from the oven, the ideal profile on the oven's
    // sample axis and the tolerance bands built from it; false without bands.
    bool PrepareIdealProfile();
    int EvaluateRecipes(const std::vector<CRecipe*>& list);
    bool MatchPeak(CRecipe* recipe, int column, int row, double* score);
    bool MatchTimeAboveLiquidus(CRecipe* recipe, int column, int row, double* score);
    void CorrectRecipes(const std::vector<CRecipe*>& list, int column, int row);
    bool GetTalZones(const CProbeResult* probe, double threshold, int* first, int* second) const;
    int GetCorrectionZone(int metaZone, const CRecipe* recipe, double error) const;
    // Adjusts zone k of the set-points by d within the zone's limits; true
    // when taken.
    bool AdjustSetPoint(double* setPoints, int count, int zone, double d) const;

    // Stored form (predictor_storage.cpp): class "CPredictor", schema 13.
    static constexpr int kSchema = 13;
    void Serialize(CArchive& ar) override;

    // The easy-recipes report and the diagnostic hook (predictor_report.cpp).
    CString WriteEasyRecipesReport() const;
    static CString FormatRecipeLine(const CRecipe* recipe);
    static void Trace(const char*) {}

    // Accessors.
    int GetRecipeCount() const { return static_cast<int>(m_recipes.size()); }
    CRecipe* GetRecipe(int index) const;
    int GetSelectedRecipe() const { return m_selectedRecipe; }
    CVekfile* GetPredictedRun() const { return m_predictedRun; }
    // The predicted profile as a curve (its ideal trace, at index 2, is the
    // predicted run's average-mass probe, else its first), made anew from
    // the predicted run at each call and owned by the predictor; none
    // without a predicted run.
    CToleranceCurve* GetPredictedCurve();
    BOOL HasPredictedRun() const { return m_selectedRecipe != -1 && m_predictedRun; }
    CNodedProduct* GetProduct() const { return m_product; }
    void SetProduct(CNodedProduct* product);
    // The product handed back to the caller without deleting it.
    CNodedProduct* ReleaseProduct();
    COven* GetOven() const { return m_oven; }
    CCharacterizedOven* GetCharacterizedOven() const;
    // Only a characterised oven is taken; false keeps the previous one. The
    // oven taken is owned (an earlier owned one deleted) until let go with
    // SetOwnsOven(0).
    BOOL SetOven(COven* oven);
    int OwnsOven() const { return m_ownedOven ? 1 : 0; }
    // Takes the oven it holds into its ownership, or lets it go without
    // deleting it.
    void SetOwnsOven(int owns);
    int GetProbeCount() const;
    double GetLineSpeed() const { return m_lineSpeed; }
    void SetLineSpeed(double speed) { m_lineSpeed = speed; }
    const CDegreesC& GetStartTemperature() const { return m_startTemperature; }
    void SetStartTemperature(const CDegreesC& t) { m_startTemperature = t; }
    CString GetPredictionName() const { return m_predictionName; }
    void SetPredictionName(const CString& name);
    CString GetDescription() const { return m_description; }
    void SetDescription(const CString& text) { m_description = text; }
    int GetSimulationFlags() const { return m_simulationFlags; }
    void SetSimulationFlags(int flags) { m_simulationFlags = flags; }
    int GetIgnoreCompensation() const { return m_ignoreCompensation; }
    void SetIgnoreCompensation(int ignore) { m_ignoreCompensation = ignore; }
    int GetConvectionCoefficientOverride() const { return m_convectionOverride; }
    void SetConvectionCoefficientOverride(int value) { m_convectionOverride = value; }
    int GetSearchMode() const { return m_searchMode; }
    void SetSearchMode(int mode) { m_searchMode = mode; }
    // Set when the recipes came from files (a folder search): the pane then
    // names the chosen one's file. Not part of the stored form.
    int GetShowFileNames() const { return m_showFileNames; }
    void SetShowFileNames(int show) { m_showFileNames = show; }
    const CDegreesC& GetLiquidusTemperature() const { return m_liquidusTemperature; }
    void SetLiquidusTemperature(const CDegreesC& t) { m_liquidusTemperature = t; }
    double GetMaximumZoneSettingDifference() const { return m_maximumZoneSettingDifference; }
    void SetMaximumZoneSettingDifference(double value) { m_maximumZoneSettingDifference = value; }
    // How the ideal profile is fitted to the oven before a zone search.
    int GetMatchTargetToOven() const { return m_matchTargetToOven; }
    void SetMatchTargetToOven(int match) { m_matchTargetToOven = match; }
    int GetMoveInvalidTargetPeak() const { return m_moveInvalidTargetPeak; }
    void SetMoveInvalidTargetPeak(int move) { m_moveInvalidTargetPeak = move; }
    CRecipePredictionProcessLimits* GetProcessLimits() const { return m_processLimits; }
    void SetProcessLimits(CRecipePredictionProcessLimits* limits);
    CToleranceCurve* GetIdealProfile() const { return m_idealProfile; }
    void SetIdealProfile(CToleranceCurve* profile);
    // A copy of the ideal profile at the prediction's speed (the predicted
    // run's recipe speed once there is one, else the line speed), each trace
    // starting where it first changes; made again at each call, owned by the
    // predictor. None without an ideal profile.
    CToleranceCurve* BuildScaledIdealProfile();
    // The copy made last (none before the first prediction).
    CToleranceCurve* GetScaledIdealProfile() const { return m_scaledIdealProfile; }
    // The ideal profile's time above liquidus at the prediction's speed; the
    // target time above liquidus when it cannot be measured.
    CMilliseconds GetIdealTimeAboveLiquidus();
    int GetPredictionToleranceCount() const { return static_cast<int>(m_tolerances.size()); }
    CPredictionTolerances* GetPredictionTolerance(int i) const;
    void AddPredictionTolerance(CPredictionTolerances* band) { m_tolerances.push_back(band); }
    int GetPredictionNodeCount() const { return static_cast<int>(m_predictionNodes.size()); }
    CLogicalNode* GetPredictionNode(int index) const;
    const std::vector<CRecipe*>& GetRecipeHistory() const { return m_recipeHistory; }
    const std::vector<CRecipe*>& GetScoredRecipes() const { return m_scoredRecipes; }
    const std::vector<CRecipe*>& GetCandidateRecipes() const { return m_candidateRecipes; }
    int GetModified() const { return m_modified; }
    void SetModified(int modified) { m_modified = modified; }
    // What the document made the prediction from: 0 a recipe search or a
    // prediction file, 1 a given recipe, 2 the current run, 3 the current
    // run under process limits. Not stored.
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    LONG GetLastErrorValue() const { return m_lastError.GetCode(); }

    // Profile measurements (predictor_measurements.cpp).
    static bool FindPeak(const CProbeResult* probe, double* value, int* index);
    static bool GetTimeAbove(const CProbeResult* probe, double threshold, double* seconds, int* first, int* last);
    double GetZoneEndValue(const CProbeResult* probe, int zone) const;
    int GetPeakZone(const CProbeResult* probe) const;
    bool GetThresholdZones(const CProbeResult* probe, double threshold, int* firstZone, int* lastZone) const;
    bool AreZoneExitBandsMet(const CProbeResult* probe) const;
    static CVekfile* MakeRepresentativeRun(CVekfile* run, int first, int second, int third, bool inPlace);
    // A probe of a measured run put on one segment at the interval; it keeps
    // its start time, alignment, first sample's time and switch.
    static void ResampleProbeToOneSegment(CProbeResult* probe, const CMilliseconds& interval);

    // Set-points, prediction nodes and small operations
    // (predictor_operations.cpp).
    static std::unique_ptr<double[]> ReadSetPoints(const CRecipe* recipe, int* count);
    static void WriteSetPoints(CRecipe* recipe, const double* values, int count);
    static bool GetSetPoint(const CRecipe* recipe, int zone, CDegreesC* value);
    static void SetZoneSetPoint(CRecipe* recipe, int zone, const CDegreesC& value);
    static void SetInnerZoneSetPoint(CRecipe* recipe, int zone, const CDegreesC& value);
    static double GetMeanSetTemperature(const COvenSettings* settings, int zone);
    bool MakeRecipeFromTargets(CRecipe* recipe) const;
    void SelectPredictionNodes(int mode, int column, int row);
    double GetStartTemperatureAt(int column, int row, const std::vector<std::vector<CDegreesC>>* grid) const;
    void NameProbesFromProbeMap(CVekfile* run) const;
    void MarkProbe(int column, int row);
    static bool GetProbeAtNode(const CNodedProduct* board, int column, int row, int* probe);
    int GetNodeCount(const CNodedProduct* board) const;
    // The predicted run loses the probe a board point added past the probe
    // map's probes, once a board map exists.
    void RemoveBoardPointProbe();
    // Aligns the run to the predicted run and overlays it there (the
    // predicted run owns it then); false for a run without probes, without a
    // predicted run, or when the overlay is refused.
    bool AppendOverlayRun(CVekfile* run);
    bool IsEasyMode() const { return m_searchMode == 1 || m_searchMode == 2; }
    bool IsZoneStepLimitOn() const;
    static int FindNextNonNegative(const int* values, int count, int* position);
    static std::unique_ptr<int[]> MakeIndexRange(int a, int b, int* count);
    static void ChooseStep(double* step, double value, double x, double upper, double reference, double d);
    // The scores of the results (the result list, else the scored list), at
    // most max; while a search runs on the worker, those it handed over last.
    int CopyRecipeScores(int max, std::vector<double>* scores) const;
    void ClearOvenTestProfiles();
    void RemoveOvenTestProfile(int index);

    // Recipe list ranking and pruning (predictor_ranking.cpp). Best first
    // means descending prediction score.
    static double GetSortKey(const CRecipe* recipe, int key, int zoneFrom, int zoneTo);
    static bool IsAscendingKey(int key);
    static void SortRecipes(std::vector<CRecipe*>* list, int key, bool tieBreak, int tieKey, int zoneFrom, int zoneTo);
    void SortResultsByColumn(int column);
    static void KeepFirst(std::vector<CRecipe*>* list, int n);
    void DeleteRecipe(int index);
    static void MoveFirstRecipe(std::vector<CRecipe*>* from, std::vector<CRecipe*>* to);
    void AddRoundedVariants(std::vector<CRecipe*>* list) const { AddRoundedCopies(list); }
    void AddRoundedCopies(std::vector<CRecipe*>* list) const;
    void RoundResultsToWholeDegrees(std::vector<CRecipe*>* list) const;
    bool AreRecipesSimilar(const CRecipe* a, const CRecipe* b) const { return IsSimilarRecipe(a, b) != FALSE; }
    BOOL IsSimilarRecipe(const CRecipe* a, const CRecipe* b) const;
    void SortAndRemoveSimilar(std::vector<CRecipe*>* list) const;
    static bool HaveSameSetPoints(const CRecipe* a, const CRecipe* b);
    bool IsInHistory(const CRecipe* recipe) const;
    void SetSelectedRecipe(int index) { m_selectedRecipe = index; }
    std::vector<CRecipe*>* GetRecipeList() { return &m_recipes; }
    int GetCelsiusUnits() const { return m_celsiusUnits; }
    void SetCelsiusUnits(int celsius) { m_celsiusUnits = celsius; }
    CVekfile* GetSourceRun() const { return m_sourceRun; }
    // A private copy of the measured run becomes the source run (ignored
    // while one is set); its recipe becomes the base recipe.
    void SetSourceRun(const CVekfile* run);
    static void NormaliseSourceTimeBase(CVekfile* run);

    // The easy prediction from the source run (predictor_easy.cpp). The run
    // returned belongs to the caller except in easy-prediction mode, where
    // it is the predicted run.
    CVekfile* PredictFromSourceRun(const CVekfile* run, const CRecipe* newRecipe, BOOL easyPrediction);
    static double GetSpeedTimeFactor(double newSpeed, double oldSpeed, double* ratio);
    CVekfile* PredictEasyRecipe(int index);
    void ScoreRecipes(const std::vector<CRecipe*>& list);

    // The easy-recipe search and its target profiles
    // (predictor_easy_search.cpp). The bound of a zone change is given or
    // none (nullptr).
    BOOL SearchEasyRecipes();
    bool IsSourceRunUsable() const;
    int GetAdjustmentStep() const;
    void SetAdjustmentResolution(int value) { m_adjustmentResolution = value; }
    int GetSearchMask() const { return m_searchMask; }
    void SetSearchMask(int mask) { m_searchMask = mask; }
    void SetFilterRecipes(int filter) { m_filterRecipes = filter; }
    int GetFilterRecipes() const { return m_filterRecipes; }
    int GetAdjustmentResolution() const { return m_adjustmentResolution; }
    void SetCompensateVirtualSettings(int on) { m_compensateVirtualSettings = on; }
    int GetCompensateVirtualSettings() const { return m_compensateVirtualSettings; }
    void SetUseLimitMidPoint(int on) { m_useLimitMidPoint = on; }
    int GetUseLimitMidPoint() const { return m_useLimitMidPoint; }
    void SetMetricUnits(int metric) { m_metricUnits = metric; }
    int GetCandidateLineSpeedCount() const;
    double GetCandidateLineSpeed(int index) const;
    int FindLineSpeedIndex(double speed) const;
    BOOL GetNextStyle(int& style) const;
    CTargetProfile* BuildTargetProfile(int probe, double speed, int style);
    std::vector<double> GetZoneTargetTemperatures(const CTargetProfile* target, double speed, bool atZoneMiddle) const;
    void SetZoneLimitsFromTarget(const CTargetProfile* target, double speed);
    void GetTargetZoneLimits(int zone, double* upper, double* lower) const;
    void AdjustTargetForViolations(CTargetProfile* target, int violations) const;
    void BalanceZonesBeforePeak(CRecipe* recipe) const;
    BOOL BalanceSoakZones(const CTargetProfile* target, double speed, CRecipe* recipe) const;
    void LimitSoakSlopes(CTargetProfile* target) const;
    int FindZoneAtTime(double speed, double time) const;
    bool BuildTargetProfiles(const CRecipe* base);
    BOOL ChangeZoneTemperature(CRecipe* recipe, int zone, double delta, const double* bound) const;
    static void FillSteps(int n, double steps[], double bounds[], double step, double bound);
    void MakeSteps(int kind, int n, bool up, double steps[], double bounds[]) const;
    static int FindNextFlaggedRecipe(const std::vector<CRecipe*>& list, int after, int last, int bits);
    void GreedySearch(const CRecipe* recipe, std::vector<int>& zones, const std::vector<double>& steps,
                      const std::vector<double>& bounds, double speed, bool keepOnlyImprovements,
                      bool checkZoneDifferences);
    int GetReferenceProbe() const;
    void ClampToZoneLimits(CRecipe* recipe) const;
    void RoundSetTemperatures(std::vector<CRecipe*>& list) const;
    static void DropWeakRecipes(std::vector<CRecipe*>& list);
    void FilterFinalRecipes(std::vector<CRecipe*>& list) const;
    CRecipe* ShapeSoakZones(const CRecipe* recipe) const;
    bool TryPeakZoneNudges();
    void LimitZoneSteps(CRecipe* recipe) const;
    bool HasLargeZoneStep(const CRecipe* recipe) const;

    // Zone set-point operations and recipe comparisons (predictor_ranking.cpp).
    static BOOL IsSameRecipeSettings(const CRecipe* a, const CRecipe* b);
    bool GetZoneLimits(int zone, double* minimum, double* maximum) const;
    BOOL AddWithinZoneLimits(int zone, double& value, double delta) const;
    void RoundToSetPointResolution(CRecipe* recipe) const;
    void RoundListToSetPointResolution(std::vector<CRecipe*>* list) const;
    BOOL SmoothDescendingZones(CRecipe* recipe, int flags[]) const;
    BOOL IsZoneTrioAcceptable(const CRecipe* recipe, const CProbeResult* trace, int zone) const;
    BOOL IsIdealRisingAt(const CProbeResult* trace, int zone) const;
    BOOL GetThreeZoneTemperatures(const CRecipe* recipe, int zone, double& a, double& b, double& c) const;
    BOOL SplitPeakStep(int zone, double temperatures[], int count) const;

    // The predicted run and the board map of a result recipe
    // (predictor_predictions.cpp); both in degrees Celsius at the recipe's
    // line speed, owned by the predictor.
    virtual CVekfile* PredictRecipe(int index);
    virtual CVekfile* PredictBoardMap(int index);
    // The board map of the recipe the predicted run was made with, made
    // the first time it is asked for; the predicted run is kept as it is.
    // Null without a predicted run.
    CVekfile* GetOrPredictBoardMap();
    // Every result recipe drops its analysis parameters and takes copies of
    // the source recipe's (the analysis settings the user chose on a
    // predicted run); the source itself, when it is one of them, stays.
    void ResetPredictionAnalyses(const CRecipe& source);
    CVekfile* GetBoardMapRun() const { return m_boardMapRun; }
    CProbeResult* GetBoardMapProbe(int column, int row) const;
    // Every probe simulated at the predictor's line speed, reduced to the
    // three given probes in that order (kelvin; owned by the caller).
    CVekfile* PredictRepresentativeProfile(const CRecipe* recipe, int lightest, int average, int heaviest);
    // Each recipe's prediction score becomes its representative profile's
    // zone tolerance score.
    void ScoreRecipesByTolerance(const std::vector<CRecipe*>& list);
    // The board map's temperatures when the leading block row is at sample
    // a: grid[i][j] for block row i (0 = last to enter) and column j.
    BOOL GetBoardTemperaturesAt(int sample, std::vector<std::vector<double>>* grid) const;
    // The board map's temperature at time index a of its run for every
    // block: table row = the block's row, column = its column. FALSE, and the
    // table untouched, without a board map or outside its run.
    BOOL ComputeNodeTemperatures(int a, C2DArray<CDegreesC>* table) const;
    // One block's temperature from such a table; the start temperature for a
    // block the table does not hold.
    CDegreesC GetNodeTemperature(int x, int y, const C2DArray<CDegreesC>* table) const;
    // The board-map sample block row i of n shows while the leading row is
    // at sample a; blockSamples a block's length in samples, rest the extra
    // offset of a board that does not divide into whole blocks.
    static int GetBoardMapRowSample(int a, int i, int n, int blockSamples, int rest);

    // Zone tolerances of a predicted profile and the default bands built
    // from the ideal profile (predictor_tolerances.cpp). The meta-zone band
    // of meta zone z is band 2z, its zone-exit band 2z + 1.
    virtual bool CreateDefaultTolerances();
    bool WidenZoneTolerances(int zone);
    CPredictionTolerances* GetMetaZoneTolerance(int zone) const;
    CPredictionTolerances* GetZoneTolerance(int zone) const;
    double GetMetaZoneEndTemperature(const CProbeResult* probe, int zone) const;
    double GetZoneEndTemperature(const CProbeResult* probe, int zone) const { return GetZoneEndValue(probe, zone + 1); }
    int GetPeakMetaZone(const CProbeResult* probe) const;
    virtual double GetProbeToleranceScore(const CProbeResult* probe, const CRecipe* recipe, double speedRatio,
                                          BOOL kelvin) const;
    virtual double GetToleranceScore(CVekfile* run, const CRecipe* recipe, double speedRatio, BOOL kelvin) const;
    double GetDefaultEntryTolerance() const { return m_defaultEntryTolerance; }
    void SetDefaultEntryTolerance(double value) { m_defaultEntryTolerance = value; }
    double GetDefaultExitTolerance() const { return m_defaultExitTolerance; }
    void SetDefaultExitTolerance(double value) { m_defaultExitTolerance = value; }

    // Recipe score (predictor_score.cpp). options bit 0 suppresses the
    // zone-difference penalty.
    static constexpr int NoZoneDifferencePenalty = 1;
    virtual double ScoreRecipe(CVekfile* run, CRecipe* recipe, int* violations, int options);
    BOOL CheckAdjacentZones(CRecipe* recipe, BOOL repair) const;
    BOOL GetHeatedZoneRange(int* first, int* last) const;

protected:
    // Records on the product whether the last prediction made a profile.
    void MarkProductPredicted(bool predicted) const;
    int PredictStraightRun();

    // The board map of result recipe index alone (no new predicted run).
    virtual CVekfile* MakeBoardMap(int index);
    // The steps of the zone-correction search: the working recipe set to the
    // ideal profile's zone-end temperatures within the zone limits; the
    // nodes searched (the average-mass probe's, marked, then the
    // lightest's); one correction of the zones' set-points towards their
    // band targets (false when the search cannot go on); a converged recipe
    // kept with, in the first two passes, its peak and time-above-liquidus
    // matches.
    void PrepareCorrectionRecipe(CRecipe* working, const CRecipe& characterisation, const CProbeResult* ideal);
    std::vector<std::pair<int, int>> CorrectionSearchNodes();
    bool CorrectZoneSetPoints(const CProbeResult* trace, const CRecipe* characterisation, int pass, int j,
                              double* values, int count, std::vector<double>& corrections,
                              std::vector<int>& adjustable, bool* allWithin, bool* converged);
    void KeepConvergedRecipe(CRecipe* working, const CProbeResult* trace, int pass, int column, int row);
    // An easy prediction of a candidate; none once a stop is requested.
    CVekfile* PredictCandidate(const CRecipe* recipe);
    void ScoreAndFlag(CVekfile* run, CRecipe* recipe, int extraFlag);
    bool FindZonesOfSamples(const CVekfile* run, int probe, int firstSample, int lastSample, double speed, int widen,
                            std::vector<int>* zones) const;
    void MoveBestCandidates(int keep);
    bool PeakAndTalStep(const CRecipe* recipe, int referenceProbe);
    bool OptionalStep(const CRecipe* recipe, int kind, int referenceProbe);
    bool DescendStep(std::vector<CRecipe*>& list, bool limit);

    // Per point of a simulation: its grid position.
    struct SPoint
    {
        int row = 0;
        int column = 0;
    };
    bool BuildPointList(const CNodedProduct* product, int selection, int row, int column,
                        std::vector<SPoint>& points) const;

    CNodedProduct* m_product = nullptr;
    COven* m_oven = nullptr;
    std::unique_ptr<COven> m_ownedOven;  // m_oven when owned
    CToleranceCurve* m_idealProfile = nullptr;
    CToleranceCurve* m_scaledIdealProfile = nullptr;
    double m_lineSpeed = 0;
    std::vector<CRecipe*> m_candidateRecipes;
    std::vector<CRecipe*> m_scoredRecipes;
    std::vector<CRecipe*> m_recipes;
    std::vector<CRecipe*> m_recipeHistory;
    CDegreesC m_startTemperature{23.0, 1};
    CString m_description;
    CString m_predictionName;
    std::vector<CPredictionTolerances*> m_tolerances;
    double m_defaultEntryTolerance = 10;
    double m_defaultExitTolerance = 10;
    double m_peakMatchTolerance = 1.0;
    int m_matchTargetToOven = 0;
    int m_moveInvalidTargetPeak = 1;
    int m_selectedRecipe = -1;
    CVekfile* m_predictedRun = nullptr;
    std::unique_ptr<CToleranceCurve> m_predictedCurve;
    CVekfile* m_boardMapRun = nullptr;
    CVekfile* m_sourceRun = nullptr;
    CRecipe* m_baseRecipe = nullptr;
    std::vector<double> m_probeFactors;
    int m_stopRequested = 0;
    // Under the prediction lock: a search on the worker shares its scores,
    // and the scores it handed over last.
    bool m_sharingScores = false;
    std::vector<double> m_sharedScores;
    // The scores of the result list (else the scored list), on the thread
    // that owns the lists; handed over under the lock while sharing.
    std::vector<double> ResultScores() const;
    void HandOverScores();
    CPredictionWindow* m_notifyWindow = nullptr;
    long long m_simulatedPoints = 0;
    int m_modified = 1;
    int m_kind = 0;
    CDegreesC m_liquidusTemperature;
    double m_minimumSetTemperature = 20;
    double m_maximumSetTemperature = 400;
    double m_maximumZoneSettingDifference = 150;
    int m_simulationFlags = UseEffectiveHeaterTemperatures;
    int m_ignoreCompensation = 0;
    int m_celsiusUnits = 1;
    int m_metricUnits = 1;
    int m_synchronous = 0;
    std::vector<std::unique_ptr<CLogicalNode>> m_predictionNodes;
    int m_lightestProbe = -1;
    int m_averageProbe = -1;
    int m_heaviestProbe = -1;
    int m_recipeSearchIterations = 100;
    int m_convectionOverride = 0;
    CErrorCode m_lastError;
    CMilliseconds m_minimumTimeAboveLiquidus;
    CMilliseconds m_maximumTimeAboveLiquidus;
    CMilliseconds m_targetTimeAboveLiquidus;
    CDegreesC m_minimumPeakTemperature;
    CDegreesC m_targetPeakTemperature;
    CDegreesC m_maximumPeakTemperature;
    double m_highestRegionTemperature = 0;
    double m_lowestRegionTemperature = 0;
    int m_searchMode = 0;
    int m_showFileNames = 0;
    CRecipePredictionProcessLimits* m_processLimits = nullptr;
    int m_adjustmentResolution = 5;
    int m_compensateVirtualSettings = 1;
    int m_useLimitMidPoint = 1;
    int m_searchMask = 0;
    int m_filterRecipes = 1;
    std::vector<double> m_zoneUpperLimits;
    std::vector<double> m_zoneLowerLimits;
};
