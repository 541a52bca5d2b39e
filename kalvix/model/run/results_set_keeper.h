// How a run keeps the results sets it is given. What a results set holds
// (analyses that calculate) belongs to the analysis side, which sits above
// the run: the run copies, frees and searches its sets only through the
// keeper that the analysis side installs at start-up, when its results-set
// code is part of the program.
#pragma once

class CAnalysis;
class CResultsSet;

class CResultsSetKeeper
{
public:
    virtual ~CResultsSetKeeper() = default;
    virtual CResultsSet* Copy(const CResultsSet& set) const = 0;
    virtual void Delete(CResultsSet* set) const = 0;
    // The analysis of the type and instance in the set when the set is of
    // the category, or null.
    virtual CAnalysis* FindAnalysis(const CResultsSet& set, int type, int category, int instance) const = 0;
};

// The keeper is not owned; null removes it.
void SetResultsSetKeeper(const CResultsSetKeeper* keeper);
const CResultsSetKeeper* GetResultsSetKeeper();
