/*
 * Builds the items an analysis page shows, one for an analysis or for a whole results set, from
 * constant records that give an item's grid, title, sort button, note and preconditions.
 * MakeAnalysisPageItem and MakeResultsSetPageItem pick the class by a type or category number and
 * return null for a number without a case. CreateContents checks the record's needs before it
 * makes the grid, title and note; RefreshContents later renews the values in the grid already
 * made. The sort order lives in the display options, not in the item, so OnPageUpdate flips it
 * there and GetSortButtonBitmaps reads it back. The humidity, Marquon and furnace survey items
 * override the steps a record cannot express.
 */
#include "kalvix/analysisui/ui/pages/analysis_view_page_items.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/solar_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/wave_solder_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_reflow_marquon_grids.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QImage>
#include <algorithm>
#include <QLabel>
#include <QPixmap>

namespace page_items {

// Title sources of SPageItemKind::titleFrom.
constexpr int kTitleAnalysis = 0;
// The text is loaded from titleId once, in the constructor.
constexpr int kTitleString = 1;
// The name is read from the set at each CreateContents, not in the constructor. This source also
// makes GetSortOptions fall back on the set's options.
constexpr int kTitleSetName = 2;
// CreateContents makes no title, and the constructor moves the grid up to 0 to use the free band.
constexpr int kTitleNone = 3;

// Works on its own copy of the record, so a kind can state its needs by name without spelling out
// the fields that stand between the last one it sets and the needs.
constexpr SPageItemKind Needing(SPageItemKind kind, unsigned needs)
{
    kind.needs = needs;
    return kind;
}
// Leaves out kNeedsAnalysisAndSet. The Marquon kind adds that bit because its CreateContents uses
// m_pAnalysis and m_set without testing them.
constexpr unsigned kNeedsViewAndRun = kNeedsColoursAndOptions | kNeedsFormatterAndParent | kNeedsRun;

// gridKind, gridId, picture, titleFrom, titleId, setOptions, widthLimited, sortPostsOptions
constexpr SPageItemKind kMaximumMinimum = Needing({2, 33750, 1, kTitleAnalysis, 0, 0, -1, 0}, kNeedsViewAndRun);
constexpr SPageItemKind kTimeAt{3, 33760, 1, kTitleAnalysis, 0, 0, -1, 0};
constexpr SPageItemKind kRiseFall{4, 33758, 1, kTitleAnalysis, 0, 0, -1, 0, 1, 1};
constexpr SPageItemKind kSlope{5, 33759, 1, kTitleAnalysis, 0, 0, -1, 0};
// The last value makes a sort change go to the view's parent as an options change instead of being
// handled inside the item.
constexpr SPageItemKind kPeakDifference{6, 33752, 1, kTitleAnalysis, 0, 0, -1, 1};
constexpr SPageItemKind kVantrelValue{7, 33951, 1, kTitleAnalysis, 0, 0, -1, 0};
constexpr SPageItemKind kHWI{8, 33774, 1, kTitleAnalysis, 0, 0, -1, 0};
constexpr SPageItemKind kQI{9, 33773, 1, kTitleAnalysis, 0, 0, -1, 0};
// Has the same grid id as kVantrelValue, so the id alone does not tell the two grids apart; the
// grid kind, 10 against 7, does.
constexpr SPageItemKind kF0{10, 33951, 1, kTitleAnalysis, 0, 0, 1, 0};
// The bake chart's title names the rule its cure-window verdicts follow.
constexpr SPageItemKind kBakeChart{11, 33775, 0, kTitleString, 47768, 0, -1, 1};
constexpr SPageItemKind kAreaUnderCurve{12, 12, 1, kTitleSetName, 0, 0, -1, 0};
// The Marquon grid turns only for a comparison with its reference (run type 7).
constexpr SPageItemKind kReflowMarquon = Needing({17, 17, 0, kTitleSetName, 0, 0, -1, 0, 0, 0, 7},
                                                 kNeedsViewAndRun | kNeedsAnalysisAndSet);
// The run is not among the needs, so the item's CreateContents has to test m_pVekfile itself.
constexpr SPageItemKind kFurnaceSurvey = Needing({18, 33902, 0, kTitleNone, 0, 0, -1, 0, 0}, kNeedsColoursAndOptions);
constexpr SPageItemKind kHumidity{19, 33771, 1, kTitleString, 33517, 0, 1, 0};
constexpr SPageItemKind kWaveSolder{23, 33756, 0, kTitleAnalysis, 0, 0, -1, 0};
constexpr SPageItemKind kRampUp = Needing({26, 33768, 1, kTitleAnalysis, 0, 0, -1, 0}, kNeedsColoursAndOptions);
// The solar grid is the one of the solar uniformity set.
constexpr SPageItemKind kSolar =
    Needing({27, 9999, 1, kTitleAnalysis, 0, 0, -1, 0, 1, 3}, kNeedsColoursAndOptions | kNeedsFormatterAndParent);
constexpr SPageItemKind kReflowResultsSet =
    Needing({kReflowResultsSetGrid, 33756, 1, kTitleString, 33927, 1, 1, 0, 1, 2}, kNeedsRun);
constexpr SPageItemKind kVekfileViewer{kVekfileViewerGrid, 33756, 0, kTitleString, 33828, 1, 1, 0, 0};
constexpr SPageItemKind kChill{kChillResultsSetGrid, 33772, 1, kTitleString, 33516, 1, 1, 0};
// The whole-set survey grid of a Torvas results set: the brazing survey's.
constexpr SPageItemKind kTorvas{kCABMResultsSetGrid, 33772, 0, kTitleSetName, 0, 1, 1, 0};
// The solar uniformity item has no title band of its own (the page has one).
constexpr SPageItemKind kSolarUniformity{27, 9999, 0, kTitleNone, 0, 0, -1, 0};
constexpr SPageItemKind kEasyRecipe = Needing({kEasyRecipePredictionGrid, 33756, 0, kTitleString, 33927, 1, 1, 0}, kNeedsRun);

// The sort-button bitmaps for a sort-by value.
constexpr int kSortByRunBitmaps[2] = {24067, 24074};
constexpr int kSortByNumberBitmaps[2] = {24066, 24072};
constexpr unsigned IDS_SORT_BUTTON_TIP = 33773;
// The notes on marked rises and falls: with the peak and valley search on,
// and without it.
constexpr unsigned IDS_FLAGGED_NOTE_PEAKS = 24131;
constexpr unsigned IDS_FLAGGED_NOTE_PARTIAL = 33754;
constexpr unsigned kRiseFallPeakAndValleyFlag = 0x10;

// The run, then its visible overlays.
template <class Visit>
bool ForRunAndVisibleOverlays(CVekfile* run, Visit visit)
{
    if (run == nullptr)
        return false;
    // The first visit that returns true ends the walk. A visit that records something on its way,
    // as UpdateFlaggedNote does with the flags, therefore leaves behind the value of the run that
    // matched.
    if (visit(run))
        return true;
    // Hidden overlays are passed over, so a flagged result in a run the user has switched off does
    // not bring up the note.
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (run->IsOverlayVisible(i) && run->GetOverlay(i) != nullptr && visit(run->GetOverlay(i)))
            return true;
    return false;
}

const CRiseFallAnalysisResults* RiseFallResultsOf(const CAnalysis* analysis)
{
    // A dynamic_cast of a null pointer gives null, so an analysis that has no results yet needs no
    // test of its own.
    return analysis != nullptr ? dynamic_cast<const CRiseFallAnalysisResults*>(analysis->GetResults()) : nullptr;
}
constexpr int kItemHumidityType = 3;
// The survey page's warning rows: first row alone, first of two, row height.
constexpr UINT kSurveyWarningRowsLayout = 24075;

} // namespace page_items

