/*
 * Carries out GDI-style device context calls with a QPainter, on an attached painter, a caller's
 * QImage or a bitmap selected into a memory DC. Drawing calls read the current attributes from one
 * State record and pass through Impl::Begin, which rebuilds clip, transform, composition mode and
 * hints and leaves the painter without pen or brush, so each operation sets its own afterwards.
 * Thin lines are worked out pixel by pixel here, while wide pens, curves, text and pictures go to
 * Qt. A DC must be given a target before it can draw, and DeleteDC ends the painter and gives
 * borrowed objects back.
 */
#include "platform/ui/dc.h"

#include "platform/afx/afxstring.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/sys_colors.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

using kalvix::ui::ToQColor;
using kalvix::ui::ToQString;

namespace {

// Maps the pen and brush mix codes that combine source and destination onto Qt's raster
// operations. R2_BLACK, R2_WHITE and R2_COPYPEN are answered earlier, in RopMode, and so have no
// case here.
QPainter::CompositionMode Rop2Mode(int rop2)
{
    switch (rop2) {
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Blit codes that take a source, as composition modes.
std::optional<QPainter::CompositionMode> BlitMode(DWORD rop)
{
    // An empty result means the code is not a plain source blit. DrawImage then hands the code on
    // to BitBlt, and StretchBlt reports failure.
    switch (rop) {
    case SRCCOPY: return QPainter::CompositionMode_Source;
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case SRCERASE: return QPainter::RasterOp_SourceAndNotDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case NOTSRCERASE: return QPainter::RasterOp_NotSourceAndNotDestination;
    case MERGEPAINT: return QPainter::RasterOp_NotSourceOrDestination;
    default: return std::nullopt;
    }
}

// The pixels of a thin line from a to b, the end point left out, in the
// order they are drawn (Bresenham).
void LinePixels(QPoint a, QPoint b, std::vector<QPoint>& out)
{
    // For (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2; the pixels appended are (0,0),
    // (1,0) and (2,1), and the loop stops on reaching (3,1). Equal end points append nothing. The
    // list is added to, not cleared, so several segments can share it.
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    int err = dx + dy;
    while (x != b.x() || y != b.y()) {
        out.emplace_back(x, y);
        const int e2 = 2 * err;
        // Both tests use the same e2, taken before err changes, so one pass may step in x and in
        // y, which gives a diagonal move.
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
}

// Lengths in pixels, drawn and skipped by turns, beginning with a drawn one. The number of entries
// must stay even: DrawPixels tells dash from gap by the parity of the index, and an odd list would
// swap them at each wrap. An empty list stands for a solid line.
std::vector<int> StylePattern(int style)
{
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Makes a QString from a byte string. A negative count means the text ends at its zero byte;
// otherwise exactly count bytes are read, with no search for a terminator. Null text gives an
// empty string whatever the count.
QString DecodeText(LPCTSTR text, int count)
{
    if (!text)
        return QString();
    const size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    return ToQString(std::string_view(text, length));
}

} // namespace

// Holds the target being drawn on, the attributes in force with their saved copies, and the
// helpers that turn both into painter calls.
struct CDC::Impl
{
    // Painter is a painter lent by the caller, Image a picture lent by the caller, Memory a bitmap
    // selected into the DC. For the last two the DC runs a painter of its own.
    enum class Target { None, Painter, Image, Memory };

    // Values set by SetDeviceCaps, which take precedence over those GetDeviceCaps works out. Reset
    // leaves them and the printing flag alone.
    std::map<int, int> caps;
    bool printing = false;

    // Everything SaveDC stores and RestoreDC brings back. The target and the selected bitmap are
    // outside it, so restoring does not switch bitmaps.
    struct State
    {
        // The three pointers are what SelectObject and the GetCurrent calls hand back. Drawing
        // reads the copies below instead, so it does not follow these pointers.
        CPen* pen = nullptr;
        CBrush* brush = nullptr;
        CFont* font = nullptr;
        CPen penCopy;
        CBrush brushCopy;
        CFont fontCopy;
        COLORREF text = RGB(0, 0, 0);
        COLORREF bk = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        int stretch = BLACKONWHITE;
        UINT align = TA_LEFT | TA_TOP;
        QPoint viewportOrg;
        QPoint windowOrg;
        // Already shifted by the origins when stored, so a later change of viewport or window
        // origin does not move it. Empty means the DC adds no clip of its own.
        std::optional<QRect> clip;   // device coordinates
        QPoint position;             // logical
    };

    Target target = Target::None;
    // Borrowed, not owned: the caller's painter must stay alive until Detach or DeleteDC, because
    // its state is restored there.
    QPainter* external = nullptr;
    std::unique_ptr<QPainter> own;
    // Points at the caller's QImage or into the selected bitmap, and is null for an attached
    // painter. The DC does not own it.
    QImage* image = nullptr;
    CBitmap* bitmap = nullptr;
    // The 1 by 1 bitmap a memory DC starts with, and the one selected again when SelectObject gets
    // a null bitmap.
    CBitmap defaultBitmap;
    // The transform the attached painter arrived with. It is applied after the DC's own offset,
    // and stays the identity for images and memory DCs.
    QTransform baseTransform;
    bool externalSaved = false;
    // The clipping an attached painter came with; the DC's own clip lies
    // inside it and every operation starts again from it.
    bool baseClipping = false;
    QRegion baseClip;

    State s;
    std::vector<State> saved;

    Impl() { Reset(); }

    // Returns to the default attributes with the stock pen, brush and font, and forgets all saved
    // levels. Pointers and copies are set together so that what is reported as selected matches
    // what is drawn with.
    void Reset()
    {
        s = State();
        s.pen = static_cast<CPen*>(GetStockObject(BLACK_PEN));
        s.brush = static_cast<CBrush*>(GetStockObject(WHITE_BRUSH));
        s.font = static_cast<CFont*>(GetStockObject(SYSTEM_FONT));
        s.penCopy = *s.pen;
        s.brushCopy = *s.brush;
        s.fontCopy = *s.font;
        saved.clear();
    }

    // Logical to device shift. With a viewport origin of (10,0) and a window origin of (3,0) the
    // offset is (7,0), so logical x 5 lands on device x 12. There is no scaling between the two.
    QPoint Offset() const { return s.viewportOrg - s.windowOrg; }
    QPoint ToDevice(int x, int y) const { return QPoint(x, y) + Offset(); }

    // Gives the painter of the current target, opening the DC's own one on first use and again
    // after Flush. Null means there is nothing to draw on, and Begin passes that null on to its
    // callers.
    QPainter* Painter()
    {
        switch (target) {
        case Target::Painter:
            return external;
        case Target::Image:
        case Target::Memory:
            if (!image || image->isNull())
                return nullptr;
            if (!own)
                own = std::make_unique<QPainter>();
            // An active painter is kept as it is, even if the image pointer has changed since.
            // Code that changes the image must therefore call EndOwnPainter first.
            if (!own->isActive())
                own->begin(image);
            return own.get();
        default:
            return nullptr;
        }
    }

    // Ends painting but keeps the QPainter object, which Painter() can begin again. An attached
    // external painter is not touched.
    void EndOwnPainter()
    {
        if (own && own->isActive())
            own->end();
    }

    QSize DeviceSize() const
    {
        if (image)
            return image->size();
        if (external && external->device())
            return QSize(external->device()->width(), external->device()->height());
        return QSize();
    }

    // The picture that pixels can be read from, if any.
    const QImage* ReadableImage() const
    {
        if (image)
            return image;
        // The cast to QImage is valid only because devType() says the device is an image. Painters
        // on other devices, such as widgets, give no pixels to read.
        if (external && external->device() && external->device()->devType() == QInternal::Image)
            return static_cast<const QImage*>(external->device());
        return nullptr;
    }

    // Puts the painter in the state the next operation needs. What the
    // painter has already is not set again: each setting costs Qt a round
    // through its paint engine, and a grid's screen makes thousands of calls.
    QPainter* Begin(QPainter::CompositionMode mode)
    {
        QPainter* p = Painter();
        if (!p)
            return nullptr;
        // Antialiasing is turned off so that shapes cover whole pixels, text antialiasing is
        // turned on, and pictures are scaled smoothly only when the stretch mode is HALFTONE.
        QPainter::RenderHints hints = p->renderHints();
        hints &= ~QPainter::RenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        hints |= QPainter::TextAntialiasing;
        if (s.stretch == HALFTONE)
            hints |= QPainter::SmoothPixmapTransform;
        if (hints != p->renderHints()) {
            // Takes away every hint not wanted and then adds those wanted, so hints left by the
            // owner of an attached painter do not linger.
            p->setRenderHints(~hints, false);
            p->setRenderHints(hints, true);
        }
        // The base clip is in device coordinates and has to be set under the identity transform.
        // The DC's own clip is then intersected under the base transform, without the origin
        // offset. Setting the region first replaces whatever clip an earlier operation left.
        if (target == Target::Painter && baseClipping) {
            p->setTransform(QTransform());
            p->setClipRegion(baseClip);
            p->setTransform(baseTransform);
            if (s.clip)
                p->setClipRect(*s.clip, Qt::IntersectClip);
        } else if (s.clip) {
            // With no base clip, the DC's rectangle replaces the painter's clip. It is set under
            // the base transform alone because the offset is already part of the stored rectangle.
            p->setTransform(baseTransform);
            p->setClipRect(*s.clip);
        } else if (p->hasClipping()) {
            // Neither clip is in force, so one left from before has to go, for instance the one
            // DrawText puts around its rectangle.
            p->setClipping(false);
        }
        // Qt applies the left factor first: the point is moved by the DC's offset, then mapped by
        // the transform the painter came with. This comes after the clip branches because they set
        // transforms of their own.
        const QTransform transform = QTransform::fromTranslate(Offset().x(), Offset().y()) * baseTransform;
        if (p->transform() != transform)
            p->setTransform(transform);
        if (p->compositionMode() != mode)
            p->setCompositionMode(mode);
        // Brush and pen are emptied so that an operation which sets neither paints nothing.
        // Ellipse, RoundRect and the wide-pen Rectangle count on this when they skip a setting.
        if (p->brush().style() != Qt::NoBrush)
            p->setBrush(Qt::NoBrush);
        if (p->pen().style() != Qt::NoPen)
            p->setPen(Qt::NoPen);
        return p;
    }

    bool PenDrawsNothing() const { return s.penCopy.IsNull() || s.rop2 == R2_NOP; }

    // The colour a pen or brush operation puts down under the ROP2 codes that
    // ignore the source.
    QColor RopColour(COLORREF colour) const
    {
        if (s.rop2 == R2_BLACK) return Qt::black;
        if (s.rop2 == R2_WHITE) return Qt::white;
        return ToQColor(colour);
    }

    // Belongs together with RopColour: for R2_BLACK and R2_WHITE the fixed colour comes from there
    // and is painted plainly, so using one without the other gives the wrong result.
    QPainter::CompositionMode RopMode() const
    {
        if (s.rop2 == R2_BLACK || s.rop2 == R2_WHITE || s.rop2 == R2_COPYPEN)
            return QPainter::CompositionMode_SourceOver;
        return Rop2Mode(s.rop2);
    }

    // Thin pen: draws the pixels of the path a->b->..., each end point but the
    // last of the path included. The style pattern runs on along the path.
    void DrawThinPath(const std::vector<QPoint>& path, bool closed)
    {
        // A path of one point draws nothing.
        if (path.size() < 2 || PenDrawsNothing())
            return;
        // All segments go into one list. Each leaves out its end point, which the next one
        // supplies as its start, so a shared corner is painted once. Under an inverting mode such
        // as R2_XORPEN, painting it twice would cancel it.
        std::vector<QPoint> pixels;
        for (size_t i = 0; i + 1 < path.size(); ++i)
            LinePixels(path[i], path[i + 1], pixels);
        // The closing segment runs from the last point back to the first and stops just before it,
        // as the first point is already at the head of the list.
        if (closed)
            LinePixels(path.back(), path.front(), pixels);
        DrawPixels(pixels);
    }

    // Paints an ordered pixel list with the pen's colour and style. The order matters: runs are
    // found between neighbours in the list, and the dash pattern is counted along it.
    void DrawPixels(const std::vector<QPoint>& pixels)
    {
        if (pixels.empty())
            return;
        QPainter* p = Begin(RopMode());
        if (!p)
            return;
        const std::vector<int> pattern = StylePattern(s.penCopy.GetStyle());
        if (pattern.empty()) {
            // Straight runs of neighbouring pixels along a row or a column
            // are filled as one rectangle each (every pixel of the list still
            // painted exactly once); the rest are drawn as points.
            const QColor colour = RopColour(s.penCopy.GetColor());
            // A recorded page (the print preview's) is played back smaller
            // than it was drawn, where a rectangle one pixel high covers no
            // pixel's centre and the line is lost: there the runs are lines
            // of a one-pixel pen (square ends cover the rectangle's pixels),
            // which keep at least a device pixel, as a printer's lines do,
            // and grow with the page drawn larger. Only where the colour is
            // put down as it is.
            const bool recorded = p->device() != nullptr && p->device()->devType() == QInternal::Picture
                                  && p->compositionMode() == QPainter::CompositionMode_SourceOver;
            std::vector<QLineF> runs;
            std::vector<QPoint> singles;
            const size_t n = pixels.size();
            size_t i = 0;
            while (i < n) {
                size_t j = i + 1;
                if (j < n) {
                    const QPoint step = pixels[j] - pixels[i];
                    // A sum of 1 means the next pixel touches this one along a row or column; a
                    // diagonal step gives 2 and starts no run. For (0,0), (1,0), (2,1) the first
                    // two become one run and (2,1) is left as a single point.
                    if (std::abs(step.x()) + std::abs(step.y()) == 1) {
                        // The run grows only while the step is the same, so it ends at a corner or
                        // where the line turns back.
                        while (j + 1 < n && pixels[j + 1] - pixels[j] == step)
                            ++j;
                        // A run may go left or up, and the fill below sorts its ends with min and
                        // max. A QRect made from two points includes both, so the end pixel is
                        // covered.
                        const QPoint a = pixels[i], b = pixels[j];
                        if (recorded)
                            runs.emplace_back(a.x() + 0.5, a.y() + 0.5, b.x() + 0.5, b.y() + 0.5);
                        else
                            p->fillRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                                              QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
                                        colour);
                        i = j + 1;
                        continue;
                    }
                }
                singles.push_back(pixels[i]);
                i = j;
            }
            if (!runs.empty()) {
                // The run ends were put on pixel centres, half a pixel in, and square caps add
                // half a pixel at each end. A run from pixel 2 to pixel 5 therefore covers 2.0 to
                // 6.0.
                p->setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::SquareCap));
                p->drawLines(runs.data(), static_cast<int>(runs.size()));
            }
            if (!singles.empty()) {
                // Width 0 is Qt's cosmetic pen, one device pixel wide under any transform.
                p->setPen(QPen(colour, 0));
                p->drawPoints(singles.data(), static_cast<int>(singles.size()));
            }
            return;
        }
        // Styled line: each pixel is sorted into dash or gap first, so that both groups can be
        // drawn with one pen setting each.
        QPolygon on, off;
        size_t entry = 0;
        int left = pattern[0];
        for (const QPoint& pt : pixels) {
            (entry % 2 == 0 ? on : off).append(pt);
            // Counts down the current stretch and moves to the next, wrapping at the end. With
            // PS_DOT, pixels 0 to 2 are drawn, 3 to 5 are a gap, and 6 starts over. The count is
            // not restarted at the corners of the path.
            if (--left == 0) {
                entry = (entry + 1) % pattern.size();
                left = pattern[entry];
            }
        }
        p->setPen(QPen(RopColour(s.penCopy.GetColor()), 0));
        if (!on.isEmpty())
            p->drawPoints(on);
        // In OPAQUE mode the gaps are filled with the background colour; in TRANSPARENT mode they
        // keep what lies beneath.
        if (s.bkMode == OPAQUE && !off.isEmpty()) {
            p->setPen(QPen(RopColour(s.bk), 0));
            p->drawPoints(off);
        }
    }

    // Width 0 counts as thin too. Thin straight lines take the pixel path of DrawThinPath, wider
    // ones Qt's stroker.
    bool ThinPen() const { return s.penCopy.GetWidth() <= 1; }

    // Takes width and style from the pen object, but the colour from RopColour, so that R2_BLACK
    // and R2_WHITE also hold for wide pens.
    QPen WidePen() const
    {
        QPen pen = s.penCopy.ToQPen();
        pen.setColor(RopColour(s.penCopy.GetColor()));
        return pen;
    }

    QBrush FillBrush() const
    {
        QBrush brush = s.brushCopy.ToQBrush();
        // A brush without a style is passed on untouched, and drawing with it fills nothing.
        if (brush.style() != Qt::NoBrush)
            brush.setColor(RopColour(s.brushCopy.GetColor()));
        return brush;
    }

    bool BrushDrawsNothing() const { return s.brushCopy.IsNull() || s.rop2 == R2_NOP; }

    // Fills the inside only; Begin has removed the pen, and the caller draws the outline
    // afterwards.
    void FillPolygonArea(const QPolygon& polygon)
    {
        if (BrushDrawsNothing())
            return;
        QPainter* p = Begin(RopMode());
        if (!p)
            return;
        // A hatch brush paints its lines and leaves the spaces between them. In OPAQUE mode the
        // area is therefore laid with the background colour first, and the order of the two draws
        // must stay.
        if (s.brushCopy.GetStyle() == BS_HATCHED && s.bkMode == OPAQUE) {
            p->setBrush(QBrush(RopColour(s.bk)));
            // Odd-even filling: where the outline crosses itself, areas enclosed twice stay empty.
            p->drawPolygon(polygon, Qt::OddEvenFill);
        }
        p->setBrush(FillBrush());
        p->drawPolygon(polygon, Qt::OddEvenFill);
    }

    // Fills a rectangle in the mode given by the caller, not the current ROP2 code, unless the
    // caller passes RopMode(). An empty rectangle or a brush without style ends it before the
    // painter is touched.
    void FillArea(const QRect& rect, const QBrush& brush, QPainter::CompositionMode mode,
                  bool hatchBackground)
    {
        if (rect.isEmpty() || brush.style() == Qt::NoBrush)
            return;
        QPainter* p = Begin(mode);
        if (!p)
            return;
        // Pattern brushes can leave spaces, so they get the background colour beneath them when
        // the caller asks for it and the mode is OPAQUE. A solid brush covers everything and skips
        // the extra fill.
        if (hatchBackground && brush.style() != Qt::SolidPattern && s.bkMode == OPAQUE)
            p->fillRect(rect, ToQColor(s.bk));
        p->fillRect(rect, brush);
    }

    QFont Font() const { return s.fontCopy.ToQFont(); }
};

// ---------------------------------------------------------------- set-up

CDC::CDC() : m_impl(std::make_unique<Impl>()) {}

// Builds the state through the default constructor first, since Attach needs it. A null painter
// leaves the DC without a target.
CDC::CDC(QPainter* painter) : CDC()
{
    Attach(painter);
}

// Borrows the image, which must outlive the DC's use of it. With a null pointer or a null QImage
// the DC stays invalid and its drawing calls fail.
CDC::CDC(QImage* image) : CDC()
{
    if (image && !image->isNull()) {
        m_impl->target = Impl::Target::Image;
        m_impl->image = image;
    }
}

// Goes through DeleteDC so that an attached painter gets its state back and the selected bitmap no
// longer points at a DC that is gone.
CDC::~CDC()
{
    DeleteDC();
}

// Drops the old target and makes this a memory DC with a 1 by 1 bitmap, so it is valid at once. A
// real drawing surface comes with SelectObject(CBitmap*). The DC passed in has no influence on the
// result.
BOOL CDC::CreateCompatibleDC(CDC*)
{
    DeleteDC();
    m_impl->target = Impl::Target::Memory;
    m_impl->defaultBitmap.CreateCompatibleBitmap(nullptr, 1, 1);
    m_impl->bitmap = &m_impl->defaultBitmap;
    // Marks the bitmap as held by this DC; SelectObject checks the mark to keep one bitmap out of
    // two DCs.
    m_impl->defaultBitmap.m_selectedInto = this;
    m_impl->image = m_impl->defaultBitmap.m_image.get();
    return TRUE;
}

// Releases the target and returns to the default attributes. A second call finds no target and
// returns FALSE, which lets the destructors call it without checking.
BOOL CDC::DeleteDC()
{
    if (m_impl->target == Impl::Target::None)
        return FALSE;
    // The painter has to end before the image it paints on is let go.
    m_impl->EndOwnPainter();
    m_impl->own.reset();
    if (m_impl->bitmap)
        m_impl->bitmap->m_selectedInto = nullptr;
    m_impl->bitmap = nullptr;
    m_impl->image = nullptr;
    // Detach restores the borrowed painter. It must run while the target is still Painter and the
    // external pointer is still set.
    if (m_impl->target == Impl::Target::Painter)
        Detach();
    m_impl->target = Impl::Target::None;
    m_impl->Reset();
    return TRUE;
}

// Takes over a painter for drawing, releasing any earlier target first. A null painter changes
// nothing, not even the target already held.
void CDC::Attach(QPainter* painter)
{
    if (!painter)
        return;
    if (m_impl->target != Impl::Target::None)
        DeleteDC();
    m_impl->target = Impl::Target::Painter;
    m_impl->external = painter;
    // Paired with the restore() in Detach, which undoes all pens, clips and transforms set in
    // between. Transform and clip are read afterwards as the base that Begin builds on.
    painter->save();
    m_impl->externalSaved = true;
    m_impl->baseTransform = painter->transform();
    m_impl->baseClipping = painter->hasClipping();
    // Kept in device coordinates, so it does not move with the transform.
    m_impl->baseClip = m_impl->baseClipping ? painter->clipRegion() * painter->transform() : QRegion();
}

// Gives the painter back in the state it had at Attach, or returns null if none was attached.
// Selected objects, colours and saved levels stay; DeleteDC is the call that resets them.
QPainter* CDC::Detach()
{
    QPainter* painter = m_impl->external;
    if (painter && m_impl->externalSaved)
        painter->restore();
    m_impl->externalSaved = false;
    m_impl->external = nullptr;
    m_impl->baseTransform = QTransform();
    if (m_impl->target == Impl::Target::Painter)
        m_impl->target = Impl::Target::None;
    return painter;
}

bool CDC::IsValid() const
{
    return m_impl->target != Impl::Target::None;
}

// Hands out the painter as the last operation left it, without the set-up of Begin. Changes to its
// clip, pen, brush or transform last until the next drawing call sets them again.
QPainter* CDC::GetPainter()
{
    return m_impl->Painter();
}

// Null for a DC that draws on an attached painter and for one without a target.
QImage* CDC::GetImage()
{
    return m_impl->image;
}

// Ends the DC's own painter so that its image is no longer being painted on. The next drawing call
// opens it again; an attached painter is left running.
void CDC::Flush()
{
    m_impl->EndOwnPainter();
}

void CDC::SetDeviceCaps(int index, int value)
{
    m_impl->caps[index] = value;
}

bool CDC::IsPrinting() const
{
    return m_impl->printing;
}

void CDC::SetPrinting(bool printing)
{
    m_impl->printing = printing;
}

int CDC::GetDeviceCaps(int index) const
{
    const auto known = m_impl->caps.find(index);
    // A value set by the caller wins, for any index, including those the switch does not know.
    if (known != m_impl->caps.end())
        return known->second;
    const QSize size = m_impl->DeviceSize();
    switch (index) {
    case HORZRES: return size.width();
    case VERTRES: return size.height();
    // Millimetres at 96 pixels to the inch: 25.4 / 96 is written as 254 / 960 to stay in whole
    // numbers. A width of 1920 pixels gives 508 mm, and fractions are cut off.
    case HORZSIZE: return size.width() * 254 / 960;
    case VERTSIZE: return size.height() * 254 / 960;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB;
    default: return 0;
    }
}

// ---------------------------------------------------------------- objects

CPen* CDC::SelectObject(CPen* pen)
{
    // A null or uncreated pen is refused, and the current one stays selected.
    if (!pen || !pen->IsCreated())
        return nullptr;
    CPen* previous = m_impl->s.pen;
    m_impl->s.pen = pen;
    // Drawing uses this copy, so pointer and copy have to change together. The previous pointer
    // goes back to the caller, who can select it again when done.
    m_impl->s.penCopy = *pen;
    return previous;
}

// Works as for pens: the copy is what fills are made with, and null or an uncreated brush changes
// nothing.
CBrush* CDC::SelectObject(CBrush* brush)
{
    if (!brush || !brush->IsCreated())
        return nullptr;
    CBrush* previous = m_impl->s.brush;
    m_impl->s.brush = brush;
    m_impl->s.brushCopy = *brush;
    return previous;
}

// The copy made here also serves the measuring calls, so text is measured and drawn with the same
// font.
CFont* CDC::SelectObject(CFont* font)
{
    if (!font || !font->IsCreated())
        return nullptr;
    CFont* previous = m_impl->s.font;
    m_impl->s.font = font;
    m_impl->s.fontCopy = *font;
    return previous;
}

// Changes the surface a memory DC draws on. Other kinds of DC refuse, since their surface is the
// caller's.
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    if (m_impl->target != Impl::Target::Memory)
        return nullptr;
    if (!bitmap)
        bitmap = &m_impl->defaultBitmap;    // what a destroyed bitmap leaves
    if (!bitmap->IsCreated() || !bitmap->m_image)
        return nullptr;
    if (bitmap->m_selectedInto && bitmap->m_selectedInto != this)
        return nullptr;                     // one DC at a time, as the GDI
    CBitmap* previous = m_impl->bitmap;
    // Selecting the bitmap already held is answered early, which keeps the open painter running.
    if (previous == bitmap)
        return previous;
    // The open painter still paints on the old bitmap, and Painter() would go on using it while it
    // is active. It has to end before the image pointer changes.
    m_impl->EndOwnPainter();
    // The old bitmap is released before the new one is marked, so at most one bitmap points at
    // this DC.
    if (previous)
        previous->m_selectedInto = nullptr;
    m_impl->bitmap = bitmap;
    bitmap->m_selectedInto = this;
    m_impl->image = bitmap->m_image.get();
    return previous;
}

