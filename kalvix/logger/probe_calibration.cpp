#include "kalvix/logger/probe_calibration.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CProbeCalibration, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {
constexpr int kMaxSetPoints = 10000;
}

CProbeCalibration::CProbeCalibration(const CProbeCalibration& other) : CObject()
{
    *this = other;
}

CProbeCalibration& CProbeCalibration::operator=(const CProbeCalibration& other)
{
    if (this != &other) {
        m_strReference = other.m_strReference;
        m_dDate = other.m_dDate;
        m_setPoints = other.m_setPoints;
    }
    return *this;
}

bool CProbeCalibration::operator==(const CProbeCalibration& other) const
{
    return m_strReference == other.m_strReference && m_dDate == other.m_dDate && m_setPoints == other.m_setPoints;
}

void CProbeCalibration::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CProbeCalibration));
        ar << m_strReference << m_dDate << static_cast<int>(m_setPoints.size());
        for (const SetPoint& point : m_setPoints)
            ar << point.measured << point.reference;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CProbeCalibration), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    int count = 0;
    ar >> m_strReference >> m_dDate >> count;
    if (count < 0 || count > kMaxSetPoints)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_setPoints.assign(static_cast<std::size_t>(count), SetPoint());
    for (SetPoint& point : m_setPoints)
        ar >> point.measured >> point.reference;
}
