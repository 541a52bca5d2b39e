// CAlarmGrid: the base of every grid that edits the alarms of one analysis
// kind. One row per alarm of the analysis parameters (row r shows alarm
// r - 1): a check box that switches the alarm on, a limit and a bank of
// probe buttons that opens the probe list dialog. The base keeps what every
// alarm grid shares: the probe cells, the empty-list placeholder row,
// deleting the current alarm, sizing, the zone choice list and the text of
// an alarm's probe selection. Each kind supplies its columns, rows and texts
// through the virtual hooks.
//
// The same object serves without a window: report printing gives it the
// parameters, the formatter and the run and asks only for the five texts of
// each alarm (GetAlarmKindText, GetAlarmText, GetValueText,
// FormatProbeRangeText, GetZoneText).
#pragma once

#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "grid/probe_button_bank.h"
#include "platform/afx/collections.h"

#include <functional>
#include <initializer_list>
#include <vector>

class CAlarmParameters;
class CAnalysisParameters;
class CHelpUtility;
class COvenZoneGroup;
class CProbeColors;
class CProduct;
class CUnitsFormatter;
class CVekfile;

class CAlarmGrid : public CGXGrid
{
    Q_OBJECT
public:
    CAlarmGrid();
    ~CAlarmGrid() override;

    // The kind's hooks, in the order owners and printing rely on.
    virtual void FillGrid() {}
    virtual void StoreGrid() {}
    virtual void AddAlarm() {}
    virtual void OnAlarmTypeChanged() {}
    virtual CString GetAlarmText(const CAlarmParameters* alarm, int row);
    virtual CString GetValueText(const CAlarmParameters* alarm, int row);
    virtual CString GetAlarmKindText(int row);
    virtual CString FormatProbeRangeText(const CAlarmParameters* alarm, int row);
    virtual CString GetZoneText(const CAlarmParameters* alarm);
    // Opens the probe list dialog on the row's probes (owner: left click in
    // the probe column).
    virtual void EditAlarmProbes(int row, int checkCol, int probeCol);
    // The row's check box changed (owner: button click in the check column).
    virtual void OnAlarmCheckChanged(int row, int checkCol, int probeCol);

    // Left clicks (4), cell buttons (512) and stored cells (1024) together.
    void EnableAlarmNotifications(BOOL on);
    void SetVekfile(CVekfile* run);
    CVekfile* GetVekfile() const { return m_pVekfile; }
    void SetProduct(CProduct* product);
    void SetZoneChoiceList(const CString& text, int count);
    CString BuildZoneChoiceList() const;
    static CString FormatZoneNumber(int zone);

    void AddPlaceholderRow();
    void RemovePlaceholderRow();
    int CountVisibleRows() const;
    void ResizeToRows();
    void ResizeToVisibleRows();
    // True when the page lays the grid out: no row limit and no fit rectangle.
    bool FillsItsWindow() const;

    void MakeProbeCell(int row, int col, BOOL enabled);
    void FillProbeButtons(int row, int col, int count);
    void UpdateProbeCell(int row, int col, int alarmIndex, BOOL enabled);
    void StoreProbeSelection(int row, int col, int alarmIndex);
    void SetProbeButtonColours();

    // A generic row: value type 0 temperature, 1 temperature difference,
    // 2 time, 3 slope.
    enum EValueType { kValueTemperature = 0, kValueDifference = 1, kValueTime = 2, kValueSlope = 3 };
    void AddAlarmRow(int checkCol, const CString& label, int valueCol, int valueType, int probeCol, int alarmIndex);
    void StoreAlarmRow(int checkCol, int valueCol, int valueType, int probeCol, int alarmIndex);

    void DeleteCurrentAlarm(BOOL renumber);

    int FindIdIndex(UINT value) const;
    UINT GetIdAt(int index) const;

    CAlarmParameters* GetAlarm(int index) const;
    BOOL IsPlaceholderShown() const { return m_bPlaceholderShown; }

