// The print preview's five zoom states: 0 shows the whole page, 1 to 4
// magnify the page's true size about 1.33 (1.54 on landscape paper), 1.82,
// 2.22 and 2.86 times.
#pragma once

inline constexpr int kPreviewZoomStates = 5;

// The scale of a state relative to the page's true size on screen; the
// zoom-out ratio num / den fits the page into the window.
double PreviewZoomScale(int state, int zoomOutNumerator, int zoomOutDenominator, bool portrait);
// A left click zooms in one state, staying at the last (or wrapping to the
// whole page when asked); a right click zooms out.
int PreviewZoomIn(int state, bool wrap);
int PreviewZoomOut(int state, bool wrap);
