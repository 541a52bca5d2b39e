// The grid's operations on owner-drawn drop-down cells and the entry lists
// it keeps for them.
#include "grid/cell_routines.h"
#include "grid/drop_down_cells.h"
#include "grid/grid.h"
#include "platform/ui/gdi_objects.h"

namespace {
// A style that includes no control fails before its id is read, so the readers and setters below
// treat such a cell as one of another kind.
bool IsDropDownKind(const CGXStyle& style, WORD id)
{
    return style.GetIncludeControl() && style.GetControl() == id;
}
} // namespace

// --- enhanced drop-down ------------------------------------------------------------------------------

void CGXGrid::MakeCellAnEnhancedDropDown(DWORD row, DWORD col, const char* list, int choice)
{
    // The choice is kept as the cell's value in decimal text: choice 2 is stored as "2", which
    // GetDropDownCurSel turns back into the number. A null list is stored as an empty one.
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_DROPDOWN).SetValue(IntToText(choice)).SetChoiceList(
                                 CString(list ? list : "")));
    SetCurrentCell(row, col, 10);
}

// Returns -1 for a cell that is not an enhanced drop-down, so a caller can tell that apart from
// choice 0.
int CGXGrid::GetDropDownCurSel(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    return IsDropDownKind(style, GX_IDS_CTRL_DROPDOWN) ? TextToInt(style.GetValue()) : -1;
}

// The kind test keeps a choice number from overwriting the value of an ordinary cell; a negative
// choice changes nothing either.
void CGXGrid::SetDropDownCurSel(DWORD row, DWORD col, int choice)
{
    if (choice >= 0 && IsDropDownKind(LookupStyleRowCol(row, col), GX_IDS_CTRL_DROPDOWN))
        SetCellValue(row, col, choice);
}

// --- bitmap drop-down ---------------------------------------------------------------------------------

int CGXGrid::AddBitmapDropDownItem(const CBitmap* bitmap, const char* text, const COLORREF* transparent)
{
    // Refusing a null bitmap before either vector grows keeps m_dropDownBitmaps and
    // m_dropDownItems the same length, so entry n belongs to slot n in both.
    if (!bitmap)
        return -1;
    // The vector owns the copy and the entry borrows its raw pointer, so the two must be added,
    // replaced and removed together.
    m_dropDownBitmaps.push_back(CopyBitmap(bitmap));
    GX_BITMAP_INFO info;
    info.pBitmap = m_dropDownBitmaps.back().get();
    info.text = text ? text : "";
    info.transparent = transparent ? *transparent : RGB(255, 255, 255);
    m_dropDownItems.push_back(info);
    // Must be asked before InitializeBitmapDropDown, which may create the control and load this
    // new entry into it. Asked afterwards, the text would be added a second time.
    const bool existed = GetRegisteredControl(GX_IDS_CTRL_BITMAPDROPDOWN) != nullptr;
    InitializeBitmapDropDown();
    // A control made just now was filled with every entry already.
    if (existed)
        if (auto* control = dynamic_cast<CGXBitmapDropDown*>(GetRegisteredControl(GX_IDS_CTRL_BITMAPDROPDOWN)))
            control->AddString(info.text);
    // The entry's zero-based number: the third bitmap added returns 2. The special first text is
    // not an entry and is not counted here.
    return GetNumberOfBitmapDropDownItems() - 1;
}

void CGXGrid::SetBitmapDropDownItem(int number, const CBitmap* bitmap, const char* text, const COLORREF* transparent)
{
    if (number < 0 || number >= GetNumberOfBitmapDropDownItems() || !bitmap)
        return;
    const auto index = static_cast<size_t>(number);
    // Replacing the slot may free the picture the entry still points to, so the entry's pointer is
    // refreshed straight after.
    m_dropDownBitmaps[index] = CopyBitmap(bitmap);
    m_dropDownItems[index].pBitmap = m_dropDownBitmaps[index].get();
    m_dropDownItems[index].text = text ? text : "";
    m_dropDownItems[index].transparent = transparent ? *transparent : RGB(255, 255, 255);
}

BOOL CGXGrid::GetDropDownBitmapInfo(int number, GX_BITMAP_INFO& info) const
{
    // The range is tested while the number is still signed; cast to size_t first, -1 would become
    // a huge index. On FALSE, info is left as it was.
    if (number < 0 || number >= GetNumberOfBitmapDropDownItems())
        return FALSE;
    info = m_dropDownItems[static_cast<size_t>(number)];
    return TRUE;
}

// Creates the shared control at most once, and not before some entry has a bitmap with a real
// image. AddBitmapDropDownItem calls this each time, so a first entry with an empty image just
// delays the creation to a later one.
void CGXGrid::InitializeBitmapDropDown()
{
    if (GetRegisteredControl(GX_IDS_CTRL_BITMAPDROPDOWN))
        return;
    const CBitmap* first = nullptr;
    for (const GX_BITMAP_INFO& info : m_dropDownItems)
        if (info.pBitmap && !info.pBitmap->Image().isNull()) {
            first = info.pBitmap;
            break;
        }
    if (!first)
        return;
    auto* control = new CGXBitmapDropDown(this, GX_IDS_CTRL_BITMAPDROPDOWN);
    // The first entry sets the item height for the whole list; the bitmap found above stands in
    // when that entry has none.
    control->SetItemHeight(m_dropDownItems.front().pBitmap ? m_dropDownItems.front().pBitmap->Height() : first->Height());
    // Entries added before the control existed reach its list now, so the
    // numbers of the list and of the entries agree; the "no picture" entry
    // leads them.
    if (!m_strDropDownFirstItemText.IsEmpty()) {
        control->SetSpecialFirstItemText(m_strDropDownFirstItemText.GetString());
        control->AddString(m_strDropDownFirstItemText);
    }
    for (const GX_BITMAP_INFO& info : m_dropDownItems)
        control->AddString(info.text);
    RegisterControl(GX_IDS_CTRL_BITMAPDROPDOWN, control);
}

