// Mivex: run by the installer in the main program's folder; registers the
// main program as the OPC DA server and ends with 42.
#include "install/mivex/mivex.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return mivex::Register(std::string());
}
