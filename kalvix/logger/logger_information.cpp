#include "kalvix/logger/logger_information.h"

#include "kalvix/foundation/ini_file.h"
#include "kalvix/logger/measurement_correction.h"

#include <cctype>

namespace {

const char kLogger[] = "LOGGER";

std::string EntryKey(int n)
{
    return "Logger" + CIniFile::FormatInt(n);
}

// The number n of a key of entry n ("Logger3", "Logger3Settings",
// "Logger3#2"), or 0 when the key is not one of the list's.
int EntryNumberOfKey(const std::string& key)
{
    if (key.compare(0, 6, "Logger") != 0)
        return 0;
    size_t i = 6;
    int n = 0;
    while (i < key.size() && std::isdigit(static_cast<unsigned char>(key[i])))
        n = n * 10 + (key[i++] - '0');
    if (i == 6 || n == 0)
        return 0;
    const std::string rest = key.substr(i);
    if (rest.empty() || rest == "Settings")
        return n;
    if (rest.size() > 1 && rest[0] == '#')
    {
        for (size_t j = 1; j < rest.size(); ++j)
            if (!std::isdigit(static_cast<unsigned char>(rest[j])))
                return 0;
        return n;
    }
    return 0;
}

} // namespace

bool CLoggerInformation::Load(int n, const CIniFile* ini)
{
    if (!ini)
        return false;
    const std::string key = EntryKey(n);
    if (!ini->ReadListItem(kLogger, key, 1, m_name))
        return false;
    ini->ReadListItem(kLogger, key, 2, m_text);
    ini->ReadDoubleListItem(kLogger, key, 3, m_expiryDate);
    ini->ReadListItem(kLogger, key, 4, m_probeType);
    ini->ReadListItem(kLogger, key, 5, m_comment);
    return true;
}

bool CLoggerInformation::Save(int n, CIniFile* ini) const
{
    if (!ini)
        return false;
    std::string value = m_name + "," + m_text + "," + CIniFile::FormatGeneral(m_expiryDate) + "," + m_probeType;
    if (!m_comment.empty())
        value += "," + m_comment;
    ini->WriteString(kLogger, EntryKey(n), value);
    return true;
}

CLoggerInformation* CLoggerInformationArray::GetAt(int i)
{
    return (i >= 0 && i < GetCount()) ? &m_entries[i] : nullptr;
}

const CLoggerInformation* CLoggerInformationArray::Find(const std::string& name) const
{
    for (const CLoggerInformation& e : m_entries)
        if (e.GetLoggerName() == name)
            return &e;
    return nullptr;
}

int CLoggerInformationArray::Load(const CIniFile* ini)
{
    m_entries.clear();
    if (!ini)
        return 0;
    for (int n = 1;; ++n)
    {
        CLoggerInformation entry;
        if (!entry.Load(n, ini))
            break;
        m_entries.push_back(entry);
    }
    ini->ReadInt(kLogger, "DaysBeforeExpiryWarning", m_daysBeforeExpiryWarning);
    ini->ReadInt(kLogger, "ShowExpiryWarning", m_showExpiryWarning);
    return 1;
}

int CLoggerInformationArray::Save(CIniFile* ini) const
{
    if (!ini)
        return 0;
    // Keys of entries past the end of the list would be read back as
    // loggers at the next load.
    std::vector<std::string> keys;
    ini->GetKeyNames(kLogger, keys);
    for (const std::string& key : keys)
        if (EntryNumberOfKey(key) > GetCount())
            ini->DeleteKey(kLogger, key);
    for (int i = 0; i < GetCount(); ++i)
        m_entries[i].Save(i + 1, ini);
    ini->WriteInt(kLogger, "DaysBeforeExpiryWarning", m_daysBeforeExpiryWarning);
    ini->WriteInt(kLogger, "ShowExpiryWarning", m_showExpiryWarning);
    return 1;
}

CLoggerInformation::CLoggerInformation() = default;

CLoggerInformation::~CLoggerInformation() = default;

CLoggerInformation::CLoggerInformation(const CLoggerInformation& other) { *this = other; }

CLoggerInformation& CLoggerInformation::operator=(const CLoggerInformation& other)
{
    if (this == &other)
        return *this;
    m_name = other.m_name;
    m_text = other.m_text;
    m_expiryDate = other.m_expiryDate;
    m_probeType = other.m_probeType;
    m_comment = other.m_comment;
    m_correction = other.m_correction ? std::make_unique<CMeasurementCorrection>(*other.m_correction) : nullptr;
    return *this;
}

void CLoggerInformation::SetCorrection(std::unique_ptr<CMeasurementCorrection> correction)
{
    m_correction = std::move(correction);
}
