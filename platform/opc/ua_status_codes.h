/*
 * Gives names to the 32-bit result numbers that services, monitored items and data values carry,
 * with one test for failure. The top bits hold the severity, so a code is compared whole against a
 * name, or by its top bit through UaIsBad. The subscription code returns these values directly as
 * operation results and also stores them as the status of a sample. The list is not in numeric
 * order and a repeated number compiles silently, so search the whole list before adding one.
 */
#pragma once
// The status codes this server sends or checks.

#include <cstdint>

constexpr uint32_t kUaGood = 0x00000000;
// Whatever was updating the value has stopped doing so: the value is the
// last one it gave.
constexpr uint32_t kUaUncertainLastUsableValue = 0x40900000;
constexpr uint32_t kUaBadUnexpectedError = 0x80010000;
constexpr uint32_t kUaBadInternalError = 0x80020000;
constexpr uint32_t kUaBadOutOfMemory = 0x80030000;
constexpr uint32_t kUaBadCommunicationError = 0x80050000;
constexpr uint32_t kUaBadEncodingError = 0x80060000;
constexpr uint32_t kUaBadDecodingError = 0x80070000;
constexpr uint32_t kUaBadEncodingLimitsExceeded = 0x80080000;
constexpr uint32_t kUaBadRequestTooLarge = 0x80B80000;
constexpr uint32_t kUaBadResponseTooLarge = 0x80B90000;
constexpr uint32_t kUaBadTimeout = 0x800A0000;
constexpr uint32_t kUaBadServiceUnsupported = 0x800B0000;
constexpr uint32_t kUaBadShutdown = 0x800C0000;
constexpr uint32_t kUaBadServerNotConnected = 0x800D0000;
constexpr uint32_t kUaBadNothingToDo = 0x800F0000;
constexpr uint32_t kUaBadTooManyOperations = 0x80100000;
constexpr uint32_t kUaBadSecureChannelIdInvalid = 0x80220000;
constexpr uint32_t kUaBadSessionIdInvalid = 0x80250000;
constexpr uint32_t kUaBadSessionClosed = 0x80260000;
constexpr uint32_t kUaBadSessionNotActivated = 0x80270000;
constexpr uint32_t kUaBadNodeIdInvalid = 0x80330000;
constexpr uint32_t kUaBadNodeIdUnknown = 0x80340000;
constexpr uint32_t kUaBadAttributeIdInvalid = 0x80350000;
constexpr uint32_t kUaBadNotConnected = 0x808A0000;
constexpr uint32_t kUaBadNotWritable = 0x803B0000;
constexpr uint32_t kUaBadContinuationPointInvalid = 0x804A0000;
constexpr uint32_t kUaBadTcpMessageTypeInvalid = 0x807E0000;
constexpr uint32_t kUaBadTcpSecureChannelUnknown = 0x807F0000;
constexpr uint32_t kUaBadTcpMessageTooLarge = 0x80800000;
constexpr uint32_t kUaBadTcpNotEnoughResources = 0x80810000;
constexpr uint32_t kUaBadTcpInternalError = 0x80820000;
constexpr uint32_t kUaBadTcpEndpointUrlInvalid = 0x80830000;
constexpr uint32_t kUaBadProtocolVersionUnsupported = 0x80BE0000;

// Tests the top bit alone, so kUaUncertainLastUsableValue (0x40900000) is not bad and its value
// still counts as usable. Info bits set in the low half, such as the queue overflow mark, do not
// change the answer.
inline bool UaIsBad(uint32_t status) { return (status & 0x80000000u) != 0; }

constexpr uint32_t kUaBadRequestTypeInvalid = 0x80530000;
constexpr uint32_t kUaBadSecurityModeRejected = 0x80540000;
constexpr uint32_t kUaBadSecurityPolicyRejected = 0x80550000;
constexpr uint32_t kUaBadSecureChannelClosed = 0x80860000;
constexpr uint32_t kUaBadSecureChannelTokenUnknown = 0x80870000;
constexpr uint32_t kUaBadIdentityTokenInvalid = 0x80200000;
constexpr uint32_t kUaBadIdentityTokenRejected = 0x80210000;
constexpr uint32_t kUaBadTimestampsToReturnInvalid = 0x802B0000;
constexpr uint32_t kUaBadIndexRangeInvalid = 0x80360000;
constexpr uint32_t kUaBadDataEncodingInvalid = 0x80380000;
constexpr uint32_t kUaBadBrowseDirectionInvalid = 0x804D0000;
// The answer when a session already holds its most continuation points.
constexpr uint32_t kUaBadNoContinuationPoints = 0x804B0000;
constexpr uint32_t kUaBadReferenceTypeIdInvalid = 0x804C0000;
constexpr uint32_t kUaBadViewIdUnknown = 0x806B0000;
constexpr uint32_t kUaBadTooManySessions = 0x80560000;
constexpr uint32_t kUaBadMaxAgeInvalid = 0x80700000;

// The subscription and monitored item services.
constexpr uint32_t kUaBadNotReadable = 0x803A0000;
constexpr uint32_t kUaBadSubscriptionIdInvalid = 0x80280000;
constexpr uint32_t kUaBadMonitoringModeInvalid = 0x80410000;
constexpr uint32_t kUaBadMonitoredItemIdInvalid = 0x80420000;
// For a filter of an unknown type, without a binary body, or whose body or trigger does not decode
// to a valid one.
constexpr uint32_t kUaBadMonitoredItemFilterInvalid = 0x80430000;
// For a filter that is well formed but not offered here: event and aggregate filters and the
// percent deadband. Monitoring an event notifier gets it too.
constexpr uint32_t kUaBadMonitoredItemFilterUnsupported = 0x80440000;
// For a filter on an attribute other than the value, or an absolute deadband on a value that is
// not numeric.
constexpr uint32_t kUaBadFilterNotAllowed = 0x80450000;
constexpr uint32_t kUaBadTooManySubscriptions = 0x80770000;
constexpr uint32_t kUaBadTooManyPublishRequests = 0x80780000;
constexpr uint32_t kUaBadNoSubscription = 0x80790000;
// Also the answer to acknowledging a message that was dropped because too many were waiting.
constexpr uint32_t kUaBadSequenceNumberUnknown = 0x807A0000;
constexpr uint32_t kUaBadMessageNotAvailable = 0x807B0000;
constexpr uint32_t kUaBadDeadbandFilterInvalid = 0x808E0000;
constexpr uint32_t kUaBadTooManyMonitoredItems = 0x80DB0000;
