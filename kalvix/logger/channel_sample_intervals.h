// Sampling of a logger that takes one interval per channel for each run.
#pragma once

class CResetParameters;

// A 21-series logger samples each run at one interval per channel (one
// interval list for the run): the probes switched on in the reset's probe
// profile sample at intervalMs, every other channel not at all. Laid out
// as one list per probe, as the older loggers take it, such a logger would
// sample the first probe alone.
void SetChannelSampleIntervals(CResetParameters& parameters, long long intervalMs);
