/*
 * Puts the grid core on a Qt scroll area. Qt's paint, resize, mouse and key events are turned into
 * the core's Windows-style calls with MK_ flags and VK_ codes, and the core's hooks are answered
 * by updating the viewport. Scrolling runs both ways: a moved bar sets the core's top row and left
 * column, and a change in the core is written back to the bars by UpdateScrollBars, with
 * m_bSyncingScroll breaking the loop between them. The end of the file keeps a process-wide table
 * of window classes, from which windows are made by name.
 */
#include "platform/gridkit/gx_grid_wnd.h"

#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include <map>
#include <string>

namespace {
// Returns 0 for a key without a mapping, which keyPressEvent takes as a sign to go on to the key's
// text. Space is left out on purpose of that path: pressed, it arrives as a typed character, and
// keyReleaseEvent maps it itself.
UINT VirtualKeyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    // Qt reports Shift+Tab as a key of its own, while Windows has one VK_TAB; the direction has to
    // travel in the key state.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_F2: return VK_F2;
    case Qt::Key_F4: return VK_F4;
    default: return 0;
    }
}

// Carries Shift and Control only, as the MK_ bits do; Alt is dropped here, so a handler that cares
// about Alt must ask the Qt event.
UINT KeyState(Qt::KeyboardModifiers modifiers)
{
    UINT state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state |= MK_CONTROL;
    return state;
}
} // namespace

CGXGridWnd::CGXGridWnd(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking Qt reports moves only while a button is held, and the core would not see
    // the pointer pass over the cells.
    viewport()->setMouseTracking(true);
    // Qt does not clear the background first, so OnGridDraw has to cover the whole rectangle it is
    // given.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The bars count rows and columns, not pixels, so one step is one row or one column.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
}

CGXGridWnd::~CGXGridWnd() = default;

BOOL CGXGridWnd::Create(DWORD, const CRect& rect, QWidget* parent, UINT id)
{
    m_bCreated = TRUE;
    SetDlgCtrlID(id);
    if (parent) {
        // The window is the parent's child, but the object stays its
        // creator's: a guard made just before it among the parent's children
        // takes the grid out of the parent when the parent deletes them.
        auto* guard = new QObject(parent);
        // Becomes null when the creator deletes the grid before the parent goes, and the guard
        // then does nothing.
        QPointer<CGXGridWnd> self(this);
        QObject::connect(guard, &QObject::destroyed, [self] {
            if (self) {
                self->hide();
                self->setParent(nullptr);
            }
        });
        // Must stay after the guard is made, because the parent deletes its children in the order
        // they were added.
        setParent(parent);
    }
    setGeometry(kalvix::ui::ToQRect(rect));
    // Qt hides a widget when its parent changes, and a child added to a parent already on screen
    // stays hidden until shown. Under a parent not yet visible it comes up together with it.
    if (parent && parent->isVisible())
        show();
    return TRUE;
}

UINT CGXGridWnd::GetDlgCtrlID() const
{
    return static_cast<UINT>(kalvix::ui::GetControlId(this));
}

void CGXGridWnd::SetDlgCtrlID(UINT id)
{
    kalvix::ui::SetControlId(this, static_cast<int>(id));
}

// A null rect marks the whole viewport. Marked areas are gathered and painted later, so many calls
// in a row cost one paint.
void CGXGridWnd::InvalidateGridRect(const CRect* rect)
{
    if (rect)
        viewport()->update(kalvix::ui::ToQRect(*rect));
    else
        viewport()->update();
}

void CGXGridWnd::UpdateGridWindow()
{
    CGXGridCore::UpdateGridWindow();
    // Qt paints what is marked on the next pass of the event loop; a visible
    // window paints at once.
    if (viewport()->isVisible())
        viewport()->repaint();
}

// The viewport, not the scroll area, is the widget whose coordinates the cells use. Child widgets
// placed in it line up with the cells and are found by RenderToImage.
QWidget* CGXGridWnd::GetGridWidget() const
{
    return viewport();
}

void CGXGridWnd::SetScrollBarMode(int mode)
{
    CGXGridCore::SetScrollBarMode(mode);
    const Qt::ScrollBarPolicy policy = mode == GX_SCROLL_ALWAYS  ? Qt::ScrollBarAlwaysOn
                                       : mode == GX_SCROLL_NEVER ? Qt::ScrollBarAlwaysOff
                                                                 : Qt::ScrollBarAsNeeded;
    setVerticalScrollBarPolicy(policy);
    setHorizontalScrollBarPolicy(policy);
}

