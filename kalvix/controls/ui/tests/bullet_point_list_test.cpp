// The bullet list's layout: the first line centred on its bullet, the rows'
// gaps, spreading, markers of other kinds, and the bullet marks.
#include "kalvix/controls/ui/bullet_point_list.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace bullet_point_list_test {

// The item is made on the heap for AddItem to take over. Where AddItem refuses it, the caller
// still has to delete it, as the test with the orphan list does.
SBulletPointItem* Item(int kind, const char* text)
{
    auto* item = new SBulletPointItem;
    item->kind = kind;
    item->text = text;
    return item;
}

// A list 300 wide in a parent, with the font the checks measure against.
struct SListFixture {
    QWidget parent;
    // Owned by parent as its child widget, so the fixture never deletes it.
    CBulletPointList* list;
    CFont font;
    int lineHeight = 0;
    explicit SListFixture(int height)
    {
        list = new CBulletPointList(&parent);
        list->resize(300, height);
        font.CreatePointFont(90, "DejaVu Sans");
        list->m_pCustomFont = &font;
        // A one-pixel image is enough to measure on: DT_CALCRECT only sets the rectangle and draws
        // nothing. Measuring the line here keeps the expected positions independent of the font
        // actually found on the machine.
        QImage scratch(1, 1, QImage::Format_RGB32);
        CDC dc(&scratch);
        dc.SelectObject(&font);
        CRect line(0, 0, 0, 0);
        dc.DrawText(CString("A"), &line, DT_CALCRECT | DT_SINGLELINE);
        lineHeight = line.Height();
    }
};

TEST(BulletPointList, FirstLineCentresOnItsBulletAndRowsFollow)
{
    kalvix::ui::test::App();
    SListFixture f(400);
    // Without spreading the rows keep their natural distances, which the sums below rely on.
    f.list->m_bSpread = 0;
    f.list->AddItem(Item(0, "First"));
    f.list->AddItem(Item(0, "Second"));
    f.list->AddItem(Item(2, ""));
    f.list->Layout();
    const QRect text = f.list->GetItem(0)->textWindow->geometry();
    EXPECT_EQ(text.top(), 1 + 6 - f.lineHeight / 2);
    // Left margin 1, marker 13 and a gap of 10 put the text at x = 24.
    EXPECT_EQ(text.left(), 1 + 13 + 10);
    EXPECT_EQ(f.list->GetItem(0)->marker->geometry(), QRect(1, 1, 13, 13));
    // A row ends at the lower of its text and its marker, the marker's end being 1 + 13 = 14, and
    // the next row starts 3 below. QRect::bottom() is the last row inside the rectangle, hence the
    // + 1.
    const int next = 3 + std::max(text.bottom() + 1, 14);
    EXPECT_EQ(f.list->GetItem(1)->marker->y(), next);
    // Kind 2 keeps the x of the item before it; an empty text is one blank.
    EXPECT_EQ(f.list->GetItem(2)->textWindow->x(), 1 + 13 + 10 - 13 - 10);
    EXPECT_EQ(f.list->GetItem(2)->text, CString(" "));
}

// The first list gives the natural row tops and the height they need; the second gets 50 more than
// that and leaves spreading at its default. Each gap then grows by 20, so the first row stays, the
// second moves down 20 and the third 40.
TEST(BulletPointList, SpareHeightIsSharedOut)
{
    kalvix::ui::test::App();
    SListFixture f(400);
    f.list->m_bSpread = 0;
    for (const char* text : {"A", "B", "C"})
        f.list->AddItem(Item(0, text));
    f.list->Layout();
    std::vector<int> tops;
    for (int i = 0; i < 3; ++i)
        tops.push_back(f.list->GetItem(i)->marker->y());
    const int end = 3 + f.list->GetContentBottom();
    SListFixture g(end + 50);
    for (const char* text : {"A", "B", "C"})
        g.list->AddItem(Item(0, text));
    g.list->Layout();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g.list->GetItem(i)->marker->y(), tops[static_cast<size_t>(i)] + 20 * i) << i;
}

