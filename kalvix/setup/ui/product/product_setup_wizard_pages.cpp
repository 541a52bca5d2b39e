#include "kalvix/setup/ui/product/product_setup_wizard_pages.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/zone_time_window.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/setup_file_list_boxes.h"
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
constexpr UINT IDS_LOCKED_NOTE = 2702;
// The default names of a reflow product by its type and carrier.
constexpr UINT IDS_NAME_TYPE1 = 1362;
constexpr UINT IDS_NAME_TYPE2 = 187;
constexpr UINT IDS_NAME_CARRIED = 392;
constexpr UINT IDS_NAME_BELT = 246;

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
    ActivatePasswordPage(show, forward, m_pProduct && m_pProduct->IsUnlocked());
}

void CProductSetupWizardPasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || m_pProduct == nullptr || m_pProduct->IsUnlocked())
        return;
    CString typed;
    DDX_Text(pDX, IDC_PASSWORD, typed);
    if (!typed.IsEmpty() && m_pProduct->CheckPassword(typed)) {
        m_pProduct->SetUnlocked(1);
        return;
    }
    // Yes tries again; No goes on with the product locked.
    if (ShowMessageBox(product_setup_wizard_pages::IDS_WRONG_PASSWORD, MB_YESNO | MB_ICONQUESTION, FALSE, 0, 0,
                       this) == IDYES) {
        SelectAllAndFocus(m_edit);
        pDX->PrepareEditCtrl(IDC_PASSWORD);
        pDX->Fail();
    }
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
    const BOOL result = COvenSetupWizardInstructionsDlg::OnInitDialog();
    // The oven page's texts, told of the product.
    static constexpr int kIntroText = 2985;
    static constexpr int kNextText = 1931;
    SetDlgItemText(kIntroText, CString("Choose the kind of oven the product goes through."));
    SetDlgItemText(kNextText, CString("Press Next to give the product its picture and size."));
    return result;
}

void CProductSetupWizardInstructionsDlg::OnActivatePage(BOOL show, BOOL forward)
{
    COvenSetupWizardInstructionsDlg::OnActivatePage(show, forward);
    if (show || !forward || m_pProduct == nullptr)
        return;
    const int family = ProductFamily();
    m_pProduct->SetProbeAlignmentMode(1);
    m_pProduct->SetProbeAlignmentParameter(0);
    if (family == kFamilySolar)
        m_pProduct->m_bLayoutOption = 0;
    const int ovenType = GetChosenType();
    const int carrier = ProductLayoutForOvenType(ovenType, 3);
    int productType = 0;
    if (family == kFamilyReflow && ovenType == 3)
        productType = 1;
    else if (family == kFamilyReflow && ovenType == 5)
        productType = 2;
    if (carrier <= 2)
        m_pProduct->SetProbeAlignmentParameter(0);
    m_pProduct->SetProductType(productType);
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
    if (const IAppServices* app = GetAppServices(); app && app->GetGlobalOptions())
        m_nCount = app->GetGlobalOptions()->GetDefaultNumberOfProbes();
    return CWizardDlgBase::OnInitDialog();
}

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
    : CWizardDlgBase(IDD, wizard), m_pProduct(product), m_strFileName(fileName), m_strFolder(folder),
      m_bHideFinish(hideFinish)
{
    m_nHelpId = IDD;
    AppendBackslash(m_strFolder);
    auto* layout = new QGridLayout(this);
    int row = 0;
    layout->addWidget(AddControl(new QLabel, IDC_FOLDER), row, 0, 1, 2);
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    layout->addWidget(AddControl(browse, IDC_BROWSE), row++, 2);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    m_list = new CProductFileListBox;
    layout->addWidget(AddControl(m_list, IDC_FILE_LIST), row++, 0, 1, 3);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int) { OnListSelectionChanged(); });
    layout->addWidget(AddControl(new QLabel(QStringLiteral("Product file name:")), IDC_LIST_LABEL), row++, 0, 1, 3);
    layout->addWidget(AddControl(MakeEdit(kMaxTitleLength, false), IDC_TITLE), row++, 0, 1, 3);
    layout->addWidget(AddControl(new QLabel(QStringLiteral("Comments:")), IDC_COMMENTS_LABEL), row++, 0, 1, 3);
    layout->addWidget(AddControl(MakeEdit(kMaxCommentsLength, false), IDC_COMMENTS), row++, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Password and confirmation (optional):")), row++, 0, 1, 3);
    layout->addWidget(AddControl(MakeEdit(kMaxPasswordLength, true), IDC_PASSWORD), row, 0);
    layout->addWidget(AddControl(MakeEdit(kMaxPasswordLength, true), IDC_CONFIRMATION), row++, 1);
    auto* note = new QLabel;
    note->setWordWrap(true);
    layout->addWidget(AddControl(note, IDC_LOCKED_NOTE), row++, 0, 1, 3);
    note->hide();
    layout->setRowStretch(row, 1);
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

BOOL CProductSetupWizardSaveProductDlg::OnInitDialog()
{
    using namespace product_setup_wizard_pages;
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(IDS_LOCKED_NOTE));
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    if (options && options->GetFixProductDir()) {
        // Only the product folder: its files stand in for the browse button.
        GetDlgItem(IDC_BROWSE)->hide();
        m_list->blockSignals(true);
        CString pattern = LoadWizardString(IDS_PRODUCT_PATTERN);
        m_list->Fill(options->GetProductDir().GetString(), pattern.IsEmpty() ? "*.prd" : pattern.GetString(),
                     options->GetSearchSubProductDir() ? 1 : 0, true);
        m_list->setCurrentRow(-1);
        m_list->blockSignals(false);
    } else {
        m_list->hide();
    }
    GetDlgItem(IDC_TITLE)->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CProductSetupWizardSaveProductDlg::SetFolder(const CString& folder)
{
    m_strFolder = folder;
    AppendBackslash(m_strFolder);
}

void CProductSetupWizardSaveProductDlg::ShowFolder()
{
    ShowSaveFolder(this, IDC_FOLDER, m_strFolder);
}

void CProductSetupWizardSaveProductDlg::OnListSelectionChanged()
{
    if (TakeChosenFile(this, m_list->GetSelectedFileName(), IDC_TITLE, m_strFolder))
        ShowFolder();
}

void CProductSetupWizardSaveProductDlg::OnBrowse()
{
    using namespace product_setup_wizard_pages;
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    CString path = m_strFolder;
    SFilePromptRequest prompt{.filterId = IDS_PRODUCT_FILTER, .defaultExtensionId = IDS_PRODUCT_EXTENSION,
                              .path = &path, .open = 0, .preview = 0, .fileName = GetDlgItemText(IDC_TITLE),
                              .kindNameId = IDS_PRODUCT_KIND, .folderKind = kFolderProducts, .parent = this,
                              .options = options};
    if (PromptFileName(prompt) && TakeChosenFile(this, path, IDC_TITLE, m_strFolder))
        ShowFolder();
}

void CProductSetupWizardSaveProductDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace product_setup_wizard_pages;
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pProduct == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate) {
        m_strComments = m_pProduct->GetComments();
        m_strTitle = RemoveFileExtension(m_strFileName.GetString());
        if (m_strTitle.IsEmpty()) {
            if (ProductFamily() == kFamilyReflow) {
                const int type = m_pProduct->GetProductType();
                m_strTitle = LoadWizardString(type == 1   ? IDS_NAME_TYPE1
                                              : type == 2 ? IDS_NAME_TYPE2
                                              : m_pProduct->Get3DObjectKind() != 0 ? IDS_NAME_CARRIED
                                                                                    : IDS_NAME_BELT);
            } else {
                m_strTitle = m_pProduct->GetProductName() + m_pProduct->m_strFamily;
            }
        }
        m_strPassword.Empty();
        m_strConfirmation.Empty();
    }
    DDX_Text(pDX, IDC_COMMENTS, m_strComments);
    DDX_Text(pDX, IDC_TITLE, m_strTitle);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_CONFIRMATION, m_strConfirmation);
    if (pDX->m_bSaveAndValidate) {
        m_pProduct->SetComments(m_strComments);
        m_strFileName = RemoveFileExtension(m_strTitle.GetString()) + ProductExtension();
    }
}

