/*
 * Asks where a PDF report goes and checks the answers before the dialog ends. The constructor
 * fills the edits, boxes and slider from its arguments and the print options. OnOK then tests in a
 * fixed order (storable text, existing folder, plain name, replaceable file) and leaves the dialog
 * open at the first test that fails. After the last test it stores the choices and the whole path
 * in the print options and ends with kWrite or kWriteAndMail; no other code here writes the
 * options, so the choices stay pending until then. The two free functions at the end supply the
 * folder chooser and the first proposal for the name.
 */
#include "kalvix/reports/ui/printview/print_to_pdf_dlg.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/pdf_file_name.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/ui/message_box.h"
#include "platform/afx/system_path.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

constexpr UINT kPdfDialogTemplate = 3383;
constexpr UINT kPdfDialogTitle = 61905;
constexpr UINT kPdfFolderLabel = 61906;
constexpr UINT kPdfNameLabel = 61907;
constexpr UINT kPdfPageSizeLabel = 61908;
constexpr UINT kPdfActionLabel = 61911;
constexpr UINT kPdfBadNameText = 1182;
constexpr UINT kPdfNoNameText = 1651;
constexpr UINT kPdfMissingFolderText = 24313;
constexpr UINT kPdfFontScalerLabel = 61915;
constexpr UINT kPdfFileExistsText = 1690;
constexpr UINT kPdfFileInUseText = 1691;
constexpr UINT kPdfFontScalerValueText = 144;
constexpr UINT kPdfNoRunName = 2705;
constexpr UINT kPdfOtherRunName = 2583;
constexpr UINT kPdfBrowseTitle = 1697;
constexpr UINT kPdfBrowseButton = 42848;

QString PdfDialogText(UINT id)
{
    return kalvix::ui::ToQString(LoadStringText(id));
}

// A message text with its "%s" (or "%1") filled in.
CString PdfMessageText(UINT id, const CString& insert)
{
    CString text(LoadStringText(id).c_str());
    // The insert goes in by plain replacement and is not read as a format, so a percent sign in a
    // path stays as it is. With "%s" in the text a "%1" beside it is left alone.
    if (text.Find("%s") >= 0)
        text.Replace("%s", insert);
    else
        text.Replace("%1", insert);
    return text;
}

// The name a run of the kind is given before it was saved.
UINT PdfRunKindName(bool isRun, int runType)
{
    if (!isRun)
        return kPdfNoRunName;
    // Several run types share one text: 3, 8, 9 and 10 the first, 4 and 6 the next, 5 and 7 the
    // one after. A type not listed takes the general name, so a new run type still gets a
    // proposal.
    switch (runType) {
    case 3: case 8: case 9: case 10: return 101;
    case 4: case 6: return 2723;
    case 5: case 7: return 2724;
    case 11: return 1898;
    default: return kPdfOtherRunName;
    }
}

} // namespace

CPrintToPdfDlg::CPrintToPdfDlg(CPrintOptions* options, const CString& folder, const CString& proposedName,
                               QWidget* parent)
    : CCustomDlg(kPdfDialogTemplate, parent), m_options(options), m_startFolder(folder)
{
    setWindowTitle(PdfDialogText(kPdfDialogTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Both are the program's texts (Windows-1252), shown as they read.
    m_folder = new QLineEdit(kalvix::ui::ToQString(folder), this);
    m_name = new QLineEdit(kalvix::ui::ToQString(proposedName), this);
    m_pageSize = new QComboBox(this);
    // The position in the list is the stored value: OnOK writes the current index straight into
    // PDFPageSize, and the same holds for the action box, where index 1 opens the file and 2 mails
    // it. Reordering the entries would change what saved options mean.
    m_pageSize->addItems({PdfDialogText(61909), PdfDialogText(61910)});
    m_action = new QComboBox(this);
    m_action->addItems({PdfDialogText(61912), PdfDialogText(61913), PdfDialogText(61914)});
    if (options != nullptr) {
        // A stored value outside the lists falls back to the first entry. Without options the
        // boxes keep index 0, which Qt selects when the first entries go in.
        m_pageSize->setCurrentIndex(options->PDFPageSize == 1 ? 1 : 0);
        m_action->setCurrentIndex(options->PDFAction >= 0 && options->PDFAction <= 2 ? options->PDFAction : 0);
    }
    m_browse = new QPushButton(PdfDialogText(kPdfBrowseButton), this);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    form->addRow(PdfDialogText(kPdfFolderLabel), folderRow);
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowseFolder(); });
    form->addRow(PdfDialogText(kPdfNameLabel), m_name);
    form->addRow(PdfDialogText(kPdfPageSizeLabel), m_pageSize);
    form->addRow(PdfDialogText(kPdfActionLabel), m_action);
    m_fontScaler = new QSlider(Qt::Horizontal, this);
    // The range has to come before the value: a new slider reaches from 0 to 99, so a value of 100
    // set first would be cut to 99.
    m_fontScaler->setRange(CPrintOptions::GetMinFontScalerPercent(), CPrintOptions::GetMaxFontScalerPercent());
    m_fontScaler->setPageStep(CPrintOptions::GetFontScalerPageStep());
    // Rounded, because the product may fall just short of the whole number: 1.15 * 100 gives
    // 114.999..., which a bare cast would turn into 114.
    m_fontScaler->setValue(options != nullptr ? static_cast<int>(std::lround(options->PDFFontScaler * 100)) : 100);
    m_fontScalerValue = new QLabel(this);
    auto* scalerRow = new QHBoxLayout;
    scalerRow->addWidget(m_fontScaler, 1);
    scalerRow->addWidget(m_fontScalerValue);
    form->addRow(PdfDialogText(kPdfFontScalerLabel), scalerRow);
    auto showScaler = [this](int value) {
        char text[64];
        std::snprintf(text, sizeof text, LoadStringText(kPdfFontScalerValueText).c_str(), value);
        m_fontScalerValue->setText(QString::fromStdString(text));
    };
    // Called once by hand, since the value was set before the signal is connected and the label
    // would otherwise stay blank until the slider moves.
    showScaler(m_fontScaler->value());
    connect(m_fontScaler, &QSlider::valueChanged, this, showScaler);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    CreateToolTips();
    // The tip is added without a text and filled by ShowFolderTip, which only updates a tip that
    // was added before.
    AddToolTip(m_folder, CString());
    ShowFolderTip();
    connect(m_folder, &QLineEdit::textChanged, this, [this] { ShowFolderTip(); });
}

