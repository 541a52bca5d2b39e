/*
 * Draws a text whose numbered marks have been replaced, wrapping it by hand so that replaced parts
 * can appear as coloured boxes. DrawPlaceholderText first rewrites the string, so that "Put <<1>>
 * in" with "pH" becomes "Put <pH> in", and queues one colour per replacement. It then measures the
 * block for its position and walks the string by words, or by characters if there is no space.
 * Segments end up in DrawSegmentBox, directly or through DrawWordWithSegment, and the width each
 * one reports moves the running x.
 */
#include "kalvix/controls/ui/displays/placeholder_text.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <cstdlib>
#include <string>

namespace {

// DT_CALCRECT makes DrawText grow the empty rectangle to the text without drawing it. The result
// depends on the font selected in dc, so measuring and drawing need the same one.
CSize PlaceholderMeasure(CDC* dc, const CString& text, UINT format)
{
    CRect r(0, 0, 0, 0);
    dc->DrawText(text, &r, DT_CALCRECT | format);
    return CSize(r.Width(), r.Height());
}

} // namespace

// Only the left and top of position are read; the whole rectangle is overwritten on return, and
// callers advance by its width.
void DrawSegmentBox(CDC* dc, const CString& segment, CRect& position, COLORREF boxColour, COLORREF background)
{
    const int x = position.left;
    const int y = position.top;
    CBrush brush(boxColour);
    CPen pen(PS_SOLID, 1, 0);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    const CSize zero = PlaceholderMeasure(dc, "0", DT_CENTER | DT_VCENTER);
    const int w0 = zero.cx;
    const int h0 = zero.cy;
    // Width is counted in cells of a '0', not measured from the segment, and an empty segment
    // still gets one cell.
    const int textWidth = segment.GetLength() < 2 ? w0 : w0 * segment.GetLength();
    const int wl = PlaceholderMeasure(dc, "<", 0).cx;
    const int wr = PlaceholderMeasure(dc, ">", 0).cx;
    // The box reaches 40% of a '0' into the space of each mark. With '0', '<' and '>' all 10 wide,
    // two characters give a box from x + 6 to x + 34 and an advance of 40.
    const int p = static_cast<int>(w0 * 0.8 * 0.5);
    const CRect box(x + wl - p, y, x + textWidth + wl + p, y + h0);
    dc->Rectangle(&box);
    // Painting the corner pixels in the background colour rounds the box. Rectangle leaves out its
    // right and bottom edges, hence the - 1.
    dc->SetPixel(box.left, box.top, background);
    dc->SetPixel(box.left, box.bottom - 1, background);
    dc->SetPixel(box.right - 1, box.top, background);
    dc->SetPixel(box.right - 1, box.bottom - 1, background);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect textRect = box;
    dc->DrawText(segment, &textRect, DT_CENTER);
    dc->SetBkMode(oldMode);
    // The brush and pen are locals, so they must leave the context before their destructors delete
    // them.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    position = CRect(x, y, x + textWidth + wl + wr, y + h0);
}

// segmentStart and segmentEnd are the indexes of '<' and '>' in word. For "(<pH>)," they are 1 and
// 4, which gives "(", the box "pH" and then "),". x is moved past all three parts for the caller.
void DrawWordWithSegment(CDC* dc, const CString& word, int& x, int y, int segmentStart, int segmentEnd,
                         COLORREF boxColour, COLORREF background)
{
    const CString before = word.Left(segmentStart);
    if (!before.IsEmpty()) {
        CRect r(x, y, x, y);
        dc->DrawText(before, &r, DT_CALCRECT);
        dc->DrawText(before, &r, DT_NOCLIP);
        x += r.Width();
    }
    CRect position(x, y, x, y);
    DrawSegmentBox(dc, word.Mid(segmentStart + 1, segmentEnd - segmentStart - 1), position, boxColour, background);
    x += position.Width();
    const CString after = word.Mid(segmentEnd + 1);
    if (!after.IsEmpty()) {
        CRect r(x, y, x, y);
        dc->DrawText(after, &r, DT_CALCRECT);
        dc->DrawText(after, &r, DT_NOCLIP);
        x += r.Width();
    }
}