// The bars are set from the core's state whatever the call returned, so they show the row the core
// really has at the top. The other setters below do the same.
BOOL CGXGridWnd::SetTopRow(ROWCOL row, UINT flags)
{
    const BOOL ok = CGXGridCore::SetTopRow(row, flags);
    UpdateScrollBars();
    return ok;
}

BOOL CGXGridWnd::SetLeftCol(ROWCOL col, UINT flags)
{
    const BOOL ok = CGXGridCore::SetLeftCol(col, flags);
    UpdateScrollBars();
    return ok;
}

BOOL CGXGridWnd::SetRowCount(ROWCOL count, UINT flags)
{
    const BOOL ok = CGXGridCore::SetRowCount(count, flags);
    UpdateScrollBars();
    return ok;
}

BOOL CGXGridWnd::SetColCount(ROWCOL count, UINT flags)
{
    const BOOL ok = CGXGridCore::SetColCount(count, flags);
    UpdateScrollBars();
    return ok;
}

// Sets range, page and position of both bars from the core's state. One bar takes room from the
// other: with content 600 by 395, an area of 500 by 400 and bars 16 wide, the height fits at
// first, the width needs a bar, and 395 no longer fits in 384, so both are needed.
void CGXGridWnd::UpdateScrollBars()
{
    // setRange and setValue below can call scrollContentsBy at once, which would write
    // half-updated positions back into the core.
    m_bSyncingScroll = true;
    // Whether the bars are needed is judged on the whole area inside the
    // frame, so that a bar shown before does not keep itself.
    int contentWidth = 0, contentHeight = 0;
    // Row 0 and column 0 take up room as well, so both loops start there and include the last
    // index.
    for (ROWCOL r = 0; r <= m_nRows; ++r)
        contentHeight += GetRowHeight(r);
    for (ROWCOL c = 0; c <= m_nCols; ++c)
        contentWidth += GetColWidth(c);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int areaWidth = width() - 2 * frameWidth(), areaHeight = height() - 2 * frameWidth();
    bool needV = contentHeight > areaHeight;
    const bool needH = contentWidth > areaWidth - (needV ? bar : 0);
    // No third look at needH is required: needV can turn true here only when needH already is.
    needV = contentHeight > areaHeight - (needH ? bar : 0);
    // Frozen rows and columns do not scroll, so with 2 frozen rows the lowest position is row 3.
    const ROWCOL firstRow = m_nFrozenRows + 1, firstCol = m_nFrozenCols + 1;
    // When no bar is needed the range shrinks to one value, and Qt hides a bar with nothing to
    // scroll under the as-needed policy. The max keeps the upper end from falling below the first
    // row that scrolls.
    verticalScrollBar()->setRange(static_cast<int>(firstRow),
                                  needV ? static_cast<int>(std::max(firstRow, CalcTopRowFromBottomRow(m_nRows)))
                                        : static_cast<int>(firstRow));
    // The casts come before the subtraction so that a bottom row above the top row gives a
    // negative number, which max turns into 1. With rows 5 to 14 showing the page is 9, which
    // leaves one row in view.
    verticalScrollBar()->setPageStep(std::max<int>(1, static_cast<int>(CalcBottomRow()) - static_cast<int>(m_nTopRow)));
    verticalScrollBar()->setValue(static_cast<int>(m_nTopRow));
    // Unlike the rows, the range runs to the last column itself, so that column can be scrolled to
    // the left edge.
    horizontalScrollBar()->setRange(static_cast<int>(firstCol),
                                    needH ? static_cast<int>(std::max(firstCol, m_nCols)) : static_cast<int>(firstCol));
    horizontalScrollBar()->setPageStep(
        std::max<int>(1, static_cast<int>(CalcRightCol()) - static_cast<int>(m_nLeftCol)));
    horizontalScrollBar()->setValue(static_cast<int>(m_nLeftCol));
    m_bSyncingScroll = false;
}

