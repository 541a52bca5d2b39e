/*
 * Shows the manuals listed in a catalogue as a grid of tickable rows, and opens the ticked ones or
 * copies them from another root into the program's folders. LoadManualList reads the catalogue
 * into m_lists, sets the view mode and has the grid built, and the grid's rows are later mapped
 * back to m_lists to find the version whose language is chosen. Open and Copy share one path from
 * row to file, TickedRowFile, which also reports a missing file. Looking elsewhere runs a second
 * dialog of the same class on another root, and a copy made there causes the first one to reload.
 * Work outside the dialog goes through hooks in m_setup, and the constructor fills in those the
 * caller left empty.
 */
#include "kalvix/app/ui/manuals/vantrel_manuals_dlg.h"

#include "grid/grid.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/mdb_manuals_catalogue.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/storage/ui/folder_dialog.h"
#include "platform/afx/system_path.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/wait_cursor.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vantrel_manuals_dlg {
constexpr UINT kFileMissing = 1862;          // %1 the path
constexpr UINT kReplaceFile = 1918;          // %1 the destination
constexpr UINT kFolderNotMade = 1943;        // %1 the folder
constexpr UINT kCopyFailed = 1944;           // %1 the destination
constexpr UINT kLookElsewhereTitle = 1942;
// A list of widths in the resources, read by position; kDefaultWidths supplies the width to fall
// back on for each column.
constexpr UINT kColumnWidths = 1936;
// Indexed by list number, so the titles must stand in the same order as m_lists.lists.
constexpr UINT kListTitles[kManualListCount] = {1937, 1940, 1941};
constexpr UINT kPartNumberTitle = 1938;
constexpr UINT kLanguageTitle = 1939;
// For columns 1 to 5, in the order of the titles in AddGroupRows: tick, title, part number,
// language, installed.
constexpr int kDefaultWidths[] = {22, 180, 80, 120, 25};
constexpr UINT kPicture = 3191;
// The dialog's own texts.
constexpr UINT kWindowTitle = 46110;
constexpr UINT kNothingFoundText = 46111;
constexpr UINT kInstalledCaption = 46112;
constexpr UINT kOtherCaption = 46113;
constexpr UINT kInstalledText = 46114;
constexpr UINT kLookElsewhereButton = 46115;
constexpr UINT kOpenButton = 46116;
constexpr UINT kCopyButton = 46117;
constexpr UINT kCloseButton = 46118;
// Column 2 is as wide as its widest title and this much more.
constexpr int kTitleColumnMargin = 20;
// Limits only the height the grid is fitted to: with 45 rows it is sized for 30, and the other
// rows are still in the grid.
constexpr int kMostRowsShown = 30;
// Looked for in the program's folder even when the manuals come from another root.
constexpr const char* kDatabaseName = "ManualDB.mdb";

// Makes a folder ready to have a name appended: "dvd" becomes "dvd/", while "dvd/" and "dvd\" stay
// as they are. An empty folder stays empty, as a lone slash would mean the root of the file
// system.
CString WithSlash(const CString& folder)
{
    if (folder.IsEmpty() || folder.Right(1) == "/" || folder.Right(1) == "\\")
        return folder;
    return folder + "/";
}

std::filesystem::path SystemPath(const CString& path)
{
    return std::filesystem::path(kalvix::afx::ToSystemPath(static_cast<const char*>(path)));
}

// Success is judged by whether the folder is there afterwards. The return value of
// create_directories would not do, since it is false for a folder that already existed.
bool MakeFolder(const CString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(SystemPath(folder), error);
    return DirectoryExists(folder) != FALSE;
}

// Returns the button pressed, which matters only for the question about replacing a file.
int ShowFormatted(UINT id, const CString& insert, UINT style)
{
    CString text;
    AfxFormatString1(text, id, insert);
    return ShowMessageBoxText(text, style);
}

