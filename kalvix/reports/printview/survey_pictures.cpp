/*
 * Fits whole rows into a page's free height, enlarges them in some cases to use up the rest, and
 * works out the first picture from the page number alone.
 */
#include "kalvix/reports/printview/survey_pictures.h"

#include <algorithm>

SSurveyPictureRows LayOutSurveyPictureRows(const SSurveyPictureSpace& s)
{
    SSurveyPictureRows out;
    int c = s.rowHeight;
    if (c <= 0)
        return out;
    const int free = std::max(0, s.contentBottom - s.blockBottom);
    const int rowsBelowBlock = free / c;
    out.top = s.surveyTop;
    if (s.page == s.firstPage) {
        out.firstIndex = 0;
        if (s.blockOnFirstPage) {
            out.top = s.blockBottom;
            if (rowsBelowBlock == 2 && s.pictureCount > 2)
                c = free / 2;
        }
    } else {
        const int later = s.page - s.firstPage;
        // With two rows below the block, the next pages start at pictures 4 and 10.
        out.firstIndex = rowsBelowBlock > 0 ? 2 * rowsBelowBlock + 6 * later - 6 : 6 * later;
    }
    if (c <= 0)
        return out;
    out.rows = std::max(0, s.contentBottom - out.top) / c;
    // Picture firstIndex + 4 opens the third row, so the rows grow only when that row is used.
    if (out.rows == 3 && out.firstIndex + 4 < s.pictureCount)
        c = (s.contentBottom - out.top) / 3;
    out.rowHeight = c;
    return out;
}
