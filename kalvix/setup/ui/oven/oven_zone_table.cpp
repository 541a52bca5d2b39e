/*
 * Keeps a grid of zones, a chart with its editor and the page's total and count in step with one
 * oven. The oven is fetched through m_file when needed and holds the data: an edit in the grid, on
 * the chart or by a button changes the oven, then AfterChange recalculates the positions, fills
 * the grid again and refreshes the chart. Rebuild's own writes raise the same grid signals as the
 * user's, so m_bFilling mutes them meanwhile. Setup has to run first, since Rebuild does nothing
 * until m_bReady is set.
 */
#include "kalvix/setup/ui/oven/oven_zone_table.h"

#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"

#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/views/graph_border.h"
#include "kalvix/model/process/family_choices.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/oven_setup_marker_grid.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace oven_zone_table {

constexpr UINT IDS_ZONE_HEADER = 354;
constexpr UINT IDS_NAME_HEADER = 355;
constexpr UINT IDS_LENGTH_HEADER = 356;
constexpr UINT IDS_START_HEADER = 357;
constexpr UINT IDS_TIMED_HEADER = 271;
constexpr UINT IDS_NEW_ZONE_NAME = 364;
constexpr UINT IDS_NO_INSIDE_ZONES = 506;
constexpr UINT IDS_TOTAL_LENGTH = 546;
constexpr UINT IDS_TOTAL_WAVE = 183;
constexpr UINT IDS_COUNT_WAVE = 185;
constexpr UINT IDS_WIDTHS_TIMED = 257;
constexpr UINT IDS_WIDTHS = 353;
constexpr COLORREF kFirstTimedCellColour = 0xF0FBFF;
constexpr COLORREF kNoZonesRowColour = 0xE1E1E1;
constexpr double kKilnScaleLowest = 1;
constexpr double kKilnScaleHighest = 500;
constexpr int kKilnCountLowest = 1;
constexpr int kKilnCountHighest = 20;

// Puts insert in place of each %s, or of each %1 when the text has no %s: Length (%s) with mm
// becomes Length (mm). A text with neither comes back as it is. Replacing by hand rather than by a
// format call means other percent signs in the text do no harm.
CString Format1(UINT id, const std::string& insert)
{
    CString text = LoadWizardString(id);
    if (text.Find("%s") >= 0)
        text.Replace("%s", insert.c_str());
    else if (text.Find("%1") >= 0)
        text.Replace("%1", insert.c_str());
    return text;
}

} // namespace oven_zone_table

// m_page is the context of the connections, so Qt ends them with the page or the grid and not with
// this table. The lambdas capture this, so the table has to live as long as those two can signal.
COvenZoneTable::COvenZoneTable(QWidget* page, CGXGrid* grid, const SOvenZoneTableControls& controls,
                               std::function<CProcessFile*()> file)
    : m_page(page), m_pGrid(grid), m_controls(controls), m_file(std::move(file))
{
    QObject::connect(m_pGrid, &CGXGrid::styleChangeNotification, m_page,
                     [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
                         if (change != nullptr && change->nRow > 0 && !m_bFilling)
                             OnCellChanged(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
                     });
    QObject::connect(m_pGrid, &CGXGrid::buttonNotification, m_page, [this](UINT, WPARAM, GX_BUTTON* button, LRESULT*) {
        if (button != nullptr && button->nRow > 0 && static_cast<int>(button->nCol) == kTimedColumn && !m_bFilling)
            OnTimedClicked(static_cast<int>(button->nRow),
                           m_pGrid->GetCellCStringValue(button->nRow, button->nCol) == "1" ? TRUE : FALSE);
    });
    QObject::connect(m_pGrid, &CGXGrid::mouseNotification, m_page, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        if (msg == GXN_LBUTTONCLICKED && mouse != nullptr && mouse->nRow > 0 &&
            static_cast<int>(mouse->nCol) == kNumberColumn && m_bMarkers)
            OnMarkerClicked(static_cast<int>(mouse->nRow));
    });
}

// The chart belongs to its place on the page and can outlive this table. It is made to let go of
// the editor first, since m_editor is deleted with the table.
COvenZoneTable::~COvenZoneTable()
{
    if (m_chart && m_editor)
        m_chart->DetachPlugin(m_editor.get());
}

COven* COvenZoneTable::GetOven() const
{
    CProcessFile* file = m_file ? m_file() : nullptr;
    return file ? file->GetOven() : nullptr;
}

