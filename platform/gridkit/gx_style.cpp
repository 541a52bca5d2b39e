/*
 * Resolves colours and builds, merges and compares fonts and cell styles. Attributes are optional,
 * so an unset one can be told from one set to a default, and MergeOptional decides for fonts and
 * styles alike whose value wins. A style's font and user attributes sit behind pointers made on
 * first use, where null means none. The styles map starts with the standard and header styles and
 * also records the registered user attributes.
 */
#include "platform/gridkit/gx_style.h"

#include "platform/ui/sys_colors.h"

#include <algorithm>
#include <cstdio>

// A system colour is marked by its top byte, 65 to 254, which GXResolveColor turns into an index
// as 254 minus the byte: 254 gives index 0, 249 gives 5.
bool GXIsSystemColor(COLORREF colour)
{
    const unsigned top = colour >> 24;
    return top >= 65 && top <= 254;
}

COLORREF GXResolveColor(COLORREF colour)
{
    if (GXIsSystemColor(colour))
        return GetSysColor(static_cast<int>(254 - (colour >> 24))) & 0x00FFFFFF;
    // Keeps the two lowest bits of the top byte along with the colour: 0x02112233 stays as it is,
    // 0x04112233 becomes 0x00112233.
    return colour & 0x03FFFFFF;
}

// --- fonts --------------------------------------------------------------------

namespace {
// With mine 9 and theirs 12, gxOverride and gxCopy give 12, gxApplyNew keeps 9 and gxExclude
// leaves it unset. When theirs is unset, gxCopy clears mine and the others change nothing.
// gxExclude looks at whether theirs is set, not at its value.
template <class T>
void MergeOptional(std::optional<T>& mine, const std::optional<T>& theirs, GXModifyType mt)
{
    switch (mt) {
    case gxOverride:
        if (theirs)
            mine = theirs;
        break;
    case gxApplyNew:
        if (!mine && theirs)
            mine = theirs;
        break;
    case gxCopy:
        mine = theirs;
        break;
    case gxExclude:
        if (theirs)
            mine.reset();
        break;
    }
}
// A lasting empty string, so that the getters can return a reference even when nothing is set.
const CString& EmptyStyleText()
{
    static const CString empty;
    return empty;
}
} // namespace

void CGXFont::ChangeFont(const CGXFont& o, GXModifyType mt)
{
    MergeOptional(m_face, o.m_face, mt);
    MergeOptional(m_size, o.m_size, mt);
    MergeOptional(m_weight, o.m_weight, mt);
    MergeOptional(m_italic, o.m_italic, mt);
    MergeOptional(m_underline, o.m_underline, mt);
    MergeOptional(m_strikeOut, o.m_strikeOut, mt);
}

LOGFONT CGXFont::GetLogFont() const
{
    LOGFONT lf{};
    // Points to pixels at 96 dpi, with 36 added to round to nearest: 9 points give 900 / 72 = 12,
    // 11 points give 1092 / 72 = 15. The minus sign makes it a character height in LOGFONT terms.
    lf.lfHeight = -((m_size.value_or(9) * 96 + 36) / 72);
    lf.lfWeight = GetWeight();
    lf.lfItalic = GetItalic() ? 1 : 0;
    lf.lfUnderline = GetUnderline() ? 1 : 0;
    lf.lfStrikeOut = GetStrikeOut() ? 1 : 0;
    const CString face = m_face.value_or(CString("DejaVu Sans"));
    // A face name too long for the field is cut and still ends in a null.
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", face.GetString());
    return lf;
}

// Unset is not equal to set: a font without a size differs from one of size 9, though GetLogFont
// gives both the same height.
bool CGXFont::operator==(const CGXFont& o) const
{
    return m_face == o.m_face && m_size == o.m_size && m_weight == o.m_weight && m_italic == o.m_italic &&
           m_underline == o.m_underline && m_strikeOut == o.m_strikeOut;
}

// --- styles -------------------------------------------------------------------

