/*
 * Converts the relative humidities of a run into the unit its parameters ask for and runs the
 * maximum/minimum and time-at analyses on the converted values. The work is done on a private
 * copy, the humidity run, so the run's own readings stay as measured; the alarms raised on the
 * copy are then added to the run. The copy is kept between calls: a zoomed calculation with
 * unchanged probe and zone counts extends it, and a full calculation builds it anew. The
 * wet-and-dry-bulb variant first adds humidity channels computed from pairs of temperature probes
 * to the run itself, then goes through the same calculation.
 */
#include "kalvix/analysis/results/humidity_analysis_results.h"

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/foundation/humidity_conversions.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/alarm_capture.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/model/process/zone_calculation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr unsigned kInnerMaximumMinimumItems = 0x13;
constexpr unsigned kInnerTimeAtItems = 0x3;
constexpr unsigned kInnerTimeAtExtraItem = 0x20;
// Derived channels get this where a bulb reading is missing.

bool IsHumidityChannel(const CProbeResult* probe)
{
    return probe != nullptr && probe->GetMeasurementType() == CHumidityAnalysisResults::kHumidityType;
}

bool IsEnabledHumidityChannel(const CProbeResult* probe)
{
    return IsHumidityChannel(probe) && probe->IsEnabled();
}

// Missing readings are marked by very large values, so the test is a threshold and not an
// equality. It looks at the upper side only, unlike IsInvalidReading further down, which takes the
// magnitude.
bool IsNotSet(double value)
{
    return value >= kSampleNoReading;
}

// Every index of the run whose probe exists (probe -1), or that one index.
std::vector<int> SelectAllProbes(const CVekfile* run, int probe)
{
    // Positions in this list are the channel positions of the humidity run, not run indexes. With
    // probe 1 absent, a run of three gives {0, 2}, and channel 1 of the humidity run is then probe
    // 2 of the run. A single requested probe 3 gives {3} and becomes channel 0.
    std::vector<int> probes;
    const int count = run->GetProbeCount();
    if (probe == -1) {
        for (int i = 0; i < count; ++i)
            if (run->GetProbeResult(i) != nullptr)
                probes.push_back(i);
    } else if (run->GetProbeResult(probe) != nullptr) {
        probes.push_back(probe);
    }
    return probes;
}

// A copy of a channel's settings and time base without values.
CProbeResult* SettingsCopy(const CProbeResult& source, int measurementType)
{
    // The copy option is switched on around this one CopyFrom and reset before the copy is handed
    // out. The copy comes back disabled, so the conversion loop passes over it, yet it still takes
    // a place in the humidity run and keeps the later positions in line with the probe list.
    auto* copy = new CProbeResult;
    copy->SetCopyOption(1);
    copy->CopyFrom(&source);
    copy->SetCopyOption(0);
    copy->SetEnabled(0);
    copy->SetMeasurementType(measurementType);
    return copy;
}

// A full copy whose raw series holds what the channel shows (its edited
// values when it has them), so that the converted series is the one the
// inner analyses read. The copy shares the channel's values read-only: the
// conversion takes its own before it writes, and a channel left as read is
// never doubled.
CProbeResult* ValuesCopy(const CProbeResult& source)
{
    // Stays in force until the function returns, so it covers the copy construction and also the
    // assignment of the edited values below.
    CMeasurements::CSharingCopies sharing;
    auto* copy = new CProbeResult(source);
    if (copy->HasEditedMeasurements()) {
        if (CMeasurements* raw = copy->GetRawMeasurements())
            *raw = *copy->GetEditedMeasurements();
        // The edited values go only after they have been assigned to the raw series, or they would
        // be lost. The cache is dropped because the raw series has changed under it.
        copy->DiscardEditedMeasurements();
        copy->InvalidateCache();
    }
    return copy;
}

