/*
 * Shows a survey details record as grid rows and carries typed text back into the record. Item i
 * sits in row i + 1, below a heading row 0. Fill goes from record to grid, StoreRow from grid to
 * record, and the functions behind the buttons chain the two. Adding and deleting store the rows
 * before they change the record, because Fill rebuilds from the record and would drop text not yet
 * stored. Loading reads a file into the record and fills without storing first.
 */
#include "kalvix/reports/ui/settings/furnace_survey_options_grid.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/furnace_survey_details.h"

#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr UINT kSurveyGridLabelHeading = 2416;
constexpr UINT kSurveyGridValueHeading = 2417;
constexpr UINT kSurveyGridWidths = 2418;
constexpr int kSurveyGridFontFace = 510;
// Fill reads this at column + 1: the labels in column 0 fall back to 180, the values in column 1
// to 220.
constexpr int kSurveyGridFallbackWidths[] = {0, 180, 220};
constexpr int kSurveyGridDateItem = 17;
constexpr int kSurveyGridTimeItem = 18;

} // namespace

void CFurnaceSurveyOptionsGrid::SetupGrid()
{
    Initialize();
    SetRowCount(0);
    SetColCount(1);
    ApplyOptionsGridFont(this, kSurveyGridFontFace, FALSE);
    EnableHeaders(TRUE, TRUE);
}

void CFurnaceSurveyOptionsGrid::Fill()
{
    if (!m_details || !m_run)
        return;
    // Off while the cells are rebuilt and on again at the end of Fill; a return added in between
    // would leave it off.
    EnableNotification(GXNB_STYLECHANGED, FALSE);
    SetColCount(1);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableGridTooltips(TRUE);
    MakeCellAHeader(0, 0, LoadStringText(kSurveyGridLabelHeading).c_str());
    MakeCellAHeader(0, 1, LoadStringText(kSurveyGridValueHeading).c_str());
    EnableCells(DWORD{0}, DWORD{0}, DWORD{0}, DWORD{1}, FALSE);
    for (int column = 0; column <= 1; ++column)
        SetColWidth(column, GetResourceListWidth(column, kSurveyGridWidths, kSurveyGridFallbackWidths[column + 1]));
    const int count = m_details->GetItemCount();
    // Rows of an earlier fill go with their states.
    SetRowCount(0);
    // One row per item, even for an item GetItem refuses below, so that row i + 1 keeps meaning
    // item i for StoreRow.
    SetRowCount(static_cast<ROWCOL>(count));
    const bool notDownloaded = m_run->GetSourceType() != 0;
    for (int i = 0; i < count; ++i)
    {
        CString label, value;
        BOOL labelEditable = 0, valueEditable = 0;
        int id = 0;
        if (!m_details->GetItem(i, label, value, labelEditable, valueEditable, id))
            continue;
        const DWORD row = static_cast<DWORD>(i + 1);
        if (labelEditable)
            MakeCellAnEditControl(row, 0, static_cast<const char*>(label));
        else
            MakeCellAHeader(row, 0, static_cast<const char*>(label));
        EnableCells(row, DWORD{0}, row, DWORD{0}, labelEditable ? TRUE : FALSE);
        // Ids 10 and 11 open for typing on a run with a nonzero source type, even if the record
        // calls them fixed. With source type 0, id 10 follows valueEditable like the others.
        const bool editable = valueEditable || (notDownloaded && (id == 10 || id == 11));
        SetCellTooltip(row, 1, TRUE, static_cast<const char*>(value));
        if (!editable)
            MakeCellStatic(row, 1, static_cast<const char*>(value));
        else if (id == kSurveyGridDateItem || id == kSurveyGridTimeItem)
        {
            // Item 17 gets kind 1 and item 18 kind 2. The call takes no text, so the value is set
            // afterwards.
            MakeCellADateTime(row, 1, id == kSurveyGridDateItem ? 1 : 2);
            SetCellValue(row, 1, static_cast<const char*>(value));
        }
        else
            MakeCellAnEditControl(row, 1, static_cast<const char*>(value));
        EnableCells(row, DWORD{1}, row, DWORD{1}, editable ? TRUE : FALSE);
    }
    // A grid its page's layout sizes keeps that size and scrolls to the
    // rows below it; grown to all its rows it would reach past the page,
    // where nothing could scroll to the last ones.
    QWidget* place = parentWidget();
    if (place != nullptr && place->layout() != nullptr && place->layout()->indexOf(this) >= 0)
        UpdateScrollBars();
    else
        ResizeToFit(static_cast<DWORD>(count), 1);
    // The table opens at its top, the first row's value to be typed: the
    // furnace's identification and the order numbers lead it.
    if (count > 0) {
        SetTopRow(1);
        SetCurrentCell(1, 1);
    }
    EnableNotification(GXNB_STYLECHANGED, TRUE);
}