// Finds the real type from GetKind() and passes the object to the matching overload, which makes
// its own checks. The casts rely on the kind being right.
CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (!object)
        return nullptr;
    switch (object->GetKind()) {
    case CGdiObject::Kind::Pen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Font: return SelectObject(static_cast<CFont*>(object));
    case CGdiObject::Kind::Bitmap: return SelectObject(static_cast<CBitmap*>(object));
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return SelectObject(GetStockObject(index));
}

CPen* CDC::GetCurrentPen() const { return m_impl->s.pen; }
CBrush* CDC::GetCurrentBrush() const { return m_impl->s.brush; }
CFont* CDC::GetCurrentFont() const { return m_impl->s.font; }
CBitmap* CDC::GetCurrentBitmap() const { return m_impl->bitmap; }

// ---------------------------------------------------------------- attributes

COLORREF CDC::SetTextColor(COLORREF colour) { return std::exchange(m_impl->s.text, colour); }
COLORREF CDC::GetTextColor() const { return m_impl->s.text; }
COLORREF CDC::SetBkColor(COLORREF colour) { return std::exchange(m_impl->s.bk, colour); }
COLORREF CDC::GetBkColor() const { return m_impl->s.bk; }

// An unknown mode leaves the setting as it is and returns 0; otherwise the previous mode is
// returned.
int CDC::SetBkMode(int mode)
{
    if (mode != OPAQUE && mode != TRANSPARENT)
        return 0;
    return std::exchange(m_impl->s.bkMode, mode);
}

