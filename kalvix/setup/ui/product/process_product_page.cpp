#include "kalvix/setup/ui/product/process_product_page.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/export/edit_brenhold_info_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/probe_map_grid.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace process_product_page {
constexpr UINT kProductPageTitleText = 919;
constexpr int kProductNameLength = 30;
constexpr int kProductCommentsLength = 260;
constexpr int kProductPasswordPromptKind = 3;
} // namespace process_product_page

// The page's tab caption.
constexpr UINT kProductPageCaption = 38628;

CPPageProcessProductDlg::CPPageProcessProductDlg(CPSheetProcess* sheet, int loadProduct, int productFile,
                                                 int fixedLayout)
    : CPropertyPage(IDD, kProductPageCaption), m_pSheet(sheet), m_bLoadProduct(loadProduct), m_bProductFile(productFile),
      m_bFixedLayout(fixedLayout)
{
    using namespace process_product_page;
    auto* layout = new QGridLayout(this);
    auto* name = new QLineEdit;
    name->setMaxLength(kProductNameLength);
    layout->addWidget(AddControl(name, IDC_NAME), 0, 0, 1, 2);
    layout->addWidget(AddControl(new QLabel, IDC_FAMILY_LABEL), 1, 0);
    auto* family = new QLineEdit;
    family->setMaxLength(kProductNameLength);
    layout->addWidget(AddControl(family, IDC_FAMILY), 1, 1);
    auto* comments = new QLineEdit;
    comments->setMaxLength(kProductCommentsLength);
    layout->addWidget(AddControl(comments, IDC_COMMENTS), 2, 0, 1, 2);
    int row = 3;
    for (auto [edit, unit] : {std::pair{IDC_LENGTH, IDC_LENGTH_UNIT}, std::pair{IDC_WIDTH, IDC_WIDTH_UNIT}}) {
        auto* box = new QLineEdit;
        layout->addWidget(AddControl(box, edit), row, 0);
        layout->addWidget(AddControl(new QLabel, unit), row++, 1);
        connect(box, &QLineEdit::textEdited, this, [this, id = edit] { OnDimensionEdited(id); });
    }
    for (auto [id, text] : {std::pair{IDC_ALIGNMENT_MODE, "Align probes"}, std::pair{IDC_ALIGNMENT_PARAMETER, "Centre"}}) {
        auto* box = new QCheckBox(QString::fromLatin1(text));
        layout->addWidget(AddControl(box, id), row++, 0, 1, 2);
        connect(box, &QCheckBox::clicked, this, [this] { ApplyAlignmentRule(); });
    }
    m_probes = new CProbeMapGrid;
    m_probes->setMinimumSize(300, 140);
    layout->addWidget(AddControl(m_probes, CProbeMapGrid::IDC_GRID), row++, 0, 1, 4);
    int column = 0;
    for (auto [id, text] : {std::pair{IDC_LOAD, "Load..."}, std::pair{IDC_SAVE_AS, "Save As..."},
                            std::pair{IDC_SAVE, "Save"}, std::pair{IDC_PASSWORD, "Password..."},
                            std::pair{IDC_CUSTOMER, "Customer..."}}) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        layout->addWidget(AddControl(button, id), row, column++);
    }
    ++row;
    layout->addWidget(AddControl(new QLabel, IDC_LOCK), row, 0);
    layout->addWidget(AddControl(new QLabel, IDC_NOT_EDITABLE), row, 1, 1, 3);
    connect(GetDlgItemAs<QPushButton>(IDC_LOAD), &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE_AS), &QPushButton::clicked, this, [this] { OnSaveAs(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE), &QPushButton::clicked, this, [this] { OnSave(); });
    connect(GetDlgItemAs<QPushButton>(IDC_PASSWORD), &QPushButton::clicked, this, [this] { OnPassword(); });
    connect(GetDlgItemAs<QPushButton>(IDC_CUSTOMER), &QPushButton::clicked, this, [this] { OnCustomerInformation(); });
    for (int id : {IDC_NAME, IDC_FAMILY, IDC_COMMENTS})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textEdited, this, [this] {
            if (m_pSheet)
                m_pSheet->SetModified(1);
        });

    m_passwords = PasswordDialogs(kProductPasswordPromptKind, this);
    m_editCustomerInformation = [this](CString& text) {
        CEditBrenholdInfoDlg dialog(this, text);
        if (dialog.DoModal() != IDOK)
            return false;
        text = dialog.GetInfo();
        return true;
    };
}

