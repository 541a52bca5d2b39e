/*
 * Shows a reflow recipe's temperatures and two-way choice on one page and writes them back when
 * the sheet saves. The constructor builds the controls, OnInitDialog adds the unit captions, and
 * OnSetActive fits the recipe to the oven, settles m_bEditable and then fills the fields through
 * UpdateData. DoDataExchange hands both directions to ExchangeReflowLimits, and stores nothing
 * while m_bEditable is false.
 */
#include "kalvix/setup/ui/recipe/process_recipe_reflow_page.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/recipe/reflow_analysis_parameters_page.h"
#include "platform/ui/data_exchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace process_recipe_reflow_page {
// OnSetActive shows recipes of this type and the next without letting them be changed.
constexpr int kReflowWaveSolderType = 7;
constexpr int kReflowWaveSolderType2 = 11;
// Indexed by row together with kReflowUnitIds, so both must follow the order of the id list in the
// constructor's loop.
constexpr const char* kReflowEditNames[] = {"Reflow", "Limit 2", "Limit 3", "Limit 4", "Limit 5", "Slope level"};
// The unit caption beside each edit, in the edits' order.
constexpr int kReflowUnitIds[] = {2137, 33851, 33852, 5510, 33615, 33618};
} // namespace process_recipe_reflow_page

// The page's tab caption.
constexpr UINT kRecipeReflowPageCaption = 38625;

CPPageProcessRecipeReflowDlg::CPPageProcessRecipeReflowDlg(CPSheetProcess* sheet, BOOL recipePassword)
    : CPropertyPage(IDD, kRecipeReflowPageCaption), m_pSheet(sheet), m_bRecipePassword(recipePassword)
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    for (int id : {IDC_REFLOW, IDC_LIMIT2, IDC_LIMIT3, IDC_LIMIT4, IDC_LIMIT5, IDC_SLOPE_LEVEL}) {
        layout->addWidget(new QLabel(QString::fromLatin1(process_recipe_reflow_page::kReflowEditNames[row])), row, 0);
        auto* edit = new QLineEdit;
        layout->addWidget(AddControl(edit, id), row, 1);
        layout->addWidget(AddControl(new QLabel, process_recipe_reflow_page::kReflowUnitIds[row]), row, 2);
        ++row;
        // Qt emits textEdited for typing but not for setText, so filling the page does not mark
        // the sheet as modified.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (m_pSheet)
                m_pSheet->SetModified(1);
        });
    }
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("First")), IDC_CHOICE0), row, 0);
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("Second")), IDC_CHOICE1), row++, 1);
    layout->addWidget(AddControl(new QLabel, IDC_NOT_EDITABLE), row, 0, 1, 3);
}

CPPageProcessRecipeReflowDlg::~CPPageProcessRecipeReflowDlg() = default;

// Gives null without a sheet or file, and also when the file's recipe is not a CReflowRecipe, so a
// page shown for another recipe class leaves its fields alone.
CReflowRecipe* CPPageProcessRecipeReflowDlg::Recipe() const
{
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    return file ? dynamic_cast<CReflowRecipe*>(file->GetRecipe()) : nullptr;
}

BOOL CPPageProcessRecipeReflowDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Every edit shows its temperature in the user's unit.
    if (const IAppServices* app = GetAppServices())
        if (const CUnitsFormatter* formatter = app->GetUnitsFormatter())
            for (int id : process_recipe_reflow_page::kReflowUnitIds)
                SetDlgItemString(this, id, CString(formatter->GetTemperatureUnitText().c_str()));
    SetDlgItemString(this, IDC_NOT_EDITABLE, CString(LoadStringText(IDS_NOT_EDITABLE).c_str()));
    GetDlgItem(IDC_REFLOW)->setFocus(Qt::OtherFocusReason);
    // FALSE tells the framework, by the MFC convention, that the focus was already set here.
    return FALSE;
}

BOOL CPPageProcessRecipeReflowDlg::OnSetActive()
{
    using namespace process_recipe_reflow_page;
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    CReflowRecipe* recipe = Recipe();
    // A null file makes Recipe() null too, so the first test keeps GetOven from being called
    // without a file.
    if (recipe == nullptr || file->GetOven() == nullptr)
        return TRUE;
    // The recipe is fitted before UpdateData below, so the fields show the fitted values.
    if (!recipe->IsCompatibleWithOven(file->GetOven(), 1))
        recipe->AdaptToOven(*file->GetOven());
    m_bEditable = !file->IsPasswordProtected() || file->IsUnlocked();
    // The recipe's own lock counts only when the sheet was opened with recipePassword. Without it,
    // a locked recipe in an unlocked file can still be edited here.
    if (m_bRecipePassword && recipe->IsPasswordProtected() && !recipe->IsUnlocked())
        m_bEditable = false;
    // A wave-solder recipe's reflow values are only shown.
    const int type = recipe->GetRecipeType();
    if (type == kReflowWaveSolderType || type == kReflowWaveSolderType2)
        m_bEditable = false;
    // Nor may a read-only set-up's be changed under a prediction of mode 3.
    if (m_pSheet->IsReadOnly() && m_pSheet->GetPredictionMode() == 3)
        m_bEditable = false;
    // Filling works for a locked page too, since DoDataExchange turns away only the saving
    // direction.
    UpdateData(FALSE);
    for (int id : {IDC_REFLOW, IDC_LIMIT2, IDC_LIMIT3, IDC_LIMIT4, IDC_LIMIT5, IDC_SLOPE_LEVEL, IDC_CHOICE0, IDC_CHOICE1})
        EnableDlgItem(this, id, m_bEditable ? TRUE : FALSE);
    GetDlgItem(IDC_NOT_EDITABLE)->setVisible(!m_bEditable);
    return TRUE;
}

void CPPageProcessRecipeReflowDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    CReflowRecipe* recipe = Recipe();
    const IAppServices* app = GetAppServices();
    const CUnitsFormatter* formatter = app ? app->GetUnitsFormatter() : nullptr;
    if (recipe == nullptr || formatter == nullptr)
        return;
    // A page that may not change the recipe leaves it as it is, rounding
    // of the shown values included.
    if (pDX->m_bSaveAndValidate && !m_bEditable)
        return;
    // The structure pairs positionally with the controls: the six edits first, then the two radio
    // buttons.
    ExchangeReflowLimits(this, pDX, recipe,
                         SReflowLimitControls{IDC_REFLOW, IDC_LIMIT2, IDC_LIMIT3, IDC_LIMIT4, IDC_LIMIT5, IDC_SLOPE_LEVEL,
                                              IDC_CHOICE0, IDC_CHOICE1, 0});
}

BOOL CPPageProcessRecipeReflowDlg::OnQueryCancel()
{
    return m_pSheet ? m_pSheet->QueryCancelFrom(this) : TRUE;
}
