#pragma once
// The server's log files: with LogToFile on, every Qt message becomes one
// line of "logFile.txt" (time;level;file;function.line;category;thread;text),
// the three previous files kept as "logFile1.txt" to "logFile3.txt". Every
// message is passed on to the handler that was installed before.

#include <QDateTime>
#include <QString>

class ServerLog
{
public:
    // The folder of the log files (created when missing).
    static void setFolder(const QString& folder);
    static QString folder();
    // Closes the current file, shifts the older ones (logFile3.txt dropped)
    // and starts an empty logFile.txt.
    static void rotate();
    // Installs the file handler; the previous one keeps receiving messages.
    static void install();
    // Removes the file handler again (tests) and closes the file.
    static void uninstall();
    // Milliseconds from now to the next local midnight.
    static qint64 msUntilMidnight(const QDateTime& now);
    // One line of the file for a message (without the line break).
    static QString formatLine(QtMsgType type, const QMessageLogContext& context, const QString& text,
                              const QDateTime& when);
};
