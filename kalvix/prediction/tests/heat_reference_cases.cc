// Prints named simulation cases for heat_reference.py: for each case the
// inputs of every step (air and radiant temperature, convection coefficient,
// the step length), the node's emissivity, areas and heat capacity as
// material masses with their specific-heat tables, the tolerances, and the
// trace the predictor simulated (kelvin). The script solves the same heat
// balance with scipy and compares.
//
//   heat_reference_cases <sample board file>   (JSON on standard output)
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/oven/sample_oven.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/tests/oven_fixture.h"

#include <cstdio>
#include <memory>
#include <string>

namespace heat_reference_cases
{
using namespace oven_fixture;

constexpr int kSamples = 885;
constexpr long long kDt = 500;

std::string Numbers(const std::vector<double>& values)
{
    std::string text = "[";
    char buffer[40];
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        std::snprintf(buffer, sizeof buffer, "%s%.17g", i ? "," : "", values[i]);
        text += buffer;
    }
    return text + "]";
}

struct Case
{
    std::string name;
    double dt = 0;
    double t0 = 23;
    double emissivity = 0;
    double convectiveArea = 0;
    double radiativeArea = 0;
    // Each term's mass and its material's (temperature, cp) pairs, copied:
    // the boards the materials belong to are gone before the cases print.
    std::vector<std::pair<double, std::vector<double>>> capacity;
    std::vector<double> air;
    std::vector<double> radiant;
    std::vector<double> h;
    std::vector<double> trace;
    double tolerance = 0;
    double peakTolerance = 0;
};

void Print(const Case& c, bool last)
{
    std::printf("{\"name\":\"%s\",\"dt\":%.17g,\"t0\":%.17g,\"emissivity\":%.17g,\"area_c\":%.17g,\"area_r\":%.17g,",
                c.name.c_str(), c.dt, c.t0, c.emissivity, c.convectiveArea, c.radiativeArea);
    std::printf("\"tolerance\":%g,\"peak_tolerance\":%g,\"capacity\":[", c.tolerance, c.peakTolerance);
    for (std::size_t i = 0; i < c.capacity.size(); ++i)
        std::printf("%s{\"mass\":%.17g,\"cp\":%s}", i ? "," : "", c.capacity[i].first,
                    Numbers(c.capacity[i].second).c_str());
    std::printf("],\"air\":%s,\"radiant\":%s,\"h\":%s,\"trace\":%s}%s\n", Numbers(c.air).c_str(),
                Numbers(c.radiant).c_str(), Numbers(c.h).c_str(), Numbers(c.trace).c_str(), last ? "" : ",");
}

std::vector<double> Values(const CProbeResult* probe, int n)
{
    std::vector<double> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = probe->GetValue(static_cast<unsigned>(i));
    return values;
}

// Zone steps of the air, smoothed by a 10 s moving average.
std::vector<double> SmoothedZoneAir()
{
    const double zones[] = {25, 150, 180, 210, 245, 120};
    std::vector<double> steps(kSamples);
    for (int i = 0; i < kSamples; ++i)
        steps[static_cast<std::size_t>(i)] = zones[std::min(i / 150, 5)];
    std::vector<double> air(kSamples);
    for (int i = 0; i < kSamples; ++i)
    {
        double sum = 0;
        int count = 0;
        for (int k = std::max(0, i - 19); k <= i; ++k, ++count)
            sum += steps[static_cast<std::size_t>(k)];
        air[static_cast<std::size_t>(i)] = sum / count;
    }
    return air;
}

// A material's specific heats as (temperature, cp) pairs in a row.
std::vector<double> HeatPoints(const CEntityProperties* material)
{
    std::vector<double> points;
    for (const CSpecificHeatCapacity& p : material->GetSpecificHeats())
    {
        points.push_back(p.GetTemperature().GetCelsius());
        points.push_back(p.GetValue());
    }
    return points;
}

