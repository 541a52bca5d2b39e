/*
 * Keeps a set of views in a stacked area, where an ungrouped view is a page of its own and a group
 * shares one page of splitters. OnCreateClient builds the pages and must succeed before any switch
 * can. Both forms of SwitchToView end in the one taking a widget, which raises the page, moves the
 * focus and tells the old and new view by name through Qt's meta-object system. The placements and
 * the active view are the state the methods share.
 */
#include "kalvix/graph/ui/views/sdi_frame_wnd.h"

#include <QEvent>
#include <QMetaObject>
#include <QSplitter>
#include <QStackedWidget>

#include <algorithm>

namespace {

// Finds only signals, slots and invokable methods, inherited ones included. The signature has to
// be in Qt's normalized form, without spaces after the commas.
bool HasOperation(const QObject* view, const char* signature)
{
    return view->metaObject()->indexOfMethod(signature) >= 0;
}

} // namespace

CSDIFrameWnd::CSDIFrameWnd(QWidget* parent) : QMainWindow(parent)
{
}

bool CSDIFrameWnd::OnCreateClient(const std::vector<SViewPlacement>& views)
{
    // All views are checked before anything is built, so a refused call leaves the frame as it
    // was.
    for (const SViewPlacement& placement : views)
        if (placement.view == nullptr)
            return false;
    m_views = views;
    m_area = new QStackedWidget;
    m_area->setObjectName(QStringLiteral("ViewArea"));
    // The size of each group: rows and columns of its panes.
    std::map<int, std::pair<int, int>> sizes;
    for (const SViewPlacement& placement : views)
        if (placement.group >= 0) {
            auto& size = sizes[placement.group];
            // The highest index counts, not the number of panes: panes at (0,0), (1,0) and (1,1)
            // make a group of 2 rows and 2 columns.
            size.first = std::max(size.first, placement.row + 1);
            size.second = std::max(size.second, placement.column + 1);
        }
    // A group is a splitter of rows; a row of several columns is a splitter
    // of its own.
    std::map<std::pair<int, int>, QSplitter*> rows;
    for (const auto& [group, size] : sizes) {
        // One row of three columns lies across; three rows of one column, or a single pane, stand
        // upright. With several of both, this splitter stacks the rows and each row gets its own
        // below.
        auto* splitter = new QSplitter(size.first > 1 || size.second == 1 ? Qt::Vertical : Qt::Horizontal);
        splitter->setChildrenCollapsible(false);
        m_splitters[group] = splitter;
        m_area->addWidget(splitter);
        for (int row = 0; row < size.first; ++row) {
            if (size.first > 1 && size.second > 1) {
                auto* across = new QSplitter(Qt::Horizontal);
                across->setChildrenCollapsible(false);
                splitter->addWidget(across);
                rows[{group, row}] = across;
            } else {
                rows[{group, row}] = splitter;
            }
        }
    }
    // Panes in row order, or in column order within a row of columns.
    std::vector<const SViewPlacement*> grouped;
    for (const SViewPlacement& placement : views) {
        if (placement.group < 0)
            m_area->addWidget(placement.view);
        else
            grouped.push_back(&placement);
    }
    // The column decides whenever a group has more than one, since each row then fills a splitter
    // of its own; otherwise the row does.
    auto slot = [&sizes](const SViewPlacement* p) { return sizes[p->group].second > 1 ? p->column : p->row; };
    std::stable_sort(grouped.begin(), grouped.end(),
                     [&slot](const SViewPlacement* a, const SViewPlacement* b) { return slot(a) < slot(b); });
    // A splitter places widgets in the order they are added, which is why the panes were sorted
    // first.
    for (const SViewPlacement* placement : grouped)
        rows[{placement->group, placement->row}]->addWidget(placement->view);
    setCentralWidget(m_area);
    m_active = nullptr;
    if (!views.empty())
        SwitchToView(views.front().view);
    return true;
}

// A null view finds nothing, since OnCreateClient refuses null views; SwitchToView relies on this
// while no view is active.
const SViewPlacement* CSDIFrameWnd::FindPlacement(const QWidget* view) const
{
    for (const SViewPlacement& placement : m_views)
        if (placement.view == view)
            return &placement;
    return nullptr;
}

QWidget* CSDIFrameWnd::PaneOf(const SViewPlacement& placement) const
{
    return placement.group >= 0 ? GetSplitter(placement.group) : placement.view;
}

bool CSDIFrameWnd::SwitchToView(QWidget* view)
{
    const SViewPlacement* target = FindPlacement(view);
    if (target == nullptr || m_area == nullptr)
        return false;
    // The view that is already active hears nothing and does not get the focus again.
    if (view == m_active)
        return true;
    const SViewPlacement* current = FindPlacement(m_active);
    // Within one group the panes stay; only the active view changes.
    if (current == nullptr || current->group < 0 || current->group != target->group)
        m_area->setCurrentWidget(PaneOf(*target));
    QWidget* previous = m_active;
    // Set before the focus moves and the views are told, so that code run by either step already
    // finds the new view active.
    m_active = view;
    view->setFocus();
    // Views that care hear the change (the one left, then the one made
    // active); a view without the operation is passed over.
    const char* activation = "OnActivateView(bool,QWidget*,QWidget*)";
    // The first switch has no view to leave, and the new view then receives null as the previous
    // one.
    if (previous != nullptr && HasOperation(previous, activation))
        QMetaObject::invokeMethod(previous, "OnActivateView", Qt::DirectConnection, Q_ARG(bool, false),
                                  Q_ARG(QWidget*, view), Q_ARG(QWidget*, previous));
    if (HasOperation(view, activation))
        QMetaObject::invokeMethod(view, "OnActivateView", Qt::DirectConnection, Q_ARG(bool, true),
                              Q_ARG(QWidget*, view), Q_ARG(QWidget*, previous));
    return true;
}

void CSDIFrameWnd::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && m_active != nullptr
        && HasOperation(m_active, "OnActivateFrame(int)"))
        QMetaObject::invokeMethod(m_active, "OnActivateFrame", Qt::DirectConnection,
                                  Q_ARG(int, isActiveWindow() ? 1 : 0));
}

// A view of a derived class matches too, and the first match in placement order wins.
bool CSDIFrameWnd::SwitchToView(const QMetaObject* viewClass)
{
    if (viewClass == nullptr)
        return false;
    for (const SViewPlacement& placement : m_views)
        if (placement.view->metaObject()->inherits(viewClass))
            return SwitchToView(placement.view);
    return false;
}

QSplitter* CSDIFrameWnd::GetSplitter(int group) const
{
    const auto it = m_splitters.find(group);
    return it == m_splitters.end() ? nullptr : it->second;
}

// For a grouped view this is the group's splitter, not the view itself; before OnCreateClient it
// is null.
QWidget* CSDIFrameWnd::GetShownPane() const
{
    return m_area != nullptr ? m_area->currentWidget() : nullptr;
}
