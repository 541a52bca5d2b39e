// The heat balance of the sensor disc: window means and slopes of the
// artefact traces, the convection coefficient, radiant temperature and panel
// emissivity they give, and the start temperatures of the artefact runs.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"

#include <cfloat>
#include <cmath>

namespace
{
// Stefan-Boltzmann constant in W/(m²·K⁴). It multiplies differences of fourth powers, so the
// temperatures must be in kelvin first, which is why the callers add kBalanceKelvin before
// BalanceFourth.
constexpr double kBalanceSigma = 5.669e-8;
constexpr double kBalanceKelvin = 273.15;
// Smallest difference that is still used as a divisor. It is compared with an air-to-body
// temperature difference in one place and with a radiative flux difference in another.
constexpr double kBalanceEqual = 1e-9;
constexpr double kBalanceDefaultStart = 23.0;

double BalanceFourth(double x)
{
    const double s = x * x;
    return s * s;
}
}  // namespace

// The window is n samples starting at first and must lie wholly inside the series. DBL_MAX marks a
// window that cannot be evaluated, so a caller must not take it for a temperature.
double CCharacterizedOven::WindowMean(const CProbeResult* series, int first, int n)
{
    if (!series || !series->GetMeasurements() || n <= 0 || first < 0 || first + n - 1 >= series->GetSampleCount())
        return DBL_MAX;
    double sum = 0;
    for (int i = first; i < first + n; ++i)
    {
        const double v = series->GetValue(static_cast<unsigned>(i));
        if (!IsUnsetSample(v))
            sum += v;
    }
    return sum / n;
}

// Least-squares slope of the window in value units per second, with DBL_MAX when it cannot be
// formed. Two samples 20 and 21 taken 500 ms apart give st 0.5, sv 41, stt 0.25 and stv 10.5,
// hence 0.5 / 0.25 = 2 per second.
double CCharacterizedOven::WindowSlope(const CProbeResult* series, int first, int n)
{
    if (!series || !series->GetMeasurements() || series->GetSampleIntervalCount() == 0 || n < 2 || first < 0 ||
        first + n - 1 >= series->GetSampleCount())
        return DBL_MAX;
    // The first segment's interval stands for the whole window, so the result holds for evenly
    // spaced samples. Dividing by 1000 turns milliseconds into seconds.
    const double dt = series->GetSegmentInterval(0).GetMillisecondsAsDouble() / 1000.0;
    if (dt <= 0)
        return DBL_MAX;
    double st = 0;
    double sv = 0;
    double stt = 0;
    double stv = 0;
    for (int i = 0; i < n; ++i)
    {
        // Time counts from the window start. The slope does not depend on the origin, and small
        // times keep the sums well conditioned.
        const double t = i * dt;
        const double v = series->GetValue(static_cast<unsigned>(first + i));
        st += t;
        sv += v;
        stt += t * t;
        stv += t * v;
    }
    const double denominator = n * stt - st * st;
    if (std::fabs(denominator) < 1e-300)
        return DBL_MAX;
    return (n * stv - st * sv) / denominator;
}

// Solves the lumped balance, stored heat equals convected heat, for the coefficient: heat capacity
// per area times slope, over air minus body temperature. Capacity 1000, slope 0.5 and a difference
// of 10 give 50. The window includes both first and last, and the body trace here is probe 1.
double CCharacterizedOven::CalculateConvectionCoefficient(int j, int first, int last, const CVekfile* run,
                                                          double previous) const
{
    const CProbeResult* air = run ? run->GetProbeResult(0) : nullptr;
    const CProbeResult* body = run ? run->GetProbeResult(1) : nullptr;
    const int n = last - first + 1;
    const double slope = WindowSlope(body, first, n);
    const double tc = WindowMean(body, first, n);
    const double ta = WindowMean(air, first, n);
    // With air and body at the same temperature the quotient has no meaning, so the previous
    // coefficient carries on. At j = 0 there is no predecessor and 100 is the starting value.
    if (std::fabs(ta - tc) <= kBalanceEqual)
        return j > 0 ? previous : 100.0;
    const double h = (m_sensor ? m_sensor->GetHeatCapacityPerArea() : 0.0) * slope / (ta - tc);
    // Mode 1 caps at 200 and mode 3 at the configured limit; other modes get -1, which means no
    // limit. A negative configured limit therefore switches the cap off too. With a cap of 200,
    // 250 becomes 200 and -5 becomes 0, whereas without a cap a negative h is returned as it is.
    const double limit = m_convectionLimitMode == 1 ? 200.0 : (m_convectionLimitMode == 3 ? m_convectionLimit : -1.0);
    if (limit < 0)
        return h;
    return h > limit ? limit : std::max(0.0, h);
}

// Uses probe 2 and the given h to solve the balance for the radiant temperature: what the body
// stores beyond its convective gain must have come by radiation. That remainder, divided by face
// area, emissivity and sigma, is added to the body's own fourth power. Without a sensor the mean
// air temperature is returned.
double CCharacterizedOven::CalculateRadiantTemperature(int first, int last, const CVekfile* run, double h) const
{
    const CProbeResult* air = run ? run->GetProbeResult(0) : nullptr;
    const CProbeResult* body = run ? run->GetProbeResult(2) : nullptr;
    const int n = last - first + 1;
    const double slope = WindowSlope(body, first, n);
    const double tr = WindowMean(body, first, n);
    const double ta = WindowMean(air, first, n);
    if (!m_sensor)
        return ta;
    const double q = ConvectiveHeatFlow(ta, tr, h, m_sensor->GetSurfaceArea());
    const double x = (slope * m_sensor->GetHeatCapacity() - q) / (m_sensor->GetFaceArea() * m_sensor->GetEmissivity() * kBalanceSigma) +
                     BalanceFourth(tr + kBalanceKelvin);
    // Two square roots take the fourth root. A non-positive x has no real temperature behind it,
    // so the air temperature stands in.
    return x > 0 ? std::sqrt(std::sqrt(x)) - kBalanceKelvin : ta;
}

