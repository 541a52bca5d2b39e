/*
 * Lists the files of one folder for opening or saving and hands back the chosen paths. The
 * constructor copies the folder and filters, builds the widgets and starts the optional closing
 * timer. DoModal then asks an installed file chooser handler or runs the window, whose list
 * OnInitDialog fills. Clicks and filter changes run through OnSelChangeFileList, which brings
 * selection, name field and folder label into step, and OnOK turns them into m_chosen and
 * m_result. The accept callback is one static shared by all dialogs and cleared by each
 * constructor, so it has to be set after the dialog is built.
 */
#include "kalvix/dialogs/ui/fixed_file_dialog.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/afx/system_path.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>

using kalvix::ui::ToCString;
using kalvix::ui::ToQString;

namespace {

// A function-local static: there is one callback for the program, not one per dialog. Building or
// destroying a second dialog while one is open empties it for both.
CFixedFileDialog::AcceptCallback& FixedAcceptCallback()
{
    static CFixedFileDialog::AcceptCallback callback;
    return callback;
}

CString FixedText(unsigned id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return text.empty() ? CString(fallback) : CString(text.c_str());
}

// Adds a slash unless the folder already ends in either kind of separator: "/runs" becomes
// "/runs/". An empty folder stays empty, because a lone slash would name the root.
CString WithSeparator(CString folder)
{
    if (!folder.IsEmpty() && folder.Right(1) != "/" && folder.Right(1) != "\\")
        folder += "/";
    return folder;
}

} // namespace

