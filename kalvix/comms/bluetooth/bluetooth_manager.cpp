/*
 * Carries out each device and server operation as one numbered command to the Bluetooth server
 * program. An operation hands its arguments to CBluetoothManagerPriv::Transact, which returns true
 * only when a well-formed reply came with status 0, and then reads that reply through Values().
 * Value 1 is the status, so results begin at value 2, and their kind is checked before use; a
 * wrong kind is recorded with SetMalformed and gives the operation's failure value. Settings,
 * listeners and the connection itself live in the private object. One manager may also be
 * registered for the whole process, for the logger's abort and for forwarded disconnections.
 */
#include "kalvix/comms/bluetooth/bluetooth_manager.h"

#include "kalvix/comms/bluetooth/bluetooth_device_list.h"
#include "kalvix/comms/bluetooth/bluetooth_manager_priv.h"
#include "kalvix/comms/bluetooth/bluetooth_server_start.h"
#include "kalvix/comms/layer/logger.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Not owned: whoever registers a manager keeps it alive. Atomic because the pointer can be read on
// one thread while another registers or destroys a manager.
std::atomic<CBluetoothManager*> g_applicationBtManager{nullptr};

// The index is tested first, so a reply that is too short counts as one of the wrong kind and is
// never read past its end.
bool IsBtInteger(const std::vector<SBtValue>& values, size_t index)
{
    return index < values.size() && values[index].kind == SBtValue::kInteger;
}

bool IsBtKind(const std::vector<SBtValue>& values, size_t index, SBtValue::Kind kind)
{
    return index < values.size() && values[index].kind == kind;
}

// A base-10 integer from the leading characters of a text (white space and a
// sign allowed, the rest ignored); false without a number or outside 32 bits.
bool ParseBtDecimal(const std::string& text, int* value)
{
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    // Three different failures meet here: no digits at all, a number beyond 64 bits (ERANGE), and
    // one that fits long long but not int. "12abc" gives 12, "abc" fails on the end pointer, and
    // "3000000000" fails on INT_MAX.
    if (end == text.c_str() || errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return false;
    *value = static_cast<int>(n);
    return true;
}

}  // namespace

CBluetoothManager::CBluetoothManager() : m_pPriv(std::make_unique<CBluetoothManagerPriv>(this)) {}

CBluetoothManager::~CBluetoothManager()
{
    // compare_exchange_strong needs a variable it may overwrite, hence the copy of this. The
    // registration and the logger's cancel hook are dropped only if this manager is the registered
    // one; destroying another manager leaves both alone.
    CBluetoothManager* self = this;
    if (g_applicationBtManager.compare_exchange_strong(self, nullptr))
        SetBluetoothCancelWait(nullptr);
    // Ends the threads while the private object still exists, since they run its member functions.
    m_pPriv->Shutdown();
}

void CBluetoothManager::SetApplicationManager(CBluetoothManager* manager)
{
    // Passing null unregisters: the pointer is cleared and the logger's hook is removed with it.
    g_applicationBtManager = manager;
    // The logger's abort also ends a Bluetooth reply wait.
    SetBluetoothCancelWait(manager != nullptr ? &CBluetoothManager::CancelWait : nullptr);
}

CBluetoothManager* CBluetoothManager::ApplicationManager()
{
    return g_applicationBtManager.load();
}

// ---- connection and server

