#pragma once
// COPCServer: publishes the live values of the telemetry loggers as OPC
// items: to OPC DA clients through the server kit (a shared library loaded
// at run time, bound export by export) and to OPC UA clients through the
// program's own OPC UA server, which shows every scalar item as a read-only
// variable in the folder "Vantrel". The user-interface thread, the kit's
// threads and the OPC UA server thread share the tag table: one lock guards
// it and every change to the OPC UA nodes.

#include "kalvix/app/opc/opc_kit_abi.h"
#include "kalvix/app/opc/opc_value.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CUaAddressSpace;
class CUaServer;
struct SUaNodeId;
struct SUaVariant;

// The OPC DA qualities of an item: good, and uncertain with its last usable
// value (a source that stopped sending).
constexpr uint16_t kOPCQualityGood = 192;
constexpr uint16_t kOPCQualityUncertainLastUsable = 0x44;

// One published item: its name (also the OPC UA node's string id), its
// value (its type fixed when made), the kit's handle (0 without kit) and
// the quality the kit's clients are given.
struct COPCTag {
    std::string name;
    COPCValue value;
    OPCKitHandle handle = 0;
    uint16_t quality = kOPCQualityGood;
};

class COPCServer
{
public:
    static constexpr uint16_t kQualityGood = kOPCQualityGood;
    static constexpr uint32_t kFolderId = 50000;
    static constexpr int kStopWaitMs = 3000;

    COPCServer();
    virtual ~COPCServer();
    COPCServer(const COPCServer&) = delete;
    COPCServer& operator=(const COPCServer&) = delete;

    // Set before Start.
    void SetClassId(const SOPCKitGuid& clsid) { m_clsid = clsid; }
    void SetKitPath(const std::string& path) { m_kitPath = path; }
    void SetListSeparator(char separator) { m_listSeparator = separator; }
    char GetListSeparator() const { return m_listSeparator; }
    void SetOPCUAEnabled(bool enabled) { m_opcUaEnabled = enabled; }
    // "host:port" the OPC UA server listens on.
    void SetListenAddress(const std::string& address) { m_listenAddress = address; }

    // Loads and starts the kit, installs its callbacks and starts the OPC UA
    // server; the kit's init result (0 also without kit or class id).
    int Start(unsigned rate);
    int RegisterServer(const std::string& name, const std::string& description, const std::string& executable);
    int UnregisterServer(const std::string& name);
    int Uninitialize();
    void ForgetKitEntryPoints();
    void SetQualifier(char qualifier);

    // Appends the tag (kit item and, for a scalar type, its OPC UA node);
    // the tag's handle is set. No duplicate check.
    void AddTag(COPCTag& tag);
    // Publishes the tag's value; the kit's result, 0 without kit.
    int UpdateTag(const COPCTag& tag);
    // Gives the OPC UA node of the tag another status (an OPC UA status
    // code) over what it holds, and the kit's item the matching quality:
    // the value and its source time (when it was last published) stay. A
    // source that stopped sending leaves its values uncertain; heard again
    // (or published anew) they are good. False for a tag without node.
    bool SetTagStatus(const std::string& name, uint32_t status);
    int FindTag(const std::string& name) const;
    // A copy of the tag at an index; false outside the table.
    bool GetTag(int index, COPCTag& tag) const;
    int FindTagByHandle(OPCKitHandle handle) const;
    int RemoveTag(const std::string& name);
    // Empties the table and the kit, and makes the OPC UA folder anew (empty).
    void RemoveAllTags();
    int GetTagCount() const;
    int GetClientCount();
    void RequestDisconnect();

    void SetValueFromText(COPCValue& value, const std::string& text, bool clearFirst) const;
    std::string ValueToText(const COPCValue& value) const;

    // The kit's callbacks (from its threads).
    virtual void OnDeviceRead(OPCKitHandle handle, SOPCKitValue* value, uint16_t* quality, int64_t* timestamp);
    virtual void OnWriteNotification(OPCKitHandle handle, const SOPCKitValue* value);

    // State for the tests and the application.
    bool IsKitLoaded() const { return m_kit != nullptr; }
    bool IsOPCUARunning() const;
    uint16_t OPCUAPort() const;
    // Why the OPC UA server did not start ("cannot listen on ..."), empty
    // when it runs or was not asked for.
    std::string OPCUAStartError() const;
    const std::string& GetListenAddress() const { return m_listenAddress; }
    CUaServer* GetOPCUAServer() const { return m_ua.get(); }
    // Ends the OPC UA server (within kStopWaitMs); exit and tests.
    void StopOPCUA();
    // The process-wide object the kit's callbacks reach, null when none.
    static COPCServer* Instance();

private:
    struct SKitEntryPoints;
    void AddNodeLocked(const COPCTag& tag);
    void WriteNodeLocked(const COPCTag& tag);
    void MakeFolderLocked();

    SOPCKitGuid m_clsid{};
    std::vector<COPCTag> m_tags;
    std::string m_kitPath;
    void* m_kit = nullptr;
    std::unique_ptr<SKitEntryPoints> m_entry;
    char m_listSeparator = ',';
    int m_acceptWrites = 0;
    bool m_opcUaEnabled = true;
    std::string m_listenAddress = "127.0.0.1:4840";
    std::unique_ptr<CUaServer> m_ua;
    std::string m_uaError;
    mutable std::recursive_mutex m_mutex;
};

// Publishes a scalar value on its OPC UA node as every update does: one
// change to the node's watchers, good, with the time of the update.
void OPCWriteNodeValue(CUaAddressSpace& space, const SUaNodeId& id, const SUaVariant& value);

// When the running program was built (its executable was made), as an OPC
// UA date-time: the build date its OPC UA server reports; 0 when unknown.
int64_t OPCProgramBuildDate();

// The kit's value of a tag value (texts in UTF-8; `storage` keeps the text).
SOPCKitValue OPCKitValueOf(const COPCValue& value, char separator, std::string& storage);
