// The base of the program's resizable dialogs: controls follow the dialog's
// right and bottom edges by rules, the dialog never gets smaller than its
// size when it was set up, it may show a size grip, and with the use-colours
// flag the background is painted in the background colour (buttons may take
// the button face and text colours).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/ui/dialog.h"

#include <vector>

class QSizeGrip;

// Rule flags of AddResizeRule.
inline constexpr WORD RESIZE_MOVE_RIGHT = 1;
inline constexpr WORD RESIZE_MOVE_BOTTOM = 2;
inline constexpr WORD RESIZE_STRETCH_RIGHT = 4;   // wins over RESIZE_MOVE_RIGHT
inline constexpr WORD RESIZE_STRETCH_BOTTOM = 8;  // wins over RESIZE_MOVE_BOTTOM
// The size grip's square (the width of a vertical and the height of a
// horizontal scroll bar).
inline constexpr int kSizeGripWidth = 17;
inline constexpr int kSizeGripHeight = 17;
inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr UINT SIZE_MINIMIZED = 1;

class CResizingDialog : public CDialog
{
    Q_OBJECT

public:
    explicit CResizingDialog(UINT templateId = 0, QWidget* parent = nullptr);
    ~CResizingDialog() override;

    BOOL OnInitDialog() override;
    // A rule with flags 0 is not stored.
    void AddResizeRule(WORD controlId, WORD flags);
    const std::vector<DWORD>& GetResizeRules() const { return m_rules; }
    virtual void GetTemplateKey(CString& key) const;
    // The size handling (type 1 = minimised); resizeEvent calls it.
    void OnSize(UINT type, int cx, int cy);
    // Whether a point in window coordinates lies on the size grip.
    bool IsOnSizeGrip(const QPoint& point) const;
    CRect GetGripRect() const { return m_rcGrip; }
    int GetMinimumWidth() const { return m_nMinWidth; }
    int GetMinimumHeight() const { return m_nMinHeight; }

    int m_bShowSizeGrip = 0;
    int m_bUseColours = 0;
    COLORREF m_clrBackground;
    COLORREF m_clrText = 0;
    COLORREF m_clrButtonFace;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The first showing records the minimum size and puts up the grip.
    void showEvent(QShowEvent* event) override;

private:
    int m_nMinWidth = 0;
    int m_nMinHeight = 0;
    int m_nLastWidth = 0;
    int m_nLastHeight = 0;
    std::vector<DWORD> m_rules;
    CRect m_rcGrip;
    QSizeGrip* m_pGrip = nullptr;
};
