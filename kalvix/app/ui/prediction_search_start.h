// The start of a recipe search the prediction wizard asked for: the oven,
// board and tolerance curve loaded into a new prediction entry of the
// document, the search run on the worker thread under the cancel window,
// its messages delivered to the main frame (which finishes the entry when
// the search completes or is aborted).
#pragma once

class CKalvixDoc;
class CMainFrame;
struct SPredictionStartRequest;

// Non-zero when the search started.
int StartPredictionSearch(CKalvixDoc& document, CMainFrame& frame, SPredictionStartRequest& request);
