// The grid's operations that make and read the check box, radio button,
// push button, toggle, combo, edit, colour, arrow, split and invisible cells.
#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "grid/static_cells.h"
#include "grid/toggle_control.h"
#include "platform/gridkit/gx_combo_box.h"

#include <algorithm>

namespace {
// Grey face given to the 3D check box, the extended check box and the 3D radio button. The flat
// versions set no interior.
constexpr COLORREF kCheckBoxFace = RGB(192, 192, 192);

// Decides which cells IsChecked and SetCheck work on. For a control outside this set IsChecked
// returns FALSE and SetCheck does nothing, so a new kind of check cell has to be added here too.
bool IsCheckControl(WORD id)
{
    return id == GX_IDS_CTRL_TICKTOGGLE || id == GX_IDS_CTRL_EXTCHECKBOX || id == GX_IDS_CTRL_CHECKBOX ||
           id == GX_IDS_CTRL_CHECKBOX3D;
}

// Controls whose value is the chosen entry's number.
bool IsNumberChoiceControl(WORD id)
{
    return id == GX_IDS_CTRL_TOGGLE || id == GX_IDS_CTRL_RADIOBTN || id == GX_IDS_CTRL_RADIOBTN3D;
}

// Controls whose value is the chosen entry's text.
bool IsTextChoiceControl(WORD id)
{
    return id == GX_IDS_CTRL_COMBO_TEXT || id == GX_IDS_CTRL_COMBO_LIST || id == GX_IDS_CTRL_COMBOBOX ||
           id == GX_IDS_CTRL_TEXTFIT || id == GX_IDS_CTRL_CBS_DROPDOWN || id == GX_IDS_CTRL_CBS_DROPDOWNLIST;
}

// Builds the style without touching a cell, so a caller can still add an interior and store
// everything in one call. The label travels in the choice list and the state in the value.
CGXStyle CheckBoxStyle(WORD id, const char* label, BOOL checked)
{
    CGXStyle style;
    style.SetControl(id).SetChoiceList(CString(label)).SetValue(checked ? "1" : "0");
    return style;
}

// A cell value is text, so the colour is kept as a decimal number: RGB(192, 192, 192) is 0xC0C0C0
// and becomes "12632256".
CString FormatColour(COLORREF colour)
{
    CString text;
    text.Format("%d", static_cast<int>(colour));
    return text;
}
} // namespace

// --- check boxes, radio and push buttons, toggles ------------------------------------------

void CGXGrid::MakeCellACheckBox(DWORD row, DWORD col, const char* label, BOOL checked)
{
    StoreCellStyle(row, col, CheckBoxStyle(GX_IDS_CTRL_CHECKBOX, label, checked));
}

void CGXGrid::MakeCellA3DCheckBox(DWORD row, DWORD col, const char* label, BOOL checked)
{
    StoreCellStyle(row, col, CheckBoxStyle(GX_IDS_CTRL_CHECKBOX3D, label, checked).SetInterior(kCheckBoxFace));
}

void CGXGrid::MakeCellAnExtendedCheckBox(DWORD row, DWORD col, const char* label, BOOL checked)
{
    StoreCellStyle(row, col, CheckBoxStyle(GX_IDS_CTRL_EXTCHECKBOX, label, checked).SetInterior(kCheckBoxFace));
}

void CGXGrid::MakeCellARadioButton(DWORD row, DWORD col, const char* list, int choice)
{
    // The control goes in before the list, because SetControlChoice reads the control back from
    // the cell to decide how a choice is written. With a null list the choice is ignored as well.
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_RADIOBTN));
    if (list)
        SetControlChoiceList(row, col, list, choice);
}

void CGXGrid::MakeCellA3DRadioButton(DWORD row, DWORD col, const char* list, int choice)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_RADIOBTN3D).SetInterior(kCheckBoxFace));
    if (list)
        SetControlChoiceList(row, col, list, choice);
}

void CGXGrid::MakeCellAPushButton(DWORD row, DWORD col, const char* caption)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_PUSHBTN).SetChoiceList(CString(caption)));
}

