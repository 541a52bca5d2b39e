/*
 * Corrects measured values with offsets found at set points. A correction holds groups; each group
 * names the probes it serves and carries set points with a reference and up to two readings.
 * CalculateCoefficients turns neighbouring set points into straight lines of offset against
 * reading, and must run after the points change and before CorrectValues, which refuses a group
 * that is not complete. A call on the correction finds the first group with the probe and lets it
 * change the values in place. The rest keeps probe numbers and source file names in order while
 * groups are added, merged, renumbered and stored.
 */
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/stored_list.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cmath>
#include <tuple>

// The schema number goes into the archive, and VERSIONABLE_SCHEMA lets Serialize accept older
// ones. A new stored field needs the number raised and a matching schema test on reading; the last
// tests for groups and corrections are 6 and 11, the numbers given here.
IMPLEMENT_SERIAL(CMeasurementCorrectionSetPoint, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CMeasurementCorrectionProbes, CObject, 6 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CMeasurementCorrection, CObject, 11 | VERSIONABLE_SCHEMA)

namespace {

constexpr double kNotSet = CMeasurementCorrectionSetPoint::kNotSet;
// Half a second in days.
constexpr double kDateTolerance = 5.787037037037037e-6;

bool IsSet(double x)
{
    return IsValidValue(x);
}

bool NearlyEqual(double a, double b)
{
    if (!IsSet(a) || !IsSet(b))
        return !IsSet(a) && !IsSet(b);
    return std::fabs(a - b) < 1e-9;
}

bool SameDate(const COleDateTime& a, const COleDateTime& b)
{
    if (a.GetStatus() != b.GetStatus())
        return false;
    // Two dates with the same non-valid status are equal whatever value they carry, so two null
    // dates match.
    if (a.GetStatus() != COleDateTime::valid)
        return true;
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) < kDateTolerance;
}

using stored_list::ReadCount;

// Values are held in Celsius even when Fahrenheit is wanted. In that case the rounding is done in
// Fahrenheit and converted back, so the Fahrenheit number has one decimal: 20.03 becomes 68.054,
// is rounded to 68.1 and returns as about 20.0556.
double RoundCorrected(double x, bool celsius)
{
    if (celsius)
        return RoundToOneDecimal(x);
    const double f = RoundToOneDecimal(x * 9.0 / 5.0 + 32.0);
    return (f - 32.0) * 5.0 / 9.0;
}

constexpr std::uint32_t kIdListSeparator = 33064;
constexpr std::uint32_t kIdProbeLabel = 33065;

CString ProbeNumberText(unsigned probe, bool withLabel)
{
    CString text;
    text.Format("%u", probe);
    if (!withLabel)
        return text;
    CString label(LoadStringText(kIdProbeLabel).c_str());
    return label + text;
}

// "first - last" when the numbers run on by one, else the numbers joined by
// the separator (and a blank with labels).
CString NumberListText(const std::vector<unsigned>& numbers, bool withLabel, bool spacedDash)
{
    if (numbers.empty())
        return CString();
    // A single number is no run; without the size test 5 would come out as "5-5". The list is
    // taken in its own order, so 1, 2, 3 gives 1-3 while 3, 2, 1 is written out.
    bool consecutive = numbers.size() >= 2;
    for (std::size_t i = 0; consecutive && i < numbers.size(); ++i)
        consecutive = numbers[i] == numbers[0] + i;
    if (consecutive)
        return ProbeNumberText(numbers.front(), withLabel) + CString(spacedDash ? " - " : "-") +
               ProbeNumberText(numbers.back(), withLabel);
    CString separator(LoadStringText(kIdListSeparator).c_str());
    if (withLabel)
        separator += " ";
    CString text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += separator;
        text += ProbeNumberText(numbers[i], withLabel);
    }
    return text;
}

// Accepts the ends in either order, because neighbouring set points need not have rising mean
// readings.
bool Between(double x, double a, double b)
{
    return a <= b ? (x >= a && x <= b) : (x >= b && x <= a);
}

}  // namespace

// ---------------------------------------------------------------------------
// Set points

CMeasurementCorrectionSetPoint& CMeasurementCorrectionSetPoint::operator=(const CMeasurementCorrectionSetPoint& other)
{
    if (this != &other) {
        m_dReference = other.m_dReference;
        m_dFirstReading = other.m_dFirstReading;
        m_dSecondReading = other.m_dSecondReading;
        m_dSlope = other.m_dSlope;
        m_dIntercept = other.m_dIntercept;
    }
    return *this;
}

// What has to be added to the reading to get the reference: 100 against a reading of 99.6 gives
// 0.4. Without both numbers the result is kNotSet.
double CMeasurementCorrectionSetPoint::GetFirstOffset() const
{
    return IsSet(m_dReference) && IsSet(m_dFirstReading) ? m_dReference - m_dFirstReading : kNotSet;
}

double CMeasurementCorrectionSetPoint::GetSecondOffset() const
{
    return IsSet(m_dReference) && IsSet(m_dSecondReading) ? m_dReference - m_dSecondReading : kNotSet;
}

namespace {

// Falls back on the one value that is set. With neither set it returns b, which is itself unset,
// so the missing state passes through. Offsets of 0.4 and 0.2 give 0.3.
double MeanOf(double a, double b)
{
    if (!IsSet(a))
        return b;
    if (!IsSet(b))
        return a;
    return (a + b) / 2.0;
}

}  // namespace

