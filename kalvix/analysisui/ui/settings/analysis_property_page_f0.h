// The settings pages of the lethality analyses. The F0 page edits the
// recipe's lethality sets and the one the analysis uses, the alarms (a fixed
// list or a custom list with a set per alarm), one zone or the whole run,
// parameter files, and two display options. The cook-value page edits the
// one lethality set of the cook value with edit fields, its alarms and its
// display option. Parameters are edited on working copies that OK writes
// back while the process file is not locked.
#pragma once

#include "kalvix/analysisui/ui/settings/set_list_settings_page.h"
#include "kalvix/foundation/degrees_c.h"

class CF0AlarmGrid;
class CF0AnalysisParameters;
class CLethalityParametersGrid;

inline constexpr UINT IDD_F0_PAGE = 24087;
inline constexpr UINT IDD_F0_COOK_PAGE = 24130;
inline constexpr UINT IDS_F0_PAGE_CAPTION = 33512;
inline constexpr UINT IDS_PU_PAGE_CAPTION = 33907;

class CAnalysisPropertyPageF0 : public CSetListSettingsPage
{
    Q_OBJECT
public:
    enum { IDC_SHOW_DECIMAL_REDUCTION = 33956, IDC_INTEGRATION_RULE = 43256 };
    static constexpr int kMaxLethalitySets = 20;

    CAnalysisPropertyPageF0(CAnalysis* analysis = nullptr, UINT captionId = IDS_F0_PAGE_CAPTION);
    ~CAnalysisPropertyPageF0() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDecimalReduction();
    CF0AnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }
    CLethalityParametersGrid* GetLethalityGrid() const;
    CF0AlarmGrid* GetAlarmGrid() const { return Grid(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int IsCustomList() const override;
    void SetCustomList(int custom) override;
    void GetGridColumns(int& check, int& type, int& probe) const override;

    CAnalysisParameters* WorkingCopy() const override;
    int SetRowCount() const override;
    bool IsSetPlaceholderShown() const override;
    int MaxSetCount() const override { return kMaxLethalitySets; }
    void AddSetRow() override;
    int DeleteSetRow() override;
    void SetAlarmSetChoices(int count) override;
    void EnableAlarmCells(bool on) override;
    void EnableSetGrid(bool on) override;
    void OnParametersLoaded() override;

private:
    CF0AlarmGrid* Grid() const;
    // The grids' rows, the set in use and the list kind into the copy.
    void StoreAll();

    CF0AnalysisParameters* m_pRecipeParameters = nullptr;
    std::unique_ptr<CF0AnalysisParameters> m_pWorkingCopy;
};

class CAnalysisPropertyPageF0Cook : public CPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDC_SHOW_RATIO = 33997,
        IDC_SET_NAME = 33961,
        IDC_REFERENCE = 33537,
        IDC_Z_VALUE = 33538,
        IDC_REFERENCE_UNIT = 33957,
        IDC_Z_UNIT = 33958,
        IDC_READ_ONLY = 33918,
        IDC_ALARM_GRID = 33955
    };

    explicit CAnalysisPropertyPageF0Cook(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageF0Cook() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    CF0AnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }
    bool IsEditable() const { return m_bEditable != 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CAnalysis* m_pAnalysis = nullptr;
    const CAnalysisView* m_pView = nullptr;
    std::unique_ptr<CF0AlarmGrid> m_pGrid;
    std::unique_ptr<CF0AnalysisParameters> m_pWorkingCopy;
    CF0AnalysisParameters* m_pTarget = nullptr;
    CString m_strName;
    CDegreesC m_reference;
    CDegreesC m_zValue;
    int m_bEditable = 1;
};
