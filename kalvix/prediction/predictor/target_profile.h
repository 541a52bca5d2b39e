#pragma once
// The target profile of the easy-recipe search: a trace of points (time in
// milliseconds, temperature in degrees Celsius), linear between points.

#include <vector>

class CTargetProfile
{
public:
    struct SPoint
    {
        double time = 0;
        double value = 0;
    };

    int GetCount() const { return static_cast<int>(m_points.size()); }
    const SPoint& GetPoint(int i) const { return m_points[static_cast<std::size_t>(i)]; }
    SPoint& GetPoint(int i) { return m_points[static_cast<std::size_t>(i)]; }
    void Append(double time, double value) { m_points.push_back({time, value}); }
    // Inserted where its time belongs (points stay in time order); the index.
    int InsertAtTime(double time, double value);
    void Remove(int i);
    // The first point at or above the value; -1 when none.
    int FindFirstAtOrAbove(double value) const;
    // The first point whose value equals the value (within 1e-9); -1.
    int FindFirstEqual(double value) const;
    // The highest point (the first of equals); -1 for an empty profile.
    int FindHighest() const;
    // The value at a time (linear between points); false outside.
    bool GetValueAt(double time, double* value) const;
    // The first time the trace reaches the level rising from below, and the
    // last time it falls below it; false when it never reaches the level.
    bool GetCrossings(double level, double* rise, double* fall) const;

private:
    std::vector<SPoint> m_points;
};