double CMeasurementCorrectionSetPoint::GetMeanOffset() const
{
    return MeanOf(GetFirstOffset(), GetSecondOffset());
}

double CMeasurementCorrectionSetPoint::GetMeanReading() const
{
    return MeanOf(m_dFirstReading, m_dSecondReading);
}

// Both outputs are written even when the result is false. Readings without a reference give a
// usable mean reading but no offset, and that counts as failure.
bool CMeasurementCorrectionSetPoint::GetMeanReadingAndOffset(double& reading, double& offset) const
{
    reading = GetMeanReading();
    offset = GetMeanOffset();
    return IsSet(reading) && IsSet(offset);
}

bool CMeasurementCorrectionSetPoint::HasCoefficients() const
{
    return IsSet(m_dSlope) && IsSet(m_dIntercept);
}

bool CMeasurementCorrectionSetPoint::IsEqual(const CMeasurementCorrectionSetPoint& o) const
{
    return NearlyEqual(m_dReference, o.m_dReference) && NearlyEqual(m_dFirstReading, o.m_dFirstReading) &&
           NearlyEqual(m_dSecondReading, o.m_dSecondReading) && NearlyEqual(m_dSlope, o.m_dSlope) &&
           NearlyEqual(m_dIntercept, o.m_dIntercept);
}

void CMeasurementCorrectionSetPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CMeasurementCorrectionSetPoint));
        ar << m_dReference << m_dFirstReading << m_dSecondReading << m_dSlope << m_dIntercept;
        return;
    }
    ar.ReadClass(RUNTIME_CLASS(CMeasurementCorrectionSetPoint));
    ar >> m_dReference >> m_dFirstReading >> m_dSecondReading >> m_dSlope >> m_dIntercept;
}

// The five defaults are in Celsius in both cases; the ones for Fahrenheit come out round there.
// This step is a difference, so only the factor applies: 111.11112 * 9 / 5 is about 200. The
// others also take the 32, so 93.33334 is about 200 too.
double GetDefaultSetPointStep(bool celsius)
{
    return celsius ? 100.0 : 111.11112;
}

double GetDefaultReading(bool celsius)
{
    return celsius ? 0.0 : -17.77774;
}

double GetDefaultSetPoint(bool celsius)
{
    return celsius ? 100.0 : 93.33334;
}

double GetMaximumSetPoint(bool celsius)
{
    return celsius ? 2000.0 : 1982.22223;
}

double GetMinimumSetPoint(bool celsius)
{
    return celsius ? -200.0 : -195.55556;
}

// ---------------------------------------------------------------------------
// Groups

CMeasurementCorrectionSetPoint* CMeasurementCorrectionProbes::GetSetPoint(int i)
{
    // The pointer goes into the vector, so do not keep it across SetSetPointCount or
    // RemoveSetPoint; after SortSetPoints it may lead to another point.
    return i >= 0 && i < GetSetPointCount() ? &m_setPoints[static_cast<std::size_t>(i)] : nullptr;
}

const CMeasurementCorrectionSetPoint* CMeasurementCorrectionProbes::GetSetPoint(int i) const
{
    return i >= 0 && i < GetSetPointCount() ? &m_setPoints[static_cast<std::size_t>(i)] : nullptr;
}

void CMeasurementCorrectionProbes::SetSetPoint(int i, const CMeasurementCorrectionSetPoint& point)
{
    if (i >= 0 && i < GetSetPointCount())
        m_setPoints[static_cast<std::size_t>(i)] = point;
}

// Always starts over with blank points: earlier ones are lost even when n equals the current
// count. A negative n gives an empty list.
void CMeasurementCorrectionProbes::SetSetPointCount(int n)
{
    m_setPoints.assign(static_cast<std::size_t>(n > 0 ? n : 0), CMeasurementCorrectionSetPoint());
}

// The point before the removed one now has a new neighbour, so its line no longer fits until
// CalculateCoefficients runs again.
void CMeasurementCorrectionProbes::RemoveSetPoint(int i)
{
    if (i >= 0 && i < GetSetPointCount())
        m_setPoints.erase(m_setPoints.begin() + i);
}

// Coefficients travel with their point but describe the line to the next one, so they have to be
// calculated again after the order changes.
void CMeasurementCorrectionProbes::SortSetPoints()
{
    if (m_setPoints.size() < 2)
        return;
    std::sort(m_setPoints.begin(), m_setPoints.end(),
              [](const CMeasurementCorrectionSetPoint& a, const CMeasurementCorrectionSetPoint& b) {
                  return a.m_dReference < b.m_dReference;
              });
}

bool CMeasurementCorrectionProbes::HasDuplicateSetPoints() const
{
    for (std::size_t i = 0; i < m_setPoints.size(); ++i)
        for (std::size_t j = i + 1; j < m_setPoints.size(); ++j) {
            const double a = m_setPoints[i].m_dReference;
            const double b = m_setPoints[j].m_dReference;
            if (IsSet(a) && IsSet(b) && std::fabs(a - b) < 1e-9)
                return true;
        }
    return false;
}

