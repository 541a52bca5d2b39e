#pragma once
// The check of a logger's own temperature during a run.

#include <string>
#include <vector>

// A check made while a run is recorded.
class CRealTimeCheck
{
public:
    virtual ~CRealTimeCheck() = default;
    int m_level = 0;
    int m_enabled = 1;
};

struct CLoggerInternalTempAlarm
{
    int m_raised = 0;
    std::string m_loggerName;
};

class CInternalLoggerTemperatureCheck : public CRealTimeCheck
{
public:
    double GetLimit() const { return m_limit; } // degrees C
    void SetLimit(double c) { m_limit = c; }
    int IsOn() const { return m_enabled; }
    void SetOn(int on) { m_enabled = on; }

    int FindLoggerAlarm(const std::string& name) const;
    int IsAlarmRaised(const std::string& name) const;
    void SetAlarmRaised(int flag, const std::string& name);
    std::string GetAlarmLoggerName(int index) const;

private:
    std::vector<CLoggerInternalTempAlarm> m_alarms;
    int m_ownLoggerIndex = -1;
    double m_limit = 0.0;
};
