// One item of a page of the analysis view: the results of one analysis, or
// of a whole results set, shown in the result grid of its kind. The item
// owns the grid: it makes it, fills it, refreshes its values, swaps its
// orientation and fits it into itself.
#pragma once

#include <QWidget>

#include <memory>

class CAnalysis;
class CAnalysisGrid;
class CAnalysisPage;
class CResultsSet;
class CVekfile;

class CAnalysisViewPageItem : public QWidget
{
    Q_OBJECT
public:
    // The item shows the analysis at the index of the set; an index of -1
    // shows the set as a whole.
    CAnalysisViewPageItem(CAnalysisPage* page, CResultsSet* set, int analysisIndex);
    ~CAnalysisViewPageItem() override;

    CAnalysisPage* GetPage() const { return m_page; }
    // Null for an item that shows a whole results set.
    CAnalysis* GetAnalysis() const;
    CResultsSet* GetResultsSet() const { return m_set; }
    int GetAnalysisIndex() const { return m_nAnalysisIndex; }
    // 0 when the results set holds more than one analysis, else 1.
    virtual int ShowsSingleAnalysis() const;
    // A whole reflow (categories 1 and 5) or chill (3) results set in one
    // grid.
    bool ShowsReflowResultsSet() const;

    // Makes the grid of the analysis's kind for the run and fills it; false
    // when the kind has no grid (the item stays empty).
    bool CreateGrid(CVekfile* run);
    // The grid of a kind (an analysis type, or one of the set kinds below).
    bool CreateGridOfKind(CVekfile* run, int kind);
    CAnalysisGrid* GetGrid() const { return m_grid.get(); }
    // Values only; a full fill; the fit into the item.
    void RefreshGrid();
    void RebuildGrid();
    void FitGrid();
    // Swaps rows and columns of the grid and fills it again; false when the
    // analysis does not allow it.
    bool SwapOrientation();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CAnalysisPage* m_page;
    CResultsSet* m_set;
    int m_nAnalysisIndex;
    std::unique_ptr<CAnalysisGrid> m_grid;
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
