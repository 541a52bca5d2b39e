/*
 * Holds the data, camera and timing of a 3-D line graph, with no drawing of its own. Lines are
 * measured by ComputeDataRange, given ticks by BuildAxisTicks and then scaled in place by
 * FitDataToBox; the three must run in that order, since fitting overwrites the samples and the
 * current range. The label ranges keep the original units for the ticks. Held keys change the
 * camera, box and swing, and refit the data when the box changes. Animate and TrackMouse share the
 * yaw and the swing's centre, while the frame pacer limits the frame rate and drops nested paints.
 */
#include "kalvix/graph/three_d_graph_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace three_d_graph_model {
// Used in two places: a range narrower than this gets no ticks, and a minor tick closer than this
// to the next major is left out.
constexpr double kNoRange = 1e-9;
constexpr double kNoWidth = 1e-12;
constexpr float kSmallestDepth = 3.6000001f;
constexpr float kSmallestHeight = 0.3f;
constexpr float kFarthestCamera = -360.0f;
constexpr double kNamesToggleMs = 200.0;
constexpr int kSwingRestFrames = 5;

std::string PlainLabel(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Appends to the axis, so the caller clears it first. Where no step can be chosen it adds nothing.
void BuildAxis(double minimum, double maximum, const std::vector<double>& steps, int maxTicks,
               const C3DGraphModel::LabelFormat& label, S3DAxisTicks& axis)
{
    const S3DTickStep tick = Choose3DTickStep(steps, maximum - minimum, maxTicks);
    if (tick.step == 0.0)
        return;
    const double minor = tick.step / (tick.minorDivisions + 1);
    const auto add = [&axis](std::vector<float>& data, std::vector<float>& box, double value) {
        // The box copy starts out in data units as well; FitDataToBox converts it later and leaves
        // the data copy alone.
        data.push_back(static_cast<float>(value));
        box.push_back(static_cast<float>(value));
    };
    // The first major lies strictly above the minimum, even when the minimum is itself a multiple:
    // with step 50, both 0 and 20 give 50.
    const double first = std::floor(minimum / tick.step) * tick.step + tick.step;
    // Fills the stretch below the first major, from there down to the minimum.
    for (double m = first - minor; m >= minimum && m <= maximum; m -= minor)
        add(axis.minors, axis.minorsInBox, m);
    double v = first;
    while (v <= maximum && static_cast<long long>(axis.majors.size()) < tick.count) {
        add(axis.majors, axis.majorsInBox, v);
        axis.labels.push_back(label ? label(v) : PlainLabel(v));
        double m = v + minor;
        // The major moves on before its minors are placed, so the loop below can stop at the next
        // one. Repeated adding can leave a minor a hair short of that major, and the tolerance
        // keeps it from being drawn twice.
        v += tick.step;
        while (v > m && std::fabs(m - v) > kNoRange && m <= maximum) {
            add(axis.minors, axis.minorsInBox, m);
            m += minor;
        }
    }
}

// Maps a value range onto 0 … extent; a range of no width onto the middle.
struct SBoxMapping
{
    double minimum;
    double scale;
    float middle;
    bool flat;
    float operator()(double value) const
    {
        return flat ? middle : static_cast<float>((value - minimum) * scale);
    }
};
// For 1000 … 3000 and an extent of 24 the scale is 0.012, which takes 3000 to 24.
SBoxMapping MappingOf(double minimum, double maximum, float extent)
{
    const double range = maximum - minimum;
    // Negating the comparison makes a NaN range flat too, and the division below is skipped for
    // it.
    const bool flat = !(std::fabs(range) > kNoWidth);
    return {minimum, flat ? 0.0 : extent / range, extent / 2.0f, flat};
}

void MapAll(std::vector<float>& values, const SBoxMapping& map)
{
    for (float& v : values)
        v = map(v);
}
} // namespace three_d_graph_model

