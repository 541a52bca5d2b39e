/*
 * Edits the reflow limits held by the recipe itself and keeps no copies of them in the page.
 * DoDataExchange passes the recipe and the control ids to ExchangeReflowLimits, which serves both
 * showing and saving. EnableFields decides what can be edited, from m_bEditable and from whether
 * the recipe has a slopes analysis, and runs at each change of the editable flag and before each
 * load.
 */
#include "kalvix/setup/ui/recipe/process_analysis_reflow_page.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/recipe/reflow_analysis_parameters_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <tuple>

namespace process_analysis_reflow_page {
// The captions that carry the temperature unit.
constexpr int kReflowPageUnitIds[] = {2137, 33851, 33852, 33615, 33618, 5510};
} // namespace process_analysis_reflow_page

CPPageProcessAnalysisReflowDlg::CPPageProcessAnalysisReflowDlg(QWidget* parent, CReflowRecipe* recipe, CVekfile* run,
                                                               int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pRecipe(recipe), m_pRun(run), m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    // Each entry gives one row of caption, edit and unit. The row number goes up only with the
    // unit label, so six entries fill rows 0 to 5, the radio buttons share row 6 and the stretch
    // goes to row 7.
    for (auto [caption, editId, unitId] : {std::tuple{"Reflow temperature:", IDC_REFLOW, 2137},
                                           std::tuple{"Rise timed from:", IDC_LIMIT2, 33851},
                                           std::tuple{"to:", IDC_LIMIT3, 33852},
                                           std::tuple{"Rise to the peak from:", IDC_LIMIT4, 5510},
                                           std::tuple{"Temperature difference:", IDC_LIMIT5, 33615},
                                           std::tuple{"Slope reference:", IDC_REFERENCE, 33618}}) {
        auto* label = new QLabel(QString::fromLatin1(caption));
        // Only the slope reference's caption gets a control id; the other captions are plain
        // labels that cannot be found by id.
        layout->addWidget(editId == IDC_REFERENCE ? AddControl(label, IDC_REFERENCE_LABEL) : label, row, 0);
        layout->addWidget(AddControl(new QLineEdit, editId), row, 1);
        layout->addWidget(AddControl(new QLabel, unitId), row++, 2);
    }
    // Qt makes radio buttons with the same parent exclusive, so choosing one of this pair clears
    // the other without a button group.
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("First")), IDC_OPTION_CLEAR), row, 0);
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("Second")), IDC_OPTION_SET), row++, 1);
    layout->setRowStretch(row, 1);
    layout->setColumnStretch(3, 1);
}

CPPageProcessAnalysisReflowDlg::~CPPageProcessAnalysisReflowDlg() = default;

BOOL CPPageProcessAnalysisReflowDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const IAppServices* app = GetAppServices();
    const CUnitsFormatter* formatter = app ? app->GetUnitsFormatter() : nullptr;
    // The ids in kReflowPageUnitIds repeat the unit ids of the constructor's rows; a unit label
    // missing from that list would stay blank.
    if (formatter != nullptr && m_pRecipe != nullptr)
        for (int id : process_analysis_reflow_page::kReflowPageUnitIds)
            if (GetDlgItem(id) != nullptr)
                SetDlgItemText(id, CString(formatter->GetTemperatureUnitText().c_str()));
    GetDlgItem(IDC_REFLOW)->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CPPageProcessAnalysisReflowDlg::EnableFields()
{
    for (int id : {IDC_REFLOW, IDC_LIMIT2, IDC_LIMIT3, IDC_LIMIT4, IDC_LIMIT5, IDC_OPTION_CLEAR, IDC_OPTION_SET})
        EnableDlgItem(id, m_bEditable);
    // Without a slopes analysis there is no reference temperature to edit.
    const bool slopes = m_pRecipe && m_pRecipe->FindAnalysisParameters(CSlopeAnalysisParameters::kTypeCode, 0);
    // A missing recipe counts as having no slopes analysis. The field is enabled only when the
    // page is editable and the analysis exists.
    EnableDlgItem(IDC_REFERENCE, m_bEditable && slopes ? TRUE : FALSE);
}

void CPPageProcessAnalysisReflowDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    EnableFields();
}

void CPPageProcessAnalysisReflowDlg::OnShowPage()
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    // A non-null options pointer implies a non-null app, so app can be used in the last test.
    if (m_pRecipe == nullptr || options == nullptr || app->GetUnitsFormatter() == nullptr)
        return;
    if (m_nProbeCount == 0)
        m_nProbeCount = options->GetDefaultNumberOfProbes();
    // Repeated at every show because a slopes analysis may have been added to or removed from the
    // recipe since the last one.
    EnableFields();
    UpdateData(FALSE);
}

void CPPageProcessAnalysisReflowDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    const IAppServices* app = GetAppServices();
    if (m_pRecipe == nullptr || app == nullptr || app->GetUnitsFormatter() == nullptr)
        return;
    // A page that may not change the recipe leaves it as it is, rounding of
    // the shown values included.
    if (pDX->m_bSaveAndValidate && !m_bEditable)
        return;
    // The ids are matched to the structure's fields by position alone. Two swapped ids would still
    // compile, but would tie an edit to the wrong limit.
    ExchangeReflowLimits(this, pDX, m_pRecipe,
                         SReflowLimitControls{IDC_REFLOW, IDC_LIMIT2, IDC_LIMIT3, IDC_LIMIT4, IDC_LIMIT5, IDC_REFERENCE,
                                              IDC_OPTION_CLEAR, IDC_OPTION_SET, 0});
}
