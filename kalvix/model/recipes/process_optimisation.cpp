/*
 * Copies, compares and stores the result of an optimisation: times, a line speed, a speed change
 * and a list of zone changes. Copy constructor and assignment both go through CopyTo, so a new
 * member has to be added there, in IsEqual and in both halves of Serialize. Each list is stored as
 * its length followed by its elements.
 */
#include "kalvix/model/recipes/process_optimisation.h"

#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CProcessOptimisation, CObject, 1 | VERSIONABLE_SCHEMA)

CProcessOptimisation::CProcessOptimisation(const CProcessOptimisation& other) : CObject()
{
    other.CopyTo(this);
}

CProcessOptimisation& CProcessOptimisation::operator=(const CProcessOptimisation& other)
{
    other.CopyTo(this);
    return *this;
}

void CProcessOptimisation::CopyTo(CProcessOptimisation* target) const
{
    if (!target || target == this)
        return;
    target->m_firstTime = m_firstTime;
    target->m_dLineSpeed = m_dLineSpeed;
    target->m_processTime = m_processTime;
    target->m_zoneChanges = m_zoneChanges;
    target->m_nSpeedChange = m_nSpeedChange;
    target->m_times = m_times;
}

int CProcessOptimisation::IsEqual(const CProcessOptimisation* other) const
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    // Numbers are compared exactly, without a tolerance, so a tiny difference in one zone change
    // makes two results unequal.
    return m_firstTime == other->m_firstTime && m_dLineSpeed == other->m_dLineSpeed &&
           m_processTime == other->m_processTime && m_zoneChanges == other->m_zoneChanges &&
           m_nSpeedChange == other->m_nSpeedChange && m_times == other->m_times;
}

void CProcessOptimisation::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.SerializeClass(RUNTIME_CLASS(CProcessOptimisation));
        ar << m_firstTime << m_dLineSpeed << m_processTime;
        ar << static_cast<int>(m_zoneChanges.size());
        for (double change : m_zoneChanges)
            ar << change;
        ar << m_nSpeedChange;
        ar << static_cast<int>(m_times.size());
        for (const CMilliseconds& time : m_times)
            ar << time;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CProcessOptimisation), &schema);
    // Rejects another schema before any member has been changed.
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_firstTime >> m_dLineSpeed >> m_processTime;
    int count = 0;
    ar >> count;
    // The stored length passes through CheckCount before it controls the loop.
    count = CModelStorage::CheckCount(count);
    // Needed because the loop appends; old entries would otherwise stay in front.
    m_zoneChanges.clear();
    for (int i = 0; i < count; ++i) {
        double change = 0.0;
        ar >> change;
        m_zoneChanges.push_back(change);
    }
    ar >> m_nSpeedChange;
    ar >> count;
    count = CModelStorage::CheckCount(count);
    // Replaces the old list with default times, which the loop then overwrites in place.
    m_times.assign(static_cast<std::size_t>(count), CMilliseconds());
    for (CMilliseconds& time : m_times)
        ar >> time;
}
