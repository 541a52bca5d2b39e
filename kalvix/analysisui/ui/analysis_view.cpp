#include "kalvix/analysisui/ui/analysis_view.h"

#include "kalvix/foundation/member_ptr.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"

#include "platform/ui/registered_message.h"

#include <QHeaderView>
#include <QPointer>

#include <map>

#include <algorithm>
#include <cstdlib>

CAnalysisView::CAnalysisView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(3);
    setHeaderLabels({tr("Probe"), tr("Label"), tr("Peak")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    header()->setStretchLastSection(true);
}

CAnalysisView::~CAnalysisView()
{
    for (CMemberPtrBase*& callback : m_pageCallbacks)
        ReplaceMemberPtr(callback, nullptr);
}

void CAnalysisView::SetPageCallback(EAnalysisPageRequest request, CMemberPtrBase* callback)
{
    if (request >= 0 && request < kPageRequestCount)
        ReplaceMemberPtr(m_pageCallbacks[request], callback);
    else
        delete callback;
}

CMemberPtrBase* CAnalysisView::GetPageCallback(EAnalysisPageRequest request) const
{
    return request >= 0 && request < kPageRequestCount ? m_pageCallbacks[request] : nullptr;
}

void CAnalysisView::RefreshPages()
{
    clear();
    const CVekfile* run = m_runSource ? m_runSource() : nullptr;
    if (run == nullptr)
        return;
    QList<QTreeWidgetItem*> rows;
    for (int p = 0; p < run->GetProbeCount(); ++p) {
        const CProbeResult* probe = run->GetProbeResult(p);
        if (probe == nullptr)
            continue;
        const CMeasurements* values = probe->GetMeasurements();
        QString peak;
        if (values != nullptr && values->GetCount() > 0) {
            const double* v = values->GetValuePointer(0);
            peak = QString::number(*std::max_element(v, v + values->GetCount()), 'f', 1);
        }
        rows << new QTreeWidgetItem(QStringList{QString::number(probe->GetProbeNumber()),
                                                kalvix::ui::ToQString(run->GetProbeLabel(p)), peak});
    }
    addTopLevelItems(rows);
}

namespace {

std::map<WPARAM, QPointer<QWidget>>& BakeChartGraphs()
{
    static std::map<WPARAM, QPointer<QWidget>> graphs;
    return graphs;
}

} // namespace

UINT BakeChartCopyMessage()
{
    static const UINT message = RegisterWindowMessage("Analysis View: Bake Chart Copy");
    return message;
}

WPARAM RegisterBakeChartGraph(QWidget* graph)
{
    static WPARAM next = 1;
    auto& graphs = BakeChartGraphs();
    // Forget the charts that are gone.
    for (auto it = graphs.begin(); it != graphs.end();)
        it = it->second.isNull() ? graphs.erase(it) : std::next(it);
    for (const auto& [token, known] : graphs)
        if (known == graph)
            return token;
    const WPARAM token = next++;
    graphs[token] = graph;
    return token;
}

QWidget* FindBakeChartGraph(WPARAM token)
{
    const auto& graphs = BakeChartGraphs();
    const auto it = graphs.find(token);
    return it == graphs.end() ? nullptr : it->second.data();
}

BOOL PostBakeChartCopy(QObject* mainView, QWidget* graph)
{
    if (mainView == nullptr || graph == nullptr)
        return FALSE;
    return PostMessage(mainView, BakeChartCopyMessage(), RegisterBakeChartGraph(graph), 0);
}

int GetComboFontHeight()
{
    const int height = std::atoi(static_cast<const char*>(kalvix::ui::LoadKitString(24140)));
    return height < 5 || height > 22 ? 10 : height;
}
