// The predictor's recipe lists: sorting by a key, trimming to the best,
// rounding set-points, and removing near-duplicates; with the zone set-point
// operations the searches share.
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/model/curves/tolerance_curve.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>

namespace {
// Differences up to this size count as equal, for sort keys as well as line speeds, so
// floating-point noise does not separate two recipes.
constexpr double kRankingKeyTolerance = 1e-9;

double RankingFirstSpeed(const CRecipe* recipe)
{
    return recipe->GetLineSpeed().GetSpeed(0);
}

// Rounds a value to the nearest multiple of step, halves away from zero.
double RankingRoundTo(double value, double step)
{
    // With step 10, 187 becomes 190 and 185 also becomes 190. The step must not be zero.
    return std::round(value / step) * step;
}

// The zone's set temperature read as one value, in the user's unit.
bool RankingReadSetPoint(const CRecipe* recipe, int zone, int celsius, double* value)
{
    // A zone without a readable set-point returns false and leaves value unwritten, so callers
    // test the result before using it.
    CDegreesC t;
    if (!recipe->GetOvenSettings().GetZoneSetpoint(zone, t))
        return false;
    *value = celsius ? t.GetCelsius() : t.GetFahrenheit();
    return true;
}

void RankingWriteSetPoint(CRecipe* recipe, int zone, int celsius, double value)
{
    // Both temperatures of the zone receive the same value, so a difference between them is lost
    // on writing.
    const CDegreesC t(value, celsius ? kUnitCelsius : kUnitFahrenheit);
    recipe->GetOvenSettings().SetZoneTemperatures(zone, t, t);
}
}  // namespace

// Turns a recipe into one number for SortRecipes. Keys 1 and 2 share a value, as do 3 and 4; they
// differ only in the direction IsAscendingKey gives them. Any unlisted key, 0 included, means the
// rating.
double CPredictor::GetSortKey(const CRecipe* recipe, int key, int zoneFrom, int zoneTo)
{
    if (!recipe)
        return 0;
    switch (key) {
    case 1:
    case 2: {
        double mean = 0;
        // One negative bound voids the other, so GetMeanZoneTemperature receives either a full
        // range or -1 for both.
        if (zoneFrom < 0 || zoneTo < 0)
            zoneFrom = zoneTo = -1;
        return recipe->GetMeanZoneTemperature(mean, zoneFrom, zoneTo) ? mean : 0;
    }
    case 3:
    case 4:
        return RankingFirstSpeed(recipe);
    case 5: {
        const unsigned flags = static_cast<unsigned>(recipe->GetPredictionZoneFlags());
        // The lowest set bit among 8 to 15 decides: flags 0x0A00 have bits 9 and 11 set and give
        // 9. With none set the key is -1, which sorts first because key 5 is ascending.
        for (int bit = 8; bit <= 15; ++bit)
            if (flags & (1u << bit))
                return bit;
        return -1;
    }
    default:
        return recipe->GetPredictionRating();
    }
}

bool CPredictor::IsAscendingKey(int key)
{
    return key == 2 || key == 4 || key == 5;
}

