// The limit lines of the profile chart.
#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/model/run/vekfile.h"

void CGraphView::FillLimitLines(CVekfile* run)
{
    if (m_limitLines == nullptr || run == nullptr)
        return;
    m_limitLines->SetVisible(FALSE);
}
