#include "kalvix/logger/calibration_constants.h"
#include "kalvix/logger/stored_list.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>

namespace {

using stored_list::kMaxStoredCount;
using stored_list::ReadCount;

void CheckIndex(int i)
{
    if (i < 0)
        AfxThrowInvalidArgException();
}

}  // namespace

// ---------------------------------------------------------------------------
// CCalibrationConstants

CCalibrationConstants::CCalibrationConstants(const CCalibrationConstants& other) : CObject()
{
    *this = other;
}

CCalibrationConstants& CCalibrationConstants::operator=(const CCalibrationConstants& other)
{
    if (this == &other)
        return *this;
    Clear();
    m_nRows = other.m_nRows;
    m_nColumns = other.m_nColumns;
    m_nIdentifier = other.m_nIdentifier;
    m_nKind = other.m_nKind;
    for (int r = 0; r < other.m_nRows && r < static_cast<int>(other.m_rows.size()); ++r) {
        const auto& source = other.m_rows[static_cast<std::size_t>(r)];
        const std::size_t n = std::min(source.size(), static_cast<std::size_t>(other.m_nColumns < 0 ? 0 : other.m_nColumns));
        m_rows.emplace_back(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(n));
    }
    m_nExtra = other.m_nExtra;
    m_values = other.m_values;
    return *this;
}

void CCalibrationConstants::Clear()
{
    m_rows.clear();
    m_nRows = 0;
    m_nColumns = 0;
    m_nIdentifier = kDefaultIdentifier;
    m_nKind = 0;
}

void CCalibrationConstants::Initialise(int rows, int columns)
{
    Clear();
    if (rows <= 0 || columns < 0)
        return;
    m_nRows = rows;
    m_nColumns = columns;
    for (int r = 0; r < rows; ++r) {
        std::vector<SCalConstant> row(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row[static_cast<std::size_t>(c)].key = c;
        m_rows.push_back(std::move(row));
    }
}

const std::vector<SCalConstant>* CCalibrationConstants::Row(int row) const
{
    CheckIndex(row);
    if (row >= m_nRows || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<std::size_t>(row)];
}

std::vector<SCalConstant>* CCalibrationConstants::Row(int row)
{
    return const_cast<std::vector<SCalConstant>*>(static_cast<const CCalibrationConstants*>(this)->Row(row));
}

double CCalibrationConstants::GetFirstValue(int row, int key) const
{
    if (const auto* r = Row(row))
        for (const SCalConstant& c : *r)
            if (c.key == key)
                return c.first;
    return 0.0;
}

double CCalibrationConstants::GetSecondValue(int row, int key) const
{
    if (const auto* r = Row(row))
        for (const SCalConstant& c : *r)
            if (c.key == key)
                return c.second;
    return 0.0;
}

int CCalibrationConstants::SetValueOfKey(int row, int key, double value, bool first)
{
    auto* r = Row(row);
    if (!r)
        return 0;
    for (std::size_t i = 0; i < r->size(); ++i) {
        SCalConstant& c = (*r)[i];
        if (c.key == key) {
            (first ? c.first : c.second) = static_cast<float>(value);
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(r->size());
}

int CCalibrationConstants::SetFirstValue(int row, int key, double value)
{
    return SetValueOfKey(row, key, value, true);
}

int CCalibrationConstants::SetSecondValue(int row, int key, double value)
{
    return SetValueOfKey(row, key, value, false);
}

void CCalibrationConstants::GetConstant(int row, int position, SCalConstant& out) const
{
    CheckIndex(position);
    const auto* r = Row(row);
    if (r && position < static_cast<int>(r->size()))
        out = (*r)[static_cast<std::size_t>(position)];
}

void CCalibrationConstants::SetConstant(int row, int position, const SCalConstant& constant)
{
    CheckIndex(position);
    auto* r = Row(row);
    if (r && position < static_cast<int>(r->size()))
        (*r)[static_cast<std::size_t>(position)] = constant;
}

double CCalibrationConstants::GetValue(int i) const
{
    return i >= 0 && i < GetValueCount() ? m_values[static_cast<std::size_t>(i)] : 0.0;
}

void CCalibrationConstants::SetValue(int i, double x)
{
    if (i >= 0 && i < GetValueCount())
        m_values[static_cast<std::size_t>(i)] = x;
}

void CCalibrationConstants::RemoveValue(int i)
{
    if (i >= 0 && i < GetValueCount())
        m_values.erase(m_values.begin() + i);
}

bool CCalibrationConstants::operator==(const CCalibrationConstants& o) const
{
    if (m_nRows != o.m_nRows || m_nColumns != o.m_nColumns || m_nIdentifier != o.m_nIdentifier ||
        m_nKind != o.m_nKind || m_nExtra != o.m_nExtra || m_values != o.m_values || m_rows.size() != o.m_rows.size())
        return false;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].size() != o.m_rows[r].size())
            return false;
        for (std::size_t c = 0; c < m_rows[r].size(); ++c) {
            const SCalConstant& a = m_rows[r][c];
            const SCalConstant& b = o.m_rows[r][c];
            if (a.key != b.key || a.first != b.first || a.second != b.second)
                return false;
        }
    }
    return true;
}