void CPredictor::SortRecipes(std::vector<CRecipe*>* list, int key, bool tieBreak, int tieKey, int zoneFrom, int zoneTo)
{
    if (!list || list->size() < 2)
        return;
    // Sorts entries [from, to) by one key: ascending, then reversed for a
    // descending key.
    auto sortRange = [&](std::size_t from, std::size_t to, int k) {
        // Keys are computed once per recipe and sorted alongside the pointers, so the comparison
        // does not call GetSortKey again.
        std::vector<std::pair<double, CRecipe*>> keyed;
        for (std::size_t i = from; i < to; ++i)
            keyed.emplace_back(GetSortKey((*list)[i], k, zoneFrom, zoneTo), (*list)[i]);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Reversing also turns round entries with equal keys: under a descending key they come out
        // in the opposite of their former order, under an ascending one they keep it.
        if (!IsAscendingKey(k))
            std::reverse(keyed.begin(), keyed.end());
        for (std::size_t i = from; i < to; ++i)
            (*list)[i] = keyed[i - from].second;
        std::vector<double> keys;
        for (const auto& entry : keyed)
            keys.push_back(entry.first);
        // The keys are returned in final list order, so keys[i] belongs to (*list)[i] when the tie
        // groups are searched.
        return keys;
    };
    const std::vector<double> keys = sortRange(0, list->size(), key);
    if (!tieBreak)
        return;
    std::size_t start = 0;
    while (start < keys.size()) {
        std::size_t end = start + 1;
        // Each entry is compared with the first of its group, not with its neighbour, so a chain
        // of tiny steps cannot stretch a group beyond the tolerance.
        while (end < keys.size() && std::fabs(keys[end] - keys[start]) <= kRankingKeyTolerance)
            ++end;
        // Only this group's span is sorted again, so the order set by the main key stays intact
        // between groups.
        if (end - start > 1)
            sortRange(start, end, tieKey);
        start = end;
    }
}

void CPredictor::SortResultsByColumn(int column)
{
    if (m_recipes.empty())
        return;
    // The index loses its meaning once the list is sorted, so the selected recipe is remembered by
    // pointer and looked up again afterwards.
    CRecipe* selected = (m_selectedRecipe >= 0 && m_selectedRecipe < GetRecipeCount())
                            ? m_recipes[static_cast<std::size_t>(m_selectedRecipe)]
                            : nullptr;
    if (column >= 1 && column <= 5) {
        int first = -1;
        int last = -1;
        if (column <= 2)
            GetHeatedZoneRange(&first, &last);
        // Columns 1 to 5 serve directly as sort keys, with ties settled by key 0, the best rating
        // first. The zone range matters only to the temperature columns and stays -1 for the
        // others.
        SortRecipes(&m_recipes, column, true, 0, first, last);
    } else {
        SortRecipes(&m_recipes, 0, false, 0, -1, -1);
    }
    if (selected)
        m_selectedRecipe =
            static_cast<int>(std::find(m_recipes.begin(), m_recipes.end(), selected) - m_recipes.begin());
}

// The list owns its recipes, so those cut off are deleted.
void CPredictor::KeepFirst(std::vector<CRecipe*>* list, int n)
{
    // The cast makes a negative n very large, so such a call keeps the whole list instead of
    // emptying it.
    if (!list || static_cast<unsigned>(n) >= list->size())
        return;
    for (std::size_t i = list->size(); i-- > static_cast<std::size_t>(n);)
        delete (*list)[i];
    list->resize(static_cast<std::size_t>(n));
}

void CPredictor::DeleteRecipe(int index)
{
    if (index < 0 || index >= GetRecipeCount())
        return;
    // The recipe is freed before its slot is erased. With recipe 4 selected, deleting index 2
    // moves the selection to 3, while deleting index 4 clears it.
    delete m_recipes[static_cast<std::size_t>(index)];
    m_recipes.erase(m_recipes.begin() + index);
    // The selection stays on the recipe it named.
    if (m_selectedRecipe == index)
        m_selectedRecipe = -1;
    else if (m_selectedRecipe > index)
        --m_selectedRecipe;
}

void CPredictor::MoveFirstRecipe(std::vector<CRecipe*>* from, std::vector<CRecipe*>* to)
{
    if (!from || !to || from->empty() || !from->front())
        return;
    // Ownership passes with the pointer: nothing is copied or freed, and the recipe is in just one
    // list afterwards.
    to->push_back(from->front());
    from->erase(from->begin());
}

