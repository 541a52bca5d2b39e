/*
 * Edits the name of a results set: OnInitDialog remembers the name it shows, and OnOK compares the
 * field with it and writes a changed name straight to the set.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_general.h"

#include "kalvix/analysis/results_set.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"

#include <QFormLayout>
#include <QLineEdit>

CAnalysisPropertyPageGeneral::CAnalysisPropertyPageGeneral(CResultsSet* set)
    : CPropertyPage(IDD_ANALYSIS_GENERAL_PAGE), m_pResultsSet(set)
{
    SetCaption("General");
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Name"), AddControl(new QLineEdit, IDC_ANALYSIS_SET_NAME));
}

BOOL CAnalysisPropertyPageGeneral::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_pResultsSet == nullptr)
        return TRUE;
    // A set named by a text id shows that text, as its tab does.
    m_strInitialName = m_pResultsSet->GetName();
    if (m_strInitialName.IsEmpty() && m_pResultsSet->GetNameId() != 0)
        m_strInitialName = kalvix::ui::LoadKitString(static_cast<UINT>(m_pResultsSet->GetNameId()));
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_ANALYSIS_SET_NAME)) {
        kalvix::ui::SetControlText(edit, m_strInitialName);
        edit->selectAll();
    }
    return TRUE;
}

void CAnalysisPropertyPageGeneral::OnOK()
{
    if (m_pResultsSet == nullptr)
        return;
    UpdateData(TRUE);
    const CString name = kalvix::ui::GetControlText(GetDlgItem(IDC_ANALYSIS_SET_NAME));
    // An empty field brings up a message and leaves the set with the name it had.
    if (name.IsEmpty()) {
        AfxMessageBox(IDS_EMPTY_SET_NAME, MB_ICONEXCLAMATION);
        return;
    }
    // The test keeps a set named by a text id as it is: its shown text, left unedited, equals the
    // initial name and is not stored as a name of its own.
    if (name != m_strInitialName)
        m_pResultsSet->SetName(name);
}
