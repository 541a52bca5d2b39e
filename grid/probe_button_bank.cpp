/*
 * Draws one grid cell as a row of on/off buttons, one per probe, and lets the mouse switch them.
 * All cell state is text in the style's user attributes: counts and probe numbers, an on mask and
 * an enabled mask, the pressed button and a pointer-over flag. The mouse handlers look up a style,
 * change it through the setters, and these write it back to the current cell through Store.
 * Drawing reads the same attributes and keeps finished pictures for reuse. Mask bits go by button
 * position, not by the probe number shown. If some probes are hidden, a last button "..." notifies
 * the grid.
 */
#include "grid/probe_button_bank.h"

#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "grid/probe_button.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <bit>
#include <cstdlib>

GRID_IMPLEMENT_CONTROL(CGXProbeButtonBank, CGXStatic)

namespace {
constexpr COLORREF kBankWhite = RGB(255, 255, 255), kBankBlack = RGB(0, 0, 0), kBankGrey = RGB(128, 128, 128);
// The kit's text output knows vertical centring on single lines only.
constexpr UINT kBankVCentre = DT_VCENTER | DT_SINGLELINE, kBankCentre = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The masks are written as signed numbers, so a mask with bit 63 set is stored as a negative one:
// 64 probes on gives -1. GetProbeMask and GetEnabledProbeMask cast back to unsigned, which
// restores the same bits.
CString MaskText(std::uint64_t on, std::uint64_t enabled)
{
    CString text;
    text.Format("%lld,%lld", static_cast<long long>(on), static_cast<long long>(enabled));
    return text;
}

// Leaves the given pen selected in the device context, so DrawBank puts the old pen back once at
// its end.
void BankLine(CDC* dc, CPen* pen, std::initializer_list<POINT> points)
{
    dc->SelectObject(pen);
    dc->Polyline(points.begin(), static_cast<int>(points.size()));
}
} // namespace

// --- shared texts and colours -------------------------------------------------------------------

void CGXProbeButtonBank::SetHashCharacter(const char* text)
{
    // Null keeps the present text. An empty string is accepted and makes the labels plain numbers,
    // since ProbeLabel then has nothing to put in front.
    if (text)
        m_hash = text;
}

void CGXProbeButtonBank::SetNoneSelectedText(const char* text)
{
    if (text)
        m_noneSelected = text;
}

void CGXProbeButtonBank::SetProbesText(const char* text)
{
    if (text)
        m_probesText = text;
}

void CGXProbeButtonBank::SetButtonBankButtonTextColor(int index, COLORREF colour)
{
    if (index < 0)
        return;
    // The list grows to reach the index, and the entries in between become 0, which is black and
    // also what the getter returns for an index out of range.
    if (static_cast<size_t>(index) >= m_textColours.size())
        m_textColours.resize(static_cast<size_t>(index) + 1, 0);
    m_textColours[static_cast<size_t>(index)] = colour;
}

COLORREF CGXProbeButtonBank::GetButtonBankButtonTextColor(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_textColours.size() ? m_textColours[static_cast<size_t>(index)]
                                                                            : 0;
}

// --- the cell's information ----------------------------------------------------------------------

BOOL CGXProbeButtonBank::GetProbeInformation(const CGXStyle& style, int& probes, int& visible, int& minimum)
{
    // Zeroed before the test because the small getters below ignore the result and return whatever
    // stands here, so a cell without the attribute counts as having no probes.
    probes = visible = minimum = 0;
    if (!style.GetIncludeUserAttribute(GX_UA_BANK_INFO))
        return FALSE;
    const CString info = style.GetUserAttribute(GX_UA_BANK_INFO);
    probes = static_cast<int>(GetListItemInt64(info, 1));
    visible = static_cast<int>(GetListItemInt64(info, 2));
    minimum = static_cast<int>(GetListItemInt64(info, 3));
    return TRUE;
}

int CGXProbeButtonBank::GetNumberOfProbes(const CGXStyle& style)
{
    int p = 0, v = 0, m = 0;
    GetProbeInformation(style, p, v, m);
    return p;
}

int CGXProbeButtonBank::GetNumberOfVisibleProbes(const CGXStyle& style)
{
    int p = 0, v = 0, m = 0;
    GetProbeInformation(style, p, v, m);
    return v;
}

