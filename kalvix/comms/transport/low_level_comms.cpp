#include "kalvix/comms/transport/low_level_comms.h"

#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/foundation/debug_trace.h"
#include "platform/win/clock.h"
#include "platform/win/thread_priority.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int kRingBufferSize = 65536;
constexpr int kPortReadSize = 2048;
constexpr int kErrorTimeout = kCommsReadTimedOut;  // the wait ran past its time-out
constexpr int kErrorCancelled = 1223;  // the wait was cancelled

std::atomic<ICommsMessagePump*> g_messagePump{nullptr};
std::atomic<int> g_transportsAlive{0};
std::atomic<int> g_transportsConnected{0};
std::atomic<int> g_leastPacketTimeoutMs{0};

// The run whose writer thread is the calling thread, so that a write
// waiting for the port can leave when that run is told to stop.
thread_local const void* t_writerDoneFd = nullptr;

void SignalEventFd(int fd)
{
    const uint64_t one = 1;
    if (fd >= 0)
        [[maybe_unused]] ssize_t n = write(fd, &one, sizeof one);
}

void DrainEventFd(int fd)
{
    uint64_t value = 0;
    [[maybe_unused]] ssize_t n = read(fd, &value, sizeof value);
}

}  // namespace

void SetCommsMessagePump(ICommsMessagePump* pump)
{
    g_messagePump = pump;
}

ICommsMessagePump* CommsMessagePump()
{
    return g_messagePump.load();
}

CLowLevelComms::ThreadRun::ThreadRun() : doneFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CLowLevelComms::ThreadRun::~ThreadRun()
{
    // The last holder may be one of the run's own threads on its way out: a
    // thread cannot join itself, so it is let go.
    for (std::thread* thread : {&reader, &writer}) {
        if (!thread->joinable())
            continue;
        if (thread->get_id() == std::this_thread::get_id())
            thread->detach();
        else
            thread->join();
    }
    if (doneFd >= 0)
        close(doneFd);
}

void CLowLevelComms::ThreadRun::SignalDone()
{
    done = true;
    SignalEventFd(doneFd);
}

CLowLevelComms::CLowLevelComms()
    : m_pRingBuffer(std::make_unique<CRingBuffer>(kRingBufferSize)),
      m_writeRequestFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    m_pRingBuffer->SetEnabled(TRUE);
    ++g_transportsAlive;
}

CLowLevelComms::~CLowLevelComms()
{
    m_bStop = 1;
    Disconnect();
    if (m_pRun)
        WaitForThreads(10000);
    // Threads that outlived their stop have been told to leave (stop flag,
    // thread-done): they end without touching locked state, then are joined.
    m_lingering.clear();
    --g_transportsAlive;
    m_pDataHook = nullptr;
    m_pRingBuffer.reset();
    if (m_writeRequestFd >= 0)
        close(m_writeRequestFd);
}

void CLowLevelComms::SetLeastPacketTimeoutForTesting(int ms)
{
    g_leastPacketTimeoutMs.store(std::max(ms, 0));
}

int CLowLevelComms::TransportsAlive()
{
    return g_transportsAlive.load();
}

int CLowLevelComms::TransportsConnected()
{
    return g_transportsConnected.load();
}

void CLowLevelComms::ChangeConnectedCount(int delta)
{
    g_transportsConnected += delta;
}

void CLowLevelComms::RecordError(int error)
{
    m_lastError.SetCode(error);
}

int CLowLevelComms::Connect(int port, int /*flag*/, int deviceKind, const char* /*deviceName*/, int* /*cancelFlag*/)
{
    if (m_pDataHook)
        return 1;
    m_lastError.Clear();
    if (m_bConnected)
        return 1;
    if (!m_pRingBuffer) {
        m_lastError.SetCode(-1);
        return 0;
    }
    m_fd = -1;
    m_deviceKind = deviceKind;
    ++g_transportsConnected;
    m_port = port;

    int error = 0;
    const std::string path = SerialDevicePath(port);
    int fd = -1;
    m_portHolder.clear();
    if (path.empty())
        error = ENOENT;
    else
        fd = OpenSerialDevice(path, error, &m_portHolder);
    if (error == 0) {
        m_fd = fd;
        if (StartThreads())
            m_bConnected = 1;
        else
            m_lastError.SetCode(-2);
    } else {
        RecordError(error);
    }
    if (!m_bConnected) {
        --g_transportsConnected;
        if (m_pRun)
            WaitForThreads(10000);
        m_serialLock.Release();
        if (fd >= 0)
            close(fd);
        m_fd = -1;
    }
    m_bCommsEnabled = m_bConnected.load();
    return m_bConnected;
}

