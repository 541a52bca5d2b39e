/*
 * Lets the user edit the readings of a run and its overlays in a grid, keeping the typed texts
 * apart from the readings until they have to be written. OnInitDialog collects one column per
 * probe with a pointer to its readings, and FillGrid turns those into cell texts. An edit reaches
 * OnCellChanged through the grid's change signal and alters the column's texts, which
 * WriteTypedCells carries into the readings on OK and before a remove or an offset. Remove and
 * offset then change the readings directly and fill the grid anew. The undo list holds cell texts
 * or whole copies of the readings. While the dialog itself writes to the grid, notifications are
 * off, so its own writes are not taken for edits.
 */
#include "kalvix/dialogs/ui/profile/edit_vekfile_points_dlg.h"

#include "grid/grid.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace edit_vekfile_points_local {

constexpr UINT kEditPointsCaption = 38640;
constexpr UINT kEditPointsCopy = 38641;
constexpr UINT kEditPointsPaste = 38642;
constexpr UINT kEditPointsUndo = 38643;
constexpr UINT kEditPointsRemoveFrom = 38644;
constexpr UINT kEditPointsRemoveTo = 38645;
constexpr UINT kEditPointsRemove = 38646;
constexpr UINT kEditPointsOffset = 38647;
constexpr UINT kEditPointsAddOffset = 38648;
// A COLORREF keeps red in its lowest byte, so 0x0000FF is red here and not blue.
constexpr COLORREF kEditPointsMarkerBackground = 0x0000FF;  // RGB(255, 0, 0)
constexpr COLORREF kEditPointsPlainBackground = 0xFFFFFF;
// The row headers hold the sample number and its time.
constexpr int kEditPointsHeaderWidth = 110;
constexpr int kEditPointsColumnsWidth = 480;
constexpr int kEditPointsNarrowestColumn = 80;
constexpr DWORD kEditPointsShownRows = 25;
constexpr DWORD kEditPointsShownColumns = 6;

QString EditPointsText(UINT id)
{
    return kalvix::ui::ToQString(std::string_view(LoadStringText(id)));
}

// Sample values from the first marker up are markers, not measurements.
bool EditPointsIsMarker(double value)
{
    return IsUnsetSample(value);
}

} // namespace edit_vekfile_points_local

// The button ids and the marker values run in parallel, and m_markerTexts follows the same order.
// Index i must mean the same marker in the three of them, so a new marker goes to the same place
// in both tables and raises kMarkerCount.
const std::array<int, CEditVekfilePointsDlg::kMarkerCount> CEditVekfilePointsDlg::kMarkerButtons = {
    2652, 2646, 1752, 1766, 2647, 2648, 2649, 2650};
const std::array<double, CEditVekfilePointsDlg::kMarkerCount> CEditVekfilePointsDlg::kMarkerValues = {
    kUnsetGap,           kUnsetBelowRange, kUnsetAboveRange,   kUnsetBadProbe,
    kUnsetNoValueAtTime, kUnsetEventMark,  kUnsetNotConnected, kUnsetBrokenConnection};

