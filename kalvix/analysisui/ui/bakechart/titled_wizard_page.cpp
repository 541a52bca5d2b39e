/*
 * Gives the wizard pages that derive from it their title, from the string table when the title id
 * is non-zero and otherwise from m_strTitle, plus help by page id and fixed-size placeholder
 * widgets.
 */
#include "kalvix/analysisui/ui/bakechart/titled_wizard_page.h"

#include "kalvix/comms/ui/reset/logger_programming_pages.h"

QWidget* MakeWizardPagePlace(QWidget* parent, int width, int height)
{
    auto* place = new QWidget(parent);
    place->setMinimumSize(width, height);
    place->resize(width, height);
    return place;
}

CTitledWizardPage::CTitledWizardPage(UINT templateId, CWizard* wizard, UINT titleId)
    : CWizardDlgBase(templateId, wizard), m_nTitleId(titleId)
{
    resize(kWizardPageWidth, kWizardPageHeight);
}

int CTitledWizardPage::OnHelp()
{
    return ShowWizardPageHelp(m_nPageId);
}

CString CTitledWizardPage::GetPageTitle()
{
    return m_nTitleId != 0 ? LoadWizardString(m_nTitleId) : m_strTitle;
}