using namespace page_items;

CAnalysisKindViewPageItem::CAnalysisKindViewPageItem(CAnalysisViewPage* page, CResultsSet* set, CAnalysis* analysis,
                                                     const SPageItemKind& kind)
    : CAnalysisViewPageItem(page, set, analysis), m_kind(kind)
{
    // The analysis may still be null here, as MakeItem passes none. Only what the record alone
    // decides is set; a title that depends on the set waits for CreateContents.
    m_bShowsPicture = kind.picture;
    if (kind.titleFrom == kTitleString)
        m_strTitle = kalvix::ui::LoadKitString(kind.titleId);
    if (kind.titleFrom == kTitleNone)
        m_nGridTop = 0;
}

CAnalysisDisplayOptions* CAnalysisKindViewPageItem::GetSortOptions() const
{
    // The analysis's own options come first, even for a kind that uses the set's. The set's are
    // the fallback for an item without an analysis or whose analysis has no options.
    if (m_pAnalysis != nullptr && m_pAnalysis->GetDisplayOptions() != nullptr)
        return m_pAnalysis->GetDisplayOptions();
    // For these kinds a missing set gives null and does not go on to GetDisplayOptions, so callers
    // must test the result.
    if (m_kind.setOptions || m_kind.titleFrom == kTitleSetName)
        return m_set != nullptr ? m_set->GetDisplayOptions(-1) : nullptr;
    // Virtual: the humidity item answers here with the options of the humidity analysis it finds
    // in its set.
    return GetDisplayOptions();
}

