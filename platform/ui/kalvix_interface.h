// Finding and driving the running main program from another process (the
// device manager), and marking the main program as running.
//
// The main program marks itself running by holding an advisory lock (flock)
// on a file named after the program's mutex, in the user's runtime folder.
// Its main window answers messages on a local socket next to that file (see
// CKalvixInterfaceServer); a "window" of the running program is the name of
// that socket.
#pragma once

#include "platform/afx/types.h"

#include <QString>

#include <memory>
#include <string_view>

class CString;
class QObject;

namespace kalvix::ui {
class CMessagePort;
}

// Names shared byte for byte by every program that uses this interface.
inline constexpr const char* kKalvixMutexName = "Zentrio-014660A5-8847-489f-9AF3-DB92E7A90BAB";
inline constexpr const char* kKalvixIdentityMessage = "KALVIX: 208B5670-45E9-11d4-AB31-008029661662";
inline constexpr const char* kKalvixCanDoCommsMessage = "KALVIX: Read Can Do Comms";
inline constexpr const char* kKalvixCanActivateMessage = "KALVIX: Read Can Activate";
inline constexpr const char* kKalvixStartDownloadMessage = "KALVIX: Command Start Logger Download";
inline constexpr const char* kKalvixStartResetMessage = "KALVIX: Command Start Logger Reset";
// Asks the running program to come to the front (a window of another
// process cannot be raised from outside on every desktop).
inline constexpr const char* kKalvixActivateMessage = "KALVIX: Activate Main Window";

// The message numbers, registered once per process.
struct SKalvixMessages
{
    UINT identity;
    UINT canDoComms;
    UINT canActivate;
    UINT startDownload;
    UINT startReset;
    UINT activate;
    static const SKalvixMessages& Get();
};

using KalvixWindow = QString;   // empty = no window

class CKalvixInterface
{
public:
    CKalvixInterface() = default;
    virtual ~CKalvixInterface() = default;

    // Probe (probeOnly TRUE): TRUE when a main program holds the mark; leaves
    // nothing behind. Mark (FALSE): takes the mark for the rest of the
    // process's life when nobody holds it, and returns whether another main
    // program held it already.
    static BOOL IsProgramRunning(BOOL probeOnly);
    // The running program's window that answers the identity message, other
    // than the one passed over; the passed window when none answers.
    static KalvixWindow FindRunningWindow(const KalvixWindow& passOver);
    KalvixWindow FindRunningProgram();
    KalvixWindow GetWindow() const { return m_window; }

    // 0 when the window is gone or does not answer within 200 ms.
    LRESULT CanDoComms();
    LRESULT CanActivate();
    BOOL StartDownload();
    BOOL StartReset();
    BOOL BringToFront();
    // Hands a file to the running program to open (as WM_COPYDATA with
    // dwData 0: "KALVIX-", the path and a terminating zero).
    static BOOL SendFileToWindow(const KalvixWindow& window, const CString& path);

    // Starts a program with parameters (split like a command line, no shell).
    // On failure error gets 2 (file not found), 5 (access denied) or 31.
    static BOOL StartProgram(const CString& path, const CString& parameters, int& error);

    // Where the mark and the socket live: $KALVIX_RUNTIME_DIR, else
    // $XDG_RUNTIME_DIR, else a folder of the user's own (mode 0700) in the
    // temporary folder.
    static QString RuntimeFolder();
    // The desktop session a name belongs to: the display and the home
    // folder, so that the same account on another display (or with another
    // home) never finds, nor hands its files to, this session's program.
    // Letters, digits, '.', '_' and '-' only.
    static QString SessionKey();
    // A file of the runtime folder for this session: base, '-', the
    // session key and the suffix.
    static QString SessionFilePath(const char* base, const char* suffix);
    static QString LockFilePath();
    static QString WindowPortName();
    // Gives the mark up (normal exit; tests).
    static void ReleaseRunningMark();
    static bool HoldsRunningMark();

    static constexpr int kAnswerTimeoutMs = 200;

private:
    LRESULT Query(UINT message);
    KalvixWindow m_window;
};

// The main window's side: listens on the program's socket and answers the
// identity message; queries and commands reach the window as messages
// (kalvix::ui::OnWindowMessage), a file handed over arrives as WM_COPYDATA.
class CKalvixInterfaceServer
{
public:
    explicit CKalvixInterfaceServer(QObject* mainWindow);
    ~CKalvixInterfaceServer();
    CKalvixInterfaceServer(const CKalvixInterfaceServer&) = delete;
    CKalvixInterfaceServer& operator=(const CKalvixInterfaceServer&) = delete;

    bool Start();   // listens on CKalvixInterface::WindowPortName()
    bool Start(const QString& portName);
    void Stop();
    QString GetPortName() const;

private:
    QObject* m_window;
    std::unique_ptr<kalvix::ui::CMessagePort> m_port;
};
