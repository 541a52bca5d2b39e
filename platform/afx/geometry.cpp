#include "platform/afx/geometry.h"

#include "platform/afx/archive.h"

#include <algorithm>
#include <cmath>

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    const long long product = static_cast<long long>(nNumber) * nNumerator;
    // Round half away from zero.
    long long q = product / nDenominator;
    const long long r = product % nDenominator;
    if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(nDenominator)))
        q += ((product < 0) != (nDenominator < 0)) ? -1 : 1;
    if (q > 0x7FFFFFFFLL || q < -0x7FFFFFFFLL - 1)
        return -1;
    return static_cast<int>(q);
}

CPoint::CPoint(LPARAM dwPoint)
    : POINT{static_cast<SHORT>(LOWORD(static_cast<std::uint64_t>(dwPoint))),
            static_cast<SHORT>(HIWORD(static_cast<std::uint64_t>(dwPoint)))}
{}

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2)
{
    return ::IntersectRect(this, lpRect1, lpRect2);
}
BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2)
{
    return ::UnionRect(this, lpRect1, lpRect2);
}

BOOL CRect::SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2)
{
    CRect result(*lpRectSrc1);
    CRect cut;
    if (!cut.IntersectRect(lpRectSrc1, lpRectSrc2)) {
        *this = result;
        return !result.IsRectEmpty();
    }
    // Only a cut spanning a whole side leaves a rectangle.
    const bool fullWidth = cut.left <= result.left && cut.right >= result.right;
    const bool fullHeight = cut.top <= result.top && cut.bottom >= result.bottom;
    if (fullWidth && fullHeight)
        result.SetRectEmpty();
    else if (fullWidth) {
        if (cut.top <= result.top)
            result.top = cut.bottom;
        else if (cut.bottom >= result.bottom)
            result.bottom = cut.top;
    } else if (fullHeight) {
        if (cut.left <= result.left)
            result.left = cut.right;
        else if (cut.right >= result.right)
            result.right = cut.left;
    }
    *this = result;
    return !result.IsRectEmpty();
}

BOOL IntersectRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2)
{
    const RECT r{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
                 std::min(lprcSrc1->right, lprcSrc2->right), std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    if (r.left >= r.right || r.top >= r.bottom) {
        *lprcDst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2)
{
    const bool empty1 = IsRectEmpty(lprcSrc1);
    const bool empty2 = IsRectEmpty(lprcSrc2);
    if (empty1 && empty2) {
        *lprcDst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (empty1) {
        *lprcDst = *lprcSrc2;
        return TRUE;
    }
    if (empty2) {
        *lprcDst = *lprcSrc1;
        return TRUE;
    }
    *lprcDst = RECT{std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
                    std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
    return TRUE;
}

BOOL PtInRect(LPCRECT lprc, POINT pt)
{
    return CRect(*lprc).PtInRect(pt);
}
BOOL IsRectEmpty(LPCRECT lprc)
{
    return !lprc || lprc->left >= lprc->right || lprc->top >= lprc->bottom;
}

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    if (!lprc)
        return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc)
        return FALSE;
    lprc->left += dx;
    lprc->right += dx;
    lprc->top += dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc)
        return FALSE;
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
    return TRUE;
}

CArchive& operator<<(CArchive& ar, const POINT& pt)
{
    return ar << pt.x << pt.y;
}
CArchive& operator>>(CArchive& ar, POINT& pt)
{
    return ar >> pt.x >> pt.y;
}
CArchive& operator<<(CArchive& ar, const SIZE& size)
{
    return ar << size.cx << size.cy;
}
CArchive& operator>>(CArchive& ar, SIZE& size)
{
    return ar >> size.cx >> size.cy;
}
CArchive& operator<<(CArchive& ar, const RECT& rect)
{
    return ar << rect.left << rect.top << rect.right << rect.bottom;
}
CArchive& operator>>(CArchive& ar, RECT& rect)
{
    return ar >> rect.left >> rect.top >> rect.right >> rect.bottom;
}