void CPredictor::AddRoundedCopies(std::vector<CRecipe*>* list) const
{
    if (!list || !m_oven)
        return;
    const int inner = m_oven->GetZoneCount(0, 1);
    // The count is fixed before the loop because copies are appended to the same list; a live size
    // would round the copies in turn and not end.
    const std::size_t count = list->size();
    for (std::size_t i = 0; i < count; ++i) {
        CRecipe* copy = CloneRecipe((*list)[i]);
        if (!copy)
            continue;
        for (int zone = 1; zone <= inner; ++zone) {
            double value = 0;
            // Rounding is done in the user's unit, so the copy shows multiples of ten on the
            // user's scale. Unheated zones and zones without a set-point keep the cloned values.
            if (m_oven->IsZoneHeated(zone) && RankingReadSetPoint(copy, zone, m_celsiusUnits, &value))
                RankingWriteSetPoint(copy, zone, m_celsiusUnits, RankingRoundTo(value, 10));
        }
        list->push_back(copy);
    }
}

void CPredictor::RoundResultsToWholeDegrees(std::vector<CRecipe*>* list) const
{
    if (!list || !m_oven)
        return;
    const int inner = m_oven->GetZoneCount(0, 1);
    // Unlike AddRoundedCopies, this changes the recipes in place and adds none. Null entries are
    // passed over by the loop condition.
    for (CRecipe* recipe : *list)
        for (int zone = 1; recipe && zone <= inner; ++zone) {
            double value = 0;
            if (m_oven->IsZoneHeated(zone) && RankingReadSetPoint(recipe, zone, m_celsiusUnits, &value))
                RankingWriteSetPoint(recipe, zone, m_celsiusUnits, RankingRoundTo(value, 1));
        }
}

BOOL CPredictor::IsSimilarRecipe(const CRecipe* a, const CRecipe* b) const
{
    if (!a || !b)
        return FALSE;
    // Modes 2 and 3 compare against the source run's oven, the others against the predictor's own.
    // Without an oven, no two recipes count as similar.
    const COven* oven =
        (m_searchMode == 2 || m_searchMode == 3) ? (m_sourceRun ? m_sourceRun->GetOven() : nullptr) : m_oven;
    if (!oven)
        return FALSE;
    // Line speed separates recipes in mode 3 only; in other modes, two that differ just in speed
    // can be found similar.
    if (m_searchMode == 3 && std::fabs(RankingFirstSpeed(a) - RankingFirstSpeed(b)) > kRankingKeyTolerance)
        return FALSE;
    const int n = oven->GetZoneCount();
    if (a->GetOvenSettings().GetZoneCount() != n || b->GetOvenSettings().GetZoneCount() != n)
        return FALSE;
    if (n <= 0)
        return TRUE;
    int differing = 0;
    double sum = 0;
    double largest = 0;
    for (int zone = 0; zone < n; ++zone) {
        CDegreesC a1, a2, b1, b2;
        if (!oven->IsZoneHeated(zone) || !a->GetOvenSettings().GetZoneTemperatures(zone, a1, a2) ||
            !b->GetOvenSettings().GetZoneTemperatures(zone, b1, b2))
            continue;
        const double d = std::fabs(a1.GetCelsius() - b1.GetCelsius());
        if (d <= 1e-7)
            continue;
        // Only zones that really differ are counted, so the mean below is not diluted by the equal
        // ones.
        ++differing;
        sum += d;
        largest = std::max(largest, d);
    }
    if (differing == 0)
        return TRUE;
    const double mean = sum / differing;
    // Small changes are similar in any number of zones: differences of 4 and 1 give a mean of 2.5
    // and a largest of 4, which passes.
    if (mean < 3 && largest < 10)
        return TRUE;
    // With more than five zones, one or two larger changes may still pass: 8 and 9 give a mean of
    // 8.5. In a five-zone oven the same pair is distinct.
    return n > 5 && differing < 3 && mean < 10;
}

