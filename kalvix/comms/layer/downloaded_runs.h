#pragma once
// CDownloadedRuns: which runs of each logger this program has downloaded
// since it last reset that logger, by the logger (its model and its
// identity, its serial number: loggers of two models may carry the same
// number) and the run's number on it (its event, or its run slot). A reset
// that would erase runs the program left on the logger asks first, and the
// reset screens warn of them; both count here. Of a logger the program has
// downloaded nothing from, only the logger itself can say whether its runs
// were downloaded (its hot-data flag): none counts here.

#include <map>
#include <set>
#include <string>
#include <vector>

class CLoggerAttributes;

class CDownloadedRuns
{
public:
    void NoteDownloaded(const CLoggerAttributes& logger, int run);
    // A run read whose run file was not kept counts as never downloaded.
    void Forget(const CLoggerAttributes& logger, int run);
    // The logger was reset: what it held is gone.
    void NoteErased(const CLoggerAttributes& logger);
    bool WasDownloaded(const CLoggerAttributes& logger, int run) const;
    bool HasDownloadedFrom(const CLoggerAttributes& logger) const { return m_downloaded.count(Key(logger)) != 0; }
    // How many of the runs held (their numbers) were not downloaded; 0 for
    // a logger nothing was downloaded from.
    int CountNotDownloaded(const CLoggerAttributes& logger, const std::vector<int>& held) const;

private:
    // The logger's model and identity; empty for a logger without one.
    static std::string Key(const CLoggerAttributes& logger);

    std::map<std::string, std::set<int>> m_downloaded;
};