// Has no English wording to fall back on, unlike DialogText.
CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// A text of the language pack, else the English one the dialog was drawn
// with.
QString DialogText(UINT id, const char* english)
{
    CString text;
    // An entry that is present but empty counts as missing too, so a button or label is not left
    // blank.
    if (!text.LoadString(id) || text.IsEmpty())
        return QString::fromLatin1(english);
    return QString::fromLocal8Bit(static_cast<const char*>(text));
}

// Media are recognised by their file system, so a mounted disc image counts as well. A volume that
// is not ready, such as a drive without a disc, is passed over.
std::vector<CString> MountedOpticalMedia()
{
    std::vector<CString> roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QByteArray type = volume.fileSystemType();
        if (volume.isValid() && volume.isReady() && (type == "iso9660" || type == "udf"))
            roots.emplace_back(volume.rootPath().toLocal8Bit().constData());
    }
    return roots;
}
} // namespace vantrel_manuals_dlg

CVantrelManualsDlg::CVantrelManualsDlg(SManualsBrowserSetup setup, const CString& otherRoot, QWidget* parent)
    : CDialog(IDD, parent), m_setup(std::move(setup)), m_otherRoot(otherRoot)
{
    using namespace vantrel_manuals_dlg;
    setWindowTitle(DialogText(kWindowTitle, "Manuals"));
    // Another root is what makes this the second browser. The mode has to be set before the list
    // is loaded, because RootFolder and the choice of controls depend on it.
    if (!otherRoot.IsEmpty())
        m_viewMode = kOtherLocation;
    if (!m_setup.openCatalogue)
        m_setup.openCatalogue = [](const CString& path) { return std::make_unique<CMdbManualsCatalogue>(path); };
    if (!m_setup.openFile)
        m_setup.openFile = [](const CString& path) {
            QDesktopServices::openUrl(
                QUrl::fromLocalFile(QString::fromStdString(kalvix::afx::ToSystemPath(static_cast<const char*>(path)))));
        };
    if (!m_setup.opticalMedia)
        m_setup.opticalMedia = MountedOpticalMedia;
    // The hook keeps a pointer to this dialog, and OnLookElsewhere hands the whole setup on to the
    // second browser. That one hides its look-elsewhere button, and it runs modally while the
    // first dialog still exists.
    if (!m_setup.chooseFolder)
        m_setup.chooseFolder = [this](const CString& start) {
            CFolderDialog dialog(start, 0, this);
            dialog.SetTitle(LoadText(kLookElsewhereTitle));
            return dialog.DoModal() == IDOK ? dialog.GetFolder() : CString();
        };
    // The second browser gets the same hooks and only another root. Its answer tells
    // OnLookElsewhere whether the program's folders have changed.
    if (!m_setup.browseOtherRoot)
        m_setup.browseOtherRoot = [](const SManualsBrowserSetup& same, const CString& root) {
            CVantrelManualsDlg second(same, root);
            second.DoModal();
            return second.HasCopied();
        };

    // The template's texts.
    auto* layout = new QVBoxLayout(this);
    // Each caption is added under its id, because LoadManualList shows and hides the captions by
    // id to suit the view.
    auto label = [&](int id, UINT textId, const char* text) {
        auto* caption = new QLabel(DialogText(textId, text));
        caption->setWordWrap(true);
        layout->addWidget(AddControl(caption, id));
        return caption;
    };
    label(IDC_NOTHING_FOUND, kNothingFoundText, "No manuals were found in the program's folders.");
    label(IDC_INSTALLED_CAPTION, kInstalledCaption, "Manuals installed with the program:");
    label(IDC_OTHER_CAPTION, kOtherCaption, "Manuals found in the chosen place:");
    m_grid = new CGXGrid(this);
    m_grid->Initialize();
    layout->addWidget(AddControl(m_grid, IDC_GRID));
    auto* picture = new QHBoxLayout;
    picture->addWidget(AddControl(new QLabel, IDC_PICTURE));
    auto* installedText =
        new QLabel(DialogText(kInstalledText, "More manuals may be on the installation DVD or in another folder."));
    installedText->setWordWrap(true);
    picture->addWidget(AddControl(installedText, IDC_INSTALLED_TEXT), 1);
    layout->addLayout(picture);
    auto button = [this](QBoxLayout* row, int id, UINT textId, const char* text) {
        auto* push = new QPushButton(DialogText(textId, text));
        row->addWidget(AddControl(push, id));
        return push;
    };
    auto* elsewhere = new QHBoxLayout;
    connect(button(elsewhere, IDC_LOOK_ELSEWHERE, kLookElsewhereButton, "Look elsewhere..."), &QPushButton::clicked, this,
            [this] { OnLookElsewhere(); });
    elsewhere->addStretch(1);
    layout->addLayout(elsewhere);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    connect(button(buttons, IDC_OPEN, kOpenButton, "Open"), &QPushButton::clicked, this, [this] { OnOpenManuals(); });
    connect(button(buttons, IDC_COPY, kCopyButton, "Copy"), &QPushButton::clicked, this, [this] { OnCopyManuals(); });
    connect(button(buttons, IDCLOSE, kCloseButton, "Close"), &QPushButton::clicked, this, [this] { OnCancel(); });
    layout->addLayout(buttons);
    // The notification also comes for changes made by code, so the methods that write to cells
    // switch it off around their own writes.
    connect(m_grid, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
        if (change != nullptr)
            OnGridCellChanged(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
}

CVantrelManualsDlg::~CVantrelManualsDlg() = default;

// The list is loaded here and not in the constructor, so a dialog that has not been initialised
// has no rows. By the framework's convention, FALSE means that the default focus is not to be set.
BOOL CVantrelManualsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_picture = SetDlgItemBitmap(this, IDC_PICTURE, vantrel_manuals_dlg::kPicture, TRUE);
    LoadManualList();
    return FALSE;
}

// Depends on the view mode as well as on m_otherRoot. LoadManualList therefore asks for it before
// it may change the mode to kNothingFound.
CString CVantrelManualsDlg::RootFolder() const
{
    using namespace vantrel_manuals_dlg;
    if (m_viewMode == kOtherLocation && !m_otherRoot.IsEmpty())
        return WithSlash(m_otherRoot);
    return WithSlash(m_setup.programFolder);
}

// Runs at the start and again after manuals were copied from elsewhere. It replaces m_lists, so
// pointers obtained from GetItemAtRow or GetChosenPair do not outlast a call.
void CVantrelManualsDlg::LoadManualList()
{
    using namespace vantrel_manuals_dlg;
    m_lists = SManualLists();
    const CString program = WithSlash(m_setup.programFolder);
    const CString database = program + kDatabaseName;
    std::error_code error;
    // A missing database is not an error: the lists stay empty and the browser says that nothing
    // was found.
    if (std::filesystem::is_regular_file(SystemPath(database), error)) {
        SManualsListOptions options;
        options.languageCode = m_setup.languageCode;
        options.productNames = m_setup.productNames;
        options.manualsRoot = RootFolder();
        options.programFolder = program;
        options.otherLocation = m_viewMode == kOtherLocation;
        options.textOf = [](UINT id) { return LoadText(id); };
        try {
            std::unique_ptr<IManualsCatalogue> catalogue = m_setup.openCatalogue(database);
            // m_lists is assigned only once the building has finished, so an error halfway leaves
            // it empty and not partly filled.
            if (catalogue)
                m_lists = BuildManualLists(*catalogue, options);
        } catch (const CManualsCatalogueError& failure) {
            // The catalogue's own words, then the browser shows what it has.
            ShowMessageBoxText(CString(failure.what()), MB_ICONEXCLAMATION);
        }
    }

    auto show = [this](int id, bool on) {
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(on);
    };
    // Read once, before the mode can be overwritten with kNothingFound below.
    const bool other = m_viewMode == kOtherLocation;
    if (!m_lists.Empty()) {
        // The mode may still be kNothingFound from an earlier load. Manuals copied in from a DVD
        // bring the browser back to the installed view here.
        if (!other)
            m_viewMode = kInstalled;
        show(IDC_NOTHING_FOUND, false);
        show(IDC_OTHER_CAPTION, other);
        for (int id : {IDC_INSTALLED_TEXT, IDC_PICTURE, IDC_LOOK_ELSEWHERE, IDC_INSTALLED_CAPTION})
            show(id, !other);
        // The second browser leaves both buttons as they stand; only the installed view rules out
        // copying.
        if (!other) {
            EnableDlgItem(IDC_OPEN, TRUE);
            EnableDlgItem(IDC_COPY, FALSE);
        }
        BuildManualGrid();
    } else {
        for (int id : {IDC_INSTALLED_TEXT, IDC_PICTURE, IDC_LOOK_ELSEWHERE})
            show(id, !other);
        m_viewMode = kNothingFound;
        show(IDC_NOTHING_FOUND, true);
        show(IDC_OTHER_CAPTION, false);
        show(IDC_INSTALLED_CAPTION, false);
        show(IDC_GRID, false);
        EnableDlgItem(IDC_OPEN, FALSE);
        EnableDlgItem(IDC_COPY, FALSE);
    }
    update();
}

void CVantrelManualsDlg::BuildManualGrid()
{
    using namespace vantrel_manuals_dlg;
    // A reload may bring lists of other lengths, so the grid is built up from no rows.
    m_grid->SetRowCount(0);
    // Starts at -1 because the first list's titles go into header row 0, while each later list
    // needs a row for its titles. One manual and one guide give -1 + 2 + 2 = 3 rows.
    int rows = -1;
    for (const std::vector<SManualItem>& list : m_lists.lists)
        if (!list.empty())
            rows += static_cast<int>(list.size()) + 1;
    m_grid->SetRowCount(static_cast<ROWCOL>(std::max(rows, 0)));
    m_grid->SetColCount(5);
    m_grid->EnableHeaders(FALSE, TRUE);
    for (int column = 1; column <= 5; ++column) {
        int width = GetResourceListWidth(column - 1, kColumnWidths, kDefaultWidths[column - 1]);
        m_grid->SetColWidth(column, width);
    }
    m_grid->HideCols(kColumnInstalled, kColumnInstalled, m_viewMode == kOtherLocation ? FALSE : TRUE);
    // Off while the cells are filled, or each write would reach OnGridCellChanged with the rows
    // only half built.
    m_grid->EnableNotification(GXNB_STYLECHANGED, FALSE);
    int row = 0;
    bool first = true;
    for (int list = 0; list < kManualListCount; ++list)
        if (!m_lists.lists[list].empty()) {
            AddGroupRows(list, row, first);
            first = false;
        }
    // The titles are read whole.
    const QFontMetrics metrics(m_grid->font());
    int widest = 0;
    // Starts at row 0 so that the header's own title is measured too. With a column of 180, a
    // widest title of 200 makes it 220, while one of 100 leaves it as it is.
    for (int r = 0; r <= m_grid->GetRowCount(); ++r)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLocal8Bit(static_cast<const char*>(
                                      m_grid->GetCellCStringValue(static_cast<DWORD>(r), kColumnTitle)))));
    if (widest + kTitleColumnMargin > m_grid->GetColWidth(kColumnTitle))
        m_grid->SetColWidth(kColumnTitle, widest + kTitleColumnMargin);
    m_grid->EnableCells(0, 1, 0, 5, FALSE);
    m_grid->EnableColSizing(FALSE);
    m_grid->EnableRowSizing(FALSE);
    m_grid->EnableCellSelection(FALSE);
    m_grid->EnableNotification(GXNB_STYLECHANGED, TRUE);
    m_grid->ResizeToFit(static_cast<DWORD>(std::min(rows, kMostRowsShown)), 5);
    // An earlier load that found nothing has hidden the grid.
    m_grid->setVisible(true);
}

