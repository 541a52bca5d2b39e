/*
 * Holds one table of tags and publishes it two ways: through a kit library loaded at run time, and
 * as nodes of an OPC UA server. AddTag, UpdateTag and SetTagStatus each change the table, the kit
 * item and the node in one step under m_mutex, which is recursive because locked methods call one
 * another. Kit reads come back through a global instance pointer to OnDeviceRead, which answers
 * from the table. Either side may be absent: a null entry point or a null m_ua just skips its
 * part. Nodes hang under a folder that only RemoveAllTags makes, so it has to run after Start and
 * before the first AddTag.
 */
#include "kalvix/app/opc/opc_server.h"

#include "kalvix/foundation/file_version_info.h"
#include "platform/afx/afxstring.h"
#include "platform/opc/ua_server.h"
#include "platform/opc/ua_status_codes.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

namespace opc_server {

// The read callback carries no context pointer, so this is how it finds the object. Atomic because
// the kit's threads read it while the constructor or destructor may change it.
std::atomic<COPCServer*> g_instance{nullptr};

void DeviceReadCallback(OPCKitHandle item, SOPCKitValue* value, uint16_t* quality, int64_t* timestamp)
{
    // Loaded once, so the null test and the call use the same pointer.
    if (COPCServer* server = g_instance.load())
        server->OnDeviceRead(item, value, quality, timestamp);
}

void WriteNotificationCallback(OPCKitHandle item, const SOPCKitValue* value, uint32_t*, void*)
{
    // Client writes are not applied: nothing sets the accept-writes flag.
    (void)item, (void)value;
}

void ItemRemovalCallback(OPCKitHandle, const char*, const char*) {}

SUaNodeId FolderId()
{
    return SUaNodeId::Numeric(1, COPCServer::kFolderId);
}

// The OPC UA value of a scalar tag; empty for a type without one.
SUaVariant UaValueOf(const COPCValue& value)
{
    // Arrays and other types without a case give an empty variant, which AddNodeLocked and
    // WriteNodeLocked take as the sign that the tag has no node.
    switch (value.Type()) {
    case kOpcI4:
        return SUaVariant::Scalar(kUaInt32, int64_t{static_cast<int32_t>(value.integer)});
    case kOpcR4:
        // Narrowed to float before it is widened again, so the node holds the value at the
        // precision its type promises.
        return SUaVariant::Scalar(kUaFloat, static_cast<double>(static_cast<float>(value.real)));
    case kOpcR8:
        return SUaVariant::Scalar(kUaDouble, value.real);
    case kOpcBstr:
        return SUaVariant::Scalar(kUaString, kalvix::afx::Cp1252ToUtf8(OPCBstrToText(value.text)));
    case kOpcBool:
        return SUaVariant::Scalar(kUaBoolean, value.integer != 0);
    default:
        return {};
    }
}

SUaServerIdentity Identity()
{
    SUaServerIdentity id;
    id.applicationUri = "urn:vantrel:kalvix:opcua";
    id.productUri = "urn:vantrel:kalvix";
    id.applicationName = "Vantrel OPC UA Application";
    id.manufacturerName = "Vantrel";
    id.productName = "Vantrel OPC UA Server";
    // The program's own version ("9.1.0"), its fourth field the build.
    const std::string version = ProgramFileVersion();
    // Finds the third dot: for "9.1.0.1234" that is position 5, giving version "9.1.0" and build
    // "1234". An empty version finds no dot and becomes "x.xx" with build "0".
    const size_t build = version.find('.', version.find('.', version.find('.') + 1) + 1);
    id.softwareVersion = version.empty() ? "x.xx" : version.substr(0, build);
    id.buildNumber = build == std::string::npos ? "0" : version.substr(build + 1);
    id.namespaceUri = id.applicationUri;
    id.buildDate = OPCProgramBuildDate();
    return id;
}

} // namespace opc_server

