#include "kalvix/analysisui/ui/bake_chart_child_dialogs.h"

#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/bakechart/bc_target_points_grid.h"
#include "kalvix/analysisui/ui/bakechart/bc_temp_grid.h"
#include "kalvix/analysisui/ui/bakechart/iso_cure_range_exchange.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace bake_chart_child_local {

constexpr int kTemperatureGridWidth = 160;
constexpr int kTemperatureGridHeight = 110;
constexpr int kTargetGridWidth = 380;
constexpr int kTargetGridHeight = 120;

QWidget* AddChildControl(QWidget* control, int id)
{
    kalvix::ui::SetControlId(control, id);
    return control;
}

QPushButton* ChildButton(const char* text, int id)
{
    auto* button = new QPushButton(QString::fromLatin1(text));
    AddChildControl(button, id);
    return button;
}

// A grid of the pane made in its place, with the view's grid font when the
// view asks for one.
template <class Grid>
std::unique_ptr<Grid> MakeChildGrid(QWidget* place, int id, int width, int height, const CAnalysisView* view)
{
    auto grid = std::make_unique<Grid>();
    grid->Create(0, CRect(0, 0, width, height), place, static_cast<UINT>(id));
    place->layout()->addWidget(grid.get());
    grid->Initialize();
    ApplyPageGridFont(grid.get(), view);
    return grid;
}

QWidget* MakeChildGridPlace(int height)
{
    auto* place = new QWidget;
    place->setMinimumHeight(height);
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    return place;
}

} // namespace bake_chart_child_local

using namespace bake_chart_child_local;

CAnalysisPropertyPageChildDlg::CAnalysisPropertyPageChildDlg(QWidget* parent, CBakeChartAnalysisParameters* workingCopy)
    : QWidget(parent), m_pWorkingCopy(workingCopy)
{
}

CAnalysisPropertyPageChildDlg::~CAnalysisPropertyPageChildDlg() = default;

BOOL CAnalysisPropertyPageChildDlg::UpdateData(BOOL save)
{
    if (!save)
        Refill();
    return TRUE;
}

// --- cure windows ------------------------------------------------------------------------

CAnalysisPropertyPageCureWindowDlg::CAnalysisPropertyPageCureWindowDlg(QWidget* parent,
                                                                       CBakeChartAnalysisParameters* workingCopy)
    : CAnalysisPropertyPageChildDlg(parent, workingCopy)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pList = new QListWidget;
    layout->addWidget(m_pList);
}

void CAnalysisPropertyPageCureWindowDlg::Refill()
{
    m_pList->clear();
    if (m_pWorkingCopy == nullptr)
        return;
    for (int i = 0; i < m_pWorkingCopy->GetCureWindowCount(); ++i) {
        const CCureWindow* window = m_pWorkingCopy->GetCureWindow(i);
        m_pList->addItem(QStringLiteral("%1 (%2 points)")
                             .arg(QString::fromLocal8Bit(window->GetName().GetString()))
                             .arg(window->GetPointCount()));
    }
}

// --- the calculation ---------------------------------------------------------------------

