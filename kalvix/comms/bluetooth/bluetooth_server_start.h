#pragma once
// Starting the Bluetooth server program: folder + "/" + file name, run in
// its folder, with the port its clients connect to ("--port N") and its input
// and output left as they are.

#include <atomic>
#include <memory>
#include <string>

// What a start reports; shared with the watcher that reaps the program, which
// may outlive the caller.
struct SBtServerLaunch {
    // 0 not yet, 1 spawn called, 2 running (the program got a process id),
    // 3 ended again.
    std::atomic<int> launchStatus{0};
    std::atomic<bool> started{false};
    std::atomic<int> exitCode{0};
    std::atomic<int> pid{-1};
};

// The exit code of a server that could not listen on its port.
constexpr int kBtServerExitCannotListen = 3;

// Starts the program, to listen on the port (none named when 0). The launch
// record is updated by a watcher thread when the program ends (its exit code
// kept). False when it could not be started.
bool StartBluetoothServer(const std::string& folder, const std::string& fileName, int port = 0,
                          std::shared_ptr<SBtServerLaunch>* launchOut = nullptr);
// The launch of the last start, or null.
std::shared_ptr<SBtServerLaunch> LastBluetoothServerLaunch();

// The server program the settings name. Settings written for Windows name a
// folder such as "C:\Vantrel\VtlBTServer" and a file name in any case,
// with or without ".exe": the program is the file of that name, in any case,
// in the folder when it is a local one that holds it, else in the program
// folder. The settings' own values when neither holds it.
struct SBtServerProgram {
    std::string folder;
    std::string fileName;
};
SBtServerProgram FindBluetoothServerProgram(const std::string& folder, const std::string& fileName,
                                            const std::string& programFolder);
