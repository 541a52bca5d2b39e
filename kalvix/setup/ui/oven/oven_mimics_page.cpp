/*
 * Edits the mimics of an oven in a grid, beside a list of pictures that can be dragged, on a
 * wizard page that hands most of its work to COvenMimicsPanel. The oven is the store: CMimicGrid
 * writes a changed cell into it, redraws from it where the order may have changed, and reports
 * through its callback. Grid and list each borrow a vector of picture files and use positions in
 * it as drop-down choice and drag index, so the vector has to stay alive and unchanged until
 * SetMimicFiles is called again.
 */
#include "kalvix/setup/ui/oven/oven_mimics_page.h"

#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/setup/ui/oven/oven_mimics_panel.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"

#include "kalvix/controls/ui/ole_drag_drop.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/graph/ui/editors/g_process_oven_editors.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/mimic_edit_plugin.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/file_list.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QDrag>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

namespace oven_mimics_page {

constexpr UINT IDS_MIMICS_TITLE = 2694;
constexpr UINT IDS_PICTURE_HEADER = 2685;
constexpr UINT IDS_POSITION_HEADER = 474;
constexpr UINT IDS_PLACEMENT_HEADER = 2689;
constexpr UINT IDS_NO_MIMICS = 2701;
constexpr UINT IDS_PLACEMENT_CHOICES = 2684;
constexpr UINT IDS_ABOVE = 2695;
constexpr UINT IDS_ON = 2696;
constexpr UINT IDS_BELOW = 2697;
constexpr UINT IDS_MIMIC_EXTENSION = 2691;
constexpr UINT IDS_LABEL = 917;
constexpr COLORREF kPlaceholderColour = 0xE1E1E1;
constexpr const char* kMimicFormatName = "Zentrio Mimic File";

} // namespace oven_mimics_page

// Drop-down entries 0, 1 and 2 stand for placements 2, 0 and 3. An index outside these, such as -1
// for no choice, also gives 2.
int MimicPlacementOfIndex(int index)
{
    return index == 1 ? 0 : index == 2 ? 3 : 2;
}

// The reverse of MimicPlacementOfIndex for 2, 0 and 3. Other placements fall to entry 0, so a
// placement of 1 is shown as entry 0 and becomes 2 when that cell is stored.
int MimicIndexOfPlacement(int placement)
{
    return placement == 0 ? 1 : placement == 3 ? 2 : 0;
}

// ---------------------------------------------------------------------------
// CMimicGrid