void CAnalysisKindViewPageItem::OnPageUpdate(int hint)
{
    if (hint == kPageUpdateSort) {
        CAnalysisDisplayOptions* options = GetSortOptions();
        if (options == nullptr)
            return;
        // Two states: 1 becomes 0, and any other value becomes 1. This matches
        // GetSortButtonBitmaps, which also tests for 1 alone.
        options->SetSortBy(options->GetSortBy() == 1 ? 0 : 1);
        if (m_kind.sortPostsOptions) {
            // The main view recalculates and the page comes back rebuilt.
            static const UINT optionsChanged = RegisterWindowMessage("Analysis View: Options Changed");
            CAnalysisView* view = GetAnalysisView();
            // Posted and not sent, so this method has returned before the parent acts on the
            // message. The return below keeps the base from handling the sort on the present
            // contents as well.
            if (view != nullptr && view->parentWidget() != nullptr)
                PostMessage(view->parentWidget(), optionsChanged, 0, 1);
            return;
        }
    }
    CAnalysisViewPageItem::OnPageUpdate(hint);
}

int CAnalysisKindViewPageItem::CanToggleOrientation() const
{
    // A run type of 0 or more settles the question alone and the options are not asked. With 7, a
    // run of type 7 may turn its grid, while another type or no run may not.
    if (m_kind.orientationRunType >= 0) {
        const CVekfile* run = GetVekfile();
        return run != nullptr && run->GetRunType() == m_kind.orientationRunType ? TRUE : FALSE;
    }
    // An item for a whole set asks the set's options, since it need not have an analysis to ask.
    if (m_kind.setOptions) {
        const CAnalysisDisplayOptions* options = m_set != nullptr ? m_set->GetDisplayOptions(-1) : nullptr;
        return options != nullptr ? options->IsOrientationSwitchable() : 0;
    }
    return CAnalysisViewPageItem::CanToggleOrientation();
}

BOOL CAnalysisKindViewPageItem::HasSortButton() const
{
    if (!m_kind.sortButton)
        return FALSE;
    // Sorting needs at least two runs to have an effect, so a single run gets no button even if
    // its kind allows one.
    const CVekfile* run = GetVekfile();
    return run != nullptr && run->GetRunCount(true) > 1 ? TRUE : FALSE;
}

BOOL CAnalysisKindViewPageItem::GetSortButtonBitmaps(int* first, int* second) const
{
    const CAnalysisDisplayOptions* options = GetSortOptions();
    // Without an analysis, options reached through the GetDisplayOptions fallback do not count:
    // the item must be one that takes its options from the set.
    if (options == nullptr || (m_pAnalysis == nullptr && !m_kind.setOptions && m_kind.titleFrom != kTitleSetName))
        return FALSE;
    // Sort by 1 gives 24067 and 24074, any other value 24066 and 24072. The page has to ask again
    // after each sort change, as nothing here pushes the new pictures to the button.
    const int* bitmaps = options->GetSortBy() == 1 ? kSortByRunBitmaps : kSortByNumberBitmaps;
    if (first != nullptr)
        *first = bitmaps[0];
    if (second != nullptr)
        *second = bitmaps[1];
    return TRUE;
}

CString CAnalysisKindViewPageItem::GetSortButtonTip() const
{
    return kalvix::ui::LoadKitString(IDS_SORT_BUTTON_TIP);
}

BOOL CAnalysisKindViewPageItem::IsGridWidthLimited() const
{
    // Only 1 forces the limit; with -1 the base decides.
    return m_kind.widthLimited == 1 ? TRUE : CAnalysisViewPageItem::IsGridWidthLimited();
}

BOOL CAnalysisKindViewPageItem::RefreshContents()
{
    // The grid can be missing, since a peak difference item without a run is created with its
    // title alone.
    if (m_grid)
        m_grid->UpdateValues();
    UpdateFlaggedNote();
    return TRUE;
}