// Builds the controls and their connections; the marker captions and the columns follow in
// OnInitDialog. The run is kept as a plain pointer that the dialog does not delete, so it has to
// outlive the dialog.
CEditVekfilePointsDlg::CEditVekfilePointsDlg(CVekfile* run, QWidget* parent) : CDialog(IDD, parent), m_run(run)
{
    using namespace edit_vekfile_points_local;
    setWindowTitle(EditPointsText(kEditPointsCaption));
    auto* layout = new QHBoxLayout(this);
    m_grid = new CGXGrid(this);
    m_grid->setMinimumSize(480, 300);
    AddControl(m_grid, IDC_GRID);
    layout->addWidget(m_grid, 1);
    auto* side = new QVBoxLayout;
    // Makes a button, registers it under its id and puts it below the previous one, so the order
    // of the calls is the order on screen. A text id of 0 leaves the caption empty, as for the
    // marker buttons, whose captions come from the formatter later.
    auto button = [this, side](UINT text, int id) {
        auto* made = new QPushButton(text != 0 ? EditPointsText(text) : QString(), this);
        // Qt makes push buttons in a dialog auto-default, and Enter could then press one of them
        // while the user is typing values.
        made->setAutoDefault(false);
        AddControl(made, id);
        side->addWidget(made);
        return made;
    };
    connect(button(kEditPointsCopy, IDC_COPY), &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(button(kEditPointsPaste, IDC_PASTE), &QPushButton::clicked, this, [this] { OnPaste(); });
    QPushButton* undo = button(kEditPointsUndo, IDC_UNDO);
    // Ctrl+Z as everywhere; a cell being typed in takes it back itself first.
    undo->setShortcut(QKeySequence::Undo);
    connect(undo, &QPushButton::clicked, this, [this] { OnUndo(); });
    // The index is captured by value, so each button keeps its own marker after the loop has moved
    // on.
    for (int i = 0; i < kMarkerCount; ++i)
        connect(button(0, kMarkerButtons[static_cast<size_t>(i)]), &QPushButton::clicked, this,
                [this, i] { OnMarker(i); });
    auto* range = new QGridLayout;
    m_removeFirst = new QLineEdit(this);
    m_removeLast = new QLineEdit(this);
    AddControl(m_removeFirst, IDC_REMOVE_FIRST);
    AddControl(m_removeLast, IDC_REMOVE_LAST);
    range->addWidget(new QLabel(EditPointsText(kEditPointsRemoveFrom), this), 0, 0);
    range->addWidget(m_removeFirst, 0, 1);
    range->addWidget(new QLabel(EditPointsText(kEditPointsRemoveTo), this), 1, 0);
    range->addWidget(m_removeLast, 1, 1);
    side->addLayout(range);
    connect(button(kEditPointsRemove, IDC_REMOVE), &QPushButton::clicked, this, [this] { OnRemove(); });
    auto* offsetRow = new QHBoxLayout;
    m_offset = new QLineEdit(this);
    AddControl(m_offset, IDC_OFFSET);
    offsetRow->addWidget(new QLabel(EditPointsText(kEditPointsOffset), this));
    offsetRow->addWidget(m_offset);
    side->addLayout(offsetRow);
    connect(button(kEditPointsAddOffset, IDC_ADD_OFFSET), &QPushButton::clicked, this, [this] { OnAddOffset(); });
    side->addStretch();
    auto* buttons = CreateDialogButtons(this, IDD);
    buttons->setOrientation(Qt::Vertical);
    side->addWidget(buttons);
    layout->addLayout(side);
    // The one way by which typing, pasting and the marker buttons reach OnCellChanged. It stays
    // quiet while the grid's notifications are set to 0.
    connect(m_grid, &CGXGrid::styleChangeNotification, this,
            [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
                if (change != nullptr)
                    OnCellChanged(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
            });
}

CEditVekfilePointsDlg::~CEditVekfilePointsDlg() = default;

// Gathers the columns and sets the grid's size once. m_rowCount is not worked out again later: a
// remove can only shorten the columns, and the undo that brings the samples back finds their rows
// still there.
BOOL CEditVekfilePointsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    IAppServices* services = GetAppServices();
    m_formatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    for (int i = 0; i < kMarkerCount; ++i) {
        // Declared inside the loop so that a marker without a text starts empty instead of taking
        // over the text of the one before. Without a formatter the marker texts stay empty, and
        // MarkerIndexOf then finds no marker.
        std::string text;
        if (m_formatter != nullptr)
            m_formatter->GetSpecialValueText(kMarkerValues[static_cast<size_t>(i)], text);
        m_markerTexts[static_cast<size_t>(i)] = text;
        if (QWidget* marker = GetDlgItem(kMarkerButtons[static_cast<size_t>(i)]))
            if (auto* push = qobject_cast<QPushButton*>(marker))
                push->setText(kalvix::ui::ToQString(std::string_view(text)));
    }
    m_probes.clear();
    m_rowCount = 0;
    // The running number counts through the run's own probes and those of its overlays until
    // LocateProbe finds no further one. An overlay below 0 means a probe of the run itself.
    // Without a run the loop does not start and the grid has no columns.
    for (int global = 0; m_run != nullptr; ++global) {
        int probeIndex = -1;
        int overlay = -1;
        if (!m_run->LocateProbe(probeIndex, overlay, global, true, false, true))
            break;
        const CProbeResult* probe =
            overlay < 0 ? m_run->GetProbeResult(probeIndex, false, true) : m_run->GetOverlayProbeResult(overlay, probeIndex, false, true);
        SProbeColumn column;
        column.probe = probe;
        column.values = probe != nullptr ? probe->GetMeasurements() : nullptr;
        column.ownRun = overlay < 0;
        column.overlay = overlay;
        column.number = probe != nullptr ? probe->GetProbeNumber() : global + 1;
        column.rows = column.values != nullptr ? std::min(column.values->GetCount(), kMaxRows) : 0;
        // The grid is as long as its longest column. With probes of 300 and 5000 samples the
        // columns have 300 and 2500 rows, and the grid gets 2500.
        m_rowCount = std::max(m_rowCount, column.rows);
        m_probes.push_back(std::move(column));
    }
    // Switched off before the grid is set up, since the columns have no texts yet to compare a
    // change with. FillGrid switches the notifications on at its end.
    m_grid->SetNotifications(0);
    m_grid->Initialize();
    m_grid->SetColCount(static_cast<ROWCOL>(m_probes.size()));
    m_grid->SetRowCount(static_cast<ROWCOL>(m_rowCount));
    FillGrid();
    return TRUE;
}

// Rebuilds the shown, current and typed texts from the readings, which discards typed cells not
// yet written. Callers that want to keep them run WriteTypedCells first.
void CEditVekfilePointsDlg::FillGrid()
{
    using namespace edit_vekfile_points_local;
    m_grid->SetNotifications(0);
    m_grid->LockUpdate(TRUE);
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const CProbeColors* palette = options != nullptr ? options->GetProbeColors() : nullptr;
    const int count = GetProbeCount();
    m_grid->SetColWidth(0, kEditPointsHeaderWidth);
    FillRowHeaders();
    // The columns share 480 but do not get narrower than 80: 4 probes get 120 each, while 10 would
    // get 48 and are raised to 80. The test for count keeps an empty run from dividing by zero.
    const int width = std::max(kEditPointsNarrowestColumn, count > 0 ? kEditPointsColumnsWidth / count : 0);
    char header[64];
    for (int c = 0; c < count; ++c) {
        SProbeColumn& column = m_probes[static_cast<size_t>(c)];
        const auto col = static_cast<ROWCOL>(c + 1);
        // Probe 3 of the run is headed "3"; probe 3 of the overlay with index 0 is headed "3 (*
        // 1)".
        if (column.ownRun)
            std::snprintf(header, sizeof header, "%d", column.number);
        else
            std::snprintf(header, sizeof header, "%d (* %d)", column.number, column.overlay + 1);
        CGXStyle style;
        style.SetValue(header);
        // The colour the graph draws the probe in: probe #1 takes the
        // palette's first slot, an overlay's probes their overlay's shade.
        if (palette != nullptr)
            style.SetTextColor(palette->GetProbeColour(column.number - 1, column.ownRun ? -1 : column.overlay));
        m_grid->SetStyleRange(CGXRange(0, col), style);
        m_grid->SetColWidth(c + 1, width);
        // Rows past a probe's end (after a remove) stay empty.
        column.rows = column.values != nullptr ? std::min(column.values->GetCount(), kMaxRows) : 0;
        // The shown texts reach to the probe's last sample, the other two vectors to the last grid
        // row. OnCellChanged can therefore look up a cell past the probe's end, where it finds an
        // empty text to put back.
        column.shown.assign(static_cast<size_t>(column.rows), std::string());
        column.current.assign(static_cast<size_t>(m_rowCount), std::string());
        column.typed.assign(static_cast<size_t>(m_rowCount), std::string());
        for (int r = 0; r < m_rowCount; ++r) {
            const auto row = static_cast<ROWCOL>(r + 1);
            if (r >= column.rows) {
                m_grid->SetStyleRange(CGXRange(row, col), CGXStyle().SetValue("").SetInterior(kEditPointsPlainBackground));
                continue;
            }
            const double value = column.values->GetValue(r);
            std::string& text = column.shown[static_cast<size_t>(r)];
            // A value counts as a marker here only if the formatter also has a text for it;
            // otherwise it is shown as a plain number on the plain background.
            const bool marker = EditPointsIsMarker(value) && m_formatter != nullptr &&
                                m_formatter->GetSpecialValueText(value, text);
            if (!marker)
                text = m_formatter != nullptr ? m_formatter->FormatDegreesC(value) : std::to_string(value);
            column.current[static_cast<size_t>(r)] = text;
            m_grid->SetStyleRange(CGXRange(row, col),
                                  CGXStyle().SetValue(text.c_str()).SetInterior(
                                      marker ? kEditPointsMarkerBackground : kEditPointsPlainBackground));
        }
    }
    m_grid->LockUpdate(FALSE);
    // While the dialog has no width yet, the grid is fitted by its row and column counts alone.
    // Later it may reach to 10 pixels left of the marker buttons and 10 above the lower edge; the
    // limits are held at 0 or more for a very small window.
    const QRect client = rect();
    if (client.width() > 0) {
        const QWidget* first = GetDlgItem(kMarkerButtons[0]);
        const int right = first != nullptr ? first->x() - 10 : client.right() - 10;
        m_grid->ResizeToFit(kEditPointsShownRows, kEditPointsShownColumns,
                            CRect(0, 0, std::max(right, 0), std::max(client.height() - 10, 0)), GX_MAXIMUM_BOTH);
    } else {
        m_grid->ResizeToFit(kEditPointsShownRows, kEditPointsShownColumns);
    }
    // From here on the changes come from the user or from a marker or paste. If this were left
    // out, edits would show in the grid but not be recorded.
    m_grid->SetNotifications(GXNB_STYLECHANGED);
}

void CEditVekfilePointsDlg::FillRowHeaders()
{
    // Each row is the sample of that number (the number Remove takes) at its
    // time from the oven start; the times are those of the first column's
    // probe, beyond its end the row shows its number alone.
    const CProbeResult* timed = m_probes.empty() ? nullptr : m_probes.front().probe;
    // When the run has no probes of its own, the first column belongs to an overlay, and its times
    // count from that overlay's start rather than from the run's.
    CVekfile* timedRun = m_run;
    if (!m_probes.empty() && !m_probes.front().ownRun && m_run != nullptr)
        timedRun = m_run->GetOverlay(m_probes.front().overlay);
    const long long origin = timedRun != nullptr ? timedRun->GetFirstStartTime().GetMilliseconds() : 0;
    char number[32];
    for (int r = 0; r < m_rowCount; ++r) {
        // Samples count from 0 and grid rows from 1, because row 0 holds the headings: grid row 1
        // is headed "0".
        std::snprintf(number, sizeof number, "%d", r);
        std::string text = number;
        CMilliseconds time;
        // A sample at 12000 ms in a run whose first start is at 2000 ms is headed with the time
        // for 10000 ms.
        if (timed != nullptr && m_formatter != nullptr && r < timed->GetSampleCount() && timed->GetSampleTime(r, time))
            text += "   " + m_formatter->FormatTime(time.GetMilliseconds() - origin);
        m_grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(r + 1), 0), CGXStyle().SetValue(text.c_str()));
    }
}

