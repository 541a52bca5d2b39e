#include "kalvix/reports/printview/preview_zoom.h"

double PreviewZoomScale(int state, int num, int den, bool portrait)
{
    if (num <= 0 || den <= 0)
        return 1.0;
    if (state <= 0)
        return static_cast<double>(num) / den;
    const double factors[] = {portrait ? 0.75 : 0.65, 0.55, 0.45, 0.35};
    const int index = state > 4 ? 3 : state - 1;
    const int denominator = static_cast<int>(num * factors[index]);
    return denominator > 0 ? static_cast<double>(num) / denominator : 1.0;
}

int PreviewZoomIn(int state, bool wrap)
{
    if (state >= kPreviewZoomStates - 1)
        return wrap ? 0 : kPreviewZoomStates - 1;
    return state + 1;
}

int PreviewZoomOut(int state, bool wrap)
{
    if (state <= 0)
        return wrap ? kPreviewZoomStates - 1 : 0;
    return state - 1;
}
