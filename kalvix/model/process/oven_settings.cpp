/*
 * Keeps two set temperatures and two flags per zone in four parallel lists, and edits, compares,
 * limits and stores them. The length of the first list is the zone count, and one index must mean
 * the same zone in all four. Access by zone number goes through a range check that covers the four
 * lists, while adding and inserting first bring them to equal length. Set points are not stored
 * but worked out from the two temperatures, and setting one writes back to both. Saving refuses
 * lists of unequal length, because the stored form has a single count.
 */
#include "kalvix/model/process/oven_settings.h"

#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/model_units_internal.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cmath>

// VERSIONABLE_SCHEMA lets Serialize see the number of an older archive instead of having the load
// refused beforehand. Raising the 3 also means widening the schema check in Serialize.
IMPLEMENT_SERIAL(COvenSettings, CObject, 3 | VERSIONABLE_SCHEMA)

namespace {

// Temperatures count as equal up to and including the tolerance, so rounding does not make two
// settings differ.
bool Same(double a, double b)
{
    return std::fabs(a - b) <= kTemperatureTolerance;
}

// Pulls value a to within step of value b.
void Limit(CDegreesC& a, const CDegreesC& b, double step)
{
    // With a = 200, b = 250 and step = 30, d is 50 and a becomes 220; from a = 300, d is -50 and a
    // becomes 280. A difference of exactly step is left alone. The step must not be negative.
    const double d = b.GetCelsius() - a.GetCelsius();
    if (d > step)
        a = Celsius(b.GetCelsius() - step);
    else if (d < -step)
        a = Celsius(b.GetCelsius() + step);
}

}  // namespace

COvenSettings::COvenSettings(int zoneCount)
{
    SetZoneCount(zoneCount);
}

// The base is default-constructed because CObject cannot be copied; the lists start empty and
// assignment fills them.
COvenSettings::COvenSettings(const COvenSettings& other) : CObject()
{
    *this = other;
}

COvenSettings& COvenSettings::operator=(const COvenSettings& other)
{
    if (this != &other) {
        m_first = other.m_first;
        m_second = other.m_second;
        m_timed = other.m_timed;
        m_heated = other.m_heated;
    }
    return *this;
}

bool COvenSettings::operator==(const COvenSettings& other) const
{
    if (this == &other)
        return true;
    // The loops below index both objects by this object's sizes, so unequal lengths have to be
    // ruled out first.
    if (m_first.size() != other.m_first.size() || m_second.size() != other.m_second.size() ||
        m_timed.size() != other.m_timed.size() || m_heated.size() != other.m_heated.size())
        return false;
    for (std::size_t i = 0; i < m_first.size(); ++i)
        if (!Same(m_first[i].GetCelsius(), other.m_first[i].GetCelsius()))
            return false;
    for (std::size_t i = 0; i < m_second.size(); ++i)
        if (!Same(m_second[i].GetCelsius(), other.m_second[i].GetCelsius()))
            return false;
    // Flags are compared as plain integers, without tolerance: 1 and 2 differ although both are
    // nonzero.
    return m_timed == other.m_timed && m_heated == other.m_heated;
}

// The lists are public and can be resized one by one, so all four lengths are tested. With five
// first temperatures but three heated flags, zone 3 is out of range.
bool COvenSettings::InRange(int zone) const
{
    return zone >= 0 && zone < GetZoneCount() && zone < static_cast<int>(m_second.size()) &&
           zone < static_cast<int>(m_timed.size()) && zone < static_cast<int>(m_heated.size());
}

// On failure the output arguments keep their old values, unlike GetZoneSetpoint, which sets its
// output to 0 first.
bool COvenSettings::GetZoneTemperatures(int zone, CDegreesC& first, CDegreesC& second) const
{
    if (!InRange(zone))
        return false;
    first = m_first[static_cast<std::size_t>(zone)];
    second = m_second[static_cast<std::size_t>(zone)];
    return true;
}

bool COvenSettings::GetZoneSettings(int zone, CDegreesC& first, CDegreesC& second, int& timed) const
{
    if (!GetZoneTemperatures(zone, first, second))
        return false;
    // Needs no check of its own, since the range test behind GetZoneTemperatures covers m_timed
    // too.
    timed = m_timed[static_cast<std::size_t>(zone)];
    return true;
}

bool COvenSettings::SetZoneTemperatures(int zone, const CDegreesC& first, const CDegreesC& second)
{
    if (!InRange(zone))
        return false;
    m_first[static_cast<std::size_t>(zone)] = first;
    m_second[static_cast<std::size_t>(zone)] = second;
    return true;
}

