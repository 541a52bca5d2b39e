/*
 * Rewrites a logger's reset parameters in place so that a survey records its first probes at one
 * interval after a plain start. Control splits on the logger type: one family gets a sample
 * interval per probe, the others a single shared one. Both paths settle the probe masks first,
 * then store a fresh sample profile, and deal with the trigger conditions last. The interval is
 * used as given, so a caller that wants the 3 s minimum passes it through BaselineSampleInterval
 * beforehand.
 */
#include "kalvix/workflows/baseline_logger_setup.h"

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"

#include <algorithm>

namespace baseline_logger_setup {
namespace {

constexpr int kBaselineType19Probes = 64;
constexpr int kBaselineUnrecordedType = 3;
constexpr unsigned kBaselineAllIntervalBits = 0xFFFF;

bool IsBaselineVek21Type(int type) { return type == 10 || (type >= 15 && type <= 26); }

// The first definitions' conditions reduced to one plain start (type 0).
void PlainStartTrigger(CTriggerProfile& triggers)
{
    // The steps below work on the definitions at index 0, so an empty one is added when the
    // profile has none.
    if (triggers.GetCount() == 0)
        triggers.AddTriggerDefinitions(CTriggerDefinitions());
    CTriggerDefinitions* first = triggers.GetTriggerDefinitions(0);
    // Removing from the end keeps the remaining indexes valid; an already empty list skips the
    // loop.
    while (first->GetCount() > 0)
        first->RemoveTriggerQuantity(first->GetCount() - 1);
    CTriggerQuantity start;
    start.SetTriggerType(0);
    first->AddTriggerQuantity(start);
}

} // namespace
} // namespace baseline_logger_setup

long long BaselineSampleInterval(long long operatorInterval)
{
    // A zero or negative setting also becomes 3000 ms, while 5000 stays 5000.
    return std::max(operatorInterval, kBaselineShortestInterval);
}

bool IsBaselineDurationInHours(long long durationMs) { return durationMs >= 3600000; }

void ApplyBaselineLoggerSetup(CResetParameters& parameters, int loggerType, long long intervalMs)
{
    using namespace baseline_logger_setup;
    const CMilliseconds interval(intervalMs);
    CProbeProfile* probes = parameters.GetProbeProfile();
    if (IsBaselineVek21Type(loggerType)) {
        probes->SetProfileFlag(0);
        if (loggerType == 19) {
            // Type 19 gets a rebuilt list, so whatever its probes held before is dropped. Indexes
            // 0 to 5 have bit 0 set, 6 to 63 have it cleared.
            probes->RemoveAllProbes();
            for (int i = 0; i < kBaselineType19Probes; ++i) {
                CProbe probe;
                probe.SetIntervalMask(kBaselineAllIntervalBits);
                probe.SetIntervalMaskBit(0, i < kBaselineRecordedProbes ? 1 : 0);
                probes->AddProbe(probe);
            }
        } else {
            for (int i = 0; i < probes->GetProbeCount(); ++i) {
                CProbe* probe = probes->GetProbe(i);
                // The whole mask is written before bit 0; the other order would switch the bit
                // back on for probes that are not recorded.
                probe->SetIntervalMask(kBaselineAllIntervalBits);
                const bool recorded = i < kBaselineRecordedProbes && probe->GetMeasurementType() != kBaselineUnrecordedType;
                probe->SetIntervalMaskBit(0, recorded ? 1 : 0);
            }
        }
        CSampleProfile samples;
        samples.m_nGroupSetting = 1;
        CProbeSampleIntervals list;
        for (int i = 0; i < probes->GetProbeCount(); ++i) {
            const CProbe* probe = probes->GetProbe(i);
            const bool recorded =
                probe->IsIntervalMaskBitSet(0) != 0 && probe->GetMeasurementType() != kBaselineUnrecordedType;
            // An unrecorded probe still gets an entry, with a zero interval, so that entry i keeps
            // belonging to probe i.
            list.AddInterval(CSampleInterval(recorded ? interval : CMilliseconds(), 0, CMilliseconds()));
        }
        samples.AddProbeSampleIntervals(list);
        samples.SetSamplingMode(0);
        parameters.SetSampleProfile(samples);
    } else {
        for (int i = 0; i < probes->GetProbeCount(); ++i) {
            CProbe* probe = probes->GetProbe(i);
            probe->SetIntervalMask(kBaselineAllIntervalBits);
            probe->SetIntervalMaskBit(0, i < kBaselineRecordedProbes ? 1 : 0);
        }
        CProbeSampleIntervals list;
        list.AddInterval(CSampleInterval(interval, 0, CMilliseconds()));
        CSampleProfile samples;
        samples.AddProbeSampleIntervals(list);
        samples.SetSamplingMode(0);
        parameters.SetSampleProfile(samples);
        // Other loggers keep their conditions; the first becomes a plain start.
        CTriggerProfile* triggers = parameters.GetTriggerProfile();
        // Existing conditions are edited, not replaced: only the first quantity's type changes,
        // and the return keeps PlainStartTrigger from removing the rest. With no definitions, or
        // an empty first one, control falls through to it.
        if (triggers->GetCount() > 0 && triggers->GetTriggerDefinitions(0)->GetCount() > 0) {
            triggers->GetTriggerDefinitions(0)->GetTriggerQuantity(0)->SetTriggerType(0);
            return;
        }
    }
    PlainStartTrigger(*parameters.GetTriggerProfile());
}
