/*
 * Keeps an ordered list of probes, where bit 0 of a probe's interval mask says whether it is
 * enabled; the default build, the enabled mask and the enabled count rest on that bit. Indexes are
 * positions in the list and shift on removal. A stored profile is split: the archive record holds
 * the probe count and configuration code, while each probe has a stream of its own, so loading
 * draws on both.
 */
#include "kalvix/logger/probe_profile.h"

#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>
#include <set>

IMPLEMENT_SERIAL(CProbeProfile, CObject, 2 | VERSIONABLE_SCHEMA)

bool IsStandardProbeType(int probeType)
{
    // Codes 7 and 8 fall between the two ranges, so CountProbeTypes passes over them.
    return (probeType >= 0 && probeType <= 6) || (probeType >= 9 && probeType <= 15);
}

// The copy constructor and assignment both come through here, so a new member must be added here
// and in operator==.
void CProbeProfile::CopyFrom(const CProbeProfile& other)
{
    if (this == &other)
        return;
    m_probes = other.m_probes;
    m_nSettingA = other.m_nSettingA;
    m_nConfigurationCode = other.m_nConfigurationCode;
    m_nSettingC = other.m_nSettingC;
    m_groupCounts = other.m_groupCounts;
}

bool CProbeProfile::operator==(const CProbeProfile& other) const
{
    return m_probes == other.m_probes && m_nSettingA == other.m_nSettingA &&
           m_nConfigurationCode == other.m_nConfigurationCode && m_nSettingC == other.m_nSettingC &&
           m_groupCounts == other.m_groupCounts;
}

int CProbeProfile::AddProbe(const CProbe& probe)
{
    // Growing the vector can move its elements, so a pointer from GetProbe must not be kept across
    // an add.
    m_probes.push_back(probe);
    return GetProbeCount() - 1;
}

CProbe* CProbeProfile::GetProbe(int i)
{
    return i >= 0 && i < GetProbeCount() ? &m_probes[static_cast<std::size_t>(i)] : nullptr;
}

const CProbe* CProbeProfile::GetProbe(int i) const
{
    return i >= 0 && i < GetProbeCount() ? &m_probes[static_cast<std::size_t>(i)] : nullptr;
}

int CProbeProfile::GetProbeCopy(int i, CProbe* out) const
{
    if (i < 0)
        AfxThrowInvalidArgException();
    if (i >= GetProbeCount())
        return 0;
    if (out)
        *out = m_probes[static_cast<std::size_t>(i)];
    return 1;
}

int CProbeProfile::RemoveProbe(int i)
{
    if (i < 0)
        AfxThrowInvalidArgException();
    if (i >= GetProbeCount())
        return 0;
    m_probes.erase(m_probes.begin() + i);
    return 1;
}

void CProbeProfile::BuildDefaultProbes(int count, int enabledCount)
{
    m_probes.clear();
    for (int i = 0; i < count; ++i) {
        CProbe probe;
        // Counts of 4 and 2 give four probes with 0 and 1 enabled, which GetEnabledMask reads as
        // 3.
        probe.SetIntervalMaskBit(0, i < enabledCount ? 1 : 0);
        m_probes.push_back(probe);
    }
}

void CProbeProfile::SetEnabledMask(unsigned mask)
{
    // The remainder keeps the shift below 32; probe 32 therefore takes bit 0, like probe 0.
    for (std::size_t i = 0; i < m_probes.size(); ++i)
        m_probes[i].SetIntervalMaskBit(0, (mask >> (i % 32)) & 1u ? 1 : 0);
}

unsigned CProbeProfile::GetEnabledMask() const
{
    unsigned mask = 0;
    for (std::size_t i = 0; i < m_probes.size(); ++i)
        if (m_probes[i].IsIntervalMaskBitSet(0))
            mask |= 1u << (i % 32);
    return mask;
}

int CProbeProfile::CountEnabled() const
{
    int n = 0;
    for (const CProbe& p : m_probes)
        n += p.IsIntervalMaskBitSet(0) ? 1 : 0;
    return n;
}

int CProbeProfile::GetLastEnabledIndex() const
{
    for (int i = GetProbeCount() - 1; i >= 0; --i)
        if (m_probes[static_cast<std::size_t>(i)].IsIntervalMaskBitSet(0))
            return i;
    return -1;
}

int CProbeProfile::CountProbeTypes() const
{
    // The set drops repeats: types 2, 2, 9 and 8 count as 2, since 8 is not standard.
    std::set<int> types;
    for (const CProbe& p : m_probes)
        if (IsStandardProbeType(p.GetProbeType()))
            types.insert(p.GetProbeType());
    return static_cast<int>(types.size());
}

unsigned CProbeProfile::GetGroupCount(int i) const
{
    // Reading outside the list gives 0, while SetGroupCount throws there.
    return i >= 0 && i < GetGroupCountCount() ? m_groupCounts[static_cast<std::size_t>(i)] : 0;
}

void CProbeProfile::SetGroupCount(int i, unsigned count)
{
    if (i < 0 || i >= GetGroupCountCount())
        AfxThrowInvalidArgException();
    m_groupCounts[static_cast<std::size_t>(i)] = count;
}

void CProbeProfile::ResetGroupCounts(int n)
{
    m_groupCounts.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0u);
}

void CProbeProfile::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = CStructuredStorage::FromArchive(ar);
    char name[32];
    if (ar.IsStoring()) {
        // An empty profile needs no storage, because the loop below, which uses the pointer
        // unchecked, then never runs.
        if (!storage && !m_probes.empty())
            AfxThrowArchiveException(CArchiveException::genericException);
        ar.WriteClass(RUNTIME_CLASS(CProbeProfile));
        ar << GetProbeCount();
        for (int i = 0; i < GetProbeCount(); ++i) {
            std::snprintf(name, sizeof name, "Probe%d", i);
            if (!storage->SerializeStream(name, &m_probes[static_cast<std::size_t>(i)]))
                AfxThrowArchiveException(CArchiveException::genericException);
        }
        ar << m_nConfigurationCode;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CProbeProfile), &schema);
    int count = 0;
    ar >> count;
    // The count comes from the file, so it is bounded before it sizes the vector.
    if (count < 0 || count > 100000)
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<CProbe> probes(static_cast<std::size_t>(count));
    for (int i = 0; i < count && storage; ++i) {
        // A missing stream leaves the default channel.
        std::snprintf(name, sizeof name, "Probe%d", i);
        // Reading into a local keeps a half-read probe out of the list when the stream fails.
        CProbe probe;
        if (storage->SerializeStream(name, &probe))
            probes[static_cast<std::size_t>(i)] = probe;
    }
    // Schema 1 records hold no configuration code and load as 0.
    int code = 0;
    if (schema >= 2)
        ar >> code;
    // The members change only here, so an exception while reading leaves the profile as it was.
    m_probes = std::move(probes);
    m_nConfigurationCode = code;
}
