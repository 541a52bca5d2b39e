/*
 * Runs a modal two-page sheet over copies of the feature and analysis entries, and writes the
 * copies back only when the sheet ends with IDOK. Each page builds its grid in OnInitDialog,
 * refills it whenever the page comes to the front, and reads the check boxes into its list during
 * a saving data exchange. The lists belong to RunCustomizeSheet; the pages and grids only point at
 * them.
 */
#include "kalvix/app/ui/customise/customize_property_sheet.h"

#include "kalvix/app/customise_rows.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/ui/customise/customizeable_features_grid.h"
#include "kalvix/foundation/ui/app_services.h"
#include "platform/ui/data_exchange.h"

#include <QPushButton>
#include <QVBoxLayout>

CCustomizePageDlg::CCustomizePageDlg(UINT templateId, UINT captionId, std::vector<CCustomizeableFeature>* list,
                                     bool analyses)
    : CPropertyPage(templateId, captionId), m_list(list), m_analyses(analyses)
{
}

CCustomizePageDlg::~CCustomizePageDlg() = default;

BOOL CCustomizePageDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    m_grid = new CCustomizeableFeaturesGrid(m_list, m_analyses, this);
    m_grid->Initialize();
    layout->addWidget(m_grid);
    m_grid->EnableNotification(GXNB_STYLECHANGED, FALSE);
    m_grid->SetUpGrid();
    // Only the analyses page follows the marks as they change.
    m_grid->EnableNotification(GXNB_STYLECHANGED, m_analyses ? TRUE : FALSE);
    return FALSE;
}

BOOL CCustomizePageDlg::OnSetActive()
{
    CPropertyPage::OnSetActive();
    if (m_grid != nullptr)
        m_grid->FillGrid();
    return TRUE;
}

void CCustomizePageDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Only the saving direction does work here, since OnSetActive fills the grid. A page whose
    // OnInitDialog has not run has no grid, and its list keeps the marks it was copied with.
    if (pDX->m_bSaveAndValidate && m_grid != nullptr)
        m_grid->ReadChecks();
}

CCustomizePropertySheet::CCustomizePropertySheet(QWidget* parent, UINT selectPage)
    : CResizingPropertySheet(kCaption, parent, selectPage)
{
    // Help (the button or F1) shows the topic of the page in front.
    ConnectHelp([this] { OnHelp(); });
}

void CCustomizePropertySheet::OnHelp()
{
    CPropertyPage* page = GetActivePage();
    IAppServices* services = GetAppServices();
    // The template id doubles as the help topic: 3376 for the general page, 3377 for the analyses
    // page.
    if (page != nullptr && services != nullptr)
        services->ShowDialogHelp(page->GetTemplateId());
}

BOOL CCustomizePropertySheet::OnInitDialog()
{
    const BOOL result = CResizingPropertySheet::OnInitDialog();
    if (GetApplyButton() != nullptr)
        GetApplyButton()->hide();
    return result;
}

int RunCustomizeSheet(CCustomizeableFeatures& features, QWidget* parent)
{
    // The pages hold pointers to these two vectors, so both are declared before the pages and
    // outlive them.
    std::vector<CCustomizeableFeature> featureCopies = CopyCustomiseFeatures(features);
    std::vector<CCustomizeableFeature> analysisCopies = CopyCustomiseAnalyses(features);
    CCustomizePropertySheet sheet(parent, 0);
    CCustomizeGeneralPropertyPageDlg general(&featureCopies);
    CCustomizeAnalysesPropertyPageDlg analyses(&analysisCopies);
    sheet.AddPage(&general);
    sheet.AddPage(&analyses);
    const int result = static_cast<int>(sheet.DoModal());
    if (result == IDOK)
        WriteBackCustomisation(features, featureCopies, analysisCopies);
    return result;
}
