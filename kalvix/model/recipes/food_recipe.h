#pragma once

// Recipe of the food industry: besides its analysis list it keeps rise/fall
// settings of its own (instance 3) for the food pages.

#include "kalvix/model/recipes/recipe.h"

class CFoodRecipe : public CRecipe
{
    DECLARE_SERIAL(CFoodRecipe)
public:
    static constexpr int kSchema = 2;
    static constexpr int kRiseFallInstance = 3;

    CFoodRecipe();
    CFoodRecipe(const CFoodRecipe& other);
    CFoodRecipe& operator=(const CFoodRecipe& other);
    ~CFoodRecipe() override;

    bool IsEqual(const CRecipe& other) const override;
    void CopyFrom(const CRecipe& source, int withAnalyses = 1) override;
    void Serialize(CArchive& ar) override;
    // The food analysis list; lethality settings not carried over get the
    // default set of their type in Celsius.
    int CreateDefaultAnalyses() override { return CreateDefaultAnalyses(1); }
    int CreateDefaultAnalyses(int celsius);
    int SetDefaultAnalysisParameters(int celsius) override { return CreateDefaultAnalyses(celsius); }
    int HasDefaultAnalyses() const override;

    // The owned rise/fall settings (null only when this program cannot make the kind).
    CAnalysisParameters* GetRiseFallParameters() const { return m_pRiseFall; }

    CAnalysisParameters* m_pRiseFall = nullptr;
};
