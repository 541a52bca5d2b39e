#include "platform/gridkit/gx_clipboard.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/gridkit/gx_grid_core.h"
#include "platform/ui/qt_convert.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <unistd.h>

namespace {

// Which attributes a written style includes.
constexpr DWORD kStyleValue = 0x1, kStyleControl = 0x2, kStyleTextColour = 0x4, kStyleInterior = 0x8,
                kStyleFont = 0x10, kStyleHAlign = 0x20, kStyleVAlign = 0x40, kStyleFrame = 0x80, kStyleEnabled = 0x100,
                kStyleReadOnly = 0x200, kStyleWrap = 0x400, kStyleBaseStyle = 0x800, kStyleChoices = 0x1000,
                kStyleMaxLength = 0x2000, kStyleUser = 0x4000, kStyleBorder0 = 0x10000;   // four border bits
constexpr BYTE kFontFace = 1, kFontSize = 2, kFontWeight = 4, kFontItalic = 8, kFontUnderline = 16,
               kFontStrikeOut = 32;

void WritePen(CArchive& ar, const CGXPen& pen)
{
    ar << pen.GetStyle() << pen.GetWidth() << static_cast<DWORD>(pen.GetColor());
}

CGXPen ReadPen(CArchive& ar)
{
    int style = 0, width = 0;
    DWORD colour = 0;
    ar >> style >> width >> colour;
    return CGXPen(style, width, colour);
}

void WriteFont(CArchive& ar, const CGXFont& font)
{
    const int bits = (font.GetIncludeFaceName() ? kFontFace : 0) | (font.GetIncludeSize() ? kFontSize : 0)
                | (font.GetIncludeWeight() ? kFontWeight : 0) | (font.GetIncludeItalic() ? kFontItalic : 0)
                | (font.GetIncludeUnderline() ? kFontUnderline : 0) | (font.GetIncludeStrikeOut() ? kFontStrikeOut : 0);
    ar << static_cast<BYTE>(bits);
    if (bits & kFontFace)
        ar << font.GetFaceName();
    if (bits & kFontSize)
        ar << font.GetSize();
    if (bits & kFontWeight)
        ar << font.GetWeight();
    if (bits & kFontItalic)
        ar << static_cast<BYTE>(font.GetItalic());
    if (bits & kFontUnderline)
        ar << static_cast<BYTE>(font.GetUnderline());
    if (bits & kFontStrikeOut)
        ar << static_cast<BYTE>(font.GetStrikeOut());
}

CGXFont ReadFont(CArchive& ar)
{
    CGXFont font;
    BYTE bits = 0;
    ar >> bits;
    if (bits & kFontFace) {
        CString face;
        ar >> face;
        font.SetFaceName(face);
    }
    int number = 0;
    BYTE flag = 0;
    if (bits & kFontSize) {
        ar >> number;
        font.SetSize(number);
    }
    if (bits & kFontWeight) {
        ar >> number;
        font.SetWeight(number);
    }
    if (bits & kFontItalic) {
        ar >> flag;
        font.SetItalic(flag != 0);
    }
    if (bits & kFontUnderline) {
        ar >> flag;
        font.SetUnderline(flag != 0);
    }
    if (bits & kFontStrikeOut) {
        ar >> flag;
        font.SetStrikeOut(flag != 0);
    }
    return font;
}

}  // namespace

QString GXStylesClipboardFormat()
{
    return QStringLiteral("application/x-grid-styles-%1").arg(static_cast<uint>(getpid()), 8, 16, QLatin1Char('0'));
}