// Each point needs a mean reading and an offset. Coefficients belong to the segment that starts at
// a point, so the last of several points needs none, while a lone point does. An empty list counts
// as complete; CorrectValues deals with that case before asking.
bool CMeasurementCorrectionProbes::IsComplete() const
{
    const std::size_t n = m_setPoints.size();
    for (std::size_t i = 0; i < n; ++i) {
        double reading = 0.0;
        double offset = 0.0;
        if (!m_setPoints[i].GetMeanReadingAndOffset(reading, offset))
            return false;
        const bool needsCoefficients = n == 1 || i + 1 < n;
        if (needsCoefficients && !m_setPoints[i].HasCoefficients())
            return false;
    }
    return true;
}

// Fits offset = slope * reading + intercept through each pair of neighbours and keeps it in the
// first of the two. Mean readings 0 and 100 with offsets 1 and 3 give slope (1 - 3) / (0 - 100) =
// 0.02 and intercept 1, so a reading of 50 gets an offset of 2.
void CMeasurementCorrectionProbes::CalculateCoefficients()
{
    const std::size_t n = m_setPoints.size();
    if (n == 1) {
        double m = 0.0;
        double o = 0.0;
        if (m_setPoints[0].GetMeanReadingAndOffset(m, o)) {
            // One point gives no direction, so the offset is the same for every reading.
            m_setPoints[0].m_dSlope = 0.0;
            m_setPoints[0].m_dIntercept = o;
        }
        return;
    }
    for (std::size_t j = 0; j + 1 < n; ++j) {
        double m0 = 0.0;
        double o0 = 0.0;
        double m1 = 0.0;
        double o1 = 0.0;
        // Skipping leaves earlier coefficients in place, but IsComplete then fails on the missing
        // reading or offset and they are not applied.
        if (!m_setPoints[j].GetMeanReadingAndOffset(m0, o0) || !m_setPoints[j + 1].GetMeanReadingAndOffset(m1, o1))
            continue;
        CMeasurementCorrectionSetPoint& p = m_setPoints[j];
        // Equal readings would divide by zero; such a segment adds nothing.
        if (std::fabs(m0 - m1) < 1e-9) {
            p.m_dSlope = 0.0;
            p.m_dIntercept = 0.0;
        } else {
            p.m_dSlope = (o0 - o1) / (m0 - m1);
            p.m_dIntercept = o0 - p.m_dSlope * m0;
        }
    }
}

unsigned CMeasurementCorrectionProbes::GetProbe(int i) const
{
    return i >= 0 && i < GetProbeCount() ? m_probes[static_cast<std::size_t>(i)] : 0;
}

bool CMeasurementCorrectionProbes::ContainsProbe(unsigned probe) const
{
    return std::find(m_probes.begin(), m_probes.end(), probe) != m_probes.end();
}

unsigned CMeasurementCorrectionProbes::GetHighestProbe() const
{
    return m_probes.empty() ? 0 : *std::max_element(m_probes.begin(), m_probes.end());
}

unsigned CMeasurementCorrectionProbes::GetLowestProbe() const
{
    return m_probes.empty() ? 0 : *std::min_element(m_probes.begin(), m_probes.end());
}

// The sum is formed in long long so that a negative shift works: probe 5 with -4 becomes 1. A
// result below 0 would wrap to a huge number, so callers must not shift down by more than the
// lowest probe.
void CMeasurementCorrectionProbes::OffsetProbeNumbers(int n)
{
    if (n == 0)
        return;
    for (unsigned& p : m_probes)
        p = static_cast<unsigned>(static_cast<long long>(p) + n);
}

// Numbers the probes in list order from next and leaves next at the following number, so the same
// variable can be carried into another group: 5 with three probes gives 5, 6, 7 and leaves 8. A
// next of 0 is refused and changes nothing.
int CMeasurementCorrectionProbes::RenumberProbes(unsigned& next)
{
    if (next == 0)
        return 0;
    for (unsigned& p : m_probes)
        p = next++;
    return GetProbeCount();
}

