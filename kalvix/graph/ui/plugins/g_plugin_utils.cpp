/*
 * Turns a probe's recorded samples into the points of a chart series, and supplies the series
 * look-ups, axis ranges, title, legend and font settings that go with it. A fill splits the probe
 * into segments of evenly spaced samples, settles which partner and auxiliary probe may be used,
 * and passes samples through the converters. FillSeries rebuilds a series in one go; AppendSeries
 * works out from the point count alone where the series stopped, so both must agree on how many
 * points a sample makes. The by-name and by-index variants only find the series and pass it on.
 */
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// One segment of a probe: its samples lie at first + k * interval.
struct SFillSegment
{
    // Index into the measurements of the whole probe, whereas sample numbers within a segment
    // count from 0; the two are added to read a value.
    int firstIndex = 0;
    int count = 0;
    long long interval = 0;
    long long first = 0;
    // The time at which the next sample would fall, one interval after the last one. With first
    // 1000, 5 samples and interval 100 it is 1500: a segment starting at 1500 continues the line,
    // one starting at 1600 leaves a gap.
    long long End() const { return first + count * interval; }
};

// Each segment runs up to the first sample of the next one, the last up to the number of readings
// held. With 10 readings and segments starting at 0 and 6 the counts are 6 and 4. A probe without
// measurements still gives its segments, all with count 0.
std::vector<SFillSegment> FillSegments(const CProbeResult& probe)
{
    std::vector<SFillSegment> segments;
    const CMeasurements* m = probe.GetMeasurements();
    const int total = m ? m->GetCount() : 0;
    const int n = probe.GetSampleIntervalCount();
    for (int i = 0; i < n; ++i) {
        const CSampleInterval* s = probe.GetSampleIntervalSegment(i);
        const CSampleInterval* next = i + 1 < n ? probe.GetSampleIntervalSegment(i + 1) : nullptr;
        SFillSegment seg;
        seg.firstIndex = static_cast<int>(s->GetFirstSampleIndex());
        const int end = next ? static_cast<int>(next->GetFirstSampleIndex()) : total;
        // Cut to the readings that exist, so a segment announced before its readings have arrived
        // counts as empty instead of negative or reaching past the end.
        seg.count = std::max(0, std::min(end, total) - seg.firstIndex);
        seg.interval = s->GetInterval().GetMilliseconds();
        seg.first = s->GetStartTime().GetMilliseconds();
        segments.push_back(seg);
    }
    return segments;
}

// The match is exact: one sample more in either probe makes the layouts differ, and
// MakeFillContext then leaves the partner out.
bool HasSameFillLayout(const std::vector<SFillSegment>& a, const std::vector<SFillSegment>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].count != b[i].count || a[i].interval != b[i].interval || a[i].first != b[i].first)
            return false;
    return true;
}

// Checks neither the measurements nor the index. FillSeries and AppendSeries return early for a
// probe without measurements, and MakeFillContext accepts a partner or auxiliary only when it has
// them.
double FillValue(const CProbeResult& probe, int index)
{
    return probe.GetMeasurements()->GetValue(index);
}

// The point of one sample with the partner, auxiliary and converter rules;
// false when the sample is dropped (the caller then breaks the line).
struct SFillContext
{
    const CProbeResult* probe;
    const CProbeResult* partner;      // null unless the layouts agree
    // Stays null whenever partner is null, since the auxiliary value is only handed to the
    // converter together with a partner value.
    const CProbeResult* auxiliary;
    // Chooses how the auxiliary is read: by the same sample index, or by a look-up at the sample's
    // time.
    bool auxiliarySameLayout;
    const ValueConverter* xConverter;
    const ValueConverter* valueConverter;
    // Subtracted from each sample time, so x counts milliseconds from here.
    double origin;
};

