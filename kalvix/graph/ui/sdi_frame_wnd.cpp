/*
 * Distributes a window's views by group: views of a group numbered zero or above share one
 * vertical splitter, while a view with a negative group can fill the window alone. The stored
 * placements decide which views can be made active later.
 */
#include "kalvix/graph/ui/sdi_frame_wnd.h"

#include <QSplitter>

CSDIFrameWnd::CSDIFrameWnd(QWidget* parent) : QMainWindow(parent)
{
}

bool CSDIFrameWnd::OnCreateClient(const std::vector<SViewPlacement>& views)
{
    m_views = views;
    QWidget* whole = nullptr;
    for (const SViewPlacement& placement : views) {
        if (placement.view == nullptr)
            return false;
        if (placement.group < 0) {
            whole = placement.view;
            continue;
        }
        QSplitter*& splitter = m_splitters[placement.group];
        if (splitter == nullptr) {
            splitter = new QSplitter(Qt::Vertical);
            splitter->setChildrenCollapsible(false);
        }
        // Panes in row order (one column per group here).
        const int at = std::min(placement.row, splitter->count());
        // A row beyond the panes so far is appended: row 1 arriving first goes in at 0, and row 0
        // then pushes it down.
        splitter->insertWidget(at, placement.view);
    }
    // Splitters win over a filling view, and of several the lowest group number is taken, as the
    // map is sorted.
    if (!m_splitters.empty())
        setCentralWidget(m_splitters.begin()->second);
    else if (whole != nullptr)
        setCentralWidget(whole);
    if (!views.empty())
        m_active = views.front().view;
    return true;
}

bool CSDIFrameWnd::SwitchToView(QWidget* view)
{
    for (const SViewPlacement& placement : m_views) {
        if (placement.view != view)
            continue;
        view->show();
        m_active = view;
        view->setFocus();
        return true;
    }
    return false;
}

QSplitter* CSDIFrameWnd::GetSplitter(int group) const
{
    const auto it = m_splitters.find(group);
    return it == m_splitters.end() ? nullptr : it->second;
}
