/*
 * Keeps a run's audit entries in order and moves them to and from the document storage. The
 * trail's own stream holds just the entry count, while each entry is saved in a separate stream
 * named by its index. An entry writes its extras inline after its own fields, so one stream
 * restores it whole. Entries are held by value, and copying one also copies its extras.
 */
#include "kalvix/model/run/records/audit_trail.h"

#include "kalvix/model/documents/model_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>

// The class names given here identify the records in stored files, so renaming a class would break
// the reading of existing ones.
IMPLEMENT_SERIAL(CAuditTrailEntry, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CAuditTrail, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

// Description string ids of event codes 1 to 31.
constexpr UINT kEventStringIds[] = {
    33044, 33045, 33046, 33047, 33048, 33049, 33050, 33051, 33052, 33053, 33054, 33055, 33056, 33057, 33058,
    33059, 33061, 33066, 34108, 34109, 34110, 34111, 34115, 34116, 34107, 34118, 45875, 45876, 45877, 45890,
    58733,
};
// Comes out as 31, taken from the table, so the range check in EventStringId follows when an id is
// appended. The position in the table is the event code less one, so ids must not be reordered.
constexpr int kEventCount = static_cast<int>(sizeof kEventStringIds / sizeof kEventStringIds[0]);

const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

}  // namespace

// ---------------------------------------------------------------------------
// CAuditTrailEntry

CAuditTrailEntry::CAuditTrailEntry() : m_time(COleDateTime::GetCurrentTime()) {}

// Used as the blank that CAuditTrail::Serialize loads into, where the stored time replaces the
// zero one.
CAuditTrailEntry::CAuditTrailEntry(int code, const char* user) : m_strUserName(OrEmpty(user)), m_nEventCode(code)
{
}

CAuditTrailEntry::CAuditTrailEntry(int code, const char* user, const COleDateTime& time)
    : m_time(time), m_strUserName(OrEmpty(user)), m_nEventCode(code)
{
}

// Copying the extras duplicates their alarms too, so the two entries share nothing.
CAuditTrailEntry::CAuditTrailEntry(const CAuditTrailEntry& other)
    : CObject(), m_time(other.m_time), m_strUserName(other.m_strUserName), m_nEventCode(other.m_nEventCode),
      m_extras(other.m_extras)
{
}

CAuditTrailEntry& CAuditTrailEntry::operator=(const CAuditTrailEntry& other)
{
    if (this != &other) {
        m_time = other.m_time;
        m_strUserName = other.m_strUserName;
        m_nEventCode = other.m_nEventCode;
        m_extras = other.m_extras;
    }
    return *this;
}

// Leaves the time and the extras alone. The AddEntry without a time relies on this to keep the
// stamp set by the default constructor.
void CAuditTrailEntry::Set(int code, const char* user)
{
    m_nEventCode = code;
    m_strUserName = OrEmpty(user);
}

void CAuditTrailEntry::Set(int code, const char* user, const COleDateTime& time)
{
    Set(code, user);
    m_time = time;
}

void CAuditTrailEntry::SetExtras(const std::vector<CAuditTrailExtra>* extras)
{
    // GetExtras hands out the entry's own list, so a caller may pass that same list back, and then
    // there is nothing to copy.
    if (extras && extras != &m_extras)
        m_extras = *extras;
}

void CAuditTrailEntry::SetUserName(const char* user)
{
    if (user)
        m_strUserName = user;
}

// Code 1 gives 33044 and code 17 gives 33061. The ids have gaps, so they are looked up and not
// calculated. Codes 0 and 32 give 0.
UINT CAuditTrailEntry::EventStringId(int code)
{
    return code >= 1 && code <= kEventCount ? kEventStringIds[code - 1] : 0;
}

