/*
 * Builds a single interval list with one entry per probe and hands it to the reset as its sample
 * profile.
 */
#include "kalvix/logger/channel_sample_intervals.h"

#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"

void SetChannelSampleIntervals(CResetParameters& parameters, long long intervalMs)
{
    const CProbeProfile* probes = parameters.GetProbeProfile();
    CProbeSampleIntervals list;
    for (int i = 0; i < probes->GetProbeCount(); ++i) {
        const bool on = probes->GetProbe(i)->IsIntervalMaskBitSet(0) != 0;
        // A probe that is off still gets an entry, with interval 0, so that entry i stays channel
        // i.
        list.AddInterval(CSampleInterval(CMilliseconds(on ? intervalMs : 0), 0, CMilliseconds()));
    }
    CSampleProfile samples;
    samples.AddProbeSampleIntervals(list);
    samples.SetSamplingMode(0);
    samples.m_nGroupSetting = 1;
    parameters.SetSampleProfile(samples);
}
