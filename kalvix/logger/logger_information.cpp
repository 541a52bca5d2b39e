/*
 * Keeps a numbered list of loggers in one section of an ini file and works out how close each
 * calibration expiry is. Entry n is spread over a "Logger<n>" key with comma-separated items, a
 * "Logger<n>Settings" key with the reference values and one "Logger<n>#<k>" key of readings per
 * correction group. Loading counts n up from 1 and ends at the first entry that fails to load, so
 * the numbers must have no gaps; saving numbers the entries afresh from 1 and deletes keys that
 * would otherwise be read back. Text items are quoted on the way out and split on the way in, and
 * those two helpers must stay in step.
 */
#include "kalvix/logger/logger_information.h"

#include "kalvix/foundation/ini_file.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_helpers.h"
#include "kalvix/logger/measurement_correction.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

const char kLoggerSection[] = "LOGGER";
// Half a second in days: two times closer than this are the same time.
constexpr double kLoggerExpiryHalfSecond = 5.787037037037037e-6;

std::string LoggerEntryKey(int n)
{
    return "Logger" + CIniFile::FormatInt(n);
}

// The number n of a key of entry n ("Logger3", "Logger3Settings",
// "Logger3#2"), or 0 when the key is not one of the list's; group is the k
// of a "#k" key, else 0.
int EntryNumberOfKey(const std::string& key, int* group = nullptr)
{
    // Cleared before any test, so the caller sees 0 on every rejecting return too.
    if (group)
        *group = 0;
    if (key.compare(0, 6, "Logger") != 0)
        return 0;
    size_t i = 6;
    int n = 0;
    while (i < key.size() && std::isdigit(static_cast<unsigned char>(key[i])))
        n = n * 10 + (key[i++] - '0');
    // No digits ("LoggerSettings") or the number 0: entries count from 1, so 0 is free to mean
    // "not an entry key".
    if (i == 6 || n == 0)
        return 0;
    // "Logger12#3" gives n = 12 and the rest "#3", from which k becomes 3.
    const std::string rest = key.substr(i);
    if (rest.empty() || rest == "Settings")
        return n;
    if (rest.size() > 1 && rest[0] == '#')
    {
        int k = 0;
        for (size_t j = 1; j < rest.size(); ++j)
        {
            if (!std::isdigit(static_cast<unsigned char>(rest[j])))
                return 0;
            k = k * 10 + (rest[j] - '0');
        }
        if (group)
            *group = k;
        return n;
    }
    // Any other ending, such as "Logger3Name", is a foreign key, and the clean-up in Save and
    // SaveToIni leaves it alone.
    return 0;
}

// The shortest text that reads back as the same number: the six-digit form
// the file always held when that is exact, more digits only when needed.
std::string FormatLoggerNumber(double value)
{
    // 45000.25 becomes "45000.2" with six digits, which reads back as another number, so seven
    // digits are tried and "45000.25" is kept. Seventeen digits are enough for any finite double;
    // a NaN never equals itself and ends at the fallback below.
    for (int digits = 6; digits <= 17; ++digits)
    {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
        if (r.ec != std::errc())
            break;
        std::string text(buf, r.ptr);
        if (std::strtod(text.c_str(), nullptr) == value)
            return text;
    }
    return CIniFile::FormatGeneral(value);
}

// An item of the entry key's list: one that holds a comma (or begins with a
// quote) is written in quotes with its quotes doubled, so it reads back
// whole; every other item is written as it is.
std::string QuoteLoggerItem(const std::string& item)
{
    // A quote in the middle of an item needs no quoting, because SplitLoggerItems gives a quote a
    // meaning only where an item begins. The item a,"b" is written as "a,""b""".
    if (item.find(',') == std::string::npos && (item.empty() || item[0] != '"'))
        return item;
    std::string quoted = "\"";
    for (char c : item)
    {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The reverse of joining quoted items with commas. An empty list has no items, while empty places
// inside a list count: "a,,b" gives three items and "a," gives two, the second one empty.
std::vector<std::string> SplitLoggerItems(const std::string& list)
{
    std::vector<std::string> items;
    if (list.empty())
        return items;
    size_t at = 0;
    for (;;)
    {
        std::string item;
        bool quoted = false;
        if (at < list.size() && list[at] == '"')
        {
            // A quoted item runs to its closing quote; without one the item
            // is taken as it stands.
            std::string text;
            size_t i = at + 1;
            for (; i < list.size(); ++i)
            {
                if (list[i] != '"')
                    text += list[i];
                else if (i + 1 < list.size() && list[i + 1] == '"')
                    text += list[++i];
                else
                    break;
            }
            // The closing quote counts only with a comma or the end right after it. In "ab"c,d it
            // does not, so at stays on the opening quote and the plain branch takes "ab"c, quotes
            // included, as the first item.
            if (i < list.size() && (i + 1 == list.size() || list[i + 1] == ','))
            {
                item = text;
                at = i + 1;
                quoted = true;
            }
        }
        if (!quoted)
        {
            const size_t comma = list.find(',', at);
            item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            at = comma == std::string::npos ? list.size() : comma;
        }
        items.push_back(item);
        // Here at stands on the comma after the item or at the end of the list, whichever branch
        // read the item.
        if (at >= list.size())
            break;
        ++at; // the comma
        // A comma that ends the list still announces one more item, which the next round could not
        // reach.
        if (at == list.size())
        {
            items.emplace_back();
            break;
        }
    }
    return items;
}

std::string JoinLoggerNumbers(const std::vector<double>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i)
            text += ',';
        text += FormatLoggerNumber(values[i]);
    }
    return text;
}

