// The base of the settings pages whose parameters hold a list of sets the
// analysis chooses from and that are kept as analysis-parameter files (the
// product value page with its cure schedules, the F0 page with its
// lethality sets): the sets grid with its add and delete buttons and the
// list of the set in use, the zone group with one zone by number, loading
// and saving the working copy as a file through the analysis view, the
// password of such a file (a protected copy is shown but not changed until
// its password is given), and the alarm grid whose custom list picks a set
// per alarm.
#pragma once

#include "kalvix/analysisui/ui/settings/limit_settings_page.h"

#include <initializer_list>

class CGXGrid;
class QVBoxLayout;
class QWidget;

inline constexpr UINT IDS_PARAMETER_FILE_LABEL = 33437;

// The controls of the sets: add, delete, the list of the set in use, the
// sets grid and the alarm grid.
struct SSetListIds
{
    int addSet;
    int deleteSet;
    int setList;
    int setGrid;
    int alarmGrid;
};

class CSetListSettingsPage : public CLimitSettingsPage
{
    Q_OBJECT
public:
    enum {
        IDC_SORT_BY_PROBE = 33531,
        IDC_SORT_BY_RUN = 33532,
        IDC_WHOLE_RUN = 33948,
        IDC_EACH_ZONE = 33534,
        IDC_ONE_ZONE = 33950,
        IDC_ZONE_NUMBER = 33536,
        IDC_LOAD_PARAMETERS = 33522,
        IDC_SAVE_PARAMETERS = 33563,
        IDC_PARAMETERS_FILE = 33437,
        IDC_PARAMETERS_PASSWORD = 33433,
        IDC_PARAMETERS_LOCK = 33434,
        IDC_PARAMETERS_LOCKED_NOTE = 33435,
        IDC_ADD_SET = 33953,
        IDC_DELETE_SET = 33954,
        IDC_SET_LIST = 33952,
        IDC_SET_GRID = 33519,
        IDC_ALARM_GRID = 33955
    };

    ~CSetListSettingsPage() override;

    void OnAddSet();
    void OnDeleteSet();
    // The working copy from a file the user picks (1 when loaded).
    int OnLoadParameters();
    // The working copy saved under a name the user picks (1 when saved).
    int OnSaveParameters();
    // Sets, changes or gives the password of the working copy through the
    // analysis view (1 when the view's dialog ended with OK).
    int OnParametersPassword();
    // The working copy has a password that was not given since it was
    // loaded (pages with a parameter file only).
    bool IsParametersLocked() const;
    // The set list refilled, then the enabled states.
    void UpdateAlarmControls() override;
    int GetZoneNumber() const { return m_nZoneNumber; }
    // The set the list shows (-1: none).
    int SelectedSet() const;
    CGXGrid* GetSetGrid() const { return m_pSetGrid.get(); }

protected:
    CSetListSettingsPage(UINT templateId, CAnalysis* analysis,
                         const SSetListIds& ids = {IDC_ADD_SET, IDC_DELETE_SET, IDC_SET_LIST, IDC_SET_GRID,
                                                   IDC_ALARM_GRID});

    // Controls, made by the constructors.
    QGroupBox* MakeSetGroup(const char* title, const char* listLabel);
    QGroupBox* MakeFileGroup();
    // Below what the page put first: the sets with their list, the alarms,
    // the parameter file (withFile) and the read-only note.
    void AddSetListGroups(QVBoxLayout* layout, const char* setTitle, const char* listLabel, bool withFile);
    // The sort and zone groups on one row after the widgets given.
    void AddSortAndZoneRow(QVBoxLayout* layout, std::initializer_list<QWidget*> before = {});

    // The alarm grids of the set lists have no zone column: one zone is
    // picked by its number.
    void SetGridZoneColumn(BOOL) override {}
    void SetGridZoneChoices(const CString&, int, BOOL, BOOL) override {}
    // Leaving the custom list: the copy's default alarms.
    void ResetFixedAlarms() override;

    // After the dialog initialisation, with the sets grid made (given) and
    // filled by the page: the limit controls and the set list selected as
    // the copy says.
    void SetUpSetControls(const CAnalysisParameters* recipe, std::unique_ptr<CGXGrid> setGrid,
                          std::unique_ptr<CAlarmGrid> alarmGrid, CAnalysisParameters* copy, int selected);
    void ExchangeZoneNumber(CDataExchange* pDX);
    // The radios' calculation, one zone as the range of its number.
    void StoreZoneChoice(CAnalysisParameters* parameters);
    void SelectSet(int index);
    void ShowFileName(const CString& path);
    // Whether the working copy may be edited (the process file's lock and
    // the parameter file's password).
    virtual bool CanEditSets() const { return m_bEditable != 0 && !IsParametersLocked(); }
    // The working copy back into the recipe's parameters; the password
    // given on the page stays given for them.
    void CommitSetListCopy(CAnalysisParameters* target, const CAnalysisParameters* copy,
                           std::initializer_list<kalvix::settings::SAlarmCheckKind> kinds) const;
    // The lock indicator, the locked note and every control the password
    // holds, after the copy or its password changed.
    void ApplyParametersLock();

    // The kind's own parts.
    virtual CAnalysisParameters* WorkingCopy() const = 0;
    virtual int SetRowCount() const = 0;
    virtual bool IsSetPlaceholderShown() const = 0;
    virtual int MaxSetCount() const = 0;
    // The sets the delete button leaves at least (one: the analysis always
    // has a set to use).
    virtual int FewestSetCount() const { return 1; }
    virtual void AddSetRow() = 0;
    virtual int DeleteSetRow() = 0;
    virtual void SetAlarmSetChoices(int count) = 0;
    virtual void EnableAlarmCells(bool on) = 0;
    virtual void EnableSetGrid(bool on) = 0;
    // After a file was loaded into the working copy: its limits applied
    // and both grids refilled from it.
    virtual void OnParametersLoaded() = 0;

    const SSetListIds m_setIds;
    std::unique_ptr<CGXGrid> m_pSetGrid;
    int m_nZoneNumber = 1;

private:
    void FillSetList();

    bool m_bWithFile = false;
};
