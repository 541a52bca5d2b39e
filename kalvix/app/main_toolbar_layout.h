// What the main toolbar holds for an installation, and the frame's window
// and splitter geometry. Plain data: the main frame applies it.
#pragma once

#include "platform/afx/afxstring.h"

#include <vector>

class CCustomizeableFeatures;

struct SToolbarEntry
{
    UINT command = 0;        // 0 for a separator
    int kind = 0;            // 0 button, 1 separator
    UINT smallBitmap = 0;
    UINT largeBitmap = 0;
    UINT captionId = 0;      // 0: no caption
    int row = 0;             // the row of the layout table it came from
};

struct SToolbarContext
{
    int productFamily = 2;
    int startupMode = 0;
    bool zavSurveyActive = false;
    bool veradazActive = false;
    bool enableAlarmsByZone = false;
    bool brenholdExport = false;
    bool useNewTelemetrySystem = true;
    bool largeButtons = false;
    CCustomizeableFeatures* features = nullptr;
};

// The entries in order, doubled separators removed.
std::vector<SToolbarEntry> BuildMainToolbarEntries(const SToolbarContext& context);

struct SToolbarSizes
{
    int imageWidth = 16, imageHeight = 16;
    int buttonWidth = 23, buttonHeight = 23;
};
SToolbarSizes MainToolbarSizes(bool largeButtons, bool withCaptions);

// The remembered window rectangle fitted to the work area: at least
// 100 x 100, moved left and up when it reaches past the work area, never
// above or left of 0. False when the remembered rectangle is empty.
struct SWindowPlace
{
    int left = 0, top = 0, width = 0, height = 0;
};
bool FitRememberedWindow(int left, int top, int right, int bottom, int workRight, int workBottom, SWindowPlace& place);

// The lower splitter pane's height for the upper pane's share on a screen
// of height H: trunc((1 - f) * H), at least 305, at most H - 200.
int SplitterLowerPaneHeight(double upperShare, int screenHeight);
// The share stored at close: row 0's height / H (0.6 when H is 0).
double SplitterUpperShare(int upperHeight, int screenHeight);