CPPageProcessProductDlg::~CPPageProcessProductDlg() = default;

CProduct* CPPageProcessProductDlg::Product() const
{
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    return file ? file->GetProduct() : nullptr;
}

BOOL CPPageProcessProductDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const IAppServices* app = GetAppServices();
    m_formatter = app ? app->GetUnitsFormatter() : nullptr;
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    m_nFamily = options ? options->GetProductFamily() : 0;
    m_probes->SetUnitsFormatter(m_formatter);
    m_probes->InitializeGrid();
    if (m_formatter)
        for (int id : {IDC_LENGTH_UNIT, IDC_WIDTH_UNIT})
            SetDlgItemString(this, id, CString(m_formatter->GetLengthUnitText().c_str()));
    for (int id : {IDC_FAMILY, IDC_FAMILY_LABEL})
        GetDlgItem(id)->setVisible(m_nFamily == kFamilyReflow);
    GetDlgItem(IDC_CUSTOMER)->setVisible(options != nullptr && options->GetBrenholdExport() != 0);
    GetDlgItem(IDC_LOAD)->setVisible(m_bLoadProduct != 0);
    for (int id : {IDC_SAVE, IDC_PASSWORD, IDC_LOCK})
        GetDlgItem(id)->setVisible(m_bProductFile != 0);
    SetDlgItemString(this, IDC_NOT_EDITABLE, CString(LoadStringText(IDS_NOT_EDITABLE).c_str()));
    if (m_bProductFile && m_pSheet) {
        m_pSheet->PresentStandalone();
        if (CProduct* product = Product())
            m_pSheet->SetBaselineProduct(new CProduct(*product));
        m_pSheet->SetModified(0);
    }
    GetDlgItem(IDC_NAME)->setFocus(Qt::OtherFocusReason);
    return TRUE;
}

void CPPageProcessProductDlg::SetStandaloneTitle()
{
    if (m_bProductFile && m_pSheet && Product())
        m_pSheet->SetFileTitle(CString(LoadStringText(process_product_page::kProductPageTitleText).c_str()),
                               Product()->GetFilePath());
}

BOOL CPPageProcessProductDlg::OnSetActive()
{
    const BOOL active = CPropertyPage::OnSetActive();
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    CProduct* product = Product();
    if (product == nullptr)
        return active;
    m_bEditable = !file->IsPasswordProtected() || file->IsUnlocked();
    if (m_pSheet->IsReadOnly())
        m_bEditable = false;
    if (m_bProductFile && product->IsPasswordProtected() && !product->IsUnlocked())
        m_bEditable = false;
    SetStandaloneTitle();
    m_bLoading = true;
    UpdateData(FALSE);
    m_bLoading = false;
    m_bLengthTyped = false;
    m_bWidthTyped = false;
    m_probes->SetProduct(product);
    m_probes->Rebuild();
    const BOOL open = m_bEditable && !m_bFixedLayout ? TRUE : FALSE;
    for (int id : {IDC_NAME, IDC_FAMILY, IDC_COMMENTS})
        EnableDlgItem(this, id, m_bEditable ? TRUE : FALSE);
    for (int id : {IDC_LENGTH, IDC_WIDTH, IDC_ALIGNMENT_MODE})
        EnableDlgItem(this, id, open);
    m_probes->EnableEditing(open, m_bEditable ? TRUE : FALSE);
    ApplyAlignmentRule();
    auto* lock = GetDlgItem(IDC_LOCK);
    lock->setVisible(m_bProductFile && product->IsPasswordProtected());
    lock->setStyleSheet(product->IsUnlocked() ? QStringLiteral("color: black") : QStringLiteral("color: red"));
    GetDlgItem(IDC_NOT_EDITABLE)->setVisible(!m_bEditable || m_bFixedLayout);
    return active;
}

