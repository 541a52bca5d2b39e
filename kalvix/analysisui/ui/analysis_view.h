// The analysis view: the results of the current run page by page. This view
// lists the probes of the run (number, label, peak); the result pages of the
// analysis kinds take its place when they land.
#pragma once

#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "platform/afx/types.h"

#include <QTreeWidget>

#include <functional>

class CMemberPtrBase;
class CVekfile;

class CAnalysisView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CAnalysisView(QWidget* parent = nullptr);
    ~CAnalysisView() override;

    void SetRunSource(std::function<const CVekfile*()> source) { m_runSource = std::move(source); }
    // Rebuilds the rows from the current run.
    void RefreshPages();

    // The callback that answers a kind of page request; the view owns it
    // (a new one replaces and deletes the one held). Null when none.
    void SetPageCallback(EAnalysisPageRequest request, CMemberPtrBase* callback);
    CMemberPtrBase* GetPageCallback(EAnalysisPageRequest request) const;

    int m_nStartPage = 0;
    bool m_bPageSettings = true;

private:
    std::function<const CVekfile*()> m_runSource;
    CMemberPtrBase* m_pageCallbacks[kPageRequestCount] = {};
};

// "Analysis View: Bake Chart Copy" asks the main view to copy a page's bake
// chart. The message carries a token of the chart, not the chart itself:
// the page (and its chart) may be gone by the time the message arrives.
UINT BakeChartCopyMessage();
WPARAM RegisterBakeChartGraph(QWidget* graph);
// The chart of a token; null when it was deleted (or never registered).
QWidget* FindBakeChartGraph(WPARAM token);
// Posts the request for the chart to the main view.
BOOL PostBakeChartCopy(QObject* mainView, QWidget* graph);

// The combo-box font height: string 24140, outside 5..22 it becomes 10.
int GetComboFontHeight();
