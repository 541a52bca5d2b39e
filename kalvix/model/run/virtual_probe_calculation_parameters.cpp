#include "kalvix/model/run/virtual_probe_calculation_parameters.h"

#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CVirtualProbeCalculationParameters, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CVirtualProbeCalculationMeanParameters, CVirtualProbeCalculationParameters, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CVirtualProbeCalculationFDParameters, CVirtualProbeCalculationParameters, 1 | VERSIONABLE_SCHEMA)

namespace {
// Set in every kind word written; readers keep the low byte only.
constexpr int kKindWordMarker = 0x100;
}

CVirtualProbeCalculationParameters::CVirtualProbeCalculationParameters(const CVirtualProbeCalculationParameters& other)
    : CObject(), m_probeSelection(other.m_probeSelection), m_nEnabled(other.m_nEnabled), m_nKind(other.m_nKind)
{
}

CVirtualProbeCalculationParameters& CVirtualProbeCalculationParameters::operator=(
    const CVirtualProbeCalculationParameters& other)
{
    if (this == &other)
        return *this;
    m_probeSelection = other.m_probeSelection;
    m_nEnabled = other.m_nEnabled;
    m_nKind = other.m_nKind;
    return *this;
}

CVirtualProbeCalculationParameters* CVirtualProbeCalculationParameters::Clone() const
{
    return new CVirtualProbeCalculationParameters(*this);
}

int CVirtualProbeCalculationParameters::AddProbeEntry(int value)
{
    m_probeSelection.push_back(value);
    return GetProbeEntryCount() - 1;
}

int CVirtualProbeCalculationParameters::GetProbeEntry(int index) const
{
    if (index < 0 || index >= GetProbeEntryCount())
        return 0;
    return m_probeSelection[static_cast<std::size_t>(index)];
}

int CVirtualProbeCalculationParameters::SetProbeEntry(int index, int value)
{
    if (index < 0 || index >= GetProbeEntryCount())
        return 0;
    m_probeSelection[static_cast<std::size_t>(index)] = value;
    return 1;
}

int CVirtualProbeCalculationParameters::GetFirstSelectedProbe() const
{
    for (int i = 0; i < GetProbeEntryCount(); ++i)
        if (m_probeSelection[static_cast<std::size_t>(i)] != 0)
            return i;
    return -1;
}

void CVirtualProbeCalculationParameters::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << ((m_nKind & 0xFF) | kKindWordMarker) << m_nEnabled << GetProbeEntryCount();
        for (int entry : m_probeSelection)
            ar << entry;
        return;
    }
    int kindWord = 0;
    int count = 0;
    ar >> kindWord >> m_nEnabled >> count;
    m_nKind = kindWord & 0xFF;
    count = CModelStorage::CheckCount(count);
    m_probeSelection.clear();
    m_probeSelection.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        int entry = 0;
        ar >> entry;
        m_probeSelection.push_back(entry);
    }
}

CVirtualProbeCalculationMeanParameters::CVirtualProbeCalculationMeanParameters()
{
    m_nKind = kindMean;
}

CVirtualProbeCalculationParameters* CVirtualProbeCalculationMeanParameters::Clone() const
{
    return new CVirtualProbeCalculationMeanParameters(*this);
}

CVirtualProbeCalculationFDParameters::CVirtualProbeCalculationFDParameters()
{
    m_nKind = kindFirstDerivative;
}

CVirtualProbeCalculationParameters* CVirtualProbeCalculationFDParameters::Clone() const
{
    return new CVirtualProbeCalculationFDParameters(*this);
}

void CVirtualProbeCalculationFDParameters::Serialize(CArchive& ar)
{
    CVirtualProbeCalculationParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_derivativePeriod.GetMillisecondsAsDouble();
        return;
    }
    double period = 0.0;
    ar >> period;
    m_derivativePeriod.SetMillisecondsFromDouble(period);
}
