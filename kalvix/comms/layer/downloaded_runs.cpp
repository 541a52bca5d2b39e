#include "kalvix/comms/layer/downloaded_runs.h"

void CDownloadedRuns::NoteDownloaded(const CString& logger, int run)
{
    if (!logger.IsEmpty() && run >= 0)
        m_downloaded[logger.str()].insert(run);
}

void CDownloadedRuns::Forget(const CString& logger, int run)
{
    const auto found = m_downloaded.find(logger.str());
    if (found != m_downloaded.end())
        found->second.erase(run);
}

void CDownloadedRuns::NoteErased(const CString& logger)
{
    m_downloaded.erase(logger.str());
}

bool CDownloadedRuns::WasDownloaded(const CString& logger, int run) const
{
    const auto found = m_downloaded.find(logger.str());
    return found != m_downloaded.end() && found->second.count(run) != 0;
}

int CDownloadedRuns::CountNotDownloaded(const CString& logger, const std::vector<int>& held) const
{
    const auto found = m_downloaded.find(logger.str());
    if (found == m_downloaded.end())
        return 0;
    int count = 0;
    for (const int run : held)
        if (found->second.count(run) == 0)
            ++count;
    return count;
}
