// A one-row strip of trapezoidal tabs that the program paints itself, with a
// small scroll bar at its left end for strips wider than the window. The
// main frame keeps one over each pane (wide side at the bottom, icons before
// the texts); the analysis view one at its bottom (wide side at the top, a
// coloured dot per result set). Clicks reach the parent as the registered
// message "Vantrel Tab Control: Clicked" (and the click handler).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CBitmap;
class CDC;
class CFont;
class QToolButton;

inline constexpr const char* kTabControlClickedMessage = "Vantrel Tab Control: Clicked";
inline constexpr UINT IDS_TAB_FONT_FACE = 33218;
inline constexpr UINT IDS_TAB_FONT_HEIGHT = 33225;
// The height of a scroll-bar thumb: the strip's scroll bar is two thumbs wide
// and one high.
inline constexpr int kTabScrollThumb = 17;
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_ENDSCROLL = 8;

// The record of one tab. The mark fields are the tab's icon: kind 0 a clock,
// 1 a clock and a numbered box, 2 none; its width, the box's number and its
// colour.
struct STabItemInfo
{
    COLORREF colour = 0;
    CString text;
    int hasStripes = 0;
    COLORREF stripe1 = 0;
    COLORREF stripe2 = 0;
    COLORREF stripe3 = 0;
    CBitmap* picture = nullptr;
    CBitmap* unselectedPicture = nullptr;
    int keepAspect = 1;
    int markWidth = 40;
    int markKind = 2;
    int markNumber = 1;
    COLORREF markColour = 0xFFFFFF;
};
using STabItemRecord = STabItemInfo;

class CVantrelTabControl : public QWidget
{
    Q_OBJECT

public:
    explicit CVantrelTabControl(QWidget* parent = nullptr);
    ~CVantrelTabControl() override;

    // The inserted index (a position outside the tabs appends), or -1.
    int InsertTab(int index, const CString& text, COLORREF colour, int hasStripes, COLORREF stripe1,
                  COLORREF stripe2, COLORREF stripe3, CBitmap* picture, CBitmap* unselectedPicture, int keepAspect,
                  int iconWidth, int iconKind);
    // A tab with a record holding only its text.
    int InsertTab(int index, const CString& text);
    BOOL DeleteTab(int index);
    void DeleteAllTabs();
    // Scrolls the tab into view and selects it (the owner is not told). A
    // negative index leaves no tab selected and scrolls nothing.
    int SelectTab(int index);
    int GetSelected() const { return m_nSelection; }
    int GetPreviousSelection() const { return m_nPreviousSelection; }
    int count() const { return static_cast<int>(m_tabs.size()); }
    CString GetTabText(int index) const;
    void SetTabText(int index, const CString& text);
    // The tab's record; null for a tab without one or outside the tabs.
    STabItemInfo* GetItemRecord(int index);
    void SetBackgroundColour(COLORREF colour);
    void SetGreyText(int grey);
    void CreateTabFont();
    void RefreshFont() { CreateTabFont(); update(); }
    const CFont* GetTabFont() const { return m_pTabFont.get(); }
    void SetDisabledLook(bool disabled);
    // The tab under a client point, or -1.
    int HitTest(const QPoint& point) const;
    // The tabs' edges for the current scroll position: tab i spans from
    // entry i to entry i + 1.
    std::vector<int> TabPositions() const;
    // The scroll bar's arrows: SB_LINELEFT, SB_LINERIGHT, SB_ENDSCROLL.
    void OnHScroll(int code);
    int GetScrollOffset() const { return m_nScrollOffset; }
    int GetScrollState() const { return m_nScrollState; }
    int GetExtent() const { return m_nExtent; }
    // The scroll bar's two arrows; with update arrows set they follow the
    // scroll state, otherwise both stay enabled.
    QToolButton* GetLeftArrow() const { return m_pLeftArrow; }
    QToolButton* GetRightArrow() const { return m_pRightArrow; }
    void PaintTo(CDC* target);
    QSize sizeHint() const override;

    // A left click (right = false) on a tab, or a right click on the
    // selected tab (right = true, with the point on the screen).
    using ClickHandler = std::function<void(bool right, const QPoint& screenPoint)>;
    void SetClickHandler(ClickHandler handler) { m_onClick = std::move(handler); }

    // Settings written by the owners.
    int m_bUpdateArrows = 0;
    int m_bBaseAtBottom = 1;
    int m_bDotStyle = 0;
    int m_bIconStyle = 0;
    COLORREF m_clrTab;
    COLORREF m_clrLine = 0x808080;
    int m_nIconMargin = 7;
    int m_bShadedTabs = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct STab {
        CString text;
        std::unique_ptr<STabItemInfo> record;
    };
    int InsertRecordTab(int index, const CString& text, std::unique_ptr<STabItemInfo> record);
    int ScrollBarWidth() const;
    int StartX() const { return ScrollBarWidth() + 1 + m_nScrollOffset; }
    std::vector<int> Positions(int startX, int last) const;
    int ItemWidth(int index) const;
    void UpdateScrollState();
    void PaintTab(CDC* dc, int index, int left, int right, bool selected);
    void Notify(bool right, const QPoint& point);

    std::vector<STab> m_tabs;
    std::unique_ptr<CFont> m_pTabFont;
    COLORREF m_clrBackground;
    int m_nScrollOffset = 0;
    int m_nExtent = 0;
    QWidget* m_pScrollBar = nullptr;
    QToolButton* m_pLeftArrow = nullptr;
    QToolButton* m_pRightArrow = nullptr;
    int m_nSelection = 0;
    int m_nPreviousSelection = 0;
    int m_nScrollState = 0;
    int m_bGreyText = 0;
    bool m_bDisabledLook = false;
    ClickHandler m_onClick;
};