    // Set by owners before FillGrid (none of the pointers is owned).
    CUnitsFormatter* m_pUnitsFormatter = nullptr;
    int m_nProbeCount = 0;
    int m_nBankSize = 0;
    CProbeColors* m_pProbeColours = nullptr;
    CAnalysisParameters* m_pAnalysisParameters = nullptr;
    CVekfile* m_pVekfile = nullptr;
    int m_nZoneCount = 0;
    CProduct* m_pProduct = nullptr;
    CHelpUtility* m_pHelpUtility = nullptr;
    int m_bEditable = 1;
    int m_nMaxVisibleRows = 5;
    int m_bPlaceholderShown = 0;
    UINT m_nPlaceholderTextId = 33541;
    int m_nMeasurementType = 0;
    CRect m_rcFit;
    CUIntArray m_arrIds;
    UINT m_nAlarmTypeMask = 0;
    int m_bEnabledProbesOnly = 1;
    int m_nRecipeKind = 0;
    int m_bOption1 = 0;
    int m_bOption2 = 1;
    int m_bOption3 = 0;
    int m_bOption4 = 0;
    CString m_strZoneChoices;
    int m_nZoneChoiceCount = 0;
    const std::vector<COvenZoneGroup>* m_pZoneGroups = nullptr;

protected:
    // Whether global probe index i of the run (or the product's probe-map
    // entry i) may be chosen.
    BOOL IsProbeSelectable(int index) const;
    // The probe numbers of the probes the list takes, written as runs
    // ("#1 - #3, #5"), cut at 50 characters.
    CString FormatProbeNumbers(const std::vector<int>& numbers) const;
    // The probe numbers of the run's probes that may be chosen (enabled,
    // of the grid's measurement type, of a shown run of the set) and that
    // chosen() takes by global index.
    std::vector<int> CollectProbeNumbers(const std::function<bool(int)>& chosen) const;
    // The zone text of a zone index under the analysis's zone calculation:
    // a zone number, or a zone range with its group name.
    CString FormatZoneOrRange(int zone) const;
    // The probe dialog's restriction code for an alarm.
    int ProbeRestriction(const CAlarmParameters* alarm) const;
    // Product limits of the formatter, or zeros.
    void GetTemperatureLimits(double& minimum, double& maximum) const;
    void GetTimeLimits(long long& minimum, long long& maximum) const;
    BOOL IsFahrenheit() const;
    // The three columns of a fixed alarm list (check box with the alarm
    // text, limit, probes) with widths from a layout list, and its end:
    // sized to the rows, headers disabled, clicks and buttons notified.
    void SetUpFixedAlarmColumns(UINT widths, int rows);
    void FinishFixedAlarmGrid();
    // A fill's frame: before, drawing suspended, notifications off and the
    // grid emptied to the columns with a header row (the check-box heading
    // covering the type column of a custom list); after, sizing and
    // selection off, the header row disabled, drawing resumed.
    void BeginFill(int columns, int checkCol, int typeCol, BOOL customList);
    void EndFill(int columns);
    // An alarm of a type the grid does not offer becomes a switched-off
    // type-1 alarm.
    static void MakeOfferedType(CAlarmParameters* alarm, UINT offeredMask);
    static int IndexOfType(const CUIntArray& types, int type);
    // The zone heading and the zone cells' text black while zones are on,
    // grey otherwise; the run-check heading the other way (none for 0).
    void ColourZoneColumn(int zoneCol, int runCheckCol);
    // The add command's frame around making the new alarm's row: before,
    // notifications off, the placeholder removed, drawing suspended; after,
    // sized, the row header disabled, drawing resumed, the new row current
    // and the notifications on.
    void BeginAddAlarm();
    void EndAddAlarm(BOOL visibleRows = FALSE);
    // Column widths 1..columns from a layout list, column c taking entry
    // c - 1 + offset; keeps the width of a missing entry.
    void SetColumnWidths(UINT listId, int columns, int offset);
    // The sum of the listed entries of a layout list.
    static int SumLayoutWidths(UINT listId, std::initializer_list<int> entries);
    // "Level n: " before a text for a level, range or set index of 0 or more.
    static CString PrefixLevel(int level, const CString& text);
    // A new zone list for every row's zone cell (keeping choices when
    // asked, a choice beyond the list falling onto its last entry); make
    // remakes one row's cell with the list and choice.
    void ReplaceZoneChoices(const CString& list, int count, BOOL keepChoices, int zoneCol,
                            const std::function<void(int row, int choice)>& make);
    // Every row's numbered choice list in col rebuilt for count entries.
    void RefillNumberedChoices(int col, int count);
    // A static empty cell that does not apply to the row.
    void MakeInapplicableCell(int row, int col);
    int CurrentRow() const;
    // A temperature difference into (and out of) the user's unit.
    double CelsiusToFahrenheitIf(double difference) const;
    double FahrenheitToCelsiusIf(double difference) const;
    double ReadCellDouble(int row, int col);
    long long ReadCellTime(int row, int col);
};

