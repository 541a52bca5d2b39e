#pragma once
// The known loggers with their calibration expiry dates, kept in the LOGGER
// section of the options file.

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
    double GetExpiryDate() const { return m_expiryDate; }
    void SetLoggerName(const std::string& s) { m_name = s; }
    void SetLoggerText(const std::string& s) { m_text = s; }
    void SetProbeType(const std::string& s) { m_probeType = s; }
    void SetExpiryDate(double oleDate) { m_expiryDate = oleDate; }
    bool HasExpiryDate() const { return m_expiryDate != 0.0; }
    // The logger's own measurement correction, or null; kept in memory with
    // the entry. Setting one replaces (and deletes) the one before.
    const CMeasurementCorrection* GetCorrection() const { return m_correction.get(); }
    void SetCorrection(std::unique_ptr<CMeasurementCorrection> correction);

    // Entry n (from 1) under "Logger%u": name, text, expiry date ("%g"),
    // probe type. Load fails when the name is absent.
    bool Load(int n, const CIniFile* ini);
    bool Save(int n, CIniFile* ini) const;

private:
    std::string m_name;
    std::string m_text;
    double m_expiryDate = 0.0; // OLE date, 0 = none
    std::string m_probeType;
    std::string m_comment;
    std::unique_ptr<CMeasurementCorrection> m_correction;
};

class CLoggerInformationArray
{
public:
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    CLoggerInformation* GetAt(int i);
    void Add(const CLoggerInformation& entry) { m_entries.push_back(entry); }
    void RemoveAll() { m_entries.clear(); }
    const CLoggerInformation* Find(const std::string& name) const;

    int GetDaysBeforeExpiryWarning() const { return m_daysBeforeExpiryWarning; }
    void SetDaysBeforeExpiryWarning(int d) { m_daysBeforeExpiryWarning = d; }
    int GetShowExpiryWarning() const { return m_showExpiryWarning; }
    void SetShowExpiryWarning(int s) { m_showExpiryWarning = s; }

    // 0 without a file, else 1.
    int Load(const CIniFile* ini);
    // Writes the entries and the two settings and removes the keys of
    // entries that are no longer in the list; other keys of the section stay.
    int Save(CIniFile* ini) const;

private:
    std::vector<CLoggerInformation> m_entries;
    int m_daysBeforeExpiryWarning = 30;
    int m_showExpiryWarning = 1;
};
