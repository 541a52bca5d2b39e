// The node profile simulation: the temperature history of board points
// travelling through a characterised oven, stepped explicitly per sample of
// the oven's series with convection (lagged one step, as the engine always
// has) and radiation. Before stepping, each point's heat capacity is reduced
// to material masses with their specific-heat tables, so the step loop
// allocates nothing and looks nothing up by name.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace
{
// Goes with emissivity, an area in square metres and a difference of fourth powers, so both
// temperatures of the radiation term have to be in kelvin.
constexpr double kSimulationSigma = 5.669e-8;
constexpr double kSimulationKelvin = 273.15;
// The largest convective gain h A dt / C one step of the lagged form may
// take: above it the trace overshoots the air (and diverges above 1).
constexpr double kSimulationMaximumGain = 0.25;

// A node's heat capacity C(t) = sum of mass x cp(t), the cp tables flattened
// into one array of (temperature, value) points per material.
class CNodeCapacity
{
public:
    // Refills the object for another point. The vectors are cleared rather than replaced, so their
    // storage serves again from one point to the next.
    void Set(const std::vector<CNodeHolder::SHeatCapacityTerm>& terms)
    {
        m_terms.clear();
        m_points.clear();
        for (const CNodeHolder::SHeatCapacityTerm& term : terms)
        {
            const auto& table = term.material->GetSpecificHeats();
            Term t;
            t.mass = term.mass;
            // Kept as an index, not a pointer, since m_points may move in memory while later
            // tables are appended.
            t.first = m_points.size();
            t.count = table.size();
            for (const CSpecificHeatCapacity& point : table)
                m_points.push_back({point.GetTemperature().GetCelsius(), point.GetValue()});
            m_terms.push_back(t);
        }
    }
    // The capacity at a temperature in degrees Celsius; the same sum as the
    // board's own heat-capacity operation.
    double At(double celsius) const
    {
        // Each table is read as steps, without interpolation: the first entry above the
        // temperature gives the value, and past the end the last entry does. With entries at 25,
        // 100 and 200 degrees, 60 takes the value at 100, exactly 100 takes the value at 200, and
        // 250 also takes the value at 200. This expects tables in rising temperature order.
        double capacity = 0;
        for (const Term& t : m_terms)
        {
            // An empty table has no last entry to fall back on, and its start index may lie past
            // the end of m_points.
            if (t.count == 0)
                continue;
            const Point* p = &m_points[t.first];
            double cp = p[t.count - 1].value;
            for (std::size_t i = 0; i < t.count; ++i)
                if (p[i].temperature > celsius)
                {
                    cp = p[i].value;
                    break;
                }
            capacity += t.mass * cp;
        }
        return capacity;
    }

private:
    struct Term
    {
        double mass = 0;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    struct Point
    {
        double temperature;
        double value;
    };
    std::vector<Term> m_terms;
    std::vector<Point> m_points;
};

// The values of a series as a plain array (a copy of n values; missing
// values beyond the series are 0).
void CopySeries(const CProbeResult* series, int n, std::vector<double>& out)
{
    // The array is sized before the series is looked at, so a missing series still yields n zeros
    // and the callers can index it up to n - 1.
    out.assign(static_cast<std::size_t>(n), 0.0);
    const CMeasurements* m = series ? series->GetMeasurements() : nullptr;
    if (!m)
        return;
    const int count = std::min(n, m->GetCount());
    for (int i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i)] = m->GetValue(i);
}
}  // namespace

double CPredictor::GetConvectionCoefficient(int step) const
{
    // An override other than 0 stands in for the coefficient of every step, even without an oven.
    if (m_convectionOverride != 0)
        return static_cast<double>(m_convectionOverride);
    const CCharacterizedOven* oven = GetCharacterizedOven();
    return oven ? oven->GetConvectionCoefficient(step) : DBL_MAX;
}

BOOL CPredictor::IsReady(BOOL needProduct) const
{
    return m_oven && (!needProduct || m_product) ? TRUE : FALSE;
}

