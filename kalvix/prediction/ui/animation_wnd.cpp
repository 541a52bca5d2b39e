#include "kalvix/prediction/ui/animation_wnd.h"

#include "kalvix/graph/ui/editors/large_animation_wnd.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/prediction/ui/animation_board_view.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_convert.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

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
    if (!m_boardView) {
        m_boardView = CAnimationBoardView::Factory(m_predictor, &m_nodeTemperatures)(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_boardView->GetWidget());
        // Below the board, the button that opens the large view.
        auto* enlarge = new QPushButton(kalvix::ui::ToQString(std::string_view(LoadStringText(kEnlargeText))), this);
        kalvix::ui::SetControlId(enlarge, kEnlargeCommand);
        connect(enlarge, &QPushButton::clicked, this, [this] { OnCmdMsg(kEnlargeCommand, nullptr); });
        layout->addWidget(enlarge, 0, Qt::AlignHCenter);
    }
    return TRUE;
}

CVekfile* CAnimationWnd::GetVirtualProbe(int& probeIndex) const
{
    probeIndex = 0;
    return m_run;
}

CMilliseconds CAnimationWnd::GetCurrentTime() const
{
    if (m_run == nullptr)
        return CMilliseconds(0);
    return CMilliseconds(m_run->GetProbeSampleInterval(0).GetMilliseconds()
                         * static_cast<__int64>(m_playback.GetSampleIndex()));
}

void CAnimationWnd::ShowSample()
{
    if (m_boardView)
        m_boardView->ShowTimeIndex(m_playback.GetSampleIndex());
    if (m_sampleShown)
        m_sampleShown();
    update();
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
    if (m_playback.Start()) {
        m_timer->start();
        ShowSample();
    } else {
        m_timer->stop();
    }
}

void CAnimationWnd::OnTimerTick()
{
    if (m_playback.Tick())
        ShowSample();
    else
        m_timer->stop();
}

void CAnimationWnd::OnRewind()
{
    m_timer->stop();
    if (m_playback.Rewind())
        ShowSample();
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
    if (m_playback.End())
        ShowSample();
}

void CAnimationWnd::OnStepBack()
{
    if (m_playback.StepBack())
        ShowSample();
}

void CAnimationWnd::OnStepForward()
{
    if (m_playback.StepForward())
        ShowSample();
}

void CAnimationWnd::OnSliderReleased(int position)
{
    if (m_playback.SliderReleased(position))
        ShowSample();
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