// Before 30 December 1899 an OLE date holds the time of day as a fraction counted away from zero:
// -1.25 is 06:00 on 29 December and lies at -0.75 on an even scale. Differences in days are
// therefore taken between these converted values.
double LinearDays(const COleDateTime& date)
{
    return COleDateTime::DoubleFromDate(date.m_dt);
}

} // namespace

CLoggerInformation::CLoggerInformation() = default;

CLoggerInformation::~CLoggerInformation() = default;

CLoggerInformation::CLoggerInformation(const CLoggerInformation& other) { *this = other; }

// The correction is copied, not shared, so entries copied into and out of the list can be changed
// independently. A source without a correction clears the one held here.
CLoggerInformation& CLoggerInformation::operator=(const CLoggerInformation& other)
{
    if (this == &other)
        return *this;
    m_name = other.m_name;
    m_text = other.m_text;
    m_expiryDate = other.m_expiryDate;
    m_probeType = other.m_probeType;
    m_correction = other.m_correction ? std::make_unique<CMeasurementCorrection>(*other.m_correction) : nullptr;
    return *this;
}

// Zero stands for "no date", so midnight on 30 December 1899 cannot serve as an expiry date.
bool CLoggerInformation::HasExpiryDate() const
{
    return m_expiryDate.GetStatus() == COleDateTime::valid && !IsEqualDouble(m_expiryDate.m_dt, 0.0);
}

// Stores the correction as it is; unlike SetMeasurementCorrection it does not work out the
// coefficients.
void CLoggerInformation::SetCorrection(std::unique_ptr<CMeasurementCorrection> correction)
{
    m_correction = std::move(correction);
}

void CLoggerInformation::SetMeasurementCorrection(CMeasurementCorrection* correction)
{
    // The object already held may be passed in again after a change, to renew its coefficients.
    // Without this test reset would delete it and leave m_correction pointing at freed memory.
    if (correction != m_correction.get())
        m_correction.reset(correction);
    if (m_correction)
        m_correction->CalculateCoefficients();
}

int CLoggerInformation::GetDaysToExpiry(int daysBeforeWarning, const COleDateTime* now) const
{
    // Tested first because DaysToExpiryOf would treat a date of 0 as one long past and answer -1.
    if (!HasExpiryDate())
        return -2;
    return DaysToExpiryOf(daysBeforeWarning, m_expiryDate, now);
}

// The order of the tests decides the answer: the same time counts as expired, then an unusable
// date or clock gives -2, then a past date -1, then a time before the window -2. Only what remains
// is counted in days.
int CLoggerInformation::DaysToExpiryOf(int daysBeforeWarning, const COleDateTime& date, const COleDateTime* now)
{
    const COleDateTime current = now ? *now : COleDateTime::GetCurrentTime();
    // Two times that share the same status other than valid also count as equal and give -1.
    if (current.GetStatus() == date.GetStatus() &&
        (current.GetStatus() != COleDateTime::valid ||
         std::fabs(LinearDays(current) - LinearDays(date)) < kLoggerExpiryHalfSecond))
        return -1;
    if (current.GetStatus() != COleDateTime::valid || date.GetStatus() != COleDateTime::valid)
        return -2;
    if (current > date)
        return -1;
    // With 30 days of warning, a date of 31 January opens the window on 1 January at the same time
    // of day.
    const COleDateTime windowStart = date - COleDateTimeSpan(daysBeforeWarning, 0, 0, 0);
    if (current < windowStart)
        return -2;
    // Adding a half before rounding makes a part of a day count as a whole one: 1.2 days left
    // become 1.7 and then 2.
    const double days = RoundToDecimals(LinearDays(date) - LinearDays(current) + 0.5, 0);
    // The cast cuts off decimals, so the small push away from zero keeps a 2 held as 1.9999999999
    // from becoming 1.
    return static_cast<int>(days + (days < 0 ? -kLoggerExpiryHalfSecond : kLoggerExpiryHalfSecond));
}

