#pragma once
// The sign-off block of a furnace survey report: boxes to tick for pass,
// fail or see notes, and the lines where the surveying company and the
// customer sign.

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"

class CDC;
class CFont;

// 16.7 % of the page height.
int SurveySignOffBlockHeight(int pageHeight);

// Who signs: the survey details' "performed by" and "approved by" lines
// (label and name), printed in the surveying company's and the customer's
// rows beside their signature and date lines.
struct SSurveySignatories
{
    CString surveyorLabel;
    CString surveyor;
    CString approverLabel;
    CString approver;
};

// The block in rect, its caption band bandHeight high at the top.
void DrawSurveySignOffBlock(CDC& dc, const CRect& rect, int bandHeight, CFont* titleFont, CFont* plainFont,
                            const SSurveySignatories& signatories = {});
