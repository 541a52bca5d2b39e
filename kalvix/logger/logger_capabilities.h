// Everything a logger reports about what it is and what it allows, as the
// communications layer hands it on: attributes, communications, offered
// channels, trigger features and eight limit profiles. Not stored.
#pragma once

#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_communication_capabilities.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/trigger_limits.h"
#include "platform/afx/object.h"

class CLoggerCapabilities : public CObject
{
public:
    static constexpr unsigned kLimitProfileCount = 8;

    CLoggerCapabilities() = default;
    ~CLoggerCapabilities() override = default;

    CLoggerAttributes* GetAttributes() { return &m_attributes; }
    CLoggerCommunicationCapabilities* GetCommunicationCapabilities() { return &m_communication; }
    CProbeProfile* GetProbeProfile() { return &m_probeProfile; }
    CTriggerCapabilities* GetTriggerCapabilities() { return &m_triggerCapabilities; }
    void SetAttributes(const CLoggerAttributes& attributes) { m_attributes.CopyFrom(attributes); }
    void SetCommunicationCapabilities(const CLoggerCommunicationCapabilities& c) { m_communication.CopyFrom(c); }
    void SetProbeProfile(const CProbeProfile& profile) { m_probeProfile.CopyFrom(profile); }
    void SetTriggerCapabilities(const CTriggerCapabilities& c) { m_triggerCapabilities.CopyFrom(c); }

    // Profiles 0 to 7; any larger index reads the spare profile.
    CLimitProfile* GetLimitProfile(unsigned index)
    {
        return index < kLimitProfileCount ? &m_limitProfiles[index] : &m_spareLimitProfile;
    }
    // Ignored for an index above 7.
    void SetLimitProfile(unsigned index, const CLimitProfile& profile)
    {
        if (index < kLimitProfileCount)
            m_limitProfiles[index].CopyFrom(profile);
    }

private:
    CLoggerAttributes m_attributes;
    CLoggerCommunicationCapabilities m_communication;
    CProbeProfile m_probeProfile;
    CTriggerCapabilities m_triggerCapabilities;
    CLimitProfile m_limitProfiles[kLimitProfileCount];
    CLimitProfile m_spareLimitProfile;
};
