#include "kalvix/prediction/ui/animation_board_view.h"

#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"

CAnimationBoardView::CAnimationBoardView(QWidget* parent, CPredictor* predictor,
                                         C2DArray<CDegreesC>* nodeTemperatures)
    : m_window(new CGNodedPcbWindow), m_predictor(predictor), m_nodeTemperatures(nodeTemperatures)
{
    m_window->setParent(parent);
    m_window->setObjectName(QStringLiteral("LargePCBWindowOpenIdf"));
    m_window->setMinimumSize(200, 120);
    // The board map: solid board coloured by value, component outlines,
    // holes and probes, seen from above with the user's own view.
    m_window->SetShowArrow(1);
    m_window->SetShowBoard(1);
    m_window->SetShowComponents(1);
    m_window->SetComponentOutlinesOnly(1);
    m_window->SetShowGrid(0);
    m_window->SetShowHoles(1);
    m_window->SetShowProbes(1);
    m_window->SetColourCellsByValue(1);
    m_window->SetViewFromAbove(1);
    m_window->SetViewSettingAndRebuild(0);
    m_window->SetViewSetting(0);
    m_window->SetNodeValueHandler(
        [this](int request, int x, int y, double* value) { return GetPcbNodeValue(request, x, y, value); });
    // The board map (one trace per display block) is what colours the
    // board; a prediction that has only its probes' run gets its map for
    // the recipe it predicted, before the board's blocks are laid out.
    if (m_predictor) {
        m_predictor->GetOrPredictBoardMap();
        m_window->SetProduct(dynamic_cast<const CNodedPcb*>(m_predictor->GetProduct()));
    }
}

// The window belongs to its parent, which deletes it.
CAnimationBoardView::~CAnimationBoardView()
{
    if (m_window)
        m_window->SetNodeValueHandler({});
}

QWidget* CAnimationBoardView::GetWidget()
{
    return m_window;
}

void CAnimationBoardView::ShowTimeIndex(int index)
{
    if (m_predictor && m_nodeTemperatures)
        m_predictor->ComputeNodeTemperatures(index, m_nodeTemperatures);
    m_window->SetTimeIndex(index);
}

void CAnimationBoardView::ShowNodeGrid(bool show)
{
    if (m_window)
        m_window->SetShowGrid(show ? 1 : 0);
}

int CAnimationBoardView::GetPcbNodeValue(int request, int x, int y, double* value) const
{
    if (request != CGNodedPcbWindow::kValueRequest)
        return 0;
    // Without a prediction or a table the block keeps no value.
    if (m_predictor && m_nodeTemperatures && value && m_nodeTemperatures->GetAt(y, x))
        *value = m_predictor->GetNodeTemperature(x, y, m_nodeTemperatures).GetCelsius();
    return 2;
}

AnimationBoardViewFactory CAnimationBoardView::Factory(CPredictor* predictor, C2DArray<CDegreesC>* nodeTemperatures)
{
    return [predictor, nodeTemperatures](QWidget* parent) -> std::unique_ptr<IAnimationBoardView> {
        return std::make_unique<CAnimationBoardView>(parent, predictor, nodeTemperatures);
    };
}
