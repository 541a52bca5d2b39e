/*
 * Records each report page once into a QPicture at a fixed resolution and replays it, scaled, onto
 * a widget inside a scroll area. Start plans the job, records page 1 and puts the preview in the
 * main window's place; after that the buttons, clicks and Escape drive it. A change of page, zoom
 * or page pairing ends in UpdateLayout, which resizes the page area and asks for a repaint.
 * Painting, hit testing and scrolling all take their geometry from PageRect, so they agree on
 * where a page lies. Closing ends the job and brings the main window back.
 */
#include "kalvix/reports/ui/printview/kalvix_preview_view.h"

#include "kalvix/model/run/vekfile.h"

#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/preview_zoom.h"
#include "kalvix/reports/printview/report_types.h"
#include "platform/ui/command.h"
#include "platform/ui/dc.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The one-or-two page choice is kept between previews.
int g_rememberedPreviewPages = 1;

// A magnifying glass, its hot spot at the centre of the lens.
const QCursor& MagnifierCursor()
{
    // Built on the first call rather than at program start, because a QPixmap needs the running
    // GUI application.
    static const QCursor cursor = [] {
        QPixmap glass(32, 32);
        glass.fill(Qt::transparent);
        QPainter painter(&glass);
        painter.setRenderHint(QPainter::Antialiasing);
        // The wide white strokes go down first and the narrower black ones over them, which leaves
        // a white rim that keeps the glass visible on dark ground.
        painter.setPen(QPen(Qt::white, 4));
        painter.drawEllipse(QPoint(12, 12), 8, 8);
        painter.drawLine(18, 18, 28, 28);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawEllipse(QPoint(12, 12), 8, 8);
        painter.drawLine(18, 18, 28, 28);
        painter.end();
        return QCursor(glass, 12, 12);
    }();
    return cursor;
}

// Dots per inch of the recorded pages, not of the screen: a Letter page is 5100 by 6600 units.
constexpr int kPreviewResolution = 600;
constexpr int kPreviewPageMargin = 8;

// Passes painting and clicks on to the preview, which holds all the state. The pointer is not
// owned; the preview owns this widget through its scroll area.
class CPreviewPageArea : public QWidget
{
public:
    explicit CPreviewPageArea(CKalvixPreviewView* preview) : QWidget(nullptr), m_preview(preview)
    {
        // Without tracking, Qt sends move events only while a button is held, and the cursor would
        // not follow the pointer.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        m_preview->PaintPages(painter);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const int state = m_preview->GetZoomState();
        const int last = kPreviewZoomStates - 1;
        // Left zooms in and right zooms out. At either end of the states the click does nothing
        // unless wrapping is on.
        if (event->button() == Qt::LeftButton && (state != last || m_preview->IsWrapZoom()))
            m_preview->ZoomAt(PreviewZoomIn(state, m_preview->IsWrapZoom()), event->pos());
        else if (event->button() == Qt::RightButton && (state != 0 || m_preview->IsWrapZoom()))
            m_preview->ZoomAt(PreviewZoomOut(state, m_preview->IsWrapZoom()), event->pos());
        // The click may have reached the last state, where the magnifier no longer applies, so the
        // cursor is chosen again without waiting for a move.
        UpdateCursor(event->pos());
    }
    void mouseMoveEvent(QMouseEvent* event) override { UpdateCursor(event->pos()); }

private:
    void UpdateCursor(const QPoint& at)
    {
        if (m_preview->ShowsMagnifierAt(at))
            setCursor(MagnifierCursor());
        else
            setCursor(Qt::ArrowCursor);
    }

    CKalvixPreviewView* m_preview;
};

} // namespace

