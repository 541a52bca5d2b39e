/*
 * Holds an ordered list of offset pairs, addressed from 0, beside three coefficients with a valid
 * flag of their own; changing one part leaves the other alone. The functions that take an index
 * return false, with nothing changed, unless a pair already exists there, so a list is started
 * with AddOffsetPair. Copies, comparisons and the archive cover both parts, and Serialize hands
 * each pair to the pair's own Serialize.
 */
#include "kalvix/logger/probe_calibration.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CProbeCalibrationOffsetPair, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CProbeCalibration, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {
// More pairs than any calibration holds: a damaged count.
constexpr int kProbeCalibrationPairLimit = 100000;
}

CProbeCalibrationOffsetPair::CProbeCalibrationOffsetPair(const CProbeCalibrationOffsetPair& other)
    : CObject(), m_dFirst(other.m_dFirst), m_dSecond(other.m_dSecond)
{
}

CProbeCalibrationOffsetPair& CProbeCalibrationOffsetPair::operator=(const CProbeCalibrationOffsetPair& other)
{
    if (this != &other) {
        m_dFirst = other.m_dFirst;
        m_dSecond = other.m_dSecond;
    }
    return *this;
}

bool CProbeCalibrationOffsetPair::operator==(const CProbeCalibrationOffsetPair& other) const
{
    return this == &other || (m_dFirst == other.m_dFirst && m_dSecond == other.m_dSecond);
}

void CProbeCalibrationOffsetPair::Serialize(CArchive& ar)
{
    // The class record goes ahead of the two numbers of each pair, and loading expects it in the
    // same place.
    ar.SerializeClass(RUNTIME_CLASS(CProbeCalibrationOffsetPair));
    if (ar.IsStoring())
        ar << m_dFirst << m_dSecond;
    else
        ar >> m_dFirst >> m_dSecond;
}

CProbeCalibration::CProbeCalibration(const CProbeCalibration& other) : CObject()
{
    *this = other;
}

CProbeCalibration& CProbeCalibration::operator=(const CProbeCalibration& other)
{
    if (this != &other) {
        m_pairs = other.m_pairs;
        m_dCoefficient1 = other.m_dCoefficient1;
        m_dCoefficient2 = other.m_dCoefficient2;
        m_dCoefficient3 = other.m_dCoefficient3;
        m_nCoefficientsValid = other.m_nCoefficientsValid;
    }
    return *this;
}

int CProbeCalibration::AddOffsetPair(double first, double second)
{
    m_pairs.emplace_back(first, second);
    // The new pair's index: 0 for the first one added.
    return GetOffsetPairCount() - 1;
}

bool CProbeCalibration::InsertOffsetPair(int index, double first, double second)
{
    // Before an existing pair only: the end is where AddOffsetPair goes.
    if (index < 0 || index >= GetOffsetPairCount())
        return false;
    // Pairs from index on move up one: inserting at 1 into A, B gives A, new, B.
    m_pairs.insert(m_pairs.begin() + index, CProbeCalibrationOffsetPair(first, second));
    return true;
}

bool CProbeCalibration::SetOffsetPair(int index, double first, double second)
{
    if (index < 0 || index >= GetOffsetPairCount())
        return false;
    m_pairs[static_cast<std::size_t>(index)] = CProbeCalibrationOffsetPair(first, second);
    return true;
}

bool CProbeCalibration::RemoveOffsetPair(int index)
{
    if (index < 0 || index >= GetOffsetPairCount())
        return false;
    m_pairs.erase(m_pairs.begin() + index);
    return true;
}

bool CProbeCalibration::GetOffsetPair(int index, double& first, double& second) const
{
    if (index < 0 || index >= GetOffsetPairCount())
        return false;
    first = m_pairs[static_cast<std::size_t>(index)].GetFirst();
    second = m_pairs[static_cast<std::size_t>(index)].GetSecond();
    return true;
}

bool CProbeCalibration::GetCoefficients(double& c1, double& c2, double& c3) const
{
    // Only exactly 1 counts as valid; with any other value c1 to c3 keep what the caller had in
    // them.
    if (m_nCoefficientsValid != 1)
        return false;
    c1 = m_dCoefficient1;
    c2 = m_dCoefficient2;
    c3 = m_dCoefficient3;
    return true;
}

void CProbeCalibration::SetCoefficients(double c1, double c2, double c3, bool valid)
{
    // The numbers are stored even when valid is false: GetCoefficients then withholds them, but
    // operator== and Serialize still take them in.
    m_dCoefficient1 = c1;
    m_dCoefficient2 = c2;
    m_dCoefficient3 = c3;
    m_nCoefficientsValid = valid ? 1 : 0;
}

bool CProbeCalibration::operator==(const CProbeCalibration& other) const
{
    // Pairs are compared in order and numbers exactly, with no tolerance, so the same pairs in
    // another order are unequal.
    return m_pairs == other.m_pairs && m_dCoefficient1 == other.m_dCoefficient1 &&
           m_dCoefficient2 == other.m_dCoefficient2 && m_dCoefficient3 == other.m_dCoefficient3 &&
           m_nCoefficientsValid == other.m_nCoefficientsValid;
}

void CProbeCalibration::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CProbeCalibration));
    if (ar.IsStoring()) {
        ar << GetOffsetPairCount();
        for (CProbeCalibrationOffsetPair& pair : m_pairs)
            pair.Serialize(ar);
        ar << m_dCoefficient1 << m_dCoefficient2 << m_dCoefficient3 << m_nCoefficientsValid;
        return;
    }
    int count = 0;
    ar >> count;
    // Checked before the vector is sized: a count of -1 would turn into an enormous size_t there.
    // 0 and 100000 both pass.
    if (count < 0 || count > kProbeCalibrationPairLimit)
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<CProbeCalibrationOffsetPair> pairs(static_cast<std::size_t>(count));
    for (CProbeCalibrationOffsetPair& pair : pairs) {
        CProbeCalibrationOffsetPair read;
        read.Serialize(ar);
        pair = read;
    }
    // Swapped in only once every pair has been read, so an exception before this leaves the old
    // pairs in place.
    m_pairs.swap(pairs);
    ar >> m_dCoefficient1 >> m_dCoefficient2 >> m_dCoefficient3 >> m_nCoefficientsValid;
}
