// Cell styles of the grid kit.
//
// A CGXStyle carries every attribute of a cell together with an "included"
// flag per attribute: a style names only what it sets, and the grid composes
// a cell's look from the cell's own style, its row's, its column's and a base
// style, each filling what the ones before left open. Colours are kept in
// the kit's encoding: a top byte from 65 to 254 names the system colour
// 254 - byte; any other top byte means red, green and blue in the low three
// bytes with the two low bits of the top byte as the colour's type.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/gdi_types.h"
#include "platform/afx/types.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using ROWCOL = DWORD;

// How a stored style meets the one already there.
enum GXModifyType {
    gxOverride = 0,   // included attributes replace, the others stay
    gxApplyNew = 1,   // only attributes not yet included are taken
    gxCopy = 2,       // the style replaces the old one whole
    gxExclude = 3,    // included attributes are removed
    gxRemove = gxExclude,
};

// Kind of a style's value.
enum GXValueType { GX_VT_STRING = 0, GX_VT_NUMERIC = 1 };

// The kit's colour encoding.
inline constexpr COLORREF GXSYSCOLOR(int index) { return static_cast<COLORREF>(254 - index) << 24; }
bool GXIsSystemColor(COLORREF colour);
// Resolves a colour of the kit's encoding: a system colour through the system
// colour table, otherwise red, green and blue with the type in the top byte.
COLORREF GXResolveColor(COLORREF colour);

// A font description whose attributes are each included or not.
class CGXFont
{
public:
    CGXFont& SetFaceName(const CString& face) { m_face = face; return *this; }
    CGXFont& SetSize(int points) { m_size = points; return *this; }
    CGXFont& SetBold(BOOL bold) { m_weight = bold ? 700 : 400; return *this; }
    CGXFont& SetWeight(int weight) { m_weight = weight; return *this; }
    CGXFont& SetItalic(BOOL italic) { m_italic = italic != FALSE; return *this; }
    CGXFont& SetUnderline(BOOL underline) { m_underline = underline != FALSE; return *this; }
    CGXFont& SetStrikeOut(BOOL strikeOut) { m_strikeOut = strikeOut != FALSE; return *this; }

    BOOL GetIncludeFaceName() const { return m_face.has_value(); }
    BOOL GetIncludeSize() const { return m_size.has_value(); }
    BOOL GetIncludeWeight() const { return m_weight.has_value(); }
    BOOL GetIncludeItalic() const { return m_italic.has_value(); }
    BOOL GetIncludeUnderline() const { return m_underline.has_value(); }
    BOOL GetIncludeStrikeOut() const { return m_strikeOut.has_value(); }
    CString GetFaceName() const { return m_face.value_or(CString()); }
    int GetSize() const { return m_size.value_or(0); }
    int GetWeight() const { return m_weight.value_or(400); }
    BOOL GetBold() const { return GetWeight() >= 600; }
    BOOL GetItalic() const { return m_italic.value_or(false); }
    BOOL GetUnderline() const { return m_underline.value_or(false); }
    BOOL GetStrikeOut() const { return m_strikeOut.value_or(false); }
    BOOL IsEmpty() const { return !m_face && !m_size && !m_weight && !m_italic && !m_underline && !m_strikeOut; }

    void ChangeFont(const CGXFont& other, GXModifyType mt);
    // The font as a LOGFONT at 96 dots per inch.
    LOGFONT GetLogFont() const;
    bool operator==(const CGXFont& other) const;

private:
    std::optional<CString> m_face;
    std::optional<int> m_size, m_weight;
    std::optional<bool> m_italic, m_underline, m_strikeOut;
};

enum : int { GXBS_SOLID = 0, GXBS_NULL = 1, GXBS_HATCHED = 2 };

class CGXBrush
{
public:
    CGXBrush() = default;
    explicit CGXBrush(COLORREF colour, int style = GXBS_SOLID) : m_colour(colour), m_style(style) {}
    CGXBrush& SetColor(COLORREF colour) { m_colour = colour; return *this; }
    CGXBrush& SetStyle(int style) { m_style = style; return *this; }
    COLORREF GetColor() const { return GXResolveColor(m_colour); }
    COLORREF GetColorNA() const { return m_colour; }   // as stored, not resolved
    int GetStyle() const { return m_style; }
    bool operator==(const CGXBrush& o) const { return m_colour == o.m_colour && m_style == o.m_style; }

private:
    COLORREF m_colour = GXSYSCOLOR(5);   // COLOR_WINDOW
    int m_style = GXBS_SOLID;
};

