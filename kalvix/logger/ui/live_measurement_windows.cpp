/*
 * Paints a grid of probe readings, a row of logger tabs and a temperature box with GDI-style calls
 * inside Qt widgets, and turns clicks on the first two into messages for the parent. Each paint
 * event wraps the widget in a device context and hands it to PaintTo, which lays everything out
 * from the current client size. Hit testing repeats the same layout arithmetic, so a change to
 * cell or tab positions has to be made in both places. Font heights and the tab width are measured
 * while painting and kept in members for later paints. A click travels as an index into the
 * widget's own list of probes or loggers.
 */
#include "kalvix/logger/ui/live_measurement_windows.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

namespace live_measurement_windows {

constexpr UINT kFaceNameText = 510;
constexpr UINT kTabFaceText = 33221;
constexpr UINT kProbePrefixText = 433;
// A COLORREF holds red in its lowest byte, the reverse of the usual hex notation. These greys have
// three equal bytes, so the order does not show; a real colour is better written with RGB().
constexpr COLORREF kLiveGrey = 0x808080;
constexpr COLORREF kTabEdgeGrey = 0xA0A0A0;
constexpr COLORREF kNameBoxEdge = 0xBEBEBE;
constexpr COLORREF kLiveWhite = 0xFFFFFF;

CString LiveText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// The caller owns the font and must select the old one back before it is destroyed, as GDI does
// not allow a selected font to be deleted. The height goes in negated, which asks for the
// character height without the internal leading.
std::unique_ptr<CFont> LiveFont(int height, bool bold, const CString& face, BYTE family = 0)
{
    auto font = std::make_unique<CFont>();
    font->CreateFont(-height, 0, 0, 0, bold ? 700 : 400, 0, 0, 0, GetUICharSet(), 0, 0, 0, family,
                     face.GetString());
    return font;
}

// Cell size of the grid over the client size; 0 when there is none.
void LiveCellSize(int width, int height, int rows, int columns, int& cellWidth, int& cellHeight)
{
    // n columns have n - 1 gaps between them, hence one gap is added back. With a gap of 2, 100
    // pixels and 3 columns give (100 - 6 + 2) / 3 = 32; at 101 pixels the result is still 32 and
    // one pixel is left over at the right.
    cellWidth = columns > 0 ? (width - CLiveMeasurementsWnd::kGap * columns + CLiveMeasurementsWnd::kGap) / columns
                            : 0;
    cellHeight = rows > 0 ? (height - CLiveMeasurementsWnd::kGap * rows + CLiveMeasurementsWnd::kGap) / rows : 0;
}

// The index travels in lParam and wParam stays 0. The parent recognises the message by registering
// the same name. SendMessage returns only after the parent has handled it; without a parent
// nothing is sent.
void SendToParent(QWidget* window, const char* name, LPARAM index)
{
    if (QWidget* parent = window->parentWidget())
        SendMessage(parent, RegisterWindowMessage(name), 0, index);
}

}  // namespace live_measurement_windows

using namespace live_measurement_windows;

