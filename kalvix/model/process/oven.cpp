/*
 * Models an oven as an ordered list of zones plus the mimics placed along it, and stores both.
 * Most zone code relies on one layout: an entry zone at index 0, the inner zones from 1 to count -
 * 2, and an exit zone last. Zone starts are derived from lengths and durations, so edits to the
 * list need RecalculateZonePositions afterwards unless the method calls it itself. Heated zones
 * have a second numbering that skips unheated ones, and groups and labels are built on it. The
 * oven type decides whether places are measured in time or in length. Serialize brings older
 * records to the same layout while loading.
 */
#include "kalvix/model/process/oven.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/model/model_units_internal.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// The numbers are the current schemas. The loaders reject anything above 6 and 9, so raising one
// means widening its range check and adding a branch for the new members.
IMPLEMENT_SERIAL(CZone, CObject, 6 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(COven, CObject, 9 | VERSIONABLE_SCHEMA)

namespace {
constexpr unsigned kZoneNameId = 33043;
constexpr unsigned kZoneLabelId = 34117;

// Schema 1 of both zones and ovens kept lengths as whole millimetres; later schemas store the
// length object itself. The schema passed in must be that of the record being read.
void ReadLength(CArchive& ar, UINT schema, CMillimeters& value)
{
    if (schema == 1) {
        int mm = 0;
        ar >> mm;
        value = Mm(mm);
    } else {
        ar >> value;
    }
}
}  // namespace

CString FormatNumberedString(unsigned id, int number, const char* fallback)
{
    std::string format = LoadStringText(id);
    if (format.empty())
        format = fallback;
    const std::string digits = std::to_string(number);
    const std::size_t at = format.find("%d");
    // The number is put in as text rather than through printf, so other percent signs in a loaded
    // string stay as they are. Without a "%d" the number is dropped.
    if (at != std::string::npos)
        format.replace(at, 2, digits);
    return CString(format.c_str());
}

// Picks the types laid out by time. Mimic places and sizes derived from zone starts follow this
// choice, so changing it for a type changes the unit of those values.
bool IsTimedOvenType(int type)
{
    return type == 1 || type == 2 || type == 6 || type == 8 || type == 10;
}

bool IsLengthOvenType(int type)
{
    // The plain complement, so type 0 and any unknown number count as length types.
    return !IsTimedOvenType(type);
}

unsigned OvenTypeNameId(int type, int productFamily)
{
    constexpr int kReflow = 3;
    constexpr int kKiln = 4;
    switch (type) {
    case 0:
        return productFamily == kReflow ? 392u : productFamily == kKiln ? 405u : 244u;
    case 1:
        return productFamily == kKiln ? 407u : 246u;
    case 2:
        return 248;
    case 3:
        return 1362;
    case 4:
        return 398;
    case 5:
        return 187;
    default:
        // Types 6 to 10 have consecutive ids: 6 gives 1705 and 10 gives 1709. Any other number
        // gives 0, meaning no name.
        return type >= 6 && type <= 10 ? 1705u + static_cast<unsigned>(type - 6) : 0u;
    }
}

bool IsOvenTypeThreeOrFive(int type)
{
    return type == 3 || type == 5;
}

// ---------------------------------------------------------------------------
// CZone

CZone::CZone(const CZone& other) : CObject()
{
    *this = other;
}

// Copies the same ten members that IsEqual compares and Serialize stores; a new member has to be
// added in all three.
CZone& CZone::operator=(const CZone& other)
{
    if (this == &other)
        return *this;
    m_strName = other.m_strName;
    m_length = other.m_length;
    m_startPosition = other.m_startPosition;
    m_duration = other.m_duration;
    m_startTime = other.m_startTime;
    m_bHeated = other.m_bHeated;
    m_firstTemperature = other.m_firstTemperature;
    m_secondTemperature = other.m_secondTemperature;
    m_bTimed = other.m_bTimed;
    m_bInsideOven = other.m_bInsideOven;
    return *this;
}

bool CZone::IsEqual(const CZone& other) const
{
    if (this == &other)
        return true;
    return m_strName == other.m_strName && m_length == other.m_length &&
           m_startPosition == other.m_startPosition &&
           m_duration.GetMilliseconds() == other.m_duration.GetMilliseconds() &&
           m_startTime.GetMilliseconds() == other.m_startTime.GetMilliseconds() && m_bHeated == other.m_bHeated &&
           m_firstTemperature == other.m_firstTemperature && m_secondTemperature == other.m_secondTemperature &&
           m_bTimed == other.m_bTimed && m_bInsideOven == other.m_bInsideOven;
}

CMillimeters CZone::GetMidPosition() const
{
    return Mm(m_startPosition.GetMillimeters() + m_length.GetMillimeters() / 2.0);
}

CMilliseconds CZone::GetMidTime() const
{
    return CMilliseconds(m_startTime.GetMilliseconds() + m_duration.GetMilliseconds() / 2);
}

// The stream has no field names, so loading must read in exactly the order of storing, and each
// member is guarded by the schema that introduced it. Apart from the timed flag, members an old
// record lacks keep the value the zone already had, so load into a fresh zone.
void CZone::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CZone));
        ar << m_strName << m_length << m_startPosition << m_bHeated << m_firstTemperature << m_secondTemperature
           << m_bInsideOven << m_bTimed << m_duration << m_startTime;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CZone), &schema);
    if (schema < 1 || schema > 6)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_strName;
    ReadLength(ar, schema, m_length);
    ReadLength(ar, schema, m_startPosition);
    if (schema >= 3)
        ar >> m_bHeated >> m_firstTemperature >> m_secondTemperature;
    if (schema >= 4)
        ar >> m_bInsideOven;
    if (schema >= 5)
        ar >> m_bTimed;
    else
        m_bTimed = 0;
    if (schema >= 6)
        ar >> m_duration >> m_startTime;
}