int CGXProbeButtonBank::GetMinimumNumberOfOnProbes(const CGXStyle& style)
{
    int p = 0, v = 0, m = 0;
    GetProbeInformation(style, p, v, m);
    return m;
}

void CGXProbeButtonBank::SetNumberOfProbes(CGXStyle& style, int probes)
{
    int p = 0, v = 0, m = 0;
    if (!GetProbeInformation(style, p, v, m))
        return;
    CString info;
    // The counts are capped at 64, the number of bits in a mask.
    info.Format("%d,%d,%d", std::min(probes, 64), std::min(v, 64), std::min(m, 64));
    style.SetUserAttribute(GX_UA_BANK_INFO, info);
    Store(style);
}

// Probes are hidden only when the visible count is above 0 and below the total; the extra button
// then follows the visible ones. With 24 probes and 16 visible there are 17 buttons, and button 16
// is "..."; with a visible count of 0 all 24 are shown.
int CGXProbeButtonBank::GetNumberOfButtonsToShow(const CGXStyle& style, BOOL& allShown)
{
    int p = 0, v = 0, m = 0;
    GetProbeInformation(style, p, v, m);
    allShown = !(v > 0 && v < p);
    return allShown ? p : v + 1;
}

BOOL CGXProbeButtonBank::IsProbeButton(const CGXStyle& style, int button)
{
    BOOL all = TRUE;
    const int n = GetNumberOfButtonsToShow(style, all);
    // There is no lower bound here: a button of -1 passes, so callers test for a negative index
    // themselves.
    return all || button < n - 1;
}

// Items 4 onwards of the information list are the numbers of the buttons in order. Without them,
// button 0 is probe 1. A list that is too short counts on from its last number: with "8,0,1,5"
// there are 4 items, so button 2 gets 5 + 2 - 4 + 4 = 7.
int CGXProbeButtonBank::GetProbeNumber(const CGXStyle& style, int button)
{
    const CString info = style.GetUserAttribute(GX_UA_BANK_INFO);
    const int c = CountListItems(info);
    if (c < 4)
        return button + 1;
    if (c < button + 4)
        return static_cast<int>(GetListItemInt64(info, c)) + button - c + 4;
    return static_cast<int>(GetListItemInt64(info, button + 4));
}

DWORD CGXProbeButtonBank::GetProperties(const CGXStyle& style)
{
    DWORD bits = 0;
    // Text that does not parse counts as no properties at all, so bits is reset in case the parser
    // has already written to it.
    if (style.GetIncludeUserAttribute(GX_UA_PROBE_PROPERTIES) &&
        !ParseProbeProperties(style.GetUserAttribute(GX_UA_PROBE_PROPERTIES), bits))
        bits = 0;
    return bits;
}

std::uint64_t CGXProbeButtonBank::GetProbeMask(const CGXStyle& style)
{
    return static_cast<std::uint64_t>(GetListItemInt64(style.GetUserAttribute(GX_UA_BANK_MASKS), 1));
}

std::uint64_t CGXProbeButtonBank::GetEnabledProbeMask(const CGXStyle& style)
{
    return static_cast<std::uint64_t>(GetListItemInt64(style.GetUserAttribute(GX_UA_BANK_MASKS), 2));
}

BOOL CGXProbeButtonBank::GetProbeOn(const CGXStyle& style, int index)
{
    const std::uint64_t mask = GetProbeMask(style);
    // The mask is handed over as a low and a high half; the probe at index 40 is bit 8 of the high
    // half.
    return IsMaskBitSet(static_cast<DWORD>(mask), static_cast<DWORD>(mask >> 32), index);
}

BOOL CGXProbeButtonBank::IsProbeEnabled(const CGXStyle& style, int index)
{
    // A cell that stores no masks has no disabled probes.
    if (!style.GetIncludeUserAttribute(GX_UA_BANK_MASKS))
        return TRUE;
    const std::uint64_t mask = GetEnabledProbeMask(style);
    return IsMaskBitSet(static_cast<DWORD>(mask), static_cast<DWORD>(mask >> 32), index);
}

int CGXProbeButtonBank::GetNumberOfOnProbes(const CGXStyle& style)
{
    // Counts the whole mask, including bits beyond the visible buttons.
    return std::popcount(GetProbeMask(style));
}

