/*
 * Decides the page order of the operator wizards, the names and folders of their files, and how a
 * stored logger set-up is fitted to a logger type. The two sequence builders return successor
 * lists, which SuccessorsOf looks up by page number. A base name from OperatorRunBaseName feeds
 * the folder and the file name, and UniqueRunFilePath numbers a path that is already taken.
 * ApplyOperatorSetup combines the trigger, level and probe rules and writes the result into the
 * target's reset parameters. The functions keep no state between calls; what they need comes in as
 * arguments.
 */
#include "kalvix/workflows/operator_mode_rules.h"

#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "platform/afx/datetime.h"

#include <algorithm>
#include <initializer_list>

namespace operator_mode_rules {
namespace {

constexpr double kOperatorLowestTriggerLevel = -150.0;
constexpr double kOperatorHighestTriggerLevel = 1750.0;
constexpr int kOperatorHumidityMeasurement = 3;
constexpr int kOperatorType19ProbeCount = 64;
constexpr unsigned kOperatorFullIntervalMask = 0xFFFF;

bool IsOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

CProbe OperatorTemperatureProbe()
{
    CProbe probe;
    probe.SetMeasurementType(0);
    probe.SetProbeType(0);
    probe.SetVariant(0);
    probe.SetLabel(CString());
    // Mask 1 sets interval bit 0, the bit the rest of this code reads as "enabled", so probes
    // added by ResizeOperatorProbes count as switched on.
    probe.SetIntervalMask(1);
    return probe;
}

void EnableOperatorProbes(CProbeProfile& probes, const CProbeProfile& setup)
{
    // The flags are worked out before any mask changes, so the result holds even when both
    // arguments are the same profile.
    const std::vector<bool> enabled = OperatorEnabledProbes(probes, setup);
    for (int i = 0; i < probes.GetProbeCount(); ++i) {
        CProbe* probe = probes.GetProbe(i);
        probe->ResetMask();
        // An enabled probe keeps what ResetMask leaves. A disabled one gets 0xFFFE, which is the
        // full mask without bit 0.
        if (!enabled[static_cast<size_t>(i)])
            probe->SetIntervalMask(kOperatorFullIntervalMask & ~1u);
    }
}

CTriggerQuantity OperatorTrigger(int type, double level, const COleDateTime& time)
{
    CTriggerQuantity quantity;
    quantity.SetTriggerType(type);
    quantity.SetTriggerLevel(level);
    quantity.SetTriggerTime(time);
    return quantity;
}

} // namespace
} // namespace operator_mode_rules

std::vector<int> SOperatorModeSequence::SuccessorsOf(int page) const
{
    // The first entry for a page wins. An empty result means either a last page or a page that was
    // not declared, and the caller cannot tell the two apart.
    for (const auto& entry : next)
        if (entry.first == page)
            return entry.second;
    return {};
}

SOperatorModeSequence SurveyOperatorWizardSequence(int mode, bool operatorAccounts, bool disableViewing,
                                                   bool disablePrinting)
{
    SOperatorModeSequence sequence;
    auto& next = sequence.next;
    // Saving needs a single page, so the programming page keeps its default here.
    if (mode == kSurveySaveMode) {
        sequence.firstPage = 1;
        next.push_back({1, {}});
        return sequence;
    }
    sequence.firstPage = kSurveyPageSurvey;
    sequence.programmingPage = 7;
    const bool operatorMode = mode == kSurveyOperatorMode;
    // Operator accounts count only in operator mode; in the other modes the wizard starts at the
    // survey page even when they are on.
    if (operatorAccounts && operatorMode) {
        sequence.firstPage = kSurveyPageName;
        next.push_back({kSurveyPageName, {kSurveyPageSurvey, kSurveyPagePassword}});
        next.push_back({kSurveyPagePassword, {kSurveyPageSurvey}});
    }
    // Links each page to the next number up to the verdict page, so the page constants in between
    // must stay consecutive.
    for (int page = kSurveyPageSurvey; page < kSurveyPageVerdict; ++page)
        next.push_back({page, {page + 1}});
    if (!operatorMode) {
        next.push_back({kSurveyPageVerdict, {}});
        return sequence;
    }
    next.push_back({kSurveyPageVerdict, {kSurveyPageViewResults}});
    // With printing off the print page is neither named as a successor nor declared, and the
    // results lead straight to the run-again page.
    const int afterResults = disablePrinting ? kSurveyPageRunAgain : kSurveyPagePrint;
    if (disableViewing) {
        next.push_back({kSurveyPageViewResults, {afterResults}});
    } else {
        // The first successor shows the results and the second passes them by. With printing on,
        // both ways meet at the print page.
        next.push_back({kSurveyPageViewResults, {kSurveyPageResults, afterResults}});
        next.push_back({kSurveyPageResults, {afterResults}});
    }
    if (!disablePrinting)
        next.push_back({kSurveyPagePrint, {kSurveyPageRunAgain}});
    next.push_back({kSurveyPageRunAgain, {}});
    return sequence;
}

