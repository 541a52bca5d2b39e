// The enlarged animation of a predicted reflow profile: the board coloured
// by its predicted temperatures beside the physical oven, in which a marker
// shows how far the board has travelled; play, pause, step and a slider move
// through the run, one frame per 200 ms. The board view is the prediction
// windows' own: they hand a factory for it.
#pragma once

#include "kalvix/graph/prediction_playback.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <memory>

class CEnhancedButton;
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
    // The board's node grid shown or hidden (nothing where there is none).
    virtual void ShowNodeGrid(bool /*show*/) {}
};
using AnimationBoardViewFactory = std::function<std::unique_ptr<IAnimationBoardView>(QWidget* parent)>;

// A playback button of the animation windows (an id of
// CLargeAnimationWnd::EControl but the slider): its pictures (else its
// caption), its tooltip and its id, which a click carries as its command.
// Null for another id.
CEnhancedButton* CreateAnimationButton(QWidget* parent, int id);

// The oven chart of the animation windows: a chart without zooming or
// scrolling that draws the physical oven of the run's process (its picture,
// conveyor and the marker of how far the board has travelled) through a
// plug-in of the given name, not editable, lengths in the user's units. The
// plug-in goes to editor; the caller detaches it before the chart goes.
CGraph* CreateAnimationOvenChart(QWidget* parent, CVekfile* run, const char* pluginName,
                                 std::unique_ptr<CGOvenEditor>& editor);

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
    void OnCloseButton();
    void OnHelp();
    // A button's click: runs the handler of the command the button carries.
    int OnButtonNotify(CEnhancedButton* button);
    // The tooltip of a button by its id; empty for other ids.
    static CString GetToolTipText(int id);

    int GetPosition() const { return m_playback.GetSampleIndex(); }
    int GetFrame() const { return m_playback.GetFrame(); }
    int GetStep() const { return m_playback.GetStepSamples(); }
    int GetLastIndex() const { return m_playback.GetLastSample(); }
    int GetFrameCount() const { return m_playback.GetFrameCount(); }
    bool IsPlaying() const;
    int GetSliderPosition() const;
    void SetSliderPosition(int position);
    // What the views show now.
    int GetShownPosition() const { return m_shownPosition; }
    int GetShownFrame() const { return m_shownFrame; }
    CGOvenEditor* GetOvenEditor() const { return m_ovenEditor.get(); }

private:
    CEnhancedButton* AddButton(int id);
    void CreateViews();
    void InitRange();
    void Restart();
    void ShowState();
    void StartTimer();
    // The timer stopped and the views and slider on the playback's place.
    void ShowStopped();

    CVekfile* m_run;
    AnimationBoardViewFactory m_boardViewFactory;
    std::unique_ptr<IAnimationBoardView> m_boardView;
    std::unique_ptr<CGOvenEditor> m_ovenEditor;
    CGraph* m_chart = nullptr;
    QSlider* m_slider = nullptr;
    QTimer* m_timer = nullptr;
    CPredictionPlayback m_playback;
    int m_shownPosition = 0;
    int m_shownFrame = 0;
};
