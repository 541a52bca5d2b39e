// The 3-D graph of a run without its window: the probe lines fitted into a
// box (probes across, values up, time into the depth), the ticks and labels
// of the value and time axes, the camera driven by held keys and the mouse,
// and the slow swing to and fro about the vertical; with the pacing of the
// frames and the stopwatch the window draws by.
#pragma once

#include "platform/afx/types.h"

#include <functional>
#include <string>
#include <vector>

// One probe line: times (ms from the probe's start) and values (display
// unit), its name and colour.
struct C3DGraphLine
{
    std::vector<float> times;
    std::vector<float> values;
    std::string name;
    COLORREF colour = 0;
};

// The time and value ranges over every sample of the lines; 0 to 1 both
// without any sample.
struct S3DDataRange
{
    double timeMin = 0.0, timeMax = 1.0, valueMin = 0.0, valueMax = 1.0;
    bool anySample = false;
};
S3DDataRange Compute3DDataRange(const std::vector<C3DGraphLine>& lines);

// A line cut down to what a box of that many steps along the time range
// can show: per step its first, lowest, highest and last sample, in time
// order, so that the range and every peak survive. Lines that fit are kept.
C3DGraphLine Reduce3DGraphLine(const C3DGraphLine& line, double timeMin, double timeMax, int steps);

// The step of an axis's major ticks from a table of steps (0: no ticks),
// their count and the minor divisions between two majors.
struct S3DTickStep
{
    double step = 0.0;
    long long count = 0;
    int minorDivisions = 0;
};
S3DTickStep Choose3DTickStep(const std::vector<double>& steps, double range, int maxTicks);
const std::vector<double>& Value3DTickSteps();
const std::vector<double>& Time3DTickSteps();

// An axis's ticks in data units, in box units and the majors' labels.
struct S3DAxisTicks
{
    std::vector<float> majors, majorsInBox, minors, minorsInBox;
    std::vector<std::string> labels;
    void Clear();
};

// The keys the graph reacts to while held.
enum E3DGraphKey : unsigned {
    k3DKeyW = 1u << 0, k3DKeyS = 1u << 1, k3DKeyA = 1u << 2, k3DKeyD = 1u << 3,
    k3DKeyQ = 1u << 4, k3DKeyE = 1u << 5, k3DKeyT = 1u << 6, k3DKeyY = 1u << 7,
    k3DKeyR = 1u << 8, k3DKeyF = 1u << 9, k3DKeyG = 1u << 10, k3DKeyX = 1u << 11,
    k3DKeyZ = 1u << 12,
};

class C3DGraphModel
{
public:
    // --- lines and axes
    void RemoveAllLines() { m_lines.clear(); }
    void AddLine(C3DGraphLine line) { m_lines.push_back(std::move(line)); }
    const std::vector<C3DGraphLine>& GetLines() const { return m_lines; }
    // The time and value ranges over every sample (0 to 1 without any).
    void ComputeDataRange();
    // Value labels with one decimal, time labels as times (ms); both "%.2f"
    // without formatters. Nothing without lines or tick maxima.
    using LabelFormat = std::function<std::string(double)>;
    void BuildAxisTicks(const LabelFormat& valueLabel = {}, const LabelFormat& timeLabel = {});
    // Lines and box-unit ticks into the box; a range of no width puts its
    // samples in the middle of the box.
    void FitDataToBox();
    const S3DAxisTicks& GetValueTicks() const { return m_valueTicks; }
    const S3DAxisTicks& GetTimeTicks() const { return m_timeTicks; }
    double GetTimeMin() const { return m_timeMin; }
    double GetTimeMax() const { return m_timeMax; }
    double GetValueMin() const { return m_valueMin; }
    double GetValueMax() const { return m_valueMax; }
    // The plane of line i: x = (i + 1) × width / lines.
    float LineX(int index) const;

    // --- box and camera
    float width = 12.0f, height = 12.0f, depth = 24.0f;
    float cameraX = -6.0f, cameraY = 0.0f, cameraZ = -42.0f;
    float pitch = 26.0f, yaw = 224.0f;
    int maxTimeTicks = 5, maxValueTicks = 5;
    bool showLineNames = true;
    void ResetCamera();

    // Held keys for one frame at a frame rate (0: unknown), the wall clock
    // in ms for the names' toggle. Refits when the box changed.
    void ProcessKeys(unsigned heldKeys, float framesPerSecond, double nowMs);

    // --- swing
    bool swingOn = true;
    bool swingGrowing = true;
    float swingSpeed = 6.0f;        // degrees per second
    float swingCentre = 224.0f;
    float swingAmplitude = 20.0f;
    bool IsSwingPaused() const { return m_swingPaused; }
    // One frame of the animation, seconds since the last; true when the
    // pause at an end of the swing just ended (the caller re-marks its
    // stopwatch so that the pause is not passed on).
    bool Animate(double seconds, bool dragging);
    void ToggleSwing() { swingOn = !swingOn; }

    // --- mouse: one degree per message while dragging
    void TrackMouse(int x, int y, bool dragging);

private:
    std::vector<C3DGraphLine> m_lines;
    double m_timeMin = 0.0, m_timeMax = 1.0, m_valueMin = 0.0, m_valueMax = 1.0;
    double m_labelTimeMin = 0.0, m_labelTimeMax = 1.0, m_labelValueMin = 0.0, m_labelValueMax = 1.0;
    S3DAxisTicks m_valueTicks, m_timeTicks;
    double m_lastNamesToggle = -1e300;
    bool m_swingPaused = false;
    int m_framesPaused = 0;
    int m_lastX = 0, m_lastY = 0;
};

// The frames of a 3-D window: at most 200 a second by the clock given, a
// stopwatch whose first reading is 0, and frames asked for while one is
// drawn are dropped.
class C3DFramePacer
{
public:
    static constexpr int kMaxFramesPerSecond = 200;
    using Clock = std::function<double()>;   // seconds

    explicit C3DFramePacer(Clock clock) : m_clock(std::move(clock)) {}
    // Seconds since the mark; the first reading is 0 and sets the mark.
    double GetElapsed();
    void MarkTime() { m_mark = m_reading; }
    // True (and marked) when a frame is due: at least 5 ms since the last.
    bool FrameDue(double* elapsed = nullptr);

    // Draws a frame unless one is being drawn; always answers 1.
    int PaintFrame(const std::function<void()>& draw);
    bool IsPainting() const { return m_painting; }

private:
    Clock m_clock;
    bool m_started = false;
    double m_mark = 0.0;
    double m_reading = 0.0;
    bool m_painting = false;
};

// The viewport height of a client area: never 0.
inline int ViewportHeightOf(int clientHeight) { return clientHeight == 0 ? 1 : clientHeight; }
