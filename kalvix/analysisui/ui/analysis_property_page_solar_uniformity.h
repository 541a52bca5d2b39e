// The uniformity page of the solar uniformity analysis of the current run,
// shown as a modeless window over the main window while the analysis view
// asks for it.
#pragma once

#include "kalvix/analysisui/ui/analysis_tool_window.h"

class CAnalysisPropertyPageSolarUniformity : public CAnalysisToolWindow
{
    Q_OBJECT

public:
    enum { IDD = 24138 };
    CAnalysisPropertyPageSolarUniformity(QWidget* parent, CVekfile* run, CAnalysis* analysis)
        : CAnalysisToolWindow(IDD, parent, run, analysis)
    {
    }
};
