/*
 * Shows a grid of temperatures as a zoomable picture beside a colour legend, in a modeless tool
 * window. The dialog keeps range, grid and formatter and hands them to its two children, so its
 * setters work both before and after Create. BuildBitmap turns the grid into an image and painting
 * draws from it, with zoom step and scroll bars choosing the part that shows. A new range reaches
 * the picture only when it is built again, so SetRange belongs before SetData. The window's
 * rectangle is read from the global options on show and written back on hide.
 */
#include "kalvix/graph/ui/views/scanner_data_dlg.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/calculated_palette.h"
#include "kalvix/graph/ui/tools/palette_scale.h"
#include "platform/ui/qt_convert.h"
#include "kalvix/options/global_options.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace scanner_data_dlg {

constexpr UINT IDS_SCANNER_TITLE = 5654;
constexpr UINT IDS_SCANNER_LEGEND_TITLE = 1305;
constexpr UINT IDS_SCANNER_FONT = 510;
// The bars do not count pixels: their value is a percentage of the part of the picture that does
// not fit, which Offset turns into pixels.
constexpr int kScannerBarRange = 100;
constexpr int kScannerWheelStep = 5;
constexpr int kScannerFahrenheit = 1;
constexpr QRgb kScannerFrameColour = 0xFFACA899;   // 0x99A8AC as a window colour

// Both measuring and painting of the legend use this font, so the measured widths hold for the
// drawn text.
QFont ScannerLegendFont()
{
    QFont font(kalvix::ui::ToQString(LoadStringText(IDS_SCANNER_FONT)));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(16);
    return font;
}

} // namespace scanner_data_dlg

using namespace scanner_data_dlg;

// --- the grid

// --- the picture

CScannerDataWnd::CScannerDataWnd(QWidget* parent) : QWidget(parent)
{
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {m_horizontal, m_vertical}) {
        bar->setRange(0, kScannerBarRange);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
    }
}

CScannerDataWnd::~CScannerDataWnd() = default;

void CScannerDataWnd::SetRange(double low, double high)
{
    m_low = low;
    m_high = high;
}

// The grid is only pointed to, and CellAt still asks it after the picture is built, so it must
// stay alive until another grid or null is set. Until BuildBitmap runs, the window paints plain
// white.
void CScannerDataWnd::SetData(const CScannerDataGrid* grid)
{
    m_grid = grid;
    m_bitmap = QImage();
    m_zoomStep = 0;
}

void CScannerDataWnd::BuildBitmap()
{
    m_zoomStep = 0;
    m_bitmap = QImage();
    if (m_grid == nullptr || m_grid->IsEmpty()) {
        // This also repaints, so an empty grid wipes the previous picture from the window.
        UpdateScrollBars();
        return;
    }
    CCalculatedPalette palette;
    palette.SetRange(m_low, m_high);
    const int columns = m_grid->GetColumnCount();
    const int rows = m_grid->GetRowCount();
    // The new image starts with undefined pixels; the loops below write each of them.
    m_bitmap = QImage(columns, rows, QImage::Format_RGB32);
    // A scan holds few distinct values (tenths of a degree): each gets its
    // colour once, from a table over the values present; a grid too
    // spread for a table keeps the last colour instead.
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    for (int x = 0; x < columns; ++x) {
        const std::int32_t* cells = m_grid->GetColumn(x);
        // Dereferencing both results needs at least one row in the column.
        const auto [low, high] = std::minmax_element(cells, cells + rows);
        lowest = std::min(lowest, static_cast<int>(*low));
        highest = std::max(highest, static_cast<int>(*high));
    }
    constexpr long long kScannerColourTableSize = 1 << 20;
    // Counts every step from the lowest to the highest value, present or not: cells from 200 to
    // 1250 need 1051 entries. The sum is done in 64 bits because the span of two ints can overflow
    // an int.
    const long long distinct = static_cast<long long>(highest) - lowest + 1;
    std::vector<QRgb> table;
    const auto colourOf = [&palette](int value) {
        const COLORREF c = palette.GetColour(value / 10.0);
        return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    };
    // The limit of 1048576 entries keeps the table at 4 MB; with a wider span it stays empty,
    // which the pixel loop takes as the sign to ask the palette directly.
    if (distinct <= kScannerColourTableSize) {
        table.resize(static_cast<std::size_t>(distinct));
        for (long long i = 0; i < distinct; ++i)
            table[static_cast<std::size_t>(i)] = colourOf(static_cast<int>(lowest + i));
    }
    int lastValue = 0;
    QRgb lastColour = 0;
    // Without this flag a first cell of 0 would match the initial lastValue and be painted with
    // the unset colour.
    bool haveLast = false;
    // The grid runs column by column, the picture row by row: a band of
    // columns at a time keeps both reads and writes close together.
    constexpr int kScannerBandWidth = 64;
    const std::int32_t* band[kScannerBandWidth];
    for (int x0 = 0; x0 < columns; x0 += kScannerBandWidth) {
        const int width = std::min(kScannerBandWidth, columns - x0);
        for (int i = 0; i < width; ++i)
            band[i] = m_grid->GetColumn(x0 + i);
        for (int y = 0; y < rows; ++y) {
            // An RGB32 image stores each pixel as one QRgb, so a row can be written as an array,
            // here from the band's first column on.
            auto* line = reinterpret_cast<QRgb*>(m_bitmap.scanLine(y)) + x0;
            for (int i = 0; i < width; ++i) {
                const int value = band[i][y];
                if (!table.empty()) {
                    // The index lies within the table, since lowest is the minimum over all cells:
                    // with a lowest value of 200, a cell of 215 reads entry 15.
                    line[i] = table[static_cast<std::size_t>(value - lowest)];
                    continue;
                }
                if (!haveLast || value != lastValue) {
                    lastColour = colourOf(value);
                    lastValue = value;
                    haveLast = true;
                }
                line[i] = lastColour;
            }
        }
    }
    UpdateScrollBars();
}