bool COvenZoneTable::IsTimedType() const
{
    const COven* oven = GetOven();
    return oven != nullptr && IsTimedOvenType(oven->GetOvenTypeCode());
}

bool COvenZoneTable::IsEmpty() const
{
    const COven* oven = GetOven();
    return oven == nullptr || oven->GetZoneCount(0, 1) == 0;
}

double COvenZoneTable::MaximumTimeMs() const
{
    const CProductLimits* limits = m_formatter ? m_formatter->GetProductLimits() : nullptr;
    // Without product limits the bound is 1e12 ms, more than 31 years, so in practice it does not
    // restrict a time.
    return limits ? static_cast<double>(limits->GetMaximumTime()) : 1e12;
}

bool COvenZoneTable::HasTimedColumn() const
{
    return m_nFamily != kFamilyReflow && m_nFamily != kFamilyKiln;
}

void COvenZoneTable::Setup(const CUnitsFormatter* formatter, int productFamily)
{
    // The pointer is kept, so the formatter has to live as long as the table uses it.
    m_formatter = formatter;
    m_nFamily = productFamily;
    m_bMarkers = m_nFamily == kFamilyReflow;
    m_pGrid->Initialize();
    m_pGrid->SetRowCount(0);
    m_pGrid->SetColCount(5);
    m_pGrid->EnableCellSelection(FALSE);
    ApplyOptionsGridFont(m_pGrid, IDS_GRID_FACE_NAME, FALSE);
    m_pGrid->EnableAllNotifications(TRUE);
    m_bReady = true;
}

// The chart is made once and kept, while the editor is replaced at each call, because it is
// created for the oven's type. A change of type therefore needs a new call.
void COvenZoneTable::MakeEditor(const char* name)
{
    if (m_chart && m_editor)
        m_chart->DetachPlugin(m_editor.get());
    m_editor.reset();
    if (m_chart == nullptr) {
        QWidget* place = kalvix::ui::FindControl(m_page, m_controls.chartPlace);
        m_chart = new CGraph(place);
        // The chart fills its place at every size the page takes.
        auto* fill = new QVBoxLayout(place);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(m_chart);
        ApplyGraphFonts(m_chart);
        SetGraphCustomBackground(m_chart);
        m_chart->SetZoomEnabled(FALSE);
        m_chart->SetScrollEnabled(FALSE);
        m_chart->show();
    }
    COven* oven = GetOven();
    m_editor = CreateOvenEditor(oven ? oven->GetOvenTypeCode() : 0);
    // For a type without an editor the chart stays empty; the other methods test m_editor before
    // using it.
    if (!m_editor)
        return;
    m_editor->SetName(name);
    m_editor->SetBoundaryMovedHandler([this](const SZoneBoundaryMovedEvent& e) { OnBoundaryMoved(e.zoneIndex, e.boundary); });
    m_editor->SetZoneNameChangedHandler([this](const SZoneNameChangedEvent& e) { OnZoneRenamed(e.zoneIndex, e.name); });
    m_editor->SetUnitsFormatter(m_formatter);
    m_editor->SetXAxisMode(oven && oven->HasZoneLengths() ? 1 : 0, m_formatter ? m_formatter->GetLengthUnit() : 0);
    m_editor->SetTopAxisLabelHandler(OvenAxisLabelsInUnits(m_formatter, oven && IsTimedOvenType(oven->GetOvenTypeCode())));
    m_editor->SetProcessFile(m_file());
    m_chart->AttachPlugin(m_editor.get());
    m_editor->SetShowAxes(1);
    m_editor->SetShowAxisLabels(1);
    // The editor gets copies of the flag as it stands now; a later change of m_bEditable has to be
    // passed on to it.
    m_editor->SetEditable(m_bEditable ? TRUE : FALSE);
    m_editor->SetBoundariesEditable(m_bEditable ? 1 : 0);
}

void COvenZoneTable::UpdateButtons(bool fixedZones)
{
    const COven* oven = GetOven();
    const int inside = oven ? oven->GetZoneCount(0, 1) : 0;
    // With one zone inside, Remove is enabled if an empty oven is allowed and disabled otherwise.
    // fixedZones stops adding and inserting but not removing.
    EnableDlgItem(m_page, m_controls.remove, m_bEditable && inside >= (m_bEmptyOvenAllowed ? 1 : 2));
    EnableDlgItem(m_page, m_controls.add, m_bEditable && inside < kMaxZones && !fixedZones);
    EnableDlgItem(m_page, m_controls.insert, m_bEditable && inside < kMaxZones && !fixedZones);
}

