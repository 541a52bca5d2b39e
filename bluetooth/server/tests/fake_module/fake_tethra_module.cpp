// The fake plug-in as a plug-in file: the server's process tests put it in
// their program folder's "plugins" as libTethra10.so (or 8, 7). Its stack
// reads the script "fake_bluetooth.ini" beside the server.
#include "../support/fake_bluetooth_stack.h"
#include "../support/fake_bt_plugin.h"

#include <QCoreApplication>

class FakeTethraFactory : public BTInterfaceFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BTInterfaceFactory_iid)
    Q_INTERFACES(BTInterfaceFactory)
public:
    BTInterface* create(QObject*) override
    {
        static const bool loaded = [] {
            FakeBluetoothStack::instance().loadScript(QCoreApplication::applicationDirPath() + "/fake_bluetooth.ini");
            return true;
        }();
        Q_UNUSED(loaded);
        return new FakeBTPlugin;
    }
};

#include "fake_tethra_module.moc"
