// The grid's operations on probe-button banks.
#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "grid/probe_button.h"
#include "grid/probe_button_bank.h"

namespace {
// Returns a mask with the lowest probes bits set: 3 gives 8 - 1 = 7, and zero or a negative count
// gives 0. Counts from 64 up are handled apart because shifting a 64-bit value by 64 is undefined
// in C++.
std::uint64_t AllOnMask(int probes)
{
    if (probes >= 64)
        return ~std::uint64_t(0);
    return probes > 0 ? (std::uint64_t(1) << probes) - 1 : 0;
}

// Both masks are written as signed decimals, so a mask with all 64 bits set appears as -1.
// GetButtonBankMasksFromStyle reads the two items back in this order.
CString BankMaskText(long long on, long long enabled)
{
    CString text;
    text.Format("%lld,%lld", on, enabled);
    return text;
}

bool IsBankStyle(const CGXStyle& style)
{
    return style.GetIncludeControl() && style.GetControl() == GX_IDS_CTRL_PROBEBANK;
}
} // namespace

// Turns the cell into a bank with all its probes on and enabled and a minimum of 0. With 8 probes
// and 4 visible, the info text is "8,4,0" and the masks text "255,-1". The two texts go to the
// registered bank control, not into this cell.
void CGXGrid::MakeCellAProbeButtonBank(DWORD row, DWORD col, int probes, int visible, const char* noneSelectedText,
                                       const char* probesText)
{
    SetButtonBankProbeText(noneSelectedText, probesText);
    // The row header style is the starting point; if the map has none, an empty style is used.
    const CGXStyle* rowHeader = GetStylesMap()->LookupStyle(GX_STYLE_ROWHEADER);
    CGXStyle style = rowHeader ? *rowHeader : CGXStyle();
    CString info;
    info.Format("%d,%d,0", probes, visible);
    style.SetUserAttribute(GX_UA_BANK_INFO, info);
    style.SetUserAttribute(GX_UA_BANK_MASKS, BankMaskText(static_cast<long long>(AllOnMask(std::min(probes, 64))), -1));
    style.SetControl(GX_IDS_CTRL_PROBEBANK);
    // The cell's former style is replaced, not merged.
    SetStyleRange(CGXRange(row, col), &style, gxCopy, 0, nullptr, GX_UPDATENOW, 0);
}

// Rewrites both attributes completely. Numbers appended by AddButtonBankProbeNumber are dropped,
// and the masks go back to all on and all enabled, so earlier probe choices do not survive a call.
void CGXGrid::SetupButtonBankProbeInformation(DWORD row, DWORD col, CGXStyle& style, int probes, int visible,
                                              int minimum)
{
    CString info;
    info.Format("%d,%d,%d", probes, visible, minimum);
    style.SetUserAttribute(GX_UA_BANK_INFO, info);
    style.SetUserAttribute(GX_UA_BANK_MASKS, BankMaskText(static_cast<long long>(AllOnMask(std::min(probes, 64))), -1));
    StoreCellStyle(row, col, style);
}

// Reads the three leading info fields, changes one and stores them again: field 0 is the probe
// count, 1 the visible count, 2 the minimum. The field indexes the array directly and must stay
// within 0 to 2. The store goes through SetupButtonBankProbeInformation, so changing a single
// count also resets the masks.
void CGXGrid::ReplaceButtonBankInformation(DWORD row, DWORD col, int field, int value)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    int info[3] = {0, 0, 0};
    if (!GetButtonBankInfo(row, col, style, control) ||
        !CGXProbeButtonBank::GetProbeInformation(style, info[0], info[1], info[2]))
        return;
    info[field] = value;
    SetupButtonBankProbeInformation(row, col, style, info[0], info[1], info[2]);
}

void CGXGrid::SetNumberOfButtonBankProbes(DWORD row, DWORD col, int probes)
{
    ReplaceButtonBankInformation(row, col, 0, probes);
}

void CGXGrid::SetNumberOfButtonBankVisibleProbes(DWORD row, DWORD col, int visible)
{
    ReplaceButtonBankInformation(row, col, 1, visible);
}

