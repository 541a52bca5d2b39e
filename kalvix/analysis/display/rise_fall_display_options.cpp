// The range list of the rise/fall display options kept in step with the
// recipe's ranges, and the columns a range shows.
#include "kalvix/analysis/display/analysis_display_options.h"

#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/afx/exceptions.h"

// The switch must be on for a column to show, and the two slope columns also need the caller's
// leave for their direction. An unknown number counts as not shown.
bool CRangeDisplayOptions::IsColumnShown(int which, bool risingAllowed, bool fallingAllowed) const
{
    // The range test comes first, as it guards the array access behind it.
    if (which < 0 || which >= kSwitches || m_show[which] == 0)
        return false;
    if (which == kShowMaxPositiveSlope)
        return risingAllowed;
    if (which == kShowMaxNegativeSlope)
        return fallingAllowed;
    return true;
}

// Asks IsColumnShown() for each switch, so the count agrees with the columns shown. With every
// switch on and only falling allowed it is kSwitches - 1.
int CRangeDisplayOptions::GetShownColumnCount(bool risingAllowed, bool fallingAllowed) const
{
    int count = 0;
    for (int s = 0; s < kSwitches; ++s)
        if (IsColumnShown(s, risingAllowed, fallingAllowed))
            ++count;
    return count;
}

// Ranges behind the removed one move down by one; an index past the end removes nothing.
void CRiseFallAnalysisDisplayOptions::RemoveRangeDisplayOptions(int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index < GetRangeDisplayCount())
        m_ranges.erase(m_ranges.begin() + index);
}

void CRiseFallAnalysisDisplayOptions::MatchRecipeRangeCount(const CProcessFile* processFile, int knownCount,
                                                            int instance)
{
    const CRecipe* recipe = processFile ? processFile->GetRecipe() : nullptr;
    if (!recipe)
        return;
    // The cast of a null pointer is null, so the one test below covers both absent parameters and
    // those of another type.
    const auto* parameters = dynamic_cast<const CRiseFallAnalysisParameters*>(
        recipe->FindAnalysisParameters(CRiseFallAnalysisParameters::kTypeCode, instance));
    if (!parameters)
        return;
    const int count = parameters->GetRangeCount();
    if (count == knownCount)
        return;
    // Missing entries are added at the end and those already there keep their settings: 2 entries
    // and 5 ranges bring 3 new ones.
    while (GetRangeDisplayCount() < count)
        AddRangeDisplayOptions();
}
