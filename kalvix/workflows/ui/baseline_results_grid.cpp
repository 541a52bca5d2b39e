#include "kalvix/workflows/ui/baseline_results_grid.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/workflows/baseline_limits.h"

#include <QHeaderView>

namespace baseline_results_grid {
namespace {

constexpr UINT kBaselinePeakColumn = 24060;
constexpr UINT kBaselineTimeColumn = 33479;
constexpr UINT kBaselineReferenceProbe = 33995;
constexpr UINT kBaselineProbeNumber = 33886;
constexpr int kBaselineReferenceProbeType = 7;
constexpr int kBaselineGradeRole = Qt::UserRole + 7;

QString BaselineResultsText(UINT id) { return QString::fromStdString(LoadStringText(id)); }

QColor BaselineGradeColour(int grade)
{
    switch (grade) {
    case CTemperatureLimits::gradeFail: return QColor(0xFF, 0xAE, 0xAD);
    case CTemperatureLimits::gradeWarning: return QColor(0xFF, 0xFF, 0xD6);
    default: return QColor(0x6B, 0xE6, 0x6B);
    }
}

} // namespace
} // namespace baseline_results_grid

CBaseLineSurveyResultsGrid::CBaseLineSurveyResultsGrid(QWidget* parent) : QTableWidget(0, 2, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void CBaseLineSurveyResultsGrid::BuildLayout()
{
    using namespace baseline_results_grid;
    if (m_formatter == nullptr || m_run == nullptr)
        return;
    const QString unit = QString::fromStdString(m_formatter->GetTemperatureUnitText());
    QString peak = BaselineResultsText(kBaselinePeakColumn).replace("%s", unit);
    QString time = BaselineResultsText(kBaselineTimeColumn)
                       .replace("%s", QString::fromStdString(m_formatter->FormatTemperature(m_level)) + unit);
    setHorizontalHeaderLabels({peak, time});
    QStringList labels;
    for (int i = 0; i < m_run->GetProbeCount(); ++i) {
        const CProbeResult* probe = m_run->GetProbeResult(i);
        if (probe == nullptr || probe->GetMeasurementType() != 0)
            continue;
        QString label = probe->GetProbeType() == kBaselineReferenceProbeType
                            ? BaselineResultsText(kBaselineReferenceProbe)
                            : BaselineResultsText(kBaselineProbeNumber).replace("%1", QString::number(probe->GetProbeNumber()));
        labels << label + " (" + unit + ")";
    }
    setRowCount(static_cast<int>(labels.size()));
    setVerticalHeaderLabels(labels);
}

void CBaseLineSurveyResultsGrid::SetGrade(int row, int column, int grade)
{
    QTableWidgetItem* cell = item(row, column);
    if (cell == nullptr)
        return;
    cell->setData(baseline_results_grid::kBaselineGradeRole, grade);
    cell->setBackground(baseline_results_grid::BaselineGradeColour(grade));
    QFont bold = font();
    bold.setBold(grade == CTemperatureLimits::gradeFail);
    cell->setFont(bold);
}

int CBaseLineSurveyResultsGrid::GetGrade(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell != nullptr ? cell->data(baseline_results_grid::kBaselineGradeRole).toInt() : -1;
}

void CBaseLineSurveyResultsGrid::FillValues(bool relayout)
{
    if (relayout)
        BuildLayout();
    if (m_formatter == nullptr || m_run == nullptr)
        return;
    const auto* recipe = dynamic_cast<const CFurnaceRecipe*>(m_run->GetRecipe());
    const CTemperatureLimits* peaks = recipe != nullptr ? recipe->GetTemperatureLimits() : nullptr;
    const CTimeLimits* times = recipe != nullptr ? recipe->GetTimeLimits() : nullptr;
    const std::vector<SBaselineProbeResult> results = BaselineProbeResults(m_run, m_level, true, true);
    for (int row = 0; row < static_cast<int>(results.size()) && row < rowCount(); ++row) {
        const SBaselineProbeResult& r = results[static_cast<size_t>(row)];
        const bool peakKnown = IsValidValue(r.maximum);
        const bool timeKnown = r.timeAbove != kBaselineNoTime;
        auto* peak = new QTableWidgetItem(peakKnown ? QString::fromStdString(m_formatter->FormatTemperature(r.maximum))
                                                    : QString());
        auto* time = new QTableWidgetItem(
            timeKnown ? QString::fromStdString(m_formatter->FormatTime(CMilliseconds(r.timeAbove))) : QString());
        for (QTableWidgetItem* cell : {peak, time})
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, 0, peak);
        setItem(row, 1, time);
        SetGrade(row, 0, peaks != nullptr && peakKnown ? peaks->Classify(r.maximum) : CTemperatureLimits::gradePass);
        SetGrade(row, 1, times != nullptr && timeKnown ? times->Classify(CMilliseconds(r.timeAbove))
                                                       : CTemperatureLimits::gradePass);
    }
}
