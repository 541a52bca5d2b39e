/*
 * Builds one result item of an analysis page: a title with a note beside it, the result grid below
 * and the product picture at the grid's right. MakeResultGrid turns a kind into a grid, and
 * CreateResultGrid places that grid, hands it the run, the trend and the units, and fills it
 * through FillGridFitted. OnPageUpdate decides whether the present grid stays or is dropped and
 * made anew by the derived class's CreateContents. The picture needs a grid first, because its
 * place is measured from the grid's right edge. Questions about probes, sorting and view switching
 * are answered from the results set or the analysis's display options, with a fixed answer when
 * these are null.
 */
#include "kalvix/analysisui/ui/analysis_view_page_item.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/model/probes/probe_result.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/gdi_objects.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_area_under_curve_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_bake_chart_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_cabm_results_set_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_easy_recipe_prediction_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_chill_results_set_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_f0_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_furnace_survey_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_humidity_results_set_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_hwi_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_maximum_minimum_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_peak_difference_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_qi_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_ramp_up_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_reflow_marquon_grids.h"
#include "kalvix/analysisui/ui/result_grids/analysis_reflow_results_set_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_rise_fall_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_slope_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_solar_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_time_at_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_vantrel_value_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_vekfile_viewer_results_set_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_wave_solder_grid.h"
#include "kalvix/analysisui/ui/result_grids/trend_analysis_grid.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

namespace {
// A border and both scroll bars.
constexpr DWORD kResultGridStyle = 0x00800000 | 0x00200000 | 0x00100000;
} // namespace