// The point of one sample with the partner, auxiliary and converter rules;
// false when the sample is dropped (the caller breaks the line there).
bool FillPoint(const SFillContext& c, int sampleIndex, long long t, double& x, double& y)
{
    x = static_cast<double>(t) - c.origin;
    y = FillValue(*c.probe, sampleIndex);
    double partnerValue = 0;
    // Stays at this value when there is a partner but no auxiliary; the converter still receives
    // it as its fourth value.
    double auxValue = std::numeric_limits<double>::max();
    if (c.partner) {
        partnerValue = FillValue(*c.partner, sampleIndex);
        if (c.auxiliary) {
            if (c.auxiliarySameLayout) {
                auxValue = FillValue(*c.auxiliary, sampleIndex);
            } else {
                int index = 0;
                if (!c.auxiliary->GetValueAtTime(CMilliseconds(t), auxValue, index))
                    return false;   // not found by time: dropped unconverted
            }
            // An auxiliary reading that is not set drops the sample even when the probe's own
            // reading is good, because the conversion would have nothing to work with.
            if (!IsValidValue(auxValue))
                return false;
        }
    }
    if (c.xConverter)
        ConvertValue(c.xConverter, SValueConversion{c.probe->GetProbeNumber(), &x});
    if (c.valueConverter) {
        if (c.partner)
            ConvertValue(c.valueConverter, SValueConversion{c.probe->GetProbeNumber(), &y, &partnerValue, &auxValue});
        else
            ConvertValue(c.valueConverter, SValueConversion{c.probe->GetProbeNumber(), &y});
    }
    // A value that is not set after conversion is dropped and breaks the
    // line, for a full fill and for samples appended live alike.
    return IsValidValue(y);
}

// Starts with neither partner nor auxiliary and adds them only after their checks. A partner whose
// layout differs is ignored, and the probe is then drawn as if it had none. An auxiliary with
// another layout is kept, since FillPoint can find its values by time.
SFillContext MakeFillContext(CProbeResult* probe, double origin, const ValueConverter* xConverter,
                             const ValueConverter* valueConverter, CProbeResult* partner, CProbeResult* auxiliary,
                             const std::vector<SFillSegment>& segments)
{
    SFillContext c{probe, nullptr, nullptr, false, xConverter, valueConverter, origin};
    if (partner && partner->GetMeasurements() && HasSameFillLayout(segments, FillSegments(*partner))) {
        c.partner = partner;
        if (auxiliary && auxiliary->GetMeasurements()) {
            c.auxiliary = auxiliary;
            c.auxiliarySameLayout = HasSameFillLayout(segments, FillSegments(*auxiliary));
        }
    }
    return c;
}

// The lowest and highest of raw[first..last]; false when one of them is not
// a number or of the invalid magnitude.
bool PlainRange(const double* raw, int first, int last, double& low, double& high)
{
    int k = first;
#if defined(__SSE2__)
    __m128d lows = _mm_set1_pd(raw[first]);
    __m128d highs = lows;
    // Within the limits only when not a number is none of them either.
    const __m128d limit = _mm_set1_pd(kUnsetInvalid);
    // Only the sign bit is set in -0.0, so the and-not with it below gives the absolute value.
    const __m128d sign = _mm_set1_pd(-0.0);
    __m128d inside = _mm_castsi128_pd(_mm_set1_epi32(-1));
    // Takes two readings at a time; an odd one left over goes to the loop at the end. For indices
    // 0 to 4 this handles 0-1 and 2-3, the tail handles 4. With a single reading it does not run,
    // and the starting values stand.
    for (; k + 1 <= last; k += 2) {
        const __m128d v = _mm_loadu_pd(raw + k);
        lows = _mm_min_pd(v, lows);
        highs = _mm_max_pd(v, highs);
        // Failures are gathered rather than tested in each round, which keeps the loop free of
        // branches. A comparison with not-a-number is false, so such a reading clears its lane for
        // good.
        inside = _mm_and_pd(inside, _mm_cmplt_pd(_mm_andnot_pd(sign, v), limit));
    }
    if (_mm_movemask_pd(inside) != 3)
        return false;
    double l[2], h[2];
    _mm_storeu_pd(l, lows);
    _mm_storeu_pd(h, highs);
    low = std::min(l[0], l[1]);
    high = std::max(h[0], h[1]);
#else
    low = high = raw[first];
#endif
    for (; k <= last; ++k) {
        const double v = raw[k];
        // Written as a negated less-than so that not-a-number fails too; a plain >= test would let
        // it through.
        if (!(std::fabs(v) < kUnsetInvalid))
            return false;
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    return true;
}

// The first index of raw[first..last] holding the value (one of them does).
int FirstEqual(const double* raw, int first, int last, double value)
{
    for (int k = first; k < last; ++k)
        if (raw[k] == value)
            return k;
    return last;
}

// Any style outside the chart's range from solid to dash-dot-dot is drawn solid.
int FillPenStyle(int style)
{
    return style >= psSolid && style <= psDashDotDot ? style : psSolid;
}

} // namespace