int CDC::GetBkMode() const { return m_impl->s.bkMode; }

int CDC::SetROP2(int mode)
{
    // A plain range check, which works because the ROP2 codes run without gaps from R2_BLACK to
    // R2_WHITE.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return std::exchange(m_impl->s.rop2, mode);
}


// Any mode in range is stored and reported back, but drawing tells only HALFTONE from the rest:
// Begin turns smooth scaling on for it.
int CDC::SetStretchBltMode(int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(m_impl->s.stretch, mode);
}

int CDC::GetStretchBltMode() const { return m_impl->s.stretch; }
// The flags are stored unchecked. TextOut uses them, while DrawText goes by its own format flags.
UINT CDC::SetTextAlign(UINT flags) { return std::exchange(m_impl->s.align, flags); }
UINT CDC::GetTextAlign() const { return m_impl->s.align; }

// Stores a copy of the attributes and returns its level, counted from 1. The current attributes
// stay in force.
int CDC::SaveDC()
{
    m_impl->saved.push_back(m_impl->s);
    return static_cast<int>(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int savedDC)
{
    auto& saved = m_impl->saved;
    const int count = static_cast<int>(saved.size());
    // A negative argument counts back from the newest level: with three saved, -1 means level 3
    // and -3 means level 1. Zero, or a number beyond the stack, fails and changes nothing.
    const int level = savedDC < 0 ? count + 1 + savedDC : savedDC;
    if (level < 1 || level > count)
        return FALSE;
    // Copied before the resize, which destroys the entry. The restored level and all above it are
    // dropped: RestoreDC(1) after three saves leaves the stack empty.
    m_impl->s = saved[static_cast<size_t>(level - 1)];
    saved.resize(static_cast<size_t>(level - 1));
    return TRUE;
}

// Moves later drawing only. A clip already set keeps its place because it is stored with the old
// origin worked in.
CPoint CDC::SetViewportOrg(int x, int y)
{
    const QPoint old = std::exchange(m_impl->s.viewportOrg, QPoint(x, y));
    return CPoint(old.x(), old.y());
}


CPoint CDC::GetViewportOrg() const
{
    return CPoint(m_impl->s.viewportOrg.x(), m_impl->s.viewportOrg.y());
}

// Works against the viewport origin: raising the window origin moves the drawing left or up, as
// Offset() subtracts it.
CPoint CDC::SetWindowOrg(int x, int y)
{
    const QPoint old = std::exchange(m_impl->s.windowOrg, QPoint(x, y));
    return CPoint(old.x(), old.y());
}


namespace {
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
} // namespace

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    // The right and bottom edges lie outside the rectangle, while a QRect built from two points
    // includes both, hence the step back by one. With no offset, (0,0,10,10) becomes pixels 0 to 9
    // each way.
    QRect rect = QRect(m_impl->ToDevice(left, top), m_impl->ToDevice(right, bottom) - QPoint(1, 1))
                     .normalized();
    // Clips only narrow. To widen one again, call SelectClipRgn or restore a level saved earlier.
    if (m_impl->s.clip)
        rect = rect.intersected(*m_impl->s.clip);
    m_impl->s.clip = rect;
    return rect.isEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::IntersectClipRect(const RECT* rect)
{
    return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

// Removes the DC's own clip. The clipping an attached painter came with stays in force, because
// Begin applies it separately.
int CDC::SelectClipRgn(std::nullptr_t)
{
    m_impl->s.clip.reset();
    return SIMPLEREGION;
}


// ---------------------------------------------------------------- lines and shapes

CPoint CDC::MoveTo(int x, int y)
{
    const QPoint old = std::exchange(m_impl->s.position, QPoint(x, y));
    return CPoint(old.x(), old.y());
}

CPoint CDC::GetCurrentPosition() const
{
    return CPoint(m_impl->s.position.x(), m_impl->s.position.y());
}

// Draws from the current position and moves it to the new point. The move happens before the
// validity check, so it takes effect even when the call returns FALSE.
BOOL CDC::LineTo(int x, int y)
{
    const QPoint from = m_impl->s.position;
    const QPoint to(x, y);
    m_impl->s.position = to;
    if (!IsValid())
        return FALSE;
    // A thin line leaves out its end pixel, which the next LineTo paints as its start, so a chain
    // of calls paints each joint once.
    if (m_impl->ThinPen()) {
        m_impl->DrawThinPath({from, to}, false);
    } else if (!m_impl->PenDrawsNothing()) {
        if (QPainter* p = m_impl->Begin(m_impl->RopMode())) {
            p->setPen(m_impl->WidePen());
            // The half pixel puts the stroke on the centre of the pixels, so its thickness spreads
            // evenly around the line.
            p->drawLine(QPointF(from) + QPointF(0.5, 0.5), QPointF(to) + QPointF(0.5, 0.5));
        }
    }
    return TRUE;
}

// Draws an open line through the points without using or moving the current position. Fewer than
// two points is a failure.
BOOL CDC::Polyline(const POINT* points, int count)
{
    if (!points || count < 2 || !IsValid())
        return FALSE;
    std::vector<QPoint> path;
    for (int i = 0; i < count; ++i)
        path.emplace_back(points[i].x, points[i].y);
    if (m_impl->ThinPen()) {
        m_impl->DrawThinPath(path, false);
    } else if (!m_impl->PenDrawsNothing()) {
        if (QPainter* p = m_impl->Begin(m_impl->RopMode())) {
            p->setPen(m_impl->WidePen());
            QPolygonF poly;
            for (const QPoint& pt : path)
                poly << QPointF(pt) + QPointF(0.5, 0.5);
            p->drawPolyline(poly);
        }
    }
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (!points || count < 2 || !IsValid())
        return FALSE;
    std::vector<QPoint> path;
    QPolygon polygon;
    for (int i = 0; i < count; ++i) {
        path.emplace_back(points[i].x, points[i].y);
        polygon << path.back();
    }
    // The inside is filled before the outline, so that the border lies on top of the fill.
    m_impl->FillPolygonArea(polygon);
    if (m_impl->ThinPen()) {
        m_impl->DrawThinPath(path, true);
    } else if (!m_impl->PenDrawsNothing()) {
        if (QPainter* p = m_impl->Begin(m_impl->RopMode())) {
            p->setPen(m_impl->WidePen());
            QPolygonF poly;
            for (const QPoint& pt : path)
                poly << QPointF(pt) + QPointF(0.5, 0.5);
            p->drawPolygon(poly);
        }
    }
    return TRUE;
}

// The right and bottom edges are outside the shape, so (0,0,10,6) covers columns 0 to 9 and rows 0
// to 5. Corners may come in any order, and a rectangle without width or height succeeds without
// drawing.
BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (!IsValid())
        return FALSE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0)
        return TRUE;
    auto& impl = *m_impl;
    if (impl.PenDrawsNothing()) {
        // Without a pen the GDI fills one pixel less to the right and bottom.
        impl.FillArea(QRect(left, top, width - 1, height - 1), impl.FillBrush(), impl.RopMode(),
                      true);
        return TRUE;
    }
    if (impl.ThinPen()) {
        // Fill and thin outline do not overlap: for (0,0,10,6) the fill is 8 by 4 pixels from
        // (1,1), and the outline runs through (9,0), (9,5) and (0,5). Under an inverting ROP2 code
        // an overlap would show as a different colour.
        if (!impl.BrushDrawsNothing())
            impl.FillArea(QRect(left + 1, top + 1, width - 2, height - 2), impl.FillBrush(),
                          impl.RopMode(), true);
        // A closed path one pixel wide would go down and come back over the same pixels. A single
        // line is drawn instead; it aims at bottom, and as the end point is left out, the last
        // pixel is bottom - 1.
        if (width == 1) {
            impl.DrawThinPath({QPoint(left, top), QPoint(left, bottom)}, false);
            return TRUE;
        }
        if (height == 1) {
            impl.DrawThinPath({QPoint(left, top), QPoint(right, top)}, false);
            return TRUE;
        }
        impl.DrawThinPath({QPoint(left, top), QPoint(right - 1, top), QPoint(right - 1, bottom - 1),
                           QPoint(left, bottom - 1)},
                          true);
        return TRUE;
    }
    if (QPainter* p = impl.Begin(impl.RopMode())) {
        if (!impl.BrushDrawsNothing())
            p->setBrush(impl.FillBrush());
        p->setPen(impl.WidePen());
        const int w = impl.s.penCopy.GetWidth();
        // Runs through the centres of the border pixels, so a wide pen reaches equally inwards and
        // outwards.
        QRectF box(left + 0.5, top + 0.5, width - 1, height - 1);
        // Here the stroke has to stay within the rectangle. With a width of 3 the box shrinks by 1
        // on each side: its left edge lies at left + 1.5, and the stroke covers left to left + 3.
        if (impl.s.penCopy.GetStyle() == PS_INSIDEFRAME)
            box.adjust(w / 2.0 - 0.5, w / 2.0 - 0.5, -(w / 2.0 - 0.5), -(w / 2.0 - 0.5));
        p->drawRect(box);
    }
    return TRUE;
}

