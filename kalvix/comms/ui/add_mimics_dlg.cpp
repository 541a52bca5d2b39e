/*
 * Lets a user place pictures along an oven in evenly spaced rows, and turn a picture file into a
 * named mimic file on disk. The grid dialog reads its cells on OK, converts them to the oven's own
 * measure and hands them to AddMimicRows, which does the adding and knows nothing of the dialog.
 * The picture list must be set before OnInitDialog, because the drop-down is filled there and a
 * row later carries just an index into that list. The picture dialog needs both a name and a
 * loaded picture before it saves, and it picks a file name not yet taken.
 */
#include "kalvix/comms/ui/add_mimics_dlg.h"

#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/comms/ui/comms_dialog_parts.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/controls/ui/grid_text_measure.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "platform/afx/datetime.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace add_mimics_dlg {
namespace {

// Text numbers for the two dialogs. Most are loaded as text in this code; kColumnWidthsString and
// kPictureFilterString are handed on as bare numbers, to the grid helper and to the file prompt.
constexpr UINT kColumnWidthsString = 2683;
constexpr UINT kPlacementChoicesString = 2684;
constexpr UINT kPictureHeaderString = 2685;
constexpr UINT kCountHeaderString = 2686;
constexpr UINT kStartHeaderString = 2687;
constexpr UINT kSpacingHeaderString = 2688;
constexpr UINT kPlacementHeaderString = 2689;
constexpr UINT kEmptyCellsString = 2690;
constexpr UINT kUserMimicExtensionString = 2691;
constexpr UINT kUserMimicSaveFailedString = 2692;
constexpr UINT kPictureFilterString = 515;
constexpr UINT kPictureTitleString = 2587;
// Columns 1 to 5 are picture, count, start, spacing and placement. These positions are written out
// as plain numbers in the headers, FormatRow and OnOK, so a change of order has to be made in all
// three.
constexpr DWORD kMimicColumns = 5;

} // namespace
} // namespace add_mimics_dlg

// The drop-down's order differs from the stored codes: choice 0 gives 2, choice 1 gives 0 and
// choice 2 gives 3. Any other value is treated like choice 0.
int MimicPlacementOfChoice(int choice)
{
    switch (choice) {
    case 0: return 2;
    case 1: return 0;
    case 2: return 3;
    default: return 2;
    }
}

// A row with start 100, spacing 50 and count 3 puts mimics at 100, 150 and 200 and adds 3 to the
// result. A count of 0 adds nothing, and a spacing of 0 puts the whole row at one place.
int AddMimicRows(COven* oven, const std::vector<CMimicFile>& pictures, const std::vector<SMimicRow>& rows)
{
    if (oven == nullptr)
        return 0;
    int added = 0;
    for (const SMimicRow& row : rows) {
        // An index outside the list drops the whole row instead of reading past the vector; the
        // remaining rows are still added.
        if (row.picture < 0 || static_cast<size_t>(row.picture) >= pictures.size())
            continue;
        CMimic mimic;
        mimic.SetPicture(pictures[static_cast<size_t>(row.picture)]);
        mimic.SetPlacement(MimicPlacementOfChoice(row.placementChoice));
        double place = row.start;
        for (int n = 0; n < row.count; ++n) {
            // One mimic object serves the whole row: picture and placement are set once, and the
            // place is renewed before each add.
            oven->SetMimicPlace(mimic, place);
            oven->AddMimic(mimic);
            place += row.spacing;
            ++added;
        }
    }
    // Rows may overlap, say one at 100 and 200 and the next at 150, so sorting waits until the
    // last row is in.
    oven->SortMimics();
    return added;
}

// ---- rows of mimics ------------------------------------------------------------

CAddMimicsDlg::CAddMimicsDlg(QWidget* parent, COven* oven, const CUnitsFormatter* units)
    : CDialog(IDD_ADD_MIMICS, parent), m_pOven(oven), m_pUnits(units)
{
    // Fixed here for the dialog's lifetime, since the headers, the cell types of columns 3 and 4
    // and the reading in OnOK must agree on it. Without an oven the dialog works in lengths.
    m_bTimed = oven != nullptr && IsTimedOvenType(oven->GetOvenTypeCode());
}

