#pragma once

// Recipe of a kiln-car oven: the car track geometry and the push rates that its
// line-speed entries hold.

#include "kalvix/foundation/millimeters.h"
#include "kalvix/model/recipes/recipe.h"

class CKilnRecipe : public CRecipe
{
    DECLARE_SERIAL(CKilnRecipe)
public:
    static constexpr int kSchema = 2;
    static constexpr int kKilnRecipeType = 10;
    static constexpr int kKilnOvenType = 4;

    CKilnRecipe() = default;
    CKilnRecipe(const CKilnRecipe& other);
    CKilnRecipe& operator=(const CKilnRecipe& other);

    bool IsEqual(const CRecipe& other) const override;
    void CopyFrom(const CRecipe& source, int withAnalyses = 1) override;
    void Serialize(CArchive& ar) override;
    int CreateDefaultAnalyses() override;
    int HasDefaultAnalyses() const override;
    int IsCompatibleWithOven(const COven* oven, int strictSpeeds) const override;
    void AdaptToOven(const COven& oven) override;
    void ResetSettings() override;

    int GetCarPositions() const { return m_nCarPositions; }
    void SetCarPositions(int positions) { m_nCarPositions = positions; }
    const CMillimeters& GetCarLength() const { return m_carLength; }
    void SetCarLength(const CMillimeters& length) { m_carLength = length; }

    // Push interval of line-speed entry i in minutes; 0 when the recipe is not a
    // kiln-car recipe or the entry does not exist (minutes is then the largest double).
    int GetPushInterval(int i, double& minutes) const;
    int GetPushIntervalAndCar(int i, double& minutes, int& car) const;
    void SetPushInterval(int i, double minutes, int car);
    void ResetKilnSpeeds();

    int m_nCarPositions = 0;
    CMillimeters m_carLength;

private:
    // Car length and positions of a kiln oven; false when the oven has no usable track.
    static bool TrackOf(const COven& oven, double& carLength, int& positions);
};