int CGPluginUtils::FillSeries(CGraphPlugin* plugin, CProbeResult* probe, double origin, CTSeries series,
                              const ValueConverter* xConverter, const ValueConverter* valueConverter, COLORREF colour,
                              int penWidth, CProbeResult* partner, CProbeResult* auxiliary, int penStyle,
                              COLORREF outlineColour, const SFillWindow* window)
{
    // Nothing has been touched when this returns 0. The second return 0, for a probe without
    // readings, comes after the series was cleared and styled, so an old trace does not stay on
    // the chart.
    if (!plugin || !probe || !plugin->IsAttached() || series.IsEmpty())
        return 0;
    series.Clear();
    series.SetColor(colour);
    CTPen pen = GetSeriesLinePen(series);
    pen.SetWidth(penWidth);
    pen.SetStyle(FillPenStyle(penStyle));
    pen.SetEndStyle(1);
    // A colour of -1 means no outline is wanted, and the outline is set on line series only, not
    // on fast lines.
    if (outlineColour != static_cast<COLORREF>(-1) && series.GetSeriesClass() == scLine) {
        CTPen outline = series.GetOutlinePen();
        outline.SetVisible(TRUE);
        outline.SetColor(outlineColour);
        outline.SetWidth(penWidth);
    }
    series.SetActive(probe->IsEnabled() && plugin->IsVisible() && plugin->IsEnabled());
    const CMeasurements* m = probe->GetMeasurements();
    if (!m || m->GetCount() == 0)
        return 0;
    const auto segments = FillSegments(*probe);
    const SFillContext c = MakeFillContext(probe, origin, xConverter, valueConverter, partner, auxiliary, segments);
    // Thinning needs a width and a time span above zero, as both end up in divisors below. A
    // partner excludes it because the lowest raw reading need not give the lowest converted point,
    // and a time converter because the columns are worked out from unconverted times. A partner
    // rejected for its layout does not count.
    const bool windowed = window != nullptr && window->endPx > window->startPx && window->to > window->from && !c.partner
                          && !(xConverter && *xConverter);
    std::vector<double> xs, ys;
    std::vector<size_t> breaks;
    // One extra place per segment for the break point a time gap may need.
    size_t total = segments.size();
    for (const auto& s : segments)
        total += static_cast<size_t>(s.count);
    // Up to four points per pixel column plus some slack for each segment. A window from pixel 0
    // to 800 has 801 columns, so one long segment reserves at most 3220 places; the vectors still
    // grow if columns with unset readings need more.
    if (windowed)
        total = std::min(total, static_cast<size_t>(window->Columns()) * 4 + 16 * segments.size());
    xs.reserve(total);
    ys.reserve(total);
    bool pending = false;
    double lastY = 0;
    long long previousEnd = 0;
    bool havePrevious = false;
    // A dropped sample becomes one break point at its own time and the height of the last drawn
    // point: readings 5, dropped, 7 give 5, break at 5, 7. A drawn sample after a gap makes two
    // points at the same place, the break and the sample itself. A dropped sample right after a
    // gap makes one break, not two. AppendSeries counts on these numbers.
    auto addPoint = [&](double x, double y, bool kept) {
        if (!kept) {
            y = lastY;
            pending = true;
        }
        if (pending) {
            // A break point: the line into it is not drawn.
            breaks.push_back(xs.size());
            xs.push_back(x);
            ys.push_back(y);
            pending = false;
        }
        if (kept) {
            xs.push_back(x);
            ys.push_back(y);
            lastY = y;
        }
    };
    auto addSample = [&](const SFillSegment& s, int j) {
        double x, y;
        const bool kept = FillPoint(c, s.firstIndex + j, s.first + j * s.interval, x, y);
        addPoint(x, y, kept);
    };
    const CMeasurements& values = *m;
    for (size_t i = 0; i < segments.size(); ++i) {
        const SFillSegment& s = segments[i];
        // Empty segments leave previousEnd alone, so the gap is measured from the last segment
        // that held samples.
        if (i >= 1 && havePrevious && s.first != previousEnd)
            pending = true;
        if (!windowed) {
            for (int j = 0; j < s.count; ++j)
                addSample(s, j);
        } else if (s.count > 0 && s.interval > 0) {
            // The samples of the window and one either side, column by
            // column: first, lowest, highest and last of each (all of a
            // column holding a value that is not set, which breaks the line).
            const double base = static_cast<double>(s.first) - origin;
            const double step = static_cast<double>(s.interval);
            const double scale = (window->endPx - window->startPx) / (window->to - window->from);
            // With samples every 100 ms from 0 and a window from 1000 to 2000, begin is 10 - 1 = 9
            // and end is 20 + 2 = 22, so samples 9 to 21 are taken. The neighbours outside make
            // the line run to both edges of the window. The clamps give an empty range for a
            // segment wholly outside.
            const int begin = std::clamp(static_cast<int>(std::floor((window->from - base) / step)) - 1, 0, s.count);
            const int end = std::clamp(static_cast<int>(std::ceil((window->to - base) / step)) + 2, begin, s.count);
            // The raw readings: a value at or above the marker's range is
            // not set (the conversion drops it and breaks the line).
            const double* raw = values.GetValuePointer(s.firstIndex);
            // A windowed trace has neither partners nor a time converter:
            // its point is the reading, converted for display.
            const int channel = probe->GetProbeNumber();
            auto addReading = [&](int k) {
                const double x = static_cast<double>(s.first + k * s.interval) - origin;
                double y = raw[k];
                if (valueConverter)
                    ConvertValue(valueConverter, SValueConversion{channel, &y});
                addPoint(x, y, IsValidValue(y));
            };
            // Adding 0.5 and taking the floor rounds to the nearest pixel. It has to match how the
            // chart places x, otherwise the extremes kept would belong to other columns than those
            // drawn.
            auto columnOf = [&](int k) { return std::floor(window->startPx + (base + k * step - window->from) * scale + 0.5); };
            int j = begin;
            while (j < end) {
                const double column = columnOf(j);
                // The first sample of the next column: estimated from the
                // column's right edge, then put right by a step or two.
                const double edge = window->from + (column + 0.5 - window->startPx) / scale;
                // With samples every 4 ms from 0, startPx 0 and 0.1 pixel per ms, column 0 ends at
                // 5 ms; 5 / 4 rounds up to 2, so samples 0 and 1 form the column. The lower bound
                // j + 1 makes each round take at least one sample, so the outer loop ends.
                int next = static_cast<int>(std::clamp(std::ceil((edge - base) / step), static_cast<double>(j + 1),
                                                       static_cast<double>(end)));
                // Rounding in the division can put the estimate slightly off; columnOf has the
                // last word, so that a sample near an edge lands in exactly one column.
                while (next > j + 1 && columnOf(next - 1) != column)
                    --next;
                while (next < end && columnOf(next) == column)
                    ++next;
                const int first = j;
                const int last = next - 1;
                int lowest = -1;
                int highest = -1;
                bool unset = false;
                // Most columns hold plain numbers only: their lowest and
                // highest come from one pass without a chain of comparisons,
                // then the first sample of each; any other column takes the
                // sample-by-sample scan.
                double low, high;
                if (PlainRange(raw, first, last, low, high)) {
                    lowest = FirstEqual(raw, first, last, low);
                    highest = FirstEqual(raw, first, last, high);
                    j = next;
                    // Indices in time order, as the line joins points in the order they are added.
                    // Readings 5, 9, 2, 7 at 10 to 13 have the lowest at 12 and the highest at 11
                    // and give 10, 11, 12, 13. In a column of equal values both extremes are the
                    // first sample, and only first and last remain.
                    int kept[4] = {first, std::min(lowest, highest), std::max(lowest, highest), last};
                    // The indices ascend, so repeats are always neighbours and comparing with the
                    // one before is enough.
                    for (int k = 0; k < 4; ++k)
                        if (k == 0 || kept[k] != kept[k - 1])
                            addReading(kept[k]);
                    continue;
                }
                // Strict comparisons keep the first of several equal readings, the same sample
                // FirstEqual would pick.
                auto scan = [&](int from, int to) {
                    for (int k = from; k < to; ++k) {
                        const double v = raw[k];
                        if (!IsValidValue(v)) {
                            unset = true;
                            continue;
                        }
                        if (lowest < 0 || v < raw[lowest])
                            lowest = k;
                        if (highest < 0 || v > raw[highest])
                            highest = k;
                    }
                };
                scan(first, last + 1);
                j = next;
                if (unset || lowest < 0) {
                    // Thinning here could leave out an unset reading and draw the line across it,
                    // so the whole column is added.
                    for (int k = first; k <= last; ++k)
                        addSample(s, k);
                    continue;
                }
                int kept[4] = {first, std::min(lowest, highest), std::max(lowest, highest), last};
                for (int k = 0; k < 4; ++k)
                    if (k == 0 || kept[k] != kept[k - 1])
                        addSample(s, kept[k]);
            }
        }
        // Done for segments outside the window too, so a gap before the visible part is still
        // measured from the right end.
        if (s.count > 0) {
            previousEnd = s.End();
            havePrevious = true;
        }
    }
    // The chart takes the y values before the x values.
    series.AddArray(static_cast<long>(xs.size()), ys.data(), xs.data());
    // Must follow AddArray, since the points have to exist first. The series was cleared at the
    // start, so positions in the vectors are also point indices in the series.
    for (size_t b : breaks)
        series.SetPointColor(static_cast<long>(b), clNone);
    return 1;
}

