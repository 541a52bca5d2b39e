// Postrel: hands one file, text, address and subject to the desktop's mail
// client. Ends with status 0 whatever happened.
#include "postrel/postrel_app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    CPostrelApp().InitInstance(arguments);
    return 0;
}
