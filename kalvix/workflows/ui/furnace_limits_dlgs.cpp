#include "kalvix/workflows/ui/furnace_limits_dlgs.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/workflows/ui/baseline_limits_grid.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace furnace_limits_dlgs {
namespace {

constexpr UINT kFurnaceInformationCaption = 41750;
constexpr UINT kFurnaceLimitsCaption = 41751;
constexpr UINT kFurnaceStoppedLine = 41752;
constexpr UINT kFurnaceOvenLabel = 41753;
constexpr UINT kFurnaceLevelLabel = 41754;
constexpr UINT kFurnaceSetTemperatureHeader = 41755;
constexpr UINT kFurnaceSpeedLabel = 383;
constexpr UINT kFurnaceZoneHeader = 354;
constexpr UINT kFurnaceZoneNameHeader = 355;
constexpr UINT kFurnaceNoZones = 508;

QString FurnaceText(UINT id) { return kalvix::ui::ToQString(CString(LoadStringText(id))); }

const CUnitsFormatter* FurnaceFormatter()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

QString FurnaceFormat(UINT id, const std::string& value)
{
    return FurnaceText(id).replace("%s", kalvix::ui::ToQString(CString(value)));
}

} // namespace
} // namespace furnace_limits_dlgs

CFurnaceInformationDlg::CFurnaceInformationDlg(QWidget* parent, const CProcessFile* file)
    : CDialog(IDD, parent), m_file(file)
{
    using namespace furnace_limits_dlgs;
    setWindowTitle(FurnaceText(kFurnaceInformationCaption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_oven = new QLabel(this);
    m_speed = new QLabel(this);
    m_speedUnit = new QLabel(this);
    m_stopped = new QLabel(FurnaceText(kFurnaceStoppedLine), this);
    m_stopped->setWordWrap(true);
    AddControl(m_oven, IDC_FURNACE_OVEN);
    AddControl(m_speed, IDC_FURNACE_SPEED);
    AddControl(m_speedUnit, IDC_FURNACE_SPEED_UNIT);
    AddControl(m_stopped, IDC_FURNACE_STOPPED);
    form->addRow(new QLabel(FurnaceText(kFurnaceOvenLabel), this), m_oven);
    form->addRow(m_speedUnit, m_speed);
    layout->addLayout(form);
    layout->addWidget(m_stopped);
    m_zones = new QTableWidget(this);
    m_zones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_zones->setMinimumSize(360, 200);
    AddControl(m_zones, IDC_FURNACE_ZONES);
    layout->addWidget(m_zones);
    layout->addWidget(CreateDialogButtons(this, IDD));
}

BOOL CFurnaceInformationDlg::OnInitDialog()
{
    using namespace furnace_limits_dlgs;
    CDialog::OnInitDialog();
    const CUnitsFormatter* units = FurnaceFormatter();
    if (units == nullptr || m_file == nullptr)
        return FALSE;
    const COven* oven = m_file->GetOven();
    if (oven != nullptr)
        m_oven->setText(kalvix::ui::ToQString(oven->GetManufacturer()));
    bool stopped = false;
    const CRecipe* recipe = m_file->GetRecipe();
    if (recipe != nullptr && recipe->GetLineSpeed().GetSpeedCount() > 0) {
        const double speed = recipe->GetLineSpeed().GetSpeed(0);
        m_speed->setText(kalvix::ui::ToQString(CString(units->FormatSpeed(speed))));
        stopped = std::fabs(speed) < 1e-9;
    }
    m_speedUnit->setText(FurnaceFormat(kFurnaceSpeedLabel, units->GetSpeedUnitText()));
    m_stopped->setVisible(stopped);

    // The zones inside the oven with their set temperatures.
    m_zones->setColumnCount(3);
    m_zones->setHorizontalHeaderLabels(
        {FurnaceText(kFurnaceZoneHeader), FurnaceText(kFurnaceZoneNameHeader),
         FurnaceFormat(kFurnaceSetTemperatureHeader, units->GetTemperatureUnitText())});
    m_zones->verticalHeader()->hide();
    // The number and temperature columns as wide as their headers, the name
    // takes the rest.
    m_zones->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_zones->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    int row = 0;
    for (int i = 0; oven != nullptr && i < oven->GetZoneCount(); ++i) {
        const CZone* zone = oven->GetZone(i);
        if (zone == nullptr || !zone->IsInsideOven())
            continue;
        m_zones->setRowCount(row + 1);
        m_zones->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        m_zones->setItem(row, 1, new QTableWidgetItem(kalvix::ui::ToQString(zone->GetName())));
        CDegreesC setPoint;
        QString text;
        if (recipe != nullptr && recipe->GetOvenSettings().GetZoneSetpoint(i, setPoint))
            text = kalvix::ui::ToQString(CString(units->FormatTemperature(setPoint.GetCelsius())));
        m_zones->setItem(row, 2, new QTableWidgetItem(text));
        ++row;
    }
    if (row == 0) {
        m_zones->setRowCount(1);
        m_zones->setItem(0, 0, new QTableWidgetItem(FurnaceText(kFurnaceNoZones)));
        m_zones->item(0, 0)->setBackground(QColor(225, 225, 225));
        m_zones->setSpan(0, 0, 1, 3);
    }
    for (int r = 0; r < m_zones->rowCount(); ++r)
        for (int c = 0; c < m_zones->columnCount(); ++c)
            if (QTableWidgetItem* cell = m_zones->item(r, c))
                cell->setFlags(cell->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsEnabled));
    return FALSE;
}

CViewZAVLimitsDlg::CViewZAVLimitsDlg(QWidget* parent, const CProcessFile* file)
    : CDialog(IDD, parent), m_formatter(furnace_limits_dlgs::FurnaceFormatter())
{
    using namespace furnace_limits_dlgs;
    const auto* recipe = file != nullptr ? dynamic_cast<const CFurnaceRecipe*>(file->GetRecipe()) : nullptr;
    if (recipe != nullptr) {
        if (const CTemperatureLimits* limits = recipe->GetTemperatureLimits())
            m_temperatureLimits = *limits;
        if (const CTimeLimits* limits = recipe->GetTimeLimits())
            m_timeLimits = *limits;
        const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
            recipe->GetTimeAtLevelParameters());
        if (levels != nullptr && levels->GetLevelCount() > 0)
            m_level = levels->GetLevel(0);
    }
    setWindowTitle(FurnaceText(kFurnaceLimitsCaption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_levelText = new QLabel(this);
    m_unitText = new QLabel(this);
    auto* level = new QHBoxLayout;
    level->addWidget(m_levelText);
    level->addWidget(m_unitText);
    level->addStretch(1);
    form->addRow(new QLabel(FurnaceText(kFurnaceLevelLabel), this), level);
    AddControl(m_levelText, IDC_LIMITS_LEVEL);
    AddControl(m_unitText, IDC_LIMITS_UNIT);
    layout->addLayout(form);
    auto* grids = new QHBoxLayout;
    m_temperatureGrid = new CBaseLineSurveyLimitsGrid(this, 1, &m_temperatureLimits, nullptr);
    m_timeGrid = new CBaseLineSurveyLimitsGrid(this, 0, nullptr, &m_timeLimits);
    AddControl(m_temperatureGrid, IDC_LIMITS_PEAK);
    AddControl(m_timeGrid, IDC_LIMITS_TIME);
    grids->addWidget(m_temperatureGrid);
    grids->addWidget(m_timeGrid);
    layout->addLayout(grids);
    layout->addWidget(CreateDialogButtons(this, IDD));
}

CViewZAVLimitsDlg::~CViewZAVLimitsDlg() = default;

BOOL CViewZAVLimitsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (CBaseLineSurveyLimitsGrid* grid : {m_temperatureGrid, m_timeGrid}) {
        grid->SetUnitsFormatter(m_formatter);
        grid->InitialiseGrid();
        ApplyOptionsGridFont(grid, 0, FALSE);
        grid->FillValues(true);
        grid->EnableAllCells(FALSE);
    }
    if (m_formatter == nullptr)
        return FALSE;
    m_levelText->setText(kalvix::ui::ToQString(CString(m_formatter->FormatTemperature(m_level))));
    m_unitText->setText(kalvix::ui::ToQString(CString(m_formatter->GetTemperatureUnitText())));
    return FALSE;
}
