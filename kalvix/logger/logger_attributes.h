// What the program knows about one logger: type code, serial numbers,
// firmware, temperature limits, channel count, memory figures and the
// settings a reset writes back. The protocols fill a fresh record and copy
// it in as a whole. Not stored.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <vector>

// The type of a fresh record and of a Bluetooth name nobody knows.
constexpr int kDefaultLoggerType = 27;

class CLoggerAttributes : public CObject
{
public:
    CLoggerAttributes() = default;
    CLoggerAttributes(const CLoggerAttributes& other) = default;
    CLoggerAttributes& operator=(const CLoggerAttributes& other) = default;
    ~CLoggerAttributes() override = default;
    void CopyFrom(const CLoggerAttributes& other) { *this = other; }

    int GetLoggerType() const { return m_nLoggerType; }
    void SetLoggerType(int type) { m_nLoggerType = type; }

    // Element 0 is the serial number; types with transducer interfaces add
    // the serial numbers of the interfaces as elements 1 and 2.
    int GetIdentityStringCount() const { return static_cast<int>(m_identities.size()); }
    // Empty outside the list.
    CString GetIdentityString(int index) const;
    // Grows the list up to the index; a negative index raises the
    // invalid-argument exception.
    void SetIdentityString(const CString& text, int index);

    int GetFirmwareMajor() const { return m_nFirmwareMajor; }
    void SetFirmwareMajor(int major) { m_nFirmwareMajor = major; }
    int GetFirmwareMinor() const { return m_nFirmwareMinor; }
    void SetFirmwareMinor(int minor) { m_nFirmwareMinor = minor; }
    // Major + minor / 100, as the firmware tables compare it.
    double GetFirmwareVersion() const { return m_nFirmwareMajor + m_nFirmwareMinor / 100.0; }

    CDegreesC* GetMaximumWorkingTemperature() { return &m_maximumWorkingTemperature; }
    const CDegreesC* GetMaximumWorkingTemperature() const { return &m_maximumWorkingTemperature; }
    void SetMaximumWorkingTemperature(const CDegreesC& t) { m_maximumWorkingTemperature = t; }
    CDegreesC* GetHighestTriggerTemperature() { return &m_highestTriggerTemperature; }
    const CDegreesC* GetHighestTriggerTemperature() const { return &m_highestTriggerTemperature; }
    void SetHighestTriggerTemperature(const CDegreesC& t) { m_highestTriggerTemperature = t; }
    CDegreesC* GetLowestTriggerTemperature() { return &m_lowestTriggerTemperature; }
    const CDegreesC* GetLowestTriggerTemperature() const { return &m_lowestTriggerTemperature; }
    void SetLowestTriggerTemperature(const CDegreesC& t) { m_lowestTriggerTemperature = t; }

    int GetProbeCount() const { return m_nProbeCount; }
    void SetProbeCount(int count) { m_nProbeCount = count; }
    // Readings the memory holds per channel set; 0 when the logger gave none.
    int GetMemoryCapacity() const { return m_nMemoryCapacity; }
    void SetMemoryCapacity(int capacity) { m_nMemoryCapacity = capacity; }
    int GetRecordedSampleCount() const { return m_nRecordedSampleCount; }
    void SetRecordedSampleCount(int count) { m_nRecordedSampleCount = count; }
    int GetCmFlag() const { return m_nCmFlag; }
    void SetCmFlag(int flag) { m_nCmFlag = flag; }
    CMilliseconds* GetClockReading() { return &m_clockReading; }
    const CMilliseconds* GetClockReading() const { return &m_clockReading; }
    void SetClockReading(const CMilliseconds& reading) { m_clockReading = reading; }
    // 1 when the logger records one run per reset, 0 when it keeps several
    // ("MR"); written back with every reset. The reset screens and wizards
    // call it the first trigger option.
    int GetSingleRunFlag() const { return m_nSingleRun; }
    void SetSingleRunFlag(int flag) { m_nSingleRun = flag; }
    int GetRecordedRunCount() const { return m_nRecordedRunCount; }
    void SetRecordedRunCount(int count) { m_nRecordedRunCount = count; }
    // Trigger events defined in the logger; the reset screens and wizards
    // call it the second trigger option.
    int GetEventCount() const { return m_nEventCount; }
    void SetEventCount(int count) { m_nEventCount = count; }
    int GetMainsRejection() const { return m_nMainsRejection; }
    void SetMainsRejection(int rejection) { m_nMainsRejection = rejection; }
    int GetPreTriggerLogging() const { return m_nPreTriggerLogging; }
    void SetPreTriggerLogging(int logging) { m_nPreTriggerLogging = logging; }
    CString GetVersionText() const { return m_strVersionText; }
    void SetVersionText(const CString& text) { m_strVersionText = text; }
    // The hot-data bit of the logger's status word (bit 10 of a 21-series
    // logger's status); the reset screens warn when it is set.
    int GetHotDataFlag() const { return m_bHotData; }
    void SetHotDataFlag(int flag) { m_bHotData = flag; }
    // The two trigger options of the reset screens and wizards are the
    // single-run flag and the event count under the names those use.
    int GetTriggerOptionA() const { return GetSingleRunFlag(); }
    void SetTriggerOptionA(int on) { SetSingleRunFlag(on); }
    int GetTriggerOptionB() const { return GetEventCount(); }
    void SetTriggerOptionB(int count) { SetEventCount(count); }

    int m_nReserved = 0;  // copied only

private:
    int m_nLoggerType = kDefaultLoggerType;
    std::vector<CString> m_identities = std::vector<CString>(1);
    int m_nFirmwareMajor = 0;
    int m_nFirmwareMinor = 0;
    CDegreesC m_maximumWorkingTemperature;
    CDegreesC m_highestTriggerTemperature;
    CDegreesC m_lowestTriggerTemperature;
    int m_nProbeCount = 0;
    int m_nMemoryCapacity = 0;
    int m_nRecordedSampleCount = 0;
    int m_nCmFlag = 0;
    CMilliseconds m_clockReading;
    int m_nSingleRun = 1;
    int m_nRecordedRunCount = 0;
    int m_nEventCount = 0;
    int m_nMainsRejection = 0;
    int m_nPreTriggerLogging = 0;
    CString m_strVersionText;
    int m_bHotData = 0;
};
