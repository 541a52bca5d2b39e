#include "kalvix/analysisui/ui/analysis_view.h"

#include "kalvix/foundation/worker_pool.h"

#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/spc/simple_trend_analysis.h"

#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"

#include "platform/ui/registered_message.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QPointer>

#include <map>

#include <algorithm>
#include <vector>
#include <cstdlib>

CAnalysisPage::CAnalysisPage(int pageId, QWidget* parent) : QWidget(parent), m_nPageId(pageId) {}

CAnalysisView* CAnalysisPage::GetAnalysisView() const
{
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget())
        if (auto* view = qobject_cast<CAnalysisView*>(up))
            return view;
    return nullptr;
}

int CAnalysisPage::GetResultsSetIndex() const
{
    return m_nPageId == CAnalysisView::kProbePageId || m_nPageId == CAnalysisView::kSummaryPageId || m_bSummaryPage
               ? -1
               : m_nPageId;
}

void CAnalysisPage::SetPageItem(CAnalysisViewPageItem* item)
{
    m_pItem = item;
    if (item == nullptr)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(item);
}

CAnalysisView::CAnalysisView(QWidget* parent) : QTabWidget(parent)
{
    setDocumentMode(true);
}

CAnalysisView::~CAnalysisView() = default;

bool CAnalysisView::Create(QWidget* parent, const QRect& rect, UINT id)
{
    if (parent == nullptr)
        return false;
    setParent(parent);
    setObjectName(QStringLiteral("AnalysisView%1").arg(id));
    setGeometry(rect);
    // The page shown, by the user or a rebuild, becomes the document's
    // current one through the main view.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        static const UINT tabClicked = RegisterWindowMessage("Analysis View: Tab Clicked");
        if (index >= 0 && parentWidget() != nullptr)
            PostMessage(parentWidget(), tabClicked, static_cast<WPARAM>(index), 0);
    });
    show();
    m_bCreated = true;
    return true;
}

void CAnalysisView::BuildTabControl()
{
    if (!m_options)
        m_options = std::make_unique<CAnalysisViewOptions>();
    if (m_probePage != nullptr)
        return;
    m_probePage = new CAnalysisPage(kProbePageId);
    auto* layout = new QVBoxLayout(m_probePage);
    layout->setContentsMargins(0, 0, 0, 0);
    m_probeList = new QTreeWidget(m_probePage);
    m_probeList->setColumnCount(3);
    m_probeList->setHeaderLabels({tr("Probe"), tr("Label"), tr("Peak")});
    m_probeList->setRootIsDecorated(false);
    m_probeList->setUniformRowHeights(true);
    m_probeList->header()->setStretchLastSection(true);
    layout->addWidget(m_probeList);
    addTab(m_probePage, tr("Probes"));
}

void CAnalysisView::SetResultsOwner(CAnalysisCatalogue* owner)
{
    if (m_owner == nullptr)
        m_owner = owner;
}

void CAnalysisView::ClearAllPages()
{
    // Every page but the probe page goes; the probe list is emptied.
    for (int i = count() - 1; i >= 0; --i) {
        QWidget* page = widget(i);
        if (page == m_probePage)
            continue;
        removeTab(i);
        if (page == m_settingsPage)
            m_settingsPage = nullptr;
        delete page;
    }
    if (m_probeList != nullptr)
        m_probeList->clear();
}

void CAnalysisView::StorePagePositions()
{
    m_nStoredPage = GetPageId(-1);
}

void CAnalysisView::ShowVekfile(CVekfile* run)
{
    m_run = run;
    BuildPages();
}

void CAnalysisView::ShowTrendAnalysis(CSimpleTrendAnalysis* trend, bool force)
{
    if (trend == m_trend && !force)
        return;
    m_trend = trend;
    BuildPages();
}

void CAnalysisView::RebuildPages(bool keepSelection)
{
    const int selected = GetPageId(-1);
    if (keepSelection)
        for (int i = 0; i < count(); ++i)
            if (CAnalysisPage* page = GetPage(i))
                page->m_bKeepState = true;
    const int stored = m_nStoredPage;
    if (keepSelection)
        m_nStoredPage = selected;
    BuildPages();
    m_nStoredPage = stored;
    for (int i = 0; i < count(); ++i)
        if (CAnalysisPage* page = GetPage(i))
            page->m_bKeepState = false;
}

void CAnalysisView::BuildPages()
{
    BuildTabControl();
    ClearAllPages();
    if (m_run != nullptr) {
        FillProbeList();
        for (int i = 0; i < m_run->GetResultsSetCount(); ++i)
            if (CResultsSet* set = m_run->GetResultsSet(i)) {
                // A set named by a string id takes the text of the id.
                CString name = set->GetName();
                if (name.IsEmpty() && set->GetNameId() != 0)
                    name = kalvix::ui::LoadKitString(static_cast<UINT>(set->GetNameId()));
                auto* page = new CAnalysisPage(i);
                AddPage(page, name.IsEmpty() ? tr("Results %1").arg(i + 1) : kalvix::ui::ToQString(name));
                // A reflow or chill set shows in one grid; until a page lays out
                // every analysis of its set, another shows its first
                // analysis's grid.
                if (set->GetAnalysisCount() > 0) {
                    const bool reflow = set->GetCategory() == 1 || set->GetCategory() == 5 || set->GetCategory() == 3;
                    auto* item = new CAnalysisViewPageItem(page, set, reflow ? -1 : 0);
                    page->SetPageItem(item);
                    if (item->CreateGrid(m_run))
                        page->SetGrid(item->GetGrid());
                }
            }
    } else if (m_trend != nullptr) {
        auto* summary = new CAnalysisPage(kSummaryPageId);
        summary->SetSummaryPage(true);
        AddPage(summary, tr("Summary"));
        for (int i = 0; i < m_trend->GetParameterSetCount(); ++i)
            AddPage(new CAnalysisPage(i), tr("Set %1").arg(i + 1));
    }
    // The first run shown opens at the start page; after that the page
    // shown before is shown again when it is still there.
    if (m_run != nullptr && !m_bStartPageUsed) {
        m_bStartPageUsed = true;
        if (m_nStartPage > 0 && m_nStartPage < count()) {
            setCurrentIndex(m_nStartPage);
            return;
        }
    }
    if (m_nStoredPage >= 0)
        SelectPageById(m_nStoredPage);
}