BOOL CDC::Rectangle(const RECT* rect)
{
    return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

// Qt draws fill and outline in one call. Without a usable brush or pen that part is simply not
// set, and Begin has left it empty.
BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    if (!IsValid())
        return FALSE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (right - left <= 0 || bottom - top <= 0)
        return TRUE;
    auto& impl = *m_impl;
    if (QPainter* p = impl.Begin(impl.RopMode())) {
        if (!impl.BrushDrawsNothing())
            p->setBrush(impl.FillBrush());
        if (!impl.PenDrawsNothing()) {
            QPen pen = impl.WidePen();
            // A thin pen is replaced by a cosmetic one, which stays one device pixel wide under
            // any transform.
            if (impl.ThinPen())
                pen = QPen(impl.RopColour(impl.s.penCopy.GetColor()), 0);
            p->setPen(pen);
        }
        // The box runs from the centre of the first pixel to the centre of the last one inside the
        // exclusive right and bottom edges, hence the size less 1.
        p->drawEllipse(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
    }
    return TRUE;
}

BOOL CDC::Ellipse(const RECT* rect)
{
    return rect ? Ellipse(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

// Width and height are those of the whole corner ellipse, while Qt wants radii, so both are
// halved: a corner width of 8 gives a radius of 4.
BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    if (!IsValid())
        return FALSE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (right - left <= 0 || bottom - top <= 0)
        return TRUE;
    auto& impl = *m_impl;
    if (QPainter* p = impl.Begin(impl.RopMode())) {
        if (!impl.BrushDrawsNothing())
            p->setBrush(impl.FillBrush());
        if (!impl.PenDrawsNothing()) {
            QPen pen = impl.WidePen();
            if (impl.ThinPen())
                pen = QPen(impl.RopColour(impl.s.penCopy.GetColor()), 0);
            p->setPen(pen);
        }
        p->drawRoundedRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1),
                           width / 2.0, height / 2.0);
    }
    return TRUE;
}

