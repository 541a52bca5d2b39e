// The base of the settings pages that limit an analysis to parts of the
// run and carry an alarm grid (maximum/minimum, slope): the context a page
// finds through its sheet, the sort radios, the zone selection (whole run,
// each heated zone or typed zone ranges), the alarm buttons (fixed or
// custom alarm list, add, delete) with the grid's notifications, and the
// read-only note of a process file locked by a password.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "platform/ui/property_sheet.h"

#include <memory>
#include <span>
#include <vector>

class CAlarmGrid;
class CAnalysis;
class CAnalysisDisplayOptions;
class CAnalysisParameters;
class CAnalysisPropertySheet;
class CAnalysisView;
class CAnalysisViewOptions;
class COven;
class COvenZoneGroup;
class CUnitsFormatter;
class CVekfile;
class QGridLayout;
class QGroupBox;
class QLabel;

// The control ids of the parts every limit page has.
struct SLimitPageIds
{
    int sortByProbe;
    int sortByRun;
    int wholeRun;
    int eachZone;
    int zoneRanges;
    int zoneRangeEdit;
    int alarmGrid;
};

inline constexpr int IDC_LIMIT_ADVANCED_ALARMS = 33962;
inline constexpr int IDC_LIMIT_ADD_ALARM = 33964;
inline constexpr int IDC_LIMIT_DELETE_ALARM = 33965;
inline constexpr int IDC_LIMIT_READ_ONLY = 33918;
inline constexpr int IDC_LIMIT_ALARM_FRAME = 33901;
inline constexpr int IDC_LIMIT_ZONE_RANGE_LABEL = 24079;

class CLimitSettingsPage : public CPropertyPage
{
    Q_OBJECT
public:
    // One "Results shown" check box: its control, caption, the analysis
    // flag that offers it and the display option it switches.
    struct SResultBox
    {
        int id;
        const char* text;
        unsigned flag;
        int option;
    };

    ~CLimitSettingsPage() override;

    void UpdateZoneControls(BOOL refresh);
    void ApplyZoneRangeText(BOOL keepChoices);
    virtual void UpdateAlarmControls();
    void OnAdvancedAlarms();
    void OnAddAlarm();
    void OnDeleteAlarm();
    CAlarmGrid* GetGrid() const { return m_pAlarmGrid.get(); }
    bool IsEditable() const { return m_bEditable != 0; }
    // 1 whole run, 0 each heated zone, 2 the typed ranges.
    int ZoneMode() const;

protected:
    CLimitSettingsPage(UINT templateId, CAnalysis* analysis, const SLimitPageIds& ids);

    // Controls, made by the constructors.
    // The "Results shown" group: the boxes two by two and a Show all button
    // (allId, none for 0) below them; row gets the row of that button, for controls
    // beside it.
    QGroupBox* MakeResultGroup(std::span<const SResultBox> boxes, int allId, QGridLayout** layout = nullptr,
                               int* row = nullptr);
    QGroupBox* MakeSortGroup();
    QGroupBox* MakeZoneGroup();
    // The alarm grid's place under the list switch and the add and delete
    // buttons (without them for the fixed lists that offer no custom list).
    QGroupBox* MakeAlarmGroup(bool withButtons = true);
    QLabel* MakeReadOnlyNote();

    // The context through the sheet, the owner page and the analysis view,
    // and the recipe's parameters of the type for the analysis (or of the
    // instance given); null when a link is missing.
    CAnalysisParameters* FindContext(short type, int instance = -1);
    // After the dialog initialisation: sort and zone radios with their
    // rules, the custom ranges and the grid (made by the page, given its
    // working copy and visible rows), filled, and the alarm buttons.
    void SetUpLimitControls(const CAnalysisParameters* recipe, std::unique_ptr<CAlarmGrid> grid,
                            CAnalysisParameters* workingCopy, int visibleRows);
    void ExchangeZoneRanges(CDataExchange* pDX);
    // The radios' calculation into the parameters (ranges 0-based).
    void StoreZoneCalculation(CAnalysisParameters* parameters) const;
    // The sort radios from the display options, offered with overlays shown.
    void LoadSortOrder() const;
    void StoreSortOrder() const;
    // OK's last step on an editable page: a live run's check learns which
    // alarms of the kinds changed, then the target takes the copy.
    void CommitWorkingCopy(CAnalysisParameters* target, const CAnalysisParameters* copy,
                           std::initializer_list<kalvix::settings::SAlarmCheckKind> kinds) const;

