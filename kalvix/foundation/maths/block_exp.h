// The exponential of many values at once, for calculations that take one per
// reading (lethal rates and the like).
#pragma once

#include <memory>
#include <vector>

// out[i] = e^x[i] for n values (out may be x). Within two units in the last
// place of the exact value, several values at a time; values beyond +-700
// and NaN go through std::exp and give exactly what it gives.
void ExpBlock(const double* x, double* out, int n);

// e^((x - origin) * scale) of many readings x at once, for a calculation
// that takes one per reading with the same origin and scale (a lethal rate
// 10^((T - Tref) / z) is the one of origin Tref and scale ln 10 / z). The
// distance y = x - origin is put on a grid whose step h is a power of two
// fine enough for the scale: y = g h + d with |d| <= h / 2, and the result
// is a table's value e^(g h scale) (two tables, of the grid index's high
// and low part, multiplied) times e^(d scale) from a short series. Within
// six units in the last place of e^(y * scale) (the tables' own values come
// from ExpBlock), 1 exactly at the origin; the same bits on every
// processor. A reading whose exponent lies beyond about +-700 (or a NaN, or
// every reading when the scale is not above 0 or too small or large for a
// grid) goes through ExpBlock of its exponent (x - origin) * scale.
class CReadingExp
{
public:
    CReadingExp(double origin, double scale);

    // out[i] = e^((x[i] - origin) * scale) for n readings (out may be x).
    void Apply(const double* x, double* out, int n) const;
    // Whether every one of n readings lies inside the tables (a NaN does
    // not): then Apply takes the tables for all of them.
    bool Holds(const double* x, int n) const;
    // The sum of e^((x[i] - origin) * scale) over n readings, of Apply's
    // results added in four lanes (i % 4), the lanes then as
    // ((0 + 2) + (1 + 3)) and the rest after, and in last the last
    // reading's, all from the tables; false (sum and last 0) when a reading
    // lies beyond them (it takes them for every reading Holds takes, and
    // for those within half a grid step of its ends).
    bool SumHeld(const double* x, int n, double& sum, double& last) const;
    // Whether SumHeld of n readings would answer true with a sum below
    // limit, told from the highest reading's rate (the sum lies below half
    // the limit then): last is then the rate of the last reading as SumHeld
    // gives it (0 otherwise). Reads the readings once without taking their
    // rates, and only the first when its rate alone tells that it is not.
    bool SumHeldBelow(const double* x, int n, double limit, double& last) const;

private:
    double m_origin = 0.0;
    double m_scale = 0.0;
    // The grid's step h and its inverse, powers of two.
    double m_step = 0.0;
    double m_inverseStep = 0.0;
    // The lowest grid index the tables hold (a multiple of the low table's
    // size), and the distances from the origin they hold.
    long long m_lowIndex = 0;
    double m_lowest = 0.0;
    double m_highest = -1.0;
    // e^(g h scale) = high[(g - lowIndex) >> bits] * low[(g - lowIndex) & mask];
    // the high table has 2^highBits entries.
    int m_highBits = 0;
    // near[k] = high[j >> bits] * low[j & mask] for j = nearFirst + k, the
    // grid index less lowIndex, for the indices around the origin.
    long long m_nearFirst = 0;
    // The tables (defined where they are built) depend on the scale alone:
    // those of the scales used last are kept and shared, so that
    // calculating again (a live run every few seconds) does not build them
    // anew. None without a grid.
    struct STables;
    std::shared_ptr<const STables> m_tables;

    static std::shared_ptr<const STables> TablesOfScale(double scale, double step, long long lowIndex,
                                                        long long highCount, int highBits, long long nearFirst);
};