void CAnalysisKindViewPageItem::UpdateFlaggedNote()
{
    // Set by the cases below and read once a flagged result is found; it decides which of the two
    // texts the note shows.
    unsigned flags = 0;
    bool found = false;
    switch (m_kind.flaggedNote) {
    case 1:
        // Looks through the run and its visible overlays, so a flagged rise or fall in an overlay
        // brings up the note even when the run itself has none.
        found = ForRunAndVisibleOverlays(m_pVekfile, [](CVekfile* run) {
            for (int i = 0; i < run->GetResultsSetCount(); ++i) {
                const CResultsSet* set = run->GetResultsSet(i);
                // A run can hold several sets. Those of a category other than 0 are skipped, so
                // their rise and fall results do not affect this item.
                if (set == nullptr || set->GetCategory() != 0)
                    continue;
                const CRiseFallAnalysisResults* results = RiseFallResultsOf(set->FindAnalysis(4, 0));
                if (results != nullptr && results->HasFlaggedResult())
                    return true;
            }
            return false;
        });
        // The wording follows this item's own analysis, even when the flagged result was found in
        // an overlay.
        flags = m_pAnalysis != nullptr ? m_pAnalysis->GetFlags() : 0;
        break;
    case 2: {
        const auto* options = m_set != nullptr ? dynamic_cast<const CReflowAnalysisDisplayOptions*>(m_set->GetDisplayOptions(-1))
                                               : nullptr;
        // The set's options can switch the note off. Options of another class, or a missing set,
        // end here too.
        if (options == nullptr || !options->ShowsRiseFallNote())
            return;
        found = ForRunAndVisibleOverlays(m_pVekfile, [&flags](CVekfile* run) {
            const CResultsSet* set = run->FindResultsSetByCategory(1);
            // Category 1 is preferred and 5 is tried only when the run has no such set. These are
            // the two categories for which MakeResultsSetPageItem makes this kind of item.
            if (set == nullptr)
                set = run->FindResultsSetByCategory(5);
            const CAnalysis* riseFall = set != nullptr ? set->FindAnalysis(4, 0) : nullptr;
            if (riseFall == nullptr)
                return false;
            // Taken from the run being visited. The walk stops at the first match, so when a
            // flagged result is found these are the flags of the analysis that holds it.
            flags = riseFall->GetFlags();
            const CRiseFallAnalysisResults* results = RiseFallResultsOf(riseFall);
            // Only column 0 is tested, so a flag in another column does not bring up the note
            // here.
            return results != nullptr && results->HasFlaggedResultInColumn(0) != 0;
        });
        break;
    }
    case 3: {
        found = ForRunAndVisibleOverlays(m_pVekfile, [](CVekfile* run) {
            auto* solar = dynamic_cast<CSolarAnalysisResults*>(
                run->FindAnalysis(28, 0, 0) != nullptr ? run->FindAnalysis(28, 0, 0)->GetResults() : nullptr);
            // The rise and fall analysis is held inside the solar results and not listed in the
            // set, so it is reached through them.
            const CRiseFallAnalysisResults* results =
                solar != nullptr ? RiseFallResultsOf(&solar->GetRiseFallAnalysis()) : nullptr;
            return results != nullptr && results->HasFlaggedResult() != 0;
        });
        auto* own = m_pAnalysis != nullptr ? dynamic_cast<CSolarAnalysisResults*>(m_pAnalysis->GetResults()) : nullptr;
        flags = own != nullptr ? own->GetRiseFallAnalysis().GetFlags() : 0;
        break;
    }
    default:
        return;
    }
    // The texts differ by one bit: flags of 0x12 contain 0x10 and give the peaks note, flags of
    // 0x02 give the partial one.
    if (found)
        ShowNote(TRUE, (flags & kRiseFallPeakAndValleyFlag) ? IDS_FLAGGED_NOTE_PEAKS : IDS_FLAGGED_NOTE_PARTIAL);
}

bool CAnalysisKindViewPageItem::HasWhatItNeeds() const
{
    // The view is required whatever the needs say, because the tests below ask it for the colours,
    // options and formatter.
    const CAnalysisView* view = GetAnalysisView();
    if (view == nullptr)
        return false;
    // Each bit covers a pair and both halves must be there. A bit that is not set is not tested,
    // so an item that starts to use one of these objects must add the bit to its record.
    if ((m_kind.needs & kNeedsColoursAndOptions) && (view->GetProbeColours() == nullptr || view->GetViewOptions() == nullptr))
        return false;
    if ((m_kind.needs & kNeedsFormatterAndParent) && (view->GetUnitsFormatter() == nullptr || view->parentWidget() == nullptr))
        return false;
    if ((m_kind.needs & kNeedsRun) && m_pVekfile == nullptr)
        return false;
    if ((m_kind.needs & kNeedsAnalysisAndSet) && (m_pAnalysis == nullptr || m_set == nullptr))
        return false;
    return true;
}

