#include "kalvix/workflows/ui/baseline_limits_grid.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/workflows/baseline_limits.h"

#include <QHeaderView>

#include <string>

namespace baseline_limits_grid {
namespace {

constexpr UINT kBaselineLowerFailLabel = 861;
constexpr UINT kBaselineLowerWarningLabel = 863;
constexpr UINT kBaselineTargetLabel = 865;
constexpr UINT kBaselineUpperWarningLabel = 867;
constexpr UINT kBaselineUpperFailLabel = 869;
constexpr UINT kBaselinePeakHeader = 24060;
constexpr UINT kBaselineTimeHeader = 33479;
constexpr int kBaselineTargetRow = 3;

QString BaselineGridText(UINT id) { return QString::fromStdString(LoadStringText(id)); }

// "\n" in a header text is a line break.
QString BaselineHeaderText(UINT id, const std::string& unit)
{
    QString text = BaselineGridText(id);
    text.replace("\\n", "\n");
    return text.replace("%s", QString::fromStdString(unit));
}

} // namespace
} // namespace baseline_limits_grid

CBaseLineSurveyLimitsGrid::CBaseLineSurveyLimitsGrid(QWidget* parent, int temperatureMode,
                                                     CTemperatureLimits* temperatures, CTimeLimits* times)
    : QTableWidget(5, 1, parent), m_temperatureMode(temperatureMode), m_temperatures(temperatures), m_times(times)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(this, &QTableWidget::itemChanged, this, &CBaseLineSurveyLimitsGrid::OnItemChanged);
}

void CBaseLineSurveyLimitsGrid::BuildLayout()
{
    using namespace baseline_limits_grid;
    if (m_formatter == nullptr)
        return;
    m_filling = true;
    setRowCount(5);
    setColumnCount(1);
    const UINT temperatureLabels[5] = {kBaselineUpperFailLabel, kBaselineUpperWarningLabel, kBaselineTargetLabel,
                                       kBaselineLowerWarningLabel, kBaselineLowerFailLabel};
    const UINT timeLabels[5] = {kBaselineLowerFailLabel, kBaselineLowerWarningLabel, kBaselineTargetLabel,
                                kBaselineUpperWarningLabel, kBaselineUpperFailLabel};
    QStringList labels;
    for (int i = 0; i < 5; ++i)
        labels << BaselineGridText(m_temperatureMode ? temperatureLabels[i] : timeLabels[i]);
    setVerticalHeaderLabels(labels);
    setHorizontalHeaderLabels({m_temperatureMode
                                   ? BaselineHeaderText(kBaselinePeakHeader, m_formatter->GetTemperatureUnitText())
                                   : BaselineHeaderText(kBaselineTimeHeader, m_formatter->GetTimeUnitText())});
    for (int row = 1; row <= 5; ++row) {
        auto* cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (row == kBaselineTargetRow) {
            cell->setBackground(QColor(0xC0, 0xC0, 0xC0));
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        } else if (!m_enabled) {
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        }
        setItem(row - 1, 0, cell);
    }
    m_filling = false;
}

void CBaseLineSurveyLimitsGrid::FillValues(bool relayout)
{
    if (relayout)
        BuildLayout();
    if (m_formatter == nullptr)
        return;
    if (m_temperatureMode && m_temperatures != nullptr) {
        const CTemperatureLimits& l = *m_temperatures;
        const double rows[5] = {
            l.GetUpperFail(), l.GetUpperWarning(),
            ShownBaselineTarget(l.GetNominal(), l.GetUpperWarning(), l.GetLowerWarning()), l.GetLowerWarning(),
            l.GetLowerFail()};
        double shown[5];
        for (int i = 0; i < 5; ++i)
            shown[i] = m_formatter->GetTemperatureUnit() == 1 ? CelsiusToFahrenheit(rows[i], 1) : rows[i];
        WriteRows(shown);
    } else if (!m_temperatureMode && m_times != nullptr) {
        const CTimeLimits& l = *m_times;
        const long long rows[5] = {
            l.GetLowerFail().GetMilliseconds(), l.GetLowerWarning().GetMilliseconds(),
            ShownBaselineTarget(l.GetNominal().GetMilliseconds(), l.GetUpperWarning().GetMilliseconds(),
                                l.GetLowerWarning().GetMilliseconds()),
            l.GetUpperWarning().GetMilliseconds(), l.GetUpperFail().GetMilliseconds()};
        WriteTimeRows(rows);
    }
}