int CLowLevelComms::OpenSerialDevice(const std::string& path, int& error, std::string* holder)
{
    error = 0;
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // The port is taken before anything is done to it: a port another
    // program uses (a live session) keeps its settings and its bytes.
    if (holder != nullptr && !m_serialLock.Take(fd, holder)) {
        error = EBUSY;
        close(fd);
        return -1;
    }
    // A device without modem lines (a pseudo-terminal) refuses DTR; that
    // is noted and the connect goes on.
    int dtr = TIOCM_DTR;
    m_dtrError = ioctl(fd, TIOCMBIS, &dtr) < 0 ? errno : 0;
    tcflush(fd, TCIOFLUSH);
    termios tio{};
    if (tcgetattr(fd, &tio) < 0)
        error = errno;
    else if (!BuildSerialTermios(m_portSettings, m_parity, tio))
        error = EINVAL;
    else if (tcsetattr(fd, TCSANOW, &tio) < 0)
        error = errno;
    else
        tcflush(fd, TCIOFLUSH);
    if (error != 0) {
        if (holder != nullptr)
            m_serialLock.Release();
        close(fd);
        return -1;
    }
    return fd;
}

bool CLowLevelComms::ReopenAfterHangUp()
{
    const std::string path = SerialDevicePath(m_port);
    int error = 0;
    const int fd = path.empty() ? -1 : OpenSerialDevice(path, error, nullptr);
    if (fd < 0)
        return false;
    // The same device still hung up (nothing at its other end yet).
    pollfd probe = {fd, POLLIN, 0};
    if (poll(&probe, 1, 0) > 0 && (probe.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        close(fd);
        return false;
    }
    bool taken = false;
    {
        // The writer and every caller keep the descriptor they know: the
        // device comes back under it.
        CSingleLock lock(&m_portLock, TRUE);
        taken = m_fd >= 0 && dup3(fd, m_fd, O_CLOEXEC) >= 0;
    }
    if (!taken)
        RecordError(errno);
    close(fd);
    // The lock went with the device that hung up: the one that came back is
    // taken again, unless another program took it in between.
    if (taken && !m_serialLock.Take(m_fd, &m_portHolder))
        DebugTrace("CLowLevelComms::ReaderProc - port %d came back held by %s\n", m_port, m_portHolder.c_str());
    return taken;
}

int CLowLevelComms::Disconnect()
{
    if (!m_bConnected) {
        m_bCommsEnabled = 0;
        return 0;
    }
    --g_transportsConnected;
    m_bConnected = 0;
    WaitForThreads(10000);
    ClosePort();
    m_bCommsEnabled = 0;
    return 1;
}

void CLowLevelComms::ClosePort()
{
    if (m_fd < 0)
        return;
    int dtr = TIOCM_DTR;
    if (ioctl(m_fd, TIOCMBIC, &dtr) < 0 && errno != ENOTTY && errno != EINVAL)
        RecordError(errno);
    if (tcflush(m_fd, TCIOFLUSH) < 0)
        RecordError(errno);
    m_serialLock.Release();
    close(m_fd);
    m_fd = -1;
}

int CLowLevelComms::SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits, int byteSize,
                                            int flowControl)
{
    m_portSettings.SetCommunicationSettings(baud, autobauding, binary, stopBits, byteSize, flowControl);
    if (m_bConnected) {
        const int port = m_port;
        Disconnect();
        Connect(port, 0, m_deviceKind, nullptr, nullptr);
    }
    return 1;
}

int CLowLevelComms::SendXon()
{
    const char xon = 0x11;
    return SendPacket(&xon, 1);
}

int CLowLevelComms::Rearm()
{
    if (!m_bConnected.load())
        return 0;
    if (m_bStop.load() && !m_pDataHook) {
        WaitForThreads(2000);
        if (!StartThreads())
            return 0;
    }
    m_bStop = 0;
    if (m_pRingBuffer)
        m_pRingBuffer->Discard(-1);
    m_bCommsEnabled = 1;
    return 1;
}

