/*
 * Holds the start conditions in nested lists: a profile owns definitions, and definitions own
 * quantities, with each level copying and comparing through the one below. Storing writes the
 * class record first and the data after it, and loading must follow the same order. The lists go
 * through the stored_list helpers into structured storage, while the plain fields go straight to
 * the archive. The schema number read back tells whether a field added later is present.
 */
#include "kalvix/logger/trigger_profile.h"

#include "kalvix/logger/stored_list.h"

// The number is the schema written with the class record, and VERSIONABLE_SCHEMA lets Serialize
// receive an older one and handle it itself. Another stored field needs a higher number here and a
// matching schema test when loading.
IMPLEMENT_SERIAL(CTriggerQuantity, CObject, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CTriggerDefinitions, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CTriggerProfile, CObject, 2 | VERSIONABLE_SCHEMA)

namespace {

using stored_list::kMostStored;

}  // namespace

void CTriggerQuantity::CopyFrom(const CTriggerQuantity& o)
{
    if (this == &o)
        return;
    m_nType = o.m_nType;
    m_dLevel = o.m_dLevel;
    m_time = o.m_time;
    m_nDefined = o.m_nDefined;
    m_nChannel = o.m_nChannel;
    m_nReserved = o.m_nReserved;
    m_nCombinationMask = o.m_nCombinationMask;
    m_dDuration = o.m_dDuration;
}

// The comparison is exact, also for the floating-point values, and includes the members that
// Serialize does not write. A quantity with a combination mask or a duration can therefore differ
// from its reloaded copy.
bool CTriggerQuantity::operator==(const CTriggerQuantity& o) const
{
    return m_nType == o.m_nType && m_dLevel == o.m_dLevel && m_time == o.m_time && m_nDefined == o.m_nDefined &&
           m_nChannel == o.m_nChannel && m_nReserved == o.m_nReserved && m_nCombinationMask == o.m_nCombinationMask &&
           m_dDuration == o.m_dDuration;
}

void CTriggerQuantity::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CTriggerQuantity));
        ar << m_nType << m_dLevel << m_time << m_nDefined << m_nChannel;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CTriggerQuantity), &schema);
    // Reading into a temporary keeps this object unchanged if the archive throws halfway.
    CTriggerQuantity r;
    ar >> r.m_nType >> r.m_dLevel >> r.m_time >> r.m_nDefined;
    // Schema 1 ends before the channel, so reading it there would consume data that belongs to
    // whatever follows. The channel then stays 0 from the temporary.
    if (schema >= 2)
        ar >> r.m_nChannel;
    // Only the stored fields are taken over. A whole-object copy would also reset the reserved
    // value, the mask and the duration to the temporary's zeros.
    m_nType = r.m_nType;
    m_dLevel = r.m_dLevel;
    m_time = r.m_time;
    m_nDefined = r.m_nDefined;
    m_nChannel = r.m_nChannel;
}

// ---------------------------------------------------------------------------

CTriggerDefinitions::CTriggerDefinitions()
{
    m_endTrigger.SetTriggerType(CTriggerQuantity::typeButton);
}

void CTriggerDefinitions::CopyFrom(const CTriggerDefinitions& other)
{
    if (this == &other)
        return;
    m_quantities = other.m_quantities;
    m_endTrigger = other.m_endTrigger;
}

bool CTriggerDefinitions::operator==(const CTriggerDefinitions& other) const
{
    return m_quantities == other.m_quantities && m_endTrigger == other.m_endTrigger;
}

int CTriggerDefinitions::AddTriggerQuantity(const CTriggerQuantity& quantity)
{
    m_quantities.push_back(quantity);
    return GetCount() - 1;
}

CTriggerQuantity* CTriggerDefinitions::GetTriggerQuantity(int i)
{
    return i >= 0 && i < GetCount() ? &m_quantities[static_cast<std::size_t>(i)] : nullptr;
}

const CTriggerQuantity* CTriggerDefinitions::GetTriggerQuantity(int i) const
{
    return i >= 0 && i < GetCount() ? &m_quantities[static_cast<std::size_t>(i)] : nullptr;
}

