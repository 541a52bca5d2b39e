// The recipes page of the prediction test bench: the ideal trace of the
// recipe search step by step with its meta zone, and the recipes the
// predictor found with their score, stars and zone temperatures; a found
// recipe, as edited in the grid, can be predicted.
#pragma once

#include "platform/ui/property_sheet.h"

class CGXGrid;
class CPSheetPredTest;

class CPPagePredTestRecipes : public CPropertyPage
{
    Q_OBJECT
public:
    enum { IDD = 865 };
    explicit CPPagePredTestRecipes(CPSheetPredTest* sheet);
    ~CPPagePredTestRecipes() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Both grids from the sheet's predictor and characterised oven.
    void Fill();
    // The recipe of the first artefact run with the selected row's zone
    // temperatures predicted for the predictor's product.
    void OnPredictSelected();
    CGXGrid* GetRecipeGrid() const { return m_recipes; }
    CGXGrid* GetTraceGrid() const { return m_trace; }

private:
    CPSheetPredTest* m_sheet;
    CGXGrid* m_recipes = nullptr;
    CGXGrid* m_trace = nullptr;
};
