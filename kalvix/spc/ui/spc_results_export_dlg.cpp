/*
 * Offers the ways to export SPC results and carries out the chosen one on OK. The values are
 * written here through CSPCResultsExport, the grid and the graph go to the callbacks in the
 * outlets, and a picture of the view is only flagged for the caller. The check states are the sole
 * record of the choice: UpdateControls derives from them what is enabled, and OnOK reads them
 * again.
 */
#include "kalvix/spc/ui/spc_results_export_dlg.h"
#include "platform/ui/qt_convert.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/ui/spc_results_export.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/system_path.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <unistd.h>

namespace spc_results_export_dlg {
constexpr UINT kFolderMissing = 24313;
constexpr UINT kOverwrite = 24422;
constexpr UINT kDefaultName = 721;
} // namespace spc_results_export_dlg

CSPCResultsExportDlg::CSPCResultsExportDlg(QWidget* parent, const CTrendAnalysis* trend, CUnitsFormatter* formatter,
                                           CGlobalOptions* options, SOutlets outlets)
    : CDialog(IDD_SPC_RESULTS_EXPORT, parent), m_pTrend(trend), m_pFormatter(formatter), m_pOptions(options),
      m_outlets(std::move(outlets))
{
    setWindowTitle(QStringLiteral("Export the SPC results"));
    auto* layout = new QVBoxLayout(this);
    // Each control is registered under its id, which is how the later lookups by id find it. The
    // toggled signal comes from the button released as well as the one pressed; UpdateControls
    // reads all states afresh, so the double call does no harm.
    auto radio = [this, layout](int id, const char* text) {
        auto* button = new QRadioButton(QString::fromLatin1(text), this);
        AddControl(button, id);
        layout->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this] { UpdateControls(); });
        return button;
    };
    radio(IDC_SPC_EXPORT_VALUES, "The SPC values (one line per run)");
    radio(IDC_SPC_EXPORT_GRID, "The results grid");
    auto* picture = new QCheckBox(QStringLiteral("A picture of the view instead of the grid"), this);
    AddControl(picture, IDC_SPC_EXPORT_PICTURE);
    layout->addWidget(picture);
    connect(picture, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    radio(IDC_SPC_EXPORT_GRAPH, "The SPC graph as a picture");
    // The format buttons get a parent of their own because Qt makes radio buttons with the same
    // parent exclude each other. Directly in the dialog, choosing CSV would clear the choice of
    // what to export.
    auto* formats = new QWidget(this);
    auto* formatRow = new QHBoxLayout(formats);
    for (auto [id, text] : {std::pair{IDC_SPC_EXPORT_CSV, "CSV"}, std::pair{IDC_SPC_EXPORT_TEXT, "Text"}}) {
        auto* button = new QRadioButton(QString::fromLatin1(text), formats);
        AddControl(button, id);
        formatRow->addWidget(button);
    }
    layout->addWidget(formats);
    auto* toFile = new QCheckBox(QStringLiteral("Write to a file (otherwise to the clipboard)"), this);
    AddControl(toFile, IDC_SPC_EXPORT_TO_FILE);
    layout->addWidget(toFile);
    connect(toFile, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    auto* fileRow = new QHBoxLayout;
    m_fileName = new QLineEdit(this);
    m_fileName->setMaxLength(254);
    AddControl(m_fileName, IDC_SPC_EXPORT_FILE_NAME);
    fileRow->addWidget(m_fileName, 1);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    AddControl(browse, IDC_SPC_EXPORT_BROWSE);
    fileRow->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    layout->addLayout(fileRow);
    // OK, Cancel and Help (F1 too) with the dialog's help topic.
    layout->addWidget(CreateDialogButtons(this, IDD_SPC_RESULTS_EXPORT));
}

BOOL CSPCResultsExportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CString folder = GetExportStartFolder(m_pOptions);
    CString name;
    name.LoadString(spc_results_export_dlg::kDefaultName);
    // Folder and name are joined with nothing between them, so the folder text has to bring its
    // own separator.
    m_fileName->setText(kalvix::ui::ToQString((folder + (name.IsEmpty() ? CString("SPC values") : name))));
    CheckDlgButton(IDC_SPC_EXPORT_VALUES, 1);
    CheckDlgButton(IDC_SPC_EXPORT_CSV, 1);
    // Called outright, so the first state does not depend on which signals the checks above sent.
    UpdateControls();
    return TRUE;
}