// Returns false before anything is changed. On success, members whose items are missing keep their
// old values, as does the correction when no usable group is found, so LoadFromIni hands each
// number a new entry.
bool CLoggerInformation::Load(int n, const CIniFile* ini)
{
    if (!ini)
        return false;
    const std::string key = LoggerEntryKey(n);
    std::string value;
    if (!ini->ReadString(kLoggerSection, key, value))
        return false;
    const std::vector<std::string> items = SplitLoggerItems(value);
    if (items.empty())
        return false;
    m_name = items[0];
    if (items.size() > 1)
        m_text = items[1];
    if (items.size() > 2)
        m_expiryDate = COleDateTime(CIniFile::ParseDouble(items[2]));
    if (items.size() > 3)
        m_probeType = items[3];
    // Held back until the groups exist, because the comment belongs to the first of them.
    const std::string comment = items.size() > 4 ? items[4] : std::string();

    // One list of references serves all groups; a group's i-th reading belongs to the i-th
    // reference.
    std::vector<double> references;
    const std::string settingsKey = key + "Settings";
    for (int i = 1;; ++i)
    {
        double reference = 0.0;
        if (!ini->ReadDoubleListItem(kLoggerSection, settingsKey, i, reference))
            break;
        references.push_back(reference);
    }

    std::unique_ptr<CMeasurementCorrection> correction;
    // Groups are read from k = 1 until a key has no first item, so a gap in the numbers hides the
    // groups after it.
    for (int k = 1;; ++k)
    {
        const std::string groupKey = key + "#" + CIniFile::FormatInt(k);
        std::string first;
        if (!ini->ReadListItem(kLoggerSection, groupKey, 1, first))
            break;
        CMeasurementCorrectionProbes group;
        group.AddProbe(static_cast<unsigned>(k));
        bool complete = true;
        // A group needs a reading for each reference. With the references 0,50,100 a group holding
        // only two readings is left out and the loop goes on to the next k; readings beyond the
        // third are not looked at.
        for (size_t i = 0; i < references.size(); ++i)
        {
            double reading = 0.0;
            if (!ini->ReadDoubleListItem(kLoggerSection, groupKey, static_cast<int>(i) + 1, reading))
            {
                complete = false;
                break;
            }
            CMeasurementCorrectionSetPoint point;
            point.m_dReference = references[i];
            point.m_dFirstReading = reading;
            group.AddSetPoint(point);
        }
        if (!complete)
            continue;
        // Only a complete first group creates the correction; without it the later groups are
        // passed over.
        if (k == 1)
            correction = std::make_unique<CMeasurementCorrection>();
        if (correction)
            correction->AddCorrectionProbes(&group);
    }
    if (correction)
    {
        // Worked out once, after the last group has been added.
        correction->CalculateCoefficients();
        if (correction->GetCorrectionProbesCount() > 0)
            correction->GetCorrectionProbes(0)->m_strComment = CString(comment.c_str());
        m_correction = std::move(correction);
    }
    return true;
}

bool CLoggerInformation::Save(int n, CIniFile* ini) const
{
    if (!ini)
        return false;
    const std::string key = LoggerEntryKey(n);
    // A null firstGroup means there is no correction to store, which below also decides that old
    // settings and groups are deleted.
    const CMeasurementCorrectionProbes* firstGroup =
        m_correction && m_correction->GetCorrectionProbesCount() > 0 ? m_correction->GetCorrectionProbes(0) : nullptr;
    std::string value = QuoteLoggerItem(m_name) + "," + QuoteLoggerItem(m_text) + "," +
                        FormatLoggerNumber(m_expiryDate.m_dt) + "," + QuoteLoggerItem(m_probeType);
    if (firstGroup && !firstGroup->m_strComment.IsEmpty())
        value += "," + QuoteLoggerItem(std::string(static_cast<const char*>(firstGroup->m_strComment)));
    // The file takes one pair of quotes off a whole value: an empty item
    // after the last keeps them.
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        value += ",";
    // The extra comma keeps a value such as "a,b",x,0,"c,d" whole. Load sees it as an empty
    // comment or, after a comment, as a sixth item that it does not use.
    ini->WriteString(kLoggerSection, key, value);

    int groups = 0;
    if (firstGroup)
    {
        // Only the first group's references are written, since Load applies that one list to every
        // group.
        std::vector<double> references;
        for (int i = 0; i < firstGroup->GetSetPointCount(); ++i)
            references.push_back(firstGroup->GetSetPoint(i)->m_dReference);
        ini->WriteString(kLoggerSection, key + "Settings", JoinLoggerNumbers(references));
        groups = m_correction->GetCorrectionProbesCount();
        // Numbered from 1 without gaps, as Load stops at the first missing group.
        for (int j = 0; j < groups; ++j)
        {
            const CMeasurementCorrectionProbes* group = m_correction->GetCorrectionProbes(j);
            std::vector<double> readings;
            for (int i = 0; i < group->GetSetPointCount(); ++i)
                readings.push_back(group->GetSetPoint(i)->m_dFirstReading);
            ini->WriteString(kLoggerSection, key + "#" + CIniFile::FormatInt(j + 1), JoinLoggerNumbers(readings));
        }
    }
    // Settings and groups the entry no longer has would be read back.
    std::vector<std::string> keys;
    ini->GetKeyNames(kLoggerSection, keys);
    // The names were collected beforehand, so deleting keys does not disturb the walk.
    for (const std::string& name : keys)
    {
        int group = 0;
        if (EntryNumberOfKey(name, &group) != n)
            continue;
        // With two groups left in entry 3, "Logger3#5" goes and "Logger3#2" stays. Without a
        // correction groups is 0, so "#1" and upward go along with the settings.
        if ((group > groups) || (!firstGroup && name == key + "Settings"))
            ini->DeleteKey(kLoggerSection, name);
    }
    return true;
}

