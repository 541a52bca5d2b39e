/*
 * Keeps pens, brushes, fonts and bitmaps in GDI terms and turns them into Qt objects on demand.
 * The Create methods mostly just store their arguments and set m_created; ToQPen, ToQBrush and
 * ToQFont build the Qt object when it is asked for. Fonts pass through a process-wide list of
 * fonts already made, because resolving one is costly. A bitmap differs: it owns its pixels as a
 * QImage and is tied through m_selectedInto to the DC it is selected into, which governs when it
 * may be deleted. GetStockObject hands out shared objects that live until the process ends.
 */
#include "platform/ui/gdi_objects.h"

#include "platform/afx/geometry.h"
#include "platform/ui/dc.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPen>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

CGdiObject::~CGdiObject() = default;

// Clears only the mark and returns whether there was something to delete, so a second call in a
// row returns FALSE. Derived classes that own more must free it themselves, as CBitmap does.
BOOL CGdiObject::DeleteObject()
{
    const BOOL had = m_created ? TRUE : FALSE;
    m_created = false;
    return had;
}

// ---------------------------------------------------------------- CPen

BOOL CPen::CreatePen(int style, int width, COLORREF colour)
{
    m_style = style;
    // A negative width is stored as 0, which ToQPen treats like 1.
    m_width = std::max(0, width);
    m_colour = colour;
    m_created = true;
    return TRUE;
}


QPen CPen::ToQPen() const
{
    if (IsNull())
        return QPen(Qt::NoPen);
    QPen pen(kalvix::ui::ToQColor(m_colour));
    // Width 0 is Qt's cosmetic pen: one pixel wide whatever the painter's scale.
    pen.setWidth(m_width <= 1 ? 0 : m_width);
    // Thin lines are placed pixel by pixel by the DC; wide ones end and join
    // round unless a geometric pen asks otherwise, as with the GDI.
    pen.setJoinStyle(m_width <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
    // Thin pens get flat caps, since other caps would lengthen each dash and eat into the gaps.
    if (m_width <= 1 || (m_style & PS_ENDCAP_FLAT) != 0)
        pen.setCapStyle(Qt::FlatCap);
    else if (m_style & PS_ENDCAP_SQUARE)
        pen.setCapStyle(Qt::SquareCap);
    else
        pen.setCapStyle(Qt::RoundCap);
    // Only thin pens are dashed; a wider pen with a dash style comes out solid. The numbers
    // alternate dash and gap in pen widths, here pixels: {18, 6} draws 18 and skips 6. The dash,
    // dash-dot and dash-dot-dot patterns all repeat after 24 pixels.
    if (m_width <= 1) {
        switch (GetStyle()) {
        case PS_DASH: pen.setDashPattern({18, 6}); break;
        case PS_DOT: pen.setDashPattern({3, 3}); break;
        case PS_DASHDOT: pen.setDashPattern({9, 6, 3, 6}); break;
        case PS_DASHDOTDOT: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
        default: break;
        }
    }
    return pen;
}

// ---------------------------------------------------------------- CBrush

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    m_style = BS_SOLID;
    m_colour = colour;
    // Reset because the object may have held a hatch brush before.
    m_hatch = 0;
    m_created = true;
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF colour)
{
    m_style = BS_HATCHED;
    m_colour = colour;
    m_hatch = hatch;
    m_created = true;
    return TRUE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    // Without a description the brush stays as it was.
    if (!logBrush)
        return FALSE;
    m_style = logBrush->lbStyle;
    m_colour = logBrush->lbColor;
    m_hatch = static_cast<int>(logBrush->lbHatch);
    m_created = true;
    return TRUE;
}