// Only builds the widgets; no page is recorded before Start.
CKalvixPreviewView::CKalvixPreviewView(const SPrintJob& job, QWidget* mainWindow)
    : QWidget(nullptr), m_job(job), m_mainWindow(mainWindow), m_view(std::make_unique<CPrintView>()),
      m_recordDC(std::make_unique<CDC>()), m_twoPages(g_rememberedPreviewPages == 2)
{
    // The same resolution that Start gives m_page, so that sizes taken from the device and from
    // the page share one unit.
    m_recordDC->SetDeviceCaps(LOGPIXELSX, kPreviewResolution);
    m_recordDC->SetDeviceCaps(LOGPIXELSY, kPreviewResolution);
    // close() also schedules the deletion, so the preview must live on the heap and must not be
    // used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(QStringLiteral("Print Preview"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Files the button under its id in m_buttons, where UpdateButtons and GetButton look it up.
    // Close has no id and is made apart.
    auto button = [this, bar](unsigned id, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setProperty("commandId", id);
        bar->addWidget(b);
        m_buttons[id] = b;
        return b;
    };
    connect(button(ID_PREVIEW_PRINT, QStringLiteral("&Print...")), &QPushButton::clicked, this, [this] {
        // Closing first ends this job and shows the main window again before the print command
        // runs. The deletion is only scheduled, so the handler can still finish.
        close();
        CCommandRouter::Instance().Execute(ID_PREVIEW_PRINT_COMMAND);
    });
    connect(button(ID_PREVIEW_NEXT_PAGE, QStringLiteral("&Next Page")), &QPushButton::clicked, this,
            [this] { SetCurrentPage(m_currentPage + 1); });
    connect(button(ID_PREVIEW_PREVIOUS_PAGE, QStringLiteral("Pre&v Page")), &QPushButton::clicked, this,
            [this] { SetCurrentPage(m_currentPage - 1); });
    connect(button(ID_PREVIEW_ONE_TWO_PAGES, QStringLiteral("&Two Page")), &QPushButton::clicked, this,
            [this] { ToggleTwoPages(); });
    connect(button(ID_PREVIEW_ZOOM_IN, QStringLiteral("Zoom &In")), &QPushButton::clicked, this, [this] { ZoomIn(); });
    connect(button(ID_PREVIEW_ZOOM_OUT, QStringLiteral("Zoom &Out")), &QPushButton::clicked, this, [this] { ZoomOut(); });
    auto* closeButton = new QPushButton(QStringLiteral("&Close"), this);
    bar->addWidget(closeButton);
    bar->addStretch(1);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    layout->addLayout(bar);
    m_scroll = new QScrollArea(this);
    m_area = new CPreviewPageArea(this);
    m_scroll->setWidget(m_area);
    // The page area keeps the size UpdateLayout gives it instead of being stretched to the
    // viewport.
    m_scroll->setWidgetResizable(false);
    layout->addWidget(m_scroll, 1);
}

// The job ended when the preview closed; the options it touched may be gone
// by the time the window is deleted.
CKalvixPreviewView::~CKalvixPreviewView() = default;

// The order matters: set up, prepare, fix the page size, begin, record. Both failure returns come
// before the window is shown and leave EndJob to the caller.
bool CKalvixPreviewView::Start()
{
    CPrintManager::SetUpView(*m_view, m_job);
    if (!m_view->PreparePrinting())
        return false;
    const bool portrait = m_view->GetReport().orientation == REPORT_PORTRAIT;
    // The paper of the printer the report would go to, where the system
    // tells it; else the report's own A4 or Letter.
    const bool letter = m_job.options != nullptr && m_job.options->PDFPageSize == 1;
    QPageSize paper(letter ? QPageSize::Letter : QPageSize::A4);
    CPrintManager::GetPrinterPaper(paper);
    const QSize dots = paper.sizePixels(kPreviewResolution);
    // Sorting the sides makes the result independent of which way round the paper is given:
    // landscape Letter is 6600 by 5100 either way.
    const int shortSide = std::min(dots.width(), dots.height());
    const int longSide = std::max(dots.width(), dots.height());
    m_page.width = portrait ? shortSide : longSide;
    m_page.height = portrait ? longSide : shortSide;
    m_page.dpiX = m_page.dpiY = kPreviewResolution;
    m_page.preview = true;
    if (!m_view->BeginPrinting(m_page))
        return false;
    // The count is read only after page 1 is recorded, since the plan is made there.
    GetPagePicture(1);
    m_pageCount = std::max(1, m_view->GetPageCount());
    // The preview takes the main window's place: its title, and maximised
    // when the main window is, else its rectangle.
    if (m_mainWindow != nullptr) {
        setWindowTitle(m_mainWindow->windowTitle());
        // The rectangle first also where maximising is left to a window
        // manager that may not be there.
        setGeometry(m_mainWindow->geometry());
        if (m_mainWindow->isMaximized())
            showMaximized();
        else
            show();
        m_mainWindow->hide();
    } else {
        resize(900, 700);
        show();
    }
    // Comes after the window is shown because the fitted layout is measured from the viewport.
    SetCurrentPage(1);
    return true;
}