int CAnalysisView::GetHighestProbeNumber() const
{
    return m_run != nullptr ? m_run->GetLargestProbeNumber(true) : -1;
}

bool CAnalysisView::GetSortedProbeIndex(int position, int& index) const
{
    index = 0;
    int local = 0, runIndex = -1;
    if (m_run == nullptr || !m_run->LocateProbe(local, runIndex, position, false))
        return false;
    // The probe's place in run order: the shown runs before its own first.
    int offset = 0;
    if (runIndex >= 0) {
        if (m_run->IsBaseRunShown())
            offset += m_run->GetProbeCount();
        for (int i = 0; i < runIndex; ++i)
            if (const CVekfile* overlay = m_run->GetOverlay(i); overlay != nullptr && m_run->IsOverlayVisible(i))
                offset += overlay->GetProbeCount();
    }
    index = offset + local;
    return true;
}

bool CAnalysisView::GetTemperatureProbeIndex(int globalIndex, int& index) const
{
    index = 0;
    int local = 0, runIndex = -1;
    if (m_run == nullptr || !m_run->LocateProbe(local, runIndex, globalIndex, true))
        return false;
    const CVekfile* own = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
    const CProbeResult* probe = own != nullptr ? own->GetProbeResult(local) : nullptr;
    if (probe == nullptr)
        return false;
    int place = 0;
    for (int i = 0; i < local; ++i)
        if (const CProbeResult* before = own->GetProbeResult(i);
            before != nullptr && before->GetMeasurementType() == probe->GetMeasurementType())
            ++place;
    index = place;
    return true;
}

void CAnalysisView::FillProbeList()
{
    if (m_probeList == nullptr || m_run == nullptr)
        return;
    // Each probe's peak is a pass over its readings: the probes side by side.
    const int probes = std::max(m_run->GetProbeCount(), 0);
    std::vector<double> peaks(static_cast<std::size_t>(probes));
    std::vector<char> hasPeak(static_cast<std::size_t>(probes), 0);
    CWorkerPool::Shared().ForEach(static_cast<std::size_t>(probes), [&](std::size_t p) {
        const CProbeResult* probe = m_run->GetProbeResult(static_cast<int>(p));
        const CMeasurements* values = probe != nullptr ? probe->GetMeasurements() : nullptr;
        if (values == nullptr || values->GetCount() <= 0)
            return;
        const double* v = values->GetValuePointer(0);
        peaks[p] = *std::max_element(v, v + values->GetCount());
        hasPeak[p] = 1;
    });
    QList<QTreeWidgetItem*> rows;
    for (int p = 0; p < probes; ++p) {
        const CProbeResult* probe = m_run->GetProbeResult(p);
        if (probe == nullptr)
            continue;
        QString peak;
        if (hasPeak[static_cast<std::size_t>(p)])
            peak = QString::number(peaks[static_cast<std::size_t>(p)], 'f', 1);
        rows << new QTreeWidgetItem(QStringList{QString::number(probe->GetProbeNumber()),
                                                kalvix::ui::ToQString(m_run->GetProbeLabel(p)), peak});
    }
    m_probeList->addTopLevelItems(rows);
}

int CAnalysisView::AddPage(CAnalysisPage* page, const QString& caption)
{
    if (page == nullptr)
        return -1;
    return addTab(page, caption);
}

CAnalysisPage* CAnalysisView::GetPage(int index) const
{
    return qobject_cast<CAnalysisPage*>(index < 0 ? currentWidget() : widget(index));
}

bool CAnalysisView::IsCurrentPageDataPage() const
{
    const CAnalysisPage* page = GetPage(-1);
    return page != nullptr && page->IsDataPage();
}

int CAnalysisView::GetPageId(int index) const
{
    const CAnalysisPage* page = GetPage(index);
    return page != nullptr ? page->GetPageId() : -1;
}

bool CAnalysisView::SelectPageById(int pageId)
{
    for (int i = 0; i < count(); ++i)
        if (GetPageId(i) == pageId) {
            setCurrentIndex(i);
            return true;
        }
    return false;
}

void CAnalysisView::RefreshSettingsPage()
{
    if (m_settingsPage != nullptr)
        SendMessage(m_settingsPage, kAnalysisPageCommandMessage, kPageCommandRefresh, 0);
}

LRESULT CAnalysisView::SendSelectionToCurrentPage(int first, int second)
{
    QWidget* page = currentWidget();
    if (page == nullptr)
        return 0;
    return SendMessage(page, kAnalysisPageSelectionMessage, static_cast<WPARAM>(first), static_cast<LPARAM>(second));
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

int GetAnalysisFontHeight()
{
    const int height = std::atoi(static_cast<const char*>(kalvix::ui::LoadKitString(24140)));
    return height < 5 || height > 22 ? 10 : height;
}