// Row 3 is written to item 2. The heading row and rows past the record's end are ignored, and
// label and value go over together, whichever of them was typed.
void CFurnaceSurveyOptionsGrid::StoreRow(int row)
{
    if (!m_details || row < 1 || row > m_details->GetItemCount())
        return;
    const DWORD r = static_cast<DWORD>(row);
    m_details->SetItem(row - 1, GetCellCStringValue(r, 0), GetCellCStringValue(r, 1));
}

void CFurnaceSurveyOptionsGrid::StoreAll()
{
    if (!m_details)
        return;
    for (int i = 0; i < m_details->GetItemCount(); ++i)
        if (CFurnaceSurveyDetails::IsRunItem(m_details->Items()[static_cast<size_t>(i)].itemId))
            StoreRow(i + 1);
}

void StoreSurveyDetailsRows(CFurnaceSurveyOptionsGrid& grid)
{
    CFurnaceSurveyDetails* details = grid.GetDetails();
    if (details == nullptr)
        return;
    // Comes before the loop so that the cell still being typed in is stored with the others.
    grid.TransferCurrentCell();
    for (int row = 1; row <= details->GetItemCount(); ++row)
        grid.StoreRow(row);
}

void AddSurveyDetailsUserItem(CFurnaceSurveyOptionsGrid& grid)
{
    CFurnaceSurveyDetails* details = grid.GetDetails();
    if (details == nullptr)
        return;
    // Must precede Fill, which would otherwise bring back the older values over what was typed.
    StoreSurveyDetailsRows(grid);
    details->AddUserItem(CString(), CString());
    grid.Fill();
    // The row added is named first: its label is where the typing goes.
    const auto added = static_cast<ROWCOL>(details->GetItemCount());
    grid.ScrollCellInView(added, 0);
    grid.SetCurrentCell(added, 0);
}

// The rows are stored before the removal is tried, so typed text is kept in the record even when
// the result is false.
bool DeleteSurveyDetailsUserItem(CFurnaceSurveyOptionsGrid& grid)
{
    CFurnaceSurveyDetails* details = grid.GetDetails();
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (details == nullptr || !grid.GetCurrentCell(row, col) || row < 1)
        return false;
    StoreSurveyDetailsRows(grid);
    if (!details->RemoveUserItem(static_cast<int>(row) - 1))
        return false;
    grid.Fill();
    return true;
}

bool LoadSurveyDetailsFile(CFurnaceSurveyOptionsGrid& grid, const CString& path, bool allValues)
{
    CFurnaceSurveyDetails* details = grid.GetDetails();
    CVekfile* run = grid.GetRun();
    if (details == nullptr || run == nullptr || path.IsEmpty())
        return false;
    if (!LoadFurnaceSurveyDetails(details, path))
        return false;
    // The record read keeps the run it was attached to.
    details->AttachRun(run, FALSE);
    // Takes no run as an argument, so the record has to be attached to it by now. With allValues
    // unset the user items are still written, but ApplyToRun is left out.
    details->WriteUserItemsToRun(allValues ? TRUE : FALSE);
    if (allValues)
        details->ApplyToRun(FALSE);
    grid.Fill();
    return true;
}

bool SaveSurveyDetailsFile(CFurnaceSurveyOptionsGrid& grid, const CString& path, bool allValues)
{
    CFurnaceSurveyDetails* details = grid.GetDetails();
    if (details == nullptr || path.IsEmpty())
        return false;
    StoreSurveyDetailsRows(grid);
    if (allValues)
        grid.StoreAll();
    return SaveFurnaceSurveyDetails(details, path) != 0;
}

QLayout* MakeSurveyDetailsButtons(const std::function<QWidget*(QWidget*, int)>& addControl,
                                  const SSurveyDetailsButtons& handlers)
{
    auto* buttons = new QVBoxLayout;
    const struct
    {
        int id;
        const char* text;
        const std::function<void()>* handler;
    } actions[] = {{kSurveyDetailsAddButton, "Add", &handlers.add},
                   {kSurveyDetailsDeleteButton, "Delete", &handlers.remove},
                   {kSurveyDetailsLoadButton, "Load...", &handlers.load},
                   {kSurveyDetailsSaveButton, "Save...", &handlers.save}};
    for (const auto& action : actions) {
        auto* button = new QPushButton(QString::fromLatin1(action.text));
        buttons->addWidget(addControl(button, action.id));
        // The table holds pointers into the caller's struct, good for this call alone. The click
        // comes later, so the lambda keeps a copy.
        const std::function<void()> handler = *action.handler;
        // The button as context ends the connection with it; an empty handler makes the click do
        // nothing.
        QObject::connect(button, &QPushButton::clicked, button, [handler] {
            if (handler)
                handler();
        });
    }
    // Takes the spare height, which keeps the buttons together at the top.
    buttons->addStretch(1);
    return buttons;
}
