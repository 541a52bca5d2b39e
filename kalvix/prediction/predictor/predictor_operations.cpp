// The predictor's small operations: zone set-points as plain arrays, the
// board nodes a simulation covers, and the utility steps of the searches.
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/prediction_lock.h"
#include "kalvix/prediction/predictor/prediction_tolerances.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"

#include <cmath>

// Each entry is the second of the zone's two temperatures, or 50.0 where the zone cannot be read.
// A null recipe or one without zones gives a null array, so check the result before indexing it.
std::unique_ptr<double[]> CPredictor::ReadSetPoints(const CRecipe* recipe, int* count)
{
    *count = recipe ? recipe->GetOvenSettings().GetZoneCount() : 0;
    if (!recipe || *count <= 0)
        return nullptr;
    auto values = std::make_unique<double[]>(static_cast<std::size_t>(*count));
    for (int i = 0; i < *count; ++i)
    {
        CDegreesC first;
        CDegreesC second;
        values[i] = recipe->GetOvenSettings().GetZoneTemperatures(i, first, second) ? second.GetCelsius() : 50.0;
    }
    return values;
}

// The zone count becomes exactly count, and one value goes into both temperatures of a zone.
// Reading and writing back therefore evens out a split zone: 200 and 210 become 210 and 210.
void CPredictor::WriteSetPoints(CRecipe* recipe, const double* values, int count)
{
    if (!recipe || !values || count < 0)
        return;
    COvenSettings& settings = recipe->GetOvenSettings();
    settings.SetZoneCount(count);
    for (int i = 0; i < count; ++i)
        settings.SetZoneTemperatures(i, CDegreesC(values[i], 1), CDegreesC(values[i], 1));
}

// The outermost zones are refused: with 10 zones, only 1 to 8 can be asked for. The answer is the
// zone's first temperature, whereas ReadSetPoints takes the second.
bool CPredictor::GetSetPoint(const CRecipe* recipe, int zone, CDegreesC* value)
{
    if (!recipe || zone <= 0 || zone >= recipe->GetOvenSettings().GetZoneCount() - 1)
        return false;
    CDegreesC second;
    return recipe->GetOvenSettings().GetZoneTemperatures(zone, *value, second);
}

// Accepts the first and last zone too, unlike SetInnerZoneSetPoint; other indexes are ignored.
void CPredictor::SetZoneSetPoint(CRecipe* recipe, int zone, const CDegreesC& value)
{
    if (recipe && zone >= 0 && zone < recipe->GetOvenSettings().GetZoneCount())
        recipe->GetOvenSettings().SetZoneTemperatures(zone, value, value);
}

void CPredictor::SetInnerZoneSetPoint(CRecipe* recipe, int zone, const CDegreesC& value)
{
    if (recipe && zone > 0 && zone < recipe->GetOvenSettings().GetZoneCount() - 1)
        recipe->GetOvenSettings().SetZoneTemperatures(zone, value, value);
}

double CPredictor::GetMeanSetTemperature(const COvenSettings* settings, int zone)
{
    CDegreesC a;
    CDegreesC b;
    if (!settings || !settings->GetZoneTemperatures(zone, a, b))
        return 0;
    // Only positive temperatures count as set. 200 and 210 give 205, while 0 and 180 give 180
    // rather than 90.
    if (a.GetCelsius() > 0 && b.GetCelsius() > 0)
        return (a.GetCelsius() + b.GetCelsius()) / 2;
    return a.GetCelsius() > 0 ? a.GetCelsius() : b.GetCelsius();
}

// All requirements are tested before the first write, so a false result leaves the recipe
// unchanged.
bool CPredictor::MakeRecipeFromTargets(CRecipe* recipe) const
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    const CRecipe* artefact = oven ? oven->GetArtefactRecipe(0) : nullptr;
    if (!recipe || !oven || !oven->IsCharacterised() || m_tolerances.empty() || !artefact)
        return false;
    const int n = oven->GetMetaZoneCount();
    COvenSettings& settings = recipe->GetOvenSettings();
    // One zone is added on either side of the meta zones. With n = 8 the recipe has 10 zones: 1 to
    // 8 take their targets from the bands, 9 comes from the artefact recipe, and zone 0 gets no
    // temperature here.
    settings.SetZoneCount(n + 2);
    // Even tolerance indexes hold the set-point targets, so zone 3 reads band 6. A zone without a
    // band is passed over.
    for (int i = 1; i <= n; ++i)
        if (const CPredictionTolerances* band = GetPredictionTolerance(2 * i))
            settings.SetZoneTemperatures(i, CDegreesC(band->GetTarget(), 1), CDegreesC(band->GetTarget(), 1));
    CDegreesC a;
    CDegreesC b;
    // The last zone has no target of its own and takes the artefact recipe's second temperature
    // for both of its values.
    if (artefact->GetOvenSettings().GetZoneTemperatures(n + 1, a, b))
        settings.SetZoneTemperatures(n + 1, b, b);
    double speed = 0;
    if (oven->GetLineSpeed(&speed))
    {
        if (recipe->GetLineSpeed().GetSpeedCount() == 0)
            recipe->GetLineSpeed().AddSpeed(speed);
        else
            recipe->GetLineSpeed().SetFirstSpeed(speed);
    }
    return true;
}

