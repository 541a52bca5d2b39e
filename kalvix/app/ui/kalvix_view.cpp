#include "kalvix/app/ui/kalvix_view.h"

#include "kalvix/analysisui/ui/analysis_view.h"

#include "platform/ui/registered_message.h"

#include <QApplication>
#include <QClipboard>
#include <QVBoxLayout>

EViewReaction ReactionToHint(int hint, const CHintFlag* flag, bool hasRun)
{
    switch (hint) {
    case 1:
    case 4:
        return hasRun ? EViewReaction::ShowRun : EViewReaction::ClearPages;
    case 2:
        if (!hasRun || (flag != nullptr && (flag->flags & 0x4u) != 0))
            return EViewReaction::Nothing;
        return EViewReaction::ShowRun;
    case 5:
    case 9:
    case 18:
        return EViewReaction::RebuildKeepPage;
    case 10:
    case 25:
    case 30:
    case 31:
    case 32:
        return EViewReaction::ClearPages;
    case 11:
        // With a hint value and a run the pages stay.
        return flag != nullptr && flag->flags != 0 && hasRun ? EViewReaction::Nothing : EViewReaction::ClearPages;
    case 33:
        return hasRun ? EViewReaction::ShowRun : EViewReaction::Nothing;
    default:
        return EViewReaction::Nothing;
    }
}

CKalvixView::CKalvixView(CKalvixDoc* document, QWidget* parent)
    : QWidget(parent), m_document(document), m_pAnalysisView(new CAnalysisView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pAnalysisView);
    m_pAnalysisView->SetRunSource([this]() -> const CVekfile* { return m_document ? m_document->GetVekfile() : nullptr; });
    if (m_document)
        m_document->AddView(this);
    m_copyBakeChart = [](QWidget* graph) { QApplication::clipboard()->setPixmap(graph->grab()); };
    // A chart that went away before the request arrived is left alone.
    kalvix::ui::OnWindowMessage(this, BakeChartCopyMessage(), [this](CWindowMessageEvent& event) -> LRESULT {
        QWidget* graph = FindBakeChartGraph(event.m_wParam);
        if (graph == nullptr || !m_copyBakeChart)
            return 0;
        m_copyBakeChart(graph);
        return 1;
    });
}

CKalvixView::~CKalvixView()
{
    if (m_document)
        m_document->RemoveView(this);
}

void CKalvixView::OnUpdate(int hint, const CHintFlag* flag)
{
    const bool hasRun = m_document != nullptr && m_document->GetVekfile() != nullptr;
    switch (ReactionToHint(hint, flag, hasRun)) {
    case EViewReaction::ShowRun:
    case EViewReaction::RebuildKeepPage:
        m_pAnalysisView->RefreshPages();
        break;
    case EViewReaction::ClearPages:
        m_pAnalysisView->clear();
        break;
    case EViewReaction::Nothing:
        break;
    }
}

int CKalvixView::OnCreate()
{
    return 0;
}

void CKalvixView::CloseAnalysisView()
{
    m_pAnalysisView->clear();
}

void CKalvixView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void CKalvixView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
}

// Stand-in until the analysis view's options are handled here: the views
// hear hint 9 with the hint bits and the probe windows are redrawn.
void CKalvixView::ApplyAnalysisOptionsChange(int, BOOL, DWORD hintBits)
{
    if (m_document == nullptr)
        return;
    CHintFlag flag(hintBits);
    m_document->UpdateAllViews(9, &flag);
    RedrawProbeWindows();
}