// Works only on a series filled without a window and with the same origin, converters and
// partners, because the number of points is all it knows about what is already shown. Colours, pen
// and active state are left as they are. It answers 1 even when there was nothing new to add.
int CGPluginUtils::AppendSeries(CGraphPlugin* plugin, CProbeResult* probe, double origin, CTSeries series,
                                const ValueConverter* xConverter, const ValueConverter* valueConverter, CProbeResult* partner,
                                CProbeResult* auxiliary)
{
    if (!plugin || !probe || !plugin->IsAttached() || series.IsEmpty())
        return 0;
    const CMeasurements* m = probe->GetMeasurements();
    if (!m)
        return 0;
    const auto segments = FillSegments(*probe);
    const SFillContext c = MakeFillContext(probe, origin, xConverter, valueConverter, partner, auxiliary, segments);
    // The samples the series holds already, walked as a whole fill walks
    // them: a segment after a time gap (empty segments between included)
    // starts with a break point before its first sample when that sample is
    // drawn; every other sample is one point, drawn or a break.
    long remaining = series.GetCount();
    bool pending = false;
    long long previousEnd = 0;
    bool havePrevious = false;
    // Keeps the number of segments when the series already holds everything, and the adding loop
    // below then does not run.
    size_t resume = segments.size();
    int from = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        const SFillSegment& s = segments[i];
        if (i >= 1 && havePrevious && s.first != previousEnd)
            pending = true;
        if (s.count == 0)
            continue;
        double x, y;
        // A dropped first sample is itself the break, so only a drawn one costs an extra point.
        // This is why the sample has to be converted again here.
        const long breakPoint = pending && FillPoint(c, s.firstIndex, s.first, x, y) ? 1 : 0;
        if (remaining >= s.count + breakPoint) {
            remaining -= s.count + breakPoint;
            pending = false;
            previousEnd = s.End();
            havePrevious = true;
            continue;
        }
        // The break point stands before the samples of its segment and is taken off first. Two
        // segments of 5 samples with a gap make 5 + 6 = 11 points; if the series holds 8, then 3
        // are left for the second, one is the break, and filling resumes at its sample 2. With
        // none left the break is still owed and pending carries it into the next loop.
        if (remaining > 0 && breakPoint != 0) {
            --remaining;
            pending = false;
        }
        resume = i;
        from = static_cast<int>(remaining);
        break;
    }
    for (size_t i = resume; i < segments.size(); ++i) {
        const SFillSegment& s = segments[i];
        // The gap before the resumed segment was judged in the walk above and its break may
        // already be in the series; testing again would add a second one.
        if (i != resume && i >= 1 && havePrevious && s.first != previousEnd)
            pending = true;
        long long t = s.first + static_cast<long long>(from) * s.interval;
        for (int j = from; j < s.count; ++j, t += s.interval) {
            double x, y;
            const bool kept = FillPoint(c, s.firstIndex + j, t, x, y);
            if (!kept) {
                // The last point may itself be a break, but that one took over the height before
                // it, so the value carries on through a run of dropped samples. An empty series
                // starts at 0, as in FillSeries.
                y = series.GetCount() > 0 ? series.GetYValue(series.GetCount() - 1) : 0.0;
                pending = true;
            }
            if (pending) {
                series.AddNullXY(x, y);
                pending = false;
            }
            // clTeeColor leaves the point in the colour of the series.
            if (kept)
                series.AddXY(x, y, {}, clTeeColor);
        }
        // Only the resumed segment starts in the middle; the later ones are added from their first
        // sample.
        from = 0;
        if (s.count > 0) {
            previousEnd = s.End();
            havePrevious = true;
        }
    }
    return 1;
}

