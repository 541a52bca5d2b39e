// OK, Cancel and Help under a dialog: OK and Cancel end it through its
// OnOK and OnCancel, Help (and F1 in the dialog) shows the help topic of the
// given dialog id.
#pragma once

#include "platform/afx/types.h"

#include <functional>

class CDialog;
class QAbstractButton;
class QDialogButtonBox;
class QWidget;

QDialogButtonBox* CreateDialogButtons(CDialog* dialog, UINT helpId);

// A dialog's own Help button (and F1 anywhere in it) shows the help topic of
// the given dialog id.
void ConnectDialogHelp(CDialog* dialog, QAbstractButton* help, UINT helpId);

// F1 in the window, whichever of its controls has the focus, calls show. A
// tool window (Qt::Tool) needs it: there the main window's F1 is live as
// well, and a shortcut of the window's own would make the key ambiguous and
// do nothing.
void ConnectHelpKey(QWidget* window, std::function<void()> show);