class CGXPen
{
public:
    CGXPen() = default;
    CGXPen(int style, int width, COLORREF colour) : m_style(style), m_width(width), m_colour(colour) {}
    CGXPen& SetStyle(int style) { m_style = style; return *this; }
    CGXPen& SetWidth(int width) { m_width = width; return *this; }
    CGXPen& SetColor(COLORREF colour) { m_colour = colour; return *this; }
    int GetStyle() const { return m_style; }
    int GetWidth() const { return m_width; }
    COLORREF GetColor() const { return GXResolveColor(m_colour); }
    bool operator==(const CGXPen& o) const
    {
        return m_style == o.m_style && m_width == o.m_width && m_colour == o.m_colour;
    }

private:
    int m_style = 0;   // PS_SOLID
    int m_width = 1;
    COLORREF m_colour = GXSYSCOLOR(8);
};

// The sides of a cell's border.
enum GXBorderType { gxBorderLeft = 0, gxBorderRight = 1, gxBorderTop = 2, gxBorderBottom = 3, gxBorderAll = 4 };
inline constexpr int GX_PS_NULL = 5;   // a pen that draws nothing

// Alignments (the DT_ bits of DrawText).
inline constexpr DWORD GX_LEFT = 0, GX_CENTER = 1, GX_RIGHT = 2;
inline constexpr DWORD GX_TOP = 0, GX_VCENTER = 4, GX_BOTTOM = 8;
// 3-D frames.
inline constexpr int GX_FRAME_NORMAL = 0, GX_FRAME_RAISED = 1, GX_FRAME_INSET = 2;

// Ids of the base styles every styles map has.
inline constexpr WORD GX_STYLE_STANDARD = 1;
inline constexpr WORD GX_STYLE_ROWHEADER = 2;
inline constexpr WORD GX_STYLE_COLHEADER = 3;

class CGXStyle
{
public:
    CGXStyle() = default;
    CGXStyle(const CGXStyle& other);
    CGXStyle(CGXStyle&&) noexcept = default;
    CGXStyle& operator=(const CGXStyle& other);
    CGXStyle& operator=(CGXStyle&&) noexcept = default;
    ~CGXStyle() = default;

    // Value: a text, marked as text or as number.
    CGXStyle& SetValue(const CString& text) { m_value = text; m_valueType = GX_VT_STRING; return *this; }
    CGXStyle& SetValue(const char* text) { return SetValue(CString(text)); }
    CGXStyle& SetValue(long number);
    CGXStyle& SetValue(double number);
    CGXStyle& SetValueType(GXValueType type) { m_valueType = type; return *this; }
    BOOL GetIncludeValue() const { return m_value.has_value(); }
    const CString& GetValue() const;
    GXValueType GetValueType() const { return m_valueType; }

    CGXStyle& SetControl(WORD id) { m_control = id; return *this; }
    BOOL GetIncludeControl() const { return m_control.has_value(); }
    WORD GetControl() const { return m_control.value_or(0); }
    CGXStyle& SetIncludeControl(BOOL include) { if (!include) m_control.reset(); return *this; }

    CGXStyle& SetTextColor(COLORREF colour) { m_textColour = colour; return *this; }
    BOOL GetIncludeTextColor() const { return m_textColour.has_value(); }
    COLORREF GetTextColor() const { return GXResolveColor(m_textColour.value_or(GXSYSCOLOR(8))); }
    COLORREF GetTextColorNA() const { return m_textColour.value_or(GXSYSCOLOR(8)); }
    CGXStyle& SetIncludeTextColor(BOOL include) { if (!include) m_textColour.reset(); return *this; }

    CGXStyle& SetInterior(const CGXBrush& brush) { m_interior = brush; return *this; }
    CGXStyle& SetInterior(COLORREF colour) { return SetInterior(CGXBrush(colour)); }
    BOOL GetIncludeInterior() const { return m_interior.has_value(); }
    CGXBrush GetInterior() const { return m_interior.value_or(CGXBrush()); }
    CGXStyle& SetIncludeInterior(BOOL include) { if (!include) m_interior.reset(); return *this; }

    CGXStyle& SetFont(const CGXFont& font);
    BOOL GetIncludeFont() const { return m_font && !m_font->IsEmpty(); }
    CGXFont GetFont() const { return m_font ? *m_font : CGXFont(); }
    CGXStyle& SetIncludeFont(BOOL include) { if (!include) m_font.reset(); return *this; }

    CGXStyle& SetHorizontalAlignment(DWORD align) { m_hAlign = align; return *this; }
    BOOL GetIncludeHorizontalAlignment() const { return m_hAlign.has_value(); }
    DWORD GetHorizontalAlignment() const { return m_hAlign.value_or(GX_LEFT); }
    CGXStyle& SetVerticalAlignment(DWORD align) { m_vAlign = align; return *this; }
    BOOL GetIncludeVerticalAlignment() const { return m_vAlign.has_value(); }
    DWORD GetVerticalAlignment() const { return m_vAlign.value_or(GX_TOP); }

    CGXStyle& SetDraw3dFrame(int frame) { m_frame = frame; return *this; }
    BOOL GetIncludeDraw3dFrame() const { return m_frame.has_value(); }
    int GetDraw3dFrame() const { return m_frame.value_or(GX_FRAME_NORMAL); }