BOOL CAddMimicsDlg::OnInitDialog()
{
    using namespace add_mimics_dlg;
    CDialog::OnInitDialog();
    // Qt stacks override cursors, so this call needs its restoreOverrideCursor at the end; a
    // return added in between would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QStringLiteral("Add Mimics"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QWidget(this);
    AddControl(frame, kFrameId);
    auto* frameLayout = new QHBoxLayout(frame);
    m_pGrid = new CGXGrid(frame);
    AddControl(m_pGrid, kGridId);
    frameLayout->addWidget(m_pGrid, 1);
    auto* side = new QVBoxLayout;
    for (const auto& [id, text] : {std::pair<int, const char*>{kAddId, "&Add"}, {kDeleteId, "&Delete"}}) {
        auto* button = new QPushButton(QString::fromLatin1(text), frame);
        AddControl(button, id);
        side->addWidget(button);
    }
    side->addStretch();
    frameLayout->addLayout(side);
    layout->addWidget(frame, 1);
    layout->addLayout(MakeDialogButtonRow(this, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kHelpId, "Help"}}));
    // The buttons are found again by their ids, so AddControl must have run for both before these
    // connections.
    connect(GetDlgItemAs<QPushButton>(kAddId), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(GetDlgItemAs<QPushButton>(kDeleteId), &QPushButton::clicked, this, [this] { OnDelete(); });

    m_pGrid->Initialize();
    // Items are added in the list's order, which makes the selected position in column 1 usable as
    // an index into the same vector in OnOK. The dialog holds just a pointer, so the list must
    // stay alive and unchanged until then.
    if (m_pPictures != nullptr)
        for (const CMimicFile& picture : *m_pPictures) {
            CBitmap empty;
            m_pGrid->AddBitmapDropDownItem(&empty, picture.GetName().GetString(), nullptr);
        }
    // Holds back repainting while the grid is set up; the state found here is put back before the
    // one Redraw.
    const BOOL locked = m_pGrid->LockUpdate(TRUE);
    m_pGrid->SetRowCount(1);
    m_pGrid->SetColCount(kMimicColumns);
    m_pGrid->HideCols(0, 0, TRUE);
    ApplyOptionsGridFont(m_pGrid, IDS_GRID_FACE_NAME, FALSE);
    SetGridColumnWidthsFromResource(m_pGrid, kColumnWidthsString);
    // The unit goes into the start and spacing headers and must match how OnOK reads those
    // columns. It is empty when there is no formatter.
    const std::string unit = m_pUnits == nullptr ? std::string()
                             : m_bTimed         ? m_pUnits->GetTimeUnitText()
                                                : m_pUnits->GetLengthUnitText();
    m_pGrid->SetValueRange(CGXRange(0, 1), LoadCommsUiText(kPictureHeaderString));
    m_pGrid->SetValueRange(CGXRange(0, 2), LoadCommsUiText(kCountHeaderString));
    m_pGrid->SetValueRange(CGXRange(0, 3), FormatCommsUiText(kStartHeaderString, CString(unit.c_str())));
    m_pGrid->SetValueRange(CGXRange(0, 4), FormatCommsUiText(kSpacingHeaderString, CString(unit.c_str())));
    m_pGrid->SetValueRange(CGXRange(0, 5), LoadCommsUiText(kPlacementHeaderString));
    m_pGrid->EnableRowSizing(FALSE);
    m_pGrid->EnableColSizing(FALSE);
    m_pGrid->EnableCellSelection(FALSE);
    FormatRow(1);
    m_pGrid->LockUpdate(locked);
    m_pGrid->Redraw();
    UpdateButtons();
    resize(640, 320);
    QGuiApplication::restoreOverrideCursor();
    return TRUE;
}

