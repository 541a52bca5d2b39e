#include "systray.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

// The three images: Bluetooth idle, Bluetooth in service, and quit.
QIcon drawnIcon(const QColor& colour, bool cross)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(4, 1, 24, 30, 10, 10);
    painter.setPen(QPen(Qt::white, 2.5));
    if (cross) {
        painter.drawLine(10, 10, 22, 22);
        painter.drawLine(22, 10, 10, 22);
    } else {
        const QPointF rune[] = {{10, 10}, {21, 21}, {16, 26}, {16, 6}, {21, 11}, {10, 22}};
        painter.drawPolyline(rune, 6);
    }
    return QIcon(pixmap);
}

QIcon imageFor(int index)
{
    switch (index) {
    case 0:
        return drawnIcon(QColor(110, 110, 120), false);
    case 1:
        return drawnIcon(QColor(0, 90, 200), false);
    default:
        return QIcon();
    }
}

}  // namespace

Systray::Systray(QWidget* parent) : QWidget(parent)
{
    m_pMinimizeAction = new QAction(tr("Mi&nimize"), this);
    connect(m_pMinimizeAction, &QAction::triggered, this, &QWidget::hide);
    m_pMaximizeAction = new QAction(tr("Ma&ximize"), this);
    connect(m_pMaximizeAction, &QAction::triggered, this, &QWidget::showMaximized);
    m_pRestoreAction = new QAction(tr("&Restore"), this);
    connect(m_pRestoreAction, &QAction::triggered, this, &QWidget::showNormal);
    m_pQuitAction = new QAction(drawnIcon(QColor(190, 30, 30), true), QStringLiteral("Exit"), this);
    connect(m_pQuitAction, &QAction::triggered, this, &Systray::reallyQuit, Qt::QueuedConnection);
    m_pTrayMenu = new QMenu(this);
    m_pTrayMenu->addAction(m_pQuitAction);
    m_pTrayIcon = new QSystemTrayIcon(this);
    m_pTrayIcon->setContextMenu(m_pTrayMenu);
    connect(m_pTrayIcon, &QSystemTrayIcon::activated, this, &Systray::intIconActivated);
    setIcon(0);
    m_pTrayIcon->setVisible(true);
    setWindowTitle(tr("VtlBtManager"));
    resize(400, 300);
}

bool Systray::isTrayVisible() const
{
    return m_pTrayIcon->isVisible();
}

void Systray::setVisible(bool visible)
{
    m_pMinimizeAction->setEnabled(visible);
    m_pMaximizeAction->setEnabled(!isMaximized());
    m_pRestoreAction->setEnabled(isMaximized() || !visible);
    QWidget::setVisible(visible);
}

void Systray::setIcon(int index)
{
    const QIcon icon = imageFor(index);
    m_pTrayIcon->setIcon(icon);
    setWindowIcon(icon);
    m_pTrayIcon->setToolTip(index == 0 ? tr("BT") : index == 1 ? tr("BTrunning") : QString());
}

void Systray::setMessage(Systray::eMsgType type, int duration, const QString& title, const QString& body)
{
    m_type = type;
    m_duration = duration;
    m_title = title;
    m_body = body;
    showMessage();
}

void Systray::showMessage()
{
    QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::NoIcon;
    if (m_type == eInformation)
        icon = QSystemTrayIcon::Information;
    else if (m_type == eWarning)
        icon = QSystemTrayIcon::Warning;
    else if (m_type == eCritical)
        icon = QSystemTrayIcon::Critical;
    m_pTrayIcon->showMessage(m_title, m_body, icon, m_duration * 1000);
}

void Systray::intIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    emit iconActivated(reason);
}

void Systray::reallyQuit()
{
    emit quitOrdered();
}