// Compares the whole text exactly and gives -1 when nothing matches. Empty marker texts are passed
// over, or an emptied cell would be taken for a marker that has no text.
int CEditVekfilePointsDlg::MarkerIndexOf(const std::string& text) const
{
    for (int i = 0; i < kMarkerCount; ++i)
        if (!m_markerTexts[static_cast<size_t>(i)].empty() && text == m_markerTexts[static_cast<size_t>(i)])
            return i;
    return -1;
}

void CEditVekfilePointsDlg::PaintCell(int row, int column, bool marker)
{
    using namespace edit_vekfile_points_local;
    // Colouring a cell is a style change too and would be reported like an edit. The previous
    // setting is put back, not a fixed one, so the call also fits into a stretch where
    // notifications are already off.
    const DWORD saved = m_grid->GetNotifications();
    m_grid->SetNotifications(0);
    m_grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)),
                          CGXStyle().SetInterior(marker ? kEditPointsMarkerBackground : kEditPointsPlainBackground),
                          gxOverride);
    m_grid->SetNotifications(saved);
}

// Puts a text into the grid that the dialog has settled itself. Callers update the column's
// current text first, so grid and column agree afterwards.
void CEditVekfilePointsDlg::SetCellText(int row, int column, const std::string& text)
{
    const DWORD saved = m_grid->GetNotifications();
    m_grid->SetNotifications(0);
    m_grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)), CString(text.c_str()));
    m_grid->SetNotifications(saved);
}

