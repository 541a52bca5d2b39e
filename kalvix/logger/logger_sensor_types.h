// The channel groups of one logger in a run of one or several loggers, as
// the profile wizard's probe pages fill them: the number of consecutive
// channels of each group, the group's probe type code and its measurement
// type, and two further lists the wizard leaves empty. A list of records
// is stored as its count, then each record's five lists, each as its count
// and its elements.
#pragma once

#include <vector>

class CArchive;

enum ESensorAttribute : int {};
enum ESensorType : int {};

struct SLoggerSensorTypes
{
    std::vector<int> m_channelCounts;
    std::vector<ESensorAttribute> m_probeTypes;
    std::vector<ESensorType> m_measurementTypes;
    std::vector<int> m_reserved1;
    std::vector<int> m_reserved2;

    bool operator==(const SLoggerSensorTypes& other) const;
};

// Stores or loads the list; loading replaces it only when the whole list
// was read (a damaged or short stream throws the archive's exception and
// leaves the list as it was).
void SerializeLoggerSensorTypes(CArchive& ar, std::vector<SLoggerSensorTypes>& records);
