// A rectangle in the plane of a probe trace: a window of run time together
// with a range of measured values. Runs keep several (the full extent, the
// user's zoom, saved zooms); analyses calculate inside one.
#pragma once

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

#include <vector>

class CArchive;
template <typename TYPE, typename ARG_TYPE> class CArray;

class CZoom : public CObject
{
    DECLARE_SERIAL(CZoom)
public:
    // The bounds of the empty zoom, from which extent searches start; as the
    // other side of an intersection they count as absent bounds.
    static constexpr long long kEmptyStart = 2147483647LL;
    static constexpr long long kEmptyEnd = -2147483648LL;
    static constexpr double kEmptyLow = kUnsetInvalid;
    static constexpr double kEmptyHigh = -kUnsetInvalid;

    CZoom() = default;
    CZoom(const CMilliseconds& start, const CMilliseconds& end, double low, double high);
    CZoom(const CZoom& other);
    CZoom& operator=(const CZoom& other);
    ~CZoom() override = default;

    static CZoom Empty();

    // Every bound equal within 1e-9; a bound that is not set on either side
    // makes the zooms unequal (so two empty zooms differ).
    bool operator==(const CZoom& other) const;
    bool operator!=(const CZoom& other) const { return !(*this == other); }

    const CMilliseconds& GetStartTime() const { return m_start; }
    const CMilliseconds& GetEndTime() const { return m_end; }
    double GetLowValue() const { return m_dLow; }
    double GetHighValue() const { return m_dHigh; }
    void SetStartTime(const CMilliseconds& t) { m_start = t; }
    void SetEndTime(const CMilliseconds& t) { m_end = t; }
    void SetLowValue(double v) { m_dLow = v; }
    void SetHighValue(double v) { m_dHigh = v; }
    void Set(const CMilliseconds& start, const CMilliseconds& end, double low, double high);

    CMilliseconds GetDuration() const { return m_end - m_start; }
    double GetValueSpan() const { return m_dHigh - m_dLow; }

    // Closed bounds throughout.
    bool OverlapsTimeRange(const CMilliseconds& t1, const CMilliseconds& t2) const;
    bool OverlapsValueRange(double a, double b) const;
    bool Overlaps(const CMilliseconds& t1, const CMilliseconds& t2, double a, double b) const;
    bool ContainsTime(const CMilliseconds& t) const { return OverlapsTimeRange(t, t); }
    bool ContainsValue(double x) const { return OverlapsValueRange(x, x); }
    bool ContainsPoint(const CMilliseconds& t, double x) const { return ContainsTime(t) && ContainsValue(x); }

    // Narrows this zoom to the other one; the other's empty-zoom bounds never
    // narrow, and a window that does not overlap is left reversed.
    void IntersectWith(const CZoom* other, bool clipTimes = true, bool clipValues = true);
    // Widens this zoom to cover the other one.
    void UnionWith(const CZoom* other, bool widenTimes = true, bool widenValues = true);

    void Serialize(CArchive& ar) override;

private:
    CMilliseconds m_start;
    CMilliseconds m_end;
    double m_dLow = 0.0;
    double m_dHigh = 0.0;
};

// True for no zoom; false when a value bound is not set or a time bound is
// the empty zoom's end marker.
bool IsZoomValid(const CZoom* zoom);

// The index of the zoom (windows in time order) that t falls in; a time in
// the gap between two windows belongs to the later one. With clamp, a time
// before the first window or after the last belongs to it. -1 otherwise.
int FindZoomIndexAtTime(const CMilliseconds& t, const CZoom* zooms, int count, bool clamp);
int FindZoomIndexAtTime(const CMilliseconds& t, const CArray<CZoom, const CZoom&>* zooms, bool clamp);
int FindZoomIndexAtTime(const CMilliseconds& t, const std::vector<CZoom>* zooms, bool clamp);

// operator>>(CArchive&, CZoom*&) (from the serial declaration) reads one whole
// stored zoom object through the archive's object reader.
