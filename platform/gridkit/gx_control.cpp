/*
 * Draws grid cells and runs the in-place editing of their values. A control serves one current
 * cell at a time: Init records its row and column, key and mouse handlers act on it, and the new
 * value goes back through the grid's SetStyleRange. Drawing instead takes the row, column and
 * style as arguments, and passes from the background to the text helpers, which share caches of
 * fonts and measured widths. The edit control holds the edited text, caret and selection itself
 * and mirrors them into a line edit when the grid has a window, so editing also works without one.
 * The rest registers the kit's controls with a grid, keeps the factory that does so, and draws
 * pictures with a see-through colour.
 */
#include "platform/gridkit/gx_control.h"

#include "platform/gridkit/gx_check_box.h"
#include "platform/gridkit/gx_combo_box.h"
#include "platform/gridkit/gx_grid_core.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

// --- drawing helpers ------------------------------------------------------------------

namespace {
// Fonts made for drawing, kept by their description.
CFont* StyleFontFor(const CGXStyle& style)
{
    // The cache grows by one font per distinct description and drops none. Each CFont sits behind
    // a unique_ptr so that its address stays the same when the vector reallocates; a device
    // context may still have it selected.
    static std::vector<std::pair<CGXFont, std::unique_ptr<CFont>>> cache;
    const CGXFont font = style.GetFont();
    for (auto& [known, made] : cache)
        if (known == font)
            return made.get();
    const LOGFONT lf = font.GetLogFont();
    auto made = std::make_unique<CFont>();
    made->CreateFontIndirect(&lf);
    cache.emplace_back(font, std::move(made));
    return cache.back().second.get();
}
} // namespace

namespace {
// The widths measured so far for one font at one resolution, keyed by the text's bytes.
struct SGXTextWidths
{
    // Zeroed, like the LOGFONT it is compared with, because the lookup compares raw bytes:
    // leftovers in either would make equal fonts look different.
    LOGFONT font{};
    int dpi = 0;
    int lineHeight = 0;
    std::unordered_map<std::string, int> widths;
};
} // namespace

int CGXDrawingAndFormatting::GetTextWidth(CDC* dc, const CString& text)
{
    return GetTextSize(dc, text).cx;
}

// Measures a text once per font and resolution and answers repeats from the cache. The height is
// that of the text measured last in the font, so treat it as a line height rather than as the
// text's own.
CSize CGXDrawingAndFormatting::GetTextSize(CDC* dc, const CString& text)
{
    static std::vector<SGXTextWidths> caches;   // the last few fonts
    LOGFONT font{};
    if (CFont* current = dc->GetCurrentFont())
        current->GetLogFont(&font);
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    auto cache = std::find_if(caches.begin(), caches.end(), [&](const SGXTextWidths& known) {
        return known.dpi == dpi && std::memcmp(&known.font, &font, sizeof font) == 0;
    });
    if (cache == caches.end()) {
        // Eight fonts are kept and the one added first goes, however recently it was used. The
        // erase and the push both invalidate iterators, so the entry is looked up again from the
        // end.
        if (caches.size() >= 8)
            caches.erase(caches.begin());
        caches.push_back({font, dpi, 0, {}});
        cache = caches.end() - 1;
    }
    // A grid of changing numbers keeps bringing new texts, so the table is emptied at 8192 entries
    // instead of growing on. This has to come before the insertion below, whose iterator it would
    // invalidate.
    if (cache->widths.size() >= 8192)
        cache->widths.clear();
    // One lookup both finds and inserts: added is true just for a text not seen yet, and then the
    // placeholder 0 is replaced by the measured width.
    auto [entry, added] = cache->widths.try_emplace(text.str(), 0);
    if (added) {
        const CSize size = dc->GetTextExtent(text);
        entry->second = size.cx;
        cache->lineHeight = size.cy;
    }
    return CSize(entry->second, cache->lineHeight);
}

