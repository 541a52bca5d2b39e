#include "kalvix/analysisui/ui/bake_chart_child_dialogs.h"

#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"

#include <QListWidget>
#include <QVBoxLayout>

CAnalysisPropertyPageChildDlg::CAnalysisPropertyPageChildDlg(QWidget* parent, CBakeChartAnalysisParameters* workingCopy)
    : QWidget(parent), m_pWorkingCopy(workingCopy)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pList = new QListWidget;
    layout->addWidget(m_pList);
}

CAnalysisPropertyPageChildDlg::~CAnalysisPropertyPageChildDlg() = default;

BOOL CAnalysisPropertyPageChildDlg::UpdateData(BOOL save)
{
    if (!save)
        Refill();
    return TRUE;
}

CAnalysisPropertyPageCureWindowDlg::CAnalysisPropertyPageCureWindowDlg(QWidget* parent,
                                                                       CBakeChartAnalysisParameters* workingCopy)
    : CAnalysisPropertyPageChildDlg(parent, workingCopy)
{
}

void CAnalysisPropertyPageCureWindowDlg::Refill()
{
    m_pList->clear();
    if (m_pWorkingCopy == nullptr)
        return;
    for (int i = 0; i < m_pWorkingCopy->GetCureWindowCount(); ++i) {
        const CCureWindow* window = m_pWorkingCopy->GetCureWindow(i);
        m_pList->addItem(QStringLiteral("%1 (%2 points)")
                             .arg(QString::fromLocal8Bit(window->GetName().GetString()))
                             .arg(window->GetPointCount()));
    }
}

CAnalysisBakeChartDlg::CAnalysisBakeChartDlg(QWidget* parent, CBakeChartAnalysisParameters* workingCopy)
    : CAnalysisPropertyPageChildDlg(parent, workingCopy)
{
}

void CAnalysisBakeChartDlg::Refill()
{
    m_pList->clear();
    if (m_pWorkingCopy == nullptr)
        return;
    for (int i = 0; i < m_pWorkingCopy->GetTargetPointMemoCount(); ++i)
        m_pList->addItem(QString::fromLocal8Bit(m_pWorkingCopy->GetTargetPointMemo(i)->GetText().GetString()));
    for (int i = 0; i < m_pWorkingCopy->GetTargetNoteMemoCount(); ++i)
        m_pList->addItem(QString::fromLocal8Bit(m_pWorkingCopy->GetTargetNoteMemo(i)->GetText().GetString()));
}

void CAnalysisBakeChartDlg::StoreMemoGrid()
{
    // The list only shows the memos; they are edited on the chart.
}

int CAnalysisBakeChartDlg::GetMemoRowCount() const
{
    return m_pList->count();
}
