// The job's lifecycle, the first page's layout, the page plan and the
// dispatch of each page's sections.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/pages/view_data_report_grid.h"
#include "kalvix/controls/ui/grids/print_grid.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/controls/ui/grids/report_grid_copy.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/graph/ui/views/results_graph_view.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_tables.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_sign_off_block.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_title_block.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "kalvix/reports/ui/printview/grids/result_grids_builder.h"
#include "kalvix/reports/ui/printview/grids/survey_range_report_grid.h"
#include "kalvix/spc/trend_analysis.h"
#include "platform/afx/datetime.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kLandscapeOnPortraitPaper = 1030;
// A printed grid's caption line: vertical centre, word break.
constexpr int kPrintedGridCaptionFormat = 20;
constexpr UINT kPortraitOnLandscapePaper = 1031;
constexpr UINT kPdfFaceNameText = 574;
constexpr UINT kReportFaceNameText = 1032;
constexpr UINT kPdfFontScalerText = 2814;
// The title font of the block reports, against the base text height.
constexpr double kTitleFontFactor = 1.47;
// Upper bound of the planning loops. They run until the paginator answers that nothing is left;
// should it go on answering true, the loop still ends here.
constexpr int kPlanPageLimit = 100000;
constexpr int kSurveyProfileRunType = 6;   // a survey run compared with a reference profile
constexpr int kSurveyRunRunType = 7;       // a survey run compared with a reference run
constexpr double kRightColumnPercent = 72.7;
// A tolerance curve that grades warnings beside passes and failures.
constexpr int kThreeStateCurveKind = 2;
// The reflow survey analysis, and the picture its report's product block
// shows when the language pack has one.
constexpr int kProductSurveyAnalysisType = 17;
constexpr UINT kSurveyProductPicture = 24053;
// The baseline survey report's caption over its first table.
constexpr UINT kZoneAveragesCaption = 745;
// The probes a product block lists in its ordinary height.
constexpr int kProbesInAShortList = 16;

constexpr int kTemperatureDifferenceAnalysisType = 25;
// CollectFacts tests the same analysis type as a literal 10 for the F0 facts, so the two have to
// be changed together.
constexpr int kLethalityAnalysisType = 10;

CString MessageText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// Whether a results set of the run holds an analysis of the type.
bool RunHasAnalysisOfType(const CVekfile& run, int type)
{
    for (int i = 0; i < run.GetResultsSetCount(); ++i)
        if (const CResultsSet* set = run.GetResultsSet(i))
            for (int a = 0; a < set->GetAnalysisCount(); ++a)
                if (set->GetAnalysisType(a) == type)
                    return true;
    return false;
}

} // namespace

CPrintView::CPrintView() = default;

CPrintView::~CPrintView()
{
    DeleteReportFonts();
}

// The type and sort order copied here are a first setting. PreparePrinting replaces the whole of
// m_report with what ResolveReport makes of the collected facts. Null options leave m_report as it
// was, and PreparePrinting then answers false.
void CPrintView::SetPrintOptions(CPrintOptions* options)
{
    m_options = options;
    if (options != nullptr) {
        m_report.reportType = options->JobReportType;
        m_report.sortBy = options->SortBy;
    }
}

void CPrintView::SetRun(CVekfile* run)
{
    m_run = run;
    // A view prints a run or a trend: a run that is set drops the trend, while setting no run
    // leaves the trend in place. The methods below that serve both ask for the run first.
    if (run != nullptr)
        m_trend = nullptr;
}

int CPrintView::GetResultGridCount() const
{
    return static_cast<int>(m_resultGrids.size());
}

CReportGrid* CPrintView::GetResultGrid(int index) const
{
    // An index outside the list answers null, so callers may probe past the end.
    return index >= 0 && index < GetResultGridCount() ? m_resultGrids[static_cast<std::size_t>(index)].get() : nullptr;
}

// Gathers in plain values what ResolveReport needs to decide the report's type and items. The
// options are read without a test, so PreparePrinting, which tests them, has to stay in front.
// Without a run the facts inside the big block keep their initial values.
SReportFacts CPrintView::CollectFacts() const
{
    SReportFacts f;
    f.reportType = m_options->JobReportType;
    f.runItems = m_options->ItemsToInclude;
    f.spcItems = m_options->SPCItemsToInclude;
    f.sortBy = m_options->SortBy;
    f.optionCertificates = m_options->GetCalibrationCertificateCount();
    f.hasRun = m_run != nullptr;
    f.hasTrend = m_trend != nullptr;
    f.furnaceFamily = m_installation.furnaceFamily;
    f.surveyFamily = m_installation.surveyFamily;
    f.baselineSurveyReports = m_installation.baselineSurveyReports;
    f.probePicturePages = m_installation.probePicturePages;
    f.feature368Shown = m_installation.processDetailsShown;
    f.feature962Shown = m_installation.probeOffsetsShown;
    f.feature2422Shown = m_installation.loggerOffsetsShown;
    if (m_run != nullptr) {
        f.runType = m_run->GetRunType();
        // The run itself counts as one: a run with two overlays gives 3.
        f.shownRunCount = 1 + m_run->GetOverlayCount(false);
        const COven* oven = m_run->GetOven();
        f.ovenZoneCount = oven != nullptr ? oven->GetZoneCount() : 0;
        // Two conditions have to meet: the installation shows the analysis and a results set of
        // the run holds one. The F0 facts below work the same way, with f0FeatureShown asking for
        // the data page as well.
        f.bakeChartPrintable = m_installation.bakeChartAnalysisShown && RunHasAnalysisType(11);
        f.f0Printable = m_installation.f0AnalysisShown && RunHasAnalysisType(10);
        f.f0FeatureShown = f.f0Printable && m_installation.f0DataShown;
        const CProcessFile* process = m_run->GetProcessFile();
        f.ovenAndRecipeFiles = process != nullptr && process->HasOvenAndRecipeFiles();
        f.probeMapEmpty = HasNoProbeMapContent();
        f.probePictureCount = CountProbePictures(m_run->GetProduct());
        // The count is also the index asked for. Certificates at 0, 1 and 2 and none at 3 leave it
        // at 3; the first null ends the count, so a gap would hide what comes after it.
        while (m_run->GetCalCertInfo(f.runCertificates) != nullptr)
            ++f.runCertificates;
        // A furnace survey report needs a survey run with probes, the
        // process's set points and survey data to show.
        f.furnaceSurveyReady = m_run->IsFurnaceSurveyRun() && m_run->GetProbeCount() > 0 &&
                               GetFurnaceSurveySetPointCount(m_run->GetProcessFile()) > 0 && HasSurveyProbes(m_run);
        // The runs whose offsets (kind 0) and correction factors (kind 1)
        // the corrections section prints: the run and, of a survey of
        // several loggers, its loggers' runs.
        auto countCorrections = [this](int kind) {
            // Example: a run of several loggers with a correction of the kind, and three overlays
            // of which two are multi-logger runs with one too, counts 3. An overlay that is not a
            // multi-logger run is passed over even when it has a correction.
            int n = m_run->GetCorrection(kind) != nullptr ? 1 : 0;
            if (m_run->IsMultiLoggerRun())
                for (int i = 0; i < m_run->GetOverlayCount(); ++i)
                    if (const CVekfile* overlay = m_run->GetOverlay(i);
                        overlay != nullptr && overlay->IsMultiLoggerRun() && overlay->GetCorrection(kind) != nullptr)
                        ++n;
            return n;
        };
        f.coCount = countCorrections(0);
        f.lmoCount = countCorrections(1);
        // The limits count as present when at least one of the three tests is switched on; a
        // parameter object with all of them off is treated like none.
        if (const COvenPassFailParameters* limits = m_run->m_pLoggerPassFailParameters)
            f.hasPassFailLimits = limits->m_bValueTest != 0 || limits->m_bLevelTest != 0 || limits->m_bPeakTest != 0;
    }
    return f;
}

// Decides whether the product has anything to show, from the strongest source to the weakest: a
// node model in use settles it alone, then a picture, then the entries' positions. No run or no
// product counts as nothing to show.
bool CPrintView::HasNoProbeMapContent() const
{
    const CProduct* product = m_run != nullptr ? m_run->GetProduct() : nullptr;
    if (product == nullptr)
        return true;
    // A board with its node model in use is drawn from the board itself.
    if (const auto* board = dynamic_cast<const CNodedPcb*>(product); board != nullptr && board->IsNodeModelEnabled())
        return board->GetPcb() == nullptr;
    if (product->GetImage() != nullptr || product->GetProbeBitmap(0) != nullptr)
        return false;
    // An entry at the origin on all three axes counts as not placed. Four entries at (0, 0, 0)
    // leave the map empty; moving one of them along a single axis is enough to fill it.
    const CMillimeters origin;
    for (int i = 0; i < product->GetProbeMapEntryCount(); ++i)
        if (const CProbeMapEntry* entry = product->GetProbeMapEntry(i);
            entry != nullptr && (entry->GetX() != origin || entry->GetY() != origin || entry->GetZ() != origin))
            return false;
    return true;
}

bool CPrintView::RunHasAnalysisType(int type) const
{
    // The run is tested in the loop's condition, so a view without a run answers false. A results
    // set that is null is skipped and the search goes on with the next.
    for (int i = 0; m_run != nullptr && i < m_run->GetResultsSetCount(); ++i) {
        const CResultsSet* set = m_run->GetResultsSet(i);
        for (int j = 0; set != nullptr && j < set->GetAnalysisCount(); ++j)
            if (set->GetAnalysisType(j) == type)
                return true;
    }
    return false;
}

// Settles what is printed and remembers what the printing will disturb. It runs before
// BeginPrinting measures the page, because the orientation test there needs the resolved type;
// BeginPrinting calls it when nobody has done so.
bool CPrintView::PreparePrinting()
{
    if (m_options == nullptr)
        return false;
    m_report = ResolveReport(CollectFacts());
    // Written back because ResolveReport may settle on another type than the one asked for, and
    // code that reads the options during the job has to see the type that is printed.
    m_options->JobReportType = m_report.reportType;
    // The pages of a trend report select one item after another. The item shown now is kept for
    // EndPrinting, with -1 for no trend, and the zoom is copied, not pointed at, so that later
    // changes to the trend's own zoom do not reach it.
    m_trendShownItem = m_trend != nullptr ? m_trend->GetSelectedParameters() : -1;
    m_savedTrendZoom.reset();
    if (m_trend != nullptr && m_trend->GetZoom() != nullptr)
        m_savedTrendZoom = std::make_unique<CZoom>(*m_trend->GetZoom());
    m_savedTrendZoomMode = m_trend != nullptr ? m_trend->GetZoomMode() : 0;
    // A trend of many probes gives every graph a page of its own.
    m_pagination.SetTrendGraphsOwnPages(m_report.reportType == REPORT_TREND && m_trend != nullptr &&
                                        m_trend->GetProbeCount() > kTrendProbesSharingAPage);
    m_prepared = true;
    return true;
}

