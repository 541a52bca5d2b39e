#include "kalvix/setup/ui/process_mimics_page.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/setup/ui/oven/oven_mimics_panel.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "platform/ui/data_exchange.h"

namespace process_mimics_page {
constexpr UINT kMimicsPageLockedNote = 38701;
constexpr int kMimicsPageTimedFoodOven = 2;

const CUnitsFormatter* MimicsPageFormatter()
{
    const IAppServices* app = GetAppServices();
    return app ? app->GetUnitsFormatter() : nullptr;
}
} // namespace process_mimics_page

CPPageProcessMimicsDlg::CPPageProcessMimicsDlg(CPSheetProcess* sheet, int ovenMode)
    : CPropertyPage(IDD, IDS_CAPTION), m_pSheet(sheet), m_bOvenMode(ovenMode),
      m_panel(std::make_unique<COvenMimicsPanel>(this, process_mimics_page::MimicsPageFormatter(),
                                                 process_mimics_page::kMimicsPageLockedNote))
{
    m_panel->SetPluginNames("PageProcessMimicOvenEditor", "PageProcessMimicEditor");
}

CPPageProcessMimicsDlg::~CPPageProcessMimicsDlg() = default;

COven* CPPageProcessMimicsDlg::Oven() const
{
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    return file ? file->GetOven() : nullptr;
}

bool CPPageProcessMimicsDlg::IsEditable() const
{
    return m_panel->IsEditable();
}

BOOL CPPageProcessMimicsDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_panel->SetOven(Oven());
    m_panel->Initialise();
    return TRUE;
}

BOOL CPPageProcessMimicsDlg::OnSetActive()
{
    const BOOL active = CPropertyPage::OnSetActive();
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    COven* oven = Oven();
    if (file == nullptr || oven == nullptr)
        return active;
    // Locked by a password or by the run: not editable, and the notice says
    // why. A timed food oven or one without inside zones is only shown.
    bool locked = file->IsPasswordProtected() && !file->IsUnlocked();
    if (m_bOvenMode && oven->IsPasswordProtected() && !oven->IsUnlocked())
        locked = true;
    if (m_pSheet->GetEditMode() == CPSheetProcess::kModeRun && m_pSheet->IsPasswordLocked())
        locked = true;
    const bool shownOnly =
        oven->GetOvenTypeCode() == process_mimics_page::kMimicsPageTimedFoodOven || oven->GetZoneCount(0, 1) == 0;
    m_bNotice = locked;
    m_panel->Activate(oven, true, !locked && !shownOnly, locked);
    return active;
}

void CPPageProcessMimicsDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate)
        m_panel->Store(pDX);
}

BOOL CPPageProcessMimicsDlg::OnQueryCancel()
{
    return m_pSheet ? m_pSheet->QueryCancelFrom(this) : TRUE;
}
