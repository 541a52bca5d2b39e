// The product value and F0 parameters on the process sheet's calculations
// page: a grid of the kind's definitions (cure schedules, lethality sets),
// the definition the fixed alarms refer to, the alarms with their
// conditional layout, and the parameters loaded from and saved to a file
// and protected by a password of their own.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_page.h"
#include "platform/afx/afxstring.h"

#include <functional>

class CAnalysisParameters;
class CCureScheduleGrid;
class CF0AlarmGrid;
class CF0AnalysisParameters;
class CLethalityParametersGrid;
class CProduct;
class CVantrelValueAlarmGrid;
class CVantrelValueAnalysisParameters;
class CVekfile;
class QGridLayout;
struct SPasswordQuestions;

// The ids of one definitions page's controls.
struct SDefinitionPageIds
{
    int load, save, name, password, add, remove, locked, protection, choice;
};

class CPPageProcessAnalysisDefinitionsDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum { IDC_DEFINITION_GRID = 33519, IDC_GRID = 33955 };

    ~CPPageProcessAnalysisDefinitionsDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    void OnLoad();
    void OnSave();
    void OnPassword();
    void OnAddDefinition();
    void OnDeleteDefinition();
    const SDefinitionPageIds& Ids() const { return m_ids; }
    const CString& GetFileName() const { return m_strName; }

    // Reads (open 1) a parameters file into the given set of the kind, or
    // writes the set (open 0); path: in the proposed name, out the file.
    // 0 when nothing was done. By default the application's file service.
    std::function<int(CAnalysisParameters& parameters, int open, CString& path)> m_fileRequest;
    // How the password command asks; by default the password dialogs.
    std::function<void(CAnalysisParameters& parameters)> m_askPassword;

    BOOL OnInitDialog() override;

protected:
    CPPageProcessAnalysisDefinitionsDlg(UINT templateId, QWidget* parent, CAnalysisParameters* parameters,
                                        const SDefinitionPageIds& ids);

    void DoDataExchange(CDataExchange* pDX) override;

    // What each kind answers.
    virtual int MaxDefinitions() const = 0;
    virtual UINT LeftOutMessage() const = 0;
    virtual int DefinitionCount() const = 0;
    virtual bool IsDefinitionGridReadOnly() const = 0;
    virtual void FillDefinitionGrid() = 0;
    // False when the grid refuses its rows (it said why).
    virtual bool StoreDefinitionGrid() = 0;
    virtual void AddDefinitionRow() = 0;
    virtual bool DeleteDefinitionRow() = 0;
    virtual int GetConditional() const = 0;
    virtual void SetConditional(int conditional) = 0;
    virtual int GetChosen() const = 0;
    virtual void SetChosen(int chosen) = 0;
    // The file's definitions beyond the limit taken off the loaded set;
    // the number there were.
    virtual int LimitLoaded(CAnalysisParameters& loaded) = 0;
    virtual CAnalysisParameters* MakeEmptySet() const = 0;
    // The alarm grid given the run and the product before a show (and the
    // kind's first definition made when it has none); false without the
    // application's services.
    virtual bool PrepareForShow() = 0;
    virtual void ConfigureGrids() = 0;
    virtual void SetAlarmChoices(int count) = 0;
    virtual void EnableAlarmCells(bool enable) = 0;
    virtual bool IsAlarmGridEmpty() const = 0;
    virtual CAlarmGrid* AlarmGrid() const = 0;
    CAlarmGrid* ButtonGrid() const override;
    void ResetDefaultAlarms() override;
    void AfterAlarmChange() override;

    // The layout rows of the kind's page: definition grid, then alarms.
    QGridLayout* Layout() const { return m_layout; }
    void Build(QWidget* definitionGrid, QWidget* alarmGrid);

    CAnalysisParameters* m_pParameters;

private:
    void Reload();
    void FillChoice();
    void ApplyControlRules();
    bool Store(CDataExchange* pDX);
    bool IsActive() const;

    // The name caption: the parameters' file without folder and extension.
    void RefreshNameCaption();

    SDefinitionPageIds m_ids;
    CString m_strName;
    QGridLayout* m_layout = nullptr;
};