void CPrintView::ComputeMargins(const SPrintPage& page)
{
    // A device that does not tell its paper size gets the printable size plus the leading offset:
    // width 2400 with offset 50 gives 2450, which leaves nothing over beyond the far edge.
    const int physicalWidth = page.physicalWidth > 0 ? page.physicalWidth : page.width + page.offsetX;
    const int physicalHeight = page.physicalHeight > 0 ? page.physicalHeight : page.height + page.offsetY;
    m_printerEdges = ComputePrinterEdges(physicalWidth, physicalHeight, page.offsetX, page.offsetY, page.width,
                                         page.height);
    // The printer's edges are worked out even without options; the margins then keep their former
    // values.
    if (m_options == nullptr)
        return;
    m_margins.left = ComputeMargin(m_options->MarginLeft.GetInches(), page.dpiX, m_printerEdges.left);
    m_margins.top = ComputeMargin(m_options->MarginTop.GetInches(), page.dpiY, m_printerEdges.top);
    m_margins.right = ComputeMargin(m_options->MarginRight.GetInches(), page.dpiX, m_printerEdges.right);
    m_margins.bottom = ComputeMargin(m_options->MarginBottom.GetInches(), page.dpiY, m_printerEdges.bottom);
}

void CPrintView::SetPageRect(const SPrintPage& page)
{
    // Coordinates count from the corner of the printable area, so the right margin comes off the
    // printable width: width 2400 with margins of 100 and 120 gives a rectangle from 100 to 2280.
    // BeginPrinting has to have computed the margins first.
    m_pageRect = CRect(m_margins.left, m_margins.top, page.width - m_margins.right, page.height - m_margins.bottom);
}

// Starts a job on a device. The flags of an earlier job are put back so that page 1 is built and
// the pages planned anew. A false answer means that nothing may be printed; for a paper of the
// wrong orientation the user has been told.
bool CPrintView::BeginPrinting(const SPrintPage& page)
{
    m_page = page;
    m_firstPagePrepared = false;
    m_pagesPlanned = false;
    m_printAborted = false;
    m_cutShort = false;
    m_graphError.clear();
    if (!m_prepared && !PreparePrinting())
        return false;
    if (!page.pdf) {
        // A PDF's page skips this test, and a preview passes without a message. On a printer the
        // paper must lie as the report does: a portrait report on paper 297 wide and 210 high is
        // refused. Both comparisons are strict, so square paper suits either.
        const int paperWidth = page.physicalWidth > 0 ? page.physicalWidth : page.width;
        const int paperHeight = page.physicalHeight > 0 ? page.physicalHeight : page.height;
        const bool portrait = IsPortraitReportType(m_report.reportType);
        if (!page.preview && portrait && paperWidth > paperHeight) {
            AfxMessageBox(MessageText(kPortraitOnLandscapePaper), MB_OK | MB_ICONEXCLAMATION);
            // The flag makes ContinuePrinting refuse page 1 too, so a caller that goes on into the
            // page loop despite the false answer prints nothing.
            m_printAborted = true;
            return false;
        }
        if (!page.preview && !portrait && paperHeight > paperWidth) {
            AfxMessageBox(MessageText(kLandscapeOnPortraitPaper), MB_OK | MB_ICONEXCLAMATION);
            m_printAborted = true;
            return false;
        }
    }
    // The pen count decides when the printer reported one, otherwise the computed number of
    // colours. A description measured by the print manager carries pen counts of 0 and so takes
    // the second way.
    const double colourMeasure = m_printerInformation.solidPens > 0 ? m_printerInformation.solidPens
                                                                      : static_cast<double>(
                                                                            m_printerInformation.calculatedColours);
    m_monochrome = IsMonochromeJob(page.pdf, m_options->PrinterType, colourMeasure);
    ComputeMargins(page);
    // The time is taken once for the job and not per page, so it cannot change between the first
    // page and the last.
    m_printTime = FormatDateTimeNow();
    m_captionNotes = SCaptionNotes{};
    // The furnace survey's captions refer to the corrections by kind: 0 fills the probe
    // calibration notes and 1 the logger measurement notes. The empty notes set above keep another
    // report from showing those of an earlier job.
    if (m_report.reportType == REPORT_FURNACE_SURVEY && m_run != nullptr) {
        m_captionNotes.probeCalibrationCount = m_run->CountRunsWithCorrection(0, true, false, false);
        m_captionNotes.loggerMeasurementCount = m_run->CountRunsWithCorrection(1, true, false, false);
        m_captionNotes.probeCalibrationText = static_cast<const char*>(m_run->GetCorrectionsText(0, false));
        m_captionNotes.loggerMeasurementText = static_cast<const char*>(m_run->GetCorrectionsText(1, false));
        m_captionNotes.roundedNote = m_run->GetRoundValues() != 0;
    }
    return true;
}

CString CPrintView::FormatDateTimeNow() const
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    if (m_units == nullptr)
        return CString(now.Format("%Y-%m-%d %H:%M"));
    return CString((m_units->FormatDate(now) + " " + m_units->FormatClockTime(now, false)).c_str());
}

// Page 1 is printed unless the job was aborted, since completion is known after a page has been
// drawn. Later pages go on while a section is unfinished or the plan still has pages: with three
// pages planned and the report complete on page 3, page 4 is refused. A report that does not
// complete is ended by the caller's page limit.
bool CPrintView::ContinuePrinting(int page) const
{
    if (m_printAborted)
        return false;
    if (page == 1)
        return true;
    return !m_reportComplete || page <= m_pageCount;
}

double CPrintView::GetFontScaler() const
{
    const double scaler = m_page.pdf ? PdfFontScaler(LoadStringText(kPdfFontScalerText).c_str(), m_options->PDFFontScaler)
                                     : m_options->ReportFontScaler;
    // A scaler that is zero or negative comes back as 0, which CreateReportFonts takes for "not
    // scaled" in its small font.
    return scaler > 0 ? scaler : 0;
}

std::string CPrintView::GetReportFontName() const
{
    const std::string face = m_page.pdf ? m_options->PDFReportFontName : m_options->ReportFontName;
    // An empty face in the options means the string table's face. PDF and printer have an option
    // and a table text each, so a change to one leaves the other.
    return face.empty() ? LoadStringText(m_page.pdf ? kPdfFaceNameText : kReportFaceNameText) : face;
}

// Makes the job's fonts and brushes. The heights are shares of m_pageRect, so the page rectangle
// has to be set first; PrintPage keeps that order and makes them once, when m_textFont is missing.
void CPrintView::CreateReportFonts()
{
    DeleteReportFonts();
    const double scaler = GetFontScaler();
    const std::string face = GetReportFontName();
    auto make = [&face](int height, bool bold, bool underline) {
        auto font = std::make_unique<CFont>();
        // At least 1, because GDI reads a height of 0 as its own default size, and a tiny page or
        // scaler would then give large letters.
        font->CreateFont(std::max(height, 1), 0, 0, 0, bold ? 700 : 400, 0, underline ? 1 : 0, 0, 0, 0, 0, 0, 0,
                         face.c_str());
        return font;
    };
    const int normal = ComputeScaledFontHeight(m_pageRect, scaler, 1.0);
    m_normalFont = make(normal, false, false);
    m_boldFont = make(normal, true, false);
    // The share of the page is cut to a whole number before it is scaled, and the scaled height is
    // rounded. A page height of 3150 gives 31, and with a scaler of 1.2 this becomes 37; scaling
    // 31.5 directly would have given 38.
    const int small = scaler > 0 ? static_cast<int>(static_cast<int>(m_pageRect.Height() * 0.01) * scaler + 0.5)
                                 : static_cast<int>(m_pageRect.Height() * 0.01);
    m_smallFont = make(small, false, false);
    const auto factors = TextFontFactors(m_report.orientation == REPORT_PORTRAIT);
    m_textFont = make(ComputeScaledFontHeight(m_pageRect, scaler, factors[0]), false, false);
    m_textBoldFont = make(ComputeScaledFontHeight(m_pageRect, scaler, factors[1]), true, false);
    m_largeBoldFont = make(ComputeScaledFontHeight(m_pageRect, scaler, factors[2]), true, false);
    // The full-width block reports print their captions larger and their
    // text at the base height whatever the page's orientation.
    switch (m_report.reportType) {
    case REPORT_CO:
    case REPORT_FURNACE_SURVEY:
    case REPORT_CORRECTION_DETAILS:
    case REPORT_LMO:
        m_titleFont = make(ComputeScaledFontHeight(m_pageRect, scaler, kTitleFontFactor), true, false);
        m_plainFont = make(ComputeScaledFontHeight(m_pageRect, scaler, 1.0), false, false);
        break;
    default: break;
    }
    const COLORREF alarm = m_globalOptions != nullptr ? m_globalOptions->GetAlarmResultColor() : RGB(255, 0, 0);
    // The brushes are appended in this order, with the alarm colour in front even when it equals
    // one of the fixed colours. DeleteReportFonts has emptied the list at the start, so their
    // positions are the same after each call.
    for (const COLORREF colour : {alarm, RGB(255, 0, 0), RGB(0, 200, 0), RGB(0, 0, 0), RGB(255, 255, 255),
                                  RGB(255, 215, 29)}) {
        auto brush = std::make_unique<CBrush>();
        brush->CreateSolidBrush(colour);
        m_brushes.push_back(std::move(brush));
    }
}

void CPrintView::DeleteReportFonts()
{
    m_normalFont.reset();
    m_boldFont.reset();
    m_smallFont.reset();
    m_textFont.reset();
    m_textBoldFont.reset();
    m_largeBoldFont.reset();
    m_titleFont.reset();
    m_plainFont.reset();
    m_brushes.clear();
}

// The sign is dropped because a LOGFONT may give its height as negative, meaning letter height
// instead of cell height. No font answers 0.
int CPrintView::GetFontHeight(const CFont* font) const
{
    if (font == nullptr)
        return 0;
    LOGFONT lf{};
    font->GetLogFont(&lf);
    return std::abs(lf.lfHeight);
}

int CPrintView::GetGraphBlockWidth() const
{
    switch (m_report.reportType) {
    case REPORT_STANDARD:
    case REPORT_SURVEY:
        // One of these four items is enough to set up the right column and narrow the graph to
        // 72.7 per cent. The signature line is not among them: alone it leaves the graph the full
        // width.
        return (m_report.items & (ITEM_RUN_DETAILS | ITEM_NOTES | ITEM_PROBE_MAP | ITEM_ALARM_SUMMARY)) != 0
                   ? PercentOfPageWidth(kRightColumnPercent)
                   : m_pageRect.Width();
    case REPORT_GRAPH:
    case REPORT_TREND:
    case REPORT_RESULTS:
        return m_pageRect.Width();
    default:
        // A report without a graph block here gets width 0, so LayoutFirstPage gives it an empty
        // graph rectangle.
        return 0;
    }
}

// Despite its name this answers a height on the page, with the percentage already applied:
// LayoutRightColumn and the survey blocks take it straight off a bottom edge. The taller block
// needs more than 16 probes: 16 still give 26.7 per cent, 17 give 30 or 32.
int CPrintView::GetProductBlockHeightPercent() const
{
    // A product of many probes listed beside its picture takes more room,
    // more still with the travel direction under it.
    const CProduct* product = m_run != nullptr ? m_run->GetProduct() : nullptr;
    if (m_report.reportType == REPORT_STANDARD && m_installation.productBlockProbeColumn && product != nullptr &&
        !product->IsProductTypeOneOrTwo() && product->GetProbeMapEntryCount() > kProbesInAShortList)
        return PercentOfPageHeight(ShowsTravelDirection() ? 32 : 30);
    return PercentOfPageHeight(26.7);
}