// Takes grid coordinates, where row 0 and column 0 are headings, and gives null for those and for
// cells outside the grid. The last check covers a column that FillGrid has not filled yet.
CEditVekfilePointsDlg::SProbeColumn* CEditVekfilePointsDlg::ColumnOf(int row, int column)
{
    if (row <= 0 || row > m_rowCount || column <= 0 || column > GetProbeCount())
        return nullptr;
    SProbeColumn& probe = m_probes[static_cast<size_t>(column - 1)];
    return static_cast<int>(probe.current.size()) >= row ? &probe : nullptr;
}

void CEditVekfilePointsDlg::OnCellChanged(int row, int column)
{
    SProbeColumn* probe = ColumnOf(row, column);
    if (probe == nullptr || m_undoing)
        return;
    const auto r = static_cast<size_t>(row - 1);
    const std::string text = m_grid->GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)).GetString();
    // A reference into the column, so assigning to it below changes the column's record and not a
    // local copy.
    std::string& current = probe->current[r];
    // A change of the cell's look alone.
    if (text == current)
        return;
    const bool marker = MarkerIndexOf(text) >= 0;
    std::string shown = text;
    double celsius = 0.0;
    // The text is settled in this order: past the end the old text returns, a marker text stays as
    // it is, and otherwise the formatter decides.
    if (row > probe->rows) {
        // Past the probe's last sample there is nothing to edit.
        shown = current;
    } else if (!marker && m_formatter != nullptr) {
        // A reading is shown as every other; a text that is neither a
        // reading nor a marker is not taken.
        shown = m_formatter->ParseTemperature(text, celsius, false) ? m_formatter->FormatDegreesC(celsius) : current;
    }
    if (shown != current) {
        // Taken before the column is changed, with the typed text as well. Undo needs both, since
        // the typed text decides whether WriteTypedCells writes the cell.
        SCellText before{row, column, current, probe->typed[r]};
        if (m_step)
            m_step->cells.push_back(std::move(before));
        else {
            SUndoStep step;
            step.cells.push_back(std::move(before));
            m_undo.push_back(std::move(step));
        }
        // If readings are shown with one decimal and the user types 21.26, the cell shows 21.3
        // while 21.26 is kept here, and 21.26 is what gets written.
        probe->typed[r] = text;
        current = shown;
    }
    if (shown != text)
        SetCellText(row, column, shown);
    // Painted also when the text was put back, so that the colour follows the text the cell now
    // shows.
    PaintCell(row, column, MarkerIndexOf(shown) >= 0);
}

