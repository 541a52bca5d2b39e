// The view-data tab of the analysis view: the readings of the run, sample by
// sample, in the view-data grid under a bold title, with a selector of the
// run shown (the base run or one visible overlay) when the run has
// overlays, a switch between that run and all runs together, and a note.
#pragma once

#include "kalvix/analysisui/ui/pages/analysis_view_page.h"

class CMultipleLoggerComboBox;
class CViewDataAnalysisViewPageItem;
class CViewDataGrid;
class QLabel;
struct CViewDataAnalysisParameters;

class CViewDataAnalysisViewPage : public CAnalysisViewPage
{
    Q_OBJECT
public:
    CViewDataAnalysisViewPage(CAnalysisView* view, CVekfile* run);
    ~CViewDataAnalysisViewPage() override;

    void SetViewDataParameters(CViewDataAnalysisParameters* parameters) { m_pParameters = parameters; }
    CViewDataAnalysisParameters* GetViewDataParameters() const { return m_pParameters; }
    // Only the first run given builds the page.
    int SetVekfile(CVekfile* run) override;
    void UpdateItems(int reason) override;
    int RefreshContents() override;
    // The run switch: the selector hidden shows all runs together (53), shown
    // again the selected run (52).
    int OnSortButton() override;
    // The view-data settings sheet (caption 33808) through the analysis
    // settings opener; after OK the main view hears "Options Changed".
    int EditAnalysisSettings() override;
    // The selector's entry: -1 the base run, else the overlay index; -1
    // without selector or selection. The run of that entry.
    int GetSelectedRunIndex() const;
    CVekfile* GetSelectedRun() const;
    CMultipleLoggerComboBox* GetRunSelector() const { return m_pRunSelector; }
    // More than one run can be shown together.
    bool IsRunSwitchAllowed() const { return m_bRunSwitchAllowed; }
    // The note beside the title (and the selector); 0 keeps its text.
    void ShowNote(bool show, UINT textId);
    QLabel* GetNoteText() const { return m_pNoteText; }
    // A new entry chosen in the selector: stored and shown (52); the stored
    // entry again does nothing.
    void OnRunSelected(int entry);
    // The item and its grid of the readings; null before the page is built.
    CViewDataAnalysisViewPageItem* GetViewDataItem() const { return m_pItem; }
    CViewDataGrid* GetViewDataGrid() const;
    void GetGridPosition(int& topRow, int& leftColumn) const;
    void SetGridPosition(int topRow, int leftColumn);

private:
    int BuildPage();
    void BuildRunSelector(int left);

    CViewDataAnalysisParameters* m_pParameters = nullptr;
    CMultipleLoggerComboBox* m_pRunSelector = nullptr;
    bool m_bRunSwitchAllowed = true;
    QLabel* m_pNoteIcon = nullptr;
    QLabel* m_pNoteText = nullptr;
    CViewDataAnalysisViewPageItem* m_pItem = nullptr;
    bool m_bBuilt = false;
};
