#pragma once
// CVtlDeviceManagerDlg: the device manager's window. Hidden in the tray
// until a logger is plugged into USB; then it names the logger and offers
// to download or reset it by handing it to the main program, which it
// starts when it does not run.

#include "devicemanager/device_manager_options.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"
#include "platform/ui/kalvix_interface.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>

class CDeviceChangeMonitor;
class CSystemTray;

namespace kalvix::ui {
class CMessagePort;
}

// The device manager's texts by id (its own table of the language pack).
using DeviceManagerTexts = std::map<std::uint32_t, std::string>;

class CVtlDeviceManagerDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr int kTrayMessage = 32778;   // WM_APP + 10
    static constexpr int kOpenCommand = 32771;
    static constexpr int kExitCommand = 32772;
    static constexpr int kTrayMenu = 1004;
    static constexpr const char* kInstanceCheckMessage = "VTL-Dev-Mgr: Instance Check";
    static constexpr const char* kCloseMessage = "VTL-Dev-Mgr: Close";

    CVtlDeviceManagerDlg(CDeviceManagerOptions& options, DeviceManagerTexts texts, QString programFolder,
                         QWidget* parent = nullptr);
    ~CVtlDeviceManagerDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The logger type of a USB product id; 0 for none of the loggers.
    static int LoggerTypeOfProductId(int productId);
    void SetLoggerType(int type);
    int GetLoggerType() const { return m_loggerType; }

    // A device arrived or left: looks for a logger among the USB paths.
    void OnDeviceChange();
    void OnDownload() { HandOver(false); }
    void OnReset() { HandOver(true); }
    // WM_CLOSE and "VTL-Dev-Mgr: Close".
    void OnCloseWindow();
    void OnTrayCommand(int command);
    // The tray's mouse message (only the right button's release opens the
    // menu).
    void OnTrayNotification(int mouseMessage);

    // Starts receiving device changes and listening as this device
    // manager's window.
    bool StartMonitor();
    bool Listen(const QString& portName);
    bool IsClosed() const { return m_closed; }
    CString Text(int id, const CString& name = CString()) const;
    // Where the main program lives: the device manager's folder.
    QString MainProgramPath() const;
    QIcon WindowIcon() const { return m_icon; }
    CSystemTray* Tray() const { return m_tray.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void HandOver(bool reset);
    void AddTrayIcon();
    void DeleteTrayIcon();

    CDeviceManagerOptions& m_options;
    DeviceManagerTexts m_texts;
    QString m_programFolder;
    CKalvixInterface m_kalvix;
    int m_loggerType = 25;
    QIcon m_icon;
    std::unique_ptr<CSystemTray> m_tray;
    std::unique_ptr<CDeviceChangeMonitor> m_monitor;
    std::unique_ptr<kalvix::ui::CMessagePort> m_port;
    bool m_closed = false;
};
