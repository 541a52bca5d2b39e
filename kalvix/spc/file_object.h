// One run of a statistics run list: the file, the text it is shown by, its
// date, and what the run-list builders note of the run.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"

struct SFileObject
{
    CString m_strPath;
    CString m_strDisplayText;
    // The run's start for run files; the file's time otherwise.
    COleDateTime m_date;
    int m_nRunType = 12;
    int m_nToleranceBandKind = 1;
    int m_nAlarmState = 2;
};
