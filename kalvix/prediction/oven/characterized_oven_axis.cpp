// The sample axis of a characterised oven: positions along the conveyor,
// oven zones and meta zones mapped onto the samples of artefact run 0, and
// the zone set-temperature lookups the fit and the prediction share.
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"

#include <cfloat>
#include <cmath>

namespace
{
// A speed smaller than this counts as not given: the functions then use the oven's line speed, or
// in FindMetaZone the stored sample ranges.
constexpr double kAxisSpeedEqual = 1e-9;

// Cuts towards zero instead of rounding. Neighbouring ranges cut the same boundary position in the
// same way and add 1 for the later one, so they neither overlap nor leave a gap.
int AxisTrunc(double x)
{
    return static_cast<int>(x);
}
}  // namespace

// Speed and interval turn samples into millimetres: 0.01 mm/ms at 500 ms is 5 mm per sample. The
// interval is the first one of run 0's probe 0 and stands for the whole axis. The outputs may be
// used only when the result is true, which also guarantees that neither is zero as a divisor.
bool CCharacterizedOven::GetAxis(double* v, double* dt) const
{
    const CProbeResult* p0 = ArtefactProbe(0, 0);
    if (!p0 || p0->GetSampleIntervalCount() == 0 || !GetLineSpeed(v) || *v <= 0)
        return false;
    *dt = p0->GetSegmentInterval(0).GetMillisecondsAsDouble();
    return *dt > 0;
}

// A zone that does not exist counts as 0 mm, so sums over zones need no check of their own.
double CCharacterizedOven::ZoneLength(int zone) const
{
    const CZone* z = GetZone(zone);
    return z ? z->GetLength().GetMillimeters() : 0.0;
}

double CCharacterizedOven::ZoneStart(int zone) const
{
    // Measured from the oven entrance: zone 1 starts at 0, each later zone
    // where the previous non-timed one ended.
    double position = 0;
    // With zones 1 to 3 of 400, 300 and 500 mm and zone 2 timed, zone 4 starts at 900 mm. Zones 0
    // and 1 both give 0.
    for (int i = 1; i < zone && i < GetZoneCount(); ++i)
        if (!GetZone(i)->IsTimedZone())
            position += ZoneLength(i);
    return position;
}

// The range is tested before the zone is fetched, so any index may be passed. The entry and exit
// zones are never reported as heated here.
BOOL CCharacterizedOven::IsHeatedInnerZone(int zone) const
{
    return zone >= 1 && zone <= InnerZoneCount() && GetZone(zone)->IsHeated() ? TRUE : FALSE;
}

int CCharacterizedOven::GetEntrySampleCount(double speed) const
{
    double v = 0;
    double dt = 0;
    if (!GetAxis(&v, &dt) || GetZoneCount() == 0)
        return 0;
    // A given speed replaces only the line speed; the interval still comes from run 0, so there is
    // no count without an axis.
    if (std::fabs(speed) >= kAxisSpeedEqual)
        v = speed;
    return AxisTrunc(ZoneLength(0) / v / dt);
}

int CCharacterizedOven::GetOvenSampleCount() const
{
    double v = 0;
    double dt = 0;
    if (!GetAxis(&v, &dt))
        return 0;
    double inner = 0;
    for (int i = 1; i <= InnerZoneCount(); ++i)
        inner += ZoneLength(i);
    // The + 1 counts the sample at the entrance as well: 3000 mm at 5 mm per sample are 600 steps
    // and 601 samples.
    return AxisTrunc(inner / v / dt) + 1;
}