// On entry, row is the last row in use, and on return it is the last row of this list. With one
// manual and one guide, the first call fills header row 0 and row 1, and the second puts its
// titles in row 2 and the guide in row 3. GetItemAtRow relies on the same layout, so the two must
// change together.
void CVantrelManualsDlg::AddGroupRows(int list, int& row, bool first)
{
    using namespace vantrel_manuals_dlg;
    const CString titles[] = {CString(), LoadText(kListTitles[list]), LoadText(kPartNumberTitle),
                              LoadText(kLanguageTitle), CString()};
    if (!first) {
        ++row;
        m_grid->SetRowHeight(row, m_grid->GetRowHeight(0));
        // Set out as the header row above it.
        m_grid->SetCellsHorizontalAlignment(static_cast<DWORD>(row), 1, static_cast<DWORD>(row), 5, 1);
        m_grid->SetCellsVerticalAlignment(static_cast<DWORD>(row), 1, static_cast<DWORD>(row), 5, 4);
        m_grid->SetCellsTextFormatting(static_cast<DWORD>(row), 1, static_cast<DWORD>(row), 5, 1);
        for (int column = 1; column <= 5; ++column)
            m_grid->MakeCellAHeader(static_cast<DWORD>(row), static_cast<DWORD>(column), titles[column - 1]);
        // Title rows are disabled, and TickedRowFile passes over a row whose tick cell is
        // disabled.
        m_grid->EnableCells(row, 1, row, 5, FALSE);
    } else {
        for (int column = 1; column <= 5; ++column)
            m_grid->SetCellValue(0, static_cast<DWORD>(column), static_cast<const char*>(titles[column - 1]));
    }
    for (const SManualItem& item : m_lists.lists[list]) {
        const auto r = static_cast<DWORD>(++row);
        m_grid->MakeCellA3DCheckBox(r, kColumnTick, "", FALSE);
        m_grid->MakeCellStatic(r, kColumnTitle, item.title);
        CString languages;
        // One line for each version, in the order of item.versions, so that the position chosen in
        // the list can be used as an index into them.
        for (const SManualVersion& version : item.versions)
            languages += version.languageText + "\n";
        m_grid->MakeCellADropDownList(r, kColumnLanguage, languages, item.chosen);
        // A chosen index outside the versions gives a blank part number and no installed mark.
        const SManualVersion* chosen =
            item.chosen >= 0 && item.chosen < static_cast<int>(item.versions.size()) ? &item.versions[static_cast<size_t>(item.chosen)] : nullptr;
        m_grid->MakeCellStatic(r, kColumnPartNumber, chosen != nullptr ? chosen->partNumber : CString());
        m_grid->MakeCellATickToggle(r, kColumnInstalled, chosen != nullptr && chosen->installed ? TRUE : FALSE, FALSE);
        // The mark shows what is on disk, so only the code changes it and not the user.
        m_grid->EnableCells(row, kColumnInstalled, row, kColumnInstalled, FALSE);
    }
}

