/*
 * Asks what to export from a bake chart, in which format and whether to a file as well, then runs
 * the export. Setup builds the controls and fills them through the data exchange; OK runs the
 * exchange the other way, which also checks the target file and can keep the dialog open. Only
 * after the dialog has closed with OK is the export started, from the values the exchange stored.
 * A picture goes through one callback, the two text kinds through another.
 */
#include "kalvix/graph/ui/views/bake_chart_export_dlg.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/string_table.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bake_chart_export_dlg_local {

constexpr UINT kTextDefaultFileName = 721;
constexpr UINT kTextFilter = 2720;
constexpr UINT kTextDefaultExtension = 2563;
constexpr UINT kTextKindName = 2589;
constexpr UINT kTextNothingToExport = 2712;
constexpr UINT kTextNoFolder = 24313;
constexpr UINT kTextReplaceFile = 24422;

// The path without its extension.
CString WithoutExtension(const CString& path)
{
    // Only the part after the last dot counts: "results.txt" becomes "results" and "a.b.txt"
    // becomes "a.b".
    const QFileInfo info(QString::fromStdString(path.str()));
    if (info.suffix().isEmpty())
        return path;
    const std::string text = path.str();
    return CString(text.substr(0, text.size() - static_cast<size_t>(info.suffix().size()) - 1).c_str());
}

std::string FolderOf(const CString& path)
{
    // A bare file name yields ".", so it passes the folder check and refers to the current
    // directory.
    return QFileInfo(QString::fromStdString(path.str())).path().toStdString();
}

bool FolderExists(const std::string& folder)
{
    return QFileInfo(QString::fromStdString(folder)).isDir();
}

// The radios of a group (their ids are not in order): which one is checked
// (0 none), and checking one.
int CheckedRadio(const CDialog& dialog, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (dialog.IsDlgButtonChecked(id) == 1)
            return id;
    return 0;
}

void CheckRadio(CDialog& dialog, std::initializer_list<int> ids, int checked)
{
    for (int id : ids)
        dialog.CheckDlgButton(id, id == checked ? 1 : 0);
}

constexpr std::initializer_list<int> kKindRadios = {CBakeChartExportDlg::IDC_KIND_CURE_WINDOWS,
                                                    CBakeChartExportDlg::IDC_KIND_PICTURE,
                                                    CBakeChartExportDlg::IDC_KIND_RESULTS};
constexpr std::initializer_list<int> kFormatRadios = {CBakeChartExportDlg::IDC_FORMAT_TEXT,
                                                      CBakeChartExportDlg::IDC_FORMAT_CSV};

} // namespace bake_chart_export_dlg_local

CBakeChartExportDlg::CBakeChartExportDlg(QWidget* chart, QWidget* parent)
    : CDialog(kTemplateId, parent), m_chart(chart)
{
    // The default picture export: a CGraph copies its own bitmap to the clipboard, while another
    // kind of widget is grabbed as it appears on screen.
    m_export = [](QWidget* graph) {
        if (auto* chartWindow = qobject_cast<CGraph*>(graph))
            chartWindow->ExportCopyToClipboardBitmap();
        else
            QApplication::clipboard()->setPixmap(graph->grab());
    };
}