bool CPrintView::ShowsTravelDirection() const
{
    const COven* oven = m_run != nullptr ? m_run->GetOven() : nullptr;
    // A run without an oven is treated like one whose oven has a direction of travel.
    return (oven == nullptr || !IsTimedOvenType(oven->GetOvenTypeCode())) && m_report.reportType != REPORT_BAKE_CHART;
}

// Gives the blocks of page 1 their first places. The bottoms of the graph and the right column are
// provisional, because the height of the results is not known yet; FitFirstPageResults moves them
// later. What matters here are the tops, the widths and the starting line m_currentY.
void CPrintView::LayoutFirstPage()
{
    const int type = m_report.reportType;
    const unsigned items = m_report.items;
    const int lh = m_metrics.lineHeight;
    m_contentRect = ComputeContentRect(m_pageRect);
    const int top = m_pageRect.top;
    // Everything is emptied first, so a block whose item is switched off, or whose report leaves
    // early below, is recognised later by its empty rectangle.
    m_graphRect = m_runDetailsRect = m_notesRect = m_probeMapRect = m_signatureBoxRect = m_ovenSettingsRect = CRect();
    if (type == REPORT_SPC_FILE_LIST) {
        m_currentY = top;
        return;
    }
    if (type == REPORT_RESULTS_BAKE_CHART) {
        m_currentY = top + lh;
        return;
    }
    if (type == REPORT_BAKE_CHART) {
        ComputeBakeChartLayout();
        return;
    }
    const int y = top + lh / 2;
    // This is the lower edge of what has been placed so far; a block that is placed moves it down,
    // and its last value becomes the top of the right column.
    int e = y;
    if (type == REPORT_F0 || type == REPORT_BASELINE_SURVEY) {
        // The share of the page counts from y in both reports. The F0 report lowers the top
        // afterwards without moving the bottom, so its graph becomes shorter and the blocks below
        // stay where they are.
        m_graphRect = CRect(m_pageRect.left, y, m_pageRect.right,
                            y + PercentOfPageHeight(type == REPORT_F0 ? 48.7 : 60));
        // The F0 header's rows of page 1 reach lower: the graph starts below.
        if (type == REPORT_F0)
            m_graphRect.top = top + lh + lh / 2;
        e = m_graphRect.bottom;
    }
    m_probePairsRect = CRect();
    // The run details go under the graph in the F0 report (left 45 per cent) and the baseline
    // survey (right half). In the others they open the right column beside the graph.
    if (items & ITEM_RUN_DETAILS) {
        const int height = PercentOfPageHeight(19);
        if (type == REPORT_F0)
            m_runDetailsRect = CRect(m_pageRect.left, e, m_pageRect.left + PercentOfPageWidth(45), e + height);
        else if (type == REPORT_BASELINE_SURVEY) {
            m_runDetailsRect = CRect(m_pageRect.left + m_pageRect.Width() / 2, e, m_pageRect.right, e + height);
            // The left half below the graph: the zone averages.
            m_probePairsRect = CRect(m_pageRect.left, e, m_runDetailsRect.left, m_contentRect.bottom);
        }
        else
            m_runDetailsRect = CRect(m_pageRect.left + PercentOfPageWidth(kRightColumnPercent), e, m_pageRect.right,
                                     e + height);
        e = m_runDetailsRect.bottom;
    }
    // The bottom is a stand-by value one header's height under the top line; the fitting step
    // replaces it once it knows whether results share the page.
    if (type != REPORT_FURNACE_SURVEY && type != REPORT_F0 && type != REPORT_BASELINE_SURVEY) {
        const int graphTop = type == REPORT_TREND ? y : top + lh;
        m_graphRect = CRect(m_pageRect.left, graphTop, m_pageRect.left + GetGraphBlockWidth(),
                            top + lh + m_metrics.headerHeight);
    }
    // A strip without height along the graph's lower edge. The process settings, once laid out,
    // give it a height, which the fitting step keeps while it moves the strip.
    m_ovenSettingsRect = CRect(m_graphRect.left, m_graphRect.bottom, m_graphRect.right, m_graphRect.bottom);
    // Kept because the right column is laid out a second time, when the final bottom is known.
    m_rightColumnTop = e;
    if (type == REPORT_STANDARD)
        LayoutRightColumn(e, m_graphRect.bottom);
    m_f0DetailsRect = CRect();
    if (type == REPORT_F0) {
        // Below the run details the F0 blocks, beside them the product.
        const int right = (items & ITEM_RUN_DETAILS) ? static_cast<int>(m_runDetailsRect.right)
                                                     : m_pageRect.left + PercentOfPageWidth(45);
        const int below = (items & ITEM_RUN_DETAILS) ? static_cast<int>(m_runDetailsRect.bottom)
                                                     : static_cast<int>(m_graphRect.bottom);
        m_f0DetailsRect = CRect(m_pageRect.left, below, right, m_contentRect.bottom);
        if (items & ITEM_PROBE_MAP)
            m_probeMapRect = CRect(right, m_graphRect.bottom, m_pageRect.right, m_contentRect.bottom);
    }
    if (type == REPORT_SURVEY) {
        // The notes fill the run details' column down to the content's end.
        const int left = m_pageRect.left + PercentOfPageWidth(kRightColumnPercent);
        const int below = (items & ITEM_RUN_DETAILS) ? static_cast<int>(m_runDetailsRect.bottom) : e;
        m_notesRect = CRect(left, below, m_pageRect.right, m_contentRect.bottom);
    }
    // The space below the run details is shared in two halves, notes left and probe pairs right.
    // Both tops move up or down again in DrawPage, when the rows have shown how far they reach.
    if (type == REPORT_BASELINE_SURVEY && (items & ITEM_RUN_DETAILS)) {
        const CRect& d = m_runDetailsRect;
        const int middle = d.left + d.Width() / 2;
        m_notesRect = CRect(d.left, d.bottom, middle, m_contentRect.bottom);
        m_probeMapRect = CRect(middle, d.bottom, d.right, m_contentRect.bottom);
    }
    m_currentY = m_ovenSettingsRect.bottom;
    // These reports have no graph to stay below, so their tables begin at the top of the page.
    if (type == REPORT_CO || type == REPORT_EXPORT_SETTINGS || type == REPORT_CORRECTION_DETAILS ||
        type == REPORT_LMO || type == REPORT_CALIBRATION_CERTIFICATE)
        m_currentY = top;
}

// Shares the column between a (top) and b (bottom) from the bottom up; the notes get what is left.
// With a = 600, b = 2000, a product block of 500 and a line height of 40, the product takes 1500
// to 2000, the signature strip 1480 to 1500 and the notes 600 to 1480.
void CPrintView::LayoutRightColumn(int a, int b)
{
    const unsigned items = m_report.items;
    const int left = m_pageRect.left + PercentOfPageWidth(kRightColumnPercent);
    const int right = m_pageRect.right;
    m_alarmSummaryRect = CRect();
    // The alarm summary goes before the product: with its grid built, the product's rectangle is
    // left without height and the summary's top becomes the new bottom.
    if (m_alarmSummaryGrid && (items & ITEM_ALARM_SUMMARY)) {
        m_alarmSummaryRect = CRect(left, b - PercentOfPageHeight(19.7), right, b);
        m_probeMapRect = CRect(left, a, right, a);
        b = m_alarmSummaryRect.top;
    } else if (items & ITEM_PROBE_MAP) {
        // The block may not start above the free room: in a short column it shrinks and the notes
        // are left with no height.
        const int mapTop = std::max(a, b - GetProductBlockHeightPercent());
        m_probeMapRect = CRect(left, mapTop, right, b);
        b = mapTop;
    } else {
        m_probeMapRect = CRect(left, a, right, a);
        if ((items & ITEM_NOTES) && (items & ITEM_RUN_DETAILS)) {
            // Notes directly under the run details are set half a line lower. The details' bottom
            // is taken from a and not from its former value, so calling this twice does not add
            // the half line twice.
            a += m_metrics.lineHeight / 2;
            m_runDetailsRect.bottom = std::min(a, static_cast<int>(m_contentRect.bottom));
        }
    }
    if (items & ITEM_NOTES)
        m_notesRect = CRect(left, a, right, b);
    if (items & ITEM_SIGNATURE_LINE) {
        // The signature strip is half a line cut from the foot of the notes, else of the product;
        // under the run details alone it is added below them. The maximum keeps a block lower than
        // the strip from ending above its own top.
        const int c = m_metrics.lineHeight / 2;
        if (items & ITEM_NOTES) {
            m_signatureBoxRect = CRect(left, m_notesRect.bottom - c, right, m_notesRect.bottom);
            m_notesRect.bottom = std::max(m_notesRect.top, m_notesRect.bottom - c);
        } else if (items & ITEM_PROBE_MAP) {
            m_signatureBoxRect = CRect(left, m_probeMapRect.bottom - c, right, m_probeMapRect.bottom);
            m_probeMapRect.bottom = std::max(m_probeMapRect.top, m_probeMapRect.bottom - c);
        } else if (items & ITEM_RUN_DETAILS) {
            m_signatureBoxRect = CRect(left, m_runDetailsRect.bottom, right, m_runDetailsRect.bottom + c);
        } else {
            m_signatureBoxRect = CRect();
        }
    }
}

void CPrintView::BuildRunOrder()
{
    // The order is cleared when there is no run, so that the searches below do not work with the
    // analyses of a run set earlier.
    if (m_options == nullptr || m_run == nullptr) {
        m_runOrder.Clear();
        return;
    }
    m_runOrder.Build(m_run, CPrintRunOrder::ProbeNumberLimit(*m_run));
}

CAnalysis* CPrintView::FindRunAnalysis(int& position, int type, int nth, bool unordered, int setIndex) const
{
    return m_run != nullptr ? m_runOrder.FindRunAnalysis(*m_run, position, type, nth, unordered, setIndex) : nullptr;
}

CAnalysis* CPrintView::FindNthAnalysis(int& position, int type, bool unordered, int setIndex, int nth) const
{
    return m_run != nullptr ? m_runOrder.FindNthAnalysis(*m_run, position, type, unordered, setIndex, nth) : nullptr;
}

namespace {

bool AnyGridWiderThan(const std::vector<SResultGrid>& grids, int width)
{
    for (const SResultGrid& entry : grids) {
        CReportGrid* grid = entry.grid.get();
        // Grids without columns are passed over, because the last column's index would be -1. The
        // gaps between the columns count, and a grid exactly as wide as the page still fits.
        if (grid != nullptr && grid->GetColumnCount() > 0 &&
            grid->GetColumnsWidth(0, grid->GetColumnCount() - 1) + grid->GetColumnGapsWidth() > width)
            return true;
    }
    return false;
}

} // namespace