// Gives null for a row that holds no item, such as a title row, and then leaves list untouched.
// The pointer leads into m_lists and lasts until the next load.
const SManualItem* CVantrelManualsDlg::GetItemAtRow(int row, int* list) const
{
    int which = 0, index = 0;
    if (!ManualItemAtRow(m_lists, row, which, index))
        return nullptr;
    if (list != nullptr)
        *list = which;
    return &m_lists.lists[which][static_cast<size_t>(index)];
}

const SManualVersion* CVantrelManualsDlg::GetChosenPair(int row) const
{
    const SManualItem* item = GetItemAtRow(row);
    if (item == nullptr)
        return nullptr;
    // Read from the cell and not from item.chosen, which holds only the choice the row started
    // with and is not updated when the user picks another language.
    const int choice = m_grid->GetControlChoice(static_cast<DWORD>(row), kColumnLanguage);
    return choice >= 0 && choice < static_cast<int>(item->versions.size()) ? &item->versions[static_cast<size_t>(choice)]
                                                                           : nullptr;
}

void CVantrelManualsDlg::OnGridCellChanged(int row, int column)
{
    // Only another language changes what the rest of the row shows; a tick needs no follow-up.
    if (column != kColumnLanguage)
        return;
    const SManualVersion* version = GetChosenPair(row);
    if (version == nullptr)
        return;
    // Keeps the two writes below from being reported back to this method. The early returns stand
    // above it, so the notification is not left switched off.
    m_grid->EnableNotification(GXNB_STYLECHANGED, FALSE);
    m_grid->SetCellValue(static_cast<DWORD>(row), kColumnPartNumber, static_cast<const char*>(version->partNumber));
    m_grid->SetTick(static_cast<DWORD>(row), kColumnInstalled, version->installed ? TRUE : FALSE);
    m_grid->EnableNotification(GXNB_STYLECHANGED, TRUE);
}