// Picks the grid class by a switch on the kind. The negative kinds declared in the header stand
// for whole results sets or a trend, the others for the type of a single analysis. controlId is
// written only when a grid is made, so a caller that may get null has to initialise it first.
std::unique_ptr<CAnalysisGrid> MakeResultGrid(CAnalysisViewPageItem* item, int analysisType, unsigned& controlId)
{
    const CAnalysisView* view = item != nullptr && item->GetPage() != nullptr ? item->GetPage()->GetAnalysisView() : nullptr;
    if (view == nullptr)
        return nullptr;
    const CProbeColors* colours = view->GetProbeColours();
    CAnalysisViewOptions* options = view->GetViewOptions();
    // The grids get the parent of the view, not the view itself, as the object to notify. It is
    // null when the view has no parent widget.
    QObject* notify = view->parentWidget();
    switch (analysisType) {
    case 2:
        controlId = CAnalysisMaximumMinimumGrid::kControlId;
        return std::make_unique<CAnalysisMaximumMinimumGrid>(item, colours, options, notify);
    case kVekfileViewerGrid:
        controlId = CAnalysisVekfileViewerResultsSetGrid::kControlId;
        return std::make_unique<CAnalysisVekfileViewerResultsSetGrid>(item, colours, options, notify);
    case kChillResultsSetGrid:
        controlId = CAnalysisChillResultsSetGrid::kControlId;
        return std::make_unique<CAnalysisChillResultsSetGrid>(item, colours, options, notify);
    // A single humidity analysis and a whole humidity results set share one grid class and one
    // control id.
    case CAnalysisHumidityResultsSetGrid::kHumidityAnalysisType:
    case kHumidityResultsSetGrid:
        controlId = CAnalysisHumidityResultsSetGrid::kControlId;
        return std::make_unique<CAnalysisHumidityResultsSetGrid>(item, colours, options, notify);
    case kTrendAnalysisGrid:
        controlId = CTrendAnalysisGrid::kControlId;
        return std::make_unique<CTrendAnalysisGrid>(item, colours, options, notify);
    case kEasyRecipePredictionGrid:
        controlId = CAnalysisEasyRecipePredictionResultsSetGrid::kControlId;
        return std::make_unique<CAnalysisEasyRecipePredictionResultsSetGrid>(item, colours, options, notify);
    case kCABMResultsSetGrid:
        controlId = CAnalysisCABMResultsSetGrid::kControlId;
        return std::make_unique<CAnalysisCABMResultsSetGrid>(item, colours, options, notify);
    case kReflowResultsSetGrid:
        controlId = CAnalysisReflowResultsSetGrid::kControlId;
        return std::make_unique<CAnalysisReflowResultsSetGrid>(item, colours, options, notify);
    case 3:
        controlId = CAnalysisTimeAtGrid::kControlId;
        return std::make_unique<CAnalysisTimeAtGrid>(item, colours, options, notify);
    case 4:
        controlId = CAnalysisRiseFallGrid::kControlId;
        return std::make_unique<CAnalysisRiseFallGrid>(item, colours, options, notify);
    case 5:
        controlId = CAnalysisSlopeGrid::kControlId;
        return std::make_unique<CAnalysisSlopeGrid>(item, colours, options, notify);
    case 6:
        controlId = CAnalysisPeakDifferenceGrid::kControlId;
        return std::make_unique<CAnalysisPeakDifferenceGrid>(item, colours, options, notify);
    case 7:
        controlId = CAnalysisVantrelValueGrid::kControlId;
        return std::make_unique<CAnalysisVantrelValueGrid>(item, colours, options, notify);
    case 8:
        controlId = CAnalysisHWIGrid::kControlId;
        return std::make_unique<CAnalysisHWIGrid>(item, colours, options, notify);
    case 9:
        controlId = CAnalysisQIGrid::kControlId;
        return std::make_unique<CAnalysisQIGrid>(item, colours, options, notify);
    case 10:
        controlId = CAnalysisF0Grid::kControlId;
        return std::make_unique<CAnalysisF0Grid>(item, colours, options, notify);
    case 11:
        controlId = CAnalysisBakeChartGrid::kControlId;
        return std::make_unique<CAnalysisBakeChartGrid>(item, colours, options, notify);
    case 12:
        controlId = CAnalysisAreaUnderCurveGrid::kControlId;
        return std::make_unique<CAnalysisAreaUnderCurveGrid>(item, colours, options, notify);
    // This is the only kind whose grid also depends on the run. With no run in the view the
    // profile grid is made.
    case 17:
        // A baseline run shows its own facts; a survey run its differences.
        if (view->GetVekfile() != nullptr &&
            view->GetVekfile()->GetRunType() == CAnalysisReflowMarquonBaselineGrid::kBaselineRunType) {
            controlId = CAnalysisReflowMarquonBaselineGrid::kControlId;
            return std::make_unique<CAnalysisReflowMarquonBaselineGrid>(item, colours, options, notify);
        }
        controlId = CAnalysisReflowMarquonProfileGrid::kControlId;
        return std::make_unique<CAnalysisReflowMarquonProfileGrid>(item, colours, options, notify);
    case 18:
        controlId = CAnalysisFurnaceSurveyGrid::kControlId;
        return std::make_unique<CAnalysisFurnaceSurveyGrid>(item, colours, options, notify);
    case CAnalysisWaveSolderGrid::kWaveSolderType:
        controlId = CAnalysisWaveSolderGrid::kControlId;
        return std::make_unique<CAnalysisWaveSolderGrid>(item, colours, options, notify);
    case 26:
        controlId = CAnalysisRampUpGrid::kControlId;
        return std::make_unique<CAnalysisRampUpGrid>(item, colours, options, notify);
    case 27:
        controlId = CAnalysisSolarGrid::kControlId;
        return std::make_unique<CAnalysisSolarGrid>(item, colours, options, notify);
    // A kind without a case leaves controlId as it was. CreateResultGrid then returns FALSE and
    // the item has no grid.
    default:
        return nullptr;
    }
}

// The page becomes the Qt parent and so deletes the item. The view's options are fetched once,
// here: without a page or a view m_pOptions stays null, and the picture methods then do nothing.
// The run is not taken from the set but given later through SetVekfile or CreateGridOfKind.
CAnalysisViewPageItem::CAnalysisViewPageItem(CAnalysisViewPage* page, CResultsSet* set, CAnalysis* analysis)
    : QWidget(page), m_page(page), m_pAnalysis(analysis), m_set(set)
{
    if (CAnalysisView* view = GetAnalysisView())
        m_pOptions = view->GetViewOptions();
}

// Defaulted here and not in the header, because the unique_ptr member needs the complete
// CAnalysisGrid to delete it and the header only declares that class.
CAnalysisViewPageItem::~CAnalysisViewPageItem() = default;

CAnalysisView* CAnalysisViewPageItem::GetAnalysisView() const
{
    return m_page != nullptr ? m_page->GetAnalysisView() : nullptr;
}

// A null argument returns TRUE but leaves the place free, so a later call can still set the
// analysis.
BOOL CAnalysisViewPageItem::SetAnalysis(CAnalysis* analysis)
{
    if (m_pAnalysis != nullptr)
        return FALSE;
    m_pAnalysis = analysis;
    return TRUE;
}