    // Whether the analysis's flags (all bits set: every result) offer a
    // result.
    static bool AnalysisOffers(unsigned flags, unsigned bit)
    {
        return flags == static_cast<unsigned>(-1) || (flags & bit) != 0;
    }
    // The boxes after the dialog initialisation: offered by the analysis's
    // flags, checked by the display options.
    void LoadResultBoxes();
    // The last box unchecked is checked again (true then).
    bool KeepOneResultBoxChecked(int id) const;
    void CheckAllResultBoxes() const;
    void StoreResultBoxes() const;
    // A click on a result box.
    virtual void OnResultBoxClicked(int id) { KeepOneResultBoxChecked(id); }

    bool IsChecked(int id) const;
    void SetChecked(int id, bool on) const;
    void EnableItem(int id, bool on) const;
    void ShowItem(int id, bool on) const;

    // The grid kind's own parts.
    virtual int IsCustomList() const = 0;
    virtual void SetCustomList(int custom) = 0;
    virtual void SetGridZoneColumn(BOOL on) = 0;
    virtual void SetGridZoneChoices(const CString& list, int count, BOOL keepChoices, BOOL force) = 0;
    // The working copy's alarms when the custom list is left.
    virtual void ResetFixedAlarms() = 0;
    // The grid's check-box, type and probe columns.
    virtual void GetGridColumns(int& check, int& type, int& probe) const = 0;
    // A type chosen in a custom list row.
    virtual void OnGridTypeChanged();

    const SLimitPageIds m_ids;
    std::span<const SResultBox> m_resultBoxes;
    std::vector<int> m_rangeStarts;
    std::vector<int> m_rangeEnds;
    std::vector<COvenZoneGroup> m_zoneGroups;
    std::vector<COvenZoneGroup>* m_pZoneGroups = nullptr;
    CAnalysis* m_pAnalysis = nullptr;
    CAnalysisPropertySheet* m_pSheet = nullptr;
    CAnalysisView* m_pView = nullptr;
    CAnalysisViewOptions* m_pViewOptions = nullptr;
    const CUnitsFormatter* m_pFormatter = nullptr;
    CVekfile* m_pRun = nullptr;
    COven* m_pOven = nullptr;
    CAnalysisDisplayOptions* m_pDisplayOptions = nullptr;
    std::unique_ptr<CAlarmGrid> m_pAlarmGrid;
    int m_nHeatedZoneCount = 0;
    int m_bZoneGroups = 0;
    int m_bEditable = 0;
    // The third zone radio picks one zone by its number rather than typed
    // ranges.
    int m_bSingleZone = 0;

private:
    bool ZonesOffered() const;
    CString BuildCustomZoneChoices(int& count) const;
    void ConnectGridNotifications();
};

// A limit page without zones and without a custom alarm list (its grid, when
// it has one, keeps the analysis's fixed alarms), with the sort order.
class CFixedAlarmSettingsPage : public CLimitSettingsPage
{
    Q_OBJECT
public:
    enum { IDC_SORT_BY_PROBE = 33531, IDC_SORT_BY_RUN = 33532, IDC_ALARM_GRID = 33955 };

protected:
    CFixedAlarmSettingsPage(UINT templateId, CAnalysis* analysis);

    int IsCustomList() const override { return 0; }
    void SetCustomList(int) override {}
    void SetGridZoneColumn(BOOL) override {}
    void SetGridZoneChoices(const CString&, int, BOOL, BOOL) override {}
    void ResetFixedAlarms() override {}
    void GetGridColumns(int& check, int& type, int& probe) const override;
};
