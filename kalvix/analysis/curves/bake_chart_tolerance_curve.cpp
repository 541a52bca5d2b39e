#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdlib>
#include <new>

IMPLEMENT_SERIAL(CBakeChartToleranceCurve, CObject, CBakeChartToleranceCurve::kSchema | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CCureToleranceAdditionalParameters, CObject, 1 | VERSIONABLE_SCHEMA)

CBakeChartToleranceCurve::CBakeChartToleranceCurve()
{
    m_nCurveKind = kindBakeChart;
}

CBakeChartToleranceCurve::CBakeChartToleranceCurve(const CVekfile* run, int probe, int bandCount,
                                                   const CMilliseconds& innerUpperShift,
                                                   const CMilliseconds& innerLowerShift,
                                                   const CMilliseconds& outerUpperShift,
                                                   const CMilliseconds& outerLowerShift, int ownTimes)
{
    m_nCurveKind = kindBakeChart;
    BuildFromBakeChart(run, probe, bandCount, innerUpperShift, innerLowerShift, outerUpperShift, outerLowerShift,
                       ownTimes);
}

CBakeChartToleranceCurve::CBakeChartToleranceCurve(const CBakeChartToleranceCurve& other)
    : CToleranceCurve(other), m_aCureWindows(other.m_aCureWindows)
{
}

CBakeChartToleranceCurve& CBakeChartToleranceCurve::operator=(const CBakeChartToleranceCurve& other)
{
    if (this == &other)
        return *this;
    CToleranceCurve::operator=(other);
    m_aCureWindows = other.m_aCureWindows;
    return *this;
}

void CBakeChartToleranceCurve::Serialize(CArchive& ar)
{
    CToleranceCurve::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CBakeChartToleranceCurve));
        ar << static_cast<int>(m_aCureWindows.size());
        for (CCureWindow& window : m_aCureWindows)
            window.Serialize(ar);
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CBakeChartToleranceCurve), &schema);
    if (schema < 2)
        return;
    // A damaged window list keeps the windows read so far; only format
    // errors of the archive are dropped here.
    m_aCureWindows.clear();
    try {
        int count = 0;
        ar >> count;
        count = CModelStorage::CheckCount(count);
        m_aCureWindows.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            CCureWindow window;
            window.Serialize(ar);
            m_aCureWindows.push_back(window);
        }
    } catch (CArchiveException* e) {
        char message[256];
        e->GetErrorMessage(message, sizeof message);
        e->Delete();
    }
}

CIdealCurve* CBakeChartToleranceCurve::Clone() const
{
    return new (std::nothrow) CBakeChartToleranceCurve(*this);
}

int CBakeChartToleranceCurve::BuildFromBakeChart(const CVekfile* run, int probe, int bandCount,
                                                 const CMilliseconds& innerUpperShift,
                                                 const CMilliseconds& innerLowerShift,
                                                 const CMilliseconds& outerUpperShift,
                                                 const CMilliseconds& outerLowerShift, int ownTimes)
{
    m_nCurveKind = kindBakeChart;
    if (run == nullptr)
        return 0;
    const CBakeChartAnalysisResults* results = FindBakeChartResults(run);
    const CRecipe* recipe = run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetRecipe() : nullptr;
    const auto* parameters = recipe != nullptr ? dynamic_cast<const CBakeChartAnalysisParameters*>(
                                                     recipe->FindAnalysisParameters(
                                                         CBakeChartAnalysisResults::kParametersType, 0))
                                               : nullptr;
    if (results == nullptr || parameters == nullptr)
        return 0;
    const CBakeChartResult* entry = results->GetResult(probe, 0);
    if (entry == nullptr || !entry->IsValid())
        return 0;
    // The temperatures of the levels the results were calculated with.
    std::vector<LevelPoint> levels(static_cast<std::size_t>(results->GetLevelCount()));
    for (int k = 0; k < results->GetLevelCount(); ++k) {
        levels[static_cast<std::size_t>(k)].time = ownTimes ? entry->GetTime(k) : entry->GetMeanTime(k);
        levels[static_cast<std::size_t>(k)].temperature = results->GetLevelTemperature(k).GetCelsius();
    }
    std::vector<CCureWindow> windows;
    for (int w = 0; w < parameters->GetCureWindowCount(); ++w)
        windows.push_back(*parameters->GetCureWindow(w));
    // Built with levels, the curve counts as built even when no level was
    // reached.
    if (levels.empty())
        return 0;
    BuildFromLevels(levels, bandCount, innerUpperShift, innerLowerShift, outerUpperShift, outerLowerShift, windows);
    return 1;
}