// Multiple selection is dropped for a save dialog, since OnOK builds a single path from the name
// field there.
CFixedFileDialog::CFixedFileDialog(BOOL open, const CString& initialFileName, const CString& folder,
                                   const CString& kindName, int searchMode, const std::vector<CString>& filters,
                                   BOOL multipleSelection, int closeTimer, const CMilliseconds& timeOut,
                                   QWidget* parent)
    : CCustomDlg(IDD, parent), m_initialFolder(folder), m_currentFolder(folder), m_kindName(kindName),
      m_open(open), m_searchMode(searchMode), m_initialFileName(initialFileName),
      m_multiple(open ? multipleSelection : FALSE), m_filters(filters)
{
    FixedAcceptCallback() = nullptr;
    // Each filter pushes one entry, even an empty one, so a filter's index is also the index of
    // its extension. The text after the first dot is taken: "*.abc" gives "abc", and a filter
    // without a dot gives an empty extension.
    for (const CString& filter : m_filters) {
        const int dot = filter.Find('.');
        m_extensions.push_back(dot >= 0 ? filter.Mid(dot + 1) : CString());
    }
    // Widgets put into this layout become children of the dialog, which deletes them, so the raw
    // member pointers need no delete.
    auto* layout = new QGridLayout(this);
    m_folderStatic = new QLabel;
    layout->addWidget(AddControl(m_folderStatic, IDC_FOLDER), 0, 0, 1, 2);
    m_list = new CFileListBox;
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setMinimumSize(360, 220);
    layout->addWidget(AddControl(m_list, IDC_FILE_LIST), 1, 0, 1, 2);
    m_nameLabel = new QLabel;
    layout->addWidget(AddControl(m_nameLabel, IDC_NAME_LABEL), 2, 0);
    m_name = new QLineEdit;
    layout->addWidget(AddControl(m_name, IDC_FILE_NAME), 2, 1);
    // The filter label is a text of the dialog's layout: string 24304 holds
    // the probe labels' layout.
    m_filterLabel = new QLabel(QStringLiteral("Files of type:"));
    layout->addWidget(AddControl(m_filterLabel, IDC_FILTER_LABEL), 3, 0);
    m_filterBox = new QComboBox;
    layout->addWidget(AddControl(m_filterBox, IDC_FILTER), 3, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    layout->addWidget(buttons, 4, 0, 1, 2);

    // The list keeps its own selection: a click selects one item, a
    // Ctrl-click adds one.
    connect(m_list, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        m_list->setCurrentItem(item);
        OnSelChangeFileList((QApplication::keyboardModifiers() & Qt::ControlModifier) != 0);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    connect(m_filterBox, qOverload<int>(&QComboBox::activated), this, [this] { OnSelChangeFilter(); });

    if (closeTimer) {
        m_timer = std::make_unique<CTimer>();
        m_timer->CreateTimerWindow(this);
        // The callback captures this; the timer is owned by m_timer and so does not outlive the
        // dialog it calls.
        m_timer->SetCallback([this](const STimerTick&) {
            OnCloseTimer();
            return 1;
        });
        // A zero or negative time is raised to 1 millisecond, so the interval stays positive.
        m_timer->SetInterval(static_cast<UINT>(std::max<long long>(timeOut.GetMilliseconds(), 1)));
        m_timer->Enable(TRUE);
    }
}

// Drops the callback together with whatever it captured, so that a later dialog cannot call into
// it.
CFixedFileDialog::~CFixedFileDialog()
{
    FixedAcceptCallback() = nullptr;
}

void CFixedFileDialog::SetAcceptCallback(AcceptCallback callback)
{
    FixedAcceptCallback() = std::move(callback);
}

// An index outside the chosen files gives an empty string.
CString CFixedFileDialog::GetFile(int index) const
{
    return index >= 0 && index < GetFileCount() ? m_chosen[static_cast<size_t>(index)] : CString();
}

// Gives 0 when the box has no items and its current index is -1, as with fewer than two filters.
// With no filters at all it is 0 too, so callers must check that m_extensions is not empty before
// they index with it.
int CFixedFileDialog::ChosenFilter() const
{
    const int k = m_filterBox->isVisible() || m_filterBox->count() > 0 ? m_filterBox->currentIndex() : 0;
    return k >= 0 && k < static_cast<int>(m_filters.size()) ? k : 0;
}

bool CFixedFileDialog::IsInFolder(const CString& path) const
{
    std::error_code ec;
    // Both sides are made canonical before they are compared, so "." and ".." parts and symbolic
    // links are resolved: "/runs/../other/a.abc" has the parent "/other" and does not count as
    // lying in "/runs".
    const auto base = std::filesystem::weakly_canonical(kalvix::afx::ToFsPath(m_initialFolder.GetString()), ec);
    const auto parent =
        std::filesystem::weakly_canonical(kalvix::afx::ToFsPath(path.GetString()).parent_path(), ec);
    if (parent == base)
        return true;
    // The added slash makes the prefix end at a folder boundary: for the base "/runs/a" the parent
    // "/runs/a/x" matches, but "/runs/ab" does not.
    return m_searchMode && parent.string().rfind(base.string() + "/", 0) == 0;
}

INT_PTR CFixedFileDialog::DoModal()
{
    const kalvix::ui::FileChooserHandler& handler = kalvix::ui::GetFileChooserHandler();
    if (!handler)
        return CCustomDlg::DoModal();
    // A handler answers in place of the window, within the folder.
    kalvix::ui::SFileChooserRequest request;
    request.parent = parentWidget();
    request.open = m_open;
    request.title = m_kindName;
    request.initialFolder = m_initialFolder;
    request.fileName = m_initialFileName;
    request.flags = m_multiple ? OFN_ALLOWMULTISELECT : 0;
    for (const CString& filter : m_filters)
        request.filters.emplace_back(filter, filter);
    // A handler that keeps giving refused answers gives up after a while.
    for (int asked = 0; !m_timedOut && asked < 20; ++asked) {
        std::vector<CString> paths;
        int index = 1;
        if (!handler(request, paths, index) || paths.empty())
            return IDCANCEL;
        bool inside = true;
        for (const CString& path : paths)
            inside = inside && IsInFolder(path);
        if (!inside)
            continue;
        // The handler's filter index counts from 1, so 2 stands for m_extensions[1]. An extension
        // is added when saving and when the name has none; an index out of range leaves the name
        // as it is.
        if (!m_open && index >= 1 && index <= static_cast<int>(m_extensions.size()) &&
            GetFileExtension(paths.front()).IsEmpty() && !m_extensions[index - 1].IsEmpty())
            paths.front() += "." + m_extensions[index - 1];
        // As in OnOK, a single open choice needs the callback's 1. A refusal asks the handler
        // again and uses up one of the 20 rounds.
        if (m_open && !m_multiple && FixedAcceptCallback() && FixedAcceptCallback()(1, paths.front()) != 1)
            continue;
        m_chosen = paths;
        m_result = paths.front();
        return IDOK;
    }
    return IDCANCEL;
}

BOOL CFixedFileDialog::OnInitDialog()
{
    CCustomDlg::OnInitDialog();
    const std::string kind(m_kindName.GetString());
    if (m_open) {
        setWindowTitle(ToQString(CString(FormatMessageText(LoadStringText(24411), {kind}).c_str())));
        m_name->setReadOnly(true);
        m_nameLabel->setText(ToQString(FixedText(24420, "Chosen:")));
    } else {
        setWindowTitle(ToQString(CString(FormatMessageText(LoadStringText(24414), {kind}).c_str())));
        m_name->setReadOnly(false);
        m_nameLabel->setText(ToQString(FixedText(24421, "File name:")));
    }
    CreateToolTips();
    // The tool tip has to be registered before ShowCurrentFolder, which updates its text.
    AddToolTip(m_folderStatic, CString());
    ShowCurrentFolder();
    m_list->Fill(m_initialFolder, m_filters.empty() ? CString("*.*") : m_filters.front(), m_searchMode, true);
    m_list->setCurrentRow(-1);
    if (!m_initialFileName.IsEmpty()) {
        const CString text = RemoveFileExtension(GetFileNameFromPath(m_initialFileName));
        m_name->setText(ToQString(text));
        int found = -1;
        // A bare name selects the first row whose text begins with it, so "run" also finds
        // "run12". A name with a directory is looked up by its path instead.
        if (GetDirectoryFromPath(m_initialFileName).IsEmpty()) {
            for (int i = 0; i < m_list->count() && found < 0; ++i)
                if (ToCString(m_list->item(i)->text()).Left(text.GetLength()) == text)
                    found = i;
        } else {
            found = m_list->FindFile(m_initialFileName);
        }
        // Selecting the row replaces the name field by the row's text. When nothing is found, the
        // initial name set above stays there.
        if (found >= 0) {
            m_list->setCurrentRow(found);
            m_list->setFocus();
            OnSelChangeFileList();
        }
    } else if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
        OnSelChangeFileList();
    }
    if (m_filters.size() > 1) {
        for (const CString& extension : m_extensions)
            m_filterBox->addItem(ToQString(extension));
        // The activated signal comes from the user's choice and not from this call, so the list
        // filled above with the first filter is not filled again.
        m_filterBox->setCurrentIndex(0);
    } else {
        m_filterBox->hide();
        m_filterLabel->hide();
    }
    return TRUE;
}

// Works from the list's current row, so callers set that first. A Ctrl-click counts as adding only
// when multiple selection is on; otherwise it behaves like a plain click.
void CFixedFileDialog::OnSelChangeFileList(bool ctrl)
{
    const int cur = m_list->currentRow();
    QListWidgetItem* item = cur >= 0 ? m_list->item(cur) : nullptr;
    if (ctrl && m_multiple) {
        if (item)
            item->setSelected(true);
    } else {
        // The list is in multi-selection mode and would keep earlier rows selected, so a plain
        // click reduces the selection to the current row by hand.
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setSelected(i == cur);
        m_quoted.Empty();
    }
    const int count = static_cast<int>(m_list->selectedItems().size());
    if (count <= 0) {
        m_name->clear();
        m_currentFolder = m_initialFolder;
        ShowCurrentFolder();
        return;
    }
    const CString text = item ? ToCString(item->text()) : CString();
    if (count > 1 && m_multiple) {
        const CString quoted = "\"" + text + "\"";
        // The newest name goes in front and a name already present is not repeated: a click on a
        // and a Ctrl-click on b give "b""a".
        if (item && m_quoted.Find(quoted) < 0)
            m_quoted = quoted + m_quoted;
        m_name->setText(ToQString(m_quoted));
        return;
    }
    if (item) {
        m_name->setText(ToQString(text));
        m_quoted = "\"" + text + "\"";
        m_currentFolder = GetDirectoryFromPath(m_list->GetFileName(cur));
        ShowCurrentFolder();
    }
}

void CFixedFileDialog::ShowCurrentFolder()
{
    m_currentFolder = WithSeparator(m_currentFolder);
    m_folderStatic->setText(ToQString(FitPathToWindow(m_currentFolder, m_folderStatic, TRUE)));
    // The label may hold a shortened path, so the tool tip carries the whole one.
    UpdateToolTip(m_folderStatic, m_currentFolder);
}

void CFixedFileDialog::OnSelChangeFilter()
{
    const int k = m_filterBox->currentIndex();
    if (m_filterBox->isHidden() || k < 0 || k >= static_cast<int>(m_filters.size()))
        return;
    m_list->Fill(m_initialFolder, m_filters[static_cast<size_t>(k)], m_searchMode, true);
    if (m_list->count() > 0) {
        m_list->setFocus();
        m_list->setCurrentRow(0);
    }
    // Runs for an empty list too: with nothing selected it clears the name and returns to the
    // initial folder.
    OnSelChangeFileList();
}

bool CFixedFileDialog::IsNameInList(const CString& name) const
{
    CString path = WithSeparator(m_initialFolder) + name;
    // The conditional yields a temporary CString, whose life the const reference extends to the
    // end of the function.
    const CString& extension = m_extensions.empty() ? CString() : m_extensions[static_cast<size_t>(ChosenFilter())];
    if (!extension.IsEmpty())
        path += "." + extension;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->GetFileName(i) == path)
            return true;
    return false;
}

