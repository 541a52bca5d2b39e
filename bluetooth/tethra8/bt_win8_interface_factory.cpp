// The plug-in files libTethra8.so and libTethra7.so: their root object makes
// QBTWin8Plugin objects that name their file (the build gives each file its
// KALVIX_TETHRA_VERSION).
#include "q_bt_win8_plugin.h"

#ifndef KALVIX_TETHRA_VERSION
#define KALVIX_TETHRA_VERSION 8
#endif

class BTWin8InterfaceFactory : public BTInterfaceFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BTInterfaceFactory_iid)
    Q_INTERFACES(BTInterfaceFactory)
public:
    BTInterface* create(QObject*) override { return new QBTWin8Plugin(nullptr, KALVIX_TETHRA_VERSION); }
};

#include "bt_win8_interface_factory.moc"
