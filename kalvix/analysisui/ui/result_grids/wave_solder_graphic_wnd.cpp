/*
 * Draws contact times as bars around a common middle, one row per ordinary record, with a toggle
 * button that reverses the order of the rows. Create places the widget and its buttons; a press of
 * the toggle comes back as a window message and goes to SetToggleState, which informs the parent
 * and has the picture redrawn. paintEvent shows a cached image filled by DrawPicture, where the
 * end labels come first because their column sets where the bars begin. The cache is checked
 * against the widget's size alone, so a change to anything else that is drawn has to reset it.
 */
#include "kalvix/analysisui/ui/result_grids/wave_solder_graphic_wnd.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT IDB_WAVE_TOGGLE = 24155;
constexpr UINT IDS_WAVE_PROBE_NUMBER = 33886;

constexpr int kFirstRowTop = 32;
constexpr int kRowGap = 5;
constexpr int kMaxBarHeight = 18;

// Without the text resource probe 7 reads "#7"; with it, the number takes the place of %1 in the
// text.
CString ProbeNumberText(int probeNumber)
{
    CString number;
    number.Format("%d", probeNumber);
    CString text(LoadStringText(IDS_WAVE_PROBE_NUMBER).c_str());
    if (text.IsEmpty())
        return "#" + number;
    text.Replace("%1", number);
    return text;
}

} // namespace

CWaveSolderGraphicWnd::CWaveSolderGraphicWnd()
    : m_clrFrame(RGB(172, 168, 153)), m_clrBackground(RGB(208, 208, 208)), m_clrText(RGB(0, 0, 0)),
      m_clrBarOutline(RGB(246, 202, 52)), m_clrBarFill(RGB(239, 228, 176))
{
}

// The buttons go while the toggle bitmaps still exist: the toggle holds a bare pointer to one, and
// members are destroyed only after this body. Deleting a Qt child also takes it off its parent, so
// it is not deleted twice.
CWaveSolderGraphicWnd::~CWaveSolderGraphicWnd()
{
    delete m_pToggleButton;
    delete m_pCaptionButton;
}

BOOL CWaveSolderGraphicWnd::Create(const CString& name, const CRect& rect, QWidget* parent, UINT id)
{
    setParent(parent);
    setObjectName(kalvix::ui::ToQString(name));
    setGeometry(kalvix::ui::ToQRect(rect));
    kalvix::ui::SetControlId(this, static_cast<int>(id));
    CreateButtons();
    static const UINT buttonMessage = RegisterWindowMessage(kColoredButtonMessage);
    // The message carries its sender in lParam, and only the toggle button changes the state; one
    // from the caption button has no effect. The subtraction relies on the state being 0 or 1.
    kalvix::ui::OnWindowMessage(this, buttonMessage, [this](CWindowMessageEvent& event) -> LRESULT {
        if (reinterpret_cast<CColoredButton*>(event.m_lParam) == m_pToggleButton && m_pToggleButton)
            SetToggleState(1 - m_nToggleState, TRUE);
        return 1;
    });
    show();
    return TRUE;
}

void CWaveSolderGraphicWnd::CreateButtons()
{
    if (!m_pToggleButton) {
        m_pToggleButton = new CColoredButton(this);
        m_pToggleButton->SetDefaultColors();
        m_pToggleButton->SetOwnerDraw(TRUE);
        m_pToggleButton->setGeometry(1, 1, 25, 25);
        kalvix::ui::SetControlId(m_pToggleButton, kToggleButtonId);
        const SColourMap whiteToFace = {RGB(255, 255, 255), GetSysColor(COLOR_BTNFACE)};
        for (auto& bitmap : m_pToggleBitmaps) {
            bitmap = std::make_unique<CBitmap>();
            // White in the bitmap becomes the button face colour, so that it blends in. A bitmap
            // that fails to load is dropped, and its pointer is null from then on.
            if (!LoadBitmapWithColourMap(bitmap.get(), IDB_WAVE_TOGGLE, &whiteToFace, 1))
                bitmap.reset();
        }
        m_pToggleButton->m_pBitmap = m_pToggleBitmaps[m_nToggleState].get();
        m_pToggleButton->m_bNotifyOnClick = TRUE;
        m_pToggleButton->m_bNotifyOnSpace = TRUE;
        m_pToggleButton->show();
    }
    if (!m_pCaptionButton) {
        m_pCaptionButton = new CColoredButton(this);
        m_pCaptionButton->SetOwnerDraw(TRUE);
        m_pCaptionButton->setGeometry(26, 1, 25, 25);
        kalvix::ui::SetControlId(m_pCaptionButton, kCaptionButtonId);
        m_pCaptionButton->setText(kalvix::ui::ToQString(m_strCaption));
        if (m_pCaptionFont)
            m_pCaptionButton->m_pFont = m_pCaptionFont;
        // Disabled so that it takes no clicks, yet drawn as enabled: the button serves as a plain
        // label.
        m_pCaptionButton->m_bDrawDisabledAsEnabled = TRUE;
        m_pCaptionButton->setEnabled(false);
        m_pCaptionButton->show();
    }
}

void CWaveSolderGraphicWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pCaptionButton)
        m_pCaptionButton->setGeometry(26, 1, std::max(0, event->size().width() - 27), 25);
}

// Setting the state it already has does nothing, not even the notice to the parent. That notice is
// sent, not posted, so the parent's handler runs before the redraw and already finds the new
// state. The cache is dropped because the order of the rows and the labels depend on the state.
void CWaveSolderGraphicWnd::SetToggleState(int state, BOOL notify)
{
    if (state == m_nToggleState)
        return;
    m_nToggleState = state;
    if (m_pToggleButton) {
        m_pToggleButton->m_pBitmap = m_pToggleBitmaps[state ? 1 : 0].get();
        m_pToggleButton->repaint();
    }
    if (notify) {
        static const UINT message = RegisterWindowMessage(kWaveSolderToggleMessage);
        if (QWidget* parent = parentWidget())
            SendMessage(parent, message, static_cast<WPARAM>(state), reinterpret_cast<LPARAM>(this));
    }
    m_pPictureCache.reset();
    repaint();
}

// Only stores the height. 23 per record is the tallest bar plus the gap, 18 + 5, so 5 ordinary
// records need 23 * 5 + 38 = 153; 3 would give 107 and are raised to 120. A record set apart
// shares a row with another and is not counted.
void CWaveSolderGraphicWnd::UpdateRequiredHeight()
{
    int ordinary = 0;
    for (INT_PTR i = 0; i < m_arrRecords.GetSize(); ++i)
        if (!m_arrRecords[i].m_bSetApart)
            ++ordinary;
    int height = std::max(120, 23 * ordinary + 38);
    if (m_pLabelFont) {
        QImage scratch(1, 1, QImage::Format_RGB32);
        CDC dc(&scratch);
        CFont* old = dc.SelectObject(m_pLabelFont);
        const int w1 = m_strEndLabel1.IsEmpty() ? 0 : dc.GetTextExtent(m_strEndLabel1).cx;
        const int w2 = m_strEndLabel2.IsEmpty() ? 0 : dc.GetTextExtent(m_strEndLabel2).cx;
        dc.SelectObject(old);
        height = std::max(height, w1 + 15 + w2 + 38);
    }
    m_nRequiredHeight = height;
}

void CWaveSolderGraphicWnd::paintEvent(QPaintEvent*)
{
    const int width = this->width();
    const int height = this->height();
    if (width <= 0 || height <= 0)
        return;
    if (!m_pPictureCache || m_pPictureCache->size() != QSize(width, height)) {
        m_pPictureCache = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
        m_pPictureCache->fill(Qt::black);
        CDC dc(m_pPictureCache.get());
        DrawPicture(&dc, width, height);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, *m_pPictureCache);
}

void CWaveSolderGraphicWnd::DrawPicture(CDC* dc, int width, int height) const
{
    if (!dc)
        return;
    CPen frame(PS_SOLID, 1, m_clrFrame);
    CBrush background(m_clrBackground);
    CPen* oldPen = dc->SelectObject(&frame);
    CBrush* oldBrush = dc->SelectObject(&background);
    dc->Rectangle(0, 0, width, height);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);

    int labelColumn = 0;
    DrawEndLabels(dc, height, labelColumn);
    DrawBars(dc, width, height, labelColumn);
}

