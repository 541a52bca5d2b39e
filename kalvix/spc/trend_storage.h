// Trend files: compound files whose storage "TrendAnalysis" holds a trend
// analysis.
#pragma once

#include "platform/afx/afxstring.h"

class CTrendAnalysis;

// Reads the file into the trend (only when the whole file reads and holds a
// trend analysis; the trend is unchanged otherwise) and sets its path name.
// 1 on success; with messages the user is told why a file did not load.
int LoadTrendAnalysis(CTrendAnalysis* trend, const CString& path, int messages = 0);
// Writes the trend to the file (the file that was there stays when the save
// fails) and sets its path name. 1 on success; a failure is told to the user
// only with messages.
int SaveTrendAnalysis(CTrendAnalysis* trend, const CString& path, int messages = 1);
