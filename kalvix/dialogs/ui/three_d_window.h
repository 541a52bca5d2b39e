// The base of the program's animated 3-D windows. A pacing thread of the
// window's own asks the window for a frame at most every 5 ms and does
// nothing else: held keys, the animation and the drawing all run on the
// user-interface thread, in the frame handler, so that no field is shared
// between threads. The thread is stopped and joined before the window goes.
// A subclass supplies the input, the animation, the projection, the scene
// and the mouse tracking; it draws with a painter, so frames render the
// same on screen, off screen and into a picture.
#pragma once

#include "kalvix/graph/three_d_graph_model.h"
#include "platform/afx/types.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QPainter;

class C3DWindow : public QWidget
{
    Q_OBJECT

public:
    using Clock = std::function<double()>;   // seconds

    // Without a clock the window runs by the steady clock.
    explicit C3DWindow(QWidget* parent = nullptr, Clock clock = {});
    ~C3DWindow() override;

    // Starts the pacing thread; a second call starts no second thread.
    void StartAnimation();
    // Stops and joins the pacing thread; the window stays.
    void StopAnimation();
    bool IsAnimating() const { return m_thread.joinable(); }
    int GetThreadsStarted() const { return m_threadsStarted; }
    // Stops the animation for good: no frame is drawn afterwards.
    void ReleaseRenderingContext();
    bool IsReleased() const { return m_released; }

    // One frame, as the pacing thread asks: when 5 ms have passed since
    // the last, the held keys, the animation and the drawing.
    void AdvanceFrame();
    // Draws one frame unless one is being drawn, the client area is empty
    // or the window is released; always answers 1.
    int OnPaint3D();
    int GetFramesDrawn() const { return m_framesDrawn; }

    // Seconds since the mark (the first reading is 0) and the new mark.
    double GetElapsed() { return m_pacer.GetElapsed(); }
    void MarkTime() { m_pacer.MarkTime(); }
    float GetFramesPerSecond() const { return m_framesPerSecond; }

    // The client area's size, a height of 0 counting as 1 (while a frame
    // is drawn into a picture, the picture's size).
    int GetViewportWidth() const;
    int GetViewportHeight() const;
    bool IsInputActive() const { return m_inputActive; }
    // The view or main window holding the window was activated or left:
    // left, the window takes no keys until it is clicked again.
    void SetViewActive(bool active)
    {
        m_viewActive = active;
        if (!active)
            m_inputActive = false;
    }
    bool IsViewActive() const { return m_viewActive; }
    bool IsDragging() const { return m_dragging; }
    void SetCaption(const std::string& caption) { m_caption = caption; }
    const std::string& GetCaption() const { return m_caption; }

    // A COLORREF as red, green, blue (0 … 1) and the alpha.
    static void ColorToRGBA(COLORREF colour, float alpha, float rgba[4]);
    // A frame drawn into a picture of that size (printing, tests).
    QImage RenderFrame(int width, int height);

protected:
    // Once per frame, before Animate: the keys held down.
    virtual void ProcessInput() = 0;
    virtual void Animate(double seconds) = 0;
    // After creation and every resize, with the viewport's size.
    virtual void SetProjection(bool perspective) = 0;
    virtual void DrawScene(QPainter& painter) = 0;
    virtual void TrackMouse(const QPoint& point) = 0;
    virtual void DrawOverlay(QPainter&) {}
    // The keys held down now (Qt key codes).
    bool IsKeyHeld(int key) const;
    double Now() const { return m_clock(); }

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnFrameRequested();
    void PaceFrames();

    Clock m_clock;
    C3DFramePacer m_pacer;
    // The size of the picture a frame is drawn into; 0 on screen.
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    bool m_sizeChanged = true;
    bool m_released = false;
    bool m_inputActive = false;
    bool m_viewActive = true;
    bool m_dragging = false;
    std::string m_caption;
    int m_framesDrawn = 0;
    // The last frame drawn, shown by the next paint of the window.
    QImage m_frame;
    bool m_frameFresh = false;
    // Frame rate over spans of at least a second.
    double m_rateSampleTime = 0.0;
    int m_framesSinceSample = 0;
    float m_framesPerSecond = 0.0f;
    std::vector<int> m_heldKeys;

    // The pacing thread and what it shares with the window: only these.
    std::thread m_thread;
    std::mutex m_threadMutex;
    std::condition_variable m_threadWake;
    bool m_stopThread = false;
    std::atomic<bool> m_frameAsked{false};
    int m_threadsStarted = 0;
};