CGXStyle::CGXStyle(const CGXStyle& o)
    : m_value(o.m_value), m_valueType(o.m_valueType), m_control(o.m_control), m_textColour(o.m_textColour),
      m_interior(o.m_interior), m_font(o.m_font ? std::make_unique<CGXFont>(*o.m_font) : nullptr),
      m_hAlign(o.m_hAlign), m_vAlign(o.m_vAlign), m_frame(o.m_frame), m_enabled(o.m_enabled),
      m_readOnly(o.m_readOnly), m_wrap(o.m_wrap), m_borders{o.m_borders[0], o.m_borders[1], o.m_borders[2], o.m_borders[3]}, m_baseStyle(o.m_baseStyle), m_choices(o.m_choices), m_maxLength(o.m_maxLength),
      m_user(o.m_user ? std::make_unique<std::vector<std::pair<WORD, CString>>>(*o.m_user) : nullptr)
{
}

// Copies first and then moves, so a copy that throws leaves this style as it was. The copy
// constructor lists the members by hand; one added to the class must be added there too, or copies
// lose it.
CGXStyle& CGXStyle::operator=(const CGXStyle& o)
{
    if (this != &o) {
        CGXStyle copy(o);
        *this = std::move(copy);
    }
    return *this;
}

CGXStyle& CGXStyle::SetValue(long number)
{
    CString text;
    text.Format("%ld", number);
    m_value = text;
    m_valueType = GX_VT_NUMERIC;
    return *this;
}

CGXStyle& CGXStyle::SetValue(double number)
{
    CString text;
    // Thirteen digits hide binary noise, so 0.1 + 0.2 is stored as 0.3, but 12345678901234 loses
    // its last digit and becomes 1.234567890123e+13.
    text.Format("%.13g", number);
    m_value = text;
    m_valueType = GX_VT_NUMERIC;
    return *this;
}

const CString& CGXStyle::GetValue() const
{
    return m_value ? *m_value : EmptyStyleText();
}


CGXStyle& CGXStyle::SetBorders(GXBorderType side, const CGXPen& pen)
{
    if (side == gxBorderAll) {
        for (auto& border : m_borders)
            border = pen;
    } else {
        // Any other side is used directly as an index into the four borders.
        m_borders[side] = pen;
    }
    return *this;
}

// Merges instead of replacing: setting a font that holds only a size keeps the face and weight set
// earlier.
CGXStyle& CGXStyle::SetFont(const CGXFont& font)
{
    if (!m_font)
        m_font = std::make_unique<CGXFont>();
    m_font->ChangeFont(font, gxOverride);
    return *this;
}

// The list is kept sorted by id without duplicates; the binary searches here and in the getters
// depend on it, and so does comparing two lists in operator==.
CGXStyle& CGXStyle::SetUserAttribute(WORD id, const CString& text)
{
    if (!m_user)
        m_user = std::make_unique<std::vector<std::pair<WORD, CString>>>();
    auto it = std::lower_bound(m_user->begin(), m_user->end(), id,
                               [](const auto& entry, WORD key) { return entry.first < key; });
    if (it != m_user->end() && it->first == id)
        it->second = text;
    else
        m_user->insert(it, {id, text});
    return *this;
}

CGXStyle& CGXStyle::SetUserAttribute(WORD id, long number)
{
    CString text;
    text.Format("%ld", number);
    return SetUserAttribute(id, text);
}

BOOL CGXStyle::GetIncludeUserAttribute(WORD id) const
{
    if (!m_user)
        return FALSE;
    auto it = std::lower_bound(m_user->begin(), m_user->end(), id,
                               [](const auto& entry, WORD key) { return entry.first < key; });
    return it != m_user->end() && it->first == id;
}

// Gives empty text both for a missing attribute and for one set to empty; GetIncludeUserAttribute
// tells them apart. The reference holds until the attributes are changed.
const CString& CGXStyle::GetUserAttribute(WORD id) const
{
    if (m_user) {
        auto it = std::lower_bound(m_user->begin(), m_user->end(), id,
                                   [](const auto& entry, WORD key) { return entry.first < key; });
        if (it != m_user->end() && it->first == id)
            return it->second;
    }
    return EmptyStyleText();
}