BOOL CAnalysisKindViewPageItem::CreateContents()
{
    // Checked before anything is made, so a FALSE from here leaves no grid or title behind.
    if (!HasWhatItNeeds())
        return FALSE;
    // Stored before CreateTitle is called below. Without a set the title keeps the text it had.
    if (m_kind.titleFrom == kTitleSetName && m_set != nullptr)
        m_strTitle = m_set->GetName();
    // A peak difference item without a run keeps its title band.
    if (m_pVekfile != nullptr || m_kind.gridKind != 6)
        CreateResultGrid(m_kind.gridKind, m_kind.gridId);
    if (m_kind.titleFrom != kTitleNone)
        CreateTitle();
    UpdateFlaggedNote();
    return TRUE;
}

namespace page_items {

// The analysis is left out of the constructor call, so a new item starts without one and is given
// it later through the page. The caller takes over the new object.
template <class Item>
Item* MakeItem(CAnalysisViewPage* page, CResultsSet* set)
{
    return new Item(page, set);
}

} // namespace page_items

// Each use defines just a constructor that ties a class to its record. Classes that need more
// override methods further down; a kind whose behaviour fits the record's fields needs nothing but
// its line in this list.
#define KALVIX_PAGE_ITEM_KIND(Name, kind)                                                                  \
    Name::Name(CAnalysisViewPage* page, CResultsSet* set, CAnalysis* analysis)                             \
        : CAnalysisKindViewPageItem(page, set, analysis, kind)                                             \
    {                                                                                                      \
    }

KALVIX_PAGE_ITEM_KIND(CAnalysisMaximumMinimumViewPageItem, kMaximumMinimum)
KALVIX_PAGE_ITEM_KIND(CAnalysisTimeAtViewPageItem, kTimeAt)
KALVIX_PAGE_ITEM_KIND(CAnalysisSlopeViewPageItem, kSlope)
KALVIX_PAGE_ITEM_KIND(CAnalysisPeakDifferenceViewPageItem, kPeakDifference)
KALVIX_PAGE_ITEM_KIND(CAnalysisVantrelValueViewPageItem, kVantrelValue)
KALVIX_PAGE_ITEM_KIND(CAnalysisHWIViewPageItem, kHWI)
KALVIX_PAGE_ITEM_KIND(CAnalysisQIViewPageItem, kQI)
KALVIX_PAGE_ITEM_KIND(CAnalysisF0ViewPageItem, kF0)
KALVIX_PAGE_ITEM_KIND(CAnalysisBakeChartViewPageItem, kBakeChart)
KALVIX_PAGE_ITEM_KIND(CAnalysisAreaUnderCurveViewPageItem, kAreaUnderCurve)
KALVIX_PAGE_ITEM_KIND(CAnalysisRampUpViewPageItem, kRampUp)
KALVIX_PAGE_ITEM_KIND(CAnalysisVekfileViewerViewPageItem, kVekfileViewer)
KALVIX_PAGE_ITEM_KIND(CAnalysisChillResultsSetViewPageItem, kChill)
KALVIX_PAGE_ITEM_KIND(CAnalysisTorvasResultsSetViewPageItem, kTorvas)
KALVIX_PAGE_ITEM_KIND(CAnalysisEasyRecipePredictionResultsSetViewPageItem, kEasyRecipe)
KALVIX_PAGE_ITEM_KIND(CAnalysisRiseFallViewPageItem, kRiseFall)
KALVIX_PAGE_ITEM_KIND(CAnalysisSolarViewPageItem, kSolar)
KALVIX_PAGE_ITEM_KIND(CAnalysisReflowResultsSetViewPageItem, kReflowResultsSet)
KALVIX_PAGE_ITEM_KIND(CAnalysisSolarUniformityViewPageItem, kSolarUniformity)
KALVIX_PAGE_ITEM_KIND(CAnalysisHumidityResultsSetViewPageItem, kHumidity)
KALVIX_PAGE_ITEM_KIND(CAnalysisFurnaceSurveyViewPageItem, kFurnaceSurvey)

#undef KALVIX_PAGE_ITEM_KIND

// --- humidity

namespace page_items {

CAnalysis* FindHumidityAnalysis(const CResultsSet* set)
{
    // Humidity is looked up in the set by its type and the second number 3, independent of the
    // analysis the item was given.
    return set != nullptr ? set->FindAnalysis(19, 3) : nullptr;
}

} // namespace page_items

bool HumidityFromWetAndDryBulb(const CAnalysis* humidity)
{
    const auto* parameters =
        humidity != nullptr ? dynamic_cast<const CHumidityAnalysisParameters*>(humidity->GetParameters()) : nullptr;
    // Probe 0 is a valid choice, so the test is for 0 or more: bulbs 0 and 3 give true, 0 and -1
    // give false. A missing analysis or parameters of another class also give false.
    return parameters != nullptr && parameters->GetBulbProbe(0) >= 0 && parameters->GetBulbProbe(1) >= 0;
}

