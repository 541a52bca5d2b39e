/*
 * Lists legacy run files under readable labels while the files keep their real names. A proxy
 * model between the file system and the list swaps the shown text, using an index of the folder
 * that is rebuilt whenever a folder is entered. When the current item changes, the dialog writes
 * display names into the file-name field, so text read from there may need DisplayTextToFileName
 * before it serves as a file name. With the index switched off, the handlers return at once and no
 * labels exist.
 */
#include "kalvix/dialogs/ui/v4_file_dialog.h"

#include "kalvix/dialogs/bad_run_files.h"
#include "kalvix/model/legacy/v4_vek_index.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/qt_convert.h"

#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLineEdit>

#include <algorithm>
#include <map>

using kalvix::ui::ToCString;
using kalvix::ui::ToQString;

// Shows legacy runs of the folder by their labels; labelled items cannot be
// edited (renamed) in the list.
class CV4FileListProxy : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    void Relabel(const CString& folder)
    {
        // Only the shown texts change: the items and the selection stay.
        emit layoutAboutToBeChanged();
        // Cleared before the switch is looked at, so with the index off or no folder no old labels
        // remain.
        m_labels.clear();
        m_index = CV4VekIndex();
        m_folder = folder;
        if (IsV4IndexEnabled() && !folder.IsEmpty()) {
            m_index.Refresh(folder);
            for (int i = 0; i < m_index.GetEntryCount(); ++i) {
                CString name = m_index.GetFileName(i);
                name.MakeUpper();
                // Keys are upper case, as LabelOf's lookups are, so Run1.vek and RUN1.VEK find the
                // same label.
                m_labels[std::string(name.GetString())] =
                    CV4VekIndex::GetKindLabel(m_index.GetKind(i)) + " " + m_index.GetDescription(i);
            }
        }
        emit layoutChanged();
    }

    const CV4VekIndex& Index() const { return m_index; }

    // The label of a file of the folder; empty when it has none.
    CString LabelOf(const QModelIndex& index) const
    {
        if (m_labels.empty() || index.column() != 0)
            return CString();
        // Asks the base class, because this class's own data() calls LabelOf and the two would
        // recurse without end.
        CString name = ToCString(QIdentityProxyModel::data(index, Qt::DisplayRole).toString());
        name.MakeUpper();
        const auto found = m_labels.find(std::string(name.GetString()));
        return found == m_labels.end() ? CString() : found->second;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Other roles pass through, so the dialog still gets the real path of a labelled file.
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            const CString label = LabelOf(index);
            if (!label.IsEmpty())
                return ToQString(label);
        }
        return QIdentityProxyModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // An editor would open with the label as its text and rename the file to it, so labelled
        // items lose the edit flag.
        Qt::ItemFlags flags = QIdentityProxyModel::flags(index);
        if (!LabelOf(index).IsEmpty())
            flags &= ~Qt::ItemIsEditable;
        return flags;
    }

private:
    std::map<std::string, CString> m_labels;
    CV4VekIndex m_index;
    CString m_folder;
};

CV4FileDialog::CV4FileDialog(BOOL open, const char* defaultExtension, const char* fileName, DWORD flags,
                             const char* filter, QWidget* parent)
    : QFileDialog(parent), m_open(open), m_flags(flags), m_filter(filter ? filter : ""),
      m_defaultExtension(defaultExtension ? defaultExtension : ""), m_initialFileName(fileName ? fileName : "")
{
    // The proxy model and the lookup of the name field by its object name both need Qt's own
    // dialog, not the platform's.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (open)
        setFileMode((flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    else
        setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& [description, patterns] : kalvix::ui::ParseFileFilter(m_filter)) {
        QString qpatterns = ToQString(patterns);
        // Qt wants patterns parted by spaces: "Text (*.txt)" with "*.txt;*.log" becomes "Text
        // (*.txt *.log)". "*.*" turns into "*", since as a wildcard it would miss names without a
        // dot.
        qpatterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        qpatterns.replace(QLatin1String("*.*"), QLatin1String("*"));
        filters << ToQString(description).section(QLatin1Char('('), 0, 0).trimmed() + QLatin1String(" (") +
                       qpatterns + QLatin1Char(')');
    }
    if (!filters.isEmpty())
        setNameFilters(filters);
    if (!m_defaultExtension.IsEmpty())
        setDefaultSuffix(ToQString(m_defaultExtension));
    m_proxy = new CV4FileListProxy(this);
    setProxyModel(m_proxy);
    connect(this, &QFileDialog::directoryEntered, this, [this] { OnFolderChange(); });
    // The list's current item comes with the signal: the field and the
    // selection follow it only afterwards.
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
        // Stored first, because GetSelectedNames, reached through OnFileNameChange, reads it.
        m_currentPath = ToCString(path);
        OnFileNameChange();
    });
}