// The pointer refers into the vector and holds only until entries are added or removed.
CLoggerInformation* CLoggerInformationArray::GetAt(int i)
{
    return (i >= 0 && i < GetCount()) ? &m_entries[static_cast<size_t>(i)] : nullptr;
}

const CLoggerInformation* CLoggerInformationArray::GetAt(int i) const
{
    return (i >= 0 && i < GetCount()) ? &m_entries[static_cast<size_t>(i)] : nullptr;
}

void CLoggerInformationArray::SetAt(int i, const CLoggerInformation& entry)
{
    if (i >= 0 && i < GetCount())
        m_entries[static_cast<size_t>(i)] = entry;
}

// The entries behind move down one place and so take a lower key number at the next save.
void CLoggerInformationArray::RemoveAt(int i)
{
    if (i >= 0 && i < GetCount())
        m_entries.erase(m_entries.begin() + i);
}

// Two passes, so that an exact name further down wins over an earlier one that matches only after
// normalising: with "007" before "7" in the list, "7" finds the second.
const CLoggerInformation* CLoggerInformationArray::Find(const std::string& name) const
{
    for (const CLoggerInformation& e : m_entries)
        if (e.GetLoggerName() == name)
            return &e;
    const std::string normalised = NormaliseLoggerName(name);
    for (const CLoggerInformation& e : m_entries)
        if (NormaliseLoggerName(e.GetLoggerName()) == normalised)
            return &e;
    return nullptr;
}

// Compares names as written, so two entries that Find would treat as alike after normalising are
// not duplicates here.
bool CLoggerInformationArray::HasDuplicates() const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        for (size_t j = i + 1; j < m_entries.size(); ++j)
            if (m_entries[i].GetLoggerName() == m_entries[j].GetLoggerName())
                return true;
    return false;
}

// Loggers that have already expired count as well, since their -1 differs from the -2 that
// IsExpiring tests for.
int CLoggerInformationArray::AnyExpiring(const COleDateTime* now) const
{
    for (const CLoggerInformation& e : m_entries)
        if (e.IsExpiring(m_daysBeforeExpiryWarning, now))
            return 1;
    return 0;
}

bool CLoggerInformationArray::LoadFromIni(const CIniFile* ini)
{
    m_entries.clear();
    if (!ini)
        return false;
    // With entries 1, 2 and 4 in the file, only the first two are loaded.
    for (int n = 1;; ++n)
    {
        CLoggerInformation entry;
        if (!entry.Load(n, ini))
            break;
        m_entries.push_back(entry);
    }
    ini->ReadInt(kLoggerSection, "DaysBeforeExpiryWarning", m_daysBeforeExpiryWarning);
    ini->ReadInt(kLoggerSection, "ShowExpiryWarning", m_showExpiryWarning);
    return true;
}

bool CLoggerInformationArray::SaveToIni(CIniFile* ini) const
{
    if (!ini)
        return false;
    // Keys of entries past the end of the list would be read back as
    // loggers at the next load.
    std::vector<std::string> keys;
    ini->GetKeyNames(kLoggerSection, keys);
    // With two entries in the list, "Logger3", "Logger3Settings" and "Logger3#1" all go. Foreign
    // keys yield 0 and stay; leftovers of entries still in the list are removed by their own Save.
    for (const std::string& key : keys)
        if (EntryNumberOfKey(key) > GetCount())
            ini->DeleteKey(kLoggerSection, key);
    for (int i = 0; i < GetCount(); ++i)
        m_entries[static_cast<size_t>(i)].Save(i + 1, ini);
    ini->WriteInt(kLoggerSection, "DaysBeforeExpiryWarning", m_daysBeforeExpiryWarning);
    ini->WriteInt(kLoggerSection, "ShowExpiryWarning", m_showExpiryWarning);
    return true;
}
