#include "kalvix/controls/ui/toggle_button_row.h"


#include "platform/ui/qt_convert.h"

#include <QHBoxLayout>
#include <QToolButton>

CToggleButtonRow::CToggleButtonRow(QWidget* parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
}

CToggleButtonRow::~CToggleButtonRow() = default;

void CToggleButtonRow::SetCallback(std::function<int(const SToggleRowChangedEvent&)> handler)
{
    m_callback = std::move(handler);
}

int CToggleButtonRow::NotifyChange()
{
    return m_callback ? m_callback(SToggleRowChangedEvent{this}) : 0;
}

void CToggleButtonRow::SetItems(const std::vector<SItem>& items)
{
    // A button may be the one whose toggle led here: it goes later.
    for (QToolButton* button : m_buttons) {
        m_layout->removeWidget(button);
        button->disconnect(this);
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    for (const SItem& item : items) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setChecked(item.on);
        button->setText(kalvix::ui::ToQString(item.caption));
        button->setToolTip(kalvix::ui::ToQString(item.tooltip));
        const int index = static_cast<int>(m_buttons.size());
        connect(button, &QToolButton::toggled, this, [this, index](bool on) {
            if (m_onToggled)
                m_onToggled(index, on);
        });
        m_layout->addWidget(button);
        m_buttons.push_back(button);
    }
    adjustSize();
}

QToolButton* CToggleButtonRow::GetItemButton(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_buttons[static_cast<size_t>(index)] : nullptr;
}

bool CToggleButtonRow::IsItemOn(int index) const
{
    const QToolButton* button = GetItemButton(index);
    return button != nullptr && button->isChecked();
}
