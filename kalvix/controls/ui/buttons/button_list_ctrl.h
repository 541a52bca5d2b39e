// A column of large toggle buttons with wrapped captions (the reset screens'
// lists of choices). A click toggles a button (or, with single choice, picks
// it alone) and sends the registered message "USER CONTROLS: Button ListCtrl
// Clicked" to the parent (wParam the control id, lParam the item).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <memory>
#include <vector>

class CDC;
class CFont;

inline constexpr const char* kButtonListClickedMessage = "USER CONTROLS: Button ListCtrl Clicked";

struct SButtonListCtrlItem
{
    CString caption;
    int value = 0;
    int state = 0;
    int mark = 0;
};

class CButtonListCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CButtonListCtrl(QWidget* parent = nullptr);
    ~CButtonListCtrl() override;

    void AddItem(const CString& caption, int value);
    SButtonListCtrlItem* GetItem(int index);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int GetItemState(int index) const;
    void SetItemState(int index, int state);
    void DeleteItem(int index);
    // Single choice only: every button off, then the index on.
    void SelectOnly(int index);
    // The rectangle of button i.
    CRect ButtonRect(int index) const;
    void PaintTo(CDC* target);

    int m_nFontHeight = 0;
    CString m_strFaceName;
    COLORREF m_clrBackground = 0xE9FAFD;
    COLORREF m_clrFace = 0xFFFFFF;
    COLORREF m_clrTextBackground = 0xFFFFFF;
    COLORREF m_clrOnFrame = 0x5BD6F2;
    COLORREF m_clrFrame = 0xF7E6DE;
    COLORREF m_clrOutline = 0x93938A;
    COLORREF m_clrText = 0;
    int m_nSideMargin = 3;
    int m_nGap = 6;
    int m_nButtonHeight = 80;
    int m_nOuterBand = 5;
    int m_nInnerBand = 5;
    int m_bClickInsideOnly = 1;
    int m_bSingleChoice = 0;
    int m_bDrawCircle = 0;
    COLORREF m_clrCircle = 0x80FFFF;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Click(const QPoint& point);
    void Outline(CDC* dc, const CRect& r, bool rounded);

    std::unique_ptr<CFont> m_pFont;
    std::vector<SButtonListCtrlItem> m_items;
};
