#include "kalvix/prediction/ui/animation_wnd.h"

#include "kalvix/graph/ui/editors/large_animation_wnd.h"
#include "kalvix/prediction/ui/animation_board_view.h"

#include <QTimer>

CAnimationWnd::CAnimationWnd(CPredictor* predictor, CVekfile* run)
    : m_predictor(predictor), m_run(run), m_timer(new QTimer(this))
{
    m_timer->setInterval(CLargeAnimationWnd::kFrameMs);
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

void CAnimationWnd::StartAnimation()
{
    m_timer->start();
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