// Appends the source's segments beyond the target's count and takes its
// alignment offset and start time.
void ExtendTiming(CProbeResult& target, const CProbeResult& source)
{
    // Starting at the target's own count keeps segments it already has from being appended twice:
    // with 2 in the target and 3 in the source, only segment 2 is added.
    for (int s = target.GetSampleIntervalCount(); s < source.GetSampleIntervalCount(); ++s)
        if (const CSampleInterval* segment = source.GetSampleIntervalSegment(s))
            target.AddSampleInterval(segment);
    target.SetAlignmentOffset(source.GetAlignmentOffset());
    target.SetStartTime(source.GetStartTime());
}

} // namespace

CHumidityAnalysisResults::CHumidityAnalysisResults(CAnalysis* analysis)
    : CAnalysisResults(analysis), m_pMaximumMinimum(std::make_unique<CMaximumMinimumAnalysis>()),
      m_pTimeAt(std::make_unique<CTimeAtMeasurementAnalysis>())
{
    // CalculateHumidity looks up the inner analyses' parameters on the humidity run with this same
    // type, so the two have to agree.
    m_pMaximumMinimum->SetInstance(kHumidityType);
    m_pMaximumMinimum->SetFlags(kInnerMaximumMinimumItems);
    m_pTimeAt->SetInstance(kHumidityType);
    m_pTimeAt->SetFlags(kInnerTimeAtItems);
}

CHumidityAnalysisResults::~CHumidityAnalysisResults()
{
    // The inner analyses point at the humidity run: they go first.
    m_pMaximumMinimum.reset();
    m_pTimeAt.reset();
    DeleteHumidityRun();
}

// Does nothing without a humidity run and clears the pointer afterwards, so the destructor and
// BuildHumidityRun can both call it at any time.
void CHumidityAnalysisResults::DeleteHumidityRun()
{
    if (m_pHumidityRun == nullptr)
        return;
    // As a plain run again it frees the process file copy it owns.
    m_pHumidityRun->m_bIsOverlay = 0;
    m_pHumidityRun->SetBaseRun(nullptr);
    delete m_pHumidityRun;
    m_pHumidityRun = nullptr;
}

// The temperature belonging to a humidity channel is the probe just before it in the run: channel
// 3 is paired with probe 2. Index 0 has no predecessor and gives null. The index is one of the
// run, not of the humidity run.
CProbeResult* CHumidityAnalysisResults::GetHumidityTemperatureProbe(const CVekfile* run, int index)
{
    if (run == nullptr || index <= 0 || !IsHumidityChannel(run->GetProbeResult(index)))
        return nullptr;
    return run->GetProbeResult(index - 1);
}

int CHumidityAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int /*extra*/)
{
    return CalculateHumidity(run, nullptr, -1, items, parameters);
}

int CHumidityAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                            CAnalysisParameters* parameters, int /*extra*/)
{
    return CalculateHumidity(run, zoom, probe, items, parameters);
}

// Both inner analyses must have results; one of them alone is not enough.
int CHumidityAnalysisResults::HasResults() const
{
    const CAnalysisResults* maxMin = m_pMaximumMinimum->GetResults();
    const CAnalysisResults* timeAt = m_pTimeAt->GetResults();
    return maxMin != nullptr && timeAt != nullptr && maxMin->HasResults() && timeAt->HasResults() ? 1 : 0;
}

// A status of 2 from one analysis hands the question on to the next. The maximum/minimum analysis
// is asked first, so any other status it gives decides without the time-at analysis being
// consulted.
int CHumidityAnalysisResults::GetPassFailStatus() const
{
    if (const CAnalysisResults* maxMin = m_pMaximumMinimum->GetResults()) {
        const int status = maxMin->GetPassFailStatus();
        if (status != 2)
            return status;
    }
    if (const CAnalysisResults* timeAt = m_pTimeAt->GetResults()) {
        const int status = timeAt->GetPassFailStatus();
        if (status != 2)
            return status;
    }
    return 2;
}

