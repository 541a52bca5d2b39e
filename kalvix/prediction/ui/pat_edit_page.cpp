/*
 * Builds the page on which a profile is edited by dragging chart points, typing grid cells, typing
 * a duration or pressing buttons, and keeps those views in step. The split, add, delete, cell and
 * duration handlers fetch the curve from the wizard, return if there is none, change it and call
 * ReloadCurve, which refreshes duration, chart, grid, fields and selection in that order. Drags
 * take a shorter way through OnPointMoved, which refills the grid without laying it out again. The
 * selected segment ties the chart's highlight shape, the grid colours and the delete button
 * together, and SelectSegment updates all three.
 */
#include "kalvix/prediction/ui/pat_edit_page.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/model/curves/profile_curve_edits.h"
#include "kalvix/model/curves/specification_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/ui/pat_edit_grid.h"
#include "kalvix/prediction/ui/pat_print.h"
#include "kalvix/prediction/ui/pat_wizard.h"
#include "kalvix/setup/ui/tolerance_curve_grid.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace pat_edit_page_local {
// In milliseconds: DoDataExchange checks the duration against 20 s at the low end and
// kLongestProfileTime at the high end.
constexpr __int64 kPatShortestDuration = 20000;
// "Notes", before the notes under the printed grid.
constexpr UINT kPatNotesCaption = 2501;
// SelectSegment finds the shape by this name, not by a stored index, so the constructor and
// GetHighlightSeriesIndex must use the same one.
constexpr const char* kPatHighlightSeries = "ShapeSeries";
// The page's buttons.
constexpr UINT kPatSplitText = 42690;
constexpr UINT kPatAddText = 42691;
constexpr UINT kPatDeleteText = 42692;
constexpr UINT kPatPrintText = 41982;
constexpr UINT kPatPreviewText = 42693;
constexpr UINT kPatCopyFixedText = 42694;
constexpr long kPatDottedPen = 2;
constexpr int kPatGridFaceName = 510;

QPushButton* PatButton(UINT text)
{
    // The view is used up within this one expression, so a temporary string behind it lives long
    // enough.
    return new QPushButton(kalvix::ui::ToQString(std::string_view(LoadStringText(text))));
}

// The layout gets what AddControl returns for the widget; the id is what GetDlgItemAs and the data
// exchange later use to find it.
QWidget* PatEditAdd(CDialog* page, QGridLayout* layout, QWidget* widget, int id, int row, int column)
{
    layout->addWidget(page->AddControl(widget, id), row, column);
    return widget;
}
} // namespace pat_edit_page_local