// The condition covers all three tests before the choice is made. A set of three analyses with no
// analysis chosen gives 0; the same set with one chosen, a set of one, or no set at all gives 1.
int CAnalysisViewPageItem::ShowsSingleAnalysis() const
{
    return m_set != nullptr && m_set->GetAnalysisCount() > 1 && m_pAnalysis == nullptr ? 0 : 1;
}

void CAnalysisViewPageItem::DestroyGrid()
{
    m_grid.reset();
}

// Only an existing grid can escape the rebuild. On a results hint a grid that has rows is fitted
// again and kept, while one without rows is made anew. Other hints, such as the one
// ToggleAlternateView sends, go straight to the rebuild.
void CAnalysisViewPageItem::OnPageUpdate(int hint)
{
    if (m_grid) {
        if (hint == kPageUpdateResults) {
            // Results changed: a grid with rows only fits itself again.
            if (m_grid->GetRowCount() > 0) {
                m_grid->ResizeToParent(m_grid.get(), 0, 0);
                return;
            }
        } else if (hint == kPageUpdatePeriodic) {
            // A periodic hint rebuilds the grid only for a real-time run. For a finished run, or
            // with no run, the present grid stays untouched.
            if (m_pVekfile == nullptr || !m_pVekfile->IsRealTime())
                return;
        }
    }
    // m_grid is already empty when CreateContents runs, so if that makes no grid the item is left
    // without one and does not keep the old one on show.
    DestroyGrid();
    CreateContents();
}

// Only turns the grid and does not refill it; SwapOrientation does both. TRUE comes back even when
// there is no grid, so the result does not tell whether anything turned.
BOOL CAnalysisViewPageItem::ToggleGridOrientation()
{
    if (m_grid)
        m_grid->ToggleOrientation();
    return TRUE;
}

// The two fallbacks differ: an item without a results set counts as one probe, a set without a run
// as none. The run asked is the set's own, not m_pVekfile.
int CAnalysisViewPageItem::GetProbeCount() const
{
    if (m_set == nullptr)
        return 1;
    const CVekfile* run = m_set->GetVekfile();
    return run != nullptr ? run->GetProbeCount() : 0;
}

// Only the exact value 1 counts as offered. GetAlternateViewIndex and ToggleAlternateView make the
// same test, so the three have to be changed together.
BOOL CAnalysisViewPageItem::HasAlternateView() const
{
    const CAnalysisDisplayOptions* options = GetDisplayOptions();
    return options != nullptr && options->IsViewSwitchOffered() == 1 ? TRUE : FALSE;
}

// index is written only when TRUE is returned. It may be null when the caller just wants to know
// whether there is another view.
BOOL CAnalysisViewPageItem::GetAlternateViewIndex(int* index) const
{
    const CAnalysisDisplayOptions* options = GetDisplayOptions();
    if (options == nullptr || options->IsViewSwitchOffered() != 1)
        return FALSE;
    if (index != nullptr)
        *index = options->GetViewSwitchValue();
    return TRUE;
}

int CAnalysisViewPageItem::CanToggleOrientation() const
{
    const CAnalysisDisplayOptions* options = GetDisplayOptions();
    return options != nullptr ? options->IsOrientationSwitchable() : 0;
}

CAnalysisDisplayOptions* CAnalysisViewPageItem::GetDisplayOptions() const
{
    return m_pAnalysis != nullptr ? m_pAnalysis->GetDisplayOptions() : nullptr;
}

// A title set by SetTitle wins. The analysis's name is used only when a run is set as well;
// otherwise the title is empty, and CreateTitle then measures a width of 0.
CString CAnalysisViewPageItem::GetTitle() const
{
    if (!m_strTitle.IsEmpty())
        return m_strTitle;
    if (m_pAnalysis != nullptr && m_pVekfile != nullptr)
        return m_pAnalysis->GetName();
    return CString();
}

// 99 is the answer for an item without an analysis, so callers get a number in each case and need
// not test for null.
int CAnalysisViewPageItem::GetAnalysisType() const
{
    return m_pAnalysis != nullptr ? m_pAnalysis->GetType() : 99;
}

int CAnalysisViewPageItem::GetSortBy() const
{
    const CAnalysisDisplayOptions* options = GetDisplayOptions();
    return options != nullptr ? options->GetSortBy() : 0;
}

