/*
 * Checks points, sizes and rectangles by their arithmetic, their edge cases and the bytes they
 * leave in an archive. Rectangle operations write into the object they are called on and report
 * through the return value whether anything is left, so the tests compare both. The last test
 * covers the small packing and rounding helpers that the types share their integer formats with.
 */
#include "platform/afx/tests/archive_test_support.h"
#include "platform/afx/gdi_types.h"

#include <gtest/gtest.h>

namespace geometry_test {

using namespace afx_test;

// A rectangle holds left <= x < right and top <= y < bottom, so its width is simply 30 - 10 = 20
// and (29, 49) is the last point inside.
TEST(CRectTest, RightAndBottomEdgesAreOutside)
{
    const CRect r(10, 20, 30, 50);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 30);
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 35));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(30, 50));
    const std::pair<CPoint, bool> points[] = {
        {{10, 20}, true}, {{29, 49}, true}, {{30, 20}, false}, {{10, 50}, false}, {{9, 25}, false},
    };
    for (const auto& [pt, inside] : points)
        EXPECT_EQ(r.PtInRect(pt) != FALSE, inside) << pt.x << "," << pt.y;

    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_TRUE(CRect(5, 5, 3, 9).IsRectEmpty());
    // Empty means no width or height, which a reversed rectangle also meets; null means that all
    // four values are zero.
    EXPECT_FALSE(CRect(5, 5, 3, 9).IsRectNull());
    EXPECT_TRUE(CRect().IsRectNull());
}

TEST(CRectTest, NormalizeInflateOffset)
{
    CRect r(30, 50, 10, 20);
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(10, 20, 30, 50));
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(8, 17, 32, 53));
    // The four amounts move left, top, right and bottom inwards: 8+1, 17+2, 32-3, 53-4.
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(9, 19, 29, 49));
    r.OffsetRect(-9, 1);
    EXPECT_EQ(r, CRect(0, 20, 20, 50));
    r.MoveToXY(5, 5);
    EXPECT_EQ(r, CRect(5, 5, 25, 35));
    EXPECT_EQ(r + CPoint(1, 1), CRect(6, 6, 26, 36));
}

TEST(CRectTest, IntersectUnionSubtract)
{
    struct Case
    {
        CRect a, b;
        BOOL intersects;
        CRect intersection, unionRect;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}},  // touching edges only
        {{0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, {0, 0, 0, 0}, {0, 0, 30, 30}},
        {{0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}, {0, 0, 10, 10}},  // empty one is ignored
    };
    for (const Case& c : cases) {
        CRect i, u;
        EXPECT_EQ(i.IntersectRect(&c.a, &c.b), c.intersects);
        EXPECT_EQ(i, c.intersection);
        EXPECT_TRUE(u.UnionRect(&c.a, &c.b));
        EXPECT_EQ(u, c.unionRect);
    }
    CRect e1(1, 1, 1, 1), e2(4, 4, 2, 2), u;
    // With both inputs empty there is nothing to enclose, so the union fails.
    EXPECT_FALSE(u.UnionRect(&e1, &e2));

    CRect s;
    const CRect whole(0, 0, 10, 10), top(0, 0, 10, 4), middle(2, 2, 8, 8);
    EXPECT_TRUE(s.SubtractRect(&whole, &top));
    EXPECT_EQ(s, CRect(0, 4, 10, 10));
    // Only a strip across the full width or height can be cut off and leave a rectangle. middle
    // would leave a hole, so whole comes back unchanged and the call still succeeds.
    EXPECT_TRUE(s.SubtractRect(&whole, &middle));
    EXPECT_EQ(s, whole);
    EXPECT_FALSE(s.SubtractRect(&middle, &whole));
}

TEST(GeometryTest, PointsSizesMulDivAndStoredForms)
{
    EXPECT_EQ(CPoint(5, 7) - CPoint(2, 3), CSize(3, 4));
    EXPECT_EQ(CPoint(5, 7) + CSize(1, 1), CPoint(6, 8));
    // The low word is x and the high word y, each read as signed 16 bits, so 0xFFFE is -2.
    EXPECT_EQ(CPoint(static_cast<LPARAM>(0xFFFE0003)), CPoint(3, -2));
    EXPECT_EQ(MulDiv(10, 3, 4), 8);  // 7.5 rounds away from zero
    EXPECT_EQ(MulDiv(-10, 3, 4), -8);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);

    const CRect r(1, -2, 3, 4);
    const Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<const RECT&>(r); });
    // Left, top, right and bottom as 32-bit integers, lowest byte first; -2 becomes FE FF FF FF.
    EXPECT_EQ(bytes, (Bytes{1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 4, 0, 0, 0}));
    RECT back{};
    Load(bytes, [&](CArchive& ar) { ar >> back; });
    EXPECT_EQ(CRect(back), r);

    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    EXPECT_EQ(MAKELONG(0x1234, 0xABCD), static_cast<LONG>(0xABCD1234u));
    EXPECT_EQ(HIWORD(0xABCD1234u), 0xABCD);
    EXPECT_EQ(sizeof(LOGFONT), 60u);
    // -1 becomes 4294967295 when compared as unsigned, which makes 2 the smaller value.
    EXPECT_EQ(min(-1, 2u), 2u);  // mixed types convert like the platform's macros did
    EXPECT_EQ(max(3, 4.5), 4.5);
}

}  // namespace geometry_test
