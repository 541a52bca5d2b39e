// The set-up of runs: giving a run its process file, the default set-up, the
// recipe's oven start, bringing a process file into the state the product
// kind needs, and carrying a run over to a new process file or recipe.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/foundation/code_texts.h"
#include "kalvix/app/ui/document/kalvix_doc_realtime_alarms.h"
#include "kalvix/model/process/family_choices.h"
#include "kalvix/model/run/run_time_windows.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/recipe_parameter_updates.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/analysis_catalogue.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/limit_changes.h"
#include "kalvix/analysis/pass_fail_verdict.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/logger_splitter.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/dialogs/runfile/run_properties_rows.h"
#include "kalvix/app/ui/document/thermocouple_usage_settings.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

namespace {

// Feature of the customisation that stands for choosing a process file.
constexpr int kSetUpChoiceFeature = 368;
// Limits of a process file's oven and recipe.
constexpr int kSetUpMaxInnerZones = 200;
// One cap for two lists: SetUpProcessFileDefaults cuts both the levels of a time-at-level set and
// the ranges of a rise/fall set down to it, on its own clone of the set.
constexpr int kSetUpMaxLevels = 200;
// The value analysis keeps at most this many cure schedules.
constexpr int kSetUpMaxCureSchedules = 200;

// Type 0 passes for each family, which is why SetUpProcessFileDefaults can fall back to it when
// this returns false. Type 4, for example, stays on a kiln, while on a food oven it is turned into
// 0 and the recipe is adapted again.
bool IsAllowedOvenTypeCode(int family, int type)
{
    switch (family) {
    case kProductReflow:
        return type == 0 || type == 1 || type == 3 || type == 5;
    case kProductFood:
        return type == 0 || type == 1 || type == 2;
    case kProductKiln:
        return type == 0 || type == 1 || type == 4;
    // Solar is the one family that refuses type 1; apart from 0 it takes 6 to 10 only. A new type
    // code has to be added to its family here, or every loaded file that uses it is reset to type
    // 0.
    case kProductSolar:
        return type == 0 || (type >= 6 && type <= 10);
    default:
        return type == 0 || type == 1;
    }
}

// One analysis-parameter set a recipe of the product kind carries.
struct SRecipeSetKind
{
    // The code a recipe's set is looked up and created by; SetUpProcessFileDefaults also writes it
    // back as the set's type.
    int kind;
    // Tells apart two sets of the same kind in one recipe: kinds 2 and 3 occur as instance 0, and
    // once more as instance 3 for the families that have humidity.
    int instance;
};

// The sets of a product kind in the order the recipe keeps them.
std::vector<SRecipeSetKind> RecipeSetsOfFamily(int family, int recipeType)
{
    // Each push appends, so the order of the statements is the order of the sets in the recipe. A
    // reflow recipe of type 7 gets 17, 23, 2, 3, 4, 5, 6, 12. Moving a block moves its sets in
    // every recipe that SetUpProcessFileDefaults completes.
    std::vector<SRecipeSetKind> sets;
    const bool humidity = family == kProductFood || family == kProductKiln || family == kProductOven;
    if (family == kProductReflow) {
        sets.push_back({17, 0});
        // Only recipe types 7 and 11 carry the wave-solder set, kind 23. The same two types are
        // tested again where the product's alignment is chosen and where the run's enabled probes
        // are written into that set, so the three tests have to change together.
        if (recipeType == 7 || recipeType == 11)
            sets.push_back({23, 0});
    }
    if (family == kProductOven)
        sets.insert(sets.end(), {{11, 0}, {7, 0}});
    if (family == kProductFood)
        sets.insert(sets.end(), {{10, 0}, {24, 0}});
    if (family == kProductKiln)
        sets.insert(sets.end(), {{9, 0}, {8, 0}});
    if (family == kProductSolar)
        sets.push_back({28, 0});
    // The humidity sets come before the plain ones of the same kinds and differ from them by
    // instance 3 alone. Code looking for the plain maximum/minimum or time-at-level set therefore
    // has to ask for instance 0.
    if (humidity)
        sets.insert(sets.end(), {{2, 3}, {3, 3}, {19, 3}});
    sets.insert(sets.end(), {{2, 0}, {3, 0}});
    if (family == kProductOven)
        sets.push_back({26, 0});
    sets.insert(sets.end(), {{4, 0}, {5, 0}, {6, 0}});
    if (family == kProductOven)
        sets.push_back({25, 0});
    sets.push_back({12, 0});
    if (family == kProductFurnace)
        sets.push_back({18, 0});
    if (family == kProductFood || family == kProductOven)
        sets.push_back({29, 0});
    return sets;
}

// A probe's flag: its enabled state in the run, else in the product's map,
// else 1.
int SetUpProbeEnabled(const CVekfile* run, const CProduct* product, int index)
{
    // A run without probes yet does not decide anything: the question then falls through to the
    // product's map, so a set-up can be prepared before data arrives.
    if (run != nullptr && run->GetProbeCount() > 0)
        return run->IsProbeEnabled(index) ? 1 : 0;
    // Bit 0 of the entry's interval mask is the enabled state here. An index the map has no entry
    // for ends at the default of 1, so a probe nobody has described is included.
    if (product != nullptr && product->GetProbeMapEntry(index) != nullptr)
        return product->GetProbeMapEntry(index)->IsIntervalMaskBitSet(0) ? 1 : 0;
    return 1;
}

// The probes a set compares over the loggers of a run's set: every logger's,
// counted from the base logger's first probe; a run of one logger, its own.
int SetUpLoggerSetProbeCount(const CVekfile* run, int probes)
{
    if (run == nullptr || !run->IsMultiLoggerRun())
        return probes;
    const int total = run->CountMultiLoggerProbes(false);
    // A set that counts no probes yet falls back to the caller's own number, so the list of flags
    // is not sized to nothing.
    return total > 0 ? total : probes;
}

// The flag of probe index of those counted so; a probe the set does not
// hold (yet) is compared.
int SetUpLoggerSetProbeEnabled(const CVekfile* run, const CProduct* product, int index)
{
    if (run == nullptr || !run->IsMultiLoggerRun())
        return SetUpProbeEnabled(run, product, index);
    // Global indexes count from the base logger's first probe, so an overlay asks its base run. An
    // overlay with no base run answers for itself.
    const CVekfile* base = run->IsOverlay() && run->GetBaseRun() != nullptr ? run->GetBaseRun() : run;
    const CProbeResult* probe = base->GetProbeResultGlobal(index, {.runOrder = true, .multiLogger = true});
    return probe == nullptr || probe->IsEnabled() ? 1 : 0;
}

// Removes every alarm of the type.
void SetUpRemoveAlarms(CAnalysisParameters* set, int type)
{
    // The index is looked up afresh after every deletion, because removing an entry shifts those
    // behind it. The loop ends when the lookup turns negative, so several alarms of one type all
    // go.
    for (int at = set->FindAlarmParametersIndex(type); at >= 0; at = set->FindAlarmParametersIndex(type))
        set->DeleteAlarmParametersAt(at);
}

// Adds the kind's default alarm of the type when the set has none of it.
void SetUpEnsureAlarm(CAnalysisParameters* set, int type)
{
    if (set->FindAlarmParametersIndex(type) < 0)
        set->AddDefaultAlarmParameters(type);
}

// The hour, minute and second of a date as milliseconds since midnight.
long long SetUpMillisecondsOfDay(const COleDateTime& time)
{
    // The date itself plays no part: 01:30:15 gives 5,415 seconds and so 5,415,000, whatever the
    // day. Two results can be subtracted to get an offset within one day.
    return (static_cast<long long>(time.GetHour()) * 3600 + time.GetMinute() * 60 + time.GetSecond()) * 1000;
}

// The level count of a recipe's time-at-level set of the instance, the range
// count of its rise/fall set; 0 without the set.
int SetUpLevelCount(const CRecipe* recipe, int instance)
{
    // Instance 0 is the plain set and 3 the humidity one. The cast also yields null when the set
    // found is of another class, so that case counts as no levels too.
    const auto* levels = recipe != nullptr ? dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
                                                 recipe->FindAnalysisParameters(3, instance))
                                           : nullptr;
    return levels != nullptr ? levels->GetLevelCount() : 0;
}

// Like the level count, this is taken from the old recipe before it is replaced or overwritten;
// the catalogue is later given the old number to match its columns against the new recipe.
int SetUpRangeCount(const CRecipe* recipe)
{
    const auto* ranges =
        recipe != nullptr ? dynamic_cast<const CRiseFallAnalysisParameters*>(recipe->FindAnalysisParameters(4, 0)) : nullptr;
    return ranges != nullptr ? ranges->GetRangeCount() : 0;
}

// Bitmap 3145, the picture of the baseline-survey product: a square board
// (green, dark edge) with a light hole at each corner, 48 by 48 pixels,
// 24 bits. The caller owns it.
HDIB SetUpBaselineSurveyPicture()
{
    constexpr int kSide = 48;
    // Rows of a bitmap are padded to a multiple of four bytes, so a row is addressed by this size
    // and not by width times three. At 48 pixels the two agree, 144 bytes, but another side length
    // could differ.
    const uint32_t row = DibRowSize(kSide, 24);
    HDIB dib = CreateDib24(kSide, kSide);
    if (dib == nullptr)
        return nullptr;
    // A 24-bit bitmap has no colour table, so the pixels start directly after the info header.
    uint8_t* bits = DibData(dib) + dib::kInfoHeaderSize;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Distance to the nearest border, in pixels. At x = 1, y = 10 it is 1, which is below
            // 2 and so belongs to the dark edge.
            const int edge = std::min(std::min(x, y), std::min(kSide - 1 - x, kSide - 1 - y));
            // The right and lower halves are mirrored onto the left and upper ones, so one circle
            // test draws all four holes. Their centres lie at 6 and 41: for x = 41 the sum is 48 -
            // 1 - 41 - 6 = 0.
            const int hx = x < kSide / 2 ? x - 6 : kSide - 1 - x - 6;
            const int hy = y < kSide / 2 ? y - 6 : kSide - 1 - y - 6;
            // Squared distance, so no root is needed: an offset of 2 and 1 gives 5 and is in the
            // hole, 2 and 2 gives 8 and is outside. A hole spans pixels 4 to 8 and so does not
            // touch the two-pixel edge.
            const bool hole = hx * hx + hy * hy <= 6;
            // Blue, green, red.
            uint8_t pixel[3] = {0x50, 0x8C, 0x2E};
            if (edge < 2)
                pixel[0] = 0x20, pixel[1] = 0x40, pixel[2] = 0x10;
            else if (hole)
                pixel[0] = 0xE0, pixel[1] = 0xE8, pixel[2] = 0xE8;
            std::memcpy(bits + static_cast<size_t>(y) * row + static_cast<size_t>(x) * 3, pixel, 3);
        }
    return dib;
}

