#pragma once
// Mivex: registers the main program as the OPC DA server through the OPC
// server kit in the folder it runs in. It always ends with exit code 42.

#include <string>

namespace mivex {

constexpr int kExitCode = 42;
constexpr const char* kKitFile = "WtOPCSvr.so";
constexpr const char* kNoKitMessage = "Failed to open WtOPCSvr.dll";
constexpr const char* kServerName = "Vantrel Server";
constexpr const char* kServerDescription = "Vantrel Zentrio OPC Server";
constexpr const char* kMainProgram = "Kalvix";

// Registers from the folder (the current folder when empty); the exit code.
int Register(const std::string& folder);

}  // namespace mivex
