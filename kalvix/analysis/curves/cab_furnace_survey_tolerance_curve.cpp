/*
 * Turns the hottest and coldest statistics traces of a survey run into upper and lower limit
 * lists, one value per point, and hands them to the base class as band traces. The upper lists
 * come first: one pass finds where each reaches m_tempBandStart, then FindEnd, MidpointBefore and
 * ClearAfter cut it off at m_tempBandEnd. The lower lists follow with a plainer cut at both ends.
 * Both temperatures must be set before BuildFromSurveyRun, which reads them from the curve and
 * takes no arguments for them. In the lists kNotSet marks points outside the band or without a
 * probe value.
 */
#include "kalvix/analysis/curves/cab_furnace_survey_tolerance_curve.h"

#include "kalvix/analysis/statistics_traces.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/curves/tolerance_band.h"
#include "kalvix/model/curves/tolerance_curve_shapes.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/probes/zoom.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL(CCABFurnaceSurveyToleranceCurve, CObject,
                 CCABFurnaceSurveyToleranceCurve::kSchema | VERSIONABLE_SCHEMA)

namespace {

constexpr double kNotSet = CToleranceBand::kNotSet;

bool Valid(double v)
{
    return CToleranceBand::IsValidMeasurement(v);
}

// The last point at or above `level` scanning back to point 1, else the
// greatest valid value seen; -1 when the list holds no valid value there.
int FindEnd(const std::vector<double>& list, double level)
{
    // Point 0 is never looked at, so callers take the larger of this result and their start index;
    // that also turns -1 into a usable index. Among equal greatest values the latest point wins.
    int best = -1;
    for (int k = static_cast<int>(list.size()) - 1; k >= 1; --k) {
        const double v = list[static_cast<std::size_t>(k)];
        if (!Valid(v))
            continue;
        if (v >= level)
            return k;
        if (best < 0 || v > list[static_cast<std::size_t>(best)])
            best = k;
    }
    return best;
}

void ClearAfter(std::vector<double>& list, int index)
{
    // An index of -1 clears the whole list.
    for (std::size_t k = static_cast<std::size_t>(std::max(index + 1, 0)); k < list.size(); ++k)
        list[k] = kNotSet;
}

// Point `index` becomes the midpoint between `level` and the point before it.
double MidpointBefore(const std::vector<double>& list, int index, double level)
{
    // Needs an index of at least 1. With a level of 300 and 340 before it the result is 320; a
    // point before that is not valid gives the level itself.
    const double before = list[static_cast<std::size_t>(index - 1)];
    return Valid(before) ? level + 0.5 * (before - level) : level;
}

}  // namespace

CCABFurnaceSurveyToleranceCurve::CCABFurnaceSurveyToleranceCurve() = default;

CCABFurnaceSurveyToleranceCurve::CCABFurnaceSurveyToleranceCurve(const CCABFurnaceSurveyToleranceCurve& other)
    : CToleranceCurve(other),
      m_tempBandStart(other.m_tempBandStart),
      m_tempBandEnd(other.m_tempBandEnd),
      m_tempMarkerLine(other.m_tempMarkerLine)
{
}

// Here the three temperatures start at 0, not at the 80, 300 and 120 of the default constructor,
// so set them before building a band.
CCABFurnaceSurveyToleranceCurve::CCABFurnaceSurveyToleranceCurve(int pointCount, const CMilliseconds& interval)
    : CToleranceCurve(pointCount, interval), m_tempBandStart(0.0), m_tempBandEnd(0.0), m_tempMarkerLine(0.0)
{
}

CCABFurnaceSurveyToleranceCurve& CCABFurnaceSurveyToleranceCurve::operator=(
    const CCABFurnaceSurveyToleranceCurve& other)
{
    if (this == &other)
        return *this;
    CToleranceCurve::operator=(other);
    m_tempBandStart = other.m_tempBandStart;
    m_tempBandEnd = other.m_tempBandEnd;
    m_tempMarkerLine = other.m_tempMarkerLine;
    return *this;
}

void CCABFurnaceSurveyToleranceCurve::Serialize(CArchive& ar)
{
    // The base part is read outside the try block below, so its exceptions reach the caller.
    CToleranceCurve::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CCABFurnaceSurveyToleranceCurve));
        ar << m_tempBandStart << m_tempBandEnd << m_tempMarkerLine;
        return;
    }
    // Values not read keep what the curve held; only format errors of the
    // archive are dropped.
    try {
        ar.ReadClass(RUNTIME_CLASS(CCABFurnaceSurveyToleranceCurve));
        ar >> m_tempBandStart;
        ar >> m_tempBandEnd;
        ar >> m_tempMarkerLine;
    } catch (CArchiveException* e) {
        // The exception is thrown by pointer, so the handler has to delete it. Values read before
        // the error stay in the curve.
        char message[256];
        e->GetErrorMessage(message, sizeof message);
        e->Delete();
    }
}

