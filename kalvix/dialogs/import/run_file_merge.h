#pragma once
// Combining stored runs into a new run file, without windows: the name
// check of the output file, whether the correction warnings show, and the
// combination itself (merged side by side, appended or averaged).

#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CVekfile;

enum class ERunCombination { merge = 0, append = 1, average = 2 };

// The file name for a typed name: its extension dropped, then the run-file
// extension (string 761) added. 0 when it can be used, else the message to
// show: 2533 for a name of blanks only, 1182 for a name that is no valid
// file title.
unsigned CheckMergedFileName(const CString& typed, CString& fileName);

// The warnings about measurement corrections show when merging runs of which
// some, but not all, carry a correction.
bool ShowsCorrectionWarnings(ERunCombination mode, const std::vector<bool>& hasCorrection);

// The combined run (null on failure, with the message to show: 2539 when
// appending gave nothing, 2538 when averaging gave nothing, and for a merge
// 1875 when its error code is 0, else 2538). alignment: the merge's choice
// 0, 1 (by the clock, padded up to 100,000 samples) or 2 (by the first
// run's start, not padded).
std::unique_ptr<CVekfile> CombineRunFiles(const std::vector<CVekfile*>& runs, ERunCombination mode, int alignment,
                                          bool celsius, unsigned& message);

// Readies a combined run to be saved as path: its name, its own zoom.
void PrepareCombinedRun(CVekfile& run, const CString& path);