int64_t OPCProgramBuildDate()
{
    // The build writes the executable last; an installation keeps its time.
    struct stat program{};
    // The link leads to the running executable whatever path it was started by, so the time read
    // is that file's last modification.
    if (::stat("/proc/self/exe", &program) != 0)
        return 0;
    // Seconds and nanoseconds both become microseconds: 2 s and 500000000 ns make 2500000.
    return UaDateTimeFromUnixMicroseconds(int64_t{program.st_mtim.tv_sec} * 1000000 + program.st_mtim.tv_nsec / 1000);
}

// The kit's exports as bound by Start. A null slot means the library is not loaded or lacks that
// export, so every call must test its slot first.
struct COPCServer::SKitEntryPoints {
    PFN_InitWTOPCsvr init = nullptr;
    PFN_EnableDeviceRead enableDeviceRead = nullptr;
    PFN_EnableWriteNotification2 enableWriteNotification = nullptr;
    PFN_EnableUnknownItemNotification enableUnknownItem = nullptr;
    PFN_EnableItemRemovalNotification enableItemRemoval = nullptr;
    PFN_UninitWTOPCsvr uninit = nullptr;
    PFN_UpdateRegistry updateRegistry = nullptr;
    PFN_UnregisterServer unregisterServer = nullptr;
    PFN_SetWtOPCsvrQualifier setQualifier = nullptr;
    PFN_CreateSecureTag createTag = nullptr;
    PFN_RemoveTag removeTag = nullptr;
    PFN_UpdateTag updateTag = nullptr;
    PFN_RequestDisconnect requestDisconnect = nullptr;
    PFN_NumbrClientConnections clientCount = nullptr;
};

// Builds the kit's form of a value. The result's text points into storage, which must therefore
// outlive the result and stay unchanged while it is used. An array keeps its array type but
// travels as one text joined with the separator; for other non-text types storage is left alone.
SOPCKitValue OPCKitValueOf(const COPCValue& value, char separator, std::string& storage)
{
    SOPCKitValue out{};
    out.type = value.Type();
    out.integer = value.integer;
    out.real = value.real;
    if (value.Type() == kOpcBstr || value.IsArray()) {
        storage = kalvix::afx::Cp1252ToUtf8(value.IsArray() ? OPCValueToText(value, separator) : value.text);
        out.text = storage.c_str();
    }
    return out;
}

COPCServer::COPCServer() : m_entry(std::make_unique<SKitEntryPoints>())
{
    // The object constructed last receives the kit's callbacks.
    opc_server::g_instance = this;
}

COPCServer::~COPCServer()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_kit) {
            ::dlclose(m_kit);
            m_kit = nullptr;
            // The entry points lead into the library just closed, so they are cleared before the
            // lock is released. This call locks m_mutex a second time, which the recursive mutex
            // allows.
            ForgetKitEntryPoints();
        }
    }
    StopOPCUA();
    COPCServer* self = this;
    // Clears the pointer only if it still names this object; an instance constructed later keeps
    // its place.
    opc_server::g_instance.compare_exchange_strong(self, nullptr);
}

COPCServer* COPCServer::Instance()
{
    return opc_server::g_instance.load();
}