BOOL CDC::RoundRect(const RECT* rect, POINT corner)
{
    return rect ? RoundRect(rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y)
                : FALSE;
}

namespace {
// Puts the edges in order and keeps right and bottom exclusive. A rectangle from 10 to 9 becomes
// one column at 9, which Draw3dRect relies on for its negative sizes.
QRect NormalRect(const RECT* rect)
{
    const int l = std::min(rect->left, rect->right), r = std::max(rect->left, rect->right);
    const int t = std::min(rect->top, rect->bottom), b = std::max(rect->top, rect->bottom);
    return QRect(l, t, r - l, b - t);
}
} // namespace

// Unlike FillSolidRect, it draws nothing for a rectangle whose edges are reversed. The current
// ROP2 code plays no part.
void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    if (!rect || !brush || !brush->IsCreated() || rect->right <= rect->left ||
        rect->bottom <= rect->top)
        return;
    m_impl->FillArea(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top),
                     brush->ToQBrush(), QPainter::CompositionMode_SourceOver, true);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF colour)
{
    if (!rect)
        return;
    // The background colour is changed as a lasting side effect, even if the rectangle turns out
    // empty. Callers that need the old colour must save it, as DrawEdge does.
    SetBkColor(colour);
    m_impl->FillArea(NormalRect(rect), QBrush(ToQColor(colour)), QPainter::CompositionMode_SourceOver,
                     false);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, colour);
}

