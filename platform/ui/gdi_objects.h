// Pens, brushes, fonts and bitmaps for the CDC facade.
//
// The objects carry what the drawing code sets on them; a CDC reads their
// settings when they are selected (SelectObject), so an object may be changed
// or destroyed once it is no longer selected, as with the GDI. A CBitmap holds
// a QImage (32 bits per pixel, RGB32) and can be selected into a memory CDC to
// be drawn on.
#pragma once

#include "platform/afx/types.h"
#include "platform/afx/gdi_types.h"

#include <memory>

class CDC;
class CSize;
class QPen;
class QBrush;
class QFont;
class QImage;

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;        // 18 on, 6 off (cosmetic pens)
inline constexpr int PS_DOT = 2;         // 3 on, 3 off
inline constexpr int PS_DASHDOT = 3;     // 9 on, 6 off, 3 on, 6 off
inline constexpr int PS_DASHDOTDOT = 4;  // 9 on, 3 off, 3 on, 3 off, 3 on, 3 off
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;
inline constexpr int PS_STYLE_MASK = 0x0000000F;
inline constexpr int PS_ENDCAP_ROUND = 0x00000000;
inline constexpr int PS_ENDCAP_SQUARE = 0x00000100;
inline constexpr int PS_ENDCAP_FLAT = 0x00000200;
inline constexpr int PS_GEOMETRIC = 0x00010000;

// Brush styles and hatches.
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

// Stock objects (CDC::SelectStockObject, GetStockObject).
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

struct LOGPEN
{
    UINT lopnStyle = PS_SOLID;
    LONG lopnWidth = 0;   // x only, as POINT.x in the GDI structure
    COLORREF lopnColor = 0;
};

struct LOGBRUSH
{
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    UINT_PTR lbHatch = 0;
};

struct BITMAP
{
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
    void* bmBits = nullptr;
};

struct TEXTMETRIC
{
    LONG tmHeight = 0;            // ascent + descent
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 96;
    LONG tmDigitizedAspectY = 96;
    BYTE tmFirstChar = 0x20;
    BYTE tmLastChar = 0xFF;
    BYTE tmDefaultChar = '?';
    BYTE tmBreakChar = ' ';
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};
using LPTEXTMETRIC = TEXTMETRIC*;

class CGdiObject
{
public:
    enum class Kind { Pen, Brush, Font, Bitmap };

    virtual ~CGdiObject();
    virtual Kind GetKind() const = 0;

    // A created object has a non-null handle, as m_hObject was.
    bool IsCreated() const { return m_created; }
    const void* GetSafeHandle() const { return m_created ? this : nullptr; }
    explicit operator bool() const { return m_created; }

    // Forgets the object's settings. Returns FALSE when there was nothing.
    virtual BOOL DeleteObject();

protected:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = default;
    CGdiObject& operator=(const CGdiObject&) = default;
    bool m_created = false;
};

class CPen : public CGdiObject
{
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    Kind GetKind() const override { return Kind::Pen; }

    BOOL CreatePen(int style, int width, COLORREF colour);

    int GetStyle() const { return m_style & PS_STYLE_MASK; }
    int GetWidth() const { return m_width; }
    COLORREF GetColor() const { return m_colour; }
    bool IsNull() const { return !m_created || GetStyle() == PS_NULL; }

    // The QPen this pen stands for (width 0 becomes a cosmetic 1-pixel pen).
    QPen ToQPen() const;

private:
    int m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_colour = 0;
};

class CBrush : public CGdiObject
{
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    CBrush(int hatch, COLORREF colour) { CreateHatchBrush(hatch, colour); }
    Kind GetKind() const override { return Kind::Brush; }

    BOOL CreateSolidBrush(COLORREF colour);
    BOOL CreateHatchBrush(int hatch, COLORREF colour);
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);

    UINT GetStyle() const { return m_style; }
    COLORREF GetColor() const { return m_colour; }
    int GetHatch() const { return m_hatch; }
    bool IsNull() const { return !m_created || m_style == BS_NULL; }

    QBrush ToQBrush() const;

private:
    UINT m_style = BS_SOLID;
    COLORREF m_colour = 0;
    int m_hatch = 0;
};

class CFont : public CGdiObject
{
public:
    CFont() = default;
    Kind GetKind() const override { return Kind::Font; }

    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight,
                    BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                    BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCTSTR faceName);
    // Size in tenths of a point on a 96 dpi device, as the screen was.
    BOOL CreatePointFont(int pointSizeTenths, LPCTSTR faceName, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* logFont) const;

    // LOGFONT rules: a negative height is the character height in pixels, a
    // positive one the cell height (ascent + descent), 0 a default size.
    QFont ToQFont() const;
    static QFont ToQFont(const LOGFONT& logFont);

private:
    LOGFONT m_logFont{};
};

class CBitmap : public CGdiObject
{
public:
    CBitmap();
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    Kind GetKind() const override { return Kind::Bitmap; }

    // A new bitmap, filled black as a fresh compatible bitmap is.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Takes a copy of a picture (converted to RGB32).
    BOOL CreateFromImage(const QImage& image);
    BOOL DeleteObject() override;

    int GetBitmap(BITMAP* info) const;
    CSize GetSize() const;
    int Width() const;
    int Height() const;

    // Direct access to the pixels. While the bitmap is selected into a memory
    // CDC, the DC paints straight into this image.
    QImage& Image();
    const QImage& Image() const;

private:
    friend class CDC;
    std::unique_ptr<QImage> m_image;
    CDC* m_selectedInto = nullptr;
};

// Stock objects shared by the whole program (never deleted).
CGdiObject* GetStockObject(int index);
