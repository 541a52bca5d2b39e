#include "kalvix/app/ui/kalvix_view.h"

#include "kalvix/analysisui/ui/analysis_view.h"

#include "platform/ui/registered_message.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>
#include <QVBoxLayout>

EViewReaction ReactionToHint(int hint)
{
    switch (hint) {
    case 0:
    case kHintRedraw:
    case kHintDownloaded:
    case kHintAdded:
    case kHintEditToolClosed:
    case kHintCurveEditingEnded:
        return EViewReaction::RefreshAll;
    case kHintClosing:
    case kHintPredictionLeft:
        return EViewReaction::ClearPages;
    case 34:
    case 39:
        return EViewReaction::RefreshResults;
    default:
        return EViewReaction::Nothing;
    }
}

CKalvixView::CKalvixView(CKalvixDoc* document, QWidget* parent)
    : QWidget(parent), m_document(document), m_analysis(new CAnalysisView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_analysis);
    m_analysis->SetRunSource([this]() -> const CVekfile* { return m_document ? m_document->GetVekfile() : nullptr; });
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

void CKalvixView::OnUpdate(int hint, const SHintFlag* flag)
{
    (void)flag;
    switch (ReactionToHint(hint)) {
    case EViewReaction::RefreshAll:
    case EViewReaction::RefreshResults:
        m_analysis->RefreshPages();
        break;
    case EViewReaction::ClearPages:
        // The entry is still there: the rows go now, the next current entry's
        // rows come once the close has finished.
        m_analysis->clear();
        QTimer::singleShot(0, this, [this] { m_analysis->RefreshPages(); });
        break;
    case EViewReaction::Nothing:
        break;
    }
}

void CKalvixView::PrepareToClose()
{
    m_analysis->clear();
}