int CBakeChartToleranceCurve::BuildFromLevels(const std::vector<LevelPoint>& levels, int bandCount,
                                              const CMilliseconds& innerUpperShift,
                                              const CMilliseconds& innerLowerShift,
                                              const CMilliseconds& outerUpperShift,
                                              const CMilliseconds& outerLowerShift,
                                              const std::vector<CCureWindow>& windows)
{
    m_nCurveKind = kindBakeChart;
    const int n = static_cast<int>(levels.size());
    if (n <= 0)
        return 0;
    auto* ideal = new CProbeResult(0);
    auto* outerUpper = new CProbeResult(0);
    auto* innerUpper = new CProbeResult(0);
    auto* innerLower = new CProbeResult(0);
    auto* outerLower = new CProbeResult(0);
    CMilliseconds previous(0);
    CMilliseconds interval(0);
    for (int k = n - 1; k >= 0; --k) {
        CMilliseconds h = levels[static_cast<std::size_t>(k)].time;
        if (h <= CMilliseconds(0))
            continue;
        bool clamped = false;
        if (h < previous) {
            h = previous;
            clamped = true;
        }
        previous = h;
        const double v = levels[static_cast<std::size_t>(k)].temperature;
        if (k > 0) {
            const long long step = (levels[static_cast<std::size_t>(k - 1)].time - h).GetMilliseconds();
            interval = CMilliseconds(clamped ? 0 : std::llabs(step));
        }
        ideal->AppendSegment(&v, interval, h, 1);
        outerUpper->AppendSegment(&v, interval, bandCount > 0 ? h + outerUpperShift : h, 1);
        outerLower->AppendSegment(&v, interval, bandCount > 0 ? h - outerLowerShift : h, 1);
        innerUpper->AppendSegment(&v, interval, bandCount > 1 ? h + innerUpperShift : h, 1);
        innerLower->AppendSegment(&v, interval, bandCount > 1 ? h - innerLowerShift : h, 1);
    }
    CProbeResult* traces[5] = {outerUpper, innerUpper, ideal, innerLower, outerLower};
    for (CProbeResult* trace : traces)
        trace->InvalidateCache();
    SetOuterUpperTrace(outerUpper);
    SetInnerUpperTrace(innerUpper);
    SetIdealTrace(ideal);
    SetInnerLowerTrace(innerLower);
    SetOuterLowerTrace(outerLower);
    m_tInterval = interval;
    SetOvenStartOffset(CMilliseconds(0), true, false, false);
    m_nBuildStatus = 1;
    m_nBandCount = bandCount;
    m_aCureWindows = windows;
    return 1;
}

