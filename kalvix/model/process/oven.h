// The line a product travels through: its zones, the mimics along it, its
// texts, type code and password.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <vector>

// CMimic stays an incomplete type here although COven keeps a std::vector of it. That is why
// COven's constructors, destructor and mimic functions are only declared in the class: creating,
// copying, destroying or even counting the elements needs the full definition of CMimic.
class CMimic;
class COvenSettings;

// One stretch of the line, carrying both a length with a start position and a duration with a
// start time; the oven's type code decides which pair describes it. Zones are held by value in
// COven::m_zones, so the class declares its own copy operations, which CObject does not offer. A
// new field has to be considered in copying, IsEqual and Serialize alike.
class CZone : public CObject
{
    // Loading creates the object first and fills it afterwards, so a constructor without arguments
    // must remain.
    DECLARE_SERIAL(CZone)
public:
    CZone() = default;
    CZone(const CZone& other);
    CZone& operator=(const CZone& other);
    ~CZone() override = default;

    bool IsEqual(const CZone& other) const;

    CString GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    const CMillimeters& GetLength() const { return m_length; }
    // Changes this zone only. The start positions of the zones behind it are stored values, not
    // sums, so they are out of step until they are set again.
    void SetLength(const CMillimeters& length) { m_length = length; }
    const CMillimeters& GetStartPosition() const { return m_startPosition; }
    void SetStartPosition(const CMillimeters& position) { m_startPosition = position; }
    const CMilliseconds& GetDuration() const { return m_duration; }
    void SetDuration(const CMilliseconds& duration) { m_duration = duration; }
    const CMilliseconds& GetStartTime() const { return m_startTime; }
    void SetStartTime(const CMilliseconds& time) { m_startTime = time; }
    int IsHeated() const { return m_bHeated; }
    void SetHeated(int heated) { m_bHeated = heated; }
    const CDegreesC& GetFirstTemperature() const { return m_firstTemperature; }
    void SetFirstTemperature(const CDegreesC& t) { m_firstTemperature = t; }
    const CDegreesC& GetSecondTemperature() const { return m_secondTemperature; }
    void SetSecondTemperature(const CDegreesC& t) { m_secondTemperature = t; }
    // The zone's allowed set-point range lives in its two set temperatures:
    // the first is the highest set point, the second the lowest. Both 0
    // means the zone sets no range of its own.
    const CDegreesC& GetMinimumTemperature() const { return m_secondTemperature; }
    // Shares its storage with SetSecondTemperature, so whichever is called last wins. A range of
    // 150 to 250 degrees is held as first = 250 and second = 150; the setters do not compare the
    // two, so the caller keeps them in that order.
    void SetMinimumTemperature(const CDegreesC& t) { m_secondTemperature = t; }
    const CDegreesC& GetMaximumTemperature() const { return m_firstTemperature; }
    void SetMaximumTemperature(const CDegreesC& t) { m_firstTemperature = t; }
    int IsTimedZone() const { return m_bTimed; }
    void SetTimedZone(int timed) { m_bTimed = timed; }
    int IsInsideOven() const { return m_bInsideOven; }
    void SetInsideOven(int inside) { m_bInsideOven = inside; }
    CMillimeters GetMidPosition() const;
    CMilliseconds GetMidTime() const;

    void Serialize(CArchive& ar) override;

    CString m_strName;
    CMillimeters m_length;
    CMillimeters m_startPosition;
    // A new zone lasts one minute, is heated and lies inside the oven. Code that needs anything
    // else must set it after construction.
    CMilliseconds m_duration{60000};
    CMilliseconds m_startTime;
    int m_bHeated = 1;
    CDegreesC m_firstTemperature;
    CDegreesC m_secondTemperature;
    int m_bTimed = 0;
    int m_bInsideOven = 1;
};

// Gives a name to a run of heated zones. The numbers count heated zones from 1 and are not indices
// into COven::m_zones: with zones heated, unheated, heated, the second heated zone has number 2
// and index 2, while the first has number 1 and index 0.
class COvenZoneGroup
{
public:
    COvenZoneGroup() = default;
    COvenZoneGroup(const CString& name, int first, int last) : m_strName(name), m_nFirst(first), m_nLast(last) {}
    virtual ~COvenZoneGroup() = default;
    CString m_strName;
    // Since numbering starts at 1, the default 0 refers to no zone.
    int m_nFirst = 0;   // heated-zone numbers, from 1
    int m_nLast = 0;
};