int COPCServer::Start(unsigned rate)
{
    using namespace opc_server;
    const SOPCKitGuid none{};
    // Without a class id nothing starts, the OPC UA server included. The fourth part of the id is
    // not compared.
    if (m_clsid.data1 == none.data1 && m_clsid.data2 == none.data2 && m_clsid.data3 == none.data3)
        return 0;
    std::lock_guard lock(m_mutex);
    // A library already loaded is kept and not bound again; one that failed to load is tried again
    // at the next Start.
    if (!m_kit && !m_kitPath.empty()) {
        // RTLD_NOW makes a library with unresolved symbols fail here instead of at a later call,
        // and RTLD_LOCAL keeps its symbols out of other libraries' lookups.
        m_kit = ::dlopen(m_kitPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_kit) {
            const auto bind = [this](auto& slot, const char* name) {
                // dlsym gives null for a missing export, which leaves that slot null. The
                // reference has to be stripped because slot is a reference and the cast needs the
                // plain pointer type.
                slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(m_kit, name));
            };
            SKitEntryPoints& e = *m_entry;
            bind(e.init, "InitWTOPCsvr");
            bind(e.enableDeviceRead, "EnableDeviceRead");
            bind(e.enableWriteNotification, "EnableWriteNotification2");
            bind(e.enableUnknownItem, "EnableUnknownItemNotification");
            bind(e.enableItemRemoval, "EnableItemRemovalNotification");
            bind(e.uninit, "UninitWTOPCsvr");
            bind(e.updateRegistry, "UpdateRegistry");
            bind(e.unregisterServer, "UnregisterServer");
            bind(e.setQualifier, "SetWtOPCsvrQualifier");
            bind(e.createTag, "CreateSecureTag");
            bind(e.removeTag, "RemoveTag");
            bind(e.updateTag, "UpdateTag");
            bind(e.requestDisconnect, "RequestDisconnect");
            bind(e.clientCount, "NumbrClientConnections");
        }
    }
    // The result is only handed back: the callbacks and the OPC UA server below are set up
    // whatever it is.
    const int result = m_entry->init ? m_entry->init(&m_clsid, rate) : 0;
    if (m_entry->enableDeviceRead)
        m_entry->enableDeviceRead(&DeviceReadCallback);
    if (m_entry->enableWriteNotification)
        m_entry->enableWriteNotification(&WriteNotificationCallback, 1);
    if (m_entry->enableItemRemoval)
        m_entry->enableItemRemoval(&ItemRemovalCallback);
    // A second Start keeps the running server and its nodes; one that failed to listen was reset,
    // so it gets a new try.
    if (m_opcUaEnabled && !m_ua) {
        SUaServerConfig config;
        config.identity = Identity();
        m_ua = std::make_unique<CUaServer>(config);
        // A server that cannot listen (the port taken) serves nobody; OPC DA
        // goes on, and the reason is kept for the user.
        m_uaError.clear();
        if (!m_ua->Start(m_listenAddress, &m_uaError))
            m_ua.reset();
    }
    return result;
}

// Needs the entry points that Start binds; before that, or without the kit, it returns 0 and
// registers nothing.
int COPCServer::RegisterServer(const std::string& name, const std::string& description, const std::string& executable)
{
    std::lock_guard lock(m_mutex);
    return m_entry->updateRegistry ? m_entry->updateRegistry(&m_clsid, name.c_str(), description.c_str(),
                                                             executable.c_str())
                                   : 0;
}

int COPCServer::UnregisterServer(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    return m_entry->unregisterServer ? m_entry->unregisterServer(&m_clsid, name.c_str()) : 0;
}

// Ends the kit's work but leaves the library loaded and its entry points bound.
int COPCServer::Uninitialize()
{
    std::lock_guard lock(m_mutex);
    return m_entry->uninit ? m_entry->uninit() : 0;
}

// Afterwards every kit call takes its null branch. Start binds only when it loads the library, so
// it does not bring the entry points back while m_kit is set.
void COPCServer::ForgetKitEntryPoints()
{
    std::lock_guard lock(m_mutex);
    *m_entry = SKitEntryPoints{};
}

void COPCServer::SetQualifier(char qualifier)
{
    std::lock_guard lock(m_mutex);
    if (m_entry->setQualifier)
        m_entry->setQualifier(qualifier);
}

void COPCServer::AddTag(COPCTag& tag)
{
    std::lock_guard lock(m_mutex);
    // The caller's tag may be a copy with an old handle; without the kit it must end up as 0.
    tag.handle = 0;
    if (m_entry->createTag) {
        std::string text;
        const SOPCKitValue value = OPCKitValueOf(tag.value, m_listSeparator, text);
        tag.handle = m_entry->createTag(tag.name.c_str(), &value, kQualityGood, 0, 0);
    }
    // Stored after the handle is set, so the table's copy and the caller's tag carry the same one.
    m_tags.push_back(tag);
    AddNodeLocked(tag);
}