SOperatorModeSequence OperatorModeWizardSequence(const SOperatorModeSequenceOptions& options)
{
    SOperatorModeSequence sequence;
    auto& next = sequence.next;
    if (options.operatorAccounts) {
        sequence.firstPage = kOperatorPageName;
        next.push_back({1, {3, 2}});
        next.push_back({2, {3}});
    }
    next.push_back({3, {4}});
    next.push_back({4, {5}});
    if (options.promptResetParameters) {
        // A successor is told apart by its position in the list, not only by its number: 8 stands
        // twice so that two of the four choices lead to the same page. Reordering such a list
        // changes where a choice leads. The branches meet again at page 10.
        next.push_back({5, {8, 8, 9, 6}});
        next.push_back({6, {8, 7}});
        next.push_back({7, {8}});
        next.push_back({8, {10}});
        next.push_back({9, {10}});
        next.push_back({10, {11, 13, 12}});
        next.push_back({11, {13}});
        next.push_back({12, {13}});
        // Must be set before the shared part below, which uses programmingPage as the page that
        // leads to 15.
        sequence.programmingPage = kOperatorPageProgram;
    } else if (options.transducerPages) {
        // Compared with the last branch, this one adds page 6 as a choice and page 7 behind it;
        // both branches end at page 14.
        next.push_back({5, {14, 6, 12}});
        next.push_back({6, {14, 7}});
        next.push_back({12, {14}});
        next.push_back({7, {14}});
    } else {
        next.push_back({5, {14, 12}});
        next.push_back({12, {14}});
    }
    // From here the set-up branches share one path, whichever page does the programming.
    next.push_back({sequence.programmingPage, {15}});
    next.push_back({15, {16}});
    next.push_back({16, {17}});
    // Page 18 is slipped in between 17 and 19 only on request.
    if (options.processFilePage) {
        next.push_back({17, {18}});
        next.push_back({18, {19}});
    } else {
        next.push_back({17, {19}});
    }
    const bool named = options.promptResultsFile;
    if (options.disableViewing) {
        // Straight on: the saved-results page or the save page, the print
        // page unless printing is off, then run again.
        const int first = named ? kOperatorPageSave : kOperatorPageViewOrSave;
        // With a results name asked for and printing off, the path is 19, the save page, then run
        // again.
        const int after = options.disablePrinting ? kOperatorPageRunAgain : kOperatorPagePrint;
        next.push_back({19, {first}});
        next.push_back({first, {after}});
        if (!options.disablePrinting)
            next.push_back({22, {23}});
    } else {
        next.push_back({19, {20}});
        // When a name is asked for, the save page comes before printing, so the choice between
        // printing and running again moves to the save page's own entry below.
        const int afterResults = named ? kOperatorPageSave
                                       : (options.disablePrinting ? kOperatorPageRunAgain : kOperatorPagePrint);
        next.push_back({20, {21, afterResults}});
        next.push_back({21, {afterResults}});
        if (named)
            next.push_back({24, {options.disablePrinting ? kOperatorPageRunAgain : kOperatorPagePrint}});
        if (!options.disablePrinting)
            next.push_back({22, {23}});
    }
    next.push_back({23, {}});
    return sequence;
}

CString WithTrailingSeparator(const CString& folder)
{
    // An empty folder stays empty: a lone "/" would turn a relative path into one from the root.
    if (folder.IsEmpty())
        return folder;
    const char last = folder[folder.GetLength() - 1];
    return last == '/' || last == '\\' ? folder : folder + "/";
}

CString PathTitle(const CString& path)
{
    int start = 0;
    // Both separators count, and the last one found wins. A path that ends in a separator gives an
    // empty title.
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '/' || path[i] == '\\')
            start = i + 1;
    CString name = path.Mid(start);
    const int dot = name.ReverseFind('.');
    // Only the last extension goes, so "a/b.c.run" gives "b.c". A dot in first place is kept, so
    // ".run" stays whole instead of becoming empty.
    return dot > 0 ? name.Left(dot) : name;
}