// Returns the probes left, also when n was not in the list, and -1 when n is 0 or the list is
// empty. The correction relies on 0 to mean that the group has just lost its last probe. Only the
// last occurrence of a repeated number goes.
int CMeasurementCorrectionProbes::RemoveProbe(unsigned n)
{
    if (n == 0 || m_probes.empty())
        return -1;
    for (std::size_t i = m_probes.size(); i-- > 0;)
        if (m_probes[i] == n) {
            m_probes.erase(m_probes.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    return GetProbeCount();
}

// Trims from the back and stops at the first number within the limit, so the list has to be
// ascending: 1, 2, 5, 6 with limit 4 leaves 1, 2.
int CMeasurementCorrectionProbes::RemoveProbesAbove(unsigned limit)
{
    if (m_probes.empty())
        return -1;
    while (!m_probes.empty() && m_probes.back() > limit)
        m_probes.pop_back();
    return GetProbeCount();
}

bool CMeasurementCorrectionProbes::ReplaceProbe(unsigned oldNumber, unsigned newNumber)
{
    auto it = std::find(m_probes.begin(), m_probes.end(), oldNumber);
    if (it == m_probes.end())
        return false;
    *it = newNumber;
    return true;
}

CString CMeasurementCorrectionProbes::GetProbeListText(bool withLabel, bool spacedDash) const
{
    return NumberListText(m_probes, withLabel, spacedDash);
}

double CMeasurementCorrectionProbes::GetLowestMeanReading() const
{
    double lowest = kNotSet;
    bool any = false;
    for (const auto& p : m_setPoints) {
        const double m = p.GetMeanReading();
        if (IsSet(m) && (!any || m < lowest)) {
            lowest = m;
            any = true;
        }
    }
    return lowest;
}

double CMeasurementCorrectionProbes::GetHighestMeanReading() const
{
    double highest = kNotSet;
    bool any = false;
    for (const auto& p : m_setPoints) {
        const double m = p.GetMeanReading();
        if (IsSet(m) && (!any || m > highest)) {
            highest = m;
            any = true;
        }
    }
    return highest;
}

// False only for a group without set points, and then the outputs are untouched. Points that all
// lack readings give true with the starting values, kNotSet and -kNotSet.
bool CMeasurementCorrectionProbes::GetMeanReadingRange(double& lowest, double& highest) const
{
    if (m_setPoints.empty())
        return false;
    lowest = kNotSet;
    highest = -kNotSet;
    for (const auto& p : m_setPoints) {
        const double m = p.GetMeanReading();
        if (!IsSet(m))
            continue;
        lowest = std::min(lowest, m);
        highest = std::max(highest, m);
    }
    return true;
}

bool CMeasurementCorrectionProbes::GetReferenceRange(double& lowest, double& highest) const
{
    bool any = false;
    double lo = 0.0;
    double hi = 0.0;
    for (const auto& p : m_setPoints) {
        if (!IsSet(p.m_dReference))
            continue;
        if (!any || p.m_dReference < lo)
            lo = p.m_dReference;
        if (!any || p.m_dReference > hi)
            hi = p.m_dReference;
        any = true;
    }
    if (any) {
        lowest = lo;
        highest = hi;
    }
    return any;
}

// Corrects the array in place. The return value is the number of set points when there is nothing
// to correct or to correct with, 0 for an incomplete group, 1 for a single point, and otherwise
// the number of values looked at, skipped ones included; it does not tell how many changed.
int CMeasurementCorrectionProbes::CorrectValues(double* values, int count, bool round, bool celsius) const
{
    const int points = GetSetPointCount();
    if (!values || count <= 0 || points == 0)
        return points;
    if (!IsComplete())
        return 0;
    // Limits count only as a pair; with one of them unset neither is applied.
    const bool limits = IsSet(m_dLowerLimit) && IsSet(m_dUpperLimit);

    if (points == 1) {
        const double offset = m_setPoints[0].GetMeanOffset();
        for (int i = 0; i < count; ++i) {
            double& v = values[i];
            if (!IsSet(v))
                continue;
            if (limits && !Between(v, m_dLowerLimit, m_dUpperLimit))
                continue;
            v += offset;
            if (round)
                v = RoundCorrected(v, celsius);
        }
        return 1;
    }

    // Several points correct only between their lowest and highest mean reading, narrowed by the
    // limits; values outside stay as measured, since no line was fitted there.
    double low = GetLowestMeanReading();
    double high = GetHighestMeanReading();
    if (limits) {
        low = std::max(low, m_dLowerLimit);
        high = std::min(high, m_dUpperLimit);
    }
    auto bounds = [this](int j) {
        return std::make_pair(m_setPoints[static_cast<std::size_t>(j)].GetMeanReading(),
                              m_setPoints[static_cast<std::size_t>(j) + 1].GetMeanReading());
    };
    // The segment of the last corrected value is tried first, which saves the search while values
    // stay in one segment; otherwise the search starts over from the first segment.
    int current = 0;
    int visited = 0;
    for (int i = 0; i < count; ++i) {
        double& v = values[i];
        ++visited;
        if (!IsSet(v) || v < low || v > high)
            continue;
        auto [a, b] = bounds(current);
        if (!Between(v, a, b)) {
            int found = -1;
            for (int j = 0; j + 1 < points; ++j) {
                auto [c, d] = bounds(j);
                if (Between(v, c, d)) {
                    found = j;
                    break;
                }
            }
            if (found < 0) {
                // Segments chain from point to point, so every value of the
                // window lies in one; a value that does not gets no offset.
                continue;
            }
            current = found;
        }
        const double slope = m_setPoints[static_cast<std::size_t>(current)].m_dSlope;
        const double intercept = m_setPoints[static_cast<std::size_t>(current)].m_dIntercept;
        // Slope and intercept give the offset, not the corrected value, so it is added to the
        // reading: 50 + 0.02 * 50 + 1 = 52.
        v = v + slope * v + intercept;
        if (round)
            v = RoundCorrected(v, celsius);
    }
    return visited;
}

double CMeasurementCorrectionProbes::CorrectValue(double value, bool round, bool celsius) const
{
    CorrectValues(&value, 1, round, celsius);
    return value;
}

bool CMeasurementCorrectionProbes::IsEqual(const CMeasurementCorrectionProbes& o, bool compareLimits) const
{
    if (m_setPoints.size() != o.m_setPoints.size() || m_probes != o.m_probes)
        return false;
    for (std::size_t i = 0; i < m_setPoints.size(); ++i)
        if (!m_setPoints[i].IsEqual(o.m_setPoints[i]))
            return false;
    if (m_nAttribute != o.m_nAttribute || m_strGroupText != o.m_strGroupText || m_strProbeType != o.m_strProbeType ||
        m_strProbeIdentifier != o.m_strProbeIdentifier || m_strComment != o.m_strComment ||
        m_strLoggerName != o.m_strLoggerName || m_strLoggerText != o.m_strLoggerText)
        return false;
    if (!SameDate(m_expiryDate, o.m_expiryDate) || !SameDate(m_secondDate, o.m_secondDate) ||
        !SameDate(m_firstUseDate, o.m_firstUseDate) || !SameDate(m_lastUseDate, o.m_lastUseDate))
        return false;
    if (m_nSourceIndex != o.m_nSourceIndex || m_nStatus != o.m_nStatus || m_nUseCount != o.m_nUseCount ||
        m_usageTime != o.m_usageTime || m_previousUsageTime != o.m_previousUsageTime)
        return false;
    // With compareLimits false, two groups count as equal when only their limits differ.
    return !compareLimits || (NearlyEqual(m_dLowerLimit, o.m_dLowerLimit) && NearlyEqual(m_dUpperLimit, o.m_dUpperLimit));
}

void CMeasurementCorrectionProbes::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CMeasurementCorrectionProbes));
        ar << static_cast<int>(m_setPoints.size());
        for (CMeasurementCorrectionSetPoint& p : m_setPoints)
            p.Serialize(ar);
        ar << static_cast<int>(m_probes.size());
        for (unsigned p : m_probes)
            ar << p;
        ar << m_nAttribute << m_strGroupText << m_strProbeType << m_strProbeIdentifier << m_expiryDate << m_strComment
           << m_dLowerLimit << m_dUpperLimit << m_strLoggerName << m_strLoggerText << m_nSourceIndex << m_nStatus
           << m_secondDate << m_usageTime << m_nUseCount << m_previousUsageTime << m_firstUseDate << m_lastUseDate;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CMeasurementCorrectionProbes), &schema);
    // Reading starts from a default group, so fields that an older schema lacks take their
    // defaults, and the assignment at the end happens only once everything has been read.
    CMeasurementCorrectionProbes r;
    int count = ReadCount(ar);
    for (int i = 0; i < count; ++i) {
        CMeasurementCorrectionSetPoint p;
        p.Serialize(ar);
        r.m_setPoints.push_back(p);
    }
    count = ReadCount(ar);
    for (int i = 0; i < count; ++i) {
        unsigned p = 0;
        ar >> p;
        r.m_probes.push_back(p);
    }
    ar >> r.m_nAttribute >> r.m_strGroupText >> r.m_strProbeType >> r.m_strProbeIdentifier >> r.m_expiryDate >>
        r.m_strComment >> r.m_dLowerLimit >> r.m_dUpperLimit;
    // Each test adds the fields that came with that schema, in the order they are written. A
    // schema 3 record ends after m_nSourceIndex; reading further would take bytes of whatever
    // follows it.
    if (schema >= 2)
        ar >> r.m_strLoggerName >> r.m_strLoggerText;
    if (schema >= 3)
        ar >> r.m_nSourceIndex;
    if (schema >= 4)
        ar >> r.m_nStatus >> r.m_secondDate;
    if (schema >= 5)
        ar >> r.m_usageTime >> r.m_nUseCount >> r.m_previousUsageTime;
    if (schema >= 6)
        ar >> r.m_firstUseDate >> r.m_lastUseDate;
    *this = r;
}

