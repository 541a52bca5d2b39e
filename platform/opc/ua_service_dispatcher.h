#pragma once
// CUaServiceDispatcher: hands each request body to the service registered
// for its encoding id. A request for a service not registered is answered by
// a ServiceFault with BadServiceUnsupported, one that does not decode by a
// ServiceFault with its Bad status; the connection stays open either way. A
// service that writes nothing answers later (a Publish waiting for
// notifications): the response is then empty.

#include "platform/opc/ua_service_header.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// An answer that goes out later than its request: the body for the message
// `requestId` of the secure channel `channelId`.
struct SUaChannelResponse {
    uint32_t channelId = 0;
    uint32_t requestId = 0;
    std::vector<uint8_t> body;
};

class CUaServiceDispatcher
{
public:
    // Reads the rest of the request after its header and writes the whole
    // response (type id, header, body). A service that finds the request
    // bad fails the reader; the fault is sent in place of its answer.
    using Service = std::function<void(const SUaRequestHeader& header, CUaBinaryReader& request,
                                       CUaBinaryWriter& response)>;

    void Register(uint32_t requestTypeId, Service service);
    // The response body for a request body that came on the secure channel
    // `channelId` in the message `requestId` (as CUaTcpConnection's handler);
    // empty when the service answers later.
    std::vector<uint8_t> Handle(const std::vector<uint8_t>& request, uint32_t channelId = 0,
                                uint32_t requestId = 0) const;

private:
    std::map<uint32_t, Service> m_services;
};