int CBluetoothManager::IsAvailable(bool startIfNeeded)
{
    // Runs up to twice: once on the connection as it is, and once more after a server was started.
    // A false result can mean a refused request, a failed one, or a server that answered "not
    // available".
    auto isBtAvailable = [this] {
        // Unlike the other operations, this one records its refusals.
        const int refusal = m_pPriv->CheckState();
        // Transact refuses in the same states but records nothing, so the state is tested here
        // first to leave the reason in m_lastClientError, which the code after the lambda depends
        // on.
        if (refusal != 0) {
            m_pPriv->m_lastClientError = refusal;
            return false;
        }
        if (!m_pPriv->Transact(1000, {}, kAvailableTimeoutMs))
            return false;
        if (!IsBtKind(m_pPriv->Values(), 2, SBtValue::kBoolean)) {
            m_pPriv->SetMalformed();
            return false;
        }
        return m_pPriv->Values()[2].boolean;
    };
    if (isBtAvailable() && m_pPriv->m_lastClientError == 0)
        return 1;
    // Busy means another request is running on this manager, so there is already a connection and
    // nothing to start.
    if (!startIfNeeded || m_pPriv->m_lastClientError == kBtErrorBusy)
        return 0;
    // Set before the state is tested, so it stays as the reason when a connected server simply
    // answered that Bluetooth is not available. With state 0 the code goes on, and EnsureConnected
    // or the second query replaces it.
    m_pPriv->m_lastClientError = kBtErrorStartWhileConnected;
    if (m_pPriv->m_clientState != 0)
        return 0;
    if (!EnsureConnected(true))
        return 0;
    return isBtAvailable() && m_pPriv->m_lastClientError == 0 ? 1 : 0;
}

// Tries an existing or new connection first, then starts the server if allowed, then keeps trying
// to connect. A failure with startServer false leaves m_lastClientError as it was; the other two
// failures set their own number.
bool CBluetoothManager::EnsureConnected(bool startServer)
{
    if (m_pPriv->ConnectToServer())
        return true;
    if (!startServer)
        return false;
    // A server started before and still starting (or no longer accepting)
    // is given the time again; a second one could not listen beside it.
    if (!IsStartedServerRunning() && !m_pPriv->StartServer()) {
        m_pPriv->m_lastClientError = kBtErrorNotConnected;
        return false;
    }
    // The started program gets up to five seconds to accept: on a busy
    // machine a program that loads its plug-ins takes more than one to
    // listen, and failing then told the user the server could not be
    // reached while it was still starting. A program that ends at once is
    // seen at once.
    if (!m_pPriv->ConnectToStartedServer(5000)) {
        m_pPriv->m_lastClientError = kBtErrorServerStartedNoConnection;
        return false;
    }
    return true;
}

bool CBluetoothManager::StartServer()
{
    return m_pPriv->StartServer();
}

bool CBluetoothManager::IsStartedServerRunning() const
{
    // Launch status 2 is the running stage and 3 the ended one. Without a recorded launch the
    // answer is false.
    const std::shared_ptr<SBtServerLaunch>& launch = m_pPriv->Launch();
    return launch && launch->started.load() && launch->launchStatus.load() == 2;
}

bool CBluetoothManager::StartedServerCouldNotListen() const
{
    // The exit code is looked at only once the launch has reached status 3, the ended stage.
    const std::shared_ptr<SBtServerLaunch>& launch = m_pPriv->Launch();
    return launch && launch->launchStatus.load() == 3 && launch->exitCode.load() == kBtServerExitCannotListen;
}

// The server answers 1016 and 1017 with its status and a boolean; that
// boolean is the result.
int CBluetoothManager::DoScan()
{
    if (!m_pPriv->Transact(1016, {SBtValue::Integer(0)}, kReplyTimeoutMs))
        return 0;
    const std::vector<SBtValue>& values = m_pPriv->Values();
    if (IsBtKind(values, 2, SBtValue::kBoolean))
        return values[2].boolean ? 1 : 0;
    // An integer is accepted as well and passed on unchanged: a boolean true gives 1, an integer 5
    // gives 5.
    if (IsBtInteger(values, 2))
        return values[2].integer;
    m_pPriv->SetMalformed();
    return 0;
}

void CBluetoothManager::ShutdownServer()
{
    // Only the kind of the answer is checked; its value is not reported. The connection is not
    // closed here, unlike in Shutdown, which ends this side and sends the server no command.
    if (m_pPriv->Transact(1017, {SBtValue::Integer(0)}, kReplyTimeoutMs)) {
        const std::vector<SBtValue>& values = m_pPriv->Values();
        if (!IsBtKind(values, 2, SBtValue::kBoolean) && !IsBtInteger(values, 2))
            m_pPriv->SetMalformed();
    }
}

void CBluetoothManager::Shutdown()
{
    // The address, port and program settings survive, so EnsureConnected can connect again
    // afterwards, but listeners have to be set anew.
    m_pPriv->Shutdown();
}