// Drops the folder and the last extension only, so a name such as "line.2.abc" becomes "line.2".
// OnSaveProcessFileAs offers the result as the suggested name.
CString SetUpFileStem(const CString& path)
{
    return CString(std::filesystem::path(static_cast<const char*>(path)).stem().string().c_str());
}

} // namespace

// Unit 0 is also the answer without options. The callers here turn 0 into a Celsius flag of 1, so
// a document without options sets up its defaults in Celsius.
int CKalvixDoc::GetTemperatureUnit() const
{
    return m_options != nullptr ? m_options->GetTemperatureUnit() : 0;
}

// ---------------------------------------------------------------------------
// Giving a run its process file

bool CKalvixDoc::AssignProcessFile(CProcessFile* file, CVekfile* run, bool ask, const CString& defaultPath,
                                   bool reportLoadError, bool downloaded, bool useLoggerTrigger,
                                   std::unique_ptr<CProcessFile>* chosenCopy)
{
    // Nothing has been touched when this returns false. A file passed in by the caller goes to the
    // run further down, while a file made here stays with a local pointer until the run has taken
    // it.
    if (m_frame == nullptr || m_features == nullptr)
        return false;
    SProcessChoice choice;
    if (m_bMultiLogger && downloaded && run != nullptr)
        choice.loggerName = run->GetLoggerName();
    // A name set beforehand wins over the one of the downloaded run, because it is written second.
    if (!m_setUpLoggerName.IsEmpty())
        choice.loggerName = m_setUpLoggerName;

    // Two flags steer what happens after the choice. defaultUsed decides which probe labels are
    // copied; chosen is set once a file was loaded or built, and allows the copy for the caller
    // and the telemetry entry. With a file given by the caller both stay false.
    bool defaultUsed = false;
    bool chosen = false;
    std::unique_ptr<CProcessFile> made;
    if (file == nullptr) {
        made = std::make_unique<CProcessFile>();
        defaultUsed = true;
        CString load;
        bool useDefault = false;
        bool separately = false;
        // The user's answer: the one given already, or the dialog's.
        const auto answer = [this, &choice](const std::function<int(SProcessChoice&)>& hook) {
            // An answer given earlier replaces the dialog. Its built set-up is a raw pointer and
            // is swapped for null as it is taken, so a second call cannot hand out the same object
            // again.
            if (m_answeredSetUp) {
                choice.path = m_answeredSetUp->second.path;
                choice.built = std::exchange(m_answeredSetUp->second.built, nullptr);
                return m_answeredSetUp->first;
            }
            // A hook that is not installed counts as Cancel, which leads to the default set-up and
            // not to a failure.
            return hook ? hook(choice) : IDCANCEL;
        };
        // Without asking, the given path is loaded, and an empty path means the default set-up. A
        // path that fails to load ends at the default as well, through the branch below.
        if (!ask) {
            load = defaultPath;
            useDefault = load.IsEmpty();
        } else if (AsksSetUpChoice(&separately)) {
            choice.lineOvensOnly = m_productFamily == kProductReflow && downloaded;
            if (separately) {
                choice.zoneAlarms = m_options->GetEnableAlarmsByZone() != 0 && m_options->GetBrenholdExport() != 0;
                // OK alone is not enough: the dialog must also have delivered a built set-up,
                // which the local pointer then owns. In every other case whatever was built is
                // deleted and the default is used.
                if (answer(m_setUpHooks.specifyOvenProductRecipe) == IDOK && choice.built != nullptr) {
                    made.reset(choice.built);
                    defaultUsed = false;
                    chosen = true;
                } else {
                    delete choice.built;
                    useDefault = true;
                }
            } else if (answer(m_setUpHooks.selectProcessFile) == IDOK && !choice.path.IsEmpty()) {
                load = choice.path;
            } else {
                useDefault = true;
            }
        } else {
            useDefault = true;
        }
        if (!load.IsEmpty()) {
            // Read-only files raise no warning here. The run is not passed to the loader, so the
            // probe map is fitted to it only after the file has been attached.
            if (OpenProcessFile(made.get(), load, reportLoadError, false, true)) {
                made->SetProcessName(load);
                defaultUsed = false;
                chosen = true;
            } else {
                if (reportLoadError)
                    AfxMessageBox(kalvix::ui::LoadKitString(2626), MB_OK | MB_ICONEXCLAMATION);
                // What the failed load left behind goes; the default starts afresh.
                made = std::make_unique<CProcessFile>();
                useDefault = true;
            }
        }
        if (useDefault) {
            // The basic oven, product and recipe come first, then the sets of the product kind.
            // The second call gets null for the run on purpose: given a run, it would work on the
            // process file that run already has and leave this new one incomplete.
            FillDefaultProcessFile(made.get(), run != nullptr ? run->GetProbeCount() : 0, useLoggerTrigger);
            SetUpProcessFileDefaults(nullptr, made.get(), true);
        }
        // The copy is taken before the run gets the file, so it holds the set-up as chosen,
        // without this run's probe map. The default set-up is not reported back.
        if (chosenCopy != nullptr && ask && chosen)
            *chosenCopy = std::make_unique<CProcessFile>(*made);
        file = made.get();
    }
    // A call without a run is complete at this point. A file made here is deleted on return, and
    // the caller keeps only the copy made above.
    if (run == nullptr)
        return true;

    // A downloaded run looks for its oven start again.
    if (downloaded)
        run->SetOvenStartApplied(0);
    // From here on the run holds the file, so the local pointer gives it up next; leaving out that
    // release would delete the file under the run. When the caller supplied the file, the local
    // pointer is empty and the release does nothing.
    run->SetProcessFile(file, false);
    made.release();
    // This must follow the attachment, since the alignment chosen in the sync reads the oven type
    // through the run's process file.
    if (CProduct* product = file->GetProduct())
        SyncProductProbeMap(product, run);
    if (const COven* oven = file->GetOven(); oven != nullptr
                                            && (oven->GetOvenTypeCode() == 3 || oven->GetOvenTypeCode() == 5))
        run->MakeWaveSolderRun();
    // Labels are copied for any set-up that is not the default. The default touches them for
    // reflow only, and with the other argument.
    if (!defaultUsed)
        run->CopyProbeLabels(true);
    else if (!chosen && m_productFamily == kProductReflow)
        run->CopyProbeLabels(false);
    run->ApplyProbePositions();
    ApplyOvenStart(false, run, true);
    if (chosen && m_pTelemetryAutoSave)
        m_pTelemetryAutoSave->AddProcess(run);
    return true;
}

// False means the caller goes on without a dialog, either because the option names a process file
// or because the feature is not shown. The out value is then left as it was, so callers have to
// initialise it.
bool CKalvixDoc::AsksSetUpChoice(bool* separately) const
{
    if (m_features == nullptr || (m_options != nullptr && m_options->GetUseProcessFile() != 0) ||
        !m_features->IsFeatureShown(kSetUpChoiceFeature))
        return false;
    if (separately != nullptr)
        *separately = m_options != nullptr && m_options->GetSpecifyOvenProductAndRecipeWhenDownloading() != 0;
    return true;
}

// Loading and completing belong together: a file may lack sets the product kind needs, and the
// second step adds them. After false the object can be partly filled, so callers throw it away and
// do not reuse it.
bool CKalvixDoc::OpenProcessFile(CProcessFile* file, const CString& path, bool reportOpenError, bool warnReadOnly,
                                 bool fitProbeMap)
{
    if (file == nullptr)
        return false;
    if (!LoadProcessFile(file, path, reportOpenError ? 1 : 0, warnReadOnly ? 1 : 0))
        return false;
    SetUpProcessFileDefaults(nullptr, file, fitProbeMap);
    return true;
}

