/*
 * Keeps two records beside a tolerance curve and moves them to and from an archive: the choices a
 * curve was made from, and four lists of band offsets. In both, copy construction and assignment
 * go through CopyFrom, so that function holds the full field list. Both Serialize functions write
 * the class record first and read it back first, because its schema decides what follows. The
 * fields carry no tags, so the reading order must match the writing order exactly.
 */
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"

#include "kalvix/model/model_archive_internal.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>

// The versionable flag lets records of an older schema reach Serialize, which branches on the
// number. A change to the stored fields needs a higher number here and a matching branch there.
IMPLEMENT_SERIAL(CToleranceCurveAdditionalParameters, CObject, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CToleranceCurveAdvancedBandInformation, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

// Replaces the list with a stored count followed by that many doubles. A negative count throws
// before the list is touched.
void ReadCurveList(CArchive& ar, std::vector<double>& list)
{
    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    list.clear();
    // A damaged count must not size the list before the data shows it is there.
    list.reserve(static_cast<size_t>(std::min(count, 4096)));
    // The loop trusts the data, not the reservation: a count of 10000 reserves 4096 and grows from
    // there, while an archive that ends early throws from the read.
    for (int i = 0; i < count; ++i) {
        double v = 0.0;
        ar >> v;
        list.push_back(v);
    }
}

}  // namespace

CToleranceCurveAdditionalParameters::CToleranceCurveAdditionalParameters()
    : m_tempLiquidus(183.0, kUnitCelsius)
{
}

CToleranceCurveAdditionalParameters::CToleranceCurveAdditionalParameters(
    const CToleranceCurveAdditionalParameters& other)
    : CObject()
{
    CopyFrom(other);
}

CToleranceCurveAdditionalParameters& CToleranceCurveAdditionalParameters::operator=(
    const CToleranceCurveAdditionalParameters& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// A field added to the class has to be added here too, or copies will silently lose it.
void CToleranceCurveAdditionalParameters::CopyFrom(const CToleranceCurveAdditionalParameters& other)
{
    m_nBandCount = other.m_nBandCount;
    m_bFromRun = other.m_bFromRun;
    m_tempLiquidus = other.m_tempLiquidus;
    m_tempInnerUpper = other.m_tempInnerUpper;
    m_tempInnerLower = other.m_tempInnerLower;
    m_tempOuterUpper = other.m_tempOuterUpper;
    m_tempOuterLower = other.m_tempOuterLower;
    m_bUseProbeStatistics = other.m_bUseProbeStatistics;
    m_bHasOffsets = other.m_bHasOffsets;
}

void CToleranceCurveAdditionalParameters::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CToleranceCurveAdditionalParameters));
        ar << m_nBandCount << m_bFromRun << m_tempLiquidus;
        ar << m_tempInnerUpper << m_tempInnerLower << m_tempOuterUpper << m_tempOuterLower;
        ar << m_bUseProbeStatistics;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CToleranceCurveAdditionalParameters), &schema);
    if (schema < 1 || schema > 2)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_nBandCount >> m_bFromRun >> m_tempLiquidus;
    // A schema 1 record ends after the liquidus. The offsets then keep the values they had, and
    // m_bHasOffsets becomes 0 to tell callers that they did not come from the record.
    if (schema >= 2) {
        ar >> m_tempInnerUpper >> m_tempInnerLower >> m_tempOuterUpper >> m_tempOuterLower;
        ar >> m_bUseProbeStatistics;
    }
    m_bHasOffsets = schema >= 2 ? 1 : 0;
}

CToleranceCurveAdvancedBandInformation::CToleranceCurveAdvancedBandInformation(
    const CToleranceCurveAdvancedBandInformation& other)
    : CObject()
{
    CopyFrom(other);
}

CToleranceCurveAdvancedBandInformation& CToleranceCurveAdvancedBandInformation::operator=(
    const CToleranceCurveAdvancedBandInformation& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void CToleranceCurveAdvancedBandInformation::CopyFrom(const CToleranceCurveAdvancedBandInformation& other)
{
    m_innerLower = other.m_innerLower;
    m_innerUpper = other.m_innerUpper;
    m_outerLower = other.m_outerLower;
    m_outerUpper = other.m_outerUpper;
}

// Exact comparison of the doubles, with no tolerance: lists of different length or order are
// unequal.
bool CToleranceCurveAdvancedBandInformation::operator==(
    const CToleranceCurveAdvancedBandInformation& other) const
{
    return m_innerLower == other.m_innerLower && m_innerUpper == other.m_innerUpper &&
           m_outerLower == other.m_outerLower && m_outerUpper == other.m_outerUpper;
}

void CToleranceCurveAdvancedBandInformation::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CToleranceCurveAdvancedBandInformation));
        // Lower comes before upper here, the reverse of the offsets in the other record. The four
        // reads below follow the same order.
        WriteList(ar, m_innerLower);
        WriteList(ar, m_innerUpper);
        WriteList(ar, m_outerLower);
        WriteList(ar, m_outerUpper);
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CToleranceCurveAdvancedBandInformation), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ReadCurveList(ar, m_innerLower);
    ReadCurveList(ar, m_innerUpper);
    ReadCurveList(ar, m_outerLower);
    ReadCurveList(ar, m_outerUpper);
}