// Returns the stored picture, first recording every page still lacking up to it: with 1 and 2
// stored, asking for 5 records 3, 4 and 5. The keys run from 1 without gaps, so the map's size
// gives the next page. Returns null below page 1 or when the report ends earlier. The pointer
// stays good as later pages are added, since a map does not move its entries.
const QPicture* CKalvixPreviewView::GetPagePicture(int page)
{
    if (page < 1)
        return nullptr;
    // Pages are recorded in order: the plan is made on page 1, and a
    // section's slices are drawn from what the pages before recorded.
    for (int next = static_cast<int>(m_pages.size()) + 1; next <= page; ++next) {
        if (next > 1 && !m_view->ContinuePrinting(next))
            break;
        QPicture picture;
        QPainter painter(&picture);
        // One device context for the whole job: the grids keep it.
        m_recordDC->Attach(&painter);
        // A page whose drawing throws keeps what was drawn so far and is not tried again; the
        // steps below still run.
        try {
            m_view->PrintPage(*m_recordDC, next);
        } catch (...) {
        }
        // The device outlives this local painter, so it must let go of it here. The painter must
        // end before the picture is stored, as the recording is complete only then.
        m_recordDC->Detach();
        painter.end();
        m_pages[next] = picture;
    }
    const auto found = m_pages.find(page);
    return found != m_pages.end() ? &found->second : nullptr;
}

bool CKalvixPreviewView::IsPortrait() const
{
    return m_view->GetReport().orientation == REPORT_PORTRAIT;
}

// The page in screen pixels at true size. Letter at 96 dpi gives 5100 * 96 / 600 = 816 by 1056;
// multiplying first keeps the integer division from losing more than a fraction of a pixel.
QSize CKalvixPreviewView::UnscaledPageSize() const
{
    const int screenDpi = m_area != nullptr ? m_area->logicalDpiX() : 96;
    return QSize(m_page.width * screenDpi / kPreviewResolution, m_page.height * screenDpi / kPreviewResolution);
}

// The largest scale at which the chosen one or two pages fit the viewport within its margins; the
// tighter of width and height decides. With 1000 by 740 pixels of room, one Letter page gets
// min(1000 / 816, 740 / 1056), about 0.70.
double CKalvixPreviewView::ZoomOutRatio() const
{
    const QSize unscaled = UnscaledPageSize();
    const QSize room = m_scroll->viewport()->size() - QSize(2 * kPreviewPageMargin, 2 * kPreviewPageMargin);
    const int pages = m_twoPages ? 2 : 1;
    if (unscaled.width() <= 0 || unscaled.height() <= 0)
        return 1.0;
    return std::min(static_cast<double>(room.width()) / pages / unscaled.width(),
                    static_cast<double>(room.height()) / unscaled.height());
}

double CKalvixPreviewView::GetScale() const
{
    const double zoomOut = ZoomOutRatio();
    if (m_zoomState == 0)
        return zoomOut;
    // The fitted ratio is handed on as thousandths, 0.7008 becoming 701 / 1000, and never as less
    // than 1.
    const int numerator = std::max(1, static_cast<int>(std::lround(zoomOut * 1000)));
    return PreviewZoomScale(m_zoomState, numerator, 1000, IsPortrait());
}

// Fitted pages are centred as a group: two pages 400 wide in a viewport of 1000 take 808, so they
// start at 96 and 504. In the other states the page sits at the margin and scrolling does the
// rest.
QRect CKalvixPreviewView::PageRect(int slot) const
{
    const QSize unscaled = UnscaledPageSize();
    const double scale = GetScale();
    const int w = static_cast<int>(unscaled.width() * scale);
    const int h = static_cast<int>(unscaled.height() * scale);
    int left = kPreviewPageMargin;
    int top = kPreviewPageMargin;
    if (m_zoomState == 0 && m_scroll != nullptr) {
        // The whole pages stand in the middle of the window.
        const QSize room = m_scroll->viewport()->size();
        const int pages = GetShownPageCount();
        const int width = pages * w + (pages - 1) * kPreviewPageMargin;
        left = std::max(0, (room.width() - width) / 2);
        top = std::max(0, (room.height() - h) / 2);
    }
    return QRect(left + slot * (w + kPreviewPageMargin), top, w, h);
}

