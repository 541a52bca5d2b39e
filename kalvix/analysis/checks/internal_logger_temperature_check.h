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
    // The options' flag: a check that is on shows its alarm in the
    // real-time alarm window; one that is off only notes it on the run.
    int IsOn() const { return m_enabled; }
    void SetOn(int on)
    {
        m_enabled = on;
        m_level = on == 1 ? 1 : 0;
    }

    int FindLoggerAlarm(const std::string& name) const;
    int IsAlarmRaised(const std::string& name) const;
    void SetAlarmRaised(int flag, const std::string& name);
    std::string GetAlarmLoggerName(int index) const;
    // Adds the run name's entry (not yet alarmed) unless it exists; with
    // makeCurrent it becomes the current entry. Returns its index.
    int AddLoggerAlarm(const std::string& name, bool makeCurrent);
    // The current entry (-1 none) and renaming an entry.
    int GetCurrentLoggerIndex() const { return m_ownLoggerIndex; }
    void SetAlarmLoggerName(int index, const std::string& name);
    // Drops the entry of a name (the current entry is then found again).
    void RemoveLoggerAlarm(const std::string& name);
    void SetCurrentLogger(const std::string& name) { m_ownLoggerIndex = FindLoggerAlarm(name); }
    void ClearLoggerAlarms()
    {
        m_alarms.clear();
        m_ownLoggerIndex = -1;
    }

private:
    std::vector<CLoggerInternalTempAlarm> m_alarms;
    int m_ownLoggerIndex = -1;
    double m_limit = 0.0;
};
