/*
 * Holds the password, instructions, probe count and save pages of the product wizard. They share
 * one CProduct through a plain pointer and write to it directly, either when a page is left or
 * during data exchange. What the instructions page stores has effects further on: the product type
 * sets the smallest probe count allowed, and type and 3-D object kind pick the default title of a
 * reflow product. Unlocking on the password page is likewise kept in the product, where the save
 * page looks it up.
 */
#include "kalvix/setup/ui/product/product_setup_wizard_pages.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/zone_time_window.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/afx/system_path.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace oven_setup_wizard_pages;

namespace product_setup_wizard_pages {

constexpr UINT IDS_PASSWORD_TITLE = 785;
constexpr UINT IDS_PASSWORD_PROMPT = 798;
constexpr UINT IDS_WRONG_PASSWORD = 791;
constexpr UINT IDS_INSTRUCTIONS_TITLE = 1143;
constexpr UINT IDS_SELECT_PROBES_TITLE = 2613;
constexpr UINT IDS_SAVE_TITLE = 498;
constexpr UINT IDS_PRODUCT_BLANK_TITLE = 512;
constexpr UINT IDS_PRODUCT_INVALID_TITLE = 1182;
constexpr UINT IDS_PRODUCT_REPLACE_FILE = 513;
constexpr UINT IDS_PRODUCT_EXTENSION = 511;
constexpr UINT IDS_PRODUCT_PATTERN = 370;
constexpr UINT IDS_PRODUCT_FILTER = 372;
constexpr UINT IDS_PRODUCT_KIND = 1284;
// The default names of a reflow product by its type and carrier.
constexpr UINT IDS_NAME_TYPE1 = 1362;
constexpr UINT IDS_NAME_TYPE2 = 187;
constexpr UINT IDS_NAME_CARRIED = 392;
constexpr UINT IDS_NAME_BELT = 246;

// Falls back to ".prd" when the string table yields an empty text, so callers do not get an empty
// extension from here.
CString ProductExtension()
{
    CString extension = LoadWizardString(IDS_PRODUCT_EXTENSION);
    return extension.IsEmpty() ? CString(".prd") : extension;
}

} // namespace product_setup_wizard_pages

// ---------------------------------------------------------------------------
// CProductSetupWizardPasswordDlg

CProductSetupWizardPasswordDlg::CProductSetupWizardPasswordDlg(CWizard* wizard, CProduct* product)
    : CSetupPasswordPage(wizard), m_pProduct(product)
{
}

CString CProductSetupWizardPasswordDlg::GetPageTitle()
{
    return LoadWizardString(product_setup_wizard_pages::IDS_PASSWORD_TITLE);
}

int CProductSetupWizardPasswordDlg::OnHelp()
{
    return ShowTemplateHelp(IDD);
}

BOOL CProductSetupWizardPasswordDlg::OnInitDialog()
{
    InitPasswordPage(LoadWizardString(product_setup_wizard_pages::IDS_PASSWORD_PROMPT));
    return FALSE;
}

void CProductSetupWizardPasswordDlg::OnActivatePage(BOOL show, BOOL forward)
{
    // A missing product is reported as not unlocked.
    ActivatePasswordPage(show, forward, m_pProduct && m_pProduct->IsUnlocked());
}

void CProductSetupWizardPasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // The password matters only when data is being saved from the controls and the product is
    // still locked. Once unlocked, later passes through this page return here without asking
    // again.
    if (!pDX->m_bSaveAndValidate || m_pProduct == nullptr || m_pProduct->IsUnlocked())
        return;
    // The first callback tests the typed text against the product, the second records the
    // unlocking there, which also makes IsLocked on the save page return false.
    ExchangePassword(
        pDX, product_setup_wizard_pages::IDS_WRONG_PASSWORD,
        [this](const CString& typed) { return m_pProduct->CheckPassword(typed) != 0; },
        [this] { m_pProduct->SetUnlocked(1); });
}