QBrush CBrush::ToQBrush() const
{
    if (IsNull())
        return QBrush(Qt::NoBrush);
    const QColor colour = kalvix::ui::ToQColor(m_colour);
    // A hatch value not listed falls to the diagonal cross, and a style other than hatched gives a
    // plain solid brush.
    if (m_style == BS_HATCHED) {
        switch (m_hatch) {
        case HS_HORIZONTAL: return QBrush(colour, Qt::HorPattern);
        case HS_VERTICAL: return QBrush(colour, Qt::VerPattern);
        case HS_FDIAGONAL: return QBrush(colour, Qt::FDiagPattern);
        case HS_BDIAGONAL: return QBrush(colour, Qt::BDiagPattern);
        case HS_CROSS: return QBrush(colour, Qt::CrossPattern);
        default: return QBrush(colour, Qt::DiagCrossPattern);
        }
    }
    return QBrush(colour);
}

// ---------------------------------------------------------------- CFont

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont)
        return FALSE;
    // Copied whole, so the caller's structure need not outlive the call.
    m_logFont = *logFont;
    m_created = true;
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                       BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCTSTR faceName)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (faceName) {
        // A name too long for the array is cut. strncpy also fills the rest with zeros, which
        // keeps equal names equal byte for byte for the memcmp in ToQFont.
        std::strncpy(lf.lfFaceName, faceName, sizeof(lf.lfFaceName) - 1);
        lf.lfFaceName[sizeof(lf.lfFaceName) - 1] = '\0';
    }
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCTSTR faceName, CDC* dc)
{
    LOGFONT lf{};
    // Holds tenths of a point for the moment; CreatePointFontIndirect converts it to pixels.
    lf.lfHeight = pointSizeTenths;
    if (faceName) {
        std::strncpy(lf.lfFaceName, faceName, sizeof(lf.lfFaceName) - 1);
        lf.lfFaceName[sizeof(lf.lfFaceName) - 1] = '\0';
    }
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc)
{
    if (!logFont)
        return FALSE;
    LOGFONT lf = *logFont;
    // Without a DC the size is reckoned for 96 dots per inch.
    const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    // Tenths of a point to pixels, rounded as MulDiv does.
    const long long numerator = static_cast<long long>(lf.lfHeight) * dpi;
    // An inch has 720 tenths of a point, and adding 360 rounds to the nearest pixel: 80 tenths at
    // 96 dpi is 7680, and 8040 / 720 gives 11. The minus sign marks an em height rather than a
    // cell height, whatever sign came in. A result of 0 makes MakeQFont take its default height.
    lf.lfHeight = -static_cast<LONG>((std::llabs(numerator) + 360) / 720);
    return CreateFontIndirect(&lf);
}

// Returns 0 and leaves the caller's structure untouched when the font is not created; otherwise
// the size of the structure.
int CFont::GetLogFont(LOGFONT* logFont) const
{
    if (!logFont || !m_created)
        return 0;
    *logFont = m_logFont;
    return static_cast<int>(sizeof(LOGFONT));
}

QFont CFont::ToQFont() const
{
    return ToQFont(m_logFont);
}

namespace {

int QtWeight(LONG weight)
{
    // Weight 0 means no preference and must be caught first, or it would fall into the Thin band.
    // The bands below are centred on the hundreds: 400 gives Normal, 700 Bold.
    if (weight <= 0)
        return QFont::Normal;
    if (weight <= 150) return QFont::Thin;
    if (weight <= 250) return QFont::ExtraLight;
    if (weight <= 350) return QFont::Light;
    if (weight <= 450) return QFont::Normal;
    if (weight <= 550) return QFont::Medium;
    if (weight <= 650) return QFont::DemiBold;
    if (weight <= 750) return QFont::Bold;
    if (weight <= 850) return QFont::ExtraBold;
    return QFont::Black;
}

} // namespace

namespace {
QFont MakeQFont(const LOGFONT& lf);

// Fonts already made, so that painting the same font again finds the font
// Qt resolved before (a new QFont would be resolved afresh every time).
struct SMadeFont
{
    LOGFONT logFont;
    QFont appFont;   // the application font the font was made on
    QFont font;
};
} // namespace

