#pragma once
// Custom units: a name, a unit text and a linear scale of the user's own for
// the values of one sensor type (CAxisCustomUnits, a list of them kept with
// the chart settings), and the older single custom unit every recipe still
// stores (CCustomUnits).

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <vector>

class CUnitsFormatter;

class CAxisCustomUnits : public CObject
{
    DECLARE_SERIAL(CAxisCustomUnits)
public:
    CAxisCustomUnits() = default;
    CAxisCustomUnits(const CAxisCustomUnits& other);
    CAxisCustomUnits& operator=(const CAxisCustomUnits& other);
    ~CAxisCustomUnits() override = default;

    // Every field equal: texts case-sensitively, numbers exactly.
    bool IsEqual(const CAxisCustomUnits& other) const;
    bool operator==(const CAxisCustomUnits& other) const { return IsEqual(other); }

    // The input range of a sensor type as the run gives it with humidity
    // unit 0 and no record: lower and upper end, 0 and 0 for a type
    // without a range.
    static void GetDefaultLimits(int sensorType, double& limitMin, double& limitMax);

    // A value of this record's sensor type on the custom scale; unchanged
    // when the record is off, the value is not set or the type has no
    // input range.
    double Convert(double value) const;

    void Serialize(CArchive& ar) override;

    int SensorType = 8;       // the measurement type the record applies to
    int Use = 0;              // 1 = convert values of this sensor type
    CString Name;             // name of the custom quantity
    CString Unit;             // unit text shown with converted values
    double Min = 0.0;         // custom value at the lower end of the input range
    double Max = 0.0;         // custom value at the upper end
    double LimitMin = 0.0;    // input range ends, used for sensor types 5 and 6
    double LimitMax = 0.0;
};

// The input range of a sensor type (lower and upper end); the record, when
// given, supplies the ends of sensor types 5 and 6. Ends of a type without a
// range are left as they are.
void GetSensorInputRange(int sensorType, int humidityUnit, const CAxisCustomUnits* record, double& lower,
                         double& upper);

// The first record of the sensor type, null when there is none or no list.
CAxisCustomUnits* FindAxisCustomUnits(std::vector<CAxisCustomUnits>* list, int sensorType);
const CAxisCustomUnits* FindAxisCustomUnits(const std::vector<CAxisCustomUnits>* list, int sensorType);
// A value on a custom unit's scale with one decimal; the invalid-value text
// (string 33100) for a value that is not set. Empty without formatter.
CString FormatCustomUnitValue(const CUnitsFormatter* formatter, double value, const CAxisCustomUnits& units);

// Replaces the target's records by copies of the source's, in order.
void CopyAxisCustomUnitsList(const std::vector<CAxisCustomUnits>* source, std::vector<CAxisCustomUnits>* target);

class CCustomUnits : public CObject
{
    DECLARE_SERIAL(CCustomUnits)
public:
    CCustomUnits() = default;
    CCustomUnits(const CCustomUnits& other);
    CCustomUnits& operator=(const CCustomUnits& other);
    ~CCustomUnits() override = default;

    bool IsEqual(const CCustomUnits& other) const;
    bool operator==(const CCustomUnits& other) const { return IsEqual(other); }

    int GetUse() const { return m_nUse; }
    void SetUse(int use) { m_nUse = use; }
    CString GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    int GetSetting1() const { return m_nSetting1; }
    void SetSetting1(int v) { m_nSetting1 = v; }
    int GetSetting2() const { return m_nSetting2; }
    void SetSetting2(int v) { m_nSetting2 = v; }
    int GetSetting3() const { return m_nSetting3; }
    void SetSetting3(int v) { m_nSetting3 = v; }
    int GetSetting4() const { return m_nSetting4; }
    void SetSetting4(int v) { m_nSetting4 = v; }

    void Serialize(CArchive& ar) override;

private:
    int m_nUse = 0;
    CString m_strName;
    int m_nSetting1 = 0;
    int m_nSetting2 = 0;
    int m_nSetting3 = 0;
    int m_nSetting4 = 0;
};