void CBluetoothManager::CancelWait()
{
    // WaitForReply clears this flag when it begins and when it ends, so a cancel made while no
    // wait is running does not affect the next request.
    CBluetoothManagerPriv::CancelFlag() = 1;
}

bool CBluetoothManager::IsBusy() const
{
    // True only for that moment: another thread may start or finish a request before the caller
    // acts on the answer.
    return m_pPriv->CheckState() == kBtErrorBusy;
}

// ---- devices

int CBluetoothManager::GetDeviceCount()
{
    // Command 1002 with argument 0 asks for the count, and with 1 for the entries (GetDeviceList).
    // A result of 0 stands for no devices as well as for a failure.
    if (!m_pPriv->Transact(1002, {SBtValue::Integer(0)}, kReplyTimeoutMs))
        return 0;
    if (!IsBtInteger(m_pPriv->Values(), 2)) {
        m_pPriv->SetMalformed();
        return 0;
    }
    return m_pPriv->Values()[2].integer;
}

namespace {

// A count at value 2 and the strings among the n values after it; with
// strict, a count larger than the values that follow is malformed.
int ReadBtStringList(CBluetoothManagerPriv& priv, std::vector<std::string>& list, bool strict)
{
    const std::vector<SBtValue>& values = priv.Values();
    // The order of the tests matters. A value at index 2 proves there are at least three values,
    // so size() - 3 cannot wrap below zero, and the sign is tested before the cast to size_t. With
    // five values and a count of 3, strict finds 3 > 2 and rejects the reply.
    if (!IsBtInteger(values, 2) || values[2].integer < 0
        || (strict && static_cast<size_t>(values[2].integer) > values.size() - 3)) {
        priv.SetMalformed();
        return -1;
    }
    const int n = values[2].integer;
    // Without strict the loop may run out of values before the count is reached, and values that
    // are not strings are passed over. The result is the server's count, so callers must take the
    // number of strings from list.size().
    for (size_t i = 3; i < values.size() && i < 3 + static_cast<size_t>(n); ++i)
        if (values[i].kind == SBtValue::kString)
            list.push_back(values[i].text);
    return n;
}

}  // namespace

int CBluetoothManager::GetDeviceList(std::vector<std::string>& list)
{
    list.clear();
    if (!m_pPriv->Transact(1002, {SBtValue::Integer(1)}, kReplyTimeoutMs))
        return -1;
    // Strict, so a list shorter than its count is a failure rather than a partial result.
    const int n = ReadBtStringList(*m_pPriv, list, true);
    if (n < 0)
        list.clear();
    return n;
}

int CBluetoothManager::GetDevice(const std::string& addressOrName)
{
    if (!m_pPriv->Transact(1005, {SBtValue::Integer(1), SBtValue::String(addressOrName)}, kReplyTimeoutMs))
        return -1;
    if (!IsBtInteger(m_pPriv->Values(), 2)) {
        m_pPriv->SetMalformed();
        return -1;
    }
    return m_pPriv->Values()[2].integer;
}

int CBluetoothManager::Pair(int handle, bool flag)
{
    if (!m_pPriv->Transact(1006, {SBtValue::Integer(handle), SBtValue::Boolean(flag)}, kReplyTimeoutMs))
        return 0;
    // Only a boolean is accepted here; an integer, which DoScan allows, counts as malformed.
    if (!IsBtKind(m_pPriv->Values(), 2, SBtValue::kBoolean)) {
        m_pPriv->SetMalformed();
        return 0;
    }
    return m_pPriv->Values()[2].boolean ? 1 : 0;
}

int CBluetoothManager::RemoveDevice(const std::string& address)
{
    if (!m_pPriv->Transact(1018, {SBtValue::String(address)}, kReplyTimeoutMs))
        return 0;
    const std::vector<SBtValue>& values = m_pPriv->Values();
    if (IsBtInteger(values, 2))
        return values[2].integer;
    m_pPriv->SetMalformed();
    return 0;
}