// Leaves the heated flag as it was; SetZoneHeated is the way to change it.
bool COvenSettings::SetZoneSettings(int zone, const CDegreesC& first, const CDegreesC& second, int timed)
{
    if (!SetZoneTemperatures(zone, first, second))
        return false;
    m_timed[static_cast<std::size_t>(zone)] = timed;
    return true;
}

int COvenSettings::IsZoneHeated(int zone) const
{
    return InRange(zone) ? m_heated[static_cast<std::size_t>(zone)] : 1;
}

void COvenSettings::SetZoneHeated(int zone, int heated)
{
    if (InRange(zone))
        m_heated[static_cast<std::size_t>(zone)] = heated;
}

// The new zone is marked heated, and its index is returned.
int COvenSettings::AddZone(const CDegreesC& first, const CDegreesC& second, int timed)
{
    SetZoneCount(GetZoneCount());   // keeps the four lists the same length
    m_first.push_back(first);
    m_second.push_back(second);
    m_timed.push_back(timed);
    m_heated.push_back(1);
    return GetZoneCount() - 1;
}

int COvenSettings::InsertZone(int index, const CDegreesC& first, const CDegreesC& second, int timed)
{
    // Inserting at begin() + at is valid only if the list has at least that many entries, so the
    // lengths are evened out first.
    SetZoneCount(GetZoneCount());
    // An index outside the existing zones, including one equal to the count, appends.
    if (index < 0 || index >= GetZoneCount()) {
        AddZone(first, second, timed);
        return index;
    }
    const auto at = static_cast<std::ptrdiff_t>(index);
    m_first.insert(m_first.begin() + at, first);
    m_second.insert(m_second.begin() + at, second);
    m_timed.insert(m_timed.begin() + at, timed);
    m_heated.insert(m_heated.begin() + at, 1);
    return index;
}

bool COvenSettings::RemoveZone(int zone)
{
    if (!InRange(zone))
        return false;
    const auto at = static_cast<std::ptrdiff_t>(zone);
    m_first.erase(m_first.begin() + at);
    m_second.erase(m_second.begin() + at);
    m_timed.erase(m_timed.begin() + at);
    m_heated.erase(m_heated.begin() + at);
    return true;
}

void COvenSettings::SetZoneCount(int count)
{
    // A negative count becomes 0; converted directly it would turn into a huge size.
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    m_first.resize(n, Celsius(0.0));
    m_second.resize(n, Celsius(0.0));
    m_timed.resize(n, 0);
    m_heated.resize(n, 0);
}

// With six zones and keep = 2, zones 4 and 3 go, and 0, 1, 2 and 5 remain. A negative keep acts as
// 0, so the first zone also survives.
void COvenSettings::TruncateZones(int keep)
{
    const int count = GetZoneCount();
    if (keep >= count - 2)
        return;
    if (keep < 0)
        keep = 0;
    // Runs downwards so that a removal does not shift the zones still to be removed.
    for (int zone = count - 2; zone > keep; --zone)
        RemoveZone(zone);
}

bool COvenSettings::GetZoneSetpoint(int zone, CDegreesC& temperature) const
{
    temperature = Celsius(0.0);
    if (!InRange(zone))
        return false;
    const double first = m_first[static_cast<std::size_t>(zone)].GetCelsius();
    const double second = m_second[static_cast<std::size_t>(zone)].GetCelsius();
    // 0 and 180 give 180, 220 and 0 give 220, and 200 and 240 give the mean 220. If both are 0 the
    // result is about 0 and the call still succeeds.
    if (Same(first, 0.0))
        temperature = Celsius(second);
    else if (Same(second, 0.0))
        temperature = Celsius(first);
    else
        temperature = Celsius((first + second) / 2.0);
    return true;
}

bool COvenSettings::GetZoneSetpoints(std::vector<CDegreesC>& temperatures) const
{
    // Filled with 0 beforehand, so entries after a failing zone are defined. Without zones the
    // result is an empty list and true.
    temperatures.assign(static_cast<std::size_t>(GetZoneCount()), Celsius(0.0));
    for (int zone = 0; zone < GetZoneCount(); ++zone)
        if (!GetZoneSetpoint(zone, temperatures[static_cast<std::size_t>(zone)]))
            return false;
    return true;
}

void COvenSettings::SetZoneSetpoint(int zone, const CDegreesC& temperature)
{
    if (!InRange(zone))
        return;
    CDegreesC& first = m_first[static_cast<std::size_t>(zone)];
    CDegreesC& second = m_second[static_cast<std::size_t>(zone)];
    const double t = temperature.GetCelsius();
    if (Same(first.GetCelsius(), second.GetCelsius())) {
        first = second = Celsius(t);
        return;
    }
    // Taken before either temperature is overwritten. From 240 and 200, half is 20, and a set
    // point of 230 gives 250 and 210. If the second is the higher one, half is negative and the
    // order is kept.
    const double half = (first.GetCelsius() - second.GetCelsius()) / 2.0;
    first = Celsius(t + half);
    second = Celsius(t - half);
}

