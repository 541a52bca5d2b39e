// A dialog that shows its icon while minimised: the icon centred on the
// button face, as the desktop would draw a window without its contents.
#pragma once

class QIcon;
class QWidget;

namespace kalvix::ui {

// Paints the icon over the window when it is minimised (from its paint
// event); false, having painted nothing, when it is not.
bool PaintMinimisedIcon(QWidget& window, const QIcon& icon);

}  // namespace kalvix::ui
