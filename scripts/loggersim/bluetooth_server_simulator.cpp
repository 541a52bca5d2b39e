/*
 * Runs a loopback TCP server in which one thread accepts clients and a thread per client cuts
 * frames out of the byte stream, has Handle run the command on the device map, and sends the
 * result back framed. Clients, devices, scripted replies and the command log are shared between
 * these threads under m_mutex, while m_changed wakes delayed reads, scripted pauses and shutdown
 * waiters. The mutex is not recursive, so a method that locks it must not be called by a thread
 * that already holds it. Notices go out over one separate UDP socket, after the lock is released.
 */
#include "bluetooth_server_simulator.h"

#ifndef MSGPACK_NO_BOOST
#define MSGPACK_NO_BOOST
#endif
#include <msgpack.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace loggersim {

namespace {

// Arguments per command, 1000 to 1018 (the server's copy of the table).
constexpr int kBtServerArgumentCounts[19] = {0, 1, 1, 2, 1, 2, 2, 2, 1, 3, 4, 1, 1, 2, 3, 5, 1, 1, 1};

// These go out as the second item of a reply, and a reply with a non-zero status carries no
// results after it.
constexpr int kStatusNoItems = 10101;
constexpr int kStatusBadRequest = 10102;
constexpr int kStatusNoRadio = 10100;

using Packer = msgpack::packer<msgpack::sbuffer>;

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed
// connection into an error return; without it SIGPIPE would end the whole process. On an error the
// rest is dropped silently, and the client's thread learns of the closed connection from its next
// recv.
void SendAllBytes(int fd, const char* bytes, size_t length)
{
    size_t done = 0;
    while (done < length) {
        const ssize_t n = send(fd, bytes + done, length - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

// The length takes as few bytes as MessagePack allows, so the header size varies: a 5-byte body
// gets the single length byte 05 (9 bytes in all), a 200-byte body gets CC C8 (206 bytes in all).
std::string BluetoothServerSimulator::FrameBody(const std::string& body)
{
    msgpack::sbuffer frame;
    frame.write("\x1B\x1B\x1B\x1B", 4);
    Packer(frame).pack(static_cast<unsigned>(body.size()));
    frame.write(body.data(), body.size());
    return std::string(frame.data(), frame.size());
}

namespace {

void PackStrings(Packer& pack, const std::vector<std::string>& strings)
{
    pack.pack_array(static_cast<uint32_t>(strings.size()));
    for (const std::string& s : strings)
        pack.pack(s);
}

// The array header carries the byte count although a single bin object follows it. Three bytes 01
// 02 03 go out as 93 C4 03 01 02 03, and no bytes as 90 C4 00, so a reader must take the header as
// a length and then read one bin.
void PackBytes(Packer& pack, const std::string& bytes)
{
    pack.pack_array(static_cast<uint32_t>(bytes.size()));
    pack.pack_bin(static_cast<uint32_t>(bytes.size()));
    pack.pack_bin_body(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Lays out the fields common to both notices in 48 zeroed bytes: the tag at 0 and the handle at 8,
// in the host's byte order. Callers fill in the rest: "DaTa" puts a 64-bit count at 16, "DiSc"
// puts a name at 12 and an address at 28.
std::string Datagram(const char* tag, int handle)
{
    std::string datagram(48, '\0');
    std::memcpy(datagram.data(), tag, 4);
    std::memcpy(datagram.data() + 8, &handle, 4);
    return datagram;
}

}  // namespace

BluetoothServerSimulator::BluetoothServerSimulator() = default;

// Destroying a std::thread that is still joinable ends the process, so the threads have to be
// joined before the members go.
BluetoothServerSimulator::~BluetoothServerSimulator()
{
    Stop();
}

// On failure the descriptors opened so far stay in the members, and Stop closes them. After a
// successful start, call Stop before starting again: assigning to a thread that is still joinable
// terminates the process.
bool BluetoothServerSimulator::Start(int port)
{
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    m_udpFd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_listenFd < 0 || m_udpFd < 0 || m_wakeFd < 0)
        return false;
    const int on = 1;
    // Lets bind succeed while connections of an earlier run on the same port are still in
    // TIME_WAIT.
    setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || listen(m_listenFd, 16) < 0)
        return false;
    // With port 0 the system chooses the port during bind, so the real number has to be read back
    // for Port().
    socklen_t size = sizeof address;
    getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    // Cleared before the thread starts; after an earlier Stop the flag is still set and AcceptLoop
    // would return at once.
    m_stop = false;
    m_acceptThread = std::thread(&BluetoothServerSimulator::AcceptLoop, this);
    return true;
}

// The order matters. The accept thread is joined first so that no client can be added afterwards,
// then the connections are shut down so that client threads blocked on input wake up. A second
// call finds no joinable thread, no clients and descriptors of -1, so the destructor can follow an
// explicit Stop.
void BluetoothServerSimulator::Stop()
{
    m_stop = true;
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
    }
    m_changed.notify_all();
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    DropClients();
    // The list is moved out under the lock but joined without it: client threads take m_mutex
    // while handling a request, so joining them with the lock held would deadlock. Each descriptor
    // is closed only after its thread has ended, because the system could otherwise give the
    // number to another socket still being used here.
    std::vector<std::unique_ptr<Client>> clients;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        clients.swap(m_clients);
    }
    for (auto& client : clients) {
        if (client->thread.joinable())
            client->thread.join();
        close(client->fd);
    }
    for (int* fd : {&m_listenFd, &m_udpFd, &m_wakeFd}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

// Handles count up from 1 and are not reused after command 1018 removes a device, so an old handle
// finds nothing rather than a different device.
int BluetoothServerSimulator::AddDevice(const std::string& name, const std::string& address,
                                        const std::string& persona, bool inRange)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto device = std::make_unique<Device>();
    device->name = name;
    device->address = address;
    device->inRange = inRange;
    device->logger.SetPersona(persona);
    const int handle = m_nextHandle++;
    m_devices[handle] = std::move(device);
    return handle;
}

// Takes no lock itself, because a caller that holds Lock() already owns the mutex and would
// deadlock. The pointer is valid until the device is removed by command 1018.
LoggerSimulator* BluetoothServerSimulator::Logger(int handle)
{
    Device* device = FindDevice(handle);
    return device != nullptr ? &device->logger : nullptr;
}

// Expects m_mutex to be held once clients are running. The pointer it returns must be looked up
// again after the lock has been released, even by a condition variable's wait.
BluetoothServerSimulator::Device* BluetoothServerSimulator::FindDevice(int handle)
{
    const auto it = m_devices.find(handle);
    return it != m_devices.end() ? it->second.get() : nullptr;
}

// Scripts queue up per command and each is used for one reply, first in, first out. Two scripts
// for 1009 shape the next two replies to 1009; the third goes out normally.
void BluetoothServerSimulator::ScriptReply(int command, const BtReplyScript& script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts[command].push_back(script);
}

std::vector<int> BluetoothServerSimulator::CommandLog()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

// Requests whose body held no readable items are logged as 0, so CountCommand(0) counts those.
int BluetoothServerSimulator::CountCommand(int command)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count(m_log.begin(), m_log.end(), command));
}

// Clients whose connection has ended stay in m_clients until Stop joins them, so the size of the
// list would be too high.
int BluetoothServerSimulator::ClientCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (const auto& client : m_clients)
        count += client->ended ? 0 : 1;
    return count;
}

