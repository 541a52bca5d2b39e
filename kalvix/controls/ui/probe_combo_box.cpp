/*
 * Two drop-down lists that paint a coloured picture or number box before each entry's text. The
 * text lives in QComboBox and the colours and numbers in m_items, joined only by index, so
 * whatever adds, removes or clears entries has to keep the two in step. An entry past the last
 * record is drawn as plain text. Both DrawItem methods use DrawNumberBox, which reports where the
 * text may begin, and both put back the font, text colour and background mode they changed.
 */
#include "kalvix/controls/ui/probe_combo_box.h"

#include "kalvix/controls/ui/control_painting.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/probe_symbol.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

namespace {

std::unique_ptr<CFont> ComboFont(bool bold)
{
    return CreateControlFont(bold ? FW_BOLD : FW_NORMAL);
}

} // namespace

// Draws the number in a bordered box centred on the entry's height and returns the box with the x
// position for the text after it. A negative number draws nothing and returns left unchanged. The
// size is measured in the font currently selected, so the caller must select its font first.
SNumberBox DrawNumberBox(CDC* dc, int left, const CRect& entry, int number, COLORREF colour, COLORREF corner,
                         UINT format, int textGap)
{
    SNumberBox result;
    result.textLeft = left;
    if (number < 0)
        return result;
    CRect measure = entry;
    // One "0" stands for the width of every digit, so numbers with the same count of digits get
    // boxes of equal width.
    dc->DrawText(CString("0"), &measure, DT_CALCRECT | DT_NOCLIP | DT_BOTTOM | DT_CENTER);
    const int dw = measure.Width();
    const int th = measure.Height();
    CString text;
    text.Format("%d", number);
    const int digits = std::max(text.GetLength(), 1);
    CRect box;
    box.left = left;
    // With digits 7 wide, the number 12 gets 14 plus 5 (5.6 cut) units, so a box starting at 10
    // ends at 29.
    box.right = left + dw * digits + static_cast<int>(dw * 0.8);
    // Both edges are set out from the middle: for an entry from 0 to 20 and text 13 high, the box
    // runs from 4 to 16.
    box.top = entry.top + entry.Height() / 2 - th / 2;
    box.bottom = entry.bottom - entry.Height() / 2 + th / 2;
    {
        CPen pen(PS_SOLID, 1, 0x808080);
        CBrush brush(colour);
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        dc->Rectangle(&box);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    // Painting the four corner pixels in the background colour makes the box look rounded. The
    // right and bottom edges lie outside the drawn box, hence the - 1.
    dc->SetPixel(box.left, box.top, corner);
    dc->SetPixel(box.left, box.bottom - 1, corner);
    dc->SetPixel(box.right - 1, box.top, corner);
    dc->SetPixel(box.right - 1, box.bottom - 1, corner);
    const COLORREF oldText = dc->SetTextColor(0x808080);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect textRect = box;
    dc->DrawText(text, &textRect, format);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
    result.box = box;
    result.textLeft = box.right + textGap;
    return result;
}

// --- CProbeColourComboBox ---------------------------------------------------------------

CProbeColourComboBox::CProbeColourComboBox(BOOL bold, QWidget* parent)
    : COwnerDrawComboBox(parent), m_pFont(ComboFont(bold != 0))
{
}

CProbeColourComboBox::~CProbeColourComboBox() = default;

int CProbeColourComboBox::AddItem(const CString& text, COLORREF colour, int number, COLORREF numberBoxColour,
                                  COLORREF outlineColour, int symbol, int symbolFilled, int drawLine)
{
    addItem(kalvix::ui::ToQString(text));
    SProbeComboItem record;
    record.colour = colour;
    record.number = number;
    record.numberBoxColour = numberBoxColour;
    record.outlineColour = outlineColour;
    record.symbol = symbol;
    record.symbolFilled = symbolFilled;
    record.drawLine = drawLine;
    // The record must be added in the same call as the text, since its position is its only link
    // to the entry.
    m_items.push_back(record);
    return count() - 1;
}

// Empty text adds nothing and returns -1. With a palette the entry's own index picks its colour,
// so entries already in the list shift the colours of later ones; without one the entry gets no
// record.
int CProbeColourComboBox::AddProbeText(const CString& text)
{
    if (text.IsEmpty())
        return -1;
    addItem(kalvix::ui::ToQString(text));
    const int index = count() - 1;
    if (m_pPalette) {
        SProbeComboItem record;
        record.colour = m_pPalette->GetPaletteColour(index);
        m_items.push_back(record);
    }
    return index;
}

void CProbeColourComboBox::AddDefaultProbes()
{
    // Numbering starts at 1 but indexes at 0: in an empty list "Probe #1" is entry 0 and takes
    // palette colour 0. The ten are appended, so a second call adds them again.
    for (int i = 1; i <= 10; ++i) {
        CString text;
        text.Format("Probe #%d", i);
        AddProbeText(text);
    }
}

// The n-th bitmap loaded belongs to the n-th entry, so bitmaps must be added in the order of the
// entries. A failed load adds nothing and leaves its place to the next one.
BOOL CProbeColourComboBox::AddBitmap(UINT id, COLORREF from, COLORREF to)
{
    auto bitmap = std::make_unique<CBitmap>();
    const SColourMap map{from, to};
    if (!LoadBitmapWithColourMap(bitmap.get(), id, &map, 1))
        return FALSE;
    m_bitmaps.push_back(std::move(bitmap));
    return TRUE;
}

void CProbeColourComboBox::DeleteBitmaps()
{
    m_bitmaps.clear();
}

// Records, bitmaps and entries are matched by index, so all three go together; anything left
// behind would attach itself to the entries added next.
void CProbeColourComboBox::Clear()
{
    m_items.clear();
    DeleteBitmaps();
    clear();
}

const SProbeComboItem* CProbeColourComboBox::GetRecord(int index) const
{
    return index >= 0 && index < GetRecordCount() ? &m_items[static_cast<size_t>(index)] : nullptr;
}

// Paints from left to right, with r.left as the running edge: each picture part moves it on and
// the text starts where it ends. Mode 1 draws a line sample and a number box, mode 2 a bitmap,
// mode 3 a bitmap and a number box, and other modes just the text.
void CProbeColourComboBox::DrawItem(CDC* dc, const SDrawItem& item)
{
    if (item.index < 0 || !dc)
        return;
    CRect r = item.rect;
    const SProbeComboItem* record = GetRecord(item.index);
    const bool enabled = isEnabled();
    // A disabled list, or an entry without a record, falls back to the system's grey colours.
    const COLORREF trace = enabled && record ? record->colour : GetSysColor(COLOR_GRAYTEXT);
    const COLORREF boxColour = enabled && record ? record->numberBoxColour : GetSysColor(COLOR_BTNFACE);
    const bool selected = (item.state & ODS_SELECTED_ENTRY) != 0;
    if (selected && (item.action & (ODA_DRAWENTIRE | ODA_SELECT)))
        dc->FillSolidRect(&r, GetSysColor(COLOR_HIGHLIGHT));
    else if (!selected && (item.action & (ODA_DRAWENTIRE | ODA_SELECT)))
        dc->FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
    if (item.action & ODA_FOCUS)
        dc->DrawFocusRect(&r);
    const COLORREF oldText = dc->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                       : (item.state & ODS_DISABLED_ENTRY) ? GetSysColor(COLOR_GRAYTEXT)
                                                                                           : GetSysColor(COLOR_WINDOWTEXT));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(m_pFont.get());
    const COLORREF corner = selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255);
    const int boxLeftShift = (item.state & ODS_COMBOBOXEDIT) ? 1 : 0;
    auto bitmapPart = [&] {
        // Entries beyond the last bitmap keep r.left, so their text starts at the left edge.
        if (item.index < static_cast<int>(m_bitmaps.size())) {
            const CBitmap* bitmap = m_bitmaps[static_cast<size_t>(item.index)].get();
            BlitBitmap(dc, bitmap, r.left + 1, r.top + 1, bitmap->Width(), bitmap->Height());
            r.left += bitmap->Width() + 8;
        }
    };
    // Entries without a record draw no picture.
    if (m_nMode == 1 && record) {
        const int x0 = r.left + 3;
        const int x1 = x0 + m_nSampleWidth;
        const int y = r.top + r.Height() / 2 - 1;
        if (record->drawLine) {
            // An outline colour of -1 means none. The outline is 6 wide and drawn first, so the 2
            // wide trace on top leaves about 2 units of it showing on either side.
            if (record->outlineColour != static_cast<COLORREF>(-1)) {
                CPen outline(PS_SOLID | PS_GEOMETRIC | PS_ENDCAP_SQUARE, 6, record->outlineColour);
                CPen* old = dc->SelectObject(&outline);
                dc->MoveTo(x0, y);
                dc->LineTo(x1, y);
                dc->SelectObject(old);
            }
            CPen line(PS_SOLID, 2, trace);
            CPen* old = dc->SelectObject(&line);
            dc->MoveTo(x0, y);
            dc->LineTo(x1, y);
            dc->SelectObject(old);
        }
        // Drawn after the line so that the symbol lies on top of it; -1 stands for no symbol.
        if (record->symbol != -1)
            DrawProbeSymbol(dc, record->symbol, trace, x0, y, x1, y + 2, record->symbolFilled, FALSE, FALSE);
        // With a sample width of 30 the sample covers 3 to 33 from the old edge and the next part
        // starts at 38, a gap of 5.
        r.left += m_nSampleWidth + 8;
        r.right += m_nSampleWidth + 8;
        // The selection field moves the box one unit right. Without a box that shift is taken
        // back: from 40, DrawNumberBox gets 41, returns 41 for a negative number, and the text
        // starts at 40 again.
        r.left = DrawNumberBox(dc, r.left + boxLeftShift, r, record->number, boxColour, corner,
                               DT_NOCLIP | DT_VCENTER | DT_CENTER, 4)
                     .textLeft - (record->number < 0 ? boxLeftShift : 0);
    } else if (m_nMode == 2) {
        bitmapPart();
    } else if (m_nMode == 3) {
        bitmapPart();
        if (record)
            r.left = DrawNumberBox(dc, r.left + boxLeftShift, r, record->number, boxColour, corner,
                                   DT_NOCLIP | DT_VCENTER | DT_CENTER, 4)
                         .textLeft - (record->number < 0 ? boxLeftShift : 0);
    }
    UINT format = DT_SINGLELINE | DT_VCENTER;
    const CString text = kalvix::ui::ToCString(itemText(item.index));
    CRect textRect(r.left, r.top, r.right, r.bottom);
    CRect measured = textRect;
    dc->DrawText(text, &measured, DT_CALCRECT | format);
    if (m_nMode == 2 || m_nMode == 3)
        measured.OffsetRect(0, 1);
    // Overwritten at each paint, so it tells the text position of the entry drawn last.
    m_nLastTextLeft = measured.left;
    dc->DrawText(text, &measured, format);
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