// Places a single fitting line itself from the cached width, and leaves the other cases to the
// device context. DT_NOPREFIX goes with each call, so an ampersand in a cell is drawn as it
// stands.
int CGXDrawingAndFormatting::DrawText(CDC* dc, const CString& text, RECT* rect, UINT format)
{
    // Formats that change the text's extent or hand a rectangle back cannot use the plain width,
    // so they skip the shortcut.
    constexpr UINT kMeasured = DT_CALCRECT | DT_EXPANDTABS | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS;
    const std::string& s = text.str();
    if (rect && (format & (DT_CENTER | DT_RIGHT | DT_WORDBREAK)) && !(format & kMeasured) &&
        s.find_first_of("\t\r\n") == std::string::npos) {
        const int room = rect->right - rect->left;
        const int width = GetTextWidth(dc, text);
        if (width <= room) {
            // One line that fits: word breaking leaves it as it is (but for
            // trailing spaces), and it goes where DrawText would put it,
            // centred or at the right, without being measured again.
            if ((format & DT_WORDBREAK) && (s.empty() || s.back() != ' '))
                format &= ~DT_WORDBREAK;
            if (!(format & DT_WORDBREAK)) {
                // The shift is made on a copy, so the caller's rectangle stays as it was. With 100
                // pixels of room and a text 40 wide, centring moves left by 30 and right alignment
                // by 60; centring wins if both bits are set.
                RECT placed = *rect;
                if (format & DT_CENTER)
                    placed.left = rect->left + (room - width) / 2;
                else if (format & DT_RIGHT)
                    placed.left = rect->right - width;
                // The alignment bits must go once left has been moved. In the example above,
                // DT_CENTER would centre the text again in the remaining 70 pixels and push it
                // another 15 to the right.
                return dc->DrawText(text, &placed, (format & ~(DT_CENTER | DT_RIGHT)) | DT_NOPREFIX);
            }
        }
    }
    // Word breaking splits between words, so a word wider than the rectangle is given line breaks
    // of its own first. Single-line text is left out because added breaks would have no place
    // there.
    if (rect && (format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
        return dc->DrawText(BreakOverlongWords(dc, text, rect->right - rect->left), rect, format | DT_NOPREFIX);
    return dc->DrawText(text, rect, format | DT_NOPREFIX);
}

namespace {

// One word too wide for the width in lines that fit: pieces that end in a
// hyphen or dash are kept together as far as they fit; a piece wider than the
// width alone is cut where its letters reach it (one letter at least).
std::string BreakWord(CDC* dc, const std::string& word, int width)
{
    auto fits = [&](const std::string& text) { return dc->GetTextExtent(CString(text)).cx <= width; };
    std::vector<std::string> pieces;
    for (size_t start = 0; start < word.size();) {
        // The hyphen stays at the end of its piece: "pre-set-up" gives "pre-", "set-" and "up", so
        // a line break falls after a hyphen and not before it.
        const size_t hyphen = word.find_first_of("-\x96", start);   // a hyphen or an en dash
        const size_t end = hyphen == std::string::npos ? word.size() : hyphen + 1;
        pieces.push_back(word.substr(start, end - start));
        start = end;
    }
    std::string out;
    std::string line;
    // Ends the current line. The newline goes in front of every line but the first, so the result
    // has none at its start or end, and an empty line adds nothing.
    auto flush = [&] {
        if (!line.empty()) {
            out += out.empty() ? line : "\n" + line;
            line.clear();
        }
    };
    for (const std::string& piece : pieces) {
        if (fits(line + piece)) {
            line += piece;
            continue;
        }
        flush();
        std::string rest = piece;
        // Reached when the piece did not fit behind the current line. A piece that fits alone
        // skips the loop and starts the next line; otherwise, with room for four letters,
        // "abcdefghij" gives the lines "abcd" and "efgh", and "ij" stays open for the next piece
        // to join.
        while (!rest.empty() && !fits(rest)) {
            // Starting at one letter makes each pass shorten rest, so the loop ends even when the
            // width is narrower than a single letter.
            size_t n = 1;
            while (n < rest.size() && fits(rest.substr(0, n + 1)))
                ++n;
            line = rest.substr(0, n);
            flush();
            rest.erase(0, n);
        }
        line = rest;
    }
    flush();
    return out;
}

} // namespace

// Adds line breaks inside words that are wider than the width and copies the separators between
// words unchanged. A width of zero or less, an empty text and a text that fits as a whole come
// back as they are.
CString CGXDrawingAndFormatting::BreakOverlongWords(CDC* dc, const CString& text, int width)
{
    const std::string& s = text.str();
    if (width <= 0 || s.empty() || GetTextWidth(dc, text) <= width)
        return text;
    std::string out;
    bool changed = false;
    // The <= allows one more pass with an empty word after a trailing separator, which adds
    // nothing. At the end of the text, end equals the size, so start becomes size + 1 and the loop
    // stops.
    for (size_t start = 0; start <= s.size();) {
        size_t end = s.find_first_of(" \t\r\n", start);
        if (end == std::string::npos)
            end = s.size();
        std::string word = s.substr(start, end - start);
        if (!word.empty() && dc->GetTextExtent(CString(word)).cx > width) {
            word = BreakWord(dc, word, width);
            changed = true;
        }
        out += word;
        if (end < s.size())
            out += s[end];
        start = end + 1;
    }
    return changed ? CString(out) : text;
}

// Fills each line with as many words as fit, breaking at spaces and newlines. A word wider than
// the width gets a line to itself and is not cut, unlike in BreakOverlongWords.
std::vector<CString> CGXDrawingAndFormatting::BreakLines(CDC* dc, const CString& text, int width)
{
    std::vector<CString> lines;
    CString line;
    int start = 0;
    const std::string& s = text.str();
    auto flush = [&] {
        lines.push_back(line);
        line.Empty();
    };
    while (start <= static_cast<int>(s.size())) {
        size_t end = s.find_first_of(" \n", start);
        if (end == std::string::npos)
            end = s.size();
        const CString word(s.substr(start, end - start));
        CString candidate = line.IsEmpty() ? word : line + " " + word;
        // The test for an empty line keeps a too wide first word from pushing a blank line ahead
        // of itself.
        if (!line.IsEmpty() && dc->GetTextExtent(candidate).cx > width) {
            flush();
            candidate = word;
        }
        line = candidate;
        // A newline ends the line even when it is empty, so blank lines inside the text are kept:
        // "a\n\nb" gives "a", "" and "b".
        if (end < s.size() && s[end] == '\n')
            flush();
        start = static_cast<int>(end) + 1;
    }
    // The last line is added if it holds text. An empty text still yields one empty line, so
    // callers get at least one, while a newline at the very end adds no extra blank line.
    if (!line.IsEmpty() || lines.empty())
        lines.push_back(line);
    return lines;
}

// Light falls from the top left: a raised frame has its light edges at the top and left, and every
// value other than normal and raised is drawn as inset with the colours swapped.
void CGXDrawingAndFormatting::Draw3dFrame(CDC* dc, const CRect& rect, int frame)
{
    if (frame == GX_FRAME_NORMAL)
        return;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    if (frame == GX_FRAME_RAISED)
        dc->Draw3dRect(&rect, light, dark);
    else
        dc->Draw3dRect(&rect, dark, light);
}

// The font belongs to the cache, so it may stay selected after this returns. The caller puts the
// former font back if it needs it, as DrawStyleText does.
void CGXDrawingAndFormatting::SelectStyleFont(CDC* dc, const CGXStyle& style)
{
    dc->SelectObject(StyleFontFor(style));
}

// Turns the style's alignment into DrawText bits. The low two horizontal bits are passed on
// directly as DT_ values (1 centre, 2 right), while the vertical alignment is accepted either as a
// GX_ constant or as plain 1 or 2.
UINT CGXDrawingAndFormatting::GetFormatBits(const CGXStyle& style)
{
    UINT bits = style.GetHorizontalAlignment() & 3;
    const DWORD v = style.GetVerticalAlignment();
    bits |= (v == GX_VCENTER || v == 1) ? DT_VCENTER : (v == GX_BOTTOM || v == 2) ? DT_BOTTOM : DT_TOP;
    bits |= style.GetWrapText() ? DT_WORDBREAK : DT_SINGLELINE;
    return bits;
}

// --- the control base ------------------------------------------------------------------------

const CGXControlClass CGXControl::ctrlCGXControl = {"CGXControl", nullptr};

CGXControl::CGXControl(CGXGridCore* grid, WORD id) : m_pGrid(grid), m_nId(id)
{
}

CGXControl::~CGXControl() = default;

// Climbs from the object's own class through the base class functions until one is null, as it is
// for CGXControl. Classes are compared by the address of their descriptor, not by name.
BOOL CGXControl::IsKindOf(const CGXControlClass* cls) const
{
    for (const CGXControlClass* c = GetControlClass(); c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
        if (c == cls)
            return TRUE;
    return FALSE;
}

void CGXControl::Init(ROWCOL row, ROWCOL col)
{
    SetCurrentCell(row, col);
}

// Gives the value stored in the grid, or an empty text without a grid. CGXEditControl overrides
// this to put the text being edited first.
BOOL CGXControl::GetCurrentText(CString& text) const
{
    text = m_pGrid ? m_pGrid->GetValueRowCol(m_nRow, m_nCol) : CString();
    return TRUE;
}

void CGXControl::Draw(CDC* dc, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*)
{
    DrawBackground(dc, rect, style);
    DrawStyleText(dc, GetCellRect(rect, style), style, style.GetValue());
}

// The base control uses no mouse or key input and answers FALSE to all of it; derived controls
// override the handlers they need and return TRUE for what they have used.
BOOL CGXControl::MouseMove(UINT, CPoint, UINT) { return FALSE; }
BOOL CGXControl::LButtonDown(UINT, CPoint, UINT) { return FALSE; }
BOOL CGXControl::LButtonUp(UINT, CPoint, UINT) { return FALSE; }
BOOL CGXControl::LButtonDblClk(UINT, CPoint) { return FALSE; }
BOOL CGXControl::RButtonDown(UINT, CPoint, UINT) { return FALSE; }
BOOL CGXControl::RButtonUp(UINT, CPoint, UINT) { return FALSE; }
BOOL CGXControl::KeyPressed(UINT, UINT, UINT, UINT) { return FALSE; }

// Paints in layers: the fill, then the 3D frame, then the borders, so a border covers the frame's
// edge on its side.
void CGXControl::DrawBackground(CDC* dc, const CRect& rect, const CGXStyle& style)
{
    const CGXBrush brush = style.GetInterior();
    const COLORREF colour = brush.GetColor();
    // The fill is skipped when the grid reports that this colour is already on the background,
    // which saves painting the cell twice.
    if (brush.GetStyle() != GXBS_NULL && !(m_pGrid && m_pGrid->IsBackgroundPrefilled(colour)))
        dc->FillSolidRect(&rect, colour);
    CGXDrawingAndFormatting::Draw3dFrame(dc, rect, style.GetDraw3dFrame());
    // Borders: a solid line of the pen's width along each side that has one.
    for (int side = 0; side < 4; ++side) {
        const auto type = static_cast<GXBorderType>(side);
        if (!style.GetIncludeBorders(type))
            continue;
        const CGXPen pen = style.GetBorders(type);
        if (pen.GetStyle() == GX_PS_NULL || pen.GetWidth() <= 0)
            continue;
        // A pen thicker than the cell is held to its smaller side, so it does not paint over the
        // neighbours: width 5 in a cell 3 pixels high draws 3.
        const int w = std::min<int>(pen.GetWidth(), std::min(rect.Width(), rect.Height()));
        switch (type) {
        case gxBorderLeft: dc->FillSolidRect(rect.left, rect.top, w, rect.Height(), pen.GetColor()); break;
        case gxBorderRight: dc->FillSolidRect(rect.right - w, rect.top, w, rect.Height(), pen.GetColor()); break;
        case gxBorderTop: dc->FillSolidRect(rect.left, rect.top, rect.Width(), w, pen.GetColor()); break;
        default: dc->FillSolidRect(rect.left, rect.bottom - w, rect.Width(), w, pen.GetColor()); break;
        }
    }
}

// The area left for text: one pixel off each side for a 3D frame if there is one, then 2 at the
// left and right and 1 above and below. A framed cell of 60 by 20 leaves 54 by 16.
CRect CGXControl::GetCellRect(const CRect& rect, const CGXStyle& style) const
{
    CRect inner = rect;
    if (style.GetDraw3dFrame() != GX_FRAME_NORMAL)
        inner.DeflateRect(1, 1);
    inner.DeflateRect(2, 1);
    return inner;
}

// Puts the former font back afterwards, but leaves the text colour and the transparent background
// mode set on the device context.
void CGXControl::DrawStyleText(CDC* dc, const CRect& rect, const CGXStyle& style, const CString& text)
{
    if (text.IsEmpty())
        return;
    CGdiObject* oldFont = dc->GetCurrentFont();
    CGXDrawingAndFormatting::SelectStyleFont(dc, style);
    dc->SetBkMode(TRANSPARENT);
    // A disabled cell only stops taking the current cell: its text keeps the
    // style's colour (a grid that wants it grey says so with the colour), so
    // the red and green of result and alarm cells stay readable.
    dc->SetTextColor(style.GetTextColor());
    CRect r = rect;
    CGXDrawingAndFormatting::DrawText(dc, text, &r, CGXDrawingAndFormatting::GetFormatBits(style));
    if (oldFont)
        dc->SelectObject(oldFont);
}

BOOL CGXControl::IsCellEnabled(const CGXStyle& style) const
{
    return style.GetEnabled();
}

// Asks about the cell set by Init. Input needs a grid that is not read-only as a whole, a cell
// that is not read-only and a style that is enabled.
BOOL CGXControl::CurrentCellTakesInput() const
{
    return m_pGrid && !m_pGrid->IsReadOnly() && !m_pGrid->IsReadOnlyCell(m_nRow, m_nCol) &&
           m_pGrid->LookupStyleRowCol(m_nRow, m_nCol).GetEnabled();
}

// Splits a choice list into its entries, accepting both line endings. An empty list has no
// entries, but empty lines count and so does the one after a final newline: "A\r\nB\n" gives "A",
// "B" and "", which matters where entries are numbered.
std::vector<CString> GXGetChoiceLines(const CString& list)
{
    std::vector<CString> lines;
    if (list.IsEmpty())
        return lines;
    const std::string& s = list.str();
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find('\n', start);
        if (end == std::string::npos)
            end = s.size();
        std::string line = s.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// --- static and header -----------------------------------------------------------------------

GRID_IMPLEMENT_CONTROL(CGXStatic, CGXControl)
GRID_IMPLEMENT_CONTROL(CGXHeader, CGXStatic)
GRID_IMPLEMENT_CONTROL(CGXPushbutton, CGXControl)
GRID_IMPLEMENT_CONTROL(CGXEditControl, CGXControl)
GRID_IMPLEMENT_CONTROL(CGXSpinEdit, CGXEditControl)

void CGXStatic::Draw(CDC* dc, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*)
{
    DrawBackground(dc, rect, style);
    DrawStyleText(dc, GetCellRect(rect, style), style, style.GetValue());
}

void CGXHeader::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle* standard)
{
    CGXGridCore* grid = Grid();
    ROWCOL curRow = 0, curCol = 0;
    if (grid && grid->GetCurrentCell(curRow, curCol)) {
        // A header is marked when it stands in column 0 of the current row or in row 0 of the
        // current column. The tests for row > 0 and col > 0 keep the corner cell from being
        // marked.
        const bool mark = (col == 0 && row == curRow && row > 0 && grid->GetRowHeaderMarksCurrentCell()) ||
                          (row == 0 && col == curCol && col > 0 && grid->GetColHeaderMarksCurrentCell());
        if (mark) {
            // Only the header of the current cell needs a style of its own.
            CGXStyle drawn = style;
            drawn.SetFont(CGXFont().SetBold(TRUE)).SetDraw3dFrame(GX_FRAME_INSET);
            CGXStatic::Draw(dc, rect, row, col, drawn, standard);
            return;
        }
    }
    CGXStatic::Draw(dc, rect, row, col, style, standard);
}

// --- push button ---------------------------------------------------------------------------------

void CGXPushbutton::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle*)
{
    dc->FillSolidRect(&rect, style.GetInterior().GetColor());
    CRect face = rect;
    face.DeflateRect(1, 1);
    // The same control object draws other button cells too, so the pressed state counts just for
    // the cell in which the press began.
    const bool pressed = m_bPressed && row == m_pressRow && col == m_pressCol;
    dc->FillSolidRect(&face, GetSysColor(COLOR_BTNFACE));
    CGXDrawingAndFormatting::Draw3dFrame(dc, face, pressed ? GX_FRAME_INSET : GX_FRAME_RAISED);
    CGXStyle centred = style;
    // A button that cannot be pressed shows it with a greyed caption.
    centred.SetHorizontalAlignment(GX_CENTER).SetVerticalAlignment(GX_VCENTER).SetTextColor(
        !IsCellEnabled(style)         ? GXSYSCOLOR(COLOR_GRAYTEXT)
        : style.GetIncludeTextColor() ? style.GetTextColorNA()
                                      : GXSYSCOLOR(COLOR_BTNTEXT));
    CRect text = face;
    if (pressed)
        text.OffsetRect(1, 1);
    // The caption is the choice list text; cells without one show their value.
    DrawStyleText(dc, text, centred, style.GetIncludeChoiceList() ? style.GetChoiceList() : style.GetValue());
}

// Only records and shows the press; the click itself is reported by LButtonUp. The pressed cell is
// kept apart from m_nRow and m_nCol so that the release still refers to it if the current cell
// changes in between.
BOOL CGXPushbutton::LButtonDown(UINT, CPoint, UINT)
{
    m_bPressed = TRUE;
    m_pressRow = m_nRow;
    m_pressCol = m_nCol;
    if (Grid())
        Grid()->RedrawRowCol(m_nRow, m_nCol);
    return TRUE;
}

BOOL CGXPushbutton::MouseMove(UINT flags, CPoint pt, UINT)
{
    // Row 0 stands for no press under way, the value LButtonUp leaves behind.
    if (!Grid() || !(flags & MK_LBUTTON) || m_pressRow == 0)
        return TRUE;
    const BOOL inside = Grid()->CalcRectFromRowCol(m_pressRow, m_pressCol).PtInRect(pt);
    // Dragging out of the button raises it and dragging back in sinks it again. Redrawing on a
    // change alone avoids flicker during the moves in between.
    if (inside != m_bPressed) {
        m_bPressed = inside;
        Grid()->RedrawRowCol(m_pressRow, m_pressCol);
    }
    return TRUE;
}

BOOL CGXPushbutton::LButtonUp(UINT, CPoint pt, UINT)
{
    const ROWCOL row = m_pressRow, col = m_pressCol;
    const BOOL wasPressed = m_bPressed;
    // The press is cleared before the redraw so that the button is painted raised, and before the
    // click is reported so that a handler finds the control ready for the next press. The cell is
    // needed after that, hence the copies above.
    m_bPressed = FALSE;
    m_pressRow = m_pressCol = 0;
    if (!Grid())
        return TRUE;
    Grid()->RedrawRowCol(row, col);
    // A release outside the button cancels the click, even when no move told the control that the
    // pointer had left.
    if (wasPressed && Grid()->CalcRectFromRowCol(row, col).PtInRect(pt))
        Grid()->OnClickedButtonRowCol(row, col);
    return TRUE;
}

// --- edit -----------------------------------------------------------------------------------------

CGXEditControl::CGXEditControl(CGXGridCore* grid, WORD id) : CGXControl(grid, id)
{
}

CGXEditControl::~CGXEditControl()
{
    delete m_pEdit;   // no-op when its window already went with the grid
}

// Starts afresh on a cell: text that was typed but not stored is dropped, the grid's value is
// loaded with the caret behind it, and an open editor is hidden.
void CGXEditControl::Init(ROWCOL row, ROWCOL col)
{
    CGXControl::Init(row, col);
    m_bActive = FALSE;
    m_bModified = FALSE;
    m_text = m_pGrid ? m_pGrid->GetValueRowCol(row, col) : CString();
    m_caret = m_selStart = m_selEnd = m_text.GetLength();
    Hide();
}

void CGXEditControl::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle* standard)
{
    if (m_bActive && m_pGrid && m_pGrid->IsCurrentCell(row, col)) {
        // The line edit over the cell shows the text being edited; without a
        // window the text is drawn here.
        CGXStyle shown = style;
        shown.SetValue(m_text);
        if (!m_pEdit)
            CGXControl::Draw(dc, rect, row, col, shown, standard);
        else
            DrawBackground(dc, rect, style);
        return;
    }
    CGXControl::Draw(dc, rect, row, col, style, standard);
}

// Opens or closes the editor without touching the text. Closing does not store: text marked as
// modified is still returned by GetCurrentText until Store or Reset.
void CGXEditControl::SetActive(BOOL active)
{
    if (active == m_bActive)
        return;
    m_bActive = active;
    if (active)
        ShowEditWindow();
    else
        Hide();
}

BOOL CGXEditControl::GetCurrentText(CString& text) const
{
    // An untouched, closed editor defers to the grid, so a value changed there since Init is seen.
    if (!m_bActive && !m_bModified)
        return CGXControl::GetCurrentText(text);
    text = m_text;
    return TRUE;
}

// Replaces the whole text and marks it modified, whether or not the editor is open. A text over
// the limit is cut to it, whereas ReplaceSelection refuses an insertion that would go over.
void CGXEditControl::SetCurrentText(const CString& text)
{
    m_text = text;
    const int limit = GetTextLimit();
    if (limit > 0 && m_text.GetLength() > limit)
        m_text.Truncate(limit);
    m_caret = m_selStart = m_selEnd = m_text.GetLength();
    m_bModified = TRUE;
    SyncEditWindow();
}

// A positive maximum length of the cell goes before the grid's own. Callers take 0 as no limit.
int CGXEditControl::GetTextLimit() const
{
    if (!m_pGrid)
        return 0;
    const CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    if (style.GetIncludeMaxLength() && style.GetMaxLength() > 0)
        return style.GetMaxLength();
    return m_pGrid->GetMaxTextLength();
}

// A negative end, or one past the text, means the end of the text, so SetSel(0, -1) selects
// everything. The bounds are put in order but the caret goes to the end given: SetSel(5, 2)
// selects 2 to 5 with the caret at 2.
void CGXEditControl::SetSel(int start, int end)
{
    const int length = m_text.GetLength();
    if (end < 0 || end > length)
        end = length;
    start = std::clamp(start, 0, length);
    m_selStart = std::min(start, end);
    m_selEnd = std::max(start, end);
    m_caret = end;
    SyncEditWindow();
}

// TRUE says that the editor was open, not that the text went in, as ReplaceSelection may refuse it
// for its length.
BOOL CGXEditControl::PasteText(const CString& text)
{
    if (!m_bActive)
        return FALSE;
    ReplaceSelection(text);
    SyncEditWindow();
    return TRUE;
}

// Needs 0 <= m_selStart <= m_selEnd <= length. Putting "xyz" over the "b" of "abcd" gives "axyzcd"
// with the caret at 1 + 3 = 4; under a limit of 5 those six characters are refused and text,
// selection and modified mark stay as they were.
void CGXEditControl::ReplaceSelection(const CString& text)
{
    std::string s = m_text.str();
    s.replace(m_selStart, m_selEnd - m_selStart, text.str());
    const int limit = GetTextLimit();
    if (limit > 0 && static_cast<int>(s.size()) > limit)
        return;
    m_text = CString(s);
    m_caret = m_selStart + text.GetLength();
    m_selStart = m_selEnd = m_caret;
    m_bModified = TRUE;
}

BOOL CGXEditControl::KeyPressed(UINT message, UINT key, UINT, UINT)
{
    if (!m_bActive)
        return FALSE;
    const int length = m_text.GetLength();
    // Characters have to be handled before the switch because their codes overlap the key codes: a
    // typed full stop has the value 0x2E, which is also VK_DELETE.
    if (message == WM_CHAR) {
        ReplaceSelection(CString(static_cast<char>(key)));
        SyncEditWindow();
        return TRUE;
    }
    switch (key) {
    case VK_BACK:
        // Without a selection, Backspace first selects the character before the caret and Delete
        // the one after it, so both share the path that replaces a selection with nothing.
        if (m_selStart == m_selEnd && m_selStart > 0)
            --m_selStart;
        ReplaceSelection(CString());
        break;
    case VK_DELETE:
        if (m_selStart == m_selEnd && m_selEnd < length)
            ++m_selEnd;
        ReplaceSelection(CString());
        break;
    case VK_LEFT:
        // At the edge of the text an arrow key is reported as unused, which leaves the caller free
        // to do something else with it.
        if (m_caret == 0)
            return FALSE;
        m_caret = m_selStart = m_selEnd = m_caret - 1;
        break;
    case VK_RIGHT:
        if (m_caret >= length)
            return FALSE;
        m_caret = m_selStart = m_selEnd = m_caret + 1;
        break;
    case VK_HOME:
        m_caret = m_selStart = m_selEnd = 0;
        break;
    case VK_END:
        m_caret = m_selStart = m_selEnd = length;
        break;
    default:
        return FALSE;
    }
    SyncEditWindow();
    return TRUE;
}

// Writes the edited text into the cell as a style that has just its value set, and returns the
// grid's answer.
BOOL CGXEditControl::Store()
{
    if (!m_pGrid)
        return FALSE;
    CGXStyle style;
    style.SetValue(m_text);
    // The edit is ended before the grid is called, so a redraw coming from SetStyleRange paints
    // the cell from its style and not from m_text.
    m_bActive = FALSE;
    m_bModified = FALSE;
    Hide();
    return m_pGrid->SetStyleRange(CGXRange(m_nRow, m_nCol), &style, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
}

// Abandons the edit. m_text keeps the typed characters, but with both marks cleared GetCurrentText
// reads the grid again.
void CGXEditControl::Reset()
{
    m_bActive = FALSE;
    m_bModified = FALSE;
    Hide();
}

// Hides the line edit without destroying it, so ShowEditWindow can use it again for the next cell.
void CGXEditControl::Hide()
{
    if (m_pEdit)
        m_pEdit->hide();
}

// Without a grid window there is nothing to show: editing goes on in m_text alone and Draw paints
// it.
void CGXEditControl::ShowEditWindow()
{
    QWidget* parent = m_pGrid ? m_pGrid->GetGridWidget() : nullptr;
    if (!parent)
        return;
    // The line edit is a child of the grid's widget, so a grid that has got another widget needs a
    // new one.
    if (!m_pEdit || m_pEdit->parentWidget() != parent) {
        delete m_pEdit;
        m_pEdit = new QLineEdit(parent);
        // The grid keeps the keyboard and hands keys to the control.
        m_pEdit->setFocusPolicy(Qt::NoFocus);
        m_pEdit->setFrame(false);
        // The parent widget may destroy the line edit before the control goes. Clearing the
        // pointer here keeps the destructor from deleting it a second time.
        QObject::connect(m_pEdit, &QObject::destroyed, [this] { m_pEdit = nullptr; });
        // A caret placed or a text selected with the mouse in the open
        // editor is where the next key acts: text dragged over and then
        // typed over is replaced, not added to at the end.
        QObject::connect(m_pEdit, &QLineEdit::selectionChanged, m_pEdit, [this] { TakeEditWindowSelection(); });
        QObject::connect(m_pEdit, &QLineEdit::cursorPositionChanged, m_pEdit,
                         [this] { TakeEditWindowSelection(); });
    }
    UpdateEditWindow();
    SyncEditWindow();
    m_pEdit->show();
}

// Insets the cell by 2 at the left and top and 3 at the right and bottom, which keeps its edges
// visible around the editor: a cell of 80 by 20 gets an editor of 75 by 15.
CRect CGXEditControl::GetEditRect() const
{
    if (!m_pGrid)
        return CRect();
    CRect rect = m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol);
    rect.DeflateRect(2, 2, 3, 3);
    return rect;
}

// formatRect, if given, receives the text area relative to the editor's own corner, here its full
// width and the height passed in.
DWORD CGXEditControl::CalcEditStyle(CRect* formatRect, int& height)
{
    DWORD bits = GX_ES_AUTOHSCROLL;
    if (m_pGrid) {
        const DWORD align = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol).GetHorizontalAlignment();
        bits |= align == GX_RIGHT ? GX_ES_RIGHT : align == GX_CENTER ? GX_ES_CENTER : GX_ES_LEFT;
    }
    if (formatRect)
        *formatRect = CRect(0, 0, GetEditRect().Width(), height);
    return bits;
}

