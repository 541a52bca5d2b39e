#include "kalvix/logger/reset_parameters.h"

#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CResetParameters, CObject, 2 | VERSIONABLE_SCHEMA)

void CResetParameters::CopyFrom(const CResetParameters& other)
{
    if (this == &other)
        return;
    m_probeProfile = other.m_probeProfile;
    m_sampleProfile = other.m_sampleProfile;
    m_triggerProfile = other.m_triggerProfile;
    m_nManualReset = other.m_nManualReset;
    m_nProtocolType = other.m_nProtocolType;
}

bool CResetParameters::IsButtonStart() const
{
    const CTriggerDefinitions* definitions = m_triggerProfile.GetTriggerDefinitions(0);
    if (!definitions)
        return true;
    const CTriggerQuantity* quantity = definitions->GetTriggerQuantity(0);
    return !quantity || quantity->GetTriggerType() == CTriggerQuantity::typeButton;
}

void CResetParameters::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = CStructuredStorage::FromArchive(ar);
    // The profiles lie in storages beside the record.
    if (!storage)
        AfxThrowArchiveException(CArchiveException::genericException);
    UINT schema = 2;
    if (ar.IsStoring())
        ar.WriteClass(RUNTIME_CLASS(CResetParameters));
    else
        ar.ReadClass(RUNTIME_CLASS(CResetParameters), &schema);
    // Loading: a profile whose storage is missing or does not read keeps
    // what it held; the failure stays in the storage's error code and the
    // record goes on. Storing: a profile that cannot be written fails the
    // record, so a save never reports success without its profiles.
    CObject* profiles[] = {&m_probeProfile, &m_sampleProfile, &m_triggerProfile};
    const char* names[] = {"ProbeProfiles", "SampleProfiles", "TriggerProfiles"};
    for (int i = 0; i < 3; ++i)
        if (!storage->SerializeChildObject(names[i], profiles[i]) && ar.IsStoring())
            AfxThrowArchiveException(CArchiveException::genericException);
    if (ar.IsStoring()) {
        ar << m_nManualReset;
        return;
    }
    unsigned manual = 0;
    if (schema >= 2)
        ar >> manual;
    m_nManualReset = manual;
}
