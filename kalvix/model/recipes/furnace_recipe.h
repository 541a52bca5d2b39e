#pragma once

// Recipe of the furnace industry: besides its analysis list it keeps its own
// maximum/minimum and time-at-level settings and the temperature and time
// limit bands that the furnace-survey pages use.

#include "kalvix/model/recipes/recipe.h"

class CTemperatureLimits;
class CTimeLimits;

class CFurnaceRecipe : public CRecipe
{
    DECLARE_SERIAL(CFurnaceRecipe)
public:
    static constexpr int kSchema = 4;

    CFurnaceRecipe();
    CFurnaceRecipe(const CFurnaceRecipe& other);
    CFurnaceRecipe& operator=(const CFurnaceRecipe& other);
    ~CFurnaceRecipe() override;

    bool IsEqual(const CRecipe& other) const override;
    void CopyFrom(const CRecipe& source, int withAnalyses = 1) override;
    void Serialize(CArchive& ar) override;
    int CreateDefaultAnalyses() override;
    int HasDefaultAnalyses() const override;

    // The owned extra settings (null only when this program cannot make the kind).
    CAnalysisParameters* GetMaximumMinimumParameters() const { return m_pMaximumMinimum; }
    CAnalysisParameters* GetTimeAtLevelParameters() const { return m_pTimeAtLevel; }
    CTemperatureLimits* GetTemperatureLimits() const { return m_pTemperatureLimits; }
    CTimeLimits* GetTimeLimits() const { return m_pTimeLimits; }

    CAnalysisParameters* m_pMaximumMinimum = nullptr;
    CAnalysisParameters* m_pTimeAtLevel = nullptr;
    CTemperatureLimits* m_pTemperatureLimits = nullptr;
    CTimeLimits* m_pTimeLimits = nullptr;

private:
    void CopyFurnaceMembers(const CFurnaceRecipe& source);
};