CAnalysisDisplayOptions* CAnalysisHumidityResultsSetViewPageItem::GetDisplayOptions() const
{
    const CAnalysis* humidity = FindHumidityAnalysis(m_set);
    // Replaces the item's own options, so sorting and orientation both work on the humidity
    // analysis of the set.
    return humidity != nullptr ? humidity->GetDisplayOptions() : nullptr;
}

int CAnalysisHumidityResultsSetViewPageItem::CanToggleOrientation() const
{
    const CAnalysisDisplayOptions* options = GetDisplayOptions();
    // Options are found only through a humidity analysis, so past this point the lookup below
    // finds one as well.
    if (options == nullptr)
        return 0;
    const CAnalysis* humidity = FindHumidityAnalysis(m_set);
    // Wet and dry bulb: only a run with humidity probes turns its grid.
    if (HumidityFromWetAndDryBulb(humidity)) {
        const CVekfile* run = GetVekfile();
        return run != nullptr && run->CountProbesOfType(kItemHumidityType) > 0 ? options->IsOrientationSwitchable() : 0;
    }
    return options->IsOrientationSwitchable();
}

BOOL CAnalysisHumidityResultsSetViewPageItem::HasSortButton() const
{
    const CVekfile* run = GetVekfile();
    // Counts only the runs that have humidity probes. With three runs of which one has such a
    // probe the count is 1 and there is no button, where the general rule of more than one run
    // would give one.
    return run != nullptr && run->CountRunsWithProbesOfType(kItemHumidityType, true) > 1 ? TRUE : FALSE;
}

void CAnalysisHumidityResultsSetViewPageItem::OnPageUpdate(int hint)
{
    if (hint == kPageUpdateSort) {
        if (CAnalysisDisplayOptions* options = GetDisplayOptions())
            options->SetSortBy(options->GetSortBy() == 1 ? 0 : 1);
        // Goes past CAnalysisKindViewPageItem on purpose: its handler flips the order too, and
        // where both reach the same options a change from 0 to 1 would be turned straight back to
        // 0.
        CAnalysisViewPageItem::OnPageUpdate(hint);
        return;
    }
    CAnalysisKindViewPageItem::OnPageUpdate(hint);
}

// --- reflow survey

namespace page_items {
// The legend's picture and text, and the widths both take (four fields for
// the profile grid, then four for the baseline grid).
constexpr UINT kMarquonLegendPictureId = 33905;
constexpr UINT kMarquonLegendTextId = 33906;
constexpr UINT kMarquonLegendBitmap = 24053;
constexpr UINT IDS_MARQUON_LEGEND = 24109;
constexpr UINT kMarquonLegendLayout = 24108;
constexpr int kMarquonLegendGap = 20;
} // namespace page_items

CAnalysisReflowMarquonViewPageItem::CAnalysisReflowMarquonViewPageItem(CAnalysisViewPage* page, CResultsSet* set,
                                                                       CAnalysis* analysis)
    : CAnalysisKindViewPageItem(page, set, analysis, kReflowMarquon)
{
}

// The legend labels are created with the item as their parent, so Qt deletes them with it and they
// need no delete here.
CAnalysisReflowMarquonViewPageItem::~CAnalysisReflowMarquonViewPageItem() = default;

void CAnalysisReflowMarquonViewPageItem::DestroyLegend()
{
    // Deleting null does nothing, so this can run before a legend exists. The pointers are cleared
    // because ShowLegend and PositionLegend test them to see whether there is one.
    delete m_pLegendPicture;
    delete m_pLegendText;
    m_pLegendPicture = nullptr;
    m_pLegendText = nullptr;
}