// A null wizard is accepted: the grid is then left without formatter, options and weighting
// factor, and the unit label stays empty.
CProfileAdjustedTemperatureWizardEdit::CProfileAdjustedTemperatureWizardEdit(CProfileAdjustedTemperatureWizard* wizard)
    : CReflowToleranceCurveWizardEdit(wizard, 1, IDD_PAT), m_pPatWizard(wizard)
{
    using namespace pat_edit_page_local;
    m_nHelpId = IDD_PAT;
    // Only the profile itself is dragged, and its last point is the
    // profile's end.
    m_bDragAllTraces = 0;
    m_bLastPointSetsDuration = 1;
    // The inherited grid gives way to m_pPatGrid. ReloadCurve and OnActivatePage hide it again
    // after calling inherited code.
    if (m_pGrid != nullptr)
        m_pGrid->setVisible(false);
    if (QWidget* reset = GetDlgItemAs<QWidget>(IDC_RESET_BANDS))
        reset->setVisible(false);
    // If the inherited layout is not a QGridLayout this is null, and the fields and buttons below
    // are not created, though m_pPatGrid still is.
    auto* layout = qobject_cast<QGridLayout*>(this->layout());
    m_pPatGrid = new CProfileAdjustedTemperatureEditGrid;
    m_pPatGrid->Initialize();
    CGlobalOptions* options = wizard ? wizard->GetGlobalOptions() : nullptr;
    m_pPatGrid->SetUnitsFormatter(wizard ? wizard->GetUnitsFormatter() : nullptr);
    m_pPatGrid->SetOptions(options);
    if (options != nullptr)
        m_pPatGrid->SetWeightingFactor(options->GetProfileAdjustedWeightingPercent());
    if (layout != nullptr) {
        layout->addWidget(AddControl(m_pPatGrid, IDC_PAT_GRID), 3, 0, 1, 3);
        // The grid takes the font the options choose for grids.
        ApplyOptionsGridFont(m_pPatGrid, pat_edit_page_local::kPatGridFaceName, FALSE);
        PatEditAdd(this, layout, new QLineEdit, IDC_DURATION, 4, 0);
        PatEditAdd(this, layout, new QLabel, IDC_DURATION_UNIT, 4, 1);
        PatEditAdd(this, layout, new QLineEdit, IDC_NOTES, 5, 0);
        auto* split = PatButton(kPatSplitText);
        auto* add = PatButton(kPatAddText);
        auto* remove = PatButton(kPatDeleteText);
        PatEditAdd(this, layout, split, IDC_SPLIT, 6, 0);
        PatEditAdd(this, layout, add, IDC_ADD, 6, 1);
        PatEditAdd(this, layout, remove, IDC_DELETE, 6, 2);
        connect(split, &QPushButton::clicked, this, [this] { OnSplitSegment(); });
        connect(add, &QPushButton::clicked, this, [this] { OnAddPoint(); });
        connect(remove, &QPushButton::clicked, this, [this] { OnDeletePoint(); });
        auto* print = PatButton(kPatPrintText);
        auto* preview = PatButton(kPatPreviewText);
        PatEditAdd(this, layout, print, IDC_PRINT, 7, 0);
        PatEditAdd(this, layout, preview, IDC_PREVIEW, 7, 1);
        connect(print, &QPushButton::clicked, this, [this] { PrintCurve(SProfileCurvePrintJob::kPrinter); });
        connect(preview, &QPushButton::clicked, this, [this] { PrintCurve(SProfileCurvePrintJob::kPreview); });
        auto* fixed = PatButton(kPatCopyFixedText);
        PatEditAdd(this, layout, fixed, IDC_COPY_FIXED_UNITS, 7, 2);
        connect(fixed, &QPushButton::clicked, this, [this] { OnCopyInFixedUnits(); });
        // Qt emits editingFinished on Return and also on loss of focus, so it can arrive while the
        // page is being left; OnDurationEdited tests m_bPageShown for that reason.
        connect(GetDlgItemAs<QLineEdit>(IDC_DURATION), &QLineEdit::editingFinished, this,
                [this] { OnDurationEdited(); });
    }
    connect(m_pPatGrid, &CProfileAdjustedTemperatureEditGrid::cellTyped, this,
            [this](int row, int column) { OnGridCellTyped(row, column); });
    if (m_pElement != nullptr) {
        m_pElement->SetPointSize(3);
        // A profile may run for up to ten days: the last point can be dragged that far.
        m_pElement->m_maximumTime = static_cast<double>(kLongestProfileTime);
    }
    if (m_pChart != nullptr) {
        // The selected segment: a dotted transparent rectangle, not in the legend.
        const long index = m_pChart->AddSeries(nullptr, kPatHighlightSeries, scShape);
        CTSeries shape = m_pChart->GetSeries(index);
        shape.SetShapeStyle(0);
        shape.SetShapeTransparent(TRUE);
        shape.SetShowInLegend(FALSE);
        shape.GetOutlinePen().SetStyle(kPatDottedPen);
        // The shape stays hidden until SelectSegment has two points to span.
        shape.SetActive(FALSE);
    }
    if (m_pChart != nullptr)
        m_pChart->SetOnMouseUp([this](const SChartMouseEvent& e) {
            // The pixel position becomes a value of the bottom axis, in the same milliseconds as
            // the point times that OnChartClickedAt compares it with.
            if (e.button == 1 && m_pChart != nullptr)
                OnChartClickedAt(m_pChart->GetAxis(atBottom).CalcPosPoint(e.x));
            return 0;
        });
    if (wizard != nullptr && wizard->GetUnitsFormatter() != nullptr)
        SetDlgItemText(IDC_DURATION_UNIT, CString(TimeUnitLabel(*wizard->GetUnitsFormatter()).c_str()));
}

