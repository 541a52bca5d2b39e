// The product block of a run report: the product's picture with a marker
// on every probe position, and beside it (in the probe-column layout) the
// product's size and the table of probe positions.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/setup/ui/large_preview_probe_map_content.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/dialogs/ui/product_probe_map.h"
#include "platform/chart/graph.h"
#include "platform/chart/pointer_shape.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QImage>

#include <algorithm>

namespace {

// The product block is drawn in several forms, all inside m_probeMapRect: the run report's block,
// the pages of probe pictures that continue it, the diagram of probe pairs and the survey's block
// with its probe list. DrawProductBlock fixes the edge between picture and side strip, fills the
// strip, draws the picture and lays the rules over both, then hands the rest of the row to
// DrawProbeMapPage. DrawProbeMapPicture places the markers for the block, the single cells and the
// survey. What was drawn is also recorded in members, which are cleared at the start of a drawing.
constexpr UINT kProductBlockCaption = 1014;
constexpr UINT kSurveyProductCaption = 990;
constexpr UINT kProbeXHeading = 1021;
constexpr UINT kProbeYHeading = 1022;
constexpr UINT kBuiltInSensorLabel = 2444;
constexpr UINT kProbePictureCaption = 1689;
constexpr UINT kProbePairsCaption = 829;
// Twelve entries give six pairs at most in the pair diagram.
constexpr int kMostPairedEntries = 12;
// A COLORREF holds red in its lowest byte, so 0x00FFFF is yellow, not cyan.
constexpr COLORREF kMarkerEnabled = 0x00FFFF;
constexpr COLORREF kMarkerMonochrome = 0xFFFFFF;
constexpr COLORREF kMarkerDisabled = 0xC0C0C0;
constexpr COLORREF kMarkerFirstSurveyProbe = RGB(255, 0, 0);
constexpr COLORREF kMarkerSecondSurveyProbe = RGB(100, 100, 255);
constexpr int kBoardProbeMarkers = 3;
constexpr UINT kTravelDirectionPicture = 1574;
constexpr UINT kTravelDirectionText = 2116;
// This side and the font height below apply when there are no entries or no text font to measure;
// otherwise both come from the width of a digit.
constexpr int kDefaultMarkerSide = 43;
constexpr int kDefaultMarkerFont = 38;
constexpr double kProbeTableStripShare = 0.07;
constexpr UINT kMarkerTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kProductTextFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kProductCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
// The bake chart report's key beside the product.
constexpr short kKeyBakeChartType = 11;
// A bit mask for the analysis flags; the other bits play no part in the key.
constexpr unsigned kBakeChartAveragesFlag = 2;
constexpr UINT kBakeChartAverageText = 2704;
constexpr UINT kBakeChartUnnamedWindow = 34015;
constexpr UINT kBakeChartOverlapText = 34014;
// The highest level looked for among the chart's series names, and so the most overlap rows the
// key can get.
constexpr int kBakeChartOverlapLevels = 4;
constexpr double kBakeChartPictureShare = 0.6;
constexpr UINT kLegendTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

} // namespace

// The index finds the probe and the number is what gets printed, so the two need not agree.
// Without a run, or with no probe at the index, the label is still the number, such as "#4".
CString CPrintView::ProbeNumberLabel(const CVekfile* run, int globalIndex, int probeNumber)
{
    const CProbeResult* probe = run != nullptr ? run->GetProbeResultGlobal(globalIndex, true) : nullptr;
    if (probe != nullptr && probe->IsProbeTypeCode7())
        return LoadReportText(kBuiltInSensorLabel);
    CString text;
    text.Format("#%d", probeNumber);
    return text;
}