int CLowLevelComms::AreThreadsRunning()
{
    return m_pRun && m_pRun->reader.joinable() && m_pRun->writer.joinable() ? 1 : 0;
}

int CLowLevelComms::StartThreadsIfStopped()
{
    return AreThreadsRunning() ? 0 : StartThreads();
}

int CLowLevelComms::StopThreadsIfRunning()
{
    return AreThreadsRunning() ? WaitForThreads(10000) : 0;
}

int CLowLevelComms::StartThreads()
{
    if (m_pDataHook)
        return 1;
    // Threads left running by an earlier stop were told to leave; new ones
    // start only once they have, so no old reader takes the new run's bytes.
    for (const std::shared_ptr<ThreadRun>& old : m_lingering)
        if (old->readerEnded.Lock(2000))
            old->writerEnded.Lock(2000);
    JoinEndedThreads();
    m_bQueueReady = false;
    m_bStop = 0;
    auto run = std::make_shared<ThreadRun>();
    m_pRun = run;
    try {
        run->reader = std::thread(&CLowLevelComms::ReaderProc, this, run);
        run->writer = std::thread(&CLowLevelComms::WriterProc, this, run);
    } catch (const std::system_error& e) {
        RecordError(e.code().value());
    }
    // The writer builds its queue at once; give it two seconds.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    while (!m_bQueueReady && run->writer.joinable() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (m_bQueueReady)
        return 1;
    WaitForThreads(10000);
    return 0;
}

void CLowLevelComms::JoinEndedThreads()
{
    std::erase_if(m_lingering, [](const std::shared_ptr<ThreadRun>& run) {
        if (!run->readerEnded.IsSet() || !run->writerEnded.IsSet())
            return false;
        // Both have said they are done: join them here, so the run is never
        // freed from one of its own threads.
        if (run->reader.joinable())
            run->reader.join();
        if (run->writer.joinable())
            run->writer.join();
        return true;
    });
}

int CLowLevelComms::WaitForThreads(int ms)
{
    JoinEndedThreads();
    std::shared_ptr<ThreadRun> run = m_pRun;
    if (!run || (!run->reader.joinable() && !run->writer.joinable())) {
        m_pRun.reset();
        return -1;
    }
    run->SignalDone();
    const DWORD wait = ms < 0 ? INFINITE : static_cast<DWORD>(ms);
    const ULONGLONG start = GetTickCount64();
    BOOL ended = !run->reader.joinable() || run->readerEnded.Lock(wait);
    if (ended && run->writer.joinable()) {
        const ULONGLONG spent = GetTickCount64() - start;
        const DWORD rest = wait == INFINITE ? INFINITE : (spent >= wait ? 0 : static_cast<DWORD>(wait - spent));
        ended = run->writerEnded.Lock(rest);
    }
    m_pRun.reset();
    if (ended) {
        if (run->reader.joinable())
            run->reader.join();
        if (run->writer.joinable())
            run->writer.join();
        return 0;
    }
    // A thread still busy is neither killed nor suspended (that could leave
    // the ring or the queue locked): its run stays signalled so it leaves at
    // its next look, and its thread objects are freed once it has ended.
    if (!run->reader.joinable())
        run->readerEnded.SetEvent();
    if (!run->writer.joinable())
        run->writerEnded.SetEvent();
    m_lingering.push_back(run);
    return WAIT_TIMEOUT;
}

CLowLevelComms::ThreadWait CLowLevelComms::WaitForRun(const ThreadRun& run, int fd, int timeoutMs, int& failures,
                                                      short& revents)
{
    pollfd fds[2] = {{run.doneFd, POLLIN, 0}, {fd, POLLIN, 0}};
    const int ready = poll(fds, 2, timeoutMs);
    if (ready < 0) {
        if (errno == EINTR)
            return ThreadWait::kIdle;
        RecordError(errno);
        return ++failures >= 3 ? ThreadWait::kStop : ThreadWait::kIdle;
    }
    if (ready == 0)
        return ThreadWait::kIdle;
    if (fds[0].revents != 0)
        return ThreadWait::kStop;
    revents = fds[1].revents;
    return ThreadWait::kReady;
}

