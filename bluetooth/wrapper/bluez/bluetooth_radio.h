#pragma once
// Pairing with a logger on the local radio without a person at the
// computer: one authentication, and when it fails one retry after a fresh
// search for devices, at most once in 30 seconds (a search takes a while,
// and repeated failures must not start one each time).

#include <QtGlobal>

#include <functional>
#include <mutex>

class BluetoothRadio
{
public:
    using Authenticate = std::function<bool(quint64 address)>;
    using Inquire = std::function<void()>;
    using Clock = std::function<qint64()>;

    static constexpr qint64 kRetrySpacingMs = 30000;

    BluetoothRadio(Authenticate authenticate, Inquire inquire, Clock nowMs);
    // True when the device is paired afterwards.
    bool connectTo(quint64 address);

private:
    Authenticate m_authenticate;
    Inquire m_inquire;
    Clock m_now;
    std::mutex m_lock;
    bool m_retried = false;
    qint64 m_lastRetry = 0;
};
