#pragma once

// Recipe of the reflow-soldering industry: profile zones, the reflow
// temperature and the limit temperatures of the reflow pages.

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/recipes/recipe.h"

#include <vector>

class CVekfile;
class CZoom;

class CReflowRecipe : public CRecipe
{
    DECLARE_SERIAL(CReflowRecipe)
public:
    static constexpr int kSchema = 6;

    CReflowRecipe();
    CReflowRecipe(const CReflowRecipe& other);
    CReflowRecipe& operator=(const CReflowRecipe& other);

    bool IsEqual(const CRecipe& other) const override;
    void CopyFrom(const CRecipe& source, int withAnalyses = 1) override;
    void ResetSettings() override;
    void Serialize(CArchive& ar) override;
    // The reflow analysis list, keeping the settings of the analyses present.
    int CreateDefaultAnalyses() override;
    int HasDefaultAnalyses() const override;

    // Profile zones.
    int AddProfileZone(const CProfileZone* zone);
    int GetProfileZoneCount() const { return static_cast<int>(m_aProfileZones.size()); }
    const CProfileZone* GetProfileZone(int i) const;
    CProfileZone* GetProfileZone(int i);
    int SetProfileZone(int i, const CProfileZone* zone);
    int InsertProfileZoneAfter(int i, const CProfileZone* zone);
    int InsertProfileZoneAt(int i, const CProfileZone* zone);
    int RemoveProfileZone(int i);
    void RemoveAllProfileZones() { m_aProfileZones.clear(); }

    // Time window in which a product at the recipe's first line speed passes
    // through profile zone `index` of the oven; 0 when the zone, the oven's
    // zones or a positive first speed are missing.
    int GetProfileZoneTimeWindow(const COven* oven, int index, CMilliseconds& start, CMilliseconds& end) const;
    // The stretch of the run during which its probes stand above the reflow
    // temperature: from the earliest time any enabled temperature probe first
    // rose above it to the latest time any last stood above it. The window is
    // 0..0 unless every such probe rose above it; failedProbes gets bit k for
    // the k-th of those probes that never did. 0 without a run, its process
    // file or recipe, or when the run's levels cannot be measured.
    int GetReflowWindow(CVekfile* run, CZoom& window, unsigned& failedProbes) const;

    const CDegreesC& GetReflowTemperature() const { return m_reflowTemperature; }
    void SetReflowTemperature(const CDegreesC& t) { m_reflowTemperature = t; }
    int GetReflowValue() const { return m_nReflowValue; }
    void SetReflowValue(int v) { m_nReflowValue = v; }
    const CMillimeters& GetReflowLength() const { return m_reflowLength; }
    void SetReflowLength(const CMillimeters& l) { m_reflowLength = l; }
    const CDegreesC& GetLimitTemperature2() const { return m_limitTemperature2; }
    void SetLimitTemperature2(const CDegreesC& t) { m_limitTemperature2 = t; }
    const CDegreesC& GetLimitTemperature3() const { return m_limitTemperature3; }
    void SetLimitTemperature3(const CDegreesC& t) { m_limitTemperature3 = t; }
    const CDegreesC& GetLimitTemperature4() const { return m_limitTemperature4; }
    void SetLimitTemperature4(const CDegreesC& t) { m_limitTemperature4 = t; }
    const CDegreesC& GetLimitTemperature5() const { return m_limitTemperature5; }
    void SetLimitTemperature5(const CDegreesC& t) { m_limitTemperature5 = t; }

    std::vector<CProfileZone> m_aProfileZones;
    int m_nReflowValue = 100;
    CDegreesC m_reflowTemperature;
    CMillimeters m_reflowLength;
    int m_bLimitTemperature1Used = 0;
    CDegreesC m_limitTemperature1;
    CDegreesC m_limitTemperature2;
    CDegreesC m_limitTemperature3;
    CDegreesC m_limitTemperature4;
    CDegreesC m_limitTemperature5;

private:
    void SetReflowDefaults();
    void CopyReflowMembers(const CReflowRecipe& source);
};
