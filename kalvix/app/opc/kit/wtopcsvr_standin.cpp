// The stand-in OPC DA server kit shipped in the program folder: keeps the
// items it is given, has no clients, and writes the server's registration
// record to a file (beside the library, or where KALVIX_OPC_REGISTRATION_FILE
// says). Built also in variants for the tests: an export left out
// (OPCKIT_WITHOUT_UPDATETAG), a registration that fails
// (OPCKIT_REGISTRATION_FAILS) and clients connected (OPCKIT_CLIENTS).
#include "kalvix/app/opc/opc_kit_abi.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

// The C linkage keeps each name unmangled, so it can be looked up by its plain name; default
// visibility keeps it exported even when the library is built with hidden symbols.
#define KIT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

#ifndef OPCKIT_CLIENTS
#define OPCKIT_CLIENTS 0
#endif

struct SItem {
    std::string name;
    SOPCKitValue value{};
    std::string text;
};

// The kit's state, reached through Kit(). Exports that touch these fields hold the mutex, which is
// not recursive, so none of them may call another locking export while holding it.
struct SKit {
    std::mutex mutex;
    bool initialised = false;
    OPCKitDeviceRead deviceRead = nullptr;
    OPCKitWriteNotification writeNotification = nullptr;
    std::map<OPCKitHandle, SItem> items;
    // Starts at 1 because CreateSecureTag returns 0 for failure. UninitWTOPCsvr leaves the counter
    // alone: after handles 1, 2 and 3, the first tag created after it gets 4, so an old handle
    // can't match a new item.
    OPCKitHandle nextHandle = 1;
    int disconnectRequests = 0;
};

SKit& Kit()
{
    static SKit kit;
    return kit;
}

std::string RegistrationFile()
{
    if (const char* file = std::getenv("KALVIX_OPC_REGISTRATION_FILE"))
        return file;
    Dl_info info{};
    // dladdr finds the module that holds this function, so the record lands beside the library and
    // not in the working directory: /opt/app/libkit.so gives /opt/app/WtOPCSvr.registration.
    if (::dladdr(reinterpret_cast<void*>(&RegistrationFile), &info) && info.dli_fname) {
        std::string path = info.dli_fname;
        const std::size_t slash = path.rfind('/');
        return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/WtOPCSvr.registration";
    }
    return "WtOPCSvr.registration";
}

// Not called by the stand-in whose registration always fails.
[[maybe_unused]] std::string GuidText(const SOPCKitGuid& g)
{
    // The braced text has 32 hex digits, 4 hyphens and 2 braces; with the terminator it takes 39
    // of the 40 bytes.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1, g.data2, g.data3,
                  g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return text;
}

// Takes the text into the item's own string, as the caller's pointer may not outlive the call,
// then clears the copied pointers so that no item refers to the caller's memory. A null text is
// kept as empty.
void Keep(SItem& item, const SOPCKitValue* value)
{
    item.value = *value;
    item.text = value->text ? value->text : "";
    item.value.text = nullptr;
    item.value.buffer = nullptr;
    item.value.capacity = 0;
}

} // namespace

KIT_EXPORT int InitWTOPCsvr(const SOPCKitGuid* clsid, unsigned)
{
    std::lock_guard lock(Kit().mutex);
    Kit().initialised = clsid != nullptr;
    return Kit().initialised ? 1 : 0;
}

KIT_EXPORT int EnableDeviceRead(OPCKitDeviceRead callback)
{
    std::lock_guard lock(Kit().mutex);
    Kit().deviceRead = callback;
    return 1;
}

KIT_EXPORT int EnableWriteNotification2(OPCKitWriteNotification callback, int)
{
    std::lock_guard lock(Kit().mutex);
    Kit().writeNotification = callback;
    return 1;
}

KIT_EXPORT int EnableUnknownItemNotification(void*)
{
    return 1;
}