void CSPCResultsExportDlg::UpdateControls()
{
    const bool grid = IsDlgButtonChecked(IDC_SPC_EXPORT_GRID) != 0;
    const bool graph = IsDlgButtonChecked(IDC_SPC_EXPORT_GRAPH) != 0;
    // The picture box counts only while the grid is chosen. A tick left in it has no effect on the
    // other choices.
    const bool picture = grid && IsDlgButtonChecked(IDC_SPC_EXPORT_PICTURE) != 0;
    const bool tables = !graph && !picture;
    auto enable = [this](int id, bool on) {
        // A missing control is skipped, which matters because a signal can arrive before the
        // constructor has added them all.
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(on);
    };
    enable(IDC_SPC_EXPORT_PICTURE, grid);
    for (int id : {IDC_SPC_EXPORT_TO_FILE, IDC_SPC_EXPORT_CSV, IDC_SPC_EXPORT_TEXT})
        enable(id, tables);
    // A name is needed only for a table that goes to a file. Disabling does not clear a tick, so
    // the file box can be ticked and disabled at once.
    const bool fileName = tables && IsDlgButtonChecked(IDC_SPC_EXPORT_TO_FILE) != 0;
    enable(IDC_SPC_EXPORT_FILE_NAME, fileName);
    enable(IDC_SPC_EXPORT_BROWSE, fileName);
}

void CSPCResultsExportDlg::OnBrowse()
{
    CString typed = kalvix::ui::ToCString(m_fileName->text());
    if (BrowseExportFileName(typed, IsDlgButtonChecked(IDC_SPC_EXPORT_TEXT) != 0, this, m_pOptions))
        m_fileName->setText(kalvix::ui::ToQString(typed));
}

// Hands back the path without its extension, because the chosen format decides that. With CSV
// chosen, a typed /data/run.txt gives the base /data/run, and the overwrite question is about
// /data/run.csv.
bool CSPCResultsExportDlg::CheckFileName(CString& base)
{
    using namespace spc_results_export_dlg;
    const CString typed = kalvix::ui::ToCString(m_fileName->text());
    const CString folder = GetDirectoryFromPath(typed);
    base = RemoveFileExtension(typed);
    // A bare file name has no folder part and is refused too, so nothing is written relative to
    // the current directory.
    if (folder.IsEmpty() || !kalvix::afx::IsFolderPath(folder)) {
        CString text;
        AfxFormatString1(text, kFolderMissing, folder);
        AfxMessageBox(text.IsEmpty() ? CString("The folder " + folder + " does not exist.") : text,
                      MB_OK | MB_ICONEXCLAMATION);
        m_fileName->setFocus();
        return false;
    }
    const CString target = base + (IsDlgButtonChecked(IDC_SPC_EXPORT_CSV) ? ".csv" : ".txt");
    if (kalvix::afx::AccessPath(target, F_OK) == 0) {
        CString question;
        AfxFormatString1(question, kOverwrite, target);
        // Any answer other than Yes goes back to the name field with the dialog still open.
        if (AfxMessageBox(question.IsEmpty() ? CString(target + " exists. Replace it?") : question,
                          MB_YESNO | MB_ICONQUESTION) != IDYES) {
            m_fileName->setFocus();
            return false;
        }
    }
    return true;
}

void CSPCResultsExportDlg::OnOK()
{
    const bool csv = IsDlgButtonChecked(IDC_SPC_EXPORT_CSV) != 0;
    // The tick alone is not enough: it survives when the graph or the picture disables the box.
    // Without the second test a leftover file name could hold up an export that writes no file.
    const bool toFile = IsDlgButtonChecked(IDC_SPC_EXPORT_TO_FILE) != 0 && GetDlgItem(IDC_SPC_EXPORT_TO_FILE)->isEnabled();
    CString base;
    // Checked before anything is written, and a refusal returns without closing the dialog.
    if (toFile && !CheckFileName(base))
        return;
    if (IsDlgButtonChecked(IDC_SPC_EXPORT_VALUES)) {
        // Lives only within this branch, so its destructor has given the formatter its decimal
        // separator back before the dialog closes.
        CSPCResultsExport exporter(this, m_pFormatter, csv);
        exporter.SetTrendAnalysis(m_pTrend, m_pOptions);
        if (toFile) {
            exporter.m_bFile = 1;
            exporter.SetFileName(base.GetString());
        }
        m_bWroteSomething = exporter.Export();
    } else if (IsDlgButtonChecked(IDC_SPC_EXPORT_GRID)) {
        // Nothing is written for a picture; the caller finds the flag after the dialog has closed.
        if (IsDlgButtonChecked(IDC_SPC_EXPORT_PICTURE))
            m_bPicture = 1;
        else if (m_outlets.exportGrid)
            m_bWroteSomething = m_outlets.exportGrid(csv, toFile, base);
    } else if (m_outlets.copyGraph) {
        m_outlets.copyGraph();
        m_bWroteSomething = true;
    }
    // Closes with IDOK even when the export returned false, so the caller has to look at
    // m_bWroteSomething and not at the dialog's result alone.
    EndDialog(IDOK);
}
