#include "platform/ui/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

#include <utility>

namespace kalvix::ui {
namespace {
PopupMenuHandler& PopupMenuHandlerSlot()
{
    static PopupMenuHandler handler;
    return handler;
}
} // namespace

PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler)
{
    return std::exchange(PopupMenuHandlerSlot(), std::move(handler));
}

QAction* TrackPopupMenu(QMenu& menu, const QPoint& globalPosition)
{
    if (!PopupMenuHandlerSlot())
        return menu.exec(globalPosition);
    PopupMenuHandler handler = PopupMenuHandlerSlot();
    QAction* chosen = handler(menu, globalPosition);
    if (chosen && chosen->isEnabled())
        chosen->trigger();
    else
        chosen = nullptr;
    return chosen;
}

CScopedPopupMenuHandler::CScopedPopupMenuHandler(PopupMenuHandler handler)
    : m_previous(SetPopupMenuHandler(std::move(handler)))
{
}

CScopedPopupMenuHandler::~CScopedPopupMenuHandler()
{
    SetPopupMenuHandler(std::move(m_previous));
}

} // namespace kalvix::ui
