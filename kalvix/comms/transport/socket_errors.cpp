/*
 * Turns socket trouble into numbers and text: a POSIX errno becomes the Winsock number callers
 * branch on, and event bits, error numbers and addresses become strings for diagnostics. One
 * constant table serves both the errno lookup and the naming of codes, so a number that came from
 * an errno is later printed with a system text found through the same row. No state is kept
 * between calls, and both lookups are linear scans that take the first match.
 */
#include "kalvix/comms/transport/socket_errors.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A row whose errnoValue is 0 can be reached by its number alone: the errno search passes over it,
// and its text gets the fixed "no explanation" wording.
struct SocketErrorEntry {
    int errnoValue;  // 0: no POSIX counterpart
    unsigned code;
    const char* name;
};

// One table for both directions: errno → Winsock number, number → name.
constexpr SocketErrorEntry kSocketErrors[] = {
    {0, 6, "WSA_INVALID_HANDLE"},
    {ENOMEM, 8, "WSA_NOT_ENOUGH_MEMORY"},
    {0, 87, "WSA_INVALID_PARAMETER"},
    {ECANCELED, 995, "WSA_OPERATION_ABORTED"},
    {0, 996, "WSA_IO_INCOMPLETE"},
    {0, 997, "WSA_IO_PENDING"},
    {EINTR, 10004, "WSAEINTR"},
    {EBADF, 10009, "WSAEBADF"},
    {EACCES, 10013, "WSAEACCES"},
    {EFAULT, 10014, "WSAEFAULT"},
    {EINVAL, 10022, "WSAEINVAL"},
    {EMFILE, 10024, "WSAEMFILE"},
    {EWOULDBLOCK, 10035, "WSAEWOULDBLOCK"},
    {EINPROGRESS, 10036, "WSAEINPROGRESS"},
    {EALREADY, 10037, "WSAEALREADY"},
    {ENOTSOCK, 10038, "WSAENOTSOCK"},
    {EDESTADDRREQ, 10039, "WSAEDESTADDRREQ"},
    {EMSGSIZE, 10040, "WSAEMSGSIZE"},
    {EPROTOTYPE, 10041, "WSAEPROTOTYPE"},
    {ENOPROTOOPT, 10042, "WSAENOPROTOOPT"},
    {EPROTONOSUPPORT, 10043, "WSAEPROTONOSUPPORT"},
    {ESOCKTNOSUPPORT, 10044, "WSAESOCKTNOSUPPORT"},
    {EOPNOTSUPP, 10045, "WSAEOPNOTSUPP"},
    {EPFNOSUPPORT, 10046, "WSAEPFNOSUPPORT"},
    {EAFNOSUPPORT, 10047, "WSAEAFNOSUPPORT"},
    {EADDRINUSE, 10048, "WSAEADDRINUSE"},
    {EADDRNOTAVAIL, 10049, "WSAEADDRNOTAVAIL"},
    {ENETDOWN, 10050, "WSAENETDOWN"},
    {ENETUNREACH, 10051, "WSAENETUNREACH"},
    {ENETRESET, 10052, "WSAENETRESET"},
    {ECONNABORTED, 10053, "WSAECONNABORTED"},
    {ECONNRESET, 10054, "WSAECONNRESET"},
    {ENOBUFS, 10055, "WSAENOBUFS"},
    {EISCONN, 10056, "WSAEISCONN"},
    {ENOTCONN, 10057, "WSAENOTCONN"},
    {ESHUTDOWN, 10058, "WSAESHUTDOWN"},
    {ETOOMANYREFS, 10059, "WSAETOOMANYREFS"},
    {ETIMEDOUT, 10060, "WSAETIMEDOUT"},
    {ECONNREFUSED, 10061, "WSAECONNREFUSED"},
    {ELOOP, 10062, "WSAELOOP"},
    {ENAMETOOLONG, 10063, "WSAENAMETOOLONG"},
    {EHOSTDOWN, 10064, "WSAEHOSTDOWN"},
    {EHOSTUNREACH, 10065, "WSAEHOSTUNREACH"},
    {ENOTEMPTY, 10066, "WSAENOTEMPTY"},
    {0, 10067, "WSAEPROCLIM"},
    {EUSERS, 10068, "WSAEUSERS"},
    {EDQUOT, 10069, "WSAEDQUOT"},
    {ESTALE, 10070, "WSAESTALE"},
    {EREMOTE, 10071, "WSAEREMOTE"},
    {0, 10091, "WSASYSNOTREADY"},
    {0, 10092, "WSAVERNOTSUPPORTED"},
    {0, 10093, "WSANOTINITIALISED"},
    {0, 10101, "WSAEDISCON"},
    {0, 10102, "WSAENOMORE"},
    {0, 10103, "WSAECANCELLED"},
    {0, 10104, "WSAEINVALIDPROCTABLE"},
    {0, 10105, "WSAEINVALIDPROVIDER"},
    {0, 10106, "WSAEPROVIDERFAILEDINIT"},
    {0, 10107, "WSASYSCALLFAILURE"},
    {0, 10108, "WSASERVICE_NOT_FOUND"},
    {0, 10109, "WSATYPE_NOT_FOUND"},
    {0, 10110, "WSA_E_NO_MORE"},
    {0, 10111, "WSA_E_CANCELLED"},
    {0, 10112, "WSAEREFUSED"},
    {0, 11001, "WSAHOST_NOT_FOUND"},
    {0, 11002, "WSATRY_AGAIN"},
    {0, 11003, "WSANO_RECOVERY"},
    {0, 11004, "WSANO_DATA"},
};