// Every return before EndDialog keeps the dialog open for another try. Opening collects the
// selected rows in list order, not in the order they were clicked.
void CFixedFileDialog::OnOK()
{
    if (m_open) {
        m_chosen.clear();
        for (int i = 0; i < m_list->count(); ++i)
            if (m_list->item(i)->isSelected())
                m_chosen.push_back(m_list->GetFileName(i));
        if (m_chosen.empty())
            return;
        if (!m_multiple) {
            m_result = m_list->GetFileName(m_list->currentRow());
            if (m_result.IsEmpty())
                return;
            if (FixedAcceptCallback() && FixedAcceptCallback()(1, m_result) != 1)
                return;
        }
    } else {
        CString name;
        // A name that does not convert exactly is refused like an empty one, before the title
        // check and the question about replacing.
        if (!kalvix::ui::ToCStringExact(m_name->text(), name) || name.IsEmpty())
            return;
        if (!IsValidFileTitle(name)) {
            AfxMessageBox(FixedText(24417, "The name cannot be used for a file."), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        if (IsNameInList(name) &&
            AfxMessageBox(FixedText(24422, "A file of this name exists already. Do you want to replace it?"),
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        const CString& extension = m_extensions.empty() ? CString() : m_extensions[static_cast<size_t>(ChosenFilter())];
        m_result = WithSeparator(m_currentFolder) + name + "." + extension;
        m_chosen = {m_result};
    }
    EndDialog(IDOK);
}

// The timer is stopped first so that it does not fire again, and m_timedOut is set before the
// dialog ends, so that the caller finds it set. The flag also ends the loop in DoModal.
void CFixedFileDialog::OnCloseTimer()
{
    if (m_timer)
        m_timer->Stop();
    m_timedOut = TRUE;
    EndDialog(IDCANCEL);
}
