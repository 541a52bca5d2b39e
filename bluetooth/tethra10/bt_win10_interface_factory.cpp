// The plug-in file libTethra10.so: its root object makes QBTWin10Plugin
// objects.
#include "q_bt_win10_plugin.h"

class BTWin10InterfaceFactory : public BTInterfaceFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BTInterfaceFactory_iid)
    Q_INTERFACES(BTInterfaceFactory)
public:
    BTInterface* create(QObject*) override { return new QBTWin10Plugin; }
};

#include "bt_win10_interface_factory.moc"