void CEditVekfilePointsDlg::BeginStep()
{
    m_step = std::make_unique<SUndoStep>();
}

void CEditVekfilePointsDlg::EndStep()
{
    // A marker or paste that altered no cell leaves no step behind, or Undo would have a press
    // with no effect. The collecting ends either way, and later edits are again steps of their
    // own.
    if (m_step && !m_step->cells.empty())
        m_undo.push_back(std::move(*m_step));
    m_step.reset();
}

void CEditVekfilePointsDlg::OnMarker(int index)
{
    CGXRange block;
    // Row 0 and column 0 are refused, so a marker cannot overwrite a heading, nor does a selection
    // of whole rows or columns take one.
    if (index >= 0 && index < kMarkerCount && m_grid->CGXGridCore::GetSelectedBlock(block) && block.IsValid() &&
        block.top != 0 && block.left != 0) {
        BeginStep();
        // Set with notifications on: OnCellChanged records the change into the open step and
        // colours the cell red.
        m_grid->SetValueRange(CGXRange(block.top, block.left), CString(m_markerTexts[static_cast<size_t>(index)].c_str()));
        EndStep();
    }
    m_grid->setFocus();
}

void CEditVekfilePointsDlg::OnCopy()
{
    m_grid->Copy();
    m_grid->setFocus();
}