CAnalysisBakeChartDlg::CAnalysisBakeChartDlg(QWidget* parent, CBakeChartAnalysisParameters* workingCopy)
    : CAnalysisPropertyPageChildDlg(parent, workingCopy)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* modes = new QHBoxLayout;
    auto* range = new QRadioButton(QStringLiteral("A range of temperatures"));
    auto* list = new QRadioButton(QStringLiteral("A list of temperatures"));
    modes->addWidget(AddChildControl(range, IDC_RANGE));
    modes->addWidget(AddChildControl(list, IDC_LIST));
    modes->addStretch(1);
    layout->addLayout(modes);

    auto* values = new QGridLayout;
    struct SRangeRow
    {
        const char* caption;
        int editId;
    };
    int row = 0;
    for (const SRangeRow& r : {SRangeRow{"From", IDC_MINIMUM}, SRangeRow{"To", IDC_MAXIMUM},
                               SRangeRow{"In steps of", IDC_STEP}}) {
        // The captions keep no control ids: two of their ids are the main
        // page's own (the page looks its controls up through its panes).
        auto* caption = new QLabel(QString::fromLatin1(r.caption));
        values->addWidget(caption, row, 0);
        auto* edit = new QLineEdit;
        edit->setFixedWidth(70);
        values->addWidget(AddChildControl(edit, r.editId), row, 1);
        auto* unit = new QLabel;
        values->addWidget(unit, row, 2);
        m_unitLabels[row] = unit;
        m_rangeControls.insert(m_rangeControls.end(), {caption, edit, unit});
        ++row;
    }
    QWidget* temperaturePlace = MakeChildGridPlace(kTemperatureGridHeight);
    values->addWidget(temperaturePlace, 0, 3, 3, 1);
    auto* temperatureButtons = new QVBoxLayout;
    QPushButton* addTemperature = ChildButton("Add", IDC_ADD_TEMPERATURE);
    QPushButton* deleteTemperature = ChildButton("Delete", IDC_DELETE_TEMPERATURE);
    temperatureButtons->addWidget(addTemperature);
    temperatureButtons->addWidget(deleteTemperature);
    temperatureButtons->addStretch(1);
    values->addLayout(temperatureButtons, 0, 4, 3, 1);
    values->setColumnStretch(3, 1);
    layout->addLayout(values);

    layout->addWidget(new QLabel(QStringLiteral("Target points")));
    QWidget* targetPlace = MakeChildGridPlace(kTargetGridHeight);
    layout->addWidget(targetPlace, 1);
    auto* targetButtons = new QHBoxLayout;
    QPushButton* addTarget = ChildButton("Add", IDC_ADD_TARGET);
    QPushButton* deleteTarget = ChildButton("Delete", IDC_DELETE_TARGET);
    targetButtons->addStretch(1);
    targetButtons->addWidget(addTarget);
    targetButtons->addWidget(deleteTarget);
    layout->addLayout(targetButtons);

    m_pTemperatureGrid = MakeChildGrid<CBCTempGrid>(temperaturePlace, IDC_TEMPERATURE_GRID, kTemperatureGridWidth,
                                                    kTemperatureGridHeight, nullptr);
    m_pTargetGrid =
        MakeChildGrid<CBCTargetPointsGrid>(targetPlace, IDC_TARGET_GRID, kTargetGridWidth, kTargetGridHeight, nullptr);
    range->setChecked(true);
    connect(range, &QRadioButton::clicked, this, [this] { OnModeChanged(); });
    connect(list, &QRadioButton::clicked, this, [this] { OnModeChanged(); });
    connect(addTemperature, &QPushButton::clicked, this, [this] { OnAddTemperature(); });
    connect(deleteTemperature, &QPushButton::clicked, this, [this] { OnDeleteTemperature(); });
    connect(addTarget, &QPushButton::clicked, this, [this] { OnAddTarget(); });
    connect(deleteTarget, &QPushButton::clicked, this, [this] { OnDeleteTarget(); });
}

CAnalysisBakeChartDlg::~CAnalysisBakeChartDlg() = default;

void CAnalysisBakeChartDlg::EnableItem(int id, bool on) const
{
    if (QWidget* item = kalvix::ui::FindControl(this, id))
        item->setEnabled(on);
}

bool CAnalysisBakeChartDlg::IsListMode() const
{
    const auto* list = qobject_cast<const QRadioButton*>(kalvix::ui::FindControl(this, IDC_LIST));
    return list != nullptr && list->isChecked();
}

void CAnalysisBakeChartDlg::SetEditable(BOOL editable)
{
    CAnalysisPropertyPageChildDlg::SetEditable(editable);
    for (int id : {int(IDC_RANGE), int(IDC_LIST), int(IDC_MINIMUM), int(IDC_MAXIMUM), int(IDC_STEP),
                   int(IDC_ADD_TEMPERATURE), int(IDC_DELETE_TEMPERATURE), int(IDC_ADD_TARGET), int(IDC_DELETE_TARGET)})
        EnableItem(id, editable != 0);
    ApplyDeleteRule();
}

void CAnalysisBakeChartDlg::ApplyModeRule()
{
    const bool list = IsListMode();
    for (QWidget* control : m_rangeControls)
        control->setVisible(!list);
    m_pTemperatureGrid->setVisible(list);
    for (int id : {int(IDC_ADD_TEMPERATURE), int(IDC_DELETE_TEMPERATURE)})
        if (QWidget* item = kalvix::ui::FindControl(this, id))
            item->setVisible(list);
}

void CAnalysisBakeChartDlg::ApplyDeleteRule()
{
    EnableItem(IDC_DELETE_TEMPERATURE, m_bEditable && !m_pTemperatureGrid->IsPlaceholderShown()
                                           && m_pTemperatureGrid->GetRowCount() > 1);
    EnableItem(IDC_DELETE_TARGET, m_bEditable && !m_pTargetGrid->IsPlaceholderShown());
}

void CAnalysisBakeChartDlg::OnModeChanged()
{
    ApplyModeRule();
    ApplyDeleteRule();
}

void CAnalysisBakeChartDlg::OnAddTemperature()
{
    m_pTemperatureGrid->AddPoint();
    ApplyDeleteRule();
}

void CAnalysisBakeChartDlg::OnDeleteTemperature()
{
    if (m_pTemperatureGrid->GetRowCount() > 1 && m_pTemperatureGrid->DeletePoint())
        ApplyDeleteRule();
}

void CAnalysisBakeChartDlg::OnAddTarget()
{
    m_pTargetGrid->AddTarget();
    ApplyDeleteRule();
}

