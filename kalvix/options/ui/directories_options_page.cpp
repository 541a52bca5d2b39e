#include "kalvix/options/ui/directories_options_page.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/industry_text.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/options_sheet_rules.h"
#include "kalvix/options/ui/options_sheet.h"
#include "kalvix/storage/ui/folder_dialog.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace directories_options_page {

QString FolderPageText(UINT id) { return kalvix::ui::ToQString(kalvix::ui::LoadKitString(id)); }

constexpr size_t kMainBakeRow = 3;
constexpr size_t kMainExportRow = 4;
constexpr UINT IDS_OVEN_FOLDER_TITLE = 638;

} // namespace directories_options_page

using namespace directories_options_page;

// --- the folder rows ------------------------------------------------------------------------

CFolderOptionsPage::CFolderOptionsPage(UINT templateId, UINT captionId, std::vector<SFolderRowControls> rows)
    : COptionsPage(templateId, captionId), m_rowControls(std::move(rows)), m_folders(m_rowControls.size()),
      m_fixFlags(m_rowControls.size(), 0), m_subFlags(m_rowControls.size(), 0)
{
}

CFolderOptionsPage::~CFolderOptionsPage() = default;

void CFolderOptionsPage::AddRowControls(QGridLayout* layout, int& line, size_t row, const QString& label)
{
    const SFolderRowControls& controls = m_rowControls[row];
    auto* caption = new QLabel(label.isEmpty() ? FolderPageText(controls.labelText) : label);
    if (controls.label != 0)
        AddControl(caption, controls.label);
    layout->addWidget(caption, line++, 0, 1, 3);
    auto* edit = new QLineEdit;
    edit->setMaxLength(kMaxFolderLength);
    layout->addWidget(AddControl(edit, controls.edit), line, 0, 1, 2);
    auto* browse = new QPushButton(QStringLiteral("..."));
    layout->addWidget(AddControl(browse, controls.browse), line++, 2);
    connect(browse, &QPushButton::clicked, this, [this, row] { OnBrowse(static_cast<int>(row)); });
    if (controls.fix != 0) {
        layout->addWidget(AddControl(new QCheckBox(FolderPageText(39154)), controls.fix), line, 0);
        layout->addWidget(AddControl(new QCheckBox(FolderPageText(39155)), controls.sub), line++, 1);
    }
}

void CFolderOptionsPage::ShowRow(size_t row, bool shown)
{
    const SFolderRowControls& controls = m_rowControls[row];
    for (int id : {controls.label, controls.edit, controls.browse, controls.fix, controls.sub})
        if (id != 0)
            GetDlgItem(id)->setVisible(shown);
}

void CFolderOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    for (size_t row = 0; row < m_rowControls.size(); ++row) {
        const SFolderRowControls& controls = m_rowControls[row];
        DDX_Text(pDX, controls.edit, m_folders[row]);
        DDV_MaxChars(pDX, m_folders[row], kMaxFolderLength);
        if (controls.fix != 0) {
            DDX_Check(pDX, controls.fix, m_fixFlags[row]);
            DDX_Check(pDX, controls.sub, m_subFlags[row]);
        }
    }
    // Only the page in front checks its folders, and only while unlocked.
    if (!pDX->m_bSaveAndValidate || !CanEditOptions() || GetSheet() == nullptr || GetSheet()->GetActivePage() != this)
        return;
    for (const SFolderRowControls& controls : m_rowControls) {
        QWidget* edit = GetDlgItem(controls.edit);
        if (edit->isHidden() || !edit->isEnabled())
            continue;
        const CString folder = kalvix::ui::GetControlText(edit);
        if (IsUsableFolder(folder, [](const CString& path) { return DirectoryExists(path) != FALSE; }))
            continue;
        pDX->PrepareEditCtrl(controls.edit);
        CString message;
        AfxFormatString1(message, IDS_FOLDER_MISSING, folder);
        AfxMessageBox(message, MB_ICONEXCLAMATION, IDS_FOLDER_MISSING);
        pDX->Fail();
    }
}

