/*
 * Shows the temperature limits of a reflow recipe in a wizard page and writes the edited values
 * back to it. The page is built in one of two forms, one ending in a line speed field, the other
 * in fields for the peak spread and the slope. Data takes one route both ways: DoDataExchange
 * picks the control ids for the form and hands them to ExchangeReflowLimits, which loads or stores
 * depending on the direction in pDX. Page and exchange function share no state except the recipe,
 * the controls and the ids passed between them. The recipe pointer may be null; the page then
 * shows and stores nothing.
 */
#include "kalvix/setup/ui/recipe/reflow_analysis_parameters_page.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace reflow_analysis_parameters_page {
constexpr UINT IDS_REFLOW_STAGE_TITLE = 1296;
constexpr UINT IDS_REFLOW_STAGE_SPEED_LABEL = 383;
constexpr UINT IDS_REFLOW_STAGE_REVERSED = 33875;
constexpr UINT IDS_REFLOW_STAGE_LOCKED = 40100;
constexpr int kReflowStageTimedType = 9;
// Without product limits: 1 mm/min to about 10 m/min, in mm per ms.
constexpr double kReflowStageLowestSpeed = 1.666667e-5;
// In mm per ms, so 0.166 * 60000 gives 9960 mm/min.
constexpr double kReflowStageHighestSpeed = 0.166;
constexpr int kReflowStageTemperatureUnitIds[] = {2137, 33851, 33852};
constexpr int kReflowStageDifferenceUnitIds[] = {33615, 33618};

// Null when the recipe has no slope parameters under index 0; the caller then shows a level of 0
// and stores none.
CSlopeAnalysisParameters* ReflowStageSlope(CReflowRecipe* recipe)
{
    return dynamic_cast<CSlopeAnalysisParameters*>(
        recipe->FindAnalysisParameters(CSlopeAnalysisParameters::kTypeCode, 0));
}
} // namespace reflow_analysis_parameters_page

// The variant is fixed here: it decides which controls exist, and later code must not look up
// those of the other form. Both forms use the same help id.
CReflowAnalysisParametersWizardStage::CReflowAnalysisParametersWizardStage(CWizard* wizard, CReflowRecipe* recipe,
                                                                           int variant)
    : CWizardDlgBase(variant == 1 ? IDD_SPEED_STAGE : IDD, wizard), m_pRecipe(recipe), m_nVariant(variant)
{
    using namespace reflow_analysis_parameters_page;
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    int row = 0;
    // The row advances only with the third widget, so caption, edit field and unit label share one
    // row. The unit label starts empty and is filled in OnInitDialog.
    const auto addField = [&](const char* caption, int editId, int unitId) {
        layout->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        layout->addWidget(AddControl(new QLineEdit, editId), row, 1);
        layout->addWidget(AddControl(new QLabel, unitId), row++, 2);
    };
    addField("Reflow temperature:", IDC_REFLOW, 2137);
    addField("Rise timed from:", IDC_LIMIT2, 33851);
    addField("to:", IDC_LIMIT3, 33852);
    addField("Rise to the peak from:", IDC_LIMIT4, 33849);
    if (variant == 1) {
        layout->addWidget(AddControl(new QLabel, IDC_SPEED_LABEL), row, 0);
        layout->addWidget(AddControl(new QLineEdit, IDC_LINE_SPEED), row++, 1);
    } else {
        addField("Temperature difference:", IDC_LIMIT5, 33615);
        layout->addWidget(AddControl(new QLabel, 33616), row++, 0, 1, 3);
        addField("Slope level:", IDC_SLOPE_LEVEL, 33618);
        // How the peak spread is measured: across the probes' peaks, or
        // across the probes when the first of them reaches the reflow
        // temperature.
        layout->addWidget(AddControl(new QRadioButton(QStringLiteral("Peak spread: between the probes' peaks")),
                                     IDC_CHOICE0), row++, 0, 1, 3);
        // Qt makes radio buttons with the same parent exclusive, so checking one of this pair
        // clears the other without a button group.
        layout->addWidget(AddControl(new QRadioButton(QStringLiteral(
                                         "Peak spread: when the first probe reaches the reflow temperature")),
                                     IDC_CHOICE1), row++, 0, 1, 3);
    }
    auto* note = new QLabel;
    note->setWordWrap(true);
    layout->addWidget(AddControl(note, IDC_LOCKED_NOTE), row++, 0, 1, 3);
    // The empty row after the last one takes the spare height and keeps the fields together at the
    // top.
    layout->setRowStretch(row, 1);
}