// ---------------------------------------------------------------------------
// Corrections

CMeasurementCorrection& CMeasurementCorrection::operator=(const CMeasurementCorrection& other)
{
    CopyFrom(other);
    return *this;
}

// Assignment and the reading side of Serialize both end here, so a field missing from this list
// would be lost on load as well as on copy.
void CMeasurementCorrection::CopyFrom(const CMeasurementCorrection& o)
{
    if (this == &o)
        return;
    m_groups = o.m_groups;
    m_strFilePath = o.m_strFilePath;
    m_nAttribute = o.m_nAttribute;
    m_nLoggerCorrection = o.m_nLoggerCorrection;
    m_sourceNames = o.m_sourceNames;
    m_usageTime = o.m_usageTime;
    m_nUsed = o.m_nUsed;
    m_nUseCount = o.m_nUseCount;
    m_firstUseDate = o.m_firstUseDate;
    m_lastUseDate = o.m_lastUseDate;
    m_previousUsageTime = o.m_previousUsageTime;
    m_nUsagePerGroup = o.m_nUsagePerGroup;
    m_nVariant = o.m_nVariant;
}

bool CMeasurementCorrection::IsEqual(const CMeasurementCorrection& o, bool compareLimits) const
{
    if (m_groups.size() != o.m_groups.size())
        return false;
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        if (!m_groups[i].IsEqual(o.m_groups[i], compareLimits))
            return false;
    return m_strFilePath == o.m_strFilePath && m_nAttribute == o.m_nAttribute &&
           m_nLoggerCorrection == o.m_nLoggerCorrection && m_sourceNames == o.m_sourceNames &&
           m_usageTime == o.m_usageTime && m_nUsed == o.m_nUsed && m_nUseCount == o.m_nUseCount &&
           SameDate(m_firstUseDate, o.m_firstUseDate) && SameDate(m_lastUseDate, o.m_lastUseDate) &&
           m_previousUsageTime == o.m_previousUsageTime && m_nUsagePerGroup == o.m_nUsagePerGroup &&
           m_nVariant == o.m_nVariant;
}

