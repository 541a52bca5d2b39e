// The look-ups the results export makes in the analysis pane: the page of a
// results set, a page's title and the grid of the page shown.
#include "kalvix/analysisui/ui/analysis_view.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/qt_convert.h"

// Tabs are tried in index order and the first match wins; a page whose results set index is
// negative is passed over.
CAnalysisPage* CAnalysisView::FindResultsSetPage(int kind, int category, int analysisType) const
{
    const CVekfile* run = GetVekfile();
    if (!run)
        return nullptr;
    for (int i = 0; i < count(); ++i) {
        CAnalysisPage* page = GetPage(i);
        const int index = page ? page->GetResultsSetIndex() : -1;
        const CResultsSet* set = index >= 0 ? run->GetResultsSet(index) : nullptr;
        if (!set || set->GetKind() != kind || set->GetCategory() != category)
            continue;
        // A set without a first analysis counts as type 99.
        const int type = set->GetAnalysis(0) ? set->GetAnalysis(0)->GetType() : 99;
        // Kind 1 matches on kind and category alone. Other kinds also compare the low 16 bits of
        // the type, so a request for 0x10005 finds a set of type 5.
        if (kind == 1 || (type & 0xFFFF) == (analysisType & 0xFFFF))
            return page;
    }
    return nullptr;
}

CString CAnalysisView::GetPageTitle(const CAnalysisPage* page) const
{
    // A null page takes the same -1 path as a page that is not among the tabs, and gets an empty
    // title.
    const int index = page ? indexOf(const_cast<CAnalysisPage*>(page)) : -1;
    return index < 0 ? CString() : kalvix::ui::ToCString(tabText(index));
}

// The page's own grid wins over its item's grid; null when neither exists.
CGXGrid* CAnalysisView::GetPageResultsGrid(const CAnalysisPage* page)
{
    if (!page)
        return nullptr;
    if (CGXGrid* grid = page->GetGrid())
        return grid;
    const CAnalysisViewPageItem* item = page->GetPageItem();
    return item ? item->GetGrid() : nullptr;
}

CGXGrid* CAnalysisView::GetCurrentResultsGrid() const
{
    return GetPageResultsGrid(GetPage(currentIndex()));
}
