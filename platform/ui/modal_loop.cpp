#include "platform/ui/modal_loop.h"

#include "platform/ui/dialog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace kalvix::ui {
namespace {
ModalLoopHandler& ModalLoopHandlerSlot()
{
    static ModalLoopHandler handler;
    return handler;
}
} // namespace

ModalLoopHandler SetModalLoopHandler(ModalLoopHandler handler)
{
    return std::exchange(ModalLoopHandlerSlot(), std::move(handler));
}

namespace {
// A window the user answers shows the normal pointer, also while the
// program is busy behind it (a message about a file being written); the
// busy cursor comes back when it closes.
class CAnswerCursor
{
public:
    CAnswerCursor() : m_set(QGuiApplication::overrideCursor() != nullptr)
    {
        if (m_set)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~CAnswerCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    CAnswerCursor(const CAnswerCursor&) = delete;
    CAnswerCursor& operator=(const CAnswerCursor&) = delete;

private:
    bool m_set;
};
} // namespace

namespace {
// A dialog that grows or moves itself as it is shown is brought back whole
// onto the screen once it stands.
class CKeepOnScreenWhenShown : public QObject
{
public:
    // centred: the dialog was centred over its owner before it was shown.
    CKeepOnScreenWhenShown(QDialog& dialog, bool centred)
        : m_dialog(&dialog), m_centred(centred), m_planned(dialog.size())
    {
        dialog.installEventFilter(this);
    }
    ~CKeepOnScreenWhenShown() override
    {
        if (m_dialog)
            m_dialog->removeEventFilter(this);
    }
    CKeepOnScreenWhenShown(const CKeepOnScreenWhenShown&) = delete;
    CKeepOnScreenWhenShown& operator=(const CKeepOnScreenWhenShown&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_dialog && event->type() == QEvent::Show) {
            // A dialog that lays itself out only as it is shown (a message
            // box sizes itself to its text then) was centred at a size it
            // no longer has: it is centred again, once, at its own.
            const bool centreAgain = m_centred && !m_shown;
            m_shown = true;
            QPointer<QDialog> dialog = m_dialog;
            const QSize planned = m_planned;
            QTimer::singleShot(0, m_dialog, [dialog, centreAgain, planned] {
                if (!dialog || !dialog->isVisible())
                    return;
                if (centreAgain && dialog->size() != planned)
                    CentreOverOwner(*dialog);
                else
                    KeepWholeOnScreen(*dialog);
            });
        }
        return false;
    }

private:
    QPointer<QDialog> m_dialog;
    bool m_centred = false;
    bool m_shown = false;
    QSize m_planned;
};
} // namespace

namespace {
// When a dialog closes, the window it was opened over takes the keyboard
// again, its focus where it stood: its menus' access keys (Alt+letter) and
// its shortcuts answer at once, without a click first.
class CGiveFocusBack
{
public:
    explicit CGiveFocusBack(const QDialog& dialog)
        : m_dialog(&dialog), m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget())
    {
        if (m_window == nullptr && dialog.parentWidget() != nullptr)
            m_window = dialog.parentWidget()->window();
        if (m_window == m_dialog)
            m_window = nullptr;
    }
    ~CGiveFocusBack()
    {
        if (!m_window || !m_window->isVisible() || (m_dialog && m_dialog->isVisible()))
            return;
        // A window another dialog put in front meanwhile keeps the keyboard.
        QWidget* active = QApplication::activeWindow();
        if (active != nullptr && active != m_window && active != m_dialog && active->isVisible())
            return;
        m_window->activateWindow();
        if (m_focus && m_focus->window() == m_window && m_focus->isVisible() && m_focus->isEnabled())
            m_focus->setFocus(Qt::ActiveWindowFocusReason);
        else
            m_window->setFocus(Qt::ActiveWindowFocusReason);
    }
    CGiveFocusBack(const CGiveFocusBack&) = delete;
    CGiveFocusBack& operator=(const CGiveFocusBack&) = delete;

private:
    QPointer<const QDialog> m_dialog;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};
} // namespace

int RunModalLoop(QDialog& dialog)
{
    const CAnswerCursor pointer;
    const CGiveFocusBack focus(dialog);
    // Every dialog opens over its owner and whole on the screen, also
    // where a handler shows it.
    const bool centred = !dialog.testAttribute(Qt::WA_Moved);
    PlaceDialogToShow(dialog);
    const CKeepOnScreenWhenShown keep(dialog, centred);
    if (ModalLoopHandlerSlot()) {
        // Copy: the handler may install another one while it runs.
        ModalLoopHandler handler = ModalLoopHandlerSlot();
        return handler(dialog);
    }
    return dialog.exec();
}

bool IsModalLoopReplaced()
{
    return static_cast<bool>(ModalLoopHandlerSlot());
}

CScopedModalLoopHandler::CScopedModalLoopHandler(ModalLoopHandler handler)
    : m_previous(SetModalLoopHandler(std::move(handler)))
{
}

CScopedModalLoopHandler::~CScopedModalLoopHandler()
{
    SetModalLoopHandler(std::move(m_previous));
}

} // namespace kalvix::ui