int CCABFurnaceSurveyToleranceCurve::BuildBandFromTemplate(const CMilliseconds& duration,
                                                           const CDegreesC& startTemp, const CDegreesC& peakTemp,
                                                           const CDegreesC& innerUpper, const CDegreesC& innerLower,
                                                           const CDegreesC& outerUpper, const CDegreesC& outerLower)
{
    m_nBuildStatus = 1;
    m_tInterval = CMilliseconds(10);
    std::vector<double> timePercent;
    std::vector<double> tempPercent;
    CToleranceCurveShapes::GetShape(CToleranceCurveShapes::shapeOven, timePercent, tempPercent);
    BuildBandFromShape(duration, startTemp, peakTemp, innerUpper, innerLower, outerUpper, outerLower, timePercent,
                       tempPercent);
    return 1;
}

void CCABFurnaceSurveyToleranceCurve::BuildFromSurveyRun(CVekfile* run, int pointCount, const CDegreesC& innerUpper,
                                                         const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                                         const CDegreesC& outerLower, CProcessFile* processFile)
{
    // The pointer is stored as passed and the file marked as borrowed, so the caller must keep it
    // alive while the curve uses it. This holds even when there is no run.
    m_pProcessFile = processFile;
    m_bProcessFileBorrowed = 1;
    SetAdditionalParameters(nullptr);
    m_nCurveKind = kindOrdinary;
    // Every early return below leaves this 0; only the last line of the method sets 1.
    m_nBuildStatus = 0;
    if (!run)
        return;
    SetOvenStartOffset(run->GetFirstStartTime(), true, false, false);

    // The coldest and hottest probe at each of the n points over the run's
    // full zoom (the probes' own range while the full zoom spans no time, as
    // in a run whose extents were never worked out); points where no probe
    // has a value are not set.
    const int n = pointCount;
    if (n < 2)
        return;
    const CZoom& full = run->GetFullZoom();
    const bool spansTime = run->HasFullZoom() && full.GetStartTime() < full.GetEndTime();
    const std::vector<std::unique_ptr<CProbeResult>> statistics =
        GetStatisticsTraces(run, nullptr, kStatisticsAllTypes, n, spansTime ? &full : nullptr, true);
    if (statistics.size() < 3)
        return;
    const CProbeResult& coldest = *statistics[statisticsMinimum];
    const CProbeResult& hottest = *statistics[statisticsMaximum];
    // The loops below index both traces from 0 to n - 1, so a trace of another length cannot be
    // used.
    if (coldest.GetSampleCount() != n || hottest.GetSampleCount() != n)
        return;
    std::vector<double> lowest(static_cast<std::size_t>(n));
    std::vector<double> highest(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        lowest[static_cast<std::size_t>(j)] = coldest.GetValue(static_cast<unsigned>(j));
        highest[static_cast<std::size_t>(j)] = hottest.GetValue(static_cast<unsigned>(j));
    }
    // The curve takes the spacing of the trace its values come from, so point j keeps its time.
    m_tInterval = hottest.GetSegmentInterval(0);
    m_nPointCount = n;

    const double start = m_tempBandStart;
    const double end = m_tempBandEnd;
    const double ou = outerUpper.GetCelsius();
    const double iu = innerUpper.GetCelsius();
    std::vector<double> outer(static_cast<std::size_t>(n), kNotSet);
    std::vector<double> inner(static_cast<std::size_t>(n), kNotSet);
    const std::vector<double> ideal(static_cast<std::size_t>(n), kNotSet);
    int outerStart = -1;
    int innerStart = -1;
    for (int j = 0; j < n; ++j) {
        const double v = highest[static_cast<std::size_t>(j)];
        if (!Valid(v))
            continue;
        const bool nextValid = j + 1 < n && Valid(highest[static_cast<std::size_t>(j + 1)]);
        // The first point at or above the start: the previous point becomes
        // the start and this one the midpoint towards the next raw value.
        auto begin = [&](std::vector<double>& list, double offset, int& startIndex, bool backfill) {
            // With a start of 80, an offset of 10 and hottest values 40, 60, 76, 100, point 2 is
            // the first to reach the start (86). Point 1 becomes 80 and point 2 becomes 80 + 0.5 *
            // (110 - 80) = 95, while point 3 keeps its 110. Without a valid next value the
            // midpoint falls back to the start.
            if (backfill) {
                list[static_cast<std::size_t>(j - 1)] = start;
                list[static_cast<std::size_t>(j)] =
                    nextValid ? start + 0.5 * (highest[static_cast<std::size_t>(j + 1)] + offset - start) : start;
                startIndex = j - 1;
            } else {
                list[static_cast<std::size_t>(j)] = start;
                startIndex = j;
            }
        };
        // The outer trace goes first because the inner test below reads outerStart, which may be
        // set at this same point. The inner backfill may not reach back before an outer trace that
        // has begun.
        if (outerStart >= 0)
            outer[static_cast<std::size_t>(j)] = v + ou;
        else if (v + ou >= start)
            begin(outer, ou, outerStart, j >= 2);
        if (innerStart >= 0)
            inner[static_cast<std::size_t>(j)] = v + iu;
        else if (v + iu >= start)
            begin(inner, iu, innerStart, j >= 2 && (outerStart < 0 || j - 1 >= outerStart));
    }

    int outerFinal = -1;
    if (outerStart >= 0) {
        // The end is never placed before the start. With an end of 300 and outer values 340, 310,
        // 250 at points 5 to 7, f is 6: point 7 becomes 300, point 6 becomes 320, and all after
        // point 7 is cleared.
        int f = std::max(outerStart, FindEnd(outer, end));
        if (f > 0 && f + 1 < n) {
            outer[static_cast<std::size_t>(f + 1)] = end;
            if (f >= 2) {
                outer[static_cast<std::size_t>(f)] = MidpointBefore(outer, f, end);
                ++f;
            }
        } else {
            outer[static_cast<std::size_t>(std::max(f, 0))] = end;
        }
        ClearAfter(outer, f);
        outerFinal = f;
    }
    if (innerStart >= 0) {
        int g = std::max(innerStart, FindEnd(inner, end));
        // When one more point would lie past the last outer point, or past the list, the end
        // temperature goes into point g itself. Without an outer trace outerFinal is -1, so this
        // branch is always taken.
        if (g <= 0 || g + 1 >= n || g + 1 > outerFinal) {
            inner[static_cast<std::size_t>(std::max(g, 0))] = end;
        } else {
            inner[static_cast<std::size_t>(g + 1)] = end;
            if (g >= 2) {
                inner[static_cast<std::size_t>(g)] = MidpointBefore(inner, g, end);
                ++g;
            }
        }
        ClearAfter(inner, g);
    }
    // The first argument picks ideal (0), inner (1) or outer (2), the second upper (1) or lower
    // (0). The ideal is added with every point not set.
    AddBandTrace(2, 1, outer);
    AddBandTrace(1, 1, inner);
    AddBandTrace(0, 0, ideal);

    // Lower limits: from the first value at or above the start, never
    // below absolute zero, ending at the end temperature.
    const double offsets[2] = {innerLower.GetCelsius(), outerLower.GetCelsius()};
    std::vector<double> lower[2] = {std::vector<double>(static_cast<std::size_t>(n), kNotSet),
                                    std::vector<double>(static_cast<std::size_t>(n), kNotSet)};
    int lowerStart[2] = {-1, -1};
    for (int j = 0; j < n; ++j) {
        const double w = lowest[static_cast<std::size_t>(j)];
        if (!Valid(w))
            continue;
        for (int k = 0; k < 2; ++k) {
            double value = w - offsets[k];
            // Unlike the upper limits, nothing is backfilled: the first point that reaches the
            // start is itself set to it. With a start of 80 and an offset of 10, coldest values
            // 85, 95, 120 give not set, 80, 110.
            if (lowerStart[k] < 0) {
                if (value < start)
                    continue;
                value = start;
                lowerStart[k] = j;
            }
            lower[k][static_cast<std::size_t>(j)] = std::max(value, CToleranceBand::kAbsoluteZero);
        }
    }
    for (int k = 0; k < 2; ++k) {
        if (lowerStart[k] < 0)
            continue;
        // The end temperature replaces the last point at or above it, with no extra point and no
        // midpoint. Since lowerStart is 0 or more here, p is a valid index.
        const int p = std::max(lowerStart[k], FindEnd(lower[k], end));
        lower[k][static_cast<std::size_t>(p)] = end;
        ClearAfter(lower[k], p);
    }
    AddBandTrace(1, 0, lower[0]);
    AddBandTrace(2, 0, lower[1]);
    m_nBuildStatus = 1;
}