CString CReflowAnalysisParametersWizardStage::GetPageTitle()
{
    return LoadWizardString(reflow_analysis_parameters_page::IDS_REFLOW_STAGE_TITLE);
}

int CReflowAnalysisParametersWizardStage::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// False without a recipe, and for a password protected one until it is unlocked. It governs both
// the enabled state of the fields and whether DoDataExchange may store.
bool CReflowAnalysisParametersWizardStage::IsEditable() const
{
    return m_pRecipe != nullptr && (!m_pRecipe->IsPasswordProtected() || m_pRecipe->IsUnlocked());
}

BOOL CReflowAnalysisParametersWizardStage::OnInitDialog()
{
    using namespace reflow_analysis_parameters_page;
    const CUnitsFormatter& f = CUnitsExchange::Formatter();
    const CString degrees(f.GetTemperatureUnitText().c_str());
    for (int id : kReflowStageTemperatureUnitIds)
        SetDlgItemText(id, degrees);
    SetDlgItemText(33849, degrees);
    if (m_nVariant == 1) {
        CString label;
        // The loaded text is itself the format string, so every translation must keep exactly one
        // string placeholder for the speed unit.
        label.Format(LoadWizardString(IDS_REFLOW_STAGE_SPEED_LABEL).GetString(), f.GetSpeedUnitText().c_str());
        SetDlgItemText(IDC_SPEED_LABEL, label);
    } else {
        for (int id : kReflowStageDifferenceUnitIds)
            SetDlgItemText(id, degrees);
    }
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(IDS_REFLOW_STAGE_LOCKED));
    CWizardDlgBase::OnInitDialog();
    return FALSE;
}

void CReflowAnalysisParametersWizardStage::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    using namespace reflow_analysis_parameters_page;
    if (m_pRecipe == nullptr)
        return;
    // Reloads from the recipe at each showing, so changes made elsewhere in the meantime appear.
    if (show)
        UpdateData(FALSE);
    const BOOL editable = IsEditable() ? TRUE : FALSE;
    for (int id : {IDC_REFLOW, IDC_LIMIT2, IDC_LIMIT3, IDC_LIMIT4, IDC_LIMIT5, IDC_SLOPE_LEVEL})
        EnableDlgItem(id, editable);
    // A recipe given by times keeps the speed of its oven.
    EnableDlgItem(IDC_LINE_SPEED, editable && m_pRecipe->GetRecipeType() != kReflowStageTimedType);
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(!editable);
    if (QWidget* first = GetDlgItem(IDC_REFLOW))
        first->setFocus(Qt::OtherFocusReason);
}

void CReflowAnalysisParametersWizardStage::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pRecipe == nullptr)
        return;
    // A locked recipe is only shown.
    if (pDX->m_bSaveAndValidate && !IsEditable())
        return;
    // The final 0 means that there is no speed field. ExchangeReflowLimits branches on it: with 0
    // it uses the difference, slope and radio controls, otherwise only the speed field, matching
    // what the constructor made.
    SReflowLimitControls controls{IDC_REFLOW, IDC_LIMIT2, IDC_LIMIT3, IDC_LIMIT4, IDC_LIMIT5, IDC_SLOPE_LEVEL,
                                  IDC_CHOICE0, IDC_CHOICE1, 0};
    if (m_nVariant == 1)
        controls.lineSpeed = IDC_LINE_SPEED;
    ExchangeReflowLimits(this, pDX, m_pRecipe, controls);
}