void COvenZoneTable::Rebuild(BOOL headers)
{
    COven* oven = GetOven();
    if (oven == nullptr || !m_bReady || m_formatter == nullptr)
        return;
    CGXGrid* grid = m_pGrid;
    // Held from here until either exit, so that the cells written below are not taken for user
    // edits. A new return in between has to clear it too, or the grid's edits would be ignored
    // from then on.
    m_bFilling = true;
    const bool timedColumn = HasTimedColumn();
    const bool timedType = IsTimedType();
    const int columns = timedColumn ? 5 : 4;
    const std::string unit = timedType ? TimeUnitLabel(*m_formatter) : m_formatter->GetLengthUnitText();
    grid->SetRowCount(0);
    grid->SetColCount(static_cast<ROWCOL>(columns));
    const bool waveSolder = m_nFamily == kFamilyReflow && IsOvenTypeThreeOrFive(oven->GetOvenTypeCode());
    // Without headers the headings and captions keep their old texts, so a change of unit or oven
    // type needs a call with TRUE.
    if (headers) {
        grid->SetValueRange(CGXRange(0, kNumberColumn), LoadWizardString(oven_zone_table::IDS_ZONE_HEADER));
        grid->SetValueRange(CGXRange(0, kNameColumn), LoadWizardString(oven_zone_table::IDS_NAME_HEADER));
        grid->SetValueRange(CGXRange(0, kLengthColumn), oven_zone_table::Format1(oven_zone_table::IDS_LENGTH_HEADER, unit));
        grid->SetValueRange(CGXRange(0, kStartColumn), oven_zone_table::Format1(oven_zone_table::IDS_START_HEADER, unit));
        if (timedColumn)
            grid->SetValueRange(CGXRange(0, kTimedColumn), LoadWizardString(oven_zone_table::IDS_TIMED_HEADER));
        SetDlgItemString(m_page, m_controls.totalLabel,
                       waveSolder ? oven_zone_table::Format1(oven_zone_table::IDS_TOTAL_WAVE, m_formatter->GetLengthUnitText())
                                  : oven_zone_table::Format1(static_cast<UINT>(GetIndustryResourceId(oven_zone_table::IDS_TOTAL_LENGTH, kIndustryResourceText)), unit));
        UINT countCaption = m_controls.countCaption;
        if (waveSolder)
            countCaption = oven_zone_table::IDS_COUNT_WAVE;
        else if (m_controls.countCaptionByIndustry)
            countCaption =
                static_cast<UINT>(GetIndustryResourceId(static_cast<int>(countCaption), kIndustryResourceText));
        SetDlgItemString(m_page, m_controls.countLabel, LoadWizardString(countCaption));
    }
    if (timedType)
        SetDlgItemString(m_page, m_controls.total, CString(m_formatter->FormatTime(oven->GetZonesDuration(0, 1)).c_str()));
    else
        SetDlgItemString(m_page, m_controls.total, CString(m_formatter->FormatLength(oven->GetZonesLength(0, 0)).c_str()));
    SetDlgItemString(m_page, m_controls.count, CString(std::to_string(GetDisplayedOvenZoneCount(m_nFamily, oven)).c_str()));

    // The stored widths were measured for another font: a heading that
    // would be cut widens its column, with zones or without.
    const auto fitColumns = [grid, timedColumn, columns] {
        // The widths from the resource are set first and then grown, because setting them again
        // would undo the growth.
        SetGridColumnWidthsFromResource(grid, timedColumn ? oven_zone_table::IDS_WIDTHS_TIMED : oven_zone_table::IDS_WIDTHS);
        GrowGridColumnsToHeadings(grid, 0, static_cast<DWORD>(columns));
    };
    const int inside = oven->GetZoneCount(0, 1);
    if (m_bEmptyOvenAllowed && m_editor) {
        // An oven with nothing inside has no axis to measure along.
        m_editor->SetShowAxes(inside > 0 ? 1 : 0);
        m_editor->SetShowConveyor(0);
    }
    if (inside == 0) {
        // No zone inside the oven: one grey row says so, and the oven has no length.
        grid->SetRowCount(1);
        grid->SetCoveredCellsRowCol(1, 0, 1, static_cast<ROWCOL>(columns));
        grid->SetStyleRange(CGXRange(1, 0, 1, static_cast<ROWCOL>(columns)),
                            CGXStyle().SetInterior(oven_zone_table::kNoZonesRowColour).SetEnabled(FALSE).SetReadOnly(TRUE));
        grid->SetValueRange(CGXRange(1, 0), LoadWizardString(oven_zone_table::IDS_NO_INSIDE_ZONES));
        oven->SetLength(CMillimeters(0, kLengthMillimeters));
        fitColumns();
        m_bFilling = false;
        return;
    }
    grid->SetRowCount(static_cast<ROWCOL>(inside));
    const int unitCode = m_formatter->GetLengthUnit();
    // A negative count of decimals would turn into a huge number as a WORD: -1 becomes 65535.
    const WORD decimals = static_cast<WORD>(std::max(0, m_formatter->GetLengthDecimals(false, 0, false)));
    // The limits are kept in millimetres and turned into the unit shown, because the grid checks
    // the number the user types. With centimetres, a limit of 250 mm is checked as 25.
    const double minimum = MillimetersToLengthUnit(kMinimumLengthMm, unitCode);
    const double maximum = MillimetersToLengthUnit(kMaximumLengthMm, unitCode);
    const int timeType = TimeFormatToGridTimeType(m_formatter->GetTimeUnit());
    int heatedNumber = 0;
    // Row r shows zone r, and the handlers rely on it when they pass a grid row to GetZone.
    for (int r = 1; r <= inside; ++r) {
        CZone* zone = oven->GetZone(r);
        if (zone == nullptr)
            continue;
        const DWORD row = static_cast<DWORD>(r);
        if (m_bMarkers) {
            // A filled marker numbers the heated zones; an unheated zone's
            // marker stays blank.
            COvenSetupMarkerGrid markers(grid);
            SMarkerCellStyle style;
            InitGridCellStyle(style, 4, 1);
            const CString label = zone->IsHeated() ? CString(std::to_string(++heatedNumber).c_str()) : CString();
            SetGridCellMarker(style, &markers, label, zone->IsHeated() ? TRUE : FALSE, r, kNumberColumn);
            grid->SetStyleRange(CGXRange(row, kNumberColumn), CGXStyle().SetReadOnly(TRUE));
        } else
            grid->MakeCellAHeader(row, kNumberColumn, std::to_string(r).c_str());
        grid->SetValueRange(CGXRange(row, kNameColumn), zone->GetName());
        // A timed zone in an oven measured by length still gets a time cell here, while its start
        // below stays a length. The cell's kind therefore belongs to the row and is set again at
        // each rebuild.
        if (zone->IsTimedZone() || timedType) {
            grid->MakeCellATime(row, kLengthColumn, 1, timeType);
            grid->SetTimeEditRange(row, kLengthColumn, kMinimumTimeMs, static_cast<long long>(MaximumTimeMs()));
            grid->SetCellValue(row, kLengthColumn, zone->GetDuration().GetMilliseconds(), kMinimumTimeMs,
                               static_cast<long long>(MaximumTimeMs()));
        } else {
            // A number cell, so that the length shows with the unit's decimals
            // (a dragged boundary leaves lengths of many digits).
            grid->MakeCellANumberEdit(row, kLengthColumn, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
            grid->SetCellValue(row, kLengthColumn, MillimetersToLengthUnit(zone->GetLength().GetMillimeters(), unitCode),
                               decimals, minimum, maximum);
        }
        if (timedType) {
            grid->MakeCellATime(row, kStartColumn, 1, timeType);
            grid->SetCellValue(row, kStartColumn, zone->GetStartTime().GetMilliseconds(), 0LL,
                               static_cast<long long>(MaximumTimeMs()));
        } else {
            grid->SetValueRange(CGXRange(row, kStartColumn), CString(m_formatter->FormatLength(zone->GetStartPosition()).c_str()));
        }
        if (timedColumn) {
            // The first zone cannot be timed: its flag is cleared in the oven and its box
            // disabled. A typed start looks back for a zone that is not timed, and in a table with
            // this column zone 1 ends that search.
            if (r == 1) {
                zone->SetTimedZone(0);
                grid->SetStyleRange(CGXRange(row, kTimedColumn),
                                    CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE).SetInterior(oven_zone_table::kFirstTimedCellColour));
            } else {
                grid->SetStyleRange(CGXRange(row, kTimedColumn), CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D));
                grid->SetValueRange(CGXRange(row, kTimedColumn), zone->IsTimedZone() ? "1" : "0");
            }
        }
    }
    // The first start has no zone before it whose end could move, so it cannot be typed.
    if (inside >= 1)
        grid->SetStyleRange(CGXRange(1, kStartColumn), CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE));
    fitColumns();
    if (!m_bEditable && inside > 0)
        grid->EnableCells(DWORD{1}, DWORD{1}, static_cast<DWORD>(inside), static_cast<DWORD>(columns), FALSE);
    grid->EnableCellSelection(FALSE);
    m_bFilling = false;
}

