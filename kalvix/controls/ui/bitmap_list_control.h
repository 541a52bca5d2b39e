// A list of pictures with captions, stacked (or side by side), one of them
// picked with the mouse, scrolling when they do not all fit. A click sends
// the registered message "USER CONTROLS: Bitmap List Clicked" to the parent.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <memory>
#include <vector>

class CBitmap;
class CDC;
class CFont;
class QScrollBar;

inline constexpr const char* kBitmapListClickedMessage = "USER CONTROLS: Bitmap List Clicked";

// The pointers are borrowed: removing an item drops them without deleting what they point to.
struct SBitmapListControlItem
{
    // Used when bitmap is null, and loaded again at each paint; 0 means no resource.
    UINT resourceId = 0;
    CBitmap* bitmap = nullptr;
    CString caption;
    void* userData = nullptr;
};

// The public fields are plain options without a repaint of their own. Set them before
// UpdateLayout, which reads m_bVertical and m_bFitAll to decide on the scroll bar.
class CBitmapListControl : public QWidget
{
    Q_OBJECT

public:
    explicit CBitmapListControl(QWidget* parent = nullptr);
    ~CBitmapListControl() override;

    // The font height of text 33227: 6 to 14 stay, anything else is 8.
    static int FontHeightFromText(const char* text);

    void AddItem(UINT resourceId, const CString& caption, void* userData, CBitmap* bitmap);
    void InsertItem(int index, UINT resourceId, const CString& caption, void* userData, CBitmap* bitmap);
    void DeleteSelectedItem();
    void RemoveAllItems();
    void SetItemBitmap(CBitmap* bitmap, int index);
    void SetSelectedIndex(int index);
    int GetSelectedIndex() const { return m_nSelected; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int SetItemData(int index, void* data);
    void* GetItemData(int index) const;
    void SetBackColour(COLORREF colour) { m_clrBackground = colour; }
    COLORREF GetBackColour() const { return m_clrBackground; }
    void SetTextColour(COLORREF colour) { m_clrText = colour; }
    COLORREF GetTextColour() const { return m_clrText; }
    void SetSelectionColour(COLORREF colour) { m_clrSelection = colour; }
    void UpdateLayout();
    int GetFirstVisible() const { return m_nFirstVisible; }
    int GetFontHeight() const { return m_nFontHeight; }
    bool HasScrollBar() const { return m_pScrollBar != nullptr; }
    int ItemSize() const;
    void OnScroll(int delta);
    void PaintTo(CDC* target);

    int m_bVertical = 1;
    // Nonzero shares the area equally among the items, and UpdateLayout then creates no scroll
    // bar.
    int m_bFitAll = 1;
    int m_bBoxedCaptions = 0;
    // Share of the item's height given to the picture, unless m_bFitAll and m_bCaptionMode are
    // both set.
    double m_dPictureFactor = 0.56;
    // Above 0 it overrides every other way of sizing an item, m_bFitAll included.
    int m_nFixedItemSize = 0;
    int m_bFrameAll = 0;
    int m_bKeepAspect = 1;
    int m_nSelectedFrameWidth = 3;
    int m_nOtherFrameWidth = 1;
    // Nonzero suppresses the item captions; a vertical list with m_bFitAll also keeps a strip of
    // m_nOffset free at the top.
    int m_bCaptionMode = 0;
    int m_nOffset = 10;
    int m_bFrameWholeItem = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CRect Area() const;
    void EnsureVisible();
    void Click(const QPoint& point);

    COLORREF m_clrBackground = 0xFFFFFF;
    COLORREF m_clrSelection = 0x800000;
    COLORREF m_clrText = 0;
    std::vector<SBitmapListControlItem> m_items;
    int m_nFontHeight = 8;
    std::unique_ptr<CFont> m_pFont;
    // -1 means no selection.
    int m_nSelected = -1;
    // A child widget, so Qt deletes it with the list. It stays null until UpdateLayout needs it.
    QScrollBar* m_pScrollBar = nullptr;
    // Mirrors the scroll bar's value, whose change signal writes it.
    int m_nFirstVisible = 0;
    // Set by PaintTo, so 0 until the first paint with items.
    int m_nVisibleCount = 0;
    CRect m_rcFirst;
    CRect m_rcListArea;
};
