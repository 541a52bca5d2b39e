// The base of every results object: the analysis that owns it, the
// measurement type of the probes it covers and the common read interface
// (entry of a probe, value of one item, pass/fail status). Results are never
// stored; they are recalculated.
#pragma once

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/probes/zoom.h"
#include "platform/afx/object.h"

#include <vector>

class CAlarm;
class CAnalysis;
class CAnalysisParameters;
class CAnalysisDisplayOptions;
class CResult;
class CMilliseconds;
class CVekfile;
class CZoneCalculation;
class COven;

// The oven of the run's process file; none without a run or process file.
const COven* RunOven(const CVekfile* run);

class CAnalysisResults : public CObject
{
public:
    // The largest finite double: no entry, or no value for the item.
    static constexpr double kNoResultValue = kLargestDouble;

    explicit CAnalysisResults(CAnalysis* analysis);
    CAnalysisResults(const CAnalysisResults&) = delete;
    CAnalysisResults& operator=(const CAnalysisResults&) = delete;
    ~CAnalysisResults() override;

    // Virtual operations in slot order.
    virtual int CalculateZoomWithOptions(CVekfile* run, const CZoom* zoom, int probe, CAnalysisParameters* parameters,
                                         CAnalysisDisplayOptions* options);
    virtual int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) = 0;
    virtual int IsApplicable(CVekfile* run);
    virtual CResult* GetProbeResult(int probe, unsigned item, int extra);
    virtual CResult* GetResult(int probe);
    virtual double GetResultValue(int probe, unsigned item, int extra);
    virtual int HasResults() const;
    // 0 fail, 1 warning, 2 pass.
    virtual int GetPassFailStatus() const = 0;
    // The calculation restricted to a window and, when probe >= 0, one probe.
    virtual int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                              CAnalysisParameters* parameters, int extra);

    int GetMeasurementType() const { return m_nMeasurementType; }
    void SetMeasurementType(int type) { m_nMeasurementType = type; }
    CAnalysis* GetAnalysis() const { return m_pAnalysis; }
    // The results handed to another analysis (see CAnalysis::TakeResultsFrom).
    void SetAnalysis(CAnalysis* analysis) { m_pAnalysis = analysis; }
    const CZoom& GetCalculationZoom() const { return m_calculationZoom; }

    // The run's recipe parameters for the type and measurement type; none
    // when the run, its process file or its recipe is missing.
    static CAnalysisParameters* FindParameters(const CVekfile* run, int type, int measurementType);
    // The first and last sample index of a constant-interval segment inside
    // the zoom (times relative to origin); 0 without a zoom, with a zero
    // interval or when the zoom misses the segment.
    static int GetSampleRangeInZoom(const CMilliseconds& segmentStart, const CMilliseconds& interval,
                                    const CMilliseconds& origin, int sampleCount, const CZoom* zoom, long long& first,
                                    long long& last);
    // Indices of the run's probes (all when probe is -1, else that one) of
    // this object's measurement type; disabled probes are taken too. With
    // matchByNumber and a visible overlay, a probe is taken when its number
    // has the type in the run and in every visible overlay holding it.
    int SelectProbes(const CVekfile* run, int probe, std::vector<unsigned>& indices, bool matchByNumber = false) const;

    // The number of windows a zone calculation yields on the run: 0 without
    // process file, oven or zone calculation; per oven zone the zones inside
    // the oven (1 when there are none); per zone range the range count;
    // otherwise 1.
    static int GetZoneCount(const CVekfile* run, const CZoneCalculation* zones);
    // Fills windows (emptied first) with the calculation windows of the
    // zone calculation: one per zone range whose first zone lies in the
    // oven, or one per oven zone, or else the given window or the run's
    // window of its current zoom mode. A live run with the moving switch
    // gets a trailing window as long as its displayed window. Every window
    // is rounded to the sample grid and the first becomes this object's
    // calculation zoom. 0 when no window can be built.
    int BuildCalculationWindows(const CVekfile* run, const CZoneCalculation* zones, const CZoom* given,
                                std::vector<CZoom>& windows, int moving);

    // Whether a value beyond an alarm rule's limit is raised as an alarm of
    // the run. A run laid over another only to be compared (no member of a
    // multi-logger run set) keeps its alarms in its own list too, so that
    // the report lists them under its name; the verdict of the run it lies
    // on counts the alarms of multi-logger members only
    // (`CVekfile::GetAlarmCount`).
    static bool KeepsAlarms(const CVekfile* run);
    // The alarm added to the run where the run keeps alarms.
    static void RaiseAlarm(CVekfile* run, const CAlarm& alarm);

protected:
    void SetCalculationZoom(const CZoom& zoom) { m_calculationZoom = zoom; }

private:
    int m_nMeasurementType = 0;
    CAnalysis* m_pAnalysis = nullptr;
    CZoom m_calculationZoom;
};