class CPPageProcessAnalysisVantrelValueDlg : public CPPageProcessAnalysisDefinitionsDlg
{
    Q_OBJECT

public:
    enum { IDD = 3010 };
    static constexpr int kMostSchedules = 200;
    static constexpr UINT IDS_SCHEDULES_LEFT_OUT = 41281;

    CPPageProcessAnalysisVantrelValueDlg(QWidget* parent, CVantrelValueAnalysisParameters* parameters, CVekfile* run,
                                         CProduct* product, int probeCount);
    ~CPPageProcessAnalysisVantrelValueDlg() override;
    CCureScheduleGrid* GetDefinitionGrid() const { return m_definitions; }
    CVantrelValueAlarmGrid* GetGrid() const { return m_grid; }

protected:
    int MaxDefinitions() const override { return kMostSchedules; }
    UINT LeftOutMessage() const override { return IDS_SCHEDULES_LEFT_OUT; }
    int DefinitionCount() const override;
    bool IsDefinitionGridReadOnly() const override;
    void FillDefinitionGrid() override;
    bool StoreDefinitionGrid() override;
    void AddDefinitionRow() override;
    bool DeleteDefinitionRow() override;
    int GetConditional() const override;
    void SetConditional(int conditional) override;
    int GetChosen() const override;
    void SetChosen(int chosen) override;
    int LimitLoaded(CAnalysisParameters& loaded) override;
    CAnalysisParameters* MakeEmptySet() const override;
    bool PrepareForShow() override;
    void ConfigureGrids() override;
    void SetAlarmChoices(int count) override;
    void EnableAlarmCells(bool enable) override;
    bool IsAlarmGridEmpty() const override;
    CAlarmGrid* AlarmGrid() const override;
    bool IsConditionalLayout() const override;
    void SetConditionalLayout(bool conditional) override;

private:
    CVantrelValueAnalysisParameters* Value() const;

    CVekfile* m_pRun;
    CProduct* m_pProduct;
    int m_nProbeCount;
    CCureScheduleGrid* m_definitions = nullptr;
    CVantrelValueAlarmGrid* m_grid = nullptr;
};

class CPPageProcessAnalysisF0Dlg : public CPPageProcessAnalysisDefinitionsDlg
{
    Q_OBJECT

public:
    enum { IDD = 3045 };
    static constexpr int kMostSets = 20;
    static constexpr UINT IDS_SETS_LEFT_OUT = 41280;

    CPPageProcessAnalysisF0Dlg(QWidget* parent, CF0AnalysisParameters* parameters, CVekfile* run, CProduct* product,
                               int probeCount);
    ~CPPageProcessAnalysisF0Dlg() override;
    CLethalityParametersGrid* GetDefinitionGrid() const { return m_definitions; }
    CF0AlarmGrid* GetGrid() const { return m_grid; }

protected:
    int MaxDefinitions() const override { return kMostSets; }
    UINT LeftOutMessage() const override { return IDS_SETS_LEFT_OUT; }
    int DefinitionCount() const override;
    bool IsDefinitionGridReadOnly() const override;
    void FillDefinitionGrid() override;
    bool StoreDefinitionGrid() override;
    void AddDefinitionRow() override;
    bool DeleteDefinitionRow() override;
    int GetConditional() const override;
    void SetConditional(int conditional) override;
    int GetChosen() const override;
    void SetChosen(int chosen) override;
    int LimitLoaded(CAnalysisParameters& loaded) override;
    CAnalysisParameters* MakeEmptySet() const override;
    bool PrepareForShow() override;
    void ConfigureGrids() override;
    void SetAlarmChoices(int count) override;
    void EnableAlarmCells(bool enable) override;
    bool IsAlarmGridEmpty() const override;
    CAlarmGrid* AlarmGrid() const override;
    bool IsConditionalLayout() const override;
    void SetConditionalLayout(bool conditional) override;

private:
    CF0AnalysisParameters* F0() const;

    CVekfile* m_pRun;
    CProduct* m_pProduct;
    int m_nProbeCount;
    CLethalityParametersGrid* m_definitions = nullptr;
    CF0AlarmGrid* m_grid = nullptr;
};