bool CProductSetupWizardSaveProductDlg::IsEditable() const
{
    return m_pProduct == nullptr || !m_pProduct->IsPasswordProtected() || m_pProduct->IsUnlocked();
}

void CProductSetupWizardSaveProductDlg::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (show) {
        UpdateData(FALSE);
        SelectAllAndFocus(qobject_cast<QLineEdit*>(GetDlgItem(IDC_TITLE)));
        ShowFolder();
    }
    const BOOL editable = IsEditable() ? TRUE : FALSE;
    for (int id : {IDC_PASSWORD, IDC_CONFIRMATION, IDC_TITLE, IDC_FILE_LIST, IDC_BROWSE})
        EnableDlgItem(id, editable);
    if (QWidget* note = GetDlgItem(IDC_LOCKED_NOTE))
        note->setVisible(!editable);
}

int CProductSetupWizardSaveProductDlg::IsPageComplete(BOOL isCurrent)
{
    using namespace product_setup_wizard_pages;
    if (m_pProduct == nullptr)
        return 0;
    // A locked product goes through unchanged.
    if (!IsEditable())
        return 1;
    // Finish on an earlier page saves only a file the user has named here.
    if (!isCurrent && m_strFileName.IsEmpty())
        return 0;
    if (!UpdateData(TRUE))
        return 0;
    CString fileName;
    if (isCurrent) {
        const CString title = RemoveFileExtension(m_strTitle.GetString());
        if (!CheckSaveEntries(this, {IDC_FOLDER, IDC_TITLE, IDC_CONFIRMATION}, title, m_strPassword,
                              m_strConfirmation, IDS_PRODUCT_BLANK_TITLE, IDS_PRODUCT_INVALID_TITLE))
            return 0;
        fileName = title + ProductExtension();
        m_strFileName = fileName;
        // An empty password keeps the product's password.
        if (!m_strPassword.IsEmpty())
            m_pProduct->SetPassword(m_strPassword);
    } else {
        fileName = RemoveFileExtension(m_strFileName.GetString()) + ProductExtension();
    }
    const CString path = m_strFolder + fileName;
    if (kalvix::afx::PathExists(path.GetString()) &&
        ShowMessageBox(IDS_PRODUCT_REPLACE_FILE, MB_YESNO | MB_ICONQUESTION, FALSE, 0, 0, this) != IDYES)
        return 0;
    m_pProduct->SetFilePath(path);
    if (m_pProduct->GetProductName().IsEmpty())
        m_pProduct->SetProductName(RemoveFileExtension(fileName.GetString()));
    return SaveProduct(m_pProduct, path);
}
