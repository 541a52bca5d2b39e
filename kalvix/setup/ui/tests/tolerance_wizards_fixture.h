// The tolerance curve wizards' tests: a window test's application of a
// product family with the program's tolerance curve wizards installed.
#pragma once

#include "kalvix/foundation/ui/tests/window_services_fixture.h"
#include "kalvix/setup/ui/tolerance_curve_wizards.h"
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"

class ToleranceCurveWizardsTest : public WindowServicesTest
{
protected:
    explicit ToleranceCurveWizardsTest(int productFamily) : WindowServicesTest(productFamily) {}
    void SetUp() override
    {
        WindowServicesTest::SetUp();
        InstallToleranceCurveWizards();
    }
    void TearDown() override
    {
        WindowServicesTest::TearDown();
        SetToleranceCurveWizardFactory(nullptr);
    }
};