int CProfileAdjustedTemperatureWizardEdit::IsPageComplete(BOOL /*isCurrent*/)
{
    return m_pPatWizard != nullptr && m_pPatWizard->GetToleranceCurve() != nullptr ? 1 : 0;
}

// Common last step of the edits. It does nothing without a curve, so callers need not check again.
void CProfileAdjustedTemperatureWizardEdit::ReloadCurve(bool newRange)
{
    CToleranceCurve* curve = m_pPatWizard ? m_pPatWizard->GetToleranceCurve() : nullptr;
    if (curve == nullptr)
        return;
    // The duration goes from the curve to the wizard first, because UpdateData(FALSE) below fills
    // the duration field from the wizard and would otherwise show the old value.
    m_pPatWizard->SetDuration(CMilliseconds(GetProfileDuration(*curve)));
    curve->UpdateFullZoom();
    ShowCurve();
    if (m_pGrid != nullptr)
        m_pGrid->setVisible(false);
    if (newRange)
        FitAxesToCurve();
    m_pPatGrid->LayoutCurve(curve);
    UpdateData(FALSE);
    // Comes last because it colours cells of the columns just laid out and clamps the index to the
    // new point count: segment 3 of five points becomes 2 once four are left.
    SelectSegment(m_nSelectedSegment);
}

void CProfileAdjustedTemperatureWizardEdit::OnActivatePage(BOOL show, BOOL forward)
{
    // Set before anything else, so that a duration edit finishing during the page change already
    // sees the new state.
    m_bPageShown = show ? 1 : 0;
    // The page is set up when entered going forward; coming back to it from a later page leaves
    // selection, axes and grid as they were.
    if (show && forward) {
        CReflowToleranceCurveWizardEdit::OnActivatePage(show, forward);
        const bool built = m_pPatWizard != nullptr && m_pPatWizard->GetToleranceCurve() != nullptr;
        m_pPatGrid->setVisible(built);
        if (m_pGrid != nullptr)
            m_pGrid->setVisible(false);
        if (!built)
            return;
        // Only the profile itself is dragged.
        if (m_pElement != nullptr) {
            m_pElement->SetInnerVisible(FALSE);
            m_pElement->SetOuterVisible(FALSE);
        }
        // Set directly, since the ReloadCurve call that follows ends in SelectSegment with this
        // value.
        m_nSelectedSegment = 0;
        ReloadCurve(true);
        return;
    }
    // Leaving forward brings the other traces in line with the ideal one, then stores duration and
    // notes through DoDataExchange. Leaving backward does neither.
    if (!show && forward && m_pPatWizard != nullptr && m_pPatWizard->GetToleranceCurve() != nullptr) {
        CToleranceCurve* curve = m_pPatWizard->GetToleranceCurve();
        CopyIdealToProfileTraces(*curve);
        curve->UpdateFullZoom();
        UpdateData(TRUE);
    }
}

// Refills the values without a new layout, the selection or the axes being touched.
void CProfileAdjustedTemperatureWizardEdit::OnCurveChanged()
{
    if (m_pPatGrid != nullptr)
        m_pPatGrid->FillValues();
    RefreshCurveElement();
}

