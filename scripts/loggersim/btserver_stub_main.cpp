// kalvix-btserver-stub: a Bluetooth server program for tests of starting
// the server. Started in its folder, it listens on the port "--port N" names,
// as the real server does, or else on the one in the file "port" there (0: a
// free port, then written to "port.bound"), serves two simulated loggers ("VT5_1001" and
// "Korb3_1002") and ends when a client asks it to shut down (command 1017,
// --linger MS later),
// on SIGTERM or SIGINT, or after --lifetime seconds (default 60).
#include "bluetooth_server_simulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stopStub = 0;

void OnStubSignal(int)
{
    g_stopStub = 1;
}

}  // namespace

int main(int argc, char** argv)
{
    int lifetime = 60;
    int lingerMs = 0;
    int port = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--lifetime") == 0)
            lifetime = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--linger") == 0)
            lingerMs = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--port") == 0)
            port = std::atoi(argv[i + 1]);
    }
    if (port <= 0) {
        std::ifstream portFile("port");
        if (!(portFile >> port) || port < 0)
            return 4;
    }
    std::signal(SIGTERM, OnStubSignal);
    std::signal(SIGINT, OnStubSignal);
    loggersim::BluetoothServerSimulator server;
    server.AddDevice("VT5_1001", "00:11:22:33:44:55", "vek21-16");
    server.AddDevice("Korb3_1002", "00:11:22:33:44:66", "vek21");
    // A port it cannot listen on ends it with the real server's exit code
    // for that.
    if (!server.Start(port))
        return 3;
    // Port 0: a free one is taken at once (no other program can take it
    // between choosing and listening), and told in "port.bound", written
    // whole before it appears under that name.
    if (port == 0) {
        {
            std::ofstream bound("port.bound.part");
            bound << server.Port() << '\n';
            if (!bound)
                return 6;
        }
        if (std::rename("port.bound.part", "port.bound") != 0)
            return 6;
    }
    bool asked = false;
    for (int tenths = 0; tenths < lifetime * 10 && !g_stopStub; ++tenths)
        if (server.WaitForShutdown(100)) {
            asked = true;
            break;
        }
    server.Stop();
    // A server slow to end: it stays for --linger milliseconds after the
    // shutdown request.
    for (int waited = 0; asked && waited < lingerMs && !g_stopStub; waited += 10)
        usleep(10000);
    return 0;
}
