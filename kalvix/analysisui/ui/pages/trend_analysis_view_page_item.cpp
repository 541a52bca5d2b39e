/*
 * Fills a trend page with either a sortable list of the run files or the trend's result grid,
 * depending on whether the page is the summary. CreateContents makes the one that is needed, then
 * the title, and on grid pages the notes about warnings and left-out readings. Sort column,
 * direction and selected row are kept in the analysis view, not here, so that a list built anew
 * comes back as it was. While m_bFilling is set, selection changes come from the code and are not
 * stored. Removing a file is only requested here, through a message to the view's parent.
 */
#include "kalvix/analysisui/ui/pages/trend_analysis_view_page_item.h"

#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/analysisui/ui/texts/trend_value_texts.h"
#include "kalvix/controls/ui/file_string_list_ctrl.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/spc/file_object.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/file.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QMenu>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <memory>

namespace trend_page_item {

constexpr UINT IDS_SUMMARY_TITLE = 33438;
constexpr UINT IDS_SORT_TIP = 33773;
constexpr UINT IDS_NOTE_WARNING = 24083;
constexpr UINT IDS_NOTE_FLAGS = 24211;
constexpr UINT IDS_NOTE_LEFT_OUT = 58731;
constexpr UINT IDS_NOTE_LEFT_OUT_PROBE = 58732;
constexpr UINT IDS_NOTE_NO_SURVEY = 58740;
constexpr UINT IDS_COLUMN_TITLES[3] = {33434, 33435, 33437};
constexpr UINT IDS_COLUMN_WIDTHS = 33436;
constexpr UINT kFileListId = 33951;
// The menu command's own text (its id names the folder column in the
// string table).
constexpr const char* kRemoveFileText = "&Remove File from Trend";
constexpr int kListTop = 19;

// The date of a file's last change, marked invalid when it cannot be read
// or converted.
COleDateTime FileDate(const CString& path)
{
    COleDateTime date;
    CFileStatus status;
    if (!CFile::GetStatus(path, status)) {
        date.SetStatus(COleDateTime::invalid);
        return date;
    }
    // The modification time is handed over as a count of seconds; IsDated later checks whether the
    // resulting date is valid.
    date = COleDateTime(static_cast<long long>(status.m_mtime.GetTime()));
    return date;
}

bool IsDated(const SFileObject& file)
{
    return file.m_date.GetStatus() == COleDateTime::valid;
}

} // namespace trend_page_item


int CompareTrendFiles(const SFileObject& a, const SFileObject& b, int column)
{
    // The comparison goes byte by byte, so case matters: "B" (66) sorts before "a" (97). The path
    // also settles ties in the other columns, which leaves only equal paths as equal rows.
    const int byPath = std::strcmp(static_cast<const char*>(a.m_strPath), static_cast<const char*>(b.m_strPath));
    switch (column) {
    case 1: {
        const int byFolder = std::strcmp(static_cast<const char*>(GetDirectoryFromPath(a.m_strPath)),
                                         static_cast<const char*>(GetDirectoryFromPath(b.m_strPath)));
        return byFolder != 0 ? byFolder : byPath;
    }
    case 2: {
        const bool datedA = trend_page_item::IsDated(a);
        const bool datedB = trend_page_item::IsDated(b);
        // Exactly one date is valid here, and its row goes first. When neither is valid, both date
        // comparisons below are skipped and the path decides.
        if (datedA != datedB)
            return datedA ? -1 : 1;
        if (datedA && a.m_date < b.m_date)
            return -1;
        if (datedA && b.m_date < a.m_date)
            return 1;
        return byPath;
    }
    default:
        return byPath;
    }
}

CTrendAnalysisViewPageItem::CTrendAnalysisViewPageItem(CAnalysisViewPage* page, CSimpleTrendAnalysis* trend)
    : CAnalysisViewPageItem(page, nullptr, nullptr), m_pTrend(trend)
{
    m_pTrendAnalysis = trend;
}

CTrendAnalysisViewPageItem::~CTrendAnalysisViewPageItem()
{
    // Emptying the list must not pass for the user's choice of row.
    m_bFilling = true;
    if (m_pFileList != nullptr) {
        // With the list's signals blocked, the selection handler is not even entered while the
        // rows go; the flag above guards it a second time.
        const QSignalBlocker block(m_pFileList);
        m_pFileList->DeleteAllItems();
    }
}