CString OperatorRunBaseName(bool promptResultsFile, const CString& resultsPrefix, const CString& processFilePath,
                            const CString& defaultBase)
{
    // The prefix counts only when no results name is asked for; after it come the process file's
    // title and then the default.
    if (!promptResultsFile && !resultsPrefix.IsEmpty())
        return resultsPrefix;
    if (!processFilePath.IsEmpty())
        return PathTitle(processFilePath);
    return defaultBase;
}

CString OperatorRunFolder(const CString& runFileFolder, const CString& base, bool promptResultsFile,
                          const CString& defaultBase)
{
    CString folder = WithTrailingSeparator(runFileFolder);
    // Only runs named by a prefix or process file get a subfolder: "runs" with base "board" gives
    // "runs/board/", while the default base stays in "runs/". The path is only built here, not
    // created.
    if (!promptResultsFile && base != defaultBase && !base.IsEmpty())
        folder = WithTrailingSeparator(folder + base);
    return folder;
}

CString OperatorRunFileName(const CString& base, const COleDateTime& start, const COleDateTime& now,
                            const CString& extension)
{
    const COleDateTime& when = start.GetStatus() == COleDateTime::valid ? start : now;
    // The time goes down to the minute, so two runs started within one minute share a name, which
    // UniqueRunFilePath can resolve. The base is joined outside Format, so a percent sign in it is
    // not read as a date code.
    return base + " " + when.Format("%y-%m-%d %H-%M") + extension;
}

CString UniqueRunFilePath(const CString& path, const std::function<bool(const CString&)>& exists)
{
    // Without a test function the path is returned as it came.
    if (!exists || !exists(path))
        return path;
    const int separator = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const int dot = path.ReverseFind('.');
    // The dot must lie after the last separator and not directly behind it. "runs.old/board" and
    // "runs/.run" therefore count as having no extension, and the number goes at the end.
    const bool hasExtension = dot > separator + 1;
    const CString stem = hasExtension ? path.Left(dot) : path;
    const CString extension = hasExtension ? path.Mid(dot) : CString();
    // Numbering starts at 2, as the plain name counts as the first: "a.run", "a (2).run", "a
    // (3).run". The loop ends only when the test reports a free name.
    for (int n = 2;; ++n) {
        CString candidate;
        candidate.Format("%s (%d)%s", stem.GetString(), n, extension.GetString());
        if (!exists(candidate))
            return candidate;
    }
}

CString OperatorPdfFilePath(const CString& runPath, const CString& reportsFolder, bool reportsFolderExists,
                            const CString& runFileFolder, const COleDateTime& now, const CString& suffix)
{
    // Without a run file the name is made from the time, here with seconds, and the run folder
    // stands in for a reports folder that does not exist.
    if (runPath.IsEmpty()) {
        const CString folder = WithTrailingSeparator(reportsFolderExists ? reportsFolder : runFileFolder);
        return folder + "PDF " + now.Format("%Y-%m-%d %H-%M-%S") + ".pdf";
    }
    const int separator = std::max(runPath.ReverseFind('/'), runPath.ReverseFind('\\'));
    // The run's extension is dropped and nothing is added but the suffix, so the suffix must bring
    // ".pdf" itself. Without a separator, Left(0) gives an empty folder and the name stays
    // relative.
    return runPath.Left(separator + 1) + PathTitle(runPath) + suffix;
}

ERunFileNameProblem CheckRunFileName(const CString& name)
{
    CString trimmed = name;
    // Trim changes the string in place, so the blank test works on a copy and the character test
    // sees the name as typed. The dot is among the refused characters, so a name typed with an
    // extension is refused too.
    if (trimmed.Trim(' ').IsEmpty())
        return kRunFileNameBlank;
    return name.FindOneOf("<>:/\\|\"*.?") != -1 ? kRunFileNameBadCharacter : kRunFileNameOk;
}

