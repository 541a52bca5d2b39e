#include "kalvix/analysis/pass_fail_verdict.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"

namespace pass_fail_verdict {

constexpr std::uint32_t kPassedText = 61790;
constexpr std::uint32_t kWarningText = 61791;
constexpr std::uint32_t kFailedText = 61792;
constexpr std::uint32_t kWholeRunOverZoomText = 61793;

} // namespace pass_fail_verdict

std::string PassFailVerdictText(int grade)
{
    using namespace pass_fail_verdict;
    const std::uint32_t id = grade == 0 ? kFailedText : grade == 1 ? kWarningText : kPassedText;
    std::string text = LoadStringText(id);
    if (text.empty())
        text = grade == 0 ? "Failed" : grade == 1 ? "Warning" : "Passed";
    return text;
}

std::string RunVerdictText(const CVekfile& run)
{
    const std::string verdict = PassFailVerdictText(run.GetRunVerdict());
    if (!run.AreResultsOverZoom())
        return verdict;
    std::string pattern = LoadStringText(pass_fail_verdict::kWholeRunOverZoomText);
    if (pattern.empty())
        pattern = "%1 (the whole run; results over the zoom)";
    return FormatMessageText(pattern, {verdict});
}