void CBaseLineSurveyLimitsGrid::WriteRows(const double rows[5])
{
    m_filling = true;
    for (int i = 0; i < 5; ++i)
        if (QTableWidgetItem* cell = item(i, 0)) {
            // Shown in the user's unit already: formatted without converting.
            const double celsius = m_formatter->GetTemperatureUnit() == 1 ? FahrenheitToCelsius(rows[i], 1) : rows[i];
            cell->setText(QString::fromStdString(m_formatter->FormatTemperature(celsius)));
        }
    m_filling = false;
}

void CBaseLineSurveyLimitsGrid::WriteTimeRows(const long long rows[5])
{
    m_filling = true;
    for (int i = 0; i < 5; ++i)
        if (QTableWidgetItem* cell = item(i, 0))
            cell->setText(QString::fromStdString(m_formatter->FormatTime(CMilliseconds(rows[i]))));
    m_filling = false;
}

bool CBaseLineSurveyLimitsGrid::ReadRows(double rows[5]) const
{
    for (int i = 0; i < 5; ++i) {
        const QTableWidgetItem* cell = item(i, 0);
        double value = 0.0;
        if (cell == nullptr || !m_formatter->ParseDouble(cell->text().toStdString(), value))
            return false;
        rows[i] = value;
    }
    return true;
}

bool CBaseLineSurveyLimitsGrid::ReadTimeRows(long long rows[5]) const
{
    for (int i = 0; i < 5; ++i) {
        const QTableWidgetItem* cell = item(i, 0);
        std::int64_t ms = 0;
        if (cell == nullptr || !m_formatter->ParseTimeText(cell->text().toStdString(), ms, true, 0))
            return false;
        rows[i] = ms;
    }
    return true;
}

void CBaseLineSurveyLimitsGrid::StoreValues()
{
    if (m_formatter == nullptr)
        return;
    if (m_temperatureMode && m_temperatures != nullptr) {
        double rows[5];
        if (!ReadRows(rows))
            return;
        if (m_formatter->GetTemperatureUnit() == 1)
            for (double& v : rows)
                v = FahrenheitToCelsius(v, 1);
        m_temperatures->SetUpperFail(rows[0]);
        m_temperatures->SetUpperWarning(rows[1]);
        m_temperatures->SetNominal(rows[2]);
        m_temperatures->SetLowerWarning(rows[3]);
        m_temperatures->SetLowerFail(rows[4]);
    } else if (!m_temperatureMode && m_times != nullptr) {
        long long rows[5];
        if (!ReadTimeRows(rows))
            return;
        m_times->SetLowerFail(CMilliseconds(rows[0]));
        m_times->SetLowerWarning(CMilliseconds(rows[1]));
        m_times->SetNominal(CMilliseconds(rows[2]));
        m_times->SetUpperWarning(CMilliseconds(rows[3]));
        m_times->SetUpperFail(CMilliseconds(rows[4]));
    }
}

void CBaseLineSurveyLimitsGrid::OnLimitChanged(int row)
{
    if (m_formatter == nullptr || row < 1 || row > 5)
        return;
    if (m_temperatureMode) {
        double rows[5];
        if (!ReadRows(rows))
            return;
        OrderBaselineTemperatureRows(rows, row);
        WriteRows(rows);
    } else {
        long long rows[5];
        if (!ReadTimeRows(rows))
            return;
        OrderBaselineTimeRows(rows, row);
        WriteTimeRows(rows);
    }
    StoreValues();
}

void CBaseLineSurveyLimitsGrid::EnableAllCells(bool enable)
{
    m_enabled = enable;
    setEditTriggers(enable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < rowCount(); ++i)
        if (QTableWidgetItem* cell = item(i, 0)) {
            const bool editable = enable && i + 1 != baseline_limits_grid::kBaselineTargetRow;
            cell->setFlags(editable ? cell->flags() | Qt::ItemIsEditable : cell->flags() & ~Qt::ItemIsEditable);
        }
}

QString CBaseLineSurveyLimitsGrid::CellText(int row) const
{
    const QTableWidgetItem* cell = item(row - 1, 0);
    return cell != nullptr ? cell->text() : QString();
}

void CBaseLineSurveyLimitsGrid::OnItemChanged(QTableWidgetItem* changed)
{
    if (m_filling || changed == nullptr)
        return;
    OnLimitChanged(changed->row() + 1);
}
