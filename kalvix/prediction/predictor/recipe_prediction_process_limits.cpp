/*
 * Scores predicted values against a reflow process window, and copies, loads and stores that
 * window. UpdateShares splits 100 points between the main checks, peak and time above liquidus,
 * and the optional checks that are switched on. It has to run before scoring and again after a
 * switch changes, a copy or a load, because neither of those brings the shares along. The scorers
 * of the single checks pass their value, share and limits to ScoreRange, which leaves target and
 * midpoint cases to ScoreTriangle. All but the threshold scorer also report a shortfall through
 * bits, with separate values for each check.
 */
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/prediction/board/board_archive.h"
#include "platform/afx/archive.h"

#include <cfloat>
#include <cmath>

// Raise this schema number together with the upper bound tested in Serialize, or newly written
// records are refused on reading. VERSIONABLE_SCHEMA lets ReadClass hand back an older schema
// instead of throwing.
IMPLEMENT_SERIAL(CRecipePredictionProcessLimits, CObject, VERSIONABLE_SCHEMA | 3)

namespace
{
constexpr double kLimitUnset = DBL_MAX;

bool IsLimitSet(double x)
{
    // The helper has to reject kLimitUnset: DBL_MAX is finite, so std::isfinite would take an
    // unset limit for a real one.
    return IsValidFiniteValue(x);
}

bool IsLimitEqual(double a, double b)
{
    // The tolerance is relative, with a floor of 1e-9. A full score can be a sum of parts, such as
    // s / 2 + s / 2, and miss its share by a rounding error that must not count as a shortfall.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

double LimitMs(const CMilliseconds& t)
{
    return t.GetMillisecondsAsDouble();
}
}  // namespace

void CRecipePredictionProcessLimits::CopyFrom(const CRecipePredictionProcessLimits& other)
{
    if (this == &other)
        return;
    // Every stored field is copied; the check shares stay this record's own.
    m_checkSlope = other.m_checkSlope;
    m_maximumRisingSlope = other.m_maximumRisingSlope;
    m_fallingSlopeLimit = other.m_fallingSlopeLimit;
    m_useTargetRisingSlope = other.m_useTargetRisingSlope;
    m_targetRisingSlope = other.m_targetRisingSlope;
    m_checkRamp = other.m_checkRamp;
    m_rampStartTemperature = other.m_rampStartTemperature;
    m_rampEndTemperature = other.m_rampEndTemperature;
    m_targetRampRate = other.m_targetRampRate;
    m_checkSoak = other.m_checkSoak;
    m_soakStartTemperature = other.m_soakStartTemperature;
    m_soakEndTemperature = other.m_soakEndTemperature;
    m_minimumSoakTime = other.m_minimumSoakTime;
    m_maximumSoakTime = other.m_maximumSoakTime;
    m_checkSpike = other.m_checkSpike;
    m_spikeStartTemperature = other.m_spikeStartTemperature;
    m_targetSpikeRate = other.m_targetSpikeRate;
    m_minimumPeakTemperature = other.m_minimumPeakTemperature;
    m_maximumPeakTemperature = other.m_maximumPeakTemperature;
    m_useTargetPeakTemperature = other.m_useTargetPeakTemperature;
    m_targetPeakTemperature = other.m_targetPeakTemperature;
    m_liquidusTemperature = other.m_liquidusTemperature;
    m_minimumTimeAboveLiquidus = other.m_minimumTimeAboveLiquidus;
    m_maximumTimeAboveLiquidus = other.m_maximumTimeAboveLiquidus;
    m_useTargetTimeAboveLiquidus = other.m_useTargetTimeAboveLiquidus;
    m_targetTimeAboveLiquidus = other.m_targetTimeAboveLiquidus;
    m_checkTimeAboveThreshold = other.m_checkTimeAboveThreshold;
    m_thresholdTemperature = other.m_thresholdTemperature;
    m_minimumTimeAboveThreshold = other.m_minimumTimeAboveThreshold;
    m_maximumTimeAboveThreshold = other.m_maximumTimeAboveThreshold;
    m_useConveyorSpeedRange = other.m_useConveyorSpeedRange;
    m_conveyorSpeed = other.m_conveyorSpeed;
    m_minimumConveyorSpeed = other.m_minimumConveyorSpeed;
    m_maximumConveyorSpeed = other.m_maximumConveyorSpeed;
    m_name = other.m_name;
    m_selectedItems = other.m_selectedItems;
    m_useLimitMidPoint = other.m_useLimitMidPoint;
    // The probe selection switch and the file path travel with a copy although Serialize does not
    // store them.
    m_probeSelection = other.m_probeSelection;
    m_filePath = other.m_filePath;
}

CDegreesC CRecipePredictionProcessLimits::GetPeakMidPoint() const
{
    return CDegreesC((m_minimumPeakTemperature.GetCelsius() + m_maximumPeakTemperature.GetCelsius()) / 2, 1);
}

CMilliseconds CRecipePredictionProcessLimits::GetSoakTimeMidPoint() const
{
    return CMilliseconds((m_minimumSoakTime.GetMilliseconds() + m_maximumSoakTime.GetMilliseconds()) / 2);
}

CMilliseconds CRecipePredictionProcessLimits::GetTimeAboveLiquidusMidPoint() const
{
    return CMilliseconds((m_minimumTimeAboveLiquidus.GetMilliseconds() + m_maximumTimeAboveLiquidus.GetMilliseconds()) /
                         2);
}

void CRecipePredictionProcessLimits::UpdateShares()
{
    // Indexed by 5 - e, so the main share falls from 100 with no optional check to 50 with all
    // five. Two optional checks leave 65 for the main ones and 35 / 2 = 17.5 for each optional
    // one.
    static const double kMain[] = {50, 52, 57, 65, 80, 100};
    const int e = (m_checkSlope ? 1 : 0) + (m_checkRamp ? 1 : 0) + (m_checkSoak ? 1 : 0) + (m_checkSpike ? 1 : 0) +
                  (m_checkTimeAboveThreshold ? 1 : 0);
    m_mainCheckShare = kMain[5 - e];
    m_optionalCheckShare = e >= 1 ? (100 - m_mainCheckShare) / e : 100 - m_mainCheckShare;
}

// The score is s where x equals t and falls in a straight line to 0 at lo and at hi, each side
// with its own width. With lo 60, hi 90, t 80 and s 20, an x of 70 has width 20 and distance 10
// and scores 10.
double CRecipePredictionProcessLimits::ScoreTriangle(double x, double s, double t, double lo, double hi)
{
    if (!IsLimitSet(t) || !IsLimitSet(lo) || !IsLimitSet(hi) || x < lo || x > hi)
        return 0;
    double w = 0;
    double distance = 0;
    if (x <= t)
    {
        w = t - lo;
        distance = t - x;
    }
    else
    {
        w = hi - t;
        distance = x - t;
    }
    if (w <= 0)
        w = 0.1;
    return (w - distance) * s / w;
}

// Inside the limits the score depends on whether a target or the midpoint switch applies; outside
// them at most a fifth of s remains. tlo and thi are the feet of the triangle and count only when
// lo and hi are not both set.
double CRecipePredictionProcessLimits::ScoreRange(double x, double s, double lo, double hi, double t, double tlo,
                                                  double thi) const
{
    const bool hasLo = IsLimitSet(lo);
    const bool hasHi = IsLimitSet(hi);
    const bool hasT = IsLimitSet(t);
    if (!hasLo && !hasHi)
        return hasT ? ScoreTriangle(x, s, t, tlo, thi) : 0;
    const bool inRange = (!hasLo || x >= lo) && (!hasHi || x <= hi);
    if (inRange)
    {
        // Being within both limits earns half of s, and closeness to the target earns the rest.
        // For limits 225 to 245, target 235 and s 40, an x of 230 scores 10 + 20 = 30.
        if (hasT && hasLo && hasHi)
            return ScoreTriangle(x, s / 2, t, lo, hi) + s / 2;
        if (hasT)
            return ScoreTriangle(x, s, t, tlo, thi);
        // Without a target the midpoint governs only a fifth of s. In the same example 230 scores
        // 4 + 32 = 36.
        if (m_useLimitMidPoint && hasLo && hasHi)
            return ScoreTriangle(x, s / 5, (lo + hi) / 2, lo, hi) + 4 * s / 5;
        return s;
    }
    // Outside the limits the score fades to 0 over one width of the range. With 225 to 245 and s
    // 40, an x of 250 is 5 out of 20 and scores 15 * 8 / 20 = 6.
    double o = hasLo && hasHi ? hi - lo : 0;
    double distance = 0;
    if (hasLo && x < lo)
    {
        distance = lo - x;
        // A single limit, or two equal ones, gives no width, so the limit's own value serves as
        // the width.
        if (o <= 0)
            o = lo;
    }
    else if (hasHi && x > hi)
    {
        distance = x - hi;
        if (o <= 0)
            o = hi;
    }
    else
        return 0;
    // The test of o also covers a lone limit that is zero or negative, which leaves no width to
    // fade over and scores 0.
    return distance < o && o > 0 ? (o - distance) * (s / 5) / o : 0;
}

double CRecipePredictionProcessLimits::ScoreSlopes(double rising, double falling, int* bits) const
{
    const double w = m_optionalCheckShare;
    const double target = m_useTargetRisingSlope ? m_targetRisingSlope : kLimitUnset;
    // Each slope can earn half of the optional share. A rising target puts the triangle between 0
    // and the maximum: with target 0.002 and maximum 0.004, a slope of 0.003 earns half of its
    // part. The bit is set unless both parts are full.
    const double score = ScoreRange(rising, w / 2, kLimitUnset, m_maximumRisingSlope, target, 0, m_maximumRisingSlope) +
                         ScoreRange(falling, w / 2, kLimitUnset, m_fallingSlopeLimit, kLimitUnset, kLimitUnset, kLimitUnset);
    *bits = IsLimitEqual(score, w) ? 0 : 1;
    return score;
}

// The peak takes half of the main share; ScoreTimeAboveLiquidus takes the other half. bits is
// assigned, not merged, so a caller that collects several checks must combine the values itself.
double CRecipePredictionProcessLimits::ScorePeak(const CDegreesC& peak, int* bits) const
{
    *bits = 0;
    const double m = m_mainCheckShare;
    const double x = peak.GetCelsius();
    const double target = m_useTargetPeakTemperature ? m_targetPeakTemperature.GetCelsius() : kLimitUnset;
    const double score = ScoreRange(x, m / 2, m_minimumPeakTemperature.GetCelsius(),
                                    m_maximumPeakTemperature.GetCelsius(), target, kLimitUnset, kLimitUnset);
    if (!IsLimitEqual(score, m / 2))
    {
        // With a target the bit gives the side of the target, even for a peak within the limits.
        // Without one, a peak that lost points only to the midpoint rule sets no bit.
        if (m_useTargetPeakTemperature)
            *bits = target > x ? 0x10 : 0x20;
        else if (x < m_minimumPeakTemperature.GetCelsius())
            *bits = 0x10;
        else if (x > m_maximumPeakTemperature.GetCelsius())
            *bits = 0x20;
    }
    return score;
}

// Works as ScorePeak does, with 0x40 for too short and 0x80 for too long. Value and limits are all
// in milliseconds, so the ratios in ScoreRange need no conversion.
double CRecipePredictionProcessLimits::ScoreTimeAboveLiquidus(const CMilliseconds& time, int* bits) const
{
    *bits = 0;
    const double m = m_mainCheckShare;
    const double x = LimitMs(time);
    const double target = m_useTargetTimeAboveLiquidus ? LimitMs(m_targetTimeAboveLiquidus) : kLimitUnset;
    const double score = ScoreRange(x, m / 2, LimitMs(m_minimumTimeAboveLiquidus), LimitMs(m_maximumTimeAboveLiquidus), target,
                                    kLimitUnset, kLimitUnset);
    if (!IsLimitEqual(score, m / 2))
    {
        if (m_useTargetTimeAboveLiquidus)
            *bits = target > x ? 0x40 : 0x80;
        else if (x < LimitMs(m_minimumTimeAboveLiquidus))
            *bits = 0x40;
        else if (x > LimitMs(m_maximumTimeAboveLiquidus))
            *bits = 0x80;
    }
    return score;
}

double CRecipePredictionProcessLimits::ScoreRamp(double rate, int* bits) const
{
    const double w = m_optionalCheckShare;
    // With neither limit set, ScoreRange uses the triangle from 0 to twice the target. For a
    // target of 0.002 a rate of 0.003 earns half the share, and a rate outside 0 to 0.004 earns
    // nothing.
    const double score = ScoreRange(rate, w, kLimitUnset, kLimitUnset, m_targetRampRate, 0, 2 * m_targetRampRate);
    *bits = IsLimitEqual(score, w) ? 0 : 2;
    return score;
}

double CRecipePredictionProcessLimits::ScoreSpike(double rate, int* bits) const
{
    const double w = m_optionalCheckShare;
    const double score = ScoreRange(rate, w, kLimitUnset, kLimitUnset, m_targetSpikeRate, 0, 2 * m_targetSpikeRate);
    *bits = IsLimitEqual(score, w) ? 0 : 8;
    return score;
}

double CRecipePredictionProcessLimits::ScoreSoak(const CMilliseconds& time, int* bits) const
{
    const double w = m_optionalCheckShare;
    // For limits of 60000 and 180000 and a share of 20, a soak of 190000 scores 110000 * 4 /
    // 120000, about 3.67.
    const double score = ScoreRange(LimitMs(time), w, LimitMs(m_minimumSoakTime), LimitMs(m_maximumSoakTime), kLimitUnset, kLimitUnset, kLimitUnset);
    *bits = IsLimitEqual(score, w) ? 0 : 4;
    return score;
}

double CRecipePredictionProcessLimits::ScoreTimeAboveThreshold(const CMilliseconds& time) const
{
    return ScoreRange(LimitMs(time), m_optionalCheckShare, LimitMs(m_minimumTimeAboveThreshold), LimitMs(m_maximumTimeAboveThreshold),
                      kLimitUnset, kLimitUnset, kLimitUnset);
}

void CRecipePredictionProcessLimits::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteClass(RUNTIME_CLASS(CRecipePredictionProcessLimits));
        // The sequence of fields is the stored format and must match the reading branch exactly. A
        // new field belongs at the end, under a higher schema.
        ar << m_checkSlope << m_maximumRisingSlope << m_fallingSlopeLimit << m_useTargetRisingSlope
           << m_targetRisingSlope << m_checkRamp << m_rampStartTemperature << m_rampEndTemperature << m_targetRampRate
           << m_checkSoak << m_soakStartTemperature << m_soakEndTemperature << m_minimumSoakTime << m_maximumSoakTime
           << m_checkSpike << m_spikeStartTemperature << m_targetSpikeRate << m_minimumPeakTemperature
           << m_maximumPeakTemperature << m_useTargetPeakTemperature << m_targetPeakTemperature
           << m_liquidusTemperature << m_minimumTimeAboveLiquidus << m_maximumTimeAboveLiquidus
           << m_useTargetTimeAboveLiquidus << m_targetTimeAboveLiquidus << m_checkTimeAboveThreshold
           << m_thresholdTemperature << m_minimumTimeAboveThreshold << m_maximumTimeAboveThreshold
           << m_useConveyorSpeedRange << m_conveyorSpeed << m_minimumConveyorSpeed << m_maximumConveyorSpeed
           << m_name;
        ar << static_cast<int>(m_selectedItems.size());
        for (int item : m_selectedItems)
            ar << item;
        ar << m_useLimitMidPoint;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CRecipePredictionProcessLimits), &schema);
    if (schema < 1 || schema > 3)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_checkSlope >> m_maximumRisingSlope >> m_fallingSlopeLimit >> m_useTargetRisingSlope >>
        m_targetRisingSlope >> m_checkRamp >> m_rampStartTemperature >> m_rampEndTemperature >> m_targetRampRate >>
        m_checkSoak >> m_soakStartTemperature >> m_soakEndTemperature >> m_minimumSoakTime >> m_maximumSoakTime >>
        m_checkSpike >> m_spikeStartTemperature >> m_targetSpikeRate >> m_minimumPeakTemperature >>
        m_maximumPeakTemperature >> m_useTargetPeakTemperature >> m_targetPeakTemperature >> m_liquidusTemperature >>
        m_minimumTimeAboveLiquidus >> m_maximumTimeAboveLiquidus >> m_useTargetTimeAboveLiquidus >>
        m_targetTimeAboveLiquidus >> m_checkTimeAboveThreshold >> m_thresholdTemperature >>
        m_minimumTimeAboveThreshold >> m_maximumTimeAboveThreshold >> m_useConveyorSpeedRange >> m_conveyorSpeed >>
        m_minimumConveyorSpeed >> m_maximumConveyorSpeed >> m_name;
    // A schema 1 record ends with the name. The selected items and the midpoint switch then keep
    // the values the object already had.
    if (schema < 2)
        return;
    m_selectedItems.clear();
    // Each item takes four bytes of the stream: a count the stream cannot
    // hold is a damaged record, not a size to allocate.
    const int count = board_archive::ReadCount(ar, 4);
    m_selectedItems.resize(static_cast<std::size_t>(count));
    for (int& item : m_selectedItems)
        ar >> item;
    if (schema >= 3)
        ar >> m_useLimitMidPoint;
}
