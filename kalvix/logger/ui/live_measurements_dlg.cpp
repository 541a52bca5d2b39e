#include "kalvix/logger/ui/live_measurements_dlg.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLiveCellWidth = 210;
constexpr int kLiveCellHeight = 130;

// Whether the run is shown in the graph: an overlay through its base run's
// switch, a plain run through its own.
bool IsLiveRunShown(const CVekfile* run)
{
    if (const CVekfile* base = run->GetBaseRun())
        return base->IsOverlayVisible(run->GetOverlayNumber()) != 0;
    return run->IsBaseRunShown();
}

QString LiveText(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

CLiveMeasurementsDlg::CLiveMeasurementsDlg(QWidget* owner) : CDialog(IDD, owner) {}

CLiveMeasurementsDlg::~CLiveMeasurementsDlg() = default;

BOOL CLiveMeasurementsDlg::Create(QWidget* parent)
{
    if (m_grid != nullptr)
        return FALSE;
    if (parent != nullptr)
        setParent(parent, Qt::Tool);
    setModal(false);
    setWindowTitle(QStringLiteral("Live Measurements"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(this);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    AddControl(m_grid, IDC_LIVE_PROBE_CELLS);
    layout->addWidget(m_grid, 1);

    auto* row = new QHBoxLayout;
    m_internal = new QLabel(this);
    AddControl(m_internal, IDC_LIVE_INTERNAL_TEMPERATURE);
    m_unit = new QLabel(this);
    AddControl(m_unit, IDC_LIVE_UNIT);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    AddControl(close, IDC_LIVE_CLOSE);
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    row->addWidget(m_internal);
    row->addWidget(m_unit);
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
    Rebuild(nullptr, TRUE);
    hide();
    return TRUE;
}

void CLiveMeasurementsDlg::OnCancel()
{
    // A modeless window only hides; the document keeps it.
    hide();
}

void CLiveMeasurementsDlg::GetCellLayout(int probes, int& columns, int& rows)
{
    if (probes <= 0) {
        columns = 4, rows = 2;
    } else if (probes <= 5) {
        columns = probes, rows = 1;
    } else if (probes == 6) {
        columns = 3, rows = 2;
    } else if (probes <= 8) {
        columns = 4, rows = 2;
    } else if (probes <= 10) {
        columns = 5, rows = 2;
    } else if (probes <= 12) {
        columns = 4, rows = 3;
    } else if (probes <= 15) {
        columns = 5, rows = 3;
    } else if (probes == 16) {
        columns = 4, rows = 4;
    } else {
        columns = 5, rows = probes / 5 + (probes % 5 != 0 ? 1 : 0);
    }
}

bool CLiveMeasurementsDlg::IsDisplayableProbe(const CProbeResult* probe)
{
    if (probe == nullptr || probe->GetSampleCount() < 1 || probe->GetProbeType() == 7)
        return false;
    const int type = probe->GetMeasurementType();
    return type == 0 || type == 3 || type == 5 || type == 6;
}

int CLiveMeasurementsDlg::CountDisplayableProbes(const CVekfile* run)
{
    int count = 0;
    for (int i = 0; run != nullptr && i < run->GetProbeCount(true, false, true); ++i)
        if (IsDisplayableProbe(run->GetProbeResult(i, false, true)))
            ++count;
    return count;
}

CLiveMeasurementsDlg::SCell CLiveMeasurementsDlg::MakeCell(const CVekfile* run, const CProbeResult* probe) const
{
    SCell cell;
    cell.probe = probe->GetProbeNumber();
    if (m_colours != nullptr) {
        cell.colour = m_colours->GetProbeColour(cell.probe - 1, run->IsOverlay() ? run->GetOverlayNumber() : 0);
        if ((cell.colour & 0xFFFFFFu) == 0xFFFFFFu)
            cell.colour = 0;
    }
    double value = 0.0;
    CMilliseconds time, interval;
    if (!probe->GetSample(probe->GetSampleCount() - 1, value, time, interval))
        return cell;
    const int type = probe->GetMeasurementType();
    if (m_formatter == nullptr) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", value);
        cell.value = QString::fromLatin1(text);
        return cell;
    }
    switch (type) {
    case 0:
        cell.value = LiveText(m_formatter->FormatTemperature(value));
        cell.unit = LiveText(m_formatter->GetTemperatureUnitText());
        break;
    case 3:
        cell.value = LiveText(m_formatter->FormatValue(value, 1));
        cell.unit = LiveText(m_formatter->GetHumidityUnitText());
        break;
    default:
        cell.value = LiveText(m_formatter->FormatValue(value));
        cell.unit = LiveText(m_formatter->GetQuantityUnitText(type));
        break;
    }
    return cell;
}

void CLiveMeasurementsDlg::FillProbeCells(const CVekfile* run)
{
    m_cells.clear();
    for (int i = 0; run != nullptr && i < run->GetProbeCount(true, false, true); ++i) {
        const CProbeResult* probe = run->GetProbeResult(i, false, true);
        if (IsDisplayableProbe(probe))
            m_cells.push_back(MakeCell(run, probe));
    }
    if (m_grid == nullptr)
        return;
    const int columns = std::max(m_grid->columnCount(), 1);
    m_grid->clearContents();
    for (int i = 0; i < GetCellCount(); ++i) {
        auto* item = new QTableWidgetItem(GetCellText(i));
        item->setTextAlignment(Qt::AlignCenter);
        const unsigned c = m_cells[static_cast<size_t>(i)].colour;
        item->setForeground(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                   static_cast<int>((c >> 16) & 0xFF)));
        if (i / columns < m_grid->rowCount())
            m_grid->setItem(i / columns, i % columns, item);
        else
            delete item;
    }
}

void CLiveMeasurementsDlg::ShowCells(int columns, int rows)
{
    if (m_grid == nullptr)
        return;
    m_grid->clearContents();
    m_grid->setColumnCount(columns);
    m_grid->setRowCount(rows);
}

void CLiveMeasurementsDlg::Reset()
{
    m_shownRun = nullptr;
    m_cells.clear();
    if (m_internal != nullptr)
        m_internal->clear();
    Rebuild(nullptr, FALSE);
}

void CLiveMeasurementsDlg::Rebuild(const CVekfile* run, BOOL centre)
{
    const int probes = CountDisplayableProbes(run);
    int columns = 0, rows = 0;
    GetCellLayout(probes, columns, rows);
    ShowCells(columns, rows);
    FillProbeCells(run);
    m_shownRun = run != nullptr && probes > 0 ? run : nullptr;
    if (m_unit != nullptr)
        m_unit->setText(m_formatter != nullptr ? LiveText(m_formatter->GetQuantityUnitText(0)) : QString());
    if (m_grid == nullptr)
        return;
    const QMargins margins = layout() != nullptr ? layout()->contentsMargins() : QMargins();
    resize((kLiveCellWidth / 2 + 5) * columns + margins.left() + margins.right(),
           (kLiveCellHeight / 2 + 5) * rows + 40 + margins.top() + margins.bottom());
    if (centre)
        kalvix::ui::CentreOverOwner(*this);
}

void CLiveMeasurementsDlg::Update(const CVekfile* run, BOOL /*refreshTabs: no logger tabs here*/)
{
    if (run == nullptr)
        return;
    if (m_shownRun == nullptr) {
        if (CountDisplayableProbes(run) > 0)
            Rebuild(run, FALSE);
        return;
    }
    if (m_shownRun != run)
        return;
    if (IsLiveRunShown(run))
        FillProbeCells(run);
    else
        Rebuild(nullptr, FALSE);
}

QString CLiveMeasurementsDlg::GetCellText(int cell) const
{
    if (cell < 0 || cell >= GetCellCount())
        return QString();
    const SCell& c = m_cells[static_cast<size_t>(cell)];
    QString text = QString::number(c.probe) + QLatin1Char('\n') + c.value;
    if (!c.unit.isEmpty())
        text += QLatin1Char(' ') + c.unit;
    return text;
}

int CLiveMeasurementsDlg::GetColumnCount() const
{
    return m_grid != nullptr ? m_grid->columnCount() : 0;
}

int CLiveMeasurementsDlg::GetRowCount() const
{
    return m_grid != nullptr ? m_grid->rowCount() : 0;
}