void CBakeChartToleranceCurve::RebuildTimeShiftedBand(const CMilliseconds& innerUpperShift,
                                                      const CMilliseconds& innerLowerShift,
                                                      const CMilliseconds& outerUpperShift,
                                                      const CMilliseconds& outerLowerShift)
{
    const CProbeResult* ideal = GetIdealTrace();
    if (!ideal)
        return;
    CProbeResult* limits[4] = {GetOuterUpperTrace(), GetOuterLowerTrace(), GetInnerUpperTrace(),
                               GetInnerLowerTrace()};
    const CMilliseconds shifts[4] = {outerUpperShift, -outerLowerShift, innerUpperShift, -innerLowerShift};
    // Emptied of values and segments, each trace keeps its place and number.
    for (CProbeResult* limit : limits)
        if (limit)
            *limit = CProbeResult(limit->GetProbeNumber());
    const int n = ideal->GetSampleCount();
    CMilliseconds step(0);
    for (int i = 0; i < n; ++i) {
        double v = 0.0;
        CMilliseconds t;
        CMilliseconds interval;
        if (!ideal->GetSample(i, v, t, interval))
            continue;
        if (i < n - 1) {
            double next = 0.0;
            CMilliseconds tNext;
            if (ideal->GetSample(i + 1, next, tNext, interval))
                step = CMilliseconds(std::llabs((tNext - t).GetMilliseconds()));
        }
        for (int k = 0; k < 4; ++k)
            if (limits[k])
                limits[k]->AppendSegment(&v, step, m_nBandCount > 0 ? t + shifts[k] : t, 1);
    }
    for (CProbeResult* limit : limits)
        if (limit)
            limit->InvalidateCache();
}

void CCureToleranceAdditionalParameters::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CCureToleranceAdditionalParameters));
        ar << m_nBandChoice << m_nBandCount << m_tInnerUpperShift << m_tInnerLowerShift << m_tOuterUpperShift
           << m_tOuterLowerShift;
        return;
    }
    ar.ReadClass(RUNTIME_CLASS(CCureToleranceAdditionalParameters));
    ar >> m_nBandChoice >> m_nBandCount >> m_tInnerUpperShift >> m_tInnerLowerShift >> m_tOuterUpperShift >>
        m_tOuterLowerShift;
}

// ---------------------------------------------------------------------------
// Curves held by bake-chart parameters

namespace {

CObject* NewBakeChartCurve()
{
    return new (std::nothrow) CBakeChartToleranceCurve;
}

CObject* CloneBakeChartCurve(const CObject* curve)
{
    const auto* own = dynamic_cast<const CBakeChartToleranceCurve*>(curve);
    return own ? own->Clone() : nullptr;
}

bool SameBakeChartCurve(const CObject* a, const CObject* b)
{
    const auto* first = dynamic_cast<const CBakeChartToleranceCurve*>(a);
    const auto* second = dynamic_cast<const CBakeChartToleranceCurve*>(b);
    if (!first || !second)
        return first == second;
    return first->GetFilename() == second->GetFilename() && first->m_aCureWindows == second->m_aCureWindows;
}

}  // namespace

void RegisterBakeChartToleranceCurveOps()
{
    CBakeChartAnalysisParameters::ToleranceCurveOps ops;
    ops.create = &NewBakeChartCurve;
    ops.clone = &CloneBakeChartCurve;
    ops.isSame = &SameBakeChartCurve;
    CBakeChartAnalysisParameters::SetToleranceCurveOps(ops);
}

const CBakeChartAnalysisResults* CBakeChartToleranceCurve::FindBakeChartResults(const CVekfile* run)
{
    const CBakeChartAnalysisResults* results = nullptr;
    for (int s = 0; run != nullptr && s < run->GetResultsSetCount(); ++s) {
        const CResultsSet* set = run->GetResultsSet(s);
        const CAnalysis* first = set != nullptr ? set->GetAnalysis(0) : nullptr;
        if (first != nullptr && first->GetType() == CBakeChartAnalysisResults::kParametersType)
            results = dynamic_cast<const CBakeChartAnalysisResults*>(first->GetResults());
    }
    return results;
}

int LoadCureToleranceAdditionalParameters(CCureToleranceAdditionalParameters* parameters, CString path, int messages)
{
    return LoadToleranceCurveRecord(parameters, path, "CureTolAdditionalInfo", messages);
}

int SaveCureToleranceAdditionalParameters(CCureToleranceAdditionalParameters* parameters, CString path)
{
    return SaveToleranceCurveRecord(parameters, path, "CureTolAdditionalInfo");
}
