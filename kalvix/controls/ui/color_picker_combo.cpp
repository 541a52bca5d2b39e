/*
 * Fills and draws two owner-drawn combo boxes. The colour picker copies a process-wide table of
 * named colours into its entries once, each with its COLORREF as item data, and drawing and the
 * searches by colour read it back from there. GetNearestColourName looks in the same table, so a
 * change through SetNamedColour reaches it at once but not the pickers already filled. CBitmapText
 * instead keeps a vector of records beside the combo's entries and pairs the two by index, so both
 * have to grow and shrink together.
 */
#include "kalvix/controls/ui/color_picker_combo.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QImage>

#include <algorithm>

namespace {

struct SNamedColour {
    COLORREF colour;
    CString name;
    // Kept beside the loaded name so that GetNearestColourName can load it again in the current
    // language, while name stays as it was when the row was written.
    UINT nameId;
};

// The process's named-colour table, filled once.
std::vector<SNamedColour>& NamedColours()
{
    static std::vector<SNamedColour> table = [] {
        // COLORREF has red in its low byte, so 0x0000FF is pure red and 0xFF0000 pure blue. A
        // row's place here is the index SetNamedColour takes.
        const struct {
            COLORREF colour;
            UINT name;
        } defaults[kNamedColourCount] = {
            {0x0000FF, 33210}, {0x00C800, 33203}, {0xFF0000, 33213}, {0x000000, 33201}, {0xFFFF00, 33215},
            {0xFF00FF, 33214}, {0x00FFFF, 33212}, {0xFFFFFF, 33216}, {0x000080, 33202}, {0x008080, 33204},
            {0x800000, 33205}, {0x800080, 33206}, {0x808000, 33207}, {0x808080, 33208}, {0xC0C0C0, 33209},
            {0x00FF00, 33211}, {0xF0F0F0, 33217}, {0xD0D0D0, 33219}};
        std::vector<SNamedColour> filled;
        for (const auto& d : defaults)
            filled.push_back({d.colour, CString(LoadStringText(d.name).substr(0, 25).c_str()), d.name});
        return filled;
    }();
    return table;
}

} // namespace

CSize MeasureTextExtent(CDC* dc, const CString& text)
{
    return dc ? dc->GetTextExtent(text) : CSize(0, 0);
}

// --- CColorPickerCB ---------------------------------------------------------------------

CColorPickerCB::CColorPickerCB(QWidget* parent) : COwnerDrawComboBox(parent), m_pFont(CreateUIFont(33221, FW_NORMAL))
{
    NamedColours();
    FillColours();
    setCurrentIndex(0);
}

CColorPickerCB::~CColorPickerCB() = default;

void CColorPickerCB::FillColours()
{
    // The flag decides, not the entry count: a second call adds nothing, even after entries have
    // been deleted.
    if (m_bFilled)
        return;
    for (const SNamedColour& entry : NamedColours())
        addItem(kalvix::ui::ToQString(entry.name), QVariant::fromValue(static_cast<uint>(entry.colour)));
    m_bFilled = 1;
}

int CColorPickerCB::InsertColour(const CString& name, COLORREF colour)
{
    addItem(kalvix::ui::ToQString(name), QVariant::fromValue(static_cast<uint>(colour)));
    return count() - 1;
}

// An index outside the list gives 0, which is also the value of black, so the result alone cannot
// tell the two apart.
COLORREF CColorPickerCB::GetColour(int index) const
{
    return index >= 0 && index < count() ? itemData(index).toUInt() : 0;
}

int CColorPickerCB::DeleteColour(COLORREF colour)
{
    // Only the first match goes. Returning straight after removeItem keeps the loop from going on
    // with indexes that have shifted down by one.
    for (int i = 0; i < count(); ++i)
        if (GetColour(i) == colour) {
            removeItem(i);
            return 1;
        }
    return 0;
}

int CColorPickerCB::DeleteColourByName(const CString& name)
{
    const QString wanted = kalvix::ui::ToQString(name);
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(wanted, Qt::CaseInsensitive) == 0) {
            removeItem(i);
            return 1;
        }
    return 0;
}

// The loop runs on after a match, so of several entries with the colour the last ends up selected;
// with no match the selection stays.
void CColorPickerCB::SelectColour(COLORREF colour)
{
    for (int i = 0; i < count(); ++i)
        if (GetColour(i) == colour)
            setCurrentIndex(i);
}