// Marks one segment in the chart and the grid; a negative index means no selection, which
// PrintCurve uses to clear the marks for a while.
void CProfileAdjustedTemperatureWizardEdit::SelectSegment(int segment)
{
    CToleranceCurve* curve = m_pPatWizard ? m_pPatWizard->GetToleranceCurve() : nullptr;
    const int points = curve != nullptr ? GetProfilePointCount(*curve) : 0;
    // The last segment starts at the last point but one, so with four points an index of 5 becomes
    // 2. The inner max keeps the limit at 0 when there are fewer than two points.
    if (segment >= 0)
        segment = std::min(segment, std::max(points - 2, 0));
    m_nSelectedSegment = segment;
    const long index = GetHighlightSeriesIndex();
    if (index >= 0) {
        CTSeries shape = m_pChart->GetSeries(index);
        const SpecificationPoints chain = curve != nullptr ? ReadSpecificationPoints(curve->GetIdealTrace())
                                                           : SpecificationPoints();
        // A segment needs both its ends. With no curve or a single point the index may be 0 here,
        // yet the shape is switched off.
        const bool shown = segment >= 0 && segment + 1 < static_cast<int>(chain.size());
        if (shown) {
            const CUnitsFormatter* formatter = m_pPatWizard->GetUnitsFormatter();
            // Point values are held in Celsius, so the rectangle's corners are converted to the
            // user's display unit; the times stay in milliseconds.
            auto display = [formatter](double celsius) {
                return formatter != nullptr ? formatter->ConvertTemperatureForDisplay(celsius) : celsius;
            };
            const SSpecificationPoint& a = chain[static_cast<std::size_t>(segment)];
            const SSpecificationPoint& b = chain[static_cast<std::size_t>(segment) + 1];
            shape.SetShapeBounds(static_cast<double>(a.time), display(a.value), static_cast<double>(b.time),
                                 display(b.value));
        }
        shape.SetActive(shown ? TRUE : FALSE);
    }
    // The grid's temperatures in black, the selected segment's first point
    // in blue.
    if (m_pPatGrid != nullptr && points > 0) {
        // Colours are no typing: the grid tells nothing meanwhile.
        const BOOL notifying = m_pPatGrid->IsNotificationEnabled(GXNB_STYLECHANGED);
        m_pPatGrid->EnableNotification(GXNB_STYLECHANGED, FALSE);
        const ROWCOL row = CProfileAdjustedTemperatureEditGrid::kTemperatureRow;
        // Point i sits in column i + 1, and the range is cut to the columns the grid has, in case
        // the curve has gained points since the last layout.
        const ROWCOL last = std::min<ROWCOL>(static_cast<ROWCOL>(points), m_pPatGrid->GetColCount());
        // All temperatures turn black first, which removes the blue of the previous selection.
        if (last >= 1)
            m_pPatGrid->SetStyleRange(CGXRange(row, 1, row, last), CGXStyle().SetTextColor(RGB(0, 0, 0)));
        if (segment >= 0) {
            m_pPatGrid->SetCurrentCell(row, static_cast<ROWCOL>(segment + 1));
            m_pPatGrid->SetStyleRange(CGXRange(row, static_cast<ROWCOL>(segment + 1)),
                                      CGXStyle().SetTextColor(RGB(0, 0, 255)));
        }
        m_pPatGrid->EnableNotification(GXNB_STYLECHANGED, notifying);
    }
    // Deleting takes the segment's first point, hence not segment 0, and must leave at least two
    // points. With three points only segment 1 enables the button.
    EnableDlgItem(IDC_DELETE, points > 2 && segment > 0);
}

long CProfileAdjustedTemperatureWizardEdit::GetHighlightSeriesIndex() const
{
    return m_pChart != nullptr ? m_pChart->FindSeries(nullptr, pat_edit_page_local::kPatHighlightSeries) : -1;
}

void CProfileAdjustedTemperatureWizardEdit::OnChartClickedAt(double timeMs)
{
    CToleranceCurve* curve = m_pPatWizard ? m_pPatWizard->GetToleranceCurve() : nullptr;
    if (curve == nullptr)
        return;
    const SpecificationPoints points = ReadSpecificationPoints(curve->GetIdealTrace());
    if (points.empty())
        return;
    // With points at 0, 60000 and 120000 ms, a click at 75000 gives segment 1, and so does one
    // exactly at 120000. A click on a shared point, such as 60000, picks the later segment. Times
    // before the first point match nothing and keep 0.
    int segment = 0;
    // This index is one past the last segment; SelectSegment clamps it, here from 2 to 1.
    if (timeMs > static_cast<double>(points.back().time))
        segment = static_cast<int>(points.size()) - 1;
    else
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            if (timeMs >= static_cast<double>(points[i].time))
                segment = static_cast<int>(i);
    SelectSegment(segment);
}

