#include "kalvix/options/ui/download_plus_page.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/options_sheet_rules.h"
#include "kalvix/options/ui/options_sheet.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace download_plus_page {

constexpr int kSelectionButtons[] = {CGlobalOptionsDownloadPlus::IDC_CHOOSE_EACH_TIME,
                                     CGlobalOptionsDownloadPlus::IDC_CONFIGURED_FILE,
                                     CGlobalOptionsDownloadPlus::IDC_NO_FILE};

QString DownloadPlusText(UINT id) { return kalvix::ui::ToQString(kalvix::ui::LoadKitString(id)); }

// Whether the path names a process file that loads, without messages.
bool LoadsAsProcessFile(const CString& path, int messages)
{
    if (path.IsEmpty())
        return false;
    CProcessFile file;
    return LoadProcessFile(&file, path, messages, 0) != 0;
}

} // namespace download_plus_page

using namespace download_plus_page;

CGlobalOptionsDownloadPlus::CGlobalOptionsDownloadPlus() : COptionsPage(IDD, 39113)
{
    auto* layout = new QGridLayout(this);
    auto* group = new QButtonGroup(this);
    int row = 0;
    for (auto [id, text] : {std::pair{IDC_CHOOSE_EACH_TIME, 39118u}, std::pair{IDC_CONFIGURED_FILE, 39199u},
                            std::pair{IDC_NO_FILE, 39119u}}) {
        auto* radio = new QRadioButton(DownloadPlusText(text));
        group->addButton(radio);
        layout->addWidget(AddControl(radio, id), row++, 0, 1, 3);
        connect(radio, &QRadioButton::clicked, this, [this, id = id] { OnSelectionClicked(id); });
    }
    layout->addWidget(AddControl(new QLabel, IDC_FILE_TEXT), row, 0, 1, 2);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("...")), IDC_CHOOSE_FILE), row++, 2);
    layout->addWidget(new QLabel(DownloadPlusText(39169)), row, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_PREFIX), row++, 1, 1, 2);
    layout->addWidget(AddControl(new QPushButton(DownloadPlusText(39113)), IDC_WIZARD), row++, 0);
    layout->setRowStretch(row, 1);
    connect(GetDlgItemAs<QPushButton>(IDC_CHOOSE_FILE), &QPushButton::clicked, this, [this] { OnChooseProcessFile(); });
    connect(GetDlgItemAs<QPushButton>(IDC_WIZARD), &QPushButton::clicked, this, [this] { OnWizard(); });
}

CGlobalOptionsDownloadPlus::~CGlobalOptionsDownloadPlus() = default;

BOOL CGlobalOptionsDownloadPlus::OnInitDialog()
{
    if (CGlobalOptions* options = GetGlobalOptions()) {
        m_selection = options->GetProcessFileSelection();
        m_prefix = options->GetDownloadPlusPrefix();
        m_processFile = options->GetDownloadPlusProcessFile();
    }
    // The file's static shows the path cut short, its tooltip the whole path.
    if (GetToolTipCount() == 0) {
        CreateToolTip();
        AddToolTip(GetDlgItem(IDC_FILE_TEXT), "", 0);
    }
    Show();
    return TRUE;
}

void CGlobalOptionsDownloadPlus::Show()
{
    kalvix::ui::SetControlText(GetDlgItem(IDC_PREFIX), m_prefix);
    CString shown = m_processFile;
    CompactPath(shown, kShownPathLength);
    QWidget* file = GetDlgItem(IDC_FILE_TEXT);
    kalvix::ui::SetControlText(file, shown);
    UpdateToolTip(file, m_processFile, 0);
    const int selection = m_selection >= 0 && m_selection <= 2 ? m_selection : 0;
    for (int i = 0; i < 3; ++i)
        GetDlgItemAs<QRadioButton>(kSelectionButtons[i])->setChecked(i == selection);
    ApplySelection(selection);
}

int CGlobalOptionsDownloadPlus::CheckedSelection() const
{
    for (int i = 0; i < 3; ++i)
        if (GetDlgItemAs<QRadioButton>(kSelectionButtons[i])->isChecked())
            return i;
    return 2;
}

void CGlobalOptionsDownloadPlus::ApplySelection(int selection)
{
    GetDlgItem(IDC_CHOOSE_FILE)->setEnabled(selection == 1);
    GetDlgItem(IDC_PREFIX)->setEnabled(selection != 0);
}

void CGlobalOptionsDownloadPlus::OnSelectionClicked(int id)
{
    ApplySelection(CheckedSelection());
    if (id == IDC_CHOOSE_EACH_TIME)
        kalvix::ui::SetControlText(GetDlgItem(IDC_PREFIX), CString());
}

void CGlobalOptionsDownloadPlus::EnableControls(bool editable)
{
    for (int id : {IDC_CHOOSE_EACH_TIME, IDC_CONFIGURED_FILE, IDC_NO_FILE, IDC_PREFIX, IDC_WIZARD, IDC_CHOOSE_FILE})
        GetDlgItem(id)->setEnabled(editable);
    if (editable)
        ApplySelection(CheckedSelection());
}

void CGlobalOptionsDownloadPlus::OnChooseProcessFile()
{
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr)
        return;
    CString path;
    if (!PromptProcessFileName(path, options, this) || !LoadsAsProcessFile(path, 1))
        return;
    m_processFile = path;
    m_prefix = DownloadPlusPrefixFromPath(path);
    m_selection = CheckedSelection();
    Show();
}

void CGlobalOptionsDownloadPlus::OnWizard()
{
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    if (sheet == nullptr || !sheet->GetHooks().runDownloadPlusWizard)
        return;
    int selection = CheckedSelection();
    CString file = m_processFile;
    CString prefix = kalvix::ui::GetControlText(GetDlgItem(IDC_PREFIX));
    if (sheet->GetHooks().runDownloadPlusWizard(selection, file, prefix, this) != IDOK)
        return;
    m_selection = selection;
    m_processFile = file;
    m_prefix = prefix;
    Show();
}

void CGlobalOptionsDownloadPlus::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate || !CanEditOptions())
        return;
    const int selection = CheckedSelection();
    if (selection == 1 && !LoadsAsProcessFile(m_processFile, 0)) {
        pDX->PrepareCtrl(IDC_CHOOSE_FILE);
        AfxMessageBox(IDS_NO_PROCESS_FILE, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    if (selection == 0)
        return;
    DDX_Text(pDX, IDC_PREFIX, m_prefix);
    DDV_MaxChars(pDX, m_prefix, kDownloadPlusPrefixLength);
    if (!IsValidFileTitle(m_prefix.GetString())) {
        pDX->PrepareEditCtrl(IDC_PREFIX);
        AfxMessageBox(IDS_BAD_PREFIX, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void CGlobalOptionsDownloadPlus::OnOK()
{
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr || !IsBuilt())
        return;
    const int selection = CheckedSelection();
    options->SetProcessFileSelection(selection);
    if (selection != 0)
        options->SetDownloadPlusPrefix(kalvix::ui::GetControlText(GetDlgItem(IDC_PREFIX)));
    options->SetDownloadPlusProcessFile(m_processFile);
}
