/*
 * Lets the user choose which tolerance curves are overlaid on a run, in one list of several curves
 * and one list with a single process curve. The property sheet holds the curves and their selected
 * flags; the page mirrors them in two grids and writes each change to the sheet at once. The grids
 * are created in OnInitDialog and filled in OnSetActive. Afterwards the Add buttons and grid
 * clicks both go through OnGridClick, whose zero result makes an Add undo its new row. Row n of
 * the curve grid stands for slot n - 1 of the sheet, and a locked process file blocks all editing.
 */
#include "kalvix/graph/ui/options/overlay_page_tolerance_curves.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/options/overlay_page_vekfiles.h"
#include "kalvix/graph/ui/options/overlay_property_sheet.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "grid/grid.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QFileInfo>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace overlay_page_tolerance_curves {

constexpr UINT IDS_OPT_CAPTION = 558;
constexpr UINT IDS_OPT_PLACEHOLDER = 1280;
constexpr UINT IDS_OPT_PROCESS_PLACEHOLDER = 1281;
constexpr UINT IDS_OPT_UNTITLED = 149;
constexpr UINT IDS_OPT_CURVE_SUFFIX = 1249;
constexpr UINT IDS_OPT_PROCESS_SUFFIX = 1204;
constexpr UINT IDS_OPT_WRONG_KIND = 936;
constexpr UINT IDS_OPT_LOCKED = 39402;
// Both grids share this column order: tick box, name, browse button.
constexpr DWORD kOptShownColumn = 1;
constexpr DWORD kOptNameColumn = 2;
constexpr DWORD kOptBrowseColumn = 3;
// In milliseconds, so two minutes. It is handed to the file prompt for ordinary curves; the prompt
// for the process curve gets no time limit.
constexpr int kOptCurveTimeOut = 120000;

CString OptText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// The id goes through the industry mapping before the text is loaded, so the wording can differ
// between industries.
CString OptIndustryText(UINT id)
{
    return OptText(static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)));
}

} // namespace overlay_page_tolerance_curves

using namespace overlay_page_tolerance_curves;

