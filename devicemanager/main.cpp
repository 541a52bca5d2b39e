// VtlDeviceManager: waits in the tray for a logger plugged into USB and
// hands it to the main program for download or reset.
#include "devicemanager/vtl_device_manager_app.h"
#include "devicemanager/vtl_device_manager_dlg.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    CVtlDeviceManagerApp app(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    if (!app.InitInstance(arguments))
        return app.ExitInstance();
    QObject::connect(app.GetMainWindow(), &QDialog::finished, &application, &QCoreApplication::quit);
    application.exec();
    return app.ExitInstance();
}