void COvenZoneTable::AfterChange()
{
    COven* oven = GetOven();
    if (oven == nullptr)
        return;
    // The positions come first, because the start column and the chart show them and a changed
    // length moves the zones after it.
    oven->RecalculateZonePositions();
    Rebuild(TRUE);
    if (m_chart)
        m_chart->RefreshAllPlugins();
}

void COvenZoneTable::OnCellChanged(int row, int column)
{
    COven* oven = GetOven();
    // The row must be a zone and the column one from name to start; the number and timed columns
    // have their own handlers.
    if (oven == nullptr || !m_bEditable || row < 1 || row > oven->GetZoneCount(0, 1) || column < kNameColumn ||
        column > kStartColumn)
        return;
    CZone* zone = oven->GetZone(row);
    const DWORD r = static_cast<DWORD>(row);
    const DWORD c = static_cast<DWORD>(column);
    const bool timedType = IsTimedType();
    const int unit = m_formatter ? m_formatter->GetLengthUnit() : 0;
    int error = 0;
    if (column == kNameColumn) {
        zone->SetName(m_pGrid->GetCellCStringValue(r, c));
    } else if (column == kLengthColumn) {
        if (zone->IsTimedZone() || timedType) {
            long long ms = 0;
            // A value that cannot be read leaves the zone as it is, and AfterChange, when it runs,
            // puts the zone's own value back in the cell.
            if (m_pGrid->GetCellTimeValue(r, c, ms))
                zone->SetDuration(CMilliseconds(ms));
        } else {
            const double value = m_pGrid->GetCellDoubleValue(r, c, error);
            if (!error)
                zone->SetLength(CMillimeters(LengthUnitToMillimeters(value, unit), kLengthMillimeters));
        }
    } else {
        // A typed start moves the end of the nearest length zone before it.
        long long startMs = 0;
        double startMm = 0;
        if (timedType) {
            if (!m_pGrid->GetCellTimeValue(r, c, startMs))
                return;
        } else {
            const CString text = m_pGrid->GetCellCStringValue(r, c);
            double value = 0.0;
            if (m_formatter == nullptr || !m_formatter->ReadLeadingNumber(text.view(), value))
                return;
            startMm = LengthUnitToMillimeters(value, unit);
        }
        // With zone 2 starting at 400 mm, typing 900 mm as the start of zone 3 makes zone 2 500 mm
        // long, if the limits allow it. If zone 2 is timed it is passed over and zone 1 gets the
        // whole distance from its own start, 900 mm when that is 0.
        for (int k = row - 1; k >= 1; --k) {
            CZone* before = oven->GetZone(k);
            if (before->IsTimedZone())
                continue;
            if (timedType) {
                const long long duration = startMs - before->GetStartTime().GetMilliseconds();
                if (duration >= kMinimumTimeMs && static_cast<double>(duration) <= MaximumTimeMs())
                    before->SetDuration(CMilliseconds(duration));
            } else {
                const double length = startMm - before->GetStartPosition().GetMillimeters();
                if (length >= kMinimumLengthMm && length <= kMaximumLengthMm)
                    before->SetLength(CMillimeters(length, kLengthMillimeters));
            }
            // The search stops at the first zone that is not timed, even if the result was out of
            // range and nothing was changed.
            break;
        }
    }
    // The oven is brought up to date, but the grid is not emptied and filled again in the middle
    // of the exchange started by CommitCurrentCell.
    if (m_bCommitOnly) {
        oven->RecalculateZonePositions();
        return;
    }
    AfterChange();
}