void COPCServer::AddNodeLocked(const COPCTag& tag)
{
    if (!m_ua)
        return;
    const SUaVariant value = opc_server::UaValueOf(tag.value);
    if (value.IsEmpty())
        return;
    // Fails (ignored) when the folder is not there yet.
    m_ua->AddressSpace().AddVariableNode(SUaNodeId::String(1, tag.name), SUaQualifiedName{1, tag.name},
                                         SUaLocalizedText{"en", kalvix::afx::Cp1252ToUtf8(tag.name)}, opc_server::FolderId(),
                                         SUaNodeId::Numeric(0, UaId::kOrganizes), value);
}

// The table entry and the node are found by name, but the kit item by the handle in the caller's
// tag. Pass a tag that came from AddTag or GetTag; one built by hand has handle 0.
int COPCServer::UpdateTag(const COPCTag& tag)
{
    std::lock_guard lock(m_mutex);
    // The table keeps the value the kit's readers are given, good as
    // published.
    for (auto it = m_tags.rbegin(); it != m_tags.rend(); ++it)
        if (it->name == tag.name) {
            // Only value and quality are taken over. With duplicate names the one added last is
            // changed, the same one FindTag returns.
            it->value = tag.value;
            it->quality = kQualityGood;
            break;
        }
    int result = 0;
    if (m_entry->updateTag) {
        std::string text;
        const SOPCKitValue value = OPCKitValueOf(tag.value, m_listSeparator, text);
        result = m_entry->updateTag(tag.handle, &value, kQualityGood);
    }
    WriteNodeLocked(tag);
    return result;
}

void COPCServer::WriteNodeLocked(const COPCTag& tag)
{
    if (!m_ua)
        return;
    const SUaVariant value = opc_server::UaValueOf(tag.value);
    if (value.IsEmpty())
        return;
    OPCWriteNodeValue(m_ua->AddressSpace(), SUaNodeId::String(1, tag.name), value);
}

void OPCWriteNodeValue(CUaAddressSpace& space, const SUaNodeId& id, const SUaVariant& value)
{
    // The node passes through a bad status before the value is written
    // again; under one lock, so no read and no subscription's sample
    // between the writes sees the bad status, and its watchers hear of one
    // change. What stays is the value, good, with the time of the update as
    // its source time.
    auto nodes = space.Lock();
    space.WriteValue(id, value);
    SUaDataValue status;
    status.hasStatus = true;
    status.status = kUaBadNotConnected;
    space.WriteDataValue(id, status);
    // Carries no status, which OPC UA reads as good, so this write ends the bad status set above.
    SUaDataValue only;
    only.hasValue = true;
    only.value = value;
    only.hasSourceTimestamp = true;
    only.sourceTimestamp = UaDateTimeNow();
    space.WriteDataValue(id, only);
}

bool COPCServer::SetTagStatus(const std::string& name, uint32_t status)
{
    std::lock_guard lock(m_mutex);
    // The kit's clients read the same: good, or uncertain with the last
    // usable value.
    const uint16_t quality = status == kUaGood ? kQualityGood : kOPCQualityUncertainLastUsable;
    for (auto it = m_tags.rbegin(); it != m_tags.rend(); ++it)
        if (it->name == name) {
            // The kit is told only when the quality really changes, so repeating a status costs it
            // nothing. Handle 0 means the tag has no kit item.
            if (it->quality != quality) {
                it->quality = quality;
                if (m_entry->updateTag && it->handle != 0) {
                    std::string text;
                    const SOPCKitValue value = OPCKitValueOf(it->value, m_listSeparator, text);
                    m_entry->updateTag(it->handle, &value, quality);
                }
            }
            break;
        }
    // False speaks of the node alone: the table and the kit may already have the new quality.
    if (!m_ua)
        return false;
    CUaAddressSpace& space = m_ua->AddressSpace();
    const SUaNodeId id = SUaNodeId::String(1, name);
    // Held from Find to WriteDataValue, so no other write to the node can slip between and be
    // overwritten by the older value.
    auto nodes = space.Lock();
    const std::optional<SUaNode> node = space.Find(id);
    if (!node || !node->value.hasValue)
        return false;
    // Starting from the held data value keeps its value and source time; only the status differs.
    SUaDataValue held = node->value;
    held.hasStatus = status != kUaGood;
    held.status = status;
    return space.WriteDataValue(id, held);
}