int FitOperatorTriggerType(int loggerType, int triggerType)
{
    using operator_mode_rules::IsOneOf;
    const int t = triggerType;
    // Each group keeps a trigger type from its own list and replaces others by that group's
    // fallback, 0 or 4. Type 4 on logger type 2 becomes 0, and type 0 on logger type 11 becomes 4.
    // No logger type stands in two groups, so the order of the tests does not matter.
    if (IsOneOf(loggerType, {2, 3, 4, 7}))
        return IsOneOf(t, {0, 1, 3}) ? t : 0;
    if (loggerType == 14)
        return IsOneOf(t, {0, 1, 3, 4}) ? t : 0;
    if (loggerType == 8)
        return t >= 0 && t <= 5 ? t : 0;
    if (IsOneOf(loggerType, {9, 12}))
        return t >= 0 && t <= 4 ? t : 0;
    if (IsOneOf(loggerType, {11, 18}))
        return IsOneOf(t, {1, 4}) ? t : 4;
    if (IsOneOf(loggerType, {17, 20, 24}))
        return IsOneOf(t, {0, 1, 4}) ? t : 4;
    if (loggerType == 19)
        return IsOneOf(t, {0, 1}) ? t : 0;
    if (IsOneOf(loggerType, {10, 15, 21, 22}))
        return t >= 1 && t <= 4 ? t : 4;
    if (IsOneOf(loggerType, {16, 23, 25, 26}))
        return t >= 0 && t <= 4 ? t : 4;
    // Logger types in none of the groups keep the trigger type unchecked.
    return t;
}

double ClampOperatorTriggerLevel(double level)
{
    using namespace operator_mode_rules;
    return std::clamp(level, kOperatorLowestTriggerLevel, kOperatorHighestTriggerLevel);
}

std::vector<bool> OperatorEnabledProbes(const CProbeProfile& logger, const CProbeProfile& setup, bool* hasHumidity)
{
    std::vector<bool> enabled(static_cast<size_t>(std::max(0, logger.GetProbeCount())), false);
    bool humidity = false;
    bool afterHumidity = false;
    for (int i = 0; i < logger.GetProbeCount(); ++i) {
        // Probes beyond the end of the set-up count as enabled. The count is tested first, so
        // GetProbe is not asked for an index the set-up lacks.
        const bool own = i >= setup.GetProbeCount() || setup.GetProbe(i)->IsIntervalMaskBitSet(0);
        // A probe right after an enabled humidity probe is switched on even when the set-up has it
        // off: with humidity at 2 and probe 3 off, both are on.
        const bool on = own || afterHumidity;
        enabled[static_cast<size_t>(i)] = on;
        // Only the one probe after a humidity probe follows it.
        afterHumidity = !afterHumidity && on &&
                        logger.GetProbe(i)->GetMeasurementType() == operator_mode_rules::kOperatorHumidityMeasurement;
        // Uses the value just updated, so a humidity probe that is switched off does not set the
        // flag.
        humidity = humidity || afterHumidity;
    }
    if (hasHumidity != nullptr)
        *hasHumidity = humidity;
    return enabled;
}

long long OperatorSetupSampleInterval(const CSampleProfile& samples)
{
    // Either level may be empty in a set-up; both then count as 0 ms and lead to the default.
    const CProbeSampleIntervals* list = samples.GetCount() > 0 ? samples.GetProbeSampleIntervals(0) : nullptr;
    const long long ms =
        list != nullptr && list->GetIntervalCount() > 0 ? list->GetInterval(0)->GetInterval().GetMilliseconds() : 0;
    return ms > 0 ? ms : operator_mode_rules::kOperatorDefaultSampleIntervalMs;
}

void ResizeOperatorProbes(CProbeProfile& probes, int count)
{
    // Probes leave from the end, so the remaining ones keep their indices. The lower bound of 0
    // matters for a negative count, which would otherwise keep the loop removing from an empty
    // list.
    while (probes.GetProbeCount() > std::max(0, count))
        probes.RemoveProbe(probes.GetProbeCount() - 1);
    while (probes.GetProbeCount() < count)
        probes.AddProbe(operator_mode_rules::OperatorTemperatureProbe());
}

void FitType7ProbeCounts(CProbeProfile& logger, CProbeProfile& setup, bool transducerPages)
{
    const int loggerCount = logger.GetProbeCount();
    const int setupCount = setup.GetProbeCount();
    if (loggerCount == setupCount)
        return;
    // The side that follows depends on the transducer pages. With 4 logger probes and 6 in the
    // set-up, the set-up is cut to 4 when the pages are used; otherwise the logger profile grows
    // to 6. A leading side without probes changes nothing.
    if (transducerPages) {
        if (loggerCount > 0)
            ResizeOperatorProbes(setup, loggerCount);
    } else if (setupCount > 0) {
        ResizeOperatorProbes(logger, setupCount);
    }
}

