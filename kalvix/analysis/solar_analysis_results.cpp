/*
 * Answers for a solar analysis by running ordinary inner analyses (maximum, time at a level,
 * slope) and translating each solar item into one of them and its own item number. The constructor
 * gives the inner analyses default parameters; CalculateZoom replaces these with copies of the
 * solar ones and calculates only what the requested items need. The figures stay in the inner
 * results objects, while the table here holds blank entries whose row count shows whether the
 * number of probes has changed. An inner analysis may have no results object yet, so the getters
 * test for null before reading.
 */
#include "kalvix/analysis/solar_analysis_results.h"

#include "kalvix/analysis/maximum_minimum_analysis_parameters.h"
#include "kalvix/analysis/rise_fall_analysis_parameters.h"
#include "kalvix/analysis/rise_fall_range.h"
#include "kalvix/analysis/slope_analysis_parameters.h"
#include "kalvix/analysis/solar_analysis_parameters.h"
#include "kalvix/analysis/time_at_measurement_analysis_parameters.h"

#include <vector>

namespace {

constexpr double kNotSet = 9e15;

// Instance 0, the given parameters without alarm rules, one window over the
// whole run and the solar analysis's name.
void SetUpInner(CAnalysis& inner, unsigned flags, CAnalysisParameters* parameters, const CString& name)
{
    inner.SetInstance(0);
    inner.SetFlags(flags);
    parameters->DeleteAlarmParameters();
    // Clearing before adding leaves exactly one range, however many the parameters came with.
    CZoneCalculation& zones = parameters->GetZoneCalculation();
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    zones.ClearRanges();
    zones.AddRange(0, 0);
    inner.SetParameters(parameters);
    inner.SetName(name);
}

// Attaches an inner analysis (fresh results) when the calculation starts
// over or it has no run yet, after applying the set-up.
template <class Fn>
int RunInner(CAnalysis& inner, CVekfile* run, bool reset, int ownerEnabled, Fn&& setUp)
{
    // When neither condition holds, the inner analysis keeps the parameters and flags of its last
    // set-up and is only calculated again. Changed settings therefore take effect at the next
    // start over.
    if (reset || inner.GetVekfile() == nullptr) {
        setUp();
        // Attached after the set-up, so the fresh results belong to an analysis that already has
        // its final flags and parameters.
        inner.SetVekfile(run);
        inner.SetEnabled(ownerEnabled);
    }
    return inner.Calculate();
}

} // namespace

// The entry carries no figure of its own, so every kind gives the sentinel. Read solar figures
// through GetResultValue.
int CSolarResult::GetValue(unsigned, double& value) const
{
    value = kNotSet;
    return 1;
}

CSolarAnalysisResults::CSolarAnalysisResults(CAnalysis* solarAnalysis) : CAnalysisResults(solarAnalysis)
{
    // Without an owner the inner analyses get an empty name.
    const CString name = solarAnalysis != nullptr ? solarAnalysis->GetName() : CString();

    SetUpInner(m_maximum, 0x83, new CMaximumMinimumAnalysisParameters, name);
    SetUpInner(m_secondMaximum, 0, new CMaximumMinimumAnalysisParameters, name);

    auto* timeAt = new CTimeAtMeasurementAnalysisParameters;
    // Any default levels go first, so the level added next has index 0, the one CalculateZoom
    // overwrites.
    timeAt->ClearLevels();
    timeAt->AddLevel(0.0, 1, -1);
    SetUpInner(m_timeAt, 1, timeAt, name);

    SetUpInner(m_slope, 0, new CSlopeAnalysisParameters, name);

    auto* riseFall = new CRiseFallAnalysisParameters;
    CRiseFallRange band;
    band.SetLow(0.0);
    band.SetHigh(0.0);
    riseFall->AddRange(band);
    SetUpInner(m_riseFall, 0, riseFall, name);
    m_riseFall.SetEnabled(0);

    SetUpInner(m_bandSlope, 4, new CSlopeAnalysisParameters, name);
    m_bandSlope.SetEnabled(0);
}

CSolarAnalysisResults::~CSolarAnalysisResults() = default;

