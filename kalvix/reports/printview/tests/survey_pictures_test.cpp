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

// A block never placed, one row below the block, no room below it at all,
// and three rows with only four pictures left.
TEST(SurveyPictureRows, NoRowsWithoutTheBlockAndTheFirstPictureOfEveryPage)
{
    SSurveyPictureSpace space;
    space.firstPage = 1;
    space.blockOnFirstPage = true;
    space.contentBottom = 1000;
    space.surveyTop = 100;
    struct SCase
    {
        const char* what;
        int pictureCount;
        int blockBottom;
        int rowHeight;
        int page;
        SSurveyPictureRows expected;
    };
    const SCase cases[] = {
        {"a block of no height: no rows", 5, 400, 0, 1, {0, 0, 0, 0}},
        {"one row below the block", 5, 650, 300, 1, {0, 650, 300, 1}},
        {"after one row the next page starts at the third picture", 5, 650, 300, 2, {2, 100, 300, 3}},
        {"three rows and four pictures left keep their height", 6, 650, 280, 2, {2, 100, 280, 3}},
        {"six pictures a page after that", 20, 650, 300, 3, {8, 100, 300, 3}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        space.pictureCount = c.pictureCount;
        space.blockBottom = c.blockBottom;
        space.rowHeight = c.rowHeight;
        space.page = c.page;
        const SSurveyPictureRows rows = LayOutSurveyPictureRows(space);
        EXPECT_EQ(rows.rows, c.expected.rows);
        if (c.expected.rows == 0)
            continue;
        EXPECT_EQ(rows.firstIndex, c.expected.firstIndex);
        EXPECT_EQ(rows.top, c.expected.top);
        EXPECT_EQ(rows.rowHeight, c.expected.rowHeight);
    }

    // No room below the block: the rows start at the top of the next page
    // with the first picture, six a page after it.
    space.firstPage = 2;
    space.blockOnFirstPage = false;
    space.blockBottom = 900;
    space.rowHeight = 300;
    space.pictureCount = 9;
    space.page = 2;
    EXPECT_EQ(LayOutSurveyPictureRows(space).firstIndex, 0);
    EXPECT_EQ(LayOutSurveyPictureRows(space).top, 100);
    space.page = 3;
    EXPECT_EQ(LayOutSurveyPictureRows(space).firstIndex, 6);
}

} // namespace survey_pictures_test