// Each step doubles both sides, so a picture of 50 by 30 cells measures 800 by 480 at step 4.
// Without a picture the size is invalid (-1 by -1), which never counts as larger than the window.
QSize CScannerDataWnd::GetZoomedSize() const
{
    if (m_bitmap.isNull())
        return QSize();
    return m_bitmap.size() * (1 << m_zoomStep);
}

// The bars keep their values, so the view stays at the same relative position in the picture and
// does not centre on the clicked cell.
void CScannerDataWnd::ZoomIn()
{
    if (m_bitmap.isNull() || m_zoomStep >= kMaxZoomStep)
        return;
    ++m_zoomStep;
    UpdateScrollBars();
}

void CScannerDataWnd::ZoomOut()
{
    if (m_bitmap.isNull() || m_zoomStep <= 0)
        return;
    --m_zoomStep;
    UpdateScrollBars();
}

// Has to run after each change of picture, zoom step or window size, because it decides which bars
// are needed, and with them the area left for the picture.
void CScannerDataWnd::UpdateScrollBars()
{
    const int barHeight = m_horizontal->sizeHint().height();
    const int barWidth = m_vertical->sizeHint().width();
    m_horizontal->setGeometry(0, height() - barHeight, std::max(0, width() - barWidth), barHeight);
    m_vertical->setGeometry(width() - barWidth, 0, barWidth, std::max(0, height() - barHeight));
    const QSize zoomed = GetZoomedSize();
    // The room for a bar is taken off even while none shows: in a window 200 wide with a bar of
    // 16, a picture 190 wide already counts as too wide.
    const bool wide = !m_bitmap.isNull() && zoomed.width() > width() - barWidth;
    const bool high = !m_bitmap.isNull() && zoomed.height() > height() - barHeight;
    m_horizontal->setEnabled(wide);
    m_vertical->setEnabled(high);
    // The bars appear and vanish together, so no gap is left in the corner strip; the one with
    // nothing to scroll is merely disabled.
    m_horizontal->setVisible(wide || high);
    m_vertical->setVisible(wide || high);
    update();
}

QRect CScannerDataWnd::ImageArea() const
{
    // A bar that is hidden takes no room, and isVisible is also false while the window itself is
    // not shown.
    QRect area = rect();
    if (m_horizontal->isVisible())
        area.setBottom(m_horizontal->geometry().top() - 1);
    if (m_vertical->isVisible())
        area.setRight(m_vertical->geometry().left() - 1);
    return area;
}

// Maps the bar values to the picture pixel at the top left of the area. With a zoomed width of
// 800, an area of 300 and a bar at 50, x is 50 / 100 * 500 = 250. A side that fits gives 0,
// whatever its bar says.
QPoint CScannerDataWnd::Offset() const
{
    const QSize zoomed = GetZoomedSize();
    const QRect area = ImageArea();
    const int x = zoomed.width() > area.width()
                      ? static_cast<int>(static_cast<double>(m_horizontal->value()) / kScannerBarRange *
                                         (zoomed.width() - area.width()))
                      : 0;
    const int y = zoomed.height() > area.height()
                      ? static_cast<int>(static_cast<double>(m_vertical->value()) / kScannerBarRange *
                                         (zoomed.height() - area.height()))
                      : 0;
    return QPoint(x, y);
}