// Brings an emissivity into 0 to 1: 1.2 becomes 1, -0.3 becomes 0.3, and -1 or lower becomes 0.
double CCharacterizedOven::ClampEmissivity(double e)
{
    if (e > 1)
        return 1;
    if (e < 0)
        return e > -1 ? -e : 0;
    return e;
}

// Takes the panels to be at air temperature and asks which emissivity explains the heat that
// convection leaves over. hValues is indexed by sample number, not by position in the window, so
// it must reach at least index last.
double CCharacterizedOven::CalculatePanelEmissivity(int first, int last, const double* hValues,
                                                    const CVekfile* run) const
{
    const CProbeResult* air = run ? run->GetProbeResult(0) : nullptr;
    const CProbeResult* body = run ? run->GetProbeResult(2) : nullptr;
    if (!air || !body || !m_sensor)
        return DBL_MAX;
    const int n = last - first + 1;
    const double slope = WindowSlope(body, first, n);
    const double tr = WindowMean(body, first, n);
    const double ta = WindowMean(air, first, n);
    double hm = 0;
    for (int i = first; i <= last; ++i)
        hm += hValues[i];
    hm /= n;
    const double d = (BalanceFourth(ta + kBalanceKelvin) - BalanceFourth(tr + kBalanceKelvin)) * kBalanceSigma;
    // When air and body radiate practically alike the ratio is undefined, and 1 is used instead of
    // dividing by almost nothing.
    const double e = std::fabs(d) <= kBalanceEqual ? 1.0 : (m_sensor->GetHeatCapacityPerArea() * slope - hm * (ta - tr)) / d;
    return ClampEmissivity(e);
}

// Evaluates a window centred on the middle of the zone. Zone samples 100 to 140 and a half width
// of 5 give m = 120 and samples 115 to 125. An unknown run or zone, or a middle outside the air
// trace, yields 0.
double CCharacterizedOven::GetZoneRadiantTemperature(int run, int zone) const
{
    const CVekfile* r = GetArtefactRun(run);
    const CProbeResult* air = ArtefactProbe(run, 0);
    int first = 0;
    int last = 0;
    if (!r || zone < 0 || zone >= GetZoneCount() || !air || !GetZoneSampleRange(zone, &first, &last))
        return 0;
    const int m = (last - first) / 2 + first;
    const int w = m_windowHalfWidth;
    const int count = air->GetSampleCount();
    if (m < 0 || m >= count)
        return 0;
    // The whole window must fit the trace and hold more than one sample, because a slope needs
    // two; a half width of 0 therefore ends in the ambient temperature below.
    if (m - w >= 0 && m + w < count && m - w < m + w)
        return CalculateRadiantTemperature(m - w, m + w, r, GetConvectionCoefficient(m));
    CDegreesC ambient;
    GetAmbientTemperature(&ambient);
    return ambient.GetCelsius();
}

// Speed in millimetres per millisecond, from the time the window lasts. A length of 300 mm over 10
// samples at 500 ms gives 300 / 5000 = 0.06. On failure *speed stays DBL_MAX.
BOOL CCharacterizedOven::CalculateLineSpeed(const CVekfile* run, int first, int last, double* speed) const
{
    *speed = DBL_MAX;
    const CProbeResult* air = run ? run->GetProbeResult(0) : nullptr;
    if (!air || first < 0 || first > last || air->GetSampleIntervalCount() == 0)
        return FALSE;
    const double dt = air->GetSegmentInterval(0).GetMillisecondsAsDouble();
    if (dt <= 0)
        return FALSE;
    *speed = GetZonesLength(1, 1).GetMillimeters() / (dt * (last - first + 1));
    return TRUE;
}

BOOL CCharacterizedOven::GetMeanStartTemperature(int probe, CDegreesC* value) const
{
    const int runs = GetArtefactRunCount();
    if (runs == 0)
    {
        *value = CDegreesC(kBalanceDefaultStart, 1);
        return TRUE;
    }
    double sum = 0;
    for (int r = 0; r < runs; ++r)
    {
        const CProbeResult* p = ArtefactProbe(r, probe);
        double first = 0;
        // A run without a valid first value still counts, with the default start. Runs starting at
        // 25 and with no valid value average (25 + 23) / 2 = 24.
        sum += p && p->GetFirstValidValue(first) ? first : kBalanceDefaultStart;
    }
    *value = CDegreesC(sum / runs, 1);
    return TRUE;
}

void CCharacterizedOven::ClampToRange(double low, double high, double* value)
{
    if (*value < low)
        *value = low;
    if (*value > high)
        *value = high;
}

double CCharacterizedOven::GetPanelEmissivity(int sample) const
{
    // DBL_MAX tells the caller that there is no emissivity series, which a clamped value could not
    // express.
    return m_series[seriesPanelEmissivity] ? ClampEmissivity(GetPanelEmissivityRaw(sample)) : DBL_MAX;
}