void CGXEditControl::UpdateEditWindow()
{
    if (!m_pEdit || !m_pGrid)
        return;
    const CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    const LOGFONT lf = style.GetFont().GetLogFont();
    m_pEdit->setFont(CFont::ToQFont(lf));
    const CRect rect = GetEditRect();
    m_pEdit->setGeometry(kalvix::ui::ToQRect(rect));
    int height = rect.Height();
    CRect format;
    const DWORD bits = CalcEditStyle(&format, height);
    const Qt::Alignment horizontal = (bits & GX_ES_RIGHT)    ? Qt::AlignRight
                                     : (bits & GX_ES_CENTER) ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    m_pEdit->setAlignment(horizontal | Qt::AlignTop);
    // Turns the text area into margins. An area from 0 to 70 in an editor 75 wide gives a right
    // margin of 5, and an area reaching beyond the editor gives 0. The height is read after
    // CalcEditStyle because that takes it by reference.
    m_pEdit->setTextMargins(std::max(0, format.left), std::max(0, format.top),
                            std::max(0, rect.Width() - format.right), std::max(0, height - format.bottom));
}

void CGXEditControl::SyncEditWindow()
{
    if (!m_pEdit)
        return;
    // Setting the text or cursor makes the line edit signal a change at once. Without this mark
    // TakeEditWindowSelection would copy the intermediate state back: setText puts the cursor at
    // the end, and m_caret would be lost before it is applied below.
    m_bSyncingEditWindow = TRUE;
    const QString text = kalvix::ui::ToQString(m_text);
    if (m_pEdit->text() != text)
        m_pEdit->setText(text);
    if (m_selStart != m_selEnd)
        m_pEdit->setSelection(m_selStart, m_selEnd - m_selStart);
    else
        m_pEdit->setCursorPosition(m_caret);
    m_bSyncingEditWindow = FALSE;
}