bool CScannerDataWnd::CellAt(const QPoint& point, int& column, int& row) const
{
    if (m_bitmap.isNull() || m_grid == nullptr || m_grid->IsEmpty() || !ImageArea().contains(point))
        return false;
    const QPoint zoomedPoint = point + Offset();
    // The shift divides by the block size: point 13 with offset 250 at step 2 gives 263 >> 2 =
    // column 65.
    column = zoomedPoint.x() >> m_zoomStep;
    row = zoomedPoint.y() >> m_zoomStep;
    // The area can be larger than the picture, so a point to the right of it or below it is
    // refused here. The output values are set all the same and count only when the result is true.
    return column < m_bitmap.width() && row < m_bitmap.height();
}

void CScannerDataWnd::paintEvent(QPaintEvent*)
{
    // Qt buffers the window's painting: this draws into the back buffer.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRect area = ImageArea();
    if (m_bitmap.isNull() || area.isEmpty())
        return;
    // Only the part that shows is scaled, whole pixels to whole blocks.
    const int scale = 1 << m_zoomStep;
    const QPoint offset = Offset();
    const int firstColumn = offset.x() / scale;
    const int firstRow = offset.y() / scale;
    // The two extra columns cover the blocks cut off at the left and right edges. At scale 16 with
    // offset 250, an area 300 wide and a picture 50 columns wide, drawing starts at column 15 and
    // takes min(35, 18 + 2) = 20 columns.
    const int columns = std::min(m_bitmap.width() - firstColumn, area.width() / scale + 2);
    const int rows = std::min(m_bitmap.height() - firstRow, area.height() / scale + 2);
    if (columns <= 0 || rows <= 0)
        return;
    // The target may begin left of or above the area and end beyond it; clipping keeps it off the
    // strip of the scroll bars.
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect source(firstColumn, firstRow, columns, rows);
    // Starts at or before the edge by the hidden part of the first block: column 15 at scale 16
    // with offset 250 lands at -10.
    const QRect target(firstColumn * scale - offset.x(), firstRow * scale - offset.y(), columns * scale, rows * scale);
    painter.drawImage(target, m_bitmap, source);
}

void CScannerDataWnd::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    UpdateScrollBars();
}

void CScannerDataWnd::OnClick(const QMouseEvent* e)
{
    if (m_bitmap.isNull() || !ImageArea().contains(e->pos()))
        return;
    if (e->button() == Qt::LeftButton)
        ZoomIn();
    else if (e->button() == Qt::RightButton)
        ZoomOut();
}

void CScannerDataWnd::mousePressEvent(QMouseEvent* e)
{
    OnClick(e);
}

// Qt sends a double-click in place of the second press, so without this every other click of a
// quick series would not zoom.
void CScannerDataWnd::mouseDoubleClickEvent(QMouseEvent* e)
{
    OnClick(e);
}

void CScannerDataWnd::wheelEvent(QWheelEvent* e)
{
    // Only the direction counts: each event moves the bar by five hundredths of its range, and
    // setValue keeps it within the ends.
    const int delta = e->angleDelta().y();
    if (delta != 0)
        m_vertical->setValue(m_vertical->value() + (delta < 0 ? kScannerWheelStep : -kScannerWheelStep));
}

// --- the legend

