// The enlarged animation of a predicted reflow profile: the board coloured
// by its predicted temperatures beside the physical oven, in which a marker
// shows how far the board has travelled; play, pause, step and a slider move
// through the run, one frame per 200 ms. The board view is the prediction
// windows' own: they hand a factory for it.
#pragma once

#include "kalvix/foundation/millimeters.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <memory>

class CGOvenEditor;
class CGraph;
class CVekfile;
class QSlider;
class QTimer;

// The board window of the animation, shown at a time index of the run.
class IAnimationBoardView
{
public:
    virtual ~IAnimationBoardView() = default;
    virtual QWidget* GetWidget() = 0;
    virtual void ShowTimeIndex(int index) = 0;
};
using AnimationBoardViewFactory = std::function<std::unique_ptr<IAnimationBoardView>(QWidget* parent)>;

class CLargeAnimationWnd : public CDialog
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 2771;
    static constexpr int kTimerId = 4321;
    static constexpr int kFrameMs = 200;
    static constexpr int kFrames = 50;
    enum EControl {
        kClose = 2863, kRewind = 2864, kPause = 2865, kPlay = 2866, kEnd = 2867,
        kStepBack = 2966, kStepForward = 2967, kSlider = 2862,
    };

    CLargeAnimationWnd(QWidget* parent, CVekfile* run, AnimationBoardViewFactory boardView = {});
    ~CLargeAnimationWnd() override;

    BOOL OnInitDialog() override;

    // The playback (the buttons' handlers).
    void OnRewind();
    void OnPlay();
    void OnPause();
    void OnEnd();
    void OnStepBack();
    void OnStepForward();
    void OnSliderReleased();
    void OnTimer();

    int GetPosition() const { return m_position; }
    int GetFrame() const { return m_frame; }
    int GetStep() const { return m_step; }
    int GetLastIndex() const { return m_lastIndex; }
    int GetFrameCount() const { return m_frameCount; }
    bool IsPlaying() const;
    int GetSliderPosition() const;
    void SetSliderPosition(int position);
    // What the views show now.
    int GetShownPosition() const { return m_shownPosition; }
    int GetShownFrame() const { return m_shownFrame; }
    CGOvenEditor* GetOvenEditor() const { return m_ovenEditor.get(); }

private:
    void CreateViews();
    void InitRange();
    void Restart();
    void ShowState();
    void StartTimer();

    CVekfile* m_run;
    AnimationBoardViewFactory m_boardViewFactory;
    std::unique_ptr<IAnimationBoardView> m_boardView;
    std::unique_ptr<CGOvenEditor> m_ovenEditor;
    CGraph* m_chart = nullptr;
    QSlider* m_slider = nullptr;
    QTimer* m_timer = nullptr;
    int m_position = 0;
    int m_step = 0;
    int m_lastIndex = 0;
    int m_frame = 0;
    int m_frameCount = 0;
    CMillimeters m_distancePerFrame;
    int m_shownPosition = 0;
    int m_shownFrame = 0;
};
