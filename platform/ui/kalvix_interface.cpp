#include "platform/ui/kalvix_interface.h"

#include "platform/afx/afxstring.h"
#include "platform/ui/message_port.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using kalvix::ui::ToQString;

namespace {

int g_markFd = -1;

bool SameFile(int fd, const QByteArray& path)
{
    struct stat byFd {}, byPath {};
    if (fstat(fd, &byFd) != 0 || stat(path.constData(), &byPath) != 0)
        return false;
    return byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
}

void ReleaseAtExit()
{
    CKalvixInterface::ReleaseRunningMark();
}

} // namespace

const SKalvixMessages& SKalvixMessages::Get()
{
    static const SKalvixMessages messages{
        RegisterWindowMessage(kKalvixIdentityMessage),
        RegisterWindowMessage(kKalvixCanDoCommsMessage),
        RegisterWindowMessage(kKalvixCanActivateMessage),
        RegisterWindowMessage(kKalvixStartDownloadMessage),
        RegisterWindowMessage(kKalvixStartResetMessage),
        RegisterWindowMessage(kKalvixActivateMessage),
    };
    return messages;
}

namespace {

// A folder of this user's own: created with mode 0700 when missing, refused
// when it is a link, belongs to someone else or others may write into it, so
// nobody else can plant the mark or the socket there.
bool PrivateFolder(const QByteArray& path)
{
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    if ((info.st_mode & 0077) != 0 && chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

QString CKalvixInterface::RuntimeFolder()
{
    for (const char* name : {"KALVIX_RUNTIME_DIR", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        if (value && *value && QFileInfo(QString::fromLocal8Bit(value)).isDir())
            return QString::fromLocal8Bit(value);
    }
    // No runtime folder from the session: one of our own in the shared
    // temporary folder, else in the home folder.
    const QString shared = QDir::tempPath() + QStringLiteral("/kalvix-runtime-") + QString::number(getuid());
    if (PrivateFolder(QFile::encodeName(shared)))
        return shared;
    const QString home = QDir::homePath() + QStringLiteral("/.kalvix-runtime");
    PrivateFolder(QFile::encodeName(home));
    return home;
}

QString CKalvixInterface::SessionKey()
{
    QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qgetenv("DISPLAY");
    if (display.isEmpty())
        display = "console";
    QString key;
    for (const char c : display)
        key += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-') ? QChar(c)
                                                                                                : QChar('_');
    // FNV-1a of the home folder: the same in every program of the session.
    std::uint32_t hash = 2166136261u;
    for (const char c : QFile::encodeName(QDir::homePath())) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return key + QLatin1Char('-') + QString::number(hash, 16).rightJustified(8, QLatin1Char('0'));
}

QString CKalvixInterface::SessionFilePath(const char* base, const char* suffix)
{
    return RuntimeFolder() + QLatin1Char('/') + QLatin1String(base) + QLatin1Char('-') + SessionKey() +
           QLatin1String(suffix);
}

QString CKalvixInterface::LockFilePath()
{
    return SessionFilePath(kKalvixMutexName, ".lock");
}

QString CKalvixInterface::WindowPortName()
{
    return SessionFilePath(kKalvixMutexName, ".sock");
}

BOOL CKalvixInterface::IsProgramRunning(BOOL probeOnly)
{
    const QByteArray path = QFile::encodeName(LockFilePath());
    if (probeOnly) {
        // Never creates the file: without it nobody runs.
        const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return FALSE;
        const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        close(fd);   // also drops the shared lock
        return held ? TRUE : FALSE;
    }
    if (g_markFd >= 0)
        return FALSE;   // this process holds the mark already
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return FALSE;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(fd);
            if (error != EWOULDBLOCK)
                return FALSE;
            // A probe holds its shared lock only for an instant; the holder
            // of the mark keeps it. Look again before giving up.
            if (attempt < 2) {
                QThread::msleep(20);
                continue;
            }
            return TRUE;
        }
        // The file may have been removed by a holder that just ended; the
        // lock only counts on the file the name refers to now.
        if (!SameFile(fd, path)) {
            close(fd);
            continue;
        }
        g_markFd = fd;
        static bool registered = false;
        if (!registered) {
            registered = true;
            std::atexit(ReleaseAtExit);
        }
        return FALSE;
    }
    return FALSE;
}

void CKalvixInterface::ReleaseRunningMark()
{
    if (g_markFd < 0)
        return;
    // Remove the name while still holding the lock, so nobody locks a file
    // that is about to go away.
    const QByteArray path = QFile::encodeName(LockFilePath());
    if (SameFile(g_markFd, path))
        unlink(path.constData());
    close(g_markFd);
    g_markFd = -1;
}

bool CKalvixInterface::HoldsRunningMark()
{
    return g_markFd >= 0;
}

KalvixWindow CKalvixInterface::FindRunningWindow(const KalvixWindow& passOver)
{
    const QString port = WindowPortName();
    if (port == passOver)
        return passOver;
    const UINT identity = SKalvixMessages::Get().identity;
    LRESULT answer = 0;
    if (kalvix::ui::SendMessageTimeout(port, identity, 0, 0, kAnswerTimeoutMs, &answer) &&
        answer == static_cast<LRESULT>(identity))
        return port;
    return passOver;
}

KalvixWindow CKalvixInterface::FindRunningProgram()
{
    m_window = FindRunningWindow(KalvixWindow());
    return m_window;
}

LRESULT CKalvixInterface::Query(UINT message)
{
    if (m_window.isEmpty())
        return 0;
    LRESULT answer = 0;
    if (!kalvix::ui::SendMessageTimeout(m_window, message, 0, 0, kAnswerTimeoutMs, &answer))
        return 0;
    return answer;
}

LRESULT CKalvixInterface::CanDoComms()
{
    return Query(SKalvixMessages::Get().canDoComms);
}

LRESULT CKalvixInterface::CanActivate()
{
    return Query(SKalvixMessages::Get().canActivate);
}

BOOL CKalvixInterface::StartDownload()
{
    if (!CanDoComms())
        return FALSE;
    return kalvix::ui::PostMessageTo(m_window, SKalvixMessages::Get().startDownload, 0, 0);
}

BOOL CKalvixInterface::StartReset()
{
    if (!CanDoComms())
        return FALSE;
    return kalvix::ui::PostMessageTo(m_window, SKalvixMessages::Get().startReset, 0, 0);
}

BOOL CKalvixInterface::BringToFront()
{
    if (m_window.isEmpty() || !kalvix::ui::IsPortAlive(m_window, kAnswerTimeoutMs))
        return FALSE;
    kalvix::ui::PostMessageTo(m_window, SKalvixMessages::Get().activate, 0, 0);
    return TRUE;
}

BOOL CKalvixInterface::SendFileToWindow(const KalvixWindow& window, const CString& path)
{
    if (window.isEmpty())
        return FALSE;
    // The running program takes the text "KALVIX-" and the path, with its
    // terminating zero, and opens that file.
    std::string text = std::string("KALVIX-") + static_cast<const char*>(path);
    text.push_back('\0');
    LRESULT result = 0;
    return kalvix::ui::SendCopyData(window, 0, text, 2000, &result);
}

BOOL CKalvixInterface::StartProgram(const CString& path, const CString& parameters, int& error)
{
    error = -1;
    const QString program = ToQString(path);
    const QFileInfo info(program);
    if (!info.exists()) {
        error = 2;
        return FALSE;
    }
    if (!info.isExecutable() || info.isDir()) {
        error = 5;
        return FALSE;
    }
    const QStringList arguments = QProcess::splitCommand(ToQString(parameters));
    if (!QProcess::startDetached(program, arguments)) {
        error = 31;
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- server

CKalvixInterfaceServer::CKalvixInterfaceServer(QObject* mainWindow) : m_window(mainWindow)
{
    const UINT identity = SKalvixMessages::Get().identity;
    kalvix::ui::OnWindowMessage(m_window, identity,
                                [identity](CWindowMessageEvent&) { return static_cast<LRESULT>(identity); });
}

CKalvixInterfaceServer::~CKalvixInterfaceServer()
{
    Stop();
}

bool CKalvixInterfaceServer::Start()
{
    return Start(CKalvixInterface::WindowPortName());
}

bool CKalvixInterfaceServer::Start(const QString& portName)
{
    m_port = std::make_unique<kalvix::ui::CMessagePort>(m_window);
    if (!m_port->Listen(portName)) {
        m_port.reset();
        return false;
    }
    return true;
}

void CKalvixInterfaceServer::Stop()
{
    m_port.reset();
}

QString CKalvixInterfaceServer::GetPortName() const
{
    return m_port ? m_port->GetName() : QString();
}
