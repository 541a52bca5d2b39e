/*
 * Ties a run's lifetime to its list entry: replacing the run or deleting the entry frees it.
 */
#include "kalvix/app/comms/download_file.h"

#include "kalvix/model/run/vekfile.h"

CDownloadFile::CDownloadFile() = default;

CDownloadFile::CDownloadFile(std::unique_ptr<CVekfile> run, int hasDate) : m_bHasDate(hasDate), m_run(std::move(run)) {}

// Defined where CVekfile is complete, which unique_ptr needs to delete the run.
CDownloadFile::~CDownloadFile() = default;

void CDownloadFile::SetVekfile(std::unique_ptr<CVekfile> run) { m_run = std::move(run); }

void ClearDownloadFileList(CDownloadFileList& list)
{
    for (CDownloadFile* entry : list)
        delete entry;
    list.clear();
}
