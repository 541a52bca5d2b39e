#include "kalvix/setup/ui/probe_tool_bar.h"

#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"

#include <QSignalBlocker>

#include <algorithm>
#include <QToolButton>

namespace probe_tool_bar {

// Probes of these measurement types are the ones of which one stays shown.
bool IsKeptShownProbeType(int type)
{
    return type == 0 || type == 3 || type == 4;
}

}  // namespace probe_tool_bar

CProbeToolBar::CProbeToolBar(QWidget* parent) : CToggleButtonRow(parent)
{
    setObjectName(QStringLiteral("ProbeToolBar"));
    m_onToggled = [this](int item, bool on) {
        const int probes = m_run != nullptr ? m_run->GetProbeCount(true, false, true) : 0;
        if (item >= probes)
            return;
        if (!on) {
            // Hiding the last shown probe of the measured kinds is refused:
            // its button goes back on and the run is left as it was.
            bool anyShown = false;
            for (int i = 0; i < GetItemCount() && i < probes && !anyShown; ++i)
                anyShown = IsItemOn(i) && probe_tool_bar::IsKeptShownProbeType(m_run->GetProbeMeasurementType(i));
            if (!anyShown) {
                const QSignalBlocker quiet(GetItemButton(item));
                GetItemButton(item)->setChecked(true);
                return;
            }
        }
        m_run->SetProbeEnabled(item, on ? 1 : 0);
        NotifyChange();
    };
}

void CProbeToolBar::Refresh()
{
    std::vector<SItem> items;
    const int probes = m_run != nullptr ? m_run->GetProbeCount(true, false, true) : 0;
    for (int i = 0; i < probes; ++i) {
        SItem item;
        CString number;
        number.Format("%d", m_run->GetProbeNumber(i));
        item.caption = number;
        item.tooltip = m_run->GetProbeLabel(i);
        if (item.tooltip.IsEmpty())
            item.tooltip = "Probe " + number;
        item.on = m_run->IsProbeEnabled(i) != 0;
        items.push_back(item);
    }
    SetItems(items);
    for (int i = 0; i < GetItemCount(); ++i) {
        QToolButton* button = GetItemButton(i);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this, i] { OnRightClick(i); });
    }
}

void CProbeToolBar::OnRightClick(int item)
{
    const int probes = m_run != nullptr ? std::min(m_run->GetProbeCount(true, false, true), GetItemCount()) : 0;
    if (item < 0 || item >= probes)
        return;
    const QString caption = GetItemButton(item)->text();
    bool alone = IsItemOn(item);
    for (int i = 0; i < probes && alone; ++i)
        alone = IsItemOn(i) == (GetItemButton(i)->text() == caption);
    for (int i = 0; i < probes; ++i) {
        bool on = GetItemButton(i)->text() == caption;
        if (alone)
            on = IsItemOn(i) || probe_tool_bar::IsKeptShownProbeType(m_run->GetProbeMeasurementType(i));
        const QSignalBlocker quiet(GetItemButton(i));
        GetItemButton(i)->setChecked(on);
        m_run->SetProbeEnabled(i, on ? 1 : 0);
    }
    NotifyChange();
}
