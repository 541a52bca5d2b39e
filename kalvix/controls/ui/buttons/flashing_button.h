// A button that cycles through a list of appearances on a timer so that it
// flashes to draw the eye to a waiting action; it can also hold one fixed
// appearance or scroll its text like a marquee. Clicks reach the parent as
// the registered messages "Flashing Button: Left Clicked" and "Flashing
// Button: Left Double Clicked" (wParam the point, lParam the button). Its
// pictures are loaded with LoadMappedBitmap (drawing_helpers.h).
#pragma once

#include "kalvix/controls/ui/appearance_info.h"

#include "platform/afx/geometry.h"
#include "platform/ui/timer_host.h"

#include <QWidget>

#include <vector>

class CDC;
class CFont;

inline constexpr const char* kFlashingButtonClickedMessage = "Flashing Button: Left Clicked";
inline constexpr const char* kFlashingButtonDoubleClickedMessage = "Flashing Button: Left Double Clicked";
// The text colour of a disabled button.
inline constexpr COLORREF kFlashingButtonDisabledText = 0x99A8AC;

class CFlashingButton : public QWidget, public CTimerHost
{
    Q_OBJECT

public:
    // The control id is also the flashing timer's id.
    explicit CFlashingButton(int controlId = 1, QWidget* parent = nullptr);
    ~CFlashingButton() override;

    // The record becomes the button's.
    void AddAppearance(SAppearanceInfo* appearance);
    SAppearanceInfo* GetAppearance(int index) const;
    int GetAppearanceCount() const { return static_cast<int>(m_appearances.size()); }
    void SetCurrentAppearance(int index);
    int GetCurrentAppearance() const { return m_nCurrent; }
    void StartFlashing();
    void StopFlashing();
    UINT_PTR GetTimerId() const { return m_nTimerId; }
    int IsPressed() const { return m_bPressed; }
    int GetScrollPosition() const { return m_nScrollPosition; }
    // The text rectangle of the last paint.
    CRect GetLastTextRect() const { return m_rcLastText; }
    void PaintTo(CDC* target);

    // Set directly by owners.
    SAppearanceInfo m_fixed;
    int m_bUseFixed = 0;
    CFont* m_pFont = nullptr;
    int m_bSideFlag = 1;
    UINT m_nTextFormat = 21;
    int m_nGap = 8;
    int m_bCentreBlock = 0;
    int m_b3DBorder = 0;
    int m_n3DBorderWidth = 1;
    UINT m_nFlashPeriod = 1000;
    int m_nPressedOffset = 2;
    int m_nHorizontalMargin = 10;
    int m_nVerticalMargin = 6;
    int m_bAlwaysEnabledLook = 0;
    int m_bScrolling = 0;

protected:
    void OnTimer(UINT_PTR id) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Notify(const char* name, const QPoint& point);
    static void FreeAppearance(SAppearanceInfo& appearance);

    int m_nControlId;
    std::vector<SAppearanceInfo*> m_appearances;
    int m_nCurrent = 0;
    UINT_PTR m_nTimerId = 0;
    int m_bPressed = 0;
    bool m_bCapture = false;
    int m_nScrollPosition = 0;
    CRect m_rcLastText;
};