void DrawPlaceholderText(const CString& source, const std::vector<CString>& placeholderTexts,
                         const std::vector<COLORREF>& placeholderColours, CDC* dc, UINT format, const CRect& T,
                         COLORREF background)
{
    if (!dc || source.IsEmpty())
        return;
    std::string text = source.GetString();
    std::vector<COLORREF> segmentColours;
    if (!placeholderTexts.empty()) {
        // Replacement: "<<n>>" becomes "<<text>>", then each pair loses one
        // of its marks so that every segment reads "<text>".
        std::string::size_type from = 0;
        while (true) {
            const auto open = text.find("<<", from);
            if (open == std::string::npos)
                break;
            const auto close = text.find(">>", open + 2);
            if (close == std::string::npos)
                break;
            const std::string digits = text.substr(open + 2, close - open - 2);
            // atoi returns 0 for text that is not a number, which the range test below rejects, so
            // such a mark keeps its inner text.
            const int n = std::atoi(digits.c_str());
            std::string inner = digits;
            COLORREF colour = 0xFFFFFF;
            if (n >= 1 && n <= static_cast<int>(placeholderTexts.size())) {
                inner = placeholderTexts[static_cast<size_t>(n - 1)].GetString();
                if (n <= static_cast<int>(placeholderColours.size()))
                    colour = placeholderColours[static_cast<size_t>(n - 1)];
            }
            segmentColours.push_back(colour);
            text.replace(open, close + 2 - open, "<" + inner + ">");
            // The search resumes behind the inserted "<text>", so marks inside a replacement are
            // not expanded again and the loop moves on.
            from = open + inner.size() + 2;
        }
    }
    const CString working(text.c_str());
    size_t nextColour = 0;
    // Colours are handed out in the order of the replacements, so drawing has to meet the segments
    // from left to right.
    auto takeColour = [&] {
        return nextColour < segmentColours.size() ? segmentColours[nextColour++] : static_cast<COLORREF>(0xFFFFFF);
    };
    const int lineHeight = PlaceholderMeasure(dc, working, DT_SINGLELINE).cy;
    CRect block = T;
    dc->DrawText(working, &block, DT_CALCRECT | DT_WORDBREAK | DT_VCENTER);
    const int y0 = T.top + T.Height() / 2 - block.Height() / 2;
    int x0 = T.left;
    int limit = T.right;
    // A centred block also pulls the wrap limit in to its own right edge, so lines break at the
    // measured width and not at the rectangle's.
    if (format & 1) {
        x0 = T.left + T.Width() / 2 - block.Width() / 2;
        limit = x0 + block.Width();
    } else if (format & 2) {
        x0 = T.right - block.Width();
    }
    int x = x0;
    int y = y0;
    if (text.find(' ') != std::string::npos) {
        std::string::size_type start = 0;
        while (start < text.size()) {
            auto space = text.find(' ', start);
            // A word keeps its trailing space, so the advance already contains the gap to the next
            // word.
            const auto end = space == std::string::npos ? text.size() : space + 1;
            const std::string word = text.substr(start, end - start);
            start = end;
            const CSize size = PlaceholderMeasure(dc, CString(word.c_str()), DT_SINGLELINE);
            // The x != x0 test lets a word wider than the line stay where it is instead of leaving
            // an empty line above it.
            if (x + size.cx > limit && x != x0) {
                x = x0;
                y += lineHeight;
            }
            const auto open = word.find('<');
            const auto close = open == std::string::npos ? std::string::npos : word.find('>', open + 1);
            if (close != std::string::npos) {
                DrawWordWithSegment(dc, CString(word.c_str()), x, y, static_cast<int>(open), static_cast<int>(close),
                                    takeColour(), background);
            } else {
                dc->TextOut(x, y, CString(word.c_str()));
                x += size.cx;
            }
        }
        return;
    }
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        const auto close = text[i] == '<' ? text.find('>', i + 1) : std::string::npos;
        if (close == std::string::npos) {
            const CString character(text.substr(i, 1).c_str());
            const int width = PlaceholderMeasure(dc, character, DT_SINGLELINE).cx;
            if (x + width > limit) {
                x = x0;
                y += lineHeight;
            }
            dc->TextOut(x, y, character);
            x += width;
            continue;
        }
        CRect position(x, y, x, y);
        DrawSegmentBox(dc, CString(text.substr(i + 1, close - i - 1).c_str()), position, takeColour(), background);
        if (x + position.Width() > limit) {
            x = x0;
            y += lineHeight;
        }
        x += position.Width();
        // The loop's own increment then steps past the '>'.
        i = close;
    }
}