// Searches from the back, so the newest of several tags with one name wins. The index holds only
// until a tag is removed: keep m_mutex while using it, as RemoveTag does, or go through GetTag,
// which checks the range.
int COPCServer::FindTag(const std::string& name) const
{
    std::lock_guard lock(m_mutex);
    for (int i = static_cast<int>(m_tags.size()) - 1; i >= 0; --i)
        if (m_tags[static_cast<std::size_t>(i)].name == name)
            return i;
    return -1;
}

bool COPCServer::GetTag(int index, COPCTag& tag) const
{
    std::lock_guard lock(m_mutex);
    if (index < 0 || static_cast<std::size_t>(index) >= m_tags.size())
        return false;
    tag = m_tags[static_cast<std::size_t>(index)];
    return true;
}

// Tags made without the kit all have handle 0, so a search for 0 would return the first of them;
// test for 0 before calling.
int COPCServer::FindTagByHandle(OPCKitHandle handle) const
{
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < m_tags.size(); ++i)
        if (m_tags[i].handle == handle)
            return static_cast<int>(i);
    return -1;
}

int COPCServer::GetTagCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_tags.size());
}

int COPCServer::RemoveTag(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    const int index = FindTag(name);
    if (index < 0)
        return 0;
    // The kit needs the handle, so its item goes before the table entry is erased.
    const int result = m_entry->removeTag ? m_entry->removeTag(m_tags[static_cast<std::size_t>(index)].handle) : 0;
    m_tags.erase(m_tags.begin() + index);
    return result;
}

void COPCServer::RemoveAllTags()
{
    std::lock_guard lock(m_mutex);
    for (const COPCTag& tag : m_tags)
        if (m_entry->removeTag)
            m_entry->removeTag(tag.handle);
    m_tags.clear();
    // Made even when the table was already empty, which is how the folder comes into being the
    // first time.
    MakeFolderLocked();
}

void COPCServer::MakeFolderLocked()
{
    if (!m_ua)
        return;
    CUaAddressSpace& space = m_ua->AddressSpace();
    // Deleting and adding happen under one lock, so whoever takes it finds either the old folder
    // or the new one.
    auto nodes = space.Lock();
    space.DeleteNode(opc_server::FolderId());
    space.AddObjectNode(opc_server::FolderId(), SUaQualifiedName{1, "Vantrel"}, SUaLocalizedText{"en", "Vantrel"},
                        SUaNodeId::Numeric(0, UaId::kObjectsFolder), SUaNodeId::Numeric(0, UaId::kOrganizes),
                        SUaNodeId::Numeric(0, UaId::kFolderType));
}

// Counts the kit's clients only; OPC UA sessions are not included.
int COPCServer::GetClientCount()
{
    std::lock_guard lock(m_mutex);
    return m_entry->clientCount ? m_entry->clientCount() : 0;
}

void COPCServer::RequestDisconnect()
{
    std::lock_guard lock(m_mutex);
    if (m_entry->requestDisconnect)
        m_entry->requestDisconnect();
}

void COPCServer::SetValueFromText(COPCValue& value, const std::string& text, bool clearFirst) const
{
    // Uses the same separator that UpdateElementTags gets from GetListSeparator, so list texts are
    // split alike in both places.
    OPCSetValueFromText(value, text, clearFirst, m_listSeparator);
}