// The first row and those from OnAdd both pass through here, so they behave alike. OnOK reads the
// cells according to the types given here, and a new column type needs a matching read there.
void CAddMimicsDlg::FormatRow(DWORD row)
{
    using namespace add_mimics_dlg;
    m_pGrid->MakeCellABitmapDropDown(row, 1, 0, FALSE);
    m_pGrid->MakeCellANumberEdit(row, 2, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_LONG);
    m_pGrid->SetNumberEditDecimalPlaces(row, 2, 0);
    // The count is a whole number from 0 to 100.
    m_pGrid->SetNumberEditRange(row, 2, 0L, 100L);
    const int decimals = m_pUnits != nullptr ? m_pUnits->GetLengthDecimals(false, 0, false) : 1;
    for (const DWORD column : {DWORD{3}, DWORD{4}}) {
        // Start and spacing are times for a timed oven and lengths otherwise; the decimals fetched
        // above matter for lengths alone.
        if (m_bTimed) {
            m_pGrid->MakeCellATime(row, column, 1,
                                   TimeFormatToGridTimeType(m_pUnits != nullptr ? m_pUnits->GetTimeUnit() : 0));
        } else {
            m_pGrid->MakeCellANumberEdit(row, column, GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
            m_pGrid->SetNumberEditDecimalPlaces(row, column, static_cast<WORD>(decimals));
        }
    }
    for (const DWORD column : {DWORD{2}, DWORD{3}, DWORD{4}})
        m_pGrid->SetStyleRange(CGXRange(row, column), CGXStyle().SetVerticalAlignment(GX_VCENTER), gxApplyNew);
    m_pGrid->MakeCellAnEnhancedDropDown(row, 5, LoadCommsUiText(kPlacementChoicesString).GetString(), 0);
}

void CAddMimicsDlg::UpdateButtons()
{
    EnableDlgItem(kAddId, TRUE);
    EnableDlgItem(kDeleteId, m_pGrid->GetRowCount() > 0 ? TRUE : FALSE);
}

void CAddMimicsDlg::FitGrid()
{
    m_pGrid->Redraw();
}

// Appends at the bottom, wherever the current cell is, and stays in the current column so that
// typing can go on there. With no current cell, or in the hidden column 0, it starts at the
// picture column.
void CAddMimicsDlg::OnAdd()
{
    ROWCOL currentRow = 0, currentCol = 1;
    if (!m_pGrid->GetCurrentCell(currentRow, currentCol) || currentCol == 0)
        currentCol = 1;
    const DWORD row = m_pGrid->GetRowCount() + 1;
    m_pGrid->SetRowCount(row);
    FormatRow(row);
    FitGrid();
    m_pGrid->SetCurrentCell(row, currentCol);
    UpdateButtons();
}

void CAddMimicsDlg::OnDelete()
{
    ROWCOL row = 0, col = 0;
    // Row 0 holds the headers and must not be removed.
    if (!m_pGrid->GetCurrentCell(row, col) || row == 0 || row > m_pGrid->GetRowCount()) {
        UpdateButtons();
        return;
    }
    m_pGrid->RemoveRows(row, row);
    FitGrid();
    // The row count is already the new one here: deleting row 3 of 3 selects row 2, while deleting
    // row 1 of 3 stays on row 1, now the former second row.
    if (m_pGrid->GetRowCount() > 0)
        m_pGrid->SetCurrentCell(std::min<ROWCOL>(row, m_pGrid->GetRowCount()), add_mimics_dlg::kMimicColumns);
    UpdateButtons();
}

void CAddMimicsDlg::OnOK()
{
    using namespace add_mimics_dlg;
    // Commits a cell still being edited; without it the reads below would miss what was just
    // typed.
    m_pGrid->TransferCurrentCell(TRUE);
    std::vector<SMimicRow> rows;
    for (DWORD row = 1; row <= m_pGrid->GetRowCount(); ++row) {
        // Placement, column 5, is not checked because it has a default. The return comes before
        // anything is added, so an empty cell in the last row leaves the oven as it was.
        for (DWORD column = 1; column <= 4; ++column)
            if (m_pGrid->GetValueRowCol(row, column).IsEmpty()) {
                AfxMessageBox(LoadCommsUiText(kEmptyCellsString), MB_OK | MB_ICONEXCLAMATION);
                return;
            }
        SMimicRow values;
        int error = 0;
        values.picture = m_pGrid->GetBitmapDropDownCurSel(row, 1);
        values.count = m_pGrid->GetCellIntValue(row, 2, error);
        // No selection, a negative index, becomes choice 0, which MimicPlacementOfChoice turns
        // into code 2.
        values.placementChoice = std::max(m_pGrid->GetDropDownCurSel(row, 5), 0);
        // Time values are taken as the grid gives them, with no unit conversion; they are merely
        // widened to double for SMimicRow.
        if (m_bTimed) {
            long long start = 0, spacing = 0;
            m_pGrid->GetCellTimeValue(row, 3, start);
            m_pGrid->GetCellTimeValue(row, 4, spacing);
            values.start = static_cast<double>(start);
            values.spacing = static_cast<double>(spacing);
        } else {
            // The cells hold lengths in the user's unit, while the oven's places are in
            // millimetres.
            const int unit = m_pUnits != nullptr ? m_pUnits->GetLengthUnit() : 0;
            values.start = LengthUnitToMillimeters(m_pGrid->GetCellDoubleValue(row, 3, error), unit);
            values.spacing = LengthUnitToMillimeters(m_pGrid->GetCellDoubleValue(row, 4, error), unit);
        }
        rows.push_back(values);
    }
    // Stands in for a list that was not set: with no pictures, the index check in AddMimicRows
    // skips every row. Being a named object, it also lets the conditional below bind by reference
    // without copying the vector.
    static const std::vector<CMimicFile> kNoPictures;
    AddMimicRows(m_pOven, m_pPictures != nullptr ? *m_pPictures : kNoPictures, rows);
    EndDialog(IDOK);
}

// ---- a user's picture ------------------------------------------------------------

CString UserMimicFileName(const CString& folder, const CString& name, const CString& extension)
{
    QString base = QString::fromLocal8Bit(folder.GetString());
    // The separator serves the existence test; the name returned has no folder in it.
    if (!base.endsWith('/') && !base.endsWith('\\'))
        base += '/';
    const QString stem = QString::fromLocal8Bit(name.GetString());
    const QString ext = QString::fromLocal8Bit(extension.GetString());
    QString file = stem + "." + ext;
    // arg is applied to the literal alone, before the stem is joined on, so a "%1" inside the
    // user's name is left as typed.
    for (int counter = 1; QFileInfo::exists(base + file); ++counter)
        file = stem + QStringLiteral(" %1.").arg(counter) + ext;
    return CString(file.toLocal8Bit().constData());
}

CAddUserMimicDlg::CAddUserMimicDlg(QWidget* parent, const CString& folder)
    : CDialog(IDD_ADD_USER_MIMIC, parent), m_strFolder(folder)
{
}

BOOL CAddUserMimicDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    setWindowTitle(QStringLiteral("Add a Mimic Picture"));
    auto* layout = new QVBoxLayout(this);
    auto* preview = new QLabel(this);
    preview->setMinimumSize(48, 48);
    AddControl(preview, kPreviewId);
    layout->addWidget(preview);
    auto* row = new QHBoxLayout;
    auto* name = new QLineEdit(this);
    AddControl(name, kNameId);
    row->addWidget(name);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    AddControl(browse, kBrowseId);
    row->addWidget(browse);
    layout->addLayout(row);
    layout->addLayout(MakeDialogButtonRow(this, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(name, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    EnableDlgItem(IDOK, FALSE);
    name->setFocus();
    // By MFC convention FALSE says that the focus has been set here and should not be moved to the
    // first control.
    return FALSE;
}

// Runs on every change of the name and after a picture is loaded, so the two can be supplied in
// either order.
void CAddUserMimicDlg::UpdateOk()
{
    EnableDlgItem(IDOK, !GetDlgItemText(kNameId).IsEmpty() && m_bHasPicture ? TRUE : FALSE);
}

bool CAddUserMimicDlg::LoadPicture(const CString& path)
{
    // A failed load returns before the flag, the preview and the OK button are touched.
    if (!m_mimic.LoadFromFile(path.GetString()))
        return false;
    // A load can succeed and still yield no bitmap; that counts as no picture, and OK is then
    // disabled.
    m_bHasPicture = m_mimic.GetBitmap() != nullptr;
    // The preview is read from the file itself and forced to 24 by 24 pixels, whatever its
    // proportions.
    if (auto* preview = GetDlgItemAs<QLabel>(kPreviewId))
        preview->setPixmap(QPixmap(QString::fromLocal8Bit(path.GetString())).scaled(24, 24));
    UpdateOk();
    return m_bHasPicture;
}

void CAddUserMimicDlg::OnBrowse()
{
    using namespace add_mimics_dlg;
    CString path;
    SFilePromptRequest request;
    request.path = &path;
    request.open = 1;
    request.parent = this;
    request.filterId = kPictureFilterString;
    request.kindNameText = LoadCommsUiText(kPictureTitleString);
    if (PromptFileName(request) && LoadPicture(path))
        focusNextChild();
}

void CAddUserMimicDlg::OnOK()
{
    using namespace add_mimics_dlg;
    const CString name = GetDlgItemText(kNameId);
    // The same condition as in UpdateOk, tested again because OnOK is public and can be called
    // without the button.
    if (name.IsEmpty() || !m_bHasPicture)
        return;
    m_mimic.SetName(name);
    // The identifier: the process file, the time and a random number, so
    // two pictures of one name stay apart.
    char random[32];
    // The cast comes before the multiplication, so a large product wraps as unsigned instead of
    // overflowing a signed int.
    std::snprintf(random, sizeof random, "%x", static_cast<unsigned>(std::rand()) * 1000u);
    const CString identifier =
        m_strProcessFile + COleDateTime::GetCurrentTime().Format("%Y-%m-%d %H:%M:%S") + CString(random);
    m_mimic.SetSource(identifier);
    QString folder = QString::fromLocal8Bit(m_strFolder.GetString());
    if (!folder.endsWith('/') && !folder.endsWith('\\'))
        folder += '/';
    const CString file = UserMimicFileName(m_strFolder, name, LoadCommsUiText(kUserMimicExtensionString));
    // The result is not looked at, because mkdir also returns false for a folder that already
    // exists. A folder that could not be made shows up as a failed save below.
    QDir().mkdir(folder);
    const QString path = folder + QString::fromLocal8Bit(file.GetString());
    // After a failed save the dialog stays open for another try, and GetSavedPath does not change,
    // as m_strSaved is set after a successful save.
    if (!m_mimic.SaveToFile(path.toLocal8Bit().constData())) {
        AfxMessageBox(LoadCommsUiText(kUserMimicSaveFailedString), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_strSaved = CString(path.toLocal8Bit().constData());
    EndDialog(IDOK);
}