// --- CMultipleLoggerComboBox --------------------------------------------------------------

CMultipleLoggerComboBox::CMultipleLoggerComboBox(QWidget* parent)
    : COwnerDrawComboBox(parent), m_pFont(ComboFont(false))
{
}

CMultipleLoggerComboBox::~CMultipleLoggerComboBox() = default;

int CMultipleLoggerComboBox::AddItem(const CString& text, int number, COLORREF colour)
{
    addItem(kalvix::ui::ToQString(text));
    m_items.push_back({number, colour});
    return count() - 1;
}

// Adds no record, so plain strings belong after the entries made by AddItem. After two of those, a
// plain string is entry 2 with no record; a later AddItem would make entry 3 but record 2.
int CMultipleLoggerComboBox::AddPlainString(const CString& text)
{
    addItem(kalvix::ui::ToQString(text));
    return count() - 1;
}

// Removes the first entry whose whole text matches, case included, and returns 0 if there is none.
int CMultipleLoggerComboBox::RemoveItem(const CString& text)
{
    const int index = findText(kalvix::ui::ToQString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return 0;
    // A plain string has no record to erase. The record goes before the entry, so both lists
    // already agree when removeItem reports a change of the current entry.
    if (index < GetRecordCount())
        m_items.erase(m_items.begin() + index);
    removeItem(index);
    return 1;
}

void CMultipleLoggerComboBox::DrawItem(CDC* dc, const SDrawItem& item)
{
    if (item.index < 0 || !dc)
        return;
    const bool enabled = isEnabled();
    const bool selected = (item.state & ODS_SELECTED_ENTRY) != 0;
    CRect r = item.rect;
    const SLoggerComboBoxItem* record =
        item.index < GetRecordCount() ? &m_items[static_cast<size_t>(item.index)] : nullptr;
    COLORREF boxColour = record ? record->colour : 0;
    COLORREF corner = selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255);
    // A disabled list skips the fill and keeps the background already painted; the box turns
    // button grey and, unless selected, so do its corners, to blend in.
    if (enabled) {
        dc->FillSolidRect(&r, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        if (selected)
            dc->DrawFocusRect(&r);
    } else {
        boxColour = GetSysColor(COLOR_BTNFACE);
        if (!selected)
            corner = GetSysColor(COLOR_BTNFACE);
    }
    CFont* oldFont = dc->SelectObject(m_pFont.get());
    const int boxLeft = (item.state & ODS_COMBOBOXEDIT) ? 3 : 2;
    // An entry without a record passes -1, which draws no box and lets the text area begin at
    // boxLeft.
    const SNumberBox box =
        DrawNumberBox(dc, boxLeft, r, record ? record->number : -1, boxColour, corner, DT_NOCLIP | DT_CENTER, 5);
    // Selected text takes the inverse of the window text colour: black, 0x000000, becomes
    // 0xFFFFFF. The mask clears the top byte, which is not part of the colour.
    const COLORREF oldText = dc->SetTextColor(!enabled ? GetSysColor(COLOR_GRAYTEXT)
                                                       : selected ? (~GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF)
                                                                  : GetSysColor(COLOR_WINDOWTEXT));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const CString text = kalvix::ui::ToCString(itemText(item.index));
    CRect textRect(box.textLeft, r.top, r.right, r.bottom);
    CRect measured = textRect;
    dc->DrawText(text, &measured, DT_CALCRECT | DT_NOCLIP | DT_BOTTOM | DT_RIGHT);
    m_nLastTextLeft = measured.left;
    dc->DrawText(text, &measured, DT_NOCLIP | DT_RIGHT);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}
