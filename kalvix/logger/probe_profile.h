// The ordered list of channels a reset programs or a logger reports, with a
// few channel settings and the channel counts of the input modules.
#pragma once

#include "kalvix/logger/probe.h"
#include "platform/afx/object.h"

#include <vector>

class CArchive;

class CProbeProfile : public CObject
{
    DECLARE_SERIAL(CProbeProfile)
public:
    CProbeProfile() = default;
    CProbeProfile(const CProbeProfile& other) : CObject() { CopyFrom(other); }
    CProbeProfile& operator=(const CProbeProfile& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~CProbeProfile() override = default;
    void CopyFrom(const CProbeProfile& other);
    bool operator==(const CProbeProfile& other) const;

    int AddProbe(const CProbe& probe);
    int GetProbeCount() const { return static_cast<int>(m_probes.size()); }
    // Null outside the list.
    CProbe* GetProbe(int i);
    const CProbe* GetProbe(int i) const;
    // 0 at or past the end; a negative index raises the invalid-argument
    // exception.
    int GetProbeCopy(int i, CProbe* out) const;
    int RemoveProbe(int i);
    void RemoveAllProbes() { m_probes.clear(); }
    void BuildDefaultProbes(int count, int enabledCount);
    void SetEnabledMask(unsigned mask);
    unsigned GetEnabledMask() const;
    int CountEnabled() const;
    int GetLastEnabledIndex() const;
    int CountProbeTypes() const;

    int GetChannelSettingA() const { return m_nSettingA; }
    void SetChannelSettingA(int v) { m_nSettingA = v; }
    int GetProfileFlag() const { return m_nConfigurationCode; }
    void SetProfileFlag(int v) { m_nConfigurationCode = v; }
    int GetChannelSettingC() const { return m_nSettingC; }
    void SetChannelSettingC(int v) { m_nSettingC = v; }

    void AddGroupCount(unsigned count) { m_groupCounts.push_back(count); }
    unsigned GetGroupCount(int i) const;
    void SetGroupCount(int i, unsigned count);
    int GetGroupCountCount() const { return static_cast<int>(m_groupCounts.size()); }
    void ClearGroupCounts() { m_groupCounts.clear(); }
    void ResetGroupCounts(int n);

    // Each channel goes to stream "Probe%d" of the profile's storage.
    void Serialize(CArchive& ar) override;

private:
    std::vector<CProbe> m_probes;
    int m_nSettingA = 0;
    int m_nConfigurationCode = 0;
    int m_nSettingC = 0;
    std::vector<unsigned> m_groupCounts;
};

// True for probe type codes 0 to 6 and 9 to 15.
bool IsStandardProbeType(int probeType);
