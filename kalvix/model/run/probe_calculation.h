// A list of probe indices that older analysis-parameter records carry; it is
// read only to be skipped.
#pragma once

#include "platform/afx/object.h"

#include <vector>

class CArchive;

class CProbeCalculation : public CObject
{
    DECLARE_SERIAL(CProbeCalculation)
public:
    CProbeCalculation();   // one entry, 0
    ~CProbeCalculation() override = default;

    const std::vector<int>& GetProbes() const { return m_probes; }
    std::vector<int>& GetProbes() { return m_probes; }

    // Reading empties the list first; a stored -1 reads as 0.
    void Serialize(CArchive& ar) override;

private:
    std::vector<int> m_probes;
};
