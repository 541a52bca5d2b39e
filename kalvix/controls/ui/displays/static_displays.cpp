/*
 * Paints small picture and text windows and passes key presses up to a parent. In the painting
 * classes paintEvent only opens a CPaintDC and calls PaintTo, which puts back the fonts, brushes,
 * colours and modes it changes on the context. CStaticBitmap loads its picture when the id is set
 * and just stretches it at paint time, while CSimpleControlStatic and CSmallTuvelWnd read their
 * resources and lay out their text afresh at every paint. Their text is a plain public field, so
 * the owner has to ask for a repaint after writing it.
 */
#include "kalvix/controls/ui/displays/static_displays.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QApplication>
#include <QKeyEvent>
#include <memory>

// Whether the parent accepted the key is recorded in the copy alone, so the caller still has to
// settle the original event itself.
bool ForwardKeyToParent(QWidget* widget, QKeyEvent* event)
{
    QWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (!parent)
        return false;
    QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                   static_cast<ushort>(event->count()));
    QApplication::sendEvent(parent, &copy);
    return true;
}

// --- CStaticBitmap -----------------------------------------------------------------

CStaticBitmap::CStaticBitmap(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CStaticBitmap::~CStaticBitmap() = default;

// A repeated non-zero id returns before anything is loaded, counted or repainted, even after a
// failed load, since the id is stored either way. Id 0 passes the test so that it can clear the
// picture.
int CStaticBitmap::SetBitmap(UINT id)
{
    if (id != 0 && id == m_nBitmapId)
        return 1;
    m_nBitmapId = id;
    m_picture = QImage();
    QImage image;
    if (id != 0 && kalvix::ui::LoadBitmapResource(id, image))
        m_picture = image;
    ++m_nLoads;
    update();
    return 1;
}

// Has no shortcut for a repeated id, because the same resource may be wanted with other colours.
int CStaticBitmap::SetBitmap(UINT id, COLORREF replaced, COLORREF replacement)
{
    m_nBitmapId = id;
    m_picture = QImage();
    if (id != 0) {
        const std::unique_ptr<CBitmap> bitmap = LoadBitmapReplacingColour(id, replaced, replacement);
        if (bitmap && bitmap->IsCreated())
            m_picture = bitmap->Image();
    }
    ++m_nLoads;
    update();
    return 1;
}

void CStaticBitmap::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CStaticBitmap::PaintTo(CDC* target)
{
    if (m_picture.isNull())
        return;
    const CRect client(0, 0, width(), height());
    const int oldMode = target->SetStretchBltMode(HALFTONE);
    target->DrawImage(&client, m_picture);
    target->SetStretchBltMode(oldMode);
}

// --- CSubclassedStatic -------------------------------------------------------------

CSubclassedStatic::CSubclassedStatic(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

CSubclassedStatic::~CSubclassedStatic() = default;

// Accepts the event in either case; an ignored one would be passed on by Qt and reach the parent a
// second time.
void CSubclassedStatic::keyPressEvent(QKeyEvent* event)
{
    ForwardKeyToParent(this, event);
    event->accept();
}

// --- CSimpleControlStatic ------------------------------------------------------------

CSimpleControlStatic::CSimpleControlStatic(UINT bitmapId, QWidget* parent) : QWidget(parent), m_nBitmapId(bitmapId)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CSimpleControlStatic::~CSimpleControlStatic() = default;

void CSimpleControlStatic::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CSimpleControlStatic::PaintTo(CDC* dc)
{
    const CRect c(0, 0, width(), height());
    dc->FillSolidRect(&c, RGB(255, 255, 255));
    {
        CPen pen(PS_SOLID, 1, RGB(132, 130, 132));
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
        dc->Rectangle(c.left + 2, c.top + 2, c.right - 2, c.bottom - 2);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    int height = 0;
    // A text that is not a number, or a height outside 8 to 30, gives 10; the result overwrites
    // m_nFontHeight at each paint.
    if (!ParseLeadingInt(LoadStringText(IDS_SIMPLE_CONTROL_FONT_HEIGHT).c_str(), height) || height < 8 || height > 30)
        height = 10;
    m_nFontHeight = height;
    CFont font;
    font.CreateFont(m_nFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, GetUICharSet(), OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, m_strFaceName.GetString());
    CFont* oldFont = dc->SelectObject(&font);
    int bw = 0;
    CBitmap picture;
    const SColourMap grey{RGB(0xC0, 0xC0, 0xC0), RGB(255, 255, 255)};
    if (m_nBitmapId != 0 && LoadBitmapWithColourMap(&picture, m_nBitmapId, &grey, 1)) {
        bw = picture.Width();
        const int bh = picture.Height();
        // Leaves 15 pixels on either side of the picture: one 32 wide is drawn at x 15 and the
        // text starts at 62. Without a picture the text starts at 30.
        const int box = bw + 30;
        BlitBitmap(dc, &picture, c.left + (box - bw) / 2, c.top + (c.Height() - bh) / 2, bw, bh);
    }
    CRect text(bw + 30, c.top, c.right - 10, c.bottom);
    // DT_CALCRECT draws nothing and only sizes the wrapped text. The drawing call needs the same
    // width and DT_WORDBREAK, or its lines would not match the measured height. In a panel 60
    // high, a text of 32 runs from y 14 to 46.
    CRect measure = text;
    dc->DrawText(m_strText, &measure, DT_CALCRECT | DT_WORDBREAK);
    text.top = c.top + (c.Height() - measure.Height()) / 2;
    text.bottom = text.top + measure.Height();
    m_nTextLeft = text.left;
    const COLORREF oldText = dc->SetTextColor(0);
    const COLORREF oldBk = dc->SetBkColor(RGB(255, 255, 255));
    dc->DrawText(m_strText, &text, DT_WORDBREAK);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBk);
    dc->SelectObject(oldFont);
}

// --- CSmallTuvelWnd -------------------------------------------------------------------

CSmallTuvelWnd::CSmallTuvelWnd(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CSmallTuvelWnd::~CSmallTuvelWnd() = default;

// The label's own painting is not called, so m_strText is shown and not a text given to
// QLabel::setText.
void CSmallTuvelWnd::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

// The parts are appended clockwise from the top-right corner, because Polygon joins the points in
// their order. The outline goes 10 beyond the text box at the top, bottom and left but ends at its
// right edge: a box of 60, 20, 200, 50 gives 50, 10, 200, 60, without the tail.
std::vector<POINT> CSmallTuvelWnd::BubbleOutline(int left, int top, int right, int bottom)
{
    std::vector<POINT> points;
    auto arc = [&points](POINT p0, POINT p1, int type) {
        const std::vector<POINT> part = MakeQuarterArc(p0, p1, type);
        AppendPoints(points, part.data(), static_cast<int>(part.size()));
    };
    const int middle = (bottom + 10) - ((bottom + 10) - (top - 10)) / 2;
    arc({right - 10, top}, {right, top}, 1);                 // top-right
    AppendTwoPoints(points, right, top, right, bottom);      // right edge
    arc({right - 10, bottom}, {right, bottom}, 2);           // bottom-right
    AppendTwoPoints(points, right - 10, bottom + 10, left, bottom + 10);  // bottom edge
    arc({left - 10, bottom}, {left, bottom}, 3);             // bottom-left
    // Runs upwards to keep the clockwise order. For a box of 60, 20, 200, 50 middle is 60 - 50 / 2
    // = 35, which puts the tip at 45, 35.
    const POINT tail[3] = {{left - 10, middle + 5}, {left - 15, middle}, {left - 10, middle - 5}};
    AppendPoints(points, tail, 3);
    arc({left - 10, top}, {left, top}, 4);                   // top-left
    AppendTwoPoints(points, left, top - 10, right - 10, top - 10);  // top edge
    return points;
}

void CSmallTuvelWnd::PaintTo(CDC* dc)
{
    const CRect c(0, 0, width(), height());
    dc->FillSolidRect(&c, RGB(255, 255, 255));
    int bw = 0, bh = 0;
    CBitmap character;
    QImage image;
    if (kalvix::ui::LoadBitmapResource(IDB_ASSISTANT_CHARACTER, image) && character.CreateFromImage(image)) {
        bw = image.width();
        bh = image.height();
        BlitBitmap(dc, &character, 0, 0, bw, bh);
    }
    int fontHeight = 0;
    if (!ParseLeadingInt(LoadStringText(IDS_ASSISTANT_BUBBLE_FONT_HEIGHT).c_str(), fontHeight) || fontHeight <= 0)
        fontHeight = 15;
    CFont font;
    font.CreateFont(fontHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, GetUICharSet(), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, LoadStringText(IDS_ASSISTANT_BUBBLE_FACE).c_str());
    CFont* oldFont = dc->SelectObject(&font);
    // The 15 pixels are the reach of the tail, so its tip touches the picture's right edge: beside
    // a picture 80 wide the text starts at 95 and the tip is at 80.
    CRect measure(c.left + bw + 15, c.top, c.right - 10, c.bottom);
    dc->DrawText(m_strText, &measure, DT_CALCRECT | DT_WORDBREAK);
    const int th = measure.Height();
    const int top = c.top + (bh - th) / 2;
    const int bottom = top + th;
    const int left = c.left + bw + 15;
    const int right = c.right;
    m_textBox.SetRect(left, top, right, bottom);

    const std::vector<POINT> outline = BubbleOutline(left, top, right, bottom);
    CBrush bubble(RGB(255, 255, 191));
    CBrush* oldBrush = dc->SelectObject(&bubble);
    dc->Polygon(outline.data(), static_cast<int>(outline.size()));
    dc->SelectObject(oldBrush);

    const int bubbleHeight = (bottom + 10) - (top - 10);
    // The top comes out at the measured top again, as the bubble is 20 higher than the text. The
    // right edge stays 10 short, as in measuring, so that the lines break at the same words.
    CRect text(left, (top - 10) + (bubbleHeight - th) / 2, right - 10, c.bottom);
    text.bottom = text.top + th;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(RGB(0, 0, 0));
    dc->DrawText(m_strText, &text, DT_WORDBREAK | DT_NOCLIP);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}
