#include "kalvix/spc/spc_file_search.h"

#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/run_file_filter.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/spc_files.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/archive.h"
#include "platform/afx/system_path.h"

#include <algorithm>

IMPLEMENT_SERIAL(CSPCFileSearch, CFileSearch, VERSIONABLE_SCHEMA | 1)

namespace spc_file_search {
constexpr const char* kTemporaryRun = "TEMPFILE.VEK";

COleDateTime InvalidDate()
{
    COleDateTime date;
    date.SetStatus(COleDateTime::invalid);
    return date;
}

COleDateTime Midnight(const COleDateTime& date)
{
    COleDateTime day;
    day.SetDate(date.GetYear(), date.GetMonth(), date.GetDay());
    return day;
}
} // namespace spc_file_search

CSPCFileSearch::CSPCFileSearch()
    : m_fromDate(spc_file_search::InvalidDate()), m_toDate(spc_file_search::InvalidDate())
{
    SetExcludedName(spc_file_search::kTemporaryRun);
}

CSPCFileSearch::CSPCFileSearch(const CSPCFileSearch& other) : CSPCFileSearch()
{
    *this = other;
}

CSPCFileSearch& CSPCFileSearch::operator=(const CSPCFileSearch& other)
{
    if (&other == this)
        return *this;
    m_bManualSelection = other.m_bManualSelection;
    m_strFolder = other.m_strFolder;
    m_bIncludeSubFolders = other.m_bIncludeSubFolders;
    m_nDateRestriction = other.m_nDateRestriction;
    m_fromDate = other.m_fromDate;
    m_toDate = other.m_toDate;
    m_nPeriodCount = other.m_nPeriodCount;
    m_nPeriodUnit = other.m_nPeriodUnit;
    m_sourceFilter = other.m_sourceFilter;
    m_processFilter = other.m_processFilter;
    m_productFilter = other.m_productFilter;
    return *this;
}

COleDateTime CSPCFileSearch::PeriodStart(const COleDateTime& now, int count, int unit)
{
    using namespace spc_file_search;
    if (count < 1 || count > 365 || now.GetStatus() != COleDateTime::valid)
        return InvalidDate();
    const COleDateTime today = Midnight(now);
    switch (unit) {
    // Today counts as the first of the days and weeks; a month is 30 days
    // before today, so the last month spans 31 calendar days.
    case kDays: return today - COleDateTimeSpan(count - 1, 0, 0, 0);
    case kWeeks: return today - COleDateTimeSpan(7 * count - 1, 0, 0, 0);
    case kMonths: return today - COleDateTimeSpan(30 * count, 0, 0, 0);
    case kYears: {
        // From 29 February the day a leap year later need not exist: the
        // 28th stands in.
        const int year = today.GetYear() - count;
        int day = today.GetDay();
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        if (today.GetMonth() == 2 && day == 29 && !leap)
            day = 28;
        COleDateTime start;
        start.SetDate(year, today.GetMonth(), day);
        return start;
    }
    default: return InvalidDate();
    }
}

int CSPCFileSearch::FilterFlags(const CString& referenceName, int runType, CString& name) const
{
    name.Empty();
    int flags = 0;
    if (!referenceName.IsEmpty()) {
        name = referenceName;
        flags = kRunFilterOverlayName;
    } else if (m_sourceFilter == kProcessFile && !m_processFilter.IsEmpty()) {
        name = m_processFilter;
        flags = kRunFilterProcessName;
    } else if (m_sourceFilter == kProduct && !m_productFilter.IsEmpty()) {
        name = m_productFilter;
        flags = kRunFilterProductName;
    }
    if (runType != 12)
        flags |= kRunFilterRunType;
    return flags;
}