BOOL CGXGrid::IsChecked(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    // Only the exact text "1" counts as checked. A cell whose style carries no value is unchecked,
    // whatever its control.
    return style.GetIncludeValue() && IsCheckControl(style.GetControl()) && style.GetValue() == "1";
}

void CGXGrid::SetCheck(int row, int column, int state)
{
    const auto r = static_cast<DWORD>(row), c = static_cast<DWORD>(column);
    const CGXStyle style = LookupStyleRowCol(r, c);
    if (!style.GetIncludeValue() || !IsCheckControl(style.GetControl()))
        return;
    // Any non-zero state is written as "1", the one text IsChecked accepts, so a state of 5 is
    // stored just like 1. Only the value is set here; the label is not part of this style.
    StoreCellStyle(r, c, CGXStyle().SetValue(state ? "1" : "0"));
}

void CGXGrid::MakeCellAToggle(DWORD row, DWORD col, const char* list, int choice)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_TOGGLE));
    if (list)
        SetControlChoiceList(row, col, list, choice);
}

void CGXGrid::MakeCellATickToggle(DWORD row, DWORD col, BOOL ticked, BOOL showCross)
{
    StoreCellStyle(row, col,
                   CGXStyle()
                       .SetControl(GX_IDS_CTRL_TICKTOGGLE)
                       .SetValue(ticked ? "1" : "0")
                       .SetUserAttribute(GX_UA_TICK_SHOW_CROSS, showCross ? "1" : "0"));
}

// --- combos and choice lists ------------------------------------------------------------------

void CGXGrid::MakeCellAComboBox(DWORD row, DWORD col, const char* list, int choice)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_COMBO_TEXT));
    if (list)
        SetControlChoiceList(row, col, list, choice);
}

void CGXGrid::MakeCellADropDownList(DWORD row, DWORD col, const char* list, int choice)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_COMBO_LIST));
    if (list)
        SetControlChoiceList(row, col, list, choice);
}

// Stores the list first, since a text control's choice is then looked up in the list read back
// from the cell. A choice of -1 sets the list alone and writes no value.
void CGXGrid::SetControlChoiceList(DWORD row, DWORD col, const char* list, int choice)
{
    StoreCellStyle(row, col, CGXStyle().SetChoiceList(CString(list)));
    if (choice != -1)
        SetControlChoice(row, col, choice);
}

void CGXGrid::SetControlChoice(DWORD row, DWORD col, int choice)
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    const WORD id = style.GetControl();
    // These controls keep the number itself, so choice 2 is stored as "2" without checking that
    // the list has such an entry.
    if (IsNumberChoiceControl(id) || id == GX_IDS_CTRL_CHECKBOX || id == GX_IDS_CTRL_CHECKBOX3D) {
        StoreCellStyle(row, col, CGXStyle().SetValue(IntToText(choice)));
    } else if (IsTextChoiceControl(id) && style.GetIncludeChoiceList()) {
        // Text controls keep the words of the entry, not its position. If the lookup gives an
        // empty text, the cell keeps the value it had.
        const CString entry = GetTextLine(style.GetChoiceList(), choice);
        if (!entry.IsEmpty())
            StoreCellStyle(row, col, CGXStyle().SetValue(entry));
    }
}

// Reads a choice back by the kind of control: number controls hold it directly, while text
// controls need the position of their current text in the list. Other controls, check boxes among
// them, give -1.
int CGXGrid::GetControlChoice(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    const WORD id = style.GetControl();
    if (IsNumberChoiceControl(id) || id == GX_IDS_CTRL_COLORDROPDOWN)
        return TextToInt(style.GetValue());
    if (IsTextChoiceControl(id))
        return FindTextLine(style.GetChoiceList(), GetControlChoiceText(row, col));
    return -1;
}