bool CTrendAnalysisViewPageItem::IsSummary() const
{
    return GetPage() != nullptr && GetPage()->IsSummaryPage();
}

int CTrendAnalysisViewPageItem::CanToggleOrientation() const
{
    return GetPage() != nullptr && !IsSummary() ? TRUE : FALSE;
}

CString CTrendAnalysisViewPageItem::GetTitle() const
{
    if (IsSummary())
        return kalvix::ui::LoadKitString(trend_page_item::IDS_SUMMARY_TITLE);
    const CAnalysisView* view = GetAnalysisView();
    const CAnalysisViewOptions* options = view != nullptr ? view->GetViewOptions() : nullptr;
    // Without options, formatter or trend no caption can be built, and the title is empty.
    if (options == nullptr || view->GetUnitsFormatter() == nullptr || m_pTrend == nullptr)
        return CString();
    return BuildTrendValueCaption(m_pTrend, view->GetUnitsFormatter(), true, GetAnalysisIndex(),
                                  options->m_bShowPuForFo != 0);
}

CString CTrendAnalysisViewPageItem::GetSortButtonTip() const
{
    return kalvix::ui::LoadKitString(trend_page_item::IDS_SORT_TIP);
}

BOOL CTrendAnalysisViewPageItem::RefreshContents()
{
    // The summary page has no grid, so nothing is updated there and the answer is still TRUE.
    if (CAnalysisGrid* grid = GetGrid())
        grid->UpdateValues();
    return TRUE;
}

BOOL CTrendAnalysisViewPageItem::CreateContents()
{
    if (GetPage() == nullptr || GetAnalysisView() == nullptr)
        return FALSE;
    // List and grid are created only when missing, so a repeated call keeps the existing one.
    if (IsSummary()) {
        if (m_pFileList == nullptr)
            BuildFileList();
    } else if (GetGrid() == nullptr) {
        CreateResultGrid(kTrendAnalysisGrid, trend_page_item::kFileListId);
    }
    CreateTitle();
    // The notes below belong to the grid pages; the summary ends here with its list and title.
    if (IsSummary() || m_pTrend == nullptr)
        return TRUE;
    // A calculation that found runs not matching outweighs the analysis's
    // own note.
    if (m_pTrend->GetCalculationWarning(0) || m_pTrend->GetCalculationWarning(1))
        ShowNote(TRUE, trend_page_item::IDS_NOTE_WARNING);
    else if (m_pTrend->GetZoneWarning(GetAnalysisIndex()) & 0x1)
        ShowNote(TRUE, trend_page_item::IDS_NOTE_FLAGS);
    // What the calculation left out is said whatever else the note says.
    if (const QString leftOut = LeftOutReadingsNote(); !leftOut.isEmpty()) {
        // Text of a note already visible is kept in front: "A." and "B." become "A. B.". Otherwise
        // the left-out text stands alone.
        const QString shown = GetNoteStatic() != nullptr && GetNoteStatic()->isVisible()
                                  ? GetNoteStatic()->text().trimmed() + QStringLiteral(" ")
                                  : QString();
        ShowNoteText(shown + leftOut);
    }
    return TRUE;
}