QFont CFont::ToQFont(const LOGFONT& lf)
{
    // Kept until the process ends and never destroyed: Qt's font tables may
    // be gone by the time static objects are.
    static auto* made = new std::vector<SMadeFont>;
    static std::mutex lock;
    // A default QFont is the application font of this moment. MakeQFont builds on it, so once it
    // changes, older entries no longer match and new fonts are made.
    const QFont appFont;
    // Held while searching, making and storing. The mutex is not recursive, so MakeQFont must not
    // call back into ToQFont. Callers get a copy, which stays valid when its entry is dropped.
    std::lock_guard<std::mutex> guard(lock);
    for (const SMadeFont& entry : *made)
        if (std::memcmp(&entry.logFont, &lf, sizeof lf) == 0 && entry.appFont == appFont)
            return entry.font;
    // At 32 entries the one made first goes, however often it is used.
    if (made->size() >= 32)
        made->erase(made->begin());
    made->push_back({lf, appFont, MakeQFont(lf)});
    return made->back().font;
}

namespace {
QFont MakeQFont(const LOGFONT& lf)
{
    QFont font;
    // strnlen bounds the name by its array, so a name that fills it without a terminator is read
    // correctly. An empty name keeps the application font's family.
    const QString face = kalvix::ui::ToQString(
        std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof(lf.lfFaceName))));
    if (!face.isEmpty())
        font.setFamily(face);
    font.setWeight(QtWeight(lf.lfWeight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    font.setKerning(false);

    int height = lf.lfHeight;
    // Height 0 asks for a default, here an em size of 12 pixels.
    if (height == 0)
        height = -12;
    if (height < 0) {
        font.setPixelSize(-height);
    } else {
        // A positive height is the cell height: scale the em size so that
        // ascent + descent comes out at the height asked for.
        font.setPixelSize(height);
        // Measures the cell that an em size of this height gives, then scales with rounding. If 16
        // is asked for and the cell measures 19, (256 + 9) / 19 gives an em size of 13. At least 1
        // is kept, because Qt refuses a pixel size of 0.
        const int cell = QFontMetrics(font).height();
        if (cell > 0 && cell != height)
            font.setPixelSize(std::max(1, (height * height + cell / 2) / cell));
    }
    if (lf.lfWidth > 0) {
        // Measured after the pixel size is settled, since the stretch is a percentage of the
        // natural width: a width of 8 against an average of 7 gives 114. The clamp keeps to the
        // range Qt accepts.
        const int average = QFontMetrics(font).averageCharWidth();
        if (average > 0)
            font.setStretch(std::clamp(lf.lfWidth * 100 / average, 1, 4000));
    }
    return font;
}
} // namespace

// ---------------------------------------------------------------- CBitmap

CBitmap::CBitmap() = default;

// The DC must let go of the bitmap before its image is freed. The cast picks the overload of
// SelectObject that takes bitmaps.
CBitmap::~CBitmap()
{
    if (m_selectedInto)
        m_selectedInto->SelectObject(static_cast<CBitmap*>(nullptr));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    if (width < 0 || height < 0)
        return FALSE;
    DeleteObject();
    // A QImage with a zero side would be null, so each side is at least 1: asking for 0 by 20
    // gives 1 by 20, and GetSize reports that. The DC argument plays no part; the format is fixed.
    m_image = std::make_unique<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    m_image->fill(Qt::black);
    m_created = true;
    return TRUE;
}


BOOL CBitmap::CreateFromImage(const QImage& image)
{
    if (image.isNull())
        return FALSE;
    DeleteObject();
    // Converted to the format CreateCompatibleBitmap uses, so the 32 bits GetBitmap reports hold
    // for both. Transparency is lost.
    m_image = std::make_unique<QImage>(image.convertToFormat(QImage::Format_RGB32));
    m_created = true;
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    if (m_selectedInto)
        return FALSE;   // the GDI refuses to delete a selected bitmap
    // Reached only when no DC holds the bitmap; a refusal above leaves both the pixels and the
    // mark in place.
    m_image.reset();
    return CGdiObject::DeleteObject();
}

