#include "platform/opc/ua_discovery_services.h"

#include "platform/opc/ua_secure_channel.h"
#include "platform/opc/ua_status_codes.h"

const char* const kUaTransportProfileBinary = "http://opcfoundation.org/UA-Profile/Transport/uatcp-uasc-uabinary";
const char* const kUaAnonymousPolicyId = "anonymous";

namespace {

// Reads an array of Strings and drops it.
void SkipStrings(CUaBinaryReader& reader)
{
    const uint32_t n = reader.ReadArrayLength(4);
    for (uint32_t i = 0; i < n && reader.Ok(); ++i)
        reader.ReadString();
}

} // namespace

void UaWriteApplicationDescription(CUaBinaryWriter& writer, const SUaApplicationDescription& server,
                                   const std::string& discoveryUrl)
{
    writer.WriteString(server.applicationUri);
    writer.WriteString(server.productUri);
    writer.WriteLocalizedText(SUaLocalizedText{"", server.applicationName});
    writer.WriteInt32(0);   // application type: server
    writer.WriteNullString();   // gateway server URI
    writer.WriteNullString();   // discovery profile URI
    writer.WriteInt32(1);
    writer.WriteString(discoveryUrl);
}

void UaWriteEndpointDescription(CUaBinaryWriter& writer, const SUaApplicationDescription& server,
                                const std::string& url)
{
    writer.WriteString(url);
    UaWriteApplicationDescription(writer, server, url);
    writer.WriteNullString();   // no server certificate
    writer.WriteInt32(1);       // security mode None
    writer.WriteString(kUaSecurityPolicyNone);
    writer.WriteInt32(1);       // one user token policy: anonymous
    writer.WriteString(kUaAnonymousPolicyId);
    writer.WriteInt32(0);
    writer.WriteNullString();
    writer.WriteNullString();
    writer.WriteNullString();
    writer.WriteString(kUaTransportProfileBinary);
    writer.WriteByte(0);        // security level
}

void UaRegisterDiscoveryServices(CUaServiceDispatcher& dispatcher, const SUaApplicationDescription& server)
{
    dispatcher.Register(kUaGetEndpointsRequestId, [server](const SUaRequestHeader& header, CUaBinaryReader& request,
                                                          CUaBinaryWriter& response) {
        std::string url = request.ReadString();
        SkipStrings(request);   // locale ids
        SkipStrings(request);   // profile URIs
        if (!request.Ok())
            return;
        if (url.empty())
            url = server.discoveryUrl;
        UaWriteMessageTypeId(response, kUaGetEndpointsResponseId);
        UaWriteResponseHeader(response, SUaResponseHeader{UaDateTimeNow(), header.requestHandle, kUaGood});
        response.WriteInt32(1);
        UaWriteEndpointDescription(response, server, url);
    });
    dispatcher.Register(kUaFindServersRequestId, [server](const SUaRequestHeader& header, CUaBinaryReader& request,
                                                         CUaBinaryWriter& response) {
        std::string url = request.ReadString();
        SkipStrings(request);   // locale ids
        SkipStrings(request);   // server URIs
        if (!request.Ok())
            return;
        if (url.empty())
            url = server.discoveryUrl;
        UaWriteMessageTypeId(response, kUaFindServersResponseId);
        UaWriteResponseHeader(response, SUaResponseHeader{UaDateTimeNow(), header.requestHandle, kUaGood});
        response.WriteInt32(1);
        UaWriteApplicationDescription(response, server, url);
    });
}