QString CTrendAnalysisViewPageItem::LeftOutReadingsNote() const
{
    // The view supplies only the formatter for the times, so a missing view does not prevent the
    // note.
    const CAnalysisView* view = GetAnalysisView();
    if (m_pTrend == nullptr)
        return QString();
    // A run never surveyed gives no survey measure: it is named, left out.
    QString unsurveyed;
    if (!m_pTrend->GetRunsWithoutSurvey().empty()) {
        QString format = kalvix::ui::ToQString(kalvix::ui::LoadKitString(trend_page_item::IDS_NOTE_NO_SURVEY));
        // The built-in wording steps in when the kit string is empty; the same holds for the two
        // formats further down.
        if (format.isEmpty())
            format = QStringLiteral("Left out, no furnace survey: %1.");
        QStringList names;
        for (const CString& path : m_pTrend->GetRunsWithoutSurvey())
            names << kalvix::ui::ToQString(GetFileNameFromPath(path));
        unsurveyed = format.arg(names.join(QStringLiteral(", ")));
    }
    // With no failed probes the answer is the survey sentence alone, which is itself empty when
    // every run was surveyed.
    if (m_pTrend->GetLeftOutReadings().empty())
        return unsurveyed;
    QString format = kalvix::ui::ToQString(kalvix::ui::LoadKitString(trend_page_item::IDS_NOTE_LEFT_OUT));
    if (format.isEmpty())
        format = QStringLiteral("Left out, the readings of failed thermocouples: %1.");
    QString item = kalvix::ui::ToQString(kalvix::ui::LoadKitString(trend_page_item::IDS_NOTE_LEFT_OUT_PROBE));
    if (item.isEmpty())
        item = QStringLiteral("%1 probe %2 from %3");
    const CUnitsFormatter* units = view != nullptr ? view->GetUnitsFormatter() : nullptr;
    QStringList probes;
    for (const CTrendAnalysis::SLeftOutReadings& left : m_pTrend->GetLeftOutReadings()) {
        const long long at = left.probe.failedAtMs;
        // Without a formatter the time is given in whole seconds, the remainder dropped: 90500 ms
        // becomes "90 s".
        const std::string time = units != nullptr ? FormatTimeWithUnit(*units, at) : std::to_string(at / 1000) + " s";
        // The built-in format gives, for probe 3 of a.vek at that time, "a.vek probe 3 from 90 s".
        probes << item.arg(kalvix::ui::ToQString(GetFileNameFromPath(left.path)))
                      .arg(left.probe.probeNumber)
                      .arg(QString::fromStdString(time));
    }
    const QString failed = format.arg(probes.join(QStringLiteral("; ")));
    return unsurveyed.isEmpty() ? failed : unsurveyed + QStringLiteral(" ") + failed;
}

