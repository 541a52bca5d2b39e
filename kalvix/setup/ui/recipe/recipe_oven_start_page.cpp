/*
 * Builds the page for the recipe's oven start and hands nearly all of its logic to a
 * COvenStartControls object, which works on the two combo boxes made here. The constructor creates
 * the widgets first, then that object, then gives it the recipe and the test for a locked recipe.
 * A choice in either box is passed straight to it, and the data exchange shows or stores the start
 * value through it.
 */
#include "kalvix/setup/ui/recipe/recipe_oven_start_page.h"

#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "platform/ui/data_exchange.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace recipe_oven_start_page {
constexpr UINT IDS_OVEN_START_TITLE = 650;
constexpr UINT IDS_OVEN_START_INTRO = 2179;
constexpr UINT IDS_OVEN_START_GIVEN_BY = 2140;
constexpr UINT IDS_RECIPE_START_LOCKED = 40100;
} // namespace recipe_oven_start_page

CRecipeSetupWizardOvenStartDlg::CRecipeSetupWizardOvenStartDlg(CWizard* wizard, CRecipe* recipe, int reflow)
    : CWizardDlgBase(IDD, wizard), m_pRecipe(recipe), m_bReflow(reflow)
{
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    const auto addLabel = [this](int id) {
        auto* label = new QLabel;
        label->setWordWrap(true);
        return AddControl(label, id);
    };
    layout->addWidget(addLabel(IDC_INTRO), 0, 0, 1, 3);
    m_mode = new QComboBox;
    layout->addWidget(AddControl(m_mode, IDC_MODE), 1, 0, 1, 3);
    layout->addWidget(addLabel(IDC_VALUE_CAPTION), 2, 0);
    m_kind = new QComboBox;
    layout->addWidget(AddControl(m_kind, IDC_KIND), 2, 1, 1, 2);
    layout->addWidget(addLabel(IDC_VALUE_NOTE), 3, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_VALUE), 3, 1);
    layout->addWidget(addLabel(IDC_VALUE_UNIT), 3, 2);
    layout->addWidget(addLabel(IDC_LOCKED_NOTE), 4, 0, 1, 3);
    layout->setRowStretch(5, 1);
    // The page's controls exist and carry their ids by now, so the object built here finds them in
    // place. It gets the two boxes as pointers and the page as its host.
    m_start = std::make_unique<COvenStartControls>(this, m_mode, m_kind, reflow != 0);
    m_start->SetRecipe(recipe);
    m_start->SetEditableCheck([this] { return IsEditable(); });
    // The activated signal comes from a choice by the user, not from code that fills the box or
    // sets its index, so FillModes does not call back into OnModeChanged.
    connect(m_mode, qOverload<int>(&QComboBox::activated), this, [this](int) { OnModeChanged(); });
    connect(m_kind, qOverload<int>(&QComboBox::activated), this, [this](int) { OnKindChanged(); });
}

CString CRecipeSetupWizardOvenStartDlg::GetPageTitle()
{
    return oven_setup_wizard_pages::IndustryText(recipe_oven_start_page::IDS_OVEN_START_TITLE);
}

int CRecipeSetupWizardOvenStartDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// Without a recipe nothing can be edited. A protected recipe becomes editable once it is unlocked,
// so the answer can change while the wizard runs and is worked out anew at each call.
bool CRecipeSetupWizardOvenStartDlg::IsEditable() const
{
    return m_pRecipe != nullptr && (!m_pRecipe->IsPasswordProtected() || m_pRecipe->IsUnlocked());
}

BOOL CRecipeSetupWizardOvenStartDlg::OnInitDialog()
{
    using namespace recipe_oven_start_page;
    CWizardDlgBase::OnInitDialog();
    // A kiln or furnace installation names its own start.
    SetDlgItemText(IDC_INTRO, oven_setup_wizard_pages::IndustryText(IDS_OVEN_START_INTRO));
    SetDlgItemText(IDC_VALUE_CAPTION, oven_setup_wizard_pages::IndustryText(IDS_OVEN_START_GIVEN_BY));
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(IDS_RECIPE_START_LOCKED));
    m_start->FillModes();
    return FALSE;
}

void CRecipeSetupWizardOvenStartDlg::OnModeChanged()
{
    m_start->OnModeChanged();
}

void CRecipeSetupWizardOvenStartDlg::OnKindChanged()
{
    m_start->OnKindChanged();
}

void CRecipeSetupWizardOvenStartDlg::OnActivatePage(BOOL show, BOOL forward)
{
    using namespace recipe_oven_start_page;
    if (m_pRecipe == nullptr)
        return;
    // Show runs when the page is reached going forward. Coming back leaves it out, while the lock
    // state below is renewed either way.
    if (show && forward)
        m_start->Show();
    const BOOL editable = IsEditable() ? TRUE : FALSE;
    for (int id : {IDC_MODE, IDC_KIND, IDC_VALUE})
        EnableDlgItem(id, editable);
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(!editable);
    m_mode->setFocus(Qt::OtherFocusReason);
}

void CRecipeSetupWizardOvenStartDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pRecipe == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate)
        m_start->ShowStartValue();
    else
        m_start->Store(pDX);
}