// Gives an empty path when no file fits, which TickedRowFile turns into the missing-file message.
CString CVantrelManualsDlg::VersionFile(const CString& root, int list, const SManualVersion& version) const
{
    return FindManualFile(vantrel_manuals_dlg::WithSlash(root) + ManualListFolder(list), version.partNumber, version.fileName);
}

namespace vantrel_manuals_dlg {
// What the browser looked for, for the missing-file message.
CString SoughtPath(const CString& root, int list, const SManualVersion& version)
{
    const CString folder = WithSlash(WithSlash(root) + ManualListFolder(list));
    // A version with part number MAN2 is named as MAN2*.pdf, because the file may have more after
    // the number. One without a part number is named by its file name, such as qrg.pdf.
    return folder + (version.partNumber.IsEmpty() ? version.fileName : version.partNumber + "*.pdf");
}
} // namespace vantrel_manuals_dlg

// Returns an empty path both for a row with nothing to do and for a file that is missing, but
// shows a message only for the latter, so callers just go on to the next row. With a path
// returned, list and version are set for the caller's use.
CString CVantrelManualsDlg::TickedRowFile(int row, const CString& root, int& list,
                                          const SManualVersion*& version) const
{
    using namespace vantrel_manuals_dlg;
    const auto r = static_cast<DWORD>(row);
    version = GetChosenPair(row);
    if (!m_grid->IsCellEnabled(r, kColumnTick) || !m_grid->IsChecked(r, kColumnTick)
        || GetItemAtRow(row, &list) == nullptr || version == nullptr)
        return CString();
    const CString path = VersionFile(root, list, *version);
    if (path.IsEmpty())
        ShowFormatted(kFileMissing, SoughtPath(root, list, *version), MB_ICONEXCLAMATION);
    return path;
}