// A label set on the probe wins, then the fixed text for probe type 7, then the format with the
// probe number. The prefix and one space go before any of them. On a missing probe or format it
// answers 0 and leaves name unchanged.
int CGPluginUtils::BuildSeriesName(const CProbeResult* probe, const char* nameFormat, std::string& name,
                                   const std::string& prefix)
{
    if (!probe || !nameFormat)
        return 0;
    name.clear();
    if (!prefix.empty())
        name = prefix + " ";
    const CString label = probe->GetLabel();
    if (!label.IsEmpty()) {
        name += static_cast<const char*>(label);
    } else if (probe->GetProbeType() == 7) {
        name += LoadStringText(34003);
    } else {
        // The format takes one number; anything else in it is shown as text.
        char text[64];
        std::string format = nameFormat;
        const size_t percent = format.find('%');
        // Without exactly one percent sign the format is not used, and probe 3 is named "Probe3".
        if (percent == std::string::npos || format.find('%', percent + 1) != std::string::npos ||
            format.find_first_of("dil", percent + 1) == std::string::npos) {
            std::snprintf(text, sizeof text, "Probe%d", probe->GetProbeNumber());
        } else {
            const size_t conv = format.find_first_of("di", percent + 1);
            // The format is cut around its conversion instead of being passed to printf, so its
            // text cannot ask for arguments that are not there. Width and flags go with the
            // conversion: "T%02d-x" for probe 3 gives "T3-x". The result is limited to 63
            // characters, while prefix and label are not.
            std::snprintf(text, sizeof text, "%s%d%s", format.substr(0, percent).c_str(), probe->GetProbeNumber(),
                          conv == std::string::npos ? "" : format.substr(conv + 1).c_str());
        }
        name += text;
    }
    return 1;
}