void CLowLevelComms::ReaderProc(std::shared_ptr<ThreadRun> run)
{
    SetCurrentThreadPriority(m_threadPriority);
    char buffer[kPortReadSize];
    int failures = 0;
    while (!IsStopping(*run)) {
        short revents = 0;
        const ThreadWait wait = WaitForRun(*run, m_fd, 5000, failures, revents);
        if (wait == ThreadWait::kStop)
            break;
        if (wait == ThreadWait::kIdle)
            continue;
        bool hungUp = (revents & POLLIN) == 0 && (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        if (revents & POLLIN) {
            ssize_t n;
            {
                CSingleLock lock(&m_portLock, TRUE);
                n = read(m_fd, buffer, sizeof buffer);
            }
            if (n > 0) {
                WriteToRingBuffer(buffer, static_cast<int>(n), *run);
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                // Nothing to read from a device that went away (a
                // pseudo-terminal's other end closed reads as an error).
                if (n < 0)
                    RecordError(errno);
                hungUp = (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || n < 0;
            }
        }
        if (hungUp) {
            // The other end went away: look again after a pause rather than
            // spinning on the hang-up, and take the device up again once it
            // is back on its path (a logger or receiver plugged in again, a
            // simulator started again on the same device).
            pollfd done = {run->doneFd, POLLIN, 0};
            if (poll(&done, 1, 100) == 0 && ReopenAfterHangUp())
                DebugTrace("CLowLevelComms::ReaderProc - port %d opened again after a hang-up\n", m_port);
        }
    }
    run->readerEnded.SetEvent();
}

void CLowLevelComms::WriterProc(std::shared_ptr<ThreadRun> run)
{
    SetCurrentThreadPriority(m_threadPriority);
    t_writerDoneFd = run.get();
    {
        CSingleLock lock(&m_queueLock, TRUE);
        m_queue.clear();
    }
    DrainEventFd(m_writeRequestFd);
    m_bQueueReady = true;
    int failures = 0;
    while (!IsStopping(*run)) {
        short revents = 0;
        const ThreadWait wait = WaitForRun(*run, m_writeRequestFd, 10000, failures, revents);
        if (wait == ThreadWait::kStop)
            break;
        if (wait == ThreadWait::kIdle)
            continue;
        if (revents != 0) {
            DrainEventFd(m_writeRequestFd);
            ProcessWriteQueue();
        }
    }
    m_bQueueReady = false;
    // Whoever still waits on a queued request learns that it failed.
    std::deque<std::shared_ptr<CommsWriteRequest>> left;
    {
        CSingleLock lock(&m_queueLock, TRUE);
        left.swap(m_queue);
    }
    for (const auto& request : left) {
        request->status = -1;
        request->completion.SetEvent();
    }
    t_writerDoneFd = nullptr;
    run->writerEnded.SetEvent();
}

std::shared_ptr<CommsWriteRequest> CLowLevelComms::QueueRequest(int type, const char* data, int length)
{
    if (!m_bQueueReady)
        return nullptr;
    auto request = std::make_shared<CommsWriteRequest>();
    request->type = type;
    request->length = std::max(length, 0);
    if (type == CommsWriteRequest::kWriteChar && data != nullptr && length > 0)
        request->ch = data[0];
    else if (type == CommsWriteRequest::kWriteBlock && data != nullptr && length > 0)
        request->block.assign(data, data + length);
    AddToLinkedList(request);
    return request;
}

void CLowLevelComms::AddToLinkedList(const std::shared_ptr<CommsWriteRequest>& request)
{
    {
        CSingleLock lock(&m_queueLock, TRUE);
        m_queue.push_back(request);
    }
    SignalEventFd(m_writeRequestFd);
}

void CLowLevelComms::RemoveFromLinkedList(CommsWriteRequest* request)
{
    CSingleLock lock(&m_queueLock, TRUE);
    std::erase_if(m_queue, [&](const std::shared_ptr<CommsWriteRequest>& r) { return r.get() == request; });
}

int CLowLevelComms::ProcessWriteQueue()
{
    for (;;) {
        std::shared_ptr<CommsWriteRequest> request;
        {
            CSingleLock lock(&m_queueLock, TRUE);
            if (m_queue.empty())
                break;
            request = m_queue.front();
            m_queue.pop_front();
        }
        switch (request->type) {
        case CommsWriteRequest::kWriteChar: WriteChar(request.get()); break;
        case CommsWriteRequest::kWriteBlock: WriteBlockRequest(request.get()); break;
        case CommsWriteRequest::kAbortWrites: AbortWrites(request.get()); break;
        default: break;
        }
        request->completion.SetEvent();
    }
    return 1;
}

int CLowLevelComms::AbortWrites(CommsWriteRequest* request)
{
    std::deque<std::shared_ptr<CommsWriteRequest>> dropped;
    {
        CSingleLock lock(&m_queueLock, TRUE);
        std::deque<std::shared_ptr<CommsWriteRequest>> kept;
        for (auto& r : m_queue)
            (r->type == CommsWriteRequest::kAbortWrites ? kept : dropped).push_back(r);
        m_queue.swap(kept);
    }
    for (const auto& r : dropped) {
        r->status = -1;
        r->completion.SetEvent();
    }
    if (request != nullptr)
        request->status = 0;
    return 1;
}

int CLowLevelComms::WriteBlock(const char* data, int length)
{
    if (m_fd < 0 || data == nullptr || length <= 0)
        return 0;
    // What goes to the logger, its first line in the trace.
    DebugHexDump(data, std::min(length, 16), 16, 1, nullptr, 1);
    const auto* run = static_cast<const ThreadRun*>(t_writerDoneFd);
    int done = 0;
    while (done < length) {
        // The lock covers the write alone, never the wait for room below: a
        // port that takes no more bytes must not keep the reader from the
        // bytes coming in, nor a purge from the port.
        ssize_t n;
        {
            CSingleLock lock(&m_portLock, TRUE);
            n = write(m_fd, data + done, static_cast<size_t>(length - done));
        }
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
        if (m_bStop || (run != nullptr && run->done))
            break;
        pollfd fds[2] = {{m_fd, POLLOUT, 0}, {run != nullptr ? run->doneFd : -1, POLLIN, 0}};
        if (poll(fds, 2, 1000) < 0 && errno != EINTR)
            break;
    }
    return done;
}

int CLowLevelComms::WriteChar(CommsWriteRequest* request)
{
    WriteBlock(&request->ch, 1);
    request->status = 0;
    request->done = request->length;
    return 1;
}

int CLowLevelComms::WriteBlockRequest(CommsWriteRequest* request)
{
    WriteBlock(request->block.data(), static_cast<int>(request->block.size()));
    request->status = 0;
    request->done = request->length;
    return 1;
}

int CLowLevelComms::SendPacket(const char* data, int length)
{
    if (!m_bConnected || !m_bCommsEnabled)
        return 0;
    const int type = length == 1 ? CommsWriteRequest::kWriteChar : CommsWriteRequest::kWriteBlock;
    const auto request = QueueRequest(type, data, length);
    Sleep(1);
    return request ? 1 : 0;
}

int CLowLevelComms::Purge(int readOnly)
{
    if (!m_bConnected)
        return 0;
    int result = 0;
    if (readOnly == 0) {
        BOOL completed = FALSE;
        if (const auto request = QueueRequest(CommsWriteRequest::kAbortWrites, nullptr, 0)) {
            completed = request->completion.Lock(2000) && request->status == 0;
            RemoveFromLinkedList(request.get());
        }
        int purged;
        {
            CSingleLock lock(&m_portLock, TRUE);
            purged = tcflush(m_fd, TCIOFLUSH) == 0 ? 1 : 0;
        }
        result = purged | (completed ? 1 : 0);
    }
    if (m_pRingBuffer)
        m_pRingBuffer->Discard(-1);
    Sleep(1);
    return result;
}

int CLowLevelComms::PumpMessages()
{
    ICommsMessagePump* pump = CommsMessagePump();
    if (pump != nullptr && pump->HasWaitingMessage() && !pump->PumpWaitingMessage())
        return 0;
    return m_bCommsEnabled;
}

int CLowLevelComms::GetPacket(char* buffer, int* count, int /*reserved*/, int* cancelFlag, int pollMs)
{
    if (m_pDataHook) {
        // The source hands over whole packets; a read takes at most the
        // packet length (a protocol may read one byte at a time), and the
        // rest waits for the reads that follow.
        if (m_hookBytes.empty()) {
            char* data = nullptr;
            int length = 0;
            m_pDataHook(SCommsDataRequest{this, &data, &length});
            if (data != nullptr && length > 0)
                m_hookBytes.assign(data, static_cast<size_t>(length));
            delete[] data;
        }
        const size_t length = std::min(m_hookBytes.size(), static_cast<size_t>(std::max(m_packetLength, 0)));
        if (length > 0 && buffer != nullptr)
            std::memcpy(buffer, m_hookBytes.data(), length);
        m_hookBytes.erase(0, length);
        if (count != nullptr)
            *count = static_cast<int>(length);
        return 1;
    }
    int dummy = 0;
    int& got = count != nullptr ? *count : dummy;
    got = 0;
    if (!m_bConnected || !m_pRingBuffer || !m_bCommsEnabled)
        return 0;
    Sleep(0);
    if (m_pRingBuffer->GetCount() < m_packetLength) {
        const int timeoutMs = std::max({m_packetTimeout, m_readingUntilSilence ? 0 : g_leastPacketTimeoutMs.load(), 0});
        const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
        for (;;) {
            if (m_pRingBuffer->GetCount() >= m_packetLength)
                break;
            if (!m_bCommsEnabled)
                return 0;
            const int pumping = PumpMessages();
            if (m_packetTimeout == -1 || GetTickCount64() < deadline) {
                if (!pumping) {
                    RecordError(kErrorCancelled);
                    return 0;
                }
                Sleep(static_cast<DWORD>(std::max(pollMs, 0)));
            } else {
                got = m_pRingBuffer->Read(buffer, m_packetLength);
                RecordError(kErrorTimeout);
                return 0;
            }
            if (cancelFlag != nullptr && *cancelFlag) {
                RecordError(kErrorCancelled);
                return 0;
            }
        }
    }
    got = m_pRingBuffer->Read(buffer, m_packetLength);
    return 1;
}

int CLowLevelComms::ReadWithSettings(int length, char* buffer, int timeoutMs, int* cancelFlag, int pollMs)
{
    const int oldLength = m_packetLength;
    const int oldTimeout = m_packetTimeout;
    m_packetLength = length;
    m_packetTimeout = timeoutMs;
    int count = 0;
    m_readingUntilSilence = true;
    GetPacket(buffer, &count, 0, cancelFlag, pollMs);
    m_readingUntilSilence = false;
    m_packetLength = oldLength;
    m_packetTimeout = oldTimeout;
    return count;
}

BOOL CLowLevelComms::WriteToRingBuffer(const char* data, int length)
{
    if (const std::shared_ptr<ThreadRun> run = m_pRun)
        return WriteToRingBuffer(data, length, *run);
    const ThreadRun idle;
    return WriteToRingBuffer(data, length, idle);
}

BOOL CLowLevelComms::WriteToRingBuffer(const char* data, int length, const ThreadRun& run)
{
    if (data == nullptr || length < 1 || length > kRingBufferSize || !m_pRingBuffer)
        return FALSE;
    // Wait for the consumer to make room, but leave as soon as the transport
    // is told to stop: a reader on a full ring must stay stoppable.
    while (m_pRingBuffer->GetFree() < length) {
        if (IsStopping(run))
            return FALSE;
        pollfd done = {run.doneFd, POLLIN, 0};
        poll(&done, 1, 250);
    }
    return m_pRingBuffer->Write(data, length) == length;
}

CLowLevelComms::ReaderStart CLowLevelComms::StartReaderRun(
    const std::function<void(std::shared_ptr<ThreadRun>, std::shared_ptr<CEvent>)>& body, DWORD waitMs)
{
    JoinEndedThreads();
    m_bStop = 0;
    auto run = std::make_shared<ThreadRun>();
    auto started = std::make_shared<CEvent>(FALSE, TRUE);
    m_pRun = run;
    try {
        run->reader = std::thread(body, run, started);
    } catch (const std::system_error& e) {
        RecordError(e.code().value());
        return ReaderStart::kNoThread;
    }
    if (started->Lock(waitMs))
        return ReaderStart::kStarted;
    RecordError(static_cast<int>(WAIT_TIMEOUT));
    return ReaderStart::kTimedOut;
}

