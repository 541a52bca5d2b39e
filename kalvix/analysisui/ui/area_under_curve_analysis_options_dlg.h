// The options of the area-under-curve analysis of the current run, a
// modeless window over the main window while the analysis view asks for it.
#pragma once

#include "kalvix/analysisui/ui/analysis_tool_window.h"

class CAreaUnderCurveAnalysisOptionsDlg : public CAnalysisToolWindow
{
    Q_OBJECT

public:
    enum { IDD = 24108 };
    CAreaUnderCurveAnalysisOptionsDlg(QWidget* parent, CVekfile* run, CAnalysis* analysis)
        : CAnalysisToolWindow(IDD, parent, run, analysis)
    {
    }
};