// Thins a line to at most four samples per time step, so that peaks and dips survive. A line with
// no more than steps * 4 samples is returned unchanged, as is one for an empty time range. Times
// should ascend, because only neighbouring samples are grouped.
C3DGraphLine Reduce3DGraphLine(const C3DGraphLine& line, double timeMin, double timeMax, int steps)
{
    const size_t count = std::min(line.times.size(), line.values.size());
    if (steps < 1 || count <= static_cast<size_t>(steps) * 4 || !(timeMax > timeMin))
        return line;
    C3DGraphLine reduced;
    reduced.name = line.name;
    reduced.colour = line.colour;
    reduced.times.reserve(static_cast<size_t>(steps) * 4);
    reduced.values.reserve(static_cast<size_t>(steps) * 4);
    const double perStep = steps / (timeMax - timeMin);
    size_t i = 0;
    while (i < count) {
        // The sample at timeMax gets the number steps, a group beyond the last full one. The
        // result can therefore outgrow the reserved size, which is only a hint.
        const long long step = static_cast<long long>((line.times[i] - timeMin) * perStep);
        // The samples of this step: first, lowest, highest, last.
        size_t first = i, lowest = i, highest = i, last = i;
        for (++i; i < count && static_cast<long long>((line.times[i] - timeMin) * perStep) == step; ++i) {
            if (line.values[i] < line.values[lowest])
                lowest = i;
            if (line.values[i] > line.values[highest])
                highest = i;
            last = i;
        }
        // Sorted by index, so the kept samples stay in time order and repeats stand side by side.
        // With first and lowest at 10 and highest and last at 14, this is 10, 10, 14, 14, and two
        // samples are written.
        size_t kept[4] = {first, std::min(lowest, highest), std::max(lowest, highest), last};
        for (int k = 0; k < 4; ++k) {
            if (k > 0 && kept[k] == kept[k - 1])
                continue;
            reduced.times.push_back(line.times[kept[k]]);
            reduced.values.push_back(line.values[kept[k]]);
        }
    }
    return reduced;
}

// Takes the first step whose tick count fits, which is the finest one only if the list ascends. If
// none fits, the last step is used and the count may exceed maxTicks.
S3DTickStep Choose3DTickStep(const std::vector<double>& steps, double range, int maxTicks)
{
    S3DTickStep result;
    if (std::fabs(range) < three_d_graph_model::kNoRange || steps.empty())
        return result;
    size_t chosen = steps.size() - 1;
    long long count = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        count = std::llround(range / steps[i] + 1.0);
        if (count >= 1 && count <= maxTicks) {
            chosen = i;
            break;
        }
    }
    if (chosen == steps.size() - 1)
        count = std::llround(range / steps[chosen] + 1.0);
    result.step = steps[chosen];
    result.count = count;
    // The place in the list decides, not the size of the step. In a 1, 2, 5 series this puts
    // minors 0.25 apart for 1, and 1 apart for 2 and 5.
    const size_t place = chosen % 3;
    result.minorDivisions = place == 0 ? 3 : place == 1 ? 1 : 4;
    return result;
}

// Runs from 1e-6 to 5e5 in 1, 2, 5 steps. It is built on the first call, and callers get a
// reference to the same list.
const std::vector<double>& Value3DTickSteps()
{
    static const std::vector<double> steps = [] {
        std::vector<double> made;
        double decade = 1e-6;
        for (int i = 0; i < 12; ++i, decade *= 10.0)
            for (double factor : {1.0, 2.0, 5.0})
                made.push_back(decade * factor);
        return made;
    }();
    return steps;
}

// Adding or removing an entry shifts the index of those after it, and with it their number of
// minor ticks.
const std::vector<double>& Time3DTickSteps()
{
    static const std::vector<double> steps{1,       2,       5,        10,       20,       50,        100,      200,
                                           500,     1000,    2000,     5000,     10000,    12000,     30000,    30000,
                                           60000,   120000,  300000,   600000,   1200000,  1800000,   3600000,  7200000,
                                           18000000, 36000000, 72000000, 180000000, 360000000};
    return steps;
}

void S3DAxisTicks::Clear()
{
    majors.clear();
    majorsInBox.clear();
    minors.clear();
    minorsInBox.clear();
    labels.clear();
}

// Only the view is reset; the box size and the swing's settings stay as they are.
void C3DGraphModel::ResetCamera()
{
    cameraX = -6.0f;
    cameraY = 0.0f;
    cameraZ = -42.0f;
    pitch = 26.0f;
    yaw = 224.0f;
}

