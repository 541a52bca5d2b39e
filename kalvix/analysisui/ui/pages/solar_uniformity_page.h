// The solar uniformity tab: the solar grid at the left under a band of small
// buttons and the title; the analysis view places its 3-D view to the right
// of the grid while this page is shown.
#pragma once

#include "kalvix/analysisui/ui/pages/analysis_view_page.h"

class CAnalysisSolarUniformityPage : public CAnalysisViewPage
{
    Q_OBJECT
public:
    CAnalysisSolarUniformityPage(CAnalysisView* view, CResultsSet* set);
    int CreateItems() override;
    int CreateButtons(int flags) override;
    int GetTitleWidth() const { return m_nTitleWidth; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_nTitleWidth = 0;
};
