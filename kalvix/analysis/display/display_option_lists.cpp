// The list operations of the display options: the per-threshold switch lists
// of the time-at and humidity kinds, their match with the recipe's levels,
// and the colour and pattern lists of the area-under-curve kind.
#include "kalvix/analysis/display/analysis_display_options.h"

#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/afx/exceptions.h"

#include <algorithm>

namespace {

// Only negative indexes are refused. An index past the end passes, and each caller answers it in
// its own way.
void CheckIndex(int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
}

}  // namespace

// Returns the index of the new entry, so the first value put into an empty list gives 0.
int CThresholdDisplayOptions::AddEntry(std::vector<int>& list, int value)
{
    list.push_back(value);
    return static_cast<int>(list.size()) - 1;
}

// A missing entry reads as 0, just like a stored 0, so a caller who must tell them apart has to
// look at the count.
int CThresholdDisplayOptions::GetEntry(const std::vector<int>& list, int index)
{
    CheckIndex(index);
    return index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : 0;
}

// Answers 1 when the value was stored and 0 when the index lies past the end; the list is not
// extended.
int CThresholdDisplayOptions::SetEntry(std::vector<int>& list, int index, int value)
{
    CheckIndex(index);
    if (index >= static_cast<int>(list.size()))
        return 0;
    list[static_cast<std::size_t>(index)] = value;
    return 1;
}

int CThresholdDisplayOptions::RemoveEntry(std::vector<int>& list, int index)
{
    CheckIndex(index);
    if (index >= static_cast<int>(list.size()))
        return 0;
    // Entries behind the removed one move down by one: {0, 1} without entry 0 becomes {1}, so
    // indexes held by a caller shift too.
    list.erase(list.begin() + index);
    return 1;
}

void CThresholdDisplayOptions::ResizeList(std::vector<int>& list, int n, int value, int fill)
{
    // A negative count becomes 0 before the cast; cast directly, it would turn into a huge
    // unsigned size.
    const std::size_t size = static_cast<std::size_t>(std::max(n, 0));
    list.resize(size, value);
    // resize() gives the value to added entries only. With fill set the old ones take it as well:
    // {1, 0, 0} resized to 2 with value 1 ends as {1, 1}, without fill as {1, 0}.
    if (fill)
        std::fill(list.begin(), list.end(), value);
}

// Brings both lists to the level count of the recipe's time-at parameters for this instance.
// Without a process file, a recipe or such parameters the lists stay as they are, and so they do
// when the caller's known count already equals the level count.
void CThresholdDisplayOptions::MatchLevelCount(const CProcessFile* processFile, int knownCount, int instance)
{
    const CRecipe* recipe = processFile ? processFile->GetRecipe() : nullptr;
    CAnalysisParameters* found =
        recipe ? recipe->FindAnalysisParameters(CTimeAtMeasurementAnalysisParameters::kTypeCode, instance) : nullptr;
    const auto* levels = found ? DYNAMIC_DOWNCAST(CTimeAtMeasurementAnalysisParameters, found) : nullptr;
    if (!levels)
        return;
    const int count = levels->GetLevelCount();
    if (count == knownCount)
        return;
    ResizeList(m_showTimeAt, count, 1, 0);
    ResizeList(m_showTimeReached, count, 1, 0);
    // Levels the caller did not know of start switched on, even where a list was already longer
    // than the known count. With {0, 0, 0}, 2 known and 4 levels, the resize gives {0, 0, 0, 1}
    // and this loop {0, 0, 1, 1}. When levels were removed it does not run.
    for (int i = std::max(knownCount, 0); i < count; ++i) {
        m_showTimeAt[static_cast<std::size_t>(i)] = 1;
        m_showTimeReached[static_cast<std::size_t>(i)] = 1;
    }
}

// Past the end the answer is -1 rather than 0, because 0 can be a stored colour.
int CAreaUnderCurveAnalysisDisplayOptions::GetColour(int index) const
{
    CheckIndex(index);
    return index < GetColourCount() ? m_colours[static_cast<std::size_t>(index)] : -1;
}

int CAreaUnderCurveAnalysisDisplayOptions::GetPattern(int index) const
{
    CheckIndex(index);
    return index < GetPatternCount() ? m_patterns[static_cast<std::size_t>(index)] : -1;
}

// An index past the end is ignored, so the list must be given its size before its entries are set.
void CAreaUnderCurveAnalysisDisplayOptions::SetColour(int index, int value)
{
    CheckIndex(index);
    if (index < GetColourCount())
        m_colours[static_cast<std::size_t>(index)] = value;
}

void CAreaUnderCurveAnalysisDisplayOptions::SetPattern(int index, int value)
{
    CheckIndex(index);
    if (index < GetPatternCount())
        m_patterns[static_cast<std::size_t>(index)] = value;
}