void CCalibrationConstants::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nRows << m_nColumns << m_nIdentifier << m_nKind;
        for (int r = 0; r < m_nRows; ++r) {
            if (r >= static_cast<int>(m_rows.size()))
                AfxThrowInvalidArgException();
            const auto& row = m_rows[static_cast<std::size_t>(r)];
            for (int c = 0; c < m_nColumns; ++c) {
                if (c >= static_cast<int>(row.size()))
                    AfxThrowInvalidArgException();
                const SCalConstant& k = row[static_cast<std::size_t>(c)];
                ar << k.key << k.first << k.second;
            }
        }
        ar << m_nExtra;
        return;
    }
    Clear();
    int rows = 0;
    int columns = 0;
    ar >> rows >> columns >> m_nIdentifier >> m_nKind;
    if (rows < 0 || columns < 0 || static_cast<long long>(rows) * columns > kMaxStoredCount)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (int r = 0; r < rows; ++r) {
        std::vector<SCalConstant> row(static_cast<std::size_t>(columns));
        for (SCalConstant& k : row)
            ar >> k.key >> k.first >> k.second;
        m_rows.push_back(std::move(row));
    }
    m_nRows = rows;
    m_nColumns = columns;
    if (m_nOwnerVersion >= 3)
        ar >> m_nExtra;
}

int CalibrationCodeToNumber(int code)
{
    static const int table[] = {50, 60, 100, 500, 1000};
    return code >= 0 && code <= 4 ? table[code] : 50;
}

int CalibrationNumberToCode(int number)
{
    static const int table[] = {50, 60, 100, 500, 1000};
    for (int i = 0; i < 5; ++i)
        if (table[i] == number)
            return i;
    return 5;
}

int CalibrationCodeToSecondNumber(int code)
{
    return code >= 0 && code <= 4 ? 50 * (code + 1) : 50;
}

int CalibrationSecondNumberToCode(int number)
{
    for (int i = 0; i < 5; ++i)
        if (50 * (i + 1) == number)
            return i;
    return 5;
}

// ---------------------------------------------------------------------------
// CCalibrationRunSettings

CCalibrationRunSettings::CCalibrationRunSettings(const CCalibrationRunSettings& other)
    : CObject(), m_values(other.m_values), m_nCount(other.m_nCount), m_duration(other.m_duration),
      m_dPairA(other.m_dPairA), m_dPairB(other.m_dPairB), m_nInteger(other.m_nInteger), m_dStep(other.m_dStep),
      m_second(other.m_second), m_nSecondInteger(other.m_nSecondInteger), m_tests(other.m_tests)
{
}

CCalibrationRunSettings& CCalibrationRunSettings::operator=(const CCalibrationRunSettings& other)
{
    if (this != &other) {
        m_values = other.m_values;
        m_nCount = other.m_nCount;
        m_duration = other.m_duration;
        m_dPairA = other.m_dPairA;
        m_dPairB = other.m_dPairB;
        m_nInteger = other.m_nInteger;
        m_dStep = other.m_dStep;
        m_second = other.m_second;
        m_nSecondInteger = other.m_nSecondInteger;
        m_tests = other.m_tests;
    }
    return *this;
}

double CCalibrationRunSettings::GetValue(int i) const
{
    return i >= 0 && i < GetValueCount() ? m_values[static_cast<std::size_t>(i)] : 0.0;
}

double CCalibrationRunSettings::GetSecondListValue(int i) const
{
    return i >= 0 && i < GetSecondListCount() ? m_second[static_cast<std::size_t>(i)] : 0.0;
}

void CCalibrationRunSettings::SetSecondListValue(int i, double x)
{
    if (i >= 0 && i < GetSecondListCount())
        m_second[static_cast<std::size_t>(i)] = x;
}

void CCalibrationRunSettings::RemoveSecondListValue(int i)
{
    if (i >= 0 && i < GetSecondListCount())
        m_second.erase(m_second.begin() + i);
}

void CCalibrationRunSettings::SetSecondListCount(int n)
{
    m_second.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
}

int CCalibrationRunSettings::GetTestResult(int i) const
{
    return i >= 0 && i < GetTestResultCount() ? m_tests[static_cast<std::size_t>(i)] : 0;
}

void CCalibrationRunSettings::SetTestResult(int i, int result)
{
    if (i >= 0 && i < GetTestResultCount())
        m_tests[static_cast<std::size_t>(i)] = result;
}

void CCalibrationRunSettings::SetTestResultCount(int n)
{
    m_tests.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0);
}

bool CCalibrationRunSettings::operator==(const CCalibrationRunSettings& o) const
{
    return m_values == o.m_values && m_nCount == o.m_nCount && m_duration == o.m_duration && m_dPairA == o.m_dPairA &&
           m_dPairB == o.m_dPairB && m_nInteger == o.m_nInteger && m_dStep == o.m_dStep && m_second == o.m_second &&
           m_nSecondInteger == o.m_nSecondInteger;
}

void CCalibrationRunSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The count shares its word with the format version: one byte.
        if (m_nCount < 0 || m_nCount > 255)
            AfxThrowArchiveException(CArchiveException::genericException);
        ar << static_cast<int>(m_nCount + 2 * 256) << m_duration << static_cast<int>(m_values.size());
        for (double v : m_values)
            ar << v;
        ar << m_dPairA << m_dPairB << m_nInteger << m_dStep << static_cast<int>(m_second.size());
        for (double v : m_second)
            ar << v;
        ar << m_nSecondInteger;
        return;
    }
    int word = 0;
    ar >> word;
    int version = (word >> 8) & 0xFF;
    if (version == 0)
        version = 1;
    m_nCount = word & 0xFF;
    ar >> m_duration;
    const int count = ReadCount(ar);
    m_values.clear();
    for (int i = 0; i < count; ++i) {
        double v = 0.0;
        ar >> v;
        m_values.push_back(v);
    }
    ar >> m_dPairA >> m_dPairB;
    if (version < 2)
        return;
    ar >> m_nInteger >> m_dStep;
    const int second = ReadCount(ar);
    m_second.clear();
    for (int i = 0; i < second; ++i) {
        double v = 0.0;
        ar >> v;
        m_second.push_back(v);
    }
    ar >> m_nSecondInteger;
}