// Hands back in labelColumn the right edge of the labels, line height plus 5, and 0 only without a
// label font; empty labels still take up their column.
void CWaveSolderGraphicWnd::DrawEndLabels(CDC* dc, int height, int& labelColumn) const
{
    labelColumn = 0;
    if (!m_pLabelFont)
        return;
    // Swapped with the state, because DrawBars reverses the rows then and each label has to stay
    // with its end.
    const CString& first = m_nToggleState == 1 ? m_strEndLabel1 : m_strEndLabel2;
    const CString& second = m_nToggleState == 1 ? m_strEndLabel2 : m_strEndLabel1;
    CFont* oldFont = dc->SelectObject(m_pLabelFont);
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const int lineHeight = first.IsEmpty() ? metrics.tmHeight : dc->GetTextExtent(first).cy;
    labelColumn = lineHeight + 5;
    const int w1 = first.IsEmpty() ? 0 : dc->GetTextExtent(first).cx;
    const int w2 = second.IsEmpty() ? 0 : dc->GetTextExtent(second).cx;
    dc->SelectObject(oldFont);

    QPainter* painter = dc->GetPainter();
    if (!painter)
        return;
    // Read upwards: the text's start stands at the bottom of its run.
    auto drawUpwards = [&](const CString& text, int width, int startY) {
        if (text.IsEmpty())
            return;
        painter->save();
        // Positions are pixels of the image, so any transform is set aside until restore. After
        // the turn the text runs upwards from startY: a first label 40 long starts at 72 and ends
        // at 32, the top of the rows.
        painter->setTransform(QTransform());
        painter->setClipping(false);
        painter->translate(5, startY);
        painter->rotate(-90);
        painter->setFont(m_pLabelFont->ToQFont());
        painter->setPen(kalvix::ui::ToQColor(m_clrText));
        painter->drawText(QRect(0, 0, width, lineHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          kalvix::ui::ToQString(text));
        painter->restore();
    };
    drawUpwards(first, w1, kFirstRowTop + w1);
    drawUpwards(second, w2, height - 5);
}

// The first pass finds the longest duration, which scales all bars including the one set apart;
// the second draws. If several records are set apart, the last of them is the one drawn.
void CWaveSolderGraphicWnd::DrawBars(CDC* dc, int width, int height, int labelColumn) const
{
    if (!m_pCaptionFont)
        return;
    const INT_PTR count = m_arrRecords.GetSize();
    long long longest = -static_cast<long long>(kUnsetInvalid);
    int ordinary = 0;
    INT_PTR setApart = -1;
    INT_PTR lastOrdinary = -1;
    for (INT_PTR i = 0; i < count; ++i) {
        longest = std::max<long long>(longest, m_arrRecords[i].m_duration.GetMilliseconds());
        if (m_arrRecords[i].m_bSetApart) {
            setApart = i;
        } else {
            ++ordinary;
            lastOrdinary = i;
        }
    }
    // Without a positive longest duration the bars have no scale.
    if (count == 0 || longest <= 0)
        return;
    const double half = static_cast<double>(longest / 2);

    CFont* oldFont = dc->SelectObject(m_pCaptionFont);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const int numberWidth = dc->GetTextExtent(ProbeNumberText(99)).cx;

    const int numberLeft = labelColumn + 5;
    const int right = width - 8;
    int split = numberLeft;
    // The record set apart gets the left half and the others the right. Both halves lose the same
    // width to the probe number, so equal durations come out equally long in either, to within
    // rounding. Alone, it takes the full width.
    if (setApart >= 0)
        split = ordinary > 0 ? numberLeft + (right - numberLeft) / 2 : right;
    const int areaLeft = setApart >= 0 ? split + numberWidth + 10 : labelColumn + numberWidth + 15;
    const int apartLeft = labelColumn + numberWidth + 15;

    // For a height of 153 and 5 records this is (153 - 25 - 38) / 5 = 18. More height widens the
    // pitch but not the bars beyond 18, and rowTop centres each bar in its row.
    const int pitch = ordinary > 0 ? (height - kRowGap * ordinary - 38) / ordinary : height - 38;
    const int barHeight = std::min(pitch, kMaxBarHeight);
    int y = kFirstRowTop;
    auto rowTop = [&] { return y + (pitch + kRowGap) / 2 - barHeight / 2 + 1; };

    const bool reversed = m_nToggleState == 1;
    for (INT_PTR step = 0; step < count; ++step) {
        const INT_PTR i = reversed ? count - 1 - step : step;
        const SContactTime& record = m_arrRecords[i];
        if (record.m_bSetApart)
            continue;
        const int top = rowTop();
        const int bottom = top + barHeight - 1;
        DrawBar(dc, record, half, static_cast<double>(longest), areaLeft, right, areaLeft - numberWidth - 10, top,
                bottom);
        // Compared by index, not by step, so the bar set apart stays beside the same record when
        // the order is reversed, and moves with it from the bottom row to the top.
        if (i == lastOrdinary && setApart >= 0)
            DrawBar(dc, m_arrRecords[setApart], half, static_cast<double>(longest), apartLeft, split, numberLeft, top,
                    bottom);
        y += pitch + kRowGap;
    }
    if (ordinary == 0 && setApart >= 0) {
        const int top = rowTop();
        DrawBar(dc, m_arrRecords[setApart], half, static_cast<double>(longest), apartLeft, split, numberLeft, top,
                top + barHeight - 1);
    }
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

void CWaveSolderGraphicWnd::DrawBar(CDC* dc, const SContactTime& record, double half, double longest, int areaLeft,
                                    int areaRight, int numberLeft, int top, int bottom) const
{
    const double scale = static_cast<double>(areaRight - areaLeft);
    const double duration = static_cast<double>(record.m_duration.GetMilliseconds());
    // With a longest duration of 4000 and an area 400 wide, a duration of 2000 runs from (2000 -
    // 1000) / 4000 = 0.25 to 0.75 of the area, thus from pixel 100 to 300.
    const int x1 = areaLeft + static_cast<int>(std::trunc((half - duration / 2) / longest * scale));
    const int x2 = areaLeft + static_cast<int>(std::trunc((half + duration / 2) / longest * scale));

    CPen outline(PS_SOLID, 2, m_clrBarOutline);
    CBrush fill(m_clrBarFill);
    CPen* oldPen = dc->SelectObject(&outline);
    CBrush* oldBrush = dc->SelectObject(&fill);
    dc->Rectangle(x1 + 1, top, x2 - 1, bottom);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);

    constexpr UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
    const CString number = ProbeNumberText(record.m_nProbeNumber);
    const int textWidth = dc->GetTextExtent(record.m_strDuration).cx;
    const int innerWidth = (x2 - 1) - (x1 + 1) - 4;
    CRect durationRect;
    int numberRight = 0;
    // With x1 = 100 and x2 = 120 only 14 pixels are free inside. A text 30 wide then starts at 106
    // and runs on past the bar, and the number ends at 96 instead of close to the bar.
    if (textWidth < innerWidth) {
        durationRect = CRect(x1 + 1, top, x2 - 1, bottom);
        numberRight = x1 + 1 - 5;
        dc->SetTextColor(m_clrText);
        dc->DrawText(record.m_strDuration, &durationRect, format | DT_CENTER);
    } else {
        int left = x1 + 1 + 5;
        if (left + textWidth > areaRight)
            left = areaRight - textWidth;
        durationRect = CRect(left, top, left + textWidth, bottom);
        numberRight = left - 10;
        dc->SetTextColor(m_clrText);
        dc->DrawText(record.m_strDuration, &durationRect, format | DT_LEFT);
    }
    // Keeps the rectangle from turning inside out when the number has been pushed left of its
    // column.
    CRect numberRect(std::min(numberLeft, numberRight), top, numberRight, bottom);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->DrawText(number, &numberRect, format | DT_RIGHT);
}
