/*
 * Draws an animated widget frame by frame. A background thread posts frame requests to the
 * interface thread, where AdvanceFrame runs input, animation and drawing in that order. OnPaint3D
 * draws into m_frame, marks it fresh and asks for a repaint; paintEvent then copies that image or,
 * when it is stale, draws the scene again. A resize merely sets m_sizeChanged, and the next
 * drawing renews the projection first. Release is final: nothing here clears m_released.
 */
#include "kalvix/dialogs/ui/three_d_window.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <chrono>

namespace three_d_window {
// The pacing thread's period: the frame rate's cap of 200 a second.
constexpr auto kPacingPeriod = std::chrono::milliseconds(1000 / C3DFramePacer::kMaxFramesPerSecond);

double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace three_d_window

// m_pacer is built from m_clock, so m_clock must stay declared before it in the class. An empty
// clock falls back to the steady one.
C3DWindow::C3DWindow(QWidget* parent, Clock clock)
    : QWidget(parent),
      m_clock(clock ? std::move(clock) : Clock(three_d_window::SteadySeconds)),
      m_pacer(m_clock)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_rateSampleTime = m_clock();
    // The first reading starts the stopwatch at 0.
    m_pacer.GetElapsed();
    m_pacer.MarkTime();
}

C3DWindow::~C3DWindow()
{
    // The thread uses this object, and destroying a std::thread that is still joinable ends the
    // program, so it is joined first.
    StopAnimation();
}

void C3DWindow::StartAnimation()
{
    if (m_thread.joinable() || m_released)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_threadMutex);
        // A previous stop left the flag true; without this reset the new thread would end at its
        // first wait.
        m_stopThread = false;
    }
    ++m_threadsStarted;
    m_thread = std::thread([this] { PaceFrames(); });
}

void C3DWindow::StopAnimation()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_threadMutex);
        m_stopThread = true;
    }
    m_threadWake.notify_all();
    // Joined after the lock is released, because the thread must take the mutex again to leave its
    // wait.
    m_thread.join();
}

void C3DWindow::ReleaseRenderingContext()
{
    StopAnimation();
    // A request queued before the stop can still arrive; AdvanceFrame sees the flag and drops it.
    m_released = true;
}

void C3DWindow::PaceFrames()
{
    std::unique_lock<std::mutex> lock(m_threadMutex);
    // The wait answers false when the period runs out, which asks for a frame, and true once a
    // stop is set, which ends the loop.
    while (!m_threadWake.wait_for(lock, three_d_window::kPacingPeriod, [this] { return m_stopThread; })) {
        // One request at a time: a busy interface thread is not flooded.
        if (!m_frameAsked.exchange(true))
            QMetaObject::invokeMethod(this, [this] { OnFrameRequested(); }, Qt::QueuedConnection);
    }
}

void C3DWindow::OnFrameRequested()
{
    // Cleared before the frame is drawn, so the next request can queue up during a slow frame.
    m_frameAsked = false;
    AdvanceFrame();
}

void C3DWindow::AdvanceFrame()
{
    if (m_released)
        return;
    double seconds = 0.0;
    if (!m_pacer.FrameDue(&seconds))
        return;
    ProcessInput();
    Animate(seconds);
    OnPaint3D();
}

int C3DWindow::OnPaint3D()
{
    if (m_released || width() == 0 || height() == 0)
        return 1;
    return m_pacer.PaintFrame([this] {
        const double now = m_clock();
        const double sinceSample = (now - m_rateSampleTime) * 1000.0;
        if (sinceSample > 1000.0) {
            // After 1250 ms with 100 frames the rate is 100 / 1.25 = 80 a second. The frame being
            // drawn counts towards the next span.
            if (m_framesSinceSample > 0)
                m_framesPerSecond = static_cast<float>(m_framesSinceSample / (sinceSample / 1000.0));
            m_rateSampleTime = now;
            m_framesSinceSample = 0;
        }
        ++m_framesSinceSample;
        ++m_framesDrawn;
        if (m_sizeChanged) {
            SetProjection(true);
            m_sizeChanged = false;
        }
        // Drawn aside, then shown at once, as a swap of buffers would.
        if (m_frame.size() != size())
            m_frame = QImage(size(), QImage::Format_RGB32);
        {
            // The image is not cleared here: pixels that DrawScene leaves alone keep the last
            // frame's, or are undefined after a change of size. The block ends the painter before
            // the image is shown.
            QPainter painter(&m_frame);
            DrawScene(painter);
        }
        m_frameFresh = true;
        update();
    });
}