// Adds exactly one channel per listed probe, in list order, which lets the other methods match
// channel o with probes[o]. Only enabled humidity channels carry values; the rest are disabled
// placeholders holding settings. The list must name existing probes, as SelectAllProbes ensures,
// because the source is used without a null test.
void CHumidityAnalysisResults::BuildHumidityRun(CVekfile* run, const std::vector<int>& probes)
{
    DeleteHumidityRun();
    auto* copy = new CVekfile(0);
    copy->SetSeparateLoggerTabs(run->IsSeparateLoggerTabs() ? 1 : 0, false);
    for (int index : probes) {
        const CProbeResult* source = run->GetProbeResult(index);
        if (!IsHumidityChannel(source))
            copy->AddProbeResult(SettingsCopy(*source, 0));
        else if (source->IsEnabled())
            copy->AddProbeResult(ValuesCopy(*source));
        else
            copy->AddProbeResult(SettingsCopy(*source, kHumidityType));
    }
    if (const CProcessFile* file = run->GetProcessFile()) {
        // The humidity run gets a process file of its own and is marked as its owner, so deleting
        // the humidity run leaves the run's file alone.
        copy->SetProcessFile(new CProcessFile(*file));
        copy->SetProcessFileOwned(true);
    }
    copy->SetOvenStartOffset(run->GetFirstStartTime(), false, false, false);
    copy->CopyZoomsFrom(*run);
    // The copy raises the alarms of the run: a member of a multi-logger set
    // keeps them as the run's own analyses do.
    copy->m_bIsOverlay = run->m_bIsOverlay;
    copy->m_bMultiLogger = run->m_bMultiLogger;
    copy->SetBaseRun(run->GetBaseRun());
    m_pHumidityRun = copy;
}

// Brings the kept copy up to date by appending, and relies on the probe list having the length it
// was built with. Values already in the copy stay, since they may have been converted by an
// earlier pass.
void CHumidityAnalysisResults::UpdateHumidityRun(const CVekfile* run, const std::vector<int>& probes)
{
    for (size_t m = 0; m < probes.size(); ++m) {
        const CProbeResult* source = run->GetProbeResult(probes[m]);
        CProbeResult* copy = m_pHumidityRun->GetProbeResult(static_cast<int>(m));
        if (source == nullptr || copy == nullptr)
            continue;
        copy->SetEnabled(source->IsEnabled());
        if (!IsEnabledHumidityChannel(source))
            continue;
        ExtendTiming(*copy, *source);
        const CMeasurements* from = source->GetMeasurements();
        CMeasurements* to = copy->GetRawMeasurements();
        if (from == nullptr || to == nullptr)
            continue;
        // With 100 values in the copy and 120 in the source, indexes 100 to 119 are appended as
        // read and converted later. A channel that was a placeholder and has since been enabled
        // starts at 0 and receives its whole series.
        const int had = to->GetCount();
        if (from->GetCount() > had) {
            to->SetCount(from->GetCount());
            for (int i = had; i < from->GetCount(); ++i)
                to->SetValue(i, from->GetValue(i));
        }
        copy->InvalidateCache();
    }
}

// A rebuilt humidity run is a new object, so the inner analysis must be pointed at it again; an
// extended one is still the same object. The null test catches an analysis that was not requested
// when the humidity run was built and is first needed on an incremental pass.
void CHumidityAnalysisResults::PrepareInner(CAnalysis& inner, CVekfile* humidityRun, bool rebuilt, const CZoom* zoom)
{
    if (rebuilt || inner.GetVekfile() == nullptr)
        inner.SetVekfile(humidityRun);
    if (humidityRun->IsSeparateLoggerTabs()) {
        inner.SetSharedWindow(zoom);
    } else {
        // A full calculation must not keep the window of an earlier zoomed one.
        inner.SetWindow(zoom);
    }
}

