// The keyboard's lock keys (caps, num, scroll lock) as the keyboards' lights
// show them; the status bar's lock indicators read them.
#pragma once

class QString;

enum class EKeyboardLock { Caps, Num, Scroll };

// True when the lock's light is on on any keyboard; false when it is off or
// the system does not tell. The folder of the lights is "/sys/class/leds"
// unless another one is given (tests).
bool IsKeyboardLockOn(EKeyboardLock lock);
bool IsKeyboardLockOn(EKeyboardLock lock, const QString& ledFolder);
