#pragma once
// Fixtures of the oven and prediction tests: ovens of given zones, recipes,
// runs with traces, synthetic artefact runs computed from the sensor disc's
// heat balance, hand-set characterised ovens, and a one-node product.

#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/oven/sample_oven.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace oven_fixture
{
constexpr double kSigma = 5.669e-8;
constexpr double kKelvin = 273.15;

// Zone 0 (entry, length entry mm), inner zones of the given lengths (heated
// unless listed in unheated, numbered from 1) and an exit zone.
inline void SetZones(COven& oven, double entry, const std::vector<double>& inner, const std::vector<int>& unheated = {},
                     double exit = 0)
{
    sample_oven::SetLineZones(oven, entry, inner, unheated, exit, 500);
}

// Sets a recipe's first line speed (a new recipe holds one already).
inline void SetSpeed(CRecipe& recipe, double speed)
{
    if (recipe.GetLineSpeed().GetSpeedCount() == 0)
        recipe.GetLineSpeed().AddSpeed(speed);
    else
        recipe.GetLineSpeed().SetFirstSpeed(speed);
}

// A recipe of the given inner set temperatures (entry and exit at 25) and
// one line speed (mm/ms).
inline CRecipe* MakeRecipe(const std::vector<double>& inner, double speed)
{
    auto* recipe = new CRecipe;
    COvenSettings& settings = recipe->GetOvenSettings();
    settings.SetZoneCount(static_cast<int>(inner.size()) + 2);
    settings.SetZoneTemperatures(0, CDegreesC(25, 1), CDegreesC(25, 1));
    for (std::size_t i = 0; i < inner.size(); ++i)
        settings.SetZoneTemperatures(static_cast<int>(i) + 1, CDegreesC(inner[i], 1), CDegreesC(inner[i], 1));
    settings.SetZoneTemperatures(static_cast<int>(inner.size()) + 1, CDegreesC(25, 1), CDegreesC(25, 1));
    if (speed > 0)
        SetSpeed(*recipe, speed);
    return recipe;
}

// A run of the given traces (one per probe) at dt ms, with a process file
// holding a copy of the oven and the recipe (taken).
inline std::unique_ptr<CVekfile> MakeRun(const COven& oven, CRecipe* recipe,
                                         const std::vector<std::vector<double>>& traces, long long dt)
{
    auto run = std::make_unique<CVekfile>();
    auto* file = new CProcessFile;
    file->SetOven(oven.Clone(), 1);
    file->SetRecipe(recipe, 1);
    run->SetProcessFile(file);
    for (std::size_t p = 0; p < traces.size(); ++p)
    {
        auto* probe = new CProbeResult(static_cast<int>(p) + 1);
        probe->SetData(traces[p].data(), static_cast<int>(traces[p].size()), CMilliseconds(dt), 0);
        run->AddProbeResult(probe);
    }
    return run;
}

// The artefact's traces from the sensor disc's balance (see sample_oven).
using sample_oven::ArtefactTraces;

// A characterised oven whose coefficient series are set directly: one
// artefact run of the given sample count at dt ms and speed v mm/ms over the
// zones given, with f = 1, g = h = 0 (air = S1) unless set otherwise.
inline std::unique_ptr<CCharacterizedOven> HandSetOven(double entry, const std::vector<double>& inner,
                                                       const std::vector<double>& setTemperatures, int samples,
                                                       long long dt, double v)
{
    auto oven = std::make_unique<CCharacterizedOven>();
    SetZones(*oven, entry, inner);
    oven->CreateSensor();
    std::vector<std::vector<double>> traces(3, std::vector<double>(static_cast<std::size_t>(samples), 25.0));
    auto run = MakeRun(*oven, MakeRecipe(setTemperatures, v), traces, dt);
    oven->AddArtefactRun(*run);
    oven->BuildMetaZones();
    const std::vector<double> one(static_cast<std::size_t>(samples), 1.0);
    const std::vector<double> zero(static_cast<std::size_t>(samples), 0.0);
    for (int s = CCharacterizedOven::seriesF; s <= CCharacterizedOven::seriesConvection; ++s)
        oven->SetCoefficientValues(s, s == CCharacterizedOven::seriesF ? one.data() : zero.data(), samples);
    return oven;
}

// A product of one node (row 0, column 0) with the given surface and plan
// areas (mm2), emissivity and heat capacity C(t) in J/K.
class COneNodeProduct : public CNodedProduct
{
public:
    // With massless, a second probe sits on node (0, 1), whose heat
    // capacity is 0.
    COneNodeProduct(double surface, double plan, double emissivity, std::function<double(double)> capacity,
                    bool massless = false)
        : m_capacity(std::move(capacity)), m_massless(massless)
    {
        m_node.SetSurfaceArea(surface);
        m_node.SetPlanArea(plan);
        m_node.SetEmissivity(emissivity);
        CProbeMapEntry entry;
        entry.SetProbeNumber(1);
        AddProbeMapEntry(entry);
        if (massless)
        {
            entry.SetProbeNumber(2);
            AddProbeMapEntry(entry);
        }
    }
    BOOL GetProbeNode(int i, int& row, int& column) const override
    {
        row = 0;
        column = i;
        return i == 0 || (m_massless && i == 1);
    }
    BOOL FindProbeAtNode(int row, int column, int& i) const override
    {
        i = column;
        return row == 0 && (column == 0 || (m_massless && column == 1));
    }
    void GetGridSize(int& rows, int& columns) const override
    {
        rows = 1;
        columns = m_massless ? 2 : 1;
    }
    CLogicalNode* GetNode(int row, int column) const override
    {
        return row == 0 && (column == 0 || (m_massless && column == 1)) ? const_cast<CLogicalNode*>(&m_node)
                                                                          : nullptr;
    }
    double GetNodeHeatCapacity(int, int column, const CDegreesC& t, const CLogicalNode*, int) const override
    {
        return column == 0 ? m_capacity(t.GetCelsius()) : 0.0;
    }
    BOOL GetCellSize(CMillimetersSize& size) const override
    {
        size = CMillimetersSize(10, 10);
        return TRUE;
    }
    double GetDefaultEmissivity() const override { return 0.9; }
    BOOL PositionToNode(const CMillimeters&, const CMillimeters&, int& row, int& column) const override
    {
        row = column = 0;
        return TRUE;
    }
    CProduct* Clone() const override { return new COneNodeProduct(*this); }

private:
    CLogicalNode m_node;
    std::function<double(double)> m_capacity;
    bool m_massless = false;
};

// The sample board imported from its IDF files with the components of both
// sides in its node masses and the given number of probes placed
// automatically; none when the import, the node model or the placement
// fails.
inline CNodedPcb* ImportSampleBoard(const char* path, int probes)
{
    auto board = std::make_unique<CNodedPcb>();
    if (ImportIdfIntoNodedPcb(board.get(), path, 4, 0, 0, 0, 0) != 1)
        return nullptr;
    board->SetOwnership(1, 1);
    board->SetNodeModelEnabled(1);
    if (!board->RebuildNodeModel())
        return nullptr;
    for (int i = 0; i < probes; ++i)
        board->AddProbeMapEntry(CProbeMapEntry());
    return board->PlaceProbesAutomatically() ? board.release() : nullptr;
}

// A series of n values on the oven's axis.
inline std::unique_ptr<CProbeResult> Series(const std::vector<double>& values, long long dt)
{
    auto series = std::make_unique<CProbeResult>(0);
    series->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(dt), 0);
    return series;
}

}  // namespace oven_fixture
