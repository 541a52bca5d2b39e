// Trend analyses as entries of the document: finding them, adding and
// opening them, taking run files out of them, choosing the parameter set the
// views show, and saving them.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/ui/message_box.h"

#include <filesystem>

namespace {

CString TrendTabTitleOf(const CString& path)
{
    // Only the last extension is cut off: a file named week.12.abc gives the title week.12.
    return CString(std::filesystem::path(static_cast<const char*>(path)).stem().string().c_str());
}

}  // namespace

CSimpleTrendAnalysis* CKalvixDoc::GetTrendAnalysis(int index) const
{
    // -1 stands for the current entry. The range test follows the replacement, so a current index
    // that fits no entry also gives null, as does an entry that is not a trend analysis.
    if (index == -1)
        index = m_nCurrent;
    if (index < 0 || index >= GetEntryCount())
        return nullptr;
    return dynamic_cast<CSimpleTrendAnalysis*>(m_files[static_cast<size_t>(index)].GetObject());
}

int CKalvixDoc::GetTrendAnalysisType(int item) const
{
    const CSimpleTrendAnalysis* trend = GetCurrentTrendAnalysis();
    // A single set answers for any index: only real items count here.
    if (trend == nullptr || item < 0 || item >= trend->GetParametersCount())
        return 99;
    const CTrendAnalysisParameters* parameters = trend->GetParameters(item);
    if (parameters == nullptr || parameters->GetAnalysis() == nullptr)
        return 99;
    return parameters->GetAnalysis()->GetType();
}

CSimpleTrendAnalysis* CKalvixDoc::AddTrendAnalysis()
{
    CWaitCursorScope wait;
    auto* trend = new CSimpleTrendAnalysis;
    // The entry holds the object from here on; the returned pointer is for use, not for deleting.
    AppendEntry(CString(), trend);
    m_nCurrent = GetEntryCount() - 1;
    return trend;
}

int CKalvixDoc::OpenTrendAnalysis(const CString& path)
{
    if (m_frame == nullptr)
        return 0;
    CSimpleTrendAnalysis* trend = AddTrendAnalysis();
    // The entry exists before the file is read, so a failed load, or a missing load routine, has
    // to close it again.
    if (!m_trendFiles.load || !m_trendFiles.load(trend, path)) {
        CloseEntry(-1, TRUE, FALSE);
        return 0;
    }
    if (trend->GetFilePath().IsEmpty())
        trend->SetFilePath(path);
    // The trend gets a plain pointer to options that the document owns, so they must outlive it.
    trend->SetDisplayOptions(m_trendDisplay.get());
    const int tab = m_frame->AddRunTab(TrendTabTitleOf(path), CString(), TRUE, TRUE, -1);
    if (tab >= 0)
        m_nCurrent = tab;
    UpdateAllViews(kHintAdded);
    m_files[static_cast<size_t>(m_nCurrent)].SetPath(path);

    // A search of its own that is meant to run on opening fills an open file
    // list once.
    // So does the SPC search of a trend that looks for new runs when opened.
    const bool folderSearch =
        trend->HasFileSearch() && !trend->IsSearchDone() && trend->IsAutomaticSearch() && !trend->HasFixedFileList();
    const bool spcSearch = trend->GetAutoUpdate() != 0 && !trend->HasFixedFileList();
    if (folderSearch || spcSearch) {
        bool added = false;
        // AddFile stands before the || so that it runs for each file found. With the operands
        // swapped, the first success would stop the calls: of three new files only one would be
        // added.
        if (folderSearch)
            for (const CString& found : trend->RunFileSearch())
                added = trend->AddFile(found) || added;
        if (spcSearch)
            for (const CString& found : trend->FindSpcRuns(COleDateTime::GetCurrentTime(), true))
                added = trend->AddFile(found) || added;
        if (added) {
            // The extrapolation setting must be in place before the computation that uses it. With
            // no file added, nothing is computed here and the entry stays unmodified.
            if (m_options != nullptr)
                trend->SetExtrapolate(m_options->GetExtrapolateSPCResults());
            ComputeTrendAnalysis(trend, TRUE);
            UpdateEntryTitle(TRUE, m_nCurrent);
        }
    }
    CHintFlag flag{kHintFlagNewResults};
    UpdateAllViews(kHintRedraw, &flag);
    UpdateAllViews(kHintNone);
    AddToRecentFiles(path, path);
    return 1;
}

void CKalvixDoc::RemoveTrendFile(int fileIndex)
{
    CSimpleTrendAnalysis* trend = GetCurrentTrendAnalysis();
    if (fileIndex < 0 || trend == nullptr)
        return;
    if (!trend->CanRemoveFile()) {
        AfxMessageBox(692, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The name is read before the removal, because afterwards the index no longer stands for this
    // file.
    const CString name = trend->GetFileName(fileIndex);
    if (!trend->RemoveFile(fileIndex)) {
        AfxMessageBox(2713, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    trend->SetRemovedFileName(name);
    UpdateEntryTitle(TRUE, m_nCurrent);
    UpdateAllViews(kHintAnalysesChanged);
}

void CKalvixDoc::ShowCatalogueCategoryPage(int category)
{
    const int index = FindCatalogueCategory(category);
    if (index >= 0 && m_frame != nullptr && m_frame->SelectAnalysisPage(index))
        SelectResultsSet(index);
}

void CKalvixDoc::SelectResultsSet(int index)
{
    // Remembered for runs and trends alike, even if the trend turns the index down below. A trend
    // tells the views only when a valid index differs from its selected one; other entries send
    // the hint each time, with the live-run flag.
    m_nSelectedResultsSet = index;
    if (CSimpleTrendAnalysis* trend = GetCurrentTrendAnalysis()) {
        if (index >= 0 && index < trend->GetParametersCount() && index != trend->GetSelectedParameters()) {
            trend->SetSelectedParameters(index);
            UpdateAllViews(kHintResultsSetSelected);
        }
        return;
    }
    CHintFlag flag{kHintFlagLiveRun};
    UpdateAllViews(kHintResultsSetSelected, &flag);
}

int CKalvixDoc::SaveTrendEntry(int index, BOOL saveAs)
{
    // Resolved here as well as in GetTrendAnalysis, because the same index goes on to m_files and
    // to the title.
    if (index == -1)
        index = m_nCurrent;
    CSimpleTrendAnalysis* trend = GetTrendAnalysis(index);
    if (trend == nullptr)
        return 0;
    CFileManager& entry = m_files[static_cast<size_t>(index)];
    // Never saved: the routine asks for a name.
    if (entry.GetPath().IsEmpty())
        saveAs = TRUE;
    if (!m_trendFiles.save || !m_trendFiles.save(trend, saveAs))
        return 0;
    // The save routine may have given the trend a new name, so the trend's path is preferred and
    // the entry's old one serves only if that is empty.
    const CString path = trend->GetFilePath().IsEmpty() ? entry.GetPath() : trend->GetFilePath();
    entry.SetPath(path);
    AddToRecentFiles(path, path);
    UpdateEntryTitle(FALSE, index);
    return 1;
}
