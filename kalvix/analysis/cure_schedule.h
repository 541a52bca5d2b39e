#pragma once
// Cure schedules and the parameters of the value analysis.

#include <cstdint>
#include <vector>

class CCureSchedule
{
public:
    // celsius: 1 takes the defaults for a Celsius display, 0 those for a
    // Fahrenheit display (round Fahrenheit values); all held in degrees C.
    explicit CCureSchedule(int celsius = 1);

    bool operator==(const CCureSchedule&) const = default;

    std::int64_t m_time1Ms = 540000;
    std::int64_t m_time2Ms = 600000;
    std::int64_t m_time3Ms = 720000;
    double m_temperature1 = 210.0;
    double m_temperature2 = 200.0;
    double m_temperature3 = 190.0;
    double m_lowerLimit = 160.0;
    double m_upperLimit = 220.0;
};

class CVantrelValueAnalysisParameters
{
public:
    explicit CVantrelValueAnalysisParameters(int typeCode = 7) : m_typeCode(typeCode) {}

    int GetTypeCode() const { return m_typeCode; }
    void SetTypeCode(int code) { m_typeCode = code; }

    int GetCureScheduleCount() const { return static_cast<int>(m_schedules.size()); }
    CCureSchedule* GetCureSchedule(int i) { return (i >= 0 && i < GetCureScheduleCount()) ? &m_schedules[i] : nullptr; }
    const CCureSchedule* GetCureSchedule(int i) const
    {
        return (i >= 0 && i < GetCureScheduleCount()) ? &m_schedules[i] : nullptr;
    }
    void AddCureSchedule(const CCureSchedule& s) { m_schedules.push_back(s); }
    void RemoveAllCureSchedules() { m_schedules.clear(); }
    int GetSelectedCureSchedule() const { return m_selected; }
    void SetSelectedCureSchedule(int i) { m_selected = i; }
    // Copies the schedules, the selection and the alarms-per-schedule switch.
    void CopyFrom(const CVantrelValueAnalysisParameters& other);

private:
    int m_typeCode;
    std::vector<CCureSchedule> m_schedules;
    int m_selected = -1;
    int m_alarmsPerSchedule = 0;
};