// The pixel offsets are ignored, since the positions are read from the bars as row and column
// numbers. The core's versions are called by qualified name because the overrides would run
// UpdateScrollBars again.
void CGXGridWnd::scrollContentsBy(int, int)
{
    if (m_bSyncingScroll)
        return;
    CGXGridCore::SetTopRow(static_cast<ROWCOL>(verticalScrollBar()->value()), GX_INVALIDATE);
    CGXGridCore::SetLeftCol(static_cast<ROWCOL>(horizontalScrollBar()->value()), GX_INVALIDATE);
}

QImage CGXGridWnd::RenderToImage()
{
    QImage image(viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the CDC before a QPainter is opened on the same image, as a paint device
        // takes one painter at a time.
        CDC dc(&image);
        OnGridDraw(&dc, CRect(0, 0, image.width(), image.height()));
    }
    // The line edit of a cell being edited lies over the grid.
    for (QWidget* child : viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible()) {
            QPainter painter(&image);
            child->render(&painter, child->pos());
        }
    return image;
}

void CGXGridWnd::paintEvent(QPaintEvent* event)
{
    ++m_nPaints;
    // The paint event is the viewport's, so the painter has to be opened on the viewport and not
    // on this widget.
    QPainter painter(viewport());
    CDC dc(&painter);
    OnGridDraw(&dc, kalvix::ui::ToCRect(event->rect()));
}

void CGXGridWnd::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The core gets the new size first, because the page steps come from its CalcBottomRow and
    // CalcRightCol. A bar that appears or goes resizes the viewport and leads back here.
    SetClientSize(viewport()->width(), viewport()->height());
    UpdateScrollBars();
}

// Qt's buttons() holds the state after the event: a press includes its own button, a release no
// longer does, so a button-up call comes without that button's flag.
UINT CGXGridWnd::MouseFlags(const QMouseEvent* event)
{
    UINT flags = KeyState(event->modifiers());
    if (event->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    return flags;
}

void CGXGridWnd::mousePressEvent(QMouseEvent* event)
{
    // Focus events are delivered within this call, so the widget losing the focus has dealt with
    // that before the core acts on the click.
    setFocus(Qt::MouseFocusReason);
    SetKeyState(KeyState(event->modifiers()));
    const CPoint pt(event->pos().x(), event->pos().y());
    if (event->button() == Qt::LeftButton)
        OnGridLButtonDown(MouseFlags(event), pt);
    else if (event->button() == Qt::RightButton)
        OnGridRButtonDown(MouseFlags(event), pt);
}

void CGXGridWnd::mouseMoveEvent(QMouseEvent* event)
{
    OnGridMouseMove(MouseFlags(event), CPoint(event->pos().x(), event->pos().y()));
}

void CGXGridWnd::mouseReleaseEvent(QMouseEvent* event)
{
    SetKeyState(KeyState(event->modifiers()));
    const CPoint pt(event->pos().x(), event->pos().y());
    if (event->button() == Qt::LeftButton)
        OnGridLButtonUp(MouseFlags(event), pt);
    else if (event->button() == Qt::RightButton)
        OnGridRButtonUp(MouseFlags(event), pt);
}

// Qt sends this in place of the second press, so the core sees down, up, double click, up. Without
// the override Qt would treat it as another press.
void CGXGridWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnGridLButtonDblClk(MouseFlags(event), CPoint(event->pos().x(), event->pos().y()));
}