BOOL CBakeChartExportDlg::OnInitDialog()
{
    using namespace bake_chart_export_dlg_local;
    auto* layout = new QVBoxLayout(this);
    auto* kinds = new QGroupBox(QStringLiteral("Export"), this);
    auto* kindLayout = new QVBoxLayout(kinds);
    // Adding the radios to the group's layout makes the group box their parent. Qt keeps radios
    // exclusive per parent, so choosing a format does not clear the kind.
    kindLayout->addWidget(AddControl(new QRadioButton(QStringLiteral("Cure windows")), IDC_KIND_CURE_WINDOWS));
    kindLayout->addWidget(AddControl(new QRadioButton(QStringLiteral("Picture of the chart")), IDC_KIND_PICTURE));
    kindLayout->addWidget(AddControl(new QRadioButton(QStringLiteral("Bake chart results")), IDC_KIND_RESULTS));
    layout->addWidget(kinds);
    auto* formats = new QGroupBox(QStringLiteral("Format"), this);
    auto* formatLayout = new QHBoxLayout(formats);
    formatLayout->addWidget(AddControl(new QRadioButton(QStringLiteral("Text")), IDC_FORMAT_TEXT));
    formatLayout->addWidget(AddControl(new QRadioButton(QStringLiteral("CSV")), IDC_FORMAT_CSV));
    layout->addWidget(formats);
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Also save to a file")), IDC_SAVE_TO_FILE));
    auto* pathRow = new QHBoxLayout;
    auto* edit = new QLineEdit;
    edit->setMaxLength(254);
    pathRow->addWidget(AddControl(edit, IDC_FILE_PATH));
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    pathRow->addWidget(AddControl(browse, IDC_BROWSE));
    layout->addLayout(pathRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    layout->addWidget(buttons);
    // The signal is clicked, which setChecked does not emit, so it follows the user's choices
    // only. The format radios are left out because no other control depends on them.
    for (int id : {int{IDC_KIND_CURE_WINDOWS}, int{IDC_KIND_PICTURE}, int{IDC_KIND_RESULTS}, int{IDC_SAVE_TO_FILE}})
        connect(GetDlgItemAs<QAbstractButton>(id), &QAbstractButton::clicked, this, [this] { UpdateControls(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });

    // With an empty start folder the path is just the default file name.
    std::string folder = m_startFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    m_path = CString((folder + LoadStringText(kTextDefaultFileName)).c_str());
    // Saving to a file starts switched off at each opening, while the kind and format keep the
    // values they hold.
    m_saveToFile = 0;
    // The base call transfers the members to the controls, so the controls must exist and the path
    // must be set by now. UpdateControls follows because it reads the radios that this transfer
    // checks.
    CDialog::OnInitDialog();
    UpdateControls();
    return TRUE;
}

void CBakeChartExportDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace bake_chart_export_dlg_local;
    if (!pDX->m_bSaveAndValidate) {
        CheckRadio(*this, kKindRadios,
                   m_kind == kPicture ? IDC_KIND_PICTURE : m_kind == kResults ? IDC_KIND_RESULTS : IDC_KIND_CURE_WINDOWS);
        CheckRadio(*this, kFormatRadios, m_format ? IDC_FORMAT_CSV : IDC_FORMAT_TEXT);
    } else {
        // With no kind checked this falls back to cure windows; any format other than text counts
        // as CSV.
        const int checked = CheckedRadio(*this, kKindRadios);
        m_kind = checked == IDC_KIND_PICTURE ? kPicture : checked == IDC_KIND_RESULTS ? kResults : kCureWindows;
        m_format = CheckedRadio(*this, kFormatRadios) == IDC_FORMAT_TEXT ? 0 : 1;
    }
    DDX_Check(pDX, IDC_SAVE_TO_FILE, m_saveToFile);
    DDX_Text(pDX, IDC_FILE_PATH, m_path);
    // The file checks below matter only on the way out of the dialog, and only for a text export
    // that also goes to a file. The members above are already stored by then, even if a check
    // refuses the input.
    if (!pDX->m_bSaveAndValidate || !m_saveToFile || m_kind == kPicture)
        return;
    // Names the path box as the control that gets the focus when Fail is called.
    pDX->PrepareEditCtrl(IDC_FILE_PATH);
    // A typed extension is dropped and the one for the chosen format is used: "run.csv" with the
    // text format is checked as "run.txt". The member keeps the bare "run".
    m_path = WithoutExtension(m_path);
    const std::string folder = FolderOf(m_path);
    if (!FolderExists(folder)) {
        const CString insert(folder.c_str());
        AfxMessageBox(FormatInserts(CString(LoadStringText(kTextNoFolder).c_str()), &insert, 1),
                      MB_OK | MB_ICONEXCLAMATION);
        // Fail abandons the exchange by an exception, so the message has to be shown before it.
        // UpdateData then returns FALSE and the dialog stays open.
        pDX->Fail();
    }
    const std::string file = m_path.str() + (m_format ? ".csv" : ".txt");
    // Any answer but Yes counts as a refusal and leads back to the dialog.
    if (QFileInfo::exists(QString::fromStdString(file)) &&
        AfxMessageBox(CString(LoadStringText(kTextReplaceFile).c_str()), MB_YESNO | MB_ICONQUESTION) != IDYES)
        pDX->Fail();
}

void CBakeChartExportDlg::UpdateControls()
{
    // A picture has neither a format nor a file, so choosing it disables everything else. The path
    // and its button also need the file box to be checked.
    const bool text = bake_chart_export_dlg_local::CheckedRadio(*this, bake_chart_export_dlg_local::kKindRadios) !=
                      IDC_KIND_PICTURE;
    const bool toFile = text && IsDlgButtonChecked(IDC_SAVE_TO_FILE) == 1;
    EnableDlgItem(IDC_FORMAT_TEXT, text);
    EnableDlgItem(IDC_FORMAT_CSV, text);
    EnableDlgItem(IDC_SAVE_TO_FILE, text);
    EnableDlgItem(IDC_FILE_PATH, toFile);
    EnableDlgItem(IDC_BROWSE, toFile);
}

void CBakeChartExportDlg::OnBrowse()
{
    using namespace bake_chart_export_dlg_local;
    // Read from the control and not from the member, which lacks whatever was typed since the last
    // exchange.
    const CString current = GetDlgItemText(IDC_FILE_PATH);
    std::string folder = FolderOf(current);
    if (!FolderExists(folder))
        folder = m_startFolder;
    // Serves both ways: it carries the starting folder into the prompt and holds the chosen path
    // afterwards, so it must outlive the request.
    CString path(folder.c_str());
    SFilePromptRequest request;
    request.filterId = kTextFilter;
    request.defaultExtensionId = kTextDefaultExtension;
    request.kindNameId = kTextKindName;
    request.path = &path;
    request.open = 0;
    request.preview = 0;
    request.fileName = CString(QFileInfo(QString::fromStdString(WithoutExtension(current).str()))
                                   .fileName().toStdString().c_str());
    request.parent = this;
    // A cancelled prompt leaves the path box as it was. A chosen path is shown without its
    // extension, since the format decides that later.
    if (PromptFileName(request))
        SetDlgItemText(IDC_FILE_PATH, WithoutExtension(path));
}

INT_PTR CBakeChartExportDlg::DoModal()
{
    // The result is the dialog's own; a caller cannot tell from it whether the export found
    // anything.
    const INT_PTR result = CDialog::DoModal();
    if (result == IDOK)
        RunExport();
    return result;
}

void CBakeChartExportDlg::OnOK()
{
    // Closes only when the exchange accepts the input, so IDOK implies that the path checks passed
    // where they applied.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CBakeChartExportDlg::RunExport()
{
    using namespace bake_chart_export_dlg_local;
    if (m_kind == kPicture) {
        // The chart may have gone while the dialog was open; the picture is then silently skipped.
        if (!m_chart.isNull() && m_export)
            m_export(m_chart.data());
    } else if (m_exportText) {
        // An empty base name tells the callback that no file is wanted; otherwise it gets the path
        // without extension, along with the format, 0 for text and 1 for CSV.
        const std::string base = m_saveToFile ? m_path.str() : std::string();
        // The first argument is 1 for cure windows and 0 for the results. A return of 0 is
        // reported to the user as nothing to export.
        if (m_exportText(m_kind == kCureWindows ? 1 : 0, m_format, base) == 0)
            AfxMessageBox(CString(LoadStringText(kTextNothingToExport).c_str()), MB_OK | MB_ICONINFORMATION);
    }
}