// Builds the tables of results and hands them to the pagination. It needs the fonts, metrics and
// content rectangle of the page, and the report's items as they stand after PrepareFirstPage
// dropped the empty alarm summary.
void CPrintView::BuildResultGrids(CDC& dc)
{
    // The page objects hold bare pointers to the grids, so they go before the grids do.
    m_gridPages.clear();
    m_resultGrids.clear();
    // The order of the analyses comes first, because the context passes a pointer to it to the
    // builder.
    BuildRunOrder();
    SResultGridContext context;
    context.dc = &dc;
    context.run = m_run;
    context.options = m_options;
    context.globalOptions = m_globalOptions;
    context.units = m_units;
    context.reportType = m_report.reportType;
    context.items = m_report.items;
    context.sortBy = m_report.sortBy;
    context.textFont = m_textFont.get();
    context.textBoldFont = m_textBoldFont.get();
    context.largeBoldFont = m_largeBoldFont.get();
    context.normalFont = m_normalFont.get();
    context.thickPen = m_metrics.thickPen;
    context.thinPen = m_metrics.thinPen;
    context.monochrome = m_monochrome;
    if (m_globalOptions != nullptr) {
        context.alarmColour = m_globalOptions->GetAlarmResultColor();
        context.warningColour = m_globalOptions->GetWarningColor();
        context.probeColours = m_globalOptions->GetProbeColors();
        context.loggerColours = m_globalOptions->GetLoggerColors();
    }
    context.runOrder = &m_runOrder;
    context.probeNumberLimit = m_run != nullptr ? CPrintRunOrder::ProbeNumberLimit(*m_run) : 0;
    if (m_report.reportType == REPORT_F0)
        context.lethalitySet = GetShownLethalitySet();
    // The limits of a prediction are asked for when there is a predictor and its state is 0;
    // another state prints the run without them.
    context.predictionLimits = m_predictor != nullptr && m_predictorState == 0;
    std::vector<SResultGrid> grids = ::BuildResultGrids(context, m_report.equaliseGridRows);
    // Grids wider than the page are made narrower, one step at a time,
    // before they are split into column bands.
    for (bool* step : {&context.dropMinimumTime, &context.dropMinimum}) {
        if (!AnyGridWiderThan(grids, m_contentRect.Width()))
            break;
        *step = true;
        grids = ::BuildResultGrids(context, m_report.equaliseGridRows);
    }
    // These follow the narrowing, since each step replaces the whole list and would throw appended
    // grids away.
    AppendTrendGrids(dc, grids);
    AppendPrintedGrid(dc, grids);
    std::vector<IPaginatedGrid*> list;
    CResultsPagination::SLayout& layout = m_pagination.Layout();
    // The layout lives on in the pagination, so an index from an earlier build has to be cleared;
    // -1 stands for no such grid.
    layout.waveSolderGrid = -1;
    layout.contactGrid = -1;
    layout.contactGridMarked = false;
    for (SResultGrid& entry : grids) {
        // The index is the grid's place in the list about to be handed over; it is taken before
        // the push so that it points at this entry.
        const int index = static_cast<int>(list.size());
        if (entry.waveSolder == EWaveSolderGridKind::Split) {
            layout.waveSolderGrid = index;
        } else if (entry.waveSolder != EWaveSolderGridKind::None) {
            layout.contactGrid = index;
            layout.contactGridMarked = entry.waveSolder == EWaveSolderGridKind::FullRowMarked;
        }
        // Ownership is split: m_resultGrids keeps the grids, m_gridPages the page objects, and the
        // pagination receives bare pointers to the latter. Moving the grid's pointer into its list
        // leaves the grid where it is in memory, so the page object stays valid.
        auto pages = std::make_unique<CReportGridPages>(entry.grid.get());
        pages->SetStartsNewBand(entry.startsNewBand);
        pages->SetStartsAtColumnZero(entry.startsAtColumnZero);
        pages->SetEvenColumnSlices(entry.evenColumnSlices);
        list.push_back(pages.get());
        m_gridPages.push_back(std::move(pages));
        m_resultGrids.push_back(std::move(entry.grid));
    }
    m_pagination.SetGrids(std::move(list));
}

void CPrintView::AppendPrintedGrid(CDC& dc, std::vector<SResultGrid>& grids)
{
    if (m_printedGrid == nullptr)
        return;
    auto grid = std::make_unique<CReportGrid>(&dc);
    const bool caption = !m_printedGridCaption.IsEmpty();
    CopyGridToReportGrid(grid.get(), m_printedGrid, m_textFont.get(), m_textBoldFont.get(), m_largeBoldFont.get(),
                         caption ? 1 : 0);
    // A source without rows or columns adds nothing, and its caption is not printed either.
    if (grid->GetRowCount() == 0 || grid->GetColumnCount() == 0)
        return;
    if (caption) {
        // The copy was asked for one more row when there is a caption. That row is the last one;
        // it is merged across the columns so that the text can use the full width of the table.
        const int row = grid->GetRowCount() - 1;
        grid->MergeCells(row, 0, row, grid->GetColumnCount() - 1);
        grid->SetCellText(row, 0, m_printedGridCaption, 0, kPrintedGridCaptionFormat);
    }
    SResultGrid entry;
    entry.grid = std::move(grid);
    entry.startsNewBand = true;
    grids.push_back(std::move(entry));
}

// The grids keep the device they were laid out on (the first page's): a
// later page, and each page of the preview, comes with a device of its own.
void CPrintView::PointGridsAt(CDC& dc)
{
    // PrintPage calls this ahead of PrepareFirstPage as well, when most of these grids do not
    // exist yet, hence the null tests. A grid that is drawn on a page other than the one it was
    // built for has to be named in one of these lists.
    for (CReportGrid* grid : {m_ovenSettingsGrid.get(), m_alarmSummaryGrid.get(), m_alarmsGrid.get(),
                              m_lethalityGrid.get(), m_alarmLimitsGrid.get(), m_passFailGrid1.get(),
                              m_passFailGrid2.get(), m_auditTrailGrid.get(),
                              static_cast<CReportGrid*>(m_viewDataGrid.get())})
        if (grid != nullptr)
            grid->SetDC(&dc);
    for (const auto& grid : m_f0ParameterGrids)
        if (grid)
            grid->SetDC(&dc);
    for (const auto& grid : m_f0DataGrids)
        grid->SetDC(&dc);
    for (CReportGrid* grid : {m_trendFilesGrid.get(), m_listGrid.get(), m_bakeChartGrid.get()})
        if (grid != nullptr)
            grid->SetDC(&dc);
    for (const auto& grid : m_resultGrids)
        if (grid)
            grid->SetDC(&dc);
    // The furnace survey report's own tables.
    for (CReportGrid* grid : {m_surveyDetailsGrid.get(), m_surveySetPointGrid.get()})
        if (grid != nullptr)
            grid->SetDC(&dc);
    for (const auto& grid : m_surveyOffsetTables)
        if (grid)
            grid->SetDC(&dc);
    for (const auto& grid : m_surveyRangeGrids)
        if (grid)
            grid->SetDC(&dc);
    for (const SSurveyOffsetHead& head : m_surveyOffsetHeads)
        if (head.details)
            head.details->SetDC(&dc);
    for (const SSurveyOffsetHead& head : m_surveyFactorHeads)
        if (head.details)
            head.details->SetDC(&dc);
    for (const SSurveyFactorTable& table : m_surveyFactorTables)
        if (table.grid)
            table.grid->SetDC(&dc);
}

// Copies the present layout into the pagination. These are copies, so whoever moves a rectangle or
// m_currentY has to call this again before planning; the fitting methods do so after each move.
void CPrintView::PreparePagination(CDC& dc)
{
    CResultsPagination::SLayout& l = m_pagination.Layout();
    l.reportType = m_report.reportType;
    l.items = m_report.items;
    l.pageRect = m_pageRect;
    l.contentRect = m_contentRect;
    l.graphRect = m_graphRect;
    l.gap = m_metrics.gap;
    l.lineHeight = m_metrics.lineHeight;
    l.currentY = m_currentY;
    // The survey's result pages after its graph open with a caption band.
    l.surveyCaptionHeight = m_report.reportType == REPORT_FURNACE_SURVEY ? GetSurveyTitleBandHeight() : 0;
    // A reference grid in the corner limits how far page 1 may be filled, a gap above it; 0 means
    // no such limit. The next line does the same for the right edge when the F0 report shows its
    // product there.
    l.firstPageBottom = m_surveyReferenceGrid ? m_surveyReferenceRect.top - m_metrics.gap : 0;
    l.firstPageRight = m_report.reportType == REPORT_F0 && !m_probeMapRect.IsRectEmpty() ? m_f0DetailsRect.right : 0;
    // The F0 parameter blocks moved past page 1 keep the top of their page.
    for (int i = 0; i < 2; ++i) {
        // Index 0 and 1 are handled apart: with one block on page 1 and the other on page 2, the
        // first leaves zeros and the second its page and the line a gap below it.
        const bool later = m_f0ParameterGrids[i] && m_f0ParameterPages[i] > 1;
        l.f0BlockPage[i] = later ? m_f0ParameterPages[i] : 0;
        l.f0BlockGridTop[i] = later ? static_cast<int>(m_f0ParameterRects[i].bottom) + m_metrics.gap : 0;
    }
    l.f0FirstGridWidth = m_report.reportType == REPORT_F0 && m_f0ParameterGrids[0] ? m_f0ParameterRects[0].Width() : 0;
    if (m_report.pictures.planned) {
        l.picturesLastPage = m_report.pictures.lastPage;
        // With two rows of pictures on the last page, a cell height of 400 and a gap of 20, the
        // pictures end 840 below the first line of the content.
        l.picturesBottom = m_contentRect.top + m_metrics.lineHeight +
                           (GetProbePictureCell().Height() + m_metrics.gap) * m_report.pictures.rowsOnLastPage;
    }
    TEXTMETRIC tm{};
    // The text font is selected just for measuring and the former one put back, so the caller
    // draws on with the font it had chosen.
    CFont* previous = dc.SelectObject(m_textFont.get());
    dc.GetTextMetrics(&tm);
    if (previous != nullptr)
        dc.SelectObject(previous);
    // The survey report spaces its grids by a share of the page width, the others by a third of an
    // average letter: a letter 25 wide gives 8.
    l.gridSpacing = m_report.reportType == REPORT_SURVEY ? PercentOfPageWidth(1.5) : tm.tmAveCharWidth / 3;
    l.resultsNoteHeight = ResultsWindowNoteHeight();
}

CString CPrintView::ResultsWindowNoteText() const
{
    // The run details block names the window itself; a report without it
    // names it on each page of results.
    const int type = m_report.reportType;
    if ((type != REPORT_STANDARD && type != REPORT_RESULTS) || m_run == nullptr || m_units == nullptr)
        return CString();
    if (type == REPORT_STANDARD && (m_report.items & ITEM_RUN_DETAILS) && !m_runDetailsRect.IsRectEmpty())
        return CString();
    const std::string window = FormatResultsWindowNote(*m_run, *m_units);
    // A run without a results window leaves the text empty, so the label does not stand alone on
    // the page.
    return window.empty() ? CString() : CString((ResultsWindowLabel() + " " + window).c_str());
}