// An alarm grid whose custom list chooses each alarm's type from a
// drop-down of the types it offers: the kind's types, in the kind's order,
// that the offered mask holds.
class CTypedAlarmGrid : public CAlarmGrid
{
public:
    virtual CString GetTypeText(int type) const = 0;
    // The drop-down's text: the offered types' texts, one a line.
    CString BuildTypeChoiceList() const;

    // Cells take input only while the grid is editable and enabled; a
    // placeholder row stays as it is unless the grid is disabled.
    void EnableGrid(BOOL enable);

    int m_bCustomAlarms = 0;
    UINT m_nOfferedTypeMask;
    // The offered types as the last fill listed them.
    CUIntArray m_arrTypes;
    int m_nCheckCol = 0;
    int m_nTypeCol = 0;
    int m_nValueCol = 0;
    int m_nZoneCol = 0;

protected:
    CTypedAlarmGrid(std::initializer_list<UINT> typeOrder, UINT offeredMask);
    // Lists the offered types anew for a fill.
    void CollectOfferedTypes();
    // The type of a drop-down choice (1 for none).
    int TypeOfChoice(int choice) const;
    // The rows of a fill after its header: one for each alarm of the
    // analysis (insert makes it, with the drop-down's text in a custom
    // list) or the placeholder; the zone column only for a custom list with
    // zones; then sized, the fill ended, disabled when not editable, drawn
    // and notifying.
    void FillAlarmRows(int columns, const std::function<void(CAlarmParameters*, const CString& typeList)>& insert);
    // The fixed alarms' names whole: their column widens to the longest.
    void FitAlarmNameColumn();
    // A new last row for the alarm (of a type the grid offers): in a custom
    // list its check box and type drop-down, in a fixed one the check box
    // with the alarm's text. Returns the row.
    int StartAlarmRow(CAlarmParameters* alarm, const CString& typeList);
    // Enables or disables a row's cells by its alarm.
    virtual void ApplyRowState(int row) = 0;

private:
    std::vector<UINT> m_typeOrder;
};

// The colours the alarm and limit grids share: placeholder rows and section
// bands, cells that do not apply, type drop-downs and disabled text.
inline constexpr COLORREF kAlarmPlaceholderColour = 0xE1E1E1;
inline constexpr COLORREF kAlarmInapplicableColour = 0xF0FBFF;
inline constexpr COLORREF kAlarmTypeColour = 0xC0C0C0;
inline constexpr COLORREF kAlarmGreyText = 0x808080;

// Texts of the language pack by id, and their one- and two-argument forms.
CString AlarmGridText(UINT id);
CString AlarmGridFormat1(UINT id, const CString& first);
CString AlarmGridFormat2(UINT id, const CString& first, const CString& second);
// "%d\r\n" for 1..count after the whole-run entry (string 33542), or string
// 33543 alone for 0: the level, range and set choice lists.
CString BuildNumberedChoiceList(int count);
// Whether a choice list holds the whole-run entry (string 33542).
BOOL ChoiceListHasNoneEntry(const CString& list);
// A kept choice of a numbered list (BuildNumberedChoiceList) after the
// list was rebuilt for count entries: a choice beyond the new list falls to
// its last entry (none, -1, when count is 0), however far the list shrank.
int ClampNumberedChoice(int choice, int count);
