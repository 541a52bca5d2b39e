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
    RefreshAll,       // rebuild the pages of the current run
    ClearPages,       // an entry is going away
    RefreshResults,   // the results changed, the layout did not
};
EViewReaction ReactionToHint(int hint);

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
