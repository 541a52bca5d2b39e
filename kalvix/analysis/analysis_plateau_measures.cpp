// The plateau measures a run asks of the analyses: the maximum/minimum
// analysis gives the peak, a rise/fall analysis over the band just below it
// gives when the probes arrive and leave. Installed at start-up together with
// the results-set keeper.
#include "kalvix/analysis/analysis_plateau_measures.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/records/plateau_measures.h"
#include "kalvix/model/run/vekfile.h"

namespace {

// The probes a results table's rows stand for, and whether each counts.
bool CountsForPlateau(const CVekfile& run, unsigned index)
{
    const CProbeResult* probe = run.GetProbeResult(static_cast<int>(index));
    // Row selection takes disabled probes too, so they are dropped here, together with probes of
    // another measurement type and those of probe type 7. An index without a probe does not count
    // either.
    return probe && probe->IsEnabled() && probe->GetMeasurementType() == 0 && probe->GetProbeType() != 7;
}

// Accepts 1 to 2147483646 milliseconds. As every accepted time is above 0, a sum of them is above
// 0 as soon as one was counted, and MeanRiseAndFallTimes relies on that for its divisions.
bool IsFoundTime(const CMilliseconds& time)
{
    return time.GetMilliseconds() > 0 && time.GetMilliseconds() < 2147483647LL;
}

// Holds no state: every call builds its own temporary analyses on the stack, so one const instance
// can serve all runs.
class CAnalysisPlateauMeasures final : public CPlateauMeasures
{
public:
    // Pools the probes of all runs rather than averaging per run: probes at 240 and 244 in one run
    // and 251 in another give 735 / 3 = 245, not the 246.5 of averaged run means. A run whose
    // calculation fails is left out.
    double MeanMaximum(const std::vector<CVekfile*>& runs) const override
    {
        double sum = 0.0;
        int count = 0;
        for (CVekfile* run : runs) {
            CMaximumMinimumAnalysis analysis(run);
            analysis.SetFlags(CMaximumMinimumAnalysisResults::flagMaximum);
            auto* results = dynamic_cast<CMaximumMinimumAnalysisResults*>(analysis.GetResults());
            if (!results || !analysis.Calculate())
                continue;
            std::vector<unsigned> rows;
            // GetResult takes a table row but the probe check needs the probe's index in the run,
            // and rows translates between them: with rows {0, 2, 3}, row 1 stands for probe 2.
            results->SelectProbes(run, -1, rows);
            for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
                const CMaximumMinimumResult* entry = results->GetResult(row, 0);
                if (!entry || !CountsForPlateau(*run, rows[static_cast<std::size_t>(row)]) ||
                    !IsValidValue(entry->GetMaximum()))
                    continue;
                sum += entry->GetMaximum();
                ++count;
            }
        }
        // 0.0 doubles as the answer when no probe counted.
        return count > 0 ? sum / count : 0.0;
    }

    // start becomes the mean time at which rises end and end the mean time at which falls start,
    // in milliseconds; rises ending at 60000 and 64000 give a start of 62000.
    void MeanRiseAndFallTimes(const std::vector<CVekfile*>& runs, double low, double high, double& start,
                              double& end) const override
    {
        double rises = 0.0, falls = 0.0;
        int riseCount = 0, fallCount = 0;
        for (CVekfile* run : runs) {
            CRiseFallAnalysis analysis(run);
            auto* parameters = new CRiseFallAnalysisParameters;
            parameters->DeleteAlarmParameters();
            // The set is emptied before the band is added, so that the band is range 0, the one
            // GetResult(row, 0) reads.
            parameters->TruncateRanges(0);
            CRiseFallRange range;
            range.SetLow(low);
            range.SetHigh(high);
            parameters->AddRange(range);
            analysis.SetParameters(parameters);
            auto* results = dynamic_cast<CRiseFallAnalysisResults*>(analysis.GetResults());
            if (!results || !analysis.Calculate())
                continue;
            std::vector<unsigned> rows;
            results->SelectProbes(run, -1, rows);
            for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
                const CRiseFallResult* entry = results->GetResult(row, 0);
                if (!entry || !CountsForPlateau(*run, rows[static_cast<std::size_t>(row)]))
                    continue;
                // Rises and falls have their own counts, so a probe that rises but never falls
                // still contributes to start.
                if (entry->IsRiseFound() && IsFoundTime(entry->GetRiseEndTime())) {
                    rises += static_cast<double>(entry->GetRiseEndTime().GetMilliseconds());
                    ++riseCount;
                }
                if (entry->IsFallFound() && IsFoundTime(entry->GetFallStartTime())) {
                    falls += static_cast<double>(entry->GetFallStartTime().GetMilliseconds());
                    ++fallCount;
                }
            }
        }
        start = rises > 0.0 ? rises / riseCount : 0.0;
        end = falls > 0.0 ? falls / fallCount : 0.0;
    }

    bool TimesAboveLevel(CVekfile* run, double celsius, std::vector<SLevelTimes>& times) const override
    {
        // Cleared before the first check and filled only after a successful calculation, so a
        // false return leaves the list empty.
        times.clear();
        if (!run)
            return false;
        CTimeAtMeasurementAnalysis analysis(run);
        auto* parameters = new CTimeAtMeasurementAnalysisParameters;
        parameters->ClearAlarmParameters();
        parameters->ClearLevels();
        parameters->AddLevel(celsius, 1, -1);
        analysis.SetParameters(parameters);
        // Only level 0 is read below, so the call gives up unless exactly the one requested level
        // is in place.
        if (parameters->GetLevelCount() != 1)
            return false;
        // The whole recording, whatever part of it the run's zooms show.
        CZoom whole;
        if (run->CalculateTimeExtents(whole))
            analysis.SetWindow(&whole);
        auto* results = dynamic_cast<CTimeAtMeasurementAnalysisResults*>(analysis.GetResults());
        if (!results || !analysis.Calculate())
            return false;
        std::vector<unsigned> rows;
        results->SelectProbes(run, -1, rows);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            const CProbeResult* probe = run->GetProbeResult(static_cast<int>(rows[static_cast<std::size_t>(row)]));
            if (!probe || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
                continue;
            // A probe without a valid result keeps both times unset but still gets its entry, so
            // the list has one entry for each enabled probe of measurement type 0, in index order.
            SLevelTimes entry{kUnsetTime, kUnsetTime};
            if (const CTimeAtMeasurementResult* result = results->GetResult(row, 0, 0);
                result && result->IsValid()) {
                entry.first = result->GetFirstTime().GetMilliseconds();
                entry.last = result->GetLastTime().GetMilliseconds();
            }
            times.push_back(entry);
        }
        return true;
    }
};

}  // namespace

// The static instance is built on the first call and lives until the program ends, so the
// installed pointer stays valid; a repeated call installs the same object.
void InstallAnalysisPlateauMeasures()
{
    static const CAnalysisPlateauMeasures measures;
    SetPlateauMeasures(&measures);
}