// Including an attribute that is already there keeps its text; a missing one is added empty.
// Removing the last one drops the list as well.
CGXStyle& CGXStyle::SetIncludeUserAttribute(WORD id, BOOL include)
{
    if (!include && m_user) {
        std::erase_if(*m_user, [id](const auto& entry) { return entry.first == id; });
        if (m_user->empty())
            m_user.reset();
    } else if (include && !GetIncludeUserAttribute(id)) {
        SetUserAttribute(id, CString());
    }
    return *this;
}

const std::vector<std::pair<WORD, CString>>& CGXStyle::GetUserAttributes() const
{
    static const std::vector<std::pair<WORD, CString>> none;
    return m_user ? *m_user : none;
}

void CGXStyle::ChangeStyle(const CGXStyle& o, GXModifyType mt)
{
    if (mt == gxCopy) {
        *this = o;
        return;
    }
    // Noted before the merge, because afterwards a value just taken over looks like one that was
    // there. The type has to follow the value: under gxApplyNew a style that keeps its own text
    // must not take the other's numeric type.
    const bool valueBefore = m_value.has_value();
    MergeOptional(m_value, o.m_value, mt);
    if (o.m_value && (mt == gxOverride || (mt == gxApplyNew && !valueBefore)))
        m_valueType = o.m_valueType;
    MergeOptional(m_control, o.m_control, mt);
    MergeOptional(m_textColour, o.m_textColour, mt);
    MergeOptional(m_interior, o.m_interior, mt);
    MergeOptional(m_hAlign, o.m_hAlign, mt);
    MergeOptional(m_vAlign, o.m_vAlign, mt);
    MergeOptional(m_frame, o.m_frame, mt);
    MergeOptional(m_enabled, o.m_enabled, mt);
    MergeOptional(m_readOnly, o.m_readOnly, mt);
    MergeOptional(m_wrap, o.m_wrap, mt);
    for (int side = 0; side < 4; ++side)
        MergeOptional(m_borders[side], o.m_borders[side], mt);
    MergeOptional(m_baseStyle, o.m_baseStyle, mt);
    MergeOptional(m_choices, o.m_choices, mt);
    MergeOptional(m_maxLength, o.m_maxLength, mt);
    if (o.m_font) {
        if (mt == gxExclude) {
            if (m_font) {
                m_font->ChangeFont(*o.m_font, gxExclude);
                // A font left with nothing set is dropped, so that it does not linger as an empty
                // one.
                if (m_font->IsEmpty())
                    m_font.reset();
            }
        } else {
            if (!m_font)
                m_font = std::make_unique<CGXFont>();
            m_font->ChangeFont(*o.m_font, mt);
        }
    }
    if (o.m_user) {
        for (const auto& [id, text] : *o.m_user) {
            // Three modes reach this loop, gxCopy having returned above. gxOverride replaces the
            // text, gxApplyNew adds ids not yet present.
            if (mt == gxExclude)
                SetIncludeUserAttribute(id, FALSE);
            else if (mt == gxOverride || !GetIncludeUserAttribute(id))
                SetUserAttribute(id, text);
        }
    }
}

// The value type alone does not make a style non-empty. A new attribute has to be added here, in
// ChangeStyle, in operator== and in the copy constructor.
BOOL CGXStyle::IsEmpty() const
{
    return !m_value && !m_control && !m_textColour && !m_interior && !GetIncludeFont() && !m_hAlign &&
           !m_vAlign && !m_frame && !m_enabled && !m_readOnly && !m_wrap && !m_borders[0] && !m_borders[1] && !m_borders[2] && !m_borders[3] && !m_baseStyle && !m_choices && !m_maxLength &&
           (!m_user || m_user->empty());
}