// Builds what the job prints, once per job on the device of the first page drawn. A section whose
// builder finds nothing to show has its item bit cleared, and planning and drawing then pass it
// over. The order matters: the alarm summary before the layout, the layout before the tables.
void CPrintView::PrepareFirstPage(CDC& dc)
{
    const int type = m_report.reportType;
    m_alarmSummaryGrid.reset();
    if (type == REPORT_STANDARD && (m_report.items & ITEM_ALARM_SUMMARY)) {
        // Built ahead of the layout, because the right column gives it room when the grid exists.
        // If it comes out empty, its place may go to the product block instead.
        BuildAlarmSummaryGrid(dc);
        if (!m_alarmSummaryGrid)
            m_report.items &= ~ITEM_ALARM_SUMMARY;
    }
    LayoutFirstPage();
    m_surveyReferenceGrid.reset();
    m_surveyReferenceRect = CRect();
    if (type == REPORT_SURVEY && m_run != nullptr) {
        // A profile comparison builds a reference grid. A comparison with a reference run has a
        // box instead, and the notes are shortened to end above it, though not above their own
        // top.
        if (m_run->GetRunType() == kSurveyProfileRunType)
            BuildSurveyReferenceGrid(dc);
        else if (m_run->GetRunType() == kSurveyRunRunType)
            m_notesRect.bottom = std::max(m_notesRect.top, std::min(m_notesRect.bottom, GetSurveyReferenceBoxTop(dc)));
    }
    m_ovenSettingsPrinted = CRect();
    LayOutProcessSettingsGrid(dc);
    // These two reports have no result tables; the list of files is built further down.
    if (type != REPORT_GRAPH && type != REPORT_SPC_FILE_LIST)
        BuildResultGrids(dc);
    if (type == REPORT_FURNACE_SURVEY) {
        BuildSurveyDetailsTable(dc);
        BuildSurveySetPointGrid(dc);
        BuildSurveyMeasureGrids(dc);
    }
    if (type == REPORT_FURNACE_SURVEY || type == REPORT_STANDARD || type == REPORT_CO || type == REPORT_LMO) {
        BuildSurveyOffsetTables(dc);
        BuildSurveyFactorTables(dc);
        // Corrections of which nothing prints (no set covers the run's
        // probes) leave no section behind.
        if ((type == REPORT_STANDARD || type == REPORT_FURNACE_SURVEY) && m_surveyOffsetTables.empty() &&
            m_surveyFactorTables.empty())
            m_report.items &= ~(ITEM_CORRECTIONS | ITEM_SURVEY_CORRECTIONS);
    }
    LayOutF0ParameterGrids(dc);
    BuildF0DataGrids(dc);
    BuildTrendFileList(dc);
    BuildListReportGrids(dc);
    BuildBakeChartGrid(dc);
    m_passFailGrid1.reset();
    m_passFailGrid2.reset();
    m_passFailLimitsPage = 0;
    if (type == REPORT_STANDARD && (m_report.items & ITEM_PASS_FAIL_LIMITS)) {
        BuildPassFailLimitsGrids(dc);
        if (!m_passFailGrid1)
            m_report.items &= ~ITEM_PASS_FAIL_LIMITS;
    }
    m_alarmsGrid.reset();
    m_alarmPages.clear();
    if ((type == REPORT_STANDARD || type == REPORT_F0) && (m_report.items & ITEM_ALARMS)) {
        BuildAlarmsGrid(dc);
        if (!m_alarmsGrid)
            m_report.items &= ~ITEM_ALARMS;
    }
    m_alarmLimitsGrid.reset();
    m_alarmLimitsPages.clear();
    if (type == REPORT_STANDARD && (m_report.items & ITEM_ALARM_LIMITS)) {
        BuildAlarmLimitsTable(dc);
        if (!m_alarmLimitsGrid)
            m_report.items &= ~ITEM_ALARM_LIMITS;
    }
    m_lethalityGrid.reset();
    m_lethalityPages.clear();
    // The F0 report always lists the lethality sets beside the one it prints;
    // the run report lists them when the F0 analysis is shown.
    const bool hasF0 = m_installation.f0AnalysisShown && RunHasAnalysisType(kLethalityAnalysisType);
    // The F0 report builds the table whatever its item bit says; the standard report needs the bit
    // and an F0 analysis in the run.
    if ((type == REPORT_STANDARD && hasF0 && (m_report.items & ITEM_F0_PARAMETERS)) || type == REPORT_F0)
        BuildLethalityTable(dc);
    if (!m_lethalityGrid)
        m_report.items &= ~ITEM_F0_PARAMETERS;
    m_auditTrailGrid.reset();
    m_auditTrailPages.clear();
    // The audit trail report consists of this table and so builds it without asking for the item
    // bit.
    if (((type == REPORT_STANDARD || type == REPORT_FURNACE_SURVEY) && (m_report.items & ITEM_AUDIT_TRAIL)) ||
        type == REPORT_AUDIT_TRAIL) {
        BuildAuditTrailGrid(dc);
        if (!m_auditTrailGrid)
            m_report.items &= ~ITEM_AUDIT_TRAIL;
    }
}

// Decides whether the first band of results shares page 1 with the graph, and moves the graph, the
// process settings and the right column to suit. It works by a trial plan: the results are placed
// as if the graph were not there, and when they fit, they are set at the foot of the page.
void CPrintView::FitFirstPageResults(CDC& dc)
{
    const int type = m_report.reportType;
    if (type == REPORT_AUDIT_TRAIL) {
        m_currentY = m_resultsTop = m_contentRect.top + m_metrics.lineHeight;
        return;
    }
    if (type == REPORT_F0) {
        FitF0FirstPageResults(dc);
        return;
    }
    if (type == REPORT_TREND) {
        FitTrendFirstPageResults(dc);
        return;
    }
    if (type == REPORT_BASELINE_SURVEY) {
        FitBaselineSurveyFirstPageResults();
        return;
    }
    if (type != REPORT_STANDARD && type != REPORT_TREND && type != REPORT_SURVEY && type != REPORT_RESULTS)
        return;
    // The starting line is changed for the trial only, to just below the header, and put back
    // right after it.
    const int saved = m_currentY;
    m_currentY = m_pageRect.top + m_metrics.lineHeight + m_metrics.headerHeight;
    PreparePagination(dc);
    int first = -1;
    int last = -1;
    bool fits = false;
    // Pages of probe pictures come before the results, so with pictures planned page 1 is not
    // tried.
    if (!m_report.pictures.planned && m_pagination.GetGridCount() > 0)
        fits = m_pagination.PlanGridPage(1, first, last, false, true, true);
    m_currentY = saved;
    // Page 1 takes results when the trial puts exactly one band on it. If none or several land
    // there, the results start on page 2 and the graph gets the room.
    bool onPageOne = fits && first >= 0 && first == last;
    const int twoGaps = 2 * m_metrics.gap;
    if (onPageOne && type == REPORT_SURVEY && m_surveyReferenceGrid) {
        const int d = m_pagination.GetBandHeight(first);
        const int room = m_surveyReferenceRect.top - twoGaps - d - m_pagination.Layout().resultsNoteHeight;
        onPageOne = FitSurveyResultsAboveReference(dc, room);
    } else if (onPageOne) {
        const int d = m_pagination.GetBandHeight(first);
        // The line where the results start: a content bottom of 3000, gaps of 20, a band of 600
        // and a note of 50 give 2310.
        const int room = m_contentRect.bottom - twoGaps - d - m_pagination.Layout().resultsNoteHeight;
        if (type == REPORT_TREND || type == REPORT_SURVEY) {
            m_graphRect.bottom = room;
            m_currentY = m_resultsTop = room;
        } else if (room >= std::max(static_cast<int>(m_probeMapRect.bottom),
                                    m_ovenSettingsRect.Height() + m_metrics.headerHeight)) {
            // The settings are moved and not resized: they end where the results begin, and the
            // graph ends where they begin. This needs room below the product block and for a graph
            // at least as high as the header.
            const int height = m_ovenSettingsRect.Height();
            m_ovenSettingsRect.bottom = room;
            m_ovenSettingsRect.top = room - height;
            m_graphRect.bottom = m_ovenSettingsRect.top;
            m_currentY = m_resultsTop = room;
        }
        // The trial's slices were made with the old edges, so they are dropped and page 1 is
        // planned again with the new ones.
        m_pagination.Reset();
        PreparePagination(dc);
        // An edited run's results keep the widths they were laid out with on
        // page 1: its columns are not stretched to the page.
        const bool editedRun = type == REPORT_STANDARD && m_run != nullptr && m_run->GetSourceType() == 1 &&
                               m_run->GetRunType() == 11;
        m_pagination.PlanGridPage(1, first, last, !editedRun, true, false);
    }
    // No results on page 1: the settings go to the foot of the page and the graph grows down to
    // them. With a bottom of 3000 and settings 200 high, they take 2800 to 3000 and the graph ends
    // at 2800.
    if (!onPageOne) {
        m_pagination.Reset();
        const int height = m_ovenSettingsRect.Height();
        // The survey report's reference grid keeps its corner: the graph, or
        // the process settings above it, end where it starts.
        int bottom = m_contentRect.bottom;
        const CRect& reference = m_surveyReferenceRect;
        if (type == REPORT_SURVEY && m_surveyReferenceGrid && !reference.IsRectEmpty() &&
            (!(m_report.items & ITEM_OVEN_SETTINGS) ||
             (m_ovenSettingsRect.left < reference.right && reference.left < m_ovenSettingsRect.right)))
            bottom = reference.top;
        m_ovenSettingsRect.bottom = bottom;
        m_ovenSettingsRect.top = bottom - height;
        m_graphRect.bottom = m_ovenSettingsRect.top;
        // Starting at the very bottom leaves no room on page 1, which sends the first band to page
        // 2.
        m_currentY = m_resultsTop = m_contentRect.bottom;
        PreparePagination(dc);
    }
    // The column was laid out with a provisional bottom; now it is laid out again down to the line
    // where the graph and the settings really end.
    if (type == REPORT_STANDARD)
        LayoutRightColumn(m_rightColumnTop, m_ovenSettingsRect.bottom);
}

bool CPrintView::FitSurveyResultsAboveReference(CDC& dc, int room)
{
    // Page 1's results sit on the reference grid in the bottom left corner;
    // the process settings keep the bottom right corner unless they reach
    // over the reference grid, then they stand on it. Settings that run into
    // the results send the results to page 2.
    m_pagination.Reset();
    PreparePagination(dc);
    int first = -1;
    int last = -1;
    m_pagination.PlanGridPage(1, first, last, false, true, false);
    const CRect& reference = m_surveyReferenceRect;
    const int height = m_ovenSettingsRect.Height();
    // Settings with a height are placed and tested against the results; without them the rectangle
    // becomes a strip of no height at the line where the results start.
    if (height > 0) {
        const bool overReference =
            m_ovenSettingsRect.left < reference.right && reference.left < m_ovenSettingsRect.right;
        const int bottom = overReference ? static_cast<int>(reference.top) : static_cast<int>(m_contentRect.bottom);
        m_ovenSettingsRect.bottom = bottom;
        m_ovenSettingsRect.top = bottom - height;
        const auto slices = m_pagination.GetBandSlices(first);
        // The slices of the band are tested one by one, because the settings may pass beside a
        // narrow band without touching it. A false answer leaves the settings moved and the plan
        // standing; the caller's branch for page 2 sets both anew.
        for (int i = slices.first; i >= 0 && i <= slices.second; ++i) {
            CRect overlap;
            if (overlap.IntersectRect(&m_ovenSettingsRect,
                                      &m_pagination.GetSlices()[static_cast<std::size_t>(i)].rect))
                return false;
        }
    } else {
        m_ovenSettingsRect = CRect(m_graphRect.left, room, m_graphRect.right, room);
    }
    // The graph ends at the results or the settings, whichever comes first.
    m_graphRect.bottom = std::min(room, static_cast<int>(m_ovenSettingsRect.top));
    m_currentY = m_resultsTop = room;
    return true;
}