CMeasurementCorrectionProbes* CMeasurementCorrection::GetCorrectionProbes(int i)
{
    return i >= 0 && i < GetCorrectionProbesCount() ? &m_groups[static_cast<std::size_t>(i)] : nullptr;
}

const CMeasurementCorrectionProbes* CMeasurementCorrection::GetCorrectionProbes(int i) const
{
    return i >= 0 && i < GetCorrectionProbesCount() ? &m_groups[static_cast<std::size_t>(i)] : nullptr;
}

void CMeasurementCorrection::AddCorrectionProbes(const CMeasurementCorrectionProbes* group)
{
    if (group)
        m_groups.push_back(*group);
}

void CMeasurementCorrection::SetCorrectionProbes(int i, const CMeasurementCorrectionProbes& group)
{
    if (i >= 0 && i < GetCorrectionProbesCount())
        m_groups[static_cast<std::size_t>(i)] = group;
}

void CMeasurementCorrection::RemoveCorrectionProbes(int i)
{
    if (i >= 0 && i < GetCorrectionProbesCount())
        m_groups.erase(m_groups.begin() + i);
}

void CMeasurementCorrection::CorrectValues(int probe, double* values, int count, bool round, bool celsius) const
{
    int index = -1;
    // The negative test comes before the cast, which would turn -1 into a very large probe number.
    // A probe in no group leaves the values as they are.
    if (probe < 0 || !FindCorrectionProbesForProbe(static_cast<unsigned>(probe), index))
        return;
    m_groups[static_cast<std::size_t>(index)].CorrectValues(values, count, round, celsius);
}

double CMeasurementCorrection::CorrectValue(int probe, double value, bool round, bool celsius) const
{
    CorrectValues(probe, &value, 1, round, celsius);
    return value;
}

void CMeasurementCorrection::ApplyToProbe(int probeNumber, double* values, int count, int argument1,
                                          int argument2) const
{
    CorrectValues(probeNumber, values, count, argument1 != 0, argument2 != 0);
}

void CMeasurementCorrection::CalculateCoefficients()
{
    for (CMeasurementCorrectionProbes& g : m_groups)
        g.CalculateCoefficients();
}

// Leaves out probe number 0, which the group's own GetLowestProbe would return, since 0 is the
// result for no probe.
unsigned CMeasurementCorrection::GetLowestProbe() const
{
    unsigned lowest = 0;
    for (const auto& g : m_groups)
        for (int i = 0; i < g.GetProbeCount(); ++i) {
            const unsigned p = g.GetProbe(i);
            if (p != 0 && (lowest == 0 || p < lowest))
                lowest = p;
        }
    return lowest;
}

unsigned CMeasurementCorrection::GetHighestProbe() const
{
    unsigned highest = 0;
    for (const auto& g : m_groups)
        highest = std::max(highest, g.GetHighestProbe());
    return highest;
}

// The first group wins when a probe is in several. The index is written only on success.
bool CMeasurementCorrection::FindCorrectionProbesForProbe(unsigned probe, int& index) const
{
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].ContainsProbe(probe)) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

bool CMeasurementCorrection::FindCorrectionProbesForProbeRange(unsigned first, unsigned last, int& index) const
{
    for (unsigned p = first; p <= last; ++p) {
        if (FindCorrectionProbesForProbe(p, index))
            return true;
        // With last at the largest unsigned value p <= last always holds and ++p would wrap to 0,
        // so the loop has to end here.
        if (p == ~0u)
            break;
    }
    return false;
}

// Takes the numbers as counted from 1 and moves them so that 1 becomes firstProbe: 5 shifts by 4.
void CMeasurementCorrection::OffsetProbeNumbers(unsigned firstProbe)
{
    if (firstProbe == 0)
        return;
    for (auto& g : m_groups)
        g.OffsetProbeNumbers(static_cast<int>(firstProbe) - 1);
}

void CMeasurementCorrection::RemoveProbe(unsigned n)
{
    if (n == 0)
        return;
    // Runs backwards so that erasing a group does not move those still to be visited. Groups that
    // were empty beforehand stay; only those emptied by this call are removed.
    for (std::size_t i = m_groups.size(); i-- > 0;) {
        CMeasurementCorrectionProbes& g = m_groups[i];
        if (g.GetProbeCount() == 0)
            continue;
        if (g.RemoveProbe(n) == 0)
            m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Puts a new group with just this probe ahead of the first group that has a higher lowest probe;
// empty groups are passed over. With groups starting at 1 and 4, probe 3 goes between them.
bool CMeasurementCorrection::InsertProbe(unsigned n)
{
    int found = -1;
    if (n == 0 || FindCorrectionProbesForProbe(n, found))
        return false;
    std::size_t place = 0;
    while (place < m_groups.size() &&
           (m_groups[place].GetProbeCount() == 0 || m_groups[place].GetLowestProbe() < n))
        ++place;
    CMeasurementCorrectionProbes group;
    group.AddProbe(n);
    m_groups.insert(m_groups.begin() + static_cast<std::ptrdiff_t>(place), group);
    return true;
}

// Makes each probe belong to one group. The first group to name a probe keeps it, later mentions
// go, empty groups are dropped and the rest are ordered by lowest probe: {3, 3, 4} and {4, 1}
// become {1} and {3, 4}.
void CMeasurementCorrection::Normalise()
{
    std::vector<unsigned> seen;
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        CMeasurementCorrectionProbes& group = m_groups[i];
        std::vector<unsigned> own;
        for (int k = 0; k < group.GetProbeCount(); ++k)
            if (std::find(seen.begin(), seen.end(), group.GetProbe(k)) == seen.end() &&
                std::find(own.begin(), own.end(), group.GetProbe(k)) == own.end())
                own.push_back(group.GetProbe(k));
        group.RemoveAllProbes();
        for (unsigned probe : own) {
            group.AddProbe(probe);
            seen.push_back(probe);
        }
    }
    m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(),
                                  [](const CMeasurementCorrectionProbes& g) { return g.GetProbeCount() == 0; }),
                   m_groups.end());
    std::stable_sort(m_groups.begin(), m_groups.end(),
                     [](const CMeasurementCorrectionProbes& a, const CMeasurementCorrectionProbes& b) {
                         return a.GetLowestProbe() < b.GetLowestProbe();
                     });
}