void CEditVekfilePointsDlg::OnPaste()
{
    // Every cell the paste fills is taken back by one Undo.
    BeginStep();
    m_grid->Paste();
    EndStep();
    m_grid->setFocus();
}

void CEditVekfilePointsDlg::OnUndo()
{
    if (!m_undo.empty()) {
        SUndoStep step = std::move(m_undo.back());
        m_undo.pop_back();
        m_undoing = true;
        // A step holds either readings or cells. Readings are copied into the existing objects, so
        // the pointers held by the columns stay valid, and the grid is then filled from them.
        if (!step.readings.empty()) {
            for (size_t c = 0; c < m_probes.size() && c < step.readings.size(); ++c)
                if (m_probes[c].values != nullptr && step.readings[c])
                    *m_probes[c].values = *step.readings[c];
            FillGrid();
        }
        // The cells of a step in the reverse order of their changes.
        for (auto cell = step.cells.rbegin(); cell != step.cells.rend(); ++cell) {
            SProbeColumn* probe = ColumnOf(cell->row, cell->column);
            if (probe == nullptr)
                continue;
            const auto r = static_cast<size_t>(cell->row - 1);
            probe->current[r] = cell->text;
            // With the earlier typed text back, a cell that had been untouched counts as untouched
            // again and is not written on OK. For a cell changed from 20 to 21 to 22 within one
            // step, going backwards ends at 20.
            probe->typed[r] = cell->typed;
            SetCellText(cell->row, cell->column, cell->text);
            PaintCell(cell->row, cell->column, MarkerIndexOf(cell->text) >= 0);
        }
        m_undoing = false;
    }
    m_grid->setFocus();
}

void CEditVekfilePointsDlg::KeepReadingsForUndo()
{
    // The typed cells are in the readings from here on: the step that takes
    // the remove or the offset back puts the readings back as they are now.
    SUndoStep step;
    // A column without readings gets an empty entry, so that entry c still belongs to column c
    // when Undo copies them back.
    for (const SProbeColumn& column : m_probes)
        step.readings.push_back(column.values != nullptr ? std::make_unique<CMeasurements>(*column.values) : nullptr);
    // Earlier steps name their cells by row and hold texts from before the change. After a remove
    // the same row may show another sample, so those steps are dropped.
    m_undo.clear();
    m_undo.push_back(std::move(step));
}