void COvenZoneTable::CommitCurrentCell(CDataExchange* pDX)
{
    // The flag is cleared by a destructor because DDV_Grid may leave by an exception when the cell
    // is refused. Without that, later edits would keep skipping AfterChange.
    struct SCommitOnly
    {
        bool& flag;
        ~SCommitOnly() { flag = false; }
    } commitOnly{m_bCommitOnly};
    m_bCommitOnly = true;
    DDV_Grid(pDX, m_pGrid);
}

void COvenZoneTable::OnTimedClicked(int row, BOOL checked)
{
    COven* oven = GetOven();
    if (oven == nullptr || !m_bEditable || row < 2 || row > oven->GetZoneCount(0, 1))
        return;
    // A changed flag may also change the kind of the length cell, from number to time or back,
    // which the rebuild in AfterChange takes care of.
    oven->GetZone(row)->SetTimedZone(checked ? 1 : 0);
    AfterChange();
}

void COvenZoneTable::OnMarkerClicked(int row)
{
    COven* oven = GetOven();
    if (oven == nullptr || !m_bEditable || !m_bMarkers || row < 1 || row > oven->GetZoneCount(0, 1))
        return;
    if (!oven->CanToggleZoneHeated(row))
        return;
    oven->SetZoneHeated(row, oven->IsZoneHeated(row) ? 0 : 1);
    AfterChange();
}