double CPredictor::GetSpeedRatio(const CRecipe* recipe) const
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    double reference = 0;
    // Whatever is missing or not positive gives 1.0, which leaves times unscaled.
    if (!recipe || !oven || !oven->GetLineSpeed(&reference) || reference <= 0)
        return 1.0;
    const double speed = recipe->GetLineSpeed().GetSpeed(0);
    // Above 1 for a belt slower than the reference: a reference of 1.0 and a recipe speed of 0.8
    // give 1.25, as the board spends that much longer in each place.
    return speed > 0 ? reference / speed : 1.0;
}

void CPredictor::ScaleRunToRecipeSpeed(CVekfile* run, const CRecipe* recipe) const
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    if (run && recipe && oven)
        oven->ScaleRunToLineSpeed(run, recipe->GetLineSpeed().GetSpeed(0), TRUE);
}

// Turns the selection into grid positions: 0 for the mapped probes, 1 for the single given node, 2
// for the display blocks of a noded PCB. The index in points becomes the probe index in the
// simulated run, so the order matters to whoever reads that run.
bool CPredictor::BuildPointList(const CNodedProduct* product, int selection, int row, int column,
                                std::vector<SPoint>& points) const
{
    points.clear();
    if (selection == 0)
    {
        const int probes = product->GetProbeMapEntryCount();
        points.assign(static_cast<std::size_t>(probes), SPoint());
        for (int i = 0; i < probes; ++i)
        {
            int r = 0;
            int c = 0;
            if (!product->GetProbeNode(i, r, c))
                break;
            points[static_cast<std::size_t>(i)] = {r, c};
        }
        return true;
    }
    if (selection == 1)
    {
        points.push_back({row, column});
        return true;
    }
    if (selection == 2)
    {
        const auto* pcb = dynamic_cast<const CNodedPcb*>(product);
        int perRow = 0;
        int perColumn = 0;
        int size = 0;
        if (!pcb || !pcb->GetDisplayBlockInfo(perRow, perColumn, size))
            return false;
        // Sized up front so that a block without a node keeps its place with a default SPoint, and
        // the later blocks keep their own index.
        points.assign(static_cast<std::size_t>(perRow * perColumn), SPoint());
        for (int b = 0; b < perRow * perColumn; ++b)
        {
            int r = 0;
            int c = 0;
            if (pcb->DisplayBlockIndexToNode(b, r, c))
                points[static_cast<std::size_t>(b)] = {r, c};
        }
        return true;
    }
    return false;
}

