#include "platform/ui/modal_loop.h"

#include "platform/ui/dialog.h"

#include <QDialog>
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

int RunModalLoop(QDialog& dialog)
{
    const CAnswerCursor pointer;
    // Every dialog opens over its owner and whole on the screen, also
    // where a handler shows it.
    PlaceDialogToShow(dialog);
    if (ModalLoopHandlerSlot()) {
        // Copy: the handler may install another one while it runs.
        ModalLoopHandler handler = ModalLoopHandlerSlot();
        return handler(dialog);
    }
    // One that grows as it is shown is kept on the screen once it is.
    QPointer<QDialog> shown(&dialog);
    QTimer::singleShot(0, &dialog, [shown] {
        if (shown && shown->isVisible())
            KeepWholeOnScreen(*shown);
    });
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
