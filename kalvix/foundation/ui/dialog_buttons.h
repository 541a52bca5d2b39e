// OK, Cancel and Help under a dialog: OK and Cancel end it through its
// OnOK and OnCancel, Help (and F1 in the dialog) shows the help topic of the
// given dialog id.
#pragma once

#include "platform/afx/types.h"

class CDialog;
class QAbstractButton;
class QDialogButtonBox;

QDialogButtonBox* CreateDialogButtons(CDialog* dialog, UINT helpId);

// A dialog's own Help button (and F1 anywhere in it) shows the help topic of
// the given dialog id.
void ConnectDialogHelp(CDialog* dialog, QAbstractButton* help, UINT helpId);