// Predicts or borrows the air and radiant series, copies the oven data into arrays and then steps
// each point through the n samples on its own. The caller owns the returned run. Null comes back
// if the oven, product, recipe or a series is missing, if the selection gives no points, or if no
// point could be simulated.
CVekfile* CPredictor::SimulateProfile(const CRecipe* recipe, int selection, int row, int column,
                                      CNodedProduct* givenProduct, BOOL useGivenProductInRun,
                                      const CProbeResult* airSeries, const CProbeResult* radiantSeries,
                                      BOOL useRecipeSpeed)
{
    CNodedProduct* product = givenProduct ? givenProduct : m_product;
    CCharacterizedOven* oven = GetCharacterizedOven();
    if (!oven || !product || !recipe)
        return nullptr;
    int rows = 0;
    int columns = 0;
    product->GetGridSize(rows, columns);
    // Row and column matter for a single node only, so the other selections may pass anything
    // here.
    if (selection == 1 && (row < 0 || row >= rows || column < 0 || column >= columns))
        return nullptr;

    // These own the series predicted here, while airSeries and radiantSeries merely point at them
    // or at the caller's. A series passed in is never deleted.
    std::unique_ptr<CProbeResult> ownAir;
    std::unique_ptr<CProbeResult> ownRadiant;
    if (!airSeries)
    {
        ownAir.reset(oven->PredictAirTemperatures(recipe));
        airSeries = ownAir.get();
    }
    // Comes after the air series is settled, because the effective heater temperatures are
    // predicted from it.
    if (!radiantSeries)
    {
        if (m_simulationFlags & UseEffectiveHeaterTemperatures)
            ownRadiant.reset(oven->PredictRadiantTemperatures(recipe, airSeries));
        else
            ownRadiant.reset(oven->PredictAirTemperatures(recipe));
        radiantSeries = ownRadiant.get();
    }
    if (!airSeries || !radiantSeries)
        return nullptr;
    const CProbeResult* compensation = m_ignoreCompensation == 0 ? oven->GetCompensationCoefficients() : nullptr;

    std::vector<SPoint> points;
    if (!BuildPointList(product, selection, row, column, points) || points.empty())
        return nullptr;
    const int n = oven->GetCoefficientSampleCount();
    if (n <= 0)
        return nullptr;
    m_simulatedPoints += static_cast<long long>(points.size());
    std::unique_ptr<CVekfile> run(CreatePredictionRun(recipe, static_cast<int>(points.size()), n,
                                                      useGivenProductInRun ? givenProduct : nullptr));
    // In seconds, so that h A dt / C comes out without a unit, as the gain limit expects.
    const double dt = run->GetProbeSampleInterval(0).GetMillisecondsAsDouble() / 1000.0;
    const double t0 = m_startTemperature.GetCelsius();
    double reference = 0;
    if (!oven->GetLineSpeed(&reference))
        return nullptr;
    const double speed = useRecipeSpeed ? recipe->GetLineSpeed().GetSpeed(0) : m_lineSpeed;
    // Sample i stands for the same place in the oven at either speed, so a change of speed
    // stretches the time step and not the series. With a reference of 1.0, a speed of 0.8 and dt
    // of 0.5 s, the step is 0.625 s. Equal speeds, or one that is not positive, leave dt as it is.
    const double dtEff = std::fabs(reference - speed) >= 1e-9 && speed > 0 ? reference / speed * dt : dt;
    const bool perArea = product->HasComponentData() == 0;
    const bool panel = (m_simulationFlags & UsePanelEmissivity) && oven->HasPanelEmissivities();

    // The oven's series as plain arrays, in kelvin where the balance wants it.
    std::vector<double> airK;
    std::vector<double> radiantK;
    std::vector<double> h(static_cast<std::size_t>(n));
    // Filled with 1 so that the step loop can multiply by it without asking whether panel
    // emissivities are in use.
    std::vector<double> panelFactor(static_cast<std::size_t>(n), 1.0);
    std::vector<double> offsets;
    CopySeries(airSeries, n, airK);
    CopySeries(radiantSeries, n, radiantK);
    for (int i = 0; i < n; ++i)
    {
        airK[static_cast<std::size_t>(i)] += kSimulationKelvin;
        radiantK[static_cast<std::size_t>(i)] += kSimulationKelvin;
        // Fetched once per sample here, not once per sample and point in the loop below.
        h[static_cast<std::size_t>(i)] = GetConvectionCoefficient(i);
        if (panel)
            panelFactor[static_cast<std::size_t>(i)] = oven->GetPanelEmissivityRaw(i);
    }
    if (compensation)
        CopySeries(compensation, n, offsets);

    std::vector<CNodeHolder::SHeatCapacityTerm> terms;
    CNodeCapacity capacity;
    int simulated = 0;
    for (std::size_t j = 0; j < points.size(); ++j)
    {
        const int r = points[j].row;
        const int c = points[j].column;
        CMeasurements* written = run->GetProbeResult(static_cast<int>(j))->GetRawMeasurements();
        // Has to come before GetValuePointer, since every value of the trace is then written
        // through the bare pointer m.
        written->Unshare();
        double* m = written->GetValuePointer(0);
        // Prediction nodes are matched by the point's index, so they serve products with component
        // data and not the display blocks, whose indices count something else. Otherwise the
        // grid's node is used.
        const CLogicalNode* explicitNode =
            !perArea && selection != 2 && j < m_predictionNodes.size() ? m_predictionNodes[j].get() : nullptr;
        const CLogicalNode* node = explicitNode ? explicitNode : product->GetNode(r, c);
        // w set to 1 means a point without areas of its own, reckoned per unit of area. For
        // display blocks of a product without component data, this holds just for blocks whose
        // node carries a probe; the rest use the node's own emissivity and areas.
        int w = perArea ? 1 : 0;
        if (selection == 2 && perArea)
        {
            int probe = 0;
            w = product->FindProbeAtNode(r, c, probe) ? 1 : 0;
        }
        const double c0 = product->GetNodeHeatCapacity(r, c, CDegreesC(t0, 1), explicitNode, w);
        // The step divides by the heat capacity, so a point with none, or without a node, cannot
        // be stepped. Its trace is filled with kNotSet, it keeps its place in the run, and it does
        // not count as simulated.
        if (!node || std::fabs(c0) <= 1e-9)
        {
            for (int i = 0; i < n; ++i)
                m[i] = kNotSet;
            continue;
        }
        double emissivity = 0;
        double convectiveArea = 1;
        double radiativeArea = 1;
        if (w)
            emissivity = product->GetDefaultEmissivity();
        else if (!node->GetEmissivity(emissivity) || !node->GetSurfaceArea(convectiveArea) ||
                 !node->GetPlanArea(radiativeArea))
            return nullptr;
        // From square millimetres to square metres, to match the radiation constant: 400 becomes
        // 0.0004. With w set both areas stay 1.
        if (!w)
        {
            convectiveArea /= 1e6;
            radiativeArea /= 1e6;
        }
        // When the product cannot supply the terms, the lambda below asks it for the capacity at
        // each step instead. The tables left in capacity by an earlier point are then not read.
        const bool reduced = product->GetNodeHeatCapacityTerms(r, c, explicitNode, w, terms) != 0;
        if (reduced)
            capacity.Set(terms);
        // The trace is in kelvin and the specific-heat tables are in Celsius, hence the shift on
        // both paths.
        auto heatCapacity = [&](double kelvin) {
            return reduced ? capacity.At(kelvin - kSimulationKelvin)
                           : product->GetNodeHeatCapacity(r, c, CDegreesC(kelvin - kSimulationKelvin, 1), explicitNode, w);
        };
        const double radiation = kSimulationSigma * emissivity * radiativeArea;

        m[0] = t0 + kSimulationKelvin;
        double lastSubstep = 0;   // the state one sub-step before m[i-1]
        bool substepped = false;  // whether step i-1 was split
        for (int i = 1; i < n; ++i)
        {
            const std::size_t p = static_cast<std::size_t>(i - 1);
            const double previous = m[i - 1];
            // Convection sees the state two samples back and radiation the latest one. At i == 1
            // there is no m[-1], so the start temperature stands in.
            const double lagged = i == 1 ? t0 + kSimulationKelvin : m[i - 2];
            const double hA = h[p] * convectiveArea;
            const double tr = radiantK[p];
            const double tr4 = tr * tr * tr * tr;
            const double qFactor = radiation * panelFactor[p];
            const double cPrevious = heatCapacity(previous);
            const double gain = hA * dtEff / cPrevious;
            // Written as a negation so that a gain that is not a number takes this branch; it
            // would otherwise reach the conversion of parts to int.
            if (!(gain > kSimulationMaximumGain))
            {
                const double x4 = previous * previous * previous * previous;
                // Without radiation, air at 400 K, lagged 298, previous 300, hA 0.01, a step of
                // 0.5 s and a capacity of 0.5 give q = 1.02, and the point moves to 301.02.
                const double q = (airK[p] - lagged) * hA + qFactor * (tr4 - x4);
                m[i] = previous + q * dtEff / cPrevious;
                substepped = false;
                continue;
            }
            // A step too long for the lagged form: the same form over equal
            // sub-steps, each lagging one sub-step.
            const int parts = static_cast<int>(std::ceil(gain / kSimulationMaximumGain));
            // A gain of 0.6 gives ceil(0.6 / 0.25) = 3 parts, each with a gain of 0.2 at the
            // capacity the step started with.
            const double dtSub = dtEff / parts;
            double x = previous;
            // The lag has to shrink with the step. If the last step was split, its final sub-step
            // is known; otherwise it is taken on the line between the last two samples: previous
            // 400, lagged 394 and 3 parts give 398.
            double lag = substepped ? lastSubstep : previous - (previous - lagged) / parts;
            double cx = cPrevious;
            for (int k = 0; k < parts; ++k)
            {
                const double x4 = x * x * x * x;
                const double q = (airK[p] - lag) * hA + qFactor * (tr4 - x4);
                const double next = x + q * dtSub / cx;
                lag = x;
                x = next;
                // After the last sub-step the capacity is not needed, as the next sample works out
                // its own.
                if (k + 1 < parts)
                    cx = heatCapacity(x);
            }
            // After the loop lag holds the state just before the final sub-step, which the next
            // sample needs if it is split too.
            lastSubstep = lag;
            substepped = true;
            m[i] = x;
        }
        // Waits until the whole trace is done: the steps read m[i - 1] and m[i - 2], and a
        // corrected value there would feed back into the balance.
        if (!offsets.empty())
            for (int i = 0; i < n; ++i)
                m[i] -= offsets[static_cast<std::size_t>(i)];
        ++simulated;
    }
    if (simulated == 0)
        return nullptr;
    // The samples were written through a raw pointer, so the probes are told to drop what they may
    // have cached before the run is handed out.
    for (int i = 0; i < run->GetProbeCount(); ++i)
        run->GetProbeResult(i)->InvalidateCache();
    run->SetOperatorName(m_predictionName);
    return run.release();
}

