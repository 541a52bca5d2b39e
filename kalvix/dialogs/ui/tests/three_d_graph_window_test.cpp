// The animated 3-D windows: the base's pacing, stopwatch and frame rules on
// an injected clock, and the graph window's wiring of keys, mouse and
// swing, its fitting of flat runs, the cutting of long lines and a frame.
#include "kalvix/dialogs/ui/three_d_graph_window.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/tests/golden_image.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace three_d_graph_window_test {

namespace {

// A window that counts what the base asks of it; its scene may ask for a
// frame while one is drawn.
class CCountingWindow : public C3DWindow
{
public:
    explicit CCountingWindow(Clock clock) : C3DWindow(nullptr, std::move(clock)) {}
    int inputs = 0;
    std::vector<double> animated;
    int scenes = 0;
    int nestedAnswer = 0;
    bool nest = false;

protected:
    void ProcessInput() override { ++inputs; }
    void Animate(double seconds) override { animated.push_back(seconds); }
    void SetProjection(bool) override {}
    void DrawScene(QPainter&) override
    {
        ++scenes;
        if (nest)
            nestedAnswer = OnPaint3D();
    }
    void TrackMouse(const QPoint&) override {}
};

TEST(ThreeDWindow, FramesFollowTheClockAndTheWindowsRules)
{
    kalvix::ui::test::App();
    double now = 100.0;
    CCountingWindow window([&now] { return now; });
    // The stopwatch starts at 0.
    EXPECT_DOUBLE_EQ(window.GetElapsed(), 0.0);
    window.resize(200, 0);
    EXPECT_EQ(window.GetViewportHeight(), 1);
    window.resize(200, 100);
    EXPECT_EQ(window.GetViewportHeight(), 100);

    // At most one frame every 5 ms.
    struct Step {
        double advanceMs;
        int frames;
    };
    for (const Step& step : {Step{1.0, 0}, Step{3.0, 0}, Step{1.5, 1}, Step{4.0, 1}, Step{6.0, 2}}) {
        now += step.advanceMs / 1000.0;
        window.AdvanceFrame();
        EXPECT_EQ(window.GetFramesDrawn(), step.frames) << step.advanceMs;
        EXPECT_EQ(window.inputs, step.frames);
    }
    ASSERT_EQ(window.animated.size(), 2u);
    EXPECT_NEAR(window.animated[0], 0.0055, 1e-9);
    EXPECT_NEAR(window.animated[1], 0.010, 1e-9);

    // A frame asked for while one is drawn is dropped and answered 1.
    window.show();
    window.nest = true;
    const int scenesBefore = window.scenes;
    EXPECT_EQ(window.OnPaint3D(), 1);
    EXPECT_EQ(window.nestedAnswer, 1);
    EXPECT_EQ(window.scenes, scenesBefore + 1);
    window.nest = false;

    // Released, it draws nothing more.
    window.ReleaseRenderingContext();
    now += 1.0;
    window.AdvanceFrame();
    EXPECT_EQ(window.OnPaint3D(), 1);
    EXPECT_EQ(window.GetFramesDrawn(), 3);
    window.StartAnimation();
    EXPECT_FALSE(window.IsAnimating());
}

TEST(ThreeDWindow, EachWindowStartsOnePacingThreadAndJoinsItBeforeItGoes)
{
    kalvix::ui::test::App();
    auto first = std::make_unique<CCountingWindow>(C3DWindow::Clock{});
    CCountingWindow second{C3DWindow::Clock{}};
    first->StartAnimation();
    first->StartAnimation();
    second.StartAnimation();
    EXPECT_EQ(first->GetThreadsStarted(), 1);
    EXPECT_TRUE(first->IsAnimating());
    EXPECT_TRUE(second.IsAnimating());
    // One window stopping leaves the other's thread running.
    first->StopAnimation();
    EXPECT_FALSE(first->IsAnimating());
    EXPECT_TRUE(second.IsAnimating());
    first->StartAnimation();
    EXPECT_EQ(first->GetThreadsStarted(), 2);
    // Destroyed while animating: the thread is joined first.
    first.reset();
    // Frames it asked for before it went are not delivered to it.
    QApplication::processEvents();
    second.StopAnimation();
    EXPECT_FALSE(second.IsAnimating());
}

// Three probes of a reflow-like run, 1 s apart, 600 samples each.
std::vector<C3DGraphLine> ThreeProbes()
{
    std::vector<C3DGraphLine> lines;
    const COLORREF colours[] = {RGB(255, 64, 64), RGB(64, 255, 64), RGB(96, 128, 255)};
    for (int p = 0; p < 3; ++p) {
        C3DGraphLine line;
        line.name = "#" + std::to_string(p + 1);
        line.colour = colours[p];
        for (int i = 0; i < 600; ++i) {
            line.times.push_back(static_cast<float>(i * 1000));
            line.values.push_back(static_cast<float>(25.0 + 220.0 * std::sin(i / 600.0 * 3.14159) - p * 10.0));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The application comes before the fixture's window.
struct SGraphFixtureApp
{
    SGraphFixtureApp() { kalvix::ui::test::App(); }
};

struct SGraphFixture : private SGraphFixtureApp
{
    SGraphFixture() : window(nullptr, [this] { return now; }) { window.resize(320, 240); }
    void Mouse(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(type, at, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }
    void Key(QEvent::Type type, int key)
    {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }
    void Frames(int count, double periodMs = 10.0)
    {
        for (int i = 0; i < count; ++i) {
            now += periodMs / 1000.0;
            window.AdvanceFrame();
        }
    }
    double now = 50.0;
    C3DGraphWindow window;
};

TEST(ThreeDGraphWindow, AFrameOfAThreeProbeRun)
{
    SGraphFixture f;
    f.window.SetTitle("Run 17");
    f.window.SetLines(ThreeProbes());
    const QImage frame = f.window.RenderFrame(320, 240);
    const auto result = kalvix::ui::test::CompareWithGolden(
        frame, QStringLiteral(KALVIX_TEST_DATA_DIR "/three_d_graph_frame.png"), 0.01, 32);
    EXPECT_TRUE(result.passed) << result.message;
    // A paint of the window itself, not following a frame, shows the same
    // picture pixel for pixel.
    f.window.resize(320, 240);
    EXPECT_EQ(f.window.grab().toImage().convertToFormat(QImage::Format_RGB32), frame);
}

TEST(ThreeDGraphWindow, KeysCountOnlyAfterAClickAndTheSwingStaysInItsRange)
{
    SGraphFixture f;
    f.window.SetLines(ThreeProbes());
    const float cameraY = f.window.GetModel().cameraY;
    // W held before the window was clicked does nothing.
    f.Key(QEvent::KeyPress, Qt::Key_W);
    f.Frames(3);
    EXPECT_FLOAT_EQ(f.window.GetModel().cameraY, cameraY);
    f.Mouse(QEvent::MouseButtonPress, QPoint(100, 100));
    f.Mouse(QEvent::MouseButtonRelease, QPoint(100, 100), Qt::NoButton);
    f.Frames(3);
    EXPECT_GT(f.window.GetModel().cameraY, cameraY);
    // Let go, it stops.
    f.Key(QEvent::KeyRelease, Qt::Key_W);
    const float moved = f.window.GetModel().cameraY;
    f.Frames(3);
    EXPECT_FLOAT_EQ(f.window.GetModel().cameraY, moved);

    // The window's frames swing it between 204 and 244 and back. The swing's
    // own stepping over long runs is the model's test; here the frames drive
    // it to both ends and back again at 100 frames a second, and no
    // further.
    float lowest = 1e9f, highest = -1e9f;
    int turns = 0;
    float last = f.window.GetModel().yaw;
    bool rising = true;
    for (int i = 0; i < 60000 && turns < 3; ++i) {
        f.Frames(1);
        const float yaw = f.window.GetModel().yaw;
        lowest = std::min(lowest, yaw);
        highest = std::max(highest, yaw);
        if (yaw != last && (yaw > last) != rising) {
            rising = yaw > last;
            ++turns;
        }
        last = yaw;
    }
    EXPECT_GE(turns, 3);
    EXPECT_FLOAT_EQ(lowest, 204.0f);
    EXPECT_FLOAT_EQ(highest, 244.0f);
    // A double click stops the swing.
    f.Mouse(QEvent::MouseButtonDblClick, QPoint(100, 100));
    const float stopped = f.window.GetModel().yaw;
    f.Mouse(QEvent::MouseButtonRelease, QPoint(100, 100), Qt::NoButton);
    f.Frames(50);
    EXPECT_FLOAT_EQ(f.window.GetModel().yaw, stopped);
}

TEST(ThreeDGraphWindow, ShownItAnimatesAndHiddenItStops)
{
    SGraphFixture f;
    f.window.SetLines(ThreeProbes());
    EXPECT_FALSE(f.window.IsAnimating());
    f.window.show();
    EXPECT_TRUE(f.window.IsAnimating());
    f.window.hide();
    EXPECT_FALSE(f.window.IsAnimating());
    // Labels by the formatter given: the times as times, not milliseconds.
    CUnitsFormatter formatter;
    f.window.SetUnitsFormatter(&formatter);
    f.window.SetLines(ThreeProbes());
    const S3DAxisTicks& times = f.window.GetModel().GetTimeTicks();
    ASSERT_FALSE(times.labels.empty());
    EXPECT_EQ(times.labels.front(), formatter.FormatTime(static_cast<std::int64_t>(times.majors.front())));
    EXPECT_EQ(f.window.GetModel().GetValueTicks().labels.front(),
              formatter.FormatValue(f.window.GetModel().GetValueTicks().majors.front(), 1));
}

TEST(ThreeDGraphWindow, DraggingTurnsOneDegreePerMouseMessage)
{
    SGraphFixture f;
    f.window.SetLines(ThreeProbes());
    const float yaw = f.window.GetModel().yaw;
    f.Mouse(QEvent::MouseButtonPress, QPoint(100, 100));
    f.Mouse(QEvent::MouseMove, QPoint(101, 100));
    f.Mouse(QEvent::MouseMove, QPoint(180, 100));
    EXPECT_FLOAT_EQ(f.window.GetModel().yaw, yaw + 2.0f);
    // Out of the window the drag ends: the mouse no longer turns it.
    f.Mouse(QEvent::MouseMove, QPoint(400, 100));
    EXPECT_FALSE(f.window.IsDragging());
    f.Mouse(QEvent::MouseMove, QPoint(200, 100));
    EXPECT_FLOAT_EQ(f.window.GetModel().yaw, yaw + 2.0f);
}

TEST(ThreeDGraphWindow, ARunOfOneTimeOrOneValueIsDrawnInTheMiddleOfTheBox)
{
    SGraphFixture f;
    C3DGraphLine flat;
    flat.times = {5000.0f, 5000.0f, 5000.0f};
    flat.values = {180.0f, 180.0f, 180.0f};
    f.window.SetLines({flat});
    const C3DGraphLine& fitted = f.window.GetModel().GetLines().front();
    for (size_t i = 0; i < fitted.times.size(); ++i) {
        EXPECT_FLOAT_EQ(fitted.times[i], f.window.GetModel().depth / 2.0f);
        EXPECT_FLOAT_EQ(fitted.values[i], f.window.GetModel().height / 2.0f);
    }
    // Nothing is lost to a division by zero.
    const QImage frame = f.window.RenderFrame(160, 120);
    EXPECT_FALSE(frame.isNull());
    // No lines at all: ranges 0 to 1.
    f.window.ClearLines();
    EXPECT_DOUBLE_EQ(f.window.GetTimeMin(), 0.0);
    EXPECT_DOUBLE_EQ(f.window.GetTimeMax(), 1.0);
    EXPECT_DOUBLE_EQ(f.window.GetValueMax(), 1.0);
}

TEST(ThreeDGraphWindow, LongLinesAreCutToTheBoxKeepingTheirPeaksAndEnds)
{
    C3DGraphLine line;
    for (int i = 0; i < 200000; ++i) {
        line.times.push_back(static_cast<float>(i) * 100.0f);
        line.values.push_back(static_cast<float>(100.0 + 50.0 * std::sin(i / 997.0)));
    }
    line.values[123457] = 999.0f;   // one spike
    line.values[7] = -40.0f;
    const C3DGraphLine cut = Reduce3DGraphLine(line, 0.0, line.times.back(), C3DGraphWindow::kTimeSteps);
    EXPECT_LE(cut.times.size(), 4u * C3DGraphWindow::kTimeSteps + 4u);
    EXPECT_EQ(cut.times.size(), cut.values.size());
    EXPECT_EQ(cut.times.front(), line.times.front());
    EXPECT_EQ(cut.times.back(), line.times.back());
    EXPECT_EQ(*std::max_element(cut.values.begin(), cut.values.end()), 999.0f);
    EXPECT_EQ(*std::min_element(cut.values.begin(), cut.values.end()), -40.0f);
    EXPECT_TRUE(std::is_sorted(cut.times.begin(), cut.times.end()));
    // A short line stays as it is.
    C3DGraphLine shortLine;
    shortLine.times = {0.0f, 1.0f, 2.0f};
    shortLine.values = {1.0f, 3.0f, 2.0f};
    EXPECT_EQ(Reduce3DGraphLine(shortLine, 0.0, 2.0, C3DGraphWindow::kTimeSteps).values, shortLine.values);
}

} // namespace

} // namespace three_d_graph_window_test
