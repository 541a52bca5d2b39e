/*
 * Describes one probe's position, number and optional calibration on top of the CProbe data, and
 * stores arrays of such entries. An entry owns its calibration, so copies duplicate it and
 * SetCalibration deletes the one it replaces. Saving writes the base part first, then the
 * position, a calibration flag and the number, with the calibration in a stream of its own.
 * Loading takes three schemas, and the array loader fills in numbers that are 0.
 */
#include "kalvix/model/process/probe_map_entry.h"

#include "kalvix/logger/probe_calibration.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>

IMPLEMENT_SERIAL(CProbeMapEntry, CProbe, 3 | VERSIONABLE_SCHEMA)

CProbeMapEntry::CProbeMapEntry(const CProbeMapEntry& other) : CProbe(other)
{
    m_x = other.m_x;
    m_y = other.m_y;
    m_z = other.m_z;
    m_nProbeNumber = other.m_nProbeNumber;
    // A new object is needed because each entry deletes its own calibration.
    m_pCalibration = other.m_pCalibration ? new CProbeCalibration(*other.m_pCalibration) : nullptr;
}

CProbeMapEntry& CProbeMapEntry::operator=(const CProbeMapEntry& other)
{
    if (this == &other)
        return *this;
    CProbe::operator=(other);
    m_x = other.m_x;
    m_y = other.m_y;
    m_z = other.m_z;
    m_nProbeNumber = other.m_nProbeNumber;
    SetCalibration(other.m_pCalibration ? new CProbeCalibration(*other.m_pCalibration) : nullptr);
    return *this;
}

CProbeMapEntry::~CProbeMapEntry()
{
    delete m_pCalibration;
}

void CProbeMapEntry::SetCalibration(CProbeCalibration* calibration)
{
    // Passing the calibration already held must not delete it, since the pointer is kept on the
    // next line.
    if (calibration != m_pCalibration)
        delete m_pCalibration;
    m_pCalibration = calibration;
}

bool CProbeMapEntry::IsEqual(const CProbeMapEntry& other) const
{
    if (this == &other)
        return true;
    if (!(CProbe::operator==(other)) || !(m_x == other.m_x) || !(m_y == other.m_y) || !(m_z == other.m_z) ||
        m_nProbeNumber != other.m_nProbeNumber)
        return false;
    // Two entries without calibration match here; with only one present they differ. Past this
    // point both pointers can be dereferenced.
    if (!m_pCalibration || !other.m_pCalibration)
        return !m_pCalibration && !other.m_pCalibration;
    return *m_pCalibration == *other.m_pCalibration;
}

bool CProbeMapEntry::HasSamePosition(const CProbeMapEntry* other) const
{
    return other && m_x == other->m_x && m_y == other->m_y && m_z == other->m_z;
}

bool CProbeMapEntry::HasSameProbeNumber(const CProbeMapEntry* other) const
{
    return other && m_nProbeNumber == other->m_nProbeNumber;
}

void CProbeMapEntry::Serialize(CArchive& ar)
{
    // The base data comes ahead of this class's own tag in both directions, so this call has to
    // stay first.
    CProbe::Serialize(ar);
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CProbeMapEntry));
        ar << m_x << m_y << m_z;
        int flag = 0;
        // The flag turns 1 only after the stream has been written; without a storage it stays 0
        // and the calibration is left out.
        if (m_pCalibration && storage && CModelStorage::SerializeStream(storage, "ProbeCalibration", m_pCalibration))
            flag = 1;
        ar << flag << m_nProbeNumber;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CProbeMapEntry), &schema);
    if (schema < 1 || schema > 3)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // The order x, y, z matches the save branch. Schema 1 kept each as a whole number of
    // millimetres, so 12 becomes 12.0 mm; later schemas read the full value.
    CMillimeters* positions[] = {&m_x, &m_y, &m_z};
    for (CMillimeters* position : positions) {
        if (schema == 1) {
            int mm = 0;
            ar >> mm;
            position->SetValue(static_cast<double>(mm), kLengthMillimeters);
        } else {
            ar >> *position;
        }
    }
    SetCalibration(nullptr);
    int flag = 0;
    ar >> flag;
    if (flag == 1) {
        auto* calibration = new CProbeCalibration;
        // A calibration that cannot be read is put back to its defaults, so the entry still has
        // one but no half-read values.
        if (storage && !CModelStorage::SerializeStream(storage, "ProbeCalibration", calibration))
            *calibration = CProbeCalibration();
        SetCalibration(calibration);
    }
    // Schemas 1 and 2 have no probe number. The 0 set for them is what LoadProbeMapEntries later
    // replaces.
    if (schema >= 3)
        ar >> m_nProbeNumber;
    else
        m_nProbeNumber = 0;
}

bool StoreProbeMapEntries(int n, CStructuredStorage* storage, std::vector<CProbeMapEntry>& entries)
{
    auto probes = CModelStorage::OpenSub(storage, "Probes");
    if (!probes)
        return false;
    char name[32];
    for (int i = 0; i < n && i < static_cast<int>(entries.size()); ++i) {
        std::snprintf(name, sizeof name, "Probe%d", i);
        // The first entry that fails ends the saving, and the caller gets false.
        if (!CModelStorage::SerializeChild(probes.get(), name, &entries[static_cast<std::size_t>(i)]))
            return false;
    }
    return true;
}

void LoadProbeMapEntries(int n, CStructuredStorage* storage, std::vector<CProbeMapEntry>& entries)
{
    auto probes = CModelStorage::OpenSub(storage, "Probes");
    char name[32];
    for (int i = 0; i < n && i < static_cast<int>(entries.size()); ++i) {
        // Every element starts from the defaults: a missing or damaged
        // member never takes the previous entry's values.
        CProbeMapEntry entry;
        std::snprintf(name, sizeof name, "Probe%d", i);
        if (probes && !CModelStorage::SerializeChild(probes.get(), name, &entry))
            entry = CProbeMapEntry();
        // Indexes start at 0 and probe numbers at 1, so an unnumbered entry from Probe2 becomes
        // number 3.
        if (entry.m_nProbeNumber == 0)
            entry.m_nProbeNumber = i + 1;
        entries[static_cast<std::size_t>(i)] = entry;
    }
}