void COvenZoneTable::SetCurrentRow(int row, int column)
{
    const int rows = static_cast<int>(m_pGrid->GetRowCount());
    if (rows <= 0)
        return;
    // The clamp covers a row that has just gone: after removing zone 5 of 5, row 5 becomes row 4.
    m_pGrid->SetCurrentCell(static_cast<ROWCOL>(std::clamp(row, 1, rows)), static_cast<ROWCOL>(column));
}

void COvenZoneTable::OnAddZone()
{
    COven* oven = GetOven();
    if (oven == nullptr || !m_bEditable || oven->GetZoneCount(0, 1) >= kMaxZones)
        return;
    ROWCOL row = 0, column = 0;
    const bool current = m_pGrid->GetCurrentCell(row, column) && column > 0;
    // Index -1 appends here, so the last row is the new zone's and is selected below.
    oven->InsertNewZone(-1, oven_zone_table::IDS_NEW_ZONE_NAME, kDefaultZoneLengthMm,
                        kDefaultZoneDurationMs);
    // The recipe's settings go by zone index, so they gain an entry with the oven. A recipe that
    // has no zone settings yet is left without.
    if (CRecipe* recipe = m_bFollowRecipe && m_file() ? m_file()->GetRecipe() : nullptr)
        if (recipe->GetOvenSettings().GetZoneCount() > 0)
            recipe->GetOvenSettings().AddZone(CDegreesC(), CDegreesC(), 0);
    AfterChange();
    UpdateButtons();
    // The row exists from the rebuild on; selected earlier, it would be clamped to the row before.
    SetCurrentRow(oven->GetZoneCount(0, 1), current ? static_cast<int>(column) : kLengthColumn);
}

void COvenZoneTable::OnInsertZone()
{
    COven* oven = GetOven();
    if (oven == nullptr || !m_bEditable || oven->GetZoneCount(0, 1) >= kMaxZones)
        return;
    ROWCOL row = 0, column = 0;
    if (!m_pGrid->GetCurrentCell(row, column) || row < 1 || static_cast<int>(row) > oven->GetZoneCount(0, 1)) {
        OnAddZone();
        return;
    }
    oven->InsertNewZone(static_cast<int>(row), oven_zone_table::IDS_NEW_ZONE_NAME, kDefaultZoneLengthMm,
                        kDefaultZoneDurationMs);
    // The same index goes to the oven and to the recipe, which keeps each setting beside its zone.
    if (CRecipe* recipe = m_bFollowRecipe && m_file() ? m_file()->GetRecipe() : nullptr)
        if (recipe->GetOvenSettings().GetZoneCount() > 0)
            recipe->GetOvenSettings().InsertZone(static_cast<int>(row), CDegreesC(), CDegreesC(), 0);
    AfterChange();
    UpdateButtons();
    SetCurrentRow(static_cast<int>(row), static_cast<int>(column));
}

