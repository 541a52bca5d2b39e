#pragma once
// The discovery services: GetEndpoints names one endpoint (security None, an
// anonymous user token) at the URL the client asked with, FindServers names
// this server.

#include "platform/opc/ua_service_dispatcher.h"

#include <string>

constexpr uint32_t kUaFindServersRequestId = 422;
constexpr uint32_t kUaFindServersResponseId = 425;
constexpr uint32_t kUaGetEndpointsRequestId = 428;
constexpr uint32_t kUaGetEndpointsResponseId = 431;

extern const char* const kUaTransportProfileBinary;
extern const char* const kUaAnonymousPolicyId;

struct SUaApplicationDescription {
    std::string applicationUri;
    std::string productUri;
    std::string applicationName;
    std::string discoveryUrl;   // used when the client names none
};

void UaWriteApplicationDescription(CUaBinaryWriter& writer, const SUaApplicationDescription& server,
                                   const std::string& discoveryUrl);
// The one endpoint: security None, an anonymous user token.
void UaWriteEndpointDescription(CUaBinaryWriter& writer, const SUaApplicationDescription& server,
                                const std::string& url);
// Registers both services with the dispatcher.
void UaRegisterDiscoveryServices(CUaServiceDispatcher& dispatcher, const SUaApplicationDescription& server);