// The flag is set under the same mutex before the notification, so a request arriving just before
// the wait is not missed. Nothing clears the flag, so once it is set every later call returns true
// at once.
bool BluetoothServerSimulator::WaitForShutdown(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_shutdown.load(); });
}

void BluetoothServerSimulator::SendDatagram(int port, const std::string& datagram)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(port));
    sendto(m_udpFd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

// Copies the ports under the lock and sends after releasing it, so that socket calls do not hold
// up the other threads.
void BluetoothServerSimulator::SendNotice(const std::string& datagram)
{
    std::vector<int> ports;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& client : m_clients)
            if (!client->ended)
                ports.push_back(client->noticePort);
    }
    for (int port : ports)
        SendDatagram(port, datagram);
}

void BluetoothServerSimulator::DisconnectDevice(int handle)
{
    std::string datagram = Datagram("DiSc", handle);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Device* device = FindDevice(handle);
        if (device == nullptr)
            return;
        device->connected = false;
        // The name has 16 bytes (12 to 27) and the address 20 (28 to 47). Copying at most 15 and
        // 19 leaves a zero byte at the end of each, so longer texts are cut off but still
        // terminated.
        std::memcpy(datagram.data() + 12, device->name.c_str(), std::min<size_t>(device->name.size(), 15));
        std::memcpy(datagram.data() + 28, device->address.c_str(), std::min<size_t>(device->address.size(), 19));
    }
    SendNotice(datagram);
}