BOOL CGXProbeButtonBank::AllProbesOff(const CGXStyle& style, int except, BOOL onlyEnabled)
{
    BOOL all = TRUE;
    const int n = GetNumberOfButtonsToShow(style, all);
    // The "..." button is left out because its position also has a mask bit, which SetAllProbesOn
    // sets. The loop skips the excepted button and, on request, the disabled ones; if nothing
    // remains to be tested the answer is TRUE, here and in AllProbesOn.
    const int probeButtons = all ? n : n - 1;
    for (int i = 0; i < probeButtons; ++i)
        if (i != except && (!onlyEnabled || IsProbeEnabled(style, i)) && GetProbeOn(style, i))
            return FALSE;
    return TRUE;
}

BOOL CGXProbeButtonBank::AllProbesOn(const CGXStyle& style, int except, BOOL onlyEnabled)
{
    BOOL all = TRUE;
    const int n = GetNumberOfButtonsToShow(style, all);
    const int probeButtons = all ? n : n - 1;
    for (int i = 0; i < probeButtons; ++i)
        if (i != except && (!onlyEnabled || IsProbeEnabled(style, i)) && !GetProbeOn(style, i))
            return FALSE;
    return TRUE;
}

// The hash goes on all labels or on none, so one measurement decides for the bank. It takes the
// number of the last visible probe and puts an 8, a wide digit, for each of its digits: number 16
// is measured as the hash followed by "88". The text must be narrower than the button, not equal
// to it.
BOOL CGXProbeButtonBank::WillHashCharacterFit(CDC* dc, const CGXStyle& style, int width) const
{
    if (m_hash.IsEmpty())
        return TRUE;
    CString text = m_hash;
    for (int number = GetProbeNumber(style, GetNumberOfVisibleProbes(style) - 1); number != 0; number /= 10)
        text += "8";
    return CGXDrawingAndFormatting::GetTextWidth(dc, text) < width;
}

// --- storing ----------------------------------------------------------------------------------------

