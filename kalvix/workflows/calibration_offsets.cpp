/*
 * Supplies the rules for growing a thermocouple correction set by set, checking its readings and
 * resetting usage records after an edit. A new set starts from the default one; in the sequential
 * flow its set points, name and identifier are then taken over from the set before it. The
 * functions keep no state and work on the correction they are given, where the position of a set
 * matters: the last one is the set being defined, and edited and opened sets are matched by index.
 */
#include "kalvix/workflows/calibration_offsets.h"

#include "kalvix/logger/measurement_correction.h"

#include <cctype>
#include <string>

CMeasurementCorrectionProbes MakeDefaultCalibrationProbeSet(bool celsius)
{
    CMeasurementCorrectionProbes set;
    set.m_expiryDate = COleDateTime(0.0);
    const double zero = GetDefaultReading(celsius);
    set.AddSetPoint(CMeasurementCorrectionSetPoint(GetDefaultSetPoint(celsius), zero, zero));
    return set;
}

CString NextCalibrationIdentifier(const CString& previous)
{
    // Only the leading digits count, and they pass through a number, so leading zeros are lost:
    // "007" gives "8". "999999999" still gives "1000000000", but that has ten digits and so has no
    // successor.
    const std::string text = previous.GetString();
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) != 0)
        ++digits;
    // Nine digits keep the number inside an int; a longer one is no
    // thermocouple number this program counts on.
    if (digits == 0 || digits > 9)
        return CString();
    const long number = std::stol(text.substr(0, digits));
    if (number <= 0)
        return CString();
    return CString(std::to_string(number + 1).c_str());
}

void AddNextCalibrationProbeSet(CMeasurementCorrection& correction, bool sequential, bool celsius)
{
    const int count = correction.GetCorrectionProbesCount();
    // Null for the first set, which therefore keeps the default set point even in the sequential
    // flow.
    const CMeasurementCorrectionProbes* previous = count >= 1 ? correction.GetCorrectionProbes(count - 1) : nullptr;
    CMeasurementCorrectionProbes set = MakeDefaultCalibrationProbeSet(celsius);
    set.AddProbe(static_cast<unsigned>(count + 1));
    if (sequential && previous != nullptr) {
        set.m_strGroupText = previous->m_strGroupText;
        const double zero = GetDefaultReading(celsius);
        // The default set point has to go first, or it would stand in front of the copied
        // references.
        set.RemoveAllSetPoints();
        for (int i = 0; i < previous->GetSetPointCount(); ++i)
            set.AddSetPoint(CMeasurementCorrectionSetPoint(previous->GetSetPoint(i)->m_dReference, zero, zero));
        set.m_strProbeIdentifier = NextCalibrationIdentifier(previous->m_strProbeIdentifier);
    }
    correction.AddCorrectionProbes(&set);
}

std::vector<unsigned> FreeCalibrationProbes(const CMeasurementCorrection& correction, int probeCount)
{
    // Without any sets this is -1, the inner loop never runs and every probe is free. With three
    // sets holding probes 1, 2 and 3 and a probeCount of 4, the result is 3 and 4.
    const int earlier = correction.GetCorrectionProbesCount() - 1;
    std::vector<unsigned> free;
    for (int p = 1; p <= probeCount; ++p) {
        bool held = false;
        for (int i = 0; i < earlier && !held; ++i)
            held = correction.GetCorrectionProbes(i)->ContainsProbe(static_cast<unsigned>(p));
        if (!held)
            free.push_back(static_cast<unsigned>(p));
    }
    return free;
}

double CalibrationReadingTolerance(bool celsius)
{
    // 60 Fahrenheit degrees are 60 * 5 / 9 = 33.3333... Celsius degrees; the last digit is rounded
    // up so that a deviation of exactly 60 is not cut off by the constant.
    return celsius ? 30.0 : 33.333334;
}

int FindCalibrationReadingOutOfTolerance(double reference, double first, double second, bool celsius)
{
    const double tolerance = CalibrationReadingTolerance(celsius);
    // With reference 100 in Celsius, a reading of 130 passes and 131 does not; first 131 with
    // second 130 gives 2.
    const auto outside = [&](double reading) { return reading > reference + tolerance || reading < reference - tolerance; };
    if (outside(second))
        return 3;
    return outside(first) ? 2 : 0;
}

double NextCalibrationReference(double lastReference, bool celsius)
{
    return lastReference + GetDefaultSetPointStep(celsius);
}

void ClearReplacedThermocoupleUsage(CMeasurementCorrection& edited, const CMeasurementCorrection& opened)
{
    for (int i = 0; i < edited.GetCorrectionProbesCount() && i < opened.GetCorrectionProbesCount(); ++i) {
        CMeasurementCorrectionProbes* now = edited.GetCorrectionProbes(i);
        const CString& before = opened.GetCorrectionProbes(i)->m_strProbeIdentifier;
        // An identifier that was filled in for the first time or blanked out does not count as a
        // replacement, so its usage stays.
        if (before.IsEmpty() || now->m_strProbeIdentifier.IsEmpty() || before == now->m_strProbeIdentifier)
            continue;
        now->m_usageTime = CMilliseconds();
        now->m_previousUsageTime = CMilliseconds();
        now->m_nUseCount = 0;
        now->m_firstUseDate = COleDateTime(0.0);
        now->m_lastUseDate = COleDateTime(0.0);
    }
}
