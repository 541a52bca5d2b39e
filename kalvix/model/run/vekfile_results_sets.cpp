// The results sets a run owns: copies of what it is given, freed with the
// run, emptied when the run is cleared and copied with it.
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/run/vekfile.h"

void CVekfile::AddResultsSet(const CResultsSet& set)
{
    m_aResultsSets.push_back(new CResultsSet(set));
}

CResultsSet* CVekfile::GetResultsSet(int index) const
{
    if (index < 0 || index >= GetResultsSetCount())
        return nullptr;
    return m_aResultsSets[static_cast<size_t>(index)];
}

void CVekfile::DeleteResultsSets()
{
    for (CResultsSet* set : m_aResultsSets)
        delete set;
    m_aResultsSets.clear();
}

void CVekfile::CopyResultsSetsListFrom(const CVekfile& source)
{
    if (&source == this)
        return;
    DeleteResultsSets();
    m_aResultsSets.reserve(source.m_aResultsSets.size());
    for (const CResultsSet* set : source.m_aResultsSets)
        m_aResultsSets.push_back(set != nullptr ? new CResultsSet(*set) : nullptr);
}