// The index is not checked against the probe count here. A null probe result, like a missing set
// or run, counts as not enabled.
BOOL CAnalysisViewPageItem::IsProbeEnabled(unsigned index) const
{
    const CVekfile* run = m_set != nullptr ? m_set->GetVekfile() : nullptr;
    const CProbeResult* probe = run != nullptr ? run->GetProbeResult(static_cast<int>(index)) : nullptr;
    return probe != nullptr && probe->IsEnabled() ? TRUE : FALSE;
}

// The extent is the grid's fitted rectangle, widened when the title is longer. With a grid 80 wide
// and a title of 120, right becomes left + 120. Without a grid the result is empty and
// m_lastExtent keeps its earlier value.
CRect CAnalysisViewPageItem::GetItemRect()
{
    if (!m_grid)
        return CRect(0, 0, 0, 0);
    CRect extent = *m_grid->GetFitRect();
    if (extent.Width() < m_nTitleWidth)
        extent.right = extent.left + m_nTitleWidth;
    m_lastExtent = extent;
    return extent;
}

// Goes with HasSortButton, which answers FALSE in this class. Neither pointer is written, so a
// kind that offers the button has to override both methods.
BOOL CAnalysisViewPageItem::GetSortButtonBitmaps(int*, int*) const
{
    return FALSE;
}

// A set of several analyses may run past the item's right edge. FillGridFitted and resizeEvent
// then allow the grid 10000 pixels more than the item's width.
BOOL CAnalysisViewPageItem::IsGridWidthLimited() const
{
    return m_set != nullptr && m_set->GetAnalysisCount() > 1 ? FALSE : TRUE;
}

// Does nothing until CreateTitle has made both labels. A textId of 0 shows the note again with the
// text it already has.
void CAnalysisViewPageItem::ShowNote(BOOL show, unsigned textId)
{
    if (m_pNoteStatic == nullptr || m_pNoteIcon == nullptr)
        return;
    if (show) {
        if (textId != 0)
            m_pNoteStatic->setText(QStringLiteral(" ") + kalvix::ui::ToQString(kalvix::ui::LoadKitString(textId)));
        m_pNoteStatic->show();
        m_pNoteIcon->show();
    } else {
        m_pNoteStatic->hide();
        m_pNoteIcon->hide();
    }
}

// The label only ever grows here. At a width of 630, a text that needs 700 makes it 700 wide, and
// one that needs 200 leaves it at 630. The plain text also goes into the tool tip.
void CAnalysisViewPageItem::ShowNoteText(const QString& text)
{
    if (m_pNoteStatic == nullptr || m_pNoteIcon == nullptr)
        return;
    m_pNoteStatic->setText(QStringLiteral(" ") + text);
    m_pNoteStatic->setToolTip(text);
    // A long note is read whole: the label grows to it.
    m_pNoteStatic->resize(std::max(m_pNoteStatic->width(), m_pNoteStatic->sizeHint().width()), m_pNoteStatic->height());
    m_pNoteStatic->show();
    m_pNoteIcon->show();
}

// The state flips between 0 and 1, and any value other than 0 becomes 0. It is stored before the
// update, so that the new contents are made with the switched state already in place.
BOOL CAnalysisViewPageItem::ToggleAlternateView()
{
    CAnalysisDisplayOptions* options = GetDisplayOptions();
    if (options == nullptr || options->IsViewSwitchOffered() != 1)
        return FALSE;
    options->SetViewSwitchState(options->GetViewSwitchState() == 0 ? 1 : 0);
    OnPageUpdate(kPageUpdateAlternateView);
    return TRUE;
}

// The run comes from the results set. -1 is returned when there is no set or no run.
int CAnalysisViewPageItem::FindProbeIndex(int probeNumber) const
{
    const CVekfile* run = m_set != nullptr ? m_set->GetVekfile() : nullptr;
    return run != nullptr ? run->FindProbeIndex(probeNumber) : -1;
}

