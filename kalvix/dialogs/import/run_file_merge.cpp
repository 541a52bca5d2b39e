/*
 * Checks the name of a combined run file, then builds the run and readies it for saving.
 * CombineRunFiles passes the work to one of three CVekfile functions and turns a null result into
 * a message number. PrepareCombinedRun takes the run that came out, so it is called after a
 * successful combination.
 */
#include "kalvix/dialogs/import/run_file_merge.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/path_functions.h"

#include <algorithm>

namespace run_file_merge {

constexpr unsigned kRunFileExtension = 761;
constexpr unsigned kBlankName = 2533;
constexpr unsigned kInvalidName = 1182;
constexpr unsigned kAppendFailed = 2539;
constexpr unsigned kCombineFailed = 2538;
constexpr unsigned kMergeNotPossible = 1875;
constexpr int kClockPaddingLimit = 100000;

}  // namespace run_file_merge

using namespace run_file_merge;

unsigned CheckMergedFileName(const CString& typed, CString& fileName)
{
    // The blank test works on the name without its extension and also catches an empty one. Blanks
    // around other characters are not trimmed, and fileName is written only on success.
    const CString name = RemoveFileExtension(typed);
    if (name.str().find_first_not_of(" \t") == std::string::npos)
        return kBlankName;
    if (!IsValidFileTitle(name))
        return kInvalidName;
    std::string extension = LoadStringText(kRunFileExtension);
    if (extension.empty())
        extension = ".vek";
    fileName = name + CString(extension);
    return 0;
}

bool ShowsCorrectionWarnings(ERunCombination mode, const std::vector<bool>& hasCorrection)
{
    if (mode != ERunCombination::merge || hasCorrection.empty())
        return false;
    // Two of three runs with a correction give true; none or all three give false.
    const auto with = std::count(hasCorrection.begin(), hasCorrection.end(), true);
    return with > 0 && with < static_cast<long>(hasCorrection.size());
}

std::unique_ptr<CVekfile> CombineRunFiles(const std::vector<CVekfile*>& runs, ERunCombination mode, int alignment,
                                          bool celsius, unsigned& message)
{
    message = 0;
    std::unique_ptr<CVekfile> result;
    switch (mode) {
    case ERunCombination::append:
        result.reset(CVekfile::MergeRuns(runs));
        if (!result)
            message = kAppendFailed;
        break;
    case ERunCombination::average:
        result.reset(CVekfile::CreateAverageRun(runs, true));
        if (!result)
            message = kCombineFailed;
        break;
    case ERunCombination::merge: {
        // Starts at 1 so that a merge failing without setting a code is reported as
        // kCombineFailed; only an explicit 0 gives kMergeNotPossible.
        int error = 1;
        result.reset(CVekfile::CombineRuns(runs, celsius ? 1 : 0, alignment != 2,
                                           alignment == 1 ? kClockPaddingLimit : 0, alignment, &error, true));
        if (!result)
            message = error == 0 ? kMergeNotPossible : kCombineFailed;
        break;
    }
    }
    return result;
}

void PrepareCombinedRun(CVekfile& run, const CString& path)
{
    run.SetFilename(path);
    run.SetKeepFilenameOnLoad(0);
    // A copy, so the user zoom gets the span as it was before UpdateFullZoom. A run without any
    // length in time keeps its zoom settings.
    const CZoom full = run.GetFullZoom();
    if (full.GetEndTime().GetMilliseconds() > full.GetStartTime().GetMilliseconds()) {
        run.SetUserZoom(full);
        run.SetZoomMode(0);
        run.UpdateFullZoom(0, 0, true, true);
    }
}
