// One tab page of the analysis view and the base of the special pages (view
// data, alarms, data pages, furnace survey, bake chart, solar uniformity). A
// plain page shows one results set of the run (or one trended analysis): one
// page item per analysis to the right of a column of small bitmap buttons
// (settings, probe labels, an item's orientation and sort, show or hide the
// disabled probes), scrolled sideways when the items do not fit.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class CAnalysis;
class CAnalysisView;
struct SAnalysisSettingsRequest;
class CAnalysisViewOptions;
class CAnalysisViewPageItem;
class CEnhancedButton;
class CResultsSet;
class CSimpleTrendAnalysis;
class CVekfile;
class QLabel;
class QScrollBar;

// The message a page button reports to its page (lParam the button).
inline constexpr UINT kPageButtonMessage = 0x0400 + 0x40;
// The reasons UpdateItems and an item's OnPageUpdate are given.
inline constexpr int kPageUpdatePeriodic = 0;
inline constexpr int kPageUpdateResults = 1;
inline constexpr int kPageUpdateFull = 50;
inline constexpr int kPageUpdateSort = 51;
inline constexpr int kPageUpdateOneRun = 52;
inline constexpr int kPageUpdateAllRuns = 53;
inline constexpr int kPageUpdateDisabledProbes = 54;
inline constexpr int kPageUpdateButton = 55;
inline constexpr int kPageUpdateAlternateView = 56;
inline constexpr int kPageUpdateViewData = 57;
// The bits of CreateButtons.
inline constexpr int kPageButtonSettings = 1;
inline constexpr int kPageButtonProbeLabels = 2;
inline constexpr int kPageButtonOrientation = 4;
inline constexpr int kPageButtonSort = 16;
inline constexpr int kPageButtonDisabledProbes = 32;

// The pair of ints a page button carries: what was pressed.
using PageButtonPair = std::pair<int, int>;
inline constexpr PageButtonPair kSettingsButtonPair{-1, -1};
inline constexpr PageButtonPair kProbeLabelsButtonPair{-99, -99};
inline constexpr PageButtonPair kDisabledProbesButtonPair{-2, -2};
inline constexpr int kSortButtonValue = 999;

// The pair a button carries; null when it carries none.
const PageButtonPair* GetPageButtonPair(const CEnhancedButton* button);
// A bitmap button of a page: the first bitmap its normal picture, the second
// its other-state picture (mapped to the system colours when mapped is set),
// carrying the pair, created in the rectangle with the id. Its clicks reach
// the page as kPageButtonMessage.
CEnhancedButton* CreateAnalysisButton(const CRect& rect, UINT id, UINT firstBitmap, UINT secondBitmap,
                                      PageButtonPair pair, QWidget* page, bool mapped);

class CAnalysisViewPage : public QWidget
{
    Q_OBJECT
public:
    CAnalysisViewPage(CAnalysisView* view, CResultsSet* set);
    ~CAnalysisViewPage() override;

    // The window: a child of the view with the id (its object name); a page
    // created with horizontalScroll lays its items side by side and scrolls
    // them.
    bool Create(QWidget* parent, const QRect& rect, UINT id, bool horizontalScroll = false);

    // --- what the view gives the page (each virtual: special pages extend them)
    // A new set deletes the items of the old one; the items and buttons of the
    // set are made. 1 when made.
    virtual int SetResultsSet(CResultsSet* set);
    virtual int SetTrendAnalysis(CSimpleTrendAnalysis* trend);
    virtual int SetVekfile(CVekfile* run);
    virtual int CreateItems();
    virtual int CreateTrendItems();
    virtual void UpdateItems(int reason);
    virtual int OnSortButton();
    // The sort buttons' pictures from their items' current order.
    void UpdateSortButtonBitmaps();
    virtual int RefreshContents();
    virtual int CreateButtons(int flags);
    virtual int EditAnalysisSettings();
    virtual int EditProbeLabels();

    void SetResultsSetIndex(int index) { m_nResultsSetIndex = index; }
    int GetResultsSetIndex() const { return m_nResultsSetIndex; }
    CVekfile* GetVekfile() const { return m_pVekfile; }
    CResultsSet* GetResultsSet() const { return m_pResultsSet; }
    CSimpleTrendAnalysis* GetTrendAnalysis() const { return m_pTrend; }
    CAnalysisView* GetAnalysisView() const { return m_pView; }
    CAnalysisViewOptions* GetViewOptions() const { return m_pOptions; }
    void SetTitle(const CString& title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }
    void SetSummaryPage(int summary) { m_bSummary = summary; }
    int IsSummaryPage() const { return m_bSummary; }

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CAnalysisViewPageItem* GetItem(int index) const;
    CAnalysis* GetItemAnalysis(int index) const;
    // The settings sheet's pages: entry 0 the General page.
    bool IsPageHidden(int index) const;
    int SetSheetPageShown(int index, int value);
    int GetSheetPageCount() const { return static_cast<int>(m_sheetPages.size()); }