namespace {

// The series of the plug-in named by the override, else by the probe.
bool FindNamedSeries(CGraphPlugin* plugin, const CProbeResult* probe, const char* nameFormat,
                     const std::string& prefix, const std::string& nameOverride, CTSeries& series)
{
    if (!plugin)
        return false;
    std::string name = nameOverride;
    if (name.empty() && !CGPluginUtils::BuildSeriesName(probe, nameFormat, name, prefix))
        return false;
    return plugin->PiGetSeries(name, series) != FALSE;
}

} // namespace

int CGPluginUtils::FillSeriesByName(CGraphPlugin* plugin, CProbeResult* probe, double origin, const char* nameFormat,
                                    const std::string& prefix, const ValueConverter* xConverter,
                                    const ValueConverter* valueConverter, COLORREF colour, int penWidth,
                                    CProbeResult* partner, CProbeResult* auxiliary, int penStyle,
                                    const std::string& nameOverride, COLORREF outlineColour, const SFillWindow* window)
{
    CTSeries series;
    if (!FindNamedSeries(plugin, probe, nameFormat, prefix, nameOverride, series))
        return 0;
    return FillSeries(plugin, probe, origin, series, xConverter, valueConverter, colour, penWidth, partner, auxiliary,
                      penStyle, outlineColour, window);
}

int CGPluginUtils::AppendSeriesByName(CGraphPlugin* plugin, CProbeResult* probe, double origin,
                                      const char* nameFormat, const std::string& prefix, const ValueConverter* xConverter,
                                      const ValueConverter* valueConverter, CProbeResult* partner,
                                      CProbeResult* auxiliary, const std::string& nameOverride)
{
    CTSeries series;
    if (!FindNamedSeries(plugin, probe, nameFormat, prefix, nameOverride, series))
        return 0;
    return AppendSeries(plugin, probe, origin, series, xConverter, valueConverter, partner, auxiliary);
}