S3DDataRange Compute3DDataRange(const std::vector<C3DGraphLine>& lines)
{
    // The limits start reversed so the first sample replaces both. The lowest() matters for
    // negative data, as min() of a float is the smallest positive one.
    float tMin = std::numeric_limits<float>::max(), tMax = std::numeric_limits<float>::lowest();
    float vMin = tMin, vMax = tMax;
    bool any = false;
    for (const C3DGraphLine& line : lines) {
        const size_t n = std::min(line.times.size(), line.values.size());
        any = any || n > 0;
        for (size_t i = 0; i < n; ++i) {
            tMin = std::min(tMin, line.times[i]);
            tMax = std::max(tMax, line.times[i]);
            vMin = std::min(vMin, line.values[i]);
            vMax = std::max(vMax, line.values[i]);
        }
    }
    S3DDataRange range;
    if (any)
        range = {tMin, tMax, vMin, vMax, true};
    return range;
}

// Reads the samples as they stand, so it belongs before fitting; afterwards it would take box
// coordinates for data and the labels would lose their units.
void C3DGraphModel::ComputeDataRange()
{
    const S3DDataRange range = Compute3DDataRange(m_lines);
    m_timeMin = m_labelTimeMin = range.timeMin;
    m_timeMax = m_labelTimeMax = range.timeMax;
    m_valueMin = m_labelValueMin = range.valueMin;
    m_valueMax = m_labelValueMax = range.valueMax;
}

void C3DGraphModel::BuildAxisTicks(const LabelFormat& valueLabel, const LabelFormat& timeLabel)
{
    // Returning here leaves earlier ticks in place, because the clearing comes after.
    if (m_lines.empty() || maxTimeTicks == 0 || maxValueTicks == 0)
        return;
    m_valueTicks.Clear();
    m_timeTicks.Clear();
    three_d_graph_model::BuildAxis(m_labelValueMin, m_labelValueMax, Value3DTickSteps(), maxValueTicks, valueLabel,
                                   m_valueTicks);
    three_d_graph_model::BuildAxis(m_labelTimeMin, m_labelTimeMax, Time3DTickSteps(), maxTimeTicks, timeLabel,
                                   m_timeTicks);
}

void C3DGraphModel::FitDataToBox()
{
    using three_d_graph_model::MapAll;
    const auto values = three_d_graph_model::MappingOf(m_valueMin, m_valueMax, height);
    const auto times = three_d_graph_model::MappingOf(m_timeMin, m_timeMax, depth);
    for (C3DGraphLine& line : m_lines) {
        MapAll(line.times, times);
        MapAll(line.values, values);
    }
    MapAll(m_timeTicks.majorsInBox, times);
    MapAll(m_timeTicks.minorsInBox, times);
    MapAll(m_valueTicks.majorsInBox, values);
    MapAll(m_valueTicks.minorsInBox, values);
    // The samples now lie in box units, so the box becomes their range and the next fit scales
    // from it. When the depth goes from 24 to 12, a sample at 24 moves to 12 and a flat line at 12
    // moves to 6, still in the middle.
    m_timeMin = 0.0;
    m_timeMax = depth;
    m_valueMin = 0.0;
    m_valueMax = height;
}

// Lines are spread from the first gap to the full width: three lines in a width of 12 stand at 4,
// 8 and 12. The check avoids dividing by zero lines.
float C3DGraphModel::LineX(int index) const
{
    return m_lines.empty() ? 0.0f : (index + 1) * width / static_cast<float>(m_lines.size());
}

