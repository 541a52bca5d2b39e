/*
 * Carries serial settings as plain ints whose setters check nothing; BuildSerialTermios judges the
 * speed, byte size, stop bits and flow control when it builds the terminal settings, and takes
 * parity as a separate argument.
 */
#pragma once
// CPortInformation: the serial settings a transport connects with.

#include "platform/afx/object.h"

class CPortInformation : public CObject
{
public:
    CPortInformation() = default;
    CPortInformation(const CPortInformation& other) = default;
    CPortInformation& operator=(const CPortInformation& other) = default;
    ~CPortInformation() override = default;

    int GetPort() const { return m_port; }
    void SetPort(int v) { m_port = v; }
    int GetAutobauding() const { return m_autobauding; }
    void SetAutobauding(int v) { m_autobauding = v; }
    int GetBinary() const { return m_binary; }
    void SetBinary(int v) { m_binary = v; }
    // 0 one, 1 one and a half, 2 two stop bits.
    int GetStopBits() const { return m_stopBits; }
    void SetStopBits(int v) { m_stopBits = v; }
    int GetByteSize() const { return m_byteSize; }
    // 5, 6 and 7 are taken as they are; BuildSerialTermios turns every other value into 8 data
    // bits.
    void SetByteSize(int v) { m_byteSize = v; }
    int GetBaudRate() const { return m_baudRate; }
    void SetBaudRate(int v) { m_baudRate = v; }
    // 0 hardware handshake, 1 XON/XOFF, 2 none.
    int GetFlowControl() const { return m_flowControl; }
    void SetFlowControl(int v) { m_flowControl = v; }
    // The six settings a port is set up with, in that order.
    void SetCommunicationSettings(int baud, int autobauding, int binary, int stopBits, int byteSize, int flowControl)
    {
        // The port and the mode word keep their values. All six arguments are ints, so a swapped
        // pair compiles unnoticed.
        m_baudRate = baud;
        m_autobauding = autobauding;
        m_binary = binary;
        m_stopBits = stopBits;
        m_byteSize = byteSize;
        m_flowControl = flowControl;
    }
    int GetModeWord() const { return m_modeWord; }
    void SetModeWord(int v) { m_modeWord = v; }

private:
    // Unless set otherwise: port 1 at 9600 baud, 8 data bits, one stop bit, no flow control.
    int m_port = 1;
    int m_autobauding = 0;
    int m_binary = 0;
    int m_stopBits = 0;
    int m_byteSize = 8;
    int m_baudRate = 9600;
    int m_flowControl = 2;
    int m_modeWord = 2;
};
