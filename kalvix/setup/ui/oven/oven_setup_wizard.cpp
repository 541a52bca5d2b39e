/*
 * Runs the oven set-up wizard on a copy of the caller's oven and hands the result back only after
 * OK. The constructor settles the file name, the folder and whether the file exists, CreatePages
 * adds the pages around the one shared oven, and DefineSequence links them by number. CreatePages
 * has to come first, because it decides whether there is a mimics page and so which number the
 * save page has.
 */
#include "kalvix/setup/ui/oven/oven_setup_wizard.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven/oven_mimics_page.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/oven/oven_zones_page.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

namespace oven_setup_wizard {
constexpr UINT IDS_OVEN_WIZARD_TITLE = 533;
constexpr int IDB_FURNACE_PICTURE = 4630;
constexpr int IDB_OVEN_PICTURE = 3037;
constexpr int IDB_FOOD_PICTURE = 3051;
constexpr int IDB_KILN_PICTURE = 3079;
constexpr int IDB_DEFAULT_PICTURE = 1583;
} // namespace oven_setup_wizard

COvenSetupWizardDlg::COvenSetupWizardDlg(QWidget* parent, std::unique_ptr<COven> oven, const CString& path,
                                         int fixedType, int fixedTypeCode)
    : CWizard(IDD, parent, kPageCapacity, -1), m_oven(std::move(oven)), m_bFixedType(fixedType),
      m_nFixedType(fixedTypeCode)
{
    using namespace oven_setup_wizard;
    // Taken before a missing oven is replaced by a default one, since afterwards every oven would
    // look like a loaded one. A path without an oven still supplies the name and folder, but
    // counts as a new file.
    m_bExistingFile = m_oven && !path.IsEmpty() ? 1 : 0;
    if (!m_oven)
        m_oven = std::make_unique<COven>();
    m_strFolder = GetDirectoryFromPath(path);
    if (!path.IsEmpty())
        m_strFileName = GetFileNameFromPath(path);
    // When the path gives no folder, the oven folder of the options is used; without options it
    // stays empty.
    if (m_strFolder.IsEmpty())
        if (const IAppServices* app = GetAppServices(); app && app->GetGlobalOptions())
            m_strFolder = app->GetGlobalOptions()->GetOvenDir();
    SetTitlePrefix(LoadWizardString(static_cast<UINT>(GetIndustryResourceId(IDS_OVEN_WIZARD_TITLE, kIndustryResourceText))));
    m_bSizeToPage = 1;
    m_bShowSubHeader = 1;
}

COvenSetupWizardDlg::~COvenSetupWizardDlg() = default;

CString COvenSetupWizardDlg::GetOvenFolder() const
{
    CString folder = m_strFolder;
    AppendBackslash(folder);
    return folder;
}

bool COvenSetupWizardDlg::FamilyHasMimics(int productFamily)
{
    return productFamily == kFamilyOven || productFamily == kFamilyKiln || productFamily == kFamilyFurnace ||
           productFamily == kFamilyFood;
}

// Returns 0 before any page is added when a needed service is missing. The order of the calls
// fixes the page numbers, counted from 1: password, instructions, zones, mimics, save. Without
// mimics the save page moves from 5 to 4, so a page added or moved here needs new numbers in
// DefineSequence.
int COvenSetupWizardDlg::CreatePages()
{
    const IAppServices* app = GetAppServices();
    if (app == nullptr || app->GetUnitsFormatter() == nullptr || app->GetGlobalOptions() == nullptr)
        return 0;
    m_bMimics = FamilyHasMimics(app->GetGlobalOptions()->GetProductFamily());
    COven* oven = m_oven.get();
    AddPage(new COvenSetupWizardPasswordDlg(this, oven), COvenSetupWizardPasswordDlg::IDD);
    AddPage(new COvenSetupWizardInstructionsDlg(this, m_bFixedType, m_nFixedType), COvenSetupWizardInstructionsDlg::IDD);
    AddPage(new COvenSetupWizardZonesDlg(this, oven, 0), COvenSetupWizardZonesDlg::IDD);
    if (m_bMimics)
        AddPage(new COvenSetupWizardMimicsDlg(this, oven, app->GetUnitsFormatter()), COvenSetupWizardMimicsDlg::IDD);
    AddPage(new COvenSetupWizardSaveOvenDlg(this, oven, m_strFileName, GetOvenFolder(), m_bExistingFile, 0),
            COvenSetupWizardSaveOvenDlg::IDD);
    return 1;
}

int COvenSetupWizardDlg::DefineSequence()
{
    using namespace oven_setup_wizard;
    // A protected oven file asks for its password first.
    if (m_bExistingFile && m_oven->IsPasswordProtected())
        SetNextPage(kPasswordPage, kInstructionsPage);
    if (m_bMimics) {
        SetNextPage(kInstructionsPage, kZonesPage);
        // The zones page has two ways on, to the save page or to the mimics; which one is taken is
        // not settled here.
        SetNextPages2(kZonesPage, 5, kMimicsPage);
        SetNextPage(kMimicsPage, 5);
        SetNextPage(5, -1);
    } else {
        SetNextPage(kInstructionsPage, kZonesPage);
        SetNextPage(kZonesPage, 4);
        SetNextPage(4, -1);
    }
    SetShowSequenceNumber(0);
    const IAppServices* app = GetAppServices();
    const int family = app && app->GetGlobalOptions() ? app->GetGlobalOptions()->GetProductFamily() : 0;
    // The industry's default picture stands unless the product family is one of the four with its
    // own.
    int picture = GetIndustryResourceId(IDB_DEFAULT_PICTURE, kIndustryResourcePicture);
    if (family == kFamilyFurnace)
        picture = IDB_FURNACE_PICTURE;
    else if (family == kFamilyOven)
        picture = IDB_OVEN_PICTURE;
    else if (family == kFamilyFood)
        picture = IDB_FOOD_PICTURE;
    else if (family == kFamilyKiln)
        picture = IDB_KILN_PICTURE;
    SetDefaultPicture(picture);
    return 1;
}

// The wizard edits a copy, so cancelling leaves the caller's oven as it was. After OK the contents
// are assigned, which keeps the caller's pointer valid. With a null oven the wizard starts from a
// new one, and only the result code is returned.
int RunOvenSetupWizard(COven* oven, const CString& path, QWidget* parent, int fixedType, int fixedTypeCode)
{
    COvenSetupWizardDlg wizard(parent, oven ? std::make_unique<COven>(*oven) : nullptr, path, fixedType,
                               fixedTypeCode);
    const int result = static_cast<int>(wizard.DoModal());
    if (result == IDOK && oven != nullptr)
        *oven = *wizard.GetOven();
    return result;
}