// Works on local copies in Celsius: they are read from the recipe, exchanged with the controls and
// checked, and the setters run only after the last check. A refused entry therefore leaves the
// recipe as it was, not half changed.
void ExchangeReflowLimits(QWidget* page, CDataExchange* pDX, CReflowRecipe* recipe, const SReflowLimitControls& ids)
{
    using namespace reflow_analysis_parameters_page;
    const bool saving = pDX->m_bSaveAndValidate != 0;
    // Disabled fields are not range checked, so a value the user cannot edit does not block the
    // page. When loading, the control is not even looked up.
    const auto checked = [page, saving](int id) { return saving && kalvix::ui::FindControl(page, id)->isEnabled(); };
    const auto radio = [page](int id) { return qobject_cast<QRadioButton*>(kalvix::ui::FindControl(page, id)); };
    const CUnitsFormatter& f = CUnitsExchange::Formatter();
    const CProductLimits* limits = f.GetProductLimits();
    // Without product limits the range is -273 to 2000 degrees Celsius.
    const CDegreesC lowest(limits ? limits->GetMinimumTemperature() : -273.0, kUnitCelsius);
    const CDegreesC highest(limits ? limits->GetMaximumTemperature() : 2000.0, kUnitCelsius);
    CSlopeAnalysisParameters* slope = ReflowStageSlope(recipe);

    double temperatures[] = {recipe->GetReflowTemperature().GetCelsius(), recipe->GetLimitTemperature2().GetCelsius(),
                             recipe->GetLimitTemperature3().GetCelsius(), recipe->GetLimitTemperature4().GetCelsius()};
    // Same order as temperatures above; entries 1 and 2 are the two ends of the timed rise,
    // compared further down.
    const int absoluteIds[] = {ids.reflow, ids.limit2, ids.limit3, ids.limit4};
    for (int i = 0; i < 4; ++i) {
        CUnitsExchange::DDX_Temperature(pDX, absoluteIds[i], temperatures[i]);
        if (checked(absoluteIds[i]))
            CUnitsExchange::DDV_Temperature(pDX, temperatures[i], lowest, highest);
    }
    double speed = recipe->GetLineSpeed().GetSpeed(0);
    double difference = recipe->GetLimitTemperature5().GetCelsius();
    double level = slope ? slope->GetReferenceTemperature() : 0.0;
    if (ids.lineSpeed != 0) {
        CUnitsExchange::DDX_LineSpeed(pDX, ids.lineSpeed, speed);
        if (saving)
            CUnitsExchange::DDV_LineSpeed(pDX, speed, limits ? limits->GetMinimumLineSpeed() : kReflowStageLowestSpeed,
                                          limits ? limits->GetMaximumLineSpeed() : kReflowStageHighestSpeed);
    } else {
        // Exchanged as a difference, not as a point on the scale: 10 degrees Celsius of difference
        // are 18 in Fahrenheit, while a temperature of 10 would be 50. Its lower bound is
        // therefore 0 rather than the lowest temperature.
        CUnitsExchange::DDX_Temperature(pDX, ids.limit5, difference, false);
        if (checked(ids.limit5))
            CUnitsExchange::DDV_Temperature(pDX, difference, CDegreesC(0.0, kUnitCelsius), highest, false);
        CUnitsExchange::DDX_Temperature(pDX, ids.slopeLevel, level);
        if (checked(ids.slopeLevel))
            CUnitsExchange::DDV_Temperature(pDX, level, lowest, highest);
        if (!saving) {
            // Zero selects the first button, any other value the second; storing writes back just
            // 0 or 1.
            radio(ids.choice0)->setChecked(recipe->m_bLimitTemperature1Used == 0);
            radio(ids.choice1)->setChecked(recipe->m_bLimitTemperature1Used != 0);
        }
    }
    if (!saving)
        return;
    // The rise needs a start strictly below its end: 150 to 200 passes, 180 to 180 is refused.
    if (!(temperatures[1] < temperatures[2])) {
        ShowMessageBox(IDS_REFLOW_STAGE_REVERSED, MB_ICONEXCLAMATION, FALSE, 0, 0, page);
        pDX->PrepareEditCtrl(ids.limit3);
        // As in MFC, Fail leaves by an exception, with the field prepared above as the one to
        // correct, so the setters below are not reached.
        pDX->Fail();
    }
    recipe->SetReflowTemperature(CDegreesC(temperatures[0], kUnitCelsius));
    recipe->SetLimitTemperature2(CDegreesC(temperatures[1], kUnitCelsius));
    recipe->SetLimitTemperature3(CDegreesC(temperatures[2], kUnitCelsius));
    recipe->SetLimitTemperature4(CDegreesC(temperatures[3], kUnitCelsius));
    if (ids.lineSpeed != 0) {
        // Taken by reference, so the calls change the recipe's own speed. The new value is already
        // in a local and does not depend on what Initialise leaves behind.
        CLineSpeed& speeds = recipe->GetLineSpeed();
        speeds.Initialise(0, 1);
        speeds.SetSpeed(0, speed);
        // The speed form has no controls for the remaining values, so the recipe keeps the ones it
        // had.
        return;
    }
    recipe->SetLimitTemperature5(CDegreesC(difference, kUnitCelsius));
    if (slope != nullptr)
        slope->SetReferenceTemperature(level);
    recipe->m_bLimitTemperature1Used = radio(ids.choice0)->isChecked() ? 0 : 1;
}