void CAnalysisBakeChartDlg::OnDeleteTarget()
{
    if (m_pTargetGrid->DeleteTarget())
        ApplyDeleteRule();
}

void CAnalysisBakeChartDlg::StoreTargetPoints()
{
    m_pTargetGrid->TransferCurrentCell();
    m_pTargetGrid->StoreTargets();
}

void CAnalysisBakeChartDlg::ReloadTargetPoints()
{
    m_pTargetGrid->FillGrid();
    ApplyDeleteRule();
}

void CAnalysisBakeChartDlg::Refill()
{
    if (m_pWorkingCopy == nullptr)
        return;
    CBakeChartCalculationParameters& calculation = m_pWorkingCopy->GetCalculationParameters();
    const bool list = calculation.GetCalculationType() != CBakeChartCalculationParameters::kRange;
    if (auto* radio = qobject_cast<QRadioButton*>(kalvix::ui::FindControl(this, list ? IDC_LIST : IDC_RANGE)))
        radio->setChecked(true);
    ApplyModeRule();
    m_minimum = calculation.GetMinimumTemperature();
    m_maximum = calculation.GetMaximumTemperature();
    m_step = calculation.GetTemperatureStep();
    // In Celsius the smallest step shown is one degree.
    if (m_pUnitsFormatter != nullptr && m_pUnitsFormatter->GetTemperatureUnit() == 0 && m_step.GetCelsius() < 1.0)
        m_step = CDegreesC(1.0, kUnitCelsius);
    if (m_pUnitsFormatter != nullptr)
        for (QLabel* unit : m_unitLabels)
            unit->setText(QString::fromStdString(m_pUnitsFormatter->GetTemperatureUnitText()));
    for (CGXGrid* grid : {static_cast<CGXGrid*>(m_pTemperatureGrid.get()), static_cast<CGXGrid*>(m_pTargetGrid.get())})
        ApplyPageGridFont(grid, m_pAnalysisView);
    m_pTemperatureGrid->m_pUnitsFormatter = m_pUnitsFormatter;
    m_pTemperatureGrid->m_pTemperatureList = &calculation;
    m_pTemperatureGrid->m_bEnabled = m_bEditable;
    m_pTemperatureGrid->m_nRowLimit = 0;
    m_pTemperatureGrid->m_fitRect = CRect(0, 0, kTemperatureGridWidth, kTemperatureGridHeight);
    m_pTemperatureGrid->FillGrid();
    m_pTargetGrid->m_pUnitsFormatter = m_pUnitsFormatter;
    m_pTargetGrid->m_pParameters = m_pWorkingCopy;
    m_pTargetGrid->m_bEnabled = m_bEditable;
    m_pTargetGrid->m_nRowLimit = 0;
    m_pTargetGrid->m_fitRect = CRect(0, 0, std::max(width() - 1, kTargetGridWidth), kTargetGridHeight);
    m_pTargetGrid->FillGrid();
    ApplyDeleteRule();
    if (m_pUnitsFormatter != nullptr)
        kalvix::ui::RunDataExchange(
            this, FALSE, [](void* self, CDataExchange* pDX) { static_cast<CAnalysisBakeChartDlg*>(self)->DoDataExchange(pDX); },
            this);
}

BOOL CAnalysisBakeChartDlg::UpdateData(BOOL save)
{
    if (!save) {
        Refill();
        return TRUE;
    }
    return kalvix::ui::RunDataExchange(
        this, TRUE, [](void* self, CDataExchange* pDX) { static_cast<CAnalysisBakeChartDlg*>(self)->DoDataExchange(pDX); },
        this);
}

void CAnalysisBakeChartDlg::DoDataExchange(CDataExchange* pDX)
{
    // The range is read back only while it is shown, and only with the
    // formatter it was shown in.
    if (m_pUnitsFormatter != nullptr && (!pDX->m_bSaveAndValidate || !IsListMode())) {
        CExchangeFormatterScope scope(m_pUnitsFormatter);
        ExchangeIsoCureRange(pDX, IDC_MINIMUM, IDC_MAXIMUM, IDC_STEP, m_minimum, m_maximum, m_step);
    }
    if (!pDX->m_bSaveAndValidate)
        return;
    m_pTemperatureGrid->TransferCurrentCell();
    m_pTargetGrid->TransferCurrentCell();
    if (!m_bEditable || m_pWorkingCopy == nullptr)
        return;
    CBakeChartCalculationParameters& calculation = m_pWorkingCopy->GetCalculationParameters();
    if (IsListMode()) {
        m_pTemperatureGrid->StorePoints();
        calculation.SortSetPoints();
        calculation.SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
    } else {
        calculation.SetMinimumTemperature(m_minimum);
        calculation.SetMaximumTemperature(m_maximum);
        calculation.SetTemperatureStep(m_step);
        calculation.SetCalculationType(CBakeChartCalculationParameters::kRange);
    }
    m_pTargetGrid->StoreTargets();
}
