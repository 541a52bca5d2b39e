// Small helpers the SPC's file handling shares: walking a folder for its
// files, and dates in the stored form of trend records.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"

#include <functional>

class CArchive;

// Calls take with the name and full path of every regular file of the
// folder (and, with subFolders, of its sub-folders) whose names the program
// can hold; an unreadable folder or sub-folder gives nothing there.
void ForEachFileInFolder(const CString& folder, bool subFolders,
                         const std::function<void(const CString& name, const CString& path)>& take);

// A date as trend records store it: its status, then its day count.
void StoreTrendDate(CArchive& ar, const COleDateTime& date);
COleDateTime LoadTrendDate(CArchive& ar);