CString CGXGrid::GetControlChoiceText(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    if (!style.GetIncludeValue())
        return CString();
    const WORD id = style.GetControl();
    // The value is only a number here, so it is turned into the words of that entry in the cell's
    // list.
    if (IsNumberChoiceControl(id))
        return GetTextLine(style.GetChoiceList(), TextToInt(style.GetValue()));
    // While the current cell is being edited, the control may hold text that the style does not
    // have yet, so the active control is asked first. The const_cast is there because GetControl
    // is called on a non-const grid; if the control gives no text, the stored value is used.
    if (IsTextChoiceControl(id) && IsCurrentCell(row, col)) {
        CGXControl* control = const_cast<CGXGrid*>(this)->GetControl(row, col);
        CString typed;
        if (control && control->IsActive() && control->GetCurrentText(typed))
            return typed;
    }
    return style.GetValue();
}

CString CGXGrid::GetControlChoiceList(DWORD row, DWORD col) const
{
    return LookupStyleRowCol(row, col).GetChoiceList();
}

// --- plain, formula and spin edits ------------------------------------------------------------

void CGXGrid::MakeCellAnEditControl(DWORD row, DWORD col, const char* text)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_EDIT).SetValue(CString(text)));
}

void CGXGrid::MakeCellAFormula(DWORD row, DWORD col, const char* text)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_FORMULAEDIT).SetValue(CString(text)));
}

void CGXGrid::MakeCellASpinEdit(DWORD row, DWORD col, int value)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_SPINEDIT).SetValue(IntToText(value)));
}

void CGXGrid::SetMaxEditLength(DWORD row, DWORD col, DWORD toRow, DWORD toCol, WORD length)
{
    // The two corners may come in any order: (8, 5) and (3, 2) give rows 3 to 8 and columns 2 to
    // 5.
    StoreBlockStyle(std::min(row, toRow), std::min(col, toCol), std::max(row, toRow), std::max(col, toCol),
                    CGXStyle().SetMaxLength(length));
}

int CGXGrid::GetMaxEditLength(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    // -1 means that the style sets no maximum length, which keeps it apart from a stored length of
    // 0.
    return style.GetIncludeMaxLength() ? style.GetMaxLength() : -1;
}

// --- colour, arrow, split and invisible cells ---------------------------------------------------

void CGXGrid::MakeCellAColor(DWORD row, DWORD col, COLORREF colour)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_COLOR).SetValue(FormatColour(colour)));
}

BOOL CGXGrid::IsColorCell(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    return style.GetIncludeControl() && style.GetControl() == GX_IDS_CTRL_COLOR;
}

void CGXGrid::SetColorCellColor(DWORD row, DWORD col, COLORREF colour)
{
    // The check keeps a colour number from replacing the text of a cell that is not a colour cell.
    if (IsColorCell(row, col))
        StoreCellStyle(row, col, CGXStyle().SetValue(FormatColour(colour)));
}

// Leaves the caller's colour as it was when the cell is not a colour cell, so set a default before
// calling.
void CGXGrid::GetColorCellColor(DWORD row, DWORD col, COLORREF& colour)
{
    if (!IsColorCell(row, col))
        return;
    int error = 0;
    colour = GetCellDWordValue(row, col, error);
}

void CGXGrid::MakeCellAnArrow(DWORD row, DWORD col, int type)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_ARROW));
    SetArrowType(row, col, type);
}

void CGXGrid::SetArrowType(DWORD row, DWORD col, int type)
{
    // The type is a user attribute of its own, so the arrow can be changed later without setting
    // the control or the value again.
    StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_ARROW_TYPE, IntToText(type)));
}

void CGXGrid::MakeCellSplit(DWORD row, DWORD col, const char* left, const char* right)
{
    // The control is stored before the two texts are handed over, so the cell is already a split
    // cell when SetCellValue runs.
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_SPLIT), 0);
    SetCellValue(row, col, left, right);
}

void CGXGrid::MakeCellInvisible(DWORD row, DWORD col, const char* text)
{
    StoreCellStyle(row, col, CGXStyle().SetControl(GX_IDS_CTRL_INVISIBLE).SetValue(CString(text)));
}
