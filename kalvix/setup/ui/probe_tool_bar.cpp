#include "kalvix/setup/ui/probe_tool_bar.h"

#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"

CProbeToolBar::CProbeToolBar(QWidget* parent) : CToggleButtonRow(parent)
{
    setObjectName(QStringLiteral("ProbeToolBar"));
    m_onToggled = [this](int item, bool on) {
        if (m_run == nullptr || item >= m_run->GetProbeCount(true, false, true))
            return;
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
}