void CGXProbeButtonBank::Store(const CGXStyle& style)
{
    // The style goes to the control's current cell, wherever it was looked up, so m_nRow and
    // m_nCol must be those of the cell the style came from. Without a grid only the caller's style
    // changes.
    if (m_pGrid)
        m_pGrid->SetStyleRange(CGXRange(m_nRow, m_nCol), &style, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
}

void CGXProbeButtonBank::SetProbeMask(CGXStyle& style, std::uint64_t mask)
{
    // A style without masks is left as it is, so SetProbeOn and SetAllProbesOn have no effect on
    // such a cell.
    if (!style.GetIncludeUserAttribute(GX_UA_BANK_MASKS))
        return;
    style.SetUserAttribute(GX_UA_BANK_MASKS, MaskText(mask, GetEnabledProbeMask(style)));
    Store(style);
}

void CGXProbeButtonBank::SetProbeOn(CGXStyle& style, int index, BOOL on)
{
    SetProbeMask(style, SetMaskBit(GetProbeMask(style), index, on ? 1 : 0));
}

// Builds a new mask in steps whose order matters: all visible bits on or off, then the old bit of
// the excepted index, then the old bits of disabled probes. For 8 shown probes with old mask 0x13
// and enabled mask 0x0F, switching off all but index 0 gives 0x01 after the exception and 0x11 in
// the end, as disabled bit 4 keeps its value.
void CGXProbeButtonBank::SetAllProbesOn(CGXStyle& style, BOOL on, int index, BOOL onlyEnabled)
{
    BOOL all = TRUE;
    const int n = GetNumberOfButtonsToShow(style, all);
    const int k = all ? n : n - 1;
    const std::uint64_t old = GetProbeMask(style), enabled = GetEnabledProbeMask(style);
    std::uint64_t mask = 0;
    // 64 buttons need their own case because shifting a 64-bit value by 64 is undefined in C++.
    if (on)
        mask = k >= 64 ? ~std::uint64_t(0) : k > 0 ? (std::uint64_t(1) << k) - 1 : 0;
    if (index >= 0 && index < 64)
        mask = SetMaskBit(mask, index, (old >> index) & 1 ? 1 : 0);
    if (onlyEnabled && style.GetIncludeUserAttribute(GX_UA_BANK_MASKS))
        mask = (mask & enabled) | (old & ~enabled);
    // The bit at the position of the "..." button is set whichever way the others go; with 16
    // visible probes that is bit 16.
    if (!all)
        mask = SetMaskBit(mask, n - 1, 1);
    SetProbeMask(style, mask);
}

// TRUE says only that the attribute is there, not that a button is held: a finished press is
// stored as "-1,0". Callers therefore compare the index as well. Text without a comma, or starting
// with one, also reads as index -1.
BOOL CGXProbeButtonBank::GetButtonDownState(const CGXStyle& style, int& index, int& value)
{
    if (!style.GetIncludeUserAttribute(GX_UA_PROBE_PRESSED))
        return FALSE;
    index = -1;
    value = 0;
    const CString text = style.GetUserAttribute(GX_UA_PROBE_PRESSED);
    const int comma = text.Find(',');
    if (comma > 0) {
        index = TextToInt(text.Left(comma));
        value = TextToInt(text.Mid(comma + 1));
    }
    return TRUE;
}

void CGXProbeButtonBank::SetButtonDownState(CGXStyle& style, int index, int value)
{
    CString text;
    text.Format("%d,%d", index, value);
    style.SetUserAttribute(GX_UA_PROBE_PRESSED, text);
    Store(style);
}

int CGXProbeButtonBank::GetMousePointerOverCell(const CGXStyle& style)
{
    // The default is 1, so that the first press on a cell can be previewed before any mouse move
    // has stored the flag.
    return style.GetIncludeUserAttribute(GX_UA_PROBE_OVER) ? TextToInt(style.GetUserAttribute(GX_UA_PROBE_OVER)) : 1;
}

void CGXProbeButtonBank::SetMousePointerOverCell(CGXStyle& style, int over)
{
    style.SetUserAttribute(GX_UA_PROBE_OVER, IntToText(over));
    Store(style);
}

BOOL CGXProbeButtonBank::GetDrawProbeOn(const CGXStyle& style, int button)
{
    int index = -1, value = 0;
    // The held button shows its future value while the pointer counts as being over it; the mask
    // itself changes only on release. The test for -1 keeps a finished press from being taken for
    // a preview.
    if (GetMousePointerOverCell(style) && GetButtonDownState(style, index, value) && index != -1 && index == button)
        return value;
    return GetProbeOn(style, button);
}

// --- geometry ------------------------------------------------------------------------------------------

void CGXProbeButtonBank::CalculateButtonWidth(const CGXStyle& style, const CRect& rect, int& width, int& remainder)
{
    BOOL all = TRUE;
    const int n = GetNumberOfButtonsToShow(style, all);
    width = remainder = 0;
    if (n > 0) {
        width = rect.Width() / n;
        remainder = rect.Width() % n;
    }
}

// Gives the pixels left over by the division to a run of buttons in the middle, one each. A width
// of 103 for 10 buttons leaves 3 pixels, so buttons 4 to 6 are 11 wide and the rest 10. With no
// remainder last is first - 1, an empty run.
void CGXProbeButtonBank::SpareButtons(int buttons, int remainder, int& first, int& last)
{
    first = buttons / 2 - remainder / 2;
    last = first + remainder - 1;
}

int CGXProbeButtonBank::GetButtonFromPoint(const CGXStyle& style, CPoint point) const
{
    if (!m_pGrid)
        return -1;
    CRect rect = m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol);
    if (!rect.PtInRect(point))
        return -1;
    // The shift by one pixel goes with the >= test below. For a cell starting at x = 0 with
    // buttons 10 wide, the first right edge becomes 9, so points 0 to 9 hit button 0 and point 10
    // hits button 1.
    rect.OffsetRect(-1, 0);
    BOOL all = TRUE;
    const int n = GetNumberOfButtonsToShow(style, all);
    int w = 0, r = 0, first = 0, last = -1;
    CalculateButtonWidth(style, rect, w, r);
    SpareButtons(n, r, first, last);
    int right = rect.left;
    for (int i = 0; i < n; ++i) {
        right += w + (i >= first && i <= last ? 1 : 0);
        if (right >= point.x)
            return i;
    }
    return -1;
}