// Can be called repeatedly: each label is made only once, while the note's visibility and the
// picture are brought up to date on each call. A title changed after the first call therefore does
// not reach the label.
BOOL CAnalysisViewPageItem::CreateTitle()
{
    CAnalysisView* view = GetAnalysisView();
    if (view == nullptr)
        return FALSE;
    if (m_pTitleStatic == nullptr) {
        m_pTitleStatic = new QLabel(this);
        m_pTitleStatic->setFont(view->CreateItemFont(kItemFontFace, 700));
        m_pTitleStatic->setText(kalvix::ui::ToQString(GetTitle()));
        const QFontMetrics metrics(m_pTitleStatic->font());
        // The width is measured with the label's own bold font, so font and text must be set
        // before this. GetItemRect and the note's position both use the result.
        m_nTitleWidth = metrics.horizontalAdvance(m_pTitleStatic->text());
        m_pTitleStatic->setGeometry(0, 0, m_nTitleWidth + 4, metrics.height() + 2);
        m_pTitleStatic->show();
    }
    // The icon stands 20 pixels after the title and the note's text 20 further on. For a title 100
    // wide that is x = 120 and x = 140.
    const int x = m_nTitleWidth + 20;
    if (m_pNoteStatic == nullptr) {
        m_pNoteStatic = new QLabel(this);
        m_pNoteStatic->setFont(view->CreateItemFont(kItemFontFace, 400));
        m_pNoteStatic->setText(QStringLiteral(" ")
                               + kalvix::ui::ToQString(kalvix::ui::LoadKitString(IDS_ITEM_NOTE_LINE_SPEED)));
        m_pNoteStatic->setGeometry(x + 20, 0, 630, 14);
    }
    if (m_pNoteIcon == nullptr) {
        m_pNoteIcon = new QLabel(this);
        CBitmap icon;
        // If the bitmap can't be loaded the label stays without a picture, but it still has to
        // exist, as ShowNote works only when both note labels do.
        if (LoadMappedBitmap(&icon, IDB_ITEM_NOTE_ICON))
            m_pNoteIcon->setPixmap(QPixmap::fromImage(icon.Image()));
        m_pNoteIcon->setGeometry(x, 0, 18, 16);
    }
    // An item of type 18 starts with the note hidden whatever the line speeds are. For the others
    // the view decides.
    ShowNote(GetAnalysisType() == 18 ? FALSE : (view->HasLineSpeedMismatch() ? TRUE : FALSE), IDS_ITEM_NOTE_LINE_SPEED);
    CreatePicture();
    return TRUE;
}

// Every condition must hold, among them m_bShowsPicture. That starts at 0, so a kind without a
// picture need do nothing.
void CAnalysisViewPageItem::CreatePicture()
{
    CAnalysisView* view = GetAnalysisView();
    if (!m_grid || view == nullptr || m_pOptions == nullptr || m_pVekfile == nullptr
        || m_pVekfile->GetProduct() == nullptr || !m_bShowsPicture || !m_pOptions->m_bShowProductImage)
        return;
    // The label is made once and kept. If the view has no picture to give, m_pPicture stays null
    // and the next call asks again.
    if (m_pPicture == nullptr) {
        CRect target(0, 0, m_pOptions->m_nProductImageWidth, m_pOptions->m_nProductImageHeight);
        view->RequestProductPicture(&target, m_pVekfile);
        if (const QPixmap* picture = view->GetProductPicture()) {
            auto* label = new QLabel(this);
            label->setObjectName(QStringLiteral("33906"));
            label->setAutoFillBackground(false);
            label->setPixmap(*picture);
            m_pPicture = label;
        }
    }
    PositionPicture();
}

void CAnalysisViewPageItem::PositionPicture()
{
    if (!m_grid || m_pOptions == nullptr || m_pPicture == nullptr)
        return;
    // Qt's right() is the last pixel inside the rectangle, hence the + 1 to get the edge.
    const int gridRight = m_grid->geometry().right() + 1;
    // The picture is shown only when it fits whole. With the grid's edge at 500 and an image 200
    // wide, the item must be at least 715 wide; at 714 the picture is hidden.
    if (gridRight + 15 + m_pOptions->m_nProductImageWidth <= width()) {
        m_pPicture->setGeometry(gridRight + 15, kItemTitleBand, m_pOptions->m_nProductImageWidth,
                                m_pOptions->m_nProductImageHeight);
        m_pPicture->show();
    } else {
        m_pPicture->hide();
    }
}

