#include "platform/gridkit/gx_check_box.h"

#include "platform/gridkit/gx_grid_core.h"
#include "platform/gridkit/gx_style.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

GRID_IMPLEMENT_CONTROL(CGXCheckBox, CGXControl)
GRID_IMPLEMENT_CONTROL(CGXRadioButton, CGXControl)

// --- measuring ---------------------------------------------------------------------------

CGXMeasuringDC::CGXMeasuringDC(const CGXStyle& style)
    : m_image(std::make_unique<QImage>(1, 1, QImage::Format_RGB32)), m_dc(std::make_unique<CDC>(m_image.get()))
{
    CGXDrawingAndFormatting::SelectStyleFont(m_dc.get(), style);
}

CGXMeasuringDC::~CGXMeasuringDC() = default;

namespace {
// Stores a new value on one cell in override mode, repainting it.
void StoreCheckValue(CGXGridCore* grid, ROWCOL row, ROWCOL col, const CString& value)
{
    CGXStyle changed;
    changed.SetValue(value);
    grid->SetStyleRange(CGXRange(row, col), &changed, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
}

} // namespace

// --- check box ------------------------------------------------------------------------------

CGXCheckBox::CGXCheckBox(CGXGridCore* grid, WORD id, BOOL draw3d, UINT checkedPicture, UINT uncheckedPicture)
    : CGXControl(grid, id), m_bDraw3d(draw3d), m_nCheckedPicture(checkedPicture), m_nUncheckedPicture(uncheckedPicture)
{
}

CGXCheckBox::CGXCheckBox(const CGXCheckBox& other)
    : CGXControl(other.m_pGrid, other.m_nId), m_bDraw3d(other.m_bDraw3d), m_nCheckedPicture(other.m_nCheckedPicture),
      m_nUncheckedPicture(other.m_nUncheckedPicture)
{
}

CGXCheckBox& CGXCheckBox::operator=(const CGXCheckBox& other)
{
    m_pGrid = other.m_pGrid;
    m_nId = other.m_nId;
    m_bDraw3d = other.m_bDraw3d;
    m_nCheckedPicture = other.m_nCheckedPicture;
    m_nUncheckedPicture = other.m_nUncheckedPicture;
    m_bPressed = FALSE;
    return *this;
}

int CGXCheckBox::GetCheckState(const CGXStyle& style)
{
    return style.GetIncludeValue() && style.GetValue() == "1" ? 1 : 0;
}

CRect CGXCheckBox::ComputeCheckBoxRect(CDC*, const CRect& rect, const CString& text, const CGXStyle& style)
{
    const CRect inner = GetTextRect(rect, style);
    int left = inner.left;
    if (text.IsEmpty() && style.GetIncludeHorizontalAlignment()) {
        if (style.GetHorizontalAlignment() == GX_CENTER)
            left = inner.left + (inner.Width() - kBoxSize) / 2;
        else if (style.GetHorizontalAlignment() == GX_RIGHT)
            left = inner.right - kBoxSize;
    }
    int top = inner.top + (inner.Height() - kBoxSize) / 2;
    if (style.GetIncludeVerticalAlignment()) {
        if (style.GetVerticalAlignment() == GX_TOP)
            top = inner.top;
        else if (style.GetVerticalAlignment() == GX_BOTTOM)
            top = inner.bottom - kBoxSize;
    }
    return CRect(left, top, left + kBoxSize, top + kBoxSize);
}

void CGXCheckBox::DrawCheckBox(CDC* dc, const CRect& box, int state, BOOL enabled) const
{
    dc->FillSolidRect(&box, enabled ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
    if (m_bDraw3d) {
        dc->Draw3dRect(&box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        CRect inner = box;
        inner.DeflateRect(1, 1);
        dc->Draw3dRect(&inner, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNFACE));
    } else {
        dc->Draw3dRect(&box, RGB(0, 0, 0), RGB(0, 0, 0));
    }
    if (state != 1)
        return;
    // The tick: three rows of a short and a long stroke.
    const COLORREF ink = enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
    const int x = box.left + 3, y = box.top + 5;
    // Each row is one thin path: three pixels down, five up, the path's
    // last point left out.
    CPen pen(PS_SOLID, 1, ink);
    CPen* oldPen = dc->SelectObject(&pen);
    const int oldRop = dc->SetROP2(R2_COPYPEN);
    for (int k = 0; k < 3; ++k) {
        const POINT path[4] = {{x, y + k}, {x + 2, y + 2 + k}, {x + 3, y + 1 + k}, {x + 8, y - 4 + k}};
        dc->Polyline(path, 4);
    }
    dc->SetROP2(oldRop);
    dc->SelectObject(oldPen);
}

void CGXCheckBox::Draw(CDC* dc, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*)
{
    CGdiObject* oldFont = dc->GetCurrentFont();
    CGXDrawingAndFormatting::SelectStyleFont(dc, style);
    DrawBackground(dc, rect, style);
    const CString label = style.GetChoiceList();
    const CRect box = ComputeCheckBoxRect(dc, rect, label, style);
    const BOOL enabled = IsCellEnabled(style);
    DrawCheckBox(dc, box, GetCheckState(style), enabled);
    if (!label.IsEmpty()) {
        CRect text = GetTextRect(rect, style);
        text.left = box.right + kBoxSize / 2;
        if (text.left < text.right) {
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(enabled ? style.GetTextColor() : GetSysColor(COLOR_GRAYTEXT));
            UINT format = style.GetWrapText() ? DT_WORDBREAK : DT_SINGLELINE;
            format |= style.GetIncludeVerticalAlignment()
                          ? (style.GetVerticalAlignment() == GX_BOTTOM   ? DT_BOTTOM
                             : style.GetVerticalAlignment() == GX_VCENTER ? DT_VCENTER
                                                                          : DT_TOP)
                          : DT_VCENTER;
            CGXDrawingAndFormatting::DrawText(dc, label, &text, format);
        }
    }
    if (oldFont)
        dc->SelectObject(oldFont);
}

CRect CGXCheckBox::HitBox() const
{
    if (!m_pGrid)
        return CRect();
    const CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    CGXMeasuringDC dc(style);
    return const_cast<CGXCheckBox*>(this)->ComputeCheckBoxRect(dc.Get(), m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol),
                                                               style.GetChoiceList(), style);
}

BOOL CGXCheckBox::LButtonDown(UINT, CPoint pt, UINT)
{
    if (!CurrentCellTakesInput())
        return FALSE;
    m_bPressed = HitBox().PtInRect(pt);
    return m_bPressed;
}

BOOL CGXCheckBox::MouseMove(UINT, CPoint, UINT)
{
    return m_bPressed;
}

BOOL CGXCheckBox::LButtonUp(UINT, CPoint pt, UINT)
{
    const BOOL wasPressed = m_bPressed;
    m_bPressed = FALSE;
    if (!wasPressed || !m_pGrid)
        return FALSE;
    if (HitBox().PtInRect(pt))
        Toggle();
    return TRUE;
}

BOOL CGXCheckBox::KeyPressed(UINT message, UINT key, UINT, UINT)
{
    if (message == WM_CHAR && key == ' ' && CurrentCellTakesInput()) {
        Toggle();
        return TRUE;
    }
    return FALSE;
}

void CGXCheckBox::Toggle()
{
    const CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    const ROWCOL row = m_nRow, col = m_nCol;
    StoreCheckValue(m_pGrid, row, col, GetCheckState(style) == 1 ? "0" : "1");
    m_pGrid->OnClickedButtonRowCol(row, col);
}

// --- radio buttons ------------------------------------------------------------------------------

CGXRadioButton::CGXRadioButton(CGXGridCore* grid, WORD id, BOOL draw3d) : CGXControl(grid, id), m_bDraw3d(draw3d)
{
}

std::vector<CRect> CGXRadioButton::ComputeButtonRects(const CRect& rect, const CGXStyle& style) const
{
    std::vector<CRect> rects;
    const auto lines = GXGetChoiceLines(style.GetChoiceList());
    if (lines.empty())
        return rects;
    const CRect inner = GetCellRect(rect, style);
    const int n = static_cast<int>(lines.size());
    for (int i = 0; i < n; ++i) {
        const int top = inner.top + inner.Height() * i / n, bottom = inner.top + inner.Height() * (i + 1) / n;
        const int y = top + (bottom - top - kButtonSize) / 2;
        rects.emplace_back(inner.left, y, inner.left + kButtonSize, y + kButtonSize);
    }
    return rects;
}

void CGXRadioButton::Draw(CDC* dc, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*)
{
    DrawBackground(dc, rect, style);
    const auto lines = GXGetChoiceLines(style.GetChoiceList());
    const auto buttons = ComputeButtonRects(rect, style);
    const int chosen = style.GetIncludeValue() ? std::atoi(style.GetValue()) : -1;
    const BOOL enabled = IsCellEnabled(style);
    CGdiObject* oldFont = dc->GetCurrentFont();
    CGXDrawingAndFormatting::SelectStyleFont(dc, style);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(enabled ? style.GetTextColor() : GetSysColor(COLOR_GRAYTEXT));
    for (size_t i = 0; i < buttons.size(); ++i) {
        const CRect& b = buttons[i];
        CPen outline(PS_SOLID, 1, m_bDraw3d ? GetSysColor(COLOR_BTNSHADOW) : RGB(0, 0, 0));
        CBrush face(enabled ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
        CPen* oldPen = dc->SelectObject(&outline);
        CBrush* oldBrush = dc->SelectObject(&face);
        dc->Ellipse(&b);
        if (static_cast<int>(i) == chosen) {
            CBrush dot(enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
            CPen dotPen(PS_SOLID, 1, enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
            dc->SelectObject(&dot);
            dc->SelectObject(&dotPen);
            dc->Ellipse(b.left + 4, b.top + 4, b.right - 4, b.bottom - 4);
        }
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
        CRect text(b.right + 4, b.top - kButtonSize, rect.right - 2, b.bottom + kButtonSize);
        if (text.left < text.right)
            CGXDrawingAndFormatting::DrawText(dc, lines[i], &text, DT_VCENTER | DT_SINGLELINE);
    }
    if (oldFont)
        dc->SelectObject(oldFont);
}

int CGXRadioButton::HitEntry(CPoint pt) const
{
    if (!m_pGrid)
        return -1;
    const CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    const CRect cell = m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol);
    const auto buttons = ComputeButtonRects(cell, style);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The button and its label answer, across the whole width of the cell.
        const CRect band(buttons[i].left, buttons[i].top, cell.right, buttons[i].bottom);
        if (band.PtInRect(pt))
            return static_cast<int>(i);
    }
    return -1;
}

BOOL CGXRadioButton::LButtonDown(UINT, CPoint pt, UINT)
{
    m_nPressed = CurrentCellTakesInput() ? HitEntry(pt) : -1;
    return m_nPressed >= 0;
}

BOOL CGXRadioButton::LButtonUp(UINT, CPoint pt, UINT)
{
    const int pressed = m_nPressed;
    m_nPressed = -1;
    if (pressed < 0 || !m_pGrid)
        return FALSE;
    if (HitEntry(pt) == pressed) {
        CString value;
        value.Format("%d", pressed);
        const ROWCOL row = m_nRow, col = m_nCol;
        StoreCheckValue(m_pGrid, row, col, value);
        m_pGrid->OnClickedButtonRowCol(row, col);
    }
    return TRUE;
}
