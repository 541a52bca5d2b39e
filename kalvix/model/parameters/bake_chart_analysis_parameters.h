#pragma once
// Parameters of the bake chart (type code 11). The calculation takes the
// temperature levels of CBakeChartCalculationParameters (evenly spaced from a
// minimum to a maximum, or an explicit list of set points); the rest serves
// the bake-chart graph: cure windows in groups, target-point and target-note
// memos, bake-chart tolerance curves, iso-cure lines from a cure schedule and
// the probe selection of the chart.
//
// The record is only written and read inside a document's storage: beside
// it lie the child storages "Memos" (TargetPointMemo%d, TargetNoteMemo%d)
// and "ToleranceCurves" (BakeChartToleranceCurve%d).

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/model/process/memo.h"

#include <cstdint>
#include <vector>

class CBakeChartCalculationParameters : public CObject
{
    DECLARE_SERIAL(CBakeChartCalculationParameters)
public:
    enum { kRange = 0, kSetPoints = 1 };

    CBakeChartCalculationParameters();   // the Celsius defaults
    CBakeChartCalculationParameters(const CBakeChartCalculationParameters& other);
    CBakeChartCalculationParameters& operator=(const CBakeChartCalculationParameters& other);
    ~CBakeChartCalculationParameters() override = default;

    // Temperatures within the temperature tolerance; set points likewise.
    bool operator==(const CBakeChartCalculationParameters& other) const;
    bool operator!=(const CBakeChartCalculationParameters& other) const { return !(*this == other); }

    // 0: levels from the minimum to the maximum in steps; any other value:
    // the set points.
    int GetCalculationType() const { return m_nCalculationType; }
    void SetCalculationType(int type) { m_nCalculationType = type; }
    CDegreesC GetMinimumTemperature() const { return m_minimum; }
    void SetMinimumTemperature(const CDegreesC& t) { m_minimum = t; }
    CDegreesC GetMaximumTemperature() const { return m_maximum; }
    void SetMaximumTemperature(const CDegreesC& t) { m_maximum = t; }
    CDegreesC GetTemperatureStep() const { return m_step; }
    void SetTemperatureStep(const CDegreesC& t) { m_step = t; }

    // Set points. Past the end: 0 degrees, or 0 from the editing operations;
    // a negative index raises the invalid-argument exception.
    int GetSetPointCount() const { return static_cast<int>(m_setPoints.size()); }
    CDegreesC GetSetPoint(int index) const;
    int AddSetPoint(const CDegreesC& t);
    int InsertSetPoint(int index, const CDegreesC& t);
    int SetSetPoint(int index, const CDegreesC& t);
    int RemoveSetPoint(int index);
    void RemoveAllSetPoints() { m_setPoints.clear(); }
    // Ascending; equal values keep their order.
    void SortSetPoints();

    // celsius 1: the Celsius column, 0: round Fahrenheit values.
    void SetDefaults(int celsius);

    void Serialize(CArchive& ar) override;

private:
    int m_nCalculationType = kRange;
    CDegreesC m_minimum;
    CDegreesC m_maximum;
    CDegreesC m_step;
    std::vector<CDegreesC> m_setPoints;
};

// A bake-chart tolerance curve of the process model. This record keeps them
// as objects of that class, created by class name when a file is read, so
// it does not depend on the curve's header.
class CBakeChartToleranceCurve;

class CBakeChartAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CBakeChartAnalysisParameters)
public:
    static constexpr short kTypeCode = 11;
    // Default rules (the bake chart calculation does not check them).
    enum AlarmId { alarmFirst = 1, alarmSecond = 2, alarmTime = 4 };

    // What the record needs of a tolerance curve beyond storing and deleting
    // it: a new one to read into (by default one of the class named below,
    // found by name), a copy, and the comparison by file name and cure
    // windows. The curve's own code registers them; without a copy operation
    // a copy leaves the entry empty, without a comparison two present curves
    // compare equal.
    struct ToleranceCurveOps
    {
        CObject* (*create)() = nullptr;
        CObject* (*clone)(const CObject* curve) = nullptr;
        bool (*isSame)(const CObject* a, const CObject* b) = nullptr;
    };
    static void SetToleranceCurveOps(const ToleranceCurveOps& ops);
    static constexpr const char* kToleranceCurveClass = "CBakeChartToleranceCurve";

    CBakeChartAnalysisParameters();
    CBakeChartAnalysisParameters(const CBakeChartAnalysisParameters& other);
    CBakeChartAnalysisParameters& operator=(const CBakeChartAnalysisParameters& other);
    ~CBakeChartAnalysisParameters() override;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    // Clears the list, then adds the three inactive defaults: number rules
    // 1 and 2, time rule 4.
    void ClearAlarmParameters() override;

    // Nothing at all outside a document's storage.
    void Serialize(CArchive& ar) override;

    // celsius 1: Celsius defaults, 0: round Fahrenheit values. The source
    // description and the tolerance curves stay.
    void SetDefaults(int celsius);

    int GetReserved() const { return m_nReserved; }
    void SetReserved(int value) { m_nReserved = value; }

    // A negative index raises the invalid-argument exception unless the
    // operation says otherwise.
    CBakeChartCalculationParameters& GetCalculationParameters() { return m_calculation; }
    const CBakeChartCalculationParameters& GetCalculationParameters() const { return m_calculation; }
    void SetCalculationParameters(const CBakeChartCalculationParameters& calculation) { m_calculation = calculation; }

    // Cure windows (groups are not adjusted here).
    int GetCureWindowCount() const { return static_cast<int>(m_windows.size()); }
    CCureWindow* GetCureWindow(int index);   // none past the end
    const CCureWindow* GetCureWindow(int index) const;
    int AddCureWindow(const CCureWindow& window);
    int InsertCureWindow(int index, const CCureWindow& window);
    int SetCureWindow(int index, const CCureWindow& window);
    int RemoveCureWindow(int index);
    void RemoveAllCureWindows() { m_windows.clear(); }
    void AppendCureWindows(const CBakeChartAnalysisParameters& other);
    // The other's calculation parameters and whole window list.
    void CopyCalculationAndCureWindows(const CBakeChartAnalysisParameters& other);

    // Window groups: entry i is the number of consecutive windows in group i.
    int GetCureWindowGroupCount() const { return static_cast<int>(m_groups.size()); }
    int GetCureWindowGroupSize(int index) const;   // 0 past the end
    int AddCureWindowGroup(int size);
    int SetCureWindowGroupSize(int index, int size);
    int RemoveCureWindowGroup(int index);
    void RemoveAllCureWindowGroups() { m_groups.clear(); }

    // Target points and target notes: get answers none for any index
    // outside the list.
    int GetTargetPointMemoCount() const { return static_cast<int>(m_targetPoints.size()); }
    CMemo* GetTargetPointMemo(int index);
    const CMemo* GetTargetPointMemo(int index) const;
    int AddTargetPointMemo(const CMemo& memo);
    int InsertTargetPointMemo(int index, const CMemo& memo);
    int SetTargetPointMemo(int index, const CMemo& memo);
    int RemoveTargetPointMemo(int index);
    void RemoveAllTargetPointMemos() { m_targetPoints.clear(); }
    int GetTargetNoteMemoCount() const { return static_cast<int>(m_targetNotes.size()); }
    CMemo* GetTargetNoteMemo(int index);
    const CMemo* GetTargetNoteMemo(int index) const;
    int AddTargetNoteMemo(const CMemo& memo);
    int SetTargetNoteMemo(int index, const CMemo& memo);
    int RemoveTargetNoteMemo(int index);
    void RemoveAllTargetNoteMemos() { m_targetNotes.clear(); }

    // Tolerance curves (owned; an entry may be empty). Out of range: none or 0.
    int GetToleranceCurveCount() const { return static_cast<int>(m_curves.size()); }
    CObject* GetToleranceCurve(int index) const;
    int AddToleranceCurve(CObject* curve);
    int SetToleranceCurve(int index, CObject* curve);
    int DeleteToleranceCurve(int index);
    void DeleteAllToleranceCurves();

    // Probe selections, one per probe: 1 on, 0 off. Get answers 1 outside
    // the list; set and remove 0.
    int GetProbeSelectionCount() const { return static_cast<int>(m_probeSelections.size()); }
    int GetProbeSelection(int index) const;
    int AddProbeSelection(int value);
    int SetProbeSelection(int index, int value);
    int SetAllProbeSelections(int count, int value);
    int RemoveProbeSelection(int index);
    void RemoveAllProbeSelections() { m_probeSelections.clear(); }

    // Probe values, one per probe. Get answers 1 past the end.
    int GetProbeValueCount() const { return static_cast<int>(m_probeValues.size()); }
    std::uint32_t GetProbeValue(int index) const;
    int AddProbeValue(std::uint32_t value);
    int SetProbeValue(int index, std::uint32_t value);
    int ResetProbeValues(int count);
    int RemoveProbeValue(int index);
    void RemoveAllProbeValues() { m_probeValues.clear(); }

    // Iso-cure lines: levels in percent of the cure schedule.
    int GetShowIsoCureLines() const { return m_bShowIsoCureLines; }
    void SetShowIsoCureLines(int value) { m_bShowIsoCureLines = value; }
    int GetIsoCureLevelCount() const { return static_cast<int>(m_isoCureLevels.size()); }
    double GetIsoCureLevel(int index) const;   // 0.0 past the end
    int AddIsoCureLevel(double level);
    int SetIsoCureLevel(int index, double level);
    void SetIsoCureLevelCount(int count);
    int RemoveIsoCureLevel(int index);
    void RemoveAllIsoCureLevels() { m_isoCureLevels.clear(); }
    const CCureSchedule& GetCureSchedule() const { return m_cureSchedule; }
    CCureSchedule& GetCureSchedule() { return m_cureSchedule; }
    void SetCureSchedule(const CCureSchedule& schedule) { m_cureSchedule = schedule; }

    CString GetSourceDescription() const { return m_strSourceDescription; }
    void SetSourceDescription(const CString& text) { m_strSourceDescription = text; }

    // The single default window of the display unit.
    static CCureWindow MakeDefaultCureWindow(int celsius);

private:
    void CopyOwnFields(const CBakeChartAnalysisParameters& source);
    bool IsOwnEqual(const CBakeChartAnalysisParameters& other) const;
    void StoreOwn(CArchive& ar);
    void LoadOwn(CArchive& ar);
    // When the group sizes do not add up to the window count: one group per window.
    void CheckWindowGroups();

    int m_nReserved = 0;
    CBakeChartCalculationParameters m_calculation;
    std::vector<CCureWindow> m_windows;
    std::vector<CMemo> m_targetPoints;
    std::vector<CMemo> m_targetNotes;
    std::vector<CObject*> m_curves;   // owned; an entry may be null
    std::vector<int> m_probeSelections;
    std::vector<std::uint32_t> m_probeValues;
    CString m_strSourceDescription;
    int m_bShowIsoCureLines = 0;
    std::vector<double> m_isoCureLevels;
    CCureSchedule m_cureSchedule;
    std::vector<int> m_groups;
};