// Oven type codes 1, 2, 6, 8 and 10 give zones as times.
bool IsTimedOvenType(int type);
bool IsLengthOvenType(int type);
bool IsOvenTypeThreeOrFive(int type);
// The string id of an oven type's name for an installation's product family
// (3 reflow, 4 kiln name types 0 and 1 their own way); 0 for an unknown code.
unsigned OvenTypeNameId(int type, int productFamily);
int FindZoneGroupName(const std::vector<COvenZoneGroup>* groups, int first, int last, CString& name);
int FindZoneGroupRange(const std::vector<COvenZoneGroup>* groups, const CString& name, int& first, int& last);

class COven;
// Owns its zones and mimics by value in vectors. A pointer to an element stops being valid once
// the vector grows or an element before it is inserted or removed, so fetch it again after such a
// change.
class COven : public CObject
{
    DECLARE_SERIAL(COven)
public:
    COven();
    COven(const COven& other);
    COven& operator=(const COven& other);
    ~COven() override;

    // Clone and CopyFrom are virtual so that an object of a derived class can be copied through a
    // COven pointer. The copy constructor and assignment see only the COven part and would cut the
    // rest off.
    virtual COven* Clone() const;
    virtual void CopyFrom(const COven& source);
    bool IsEqual(const COven& other) const;
    void Reset();