void CFolderOptionsPage::EnableControls(bool editable)
{
    for (const SFolderRowControls& controls : m_rowControls)
        for (int id : {controls.edit, controls.browse, controls.fix, controls.sub})
            if (id != 0)
                GetDlgItem(id)->setEnabled(editable);
}

void CFolderOptionsPage::OnBrowse(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rowControls.size()))
        return;
    const SFolderRowControls& controls = m_rowControls[static_cast<size_t>(row)];
    QWidget* edit = GetDlgItem(controls.edit);
    CString start = kalvix::ui::GetControlText(edit);
    if (start.IsEmpty()) {
        IAppServices* services = GetAppServices();
        start = services != nullptr ? services->GetProgramFolder() : CString();
    }
    const CString chosen = BrowseForFolder(this, start, kalvix::ui::LoadKitString(controls.title));
    if (chosen.IsEmpty())
        return;
    m_folders[static_cast<size_t>(row)] = chosen;
    kalvix::ui::SetControlText(edit, chosen);
}

// --- the main folders -------------------------------------------------------------------------

using MainDirs = CGlobalOptionsMainDirectoriesDlg;

CGlobalOptionsMainDirectoriesDlg::CGlobalOptionsMainDirectoriesDlg()
    : CFolderOptionsPage(IDD, 39101,
                         {{IDC_VEKFILE_DIR, IDC_VEKFILE_BROWSE, 630, IDC_FIX_VEKFILE, IDC_SUB_VEKFILE, 0, 39150},
                          {IDC_PROCESS_DIR, IDC_PROCESS_BROWSE, 636, IDC_FIX_PROCESS, IDC_SUB_PROCESS,
                           IDC_PROCESS_LABEL, 39151},
                          {IDC_TOLERANCE_DIR, IDC_TOLERANCE_BROWSE, 634, IDC_FIX_TOLERANCE, IDC_SUB_TOLERANCE,
                           IDC_TOLERANCE_LABEL, 39152},
                          {IDC_BAKE_DIR, IDC_BAKE_BROWSE, 631, IDC_FIX_BAKE, IDC_SUB_BAKE, IDC_BAKE_LABEL, 39153},
                          {IDC_EXPORT_DIR, IDC_EXPORT_BROWSE, 327, 0, 0, IDC_EXPORT_LABEL, 0}})
{
    auto* layout = new QGridLayout(this);
    int line = 0;
    for (size_t row = 0; row < m_rowControls.size(); ++row)
        AddRowControls(layout, line, row, row == kMainExportRow ? QStringLiteral("Brenhold Export Files") : QString());
    layout->setRowStretch(line, 1);
}

CGlobalOptionsMainDirectoriesDlg::~CGlobalOptionsMainDirectoriesDlg() = default;

BOOL CGlobalOptionsMainDirectoriesDlg::OnInitDialog()
{
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr)
        return FALSE;
    m_folders = {options->GetVekfileDir(), options->GetProcessDir(), options->GetToleranceDir(),
                 options->GetBakeChartDir(), CString()};
    m_fixFlags = {options->GetFixVekfileDir(), options->GetFixProcessDir(), options->GetFixToleranceDir(),
                  options->GetFixBakeChartDir(), 0};
    m_subFlags = {options->GetSearchSubVekfileDir(), options->GetSearchSubProcessDir(),
                  options->GetSearchSubToleranceDir(), options->GetSearchSubBakeChartDir(), 0};
    m_bExportShown = options->GetBrenholdExport() != 0;
    if (m_bExportShown)
        m_folders[kMainExportRow] = options->GetBrenholdExportDir();
    UpdateData(FALSE);
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    ShowRow(kMainBakeRow, sheet == nullptr || sheet->IsAnalysisShown(kBakeChartAnalysisType));
    ShowRow(kMainExportRow, m_bExportShown);
    return TRUE;
}