void CPPageProcessProductDlg::ApplyAlignmentRule()
{
    auto* mode = GetDlgItemAs<QCheckBox>(IDC_ALIGNMENT_MODE);
    auto* parameter = GetDlgItemAs<QCheckBox>(IDC_ALIGNMENT_PARAMETER);
    if (!mode->isChecked())
        parameter->setChecked(false);
    parameter->setEnabled(mode->isChecked() && m_bEditable && !m_bFixedLayout);
}

void CPPageProcessProductDlg::OnDimensionEdited(int id)
{
    CProduct* product = Product();
    if (product == nullptr || m_formatter == nullptr || m_bLoading)
        return;
    (id == IDC_LENGTH ? m_bLengthTyped : m_bWidthTyped) = true;
    const CString text = kalvix::ui::ToCString(GetDlgItemAs<QLineEdit>(id)->text());
    char* end = nullptr;
    const double value = std::strtod(text.GetString(), &end);
    if (end == text.GetString())
        return;
    const double mm = LengthUnitToMillimeters(value, m_formatter->GetLengthUnit());
    // Only a valid length goes to the product before the page is left.
    if (mm < kMinimumLengthMm || mm > kMaximumLengthMm)
        return;
    if (id == IDC_LENGTH)
        product->SetLength(CMillimeters(mm, kLengthMillimeters));
    else
        product->SetWidth(CMillimeters(mm, kLengthMillimeters));
    m_pSheet->SetModified(1);
}

void CPPageProcessProductDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    CProduct* product = Product();
    if (product == nullptr || m_formatter == nullptr)
        return;
    if (pDX->m_bSaveAndValidate && !m_bEditable)
        return;
    CString name = product->GetProductName();
    CString family = product->GetFamily();
    CString comments = product->GetComments();
    DDX_Text(pDX, IDC_NAME, name);
    DDX_Text(pDX, IDC_FAMILY, family);
    DDX_Text(pDX, IDC_COMMENTS, comments);
    double length = product->GetLength().GetMillimeters();
    double width = product->GetWidth().GetMillimeters();
    const CMillimeters shortest(kMinimumLengthMm, kLengthMillimeters);
    const CMillimeters longest(kMaximumLengthMm, kLengthMillimeters);
    if (!pDX->m_bSaveAndValidate || !m_bFixedLayout) {
        CUnitsExchange::DDX_Length(pDX, IDC_LENGTH, length);
        if (pDX->m_bSaveAndValidate)
            CUnitsExchange::DDV_Length(pDX, length, shortest, longest);
        CUnitsExchange::DDX_Length(pDX, IDC_WIDTH, width);
        if (pDX->m_bSaveAndValidate)
            CUnitsExchange::DDV_Length(pDX, width, shortest, longest);
    }
    int mode = product->GetProbeAlignmentMode();
    int parameter = product->GetProbeAlignmentParameter();
    // A set alignment parameter means the probes are aligned.
    if (parameter == 1)
        mode = 1;
    DDX_Check(pDX, IDC_ALIGNMENT_MODE, mode);
    DDX_Check(pDX, IDC_ALIGNMENT_PARAMETER, parameter);
    if (!pDX->m_bSaveAndValidate)
        return;
    m_probes->TransferCurrentCell();
    product->SetProductName(name);
    product->SetFamily(family);
    product->SetComments(comments);
    // The dimensions are written only when typed: their shown text is rounded.
    if (!m_bFixedLayout && m_bLengthTyped)
        product->SetLength(CMillimeters(length, kLengthMillimeters));
    if (!m_bFixedLayout && m_bWidthTyped)
        product->SetWidth(CMillimeters(width, kLengthMillimeters));
    if (parameter)
        mode = 1;
    if (!mode)
        parameter = 0;
    product->SetProbeAlignmentMode(mode);
    product->SetProbeAlignmentParameter(parameter);
}