int CBitmap::GetBitmap(BITMAP* info) const
{
    if (!info || !m_image)
        return 0;
    info->bmType = 0;
    info->bmWidth = m_image->width();
    info->bmHeight = m_image->height();
    // The length of a stored row: 10 pixels of 32 bits take 40 bytes.
    info->bmWidthBytes = m_image->bytesPerLine();
    info->bmPlanes = 1;
    info->bmBitsPixel = 32;
    // No pointer to the pixels is given out here; code that needs them goes through Image().
    info->bmBits = nullptr;
    return static_cast<int>(sizeof(BITMAP));
}

CSize CBitmap::GetSize() const
{
    return m_image ? CSize(m_image->width(), m_image->height()) : CSize(0, 0);
}

int CBitmap::Width() const { return m_image ? m_image->width() : 0; }
int CBitmap::Height() const { return m_image ? m_image->height() : 0; }

// Creates a null image when there is none, so the reference can be bound, but does not set
// m_created. The reference ends when the bitmap is created anew or deleted.
QImage& CBitmap::Image()
{
    if (!m_image)
        m_image = std::make_unique<QImage>();
    return *m_image;
}

const QImage& CBitmap::Image() const
{
    // A const bitmap cannot create its image, so those without one share this empty one.
    static const QImage empty;
    return m_image ? *m_image : empty;
}

// ---------------------------------------------------------------- stock objects

CGdiObject* GetStockObject(int index)
{
    // The objects are built on the first call and shared by all callers, so changing or deleting
    // one affects every user of it.
    static CBrush whiteBrush(RGB(255, 255, 255));
    static CBrush ltGrayBrush(RGB(192, 192, 192));
    static CBrush grayBrush(RGB(128, 128, 128));
    static CBrush dkGrayBrush(RGB(64, 64, 64));
    static CBrush blackBrush(RGB(0, 0, 0));
    static CBrush nullBrush = [] {
        CBrush b;
        LOGBRUSH lb;
        lb.lbStyle = BS_NULL;
        b.CreateBrushIndirect(&lb);
        return b;
    }();
    static CPen whitePen(PS_SOLID, 0, RGB(255, 255, 255));
    static CPen blackPen(PS_SOLID, 0, RGB(0, 0, 0));
    static CPen nullPen(PS_NULL, 0, 0);
    static CFont systemFont = [] {
        CFont f;
        LOGFONT lf{};
        lf.lfHeight = -12;
        lf.lfWeight = 400;
        f.CreateFontIndirect(&lf);
        return f;
    }();
    static CFont guiFont = [] {
        CFont f;
        LOGFONT lf{};
        lf.lfHeight = -11;
        lf.lfWeight = 400;
        f.CreateFontIndirect(&lf);
        return f;
    }();
    static CFont fixedFont = [] {
        CFont f;
        LOGFONT lf{};
        lf.lfHeight = -12;
        lf.lfWeight = 400;
        // One byte fewer than the array is copied, and the zeroed structure supplies the
        // terminator.
        std::strncpy(lf.lfFaceName, "Monospace", sizeof(lf.lfFaceName) - 1);
        f.CreateFontIndirect(&lf);
        return f;
    }();
    switch (index) {
    case WHITE_BRUSH: return &whiteBrush;
    case LTGRAY_BRUSH: return &ltGrayBrush;
    case GRAY_BRUSH: return &grayBrush;
    case DKGRAY_BRUSH: return &dkGrayBrush;
    case BLACK_BRUSH: return &blackBrush;
    case NULL_BRUSH: return &nullBrush;
    case WHITE_PEN: return &whitePen;
    case BLACK_PEN: return &blackPen;
    case NULL_PEN: return &nullPen;
    case ANSI_FIXED_FONT: return &fixedFont;
    // Shares its object with DEFAULT_GUI_FONT.
    case ANSI_VAR_FONT: return &guiFont;
    case SYSTEM_FONT: return &systemFont;
    case DEFAULT_GUI_FONT: return &guiFont;
    // An index not listed gives null, which the caller has to expect.
    default: return nullptr;
    }
}