CV4FileDialog::~CV4FileDialog() = default;

CString CV4FileDialog::GetFolderPath() const
{
    return ToCString(directory().absolutePath());
}

CString CV4FileDialog::GetFileNameFieldText() const
{
    // Found by the object name Qt gives the field; without a match the text reads as empty.
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return edit ? ToCString(edit->text()) : CString();
}

void CV4FileDialog::SetFileNameFieldText(const CString& text)
{
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(ToQString(text));
}

std::vector<CString> CV4FileDialog::GetFieldNames() const
{
    const CString text = GetFileNameFieldText();
    std::vector<CString> names;
    if (text.GetLength() > 0 && text[0] == '"') {
        int at = 0;
        while (true) {
            // Given "a.vek" "b.vek", the first pass finds quotes at 0 and 6, takes 5 characters
            // and goes on from 7. A quote without its partner ends the loop, and what follows it
            // is dropped.
            const int open = text.Find('"', at);
            const int close = open < 0 ? -1 : text.Find('"', open + 1);
            if (close < 0)
                break;
            names.push_back(text.Mid(open + 1, close - open - 1));
            at = close + 1;
        }
        return names;
    }
    if (!text.IsEmpty())
        names.push_back(GetFileNameFromPath(text).IsEmpty() ? text : text);
    return names;
}

void CV4FileDialog::OnFolderChange()
{
    if (!IsV4IndexEnabled())
        return;
    const CString folder = GetFolderPath();
    // Recovery comes first, so that the index is built from the files' recovered names.
    RecoverBadRunFiles(folder);
    m_proxy->Relabel(folder);
}

std::vector<CString> CV4FileDialog::GetSelectedNames() const
{
    std::vector<CString> names;
    for (const QString& file : selectedFiles()) {
        const QFileInfo info(file);
        if (info.exists() && !info.isDir())
            names.push_back(ToCString(info.fileName()));
    }
    // The current item leads (a multiple selection previews it first).
    const QFileInfo current(ToQString(m_currentPath));
    if (!m_currentPath.IsEmpty() && current.exists() && !current.isDir()) {
        const CString name = ToCString(current.fileName());
        // Removed and put in front, so it appears once: b, a with a current becomes a, b. It is
        // added even when the selection does not hold it yet.
        names.erase(std::remove(names.begin(), names.end(), name), names.end());
        names.insert(names.begin(), name);
    }
    return names;
}

void CV4FileDialog::OnFileNameChange()
{
    if (!IsV4IndexEnabled())
        return;
    const std::vector<CString> names = GetSelectedNames();
    if (names.empty())
        return;
    SetFileNameFieldText(GetSelectionDisplayText(GetFolderPath(), names));
}

bool CV4FileDialog::DisplayTextToFileName(const CString& text, CString& fileName) const
{
    // With the index off the lookup is skipped and fileName stays as it was.
    return IsV4IndexEnabled() && m_proxy->Index().FindFileNameByDisplayText(text, fileName);
}

CString CV4FileDialog::GetDisplayName(const CString& name) const
{
    return GetRunDisplayName(GetFolderPath(), name);
}
