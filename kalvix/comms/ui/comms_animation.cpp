/*
 * Lays out two pictures and a band, then animates the band with a timer that advances a frame
 * number and asks for a repaint. The band's child widget only reserves the rectangle; paintEvent
 * of the strip itself does the drawing, from the frame number and the done flag. Create has to
 * succeed before Animate has an effect, because it makes the timer and the band.
 */
#include "kalvix/comms/ui/comms_animation.h"

#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dialog.h"
#include "platform/ui/sys_colors.h"

#include <QPainter>
#include <QTimer>

namespace {

// Left edge and span add up to the strip's full width, 94 + 146 = 240; Create takes the logger
// picture's width off the span.
constexpr int kBandLeft = 94;
constexpr int kBandSpan = 146;
constexpr int kBandHeight = 5;
constexpr int kComputerRise = 37;
constexpr int kFrameMs = 60;
// Twenty frames of 60 ms make one pass of the band last 1.2 seconds.
constexpr int kFrames = 20;
constexpr int kResetAnimation = 14;
constexpr int kDownloadAnimation = 12;

} // namespace

CCommsAnimation::CCommsAnimation() = default;

CCommsAnimation::~CCommsAnimation() = default;

UINT CCommsAnimation::LoggerBitmapOfType(int loggerType)
{
    switch (loggerType) {
    case 16:
        return 4649;
    case 23:
    case 26:
        return 4651;
    // An unlisted type gets this general picture, so there is a picture for any number.
    default:
        return 4650;
    }
}

int CCommsAnimation::Create(QWidget* parent, UINT /*id*/, int alternative)
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    // Tested before the widget is changed: after a 0 the strip still has no parent, and the caller
    // may delete it.
    if (parent == nullptr || options == nullptr)
        return 0;
    setParent(parent);
    resize(kCommsAnimationWidth, kCommsAnimationHeight);
    move((parent->width() - kCommsAnimationWidth) / 2, (parent->height() - kCommsAnimationHeight) / 2);
    // Half of 89 is 44 in whole numbers, so the computer starts at 44 - 37 = 7 and the band covers
    // rows 42 to 46, centred on 44.
    const int middle = kCommsAnimationHeight / 2;
    m_pComputer = new CStaticBitmap(this);
    // The computer's picture has a magenta ground that takes the face colour.
    m_pComputer->SetBitmap(kCommsAnimationComputerBitmap, RGB(255, 0, 255), GetSysColor(COLOR_BTNFACE));
    // Each picture's window is its picture's size (the window stretches what
    // it shows, and paints nothing around it).
    m_pComputer->setGeometry(0, middle - kComputerRise, m_pComputer->GetBitmapWidth(),
                             m_pComputer->GetBitmapHeight());
    m_loggerBitmap = LoggerBitmapOfType(options->GetLastLoggerType());
    m_pLogger = new CStaticBitmap(this);
    m_pLogger->SetBitmap(m_loggerBitmap);
    const int loggerWidth = m_pLogger->GetBitmapWidth();
    const int loggerHeight = m_pLogger->GetBitmapHeight();
    m_pLogger->setGeometry(kCommsAnimationWidth - loggerWidth, (kCommsAnimationHeight - loggerHeight) / 2, loggerWidth,
                           loggerHeight);
    m_nResource = alternative ? kResetAnimation : kDownloadAnimation;
    m_pBand = new QWidget(this);
    // With a logger picture 60 wide the band is 146 - 60 = 86 wide and ends at 180, just where the
    // picture begins. The minimum of 1 holds for very wide pictures.
    m_pBand->setGeometry(kBandLeft, middle - 2, std::max(1, kBandSpan - loggerWidth), kBandHeight);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, [this] {
        m_nFrame = (m_nFrame + 1) % kFrames;
        update();
    });
    // Setting a parent hides a widget in Qt, so it has to be shown explicitly.
    show();
    return 1;
}

void CCommsAnimation::Animate(int on)
{
    if (m_pTimer == nullptr)
        return;
    if (on) {
        // Clearing the flag brings the moving band back after ShowDone; stopping leaves it alone,
        // which ShowDone relies on.
        m_bDone = false;
        m_pTimer->start(kFrameMs);
    } else {
        m_pTimer->stop();
    }
}

void CCommsAnimation::ShowDone()
{
    Animate(0);
    m_bDone = true;
    update();
}

bool CCommsAnimation::IsAnimating() const { return m_pTimer != nullptr && m_pTimer->isActive(); }

void CCommsAnimation::paintEvent(QPaintEvent*)
{
    if (m_pBand == nullptr)
        return;
    QPainter painter(this);
    const QRect band = m_pBand->geometry();
    if (m_bDone) {
        painter.fillRect(band, QColor(30, 45, 255));
        return;
    }
    painter.fillRect(band, QColor(200, 200, 200));
    // A band 86 wide moves 4 pixels a frame with a block of 8, so frame 19 covers offsets 76 to
    // 83. The minimum of 1 keeps the block visible on a band narrower than 20.
    const int step = std::max(1, band.width() / kFrames);
    painter.fillRect(QRect(band.left() + m_nFrame * step, band.top(), step * 2, band.height()), QColor(30, 45, 255));
}

QWidget* AddCommsAnimationPlaceholder(CDialog* dialog, UINT id, CCommsAnimation*& animation)
{
    animation = nullptr;
    if (dialog == nullptr)
        return nullptr;
    auto* placeholder = new QWidget(dialog);
    placeholder->setMinimumSize(kCommsAnimationWidth, kCommsAnimationHeight);
    // Create centres the strip by the placeholder's current size, before a layout has run, so the
    // minimum size alone would not do.
    placeholder->resize(kCommsAnimationWidth, kCommsAnimationHeight);
    dialog->AddControl(placeholder, static_cast<int>(id));
    animation = new CCommsAnimation;
    if (!animation->Create(placeholder, id, 0)) {
        // The placeholder is still returned after this, so the dialog keeps the block without an
        // animation in it.
        delete animation;
        animation = nullptr;
    }
    return placeholder;
}