std::vector<SFileObject> CSPCFileSearch::FindRuns(const COleDateTime& now, const CString& referenceName,
                                                  int runType) const
{
    std::vector<SFileObject> runs;
    COleDateTime from, to;
    bool bounded = false;
    if (m_nDateRestriction == kBetweenDates) {
        from = m_fromDate;
        to = m_toDate;
        bounded = true;
    } else if (m_nDateRestriction == kLastPeriod && m_nPeriodUnit != kRuns) {
        from = PeriodStart(now, m_nPeriodCount, m_nPeriodUnit);
        // The period ends with today.
        to = spc_file_search::Midnight(now);
        bounded = true;
    }
    // The last N runs are the N latest by their own starts, read from the
    // files: a copied or generated file is newer than its run.
    const bool latestRuns = m_nDateRestriction == kLastPeriod && m_nPeriodUnit == kRuns;
    CString filterName;
    const int filterFlags = FilterFlags(referenceName, runType, filterName);
    ForEachFileInFolder(m_strFolder, m_bIncludeSubFolders != 0, [&](const CString& name, const CString& path) {
        if (!MatchesPattern(name, "*.vek") || name.CompareNoCase(GetExcludedName()) == 0)
            return;
        CVekStoreInfo info;
        info.m_strPath = path;
        SFileObject run;
        run.m_strPath = path;
        run.m_date = COleDateTime(static_cast<long long>(info.GetCreationTime().GetTime()));
        if (bounded) {
            if (from.GetStatus() != COleDateTime::valid || to.GetStatus() != COleDateTime::valid)
                return;
            // A run starts before its file is written: a file older than the
            // period holds no run of it. Otherwise the run's own start
            // decides (a copied or generated file is newer than its run).
            if (static_cast<double>(run.m_date) < static_cast<double>(from))
                return;
        }
        {
            // The run's header gives its start and kind (the list shows the
            // runs in the order they were made, by their own starts); the
            // filters read only the parts they test.
            CVekfile loaded(0);
            loaded.SetLoadMask(RunFileFilterLoadMask(filterFlags));
            CString error;
            const bool read = LoadVekfile(&loaded, path, error, 0) != 0;
            // A filtered search lists only the runs that show they pass.
            if (filterFlags != 0 && (!read || !RunPassesFileFilter(loaded, filterFlags, filterName, runType)))
                return;
            if (read) {
                const COleDateTime start = loaded.GetStartDateTime();
                if (start.GetStatus() == COleDateTime::valid && start.GetYear() >= 1977 && start.GetYear() <= 2037)
                    run.m_date = start;
                run.m_nRunType = loaded.GetRunType();
            }
        }
        if (bounded) {
            // The to day counts whole.
            const double at = static_cast<double>(run.m_date);
            const bool after = at >= static_cast<double>(spc_file_search::Midnight(to)) + 1.0;
            if (at < static_cast<double>(from) || after)
                return;
        }
        runs.push_back(run);
    });
    std::stable_sort(runs.begin(), runs.end(), [](const SFileObject& a, const SFileObject& b) {
        return static_cast<double>(a.m_date) < static_cast<double>(b.m_date);
    });
    if (latestRuns && m_nPeriodCount >= 0 && static_cast<int>(runs.size()) > m_nPeriodCount)
        runs.erase(runs.begin(), runs.end() - m_nPeriodCount);
    return runs;
}

void CSPCFileSearch::Serialize(CArchive& ar)
{
    using namespace spc_file_search;
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CSPCFileSearch));
        ar << m_bManualSelection << m_strFolder << m_bIncludeSubFolders << m_nDateRestriction;
        StoreTrendDate(ar, m_fromDate);
        StoreTrendDate(ar, m_toDate);
        ar << m_nPeriodCount << m_nPeriodUnit << m_sourceFilter << m_processFilter << m_productFilter;
        return;
    }
    UINT schema = 1;
    ar.ReadClass(RUNTIME_CLASS(CSPCFileSearch), &schema);
    ar >> m_bManualSelection >> m_strFolder >> m_bIncludeSubFolders >> m_nDateRestriction;
    m_fromDate = LoadTrendDate(ar);
    m_toDate = LoadTrendDate(ar);
    ar >> m_nPeriodCount >> m_nPeriodUnit >> m_sourceFilter >> m_processFilter >> m_productFilter;
}