// The box is sized by the button's height alone: a height of 20 gives d = 5 and a box of 10 by 10
// around the centre, whatever the width.
void CGXProbeButtonBank::GetSurroundingRect(const CRect& button, CRect& box)
{
    const int d = (button.bottom - button.top) / 4;
    const CPoint centre(button.left + (button.right - button.left) / 2, button.top + (button.bottom - button.top) / 2);
    box = CRect(centre.x - d, centre.y - d, centre.x + d, centre.y + d);
}

// Tells whether a click on the button has an effect. The order of tests matters: a disabled bank
// refuses everything, "..." works even in summary form, and there the probe buttons do not. The
// output more is set in each case, also when the result is FALSE.
BOOL CGXProbeButtonBank::ProcessMouseClick(const CGXStyle& style, int index, BOOL& more)
{
    BOOL all = TRUE;
    const int n = GetNumberOfButtonsToShow(style, all);
    more = !all && index == n - 1;
    const DWORD properties = GetProperties(style);
    if (properties & GX_BANK_DISABLED)
        return FALSE;
    if (more)
        return TRUE;
    const BOOL summary = (properties & GX_BANK_SUMMARY_FORM) && !all;
    return !summary && IsProbeEnabled(style, index);
}

// --- drawing ----------------------------------------------------------------------------------------------