// Mode 1 takes the single node at column and row; modes 0 and 2 get their points from
// BuildPointList and ignore both arguments. The old nodes are dropped first, even when the mode is
// then refused.
void CPredictor::SelectPredictionNodes(int mode, int column, int row)
{
    DeletePredictionNodes();
    if (!m_product || mode < 0 || mode > 2)
        return;
    std::vector<SPoint> points;
    // The arguments arrive column first but the point is filled row first; swapping them would
    // pick a different node.
    if (mode == 1)
        points.push_back({row, column});
    else if (!BuildPointList(m_product, mode == 0 ? 0 : 2, 0, 0, points))
        return;
    for (const SPoint& p : points)
        m_predictionNodes.push_back(m_product->MakeExplicitNode(p.row, p.column));
}

// The grid is indexed by display block, not by node, so the node is translated first. No grid, a
// board that is not a CNodedPcb, or a block outside the grid falls back to the common start
// temperature.
double CPredictor::GetStartTemperatureAt(int column, int row, const std::vector<std::vector<CDegreesC>>* grid) const
{
    const auto* pcb = dynamic_cast<const CNodedPcb*>(m_product);
    int blockRow = 0;
    int blockColumn = 0;
    // Column bounds are taken from the block's own row, so rows of unequal length are handled.
    if (grid && pcb && pcb->NodeToDisplayBlock(row, column, blockRow, blockColumn) && blockRow >= 0 &&
        blockRow < static_cast<int>(grid->size()) && blockColumn >= 0 &&
        blockColumn < static_cast<int>((*grid)[static_cast<std::size_t>(blockRow)].size()))
        return (*grid)[static_cast<std::size_t>(blockRow)][static_cast<std::size_t>(blockColumn)].GetCelsius();
    return m_startTemperature.GetCelsius();
}

void CPredictor::NameProbesFromProbeMap(CVekfile* run) const
{
    // Labels are matched purely by position, so the counts must be equal. A run with one probe
    // more than the map keeps all its labels.
    const int entries = m_product ? m_product->GetProbeMapEntryCount() : 0;
    if (!run || entries <= 0 || run->GetProbeCount() != entries)
        return;
    for (int i = 0; i < entries; ++i)
        if (CProbeResult* probe = run->GetProbeResult(i))
            probe->SetLabel(m_product->GetProbeMapEntry(i)->GetLabel());
}

// The star goes into the product's own probe map and is added on every call: "Top" becomes "Top*",
// then "Top**". Labels later copied by NameProbesFromProbeMap carry it along.
void CPredictor::MarkProbe(int column, int row)
{
    int probe = -1;
    if (!m_product || !m_product->FindProbeAtNode(row, column, probe))
        return;
    if (CProbeMapEntry* entry = m_product->GetProbeMapEntry(probe))
        entry->SetLabel(entry->GetLabel() + "*");
}

bool CPredictor::GetProbeAtNode(const CNodedProduct* board, int column, int row, int* probe)
{
    return board && board->FindProbeAtNode(row, column, *probe);
}

int CPredictor::GetNodeCount(const CNodedProduct* board) const
{
    // A given board takes precedence; null means the predictor's own product.
    const CNodedProduct* product = board ? board : m_product;
    if (!product)
        return 0;
    int rows = 0;
    int columns = 0;
    product->GetGridSize(rows, columns);
    return rows * columns;
}

