/*
 * Builds the F0 sheet and carries the switches of its data page to and from the F0 display
 * options. BuildPages finds the options at the first analysis of the results set and hands the
 * page a pointer to them; the page reads them in OnInitDialog and writes them back in OnOK. The
 * options are edited in place, with no working copy between, so nothing changes before OnOK runs.
 */
#include "kalvix/analysisui/ui/settings/f0_analysis_property_sheet.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_general.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QVBoxLayout>

// --- the F0 data page

CAnalysisF0DataPropertyPage::CAnalysisF0DataPropertyPage(UINT captionId) : CPropertyPage(IDD_F0_DATA_PAGE)
{
    // The fixed caption steps in when the string resource is missing or empty.
    const CString caption = kalvix::ui::LoadKitString(captionId);
    SetCaption(caption.IsEmpty() ? CString("F0 Data") : caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("F0 on the graph")), IDC_F0_ON_GRAPH));
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("Temperatures on the graph")),
                                 IDC_TEMPERATURE_ON_GRAPH));
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Show the temperature values")),
                                 IDC_SHOW_TEMPERATURE));
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Show decimal reductions")),
                                 IDC_SHOW_DECIMAL_REDUCTION));
    layout->addStretch(1);
}

BOOL CAnalysisF0DataPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_pDisplayOptions != nullptr) {
        kalvix::settings::SetItemChecked(this, IDC_SHOW_TEMPERATURE, m_pDisplayOptions->GetTemperatureValueShown());
        kalvix::settings::SetItemChecked(this, IDC_SHOW_DECIMAL_REDUCTION,
                                         m_pDisplayOptions->GetDecimalReductionShown());
        // Only the value 1 selects the F0 radio; with any other value the temperature radio is
        // checked, so one of the two is set after loading.
        const bool f0 = m_pDisplayOptions->GetF0OnGraphShown() == 1;
        kalvix::settings::SetItemChecked(this, IDC_F0_ON_GRAPH, f0);
        kalvix::settings::SetItemChecked(this, IDC_TEMPERATURE_ON_GRAPH, !f0);
    }
    // The sheet's view options can ask for PU instead of F0. Then the first radio gets another
    // text, while its id and the switch it stands for stay the same.
    const auto* sheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    const CAnalysisViewOptions* options = sheet != nullptr ? sheet->GetViewOptions() : nullptr;
    if (options != nullptr && options->m_bShowPuForFo)
        kalvix::ui::SetControlText(GetDlgItem(IDC_F0_ON_GRAPH), kalvix::ui::LoadKitString(IDS_PU_ON_GRAPH));
    return TRUE;
}

void CAnalysisF0DataPropertyPage::OnOK()
{
    // Without display options the controls were never loaded, so there is nothing to write back.
    if (m_pDisplayOptions == nullptr)
        return;
    m_pDisplayOptions->SetTemperatureValueShown(kalvix::settings::IsItemChecked(this, IDC_SHOW_TEMPERATURE) ? 1 : 0);
    m_pDisplayOptions->SetDecimalReductionShown(
        kalvix::settings::IsItemChecked(this, IDC_SHOW_DECIMAL_REDUCTION) ? 1 : 0);
    // The F0 radio alone decides: the temperature radio is its opposite and is not read.
    m_pDisplayOptions->SetF0OnGraphShown(kalvix::settings::IsItemChecked(this, IDC_F0_ON_GRAPH) ? 1 : 0);
}

// --- the sheet

CF0AnalysisPropertySheet::CF0AnalysisPropertySheet(UINT captionId, QWidget* parent, UINT firstPage,
                                                   CHelpUtility* help, int live)
    : CAnalysisPropertySheet(captionId, parent, firstPage, help, live)
{
    // Set after the base constructor, whose member default is 1.
    m_bTrackParameters = 0;
}

CF0AnalysisPropertySheet::CF0AnalysisPropertySheet(const CString& caption, QWidget* parent, UINT firstPage,
                                                   CHelpUtility* help, int live)
    : CAnalysisPropertySheet(caption, parent, firstPage, help, live)
{
    m_bTrackParameters = 0;
}

CAnalysisF0DataPropertyPage* CF0AnalysisPropertySheet::GetF0DataPage() const
{
    // BuildPages adds the data page as the sheet's sole analysis page, hence index 0. The cast
    // gives null for a page of another class.
    return dynamic_cast<CAnalysisF0DataPropertyPage*>(GetAnalysisPage(0));
}

int CF0AnalysisPropertySheet::BuildPages()
{
    // The old analysis pages go before the checks, so they are removed even when the result is 0.
    RemoveAnalysisPages();
    const CAnalysisViewOptions* options = GetViewOptions();
    if (m_pOwnerPage == nullptr || GetAnalysisView() == nullptr || GetProbeColours() == nullptr || options == nullptr)
        return 0;
    m_bUseDialogFont = options->m_bForceDialogFont;
    m_nFontHeight = options->m_nDialogFontHeight;
    // In the owner page's hidden flags, index 0 stands for the general page and index 1 for the
    // colour page.
    if (!m_pOwnerPage->IsPageHidden(0)) {
        m_pGeneralPage = new CAnalysisPropertyPageGeneral(m_pResultsSet);
        AddPage(m_pGeneralPage);
    }
    if (m_pResultsSet != nullptr) {
        auto* page = new CAnalysisF0DataPropertyPage(options->m_bShowPuForFo ? IDS_PU_DATA_PAGE_CAPTION
                                                                             : IDS_F0_DATA_PAGE_CAPTION);
        // An empty set, or a first analysis with display options of another kind, gives the page
        // null; it is still added, but then neither loads nor stores.
        if (const CAnalysis* first = m_pResultsSet->GetAnalysisCount() > 0 ? m_pResultsSet->GetAnalysis(0) : nullptr)
            page->SetDisplayOptions(dynamic_cast<CF0AnalysisDisplayOptions*>(first->GetDisplayOptions()));
        AddAnalysisPage(page);
    }
    if (!m_pOwnerPage->IsPageHidden(1))
        AddColourPage(true);
    return 1;
}
