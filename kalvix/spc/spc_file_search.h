#pragma once
// What an SPC searches: a folder (with its sub-folders), a period (all
// dates, between two days, or the last N days, weeks, months, years or runs)
// and the runs of one process file or one product (matched by name). The
// program's temporary run file is never found.

#include "kalvix/spc/file_object.h"
#include "kalvix/storage/file_list.h"
#include "platform/afx/datetime.h"

#include <vector>

class CSPCFileSearch : public CFileSearch
{
    DECLARE_SERIAL(CSPCFileSearch)
public:
    // The source filter.
    enum ERestriction { kAllRuns = 0, kProcessFile = 1, kProduct = 2 };
    enum EDateRestriction { kAllDates = 0, kBetweenDates = 1, kLastPeriod = 2 };
    enum EPeriodUnit { kDays = 0, kWeeks = 1, kMonths = 2, kYears = 3, kRuns = 4 };

    CSPCFileSearch();
    CSPCFileSearch(const CSPCFileSearch& other);
    CSPCFileSearch& operator=(const CSPCFileSearch& other);

    int GetRestriction() const { return m_sourceFilter; }
    void SetRestriction(int restriction) { m_sourceFilter = restriction; }
    CString GetProcessFileName() const { return m_processFilter; }
    void SetProcessFileName(const CString& name) { m_processFilter = name; }
    CString GetProductName() const { return m_productFilter; }
    void SetProductName(const CString& name) { m_productFilter = name; }

    int m_bManualSelection = 0;
    CString m_strFolder;
    int m_bIncludeSubFolders = 1;
    int m_nDateRestriction = kAllDates;
    COleDateTime m_fromDate;
    COleDateTime m_toDate;
    int m_nPeriodCount = 0;
    int m_nPeriodUnit = kDays;

    // The first day (midnight) of "the last count units" that end with the
    // day of now: the last day is today, the last week today and the six
    // days before, the last month 31 days, the last year from the same date
    // (28 February for 29 February). Runs have no start; invalid for a
    // count outside 1 to 365.
    static COleDateTime PeriodStart(const COleDateTime& now, int count, int unit);
    // The run files (".vek") of the folder that the period takes, oldest
    // first. Without a period a run is dated by its file's creation time;
    // with one by its own start (the file's time when that is not valid).
    // With a reference name only the runs made against that reference run
    // (overlaid on it) are found; otherwise the source filter's process
    // file or product, when named, must be the run's.
    // A run type other than 12 (any) finds only runs of that type.
    std::vector<SFileObject> FindRuns(const COleDateTime& now, const CString& referenceName = CString(),
                                      int runType = 12) const;
    // The run tests (ERunFileFilter) the search asks and the name they test.
    int FilterFlags(const CString& referenceName, int runType, CString& name) const;

    void Serialize(CArchive& ar) override;

private:
    int m_sourceFilter = kAllRuns;
    CString m_processFilter;
    CString m_productFilter;
};
