#include "kalvix/analysisui/ui/bakechart/process_analysis_bake_chart_page.h"

#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/bakechart/bc_target_points_grid.h"
#include "kalvix/analysisui/ui/bakechart/bc_temp_grid.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "platform/ui/data_exchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace process_analysis_bake_chart_page {

const CUnitsFormatter* BakeChartPageFormatter()
{
    const IAppServices* app = GetAppServices();
    return app ? app->GetUnitsFormatter() : nullptr;
}

} // namespace process_analysis_bake_chart_page

CPPageProcessAnalysisBakeChartDlg::CPPageProcessAnalysisBakeChartDlg(QWidget* parent,
                                                                     CBakeChartAnalysisParameters* parameters)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters),
      m_levels(std::make_unique<CBCTempGrid>()), m_targets(std::make_unique<CBCTargetPointsGrid>())
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("Temperatures from a range")), IDC_RANGE), 0, 0, 1, 3);
    int row = 1;
    for (auto [caption, edit, unit, text] :
         {std::tuple{IDC_MINIMUM_CAPTION, IDC_MINIMUM, IDC_MINIMUM_UNIT, "From:"},
          std::tuple{IDC_MAXIMUM_CAPTION, IDC_MAXIMUM, IDC_MAXIMUM_UNIT, "To:"},
          std::tuple{IDC_STEP_CAPTION, IDC_STEP, IDC_STEP_UNIT, "Step:"}}) {
        layout->addWidget(AddControl(new QLabel(QString::fromLatin1(text)), caption), row, 0);
        layout->addWidget(AddControl(new QLineEdit, edit), row, 1);
        layout->addWidget(AddControl(new QLabel, unit), row++, 2);
    }
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("A list of temperatures")), IDC_LIST), row++, 0, 1, 3);
    // Each grid with its add and delete buttons beside it.
    for (auto [grid, add, remove] : {std::tuple{static_cast<QWidget*>(m_levels.get()), IDC_ADD_LEVEL, IDC_DELETE_LEVEL},
                                     std::tuple{static_cast<QWidget*>(m_targets.get()), IDC_ADD_TARGET, IDC_DELETE_TARGET}}) {
        grid->setParent(this);
        layout->addWidget(AddControl(grid, grid == m_levels.get() ? IDC_LEVEL_GRID : IDC_TARGET_GRID), row, 0, 1, 2);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(AddControl(new QPushButton(QStringLiteral("Add")), add));
        buttons->addWidget(AddControl(new QPushButton(QStringLiteral("Delete")), remove));
        buttons->addStretch(1);
        layout->addLayout(buttons, row++, 2);
    }
    layout->setRowStretch(row - 1, 1);
    connect(GetDlgItemAs<QRadioButton>(IDC_RANGE), &QRadioButton::clicked, this, [this] { ApplyMode(); });
    connect(GetDlgItemAs<QRadioButton>(IDC_LIST), &QRadioButton::clicked, this, [this] { ApplyMode(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_LEVEL), &QPushButton::clicked, this, [this] { OnAddLevel(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_LEVEL), &QPushButton::clicked, this, [this] { OnDeleteLevel(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_TARGET), &QPushButton::clicked, this, [this] { OnAddTarget(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_TARGET), &QPushButton::clicked, this, [this] { OnDeleteTarget(); });
}

CPPageProcessAnalysisBakeChartDlg::~CPPageProcessAnalysisBakeChartDlg() = default;

BOOL CPPageProcessAnalysisBakeChartDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (CGXGrid* grid : {static_cast<CGXGrid*>(m_levels.get()), static_cast<CGXGrid*>(m_targets.get())}) {
        grid->Initialize();
        ApplyOptionsGridFont(grid, IDS_GRID_FACE_NAME, TRUE);
    }
    if (const CUnitsFormatter* formatter = process_analysis_bake_chart_page::BakeChartPageFormatter())
        for (int id : {IDC_MINIMUM_UNIT, IDC_MAXIMUM_UNIT, IDC_STEP_UNIT})
            SetDlgItemText(id, CString(formatter->GetTemperatureUnitText().c_str()));
    CheckRadioButton(IDC_RANGE, IDC_LIST, IDC_RANGE);
    ApplyMode();
    GetDlgItem(IDC_MINIMUM)->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CPPageProcessAnalysisBakeChartDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    for (int id : {IDC_RANGE, IDC_LIST, IDC_MINIMUM, IDC_MAXIMUM, IDC_STEP, IDC_ADD_LEVEL, IDC_DELETE_LEVEL,
                   IDC_ADD_TARGET, IDC_DELETE_TARGET})
        EnableDlgItem(id, editable);
    ApplyDeleteRule();
}

void CPPageProcessAnalysisBakeChartDlg::ApplyMode()
{
    const bool list = IsDlgButtonChecked(IDC_LIST) != 0;
    for (int id : {IDC_MINIMUM_CAPTION, IDC_MINIMUM, IDC_MINIMUM_UNIT, IDC_MAXIMUM_CAPTION, IDC_MAXIMUM,
                   IDC_MAXIMUM_UNIT, IDC_STEP_CAPTION, IDC_STEP, IDC_STEP_UNIT})
        GetDlgItem(id)->setVisible(!list);
    for (int id : {IDC_LEVEL_GRID, IDC_ADD_LEVEL, IDC_DELETE_LEVEL})
        GetDlgItem(id)->setVisible(list);
}

void CPPageProcessAnalysisBakeChartDlg::ApplyDeleteRule()
{
    EnableDlgItem(IDC_DELETE_LEVEL, m_bEditable && m_levels->GetRowCount() > 1);
    EnableDlgItem(IDC_DELETE_TARGET, m_bEditable && !m_targets->IsPlaceholderShown());
}

void CPPageProcessAnalysisBakeChartDlg::OnShowPage()
{
    if (m_pParameters == nullptr)
        return;
    CBakeChartCalculationParameters& calculation = m_pParameters->GetCalculationParameters();
    const bool list = calculation.GetCalculationType() != CBakeChartCalculationParameters::kRange;
    CheckRadioButton(IDC_RANGE, IDC_LIST, list ? IDC_LIST : IDC_RANGE);
    ApplyMode();
    m_levels->m_pUnitsFormatter = process_analysis_bake_chart_page::BakeChartPageFormatter();
    m_levels->m_pTemperatureList = &calculation;
    m_levels->m_bEnabled = m_bEditable;
    m_levels->FillGrid();
    ReloadTargetPoints();
    UpdateData(FALSE);
}

void CPPageProcessAnalysisBakeChartDlg::StoreTargetPoints()
{
    m_targets->TransferCurrentCell();
    m_targets->StoreTargets();
}

void CPPageProcessAnalysisBakeChartDlg::ReloadTargetPoints()
{
    m_targets->m_pUnitsFormatter = process_analysis_bake_chart_page::BakeChartPageFormatter();
    m_targets->m_pParameters = m_pParameters;
    m_targets->m_bEnabled = m_bEditable;
    m_targets->FillGrid();
    ApplyDeleteRule();
}

void CPPageProcessAnalysisBakeChartDlg::OnAddLevel()
{
    if (!m_bEditable)
        return;
    m_levels->AddPoint();
    ApplyDeleteRule();
}

void CPPageProcessAnalysisBakeChartDlg::OnDeleteLevel()
{
    if (m_bEditable && m_levels->GetRowCount() > 1 && m_levels->DeletePoint())
        ApplyDeleteRule();
}

void CPPageProcessAnalysisBakeChartDlg::OnAddTarget()
{
    if (!m_bEditable)
        return;
    m_targets->AddTarget();
    ApplyDeleteRule();
}

void CPPageProcessAnalysisBakeChartDlg::OnDeleteTarget()
{
    if (m_bEditable && m_targets->DeleteTarget())
        ApplyDeleteRule();
}

void CPPageProcessAnalysisBakeChartDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    const CUnitsFormatter* formatter = process_analysis_bake_chart_page::BakeChartPageFormatter();
    if (m_pParameters == nullptr)
        return;
    CExchangeFormatterScope scope(formatter);
    if (pDX->m_bSaveAndValidate) {
        DDV_Grid(pDX, m_levels.get());
        DDV_Grid(pDX, m_targets.get());
    }
    ExchangeBakeChartLevels(pDX, {IDC_MINIMUM, IDC_MAXIMUM, IDC_STEP}, m_pParameters->GetCalculationParameters(),
                            m_levels.get(), IsDlgButtonChecked(IDC_LIST) != 0, formatter != nullptr,
                            m_bEditable != FALSE);
    if (pDX->m_bSaveAndValidate && m_bEditable)
        m_targets->StoreTargets();
}