// With a negative singleProbe the whole map is drawn, each marker's state looked up in the run.
// With zero or more, the product holds one probe of a picture cell: its state comes from the
// caller, its number is printed in every report, and the centre cross and the board limit are left
// out.
void CPrintView::DrawProbeMapPicture(CDC& dc, const CRect& block, CProduct* product, const CString& caption,
                                     CFont* captionFont, const CBitmap* picturePicture, int singleProbe,
                                     const CProbeResult* singleProbeState)
{
    // Cleared before the early return, so that a call that draws nothing does not leave the
    // markers of an earlier picture on record.
    m_probeMapDrawing = SProbeMapDrawing{};
    if (product == nullptr || block.IsRectEmpty())
        return;
    const int saved = dc.SaveDC();
    CRect clip = block;
    // The clip reaches ten units beyond the block, so a marker on the edge is not cut at its
    // middle. One 43 wide extends about 21 past the edge and shows 10 of them.
    clip.InflateRect(10, 10);
    dc.IntersectClipRect(&clip);
    CProductProbeMap map(product);
    // A laminator's module is mapped, and printed, in its quarters.
    const COven* oven = m_run != nullptr ? m_run->GetOven() : nullptr;
    if (m_globalOptions != nullptr &&
        CLargePreviewProbeMapContent::IsDividedMap(m_globalOptions->GetProductFamily(),
                                                   oven != nullptr ? oven->GetOvenTypeCode() : 0))
        map.SetMapDivision(CLargePreviewProbeMapContent::kDividedMapDivision);
    const CBitmap* shown = picturePicture != nullptr ? picturePicture : map.GetImage();
    // The product's own picture is printed turned as it is shown on screen,
    // under the markers placed on the turned map.
    std::unique_ptr<CBitmap> turned;
    // A picture handed in by the caller is never turned. If turning gives no bitmap, the unturned
    // picture is used. The turned one must outlive the drawing below, as shown merely points to
    // it.
    if (picturePicture == nullptr && shown != nullptr && shown->IsCreated() && map.GetPictureType() != 0) {
        turned = RotateBitmap(shown, map.GetPictureType());
        if (turned)
            shown = turned.get();
    }
    // The fitting answers a rectangle within a block at the origin.
    CRect picture = CProbeMapEditor::FitPictureRect(CRect(0, 0, block.Width(), block.Height()),
                                                    PercentOfLength(block.Width(), 5), &map,
                                                    picturePicture != nullptr ? TRUE : FALSE, picturePicture);
    // Without this shift the picture and its markers would land at the page's origin instead of in
    // the block.
    picture.OffsetRect(block.left, block.top);
    if (!caption.IsEmpty() && captionFont != nullptr) {
        CFont* previous = dc.SelectObject(captionFont);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        if (previous != nullptr)
            dc.SelectObject(previous);
        // The caption takes one and a half text heights: with text 20 high the picture starts at
        // least 30 below the block's top. The bottom stays put, so the picture gets lower in
        // height, and the markers follow because they are placed from this same rectangle.
        picture.top = std::max(static_cast<int>(picture.top), block.top + tm.tmHeight * 3 / 2);
        DrawTextCell(dc, CRect(block.left, block.top, block.right, block.top + tm.tmHeight * 3 / 2), caption,
                     captionFont, kProductCaptionFormat);
    }
    DrawBitmapInRect(&dc, shown, picture, FALSE, FALSE, FALSE, RGB(0, 0, 0), nullptr, SRCCOPY);
    m_probeMapDrawing.picture = picture;
    // The product's own map shows its quarters as the editor does; a probe
    // picture cell shows its probe alone.
    if (singleProbe < 0)
        DrawPictureCentreCross(&dc, picture, &map);

    int entries = product->GetProbeMapEntryCount();
    // A board of the families that show its first probes only.
    if (singleProbe < 0 && m_installation.limitBoardProbes && product->GetProductType() == 1)
        entries = std::min(entries, kBoardProbeMarkers);
    // The two probes a furnace survey marks, red and light blue.
    int firstMarked = -1;
    // The pair stays at -1 unless this is a furnace survey, in a furnace installation, on a page
    // with colours. No probe index matches -1, so no marker is then singled out.
    int secondMarked = -1;
    const bool surveyRun = m_run != nullptr && m_run->IsFurnaceSurveyRun();
    if (surveyRun && m_installation.furnaceFamily && !m_monochrome)
        m_run->GetFurnaceSurveyReferenceProbes(firstMarked, secondMarked);
    // Two equal indexes are no pair. Were both 0, the first probe would be painted red without
    // this reset.
    if (firstMarked == secondMarked)
        firstMarked = secondMarked = -1;
    // The survey report names its probes in its own lists.
    const bool numbers = singleProbe >= 0 || !(surveyRun && m_report.reportType == REPORT_FURNACE_SURVEY);
    int side = kDefaultMarkerSide;
    int fontHeight = kDefaultMarkerFont;
    // The marker is as wide as a "0" in the report's text font and its number nine tenths of that
    // high: a digit 20 wide gives a side of 20 and a font height of 18. The lower bound of 1 keeps
    // both usable with a tiny font.
    if (entries > 0 && m_textFont) {
        CFont* previous = dc.SelectObject(m_textFont.get());
        // DT_CALCRECT makes DrawText widen this rectangle to the digit instead of drawing it, so
        // the empty height at the start does no harm.
        CRect r(m_pageRect.left, m_pageRect.top, m_pageRect.right, m_pageRect.top);
        dc.DrawText("0", &r, DT_CALCRECT | DT_SINGLELINE | DT_EXTERNALLEADING | DT_NOPREFIX);
        if (previous != nullptr)
            dc.SelectObject(previous);
        side = std::max(1, static_cast<int>(r.Width()));
        fontHeight = std::max(1, side * 9 / 10);
    }
    m_probeMapDrawing.markerSide = side;
    CFont numberFont;
    numberFont.CreateFont(fontHeight, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* previousPen = dc.SelectObject(&pen);
    CFont* previousFont = dc.SelectObject(&numberFont);
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < entries; ++i) {
        const CProbeMapEntry* entry = product->GetProbeMapEntry(i);
        if (entry == nullptr)
            continue;
        // The colour is settled by precedence, later tests overriding earlier ones: yellow, or
        // white without a run; grey for a disabled probe; white on a monochrome page; and last the
        // two survey colours. The survey pair is not asked for on a monochrome page, so it cannot
        // bring colour back there.
        COLORREF colour = m_run == nullptr ? kMarkerMonochrome : kMarkerEnabled;
        const CProbeResult* probe = singleProbe >= 0 ? singleProbeState
                                    : m_run != nullptr ? m_run->GetProbeResultGlobal(i, true)
                                                       : nullptr;
        if (probe != nullptr && !probe->IsEnabled())
            colour = kMarkerDisabled;
        if (m_monochrome)
            colour = kMarkerMonochrome;
        // In a picture cell the loop index is that of the one-entry product, so the survey pair is
        // compared with the probe's index in the run instead.
        const int probeIndex = singleProbe >= 0 ? singleProbe : i;
        if (probeIndex >= 0 && probeIndex == firstMarked)
            colour = kMarkerFirstSurveyProbe;
        else if (probeIndex >= 0 && probeIndex == secondMarked)
            colour = kMarkerSecondSurveyProbe;
        // The entry's position is in millimetres on the product and goes through the map and the
        // rectangle the picture was really drawn in, after the caption moved its top.
        const CPoint centre = CProbeMapEditor::MillimetresToPixel(entry->GetX().GetValue(0), entry->GetY().GetValue(0),
                                                                  &map, picture);
        // Both edges start from the same halved value, so an odd side keeps its full size: 43
        // gives 21 to the left and 22 to the right.
        const CRect marker(centre.x - side / 2, centre.y - side / 2, centre.x - side / 2 + side,
                           centre.y - side / 2 + side);
        // The brush lives for one turn of the loop and has to be out of the device context before
        // it is destroyed.
        CBrush brush;
        brush.CreateSolidBrush(colour);
        CBrush* previousBrush = dc.SelectObject(&brush);
        dc.Rectangle(&marker);
        if (previousBrush != nullptr)
            dc.SelectObject(previousBrush);
        if (numbers) {
            CString number;
            // An entry without a positive number shows its place in the map, counted from 1.
            number.Format("%d", entry->GetProbeNumber() > 0 ? entry->GetProbeNumber() : i + 1);
            CRect text = marker;
            dc.DrawText(number, &text, kMarkerTextFormat);
        }
        // Colours and centres grow together, one of each per marker. Missing entries are skipped
        // in both, so a position in these lists is not always the entry's index.
        m_probeMapDrawing.colours.push_back(colour);
        m_probeMapDrawing.centres.push_back(centre);
    }
    if (previousFont != nullptr)
        dc.SelectObject(previousFont);
    if (previousPen != nullptr)
        dc.SelectObject(previousPen);
    // This undoes the widened clip and the transparent text background for whatever is drawn next.
    dc.RestoreDC(saved);
}