// Binary search for the font height, from 6 to 300, whose text comes nearest to the target width
// or height. It relies on the extent growing with the height. An exact match returns at once;
// otherwise at most nine fonts are created and measured.
int FitFontHeight(CDC* dc, const CString& text, int target, bool width, bool bold, const CString& faceName)
{
    int lo = 0;
    int hi = 294;
    // n is kept equal to hi - lo + 1, the number of heights still open; the halving below depends
    // on it.
    int n = 295;
    int previous = 0;
    int best = 0;
    bool first = true;
    while (lo <= hi) {
        // Takes the middle, or the lower of two middles when n is even. The first round has n =
        // 295 and mid = 147, so height 153 is tried; if that is too small, lo becomes 148, n 147,
        // and 227 is next.
        const int mid = n == 1 ? lo : (n % 2 ? lo + n / 2 : lo + n / 2 - 1);
        const int candidate = mid + 6;
        std::unique_ptr<CFont> font = LiveFont(candidate, bold, faceName);
        CFont* old = dc->SelectObject(font.get());
        const CSize extent = dc->GetTextExtent(text);
        // Deselected before the end of the round, where the font is destroyed.
        dc->SelectObject(old);
        const int measured = width ? extent.cx : extent.cy;
        const int difference = target - measured;
        // The miss is compared with that of the height tried just before. The first round has no
        // predecessor and only leaves its difference for the second.
        if (!first && std::abs(difference) <= std::abs(previous))
            best = candidate;
        first = false;
        previous = difference;
        if (measured == target)
            return candidate;
        if (n == 1)
            return best;
        if (measured < target) {
            lo = mid + 1;
            n /= 2;
        } else {
            hi = mid - 1;
            // The lower half is one shorter when n is even, because mid was the lower middle: of
            // 36 heights, 17 lie below mid and 18 above.
            n = n % 2 ? n / 2 : n / 2 - 1;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// The probe cells

CLiveMeasurementsWnd::CLiveMeasurementsWnd(QWidget* parent) : QWidget(parent), m_strFaceName(LiveText(kFaceNameText))
{
}

CLiveMeasurementsWnd::~CLiveMeasurementsWnd() = default;

// Takes ownership of the probe, so the caller must not delete it. Its position in the list is also
// its cell number, counted row by row; a null pointer is ignored and takes no cell.
void CLiveMeasurementsWnd::AddProbe(SProbeTemp* probe)
{
    if (probe != nullptr)
        m_probes.emplace_back(probe);
}

// Null for an index out of range. PaintTo uses this to find cells without a probe, and SendClick
// to drop the -1 of a missed hit.
SProbeTemp* CLiveMeasurementsWnd::GetProbe(int index) const
{
    return index >= 0 && index < GetProbeCount() ? m_probes[static_cast<std::size_t>(index)].get() : nullptr;
}

// Gives the cell number, which may belong to a cell without a probe. Negative coordinates are
// refused first because integer division rounds towards zero and would put x = -1 in column 0.
int CLiveMeasurementsWnd::HitTest(int x, int y) const
{
    if (width() <= 0 || height() <= 0 || m_nRows == 0 || m_nColumns == 0 || x < 0 || y < 0)
        return -1;
    int cellWidth = 0;
    int cellHeight = 0;
    LiveCellSize(width(), height(), m_nRows, m_nColumns, cellWidth, cellHeight);
    if (cellWidth <= 0 || cellHeight <= 0)
        return -1;
    // A cell and the gap after it form one step. With cells 32 wide and a gap of 2, x = 33 has
    // remainder 33 and lies in the gap, while x = 34 starts column 1.
    const int column = x / (cellWidth + kGap);
    const int row = y / (cellHeight + kGap);
    // The leftover pixels right of the last column and below the last row,
    // and the gaps, belong to no cell.
    if (column >= m_nColumns || row >= m_nRows || x % (cellWidth + kGap) >= cellWidth ||
        y % (cellHeight + kGap) >= cellHeight)
        return -1;
    return column + m_nColumns * row;
}

// Chooses one title height and one value height for all cells from sample texts, so that the cells
// look alike whatever they show. Each height is the smaller of the fits to width and to height,
// which keeps the sample inside both.
void CLiveMeasurementsWnd::FitFonts(CDC* dc, int cellWidth, int titleHeight, int valueHeight, int iconSize)
{
    std::unique_ptr<CFont> measure = LiveFont(12, m_bTitleBold != 0, m_strFaceName);
    CFont* old = dc->SelectObject(measure.get());
    CString widestUnit;
    int widest = -1;
    // Only the first probe of each listed type is measured, so one unit text stands for its type.
    // Without a probe of these types the sample title becomes "#20 ()".
    for (int type : {0, 3, 5, 6}) {
        for (const auto& probe : m_probes) {
            if (probe->measurementType != type)
                continue;
            const int extent = dc->GetTextExtent(probe->unitText).cx;
            if (extent > widest) {
                widest = extent;
                widestUnit = probe->unitText;
            }
            break;
        }
    }
    dc->SelectObject(old);
    CString title;
    title.Format("#%d (%s)", 20, widestUnit.GetString());
    m_nTitleFontHeight = std::min(FitFontHeight(dc, title, cellWidth - iconSize, true, m_bTitleBold != 0, m_strFaceName),
                                  FitFontHeight(dc, title, titleHeight, false, m_bTitleBold != 0, m_strFaceName));
    m_nValueFontHeight = std::min(FitFontHeight(dc, "2000.0", cellWidth, true, m_bValueBold != 0, m_strFaceName),
                                  FitFontHeight(dc, "2000.0", valueHeight, false, m_bValueBold != 0, m_strFaceName));
}

// Paints nothing without options, since the alarm colour comes from them. Without probes only a
// white area is drawn.
void CLiveMeasurementsWnd::PaintTo(CDC* target)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0 || m_pOptions == nullptr)
        return;
    COffscreenPaint paint(target, w, h);
    CDC* dc = paint.DC();
    const COLORREF panel = m_probes.empty() ? kLiveWhite : GetSysColor(COLOR_BTNFACE);
    dc->FillSolidRect(0, 0, w, h, panel);
    if (m_nRows == 0 || m_nColumns == 0)
        return;
    int cellWidth = 0;
    int cellHeight = 0;
    LiveCellSize(w, h, m_nRows, m_nColumns, cellWidth, cellHeight);
    if (!m_probes.empty()) {
        // A cell 100 high gives 34 for the title and 68 for the value. The second figure only
        // guides the font fit: the value rectangle below takes what the title leaves, here 65.
        const int titleHeight = static_cast<int>(cellHeight * 0.34);
        const int valueHeight = static_cast<int>(cellHeight * 0.68);
        const int iconSize = std::min(static_cast<int>(cellWidth * 0.13), 16);
        // Fitting creates many fonts, so it runs only when the cell size has changed or a height
        // is 0. Setting either height to 0 therefore forces a new fit at the next paint.
        if (m_nTitleFontHeight == 0 || m_nValueFontHeight == 0 || cellWidth != m_nCellWidth ||
            cellHeight != m_nCellHeight)
            FitFonts(dc, cellWidth, titleHeight, valueHeight, iconSize);
        std::unique_ptr<CFont> titleFont = LiveFont(m_nTitleFontHeight, m_bTitleBold != 0, m_strFaceName);
        std::unique_ptr<CFont> valueFont = LiveFont(m_nValueFontHeight, m_bValueBold != 0, m_strFaceName);
        CFont* old = dc->SelectObject(titleFont.get());
        // Read before the loop, as the titles change the text colour; the values are drawn in this
        // one.
        const COLORREF textColour = dc->GetTextColor();
        for (int k = 0; k < m_nRows * m_nColumns; ++k) {
            const int x = (k % m_nColumns) * (cellWidth + kGap);
            const int y = (k / m_nColumns) * (cellHeight + kGap);
            const SProbeTemp* probe = GetProbe(k);
            if (probe == nullptr) {
                dc->FillSolidRect(x, y, cellWidth, cellHeight, panel);
                continue;
            }
            if (probe->enabled) {
                dc->FillSolidRect(x, y, cellWidth, cellHeight, kLiveWhite);
            } else {
                // A disabled probe gets a white frame on the panel colour and a grey title, but no
                // value.
                CPen pen(PS_SOLID, 2, kLiveWhite);
                CBrush brush(panel);
                CPen* oldPen = dc->SelectObject(&pen);
                CBrush* oldBrush = dc->SelectObject(&brush);
                dc->Rectangle(x, y, x + cellWidth, y + cellHeight);
                dc->SelectObject(oldPen);
                dc->SelectObject(oldBrush);
            }
            CString title;
            title.Format("#%d (%s)", probe->probeNumber, probe->unitText.GetString());
            CRect titleRect(x + iconSize, y + 1, x + cellWidth, y + 1 + titleHeight);
            // Selected again for each cell, because an enabled cell before it leaves the value
            // font in place.
            dc->SelectObject(titleFont.get());
            dc->SetTextColor(probe->enabled ? probe->colour : kLiveGrey);
            // The background colour follows the fill of the cell, so that text drawn opaque leaves
            // no patch of another colour.
            dc->SetBkColor(probe->enabled ? kLiveWhite : panel);
            dc->DrawText(title, &titleRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            if (!probe->enabled)
                continue;
            CRect valueRect(x, y + 1 + titleHeight, x + cellWidth, y + cellHeight);
            dc->SetBkColor(kLiveWhite);
            // The absent-sample marker and above are shown on the alarm
            // colour; the lower markers on white.
            if (IsUnsetValue(probe->latestValue)) {
                dc->FillSolidRect(&valueRect, m_pOptions->GetAlarmResultColor());
                dc->SetBkColor(m_pOptions->GetAlarmResultColor());
            }
            dc->SelectObject(valueFont.get());
            dc->SetTextColor(textColour);
            dc->DrawText(probe->valueText, &valueRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
        dc->SelectObject(old);
    }
    // Kept for the comparison at the next paint, which decides whether the fonts are fitted again.
    m_nCellWidth = cellWidth;
    m_nCellHeight = cellHeight;
}

void CLiveMeasurementsWnd::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CLiveMeasurementsWnd::SendClick(const QPoint& point, bool left)
{
    const int cell = HitTest(point.x(), point.y());
    if (GetProbe(cell) == nullptr)
        return;
    SendToParent(this, left ? kLiveProbeLeftClicked : kLiveProbeRightClicked, cell);
}

void CLiveMeasurementsWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        SendClick(event->pos(), event->button() == Qt::LeftButton);
}

void CLiveMeasurementsWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a quick pair here instead of as a press, so a double click
    // sends the parent two click messages.
    mousePressEvent(event);
}

// ---------------------------------------------------------------------------
// The logger tabs

CMultipleLoggerWnd::CMultipleLoggerWnd(QWidget* parent)
    : QWidget(parent), m_nFontHeight(ControlFontHeight()), m_strFaceName(LiveText(kTabFaceText))
{
}

CMultipleLoggerWnd::~CMultipleLoggerWnd() = default;

// Takes ownership like AddProbe; the position in the list is the tab index.
void CMultipleLoggerWnd::AddLogger(SLogger* logger)
{
    if (logger != nullptr)
        m_loggers.emplace_back(logger);
}

SLogger* CMultipleLoggerWnd::GetLogger(int index) const
{
    return index >= 0 && index < GetLoggerCount() ? m_loggers[static_cast<std::size_t>(index)].get() : nullptr;
}

// Divides by the tab width that PaintTo measures. A gap counts towards the tab on its left: with
// tabs 80 wide and a gap of 2, x = 81 is still tab 0. The result may lie beyond the last tab, so
// callers go through GetLogger.
int CMultipleLoggerWnd::HitTest(int x) const
{
    if (width() <= 0 || height() <= 0 || x < 0)
        return -1;
    return x / (m_nTabWidth + kTabGap);
}

void CMultipleLoggerWnd::OnLeftButtonUp(int x)
{
    const int tab = HitTest(x);
    const SLogger* logger = GetLogger(tab);
    if (logger == nullptr || !logger->enabled || tab == m_nSelected)
        return;
    // Stored before the message goes out, so the new selection is already in place while the
    // parent handles it.
    m_nSelected = tab;
    SendToParent(this, kLoggerWindowSelectionChanged, tab);
}

void CMultipleLoggerWnd::PaintTo(CDC* target)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    COffscreenPaint paint(target, w, h);
    CDC* dc = paint.DC();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    dc->FillSolidRect(0, 0, w, h, face);
    std::unique_ptr<CFont> font = LiveFont(m_nFontHeight, false, m_strFaceName, FF_SWISS);
    CFont* old = dc->SelectObject(font.get());
    // Measured once, from sample text and not from the names, so all tabs are equally wide and
    // HitTest can find one by division.
    if (m_nTabWidth == 0)
        m_nTabWidth = dc->GetTextExtent(LiveText(kProbePrefixText) + "888888").cx + dc->GetTextExtent("8").cx + 21;
    for (int i = 0; i < GetLoggerCount(); ++i) {
        const SLogger& logger = *m_loggers[static_cast<std::size_t>(i)];
        const int left = i * (m_nTabWidth + kTabGap);
        const int right = left + m_nTabWidth;
        const bool selected = i == m_nSelected;
        // Grey at the top and left with white opposite makes the selected tab look sunken; the
        // others have the colours swapped and look raised.
        DrawPenLines(dc, selected ? kTabEdgeGrey : kLiveWhite, 1, {{left, h - 1}, {left, 0}, {right - 1, 0}});
        DrawPenLines(dc, selected ? kLiveWhite : kTabEdgeGrey, 1, {{right - 1, 0}, {right - 1, h - 1}, {left, h - 1}});
        CString number;
        number.Format("%d", logger.number);
        const CSize size = dc->GetTextExtent(number);
        // For a number 14 by 12 in a window 24 high, the first tab's box is (5, 6, 19, 18), and
        // (3, 5, 21, 19) after inflating.
        CRect box(left + 5, (h - size.cy) / 2, left + 5 + size.cx, (h - size.cy) / 2 + size.cy);
        box.InflateRect(2, 1);
        CPen pen(PS_SOLID, 1, 0);
        CBrush brush(logger.colour);
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        dc->Rectangle(&box);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
        // Painting the four corner pixels in the face colour rounds the box off. Rectangle leaves
        // out the right and bottom coordinates, hence the - 1.
        for (const POINT corner : {POINT{box.left, box.top}, POINT{box.right - 1, box.top},
                                   POINT{box.left, box.bottom - 1}, POINT{box.right - 1, box.bottom - 1}})
            dc->SetPixel(corner, face);
        dc->SetTextColor(logger.enabled ? 0 : kLiveGrey);
        dc->SetBkColor(logger.colour);
        dc->DrawText(number, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (logger.name.IsEmpty())
            continue;
        const CSize nameSize = dc->GetTextExtent(logger.name);
        const int spaceLeft = box.right;
        // Centres the name between the number box and the tab's right edge. With the box ending at
        // 21, the tab at 89 and a name 40 wide, it starts at 21 + 28 / 2 = 35.
        const int nameLeft = spaceLeft + (right - spaceLeft - nameSize.cx) / 2;
        CRect nameBox(nameLeft, (h - nameSize.cy) / 2, nameLeft + nameSize.cx, (h - nameSize.cy) / 2 + nameSize.cy);
        nameBox.InflateRect(3, 3);
        CPen namePen(PS_SOLID, 1, kNameBoxEdge);
        CBrush white(kLiveWhite);
        oldPen = dc->SelectObject(&namePen);
        oldBrush = dc->SelectObject(&white);
        dc->Rectangle(&nameBox);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
        for (const POINT corner : {POINT{nameBox.left, nameBox.top}, POINT{nameBox.right - 1, nameBox.top},
                                   POINT{nameBox.left, nameBox.bottom - 1}, POINT{nameBox.right - 1, nameBox.bottom - 1}})
            dc->SetPixel(corner, face);
        dc->SetBkColor(kLiveWhite);
        dc->DrawText(logger.name, &nameBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc->SelectObject(old);
}

void CMultipleLoggerWnd::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

// Tabs react to the release of the button, and only x is looked at.
void CMultipleLoggerWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLeftButtonUp(event->pos().x());
}

// ---------------------------------------------------------------------------
// The internal temperature

CInternalTempWnd::CInternalTempWnd(QWidget* parent) : QWidget(parent) {}

void CInternalTempWnd::PaintTo(CDC* dc)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    dc->FillSolidRect(0, 0, w, h, m_bWithinLimit ? kLiveWhite : RGB(255, 0, 0));
    DrawPenLines(dc, kTabEdgeGrey, 1, {{0, h - 1}, {0, 0}, {w - 1, 0}});
    DrawPenLines(dc, kLiveWhite, 1, {{w - 1, 0}, {w - 1, h - 1}, {0, h - 1}});
    const QFont shown = font();
    // pixelSize() is -1 for a font set in points, in which case the common control height is used.
    std::unique_ptr<CFont> bold =
        LiveFont(shown.pixelSize() > 0 ? shown.pixelSize() : ControlFontHeight(), true, shown.family().toLatin1().constData());
    CFont* old = dc->SelectObject(bold.get());
    CRect client(0, 0, w, h);
    dc->DrawText(m_strText, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(old);
}

void CInternalTempWnd::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}