void CGXProbeButtonBank::Draw(CDC* dc, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*)
{
    const CGXBrush interior = style.GetInterior();
    // Empty or very large cells, and those whose interior is not one solid colour, are drawn
    // directly, since the stored picture starts from a single fill colour.
    if (rect.IsRectEmpty() || rect.Width() > 2048 || rect.Height() > 512 || interior.GetStyle() != GXBS_SOLID) {
        DrawBank(dc, rect, style);
        return;
    }
    const std::string key = PictureKey(dc, rect, style);
    auto known = std::find_if(m_pictures.begin(), m_pictures.end(),
                              [&](const auto& picture) { return picture.first == key; });
    if (known == m_pictures.end()) {
        // Drawn on the cell's own background: the bank covers its whole cell.
        auto image = std::make_shared<QImage>(rect.Width(), rect.Height(), QImage::Format_RGB32);
        const COLORREF colour = interior.GetColor();
        image->fill(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        {
            // The inner block ends the device context's life, after a flush, before the image is
            // stored and drawn.
            CDC picture(image.get());
            DrawBank(&picture, CRect(0, 0, rect.Width(), rect.Height()), style);
            picture.Flush();
        }
        // At most 32 pictures are kept; the one added first goes first, even if it was used
        // lately.
        if (m_pictures.size() >= 32)
            m_pictures.erase(m_pictures.begin());
        m_pictures.emplace_back(key, std::move(image));
        // Erasing and appending invalidate the iterator from the search, so it is set again.
        known = m_pictures.end() - 1;
    }
    dc->DrawImage(&rect, *known->second);
}

// Joins the values a picture depends on into one byte string. The cell's position is not among
// them, so cells of equal size and content share a picture. A setting that newly affects DrawBank
// must be added here, or old pictures would still be shown after it changes.
std::string CGXProbeButtonBank::PictureKey(CDC* dc, const CRect& rect, const CGXStyle& style) const
{
    std::string key;
    auto add = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    auto addText = [&key](const CString& text) {
        key += text.str();
        // The closing zero keeps neighbouring texts apart: "ab" then "c" must not give the same
        // key as "a" then "bc".
        key += '\0';
    };
    add(rect.Width());
    add(rect.Height());
    add(dc->GetDeviceCaps(LOGPIXELSX));
    add(style.GetInterior().GetColor());
    add(style.GetDraw3dFrame());
    add(style.GetEnabled());
    for (int side = 0; side < 4; ++side) {
        const auto type = static_cast<GXBorderType>(side);
        const CGXPen pen = style.GetBorders(type);
        add(style.GetIncludeBorders(type) ? pen.GetStyle() : -1);
        add(pen.GetWidth());
        add(pen.GetColor());
    }
    const CGXFont font = style.GetFont();
    addText(font.GetFaceName());
    add(font.GetSize());
    add(font.GetWeight());
    add(font.GetItalic());
    add(font.GetUnderline());
    add(font.GetStrikeOut());
    // These include the masks, the pressed button and the pointer flag, so a press or a switched
    // probe leads to a different picture.
    for (const auto& [id, text] : style.GetUserAttributes()) {
        add(id);
        addText(text);
    }
    addText(style.GetIncludeValue() ? style.GetValue() : CString());
    for (COLORREF colour : m_textColours)
        add(colour);
    addText(m_hash);
    addText(m_noneSelected);
    addText(m_probesText);
    return key;
}

CString CGXProbeButtonBank::ProbeLabel(const CGXStyle& style, int button, BOOL withHash) const
{
    CString label;
    if (withHash)
        label.Format("%s%d", m_hash.GetString(), GetProbeNumber(style, button));
    else
        label.Format("%d", GetProbeNumber(style, button));
    return label;
}

void CGXProbeButtonBank::DrawBank(CDC* dc, CRect rect, const CGXStyle& style)
{
    DrawBackground(dc, rect, style);
    const DWORD properties = GetProperties(style);
    BOOL all = TRUE;
    const int n = GetNumberOfButtonsToShow(style, all);
    // Summary form applies only when probes are hidden; a bank that shows all its probes ignores
    // the property.
    const BOOL summary = (properties & GX_BANK_SUMMARY_FORM) && !all;
    CPen white(PS_SOLID, 1, kBankWhite), black(PS_SOLID, 1, kBankBlack), grey(PS_SOLID, 1, kBankGrey);
    CBrush whiteBrush(kBankWhite);
    CPen* oldPen = dc->SelectObject(&black);
    CGdiObject* oldFont = dc->GetCurrentFont();
    // Selected before anything is measured, because text widths depend on the current font.
    CGXDrawingAndFormatting::SelectStyleFont(dc, style);
    const COLORREF oldText = dc->SetTextColor(kBankBlack);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Both ways out after this point must call it: the pens are local, and the device context must
    // not keep one selected once it is destroyed.
    auto finish = [&] {
        dc->SetTextColor(oldText);
        dc->SetBkMode(oldMode);
        dc->SelectObject(oldPen);
        if (oldFont)
            dc->SelectObject(oldFont);
    };

    if (properties & GX_BANK_DISABLED) {
        dc->FillRect(&rect, &whiteBrush);
        CRect text = rect;
        text.left += 3;
        text.top += 1;
        CGXDrawingAndFormatting::DrawText(dc, m_noneSelected, &text, kBankVCentre);
        finish();
        return;
    }

    rect.DeflateRect(1, 1);
    if (!summary) {
        BankLine(dc, &white, {{rect.left, rect.bottom}, {rect.left, rect.top}, {rect.right, rect.top}});
        BankLine(dc, &black, {{rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}});
    }
    int w = 0, r = 0, first = 0, last = -1;
    CalculateButtonWidth(style, rect, w, r);
    SpareButtons(n, r, first, last);
    if (summary) {
        // Covers the area left of the last button, one pixel higher and lower than rect to make up
        // for the deflation above.
        CRect blank(rect.left - (last == n - 1 && r > 0 ? 2 : 1), rect.top - 1, rect.right - w, rect.bottom + 1);
        dc->FillRect(&blank, &whiteBrush);
    }
    // Uses the narrow width, so a label that fits here also fits the buttons that are one pixel
    // wider.
    const BOOL fits = WillHashCharacterFit(dc, style, w);

    int x = rect.left;
    for (int i = 0; i < n; ++i) {
        const int right = x + w + (i >= first && i <= last ? 1 : 0);
        const CRect button(x, rect.top, right, rect.bottom);
        CRect box;
        GetSurroundingRect(button, box);
        const bool lastButton = i == n - 1;
        // In summary form only the last button gets edges; the loop still runs over the others to
        // advance x to its place.
        if (!summary || lastButton) {
            BankLine(dc, &black, {{right, rect.bottom}, {right, rect.top}});
            if (lastButton && summary) {
                BankLine(dc, &white, {{x, rect.bottom}, {x, rect.top}, {right, rect.top}});
                BankLine(dc, &black, {{x, rect.bottom}, {right, rect.bottom}});
            }
        }
        const bool more = !all && lastButton;
        CString label;
        bool embossed = false;
        if (more) {
            dc->SetTextColor(kBankBlack);
            label = "...";
        } else if (!GetDrawProbeOn(style, i)) {
            if (!summary) {
                BankLine(dc, &white, {{box.left, box.bottom}, {box.left, box.top}, {box.right, box.top}});
                BankLine(dc, &grey, {{box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}});
                // A probe the user may choose keeps its number, greyed, so
                // that a deselected probe reads as such; one that cannot be
                // chosen shows only its raised box.
                if (IsProbeEnabled(style, i)) {
                    dc->SetTextColor(GX_PROBE_OFF_LABEL_COLOUR);
                    label = ProbeLabel(style, i, fits);
                }
            }
        } else if (!summary) {
            dc->SetTextColor(GetButtonBankButtonTextColor(i));
            label = ProbeLabel(style, i, fits);
            // A probe that is on but cannot be switched is drawn embossed: a white copy one pixel
            // down and to the right, then the grey text over it.
            embossed = !IsProbeEnabled(style, i);
        }
        if (!label.IsEmpty()) {
            if (embossed) {
                dc->SetTextColor(kBankWhite);
                CRect shadow(x + 3, rect.top + 1, right + 1, rect.bottom + 1);
                CGXDrawingAndFormatting::DrawText(dc, label, &shadow, kBankCentre);
                dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
            }
            CRect text(x + 2, rect.top, right, rect.bottom);
            CGXDrawingAndFormatting::DrawText(dc, label, &text, kBankCentre);
        }
        x = right;
    }
    if (summary) {
        // After the loop x is the right edge of the last button. The arrow and, to its left, the
        // text are placed back from that button, so the text ends 22 pixels before it.
        const int l = x - w;
        dc->SetTextColor(kBankBlack);
        dc->SelectObject(&black);
        DrawRightArrow(dc, CRect(l - 20, rect.top, l - 3, rect.bottom));
        const int width = dc->GetTextExtent(m_probesText).cx;
        CRect text(l - 20 - width - 2, rect.top, l - 20 - 2, rect.bottom);
        CGXDrawingAndFormatting::DrawText(dc, m_probesText, &text, kBankVCentre);
    }
    finish();
}

// --- mouse -----------------------------------------------------------------------------------------------

BOOL CGXProbeButtonBank::IsInside(CPoint pt) const
{
    return m_pGrid && m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol).PtInRect(pt);
}

