#pragma once
// CDownloadFile: one entry of a download list, a run read from a logger (a
// whole run or a sampled preview) with its name. The entry owns its run; a
// list of entries owns them only through ClearDownloadFileList.

#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CVekfile;

class CDownloadFile
{
public:
    CDownloadFile();
    explicit CDownloadFile(std::unique_ptr<CVekfile> run, int hasDate = 0);
    virtual ~CDownloadFile();
    CDownloadFile(const CDownloadFile&) = delete;
    CDownloadFile& operator=(const CDownloadFile&) = delete;

    CString m_strName;
    // 1 when the run carries the logger's own date and time of the run.
    int m_bHasDate = 0;

    CVekfile* GetVekfile() const { return m_run.get(); }
    void SetVekfile(std::unique_ptr<CVekfile> run);

private:
    std::unique_ptr<CVekfile> m_run;
};

using CDownloadFileList = std::vector<CDownloadFile*>;

// Deletes every entry (each with its run) and empties the list.
void ClearDownloadFileList(CDownloadFileList& list);