CScannerDataLegendWnd::CScannerDataLegendWnd(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The formatter must be set first, as it decides both the display unit and the measured width. The
// Celsius pair is kept for the colours, the converted pair for the labels: 250 becomes 482 in
// Fahrenheit.
void CScannerDataLegendWnd::SetRange(double low, double high)
{
    m_lowC = low;
    m_highC = high;
    const bool fahrenheit = m_formatter != nullptr && m_formatter->GetTemperatureUnit() == kScannerFahrenheit;
    m_low = fahrenheit ? CelsiusToFahrenheit(low, 1) : low;
    m_high = fahrenheit ? CelsiusToFahrenheit(high, 1) : high;
    MeasureLegend();
    update();
}

QString CScannerDataLegendWnd::LabelText(double value) const
{
    if (m_formatter == nullptr)
        return QString::number(value, 'f', 1);
    return kalvix::ui::ToQString(std::string_view(m_formatter->FormatValue(value, 1)));
}

QString CScannerDataLegendWnd::Title() const
{
    const QString unit = m_formatter != nullptr ? kalvix::ui::ToQString(std::string_view(m_formatter->GetTemperatureUnitText())) : QString();
    return unit + QLatin1Char(' ') + kalvix::ui::ToQString(LoadStringText(IDS_SCANNER_LEGEND_TITLE));
}

void CScannerDataLegendWnd::MeasureLegend()
{
    if (m_formatter == nullptr)
        return;
    const QFontMetrics metrics(ScannerLegendFont());
    m_boxWidth = std::max({30, metrics.horizontalAdvance(LabelText(m_high)), metrics.horizontalAdvance(LabelText(m_low))});
    const int title = metrics.horizontalAdvance(Title());
    // The title spans both the colour boxes and the labels. A title 100 wide over boxes of 30
    // exceeds 64, so the boxes grow to (100 - 4) / 2 = 48.
    if (title > 2 * m_boxWidth + 4)
        m_boxWidth = (title - 4) / 2;
    // The 28 pixels are 8 outside the frame and 4 inside it on each side, plus 4 between box and
    // label.
    m_requiredWidth = 2 * m_boxWidth + 28;
}

void CScannerDataLegendWnd::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    update();
}

void CScannerDataLegendWnd::paintEvent(QPaintEvent*)
{
    m_labels.clear();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_formatter == nullptr)
        return;
    painter.setFont(ScannerLegendFont());
    const QFontMetrics metrics = painter.fontMetrics();
    const int textHeight = std::max(1, metrics.height());
    painter.setPen(Qt::black);
    painter.drawText(8, 8 + metrics.ascent(), Title());
    const QRect frame(8, 8 + textHeight + 3, width() - 16, height() - 16 - textHeight - 3);
    if (frame.height() <= 2 || frame.width() <= 2)
        return;
    painter.setPen(QColor(kScannerFrameColour));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(frame, 5, 5);
    // One row fewer than would fit: a frame 200 high with text 20 high gives 198 / 20 - 1 = 8.
    const int rows = (frame.height() - 2) / textHeight - 1;
    const SPaletteScale scale = LayOutPaletteScale(m_low, m_high, rows);
    CCalculatedPalette palette;
    palette.SetRange(m_lowC, m_highC);
    const bool fahrenheit = m_formatter->GetTemperatureUnit() == kScannerFahrenheit;
    double value = scale.first;
    for (int i = 0; i < scale.rows; ++i, value -= scale.step) {
        const int top = frame.top() + 2 + i * textHeight;
        if (top + textHeight > frame.bottom())
            break;
        // The palette's range is in Celsius like the picture's, so a Fahrenheit label is converted
        // back before its colour is looked up.
        const COLORREF c = palette.GetColour(fahrenheit ? FahrenheitToCelsius(value, 1) : value);
        painter.fillRect(QRect(frame.left() + 4, top, m_boxWidth, textHeight), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        painter.setPen(Qt::black);
        painter.drawText(QRect(frame.left(), top, frame.width() - 4, textHeight), Qt::AlignRight | Qt::AlignVCenter,
                         LabelText(value));
        m_labels.push_back(value);
    }
}

// --- the window

CScannerDataDlg::CScannerDataDlg(QWidget* owner) : CDialog(IDD, owner) {}

CScannerDataDlg::~CScannerDataDlg() = default;

// Works once; a second call returns FALSE and changes nothing. Values set earlier are passed on
// here, the formatter before the range because the legend measures itself in SetRange.
BOOL CScannerDataDlg::Create(QWidget* parent)
{
    if (m_image != nullptr)
        return FALSE;
    if (parent != nullptr)
        setParent(parent, Qt::Tool);
    setModal(false);
    setWindowTitle(kalvix::ui::ToQString(LoadStringText(IDS_SCANNER_TITLE)).remove(QStringLiteral("...")));
    m_image = new CScannerDataWnd(this);
    AddControl(m_image, IDC_SCANNER_PICTURE);
    m_legend = new CScannerDataLegendWnd(this);
    AddControl(m_legend, IDC_SCANNER_LEGEND);
    m_legend->SetUnitsFormatter(m_formatter);
    m_image->SetRange(m_low, m_high);
    m_legend->SetRange(m_low, m_high);
    m_image->SetData(m_data);
    m_image->BuildBitmap();
    resize(520, 360);
    // Qt holds back the resize event of a hidden window until it is shown, so the children are
    // placed explicitly.
    LayoutChildren();
    hide();
    return TRUE;
}