// ---------------------------------------------------------------------------
// Zone groups

int FindZoneGroupName(const std::vector<COvenZoneGroup>* groups, int first, int last, CString& name)
{
    if (!groups)
        return 0;
    // Both ends must match exactly and nameless groups are passed over. The first match wins, and
    // name is left untouched when there is none.
    for (const COvenZoneGroup& group : *groups)
        if (group.m_nFirst == first && group.m_nLast == last && !group.m_strName.IsEmpty()) {
            name = group.m_strName;
            return 1;
        }
    return 0;
}

int FindZoneGroupRange(const std::vector<COvenZoneGroup>* groups, const CString& name, int& first, int& last)
{
    if (!groups || name.IsEmpty())
        return 0;
    for (const COvenZoneGroup& group : *groups)
        if (group.m_strName.CompareNoCase(name) == 0) {
            first = group.m_nFirst;
            last = group.m_nLast;
            return 1;
        }
    return 0;
}

// ---------------------------------------------------------------------------
// COven: construction and copies

COven::COven() = default;

COven::COven(const COven& other) : CObject()
{
    CopyFrom(other);
}

COven& COven::operator=(const COven& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

COven::~COven() = default;

COven* COven::Clone() const
{
    auto* oven = new COven;
    oven->CopyFrom(*this);
    return oven;
}

// Shared by the copy constructor, the assignment and Clone. Zones and mimics are held by value, so
// the copy shares neither list with its source. m_nLoadMask, which steers what Serialize loads, is
// not copied.
void COven::CopyFrom(const COven& source)
{
    if (this == &source)
        return;
    m_nOvenType = source.m_nOvenType;
    m_strManufacturer = source.m_strManufacturer;
    m_strType = source.m_strType;
    m_strComments = source.m_strComments;
    m_length = source.m_length;
    m_bReadOnlyAccepted = source.m_bReadOnlyAccepted;
    m_strPassword = source.m_strPassword;
    m_strFilePath = source.m_strFilePath;
    m_nSpare = source.m_nSpare;
    m_bUnlocked = source.m_bUnlocked;
    m_zones = source.m_zones;
    m_mimics = source.m_mimics;
    m_dScale = source.m_dScale;
    m_nCount = source.m_nCount;
}

bool COven::IsEqual(const COven& other) const
{
    if (this == &other)
        return true;
    if (m_nOvenType != other.m_nOvenType || m_strManufacturer != other.m_strManufacturer ||
        m_strType != other.m_strType || m_strComments != other.m_strComments || !(m_length == other.m_length) ||
        m_bReadOnlyAccepted != other.m_bReadOnlyAccepted || m_strPassword != other.m_strPassword ||
        m_strFilePath != other.m_strFilePath || m_nSpare != other.m_nSpare || m_zones.size() != other.m_zones.size())
        return false;
    // The zone counts were compared above, so the index is valid in both lists.
    for (std::size_t i = 0; i < m_zones.size(); ++i)
        if (!m_zones[i].IsEqual(other.m_zones[i]))
            return false;
    if (m_mimics.size() != other.m_mimics.size())
        return false;
    for (std::size_t i = 0; i < m_mimics.size(); ++i)
        if (!(m_mimics[i] == other.m_mimics[i]))
            return false;
    return m_dScale == other.m_dScale && m_nCount == other.m_nCount;
}

// Empties the oven but keeps its first and last zone, its type, its type text and its password.
void COven::Reset()
{
    m_strFilePath.Empty();
    m_strManufacturer.Empty();
    m_strComments.Empty();
    m_dScale = 1.0;
    m_nCount = 1;
    RemoveAllMimics();
    // With fewer than two zones the erase range would run backwards, so the size check must stay.
    if (m_zones.size() > 2)
        m_zones.erase(m_zones.begin() + 1, m_zones.end() - 1);
    m_length = Mm(0.0);
    // With the inner zones gone, this moves the exit zone back to position and time 0.
    RecalculateZonePositions();
}

void COven::SetPassword(const CString& typed)
{
    m_strPassword = CDocumentPassword::MakeStored(typed);
}

int COven::CheckPassword(const CString& typed) const
{
    return CDocumentPassword::Check(typed, m_strPassword) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Zones

CZone* COven::GetZone(int i)
{
    // Points into the vector, so the pointer is good only until zones are added, inserted or
    // removed. An index out of range gives null.
    return ValidZone(i) ? &m_zones[static_cast<std::size_t>(i)] : nullptr;
}

const CZone* COven::GetZone(int i) const
{
    return ValidZone(i) ? &m_zones[static_cast<std::size_t>(i)] : nullptr;
}

// Mode 1 counts the whole list; any other mode counts the zones inside the oven, with or without
// the timed ones. As the inside zones start at index 1, GetZoneCount(0, 1) is also the index of
// the last inner zone, which several methods below use.
int COven::GetZoneCount(int mode, int includeTimed) const
{
    if (mode == 1)
        return GetZoneCount();
    int count = 0;
    for (const CZone& zone : m_zones)
        if (zone.m_bInsideOven == 1 && (includeTimed || !zone.m_bTimed))
            ++count;
    return count;
}

bool COven::IsInnerHeated(int i) const
{
    // The entry and exit zones never count as heated here, whatever their own flag says.
    return i >= 1 && i <= GetZoneCount() - 2 && m_zones[static_cast<std::size_t>(i)].m_bHeated;
}

int COven::GetHeatedZoneCount() const
{
    int count = 0;
    for (int i = 1; i <= GetZoneCount() - 2; ++i)
        if (IsInnerHeated(i))
            ++count;
    return count;
}

int COven::GetTimedZoneCount() const
{
    return static_cast<int>(std::count_if(m_zones.begin(), m_zones.end(), [](const CZone& z) { return z.m_bTimed; }));
}

int COven::AddZone(const CZone& zone)
{
    m_zones.push_back(zone);
    return GetZoneCount() - 1;
}

int COven::InsertZone(int index, const CZone& zone)
{
    // An index equal to the count is refused, so this cannot append; AddZone does that. Neither of
    // them updates the zone starts.
    if (!ValidZone(index))
        return 0;
    m_zones.insert(m_zones.begin() + index, zone);
    return 1;
}

int COven::SetZone(int index, const CZone& zone)
{
    if (!ValidZone(index))
        return 0;
    m_zones[static_cast<std::size_t>(index)] = zone;
    return 1;
}

int COven::RemoveZone(int index)
{
    if (!ValidZone(index))
        return 0;
    m_zones.erase(m_zones.begin() + index);
    return 1;
}

void COven::RemoveZones(int innerOnly)
{
    if (!innerOnly) {
        m_zones.clear();
        return;
    }
    // Going backwards keeps the remaining indexes valid while zones are erased.
    for (int i = GetZoneCount() - 2; i >= 1; --i)
        m_zones.erase(m_zones.begin() + i);
}

// Removes inner zones from the far end until k are left. With 7 zones, 5 of them inner, and k = 3,
// it removes index 5 and then index 4, and the exit zone ends up at index 4. Zone starts are not
// recalculated.
void COven::TrimInnerZones(int k)
{
    int m = GetZoneCount(0, 1);
    for (int index = m; m > k && index >= 0; --index, --m)
        RemoveZone(index);
}

int COven::IsZoneHeated(int i) const
{
    // An index outside the list counts as heated. GetHeatedZoneNumber relies on this when it is
    // asked about an index past the end.
    return ValidZone(i) ? m_zones[static_cast<std::size_t>(i)].m_bHeated : 1;
}

void COven::SetZoneHeated(int i, int heated)
{
    if (ValidZone(i))
        m_zones[static_cast<std::size_t>(i)].m_bHeated = heated;
}

bool COven::IsLastInnerZoneUnheated() const
{
    if (m_zones.empty())
        return false;
    const int n = GetZoneCount();
    return n >= 2 ? !m_zones[static_cast<std::size_t>(n - 2)].m_bHeated : false;
}

int COven::GetZoneSetTemperatures(int i, double& first, double& second) const
{
    if (!ValidZone(i)) {
        first = second = 0.0;
        return 0;
    }
    first = m_zones[static_cast<std::size_t>(i)].m_firstTemperature.GetCelsius();
    second = m_zones[static_cast<std::size_t>(i)].m_secondTemperature.GetCelsius();
    return 1;
}

int COven::GetFirstInsideZoneIndex() const
{
    for (int i = 0; i < GetZoneCount(); ++i)
        if (m_zones[static_cast<std::size_t>(i)].m_bInsideOven == 1)
            return i;
    // The zone count stands for "none", so check the result before using it as an index.
    return GetZoneCount();
}

// Replaces all zones by n default ones, where n includes entry and exit. For n = 4 the lengths are
// 0, 1000, 1000 and 0 mm and the starts 0, 0, 1000 and 2000 mm.
void COven::CreateZones(int n)
{
    m_zones.clear();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        CZone zone;
        zone.m_bInsideOven = (i == 0 || i == n - 1) ? 0 : 1;
        zone.m_strName = FormatNumberedString(kZoneNameId, i, "Zone %d");
        if (i == 0) {
            zone.m_startPosition = Mm(0.0);
            zone.m_length = Mm(0.0);
        } else {
            zone.m_startPosition = Mm(sum);
            zone.m_length = Mm(i == n - 1 ? 0.0 : 1000.0);
        }
        sum += zone.m_length.GetMillimeters();
        m_zones.push_back(zone);
    }
}

// Puts a zone before the given index, or after the last inner zone for -1 or an index beyond it.
// With 3 inner zones and index -1, the new zone is numbered 4 and takes index 4, and the exit zone
// moves to 5. It gets a name only when index is -1.
void COven::InsertNewZone(int index, unsigned nameFormatId, double lengthMm, long long durationMs)
{
    const int m = GetZoneCount(0, 1);
    CZone zone;
    if (index == -1)
        zone.m_strName = FormatNumberedString(nameFormatId, m + 1, "Zone %d");
    zone.m_length = Mm(lengthMm);
    zone.m_duration = CMilliseconds(durationMs);
    if (m <= 0)
        zone.m_bHeated = 1;
    else
        zone.m_bHeated = IsZoneHeated((index == -1 || index <= 0) ? m : index);
    if (index >= 0 && index <= m)
        InsertZone(index, zone);
    else
        InsertZone(m + 1, zone);
    RecalculateZonePositions();
}

// Tells whether flipping the flag of zone i would leave an allowed pattern. It flips the flag,
// scans the inner zones and puts the flag back before any result is returned, so the oven ends up
// unchanged.
int COven::CanToggleZoneHeated(int i)
{
    if (!ValidZone(i))
        return 0;
    CZone& zone = m_zones[static_cast<std::size_t>(i)];
    const int saved = zone.m_bHeated;
    zone.m_bHeated = saved ? 0 : 1;
    const int n = GetZoneCount();
    int heated = 0;
    int inner = 0;
    std::vector<int> changes;
    // Starting from 0 means leading unheated zones record no change. The flags 0 1 1 0 give the
    // changes {1, 0}, and 1 0 1 gives {1, 0, 1}.
    int previous = 0;
    for (int k = 1; k <= n - 2; ++k) {
        const int flag = m_zones[static_cast<std::size_t>(k)].m_bHeated ? 1 : 0;
        ++inner;
        heated += flag;
        if (flag != previous) {
            changes.push_back(flag);
            previous = flag;
        }
    }
    zone.m_bHeated = saved;
    // Tested before the all-unheated case, so an oven without inner zones yields 1.
    if (heated == inner)
        return 1;
    if (heated == 0)
        return 0;
    // Changes alternate and start with 1, so this check and the next one together permit a single
    // unbroken run of heated zones.
    if (changes.size() > 3)
        return 0;
    if (changes == std::vector<int>{1, 0, 1})
        return 0;
    return 1;
}

// Derives the starts from the sizes. Zone 0 is skipped and its length is not counted, so zone 1
// always starts at 0.
void COven::RecalculateZonePositions()
{
    double position = 0.0;
    long long time = 0;
    for (std::size_t i = 1; i < m_zones.size(); ++i) {
        CZone& zone = m_zones[i];
        zone.m_startPosition = Mm(position);
        zone.m_startTime = CMilliseconds(time);
        // A timed zone takes time but no room. For inner lengths 300, 200 (timed) and 400 mm the
        // starts are 0, 300 and 300 mm, and the exit starts at 700 mm.
        if (!zone.m_bTimed)
            position += zone.m_length.GetMillimeters();
        time += zone.m_duration.GetMilliseconds();
    }
}

// The reverse of RecalculateZonePositions: each size is the distance to the next start. Starts of
// 0, 0, 300 and 800 mm give lengths 0, 300 and 500 mm. The last zone has no successor and keeps
// its size.
void COven::DeriveZoneSizesFromStarts()
{
    const bool timedType = IsTimedOvenType(m_nOvenType);
    for (int i = 0; i + 1 < GetZoneCount(); ++i) {
        CZone& zone = m_zones[static_cast<std::size_t>(i)];
        const CZone& next = m_zones[static_cast<std::size_t>(i + 1)];
        if (zone.m_bTimed)
            zone.m_duration = CMilliseconds(0);
        else if (timedType)
            zone.m_duration = CMilliseconds(next.m_startTime.GetMilliseconds() - zone.m_startTime.GetMilliseconds());
        else
            zone.m_length = Mm(next.m_startPosition.GetMillimeters() - zone.m_startPosition.GetMillimeters());
    }
}

void COven::SetLengthFromZones()
{
    if (m_zones.empty()) {
        m_length = Mm(0.0);
        return;
    }
    // The end zones must be zeroed before the sum, or their lengths would shift the inner starts
    // and enter the total. Timed zones do count here, unlike in RecalculateZonePositions.
    m_zones.front().m_length = Mm(0.0);
    m_zones.back().m_length = Mm(0.0);
    double sum = 0.0;
    for (CZone& zone : m_zones) {
        zone.m_startPosition = Mm(sum);
        sum += zone.m_length.GetMillimeters();
    }
    m_length = Mm(sum);
}

int COven::FindZoneAtPosition(const CMillimeters& position, int& index) const
{
    index = -1;
    const double p = position.GetMillimeters();
    const int n = GetZoneCount();
    if (p < 0.0 || n == 0)
        return 0;
    for (int j = 0; j < n; ++j) {
        const CZone& zone = m_zones[static_cast<std::size_t>(j)];
        const double start = zone.m_startPosition.GetMillimeters();
        // Both ends belong to the zone, so a position on a shared border goes to the earlier one.
        if (start <= p && p <= start + zone.m_length.GetMillimeters()) {
            int adjusted = j;
            // A hit in the entry or exit zone is reported as the neighbouring inner zone. Position
            // 0 with a zero-length entry therefore gives index 1.
            if (j == 0)
                adjusted = 1;
            else if (j == n - 1)
                adjusted = n - 2;
            if (adjusted < 0 || adjusted >= n)
                return 0;
            index = adjusted;
            return 1;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Heated-zone navigation

int COven::GetHeatedZoneNumber(int i) const
{
    // Gives the 0-based number of zone i among the heated inner zones, or -1 for an unheated one.
    if (i == -1 || !IsZoneHeated(i))
        return -1;
    const int n = GetZoneCount();
    // For the entry zone, the exit zone or an index past the end, all inner zones are counted, so
    // the result is the number of the last heated one.
    const int last = (i == 0 || i >= n - 1) ? n - 2 : i;
    int count = 0;
    for (int k = 1; k <= last; ++k)
        if (IsInnerHeated(k))
            ++count;
    return count - 1;
}

// Turns a heated number back into a zone index. With inner flags 0 1 1, heated number 1 is zone
// index 3, and GetHeatedZoneNumber(3) gives 1 again.
int COven::GetHeatedZoneIndex(int k) const
{
    if (k == -1)
        return -1;
    int number = -1;
    for (int i = 1; i <= GetZoneCount() - 2; ++i)
        if (IsInnerHeated(i) && ++number == k)
            return i;
    return -1;
}

int COven::FindFirstHeatedZone(int& index) const
{
    for (int i = 1; i <= GetZoneCount() - 2; ++i)
        if (IsInnerHeated(i)) {
            index = i;
            return 1;
        }
    index = -1;
    return 0;
}

int COven::FindLastHeatedZone(int& index) const
{
    for (int i = GetZoneCount() - 2; i >= 1; --i)
        if (IsInnerHeated(i)) {
            index = i;
            return 1;
        }
    index = -1;
    return 0;
}

// Searches strictly after zone i. Starting from 0, the entry zone, finds the first heated one;
// index is -1 whenever the result is 0.
int COven::FindNextHeatedZone(int i, int& index) const
{
    index = -1;
    const int n = GetZoneCount();
    if (i < 0 || i >= n - 2)
        return 0;
    for (int k = i + 1; k <= n - 2; ++k)
        if (IsInnerHeated(k)) {
            index = k;
            return 1;
        }
    return 0;
}

int COven::FindPreviousHeatedZone(int i, int& index) const
{
    index = -1;
    const int n = GetZoneCount();
    // Neither the exit zone nor the first inner zone can have a result: the exit is not accepted
    // as a start, and nothing inner lies before zone 1.
    if (i <= 1 || i >= n - 1)
        return 0;
    for (int k = i - 1; k >= 1; --k)
        if (IsInnerHeated(k)) {
            index = k;
            return 1;
        }
    return 0;
}

// ---------------------------------------------------------------------------
// Lengths and times

CMillimeters COven::GetLength() const
{
    // The stored length is used only while there are no zones; otherwise the sum of all zones,
    // timed ones included, takes precedence.
    if (m_zones.empty())
        return m_length;
    double sum = 0.0;
    for (const CZone& zone : m_zones)
        sum += zone.m_length.GetMillimeters();
    return Mm(sum);
}

CMillimeters COven::GetInnerLength() const
{
    double sum = 0.0;
    for (int i = 1; i <= GetZoneCount() - 2; ++i)
        sum += m_zones[static_cast<std::size_t>(i)].m_length.GetMillimeters();
    return Mm(sum);
}

CMillimeters COven::GetUnheatedLeadLength() const
{
    double sum = 0.0;
    // The heated test is part of the loop condition, so unheated zones after the first heated one
    // are not added.
    for (int i = 1; i <= GetZoneCount() - 2 && !IsInnerHeated(i); ++i)
        sum += m_zones[static_cast<std::size_t>(i)].m_length.GetMillimeters();
    return Mm(sum);
}

CMillimeters COven::GetZonesLength(int includeOutside, int includeTimed) const
{
    double sum = 0.0;
    for (const CZone& zone : m_zones)
        if ((includeOutside || zone.m_bInsideOven) && (includeTimed || !zone.m_bTimed))
            sum += zone.m_length.GetMillimeters();
    return Mm(sum);
}

CMilliseconds COven::GetZonesDuration(int includeOutside, int includeTimed) const
{
    long long sum = 0;
    for (const CZone& zone : m_zones)
        if ((includeOutside || zone.m_bInsideOven) && (includeTimed || !zone.m_bTimed))
            sum += zone.m_duration.GetMilliseconds();
    return CMilliseconds(sum);
}

CMillimeters COven::GetZonesLengthFrom(int first, int count) const
{
    double sum = 0.0;
    for (int i = first; i < first + count; ++i)
        if (const CZone* zone = GetZone(i))
            sum += zone->m_length.GetMillimeters();
    return Mm(sum);
}

CMillimeters COven::GetOverallLength(int includeEntry, int includeExit) const
{
    const int n = GetZoneCount();
    if (n < 2)
        return Mm(0.0);
    double sum = 0.0;
    if (includeEntry)
        sum += m_zones.front().m_length.GetMillimeters();
    if (includeExit)
        sum += m_zones.back().m_length.GetMillimeters();
    if (n >= 3) {
        const CZone& last = m_zones[static_cast<std::size_t>(n - 2)];
        // The end of the last inner zone serves as the inner length. It rests on up-to-date
        // starts, and with starts from RecalculateZonePositions, earlier timed zones add no
        // length.
        sum += last.m_startPosition.GetMillimeters() + last.m_length.GetMillimeters();
    }
    return Mm(sum);
}

// ---------------------------------------------------------------------------
// Mimics

int COven::GetMimicCount() const
{
    return static_cast<int>(m_mimics.size());
}

CMimic* COven::GetMimic(int i)
{
    return i >= 0 && i < GetMimicCount() ? &m_mimics[static_cast<std::size_t>(i)] : nullptr;
}

const CMimic* COven::GetMimic(int i) const
{
    return i >= 0 && i < GetMimicCount() ? &m_mimics[static_cast<std::size_t>(i)] : nullptr;
}

int COven::AddMimic(const CMimic& mimic)
{
    m_mimics.push_back(mimic);
    return GetMimicCount() - 1;
}

int COven::InsertMimic(int index, const CMimic& mimic)
{
    // As with zones, an index equal to the count is refused; AddMimic appends.
    if (index < 0 || index >= GetMimicCount())
        return 0;
    m_mimics.insert(m_mimics.begin() + index, mimic);
    return 1;
}

int COven::SetMimic(int index, const CMimic& mimic)
{
    if (index < 0 || index >= GetMimicCount())
        return 0;
    m_mimics[static_cast<std::size_t>(index)] = mimic;
    return 1;
}

int COven::RemoveMimic(int index)
{
    if (index < 0 || index >= GetMimicCount())
        return 0;
    m_mimics.erase(m_mimics.begin() + index);
    return 1;
}

void COven::RemoveAllMimics()
{
    m_mimics.clear();
}

// Returns milliseconds for a timed oven type and millimetres otherwise, so such values may only be
// compared while the type stays the same.
double COven::GetMimicPlace(const CMimic& mimic) const
{
    if (IsTimedOvenType(m_nOvenType))
        return mimic.GetTime().GetMillisecondsAsDouble();
    return mimic.GetPosition().GetMillimeters();
}

void COven::SetMimicPlace(CMimic& mimic, double value) const
{
    // The cast drops fractions of a millisecond: 1500.9 becomes 1500. The mimic's position is not
    // changed in this case.
    if (IsTimedOvenType(m_nOvenType))
        mimic.SetTime(CMilliseconds(static_cast<long long>(value)));
    else
        mimic.SetPosition(Mm(value));
}

int COven::SortMimics()
{
    auto placesText = [this]() {
        std::string text;
        char buffer[64];
        for (const CMimic& mimic : m_mimics) {
            std::snprintf(buffer, sizeof buffer, "%.1f", GetMimicPlace(mimic));
            text += buffer;
        }
        return text;
    };
    // The places are noted as text before and after sorting to tell whether the order changed.
    // Places that print alike with one decimal, such as 10.01 and 10.04, do not count as a change.
    const std::string before = placesText();
    // The stable sort keeps mimics at the same place in their present order.
    std::stable_sort(m_mimics.begin(), m_mimics.end(),
                     [this](const CMimic& a, const CMimic& b) { return GetMimicPlace(a) < GetMimicPlace(b); });
    return before != placesText() ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Zone groups and labels

void COven::BuildZoneGroups(std::vector<COvenZoneGroup>& groups, const CString& allZonesName) const
{
    groups.clear();
    const int m = GetZoneCount(0, 1);
    CString prefix;
    int number = -1;
    int groupFirst = -1;
    for (int i = 1; i <= m && i < GetZoneCount(); ++i) {
        const CZone& zone = m_zones[static_cast<std::size_t>(i)];
        if (!zone.m_bHeated)
            continue;
        ++number;
        const CString zonePrefix = zone.m_strName.Left(2);
        // A nameless zone leaves the prefix empty, and the next named zone supplies it. The start
        // stays where it was, so the nameless zone joins that group.
        if (prefix.IsEmpty()) {
            prefix = zonePrefix;
            if (groupFirst < 0)
                groupFirst = number;
            continue;
        }
        if (zonePrefix.CompareNoCase(prefix) != 0) {
            // The running number is 0-based and already belongs to the next group, so unchanged it
            // is the 1-based last number of the group being closed.
            groups.emplace_back(prefix, groupFirst + 1, number);
            prefix = zonePrefix;
            groupFirst = number;
        }
    }
    if (number < 0)
        groups.emplace_back(CString(), 1, 1);
    else
        groups.emplace_back(prefix, groupFirst + 1, number + 1);
    groups.emplace_back(allZonesName, 1, GetHeatedZoneCount());
}

void COven::GetZoneLabel(CString& text, int i, int numbersOnly, int useNames, int j) const
{
    text.Empty();
    // Here i and j count inner zones from 0, and adding 1 steps over the entry zone. With all
    // inner zones heated and the fallback format, i = 1 and j = 3 give "Z2-Z4". An unheated first
    // zone leaves the text empty.
    const int h = GetHeatedZoneNumber(i + 1);
    if (h == -1)
        return;
    const int h2 = j >= 0 ? GetHeatedZoneNumber(j + 1) : -1;
    if (numbersOnly) {
        text = FormatNumberedString(kZoneNameId, h + 1, "Zone %d");
        if (h2 >= 0) {
            text += "-";
            text += FormatNumberedString(kZoneNameId, h2 + 1, "Zone %d");
        }
        return;
    }
    auto zoneText = [&](int index, int number) {
        CString label = FormatNumberedString(kZoneLabelId, number, "Z%d");
        const CZone* zone = GetZone(index);
        // The zone's own name replaces the numbered label only when asked for and not empty.
        if (useNames && zone && !zone->m_strName.IsEmpty())
            label = zone->m_strName;
        return label;
    };
    if (GetZone(i + 1)) {
        text = zoneText(i + 1, h + 1);
        if (j >= 0 && GetZone(j + 1)) {
            text += "-";
            text += zoneText(j + 1, h2 + 1);
        }
    }
}

// ---------------------------------------------------------------------------
// Recipe

int COven::OvenTypeOfRecipeType(int recipeType, int currentOvenType)
{
    // The position in the table plus one is the oven type: recipe type 9 gives 1 and recipe type
    // 12 gives 6.
    static const int recipeTypes[] = {9, 8, 7, 10, 11, 12, 13, 14, 15, 16};
    for (int k = 0; k < 10; ++k)
        if (recipeTypes[k] == recipeType)
            return k + 1;
    // An unlisted recipe type resets types 1 to 10 to 0; other current values pass through.
    if (currentOvenType >= 1 && currentOvenType <= 10)
        return 0;
    return currentOvenType;
}

void COven::ApplyZoneSettings(int zoneCount, const std::vector<int>& timedFlags, int recipeType)
{
    // Zones are rebuilt only when the count differs, entry and exit included; with an equal count
    // their names and lengths survive.
    if (zoneCount != GetZoneCount())
        CreateZones(zoneCount);
    for (int i = 0; i < zoneCount && i < GetZoneCount(); ++i)
        m_zones[static_cast<std::size_t>(i)].m_bTimed =
            i < static_cast<int>(timedFlags.size()) ? timedFlags[static_cast<std::size_t>(i)] : 0;
    // Must come after the timed flags are set, because timed zones do not advance the position.
    RecalculateZonePositions();
    m_length = GetLength();
    m_dScale = 1.0;
    m_nCount = 1;
    m_nOvenType = OvenTypeOfRecipeType(recipeType, m_nOvenType);
}

void COven::ApplyOvenSettings(const COvenSettings& settings, int recipeType)
{
    const int count = settings.GetZoneCount();
    std::vector<int> timed(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        CDegreesC first, second;
        int flag = 0;
        // Only the timed flag is used; the two temperatures are read and dropped. A zone whose
        // settings cannot be read counts as not timed.
        if (settings.GetZoneSettings(i, first, second, flag))
            timed[static_cast<std::size_t>(i)] = flag;
    }
    ApplyZoneSettings(count, timed, recipeType);
}

// ---------------------------------------------------------------------------
// Stored form

void COven::ReadZones(CArchive& ar, int z)
{
    auto zones = CModelStorage::OpenSub(CModelStorage::StorageOf(ar), "Zones");
    // The list gets its full size before anything is read, so the zone count matches the record
    // even when the sub-storage cannot be opened.
    m_zones.assign(static_cast<std::size_t>(z), CZone());
    if (!zones)
        return;
    char name[32];
    for (int i = 0; i < z; ++i) {
        // Each zone starts from the defaults: a member that is missing or
        // does not read leaves a default zone, never its neighbour's values.
        CZone zone;
        std::snprintf(name, sizeof name, "Zone%d", i);
        if (CModelStorage::SerializeStream(zones.get(), name, &zone))
            m_zones[static_cast<std::size_t>(i)] = zone;
    }
}

void COven::ReadMimics(CArchive& ar, int k)
{
    auto mimics = CModelStorage::OpenSub(CModelStorage::StorageOf(ar), "Mimics");
    // As with the zones, a mimic that cannot be read keeps its slot as a default one, so later
    // mimics keep their index.
    m_mimics.assign(static_cast<std::size_t>(k), CMimic());
    if (!mimics)
        return;
    char name[32];
    for (int i = 0; i < k; ++i) {
        CMimic mimic;
        std::snprintf(name, sizeof name, "Mimic%d", i);
        if (CModelStorage::SerializeChild(mimics.get(), name, &mimic))
            m_mimics[static_cast<std::size_t>(i)] = mimic;
    }
}

// The archive stream holds the oven's own values and the two counts; zones and mimics live in
// numbered members of the "Zones" and "Mimics" sub-storages. Storing also replaces m_strPassword
// in this object by the form that is written.
void COven::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    char name[32];
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(COven));
        // Writes the length summed from the zones, not m_length, which may be out of date.
        ar << m_strManufacturer << m_strType << m_strComments << GetLength();
        const int z = GetZoneCount();
        // The count is written even without a storage, since loading always reads it.
        ar << z;
        if (z > 0 && storage) {
            auto zones = CModelStorage::OpenSub(storage, "Zones");
            if (!zones)
                AfxThrowArchiveException(CArchiveException::genericException);
            for (int i = 0; i < z; ++i) {
                std::snprintf(name, sizeof name, "Zone%d", i);
                if (!CModelStorage::SerializeStream(zones.get(), name, &m_zones[static_cast<std::size_t>(i)]))
                    AfxThrowArchiveException(CArchiveException::genericException);
            }
        }
        const int k = GetMimicCount();
        ar << k;
        if (k > 0 && storage) {
            auto mimics = CModelStorage::OpenSub(storage, "Mimics");
            if (!mimics)
                AfxThrowArchiveException(CArchiveException::genericException);
            for (int i = 0; i < k; ++i) {
                std::snprintf(name, sizeof name, "Mimic%d", i);
                if (!CModelStorage::SerializeChild(mimics.get(), name, &m_mimics[static_cast<std::size_t>(i)]))
                    AfxThrowArchiveException(CArchiveException::genericException);
            }
        }
        // A password read from an older file is stored as its hash.
        m_strPassword = CDocumentPassword::ForStoring(m_strPassword);
        // The closing 0 is the reserved value that loading consumes from schema 9 on.
        ar << m_bReadOnlyAccepted << m_strPassword << m_strFilePath << m_nSpare << m_nOvenType << m_dScale
           << m_nCount << 0;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(COven), &schema);
    if (schema < 1 || schema > 9)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_strManufacturer >> m_strType >> m_strComments;
    ReadLength(ar, schema, m_length);

    int z = 0;
    ar >> z;
    // The count is checked before it is used as the size of a vector.
    CModelStorage::CheckCount(z);
    m_zones.clear();
    // Bit 1 of the load mask selects the zones and bit 2 the mimics. Skipping either does not
    // disturb the rest, because their data is not in this stream.
    if (z > 0 && (m_nLoadMask & 1))
        ReadZones(ar, z);
    if (schema <= 2) {
        // Records up to schema 2 already contain the end zones but do not mark them as outside.
        // Those of schemas 3 to 5 hold inner zones only, so an entry and an exit zone are added.
        if (!m_zones.empty()) {
            m_zones.front().m_bInsideOven = 0;
            m_zones.back().m_bInsideOven = 0;
        }
    } else if (schema <= 5) {
        CZone entry;
        entry.m_bInsideOven = 0;
        m_zones.insert(m_zones.begin(), entry);
        m_zones.push_back(entry);
    }
    // Keeps the length just read when there are no zones, as GetLength then returns m_length
    // itself.
    m_length = GetLength();
    // The added exit zone starts where the inner zones end. The list cannot be empty here, since
    // two zones were just inserted for these schemas.
    if (schema >= 3 && schema <= 5)
        m_zones.back().m_startPosition = m_length;

    int k = 0;
    ar >> k;
    CModelStorage::CheckCount(k);
    m_mimics.clear();
    if (k > 0 && (m_nLoadMask & 2)) {
        ReadMimics(ar, k);
        // Mimics from records up to schema 7 are not kept, so such an oven loads with none.
        if (schema <= 7)
            m_mimics.clear();
    }

    ar >> m_bReadOnlyAccepted;
    if (schema >= 3)
        ar >> m_strPassword;
    if (schema >= 4)
        ar >> m_strFilePath;
    if (schema >= 5)
        ar >> m_nSpare;
    if (schema >= 7) {
        ar >> m_nOvenType;
        // Types outside 0 to 10 fall back to 0, as do records older than schema 7.
        if (m_nOvenType >= 11 || m_nOvenType < 0)
            m_nOvenType = 0;
    } else {
        m_nOvenType = 0;
    }
    if (schema >= 8)
        ar >> m_dScale >> m_nCount;
    if (schema >= 9) {
        int reserved = 0;
        ar >> reserved;
    }
}