// ---------------------------------------------------------------------------
// CProductSetupWizardInstructionsDlg

CProductSetupWizardInstructionsDlg::CProductSetupWizardInstructionsDlg(CWizard* wizard, CProduct* product)
    : COvenSetupWizardInstructionsDlg(wizard, 0, 0), m_pProduct(product)
{
    m_nHelpId = IDD;
}

CString CProductSetupWizardInstructionsDlg::GetPageTitle()
{
    return LoadWizardString(product_setup_wizard_pages::IDS_INSTRUCTIONS_TITLE);
}

int CProductSetupWizardInstructionsDlg::OnHelp()
{
    return ShowTemplateHelp(IDD);
}

BOOL CProductSetupWizardInstructionsDlg::OnInitDialog()
{
    // The base class goes first so that the texts and hidden controls set below are what remains
    // on the page.
    const BOOL result = COvenSetupWizardInstructionsDlg::OnInitDialog();
    // The oven page's texts, told of the product.
    static constexpr int kIntroText = 2985;
    static constexpr int kNextText = 1931;
    SetDlgItemText(kIntroText, CString("Choose the kind of oven the product goes through."));
    SetDlgItemText(kNextText, CString("Press Next to give the product its picture and size."));
    // A family without oven types of its own offers no choice: the product
    // is made for the plain conveyor oven, and nothing is shown to choose.
    const int family = ProductFamily();
    const bool offersTypes = family == kFamilySolar || family == kFamilyReflow || family == kFamilyKiln ||
                             family == kFamilyFood || family == kFamilyOven || family == kFamilyFurnace;
    if (!offersTypes) {
        // The controls are hidden, not removed, and either lookup may give null. Leaving the page
        // still asks GetChosenType for a type, even when there was nothing to choose.
        for (int id : kRadioIds)
            if (QWidget* radio = GetDlgItem(id))
                radio->hide();
        if (QWidget* preview = GetDlgItem(IDC_PREVIEW))
            preview->hide();
    }
    return result;
}

void CProductSetupWizardInstructionsDlg::OnActivatePage(BOOL show, BOOL forward)
{
    COvenSetupWizardInstructionsDlg::OnActivatePage(show, forward);
    // The choice is stored only on leaving forwards; showing the page or going back changes
    // nothing in the product here.
    if (show || !forward || m_pProduct == nullptr)
        return;
    const int family = ProductFamily();
    // Alignment goes back to its starting values each time the page is left forwards, so settings
    // made on an earlier pass through the wizard are dropped.
    m_pProduct->SetProbeAlignmentMode(1);
    m_pProduct->SetProbeAlignmentParameter(0);
    if (family == kFamilySolar)
        m_pProduct->m_bProbeMapOption = 0;
    const int ovenType = GetChosenType();
    const int carrier = ProductLayoutForOvenType(ovenType, 3);
    // Only the reflow family has product types other than 0: oven type 3 gives 1, oven type 5
    // gives 2, and the rest stay 0. In another family, oven type 3 also gives 0.
    int productType = 0;
    if (family == kFamilyReflow && ovenType == 3)
        productType = 1;
    else if (family == kFamilyReflow && ovenType == 5)
        productType = 2;
    if (carrier <= 2)
        m_pProduct->SetProbeAlignmentParameter(0);
    m_pProduct->SetProductType(productType);
    // The layout derived from the oven type is kept as the 3-D object kind; DefaultTitle later
    // tests it against 0 to name a reflow product.
    m_pProduct->Set3DObjectKind(carrier);
}

// ---------------------------------------------------------------------------
// CProductSetupWizardSelectProbesDlg

