// How the measurement offset pages and the correction factor pages of a
// report go onto paper: the tables (with the details list above the first
// slice of each) are cut into page slices, page after page, each page
// planned from the one before it. The tables stay the caller's; the plans
// only record which slice of which table lies on each page.
#pragma once

#include "kalvix/reports/printview/results_pagination.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"

#include <vector>

// The report the correction pages belong to: the whole report of a
// correction, a section of a furnace survey report, or of a standard report.
enum class ECorrectionPagesReport
{
    WholeReport,
    FurnaceSurvey,
    Standard,
};

// One slice of an offsets table on a page. startRow -1 marks an entry that
// only keeps the page for the section; it then says where the next page
// goes on (resumeTable, resumeRow).
struct SCOInfo
{
    int table = -1;
    bool headGrid = false;  // the details list is drawn above the slice
    int startRow = -1;
    int endRow = -1;
    CString title;
    CRect rect;
    // The slice does not fit even a page of its own and is drawn clipped.
    bool cut = false;
    int resumeTable = 0;
    int resumeRow = 0;
    int resumeColumn = 0;
};

// One slice of a correction factor table: rows and a band of columns.
struct SLMOInfo : SCOInfo
{
    int startCol = -1;
    int endCol = -1;
};

struct SCorrectionPagesLayout
{
    ECorrectionPagesReport report = ECorrectionPagesReport::WholeReport;
    CRect body;             // the page's body area
    int lineHeight = 0;
    int gap = 0;
    int surveyBand = 0;     // the caption band of a furnace survey report
    int firstPage = 0;      // 0: the section is the whole report
    int freeY = 0;          // the first free height on the first page
};

// A table with the details list printed above its first slice (null when
// it has none) and its caption.
struct SCorrectionTable
{
    IPaginatedGrid* table = nullptr;
    IPaginatedGrid* details = nullptr;
    CString caption;
};

class CCorrectionPagesPlanBase
{
public:
    SCorrectionPagesLayout& Layout() { return m_layout; }
    const SCorrectionPagesLayout& Layout() const { return m_layout; }
    // The tables in print order; a correction factor plan takes each
    // group's reading table followed by its correction table.
    void SetTables(std::vector<SCorrectionTable> tables);
    int GetTableCount() const { return static_cast<int>(m_tables.size()); }
    int GetRecordedPageCount() const { return m_recordedPages; }
    // The width the section needs (the widest slice or details list with
    // their gaps).
    int GetSectionWidth() const { return m_sectionWidth; }
    int GetWidestSlice() const { return m_widestSlice; }

protected:
    void ResetCounts();
    // The top of the section on page p and the extra room above its first
    // entry.
    int PageTop(int page) const;
    int FirstEntryRoom() const;
    bool IsFirstPage(int page) const { return page == m_layout.firstPage; }

    SCorrectionPagesLayout m_layout;
    std::vector<SCorrectionTable> m_tables;
    int m_recordedPages = 0;
    int m_sectionWidth = 0;
    int m_widestSlice = 0;
};

class COffsetPagesPlan : public CCorrectionPagesPlanBase
{
public:
    // Records what of the section lies on page p; false when p does not
    // exist (everything lies on earlier pages).
    bool PaginatePage(int page);
    int GetCOInfoCount(int page) const;
    const SCOInfo* GetCOInfo(int page, int index) const;
    void Reset();

private:
    std::vector<std::vector<SCOInfo>> m_pages;
};

class CCorrectionFactorPagesPlan : public CCorrectionPagesPlanBase
{
public:
    bool PaginatePage(int page);
    int GetLMOInfoCount(int page) const;
    const SLMOInfo* GetLMOInfo(int page, int index) const;
    // Index of the table among the tables, -1 when it is none of them.
    int FindCorrectionTable(const IPaginatedGrid* table) const;
    void Reset();

private:
    std::vector<std::vector<SLMOInfo>> m_pages;
};