// The table mode sets aside a strip on the right for the bake chart key, the travel direction or
// the probe table. A fixedPicture above zero names a bitmap resource shown in place of the
// product's own picture. The result is 0 on every path and tells the caller nothing about what was
// drawn.
int CPrintView::DrawProductBlock(CDC& dc, bool tableMode, UINT fixedPicture)
{
    const CRect& b = m_probeMapRect;
    CProduct* product = m_run != nullptr ? m_run->GetProduct() : nullptr;
    if (product == nullptr || b.Height() <= 0 || !m_smallFont)
        return 0;
    const int half = m_metrics.lineHeight / 2;
    // The caption band is half a line high, rounded up to an even number: a line of 42 gives 21
    // and so a band of 22, a line of 40 gives 20.
    const int cb = b.top + half + (half % 2 != 0 ? 1 : 0);
    // Leaving here is still possible without cleaning up, since no font has been selected yet.
    if (m_contentRect.bottom < cb)
        return 0;
    CFont* previousFont = dc.SelectObject(m_smallFont.get());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const int a = tm.tmAveCharWidth;
    const int s = tm.tmHeight + tm.tmExternalLeading;
    const int type = m_report.reportType;
    int captionEnd = b.right;
    if (m_report.pictures.planned) {
        // The caption band spans the map and the pictures beside it. Two pictures make it three
        // cells wide; from three on it runs to the content's edge less the gap, which also takes
        // up what the division by four left over.
        const int pictures = CountProbePictures(product);
        captionEnd = pictures < 3 ? b.left + GetProbeMapCellWidth() * (pictures + 1)
                                  : m_contentRect.right - m_metrics.gap;
    }
    DrawTextCell(dc, CRect(b.left, b.top, captionEnd, cb),
                 LoadReportText(type == REPORT_FURNACE_SURVEY || type == REPORT_F0 ? kSurveyProductCaption
                                                                                      : kProductBlockCaption),
                 type == REPORT_FURNACE_SURVEY ? SurveyTitleFont() : m_smallFont.get(), kProductCaptionFormat);
    // From here on e is the border between the picture on its left and the strip on its right.
    // Without table mode it stays at the block's right edge and there is no strip.
    int e = b.right;
    const bool bakeChartKey = tableMode && type == REPORT_BAKE_CHART;
    // With the extended header the picture keeps 60 percent, so in a block 1000 wide the key
    // starts at 600. Otherwise e is the left edge, the key takes the whole width and the picture's
    // width becomes zero.
    if (bakeChartKey)
        e = m_extendedHeader ? b.left + static_cast<int>(kBakeChartPictureShare * b.Width()) : b.left;
    else if (tableMode)
        e = b.right - PercentOfLength(m_pageRect.Width(), kProbeTableStripShare * 100.0);
    // Cleared whether or not a key is drawn, so that the rows of an earlier report do not remain.
    m_bakeChartKeyRows.clear();
    m_bakeChartKeyMarkers.clear();
    if (bakeChartKey)
        DrawBakeChartKey(dc, CRect(e, cb, b.right, b.bottom), a, s);
    m_productTableRows = 0;
    m_productTableLabels.clear();
    m_travelDirectionRect = CRect();
    // Products of types one and two get no probe table, so the travel direction can stand in the
    // middle of the strip. For the others it goes to the bottom, below the table's first rows.
    if (tableMode && ShowsTravelDirection())
        DrawTravelDirection(dc, CRect(e, cb, b.right, b.bottom), product->IsProductTypeOneOrTwo(), a,
                            tm.tmHeight);
    if (tableMode && !bakeChartKey && !product->IsProductTypeOneOrTwo()) {
        int labelWidth = 0;
        // The number of probes counted here is the upper limit for the rows of the table below.
        const int probes = m_run->CountProbesOfType(0, false, true);
        // A missing entry still gets an empty label. This keeps the labels at the same indexes as
        // the map's entries, which the row loop relies on.
        std::vector<CString> labels;
        for (int i = 0; i < product->GetProbeMapEntryCount(); ++i) {
            const CProbeMapEntry* entry = product->GetProbeMapEntry(i);
            labels.push_back(entry != nullptr ? ProbeNumberLabel(m_run, i, entry->GetProbeNumber()) : CString());
            labelWidth = std::max(labelWidth, static_cast<int>(dc.GetTextExtent(labels.back()).cx));
        }
        // The label column is as wide as the longest label plus two average characters, and X and
        // Y share the rest equally. With e at 100, labels of 40, characters of 8 and a right edge
        // at 356, the borders are at 156 and 256.
        const int f = e + labelWidth + 2 * a;
        const int g = f + (b.right - f) / 2;
        const int y0 = cb + s + tm.tmExternalLeading;
        DrawRule(dc, e, cb, e, b.bottom);
        DrawRule(dc, e, y0, b.right, y0);
        // A board with a node model is as large as its outline (turned with
        // the board); other products give their own size.
        CMillimeters productLength = product->GetLength();
        CMillimeters productWidth = product->GetWidth();
        if (const auto* noded = dynamic_cast<const CNodedPcb*>(product); noded != nullptr && noded->IsNodeModelEnabled()) {
            // The two values start as the product's own size before the board is asked for the
            // size of its outline.
            double l = productLength.GetMillimeters();
            double w = productWidth.GetMillimeters();
            noded->GetBoardSize(l, w);
            productLength = CMillimeters(l, kLengthMillimeters);
            productWidth = CMillimeters(w, kLengthMillimeters);
        }
        const std::string length = m_units != nullptr ? m_units->FormatLength(productLength) : std::string();
        const std::string width = m_units != nullptr ? m_units->FormatLength(productWidth) : std::string();
        const std::string unit = m_units != nullptr ? m_units->GetLengthUnitText() : std::string();
        DrawTextCell(dc, CRect(e, cb + tm.tmExternalLeading, b.right, y0),
                     CString((length + " x " + width + " " + unit).c_str()), m_smallFont.get(), kProductCaptionFormat);
        int y = y0;
        DrawTextCell(dc, CRect(f + a, y, g - a, y + s), LoadReportText(kProbeXHeading), m_smallFont.get(),
                     kProductTextFormat);
        DrawTextCell(dc, CRect(g + a, y, b.right - a, y + s), LoadReportText(kProbeYHeading), m_smallFont.get(),
                     kProductTextFormat);
        y += s;
        DrawRule(dc, e, y, b.right, y);
        // The limit is on rows drawn, not on entries visited: a disabled probe is passed over
        // without using up a row. An entry for which the run has no probe result still gets one.
        for (int i = 0; i < product->GetProbeMapEntryCount() && m_productTableRows < probes; ++i) {
            const CProbeMapEntry* entry = product->GetProbeMapEntry(i);
            const CProbeResult* probe = m_run->GetProbeResultGlobal(i, true);
            if (entry == nullptr || (probe != nullptr && !probe->IsEnabled()))
                continue;
            // A row that would cross the block's bottom ends the table, so the rest is left out
            // and not drawn over the frame.
            if (y + s > b.bottom)
                break;
            DrawTextCell(dc, CRect(e + a, y, f - a, y + s), labels[static_cast<std::size_t>(i)], m_smallFont.get(),
                         kProductTextFormat);
            if (m_units != nullptr) {
                DrawTextCell(dc, CRect(f + a, y, g - a, y + s), CString(m_units->FormatLength(entry->GetX()).c_str()),
                             m_smallFont.get(), kProductTextFormat);
                DrawTextCell(dc, CRect(g + a, y, b.right - a, y + s),
                             CString(m_units->FormatLength(entry->GetY()).c_str()), m_smallFont.get(),
                             kProductTextFormat);
            }
            m_productTableLabels.push_back(labels[static_cast<std::size_t>(i)]);
            ++m_productTableRows;
            y += s;
        }
        // The rule beside the labels waits until the loop is over, because its length depends on
        // how many rows found room.
        DrawRule(dc, f, y0, f, y);
    }
    const CRect picture(b.left, cb, e, b.bottom);
    // The picture is chosen in a fixed order: the given resource if it loads, then the board scene
    // for an enabled node model, then the 3-D view if the installation and the product have one,
    // and last the flat map with markers. A resource that fails to load falls through to the
    // product's own picture.
    auto* board = dynamic_cast<CNodedPcb*>(product);
    QImage fixed;
    if (picture.Width() <= 0) {
        // The bake chart's key alone.
    } else if (fixedPicture > 0 && kalvix::ui::LoadBitmapResource(fixedPicture, fixed) && !fixed.isNull()) {
        CBitmap bitmap;
        bitmap.CreateFromImage(fixed);
        DrawBitmapInRect(&dc, &bitmap, picture, TRUE, FALSE, TRUE, RGB(0, 0, 0), nullptr, SRCCOPY);
    } else if (board != nullptr && board->IsNodeModelEnabled())
        DrawBoardImage(dc, picture, board);
    else if (m_installation.probeViews3DMode >= 0 && product->Has3DModel() && !HasNoProbeMapContent())
        Draw3DProbeImage(dc, picture, product, m_installation.probeViews3DMode);
    else
        DrawProbeMapPicture(dc, picture, product, CString(), nullptr);
    // The rules come after the picture so that it cannot cover them. The one at b.right starts
    // below the caption, because the band may run on over the picture cells beside the map.
    DrawRule(dc, b.left, b.top, captionEnd, b.top);
    DrawRule(dc, b.left, cb, captionEnd, cb);
    DrawRule(dc, b.left, b.top, b.left, b.bottom);
    DrawRule(dc, captionEnd, b.top, captionEnd, b.bottom);
    DrawRule(dc, b.right, cb, b.right, b.bottom);
    DrawRule(dc, b.left, b.bottom, captionEnd, b.bottom);
    if (previousFont != nullptr)
        dc.SelectObject(previousFont);
    // Page 2 is the page with the map itself. The same caption band is handed on, and the cells
    // are filled from the second column, next to the map just drawn.
    if (m_report.pictures.planned)
        DrawProbeMapPage(dc, 2, CRect(b.left, b.top, captionEnd, cb));
    return 0;
}