void GXWriteStyle(CArchive& ar, const CGXStyle& s)
{
    DWORD mask = (s.GetIncludeValue() ? kStyleValue : 0) | (s.GetIncludeControl() ? kStyleControl : 0)
                 | (s.GetIncludeTextColor() ? kStyleTextColour : 0) | (s.GetIncludeInterior() ? kStyleInterior : 0)
                 | (s.GetIncludeFont() ? kStyleFont : 0) | (s.GetIncludeHorizontalAlignment() ? kStyleHAlign : 0)
                 | (s.GetIncludeVerticalAlignment() ? kStyleVAlign : 0) | (s.GetIncludeDraw3dFrame() ? kStyleFrame : 0)
                 | (s.GetIncludeEnabled() ? kStyleEnabled : 0) | (s.GetIncludeReadOnly() ? kStyleReadOnly : 0)
                 | (s.GetIncludeWrapText() ? kStyleWrap : 0) | (s.GetIncludeBaseStyle() ? kStyleBaseStyle : 0)
                 | (s.GetIncludeChoiceList() ? kStyleChoices : 0) | (s.GetIncludeMaxLength() ? kStyleMaxLength : 0)
                 | (s.GetUserAttributes().empty() ? 0 : kStyleUser);
    for (int side = 0; side < gxBorderAll; ++side)
        if (s.GetIncludeBorders(static_cast<GXBorderType>(side)))
            mask |= kStyleBorder0 << side;
    ar << mask;
    if (mask & kStyleValue)
        ar << s.GetValue() << static_cast<BYTE>(s.GetValueType());
    if (mask & kStyleControl)
        ar << s.GetControl();
    if (mask & kStyleTextColour)
        ar << static_cast<DWORD>(s.GetTextColorNA());
    if (mask & kStyleInterior)
        ar << static_cast<DWORD>(s.GetInterior().GetColorNA()) << s.GetInterior().GetStyle();
    if (mask & kStyleFont)
        WriteFont(ar, s.GetFont());
    if (mask & kStyleHAlign)
        ar << static_cast<DWORD>(s.GetHorizontalAlignment());
    if (mask & kStyleVAlign)
        ar << static_cast<DWORD>(s.GetVerticalAlignment());
    if (mask & kStyleFrame)
        ar << s.GetDraw3dFrame();
    if (mask & kStyleEnabled)
        ar << static_cast<BYTE>(s.GetEnabled());
    if (mask & kStyleReadOnly)
        ar << static_cast<BYTE>(s.GetReadOnly());
    if (mask & kStyleWrap)
        ar << static_cast<BYTE>(s.GetWrapText());
    if (mask & kStyleBaseStyle)
        ar << s.GetBaseStyle();
    if (mask & kStyleChoices)
        ar << s.GetChoiceList();
    if (mask & kStyleMaxLength)
        ar << s.GetMaxLength();
    if (mask & kStyleUser) {
        ar.WriteCount(s.GetUserAttributes().size());
        for (const auto& [id, text] : s.GetUserAttributes())
            ar << id << text;
    }
    for (int side = 0; side < gxBorderAll; ++side)
        if (mask & (kStyleBorder0 << side))
            WritePen(ar, s.GetBorders(static_cast<GXBorderType>(side)));
}

void GXReadStyle(CArchive& ar, CGXStyle& s, const CGXStylesMap* map)
{
    s.Free();
    DWORD mask = 0, number = 0;
    WORD word = 0;
    BYTE flag = 0;
    int integer = 0;
    CString text;
    ar >> mask;
    if (mask & kStyleValue) {
        ar >> text >> flag;
        s.SetValue(text);
        s.SetValueType(flag == GX_VT_NUMERIC ? GX_VT_NUMERIC : GX_VT_STRING);
    }
    if (mask & kStyleControl) {
        ar >> word;
        s.SetControl(word);
    }
    if (mask & kStyleTextColour) {
        ar >> number;
        s.SetTextColor(number);
    }
    if (mask & kStyleInterior) {
        ar >> number >> integer;
        s.SetInterior(CGXBrush(number, integer));
    }
    if (mask & kStyleFont)
        s.SetFont(ReadFont(ar));
    if (mask & kStyleHAlign) {
        ar >> number;
        s.SetHorizontalAlignment(number);
    }
    if (mask & kStyleVAlign) {
        ar >> number;
        s.SetVerticalAlignment(number);
    }
    if (mask & kStyleFrame) {
        ar >> integer;
        s.SetDraw3dFrame(integer);
    }
    if (mask & kStyleEnabled) {
        ar >> flag;
        s.SetEnabled(flag != 0);
    }
    if (mask & kStyleReadOnly) {
        ar >> flag;
        s.SetReadOnly(flag != 0);
    }
    if (mask & kStyleWrap) {
        ar >> flag;
        s.SetWrapText(flag != 0);
    }
    if (mask & kStyleBaseStyle) {
        ar >> word;
        // A base style this grid does not know is left out.
        if (!map || map->LookupStyle(word))
            s.SetBaseStyle(word);
    }
    if (mask & kStyleChoices) {
        ar >> text;
        s.SetChoiceList(text);
    }
    if (mask & kStyleMaxLength) {
        ar >> word;
        s.SetMaxLength(word);
    }
    if (mask & kStyleUser) {
        const DWORD_PTR count = ar.ReadCount();
        for (DWORD_PTR i = 0; i < count; ++i) {
            ar >> word >> text;
            s.SetUserAttribute(word, text);
        }
    }
    for (int side = 0; side < gxBorderAll; ++side)
        if (mask & (kStyleBorder0 << side))
            s.SetBorders(static_cast<GXBorderType>(side), ReadPen(ar));
}

