// Owner-drawn drop-down cells: the enhanced drop-down (texts from the
// cell's choice list), the bitmap drop-down (a picture and a text per entry
// from a list the grid keeps, with an optional special first entry) and the
// colour drop-down (a colour block and a name per entry). Each keeps the
// chosen entry's number as the cell's value.
#pragma once

#include "platform/gridkit/gx_combo_box.h"

class CBitmap;

struct GX_BITMAP_INFO
{
    CBitmap* pBitmap = nullptr;
    CString text;
    COLORREF transparent = RGB(255, 255, 255);
};

struct GX_COLOR_INFO
{
    COLORREF colour = 0;
    CString name;
};

class CGXDropDown : public CGXComboBoxWnd
{
    GRID_DECLARE_CONTROL(CGXDropDown)
    CGXDropDown(CGXGridCore* grid, WORD id = 50217);
    void SetItemHeight(int height) { m_nItemHeight = height; }
    void DrawItem(CDC* dc, const CRect& rect, int item, UINT state) override;
    int MeasureItem() override { return m_nItemHeight; }

private:
    int m_nItemHeight = 15, m_nTextOffset = 0;
};

class CGXBitmapDropDown : public CGXComboBoxWnd
{
    GRID_DECLARE_CONTROL(CGXBitmapDropDown)
    CGXBitmapDropDown(CGXGridCore* grid, WORD id = 50216);
    void SetItemHeight(int height) { m_nItemHeight = height; }
    void SetTextOffset(int offset) { m_nTextOffset = offset; }
    void SetSpecialFirstItemText(const char* text) { m_special = text ? text : ""; }
    CString GetSpecialFirstItemText() const { return m_special; }
    BOOL UsingSpecialFirstItemText() const { return !m_special.IsEmpty(); }
    void DrawItem(CDC* dc, const CRect& rect, int item, UINT state) override;
    int MeasureItem() override { return m_nItemHeight; }
    void OnGetListboxRect(CRect& rect) override;

private:
    CString m_special;
    int m_nItemHeight = 15, m_nTextOffset = 0;
};

class CGXColorDropDown : public CGXComboBoxWnd
{
    GRID_DECLARE_CONTROL(CGXColorDropDown)
    CGXColorDropDown(CGXGridCore* grid, WORD id = 50212);
    void SetItemHeight(int height) { m_nItemHeight = height; }
    void SetColorBlockWidth(int width) { m_nBlockWidth = width; }
    int GetColorBlockWidth() const { return m_nBlockWidth; }
    void DrawItem(CDC* dc, const CRect& rect, int item, UINT state) override;
    int MeasureItem() override { return m_nItemHeight; }

private:
    int m_nItemHeight = 15, m_nBlockWidth = 30;
};