void CGlobalOptionsMainDirectoriesDlg::OnOK()
{
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr || !IsBuilt())
        return;
    UpdateData(TRUE);
    options->SetVekfileDir(m_folders[0]);
    options->SetProcessDir(m_folders[1]);
    options->SetToleranceDir(m_folders[2]);
    options->SetBakeChartDir(m_folders[kMainBakeRow]);
    if (m_bExportShown)
        options->SetBrenholdExportDir(m_folders[kMainExportRow]);
    options->SetFixVekfileDir(m_fixFlags[0]);
    options->SetSearchSubVekfileDir(m_subFlags[0]);
    options->SetFixProcessDir(m_fixFlags[1]);
    options->SetSearchSubProcessDir(m_subFlags[1]);
    options->SetFixToleranceDir(m_fixFlags[2]);
    options->SetSearchSubToleranceDir(m_subFlags[2]);
    options->SetFixBakeChartDir(m_fixFlags[kMainBakeRow]);
    options->SetSearchSubBakeChartDir(m_subFlags[kMainBakeRow]);
}

// --- the process folders ----------------------------------------------------------------------

CGlobalOptionsProcessDirectoriesDlg::CGlobalOptionsProcessDirectoriesDlg()
    : CFolderOptionsPage(IDD, 39102,
                         {{IDC_OVEN_DIR, IDC_OVEN_BROWSE,
                           static_cast<UINT>(GetIndustryResourceId(IDS_OVEN_FOLDER_TITLE, kIndustryResourceText)),
                           IDC_FIX_OVEN, IDC_SUB_OVEN, IDC_OVEN_LABEL, 2386},
                          {IDC_PRODUCT_DIR, IDC_PRODUCT_BROWSE, 642, IDC_FIX_PRODUCT, IDC_SUB_PRODUCT, 0, 39171},
                          {IDC_RECIPE_DIR, IDC_RECIPE_BROWSE, 640, IDC_FIX_RECIPE, IDC_SUB_RECIPE, 0, 39172}})
{
    auto* layout = new QGridLayout(this);
    int line = 0;
    for (size_t row = 0; row < m_rowControls.size(); ++row)
        AddRowControls(layout, line, row);
    layout->setRowStretch(line, 1);
}

CGlobalOptionsProcessDirectoriesDlg::~CGlobalOptionsProcessDirectoriesDlg() = default;

BOOL CGlobalOptionsProcessDirectoriesDlg::OnInitDialog()
{
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr)
        return FALSE;
    SetDlgItemTextFromResource(this, IDC_FIX_OVEN, 2383);
    SetDlgItemTextFromResource(this, IDC_OVEN_LABEL, 2386);
    m_folders = {options->GetOvenDir(), options->GetProductDir(), options->GetRecipeDir()};
    m_fixFlags = {options->GetFixOvenDir(), options->GetFixProductDir(), options->GetFixRecipeDir()};
    m_subFlags = {options->GetSearchSubOvenDir(), options->GetSearchSubProductDir(), options->GetSearchSubRecipeDir()};
    UpdateData(FALSE);
    return TRUE;
}

void CGlobalOptionsProcessDirectoriesDlg::OnOK()
{
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr || !IsBuilt())
        return;
    UpdateData(TRUE);
    options->SetOvenDir(m_folders[0]);
    options->SetProductDir(m_folders[1]);
    options->SetRecipeDir(m_folders[2]);
    options->SetFixOvenDir(m_fixFlags[0]);
    options->SetFixProductDir(m_fixFlags[1]);
    options->SetFixRecipeDir(m_fixFlags[2]);
    options->SetSearchSubOvenDir(m_subFlags[0]);
    options->SetSearchSubProductDir(m_subFlags[1]);
    options->SetSearchSubRecipeDir(m_subFlags[2]);
}
