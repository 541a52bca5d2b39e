/*
 * Stores the list as a count followed by its values and reads it back in that order.
 */
#include "kalvix/model/run/probe_calculation.h"

#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"

IMPLEMENT_SERIAL(CProbeCalculation, CObject, 1 | VERSIONABLE_SCHEMA)

CProbeCalculation::CProbeCalculation() : m_probes{0} {}

void CProbeCalculation::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CProbeCalculation));
        ar << static_cast<int>(m_probes.size());
        for (int p : m_probes)
            ar << p;
        return;
    }
    // Any schema is accepted: the record is only read to be skipped.
    ar.ReadClass(RUNTIME_CLASS(CProbeCalculation));
    ar.GetObjectSchema();
    m_probes.clear();
    int count = 0;
    ar >> count;
    // The count comes from the archive, so it is checked before it drives the loop.
    CModelStorage::CheckCount(count);
    for (int i = 0; i < count; ++i) {
        int p = 0;
        ar >> p;
        // Writing makes no such change: a list of 3, -1 is stored as it stands and comes back as
        // 3, 0.
        m_probes.push_back(p == -1 ? 0 : p);
    }
}