void C3DGraphModel::ProcessKeys(unsigned held, float fps, double nowMs)
{
    using namespace three_d_graph_model;
    // Turns a speed per second into a step per frame, so movement looks equally fast at any rate:
    // 12 a second at 50 frames is 0.24.
    const auto per = [fps](float perSecond, float fallback) { return fps > 0.0f ? perSecond / fps : fallback; };
    const float move = per(12.0f, 0.6f);
    if (held & k3DKeyW)
        cameraY += move;
    if (held & k3DKeyS)
        cameraY -= move;
    if (held & k3DKeyA)
        cameraX -= move;
    if (held & k3DKeyD)
        cameraX += move;
    if (held & k3DKeyQ)
        cameraZ = std::max(kFarthestCamera, cameraZ - per(18.0f, 0.6f));
    if (held & k3DKeyE)
        cameraZ += per(18.0f, 0.6f);
    bool refit = false;
    const float stretch = per(4.8f, 0.12f);
    if (held & k3DKeyT) {
        // The floor also protects the data. A box of zero depth would count as flat at the next
        // refit, which would move every sample to the middle and lose the line's shape for good.
        depth = std::max(kSmallestDepth, depth - stretch);
        refit = true;
    }
    if (held & k3DKeyY) {
        depth += stretch;
        refit = true;
    }
    if (held & k3DKeyR) {
        height += stretch;
        refit = true;
    }
    if (held & k3DKeyF) {
        height = std::max(kSmallestHeight, height - stretch);
        refit = true;
    }
    // One refit covers all the box keys held in this call.
    if (refit)
        FitDataToBox();
    // Holding the key calls this on each frame; without the wait the names would flicker.
    if ((held & k3DKeyG) && nowMs - m_lastNamesToggle >= kNamesToggleMs) {
        showLineNames = !showLineNames;
        m_lastNamesToggle = nowMs;
    }
    if (held & k3DKeyX)
        swingSpeed += per(3.0f, 0.1f);
    // Stops at 0, since a negative speed would turn against the direction held in swingGrowing.
    if (held & k3DKeyZ)
        swingSpeed = std::max(0.0f, swingSpeed - per(3.0f, 0.1f));
}

// Returns true only on the call that ends a rest at one end of the swing. A drag freezes the rest
// count along with the yaw.
bool C3DGraphModel::Animate(double seconds, bool dragging)
{
    if (dragging)
        return false;
    if (!swingOn) {
        if (yaw >= 360.0f)
            yaw = 0.0f;
        return false;
    }
    if (m_swingPaused) {
        if (++m_framesPaused >= three_d_graph_model::kSwingRestFrames) {
            m_swingPaused = false;
            return true;
        }
        return false;
    }
    const float turn = static_cast<float>(swingSpeed * seconds);
    yaw += swingGrowing ? turn : -turn;
    const float low = swingCentre - swingAmplitude;
    const float high = swingCentre + swingAmplitude;
    // A long frame can overshoot, so the yaw is set back to the end: 244.5 becomes 244 with centre
    // 224 and amplitude 20. The direction flips now but takes effect after the rest.
    if (yaw < low || yaw > high) {
        yaw = yaw < low ? low : high;
        m_swingPaused = true;
        m_framesPaused = 0;
        swingGrowing = !swingGrowing;
    }
    return false;
}

// Only the direction of the movement counts, not its length. Moving the centre with the yaw lets
// the swing go on around the angle the user chose.
void C3DGraphModel::TrackMouse(int x, int y, bool dragging)
{
    if (dragging) {
        if (x != m_lastX) {
            yaw += x > m_lastX ? 1.0f : -1.0f;
            swingCentre = yaw;
        }
        if (y != m_lastY)
            pitch += y > m_lastY ? 1.0f : -1.0f;
    }
    // Stored without a drag as well, so the next drag starts from where the mouse really is.
    m_lastX = x;
    m_lastY = y;
}

// The first call sets the mark and returns 0. Without a clock the reading stays the same, so no
// time passes.
double C3DFramePacer::GetElapsed()
{
    if (!m_started) {
        m_started = true;
        m_mark = m_reading = m_clock ? m_clock() : 0.0;
        return 0.0;
    }
    m_reading = m_clock ? m_clock() : m_reading;
    return m_reading - m_mark;
}

// The elapsed time is written only when a frame is due; otherwise the caller's variable keeps its
// value.
bool C3DFramePacer::FrameDue(double* elapsed)
{
    const double seconds = GetElapsed();
    // A clock's rounding does not make a frame wait a whole period more.
    if (seconds + 1e-9 < 1.0 / kMaxFramesPerSecond)
        return false;
    MarkTime();
    if (elapsed != nullptr)
        *elapsed = seconds;
    return true;
}

int C3DFramePacer::PaintFrame(const std::function<void()>& draw)
{
    // Drawing can trigger another paint before it returns. That one is dropped, not queued, and
    // still reports success.
    if (m_painting)
        return 1;
    m_painting = true;
    if (draw)
        draw();
    m_painting = false;
    return 1;
}