void CPredictor::SortAndRemoveSimilar(std::vector<CRecipe*>* list) const
{
    if (!list || list->size() < 2)
        return;
    // Sorting by rating first means the better-rated recipe of a similar pair sits earlier and is
    // the one that survives.
    SortRecipes(list, 0, false, 0, -1, -1);
    for (std::size_t i = 0; i < list->size(); ++i)
        for (std::size_t j = list->size(); j-- > i + 1;)
            if (IsSimilarRecipe((*list)[i], (*list)[j])) {
                delete (*list)[j];
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(j));
            }
}

bool CPredictor::HaveSameSetPoints(const CRecipe* a, const CRecipe* b)
{
    if (!a || !b || a->GetOvenSettings().GetZoneCount() != b->GetOvenSettings().GetZoneCount())
        return false;
    for (int zone = 0; zone < a->GetOvenSettings().GetZoneCount(); ++zone) {
        CDegreesC a1, a2, b1, b2;
        if (!a->GetOvenSettings().GetZoneTemperatures(zone, a1, a2) ||
            !b->GetOvenSettings().GetZoneTemperatures(zone, b1, b2))
            return false;
        // Compares whole degrees Celsius, halves rounded up: 179.6 and 180.4 both give 180 and
        // match, while 180.4 and 180.6 do not, though they lie closer together.
        if (std::floor(a1.GetCelsius() + 0.5) != std::floor(b1.GetCelsius() + 0.5))
            return false;
    }
    return true;
}

bool CPredictor::IsInHistory(const CRecipe* recipe) const
{
    // Line speed plays no part, so a recipe tried at another speed with the same set-points counts
    // as already in the history.
    return std::any_of(m_recipeHistory.begin(), m_recipeHistory.end(),
                       [recipe](const CRecipe* entry) { return HaveSameSetPoints(entry, recipe); });
}

BOOL CPredictor::IsSameRecipeSettings(const CRecipe* a, const CRecipe* b)
{
    if (!a || !b || a->GetOvenSettings().GetZoneCount() != b->GetOvenSettings().GetZoneCount())
        return FALSE;
    for (int zone = 0; zone < a->GetOvenSettings().GetZoneCount(); ++zone) {
        CDegreesC a1, a2, b1, b2;
        a->GetOvenSettings().GetZoneTemperatures(zone, a1, a2);
        if (!b->GetOvenSettings().GetZoneTemperatures(zone, b1, b2) ||
            std::fabs(a2.GetCelsius() - b2.GetCelsius()) > 1e-7)
            return FALSE;
    }
    // Reached only when no zone differed; the first line speed then has to agree as well.
    return std::fabs(RankingFirstSpeed(a) - RankingFirstSpeed(b)) <= kRankingKeyTolerance;
}

bool CPredictor::GetZoneLimits(int zone, double* minimum, double* maximum) const
{
    // An unknown zone returns false with both outputs unwritten.
    const CZone* z = m_oven ? m_oven->GetZone(zone) : nullptr;
    if (!z)
        return false;
    *minimum = z->GetMinimumTemperature().GetCelsius();
    *maximum = z->GetMaximumTemperature().GetCelsius();
    // Two zero limits are read as limits that were not set, and the predictor's own range takes
    // their place. A single zero is kept as a real limit.
    if (*minimum == 0 && *maximum == 0) {
        *minimum = m_minimumSetTemperature;
        *maximum = m_maximumSetTemperature;
    }
    return true;
}

BOOL CPredictor::AddWithinZoneLimits(int zone, double& value, double delta) const
{
    double low = 0;
    double high = 0;
    // The limits themselves are allowed. A refused step leaves value unchanged, and a zone without
    // limits refuses every step.
    if (!GetZoneLimits(zone, &low, &high) || value + delta < low || value + delta > high)
        return FALSE;
    value += delta;
    return TRUE;
}

