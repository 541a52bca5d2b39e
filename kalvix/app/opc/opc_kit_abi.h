#pragma once
// The OPC DA server kit's entry points as this program binds them: a shared
// library in the program folder, each export found by its plain name. A
// value crosses the boundary as its type and its scalar or text form (an
// array as its list text).

#include <cstdint>

extern "C" {

struct SOPCKitGuid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

struct SOPCKitValue {
    uint16_t type;        // EOPCValueType
    int64_t integer;
    double real;
    const char* text;     // BSTR texts and arrays' list texts (UTF-8), or null
    // A device read's answer: the kit's buffer the text is copied into.
    char* buffer;
    uint32_t capacity;
};

using OPCKitHandle = uintptr_t;
using OPCKitDeviceRead = void (*)(OPCKitHandle item, SOPCKitValue* value, uint16_t* quality, int64_t* timestamp);
using OPCKitWriteNotification = void (*)(OPCKitHandle item, const SOPCKitValue* value, uint32_t* result, void* reserved);
using OPCKitItemRemoval = void (*)(OPCKitHandle item, const char* path, const char* name);

using PFN_InitWTOPCsvr = int (*)(const SOPCKitGuid* clsid, unsigned rate);
using PFN_EnableDeviceRead = int (*)(OPCKitDeviceRead callback);
using PFN_EnableWriteNotification2 = int (*)(OPCKitWriteNotification callback, int convertToNative);
using PFN_EnableUnknownItemNotification = int (*)(void* callback);
using PFN_EnableItemRemovalNotification = int (*)(OPCKitItemRemoval callback);
using PFN_UninitWTOPCsvr = int (*)();
using PFN_UpdateRegistry = int (*)(const SOPCKitGuid* clsid, const char* name, const char* description,
                                   const char* executable);
using PFN_UnregisterServer = int (*)(const SOPCKitGuid* clsid, const char* name);
using PFN_SetWtOPCsvrQualifier = int (*)(char qualifier);
using PFN_CreateSecureTag = OPCKitHandle (*)(const char* name, const SOPCKitValue* value, uint16_t quality,
                                            int readAccess, int writeAccess);
using PFN_RemoveTag = int (*)(OPCKitHandle item);
using PFN_UpdateTag = int (*)(OPCKitHandle item, const SOPCKitValue* value, uint16_t quality);
using PFN_RequestDisconnect = int (*)();
using PFN_NumbrClientConnections = int (*)();
}