// Relies on ascending probe lists, like the group method it calls. A limit of 0 means no limit
// rather than removing everything.
void CMeasurementCorrection::RemoveProbesAbove(unsigned limit)
{
    if (limit == 0)
        return;
    for (std::size_t i = m_groups.size(); i-- > 0;) {
        CMeasurementCorrectionProbes& g = m_groups[i];
        if (g.GetProbeCount() == 0)
            continue;
        if (g.RemoveProbesAbove(limit) == 0)
            m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Closes gaps across all groups while each probe stays in its group: {2, 7} and {4} become {1, 3}
// and {2}. The result is the number of groups, not of probes.
int CMeasurementCorrection::RenumberProbes()
{
    // Every number in order of its old value; equal numbers keep group
    // order, then list order.
    std::vector<std::tuple<unsigned, std::size_t, int>> entries;
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        for (int i = 0; i < m_groups[g].GetProbeCount(); ++i)
            entries.emplace_back(m_groups[g].GetProbe(i), g, i);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    std::vector<std::vector<unsigned>> renumbered(m_groups.size());
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        renumbered[g].resize(static_cast<std::size_t>(m_groups[g].GetProbeCount()));
    unsigned j = 1;
    for (const auto& [value, g, i] : entries) {
        (void)value;
        renumbered[g][static_cast<std::size_t>(i)] = j++;
    }
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        m_groups[g].RemoveAllProbes();
        for (unsigned p : renumbered[g])
            m_groups[g].AddProbe(p);
    }
    return GetCorrectionProbesCount();
}

void CMeasurementCorrection::SetLowerLimit(double x)
{
    for (auto& g : m_groups)
        g.m_dLowerLimit = x;
}

void CMeasurementCorrection::SetUpperLimit(double x)
{
    for (auto& g : m_groups)
        g.m_dUpperLimit = x;
}

// Intersects the ranges: the highest low end and the lowest high end, so 0 to 100 and 20 to 150
// give 20 to 100. Ranges that do not meet give a lower above upper. Groups with a single point are
// left out, as their offset is not tied to a range.
bool CMeasurementCorrection::GetReferenceRange(double& lower, double& upper) const
{
    bool any = false;
    double lo = 0.0;
    double hi = 0.0;
    for (const auto& g : m_groups) {
        if (g.GetSetPointCount() <= 1)
            continue;
        double a = 0.0;
        double b = 0.0;
        if (!g.GetReferenceRange(a, b))
            continue;
        if (!any || a > lo)
            lo = a;
        if (!any || b < hi)
            hi = b;
        any = true;
    }
    if (any) {
        lower = lo;
        upper = hi;
    }
    return any;
}

// True when no group has two points, because then no group restricts the range. If there are such
// groups but none has a reference, nothing is known to be covered and the answer is false.
bool CMeasurementCorrection::CoversRange(double low, double high) const
{
    bool multi = false;
    for (const auto& g : m_groups)
        multi = multi || g.GetSetPointCount() >= 2;
    if (!multi)
        return true;
    double lower = 0.0;
    double upper = 0.0;
    if (!GetReferenceRange(lower, upper))
        return false;
    return IsGreaterOrEqualDouble(low, lower, true) && IsLessOrEqualDouble(high, upper, true);
}

bool CMeasurementCorrection::HasSameFilePath(const CMeasurementCorrection* other) const
{
    return other && m_strFilePath.CompareNoCase(other->m_strFilePath) == 0;
}

CString CMeasurementCorrection::GetSourceName(int i) const
{
    return i >= 0 && i < GetSourceNameCount() ? m_sourceNames[static_cast<std::size_t>(i)] : CString();
}

// Appends copies of the other correction's groups. Numbers already in use are not looked for:
// lookups take the earlier group until Normalise drops the repeats.
void CMeasurementCorrection::Merge(const CMeasurementCorrection* other, unsigned firstProbe)
{
    if (!other || other->m_groups.empty())
        return;
    CMeasurementCorrection shifted;
    const CMeasurementCorrection* source = other;
    // The shift is made on a copy, as other must stay unchanged. It brings the lowest probe to
    // firstProbe: 3 and 4 with firstProbe 7 become 7 and 8. With 0 the numbers are kept.
    if (firstProbe != 0) {
        shifted.CopyFrom(*other);
        const unsigned lowest = shifted.GetLowestProbe();
        if (lowest != 0)
            for (auto& g : shifted.m_groups)
                g.OffsetProbeNumbers(static_cast<int>(firstProbe) - static_cast<int>(lowest));
        source = &shifted;
    }
    for (const CMeasurementCorrectionProbes& g : source->m_groups) {
        // A source index points into the name list of the correction that holds the group, with -1
        // for that correction's own file. It is turned into a name here and then into an index of
        // this list, which is extended when the name is new.
        const CString name = g.m_nSourceIndex == -1 ? source->m_strFilePath : source->GetSourceName(g.m_nSourceIndex);
        CMeasurementCorrectionProbes copy(g);
        if (name == m_strFilePath) {
            copy.m_nSourceIndex = -1;
        } else {
            auto it = std::find(m_sourceNames.begin(), m_sourceNames.end(), name);
            if (it == m_sourceNames.end()) {
                m_sourceNames.push_back(name);
                copy.m_nSourceIndex = GetSourceNameCount() - 1;
            } else {
                copy.m_nSourceIndex = static_cast<int>(it - m_sourceNames.begin());
            }
        }
        m_groups.push_back(copy);
    }
}

// The meaning of groupIndex depends on m_nLoggerCorrection. When that is 1, it picks a block, and
// an index out of range gives all blocks; otherwise it picks a group, -1 gives all, and other
// invalid indices give an empty text.
CString CMeasurementCorrection::GetProbeListText(bool withLabel, bool spacedDash, int groupIndex) const
{
    CString blockSeparator(LoadStringText(kIdListSeparator).c_str());
    blockSeparator += " ";
    std::vector<CString> parts;
    if (m_nLoggerCorrection == 1) {
        // Blocks of neighbouring groups from the same source file.
        std::vector<std::vector<unsigned>> blocks;
        int source = 0;
        for (std::size_t g = 0; g < m_groups.size(); ++g) {
            if (g == 0 || m_groups[g].m_nSourceIndex != source)
                blocks.emplace_back();
            source = m_groups[g].m_nSourceIndex;
            // Only the first probe of each group is shown in this mode. First probes 1, 2, 3 from
            // one file and 4 from another give the blocks 1-3 and 4.
            blocks.back().push_back(m_groups[g].GetProbe(0));
        }
        const bool one = groupIndex >= 0 && groupIndex < static_cast<int>(blocks.size());
        for (std::size_t b = 0; b < blocks.size(); ++b)
            if (!one || static_cast<int>(b) == groupIndex)
                parts.push_back(NumberListText(blocks[b], withLabel, spacedDash));
    } else if (groupIndex == -1) {
        for (const CMeasurementCorrectionProbes& g : m_groups)
            parts.push_back(g.GetProbeListText(withLabel, spacedDash));
    } else if (const CMeasurementCorrectionProbes* g = GetCorrectionProbes(groupIndex)) {
        parts.push_back(g->GetProbeListText(withLabel, spacedDash));
    }
    CString text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += blockSeparator;
        text += parts[i];
    }
    return text;
}