void CScannerDataDlg::SetUnitsFormatter(const CUnitsFormatter* formatter)
{
    m_formatter = formatter;
    if (m_legend != nullptr) {
        m_legend->SetUnitsFormatter(formatter);
        m_legend->SetRange(m_low, m_high);
        LayoutChildren();
    }
}

// Takes the ends in either order and cuts off their fractions towards zero: 250.7 and -3.9 become
// -3 and 250. The legend follows at once, while the picture keeps its colours until SetData.
void CScannerDataDlg::SetRange(double low, double high)
{
    m_low = std::trunc(std::min(low, high));
    m_high = std::trunc(std::max(low, high));
    if (m_image != nullptr)
        m_image->SetRange(m_low, m_high);
    if (m_legend != nullptr)
        m_legend->SetRange(m_low, m_high);
}

void CScannerDataDlg::SetData(const CScannerDataGrid* data)
{
    m_data = data;
    // Create makes both children together, so this one test covers the legend too.
    if (m_image == nullptr)
        return;
    m_image->SetData(m_data);
    m_image->BuildBitmap();
    // A range set since the last layout may have changed the width the legend needs.
    LayoutChildren();
    m_image->update();
    m_legend->update();
}

void CScannerDataDlg::LayoutChildren()
{
    if (m_image == nullptr)
        return;
    const int legendWidth = m_legend->GetRequiredWidth();
    // A window 520 wide with a legend of 88 gives w = 420: the picture covers 8 to 420, the legend
    // 424 to 512, which leaves a margin of 8.
    const int w = width() - legendWidth - 12;
    const int h = height() - 16;
    m_image->setGeometry(8, 8, std::max(0, w - 8), std::max(0, h));
    m_legend->setGeometry(w + 4, 8, legendWidth, std::max(0, h));
}

QRect CScannerDataDlg::PlaceOnScreen(const QRect& saved, const QRect& screen)
{
    // Cutting the size first ensures that the moves below cannot push one edge out while bringing
    // the other in. On a screen 1920 wide, a window 520 wide saved at 1800 moves to 1400.
    QRect placed(saved.topLeft(), QSize(std::min(saved.width(), screen.width()), std::min(saved.height(), screen.height())));
    if (placed.left() < screen.left())
        placed.moveLeft(screen.left());
    if (placed.top() < screen.top())
        placed.moveTop(screen.top());
    if (placed.right() > screen.right())
        placed.moveRight(screen.right());
    if (placed.bottom() > screen.bottom())
        placed.moveBottom(screen.bottom());
    return placed;
}

void CScannerDataDlg::OnCancel()
{
    // The owner switches the window off, which ends it after this returns.
    if (m_onClose)
        QTimer::singleShot(0, this, [handler = m_onClose] { handler(); });
}

void CScannerDataDlg::resizeEvent(QResizeEvent* e)
{
    CDialog::resizeEvent(e);
    LayoutChildren();
}

void CScannerDataDlg::showEvent(QShowEvent* e)
{
    CDialog::showEvent(e);
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return;
    // The options hold right and bottom as one past the last pixel, while QRect counts the last
    // pixel itself. A window at 100 and 520 wide is stored as 100 and 620 and comes back with
    // right 619.
    const QRect saved(QPoint(options->GetScannerImportWindowLeft(), options->GetScannerImportWindowTop()),
                      QPoint(options->GetScannerImportWindowRight() - 1, options->GetScannerImportWindowBottom() - 1));
    // Four zeros in the options give a width of 0, and the window then keeps its present place.
    if (saved.width() < 1)
        return;
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    setGeometry(PlaceOnScreen(saved, screen->availableGeometry()));
    raise();
}

void CScannerDataDlg::hideEvent(QHideEvent* e)
{
    SaveRectangle();
    CDialog::hideEvent(e);
}

void CScannerDataDlg::SaveRectangle()
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return;
    // This is the rectangle without the window frame, the same one that setGeometry takes in
    // showEvent, so the window does not creep with each show and hide.
    const QRect frame = geometry();
    options->SetScannerImportWindowLeft(frame.left());
    options->SetScannerImportWindowTop(frame.top());
    options->SetScannerImportWindowRight(frame.right() + 1);
    options->SetScannerImportWindowBottom(frame.bottom() + 1);
}