void ApplyOperatorSetup(CResetParameters& target, const CResetParameters& setup, int loggerType,
                        long long sampleIntervalMs, const COleDateTime& now)
{
    using namespace operator_mode_rules;
    // These values stand when the set-up holds no trigger; type 4 still passes through the fit
    // below.
    int type = 4;
    double level = 0.0;
    COleDateTime time;
    const CTriggerProfile* wanted = setup.GetTriggerProfile();
    if (wanted->GetCount() > 0 && wanted->GetTriggerDefinitions(0)->GetCount() > 0) {
        const CTriggerQuantity* first = wanted->GetTriggerDefinitions(0)->GetTriggerQuantity(0);
        type = first->GetTriggerType();
        level = first->GetTriggerLevel();
        time = first->GetTriggerTime();
    }
    // The fit must come before the level and time checks, because both depend on the type that is
    // finally used.
    type = FitOperatorTriggerType(loggerType, type);
    if (type == CTriggerQuantity::typeRising || type == CTriggerQuantity::typeFalling)
        level = ClampOperatorTriggerLevel(level);
    // A start time already past is moved to five minutes from now; the span's arguments are days,
    // hours, minutes and seconds.
    if (type == CTriggerQuantity::typeDateTime && time < now)
        time = now + COleDateTimeSpan(0, 0, 5, 0);
    const CMilliseconds interval(sampleIntervalMs);
    CTriggerProfile* triggers = target.GetTriggerProfile();
    // The definitions must exist before their pointer is fetched, as both branches below write the
    // trigger through it.
    if (triggers->GetCount() == 0)
        triggers->AddTriggerDefinitions(CTriggerDefinitions());
    CTriggerDefinitions* event = triggers->GetTriggerDefinitions(0);

    if (IsOneOf(loggerType, {2, 4, 7, 8, 9, 11, 12, 14})) {
        EnableOperatorProbes(*target.GetProbeProfile(), *setup.GetProbeProfile());
        CProbeSampleIntervals list;
        // These logger types get one interval for the whole list, whatever the number of probes.
        list.AddInterval(CSampleInterval(interval, 0, CMilliseconds()));
        CSampleProfile samples;
        samples.AddProbeSampleIntervals(list);
        samples.SetSamplingMode(0);
        // The sample profile is replaced as a whole, so intervals from an earlier set-up do not
        // remain.
        target.SetSampleProfile(samples);
        if (event->GetCount() == 0) {
            event->AddTriggerQuantity(OperatorTrigger(type, level, time));
        } else {
            // Only the first trigger is overwritten and later ones stay, unlike the second group
            // of logger types below, which ends with exactly one.
            CTriggerQuantity* first = event->GetTriggerQuantity(0);
            first->SetTriggerType(type);
            first->SetTriggerLevel(level);
            first->SetTriggerTime(time);
        }
        return;
    }
    if (loggerType == 10 || (loggerType >= 15 && loggerType <= 26)) {
        CProbeProfile* probes = target.GetProbeProfile();
        probes->SetProfileFlag(0);
        if (loggerType == 19) {
            // For type 19 the probe list is rebuilt with 64 probes and the set-up's own probe
            // choice is not consulted.
            probes->RemoveAllProbes();
            for (int i = 0; i < kOperatorType19ProbeCount; ++i) {
                CProbe probe = OperatorTemperatureProbe();
                probe.ResetMask();
                probes->AddProbe(probe);
            }
        } else {
            EnableOperatorProbes(*probes, *setup.GetProbeProfile());
        }
        CSampleProfile samples;
        samples.m_nGroupSetting = 1;
        CProbeSampleIntervals list;
        // Runs after the probes have their final masks, because it reads them. Each probe gets its
        // own entry, 0 ms when it is off: on, off, on at 2000 ms gives 2000, 0, 2000.
        for (int i = 0; i < probes->GetProbeCount(); ++i) {
            const bool on = probes->GetProbe(i)->IsIntervalMaskBitSet(0);
            list.AddInterval(CSampleInterval(on ? interval : CMilliseconds(), 0, CMilliseconds()));
        }
        samples.AddProbeSampleIntervals(list);
        samples.SetSamplingMode(0);
        target.SetSampleProfile(samples);
        // The old triggers are removed from the end before the new one is added, leaving a single
        // trigger.
        while (event->GetCount() > 0)
            event->RemoveTriggerQuantity(event->GetCount() - 1);
        event->AddTriggerQuantity(OperatorTrigger(type, level, time));
    }
}
