/*
 * Draws a logger's panel and keeps its reception chart and data button in step with the values the
 * owner writes. Setters mostly just store; PaintTo reads the stored state, lays out the rows from
 * the font and the current width, and also positions the two child widgets. The preferred sizes
 * are worked out by the same row and column rules as the painting, so a change to one must be made
 * in the other. ShowStatusMessage and OnTimer share an expiry flag that turns a pause between
 * messages into a gap on the chart.
 */
#include "kalvix/comms/ui/live/logger_info_mimic.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"

#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace logger_info_mimic {

constexpr COLORREF kHeaderColour = RGB(198, 195, 198);
constexpr COLORREF kHeaderHighlightColour = RGB(213, 231, 253);
constexpr COLORREF kBodyColour = RGB(247, 243, 247);
constexpr COLORREF kFooterColour = RGB(231, 227, 231);
constexpr COLORREF kExtraLineColour = RGB(0, 0, 255);
constexpr UINT kWarningIconId = 24234;
constexpr int kStatusChartId = 9999;
constexpr int kDataButtonId = 100;
// Labels start here so that the warning icon, drawn at x = 3, has 19 pixels to its left of the
// text.
constexpr int kLabelLeft = 22;
// Between a label and its value, and from the last text to the edge.
constexpr int kTextGap = 8;
// The chart under the footer label; the message under it.
constexpr int kChartHeight = 25;

const UINT kDataButtonMessage = RegisterWindowMessage(kLoggerMimicDataButtonMessage);

int TextWidth(const QFontMetrics& metrics, const CString& text)
{
    return metrics.horizontalAdvance(QString::fromUtf8(text.GetString()));
}