// Builds the fixed controls only. The grids come later, in OnInitDialog, which looks up their host
// widgets by the two object names given here. The buttons must be created before the connects,
// which fetch them by control id.
COverlayPageToleranceCurves::COverlayPageToleranceCurves(int prediction)
    : CPropertyPage(IDD_OVERLAY_TOLERANCE_CURVES), m_bPrediction(prediction)
{
    const CString caption = OptIndustryText(IDS_OPT_CAPTION);
    SetCaption(caption.IsEmpty() ? CString("Tolerance curves") : caption);
    auto* layout = new QVBoxLayout(this);
    AddOverlayListControls(this, layout, "overlayToleranceCurveGrid", IDC_OPT_ADD, IDC_OPT_REMOVE);
    layout->addWidget(AddControl(new QLabel(QStringLiteral("Process tolerance curve")), IDC_OPT_PROCESS_LABEL));
    AddOverlayListControls(this, layout, "overlayProcessCurveGrid", IDC_OPT_PROCESS_ADD, IDC_OPT_PROCESS_REMOVE);
    auto* notice = new QLabel(kalvix::ui::ToQString(LoadStringText(IDS_OPT_LOCKED)));
    notice->setWordWrap(true);
    layout->addWidget(AddControl(notice, IDC_OPT_LOCKED_NOTICE));
    layout->addWidget(AddControl(new QLabel, IDC_OPT_LOCKED_HINT));
    layout->addStretch(1);
    connect(GetDlgItemAs<QPushButton>(IDC_OPT_ADD), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(GetDlgItemAs<QPushButton>(IDC_OPT_REMOVE), &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(GetDlgItemAs<QPushButton>(IDC_OPT_PROCESS_ADD), &QPushButton::clicked, this,
            [this] { OnAddProcessCurve(); });
    connect(GetDlgItemAs<QPushButton>(IDC_OPT_PROCESS_REMOVE), &QPushButton::clicked, this,
            [this] { OnRemoveProcessCurve(); });
}

COverlayPageToleranceCurves::~COverlayPageToleranceCurves() = default;

// Stricter than m_bEditable: in a survey run the curves can still be ticked on and off, but not
// browsed for.
bool COverlayPageToleranceCurves::BrowseEditable() const
{
    return m_bEditable && m_pSheet != nullptr && !m_pSheet->IsSurveyRun();
}

// Counts the placeholder row too, so an empty list still reports one row. Whether the list is
// empty is told by m_bEmpty, not by this count.
int COverlayPageToleranceCurves::RowCount() const
{
    return m_pCurveGrid ? static_cast<int>(m_pCurveGrid->GetRowCount()) : 0;
}

// Tests isHidden, the label's own flag, because isVisible would also be false whenever the page or
// the sheet is not on screen.
bool COverlayPageToleranceCurves::IsLockedNoticeRed() const
{
    const auto* notice = GetDlgItemAs<QLabel>(IDC_OPT_LOCKED_NOTICE);
    return notice != nullptr && !notice->isHidden() && notice->palette().color(QPalette::WindowText) == Qt::red;
}

BOOL COverlayPageToleranceCurves::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_pSheet = dynamic_cast<COverlayPropertySheet*>(GetSheet());
    m_pCurveGrid =
        MakeOverlayListGrid(this, findChild<QWidget*>(QStringLiteral("overlayToleranceCurveGrid")), IDC_OPT_CURVE_GRID);
    ShowOverlayPlaceholder(*m_pCurveGrid, 1, OptIndustryText(IDS_OPT_PLACEHOLDER));
    m_pCurveGrid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    connect(m_pCurveGrid.get(), &CGXGrid::mouseNotification, this,
            [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
                if (msg == GXN_LBUTTONCLICKED && mouse != nullptr && result != nullptr)
                    *result = OnGridClick(IDC_OPT_CURVE_GRID, static_cast<int>(mouse->nRow),
                                          static_cast<int>(mouse->nCol));
            });
    // Outside an overlay sheet there is no run and nothing to edit, so setup stops here and the
    // process grid is not created.
    if (m_pSheet == nullptr)
        return FALSE;
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    // The process curve is offered only for the reflow product family and not for a prediction.
    // Without application services or options it stays hidden.
    m_bShowProcessCurve = options != nullptr && options->GetProductFamily() == kFamilyReflow && !m_bPrediction;
    const CVekfile* run = m_pSheet->GetRun();
    const CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    // Editing is allowed without a run or process file, with a file that has no password, and with
    // a protected file that has been unlocked.
    m_bEditable = file == nullptr || !file->IsPasswordProtected() || file->IsUnlocked() != 0;
    const int type = run != nullptr ? run->GetRunType() : 0;
    // Reflow survey runs have no process curve of their own.
    if (type == 6 || type == 7)
        m_bShowProcessCurve = false;
    InitProcessCurveGrid(m_bShowProcessCurve);
    return TRUE;
}

// Creates the process grid even when it is not to be shown, then hides it with its label and
// buttons, so that later code finds the grid and the controls in either case.
void COverlayPageToleranceCurves::InitProcessCurveGrid(bool show)
{
    m_pProcessGrid =
        MakeOverlayListGrid(this, findChild<QWidget*>(QStringLiteral("overlayProcessCurveGrid")), IDC_OPT_PROCESS_GRID);
    ShowOverlayPlaceholder(*m_pProcessGrid, 1, OptText(IDS_OPT_PROCESS_PLACEHOLDER));
    m_bProcessGridEmpty = true;
    m_pProcessGrid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    connect(m_pProcessGrid.get(), &CGXGrid::mouseNotification, this,
            [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
                if (msg == GXN_LBUTTONCLICKED && mouse != nullptr && result != nullptr)
                    *result = OnGridClick(IDC_OPT_PROCESS_GRID, static_cast<int>(mouse->nRow),
                                          static_cast<int>(mouse->nCol));
            });
    // Matches the empty list: something can be added and nothing removed. AddProcessCurveRow and
    // OnRemoveProcessCurve swap the two states.
    GetDlgItem(IDC_OPT_PROCESS_ADD)->setEnabled(true);
    GetDlgItem(IDC_OPT_PROCESS_REMOVE)->setEnabled(false);
    if (!show) {
        m_pProcessGrid->setEnabled(false);
        m_pProcessGrid->hide();
        for (int id : {IDC_OPT_PROCESS_LABEL, IDC_OPT_PROCESS_ADD, IDC_OPT_PROCESS_REMOVE})
            GetDlgItem(id)->hide();
    }
}

// Fills the grids from the sheet when the page is shown. Rows are added only while the curve list
// is empty, so coming back to a filled page does not append the same curves again.
BOOL COverlayPageToleranceCurves::OnSetActive()
{
    const BOOL active = CPropertyPage::OnSetActive();
    if (m_pSheet == nullptr || !m_pCurveGrid || !m_bEmpty)
        return active;
    for (int slot = 0; slot < COverlayPropertySheet::kMaxCurves; ++slot) {
        const CToleranceCurve* curve = m_pSheet->GetToleranceCurve(slot);
        if (curve == nullptr)
            continue;
        // AddRow either takes over the placeholder row or appends one, so the row to fill is the
        // last one, and its number is read only after the call.
        AddRow();
        const auto row = static_cast<DWORD>(RowCount());
        m_pCurveGrid->SetTick(row, kOptShownColumn, m_pSheet->IsToleranceCurveSelected(slot));
        const CString name = curve->GetFilename().IsEmpty() ? OptText(IDS_OPT_UNTITLED) : curve->GetFilename();
        ShowOverlayRowName(*m_pCurveGrid, row, name);
        // The tick box follows the lock alone, while AddRow has set up the row with the stricter
        // BrowseEditable.
        m_pCurveGrid->EnableCells(row, kOptShownColumn, row, kOptShownColumn, m_bEditable ? TRUE : FALSE);
    }
    UpdateButtons();
    if (m_bShowProcessCurve && m_pSheet->GetProcessToleranceCurve() != nullptr) {
        // Does nothing when the row exists already, which can happen if the page is shown again
        // with a process curve but no ordinary curves.
        AddProcessCurveRow();
        m_pProcessGrid->SetTick(1, kOptShownColumn, m_pSheet->IsProcessToleranceCurveSelected());
        ShowOverlayRowName(*m_pProcessGrid, 1, m_pSheet->GetProcessToleranceCurve()->GetFilename());
        // The box and the browse button follow the lock; the name is never typed in.
        for (const DWORD column : {kOptShownColumn, kOptBrowseColumn})
            m_pProcessGrid->EnableCells(DWORD(1), column, DWORD(1), column, m_bEditable ? TRUE : FALSE);
    }
    // Has to come after AddProcessCurveRow, which enables the Remove button whatever the lock
    // says.
    if (!m_bEditable) {
        GetDlgItem(IDC_OPT_PROCESS_ADD)->setEnabled(false);
        GetDlgItem(IDC_OPT_PROCESS_REMOVE)->setEnabled(false);
    }
    // The notice of a locked process file: red until it is unlocked.
    auto* notice = GetDlgItemAs<QLabel>(IDC_OPT_LOCKED_NOTICE);
    QPalette palette = notice->palette();
    palette.setColor(QPalette::WindowText, m_bEditable ? Qt::black : Qt::red);
    notice->setPalette(palette);
    notice->setVisible(!m_bEditable);
    GetDlgItem(IDC_OPT_LOCKED_HINT)->setVisible(!m_bEditable);
    return active;
}

// Makes room for one more curve without touching the sheet. An empty list turns its placeholder
// into row 1; otherwise a row is appended, up to kMaxCurves. With two rows and a curve in slot 1,
// row 3 is inserted; with slot 1 still free, nothing happens. A prediction has a single row, so it
// keeps using row 1.
void COverlayPageToleranceCurves::AddRow()
{
    if (!m_pCurveGrid || (!m_bEmpty && RowCount() >= COverlayPropertySheet::kMaxCurves))
        return;
    DWORD row = 1;
    if (!m_bEmpty && !m_bPrediction) {
        // A new row only once the last one holds a curve.
        if (m_pSheet->GetToleranceCurve(RowCount() - 1) == nullptr)
            return;
        row = static_cast<DWORD>(RowCount() + 1);
        m_pCurveGrid->InsertRows(row, 1);
    }
    // Cleared before UpdateButtons runs below, because both button states depend on it.
    m_bEmpty = false;
    SetUpOverlayListRow(*m_pCurveGrid, row, BrowseEditable());
    m_pCurveGrid->ResizeToFitApplyTheme(static_cast<DWORD>(RowCount()), 3, 20);
    UpdateButtons();
}

// The process list has one row at most, so a second call returns at once, and Add is switched off
// as soon as the row is in use.
void COverlayPageToleranceCurves::AddProcessCurveRow()
{
    if (!m_bProcessGridEmpty)
        return;
    m_bProcessGridEmpty = false;
    SetUpOverlayListRow(*m_pProcessGrid, 1, true);
    GetDlgItem(IDC_OPT_PROCESS_ADD)->setEnabled(false);
    GetDlgItem(IDC_OPT_PROCESS_REMOVE)->setEnabled(true);
}

void COverlayPageToleranceCurves::UpdateButtons()
{
    if (m_pSheet == nullptr)
        return;
    // Adding needs an unlocked file, a run that is neither survey nor combined, and a free row; a
    // prediction takes one curve only. Removing is still possible in a combined run.
    const bool add = m_bEditable && !m_pSheet->IsSurveyRun() && !m_pSheet->IsCombinedRun() &&
                     (m_bEmpty || RowCount() <= COverlayPropertySheet::kMaxCurves - 1) && (!m_bPrediction || m_bEmpty);
    const bool remove = m_bEditable && !m_pSheet->IsSurveyRun() && !m_bEmpty;
    GetDlgItem(IDC_OPT_ADD)->setEnabled(add);
    GetDlgItem(IDC_OPT_REMOVE)->setEnabled(remove);
}

// Adds a row and opens the file prompt for it straight away, as if its browse button had been
// clicked. If no curve comes of it, OnRemove takes the row away again, so a cancelled prompt
// leaves no blank row behind.
void COverlayPageToleranceCurves::OnAdd()
{
    if (!GetDlgItem(IDC_OPT_ADD)->isEnabled())
        return;
    const bool wasEmpty = m_bEmpty;
    const int before = RowCount();
    AddRow();
    // AddRow returns nothing, so a refusal is recognised by the unchanged count. An empty list is
    // excepted, since its placeholder becomes the first row and the count stays at 1 although the
    // call succeeded.
    if (!wasEmpty && RowCount() == before)
        return;   // the last row has no curve yet: it is the one to fill
    if (OnGridClick(IDC_OPT_CURVE_GRID, RowCount(), static_cast<int>(kOptBrowseColumn)) == 0)
        OnRemove();
}

// Removes the last curve, not one the user points at, which keeps rows and slots in step without
// moving any curve. With three rows, slot 2 is cleared and row 3 goes.
void COverlayPageToleranceCurves::OnRemove()
{
    if (!m_pCurveGrid || m_pSheet == nullptr || m_bEmpty)
        return;
    // The only row is not deleted but turned back into the placeholder, so the grid keeps a row
    // for the next AddRow to take over.
    if (RowCount() == 1) {
        m_bEmpty = true;
        ShowOverlayPlaceholder(*m_pCurveGrid, 1, OptIndustryText(IDS_OPT_PLACEHOLDER));
        m_pSheet->SetToleranceCurveSelected(0, 0);
        m_pSheet->SetToleranceCurve(0, nullptr);
    } else {
        // Taken before RemoveRows, as the row count shrinks with it.
        const int slot = RowCount() - 1;
        m_pSheet->SetToleranceCurveSelected(slot, 0);
        m_pSheet->SetToleranceCurve(slot, nullptr);
        m_pCurveGrid->RemoveRows(static_cast<ROWCOL>(RowCount()), static_cast<ROWCOL>(RowCount()));
        m_pCurveGrid->ResizeToFitApplyTheme(static_cast<DWORD>(RowCount()), 3, 20);
    }
    UpdateButtons();
}

// Works like OnAdd for the single process row: a zero result from the browse step brings the
// placeholder back.
void COverlayPageToleranceCurves::OnAddProcessCurve()
{
    AddProcessCurveRow();
    if (OnGridClick(IDC_OPT_PROCESS_GRID, 1, static_cast<int>(kOptBrowseColumn)) == 0)
        OnRemoveProcessCurve();
}

// Clears both the flag and the curve in the sheet, so nothing of the process curve stays selected
// once the placeholder is back.
void COverlayPageToleranceCurves::OnRemoveProcessCurve()
{
    if (m_bProcessGridEmpty || m_pSheet == nullptr)
        return;
    m_bProcessGridEmpty = true;
    ShowOverlayPlaceholder(*m_pProcessGrid, 1, OptText(IDS_OPT_PROCESS_PLACEHOLDER));
    m_pSheet->SetProcessToleranceCurveSelected(0);
    m_pSheet->SetProcessToleranceCurve(nullptr);
    GetDlgItem(IDC_OPT_PROCESS_ADD)->setEnabled(true);
    GetDlgItem(IDC_OPT_PROCESS_REMOVE)->setEnabled(false);
}

// Common entry for clicks in both grids and for the Add buttons. Returns 1 when the click was
// dealt with and 0 when it was refused or the browse gave no curve; the value becomes the grid's
// notification result, and the Add handlers read it as success or failure. Row 0, the headings, is
// refused.
int COverlayPageToleranceCurves::OnGridClick(int gridId, int row, int column)
{
    if (m_pSheet == nullptr || !m_bEditable || row <= 0)
        return 0;
    // A click on the name changes nothing but still counts as handled.
    if (column == static_cast<int>(kOptNameColumn))
        return 1;
    if (gridId == IDC_OPT_CURVE_GRID) {
        if (m_bEmpty)
            return 0;
        if (column == static_cast<int>(kOptShownColumn)) {
            // The click comes before the box toggles.
            const int selected = m_pCurveGrid->IsChecked(static_cast<DWORD>(row), kOptShownColumn) ? 0 : 1;
            m_pSheet->SetToleranceCurveSelected(row - 1, selected);
            return 1;
        }
        if (column == static_cast<int>(kOptBrowseColumn) && !m_pSheet->IsSurveyRun())
            return BrowseCurve(row);
        return 0;
    }
    if (gridId == IDC_OPT_PROCESS_GRID && !m_bProcessGridEmpty) {
        if (column == static_cast<int>(kOptShownColumn)) {
            // The flag is inverted here too, as the box still shows its state from before the
            // click.
            m_pSheet->SetProcessToleranceCurveSelected(m_pProcessGrid->IsChecked(1, kOptShownColumn) ? 0 : 1);
            return 1;
        }
        if (column == static_cast<int>(kOptBrowseColumn))
            return BrowseProcessCurve();
    }
    return 0;
}

// Returns null when the file cannot be loaded; the half-filled curve is then freed by its
// unique_ptr. On success the caller owns the curve.
std::unique_ptr<CToleranceCurve> COverlayPageToleranceCurves::LoadChosenCurve(const CString& path) const
{
    auto curve = std::make_unique<CToleranceCurve>();
    if (LoadToleranceCurve(curve.get(), path, 0) == 0)
        return nullptr;
    return curve;
}

CString COverlayPageToleranceCurves::NamedAfterFile(const CString& path, UINT suffixId) const
{
    return ListedToleranceCurveName(path, suffixId);
}

BOOL COverlayPageToleranceCurves::ValidateToleranceCurve(const CString& path)
{
    return ValidateListedToleranceCurveFile(path);
}

// Builds the listed name from the folder, the file name without its last extension, and the suffix
// text unless the name contains it already. With a suffix of "_tol", "C:/runs/oven.v2.dat" becomes
// "C:/runs/oven.v2_tol", and "C:/runs/oven_tol.dat" becomes "C:/runs/oven_tol" without a second
// suffix.
CString ListedToleranceCurveName(const CString& path, UINT suffixId)
{
    const QFileInfo info(kalvix::ui::ToQString(path));
    CString title(info.completeBaseName().toStdString().c_str());
    const CString suffix = OptText(suffixId);
    if (title.Find(suffix.GetString()) < 0)
        title += suffix;
    return CString((info.path() + QLatin1Char('/')).toStdString().c_str()) + title;
}

// Loads the file into a temporary curve just to learn its kind, and accepts ordinary and pointwise
// reflow curves. A wrong kind is reported in a message box; a file that fails to load returns
// FALSE without a message from here.
BOOL ValidateListedToleranceCurveFile(const CString& path)
{
    auto curve = std::make_unique<CToleranceCurve>();
    if (LoadToleranceCurve(curve.get(), path, 0) == 0)
        return FALSE;
    const int kind = curve->GetCurveKind();
    if (kind == CToleranceCurve::kindOrdinary || kind == CToleranceCurve::kindReflowPointwise)
        return TRUE;
    CString text;
    AfxFormatString1(text, IDS_OPT_WRONG_KIND, path.GetString());
    AfxMessageBox(text, MB_ICONEXCLAMATION, IDS_OPT_WRONG_KIND);
    return FALSE;
}

// Asks for a curve file and puts the curve into the slot of the given row. The sheet and the grid
// are changed only after the file has been chosen, validated and loaded, so a cancel or failure on
// the way keeps the curve the row had before.
int COverlayPageToleranceCurves::BrowseCurve(int row)
{
    CString path;
    int timedOut = 0;
    const CVekfile* run = m_pSheet->GetRun();
    const int live = run != nullptr && run->IsSeparateLoggerTabs() ? 1 : 0;
    const auto check = [this](const CString& chosen) { return ValidateToleranceCurve(chosen) != FALSE; };
    if (PromptToleranceCurveFile(&path, live, CMilliseconds(kOptCurveTimeOut), &timedOut, check, this) == 0 ||
        path.IsEmpty()) {
        // A prompt that ran out of time is passed on to the sheet's close timer handler; a plain
        // cancel is not.
        if (timedOut)
            m_pSheet->OnCloseTimer();
        return 0;
    }
    if (!ValidateToleranceCurve(path))
        return 0;
    std::unique_ptr<CToleranceCurve> curve = LoadChosenCurve(path);
    if (!curve)
        return 0;
    const CString name = NamedAfterFile(path, IDS_OPT_CURVE_SUFFIX);
    // The name is set while the page still owns the curve. After release the pointer belongs to
    // the sheet, and the page keeps only the name for the grid.
    curve->SetFilename(name);
    m_pSheet->SetToleranceCurve(row - 1, curve.release());
    // A newly chosen curve is shown at once, so the flag in the sheet and the tick in the grid are
    // set together and must agree.
    m_pSheet->SetToleranceCurveSelected(row - 1, 1);
    ShowOverlayRowName(*m_pCurveGrid, static_cast<DWORD>(row), name);
    m_pCurveGrid->SetTick(static_cast<DWORD>(row), kOptShownColumn, TRUE);
    UpdateButtons();
    return 1;
}

// The counterpart of BrowseCurve for the process curve, with its own prompt and name suffix. It
// returns 0 before anything is changed if no file is chosen or loading fails.
int COverlayPageToleranceCurves::BrowseProcessCurve()
{
    CString path;
    if (PromptOverlayToleranceCurveFile(&path, this) == 0 || path.IsEmpty())
        return 0;
    std::unique_ptr<CToleranceCurve> curve = LoadChosenCurve(path);
    if (!curve)
        return 0;
    const CString name = NamedAfterFile(path, IDS_OPT_PROCESS_SUFFIX);
    curve->SetFilename(name);
    m_pSheet->SetProcessToleranceCurve(curve.release());
    m_pSheet->SetProcessToleranceCurveSelected(1);
    ShowOverlayRowName(*m_pProcessGrid, 1, name);
    m_pProcessGrid->SetTick(1, kOptShownColumn, TRUE);
    return 1;
}
