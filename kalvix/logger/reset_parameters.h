// Everything programming (resetting) a logger sends to it: which channels to
// record, how often, and what starts and ends the recording. A run keeps the
// parameters read back from its logger.
#pragma once

#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "platform/afx/object.h"

class CArchive;

class CResetParameters : public CObject
{
    DECLARE_SERIAL(CResetParameters)
public:
    enum ProtocolType { protocolCM = 1, protocolVek21 = 2, protocolNone = 3 };

    CResetParameters() = default;
    CResetParameters(const CResetParameters& other) : CObject() { CopyFrom(other); }
    CResetParameters& operator=(const CResetParameters& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~CResetParameters() override = default;
    void CopyFrom(const CResetParameters& other);

    CProbeProfile* GetProbeProfile() { return &m_probeProfile; }
    CSampleProfile* GetSampleProfile() { return &m_sampleProfile; }
    CTriggerProfile* GetTriggerProfile() { return &m_triggerProfile; }
    const CProbeProfile* GetProbeProfile() const { return &m_probeProfile; }
    const CSampleProfile* GetSampleProfile() const { return &m_sampleProfile; }
    const CTriggerProfile* GetTriggerProfile() const { return &m_triggerProfile; }
    void SetProbeProfile(const CProbeProfile& p) { m_probeProfile = p; }
    void SetSampleProfile(const CSampleProfile& p) { m_sampleProfile = p; }
    void SetTriggerProfile(const CTriggerProfile& p) { m_triggerProfile = p; }

    unsigned GetManualReset() const { return m_nManualReset; }
    void SetManualReset(unsigned flag) { m_nManualReset = flag; }
    int GetProtocolType() const { return m_nProtocolType; }
    void SetProtocolType(int type) { m_nProtocolType = type; }

    // No start condition, or the first condition is the start button.
    bool IsButtonStart() const;

    // The profiles go to the child storages "ProbeProfiles",
    // "SampleProfiles" and "TriggerProfiles" of the record's storage.
    void Serialize(CArchive& ar) override;

private:
    CProbeProfile m_probeProfile;
    CSampleProfile m_sampleProfile;
    CTriggerProfile m_triggerProfile;
    unsigned m_nManualReset = 0;
    int m_nProtocolType = protocolNone;   // not stored
};