void CPrintView::FitBaselineSurveyFirstPageResults()
{
    // The first table beside the run details when it is no wider than the
    // zone averages' half and fits below their caption; else page 2.
    m_baselineFitsOnFirstPage = false;
    // Assumes at first that nothing fits, so each early return leaves the table for page 2.
    m_currentY = m_pageRect.bottom;
    if (m_resultGrids.empty() || !m_resultGrids.front() || m_probePairsRect.IsRectEmpty())
        return;
    const CRect extent = LayOutWholeGrid(*m_resultGrids.front(), m_pageRect, 0);
    // The caption band is half a line high, rounded up: a line height of 41 gives 21. PlanPages
    // and DrawPage compute the same height, and the three have to agree or the table would run
    // into its caption.
    const int top = m_probePairsRect.top + (m_metrics.lineHeight + 1) / 2;
    if (extent.Width() > 0 && extent.Width() <= m_probePairsRect.Width() &&
        top + extent.Height() + m_metrics.lineHeight / 2 <= m_pageRect.bottom) {
        m_baselineFitsOnFirstPage = true;
        m_currentY = m_graphRect.bottom;
    }
}

// Gives each section its pages and raises m_pageCount to the last one used. Sections are chained
// by a page and a line, the end of one being the start of the next, so the calls of a report stand
// in the order in which its sections are printed.
void CPrintView::PlanPages(CDC& dc)
{
    const int type = m_report.reportType;
    // The known report types, 0 to 19, have at least one page. For another type the count is 0;
    // page 1 is then still printed, as ContinuePrinting does not look at the count for it.
    m_pageCount = type >= 0 && type <= 19 ? 1 : 0;
    m_bakeChartGraphPage = 0;
    m_temperatureDifferenceGraphPage = 0;
    PreparePagination(dc);
    auto planResults = [this]() {
        int first = -1;
        int last = -1;
        // The pages are asked for one after the other from 1, because each goes on from the bands
        // that the page before it took.
        for (int page = 1; page <= kPlanPageLimit; ++page) {
            if (!m_pagination.PlanGridPage(page, first, last, false, true, false))
                break;
            m_pageCount = std::max(m_pageCount, page);
        }
    };
    switch (type) {
    case REPORT_STANDARD:
        if (m_report.items & ITEM_RUN_DETAILS)
            FitRunDetailsOnFirstPage(dc);
        if (m_report.pictures.planned)
            m_pageCount = std::max(m_pageCount, m_report.pictures.lastPage);
        planResults();
        PlanFollowingSections(dc);
        break;
    case REPORT_VIEW_DATA:
        PlanViewDataPages(dc);
        break;
    case REPORT_AUDIT_TRAIL:
        PlanAuditTrail(1, m_currentY);
        break;
    case REPORT_TREND:
        planResults();
        PlanTrendFileList();
        break;
    case REPORT_SPC_FILE_LIST:
    case REPORT_CORRECTION_DETAILS:
        PlanListReportPages();
        break;
    case REPORT_CO:
    case REPORT_LMO: {
        // The offsets, then the factors, from the page's top.
        int firstPage = 1;
        int y = m_currentY;
        PlanSurveyOffsetPages(dc, firstPage, y);
        // The factors start where the last slice of the offsets ends; when there are no offsets
        // they start at the top of page 1.
        if (!m_surveyOffsetSlices.empty()) {
            firstPage = m_surveyOffsetSlices.back().page;
            y = m_surveyOffsetSlices.back().rect.bottom;
        }
        PlanSurveyFactorPages(dc, firstPage, y);
        break;
    }
    case REPORT_RESULTS_BAKE_CHART: {
        planResults();
        int y = m_currentY;
        // Without results the search answers 0 and leaves y alone, so the table starts on page 1
        // at m_currentY.
        const int firstPage = std::max(1, GetLastResultsPage(&y));
        PlanBakeChartPages(firstPage, y);
        break;
    }
    case REPORT_BAKE_CHART:
        // Page 1 belongs to the graph, so the table is planned from page 2.
        PlanBakeChartPages(2, 0);
        break;
    case REPORT_BASELINE_SURVEY:
        // Below the zone averages' caption, in their half, or from page 2.
        if (m_baselineFitsOnFirstPage) {
            // The fitting step left m_currentY at the graph's bottom; the results start lower,
            // under the caption. The right limit is set after PreparePagination, because that call
            // writes 0 into it for this report.
            m_currentY = m_resultsTop = m_probePairsRect.top + (m_metrics.lineHeight + 1) / 2;
            PreparePagination(dc);
            m_pagination.Layout().firstPageRight = m_probePairsRect.right;
        } else {
            m_currentY = m_resultsTop = m_pageRect.bottom;
            PreparePagination(dc);
        }
        planResults();
        break;
    case REPORT_RESULTS:
    case REPORT_SURVEY:
        planResults();
        break;
    case REPORT_CALIBRATION_CERTIFICATE:
        // One page per certificate.
        m_pageCount = std::max(1, GetCertificateCount());
        break;
    case REPORT_FURNACE_SURVEY: {
        PlanFurnaceSurveyPages(dc);
        planResults();
        FitSurveyGraphToResults();
        // The offsets below the last result table.
        int y = 0;
        int page = GetLastResultsPage(&y);
        // Without a page of results, the sections that follow start where the result tables would
        // have begun.
        if (page <= 0) {
            page = m_pagination.Layout().firstSurveyGridPage;
            y = m_pagination.Layout().surveyGridTop - m_metrics.gap;
        }
        // The survey measurements, then the offsets below them.
        PlanSurveyMeasurePages(page, y);
        PlanSurveyOffsetPages(dc, page, y);
        // The correction factors and the audit trail below the offsets.
        if (!m_surveyOffsetSlices.empty()) {
            page = m_surveyOffsetSlices.back().page;
            y = m_surveyOffsetSlices.back().rect.bottom;
        }
        PlanSurveyFactorPages(dc, page, y);
        PlanAuditTrail(std::max(1, page), y);
        break;
    }
    case REPORT_F0: {
        planResults();
        // The parameter blocks may lie on a later page than the last results, so the count has to
        // cover them too.
        m_pageCount = std::max({m_pageCount, m_f0ParameterPages[0], m_f0ParameterPages[1]});
        // The alarms follow the results, the data pages the alarms.
        int y = m_currentY;
        int firstPage = std::max(1, GetLastResultsPage(&y));
        if (m_alarmsGrid) {
            for (int page = 1; page <= kPlanPageLimit && PlanAlarmPage(page, firstPage, y); ++page)
                m_pageCount = std::max(m_pageCount, page);
            // Searched from the back, because the last entries may belong to pages without alarm
            // rows; these carry a negative start row and would give a wrong place for the next
            // section to start.
            for (auto it = m_alarmPages.rbegin(); it != m_alarmPages.rend(); ++it)
                if (it->startRow >= 0) {
                    firstPage = it->page;
                    y = it->rect.bottom;
                    break;
                }
        }
        // The lethality sets after the alarms.
        PlanGridSlices(m_lethalityGridPages.get(), m_lethalityPages, firstPage, y);
        PlanF0DataPages();
        break;
    }
    default:
        break;
    }
}

// Chains the standard report's sections after the results through firstPage and y. A section that
// is absent leaves both as they are, so the next one closes up without a hole.
void CPrintView::PlanFollowingSections(CDC& dc)
{
    // The sections after the result grids start where the results end.
    int y = m_currentY;
    int firstPage = std::max(1, GetLastResultsPage(&y));
    // The block is placed when both of its grids exist; the next section then starts below it, on
    // the page it was given.
    if (m_passFailGrid1 && m_passFailGrid2) {
        PlacePassFailLimitsBlock(dc, firstPage, y);
        firstPage = m_passFailLimitsPage;
        y = m_passFailLimitsRect.bottom;
    }
    if (m_alarmsGrid) {
        for (int page = 1; page <= kPlanPageLimit && PlanAlarmPage(page, firstPage, y); ++page)
            m_pageCount = std::max(m_pageCount, page);
        for (auto it = m_alarmPages.rbegin(); it != m_alarmPages.rend(); ++it)
            if (it->startRow >= 0) {
                firstPage = it->page;
                y = it->rect.bottom;
                break;
            }
    }
    PlanGridSlices(m_alarmLimitsGridPages.get(), m_alarmLimitsPages, firstPage, y);
    PlanGridSlices(m_lethalityGridPages.get(), m_lethalityPages, firstPage, y);
    // The offsets move the start for the factors when they produced slices. Either table alone is
    // enough to plan both.
    if (!m_surveyOffsetTables.empty() || !m_surveyFactorTables.empty()) {
        PlanSurveyOffsetPages(dc, firstPage, y);
        if (!m_surveyOffsetSlices.empty()) {
            firstPage = m_surveyOffsetSlices.back().page;
            y = m_surveyOffsetSlices.back().rect.bottom;
        }
        PlanSurveyFactorPages(dc, firstPage, y);
    }
    PlanAuditTrail(firstPage, y);
    // The analysis pane's bake chart gets a page of its own after everything
    // else, its table starts on the page after that, and the temperature
    // difference chart takes the last page.
    if (m_bakeChartGraph != nullptr && m_report.reportType == REPORT_STANDARD)
        m_pageCount = m_bakeChartGraphPage = m_pageCount + 1;
    // The count is read after the chart has taken its page: with six pages so far the chart is
    // page 7 and the table starts on page 8. Without a chart the table starts on page 7.
    PlanBakeChartPages(m_pageCount + 1, m_pageRect.top + m_metrics.lineHeight);
    if (m_temperatureDifferenceGraph != nullptr && m_report.reportType == REPORT_STANDARD &&
        (m_report.items & ITEM_TEMPERATURE_DIFFERENCE_GRAPH) != 0 && m_run != nullptr &&
        RunHasAnalysisOfType(*m_run, kTemperatureDifferenceAnalysisType))
        m_pageCount = m_temperatureDifferenceGraphPage = m_pageCount + 1;
}

// Searches backwards for the last page that holds a band of results. When there is none it answers
// 0 and does not touch the bottom, so callers give their variable a useful value beforehand.
int CPrintView::GetLastResultsPage(int* bottom) const
{
    for (int page = m_pagination.GetPlannedPageCount(); page >= 1; --page)
        if (m_pagination.GetResultsPageRange(page).second >= 0) {
            if (bottom != nullptr)
                *bottom = m_pagination.GetResultsBottom(page);
            return page;
        }
    return 0;
}

