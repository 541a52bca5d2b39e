#pragma once
// Several stored runs combined into one new run: merged side by side on one
// time axis, appended one after the other, or averaged; the texts the merge
// wizard shows when nothing came of it, and when it warns that only some of
// the runs carry a measurement correction.

#include <memory>
#include <vector>

class CVekfile;

enum ERunFileCombination { kRunFilesMerged = 0, kRunFilesAppended = 1, kRunFilesAveraged = 2 };

// The combined run, or none with the id of the message that says why.
// alignment (merge only): 0 by the first run's start with padding, 1 by the
// clock with padding up to 100,000 samples, 2 by the clock without padding.
std::unique_ptr<CVekfile> CombineRunFiles(const std::vector<CVekfile*>& runs, int mode, int alignment, bool celsius,
                                          unsigned& failureTextId);

// Merging runs of which some but not all carry a measurement correction.
bool WarnOfMixedCorrections(int mode, const std::vector<CVekfile*>& runs);