void CMeasurementCorrection::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CMeasurementCorrection));
        ar << static_cast<int>(m_groups.size());
        for (CMeasurementCorrectionProbes& g : m_groups)
            g.Serialize(ar);
        ar << m_strFilePath << m_nAttribute << m_nLoggerCorrection << static_cast<int>(m_sourceNames.size());
        for (const CString& s : m_sourceNames)
            ar << s;
        ar << m_usageTime << m_nUsed << m_nUseCount << m_firstUseDate << m_lastUseDate << m_previousUsageTime
           << m_nUsagePerGroup << m_nVariant;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CMeasurementCorrection), &schema);
    // Read into a copy: a damaged record leaves this one as it was.
    CMeasurementCorrection r(*this);
    const int count = ReadCount(ar);
    r.m_groups.assign(static_cast<std::size_t>(count), CMeasurementCorrectionProbes());
    for (int i = 0; i < count; ++i) {
        CMeasurementCorrectionProbes g;
        g.Serialize(ar);
        r.m_groups[static_cast<std::size_t>(i)] = g;
    }
    ar >> r.m_strFilePath;
    // Because r starts as a copy, a later field that the schema lacks keeps its present value.
    // These two are set to 0 instead.
    r.m_nAttribute = 0;
    r.m_nUsagePerGroup = 0;
    if (schema >= 2)
        ar >> r.m_nAttribute;
    if (schema >= 3)
        ar >> r.m_nLoggerCorrection;
    if (schema >= 4) {
        const int names = ReadCount(ar);
        // The copied names have to go first, or the stored ones would be added after them and the
        // groups' source indices would point to the wrong names.
        r.m_sourceNames.clear();
        for (int i = 0; i < names; ++i) {
            CString s;
            ar >> s;
            r.m_sourceNames.push_back(s);
        }
    }
    if (schema >= 5)
        ar >> r.m_usageTime;
    if (schema >= 6)
        ar >> r.m_nUsed;
    if (schema >= 7)
        ar >> r.m_nUseCount;
    if (schema >= 8)
        ar >> r.m_firstUseDate;
    if (schema >= 9)
        ar >> r.m_lastUseDate >> r.m_previousUsageTime;
    if (schema >= 10)
        ar >> r.m_nUsagePerGroup;
    if (schema >= 11)
        ar >> r.m_nVariant;
    CopyFrom(r);
}
