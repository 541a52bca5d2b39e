#pragma once
// The name typed for a new run file: its extension dropped, refused when
// blank or not usable as a file title, and asked about when a file of the
// name is in the folder already. The messages are shown; the edit gets the
// focus back whenever the name is not taken.

#include "platform/afx/afxstring.h"

class QLineEdit;

// The file name (title and run-file extension) in fileName; false when the
// user must change the name.
bool AcceptNewRunFileName(QLineEdit* edit, const CString& folder, CString& fileName);
// The text of the id, or the fallback when the language has none.
CString RunFileNameText(unsigned id, const char* fallback);
// The folder with a trailing separator (none added to an empty one).
CString FolderEndingInSeparator(CString folder);