void CGXGrid::RemoveAllBitmapDropDownItems()
{
    const bool had = !m_dropDownItems.empty();
    // The entries go before the bitmaps they point to, so no entry is left holding a freed
    // picture.
    m_dropDownItems.clear();
    m_dropDownBitmaps.clear();
    if (had)
        if (auto* control = dynamic_cast<CGXBitmapDropDown*>(GetRegisteredControl(GX_IDS_CTRL_BITMAPDROPDOWN)))
            control->ResetContent();
}

void CGXGrid::SetBitmapDropDownFirstItemText(const char* text)
{
    m_strDropDownFirstItemText = text ? text : "";
    auto* control = dynamic_cast<CGXBitmapDropDown*>(GetRegisteredControl(GX_IDS_CTRL_BITMAPDROPDOWN));
    if (!control)
        return;
    control->SetSpecialFirstItemText(text);
    control->AddString(CString(text ? text : ""));
}

BOOL CGXGrid::MakeCellABitmapDropDown(DWORD row, DWORD col, int choice, BOOL fitRowHeight)
{
    if (m_dropDownItems.empty())
        return TRUE;
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_BITMAPDROPDOWN).SetValue(IntToText(choice)));
    const CBitmap* first = m_dropDownItems.front().pBitmap;
    // One pixel more than the first bitmap is tall: a 16-pixel bitmap gives a row of 17. Taller
    // later entries do not count.
    if (fitRowHeight && first && !first->Image().isNull())
        CGXGridCore::SetRowHeight(row, row, first->Height() + 1, GX_UPDATENOW);
    return TRUE;
}

int CGXGrid::GetBitmapDropDownCurSel(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    return IsDropDownKind(style, GX_IDS_CTRL_BITMAPDROPDOWN) ? TextToInt(style.GetValue()) : -1;
}

void CGXGrid::SetBitmapDropDownCurSel(DWORD row, DWORD col, int choice)
{
    if (!IsDropDownKind(LookupStyleRowCol(row, col), GX_IDS_CTRL_BITMAPDROPDOWN))
        return;
    auto* control = dynamic_cast<CGXBitmapDropDown*>(GetRegisteredControl(GX_IDS_CTRL_BITMAPDROPDOWN));
    // The special first text takes one place in the list, so with three bitmaps the valid choices
    // are 0 to 3 with it and 0 to 2 without it.
    const int count = GetNumberOfBitmapDropDownItems() + (control && control->UsingSpecialFirstItemText() ? 1 : 0);
    if (choice >= 0 && choice < count)
        SetCellValue(row, col, choice);
}

// --- colour drop-down ---------------------------------------------------------------------------------

void CGXGrid::AddColorDropDownColor(COLORREF colour, const char* name)
{
    GX_COLOR_INFO info;
    info.colour = colour;
    info.name = name ? name : "";
    m_dropDownColours.push_back(info);
    // The name goes to an existing control in the same order as to the vector, so a cell's choice
    // can serve as an index into m_dropDownColours.
    if (auto* control = dynamic_cast<CGXColorDropDown*>(GetRegisteredControl(GX_IDS_CTRL_COLORDROPDOWN)))
        control->AddString(info.name);
}

BOOL CGXGrid::GetDropDownColor(int number, GX_COLOR_INFO& info) const
{
    if (number < 0 || number >= GetNumberOfDropDownColors())
        return FALSE;
    info = m_dropDownColours[static_cast<size_t>(number)];
    return TRUE;
}

void CGXGrid::MakeCellAColorDropDownList(DWORD row, DWORD col, int choice)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_COLORDROPDOWN).SetValue(IntToText(choice)));
}

BOOL CGXGrid::GetDropDownColorChoice(DWORD row, DWORD col, COLORREF& colour) const
{
    // The cell's value is the colour's zero-based number: "3" gives the fourth colour. A cell of
    // another kind or a number outside the list returns FALSE and leaves colour untouched.
    const CGXStyle style = LookupStyleRowCol(row, col);
    GX_COLOR_INFO info;
    if (!IsDropDownKind(style, GX_IDS_CTRL_COLORDROPDOWN) || !GetDropDownColor(TextToInt(style.GetValue()), info))
        return FALSE;
    colour = info.colour;
    return TRUE;
}

void CGXGrid::SetDropDownColorBlockWidth(int width)
{
    // Works on the registered control alone: called before the control exists, the width is not
    // remembered for later.
    if (auto* control = dynamic_cast<CGXColorDropDown*>(GetRegisteredControl(GX_IDS_CTRL_COLORDROPDOWN)))
        control->SetColorBlockWidth(width);
}

void CGXGrid::SetDropDownColorItemHeight(int height)
{
    if (auto* control = dynamic_cast<CGXColorDropDown*>(GetRegisteredControl(GX_IDS_CTRL_COLORDROPDOWN)))
        control->SetItemHeight(height);
}
