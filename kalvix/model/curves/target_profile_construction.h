// A target profile being built: the temperature-against-time line a process
// should follow, kept as a tolerance curve whose five band traces carry the
// same line, and the chain of regions the line is made of. A new line comes
// from a recorded probe trace or from a default reflow shape; it is cut into
// one slope region per straight segment, and every change to the regions
// (split, remove, edit) rebuilds the line from them.
//
// Temperatures are degrees Celsius, times milliseconds, slopes degrees
// Celsius per millisecond.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CProbeResult;
class CSlopeRegion;
class CTargetProfileEditParameters;
class CToleranceCurve;
class CVekfile;

class CTargetProfileConstruction
{
public:
    enum CreationKind { fromRun = 0, fivePointShape = 1, threePointShape = 2 };
    static constexpr long long kDefaultDuration = 359000;
    static constexpr double kDefaultLiquidus = 183.0;
    static constexpr double kDefaultShapePeak = 220.0;
    // The stream of the regions beside the curve of a target-profile file.
    static constexpr const char* kEditParametersStream = "EditParameters";

    CTargetProfileConstruction();
    ~CTargetProfileConstruction();
    CTargetProfileConstruction(const CTargetProfileConstruction&) = delete;
    CTargetProfileConstruction& operator=(const CTargetProfileConstruction&) = delete;

    // The profile; an owned one is deleted with this object or when replaced,
    // a given one is changed in place and stays the caller's.
    CToleranceCurve* GetTargetProfile() const { return m_pProfile; }
    void SetTargetProfile(CToleranceCurve* profile, bool owned);
    bool OwnsTargetProfile() const { return m_bOwnsProfile; }
    CTargetProfileEditParameters* GetEditParameters() const { return m_pParameters.get(); }
    // Copies the regions in (nothing for null).
    void SetEditParameters(const CTargetProfileEditParameters* parameters);
    const CMilliseconds& GetDuration() const { return m_duration; }
    void SetDuration(const CMilliseconds& duration) { m_duration = duration; }
    const CDegreesC& GetLiquidusTemperature() const { return m_liquidus; }
    void SetLiquidusTemperature(const CDegreesC& liquidus) { m_liquidus = liquidus; }
    int GetNextRegionNumber() const { return m_nNextRegionNumber; }

    // A trace through the points (times truncated to whole milliseconds),
    // each temperature plus the offset; empty with fewer than two points.
    static CProbeResult* BuildTrace(const std::vector<double>& times, const std::vector<double>& temperatures,
                                    double offset);
    // The line of a curve: five traces through the same points at the band
    // positions 0 to 4.
    static void SetLine(CToleranceCurve& curve, const std::vector<double>& times,
                        const std::vector<double>& temperatures);
    // The characteristic points of a run's probe: the start, where it first
    // reaches 120 and 160 degrees C, its peak, where it falls back to 60
    // degrees C, and its end (the oven exit when the run knows its oven,
    // recipe and line speed). False when the probe is missing or gives none.
    static bool CollectRunPoints(const CVekfile& run, int probeIndex, std::vector<double>& times,
                                 std::vector<double>& temperatures);
    // A default parameter set (its reflow region) followed by one slope
    // region per non-empty segment of the trace.
    static std::unique_ptr<CTargetProfileEditParameters> CreateEditParametersFromTrace(const CProbeResult* trace);
    // A slope region whose slope limit takes the sign of its slope.
    static CSlopeRegion* CreateSlopeRegion(const CString& name, const CMilliseconds& duration,
                                           const CDegreesC& start, const CDegreesC& end, double slope);
    // Names and roles of the regions of a default shape of the kind.
    static void NameRegions(CTargetProfileEditParameters& parameters, int kind);

    // A new curve by the creation kind: a default shape of the duration,
    // or the points of the run's probe. Null without parameters; for a run
    // a curve is handed back even when no point was found (ok false).
    std::unique_ptr<CToleranceCurve> CreateInitialCurve(const CVekfile* run, int probeIndex, bool& ok) const;
    // A new curve through the region ends; null without a slope region.
    std::unique_ptr<CToleranceCurve> CreateCurveFromRegions() const;
    // The initial curve and regions derived from it, stored here.
    bool BuildTargetProfile(const CVekfile* run, int probeIndex);
    // The line rebuilt from the regions, keeping the profile's file name and
    // full zoom.
    bool RebuildTargetProfile();
    // Region index split at its middle into two halves of its time; the new
    // region follows it. Null for no region there.
    CSlopeRegion* SplitRegion(int index);
    // Region index removed; the region after it takes its start temperature
    // and its time.
    bool RemoveRegion(int index);

    // Files: the curve and its regions under "ToleranceCurves\ToleranceCurve0"
    // and its "EditParameters" stream.
    static std::unique_ptr<CTargetProfileEditParameters> LoadEditParameters(const CString& path);
    // The regions stored with a curve, or derived from its ideal trace with
    // the given liquidus when the file holds none.
    static std::unique_ptr<CTargetProfileEditParameters> RegionsForCurve(const CToleranceCurve& curve,
                                                                         const CString& path,
                                                                         const CDegreesC& liquidus);
    bool LoadTargetProfile(const CString& path);
    // Every band trace becomes a copy of the ideal trace (a target profile
    // has no band), then the curve and the regions are written.
    bool SaveTargetProfile(const CString& path);

private:
    CToleranceCurve* m_pProfile = nullptr;
    bool m_bOwnsProfile = false;
    std::unique_ptr<CTargetProfileEditParameters> m_pParameters;
    CMilliseconds m_duration{kDefaultDuration};
    CDegreesC m_liquidus{kDefaultLiquidus, kUnitCelsius};
    int m_nNextRegionNumber = 1;
};
