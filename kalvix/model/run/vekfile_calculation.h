// A calculation record of a run: an index and the zoom it applies to. The run
// keeps a list of them, reads, copies and writes it back with the file.
#pragma once

#include "kalvix/model/probes/zoom.h"
#include "platform/afx/object.h"

class CAnalysisParameters;
class CArchive;

class CVekfileCalculation : public CObject
{
    DECLARE_SERIAL(CVekfileCalculation)
public:
    CVekfileCalculation() = default;
    CVekfileCalculation(const CVekfileCalculation& other);
    CVekfileCalculation& operator=(const CVekfileCalculation& other);
    ~CVekfileCalculation() override;

    void CopyFrom(const CVekfileCalculation& other) { *this = other; }

    int GetIndex() const { return m_nIndex; }
    void SetIndex(int index) { m_nIndex = index; }
    const CZoom& GetZoom() const { return m_zoom; }
    void SetZoom(const CZoom& zoom) { m_zoom = zoom; }
    const CAnalysisParameters* GetParameters() const { return m_pParameters; }
    // Takes ownership.
    void SetParameters(CAnalysisParameters* parameters);
    int GetValue() const { return m_nValue; }
    void SetValue(int value) { m_nValue = value; }

    // The index and the zoom; the parameters and the value are not stored.
    void Serialize(CArchive& ar) override;

private:
    int m_nIndex = -1;
    CZoom m_zoom;
    CAnalysisParameters* m_pParameters = nullptr;
    int m_nValue = 0;
};