    // --- buttons
    CEnhancedButton* GetSettingsButton() const { return m_pSettingsButton; }
    CEnhancedButton* GetProbeLabelsButton() const { return m_pProbeLabelsButton; }
    CEnhancedButton* GetDisabledProbesButton() const { return m_pDisabledProbesButton; }
    const std::vector<CEnhancedButton*>& GetItemButtons() const { return m_itemButtons; }
    LRESULT OnButtonPressed(CEnhancedButton* button);

    // --- layout and scrolling
    void LayoutItems(bool redraw);
    int IsHorizontalLayout() const { return m_bHorizontalLayout; }
    int HasScrollRange() const { return m_bHasScrollRange; }
    int GetScrollMaximum() const { return m_nScrollMax; }
    int GetScrollPosition() const { return m_nScrollPos; }
    int GetScrollOffset() const { return m_nScrollOffset; }
    void SetHorizontalScrollRange(int minimum, int maximum);
    void SetScrollPosition(int position);
    // Moves the items by dx (negative: to the left).
    void ScrollContents(int dx);
    // code: 0 line left, 1 line right, 2 page left, 3 page right, 4 and 5
    // thumb (position), 6 left end, 7 right end.
    void OnHScroll(int code, int position);
    int GetTopMargin() const { return m_nTopMargin; }
    int GetViewDataVisibleValue() const { return m_nViewDataVisible; }
    void SetViewDataVisibleValue(int value) { m_nViewDataVisible = value; }
    // The title static special pages show at the top left.
    void CreateTitle();
    void ReloadSortButtonBitmaps(CEnhancedButton* button, const CAnalysisViewPageItem* item);
    QLabel* GetTitleStatic() const { return m_pTitleStatic; }
    bool IsShownPage() const { return m_bVisible; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Adds an item made by CreateItems: created as a child with the id, placed
    // at the top margin with the work size, given the run, index and analysis.
    void AddItem(CAnalysisViewPageItem* item, int controlId, int analysisIndex, CAnalysis* analysis);
    void DeleteItems();
    // The one item of a page with a band above it (bake chart, solar): id
    // 33901 at (0, top) over the width and the height less heightLess, given
    // the run and the first analysis of the set, made and shown; the
    // settings sheet shows its three pages.
    void AddBandItem(CAnalysisViewPageItem* item, const CResultsSet* set, int top, int heightLess);
    void SetDisabledProbesButtonLook(bool hidden);
    // The settings sheet the request names, through the view's opener; after
    // OK the window holding the view hears that the options changed.
    void OpenSettingsSheet(const SAnalysisSettingsRequest& request);

    int m_nResultsSetIndex = -1;
    CVekfile* m_pVekfile = nullptr;
    CSimpleTrendAnalysis* m_pTrend = nullptr;
    int m_bSummary = 0;
    CAnalysisView* m_pView;
    CResultsSet* m_pResultsSet;
    std::vector<CAnalysisViewPageItem*> m_items;
    CEnhancedButton* m_pSettingsButton = nullptr;
    CEnhancedButton* m_pProbeLabelsButton = nullptr;
    CEnhancedButton* m_pDisabledProbesButton = nullptr;
    std::vector<CEnhancedButton*> m_itemButtons;
    std::vector<int> m_sheetPages;
    CString m_strTitle;
    int m_nScrollMin = 0;
    int m_nScrollMax = 0;
    int m_nScrollPos = 0;
    CEnhancedButton* m_pPressedSortButton = nullptr;
    bool m_bVisible = false;
    int m_bHasScrollRange = 0;
    int m_bHorizontalLayout = 0;
    int m_nViewDataVisible = 0;
    int m_nTopMargin = 10;
    QLabel* m_pTitleStatic = nullptr;
    CAnalysisViewOptions* m_pOptions = nullptr;
    bool m_bInLayout = false;
    int m_nScrollOffset = 0;
    QScrollBar* m_pScrollBar = nullptr;
};
