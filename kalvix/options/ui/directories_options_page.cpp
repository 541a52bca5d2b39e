#include "kalvix/options/ui/directories_options_page.h"

#include "kalvix/foundation/ui/app_services.h"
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
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace directories_options_page {

// One folder group: edit, browse button, browse title, fix and sub-folder
// boxes (0: none), group label.
struct SFolderGroup
{
    int edit;
    int browse;
    UINT title;
    int fix;
    int sub;
    int label;
    UINT labelText;
};
using D = CGlobalOptionsMainDirectoriesDlg;
const SFolderGroup kFolderGroups[] = {
    {D::IDC_VEKFILE_DIR, D::IDC_VEKFILE_BROWSE, 630, D::IDC_FIX_VEKFILE, D::IDC_SUB_VEKFILE, 0, 39150},
    {D::IDC_PROCESS_DIR, D::IDC_PROCESS_BROWSE, 636, D::IDC_FIX_PROCESS, D::IDC_SUB_PROCESS, 5244, 39151},
    {D::IDC_TOLERANCE_DIR, D::IDC_TOLERANCE_BROWSE, 634, D::IDC_FIX_TOLERANCE, D::IDC_SUB_TOLERANCE, 4787, 39152},
    {D::IDC_BAKE_DIR, D::IDC_BAKE_BROWSE, 631, D::IDC_FIX_BAKE, D::IDC_SUB_BAKE, D::IDC_BAKE_LABEL, 39153},
    {D::IDC_EXPORT_DIR, D::IDC_EXPORT_BROWSE, 327, 0, 0, D::IDC_EXPORT_LABEL, 0},
};
constexpr int kBakeGroup = 3;
constexpr int kExportGroup = 4;

QString FolderText(UINT id) { return kalvix::ui::ToQString(kalvix::ui::LoadKitString(id)); }

} // namespace directories_options_page

using namespace directories_options_page;

CGlobalOptionsMainDirectoriesDlg::CGlobalOptionsMainDirectoriesDlg() : COptionsPage(IDD, 39101)
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    for (int g = 0; g < kGroups; ++g) {
        const SFolderGroup& group = kFolderGroups[g];
        QString title = g == kExportGroup ? QStringLiteral("Brenhold Export Files") : FolderText(group.labelText);
        auto* label = new QLabel(title);
        if (group.label != 0)
            AddControl(label, group.label);
        layout->addWidget(label, row++, 0, 1, 3);
        auto* edit = new QLineEdit;
        edit->setMaxLength(kMaxFolderLength);
        layout->addWidget(AddControl(edit, group.edit), row, 0, 1, 2);
        auto* browse = new QPushButton(QStringLiteral("..."));
        layout->addWidget(AddControl(browse, group.browse), row++, 2);
        connect(browse, &QPushButton::clicked, this, [this, g] { OnBrowse(g); });
        if (group.fix != 0) {
            layout->addWidget(AddControl(new QCheckBox(FolderText(39154)), group.fix), row, 0);
            layout->addWidget(AddControl(new QCheckBox(FolderText(39155)), group.sub), row++, 1);
        }
    }
    auto* bakeFrame = new QWidget(this);
    AddControl(bakeFrame, IDC_BAKE_FRAME)->hide();
    auto* exportFrame = new QWidget(this);
    AddControl(exportFrame, IDC_EXPORT_FRAME)->hide();
}

CGlobalOptionsMainDirectoriesDlg::~CGlobalOptionsMainDirectoriesDlg() = default;

