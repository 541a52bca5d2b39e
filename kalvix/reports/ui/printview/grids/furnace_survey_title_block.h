#pragma once
// The title block at the top of a furnace survey report's first page: the
// survey's logo in the left third and the survey report title, as large as
// fits, in the rest.

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"

class CDC;
class CVekfile;

struct SSurveyTitleBlock
{
    CString title;
    CString logoPath;
};

SSurveyTitleBlock SurveyTitleBlockOf(const CVekfile& run);
// 10.5 % of the page height when there is a title or a logo, else 0.
int SurveyTitleBlockHeight(const SSurveyTitleBlock& block, int pageHeight);
// The title's font height: from 2.54 % of the page height down until the
// wrapped title fits the room the logo leaves.
int SurveyTitleFontHeight(CDC& dc, const SSurveyTitleBlock& block, const CRect& rect, const CString& face,
                          int pageHeight);
void DrawSurveyTitleBlock(CDC& dc, const SSurveyTitleBlock& block, const CRect& rect, const CString& face,
                          int pageHeight);
