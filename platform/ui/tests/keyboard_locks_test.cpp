// The lock keys read from the keyboards' lights: any keyboard with its light
// on counts; an unreadable or garbled light and a missing folder count as off.
#include "platform/ui/keyboard_locks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace keyboard_locks_test {

void WriteLight(const QTemporaryDir& root, const char* name, const char* brightness)
{
    ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(name)));
    if (brightness == nullptr)
        return;
    QFile file(root.filePath(QString::fromLatin1(name) + QStringLiteral("/brightness")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(brightness);
}

TEST(KeyboardLocks, AnyKeyboardsLightTellsTheLock)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    WriteLight(root, "input3::capslock", "0\n");
    WriteLight(root, "input7::capslock", "1\n");   // a second keyboard
    WriteLight(root, "input3::numlock", "0\n");
    WriteLight(root, "input3::scrolllock", "junk");
    WriteLight(root, "input7::scrolllock", nullptr);   // no brightness file
    WriteLight(root, "phy0-led", "1\n");
    EXPECT_TRUE(IsKeyboardLockOn(EKeyboardLock::Caps, root.path()));
    EXPECT_FALSE(IsKeyboardLockOn(EKeyboardLock::Num, root.path()));
    EXPECT_FALSE(IsKeyboardLockOn(EKeyboardLock::Scroll, root.path()));
    EXPECT_FALSE(IsKeyboardLockOn(EKeyboardLock::Caps, root.filePath(QStringLiteral("missing"))));
}

} // namespace keyboard_locks_test