void CGXGrid::SetMinimumButtonBankOnProbes(DWORD row, DWORD col, int minimum)
{
    ReplaceButtonBankInformation(row, col, 2, minimum);
}

// Appends a number behind the three leading fields, so "8,4,0" becomes "8,4,0,12" for number 12.
// Set the counts first, because the functions that change them write the list anew without these
// numbers.
void CGXGrid::AddButtonBankProbeNumber(DWORD row, DWORD col, UINT number)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    if (!GetButtonBankInfo(row, col, style, control))
        return;
    CString item;
    item.Format(",%d", static_cast<int>(number));
    style.SetUserAttribute(GX_UA_BANK_INFO, style.GetUserAttribute(GX_UA_BANK_INFO) + item);
    StoreCellStyle(row, col, style);
}

// The gate for the bank functions that take a row and column: it looks up the composed style and
// tells whether the cell is a bank. On FALSE the style is still filled in, but the control is
// null.
BOOL CGXGrid::GetButtonBankInfo(DWORD row, DWORD col, CGXStyle& style, CGXControl*& control)
{
    style = LookupStyleRowCol(row, col);
    control = nullptr;
    if (!IsBankStyle(style))
        return FALSE;
    control = GetControl(row, col);
    return TRUE;
}

// A cell that is not a bank reports 0 probes.
int CGXGrid::GetNumberOfButtonBankProbes(DWORD row, DWORD col)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    return GetButtonBankInfo(row, col, style, control) ? CGXProbeButtonBank::GetNumberOfProbes(style) : 0;
}

int CGXGrid::GetNumberOfButtonBankVisibleProbes(DWORD row, DWORD col)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    return GetButtonBankInfo(row, col, style, control) ? CGXProbeButtonBank::GetNumberOfVisibleProbes(style) : 0;
}

// --- the probe choice ----------------------------------------------------------------------------

BOOL CGXGrid::GetButtonBankMasksFromStyle(const CGXStyle& style, long long& on, long long& enabled)
{
    // Both masks are cleared before the test, so a caller that ignores a FALSE result works with
    // zeros.
    on = enabled = 0;
    if (!style.GetIncludeUserAttribute(GX_UA_BANK_MASKS))
        return FALSE;
    const CString masks = style.GetUserAttribute(GX_UA_BANK_MASKS);
    // List items count from 1: "255,-1" gives 255 for the on mask and -1, all bits set, for the
    // enabled mask.
    on = GetListItemInt64(masks, 1);
    enabled = GetListItemInt64(masks, 2);
    return TRUE;
}

// The result of the read can be ignored here, as a style without masks leaves the on mask at 0.
long long CGXGrid::GetButtonBankProbeMask(const CGXStyle& style)
{
    long long on = 0, enabled = 0;
    GetButtonBankMasksFromStyle(style, on, enabled);
    return on;
}

long long CGXGrid::GetButtonBankProbeMask(DWORD row, DWORD col)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    return GetButtonBankInfo(row, col, style, control) ? GetButtonBankProbeMask(style) : 0;
}

// Replaces the on half and writes the enabled half back unchanged. A style that has no masks
// attribute is left as it is; none is created.
void CGXGrid::SetButtonBankProbeMaskInStyle(CGXStyle& style, long long mask)
{
    long long on = 0, enabled = 0;
    if (GetButtonBankMasksFromStyle(style, on, enabled))
        style.SetUserAttribute(GX_UA_BANK_MASKS, BankMaskText(mask, enabled));
}

void CGXGrid::SetButtonBankProbeMask(DWORD row, DWORD col, long long mask)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    if (!GetButtonBankInfo(row, col, style, control))
        return;
    SetButtonBankProbeMaskInStyle(style, mask);
    StoreCellStyle(row, col, style);
}