int CGPluginUtils::FillSeriesByIndex(CGraphPlugin* plugin, CProbeResult* probe, double origin, long seriesIndex,
                                     const ValueConverter* xConverter, const ValueConverter* valueConverter, COLORREF colour,
                                     int penWidth, CProbeResult* partner, CProbeResult* auxiliary, int penStyle,
                                     COLORREF outlineColour)
{
    // The index is checked against the whole chart, so it may name a series of another plug-in. No
    // window is passed on, which means every sample is filled and AppendSeriesByIndex can continue
    // the series later.
    CGraph* graph = plugin ? plugin->GetAttachedGraph() : nullptr;
    if (!graph || seriesIndex < 0 || seriesIndex >= graph->GetSeriesCount())
        return 0;
    return FillSeries(plugin, probe, origin, graph->GetSeries(seriesIndex), xConverter, valueConverter, colour,
                      penWidth, partner, auxiliary, penStyle, outlineColour);
}

int CGPluginUtils::AppendSeriesByIndex(CGraphPlugin* plugin, CProbeResult* probe, double origin, long seriesIndex,
                                       const ValueConverter* xConverter, const ValueConverter* valueConverter,
                                       CProbeResult* partner, CProbeResult* auxiliary)
{
    CGraph* graph = plugin ? plugin->GetAttachedGraph() : nullptr;
    if (!graph || seriesIndex < 0 || seriesIndex >= graph->GetSeriesCount())
        return 0;
    return AppendSeries(plugin, probe, origin, graph->GetSeries(seriesIndex), xConverter, valueConverter, partner,
                        auxiliary);
}

// n counts from 0 among the probe result plug-ins only, in the chart's plug-in order.
CGraphPlugin* FindProbeResultPlugin(CGraph* graph, int n)
{
    if (!graph)
        return nullptr;
    for (long i = 0; i < graph->GetNumberOfPlugins(); ++i) {
        CGraphPlugin* p = graph->GetPlugin(i);
        // The type test comes first, so n goes down only for a matching plug-in. With n = 1 the
        // first match lowers it to 0 and the second is returned.
        if (p->IsType("CGProbeResult") && n-- == 0)
            return p;
    }
    return nullptr;
}

// Both must fit: the plug-in has to know a series of this name, and that series has to sit at the
// given chart index.
CGraphPlugin* FindProbeResultPluginBySeries(CGraph* graph, long seriesIndex, const std::string& seriesName)
{
    if (!graph)
        return nullptr;
    for (long i = 0; i < graph->GetNumberOfPlugins(); ++i) {
        CGraphPlugin* p = graph->GetPlugin(i);
        if (p->IsType("CGProbeResult") && p->PiGetSeriesIndex(seriesName) == seriesIndex)
            return p;
    }
    return nullptr;
}

// Other series classes get an empty pen, so the width and style FillSeries sets do not reach a pen
// of the chart for them.
CTPen GetSeriesLinePen(const CTSeries& series)
{
    const long c = series.GetSeriesClass();
    return c == scLine || c == scFastLine ? series.GetLinePen() : CTPen::Empty();
}

int GetVisibleRect(const CGraphPlugin* plugin, CTRect& rect)
{
    if (!plugin)
        return 0;
    // A null plug-in returns before this and leaves the caller's rectangle as it was; without a
    // graph or limits it comes back as zeros.
    rect.Set(0, 0, 0, 0);
    CGraph* graph = plugin->GetAttachedGraph();
    if (!graph)
        return 0;
    double right, left, top, bottom, d0, d1;
    if (!graph->GetVisibleLimits(right, left, top, bottom, d0, d1))
        return 0;
    rect.SetRight(right);
    rect.SetLeft(left);
    rect.SetTop(top);
    rect.SetBottom(bottom);
    return 1;
}