BOOL CGXProbeButtonBank::LButtonDown(UINT, CPoint pt, UINT)
{
    if (!m_pGrid)
        return TRUE;
    CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    const int b = GetButtonFromPoint(style, pt);
    BOOL more = FALSE;
    // Forgets the last switched button, so that a double click can only take back the click just
    // before it.
    m_switchedButton = -1;
    // Nothing is switched yet: the opposite of the present state is stored as the preview. The
    // test for a probe button is needed because ProcessMouseClick also accepts "...".
    if (IsInside(pt) && b >= 0 && ProcessMouseClick(style, b, more) && IsProbeButton(style, b))
        SetButtonDownState(style, b, !GetProbeOn(style, b));
    return TRUE;
}

BOOL CGXProbeButtonBank::MouseMove(UINT, CPoint pt, UINT)
{
    if (!m_pGrid)
        return TRUE;
    CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    BOOL want = FALSE;
    if (IsInside(pt)) {
        want = TRUE;
        const int b = GetButtonFromPoint(style, pt);
        if (b >= 0) {
            int index = -1, value = 0;
            if (!GetButtonDownState(style, index, value))
                return TRUE;
            // During a press the pointer counts as over the cell only on the pressed button, so
            // dragging to a neighbour hides the preview and dragging back shows it again.
            want = b == index;
        }
    }
    // Stores only on a change, as each store updates the grid and mouse moves come in quick
    // succession.
    if ((GetMousePointerOverCell(style) != 0) != (want != FALSE))
        SetMousePointerOverCell(style, want ? 1 : 0);
    return TRUE;
}