// The range is computed from lengths alone and is not limited to the trace, so callers must check
// an index against the sample count before reading.
BOOL CCharacterizedOven::GetZoneSampleRange(int zone, int* first, int* last) const
{
    double v = 0;
    double dt = 0;
    if (zone < 0 || zone >= GetZoneCount() || !GetAxis(&v, &dt))
        return FALSE;
    const int e = GetEntrySampleCount(0);
    if (zone == 0)
    {
        // The entry pseudo-zone: the rule of the other zones without the + 1.
        *first = e;
        *last = AxisTrunc(ZoneLength(0) / v / dt) + e;
        return TRUE;
    }
    // At 5 mm per sample and without an entry length, zone 1 of 400 mm covers samples 1 to 80 and
    // zone 2 of 300 mm covers 81 to 140. Sample 0 is the entrance itself and belongs to no inner
    // zone.
    const double start = ZoneStart(zone);
    *first = AxisTrunc(start / v / dt) + 1 + e;
    *last = AxisTrunc((start + ZoneLength(zone)) / v / dt) + e;
    return TRUE;
}

// A meta zone surrounds the boundary between two neighbouring inner zones and changes over in the
// middle of a zone. It must be rebuilt when zone lengths, line speed or run 0 change, since the
// positions and sample ranges are stored.
BOOL CCharacterizedOven::BuildMetaZones()
{
    const int n = InnerZoneCount();
    if (n <= 0)
        return FALSE;
    m_metaZones.assign(static_cast<std::size_t>(std::max(n - 1, 1)), CMetaZone());
    if (n == 1)
    {
        m_metaZones[0].SetStartPosition(CMillimeters(0.0, 0));
        m_metaZones[0].SetLength(CMillimeters(ZoneLength(1), 0));
    }
    else
    {
        double position = 0;
        for (int k = 0; k <= n - 2; ++k)
        {
            const double la = ZoneLength(k + 1);
            const double lb = ZoneLength(k + 2);
            // Inner zones of 400, 300 and 500 mm give two meta zones: 400 + 150 = 550 mm, then 150
            // + 500 = 650 mm, together the full 1200 mm.
            const double length = k == 0 ? la + lb / 2 : (k < n - 2 ? (la + lb) / 2 : la / 2 + lb);
            CMetaZone& zone = m_metaZones[static_cast<std::size_t>(k)];
            zone.SetStartPosition(CMillimeters(position, 0));
            zone.SetLength(CMillimeters(length, 0));
            position += length;
        }
    }
    double v = 0;
    double dt = 0;
    // Without an axis the positions and lengths stay in place, but no sample ranges are stored.
    if (!GetAxis(&v, &dt))
        return FALSE;
    // Runs after all positions are set, because the last sample of a meta zone is taken from the
    // start of the next one.
    for (int k = 0; k < GetMetaZoneCount(); ++k)
    {
        int first = 0;
        int last = 0;
        if (GetMetaZoneSampleRange(k, &first, &last))
            m_metaZones[static_cast<std::size_t>(k)].SetSampleRange(first, last);
    }
    return TRUE;
}

BOOL CCharacterizedOven::GetMetaZoneSampleRange(int k, int* first, int* last) const
{
    double v = 0;
    double dt = 0;
    if (k < 0 || k >= GetMetaZoneCount() || GetZoneCount() == 0 || !GetAxis(&v, &dt))
        return FALSE;
    // Stored positions count from the oven entrance, samples from the start of zone 0, so its
    // length is added.
    const double l0 = ZoneLength(0);
    const CMetaZone& zone = m_metaZones[static_cast<std::size_t>(k)];
    *first = AxisTrunc((zone.GetStartPosition().GetMillimeters() + l0) / v / dt) + (k > 0 ? 1 : 0);
    // The last meta zone takes all remaining samples of run 0, even those past its length. With
    // starts at 0 and 550 mm, 5 mm per sample and no entry length, the ranges are 0 to 110 and 111
    // to the end.
    if (k == GetMetaZoneCount() - 1)
        *last = ArtefactProbe(0, 0)->GetSampleCount() - 1;
    else
        *last = AxisTrunc((m_metaZones[static_cast<std::size_t>(k + 1)].GetStartPosition().GetMillimeters() + l0) / v / dt);
    return TRUE;
}

