#pragma once
// The sign-off block of a furnace survey report: boxes to tick for pass,
// fail or see notes, and the lines where the surveying company and the
// customer sign.

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"

class CDC;
class CFont;

#include <vector>

// Who signs: a row each, with the row's caption (the surveying company's or
// the customer's signature, or the role of a row added to the survey
// details), and the person's role and name as the survey details give them
// ("Survey performed by", "A. Engineer"). Each row prints the name, a line
// to sign on and a line for the date.
struct SSurveySignOffRow
{
    CString caption;
    CString role;
    CString name;
};
struct SSurveySignatories
{
    std::vector<SSurveySignOffRow> rows;
};

// The surveying company's and the customer's rows: never fewer than these.
inline constexpr int kSurveySignOffLeastRows = 2;

// 16.7 % of the page height for the two rows; each further row adds its
// share.
int SurveySignOffBlockHeight(int pageHeight, int rows = kSurveySignOffLeastRows);

// The block in rect, its caption band bandHeight high at the top. Missing
// rows of the first two print their captions with empty names.
void DrawSurveySignOffBlock(CDC& dc, const CRect& rect, int bandHeight, CFont* titleFont, CFont* plainFont,
                            const SSurveySignatories& signatories = {});
