/*
 * Appends a row with a lock label and a hidden, word-wrapped text label to a dialog's layout,
 * returning both through the reference parameters.
 */
#include "kalvix/dialogs/ui/profile/tool_window_lock_row.h"

#include "platform/ui/dialog.h"

#include <QHBoxLayout>
#include <QLabel>

void AddToolWindowLockRow(CDialog& dialog, QBoxLayout& layout, QLabel*& lock, int lockId, QLabel*& lockedText,
                          int lockedTextId)
{
    auto* row = new QHBoxLayout;
    lock = new QLabel(&dialog);
    dialog.AddControl(lock, lockId);
    lockedText = new QLabel(&dialog);
    lockedText->setWordWrap(true);
    dialog.AddControl(lockedText, lockedTextId);
    lockedText->hide();
    row->addWidget(lock);
    // Stretch 1 gives the text the spare width.
    row->addWidget(lockedText, 1);
    layout.addLayout(row);
}
