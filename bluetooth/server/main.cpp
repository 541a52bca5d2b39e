// VtlBTServer: serves the computer's Bluetooth loggers to the suite's
// programs over a local TCP protocol with UDP notices, through one Bluetooth
// plug-in from the "plugins" folder beside it.
#include "bt_service_dialog.h"
#include "server_log.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QCoreApplication::setOrganizationName("Vantrel");
    QCoreApplication::setOrganizationDomain("vantrel.example");
    QCoreApplication::setApplicationName("VtlBTServer");
    QCoreApplication::setApplicationVersion("1.0.0.0");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules("qt.bluetooth.*=true");
    QApplication::setQuitOnLastWindowClosed(false);

    int code = 0;
    {
        BTServiceDialog dialog;
        // The program that starts the server names the port its client
        // connects to.
        dialog.setPortOverride(BTServiceDialog::portArgument(QCoreApplication::arguments()));
        dialog.readSettings();
        if (dialog.logToFile()) {
            ServerLog::setFolder(BTServiceDialog::logFolder());
            ServerLog::rotate();
            ServerLog::install();
        }
        QTimer::singleShot(100, &dialog, &BTServiceDialog::start);
        code = app.exec();
        if (dialog.exitCode() != 0)
            code = dialog.exitCode();
    }
    return code;
}