BOOL CPPageProcessProductDlg::OnQueryCancel()
{
    return m_pSheet ? m_pSheet->QueryCancelFrom(this) : TRUE;
}

bool CPPageProcessProductDlg::PromptForPath(CString& path, int open)
{
    if (m_promptPath)
        return m_promptPath(path, open);
    SFilePromptRequest request;
    request.filterId = 372;
    request.defaultExtensionId = 370;
    request.kindNameId = 1284;
    request.path = &path;
    request.open = open;
    request.overwritePrompt = open ? 0 : 1;
    if (open) {
        request.className = "CProduct";
        request.rootPath = "Product";
    }
    request.folderKind = kFolderProducts;
    request.parent = this;
    return PromptFileName(request) != 0 && !path.IsEmpty();
}

void CPPageProcessProductDlg::AfterProductSaved()
{
    if (m_pSheet && m_pSheet->GetBaselineProduct() && Product()) {
        m_pSheet->SetBaselineProduct(new CProduct(*Product()));
        m_pSheet->SetModified(0);
    }
    if (m_pSheet)
        m_pSheet->SetProductChanged(0);
}

void CPPageProcessProductDlg::OnLoad()
{
    CProduct* product = Product();
    if (product == nullptr)
        return;
    if (m_bProductFile && (!UpdateData(TRUE) || !m_pSheet->QuerySaveChanges()))
        return;
    CString path;
    if (const CGlobalOptions* options = m_pSheet->GetOptions())
        path = options->GetProductDir();
    if (!PromptForPath(path, 1))
        return;
    CProduct loaded;
    if (!LoadProduct(&loaded, path, 1, 1))
        return;
    product->CopyFrom(loaded);
    product->SetFilePath(path);
    OnSetActive();
    AfterProductSaved();
}

void CPPageProcessProductDlg::OnSaveAs()
{
    CProduct* product = Product();
    if (product == nullptr || !UpdateData(TRUE))
        return;
    CString path = product->GetFilePath();
    if (path.IsEmpty())
        if (const CGlobalOptions* options = m_pSheet->GetOptions())
            path = options->GetProductDir() + product->GetProductName();
    if (!PromptForPath(path, 0))
        return;
    product->SetFilePath(path);
    if (!SaveProduct(product, path))
        return;
    AfterProductSaved();
    SetStandaloneTitle();
}

void CPPageProcessProductDlg::OnSave()
{
    CProduct* product = Product();
    if (product == nullptr || !UpdateData(TRUE) || product->GetFilePath().IsEmpty())
        return;
    if (SaveProduct(product, product->GetFilePath()))
        AfterProductSaved();
}

void CPPageProcessProductDlg::OnPassword()
{
    CProduct* product = Product();
    if (product == nullptr || !UpdateData(TRUE))
        return;
    AskObjectPassword(*product, m_passwords);
    OnSetActive();
}

void CPPageProcessProductDlg::OnCustomerInformation()
{
    CString text = kalvix::ui::ToCString(GetDlgItemAs<QLineEdit>(IDC_COMMENTS)->text());
    if (m_editCustomerInformation && m_editCustomerInformation(text)) {
        GetDlgItemAs<QLineEdit>(IDC_COMMENTS)->setText(kalvix::ui::ToQString(text));
        if (m_pSheet)
            m_pSheet->SetModified(1);
    }
}
