#include "platform/ui/modal_loop.h"

#include <QDialog>

#include <utility>

namespace kalvix::ui {
namespace {
ModalLoopHandler& Handler()
{
    static ModalLoopHandler handler;
    return handler;
}
} // namespace

ModalLoopHandler SetModalLoopHandler(ModalLoopHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

int RunModalLoop(QDialog& dialog)
{
    if (Handler()) {
        // Copy: the handler may install another one while it runs.
        ModalLoopHandler handler = Handler();
        return handler(dialog);
    }
    return dialog.exec();
}

bool IsModalLoopReplaced()
{
    return static_cast<bool>(Handler());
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
