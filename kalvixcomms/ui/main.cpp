// KalvixComms: the technicians' service program. Without a tool it ends a
// Bluetooth server that the main program no longer uses and tells by its
// exit status whether the server is gone (1) or not (0).
#include "kalvixcomms/ui/kalvix_comms_app.h"

#include <QApplication>

#include <cstdio>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // What the program is and how it is called are told without a window
    // (on a machine without a display too).
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            std::fputs(kalvixcomms::UsageText().c_str(), stdout);
            return 0;
        }
        if (word == "--version") {
            std::printf("KalvixComms %s\n", KALVIX_VERSION_TEXT);
            return 0;
        }
    }
    QApplication application(argc, argv);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    kalvixcomms::CKalvixCommsApp app;
    app.InitInstance(arguments);
    return app.ExitInstance();
}