BOOL CAnalysisReflowMarquonViewPageItem::CreateContents()
{
    if (!HasWhatItNeeds())
        return FALSE;
    // No null test for the analysis or, further down, the set: the kind's needs include both, and
    // HasWhatItNeeds has just checked them.
    const CAnalysisDisplayOptions* options = m_pAnalysis->GetDisplayOptions();
    const auto* marquonOptions = dynamic_cast<const CReflowMarquonAnalysisDisplayOptions*>(options);
    const int orientation = options != nullptr ? options->GetGridOrientation() : 1;
    // The legend is shown unless options of the Marquon class say otherwise; missing options or
    // options of another class count as 1.
    const int showLegend = options == nullptr ? 1 : marquonOptions != nullptr ? marquonOptions->GetShowProbesPicture() : 1;
    CreateResultGrid(m_kind.gridKind, m_kind.gridId);
    m_strTitle = m_set->GetName();
    // Runs even when no new legend follows, so making the contents again with the legend switched
    // off removes the old one, and with it on does not leave two.
    DestroyLegend();
    // Read from the grid that was really made, so it must come after CreateResultGrid. A baseline
    // grid gets the legend in either orientation, another grid only in orientation 1.
    const bool baseline = dynamic_cast<const CAnalysisReflowMarquonBaselineGrid*>(GetGrid()) != nullptr;
    if (GetGrid() != nullptr && showLegend && (orientation == 1 || baseline)) {
        // The four fields are two pairs of edges, picture then text, and only their differences
        // are used. The baseline grid reads fields 4 to 7, the profile grid 0 to 3.
        int widths[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; ++i)
            GetResourceListInt((baseline ? 4 : 0) + i, kMarquonLegendLayout, &widths[i]);
        // QRect::right() is the last column inside the rectangle, hence the 1. A grid at 0 with a
        // width of 300 has right() 299, which puts the picture at 320.
        const int x = GetGrid()->geometry().right() + 1 + kMarquonLegendGap;
        // Edges of 10 and 110 give 100. Edges in the wrong order would give a negative width,
        // which is held at 0.
        const int pictureWidth = std::max(widths[1] - widths[0], 0);
        m_pLegendPicture = new QLabel(this);
        m_pLegendPicture->setObjectName(QString::number(kMarquonLegendPictureId));
        m_pLegendPicture->setFrameShape(QFrame::Panel);
        m_pLegendPicture->setFrameShadow(QFrame::Sunken);
        QImage image;
        if (kalvix::ui::LoadBitmapResource(kMarquonLegendBitmap, image))
            m_pLegendPicture->setPixmap(QPixmap::fromImage(image));
        // The title band is taken off the height because the picture starts below it, so its lower
        // edge stays at 200 whatever the band's height.
        m_pLegendPicture->setGeometry(x, kItemTitleBand, pictureWidth, 200 - kItemTitleBand);
        // Qt keeps a child hidden if it is added to a widget that is already visible, so each
        // label is shown explicitly.
        m_pLegendPicture->show();
        const int textLeft = x + pictureWidth + 15;
        m_pLegendText = new QLabel(kalvix::ui::ToQString(kalvix::ui::LoadKitString(IDS_MARQUON_LEGEND)), this);
        m_pLegendText->setObjectName(QString::number(kMarquonLegendTextId));
        m_pLegendText->setWordWrap(true);
        m_pLegendText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (const CAnalysisView* view = GetAnalysisView())
            m_pLegendText->setFont(view->CreateItemFont(kItemFontFace, 400));
        m_pLegendText->setGeometry(textLeft, kItemTitleBand, std::max(widths[3] - widths[2], 0), 300 - kItemTitleBand);
        m_pLegendText->show();
    }
    CreateTitle();
    return TRUE;
}

void CAnalysisReflowMarquonViewPageItem::ShowLegend(BOOL show)
{
    // Either label may be missing, as a legend is not made for every orientation or setting.
    for (QLabel* label : {m_pLegendPicture, m_pLegendText})
        if (label != nullptr)
            label->setVisible(show != FALSE);
}

void CAnalysisReflowMarquonViewPageItem::PositionLegend()
{
    // A resize can arrive before CreateContents has made the grid, and then there is nothing to
    // place the legend against.
    if (GetGrid() == nullptr)
        return;
    const int gridRight = GetGrid()->geometry().right() + 1;
    if (m_pLegendPicture != nullptr)
        m_pLegendPicture->move(gridRight + kMarquonLegendGap, m_pLegendPicture->y());
    // Only the horizontal place follows the grid; the height from CreateContents is kept. Without
    // a picture its width counts as 0.
    if (m_pLegendText != nullptr)
        m_pLegendText->move(gridRight + 2 * kMarquonLegendGap + (m_pLegendPicture != nullptr ? m_pLegendPicture->width() : 0),
                            m_pLegendText->y());
}

void CAnalysisReflowMarquonViewPageItem::resizeEvent(QResizeEvent* event)
{
    // The base goes first, so that the legend is placed by the grid's geometry as it stands after
    // the base has handled the resize.
    CAnalysisKindViewPageItem::resizeEvent(event);
    PositionLegend();
}

// --- furnace survey