// Runs the inner analyses on the humidity run, either one after the other or in step. A single
// requested analysis always takes the sequential way, and an empty list does nothing.
void CHumidityAnalysisResults::CalculateInner(const std::vector<CAnalysis*>& inner, const CVekfile& run,
                                              CVekfile& humidityRun)
{
    // On one thread, a plain run's inner analyses take the channels in
    // step: each channel's readings are read by both while they are cached,
    // not streamed from memory by each in turn. Each keeps the alarms it
    // raises, and they go into the humidity run's list in the analyses'
    // order, as one after the other leaves them. A member of a set of
    // loggers (whose analyses reach the set's first run) and a run small
    // enough to stay cached go one after the other.
    CWorkerPool& pool = CWorkerPool::Shared();
    bool inStep = inner.size() > 1 && pool.GetThreadsFor(inner.size()) <= 1 && !CWorkerPool::IsInsideParts() &&
                  !run.m_bIsOverlay && !run.m_bMultiLogger && run.GetBaseRun() == nullptr;
    if (inStep)
        inStep = humidityRun.GetReadingBytes() >= CVekfile::kReadingBytesBeyondCaches;
    if (!inStep) {
        for (CAnalysis* analysis : inner)
            analysis->Calculate();
        return;
    }
    std::vector<CAlarmCapture> captures;
    captures.reserve(inner.size());
    // One capture per analysis keeps their alarms apart while the analyses alternate. They are
    // released in list order after all have finished, which gives the same alarm order as the
    // sequential way.
    for (size_t i = 0; i < inner.size(); ++i)
        captures.emplace_back(std::vector<const CVekfile*>{&humidityRun});
    pool.RunInStep(inner.size(), [&](size_t i) {
        CAlarmCapture::CScope scope(captures[i]);
        inner[i]->Calculate();
    });
    for (CAlarmCapture& capture : captures)
        capture.Release();
}

