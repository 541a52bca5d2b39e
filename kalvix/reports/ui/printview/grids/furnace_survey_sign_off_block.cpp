#include "kalvix/reports/ui/printview/grids/furnace_survey_sign_off_block.h"

#include "kalvix/foundation/string_table.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>

namespace {

constexpr double kSignOffBlockPercent = 16.7;
constexpr UINT kSignOffCaption = 978;
constexpr UINT kSignOffPass = 980;
constexpr UINT kSignOffFail = 982;
constexpr UINT kSignOffSeeNotes = 984;
constexpr UINT kSignOffSurveyor = 986;
constexpr UINT kSignOffCustomer = 988;
constexpr UINT kSignOffDate = 41980;
constexpr UINT kSignOffSignature = 2716;
constexpr UINT kSignOffCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kSignOffLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
// The share of a signature row's free part that the name and signature
// take; the date and its line have the rest.
constexpr int kSignOffNamePercent = 62;

CString SignOffText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

void SignOffLine(CDC& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

void SignOffFrame(CDC& dc, const CRect& box)
{
    SignOffLine(dc, box.left, box.top, box.right, box.top);
    SignOffLine(dc, box.right, box.top, box.right, box.bottom);
    SignOffLine(dc, box.right, box.bottom, box.left, box.bottom);
    SignOffLine(dc, box.left, box.bottom, box.left, box.top);
}

int SignOffTextWidth(CDC& dc, const CString& text, CFont* font)
{
    CFont* previous = font != nullptr ? dc.SelectObject(font) : nullptr;
    CRect measured(0, 0, 0, 0);
    dc.DrawText(text, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (previous != nullptr)
        dc.SelectObject(previous);
    return measured.Width();
}

// A framed box with its label in a cell of its own at the left; answers
// the free part right of the label cell.
CRect SignOffBox(CDC& dc, const CRect& box, const CString& label, int labelWidth, CFont* font)
{
    SignOffFrame(dc, box);
    const int split = std::min(static_cast<int>(box.right), static_cast<int>(box.left) + labelWidth);
    SignOffLine(dc, split, box.top, split, box.bottom);
    CFont* previous = font != nullptr ? dc.SelectObject(font) : nullptr;
    CRect cell(box.left, box.top, split, box.bottom);
    dc.DrawText(label, &cell, kSignOffCentred);
    if (previous != nullptr)
        dc.SelectObject(previous);
    return CRect(split, box.top, box.right, box.bottom);
}

// The free part of a signature row: "role: name" at the top left, below it
// "Signature:" with the line to sign on, and "Date:" with its line at the
// right.
void SignOffSignature(CDC& dc, const CRect& part, const CString& role, const CString& name, int margin,
                      CFont* font)
{
    if (part.Width() <= 4 * margin || part.Height() <= 0)
        return;
    CFont* previous = font != nullptr ? dc.SelectObject(font) : nullptr;
    const int nameRight = part.left + part.Width() * kSignOffNamePercent / 100;
    const int lineY = part.bottom - part.Height() / 4;
    CString who = role;
    who.Trim();
    if (!who.IsEmpty() && !name.IsEmpty())
        who += ": ";
    who += name;
    CRect nameCell(part.left + margin, part.top, part.right - margin, part.top + part.Height() / 2);
    if (!who.IsEmpty())
        dc.DrawText(who, &nameCell, kSignOffLeft);
    // A caption and the line that follows it, from left to right.
    auto captionedLine = [&](UINT id, int left, int right) {
        const CString caption = SignOffText(id);
        CRect measured(0, 0, 0, 0);
        dc.DrawText(caption, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        const int height = std::max(1, static_cast<int>(measured.Height()));
        CRect cell(left, lineY - height, right, lineY);
        dc.DrawText(caption, &cell, kSignOffLeft);
        SignOffLine(dc, std::min(right, left + static_cast<int>(measured.Width()) + margin), lineY, right, lineY);
    };
    captionedLine(kSignOffSignature, part.left + margin, nameRight - margin);
    captionedLine(kSignOffDate, nameRight + margin, part.right - margin);
    if (previous != nullptr)
        dc.SelectObject(previous);
}

// The shares of the height below the caption band for the two rows the
// block always has: the gaps, the row of boxes to tick and each signature
// row.
constexpr int kSignOffGapPercent = 8;
constexpr int kSignOffTickPercent = 18;
constexpr int kSignOffRowPercent = 25;

} // namespace

int SurveySignOffBlockHeight(int pageHeight, int rows)
{
    // The two rows' block; a further row adds its height and its gap.
    const double base = pageHeight * kSignOffBlockPercent / 100.0;
    const int extra = std::max(0, rows - kSurveySignOffLeastRows);
    return static_cast<int>(base + extra * base * (kSignOffRowPercent + kSignOffGapPercent) / 100.0);
}

void DrawSurveySignOffBlock(CDC& dc, const CRect& rect, int bandHeight, CFont* titleFont, CFont* plainFont,
                            const SSurveySignatories& signatories)
{
    if (titleFont == nullptr || rect.IsRectEmpty())
        return;
    const int w = rect.Width();
    const int bandBottom = rect.top + bandHeight;
    const int rows = std::max(kSurveySignOffLeastRows, static_cast<int>(signatories.rows.size()));
    // The shares are of the two rows' height: further rows make the block
    // taller, not the rows smaller.
    const int extra = rows - kSurveySignOffLeastRows;
    const int h = static_cast<int>((rect.bottom - bandBottom) /
                                   (1.0 + extra * (kSignOffRowPercent + kSignOffGapPercent) / 100.0));
    CFont* previous = dc.SelectObject(titleFont);
    CRect band(rect.left, rect.top, rect.right, bandBottom);
    dc.DrawText(SignOffText(kSignOffCaption), &band, kSignOffCentred);
    dc.SelectObject(previous);
    SignOffLine(dc, rect.left, bandBottom, rect.right, bandBottom);

    const int e = w * 2 / 100;
    const int f = h * kSignOffGapPercent / 100;
    const int b = w * 26 / 100;
    const int s = (w - 2 * e - 3 * b) / 2;
    auto labelWidth = [&](const CString& text, int least, int most) {
        return std::clamp(SignOffTextWidth(dc, text, plainFont) + 2 * e, least, std::max(least, most));
    };
    int top = bandBottom + f;
    const int firstHeight = h * kSignOffTickPercent / 100;
    const UINT ticks[] = {kSignOffPass, kSignOffFail, kSignOffSeeNotes};
    for (int i = 0; i < 3; ++i) {
        const int left = rect.left + e + i * (b + s);
        const CString label = SignOffText(ticks[i]);
        SignOffBox(dc, CRect(left, top, left + b, top + firstHeight), label,
                   labelWidth(label, static_cast<int>(b / 1.7), b), plainFont);
    }
    top += firstHeight + f;
    const int rowHeight = h * kSignOffRowPercent / 100;
    const int secondBox = b + s;
    const UINT captions[] = {kSignOffSurveyor, kSignOffCustomer};
    for (int i = 0; i < rows; ++i) {
        SSurveySignOffRow row = i < static_cast<int>(signatories.rows.size()) ? signatories.rows[static_cast<std::size_t>(i)]
                                                                          : SSurveySignOffRow{};
        if (row.caption.IsEmpty() && i < kSurveySignOffLeastRows)
            row.caption = SignOffText(captions[i]);
        const CRect box(rect.left + e, top, rect.right - e, top + rowHeight);
        const CRect part = SignOffBox(dc, box, row.caption, labelWidth(row.caption, secondBox, box.Width()), plainFont);
        SignOffSignature(dc, part, row.role, row.name, std::max(2, e / 2), plainFont);
        top += rowHeight + f;
    }
    SignOffLine(dc, rect.left, rect.bottom, rect.right, rect.bottom);
}