// The result points into the constant table, so it stays valid and nobody frees it. It is null for
// a number without a row, such as kSocketTimeout (1460), which FormatSocketError then prints as
// "Code 1460".
const SocketErrorEntry* FindCode(unsigned code)
{
    for (const auto& e : kSocketErrors)
        if (e.code == code)
            return &e;
    return nullptr;
}

}  // namespace

int SocketErrorFromErrno(int error)
{
    if (error == 0)
        return 0;
    // EPIPE has no row, so without this test it would end as kSocketCallFailed. It shares 10058
    // with ESHUTDOWN, whose name and system text it therefore gets when printed.
    if (error == EPIPE)  // writing to a connection the peer has closed
        return kSocketShutDown;
    // On Linux EAGAIN has the same value as EWOULDBLOCK, so it comes out of this search as 10035.
    for (const auto& e : kSocketErrors)
        if (e.errnoValue != 0 && e.errnoValue == error)
            return static_cast<int>(e.code);
    return kSocketCallFailed;
}

std::string FormatEvents(unsigned flags)
{
    static constexpr struct {
        unsigned flag;
        const char* name;
    } kNames[] = {{FD_ACCEPT, "FD_ACCEPT "},
                  {FD_CONNECT, "FD_CONNECT "},
                  {FD_CLOSE, "FD_CLOSE "},
                  {FD_TIMEOUT, "FD_TIMEOUT "},
                  {FD_READ, "FD_READ "},
                  {FD_WRITE, "FD_WRITE "},
                  {FD_OOB, "FD_OOB "},
                  {FD_QOS, "FD_QOS "},
                  {FD_GROUP_QOS, "FD_GROUP_QOS "},
                  {FD_ROUTING_INTERFACE_CHANGE, "FD_ROUTING_INTERFACE_CHANGE "},
                  {FD_ADDRESS_LIST_CHANGE, "FD_ADDRESS_LIST_CHANGE "}};
    std::string text;
    // The order of kNames decides the order of the text, not the bit values: 0x100020 gives
    // "FD_CLOSE FD_TIMEOUT ". Bits without a row are passed over, so 0x400 alone still ends as
    // "----".
    for (const auto& n : kNames)
        if (flags & n.flag)
            text += n.name;
    return text.empty() ? "----" : text;
}

std::string FormatSocketError(unsigned code)
{
    const SocketErrorEntry* entry = FindCode(code);
    std::string name;
    if (entry != nullptr) {
        name = entry->name;
    } else {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "Code %u", code);
        name = buffer;
    }
    std::string text = name + ": ";
    // strerror knows errno values, not Winsock numbers, so the row's errno is used to get the
    // text.
    if (entry != nullptr && entry->errnoValue != 0)
        text += std::strerror(entry->errnoValue);
    else
        text += "Windows has no explanation for this error";
    // The cast is needed because isspace is undefined for negative char values, which bytes of a
    // localized message can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

std::string FormatIPv4(DWORD address)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    return buffer;
}