    int GetOvenTypeCode() const { return m_nOvenType; }
    // Only the code changes. The zones keep their lengths and durations, yet HasZoneLengths and
    // HasZoneTimes give their new answer at once.
    void SetOvenTypeCode(int type) { m_nOvenType = type; }
    CString GetManufacturer() const { return m_strManufacturer; }
    void SetManufacturer(const CString& text) { m_strManufacturer = text; }
    CString GetType() const { return m_strType; }
    void SetType(const CString& text) { m_strType = text; }
    CString GetComments() const { return m_strComments; }
    void SetComments(const CString& text) { m_strComments = text; }
    // Returns the length field as it was last set, without adding up zones. It can therefore
    // differ from GetLength, which returns its result by value.
    const CMillimeters& GetStoredLength() const { return m_length; }
    void SetLength(const CMillimeters& length) { m_length = length; }
    CString GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const CString& path) { m_strFilePath = path; }
    CString GetPassword() const { return m_strPassword; }
    void SetPassword(const CString& typed);
    bool IsPasswordProtected() const { return !m_strPassword.IsEmpty(); }
    int CheckPassword(const CString& typed) const;
    // A flag apart from the password: setting it leaves m_strPassword in place, so
    // IsPasswordProtected still returns true for an unlocked oven.
    int IsUnlocked() const { return m_bUnlocked; }
    void SetUnlocked(int unlocked) { m_bUnlocked = unlocked; }
    // The lock flag of the document functions: a locked oven is never warned
    // about a read-only file.
    int IsLocked() const { return m_bReadOnlyAccepted; }
    // Reads the same field as IsLocked, so SetReadOnlyAccepted changes both answers. Neither is
    // the opposite of IsUnlocked, which has a field of its own; an oven can be locked and unlocked
    // at once in these terms.
    int IsReadOnlyAccepted() const { return m_bReadOnlyAccepted; }
    void SetReadOnlyAccepted(int accepted) { m_bReadOnlyAccepted = accepted; }
    int GetSpare() const { return m_nSpare; }
    void SetSpare(int spare) { m_nSpare = spare; }
    double GetScale() const { return m_dScale; }
    void SetScale(double scale) { m_dScale = scale; }
    int GetCount() const { return m_nCount; }
    void SetCount(int count) { m_nCount = count; }
    int GetLoadMask() const { return m_nLoadMask; }
    void SetLoadMask(int mask) { m_nLoadMask = mask; }
    bool HasZoneLengths() const { return IsLengthOvenType(m_nOvenType); }
    // Defined as the negation of HasZoneLengths, so exactly one of the two holds. A code that
    // IsLengthOvenType does not accept counts as giving times, even if IsTimedOvenType does not
    // list it.
    bool HasZoneTimes() const { return !HasZoneLengths(); }

    // Zones.
    CZone* GetZone(int i);
    const CZone* GetZone(int i) const;
    int GetZoneCount(int mode, int includeTimed) const;
    // Counts all zones, whether heated, timed or outside the oven, and is the upper limit for zone
    // indices. The cast to int keeps comparisons with a negative index signed.
    int GetZoneCount() const { return static_cast<int>(m_zones.size()); }
    int GetHeatedZoneCount() const;
    int GetTimedZoneCount() const;
    int AddZone(const CZone& zone);
    int InsertZone(int index, const CZone& zone);
    int SetZone(int index, const CZone& zone);
    int RemoveZone(int index);
    void RemoveZones(int innerOnly);
    void TrimInnerZones(int k);
    int IsZoneHeated(int i) const;
    void SetZoneHeated(int i, int heated);
    bool IsLastInnerZoneUnheated() const;
    int GetZoneSetTemperatures(int i, double& first, double& second) const;
    int GetFirstInsideZoneIndex() const;
    void CreateZones(int n);
    void InsertNewZone(int index, unsigned nameFormatId, double lengthMm, long long durationMs);
    int CanToggleZoneHeated(int i);
    void RecalculateZonePositions();
    void DeriveZoneSizesFromStarts();
    void SetLengthFromZones();
    int FindZoneAtPosition(const CMillimeters& position, int& index) const;

    // Heated-zone navigation.
    int GetHeatedZoneNumber(int i) const;
    int GetHeatedZoneIndex(int k) const;
    int FindFirstHeatedZone(int& index) const;
    int FindLastHeatedZone(int& index) const;
    int FindNextHeatedZone(int i, int& index) const;
    // The index found is dropped and only the return value is passed on. As k is uninitialized,
    // FindNextHeatedZone must not read its index argument before writing it; the same holds for
    // FindPreviousHeatedZone below.
    int HasNextHeatedZone(int i) const { int k; return FindNextHeatedZone(i, k); }
    int FindPreviousHeatedZone(int i, int& index) const;
    int HasPreviousHeatedZone(int i) const { int k; return FindPreviousHeatedZone(i, k); }

    // Lengths and times.
    CMillimeters GetLength() const;
    CMillimeters GetInnerLength() const;
    CMillimeters GetUnheatedLeadLength() const;
    CMillimeters GetZonesLength(int includeOutside, int includeTimed) const;
    CMilliseconds GetZonesDuration(int includeOutside, int includeTimed) const;
    CMillimeters GetZonesLengthFrom(int first, int count) const;
    CMillimeters GetOverallLength(int includeEntry, int includeExit) const;

    // Mimics.
    int GetMimicCount() const;
    CMimic* GetMimic(int i);
    const CMimic* GetMimic(int i) const;
    int AddMimic(const CMimic& mimic);
    int InsertMimic(int index, const CMimic& mimic);
    int SetMimic(int index, const CMimic& mimic);
    int RemoveMimic(int index);
    void RemoveAllMimics();
    double GetMimicPlace(const CMimic& mimic) const;
    void SetMimicPlace(CMimic& mimic, double value) const;
    int SortMimics();

    // Zone groups and labels.
    void BuildZoneGroups(std::vector<COvenZoneGroup>& groups, const CString& allZonesName) const;
    void GetZoneLabel(CString& text, int i, int numbersOnly, int useNames, int j = -1) const;

    // The oven part of applying a recipe: the zone count, the zones' timed
    // flags (one entry per zone) and the recipe type decide the zones and
    // the oven type.
    void ApplyZoneSettings(int zoneCount, const std::vector<int>& timedFlags, int recipeType);
    // Static, so it has no oven to consult or change: the caller passes the present type in and
    // stores the result itself.
    static int OvenTypeOfRecipeType(int recipeType, int currentOvenType);
    // The same from a recipe's zone settings: zone count and timed flags (the
    // set temperatures are not copied into the zones).
    void ApplyOvenSettings(const COvenSettings& settings, int recipeType);

    // One function serves both loading and saving, with the archive telling the direction. Values
    // must be read in the order they were written.
    void Serialize(CArchive& ar) override;

    int m_nOvenType = 0;
    CString m_strManufacturer;
    CString m_strType;
    CString m_strComments;
    CMillimeters m_length;
    // The position in this vector is the zone index used by the functions above.
    std::vector<CZone> m_zones;
    std::vector<CMimic> m_mimics;
    int m_bReadOnlyAccepted = 0;
    CString m_strPassword;
    CString m_strFilePath;
    int m_nSpare = 0;
    int m_bUnlocked = 0;
    double m_dScale = 1.0;
    int m_nCount = 1;
    // -1 has all bits set, so a test for any single bit succeeds until a narrower mask is set.
    int m_nLoadMask = -1;

private:
    // Accepts 0 up to the zone count minus 1: with three zones, 0 to 2. An oven without zones
    // rejects every index.
    bool ValidZone(int i) const { return i >= 0 && i < GetZoneCount(); }
    bool IsInnerHeated(int i) const;
    void ReadZones(CArchive& ar, int z);
    void ReadMimics(CArchive& ar, int k);
};

// A text from the string table with its "%d" replaced by the number.
CString FormatNumberedString(unsigned id, int number, const char* fallback);
