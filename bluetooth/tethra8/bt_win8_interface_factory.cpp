// The plug-in files libTethra8.so and libTethra7.so: their root object makes
// QBTWin8Plugin objects.
#include "q_bt_win8_plugin.h"

class BTWin8InterfaceFactory : public BTInterfaceFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BTInterfaceFactory_iid)
    Q_INTERFACES(BTInterfaceFactory)
public:
    BTInterface* create(QObject*) override { return new QBTWin8Plugin; }
};

#include "bt_win8_interface_factory.moc"