// Answers FALSE for a cell that is not a bank.
BOOL CGXGrid::GetButtonBankProbeOn(DWORD row, DWORD col, int index)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    if (!GetButtonBankInfo(row, col, style, control))
        return FALSE;
    const auto mask = static_cast<std::uint64_t>(GetButtonBankProbeMask(style));
    // IsMaskBitSet takes the mask as two 32-bit halves, so the upper one is shifted down: bit 40
    // of the mask arrives as bit 8 of the second argument.
    return IsMaskBitSet(static_cast<DWORD>(mask), static_cast<DWORD>(mask >> 32), index);
}

void CGXGrid::SetButtonBankProbeOn(DWORD row, DWORD col, int index, BOOL on)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    if (!GetButtonBankInfo(row, col, style, control))
        return;
    const auto mask = static_cast<std::uint64_t>(GetButtonBankProbeMask(style));
    SetButtonBankProbeMask(row, col, static_cast<long long>(SetMaskBit(mask, index, on ? 1 : 0)));
}

// Unlike GetButtonBankProbeOn, this answers TRUE when the cell is not a bank or has no masks: a
// probe counts as enabled unless a mask says otherwise.
BOOL CGXGrid::GetButtonBankProbeEnabled(DWORD row, DWORD col, int index)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    long long on = 0, enabled = 0;
    if (!GetButtonBankInfo(row, col, style, control) || !GetButtonBankMasksFromStyle(style, on, enabled))
        return TRUE;
    const auto mask = static_cast<std::uint64_t>(enabled);
    return IsMaskBitSet(static_cast<DWORD>(mask), static_cast<DWORD>(mask >> 32), index);
}

// Changes the enabled mask only. The on mask is written back as it was, so a probe keeps its on or
// off choice while it is disabled.
void CGXGrid::EnableButtonBankProbe(DWORD row, DWORD col, int index, BOOL enable)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    long long on = 0, enabled = 0;
    if (!GetButtonBankInfo(row, col, style, control) || !GetButtonBankMasksFromStyle(style, on, enabled))
        return;
    enabled = static_cast<long long>(SetMaskBit(static_cast<std::uint64_t>(enabled), index, enable ? 1 : 0));
    style.SetUserAttribute(GX_UA_BANK_MASKS, BankMaskText(on, enabled));
    StoreCellStyle(row, col, style);
}

void CGXGrid::SetButtonBankAllProbesOn(DWORD row, DWORD col, BOOL on, BOOL onlyEnabled)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    int p = 0, v = 0, m = 0;
    if (!GetButtonBankInfo(row, col, style, control) || !CGXProbeButtonBank::GetProbeInformation(style, p, v, m))
        return;
    long long oldOn = 0, enabled = 0;
    GetButtonBankMasksFromStyle(style, oldOn, enabled);
    // The probe count limits the mask to bits that belong to probes: for 8 probes it is 255.
    const std::uint64_t first = AllOnMask(p);
    std::uint64_t mask = 0;
    if (!onlyEnabled)
        mask = on ? first : 0;
    else
        mask = static_cast<std::uint64_t>(oldOn) | (first & static_cast<std::uint64_t>(enabled));
    SetButtonBankProbeMaskInStyle(style, static_cast<long long>(mask));
    StoreCellStyle(row, col, style);
}

// Only the bits of existing probes are compared, so stray higher bits do no harm: with 4 probes, a
// mask of 31 is cut to 15 and matches. With 0 probes the comparison is 0 with 0 and gives TRUE.
BOOL CGXGrid::GetButtonBankAllProbesOn(DWORD row, DWORD col)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    int p = 0, v = 0, m = 0;
    if (!GetButtonBankInfo(row, col, style, control) || !CGXProbeButtonBank::GetProbeInformation(style, p, v, m))
        return FALSE;
    const std::uint64_t all = AllOnMask(p);
    return (static_cast<std::uint64_t>(GetButtonBankProbeMask(style)) & all) == all;
}

// --- mode, enabling and properties ------------------------------------------------------------------

BOOL CGXGrid::GetProbeButtonBankProperties(const CGXStyle& style, DWORD& bits)
{
    // For a style that is not a bank, bits keeps the caller's value; the overload for a cell sets
    // it to 0 beforehand.
    if (!IsBankStyle(style))
        return FALSE;
    return ParseProbeProperties(style.GetUserAttribute(GX_UA_PROBE_PROPERTIES), bits);
}

