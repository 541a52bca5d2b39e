#include "platform/ui/keyboard_locks.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

bool IsKeyboardLockOn(EKeyboardLock lock)
{
    return IsKeyboardLockOn(lock, QStringLiteral("/sys/class/leds"));
}

bool IsKeyboardLockOn(EKeyboardLock lock, const QString& ledFolder)
{
    // Each keyboard has one light per lock, named "<device>::<lock>"; its
    // "brightness" file holds 0 while the lock is off.
    const char* suffix = lock == EKeyboardLock::Caps ? "*::capslock" : lock == EKeyboardLock::Num ? "*::numlock"
                                                                                                  : "*::scrolllock";
    const QDir folder(ledFolder);
    const QStringList lights = folder.entryList({QString::fromLatin1(suffix)}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& light : lights) {
        QFile brightness(folder.filePath(light + QStringLiteral("/brightness")));
        if (!brightness.open(QIODevice::ReadOnly))
            continue;
        bool number = false;
        const int level = QString::fromLatin1(brightness.read(16)).trimmed().toInt(&number);
        if (number && level > 0)
            return true;
    }
    return false;
}
