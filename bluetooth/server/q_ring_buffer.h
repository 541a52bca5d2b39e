#pragma once
// A byte ring of fixed capacity: a connection's received bytes wait here
// until the request recogniser takes them. Bytes that do not fit are
// dropped. While not active it stores, reads and finds nothing.

#include <QByteArray>
#include <QVector>

class QRingBuffer
{
public:
    explicit QRingBuffer(int capacity);

    // A new, empty storage; false (old storage kept) when it cannot be had.
    bool resize(int capacity);
    void setActive(bool active) { m_active = active; }
    int capacity() const { return m_storage.size(); }
    int count() const { return m_active ? m_count : 0; }
    bool isEmpty() const { return count() == 0; }
    // Up to n bytes from the front, left in place.
    QByteArray peek(int n) const;
    // Up to n bytes from the front, taken out.
    QByteArray read(int n);
    // Drops n bytes from the front; -1 or n not below the count empties it.
    void skip(int n);
    // Stores what fits; returns how many bytes were stored.
    int write(const QByteArray& bytes);
    bool contains(const QByteArray& pattern) const;

private:
    QVector<char> m_storage;
    int m_read = 0;
    int m_write = 0;
    int m_count = 0;
    bool m_active = false;
};