// Shuts the sockets down without closing them. Each client's recv then returns 0 and its thread
// ends by itself, while the descriptor stays reserved until Stop has joined the thread.
void BluetoothServerSimulator::DropClients()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& client : m_clients)
        shutdown(client->fd, SHUT_RDWR);
}

void BluetoothServerSimulator::AcceptLoop()
{
    while (!m_stop) {
        // The eventfd lets Stop interrupt the poll at once; the 200 ms limit makes the loop look
        // at m_stop again even without it.
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (poll(fds, 2, 200) <= 0 || (fds[0].revents & POLLIN) == 0)
            continue;
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        const int fd = accept4(m_listenFd, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // The thread is started under the lock, so it cannot get through a request before its
        // client is in the list. It keeps a raw pointer, which stays valid when the vector grows
        // because the Client itself is on the heap.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto client = std::make_unique<Client>();
        client->fd = fd;
        client->noticePort = ntohs(peer.sin_port) + 1;
        client->thread = std::thread(&BluetoothServerSimulator::ServeClient, this, client.get());
        m_clients.push_back(std::move(client));
    }
}

// Bytes collect in pending until a whole frame is there, so a request may arrive split over
// several reads, and several requests in one read are answered one after another in order. The
// short poll limit lets the thread notice m_stop while the client is quiet.
void BluetoothServerSimulator::ServeClient(Client* client)
{
    std::string pending;
    char chunk[4096];
    while (!m_stop) {
        pollfd in = {client->fd, POLLIN, 0};
        if (poll(&in, 1, 100) <= 0)
            continue;
        const ssize_t n = recv(client->fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        pending.append(chunk, static_cast<size_t>(n));
        for (;;) {
            if (pending.compare(0, 8, "[QXXXX]]") == 0) {
                pending.erase(0, 8);
                continue;
            }
            const size_t marker = pending.find("\x1B\x1B\x1B\x1B");
            if (marker == std::string::npos) {
                // The last three bytes may be the start of a marker whose remainder is still to
                // come, so they are kept; anything before them cannot belong to a frame.
                if (pending.size() > 3)
                    pending.erase(0, pending.size() - 3);
                break;
            }
            pending.erase(0, marker);
            size_t offset = 4;
            unsigned length = 0;
            // The length's own size is known only after unpacking, which moves offset past it. Too
            // few bytes means waiting for the next read with pending kept. This handler must come
            // first, since insufficient_bytes is also a std::exception. A value that is no valid
            // length costs one byte, and the search for a marker begins again behind it.
            try {
                length = msgpack::unpack(pending.data(), pending.size(), offset).get().as<unsigned>();
            } catch (const msgpack::insufficient_bytes&) {
                break;
            } catch (const std::exception&) {
                pending.erase(0, 1);
                continue;
            }
            // For a 10-byte body offset is 5 here, so 15 bytes are needed. With fewer, the frame
            // stays in pending and is parsed from its marker again after the next read.
            if (pending.size() < offset + length)
                break;
            const std::string body = pending.substr(offset, length);
            pending.erase(0, offset + length);
            // The body: the command number and its arguments.
            std::vector<int> kinds;
            // The lists run in parallel: index 0 is the command and index k its argument k. An
            // item of another type adds 0 or an empty text, which keeps the positions aligned for
            // Handle.
            std::vector<long long> numbers;
            std::vector<std::string> texts;
            size_t at = 0;
            try {
                while (at < body.size()) {
                    const msgpack::object_handle item = msgpack::unpack(body.data(), body.size(), at);
                    const msgpack::object& o = item.get();
                    kinds.push_back(o.type);
                    numbers.push_back(o.type == msgpack::type::POSITIVE_INTEGER   ? static_cast<long long>(o.via.u64)
                                      : o.type == msgpack::type::NEGATIVE_INTEGER ? o.via.i64
                                      : o.type == msgpack::type::BOOLEAN          ? (o.via.boolean ? 1 : 0)
                                                                                  : 0);
                    texts.push_back(o.type == msgpack::type::STR   ? std::string(o.via.str.ptr, o.via.str.size)
                                    : o.type == msgpack::type::BIN ? std::string(o.via.bin.ptr, o.via.bin.size)
                                                                   : std::string());
                }
            } catch (const std::exception&) {
                kinds.clear();
            }
            int command = kinds.empty() ? 0 : static_cast<int>(numbers[0]);
            int status = 0;
            std::string results;
            std::string notice;
            // The item count must match the table exactly, for example 3 items for 1007: the
            // number and two arguments. Handle relies on this when it indexes texts and numbers
            // without checking their size.
            if (kinds.empty()) {
                status = kStatusNoItems;
            } else if (command < 1000 || command > 1018
                       || static_cast<int>(kinds.size()) != kBtServerArgumentCounts[command - 1000] + 1) {
                status = kStatusBadRequest;
            } else if (!m_available && command != 1000 && command != 1017) {
                status = kStatusNoRadio;
            } else {
                results = Handle(command, texts, numbers, status, notice);
            }
            {
                // Logged before the reply is sent, so a test that has received a reply already
                // finds its command in the log. A read that is still waiting inside Handle is not
                // logged yet.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_log.push_back(command);
            }
            SendReply(client, command, results, status);
            // Like the server, a notice raised while a reply is built goes
            // out after the reply.
            if (!notice.empty())
                SendNotice(notice);
        }
    }
    client->ended = true;
}

// Builds the result items only; SendReply puts the command and status in front and drops the
// results if status is non-zero. A notice is handed back, not sent here, because SendNotice takes
// the lock held in this method.
std::string BluetoothServerSimulator::Handle(int command, const std::vector<std::string>& texts,
                                             const std::vector<long long>& numbers, int& status, std::string& notice)
{
    msgpack::sbuffer buffer;
    Packer pack(buffer);
    std::string datagram;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Looked up for every command, although for some, such as 1002 and 1003, the first
        // argument is not a handle and device goes unused. Without arguments -1 is used, which
        // matches no device.
        const int handle = numbers.size() > 1 ? static_cast<int>(numbers[1]) : -1;
        Device* device = FindDevice(handle);
        switch (command) {
        case 1000:
            pack.pack(m_available.load());
            break;
        case 1001:
            status = 10004;
            break;
        case 1002:
            // Argument 0 asks for the number of devices, any other value for the list in handle
            // order, with entries such as "00:11:22:33:44:55,VT5_1001,01".
            if (numbers[1] == 0) {
                pack.pack(static_cast<int>(m_devices.size()));
            } else {
                std::vector<std::string> entries;
                for (const auto& [h, d] : m_devices)
                    entries.push_back(d->address + "," + d->name + "," + (d->inRange ? "01" : "00"));
                PackStrings(pack, entries);
            }
            break;
        case 1003:
            // 129 looks up the address for a name; if several devices share it, the one with the
            // highest handle wins, and no match gives one empty string. Other values answer with a
            // sum as text: 5 and "7" give "12".
            if (numbers[1] == 129) {
                std::string found;
                for (const auto& [h, d] : m_devices)
                    if (d->name == texts[2])
                        found = d->address;
                PackStrings(pack, {found});
            } else {
                PackStrings(pack, {std::to_string(numbers[1] + std::atoi(texts[2].c_str()))});
            }
            break;
        case 1004:
            PackStrings(pack, {device != nullptr ? std::to_string(device->lastError) : std::string("0")});
            break;
        case 1005: {
            int found = -1;
            for (const auto& [h, d] : m_devices)
                if (d->address == texts[2] || d->name == texts[2])
                    found = h;
            pack.pack(found);
            break;
        }
        case 1006:
            pack.pack(device != nullptr);
            break;
        case 1007:
            // The reply has three items in each case, a code, a name and an address, so an unknown
            // handle still needs two empty strings.
            if (device == nullptr) {
                pack.pack(-1);
                pack.pack(std::string());
                pack.pack(std::string());
                break;
            }
            if (numbers[2] == 0) {
                // The counter is shared by all devices: after SetConnectRefusals(2) the next two
                // connects fail, whichever devices they name, and the third succeeds. The error
                // stored here is what command 1004 reports until something overwrites it.
                if (m_connectRefusals > 0) {
                    --m_connectRefusals;
                    device->lastError = 10061;
                    pack.pack(-1);
                } else {
                    device->connected = true;
                    device->lastError = 0;
                    pack.pack(0);
                }
            } else {
                device->connected = false;
                pack.pack(0);
            }
            pack.pack(device->name);
            pack.pack(device->address);
            break;
        case 1008:
            pack.pack(static_cast<unsigned>(device != nullptr ? device->output.size() : 0));
            break;
        case 1009: {
            const int delay = m_readDelayMs;
            if (delay > 0) {
                m_changed.wait_for(lock, std::chrono::milliseconds(delay), [this] { return m_stop.load(); });
                // The wait released the lock, so another client may have removed the device with
                // 1018 meanwhile; the old pointer must not be used.
                device = FindDevice(handle);
            }
            // With nothing to read, waits up to the second argument in milliseconds. The wait
            // gives up the lock, so a 1010 on another client's thread can add output and end it
            // early.
            if (device != nullptr && device->output.empty() && numbers[2] > 0)
                m_changed.wait_for(lock, std::chrono::milliseconds(numbers[2]),
                                   [&] { return m_stop.load() || !device->output.empty(); });
            std::string bytes;
            if (device != nullptr) {
                // A negative limit would become a huge size_t, hence the clamp to 0. With 10 bytes
                // held and a limit of 4, the first 4 are returned and 6 stay for the next read.
                const size_t n = std::min<size_t>(device->output.size(), static_cast<size_t>(std::max(0LL, numbers[3])));
                bytes = device->output.substr(0, n);
                device->output.erase(0, n);
                if (bytes.empty())
                    device->lastError = 258;
            }
            PackBytes(pack, bytes);
            break;
        }
        case 1010: {
            if (device == nullptr || !device->connected) {
                status = 10001;
                break;
            }
            const std::string& bytes = texts[4];
            for (const std::string& write : device->logger.Receive(bytes))
                device->output += write;
            pack.pack(static_cast<int>(bytes.size()));
            // The count covers all unread output, including what earlier writes left: 6 old bytes
            // and 4 new ones are announced as 10.
            if (!device->output.empty()) {
                datagram = Datagram("DaTa", handle);
                const uint64_t held = device->output.size();
                std::memcpy(datagram.data() + 16, &held, 8);
            }
            m_changed.notify_all();
            break;
        }
        case 1011:
            if (device != nullptr)
                device->output.clear();
            pack.pack(device != nullptr);
            break;
        case 1012:
            pack.pack(1);
            pack.pack(std::string("Serial"));
            break;
        case 1013:
            pack.pack(2);
            pack.pack(std::string("Rx"));
            pack.pack(std::string("Tx"));
            break;
        case 1014:
            PackBytes(pack, "\x01\x02\x03");
            break;
        case 1015:
            pack.pack(true);
            break;
        case 1016:
            pack.pack(true);
            break;
        case 1017:
            pack.pack(true);
            m_shutdown = true;
            m_changed.notify_all();
            break;
        case 1018: {
            int removed = 0;
            // Removes only the first match, the one with the lowest handle. The loop has to stop
            // there because erase invalidates its iterator.
            for (auto it = m_devices.begin(); it != m_devices.end(); ++it)
                if (it->second->address == texts[1]) {
                    m_devices.erase(it);
                    removed = 1;
                    break;
                }
            pack.pack(removed);
            break;
        }
        default:
            break;
        }
    }
    notice = datagram;
    return std::string(buffer.data(), buffer.size());
}

// Waiting on m_changed leaves the mutex free for other clients. Notifications for new output wake
// it too, but the predicate sends it back to wait for the remaining time.
void BluetoothServerSimulator::PauseUnlessStopped(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
}

// The script is copied and removed from its queue under the lock; the pauses and writes then run
// without it, so a slow scripted reply does not hold up other clients.
void BluetoothServerSimulator::SendReply(Client* client, int command, const std::string& results, int status)
{
    BtReplyScript script;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_scripts.find(command);
        if (it != m_scripts.end() && !it->second.empty()) {
            script = it->second.front();
            it->second.pop_front();
        }
    }
    // 0 means no override, so a script can turn a success into an error but not the reverse.
    if (script.status != 0)
        status = script.status;
    msgpack::sbuffer body;
    Packer pack(body);
    pack.pack(command);
    pack.pack(status);
    if (status == 0)
        body.write(results.data(), results.size());
    // Raw bytes replace the whole frame, while the prefix, the delays and the splitting still
    // apply to them.
    std::string bytes = script.raw ? script.rawBytes : FrameBody(std::string(body.data(), body.size()));
    bytes = script.prefix + bytes;
    if (script.delayMs > 0)
        PauseUnlessStopped(script.delayMs);
    const int pieces = std::max(1, script.pieces);
    // Rounds up, so there are never more writes than asked for: 10 bytes in 3 pieces go as 4, 4
    // and 2, but 5 bytes in 4 pieces as 2, 2 and 1. With nothing to send step is 0, and the loop
    // does not run.
    const size_t step = (bytes.size() + static_cast<size_t>(pieces) - 1) / static_cast<size_t>(pieces);
    for (size_t at = 0; at < bytes.size(); at += step) {
        if (at > 0 && script.pieceDelayMs > 0)
            PauseUnlessStopped(script.pieceDelayMs);
        SendAllBytes(client->fd, bytes.data() + at, std::min(step, bytes.size() - at));
    }
}

}  // namespace loggersim
