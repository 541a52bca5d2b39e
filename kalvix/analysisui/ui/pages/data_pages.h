// The data pages of the analysis view: the F0, product value and
// temperature-difference tabs. Each holds one data page item (grid and
// chart) below a bold title, a probe selector and, for F0 and product
// value, a calculation selector (the lethality set or cure schedule), with
// the settings and probe-label buttons at its left edge. The probe and the
// calculation shown are the view options' and shared by all data pages.
#pragma once

#include "kalvix/analysisui/ui/pages/analysis_view_page.h"

class CAnalysisDataPageItem;
class CLoggerColors;
class CProbeColors;
class CProbeColourComboBox;
class QComboBox;
struct CViewDataAnalysisParameters;

// The ids of a data page's controls.
inline constexpr UINT kDataPageProbeSelectorId = 6000;
inline constexpr UINT kDataPageCalculationSelectorId = 6001;
inline constexpr UINT kDataPageCalculationLabelId = 33905;

class CAnalysisDataPage : public CAnalysisViewPage
{
    Q_OBJECT
public:
    CAnalysisDataPage(CAnalysisView* view, const CProbeColors* probeColours, const CLoggerColors* loggerColours);
    ~CAnalysisDataPage() override;

    void SetViewDataParameters(CViewDataAnalysisParameters* parameters) { m_pParameters = parameters; }
    // Stores the set; the items come with the run.
    int SetResultsSet(CResultsSet* set) override;
    // The controls, the item and the buttons, once: a second run is refused.
    int SetVekfile(CVekfile* run) override;
    // 1 when built; 0 when something is missing or they exist already.
    virtual int CreateDataControls() { return 1; }
    // Selects the entry of the probe selector as the user would.
    void SelectProbe(int entry);
    void OnProbeChanged();
    // The F0 and product value pages' calculation selector changed.
    void OnCalculationChanged();

    CProbeColourComboBox* GetProbeSelector() const { return m_pProbeSelector; }
    QComboBox* GetCalculationSelector() const { return m_pCalculationSelector; }
    CAnalysisDataPageItem* GetDataItem() const { return m_pItem; }
    QLabel* GetNoteStatic() const { return m_pNote; }

protected:
    void showEvent(QShowEvent* event) override;
    // The shared steps of the layouts: the title, the selectors, the note.
    void CreateDataTitle(const CString& title);
    void CreateProbeSelector(int left, int right);
    void CreateCalculationSelector(const CString& label, int labelLeft, int labelRight, int left, int right);
    void CreateNote(int x);
    // The probe and calculation the page opens on, from the options.
    void SelectStoredProbeAndCalculation();
    // The item placed under the controls, given the run and the first
    // analysis of the set, and its contents made.
    void AddDataItem(CAnalysisDataPageItem* item, int top);

    CProbeColourComboBox* m_pProbeSelector = nullptr;
    CAnalysisDataPageItem* m_pItem = nullptr;
    CViewDataAnalysisParameters* m_pParameters = nullptr;
    const CProbeColors* m_pProbeColours;
    const CLoggerColors* m_pLoggerColours;
    QLabel* m_pNote = nullptr;
    QLabel* m_pNoteIcon = nullptr;
    QLabel* m_pCalculationLabel = nullptr;
    QComboBox* m_pCalculationSelector = nullptr;
};

class CAnalysisF0DataPage : public CAnalysisDataPage
{
    Q_OBJECT
public:
    using CAnalysisDataPage::CAnalysisDataPage;
    int CreateDataControls() override;
    // The F0 data's own settings sheet: what the page shows of the F0.
    int EditAnalysisSettings() override;
    // One entry "#n. name" per lethality set of the run's F0 parameters.
    void FillCalculationList();
};

class CAnalysisVNVDataPage : public CAnalysisDataPage
{
    Q_OBJECT
public:
    using CAnalysisDataPage::CAnalysisDataPage;
    int CreateDataControls() override;
    // One entry per cure schedule of the run's product value parameters.
    void FillCalculationList();
};

class CAnalysisTemperatureDifferenceDataPage : public CAnalysisDataPage
{
    Q_OBJECT
public:
    using CAnalysisDataPage::CAnalysisDataPage;
    int CreateDataControls() override;
};