void CPredictor::RoundToSetPointResolution(CRecipe* recipe) const
{
    if (!recipe)
        return;
    const CCharacterizedOven* oven = GetCharacterizedOven();
    double r = oven ? oven->GetSetPointResolution().GetCelsius() : 1.0;
    // A resolution of zero or less would break the division below, so whole degrees are used
    // instead.
    if (r <= 0)
        r = 1.0;
    COvenSettings& settings = recipe->GetOvenSettings();
    for (int zone = 1; zone <= settings.GetZoneCount() - 1; ++zone) {
        CDegreesC t;
        if (!settings.GetZoneSetpoint(zone, t))
            continue;
        // Cuts to a multiple of the resolution, then moves up if at least half a step was lost.
        // With r = 5, 183 is cut to 180 and the lost 3 lifts it to 185, while 182 stays at 180.
        double d = static_cast<int>(t.GetCelsius() / r) * r;
        if (t.GetCelsius() - d >= r / 2)
            d += r;
        settings.SetZoneTemperatures(zone, CDegreesC(d, kUnitCelsius), CDegreesC(d, kUnitCelsius));
    }
}

void CPredictor::RoundListToSetPointResolution(std::vector<CRecipe*>* list) const
{
    // The resolution is applied in Celsius, so lists for a user working in Fahrenheit are left
    // alone.
    if (!list || !m_celsiusUnits)
        return;
    for (CRecipe* recipe : *list)
        RoundToSetPointResolution(recipe);
}

BOOL CPredictor::IsIdealRisingAt(const CProbeResult* trace, int zone) const
{
    // The test looks two zones ahead, so the last zone it accepts is the third from the end.
    if (!trace || !m_oven || zone < 0 || zone >= m_oven->GetZoneCount() - 2)
        return FALSE;
    const double t0 = GetZoneEndValue(trace, zone);
    const double t1 = GetZoneEndValue(trace, zone + 1);
    const double t2 = GetZoneEndValue(trace, zone + 2);
    // A zone end without a usable value makes the answer FALSE, so a gap in the trace is not taken
    // for a rise.
    for (double t : {t0, t1, t2})
        if (t >= 1e300 || t <= -1e300 || t == kNotSet)
            return FALSE;
    // Accepts a rise that may level off, such as 150, 170, 170, or a level stretch that then
    // rises, such as 150, 150, 170. Level throughout is not rising.
    return (t0 < t1 && t1 <= t2) || (std::fabs(t0 - t1) <= 1e-9 && t1 < t2);
}

// TRUE also covers whatever cannot be judged, such as a missing recipe, a zone out of range or
// unreadable temperatures. Only a trio over which the ideal rises can be rejected.
BOOL CPredictor::IsZoneTrioAcceptable(const CRecipe* recipe, const CProbeResult* trace, int zone) const
{
    if (!recipe)
        return TRUE;
    const COvenSettings& settings = recipe->GetOvenSettings();
    if (zone < 0 || zone >= settings.GetZoneCount() - 2 || !IsIdealRisingAt(trace, zone))
        return TRUE;
    CDegreesC a, b, c, second;
    if (!settings.GetZoneTemperatures(zone, a, second) || !settings.GetZoneTemperatures(zone + 1, b, second) ||
        !settings.GetZoneTemperatures(zone + 2, c, second))
        return TRUE;
    const double x = a.GetCelsius();
    const double y = b.GetCelsius();
    const double z = c.GetCelsius();
    // Each step is judged alone: 150, 160, 140 is rejected for its drop of 20, while 150, 140, 125
    // passes although it falls 25 in all.
    return !((x > y && x - y >= 20) || (y > z && y - z >= 20));
}

BOOL CPredictor::GetThreeZoneTemperatures(const CRecipe* recipe, int zone, double& a, double& b, double& c) const
{
    double* out[3] = {&a, &b, &c};
    BOOL all = recipe && m_oven ? TRUE : FALSE;
    // All three outputs are written even on failure. After the first zone that is missing,
    // unheated or unreadable, the remaining ones also stay at DBL_MAX, because all is then FALSE.
    for (int k = 0; k < 3; ++k) {
        *out[k] = DBL_MAX;
        CDegreesC first, second;
        if (all && zone + k < m_oven->GetZoneCount() && m_oven->IsZoneHeated(zone + k) &&
            recipe->GetOvenSettings().GetZoneTemperatures(zone + k, first, second))
            *out[k] = first.GetCelsius();
        else
            all = FALSE;
    }
    return all;
}

