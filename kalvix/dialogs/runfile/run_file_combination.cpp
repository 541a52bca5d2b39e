/*
 * Builds one new run from several by handing the list to one of three CVekfile calls picked by
 * mode, and reports the outcome as a message id that ends as 0 on success. A separate count of
 * corrected runs decides whether a merge deserves a warning. Neither function keeps state between
 * calls.
 */
#include "kalvix/dialogs/runfile/run_file_combination.h"

#include "kalvix/model/run/vekfile.h"

namespace run_file_combination_local {

constexpr unsigned kAppendFailedText = 2539;
constexpr unsigned kCombineFailedText = 2538;
constexpr unsigned kMergePaddingText = 1875;
constexpr int kMergePadLimit = 100000;
// The correction the warnings are about: the logger's measurement offsets.
constexpr int kMeasurementCorrection = 1;

}  // namespace run_file_combination_local

std::unique_ptr<CVekfile> CombineRunFiles(const std::vector<CVekfile*>& runs, int mode, int alignment, bool celsius,
                                          unsigned& failureTextId)
{
    using namespace run_file_combination_local;
    std::unique_ptr<CVekfile> result;
    switch (mode) {
    case kRunFilesAppended:
        result.reset(CVekfile::MergeRuns(runs));
        failureTextId = kAppendFailedText;
        break;
    case kRunFilesAveraged:
        result.reset(CVekfile::CreateAverageRun(runs, true));
        failureTextId = kCombineFailedText;
        break;
    default: {
        // Starts at 1 so that only a 0 written by CombineRuns selects the padding message; a code
        // left alone falls to the general text.
        int code = 1;
        result.reset(CVekfile::CombineRuns(runs, celsius ? 1 : 0, alignment != 2,
                                           alignment == 1 ? kMergePadLimit : 0, alignment, &code, true));
        failureTextId = code == 0 ? kMergePaddingText : kCombineFailedText;
        break;
    }
    }
    // The branches set their failure text before the result is looked at, so success has to clear
    // it.
    if (result)
        failureTextId = 0;
    return result;
}

bool WarnOfMixedCorrections(int mode, const std::vector<CVekfile*>& runs)
{
    if (mode != kRunFilesMerged)
        return false;
    int corrected = 0, loaded = 0;
    for (const CVekfile* run : runs) {
        if (run == nullptr)
            continue;
        // Null entries count on neither side: two corrected runs and a null give 2 of 2 and no
        // warning.
        ++loaded;
        corrected += CVekfile::HasCorrection(run, run_file_combination_local::kMeasurementCorrection, false) ? 1 : 0;
    }
    return corrected > 0 && corrected < loaded;
}
