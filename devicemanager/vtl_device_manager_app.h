#pragma once
// CVtlDeviceManagerApp: the device manager program. It loads its texts
// from the language pack, marks itself running (a newer device manager
// replaces an older one), reads its options and keeps its window in the
// tray; "STOP" closes a running device manager and ends.

#include "devicemanager/device_manager_options.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class CVtlDeviceManagerDlg;

class CVtlDeviceManagerApp
{
public:
    static constexpr const char* kMarkName = "VTL-Dev-Mgr-014660A5-8847-489f-9AF3-DB92E7A90BAB";

    // programFolder ends with '/'; the language pack lies under it.
    explicit CVtlDeviceManagerApp(QString programFolder, QString language = QStringLiteral("en"));
    ~CVtlDeviceManagerApp();

    // True to run the message loop, false to end at once.
    bool InitInstance(const std::vector<std::string>& arguments);
    int ExitInstance();

    CVtlDeviceManagerDlg* GetMainWindow() const { return m_window.get(); }
    CDeviceManagerOptions& Options() { return m_options; }
    // What the start-up said on the error output, once each: a desktop
    // without a notification area (the program has no icon then) and
    // device events it cannot receive (no logger is noticed then).
    const std::vector<std::string>& Notices() const { return m_notices; }

    // The device manager's mark and window in the runtime folder.
    static QString MarkPath();
    static QString WindowPortName();
    // Closes the device manager that holds the mark beside this one: asks
    // it on the window port until it answers, for as long as it holds the
    // mark (a busy machine may keep it from answering at once) and at most
    // kOtherDeadlineMs, then waits as long for it to let its window go;
    // true when one answered.
    bool CloseOtherDeviceManager();
    static constexpr int kOtherDeadlineMs = 10000;

private:
    // True (and this one's mark taken) when another device manager holds
    // the mark.
    bool TakeMark();
    bool AnotherHoldsMark() const;

    QString m_programFolder;
    QString m_language;
    CDeviceManagerOptions m_options;
    std::unique_ptr<CVtlDeviceManagerDlg> m_window;
    int m_markFd = -1;
    std::vector<std::string> m_notices;
};