// A result of 1 promises only the horizontal range. Bottom and top stay 0 when the vertical axis
// is hidden, series 0 has no points or there is nothing but zeros to show, so callers must look at
// them before dividing by the height.
int GetAxesScaleRect(const CGraphPlugin* plugin, CTRect& rect, BOOL leftAxis)
{
    rect.Set(0, 0, 0, 0);
    CGraph* graph = plugin ? plugin->GetAttachedGraph() : nullptr;
    if (!graph)
        return 0;
    rect.SetLeft(graph->GetAxisScalesMin(atBottom));
    rect.SetRight(graph->GetAxisScalesMax(atBottom));
    const int vertical = leftAxis ? atLeft : atRight;
    if (!graph->GetAxis(vertical).GetVisible() || graph->GetSeriesCount() == 0 || graph->GetSeries(0).GetCount() == 0)
        return 1;
    // The extent of the active series drawn against that axis.
    double lo = 0, hi = 0;
    // Lets the first extent replace the starting zeros. Extents 20..30 and 25..40 give 20..40,
    // where a plain minimum with the initial 0 would give 0..40.
    bool any = false;
    for (long i = 0; i < graph->GetSeriesCount(); ++i) {
        const CTSeries series = graph->GetSeries(i);
        double x0, x1, y0, y1;
        if (!series.GetActive() || series.GetVerticalAxis() != vertical || !series.GetState()->Extent(x0, x1, y0, y1))
            continue;
        lo = any ? std::min(lo, y0) : y0;
        hi = any ? std::max(hi, y1) : y1;
        any = true;
    }
    // Covers two cases: no active series on this axis, and series lying entirely at 0.
    if (lo == 0 && hi == 0)
        return 1;
    rect.SetBottom(graph->GetAxisScalesMin(vertical));
    rect.SetTop(graph->GetAxisScalesMax(vertical));
    return 1;
}

void SetLegendShadowSize(CGraph* graph, long size)
{
    if (graph)
        graph->SetLegendShadowSize(size);
}

void SetLegendFrameVisible(CGraph* graph, BOOL visible)
{
    if (graph)
        graph->SetLegendFrameVisible(visible);
}

void DrawLegendRoundFrame(CGraph* graph, const CRect& legend)
{
    CDC* dc = graph != nullptr ? graph->GetCanvasDC() : nullptr;
    if (dc == nullptr)
        return;
    CPen grey(PS_SOLID, 1, RGB(0xC3, 0xC3, 0xC3));
    CPen* oldPen = dc->SelectObject(&grey);
    // An empty brush keeps RoundRect from painting over the legend already drawn inside the frame.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->RoundRect(legend.left - 2, legend.top - 2, legend.right + 2, legend.bottom + 3, 10, 10);
    // The old objects go back before grey is destroyed at the end of the function, because GDI
    // does not delete a pen still selected into a device context.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void SetGraphTitle(CGraph* graph, long line, const std::string& text)
{
    if (graph && !text.empty())
        graph->SetTitleText(line, text);
}

void ApplyChartCharset(CGraph* graph)
{
    if (!graph)
        return;
    const BYTE charSet = GetUICharSet();
    graph->GetTitleFont().SetCharset(charSet);
    graph->GetLegendFont().SetCharset(charSet);
    // Sets the title fonts of these four axes and leaves all label fonts alone; ApplyGraphFonts
    // goes through the range up to the depth axis and sets the label fonts as well.
    for (int axis : {atLeft, atRight, atTop, atBottom})
        graph->GetAxis(axis).GetTitleFont().SetCharset(charSet);
    graph->GetCanvas().GetFont().SetCharset(charSet);
}

void ApplyGraphFonts(CGraph* graph)
{
    if (!graph)
        return;
    const BYTE charSet = GetUICharSet();
    graph->GetTitleFont().SetCharset(charSet);
    CTFont legend = graph->GetLegendFont();
    legend.SetCharset(charSet);
    // Text that does not start with a number reads as 0 and so falls back to 11, as does a height
    // such as 20 that is out of range.
    const int height = std::atoi(LoadStringText(34020).c_str());
    legend.SetHeight(height >= 8 && height <= 16 ? height : 11);
    // Counts through the axis constants, so atLeft to atDepth must stay consecutive.
    for (int axis = atLeft; axis <= atDepth; ++axis) {
        graph->GetAxis(axis).GetTitleFont().SetCharset(charSet);
        graph->GetAxis(axis).GetLabelsFont().SetCharset(charSet);
    }
    graph->GetCanvas().GetFont().SetCharset(charSet);
}

// Fields beyond the number of "%s" marks are ignored, and marks beyond the number of fields stay
// in the text.
std::string SubstituteFields(std::string format, const std::vector<std::string>& fields)
{
    size_t at = 0;
    for (const std::string& field : fields) {
        at = format.find("%s", at);
        if (at == std::string::npos)
            break;
        format.replace(at, 2, field);
        // Continues behind the inserted text, so a "%s" inside a field is not filled in turn: "%s
        // to %s" with "a%s" and "b" gives "a%s to b".
        at += field.size();
    }
    return format;
}
