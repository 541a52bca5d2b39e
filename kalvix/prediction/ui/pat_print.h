// How the profile-adjusted temperature edit page prints its chart: the
// application installs the printer (the report engine's results report of
// the curve with the page's chart); without one the page prints nothing.
#pragma once

#include "platform/afx/afxstring.h"

#include <functional>

class CGraph;
class CGXGrid;
class CToleranceCurve;
class QWidget;

struct SProfileCurvePrintJob
{
    enum EOutput { kPrinter = 0, kPreview = 1, kPdf = 2 };
    CToleranceCurve* curve = nullptr;
    CGraph* chart = nullptr;
    int output = kPrinter;
    const CString* pdfPath = nullptr;   // kPdf: the file (empty: a name in the reports folder)
    QWidget* parent = nullptr;
    // The page's grid printed below the chart, the caption on a line after it.
    const CGXGrid* grid = nullptr;
    CString gridCaption;
};

// The pages printed (0: nothing printed).
using ProfileCurvePrinter = std::function<int(const SProfileCurvePrintJob&)>;
void SetProfileCurvePrinter(ProfileCurvePrinter printer);
int PrintProfileCurve(const SProfileCurvePrintJob& job);