// A probe beyond the map's entries is taken to be the board point, and it sits last. With 5
// entries and 6 probes, index 5 is removed; with equal counts nothing happens, so a repeated call
// does no harm.
void CPredictor::RemoveBoardPointProbe()
{
    if (!m_boardMapRun || !m_predictedRun)
        return;
    const int entries = m_product ? m_product->GetProbeMapEntryCount() : 0;
    const int probes = m_predictedRun->GetProbeCount();
    if (probes > entries)
        m_predictedRun->RemoveProbeResult(probes - 1);
}

bool CPredictor::AppendOverlayRun(CVekfile* run)
{
    if (!run || run->GetProbeCount() == 0 || !m_predictedRun)
        return false;
    // Alignment comes before the run is added, and it works on the caller's run, which may thus be
    // changed even if adding the overlay fails.
    run->AlignToRunByProfileShape(m_predictedRun);
    return m_predictedRun->AddOverlay(run) >= 0;
}

bool CPredictor::IsZoneStepLimitOn() const
{
    // A difference of 150.0 stands for no limit; the small tolerance absorbs rounding in the
    // stored value.
    return std::fabs(m_maximumZoneSettingDifference - 150.0) >= 1e-9;
}

// The search begins at *position itself and leaves it on the entry found, so the caller must move
// it on to get the next one. For -1, 4, -1 and position 2 it wraps to 0, stops at 1 and returns 4.
int CPredictor::FindNextNonNegative(const int* values, int count, int* position)
{
    if (!values || *position >= count || count <= 0)
        return -1;
    if (*position < 0)
        *position = 0;
    // Counting the tries ends the search after one full round when every entry is negative, with
    // the position back where it began.
    for (int tried = 0; tried < count; ++tried)
    {
        if (values[*position] >= 0)
            return values[*position];
        *position = *position + 1 >= count ? 0 : *position + 1;
    }
    return -1;
}

std::unique_ptr<int[]> CPredictor::MakeIndexRange(int a, int b, int* count)
{
    // Unsigned subtraction avoids signed overflow. 3 and 7 give a span of 4 and five values; 5 and
    // 4 wrap to 4294967295 and are refused. The limit keeps span + 1 within an int.
    const unsigned span = static_cast<unsigned>(b) - static_cast<unsigned>(a);
    if (span > 2147483646u)
    {
        *count = 0;
        return nullptr;
    }
    *count = static_cast<int>(span) + 1;
    auto values = std::make_unique<int[]>(static_cast<std::size_t>(*count));
    for (int i = 0; i < *count; ++i)
        values[i] = a + i;
    return values;
}

// The tests run in order, each seeing the step left by the one before. With step 2, value -1, x 5,
// reference 10, upper 20 and d 0, the first test sets -1 and the others leave it.
void CPredictor::ChooseStep(double* step, double value, double x, double upper, double reference, double d)
{
    if ((*step > 0 && x < reference) || (*step < 0 && x > reference))
        *step = value;
    // Beyond the upper bound a negative step is turned positive, including one that the first test
    // has just set.
    if (x > upper && *step < 0)
        *step = -*step;
    // A d that is not practically zero overrides both earlier tests, sign change included.
    if (std::fabs(d) > 1e-10)
        *step = value;
}

int CPredictor::CopyRecipeScores(int max, std::vector<double>* scores) const
{
    scores->clear();
    // The lock is held until return, so the list cannot change under other holders of the same
    // lock while the scores are copied. The caller then reads its own copy without it.
    std::lock_guard<std::mutex> hold(GetPredictionLock());
    if (m_sharingScores)
    {
        const int shared = std::min(max, static_cast<int>(m_sharedScores.size()));
        if (shared > 0)
            scores->assign(m_sharedScores.begin(), m_sharedScores.begin() + shared);
        return std::max(shared, 0);
    }
    // The result recipes come first; the scored ones stand in only while that list is empty.
    const std::vector<CRecipe*>& list = m_recipes.empty() ? m_scoredRecipes : m_recipes;
    const int n = std::min(max, static_cast<int>(list.size()));
    for (int i = 0; i < n; ++i)
        if (list[static_cast<std::size_t>(i)])
            scores->push_back(list[static_cast<std::size_t>(i)]->GetPredictionRating());
    return n;
}

// Without a characterized oven this does nothing, as does RemoveOvenTestProfile.
void CPredictor::ClearOvenTestProfiles()
{
    if (CCharacterizedOven* oven = GetCharacterizedOven())
        oven->ClearTestProfiles();
}

void CPredictor::RemoveOvenTestProfile(int index)
{
    if (CCharacterizedOven* oven = GetCharacterizedOven())
        oven->RemoveTestProfile(index);
}
