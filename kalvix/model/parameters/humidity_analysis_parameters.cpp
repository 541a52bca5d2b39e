/*
 * Holds the humidity unit and two lists of bulb probes, the current ones and the ones they
 * replaced, and copies, compares and stores them. SetBulbProbe moves the old probe into the
 * previous list before it writes the new one, so a caller can compare the two. Clone and
 * assignment both end in CopyTo. Serialize handles the base part first, then a class record of its
 * own with the lists.
 */
#include "kalvix/model/parameters/humidity_analysis_parameters.h"

#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/model_archive_internal.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

// The 3 must equal kHumiditySchema: it is the number stored with the class, and Serialize rejects
// a higher one on reading. VERSIONABLE_SCHEMA lets older records through to that test.
IMPLEMENT_SERIAL(CHumidityAnalysisParameters, CAnalysisParameters, 3 | VERSIONABLE_SCHEMA)

namespace {

constexpr UINT kHumiditySchema = 3;

int Entry(const std::vector<int>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : -1;
}

}  // namespace

CHumidityAnalysisParameters::CHumidityAnalysisParameters()
{
    m_nType = kTypeCode;
}

CHumidityAnalysisParameters::CHumidityAnalysisParameters(const CHumidityAnalysisParameters& other)
    : CAnalysisParameters(other), m_nHumidityUnit(other.m_nHumidityUnit), m_bulbProbes(other.m_bulbProbes),
      m_previousBulbProbes(other.m_previousBulbProbes)
{
}

CHumidityAnalysisParameters& CHumidityAnalysisParameters::operator=(const CHumidityAnalysisParameters& other)
{
    CopyFrom(&other);
    return *this;
}

CAnalysisParameters* CHumidityAnalysisParameters::Clone() const
{
    auto* copy = new CHumidityAnalysisParameters;
    CopyTo(copy);
    return copy;
}

void CHumidityAnalysisParameters::CopyTo(CAnalysisParameters* target) const
{
    if (!target || target == this)
        return;
    CAnalysisParameters::CopyTo(target);
    // A target of another kind gets only the base part, since it has no unit or lists to fill.
    if (auto* other = DYNAMIC_DOWNCAST(CHumidityAnalysisParameters, target)) {
        other->m_nHumidityUnit = m_nHumidityUnit;
        other->m_bulbProbes = m_bulbProbes;
        other->m_previousBulbProbes = m_previousBulbProbes;
    }
}

void CHumidityAnalysisParameters::CopyFrom(const CAnalysisParameters* source)
{
    // A source of this class does the work in its own CopyTo, which returns at once on a
    // self-copy. Another kind passes on only its base part, and null changes nothing.
    if (const auto* other = DYNAMIC_DOWNCAST(CHumidityAnalysisParameters, source))
        other->CopyTo(this);
    else if (source && source != this)
        CAnalysisParameters::CopyFrom(source);
}

BOOL CHumidityAnalysisParameters::IsEqual(const CAnalysisParameters* other) const
{
    if (other == this)
        return TRUE;
    const auto* o = DYNAMIC_DOWNCAST(CHumidityAnalysisParameters, other);
    if (!o || !CAnalysisParameters::IsEqual(other))
        return FALSE;
    // The previous probes count too: two objects with the same current pairs differ if the
    // replaced ones differ.
    return m_nHumidityUnit == o->m_nHumidityUnit && m_bulbProbes == o->m_bulbProbes &&
           m_previousBulbProbes == o->m_previousBulbProbes;
}

int CHumidityAnalysisParameters::GetBulbProbe(int index) const
{
    return Entry(m_bulbProbes, index);
}

int CHumidityAnalysisParameters::GetPreviousBulbProbe(int index) const
{
    return Entry(m_previousBulbProbes, index);
}

void CHumidityAnalysisParameters::SetBulbProbe(int index, int probe)
{
    if (index < 0 || index >= GetBulbProbeCount())
        return;
    // The old probe must be saved before it is overwritten. From {0, 1, 2, 3} and {-1, -1, -1,
    // -1}, SetBulbProbe(1, 5) gives {0, 5, 2, 3} and {-1, 1, -1, -1}; a second call with 6 leaves
    // 5 in the previous list and the 1 is gone. The separate size test is needed because the lists
    // are read independently and may differ in length.
    if (index < GetPreviousBulbProbeCount())
        m_previousBulbProbes[static_cast<std::size_t>(index)] = m_bulbProbes[static_cast<std::size_t>(index)];
    m_bulbProbes[static_cast<std::size_t>(index)] = probe;
}

void CHumidityAnalysisParameters::SetPreviousBulbProbe(int index, int probe)
{
    if (index >= 0 && index < GetPreviousBulbProbeCount())
        m_previousBulbProbes[static_cast<std::size_t>(index)] = probe;
}

void CHumidityAnalysisParameters::Serialize(CArchive& ar)
{
    CAnalysisParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CHumidityAnalysisParameters));
        WriteList(ar, m_bulbProbes);
        WriteList(ar, m_previousBulbProbes);
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CHumidityAnalysisParameters), &schema);
    if (schema < 1 || schema > kHumiditySchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // Schema 1 has neither list and schema 2 only the current one. A list missing from the record
    // keeps what the object held before the call.
    if (schema >= 2)
        ReadList(ar, m_bulbProbes);
    if (schema >= 3)
        ReadList(ar, m_previousBulbProbes);
}

double GetHumidityRangeMinimum()
{
    return 0.0;
}

double GetHumidityRangeMaximum(int humidityUnit)
{
    switch (humidityUnit) {
    case 0:
    case 2:
        return 100.0;
    case 1:
    case 3:
        return 1000000.0;
    default:
        return 1000.0;
    }
}
