// The main view: the lower pane of the main window, holding the analysis
// view of the current run, and what it does on each document hint.
#pragma once

#include "kalvix/app/ui/kalvix_doc.h"

#include <QWidget>

#include <functional>

class CAnalysisView;

// What the main view does on a hint.
enum class EViewReaction {
    Nothing,
    ShowRun,          // show the current run (its pages made anew)
    ClearPages,       // the pages go (an entry is added, closed, or live)
    RebuildKeepPage,  // the results changed: rebuild, keeping the page
};
// flag: the hint's flag word, null when the hint has none.
EViewReaction ReactionToHint(int hint, const SHintFlag* flag, bool hasRun);

class CKalvixView : public QWidget, public IDocumentView
{
    Q_OBJECT
public:
    explicit CKalvixView(CKalvixDoc* document, QWidget* parent = nullptr);
    ~CKalvixView() override;

    CKalvixDoc* GetDocument() const { return m_document; }
    CAnalysisView* GetAnalysisView() const { return m_analysis; }
    void OnUpdate(int hint, const SHintFlag* flag) override;
    // The close preparation before the main window closes.
    void PrepareToClose();
    // Copies a bake chart (to the clipboard unless replaced).
    std::function<void(QWidget* graph)> m_copyBakeChart;

private:
    CKalvixDoc* m_document;
    CAnalysisView* m_analysis;
};
