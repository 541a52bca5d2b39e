#include "kalvix/dialogs/ui/runfile/advanced_spc_options_dlg.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/spc_file_search.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace advanced_spc_options_dlg {

// The file's name without folder and extension.
CString SetUpName(const CString& path)
{
    return RemoveFileExtension(GetFileNameFromPath(path));
}

}  // namespace advanced_spc_options_dlg

using advanced_spc_options_dlg::SetUpName;

CAdvancedSPCOptionsDlg::CAdvancedSPCOptionsDlg(QWidget* parent) : CDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("SPC Options"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_allRuns = new QRadioButton(QStringLiteral("All run files"), this);
    m_oneProcessFile = new QRadioButton(QStringLiteral("Only run files made with the process file"), this);
    m_oneProduct = new QRadioButton(QStringLiteral("Only run files of the product"), this);
    m_processFileName = new QLabel(this);
    m_productName = new QLabel(this);
    m_chooseProcessFile = new QPushButton(QStringLiteral("Choose..."), this);
    m_chooseProduct = new QPushButton(QStringLiteral("Choose..."), this);
    m_researchOnOpen =
        new QCheckBox(QStringLiteral("Search the run files again whenever the trend analysis is opened"), this);
    auto* radios = new QButtonGroup(this);
    for (QRadioButton* radio : {m_allRuns, m_oneProcessFile, m_oneProduct}) {
        radios->addButton(radio);
        connect(radio, &QRadioButton::toggled, this, [this] { OnRadio(); });
    }
    AddControl(m_allRuns, IDC_ALL_RUNS);
    AddControl(m_oneProcessFile, IDC_ONE_PROCESS_FILE);
    AddControl(m_oneProduct, IDC_ONE_PRODUCT);
    AddControl(m_processFileName, IDC_PROCESS_FILE_NAME);
    AddControl(m_productName, IDC_PRODUCT_NAME);
    AddControl(m_chooseProcessFile, IDC_CHOOSE_PROCESS_FILE);
    AddControl(m_chooseProduct, IDC_CHOOSE_PRODUCT);
    AddControl(m_researchOnOpen, IDC_RESEARCH_ON_OPEN);
    grid->addWidget(m_allRuns, 0, 0, 1, 3);
    grid->addWidget(m_oneProcessFile, 1, 0);
    grid->addWidget(m_processFileName, 1, 1);
    grid->addWidget(m_chooseProcessFile, 1, 2);
    grid->addWidget(m_oneProduct, 2, 0);
    grid->addWidget(m_productName, 2, 1);
    grid->addWidget(m_chooseProduct, 2, 2);
    layout->addLayout(grid);
    layout->addWidget(m_researchOnOpen);
    auto* buttons = CreateDialogButtons(this, IDD);
    AddControl(buttons->button(QDialogButtonBox::Help), IDC_HELP_BUTTON);
    layout->addWidget(buttons);
    connect(m_chooseProcessFile, &QPushButton::clicked, this, [this] { OnChooseProcessFile(); });
    connect(m_chooseProduct, &QPushButton::clicked, this, [this] { OnChooseProduct(); });
}

BOOL CAdvancedSPCOptionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_pFileSearch)
        return TRUE;
    const int restriction = m_pFileSearch->GetRestriction();
    (restriction == CSPCFileSearch::kAllRuns         ? m_allRuns
     : restriction == CSPCFileSearch::kProcessFile ? m_oneProcessFile
                                                   : m_oneProduct)
        ->setChecked(true);
    OnRadio();
    if (!m_pFileSearch->GetProcessFileName().IsEmpty())
        m_processFileName->setText(kalvix::ui::ToQString(m_pFileSearch->GetProcessFileName()));
    if (!m_pFileSearch->GetProductName().IsEmpty())
        m_productName->setText(kalvix::ui::ToQString(m_pFileSearch->GetProductName()));
    m_researchOnOpen->setChecked(m_bResearchOnOpen != 0);
    return TRUE;
}

void CAdvancedSPCOptionsDlg::OnRadio()
{
    const bool restricted = !m_allRuns->isChecked();
    m_chooseProcessFile->setEnabled(restricted && m_oneProcessFile->isChecked());
    m_chooseProduct->setEnabled(restricted && !m_oneProcessFile->isChecked());
}

bool CAdvancedSPCOptionsDlg::ChooseProcessFile(const CString& path)
{
    auto file = std::make_unique<CProcessFile>();
    if (!LoadProcessFile(file.get(), path, 1, 0))
        return false;
    const CString name = SetUpName(path);
    if (m_pFileSearch)
        m_pFileSearch->SetProcessFileName(name);
    m_processFileName->setText(kalvix::ui::ToQString(name));
    return true;
}

bool CAdvancedSPCOptionsDlg::ChooseProduct(const CString& path)
{
    auto product = std::make_unique<CProduct>();
    if (!LoadProduct(product.get(), path, 1, 0))
        return false;
    const CString name = SetUpName(path);
    if (m_pFileSearch)
        m_pFileSearch->SetProductName(name);
    m_productName->setText(kalvix::ui::ToQString(name));
    return true;
}

void CAdvancedSPCOptionsDlg::OnChooseProcessFile()
{
    IAppServices* services = GetAppServices();
    CString path;
    if (PromptProcessFileName(path, services ? services->GetGlobalOptions() : nullptr, this))
        ChooseProcessFile(path);
}

void CAdvancedSPCOptionsDlg::OnChooseProduct()
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    if (!options)
        return;
    CString path = options->GetProductDir();
    SFilePromptRequest request;
    request.filterId = 372;
    request.defaultExtensionId = 370;
    request.path = &path;
    request.className = "CProduct";
    request.rootPath = "Product";
    request.fixedFolder = options->GetFixProductDir();
    request.searchSubFolders = options->GetSearchSubProductDir();
    request.kindNameId = 1284;
    request.folderKind = kFolderProducts;
    request.parent = this;
    request.options = options;
    if (PromptFileName(request))
        ChooseProduct(path);
}

void CAdvancedSPCOptionsDlg::OnOK()
{
    if (m_pFileSearch) {
        int restriction = CSPCFileSearch::kAllRuns;
        if (m_oneProcessFile->isChecked()) {
            if (m_pFileSearch->GetProcessFileName().IsEmpty()) {
                AfxMessageBox(24402, MB_ICONEXCLAMATION);
                return;
            }
            restriction = CSPCFileSearch::kProcessFile;
        } else if (m_oneProduct->isChecked()) {
            if (m_pFileSearch->GetProductName().IsEmpty()) {
                AfxMessageBox(24405, MB_ICONEXCLAMATION);
                return;
            }
            restriction = CSPCFileSearch::kProduct;
        }
        m_pFileSearch->SetRestriction(restriction);
    }
    m_bResearchOnOpen = m_researchOnOpen->isChecked() ? 1 : 0;
    CDialog::OnOK();
}
