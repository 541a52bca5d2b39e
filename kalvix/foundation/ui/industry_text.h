#pragma once
// Setting a dialog control's text from the industry variant of a text.

#include "platform/afx/types.h"

class CDialog;
class CPropertyPage;

// Loads the text of the industry variant of stringId and, when the dialog is
// given and has a control with that id, makes it the control's text.
void SetDlgItemTextFromResource(CDialog* dialog, int controlId, UINT stringId);
void SetDlgItemTextFromResource(CPropertyPage* page, int controlId, UINT stringId);