BOOL CPredictor::SmoothDescendingZones(CRecipe* recipe, int flags[]) const
{
    const CProbeResult* trace = m_idealProfile ? m_idealProfile->GetIdealTrace() : nullptr;
    if (!recipe || !trace || !m_oven)
        return FALSE;
    COvenSettings& settings = recipe->GetOvenSettings();
    const int count = settings.GetZoneCount();
    // Ovens with fewer than four heated zones level two zones at a time, others three.
    const int span = m_oven->GetHeatedZoneCount() < 4 ? 2 : 3;
    BOOL changed = FALSE;
    for (int i = 1; i < count - 1;) {
        double t[3] = {0, 0, 0};
        if (IsZoneTrioAcceptable(recipe, trace, i) || !GetThreeZoneTemperatures(recipe, i, t[0], t[1], t[2])) {
            ++i;
            continue;
        }
        // Levelling keeps the sum of the zones: with span 3, 180, 150, 150 becomes 160, 160, 160.
        const double mean = std::accumulate(t, t + span, 0.0) / span;
        for (int k = 0; k < span && i + k < count; ++k) {
            settings.SetZoneTemperatures(i + k, CDegreesC(mean, kUnitCelsius), CDegreesC(mean, kUnitCelsius));
            // When given, flags is indexed by zone number, so it must have room for the recipe's
            // zones.
            if (flags)
                flags[i + k] = 0;
        }
        changed = TRUE;
        // Skips the zones just levelled, so the next trio starts behind them and does not average
        // them again.
        i += span;
    }
    return changed;
}

BOOL CPredictor::SplitPeakStep(int zone, double temperatures[], int count) const
{
    int p = -1;
    int q = -1;
    if (!m_oven || !temperatures || zone < 0 || zone >= count)
        return FALSE;
    // Takes the nearest heated zone on each side, passing over unheated ones. The oven's first and
    // last zones are not candidates.
    for (int i = zone - 1; i >= 1 && p < 0; --i)
        if (m_oven->IsZoneHeated(i))
            p = i;
    for (int i = zone + 1; i <= m_oven->GetZoneCount() - 2 && q < 0; ++i)
        if (m_oven->IsZoneHeated(i))
            q = i;
    if (p <= 0 || q < 0 || q >= count - 1)
        return FALSE;
    const double d1 = temperatures[zone] - temperatures[p];
    const double d2 = temperatures[zone] - temperatures[q];
    // The zone must stand above both neighbours or below both; on a slope, or level with one of
    // them, nothing is changed.
    if ((d1 > 0) != (d2 > 0) || d1 == 0 || d2 == 0)
        return FALSE;
    const double limit = m_maximumZoneSettingDifference;
    if (std::fabs(d1) <= limit && std::fabs(d2) <= limit)
        return FALSE;
    double delta1 = 0;
    double delta2 = 0;
    if (std::fabs(d1) > limit) {
        // Half of the excess over the limit goes to the neighbour. For a peak of 250 between 150
        // and 200 with limit 40, p rises by (250 - 40 - 150) / 2 = 30 to 180.
        delta1 = (temperatures[zone] - limit - temperatures[p]) * 0.5;
        temperatures[p] += delta1;
    }
    if (std::fabs(d2) > limit) {
        delta2 = (temperatures[zone] - limit - temperatures[q]) * 0.5;
        temperatures[q] += delta2;
    }
    // The zone moves once, by the larger of the two shifts. In the same example delta2 is 5, so q
    // becomes 205 and the peak drops by 30 to 220, leaving steps of 40 and 15.
    temperatures[zone] -= std::fabs(delta2) > std::fabs(delta1) ? delta2 : delta1;
    return TRUE;
}