// DT_NOPREFIX keeps an ampersand in a logger's name as a character instead of turning it into an
// underline. Text wider than left..right is clipped, which is how a long label stops where the
// values begin.
void DrawRowText(CDC* dc, const CString& text, int left, int top, int right, int height, COLORREF colour)
{
    CRect r(left, top, right, top + height);
    dc->SetTextColor(colour);
    dc->DrawText(text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The warning icon on the body's colour (white is its background); a null
// picture when the language pack has none.
QImage WarningIcon()
{
    QImage image;
    if (!kalvix::ui::LoadBitmapResource(kWarningIconId, image))
        return QImage();
    // In a 32-bit format setPixel takes a colour; in a paletted image it would take an index into
    // the colour table. The comparison below forces the alpha bits on, so only the red, green and
    // blue parts decide what counts as white.
    image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb body = qRgb(GetRValue(kBodyColour), GetGValue(kBodyColour), GetBValue(kBodyColour));
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
            if ((image.pixel(px, py) | 0xFF000000u) == white)
                image.setPixel(px, py, body);
    return image;
}

void DrawWarningIcon(CDC* dc, int x, int y)
{
    const QImage image = WarningIcon();
    if (image.isNull())
        return;
    CBitmap bitmap;
    if (!bitmap.CreateFromImage(image))
        return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    dc->BitBlt(x, y, image.width(), image.height(), &memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC before both are destroyed at the end of this function.
    memory.SelectObject(old);
}

}  // namespace logger_info_mimic

CLoggerInfoMimic::CLoggerInfoMimic(QWidget* parent, int id) : QWidget(parent), m_nId(id)
{
    // Qt no longer clears the background before a paint, so PaintTo has to fill every pixel of the
    // panel: header, body and footer bands together cover the whole height.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CLoggerInfoMimic::~CLoggerInfoMimic()
{
    if (m_nMessageTimer)
        KillTimer(m_nMessageTimer);
}

void CLoggerInfoMimic::SetTimeValue(const CString& value, bool redraw)
{
    m_strRow5Value = value;
    // The rectangle is recorded by PaintTo and is empty until the first paint; before that the
    // stored value simply waits for it. repaint draws at once, clipped to the rectangle, so a
    // ticking countdown does not redraw the other rows on screen.
    if (redraw && !m_timeValueRect.isEmpty())
        repaint(m_timeValueRect);
}

void CLoggerInfoMimic::CreateStatusChart()
{
    if (m_pStatusChart)
        return;
    m_pStatusChart = new CBarChartStatus(this);
    m_pStatusChart->setObjectName(QString::number(logger_info_mimic::kStatusChartId));
    m_pStatusChart->setGeometry(0, 0, 100, 25);
    m_pStatusChart->show();
}

void CLoggerInfoMimic::CreateDataButton()
{
    if (m_pDataButton)
        return;
    m_pDataButton = new QPushButton(this);
    m_pDataButton->setObjectName(QString::number(logger_info_mimic::kDataButtonId));
    // The button has no area until PaintTo places it, because its position depends on the font and
    // the panel's width.
    m_pDataButton->setGeometry(0, 0, 0, 0);
    ShowDataButtonPicture();
    connect(m_pDataButton, &QPushButton::clicked, this, [this] {
        // The message is posted, so it is handled after the click has returned and the panel must
        // still exist then. The class has two bases: the receiver must cast wParam back to
        // CLoggerInfoMimic* and not to one of the bases.
        if (parentWidget())
            PostMessage(parentWidget(), logger_info_mimic::kDataButtonMessage, reinterpret_cast<WPARAM>(this), 0);
    });
    m_pDataButton->show();
}

void CLoggerInfoMimic::ShowDataButtonPicture()
{
    if (m_pDataButton == nullptr)
        return;
    // Its tick says that every packet came; after a loss the button shows
    // the warning instead until the user acknowledges what was received.
    const QImage picture = m_bRow6Warning ? logger_info_mimic::WarningIcon() : m_buttonBitmap;
    // After a loss with no warning icon in the language pack, the button goes blank rather than
    // keep a tick that would be untrue.
    if (picture.isNull()) {
        m_pDataButton->setIcon(QIcon());
        return;
    }
    // The warning takes the tick's place at the tick's size.
    m_pDataButton->setIcon(QIcon(QPixmap::fromImage(picture)));
    // boundedTo takes the smaller width and the smaller height: a 16 x 16 warning over a 20 x 12
    // tick gets 16 x 12. The tick itself keeps its own size.
    m_pDataButton->setIconSize(m_buttonBitmap.isNull() ? picture.size() : picture.size().boundedTo(m_buttonBitmap.size()));
}

void CLoggerInfoMimic::SetProgressValue(const CString& value, bool lossy)
{
    m_strRow6Value = value;
    // The button's icon is rebuilt only when the loss state changes, not for each new percentage.
    // Nothing is repainted here; the owner does that.
    if (m_bRow6Warning == (lossy ? 1 : 0))
        return;
    m_bRow6Warning = lossy ? 1 : 0;
    ShowDataButtonPicture();
}

// Labels, extra lines, the enabled state of row 3 and a running message timer stay as they are;
// only what came from the logger is reset. The panel is not repainted.
void CLoggerInfoMimic::ClearValues()
{
    m_strHeaderValue.Empty();
    m_strRow1Value.Empty();
    m_strRow2Value.Empty();
    m_strRow3Value.Empty();
    m_strRow4Value.Empty();
    m_strRow5Value.Empty();
    m_strRow6Value.Empty();
    m_strFooterMessage.Empty();
    m_bRow1Warning = m_bRow2Warning = 0;
    if (m_bRow6Warning) {
        m_bRow6Warning = 0;
        ShowDataButtonPicture();
    }
    m_bHeaderHighlighted = 0;
    m_bSilent = 0;
    if (m_pStatusChart)
        m_pStatusChart->ClearBars();
}

int CLoggerInfoMimic::CountExtraLines() const
{
    int n = 0;
    // An empty line keeps its index for SetExtraLine but takes no row. PaintTo skips empty lines
    // too, and the two must agree or the footer would be placed wrongly.
    for (const CString& line : m_extraLines)
        n += line.IsEmpty() ? 0 : 1;
    return n;
}

QFont CLoggerInfoMimic::PanelFont() const
{
    return m_pFont != nullptr ? m_pFont->ToQFont() : font();
}

int CLoggerInfoMimic::GetRowHeight() const
{
    // Without a font from the owner the height stays at the least value, whatever the widget's own
    // font is. With one, a font 20 pixels high gives rows of 24, while one of 12 pixels still
    // gives 18.
    if (m_pFont == nullptr)
        return kRowHeight;
    return std::max(kRowHeight, QFontMetrics(PanelFont()).height() + 4);
}

int CLoggerInfoMimic::GetPreferredHeight() const
{
    // The rows, the footer's label row, its chart and its message, and the
    // band's and the bottom's 4 pixels each: 105 and 18 x rows + 69 at the
    // least row height.
    const int rowHeight = GetRowHeight();
    const int footer = 2 * rowHeight + logger_info_mimic::kChartHeight + 8;
    if (!m_bFullForm)
        return 2 * rowHeight + footer;
    // Six rows are the header and rows 1, 2, 4, 5 and 6. With row 3 enabled, no extra lines and
    // rows of 18 this is 18 x 7 + 69 = 195.
    return rowHeight * (6 + (m_bRow3Enabled ? 1 : 0) + CountExtraLines()) + footer;
}

int CLoggerInfoMimic::ValueLeft(int w) const
{
    using namespace logger_info_mimic;
    const QFontMetrics metrics(PanelFont());
    const auto width = [&metrics](const CString& text) { return TextWidth(metrics, text); };
    int widest = 0;
    for (const CString* value : {&m_strHeaderValue, &m_strRow1Value, &m_strRow2Value, &m_strRow3Value, &m_strRow4Value,
                                 &m_strRow5Value, &m_strRow6Value})
        widest = std::max(widest, width(*value));
    // The values' column: room for the widest value, and row 6's share with
    // the data button beside it; never narrower than the button and 48.
    const int room = std::max({m_nButtonWidth + 48, widest + kTextGap, width("100%") + m_nButtonWidth + 4 + 2 * kTextGap});
    // The values are placed from the right edge, so a wider panel only widens the label column.
    // With a widest value of 50, "100%" at 30 and a button width of 20, the candidates are 68, 58
    // and 70; a panel 200 wide then starts its values at 130.
    return w - room;
}

// ValueLeft(0) is minus the room for the values, so subtracting it adds that room. With a widest
// label of 80 and a room of 70 the result is 22 + 80 + 8 + 70 = 180; at that width the values
// start at 110, exactly 8 pixels after the widest label.
int CLoggerInfoMimic::GetPreferredWidth() const
{
    using namespace logger_info_mimic;
    const QFontMetrics metrics(PanelFont());
    const auto width = [&metrics](const CString& text) { return TextWidth(metrics, text); };
    int label = 0;
    for (const CString* text : {&m_strHeaderLabel, &m_strRow1Label, &m_strRow2Label, &m_strRow3Label, &m_strRow4Label,
                                &m_strRow5Label, &m_strRow6Label, &m_strFooterLabel})
        label = std::max(label, width(*text));
    // The values' column is what ValueLeft leaves right of it.
    int preferred = kLabelLeft + label + kTextGap - ValueLeft(0);
    for (const CString& line : m_extraLines)
        preferred = std::max(preferred, kLabelLeft + width(line) + kTextGap);
    // The footer message ends 5 pixels from the edge.
    return std::max(preferred, kLabelLeft + width(m_strFooterMessage) + 10);
}

void CLoggerInfoMimic::ShowStatusMessage(const CString& text, bool ok)
{
    // An empty text keeps the message already shown and still counts as a packet for the chart and
    // the timer.
    if (!text.IsEmpty())
        m_strFooterMessage = text;
    m_bMessageOk = ok ? 1 : 0;
    if (m_nMessageTimer) {
        KillTimer(m_nMessageTimer);
        m_nMessageTimer = 0;
    }
    if (m_pStatusChart) {
        // The gap has to go in before the new bar, since it stands for the pause that came before
        // this packet.
        if (m_bMessageExpired)
            m_pStatusChart->AddEmptyBar();
        if (ok)
            m_pStatusChart->AddBar(kGoodBarColour, -1);
        else
            m_pStatusChart->AddBar(kBadBarColour, 10);
    }
    m_bMessageExpired = 0;
    // A timer id of 0 starts nothing: the panel's id is at least 1.
    m_nMessageTimer = SetTimer(static_cast<UINT_PTR>(m_nId > 0 ? m_nId : 1), kMessageExpiryMs);
}

void CLoggerInfoMimic::OnTimer(UINT_PTR id)
{
    if (id == m_nMessageTimer && m_nMessageTimer != 0) {
        // Stopping the timer here makes it fire once per message. The flag it leaves is read by
        // the next ShowStatusMessage, which adds the gap and clears it.
        KillTimer(m_nMessageTimer);
        m_nMessageTimer = 0;
        m_bMessageExpired = 1;
    }
}

void CLoggerInfoMimic::AddEmptyBars(int count)
{
    if (m_pStatusChart)
        m_pStatusChart->AddEmptyBars(count);
}

// An index outside the list, such as -1, appends the text instead of failing, and the line may
// then have another index than the one given.
void CLoggerInfoMimic::SetExtraLine(int index, const CString& text)
{
    if (index >= 0 && index < static_cast<int>(m_extraLines.size()))
        m_extraLines[static_cast<std::size_t>(index)] = text;
    else
        m_extraLines.push_back(text);
}

// Later lines move down by one index, so indexes kept by a caller must be adjusted. An index
// outside the list does nothing.
void CLoggerInfoMimic::RemoveExtraLine(int index)
{
    if (index >= 0 && index < static_cast<int>(m_extraLines.size()))
        m_extraLines.erase(m_extraLines.begin() + index);
}

// The target receives the panel at the widget's current size. Besides drawing, this records the
// time value's rectangle and moves the child widgets, so those are only right after a paint at the
// current size and font.
void CLoggerInfoMimic::PaintTo(CDC* target)
{
    using namespace logger_info_mimic;
    const int W = width(), H = height();
    COffscreenPaint paint(target, W, H);
    CDC* dc = paint.DC();
    CFont* previous = m_pFont ? dc->SelectObject(m_pFont) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    const int labelLeft = kLabelLeft;
    const int R = GetRowHeight();
    const int v = ValueLeft(W);
    auto row = [&](const CString& label, const CString& value, int top) {
        DrawRowText(dc, label, labelLeft, top, v, R, RGB(0, 0, 0));
        DrawRowText(dc, value, v, top, W, R, RGB(0, 0, 0));
    };
    int top = 0;
    if (m_bFullForm) {
        dc->FillSolidRect(0, 0, W, R,
                          m_bSilent ? kSilentHeaderColour : m_bHeaderHighlighted ? kHeaderHighlightColour : kHeaderColour);
        // The name is shown whole: the tool widens the panels to it.
        row(m_strHeaderLabel, m_strHeaderValue, 0);
        top = R;
    }
    const int rows = m_bFullForm ? 5 + (m_bRow3Enabled ? 1 : 0) + CountExtraLines() : 2;
    // The body is cut off at the panel's bottom when the panel is too low for its rows; the footer
    // band is then left out. The short form has no header and shows only rows 4 and 5.
    const int bodyBottom = std::min(H, top + R * rows + 4);
    dc->FillSolidRect(0, top, W, bodyBottom - top, kBodyColour);
    if (m_bFullForm) {
        if (m_bRow1Warning)
            DrawWarningIcon(dc, 3, top + 1);
        row(m_strRow1Label, m_strRow1Value, top);
        top += R;
        if (m_bRow2Warning)
            DrawWarningIcon(dc, 3, top + 1);
        row(m_strRow2Label, m_strRow2Value, top);
        top += R;
        if (m_bRow3Enabled && !m_strRow3Value.IsEmpty()) {
            row(m_strRow3Label, m_strRow3Value, top);
            top += R;
        }
    }
    row(m_strRow4Label, m_strRow4Value, top);
    top += R;
    row(m_strRow5Label, m_strRow5Value, top);
    // Kept in widget coordinates for SetTimeValue, and renewed on each paint because the row moves
    // with the form and the font.
    m_timeValueRect = QRect(v, top, W - v, R);
    top += R;
    if (m_bFullForm) {
        if (m_bRow6Warning)
            DrawWarningIcon(dc, 3, top + 1);
        row(m_strRow6Label, m_strRow6Value, top);
        if (m_pDataButton) {
            // The button goes to the right of the widest percentage, in the middle of what is
            // left. With W = 180, v = 110, "100%" at 30 and a button width of 20, it starts at 140
            // + 10 = 150 and, being 24 wide, ends at 174.
            const int m = dc->GetTextExtent(CString("100%")).cx;
            // 14 high, in the middle of the row (2 pixels down at the
            // least row height).
            m_pDataButton->setGeometry(v + m + (W - m_nButtonWidth - m - v) / 2, top + (R - 14) / 2,
                                       m_nButtonWidth + 4, 14);
            m_pDataButton->show();
        }
        top += R;
        for (const CString& line : m_extraLines) {
            if (line.IsEmpty())
                continue;
            DrawRowText(dc, line, labelLeft, top, W, R, kExtraLineColour);
            top += R;
        }
    } else if (m_pDataButton) {
        m_pDataButton->hide();
    }
    if (bodyBottom < H)
        dc->FillSolidRect(0, bodyBottom, W, H - bodyBottom, kFooterColour);
    DrawRowText(dc, m_strFooterLabel, labelLeft, bodyBottom, v, R, RGB(0, 0, 0));
    const int messageWidth = dc->GetTextExtent(m_strFooterMessage).cx;
    const int messageTop = bodyBottom + R + kChartHeight;
    // The message is aligned to the right: its box starts its own width plus 10 before the edge
    // and ends 5 before it.
    CRect message(W - messageWidth - 10, messageTop, W - 5, messageTop + R);
    dc->SetTextColor(m_bSilent ? RGB(200, 0, 0) : RGB(0, 0, 0));
    dc->DrawText(m_strFooterMessage, &message, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The owner's font must be out of the offscreen DC before that DC goes away with the paint
    // object.
    if (previous)
        dc->SelectObject(previous);
    if (m_pStatusChart) {
        m_pStatusChart->setGeometry(kLabelLeft, bodyBottom + R, W - 32, kChartHeight);
        m_pStatusChart->show();
        m_pStatusChart->update();
    }
}

void CLoggerInfoMimic::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}
