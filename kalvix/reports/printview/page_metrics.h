// The measures every page of a report is drawn with, in device units of the
// printer or PDF page: margins, line height and gap, pens, header height,
// font heights, and the small geometry of the footer and the pass/fail lamps.
#pragma once

#include "platform/afx/geometry.h"

#include <array>

struct SPageMetrics
{
    int lineHeight = 0;
    int gap = 0;
    int headerHeight = 0;
    int thickPen = 6;
    int thinPen = 3;
};

// pageRect: the drawing rectangle inside the margins.
SPageMetrics ComputePageMetrics(const CRect& pageRect, int reportType, bool pdf, bool trendGraphsOwnPages);
int PercentOfLength(int length, double percent);
int ComputeHeaderHeight(const CRect& pageRect, int reportType, bool trendGraphsOwnPages);
// The content frame: the page rectangle down to 98 % of its height.
CRect ComputeContentRect(const CRect& pageRect);

// One side of the margins: the user's margin in device pixels from the paper
// edge, less the printer's unprintable edge, and at least 1.
int ComputeMargin(double marginInches, int pixelsPerInch, int unprintableEdge);

// The printer's unprintable edges from its physical page, printable area and
// printing offset.
struct SPrinterEdges
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
SPrinterEdges ComputePrinterEdges(int physicalWidth, int physicalHeight, int offsetX, int offsetY, int printableWidth,
                                  int printableHeight);

// Font heights. base: 1.27 % of the page height; the scaler (valid above 0)
// multiplies it, rounded half up.
int ComputeFontBase(const CRect& pageRect, double scaler);
int ComputeScaledFontHeight(const CRect& pageRect, double scaler, double factor);
// The text, bold text and large bold factors: 0.8/0.8/1.0 on portrait paper,
// 1.0/1.0/1.37 on landscape.
std::array<double, 3> TextFontFactors(bool portrait);
// The scaler of a PDF job: the resource default ("a,b" = a + b / 100),
// replaced by the PDF option when that is not 1.0.
double PdfFontScaler(const char* resourceDefault, double pdfOption);

// Black and white: never into a PDF; "PrinterType" 2 forces colour, a
// printer with at most 2 pens or "PrinterType" 1 prints without colour.
bool IsMonochromeJob(bool pdf, int printerType, double colourMeasure);

// The page number the footer shows: counted from "FirstPageNumber", except
// in the trend and baseline survey reports.
int FooterPageNumber(int page, int firstPageNumber, int reportType);

// The pass/fail lamps at the top right of the header band.
struct SIndicatorLamps
{
    int count = 2;
    CRect left;
    CRect middle;  // equals left with two lamps
    CRect right;
};
SIndicatorLamps ComputeIndicatorLamps(const CRect& pageRect, int lineHeight, int gap, int lampCount);
// The lamp a state lights: 2 pass (left), 1 warning (middle), 0 fail (right).
const CRect& LitLamp(const SIndicatorLamps& lamps, int state);
