#include "kalvix/setup/ui/product/product_picture_page.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/product_probe_map.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace product_picture_page {
constexpr UINT IDS_PICTURE_TITLE = 676;
constexpr UINT IDS_LOCKED_NOTE = 2702;
constexpr int kQuarterTurns = 4;
} // namespace product_picture_page

CProductSetupWizardPictureDlg::CProductSetupWizardPictureDlg(CWizard* wizard, int mode, CProduct* product)
    : CWizardDlgBase(IDD, wizard), m_nMode(mode), m_pProduct(product)
{
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    auto* browse = new QPushButton(QStringLiteral("Picture..."));
    auto* rotate = new QPushButton(QStringLiteral("Rotate"));
    auto* remove = new QPushButton(QStringLiteral("Remove picture"));
    layout->addWidget(AddControl(browse, IDC_BROWSE), 0, 0);
    layout->addWidget(AddControl(rotate, IDC_ROTATE), 1, 0);
    layout->addWidget(AddControl(remove, IDC_DELETE), 2, 0);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(rotate, &QPushButton::clicked, this, [this] { OnRotate(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    m_editor = new CProbeMapEditor(this, 0);
    m_editor->SetDisplayFlag(1);
    m_editor->setMinimumSize(360, 220);
    layout->addWidget(AddControl(m_editor, IDC_VIEW), 0, 1, 4, 3);
    int row = 4;
    for (auto [edit, unit, label] : {std::tuple{IDC_LENGTH, IDC_LENGTH_UNIT, "Length:"},
                                     std::tuple{IDC_WIDTH, IDC_WIDTH_UNIT, "Width:"}}) {
        layout->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
        auto* field = new QLineEdit;
        layout->addWidget(AddControl(field, edit), row, 1);
        layout->addWidget(AddControl(new QLabel, unit), row++, 2);
    }
    auto* note = new QLabel;
    layout->addWidget(AddControl(note, IDC_LOCKED_NOTE), row, 0, 1, 4);
    note->hide();
    layout->setColumnStretch(3, 1);
}

CProductSetupWizardPictureDlg::~CProductSetupWizardPictureDlg()
{
    // The editor lets go of the map before it goes.
    if (m_editor)
        m_editor->SetProduct(nullptr, 0, nullptr);
}

CString CProductSetupWizardPictureDlg::GetPageTitle()
{
    return LoadWizardString(static_cast<UINT>(
        GetIndustryResourceId(product_picture_page::IDS_PICTURE_TITLE, kIndustryResourceText)));
}

int CProductSetupWizardPictureDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CProductSetupWizardPictureDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(product_picture_page::IDS_LOCKED_NOTE));
    if (const IAppServices* app = GetAppServices(); app && app->GetUnitsFormatter()) {
        const CString unit = app->GetUnitsFormatter()->GetLengthUnitText().c_str();
        SetDlgItemText(IDC_LENGTH_UNIT, unit);
        SetDlgItemText(IDC_WIDTH_UNIT, unit);
    }
    GetDlgItem(IDC_BROWSE)->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

bool CProductSetupWizardPictureDlg::IsEditable() const
{
    return m_nMode != 0 || m_pProduct == nullptr || !m_pProduct->IsPasswordProtected() || m_pProduct->IsUnlocked();
}

void CProductSetupWizardPictureDlg::RefreshView()
{
    if (m_pProduct == nullptr)
        return;
    // The editor lets go of the old map before it goes.
    auto map = std::make_unique<CProductProbeMap>(m_pProduct);
    int count = map->GetProbeMapEntryCount();
    if (oven_setup_wizard_pages::ProductFamily() == kFamilyReflow && m_pProduct->GetProductType() == 1)
        count = std::min(count, 3);
    m_editor->SetProduct(map.get(), count, map->GetImage());
    m_map = std::move(map);
    m_editor->RecalcLayout();
    m_editor->Redraw();
    if (CWizard* wizard = GetWizard())
        wizard->EnableNext(TRUE);
}

void CProductSetupWizardPictureDlg::ShowPictureButtons()
{
    const bool picture = m_pProduct && m_pProduct->GetImage() != nullptr;
    GetDlgItem(IDC_ROTATE)->setVisible(picture);
    GetDlgItem(IDC_DELETE)->setVisible(picture);
}

void CProductSetupWizardPictureDlg::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (!show)
        return;
    UpdateData(FALSE);
    RefreshView();
    ShowPictureButtons();
    const BOOL editable = IsEditable() ? TRUE : FALSE;
    for (int id : {IDC_BROWSE, IDC_ROTATE, IDC_DELETE, IDC_LENGTH, IDC_WIDTH})
        EnableDlgItem(id, editable);
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(!editable);
}

void CProductSetupWizardPictureDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pProduct == nullptr)
        return;
    double length = m_pProduct->GetLength().GetMillimeters();
    double width = m_pProduct->GetWidth().GetMillimeters();
    const CMillimeters minimum(kMinimumSizeMm, kLengthMillimeters);
    const CMillimeters maximum(kMaximumSizeMm, kLengthMillimeters);
    CUnitsExchange::DDX_Length(pDX, IDC_LENGTH, length);
    if (pDX->m_bSaveAndValidate)
        CUnitsExchange::DDV_Length(pDX, length, minimum, maximum);
    CUnitsExchange::DDX_Length(pDX, IDC_WIDTH, width);
    if (pDX->m_bSaveAndValidate) {
        CUnitsExchange::DDV_Length(pDX, width, minimum, maximum);
        m_pProduct->SetLength(CMillimeters(length, kLengthMillimeters));
        m_pProduct->SetWidth(CMillimeters(width, kLengthMillimeters));
    }
}

bool CProductSetupWizardPictureDlg::TakePicture(const CString& path)
{
    if (m_pProduct == nullptr || path.IsEmpty())
        return false;
    HDIB picture = LoadDibFromFile(path.GetString(), nullptr);
    if (picture == nullptr)
        return false;
    m_pProduct->SetImage(picture);
    m_pProduct->SetPictureSourcePath(path);
    m_pProduct->SetPictureType(0);
    RefreshView();
    ShowPictureButtons();
    return true;
}

void CProductSetupWizardPictureDlg::OnBrowse()
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    const CString path = PromptPictureFile(options ? options->GetProductDir() : CString(), this);
    TakePicture(path);
}

void CProductSetupWizardPictureDlg::OnDelete()
{
    if (m_pProduct == nullptr)
        return;
    m_pProduct->SetImage(nullptr);
    m_pProduct->SetPictureSourcePath(CString());
    m_pProduct->SetPictureType(0);
    RefreshView();
    ShowPictureButtons();
}

void CProductSetupWizardPictureDlg::OnRotate()
{
    if (m_pProduct == nullptr)
        return;
    m_pProduct->SetPictureType((m_pProduct->GetPictureType() + 1) % product_picture_page::kQuarterTurns);
    RefreshView();
}