void CEditVekfilePointsDlg::OnRemove()
{
    // Both numbers are the zero-based sample numbers of the row headings. A field that is empty or
    // holds no number reads as 0, the first sample.
    const int first = std::atoi(m_removeFirst->text().toStdString().c_str());
    const int last = std::atoi(m_removeLast->text().toStdString().c_str());
    // The order matters: the cell still being typed in is taken over first, then the typed cells
    // go into the readings, and then the copy for Undo is made. FillGrid at the end clears the
    // typed texts.
    m_grid->TransferCurrentCell(TRUE);
    WriteTypedCells();
    KeepReadingsForUndo();
    for (SProbeColumn& column : m_probes) {
        CMeasurements* values = column.values;
        if (values == nullptr)
            continue;
        const int count = values->GetCount();
        // A negative first sample counts as past the end.
        if (first < 0 || first >= count)
            continue;
        // A last sample that is negative or past the end means the probe's last one: with 100
        // samples, 90 to 500 removes 90 to 99. It is worked out per probe, as their lengths can
        // differ.
        const int end = last < 0 || last >= count ? count - 1 : last;
        if (end < first - 1)
            continue;
        if (end >= first) {
            values->RemoveRange(first, end);
            m_changedReadings = true;
        }
    }
    FillGrid();
}

void CEditVekfilePointsDlg::OnAddOffset()
{
    using namespace edit_vekfile_points_local;
    const std::string typed = m_offset->text().toStdString();
    // The offset is typed in the unit the readings are shown in: a
    // difference, converted by the scale alone (10 °F adds 5.56 °C).
    double offset = 0.0;
    if (m_formatter != nullptr) {
        m_formatter->ReadLeadingNumber(typed, offset);
        offset = m_formatter->ConvertTemperatureDifferenceFromDisplay(offset);
    } else {
        // Without a formatter the cells show the stored values themselves, so the typed number is
        // added unconverted.
        offset = std::atof(typed.c_str());
    }
    m_grid->TransferCurrentCell(TRUE);
    WriteTypedCells();
    KeepReadingsForUndo();
    for (SProbeColumn& column : m_probes) {
        // An offset leaves the overlays' probes alone, whereas a remove acts on them too. It
        // covers the probe's whole length, including samples beyond the rows the grid shows.
        if (!column.ownRun || column.values == nullptr)
            continue;
        // Markers are not measurements: they keep their value.
        for (int i = 0; i < column.values->GetCount(); ++i)
            if (!EditPointsIsMarker(column.values->GetValue(i))) {
                column.values->AddOffsetAt(i, offset);
                // An offset of 0 does not mark the readings as changed, but it does not take back
                // an earlier mark either.
                m_changedReadings = m_changedReadings || offset != 0.0;
            }
    }
    FillGrid();
}

// Leaves the typed texts in place. After a remove or an offset FillGrid clears them, and after OK
// the dialog ends.
void CEditVekfilePointsDlg::WriteTypedCells()
{
    for (SProbeColumn& column : m_probes) {
        if (column.values == nullptr)
            continue;
        for (int r = 0; r < column.rows && r < column.values->GetCount(); ++r) {
            const std::string& text = column.current[static_cast<size_t>(r)];
            const std::string& typed = column.typed[static_cast<size_t>(r)];
            // Only what the user changed: a cell read back from its rounded
            // text would lose the value's finer digits.
            if (typed.empty() || (text == column.shown[static_cast<size_t>(r)] && typed == text))
                continue;
            // The marker is looked up by the cell's current text, the reading is parsed from the
            // typed one, which still has the digits the cell has rounded away.
            const int marker = MarkerIndexOf(text);
            double celsius = 0.0;
            if (marker >= 0)
                column.values->SetValue(r, kMarkerValues[static_cast<size_t>(marker)]);
            else if (m_formatter != nullptr && m_formatter->ParseTemperature(typed, celsius, false))
                column.values->SetValue(r, celsius);
            else
                continue;
            m_changedReadings = true;
        }
    }
}

void CEditVekfilePointsDlg::OnOK()
{
    // Without this, a value still open in the cell editor would miss WriteTypedCells. Cancel does
    // not come through here, so typed cells that were not written yet are dropped.
    m_grid->TransferCurrentCell(TRUE);
    WriteTypedCells();
    CDialog::OnOK();
}
