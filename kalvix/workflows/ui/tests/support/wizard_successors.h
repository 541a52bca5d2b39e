#pragma once
// The page numbers (1-based) a wizard's page leads to, in the order they
// were declared; empty for a last page.

#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <vector>

inline std::vector<int> WizardSuccessorNumbers(const CWizard& wizard, int number)
{
    std::vector<int> numbers;
    const CWizardNode* node = wizard.FindNode(wizard.GetPage(number - 1));
    if (node != nullptr && node->m_pSuccessors)
        for (const CWizardDlgBase* page : *node->m_pSuccessors)
            numbers.push_back(wizard.GetPageNumber(page));
    return numbers;
}