// Builds or extends the humidity run, converts its values, runs the requested inner analyses and
// copies their alarms to the run, in that order, because the analyses read the converted values.
// Returns 0 without a run, parameters, probes or calculation windows, or when an enabled humidity
// channel has no temperature probe before it. Otherwise it returns 1, even if the items select
// neither analysis.
int CHumidityAnalysisResults::CalculateHumidity(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                CAnalysisParameters* parameters)
{
    if (run == nullptr)
        return 0;
    if (parameters == nullptr)
        parameters = FindParameters(run, CHumidityAnalysis::kType, GetMeasurementType());
    if (parameters == nullptr)
        return 0;

    // A zoomed calculation leaves out the zones of the parameters and keeps this plain setting.
    // The same object later goes into the inner analyses' parameters, so they work with the zones
    // the conversion used.
    CZoneCalculation zones;
    zones.SetCalculationType(1);
    if (zoom == nullptr)
        zones.CopyFrom(parameters->GetZoneCalculation());

    const std::vector<int> probes = SelectAllProbes(run, probe);
    if (probes.empty())
        return 0;
    const int probeCount = static_cast<int>(probes.size());
    const int zoneCount = GetZoneCount(run, &zones);

    // Extending is possible only for a zoomed calculation whose probe and zone counts match the
    // previous call. A call without a zoom always rebuilds.
    const bool incremental = zoom != nullptr && m_pHumidityRun != nullptr && probeCount == m_nLastProbeCount &&
                             zoneCount == m_nLastZoneCount;
    if (incremental)
        UpdateHumidityRun(run, probes);
    else
        BuildHumidityRun(run, probes);
    m_nLastProbeCount = probeCount;
    m_nLastZoneCount = zoneCount;
    CVekfile* humidityRun = m_pHumidityRun;

    const auto* humidityParameters = dynamic_cast<const CHumidityAnalysisParameters*>(parameters);
    // Parameters of another class count as unit 0.
    const int unit = humidityParameters != nullptr ? humidityParameters->GetHumidityUnit() : 0;
    std::vector<CZoom> windows;
    if (!BuildCalculationWindows(run, &zones, zoom, windows, 0))
        return 0;

    const CProcessFile* file = run->GetProcessFile();
    const CProduct* product = file != nullptr ? file->GetProduct() : nullptr;
    const int alignMode = product != nullptr ? product->GetProbeAlignmentMode() : 0;
    const bool separateTabs = run->IsSeparateLoggerTabs();
    const CProbeResult* reference = run->GetReferenceProbe();
    const CMeasurements* referenceValues = reference != nullptr ? reference->GetMeasurements() : nullptr;
    // Relative humidities without a reference reading to correct them to
    // stay as the channels read them: nothing to convert.
    const bool converted = IsHumidityUnitConverted(unit) != 0 ||
                           (referenceValues != nullptr && referenceValues->GetCount() > 0);

    for (int o = 0; o < probeCount; ++o) {
        CProbeResult* channel = humidityRun->GetProbeResult(o);
        if (!IsEnabledHumidityChannel(channel))
            continue;
        // o counts channels of the humidity run; index is the same probe in the run, which is
        // where its temperature probe and its original readings are found.
        const int index = probes[static_cast<size_t>(o)];
        const CProbeResult* temperatureProbe = GetHumidityTemperatureProbe(run, index);
        // Ends the whole calculation, not just this channel. The test stands before the conversion
        // check, so a missing temperature probe counts even when there is nothing to convert.
        if (temperatureProbe == nullptr)
            return 0;
        if (!converted)
            continue;
        const CMeasurements* temperatures = temperatureProbe->GetMeasurements();
        CMeasurements* humidities = channel->GetRawMeasurements();
        const CProbeResult* own = run->GetProbeResult(index);
        // The readings as the run shows them, kept for telling converted values from unconverted
        // ones below.
        const CMeasurements* sourceValues = IsEnabledHumidityChannel(own) ? own->GetMeasurements() : nullptr;
        if (temperatures == nullptr || humidities == nullptr)
            continue;

        int previousLast = -1;
        for (const CZoom& listed : windows) {
            // The shift applies to a copy because the offset differs by channel while the list of
            // windows is shared by all of them. A window from 100 to 200 with an offset of 30
            // becomes 70 to 170.
            CZoom window = listed;
            if (separateTabs && alignMode != 0 && !run->IsOverlay()) {
                window.SetStartTime(window.GetStartTime() - channel->GetAlignmentOffset());
                window.SetEndTime(window.GetEndTime() - channel->GetAlignmentOffset());
            }
            int first = 0;
            int last = 0;
            const bool found = run->GetSampleRangeInZoom(channel, window, alignMode, first, last);
            // A range of 0 to 0 counts as no samples and is skipped. With loggers on separate tabs
            // the range is used whatever the search reports, which is why both bounds start at 0.
            if (!((found && !(first == 0 && last == 0)) || separateTabs))
                continue;
            // Windows may overlap: after samples 0 to 50, a window covering 40 to 90 is cut to 51
            // to 90. Where the run offers no readings to compare with, this is what keeps a sample
            // from being converted twice.
            if (first <= previousLast) {
                first = previousLast + 1;
                last = std::max(last, first);
            }
            previousLast = last;
            // The three bounds may differ: a last sample of 119 with 100 humidities and 110
            // temperatures ends at 99. An empty series makes the end -1, and the loop does not
            // run.
            const int end = std::min({last, humidities->GetCount() - 1, temperatures->GetCount() - 1});
            // The series are read and written in place: every index from
            // 0 to end lies inside both.
            humidities->Unshare();
            // Inside this block the pointer hides the bool of the same name that says whether
            // there is anything to convert.
            double* converted = humidities->GetValuePointer(0);
            const double* bulb = temperatures->GetValuePointer(0);
            const int sourceCount = sourceValues != nullptr ? sourceValues->GetCount() : 0;
            const double* source = sourceCount > 0 ? sourceValues->GetValuePointer(0) : nullptr;
            const int referenceCount = referenceValues != nullptr ? referenceValues->GetCount() : 0;
            const double* references = referenceCount > 0 ? referenceValues->GetValuePointer(0) : nullptr;
            for (int g = std::max(first, 0); g <= end; ++g) {
                // On an incremental pass this may already be a converted value. If 45.0 was read
                // and became 12.5, the next pass finds 12.5 against the run's 45.0 and leaves it,
                // while a newly appended reading still equals its source and is converted.
                const double humidity = converted[g];
                const double temperature = bulb[g];
                // Without both the humidity and its temperature nothing can be computed, so the
                // stored value stays as it is.
                if (IsNotSet(humidity) || IsNotSet(temperature))
                    continue;
                // Converted once only: a value that differs from the run's
                // own reading has been converted already.
                if (sourceValues != nullptr && (g >= sourceCount || !IsEqualDouble(humidity, source[g], true)))
                    continue;
                // The reference series may be shorter than the channel: with 100 references,
                // sample 100 and later get kUncomputable, and so do all samples when there is no
                // reference.
                const double referenceValue = g < referenceCount ? references[g] : kUncomputable;
                converted[g] = ConvertHumidity(temperature, humidity, unit, 1, referenceValue);
            }
        }
        // The values were written through a plain pointer, which the channel cannot notice, so its
        // cache has to be dropped by hand.
        channel->InvalidateCache();
    }

    // An extended humidity run still holds the alarms of the previous pass; left there, they would
    // be copied to the run once more at the end.
    humidityRun->RemoveAlarms(false, true);
    std::vector<CAnalysis*> inner;
    if (items & itemMaximumMinimum) {
        if (CAnalysisParameters* own = FindParameters(humidityRun, CMaximumMinimumAnalysis::kType, kHumidityType))
            own->SetZoneCalculation(zones);
        PrepareInner(*m_pMaximumMinimum, humidityRun, !incremental, zoom);
        inner.push_back(m_pMaximumMinimum.get());
    }
    if (items & itemTimeAt) {
        // Set on or off at every calculation, because the analysis object outlives the call and
        // would otherwise keep the choice of the last one.
        m_pTimeAt->SetFlag(kInnerTimeAtExtraItem, (items & itemTimeAtExtra) != 0 ? 1 : 0);
        if (CAnalysisParameters* own = FindParameters(humidityRun, CTimeAtMeasurementAnalysis::kType, kHumidityType))
            own->SetZoneCalculation(zones);
        PrepareInner(*m_pTimeAt, humidityRun, !incremental, zoom);
        inner.push_back(m_pTimeAt.get());
    }
    // Runs after the loop over all channels, as the inner analyses read the converted series.
    CalculateInner(inner, *run, *humidityRun);
    for (int i = 0; i < humidityRun->GetAlarmCount(false); ++i)
        if (const CAlarm* alarm = humidityRun->GetAlarm(i))
            run->AddAlarm(*alarm);
    return 1;
}