TEST(BulletPointList, ItemsWithoutParentOrPictureGetNoWindows)
{
    kalvix::ui::test::App();
    // A list without a parent widget refuses items: nothing is stored at index 0, and the item
    // stays the caller's to delete.
    CBulletPointList orphan;
    auto* item = Item(0, "x");
    orphan.AddItem(item);
    EXPECT_EQ(orphan.GetItem(0), nullptr);
    delete item;
    SListFixture f(200);
    // For a picture item this indent replaces the marker's width and gap: the text starts at 1 + 4
    // = 5, even though there is no picture and so no marker window.
    f.list->m_nPictureIndent = 4;
    f.list->AddItem(Item(1, "No picture"));
    f.list->Layout();
    EXPECT_EQ(f.list->GetItem(0)->marker, nullptr);
    EXPECT_EQ(f.list->GetItem(0)->textWindow->x(), 5);
}

TEST(BulletPointList, CustomBackgroundFillsTheListAndItsTexts)
{
    kalvix::ui::test::App();
    SListFixture f(120);
    f.list->m_bSpread = 0;
    f.list->AddItem(Item(0, "Plug the logger in"));
    CBrush brush(RGB(0x20, 0x80, 0x40));
    // The flag, the colour and the brush are set together. The list keeps only a pointer to the
    // brush, which therefore has to live until the painting is done.
    f.list->m_bCustomBackground = 1;
    f.list->m_clrBackground = RGB(0x20, 0x80, 0x40);
    f.list->m_pBackgroundBrush = &brush;
    // No Layout call comes before this: painting the list for the first time lays it out, and the
    // check on the next line confirms it.
    const QImage shown = f.list->grab().toImage();
    ASSERT_TRUE(f.list->IsLaidOut());
    // Below the one line the list's own area; the text's right margin is the
    // text window's background.
    EXPECT_EQ(shown.pixel(150, 100), qRgb(0x20, 0x80, 0x40));
    const QRect text = f.list->GetItem(0)->textWindow->geometry();
    EXPECT_EQ(shown.pixel(text.right() - 1, text.bottom() - 1), qRgb(0x20, 0x80, 0x40));

    // Without a brush the setting changes nothing.
    SListFixture g(120);
    g.list->AddItem(Item(0, "x"));
    g.list->m_bCustomBackground = 1;
    g.list->m_clrBackground = RGB(0x20, 0x80, 0x40);
    EXPECT_NE(g.list->grab().toImage().pixel(150, 100), qRgb(0x20, 0x80, 0x40));
}

TEST(BulletPointStaticControl, MarksByStyle)
{
    kalvix::ui::test::App();
    for (int style : {0, 1, 2}) {
        CBulletPointStaticControl bullet;
        bullet.resize(13, 13);
        bullet.SetStyle(style);
        bullet.SetColour(RGB(255, 0, 0));
        QImage image(13, 13, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            CDC dc(&image);
            // The bullet is painted straight into the image. The device context is flushed and
            // closed before the pixels are read, as drawing may still be pending until then.
            bullet.PaintTo(&dc);
            dc.Flush();
        }
        // Box (3, 3)-(9, 9) around the centre (6, 6).
        if (style == 0) {
            // Style 0 fills the whole box. The right and bottom edges at 9 are exclusive, so (8,
            // 8) is its last pixel.
            EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0));
            EXPECT_EQ(image.pixel(8, 8), qRgb(255, 0, 0));
        } else if (style == 1) {
            // Style 1 is round: the centre is filled while the box's corner stays white.
            EXPECT_EQ(image.pixel(6, 6), qRgb(255, 0, 0));
            EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255));
        } else {
            // Style 2 is hollow: the edge is coloured, the pixel just inside it is white, and a
            // mark within the box passes through (5, 6).
            EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0));
            EXPECT_EQ(image.pixel(4, 4), qRgb(255, 255, 255));
            EXPECT_EQ(image.pixel(5, 6), qRgb(255, 0, 0));
        }
    }
}

}  // namespace bullet_point_list_test
