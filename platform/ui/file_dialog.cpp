#include "platform/ui/file_dialog.h"

#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include <utility>

namespace kalvix::ui {
namespace {

// Returns a reference so that SetFileChooserHandler can assign through it. Being a local static,
// the handler exists from the first call on, whatever the order in which other static objects are
// built.
FileChooserHandler& Handler()
{
    static FileChooserHandler handler;
    return handler;
}

// The real chooser.
bool ShowFileChooser(const SFileChooserRequest& request, std::vector<CString>& paths, int& filterIndex)
{
    QFileDialog dialog(request.parent, ToQString(request.title), ToQString(request.initialFolder));
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (request.folders) {
        dialog.setFileMode(QFileDialog::Directory);
        // Qt's own widget dialog is needed here: the code below looks up its "fileNameEdit" child,
        // which a native dialog does not have.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (!request.acceptText.IsEmpty())
            dialog.setLabelText(QFileDialog::Accept, ToQString(request.acceptText));
        if (!request.fileNameLabel.IsEmpty())
            dialog.setLabelText(QFileDialog::FileName, ToQString(request.fileNameLabel));
        if (request.folderChanged) {
            // The name field shows the open or selected folder whole.
            auto update = [&dialog, &request](const QString& item) {
                CString open, selected;
                ToCStringExact(dialog.directory().absolutePath(), open);
                ToCStringExact(QFileInfo(item).fileName(), selected);
                if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(ToQString(request.folderChanged(open, selected)));
            };
            // The lambda holds the dialog and the request by reference; both outlive the
            // connections, because the dialog is a local of this function. Entering a folder
            // passes an empty item, so folderChanged then gets an empty selected name.
            QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, update);
            QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [update] { update(QString()); });
        }
    } else if (request.open)
        dialog.setFileMode((request.flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                                  : QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    // QFileDialog asks before overwriting by default, so it is the missing flag that needs an
    // option.
    if (!(request.flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.defaultExtension.IsEmpty())
        dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    QStringList filters;
    for (const auto& [description, patterns] : request.filters) {
        QString qpatterns = ToQString(patterns);
        // Qt separates patterns by spaces and wants "*" for all files, as "*.*" would miss names
        // without a dot. The description is cut at its first bracket so that the patterns do not
        // appear twice: "Text (*.txt;*.csv)" with "*.txt;*.csv" becomes "Text (*.txt *.csv)".
        qpatterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        qpatterns.replace(QLatin1String("*.*"), QLatin1String("*"));
        filters << ToQString(description).section(QLatin1Char('('), 0, 0).trimmed() +
                       QLatin1String(" (") + qpatterns + QLatin1Char(')');
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The request counts filters from 1 and the list from 0. An index outside the list leaves
        // the choice to Qt.
        const int index = request.filterIndex - 1;
        if (index >= 0 && index < filters.size())
            dialog.selectNameFilter(filters[index]);
    }
    if (request.folders) {
        // The name field shows the folder whole; choosing it must not open it.
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(ToQString(request.fileName));
    } else if (!request.fileName.IsEmpty()) {
        dialog.selectFile(ToQString(request.fileName));
    }
    if (RunModalLoop(dialog) != QDialog::Accepted)
        return false;
    QStringList chosen = dialog.selectedFiles();
    if (request.folders) {
        // OK takes the folder the name field shows.
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Text that is empty or names no existing folder leaves Qt's own selection in force.
        if (name != nullptr && !name->text().isEmpty() && QFileInfo(name->text()).isDir())
            chosen = QStringList{name->text()};
    }
    // A chosen file whose name the program cannot hold is refused, named.
    for (const QString& file : chosen) {
        CString path;
        if (!ToCPathOrTell(file, path)) {
            // One refused name cancels the whole choice, including paths already collected, so the
            // caller does not get part of a multiple selection.
            paths.clear();
            return false;
        }
        paths.push_back(path);
    }
    // Back to counting from 1: the second filter gives 2. When the list does not hold the selected
    // filter, indexOf gives -1 and the result is 0.
    filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return !paths.empty();
}

} // namespace

// The reference follows later changes of the handler; copy it to keep the present one.
const FileChooserHandler& GetFileChooserHandler()
{
    return Handler();
}

// Hands back the handler that was in place, so the caller can restore it. An empty handler brings
// back the real chooser.
FileChooserHandler SetFileChooserHandler(FileChooserHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

CScopedFileChooserHandler::CScopedFileChooserHandler(FileChooserHandler handler)
    : m_previous(SetFileChooserHandler(std::move(handler)))
{
}

// Nested scopes must end in the reverse order of their start, or an outdated handler is put back.
CScopedFileChooserHandler::~CScopedFileChooserHandler()
{
    SetFileChooserHandler(std::move(m_previous));
}

// Splits at each bar and pairs the parts. "Text (*.txt)|*.txt||" gives three parts, the last one
// empty, and so one pair. An empty description ends the list, and a last description without
// patterns is dropped.
std::vector<std::pair<CString, CString>> ParseFileFilter(LPCTSTR filter)
{
    std::vector<std::pair<CString, CString>> result;
    if (!filter)
        return result;
    std::vector<std::string> parts;
    std::string current;
    for (const char* p = filter; *p; ++p) {
        if (*p == '|') {
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(*p);
        }
    }
    // Text after the last bar still counts, so a filter that lacks the closing bars is read too.
    if (!current.empty())
        parts.push_back(current);
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break;
        result.emplace_back(CString(parts[i]), CString(parts[i + 1]));
    }
    return result;
}

} // namespace kalvix::ui

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, QWidget* parent)
{
    m_request.parent = parent;
    m_request.open = openFileDialog != FALSE;
    // A null argument becomes an empty string, which the chooser treats as not given.
    m_request.defaultExtension = defaultExtension ? defaultExtension : "";
    m_request.fileName = fileName ? fileName : "";
    m_request.flags = flags;
    m_request.filters = kalvix::ui::ParseFileFilter(filter);
}