QByteArray GXWriteStylesBlock(const CGXGridCore& grid, const CGXRange& range)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<DWORD>(range.GetHeight()) << static_cast<DWORD>(range.GetWidth());
        for (ROWCOL row = range.top; row <= range.bottom; ++row)
            for (ROWCOL col = range.left; col <= range.right; ++col) {
                const CGXStyle* style = grid.GetStoredStyle(row, col);
                ar << static_cast<BYTE>(style ? 1 : 0);
                if (style)
                    GXWriteStyle(ar, *style);
            }
        ar.Close();
    }
    const auto length = static_cast<int>(file.GetLength());
    BYTE* bytes = file.Detach();
    QByteArray data(reinterpret_cast<const char*>(bytes), length);
    free(bytes);
    return data;
}

BOOL GXReadStylesBlock(const QByteArray& data, const CGXStylesMap* map, ROWCOL maxRows, ROWCOL maxCols,
                       CGXStylesBlock& block)
{
    block = CGXStylesBlock();
    if (data.size() < 8)
        return FALSE;
    QByteArray copy = data;
    CMemFile file(reinterpret_cast<BYTE*>(copy.data()), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    try {
        DWORD rows = 0, cols = 0;
        ar >> rows >> cols;
        // Every entry takes at least one byte: counts the data cannot hold
        // are damage, not a reason to allocate.
        const unsigned long long entries = static_cast<unsigned long long>(rows) * cols;
        if (rows == 0 || cols == 0 || rows > maxRows || cols > maxCols
            || entries > static_cast<unsigned long long>(data.size() - 8))
            return FALSE;
        block.rows = rows;
        block.cols = cols;
        block.styles.resize(entries);
        for (auto& entry : block.styles) {
            BYTE present = 0;
            ar >> present;
            if (present) {
                entry = std::make_unique<CGXStyle>();
                GXReadStyle(ar, *entry, map);
            }
        }
    } catch (CException* e) {
        e->Delete();
        block = CGXStylesBlock();
        return FALSE;
    }
    return TRUE;
}

CString GXBlockText(const CGXGridCore& grid, const CGXRange& range)
{
    CString text;
    for (ROWCOL row = range.top; row <= range.bottom; ++row) {
        for (ROWCOL col = range.left; col <= range.right; ++col) {
            if (col > range.left)
                text += "\t";
            text += grid.GetValueRowCol(row, col);
        }
        text += "\r\n";
    }
    return text;
}


BOOL GXCopyRangeToClipboard(const CGXGridCore& grid, const CGXRange& range)
{
    if (!range.IsValid())
        return FALSE;
    auto* mime = new QMimeData;
    mime->setData(GXStylesClipboardFormat(), GXWriteStylesBlock(grid, range));
    mime->setText(kalvix::ui::ToQString(GXBlockText(grid, range)));
    QGuiApplication::clipboard()->setMimeData(mime);
    return TRUE;
}