CMimicGrid::CMimicGrid(QWidget* parent) : CGXGrid(parent)
{
    // Refresh writes cells too, and m_bFilling keeps those writes from being stored back into the
    // oven while a row is only half filled. Row 0 holds the headings and is left out.
    connect(this, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
        if (change != nullptr && change->nRow > 0 && !m_bFilling)
            OnCellStored(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
}

CMimicGrid::~CMimicGrid() = default;

void CMimicGrid::SetOven(COven* oven)
{
    m_oven = oven;
    // Worked out once, here. The position heading and the kind of position cell depend on it, so
    // SetupColumns and a full Refresh have to follow a change of oven.
    m_bTimed = oven != nullptr && IsTimedOvenType(oven->GetOvenTypeCode());
}

void CMimicGrid::SetMimicFiles(const MimicFiles* files)
{
    m_files = files;
    // The drop-down is filled from the same vector that ShowRow and StoreRow index with the
    // selected entry, so both have to change together.
    FillMimicPictureDropDown(this, files);
}

void CMimicGrid::SetupColumns()
{
    using namespace oven_mimics_page;
    SetRowCount(0);
    SetColCount(3);
    // Without a formatter the unit is empty; a timed oven shows the time unit, any other the
    // length unit.
    const std::string unit = m_formatter == nullptr ? std::string()
                             : m_bTimed             ? TimeUnitLabel(*m_formatter)
                                                    : m_formatter->GetLengthUnitText();
    SetValueRange(CGXRange(0, kPictureColumn), LoadWizardString(IDS_PICTURE_HEADER));
    SetValueRange(CGXRange(0, kPositionColumn), LoadWizardString(IDS_POSITION_HEADER) + " (" + unit.c_str() + ")");
    SetValueRange(CGXRange(0, kPlacementColumn), LoadWizardString(IDS_PLACEMENT_HEADER));
    ApplyOptionsGridFont(this, IDS_GRID_FACE_NAME, FALSE);
    GrowGridColumnsToHeadings(this, 0, kPlacementColumn);
    EnableCellSelection(FALSE);
    EnableAllNotifications(TRUE);
}

void CMimicGrid::ShowPlaceholder()
{
    SetRowCount(1);
    // One grey cell across the row, so that its text shows whole.
    SetCoveredCellsRowCol(1, 1, 1, 3);
    SetStyleRange(CGXRange(1, 1, 1, 3), CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE).SetInterior(
                                             oven_mimics_page::kPlaceholderColour));
    SetValueRange(CGXRange(1, kPictureColumn), LoadWizardString(oven_mimics_page::IDS_NO_MIMICS));
    SetStyleRange(CGXRange(1, kPictureColumn), CGXStyle().SetWrapText(TRUE));
    GrowRowHeightToFitText(1);
    // Marks row 1 as no mimic: InsertMimic then adds one instead, and removing or storing does
    // nothing.
    m_bPlaceholder = true;
}

void CMimicGrid::MakeRowCells(int row)
{
    const DWORD r = static_cast<DWORD>(row);
    // Sets the opposite of each attribute that the placeholder gives its row, so that a mimic's
    // row does not depend on what stood there before.
    SetStyleRange(CGXRange(r, 1, r, 3), CGXStyle().SetEnabled(TRUE).SetReadOnly(FALSE).SetInterior(RGB(255, 255, 255)));
    MakeCellABitmapDropDown(r, kPictureColumn, 0, FALSE);
    CString placements = LoadWizardString(oven_mimics_page::IDS_PLACEMENT_CHOICES);
    MakeCellAnEnhancedDropDown(r, kPlacementColumn, placements.GetString(), 0);
    // A position in length units gets its number format later, when ShowRow sets the value with
    // its decimals.
    if (m_bTimed && m_formatter)
        MakeCellATime(r, kPositionColumn, 1, TimeFormatToGridTimeType(m_formatter->GetTimeUnit()));
}

void CMimicGrid::ShowRow(int row)
{
    if (m_oven == nullptr)
        return;
    const CMimic* mimic = m_oven->GetMimic(row - 1);
    if (mimic == nullptr)
        return;
    const DWORD r = static_cast<DWORD>(row);
    // The picture is found by name and the first match wins. A name that is in no file shows as
    // the first picture.
    int picture = 0;
    if (m_files)
        for (std::size_t i = 0; i < m_files->size(); ++i)
            if ((*m_files)[i].GetName() == mimic->GetName()) {
                picture = static_cast<int>(i);
                break;
            }
    SetBitmapDropDownCurSel(r, kPictureColumn, picture);
    if (m_bTimed) {
        SetCellValue(r, kPositionColumn, mimic->GetTime().GetMilliseconds(), 0LL, static_cast<long long>(1e15));
    } else {
        // Without a formatter unit 0 is used here and in StoreRow alike, so that a position is
        // read back in the unit it was shown in.
        const int unit = m_formatter ? m_formatter->GetLengthUnit() : 0;
        const WORD decimals = m_formatter ? static_cast<WORD>(std::max(0, m_formatter->GetLengthDecimals(false, 0, false))) : 0;
        SetCellValue(r, kPositionColumn, MillimetersToLengthUnit(mimic->GetPosition().GetMillimeters(), unit), decimals,
                     -1e9, 1e9);
    }
    SetDropDownCurSel(r, kPlacementColumn, MimicIndexOfPlacement(mimic->GetPlacement()));
}

void CMimicGrid::Refresh(int index)
{
    if (m_oven == nullptr)
        return;
    // Has to be cleared on each way out, or later edits would no longer reach the oven.
    m_bFilling = true;
    // One row is enough when neither the number nor the order of the mimics has changed; a
    // negative index rebuilds the whole grid.
    if (index >= 0) {
        ShowRow(index + 1);
        m_bFilling = false;
        return;
    }
    const int count = m_oven->GetMimicCount();
    m_bPlaceholder = false;
    SetRowCount(0);
    if (count == 0) {
        ShowPlaceholder();
    } else {
        SetRowCount(static_cast<ROWCOL>(count));
        for (int row = 1; row <= count; ++row) {
            MakeRowCells(row);
            ShowRow(row);
        }
        // The pictures' names and the placements whole in their drop-downs.
        GrowGridColumnsToText(this, kPictureColumn, kPlacementColumn);
    }
    m_bFilling = false;
}

void CMimicGrid::Changed(int index)
{
    // An index names the one mimic that changed, counted from 0; -1 means that the list changed in
    // number or order.
    if (m_changed)
        m_changed(index);
}

void CMimicGrid::AddMimic(int picture)
{
    if (m_oven == nullptr)
        return;
    CMimic mimic;
    mimic.SetPosition(CMillimeters(0.0, kLengthMillimeters));
    mimic.SetTime(CMilliseconds(0));
    mimic.SetPlacement(0);
    // A picture index out of range, including a negative one, takes the first file. Without files
    // the mimic gets no picture here.
    if (m_files && !m_files->empty())
        mimic.SetPicture(picture >= 0 && picture < static_cast<int>(m_files->size())
                             ? (*m_files)[static_cast<size_t>(picture)]
                             : m_files->front());
    m_oven->AddMimic(mimic);
    Refresh(-1);
    // Puts the user on the position of the last row. Sorting waits until a position is stored, in
    // OnCellStored.
    SetCurrentCell(static_cast<ROWCOL>(m_oven->GetMimicCount()), kPositionColumn);
    Changed(-1);
}

void CMimicGrid::InsertMimic()
{
    if (m_oven == nullptr)
        return;
    ROWCOL row = 0, column = 0;
    // With no row to insert before, the mimic is added as in AddMimic, which also refreshes and
    // reports.
    if (!GetCurrentCell(row, column) || row == 0 || m_bPlaceholder || m_oven->GetMimicCount() == 0) {
        AddMimic();
        return;
    }
    CMimic mimic;
    mimic.SetPlacement(0);
    if (m_files && !m_files->empty())
        mimic.SetPicture(m_files->front());
    // The new mimic is a copy of the one above, position included. With row 3 current, mimic 1
    // from row 2 is copied and inserted at index 2, so the copy stands in row 3 and the old row 3
    // moves to 4. In row 1 there is nothing above, and the defaults stay.
    if (row > 1) {
        if (const CMimic* above = m_oven->GetMimic(static_cast<int>(row) - 2)) {
            mimic = *above;
        }
    }
    m_oven->InsertMimic(static_cast<int>(row) - 1, mimic);
    Refresh(-1);
    SetCurrentCell(row, kPositionColumn);
    Changed(-1);
}

void CMimicGrid::RemoveMimic()
{
    if (m_oven == nullptr || m_bPlaceholder)
        return;
    ROWCOL row = 0, column = 0;
    if (!GetCurrentCell(row, column) || row == 0)
        return;
    m_oven->RemoveMimic(static_cast<int>(row) - 1);
    Refresh(-1);
    // Removing row 4 of 4 leaves three rows, so row 3 becomes current. When the last mimic goes,
    // the placeholder is shown and no cell is selected.
    if (!m_bPlaceholder)
        SetCurrentCell(std::min<ROWCOL>(row, GetRowCount()), kPlacementColumn);
    Changed(-1);
}

void CMimicGrid::StoreRow(int row, int column)
{
    if (m_oven == nullptr || m_bPlaceholder)
        return;
    const CMimic* stored = m_oven->GetMimic(row - 1);
    if (stored == nullptr)
        return;
    const DWORD r = static_cast<DWORD>(row);
    // Works on a copy of the stored mimic, so that storing one column keeps the others as the oven
    // has them. A column of -1 stores all three.
    CMimic mimic = *stored;
    const int picture = GetBitmapDropDownCurSel(r, kPictureColumn);
    // The picture choice must be valid whichever column is stored; otherwise the oven keeps the
    // mimic unchanged.
    if (m_files == nullptr || picture < 0 || picture >= static_cast<int>(m_files->size()))
        return;
    if (column == kPictureColumn || column == -1)
        mimic.SetPicture((*m_files)[static_cast<std::size_t>(picture)]);
    if (column == kPositionColumn || column == -1) {
        if (m_bTimed) {
            long long ms = 0;
            // A time that cannot be read leaves the stored one in place, and so does a position
            // below.
            if (GetCellTimeValue(r, kPositionColumn, ms))
                mimic.SetTime(CMilliseconds(ms));
        } else {
            int error = 0;
            const double value = GetCellDoubleValue(r, kPositionColumn, error);
            if (!error)
                mimic.SetPosition(CMillimeters(
                    LengthUnitToMillimeters(value, m_formatter ? m_formatter->GetLengthUnit() : 0), kLengthMillimeters));
        }
    }
    if (column == kPlacementColumn || column == -1)
        mimic.SetPlacement(MimicPlacementOfIndex(GetDropDownCurSel(r, kPlacementColumn)));
    m_oven->SetMimic(row - 1, mimic);
}

void CMimicGrid::StoreAllRows()
{
    if (m_oven == nullptr)
        return;
    // Neither sorts nor reports a change, unlike a single cell that goes through OnCellStored.
    for (int row = 1; row <= m_oven->GetMimicCount(); ++row)
        StoreRow(row, -1);
}

void CMimicGrid::OnCellStored(int row, int column)
{
    if (m_oven == nullptr || m_bPlaceholder || row < 1 || row > m_oven->GetMimicCount())
        return;
    StoreRow(row, column);
    // A new position can move the mimic to another row, so the oven is sorted, every row is drawn
    // again and the whole list is reported. A picture or placement leaves the order alone, and
    // only its own index is reported.
    if (column == kPositionColumn) {
        m_oven->SortMimics();
        Refresh(-1);
        Changed(-1);
    } else {
        Changed(row - 1);
    }
}

// ---------------------------------------------------------------------------
// CMimicList

CMimicList::CMimicList(QWidget* parent) : QListWidget(parent)
{
    setIconSize(QSize(24, 24));
    // Without tracking, Qt sends move events only while a button is down, and the hover selection
    // in mouseMoveEvent would not work.
    setMouseTracking(true);
}

void CMimicList::mouseMoveEvent(QMouseEvent* event)
{
    // The item under the pointer becomes current only while no button is held, so that a drag does
    // not change the selection on its way.
    if (event->buttons() == Qt::NoButton)
        if (QListWidgetItem* item = itemAt(event->pos()))
            setCurrentItem(item);
    QListWidget::mouseMoveEvent(event);
}

CMimicList::~CMimicList()
{
    RevokeTokens();
}

void CMimicList::RevokeTokens()
{
    if (m_files == nullptr)
        return;
    // Tokens are revoked by the address of each file, so the old vector has to be still alive when
    // the list is destroyed or given another one.
    for (const CMimicFile& file : *m_files)
        CDragTokenRegistry::Instance().RevokeItem(const_cast<CMimicFile*>(&file));
}

void CMimicList::SetMimicFiles(const MimicFiles* files)
{
    // Must come before m_files is replaced, because it walks the old files.
    RevokeTokens();
    m_files = files;
    clear();
    if (m_files == nullptr)
        return;
    for (std::size_t i = 0; i < m_files->size(); ++i) {
        auto* item = new QListWidgetItem(QIcon(MimicPicturePixmap((*m_files)[i])),
                                         kalvix::ui::ToQString((*m_files)[i].GetName()));
        // The index into the files travels with the item; MakeDragData gets it back when the item
        // is pressed.
        item->setData(Qt::UserRole, static_cast<int>(i));
        item->setToolTip(item->text());
        addItem(item);
    }
}

QMimeData* CMimicList::MakeDragData(int item)
{
    // Without a clipboard format or a matching file there is no data, and mousePressEvent then
    // starts no drag.
    if (m_format == 0 || m_files == nullptr || item < 0 || item >= static_cast<int>(m_files->size()))
        return nullptr;
    return CreateDragData(m_format, const_cast<CMimicFile*>(&(*m_files)[static_cast<std::size_t>(item)]));
}

void CMimicList::mousePressEvent(QMouseEvent* event)
{
    // The base class handles the press first, since exec below does not return until the drag has
    // ended.
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    QListWidgetItem* item = itemAt(event->pos());
    if (item == nullptr)
        return;
    QMimeData* data = MakeDragData(item->data(Qt::UserRole).toInt());
    if (data == nullptr)
        return;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, and Qt deletes the drag itself, so neither is freed
    // here.
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

// ---------------------------------------------------------------------------
// COvenSetupWizardMimicsDlg

COvenSetupWizardMimicsDlg::COvenSetupWizardMimicsDlg(CWizard* wizard, COven* oven, const CUnitsFormatter* formatter)
    : CWizardDlgBase(IDD, wizard), m_pOven(oven),
      m_panel(std::make_unique<COvenMimicsPanel>(this, formatter, IDS_OVEN_LOCKED_NOTE))
{
    m_nHelpId = IDD;
}

COvenSetupWizardMimicsDlg::~COvenSetupWizardMimicsDlg() = default;

CString COvenSetupWizardMimicsDlg::GetPageTitle()
{
    return LoadWizardString(oven_mimics_page::IDS_MIMICS_TITLE);
}

int COvenSetupWizardMimicsDlg::OnHelp()
{
    IAppServices* app = GetAppServices();
    return app ? app->ShowDialogHelp(IDD) : 0;
}

BOOL COvenSetupWizardMimicsDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    m_panel->SetOven(m_pOven);
    return m_panel->Initialise();
}

void COvenSetupWizardMimicsDlg::OnActivatePage(BOOL show, BOOL forward)
{
    // Nothing is stored when the page is left; only showing it with an oven has an effect.
    if (!show || m_pOven == nullptr)
        return;
    // A protected oven that has been unlocked counts as not locked. Editing also needs a type
    // other than 2 and at least one zone in the count. Both flags go to the panel, so that a lock
    // can be told apart from an oven that is not editable for another reason.
    const bool locked = m_pOven->IsPasswordProtected() && !m_pOven->IsUnlocked();
    const bool editable = !locked && m_pOven->GetOvenTypeCode() != 2 && m_pOven->GetZoneCount(0, 1) > 0;
    m_panel->Activate(m_pOven, forward != FALSE, editable, locked);
    UpdateData(FALSE);
}

// This and the calls below pass straight to the panel, which is made with the page and belongs to
// it.
void COvenSetupWizardMimicsDlg::UpdateButtons() { m_panel->UpdateButtons(); }
void COvenSetupWizardMimicsDlg::LoadPictures() { m_panel->LoadPictures(); }
const MimicFiles& COvenSetupWizardMimicsDlg::GetPictures() const { return m_panel->GetPictures(); }
void COvenSetupWizardMimicsDlg::AddUserPicture(const CMimicFile& picture) { m_panel->AddUserPicture(picture); }
void COvenSetupWizardMimicsDlg::OnUserPicture() { m_panel->OnUserPicture(); }
void COvenSetupWizardMimicsDlg::MimicsAdded() { m_panel->MimicsAdded(); }
void COvenSetupWizardMimicsDlg::OnAddMimics() { m_panel->OnAddMimics(); }
CMimicGrid* COvenSetupWizardMimicsDlg::GetGrid() const { return m_panel->GetGrid(); }
CMimicList* COvenSetupWizardMimicsDlg::GetList() const { return m_panel->GetList(); }
CMimicEditPlugin* COvenSetupWizardMimicsDlg::GetEditPlugin() const { return m_panel->GetEditPlugin(); }
bool COvenSetupWizardMimicsDlg::IsEditable() const { return m_panel->IsEditable(); }
UINT COvenSetupWizardMimicsDlg::GetClipboardFormat() const { return m_panel->GetClipboardFormat(); }

void COvenSetupWizardMimicsDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // Only the saving direction does work here; the panel is filled by Activate when the page is
    // shown.
    if (pDX->m_bSaveAndValidate)
        m_panel->Store(pDX);
}
