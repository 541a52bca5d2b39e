// Small helpers of the document files: removing a file that may be there.
#pragma once

#include "platform/afx/afxstring.h"

// Removes the file when it exists; a file that exists but cannot be
// removed is reported (document message handler). False when it stays.
bool DeleteFileIfPresent(const CString& path);