// Without a view the old grid stays. Once MakeResultGrid has been called the old grid is gone,
// even when the kind has no grid and FALSE is returned.
BOOL CAnalysisViewPageItem::CreateResultGrid(int kind, unsigned controlId)
{
    CAnalysisView* view = GetAnalysisView();
    if (view == nullptr)
        return FALSE;
    unsigned id = 0;
    m_grid = MakeResultGrid(this, kind, id);
    if (!m_grid)
        return FALSE;
    m_grid->Create(kResultGridStyle, CRect(0, m_nGridTop, 10, 10), this, controlId != 0 ? controlId : id);
    if (view->GetUnitsFormatter() != nullptr)
        m_grid->SetInternational(const_cast<CUnitsFormatter*>(view->GetUnitsFormatter()));
    // Run and trend are handed over before InitialiseGrid and FillGrid, so both steps find them in
    // place. Either may be null.
    m_grid->SetVekfile(m_pVekfile);
    m_grid->SetTrendAnalysis(m_pTrendAnalysis);
    // A survey shows the set point its parameters have selected.
    if (auto* survey = dynamic_cast<CAnalysisFurnaceSurveyGrid*>(m_grid.get());
        survey != nullptr && m_pAnalysis != nullptr && m_pVekfile != nullptr) {
        // The selected set point is looked up by the analysis's type and instance in the run's own
        // recipe. If any link of the chain is missing the grid keeps the set point it has.
        const CProcessFile* file = m_pVekfile->GetProcessFile();
        const CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
        if (const auto* parameters = recipe != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                                                             recipe->FindAnalysisParameters(m_pAnalysis->GetType(),
                                                                                            m_pAnalysis->GetInstance()))
                                                       : nullptr)
            survey->SetSetPointIndex(parameters->GetSelectedSetPoint());
    }
    m_grid->InitialiseGrid(m_grid.get());
    FillGridFitted();
    m_grid->show();
    return TRUE;
}

// The old grid goes first, so a null run leaves the item empty but keeps the earlier m_pVekfile. A
// run that is given stays the item's run even if the kind has no grid.
bool CAnalysisViewPageItem::CreateGridOfKind(CVekfile* run, int kind)
{
    m_grid.reset();
    if (run == nullptr)
        return false;
    m_pVekfile = run;
    return CreateResultGrid(kind, 0) != FALSE;
}

void CAnalysisViewPageItem::RebuildGrid()
{
    if (m_grid)
        FillGridFitted();
}

// m_grid must not be null; the callers test it or have just made it.
void CAnalysisViewPageItem::FillGridFitted()
{
    m_grid->FillGrid();
    // The headings' heights were laid out for the original font: a heading
    // (the top row and the rows frozen under it) that wraps onto more lines
    // in this one gets the room, and the grid is fitted to the page again.
    bool grew = false;
    // Row 0 is the top heading, so one frozen row means rows 0 and 1 are measured. The second
    // bound stops the loop when the grid has fewer rows than it freezes. The grow call stands left
    // of the ||, because on the right it would be skipped once a row had grown.
    for (ROWCOL row = 0; row <= m_grid->GetFrozenRows() && row <= m_grid->CGXGridCore::GetRowCount(); ++row)
        grew = m_grid->GrowRowHeightToFitText(row) || grew;
    // A hidden item is not fitted here; resizeEvent makes the same fit from the item's size.
    if (grew && isVisible() && m_grid->GetRowCount() > 0) {
        // For an item 800 by 400 with the grid top at 19 the height is 376. The right edge is 797
        // when the width is limited and 10800 when not.
        CRect rect(0, 0, width(), height() - m_nGridTop - 5);
        rect.right = IsGridWidthLimited() ? width() - 3 : width() + 10000;
        if (rect.Height() > 0)
            m_grid->ResizeToFitRect(rect);
    }
}

// The grid is refilled only after it has really turned. If it refuses, its contents stay as they
// were.
bool CAnalysisViewPageItem::SwapOrientation()
{
    if (!m_grid || !m_grid->ToggleOrientation())
        return false;
    FillGridFitted();
    return true;
}

// The grid is fitted before the picture is placed, since the picture's position and visibility
// follow from the grid's new right edge. A grid without rows, or an item with no height left below
// the title, is left alone.
void CAnalysisViewPageItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_grid) {
        CRect rect(0, 0, width(), height() - m_nGridTop - 5);
        rect.right = IsGridWidthLimited() ? width() - 3 : width() + 10000;
        if (rect.Height() > 0 && m_grid->GetRowCount() > 0) {
            m_grid->ResizeToFitRect(rect);
            PositionPicture();
        }
        return;
    }
    PositionPicture();
}
