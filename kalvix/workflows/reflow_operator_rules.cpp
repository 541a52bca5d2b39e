/*
 * Supports running a reflow process against a baseline survey: it names the run's file, prepares
 * the process file, carries alarms and mean probes over, aligns the run on the baseline and turns
 * the outcome into traffic lights. The functions share no state of their own; they change the
 * survey, run and process objects handed to them, so their effects stay in those objects after the
 * call. Several return early on a null object, and the return value tells the caller whether the
 * step took place or is still needed.
 */
#include "kalvix/workflows/reflow_operator_rules.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "kalvix/workflows/operator_mode_rules.h"
#include "platform/afx/datetime.h"

#include <algorithm>
#include <vector>

CString ReflowOperatorRunPath(const CString& surveyPath, const COleDateTime& start, const CString& extension,
                              const std::function<bool(const CString&)>& exists)
{
    // Either kind of slash may come last, so the later one wins. With no slash both searches give
    // -1, and Left(0) leaves the folder empty.
    const int separator = std::max(surveyPath.ReverseFind('/'), surveyPath.ReverseFind('\\'));
    const CString folder = surveyPath.Left(separator + 1);
    const CString title = surveyPath.IsEmpty() ? CString() : PathTitle(surveyPath);
    // The name is only exact to the minute, so a second run of the same survey within that minute
    // relies on UniqueRunFilePath to get " (2)" instead of the first run's path.
    return UniqueRunFilePath(folder + title + start.Format(" %Y-%m-%d %H-%M") + extension, exists);
}

// Type 1 alarms are always switched on, type 2 alarms only when there are exactly two bands and
// otherwise switched off. Alarms of other types keep their setting.
void EnableReflowSurveyAlarms(CAnalysisParameters* surveyParameters, int bandCount)
{
    if (surveyParameters == nullptr)
        return;
    for (int i = 0; i < surveyParameters->GetAlarmParametersCount(); ++i) {
        CAlarmParameters* alarm = surveyParameters->GetAlarmParameters(i);
        if (alarm == nullptr)
            continue;
        if (alarm->GetAlarmType() == 1)
            alarm->SetEnabled(1);
        else if (alarm->GetAlarmType() == 2)
            alarm->SetEnabled(bandCount == 2 ? 1 : 0);
    }
}

// Replaces the run's derived probe definitions with the survey's mean definitions. The old
// definitions are cleared before the new ones are added, and the derived probes themselves are
// removed and calculated again last, once the definitions are complete.
void TakeSurveyMeanProbes(const CVekfile& survey, CVekfile& run)
{
    run.ClearDerivedProbeParameters(false);
    for (int d = 0; const CVirtualProbeCalculationParameters* definition = survey.GetDerivedProbeParameters(d); ++d) {
        if (definition->m_nKind != CVirtualProbeCalculationParameters::kindMean)
            continue;
        // Entries are collected only for the survey's measured probes of type 0, so the list is
        // packed: if probe 1 of three is of another type, the entries of probes 0 and 2 land at
        // positions 0 and 1. The run's probes therefore have to be matched by that order, not by
        // the survey's probe index.
        std::vector<int> entries;
        for (int p = 0; p < survey.GetProbeCount(); ++p)
            if (const CProbeResult* probe = survey.GetProbeResult(p);
                probe != nullptr && !probe->IsDerived() && probe->GetMeasurementType() == 0)
                entries.push_back(definition->GetProbeEntry(p));
        run.AddDerivedProbe(definition->m_nEnabled, entries, CVirtualProbeCalculationParameters::kindMean);
    }
    run.RemoveDerivedProbes(false);
    run.CalculateDerivedProbes();
}

bool HasAlignedTemperatureProbe(const CVekfile& run)
{
    // Offsets in either direction count, and one such probe is enough.
    for (int i = 0; i < run.GetProbeCount(); ++i)
        if (const CProbeResult* probe = run.GetProbeResult(i);
            probe != nullptr && probe->GetMeasurementType() == 0 && probe->GetAlignmentOffset().GetMilliseconds() != 0)
            return true;
    return false;
}