// ---------------------------------------------------------------------------
// Wet-and-dry-bulb channels

namespace {

// Each pair takes two consecutive bulb settings, dry then wet: pair 0 uses settings 0 and 1, pair
// 1 uses 2 and 3.
constexpr int kPairCount = 2;

// Large values of either sign count as invalid.
bool IsInvalidReading(double value)
{
    return std::fabs(value) >= kUnsetInvalid;
}

// The calculated flag, set when PrepareChannels creates a channel, separates derived channels from
// humidity channels that were measured.
bool IsDerivedHumidityChannel(const CProbeResult* probe)
{
    return IsHumidityChannel(probe) && probe->IsCalculated();
}

// Values from..dry count - 1 of a derived channel; the wet bulb's last
// reading stands in where its series is shorter.
void FillWetAndDryBulb(CMeasurements& out, const CMeasurements& dry, const CMeasurements& wet, int from)
{
    const int count = dry.GetCount();
    if (out.GetCount() < count)
        out.SetCount(count);
    const int wetCount = wet.GetCount();
    for (int k = std::max(from, 0); k < count; ++k) {
        const double dryValue = dry.GetValue(k);
        const double wetValue = wet.GetValue(k < wetCount ? k : wetCount - 1);
        if (IsInvalidReading(dryValue) || IsInvalidReading(wetValue))
            out.SetValue(k, kUnsetValue);
        else
            out.SetValue(k, CalcRelativeHumidityFromWetBulb(wetValue, dryValue));
    }
}

} // namespace

