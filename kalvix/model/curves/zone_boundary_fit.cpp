#include "kalvix/model/curves/zone_boundary_fit.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kEpsilon = 1e-9;

bool HasZone(double start, double end)
{
    return !(std::fabs(start) < kEpsilon && std::fabs(end) < kEpsilon);
}

// A score that is not a number ranks after every number.
double Rank(double score)
{
    return std::isnan(score) ? std::numeric_limits<double>::infinity() : score;
}

// Score terms of interior point i going to `position` with the previous
// bound `previous`; false when the move is not allowed.
bool Terms(const std::vector<double>& q, size_t i, double position, double previous, double& terms)
{
    const double d = position - previous;
    if (std::fabs(d) < kEpsilon || d < 0.0)
        return false;
    const double gap = q[i] - q[i - 1];
    terms = std::fabs((d - gap) / gap);
    if (i + 2 == q.size()) {
        const double next = q[i + 1] - q[i];
        terms += std::fabs((q[i + 1] - position - next) / next);
    }
    return true;
}

// Lower choice number: compare from the most significant (last) point down.
bool LowerNumber(const std::vector<int>& a, const std::vector<int>& b)
{
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

struct Path
{
    bool valid = false;
    double score = 0.0;
    std::vector<int> bits;
};

bool Better(const Path& candidate, const Path& current)
{
    if (!current.valid)
        return true;
    const double a = Rank(candidate.score);
    const double b = Rank(current.score);
    if (a != b)
        return a < b;
    return LowerNumber(candidate.bits, current.bits);
}

}  // namespace

bool CZoneBoundaryFit::ComputeSpeed(double innerLength, std::int64_t duration, double& speed)
{
    if (!(innerLength > 0.0) || duration <= 0)
        return false;
    speed = innerLength / static_cast<double>(duration);
    return true;
}

bool CZoneBoundaryFit::ComputeEntranceTime(double entranceLength, double speed, std::int64_t& time)
{
    if (!(speed > 0.0))
        return false;
    time = static_cast<std::int64_t>(entranceLength / speed);
    return true;
}

bool CZoneBoundaryFit::ComputeEntryExtension(std::int64_t duration, double unheated, double total,
                                             std::int64_t& extension)
{
    if (!(unheated > 0.0) || !(total > unheated))
        return false;
    extension = static_cast<std::int64_t>(static_cast<double>(duration) * unheated / (total - unheated));
    return true;
}

bool CZoneBoundaryFit::ScoreChoice(const std::vector<double>& q, const std::vector<double>& S,
                                   const std::vector<double>& E, std::uint64_t choice,
                                   double& score)
{
    if (q.size() < 3 || S.size() != q.size() || E.size() != q.size())
        return false;
    score = 0.0;
    bool sideStart = true;
    for (size_t i = 1; i + 1 < q.size(); ++i) {
        if (!HasZone(S[i], E[i]))
            continue;
        const bool toStart = i - 1 < 64 && ((choice >> (i - 1)) & 1u);
        double terms = 0.0;
        if (!Terms(q, i, toStart ? S[i] : E[i], sideStart ? S[i - 1] : E[i - 1], terms))
            return false;
        score += terms;
        sideStart = toStart;
    }
    return true;
}

bool CZoneBoundaryFit::FindBestChoice(const std::vector<double>& q, const std::vector<double>& S,
                                      const std::vector<double>& E, std::vector<int>& toStart)
{
    const size_t n = q.size();
    if (n < 3 || S.size() != n || E.size() != n)
        return false;

    // The score of the rest of a choice depends only on the side of the last
    // point placed, so the best path per side is all that needs keeping. The
    // scores add up in point order, as a full enumeration would add them.
    Path paths[2];  // [0] last side end, [1] last side start
    paths[1].valid = true;
    paths[1].bits.assign(n, 0);

    for (size_t i = 1; i + 1 < n; ++i) {
        if (!HasZone(S[i], E[i]))
            continue;  // no bit set, side unchanged
        Path next[2];
        for (int from = 0; from < 2; ++from) {
            if (!paths[from].valid)
                continue;
            const double previous = from ? S[i - 1] : E[i - 1];
            for (int side = 0; side < 2; ++side) {
                double terms = 0.0;
                if (!Terms(q, i, side ? S[i] : E[i], previous, terms))
                    continue;
                Path candidate = paths[from];
                candidate.score += terms;
                candidate.bits[i] = side;
                if (Better(candidate, next[side]))
                    next[side] = std::move(candidate);
            }
        }
        paths[0] = std::move(next[0]);
        paths[1] = std::move(next[1]);
        if (!paths[0].valid && !paths[1].valid)
            return false;
    }

    const Path* best = nullptr;
    for (const Path& path : paths)
        if (path.valid && (!best || Better(path, *best)))
            best = &path;
    if (!best)
        return false;
    toStart = best->bits;
    return true;
}