namespace {

// The one string of a one-string list reply (value 2 the count 1).
bool ReadBtSingleString(CBluetoothManagerPriv& priv, std::string* text)
{
    const std::vector<SBtValue>& values = priv.Values();
    // The caller's text is written only when all three tests pass, so on failure it keeps what it
    // held; GetDeviceInfoText relies on this to return an empty string.
    if (!IsBtInteger(values, 2) || values[2].integer != 1 || !IsBtKind(values, 3, SBtValue::kString)) {
        priv.SetMalformed();
        return false;
    }
    *text = values[3].text;
    return true;
}

// The one string of the reply as a decimal number; 0 and malformed when it
// holds none.
int ReadBtSingleNumber(CBluetoothManagerPriv& priv)
{
    std::string text;
    int value = 0;
    if (!ReadBtSingleString(priv, &text))
        return 0;
    if (!ParseBtDecimal(text, &value)) {
        priv.SetMalformed();
        return 0;
    }
    return value;
}

}  // namespace

std::string CBluetoothManager::GetDeviceInfoText(const std::string& name)
{
    std::string text;
    if (m_pPriv->Transact(1003, {SBtValue::Integer(129), SBtValue::String(name)}, kReplyTimeoutMs))
        ReadBtSingleString(*m_pPriv, &text);
    return text;
}

int CBluetoothManager::GetDeviceInfoValue(int infoCode, int deviceIndex)
{
    // The index travels as decimal text, because command 1003 takes a string as its second
    // argument: index 3 is sent as "3".
    if (!m_pPriv->Transact(1003, {SBtValue::Integer(infoCode), SBtValue::String(std::to_string(deviceIndex))},
                           kReplyTimeoutMs))
        return 0;
    return ReadBtSingleNumber(*m_pPriv);
}

int CBluetoothManager::GetDeviceServiceList(int handle, std::vector<std::string>& list)
{
    list.clear();
    if (!m_pPriv->Transact(1012, {SBtValue::Integer(handle)}, kReplyTimeoutMs))
        return -1;
    // Not strict: a reply with fewer services than its count is accepted, and the returned count
    // can then be larger than the list. GetDeviceCharsList works the same way.
    return ReadBtStringList(*m_pPriv, list, false);
}

int CBluetoothManager::GetDeviceCharsList(int handle, const std::string& service, std::vector<std::string>& list)
{
    list.clear();
    if (!m_pPriv->Transact(1013, {SBtValue::Integer(handle), SBtValue::String(service)}, kReplyTimeoutMs))
        return -1;
    return ReadBtStringList(*m_pPriv, list, false);
}

// ---- device connection and data

bool CBluetoothManager::Connect(int handle)
{
    // Command 1007 connects with second argument 0 and disconnects with 1. Connecting is given the
    // longer 20 second limit.
    if (!m_pPriv->Transact(1007, {SBtValue::Integer(handle), SBtValue::Integer(0)}, kConnectTimeoutMs))
        return false;
    const std::vector<SBtValue>& values = m_pPriv->Values();
    if (!IsBtInteger(values, 2)) {
        m_pPriv->SetMalformed();
        return false;
    }
    // The name and address come only in a reply of exactly five values. They are kept so that a
    // later disconnect notice can say which device went away.
    if (values.size() == 5 && values[3].kind == SBtValue::kString && values[4].kind == SBtValue::kString)
        m_pPriv->SetDevice(values[3].text, values[4].text);
    // Status 0 alone is not success here: a negative result value still means that the device is
    // not connected.
    return values[2].integer >= 0;
}

bool CBluetoothManager::Disconnect(int handle)
{
    if (!m_pPriv->Transact(1007, {SBtValue::Integer(handle), SBtValue::Integer(1)}, kReplyTimeoutMs))
        return false;
    // Runs the disconnect listener on the calling thread before this returns, then forgets the
    // stored name and address. It is skipped when the server did not confirm.
    m_pPriv->NotifyDisconnect();
    return true;
}

