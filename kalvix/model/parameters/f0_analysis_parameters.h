#pragma once
// Lethality of a heat process on micro-organisms: one set of lethality
// parameters (reference temperature, z value, D value, name) gives one column
// of F values and decimal reductions. The F0 parameters (type code 10, and 24
// for the cook value of the F0 results set) hold the sets, the chosen one and
// whether the alarm rules apply per set.
//
// Stored form beyond the record: sub-storage "LethalityParams" with one
// stream "LethalityParam%d" per set.

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"

#include <vector>

class CLethalityParameters : public CObject
{
    DECLARE_SERIAL(CLethalityParameters)
public:
    CLethalityParameters() = default;
    CLethalityParameters(const CDegreesC& reference, const CDegreesC& z, const CMilliseconds& d,
                         const CString& name);
    CLethalityParameters(const CLethalityParameters& other);
    CLethalityParameters& operator=(const CLethalityParameters& other);
    ~CLethalityParameters() override = default;

    bool operator==(const CLethalityParameters& other) const;
    bool operator!=(const CLethalityParameters& other) const { return !(*this == other); }

    void Serialize(CArchive& ar) override;

    CDegreesC m_referenceTemperature;   // T ref of the lethal rate
    CDegreesC m_zValue;                 // a temperature difference
    CMilliseconds m_dValue;             // decimal reduction time at the reference temperature
    CString m_strName;
};

class CF0AnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CF0AnalysisParameters)
public:
    static constexpr short kTypeCode = 10;
    static constexpr short kCookValueTypeCode = 24;
    // Default set names: texts of the language pack.
    static constexpr unsigned kF0NameId = 33079;
    static constexpr unsigned kCookValueNameId = 34106;
    // Alarm ids: F value above / below (time rules), decimal reductions
    // above / below (number rules, F0 only).
    enum AlarmId { alarmValueAbove = 1, alarmValueBelow = 2, alarmReductionsAbove = 4, alarmReductionsBelow = 8 };

    CF0AnalysisParameters();
    CF0AnalysisParameters(const CF0AnalysisParameters& other);
    CF0AnalysisParameters& operator=(const CF0AnalysisParameters& other);
    ~CF0AnalysisParameters() override;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    // Clears the list, then adds the time rules 1 and 2 and, for type code
    // 10, the number rules 4 and 8.
    void ClearAlarmParameters() override;

    void Serialize(CArchive& ar) override;

    // Sets. Add takes ownership (nothing for none).
    void AddLethalityParameters(CLethalityParameters* set);
    int GetLethalityParametersCount() const { return static_cast<int>(m_sets.size()); }
    CLethalityParameters* GetLethalityParameters(int index) const;
    // Puts the set at the index when both are valid; the set that was there
    // is handed back to the caller, who deletes it.
    void SetLethalityParameters(int index, CLethalityParameters* set);
    void RemoveLethalityParameters(int index);
    void RemoveAllLethalityParameters();
    // Keeps the first count sets; a selection at or past count becomes count - 1.
    void TruncateLethalityParameters(int count);
    void CopyLethalityParametersTo(CF0AnalysisParameters* target) const;

    // Per set; outside the list: nothing, or 0 degrees, 0 ms, empty text.
    CDegreesC GetReferenceTemperature(int index) const;
    void SetReferenceTemperature(int index, const CDegreesC& value);
    CDegreesC GetZValue(int index) const;
    void SetZValue(int index, const CDegreesC& value);
    CMilliseconds GetDValue(int index) const;
    void SetDValue(int index, const CMilliseconds& value);
    CString GetLethalityName(int index) const;
    void SetLethalityName(int index, const CString& name);

    int GetSelectedSet() const { return m_nSelected; }
    void SetSelectedSet(int index) { m_nSelected = index; }
    int GetAlarmsPerSet() const { return m_bAlarmsPerSet; }
    void SetAlarmsPerSet(int value) { m_bAlarmsPerSet = value; }

    // One set with the defaults of the kind for the display unit (celsius 1).
    void SetDefaultLethalityParameters(int celsius, short typeCode);
    // A preset: the lethality sets become the one default set of the kind
    // (type code) for the display unit (celsius 1).
    void SetPreset(int celsius, short typeCode) { SetDefaultLethalityParameters(celsius, typeCode); }
    static CDegreesC GetDefaultReferenceTemperature(int celsius, short typeCode);
    static CDegreesC GetDefaultZValue(int celsius, short typeCode);
    static CMilliseconds GetDefaultDValue() { return CMilliseconds(72000); }
    static CString GetDefaultLethalityName(short typeCode);
    // The sets a food installation's new run starts with: the sterilisation
    // value F0 (121.1 degrees C, z 10, D 0.21 min, the retort's), selected,
    // then the kind's pasteurisation default for the display unit (celsius
    // 1), so that a retort and a pasteuriser both read at once.
    void SetFoodInstallationLethalityParameters(int celsius);

private:
    void CopyOwnFields(const CF0AnalysisParameters& source);

    std::vector<CLethalityParameters*> m_sets;   // owned
    int m_nSelected = 0;
    int m_bAlarmsPerSet = 0;
};
