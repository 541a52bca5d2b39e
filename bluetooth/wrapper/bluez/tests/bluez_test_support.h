#pragma once
// What the BlueZ layer's tests share: the application, waiting while the
// event loop runs, and a fake BlueZ: a private bus started once for the
// program, with python3-dbusmock's bluez5 template on it as the system bus.

#include <QString>
#include <QVariantList>

#include <functional>

#include "bluetooth/wrapper/tests/support/test_event_loop.h"

inline void EnsureBluezTestApplication()
{
    EnsureTestApplication();
}
inline bool SpinFor(const std::function<bool()>& condition, int ms)
{
    return SpinUntil(condition, ms);
}

class FakeBluez
{
public:
    // Starts the bus and the mock on first use; false when they cannot run
    // here (the tests that need them are skipped then).
    static bool Available();
    // Removes every adapter and device.
    static void Reset();
    static QString AddAdapter(const QString& name);
    static QString AddDevice(const QString& adapter, const QString& address, const QString& name);
    // A method call on the mock's org.bluez service.
    static QVariantList Call(const QString& path, const QString& interface, const QString& method,
                             const QVariantList& arguments = {});
};