// The way back from SyncEditWindow, for changes made in the line edit with the mouse. It does
// nothing while the texts differ, since positions in one would not fit the other.
void CGXEditControl::TakeEditWindowSelection()
{
    // The text is the control's (one character of the code page a position
    // in either); only the caret and the selection come from the window.
    if (!m_pEdit || m_bSyncingEditWindow || !m_bActive || m_pEdit->text() != kalvix::ui::ToQString(m_text))
        return;
    const int length = m_text.GetLength();
    m_caret = std::clamp(m_pEdit->cursorPosition(), 0, length);
    if (m_pEdit->hasSelectedText()) {
        m_selStart = std::clamp(m_pEdit->selectionStart(), 0, length);
        m_selEnd = std::clamp(m_selStart + static_cast<int>(m_pEdit->selectedText().size()), 0, length);
    } else {
        m_selStart = m_selEnd = m_caret;
    }
}

// --- spin edit ------------------------------------------------------------------------------------------

void CGXSpinEdit::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle* standard)
{
    CRect text = rect;
    text.right -= kArrowWidth;
    CGXEditControl::Draw(dc, text, row, col, style, standard);
    // The lower button starts where the upper one ends, so they leave no gap: at a height of 21
    // the upper takes 10 pixels and the lower 11.
    CRect up(rect.right - kArrowWidth, rect.top, rect.right, rect.top + rect.Height() / 2);
    CRect down(up.left, up.bottom, rect.right, rect.bottom);
    for (const CRect& r : {up, down}) {
        dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
        CGXDrawingAndFormatting::Draw3dFrame(dc, r, GX_FRAME_RAISED);
    }
    // The arrows: small filled triangles.
    CBrush arrow(GetSysColor(COLOR_BTNTEXT));
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    CBrush* oldBrush = dc->SelectObject(&arrow);
    CPen* oldPen = dc->SelectObject(&pen);
    const int cx = up.CenterPoint().x;
    const POINT upPts[3] = {{cx - 3, up.CenterPoint().y + 1}, {cx + 3, up.CenterPoint().y + 1}, {cx, up.CenterPoint().y - 2}};
    const POINT downPts[3] = {{cx - 3, down.CenterPoint().y - 1}, {cx + 3, down.CenterPoint().y - 1},
                              {cx, down.CenterPoint().y + 2}};
    dc->Polygon(upPts, 3);
    dc->Polygon(downPts, 3);
    // The former brush and pen must be back in place before arrow and pen go out of scope, or the
    // device context would be left with destroyed objects.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

BOOL CGXSpinEdit::LButtonDown(UINT flags, CPoint pt, UINT hit)
{
    if (!m_pGrid)
        return FALSE;
    const CRect rect = m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol);
    // The zone that reacts begins one pixel left of the drawn arrows. Its upper half counts up and
    // its lower half down, split at the same height as in Draw; presses elsewhere or in a
    // read-only cell go on to the edit control.
    if (pt.x >= rect.right - kArrowWidth - 1 && !m_pGrid->IsReadOnlyCell(m_nRow, m_nCol)) {
        Step(pt.y < rect.top + rect.Height() / 2 ? 1 : -1);
        return TRUE;
    }
    return CGXEditControl::LButtonDown(flags, pt, hit);
}

