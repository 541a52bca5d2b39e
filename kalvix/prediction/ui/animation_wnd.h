// The small animation window of a prediction: it holds the prediction, its
// predicted run and the node temperature table, shows the board above the
// physical oven, in which a marker moves the board along, plays it with its slider and
// playback buttons (start, play, pause, end, one step back and forward,
// close), shows the board's node grid when asked, and opens the enlarged
// animation (command 2868) with its own animation stopped.
#pragma once

#include "kalvix/foundation/c2d_array.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/prediction_playback.h"
#include "platform/afx/types.h"
#include "platform/ui/command.h"

#include <QWidget>

#include <cstdarg>
#include <functional>
#include <memory>

class CEnhancedButton;
class CGOvenEditor;
class CGraph;
class CLargeAnimationWnd;
class IAnimationBoardView;
class CPredictor;
class CVekfile;
class QSlider;
class QTimer;

class CAnimationWnd : public QWidget, public CCmdTarget
{
    Q_OBJECT
public:
    static constexpr int kWindowId = 887;
    static constexpr int kEnlargeCommand = 2868;
    static constexpr unsigned kEnlargeText = 42560;
    static constexpr int kTimerId = 1234;
    // The help command; F1 in the window asks for the same topic.
    static constexpr int kHelpCommand = 1465;
    // The check box that shows the board's node grid.
    static constexpr int kGridCheck = 1808;
    // The chart of the oven below the board.
    static constexpr int kOvenChart = 1725;
    static constexpr unsigned kGridText = 42561;
    // The width the graph view gives the window beside its chart.
    static constexpr int kDefaultWidth = 280;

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
    // The close button: the owner takes the view out of animation.
    void OnCloseButton();
    void OnShowGrid(bool show);
    // The help topic of the window.
    void OnHelp();
    const CPredictionPlayback& GetPlayback() const { return m_playback; }
    // Whether the window was laid out for a small screen: one smaller than
    // the developer's least animation-window size ("DEBUG" section) in both
    // directions halves the board and packs the rows below it 10 pixels
    // apart.
    bool IsCompact() const { return m_compact; }

    // Command 2868: stops this window's animation and shows the enlarged one
    // modally.
    void OnEnlarge();
    // The enlarged window OnEnlarge shows, with this window as its parent.
    std::unique_ptr<CLargeAnimationWnd> CreateLargeWindow();

    C2DArray<CDegreesC>* GetNodeTemperatures() { return &m_nodeTemperatures; }

    // What the graph view follows: the predicted run with the probe of the
    // selected node (null without a run), or, after a probe of the board
    // was picked, the prediction's measured run with that probe; and the
    // time of the sample shown.
    CVekfile* GetVirtualProbe(int& probeIndex) const;
    // A probe marker of the board picked (selected on) or let go: a pick
    // on this window's board is remembered for the click that follows; any
    // other forgets the picked probe.
    void OnProbePicked(int probe, bool picked);
    // A click on the board's node grid at a node (column x, row y): a node
    // the predicted run has a trace for becomes the selection and the
    // owner is told; elsewhere nothing changes. A click that did not pick a
    // probe forgets the probe picked before.
    void OnNodeClicked(int x, int y);
    int GetSelectedProbe() const { return m_selectedProbe; }
    int GetSelectedNode() const { return m_selectedNode; }
    // Told when another node was selected (the views show its trace).
    void SetNodeSelectedHandler(std::function<void()> handler) { m_nodeSelected = std::move(handler); }
    CMilliseconds GetCurrentTime() const;
    // Told after every new sample is shown (timer, buttons, slider), so the
    // owner view moves its time line.
    void SetSampleShownHandler(std::function<void()> handler) { m_sampleShown = std::move(handler); }
    // Told each time the window is shown and its animation starts again.
    void SetOpenedHandler(std::function<void()> handler) { m_opened = std::move(handler); }
    // Told when the user closes the animation with its close button.
    void SetCloseHandler(std::function<void()> handler) { m_close = std::move(handler); }
    // The board map shown beside the buttons (null before Create).
    IAnimationBoardView* GetBoardView() const { return m_boardView.get(); }
    // The oven drawing below the board (null before Create).
    CGOvenEditor* GetOvenEditor() const { return m_ovenEditor.get(); }

protected:
    // Each showing plays from the start; hiding stops the playback and
    // selects the first node again.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CPredictor* m_predictor;
    CVekfile* m_run;
    void SetUpPlayback();
    CEnhancedButton* AddPlaybackButton(int id);
    void OnTimerTick();
    // The board map and the owner view follow the sample reached.
    void ShowSample();

    C2DArray<CDegreesC> m_nodeTemperatures;
    QTimer* m_timer;
    CPredictionPlayback m_playback;
    std::unique_ptr<IAnimationBoardView> m_boardView;
    std::unique_ptr<CGOvenEditor> m_ovenEditor;
    CGraph* m_ovenChart = nullptr;
    std::function<void()> m_sampleShown;
    std::function<void()> m_close;
    std::function<void()> m_opened;
    std::function<void()> m_nodeSelected;
    int m_selectedNode = 0;
    int m_selectedProbe = -1;
    bool m_probePicked = false;
    // The selection the owner was last told of (node, probe).
    int m_toldNode = 0;
    int m_toldProbe = -1;
    // The board window's click on its node grid, and its probe picks.
    int OnBoardCellClick(int event, va_list args);
    int OnBoardProbeSelect(int event, va_list args);
    QSlider* m_slider = nullptr;
    bool m_compact = false;
};
