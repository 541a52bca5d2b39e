/*
 * Places a memo's text and the point it shows in relation to a zoom, and moves them when the
 * memo's type changes. The type change expects the memo to hold its new type already and gets the
 * old one as an argument.
 */
#include "kalvix/dialogs/runfile/memo_placement.h"

#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/memo.h"

namespace memo_placement_local {
constexpr unsigned kMemoWhite = 0xFFFFFF;
} // namespace memo_placement_local

CMilliseconds ZoomMiddleTime(const CZoom& zoom)
{
    const long long start = zoom.GetStartTime().GetMilliseconds();
    // Half the difference is added to the start, so the two times are never summed. Times 1000 and
    // 4001 give 2500.
    return CMilliseconds(start + (zoom.GetEndTime().GetMilliseconds() - start) / 2);
}

void PlaceMemoInZoom(CMemo& memo, const CZoom& zoom, const CMilliseconds& time)
{
    const double low = zoom.GetLowValue();
    const double span = zoom.GetHighValue() - low;
    // For a zoom from 20 to 220 the text goes to 200 and the point to 120.
    memo.SetPosition(time, zoom.GetHighValue() - 0.1 * span);
    memo.SetEndPoint(time, low + 0.5 * span);
}

void ApplyMemoTypeChange(CMemo& memo, int oldType, const CZoom& zoom)
{
    const int type = memo.GetMemoType();
    if (type == oldType)
        return;
    CMilliseconds time;
    double value = 0.0;
    if (type == 0) {
        // Only the time read here is used; the placement sets a new value from the zoom.
        memo.GetPosition(time, value);
        PlaceMemoInZoom(memo, zoom, time);
        if (memo.GetColour() == 0)
            memo.SetColour(memo_placement_local::kMemoWhite);
    } else if (oldType == 0) {
        CMilliseconds endTime;
        double endValue = 0.0;
        memo.GetPosition(time, value);
        memo.GetEndPoint(endTime, endValue);
        // A text at 10 s and value 200 whose point lies at 25 s moves to 25 s and stays at 200.
        memo.SetPosition(endTime, value);
    }
}
