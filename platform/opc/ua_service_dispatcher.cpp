/*
 * Picks the service by the type id at the start of the body, then lets it read on from where the
 * shared header ended.
 */
#include "platform/opc/ua_service_dispatcher.h"

#include "platform/opc/ua_status_codes.h"

void CUaServiceDispatcher::Register(uint32_t requestTypeId, Service service)
{
    // A second registration for the same id replaces the first.
    m_services[requestTypeId] = std::move(service);
}

std::vector<uint8_t> CUaServiceDispatcher::Handle(const std::vector<uint8_t>& request, uint32_t channelId,
                                                  uint32_t requestId) const
{
    CUaBinaryReader reader(request);
    const uint32_t typeId = UaReadMessageTypeId(reader);
    SUaRequestHeader header = UaReadRequestHeader(reader);
    header.channelId = channelId;
    header.requestId = requestId;
    // With no header decoded there is no handle to echo, so 0 is sent.
    if (!reader.Ok())
        return UaEncodeServiceFault(0, reader.Status());
    const auto found = m_services.find(typeId);
    if (found == m_services.end())
        return UaEncodeServiceFault(header.requestHandle, kUaBadServiceUnsupported);
    CUaBinaryWriter response;
    found->second(header, reader, response);
    // Anything the service has already written is dropped for the fault.
    if (!reader.Ok())
        return UaEncodeServiceFault(header.requestHandle, reader.Status());
    return response.Take();
}
