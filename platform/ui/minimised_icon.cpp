#include "platform/ui/minimised_icon.h"

#include <QIcon>
#include <QPainter>
#include <QWidget>

namespace kalvix::ui {

bool PaintMinimisedIcon(QWidget& window, const QIcon& icon)
{
    if (!window.isMinimized())
        return false;
    QPainter painter(&window);
    painter.fillRect(window.rect(), window.palette().color(QPalette::Button));
    const QPixmap picture = icon.pixmap(32, 32);
    // Offsets rounded up.
    painter.drawPixmap((window.width() - picture.width() + 1) / 2, (window.height() - picture.height() + 1) / 2,
                       picture);
    return true;
}

}  // namespace kalvix::ui
