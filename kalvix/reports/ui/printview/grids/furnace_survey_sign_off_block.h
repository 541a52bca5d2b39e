#pragma once
// The sign-off block of a furnace survey report: boxes to tick for pass,
// fail or see notes, and the lines where the surveying company and the
// customer sign.

#include "platform/afx/geometry.h"

class CDC;
class CFont;

// 16.7 % of the page height.
int SurveySignOffBlockHeight(int pageHeight);
// The block in rect, its caption band bandHeight high at the top.
void DrawSurveySignOffBlock(CDC& dc, const CRect& rect, int bandHeight, CFont* titleFont, CFont* plainFont);
