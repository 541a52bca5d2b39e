// A wizard of one page for the page tests: the maker builds the page when
// the wizard makes its pages.
#pragma once

#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <functional>
#include <utility>

class COnePageTestWizard : public CWizard
{
public:
    using Maker = std::function<CWizardDlgBase*(CWizard*)>;
    explicit COnePageTestWizard(Maker maker) : CWizard(309, nullptr, 1, -1), m_maker(std::move(maker)) {}
    int CreatePages() override
    {
        page = m_maker(this);
        AddPage(page, page->m_nPageId != 0 ? page->m_nPageId : 1);
        return 1;
    }
    int DefineSequence() override
    {
        SetNextPage(1, -1);
        return 1;
    }
    CWizardDlgBase* page = nullptr;

private:
    Maker m_maker;
};
