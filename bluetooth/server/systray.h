#pragma once
// The server's presence on the desktop: a tray icon that shows whether
// Bluetooth is in service, balloon messages and a menu with Exit.

#include <QSystemTrayIcon>
#include <QWidget>

class QAction;
class QMenu;

class Systray : public QWidget
{
    Q_OBJECT
public:
    enum eMsgType { eNone = 0, eInformation = 1, eWarning = 2, eCritical = 3 };

    explicit Systray(QWidget* parent = nullptr);

    bool isTrayVisible() const;
    void setVisible(bool visible) override;
    QSystemTrayIcon* trayIcon() const { return m_pTrayIcon; }
    QMenu* trayMenu() const { return m_pTrayMenu; }
    QString lastTitle() const { return m_title; }
    QString lastBody() const { return m_body; }

signals:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void quitOrdered();

public slots:
    void setIcon(int index);
    void setMessage(Systray::eMsgType type, int duration, const QString& title, const QString& body);
    void intIconActivated(QSystemTrayIcon::ActivationReason reason);
    void showMessage();
    void reallyQuit();

private:
    eMsgType m_type = eNone;
    int m_duration = 0;
    QString m_title;
    QString m_body;
    QAction* m_pMinimizeAction;
    QAction* m_pMaximizeAction;
    QAction* m_pRestoreAction;
    QAction* m_pQuitAction;
    QSystemTrayIcon* m_pTrayIcon;
    QMenu* m_pTrayMenu;
};
