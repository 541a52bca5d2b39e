// Run files left in a folder with the extension ".bad" (a save that did not
// finish renaming its new file) get their run-file names back whenever a
// folder of run files is listed, and legacy run files are shown by their
// run names. All of it does nothing while the run-file index switch
// (IsV4IndexEnabled) is off.
#pragma once

#include "platform/afx/afxstring.h"

#include <vector>

// Whether the file opens as a document store of the current format
// (version 5 or later); legacy files and other files do not.
bool IsCurrentFormatStore(const char* path);
// Renames every current-format "*.bad" file of the folder to its run-file
// name (unique in the folder); the number renamed.
int RecoverBadRunFiles(const char* folder);
// One file: a temporary name ("~" in it) takes the name the run it holds
// was stored under (its last component only), any other the name without
// ".bad"; the run-file extension follows. False when the rename failed
// (the file stays and the log says why) or the switch is off.
bool RecoverBadRunFile(const char* folder, const char* fileName);

// The display title of a run file: for a legacy run its kind label, a blank
// and its description; otherwise the file name.
CString GetIndexedFileTitle(const char* path);
// The name a file dialog shows for an item of the folder: a folder as it
// is, a legacy run by its kind label and description, any other file by
// its name.
CString GetRunDisplayName(const char* folder, const char* name);
// The file-name field's text for a selection: one name as its display
// name; several each between double quotes and followed by a blank.
CString GetSelectionDisplayText(const char* folder, const std::vector<CString>& names);
