// The rows of the furnace survey report's picture cells, page by page.
#include "kalvix/reports/printview/survey_pictures.h"

#include <gtest/gtest.h>

namespace survey_pictures_test {

TEST(SurveyPictureRows, RowsBelowTheBlockAndOnLaterPages)
{
    SSurveyPictureSpace space;
    space.firstPage = 2;
    space.page = 2;
    space.blockOnFirstPage = true;
    space.blockBottom = 400;
    space.rowHeight = 250;
    space.contentBottom = 1000;
    space.surveyTop = 100;
    space.pictureCount = 9;
    struct SCase
    {
        int page;
        int firstIndex;
        int top;
        int rowHeight;
        int rows;
    };
    const SCase cases[] = {
        {2, 0, 400, 300, 2},   // two rows below the block share its free height
        {3, 4, 100, 300, 3},   // three rows, five pictures or more left: a third each
        {4, 10, 100, 250, 3},  // past the last picture the rows keep the block's height
    };
    for (const SCase& c : cases) {
        space.page = c.page;
        const SSurveyPictureRows rows = LayOutSurveyPictureRows(space);
        EXPECT_EQ(rows.firstIndex, c.firstIndex) << c.page;
        EXPECT_EQ(rows.top, c.top) << c.page;
        EXPECT_EQ(rows.rowHeight, c.rowHeight) << c.page;
        EXPECT_EQ(rows.rows, c.rows) << c.page;
    }
}

TEST(SurveyPictureRows, ABlockThatWasNotPlacedGivesNoRows)
{
    SSurveyPictureSpace space;
    space.blockOnFirstPage = true;
    space.rowHeight = 0;
    space.contentBottom = 1000;
    space.pictureCount = 4;
    const SSurveyPictureRows rows = LayOutSurveyPictureRows(space);
    EXPECT_EQ(rows.rows, 0);
    EXPECT_EQ(rows.rowHeight, 0);
}

} // namespace survey_pictures_test
