#include "kalvix/setup/ui/recipe/process_analysis_page.h"

CPPageProcessAnalysisDlg::CPPageProcessAnalysisDlg(UINT templateId, QWidget* parent) : CDialog(templateId, parent)
{
    setWindowFlags(Qt::Widget);
}

CPPageProcessAnalysisDlg::~CPPageProcessAnalysisDlg() = default;
