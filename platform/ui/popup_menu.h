// Context menus through one replaceable handler: TrackPopupMenu returns the
// action the user chose (null when the menu was dismissed), so tests pick an
// entry without a menu ever blocking.
#pragma once

#include <functional>

class QAction;
class QMenu;
class QPoint;

namespace kalvix::ui {

using PopupMenuHandler = std::function<QAction*(QMenu& menu, const QPoint& globalPosition)>;

PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler);

// Shows the menu at a screen position and returns the chosen action; the
// action's triggered signal has fired when it returns.
QAction* TrackPopupMenu(QMenu& menu, const QPoint& globalPosition);

class CScopedPopupMenuHandler
{
public:
    explicit CScopedPopupMenuHandler(PopupMenuHandler handler);
    ~CScopedPopupMenuHandler();
    CScopedPopupMenuHandler(const CScopedPopupMenuHandler&) = delete;
    CScopedPopupMenuHandler& operator=(const CScopedPopupMenuHandler&) = delete;

private:
    PopupMenuHandler m_previous;
};

} // namespace kalvix::ui