CWetAndDryBulbHumidityAnalysisResults::CWetAndDryBulbHumidityAnalysisResults(CAnalysis* analysis)
    : CHumidityAnalysisResults(analysis)
{
}

CString CWetAndDryBulbHumidityAnalysisResults::MakeChannelLabel(int dryProbeNumber, int wetProbeNumber)
{
    // Two ints of at most 11 characters each, 6 fixed characters and the terminator need 29 bytes,
    // so the label always fits.
    char text[48];
    std::snprintf(text, sizeof text, "(#%d, #%d)", dryProbeNumber, wetProbeNumber);
    return CString(text);
}

int CWetAndDryBulbHumidityAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters,
                                                     int /*extra*/)
{
    // The items and parameters go in by reference: PrepareChannels may clear the items and fills
    // in parameters that were not given. It has to run first, since the calculation collects its
    // probes from the run after the derived channels have been added or removed.
    if (!PrepareChannels(run, items, parameters))
        return 0;
    return CalculateHumidity(run, nullptr, -1, items, parameters);
}

int CWetAndDryBulbHumidityAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                         CAnalysisParameters* parameters, int /*extra*/)
{
    if (!PrepareChannels(run, items, parameters))
        return 0;
    return CalculateHumidity(run, zoom, probe, items, parameters);
}

