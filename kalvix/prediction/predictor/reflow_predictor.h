#pragma once
// CReflowPredictor: the predictor of reflow ovens. Its scores add the time
// above liquidus, the peak and the recipe's shape to the zone bands and
// count the process-window violations of a predicted run; it fits the
// board's areal masses to a measured run and fine-tunes the best result of
// the zone-correction search. It is stored as a CPredictor (its own fields
// are not stored).

#include "kalvix/prediction/predictor/predictor.h"

class CReflowRecipe;

class CReflowPredictor : public CPredictor
{
public:
    CReflowPredictor();
    ~CReflowPredictor() override;

    int PredictStraight() override;
    BOOL IsValidProfile(const CProbeResult* probe) const override;
    BOOL IsProductUsable(const CNodedProduct* product) const override;
    CVekfile* PredictRecipe(int index) override;
    CVekfile* PredictBoardMap(int index) override;
    void SetSingleRecipe(CRecipe* recipe) override;
    CRecipe* CloneRecipe(const CRecipe* recipe) const override;
    BOOL FitProductToMeasuredRun() override;
    BOOL ResetProductFit() override;
    BOOL HasFitProfile() const override;
    void FineTune() override;
    double GetProbeToleranceScore(const CProbeResult* probe, const CRecipe* recipe, double scale,
                                  BOOL kelvin) const override;
    double GetToleranceScore(CVekfile* run, const CRecipe* recipe, double scale, BOOL kelvin) const override;
    double GetToleranceWeight() const override { return 40.0; }
    bool CreateDefaultTolerances() override;

    // 20 when the recipe's zones pass the adjacent-zone check, else 0.
    double GetRecipeShapeBonus(const CRecipe* recipe) const;
    // Probes 0..2 outside the time-above-liquidus or peak limits: 0..6.
    int CountProcessWindowViolations(CVekfile* run, BOOL kelvin) const;
    // Every probe has ten valid samples between 10 and 450 degC.
    static BOOL HasUsableProbes(const CVekfile* run);
    BOOL FitArealMasses();
    // The measured run overlaid on the predicted run (none without).
    CVekfile* GetFitRun() const;
    void ClearOverlayRun();
    // The run's recipe becomes a reflow recipe made from the template.
    void AttachReflowRecipe(CVekfile* run);

    CVekfile* GetMeasuredRun() const { return m_measuredRun; }
    void SetMeasuredRun(CVekfile* run);
    CReflowRecipe* GetRecipeTemplate() const { return m_recipeTemplate; }
    void SetRecipeTemplate(CReflowRecipe* recipe);
    double GetPeakTolerance() const { return m_peakTolerance; }
    void SetPeakTolerance(double value) { m_peakTolerance = value; }
    double GetTimeAboveLiquidusTolerance() const { return m_timeAboveLiquidusTolerance; }
    void SetTimeAboveLiquidusTolerance(double value) { m_timeAboveLiquidusTolerance = value; }

protected:
    CVekfile* MakeBoardMap(int index) override;

private:
    CVekfile* m_measuredRun = nullptr;
    CReflowRecipe* m_recipeTemplate = nullptr;
    double m_peakTolerance = 10;
    double m_timeAboveLiquidusTolerance = 20;
};
