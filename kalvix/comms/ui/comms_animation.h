// CCommsAnimation: the strip the download and reset progress dialogs show
// while they talk to a logger: the computer on the left, the logger of the
// last type used on the right, and a moving band between them.
#pragma once

#include "platform/afx/types.h"

#include <QWidget>

class CDialog;
class CStaticBitmap;
class QTimer;

inline constexpr int kCommsAnimationWidth = 240;
inline constexpr int kCommsAnimationHeight = 89;
inline constexpr UINT kCommsAnimationComputerBitmap = 4648;

class CCommsAnimation : public QWidget
{
    Q_OBJECT

public:
    CCommsAnimation();
    ~CCommsAnimation() override;

    // A child of the placeholder, centred in it; alternative: the reset
    // dialogs' animation. 0 without a parent or without the options.
    int Create(QWidget* parent, UINT id, int alternative);
    void Animate(int on);
    bool IsAnimating() const;
    // The transfer is over: the band stops, drawn whole, so that a stopped
    // band is never read as a progress bar stuck part-way. Animating again
    // starts the moving band afresh.
    void ShowDone();
    bool IsShowingDone() const { return m_bDone; }
    // The logger picture of a logger type.
    static UINT LoggerBitmapOfType(int loggerType);
    UINT GetLoggerBitmap() const { return m_loggerBitmap; }
    QWidget* GetBand() const { return m_pBand; }
    int GetFrame() const { return m_nFrame; }
    int GetAnimationResource() const { return m_nResource; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CStaticBitmap* m_pComputer = nullptr;
    CStaticBitmap* m_pLogger = nullptr;
    QWidget* m_pBand = nullptr;
    QTimer* m_pTimer = nullptr;
    UINT m_loggerBitmap = 0;
    int m_nFrame = 0;
    int m_nResource = 12;
    bool m_bDone = false;
};

// The animation's placeholder of a progress dialog (control id), a fixed
// 240 x 89 block that keeps the dialog's size whatever else it hides, with
// the animation in it; the placeholder, or null without a dialog. The
// animation is null when it could not be made.
QWidget* AddCommsAnimationPlaceholder(CDialog* dialog, UINT id, CCommsAnimation*& animation);