void C3DWindow::ColorToRGBA(COLORREF colour, float alpha, float rgba[4])
{
    rgba[0] = static_cast<float>(colour & 0xFF) / 255.0f;
    rgba[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    rgba[2] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    rgba[3] = alpha;
}

QImage C3DWindow::RenderFrame(int width, int height)
{
    // While these are set, the viewport getters answer with the picture's size, so SetProjection
    // and DrawScene fit the picture and not the window.
    m_pictureWidth = std::max(width, 1);
    m_pictureHeight = std::max(height, 1);
    SetProjection(true);
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        DrawScene(painter);
    }
    m_pictureWidth = m_pictureHeight = 0;
    // The projection now fits the picture, so the next drawing on screen must set it again.
    m_sizeChanged = true;
    return picture;
}

bool C3DWindow::IsKeyHeld(int key) const
{
    return std::find(m_heldKeys.begin(), m_heldKeys.end(), key) != m_heldKeys.end();
}

int C3DWindow::GetViewportWidth() const
{
    return m_pictureWidth > 0 ? m_pictureWidth : width();
}

int C3DWindow::GetViewportHeight() const
{
    // A viewport is never 0 high.
    return m_pictureHeight > 0 ? m_pictureHeight : ViewportHeightOf(height());
}

void C3DWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_sizeChanged = true;
}

void C3DWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_released || width() == 0) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // The frame just drawn; any other paint (a change of the data, an
    // uncovered window) draws afresh.
    if (m_frameFresh && m_frame.size() == size()) {
        m_frameFresh = false;
        painter.drawImage(0, 0, m_frame);
        return;
    }
    if (m_sizeChanged) {
        SetProjection(true);
        m_sizeChanged = false;
    }
    // Drawn into the frame picture too, so that every paint draws the way
    // a frame and a printed picture do.
    if (m_frame.size() != size())
        m_frame = QImage(size(), QImage::Format_RGB32);
    {
        QPainter framePainter(&m_frame);
        DrawScene(framePainter);
    }
    painter.drawImage(0, 0, m_frame);
}

void C3DWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_inputActive = true;
        m_dragging = true;
        setFocus(Qt::MouseFocusReason);
    }
    QWidget::mousePressEvent(event);
}

void C3DWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        // The time the button was held is not passed to the animation.
        m_pacer.GetElapsed();
        m_pacer.MarkTime();
    }
    QWidget::mouseReleaseEvent(event);
}

void C3DWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Out of the window the drag ends.
    if (m_dragging && !rect().contains(event->pos()))
        m_dragging = false;
    // A drag that left the window does not resume on return; it takes a new press.
    TrackMouse(event->pos());
}

void C3DWindow::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat is ignored on press and release alike, so a key stays in the list once, from the
    // real press to the real release.
    if (!event->isAutoRepeat() && !IsKeyHeld(event->key()))
        m_heldKeys.push_back(event->key());
    QWidget::keyPressEvent(event);
}

void C3DWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        m_heldKeys.erase(std::remove(m_heldKeys.begin(), m_heldKeys.end(), event->key()), m_heldKeys.end());
    QWidget::keyReleaseEvent(event);
}

void C3DWindow::focusOutEvent(QFocusEvent* event)
{
    // Keys let go while the focus is elsewhere are not seen: none is held.
    m_heldKeys.clear();
    QWidget::focusOutEvent(event);
}