int CKalvixPreviewView::SlotAt(const QPoint& point) const
{
    // With two pages shown, the second slot is empty when the current page is the last, and a
    // point there hits nothing.
    for (int slot = 0; slot < GetShownPageCount(); ++slot)
        if (m_currentPage + slot <= m_pageCount && PageRect(slot).contains(point))
            return slot;
    return -1;
}

bool CKalvixPreviewView::ShowsMagnifierAt(const QPoint& point) const
{
    return m_zoomState != kPreviewZoomStates - 1 && SlotAt(point) >= 0;
}

// Notes where in the page the point lies as fractions of its width and height, changes the zoom,
// then scrolls that same spot to the middle. The fractions must be taken before the page or state
// changes, as PageRect depends on both.
bool CKalvixPreviewView::ZoomAt(int state, const QPoint& point)
{
    const int slot = SlotAt(point);
    if (slot < 0)
        return false;
    const QRect before = PageRect(slot);
    const double fx = before.width() > 0 ? static_cast<double>(point.x() - before.left()) / before.width() : 0.5;
    const double fy = before.height() > 0 ? static_cast<double>(point.y() - before.top()) / before.height() : 0.5;
    // Zoomed in, the clicked page is the one shown.
    if (state != 0 && slot > 0)
        m_currentPage += slot;
    SetZoomState(state);
    if (m_zoomState != 0) {
        const QRect after = PageRect(0);
        const QSize room = m_scroll->viewport()->size();
        // The scroll range follows the area SetZoomState has just resized. At a quarter of a page
        // 1632 wide, in a viewport of 800, the value is 8 + 408 - 400 = 16; the scroll bar clamps
        // values outside its range.
        m_scroll->horizontalScrollBar()->setValue(after.left() + static_cast<int>(fx * after.width()) - room.width() / 2);
        m_scroll->verticalScrollBar()->setValue(after.top() + static_cast<int>(fy * after.height()) - room.height() / 2);
    }
    return true;
}

int CKalvixPreviewView::GetRememberedPageCount()
{
    return g_rememberedPreviewPages;
}

void CKalvixPreviewView::PaintPages(QPainter& painter)
{
    for (int slot = 0; slot < GetShownPageCount(); ++slot) {
        const int page = m_currentPage + slot;
        if (page > m_pageCount)
            break;
        const QRect target = PageRect(slot);
        painter.fillRect(target, Qt::white);
        // May record the page now, as with the second of two pages when it is first painted.
        // Without a picture the sheet stays white.
        const QPicture* picture = GetPagePicture(page);
        if (picture == nullptr)
            continue;
        painter.save();
        painter.translate(target.topLeft());
        // Maps recorded units to pixels: 5100 units on a target 510 wide scale by 0.1. The save
        // and restore around it let the next page start from an unscaled painter.
        painter.scale(static_cast<double>(target.width()) / m_page.width,
                      static_cast<double>(target.height()) / m_page.height);
        painter.drawPicture(0, 0, *picture);
        painter.restore();
    }
}

void CKalvixPreviewView::UpdateLayout()
{
    // Set before PageRect is asked, because a visible scroll bar would shrink the viewport that
    // the fit is measured from.
    const Qt::ScrollBarPolicy policy = m_zoomState == 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    m_scroll->setHorizontalScrollBarPolicy(policy);
    m_scroll->setVerticalScrollBarPolicy(policy);
    const QRect last = PageRect(GetShownPageCount() - 1);
    // Never smaller than the viewport, so the grey ground fills the window around a small page.
    m_area->resize(std::max(last.right() + kPreviewPageMargin * 2, m_scroll->viewport()->width()),
                   std::max(last.bottom() + kPreviewPageMargin * 2, m_scroll->viewport()->height()));
    m_area->update();
}

