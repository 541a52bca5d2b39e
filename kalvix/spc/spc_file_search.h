#pragma once
// Which run files statistical process control searches: all of them, only
// runs made with one process file, or only runs of one product (matched by
// name).

#include "platform/afx/afxstring.h"

class CSPCFileSearch
{
public:
    enum ERestriction { kAllRuns = 0, kProcessFile = 1, kProduct = 2 };

    int GetRestriction() const { return m_restriction; }
    void SetRestriction(int restriction) { m_restriction = restriction; }
    CString GetProcessFileName() const { return m_processFileName; }
    void SetProcessFileName(const CString& name) { m_processFileName = name; }
    CString GetProductName() const { return m_productName; }
    void SetProductName(const CString& name) { m_productName = name; }

private:
    int m_restriction = kAllRuns;
    CString m_processFileName;
    CString m_productName;
};