void CSolarAnalysisResults::ResetTable(int rows, int columns)
{
    m_table.SetSize(rows, columns);
    const CSolarResult empty;
    for (int r = 0; r < m_table.GetRowCount(); ++r)
        for (int c = 0; c < m_table.GetColumnCount(); ++c)
            m_table.SetAt(r, c, empty);
}

int CSolarAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra)
{
    // The null zoom makes this a calculation from the start: it forces the reset, so each inner
    // analysis that is run takes the current parameters.
    return CalculateZoom(run, nullptr, -1, items, parameters, extra);
}

// Returns 0 before touching the table or an inner analysis when there is no run, the parameters
// are not solar ones or no probe is selected.
int CSolarAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                         CAnalysisParameters* parameters, int)
{
    if (run == nullptr)
        return 0;
    if (parameters == nullptr)
        parameters = FindParameters(run, kParametersType, GetMeasurementType());
    auto* solar = dynamic_cast<CSolarAnalysisParameters*>(parameters);
    if (solar == nullptr)
        return 0;
    std::vector<unsigned> probes;
    if (SelectProbes(run, probe, probes) == 0)
        return 0;

    const int rows = static_cast<int>(probes.size());
    // With 8 probes the table is 8 by 1. A zoom that again selects 8 keeps it and the inner
    // set-ups; a zoom on a single probe has 1 row, so everything starts over, and so does the next
    // zoom on all 8.
    const bool reset = zoom == nullptr || rows != m_table.GetRowCount() || m_table.GetColumnCount() != 1;
    if (reset)
        ResetTable(rows, 1);
    // Without an owning analysis the inner ones count as enabled.
    const int ownerEnabled = GetAnalysis() != nullptr ? GetAnalysis()->IsEnabled() : 1;
    int result = 1;

    // Both items come from one inner analysis, so it runs once whether one or both are asked for.
    if (items & (itemSecondMaximum | itemSecondDeviation)) {
        RunInner(m_secondMaximum, run, reset, ownerEnabled, [&] {
            // Both items together give 0x41. GetResultValue later asks for the same bits, 0x1 for
            // the maximum and 0x40 for the deviation, so the two places must change together.
            m_secondMaximum.SetFlags(((items & itemSecondDeviation) ? 0x40u : 0u) |
                                     ((items & itemSecondMaximum) ? 0x1u : 0u));
            m_secondMaximum.SetParameters(solar->GetMaximumMinimumParameters().Clone());
        });
    }
    if (items & itemTimeAt) {
        RunInner(m_timeAt, run, reset, ownerEnabled, [&] {
            // Works on a clone, so nothing the inner analysis does to its parameters reaches the
            // solar ones.
            auto* copy = static_cast<CTimeAtMeasurementAnalysisParameters*>(solar->GetTimeAtParameters().Clone());
            copy->SetLevel(0, solar->GetTimeAtParameters().GetLevel(0));
            m_timeAt.SetParameters(copy);
        });
    }
    if (items & (itemSlope | itemSecondSlope)) {
        RunInner(m_slope, run, reset, ownerEnabled, [&] {
            // The same bits select the figure in GetResultValue: 0x1 for itemSlope, 0x2 for
            // itemSecondSlope.
            m_slope.SetFlags(((items & itemSecondSlope) ? 0x2u : 0u) | ((items & itemSlope) ? 0x1u : 0u));
            m_slope.SetParameters(solar->GetSlopeParameters().Clone());
        });
    }
    // The window maximum and the band slopes need the analysis window and
    // the per-probe band windows, which this calculation does not yet build:
    // asking for them is answered as a failure rather than as empty success.
    if (items & (itemMaximum | itemOverallMaximum | itemBandSlope | itemBandSlopeToo))
        result = 0;
    return result;
}