void CVantrelManualsDlg::OnOpenManuals()
{
    using namespace vantrel_manuals_dlg;
    // A choice still in the cell being edited counts.
    m_grid->TransferCurrentCell();
    CWaitCursor wait;
    // Off until the loop is done, so that Open cannot be pressed again while files are being
    // opened.
    EnableDlgItem(IDC_OPEN, FALSE);
    const CString root = RootFolder();
    // Rows count from 1 up to and including the row count, as row 0 is the header.
    for (int row = 1; row <= m_grid->GetRowCount(); ++row) {
        int list = 0;
        const SManualVersion* version = nullptr;
        const CString path = TickedRowFile(row, root, list, version);
        if (path.IsEmpty())
            continue;
        m_setup.openFile(path);
    }
    EnableDlgItem(IDC_OPEN, TRUE);
}

void CVantrelManualsDlg::OnCopyManuals()
{
    using namespace vantrel_manuals_dlg;
    // In the installed view the source and the destination would be the same folders.
    if (m_viewMode != kOtherLocation)
        return;
    m_grid->TransferCurrentCell();
    const CString program = WithSlash(m_setup.programFolder);
    // Checked before any row is looked at: without this folder no copy could succeed, so one
    // message is enough.
    if (!MakeFolder(program + "Manuals")) {
        ShowFormatted(kFolderNotMade, program + "Manuals", MB_ICONEXCLAMATION);
        return;
    }
    CWaitCursor wait;
    EnableDlgItem(IDC_COPY, FALSE);
    const CString root = RootFolder();
    for (int row = 1; row <= m_grid->GetRowCount(); ++row) {
        const auto r = static_cast<DWORD>(row);
        int list = 0;
        const SManualVersion* version = nullptr;
        const CString source = TickedRowFile(row, root, list, version);
        if (source.IsEmpty())
            continue;
        // The folder of a list is made only when one of its manuals is about to be copied into it.
        const CString folder = program + ManualListFolder(list);
        if (!MakeFolder(folder)) {
            ShowFormatted(kFolderNotMade, folder, MB_ICONEXCLAMATION);
            break;
        }
        // The copy keeps the name of the file that was found, which may be longer than the part
        // number, as with MAN1-FR.pdf for MAN1.
        const CString name(SystemPath(source).filename().string().c_str());
        const CString destination = folder + "/" + name;
        std::error_code error;
        // The question comes only if the file is already there. Answering No skips this one
        // manual, while a failure below ends the whole run.
        if (std::filesystem::exists(SystemPath(destination), error)
            && ShowFormatted(kReplaceFile, destination, MB_YESNO | MB_ICONQUESTION) != IDYES)
            continue;
        std::filesystem::copy_file(SystemPath(source), SystemPath(destination),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            // Copying stops; what was copied stays.
            ShowFormatted(kCopyFailed, destination, MB_ICONEXCLAMATION);
            break;
        }
        m_copied = true;
        // The version belongs to this dialog's own m_lists, so it may be changed here. The flag
        // has to follow the copy, because OnGridCellChanged sets the mark from it when the user
        // switches languages and back.
        const_cast<SManualVersion*>(version)->installed = 1;
        m_grid->SetTick(r, kColumnInstalled, TRUE);
    }
    // The failures in the loop leave it with break and not return, so that the button is enabled
    // again here.
    EnableDlgItem(IDC_COPY, TRUE);
}