// Draws a border one pixel thick with a brush, in strips that do not overlap. The top and bottom
// rows own the corners, and the height and width checks keep a strip from being drawn twice when
// the rectangle is one pixel thin.
void CDC::FrameRect(const RECT* rect, CBrush* brush)
{
    if (!rect || !brush || !brush->IsCreated())
        return;
    const QRect r = NormalRect(rect);
    if (r.isEmpty())
        return;
    const QBrush b = brush->ToQBrush();
    const auto mode = QPainter::CompositionMode_SourceOver;
    m_impl->FillArea(QRect(r.left(), r.top(), r.width(), 1), b, mode, true);
    if (r.height() > 1)
        m_impl->FillArea(QRect(r.left(), r.bottom(), r.width(), 1), b, mode, true);
    if (r.height() > 2) {
        m_impl->FillArea(QRect(r.left(), r.top() + 1, 1, r.height() - 2), b, mode, true);
        if (r.width() > 1)
            m_impl->FillArea(QRect(r.right(), r.top() + 1, 1, r.height() - 2), b, mode, true);
    }
}


void CDC::DrawFocusRect(const RECT* rect)
{
    if (!rect)
        return;
    const QRect r = NormalRect(rect);
    if (r.isEmpty())
        return;
    // Every other pixel of the outline, inverted, so a second call erases it.
    QPolygon pixels;
    // Choosing by the parity of x + y ties the dots to the coordinates, not to the starting
    // corner, so the same rectangle gives the same pixels each time.
    auto add = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            pixels << QPoint(x, y);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        add(x, r.top());
        if (r.height() > 1)
            add(x, r.bottom());
    }
    // The side columns leave out the first and last row, whose corners the loop above has handled,
    // so no pixel is listed twice.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        add(r.left(), y);
        if (r.width() > 1)
            add(r.right(), y);
    }
    if (QPainter* p = m_impl->Begin(QPainter::RasterOp_NotDestination)) {
        // The mode inverts the destination and ignores the source, so the pen's colour has no
        // effect; the pen is needed for points to be drawn at all.
        p->setPen(QPen(Qt::white, 0));
        p->drawPoints(pixels);
    }
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (rect)
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                   topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // The class library's steps, with its rectangles of negative width.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // A width of -1 means the column just left of the given x: with x 0 and cx 10 the rectangle
    // runs from 10 to 9, and NormalRect makes it column 9. The right and bottom strips come last
    // and so own the corners they share with the others.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::DrawEdge(RECT* rect, UINT edge, UINT flags)
{
    if (!rect)
        return FALSE;
    CRect r(*rect);
    // Draws one frame a pixel thick on the sides asked for, then shrinks r on those same sides, so
    // a second call lands just inside the first. Right and bottom are painted after left and top
    // and win the shared corners.
    auto ring = [&](COLORREF tl, COLORREF br) {
        if (flags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height(), tl);
        if (flags & BF_TOP) FillSolidRect(r.left, r.top, r.Width(), 1, tl);
        if (flags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
        if (flags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
        if (flags & BF_LEFT) ++r.left;
        if (flags & BF_TOP) ++r.top;
        if (flags & BF_RIGHT) --r.right;
        if (flags & BF_BOTTOM) --r.bottom;
    };
    // FillSolidRect overwrites the background colour on each strip, so it is kept here and put
    // back at the end.
    const COLORREF oldBk = GetBkColor();
    // The outer ring must come before the inner one, as each ring moves r inwards. If both a
    // raised and a sunken bit are set for a ring, the raised one is used.
    if (edge & BDR_RAISEDOUTER)
        ring(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    else if (edge & BDR_SUNKENOUTER)
        ring(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    if (edge & BDR_RAISEDINNER)
        ring(GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    else if (edge & BDR_SUNKENINNER)
        ring(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    SetBkColor(oldBk);
    // Gives the caller the area left inside the edge: after two rings on all sides, each side has
    // moved in by 2.
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour)
{
    if (QPainter* p = m_impl->Begin(QPainter::CompositionMode_Source)) {
        p->fillRect(QRect(x, y, 1, 1), ToQColor(colour));
        // Clearing the top byte keeps a successful result from being equal to CLR_INVALID, which
        // SetPixelV tests for.
        return colour & 0x00FFFFFF;
    }
    return CLR_INVALID;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF colour)
{
    return SetPixel(x, y, colour) != CLR_INVALID;
}

// Works where the target is an image, or a painter running on one. A position outside the picture
// gives CLR_INVALID.
COLORREF CDC::GetPixel(int x, int y) const
{
    const QImage* image = m_impl->ReadableImage();
    if (!image)
        return CLR_INVALID;
    QPoint device = m_impl->ToDevice(x, y);
    // An attached painter may have come with a transform of its own, which has to be applied to
    // reach the real pixel.
    if (m_impl->target == Impl::Target::Painter)
        device = m_impl->baseTransform.map(device);
    if (!image->rect().contains(device))
        return CLR_INVALID;
    if (m_impl->s.clip && !m_impl->s.clip->contains(device))
        return CLR_INVALID;
    const QRgb rgb = image->pixel(device);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// ---------------------------------------------------------------- text

BOOL CDC::TextOut(int x, int y, const CString& text)
{
    return TextOut(x, y, text.GetString(), text.GetLength());
}

// Places one line of text by the alignment flags, fills its background in OPAQUE mode and draws
// it. Line breaks get no handling here; DrawText does that.
BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count)
{
    if (!IsValid())
        return FALSE;
    const QString qtext = DecodeText(text, count);
    const QFont font = m_impl->Font();
    const QFontMetrics fm(font);
    // Measured with the same printing flag as the line is drawn with below, so that alignment and
    // background fit the text.
    const int width = kalvix::ui::ScreenTextWidth(fm, qtext, m_impl->printing);
    const int height = fm.ascent() + fm.descent();
    const UINT align = m_impl->s.align;
    QPoint at(x, y);
    // With TA_UPDATECP the current position replaces the x and y passed in.
    if (align & TA_UPDATECP)
        at = m_impl->s.position;
    int left = at.x();
    // The bits of TA_CENTER include the bit of TA_RIGHT, so the full mask is compared, and first;
    // a plain test would take right-aligned text for centred. TA_BASELINE and TA_BOTTOM below are
    // related in the same way.
    if ((align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (align & TA_RIGHT)
        left -= width;
    int top = at.y();
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= fm.ascent();
    else if (align & TA_BOTTOM)
        top -= height;
    if (align & TA_UPDATECP) {
        // The position moves past the text in its direction: 30 pixels of text move it by +30 when
        // left-aligned and by -30 when right-aligned. Centred text leaves it in place.
        if ((align & TA_CENTER) != TA_CENTER)
            m_impl->s.position.rx() += (align & TA_RIGHT) ? -width : width;
    }
    QPainter* p = m_impl->Begin(QPainter::CompositionMode_SourceOver);
    if (!p)
        return FALSE;
    if (m_impl->s.bkMode == OPAQUE)
        p->fillRect(QRect(left, top, width, height), ToQColor(m_impl->s.bk));
    p->setPen(ToQColor(m_impl->s.text));
    // Draw takes the baseline, not the top, so the ascent is added.
    kalvix::ui::CScreenTextLine(*p, font, qtext, m_impl->printing).Draw(QPoint(left, top + fm.ascent()));
    return TRUE;
}

CSize CDC::GetTextExtent(const CString& text) const
{
    return GetTextExtent(text.GetString(), text.GetLength());
}

// Needs no target, only the selected font. The height is ascent plus descent, the same line height
// that TextOut fills.
CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    const QFontMetrics fm(m_impl->Font());
    return CSize(kalvix::ui::ScreenTextWidth(fm, DecodeText(text, count), m_impl->printing), fm.ascent() + fm.descent());
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    if (!metrics)
        return FALSE;
    const QFont font = m_impl->Font();
    const QFontMetrics fm(font);
    LOGFONT lf{};
    // Weight, style bits, character set and pitch are reported from the font's description, while
    // the sizes come from Qt's metrics.
    m_impl->s.fontCopy.GetLogFont(&lf);
    *metrics = TEXTMETRIC();
    metrics->tmAscent = fm.ascent();
    metrics->tmDescent = fm.descent();
    metrics->tmHeight = fm.ascent() + fm.descent();
    metrics->tmInternalLeading = std::max(0, metrics->tmHeight - font.pixelSize());
    metrics->tmExternalLeading = std::max(0, fm.leading());
    metrics->tmAveCharWidth = fm.averageCharWidth();
    metrics->tmMaxCharWidth = fm.maxWidth();
    // A weight of 0 means that none was chosen, and it is reported as normal.
    metrics->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    metrics->tmItalic = lf.lfItalic;
    metrics->tmUnderlined = lf.lfUnderline;
    metrics->tmStruckOut = lf.lfStrikeOut;
    metrics->tmCharSet = lf.lfCharSet;
    metrics->tmPitchAndFamily = lf.lfPitchAndFamily;
    return TRUE;
}

namespace {

// Removes the markers for shortcut letters: "Save && E&xit" becomes "Save & Exit". A lone "&" at
// the end disappears.
QString StripPrefixes(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size())
                out.append(text[++i]);   // "&&" gives "&", "&x" gives "x"
            continue;
        }
        out.append(text[i]);
    }
    return out;
}

QString ExpandTabs(const QString& line, const QFontMetrics& fm)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    // Tab stops lie every eight average characters. The lower limit of 1 here and for the blank
    // keeps the divisions below from dividing by zero.
    const int stop = std::max(1, 8 * fm.averageCharWidth());
    const int space = std::max(1, fm.horizontalAdvance(QLatin1Char(' ')));
    QString out;
    for (QChar ch : line) {
        if (ch != QLatin1Char('\t')) {
            out.append(ch);
            continue;
        }
        const int width = fm.horizontalAdvance(out);
        // Goes to the next stop strictly beyond the current width, then rounds the number of
        // blanks up. With stops every 48, blanks of 3 and 50 pixels used, the next stop is 96 and
        // 16 blanks are added, ending at 98.
        const int next = (width / stop + 1) * stop;
        out.append(QString((next - width + space - 1) / space, QLatin1Char(' ')));
    }
    return out;
}

// Shortens a line from its end until it fits with three dots added. If not even the dots fit, they
// are returned alone, so the result can be wider than asked.
QString Elide(const QString& line, int width, const QFontMetrics& fm)
{
    if (fm.horizontalAdvance(line) <= width)
        return line;
    const QString dots = QStringLiteral("...");
    QString cut = line;
    while (!cut.isEmpty() && fm.horizontalAdvance(cut + dots) > width)
        cut.chop(1);
    return cut + dots;
}

// Greedy breaking at blanks; a word wider than the line stays whole.
QStringList WrapParagraph(const QString& paragraph, int width, const QFontMetrics& fm)
{
    // Each round takes the word from i to j and the blanks from j to k. With 10 pixels to a
    // character and a width of 50, "ab cd ef" breaks into "ab cd" and "ef". An empty paragraph
    // gives one empty line, so blank lines keep their height.
    QStringList lines;
    QString current;
    int i = 0;
    const int n = paragraph.size();
    if (n == 0)
        return {QString()};
    while (i < n) {
        int j = i;
        while (j < n && paragraph[j] != QLatin1Char(' '))
            ++j;
        int k = j;
        while (k < n && paragraph[k] == QLatin1Char(' '))
            ++k;
        const QString word = paragraph.mid(i, j - i);
        const QString spaces = paragraph.mid(j, k - j);
        const QString candidate = current + word;
        // The first word on a line is taken without regard to its width, or a word that is too
        // long would never be placed. Blanks after a word are not measured until another word
        // follows.
        if (!current.isEmpty() && fm.horizontalAdvance(candidate) > width) {
            QString line = current;
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            lines << line;
            current = word + spaces;
        } else {
            current = candidate + spaces;
        }
        i = k;
    }
    while (current.endsWith(QLatin1Char(' ')))
        current.chop(1);
    lines << current;
    return lines;
}

} // namespace

int CDC::DrawText(const CString& text, RECT* rect, UINT format)
{
    return DrawText(text.GetString(), text.GetLength(), rect, format);
}

// Lays out text in a rectangle and draws it, or with DT_CALCRECT only measures it. The steps build
// on each other: prefixes, line splitting, tabs, wrapping, ellipsis, then placing. Returns the
// height used from the top of the rectangle, or 0 if it cannot draw.
int CDC::DrawText(LPCTSTR text, int count, RECT* rect, UINT format)
{
    if (!rect)
        return 0;
    QString qtext = DecodeText(text, count);
    if (!(format & DT_NOPREFIX))
        qtext = StripPrefixes(qtext);
    const QFont font = m_impl->Font();
    const QFontMetrics fm(font);
    int lineHeight = fm.ascent() + fm.descent();
    if (format & DT_EXTERNALLEADING)
        lineHeight += std::max(0, fm.leading());
    const int rectWidth = rect->right - rect->left;

    QStringList lines;
    if (format & DT_SINGLELINE) {
        // The pair "\r\n" goes first; replaced one by one, it would leave two blanks. The
        // multi-line branch has the same order, or each pair would give an extra empty line.
        qtext.replace(QLatin1String("\r\n"), QLatin1String(" "));
        qtext.replace(QLatin1Char('\n'), QLatin1Char(' '));
        qtext.replace(QLatin1Char('\r'), QLatin1Char(' '));
        lines << qtext;
    } else {
        qtext.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        qtext.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        lines = qtext.split(QLatin1Char('\n'));
    }
    for (QString& line : lines)
        line = (format & DT_EXPANDTABS) ? ExpandTabs(line, fm) : line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        QStringList wrapped;
        for (const QString& paragraph : lines)
            wrapped << WrapParagraph(paragraph, rectWidth, fm);
        lines = wrapped;
    }
    // Comes after wrapping, so each line is shortened by itself. All three ellipsis flags cut at
    // the end of the line.
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (QString& line : lines)
            line = Elide(line, rectWidth, fm);
    // Splitting an empty text still gives one empty line. It is dropped here so that no text means
    // no height.
    if (qtext.isEmpty())
        lines.clear();

    const int totalHeight = static_cast<int>(lines.size()) * lineHeight;

    // Sets the right and bottom edges to the size of the text and returns before any painter is
    // asked for, so it works on a DC without a target.
    if (format & DT_CALCRECT) {
        int maxWidth = 0;
        for (const QString& line : lines)
            maxWidth = std::max(maxWidth, kalvix::ui::ScreenTextWidth(fm, line, m_impl->printing));
        rect->right = rect->left + maxWidth;
        rect->bottom = rect->top + totalHeight;
        return totalHeight;
    }

    int top = rect->top;
    int result = totalHeight;
    // Vertical placing applies to single lines only. In a rectangle from 0 to 30 with a line
    // height of 16, DT_VCENTER puts the top at 7 and the result is 23, the distance from the
    // rectangle's top to the text's bottom.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) {
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
            result = top - rect->top + lineHeight;
        } else if (format & DT_BOTTOM) {
            top = rect->bottom - lineHeight;
            result = top - rect->top + lineHeight;
        }
    }
    if (lines.isEmpty())
        return result;

    // Where each line starts. Measuring shapes the text again: only where
    // the width is used.
    const bool opaque = m_impl->s.bkMode == OPAQUE;
    const bool needWidth = (format & (DT_CENTER | DT_RIGHT)) || opaque;
    std::vector<QPoint> starts;
    std::vector<int> widths;
    starts.reserve(static_cast<size_t>(lines.size()));
    widths.reserve(static_cast<size_t>(lines.size()));
    int y = top;
    for (const QString& line : lines) {
        // The 0 means not measured, not an empty line. It is harmless because left-aligned text on
        // a transparent background does not use the width.
        const int width = needWidth ? kalvix::ui::ScreenTextWidth(fm, line, m_impl->printing) : 0;
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (rectWidth - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - width;
        starts.emplace_back(x, y);
        widths.push_back(width);
        y += lineHeight;
    }
    QPainter* p = m_impl->Begin(QPainter::CompositionMode_SourceOver);
    if (!p)
        return 0;
    // Each line is prepared once and then used both for the check against the rectangle and for
    // drawing.
    std::vector<kalvix::ui::CScreenTextLine> shown;
    shown.reserve(static_cast<size_t>(lines.size()));
    for (const QString& line : lines)
        shown.emplace_back(*p, font, line, m_impl->printing);
    // Text that stays inside its rectangle is not clipped: a clip costs more
    // than drawing a short text, and takes nothing from it.
    const QRect area(rect->left, rect->top, rectWidth, rect->bottom - rect->top);
    bool inside = true;
    for (size_t i = 0; inside && i < shown.size(); ++i) {
        const QRect background(starts[i], QSize(widths[i], lineHeight));
        // A line counts as inside only if its background, when one is painted, and the text itself
        // both stay in the rectangle. The loop stops at the first line that does not.
        inside = (!opaque || widths[i] <= 0 || area.contains(background))
                 && shown[i].StaysInside(starts[i] + QPoint(0, fm.ascent()), area);
    }
    const bool clip = !(format & DT_NOCLIP) && !inside;
    // Intersecting keeps a clip set by Begin in force. This clip stays on the painter when the
    // call returns, and the next Begin replaces it or turns it off.
    if (clip)
        p->setClipRect(area, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    const QColor textColour = ToQColor(m_impl->s.text);
    const QColor bkColour = ToQColor(m_impl->s.bk);
    for (size_t i = 0; i < shown.size(); ++i) {
        // Each background is filled just before its own text, across the width of the text and not
        // of the whole rectangle.
        if (opaque && widths[i] > 0)
            p->fillRect(QRect(starts[i], QSize(widths[i], lineHeight)), bkColour);
        p->setPen(textColour);
        shown[i].Draw(starts[i] + QPoint(0, fm.ascent()));
    }
    return result;
}

// ---------------------------------------------------------------- pictures

namespace {

// Cuts out the source area as a picture of its own. A negative width or height means the area is
// given from its far edge, so the cut is mirrored along that axis.
QImage SourcePart(const QImage& image, QRect source)
{
    const bool mirrorX = source.width() < 0, mirrorY = source.height() < 0;
    source = source.normalized();
    QImage part = image.copy(source);
    if (mirrorX || mirrorY)
        part = part.mirrored(mirrorX, mirrorY);
    return part;
}

} // namespace

// Draws a picture, or a part of it, scaled to the destination rectangle. Negative sizes mirror,
// and without a source rectangle the whole picture is used.
BOOL CDC::DrawImage(const RECT* dest, const QImage& image, const RECT* source, DWORD rop)
{
    if (!dest || image.isNull() || !IsValid())
        return FALSE;
    QRect src = source ? QRect(source->left, source->top, source->right - source->left,
                               source->bottom - source->top)
                       : image.rect();
    QRect target(dest->left, dest->top, dest->right - dest->left, dest->bottom - dest->top);
    // The signs have to be read before normalized() makes the sizes positive.
    const bool mirrorX = target.width() < 0, mirrorY = target.height() < 0;
    target = target.normalized();
    if (target.isEmpty())
        return TRUE;

    if (const auto mode = BlitMode(rop)) {
        QImage part = SourcePart(image, src);
        // The source may have been mirrored already in SourcePart. If both rectangles are reversed
        // along an axis, the two flips cancel out.
        if (mirrorX || mirrorY)
            part = part.mirrored(mirrorX, mirrorY);
        QPainter* p = m_impl->Begin(*mode);
        if (!p)
            return FALSE;
        p->drawImage(target, part);
        return TRUE;
    }
    // Codes that need no source, such as BLACKNESS, are handled by BitBlt. For any other code the
    // null source makes the call return FALSE.
    return BitBlt(target.x(), target.y(), target.width(), target.height(), nullptr, 0, 0, rop);
}

// Deals with the codes that need no source picture and passes the rest to StretchBlt with equal
// sizes. The blit code alone decides how pixels mix; the ROP2 code is not used.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop)
{
    if (!IsValid())
        return FALSE;
    const QRect target = QRect(x, y, width, height).normalized();
    switch (rop) {
    case BLACKNESS:
        m_impl->FillArea(target, QBrush(Qt::black), QPainter::CompositionMode_Source, false);
        return TRUE;
    case WHITENESS:
        m_impl->FillArea(target, QBrush(Qt::white), QPainter::CompositionMode_Source, false);
        return TRUE;
    case DSTINVERT:
        // The white brush only gives FillArea something to fill with, since the mode inverts the
        // destination whatever the source is.
        m_impl->FillArea(target, QBrush(Qt::white), QPainter::RasterOp_NotDestination, false);
        return TRUE;
    case PATCOPY:
        // Replaces the target with the selected brush, with the background colour under a pattern
        // in OPAQUE mode. A brush without style paints nothing, and the call still returns TRUE.
        m_impl->FillArea(target, m_impl->s.brushCopy.ToQBrush(), QPainter::CompositionMode_Source,
                         true);
        return TRUE;
    case PATINVERT:
        m_impl->FillArea(target, m_impl->s.brushCopy.ToQBrush(),
                         QPainter::RasterOp_SourceXorDestination, false);
        return TRUE;
    default:
        break;
    }
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

// Copies from another DC, scaling when the sizes differ. It fails when the source has no readable
// image, as for a DC attached to a widget's painter, or when the blit code is not in BlitMode.
BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                     int srcWidth, int srcHeight, DWORD rop)
{
    if (!IsValid() || !source)
        return FALSE;
    const QImage* sourceImage = source->m_impl->ReadableImage();
    if (!sourceImage)
        return FALSE;
    const auto mode = BlitMode(rop);
    if (!mode)
        return FALSE;
    // The source position is taken through the source DC's own origins, while the target position
    // goes through this DC's transform in Begin.
    const QPoint origin = source->m_impl->ToDevice(xSrc, ySrc);
    // The part is copied out before anything is painted, so a DC can be its own source even if the
    // two areas overlap.
    QImage part = SourcePart(*sourceImage, QRect(origin.x(), origin.y(), srcWidth, srcHeight));
    QRect target(x, y, width, height);
    const bool mirrorX = target.width() < 0, mirrorY = target.height() < 0;
    target = target.normalized();
    if (mirrorX || mirrorY)
        part = part.mirrored(mirrorX, mirrorY);
    QPainter* p = m_impl->Begin(*mode);
    if (!p)
        return FALSE;
    // Qt scales the part to the target's size, smoothly if Begin found HALFTONE and otherwise by
    // picking pixels.
    p->drawImage(target, part);
    return TRUE;
}

// ---------------------------------------------------------------- CPaintDC

CPaintDC::CPaintDC(QWidget* widget) : m_ownPainter(widget ? new QPainter(widget) : nullptr)
{
    // A null widget gives no painter, and the DC stays without a target.
    if (m_ownPainter)
        Attach(m_ownPainter);
}

// DeleteDC has to come first, because it restores the state of the painter that is deleted next.
// The base destructor then finds no target and leaves the deleted painter alone.
CPaintDC::~CPaintDC()
{
    DeleteDC();
    delete m_ownPainter;
}