// One node of a board material: mass (kg) and the laminate's table.
Case NodeCase(const std::string& name, double mass, double area, double emissivity, int h, double speedFactor,
              double tolerance, double peakTolerance)
{
    static CPcb board;
    const CEntityProperties* laminate = board.GetMaterial(0);
    auto oven = HandSetOven(0, {2000, 2000, 1900}, {220, 220, 220}, kSamples, kDt, 0.8 / 60);
    CPredictor predictor;
    predictor.SetOven(oven.get());
    predictor.SetOwnsOven(0);
    predictor.SetProduct(new COneNodeProduct(area, area, emissivity,
                                             [=](double t) { return mass * laminate->GetSpecificHeatAt(CDegreesC(t, 1)); }));
    predictor.SetConvectionCoefficientOverride(h);
    predictor.SetLineSpeed(0.8 / 60 * speedFactor);
    std::unique_ptr<CRecipe> recipe(MakeRecipe({220, 220, 220}, 0.8 / 60));
    const std::vector<double> air = SmoothedZoneAir();
    const auto series = Series(air, kDt);
    std::unique_ptr<CVekfile> run(
        predictor.SimulateProfile(recipe.get(), 0, 0, 0, nullptr, FALSE, series.get(), series.get(), FALSE));
    Case c;
    c.name = name;
    c.dt = 0.5 / speedFactor;
    c.emissivity = emissivity;
    c.convectiveArea = area / 1e6;
    c.radiativeArea = area / 1e6;
    c.capacity = {{mass, HeatPoints(laminate)}};
    c.air = air;
    c.radiant = air;
    c.h.assign(kSamples, h);
    c.trace = run ? Values(run->GetProbeResult(0), kSamples) : std::vector<double>();
    c.tolerance = tolerance;
    c.peakTolerance = peakTolerance;
    return c;
}

// The sample board's probes through the sample oven.
std::vector<Case> RoadCases(const char* boardPath)
{
    std::vector<Case> cases;
    int code = 0;
    std::unique_ptr<CCharacterizedOven> oven(sample_oven::CreateSampleCharacterizedOven(&code));
    CNodedPcb* board = oven ? ImportSampleBoard(boardPath, 3) : nullptr;
    if (!board)
        return cases;
    CPredictor predictor;
    predictor.SetOven(oven.get());
    predictor.SetOwnsOven(0);
    predictor.SetProduct(board);
    predictor.SetLineSpeed(sample_oven::kLineSpeed);
    const int n = oven->GetCoefficientSampleCount();
    std::vector<double> h(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        h[static_cast<std::size_t>(i)] = predictor.GetConvectionCoefficient(i);
    for (int hotter = 0; hotter < 2; ++hotter)
    {
        std::unique_ptr<CRecipe> recipe(sample_oven::CreateSampleRecipe(hotter ? 9 : 0, hotter ? 10 : 0));
        std::unique_ptr<CProbeResult> air(oven->PredictAirTemperatures(recipe.get()));
        std::unique_ptr<CProbeResult> radiant(oven->PredictRadiantTemperatures(recipe.get(), air.get()));
        std::unique_ptr<CVekfile> run(
            predictor.SimulateProfile(recipe.get(), 0, 0, 0, nullptr, FALSE, nullptr, nullptr, FALSE));
        if (!run || !air || !radiant)
            continue;
        for (int p = 0; p < run->GetProbeCount(); ++p)
        {
            int row = 0;
            int column = 0;
            board->GetProbeNode(p, row, column);
            const CLogicalNode* node = board->GetNode(row, column);
            std::vector<CNodeHolder::SHeatCapacityTerm> terms;
            board->GetNodeHeatCapacityTerms(row, column, nullptr, 0, terms);
            Case c;
            c.name = std::string(hotter ? "board_hotter_probe" : "board_probe") + std::to_string(p);
            c.dt = sample_oven::kSampleInterval / 1000.0;
            node->GetEmissivity(c.emissivity);
            node->GetSurfaceArea(c.convectiveArea);
            node->GetPlanArea(c.radiativeArea);
            c.convectiveArea /= 1e6;
            c.radiativeArea /= 1e6;
            for (const auto& term : terms)
                c.capacity.emplace_back(term.mass, HeatPoints(term.material));
            c.air = Values(air.get(), n);
            c.radiant = Values(radiant.get(), n);
            c.h = h;
            c.trace = Values(run->GetProbeResult(p), n);
            c.tolerance = 3;
            c.peakTolerance = 1;
            cases.push_back(c);
        }
    }
    return cases;
}
}  // namespace heat_reference_cases

int main(int argc, char** argv)
{
    using namespace heat_reference_cases;
    std::vector<Case> cases;
    cases.push_back(NodeCase("bare_node", 0.3016e-3, 200, 0.9, 40, 1, 1.5, 0.5));
    // The fit's lightest areal mass (kg over 1 m2) at h 200 and one eighth of
    // the artefact speed: steps that need splitting.
    cases.push_back(NodeCase("light_long_steps", 0.377, 1e6, 0.9, 200, 1.0 / 8, 1.5, 1.5));
    if (argc > 1)
        for (Case& c : RoadCases(argv[1]))
            cases.push_back(c);
    std::printf("{\"cases\":[\n");
    for (std::size_t i = 0; i < cases.size(); ++i)
        Print(cases[i], i + 1 == cases.size());
    std::printf("]}\n");
    return 0;
}
