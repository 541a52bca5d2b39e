/*
 * Keeps a set of run numbers under a text key for each logger, which every operation builds afresh
 * from the logger's attributes.
 */
#include "kalvix/comms/layer/downloaded_runs.h"

#include "kalvix/logger/logger_attributes.h"

std::string CDownloadedRuns::Key(const CLoggerAttributes& logger)
{
    const CString identity = logger.GetIdentityString(0);
    // An empty key is never stored, so later lookups for such a logger find nothing.
    if (identity.IsEmpty())
        return std::string();
    return std::to_string(logger.GetLoggerType()) + "/" + identity.str();
}

void CDownloadedRuns::NoteDownloaded(const CLoggerAttributes& logger, int run)
{
    const std::string key = Key(logger);
    if (!key.empty() && run >= 0)
        m_downloaded[key].insert(run);
}

void CDownloadedRuns::Forget(const CLoggerAttributes& logger, int run)
{
    const auto found = m_downloaded.find(Key(logger));
    // The entry stays even when its set becomes empty: the logger still counts as downloaded from,
    // and its held runs count as not downloaded.
    if (found != m_downloaded.end())
        found->second.erase(run);
}

void CDownloadedRuns::NoteErased(const CLoggerAttributes& logger)
{
    m_downloaded.erase(Key(logger));
}

bool CDownloadedRuns::WasDownloaded(const CLoggerAttributes& logger, int run) const
{
    const auto found = m_downloaded.find(Key(logger));
    return found != m_downloaded.end() && found->second.count(run) != 0;
}

int CDownloadedRuns::CountNotDownloaded(const CLoggerAttributes& logger, const std::vector<int>& held) const
{
    const auto found = m_downloaded.find(Key(logger));
    if (found == m_downloaded.end())
        return 0;
    // With runs 1 and 2 downloaded and 1, 2 and 3 held, the count is 1.
    int count = 0;
    for (const int run : held)
        if (found->second.count(run) == 0)
            ++count;
    return count;
}