// Plans one table from firstPage and y, and moves both to the table's end for the section after
// it. A table that was not built passes null and leaves them unchanged.
void CPrintView::PlanGridSlices(CReportGridPages* pages, std::vector<SGridSlicePageInfo>& list, int& firstPage,
                                int& y)
{
    if (pages == nullptr)
        return;
    SGridSliceLayout layout;
    layout.firstTopGap = m_metrics.gap;
    layout.firstDataRow = 2;
    for (int page = 1; page <= kPlanPageLimit && PaginateGridSlices(*pages, list, layout, page, firstPage, y); ++page)
        m_pageCount = std::max(m_pageCount, page);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->startRow >= 0) {
            // The list has one entry per page, beginning with page 1, so the distance from its
            // front is the page number: with three entries, the last one stands for page 3.
            firstPage = static_cast<int>(list.rend() - it);
            y = it->rect.bottom;
            break;
        }
}

// The start is passed by value because no section continues on the page below the audit trail;
// what follows it begins on a page of its own.
void CPrintView::PlanAuditTrail(int firstPage, int y)
{
    if (m_auditTrailGrid)
        for (int page = 1; page <= kPlanPageLimit && PaginateAuditTrailPages(page, firstPage, y); ++page)
            m_pageCount = std::max(m_pageCount, page);
}

// Draws one page. The first call of a job also builds the tables and plans the pages; later calls
// draw from that plan, so a page can be drawn again or out of turn without planning anew.
void CPrintView::PrintPage(CDC& dc, int page)
{
    if (m_options == nullptr || page < 1)
        return;
    dc.SetPrinting(true);
    // The flags tell what is finished up to the page being drawn, not up to the last one drawn.
    // They start at false for each page, and the drawing methods set them again from the plan.
    m_reportComplete = false;
    m_resultsDone = false;
    m_alarmsDone = false;
    m_passFailLimitsDone = false;
    m_lethalityDone = false;
    m_alarmLimitsDone = false;
    m_auditTrailDone = false;
    m_trendFilesDone = false;
    m_bakeChartDone = false;
    m_surveyPicturesDone = false;
    m_surveyCellsDone = false;
    m_surveyDetailsDone = false;
    m_surveySetPointDone = false;
    m_probePictureCells.clear();
    m_surveyPictureCells.clear();
    SetPageRect(m_page);
    m_metrics = ComputePageMetrics(m_pageRect, m_report.reportType, m_page.pdf, m_pagination.GetTrendGraphsOwnPages());
    m_contentRect = ComputeContentRect(m_pageRect);
    // The fonts take their heights from the page rectangle set above and then serve the whole job,
    // until EndPrinting deletes them.
    if (!m_textFont)
        CreateReportFonts();
    PointGridsAt(dc);
    CFont* previousFont = dc.SelectObject(m_normalFont.get());
    // Building comes before planning, as the planner measures the tables made here. Both flags are
    // put back by BeginPrinting.
    if (!m_firstPagePrepared) {
        PrepareFirstPage(dc);
        m_firstPagePrepared = true;
    }
    if (!m_pagesPlanned) {
        m_pagination.Reset();
        if (m_report.reportType != REPORT_FURNACE_SURVEY && m_report.reportType != REPORT_SPC_FILE_LIST &&
            m_report.reportType != REPORT_RESULTS_BAKE_CHART)
            FitFirstPageResults(dc);
        PlanPages(dc);
        m_pagesPlanned = true;
    }
    // Page 1 starts its results where the fitting step put them. Later pages start a line below
    // the top, a trend's half a line more: with a top of 100 and a line of 40 that is 140, or 160
    // for the trend.
    m_resultsTop = page == 1 ? m_currentY
                             : m_pageRect.top + m_metrics.lineHeight +
                                   (m_report.reportType == REPORT_TREND ? m_metrics.lineHeight / 2 : 0);
    // Page 1 is drawn in two passes: first its own blocks and graph, then what it shares with the
    // later pages. The blocks thus lie under the frame, the header and the results.
    if (page == 1)
        DrawPage(dc, 1, true);
    DrawPage(dc, page, false);
    // The former font is put back, so that the device does not still hold one of the view's fonts
    // when EndPrinting deletes them.
    if (previousFont != nullptr)
        dc.SelectObject(previousFont);
}

// The first pass draws the blocks that belong to page 1 and returns. The second draws the frame,
// header and footer and then the sections, setting m_reportComplete once the last of them is
// finished.
void CPrintView::DrawPage(CDC& dc, int page, bool firstPagePass)
{
    const int type = m_report.reportType;
    const unsigned items = m_report.items;
    if (firstPagePass) {
        if (type == REPORT_STANDARD) {
            if (items & ITEM_RUN_DETAILS)
                DrawRunDetails(dc, true);
            if (items & ITEM_NOTES)
                DrawNotesBlock(dc, page);
            if (items & ITEM_SIGNATURE_LINE)
                DrawCommentBox(dc);
            // The two share one place in the right column, so the alarm summary keeps the product
            // block from being drawn there.
            if (items & ITEM_ALARM_SUMMARY)
                DrawAlarmSummaryBlock(dc);
            else if (items & ITEM_PROBE_MAP)
                DrawProductBlock(dc, m_installation.productBlockProbeColumn);
            if (items & ITEM_OVEN_SETTINGS)
                PlaceProcessSettingsGrid(dc);
            // The rule closes the upper part of the page, under the settings when they are shown
            // and under the graph otherwise.
            const int y = (items & ITEM_OVEN_SETTINGS) ? m_ovenSettingsRect.bottom : m_graphRect.bottom;
            DrawRule(dc, m_pageRect.right, y, m_graphRect.left, y);
        }
        if (type == REPORT_BASELINE_SURVEY) {
            if (items & ITEM_RUN_DETAILS) {
                // The notes and the probe pairs start where the block's rows
                // end.
                const int bottom = DrawRunDetails(dc, true);
                m_runDetailsRect.bottom = bottom;
                m_notesRect.top = std::min(bottom, static_cast<int>(m_notesRect.bottom));
                m_probeMapRect.top = std::min(bottom, static_cast<int>(m_probeMapRect.bottom));
            }
            DrawNotesBlock(dc, page);
            DrawProbePairDiagram(dc);
            if (!m_probePairsRect.IsRectEmpty())
                DrawCaptionBand(dc,
                                CRect(m_probePairsRect.left, m_probePairsRect.top, m_probePairsRect.right,
                                      m_probePairsRect.top + (m_metrics.lineHeight + 1) / 2),
                                LoadReportText(kZoneAveragesCaption));
        }
        if (type == REPORT_SURVEY)
            DrawSurveyFirstPageBlocks(dc, page);
        if (type == REPORT_BAKE_CHART)
            DrawBakeChartFirstPageBlocks(dc, page);
        if (type == REPORT_F0 && (items & ITEM_RUN_DETAILS))
            DrawRunDetails(dc, true);
        if (type == REPORT_F0 && (items & ITEM_PROBE_MAP))
            DrawF0ProductBlock(dc);
        if (type == REPORT_GRAPH)
            m_reportComplete = true;
        if (type == REPORT_BAKE_CHART_GRAPH) {
            // One page: the bake chart graph below the header.
            m_reportComplete = true;
            // The pane's own chart goes first; without one the run's graph takes its place.
            PrintGraph(dc, m_bakeChartGraph != nullptr ? m_bakeChartGraph : m_graph, GetBakeChartGraphPageRect(), page);
        }
        if (type == REPORT_SURVEY && m_graph3 != nullptr && m_run != nullptr &&
            m_run->GetRunType() == kSurveyRunRunType) {
            // A compared survey run: its second chart under the run's, a
            // fifth of the graph's height.
            const int split = m_graphRect.bottom - m_graphRect.Height() / 5;
            PrintGraph(dc, m_graph, CRect(m_graphRect.left, m_graphRect.top, m_graphRect.right, split), page);
            PrintGraph(dc, m_graph3, CRect(m_graphRect.left, split, m_graphRect.right, m_graphRect.bottom), page);
        } else if (type == REPORT_F0) {
            // The F0 report's graph is the lethality gathered over the run.
            PrintGraph(dc, m_f0Graph != nullptr ? m_f0Graph : m_graph, m_graphRect, page);
        } else if (type == REPORT_STANDARD || type == REPORT_GRAPH || type == REPORT_RESULTS ||
                   type == REPORT_BASELINE_SURVEY || type == REPORT_SURVEY) {
            PrintGraph(dc, m_graph, m_graphRect, page);
        }
        return;
    }
    // The report types that may show the indicator, given by number. The numbers are compared with
    // the REPORT_ values, so a change of those has to be followed here.
    static constexpr int kIndicatorTypes[] = {0, 1, 6, 8, 9, 11, 12, 13, 19};
    if (std::find(std::begin(kIndicatorTypes), std::end(kIndicatorTypes), type) != std::end(kIndicatorTypes) &&
        HasPassFailIndicator())
        DrawPassFailIndicator(dc);
    if (type != REPORT_CALIBRATION_CERTIFICATE) {
        DrawPageFrame(dc);
        DrawPageFooter(dc, page);
    }
    if (type == REPORT_TREND)
        DrawTrendPageHeader(dc);
    else if (type == REPORT_VIEW_DATA)
        DrawCompactPageHeader(dc);
    else if (type == REPORT_BAKE_CHART)
        DrawBakeChartHeader(dc, page);
    else if (type == REPORT_SPC_FILE_LIST)
        DrawResultsSummaryHeader(dc);
    else if (type == REPORT_F0)
        DrawF0PageHeader(dc, page);
    else if (type != REPORT_CALIBRATION_CERTIFICATE && type != REPORT_EXPORT_SETTINGS)
        DrawPageHeader(dc);

    switch (type) {
    // The sections are gated one behind the other: each is drawn after the ones before it have
    // reported that they end on this page or an earlier one. The tests repeat the whole chain, so
    // a new section has to be added to the tests of those that follow it.
    case REPORT_STANDARD: {
        // The picture pages run from 2 to lastPage. On page 2 the first cell holds the product
        // block; on later pages a strip of half a line at the cell's top goes to DrawProbeMapPage.
        if (m_report.pictures.planned && page >= 2 && page <= m_report.pictures.lastPage) {
            m_probeMapRect = GetProbePictureCell();
            if (page == 2) {
                DrawProductBlock(dc, m_installation.productBlockProbeColumn);
            } else {
                const CRect& cell = m_probeMapRect;
                DrawProbeMapPage(dc, page,
                                 CRect(cell.left, cell.top, m_contentRect.right - m_metrics.gap,
                                       cell.top + m_metrics.lineHeight / 2));
            }
        }
        DrawResultsWindowNote(dc, page);
        DrawResultGridPage(page);
        if (m_resultsDone)
            DrawPassFailBlock(dc, page);
        if (m_resultsDone && m_passFailLimitsDone)
            DrawAlarmsPage(dc, page);
        if (m_resultsDone && m_passFailLimitsDone && m_alarmsDone)
            DrawLimitTablesPage(dc, page);
        // The corrections after the limit tables; each page draws what
        // the plan put on it, the section done on its last page.
        bool correctionsDone = true;
        if (m_resultsDone && m_passFailLimitsDone && m_alarmsDone && m_lethalityDone) {
            // Both methods are called, since std::max needs both answers: the last page of the
            // offsets and that of the factors. The section is done when the page has reached the
            // later one. If the chain has not come this far, correctionsDone stays true and the
            // earlier flags hold the rest back.
            const int last = std::max(DrawSurveyOffsetPage(dc, page), DrawSurveyFactorPage(dc, page));
            correctionsDone = page >= last;
        }
        if (m_resultsDone && m_passFailLimitsDone && m_alarmsDone && m_lethalityDone && correctionsDone)
            DrawAuditTrailPage(dc, page);
        if (m_resultsDone && m_passFailLimitsDone && m_alarmsDone && m_lethalityDone && correctionsDone &&
            m_auditTrailDone) {
            DrawTemperatureDifferenceGraphPage(dc, page);
            m_bakeChartDone = DrawBakeChartPage(dc, page);
        }
        // The page number of the temperature difference chart is 0 when there is none, so the last
        // test holds on every page then.
        if (m_resultsDone && m_passFailLimitsDone && m_alarmsDone && m_lethalityDone && correctionsDone &&
            m_auditTrailDone && m_bakeChartDone && page >= m_temperatureDifferenceGraphPage)
            m_reportComplete = true;
        break;
    }
    case REPORT_AUDIT_TRAIL:
        DrawAuditTrailPage(dc, page);
        if (m_auditTrailDone)
            m_reportComplete = true;
        break;
    case REPORT_SURVEY:
        // The reference goes on page 1: a grid for a profile comparison, a box when the run is
        // compared with a reference run.
        if (page == 1 && m_surveyReferenceGrid) {
            m_surveyReferenceGrid->SetDrawRect(m_surveyReferenceRect);
            m_surveyReferenceGrid->Draw();
        } else if (page == 1 && m_run != nullptr && m_run->GetRunType() == kSurveyRunRunType) {
            DrawSurveyReferenceBox(dc);
        }
        DrawResultGridPage(page);
        if (m_resultsDone)
            m_reportComplete = true;
        break;
    case REPORT_RESULTS_BAKE_CHART:
        DrawResultGridPage(page);
        if (m_resultsDone)
            m_reportComplete = DrawBakeChartPage(dc, page);
        break;
    case REPORT_BASELINE_SURVEY:
        DrawResultGridPage(page);
        if (m_resultsDone)
            m_reportComplete = true;
        break;
    case REPORT_FURNACE_SURVEY:
        DrawFurnaceSurveyPage(dc, page);
        break;
    case REPORT_VIEW_DATA:
        DrawViewDataPage(dc, page);
        break;
    case REPORT_EXPORT_SETTINGS:
        DrawExportFormatSample(dc);
        break;
    case REPORT_SPC_FILE_LIST:
    case REPORT_CORRECTION_DETAILS:
        m_reportComplete = DrawListReportPage(dc, page);
        break;
    case REPORT_CO:
    case REPORT_LMO:
        // The report ends with the later of the two last pages: offsets up to page 2 and factors
        // up to page 3 complete it on page 3.
        m_reportComplete = page >= std::max(DrawSurveyOffsetPage(dc, page), DrawSurveyFactorPage(dc, page));
        break;
    case REPORT_CALIBRATION_CERTIFICATE:
        DrawCalibrationCertificatePage(dc, page);
        break;
    case REPORT_BAKE_CHART:
        // The graph page; its data table follows on the pages after it.
        if (page == 1)
            PrintGraph(dc, m_bakeChartGraph != nullptr ? m_bakeChartGraph : m_graph, m_graphRect, page);
        m_reportComplete = DrawBakeChartPage(dc, page);
        break;
    case REPORT_F0:
        DrawF0SummaryGrids(page);
        DrawResultGridPage(page);
        if (m_resultsDone)
            DrawAlarmsPage(dc, page);
        if (m_resultsDone && m_alarmsDone)
            DrawLimitTablesPage(dc, page);
        DrawF0DataPage(dc, page);
        // The parameter blocks and data pages have no flag and are tested by page number: blocks
        // on pages 1 and 2 and data up to page 5 complete the report on page 5, even if the
        // results ended on page 1.
        m_reportComplete = m_resultsDone && m_alarmsDone && m_lethalityDone &&
                           page >= std::max({m_f0ParameterPages[0], m_f0ParameterPages[1], m_f0DataLastPage});
        break;
    case REPORT_RESULTS:
        DrawRule(dc, m_pageRect.right, m_graphRect.bottom, m_graphRect.left, m_graphRect.bottom);
        DrawResultsWindowNote(dc, page);
        DrawResultGridPage(page);
        if (m_resultsDone)
            m_reportComplete = true;
        break;
    case REPORT_TREND: {
        // Each item's trend above its results, or on a page of its own
        // before them.
        if (CGraph* chart = GetTrendChartForPage(page))
            PrintGraph(dc, chart, m_graphRect, page);
        DrawResultGridPage(page);
        // The list of files waits for the last results, and its own flag then completes the
        // report.
        if (m_resultsDone)
            m_trendFilesDone = DrawListColumnsPage(m_trendFilesGridPages.get(), m_trendFilesPages, page);
        if (m_resultsDone && m_trendFilesDone)
            m_reportComplete = true;
        break;
    }
    default:
        m_reportComplete = true;
        break;
    }
}