void CTrendAnalysisViewPageItem::BuildFileList()
{
    CAnalysisView* view = GetAnalysisView();
    // On this return m_pFileList stays null, which is why the other methods test it before use.
    if (view == nullptr || view->GetUnitsFormatter() == nullptr || m_pTrend == nullptr)
        return;
    m_bFilling = true;
    // The list is a Qt child of this item and is deleted with it.
    m_pFileList = new CFileStringListCtrl(this);
    m_pFileList->setObjectName(QString::number(trend_page_item::kFileListId));
    m_pFileList->setGeometry(0, trend_page_item::kListTop, 700, 300);
    m_pFileList->SetShowFolder(1);
    m_pFileList->SetShowDate(1);
    m_pFileList->SetFormatter(view->GetUnitsFormatter());
    QStringList titles;
    for (int c = 0; c < 3; ++c)
        titles << kalvix::ui::ToQString(kalvix::ui::LoadKitString(trend_page_item::IDS_COLUMN_TITLES[c]));
    m_pFileList->setHeaderLabels(titles);
    for (int c = 0; c < 3; ++c) {
        int width = 0;
        GetResourceListInt(c, trend_page_item::IDS_COLUMN_WIDTHS, &width);
        m_pFileList->setColumnWidth(c, width);
    }
    m_pFileList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pFileList->setRootIsDecorated(false);
    CFileStringListCtrl::FileArray files;
    for (int i = 0; i < m_pTrend->GetFileCount(); ++i) {
        // The record passes to the list through AddFiles below and must not be deleted here.
        auto* file = new SFileObject;
        file->m_strPath = m_pTrend->GetFileName(i);
        // The trend's own date of the run (its start once calculated); the
        // file's time when the trend has none.
        const CFileStatus* entry = m_pTrend->GetFileAt(i);
        // A creation time of 0 or less counts as no date of the trend's own.
        file->m_date = entry != nullptr && entry->m_ctime.GetTime() > 0
                           ? COleDateTime(static_cast<long long>(entry->m_ctime.GetTime()))
                           : trend_page_item::FileDate(file->m_strPath);
        files.push_back(file);
    }
    m_pFileList->AddFiles(files, true, false);
    m_pFileList->SetRightClickHandler([this](int code, int, const QPoint& point) {
        // The menu is about the row clicked.
        if (QTreeWidgetItem* clicked = m_pFileList->itemAt(point))
            m_pFileList->setCurrentItem(clicked);
        // The click comes in the list's coordinates, while the menu is placed relative to this
        // item, 15 pixels below the point.
        const QPoint at = m_pFileList->mapTo(this, point);
        // The unique_ptr keeps the menu, and with it the chosen action, alive until the command
        // has been read. The timer is tied to this item, so a removal still pending is dropped if
        // the item is destroyed first.
        if (std::unique_ptr<QMenu> menu{BuildFileMenu(code, &at)})
            if (QAction* chosen = menu->exec(mapToGlobal(at + QPoint(0, 15)));
                chosen != nullptr && chosen->data().toUInt() == kRemoveFileCommand)
                // Removing the run rebuilds the views, this list among
                // them: only once the click is over.
                QTimer::singleShot(0, this, [this] { OnRemoveFile(); });
    });
    connect(m_pFileList->header(), &QHeaderView::sectionClicked, this, [this](int column) { OnColumnClick(column); });
    connect(m_pFileList, &QTreeWidget::itemSelectionChanged, this, [this]() {
        if (!m_bFilling)
            StoreSelection();
    });
    m_bFilling = false;
    // The order and the row the view kept.
    const int column = view->m_nTrendFileSortColumn;
    // A kept column of 1 with ascending order sets only the second flag. A kept column outside 0
    // to 2 leaves all three false, so the list starts by path in descending order and the first
    // click on that header makes it ascending.
    std::fill(std::begin(m_ascending), std::end(m_ascending), false);
    if (column >= 0 && column <= 2) {
        m_ascending[column] = view->m_nTrendFileSortAscending != 0;
        SortFiles(column, m_ascending[column]);
    } else {
        SortFiles(0, m_ascending[0]);
    }
    const int rows = m_pFileList->topLevelItemCount();
    if (rows > 0) {
        // The kept row counts in sorted order, so it is applied only after sorting. It may lie
        // past the end when the list has become shorter: row 7 with 5 files becomes row 4.
        const int row = std::clamp(view->m_nTrendFileRow, 0, rows - 1);
        // The handler is already connected, so the flag keeps it quiet; the row is written to the
        // view directly instead.
        m_bFilling = true;
        m_pFileList->setCurrentItem(m_pFileList->topLevelItem(row));
        m_bFilling = false;
        view->m_nTrendFileRow = row;
        m_pFileList->setFocus();
    }
    PlaceFileList();
}

void CTrendAnalysisViewPageItem::SortFiles(int column, bool ascending)
{
    CAnalysisView* view = GetAnalysisView();
    // OnColumnClick and BuildFileList check the range themselves, but this method is public and is
    // held to columns 0 to 2 here as well.
    if (m_pFileList == nullptr || column < 0 || column > 2)
        return;
    // The rows again in order (the list owns its records: copies go back).
    std::vector<SFileObject> rows;
    for (int i = 0; i < m_pFileList->topLevelItemCount(); ++i)
        if (const SFileObject* file = m_pFileList->GetItemFile(i))
            rows.push_back(*file);
    // Descending order swaps the arguments instead of negating the result, because equal rows must
    // answer false both ways for a valid sort. It reverses the whole order, so undated files come
    // first when dates descend.
    std::stable_sort(rows.begin(), rows.end(), [column, ascending](const SFileObject& a, const SFileObject& b) {
        return ascending ? CompareTrendFiles(a, b, column) < 0 : CompareTrendFiles(b, a, column) < 0;
    });
    // The selected file stays selected.
    const CString selected = m_pFileList->currentItem() != nullptr
                                 ? m_pFileList->GetItemPath(m_pFileList->indexOfTopLevelItem(m_pFileList->currentItem()))
                                 : CString();
    // The earlier value is restored afterwards instead of plain false, so a caller that is itself
    // filling the list stays protected.
    const bool filling = m_bFilling;
    m_bFilling = true;
    m_pFileList->DeleteAllItems();
    CFileStringListCtrl::FileArray files;
    // The rows were copied out before DeleteAllItems; each one now goes back as a new record that
    // the list takes over.
    for (const SFileObject& row : rows)
        files.push_back(new SFileObject(row));
    m_pFileList->AddFiles(files, true, false);
    // Sorting changes the row numbers, so the selected file is found again by its path.
    if (!selected.IsEmpty())
        if (const int row = m_pFileList->FindPath(0, selected); row >= 0)
            m_pFileList->setCurrentItem(m_pFileList->topLevelItem(row));
    m_bFilling = filling;
    // Kept in the view for the next BuildFileList, which reads both values.
    if (view != nullptr) {
        view->m_nTrendFileSortColumn = column;
        view->m_nTrendFileSortAscending = ascending ? 1 : 0;
    }
}

