#include "kalvix/controls/ui/vantrel_tab_control.h"

#include <QMouseEvent>
#include <QPainter>

CVantrelTabControl::CVantrelTabControl(QWidget* parent) : QTabBar(parent)
{
    setExpanding(false);
    setDrawBase(true);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
}

int CVantrelTabControl::InsertTab(int position, const CString& text)
{
    const QSignalBlocker block(this);
    const int n = count();
    const int at = position >= 0 && position < n ? position : n;
    const int index = insertTab(at, kalvix::ui::ToQString(text));
    m_records.insert(m_records.begin() + index, STabItemRecord());
    return index;
}

void CVantrelTabControl::DeleteTab(int index)
{
    if (index < 0 || index >= count())
        return;
    const QSignalBlocker block(this);
    removeTab(index);
    m_records.erase(m_records.begin() + index);
    if (count() > 0 && currentIndex() >= count())
        setCurrentIndex(count() - 1);
}

void CVantrelTabControl::SelectTab(int index)
{
    if (index < 0 || index >= count())
        return;
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}

CString CVantrelTabControl::GetTabText(int index) const
{
    return kalvix::ui::ToCString(tabText(index));
}

void CVantrelTabControl::SetTabText(int index, const CString& text)
{
    if (index >= 0 && index < count())
        setTabText(index, kalvix::ui::ToQString(text));
}

STabItemRecord* CVantrelTabControl::GetItemRecord(int index)
{
    return index >= 0 && index < static_cast<int>(m_records.size()) ? &m_records[static_cast<size_t>(index)] : nullptr;
}

void CVantrelTabControl::SetDisabledLook(bool disabled)
{
    m_disabledLook = disabled;
    update();
}

void CVantrelTabControl::RefreshFont()
{
    setFont(QFont());
    update();
}

void CVantrelTabControl::mousePressEvent(QMouseEvent* event)
{
    const int hit = tabAt(event->pos());
    if (event->button() == Qt::RightButton) {
        if (hit >= 0 && hit == currentIndex() && m_onClick)
            m_onClick(true, event->globalPos());
        return;
    }
    QTabBar::mousePressEvent(event);
    if (hit >= 0 && m_onClick)
        m_onClick(false, event->globalPos());
}

void CVantrelTabControl::paintEvent(QPaintEvent* event)
{
    QTabBar::paintEvent(event);
    QPainter painter(this);
    for (int i = 0; i < count() && i < static_cast<int>(m_records.size()); ++i) {
        const STabItemRecord& record = m_records[static_cast<size_t>(i)];
        if (record.markKind == 2)
            continue;
        const QRect tab = tabRect(i);
        const QRect mark(tab.left() + 2, tab.top() + 3, record.markWidth - 4, tab.height() - 6);
        painter.fillRect(mark, record.markKind == 1 ? kalvix::ui::ToQColor(record.markColour) : palette().mid().color());
        if (record.markKind == 1)
            painter.drawText(mark, Qt::AlignCenter, QString::number(record.markNumber));
    }
    if (m_disabledLook)
        painter.fillRect(rect(), QColor(128, 128, 128, 64));
}
