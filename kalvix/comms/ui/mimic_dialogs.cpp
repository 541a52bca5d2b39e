/*
 * Provides the picture list for mimics and two dialogs that work with them. CAddMimicsDlg has one
 * grid row per series of equal mimics and, on OK, expands each row into single mimics on the oven,
 * placed by time or by length depending on the oven type. CAddUserMimicDlg takes a picture and a
 * name and stores them as a new mimic file in the mimic folder. Both keep the dialog open when
 * their input is incomplete or the work fails, so EndDialog is reached only after success.
 */
#include "kalvix/comms/ui/mimic_dialogs.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/controls/ui/displays/text_displays.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/storage/path_functions.h"
#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QBitmap>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace mimic_dialogs {
constexpr UINT IDS_MIMIC_COLUMN_WIDTHS = 2683;
constexpr UINT IDS_MIMIC_PLACEMENTS = 2684;
constexpr UINT IDS_MIMIC_PICTURE = 2685;
constexpr UINT IDS_MIMIC_COUNT = 2686;
constexpr UINT IDS_MIMIC_START = 2687;
constexpr UINT IDS_MIMIC_SPACING = 2688;
constexpr UINT IDS_MIMIC_PLACEMENT = 2689;
constexpr UINT IDS_MIMIC_CELLS_MISSING = 2690;
constexpr UINT IDS_MIMIC_EXTENSION = 2691;
constexpr UINT IDS_MIMIC_NOT_SAVED = 2692;
// Columns 3 and 4 are this much wider than their header.
constexpr int kMimicHeaderMargin = 20;
// A mimic picture's side on the dialogs.
constexpr int kMimicPreviewSide = 24;
// The most pictures one row places.
constexpr int kMaximumMimicCount = 100;

CString MimicText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// Placement codes by drop-down index: above (2), on (0), below (3).
int PlacementOfChoice(int choice)
{
    // Index 1 gives 0 and index 2 gives 3; everything else, including no selection, gives 2 for
    // above.
    return choice == 1 ? 0 : choice == 2 ? 3 : 2;
}
} // namespace mimic_dialogs

// The items are added in the order of the files, and AddMimicsToOven uses the selected index to
// look up the file again. For that reason no file may be skipped here, not even one whose picture
// cannot be read.
void FillMimicPictureDropDown(CGXGrid* grid, const MimicFiles* files)
{
    if (grid == nullptr)
        return;
    // Emptying the list first lets the function be called again without doubling the items; null
    // files leave it empty.
    grid->RemoveAllBitmapDropDownItems();
    if (files == nullptr)
        return;
    for (const CMimicFile& file : *files) {
        std::unique_ptr<CBitmap> bitmap = BitmapFromDib(file.GetBitmap(), nullptr);
        if (!bitmap) {
            // A picture that could not be read keeps its place in the list.
            QImage blank(mimic_dialogs::kMimicPreviewSide, mimic_dialogs::kMimicPreviewSide, QImage::Format_RGB32);
            blank.fill(Qt::white);
            bitmap = std::make_unique<CBitmap>();
            bitmap->CreateFromImage(blank);
        }
        const COLORREF transparent = file.GetCornerColour();
        grid->AddBitmapDropDownItem(bitmap.get(), file.GetName().GetString(), &transparent);
    }
}

// Draws the picture onto a white square of fixed size. If the bitmap cannot be converted, the
// plain white square is returned, so the caller gets a pixmap of the same size either way.
QPixmap MimicPicturePixmap(const CMimicFile& file)
{
    using namespace mimic_dialogs;
    QPixmap pixmap(kMimicPreviewSide, kMimicPreviewSide);
    pixmap.fill(Qt::white);
    QImage image;
    if (!DibToImage(file.GetBitmap(), image))
        return pixmap;
    const DWORD corner = file.GetCornerColour();
    const QRgb transparent = qRgb(GetRValue(corner), GetGValue(corner), GetBValue(corner));
    QPixmap picture = QPixmap::fromImage(image);
    // Pixels in the corner colour are masked out, so the white ground shows in their place.
    picture.setMask(QBitmap::fromImage(image.createMaskFromColor(transparent, Qt::MaskInColor)));
    QPainter painter(&pixmap);
    // Centres the picture without scaling. One 16 pixels wide starts at (24 - 16) / 2 = 4; one 32
    // pixels wide starts at -4 and loses the same amount on both sides.
    painter.drawPixmap((kMimicPreviewSide - picture.width()) / 2, (kMimicPreviewSide - picture.height()) / 2, picture);
    return pixmap;
}

// ---------------------------------------------------------------------------
// CAddMimicsDlg

