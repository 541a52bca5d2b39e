// The reflow flavour of the target-profile wizard: a liquidus of 183 degrees
// C by default that the profile's reflow region shares, a profile time that
// is the sum of its regions' times, and the region editor of
// CReflowTargetWizardEdit in place of the plain edit page.
#pragma once

#include "kalvix/setup/ui/target_profile_wizard.h"

class CToleranceCurve;

class CReflowTargetProfileWizard : public CTargetProfileWizard
{
    Q_OBJECT
public:
    CReflowTargetProfileWizard(QWidget* parent, CToleranceCurve* profile);

    // The time follows from the regions: a time set is ignored.
    void SetDuration(const CMilliseconds& duration) override;
    CMilliseconds GetDuration() const override;
    // Also the reflow region's liquidus.
    void SetLiquidusTemperature(const CDegreesC& liquidus) override;

protected:
    CWizardDlgBase* CreateEditPage() override;
    UINT GetEditPageTemplate() const override;
};

// The wizard on the target-profile file (empty: a new profile), shown
// modally over the parent; on OK the file the profile was saved to, else
// empty.
CString RunReflowTargetProfileWizard(const CString& curvePath, QWidget* parent);
