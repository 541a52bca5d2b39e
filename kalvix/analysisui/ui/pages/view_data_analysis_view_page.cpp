#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page.h"

#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/view_data_grid.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>

CViewDataAnalysisViewPage::CViewDataAnalysisViewPage(CAnalysisView* view, CVekfile* run)
    : CAnalysisViewPage(view, nullptr)
{
    m_nViewDataVisible = 1;
    if (run != nullptr)
        SetVekfile(run);
}

CViewDataAnalysisViewPage::~CViewDataAnalysisViewPage() = default;

int CViewDataAnalysisViewPage::SetVekfile(CVekfile* run)
{
    if (m_pVekfile != nullptr || run == nullptr)
        return 0;
    m_pVekfile = run;
    if (BuildPage() == 0)
        return 0;
    if (m_pOptions != nullptr && m_pOptions->ArePageControlsEnabled())
        return CreateButtons(m_pOptions->m_nPageButtons);
    return 1;
}

int CViewDataAnalysisViewPage::BuildPage()
{
    if (m_pVekfile == nullptr || m_pView == nullptr || m_pParameters == nullptr)
        return 0;
    CreateTitle();
    // The item below the title, over the rest of the page.
    constexpr int kItemTop = 29;
    m_nTopMargin = kItemTop;
    m_pItem = new CViewDataAnalysisViewPageItem(this);
    m_pItem->setObjectName(QStringLiteral("33765"));
    m_pItem->SetViewDataParameters(m_pParameters);
    m_pItem->setGeometry(45, kItemTop, std::max(width() - 50, 0), std::max(height() - kItemTop - 5, 0));
    m_pItem->SetVekfile(m_pVekfile);
    m_pItem->SetTitle(m_strTitle);
    m_pItem->CreateContents();
    m_pItem->show();
    m_items.push_back(m_pItem);
    m_bBuilt = true;
    return 1;
}

void CViewDataAnalysisViewPage::UpdateItems(int reason)
{
    for (CAnalysisViewPageItem* item : m_items)
        item->OnPageUpdate(reason);
    if (reason != kPageUpdateFull)
        CAnalysisViewPage::UpdateItems(reason);
}

int CViewDataAnalysisViewPage::RefreshContents()
{
    for (CAnalysisViewPageItem* item : m_items)
        item->RefreshContents();
    return 1;
}

CViewDataGrid* CViewDataAnalysisViewPage::GetViewDataGrid() const
{
    return m_pItem != nullptr ? m_pItem->GetViewDataGrid() : nullptr;
}

void CViewDataAnalysisViewPage::GetGridPosition(int& topRow, int& leftColumn) const
{
    topRow = leftColumn = 0;
    if (const CViewDataGrid* grid = GetViewDataGrid()) {
        topRow = grid->GetTopRow();
        leftColumn = grid->GetFirstScrolledColumn();
    }
}

void CViewDataAnalysisViewPage::SetGridPosition(int topRow, int)
{
    if (CViewDataGrid* grid = GetViewDataGrid(); grid != nullptr && topRow < grid->GetRowCount())
        grid->SetTopRow(topRow, false);
}