BOOL CGlobalOptionsMainDirectoriesDlg::OnInitDialog()
{
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr)
        return FALSE;
    m_folders[0] = options->GetVekfileDir();
    m_folders[1] = options->GetProcessDir();
    m_folders[2] = options->GetToleranceDir();
    m_folders[3] = options->GetBakeChartDir();
    const int flags[8] = {options->GetFixVekfileDir(),    options->GetSearchSubVekfileDir(),
                          options->GetFixProcessDir(),    options->GetSearchSubProcessDir(),
                          options->GetFixToleranceDir(),  options->GetSearchSubToleranceDir(),
                          options->GetFixBakeChartDir(),  options->GetSearchSubBakeChartDir()};
    std::copy(std::begin(flags), std::end(flags), m_flags);
    m_bExportShown = options->GetBrenholdExport() != 0;
    if (m_bExportShown)
        m_folders[kExportGroup] = options->GetBrenholdExportDir();
    UpdateData(FALSE);
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    const bool bakeShown = sheet == nullptr || sheet->IsAnalysisShown(kBakeChartAnalysisType);
    const SFolderGroup& bake = kFolderGroups[kBakeGroup];
    for (int id : {bake.label, bake.edit, bake.fix, bake.sub, bake.browse})
        GetDlgItem(id)->setVisible(bakeShown);
    const SFolderGroup& exportGroup = kFolderGroups[kExportGroup];
    for (int id : {exportGroup.label, exportGroup.edit, exportGroup.browse})
        GetDlgItem(id)->setVisible(m_bExportShown);
    return TRUE;
}

void CGlobalOptionsMainDirectoriesDlg::DoDataExchange(CDataExchange* pDX)
{
    for (int g = 0; g < kGroups; ++g) {
        DDX_Text(pDX, kFolderGroups[g].edit, m_folders[g]);
        DDV_MaxChars(pDX, m_folders[g], kMaxFolderLength);
        if (kFolderGroups[g].fix != 0) {
            DDX_Check(pDX, kFolderGroups[g].fix, m_flags[2 * g]);
            DDX_Check(pDX, kFolderGroups[g].sub, m_flags[2 * g + 1]);
        }
    }
    // Only the page in front checks its folders, and only while unlocked.
    if (!pDX->m_bSaveAndValidate || !CanEditOptions() || GetSheet() == nullptr || GetSheet()->GetActivePage() != this)
        return;
    for (const SFolderGroup& group : kFolderGroups) {
        QWidget* edit = GetDlgItem(group.edit);
        if (edit->isHidden() || !edit->isEnabled())
            continue;
        const CString folder = kalvix::ui::GetControlText(edit);
        if (IsUsableFolder(folder, [](const CString& path) { return DirectoryExists(path) != FALSE; }))
            continue;
        pDX->PrepareEditCtrl(group.edit);
        CString message;
        AfxFormatString1(message, IDS_FOLDER_MISSING, folder);
        AfxMessageBox(message, MB_ICONEXCLAMATION, IDS_FOLDER_MISSING);
        pDX->Fail();
    }
}

void CGlobalOptionsMainDirectoriesDlg::EnableControls(bool editable)
{
    for (const SFolderGroup& group : kFolderGroups)
        for (int id : {group.edit, group.browse, group.fix, group.sub})
            if (id != 0)
                GetDlgItem(id)->setEnabled(editable);
}

void CGlobalOptionsMainDirectoriesDlg::OnBrowse(int group)
{
    if (group < 0 || group >= kGroups)
        return;
    QWidget* edit = GetDlgItem(kFolderGroups[group].edit);
    CString start = kalvix::ui::GetControlText(edit);
    if (start.IsEmpty()) {
        IAppServices* services = GetAppServices();
        start = services != nullptr ? services->GetProgramFolder() : CString();
    }
    const CString chosen = BrowseForFolder(this, start, kalvix::ui::LoadKitString(kFolderGroups[group].title));
    if (chosen.IsEmpty())
        return;
    m_folders[group] = chosen;
    kalvix::ui::SetControlText(edit, chosen);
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
    options->SetBakeChartDir(m_folders[3]);
    if (m_bExportShown)
        options->SetBrenholdExportDir(m_folders[kExportGroup]);
    options->SetFixVekfileDir(m_flags[0]);
    options->SetSearchSubVekfileDir(m_flags[1]);
    options->SetFixProcessDir(m_flags[2]);
    options->SetSearchSubProcessDir(m_flags[3]);
    options->SetFixToleranceDir(m_flags[4]);
    options->SetSearchSubToleranceDir(m_flags[5]);
    options->SetFixBakeChartDir(m_flags[6]);
    options->SetSearchSubBakeChartDir(m_flags[7]);
}