// Changes the baseline as well as the run. False means that the baseline has no overlay parameters
// and nothing was altered; a baseline without a recipe still has the run shifted and returns true.
bool AlignRunOnBaseline(CVekfile& run, CVekfile& baseline, bool keepProbeOffsets)
{
    CVekfileOverlayParameters* parameters = baseline.GetOverlayParameters();
    if (parameters == nullptr)
        return false;
    // The oven start that lays the run's fullest probe on the baseline's.
    const CMilliseconds start =
        baseline.CalculateAlignmentOffset(&run, true, baseline.GetProbeWithMostValues(), run.GetProbeWithMostValues());
    parameters->SetProbeAlignmentMode(1);
    // The overlay parameters hand out probe results of their own, so both lists are set to zero;
    // resetting just one could leave the two with different offsets.
    if (!keepProbeOffsets) {
        for (int i = 0; i < baseline.GetProbeCount(); ++i)
            if (CProbeResult* probe = baseline.GetProbeResult(i))
                probe->SetAlignmentOffset(CMilliseconds(0));
        for (int i = 0; i < parameters->GetProbeResultCount(); ++i)
            if (CProbeResult* copy = parameters->GetProbeResult(i))
                copy->SetAlignmentOffset(CMilliseconds(0));
    }
    // The tolerance curve's traces lose their offsets even when keepProbeOffsets is set, since
    // that flag covers only the probes above.
    CRecipe* recipe = baseline.GetRecipe();
    if (CToleranceCurve* curve = recipe != nullptr ? recipe->GetToleranceCurve(0) : nullptr)
        for (int i = 0; i < curve->GetProbeCount(); ++i)
            if (CProbeResult* trace = curve->GetProbeResult(i))
                trace->SetAlignmentOffset(CMilliseconds(0));
    run.SetOvenStartOffset(start, false, false, false);
    if (recipe != nullptr) {
        COvenStart& ovenStart = recipe->GetOvenStart();
        ovenStart.SetStartMode(COvenStart::modeValue);
        ovenStart.SetStartType(COvenStart::typeTime);
        ovenStart.SetTime(start);
        // The distance is converted from the same start with the run's own conversion, so that the
        // recipe's time and distance describe one point.
        ovenStart.SetDistance(CMillimeters(run.DurationToDistance(start), 0));
    }
    return true;
}

// Returns 0 when the file has a named oven and a named recipe, else 1. The curve name is written
// before that check, so it stays in the recipe even when the answer is 1.
int PrepareReflowRunSetUp(CProcessFile* file, const CString& curveName)
{
    if (file == nullptr)
        return 1;
    CRecipe* recipe = file->GetRecipe();
    if (CToleranceCurve* curve = recipe != nullptr ? recipe->GetToleranceCurve(0) : nullptr)
        curve->SetFilename(curveName);
    // An oven is named by its file, else by its maker, as the survey lists
    // show it.
    const COven* oven = file->GetOven();
    const bool ovenNamed = oven != nullptr && (!oven->GetFilePath().IsEmpty() || !oven->GetManufacturer().IsEmpty());
    return ovenNamed && recipe != nullptr && !recipe->GetName().IsEmpty() ? 0 : 1;
}

// One valid entry in any matching analysis settles the answer. Null sets, analyses and entries are
// passed over, as are results of another class, for which the cast gives null.
bool ReflowSurveyJudgedRun(const CVekfile& run)
{
    for (int i = 0; i < run.GetResultsSetCount(); ++i) {
        const CResultsSet* set = run.GetResultsSet(i);
        for (int a = 0; set != nullptr && a < set->GetAnalysisCount(); ++a) {
            const CAnalysis* analysis = set->GetAnalysis(a);
            const auto* results = analysis != nullptr && analysis->GetType() == CReflowMarquonAnalysis::kType
                                      ? dynamic_cast<const CReflowMarquonAnalysisResults*>(analysis->GetResults())
                                      : nullptr;
            if (results == nullptr)
                continue;
            for (int row = 0; row < results->GetRowCount(); ++row)
                for (int column = 0; column < results->GetColumnCount(); ++column)
                    if (const CReflowMarquonResult* entry = results->GetEntry(row, column);
                        entry != nullptr && entry->IsValid())
                        return true;
        }
    }
    return false;
}

// Lights amber whatever the number of lights, unlike verdict 1 in ReflowTrafficLights, and is told
// apart from a warning by its text flag.
SReflowTrafficLights ReflowNotJudgedLights()
{
    SReflowTrafficLights lights;
    lights.amber = lights.notJudgedText = true;
    return lights;
}

SReflowTrafficLights ReflowTrafficLights(int verdict, bool threeLights)
{
    SReflowTrafficLights lights;
    if (verdict == 0) {
        lights.red = lights.failText = true;
    } else if (verdict == 2) {
        // Verdict 1 needs the third light: with only two, neither a light nor a text is set for
        // it, just as for any verdict outside 0 to 2.
        lights.green = lights.passText = true;
    } else if (verdict == 1 && threeLights) {
        lights.amber = lights.warningText = true;
    }
    return lights;
}

bool ShouldPrepareReflowRun(bool hasRun, bool runNamed, bool prepared, bool correctionPrompt)
{
    // A run that has no name yet forces preparation even if it was already done. Otherwise
    // preparation is skipped only when it is done and no correction prompt is asked for.
    if (hasRun && !runNamed)
        return true;
    return !prepared || correctionPrompt;
}