void COvenZoneTable::OnRemoveZone()
{
    COven* oven = GetOven();
    if (oven == nullptr || !m_bEditable)
        return;
    const int inside = oven->GetZoneCount(0, 1);
    if (inside < 1)
        return;
    ROWCOL row = 0, column = 0;
    // Without a selected zone row the last zone is removed.
    int index = inside;
    int keepColumn = kLengthColumn;
    if (m_pGrid->GetCurrentCell(row, column) && row >= 1 && static_cast<int>(row) <= inside) {
        index = static_cast<int>(row);
        keepColumn = static_cast<int>(column);
    }
    // The one heated zone of a reflow oven stays.
    if (m_bMarkers && inside > 1 && oven->GetHeatedZoneCount() == 1 && oven->IsZoneHeated(index)) {
        // The callback is optional and lets the page react to the refusal; the zone that stays is
        // then selected again.
        if (onLastHeatedZoneKept)
            onLastHeatedZoneKept();
        m_pGrid->setFocus(Qt::OtherFocusReason);
        SetCurrentRow(index, kNameColumn);
        return;
    }
    oven->RemoveZone(index);
    if (CRecipe* recipe = m_bFollowRecipe && m_file() ? m_file()->GetRecipe() : nullptr)
        recipe->GetOvenSettings().RemoveZone(index);
    AfterChange();
    UpdateButtons();
    // The same row number now shows the zone that followed the removed one, or the last zone when
    // the removed one was last.
    SetCurrentRow(index, keepColumn);
}

int COvenZoneTable::OnBoundaryMoved(int zoneIndex, double boundary)
{
    COven* oven = GetOven();
    CZone* zone = oven ? oven->GetZone(zoneIndex) : nullptr;
    if (zone == nullptr || !m_bEditable)
        return 1;
    // boundary is a position in millimetres or a time in milliseconds, depending on
    // HasZoneLengths. A zone starting at 400 mm with its end dragged to 900 becomes 500 mm long. A
    // value out of range is clamped to the nearest limit, unlike a typed start, which is dropped.
    if (oven->HasZoneLengths()) {
        const double length =
            std::clamp(boundary - zone->GetStartPosition().GetMillimeters(), kMinimumLengthMm, kMaximumLengthMm);
        zone->SetLength(CMillimeters(length, kLengthMillimeters));
    } else {
        const double duration = std::clamp(boundary - static_cast<double>(zone->GetStartTime().GetMilliseconds()),
                                           static_cast<double>(kMinimumTimeMs), MaximumTimeMs());
        zone->SetDuration(CMilliseconds(static_cast<long long>(duration)));
    }
    AfterChange();
    return 1;
}

int COvenZoneTable::OnZoneRenamed(int zoneIndex, const std::string& name)
{
    COven* oven = GetOven();
    CZone* zone = oven ? oven->GetZone(zoneIndex) : nullptr;
    if (zone == nullptr || !m_bEditable)
        return 1;
    zone->SetName(CString(name.c_str()));
    AfterChange();
    return 1;
}

void COvenZoneTable::OnEnlarge()
{
    if (!m_editor || !m_file())
        return;
    CLargePreviewerDlg dialog(m_page);
    dialog.SetProcessFile(m_file());
    dialog.ShowOvenEditor(m_editor.get(), nullptr);
    dialog.DoModal();
    // The dialog was given the same process file, so a change made there goes to the same oven.
    // The table and the chart are brought up to date however the dialog was closed.
    AfterChange();
}

void COvenZoneTable::ExchangeKilnScaleAndCount(CDataExchange* pDX, int scaleId, int countId, COven& oven)
{
    using namespace oven_zone_table;
    // The exchange works on local copies, and the oven is written after both range checks. When a
    // failed check ends the exchange, as it does in MFC by an exception, a count of 21 also keeps
    // the typed scale out of the oven.
    double scale = oven.GetScale();
    int count = oven.GetCount();
    // Out of range: the units formatter's range message, focus on the edit.
    CUnitsExchange::DDX_Double(pDX, scaleId, scale, 1);
    if (pDX->m_bSaveAndValidate)
        CUnitsExchange::DDV_Double(pDX, scale, kKilnScaleLowest, kKilnScaleHighest, true, 1);
    DDX_Text(pDX, countId, count);
    if (!pDX->m_bSaveAndValidate)
        return;
    CUnitsExchange::DDV_Int(pDX, count, kKilnCountLowest, kKilnCountHighest);
    oven.SetScale(scale);
    oven.SetCount(count);
}
