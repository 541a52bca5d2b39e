/*
 * Hosts a graph view inside a wizard page and fills it with the run when the page is entered going
 * forward. The constructor lays down only a placeholder label; the first display that has a run
 * creates the view in its place, and later ones reuse that view. The run pointer must therefore be
 * set before the page is activated, or the placeholder stays.
 */
#include "kalvix/wizard/ui/wizard_graph_results_page.h"

#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/run/vekfile.h"

#include <QLabel>

namespace {

constexpr UINT IDS_GRAPH_RESULTS_TITLE = 830;
constexpr UINT IDS_GRAPH_TITLE = 149;

} // namespace

CWizardGraphResultsDlg::CWizardGraphResultsDlg(CWizard* wizard) : CWizardDlgBase(IDD_WIZARD_GRAPH_RESULTS, wizard)
{
    m_nHelpId = IDD_WIZARD_GRAPH_RESULTS;
    auto* placeholder = new QLabel(this);
    placeholder->setGeometry(7, 7, kWizardPageWidth - 14, kWizardPageHeight - 14);
    AddControl(placeholder, IDC_GRAPH_RESULTS_PLACEHOLDER);
}

CWizardGraphResultsDlg::~CWizardGraphResultsDlg()
{
    // The view is the page's child window; it goes before the page does.
    m_pView.reset();
}

CString CWizardGraphResultsDlg::GetPageTitle()
{
    return LoadWizardString(IDS_GRAPH_RESULTS_TITLE);
}

void CWizardGraphResultsDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (activate && forward)
        ShowRunGraph();
}

void CWizardGraphResultsDlg::ShowRunGraph()
{
    if (!m_pRun)
        return;
    if (!m_pView) {
        m_pView = std::make_unique<CSimpleGraphView>();
        m_pView->SetPanelMargins(4, 6, 3, 8);
        QWidget* placeholder = GetDlgItem(IDC_GRAPH_RESULTS_PLACEHOLDER);
        // Read at this point and not in the constructor, so the view takes the place the
        // placeholder has now.
        const QRect place = placeholder->geometry();
        placeholder->hide();
        m_pView->SetTitleText(LoadWizardString(IDS_GRAPH_TITLE).GetString());
        m_pView->SetTitleVisible(FALSE);
        m_pView->SetLegendVisible(TRUE);
        m_pView->SetZoomEnabled(TRUE);
        m_pView->SetChartStyle(TRUE);
        m_pView->Create(this, IDC_GRAPH_RESULTS_PLACEHOLDER);
        m_pView->setGeometry(place);
        m_pView->raise();
    }
    m_pRun->UpdateFullZoom();
    // Done on each forward visit, so a changed m_pRun also reaches a view that already exists.
    m_pView->SetVekfile(m_pRun, 0, 0, 0, 0);
}