BOOL CGXGrid::GetProbeButtonBankProperties(DWORD row, DWORD col, DWORD& bits)
{
    bits = 0;
    return GetProbeButtonBankProperties(LookupStyleRowCol(row, col), bits);
}

// The counts decide first: when all probes are visible the form bit is not looked at. Otherwise
// the bit selects summary or partial, so 8 probes with 4 visible and the bit clear give
// GX_BANK_PARTIAL. Anything that cannot be read gives GX_BANK_NONE.
int CGXGrid::GetButtonBankMode(DWORD row, DWORD col)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    int p = 0, v = 0, m = 0;
    if (!GetButtonBankInfo(row, col, style, control) || !CGXProbeButtonBank::GetProbeInformation(style, p, v, m))
        return GX_BANK_NONE;
    if (p == v)
        return GX_BANK_ALL_VISIBLE;
    DWORD bits = 0;
    if (!GetProbeButtonBankProperties(style, bits))
        return GX_BANK_NONE;
    return bits & GX_BANK_SUMMARY_FORM ? GX_BANK_SUMMARY : GX_BANK_PARTIAL;
}

// Does nothing while all probes are visible, because GetButtonBankMode then takes the mode from
// the counts alone. Any mode other than GX_BANK_SUMMARY clears the form bit; the other property
// bits are kept.
void CGXGrid::SetButtonBankMode(DWORD row, DWORD col, int mode)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    int p = 0, v = 0, m = 0;
    DWORD bits = 0;
    if (!GetButtonBankInfo(row, col, style, control) || !CGXProbeButtonBank::GetProbeInformation(style, p, v, m) ||
        p == v || !GetProbeButtonBankProperties(style, bits))
        return;
    bits = mode == GX_BANK_SUMMARY ? bits | GX_BANK_SUMMARY_FORM : bits & ~GX_BANK_SUMMARY_FORM;
    CString text;
    text.Format("%lu", static_cast<unsigned long>(bits));
    style.SetUserAttribute(GX_UA_PROBE_PROPERTIES, text);
    StoreCellStyle(row, col, style);
}

// The stored bit means disabled, so enabling clears it and disabling sets it. The mode and other
// properties share the same number and have to be carried over.
void CGXGrid::SetButtonBankEnabled(DWORD row, DWORD col, BOOL enable)
{
    CGXStyle style;
    CGXControl* control = nullptr;
    DWORD bits = 0;
    if (!GetButtonBankInfo(row, col, style, control) || !GetProbeButtonBankProperties(style, bits))
        return;
    bits = enable ? bits & ~GX_BANK_DISABLED : bits | GX_BANK_DISABLED;
    style.SetUserAttribute(GX_UA_PROBE_PROPERTIES, IntToText(static_cast<int>(bits)));
    StoreCellStyle(row, col, style);
}

// --- shared texts and colours ---------------------------------------------------------------------------

void CGXGrid::SetButtonBankHashCharacter(const char* text)
{
    // The text is kept by the one control registered for banks, not in a cell style. If that
    // control is of another class, the cast gives null and the call has no effect.
    if (auto* bank = dynamic_cast<CGXProbeButtonBank*>(GetRegisteredControl(GX_IDS_CTRL_PROBEBANK)))
        bank->SetHashCharacter(text);
}

void CGXGrid::SetButtonBankProbeText(const char* noneSelectedText, const char* probesText)
{
    if (auto* bank = dynamic_cast<CGXProbeButtonBank*>(GetRegisteredControl(GX_IDS_CTRL_PROBEBANK))) {
        bank->SetNoneSelectedText(noneSelectedText);
        bank->SetProbesText(probesText);
    }
}

void CGXGrid::SetButtonBankProbeTextColor(int index, COLORREF colour)
{
    if (auto* bank = dynamic_cast<CGXProbeButtonBank*>(GetRegisteredControl(GX_IDS_CTRL_PROBEBANK)))
        bank->SetButtonBankButtonTextColor(index, colour);
}