// Here a is the average character width and s the line height of the small font, which the caller
// has selected and which the text measuring relies on. The run is used untested because the caller
// returns early without a product. The variable v is the top of the next row and is shared by all
// the lambdas and loops.
void CPrintView::DrawBakeChartKey(CDC& dc, const CRect& strip, int a, int s)
{
    // What the bake chart graph shows: the probes with their markers, the
    // average, the cure windows in their colours.
    const CProbeColors* colours = m_globalOptions != nullptr ? m_globalOptions->GetProbeColors() : nullptr;
    // A black-and-white printer asked to print colours black.
    const bool black = m_monochrome && m_options != nullptr && m_options->UseBlackForColours != 0;
    const CAnalysis* analysis = nullptr;
    // The search stops at the first results set that holds the analysis; later sets are not looked
    // at.
    for (int i = 0; i < m_run->GetResultsSetCount() && analysis == nullptr; ++i)
        if (const CResultsSet* set = m_run->GetResultsSet(i))
            analysis = set->FindAnalysis(kKeyBakeChartType, 0);
    const auto* display =
        analysis != nullptr ? dynamic_cast<const CBakeChartAnalysisDisplayOptions*>(analysis->GetDisplayOptions())
                            : nullptr;
    // The probes are gathered before any is drawn, since the text column can be placed only when
    // the widest number is known. The width covers the number alone; the probe's label follows it
    // in the same text.
    int labelWidth = 0;
    std::vector<std::pair<const CProbeResult*, CString>> probes;
    for (int i = 0; i < m_run->GetProbeCount(); ++i) {
        const CProbeResult* probe = m_run->GetProbeResult(i);
        if (probe == nullptr || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
            continue;
        const CString number = ProbeNumberLabel(m_run, i, probe->GetProbeNumber());
        labelWidth = std::max(labelWidth, static_cast<int>(dc.GetTextExtent(number).cx));
        probes.emplace_back(probe, number + " " + probe->GetLabel());
    }
    // The sample column is at least two line heights wide. With the strip at 0, a of 8, s of 20
    // and numbers 30 wide, the text starts at 48 and the swatch of 20 sits centred before it, from
    // 18 to 38.
    const int f = strip.left + a + std::max(labelWidth, 2 * s);
    const int x = strip.left + a + (f - strip.left - a) / 2 - s / 2;
    const int tenth = static_cast<int>(0.1 * s);
    int v = strip.top + s / 2;
    // The row is written and recorded at v, but v is left alone: the sample belongs to the same
    // row, so each loop moves on by itself when both are done.
    auto row = [&](const CString& text) {
        if (v + s > strip.bottom)
            return false;
        DrawTextCell(dc, CRect(f, v, strip.right, v + s), text, m_smallFont.get(), kLegendTextFormat);
        m_bakeChartKeyRows.push_back(text);
        return true;
    };
    // An area's swatch in its colour and its fill (the options keep the fill
    // one above the hatch style; 0 and beyond the hatches: solid).
    auto swatch = [&](COLORREF colour, int fill) {
        const CRect area(x, v + tenth, x + s, v + s - tenth);
        // A fill of 1 becomes hatch 0, which is HS_HORIZONTAL, and a fill of 6 becomes 5, which is
        // HS_DIAGCROSS. A fill of 0 gives -1 and so a solid area.
        const int hatch = fill - 1;
        if (hatch >= HS_HORIZONTAL && hatch <= HS_DIAGCROSS) {
            // In transparent mode a hatch brush paints just its lines, so white is laid under them
            // first.
            CBrush white(RGB(255, 255, 255));
            dc.FillRect(&area, &white);
            CBrush brush(hatch, colour);
            dc.FillRect(&area, &brush);
        } else {
            CBrush brush(colour);
            dc.FillRect(&area, &brush);
        }
    };
    auto listEntry = [](int count, int (CBakeChartAnalysisDisplayOptions::*get)(int) const,
                        const CBakeChartAnalysisDisplayOptions& options, int index, int missing) {
        return count > 0 ? (options.*get)(index % count) : missing;
    };
    // Windows and overlaps have separate lists of colours and fills. Without display options, a
    // palette or a colour list the area is light grey. Printing colours as black also turns it
    // grey but keeps the hatch, which then tells the areas apart.
    auto areaSwatch = [&](bool overlap, int index) {
        COLORREF colour = RGB(192, 192, 192);
        int fill = 0;
        if (display != nullptr) {
            const int colourCount = overlap ? display->GetOverlappedColourCount() : display->GetColourCount();
            const int fillCount = overlap ? display->GetOverlappedPatternCount() : display->GetPatternCount();
            if (colourCount > 0 && colours != nullptr)
                colour = colours->GetPaletteColour(
                    listEntry(colourCount,
                              overlap ? &CBakeChartAnalysisDisplayOptions::GetOverlappedColour
                                      : &CBakeChartAnalysisDisplayOptions::GetColour,
                              *display, index, 0));
            fill = listEntry(fillCount,
                             overlap ? &CBakeChartAnalysisDisplayOptions::GetOverlappedPattern
                                     : &CBakeChartAnalysisDisplayOptions::GetPattern,
                             *display, index, 0);
        }
        swatch(black ? RGB(192, 192, 192) : colour, fill);
    };
    for (const auto& [probe, text] : probes) {
        if (v + s > strip.bottom)
            break;
        // Probe numbers start at 1 and the colour lists at 0, hence the subtraction here and for
        // the symbol below.
        const COLORREF colour =
            black || colours == nullptr ? RGB(0, 0, 0) : colours->GetProbeColour(probe->GetProbeNumber() - 1, -1);
        CPen pen(PS_SOLID, 1, colour);
        CBrush fill(colour);
        CPen* previousPen = dc.SelectObject(&pen);
        CBrush* previousBrush = dc.SelectObject(&fill);
        const int middle = v + tenth + s / 2;
        // The line through the marker is left out when the display options say that the curve's
        // points are not joined. With no options it is drawn.
        if (display == nullptr || display->GetLinesJoined() != 0) {
            dc.MoveTo(strip.left + a, middle);
            dc.LineTo(f - a, middle);
        }
        // The probe's marker as the bake chart draws it on its curve.
        const int style = colours != nullptr ? colours->m_displayProperties.GetSymbol(probe->GetProbeNumber() - 1) : 0;
        // The marker is centred in the sample column on the line's height. Its size is a quarter
        // of the row and at least 1.
        const SChartPointerShape marker = ChartPointerShape(style, QPoint(x + s / 2, middle), std::max(1, s / 4));
        const QRect& box = marker.box;
        switch (marker.kind) {
        case SChartPointerShape::kEllipse:
            // QRect::right() and bottom() lie one short of left plus width and top plus height,
            // while the drawing calls take the far edge as excluded, so the edges are added up by
            // hand.
            dc.Ellipse(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
            break;
        case SChartPointerShape::kPolygon: {
            std::vector<POINT> corners;
            for (const QPoint& corner : marker.points)
                corners.push_back(POINT{corner.x(), corner.y()});
            dc.Polygon(corners.data(), static_cast<int>(corners.size()));
            break;
        }
        case SChartPointerShape::kLines:
            // The points are read two by two as separate strokes; an odd one at the end is
            // ignored.
            for (std::size_t k = 0; k + 1 < marker.points.size(); k += 2) {
                dc.MoveTo(marker.points[k].x(), marker.points[k].y());
                dc.LineTo(marker.points[k + 1].x(), marker.points[k + 1].y());
            }
            break;
        default:
            dc.Rectangle(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
            break;
        }
        m_bakeChartKeyMarkers.push_back(style);
        if (previousPen != nullptr)
            dc.SelectObject(previousPen);
        if (previousBrush != nullptr)
            dc.SelectObject(previousBrush);
        row(text);
        v += s;
    }
    // The row for the average needs the flag in the analysis and room for one more line. It
    // follows the probes directly, and v moves on only when it is drawn.
    if (analysis != nullptr && (analysis->GetFlags() & kBakeChartAveragesFlag) != 0 && v + s <= strip.bottom) {
        // The sample is an open box crossed by a line. With v at 0 and s at 20 the box runs from 5
        // to 16 in height and is 10 wide, and the line crosses the full 20 at height 10.
        const int top = v + static_cast<int>(0.15 * s) + tenth;
        const int quarter = static_cast<int>(0.25 * s);
        const CRect box(x + quarter, top, x + s - quarter, v + s - 2 * tenth);
        DrawRule(dc, box.left, box.top, box.right, box.top);
        DrawRule(dc, box.left, box.bottom, box.right, box.bottom);
        DrawRule(dc, box.left, box.top, box.left, box.bottom);
        DrawRule(dc, box.right, box.top, box.right, box.bottom);
        const int middle = (v + static_cast<int>(0.15 * s) + v + s - tenth) / 2;
        DrawRule(dc, x, middle, x + s, middle);
        row(LoadReportText(kBakeChartAverageText));
        v += s;
    }
    const CRecipe* recipe = m_run->GetRecipe();
    const auto* parameters = recipe != nullptr ? dynamic_cast<const CBakeChartAnalysisParameters*>(
                                                     recipe->FindAnalysisParameters(kKeyBakeChartType, 0))
                                               : nullptr;
    // The loop ends at the first missing window or when the strip is full. The colour goes by the
    // window's index, so the order of the recipe decides it.
    for (int i = 0; parameters != nullptr && i < parameters->GetCureWindowCount(); ++i) {
        const CCureWindow* window = parameters->GetCureWindow(i);
        if (window == nullptr || v + s > strip.bottom)
            break;
        areaSwatch(false, i);
        row(window->GetName().IsEmpty() ? LoadReportText(kBakeChartUnnamedWindow) : window->GetName());
        v += s;
    }
    // Where the chart shows the windows' overlaps, a row for each level of
    // overlap it draws, in that level's colour and fill.
    const int overlaps = display != nullptr && display->GetDisplayOverlaps() != 0 && m_bakeChartGrid
                             ? CountBakeChartOverlapLevels()
                             : 0;
    const std::string overlap = LoadStringText(kBakeChartOverlapText);
    // Levels are named from 1, but the overlap colour and fill lists are read from 0.
    for (int k = 1; k <= overlaps && v + s <= strip.bottom; ++k) {
        areaSwatch(true, k - 1);
        row(CString((overlap + " " + std::to_string(k)).c_str()));
        v += s;
    }
}

// The levels are read back from the finished graph, so the chart has to be filled before the key
// is drawn. The highest level found is the answer: a series for level 3 alone still gives 3.
int CPrintView::CountBakeChartOverlapLevels() const
{
    // The bake chart names one legend entry for each level of overlap it
    // found among the cure windows.
    if (m_bakeChartGraph == nullptr)
        return 0;
    // In the series names the number follows the text directly; the key's rows put a space between
    // them. The comparison works with the first form only.
    const std::string caption = LoadStringText(kBakeChartOverlapText);
    int levels = 0;
    for (long i = 0; i < m_bakeChartGraph->GetSeriesCount(); ++i)
        for (int k = levels + 1; k <= kBakeChartOverlapLevels; ++k)
            if (m_bakeChartGraph->GetSeries(i).GetName() == caption + std::to_string(k))
                levels = std::max(levels, k);
    return levels;
}

// The picture or arrow fills the strip's width, and its text stands above it. The place is
// recorded in m_travelDirectionRect, which the caller has emptied and which stays empty if the
// strip has no size.
void CPrintView::DrawTravelDirection(CDC& dc, const CRect& strip, bool centred, int averageWidth, int textHeight)
{
    const int width = strip.Width();
    if (width <= 0 || strip.Height() <= 0)
        return;
    // The language pack's picture, else an arrow the view draws itself.
    QImage picture;
    const bool loaded = kalvix::ui::LoadBitmapResource(kTravelDirectionPicture, picture) && !picture.isNull();
    // The height keeps the picture's proportions: 200 by 100 in a strip 80 wide gives 40. The
    // arrow gets half the width, here also 40, and the lower bound of 1 guards the division.
    const int height = loaded ? picture.height() * width / std::max(1, picture.width()) : width / 2;
    const int top = centred ? strip.top + (strip.Height() - height) / 2 : strip.bottom - height;
    const CRect place(strip.left, top, strip.right, top + height);
    if (loaded) {
        CBitmap bitmap;
        bitmap.CreateFromImage(picture);
        DrawBitmapInRect(&dc, &bitmap, place, TRUE, FALSE, FALSE, RGB(0, 0, 0), nullptr, SRCCOPY);
    } else {
        const int y = place.top + height / 2;
        const int head = std::max(2, height / 3);
        // The shaft stops an eighth of the width short of each side. In a strip 80 wide it is 60
        // long, and with a height of 40 each stroke of the head goes 13 back and 13 up or down.
        const int left = place.left + width / 8;
        const int right = place.right - width / 8;
        CPen pen(PS_SOLID, std::max(1, m_metrics.thickPen), RGB(0, 0, 0));
        CPen* previous = dc.SelectObject(&pen);
        dc.MoveTo(left, y);
        dc.LineTo(right, y);
        dc.MoveTo(right - head, y - head);
        dc.LineTo(right, y);
        // LineTo leaves out its end point, so the extra unit lets the lower stroke reach about as
        // far as the upper one.
        dc.LineTo(right - head, y + head + 1);
        if (previous != nullptr)
            dc.SelectObject(previous);
    }
    m_travelDirectionRect = place;
    // The box ends half a character above the picture and is two text heights tall, enough for the
    // text to wrap once.
    const CRect text(strip.left + averageWidth / 2, top - averageWidth / 2 - 2 * textHeight,
                     strip.left + width - averageWidth, top - averageWidth / 2);
    DrawTextCell(dc, text, LoadReportText(kTravelDirectionText), m_smallFont.get(),
                 DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

// Pictures are counted until the first index without one, so a gap in the list would hide those
// after it. The page plan and the drawing both rely on the indexes being unbroken from 0. A null
// product counts as 0.
int CPrintView::CountProbePictures(const CProduct* product)
{
    int count = 0;
    while (product != nullptr && product->GetProbeBitmap(count) != nullptr)
        ++count;
    return count;
}

// Four cells share the content's width less a gap on each side: 1000 with gaps of 20 gives 240.
// The remainder of the division is not in the cells; DrawProbeMapPage gives it to the last column.
int CPrintView::GetProbeMapCellWidth() const
{
    return (m_contentRect.Width() - 2 * m_metrics.gap) / 4;
}

// Three rows share the height that remains after four gaps and the top line. A height of 1000 with
// gaps of 20 and a line of 40 leaves 880, or 293 for each cell.
CRect CPrintView::GetProbePictureCell() const
{
    const int gap = m_metrics.gap;
    const int left = m_contentRect.left + gap;
    const int top = m_contentRect.top + m_metrics.lineHeight + gap;
    return CRect(left, top, left + GetProbeMapCellWidth(),
                 top + (m_contentRect.Height() - 4 * gap - m_metrics.lineHeight) / 3);
}

// A temporary product with the real one's length and width and just this probe is drawn, so the
// shared drawing code sets a single marker in the right proportion. Without an entry the cell has
// neither caption nor marker but still gets its picture and its record.
void CPrintView::DrawProbePictureCell(CDC& dc, const CRect& cell, const CProbeBitmap& picture, CProduct& product)
{
    CProduct single;
    single.SetLength(product.GetLength());
    single.SetWidth(product.GetWidth());
    CString caption;
    int globalIndex = 0;
    const CProbeResult* state = nullptr;
    // The entry is merely read and copied from; the cast is there because GetEntry cannot be
    // called on a const picture.
    if (const CProbeMapEntry* entry = const_cast<CProbeBitmap&>(picture).GetEntry(0)) {
        single.AddProbeMapEntry(*entry);
        const int number = entry->GetProbeNumber();
        // The probe may be a logger's of the run's set, or an overlay's.
        const CVekfile* holder = m_run != nullptr ? m_run->FindRunWithProbe(number) : nullptr;
        // If no run holds the number, the index is -1: the caption then has the number without a
        // label, and the marker keeps its enabled colour.
        const int index = holder != nullptr ? holder->FindProbeIndex(number) : -1;
        CString label;
        if (index >= 0) {
            state = holder->GetProbeResult(index);
            label = state != nullptr ? state->GetLabel() : CString();
            // The index within its own run is moved to the numbering over all runs, which the
            // survey pair is compared with. An offset of 8 and index 2 give 10.
            globalIndex = holder->GetProbeIndexOffset(false) + index;
        }
        caption.Format(LoadStringText(kProbePictureCaption).c_str(), number);
        if (!label.IsEmpty())
            caption += " - " + label;
    }
    // The bitmap is owned here and has to last until the drawing call returns, as that call
    // receives a plain pointer.
    const std::unique_ptr<CBitmap> bitmap = BitmapFromDib(picture.GetPicture(), nullptr);
    DrawProbeMapPicture(dc, cell, &single, caption, m_textFont.get(), bitmap.get(), globalIndex, state);
    // The right edge alone is drawn here. The frame around the whole row is the work of the
    // caller.
    DrawRule(dc, cell.right, cell.top, cell.right, cell.bottom);
    m_probePictureCells.push_back(cell);
}

// A page holds three rows of four cells, but on page 2 the first cell is the product map, so that
// page takes 11 pictures and each later one 12. The caption is passed by value because it moves
// down with the rows and shrinks for a short last row.
void CPrintView::DrawProbeMapPage(CDC& dc, int page, CRect caption)
{
    CProduct* product = m_run != nullptr ? m_run->GetProduct() : nullptr;
    if (product == nullptr || !m_report.pictures.planned)
        return;
    CFont* previousFont = dc.SelectObject(m_smallFont.get());
    const int count = CountProbePictures(product);
    const int w = GetProbeMapCellWidth();
    const CRect first = m_probeMapRect;
    const int x0 = first.left;
    const int step = first.Height() + m_metrics.gap;
    const bool firstPage = page == 2;
    const bool lastPage = page == m_report.pictures.lastPage;
    // Page 3 starts at 36 - 25 = 11, right after the 11 pictures of page 2, and page 4 at 23.
    int index = firstPage ? 0 : 12 * page - 25;
    int top = caption.bottom;
    int bottom = first.bottom;
    if (lastPage) {
        // A first row that is not full gets a narrower band. On page 2 two pictures need three
        // cells with the map; on a later page three pictures need three.
        const int left = count - index;
        if ((firstPage && left < 3) || (!firstPage && left < 4))
            caption.right = (firstPage ? x0 + w : x0) + left * w;
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = firstPage && row == 0 ? 1 : 0; column < 4; ++column) {
            const CProbeBitmap* picture = product->GetProbeBitmap(index);
            // The first index without a picture ends the page, whatever row it falls in. The font
            // has to be put back on this way out too.
            if (picture == nullptr) {
                if (previousFont != nullptr)
                    dc.SelectObject(previousFont);
                return;
            }
            // The frame and caption are drawn with the first cell of a row, so a row without
            // pictures gets none. The first row on page 2 starts at the second column and is
            // skipped here; DrawProductBlock has already framed it.
            if (column == 0) {
                DrawRule(dc, x0, caption.top, caption.right, caption.top);
                DrawRule(dc, x0, caption.bottom, caption.right, caption.bottom);
                DrawRule(dc, x0, caption.top, x0, bottom);
                DrawRule(dc, caption.right, caption.top, caption.right, bottom);
                DrawRule(dc, x0, bottom, caption.right, bottom);
                DrawTextCell(dc, caption, LoadReportText(kProductBlockCaption), nullptr, kProductCaptionFormat);
            }
            const int left = x0 + column * w;
            // The fourth cell and the last picture reach to the band's end, which closes the few
            // units lost when the width was divided by four.
            const int right = column == 3 || index == count - 1 ? static_cast<int>(caption.right) : left + w;
            DrawProbePictureCell(dc, CRect(left, top, right, bottom), *picture, *product);
            ++index;
        }
        top += step;
        bottom += step;
        // The band moves by the same step as the cells, a cell and a gap, so each row keeps its
        // own caption right above it.
        caption.OffsetRect(0, step);
        if (lastPage && count - index < 4)
            caption.right = x0 + (count - index) * w;
    }
    if (previousFont != nullptr)
        dc.SelectObject(previousFont);
}

// A leftover entry has no partner and is not counted: 7 entries make 3 pairs, and 20 are first
// limited to 12 and make 6.
int CPrintView::CountProbePairs(const CProduct* product)
{
    return product != nullptr ? std::min(product->GetProbeMapEntryCount(), kMostPairedEntries) / 2 : 0;
}

// The product is drawn as a slanted panel, with two circles above each other for each pair.
// Entries 0 and 1 form the first pair, 2 and 3 the second. The numbers are recorded in that order.
void CPrintView::DrawProbePairDiagram(CDC& dc)
{
    m_probePairNumbers.clear();
    const CProduct* product = m_run != nullptr ? m_run->GetProduct() : nullptr;
    const CRect& b = m_probeMapRect;
    if (product == nullptr || b.IsRectEmpty())
        return;
    const int yc = b.top + m_metrics.lineHeight / 2;
    DrawRule(dc, b.left, yc, b.right, yc);
    DrawRule(dc, b.left, b.top, b.right, b.top);
    DrawRule(dc, b.right, b.top, b.right, b.bottom);
    DrawRule(dc, b.right, b.bottom, b.left, b.bottom);
    DrawRule(dc, b.left, b.bottom, b.left, b.top);
    DrawTextCell(dc, CRect(b.left, b.top, b.right, yc), LoadReportText(kProbePairsCaption), nullptr,
                 kProductCaptionFormat);
    const int W = b.Width();
    const int H = b.Height();
    // The corners are shares of the block. In one of 1000 by 1000 the left side runs from 400 to
    // 700 in height and the right side from 200 to 500, so both are equally long and the slanted
    // edges are parallel.
    const int x1 = b.left + static_cast<int>(0.1 * W);
    const int x2 = x1 + static_cast<int>(0.8 * W);
    const int yA = b.top + static_cast<int>(0.4 * H);
    const int yB = b.top + static_cast<int>(0.7 * H);
    const int yC = b.top + static_cast<int>(0.2 * H);
    const int yD = b.top + static_cast<int>(0.5 * H);
    DrawRule(dc, x1, yA, x1, yB);
    DrawRule(dc, x2, yC, x2, yD);
    DrawRule(dc, x1, yA, x2, yC);
    DrawRule(dc, x1, yB, x2, yD);
    const int D = x2 - x1;
    // A block too narrow for the panel stops here, ahead of the division for the slope.
    if (D <= 0)
        return;
    const int pairs = CountProbePairs(product);
    const int m = static_cast<int>(0.1 * D);
    const int radius = static_cast<int>(0.14 * D) / 2;
    // The slope is the rise per unit of width: 200 over 800 gives 0.25. Everything set along the
    // panel uses it.
    const double q = static_cast<double>(yA - yC) / D;
    // The pairs spread evenly between margins of a tenth. With a width of 800 and 6 pairs the step
    // is 640 / 5 = 128 and the rise 32. A lone pair has no step, which also avoids dividing by
    // zero.
    const int a = pairs >= 2 ? (D - 2 * m) / (pairs - 1) : 0;
    const int v = static_cast<int>(a * q);
    CFont* previousFont = dc.SelectObject(m_textFont.get());
    auto circle = [&](int x, int y, int entryIndex) {
        const CProbeMapEntry* entry = product->GetProbeMapEntry(entryIndex);
        // An entry that is missing or numbered 0 shows its place in the map, counted from 1.
        const int number = entry != nullptr && entry->GetProbeNumber() != 0 ? entry->GetProbeNumber() : entryIndex + 1;
        dc.Ellipse(x - radius, y - radius, x + radius, y + radius);
        CString text;
        text.Format("%d", number);
        CRect r(x - radius, y - radius, x + radius, y + radius);
        dc.DrawText(text, &r, kMarkerTextFormat);
        m_probePairNumbers.push_back(number);
    };
    for (int j = 0; j < pairs; ++j) {
        // Each pair moves right by the step and up by the rise, so both rows of circles follow the
        // slanted edges.
        const int x = x1 + m + j * a;
        circle(x, yA + m - j * v, 2 * j);
        circle(x, yB - static_cast<int>(1.4 * m) - j * v, 2 * j + 1);
    }
    if (previousFont != nullptr)
        dc.SelectObject(previousFont);
    // The remaining strokes form a figure that starts at the middle of the panel near its lower
    // edge. The points p3 and p4 are set from the one before, so moving p2 shifts them too.
    const int xm = x1 + D / 2;
    const int h = yB - yA;
    const int y0 = yB - static_cast<int>(0.15 * h);
    const int t = h / 3;
    // Taking the slope off the height keeps the strokes from the middle to p1 and p2, and the one
    // from p3 to p4, parallel to the panel's edges.
    const CPoint p1(xm + static_cast<int>(0.15 * D), y0 - static_cast<int>(0.15 * D * q));
    const CPoint p2(xm + static_cast<int>(0.17 * D), y0 + t - static_cast<int>(0.17 * D * q));
    const CPoint p3(p2.x + static_cast<int>(0.09 * D), p2.y - static_cast<int>(0.09 * D * q));
    const CPoint p4(p3.x + static_cast<int>(0.14 * D), p3.y - static_cast<int>(0.14 * D * q));
    const CPoint p5(x2, y0 + 2 * t);
    DrawRule(dc, xm, y0, p1.x, p1.y);
    DrawRule(dc, xm, y0 + t, p2.x, p2.y);
    DrawRule(dc, p3.x, p3.y, p4.x, p4.y);
    DrawRule(dc, xm, y0, p2.x, p2.y);
    DrawRule(dc, p1.x, p1.y, p3.x, p3.y);
    DrawRule(dc, xm, y0 + t, p5.x, p5.y);
    DrawRule(dc, p4.x, p4.y, p5.x, p5.y);
}

// The left half of the block takes the picture and the right half the list of probes. Just the run
// is required: without a product the caption, list and frame are still drawn and the picture is
// left out.
void CPrintView::DrawSurveyProductBlock(CDC& dc)
{
    m_surveyProductList.clear();
    const CRect& b = m_probeMapRect;
    CProduct* product = m_run != nullptr ? m_run->GetProduct() : nullptr;
    if (m_run == nullptr || b.Height() <= 0 || !m_smallFont)
        return;
    const int cb = b.top + GetSurveyTitleBandHeight();
    DrawTextCell(dc, CRect(b.left, b.top, b.right, cb), LoadReportText(kSurveyProductCaption), SurveyTitleFont(),
                 kProductCaptionFormat);
    if (m_contentRect.bottom < cb)
        return;
    // Set once the block is known to reach the page, so that what follows starts below it.
    m_resultsTop = b.bottom;
    const int middle = b.left + b.Width() / 2;
    CFont* previousFont = dc.SelectObject(m_smallFont.get());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The lower bounds keep the divisions and steps below valid even if the font reports no size.
    const int a = std::max<int>(1, tm.tmAveCharWidth);
    const int s = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
    // Every enabled probe of the run and of each logger shown with it.
    struct SEntry
    {
        CString text;
        COLORREF colour;
    };
    std::vector<SEntry> entries;
    // The report's own run comes first and is left out when the logger runs are added, so its
    // probes are not listed twice.
    std::vector<const CVekfile*> runs{m_run};
    for (const CVekfile* member : GetMultiLoggerRuns(m_run, 0))
        if (member != m_run)
            runs.push_back(member);
    const CProbeColors* colours = m_globalOptions != nullptr ? m_globalOptions->GetProbeColors() : nullptr;
    for (std::size_t r = 0; r < runs.size(); ++r)
        for (int p = 0; p < runs[r]->GetProbeCount(); ++p) {
            const CProbeResult* probe = runs[r]->GetProbeResult(p, false, true);
            if (probe == nullptr || !probe->IsEnabled())
                continue;
            CString text;
            if (probe->IsProbeTypeCode7())
                text = LoadReportText(kBuiltInSensorLabel);
            else
                text.Format("#%d", probe->GetProbeNumber());
            if (!probe->GetLabel().IsEmpty())
                text += " " + probe->GetLabel();
            // The run's place in the list goes into the colour choice along with the number, so
            // equal numbers of two loggers can be told apart. Without a palette the colour is
            // black.
            const COLORREF colour =
                colours != nullptr ? colours->GetProbeColour(probe->GetProbeNumber() - 1, static_cast<int>(r)) : 0;
            entries.push_back({text, colour});
        }
    // Columns of the rows that fit, at most two, centred in the right half.
    const int room = b.bottom - static_cast<int>(0.1 * (b.bottom - cb)) - cb;
    // The rows share nine tenths of the height below the caption. With 400 there, the room is 360,
    // rows of 40 make 9, and the first starts 18 down, so the last ends at 378.
    const int rowsPerColumn = std::max(1, room / s);
    const int firstTop = cb + static_cast<int>(0.05 * room);
    const int swatch = 2 * s;
    struct SPlaced
    {
        int left;
        int top;
    };
    // Entries are placed in order and the loop breaks instead of skipping, so each place has the
    // same index as its entry even when the list is cut short.
    std::vector<SPlaced> placed;
    int columnLeft = middle + a;
    int widest = 0;
    int lastRight = columnLeft;
    int columns = 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int row = static_cast<int>(i) % rowsPerColumn;
        // A full column moves the next one right by its widest text, the swatch and a character. A
        // third column ends the list: with 9 rows, at most 18 entries are shown.
        if (i > 0 && row == 0) {
            columnLeft += widest + swatch + a;
            widest = 0;
            if (++columns > 2 || columnLeft > b.right)
                break;
        }
        // The width includes one character of space, and it is measured afresh for each column.
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(entries[i].text).cx) + a);
        placed.push_back({columnLeft, firstTop + row * s});
        lastRight = std::max(lastRight, columnLeft + swatch + widest);
    }
    const int shift = b.right - (lastRight + b.Width() / 2 - middle) / 2 - b.Width() / 2 - b.left;
    // The list may move to the right only; a negative shift would push it into the picture.
    const int dx = std::max(0, shift);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const int x = placed[i].left + dx;
        const int y = placed[i].top;
        CBrush brush;
        brush.CreateSolidBrush(entries[i].colour);
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush* previousBrush = dc.SelectObject(&brush);
        CPen* previousPen = dc.SelectObject(&pen);
        // The sample is a fifth of the row lower and shorter at each end, and one character
        // narrower than its column, which keeps it clear of the text.
        const CRect sample(x, y + s / 5, x + swatch - a, y + s - s / 5);
        dc.Rectangle(&sample);
        dc.SelectObject(previousPen);
        dc.SelectObject(previousBrush);
        // The text ends at the block's edge at the latest, and the format then closes a long label
        // with an ellipsis.
        DrawTextCell(dc, CRect(x + swatch, y, std::min<int>(b.right, x + swatch + b.Width() / 2), y + s),
                     entries[i].text, m_smallFont.get(), kProductTextFormat);
        m_surveyProductList.emplace_back(entries[i].text, entries[i].colour);
    }
    const CRect picture(b.left, cb, middle, b.bottom);
    if (product != nullptr) {
        // The furnace view is asked for by its own mode 2; the installation's mode decides only
        // whether there is a 3-D view at all.
        if (m_installation.furnaceFamily && m_installation.probeViews3DMode >= 0 && product->Has3DModel())
            Draw3DProbeImage(dc, picture, product, 2);
        else
            DrawProbeMapPicture(dc, picture, product, CString(), nullptr);
    }
    // The frame is drawn last so that neither the picture nor the samples can cover it.
    DrawRule(dc, b.left, b.top, b.right, b.top);
    DrawRule(dc, b.left, cb, b.right, cb);
    DrawRule(dc, b.left, b.top, b.left, b.bottom);
    DrawRule(dc, b.right, b.top, b.right, b.bottom);
    DrawRule(dc, b.left, b.bottom, b.right, b.bottom);
    if (previousFont != nullptr)
        dc.SelectObject(previousFont);
}