bool CGXStyle::operator==(const CGXStyle& o) const
{
    const bool fontsEqual = GetIncludeFont() == o.GetIncludeFont() && GetFont() == o.GetFont();
    // The value type counts only when there is a value, since excluding a value leaves its old
    // type behind.
    return m_value == o.m_value && (!m_value || m_valueType == o.m_valueType) && m_control == o.m_control &&
           m_textColour == o.m_textColour && m_interior == o.m_interior && fontsEqual && m_hAlign == o.m_hAlign &&
           m_vAlign == o.m_vAlign && m_frame == o.m_frame && m_enabled == o.m_enabled &&
           m_readOnly == o.m_readOnly && m_wrap == o.m_wrap && std::equal(std::begin(m_borders), std::end(m_borders), std::begin(o.m_borders)) &&
           m_baseStyle == o.m_baseStyle && m_choices == o.m_choices && m_maxLength == o.m_maxLength && GetUserAttributes() == o.GetUserAttributes();
}

// --- styles map -----------------------------------------------------------------

CGXStylesMap::CGXStylesMap()
{
    CGXStyle standard;
    standard.SetValue(CString())
        .SetControl(52512)   // the kit's edit control
        .SetTextColor(GXSYSCOLOR(COLOR_WINDOWTEXT))
        .SetInterior(CGXBrush(GXSYSCOLOR(COLOR_WINDOW)))
        .SetFont(CGXFont().SetFaceName("DejaVu Sans").SetSize(9).SetWeight(400).SetItalic(FALSE).SetUnderline(FALSE))
        .SetHorizontalAlignment(GX_LEFT)
        .SetVerticalAlignment(GX_VCENTER)
        .SetDraw3dFrame(GX_FRAME_NORMAL)
        .SetEnabled(TRUE)
        .SetReadOnly(FALSE)
        .SetWrapText(FALSE);
    m_styles[GX_STYLE_STANDARD] = {"Standard", standard};
    // Font, value, enabled, read-only and wrap stay unset, so merging this style over another with
    // gxOverride leaves those alone.
    CGXStyle header;
    header.SetControl(52520)
        .SetInterior(CGXBrush(GXSYSCOLOR(COLOR_BTNFACE)))
        .SetTextColor(GXSYSCOLOR(COLOR_BTNTEXT))
        .SetHorizontalAlignment(GX_CENTER)
        .SetVerticalAlignment(GX_VCENTER)
        .SetDraw3dFrame(GX_FRAME_RAISED);
    // Both entries get their own copy, so changing the row header style later leaves the column
    // header as it is.
    m_styles[GX_STYLE_ROWHEADER] = {"Row Header", header};
    m_styles[GX_STYLE_COLHEADER] = {"Column Header", header};
}


// Goes through the entries one by one and gives 0 for an unknown name.
WORD CGXStylesMap::GetStyleId(const CString& name) const
{
    for (const auto& [id, entry] : m_styles)
        if (entry.name == name)
            return id;
    return 0;
}

// The pointer leads to the stored style itself, so changes made through it stay in the map.
CGXStyle* CGXStylesMap::LookupStyle(WORD id)
{
    auto it = m_styles.find(id);
    return it == m_styles.end() ? nullptr : &it->second.style;
}

const CGXStyle* CGXStylesMap::LookupStyle(WORD id) const
{
    auto it = m_styles.find(id);
    return it == m_styles.end() ? nullptr : &it->second.style;
}

// Registering an id again replaces its name and default but keeps its place in the order. The
// check must come before m_user[id], which creates the entry. The default style is copied and
// stays the caller's.
void CGXStylesMap::AddUserAttribute(WORD id, const CString& name, const CGXStyle* defaultStyle)
{
    if (!m_user.count(id))
        m_userOrder.push_back(id);
    m_user[id] = {name, defaultStyle ? std::make_unique<CGXStyle>(*defaultStyle) : nullptr};
}

BOOL CGXStylesMap::IsUserAttributeRegistered(WORD id) const
{
    return m_user.count(id) != 0;
}