INT_PTR CFileDialog::DoModal()
{
    // Cleared first so that a cancelled second run does not leave the paths of the first.
    m_paths.clear();
    int index = m_request.filterIndex;
    // A copy, so a handler that installs another one while it runs does not destroy itself.
    const kalvix::ui::FileChooserHandler handler = kalvix::ui::Handler();
    const bool chosen = handler ? handler(m_request, m_paths, index)
                                : kalvix::ui::ShowFileChooser(m_request, m_paths, index);
    // A handler that reports success without a path counts as Cancel. m_filterIndex then keeps its
    // earlier value.
    if (!chosen || m_paths.empty()) {
        m_paths.clear();
        return IDCANCEL;
    }
    m_filterIndex = index;
    // A save without an extension gets the default one.
    if (!m_request.open && !m_request.defaultExtension.IsEmpty()) {
        // Needed for handlers too, which need not add an extension themselves. With "txt",
        // "report" becomes "report.txt", while "report.v2" stays, since "v2" already counts as a
        // suffix.
        QString path = kalvix::ui::ToQString(m_paths.front());
        if (QFileInfo(path).suffix().isEmpty()) {
            path += QLatin1Char('.') + kalvix::ui::ToQString(m_request.defaultExtension);
            m_paths.front() = kalvix::ui::ToCString(path);
        }
    }
    return IDOK;
}

CString CFileDialog::GetPathName() const
{
    return m_paths.empty() ? CString() : m_paths.front();
}

CString CFileDialog::GetFileName() const
{
    return kalvix::ui::ToCString(QFileInfo(kalvix::ui::ToQString(GetPathName())).fileName());
}

// Only the last suffix, without its dot: "a.tar.gz" gives "gz" here and "a.tar" from GetFileTitle.
CString CFileDialog::GetFileExt() const
{
    return kalvix::ui::ToCString(QFileInfo(kalvix::ui::ToQString(GetPathName())).suffix());
}

CString CFileDialog::GetFileTitle() const
{
    return kalvix::ui::ToCString(QFileInfo(kalvix::ui::ToQString(GetPathName())).completeBaseName());
}

CString CFileDialog::GetFolderPath() const
{
    return kalvix::ui::ToCString(QFileInfo(kalvix::ui::ToQString(GetPathName())).absolutePath());
}