int SurveyCorrectedRunCount(const CVekfile& run, int kind)
{
    // The three switches are exactly reversed between a multi-logger run and any other, so a
    // change to one branch usually has to be thought through for both.
    return run.IsMultiLoggerRun() ? run.CountRunsWithCorrection(kind, true, false, true)
                                  : run.CountRunsWithCorrection(kind, false, true, false);
}

BOOL CAnalysisFurnaceSurveyViewPageItem::CreateContents()
{
    if (!HasWhatItNeeds())
        return FALSE;
    // Both values start afresh, because the row height is added below: without this, making the
    // contents twice would push the grid down by two rows.
    m_nGridTop = 0;
    m_bSecondBand = false;
    // Both corrections and rounded readings: the page's warnings take a
    // second row above the grid.
    if (m_pVekfile != nullptr && SurveyCorrectedRunCount(*m_pVekfile, 0) > 0 &&
        SurveyCorrectedRunCount(*m_pVekfile, 1) > 0 && m_pVekfile->GetRoundValues() != 0) {
        m_bSecondBand = true;
        int rowHeight = 0;
        GetResourceListInt(2, kSurveyWarningRowsLayout, &rowHeight);
        // Must be done before CreateResultGrid so that the grid is made at its final top. A row
        // height of 18, for example, starts it at 18 instead of 0.
        m_nGridTop += rowHeight;
    }
    CreateResultGrid(m_kind.gridKind, m_kind.gridId);
    return TRUE;
}

// --- the page's choice

CAnalysisViewPageItem* MakeAnalysisPageItem(CAnalysisViewPage* page, CResultsSet* set, int analysisType)
{
    // Types 20, 21 and 22 share the items of 2, 3 and 7. The item does not learn the type from
    // here, so it uses the same grid kind for both.
    switch (analysisType) {
    case 2:
    case 20:
        return MakeItem<CAnalysisMaximumMinimumViewPageItem>(page, set);
    case 3:
    case 21:
        return MakeItem<CAnalysisTimeAtViewPageItem>(page, set);
    case 4:
        return MakeItem<CAnalysisRiseFallViewPageItem>(page, set);
    case 5:
        return MakeItem<CAnalysisSlopeViewPageItem>(page, set);
    case 6:
        return MakeItem<CAnalysisPeakDifferenceViewPageItem>(page, set);
    case 7:
    case 22:
        return MakeItem<CAnalysisVantrelValueViewPageItem>(page, set);
    case 8:
        return MakeItem<CAnalysisHWIViewPageItem>(page, set);
    case 9:
        return MakeItem<CAnalysisQIViewPageItem>(page, set);
    case 10:
        return MakeItem<CAnalysisF0ViewPageItem>(page, set);
    case 11:
        return MakeItem<CAnalysisBakeChartViewPageItem>(page, set);
    case 12:
        return MakeItem<CAnalysisAreaUnderCurveViewPageItem>(page, set);
    case 17:
        return MakeItem<CAnalysisReflowMarquonViewPageItem>(page, set);
    case 18:
        return MakeItem<CAnalysisFurnaceSurveyViewPageItem>(page, set);
    case 19:
        return MakeItem<CAnalysisHumidityResultsSetViewPageItem>(page, set);
    case 23:
        return MakeItem<CAnalysisWaveSolderViewPageItem>(page, set);
    case 26:
        return MakeItem<CAnalysisRampUpViewPageItem>(page, set);
    // The analysis type 28 is shown by grid kind 27, so a type must not be used as a grid kind.
    case 28:
        return MakeItem<CAnalysisSolarViewPageItem>(page, set);
    default:
        return nullptr;
    }
}

const SPageItemKind& WaveSolderPageItemKind()
{
    // The wave solder item's class is not defined here, so it gets its record through this
    // function. The constant lasts as long as the program, so the reference stays valid.
    return kWaveSolder;
}

CAnalysisViewPageItem* MakeResultsSetPageItem(CAnalysisViewPage* page, CResultsSet* set)
{
    // A null set becomes -1, which has no case, and gives null just as an unlisted category does.
    // Callers must be ready for a set without an item of its own.
    switch (set != nullptr ? set->GetCategory() : -1) {
    case 1:
    case 5:
        return MakeItem<CAnalysisReflowResultsSetViewPageItem>(page, set);
    case 3:
        return MakeItem<CAnalysisChillResultsSetViewPageItem>(page, set);
    case 6:
        return MakeItem<CAnalysisTorvasResultsSetViewPageItem>(page, set);
    case 7:
        return MakeItem<CAnalysisEasyRecipePredictionResultsSetViewPageItem>(page, set);
    default:
        return nullptr;
    }
}
