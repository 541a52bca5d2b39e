// Where the furnace survey report sets its picture cells: two a row, the
// rows of the first page below the block they follow (the product block or
// the notes block), the later pages from the top.
#pragma once

struct SSurveyPictureRows
{
    int firstIndex = 0;   // the first picture of the page
    int top = 0;          // the first row's top
    int rowHeight = 0;    // 0: no row fits
    int rows = 0;
};

struct SSurveyPictureSpace
{
    int page = 1;
    int firstPage = 1;       // the pictures' first page
    bool blockOnFirstPage = false;   // the block they follow is on that page
    int blockBottom = 0;
    int rowHeight = 0;       // the block's height (a cell row's height)
    int contentBottom = 0;
    int surveyTop = 0;       // the first free height of a later page
    int pictureCount = 0;
};

// A row height of 0 (the block was not placed) or more room than the page
// has gives no rows rather than a division by zero.
SSurveyPictureRows LayOutSurveyPictureRows(const SSurveyPictureSpace& space);