    CGXStyle& SetEnabled(BOOL enabled) { m_enabled = enabled != FALSE; return *this; }
    BOOL GetIncludeEnabled() const { return m_enabled.has_value(); }
    BOOL GetEnabled() const { return m_enabled.value_or(true); }
    CGXStyle& SetReadOnly(BOOL readOnly) { m_readOnly = readOnly != FALSE; return *this; }
    BOOL GetIncludeReadOnly() const { return m_readOnly.has_value(); }
    BOOL GetReadOnly() const { return m_readOnly.value_or(false); }
    CGXStyle& SetWrapText(BOOL wrap) { m_wrap = wrap != FALSE; return *this; }
    BOOL GetIncludeWrapText() const { return m_wrap.has_value(); }
    BOOL GetWrapText() const { return m_wrap.value_or(false); }
    // Borders per side; gxBorderAll sets all four.
    CGXStyle& SetBorders(GXBorderType side, const CGXPen& pen);
    BOOL GetIncludeBorders(GXBorderType side) const { return side < gxBorderAll && m_borders[side].has_value(); }
    CGXPen GetBorders(GXBorderType side) const
    {
        return side < gxBorderAll ? m_borders[side].value_or(CGXPen()) : CGXPen();
    }

    // The choices of a list cell, one a line.
    CGXStyle& SetChoiceList(const CString& choices) { m_choices = choices; return *this; }
    BOOL GetIncludeChoiceList() const { return m_choices.has_value(); }
    CString GetChoiceList() const { return m_choices.value_or(CString()); }
    // The most characters an edit of the cell takes.
    CGXStyle& SetMaxLength(WORD length) { m_maxLength = length; return *this; }
    BOOL GetIncludeMaxLength() const { return m_maxLength.has_value(); }
    WORD GetMaxLength() const { return m_maxLength.value_or(0); }

    CGXStyle& SetBaseStyle(WORD id) { m_baseStyle = id; return *this; }
    BOOL GetIncludeBaseStyle() const { return m_baseStyle.has_value(); }
    WORD GetBaseStyle() const { return m_baseStyle.value_or(0); }

    // User attributes: texts under 16-bit ids.
    CGXStyle& SetUserAttribute(WORD id, const CString& text);
    CGXStyle& SetUserAttribute(WORD id, const char* text) { return SetUserAttribute(id, CString(text)); }
    CGXStyle& SetUserAttribute(WORD id, long number);
    BOOL GetIncludeUserAttribute(WORD id) const;
    const CString& GetUserAttribute(WORD id) const;   // empty text when absent
    CGXStyle& SetIncludeUserAttribute(WORD id, BOOL include);
    const std::vector<std::pair<WORD, CString>>& GetUserAttributes() const;

    // Merges another style into this one.
    void ChangeStyle(const CGXStyle& other, GXModifyType mt);
    // Fills what this style leaves open from a style below it.
    void Inherit(const CGXStyle& below) { ChangeStyle(below, gxApplyNew); }
    void Free() { *this = CGXStyle(); }
    BOOL IsEmpty() const;
    bool operator==(const CGXStyle& other) const;

private:
    std::optional<CString> m_value;
    GXValueType m_valueType = GX_VT_STRING;
    std::optional<WORD> m_control;
    std::optional<COLORREF> m_textColour;
    std::optional<CGXBrush> m_interior;
    std::unique_ptr<CGXFont> m_font;
    std::optional<DWORD> m_hAlign, m_vAlign;
    std::optional<int> m_frame;
    std::optional<bool> m_enabled, m_readOnly, m_wrap;
    std::optional<CGXPen> m_borders[4];
    std::optional<WORD> m_baseStyle;
    std::optional<CString> m_choices;
    std::optional<WORD> m_maxLength;
    std::unique_ptr<std::vector<std::pair<WORD, CString>>> m_user;   // sorted by id
};

// The named base styles and the registered user attributes of a grid.
class CGXStylesMap
{
public:
    CGXStylesMap();

    WORD GetStyleId(const CString& name) const;   // 0 when unknown
    CGXStyle* LookupStyle(WORD id);
    const CGXStyle* LookupStyle(WORD id) const;
    CGXStyle& GetStandardStyle() { return *LookupStyle(GX_STYLE_STANDARD); }
    const CGXStyle& GetStandardStyle() const { return *LookupStyle(GX_STYLE_STANDARD); }

    // User attributes: id, the name shown for it, an optional default.
    void AddUserAttribute(WORD id, const CString& name, const CGXStyle* defaultStyle = nullptr);
    BOOL IsUserAttributeRegistered(WORD id) const;
    const std::vector<WORD>& GetUserAttributeOrder() const { return m_userOrder; }

private:
    struct SStyle { CString name; CGXStyle style; };
    std::map<WORD, SStyle> m_styles;
    WORD m_nextId = 100;
    std::vector<WORD> m_userOrder;
    std::map<WORD, std::pair<CString, std::unique_ptr<CGXStyle>>> m_user;
};
