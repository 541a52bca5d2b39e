#pragma once
// The short summary of a recipe the oven-and-recipe choices show beside the
// oven: its name, line speed, the range of its zone set temperatures and
// the number of zones inside the oven, and a red row when it does not fit
// the chosen oven.

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

class CGXGrid;
class CRecipe;

struct SRecipeSummaryRows
{
    // The pixels the two columns share.
    int width = 0;
    // Both heaters of a zone count (else the upper one alone).
    bool bothHeaters = true;
    // The red row under the summary; empty: none.
    CString misfitText;
};

// Refills the grid (read-only) with the recipe's summary.
void FillRecipeSummaryGrid(CGXGrid& grid, const CRecipe& recipe, const SRecipeSummaryRows& rows);