BOOL CCharacterizedOven::FindMetaZone(int sample, int* index, BOOL fromEntry, double speed) const
{
    *index = -1;
    if (sample < 0 || m_metaZones.empty())
        return FALSE;
    // Without a speed the stored ranges decide, and they hold only for the speed they were built
    // with. fromEntry has no effect on this path.
    if (std::fabs(speed) < kAxisSpeedEqual)
    {
        for (int k = 0; k < GetMetaZoneCount(); ++k)
        {
            const CMetaZone& zone = m_metaZones[static_cast<std::size_t>(k)];
            if (zone.GetFirstSampleIndex() <= sample && sample <= zone.GetLastSampleIndex())
            {
                *index = k;
                return TRUE;
            }
        }
        return FALSE;
    }
    double v = 0;
    double dt = 0;
    if (!GetAxis(&v, &dt))
        return FALSE;
    // At another speed the same sample lies elsewhere: with 10 mm per sample and no entry length,
    // sample 60 is at 600 mm and falls into the meta zone starting at 550 mm, although the stored
    // ranges above put it in the first.
    const double position = dt * sample * speed + (fromEntry ? ZoneLength(0) : 0.0);
    for (int k = 0; k < GetMetaZoneCount(); ++k)
    {
        const CMetaZone& zone = m_metaZones[static_cast<std::size_t>(k)];
        const double start = zone.GetStartPosition().GetMillimeters();
        if (start <= position && position < start + zone.GetLength().GetMillimeters())
        {
            *index = k;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CCharacterizedOven::GetMetaZoneAtSample(int sample, CMetaZone* zone) const
{
    int k = -1;
    // Speed 0 selects the stored sample ranges, so BuildMetaZones must have run before.
    return FindMetaZone(sample, &k, TRUE, 0) && GetMetaZone(k, zone);
}

// Finds inner zones only; a sample in the entry or exit zone gives FALSE and -1.
BOOL CCharacterizedOven::FindZoneAtSample(int sample, int* zone, double speed) const
{
    *zone = -1;
    double v = 0;
    double dt = 0;
    if (!GetAxis(&v, &dt))
        return FALSE;
    if (std::fabs(speed) >= kAxisSpeedEqual)
        v = speed;
    const double l0 = ZoneLength(0);
    const double position = sample * v * dt;
    for (int i = 1; i <= InnerZoneCount(); ++i)
    {
        const double start = ZoneStart(i) + l0;
        // The end is exclusive, so a sample exactly on a boundary belongs to the later zone, while
        // GetZoneSampleRange counts it to the earlier one.
        if (start <= position && position < start + ZoneLength(i))
        {
            *zone = i;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CCharacterizedOven::IsBeyondOvenEnd(int sample) const
{
    double v = 0;
    double dt = 0;
    if (!GetAxis(&v, &dt))
        return FALSE;
    // The exact end still counts as inside. FALSE is also the answer when there is no axis, so it
    // does not prove that the sample lies in the oven.
    return sample * v * dt > GetOverallLength(1, 0).GetMillimeters() ? TRUE : FALSE;
}

// Reads one sample in the middle of the zone, not an average. The index comes from run 0's axis,
// so another run gives a meaningful value only when it is aligned with run 0.
BOOL CCharacterizedOven::GetZoneMidTemperature(int run, int zone, double* value) const
{
    *value = DBL_MAX;
    const CProbeResult* air = ArtefactProbe(run, 0);
    int first = 0;
    int last = 0;
    if (!air || !GetZoneSampleRange(zone, &first, &last))
        return FALSE;
    // Samples 81 to 140 give 59 / 2 + 81 = 110.
    const int mid = (last - first) / 2 + first;
    if (mid < 0 || mid >= air->GetSampleCount() || air->IsSampleNotSet(mid))
        return FALSE;
    *value = air->GetValue(static_cast<unsigned>(mid));
    return TRUE;
}

BOOL CCharacterizedOven::GetZoneMidTemperatures(int run, std::vector<double>* values) const
{
    values->assign(static_cast<std::size_t>(GetZoneCount()), DBL_MAX);
    // Stops at the first zone without a value; that zone and all later ones keep DBL_MAX.
    for (int zone = 0; zone < GetZoneCount(); ++zone)
        if (!GetZoneMidTemperature(run, zone, &(*values)[static_cast<std::size_t>(zone)]))
            return FALSE;
    return TRUE;
}

BOOL CCharacterizedOven::FindNearestHeatedZone(int zone, int* out) const
{
    *out = -1;
    if (zone < 0 || zone >= GetZoneCount())
        return FALSE;
    if (IsHeatedInnerZone(zone))
    {
        *out = zone;
        return TRUE;
    }
    // The entry zone looks forward from zone 0, the exit zone back from it.
    int before = -1;
    int after = -1;
    for (int k = zone - 1; k >= 1; --k)
        if (IsHeatedInnerZone(k))
        {
            before = k;
            break;
        }
    for (int k = zone + 1; k <= InnerZoneCount(); ++k)
        if (IsHeatedInnerZone(k))
        {
            after = k;
            break;
        }
    if (before < 0 && after < 0)
        return FALSE;
    // On equal distance the later zone wins: with zones 2 and 6 heated, zone 4 gives 6 and zone 3
    // gives 2.
    if (before < 0 || (after >= 0 && after - zone <= zone - before))
        *out = after;
    else
        *out = before;
    return TRUE;
}

// FALSE means only that there is no recipe. A zone without a set temperature gives TRUE and 0
// degrees, so callers cannot tell it from a zone set to 0.
BOOL CCharacterizedOven::GetZoneFirstSetTemperature(const CRecipe* recipe, int zone, CDegreesC* value) const
{
    *value = CDegreesC(0.0, 1);
    if (!recipe)
        return FALSE;
    CDegreesC first;
    CDegreesC second;
    // Zone 0 and anything before it (the zone ahead of zone 0 in a triple)
    // carry no set temperature.
    if (zone <= 0 || (zone < GetZoneCount() && !GetZone(zone)->IsHeated()) ||
        !recipe->GetOvenSettings().GetZoneTemperatures(zone, first, second))
        return TRUE;
    *value = first;
    return TRUE;
}

BOOL CCharacterizedOven::GetZoneSetTemperatureTriple(const CRecipe* recipe, int zone, CDegreesC* before,
                                                     CDegreesC* at, CDegreesC* after) const
{
    *before = *at = *after = CDegreesC(0.0, 1);
    if (!recipe || zone < 0 || zone >= recipe->GetOvenSettings().GetZoneCount())
        return FALSE;
    // The results can be ignored: the recipe is known to exist, and a neighbour without a set
    // temperature is meant to appear as 0 degrees.
    GetZoneFirstSetTemperature(recipe, zone - 1, before);
    GetZoneFirstSetTemperature(recipe, zone, at);
    GetZoneFirstSetTemperature(recipe, zone + 1, after);
    return TRUE;
}

BOOL CCharacterizedOven::GetHeatedZoneTemperatureForward(const CRecipe* recipe, int zone, CDegreesC* value) const
{
    *value = CDegreesC(0.0, 1);
    if (!recipe || zone < 0 || zone >= GetZoneCount() || GetZoneCount() <= 2)
        return FALSE;
    // The entry zone takes the temperature of the first inner zone, or of the next heated one if
    // that is unheated.
    if (zone == 0)
        zone = 1;
    if (!IsHeatedInnerZone(zone))
    {
        // With zones 1, 2 and 5 heated, zone 3 takes the temperature of zone 5. Behind the last
        // heated zone the search finds nothing and the call fails.
        int next = -1;
        for (int k = zone + 1; k <= InnerZoneCount() && next < 0; ++k)
            if (IsHeatedInnerZone(k))
                next = k;
        if (next < 0)
            return FALSE;
        zone = next;
    }
    return GetZoneFirstSetTemperature(recipe, zone, value);
}

BOOL CCharacterizedOven::GetHeatedZoneTemperatureBackward(const CRecipe* recipe, int zone, CDegreesC* value) const
{
    *value = CDegreesC(0.0, 1);
    if (!recipe || zone < 0 || zone >= GetZoneCount() || GetZoneCount() <= 2)
        return FALSE;
    // Mirror image of the forward search: the exit zone starts at the last inner zone, and a zone
    // ahead of the first heated one fails.
    if (zone == GetZoneCount() - 1)
        zone = InnerZoneCount();
    if (!IsHeatedInnerZone(zone))
    {
        int previous = -1;
        for (int k = zone - 1; k >= 1 && previous < 0; --k)
            if (IsHeatedInnerZone(k))
                previous = k;
        if (previous < 0)
            return FALSE;
        zone = previous;
    }
    return GetZoneFirstSetTemperature(recipe, zone, value);
}

BOOL CCharacterizedOven::GetMetaZoneSetTemperatures(const CRecipe* recipe, int k, CDegreesC* first,
                                                    CDegreesC* second) const
{
    // The two public forms differ only for a meta zone whose first zone is unheated: this one
    // keeps that zone's own recipe value while a heated zone follows, the other moves on to the
    // heated one.
    return GetMetaZoneSetTemperaturesOf(recipe, k, first, second, false);
}

BOOL CCharacterizedOven::GetMetaZoneSetTemperaturesFrom(const CRecipe* recipe, int k, CDegreesC* first,
                                                        CDegreesC* second) const
{
    return GetMetaZoneSetTemperaturesOf(recipe, k, first, second, true);
}

BOOL CCharacterizedOven::GetMetaZoneSetTemperaturesOf(const CRecipe* recipe, int k, CDegreesC* first,
                                                      CDegreesC* second, bool fromNext) const
{
    if (!recipe)
        return FALSE;
    // The limit comes from the recipe's zones, not from the meta zones built here, so this works
    // before BuildMetaZones.
    const int accepted = InnerZoneCount() == 1 ? 1 : recipe->GetOvenSettings().GetZoneCount() - 2;
    if (k < 0 || k >= accepted)
        return FALSE;
    // Meta zone k begins in inner zone k + 1.
    int a = k + 1;
    int next = -1;
    const bool heatedAfter = FindNextHeatedZone(a, next) != 0;
    // With zones 1, 2 and 5 heated, k = 2 starts at the unheated zone 3: fromNext moves it to 5,
    // otherwise it stays at 3. If no heated zone follows, both forms go back to the last heated
    // one and fail if there is none.
    if (fromNext && heatedAfter && !IsHeatedInnerZone(a))
        a = next;
    else if (!heatedAfter && !IsHeatedInnerZone(a))
    {
        int previous = -1;
        if (!FindPreviousHeatedZone(a, previous))
            return FALSE;
        a = previous;
    }
    CDegreesC t;
    CDegreesC unused;
    if (!recipe->GetOvenSettings().GetZoneTemperatures(a, t, unused))
        return FALSE;
    *first = t;
    if (InnerZoneCount() == 1)
    {
        *second = CDegreesC(0.0, 1);
        return TRUE;
    }
    int b = -1;
    // Without a further heated zone the direct neighbour supplies the second temperature, heated
    // or not.
    if (!FindNextHeatedZone(a, b))
        b = a + 1;
    // The first output is already written here, so after FALSE it must not be taken as unchanged.
    if (!recipe->GetOvenSettings().GetZoneTemperatures(b, t, unused))
        return FALSE;
    *second = t;
    return TRUE;
}

BOOL CCharacterizedOven::GetArtefactZoneSetTemperatures(int zone, CDegreesC* t0, CDegreesC* t1, CDegreesC* t2) const
{
    *t0 = *t1 = *t2 = CDegreesC(0.0, 1);
    const int count = GetArtefactRunCount();
    // Only a single run or a full set of three is accepted. With one run, t1 and t2 stay at 0
    // degrees.
    if (count != 1 && count != 3)
        return FALSE;
    CDegreesC* out[3] = {t0, t1, t2};
    for (int r = 0; r < count; ++r)
    {
        const CRecipe* recipe = GetArtefactRecipe(r);
        CDegreesC first;
        CDegreesC second;
        // One missing temperature resets all three outputs, so a caller never sees a partly filled
        // set.
        if (!recipe || !recipe->GetOvenSettings().GetZoneTemperatures(zone, first, second))
        {
            *t0 = *t1 = *t2 = CDegreesC(0.0, 1);
            return FALSE;
        }
        *out[r] = first;
    }
    return TRUE;
}

BOOL CCharacterizedOven::GetArtefactZoneTemperature(int run, int zone, CDegreesC* value) const
{
    const CRecipe* recipe = GetArtefactRecipe(run);
    CDegreesC first;
    CDegreesC second;
    if (!recipe || zone < 1 || zone > InnerZoneCount() ||
        !recipe->GetOvenSettings().GetZoneTemperatures(zone, first, second))
        return FALSE;
    *value = second;
    return TRUE;
}

// True when the later zone of the meta zone and all inner zones after it are unheated. With eight
// inner zones and 1 to 6 heated, k = 5 is true because 7 and 8 are unheated, and k = 4 is false
// because zone 6 is heated. The earlier zone k + 1 is not tested.
BOOL CCharacterizedOven::IsMetaZoneBeforeCooling(int k) const
{
    if (k < 0 || k >= GetMetaZoneCount() || k + 2 >= GetZoneCount() || IsHeatedInnerZone(k + 2))
        return FALSE;
    for (int z = k + 3; z <= InnerZoneCount(); ++z)
        if (IsHeatedInnerZone(z))
            return FALSE;
    return TRUE;
}

BOOL CCharacterizedOven::IsMetaZoneNextToUnheated(int k) const
{
    if (k < 0)
        return FALSE;
    // The later zone decides whenever it exists, and the exit zone counts here too because
    // IsHeated is asked directly. Zone k + 1 is used only when k + 2 lies past the last zone.
    if (k + 2 < GetZoneCount())
        return GetZone(k + 2)->IsHeated() ? FALSE : TRUE;
    if (k + 1 < GetZoneCount())
        return GetZone(k + 1)->IsHeated() ? FALSE : TRUE;
    return FALSE;
}

BOOL CCharacterizedOven::IsLastInnerZoneUnheated() const
{
    // An oven without inner zones counts as unheated, and testing that first keeps GetZone from
    // being asked for a zone that is not an inner one.
    return InnerZoneCount() <= 0 || !GetZone(InnerZoneCount())->IsHeated() ? TRUE : FALSE;
}

CString CCharacterizedOven::DumpActiveZones() const
{
    CString text;
    // Num is the number of all inner zones, not of the heated ones: three zones with the last
    // unheated give 3 and AAP.
    text.Format("Active Zones: Num = %d, ", InnerZoneCount());
    for (int zone = 1; zone <= InnerZoneCount(); ++zone)
        text += IsHeatedInnerZone(zone) ? "A" : "P";
    text += "\n";
    return text;
}

// Writes one line per sample of run 0's probe 0, with nine columns: for each of three runs the
// probes 0, 2 and 1. Longer traces in other runs are cut off at that count, and without run 0 the
// text is empty.
CString CCharacterizedOven::DumpArtefactRuns() const
{
    CString text;
    const CVekfile* first = GetArtefactRun(0);
    const CProbeResult* axis = first ? first->GetProbeResult(0) : nullptr;
    const int samples = axis ? axis->GetSampleCount() : 0;
    CString value;
    for (int i = 0; i < samples; ++i)
    {
        CString line;
        for (int r = 0; r < 3; ++r)
            for (int probe : {0, 2, 1})
            {
                const CVekfile* run = GetArtefactRun(r);
                const CProbeResult* trace = run ? run->GetProbeResult(probe) : nullptr;
                // Missing runs, probes and samples are written as 0.00, so that every line keeps
                // its nine columns.
                const double v = trace && i < trace->GetSampleCount() ? trace->GetValue(static_cast<unsigned>(i)) : 0.0;
                value.Format(r == 2 && probe == 1 ? "%.2f" : "%.2f,", v);
                line += value;
            }
        text += line;
        text += "\n";
    }
    return text;
}
