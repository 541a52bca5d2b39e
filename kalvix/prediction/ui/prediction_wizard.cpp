/*
 * Builds the prediction wizard's pages, links them into a sequence and works out the line speed
 * the speed page starts from. CreatePages adds five pages, and DefineSequence refers to them by
 * one-based numbers in that order, so moving an AddPage call means renumbering the links.
 * CalculateDefaultLineSpeed loads the chosen oven and curve files into temporary objects; it
 * relies on the parameters page having stored both paths in the wizard first.
 */
#include "kalvix/prediction/ui/prediction_wizard.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/ui/prediction_wizard_pages.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

namespace {

constexpr int kPredictionWizardPages = 20;
constexpr UINT IDD_PREDICTION_WIZARD = 309;
constexpr UINT IDB_PREDICTION_PICTURE = 1583;
constexpr double kFallbackLineSpeed = 0.01;   // mm/ms, 0.6 m/min

// The heated length of the oven's inner zones (all but the first and the
// last), less the unheated inner zones before the first heated one.
double HeatedInnerLength(const COven& oven)
{
    const int zones = oven.GetZoneCount();
    double length = 0.0;
    // Inner zones of 300 mm unheated, twice 400 mm heated and 300 mm unheated give a length of
    // 1400 and a leadingUnheated of 300, so 1100 is returned: unheated zones after the first
    // heated one still count. With no heated inner zone both sums are equal and the result is 0,
    // which sends DefaultPredictionLineSpeed to its fallback.
    double leadingUnheated = 0.0;
    bool heatedSeen = false;
    for (int i = 1; i < zones - 1; ++i) {
        const CZone* zone = oven.GetZone(i);
        if (zone == nullptr)
            continue;
        const double mm = zone->GetLength().GetMillimeters();
        length += mm;
        if (zone->IsHeated())
            heatedSeen = true;
        else if (!heatedSeen)
            leadingUnheated += mm;
    }
    return length - leadingUnheated;
}

} // namespace

double DefaultPredictionLineSpeed(double heatedLengthMm, double curveDurationMs, double ovenSpeed)
{
    // Both values must exceed 1e-9, which also keeps a zero duration out of the division. For
    // example, 2000 mm over 240000 ms gives about 0.00833 mm/ms, or 0.5 m/min.
    if (curveDurationMs > 1e-9 && heatedLengthMm > 1e-9)
        return heatedLengthMm / curveDurationMs;
    return ovenSpeed > 0.0 ? ovenSpeed : kFallbackLineSpeed;
}

CPredictionWizard::CPredictionWizard(QWidget* parent, CGlobalOptions* options)
    : CWizard(IDD_PREDICTION_WIZARD, parent, kPredictionWizardPages, -1), m_pOptions(options)
{
    if (m_pOptions == nullptr) {
        IAppServices* services = GetAppServices();
        m_pOptions = services != nullptr ? services->GetGlobalOptions() : nullptr;
    }
    SetTitlePrefix(LoadWizardString(IDS_PREDICTION_WIZARD_PREFIX));
    m_bShowSubHeader = 1;
}

CPredictionWizard::~CPredictionWizard() = default;

bool CPredictionWizard::IsRecipeFolderFixed() const
{
    return m_pOptions != nullptr && m_pOptions->GetFixRecipeDir() == 1;
}

int CPredictionWizard::CreatePages()
{
    m_pKindPage = new CPredictionWizardSelectPrediction(this);
    AddPage(m_pKindPage, IDD_PREDICTION_KIND);
    m_pParametersPage = new CPredictionWizardSelectParameters(this);
    AddPage(m_pParametersPage, IDD_PREDICTION_PARAMETERS);
    m_pSearchPage = new CPredictionWizardSelectRecipeSearch(this);
    AddPage(m_pSearchPage, IDD_PREDICTION_SEARCH);
    m_pFolderPage = new CPredictionWizardSelectRecipeFolder(this);
    AddPage(m_pFolderPage, IDD_PREDICTION_FOLDER);
    m_pSpeedPage = new CPredictionWizardSpecifyLineSpeed(this);
    AddPage(m_pSpeedPage, IDD_PREDICTION_LINE_SPEED);
    return 1;
}

int CPredictionWizard::DefineSequence()
{
    SetNextPage(1, 2);
    SetNextPage(2, 3);
    // Page 3 has two followers: its GetNextChoice answers 0 for the folder page (4) and 1 for the
    // line speed page (5).
    SetNextPages2(3, 4, 5);
    if (IsRecipeFolderFixed()) {
        SetNextPage(4, -1);
        // m_pOptions cannot be null here, since IsRecipeFolderFixed is false without options. A
        // folder search then ends on page 3, so the folder is stored now.
        m_strRecipeFolder = m_pOptions->GetRecipeDir();
    } else {
        SetNextPage(4, 5);
    }
    SetNextPage(5, -1);
    SetDefaultPicture(IDB_PREDICTION_PICTURE);
    return 1;
}

void CPredictionWizard::SetDefaultLineSpeed(double speed)
{
    m_dLineSpeed = speed;
    m_dMinimumLineSpeed = 0.5 * speed;
    m_dMaximumLineSpeed = 2.0 * speed;
}

BOOL CPredictionWizard::CalculateDefaultLineSpeed()
{
    if (m_strOvenPath.IsEmpty() || m_strTolerancePath.IsEmpty())
        return FALSE;
    auto oven = std::make_unique<CCharacterizedOven>();
    if (!LoadOven(oven.get(), m_strOvenPath, 0, 0))
        return FALSE;
    auto curve = std::make_unique<CToleranceCurve>();
    if (!LoadToleranceCurve(curve.get(), m_strTolerancePath, 0))
        return FALSE;
    curve->UpdateFullZoom();
    const double duration = static_cast<double>(curve->GetFullZoom().GetDuration().GetMilliseconds());
    double ovenSpeed = 0.0;
    if (!oven->GetLineSpeed(&ovenSpeed))
        ovenSpeed = 0.0;
    SetDefaultLineSpeed(DefaultPredictionLineSpeed(HeatedInnerLength(*oven), duration, ovenSpeed));
    return TRUE;
}