void CKalvixPreviewView::UpdateButtons()
{
    m_buttons[ID_PREVIEW_NEXT_PAGE]->setEnabled(m_currentPage < m_pageCount);
    m_buttons[ID_PREVIEW_PREVIOUS_PAGE]->setEnabled(m_currentPage > 1);
    m_buttons[ID_PREVIEW_ZOOM_IN]->setEnabled(m_zoomState != kPreviewZoomStates - 1);
    m_buttons[ID_PREVIEW_ZOOM_OUT]->setEnabled(m_zoomState != 0);
    // The label names the mode a click would switch to, not the present one.
    m_buttons[ID_PREVIEW_ONE_TWO_PAGES]->setText(m_twoPages ? QStringLiteral("&One Page") : QStringLiteral("&Two Page"));
}

void CKalvixPreviewView::SetZoomState(int state)
{
    m_zoomState = std::clamp(state, 0, kPreviewZoomStates - 1);
    UpdateLayout();
    UpdateButtons();
}

void CKalvixPreviewView::ZoomIn()
{
    if (m_zoomState == kPreviewZoomStates - 1)
        return;
    // ZoomAt expects a point on the page area, which differs from the viewport's own coordinates
    // once the area is scrolled.
    const QPoint centre = m_area->mapFrom(m_scroll->viewport(), m_scroll->viewport()->rect().center());
    ZoomAt(m_zoomState + 1, centre);
}

void CKalvixPreviewView::ZoomOut()
{
    if (m_zoomState == 0)
        return;
    const QPoint centre = m_area->mapFrom(m_scroll->viewport(), m_scroll->viewport()->rect().center());
    ZoomAt(m_zoomState - 1, centre);
}

// Clamps the page, so the Next and Previous handlers can pass one past either end. The count is
// read again after recording and can only grow, before the buttons are set from it.
void CKalvixPreviewView::SetCurrentPage(int page)
{
    m_currentPage = std::clamp(page, 1, std::max(1, m_pageCount));
    GetPagePicture(m_currentPage);
    m_pageCount = std::max(m_pageCount, m_view->GetPageCount());
    UpdateLayout();
    UpdateButtons();
}

void CKalvixPreviewView::ToggleTwoPages()
{
    m_twoPages = !m_twoPages;
    g_rememberedPreviewPages = m_twoPages ? 2 : 1;
    // The page stays the same; the call renews the layout and buttons for the new pairing.
    SetCurrentPage(m_currentPage);
}

QPushButton* CKalvixPreviewView::GetButton(unsigned id) const
{
    const auto found = m_buttons.find(id);
    return found != m_buttons.end() ? found->second : nullptr;
}

QWidget* CKalvixPreviewView::GetPageArea() const
{
    return m_area;
}

void CKalvixPreviewView::EndJob()
{
    // The flag is set before the call, so EndPrinting runs at most once however often the job is
    // ended.
    if (!m_ended) {
        m_ended = true;
        m_view->EndPrinting();
    }
}

// The null checks matter: a job without a trend or predictor holds null there, and a null argument
// would otherwise match it.
bool CKalvixPreviewView::Shows(const CVekfile* run, const CTrendAnalysis* trend, const CPredictor* predictor) const
{
    if (run != nullptr && m_job.run != nullptr && (m_job.run == run || m_job.run->GetBaseRun() == run))
        return true;
    return (trend != nullptr && m_job.trend == trend) || (predictor != nullptr && m_job.predictor == predictor);
}

void CKalvixPreviewView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CKalvixPreviewView::closeEvent(QCloseEvent* event)
{
    EndJob();
    // The main window comes back where the preview was left: maximised, or
    // at the preview's rectangle when the user resized it.
    if (m_mainWindow != nullptr) {
        if (isMaximized()) {
            m_mainWindow->showMaximized();
        } else {
            // The main window may still carry the maximised state it was hidden with, which has to
            // be cleared for the preview's rectangle to apply.
            m_mainWindow->setWindowState(m_mainWindow->windowState() & ~Qt::WindowMaximized);
            m_mainWindow->setGeometry(geometry());
            m_mainWindow->show();
        }
    }
    event->accept();
}