bool COvenSettings::HasEqualTemperatures() const
{
    for (int zone = 0; zone < GetZoneCount() && zone < static_cast<int>(m_second.size()); ++zone)
        if (!Same(m_first[static_cast<std::size_t>(zone)].GetCelsius(), m_second[static_cast<std::size_t>(zone)].GetCelsius()))
            return false;
    return true;
}

// Checks both heaters between neighbouring zones; a step equal to the maximum passes. First
// temperatures 100, 140 and 190 fail for a maximum of 45 at the second step.
bool COvenSettings::AreZoneStepsWithin(double maximumStep, int firstZone, int lastZone) const
{
    const int count = std::min(GetZoneCount(), static_cast<int>(m_second.size()));
    int from = 0;
    int to = count - 1;
    // Unless the pair lies within the zones and lastZone is above 0, the whole oven is checked.
    if (firstZone >= 0 && lastZone > 0 && lastZone <= count - 1) {
        from = firstZone;
        to = lastZone;
    }
    // Stops before the last zone because it looks one ahead. Fewer than two zones therefore pass.
    for (int zone = from; zone < to; ++zone) {
        const auto a = static_cast<std::size_t>(zone);
        if (std::fabs(m_first[a + 1].GetCelsius() - m_first[a].GetCelsius()) > maximumStep)
            return false;
        if (std::fabs(m_second[a + 1].GetCelsius() - m_second[a].GetCelsius()) > maximumStep)
            return false;
    }
    return true;
}

// Only zone moves, neighbour stays fixed, and the two heaters are limited independently.
void COvenSettings::LimitZoneStep(int zone, int neighbour, double maximumStep)
{
    if (!InRange(zone) || !InRange(neighbour))
        return;
    Limit(m_first[static_cast<std::size_t>(zone)], m_first[static_cast<std::size_t>(neighbour)], maximumStep);
    Limit(m_second[static_cast<std::size_t>(zone)], m_second[static_cast<std::size_t>(neighbour)], maximumStep);
}

void COvenSettings::ShiftZone(int zone, double delta)
{
    if (!InRange(zone))
        return;
    m_first[static_cast<std::size_t>(zone)] = Celsius(m_first[static_cast<std::size_t>(zone)].GetCelsius() + delta);
    m_second[static_cast<std::size_t>(zone)] = Celsius(m_second[static_cast<std::size_t>(zone)].GetCelsius() + delta);
}

void COvenSettings::ShiftZone(int zone, double delta, double bound)
{
    if (!InRange(zone))
        return;
    const double shifted = m_first[static_cast<std::size_t>(zone)].GetCelsius() + delta;
    // The bound is an upper one for a positive delta and a lower one for a negative delta, tested
    // on the first temperature. The shift happens in full or not at all: 240 plus 10 with bound
    // 245 stays 240.
    if ((delta > 0.0 && shifted <= bound) || (delta < 0.0 && shifted >= bound))
        ShiftZone(zone, delta);
}

void COvenSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(COvenSettings));
        const int count = GetZoneCount();
        if (static_cast<int>(m_second.size()) != count || static_cast<int>(m_timed.size()) != count ||
            static_cast<int>(m_heated.size()) != count)
            AfxThrowInvalidArgException();
        ar << count;
        // Temperatures are stored in pairs by zone, followed by all timed flags and then all
        // heated flags. The loading branch must follow this order.
        for (int zone = 0; zone < count; ++zone)
            ar << m_first[static_cast<std::size_t>(zone)] << m_second[static_cast<std::size_t>(zone)];
        for (int timed : m_timed)
            ar << timed;
        for (int heated : m_heated)
            ar << heated;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(COvenSettings), &schema);
    if (schema < 1 || schema > 3)
        AfxThrowArchiveException(CArchiveException::badSchema);
    int count = 0;
    ar >> count;
    const auto n = static_cast<std::size_t>(CModelStorage::CheckCount(count));
    // Reading goes into local lists, so an exception partway leaves the current settings
    // unchanged.
    std::vector<CDegreesC> first(n), second(n);
    // These defaults stand for what older archives lack: schema 1 has no flags, so zones load as
    // untimed and heated; schema 2 adds the timed flags and schema 3 the heated ones.
    std::vector<int> timed(n, 0), heated(n, 1);
    for (std::size_t zone = 0; zone < n; ++zone)
        ar >> first[zone] >> second[zone];
    if (schema >= 2)
        for (int& flag : timed)
            ar >> flag;
    if (schema >= 3)
        for (int& flag : heated)
            ar >> flag;
    m_first = std::move(first);
    m_second = std::move(second);
    m_timed = std::move(timed);
    m_heated = std::move(heated);
}