void CPrintToPdfDlg::ShowFolderTip()
{
    UpdateToolTip(m_folder, kalvix::ui::ToCString(m_folder->text()));
}

CString CPrintToPdfDlg::GetFolder() const
{
    return kalvix::ui::ToCString(m_folder->text().trimmed());
}

CString CPrintToPdfDlg::GetFileName() const
{
    // "Run 12" becomes "Run 12.pdf", "Run 12.PDF" stays as typed, and "Run 12.txt" becomes "Run
    // 12.txt.pdf". An empty name stays empty and does not turn into a bare extension.
    CString name = kalvix::ui::ToCString(m_name->text().trimmed());
    if (!name.IsEmpty() && name.Right(4).CompareNoCase(".pdf") != 0)
        name += ".pdf";
    return name;
}

void CPrintToPdfDlg::OnOK()
{
    // A folder or name Windows-1252 cannot hold is refused with its text;
    // the program names files in that set.
    CString folder, typedName;
    for (QLineEdit* edit : {m_folder, m_name})
        if (!kalvix::ui::ToCStringExact(edit->text().trimmed(), edit == m_folder ? folder : typedName)) {
            AfxMessageBox(kalvix::ui::UnstorableTextMessage(edit->text().trimmed()), MB_OK | MB_ICONEXCLAMATION);
            edit->setFocus();
            return;
        }
    if (!kalvix::afx::IsFolderPath(folder.GetString())) {
        CString text(LoadStringText(kPdfMissingFolderText).c_str());
        text.Replace("%1", folder);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        m_folder->setFocus();
        return;
    }
    // A name is asked for; a name that is no plain file name is told why.
    const std::string typed = typedName.str();
    // The name is tested as typed, before GetFileName adds the extension; the empty one is told
    // apart just to pick the message.
    if (typed.empty() || !IsPlainPdfFileName(typed)) {
        AfxMessageBox(CString(LoadStringText(typed.empty() ? kPdfNoNameText : kPdfBadNameText).c_str()),
                      MB_OK | MB_ICONEXCLAMATION);
        m_name->setFocus();
        return;
    }
    // A file of that name is replaced only when it can be and the user
    // agrees; one that cannot be written (read-only, or held by another
    // program) is told.
    CString path = folder;
    // Both separators count as an ending, because the folder may be typed with either or come from
    // ChoosePdfFolder with one already in place.
    if (!path.IsEmpty() && path.Right(1) != "/" && path.Right(1) != "\\")
        path += "/";
    path += GetFileName();
    if (kalvix::afx::PathExists(path.GetString())) {
        // Opening for reading and writing neither creates nor empties a file, so the test leaves
        // its content alone. The stream is a temporary and is closed again before the question
        // below is shown.
        if (!std::fstream(kalvix::afx::ToFsPath(path.GetString()), std::ios::in | std::ios::out | std::ios::binary)) {
            AfxMessageBox(PdfMessageText(kPdfFileInUseText, path), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        if (AfxMessageBox(PdfMessageText(kPdfFileExistsText, path), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    const int action = m_action->currentIndex();
    if (m_options != nullptr) {
        // Page size and action go into a lasting and a Job field alike. The font scaler has one
        // field, which CPrintView reads while it prints; the slider's 115 is stored as 1.15.
        m_options->PDFPageSize = m_options->JobPDFPageSize = m_pageSize->currentIndex();
        m_options->PDFAction = m_options->JobPDFAction = action;
        m_options->PDFFontScaler = m_fontScaler->value() / 100.0;
        m_options->JobPDFFilePath = path.str();
    }
    // The action is also answered through the dialog's result, so the caller learns from it that
    // the file is to be mailed.
    done(action == 2 ? kWriteAndMail : kWrite);
}

void CPrintToPdfDlg::OnBrowseFolder()
{
    const CString chosen = ChoosePdfFolder(this, GetFolder(), m_startFolder);
    if (!chosen.IsEmpty())
        m_folder->setText(kalvix::ui::ToQString(chosen));
}

CString ChoosePdfFolder(QWidget* owner, const CString& current, const CString& fallback)
{
    std::string title = LoadStringText(kPdfBrowseTitle);
    if (title.empty())
        title = "Choose the folder for the PDF file";
    CString chosen = BrowseForFolder(owner, current.IsEmpty() ? fallback : current, CString(title.c_str()));
    AppendBackslash(chosen);
    return chosen;
}

CString ProposedPdfName(const CString& entryName, bool saved, bool isRun, int runType, const CString& now)
{
    // A saved entry without a name takes the other branch too, so the proposal does not come out
    // empty for it.
    if (saved && !entryName.IsEmpty())
        return RemoveFileExtension(entryName);
    return CString(LoadStringText(PdfRunKindName(isRun, runType)).c_str()) + " " + now;
}
