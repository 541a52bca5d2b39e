// The small animation window of a prediction: it holds the prediction, its
// predicted run and the node temperature table, and opens the enlarged
// animation (command 2868) with its own animation stopped.
#pragma once

#include "kalvix/foundation/c2d_array.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/graph/prediction_playback.h"
#include "platform/afx/types.h"
#include "platform/ui/command.h"

#include <QWidget>

#include <memory>

class CLargeAnimationWnd;
class CPredictor;
class CVekfile;
class QTimer;

class CAnimationWnd : public QWidget, public CCmdTarget
{
    Q_OBJECT
public:
    static constexpr int kWindowId = 887;
    static constexpr int kEnlargeCommand = 2868;
    static constexpr int kTimerId = 1234;

    CAnimationWnd(CPredictor* predictor, CVekfile* run);
    ~CAnimationWnd() override;

    BOOL Create(QWidget* parent);
    // From the first sample, on the 100 ms timer; a predicted run of fewer
    // than two samples does not play.
    void StartAnimation();
    BOOL IsAnimating() const;
    // The buttons: start, play, pause, end, one step back and forward.
    void OnRewind();
    void OnPlay();
    void OnPause();
    void OnEnd();
    void OnStepBack();
    void OnStepForward();
    void OnSliderReleased(int position);
    const CPredictionPlayback& GetPlayback() const { return m_playback; }

    // Command 2868: stops this window's animation and shows the enlarged one
    // modally.
    void OnEnlarge();
    // The enlarged window OnEnlarge shows, with this window as its parent.
    std::unique_ptr<CLargeAnimationWnd> CreateLargeWindow();

    C2DArray<CDegreesC>* GetNodeTemperatures() { return &m_nodeTemperatures; }

private:
    CPredictor* m_predictor;
    CVekfile* m_run;
    void SetUpPlayback();
    void OnTimerTick();

    C2DArray<CDegreesC> m_nodeTemperatures;
    QTimer* m_timer;
    CPredictionPlayback m_playback;
};
