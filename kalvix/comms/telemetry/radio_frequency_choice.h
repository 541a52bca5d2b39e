#pragma once
// The frequencies a receiver network can be put on: the channel plan of
// the first receiver's group of ten, the one it is on shown first, stepped
// through or typed; and the limits of a programmable group's location.

#include <vector>

class CRadioReceiver;

class CRadioFrequencyChoice
{
public:
    // Without a receiver the list is empty.
    explicit CRadioFrequencyChoice(const CRadioReceiver* first);

    const std::vector<double>& GetFrequencies() const { return m_frequencies; }
    // 4 for a programmable plan whose offset has tenths of a kilohertz
    // (as 12.5 kHz), else 3.
    int GetDecimals() const { return m_nDecimals; }
    int GetIndex() const { return m_nIndex; }
    double GetFrequency() const;
    // The channel code of an entry: the group's first channel plus the
    // index; 0 without receiver or frequencies.
    int GetChannel(int index) const;
    int GetChannel() const { return GetChannel(m_nIndex); }
    // One entry back (negative) or on, within the list.
    void Step(int direction);
    // A typed frequency: the entry it equals, else the first one. True when
    // it was one of the list.
    bool Type(double megahertz);
    // The index of an entry equal to the value, -1 when none.
    int FindFrequency(double megahertz) const;

private:
    std::vector<double> m_frequencies;
    int m_nChannel = 255;
    int m_nIndex = 0;
    int m_nDecimals = 3;
};

// The base frequencies (MHz) a programmable group may start at.
inline constexpr double kLowestLocationBaseMhz = 402.0;
inline constexpr double kHighestLocationBaseMhz = 470.0;

// The largest offset (kHz) a programmable group may have above a base
// frequency (MHz): ten channels below 470 MHz.
double MaxLocationOffsetKhz(double baseMegahertz);