bool CGXGridWnd::event(QEvent* event)
{
    // Tab and Shift+Tab reach the cells before the dialog's focus chain sees
    // them: they walk the cells, and only past the last (or before the
    // first) cell does the focus leave the grid, the edit stored.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool backwards = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            // The core gets VK_TAB for both directions and has to learn from the key state which
            // one is meant, so this is set before ProcessKeys.
            SetKeyState(backwards ? MK_SHIFT : 0);
            if (!ProcessKeys(this, WM_KEYDOWN, VK_TAB, 1, 0))
                focusNextPrevChild(!backwards);
            // The key counts as handled even when the focus found nowhere to go, otherwise the
            // dialog would move the focus a second time.
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Offers a key in stages: first as WM_KEYDOWN if it has a virtual key, then, if not taken, its
// text as WM_CHAR, and last to the scroll area, which scrolls on arrow and page keys and passes
// the rest to the parent.
void CGXGridWnd::keyPressEvent(QKeyEvent* event)
{
    SetKeyState(KeyState(event->modifiers()));
    const UINT vk = VirtualKeyOf(event->key());
    if (vk && ProcessKeys(this, WM_KEYDOWN, vk, 1, 0))
        return;
    // Return on a cell of an editable grid belongs to the grid, never to the
    // dialog's default button, even where the cell cannot be opened.
    ROWCOL currentRow = 0, currentCol = 0;
    if (vk == VK_RETURN && !IsReadOnly() && GetCurrentCell(currentRow, currentCol)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    // Control combinations can carry control characters as text, which must not be typed into a
    // cell.
    if (!text.isEmpty() && !(event->modifiers() & Qt::ControlModifier)) {
        CString typed;
        if (!kalvix::ui::ToCStringExact(text, typed)) {
            // A character a cell cannot hold is refused, not typed as '?':
            // the cell keeps what it has.
            ROWCOL row = 0, col = 0;
            if (!IsReadOnly() && GetCurrentCell(row, col) && !IsReadOnlyCell(row, col)) {
                AfxMessageBox(kalvix::ui::UnstorableTextMessage(text), MB_OK | MB_ICONEXCLAMATION);
                return;
            }
        } else {
            bool used = false;
            // The text may hold several bytes, and |= without short-circuiting sends the rest even
            // after one was used. The cast keeps bytes from 0x80 up positive: 0xE9 goes out as
            // 233, not -23.
            for (int i = 0; i < typed.GetLength(); ++i)
                used |= ProcessKeys(this, WM_CHAR, static_cast<unsigned char>(typed[i]), 1, 0) != FALSE;
            if (used)
                return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CGXGridWnd::keyReleaseEvent(QKeyEvent* event)
{
    const UINT vk = event->key() == Qt::Key_Space ? VK_SPACE : VirtualKeyOf(event->key());
    // Qt sends a release for each repeat of a held key, whereas Windows reports one WM_KEYUP at
    // the end; the repeats are filtered out.
    if (vk && !event->isAutoRepeat() && ProcessKeys(this, WM_KEYUP, vk, 1, 0))
        return;
    QAbstractScrollArea::keyReleaseEvent(event);
}

bool CGXGridWnd::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && IsTooltipsEnabled()) {
        auto* help = static_cast<QHelpEvent*>(event);
        ROWCOL row = 0, col = 0;
        if (CalcRowColFromPoint(CPoint(help->pos().x(), help->pos().y()), row, col)) {
            const CGXStyle style = LookupStyleRowCol(row, col);
            const CString tip = style.GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT);
            if (!tip.IsEmpty()) {
                QToolTip::showText(help->globalPos(), kalvix::ui::ToQString(tip), viewport());
                return true;
            }
        }
        // A cell without a tip, or a point outside the cells, must take down the tip of the cell
        // the pointer came from. Returning true keeps the base class from showing a tip of its
        // own.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// --- window classes -----------------------------------------------------------------------------

namespace kalvix::gridkit {
namespace {
// The table is built on first use, so classes can be registered from static initialisers in other
// files whatever order those run in. It has no lock.
std::map<std::string, WindowFactory>& WindowClasses()
{
    static std::map<std::string, WindowFactory> classes;
    return classes;
}
} // namespace

BOOL RegisterWindowClass(const char* name, WindowFactory factory)
{
    // emplace leaves an existing entry alone and reports false. The name is copied into the key,
    // so the caller's buffer need not live on, but it must not be null.
    return WindowClasses().emplace(name, std::move(factory)).second;
}

BOOL UnregisterWindowClass(const char* name)
{
    return WindowClasses().erase(name) != 0;
}

BOOL IsWindowClassRegistered(const char* name)
{
    return WindowClasses().count(name) != 0;
}

int GetWindowClassCount()
{
    return static_cast<int>(WindowClasses().size());
}

QWidget* CreateWindowOfClass(const char* name, QWidget* parent, UINT id)
{
    auto it = WindowClasses().find(name);
    if (it == WindowClasses().end())
        return nullptr;
    // The factory runs from inside its table entry, so it must not unregister its own class. It
    // may return null, which is passed on to the caller.
    QWidget* window = it->second(parent);
    if (window) {
        // A factory may ignore the parent it was given; the window is then moved so that the
        // parent owns it.
        if (window->parentWidget() != parent)
            window->setParent(parent);
        kalvix::ui::SetControlId(window, static_cast<int>(id));
    }
    return window;
}
} // namespace kalvix::gridkit
