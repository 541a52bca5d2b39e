#include "kalvix/prediction/ui/animation_wnd.h"

#include "kalvix/graph/ui/editors/large_animation_wnd.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/ui/animation_board_view.h"

#include <QTimer>

CAnimationWnd::CAnimationWnd(CPredictor* predictor, CVekfile* run)
    : m_predictor(predictor), m_run(run), m_timer(new QTimer(this))
{
    m_timer->setInterval(CPredictionPlayback::kFrameMs);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimerTick(); });
    OnCommand(kEnlargeCommand, [this] { OnEnlarge(); });
}

CAnimationWnd::~CAnimationWnd()
{
    m_timer->stop();
}

BOOL CAnimationWnd::Create(QWidget* parent)
{
    setParent(parent);
    setObjectName(QStringLiteral("AnimationWnd%1").arg(kWindowId));
    return TRUE;
}

void CAnimationWnd::SetUpPlayback()
{
    const int samples = m_run != nullptr ? m_run->GetProbeSampleCount(0) : 0;
    const COven* oven = m_run != nullptr ? m_run->GetOven() : nullptr;
    m_playback.SetUp(samples, oven != nullptr ? oven->GetLength().GetValue(kLengthMillimeters) : 0.0);
}

void CAnimationWnd::StartAnimation()
{
    SetUpPlayback();
    if (m_playback.Start())
        m_timer->start();
    else
        m_timer->stop();
}

void CAnimationWnd::OnTimerTick()
{
    if (!m_playback.Tick())
        m_timer->stop();
    update();
}

void CAnimationWnd::OnRewind()
{
    m_timer->stop();
    m_playback.Rewind();
    update();
}

void CAnimationWnd::OnPlay()
{
    m_playback.Play();
    if (m_playback.IsPlaying())
        m_timer->start();
}

void CAnimationWnd::OnPause()
{
    m_timer->stop();
    m_playback.Pause();
}

void CAnimationWnd::OnEnd()
{
    m_timer->stop();
    m_playback.End();
    update();
}

void CAnimationWnd::OnStepBack()
{
    if (m_playback.StepBack())
        update();
}

void CAnimationWnd::OnStepForward()
{
    if (m_playback.StepForward())
        update();
}

void CAnimationWnd::OnSliderReleased(int position)
{
    if (m_playback.SliderReleased(position))
        update();
}

BOOL CAnimationWnd::IsAnimating() const
{
    return m_timer->isActive() ? TRUE : FALSE;
}

std::unique_ptr<CLargeAnimationWnd> CAnimationWnd::CreateLargeWindow()
{
    return std::make_unique<CLargeAnimationWnd>(this, m_run,
                                                CAnimationBoardView::Factory(m_predictor, &m_nodeTemperatures));
}

void CAnimationWnd::OnEnlarge()
{
    m_timer->stop();
    std::unique_ptr<CLargeAnimationWnd> large = CreateLargeWindow();
    large->DoModal();
}
