// Every modal loop of the program (CDialog::DoModal, property sheets, file
// choosers) runs through one replaceable handler, so a test can drive a
// dialog without blocking: its handler gets the dialog ready to be shown,
// works its controls, and returns the result the loop would have returned.
#pragma once

#include <functional>

class QDialog;

namespace kalvix::ui {

using ModalLoopHandler = std::function<int(QDialog& dialog)>;

// An empty function puts the real loop (QDialog::exec) back. Returns the
// previous handler.
ModalLoopHandler SetModalLoopHandler(ModalLoopHandler handler);

// Runs the loop for a dialog that is ready to be shown: placed first over
// its owner, whole on the screen (see PlaceDialogToShow).
int RunModalLoop(QDialog& dialog);

// True while a handler other than the real loop is installed.
bool IsModalLoopReplaced();

class CScopedModalLoopHandler
{
public:
    explicit CScopedModalLoopHandler(ModalLoopHandler handler);
    ~CScopedModalLoopHandler();
    CScopedModalLoopHandler(const CScopedModalLoopHandler&) = delete;
    CScopedModalLoopHandler& operator=(const CScopedModalLoopHandler&) = delete;

private:
    ModalLoopHandler m_previous;
};

} // namespace kalvix::ui