int CBluetoothManager::GetBytesAvailable(int handle)
{
    if (!m_pPriv->Transact(1008, {SBtValue::Integer(handle)}, kReplyTimeoutMs))
        return 0;
    if (!IsBtInteger(m_pPriv->Values(), 2)) {
        m_pPriv->SetMalformed();
        return 0;
    }
    return m_pPriv->Values()[2].integer;
}

int CBluetoothManager::Receive(int handle, char* buffer, int size, int* count, int timeoutMs)
{
    if (count != nullptr)
        *count = 0;
    // timeoutMs is the limit the server applies to the read; the wait for its reply stays at
    // kReplyTimeoutMs whatever is passed.
    if (!m_pPriv->Transact(1009, {SBtValue::Integer(handle), SBtValue::Integer(timeoutMs), SBtValue::Integer(size)},
                           kReplyTimeoutMs))
        return 0;
    const std::vector<SBtValue>& values = m_pPriv->Values();
    if (!IsBtInteger(values, 2) || !IsBtKind(values, 3, SBtValue::kBytes) || values[2].integer < 0) {
        m_pPriv->SetMalformed();
        return 0;
    }
    // What the caller gets is what was copied: never more than the buffer,
    // the count the server gave, or the bytes that came.
    size_t n = std::min(values[3].text.size(), static_cast<size_t>(values[2].integer));
    // A negative size counts as 0; cast directly it would become a huge limit. With 12 bytes
    // received, a count of 10 and a size of 8, n goes from 10 to 8.
    n = std::min(n, static_cast<size_t>(std::max(size, 0)));
    if (buffer != nullptr && n > 0)
        std::memcpy(buffer, values[3].text.data(), n);
    else if (buffer == nullptr)
        n = 0;
    if (count != nullptr)
        *count = static_cast<int>(n);
    return static_cast<int>(n);
}

int CBluetoothManager::Send(int handle, const char* bytes, int length, int* sent, int timeoutMs)
{
    if (sent != nullptr)
        *sent = 0;
    // Refused before any request is made, so the error values keep what the last request left. A
    // length of 0 with a valid pointer is still sent.
    if (bytes == nullptr || length < 0)
        return 0;
    if (!m_pPriv->Transact(1010,
                           {SBtValue::Integer(handle), SBtValue::Integer(timeoutMs), SBtValue::Integer(length),
                            SBtValue::Bytes(std::string(bytes, static_cast<size_t>(length)))},
                           kReplyTimeoutMs))
        return 0;
    if (!IsBtInteger(m_pPriv->Values(), 2)) {
        m_pPriv->SetMalformed();
        return 0;
    }
    const int n = m_pPriv->Values()[2].integer;
    if (sent != nullptr)
        *sent = n;
    return n;
}

int CBluetoothManager::Purge(int handle)
{
    if (!m_pPriv->Transact(1011, {SBtValue::Integer(handle)}, kReplyTimeoutMs))
        return 0;
    if (!IsBtKind(m_pPriv->Values(), 2, SBtValue::kBoolean)) {
        m_pPriv->SetMalformed();
        return 0;
    }
    return m_pPriv->Values()[2].boolean ? 1 : 0;
}

int CBluetoothManager::GetLastError(int handle)
{
    if (!m_pPriv->Transact(1004, {SBtValue::Integer(handle)}, kReplyTimeoutMs))
        return 0;
    // The server sends the error as text: "258" becomes 258. The 0 returned for a failed request
    // looks the same as an error number of 0.
    return ReadBtSingleNumber(*m_pPriv);
}

int CBluetoothManager::CharacteristicRead(int handle, const std::string& service, const std::string& characteristic,
                                          std::string& bytes)
{
    bytes.clear();
    if (!m_pPriv->Transact(1014,
                           {SBtValue::Integer(handle), SBtValue::String(service), SBtValue::String(characteristic)},
                           kReplyTimeoutMs))
        return -1;
    const std::vector<SBtValue>& values = m_pPriv->Values();
    if (!IsBtInteger(values, 2) || !IsBtKind(values, 3, SBtValue::kBytes)) {
        m_pPriv->SetMalformed();
        return -1;
    }
    // The return value is the server's integer; the number of bytes that really arrived is
    // bytes.size().
    bytes = values[3].text;
    return values[2].integer;
}

