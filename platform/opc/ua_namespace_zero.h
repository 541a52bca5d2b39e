#pragma once
// The standard nodes generic clients read first: the Root, Objects, Types and
// Views folders, the Server object with its server and namespace arrays and
// its status, and the reference, object, variable and data types those nodes
// name.

#include <cstdint>
#include <string>

class CUaAddressSpace;

struct SUaServerIdentity {
    std::string applicationUri;
    std::string productUri;
    std::string applicationName;
    std::string manufacturerName;
    std::string productName;
    std::string softwareVersion;
    std::string buildNumber;
    std::string namespaceUri;   // namespace index 1
    int64_t buildDate = 0;      // DateTime ticks
};

void UaBuildNamespaceZero(CUaAddressSpace& space, const SUaServerIdentity& identity);