void CVantrelManualsDlg::OnLookElsewhere()
{
    using namespace vantrel_manuals_dlg;
    CString root;
    // The first medium with a Manuals folder is taken without asking, and the chooser comes up
    // only if there is none.
    for (const CString& medium : m_setup.opticalMedia())
        if (DirectoryExists(WithSlash(medium) + "Manuals")) {
            root = WithSlash(medium);
            break;
        }
    if (root.IsEmpty())
        root = m_setup.chooseFolder(m_setup.programFolder);
    // Still empty here means that the chooser was cancelled.
    if (root.IsEmpty())
        return;
    // Copied manuals are now in the program's folders, so the marks and files shown here may be
    // out of date.
    if (m_setup.browseOtherRoot(m_setup, root))
        LoadManualList();
}

// Blocks until the dialog is closed and returns its result. An empty openFile is allowed, since
// the constructor then opens files through the desktop.
int RunManualsBrowser(int languageCode, const std::vector<CString>& productNames,
                      std::function<void(const CString&)> openFile, QWidget* parent)
{
    SManualsBrowserSetup setup;
    if (IAppServices* services = GetAppServices())
        setup.programFolder = services->GetProgramFolder();
    setup.languageCode = languageCode;
    // An empty list leaves the setup's own product names in place.
    if (!productNames.empty())
        setup.productNames = productNames;
    setup.openFile = std::move(openFile);
    CVantrelManualsDlg dialog(std::move(setup), CString(), parent);
    return static_cast<int>(dialog.DoModal());
}
