// setup: the language launcher of the installation media.
#include "install/launcher/launcher.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CLauncherApp app(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    if (app.InitInstance())
        application.exec();
    return app.ExitInstance();
}