// A negative index throws, while one past the end just returns 0. With two quantities, index 1 is
// replaced and gives 1, index 2 gives 0 and index -1 throws.
int CTriggerDefinitions::SetTriggerQuantity(int i, const CTriggerQuantity& quantity)
{
    if (i < 0)
        AfxThrowInvalidArgException();
    if (i >= GetCount())
        return 0;
    m_quantities[static_cast<std::size_t>(i)] = quantity;
    return 1;
}

int CTriggerDefinitions::RemoveTriggerQuantity(int i)
{
    if (i < 0)
        AfxThrowInvalidArgException();
    if (i >= GetCount())
        return 0;
    // Later quantities move down by one, so indexes and pointers obtained before the removal no
    // longer fit.
    m_quantities.erase(m_quantities.begin() + i);
    return 1;
}

void CTriggerDefinitions::Serialize(CArchive& ar)
{
    using stored_list::Place;
    // The storage is obtained before the branch because both directions need it; the second
    // argument tells whether there are any quantities to store.
    CStructuredStorage* storage = stored_list::StorageFor(ar, !m_quantities.empty());
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CTriggerDefinitions));
        stored_list::Store(ar, storage, Place::stream, "TriggerDefinition", m_quantities);
        return;
    }
    ar.ReadClass(RUNTIME_CLASS(CTriggerDefinitions));
    // The old list is replaced only once loading has returned. The end trigger keeps its present
    // value.
    m_quantities = stored_list::Load<CTriggerQuantity>(ar, storage, Place::stream, "TriggerDefinition", kMostStored);
}

// ---------------------------------------------------------------------------

void CTriggerProfile::CopyFrom(const CTriggerProfile& other)
{
    if (this == &other)
        return;
    m_nProfileSetting = other.m_nProfileSetting;
    m_definitions = other.m_definitions;
}

bool CTriggerProfile::operator==(const CTriggerProfile& other) const
{
    return m_nProfileSetting == other.m_nProfileSetting && m_definitions == other.m_definitions;
}

int CTriggerProfile::AddTriggerDefinitions(const CTriggerDefinitions& definitions)
{
    m_definitions.push_back(definitions);
    return GetCount() - 1;
}

CTriggerDefinitions* CTriggerProfile::GetTriggerDefinitions(int i)
{
    return i >= 0 && i < GetCount() ? &m_definitions[static_cast<std::size_t>(i)] : nullptr;
}

const CTriggerDefinitions* CTriggerProfile::GetTriggerDefinitions(int i) const
{
    return i >= 0 && i < GetCount() ? &m_definitions[static_cast<std::size_t>(i)] : nullptr;
}

int CTriggerProfile::SetTriggerDefinitionsAt(int i, const CTriggerDefinitions& definitions)
{
    if (i < 0)
        AfxThrowInvalidArgException();
    if (i >= GetCount())
        return 0;
    m_definitions[static_cast<std::size_t>(i)] = definitions;
    return 1;
}

int CTriggerProfile::RemoveTriggerDefinitions(int i)
{
    if (i < 0)
        AfxThrowInvalidArgException();
    if (i >= GetCount())
        return 0;
    m_definitions.erase(m_definitions.begin() + i);
    return 1;
}

void CTriggerProfile::Serialize(CArchive& ar)
{
    using stored_list::Place;
    CStructuredStorage* storage = stored_list::StorageFor(ar, !m_definitions.empty());
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CTriggerProfile));
        // Each definition needs a storage of its own rather than a stream, because it writes its
        // quantities as streams in turn.
        stored_list::Store(ar, storage, Place::storage, "TriggerProfile", m_definitions);
        ar << m_nProfileSetting;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CTriggerProfile), &schema);
    std::vector<CTriggerDefinitions> definitions =
        stored_list::Load<CTriggerDefinitions>(ar, storage, Place::storage, "TriggerProfile", kMostStored);
    // Profiles of schema 1 carry no setting and get 0, whatever the object held before.
    int setting = 0;
    if (schema >= 2)
        ar >> setting;
    // Both members are assigned after the last read, so a failed load cannot pair a new list with
    // an old setting.
    m_definitions = std::move(definitions);
    m_nProfileSetting = setting;
}
