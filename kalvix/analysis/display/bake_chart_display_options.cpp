// The list operations and the copy of the bake chart display options.
#include "kalvix/analysis/display/analysis_display_options.h"

#include "platform/afx/exceptions.h"

// The base settings reach a target of any kind, while the lists and switches below follow only
// when the target is a bake chart too. A null target, or a copy onto itself, changes nothing.
void CBakeChartAnalysisDisplayOptions::CopyTo(CAnalysisDisplayOptions* target) const
{
    if (!target || target == this)
        return;
    CopyBaseTo(target);
    auto* own = dynamic_cast<CBakeChartAnalysisDisplayOptions*>(target);
    if (!own)
        return;
    own->m_colours = m_colours;
    own->m_patterns = m_patterns;
    own->m_overlappedColours = m_overlappedColours;
    own->m_overlappedPatterns = m_overlappedPatterns;
    // This loop carries a new switch over only once it joins the list here.
    for (int which : {kLinesJoined, kDisplayMeanOnly, kDisplayOverlaps, kLineThickness})
        own->SetSwitch(which, GetSwitch(which));
}

// With the list {5, 7}, index 1 gives 7 and index 2 gives -1, while index -1 throws.
int CBakeChartAnalysisDisplayOptions::Entry(const std::vector<int>& list, int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    return index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : -1;
}

// The list never grows here: a value for an index past the end is dropped, and a negative index
// throws.
void CBakeChartAnalysisDisplayOptions::SetEntry(std::vector<int>& list, int index, int value)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index < static_cast<int>(list.size()))
        list[static_cast<std::size_t>(index)] = value;
}
