/*
 * Runs a wizard of six pages over a single CProduct that the dialog owns. The constructor takes
 * the product handed in or makes a new one, CreatePages gives the same raw pointer to the pages,
 * and DefineSequence links those pages by number. The numbers fit only while pages are added in
 * the order of the enum in the class. RunProductSetupWizard ties this together: it edits a clone,
 * so the caller's product changes only after IDOK.
 */
#include "kalvix/setup/ui/product/product_setup_wizard.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/setup/ui/product/product_picture_page.h"
#include "kalvix/setup/ui/product/product_probe_map_page.h"
#include "kalvix/setup/ui/product/product_setup_wizard_pages.h"
#include "kalvix/storage/path_functions.h"

namespace product_setup_wizard {
constexpr UINT IDS_PRODUCT_WIZARD_TITLE = 531;
constexpr int IDB_DEFAULT_PICTURE = 1583;
constexpr double kNewProductSizeMm = 100;
} // namespace product_setup_wizard

CProductSetupWizardDlg::CProductSetupWizardDlg(QWidget* parent, std::unique_ptr<CProduct> product,
                                               const CString& path)
    : CWizard(IDD, parent, kPageCapacity, -1), m_product(std::move(product))
{
    using namespace product_setup_wizard;
    const IAppServices* app = GetAppServices();
    // Options may be missing; a new product then gets one probe and family 0, and the folder
    // fallback below is passed over.
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    // This must be worked out before the next step fills m_product, or a new product given a path
    // would count as an existing file.
    m_bExistingFile = m_product && !path.IsEmpty() ? 1 : 0;
    if (!m_product)
        m_product = MakeNewProduct(options ? options->GetDefaultNumberOfProbes() : 1,
                                   options ? options->GetProductFamily() : 0);
    m_strFolder = GetDirectoryFromPath(path);
    if (!path.IsEmpty())
        m_strFileName = GetFileNameFromPath(path);
    // The folder of the path wins; the product folder from the options serves only when the path
    // gave none.
    if (m_strFolder.IsEmpty() && options)
        m_strFolder = options->GetProductDir();
    SetTitlePrefix(LoadWizardString(IDS_PRODUCT_WIZARD_TITLE));
    m_bSizeToPage = 1;
    m_bShowSubHeader = 1;
}

CProductSetupWizardDlg::~CProductSetupWizardDlg() = default;

std::unique_ptr<CProduct> CProductSetupWizardDlg::MakeNewProduct(int probeCount, int productFamily)
{
    using namespace product_setup_wizard;
    // A reflow product is a board that may carry a node model.
    std::unique_ptr<CProduct> product =
        productFamily == kFamilyReflow ? std::make_unique<CNodedPcb>() : std::make_unique<CProduct>();
    // A count of 3 gives entries 1, 2 and 3 labelled "1", "2" and "3", all at the same point; a
    // count of 0 or less gives no entries.
    for (int i = 1; i <= probeCount; ++i) {
        CProbeMapEntry entry;
        entry.SetProbeNumber(i);
        entry.SetX(CMillimeters(0.0, kLengthMillimeters));
        entry.SetY(CMillimeters(0.0, kLengthMillimeters));
        CString label;
        label.Format("%d", i);
        entry.SetLabel(label);
        product->AddProbeMapEntry(entry);
    }
    product->SetLength(CMillimeters(kNewProductSizeMm, kLengthMillimeters));
    product->SetWidth(CMillimeters(kNewProductSizeMm, kLengthMillimeters));
    product->SetProbeAlignmentMode(1);
    product->SetProbeAlignmentParameter(0);
    if (productFamily == kFamilySolar)
        product->SetAlignmentOption(0);
    return product;
}

CString CProductSetupWizardDlg::GetProductFolder() const
{
    CString folder = m_strFolder;
    AppendBackslash(folder);
    return folder;
}

int CProductSetupWizardDlg::CreatePages()
{
    const IAppServices* app = GetAppServices();
    // Checked before the first AddPage, so a return of 0 leaves no pages behind.
    if (app == nullptr || app->GetUnitsFormatter() == nullptr || app->GetGlobalOptions() == nullptr)
        return 0;
    CProduct* product = m_product.get();
    AddPage(new CProductSetupWizardPasswordDlg(this, product), CProductSetupWizardPasswordDlg::IDD);
    AddPage(new CProductSetupWizardInstructionsDlg(this, product), CProductSetupWizardInstructionsDlg::IDD);
    AddPage(new CProductSetupWizardPictureDlg(this, 0, product), CProductSetupWizardPictureDlg::IDD);
    AddPage(new CProductSetupWizardSelectProbesDlg(this, product), CProductSetupWizardSelectProbesDlg::IDD);
    AddPage(new CProductSetupWizardProbeMapDlg(this, 0, product), CProductSetupWizardProbeMapDlg::IDD);
    AddPage(new CProductSetupWizardSaveProductDlg(this, product, m_strFileName, GetProductFolder(), m_bExistingFile, 0),
            CProductSetupWizardSaveProductDlg::IDD);
    return 1;
}

int CProductSetupWizardDlg::DefineSequence()
{
    using namespace product_setup_wizard;
    // A protected product file asks for its password first.
    if (m_bExistingFile && m_product->IsPasswordProtected())
        SetNextPage(kPasswordPage, kInstructionsPage);
    SetNextPage(kInstructionsPage, kPicturePage);
    // The picture page has two possible successors, so the step that sets the probe count can be
    // passed over; both ways meet again at the probe map.
    SetNextPages2(kPicturePage, kSelectProbesPage, kProbeMapPage);
    SetNextPage(kSelectProbesPage, kProbeMapPage);
    SetNextPage(kProbeMapPage, kSavePage);
    SetNextPage(kSavePage, -1);
    SetShowSequenceNumber(0);
    SetDefaultPicture(GetIndustryResourceId(IDB_DEFAULT_PICTURE, kIndustryResourcePicture));
    return 1;
}

int RunProductSetupWizard(CProduct* product, const CString& path, QWidget* parent)
{
    // A null product stays null here, which makes the constructor build a new one.
    CProductSetupWizardDlg wizard(parent, product ? std::unique_ptr<CProduct>(product->Clone()) : nullptr, path);
    const int result = static_cast<int>(wizard.DoModal());
    // The copy is taken while the wizard still lives, because its product goes with it at the end
    // of this function. With a null product nothing is handed back, and what remains is the file
    // written by the save page.
    if (result == IDOK && product != nullptr)
        product->CopyFrom(*wizard.GetProduct());
    return result;
}