void CTrendAnalysisViewPageItem::OnColumnClick(int column)
{
    if (column < 0 || column > 2)
        return;
    // Each column has its own flag, starting at false unless restored: the first click sorts
    // ascending, the second descending, whichever columns were clicked in between.
    m_ascending[column] = !m_ascending[column];
    SortFiles(column, m_ascending[column]);
    // SortFiles reselects the file with m_bFilling set, so the handler stored nothing and the
    // file's new row has to be stored here.
    StoreSelection();
}

void CTrendAnalysisViewPageItem::StoreSelection()
{
    CAnalysisView* view = GetAnalysisView();
    if (view == nullptr || m_pFileList == nullptr || m_pFileList->currentItem() == nullptr)
        return;
    // What is kept is a row number, not a path, so it points to the same file only together with
    // the kept sort order.
    view->m_nTrendFileRow = m_pFileList->indexOfTopLevelItem(m_pFileList->currentItem());
}

QMenu* CTrendAnalysisViewPageItem::BuildFileMenu(int code, const QPoint* point)
{
    // Null tells the caller that there is no menu to show.
    if (code != 2 || point == nullptr)
        return nullptr;
    // The caller should delete the menu after use, as the right-click handler does; otherwise it
    // lives on as a child until this item goes.
    auto* menu = new QMenu(this);
    QAction* remove = menu->addAction(QString::fromUtf8(trend_page_item::kRemoveFileText));
    remove->setData(kRemoveFileCommand);
    // A trend keeps at least two runs.
    remove->setEnabled(m_pTrend != nullptr && m_pTrend->GetFileCount() > 2);
    return menu;
}

void CTrendAnalysisViewPageItem::OnRemoveFile()
{
    // The name is registered once, on the first call. Registering the same string elsewhere yields
    // the same number, so the text must match the receiver's exactly.
    static const UINT removeFile = RegisterWindowMessage("Analysis View: SPC Remove File");
    CAnalysisView* view = GetAnalysisView();
    if (m_pFileList == nullptr || view == nullptr || view->parentWidget() == nullptr || m_pTrend == nullptr
        || m_pFileList->currentItem() == nullptr)
        return;
    const int row = m_pFileList->indexOfTopLevelItem(m_pFileList->currentItem());
    // Stored before the message goes out, so that a list rebuilt in answer to it selects the same
    // row, or the last one if the list has become too short.
    view->m_nTrendFileRow = row;
    // The list is sorted and the trend is not sorted with it, so the row is no index into the
    // trend; the path links the two.
    const int index = m_pTrend->FindFile(m_pFileList->GetItemPath(row));
    // SendMessage returns only after the receiver is done, and the removal rebuilds the views with
    // this list, so no member may be used after it.
    if (index >= 0)
        SendMessage(view->parentWidget(), removeFile, 0, index);
}

void CTrendAnalysisViewPageItem::PlaceFileList()
{
    if (m_pFileList == nullptr)
        return;
    // A height of 200 gives a list of 175 starting at 19, which leaves 6 pixels free below. The
    // lower bound keeps a tiny item from asking for a negative size.
    m_pFileList->setGeometry(0, trend_page_item::kListTop, std::max(width() - 6, 0), std::max(height() - 25, 0));
    m_pFileList->raise();
}

void CTrendAnalysisViewPageItem::resizeEvent(QResizeEvent* event)
{
    CAnalysisViewPageItem::resizeEvent(event);
    // A resize may arrive before the list is built; PlaceFileList then does nothing, and
    // BuildFileList places the list itself at its end.
    if (IsSummary())
        PlaceFileList();
}