// Brings the derived channels of the run in line with the selected bulb probes. They are removed
// when no rebuild is asked for, recreated when the selection changed, and otherwise kept, growing
// with the dry bulb if the loggers have separate tabs. Returns 0 only without a run or parameters.
int CWetAndDryBulbHumidityAnalysisResults::PrepareChannels(CVekfile* run, unsigned& items,
                                                           CAnalysisParameters*& parameters)
{
    if (run == nullptr)
        return 0;
    if (parameters == nullptr)
        parameters = FindParameters(run, CHumidityAnalysis::kType, GetMeasurementType());
    if (parameters == nullptr)
        return 0;
    // An overlay, or a run with fewer than two probes, cannot supply a pair. Clearing the items
    // leads into the removal branch below and also keeps the caller from running either inner
    // analysis.
    if (run->IsOverlay() || run->GetProbeCount() < 2)
        items = 0;
    auto* bulbs = dynamic_cast<CHumidityAnalysisParameters*>(parameters);
    // Only the full mask leads to a rebuild; any narrower selection of items removes the derived
    // channels.
    if (items != 0xFFFFFFFFu || bulbs == nullptr) {
        // Not rebuilding: the derived channels go.
        int removed = 0;
        // Going down from the end keeps the indexes still to be visited valid after a removal.
        // Index 0 is never looked at, and at most kPairCount channels are removed.
        for (int i = run->GetProbeCount() - 1; i >= 1 && removed < kPairCount; --i) {
            if (IsDerivedHumidityChannel(run->GetProbeResult(i))) {
                run->RemoveProbeResult(i);
                ++removed;
            }
        }
        return 1;
    }

    run->m_nReferenceProbe = 0;
    // Written into the caller's parameters, replacing the unit they held; CalculateHumidity reads
    // it back afterwards.
    bulbs->SetHumidityUnit(0);
    std::vector<int> collected;
    for (int i = 0; i < run->GetProbeCount() && static_cast<int>(collected.size()) < kPairCount; ++i)
        if (IsDerivedHumidityChannel(run->GetProbeResult(i)))
            collected.push_back(i);
    bool changed = false;
    for (int i = 0; i < 2 * kPairCount; ++i)
        if (bulbs->GetBulbProbe(i) != bulbs->GetPreviousBulbProbe(i))
            changed = true;
    if (changed) {
        // The highest index goes first. For channels 5 and 6, removing 5 first would move the
        // other one to 5 and leave index 6 pointing elsewhere.
        for (auto it = collected.rbegin(); it != collected.rend(); ++it)
            run->RemoveProbeResult(*it);
        collected.clear();
    }
    // Taken after the old channels are gone and before new ones are added, so new channels are
    // numbered from the last remaining probe and bulb settings are checked against the same list
    // for both pairs.
    const int lastIndex = run->GetProbeCount() - 1;
    const CProbeResult* lastProbe = run->GetProbeResult(lastIndex);
    const int lastNumber = lastProbe != nullptr ? lastProbe->GetProbeNumber() : 0;

    // Counts channels taken, not pairs. A pair without probes never received a channel, so if pair
    // 0 is skipped, pair 1 takes collected[0].
    size_t reuse = 0;
    for (int pair = 0; pair < kPairCount; ++pair) {
        int dryIndex = bulbs->GetBulbProbe(2 * pair);
        int wetIndex = bulbs->GetBulbProbe(2 * pair + 1);
        // A setting beyond the last probe falls back to probe 0: 7 becomes 0 when the last index
        // is 5. A negative setting passes through and makes the pair be skipped further down.
        if (dryIndex > lastIndex)
            dryIndex = 0;
        if (wetIndex > lastIndex)
            wetIndex = 0;
        // Stored before the probes are tested, so a pair skipped for a negative setting is
        // remembered too and does not count as a change on the next call.
        if (changed) {
            bulbs->SetPreviousBulbProbe(2 * pair, dryIndex);
            bulbs->SetPreviousBulbProbe(2 * pair + 1, wetIndex);
        }
        const CProbeResult* dry = dryIndex >= 0 ? run->GetProbeResult(dryIndex) : nullptr;
        const CProbeResult* wet = wetIndex >= 0 ? run->GetProbeResult(wetIndex) : nullptr;
        if (dry == nullptr || wet == nullptr)
            continue;
        const CMeasurements* dryValues = dry->GetRawMeasurements();
        const CMeasurements* wetValues = wet->GetRawMeasurements();
        // FillWetAndDryBulb needs at least one wet reading, so both series are checked here.
        // Without values a new channel is still added, but nothing is computed for it.
        const bool haveValues =
            dryValues != nullptr && wetValues != nullptr && dryValues->GetCount() > 0 && wetValues->GetCount() > 0;

        if (!changed) {
            // An unchanged selection keeps its channels; with loggers on
            // separate tabs they grow with the dry bulb.
            if (reuse >= collected.size())
                continue;
            CProbeResult* channel = run->GetProbeResult(collected[reuse++]);
            if (channel == nullptr || !run->IsSeparateLoggerTabs())
                continue;
            // The timing is extended together with the values. The fill starts at the channel's
            // present count: with 100 values and 120 dry readings, samples 100 to 119 are computed
            // and the earlier ones stay.
            ExtendTiming(*channel, *dry);
            CMeasurements* out = channel->GetRawMeasurements();
            if (haveValues && out != nullptr)
                FillWetAndDryBulb(*out, *dryValues, *wetValues, out->GetCount());
            channel->InvalidateCache();
            continue;
        }

        // The new channel takes its settings and time base from the dry bulb, so its samples fall
        // at the dry bulb's times.
        auto* channel = new CProbeResult;
        channel->SetCopyOption(1);
        channel->CopyFrom(dry);
        channel->SetCopyOption(0);
        channel->SetCalculated(1);
        channel->SetLabel(MakeChannelLabel(dry->GetProbeNumber(), wet->GetProbeNumber()));
        channel->SetMeasurementType(kHumidityType);
        // Numbers follow the last probe by pair: after probe 8, pair 0 gets 9 and pair 1 gets 10.
        // A skipped pair leaves its number unused.
        channel->SetProbeNumber(lastNumber + 1 + pair);
        channel->SetEnabled(1);
        CMeasurements* out = channel->GetRawMeasurements();
        if (haveValues && out != nullptr)
            FillWetAndDryBulb(*out, *dryValues, *wetValues, 0);
        channel->InvalidateCache();
        run->AddProbeResult(channel);
    }
    return 1;
}
