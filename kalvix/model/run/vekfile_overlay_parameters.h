// What an overlaid run keeps of its own when it is shown over another run:
// its product's probe-alignment mode, its recipe's line speed and copies of
// its probe traces, all frozen when it is first overlaid.
#pragma once

#include "kalvix/model/process/line_speed.h"
#include "platform/afx/object.h"

#include <memory>
#include <vector>

class CArchive;
class CProbeResult;

class CVekfileOverlayParameters : public CObject
{
    DECLARE_SERIAL(CVekfileOverlayParameters)
public:
    CVekfileOverlayParameters();
    CVekfileOverlayParameters(const CVekfileOverlayParameters& other);
    CVekfileOverlayParameters& operator=(const CVekfileOverlayParameters& other);
    ~CVekfileOverlayParameters() override;

    int GetProbeAlignmentMode() const { return m_nProbeAlignmentMode; }
    void SetProbeAlignmentMode(int mode) { m_nProbeAlignmentMode = mode; }
    CLineSpeed& GetLineSpeed() { return m_lineSpeed; }
    const CLineSpeed& GetLineSpeed() const { return m_lineSpeed; }
    void SetLineSpeed(const CLineSpeed& speed) { m_lineSpeed = speed; }
    // Only the value 1 makes a reader load stored copies.
    int ProbeCopiesPresent() const { return m_nProbeCopiesPresent; }
    void SetProbeCopiesPresent(int present) { m_nProbeCopiesPresent = present; }

    // Copies are plain traces. A negative index given to Get, Set or Remove
    // raises the invalid-argument exception.
    int GetProbeResultCount() const { return static_cast<int>(m_probes.size()); }
    int AddProbeResult(const CProbeResult& probe);
    bool InsertProbeResult(int index, const CProbeResult& probe);
    bool SetProbeResult(int index, const CProbeResult& probe);
    bool RemoveProbeResult(int index);
    CProbeResult* GetProbeResult(int index);
    const CProbeResult* GetProbeResult(int index) const;

    // The line speed goes to stream "LineSpeed" and the copies to streams
    // "ProbeResult0", ... of sub-storage "ProbeResults", beside the record in
    // its own storage.
    void Serialize(CArchive& ar) override;

private:
    void RemoveAllProbeResults();

    int m_nProbeAlignmentMode = 0;
    std::vector<std::unique_ptr<CProbeResult>> m_probes;
    int m_nProbeCopiesPresent = 0;
    CLineSpeed m_lineSpeed;
};
