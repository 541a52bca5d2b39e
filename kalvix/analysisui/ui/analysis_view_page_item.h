// One item of a page of the analysis view: the results of one analysis, or
// of a whole results set, shown in the result grid of its kind under a bold
// title, with an optional note beside the title and the product's picture to
// the right of the grid. The class is abstract: each kind chooses and makes
// its grid (analysis_view_page_items.h).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"

#include <QWidget>

#include <memory>

class CAnalysis;
class CAnalysisDisplayOptions;
class CAnalysisGrid;
class CAnalysisView;
class CAnalysisViewOptions;
class CAnalysisViewPage;
class CResultsSet;
class CTrendAnalysis;
class CVekfile;
class QLabel;

// The face name of the item fonts.
inline constexpr unsigned kItemFontFace = 33939;
// The height of the title band: the y of the grid.
inline constexpr int kItemTitleBand = 19;
// The note's default text and icon.
inline constexpr unsigned IDS_ITEM_NOTE_LINE_SPEED = 33876;
inline constexpr unsigned IDB_ITEM_NOTE_ICON = 24078;

class CAnalysisViewPageItem : public QWidget
{
    Q_OBJECT
public:
    CAnalysisViewPageItem(CAnalysisViewPage* page, CResultsSet* set, CAnalysis* analysis);
    ~CAnalysisViewPageItem() override;

    // --- what the page and the grids ask (each kind may answer otherwise)
    virtual void OnPageUpdate(int hint);
    virtual BOOL ToggleGridOrientation();
    virtual int GetProbeCount() const;
    virtual CVekfile* GetVekfile() const { return m_pVekfile; }
    virtual BOOL HasAlternateView() const;
    virtual BOOL GetAlternateViewIndex(int* index) const;
    virtual int CanToggleOrientation() const;
    virtual CAnalysisDisplayOptions* GetDisplayOptions() const;
    virtual CString GetTitle() const;
    virtual int GetAnalysisType() const;
    virtual int GetSortBy() const;
    virtual BOOL IsProbeEnabled(unsigned index) const;
    virtual CRect GetItemRect();
    virtual BOOL HasSortButton() const { return FALSE; }
    virtual BOOL GetSortButtonBitmaps(int* first, int* second) const;
    virtual CString GetSortButtonTip() const { return CString(); }
    virtual CAnalysisGrid* GetGrid() const { return m_grid.get(); }
    virtual BOOL IsGridWidthLimited() const;
    virtual BOOL RefreshContents() { return TRUE; }
    virtual BOOL CreateContents() = 0;
    virtual void ShowNote(BOOL show, unsigned textId);
    // Shows the note with a text of its own.
    void ShowNoteText(const QString& text);

    CAnalysisViewPage* GetPage() const { return m_page; }
    CAnalysisView* GetAnalysisView() const;
    void SetVekfile(CVekfile* run) { m_pVekfile = run; }
    void SetAnalysisIndex(int index) { m_nAnalysisIndex = index; }
    int GetAnalysisIndex() const { return m_nAnalysisIndex; }
    // Only the first analysis given is kept: FALSE for a later one.
    BOOL SetAnalysis(CAnalysis* analysis);
    CAnalysis* GetAnalysis() const { return m_pAnalysis; }
    CResultsSet* GetResultsSet() const { return m_set; }
    void SetTitle(const CString& title) { m_strTitle = title; }
    CString GetTitleText() const { return m_strTitle; }
    BOOL ToggleAlternateView();
    int FindProbeIndex(int probeNumber) const;
    // 0 when the results set holds more than one analysis and the item shows
    // it as a whole, else 1 (the grids ask it).
    int ShowsSingleAnalysis() const;
    int ShowsProductPicture() const { return m_bShowsPicture; }
    int GetGridTop() const { return m_nGridTop; }
    int GetTitleWidth() const { return m_nTitleWidth; }
    QLabel* GetTitleStatic() const { return m_pTitleStatic; }
    QLabel* GetNoteStatic() const { return m_pNoteStatic; }
    QLabel* GetNoteIcon() const { return m_pNoteIcon; }
    QWidget* GetPictureWindow() const { return m_pPicture; }
    BOOL CreateTitle();
    void CreatePicture();
    void PositionPicture();

    // The grid of a kind made for the run in place of the item's own (the
    // grid tests show each kind this way); a refill; the orientation swapped
    // and filled again (false when the analysis does not allow it).
    bool CreateGridOfKind(CVekfile* run, int kind);
    void RebuildGrid();
    bool SwapOrientation();

protected:
    // The common steps of CreateContents: the grid of the kind (MakeResultGrid)
    // at (0, grid top) with the control id (0: the grid's own), given the run
    // and the units, prepared, filled and shown. FALSE when the kind has none.
    BOOL CreateResultGrid(int kind, unsigned controlId);
    // Fills the grid and lets its heading row grow to its wrapped texts.
    void FillGridFitted();
    void DestroyGrid();
    void resizeEvent(QResizeEvent* event) override;

    CVekfile* m_pVekfile = nullptr;
    CTrendAnalysis* m_pTrendAnalysis = nullptr;
    CAnalysisViewPage* m_page;
    std::unique_ptr<CAnalysisGrid> m_grid;
    CAnalysis* m_pAnalysis;
    CResultsSet* m_set;
    QLabel* m_pTitleStatic = nullptr;
    int m_nAnalysisIndex = 0;
    int m_nTitleWidth = 0;
    CString m_strTitle;
    QLabel* m_pNoteStatic = nullptr;
    QLabel* m_pNoteIcon = nullptr;
    int m_nGridTop = kItemTitleBand;
    int m_bShowsPicture = 0;
    QWidget* m_pPicture = nullptr;
    CAnalysisViewOptions* m_pOptions = nullptr;
    CRect m_lastExtent;
};

// The kind MakeResultGrid takes for a whole reflow results set.
inline constexpr int kReflowResultsSetGrid = -1;
// The kind for the run-file viewer's results set.
inline constexpr int kVekfileViewerGrid = -2;
// The kind for a chill results set.
inline constexpr int kChillResultsSetGrid = -3;
// The kinds for a humidity, a brazing survey and an easy recipe prediction
// results set.
inline constexpr int kHumidityResultsSetGrid = -4;
inline constexpr int kCABMResultsSetGrid = -5;
inline constexpr int kEasyRecipePredictionGrid = -6;
// The kind for a trend analysis (the grid reads the trend, not a run).
inline constexpr int kTrendAnalysisGrid = -7;

// The result grid of an analysis's kind, made for the item with the view's
// colours and options; null for a kind without a grid. The control id of the
// kind comes back through controlId.
std::unique_ptr<CAnalysisGrid> MakeResultGrid(CAnalysisViewPageItem* item, int analysisType, unsigned& controlId);
