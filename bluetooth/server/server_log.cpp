#include "server_log.h"

#include <QDir>
#include <QFile>
#include <mutex>
#include <QTextStream>
#include <QThread>

namespace {

std::mutex g_logMutex;
QString g_folder = QStringLiteral(".");
QFile* g_file = nullptr;
QTextStream* g_stream = nullptr;
QtMessageHandler g_previous = nullptr;
bool g_installed = false;

QString pathOf(const char* name)
{
    return g_folder + "/" + QLatin1String(name);
}

void closeLocked()
{
    delete g_stream;
    g_stream = nullptr;
    if (g_file != nullptr) {
        g_file->flush();
        g_file->close();
        delete g_file;
        g_file = nullptr;
    }
}

// A new current file after a rotation; the current one continued when a
// handler starts writing without one.
void openLocked(QIODevice::OpenMode mode)
{
    g_file = new QFile(pathOf("logFile.txt"));
    g_file->open(QIODevice::WriteOnly | QIODevice::Text | mode);
    g_stream = new QTextStream(g_file);
}

const char* levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "DBG";
    case QtWarningMsg:
        return "WRN";
    case QtCriticalMsg:
        return "CRT";
    case QtFatalMsg:
        return "FTL";
    case QtInfoMsg:
        return "INF";
    }
    return "DBG";
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QString passed = text;
    {
        std::lock_guard<std::mutex> guard(g_logMutex);
        if (g_stream == nullptr)
            openLocked(QIODevice::Append);
        if (g_file->isOpen()) {
            *g_stream << ServerLog::formatLine(type, context, text, QDateTime::currentDateTime()) << '\n';
            g_stream->flush();
        }
        if (text.startsWith("QObject: Cannot create children"))
            passed = "+++" + text;
    }
    if (g_previous != nullptr)
        g_previous(type, context, passed);
}

}  // namespace

void ServerLog::setFolder(const QString& folder)
{
    std::lock_guard<std::mutex> guard(g_logMutex);
    QDir().mkpath(folder);
    g_folder = folder;
}

QString ServerLog::folder()
{
    std::lock_guard<std::mutex> guard(g_logMutex);
    return g_folder;
}

void ServerLog::rotate()
{
    std::lock_guard<std::mutex> guard(g_logMutex);
    closeLocked();
    QFile::remove(pathOf("logFile3.txt"));
    QFile::rename(pathOf("logFile2.txt"), pathOf("logFile3.txt"));
    QFile::rename(pathOf("logFile1.txt"), pathOf("logFile2.txt"));
    QFile::rename(pathOf("logFile.txt"), pathOf("logFile1.txt"));
    openLocked(QIODevice::Truncate);
}

void ServerLog::install()
{
    if (g_installed)
        return;
    g_installed = true;
    g_previous = qInstallMessageHandler(handleMessage);
}

void ServerLog::uninstall()
{
    if (!g_installed)
        return;
    qInstallMessageHandler(g_previous);
    g_installed = false;
    std::lock_guard<std::mutex> guard(g_logMutex);
    closeLocked();
}

qint64 ServerLog::msUntilMidnight(const QDateTime& now)
{
    const QDateTime midnight(now.date(), QTime(0, 0));
    qint64 ms = now.msecsTo(midnight);
    if (ms < 0)
        ms += 86400000;
    return ms;
}

QString ServerLog::formatLine(QtMsgType type, const QMessageLogContext& context, const QString& text,
                              const QDateTime& when)
{
    return QString("%1;%2;%3;%4.%5;%6;%7/0x%8;%9")
        .arg(when.toString("yyyy-MM-dd hh:mm:ss.zzz"), QLatin1String(levelOf(type)),
             QLatin1String(context.file != nullptr ? context.file : ""),
             QLatin1String(context.function != nullptr ? context.function : ""))
        .arg(context.line)
        .arg(QLatin1String(context.category != nullptr ? context.category : "default"))
        .arg(quint64(reinterpret_cast<quintptr>(QThread::currentThreadId())))
        .arg(quint64(reinterpret_cast<quintptr>(QThread::currentThread())), 0, 16)
        .arg(text);
}