// Builds a set-up in memory with one text as the name of everything, and marks oven, recipe and
// product as owned by the file. It does not add the analysis sets; AssignProcessFile calls
// SetUpProcessFileDefaults afterwards for those.
void CKalvixDoc::FillDefaultProcessFile(CProcessFile* file, int probeCount, bool useLoggerTrigger)
{
    if (file == nullptr)
        return;
    const CString text = kalvix::ui::LoadKitString(149);
    file->SetProcessName(text);
    file->SetProcessLite(text);
    file->SetProductLite(text);

    auto* oven = new COven;
    oven->SetManufacturer(text);
    oven->SetType(text);
    oven->SetComments(CString());
    oven->SetLength(CMillimeters(1000.0, kLengthMillimeters));
    // The option is taken only within 0 to 10. A code in that range that reflow does not allow,
    // such as 4, is still put back to 0 later by SetUpProcessFileDefaults.
    if (m_productFamily == kProductReflow && m_options != nullptr) {
        const int type = m_options->GetDefaultProcessFileType();
        if (type >= 0 && type <= 10)
            oven->SetOvenTypeCode(type);
    }
    // The zones have to exist before the recipe is made below, since its oven settings are sized
    // from the oven's zone count.
    AddDefaultOvenZones(oven);
    file->SetOven(oven, 1);
    file->SetOwnsOven(1);

    CProduct* product = CreateDefaultProduct();
    product->SetProductName(text);
    int probes = probeCount;
    // A run without probes, or no run at all, gives 0 here. The number then comes from the
    // options, or is 6 when there are none.
    if (probes <= 0)
        probes = m_options != nullptr ? m_options->GetDefaultNumberOfProbes() : 6;
    product->SetProbeCount(probes, 1);
    // Probe numbers start at 1 while places start at 0, so the entry at place 0 gets number 1.
    // Matching a run's probes to the map later goes by these numbers.
    for (int i = 0; i < product->GetProbeMapEntryCount(); ++i) {
        CProbeMapEntry fresh;
        fresh.SetProbeNumber(i + 1);
        product->SetProbeMapEntry(i, fresh);
    }
    if (m_productFamily == kProductSolar) {
        product->SetProbeAlignmentMode(1);
        product->SetProbeAlignmentParameter(0);
        product->SetAlignmentOption(0);
    }

    CRecipe* recipe = CreateDefaultRecipe();
    recipe->SetName(text);
    recipe->ApplyTypeDefaults(GetTemperatureUnit() == 0 ? 1 : 0);
    // A food run that came without a process of its own is a batch (a
    // retort, an autoclave): no line speed, and so no distances, until its
    // process gives a conveyor's speed.
    if (m_productFamily == kProductFood)
        recipe->GetLineSpeed().SetSpeed(0, 0.0);
    // Keeps the recipe's settings at one per zone of the new oven; SetUpProcessFileDefaults would
    // otherwise meet a recipe and an oven that disagree.
    recipe->GetOvenSettings().SetZoneCount(oven->GetZoneCount());

    COvenStart& start = recipe->GetOvenStart();
    bool fromTrigger = false;
    if (useLoggerTrigger) {
        // Every link of this chain may be absent: the hook, the logger, its profile, the
        // definitions or the first quantity. Each step passes null on, and the set-up then falls
        // back to a start that needs no trigger.
        const CResetParameters* logger = m_setUpHooks.connectedLogger ? m_setUpHooks.connectedLogger() : nullptr;
        const CTriggerProfile* profile = logger != nullptr ? logger->GetTriggerProfile() : nullptr;
        const CTriggerDefinitions* definitions =
            profile != nullptr && profile->GetCount() > 0 ? profile->GetTriggerDefinitions(0) : nullptr;
        const CTriggerQuantity* first =
            definitions != nullptr && definitions->GetCount() > 0 ? definitions->GetTriggerQuantity(0) : nullptr;
        // Type 1 becomes mode 2, a temperature level, for reflow, and mode 0 for the other
        // families. Type 2 becomes mode 1, but not for reflow, where it counts as no usable
        // trigger.
        if (first != nullptr && first->GetTriggerType() == 1) {
            start.SetStartMode(m_productFamily == kProductReflow ? 2 : 0);
            fromTrigger = true;
        } else if (first != nullptr && first->GetTriggerType() == 2 && m_productFamily != kProductReflow) {
            start.SetStartMode(1);
            fromTrigger = true;
        }
        if (fromTrigger) {
            // The trigger's level is stored as degrees Celsius, and mode 2 reads it back from
            // here. The start type matters in ApplyRecipeOvenStart only under mode 5, so it does
            // not steer these modes.
            start.SetStartType(3);
            start.SetTemperature(CDegreesC(first->GetTriggerLevel(), kUnitCelsius));
        } else if (m_productFamily == kProductSolar) {
            // A solar set-up without a usable trigger uses mode 3, the automatic detection, but
            // only when the caller asked for the logger's trigger. Otherwise it gets the fixed
            // start below like the rest.
            start.SetStartMode(3);
            fromTrigger = true;
        }
    }
    if (!fromTrigger) {
        // Mode 5 with type 1 is a start at a fixed time, here 0, so the run's start offset begins
        // from zero until the user or the run gives another.
        start.SetStartMode(5);
        start.SetStartType(1);
        start.SetTime(CMilliseconds(0));
    }
    file->SetRecipe(recipe, 1);
    file->SetOwnsRecipe(1);
    file->SetProduct(product);
    file->SetOwnsProduct(1);
}

// ---------------------------------------------------------------------------
// The recipe's oven start

int CKalvixDoc::ApplyOvenStart(bool notifyViews, CVekfile* run, bool recalculate)
{
    // Read before the start is applied, because the call below may move it; the survey check needs
    // the old position to follow the change.
    const CMilliseconds before = run != nullptr ? run->GetFirstStartTime() : CMilliseconds();
    const int applied = ApplyRecipeOvenStart(notifyViews, run, recalculate);
    FollowOvenStartInSurveyCheck(run, before);
    return applied;
}

// The result is 1 only when the start was set directly. Modes 0, 1 and 3 return 0 although a
// detection ran, so 0 must not be read as failure. The views and recalculation flags reach those
// detecting modes only; after a direct start the caller has to recalculate.
int CKalvixDoc::ApplyRecipeOvenStart(bool notifyViews, CVekfile* run, bool recalculate)
{
    CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    if (recipe == nullptr)
        return 0;
    COvenStart& start = recipe->GetOvenStart();
    switch (start.GetStartMode()) {
    case 0:
    case 1:
        // Mode 0 becomes direction 1 and mode 1 direction 2. Direction 0 is kept for the automatic
        // mode, which has no direction given.
        DetectOvenStartFromTrigger(start.GetStartMode() + 1, run, notifyViews, recalculate);
        return 0;
    case 2:
        return run->SetOvenStartAtLevel(start.GetTemperature().GetCelsius(), true) ? 1 : 0;
    case 3:
        DetectOvenStartAutomatically(0, run, notifyViews, recalculate);
        return 0;
    case 4:
        return run->SetOvenStartAtMarker(true) ? 1 : 0;
    case 5:
        break;
    default:
        return 0;
    }
    switch (start.GetStartType()) {
    case 0:
    case 1: {
        // Type 0 holds a distance and type 1 a time; a distance is first turned into a duration by
        // the run, so that both go on as a time.
        CMilliseconds time = start.GetStartType() == 0 ? run->DistanceToDuration(start.GetDistance().GetMillimeters())
                                                       : start.GetTime();
        // The adjustment needs probes to work on, so a run without any keeps the time as given.
        if (run->GetProbeCount() > 0)
            time = CMilliseconds(RunAdjustOvenStartTime(run, time.GetMilliseconds()));
        // The adjusted time goes to the run and back into the recipe, together with the distance
        // that belongs to it. Both forms then agree, and the next call starts from the adjusted
        // value and not from the one first entered.
        run->SetOvenStartOffset(time);
        start.SetTime(time);
        start.SetDistance(CMillimeters(run->DurationToDistance(time), kLengthMillimeters));
        return 1;
    }
    case 2: {
        if (!run->HasStartDateTime())
            return 0;
        // The start is given as a time of day, so the run's own start has to be subtracted. A run
        // begun at 10:00:00 with a start at 10:05:00 gives 36,300,000 - 36,000,000 = 300,000 ms.
        const long long offset =
            SetUpMillisecondsOfDay(start.GetClockTime()) - SetUpMillisecondsOfDay(run->GetStartDateTime());
        run->SetOvenStartOffset(CMilliseconds(offset));
        return 1;
    }
    default:
        return 0;
    }
}

// Tries the logger's trigger first and hands over to the automatic detection, in the same
// direction, when the trigger cannot be applied. That path does its own calculating and notifying,
// hence the return right after it.
void CKalvixDoc::DetectOvenStartFromTrigger(int direction, CVekfile* run, bool notifyViews, bool recalculate)
{
    if (run == nullptr)
        return;
    // A run's own trigger settings come first. Only a live run borrows those of the connected
    // logger, since a stored run may have been recorded with other settings.
    const CResetParameters* parameters = run->GetResetParameters();
    if (parameters == nullptr && run->IsRealTime() && m_setUpHooks.connectedLogger)
        parameters = m_setUpHooks.connectedLogger();
    if (!run->ApplyTriggerAsOvenStart(direction == 1 ? 1 : 0, parameters)) {
        DetectOvenStartAutomatically(direction, run, notifyViews, recalculate);
        return;
    }
    run->CalculateRun(true, false, 99);
    if (recalculate)
        RecalculateVekfile(run, {.calculateResults = true});
    if (notifyViews)
        UpdateAllViews(kHintRedraw);
}

// Inside the class the bare name finds this member, which takes four arguments; the leading colons
// are needed to reach the free function that takes the document's options and family as well.
void CKalvixDoc::GetOvenStartDetectionParameters(double& outer, double& inner, int& count, int& divisor) const
{
    ::GetOvenStartDetectionParameters(m_debugOptions, m_productFamily, outer, inner, count, divisor);
}

// Direction 0 comes from the automatic mode, 1 or 2 from a trigger that could not be applied. The
// run is calculated with the new start before its results are, and each caller decides by flag
// whether results and views follow at once.
void CKalvixDoc::DetectOvenStartAutomatically(int direction, CVekfile* run, bool notifyViews, bool recalculate)
{
    if (run == nullptr)
        return;
    double outer = 0.0, inner = 0.0;
    int count = 0, divisor = 0;
    GetOvenStartDetectionParameters(outer, inner, count, divisor);
    RunDetectOvenStart(run, direction, outer, inner, count, divisor);
    run->CalculateRun(true, false, 99);
    if (recalculate)
        RecalculateVekfile(run, {.calculateResults = true});
    if (notifyViews) {
        // The hint object lives on the stack for this one call, so a view must read it at once and
        // must not keep its address.
        CHintFlag flag{kHintFlagNewResults};
        UpdateAllViews(kHintRedraw, &flag);
    }
}

// A missing oven does not rule the zoom out, but an oven whose GetZoneCount(0, 1) is 0 does. Solar
// documents and runs of type 2 are turned away before the oven is looked at.
bool CKalvixDoc::UseAnalysisZoom(const CVekfile* run) const
{
    if (run == nullptr || run->GetRunType() == 2 || m_productFamily == kProductSolar)
        return false;
    const CProcessFile* file = run->GetProcessFile();
    const COven* oven = file != nullptr ? file->GetOven() : nullptr;
    return oven == nullptr || oven->GetZoneCount(0, 1) > 0;
}

// ---------------------------------------------------------------------------
// Commands on the current run's process file

