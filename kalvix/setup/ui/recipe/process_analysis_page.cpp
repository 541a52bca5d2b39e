#include "kalvix/setup/ui/recipe/process_analysis_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

CPPageProcessAnalysisDlg::CPPageProcessAnalysisDlg(UINT templateId, QWidget* parent) : CDialog(templateId, parent)
{
    setWindowFlags(Qt::Widget);
}

CPPageProcessAnalysisDlg::~CPPageProcessAnalysisDlg() = default;

QHBoxLayout* CPPageProcessAnalysisDlg::CaptionedEdit(const char* caption, int editId, int unitId)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromLatin1(caption)));
    row->addWidget(AddControl(new QLineEdit, editId), 1);
    if (unitId != 0)
        row->addWidget(AddControl(new QLabel, unitId));
    return row;
}

bool CPPageProcessAnalysisDlg::ConfigureAlarmGrid(CAlarmGrid* grid, CAnalysisParameters* parameters, CVekfile* run,
                                                  CProduct* product, int& probeCount) const
{
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    CUnitsFormatter* formatter = app ? app->GetUnitsFormatter() : nullptr;
    if (grid == nullptr || options == nullptr || formatter == nullptr)
        return false;
    if (probeCount == 0)
        probeCount = options->GetDefaultNumberOfProbes();
    grid->m_pUnitsFormatter = formatter;
    grid->m_nProbeCount = probeCount;
    grid->m_pProbeColours = options->GetProbeColors();
    grid->m_pAnalysisParameters = parameters;
    grid->SetVekfile(run);
    grid->SetProduct(product);
    grid->m_bEditable = m_bEditable ? 1 : 0;
    return true;
}
