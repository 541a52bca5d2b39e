#pragma once
// The services that read the address space for a session: Browse and
// BrowseNext (with continuation points kept by the session), Read of every
// attribute, and Write, which answers BadNotWritable for every node (the
// nodes are read-only).

#include "platform/opc/ua_service_dispatcher.h"

#include <cstdint>

class CUaAddressSpace;
class CUaSessionManager;

constexpr uint32_t kUaBrowseRequestId = 527;
constexpr uint32_t kUaBrowseResponseId = 530;
constexpr uint32_t kUaBrowseNextRequestId = 533;
constexpr uint32_t kUaBrowseNextResponseId = 536;
constexpr uint32_t kUaReadRequestId = 631;
constexpr uint32_t kUaReadResponseId = 634;
constexpr uint32_t kUaWriteRequestId = 673;
constexpr uint32_t kUaWriteResponseId = 676;

// Most operations of one request, most references of one browse result and
// of all the results of one Browse.
constexpr uint32_t kUaMaxNodesPerRequest = 1000;
constexpr uint32_t kUaMaxReferencesPerNode = 1000;
constexpr uint32_t kUaMaxReferencesPerRequest = 10000;

// The count of a request's operations: 0 (BadNothingToDo) and more than
// kUaMaxNodesPerRequest (BadTooManyOperations) set `status` to a fault.
uint32_t UaReadOperationCount(CUaBinaryReader& request, std::size_t minSize, uint32_t& status);

void UaRegisterNodeServices(CUaServiceDispatcher& dispatcher, CUaSessionManager& sessions,
                            const CUaAddressSpace& space);