BOOL CGXProbeButtonBank::LButtonUp(UINT flags, CPoint pt, UINT)
{
    if (!m_pGrid)
        return TRUE;
    CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    const int b = GetButtonFromPoint(style, pt);
    BOOL more = FALSE;
    if (!IsInside(pt) || b < 0 || !ProcessMouseClick(style, b, more))
        return TRUE;
    if (more) {
        SendMoreClicked(flags, pt);
    } else {
        int index = -1, value = 0;
        // A probe switches only if press and release fall on the same button.
        if (GetButtonDownState(style, index, value) && index == b) {
            int p = 0, v = 0, m = 0;
            GetProbeInformation(style, p, v, m);
            const BOOL on = GetProbeOn(style, b);
            // A probe that is on may not go off if that would leave fewer than the minimum. With a
            // minimum of 1 and one probe on, 1 >= 1 refuses; with two on, 1 >= 2 is false and the
            // probe goes off.
            if (!(on && m >= GetNumberOfOnProbes(style))) {
                SetProbeOn(style, b, !on);
                // Remembers cell and button so that LButtonDblClk can undo this switch.
                m_switchedRow = m_nRow;
                m_switchedCol = m_nCol;
                m_switchedButton = b;
            }
        }
    }
    SetButtonDownState(style, -1, 0);
    return TRUE;
}

BOOL CGXProbeButtonBank::LButtonDblClk(UINT flags, CPoint pt)
{
    if (!m_pGrid || !IsInside(pt))
        return TRUE;
    CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    if (GetProperties(style) & GX_BANK_DISABLED)
        return TRUE;
    const int b = GetButtonFromPoint(style, pt);
    // The first click of a double click has already switched the probe, so it is switched back
    // here and the double click acts only as a request to the grid. Row and column are compared
    // because the remembered button may belong to another cell.
    if (b >= 0 && b == m_switchedButton && m_switchedRow == m_nRow && m_switchedCol == m_nCol)
        SetProbeOn(style, b, !GetProbeOn(style, b));
    m_switchedButton = -1;
    SetButtonDownState(style, -1, 0);
    SendMoreClicked(flags, pt);
    return TRUE;
}

void CGXProbeButtonBank::SendMoreClicked(UINT flags, CPoint pt)
{
    // Does nothing if there is no grid or if it is not a CGXGrid. The mouse record is a local
    // variable, so its address is valid only until the call returns.
    if (auto* grid = dynamic_cast<CGXGrid*>(m_pGrid)) {
        GX_MOUSE mouse;
        mouse.nRow = m_nRow;
        mouse.nCol = m_nCol;
        mouse.nFlags = flags;
        mouse.x = pt.x;
        mouse.y = pt.y;
        grid->SendNotificationMessage(GXN_LBUTTONCLICKED, grid->GetID(), &mouse);
    }
}

BOOL CGXProbeButtonBank::RButtonDown(UINT, CPoint pt, UINT)
{
    if (!m_pGrid)
        return TRUE;
    CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    const int b = GetButtonFromPoint(style, pt);
    BOOL more = FALSE;
    // Only a probe that is off gets a preview, shown as on, since a right click on it will switch
    // it on.
    if (IsInside(pt) && b >= 0 && ProcessMouseClick(style, b, more) && !GetProbeOn(style, b) && IsProbeButton(style, b))
        SetButtonDownState(style, b, 1);
    return TRUE;
}

BOOL CGXProbeButtonBank::RButtonUp(UINT, CPoint pt, UINT)
{
    if (!m_pGrid)
        return TRUE;
    CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    const int b = GetButtonFromPoint(style, pt);
    if (b < 0)
        return TRUE;
    int index = -1, value = 0;
    const BOOL pressed = GetButtonDownState(style, index, value);
    BOOL more = FALSE;
    // An index of -1 or a missing attribute is accepted because RButtonDown stores no press for a
    // probe that is already on. A press begun on another button is refused.
    if ((!pressed || index == -1 || index == b) && ProcessMouseClick(style, b, more) && IsProbeButton(style, b)) {
        // A right click selects one probe alone, and a second one brings all back. If probe b is
        // off, it goes on and the other enabled ones off. If it is on together with others, the
        // others go off; if it is the only enabled one on, all enabled ones go on.
        BOOL solo = FALSE;
        if (GetProbeOn(style, b)) {
            solo = AllProbesOff(style, b, TRUE);
        } else {
            SetProbeOn(style, b, TRUE);
            solo = FALSE;
        }
        // Works on the style just updated by SetProbeOn, so the bit kept for b is already 1.
        // Disabled probes keep their state.
        SetAllProbesOn(style, solo, b, TRUE);
    }
    SetButtonDownState(style, -1, 0);
    return TRUE;
}