// Finds the indices of the lightest and heaviest probe and of the one nearest the mean mass, and
// keeps them in members for later calls. On FALSE the outputs are not written.
BOOL CPredictor::GetRepresentativeProbes(int* lightest, int* average, int* heaviest)
{
    // The stored answer holds as long as none of the three is -1. Nothing here compares it with
    // the current product, so whoever changes the product has to set one back to -1 to get a new
    // search.
    if (m_lightestProbe != -1 && m_averageProbe != -1 && m_heaviestProbe != -1)
    {
        *lightest = m_lightestProbe;
        *average = m_averageProbe;
        *heaviest = m_heaviestProbe;
        return TRUE;
    }
    if (!m_product)
        return FALSE;
    if (m_product->HasComponentData() == 0)
    {
        auto* pcb = dynamic_cast<CNodedPcb*>(m_product);
        if (!pcb || !pcb->FindProbeMassRange(m_lightestProbe, m_averageProbe, m_heaviestProbe))
            return FALSE;
    }
    else
    {
        // Has to run before GetPredictionNode is asked below; a probe without a prediction node
        // falls back to the grid's node.
        SelectPredictionNodes(0, 0, 0);
        const int probes = m_product->GetProbeMapEntryCount();
        std::vector<double> masses(static_cast<std::size_t>(probes), 0.0);
        double sum = 0;
        for (int i = 0; i < probes; ++i)
        {
            const CLogicalNode* node = GetPredictionNode(i);
            int r = 0;
            int c = 0;
            if (!node && m_product->GetProbeNode(i, r, c))
                node = m_product->GetNode(r, c);
            // One probe without a node ends the search, before the members are touched.
            if (!node)
                return FALSE;
            masses[static_cast<std::size_t>(i)] = node->GetTotalMass()->GetGrams();
            sum += masses[static_cast<std::size_t>(i)];
        }
        if (probes == 0)
            return FALSE;
        const double mean = sum / probes;
        // All three start at probe 0, and the strict comparisons let the lowest index win a tie.
        // Masses of 10, 14 and 30 have a mean of 18, so the lightest is 0, the average 1 (4 away
        // from the mean) and the heaviest 2.
        int lo = 0;
        int hi = 0;
        int mid = 0;
        for (int i = 1; i < probes; ++i)
        {
            if (masses[static_cast<std::size_t>(i)] < masses[static_cast<std::size_t>(lo)])
                lo = i;
            if (masses[static_cast<std::size_t>(i)] > masses[static_cast<std::size_t>(hi)])
                hi = i;
            if (std::fabs(masses[static_cast<std::size_t>(i)] - mean) <
                std::fabs(masses[static_cast<std::size_t>(mid)] - mean))
                mid = i;
        }
        m_lightestProbe = lo;
        m_averageProbe = mid;
        m_heaviestProbe = hi;
    }
    *lightest = m_lightestProbe;
    *average = m_averageProbe;
    *heaviest = m_heaviestProbe;
    return TRUE;
}
