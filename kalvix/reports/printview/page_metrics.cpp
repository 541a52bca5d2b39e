#include "kalvix/reports/printview/page_metrics.h"

#include "kalvix/reports/printview/report_types.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int PercentOfLength(int length, double percent)
{
    return static_cast<int>(static_cast<double>(length) / 100.0 * percent);
}

int ComputeHeaderHeight(const CRect& pageRect, int reportType, bool trendGraphsOwnPages)
{
    double percent = 49;
    if (reportType == REPORT_GRAPH)
        percent = 90;
    else if (reportType == REPORT_TREND)
        percent = trendGraphsOwnPages ? 93 : 64;
    else if (reportType == REPORT_RESULTS_BAKE_CHART)
        percent = 0;
    return PercentOfLength(pageRect.Height(), percent);
}

SPageMetrics ComputePageMetrics(const CRect& pageRect, int reportType, bool pdf, bool trendGraphsOwnPages)
{
    SPageMetrics m;
    const int height = pageRect.Height();
    m.thickPen = pdf ? 1 : std::clamp(static_cast<int>(height * 0.002), 1, 6);
    m.thinPen = pdf ? 1 : std::clamp(static_cast<int>(height * 0.001), 1, 3);
    const int line = static_cast<int>(pageRect.Width() * 0.058);
    m.lineHeight = reportType == REPORT_CORRECTION_DETAILS || reportType == REPORT_RESULTS ? line / 2 : line;
    m.gap = line / 12;
    m.headerHeight = ComputeHeaderHeight(pageRect, reportType, trendGraphsOwnPages);
    return m;
}

CRect ComputeContentRect(const CRect& pageRect)
{
    CRect content = pageRect;
    content.bottom = pageRect.top + PercentOfLength(pageRect.Height(), 98);
    return content;
}

int ComputeMargin(double marginInches, int pixelsPerInch, int unprintableEdge)
{
    const int margin = static_cast<int>(pixelsPerInch * marginInches) - unprintableEdge;
    return std::max(margin, 1);
}

SPrinterEdges ComputePrinterEdges(int physicalWidth, int physicalHeight, int offsetX, int offsetY, int printableWidth,
                                  int printableHeight)
{
    SPrinterEdges e;
    e.left = offsetX;
    e.top = offsetY;
    e.right = physicalWidth - offsetX - printableWidth;
    e.bottom = physicalHeight - offsetY - printableHeight;
    return e;
}

int ComputeFontBase(const CRect& pageRect, double scaler)
{
    int a = static_cast<int>(pageRect.Height() * 0.0127);
    if (scaler > 0)
        a = static_cast<int>(a * scaler + 0.5);
    return a;
}

int ComputeScaledFontHeight(const CRect& pageRect, double scaler, double factor)
{
    return static_cast<int>(ComputeFontBase(pageRect, scaler) * factor + 0.5);
}

std::array<double, 3> TextFontFactors(bool portrait)
{
    if (portrait)
        return {0.8, 0.8, 1.0};
    return {1.0, 1.0, 1.37};
}

double PdfFontScaler(const char* resourceDefault, double pdfOption)
{
    if (std::fabs(pdfOption - 1.0) > 1e-9)
        return pdfOption;
    int whole = 0;
    int hundredths = 0;
    if (resourceDefault != nullptr) {
        char* end = nullptr;
        whole = static_cast<int>(std::strtol(resourceDefault, &end, 10));
        if (end != nullptr && *end == ',')
            hundredths = static_cast<int>(std::strtol(end + 1, nullptr, 10));
    }
    return whole + hundredths / 100.0;
}

bool IsMonochromeJob(bool pdf, int printerType, double colourMeasure)
{
    if (pdf || printerType == 2)
        return false;
    if (colourMeasure <= 2)
        return true;
    return printerType == 1;
}

int FooterPageNumber(int page, int firstPageNumber, int reportType)
{
    if (reportType == REPORT_TREND || reportType == REPORT_BASELINE_SURVEY)
        return page;
    return page + std::max(firstPageNumber, 1) - 1;
}

SIndicatorLamps ComputeIndicatorLamps(const CRect& pageRect, int lineHeight, int gap, int lampCount)
{
    SIndicatorLamps lamps;
    lamps.count = lampCount == 3 ? 3 : 2;
    const int d = static_cast<int>(lineHeight / 2.3);
    const int r = d / 2;
    const int cy = pageRect.top + lineHeight / 4;
    const int x3 = pageRect.right - static_cast<int>(0.5 * d) - gap;
    const int x2 = x3 - gap - d;
    const int x1 = lamps.count == 3 ? x2 - d - gap : x2;
    auto square = [r, cy](int x) { return CRect(x - r, cy - r, x + r, cy + r); };
    lamps.left = square(x1);
    lamps.middle = square(x2);
    lamps.right = square(x3);
    return lamps;
}

const CRect& LitLamp(const SIndicatorLamps& lamps, int state)
{
    if (state == 2)
        return lamps.left;
    if (state == 1)
        return lamps.middle;
    return lamps.right;
}
