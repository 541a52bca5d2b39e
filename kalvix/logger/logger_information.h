#pragma once
// The known loggers with their calibration expiry dates and logger
// corrections, kept in the LOGGER section of the options file.

#include "platform/afx/datetime.h"

#include <memory>
#include <string>
#include <vector>

class CIniFile;
class CMeasurementCorrection;

class CLoggerInformation
{
public:
    CLoggerInformation();
    ~CLoggerInformation();
    // Copies take a copy of the correction.
    CLoggerInformation(const CLoggerInformation& other);
    CLoggerInformation& operator=(const CLoggerInformation& other);

    const std::string& GetLoggerName() const { return m_name; }
    const std::string& GetLoggerText() const { return m_text; }
    const std::string& GetProbeType() const { return m_probeType; }
    double GetExpiryDate() const { return m_expiryDate.m_dt; }
    const COleDateTime& GetExpiryDateTime() const { return m_expiryDate; }
    void SetLoggerName(const std::string& s) { m_name = s; }
    void SetLoggerText(const std::string& s) { m_text = s; }
    void SetProbeType(const std::string& s) { m_probeType = s; }
    void SetExpiryDate(double oleDate) { m_expiryDate = COleDateTime(oleDate); }
    void SetExpiryDate(const COleDateTime& date) { m_expiryDate = date; }
    // A valid date other than 0.
    bool HasExpiryDate() const;

    // The logger's own measurement correction, or null. Setting one
    // replaces (and deletes) the one before.
    const CMeasurementCorrection* GetCorrection() const { return m_correction.get(); }
    CMeasurementCorrection* GetCorrection() { return m_correction.get(); }
    void SetCorrection(std::unique_ptr<CMeasurementCorrection> correction);
    // Takes the correction (not null) and works out its coefficients.
    void SetMeasurementCorrection(CMeasurementCorrection* correction);

    // Days left before the calibration expires when inside the warning
    // window of daysBeforeWarning days, -1 once expired, -2 outside the
    // window or without a date. now null means the current time.
    int GetDaysToExpiry(int daysBeforeWarning, const COleDateTime* now = nullptr) const;
    bool IsExpiring(int daysBeforeWarning, const COleDateTime* now = nullptr) const
    {
        return GetDaysToExpiry(daysBeforeWarning, now) != -2;
    }
    // The same for any date, without the test for a date.
    static int DaysToExpiryOf(int daysBeforeWarning, const COleDateTime& date, const COleDateTime* now = nullptr);
    static bool IsDateExpiring(int daysBeforeWarning, const COleDateTime& date, const COleDateTime* now = nullptr)
    {
        return DaysToExpiryOf(daysBeforeWarning, date, now) != -2;
    }

    // Entry n (from 1) under "Logger%u" with its "Settings" and "#k" group
    // keys. Load fails when the name is absent.
    bool Load(int n, const CIniFile* ini);
    bool Save(int n, CIniFile* ini) const;

private:
    std::string m_name;
    std::string m_text;
    COleDateTime m_expiryDate; // 0 = none
    std::string m_probeType;
    std::unique_ptr<CMeasurementCorrection> m_correction;
};

class CLoggerInformationArray
{
public:
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    CLoggerInformation* GetAt(int i);
    const CLoggerInformation* GetAt(int i) const;
    void Add(const CLoggerInformation& entry) { m_entries.push_back(entry); }
    void SetAt(int i, const CLoggerInformation& entry);
    void RemoveAt(int i);
    void RemoveAll() { m_entries.clear(); }
    // The entry of that logger name; when none has it exactly, the first
    // whose name matches after normalising both (leading zeros, the
    // logger-number prefix).
    const CLoggerInformation* Find(const std::string& name) const;
    CLoggerInformation* Find(const std::string& name)
    {
        return const_cast<CLoggerInformation*>(static_cast<const CLoggerInformationArray*>(this)->Find(name));
    }
    // Two entries with the same name (exact, case-sensitive).
    bool HasDuplicates() const;
    // The first non-zero IsExpiring answer of the entries, 0 when none.
    int AnyExpiring(const COleDateTime* now = nullptr) const;

    int GetDaysBeforeExpiryWarning() const { return m_daysBeforeExpiryWarning; }
    void SetDaysBeforeExpiryWarning(int d) { m_daysBeforeExpiryWarning = d; }
    int GetShowExpiryWarning() const { return m_showExpiryWarning; }
    void SetShowExpiryWarning(int s) { m_showExpiryWarning = s; }

    // False without a file (the list is emptied first).
    bool LoadFromIni(const CIniFile* ini);
    // Writes the entries and the two settings and removes the keys of
    // entries that are no longer in the list; other keys of the section
    // stay. False without a file.
    bool SaveToIni(CIniFile* ini) const;

private:
    std::vector<CLoggerInformation> m_entries;
    int m_daysBeforeExpiryWarning = 30;
    int m_showExpiryWarning = 1;
};