void CProfileAdjustedTemperatureWizardEdit::OnSplitSegment()
{
    CToleranceCurve* curve = m_pPatWizard ? m_pPatWizard->GetToleranceCurve() : nullptr;
    // The tests run left to right, so SplitProfileSegment gets neither a null curve nor a negative
    // segment. A refused split leaves the display as it is.
    if (curve == nullptr || m_nSelectedSegment < 0 || !SplitProfileSegment(*curve, m_nSelectedSegment))
        return;
    // The axes keep their range after a split or a deletion, while adding a point, typing a cell
    // and rescaling refit them.
    ReloadCurve(false);
}

void CProfileAdjustedTemperatureWizardEdit::OnAddPoint()
{
    CToleranceCurve* curve = m_pPatWizard ? m_pPatWizard->GetToleranceCurve() : nullptr;
    if (curve == nullptr || !AppendProfilePoint(*curve))
        return;
    ReloadCurve(true);
}

void CProfileAdjustedTemperatureWizardEdit::OnDeletePoint()
{
    CToleranceCurve* curve = m_pPatWizard ? m_pPatWizard->GetToleranceCurve() : nullptr;
    // The segment index doubles as the index of the point to delete, the one shown in blue.
    if (curve == nullptr || !DeleteProfilePoint(*curve, m_nSelectedSegment))
        return;
    ReloadCurve(false);
}

void CProfileAdjustedTemperatureWizardEdit::OnGridCellTyped(int row, int column)
{
    CToleranceCurve* curve = m_pPatWizard ? m_pPatWizard->GetToleranceCurve() : nullptr;
    const CUnitsFormatter* formatter = m_pPatWizard ? m_pPatWizard->GetUnitsFormatter() : nullptr;
    // Column 0 holds no point, so it is refused before column - 1 could give -1.
    if (curve == nullptr || formatter == nullptr || column < 1)
        return;
    const std::string text(m_pPatGrid->GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)).GetString());
    const int point = column - 1;
    // The row decides how the text is read: the temperature row as a temperature, the time row as
    // a point's time, and other rows as an interval.
    if (row == CProfileAdjustedTemperatureEditGrid::kTemperatureRow) {
        double celsius = 0.0;
        if (formatter->ParseTemperature(text, celsius, false))
            SetProfilePointTemperature(*curve, point, celsius);
    } else {
        std::int64_t ms = 0;
        if (formatter->ParseTimeText(text, ms, true, 0)) {
            if (row == CProfileAdjustedTemperatureEditGrid::kTimeRow)
                SetProfilePointTime(*curve, point, ms);
            else
                SetProfileInterval(*curve, point + 1, ms);
        }
    }
    // Runs even if the text could not be parsed, so that the grid is laid out from the curve again
    // and does not keep the rejected entry.
    ReloadCurve(true);
}

void CProfileAdjustedTemperatureWizardEdit::OnDurationEdited()
{
    CToleranceCurve* curve = m_pPatWizard ? m_pPatWizard->GetToleranceCurve() : nullptr;
    // UpdateData(TRUE) both validates the field and stores the new duration in the wizard, from
    // where the next statement reads it. If it fails, the curve keeps its points.
    if (curve == nullptr || !m_bPageShown || !UpdateData(TRUE))
        return;
    RescaleProfileDuration(*curve, m_pPatWizard->GetDuration().GetMilliseconds());
    ReloadCurve(true);
}

void CProfileAdjustedTemperatureWizardEdit::OnPointMoved(const SToleranceCurvePointMovedEvent& event)
{
    // Only the profile itself is dragged; the other traces take its points.
    if (event.band != CToleranceCurve::traceIdeal)
        return;
    // The inherited handling comes first; the time, the other traces and the grid are brought up
    // to date after it.
    CReflowToleranceCurveWizardEdit::OnPointMoved(event);
    CToleranceCurve* curve = event.curve;
    if (curve == nullptr)
        return;
    // A drag that changes the value alone leaves the time as it is, and so does a drag of point 0.
    // The axis position is a double and loses its fraction of a millisecond here.
    if (event.time != nullptr && event.mode != CGToleranceCurve::kEditValue && event.point > 0)
        SetProfilePointTime(*curve, event.point, static_cast<long long>(*event.time));
    CopyIdealToProfileTraces(*curve);
    m_pPatGrid->FillValues();
    // The dragged point's segment becomes the selected one; for the last point the index is
    // clamped to the segment ending there.
    SelectSegment(event.point);
}