void CKalvixDoc::OnApplyProcessFile()
{
    CloseEditTools(TRUE, -1);
    CVekfile* run = GetVekfile();
    if (run == nullptr || !m_setUpHooks.promptProcessFileName)
        return;
    // A reflow-survey run takes only a set-up on an oven of type 0: the
    // dialog stays open on any other choice.
    const bool lineOvenOnly = run->GetRunType() == 6 || run->GetRunType() == 7;
    // Reads the chosen file into a temporary that is gone when the dialog gets its answer, so
    // trying several files leaves the run as it was. A wrong oven type gets a message of its own.
    const auto takesSetUp = [this](const CString& chosen) {
        CProcessFile candidate;
        if (!OpenProcessFile(&candidate, chosen, true, false, true) || candidate.GetOven() == nullptr)
            return false;
        if (candidate.GetOven()->GetOvenTypeCode() != 0) {
            AfxMessageBox(kalvix::ui::LoadKitString(236), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        return true;
    };
    // For other run types the function stays empty, and the dialog then has no condition to put to
    // the choice.
    std::function<bool(const CString&)> accept;
    if (lineOvenOnly)
        accept = takesSetUp;
    const CString path = m_setUpHooks.promptProcessFileName(true, CString(), accept);
    if (path.IsEmpty())
        return;
    // The file is read again into an object that can outlive the dialog, because the candidate
    // above was only for checking.
    auto file = std::make_unique<CProcessFile>();
    if (!OpenProcessFile(file.get(), path, true, false, true))
        return;
    // Repeats the oven check on the object that will really be attached; the check in the dialog
    // was made on another reading of the file.
    if (lineOvenOnly && (file->GetOven() == nullptr || file->GetOven()->GetOvenTypeCode() != 0))
        return;
    // The limits the new set-up drops or moves are named before it is
    // attached, with the verdict they gave the run: Cancel keeps the run as
    // it was.
    IAppServices* services = GetAppServices();
    // The question needs a units formatter to word the limits. Without one the set-up is attached
    // without asking.
    if (const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr) {
        // The comparison has to happen now: once the file is attached, the run's recipe is already
        // the new one and there is nothing left to compare.
        const std::vector<std::string> changes = DescribeLimitChanges(*run, run->GetRecipe(), file->GetRecipe(), *units);
        if (!changes.empty()) {
            constexpr unsigned kAttachChangesLimits = 45896, kRunJudgedAgain = 45897, kAttachIt = 45898;
            std::string question = ExpandAuditTrailText(LoadStringText(kAttachChangesLimits),
                                                        {std::string(GetFileNameFromPath(path).GetString())});
            question += "\n";
            for (const std::string& change : changes)
                question += "\n- " + change;
            // The extra paragraph appears only for verdict 0, the one whose text is put into it.
            if (run->GetRunVerdict() == 0)
                question += "\n\n" + ExpandAuditTrailText(LoadStringText(kRunJudgedAgain), {PassFailVerdictText(0)});
            question += "\n\n" + LoadStringText(kAttachIt);
            if (AfxMessageBox(CString(question.c_str()), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return;
        }
    }
    file->SetProcessName(path);
    // This call reports no result and can return before the file is attached, for instance when
    // the run has no process file. Comparing the run's pointer afterwards shows who owns the file:
    // if the run has it, it is released, else it is deleted here.
    ApplyProcessFileToRun(run, file.get());
    // The run owns the file once it was handed over.
    if (run->GetProcessFile() == file.get())
        file.release();
    // A run still recording looks for the new set-up's oven start.
    if (run->IsRealTime())
        run->SetOvenStartApplied(0);
}

namespace {

// The process sheet's mark for the run's kind: 1 a baseline survey or a run
// measured against one, 2 a reflow-survey run, 3 a line-speed copy.
int ProcessSheetRunKind(int runType)
{
    // Types 4 and 5 give 1, types 6 and 7 give 2, and any type not named gives 0, the mark of an
    // ordinary run.
    return (runType == 4 || runType == 5) ? 1 : (runType == 6 || runType == 7) ? 2 : runType == 11 ? 3 : 0;
}

} // namespace

void CKalvixDoc::OnEditProcessFile()
{
    CloseEditTools(TRUE, -1);
    CVekfile* run = GetVekfile();
    if (run == nullptr || run->GetProcessFile() == nullptr || m_features == nullptr || !m_setUpHooks.editProcessFile)
        return;
    // The sheet works on a copy, so the run keeps its set-up unchanged until the edit is
    // confirmed.
    auto copy = std::make_unique<CProcessFile>(*run->GetProcessFile());
    // A prediction's run and a line-speed copy keep their set-up.
    const bool prediction = IsCurrentPrediction();
    const bool readOnly = prediction || IsCurrentKindElevenRun();
    if (m_setUpHooks.editProcessFile(*copy, ProcessSheetRunKind(run->GetRunType()), readOnly)) {
        // A predicted profile keeps the oven and product it was predicted
        // for: only the edited recipe reaches it.
        if (prediction) {
            // The recipe's values are copied over, so the edited file is still owned here and is
            // deleted on return.
            ApplyRecipeToRun(run, copy.get());
            return;
        }
        // The last argument says that the time windows are already in the run's time, since the
        // copy was made from the run's own file. Without it they would be shifted by the probe
        // start once more.
        ApplyProcessFileToRun(run, copy.get(), true);
        if (run->GetProcessFile() == copy.get())
            copy.release();
        return;
    }
    // Cancelled: only the bake-chart definition's file name is carried over.
    CRecipe* mine = run->GetProcessFile()->GetRecipe();
    const CRecipe* edited = copy->GetRecipe();
    if (mine != nullptr && edited != nullptr)
        RunCarryBakeChartFileName(mine, edited);
}

SRunPropertiesContext CKalvixDoc::RunPropertiesContext(const CVekfile& run, bool predictionShown) const
{
    SRunPropertiesContext context;
    context.predictionMode = GetPredictionMode();
    context.derivedRunShown = run.GetRunType() == 11;
    context.thermocoupleTotals = DocThermocoupleUsageSettings(*this).keepTotals;
    // The battery the packets of each live run of the set reported.
    if (const SKalvixDocRealTimeAlarms* live = GetRealTimeAlarms())
        for (const CVekfile* member : PropertyRuns(run))
            context.battery.push_back(live->FindBattery(*member));
    // Filled only when a prediction is shown and its predictor exists. Otherwise the part keeps
    // its initial values and the method returns early, so anything added below this applies to
    // predictions alone.
    SRunPropertiesContext::SPredictionSetUp& prediction = context.prediction;
    const CPredictor* predictor = FindPredictor();
    prediction.shown = predictionShown && predictor != nullptr;
    if (!prediction.shown)
        return context;
    if (const COven* oven = run.GetOven())
        prediction.ovenPath = oven->GetFilePath();
    if (const CProduct* product = run.GetProduct()) {
        prediction.productPath = product->GetFilePath();
        // A board counts as coming from a run only if it is a noded board with a fit profile; the
        // profile's file name then takes the place of a path. An ordinary product just gives its
        // own path.
        if (const auto* board = dynamic_cast<const CNodedPcb*>(product); board != nullptr && board->GetFitProfile()) {
            prediction.boardRun = true;
            prediction.boardRunPath = board->GetFitProfile()->GetFilename();
        }
    }
    prediction.reflow = dynamic_cast<const CReflowPredictor*>(predictor) != nullptr;
    if (const CRecipe* recipe = run.GetRecipe())
        prediction.recipePath = recipe->GetFilePath();
    if (const CToleranceCurve* ideal = predictor->GetIdealProfile())
        prediction.idealProfilePath = ideal->GetFilename();
    return context;
}

void CKalvixDoc::OnRunProperties()
{
    CVekfile* run = GetVekfile();
    int predictionEntry = -1;
    SRunPropertiesRequest request{run};
    const CPredictor* predictor = FindPredictor(&predictionEntry);
    // A predictor can exist while another entry is on view, so its entry must also be the current
    // one. The flag decides below whether an edited set-up goes to the prediction or to the run.
    request.predictionShown = predictor != nullptr && predictionEntry == m_nCurrent;
    if (run != nullptr)
        request.context = std::make_shared<SRunPropertiesContext>(RunPropertiesContext(*run, request.predictionShown));
    if (run != nullptr && m_setUpHooks.editProcessFile) {
        const int runKind = ProcessSheetRunKind(run->GetRunType());
        // The closure holds the run's pointer and the run kind by value. It is stored in the local
        // request, so it does not outlive this method, nor should a runner keep it beyond the
        // dialog.
        request.editProcessDetails = [this, run, runKind](CProcessFile& scratch, bool readOnly) {
            if (m_setUpHooks.editProcessFile(scratch, runKind, readOnly))
                return true;
            // Declined: the bake-chart definition's file name chosen there
            // still reaches the run's own recipe.
            CRecipe* mine = run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetRecipe() : nullptr;
            if (mine != nullptr && scratch.GetRecipe() != nullptr)
                RunCarryBakeChartFileName(mine, scratch.GetRecipe());
            return false;
        };
    }
    // With no runner registered the result counts as Cancel, and nothing is changed. The dialog
    // may also be run without a current run, so an OK must still be checked for one.
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK || run == nullptr)
        return;
    bool recalculate = request.builtInProbesChanged;
    // The file is moved out of the request, so this block owns it and each branch has to say what
    // becomes of it: copied from and then deleted, or handed to the run.
    if (std::unique_ptr<CProcessFile> file = std::move(request.processFile)) {
        if (request.predictionShown) {
            ApplyProcessFileToPrediction(run, *file);
            recalculate = true;
        } else if (run->GetProcessFile() == nullptr) {
            // ApplyProcessFileToRun returns at once for a run without a process file, so the first
            // one is attached directly and the recalculation asked for here.
            run->SetProcessFile(file.release(), true);
            recalculate = true;
        } else {
            // A loaded file counts its windows from the probes' first samples, an edited copy has
            // them in run time already; the negated flag tells the two apart. No recalculation is
            // requested, as this call does one itself.
            ApplyProcessFileToRun(run, file.get(), !request.processFileLoaded);
            if (run->GetProcessFile() == file.get())
                file.release();
        }
    }
    if (recalculate)
        OnVekfilePropertiesChanged(run, TRUE);
}

// Takes over the name, the unlocked state and the recipe's analysis sets. Oven, product and the
// recipe's other settings stay as they were predicted. It does not recalculate, so OnRunProperties
// does that after it.
void CKalvixDoc::ApplyProcessFileToPrediction(CVekfile* run, const CProcessFile& file)
{
    CProcessFile* mine = run != nullptr ? run->GetProcessFile() : nullptr;
    // The second test guards against a file applied to itself: the removal further down would
    // empty the very recipe that is to be read.
    if (mine == nullptr || mine == &file)
        return;
    mine->SetProcessName(file.GetProcessName());
    mine->SetUnlocked(file.IsUnlocked());
    CRecipe* target = mine->GetRecipe();
    const CRecipe* source = file.GetRecipe();
    if (target == nullptr || source == nullptr)
        return;
    target->RemoveAllAnalysisParameters();
    // Every set is cloned, so the two recipes share none and the source can be deleted right after
    // the call.
    for (int i = 0; i < source->GetAnalysisParametersCount(); ++i)
        if (const CAnalysisParameters* parameters = source->GetAnalysisParameters(i))
            target->AddAnalysisParameters(parameters->Clone());
}

// An explicit file wins; without one the run's own is shown. The run is still passed on, because
// its type can drop a page.
std::vector<SProcessSheetPage> CKalvixDoc::GetProcessSheetPages(const CVekfile* run, const CProcessFile* file) const
{
    if (file == nullptr && run != nullptr)
        file = run->GetProcessFile();
    return ProcessSheetPagesFor(run, file);
}

// Without a run no page is left out on account of a run type, so an oven set-up can show its
// bake-chart page whenever the feature allows it.
std::vector<SProcessSheetPage> CKalvixDoc::GetProcessFileSheetPages(const CProcessFile* file) const
{
    return ProcessSheetPagesFor(nullptr, file);
}

// The order of the statements is the order of the pages. Overview, oven, recipe and product are
// there for every family. A reflow set-up with tolerances and calculations shown gives overview,
// oven, recipe, reflow, tolerances, calculations, product.
std::vector<SProcessSheetPage> CKalvixDoc::ProcessSheetPagesFor(const CVekfile* run, const CProcessFile* file) const
{
    const int family = m_productFamily;
    const bool kiln = family == kProductKiln;
    std::vector<SProcessSheetPage> pages{{kSheetOverview, 0},
                                         {kSheetOven, kiln ? 2108u : static_cast<UINT>(GetIndustryResourceId(
                                                                         917, kIndustryResourceText))}};
    if (family == kProductOven || family == kProductFurnace || kiln || family == kProductFood)
        pages.push_back({kSheetMimics, 0});
    pages.push_back({kSheetRecipe, 0});
    if (family == kProductReflow)
        pages.push_back({kSheetReflow, 0});
    if (m_features != nullptr && m_features->IsFeatureShown(2585))
        pages.push_back({kSheetTolerances, kiln ? 3077u : 1861u});
    // The page needs the oven family, the shown analysis and a run that is not of type 11. The
    // calculations page below needs a file instead, since it counts the analyses shown for that
    // file's recipe.
    if (family == kProductOven && m_features != nullptr && m_features->IsAnalysisShown(0, 0, 11)
        && (run == nullptr || run->GetRunType() != 11))
        pages.push_back({kSheetBakeChart, 0});
    if (m_features != nullptr && file != nullptr && m_features->CountShownRecipeAnalyses(file->GetRecipe()) > 0)
        pages.push_back({kSheetCalculations, 0});
    pages.push_back({kSheetProduct, 0});
    return pages;
}

void CKalvixDoc::OnSaveProcessFileAs()
{
    CloseEditTools(TRUE, -1);
    CVekfile* run = GetVekfile();
    CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    if (file == nullptr || !m_setUpHooks.promptProcessFileName)
        return;
    // The prompt opens with the stem of the present name, and no condition is set on the answer.
    const CString path = m_setUpHooks.promptProcessFileName(false, SetUpFileStem(file->GetProcessName()), {});
    if (path.IsEmpty())
        return;
    // The file counts its windows from the probes' first samples, so that
    // another run it is put on places them on its own probes.
    CProcessFile written(*file);
    written.SetProcessName(path);
    // The opposite shift to the one ApplyProcessFileToRun makes with 1 when a file is attached. It
    // is done on the copy, so the run's own recipe keeps its windows in run time.
    MoveRecipeTimeWindows(*run, written.GetRecipe(), -1);
    // A file that could not be written is reported by the store, and the
    // run's set-up keeps the name of the file it came from.
    if (SaveProcessFile(&written, path))
        file->SetProcessName(path);
}

// ---------------------------------------------------------------------------
// Process-file defaults

void CKalvixDoc::SetUpProcessFileDefaults(CVekfile* run, CProcessFile* file, bool fitProbeMap)
{
    // A given run overrides the file argument: the run's own process file is the one completed.
    // Callers with a file that is not attached yet must pass null for the run.
    if (run != nullptr)
        file = run->GetProcessFile();
    // Recipe and oven are required, and a file without either is left exactly as it is. A missing
    // product is no obstacle, as one is made near the end.
    if (file == nullptr || file->GetRecipe() == nullptr || file->GetOven() == nullptr)
        return;
    COven* oven = file->GetOven();
    CRecipe* recipe = file->GetRecipe();
    const int family = m_productFamily;

    // Zones.
    if (oven->GetZoneCount() == 0)
        AddDefaultOvenZones(oven);
    // The count is taken before trimming and reused afterwards. With 230 inner zones the oven is
    // cut to 200, and the old 230 still makes the next test true, so that the recipe is adapted to
    // the shortened oven.
    const int inner = oven->GetZoneCount(0, 1);
    if (inner > kSetUpMaxInnerZones)
        oven->TrimInnerZones(kSetUpMaxInnerZones);
    if (inner > kSetUpMaxInnerZones || recipe->GetOvenSettings().GetZoneCount() == 0)
        recipe->AdaptToOven(*oven);
    // Two more than the inner limit, room for the two zones outside the oven that a default oven
    // has as well. The limit for the recipe is therefore 202.
    if (recipe->GetOvenSettings().GetZoneCount() > kSetUpMaxInnerZones + 2)
        recipe->GetOvenSettings().SetZoneCount(kSetUpMaxInnerZones + 2);
    if (family == kProductReflow || family == kProductKiln)
        for (int i = 0; i < oven->GetZoneCount(); ++i)
            oven->GetZone(i)->SetTimedZone(0);
    // Falling back to type 0 changes what the oven is, so the recipe has to be adapted again. This
    // comes before the oven type is applied to the file, which should see the corrected code.
    if (!IsAllowedOvenTypeCode(family, oven->GetOvenTypeCode())) {
        oven->SetOvenTypeCode(0);
        recipe->AdaptToOven(*oven);
    }
    if (oven->GetZoneCount(0, 1) == 0)
        oven->RemoveAllMimics();
    const int runType = run != nullptr ? run->GetRunType() : 0;
    if (runType == 4 || runType == 5)
        oven->RemoveZones(0);
    file->ApplyOvenType();
    // The recipe is fetched again because the file may hold another one after its oven type was
    // applied. The pointer taken above must not be used past this point.
    recipe = file->GetRecipe();

    // The analysis-parameter sets of the product kind: the recipe's own kept,
    // missing ones made with their defaults.
    int probes = 0;
    // The lists of probe flags are sized by this number. A run gives its own count, or 6 while it
    // has no probes; without a run it is the product's map, then the option, then 6.
    if (run != nullptr)
        probes = run->GetProbeCount() > 0 ? run->GetProbeCount() : 6;
    else if (file->GetProduct() != nullptr && file->GetProduct()->GetProbeMapEntryCount() > 0)
        probes = file->GetProduct()->GetProbeMapEntryCount();
    else
        probes = m_options != nullptr && m_options->GetDefaultNumberOfProbes() > 0 ? m_options->GetDefaultNumberOfProbes()
                                                                                   : 6;
    // The new sets are gathered here first. They are cloned from the recipe's present ones, and
    // the recipe may be the very object that is emptied below, so it cannot be rebuilt in place.
    std::vector<CAnalysisParameters*> sets;
    const std::vector<SRecipeSetKind> kinds = RecipeSetsOfFamily(family, recipe->GetRecipeType());
    for (const SRecipeSetKind& k : kinds) {
        CAnalysisParameters* existing = recipe->FindAnalysisParameters(k.kind, k.instance);
        // Older recipes kept time-at-level as kind 21 and values as kind 22.
        if (existing == nullptr && k.kind == 3 && k.instance == 0)
            existing = recipe->FindAnalysisParameters(21, 0);
        if (existing == nullptr && k.kind == 7)
            existing = recipe->FindAnalysisParameters(22, 0);
        // Cloning leaves the recipe's own set alone until all are ready. A kind for which no set
        // can be created is skipped and is then missing from the recipe.
        CAnalysisParameters* set = existing != nullptr ? existing->Clone() : recipe->CreateAnalysisParameters(k.kind);
        if (set == nullptr)
            continue;
        // Gives the set the kind and instance it was asked for. A clone found under kind 21
        // becomes kind 3 here, one found under 22 becomes 7, and a newly created humidity set gets
        // its instance 3.
        set->SetType(static_cast<short>(k.kind));
        set->SetInstance(k.instance);
        if (auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(set);
            levels != nullptr && levels->GetLevelCount() > kSetUpMaxLevels)
            levels->TruncateLevels(kSetUpMaxLevels);
        if (auto* ranges = dynamic_cast<CRiseFallAnalysisParameters*>(set);
            ranges != nullptr && ranges->GetRangeCount() > kSetUpMaxLevels)
            ranges->TruncateRanges(kSetUpMaxLevels);
        if (auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(set)) {
            RunSizeWaveSolderProbes(wave, run, file->GetProduct(), probes);
            if (m_options != nullptr)
                wave->m_nLimitSlopeCalculationZoom = m_options->GetLimitWaveSolderSlopeCalculationZoom();
        }
        // The fourth argument is true for a set that was just created. Only such sets take all
        // their starting values; those the recipe already had keep the user's.
        AdjustRecipeSet(set, k.kind, k.instance, existing == nullptr, run, file->GetProduct(), probes);
        sets.push_back(set);
    }

    // The recipe of the product kind's class, taking the old one's settings.
    std::unique_ptr<CRecipe> kindRecipe(CreateDefaultRecipe());
    // A default recipe is made only to learn the class the product kind uses. When the recipe is
    // of that class already, the spare is dropped and the recipe is completed where it stands.
    if (kindRecipe->GetRuntimeClass() == recipe->GetRuntimeClass())
        kindRecipe.reset();
    CRecipe* target = recipe;
    if (kindRecipe) {
        kindRecipe->CopyFrom(*recipe, 0);
        target = kindRecipe.get();
    }
    // The clones are complete by now, so the old sets can go. Kinds that are not in the family's
    // list, the older 21 and 22 among them, are not added back.
    target->RemoveAllAnalysisParameters();
    for (CAnalysisParameters* set : sets)
        target->AddAnalysisParameters(set);
    if (m_options != nullptr && m_options->GetEnableAlarmsByZone() == 0)
        target->ResetZoneCalculations();
    // A slope time the reader had to default follows the run's sample interval.
    if (run != nullptr)
        target->ApplySlopeTimeDefault(run->GetProbeSampleInterval());
    // The file takes over the new recipe, and the pointer named target still refers to it. Code
    // below uses target and not the earlier recipe pointer, which belonged to the one replaced.
    if (kindRecipe)
        file->SetRecipe(kindRecipe.release(), 1);

    // The product.
    CProduct* product = file->GetProduct();
    if (product == nullptr) {
        product = new CProduct;
        file->SetProduct(product);
        file->SetOwnsProduct(1);
    }
    // Fitting needs a run's probes, so the flag has no effect without a run; AssignProcessFile
    // does its own sync once the file is attached.
    if (fitProbeMap && run != nullptr)
        SyncProductProbeMap(product, run);
    if (family == kProductReflow && (target->GetRecipeType() == 7 || target->GetRecipeType() == 11)) {
        product->SetProbeAlignmentMode(1);
        // An alignment the user adjusted by hand (run flag bit 0) stays.
        if (run == nullptr || !run->IsRunFlagSet(0))
            product->SetProbeAlignmentParameter(1);
    }
    // Stands after the reflow case because it must win: a wave-solder recipe on a timed oven would
    // otherwise keep the parameter 1 set just above.
    if (IsTimedOvenType(oven->GetOvenTypeCode()))
        product->SetProbeAlignmentParameter(0);
    const CMillimeters tenMillimetres(10.0, kLengthMillimeters);
    // Each side is filled in by itself, so a size of 100 by 0 by 2 mm becomes 100 by 10 by 2 mm
    // and the known sides are kept.
    if (product->GetLength().GetMillimeters() == 0.0)
        product->SetLength(tenMillimetres);
    if (product->GetWidth().GetMillimeters() == 0.0)
        product->SetWidth(tenMillimetres);
    if (product->GetThickness().GetMillimeters() == 0.0)
        product->SetThickness(tenMillimetres);
}

// Writes the recipe's temperatures into the set: limits 2 and 3 bound the first range, limit 4
// starts the second, and the reflow temperature becomes the first level. The result is true only
// if a level was written, which ApplyRecipeToRun takes as the sign to update the predictor too.
bool CKalvixDoc::UpdateReflowSetFromRecipe(CResultsSet* set, const CReflowRecipe& recipe)
{
    bool levelSet = false;
    for (int i = 0; i < set->GetAnalysisCount(); ++i) {
        CAnalysis* analysis = set->GetAnalysis(i);
        if (analysis == nullptr)
            continue;
        if (auto* ranges = dynamic_cast<CRiseFallAnalysisParameters*>(analysis->GetParameters());
            ranges != nullptr && analysis->GetType() == 4) {
            // Starts from a named blank and takes over the present first range if there is one, so
            // settings other than low and high survive the update.
            CRiseFallRange first;
            first.SetName("Test");
            if (const CRiseFallRange* had = ranges->GetRange(0))
                first = *had;
            first.SetLow(recipe.GetLimitTemperature2().GetCelsius());
            first.SetHigh(recipe.GetLimitTemperature3().GetCelsius());
            if (ranges->GetRangeCount() > 0)
                ranges->SetRange(0, first);
            else
                ranges->AddRange(first);
            // An existing second range is changed in place and keeps its upper end. Since the
            // first range was made sure of above, the added one always lands at index 1.
            if (CRiseFallRange* second = ranges->GetRange(1)) {
                second->SetLow(recipe.GetLimitTemperature4().GetCelsius());
            } else {
                CRiseFallRange added;
                added.SetName("Test");
                added.SetLow(recipe.GetLimitTemperature4().GetCelsius());
                added.SetHigh(5000.0);
                ranges->AddRange(added);
            }
        }
        // Only a level that is already there is changed. A set without levels gets none, and the
        // method then does not count it as updated.
        if (auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(analysis->GetParameters());
            levels != nullptr && analysis->GetType() == 3 && levels->GetLevelCount() > 0) {
            levels->SetLevel(0, recipe.GetReflowTemperature().GetCelsius());
            levelSet = true;
        }
    }
    return levelSet;
}

// The list is left alone while its length fits, so probes the user took out stay out. A different
// length makes the old choices meaningless by place, and all are filled again from the probes'
// enabled flags.
void CKalvixDoc::RunSizeWaveSolderProbes(CWaveSolderAnalysisParameters* wave, const CVekfile* run,
                                         const CProduct* product, int probes)
{
    if (wave->GetProbeInclusionCount() == probes)
        return;
    wave->ResetProbeInclusion(probes, 1);
    for (int i = 0; i < probes; ++i)
        wave->SetProbeIncluded(i, SetUpProbeEnabled(run, product, i));
}

// Brings one set in line with the family. What is guarded by made is a starting value and is not
// forced on sets the recipe had; the alarm rules, units and list lengths outside that guard are
// applied to both.
void CKalvixDoc::AdjustRecipeSet(CAnalysisParameters* set, int kind, int instance, bool made, const CVekfile* run,
                                 const CProduct* product, int probes) const
{
    const int family = m_productFamily;
    const bool brenhold = m_options != nullptr && m_options->GetBrenholdExport() != 0;
    const int celsius = GetTemperatureUnit() == 0 ? 1 : 0;
    switch (kind) {
    case 2:
        if (instance == 3) {
            // The humidity instance of this kind goes without these three alarm types, so they are
            // removed again if the clone or the defaults brought them.
            for (int type : {4, 128, 256})
                SetUpRemoveAlarms(set, type);
        } else if (family == kProductReflow || (family == kProductFurnace && brenhold)) {
            // The window-spread alarm only while the spread is taken over the
            // probes' maxima (spread mode 0).
            const auto* values = dynamic_cast<const CMaximumMinimumAnalysisParameters*>(set);
            if (values == nullptr || values->m_nSpreadMode == 0)
                SetUpEnsureAlarm(set, 512);
        } else {
            SetUpRemoveAlarms(set, 512);
        }
        break;
    case 3:
        if (instance == 3)
            for (int type : {16, 32})
                SetUpRemoveAlarms(set, type);
        break;
    case 4:
        if (family == kProductReflow || family == kProductSolar || family == kProductFurnace) {
            // The maximum-slope rules come from the kind's default list, the
            // rules the set had keeping their settings; a set whose alarms
            // apply range by range is left as the user made it.
            if (auto* ranges = dynamic_cast<CRiseFallAnalysisParameters*>(set))
                ranges->EnsureMaxSlopeAlarms(1);
            else
                for (int type : {256, 512, 1024, 2048})
                    SetUpEnsureAlarm(set, type);
        } else {
            for (int type : {256, 512, 1024, 2048})
                SetUpRemoveAlarms(set, type);
        }
        break;
    case 5:
        if (auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(set)) {
            // Both slope periods start at 10 seconds, in a new set only. The switch after this
            // block is written every time, because it follows from the family and not from the
            // user.
            if (made) {
                slope->SetSlopePeriod(CMilliseconds(10000));
                slope->SetNegativeSlopePeriod(CMilliseconds(10000));
            }
            slope->SetCalculationSwitch(family == kProductReflow || family == kProductSolar ? 1 : 0);
        }
        break;
    case 6:
        // The difference is taken over the probes of every logger of the
        // run's set, each by its place among them all.
        if (const int compared = SetUpLoggerSetProbeCount(run, probes);
            auto* peak = dynamic_cast<CPeakDifferenceAnalysisParameters*>(set)) {
            // A list of the wrong length is rebuilt as a whole, losing earlier choices. If the
            // loggers of a set come to 12 probes and the recipe was saved with 6 flags, all 12 are
            // filled from the probes' states.
            if (made || peak->GetProbeFlagCount() != compared) {
                peak->SetProbeFlagCount(compared, 1);
                for (int i = 0; i < compared; ++i)
                    peak->SetProbeIncluded(i, SetUpLoggerSetProbeEnabled(run, product, i));
            }
        }
        break;
    case 7:
        if (auto* value = dynamic_cast<CVantrelValueAnalysisParameters*>(set)) {
            // There has to be a schedule to select, so an empty set gets one in the user's unit,
            // selected at index 0. A set that has some keeps its selection here.
            if (value->GetCureScheduleCount() == 0) {
                value->AddCureSchedule(CCureSchedule(celsius));
                value->SetSelectedCureSchedule(0);
            }
            value->TruncateCureSchedules(kSetUpMaxCureSchedules);
        }
        break;
    case 9:
        if (auto* qi = dynamic_cast<CQIAnalysisParameters*>(set); qi != nullptr && made) {
            // The set was created from its kind alone and without the user's unit. A second object
            // made with the unit supplies the two temperatures, and the rest of the set stays as
            // created.
            const CQIAnalysisParameters unitDefaults(celsius);
            qi->SetLowTemperature(unitDefaults.GetLowTemperature());
            qi->SetHighTemperature(unitDefaults.GetHighTemperature());
        }
        break;
    case 10:
    case 24:
        if (auto* f0 = dynamic_cast<CF0AnalysisParameters*>(set); f0 != nullptr && made) {
            // A food installation's runs come from retorts as often as from
            // pasteurisers: its new F0 settings read F0 at 121.1 degrees first.
            if (kind == CF0AnalysisParameters::kTypeCode && m_productFamily == kProductFood)
                f0->SetFoodInstallationLethalityParameters(celsius);
            else
                f0->SetDefaultLethalityParameters(celsius, static_cast<short>(kind));
            f0->SetType(static_cast<short>(kind));
        }
        break;
    case 11:
        if (auto* bake = dynamic_cast<CBakeChartAnalysisParameters*>(set)) {
            if (made)
                bake->SetDefaults(celsius);
            // Selections and values are two lists with their own counts and are checked apart. A
            // set whose selections fit keeps them even when its values have to be reset to the new
            // number.
            if (made || bake->GetProbeSelectionCount() != probes) {
                bake->SetAllProbeSelections(probes, 1);
                for (int i = 0; i < probes; ++i)
                    bake->SetProbeSelection(i, SetUpProbeEnabled(run, product, i));
            }
            if (bake->GetProbeValueCount() != probes)
                bake->ResetProbeValues(probes);
        }
        break;
    case 19:
        // The unit is taken from the options for old and new sets alike, so a recipe saved with
        // another humidity unit follows the present option.
        if (auto* humidity = dynamic_cast<CHumidityAnalysisParameters*>(set); humidity != nullptr && m_options != nullptr)
            humidity->SetHumidityUnit(m_options->GetHumidityUnit());
        break;
    default:
        break;
    }
    // These kinds always carry alarms: a set without any gets its defaults.
    if ((kind == 5 || kind == 6 || kind == 10 || kind == 12 || kind == 24) && !set->HasAlarms())
        set->ResetAlarmParameters(0);
}

// Needs a product whose map already has its entries, since the number of entries picks the list of
// positions. Call it after SetUpProcessFileDefaults, as CompleteBaselineSurveyRun does.
void CKalvixDoc::SetUpBaselineSurveyProduct(CVekfile* run)
{
    CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    CProduct* product = file != nullptr ? file->GetProduct() : nullptr;
    if (product == nullptr)
        return;
    product->SetLength(CMillimeters(100.0, kLengthMillimeters));
    product->SetWidth(CMillimeters(100.0, kLengthMillimeters));
    product->SetPictureType(0);
    product->SetProbeAlignmentMode(0);
    product->SetProbeAlignmentParameter(0);
    const int count = product->GetProbeMapEntryCount();
    // Maps of 8 and 10 probes have position lists of their own, and any other count reads the
    // third.
    const UINT list = count == 8 ? 835 : count == 10 ? 838 : 833;
    for (int i = 0; i < count; ++i) {
        // Positions are stored as pairs, x then y: the third probe, i = 2, reads items 4 and 5.
        // When the list runs out the loop stops, and the remaining entries keep the positions they
        // had.
        int x = 0, y = 0;
        if (!GetResourceListInt(2 * i, list, &x) || !GetResourceListInt(2 * i + 1, list, &y))
            break;
        CProbeMapEntry* entry = product->GetProbeMapEntry(i);
        entry->SetX(CMillimeters(x, kLengthMillimeters));
        entry->SetY(CMillimeters(y, kLengthMillimeters));
    }
    product->SetImage(SetUpBaselineSurveyPicture());
}

// The order matters: the first step makes a product where one is missing, and the second returns
// without doing anything if there is none. Thermocouple use is counted only for a run that was
// really recorded.
void CKalvixDoc::CompleteBaselineSurveyRun(CVekfile* run, bool recorded)
{
    if (run == nullptr)
        return;
    SetUpProcessFileDefaults(run);
    SetUpBaselineSurveyProduct(run);
    if (recorded)
        UpdateRunThermocoupleUsage(run);
}

// ---------------------------------------------------------------------------
// Carrying a run over to a new set-up

void CKalvixDoc::AddDefaultOvenZones(COven* oven)
{
    if (oven == nullptr)
        return;
    // Both zones are marked as outside the oven. They are appended to whatever is there, so the
    // callers use this on a new oven or after finding that it has no zones.
    for (UINT name : {1105u, 1106u}) {
        CZone zone;
        zone.SetName(kalvix::ui::LoadKitString(name));
        zone.SetInsideOven(0);
        oven->AddZone(zone);
    }
}

namespace kalvix_doc_setup_local {

// One probe-map entry per probe of the run, in the run's order: each takes
// the entry of its probe number (an entry without a number counts as the
// probe of its place), else keeps the entry at its place renumbered.
void FitProbeMapEntriesToRun(CProduct& product, const CVekfile& run)
{
    // A run without probes leaves the map alone, so a prepared product is not emptied by a run
    // still waiting for data.
    const int n = run.GetProbeCount();
    if (n <= 0)
        return;
    // The search reads from a copy because the product's entries are overwritten as it goes. With
    // map numbers 1, 2 and a run in the order 2, 1, writing place 0 would otherwise destroy entry
    // 1 before place 1 looks for it.
    const std::unique_ptr<CProduct> copy(product.Clone());
    product.SetProbeCount(n, 0);
    // An overlay's probes begin further along in the map, at its offset, so the search starts
    // there and skips the entries before it. A negative offset is raised to 0.
    const int start = run.IsOverlay() ? std::max(0, run.GetProbeIndexOffset(false)) : 0;
    for (int i = 0; i < n; ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        if (probe == nullptr)
            continue;
        for (int e = start; e < copy->GetProbeMapEntryCount(); ++e) {
            CProbeMapEntry* entry = copy->GetProbeMapEntry(e);
            if (entry->GetProbeNumber() == 0)
                entry->SetProbeNumber(e + 1);
            // The first entry with the number wins and ends the search, so a duplicate number
            // further along has no effect.
            if (entry->GetProbeNumber() == probe->GetProbeNumber()) {
                product.SetProbeMapEntry(i, *entry);
                break;
            }
        }
        CProbeMapEntry* mapped = product.GetProbeMapEntry(i);
        // Written for matched and unmatched probes alike. An entry that was only kept by its place
        // has to take the probe's number, or the next fitting would not find it.
        mapped->SetProbeNumber(probe->GetProbeNumber());
        mapped->SetProbeType(probe->GetProbeType());
    }
}

} // namespace kalvix_doc_setup_local

// Fits the entries first and then sets the alignment, which for some families reads and restores
// the positions of those entries. It overwrites an alignment chosen by hand; MatchProbeMapToRun is
// the variant that keeps it.
void CKalvixDoc::SyncProductProbeMap(CProduct* product, CVekfile* run)
{
    if (product == nullptr || run == nullptr)
        return;
    kalvix_doc_setup_local::FitProbeMapEntriesToRun(*product, *run);
    SetProductProbePositionUse(product, run);
}

void CKalvixDoc::MatchProbeMapToRun(CProduct* product, CVekfile* run)
{
    if (product == nullptr || run == nullptr)
        return;
    // The product keeps the alignment the user chose; only its entries
    // follow the run.
    kalvix_doc_setup_local::FitProbeMapEntriesToRun(*product, *run);
    // Positions reach the run only through its own product. A product being edited apart from the
    // run is fitted without moving the run's probes.
    if (run->GetProduct() == product)
        run->ApplyProbePositions();
    UpdateAllViews(kHintRedraw);
}

void CKalvixDoc::SetProductProbePositionUse(CProduct* product, CVekfile* run)
{
    if (product == nullptr)
        return;
    const CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    const COven* oven = file != nullptr ? file->GetOven() : nullptr;
    const bool timed = oven != nullptr && IsTimedOvenType(oven->GetOvenTypeCode());
    const int runType = run != nullptr ? run->GetRunType() : 0;
    switch (m_productFamily) {
    case kProductOven:
    case kProductSolar:
        // For ovens and solar only a timed oven forces the mode; otherwise the product's present
        // mode stays.
        if (timed)
            product->SetProbeAlignmentMode(0);
        break;
    case kProductReflow:
        // Reflow sets the mode each time: 0 for timed ovens and for runs of type 2, 6 or 7, and 1
        // for the rest.
        product->SetProbeAlignmentMode(timed || runType == 6 || runType == 7 || runType == 2 ? 0 : 1);
        break;
    case kProductFurnace:
    case kProductKiln:
    case kProductFood:
        product->SetProbeAlignmentMode(0);
        break;
    default:
        break;
    }
    if (timed)
        product->SetProbeAlignmentParameter(0);
    // A furnace, kiln or food product does not place its probes along the
    // line: the run's probes are aligned as if all sat at the start, while
    // the product keeps the positions it was given.
    const bool unplaced = m_productFamily == kProductFurnace || m_productFamily == kProductKiln ||
                          m_productFamily == kProductFood;
    // The product must already be the run's own, because ApplyProbePositions works on the run and
    // finds the product through it. On a product not yet attached the step is left out.
    if (unplaced && run != nullptr && product->GetProbeAlignmentMode() == 0 && run->GetProduct() == product) {
        // The positions are set aside, cleared, and mode 1 is switched on for the one call that
        // aligns the run, so that every probe counts as sitting at the start. Then positions and
        // mode 0 are put back. An early exit between these steps would lose the product's
        // positions.
        std::vector<CMillimeters> positions;
        for (int i = 0; i < product->GetProbeMapEntryCount(); ++i)
            positions.push_back(product->GetProbeMapEntry(i)->GetX());
        product->ClearProbePositions();
        product->SetProbeAlignmentMode(1);
        run->ApplyProbePositions();
        for (int i = 0; i < product->GetProbeMapEntryCount() && i < static_cast<int>(positions.size()); ++i)
            product->GetProbeMapEntry(i)->SetX(positions[static_cast<std::size_t>(i)]);
        product->SetProbeAlignmentMode(0);
    }
}

// Works on a copy, so the caller keeps its own file and may change or delete it afterwards.
bool CKalvixDoc::ApplySetUpToCurrentRun(const CProcessFile& file)
{
    return SetUpCurrentRun(std::make_unique<CProcessFile>(file));
}

bool CKalvixDoc::RemoveProcessFileFromCurrentRun()
{
    // Null goes down the same path as a new file, so removing a set-up also renews the analyses,
    // the results and the views.
    return SetUpCurrentRun(nullptr);
}

bool CKalvixDoc::SetUpCurrentRun(std::unique_ptr<CProcessFile> file)
{
    CVekfile* run = GetVekfile();
    // The file is released only when there is a run, because the test before it stops the
    // expression; without a run it is deleted with its pointer.
    if (run == nullptr || !SetUpRunFile(run, file.release(), CString(), 1, 0, 1))
        return false;
    // Analyses come before the recalculation, so that newly added ones have results when the views
    // are told.
    AddDefaultAnalyses(run);
    if (!RecalculateVekfile(run, {.renewZooms = true, .calculateResults = true}))
        return false;
    UpdateAllViews(kHintRunRecalculated);
    return true;
}

// Replaces the set-up of a run that already has one. It saves what it needs of the old recipe,
// attaches the file, fits product, probes and windows, applies the oven start, and recalculates
// once at the end. The caller keeps ownership if it returns early, so it has to compare pointers
// afterwards.
void CKalvixDoc::ApplyProcessFileToRun(CVekfile* run, CProcessFile* file, bool windowsInRunTime)
{
    if (run == nullptr || file == nullptr || run->GetProcessFile() == nullptr)
        return;
    CWaitCursorScope wait;
    // The new set-up takes the run's wave-solder alignment and then follows
    // its own oven type.
    run->AdoptProcessFileAlignment(file);
    file->ApplyOvenType();
    // The old recipe must not be relied on after the new file is attached. What is needed from it
    // later, the counts and the curves' file names, is copied out before that.
    const CRecipe* oldRecipe = run->GetProcessFile()->GetRecipe();
    if (oldRecipe == nullptr)
        return;
    // The run is marked as being updated until its views were told.
    const int wasInUpdate = run->IsInUpdate();
    // The earlier mark is put back at the end and not simply cleared, so a caller that was already
    // updating the run keeps its own mark.
    run->SetInUpdate(1);

    // The tolerance curves' files before, by index.
    std::vector<CString> oldCurves;
    const bool alignCurves = m_productFamily == kProductReflow && m_options != nullptr
                             && m_options->GetAutoAlignToleranceCurves() != 0;
    const int oldLevels = SetUpLevelCount(oldRecipe, 0);
    const int oldHumidityLevels = SetUpLevelCount(oldRecipe, 3);
    const int oldRanges = SetUpRangeCount(oldRecipe);
    if (alignCurves)
        for (int i = 0; i < oldRecipe->GetToleranceCurveCount(); ++i)
            oldCurves.push_back(oldRecipe->GetToleranceCurve(i) ? oldRecipe->GetToleranceCurve(i)->GetFilename()
                                                                : CString());
    // Furnace survey settings belong to the run here: the old recipe's values overwrite those in
    // the new file before it is attached. This is done only when both recipes have the set.
    if (m_productFamily == kProductFurnace && file->GetRecipe() != nullptr) {
        const auto* before = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(oldRecipe->FindAnalysisParameters(18, 0));
        auto* after = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(file->GetRecipe()->FindAnalysisParameters(18, 0));
        if (before != nullptr && after != nullptr)
            *after = *before;
    }
    UpdateEntryTitle(TRUE, m_nCurrent);
    run->SetProcessFile(file, false);
    RunUpdateFromProcessFile(run);
    // The run's chill sets take the food recipe's chilling parameters.
    if (m_productFamily == kProductFood)
        ApplyRecipeRiseFallParameters(run, 0);
    if (CProduct* product = file->GetProduct()) {
        // Every overlay is aligned the way the new product says.
        for (int o = 0; o < run->GetOverlayCount(); ++o)
            if (CVekfile* overlay = run->GetOverlay(o); overlay != nullptr && overlay->GetOverlayParameters() != nullptr)
                overlay->GetOverlayParameters()->SetProbeAlignmentMode(product->GetProbeAlignmentMode());
        // Follows the attachment, since the alignment reads the run's process file, and precedes
        // the wave-solder step and the positions further down, which use the fitted product.
        SyncProductProbeMap(product, run);
        run->CopyProbeLabels(false);
    }

    CRecipe* recipe = file->GetRecipe();
    // The wave-solder probes are the run's enabled ones, also when the list
    // already had the run's length.
    if (recipe != nullptr && m_productFamily == kProductReflow
        && (recipe->GetRecipeType() == 7 || recipe->GetRecipeType() == 11))
        if (auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(recipe->FindAnalysisParameters(23, 0))) {
            // Unlike RunSizeWaveSolderProbes, this does not stop when the length already fits. The
            // new file's list was made for other probes, and a matching count says nothing about
            // which are enabled.
            const int probes = run->GetProbeCount();
            wave->ResetProbeInclusion(probes, 1);
            for (int i = 0; i < probes; ++i)
                wave->SetProbeIncluded(i, SetUpProbeEnabled(run, nullptr, i));
        }
    // The survey's own alarms only on reflow-survey runs of type 7; the
    // second only while the first tolerance curve has its default two bands
    // (without a curve the count is taken as 1).
    if (recipe != nullptr && m_productFamily == kProductReflow)
        if (auto* survey = dynamic_cast<CReflowMarquonAnalysisParameters*>(recipe->FindAnalysisParameters(17, 0))) {
            const CToleranceCurve* first = recipe->GetToleranceCurveCount() > 0 ? recipe->GetToleranceCurve(0) : nullptr;
            const int curveMode = first != nullptr ? first->GetBandCount() : 1;
            const bool surveyRun = run->GetRunType() == 7;
            for (int i = 0; i < survey->GetAlarmParametersCount(); ++i) {
                CAlarmParameters* alarm = survey->GetAlarmParameters(i);
                if (alarm != nullptr && alarm->GetAlarmId() == 1)
                    alarm->SetEnabled(surveyRun ? 1 : 0);
                else if (alarm != nullptr && alarm->GetAlarmId() == 2)
                    alarm->SetEnabled(surveyRun && curveMode == 2 ? 1 : 0);
            }
            if (file->GetOven() != nullptr)
                survey->SetZoneCount(file->GetOven()->GetZoneCount());
        }
    // Windows given from the probes' first samples follow the run's earliest
    // probe start; a solar window of 0 to 0 is not set (a batch recipe gets
    // its plateau window from the run below). The run's own set-up edited on
    // the run has them in the run's time already: moved again, a window
    // would slide on by that start with every edit.
    if (!windowsInRunTime)
        MoveRecipeTimeWindows(*run, recipe, 1);
    // The start is applied without a recalculation of its own, because the full one further down
    // covers it. Doing both would calculate the same results twice.
    run->ApplyProbePositions();
    ApplyOvenStart(false, run, false);
    // A reflow-survey run's companion run shows the same set-up.
    if (CVekfile* companion = run->GetRunType() == 7 ? run->GetOwnToleranceCurve() : nullptr) {
        // An existing file of the companion is overwritten in value, so its pointer stays valid;
        // one without a file gets a copy of its own. The run and its companion do not share one
        // object that both would own.
        if (CProcessFile* theirs = companion->GetProcessFile(); theirs != nullptr && theirs != file)
            *theirs = *file;
        else if (theirs == nullptr)
            companion->SetProcessFile(new CProcessFile(*file), false);
    }
    if (m_productFamily == kProductReflow || m_productFamily == kProductSolar)
        AddDefaultAnalyses(run);
    // A plateau window the new recipe leaves unset is worked out from the
    // run; one it gives stays.
    if (m_productFamily == kProductSolar)
        run->SetDefaultPlateauWindow(false);

    if (alignCurves && recipe != nullptr)
        for (int i = 0; i < recipe->GetToleranceCurveCount(); ++i) {
            // Only curves that are new at their index are aligned. From A, B to A, C just the
            // second is; from A, B to B, A both are. A curve without a file name cannot be
            // recognised and is aligned each time, and unselected ones are left out.
            CToleranceCurve* curve = recipe->GetToleranceCurve(i);
            if (curve == nullptr || !recipe->IsToleranceCurveSelected(i))
                continue;
            if (i < static_cast<int>(oldCurves.size()) && !curve->GetFilename().IsEmpty()
                && curve->GetFilename() == oldCurves[static_cast<size_t>(i)])
                continue;
            RunAlignToleranceCurve(run, curve);
        }

    // A live run's checks watch the new recipe's live alarm rules.
    if (run->IsRealTimeRun())
        RebuildLiveRunCheck(run);
    // A live run's data is divided between its loggers again; its results
    // sets are then recomputed with it.
    bool resplit = false;
    if (CLoggerSplitter* splitter = run->IsRealTime() ? run->GetLoggerSplitter() : nullptr) {
        splitter->Resplit(*run);
        resplit = true;
    }
    // A stored run in zoom mode 1 has its zoom renewed in full. A live run, or one in another
    // mode, keeps the section the user is looking at.
    const bool fullZoom = !run->IsRealTime() && run->GetZoomMode() == 1;
    RecalculateVekfile(
        run, {.renewZooms = true,
              .keepZoom = !fullZoom,
              .calculateResults = true,
              .resetLiveResults = resplit,
              .offUiThread = true});
    // Uses the counts saved before the exchange, as only the new recipe can be asked by now.
    if (m_catalogue)
        m_catalogue->MatchColumnCounts(file, oldLevels, oldHumidityLevels, oldRanges);
    // A live run sends a second hint, so views can tell a changed set-up from newly arriving data.
    // A stored run needs one hint, with the flag for new results.
    if (run->IsRealTime()) {
        UpdateAllViews(kHintRedraw);
        CHintFlag flag{kHintFlagLiveSetUpChanged};
        UpdateAllViews(kHintLiveRunChanged, &flag);
    } else {
        CHintFlag flag{kHintFlagNewResults};
        UpdateAllViews(kHintRedraw, &flag);
    }
    // Comes last, after the views were told, so that they still find the run marked while they
    // update.
    run->SetInUpdate(wasInUpdate);
}

// Copies the recipe's values into the run's own recipe object. Oven, product and probe map stay,
// and the file remains the caller's. Use it where the set-up around the recipe must not change, as
// for a prediction.
void CKalvixDoc::ApplyRecipeToRun(CVekfile* run, const CProcessFile* file)
{
    CProcessFile* mine = run != nullptr ? run->GetProcessFile() : nullptr;
    if (mine == nullptr || file == nullptr)
        return;
    CWaitCursorScope wait;
    mine->SetProcessName(file->GetProcessName());
    mine->SetUnlocked(file->IsUnlocked());
    CRecipe* recipe = mine->GetRecipe();
    // Taken before the copy, which overwrites this same recipe; afterwards the old counts could no
    // longer be read.
    const int oldLevels = SetUpLevelCount(recipe, 0);
    const int oldRanges = SetUpRangeCount(recipe);
    if (recipe != nullptr && file->GetRecipe() != nullptr)
        recipe->CopyFrom(*file->GetRecipe(), 1);
    // The run's slope analyses take the recipe's slope windows and its
    // reflow temperature.
    if (recipe != nullptr)
        ApplyRecipeSlopeParameters(run, 0);
    // The reflow set of the run and of each overlay follows the recipe's
    // limit and reflow temperatures.
    if (const auto* reflow = dynamic_cast<const CReflowRecipe*>(recipe)) {
        // The run and its overlays are treated alike. An overlay may be null, and the loop below
        // checks for that before it asks for any results set.
        std::vector<CVekfile*> runs{run};
        for (int o = 0; o < run->GetOverlayCount(); ++o)
            runs.push_back(run->GetOverlay(o));
        for (CVekfile* each : runs)
            for (int i = 0; each != nullptr && i < each->GetResultsSetCount(); ++i) {
                CResultsSet* set = each->GetResultsSet(i);
                // Only the first set of category 1 in each run is updated; the break after it ends
                // the search for that run.
                if (set == nullptr || set->GetCategory() != 1)
                    continue;
                // A prediction measures its time above the same temperature.
                if (UpdateReflowSetFromRecipe(set, *reflow))
                    if (CPredictor* predictor = FindPredictor())
                        predictor->SetLiquidusTemperature(reflow->GetReflowTemperature());
                break;
            }
    }
    UpdateEntryTitle(TRUE, m_nCurrent);
    // Placed after the sets and the predictor have their new temperatures, so one recalculation
    // covers all of them.
    RecalculateVekfile(run, {.renewZooms = true, .keepZoom = true, .calculateResults = true, .offUiThread = true});
    if (m_catalogue)
        m_catalogue->MatchColumnCounts(mine, oldLevels, -1, oldRanges);
    CHintFlag flag{kHintFlagNewResults};
    UpdateAllViews(kHintRedraw, &flag);
}