void CColorPickerCB::SelectColourByName(const CString& name)
{
    const QString wanted = kalvix::ui::ToQString(name);
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(wanted, Qt::CaseInsensitive) == 0)
            setCurrentIndex(i);
}

// Rewrites one row of the shared table; an index outside 0 to 17 is ignored. Entries already in a
// picker are copies and keep the old name and colour, while a picker built later takes the new
// ones.
void CColorPickerCB::SetNamedColour(int index, COLORREF colour, UINT nameId)
{
    if (index < 0 || index >= kNamedColourCount)
        return;
    NamedColours()[static_cast<size_t>(index)] = {colour, CString(LoadStringText(nameId).substr(0, 25).c_str()), nameId};
}


CString CColorPickerCB::GetNearestColourName(COLORREF colour)
{
    auto distance = [colour](COLORREF other) {
        const int r = GetRValue(colour) - GetRValue(other);
        const int g = GetGValue(colour) - GetGValue(other);
        const int b = GetBValue(colour) - GetBValue(other);
        return r * r + g * g + b * b;
    };
    // A colour with a hue of its own (a pale cyan trace) is named by a
    // colour with one, a grey by a grey: by distance alone the pale cyan
    // 0xFFFF80 lies nearer light grey than cyan.
    auto chroma = [](COLORREF c) {
        const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        return std::max({r, g, b}) - std::min({r, g, b});
    };
    // The spread between the largest and smallest channel decides the group: 0xC0C0C0 has 0 and
    // counts as grey, 0xFFFF80 has 255 - 128 = 127 and counts as hued. That pale cyan is 128 * 128
    // = 16384 from 0xFFFF00 but only 80 * 80 + 2 * 47 * 47 = 10818 from 0xD0D0D0, which the group
    // test keeps out.
    constexpr int kHued = 48;
    const bool hued = chroma(colour) >= kHued;
    const std::vector<SNamedColour>& table = NamedColours();
    const SNamedColour* nearest = nullptr;
    for (const SNamedColour& named : table) {
        if ((chroma(named.colour) >= kHued) != hued)
            continue;
        if (nearest == nullptr || distance(named.colour) < distance(nearest->colour))
            nearest = &named;
    }
    // SetNamedColour can leave the table without a row in the wanted group; the first row is then
    // the answer.
    if (nearest == nullptr)
        nearest = &table.front();
    // In the language shown now.
    return CString(LoadStringText(nearest->nameId).substr(0, 25).c_str());
}

void CColorPickerCB::DrawItem(CDC* dc, const SDrawItem& item)
{
    if (!dc)
        return;
    const CRect r = item.rect;
    const bool selected = (item.state & ODS_SELECTED_ENTRY) != 0;
    const COLORREF text = selected ? (~GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF) : GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW);
    dc->FillSolidRect(&r, back);
    if (item.state & ODS_FOCUS_ENTRY)
        dc->DrawFocusRect(&r);
    const int q = (r.right - r.left) / 4;
    CRect swatch = r;
    swatch.DeflateRect(2, 2);
    swatch.right = q;
    if (item.index == -1)
        return;
    const bool disabled = (item.state & ODS_DISABLED_ENTRY) != 0;
    // A disabled entry uses one system colour for both swatch and text, so its own colour does not
    // show.
    const COLORREF colour = disabled ? GetSysColor(COLOR_INACTIVECAPTIONTEXT) : GetColour(item.index);
    const COLORREF oldText = dc->SetTextColor(disabled ? colour : text);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(m_pFont.get());
    dc->TextOut(r.left + q + 2, r.top + 2, kalvix::ui::ToCString(itemText(item.index)));
    dc->SelectObject(oldFont);
    dc->FillSolidRect(&swatch, colour);
    dc->FrameRect(&swatch, static_cast<CBrush*>(GetStockObject(BLACK_BRUSH)));
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

// --- CBitmapText ---------------------------------------------------------------------------

CBitmapText::CBitmapText(QWidget* parent) : COwnerDrawComboBox(parent) {}

CBitmapText::~CBitmapText() = default;

// Only the pointer is kept, so the font must outlive its use here. A null or uncreated font leaves
// the previous one in place.
void CBitmapText::SetFont(CFont* font)
{
    if (font && font->IsCreated())
        m_pFont = font;
}

