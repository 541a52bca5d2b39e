#include "kalvix/prediction/ui/reflow_target_profile_wizard.h"

#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/prediction/ui/reflow_target_wizard_edit.h"

#include <memory>

CReflowTargetProfileWizard::CReflowTargetProfileWizard(QWidget* parent, CToleranceCurve* profile)
    : CTargetProfileWizard(parent, profile)
{
    const CReflowRegion* reflow = GetEditParameters()->GetReflowRegion();
    if (profile != nullptr) {
        if (reflow != nullptr)
            m_construction.SetLiquidusTemperature(reflow->m_liquidus);
        return;
    }
    SetLiquidusTemperature(CDegreesC(CTargetProfileConstruction::kDefaultLiquidus, kUnitCelsius));
}

void CReflowTargetProfileWizard::SetDuration(const CMilliseconds& /*duration*/) {}

CMilliseconds CReflowTargetProfileWizard::GetDuration() const
{
    return GetEditParameters()->GetTotalDuration();
}

void CReflowTargetProfileWizard::SetLiquidusTemperature(const CDegreesC& liquidus)
{
    m_construction.SetLiquidusTemperature(liquidus);
    if (CReflowRegion* reflow = GetEditParameters()->GetReflowRegion())
        reflow->m_liquidus = liquidus;
}

CWizardDlgBase* CReflowTargetProfileWizard::CreateEditPage()
{
    return new CReflowTargetWizardEdit(this);
}

UINT CReflowTargetProfileWizard::GetEditPageTemplate() const
{
    return CReflowTargetWizardEdit::IDD;
}

CString RunReflowTargetProfileWizard(const CString& curvePath, QWidget* parent)
{
    std::unique_ptr<CToleranceCurve> curve;
    if (!curvePath.IsEmpty()) {
        // A curve that does not load (the loader says why) leaves the wizard
        // to start without one.
        curve = std::make_unique<CToleranceCurve>();
        if (LoadToleranceCurve(curve.get(), curvePath, 1))
            curve->SetFilename(curvePath);
        else
            curve.reset();
    }
    CReflowTargetProfileWizard wizard(parent, curve.get());
    if (wizard.DoModal() != IDOK || wizard.GetTargetProfile() == nullptr)
        return CString();
    return wizard.GetTargetProfile()->GetFilename();
}
