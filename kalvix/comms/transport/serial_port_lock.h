#pragma once
// The advisory lock on a serial port that the program and the service
// program both take while they use it, so that neither takes a port the
// other is using (a live session would lose its samples to the second
// reader). The lock is the device's own (flock on the open device: every
// open of the device sees it, whatever path it came by, and it goes with the
// descriptor, a crash included); a note in the user's runtime folder names
// the holder for whoever is refused.

#include <string>

class CSerialPortLock
{
public:
    CSerialPortLock() = default;
    ~CSerialPortLock() { Release(); }
    CSerialPortLock(const CSerialPortLock&) = delete;
    CSerialPortLock& operator=(const CSerialPortLock&) = delete;

    // Takes the lock on an open device before anything is done to it;
    // false when another open of the device holds it (*holder then names
    // it, empty when it left no note).
    bool Take(int fd, std::string* holder = nullptr);
    // Gives the lock up and removes the note (before the device is closed).
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    std::string m_notePath;
};

// Who took the lock on the device at path, as its note says ("Kalvix
// (process 1234)"); empty without a note or when its process has ended.
std::string SerialPortHolder(const std::string& path);

// What a user is told of a port another program holds (holder empty: one
// that gave no name).
std::string SerialPortHeldMessage(const std::string& path, const std::string& holder);