// Entry and record both go to the end, which keeps their indexes equal. The record holds the
// picture by pointer and nothing here deletes it, so the picture must live as long as the record
// can be drawn.
int CBitmapText::AddItem(const CString& text, CBitmap* bitmap, COLORREF colour, int placement)
{
    addItem(kalvix::ui::ToQString(text));
    m_items.push_back({bitmap, colour, placement});
    return count() - 1;
}

int CBitmapText::DeleteItem(int index)
{
    if (index < 0 || index >= GetRecordCount())
        return 0;
    removeItem(index);
    m_items.erase(m_items.begin() + index);
    return 1;
}

void CBitmapText::ResetContent()
{
    clear();
    m_items.clear();
}

int CBitmapText::SetItemBitmap(int index, CBitmap* bitmap)
{
    if (index < 0 || index >= GetRecordCount())
        return 0;
    m_items[static_cast<size_t>(index)].bitmap = bitmap;
    return 1;
}

int CBitmapText::SetItemColour(int index, COLORREF colour)
{
    if (index < 0 || index >= GetRecordCount())
        return 0;
    m_items[static_cast<size_t>(index)].colour = colour;
    return 1;
}

// Builds the row in an off-screen bitmap and copies it across in one step, so coordinates before
// the final BitBlt count from the row's own corner, not the list's.
void CBitmapText::DrawItem(CDC* dc, const SDrawItem& item)
{
    // An entry without a record is not drawn.
    if (!dc || item.index < 0 || item.index >= GetRecordCount())
        return;
    const CBitmapColorInfo& record = m_items[static_cast<size_t>(item.index)];
    const int w = item.rect.Width();
    const int h = item.rect.Height();
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(dc, std::max(w, 1), std::max(h, 1));
    CBitmap* oldBitmap = memory.SelectObject(&buffer);
    int x = record.bitmap ? record.bitmap->Width() + 2 : 0;
    // Selected before measuring, since the text's width and height below come from the font
    // current in this DC.
    CFont* oldFont = m_pFont ? memory.SelectObject(m_pFont) : nullptr;
    const CString text = kalvix::ui::ToCString(itemText(item.index));
    int y = 0;
    const bool withText = !text.IsEmpty() && record.placement != 2;
    if (withText) {
        const int cx = MeasureTextExtent(&memory, text).cx;
        // Centres the text in the space right of the picture. With w = 200, a picture 30 wide and
        // a text 40 wide, x goes from 32 to 32 + 84 - 20 = 96.
        if (record.placement == 0)
            x = x + (w - x) / 2 - cx / 2;
        else if (record.placement == 1)
            x = x + 10;
        LOGFONT logFont{};
        if (CFont* current = memory.GetCurrentFont())
            current->GetLogFont(&logFont);
        y = h / 2 - logFont.lfHeight / 2;
    }
    const bool selected = (item.state & ODS_SELECTED_ENTRY) != 0;
    // Selection wins over the disabled grey: a selected entry gets its own colour inverted in
    // either state.
    const COLORREF textColour = selected ? (~record.colour & 0xFFFFFF)
                                         : (item.state & ODS_DISABLED_ENTRY) ? RGB(0xC0, 0xC0, 0xC0) : record.colour;
    const CRect all(0, 0, w, h);
    memory.FillSolidRect(&all, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.state & ODS_FOCUS_ENTRY)
        memory.DrawFocusRect(&all);
    m_lastText = QPoint(x, y);
    if (withText) {
        const COLORREF oldText = memory.SetTextColor(textColour);
        const int oldMode = memory.SetBkMode(TRANSPARENT);
        memory.TextOut(x, y, text);
        memory.SetTextColor(oldText);
        memory.SetBkMode(oldMode);
    }
    if (oldFont)
        memory.SelectObject(oldFont);
    if (record.bitmap) {
        m_lastPicture = QPoint(2, h / 2 - record.bitmap->Height() / 2);
        BlitBitmap(&memory, record.bitmap, m_lastPicture.x(), m_lastPicture.y(), record.bitmap->Width(),
                   record.bitmap->Height());
    }
    memory.Flush();
    dc->BitBlt(item.rect.left, item.rect.top, w, h, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(oldBitmap);
}