void CAuditTrailEntry::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CAuditTrailEntry));
        ar << m_time << m_strUserName << m_nEventCode << static_cast<int>(m_extras.size());
        for (CAuditTrailExtra& extra : m_extras)
            extra.Serialize(ar);
        return;
    }
    // Every schema of the record holds the same fields.
    ar.ReadClass(RUNTIME_CLASS(CAuditTrailEntry));
    int count = 0;
    ar >> m_time >> m_strUserName >> m_nEventCode >> count;
    // The old extras go first, so a failure further on leaves the entry without extras and not
    // with those of its former content. A count of zero or less means none.
    m_extras.clear();
    if (count <= 0)
        return;
    count = CModelStorage::CheckCount(count);
    // Sized once and filled in place, then moved into the member only after each extra has loaded.
    std::vector<CAuditTrailExtra> extras(static_cast<std::size_t>(count));
    for (CAuditTrailExtra& extra : extras)
        extra.Serialize(ar);
    m_extras = std::move(extras);
}

// ---------------------------------------------------------------------------
// CAuditTrail

CAuditTrail::CAuditTrail(const CAuditTrail& other) : CObject(), m_entries(other.m_entries) {}

CAuditTrail& CAuditTrail::operator=(const CAuditTrail& other)
{
    if (this != &other)
        m_entries = other.m_entries;
    return *this;
}

int CAuditTrail::AddEntry(int code, const char* user, const COleDateTime& time,
                          const std::vector<CAuditTrailExtra>* extras)
{
    CAuditTrailEntry entry;
    entry.Set(code, user, time);
    entry.SetExtras(extras);
    m_entries.push_back(entry);
    return GetCount() - 1;
}

int CAuditTrail::AddEntry(int code, const char* user, const std::vector<CAuditTrailExtra>* extras)
{
    // The default constructor supplies the current time, which the two-argument Set does not
    // touch.
    CAuditTrailEntry entry;
    entry.Set(code, user);
    entry.SetExtras(extras);
    m_entries.push_back(entry);
    return GetCount() - 1;
}

void CAuditTrail::AppendEntry(const CAuditTrailEntry* entry)
{
    // The entry may be one of this trail's own, as push_back copes with an element of its own
    // vector.
    if (entry)
        m_entries.push_back(*entry);
}

// The pointer refers into the vector, so it must not be kept across an append, which may move the
// entries.
CAuditTrailEntry* CAuditTrail::GetEntry(int index)
{
    return index >= 0 && index < GetCount() ? &m_entries[static_cast<std::size_t>(index)] : nullptr;
}

const CAuditTrailEntry* CAuditTrail::GetEntry(int index) const
{
    return index >= 0 && index < GetCount() ? &m_entries[static_cast<std::size_t>(index)] : nullptr;
}

void CAuditTrail::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    char name[32];
    if (ar.IsStoring()) {
        const int count = GetCount();
        // Entries live in streams of their own: without a storage they
        // would be lost while the count said otherwise.
        if (count > 0 && !storage)
            AfxThrowArchiveException(CArchiveException::genericException);
        ar.WriteClass(RUNTIME_CLASS(CAuditTrail));
        // The count goes to the trail's stream ahead of the entries, since the reader needs it to
        // know which stream names to ask for. An empty trail writes 0 and needs no storage.
        ar << count;
        for (int i = 0; i < count; ++i) {
            // The name is built the same way when loading; both must change together. The longest,
            // with a ten-digit index, takes 21 characters with its terminator.
            std::snprintf(name, sizeof name, "AuditTrail%d", i);
            if (!CModelStorage::SerializeStream(storage, name, &m_entries[static_cast<std::size_t>(i)]))
                AfxThrowArchiveException(CArchiveException::genericException);
        }
        return;
    }
    m_entries.clear();
    ar.ReadClass(RUNTIME_CLASS(CAuditTrail));
    int count = 0;
    ar >> count;
    count = CModelStorage::CheckCount(count);
    if (count > 0 && !storage)
        AfxThrowArchiveException(CArchiveException::genericException);
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "AuditTrail%d", i);
        CAuditTrailEntry entry(0, nullptr);
        // A missing or unreadable stream stops the load, as skipping it would shift the later
        // entries to other indexes.
        if (!CModelStorage::SerializeStream(storage, name, &entry))
            AfxThrowArchiveException(CArchiveException::genericException);
        m_entries.push_back(entry);
    }
}