// Null for an item without an inner analysis here, the overall maximum among them, and when that
// analysis has no results. The entry belongs to the inner results, so fetch it again after a
// calculation that starts over.
CResult* CSolarAnalysisResults::GetProbeResult(int probe, unsigned item, int)
{
    CAnalysis* inner = nullptr;
    switch (item) {
    case itemMaximum: inner = &m_maximum; break;
    case itemTimeAt: inner = &m_timeAt; break;
    case itemSecondMaximum:
    case itemSecondDeviation: inner = &m_secondMaximum; break;
    case itemSlope:
    case itemSecondSlope: inner = &m_slope; break;
    case itemBandSlope:
    case itemBandSlopeToo: inner = &m_bandSlope; break;
    default: return nullptr;
    }
    CAnalysisResults* results = inner->GetResults();
    return results != nullptr ? results->GetResult(probe) : nullptr;
}

CResult* CSolarAnalysisResults::GetResult(int)
{
    // A probe's figures are spread over several inner analyses, so no single entry stands for it;
    // GetProbeResult takes the item as well.
    return nullptr;
}

// The second maximum and its deviation are asked of the inner results directly. The other items go
// through the probe's entry: itemSecondSlope for probe 3 reads item 0x2 from entry 3 of the slope
// results.
double CSolarAnalysisResults::GetResultValue(int probe, unsigned item, int)
{
    CAnalysis* inner = nullptr;
    unsigned innerItem = 0;
    switch (item) {
    case itemMaximum: inner = &m_maximum; innerItem = 0x80; break;
    case itemTimeAt: inner = &m_timeAt; innerItem = 0x1; break;
    case itemSecondMaximum:
        return m_secondMaximum.GetResults() != nullptr ? m_secondMaximum.GetResults()->GetResultValue(probe, 0x1, 0)
                                                        : kNoResultValue;
    case itemSecondDeviation:
        return m_secondMaximum.GetResults() != nullptr ? m_secondMaximum.GetResults()->GetResultValue(probe, 0x40, 0)
                                                        : kNoResultValue;
    case itemSlope: inner = &m_slope; innerItem = 0x1; break;
    case itemSecondSlope: inner = &m_slope; innerItem = 0x2; break;
    case itemBandSlope:
    case itemBandSlopeToo: inner = &m_bandSlope; innerItem = 0x4; break;
    default: return kNoResultValue;   // the overall value needs the maximum's overall entry
    }
    CAnalysisResults* results = inner->GetResults();
    const CResult* entry = results != nullptr ? results->GetResult(probe) : nullptr;
    double value = 0.0;
    // Covers missing results, a missing entry and an item the entry does not know. A slope that is
    // known but unset answers 1, so its own sentinel is returned below.
    if (entry == nullptr || !entry->GetValue(innerItem, value))
        return kNoResultValue;
    return value;
}

int CSolarAnalysisResults::HasResults() const
{
    // The casts give the braced list one pointer type, which the loop needs because the inner
    // analyses are of different classes.
    for (const CAnalysis* inner : {static_cast<const CAnalysis*>(&m_maximum), static_cast<const CAnalysis*>(&m_secondMaximum),
                                   static_cast<const CAnalysis*>(&m_timeAt), static_cast<const CAnalysis*>(&m_slope),
                                   static_cast<const CAnalysis*>(&m_bandSlope)}) {
        if (inner->GetResults() != nullptr && inner->GetResults()->HasResults())
            return 1;
    }
    return 0;
}

// The first status other than 2 is returned and the rest are not asked: with 2 for both maxima and
// 0 for the time at a level, the answer is 0 without a look at the slopes. Analyses without
// results are passed over, and if none has any the answer is 2.
int CSolarAnalysisResults::GetPassFailStatus() const
{
    for (const CAnalysis* inner : {static_cast<const CAnalysis*>(&m_maximum), static_cast<const CAnalysis*>(&m_secondMaximum),
                                   static_cast<const CAnalysis*>(&m_timeAt), static_cast<const CAnalysis*>(&m_slope)}) {
        if (inner->GetResults() != nullptr) {
            const int status = inner->GetResults()->GetPassFailStatus();
            if (status != 2)
                return status;
        }
    }
    // Asked last, so its status can be returned as it is: the others have all passed or have no
    // results.
    if (m_bandSlope.GetResults() != nullptr)
        return m_bandSlope.GetResults()->GetPassFailStatus();
    return 2;
}
