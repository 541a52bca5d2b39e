/*
 * Starts a private D-Bus daemon, runs the mock BlueZ service on it and steers that mock by method
 * calls. Available has to come first, before anything in the process uses the system bus, because
 * Qt keeps the system bus connection it first made. If a step of the start fails, running stays
 * false.
 */
#include "bluez_test_support.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cstdlib>

namespace {

struct SMockBus {
    QProcess daemon;
    QProcess mock;
    bool running = false;

    SMockBus()
    {
        // The daemon prints its address on standard output, where it is read below; --nofork keeps
        // it a direct child, so that kill reaches it.
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000))
            return;
        const QByteArray address = daemon.readLine().trimmed();
        if (address.isEmpty())
            return;
        // Our code talks to "the system bus": this one.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SYSTEM_BUS_ADDRESS", QString::fromLatin1(address));
        mock.setProcessEnvironment(environment);
        mock.start("/usr/bin/python3", {"-m", "dbusmock", "--system", "--template", "bluez5"});
        if (!mock.waitForStarted(5000))
            return;
        QElapsedTimer timer;
        timer.start();
        // A started process has not yet claimed its bus name, so the name is polled every 50 ms
        // for up to 10 seconds.
        while (timer.elapsed() < 10000) {
            QDBusConnectionInterface* bus = QDBusConnection::systemBus().interface();
            if (bus != nullptr && bus->isServiceRegistered("org.bluez"))
                break;
            QThread::msleep(50);
        }
        // Asked again because the loop also ends when the time is up.
        running = QDBusConnection::systemBus().interface() != nullptr
                  && QDBusConnection::systemBus().interface()->isServiceRegistered("org.bluez");
    }
    ~SMockBus()
    {
        mock.kill();
        mock.waitForFinished(2000);
        daemon.kill();
        daemon.waitForFinished(2000);
    }
};

SMockBus& Bus()
{
    // Built on the first call and destroyed at program exit, which stops both processes.
    static SMockBus bus;
    return bus;
}

}  // namespace

bool FakeBluez::Available()
{
    EnsureBluezTestApplication();
    return Bus().running;
}

QVariantList FakeBluez::Call(const QString& path, const QString& interface, const QString& method,
                             const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall("org.bluez", path, interface, method);
    call.setArguments(arguments);
    // Blocks for up to 5 seconds and does not look at the reply's type. With no arguments in it,
    // the Add functions return an empty string.
    return QDBusConnection::systemBus().call(call, QDBus::Block, 5000).arguments();
}

void FakeBluez::Reset()
{
    // Only these two names are removed, so tests should add their adapters as hci0 or hci1.
    for (const char* adapter : {"hci0", "hci1"})
        Call("/", "org.bluez.Mock", "RemoveAdapterWithDevices", {QString(adapter)});
}

QString FakeBluez::AddAdapter(const QString& name)
{
    return Call("/", "org.bluez.Mock", "AddAdapter", {name, QString("kalvix-test")}).value(0).toString();
}

QString FakeBluez::AddDevice(const QString& adapter, const QString& address, const QString& name)
{
    return Call("/", "org.bluez.Mock", "AddDevice", {adapter, address, name}).value(0).toString();
}
