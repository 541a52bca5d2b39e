/*
 * Brings a device manager process up and down so that a new one takes over from one already
 * running. InitInstance loads the texts, probes a lock file, reads the options, has the other
 * process close through its message port, and only then listens under that same port name itself.
 * The lock tells whether another process lives and the port carries the questions to it; both file
 * names are built from kMarkName. ExitInstance saves the options, and the destructor lets the
 * window go before the lock.
 */
#include "devicemanager/vtl_device_manager_app.h"

#include "devicemanager/vtl_device_manager_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "platform/ui/kalvix_interface.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_port.h"
#include "platform/ui/registered_message.h"

#include "kalvix/controls/ui/system_tray.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QThread>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Built into the program because it is shown exactly when the language pack's texts cannot be
// read.
constexpr const char* kNoLanguagePack =
    "The resource DLL could not be loaded.  Please reinstall the software.  If this problem persists, contact "
    "Vantrel.";

}  // namespace

CVtlDeviceManagerApp::CVtlDeviceManagerApp(QString programFolder, QString language)
    : m_programFolder(std::move(programFolder)), m_language(std::move(language))
{
}

CVtlDeviceManagerApp::~CVtlDeviceManagerApp()
{
    // The window owns the message port, so it goes first: the lock is still held for as long as
    // the port exists.
    m_window.reset();
    if (m_markFd >= 0)
        close(m_markFd);
}

QString CVtlDeviceManagerApp::MarkPath()
{
    return CKalvixInterface::SessionFilePath(kMarkName, ".lock");
}

QString CVtlDeviceManagerApp::WindowPortName()
{
    return CKalvixInterface::SessionFilePath(kMarkName, ".sock");
}

// Every device manager holds a shared lock on the mark for its whole life;
// one that cannot take the lock exclusively for a moment knows another
// runs.
bool CVtlDeviceManagerApp::TakeMark()
{
    // O_CLOEXEC keeps the descriptor out of the main program that the window may start; an
    // inherited copy would hold the lock after this process has ended.
    m_markFd = open(QFile::encodeName(MarkPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_markFd < 0)
        return false;
    return AnotherHoldsMark();
}

bool CVtlDeviceManagerApp::AnotherHoldsMark() const
{
    if (m_markFd < 0)
        return false;
    // The exclusive try fails at once while another process has its shared lock. The next call
    // goes back to a shared lock whatever the outcome, so that later starts find this process too.
    const bool another = flock(m_markFd, LOCK_EX | LOCK_NB) != 0;
    flock(m_markFd, LOCK_SH);
    return another;
}

bool CVtlDeviceManagerApp::CloseOtherDeviceManager()
{
    const QString port = WindowPortName();
    const UINT instanceCheck = RegisterWindowMessage(CVtlDeviceManagerDlg::kInstanceCheckMessage);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        LRESULT answer = 0;
        // The window answers the check with the message's own number, so an answer left at 0 does
        // not count. Asking comes before the deadline and lock tests, so at least one question is
        // sent.
        if (kalvix::ui::SendMessageTimeout(port, instanceCheck, 0, 0, CKalvixInterface::kAnswerTimeoutMs, &answer) &&
            answer == static_cast<LRESULT>(instanceCheck))
            break;
        if (clock.elapsed() >= kOtherDeadlineMs || !AnotherHoldsMark())
            return false;
        QThread::msleep(50);
    }
    LRESULT answer = 0;
    kalvix::ui::SendMessageTimeout(port, RegisterWindowMessage(CVtlDeviceManagerDlg::kCloseMessage), 0, 0,
                                   CKalvixInterface::kAnswerTimeoutMs, &answer);
    // The other one lets its window go: wait until nobody answers there.
    clock.restart();
    while (clock.elapsed() < kOtherDeadlineMs && kalvix::ui::IsPortAlive(port, 100))
        QThread::msleep(50);
    return true;
}

bool CVtlDeviceManagerApp::InitInstance(const std::vector<std::string>& arguments)
{
    // The texts, the menu's words and the window's come from the language
    // pack; without them the program cannot show anything.
    QFile table(m_programFolder + QStringLiteral("Langpack/") + m_language + QStringLiteral("/VtlDeviceManager.tsv"));
    CStringTable::Texts texts;
    if (!table.open(QIODevice::ReadOnly) || !CStringTable::ParseTsv(table.readAll().toStdString(), texts)) {
        AfxMessageBox(kNoLanguagePack, MB_OK | MB_ICONSTOP);
        return false;
    }
    const bool another = TakeMark();
    bool stop = false;
    // Only the first argument without a leading '-' or '/' decides: "-x STOP" stops, "other STOP"
    // does not.
    for (const std::string& argument : arguments)
        if (!argument.empty() && argument[0] != '-' && argument[0] != '/') {
            stop = argument == "STOP";
            break;
        }
    // A path set beforehand through Options() is kept. Loading must come before the window is
    // built, as its constructor reads the last logger type.
    if (m_options.GetFilePath().empty())
        m_options.SetFilePath(CDeviceManagerOptions::DefaultFilePath());
    m_options.Load();
    // Both words are copied into the menu source, since the texts are moved into the window
    // further down.
    const std::string open = texts.count(16) != 0 ? texts[16] : "&Open";
    const std::string exit = texts.count(17) != 0 ? texts[17] : "E&xit";
    CSystemTray::SetMenuSource([open, exit](UINT id, QMenu& menu) {
        if (id != CVtlDeviceManagerDlg::kTrayMenu)
            return false;
        menu.addAction(QString::fromStdString(open))->setData(CVtlDeviceManagerDlg::kOpenCommand);
        menu.addAction(QString::fromStdString(exit))->setData(CVtlDeviceManagerDlg::kExitCommand);
        return true;
    });
    // This must come before Listen, because both processes use the same port name.
    if (another)
        CloseOtherDeviceManager();
    // "STOP" only closes the one running: no window of its own.
    if (stop)
        return false;
    m_window = std::make_unique<CVtlDeviceManagerDlg>(m_options, std::move(texts), m_programFolder);
    m_window->EnsureInitialised();
    m_window->Listen(WindowPortName());
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        m_notices.emplace_back("VtlDeviceManager: this desktop has no notification area, so the device manager "
                               "shows no icon; it opens its window when a logger is plugged into USB. "
                               "\"VtlDeviceManager STOP\" ends it.");
    if (!m_window->StartMonitor())
        m_notices.emplace_back("VtlDeviceManager: the computer's device events cannot be received (udev is not "
                               "available), so a logger plugged into USB is not noticed.");
    for (const std::string& notice : m_notices)
        std::fprintf(stderr, "%s\n", notice.c_str());
    return true;
}

int CVtlDeviceManagerApp::ExitInstance()
{
    // The tray menu's exit command does not save by itself; this call covers that way out.
    m_options.Save();
    return 0;
}
