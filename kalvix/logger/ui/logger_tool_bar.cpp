#include "kalvix/logger/ui/logger_tool_bar.h"

#include "kalvix/model/run/vekfile.h"

CLoggerToolBar::CLoggerToolBar(QWidget* parent) : CToggleButtonRow(parent)
{
    setObjectName(QStringLiteral("LoggerToolBar"));
    m_onToggled = [this](int item, bool on) {
        if (m_run == nullptr || item < 0 || item >= static_cast<int>(m_runIndexes.size()))
            return;
        const int runIndex = m_runIndexes[static_cast<size_t>(item)];
        if (runIndex < 0)
            m_run->m_bShowBaseRun = on ? 1 : 0;
        else
            m_run->SetOverlayVisible(runIndex, on ? 1 : 0);
        NotifyChange();
    };
}

void CLoggerToolBar::Refresh()
{
    std::vector<SItem> items;
    m_runIndexes.clear();
    auto add = [&](const CVekfile* logger, int runIndex, bool shown) {
        SItem item;
        item.caption = logger->GetLoggerName();
        if (item.caption.IsEmpty())
            item.caption.Format("%d", static_cast<int>(m_runIndexes.size()) + 1);
        item.tooltip = item.caption;
        item.on = shown;
        items.push_back(item);
        m_runIndexes.push_back(runIndex);
    };
    if (m_run != nullptr) {
        if (m_run->IsMultiLoggerRun())
            add(m_run, -1, m_run->IsBaseRunShown());
        for (int i = 0; i < m_run->GetOverlayCount(true, false); ++i) {
            const CVekfile* overlay = m_run->GetOverlay(i);
            if (overlay != nullptr && overlay->IsMultiLoggerRun())
                add(overlay, i, m_run->IsOverlayVisible(i) != 0);
        }
    }
    SetItems(items);
}

int CLoggerToolBar::GetItemRunIndex(int item) const
{
    return item >= 0 && item < static_cast<int>(m_runIndexes.size()) ? m_runIndexes[static_cast<size_t>(item)] : -1;
}
