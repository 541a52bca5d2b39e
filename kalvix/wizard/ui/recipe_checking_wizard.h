// What a wizard that reuses the recipe wizard's pages (the board set-up
// wizard, the oven characterisation wizard) answers when such a page is left
// forward: whether it accepts the recipe the page edited. A refusal keeps
// the page; the wizard has said why.
#pragma once

class CRecipe;

class IRecipeCheckingWizard
{
public:
    virtual ~IRecipeCheckingWizard() = default;
    // True when the recipe is accepted (a characterisation wizard then takes
    // it over).
    virtual bool CheckRecipe(CRecipe& recipe) = 0;
};
