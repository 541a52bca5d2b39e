#pragma once
// Reading a record from a file that may hold something else: a folder scan
// tries every file it finds and tells the user nothing.

#include "platform/afx/afxstring.h"

class CObject;

// The record stored at the root of the file when it has the class (or one
// derived from it); 0, with no message, when the file is no store, holds
// another kind of record or cannot be read.
int ReadStoredObjectSilently(CObject* record, const CString& path, const char* className, const char* rootPath);
