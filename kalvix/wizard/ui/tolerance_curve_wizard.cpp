#include "kalvix/wizard/ui/tolerance_curve_wizard.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"

#include <new>

namespace {

constexpr UINT kToleranceCurveWizardTemplate = 2585;
constexpr int kKilnProcessKind = 4;

} // namespace

CToleranceCurveWizard::CToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent)
    : CWizard(kToleranceCurveWizardTemplate, parent, 8, 0), m_document(document), m_curve(curve)
{
}

CToleranceCurveWizard::~CToleranceCurveWizard() = default;

int CToleranceCurveWizard::CreatePages()
{
    return 1;
}

int CToleranceCurveWizard::DefineSequence()
{
    return 1;
}

CKilnIdealCurveWizard::CKilnIdealCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent)
    : CToleranceCurveWizard(document, curve, parent)
{
    m_processKind = kKilnProcessKind;
}

CToleranceCurveWizard* CreateToleranceCurveWizard(int productFamily, CCmdTarget* document, CToleranceCurve* curve)
{
    CToleranceCurveWizard* wizard = nullptr;
    int kind = 1;
    switch (productFamily) {
    case kFamilyReflow:
        // The reflow wizard keeps its own point count.
        wizard = new (std::nothrow) CReflowToleranceCurveWizard(document, curve);
        if (wizard)
            wizard->SetProcessKind(0);
        return wizard;
    case kFamilyOven: wizard = new (std::nothrow) COvenToleranceCurveWizard(document, curve); kind = 2; break;
    case kFamilyFood: wizard = new (std::nothrow) CFoodToleranceCurveWizard(document, curve); kind = 3; break;
    case kFamilyKiln: wizard = new (std::nothrow) CKilnIdealCurveWizard(document, curve); kind = -1; break;
    default: wizard = new (std::nothrow) CFurnaceToleranceCurveWizard(document, curve); break;
    }
    if (!wizard)
        return nullptr;
    if (kind >= 0)
        wizard->SetProcessKind(kind);
    wizard->SetCurvePointCount(100);
    return wizard;
}

CToleranceCurveWizard* CreateToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve)
{
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    return CreateToleranceCurveWizard(options ? options->GetProductFamily() : kFamilyNone, document, curve);
}