int CBluetoothManager::CharacteristicWrite(int handle, const std::string& service, const std::string& characteristic,
                                           const std::string& bytes)
{
    // The reply status alone decides the result. Failure is -1 and not 0, so callers must compare
    // with 0 instead of testing for non-zero.
    return m_pPriv->Transact(1015,
                             {SBtValue::Integer(handle), SBtValue::String(service), SBtValue::String(characteristic),
                              SBtValue::Integer(static_cast<int32_t>(bytes.size())), SBtValue::Bytes(bytes)},
                             kReplyTimeoutMs)
               ? 1
               : -1;
}

// ---- settings and state

void CBluetoothManager::SetServerAddress(DWORD hostOrderAddress)
{
    // Used for the next connection; an open one stays. The notice thread, however, compares
    // senders with this value at once.
    m_pPriv->m_serverAddress = hostOrderAddress;
}

void CBluetoothManager::SetServerAddressText(const std::string& text)
{
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) == 1 && address.s_addr != 0)
        m_pPriv->m_serverAddress = ntohl(address.s_addr);
}

void CBluetoothManager::SetServerPort(int port)
{
    m_pPriv->m_serverPort = port;
}

void CBluetoothManager::SetServerExe(const std::string& fileName)
{
    m_pPriv->m_serverExe = fileName;
}

void CBluetoothManager::SetServerFolder(const std::string& folder)
{
    m_pPriv->m_serverFolder = folder;
}

DWORD CBluetoothManager::GetServerAddress() const
{
    return m_pPriv->m_serverAddress;
}

std::string CBluetoothManager::GetServerAddressText() const
{
    in_addr address{};
    address.s_addr = htonl(m_pPriv->m_serverAddress);
    // INET_ADDRSTRLEN has room for the longest dotted address and its ending zero; the zeroed
    // array gives an empty string if the conversion fails.
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

int CBluetoothManager::GetServerPort() const
{
    return m_pPriv->m_serverPort;
}

std::string CBluetoothManager::GetServerExe() const
{
    return m_pPriv->m_serverExe;
}

std::string CBluetoothManager::GetServerFolder() const
{
    return m_pPriv->m_serverFolder;
}

int CBluetoothManager::GetLastStatus() const
{
    // Usually the status of the last well-formed reply, but after a started server ended before it
    // accepted a connection this holds that program's exit code.
    return m_pPriv->m_lastServerStatus;
}

int CBluetoothManager::GetLastClientError() const
{
    return m_pPriv->m_lastClientError;
}

int CBluetoothManager::GetClientState() const
{
    return m_pPriv->m_clientState;
}

// ---- listeners

void CBluetoothManager::SetOnDataAvailable(BluetoothDataListener listener)
{
    // Waits while a listener is running on another thread, because listeners are called with the
    // same lock held.
    m_pPriv->SetDataListener(std::move(listener));
}

void CBluetoothManager::SetOnDisconnect(BluetoothDisconnectListener listener)
{
    m_pPriv->SetDisconnectListener(std::move(listener));
}

void CBluetoothManager::ForwardDisconnect(const char* name, const char* address)
{
    // The pointer is read once, so the test and the call use the same manager. Without a
    // registered manager the notice is dropped.
    if (CBluetoothManager* application = ApplicationManager())
        application->m_pPriv->CallDisconnectListener(name, address);
}

// IsAvailable(false) does not open a connection either, so names come only over one that already
// exists. They are added after what names already holds, without removing duplicates, and entries
// that do not parse are left out of the count.
int ListBluetoothLoggerNames(std::vector<std::string>& names)
{
    CBluetoothManager* manager = CBluetoothManager::ApplicationManager();
    if (manager == nullptr || !manager->IsAvailable(false))
        return 0;
    std::vector<std::string> entries;
    if (manager->GetDeviceList(entries) < 0)
        return 0;
    int appended = 0;
    for (const std::string& entry : entries) {
        std::string first, second, rest;
        if (!ParseBluetoothDeviceEntry(entry, &first, &second, &rest))
            continue;
        names.push_back(first);
        ++appended;
    }
    return appended;
}