KIT_EXPORT int EnableItemRemovalNotification(OPCKitItemRemoval)
{
    return 1;
}

KIT_EXPORT int UninitWTOPCsvr()
{
    std::lock_guard lock(Kit().mutex);
    Kit().initialised = false;
    Kit().items.clear();
    return 1;
}

KIT_EXPORT int UpdateRegistry(const SOPCKitGuid* clsid, const char* name, const char* description,
                              const char* executable)
{
#ifdef OPCKIT_REGISTRATION_FAILS
    (void)clsid, (void)name, (void)description, (void)executable;
    return 0;
#else
    if (!clsid || !name || !description || !executable)
        return 0;
    FILE* f = std::fopen(RegistrationFile().c_str(), "w");
    if (!f)
        return 0;
    std::fprintf(f, "[%s]\nName=%s\nDescription=%s\nExecutable=%s\n", GuidText(*clsid).c_str(), name, description,
                 executable);
    // Buffered output may be written only at close, so a failed fclose counts as a failed
    // registration.
    return std::fclose(f) == 0 ? 1 : 0;
#endif
}

KIT_EXPORT int UnregisterServer(const SOPCKitGuid*, const char*)
{
    // The path is worked out afresh, so the environment variable must be as it was at
    // registration. A missing file gives 0.
    return std::remove(RegistrationFile().c_str()) == 0 ? 1 : 0;
}

KIT_EXPORT int SetWtOPCsvrQualifier(char)
{
    return 1;
}

KIT_EXPORT OPCKitHandle CreateSecureTag(const char* name, const SOPCKitValue* value, uint16_t, int, int)
{
    // Checked before the counter moves, so a refused call uses up no handle. Names aren't
    // compared: the same name twice makes two items.
    if (!name || !value)
        return 0;
    std::lock_guard lock(Kit().mutex);
    const OPCKitHandle handle = Kit().nextHandle++;
    SItem& item = Kit().items[handle];
    item.name = name;
    Keep(item, value);
    return handle;
}

KIT_EXPORT int RemoveTag(OPCKitHandle handle)
{
    std::lock_guard lock(Kit().mutex);
    return Kit().items.erase(handle) ? 1 : 0;
}

#ifndef OPCKIT_WITHOUT_UPDATETAG
KIT_EXPORT int UpdateTag(OPCKitHandle handle, const SOPCKitValue* value, uint16_t)
{
    if (!value)
        return 0;
    std::lock_guard lock(Kit().mutex);
    const auto found = Kit().items.find(handle);
    if (found == Kit().items.end())
        return 0;
    Keep(found->second, value);
    return 1;
}
#endif

KIT_EXPORT int RequestDisconnect()
{
    std::lock_guard lock(Kit().mutex);
    ++Kit().disconnectRequests;
    return 1;
}

KIT_EXPORT int NumbrClientConnections()
{
    return OPCKIT_CLIENTS;
}

// For the tests: how often a disconnect was asked, the items kept, and a
// client's read of an item through the program's device-read callback (as
// the kit's own threads make it).
KIT_EXPORT int StandInDisconnectRequests()
{
    std::lock_guard lock(Kit().mutex);
    return Kit().disconnectRequests;
}

KIT_EXPORT int StandInDeviceRead(OPCKitHandle handle, SOPCKitValue* value)
{
    // One buffer per thread: the text stays readable after the return, until the same thread's
    // next read reuses it.
    thread_local char text[512];
    value->buffer = text;
    value->capacity = sizeof text;
    OPCKitDeviceRead read = nullptr;
    {
        // The callback is copied under the lock but called after its release; otherwise a callback
        // that calls UpdateTag would deadlock on the mutex.
        std::lock_guard lock(Kit().mutex);
        read = Kit().deviceRead;
    }
    if (!read)
        return 0;
    uint16_t quality = 0;
    int64_t timestamp = 0;
    read(handle, value, &quality, &timestamp);
    return quality;
}