CAddMimicsDlg::CAddMimicsDlg(QWidget* parent, const CString& mimicFolder, COven* oven,
                             const CUnitsFormatter* formatter)
    : CDialog(IDD, parent), m_strMimicFolder(mimicFolder), m_pOven(oven), m_formatter(formatter)
{
    // Decides once whether start and spacing are times or lengths; the headers, the cell editors
    // and the final conversion all follow this flag. Without an oven they are lengths.
    m_bTimed = oven != nullptr && IsTimedOvenType(oven->GetOvenTypeCode());
    auto* layout = new QGridLayout(this);
    auto* frame = new QWidget;
    auto* frameLayout = new QGridLayout(frame);
    m_grid = new CGXGrid;
    m_grid->setMinimumSize(460, 140);
    frameLayout->addWidget(AddControl(m_grid, IDC_GRID), 0, 0, 3, 1);
    auto* add = new QPushButton(QStringLiteral("Add"));
    auto* remove = new QPushButton(QStringLiteral("Delete"));
    frameLayout->addWidget(AddControl(add, IDC_ADD), 0, 1);
    frameLayout->addWidget(AddControl(remove, IDC_DELETE), 1, 1);
    layout->addWidget(AddControl(frame, IDC_FRAME), 0, 0);
    connect(add, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteRow(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    AddControl(help, IDC_HELP_BUTTON);
    layout->addWidget(buttons, 1, 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    connect(help, &QPushButton::clicked, this, [] {
        if (IAppServices* app = GetAppServices())
            app->ShowDialogHelp(IDD);
    });
}

CAddMimicsDlg::~CAddMimicsDlg() = default;

BOOL CAddMimicsDlg::OnInitDialog()
{
    using namespace mimic_dialogs;
    CDialog::OnInitDialog();
    m_grid->Initialize();
    // Reads m_files, so the list has to be set before the dialog is initialised. It is read again
    // by index on OK and must not change in between.
    FillMimicPictureDropDown(m_grid, m_files);
    // Holds back repainting while the grid is built; the matching call with FALSE below releases
    // it.
    m_grid->LockUpdate(TRUE);
    m_grid->SetRowCount(1);
    m_grid->SetColCount(5);
    m_grid->HideCols(0, 0);
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, FALSE);
    for (int column = 0; column <= kPlacementColumn; ++column) {
        int width = 0;
        if (GetResourceListInt(column, IDS_MIMIC_COLUMN_WIDTHS, &width) && width > 0)
            m_grid->SetColWidth(static_cast<ROWCOL>(column), static_cast<ROWCOL>(column), width);
    }
    // The unit goes into the start and spacing headers: a time unit for a timed oven, otherwise
    // the length unit, and empty without a formatter.
    const std::string unit = m_formatter == nullptr ? std::string()
                             : m_bTimed             ? TimeUnitLabel(*m_formatter)
                                                    : m_formatter->GetLengthUnitText();
    char header[256];
    m_grid->SetValueRange(CGXRange(0, kPictureColumn), MimicText(IDS_MIMIC_PICTURE));
    m_grid->SetValueRange(CGXRange(0, kCountColumn), MimicText(IDS_MIMIC_COUNT));
    for (auto [column, id] : {std::pair{kStartColumn, IDS_MIMIC_START}, std::pair{kSpacingColumn, IDS_MIMIC_SPACING}}) {
        // The header string is itself a format that takes the unit as its argument. A result
        // longer than the buffer is cut off.
        std::snprintf(header, sizeof header, MimicText(id).GetString(), unit.c_str());
        m_grid->SetValueRange(CGXRange(0, static_cast<ROWCOL>(column)), CString(header));
        // The header has to be in the cell before it is measured. The column is only ever widened:
        // a header of 110 pixels needs 130, so a column of 100 grows to 130 and one of 150 stays.
        const int needed = CalcGridColumnTextWidth(m_grid, static_cast<DWORD>(column)) + kMimicHeaderMargin;
        if (m_grid->GetColWidth(static_cast<ROWCOL>(column)) < needed)
            m_grid->SetColWidth(static_cast<ROWCOL>(column), static_cast<ROWCOL>(column), needed);
    }
    m_grid->SetValueRange(CGXRange(0, kPlacementColumn), MimicText(IDS_MIMIC_PLACEMENT));
    m_grid->EnableCellSelection(FALSE);
    m_grid->EnableRowSizing(FALSE);
    m_grid->EnableColSizing(FALSE);
    // The first row needs its editors and drop-downs before the columns are grown to their texts.
    FormatRow(1);
    // The pictures' names and the placements whole in their drop-downs.
    GrowGridColumnsToText(m_grid, kPictureColumn, kPlacementColumn);
    m_grid->LockUpdate(FALSE);
    m_grid->ResizeToFitRows(m_grid->GetRowCount(), 0);
    // Comes after every change of column width, because it adds up the final widths.
    WidenForColumns();
    UpdateButtons();
    return TRUE;
}

void CAddMimicsDlg::WidenForColumns()
{
    // Room for every column and a vertical scroll bar: the grid grows, Add
    // and Delete stay right of it and the frame and the buttons below
    // follow the dialog's new width.
    int columns = 0;
    for (int column = kPictureColumn; column <= kPlacementColumn; ++column)
        columns += m_grid->GetColWidth(static_cast<ROWCOL>(column));
    // With columns totalling 500 pixels and a scroll bar of 16, the grid needs 536 and grows from
    // its initial minimum of 460. With columns totalling 400 it needs 436 and nothing changes.
    const int needed = columns + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + mimic_dialogs::kMimicHeaderMargin;
    if (m_grid->minimumWidth() >= needed)
        return;
    m_grid->setMinimumWidth(needed);
    // Makes the layout take in the new minimum now, since the size hint read on the next line
    // would otherwise still be the old one.
    if (layout() != nullptr)
        layout()->activate();
    // The dialog may become wider but not narrower, and its height is kept. It is then centred
    // again because its width may have changed.
    resize(std::max(width(), sizeHint().width()), height());
    kalvix::ui::CentreOverOwner(*this);
}

// Sets up the editors of one row. It has to run for every row added, since a new row has none of
// them.
void CAddMimicsDlg::FormatRow(DWORD row)
{
    m_grid->MakeCellABitmapDropDown(row, kPictureColumn, 0, FALSE);
    // A whole count of 0 to 100 pictures a row.
    m_grid->MakeCellANumberEdit(row, kCountColumn, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_SHORT);
    m_grid->SetNumberEditRange(row, kCountColumn, static_cast<short>(0), static_cast<short>(mimic_dialogs::kMaximumMimicCount));
    m_grid->SetNumberEditDecimalPlaces(row, kCountColumn, 0);
    // Start and spacing: times for a timed oven, else lengths in the user's
    // unit with its decimals (a long oven passes 32 m, an inch has parts).
    const WORD lengthDecimals = static_cast<WORD>(m_formatter != nullptr ? m_formatter->GetLengthDecimals(false, 0, false) : 0);
    // The time editor needs the formatter for its unit. The number editor used otherwise has no
    // range check, unlike the count above.
    for (DWORD column : {static_cast<DWORD>(kStartColumn), static_cast<DWORD>(kSpacingColumn)}) {
        if (m_bTimed && m_formatter) {
            m_grid->MakeCellATime(row, column, 1, TimeFormatToGridTimeType(m_formatter->GetTimeUnit()));
        } else {
            m_grid->MakeCellANumberEdit(row, column, GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
            m_grid->SetNumberEditDecimalPlaces(row, column, lengthDecimals);
        }
    }
    m_grid->SetCellsVerticalAlignment(row, kCountColumn, row, kSpacingColumn, 4);
    m_grid->MakeCellAnEnhancedDropDown(row, kPlacementColumn,
                                       mimic_dialogs::MimicText(mimic_dialogs::IDS_MIMIC_PLACEMENTS).GetString(), 0);
}

// Called after each change in the number of rows. Deleting the last row is allowed, and Delete is
// then disabled.
void CAddMimicsDlg::UpdateButtons()
{
    EnableDlgItem(IDC_ADD, TRUE);
    EnableDlgItem(IDC_DELETE, m_grid->GetRowCount() > 0);
}

void CAddMimicsDlg::AddRow()
{
    ROWCOL row = 0, column = 0;
    // The new row takes over the column of the current cell, so that a column can be filled in row
    // after row; without a usable current cell it starts at the picture.
    if (!m_grid->GetCurrentCell(row, column) || column < 1)
        column = kPictureColumn;
    const DWORD added = m_grid->GetRowCount() + 1;
    m_grid->SetRowCount(added);
    FormatRow(added);
    m_grid->ResizeToFitRows(added, 0);
    m_grid->SetCurrentCell(added, column);
    UpdateButtons();
}

void CAddMimicsDlg::DeleteRow()
{
    ROWCOL row = 0, column = 0;
    // Nothing happens without a current cell in a data row; row 0 holds the headers and cannot be
    // deleted.
    if (!m_grid->GetCurrentCell(row, column) || row < 1 || row > m_grid->CGXGridCore::GetRowCount())
        return;
    m_grid->RemoveRows(row, row);
    const ROWCOL rows = m_grid->GetRowCount();
    m_grid->ResizeToFitRows(rows, 0);
    if (rows > 0)
        m_grid->SetCurrentCell(std::min(row, rows), kPlacementColumn);
    UpdateButtons();
}

// Checks the whole grid before it adds the first mimic, so a false return leaves the oven
// unchanged. A grid without rows succeeds and adds nothing.
bool CAddMimicsDlg::AddMimicsToOven()
{
    using namespace mimic_dialogs;
    if (m_pOven == nullptr)
        return false;
    // A count still being typed counts once its cell's range takes it.
    if (!m_grid->ValidateCurrentCell())
        return false;
    // Moves the text still in the cell editor into the grid; otherwise the check for empty cells
    // and the reads below would see the old value.
    m_grid->TransferCurrentCell();
    const DWORD rows = m_grid->GetRowCount();
    // Picture, count, start and spacing are required. The placement is not checked, as
    // PlacementOfChoice has a result for a missing choice.
    for (DWORD row = 1; row <= rows; ++row)
        for (DWORD column = kPictureColumn; column <= kSpacingColumn; ++column)
            if (m_grid->GetValueRowCol(row, column).IsEmpty()) {
                ShowMessageBox(IDS_MIMIC_CELLS_MISSING, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
                return false;
            }
    const int lengthUnit = m_formatter ? m_formatter->GetLengthUnit() : 0;
    for (DWORD row = 1; row <= rows; ++row) {
        const int choice = m_grid->GetBitmapDropDownCurSel(row, kPictureColumn);
        int error = 0;
        // A count of 0 passes the checks, and its row then adds no mimic.
        const int count = static_cast<int>(m_grid->GetCellDoubleValue(row, kCountColumn, error));
        CMimic mimic;
        // The index is checked against the list because there may be no selection, or no files at
        // all; the mimic then gets no picture here.
        if (m_files && choice >= 0 && choice < static_cast<int>(m_files->size()))
            mimic.SetPicture((*m_files)[static_cast<std::size_t>(choice)]);
        mimic.SetPlacement(PlacementOfChoice(m_grid->GetDropDownCurSel(row, kPlacementColumn)));
        if (m_bTimed) {
            long long start = 0, spacing = 0;
            m_grid->GetCellTimeValue(row, kStartColumn, start);
            m_grid->GetCellTimeValue(row, kSpacingColumn, spacing);
            // Each mimic is reckoned from the start rather than from the one before: start 1000
            // ms, spacing 500 ms and count 3 give 1000, 1500 and 2000.
            for (int i = 0; i < count; ++i) {
                mimic.SetTime(CMilliseconds(start + spacing * i));
                m_pOven->AddMimic(mimic);
            }
        } else {
            // Both lengths are converted before the series is worked out. With centimetres as the
            // unit, start 10 and spacing 5 become 100 mm and 50 mm, and three mimics stand at 100,
            // 150 and 200 mm.
            const double start = LengthUnitToMillimeters(m_grid->GetCellDoubleValue(row, kStartColumn, error), lengthUnit);
            const double spacing =
                LengthUnitToMillimeters(m_grid->GetCellDoubleValue(row, kSpacingColumn, error), lengthUnit);
            for (int i = 0; i < count; ++i) {
                mimic.SetPosition(CMillimeters(start + spacing * i, kLengthMillimeters));
                m_pOven->AddMimic(mimic);
            }
        }
    }
    // Sorting once at the end is enough, and it is needed because the series of different rows can
    // overlap.
    m_pOven->SortMimics();
    return true;
}

// After a failed check the dialog stays open with the rows as they were entered, ready to be
// corrected.
void CAddMimicsDlg::OnOK()
{
    if (AddMimicsToOven())
        EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// CAddUserMimicDlg

CAddUserMimicDlg::CAddUserMimicDlg(QWidget* parent, const CString& mimicFolder)
    : CDialog(IDD, parent), m_strMimicFolder(mimicFolder)
{
    auto* layout = new QGridLayout(this);
    m_display = new CStaticBitmapDisplay;
    m_display->setFixedSize(mimic_dialogs::kMimicPreviewSide + 4, mimic_dialogs::kMimicPreviewSide + 4);
    layout->addWidget(AddControl(m_display, IDC_PREVIEW), 0, 0);
    auto* browse = new QPushButton(QStringLiteral("Picture..."));
    layout->addWidget(AddControl(browse, IDC_BROWSE), 0, 1);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    layout->addWidget(new QLabel(QStringLiteral("Name:")), 1, 0);
    m_name = new QLineEdit;
    layout->addWidget(AddControl(m_name, IDC_NAME), 1, 1);
    connect(m_name, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons, 2, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
}

CAddUserMimicDlg::~CAddUserMimicDlg()
{
    // The display has only a bare pointer to m_preview. Members are destroyed before the base
    // class deletes the child widgets, so the pointer is cleared while both still exist.
    m_display->SetPicture(nullptr);
}

BOOL CAddUserMimicDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Neither a picture nor a name is there yet; UpdateOk enables the button later.
    m_ok->setEnabled(false);
    m_name->setFocus(Qt::OtherFocusReason);
    // FALSE tells the dialog that the focus has already been set, so it stays in the name field.
    return FALSE;
}

// OK needs both a name and a loaded picture. It is called on each change of the name and after
// each picture taken, so the two can come in either order.
void CAddUserMimicDlg::UpdateOk()
{
    m_ok->setEnabled(!m_name->text().isEmpty() && m_file.GetBitmap() != nullptr);
}

bool CAddUserMimicDlg::TakePictureFile(const CString& path)
{
    // Loads into a local object first, so a file that cannot be read leaves the earlier picture
    // and its preview in place.
    CMimicFile file;
    if (path.IsEmpty() || !file.LoadFromFile(path.GetString()))
        return false;
    m_file = file;
    // The assignment to m_preview frees the old bitmap, so the display has to let go of it first.
    m_display->SetPicture(nullptr);
    m_preview = BitmapFromDib(m_file.GetBitmap(), nullptr);
    m_display->SetPicture(m_preview.get());
    m_display->update();
    UpdateOk();
    return true;
}

void CAddUserMimicDlg::OnBrowse()
{
    // An empty path is refused by TakePictureFile, so in that case neither the picture nor the
    // focus changes.
    if (TakePictureFile(PromptPictureFile(m_strMimicFolder, this)))
        m_name->setFocus(Qt::OtherFocusReason);
}

// Tries the plain name first and then adds numbers: if "Bolt" is taken it tries "Bolt 1", then
// "Bolt 2". The folder must already end in a separator, because the file name is appended to it
// directly.
CString CAddUserMimicDlg::FreeFileName(const CString& folder, const CString& name, const CString& extension)
{
    CString fileName = name + "." + extension;
    for (int counter = 1; kalvix::afx::PathExists((folder + fileName).GetString()); ++counter) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, " %d", counter);
        fileName = name + suffix + "." + extension;
    }
    return fileName;
}

void CAddUserMimicDlg::OnOK()
{
    using namespace mimic_dialogs;
    const CString name = kalvix::ui::ToCString(m_name->text());
    // The same condition as in UpdateOk, so a call without a name or picture does nothing and
    // leaves the dialog open.
    if (name.IsEmpty() || m_file.GetBitmap() == nullptr)
        return;
    m_file.SetName(name);
    // The picture's identifier: the current run's process, the time and a
    // random number.
    CString identifier;
    // Without an application or a current process the identifier starts with the time.
    if (const IAppServices* app = GetAppServices())
        if (const CProcessFile* process = app->GetCurrentProcessFile())
            identifier = process->GetProcessName();
    identifier += COleDateTime::GetCurrentTime().Format();
    char random[32];
    // The unsigned product wraps around at 32 bits: 5000000 times 1000 becomes 705032704 and is
    // written as 2a05f200. That is at most eight hex digits, well within the buffer.
    std::snprintf(random, sizeof random, "%x", static_cast<unsigned>(std::rand()) * 1000u);
    identifier += random;
    m_file.SetSource(identifier);

    CString folder = m_strMimicFolder;
    AppendBackslash(folder);
    // The test uses m_strMimicFolder, not the local copy, which may have gained a separator. A
    // folder that could not be made shows up when saving fails below.
    if (!m_strMimicFolder.IsEmpty() && !kalvix::afx::IsFolderPath(folder.GetString()))
        kalvix::afx::MakeFolder(folder.GetString());
    // Because the name is one not yet in use, saving does not replace an existing mimic of the
    // same name.
    const CString path = folder + FreeFileName(folder, name, MimicText(IDS_MIMIC_EXTENSION));
    // Without a mimic folder there is nowhere to keep the picture.
    if (m_strMimicFolder.IsEmpty() || !m_file.SaveToFile(path.GetString())) {
        ShowMessageBox(IDS_MIMIC_NOT_SAVED, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        return;
    }
    // Set only after a successful save, so a failed attempt does not change the path.
    m_strSavedPath = path;
    EndDialog(IDOK);
}