BOOL CGXSpinEdit::KeyPressed(UINT message, UINT key, UINT repeat, UINT flags)
{
    // Up and Down count just while the editor is open; otherwise they pass to the edit control,
    // which leaves them unused.
    if (message == WM_KEYDOWN && (key == VK_UP || key == VK_DOWN) && m_bActive) {
        Step(key == VK_UP ? 1 : -1);
        return TRUE;
    }
    return CGXEditControl::KeyPressed(message, key, repeat, flags);
}

// Adds delta to the number at the start of the current text and keeps it within the cell's limits.
// A text without a leading number counts as 0, so one step up from an empty cell gives 1.
void CGXSpinEdit::Step(int delta)
{
    if (!m_pGrid)
        return;
    CString text;
    GetCurrentText(text);
    long value = std::strtol(text, nullptr, 10) + delta;
    const CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    // The maximum is applied last and so wins if the two limits cross. With a maximum of 10, a
    // step up from 9 gives 10 and the next one stays at 10.
    if (style.GetIncludeUserAttribute(kMinimumAttribute))
        value = std::max(value, std::atol(style.GetUserAttribute(kMinimumAttribute)));
    if (style.GetIncludeUserAttribute(kMaximumAttribute))
        value = std::min(value, std::atol(style.GetUserAttribute(kMaximumAttribute)));
    CString next;
    next.Format("%ld", value);
    // In an open editor the step is just another edit, stored or dropped later with the rest.
    // Otherwise it is written to the grid at once.
    if (m_bActive) {
        SetCurrentText(next);
        return;
    }
    CGXStyle changed;
    changed.SetValue(next);
    m_pGrid->SetStyleRange(CGXRange(m_nRow, m_nCol), &changed, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
}

// --- factory ---------------------------------------------------------------------------------------------

void CGXControlFactory::RegisterAllControls(CGXGridCore* grid)
{
    // Each id gets one control object for the grid, so a control keeps the cell it is working on
    // and not a state for every cell.
    grid->RegisterControl(GX_IDS_CTRL_EDIT, new CGXEditControl(grid));
    grid->RegisterControl(GX_IDS_CTRL_STATIC, new CGXStatic(grid));
    grid->RegisterControl(GX_IDS_CTRL_PUSHBTN, new CGXPushbutton(grid));
    grid->RegisterControl(GX_IDS_CTRL_SPINEDIT, new CGXSpinEdit(grid));
    grid->RegisterControl(GX_IDS_CTRL_HEADER, new CGXHeader(grid));
    grid->RegisterControl(GX_IDS_CTRL_RADIOBTN, new CGXRadioButton(grid, GX_IDS_CTRL_RADIOBTN, FALSE));
    grid->RegisterControl(GX_IDS_CTRL_RADIOBTN3D, new CGXRadioButton(grid, GX_IDS_CTRL_RADIOBTN3D, TRUE));
    grid->RegisterControl(GX_IDS_CTRL_CHECKBOX, new CGXCheckBox(grid, GX_IDS_CTRL_CHECKBOX, FALSE));
    grid->RegisterControl(GX_IDS_CTRL_CHECKBOX3D, new CGXCheckBox(grid, GX_IDS_CTRL_CHECKBOX3D, TRUE));
    // One class serves both ids: this one keeps a typed text, while the next fits it to an entry.
    grid->RegisterControl(GX_IDS_CTRL_COMBOBOX, new CGXComboBox(grid, GX_IDS_CTRL_COMBOBOX, 100, 101, GXCOMBO_NOTEXTFIT));
    grid->RegisterControl(GX_IDS_CTRL_TEXTFIT, new CGXComboBox(grid, GX_IDS_CTRL_TEXTFIT, 100, 101, GXCOMBO_TEXTFIT));
    grid->RegisterControl(GX_IDS_CTRL_CBS_DROPDOWN, new CGXComboBoxWnd(grid, GX_IDS_CTRL_CBS_DROPDOWN, 0x200002));
    grid->RegisterControl(GX_IDS_CTRL_CBS_DROPDOWNLIST,
                          new CGXComboBoxWnd(grid, GX_IDS_CTRL_CBS_DROPDOWNLIST, 0x200003));
}

namespace {
// Made on first use, so a default factory is there even if GXInit has not been called.
std::unique_ptr<CGXControlFactory>& KitFactory()
{
    static std::unique_ptr<CGXControlFactory> factory = std::make_unique<CGXControlFactory>();
    return factory;
}
} // namespace

// Takes ownership of the factory, which must therefore come from new, and destroys the one held
// before. Null brings back the default.
void GXInit(CGXControlFactory* factory)
{
    KitFactory().reset(factory ? factory : new CGXControlFactory);
}

// The kit still owns the result; the pointer is good until the next GXInit.
CGXControlFactory* GXGetControlFactory()
{
    return KitFactory().get();
}

// --- transparent pictures ---------------------------------------------------------------------------

void CGXDrawingAndFormatting::DrawTransparentBitmap(CDC* dc, const QImage& picture, int x, int y, COLORREF transparent)
{
    if (!dc || picture.isNull())
        return;
    // The two raster steps of a masked copy: the target keeps its pixels
    // where the mask is white (the see-through colour) and takes the
    // picture's elsewhere.
    QImage mask = picture.convertToFormat(QImage::Format_RGB32);
    // The copy shares its pixels with mask until scanLine asks for write access, which gives each
    // image its own.
    QImage ink = mask;
    // The top byte is masked off here and in the comparison below, so pixels are matched by colour
    // alone.
    const QRgb key = qRgb(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent)) & 0xFFFFFF;
    for (int row = 0; row < mask.height(); ++row) {
        auto* m = reinterpret_cast<QRgb*>(mask.scanLine(row));
        auto* p = reinterpret_cast<QRgb*>(ink.scanLine(row));
        for (int col = 0; col < mask.width(); ++col) {
            // The test must be made before p is overwritten, since both images take their value
            // from it.
            const bool clear = (p[col] & 0xFFFFFF) == key;
            m[col] = clear ? 0xFFFFFFFFu : 0xFF000000u;
            if (clear)
                p[col] = 0xFF000000u;
        }
    }
    const RECT dest = {x, y, x + mask.width(), y + mask.height()};
    // The order matters: AND first blacks out the picture's place, then OR fills it. Over a target
    // of 0x336699, a see-through pixel gives 0x336699 & 0xFFFFFF | 0 = 0x336699, and a picture
    // pixel 0xFF8000 gives 0x336699 & 0 | 0xFF8000 = 0xFF8000.
    dc->DrawImage(&dest, mask, nullptr, SRCAND);
    dc->DrawImage(&dest, ink, nullptr, SRCPAINT);
}