std::string COPCServer::ValueToText(const COPCValue& value) const
{
    return OPCValueToText(value, m_listSeparator);
}

// Answers a kit read from the table, on the kit's thread. A null or unknown handle returns with
// the outputs untouched, and the timestamp is never set.
void COPCServer::OnDeviceRead(OPCKitHandle handle, SOPCKitValue* value, uint16_t* quality, int64_t*)
{
    if (!handle || !value)
        return;
    std::lock_guard lock(m_mutex);
    const auto tag = std::find_if(m_tags.begin(), m_tags.end(), [handle](const COPCTag& t) { return t.handle == handle; });
    if (tag == m_tags.end())
        return;
    std::string text;
    SOPCKitValue copy = OPCKitValueOf(tag->value, m_listSeparator, text);
    // *value is overwritten as a whole at the end, so the kit's buffer and its size must be
    // carried over first.
    copy.buffer = value->buffer;
    copy.capacity = value->capacity;
    // OPCKitValueOf pointed this at the local text, which is gone after the return; it stays null
    // if the kit gave no buffer.
    copy.text = nullptr;
    // The text goes into the kit's own buffer: the tag's may change once the lock is gone.
    if (!text.empty() || tag->value.Type() == kOpcBstr || tag->value.IsArray()) {
        if (copy.buffer && copy.capacity > 0) {
            // One byte is kept for the terminator: with a capacity of 8, a 10-byte text is cut to
            // 7 bytes and the zero goes to index 7.
            const std::size_t n = std::min<std::size_t>(text.size(), copy.capacity - 1);
            std::memcpy(copy.buffer, text.data(), n);
            copy.buffer[n] = '\0';
            copy.text = copy.buffer;
        }
    }
    *value = copy;
    if (quality)
        *quality = tag->quality;
}

void COPCServer::OnWriteNotification(OPCKitHandle handle, const SOPCKitValue* value)
{
    if (!handle || !value || !m_acceptWrites)
        return;
    std::lock_guard lock(m_mutex);
    const int index = FindTagByHandle(handle);
    if (index < 0)
        return;
    COPCValue& v = m_tags[static_cast<std::size_t>(index)].value;
    // The tag keeps its type; whichever of these fields that type uses takes effect.
    v.integer = value->integer;
    v.real = value->real;
    if (value->text)
        OPCSetValueFromText(v, static_cast<const char*>(kalvix::afx::Utf8ToCp1252(value->text)), true, m_listSeparator);
}

bool COPCServer::IsOPCUARunning() const
{
    std::lock_guard lock(m_mutex);
    return m_ua && m_ua->IsRunning();
}

std::string COPCServer::OPCUAStartError() const
{
    std::lock_guard lock(m_mutex);
    return m_uaError;
}

uint16_t COPCServer::OPCUAPort() const
{
    std::lock_guard lock(m_mutex);
    return m_ua ? m_ua->Port() : 0;
}

void COPCServer::StopOPCUA()
{
    std::unique_ptr<CUaServer> ua;
    {
        std::lock_guard lock(m_mutex);
        // Once moved out, other calls see no server. The wait below then runs without m_mutex, so
        // it does not hold up other threads' tag updates.
        ua = std::move(m_ua);
    }
    if (!ua)
        return;
    // The stop wakes the server thread at once; the wait is bounded all the same.
    auto stopped = std::make_shared<std::promise<void>>();
    std::future<void> done = stopped->get_future();
    // The thread owns the server from here on and shares the promise, so both outlive this
    // function if the wait runs out first.
    std::thread([server = ua.release(), stopped] {
        server->Stop();
        delete server;
        // Set after the delete, so a finished wait means the server is destroyed and not merely
        // stopped.
        stopped->set_value();
    }).detach();
    // Returns after kStopWaitMs at the latest, finished or not. This future comes from a promise,
    // so its destructor does not block either.
    done.wait_for(std::chrono::milliseconds(kStopWaitMs));
}
