// The page items of every analysis kind: which result grid each makes, with
// which control id, whether the product's picture stands beside it, what its
// title says, and how its sort and orientation buttons behave.
#pragma once

#include "kalvix/analysisui/ui/analysis_view_page_item.h"

class CObject;
class QLabel;
class QResizeEvent;
class CVekfile;

// What a kind's item is made of.
struct SPageItemKind
{
    int gridKind;            // the kind MakeResultGrid takes
    unsigned gridId;         // the grid's control id
    int picture;             // the product picture beside the grid
    int titleFrom;           // 0 the analysis name, 1 the string, 2 the results set's name, 3 none
    unsigned titleId;        // the title's string (titleFrom 1)
    int setOptions;          // sorting and orientation from the results set's own options
    int widthLimited;        // -1 the base rule, 1 always
    int sortPostsOptions;    // the sort button has the main view recalculate instead of rebuilding
    int sortButton = 1;      // the item offers the sort button (with more than one run shown)
    int flaggedNote = 0;     // the note on marked rises and falls: 0 none, 1 rise/fall, 2 reflow set, 3 solar
    int orientationRunType = -1;   // the one run type whose grid turns; -1 the base rule
    unsigned needs = 0;      // what the item needs before it makes anything (kNeeds... bits)
};

// What an item needs of its view and of itself before it makes its grid.
inline constexpr unsigned kNeedsColoursAndOptions = 0x1;   // the view's probe colours and view options
inline constexpr unsigned kNeedsFormatterAndParent = 0x2;  // the view's units formatter and parent window
inline constexpr unsigned kNeedsRun = 0x4;                 // a run of its own
inline constexpr unsigned kNeedsAnalysisAndSet = 0x8;      // an analysis and a results set

// The item of one analysis kind (or combined results set) as its table entry
// says; the named kinds below add what is particular to them.
class CAnalysisKindViewPageItem : public CAnalysisViewPageItem
{
    Q_OBJECT
public:
    CAnalysisKindViewPageItem(CAnalysisViewPage* page, CResultsSet* set, CAnalysis* analysis, const SPageItemKind& kind);

    const SPageItemKind& GetKind() const { return m_kind; }
    void OnPageUpdate(int hint) override;
    int CanToggleOrientation() const override;
    BOOL HasSortButton() const override;
    BOOL GetSortButtonBitmaps(int* first, int* second) const override;
    CString GetSortButtonTip() const override;
    BOOL IsGridWidthLimited() const override;
    BOOL RefreshContents() override;
    BOOL CreateContents() override;

protected:
    // The options the sort and orientation buttons change.
    CAnalysisDisplayOptions* GetSortOptions() const;
    // Shows the note on rises and falls marked with "*" when the run or a
    // visible overlay has one; without any the note keeps its state.
    void UpdateFlaggedNote();
    // False when the view or the item lacks what the kind needs (its needs
    // bits): the item then makes nothing.
    bool HasWhatItNeeds() const;

    SPageItemKind m_kind;
};

#define KALVIX_PAGE_ITEM_KIND(Name)                                                                        \
    class Name : public CAnalysisKindViewPageItem                                                          \
    {                                                                                                      \
    public:                                                                                                \
        Name(CAnalysisViewPage* page, CResultsSet* set, CAnalysis* analysis = nullptr);                    \
    };

KALVIX_PAGE_ITEM_KIND(CAnalysisMaximumMinimumViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisTimeAtViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisSlopeViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisPeakDifferenceViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisVantrelValueViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisHWIViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisQIViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisF0ViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisBakeChartViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisAreaUnderCurveViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisRampUpViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisVekfileViewerViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisChillResultsSetViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisTorvasResultsSetViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisEasyRecipePredictionResultsSetViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisRiseFallViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisSolarViewPageItem)
KALVIX_PAGE_ITEM_KIND(CAnalysisReflowResultsSetViewPageItem)
// The solar uniformity page's grid, beside the 3-D view.
KALVIX_PAGE_ITEM_KIND(CAnalysisSolarUniformityViewPageItem)

#undef KALVIX_PAGE_ITEM_KIND

// The reflow survey item: a baseline grid for the baseline run, a profile
// grid otherwise, and the legend picture with its text beside the grid when
// the options show it.
class CAnalysisReflowMarquonViewPageItem : public CAnalysisKindViewPageItem
{
public:
    CAnalysisReflowMarquonViewPageItem(CAnalysisViewPage* page, CResultsSet* set, CAnalysis* analysis = nullptr);
    ~CAnalysisReflowMarquonViewPageItem() override;
    BOOL CreateContents() override;
    void ShowLegend(BOOL show);
    QLabel* GetLegendPicture() const { return m_pLegendPicture; }
    QLabel* GetLegendText() const { return m_pLegendText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void DestroyLegend();
    void PositionLegend();

    QLabel* m_pLegendPicture = nullptr;
    QLabel* m_pLegendText = nullptr;
};

// The humidity item works from the set's humidity analysis (type 19,
// instance 3) and its options, taken when it is made.
class CAnalysisHumidityResultsSetViewPageItem : public CAnalysisKindViewPageItem
{
public:
    CAnalysisHumidityResultsSetViewPageItem(CAnalysisViewPage* page, CResultsSet* set, CAnalysis* analysis = nullptr);
    int CanToggleOrientation() const override;
    BOOL HasSortButton() const override;
    void OnPageUpdate(int hint) override;
    CAnalysisDisplayOptions* GetDisplayOptions() const override;

private:
    CAnalysis* m_pHumidity = nullptr;
    CAnalysisDisplayOptions* m_pHumidityOptions = nullptr;
};

// The survey grid without a title band; the grid reads the survey from the
// run and the selected set point.
class CAnalysisFurnaceSurveyViewPageItem : public CAnalysisKindViewPageItem
{
public:
    CAnalysisFurnaceSurveyViewPageItem(CAnalysisViewPage* page, CResultsSet* set, CAnalysis* analysis = nullptr);
    BOOL CreateContents() override;
    bool HasSecondBand() const { return m_bSecondBand; }

private:
    bool m_bSecondBand = false;
};

// The survey's runs that carry a measurement correction of the kind (0 the
// probe calibration offsets, 1 the logger measurement offsets): the loggers
// of a multi-logger set, else the run itself while it is shown.
int SurveyCorrectedRunCount(const CVekfile& run, int kind);

// The table entry of the wave solder kind (its item has a file of its own).
const SPageItemKind& WaveSolderPageItemKind();

// Whether the humidity analysis works from wet and dry bulb probes (rather
// than humidity probes).
bool HumidityFromWetAndDryBulb(const CAnalysis* humidity);

// The item a page makes for an analysis of a per-analysis results set (null
// for a type without one).
CAnalysisViewPageItem* MakeAnalysisPageItem(CAnalysisViewPage* page, CResultsSet* set, int analysisType);
// The item of a combined results set (kind 1) by its category; null for one
// without.
CAnalysisViewPageItem* MakeResultsSetPageItem(CAnalysisViewPage* page, CResultsSet* set);
