#include "kalvix/controls/ui/buttons/subclassed_button.h"

#include "kalvix/controls/ui/displays/static_displays.h"

#include <QKeyEvent>

CSubclassedButton::CSubclassedButton(QWidget* parent) : QPushButton(parent) {}

CSubclassedButton::~CSubclassedButton() = default;

namespace {

bool SubclassedButtonIsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

bool CSubclassedButton::event(QEvent* event)
{
    // Tab and arrow keys normally move the focus before keyPressEvent sees
    // them; arrows stay here only when asked.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (SubclassedButtonIsArrow(key->key()) && !m_bWantArrows) {
            if (event->type() == QEvent::KeyPress) {
                // The dialog manager's way: the arrow moves the focus.
                const bool next = key->key() == Qt::Key_Right || key->key() == Qt::Key_Down;
                focusNextPrevChild(next);
                return true;
            }
            return QPushButton::event(event);
        }
    }
    return QPushButton::event(event);
}

void CSubclassedButton::keyPressEvent(QKeyEvent* event)
{
    // Never the button's own handling: the key goes to the parent only.
    if (parentWidget()) {
        emit KeyDown(event->key(), event->isAutoRepeat(), event->modifiers());
        ForwardKeyToParent(this, event);
    }
    event->accept();
}
