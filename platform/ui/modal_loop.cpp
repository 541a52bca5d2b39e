#include "platform/ui/modal_loop.h"

#include <QDialog>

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

int RunModalLoop(QDialog& dialog)
{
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