// The first survey analysis found in the results sets decides. The block is hidden when that
// analysis has display options of the expected kind with the picture switched off; no analysis, or
// options of another kind, show it.
bool CPrintView::ShowsSurveyProductBlock() const
{
    const CAnalysis* survey = nullptr;
    for (int i = 0; m_run != nullptr && survey == nullptr && i < m_run->GetResultsSetCount(); ++i)
        if (const CResultsSet* set = m_run->GetResultsSet(i))
            survey = set->FindAnalysis(kProductSurveyAnalysisType, 0);
    const auto* display =
        survey != nullptr ? dynamic_cast<const CReflowMarquonAnalysisDisplayOptions*>(survey->GetDisplayOptions())
                          : nullptr;
    return display == nullptr || display->GetShowProbesPicture() != 0;
}

// The blocks depend on each other from top to bottom: the run details give the notes their top,
// the product cuts their foot, and then both are drawn. The rectangles are changed here, so the
// first pass has to come before anything else uses them.
void CPrintView::DrawSurveyFirstPageBlocks(CDC& dc, int page)
{
    const unsigned items = m_report.items;
    if ((items & ITEM_RUN_DETAILS) && m_run != nullptr && !m_runDetailsRect.IsRectEmpty()) {
        // The block grows to its rows: the notes start below it (half a line
        // lower unless the run is compared with a reference run).
        int bottom = DrawRunDetails(dc, true);
        if (m_run->GetRunType() != kSurveyRunRunType)
            bottom = std::min(bottom + m_metrics.lineHeight / 2, static_cast<int>(m_contentRect.bottom));
        m_runDetailsRect.bottom = bottom;
        m_notesRect.top = std::min(bottom, static_cast<int>(m_notesRect.bottom));
    }
    // The product below the notes, in the lowest part of their column,
    // unless the survey's display hides the probes' picture.
    m_probeMapRect = CRect();
    if (ShowsSurveyProductBlock() && m_notesRect.Height() > 0) {
        // Notes from 900 to 2800 and a product 700 high give the product 2100 to 2800 and leave
        // the notes 900 to 2100. In a shorter column the product takes all of it and the notes
        // keep no height.
        const int top = std::max(static_cast<int>(m_notesRect.top), m_notesRect.bottom - GetProductBlockHeightPercent());
        m_probeMapRect = CRect(m_notesRect.left, top, m_notesRect.right, m_notesRect.bottom);
        m_notesRect.bottom = top;
    }
    if (items & ITEM_NOTES)
        DrawNotesBlock(dc, page);
    if (!m_probeMapRect.IsRectEmpty())
        DrawProductBlock(dc, false, kSurveyProductPicture);
    if (items & ITEM_OVEN_SETTINGS) {
        // The graph stays clear of page 1's results above the settings.
        const int graphBottom = m_graphRect.bottom;
        // Placing the settings may lower the graph's bottom. The smaller of the two values is
        // kept, so the graph does not grow over the results placed on page 1.
        PlaceProcessSettingsGrid(dc);
        m_graphRect.bottom = std::min(graphBottom, static_cast<int>(m_graphRect.bottom));
    }
}

// Undoes what the job changed: the fonts go, the trend gets back its item and then its zoom, and
// the options close their print job. With m_textFont gone, the next job makes fonts to its own
// page size.
void CPrintView::EndPrinting()
{
    DeleteReportFonts();
    // The trend shows the item it showed before the pages chose theirs.
    if (m_trend != nullptr && m_trendShownItem >= 0 && m_trendShownItem < m_trend->GetParameterSetCount())
        m_trend->SetCurrentParameters(m_trendShownItem);
    RestoreTrendZoom();
    if (m_options != nullptr)
        m_options->EndPrintJob();
}

bool CPrintView::HasPassFailIndicator() const
{
    if (m_run != nullptr) {
        // Runs of type 5 and 7 show the lamps without a further test. For another run the limits
        // decide, and a trend is not asked while a run is set.
        if (m_run->GetRunType() == 5 || m_run->GetRunType() == 7)
            return true;
        // A run that is checked against limits: an analysis of one of its
        // results sets has an alarm switched on (an F0 run's "F0 below", an
        // oven run's maximum).
        if (HasAlarmChecks(*m_run))
            return true;
        // A logger received live on a tab of its own shows its lamps while
        // its run check watches anything that can raise an alarm.
        const CRunCheck* check = m_run->GetRunCheck();
        return m_run->IsSeparateLoggerTabs() && check != nullptr && check->HasChecks(nullptr) != 0;
    }
    // A trend shows its lamps when the item printed checks its limits.
    if (m_trend != nullptr)
        if (const CTrendAnalysisParameters* item = m_trend->GetParameters(m_trend->GetSelectedParameters()))
            return item->m_bCheckLimits != 0;
    return false;
}

// Answers 2 lamps unless something grades warnings as a third state: a run of type 5, a survey run
// with such a tolerance curve, or a trend with a forecast or warning limits.
int CPrintView::GetIndicatorLampCount() const
{
    if (m_run != nullptr) {
        if (m_run->GetRunType() == 5)
            return 3;
        // A survey run judged against a three-state tolerance curve.
        if (m_run->GetRunType() == 7)
            if (const CRecipe* recipe = m_run->GetRecipe())
                if (const CToleranceCurve* curve = recipe->GetToleranceCurve(0);
                    curve != nullptr && curve->GetCurveKind() == kThreeStateCurveKind)
                    return 3;
        return 2;
    }
    if (m_trend != nullptr) {
        if (m_trend->m_bForecast != 0)
            return 3;
        // Warning limits beside the limits: four columns.
        if (const CTrendAnalysisParameters* first = m_trend->GetParameters(0)) {
            // Only the column count matters: the first item's limits with two columns leave two
            // lamps, with four they give three.
            int rows = 0;
            int columns = 0;
            first->GetLimitDimensions(rows, columns);
            if (columns == 4)
                return 3;
        }
    }
    return 2;
}

int CPrintView::GetPassFailState() const
{
    if (m_run == nullptr)
        return m_trend != nullptr ? std::clamp(m_trend->GetAlarmState(), 0, 2) : 2;
    // The run's verdict as the main window's lamps give it: the whole run's,
    // whatever part of it the results cover.
    return std::clamp(m_run->GetRunVerdict(), 0, 2);
}