CProductSetupWizardSelectProbesDlg::CProductSetupWizardSelectProbesDlg(CWizard* wizard, CProduct* product)
    : CWizardDlgBase(IDD, wizard), m_pProduct(product)
{
    m_nHelpId = IDD;
    m_nCount = product ? product->GetProbeMapEntryCount() : 1;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Number of probes:")));
    layout->addWidget(AddControl(new QLineEdit, IDC_COUNT));
    layout->addStretch(1);
}

CString CProductSetupWizardSelectProbesDlg::GetPageTitle()
{
    return LoadWizardString(product_setup_wizard_pages::IDS_SELECT_PROBES_TITLE);
}

int CProductSetupWizardSelectProbesDlg::OnHelp()
{
    return ShowTemplateHelp(IDD);
}

BOOL CProductSetupWizardSelectProbesDlg::OnInitDialog()
{
    // Where options exist, their default count replaces the one taken in the constructor. It has
    // to be set before the base call, since OnInitDialog in MFC fills the controls through
    // DoDataExchange.
    if (const IAppServices* app = GetAppServices(); app && app->GetGlobalOptions())
        m_nCount = app->GetGlobalOptions()->GetDefaultNumberOfProbes();
    return CWizardDlgBase::OnInitDialog();
}

// Products of type 1 need at least three probes, others one. The type is read at each call, so a
// new choice on the instructions page takes effect without rebuilding this page.
int CProductSetupWizardSelectProbesDlg::GetMinimumCount() const
{
    return m_pProduct && m_pProduct->GetProductType() == 1 ? 3 : 1;
}

void CProductSetupWizardSelectProbesDlg::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (show)
        GetDlgItem(IDC_COUNT)->setFocus(Qt::OtherFocusReason);
}

void CProductSetupWizardSelectProbesDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The check directly follows the DDX call for the same control, as MFC requires, so that a
    // failure points at that field. A failed check leaves by an exception, so SetProbeCount below
    // sees only numbers in range: for a type 1 product, typing 2 stops here and the entries stay
    // as they were.
    DDV_MinMaxInt(pDX, m_nCount, GetMinimumCount(), kMaximumProbes);
    // Fresh entries numbered 1..count; earlier positions and labels go.
    if (m_pProduct)
        m_pProduct->SetProbeCount(m_nCount, 1);
}

// ---------------------------------------------------------------------------
// CProductSetupWizardSaveProductDlg

CProductSetupWizardSaveProductDlg::CProductSetupWizardSaveProductDlg(CWizard* wizard, CProduct* product,
                                                                     const CString& fileName, const CString& folder,
                                                                     int /*existingFile*/, int hideFinish)
    : CSetupSavePage(IDD, wizard,
                     {.folderId = IDC_FOLDER, .listId = IDC_FILE_LIST, .titleId = IDC_TITLE,
                      .commentsLength = kMaxCommentsLength,
                      .blankTitleMessage = product_setup_wizard_pages::IDS_PRODUCT_BLANK_TITLE,
                      .invalidTitleMessage = product_setup_wizard_pages::IDS_PRODUCT_INVALID_TITLE},
                     new CProductFileListBox, fileName, folder, hideFinish),
      m_pProduct(product)
{
}

CProductSetupWizardSaveProductDlg::~CProductSetupWizardSaveProductDlg() = default;

CString CProductSetupWizardSaveProductDlg::GetPageTitle()
{
    return LoadWizardString(product_setup_wizard_pages::IDS_SAVE_TITLE);
}

int CProductSetupWizardSaveProductDlg::OnHelp()
{
    return ShowTemplateHelp(IDD);
}

// All three conditions must hold: a product without a password is not locked, nor is one unlocked
// earlier in the wizard, and a missing product also counts as not locked.
bool CProductSetupWizardSaveProductDlg::IsLocked() const
{
    return m_pProduct != nullptr && m_pProduct->IsPasswordProtected() && !m_pProduct->IsUnlocked();
}

// From here on the methods that use m_pProduct need it to be non-null; the wizard passes the
// product it owns, which outlives the page's work.
CString CProductSetupWizardSaveProductDlg::GetComments() const
{
    return m_pProduct->GetComments();
}