void CProfileAdjustedTemperatureWizardEdit::DoDataExchange(CDataExchange* pDX)
{
    CReflowToleranceCurveWizardEdit::DoDataExchange(pDX);
    // A time, an interval or a temperature still being typed counts as typed.
    if (pDX->m_bSaveAndValidate && m_pPatGrid != nullptr)
        DDV_Grid(pDX, m_pPatGrid);
    // Without a formatter the duration cannot be converted to text, and the notes are not
    // exchanged either.
    if (m_pPatWizard == nullptr || m_pPatWizard->GetUnitsFormatter() == nullptr)
        return;
    // Duration and notes travel through locals: filled from wizard and curve, written to the
    // fields on load, and overwritten from the fields on save. They are stored after the range
    // check.
    CMilliseconds duration = m_pPatWizard->GetDuration();
    CUnitsExchange::DDX_Time(pDX, IDC_DURATION, duration);
    CToleranceCurve* curve = m_pPatWizard->GetToleranceCurve();
    CString notes = curve != nullptr ? curve->GetNotes() : CString();
    DDX_Text(pDX, IDC_NOTES, notes);
    if (!pDX->m_bSaveAndValidate)
        return;
    CUnitsExchange::DDV_Time(pDX, duration.GetMilliseconds(), CMilliseconds(pat_edit_page_local::kPatShortestDuration),
                             CMilliseconds(kLongestProfileTime));
    m_pPatWizard->SetDuration(duration);
    if (curve != nullptr)
        curve->SetNotes(notes);
}

int CProfileAdjustedTemperatureWizardEdit::PrintCurve(int output, const CString& pdfPath)
{
    CToleranceCurve* curve = m_pPatWizard ? m_pPatWizard->GetToleranceCurve() : nullptr;
    if (curve == nullptr || m_pChart == nullptr || m_pPatWizard->GetGlobalOptions() == nullptr)
        return 0;
    // Clearing the selection overwrites m_nSelectedSegment with -1, so it is kept here for the
    // restore after printing.
    const int selected = m_nSelectedSegment;
    SelectSegment(-1);
    SProfileCurvePrintJob job;
    job.curve = curve;
    job.chart = m_pChart;
    job.output = output;
    // The job points at the caller's string, the page's grid and the wizard's curve, so a printer
    // must be done with them when it returns.
    job.pdfPath = &pdfPath;
    job.parent = this;
    // The grid prints below the chart, the notes as typed on a line after it.
    job.grid = m_pPatGrid;
    CString notes;
    // Read from the field and not from the curve, which receives the notes only when the page's
    // data is saved.
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_NOTES))
        notes = kalvix::ui::ToCString(edit->text());
    job.gridCaption = CString(LoadStringText(pat_edit_page_local::kPatNotesCaption).c_str()) + ": " + notes;
    const int pages = PrintProfileCurve(job);
    SelectSegment(selected);
    return pages;
}

void CProfileAdjustedTemperatureWizardEdit::OnCopyInFixedUnits()
{
    CUnitsFormatter* formatter = m_pPatWizard ? m_pPatWizard->GetUnitsFormatter() : nullptr;
    if (formatter == nullptr)
        return;
    // OnCopyTraces takes no units, so the fixed ones are set on the wizard's own formatter. All
    // three settings are saved first and put back right after the copy, since the rest of the page
    // formats with the same object.
    const int unit = formatter->GetTemperatureUnit();
    const int timeFormat = formatter->GetTimeUnit();
    const int decimals = formatter->GetTemperatureDecimals();
    formatter->SetTemperatureUnit(0);
    formatter->SetTimeUnit(4);
    formatter->SetTemperatureDecimals(6);
    OnCopyTraces();
    formatter->SetTemperatureUnit(unit);
    formatter->SetTimeUnit(timeFormat);
    formatter->SetTemperatureDecimals(decimals);
}