void CProductSetupWizardSaveProductDlg::SetComments(const CString& comments)
{
    m_pProduct->SetComments(comments);
}

void CProductSetupWizardSaveProductDlg::SetPassword(const CString& password)
{
    m_pProduct->SetPassword(password);
}

CString CProductSetupWizardSaveProductDlg::DefaultTitle() const
{
    using namespace product_setup_wizard_pages;
    // Outside reflow the title is the product name followed directly by m_strFamily, with no
    // separator added.
    if (ProductFamily() != kFamilyReflow)
        return m_pProduct->GetProductName() + m_pProduct->m_strFamily;
    const int type = m_pProduct->GetProductType();
    // The type is tested before the object kind, so the kind counts only for types other than 1
    // and 2. Type 1 with kind 2 gives IDS_NAME_TYPE1, type 0 with kind 2 gives IDS_NAME_CARRIED,
    // and type 0 with kind 0 gives IDS_NAME_BELT.
    return LoadWizardString(type == 1                            ? IDS_NAME_TYPE1
                            : type == 2                          ? IDS_NAME_TYPE2
                            : m_pProduct->Get3DObjectKind() != 0 ? IDS_NAME_CARRIED
                                                                 : IDS_NAME_BELT);
}

CString CProductSetupWizardSaveProductDlg::FileExtension() const
{
    return product_setup_wizard_pages::ProductExtension();
}

CSetupSavePage::SSaveListedFolder CProductSetupWizardSaveProductDlg::ListedFolder(const CGlobalOptions& options) const
{
    const CString pattern = LoadWizardString(product_setup_wizard_pages::IDS_PRODUCT_PATTERN);
    // The listed folder comes from the options, not from the folder the page was given. An empty
    // pattern text is replaced by "*.prd", in line with the fallback in ProductExtension.
    return {.fixed = options.GetFixProductDir(), .folder = options.GetProductDir(),
            .pattern = pattern.IsEmpty() ? CString("*.prd") : pattern,
            .searchSubFolders = options.GetSearchSubProductDir() ? 1 : 0};
}

CSetupSavePage::SSavePrompt CProductSetupWizardSaveProductDlg::Prompt(const IAppServices* /*app*/) const
{
    using namespace product_setup_wizard_pages;
    // Filter and extension go in as string ids, so the ".prd" fallback of ProductExtension plays
    // no part in this result. The starting folder is m_strFolder, which may differ from the folder
    // listed on the page.
    return {.filterId = IDS_PRODUCT_FILTER, .extensionId = IDS_PRODUCT_EXTENSION, .kindNameId = IDS_PRODUCT_KIND,
            .folderKind = kFolderProducts, .startFolder = m_strFolder};
}

bool CProductSetupWizardSaveProductDlg::MayReplace(const CString& /*path*/)
{
    // Only an explicit Yes permits replacing; any other result counts as a refusal. The path is
    // not used, so the question is the same for each file.
    return ShowMessageBox(product_setup_wizard_pages::IDS_PRODUCT_REPLACE_FILE, MB_YESNO | MB_ICONQUESTION, FALSE, 0,
                          0, this) == IDYES;
}

int CProductSetupWizardSaveProductDlg::WriteDocument(const CString& path, const CString& fileName)
{
    m_pProduct->SetFilePath(path);
    // Only an empty name is filled in: saving a nameless product as "Board.prd" names it "Board",
    // while a product that has a name keeps it under any file name. This comes before SaveProduct
    // so that the product is complete when it is written.
    if (m_pProduct->GetProductName().IsEmpty())
        m_pProduct->SetProductName(RemoveFileExtension(fileName.GetString()));
    // The result of SaveProduct goes back to the caller unchanged; the path and name set above
    // stay in the product whatever that result is.
    return SaveProduct(m_pProduct, path);
}
